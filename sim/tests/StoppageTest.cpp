// The game clock and the stopped modes: how long each stop lasts with the
// clock standing, what follows it, what a step moves by the mode at its
// start, who is kept from the ball in a stop, and the tackle that ends a
// catch-fault stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "RefereeScene.h"
#include "Stoppage.h"

using namespace standin;

namespace {

std::string caseName(const char* text) {
  std::string name;
  for (const char* p = text; *p != '\0'; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// ---------------------------------------------------------------------------
// The clock: a stop lasts its wait plus one step; the clock stands in the
// wait while the stopped count rises, and moves on by one in the step in
// which the follow-up comes.

struct ClockCase {
  const char* name;
  bool current;
  PlayMode stop;
  int wait;           // steps with the clock standing (current) or running (classic)
  PlayMode followUp;  // the mode after them
  bool clockStands;
};

// clang-format off
const ClockCase kClockCases[] = {
    {"after a left goal",              true,  PlayMode::GoalL,          50, PlayMode::KickOffR,          true},
    {"after a right goal",             true,  PlayMode::GoalR,          50, PlayMode::KickOffL,          true},
    {"offside left",                   true,  PlayMode::OffsideL,       30, PlayMode::FreeKickR,         true},
    {"offside right",                  true,  PlayMode::OffsideR,       30, PlayMode::FreeKickL,         true},
    {"back pass right",                true,  PlayMode::BackPassR,      30, PlayMode::IndirectFreeKickL, true},
    {"free-kick fault left",           true,  PlayMode::FreeKickFaultL, 30, PlayMode::FreeKickR,         true},
    {"catch fault right",              true,  PlayMode::CatchFaultR,    30, PlayMode::FreeKickL,         true},
    {"classic: the clock runs after a goal, the kick-off in its 50th step",
                                       false, PlayMode::GoalL,          49, PlayMode::KickOffR,          false},
};
// clang-format on

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class StoppageClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(StoppageClockTest, TheClockStandsInTheStopAndMovesOnInItsLastStep) {
  const ClockCase& c = GetParam();
  RefereeScene s(c.current);
  s.put(kLeft, 2, Vec2(-20, 10));
  s.put(kRight, 2, Vec2(20, -10), 180);
  s.ref().kickOff(s.w(), kLeft);
  s.mode(PlayMode::PlayOn);
  for (int i = 0; i < 5; ++i) s.step();
  s.ball(Vec2());
  s.mode(c.stop);
  const int time = s.w().time;
  for (int i = 1; i <= c.wait; ++i) {
    s.step();
    ASSERT_EQ(s.w().mode, c.stop) << "step " << i << ": " << playModeText(s.w().mode);
    EXPECT_EQ(s.w().time, c.clockStands ? time : time + i) << "step " << i;
    EXPECT_EQ(s.w().stoppedTime, c.clockStands ? i : 0) << "step " << i;
    EXPECT_FALSE(s.ref().mayKick(s.w(), kLeft) && c.clockStands) << "step " << i;
    EXPECT_FALSE(s.ref().mayKick(s.w(), kRight) && c.clockStands) << "step " << i;
  }
  s.step();
  EXPECT_EQ(s.w().mode, c.followUp) << playModeText(s.w().mode);
  EXPECT_EQ(s.w().time, c.clockStands ? time + 1 : time + c.wait + 1);
  EXPECT_EQ(s.w().stoppedTime, 0);
  EXPECT_EQ(s.announced(), std::vector<std::string>{playModeText(c.followUp)});
  s.step();  // the follow-up runs on the normal clock
  EXPECT_EQ(s.w().time, c.clockStands ? time + 2 : time + c.wait + 2);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppageClockTest, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------------------
// The step's branch goes by the mode at its start. On the current server's
// profile a step before the kick-off only turns the players (a dash moves
// nobody) and at time over nothing moves; a play-on step whose movement
// calls offside moves the clock on, the stop beginning with the next step.

enum class StepScene {
  Dashes,       // a player dashes twice, the ball rolls
  BodyOffside,  // play on: a candidate's body meets the ball in the step's movement
  KickOffside,  // play on: a candidate's kick, before the step's movement
};

struct StepCase {
  const char* name;
  bool current;
  PlayMode mode;
  StepScene scene;
  bool moves;       // (Dashes) the player and the ball move
  int timeAdded;    // by the last step
  int stoppedTime;  // after it
};

// clang-format off
const StepCase kStepCases[] = {
    {"before the kick-off a dash moves nobody",        true,  PlayMode::BeforeKickOff, StepScene::Dashes,      false, 0, 2},
    {"classic: before the kick-off a dash moves",      false, PlayMode::BeforeKickOff, StepScene::Dashes,      true,  0, 2},
    {"at time over nothing moves",                     true,  PlayMode::TimeOver,      StepScene::Dashes,      false, 0, 2},
    {"classic: at time over the ball rolls on",        false, PlayMode::TimeOver,      StepScene::Dashes,      true,  0, 2},
    {"in play on everything moves",                    true,  PlayMode::PlayOn,        StepScene::Dashes,      true,  1, 0},
    {"a play-on step that calls offside moves the clock on", true, PlayMode::PlayOn,   StepScene::BodyOffside, false, 1, 0},
    {"an offside called at a kick stops the clock in the step", true, PlayMode::PlayOn, StepScene::KickOffside, false, 0, 1},
};
// clang-format on

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StoppageStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StoppageStepTest, TheModeAtTheStepsStartChoosesWhatMovesAndTheClock) {
  const StepCase& c = GetParam();
  RefereeScene s(c.current);
  const int k = s.put(kLeft, 2, Vec2(-0.5, 0));
  const int cand = s.put(kLeft, 3, Vec2(20, 5));
  s.put(kRight, 1, Vec2(50, -3), 180, true);
  s.put(kRight, 2, Vec2(10, 15), 180);
  if (c.scene == StepScene::Dashes) {
    s.mode(c.mode);
    s.ball(Vec2(0, 10), Vec2(1, 0));
    const Vec2 from = s.at(k).pos;
    int time = s.w().time;
    for (int i = 0; i < 2; ++i) {
      time = s.w().time;
      s.step({{k, "(dash 100)"}});
    }
    EXPECT_EQ(s.at(k).pos.dist(from) > 0.1, c.moves) << s.at(k).pos.x;
    EXPECT_EQ(s.w().ball.pos.dist(Vec2(0, 10)) > 0.1, c.moves) << s.w().ball.pos.x;
    if (!c.moves) {
      EXPECT_EQ(s.at(k).vel.length(), 0.0);
    }
    EXPECT_EQ(s.w().time - time, c.timeAdded);
    EXPECT_EQ(s.w().stoppedTime, c.stoppedTime);
    return;
  }
  s.mode(PlayMode::PlayOn);
  s.ball(Vec2());
  s.step({{k, "(kick 20 0)"}});
  ASSERT_EQ(s.w().mode, PlayMode::PlayOn);
  PlayerState& p = s.at(cand);
  p.body = 180;
  p.vel = Vec2();
  const bool body = c.scene == StepScene::BodyOffside;
  p.pos = body ? s.w().ball.pos + s.w().ball.vel : s.w().ball.pos + Vec2(0.5, 0);
  const int time = s.w().time;
  s.step(body ? std::vector<std::pair<int, std::string>>{}
              : std::vector<std::pair<int, std::string>>{{cand, "(kick 20 0)"}});
  ASSERT_EQ(s.w().mode, PlayMode::OffsideL) << playModeText(s.w().mode);
  EXPECT_EQ(s.w().time - time, c.timeAdded);
  EXPECT_EQ(s.w().stoppedTime, c.stoppedTime);
  s.step();  // the stop goes on with the clock standing
  EXPECT_EQ(s.w().time - time, c.timeAdded);
  EXPECT_EQ(s.w().stoppedTime, c.stoppedTime + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, StoppageStepTest, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------------------
// The clearing: the side named in the mode is kept from the ball, in a
// fault's or an offside's last five stopped steps and the step it ends,
// in every step after a goal.

struct ClearCase {
  const char* name;
  PlayMode stop;
  Vec2 ball;
  int side;     // of the player
  Vec2 player;  // where he stands when the stop begins
  int steps;    // steps of the stop before the check
  // where he must then be: at this distance from the ball (plus his size
  // when `plusSize`), or, when `at` is given, at that point
  double distance;
  bool plusSize;
  bool hasAt;
  Vec2 at;
};

const Vec2 kNoPoint;

// clang-format off
const ClearCase kClearCases[] = {
    {"free-kick fault: not cleared before the last five steps", PlayMode::FreeKickFaultL, {10, 5}, kLeft, {13, 5}, 25,
     3.0, false, false, kNoPoint},
    {"free-kick fault: cleared in the fifth last step to 9.15 plus the size", PlayMode::FreeKickFaultL, {10, 5}, kLeft,
     {13, 5}, 26, 9.15, true, false, kNoPoint},
    {"free-kick fault: the other side is not cleared", PlayMode::FreeKickFaultL, {10, 5}, kRight, {13, 5}, 30,
     3.0, false, false, kNoPoint},
    {"catch fault: cleared in the last stopped step", PlayMode::CatchFaultR, {-30, 0}, kRight, {-31, 1}, 30,
     9.15, true, false, kNoPoint},
    {"offside: cleared in the fifth last step", PlayMode::OffsideL, {20, -10}, kLeft, {22, -10}, 26,
     9.15, true, false, kNoPoint},
    {"back pass: cleared to the goal area's length plus the size", PlayMode::BackPassL, {-40, 5}, kLeft, {-38, 5}, 26,
     5.5, true, false, kNoPoint},
    {"back pass: a player 5.6 m away is cleared too", PlayMode::BackPassL, {-40, 5}, kLeft, {-34.4, 5}, 26,
     5.5, true, false, kNoPoint},
    {"foul in the offender's penalty area: cleared to 5.5 plus the size", PlayMode::FoulChargeL, {-45, 5}, kLeft,
     {-39.4, 5}, 26, 5.5, true, false, kNoPoint},
    {"foul outside it: cleared to 9.15 plus the size", PlayMode::FoulChargeL, {-20, 5}, kLeft,
     {-14.4, 5}, 26, 9.15, true, false, kNoPoint},
    {"back pass: a defender behind his goal line stays there", PlayMode::BackPassL, {-50, 2}, kLeft, {-53, 2}, 30,
     3.0, false, true, {-53, 2}},
    {"back pass: a defender pushed over his goal line is put back onto it", PlayMode::BackPassL, {-50, 2}, kLeft,
     {-51, 2}, 30, 0, false, true, {-52.5, 2}},
    {"free-kick fault: nobody is pushed farther than 5 m from the field", PlayMode::FreeKickFaultR, {50, 0}, kRight,
     {51, 0}, 30, 0, false, true, {57.5, 0}},
    {"after a goal the scoring side is kept away from the first step", PlayMode::GoalL, {0, 0}, kLeft, {3, 0}, 1,
     9.15, true, false, kNoPoint},
    {"after a goal the side that conceded it is not moved", PlayMode::GoalL, {0, 0}, kRight, {3, 0}, 1,
     3.0, false, false, kNoPoint},
};
// clang-format on

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class StoppageClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(StoppageClearTest, TheSideNamedIsKeptFromTheBall) {
  const ClearCase& c = GetParam();
  RefereeScene s(true);
  const int p = s.put(c.side, 5, c.player);
  s.put(1 - c.side, 2, Vec2(c.side == kLeft ? 30 : -30, 30));
  s.ball(c.ball);
  s.mode(c.stop);
  for (int i = 0; i < c.steps; ++i) s.step();
  ASSERT_EQ(s.w().mode, c.stop);
  if (c.hasAt) {
    EXPECT_NEAR(s.at(p).pos.x, c.at.x, 1e-6);
    EXPECT_NEAR(s.at(p).pos.y, c.at.y, 1e-6);
  } else {
    const double expected = c.distance + (c.plusSize ? s.sizeOf(p) : 0.0);
    EXPECT_NEAR(s.at(p).pos.dist(s.w().ball.pos), expected, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppageClearTest, ::testing::ValuesIn(kClearCases),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------------------
// The tackle in a stop: on the current server a won tackle in a catch-fault
// stop pushes the ball and play goes on, the clock moving on by one in that
// step; in every other stop, and on the classic profile for the side that
// made the fault, the tackle does not move the ball.

struct StopTackleCase {
  const char* name;
  bool current;
  PlayMode stop;
  int tacklerSide;
  bool playOn;  // the tackle pushes the ball and play goes on
};

// clang-format off
const StopTackleCase kStopTackleCases[] = {
    {"catch fault left: the side that made it tackles",  true,  PlayMode::CatchFaultL,    kLeft,  true},
    {"catch fault left: the other side tackles",         true,  PlayMode::CatchFaultL,    kRight, true},
    {"catch fault right",                                true,  PlayMode::CatchFaultR,    kRight, true},
    {"offside: nothing",                                 true,  PlayMode::OffsideL,       kLeft,  false},
    {"foul: nothing",                                    true,  PlayMode::FoulChargeL,    kRight, false},
    {"back pass: nothing",                               true,  PlayMode::BackPassL,      kLeft,  false},
    {"free-kick fault: nothing",                         true,  PlayMode::FreeKickFaultR, kLeft,  false},
    {"after a goal: nothing",                            true,  PlayMode::GoalL,          kRight, false},
    {"classic: catch fault, the side that made it is refused", false, PlayMode::CatchFaultL, kLeft, false},
};
// clang-format on

void PrintTo(const StopTackleCase& c, std::ostream* os) { *os << c.name; }

class StoppageTackleTest : public ::testing::TestWithParam<StopTackleCase> {};

TEST_P(StoppageTackleTest, OnlyACatchFaultStopEndsAtAWonTackle) {
  const StopTackleCase& c = GetParam();
  RefereeScene s(c.current, {{"tackle_exponent", "100"}});  // a tackle at a ball this near is won
  const Vec2 spot(10, 5);
  const int tackler = s.put(c.tacklerSide, 5, spot - Vec2(0.5, 0), 0);
  s.put(1 - c.tacklerSide, 2, Vec2(-30, 30));
  s.ball(spot);
  s.mode(c.stop);
  for (int i = 0; i < 3; ++i) s.step();
  ASSERT_EQ(s.w().mode, c.stop);
  const int time = s.w().time, stopped = s.w().stoppedTime;
  s.step({{tackler, "(tackle 100)"}});
  const bool won = std::any_of(s.w().events.begin(), s.w().events.end(),
                               [](const PlayerEvent& e) { return e.kind == PlayerEvent::Kind::Tackle && e.won; });
  const std::vector<std::string> texts = s.announced();
  EXPECT_EQ(won, c.playOn);
  if (c.current) {
    EXPECT_GT(s.at(tackler).tackleExpires, 0);  // frozen in every mode
  }
  if (c.playOn) {
    EXPECT_EQ(s.w().mode, PlayMode::PlayOn);
    EXPECT_EQ(texts, std::vector<std::string>{"play_on"});
    EXPECT_GT(s.w().ball.pos.x, spot.x + 2.0);  // pushed along the tackler's body
    EXPECT_GT(s.w().ball.vel.x, 0.0);
    EXPECT_EQ(s.w().time, time + 1);  // the step of the change moves the clock on by one
    EXPECT_EQ(s.w().stoppedTime, 0);
    s.step();
    EXPECT_EQ(s.w().time, time + 2);
  } else {
    EXPECT_EQ(s.w().mode, c.stop);
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_NEAR(s.w().ball.pos.dist(spot), 0.0, 1e-9);
    EXPECT_EQ(s.w().ball.vel.length(), 0.0);
    if (c.current) {
      EXPECT_EQ(s.w().time, time);
      EXPECT_EQ(s.w().stoppedTime, stopped + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppageTackleTest, ::testing::ValuesIn(kStopTackleCases),
                         [](const ::testing::TestParamInfo<StopTackleCase>& info) {
                           return caseName(info.param.name);
                         });

// The won tackle in a catch-fault stop is a touch like any other: the last
// touch before the ball goes out, the kick that makes the tackler's
// teammates beyond the line offside candidates, and the teammate's kick
// that makes the goalkeeper's catch a back pass.
struct StopTackleTouchCase {
  const char* name;
  PlayMode stop;
  Vec2 ball;
  Vec2 tackler;  // a left player's place; he faces `body` and tackles with `power`
  double body;
  int power;
  int otherSide;  // a second player: his side, number, place, facing, and whether goalkeeper
  int otherUnum;
  Vec2 other;
  double otherBody;
  bool otherGoalie;
  const char* otherCommand;  // his command in the step after the tackle, nullptr for none
  const char* want;          // the referee's text that follows
};

// clang-format off
const StopTackleTouchCase kStopTackleTouchCases[] = {
    {"the last touch: a kick-in of the other side", PlayMode::CatchFaultL, {10, 33.5}, {10, 33}, 90, 100,
     kRight, 2, {30, -20}, 180, false, nullptr, "kick_in_r"},
    {"a teammate beyond the line who meets the ball is offside", PlayMode::CatchFaultR, {10, 5}, {9.5, 5}, 0, 20,
     kLeft, 9, {12, 5}, 0, false, nullptr, "offside_l"},
    {"the goalkeeper's catch after it is a back pass", PlayMode::CatchFaultL, {-40, 0}, {-39.5, 0}, 180, 20,
     kLeft, 1, {-41.6, 0}, 0, true, "(catch 0)", "back_pass_l"},
};
// clang-format on

void PrintTo(const StopTackleTouchCase& c, std::ostream* os) { *os << c.name; }

class StoppageTackleTouchTest : public ::testing::TestWithParam<StopTackleTouchCase> {};

TEST_P(StoppageTackleTouchTest, TheWonTackleInACatchFaultStopIsATouch) {
  const StopTackleTouchCase& c = GetParam();
  RefereeScene s(true, {{"tackle_exponent", "100"}});
  const int tackler = s.put(kLeft, 5, c.tackler, c.body);
  const int other = s.put(c.otherSide, c.otherUnum, c.other, c.otherBody, c.otherGoalie);
  s.put(kRight, 3, Vec2(40, 20), 180);  // the only defender besides: the line is the ball's
  s.ball(c.ball);
  s.mode(c.stop);
  s.step();
  ASSERT_EQ(s.w().mode, c.stop);
  s.step({{tackler, "(tackle " + std::to_string(c.power) + ")"}});
  std::vector<std::string> texts = s.announced();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "play_on");
  for (int i = 0; i < 10 && std::find(texts.begin(), texts.end(), c.want) == texts.end(); ++i) {
    std::vector<std::pair<int, std::string>> commands;
    if (i == 0 && c.otherCommand != nullptr) commands.emplace_back(other, c.otherCommand);
    s.step(commands);
    for (const std::string& t : s.announced()) texts.push_back(t);
  }
  std::string all;
  for (const std::string& t : texts) all += t + " ";
  EXPECT_NE(std::find(texts.begin(), texts.end(), c.want), texts.end()) << all;
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppageTackleTouchTest, ::testing::ValuesIn(kStopTackleTouchCases),
                         [](const ::testing::TestParamInfo<StopTackleTouchCase>& info) {
                           return caseName(info.param.name);
                         });

// Each stopped mode has one row: its wait, its follow-up and its clearing.
TEST(StoppageTest, EveryStopHasOneRowForBothSides) {
  for (const PlayMode m :
       {PlayMode::GoalL, PlayMode::OffsideR, PlayMode::BackPassL, PlayMode::FreeKickFaultR, PlayMode::CatchFaultL}) {
    const Stoppage::Rule* r = Stoppage::ruleFor(m);
    ASSERT_NE(r, nullptr) << playModeText(m);
    EXPECT_EQ(r, Stoppage::ruleFor(sideMode(r->mode, kRight))) << playModeText(m);
  }
  for (const PlayMode m : {PlayMode::PlayOn, PlayMode::FreeKickL, PlayMode::IndirectFreeKickR, PlayMode::KickOffL,
                           PlayMode::BeforeKickOff, PlayMode::TimeOver})
    EXPECT_EQ(Stoppage::ruleFor(m), nullptr) << playModeText(m);
}

}  // namespace
