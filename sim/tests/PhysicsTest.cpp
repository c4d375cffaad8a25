// The motion and stamina model against values computed by hand from the
// simulator's formulas, with the noise switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "Model.h"
#include "Params.h"
#include "Physics.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "World.h"

using namespace standin;

namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  static Params quiet() {
    Params p;
    p.set("player_rand", 0);
    p.set("ball_rand", 0);
    return p;
  }
  PhysicsTest() : params(quiet()), model(Model::from(params)), rng(1), types(params, 1, rng), physics(model, types, rng) {
    p.active = true;
  }
  Params params;
  Model model;
  Rng rng;
  PlayerTypeTable types;
  Physics physics;
  PlayerState p;
};

TEST_F(PhysicsTest, DashAcceleratesAlongTheBodyAndDecays) {
  struct Case {
    double power, body, expectVx, expectVy, expectCost;
  };
  // accel = effort * dash_power_rate * power = 1 * 0.006 * power, position
  // moves by the velocity, which then decays by player_decay 0.4.
  const Case cases[] = {
      {100, 0, 0.6 * 0.4, 0, 100},
      {50, 90, 0, 0.3 * 0.4, 50},
      {-50, 0, -0.3 * 0.4, 0, 100},  // backwards costs twice the power
      {150, 0, 0.6 * 0.4, 0, 100},   // the power is limited to maxpower
  };
  for (const Case& c : cases) {
    World w;
    w.ball.pos = Vec2(30, 30);
    PlayerState& q = w.players[0];
    q = p;
    q.body = c.body;
    physics.dash(q, c.power);
    EXPECT_NEAR(q.staminaCost, c.expectCost, 1e-9) << c.power;
    physics.step(w, -1);
    EXPECT_NEAR(q.vel.x, c.expectVx, 1e-9) << c.power;
    EXPECT_NEAR(q.vel.y, c.expectVy, 1e-9) << c.power;
    EXPECT_NEAR(q.pos.length(), std::hypot(c.expectVx, c.expectVy) / 0.4, 1e-9);
    // 4000 - cost + stamina_inc_max 45 * recovery 1, at most 4000
    EXPECT_NEAR(q.stamina, std::min(4000.0, 4000.0 - c.expectCost + 45.0), 1e-9);
  }
}

TEST_F(PhysicsTest, SpeedIsCappedBeforeTheMove) {
  World w;
  w.ball.pos = Vec2(30, 30);
  PlayerState& q = w.players[0];
  q = p;
  q.vel = Vec2(1.0, 0);
  physics.dash(q, 100);  // 1.0 + 0.6 = 1.6 is cut to player_speed_max 1.2
  physics.step(w, -1);
  EXPECT_NEAR(q.pos.x, 1.2, 1e-9);
  EXPECT_NEAR(q.vel.x, 1.2 * 0.4, 1e-9);
}

TEST_F(PhysicsTest, TurnIsSlowedByInertia) {
  struct Case {
    double moment, speed, expect;
  };
  const Case cases[] = {
      {90, 0, 90}, {180, 1.0, 30},  // 180 / (1 + 5 * 1.0)
      {-60, 0.2, -30},             // -60 / (1 + 5 * 0.2)
      {400, 0, 180},               // limited to maxmoment
  };
  for (const Case& c : cases) {
    PlayerState q = p;
    q.vel = Vec2(c.speed, 0);
    physics.turn(q, c.moment);
    EXPECT_NEAR(q.body, normDeg(c.expect), 1e-9) << c.moment;
  }
}

TEST_F(PhysicsTest, NeckTurnsWithinItsLimits) {
  PlayerState q = p;
  physics.turnNeck(q, 60);
  EXPECT_DOUBLE_EQ(q.neck, 60);
  physics.turnNeck(q, 60);
  EXPECT_DOUBLE_EQ(q.neck, 90);
  physics.turnNeck(q, -400);
  EXPECT_DOUBLE_EQ(q.neck, -90);
}

TEST_F(PhysicsTest, KickPowerRateByDistanceAndDirection) {
  const double touching = 0.3 + 0.085;  // player_size + ball_size
  struct Case {
    Vec2 ball;
    double factor;  // of kick_power_rate
  };
  const Case cases[] = {
      {{touching, 0}, 1.0},
      {{touching + 0.7, 0}, 0.75},   // at the edge of the kickable area
      {{-touching - 0.7, 0}, 0.5},   // at the edge, behind the player
      {{0, touching}, 1.0 - 0.25 * 90.0 / 180.0},
      {{touching + 0.71, 0}, 0.0},   // out of reach
  };
  for (const Case& c : cases) {
    Ball b;
    b.pos = c.ball;
    EXPECT_NEAR(physics.kickPowerRate(p, b), 0.027 * c.factor, 1e-9) << c.ball.x << " " << c.ball.y;
  }
}

TEST_F(PhysicsTest, KickedBallMovesByTheModelsAmount) {
  World w;
  w.players[0] = p;
  w.ball.pos = Vec2(0.5, 0);
  const double rate = 0.027 * (1.0 - 0.25 * (0.5 - 0.385) / 0.7);
  ASSERT_TRUE(physics.kick(w.players[0], w.ball, 80, 90));
  physics.step(w, -1);
  EXPECT_NEAR(w.ball.pos.x, 0.5, 1e-9);
  EXPECT_NEAR(w.ball.pos.y, rate * 80, 1e-9);
  EXPECT_NEAR(w.ball.vel.y, rate * 80 * 0.94, 1e-9);
  // A full kick of a ball already moving fast is cut to ball_speed_max.
  w.ball.pos = w.players[0].pos + Vec2(0.4, 0);
  w.ball.vel = Vec2(2.0, 0);
  ASSERT_TRUE(physics.kick(w.players[0], w.ball, 100, 0));
  physics.step(w, -1);
  EXPECT_NEAR(w.ball.vel.length(), 2.7 * 0.94, 1e-9);
}

TEST_F(PhysicsTest, StaminaEffortAndRecoveryFallWhenTired) {
  PlayerState q = p;
  q.stamina = 10;
  q.effort = 0.8;
  q.recovery = 0.9;
  physics.dash(q, 100);  // only 10 stamina left: the dash is cut to 10
  EXPECT_NEAR(q.staminaCost, 10, 1e-9);
  physics.updateStamina(q);
  EXPECT_NEAR(q.recovery, 0.9 - 0.002, 1e-12);
  EXPECT_NEAR(q.effort, 0.8 - 0.005, 1e-12);
  EXPECT_NEAR(q.stamina, 45 * (0.9 - 0.002), 1e-9);
  // Above effort_inc_thr the effort grows back by effort_inc up to its maximum.
  q.stamina = 3000;
  q.effort = 0.995;
  physics.updateStamina(q);
  EXPECT_NEAR(q.effort, 1.0, 1e-12);
}

TEST_F(PhysicsTest, TackleProbabilityFollowsTheExponentRule) {
  Ball b;
  b.pos = Vec2(1, 0);
  EXPECT_NEAR(physics.tackleProbability(p, b), 1.0 - std::pow(0.5, 6), 1e-12);
  b.pos = Vec2(0, 0.5);
  EXPECT_NEAR(physics.tackleProbability(p, b), 1.0 - std::pow(0.5, 6), 1e-12);
  b.pos = Vec2(-0.5, 0);  // exactly at tackle_back_dist
  EXPECT_NEAR(physics.tackleProbability(p, b), 0.0, 1e-12);
  b.pos = Vec2(2.5, 0);
  EXPECT_NEAR(physics.tackleProbability(p, b), 0.0, 1e-12);
}

TEST_F(PhysicsTest, CatchAreaIsARectangleInTheCatchDirection) {
  Ball b;
  struct Case {
    Vec2 ball;
    double dir;
    bool inside;
  };
  const Case cases[] = {
      {{1.5, 0.4}, 0, true}, {{2.1, 0}, 0, false}, {{1.0, 0.6}, 0, false},
      {{0, 1.5}, 90, true},  {{0, -1.5}, 90, false},
  };
  for (const Case& c : cases) {
    b.pos = c.ball;
    EXPECT_EQ(physics.inCatchArea(p, b, c.dir), c.inside) << c.ball.x << " " << c.ball.y << " " << c.dir;
  }
}

TEST_F(PhysicsTest, OverlappingObjectsArePushedApart) {
  World w;
  w.players[0] = p;
  w.players[1] = p;
  w.players[1].pos = Vec2(0.2, 0);
  w.ball.pos = Vec2(0, 0.1);
  physics.step(w, -1);
  EXPECT_GE(w.players[0].pos.dist(w.players[1].pos), 0.6 - 1e-9);
  EXPECT_GE(w.ball.pos.dist(w.players[0].pos), 0.385 - 1e-9);
}

TEST(PlayerTypesTest, TypesStayWithinTheParameterRanges) {
  Params params;
  Rng rng(7);
  const PlayerTypeTable types(params, 18, rng);
  ASSERT_EQ(types.size(), 18);
  EXPECT_DOUBLE_EQ(types.get(0).playerDecay, 0.4);
  for (int i = 1; i < types.size(); ++i) {
    const HeteroType& t = types.get(i);
    EXPECT_GE(t.playerDecay, 0.4);
    EXPECT_LE(t.playerDecay, 0.6);
    EXPECT_NEAR(t.inertiaMoment, 5 + (t.playerDecay - 0.4) * 25, 1e-4);
    EXPECT_GE(t.kickableMargin, 0.7);
    EXPECT_LE(t.kickableMargin, 0.9);
    EXPECT_NEAR(t.kickRand, (t.kickableMargin - 0.7) * 0.5, 1e-5);
    EXPECT_NEAR(t.effortMax, 1 - t.extraStamina * 0.002, 1e-5);
    EXPECT_GE(t.dashPowerRate, 0.006);
    EXPECT_LE(t.dashPowerRate, 0.008);
    const std::string m = types.message(i);
    EXPECT_EQ(m.rfind("(player_type (id " + std::to_string(i) + ") (player_speed_max ", 0), 0u) << m;
  }
}

}  // namespace
