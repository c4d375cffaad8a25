// The set plays and drop balls on each profile: the stuck ball and the
// set-play timer, where a dropped ball goes, the indirect free kick, the
// goal kick, and the body touch as the last touch before a ball goes out.
// The scenarios drive the player commands, the physics and the referee of
// one match directly, without the network; the noise is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// One match with players placed by hand, stepped like the server steps it.
class Scene : public RefereeScene {
 public:
  explicit Scene(bool current) : RefereeScene(current) {}

  // One step in which the players given send these commands; the referee
  // texts it announced.
  std::vector<std::string> step(const std::vector<std::pair<int, std::string>>& commands = {}) {
    RefereeScene::step(commands);
    return announced();
  }
  // Steps until the referee announces `text`, at most `limit` steps; the
  // number of the step (from 1), 0 if it never came.
  int stepsUntil(const std::string& text, int limit) {
    for (int i = 1; i <= limit; ++i)
      if (contains(step(), text)) return i;
    return 0;
  }
  static bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + " ";
  return out;
}

void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
}

// ---------------------------------------------------------------------------
// When the ball is dropped: the set-play timer, and the ball stuck in play on.

struct DropTimeCase {
  const char* name;
  bool current;
  PlayMode mode;
  Vec2 ball;
  int moveAt;  // the step after which the ball is put `moveBy` away, 0 for none
  Vec2 moveBy;
  int dropStep;  // the step in which the ball is dropped, 0 for none within `limit`
  int limit;
};

// clang-format off
const DropTimeCase kDropTimeCases[] = {
    {"a ball still in play on is dropped after drop_ball_time steps", true, PlayMode::PlayOn, {10, 5}, 0, {}, 100, 150},
    {"a ball moved less than ball_stuck_area stays stuck", true, PlayMode::PlayOn, {10, 5}, 60, {2, 0}, 100, 150},
    {"a ball moved farther starts the count again", true, PlayMode::PlayOn, {10, 5}, 60, {4, 0}, 161, 200},
    {"classic: a ball still in play on is not dropped", false, PlayMode::PlayOn, {10, 5}, 0, {}, 0, 450},
    {"a free kick is dropped after drop_ball_time steps", true, PlayMode::FreeKickL, {10, 5}, 0, {}, 100, 150},
    {"a kick-off is dropped after drop_ball_time steps", true, PlayMode::KickOffL, {0, 0}, 0, {}, 100, 150},
    {"classic: a free kick is dropped once longer than drop_ball_time", false, PlayMode::FreeKickL, {10, 5}, 0, {}, 201, 250},
    {"classic: a kick-off is not dropped", false, PlayMode::KickOffL, {0, 0}, 0, {}, 0, 450},
};
// clang-format on

TEST(SetPlayRefereeTest, TheBallIsDroppedWhenASetPlayOrAStuckBallLastsTooLong) {
  for (const DropTimeCase& c : kDropTimeCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kLeft, 2, {-30, 20});
    s.put(kRight, 2, {30, -20});
    s.ball(c.ball);
    s.mode(c.mode);
    int dropStep = 0;
    for (int i = 1; i <= c.limit && dropStep == 0; ++i) {
      if (Scene::contains(s.step(), "drop_ball")) dropStep = i;
      if (i == c.moveAt) s.ball(c.ball + c.moveBy);
    }
    EXPECT_EQ(dropStep, c.dropStep);
    if (dropStep > 0) {
      EXPECT_EQ(s.w().mode, PlayMode::PlayOn);
    }
  }
}

// ---------------------------------------------------------------------------
// Where a dropped ball goes, and the players cleared from it.

struct DropPlaceCase {
  const char* name;
  bool current;
  Vec2 ball;    // where the free kick of the left side is dropped
  Vec2 player;  // a left player (the taker's side, not cleared during the free kick)
  Vec2 wantBall;
  Vec2 wantPlayer;
};

// clang-format off
const DropPlaceCase kDropPlaceCases[] = {
    {"in the right penalty area: to its corner point", true, {45, -5}, {36, -22.16}, {36, -20.16}, {36, -29.61}},
    {"in the left penalty area: to its corner point", true, {-45, 5}, {-36, 22.16}, {-36, 20.16}, {-36, 29.61}},
    {"over the side line within the ball's size: onto the line", true, {10, 34.05}, {10, 24}, {10, 34}, {10, 24}},
    {"players cleared stay within 5 m of the pitch", true, {10, 33.5}, {10, 34.5}, {10, 33.5}, {10, 39}},
    {"in the field: where it is, the players cleared to 9.15 m plus their size", true, {10, 5}, {12, 5}, {10, 5},
     {19.45, 5}},
    {"a player 9.3 m away is cleared too", true, {10, 5}, {19.3, 5}, {10, 5}, {19.45, 5}},
    {"classic: where it is, nobody cleared", false, {45, -5}, {45, -3}, {45, -5}, {45, -3}},
};
// clang-format on

TEST(SetPlayRefereeTest, ADroppedBallIsPutOutOfThePenaltyAreasAndEveryPlayerClearedFromIt) {
  for (const DropPlaceCase& c : kDropPlaceCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    const int player = s.put(kLeft, 2, c.player);
    s.put(kRight, 2, {-30, -20});
    s.mode(PlayMode::FreeKickL);
    s.ball(c.ball);
    ASSERT_GT(s.stepsUntil("drop_ball", 300), 0);
    expectNear(s.w().ball.pos, c.wantBall);
    expectNear(s.at(player).pos, c.wantPlayer);
    EXPECT_EQ(s.w().mode, PlayMode::PlayOn);
  }
}

// ---------------------------------------------------------------------------
// The opponents kept from a set play's ball: on the current server's
// profile 9.15 m plus their size, also at a goal kick's entry (after which
// they are kept out of the penalty area, see below); in an indirect free
// kick a defender on or behind his goal line stays there, and nobody is
// pushed over it.

struct SetPlayClearCase {
  const char* name;
  bool current;
  PlayMode mode;  // set by the trainer; PlayOn: the ball lies over the goal line, a goal kick follows
  Vec2 ball;
  Vec2 opponent;  // of the side that takes the set play
  Vec2 want;
};

// clang-format off
const SetPlayClearCase kSetPlayClearCases[] = {
    {"free kick: an opponent 9.3 m away", true, PlayMode::FreeKickL, {10, 5}, {19.3, 5}, {19.45, 5}},
    {"indirect free kick", true, PlayMode::IndirectFreeKickR, {-20, 5}, {-20, -4.3}, {-20, -4.45}},
    {"kick-in", true, PlayMode::KickInR, {10, 34}, {10, 24.7}, {10, 24.55}},
    {"corner kick", true, PlayMode::CornerKickL, {51.5, 33}, {51.5, 23.7}, {51.5, 23.55}},
    {"the goal kick's entry: then out of the penalty area", true, PlayMode::PlayOn, {52.6, 15}, {40.5, 16.0},
     {40.49026483892448, 20.46}},
    {"indirect free kick: a defender pushed over his goal line is put onto it", true, PlayMode::IndirectFreeKickL,
     {45, 3}, {52, 3}, {52.5, 3}},
    {"indirect free kick: a defender behind his goal line stays there", true, PlayMode::IndirectFreeKickL, {45, 3},
     {53, 3}, {53, 3}},
    {"free kick: a defender pushed over the goal line stays within 5 m of the field", true, PlayMode::FreeKickL,
     {45, 3}, {52, 3}, {54.45, 3}},
    {"classic: 9.15 m", false, PlayMode::FreeKickL, {10, 5}, {19.3, 5}, {19.3, 5}},
};
// clang-format on

TEST(SetPlayRefereeTest, TheOpponentsKeepTheClearancePlusTheirSizeFromASetPlay) {
  for (const SetPlayClearCase& c : kSetPlayClearCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    const bool goalKick = c.mode == PlayMode::PlayOn;
    const int taker = goalKick ? kRight : setPlaySide(c.mode);
    s.put(taker, 2, taker == kLeft ? Vec2(-30, -20) : Vec2(30, -20));
    const int opponent = s.put(1 - taker, 5, c.opponent);
    s.mode(c.mode);
    s.ball(c.ball);
    const std::vector<std::string> texts = s.step();
    if (goalKick) {
      ASSERT_TRUE(Scene::contains(texts, "goal_kick_r")) << joined(texts);
    }
    expectNear(s.at(opponent).pos, c.want);
  }
}

// ---------------------------------------------------------------------------
// The kick-off: on the current server's profile a player in the
// opponents' half is put back into his own in every step before the
// kick-off (at a random place of it) and of the kick-off (just behind the
// halfway line), and the side that does not kick off keeps 9.15 m plus
// its size from the centre.

enum class HalfCheck { At, OwnHalf, FromCentre };

struct KickOffHalfCase {
  const char* name;
  bool current;
  PlayMode mode;  // BeforeKickOff (the left side kicks off next) or KickOffL
  int side;
  Vec2 at;  // where he stands once the mode has begun
  HalfCheck check;
  Vec2 want;  // (At) where he must then be
};

// clang-format off
const KickOffHalfCase kKickOffHalfCases[] = {
    {"before the kick-off: back to a random place of his own half", true, PlayMode::BeforeKickOff, kLeft, {5, 0},
     HalfCheck::OwnHalf, {}},
    {"before the kick-off: out of the circle for the side that does not kick off", true, PlayMode::BeforeKickOff,
     kRight, {5, 0}, HalfCheck::FromCentre, {}},
    {"before the kick-off: the side that kicks off may stand at the centre", true, PlayMode::BeforeKickOff, kLeft,
     {-0.5, 0}, HalfCheck::At, {-0.5, 0}},
    {"at the kick-off: just behind the halfway line", true, PlayMode::KickOffL, kLeft, {5, 3}, HalfCheck::At,
     {-0.3, 3}},
    {"at the kick-off: the other side out of the circle", true, PlayMode::KickOffL, kRight, {9.3, 0},
     HalfCheck::FromCentre, {}},
    {"classic: before the kick-off he stays there", false, PlayMode::BeforeKickOff, kLeft, {5, 0}, HalfCheck::At,
     {5, 0}},
    {"classic: once the kick-off has begun he stays there", false, PlayMode::KickOffL, kLeft, {5, 3}, HalfCheck::At,
     {5, 3}},
};
// clang-format on

TEST(SetPlayRefereeTest, ThePlayersAreKeptInTheirOwnHalvesBeforeAndAtTheKickOff) {
  for (const KickOffHalfCase& c : kKickOffHalfCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kLeft, 1, {-50, 0}, 0, true);
    s.put(kRight, 1, {50, 0}, 180, true);
    if (c.mode == PlayMode::KickOffL) s.ref().kickOff(s.w(), kLeft);
    ASSERT_EQ(s.w().mode, c.mode);
    const int p = s.put(c.side, 5, c.at);
    s.step();
    for (int i = 0; i < 2; ++i) {  // and in every step
      const Vec2 at = s.at(p).pos;
      switch (c.check) {
        case HalfCheck::At: expectNear(at, c.want); break;
        case HalfCheck::OwnHalf:
          EXPECT_LE(at.x, 0.0);
          EXPECT_GE(at.x, -World::kPitchHalfLength);
          EXPECT_LE(std::fabs(at.y), World::kPitchHalfWidth);
          break;
        case HalfCheck::FromCentre: EXPECT_NEAR(at.length(), World::kKickOffClearance + s.sizeOf(p), 1e-6); break;
      }
      if (c.check == HalfCheck::OwnHalf) s.at(p).pos = c.at;  // he moves there again
      s.step();
    }
  }
}

// ---------------------------------------------------------------------------
// The indirect free kick: no goal straight from it.

// What happens between the taker's kick and the ball's way into the goal.
enum class Between {
  Nothing,
  TakerAgain,      // the taker kicks once more
  TeammateKick,    // a teammate kicks
  TeammateBody,    // the ball meets a teammate's body
  DefenderKick,    // a defender kicks
  KeeperInGoal,    // the ball meets the body of the goalkeeper behind the goal line
  DropBallBefore,  // the set play is dropped before the taker's kick
};

struct IndirectCase {
  const char* name;
  bool current;
  PlayMode mode;
  Between between;
  const char* want;
};

// clang-format off
const IndirectCase kIndirectCases[] = {
    {"straight in: a goal kick", true, PlayMode::IndirectFreeKickL, Between::Nothing, "goal_kick_r"},
    {"the taker's second kick: a goal kick", true, PlayMode::IndirectFreeKickL, Between::TakerAgain, "goal_kick_r"},
    {"after a teammate's kick: a goal", true, PlayMode::IndirectFreeKickL, Between::TeammateKick, "goal_l_1"},
    {"after a teammate's body touch: a goal", true, PlayMode::IndirectFreeKickL, Between::TeammateBody, "goal_l_1"},
    {"after a defender's kick: a goal", true, PlayMode::IndirectFreeKickL, Between::DefenderKick, "goal_l_1"},
    {"a defender touched it behind the goal line: a corner kick", true, PlayMode::IndirectFreeKickL, Between::KeeperInGoal, "corner_kick_l"},
    {"a drop ball keeps it indirect", true, PlayMode::IndirectFreeKickL, Between::DropBallBefore, "goal_kick_r"},
    {"a direct free kick: a goal", true, PlayMode::FreeKickL, Between::Nothing, "goal_l_1"},
    {"classic: straight in, a goal", false, PlayMode::IndirectFreeKickL, Between::Nothing, "goal_l_1"},
};
// clang-format on

TEST(SetPlayRefereeTest, NoGoalIsScoredStraightFromAnIndirectFreeKick) {
  const Vec2 spot(40.6, 0);
  for (const IndirectCase& c : kIndirectCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    const int taker = s.put(kLeft, 9, {40, 0});
    const int mate = s.put(kLeft, 10, {20, 20});
    const int defender = s.put(kRight, 2, {20, -20});
    const int keeper = s.put(kRight, 1, {50, 25}, 180, true);
    s.mode(c.mode);
    s.ball(spot);
    if (c.between == Between::DropBallBefore) {
      ASSERT_GT(s.stepsUntil("drop_ball", 300), 0);
      s.at(taker).pos = Vec2(40, 0);
      s.ball(spot);
    }
    std::vector<std::string> texts = s.step({{taker, "(kick 10 0)"}});
    ASSERT_EQ(s.w().mode, PlayMode::PlayOn) << joined(texts);
    const Vec2 b = s.w().ball.pos;
    switch (c.between) {
      case Between::TakerAgain: texts = s.step({{taker, "(kick 10 0)"}}); break;
      case Between::TeammateKick:
        s.at(mate).pos = b + Vec2(-0.5, 0.7);
        texts = s.step({{mate, "(kick 10 0)"}});
        break;
      case Between::TeammateBody:
        s.ball(b);  // stopped, behind the ball's place at the kick
        s.at(mate).pos = b + Vec2(-0.3, 0);
        texts = s.step();
        break;
      case Between::DefenderKick:
        s.at(defender).pos = b + Vec2(0.3, 0.7);
        texts = s.step({{defender, "(kick 10 0)"}});
        break;
      case Between::KeeperInGoal: s.at(keeper).pos = Vec2(53.6, 0); break;
      default: break;
    }
    ASSERT_EQ(s.w().mode, PlayMode::PlayOn) << joined(texts);
    s.ball({52.5, 0}, {0.9, 0});
    texts = s.step();
    EXPECT_TRUE(Scene::contains(texts, c.want)) << joined(texts);
  }
}

// ---------------------------------------------------------------------------
// The goal kick: the opponents kept out of the penalty area.

struct KeepOutCase {
  const char* name;
  bool current;
  int side;  // of the player: kRight the taker's teammate, kLeft an opponent
  Vec2 at;
  Vec2 want;
};

// clang-format off
const KeepOutCase kKeepOutCases[] = {
    {"nearest to the front line: onto it", true, kLeft, {40, 0}, {35.7, 0}},
    {"nearest to the goal line: onto the front line", true, kLeft, {52.2, 0}, {35.7, 0}},
    {"nearest to the side: onto it", true, kLeft, {45, 19.9}, {45, 20.46}},
    {"outside the area: left where he is", true, kLeft, {30, 0}, {30, 0}},
    {"the taker's teammate: left where he is", true, kRight, {40, 0}, {40, 0}},
    {"classic: outside the 9.15 m circle, left where he is", false, kLeft, {40, 0}, {40, 0}},
};
// clang-format on

TEST(SetPlayRefereeTest, AGoalKickKeepsTheOpponentsOutOfThePenaltyArea) {
  for (const KeepOutCase& c : kKeepOutCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kRight, 1, {50, 0}, 180, true);
    s.mode(PlayMode::GoalKickR);
    s.ball({47, 9.16});
    s.step();
    const int player = s.put(c.side, 5, c.at);
    s.step();
    expectNear(s.at(player).pos, c.want);
  }
}

// When the goal kick turns into play on.
struct GoalKickEndCase {
  const char* name;
  bool current;
  bool kicked;  // the taker has kicked the ball before it is put at `ball`
  Vec2 ball;
  bool playOn;
};

// clang-format off
const GoalKickEndCase kGoalKickEndCases[] = {
    {"out of the area by less than the ball's size: still a goal kick", true, true, {35.95, 0}, false},
    {"out of the area by more than the ball's size: play on", true, true, {35.8, 0}, true},
    {"out of the area without the kick: play on", true, false, {30, 0}, true},
    {"classic: out of the area without the kick, still a goal kick", false, false, {30, 0}, false},
    {"classic: just out of the area after the kick, play on", false, true, {35.95, 0}, true},
};
// clang-format on

TEST(SetPlayRefereeTest, AGoalKickEndsWhenTheBallHasLeftThePenaltyArea) {
  for (const GoalKickEndCase& c : kGoalKickEndCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    const int taker = s.put(kRight, 2, {47.6, 9.16}, 180);
    s.mode(PlayMode::GoalKickR);
    s.ball({47, 9.16});
    if (c.kicked) {
      const std::vector<std::string> texts = s.step({{taker, "(kick 10 0)"}});
      ASSERT_FALSE(Scene::contains(texts, "play_on")) << joined(texts);
    }
    s.ball(c.ball);
    const std::vector<std::string> texts = s.step();
    EXPECT_EQ(Scene::contains(texts, "play_on"), c.playOn) << joined(texts);
    EXPECT_EQ(s.w().mode, c.playOn ? PlayMode::PlayOn : PlayMode::GoalKickR);
  }
}

// An opponent's touch has the goal kick taken again.
struct RetakeCase {
  const char* name;
  bool current;
  int side;  // of the player the ball meets
  bool retaken;
};

// clang-format off
const RetakeCase kRetakeCases[] = {
    {"an opponent's body touch: taken again", true, kLeft, true},
    {"a teammate's body touch: goes on", true, kRight, false},
    {"classic: an opponent's body touch goes on", false, kLeft, false},
};
// clang-format on

TEST(SetPlayRefereeTest, AnOpponentsTouchHasTheGoalKickTakenAgain) {
  const Vec2 spot(47, 9.16);
  for (const RetakeCase& c : kRetakeCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kRight, 1, {50, 0}, 180, true);
    s.mode(PlayMode::GoalKickR);
    s.ball(spot);
    s.step();
    s.put(c.side, 5, spot + Vec2(-0.2, 0));
    const std::vector<std::string> texts = s.step();
    EXPECT_EQ(Scene::contains(texts, "goal_kick_r"), c.retaken) << joined(texts);
    EXPECT_EQ(s.w().mode, PlayMode::GoalKickR);
    if (c.retaken) {
      expectNear(s.w().ball.pos, spot);
    }
  }
}

// ---------------------------------------------------------------------------
// On the current server a set play other than the goal kick ends as soon as
// the ball moves, whoever or whatever moved it.

// How the ball comes to move in the set play.
enum class Motion {
  BallMovedWithSpeed,   // the trainer moves the ball, giving it a velocity
  ModeSetWhileRolling,  // the trainer sets the mode while the ball rolls
  KeeperRunsWithBall,   // the goalkeeper holding the ball dashes with it
};

struct MovingBallCase {
  const char* name;
  bool current;
  PlayMode mode;
  Vec2 ball;
  Vec2 vel;
  Motion motion;
  bool playOn;
};

// clang-format off
const MovingBallCase kMovingBallCases[] = {
    {"kick-off", true, PlayMode::KickOffL, {0, 0}, {0.5, 0}, Motion::BallMovedWithSpeed, true},
    {"kick-in", true, PlayMode::KickInR, {10, 34}, {0, -0.5}, Motion::BallMovedWithSpeed, true},
    {"free kick", true, PlayMode::FreeKickL, {10, 5}, {0.3, 0.4}, Motion::BallMovedWithSpeed, true},
    {"indirect free kick", true, PlayMode::IndirectFreeKickR, {-20, 5}, {-0.5, 0}, Motion::BallMovedWithSpeed, true},
    {"corner kick", true, PlayMode::CornerKickL, {51.5, 33}, {-0.5, 0}, Motion::BallMovedWithSpeed, true},
    {"a free kick set while the ball rolls", true, PlayMode::FreeKickR, {10, 5}, {1, 0}, Motion::ModeSetWhileRolling, true},
    {"a goal kick with the ball moving in the area stays a goal kick", true, PlayMode::GoalKickR, {47, 9.16}, {-0.5, 0},
     Motion::BallMovedWithSpeed, false},
    {"the goalkeeper's free kick while he holds the ball", true, PlayMode::FreeKickR, {}, {}, Motion::KeeperRunsWithBall,
     false},
    {"a free kick with the ball at rest", true, PlayMode::FreeKickL, {10, 5}, {}, Motion::BallMovedWithSpeed, false},
    {"classic: kick-off", false, PlayMode::KickOffL, {0, 0}, {0.5, 0}, Motion::BallMovedWithSpeed, false},
    {"classic: kick-in", false, PlayMode::KickInR, {10, 34}, {0, -0.5}, Motion::BallMovedWithSpeed, false},
    {"classic: free kick", false, PlayMode::FreeKickL, {10, 5}, {0.3, 0.4}, Motion::BallMovedWithSpeed, false},
    {"classic: indirect free kick", false, PlayMode::IndirectFreeKickR, {-20, 5}, {-0.5, 0}, Motion::BallMovedWithSpeed,
     false},
    {"classic: corner kick", false, PlayMode::CornerKickL, {51.5, 33}, {-0.5, 0}, Motion::BallMovedWithSpeed, false},
};
// clang-format on

TEST(SetPlayRefereeTest, ASetPlayEndsAsSoonAsTheBallMoves) {
  for (const MovingBallCase& c : kMovingBallCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kLeft, 2, {-30, 20});
    s.put(kRight, 2, {30, -20});
    const int keeper = s.put(kRight, 1, {44, 0}, 180, true);
    std::vector<std::pair<int, std::string>> commands;
    switch (c.motion) {
      case Motion::BallMovedWithSpeed:
        s.mode(c.mode);
        s.ball(c.ball, c.vel);
        break;
      case Motion::ModeSetWhileRolling:
        s.mode(PlayMode::PlayOn);
        s.ball(c.ball, c.vel);
        s.step();
        ASSERT_GT(s.w().ball.vel.length(), 0.0);
        s.mode(c.mode);
        break;
      case Motion::KeeperRunsWithBall: {
        s.mode(PlayMode::PlayOn);
        s.ball(s.at(keeper).pos + Vec2(-0.8, 0));
        const std::vector<std::string> texts = s.step({{keeper, "(catch 0)"}});
        ASSERT_TRUE(Scene::contains(texts, "free_kick_r")) << joined(texts);
        ASSERT_EQ(s.ref().holder(), keeper);
        commands = {{keeper, "(dash 100)"}};
        break;
      }
    }
    ASSERT_EQ(s.w().mode, c.mode);
    const Vec2 before = s.w().ball.pos;
    const std::vector<std::string> texts = s.step(commands);
    EXPECT_EQ(Scene::contains(texts, "play_on"), c.playOn) << joined(texts);
    EXPECT_EQ(s.w().mode, c.playOn ? PlayMode::PlayOn : c.mode) << joined(texts);
    if (c.motion != Motion::BallMovedWithSpeed || c.vel.length() > 0) {
      EXPECT_GT(s.w().ball.pos.dist(before), 0.0);  // the ball did move
    }
    EXPECT_EQ(s.events(PlayerEvent::Kind::Kick), 0);
  }
}

// ---------------------------------------------------------------------------
// A body touch is the last touch before the ball goes out; on the current
// server's profile not when it falls in the step of a kick, and nobody's
// touch is known after a mode other than play on: a ball over the side
// line then is dropped.

struct LastTouchCase {
  enum class How {
    Later,           // the kick, then in a later step the body touch
    SetPlayBetween,  // the kick, a set play (and play on), then the ball goes out
    SameStep,        // the kick runs the ball into the body in its own step
  };
  const char* name;
  bool current;
  int kicker;  // the side that kicks the ball first, -1 for nobody
  int body;    // the side whose player then runs the ball over the line, -1 for nobody
  Vec2 ball;   // where the ball lies when his body meets it
  Vec2 dir;    // the way he runs, towards the line
  const char* want;
  How how = How::Later;
};

// clang-format off
const LastTouchCase kLastTouchCases[] = {
    {"over the side line after the body touch", true, kLeft, kRight, {0, 34.0}, {0, 1}, "kick_in_l"},
    {"over the goal line after an attacker's body touch", true, kRight, kLeft, {52.5, 25}, {1, 0}, "goal_kick_r"},
    {"classic: the body touch does not count", false, kLeft, kRight, {0, 34.0}, {0, 1}, "kick_in_r"},
    {"nobody touched it: a drop ball", true, -1, -1, {0, 34.5}, {0, 1}, "drop_ball"},
    {"classic: nobody touched it: a kick-in of the left side", false, -1, -1, {0, 34.5}, {0, 1}, "kick_in_l"},
    {"a set play forgets the last touch: a drop ball", true, kLeft, -1, {0, 34.5}, {0, 1}, "drop_ball",
     LastTouchCase::How::SetPlayBetween},
    {"classic: a set play keeps the last touch", false, kLeft, -1, {0, 34.5}, {0, 1}, "kick_in_r",
     LastTouchCase::How::SetPlayBetween},
    {"a kick into a body in its own step keeps the last touch", true, kLeft, kRight, {0, 33.8}, {0, 1}, "kick_in_r",
     LastTouchCase::How::SameStep},
};
// clang-format on

TEST(SetPlayRefereeTest, ABodyTouchIsTheLastTouchBeforeTheBallGoesOut) {
  using How = LastTouchCase::How;
  for (const LastTouchCase& c : kLastTouchCases) {
    SCOPED_TRACE(std::string(profileName(c.current)) + ": " + c.name);
    Scene s(c.current);
    s.put(kLeft, 1, {-50, 0}, 0, true);
    s.put(kRight, 1, {50, 0}, 180, true);
    s.mode(PlayMode::PlayOn);
    if (c.how == How::SameStep) {
      // The kicker 0.5 behind the ball kicks it 0.72 m towards the side
      // line, into the body of a player standing there; the two are pushed
      // apart with the ball beyond the line.
      const int k = s.put(c.kicker, 7, c.ball - c.dir * 0.5, c.dir.dirDeg());
      s.put(c.body, 8, c.ball + c.dir * 0.9);
      s.ball(c.ball);
      const std::vector<std::string> texts = s.step({{k, "(kick 27 0)"}});
      EXPECT_TRUE(Scene::contains(texts, c.want)) << joined(texts);
      continue;
    }
    if (c.kicker >= 0) {
      const double dir = c.kicker == kLeft ? 0 : 180;
      const int k = s.put(c.kicker, 7, {-10, -10}, dir);
      s.ball(Vec2(-10, -10) + Vec2::polar(0.5, dir));
      s.step({{k, "(kick 10 0)"}});
      ASSERT_EQ(s.w().mode, PlayMode::PlayOn);
    }
    if (c.how == How::SetPlayBetween) {
      s.mode(PlayMode::FreeKickR);
      s.mode(PlayMode::PlayOn);
    }
    s.ball(c.ball);
    if (c.body >= 0) {
      const int p = s.put(c.body, 8, c.ball - c.dir * 0.7);
      s.at(p).vel = c.dir * 0.5;
    }
    const std::vector<std::string> texts = s.step();
    EXPECT_TRUE(Scene::contains(texts, c.want)) << joined(texts);
  }
}

}  // namespace
