// The dribble planner: the dash test, the look-ahead of a forward kick, the
// turn, run and kick phases of the dribble, and the avoidance of close
// opponents. Commands are compared with the skills they are built from and
// checked by what they do to the ball in the world model's kick model.

#include "Logger.h"
#include "SkillTestFixture.h"
#include "vaskelDribble.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const char *strWhat )
{
  EXPECT_EQ( expected.commandType, actual.commandType ) << strWhat;
  EXPECT_NEAR( expected.dPower, actual.dPower, 1e-9 ) << strWhat;
  EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-9 ) << strWhat;
}

class DribblePlannerTest : public SkillTestFixture
{
protected:
  std::ostringstream log;

  void SetUp( ) override
  {
    newCycle( 100 );
    Log.setOutputStream( log );
    Log.addLogRange( 710, 730 );
  }

  void TearDown( ) override { Log.setOutputStream( std::cout ); }

  bool logged( const std::string &str ) const
  {
    return log.str( ).find( str ) != std::string::npos;
  }

  // An opponent dDist from the agent at ang relative to the body.
  void putOpponentRel( ObjectT obj, double dDist, AngDeg ang,
                       bool bGoalie = false, int iAge = 0 )
  {
    const VecPosition rel( dDist, wm( ).getAgentGlobalBodyAngle( ) + ang,
                           POLAR );
    PlayerObject &opp = placePlayer( obj, wm( ).getAgentGlobalPosition( ) +
                                     rel, iAge, bGoalie );
    opp.setRelativePosition( rel, wm( ).getCurrentTime( ) );
  }
};

// ---------------------------------------------------------- margins, covered

TEST_F( DribblePlannerTest, DribbleRadiusBlendsKickDistanceAndBodySize )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  EXPECT_NEAR( 0.805, player.getDribbleRadius( ), 1e-9 );
}

TEST_F( DribblePlannerTest, CoveredByReachOfOpponentInNextCycle )
{
  struct Case
  {
    const char *strWhat;
    VecPosition posOpp;
    VecPosition posBall;
    bool        bGoalie;
    int         iAge;
    bool        bCovered;
  };
  // The agent stands at (0, 0). Field player: kick distance 1.085 + 1.2 +
  // 0.1; 0.8 of the speed with the agent in between; the goalkeeper adds
  // catchable_area_l - kickable_margin.
  const std::vector<Case> cases = {
    { "field player inside",  VecPosition( 0, 3 ), VecPosition( 0, 0.62 ),
      false, 0, true },
    { "field player outside", VecPosition( 0, 3 ), VecPosition( 0, 0.61 ),
      false, 0, false },
    { "agent in between, inside",  VecPosition( 1.5, 0 ),
      VecPosition( -0.64, 0 ), false, 0, true },
    { "agent in between, outside", VecPosition( 1.5, 0 ),
      VecPosition( -0.65, 0 ), false, 0, false },
    { "goalkeeper inside",  VecPosition( 0, 4 ), VecPosition( 0, 0.32 ),
      true, 0, true },
    { "goalkeeper outside", VecPosition( 0, 4 ), VecPosition( 0, 0.31 ),
      true, 0, false },
    { "too far from the agent", VecPosition( 5.1, 0 ), VecPosition( 4, 0 ),
      false, 0, false },
    { "not seen in the last see", VecPosition( 0, 3 ), VecPosition( 0, 2 ),
      false, 1, false },
  };
  setAgent( VecPosition( 0, 0 ), 0 );
  for( const Case &c : cases )
  {
    const ObjectT obj = c.bGoalie ? OBJECT_OPPONENT_1 : OBJECT_OPPONENT_6;
    placePlayer( obj, c.posOpp, c.iAge, c.bGoalie );
    EXPECT_EQ( c.bCovered, player.covered( c.posBall, obj ) ) << c.strWhat;
    placePlayer( obj, VecPosition( -40, 30 ), 50 );   // out of the way
  }
}

// ------------------------------------------------------------ avoidance

TEST_F( DribblePlannerTest, AvoidEnemyAngleWithoutCloseOpponent )
{
  setAgent( VecPosition( 0, 0 ), 30 );
  // With no opponent at all the first sector wins.
  EXPECT_EQ( 0, player.avoidEnemyAngle( ) );

  putOpponentRel( OBJECT_OPPONENT_3, 5.1, 90 );
  EXPECT_EQ( UnknownAngleValue, player.avoidEnemyAngle( ) );
  EXPECT_TRUE( logged( "closest opp too far or illegal" ) );
}

TEST_F( DribblePlannerTest, AvoidEnemyAngleFacesAwayFromOpponents )
{
  struct Case
  {
    const char *strWhat;
    AngDeg angOpp1; double dDist1; bool bGoalie1;
    AngDeg angOpp2; double dDist2;
    AngDeg angBest;    // relative to the body
  };
  const std::vector<Case> cases = {
    // One close opponent only (the second has weight 0 at 6 m): the sector
    // opposite it; with the far one counted it would move towards it.
    { "one opponent", 90, 2, false, 0, 6, -90 },
    // Equal weights at 0 and 90: away from both, at -135.
    { "two field players", 0, 3, false, 90, 3, -135 },
    // The goalkeeper counts double: the direction turns away from it.
    { "goalkeeper counts double", 0, 3, true, 90, 3, -150 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 40 );
    putOpponentRel( c.bGoalie1 ? OBJECT_OPPONENT_1 : OBJECT_OPPONENT_3,
                    c.dDist1, c.angOpp1, c.bGoalie1 );
    putOpponentRel( OBJECT_OPPONENT_4, c.dDist2, c.angOpp2 );
    EXPECT_NEAR( c.angBest, player.avoidEnemyAngle( ), 1e-9 ) << c.strWhat;
    placePlayer( OBJECT_OPPONENT_1, VecPosition( -40, 30 ), 50 );
    placePlayer( OBJECT_OPPONENT_3, VecPosition( -40, 30 ), 50 );
    placePlayer( OBJECT_OPPONENT_4, VecPosition( -40, 30 ), 50 );
  }
}

TEST_F( DribblePlannerTest, AvoidEnemyAngleTieOfOppositeOpponents )
{
  // Two equal opponents in opposite directions give every sector the same
  // priority in exact arithmetic; the rounding of the sums decides.
  setAgent( VecPosition( 0, 0 ), 0 );
  putOpponentRel( OBJECT_OPPONENT_3, 2, 90 );
  putOpponentRel( OBJECT_OPPONENT_4, 2, -90 );
  // The sector sums (single-precision angles, cosines) come out highest
  // for sector 1, so the rule gives 15 degrees rather than sector 0.
  EXPECT_EQ( 15, player.avoidEnemyAngle( ) );
}

TEST_F( DribblePlannerTest, DribbleAvoidEnemyPutsBallAwayFromOpponent )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0 );
  putOpponentRel( OBJECT_OPPONENT_3, 2, 90 );
  const AngDeg avang = player.avoidEnemyAngle( );
  ASSERT_NEAR( -90, avang, 1e-9 );

  SoccerCommand soc( CMD_TURN, 7.0 );
  const bool bOk = player.dribbleAvoidEnemy( soc );
  // A kick of ratio 0.7 that leaves the ball slower than the agent's
  // running speed keeps it; otherwise the gentler kick of ratio 0.4.
  VecPosition posPred, velPred;
  wm( ).predictBallInfoAfterCommand( player.kickBallCloseToBody( avang, 0.7 ),
                                     &posPred, &velPred );
  const bool bFast = velPred.getMagnitude( ) > 1.1 * 1.2 * 0.4;
  EXPECT_EQ( !bFast, bOk );
  expectSameCommand( player.kickBallCloseToBody( avang, bFast ? 0.4 : 0.7 ),
                     soc, "avoid kick" );
  EXPECT_EQ( CMD_KICK, soc.commandType );
}

TEST_F( DribblePlannerTest, DribbleAvoidEnemyRefusals )
{
  struct Case
  {
    const char *strWhat;
    VecPosition posAgent;
    double      dBallDist;
    AngDeg      angOpp;
    double      dOppDist;
    const char *strLog;
  };
  const std::vector<Case> cases = {
    { "ball not kickable", VecPosition( 0, 0 ), 1.2, 90, 2,
      "dribbleAvoidEnemy(): err ball not kickable" },
    // The opponent inside the field pushes the ball over the side line.
    { "out of field", VecPosition( 0, 33.6 ), 0.6, -90, 2,
      "avoid opp cause out of field" },
    { "no close opponent", VecPosition( 0, 0 ), 0.6, 90, 5.5,
      "dribbleAvoidEnemy(): no close opponent to avoid" },
  };
  for( const Case &c : cases )
  {
    setAgent( c.posAgent, 0 );
    putBallRel( c.dBallDist, 0 );
    putOpponentRel( OBJECT_OPPONENT_3, c.dOppDist, c.angOpp );
    SoccerCommand soc( CMD_TURN, 7.0 );
    EXPECT_FALSE( player.dribbleAvoidEnemy( soc ) ) << c.strWhat;
    EXPECT_EQ( CMD_TURN, soc.commandType ) << c.strWhat;
    EXPECT_EQ( 7.0, soc.dAngle ) << c.strWhat;
    EXPECT_TRUE( logged( c.strLog ) ) << c.strWhat;
  }
}

// ------------------------------------------------------- dash test

TEST_F( DribblePlannerTest, BallInTrajectoryVerdicts )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  const VecPosition posAgent( 0, 0 );
  const Stamina sta = wm( ).getAgentStamina( );
  struct Case
  {
    const char *strWhat;
    VecPosition posBall, velBall, velAgent;
    AngDeg      holdAng;
    bool        bResult, bMustKick;
    const char *strLog;   // null: nothing logged
  };
  const std::vector<Case> cases = {
    // Running at full speed with the ball rolling along at the side.
    { "ball kept", VecPosition( 0, 0.6 ), VecPosition( 1.0, 0 ),
      VecPosition( 0.4, 0 ), 120, true, false, nullptr },
    { "ball on the other side", VecPosition( 0, -0.6 ), VecPosition( 1.0, 0 ),
      VecPosition( 0.4, 0 ), 120, false, true,
      "ballInTrajectory() dash cause wrong direction" },
    { "ball behind", VecPosition( -0.35, 0.606 ), VecPosition( 0, 0 ),
      VecPosition( 0, 0 ), 120, false, true, "ballInTrajectory() ball dropped" },
    // Straight ahead after the dash: angle 0 is no wrong side, but the
    // agent runs into the ball.
    { "ball straight ahead", VecPosition( 0.6, 0 ), VecPosition( 0, 0 ),
      VecPosition( 0, 0 ), 120, false, false,
      "ballInTrajectory() dash will cause collision" },
  };
  for( const Case &c : cases )
  {
    log.str( "" );
    bool bMustKick = !c.bMustKick;
    EXPECT_EQ( c.bResult,
               player.ballInTrajectory( 0, c.holdAng, c.posBall, c.velBall,
                                        posAgent, c.velAgent, sta,
                                        &bMustKick ) ) << c.strWhat;
    EXPECT_EQ( c.bMustKick, bMustKick ) << c.strWhat;
    if( c.strLog != nullptr )
    {
      EXPECT_TRUE( logged( c.strLog ) ) << c.strWhat << ": " << log.str( );
    }
    else
    {
      EXPECT_FALSE( logged( "ballInTrajectory()" ) ) << c.strWhat;
    }
  }
}

TEST_F( DribblePlannerTest, CanKeepWithBallLooksAheadByPlanLength )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 60 );
  // A kick that the agent cannot follow at all.
  EXPECT_FALSE( player.canKeepWithBall( 2, VecPosition( 2.5, 0 ) ) );
  EXPECT_TRUE( logged( "canKeepWithBall() ball drop next cyc" ) );

  // Plans of 2 and 4 dashes test the same cycles; 3 tests one more.
  bool bThreeDiffers = false;
  for( double dSpeed = 0.0; dSpeed <= 1.6; dSpeed += 0.05 )
  {
    const VecPosition vel( dSpeed, 0 );
    const bool b2 = player.canKeepWithBall( 2, vel );
    const bool b3 = player.canKeepWithBall( 3, vel );
    EXPECT_EQ( b2, player.canKeepWithBall( 4, vel ) ) << dSpeed;
    EXPECT_EQ( b2, player.canKeepWithBall( 7, vel ) ) << dSpeed;
    if( b3 )
    {
      EXPECT_TRUE( b2 ) << dSpeed;
    }
    bThreeDiffers = bThreeDiffers || ( b2 && !b3 );
  }
  EXPECT_TRUE( bThreeDiffers );
  EXPECT_TRUE( logged( "canKeepWithBall() can catch ball in (3) cyc" ) );
}

// ---------------------------------------------------------- vaskelDribble

TEST_F( DribblePlannerTest, TurnPhaseStartsBeyondFifteenDegrees )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 90 );
  const SoccerCommand socRun = player.vaskelDribble( 15, 120, 1.0 );
  EXPECT_NE( CMD_TURN, socRun.commandType );
  EXPECT_FALSE( logged( "vaskelDribble() should turn with ball" ) );

  const SoccerCommand socTurn = player.vaskelDribble( 15.5, 120, 1.0 );
  EXPECT_TRUE( logged( "vaskelDribble() ball in good position, turn directly" ) );
  expectSameCommand( player.turnBodyToPoint( VecPosition( 1, 15.5, POLAR ), 1 ),
                     socTurn, "turn" );
  EXPECT_EQ( CMD_TURN, socTurn.commandType );
  EXPECT_NEAR( 15.5, socTurn.dAngle, 1e-6 );
}

TEST_F( DribblePlannerTest, TurnPhaseByNextBallDistance )
{
  struct Case
  {
    double dNextDist;
    double dSpeed;
    int    iWhich;   // 0 turn, 1 freeze, 2 kick close at the desired angle
  };
  const std::vector<Case> cases = {
    { 0.6, 0.0, 0 }, { 0.3, 0.2, 1 }, { 0.3, 0.05, 2 }, { 1.0, 0.0, 2 },
  };
  const AngDeg dribAng = 60;
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    // The ball comes to rest at dNextDist beside the agent next cycle.
    const VecPosition vel( c.dSpeed, -90, POLAR );
    placeBall( VecPosition( c.dNextDist, 90, POLAR ) - vel, 0, vel );
    const SoccerCommand soc = player.vaskelDribble( dribAng, 120, 1.0 );
    const SoccerCommand expected[] = {
      player.turnBodyToPoint( VecPosition( 1, dribAng, POLAR ), 1 ),
      player.freezeBall( ),
      player.kickBallCloseToBody( dribAng, 0.16 ) };
    expectSameCommand( expected[c.iWhich], soc, "turn phase" );
    EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  }
}

TEST_F( DribblePlannerTest, RunPhaseDashesWhileTheBallRollsAlong )
{
  setAgent( VecPosition( 0, 0 ), 0, VecPosition( 0.4, 0 ) );
  putBallRel( 0.6, 90, VecPosition( 1.0, 0 ) );
  const SoccerCommand soc = player.vaskelDribble( 0, 120, 0.8 );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( 80, soc.dPower, 1e-9 );
}

TEST_F( DribblePlannerTest, RunPhaseKickLeadsTheBallToTheHoldSide )
{
  struct Case { double dDist; AngDeg angBall; AngDeg angWished; };
  // Behind the agent (over 110 degrees) the hold side is mirrored forward.
  const std::vector<Case> cases = { { 0.5, 150, 60 }, { 0.95, 100, 120 } };
  for( const Case &c : cases )
  {
    log.str( "" );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( c.dDist, c.angBall );
    const VecPosition posBall = wm( ).getBallPos( );
    const SoccerCommand soc = player.vaskelDribble( 0, 120, 1.0 );
    ASSERT_EQ( CMD_KICK, soc.commandType ) << c.angBall;
    const std::string strLog = log.str( );
    const size_t iPos = strLog.find( "dashStep(" );
    ASSERT_NE( std::string::npos, iPos ) << strLog;
    const int iDashes = std::stoi( strLog.substr( iPos + 9 ) );
    ASSERT_GE( iDashes, 1 );
    ASSERT_LE( iDashes, 7 );
    EXPECT_TRUE( logged( "vaskelDribble() kick forward cyc " +
                         std::to_string( iDashes + 1 ) ) );

    // The kicked ball heads for the wished place beside the agent after
    // the kick cycle and the plan's dashes, not for the other hold place.
    VecPosition posPred, velPred;
    wm( ).predictBallInfoAfterCommand( soc, &posPred, &velPred );
    const AngDeg angKick = ( posPred - posBall ).getDirection( );
    VecPosition pos( 0, 0 ), vel( 0, 0 );
    wm( ).predictPosAfterNrCycles( OBJECT_TEAMMATE_7, 1, 0, &pos, &vel );
    const VecPosition posDashed = wm( ).predictPosAfterNrCycles(
      OBJECT_TEAMMATE_7, iDashes, 100, &pos, &vel, false );
    auto offTarget = [&]( AngDeg angRel )
    {
      const VecPosition posTarget = posDashed +
        VecPosition( player.getDribbleRadius( ), angRel, POLAR );
      return std::fabs( VecPosition::normalizeAngle(
        ( posTarget - posBall ).getDirection( ) - angKick ) );
    };
    EXPECT_LT( offTarget( c.angWished ), 2.0 ) << c.angBall << strLog;
    EXPECT_LT( 2 * offTarget( c.angWished ), offTarget( 180 - c.angWished ) )
      << c.angBall;
  }
}

// ----------------------------------------------------- vaskelSmartDribble

TEST_F( DribblePlannerTest, SmartDribbleHoldsOnTheBallsSide )
{
  struct Case { AngDeg angBall; AngDeg holdAng; };
  const std::vector<Case> cases = { { 0, -120 }, { 30, 120 }, { -30, -120 } };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, c.angBall );
    const SoccerCommand soc = player.vaskelSmartDribble( 0 );
    expectSameCommand( player.vaskelDribble( 0, c.holdAng, 1.0 ), soc,
                       "same side" );
    EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  }
  // The side matters: a ball straight ahead is kicked differently.
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0 );
  const SoccerCommand socMinus = player.vaskelDribble( 0, -120, 1.0 );
  const SoccerCommand socPlus  = player.vaskelDribble( 0, 120, 1.0 );
  EXPECT_GT( std::fabs( socMinus.dAngle - socPlus.dAngle ) +
             std::fabs( socMinus.dPower - socPlus.dPower ), 1e-3 );
}

TEST_F( DribblePlannerTest, SmartDribbleAvoidsCoveringOpponent )
{
  struct Case { double dOppDist; bool bCloseToBall; };
  // The avoidance kick would leave the ball too fast: with the opponent
  // within 2 of the ball the agent dribbles past it, else it keeps the
  // gentler kick that the avoidance wrote.
  const std::vector<Case> cases = { { 2.5, true }, { 2.8, false } };
  for( const Case &c : cases )
  {
    log.str( "" );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, 30 );
    putOpponentRel( OBJECT_OPPONENT_3, c.dOppDist, 45 );
    const SoccerCommand soc = player.vaskelSmartDribble( 0 );
    EXPECT_TRUE( logged( "opp(3) needed avoided" ) ) << log.str( );

    SoccerCommand socAvoid = player.vaskelDribble( 0, 120, 1.0 );
    ASSERT_FALSE( player.dribbleAvoidEnemy( socAvoid ) );
    if( c.bCloseToBall )
    {
      EXPECT_TRUE( logged( "Avoid failed, dribble fwd pass him" ) );
      expectSameCommand( player.dribble( 0, DRIBBLE_FAST ), soc, "past" );
    }
    else
    {
      EXPECT_TRUE( logged( "Avoid failed, so hold ball close" ) );
      expectSameCommand( player.kickBallCloseToBody(
                           player.avoidEnemyAngle( ), 0.4 ), soc, "hold" );
      expectSameCommand( socAvoid, soc, "hold" );
    }
    EXPECT_EQ( CMD_KICK, soc.commandType );
  }
}

TEST_F( DribblePlannerTest, SmartDribbleWithoutCoveringOpponentDribbles )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 30 );
  // Within 5 m, but too far to reach the ball next cycle.
  putOpponentRel( OBJECT_OPPONENT_3, 4.8, -150 );
  const SoccerCommand soc = player.vaskelSmartDribble( 0 );
  EXPECT_FALSE( logged( "needed avoided" ) );
  expectSameCommand( player.vaskelDribble( 0, 120, 1.0 ), soc, "plain" );
}

} // namespace
