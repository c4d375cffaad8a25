// The current server's physics on the stand-in's current-server profile:
// the movement noise, the kick and its noise, the cap on a step's summed
// kicks, the kick of a ball the goalkeeper holds, the tackle with its angle
// factor, noise and freeze, the collisions and the goal posts. Noise is
// checked on seeded samples with bounds that the per-axis noise, or no
// noise, clearly fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClientTable.h"
#include "Match.h"
#include "Model.h"
#include "Params.h"
#include "Physics.h"
#include "PlayerCommands.h"
#include "RefereeScene.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

using namespace standin;

namespace {

using Extra = std::vector<std::pair<std::string, std::string>>;

Settings currentProfile(const Extra& extra) {
  Settings s;
  std::string err;
  EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
  EXPECT_TRUE(s.currentServer);
  for (const auto& kv : extra) s.params.push_back(kv);
  return s;
}

const Extra kQuiet = {{"player_rand", "0"}, {"ball_rand", "0"}, {"kick_rand", "0"}};

// The profile's physics with two player types: 0 the default one, 1 with
// kickable_margin 0.75 and kick_rand 0.1 + 0.05.
class World0 {
 public:
  explicit World0(const Extra& extra, std::uint64_t seed = 11)
      : params(paramsFor(withType1(currentProfile(extra)))),
        model(Model::from(params, true)),
        rng(seed),
        types(params, 2, rng),
        physics(model, types, rng) {
    w.mode = PlayMode::PlayOn;
  }
  PlayerState& put(int index, Vec2 pos, double body = 0, int type = 0) {
    PlayerState& p = w.players[static_cast<std::size_t>(index)];
    p = PlayerState();
    p.active = true;
    p.side = index < World::kPlayersPerTeam ? kLeft : kRight;
    p.unum = index % World::kPlayersPerTeam + 1;
    p.pos = pos;
    p.body = body;
    p.type = type;
    physics.recover(p);
    return p;
  }

  Params params;
  Model model;
  Rng rng;
  PlayerTypeTable types;
  Physics physics;
  World w;

 private:
  static Settings withType1(Settings s) {
    s.params.emplace_back("kickable_margin_delta_min", "0.05");
    s.params.emplace_back("kickable_margin_delta_max", "0.05");
    return s;
  }
};

// The mean and largest length of a sample of vectors, and the share whose
// direction lies within 22.5 degrees of a diagonal (a half for a uniform
// direction, 0.586 for a vector uniform in a square).
struct Spread {
  double meanLength = 0, maxLength = 0, nearDiagonal = 0;
  void add(const Vec2& v) {
    const double len = v.length();
    sum += len;
    maxLength = std::max(maxLength, len);
    const double quarter = std::fmod(std::fabs(v.dirDeg()), 90.0);
    diagonal += std::fabs(quarter - 45.0) < 22.5 ? 1 : 0;
    ++n;
    meanLength = sum / n;
    nearDiagonal = diagonal / n;
  }
  // A vector of length uniform in [0, m] and uniform direction.
  void expectUniformWithin(double m, const std::string& what) const {
    EXPECT_LE(maxLength, m * (1 + 1e-9)) << what;
    EXPECT_GE(maxLength, 0.98 * m) << what;
    EXPECT_NEAR(meanLength / m, 0.5, 0.02) << what;
    EXPECT_NEAR(nearDiagonal, 0.5, 0.025) << what;
  }
  double sum = 0, diagonal = 0;
  int n = 0;
};

constexpr int kSamples = 10000;

// ---------------------------------------------------------------------------
// Movement noise: a vector of length uniform in [0, rand |v|] and uniform
// direction, added after the speed cap.

TEST(CurrentServerPhysicsTest, MovementNoiseIsAVectorOfUniformLengthAndDirection) {
  struct Case {
    const char* what;
    bool ball;
    Vec2 vel;     // before the step
    double rand;  // ball_rand 0.05, player_rand 0.1
    double decay;
  };
  const Case cases[] = {
      {"the ball", true, {2.0, 0}, 0.05, 0.94},
      {"the ball, slower and turned", true, {-0.3, 0.4}, 0.05, 0.94},
      {"a player", false, {0.5, 0}, 0.1, 0.4},
      {"a player at the top speed", false, {0, 1.05}, 0.1, 0.4},
  };
  for (const Case& c : cases) {
    World0 s(Extra{{"kick_rand", "0"}});
    Spread noise;
    for (int i = 0; i < kSamples; ++i) {
      Vec2 after;
      if (c.ball) {
        s.w.ball = Ball();
        s.w.ball.pos = Vec2(0, 20);
        s.w.ball.vel = c.vel;
        s.physics.step(s.w, -1);
        after = s.w.ball.vel;
      } else {
        PlayerState& p = s.put(0, Vec2(0, -20));
        p.vel = c.vel;
        s.physics.step(s.w, -1);
        after = p.vel;
      }
      noise.add(after * (1.0 / c.decay) - c.vel);
    }
    noise.expectUniformWithin(c.rand * c.vel.length(), c.what);
  }
}

// ---------------------------------------------------------------------------
// The kick: the effective power by the ball's direction and distance, and
// the noise of length uniform in [0, |max_rand|], max_rand = kick_rand
// (power / max_power) (pos_rate + speed_rate) with the kicker's type's
// kick_rand.

struct KickCase {
  const char* what;
  int type;
  Vec2 ball;  // relative to the kicker, who faces +x
  Vec2 ballVel;
  double power, dir;
  double rate;      // of kick_power_rate 0.027: 1 - 0.25 dir_diff / 180 - 0.25 dist_ball / kickable_margin
  double maxNoise;  // max_rand
};

const double kTouch = 0.3 + 0.085;
const double kFull = 3.0 * 0.94;  // ball_speed_max * ball_decay: speed_rate 1

// clang-format off
const KickCase kKickCases[] = {
    // pos_rate 0.5, speed_rate 0.5
    {"touching ahead, at rest, full power", 0, {kTouch, 0}, {}, 100, 0, 1.0, 0.1 * (0.5 + 0.5)},
    // dir_diff 180, dist_ball 0.7: pos_rate 0.5 + 0.25 (1 + 1)
    {"at the edge behind, at rest", 0, {-kTouch - 0.7, 0}, {}, 100, 0, 0.5, 0.1 * (1.0 + 0.5)},
    // dir_diff 90, dist_ball 0.35: pos_rate 0.5 + 0.25 (0.5 + 0.5)
    {"beside, half way out, half power", 0, {0, kTouch + 0.35}, {}, 50, 90, 1 - 0.125 - 0.125,
     0.1 * 0.5 * (0.75 + 0.5)},
    {"touching ahead, the ball at full speed", 0, {kTouch, 0}, {kFull, 0}, 100, 180, 1.0, 0.1 * (0.5 + 1.0)},
    {"touching ahead, the ball at half speed", 0, {kTouch, 0}, {0, -kFull / 2}, 100, 0, 1.0, 0.1 * (0.5 + 0.75)},
    {"a backward kick: the noise of its size", 0, {kTouch, 0}, {}, -100, 0, 1.0, 0.1 * (0.5 + 0.5)},
    // type 1: kickable_margin 0.75, kick_rand 0.15; dist_ball 0.375
    {"the kicker's type's kick_rand", 1, {kTouch + 0.375, 0}, {}, 100, 0, 1 - 0.125,
     0.15 * (0.5 + 0.125 + 0.5)},
};
// clang-format on

TEST(CurrentServerPhysicsTest, TheKicksPowerAndNoiseFollowTheBallsPlaceAndSpeed) {
  for (const KickCase& c : kKickCases) {
    World0 s(Extra{{"player_rand", "0"}, {"ball_rand", "0"}});
    const PlayerState& p = s.put(0, Vec2(), 0, c.type);
    const Vec2 expected = Vec2::polar(0.027 * c.rate * c.power, c.dir);
    Spread noise;
    for (int i = 0; i < kSamples; ++i) {
      Ball b;
      b.pos = c.ball;
      b.vel = c.ballVel;
      ASSERT_TRUE(s.physics.kick(p, b, c.power, c.dir)) << c.what;
      noise.add(b.accel - expected);
    }
    noise.expectUniformWithin(c.maxNoise, c.what);
  }
}

// ---------------------------------------------------------------------------
// Several kicks and tackles of the ball in one step: their sum is capped at
// ball_accel_max 2.7, not each one.

TEST(CurrentServerPhysicsTest, TheSummedKicksOfAStepAreCappedNotEachKick) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> kicks;  // power, direction, each from a kicker touching the ball
    double speed;                                  // of the ball after the step, before its decay
  };
  // 0.027 * 100 = 2.7 per full kick
  const Case cases[] = {
      {"two full kicks the same way: 5.4 capped to 2.7", {{100, 0}, {100, 0}}, 2.7},
      {"a full kick and a half one the same way", {{100, 0}, {50, 0}}, 2.7},
      {"two opposite kicks: 2.7 - 1.35", {{100, 0}, {50, 180}}, 1.35},
      {"two half kicks: 2.7, within the cap", {{50, 0}, {50, 0}}, 2.7},
      {"a quarter kick and a half one", {{25, 0}, {50, 0}}, 0.027 * 75},
  };
  for (const Case& c : cases) {
    World0 s(kQuiet);
    s.w.ball.pos = Vec2(10, 0);
    int index = 0;
    for (const auto& k : c.kicks) {
      // the kickers stand touching the ball, behind it, facing +x
      const PlayerState& p = s.put(index, Vec2(10 - kTouch, index == 0 ? 0.0 : 1e-9), 0);
      ASSERT_TRUE(s.physics.kick(p, s.w.ball, k.first, k.second)) << c.what;
      index += World::kPlayersPerTeam;  // one of each side, for a different kicker
    }
    for (PlayerState& p : s.w.players) p.active = false;  // no collisions
    s.physics.step(s.w, -1);
    EXPECT_NEAR(s.w.ball.vel.length(), c.speed * 0.94, 1e-9) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Version-9 tackles: power clamped to [0, 100], the push cut by
// (1 - 0.5 |theta| / pi), no tackle of a ball level with or behind the
// body, the success probability, the noise.

TEST(CurrentServerPhysicsTest, TheTacklesPushFollowsItsPowerAndTheBallsDirection) {
  struct Case {
    const char* what;
    Vec2 ball;  // relative to the tackler, who faces `body`
    double body, power;
    double push;  // along the body: 0.027 * clamped power * (1 - 0.5 theta / 180)
  };
  const Case cases[] = {
      {"straight ahead", {0.5, 0}, 0, 100, 2.7},
      {"60 degrees off the body", Vec2::polar(0.5, 60), 0, 100, 2.7 * (1 - 0.5 * 60.0 / 180.0)},
      {"-45 degrees off a turned body", Vec2::polar(0.8, -45), 120, 80, 0.027 * 80 * (1 - 0.5 * 45.0 / 180.0)},
      {"85 degrees off, half power", Vec2::polar(0.4, -85), 0, 50, 0.027 * 50 * (1 - 0.5 * 85.0 / 180.0)},
      {"a power above max_tackle_power", Vec2::polar(0.5, 30), 0, 150, 2.7 * (1 - 0.5 * 30.0 / 180.0)},
      {"a negative power: max_back_tackle_power 0", {0.5, 0}, 0, -100, 0},
  };
  for (const Case& c : cases) {
    World0 s(kQuiet);
    PlayerState& p = s.put(0, Vec2(), c.body);
    Ball b;
    b.pos = c.ball.rotated(c.body);
    bool won = false;
    for (int i = 0; i < 20 && !won; ++i) won = s.physics.tackle(p, b, c.power);  // likely from the first try
    ASSERT_TRUE(won) << c.what;
    const Vec2 along = b.accel.rotated(-c.body);
    EXPECT_NEAR(along.x, c.push, 1e-9) << c.what;
    EXPECT_NEAR(along.y, 0, 1e-9) << c.what;
  }
}

TEST(CurrentServerPhysicsTest, ATackleWinsWithTheProfilesProbabilityAndNeverAtABallLevelOrBehind) {
  struct Case {
    const char* what;
    Vec2 ball;
    double prob;  // 1 - ((x / tackle_dist 2)^6 + (y / tackle_width 1.25)^6)
  };
  const Case cases[] = {
      {"level with the body", {0, 0.5}, 0},
      {"just behind", {-0.01, 0}, 0},
      {"behind and beside", {-0.5, 0.3}, 0},
      {"ahead, at tackle_dist", {2.0, 0}, 0},
      {"ahead, half tackle_dist, half tackle_width", {1.0, 0.625}, 1 - 2 * std::pow(0.5, 6)},
      {"ahead at 1.8", {1.8, 0}, 1 - std::pow(0.9, 6)},
      {"ahead, beside at 1.15", {0.1, 1.15}, 1 - std::pow(0.05, 6) - std::pow(1.15 / 1.25, 6)},
  };
  for (const Case& c : cases) {
    World0 s(kQuiet);
    PlayerState& p = s.put(0, Vec2());
    Ball b;
    b.pos = c.ball;
    EXPECT_NEAR(s.physics.tackleProbability(p, b), c.prob, 1e-12) << c.what;
    int won = 0;
    for (int i = 0; i < kSamples; ++i) {
      b.accel = Vec2();
      p.tackleExpires = 0;
      won += s.physics.tackle(p, b, 100) ? 1 : 0;
      EXPECT_EQ(p.tackleExpires, 10) << c.what;  // frozen won or not
      if (c.prob == 0) {
        EXPECT_EQ(b.accel.length(), 0) << c.what;
      }
    }
    EXPECT_NEAR(static_cast<double>(won) / kSamples, c.prob, 0.015) << c.what;
  }
}

TEST(CurrentServerPhysicsTest, TheTacklesNoiseGrowsWithItsPowerTheBallsSpeedAndTheMissChance) {
  struct Case {
    const char* what;
    Vec2 ball, ballVel;
    double power;
    // kick_rand 0.1 * tackle_rand_factor 2 * power / 100 * (0.5 + 0.5 prob + speed_rate)
    double maxNoise;
  };
  const double p1 = 1 - std::pow(0.25, 6);  // the ball 0.5 ahead
  const double p2 = 1 - std::pow(0.8, 6);   // 1.6 ahead
  const Case cases[] = {
      {"close ahead, at rest, full power", {0.5, 0}, {}, 100, 0.2 * (0.5 + 0.5 * p1 + 0.5)},
      {"close ahead, at full speed", {0.5, 0}, {0, kFull}, 100, 0.2 * (0.5 + 0.5 * p1 + 1.0)},
      {"far ahead, at rest", {1.6, 0}, {}, 100, 0.2 * (0.5 + 0.5 * p2 + 0.5)},
      {"close ahead, half power", {0.5, 0}, {}, 50, 0.1 * (0.5 + 0.5 * p1 + 0.5)},
  };
  for (const Case& c : cases) {
    World0 s(Extra{{"player_rand", "0"}, {"ball_rand", "0"}});
    PlayerState& p = s.put(0, Vec2());
    Spread noise;
    int won = 0;
    for (int i = 0; i < 3 * kSamples && won < kSamples; ++i) {
      Ball b;
      b.pos = c.ball;
      b.vel = c.ballVel;
      if (!s.physics.tackle(p, b, c.power)) continue;
      ++won;
      noise.add(b.accel - Vec2(0.027 * c.power, 0));
    }
    ASSERT_EQ(won, kSamples) << c.what;
    noise.expectUniformWithin(c.maxNoise, c.what);
  }
}

// ---------------------------------------------------------------------------
// Commands of a match driven directly: the kick of a ball the goalkeeper
// holds, and the freeze of every tackle.

using Scene = RefereeScene;

TEST(CurrentServerPhysicsTest, AKickOfTheBallTheGoalkeeperHoldsFreesIt) {
  struct Case {
    const char* what;
    bool current;
    char kicker;  // 'G' the goalkeeper, 'M' his teammate, 'O' an opponent
    bool freed;
  };
  const Case cases[] = {
      {"the goalkeeper's own kick", true, 'G', true},
      {"a teammate's kick", true, 'M', true},
      {"an opponent may not kick in the goalkeeper's free kick", true, 'O', false},
      {"classic: the goalkeeper's own kick", false, 'G', true},
      {"classic: a teammate's kick is refused", false, 'M', false},
  };
  for (const Case& c : cases) {
    Scene s(c.current);
    const int keeper = s.put(kLeft, 1, Vec2(-48, 0), 0, true);
    // the ball held 0.385 ahead of him, at (-47.615, 0): within both players' reach
    const int mate = s.put(kLeft, 2, Vec2(-47.0, 0.35), 180);
    const int opp = s.put(kRight, 2, Vec2(-47.0, -0.35), 180);
    s.ball(Vec2(-47.5, 0));
    s.w().mode = PlayMode::PlayOn;
    s.step({{keeper, "(catch 0)"}});
    ASSERT_EQ(s.ref().holder(), keeper) << c.what;
    const Vec2 held = s.w().ball.pos;
    const int kicker = c.kicker == 'G' ? keeper : (c.kicker == 'M' ? mate : opp);
    s.step({{kicker, "(kick 50 0)"}});
    EXPECT_EQ(s.ref().holder(), c.freed ? -1 : keeper) << c.what;
    EXPECT_EQ(s.w().ball.pos.dist(held) > 0.3, c.freed) << c.what;
  }
}

TEST(CurrentServerPhysicsTest, EveryTackleFreezesTheTackler) {
  struct Case {
    const char* what;
    bool current;
    PlayMode mode;
    bool frozen;
    bool ballMoves;
  };
  const Case cases[] = {
      {"play on", true, PlayMode::PlayOn, true, true},
      {"the opponents' kick-in", true, PlayMode::KickInR, true, false},
      {"after a goal", true, PlayMode::GoalR, true, false},
      {"a fault's stop", true, PlayMode::BackPassR, true, false},
      {"classic: play on", false, PlayMode::PlayOn, true, true},
      {"classic: the opponents' kick-in", false, PlayMode::KickInR, false, false},
  };
  for (const Case& c : cases) {
    Scene s(c.current);
    const int tackler = s.put(kLeft, 5, Vec2(0, 10), 0);
    s.put(kRight, 5, Vec2(20, -10), 0);
    s.ball(Vec2(0.5, 10));
    s.ref().changeMode(s.w(), c.mode);
    s.ref().takeAnnouncements();
    s.step({{tackler, "(tackle 100)"}});
    // the freeze of tackle_cycles 10, one step of it gone
    EXPECT_EQ(s.at(tackler).tackleExpires, c.frozen ? 9 : 0) << c.what;
    EXPECT_EQ(s.w().ball.pos.dist(Vec2(0.5, 10)) > 0.5, c.ballMoves) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Collisions: in play on the ball and the player are both moved apart from
// their midpoint, in other modes only the player (the ball stays but
// collides); velocities times -0.1
// once; up to 10 passes; the goalkeeper who holds the ball left out.

struct Body {
  int index;  // -1 the ball
  Vec2 pos, vel;
  bool posKnown = true;  // false: only the velocity is checked
};

TEST(CurrentServerPhysicsTest, CollisionsPushApartAsTheModeSays) {
  struct Case {
    const char* what;
    PlayMode mode;
    int holder;
    std::vector<Body> before;
    std::vector<Body> after;  // after the step (the velocities after their decay)
    std::vector<int> contacts;
  };
  const double h = kTouch / 2 + Physics::kCollisionMargin;
  // clang-format off
  const Case cases[] = {
      // the midpoint (0.1, 0); each 0.1925 from it
      {"play on: ball and player both moved from their midpoint", PlayMode::PlayOn, -1,
       {{0, {0, 0}, {}}, {-1, {0.2, 0}, {}}},
       {{0, {0.1 - h, 0}, {}}, {-1, {0.1 + h, 0}, {}}}, {0}},
      {"a kick-in: only the player moved, from the ball", PlayMode::KickInL, -1,
       {{0, {0, 0}, {}}, {-1, {0.2, 0}, {}}},
       {{0, {0.2 - kTouch - Physics::kCollisionMargin, 0}, {}}, {-1, {0.2, 0}, {}}}, {0}},
      // the ball moves 0.5 to (0.5, 0), the player stands at (0.6, 0)
      {"the velocities turned back to a tenth", PlayMode::PlayOn, -1,
       {{0, {0.6, 0}, {}}, {-1, {0, 0}, {0.5, 0}}},
       {{0, {0.55 + h, 0}, {}}, {-1, {0.55 - h, 0}, {-0.1 * 0.5 * 0.94, 0}}}, {0}},
      // the ball rolls 0.47 to (0.5, 0), into the player at (0.6, 0): it
      // stays there, turned back to a tenth; he is pushed off it
      {"a goal kick: the rolling ball that meets a player stays and turns back", PlayMode::GoalKickL, -1,
       {{0, {0.6, 0}, {}}, {-1, {0, 0}, {0.5, 0}}},
       {{0, {0.5 + kTouch + Physics::kCollisionMargin, 0}, {}}, {-1, {0.5, 0}, {-0.1 * 0.5 * 0.94, 0}}}, {0}},
      // player 0 runs into two players in the same step: -0.1 once
      {"once for an object in two collisions", PlayMode::KickInL, -1,
       {{0, {0, 0}, {0.25, 0}}, {1, {0.25, 0.5}, {}}, {2, {0.25, -0.5}, {}}, {-1, {20, 20}, {}}},
       {{0, {0.25, 0}, {-0.1 * 0.25 * 0.4, 0}}, {1, {}, {}, false}, {2, {}, {}, false}}, {}},
      // the held ball stays; the other player is pushed off it; the
      // goalkeeper overlapping him is not
      {"the goalkeeper holding the ball is left out", PlayMode::FreeKickL, 0,
       {{0, {0, 0}, {}}, {1, {0.3, -0.3}, {}}},
       {{0, {0, 0}, {}}, {-1, {kTouch, 0}, {}}}, {1}},
  };
  // clang-format on
  for (const Case& c : cases) {
    World0 s(kQuiet);
    s.w.mode = c.mode;
    for (const Body& b : c.before) {
      if (b.index < 0) {
        s.w.ball.pos = b.pos;
        s.w.ball.vel = b.vel;
      } else {
        s.put(b.index, b.pos).vel = b.vel;
      }
    }
    const std::vector<int> contacts = s.physics.step(s.w, c.holder);
    EXPECT_EQ(contacts, c.contacts) << c.what;
    for (const Body& b : c.after) {
      const Vec2 pos = b.index < 0 ? s.w.ball.pos : s.w.players[static_cast<std::size_t>(b.index)].pos;
      const Vec2 vel = b.index < 0 ? s.w.ball.vel : s.w.players[static_cast<std::size_t>(b.index)].vel;
      if (b.posKnown) {
        EXPECT_NEAR(pos.x, b.pos.x, 1e-9) << c.what << " " << b.index;
        EXPECT_NEAR(pos.y, b.pos.y, 1e-9) << c.what << " " << b.index;
      }
      EXPECT_NEAR(vel.x, b.vel.x, 1e-9) << c.what << " " << b.index;
      EXPECT_NEAR(vel.y, b.vel.y, 1e-9) << c.what << " " << b.index;
    }
    if (c.holder >= 0) {
      const PlayerState& keeper = s.w.players[static_cast<std::size_t>(c.holder)];
      const PlayerState& other = s.w.players[1];
      EXPECT_GE(other.pos.dist(s.w.ball.pos), kTouch) << c.what;
      EXPECT_LT(other.pos.dist(keeper.pos), 0.6) << c.what;
    }
  }
}

TEST(CurrentServerPhysicsTest, EveryStepKeepsThePlayersWithinFiveMetresOfTheField) {
  struct Case {
    const char* what;
    Vec2 pos, vel;
    Vec2 after;
  };
  const Case cases[] = {
      {"running out beyond the right goal line", {57.3, 0}, {1.0, 0}, {57.5, 0}},
      {"running out beyond the top side line", {10, -38.8}, {0, -1.0}, {10, -39}},
      {"running within the margin", {54, 36}, {0.5, 0.5}, {54.5, 36.5}},
  };
  for (const Case& c : cases) {
    World0 s(kQuiet);
    s.w.ball.pos = Vec2(0, 0);
    s.put(0, c.pos).vel = c.vel;
    s.physics.step(s.w, -1);
    EXPECT_NEAR(s.w.players[0].pos.x, c.after.x, 1e-9) << c.what;
    EXPECT_NEAR(s.w.players[0].pos.y, c.after.y, 1e-9) << c.what;
  }
}

TEST(CurrentServerPhysicsTest, OverlapsLeftByOnePassArePushedApartInFurtherPasses) {
  struct Case {
    const char* what;
    std::vector<Vec2> players;
    Vec2 ball;
  };
  const Case cases[] = {
      {"three players in a row", {{0, 0}, {0.4, 0}, {0.8, 0}}, {20, 20}},
      {"four players in a row", {{0, 0}, {0.45, 0}, {0.9, 0}, {1.35, 0}}, {20, 20}},
      {"two players and the ball between them", {{0, 0}, {0.5, 0}}, {0.25, 0.05}},
  };
  for (const Case& c : cases) {
    World0 s(kQuiet);
    for (std::size_t i = 0; i < c.players.size(); ++i) s.put(static_cast<int>(i), c.players[i]);
    s.w.ball.pos = c.ball;
    s.physics.step(s.w, -1);
    double worst = 1e9;  // the smallest distance left over the touching distance: one pass leaves 0.75 to 0.78
    for (std::size_t i = 0; i < c.players.size(); ++i) {
      worst = std::min(worst, s.w.players[i].pos.dist(s.w.ball.pos) / kTouch);
      for (std::size_t j = i + 1; j < c.players.size(); ++j)
        worst = std::min(worst, s.w.players[i].pos.dist(s.w.players[j].pos) / 0.6);
    }
    EXPECT_GT(worst, 0.97) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The goal posts: circles of radius 0.06 at (+-52.44, +-7.07) that the
// ball and the players (enlarged by their size) bounce off.

TEST(CurrentServerPhysicsTest, TheBallAndThePlayersBounceOffTheGoalPosts) {
  struct Case {
    const char* what;
    int index;  // -1 the ball, else a player (size 0.3)
    Vec2 pos, vel;
    Vec2 afterPos, afterVel;  // after the step, the velocity before its decay
  };
  const double px = 52.5 - 0.06, py = 7.01 + 0.06;
  const double rb = 0.06 + 0.085, rp = 0.06 + 0.3;
  const double d45 = std::sqrt(0.5);
  // clang-format off
  const Case cases[] = {
      {"the ball overlapping a post, moving into it: pushed out and mirrored", -1, {px - 0.1, py}, {0.5, 0},
       {px - rb - 0.5, py}, {-0.5, 0}},
      {"the ball overlapping a post, moving away: pushed out only", -1, {px, py - 0.1}, {0, -0.5},
       {px, py - rb - 0.5}, {0, -0.5}},
      {"the ball's path meets a post head on: reflected where it meets it", -1, {50, py}, {3, 0},
       {px - rb - (3 - (px - rb - 50)), py}, {-3, 0}},
      {"the ball along the goal line into a post from inside the goal", -1, {px, 5}, {0, 3},
       {px, py - rb - (3 - (py - rb - 5))}, {0, -3}},
      // the path meets the post at 45 degrees below its left side: it leaves straight down
      {"the ball's path glancing off a post", -1, {px - rb * d45 - 1.5, py - rb * d45}, {3, 0},
       {px - rb * d45, py - rb * d45 - 1.5}, {0, -3}},
      {"the ball at the left goal's lower post", -1, {-50, -py}, {-3, 0},
       {-px + rb + (3 - (px - rb - 50)), -py}, {3, 0}},
      {"a player running into a post", 0, {px - 1, -py}, {1.0, 0}, {px - rp - (1 - (1 - rp)), -py}, {-1.0, 0}},
      {"the ball through the middle of the goal", -1, {51, 0}, {3, 0}, {54, 0}, {3, 0}},
      {"the ball passing just outside a post", -1, {50, py + rb + 0.01}, {3, 0}, {53, py + rb + 0.01}, {3, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    World0 s(kQuiet);
    if (c.index < 0) {
      s.w.ball.pos = c.pos;
      s.w.ball.vel = c.vel;
    } else {
      s.put(c.index, c.pos).vel = c.vel;
    }
    s.physics.step(s.w, -1);
    const Vec2 pos = c.index < 0 ? s.w.ball.pos : s.w.players[0].pos;
    const Vec2 vel = c.index < 0 ? s.w.ball.vel * (1 / 0.94) : s.w.players[0].vel * (1 / 0.4);
    EXPECT_NEAR(pos.x, c.afterPos.x, 1e-9) << c.what;
    EXPECT_NEAR(pos.y, c.afterPos.y, 1e-9) << c.what;
    EXPECT_NEAR(vel.x, c.afterVel.x, 1e-9) << c.what;
    EXPECT_NEAR(vel.y, c.afterVel.y, 1e-9) << c.what;
  }
}

}  // namespace
