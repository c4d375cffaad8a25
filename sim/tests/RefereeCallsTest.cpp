// The referee's calls of free-kick faults, back passes and catch faults,
// what follows them on each profile, and the players recovered at the
// kick-off of each half after the first. The scenarios drive the player
// commands, the physics and the referee of one match directly, without
// the network; the noise is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ClientTable.h"
#include "Match.h"
#include "PlayerCommands.h"
#include "RefereeScene.h"
#include "Settings.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

using namespace standin;

namespace {

const char* profileName(bool current) { return current ? "current" : "classic"; }

// One match with players placed by hand, stepped like the server steps it,
// with a half of `halfTime` cycles.
class Scene : public RefereeScene {
 public:
  explicit Scene(bool current, int halfTime = 3000, const Extra& extra = {})
      : RefereeScene(current, extra, halfTime) {}
};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + " ";
  return out;
}

// ---------------------------------------------------------------------------
// The free-kick fault: the set-play taker touching the ball again after a
// dash, before anyone else has touched it.

struct WatchCase {
  const char* name;
  PlayMode mode;    // the set play; PlayOn: the goalkeeper's free kick after his catch
  Vec2 ball;        // where the set play is taken
  double dir;       // the taker's body: he stands 0.5 behind the ball, his kicks go this way
  Vec2 teammateAt;  // left 3, facing the taker, relative to the ball (far away when not used); no
                    // teammate stands ahead of the ball, where he would be offside
  // The commands of each step: 'T' the taker (left 2, or the goalkeeper
  // left 1), 'M' the teammate.
  std::vector<std::pair<char, const char*>> steps;
  bool fault;
};

const Vec2 kFarAway(-20, 30);

// clang-format off
const WatchCase kWatchCases[] = {
    {"kick-in: kick, dash, kick", PlayMode::KickInL, {0, -33}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(dash 10)"}, {'T', "(kick 5 0)"}}, true},
    {"kick-in: kick, turn, kick", PlayMode::KickInL, {0, -33}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(turn 0)"}, {'T', "(kick 5 0)"}}, false},
    {"free kick: a dash of power 0 counts", PlayMode::FreeKickL, {10, 5}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(dash 0)"}, {'T', "(kick 5 0)"}}, true},
    {"free kick: kicks on consecutive cycles", PlayMode::FreeKickL, {10, 5}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(kick 5 0)"}, {'T', "(kick 5 0)"}}, false},
    {"free kick: a teammate's kick between ends the watch", PlayMode::FreeKickL, {10, 5}, 0, {0, 0.6},
     {{'T', "(kick 5 0)"}, {'M', "(kick 5 0)"}, {'T', "(dash 10)"}, {'T', "(kick 5 0)"}}, false},
    {"kick-off: kick, dash, kick", PlayMode::KickOffL, {0, 0}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(dash 10)"}, {'T', "(kick 5 0)"}}, true},
    {"goal kick: several kicks in the area", PlayMode::GoalKickL, {-47, 9.16}, 0, kFarAway,
     {{'T', "(kick 3 0)"}, {'T', "(kick 3 0)"}, {'T', "(turn 10)"}, {'T', "(kick 3 0)"}}, false},
    {"goal kick: a kick after a dash in the area", PlayMode::GoalKickL, {-47, 9.16}, 0, kFarAway,
     {{'T', "(kick 3 0)"}, {'T', "(kick 3 0)"}, {'T', "(dash 10)"}, {'T', "(kick 3 0)"}}, true},
    {"kick-in: the taker runs into the ball after a dash", PlayMode::KickInL, {0, -33}, 0, kFarAway,
     {{'T', "(kick 5 0)"}, {'T', "(dash 100)"}}, true},
    {"kick-in: the ball meets a teammate's body first", PlayMode::KickInL, {0, -33}, 180, {-0.45, 0},
     {{'T', "(kick 5 0)"}, {'T', "(dash 10)"}, {'T', "(kick 5 0)"}}, false},
    {"goalkeeper: two kicks on consecutive cycles", PlayMode::PlayOn, {-47, 0}, 0, kFarAway,
     {{'T', "(catch 0)"}, {'T', "(kick 5 0)"}, {'T', "(kick 5 0)"}}, false},
    {"goalkeeper: a kick after a dash", PlayMode::PlayOn, {-47, 0}, 0, kFarAway,
     {{'T', "(catch 0)"}, {'T', "(kick 5 0)"}, {'T', "(dash 10)"}, {'T', "(kick 5 0)"}}, true},
};
// clang-format on

TEST(RefereeCallsTest, TheSetPlayTakersTouchAfterADashIsAFreeKickFault) {
  for (const bool current : {false, true}) {
    for (const WatchCase& c : kWatchCases) {
      SCOPED_TRACE(std::string(profileName(current)) + ": " + c.name);
      Scene s(current);
      const bool keeper = c.mode == PlayMode::PlayOn;
      const int taker = keeper ? s.put(kLeft, 1, c.ball + Vec2(-1.0, 0), 0, true)
                               : s.put(kLeft, 2, c.ball - Vec2::polar(0.5, c.dir), c.dir);
      const int mate = s.put(kLeft, 3, c.ball + c.teammateAt, c.dir + 180);
      s.mode(c.mode);
      s.ball(c.ball);
      std::vector<std::string> texts;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const auto& st = c.steps[i];
        s.step({{st.first == 'T' ? taker : mate, st.second}});
        const std::string cmd = st.second;
        if (cmd.rfind("(kick", 0) == 0) {
          EXPECT_EQ(s.events(PlayerEvent::Kind::Kick), 1) << "step " << i << " missed";
        }
        if (cmd.rfind("(catch", 0) == 0) {
          EXPECT_EQ(s.events(PlayerEvent::Kind::Catch), 1) << "no catch";
        }
        const std::vector<std::string> now = s.announced();
        texts.insert(texts.end(), now.begin(), now.end());
      }
      if (c.fault) {
        EXPECT_TRUE(contains(texts, "free_kick_fault_l")) << joined(texts);
        EXPECT_EQ(s.w().mode, PlayMode::FreeKickFaultL);
        EXPECT_DOUBLE_EQ(s.w().ball.vel.length(), 0.0);
        EXPECT_GE(s.w().ball.pos.x, -36.0) << "the ball is left in the penalty area";
      } else {
        EXPECT_FALSE(contains(texts, "free_kick_fault_l")) << joined(texts);
        EXPECT_EQ(s.w().mode, c.mode == PlayMode::GoalKickL ? PlayMode::GoalKickL : PlayMode::PlayOn)
            << playModeText(s.w().mode);
      }
    }
  }
}

// The watch goes on into play on once the goal kick has left the area, and
// ends at the next mode change.
TEST(RefereeCallsTest, TheGoalKicksTakerIsFollowedOutOfTheAreaUntilTheNextModeChange) {
  for (const bool current : {false, true}) {
    SCOPED_TRACE(profileName(current));
    Scene s(current);
    const int taker = s.put(kLeft, 2, Vec2(-36.5, 9.16), 0);
    s.mode(PlayMode::GoalKickL);
    s.ball(Vec2(-36.1, 9.16));
    s.step({{taker, "(kick 10 0)"}});  // the ball leaves the area, by more than its size
    EXPECT_EQ(s.w().mode, PlayMode::PlayOn);
    s.step({{taker, "(dash 10)"}});
    s.step({{taker, "(kick 5 0)"}});
    EXPECT_EQ(s.announced(), (std::vector<std::string>{"play_on", "free_kick_fault_l"}));

    Scene t(current);
    const int other = t.put(kLeft, 2, Vec2(-0.5, -33), 0);
    t.mode(PlayMode::KickInL);
    t.ball(Vec2(0, -33));
    t.step({{other, "(kick 5 0)"}});
    t.mode(PlayMode::PlayOn);  // a new mode (here the trainer's) ends the watch
    t.step({{other, "(dash 10)"}});
    t.step({{other, "(kick 5 0)"}});
    EXPECT_EQ(t.announced(), std::vector<std::string>());
  }
}

TEST(RefereeCallsTest, FreeKickFaultsSwitchedOffAreNotCalled) {
  Scene s(false, 3000, {{"free_kick_faults", "0"}});
  const int taker = s.put(kLeft, 2, Vec2(-0.5, -33), 0);
  s.mode(PlayMode::KickInL);
  s.ball(Vec2(0, -33));
  s.step({{taker, "(kick 5 0)"}});
  s.step({{taker, "(dash 10)"}});
  s.step({{taker, "(kick 5 0)"}});
  EXPECT_EQ(s.announced(), std::vector<std::string>{"play_on"});
}

// ---------------------------------------------------------------------------
// The back pass: the kick history before the goalkeeper's catch.

struct HistoryCase {
  const char* name;
  const char* kicks;  // in order: 'G' the goalkeeper, 'T' and 'U' teammates, 'O' an opponent
  bool lastInCatchStep;
  bool backPass;
  bool currentDiffers = false;  // the current server's profile calls the other way
};

// clang-format off
const HistoryCase kHistoryCases[] = {
    {"a teammate's kick", "T", false, true},
    {"an opponent's kick", "O", false, false},
    {"nobody's kick", "", false, false},
    {"a teammate's kick, then an opponent's", "TO", false, false},
    {"the goalkeeper's kick after an opponent's", "OG", false, false},
    {"the goalkeeper's kick alone", "G", false, false, true},
    {"the goalkeeper's kick after a teammate's", "TG", false, true},
    {"the goalkeeper's two kicks after a teammate's", "TGG", false, true},
    {"a teammate's kick after an opponent's, earlier", "OT", false, true},
    {"a teammate's kick after an opponent's, in the catch's step", "OT", true, false},
    {"a teammate's kick alone, in the catch's step", "T", true, false},
    {"a teammate's kick after a teammate's, in the catch's step", "UT", true, true},
    {"a teammate's kick after the goalkeeper's, in the catch's step", "GT", true, true},
};
// clang-format on

TEST(RefereeCallsTest, TheCatchOfATeammatesKickIsABackPassSaveForTheExceptions) {
  for (const bool current : {false, true}) {
    for (const HistoryCase& c : kHistoryCases) {
      SCOPED_TRACE(std::string(profileName(current)) + ": " + c.name);
      Scene s(current);
      std::map<char, int> who;
      who['G'] = s.put(kLeft, 1, Vec2(-46, 0), 0, true);
      who['T'] = s.put(kLeft, 2, Vec2(-40, 5), 0);
      who['U'] = s.put(kLeft, 3, Vec2(-40, -5), 0);
      who['O'] = s.put(kRight, 2, Vec2(-30, 0), 180);
      s.mode(PlayMode::PlayOn);
      s.ball(Vec2(-45, 0));
      const std::string kicks = c.kicks;
      for (std::size_t i = 0; i < kicks.size(); ++i) {
        s.ref().onTouch(s.w(), who.at(kicks[i]));
        if (i + 1 < kicks.size() || !c.lastInCatchStep) s.step();
      }
      const bool caught = s.ref().onCatch(s.w(), who['G']);
      const std::vector<std::string> texts = s.announced();
      const bool backPass = c.backPass != (current && c.currentDiffers);
      EXPECT_EQ(caught, !backPass);
      EXPECT_EQ(contains(texts, "back_pass_l"), backPass) << joined(texts);
      EXPECT_EQ(contains(texts, "goalie_catch_ball_l"), !backPass) << joined(texts);
      EXPECT_EQ(s.ref().holder(), backPass ? -1 : who['G']);
    }
  }
}

// After a catch the history is the goalkeeper's alone: a teammate's kick
// before the catch does not make the next catch a back pass.
TEST(RefereeCallsTest, ACatchCountsAsTheGoalkeepersTouch) {
  Scene s(false);
  const int keeper = s.put(kLeft, 1, Vec2(-46, 0), 0, true);
  const int mate = s.put(kLeft, 2, Vec2(-40, 5), 0);
  s.mode(PlayMode::PlayOn);
  s.ball(Vec2(-45, 0));
  s.ref().onTouch(s.w(), mate);
  ASSERT_TRUE(s.ref().onCatch(s.w(), keeper));  // the teammate's kick in the catch's step
  s.step();
  s.ref().onTouch(s.w(), keeper);  // the goalkeeper's free kick
  ASSERT_EQ(s.w().mode, PlayMode::PlayOn);
  for (int i = 0; i < 3; ++i) s.step();
  EXPECT_TRUE(s.ref().onCatch(s.w(), keeper));
  EXPECT_FALSE(contains(s.announced(), "back_pass_l"));
}

// A dropped ball is nobody's: a teammate's kick before the drop does not
// make the goalkeeper's catch after it a back pass.
TEST(RefereeCallsTest, ADropBallForgetsTheKicksBeforeIt) {
  for (const bool current : {false, true}) {
    SCOPED_TRACE(profileName(current));
    Scene s(current, 3000, {{"drop_ball_time", "5"}});
    const int keeper = s.put(kLeft, 1, Vec2(-46, 0), 0, true);
    const int mate = s.put(kLeft, 2, Vec2(-40, 5), 0);
    s.put(kRight, 2, Vec2(-20, 0), 180);
    s.mode(PlayMode::PlayOn);
    s.ball(Vec2(-45, 0));
    s.ref().onTouch(s.w(), mate);
    s.step();
    s.mode(PlayMode::KickInR);  // a set play of the other side that nobody takes
    s.ball(Vec2(-45, 0));
    for (int i = 0; i < 8 && s.w().mode != PlayMode::PlayOn; ++i) s.step();
    ASSERT_EQ(s.w().mode, PlayMode::PlayOn);
    ASSERT_TRUE(contains(s.announced(), "drop_ball"));
    s.ball(Vec2(-45, 0));  // on the current server's profile the drop ball was put out of the area
    EXPECT_TRUE(s.ref().onCatch(s.w(), keeper));
    EXPECT_FALSE(contains(s.announced(), "back_pass_l"));
  }
}

TEST(RefereeCallsTest, BackPassesSwitchedOffAreNotCalled) {
  Scene s(false, 3000, {{"back_passes", "0"}});
  const int keeper = s.put(kLeft, 1, Vec2(-46, 0), 0, true);
  const int mate = s.put(kLeft, 2, Vec2(-40, 5), 0);
  s.mode(PlayMode::PlayOn);
  s.ball(Vec2(-45, 0));
  s.ref().onTouch(s.w(), mate);
  s.step();
  EXPECT_TRUE(s.ref().onCatch(s.w(), keeper));
}

// ---------------------------------------------------------------------------
// The goalkeeper's catch command: a plain catch, a catch fault, a back pass
// or a catch refused, and where the ball is put.

struct CatchCase {
  const char* name;
  Vec2 keeper;  // left 1
  double body;
  Vec2 ball;
  bool teammateRoll;  // left 2, just beyond the ball, first kicks it towards the goalkeeper
  const char* text;   // what the referee announces, "" for nothing
  bool caught;
  Vec2 spot;  // where the ball is after the call (not checked for a catch)
  // where it is on the classic profile, when that differs (a back pass: the
  // corner of the penalty area on the ball's half)
  std::optional<Vec2> classicSpot = std::nullopt;
  // what the current server's profile announces when that differs: its
  // catch needs no goalkeeper inside the penalty area, and then holds the ball
  const char* currentCatchText = nullptr;
};

// clang-format off
const CatchCase kCatchCases[] = {
    {"inside the penalty area", {-46, 0}, 0, {-45, 0}, false, "goalie_catch_ball_l", true, {}},
    {"the ball just over the goal line", {-51.5, 0}, 180, {-52.55, 0}, false, "goalie_catch_ball_l", true, {}},
    {"outside the penalty area", {-31, 3}, 0, {-30, 3}, false, "catch_fault_l", false, {-30, 3}},
    {"the ball just outside, the goalkeeper inside", {-36.6, 0}, 0, {-35.7, 0}, false, "catch_fault_l", false,
     {-35.7, 0}},
    {"the goalkeeper outside, the ball inside", {-35.5, 0}, 180, {-36.4, 0}, false, "", false, {-36.4, 0},
     std::nullopt, "goalie_catch_ball_l"},
    // the roll moves the ball 0.2589: kick_power_rate 0.027 x 10 x (1 - 0.25 x 0.115 / 0.7)
    {"a teammate's roll into the goal area", {-48.2, 0}, 0, {-46.9, 0}, true, "back_pass_l", false, {-47, 0},
     Vec2(-36, 20.16)},
    {"a teammate's roll outside the goal area", {-45.5, -2}, 0, {-44.2, -2}, true, "back_pass_l", false,
     {-44.2 - 0.2589, -2}, Vec2(-36, -20.16)},
};
// clang-format on

TEST(RefereeCallsTest, TheGoalkeepersCatchIsACatchAFaultOrABackPass) {
  for (const bool current : {false, true}) {
    for (const CatchCase& c : kCatchCases) {
      SCOPED_TRACE(std::string(profileName(current)) + ": " + c.name);
      Scene s(current);
      const int keeper = s.put(kLeft, 1, c.keeper, c.body, true);
      const int mate = s.put(kLeft, 2, c.teammateRoll ? c.ball + Vec2(0.5, 0) : kFarAway, 180);
      s.mode(PlayMode::PlayOn);
      s.ball(c.ball);
      if (c.teammateRoll) {
        s.step({{mate, "(kick 10 0)"}});
        ASSERT_EQ(s.events(PlayerEvent::Kind::Kick), 1);
      }
      s.step({{keeper, "(catch 0)"}});
      const std::vector<std::string> texts = s.announced();
      const bool currentCatch = current && c.currentCatchText != nullptr;
      const std::string text = currentCatch ? c.currentCatchText : c.text;
      const bool caught = c.caught || currentCatch;
      if (text.empty())
        EXPECT_EQ(texts, std::vector<std::string>());
      else
        EXPECT_TRUE(contains(texts, text)) << joined(texts);
      EXPECT_EQ(s.events(PlayerEvent::Kind::Catch), caught ? 1 : 0);
      EXPECT_EQ(s.ref().holder(), caught ? keeper : -1);
      if (!caught) {
        const Vec2 spot = current ? c.spot : c.classicSpot.value_or(c.spot);
        EXPECT_NEAR(s.w().ball.pos.x, spot.x, 1e-3);
        EXPECT_NEAR(s.w().ball.pos.y, spot.y, 1e-6);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// What follows a fault: on the current server's profile 30 steps of a dead
// ball with the clock standing, then the other side's free kick (indirect
// after a back pass); on the classic profile the fault mode is itself the
// other side's set play.

struct FollowCase {
  const char* name;
  char fault;  // 'F' free-kick fault, 'B' back pass, 'C' catch fault
  int side;    // the side that made it
  Vec2 ball;   // where the ball is at the call
  Vec2 spot;   // where the referee puts it
  PlayMode faultMode;
  PlayMode next;  // after the dead ball (current profile)
  // where it is on the classic profile, when that differs (a back pass: the
  // corner of the penalty area on the ball's half)
  std::optional<Vec2> classicSpot = std::nullopt;
  // what the current server's profile announces when that differs: its
  // catch needs no goalkeeper inside the penalty area, and then holds the ball
  const char* currentCatchText = nullptr;
};

// clang-format off
const FollowCase kFollowCases[] = {
    {"free-kick fault in the own penalty area", 'F', kLeft, {-45, 5}, {-36, 5}, PlayMode::FreeKickFaultL,
     PlayMode::FreeKickR},
    {"free-kick fault in the own penalty area, right", 'F', kRight, {45, -5}, {36, -5},
     PlayMode::FreeKickFaultR, PlayMode::FreeKickL},
    {"free-kick fault in midfield", 'F', kLeft, {10, 20}, {10, 20}, PlayMode::FreeKickFaultL, PlayMode::FreeKickR},
    {"back pass in the goal area", 'B', kLeft, {-50, 2}, {-47, 2}, PlayMode::BackPassL,
     PlayMode::IndirectFreeKickR, Vec2(-36, 20.16)},
    {"back pass in the goal area, right", 'B', kRight, {51, -3}, {47, -3}, PlayMode::BackPassR,
     PlayMode::IndirectFreeKickL, Vec2(36, -20.16)},
    {"back pass outside the goal area", 'B', kLeft, {-40, 5}, {-40, 5}, PlayMode::BackPassL,
     PlayMode::IndirectFreeKickR, Vec2(-36, 20.16)},
    {"catch fault", 'C', kLeft, {-30, 0}, {-30, 0}, PlayMode::CatchFaultL, PlayMode::FreeKickR},
    {"catch fault, right", 'C', kRight, {40, 25}, {40, 25}, PlayMode::CatchFaultR, PlayMode::FreeKickL},
};
// clang-format on

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

// Makes the case's fault happen in the next step (its text is the only
// one left to announce).
void commitFault(Scene& s, const FollowCase& c, int keeper, int player) {
  s.ball(c.ball);
  switch (c.fault) {
    case 'F':
      s.mode(sideMode(PlayMode::KickInL, c.side));
      s.ball(c.ball);
      s.ref().onTouch(s.w(), player);
      s.ref().onDash(player);
      s.announced();
      s.ref().onTouch(s.w(), player);
      break;
    case 'B':
      s.mode(PlayMode::PlayOn);
      s.ref().onTouch(s.w(), player);
      s.step();
      s.announced();
      EXPECT_FALSE(s.ref().onCatch(s.w(), keeper));
      break;
    default:
      s.mode(PlayMode::PlayOn);
      EXPECT_FALSE(s.ref().onCatch(s.w(), keeper));
      break;
  }
}

class FaultFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FaultFollowTest, OnTheCurrentProfileTheBallIsDeadFor30StepsThenTheOtherSideHasAFreeKick) {
  const FollowCase& c = GetParam();
  const double sx = c.side == kLeft ? 1.0 : -1.0;  // towards the other side's goal
  // A short drop-ball time shows that the dead ball is no set play.
  Scene s(true, 3000, {{"drop_ball_time", "10"}});
  const int keeper = s.put(c.side, 1, c.ball + Vec2(-sx, 0), 0, true);
  const int player = s.put(c.side, 2, c.ball + Vec2(0.5 * sx, -0.7), 0);
  const int near = s.put(c.side, 3, c.spot + Vec2(2 * sx, 1), 0);
  const int other = s.put(1 - c.side, 4, c.spot + Vec2(0.6 * sx, 0), 0);  // within kicking distance
  const Vec2 otherAt = s.at(other).pos;
  s.mode(PlayMode::PlayOn);
  commitFault(s, c, keeper, player);
  const int time = s.w().time;
  const std::string faultText = playModeText(c.faultMode);
  // the clock stands for the wait and moves on in the step after it, with the free kick
  const int wait = Referee::kFaultWaitSteps;
  for (int i = 1; i <= wait + 1; ++i) {
    // nobody may touch the ball: the other side's kick in the dead ball does nothing
    s.step({{other, "(kick 100 0)"}});
    EXPECT_EQ(s.events(PlayerEvent::Kind::Kick), 0) << "step " << i;
    EXPECT_EQ(s.w().time, i <= wait ? time : time + 1) << "step " << i;
    EXPECT_EQ(s.w().stoppedTime, i <= wait ? i : 0);
    if (i <= wait) {
      ASSERT_EQ(s.w().mode, c.faultMode) << "step " << i << ": " << playModeText(s.w().mode);
      EXPECT_FALSE(s.ref().mayKick(s.w(), kLeft));
      EXPECT_FALSE(s.ref().mayKick(s.w(), kRight));
    }
    const std::vector<std::string> texts = s.announced();
    const std::vector<std::string> expected = i == 1          ? std::vector<std::string>{faultText}
                                              : i == wait + 1 ? std::vector<std::string>{playModeText(c.next)}
                                                              : std::vector<std::string>();
    EXPECT_EQ(texts, expected) << "step " << i;
  }
  EXPECT_EQ(s.w().mode, c.next);
  EXPECT_NEAR(s.w().ball.pos.x, c.spot.x, 1e-9);
  EXPECT_NEAR(s.w().ball.pos.y, c.spot.y, 1e-9);
  // cleared from the ball; in an indirect free kick a player is not pushed
  // over his goal line, but put onto it
  const bool indirect = c.next == PlayMode::IndirectFreeKickL || c.next == PlayMode::IndirectFreeKickR;
  for (const int cleared : {near, player}) {
    const Vec2 at = s.at(cleared).pos;
    const bool onGoalLine = indirect && std::fabs(std::fabs(at.x) - World::kPitchHalfLength) < 1e-9;
    EXPECT_TRUE(onGoalLine || at.dist(s.w().ball.pos) >= s.model().offsideKickMargin + s.sizeOf(cleared) - 1e-6)
        << "not cleared: " << at.x << " " << at.y;
  }
  EXPECT_NEAR(s.at(other).pos.dist(otherAt), 0.0, 1e-9) << "the free kick's side was moved";
  // then a free kick like any other: the clock runs, and the drop ball comes
  s.step();
  EXPECT_EQ(s.w().time, time + 2);
  for (int i = 0; i < 10; ++i) s.step();
  EXPECT_EQ(s.announced(), (std::vector<std::string>{"drop_ball", "play_on"}));
}

TEST_P(FaultFollowTest, OnTheClassicProfileTheFaultModeIsTheOtherSidesSetPlay) {
  const FollowCase& c = GetParam();
  const double sx = c.side == kLeft ? 1.0 : -1.0;
  const Vec2 spot = c.classicSpot.value_or(c.spot);
  Scene s(false);
  const int keeper = s.put(c.side, 1, c.ball + Vec2(-sx, 0), 0, true);
  const int player = s.put(c.side, 2, c.ball + Vec2(0.5 * sx, 0.5), 0);
  const int near = s.put(c.side, 3, spot + Vec2(2 * sx, 1), 0);
  const int other = s.put(1 - c.side, 4, spot + Vec2(0.6 * sx, 0), c.side == kLeft ? 180 : 0);
  s.mode(PlayMode::PlayOn);
  commitFault(s, c, keeper, player);
  const int time = s.w().time;
  s.step();
  EXPECT_FALSE(s.ref().mayKick(s.w(), c.side));
  EXPECT_TRUE(s.ref().mayKick(s.w(), 1 - c.side));
  EXPECT_EQ(s.announced(), std::vector<std::string>{playModeText(c.faultMode)});
  EXPECT_EQ(s.w().mode, c.faultMode);
  EXPECT_EQ(setPlaySide(s.w().mode), 1 - c.side);
  EXPECT_EQ(s.w().time, time + 1) << "the clock stood";
  EXPECT_NEAR(s.w().ball.pos.x, spot.x, 1e-9);
  EXPECT_NEAR(s.w().ball.pos.y, spot.y, 1e-9);
  EXPECT_GE(s.at(near).pos.dist(s.w().ball.pos), s.model().offsideKickMargin - 1e-6) << "not cleared";
  s.step({{other, "(kick 10 0)"}});
  EXPECT_EQ(s.events(PlayerEvent::Kind::Kick), 1);
  EXPECT_EQ(s.announced(), std::vector<std::string>{"play_on"});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultFollowTest, ::testing::ValuesIn(kFollowCases),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// ---------------------------------------------------------------------------
// The half-time recovery.

void tire(PlayerState& p) {
  p.stamina = 100;
  p.recovery = 0.6;
  p.effort = 0.7;
  p.staminaCapacity = 50;
}

TEST(RefereeCallsTest, ThePlayersAreRecoveredAtTheSecondHalfsKickOffOnly) {
  for (const bool current : {false, true}) {
    SCOPED_TRACE(profileName(current));
    Scene s(current, 100);
    const int a = s.put(kLeft, 2, Vec2(-10, 0), 0);
    const int b = s.put(kRight, 2, Vec2(10, 0), 180);
    PlayerState& pa = s.at(a);
    const auto expectTired = [&](const char* when) {
      EXPECT_LT(pa.recovery, 0.61) << when;
      EXPECT_LT(pa.effort, 0.71) << when;
      if (current) {
        EXPECT_LT(pa.staminaCapacity, 100) << when;
      }
    };
    const auto goal = [&]() {  // a goal of the left side and the kick-off after it
      s.ball(Vec2(53, 0));
      s.step();
      for (int i = 0; i <= Referee::kAfterGoalCycles && s.w().mode != PlayMode::KickOffR; ++i) s.step();
      ASSERT_EQ(s.w().mode, PlayMode::KickOffR);
    };
    tire(pa);
    s.ref().kickOff(s.w(), kLeft);
    expectTired("the first kick-off");
    tire(pa);
    goal();
    expectTired("a kick-off after a goal");
    while (s.w().time < 99) s.step();
    tire(pa);
    s.step();
    ASSERT_EQ(s.w().mode, PlayMode::BeforeKickOff);
    EXPECT_TRUE(contains(s.announced(), "half_time"));
    expectTired("half time");
    s.step();
    s.ref().kickOff(s.w(), s.ref().nextKickOffSide());
    for (const int i : {a, b}) {
      const PlayerState& p = s.at(i);
      EXPECT_DOUBLE_EQ(p.stamina, s.model().staminaMax);
      EXPECT_DOUBLE_EQ(p.recovery, 1.0);
      EXPECT_DOUBLE_EQ(p.effort, s.typeOf(i).effortMax);
      if (current) {
        EXPECT_DOUBLE_EQ(p.staminaCapacity, 130600);
      }
    }
    tire(pa);
    goal();
    expectTired("a kick-off after a goal in the second half");
  }
}

}  // namespace
