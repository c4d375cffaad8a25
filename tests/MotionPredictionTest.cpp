// Motion prediction: one command applied to a player state, the dash, turn
// and stamina models, the ball after a kick, predictions over a number of
// cycles and the collision test; none of them changes the world model.

#include "WorldModelFixture.h"

#include <cmath>

namespace
{
  // Deriving from the test model lets pt be named here. The member pointer has the type of the
  // class that declares pt, so it can be applied to a plain WorldModel without a cast.
  struct HeteroTypes : TestWorldModel
  {
    // The returned reference points into the model itself, so a write changes that type for every
    // player that is set to it. iType is used as an index without a range check.
    static HeteroPlayerSettings &of( WorldModel &wm, int iType )
    {
      return ( wm.*( &HeteroTypes::pt ) )[iType];
    }
  };

  // The kick cases put the ball at this distance, 0.385, both in global coordinates and as seen
  // from the neck. The two must agree for the expected kick results to hold.
  const double TOUCHING = 0.3 + 0.085;   // ball touching the agent's body

  // The checks are non-fatal, so a wrong x does not hide a wrong y, and strWhat tells which case
  // of a table failed. The tolerance only absorbs rounding.
  void expectNear( VecPosition posExpected, VecPosition pos,
                   const std::string &strWhat )
  {
    EXPECT_NEAR( posExpected.getX( ), pos.getX( ), 1e-9 ) << strWhat;
    EXPECT_NEAR( posExpected.getY( ), pos.getY( ), 1e-9 ) << strWhat;
  }
}

// Each test starts at cycle 100 with teammate 7 of the left side as the agent at the origin. A
// test that needs other types, rules or velocities sets them itself, before the prediction that it
// checks.
class MotionPredictionTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  void setAgentVelocity( VecPosition vel )
  {
    // The velocity is stamped with the current cycle, so it counts as known now. A change of the
    // time after this call would make it old.
    wm( ).agentRecord( ).setGlobalVelocity( vel, wm( ).getCurrentTime( ) );
  }

  // The ball as the agent saw it now, relative to its neck.
  void seeBall( double dDist, AngDeg angRelNeck )
  {
    wm( ).ballRecord( ).setRelativePosition( dDist, angRelNeck,
                                             wm( ).getCurrentTime( ) );
  }

  // A heterogeneous type 3 with a stronger dash, more decay and less effort.
  void makeType3( )
  {
    // Only these three values change; the others stay as the model had them. The type has no
    // effect until a player is given type 3 with setHeteroPlayerType.
    HeteroPlayerSettings &type = HeteroTypes::of( wm( ), 3 );
    type.dDashPowerRate = 0.008;
    type.dPlayerDecay   = 0.5;
    type.dEffortMax     = 0.9;
  }
};

// ========================================================= one command

TEST_F( MotionPredictionTest, OneCommandOfEachType )
{
  // From (1,1) with velocity (0.2,0), body 0, neck 20 and stamina 3000;
  // default type: dash_power_rate 0.006, decay 0.4, inertia 5.
  struct Case
  {
    // bResult is the expected return value. It is false for the commands that the prediction does
    // not model, and for these the expected state is the start state.
    const char   *strName;
    SoccerCommand soc;
    bool          bResult;
    VecPosition   pos, vel;
    AngDeg        angBody, angNeck;
    double        dStamina;
  };
  // One cycle without a dash: the whole velocity is added to the position first, 1 + 0.2 = 1.2,
  // and only then decays, 0.2 x 0.4 = 0.08.
  const VecPosition posDrift( 1.2, 1 ), velDrift( 0.08, 0 );
  // Also expected after a turn of the neck, which returns true but uses no cycle: the body does
  // not drift and no stamina is regained.
  const VecPosition posStart( 1, 1 ), velStart( 0.2, 0 );
  // Dash 50 adds 50 x 0.006 = 0.3 to the speed: 0.5 is moved and 0.5 x 0.4 = 0.2 is left. Dash -50
  // gives 0.2 - 0.3 = -0.1 and costs 100 stamina. The turn is damped by the speed, 60 / (1 + 5 x
  // 0.2) = 30, and carries the neck along, 20 + 30 = 50. An illegal command is predicted as a dash
  // with power 0.01, which adds 0.00006.
  const Case cases[] =
  {
    { "illegal: tiny dash", SoccerCommand( ), true,
      VecPosition( 1.20006, 1 ), VecPosition( 0.080024, 0 ), 0, 20,
      3000 - 0.01 + 45 },
    { "dash 50", SoccerCommand( CMD_DASH, 50.0 ), true,
      VecPosition( 1.5, 1 ), VecPosition( 0.2, 0 ), 0, 20, 3000 - 50 + 45 },
    { "dash -50", SoccerCommand( CMD_DASH, -50.0 ), true,
      VecPosition( 0.9, 1 ), VecPosition( -0.04, 0 ), 0, 20,
      3000 - 100 + 45 },
    { "turn 60 at 0.2: 30", SoccerCommand( CMD_TURN, 60.0 ), true,
      posDrift, velDrift, 30, 50, 3045 },
    { "turn neck 40", SoccerCommand( CMD_TURNNECK, 40.0 ), true,
      posStart, velStart, 0, 60, 3000 },
    { "kick", SoccerCommand( CMD_KICK, 50.0, 30.0 ), true,
      posDrift, velDrift, 0, 20, 3045 },
    { "catch", SoccerCommand( CMD_CATCH, 45.0 ), true,
      posDrift, velDrift, 0, 20, 3045 },
    { "tackle", SoccerCommand( CMD_TACKLE, 100.0 ), true,
      posDrift, velDrift, 0, 20, 3045 },
    { "move", SoccerCommand( CMD_MOVE, -10.0, 5.0 ), true,
      VecPosition( -10, 5 ), VecPosition( 0, 0 ), 0, 20, 3000 },
    { "say", SoccerCommand( CMD_SAY, "hi" ), false,
      posStart, velStart, 0, 20, 3000 },
    { "change view", SoccerCommand( CMD_CHANGEVIEW, 1.0, 0.0 ), false,
      posStart, velStart, 0, 20, 3000 },
    { "sense body", SoccerCommand( CMD_SENSEBODY ), false,
      posStart, velStart, 0, 20, 3000 },
    { "point to", SoccerCommand( CMD_POINTTO, 5.0, 10.0 ), false,
      posStart, velStart, 0, 20, 3000 },
    { "attention to", SoccerCommand( CMD_ATTENTIONTO, 1.0, 5.0 ), false,
      posStart, velStart, 0, 20, 3000 },
    { "change player", SoccerCommand( CMD_CHANGEPLAYER, 5.0, 2.0 ), false,
      posStart, velStart, 0, 20, 3000 },
  };
  for( const Case &c : cases )
  {
    // The prediction reads the state through these pointers and writes the result back to them, so
    // each case needs its own copies of the start state.
    VecPosition pos = posStart, vel = velStart;
    AngDeg      angBody = 0, angNeck = 20;
    Stamina     sta( 3000, 1, 1 );
    EXPECT_EQ( c.bResult,
               wm( ).predictStateAfterCommand( c.soc, &pos, &vel, &angBody,
                                               &angNeck, OBJECT_TEAMMATE_7,
                                               &sta ) ) << c.strName;
    expectNear( c.pos, pos, std::string( c.strName ) + ": position" );
    expectNear( c.vel, vel, std::string( c.strName ) + ": velocity" );
    EXPECT_NEAR( c.angBody, angBody, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.angNeck, angNeck, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.dStamina, sta.getStamina( ), 1e-9 ) << c.strName;
  }
}

// Both angles must wrap, since the neck is kept as a global angle: 170 + 40 = 210 becomes -150 and
// 160 + 40 = 200 becomes -160.
TEST_F( MotionPredictionTest, TurnNormalisesBodyAndNeck )
{
  // At rest the inertia takes nothing off, so the full 40 degrees are turned.
  VecPosition pos( 0, 0 ), vel( 0, 0 );
  AngDeg angBody = 170, angNeck = 160;
  wm( ).predictStateAfterTurn( 40, &pos, &vel, &angBody, &angNeck,
                               OBJECT_TEAMMATE_7 );
  EXPECT_NEAR( -150, angBody, 1e-9 );
  EXPECT_NEAR( -160, angNeck, 1e-9 );
}

// The dash gives 100 x 0.006 = 0.6, of which 0.6 x 0.4 = 0.24 is left as velocity. The results go
// only to the caller's variables.
TEST_F( MotionPredictionTest, AgentAfterCommandLeavesTheWorldModelAlone )
{
  setAgentVelocity( VecPosition( 0, 0 ) );
  VecPosition pos, vel;
  AngDeg      angBody, angNeck;
  Stamina     sta;
  EXPECT_TRUE( wm( ).predictAgentStateAfterCommand(
    SoccerCommand( CMD_DASH, 100.0 ), &pos, &vel, &angBody, &angNeck,
    &sta ) );
  expectNear( VecPosition( 0.6, 0 ), pos, "position" );
  expectNear( VecPosition( 0.24, 0 ), vel, "velocity" );
  EXPECT_NEAR( 4000 - 100 + 45, sta.getStamina( ), 1e-9 );
  // A second prediction gives the same position, which it could not if the first had moved the
  // stored agent or left it a velocity.
  expectNear( VecPosition( 0.6, 0 ),
              wm( ).predictAgentPosAfterCommand(
                SoccerCommand( CMD_DASH, 100.0 ) ), "position only" );

  expectNear( VecPosition( 0, 0 ), wm( ).getAgentGlobalPosition( ),
              "stored position" );
  expectNear( VecPosition( 0, 0 ), wm( ).getAgentGlobalVelocity( ),
              "stored velocity" );
  // An exact comparison is right here, because the stored stamina must not have been part of any
  // calculation.
  EXPECT_EQ( 4000, wm( ).getAgentStamina( ).getStamina( ) );
}

// The stamina of another player is not known, so the effort comes from its type and the caller's
// Stamina is neither read nor written.
TEST_F( MotionPredictionTest, OtherPlayerDashesWithItsTypeAndNoStamina )
{
  makeType3( );
  PlayerObject &opp = placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 0 ) );
  opp.setHeteroPlayerType( 3 );
  // The dash follows the body, so with 90 degrees the whole movement is expected in y.
  opp.setGlobalBodyAngle( 90, wm( ).getCurrentTime( ) );
  opp.setGlobalNeckAngle( 90, wm( ).getCurrentTime( ) );

  VecPosition pos, vel;
  AngDeg      angBody, angNeck;
  // Values far from a fresh player's, so that their use would show: with effort 0.5 the player
  // would move 0.4 instead of 0.72.
  Stamina     sta( 1, 0.5, 0.5 );
  EXPECT_TRUE( wm( ).predictObjectStateAfterCommand(
    OBJECT_OPPONENT_2, SoccerCommand( CMD_DASH, 100.0 ), &pos, &vel,
    &angBody, &angNeck, &sta ) );
  // 0.008 x 100 x effort_max 0.9, then the type's decay 0.5.
  expectNear( VecPosition( 10, 0.72 ), pos, "position" );
  expectNear( VecPosition( 0, 0.36 ), vel, "velocity" );
  EXPECT_EQ( 1, sta.getStamina( ) );
  expectNear( VecPosition( 10, 0 ),
              wm( ).getGlobalPosition( OBJECT_OPPONENT_2 ), "stored" );
}

// =========================================================== dash model

TEST_F( MotionPredictionTest, VelocityIsCutToTheSpeedMaxBeforeItMoves )
{
  // The dash would give 0.5 + 0.6 = 1.1. The cut to 1.0 comes before the move and the decay; a
  // later cut would leave the position at 1.1.
  ss.setPlayerSpeedMax( 1.0 );
  VecPosition pos( 0, 0 ), vel( 0.5, 0 );
  wm( ).predictStateAfterDash( 100, &pos, &vel, nullptr, 0,
                               OBJECT_TEAMMATE_7 );
  expectNear( VecPosition( 1.0, 0 ), pos, "position" );
  expectNear( VecPosition( 0.4, 0 ), vel, "velocity" );
}

// A given Stamina decides the effort, 0.008 x 100 x 0.5 = 0.4. With a null pointer the type's
// effort_max counts, 0.008 x 100 x 0.9 = 0.72. The angle 180 turns both to negative x.
TEST_F( MotionPredictionTest, DashEffortFromStaminaOrFromTheType )
{
  makeType3( );
  wm( ).agentRecord( ).setHeteroPlayerType( 3 );
  VecPosition pos( 0, 0 ), vel( 0, 0 );
  Stamina     sta( 3000, 0.5, 1 );
  wm( ).predictStateAfterDash( 100, &pos, &vel, &sta, 180,
                               OBJECT_TEAMMATE_7 );
  expectNear( VecPosition( -0.4, 0 ), pos, "with stamina" );

  // The first call wrote its result to pos and vel. Without this reset the second dash would start
  // with the velocity that was left.
  pos = VecPosition( 0, 0 );
  vel = VecPosition( 0, 0 );
  wm( ).predictStateAfterDash( 100, &pos, &vel, nullptr, 180,
                               OBJECT_TEAMMATE_7 );
  expectNear( VecPosition( -0.72, 0 ), pos, "with effort_max" );
}

TEST_F( MotionPredictionTest, DashUnderBothServerRules )
{
  // From rest at (0,0), body 0, effort and recovery 1; the default type:
  // dash_power_rate 0.006, decay 0.4, stamina_inc_max 45.
  struct Case
  {
    const char  *strName;
    ServerRulesT rules;
    double       dPower, dStamina, dExtraStamina;
    double       dExpX, dExpStamina;
  };
  // Under the current rules a backward dash costs its plain power but has 0.7 of the effect: -50 x
  // 0.006 x 0.7 = -0.21. At zero stamina they limit the power to the extra stamina, 50 x 0.006 =
  // 0.3, while the classic rules still give the full 0.6. An empty store ends at 44.91, since
  // recovery falls to 0.998 before 45 is multiplied by it.
  const Case cases[] = {
    { "classic ahead", SR_CLASSIC, 100, 4000, 0, 0.6, 3945 },
    { "current ahead", SR_CURRENT, 100, 4000, 0, 0.6, 3945 },
    { "classic back at twice the cost", SR_CLASSIC, -50, 4000, 0, -0.3, 3945 },
    { "current back at 0.7, its power", SR_CURRENT, -50, 4000, 0, -0.21, 3995 },
    { "current full power back", SR_CURRENT, -100, 4000, 0, -0.42, 3945 },
    { "classic at zero stamina", SR_CLASSIC, 100, 0, 50, 0.6, 44.91 },
    { "current extra stamina at zero", SR_CURRENT, 100, 0, 50, 0.3, 44.91 },
    { "current nothing left", SR_CURRENT, 100, 0, 0, 0.0, 44.91 },
  };
  for( const Case &c : cases )
  {
    // The settings outlast one pass of the loop, so both are set for each case, even where the
    // extra stamina is 0.
    ss.setServerRules( c.rules );
    ss.setExtraStamina( c.dExtraStamina );
    VecPosition pos( 0, 0 ), vel( 0, 0 );
    Stamina     sta( c.dStamina, 1, 1 );
    wm( ).predictStateAfterDash( c.dPower, &pos, &vel, &sta, 0,
                                 OBJECT_TEAMMATE_7 );
    expectNear( VecPosition( c.dExpX, 0 ), pos, c.strName );
    expectNear( VecPosition( 0.4 * c.dExpX, 0 ), vel, c.strName );
    EXPECT_NEAR( c.dExpStamina, sta.getStamina( ), 1e-9 ) << c.strName;
  }
}

// With the body at 90 a backward dash goes to negative y: 0.6 x 0.7 = 0.42 under the current
// rules, the full 0.6 under the classic ones.
TEST_F( MotionPredictionTest, AgentAfterABackwardDashCommand )
{
  // the dead reckoning's path: a command as the skills make it
  ss.setServerRules( SR_CURRENT );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), 90 );
  const VecPosition pos = wm( ).predictAgentPosAfterCommand(
    SoccerCommand( CMD_DASH, -100 ) );
  expectNear( VecPosition( 0, -0.42 ), pos, "current" );

  ss.setServerRules( SR_CLASSIC );
  expectNear(
    VecPosition( 0, -0.6 ),
    wm( ).predictAgentPosAfterCommand( SoccerCommand( CMD_DASH, -100 ) ),
    "classic" );
}

TEST_F( MotionPredictionTest, StaminaModel )
{
  // Defaults: stamina_max 4000, thresholds 1200 (recovery and effort
  // decay) and 2400 (effort increase), stamina_inc_max 45.
  struct Case
  {
    double dStamina, dEffort, dRecovery, dPower;
    double dExpStamina, dExpEffort, dExpRecovery;
  };
  // The order is cost, recovery, effort, then regain. 1300 - 100 = 1200 already counts as below
  // the threshold, so recovery drops to 0.998, effort to 0.795, and 45 x 0.998 = 44.91 is
  // regained. The cost cannot take stamina below 0. Effort grows by 0.01 up to 1.0, but recovery
  // does not grow: it stays 0.9 at 3000.
  const Case cases[] =
  {
    { 4000, 1.0,   1.0, 100,  3945,    1.0,   1.0 },
    { 1300, 0.8,   1.0, 100,  1244.91, 0.795, 0.998 },
    { 3000, 0.8,   0.9, 50,   2990.5,  0.81,  0.9 },
    { 3000, 0.995, 0.9, 0,    3040.5,  1.0,   0.9 },
    { 1300, 0.6,   0.5, 100,  1222.5,  0.6,   0.5 },   // at the minimums
    { 10,   1.0,   1.0, 100,  44.91,   0.995, 0.998 },
    { 50,   1.0,   1.0, -50,  44.91,   0.995, 0.998 }, // backwards costs 2x
    { 3990, 1.0,   1.0, 0,    4000,    1.0,   1.0 },   // at most the max
  };
  for( const Case &c : cases )
  {
    Stamina sta( c.dStamina, c.dEffort, c.dRecovery );
    wm( ).predictStaminaAfterDash( c.dPower, &sta );
    EXPECT_NEAR( c.dExpStamina, sta.getStamina( ), 1e-9 )
      << c.dStamina << " power " << c.dPower;
    EXPECT_NEAR( c.dExpEffort, sta.getEffort( ), 1e-12 )
      << c.dStamina << " power " << c.dPower;
    EXPECT_NEAR( c.dExpRecovery, sta.getRecovery( ), 1e-12 )
      << c.dStamina << " power " << c.dPower;
  }
}

// ============================================================ the ball

TEST_F( MotionPredictionTest, BallAfterCommand )
{
  struct Case
  {
    // posBall and velBall are the ball before the command, posExp and velExp one cycle later.
    // angAgentBody matters because the kick angle is relative to the body.
    const char   *strName;
    SoccerCommand soc;
    AngDeg        angAgentBody;
    VecPosition   posBall, velBall;
    VecPosition   posExp, velExp;
  };
  // A kick adds 0.027 per unit of power here: 50 x 0.027 = 1.35. Truncation is towards zero, so
  // -30.7 becomes -30 and the ball leaves at 90 - 30 = 60 degrees. In the last case 2 + 2.7 = 4.7
  // is cut to 2.7 before the ball moves.
  const Case cases[] =
  {
    { "no kick: rolls on", SoccerCommand( CMD_DASH, 100.0 ), 0,
      VecPosition( 5, 5 ), VecPosition( 1, 0 ),
      VecPosition( 6, 5 ), VecPosition( 0.94, 0 ) },
    // Power and angle are truncated: 50 along the body at 90.
    { "kick along the body", SoccerCommand( CMD_KICK, 50.7, 0.9 ), 90,
      VecPosition( 0, 0.385 ), VecPosition( 0, 0 ),
      VecPosition( 0, 0.385 + 1.35 ), VecPosition( 0, 1.35 * 0.94 ) },
    { "kick at -30.7: -30", SoccerCommand( CMD_KICK, 50.0, -30.7 ), 90,
      VecPosition( 0, 0.385 ), VecPosition( 0, 0 ),
      VecPosition( 0, 0.385 ) + VecPosition( 1.35, 60, POLAR ),
      VecPosition( 1.35 * 0.94, 60, POLAR ) },
    { "kick cut to ball_speed_max", SoccerCommand( CMD_KICK, 100.0, 0.0 ), 0,
      VecPosition( 0.385, 0 ), VecPosition( 2, 0 ),
      VecPosition( 0.385 + 2.7, 0 ), VecPosition( 2.7 * 0.94, 0 ) },
  };
  for( const Case &c : cases )
  {
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ),
                c.angAgentBody );
    placeBall( c.posBall, 0, c.velBall );
    // The effect of a kick depends on where the ball is seen. Touching and straight ahead it has
    // its full strength, which the expected speeds assume.
    seeBall( TOUCHING, 0 );
    VecPosition pos, vel;
    wm( ).predictBallInfoAfterCommand( c.soc, &pos, &vel );
    expectNear( c.posExp, pos, std::string( c.strName ) + ": position" );
    expectNear( c.velExp, vel, std::string( c.strName ) + ": velocity" );
    expectNear( c.posBall, wm( ).getBallPos( ),
                std::string( c.strName ) + ": stored" );
  }

  // Either result may be left out: a null position is accepted, and so is a call without both
  // pointers. These calls only have to return.
  VecPosition vel;
  wm( ).predictBallInfoAfterCommand( SoccerCommand( ), nullptr, &vel );
  wm( ).predictBallInfoAfterCommand( SoccerCommand( ) );
}

// =================================================== number of cycles

TEST_F( MotionPredictionTest, BallRollsAFractionalNumberOfCycles )
{
  placeBall( VecPosition( 0, 0 ), 0, VecPosition( 0, 1 ) );
  VecPosition posBall = wm( ).predictPosAfterNrCycles( OBJECT_BALL, 2.5 );
  // The sum of the decaying steps in closed form, which also holds for part of a cycle: about
  // 2.39, between 1.94 after two cycles and 2.82 after three.
  expectNear( VecPosition( 0, ( 1 - std::pow( 0.94, 2.5 ) ) / 0.06 ),
              posBall, "2.5 cycles" );
  expectNear( VecPosition( 0, 0 ),
              wm( ).predictPosAfterNrCycles( OBJECT_BALL, 0 ), "0 cycles" );

  // A given position and velocity replace the stored ones: 10 + 1 + 0.94 = 11.94. The last
  // argument decides whether the result is also written back to them.
  VecPosition pos( 10, 0 ), vel( 1, 0 );
  wm( ).predictPosAfterNrCycles( OBJECT_BALL, 2, 100, &pos, &vel, true );
  expectNear( VecPosition( 11.94, 0 ), pos, "written back" );
  expectNear( VecPosition( 0.94 * 0.94, 0 ), vel, "written back" );

  // The call above has overwritten both, so they are set again before the case that must leave
  // them alone.
  pos = VecPosition( 10, 0 );
  vel = VecPosition( 1, 0 );
  expectNear( VecPosition( 11.94, 0 ),
              wm( ).predictPosAfterNrCycles( OBJECT_BALL, 2, 100, &pos, &vel,
                                             false ), "result" );
  expectNear( VecPosition( 10, 0 ), pos, "not written back" );
}

// A player is simulated dash by dash, so half a cycle is dropped, unlike for the ball. Power 60
// gives 60 x 0.006 = 0.36 in one cycle.
TEST_F( MotionPredictionTest, PlayerDashesWholeCyclesOnly )
{
  setAgentVelocity( VecPosition( 0, 0 ) );
  // 0.6, then 0.24 + 0.6 = 0.84.
  expectNear( VecPosition( 1.44, 0 ),
              wm( ).predictPosAfterNrCycles( OBJECT_TEAMMATE_7, 2 ), "2" );
  expectNear( VecPosition( 1.44, 0 ),
              wm( ).predictPosAfterNrCycles( OBJECT_TEAMMATE_7, 2.5 ), "2.5" );
  expectNear( VecPosition( 1.44, 0 ), wm( ).predictAgentPos( 2, 100 ),
              "agent" );
  expectNear( VecPosition( 0.36, 0 ), wm( ).predictAgentPos( 1, 60 ),
              "power 60" );
}

// The agent's stored effort halves the dash, 100 x 0.006 x 0.5 = 0.3. The simulation must work on
// a copy, so the stored effort is checked afterwards.
TEST_F( MotionPredictionTest, AgentDashesWithItsOwnStamina )
{
  wm( ).agentRecord( ).setStamina( Stamina( 3000, 0.5, 1 ) );
  expectNear( VecPosition( 0.3, 0 ), wm( ).predictAgentPos( 1, 100 ),
              "effort 0.5" );
  EXPECT_EQ( 0.5, wm( ).getAgentEffort( ) );
}

// A body angle seen at most one cycle ago gives the direction. With an older one the dash goes
// along angle 0, so the 0.8 shows up in x instead of y.
TEST_F( MotionPredictionTest, OtherPlayerDashesAlongAFreshBodyAngleOnly )
{
  makeType3( );
  struct Case { int iAnglesAge; VecPosition posExp; };
  // Type 3 with the stamina (4000, 1, 1): 0.008 x 100 x effort 1.
  const Case cases[] =
  {
    { 0, VecPosition( 10, 0.8 ) },
    { 1, VecPosition( 10, 0.8 ) },
    { 2, VecPosition( 10.8, 0 ) },
    { 5, VecPosition( 10.8, 0 ) },
  };
  for( const Case &c : cases )
  {
    // Placing the opponent again in each pass starts every case from the same position; only the
    // age of the body angle differs.
    PlayerObject &opp = placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 0 ) );
    opp.setHeteroPlayerType( 3 );
    opp.setGlobalBodyAngle( 90, timeAgo( c.iAnglesAge ) );
    expectNear( c.posExp,
                wm( ).predictPosAfterNrCycles( OBJECT_OPPONENT_2, 1 ),
                "angles age " + std::to_string( c.iAnglesAge ) );
  }
}

// Neither a flag nor a player of unknown number is simulated: the given position comes back even
// with a velocity and a dash power, and the velocity is not decayed.
TEST_F( MotionPredictionTest, OtherObjectsDoNotMove )
{
  VecPosition pos( 3, 4 ), vel( 1, 1 );
  expectNear( pos, wm( ).predictPosAfterNrCycles( OBJECT_FLAG_C, 5, 100,
                                                  &pos, &vel ), "flag" );
  expectNear( VecPosition( 1, 1 ), vel, "flag velocity" );
  expectNear( pos, wm( ).predictPosAfterNrCycles( OBJECT_OPPONENT_UNKNOWN, 5,
                                                  100, &pos, &vel ),
              "unknown player" );
}

// The distance still to roll is speed / (1 - decay): 0.6 / 0.6 = 1 takes the agent from x = 1 to
// 2, and 0.3 / 0.6 = 0.5 for the given state.
TEST_F( MotionPredictionTest, FinalPositionAfterRollingOut )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 1, 1 ) );
  setAgentVelocity( VecPosition( 0.6, 0 ) );
  expectNear( VecPosition( 2, 1 ), wm( ).predictFinalAgentPos( ), "own" );

  VecPosition pos( 0, 0 ), vel( 0, 0.3 );
  expectNear( VecPosition( 0, 0.5 ), wm( ).predictFinalAgentPos( &pos, &vel ),
              "given" );

  // A decay of 1 never stops a moving agent.
  ss.setPlayerDecay( 1.0 );
  expectNear( VecPosition( UnknownDoubleValue, UnknownDoubleValue ),
              wm( ).predictFinalAgentPos( ), "decay 1" );
  // At rest there is nothing to roll out, so the position is the answer even where the formula
  // would divide by zero.
  vel = VecPosition( 0, 0 );
  expectNear( pos, wm( ).predictFinalAgentPos( &pos, &vel ),
              "decay 1 at rest" );
}

// ================================================ cycles for a distance

TEST_F( MotionPredictionTest, CyclesForADistanceAtFullPower )
{
  // Default type: speeds 0.6, 0.84, 0.936, 0.9744, 0.98976 cover 5 - 1.085
  // in 5 cycles; 60 m take 40 simulated cycles (39.33 m) and 20 at about
  // full speed for the rest beyond the kick distance.
  struct Case { double dDist; double dSpeed; int iExpected; };
  // A distance of 1.0 is already within the 1.085 that is subtracted, so no cycle is needed. For
  // 5.0, four cycles cover 3.35 of the 3.915 and the fifth reaches 4.34. For 60.0, 58.915 - 39.33
  // = 19.585 is left, hence 20 more cycles.
  const Case cases[] =
  {
    { 1.0,  0.0, 0 },
    { 5.0,  0.0, 5 },
    { 60.0, 0.0, 60 },
  };
  for( const Case &c : cases )
    EXPECT_EQ( c.iExpected,
               wm( ).predictNrCyclesForDistance( OBJECT_TEAMMATE_7, c.dDist,
                                                 c.dSpeed ) )
      << c.dDist << " from " << c.dSpeed;
}

TEST_F( MotionPredictionTest, CyclesForADistanceThatCannotBeCovered )
{
  // Without dash power only the initial speed moves the player. From 0.5 it rolls at most 0.5 /
  // 0.6 = 0.83, far less than the 8.915 needed.
  HeteroTypes::of( wm( ), 4 ).dDashPowerRate = 0.0;
  placePlayer( OBJECT_OPPONENT_8, VecPosition( 0, 0 ) )
    .setHeteroPlayerType( 4 );
  EXPECT_EQ( WorldModel::CYCLES_NOT_REACHABLE,
             wm( ).predictNrCyclesForDistance( OBJECT_OPPONENT_8, 10, 0 ) );
  EXPECT_EQ( WorldModel::CYCLES_NOT_REACHABLE,
             wm( ).predictNrCyclesForDistance( OBJECT_OPPONENT_8, 10, 0.5 ) );
  // The kick distance is tested first: a player that cannot move still needs 0 cycles for a ball
  // within its reach.
  EXPECT_EQ( 0, wm( ).predictNrCyclesForDistance( OBJECT_OPPONENT_8, 1, 0 ) );
}

TEST_F( MotionPredictionTest, CyclesForADistanceWithoutDecay )
{
  // With a decay of 1 the speed is steady after the first dash (0.6), and
  // the rest 10 - 0.6 - 1.085 is covered at that speed: 1 + 14 cycles.
  HeteroTypes::of( wm( ), 5 ).dPlayerDecay = 1.0;
  placePlayer( OBJECT_OPPONENT_8, VecPosition( 0, 0 ) )
    .setHeteroPlayerType( 5 );
  // The rest is 8.315, and 8.315 / 0.6 = 13.86 is rounded up to 14 whole cycles.
  EXPECT_EQ( 15,
             wm( ).predictNrCyclesForDistance( OBJECT_OPPONENT_8, 10, 0 ) );
}

// ============================================================ collision

TEST_F( MotionPredictionTest, CollisionWhenBallAndAgentMayOverlap )
{
  struct Case
  {
    const char   *strName;
    SoccerCommand soc;
    VecPosition   posBall, velBall;
    bool          bExpected;
  };
  // Both objects are moved one cycle and then compared with the touching distance 0.385. The dash
  // ends at 0.6, only 0.1 from the ball. The coming ball reaches 0.5, where the gap 0.115 is less
  // than its possible noise, 0.05 x 2.5 = 0.125. The kick takes away the speed towards the agent,
  // so that ball stays far off. A turn of 0 stands for doing nothing.
  const Case cases[] =
  {
    { "dash onto the ball", SoccerCommand( CMD_DASH, 100.0 ),
      VecPosition( 0.5, 0 ), VecPosition( 0, 0 ), true },
    { "stay: gap 0.115", SoccerCommand( CMD_TURN, 0.0 ),
      VecPosition( 0.5, 0 ), VecPosition( 0, 0 ), false },
    { "ball coming: noise 0.125 > 0.115", SoccerCommand( CMD_TURN, 0.0 ),
      VecPosition( 3, 0 ), VecPosition( -2.5, 0 ), true },
    { "ball coming, kicked away", SoccerCommand( CMD_KICK, 100.0, 0.0 ),
      VecPosition( 3, 0 ), VecPosition( -2.5, 0 ), false },
  };
  for( const Case &c : cases )
  {
    placeBall( c.posBall, 0, c.velBall );
    // The kick case needs the ball seen within reach, although its global position is 3 m away;
    // the cases without a kick are decided by the global positions.
    seeBall( 0.5, 0 );
    EXPECT_EQ( c.bExpected, wm( ).isCollisionAfterCommand( c.soc ) )
      << c.strName;
  }
}
