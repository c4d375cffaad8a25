// Offside: who becomes a candidate when the ball is played, what calls an
// offside, where the ball then goes, and the stop after the call.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "RefereeScene.h"

using namespace standin;

namespace {

std::string caseName(const char* text) {
  std::string name;
  for (const char* p = text; *p != '\0'; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// How the first touch plays the ball: the left player K kicks it forwards,
// or the ball meets K's body.
enum class Play { Kick, Body };
// What the left player C does in the next step, moved next to the ball
// first (relative to where the ball will be after that step's movement for
// the body touch and the reach, to where it is otherwise).
enum class Then { Kick, MissKick, MissTackle, MissTackleBehind, Body, Reach };

struct OffsideCase {
  const char* name;
  bool current;
  PlayMode mode;        // the mode of the first touch
  Vec2 ball;            // where it is played from
  double defenders[2];  // x of the right side's two players
  Vec2 candidate;       // C when the ball is played
  Play play;
  Then then;
  double thenDistance;  // how far from the ball C then stands
  bool called;
  Vec2 spot;  // where the free kick is then taken
};

const Vec2 kNone;

// clang-format off
const OffsideCase kCases[] = {
    // Who is a candidate, and the ball's place.
    {"a candidate's kick next is called, at the line and his y when the ball was played", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::Kick, 0.5, true, {10, 5}},
    {"the ball ahead of the second-last defender is the line", true, PlayMode::PlayOn,
     {15, 0}, {50, 10}, {20, -6}, Play::Kick, Then::Kick, 0.5, true, {15, -6}},
    {"the line is never in the own half", true, PlayMode::PlayOn,
     {-30, 0}, {-10, -20}, {5, 3}, Play::Kick, Then::Kick, 0.5, true, {0, 3}},
    {"a teammate in his own half is no candidate", true, PlayMode::PlayOn,
     {-30, 0}, {-10, -20}, {-5, 3}, Play::Kick, Then::Kick, 0.5, false, kNone},
    {"a teammate on the line is no candidate", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {10, 5}, Play::Kick, Then::Kick, 0.5, false, kNone},
    {"a spot in the goal area goes to its corner", true, PlayMode::PlayOn,
     {40, 0}, {52, 49}, {50.5, 3}, Play::Kick, Then::Kick, 0.5, true, {47, 9.16}},
    {"a spot beyond the goal line goes to the goal area's corner", true, PlayMode::PlayOn,
     {40, 0}, {53, 52.8}, {53.2, -12}, Play::Kick, Then::Kick, 0.5, true, {47, -9.16}},
    {"a spot near the side line is kept the corner kick margin inside", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 33.8}, Play::Kick, Then::Kick, 0.5, true, {10, 33}},
    {"a kick-in makes no candidates", true, PlayMode::KickInL,
     {0, -33}, {50, 10}, {20, -25}, Play::Kick, Then::Kick, 0.5, false, kNone},
    {"a body touch makes candidates", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Body, Then::Kick, 0.5, true, {10, 5}},
    // What calls it.
    {"a candidate's failed kick within 2.5 m is called", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::MissKick, 2.0, true, {10, 5}},
    {"a candidate's failed kick farther than 2.5 m is not", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::MissKick, 3.0, false, kNone},
    {"a candidate's failed tackle within 2.5 m is called", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::MissTackle, 1.5, true, {10, 5}},
    {"a candidate's tackle at a ball behind him is no tackle and calls nothing", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::MissTackleBehind, 1.5, false, kNone},
    {"the ball meeting a candidate's body is called", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::Body, 0.0, true, {10, 5}},
    {"a candidate who only can kick the ball is not called", true, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::Reach, 0.8, false, kNone},
    {"a candidate met by the ball in the kick's own step calls nothing, then or later", true, PlayMode::PlayOn,
     {12, 0}, {50, 10}, {12.8, 0}, Play::Kick, Then::Kick, 0.5, false, kNone},
    // The classic profile.
    {"classic: a candidate who can kick the ball is called where he stands", false, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Kick, Then::Reach, 0.8, true, {-1, -1}},
    {"classic: a body touch makes no candidates", false, PlayMode::PlayOn,
     {0, 0}, {50, 10}, {20, 5}, Play::Body, Then::Kick, 0.5, false, kNone},
};
// clang-format on

void PrintTo(const OffsideCase& c, std::ostream* os) { *os << c.name; }

class OffsideRefereeTest : public ::testing::TestWithParam<OffsideCase> {};

TEST_P(OffsideRefereeTest, CandidatesCallsAndTheBallsPlace) {
  const OffsideCase& c = GetParam();
  RefereeScene s(c.current);
  const bool body = c.play == Play::Body;
  const int k = s.put(kLeft, 2, c.ball + (body ? Vec2(0.1, 0) : Vec2(-0.5, 0)));
  const int cand = s.put(kLeft, 3, c.candidate);
  s.put(kRight, 1, Vec2(c.defenders[0], -3), 180, true);
  s.put(kRight, 2, Vec2(c.defenders[1], 15), 180);
  s.mode(c.mode);
  s.ball(c.ball);
  s.step(body ? std::vector<std::pair<int, std::string>>{}
              : std::vector<std::pair<int, std::string>>{{k, "(kick 20 0)"}});
  ASSERT_EQ(s.w().mode, PlayMode::PlayOn) << playModeText(s.w().mode);
  s.announced();
  // C comes to the ball, facing it for a kick; his tackle misses a ball
  // ahead of him but beside his tackle's width, or tries one behind him.
  const Vec2 next = s.w().ball.pos + s.w().ball.vel;
  PlayerState& p = s.at(cand);
  switch (c.then) {
    case Then::Kick:
    case Then::MissKick:
      p.pos = s.w().ball.pos + Vec2(c.thenDistance, 0);
      p.body = 180;
      break;
    case Then::MissTackle:
      p.pos = s.w().ball.pos + Vec2(-c.thenDistance, -1.3);
      p.body = 0;
      break;
    case Then::MissTackleBehind:
      p.pos = s.w().ball.pos + Vec2(c.thenDistance, 0);
      p.body = 0;
      break;
    case Then::Body:
    case Then::Reach:
      p.pos = next + Vec2(c.thenDistance, 0);
      p.body = 180;
      break;
  }
  p.vel = Vec2();
  const Vec2 at = p.pos;
  std::vector<std::pair<int, std::string>> commands;
  if (c.then == Then::Kick || c.then == Then::MissKick) commands.push_back({cand, "(kick 20 0)"});
  if (c.then == Then::MissTackle || c.then == Then::MissTackleBehind) commands.push_back({cand, "(tackle 100)"});
  s.step(commands);
  const std::vector<std::string> texts = s.announced();
  if (!c.called) {
    EXPECT_EQ(s.w().mode, PlayMode::PlayOn) << playModeText(s.w().mode);
    EXPECT_TRUE(texts.empty()) << texts.front();
    return;
  }
  ASSERT_EQ(s.w().mode, PlayMode::OffsideL) << playModeText(s.w().mode);
  EXPECT_EQ(texts, std::vector<std::string>{"offside_l"});
  const Vec2 spot = c.current ? c.spot : at;
  EXPECT_NEAR(s.w().ball.pos.x, spot.x, 1e-6);
  EXPECT_NEAR(s.w().ball.pos.y, spot.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Offside, OffsideRefereeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OffsideCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------------------
// The stop after the call: the offending side is pushed out of a circle
// around the ball and behind the line every step; after 30 stopped steps
// the other side has a direct free kick.

// The scene of both tests below: k passes to cand, who stands offside
// beyond the defender with his teammate ahead further still, and cand
// plays the ball, so the referee calls him offside.
struct OffsideCall {
  int cand;
  int ahead;
  int defender;
};

OffsideCall callOffside(RefereeScene& s) {
  const int k = s.put(kLeft, 2, Vec2(-0.5, 0));
  OffsideCall call;
  call.cand = s.put(kLeft, 3, Vec2(20, 5));
  call.ahead = s.put(kLeft, 4, Vec2(25, -5));
  s.put(kRight, 1, Vec2(50, 0), 180, true);
  call.defender = s.put(kRight, 2, Vec2(10, 15), 180);
  s.mode(PlayMode::PlayOn);
  s.ball(Vec2());
  s.step({{k, "(kick 20 0)"}});
  s.at(call.cand).pos = s.w().ball.pos + Vec2(0.5, 0);
  s.at(call.cand).body = 180;
  s.step({{call.cand, "(kick 20 0)"}});
  return call;
}

TEST(OffsideStopTest, TheOffendersAreKeptAwayThenTheOtherSideHasAFreeKick) {
  RefereeScene s(true);
  const OffsideCall call = callOffside(s);
  const int cand = call.cand;
  const int ahead = call.ahead;
  const int defender = call.defender;
  ASSERT_EQ(s.w().mode, PlayMode::OffsideL);
  const Vec2 spot = s.w().ball.pos;
  s.at(cand).pos = spot + Vec2(-1, 1);  // inside the circle, on his own side of the line
  s.at(defender).pos = spot + Vec2(1, 0);
  const Vec2 defenderAt = s.at(defender).pos;
  const int time = s.w().time;
  s.step();
  EXPECT_NEAR(s.at(cand).pos.dist(spot), 2.5, 1e-6) << "pushed to the circle";
  EXPECT_NEAR(s.at(ahead).pos.x, 10 - 9.15, 1e-6) << "behind the line";
  EXPECT_NEAR(s.at(ahead).pos.y, -5, 1e-6);
  EXPECT_NEAR(s.at(defender).pos.dist(defenderAt), 0.0, 1e-9) << "the other side was moved";
  for (int i = 3; i <= Referee::kFaultWaitSteps; ++i) s.step();
  EXPECT_EQ(s.w().mode, PlayMode::OffsideL);
  EXPECT_EQ(s.w().time, time);
  s.step();
  EXPECT_EQ(s.w().mode, PlayMode::FreeKickR);
  EXPECT_EQ(s.w().time, time + 1);
  EXPECT_NEAR(s.w().ball.pos.dist(spot), 0.0, 1e-9);
  EXPECT_EQ(s.announced(), (std::vector<std::string>{"offside_l", "free_kick_r"}));
}

// An offside mode that the trainer sets is no call: the last call's side
// and line are gone with the mode changes since, so nobody is pushed.
TEST(OffsideStopTest, AnOffsideModeTheTrainerSetsAfterACallPushesNobody) {
  RefereeScene s(true);
  const OffsideCall call = callOffside(s);
  const int cand = call.cand;
  const int ahead = call.ahead;
  ASSERT_EQ(s.w().mode, PlayMode::OffsideL);
  for (const PlayMode m : {PlayMode::PlayOn, PlayMode::OffsideL}) {
    s.mode(m);
    s.ball(Vec2(-20, 0));
    s.at(cand).pos = Vec2(-19, 0);   // inside the circle around the ball
    s.at(ahead).pos = Vec2(25, -5);  // beyond the called line
    s.step();
    EXPECT_NEAR(s.at(cand).pos.dist(Vec2(-19, 0)), 0.0, 1e-9) << playModeText(m);
    EXPECT_NEAR(s.at(ahead).pos.dist(Vec2(25, -5)), 0.0, 1e-9) << playModeText(m);
  }
}

}  // namespace
