// The game clock and the stopped modes: how long each stop lasts with the
// clock standing, what follows it, and who is kept from the ball in it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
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
    {"back pass: cleared to the goal area's length", PlayMode::BackPassL, {-40, 5}, kLeft, {-38, 5}, 26,
     5.5, false, false, kNoPoint},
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
