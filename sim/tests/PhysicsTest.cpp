// The motion and stamina model against values computed by hand from the
// simulator's formulas, with the noise switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Match.h"
#include "Model.h"
#include "Params.h"
#include "Physics.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "Settings.h"
#include "World.h"

using namespace standin;

namespace {

// Builds the simulation's motion model in two variants and compares single commands with
// hand-worked results. Both fixtures go the same way: parameters make a Model and a table of
// player types, and Physics works from those two and a seeded random source. A command such as
// dash, kick or tackle only notes an acceleration, and for a dash a stamina cost, on the player or
// the ball; step() then moves, slows and separates everything in the World. Stamina tests may call
// updateStamina directly and leave out the motion. Tests copy the fixture's player p before
// changing it, so every case starts from the same state.
class PhysicsTest : public ::testing::Test {
 protected:
  // The noise has to be off before the model is made from these parameters, which is why this runs
  // inside the initialiser list.
  static Params quiet() {
    Params p;
    p.set("player_rand", 0);
    p.set("ball_rand", 0);
    return p;
  }
  PhysicsTest()
      : params(quiet()), model(Model::from(params, false)), rng(1), types(params, 1, rng), physics(model, types, rng) {
    p.active = true;
  }
  // Members are initialised in the order they are declared here, and each one is built from those
  // above it. Moving physics or types up would hand them objects that do not exist yet.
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
    // Far enough away that the ball touches nobody and cannot disturb the player's motion.
    w.ball.pos = Vec2(30, 30);
    PlayerState& q = w.players[0];
    q = p;
    q.body = c.body;
    physics.dash(q, c.power);
    EXPECT_NEAR(q.staminaCost, c.expectCost, 1e-9) << c.power;
    // The second argument is the index of the goalkeeper who holds the ball, or -1 for nobody.
    physics.step(w, -1);
    EXPECT_NEAR(q.vel.x, c.expectVx, 1e-9) << c.power;
    EXPECT_NEAR(q.vel.y, c.expectVy, 1e-9) << c.power;
    // Dividing by the decay gives back the velocity before it was slowed, which is the distance
    // moved: 0.24 / 0.4 = 0.6 for a full dash.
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
  // Moving first and capping afterwards would put the player at 1.6. The decay comes last, so the
  // speed left over is 0.48.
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
    // The expected angle is normalised like the body's own, because a half turn can be written as
    // 180 or as -180.
    EXPECT_NEAR(q.body, normDeg(c.expect), 1e-9) << c.moment;
  }
}

TEST_F(PhysicsTest, NeckTurnsWithinItsLimits) {
  PlayerState q = p;
  physics.turnNeck(q, 60);
  EXPECT_DOUBLE_EQ(q.neck, 60);
  // The neck angle adds up from call to call: 60 + 60 would be 120 and stops at 90. From there
  // -400 ends at -90, whether or not the moment itself is first cut to -180.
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
  // Up to a quarter of the rate is lost with the gap between the two bodies, in proportion to the
  // kickable margin of 0.7, and up to another quarter with the angle from the body's direction.
  // Both losses are full at the edge behind the player: 1 - 0.25 - 0.25 = 0.5. One centimetre past
  // the margin the rate drops from 0.75 straight to 0.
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
  // The gap is 0.5 - 0.385 = 0.115, which costs about 4 percent of the rate. Power 80 then moves
  // the ball by about 2.07, below the speed limit, so this first kick is not cut.
  const double rate = 0.027 * (1.0 - 0.25 * (0.5 - 0.385) / 0.7);
  ASSERT_TRUE(physics.kick(w.players[0], w.ball, 80, 90));
  physics.step(w, -1);
  EXPECT_NEAR(w.ball.pos.x, 0.5, 1e-9);
  EXPECT_NEAR(w.ball.pos.y, rate * 80, 1e-9);
  EXPECT_NEAR(w.ball.vel.y, rate * 80 * 0.94, 1e-9);
  // A full kick of a ball already moving fast is cut to ball_speed_max.
  w.ball.pos = w.players[0].pos + Vec2(0.4, 0);
  // The kick adds about 2.69 to these 2.0, far above the limit of 2.7.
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
  // The order inside the update shows here: the cost empties the stamina first, then the recovery
  // falls, and the refill uses the lowered recovery, 45 * 0.898 = 40.41.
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
  // The chance of failing is the distance ahead over the tackle distance, to the power of 6. Half
  // the distance gives 0.5^6 = 0.015625, so the tackle succeeds with 0.984375. The sideways case
  // below gives the same at half the width.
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
  // The width is shared between both sides of the direction, so 0.4 to the side is inside and 0.6
  // is not. The area reaches forwards only: with direction 90 a ball at y -1.5 lies behind it.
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
  // All three overlap at once, so pushing one pair apart can move an object into the third. The
  // distances are therefore checked after the whole step: two player radii here, a player's and
  // the ball's below.
  EXPECT_GE(w.players[0].pos.dist(w.players[1].pos), 0.6 - 1e-9);
  EXPECT_GE(w.ball.pos.dist(w.players[0].pos), 0.385 - 1e-9);
}

TEST_F(PhysicsTest, TheStepTellsWhoseBodiesMetTheBall) {
  World w;
  w.players[0] = p;
  w.players[3] = p;
  w.players[3].pos = Vec2(5, 0);
  w.players[7] = p;
  w.players[7].pos = Vec2(0.5, 0.2);  // 0.3 from the ball: within player_size + ball_size
  w.ball.pos = Vec2(0.5, -0.1);
  // The result lists player indices. Player 0 is about 0.51 from the ball, beyond the 0.385 at
  // which bodies meet, and player 3 is far away.
  EXPECT_EQ(physics.step(w, -1), std::vector<int>{7});
  // a goalkeeper holding the ball carries it: no contact
  w.ball.pos = Vec2(0.5, -0.1);
  EXPECT_EQ(physics.step(w, 3), std::vector<int>());
}

TEST(PlayerTypesTest, TypesStayWithinTheParameterRanges) {
  Params params;
  Rng rng(7);
  const PlayerTypeTable types(params, 18, rng);
  ASSERT_EQ(types.size(), 18);
  // Type 0 is the default player with the plain parameter values, so the ranges are checked from
  // type 1 on.
  EXPECT_DOUBLE_EQ(types.get(0).playerDecay, 0.4);
  for (int i = 1; i < types.size(); ++i) {
    const HeteroType& t = types.get(i);
    EXPECT_GE(t.playerDecay, 0.4);
    EXPECT_LE(t.playerDecay, 0.6);
    // A better trait is paid for by a worse one, and the checks recompute the second from the
    // first. A decay of 0.5 must come with an inertia of 7.5, and further down a kickable margin
    // of 0.9 with a kick_rand of 0.1.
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

// The current server's models, with the profile's parameters and the noise
// switched off.
class CurrentModelTest : public ::testing::Test {
 protected:
  static Settings profile() {
    Settings s;
    std::string err;
    // An ASSERT needs a function that returns nothing, so a profile that cannot be read is
    // reported here and the function still returns its settings.
    EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
    EXPECT_TRUE(s.currentServer);
    s.params.emplace_back("player_rand", "0");
    s.params.emplace_back("ball_rand", "0");
    s.params.emplace_back("kick_rand", "0");  // the kick's and the tackle's noise
    return s;
  }
  CurrentModelTest()
      : settings(profile()),
        params(paramsFor(settings)),
        model(Model::from(params, settings.currentServer)),
        rng(1),
        types(params, 1, rng),
        physics(model, types, rng) {
    p.active = true;
    // The profile's full stamina and capacity, the same values that recover() brings back in a
    // test further down.
    p.stamina = 8000;
    p.staminaCapacity = 130600;
  }
  // The declaration order matters here too: the settings give the parameters, and these the model
  // and the types.
  Settings settings;
  Params params;
  Model model;
  Rng rng;
  PlayerTypeTable types;
  Physics physics;
  PlayerState p;
};

TEST_F(CurrentModelTest, DashInAnyDirectionAtTheDirectionsRate) {
  struct Case {
    const char* what;
    double body, power, dir;
    double accelDir;  // global direction of the acceleration
    double accel;     // its length: effort 1 * power * rate(dir) * dash_power_rate 0.006
    double cost;
  };
  // The direction is relative to the body, so a body at 30 dashing at -90 accelerates towards -60,
  // with 50 * 0.4 * 0.006 = 0.12. Directions past the limits are cut, not wrapped: -270 becomes
  // straight back with rate 0.7, where wrapping would make it 90 with rate 0.4.
  const Case cases[] = {
      {"ahead", 0, 100, 0, 0, 100 * 1.0 * 0.006, 100},
      {"straight back, the same cost", 0, 100, 180, 180, 100 * 0.7 * 0.006, 100},
      {"sideways", 0, 100, 90, 90, 100 * 0.4 * 0.006, 100},
      {"sideways to the other side, turned body", 30, 50, -90, -60, 50 * 0.4 * 0.006, 50},
      {"half way ahead: 0.4 + 0.6 * 0.5", 0, 100, -45, -45, 100 * 0.7 * 0.006, 100},
      {"half way back: 0.7 - 0.3 * 0.5", 0, 60, 135, 135, 60 * 0.55 * 0.006, 60},
      {"a direction rounded to whole degrees", 0, 100, 44.6, 45, 100 * (0.4 + 0.6 * 0.5) * 0.006, 100},
      {"a direction beyond max_dash_angle", 0, 100, 200, 180, 100 * 0.7 * 0.006, 100},
      {"a direction beyond min_dash_angle", 0, 100, -270, 180, 100 * 0.7 * 0.006, 100},
      {"a power beyond max_dash_power", 0, 150, 0, 0, 100 * 1.0 * 0.006, 100},
      {"a negative power: clamped to nothing", 0, -100, 0, 0, 0, 0},
      {"a negative power backwards: nothing either", 0, -50, 180, 0, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    w.ball.pos = Vec2(30, 30);
    PlayerState& q = w.players[0];
    q = p;
    q.body = c.body;
    physics.dash(q, c.power, c.dir);
    EXPECT_NEAR(q.staminaCost, c.cost, 1e-9) << c.what;
    physics.step(w, -1);
    const Vec2 moved = Vec2::polar(c.accel, c.accelDir);  // from rest: the position moves by the acceleration
    EXPECT_NEAR(q.pos.x, moved.x, 1e-9) << c.what;
    EXPECT_NEAR(q.pos.y, moved.y, 1e-9) << c.what;
    EXPECT_NEAR(q.vel.length(), c.accel * 0.4, 1e-9) << c.what;  // then decays by player_decay
    // 8000 - cost + stamina_inc_max 45, at most stamina_max 8000
    EXPECT_NEAR(q.stamina, std::min(8000.0, 8000.0 - c.cost + 45.0), 1e-9) << c.what;
  }
}

TEST_F(CurrentModelTest, TheDirectionRateRunsFromAheadOverSidewaysToBack) {
  // The rate is linear between 1.0 ahead, 0.4 sideways and 0.7 at the back, and the same on both
  // sides. At 30 it is 1 - 0.6 * 30 / 90 = 0.8, at 120 it is 0.4 + 0.3 * 30 / 90 = 0.5.
  const double cases[][2] = {{0, 1.0},   {30, 0.8},  {-60, 0.6},  {90, 0.4},  {-90, 0.4},
                             {120, 0.5}, {180, 0.7}, {-180, 0.7}, {-150, 0.6}};
  for (const auto& c : cases) EXPECT_NEAR(physics.dashDirectionRate(c[0]), c[1], 1e-12) << c[0];
}

TEST_F(CurrentModelTest, ATiredPlayersDashIsCutToStaminaPlusExtraStamina) {
  // A type with 50 extra stamina (effort_max 1 - 50 * 0.004 = 0.8).
  params.set("extra_stamina_delta_min", 50);
  params.set("extra_stamina_delta_max", 50);
  // With equal bounds the random draw can only give 50. The table needs two entries because type 0
  // stays the default, without extra stamina.
  const PlayerTypeTable extra(params, 2, rng);
  const Physics tired(model, extra, rng);
  ASSERT_DOUBLE_EQ(extra.get(1).extraStamina, 50);
  // Read from the type, since its dash rate differs from the default 0.006 when it is drawn.
  const double rate = extra.get(1).dashPowerRate;
  struct Case {
    double stamina, power, dir;
    double cost;   // the power after the cut
    double accel;  // along the dash direction
  };
  // The power is limited to stamina plus extra stamina: 0 + 50 allows 50 and 20 + 50 allows 70,
  // while a dash of 30 is below the limit and stays whole.
  const Case cases[] = {
      {0, 100, 0, 50, 0.8 * 50 * 1.0 * rate},
      {0, 100, 180, 50, -0.8 * 50 * 0.7 * rate},  // backwards: cut to the same 50, not to 25
      {20, 100, 90, 70, 0.8 * 70 * 0.4 * rate},
      {0, 30, 0, 30, 0.8 * 30 * rate},
  };
  for (const Case& c : cases) {
    PlayerState q = p;
    q.type = 1;
    q.effort = 0.8;
    q.stamina = c.stamina;
    tired.dash(q, c.power, c.dir);
    EXPECT_NEAR(q.staminaCost, c.cost, 1e-9) << c.stamina << " " << c.dir;
    // Turning the acceleration back by the dash direction lays it along the x axis, so one
    // comparison serves every direction. Only its size is compared, as the backwards row gives its
    // value with a minus sign.
    const Vec2 along = q.accel.rotated(-c.dir);
    EXPECT_NEAR(std::fabs(along.x), std::fabs(c.accel), 1e-9) << c.stamina << " " << c.dir;
    EXPECT_NEAR(along.y, 0, 1e-9);
  }
  // Type 0 has no extra stamina: at zero stamina its dash does nothing.
  PlayerState q = p;
  q.stamina = 0;
  tired.dash(q, 100, 0);
  EXPECT_NEAR(q.staminaCost, 0, 1e-12);
  EXPECT_NEAR(q.accel.length(), 0, 1e-12);
}

TEST_F(CurrentModelTest, ClampedDashPowersAreThoseOutsideTheDashRange) {
  for (double power : {-100.0, -0.5, 100.5, 150.0}) EXPECT_TRUE(physics.dashPowerClamped(power)) << power;
  for (double power : {0.0, 50.0, 100.0}) EXPECT_FALSE(physics.dashPowerClamped(power)) << power;
}

TEST_F(PhysicsTest, ClassicClampedDashPowersAreThoseOutsideMinpowerAndMaxpower) {
  for (double power : {-150.0, 100.5}) EXPECT_TRUE(physics.dashPowerClamped(power)) << power;
  // Both ends belong to the range, and negative powers down to -100 are ordinary backwards dashes
  // here, unlike in the current model.
  for (double power : {-100.0, -50.0, 0.0, 100.0}) EXPECT_FALSE(physics.dashPowerClamped(power)) << power;
}

TEST_F(PhysicsTest, ClassicDashIgnoresADirection) {
  PlayerState q = p;
  physics.dash(q, -50, 90);  // backwards along the body, at twice the cost
  EXPECT_NEAR(q.accel.x, -50 * 0.006, 1e-12);
  EXPECT_NEAR(q.accel.y, 0, 1e-12);
  EXPECT_NEAR(q.staminaCost, 100, 1e-12);
}

TEST_F(CurrentModelTest, AGoalkeeperCatchesOnlyWithinAQuarterTurnOfTheBody) {
  // catchable_area_l 1.2, catchable_area_w 1 of the profile.
  Params classicParams = params;
  // Made from the same parameters as the current model, so any difference in the results comes
  // from the flag alone.
  const Model classicModel = Model::from(classicParams, false);
  const Physics classic(classicModel, types, rng);
  struct Case {
    Vec2 ball;
    double dir;
    bool current, classic;
  };
  // In the classic model the direction 135 is taken as it is. The ball at (0, 1) is then about
  // 0.71 to the side of it, more than the half width of 0.5, and is missed.
  const Case cases[] = {
      // A ball behind is out of reach, the direction stopping at +-90; the
      // direction 135 becomes 90, which points at the ball.
      {{1, 0}, 0, true, true},    {{-1, 0}, 180, false, true}, {{-1, 0}, -180, false, true},
      {{0, 1}, 135, true, false}, {{0, -1}, -90, true, true},
  };
  for (const Case& c : cases) {
    Ball b;
    b.pos = c.ball;
    EXPECT_EQ(physics.inCatchArea(p, b, c.dir), c.current) << c.ball.x << " " << c.ball.y << " " << c.dir;
    EXPECT_EQ(classic.inCatchArea(p, b, c.dir), c.classic) << c.ball.x << " " << c.ball.y << " " << c.dir;
  }
}

TEST_F(CurrentModelTest, ATackleWithNegativePowerPushesNothing) {
  struct Case {
    const char* maxBack;  // max_back_tackle_power
    double power;
    double accelX;  // tackle_power_rate 0.027 * power, at most ball_accel_max 2.7
  };
  const Case cases[] = {
      {"0", 50, 0.027 * 50}, {"0", -100, 0}, {"0", -10, 0}, {"50", -100, -0.027 * 50}, {"50", 200, 2.7},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row, so one row's limit is not carried into the next.
    Settings s = settings;
    s.params.emplace_back("max_back_tackle_power", c.maxBack);
    const Params tp = paramsFor(s);
    const Model tm = Model::from(tp, true);
    Rng sure(3);
    const Physics tackling(tm, types, sure);
    PlayerState q = p;
    Ball b;
    b.pos = Vec2(0.01, 0);  // just ahead: the tackle all but surely wins
    ASSERT_TRUE(tackling.tackle(q, b, c.power)) << c.power;
    // With a limit of 50 the power -100 counts as -50 and gives -1.35. With a limit of 0 nothing
    // is left to push with.
    EXPECT_NEAR(b.accel.x, c.accelX, 1e-9) << c.maxBack << " " << c.power;
    EXPECT_NEAR(b.accel.y, 0, 1e-12);
    // The tackle counts as made, and its ten cycles run, even when it gave the ball no push.
    EXPECT_EQ(q.tackleExpires, 10);
  }
  // With the classic model a negative power tackles backwards.
  const Model classicModel = Model::from(params, false);
  const Physics classic(classicModel, types, rng);
  Ball b;
  b.pos = Vec2(0.01, 0);
  PlayerState q = p;
  ASSERT_TRUE(classic.tackle(q, b, -50));
  EXPECT_NEAR(b.accel.x, -0.027 * 50, 1e-9);
}

TEST_F(CurrentModelTest, NoTackleFromBehindWithTackleBackDistZero) {
  Ball b;
  b.pos = Vec2(-0.3, 0);
  // The comparison is exact, so a NaN from dividing by the zero distance would fail it as well.
  EXPECT_EQ(physics.tackleProbability(p, b), 0.0);
  b.pos = Vec2(1, 1.25 / 2);  // tackle_width 1.25
  // The two chances of failing are added: 1 of 2 ahead and 0.625 of 1.25 sideways each give 0.5^6,
  // which leaves 0.96875.
  EXPECT_NEAR(physics.tackleProbability(p, b), 1.0 - 2 * std::pow(0.5, 6), 1e-12);
}

TEST_F(CurrentModelTest, RecoveryStopsWhenTheStaminaCapacityIsUsedUp) {
  PlayerState q = p;
  q.stamina = 7000;
  q.staminaCapacity = 100;
  // stamina_inc_max 45 * recovery 1 a cycle, taken from the capacity
  const double expect[][2] = {{7045, 55}, {7090, 10}, {7100, 0}, {7100, 0}};
  // Stamina and capacity together stay at 7100 in every row, since what one gains the other loses.
  // The third update finds only 10 left and adds just those, and the fourth adds nothing.
  for (const auto& e : expect) {
    physics.updateStamina(q);
    EXPECT_NEAR(q.stamina, e[0], 1e-9);
    EXPECT_NEAR(q.staminaCapacity, e[1], 1e-9);
  }
  // A dash now is paid from the stamina, which stays down.
  physics.dash(q, 100, 0);
  physics.updateStamina(q);
  EXPECT_NEAR(q.stamina, 7000, 1e-9);
  // At full stamina nothing is recovered, and nothing taken.
  q.stamina = 8000;
  q.staminaCapacity = 30;
  physics.updateStamina(q);
  EXPECT_NEAR(q.stamina, 8000, 1e-9);
  EXPECT_NEAR(q.staminaCapacity, 30, 1e-9);
  // 7990 + 45 would pass the maximum: only the 10 that fit are taken.
  q.stamina = 7990;
  physics.updateStamina(q);
  EXPECT_NEAR(q.stamina, 8000, 1e-9);
  EXPECT_NEAR(q.staminaCapacity, 20, 1e-9);
}

TEST_F(CurrentModelTest, RecoverRestoresTheCapacity) {
  // Uses the physics that a Match builds for itself from the same settings, not the fixture's.
  const Match match(settings, paramsFor(settings));
  PlayerState q = p;
  q.stamina = 10;
  q.staminaCapacity = 0;
  // Fills both at once. updateStamina would leave this player at 10, as he has no capacity to draw
  // on.
  match.physics.recover(q);
  EXPECT_DOUBLE_EQ(q.stamina, 8000);
  EXPECT_DOUBLE_EQ(q.staminaCapacity, 130600);
}

TEST_F(PhysicsTest, ClassicRecoveryHasNoCapacity) {
  PlayerState q = p;
  q.stamina = 3000;
  // An empty capacity would block any gain in the current model; here the full 45 still arrive.
  q.staminaCapacity = 0;
  physics.updateStamina(q);
  EXPECT_NEAR(q.stamina, 3045, 1e-9);
}

}  // namespace
