// The running decision of a player without the ball (standing still near
// home, the run home with its dash scaling, the cooperative runs of the
// attackers and the wing midfielder) and the attacking vision.

#include "FieldPlayerFixture.h"

#include "adjuststamina.h"

#include <cmath>

class RunStrategyTest : public FieldPlayerFixture
{
protected:
  // The agent as shirt iNr at pos with the ball at posBall and teammate
  // shirt 1 far away; a teammate standing on the ball gives the side the
  // ball when bOurBall.
  void setUp( int iNr, VecPosition pos, VecPosition posBall,
              bool bOurBall = false, AngDeg ang = 0 )
  {
    newCycle( iNr, pos, ang );
    placeSeenBall( posBall );
    if( bOurBall )
      placeSeenPlayer( iNr == 4 ? OBJECT_TEAMMATE_8 : OBJECT_TEAMMATE_4,
                       posBall + VecPosition( 0.3, 0 ) );
  }

  VecPosition home( ) { return wm( ).getStrategicPosition( -1, FT_ILLEGAL ); }

  SoccerCommand runTo( VecPosition pos, AngDeg ang = -1 )
  {
    return player->moveToPos( pos, ang < 0 ? ps.getPlayerWhenToTurnAngle( )
                                           : ang, 0.0, false, 1 );
  }
};

// ------------------------------------------------------ standing still

// Home within 1.5 + |agent x - ball x| / 10 of the agent: stand still (turn
// to the ball); a little farther: run home.
TEST_F( RunStrategyTest, StandsStillNearHomeAndRunsHomeBeyondTheMargin )
{
  const struct { bool bBallAtOwnX; double dExtra; RunStrategyT expected; }
  cases[] = {
    { true, 0.0, RUNNOTHING }, { true, 0.1, RUNDEFAULT },
    // (the margin with a fractional part, less the rounding of the distance)
    { false, -1e-9, RUNNOTHING }, { false, 0.1, RUNDEFAULT },
  };
  for( const auto &c : cases )
  {
    // a central defender: no cooperative run; the home depends on the
    // ball, so the ball at the home's own x is found by iteration
    setUp( 3, VecPosition( -30, 5 ), VecPosition( 10, -20 ) );
    VecPosition posBall( 10, -20 );
    for( int i = 0; c.bBallAtOwnX && i < 50; i++ )
    {
      posBall.setX( home( ).getX( ) );
      placeSeenBall( posBall );
    }
    const VecPosition posHome = home( );
    const double dDist = 1.5 +
      std::fabs( posHome.getX( ) - posBall.getX( ) ) / 10 + c.dExtra;
    placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT,
                posHome + VecPosition( 0, dDist ) );
    placeSeenBall( posBall );
    ASSERT_NEAR( posHome.getX( ), home( ).getX( ), 1e-6 );
    SCOPED_TRACE( dDist );
    EXPECT_EQ( c.expected, player->getPlayerRunStrategyType( DEFENDER ) );
    const SoccerCommand expected =
      c.expected == RUNNOTHING ? player->turnBodyToObject( OBJECT_BALL )
                               : player->getRunDefaultCommand( );
    expectSameCommand( expected, player->getFinalRunCommand( ) );
  }
}

// ------------------------------------------------------- the default run

// A defender's dash home is scaled by the ball's x: 0.3 above -10, 0.7 above
// -40, unchanged at -40 and below.
TEST_F( RunStrategyTest, DefenderScalesTheDashHomeByTheBallsX )
{
  const struct { double dBallX, dFactor; } cases[] = {
    { -10.0, 0.7 }, { -9.9, 0.3 }, { -40.0, 1.0 }, { -39.9, 0.7 },
    { 20.0, 0.3 },
  };
  for( const auto &c : cases )
  {
    setUp( 3, VecPosition( 0, 0 ), VecPosition( c.dBallX, 30 ) );
    // stand 10 m straight behind home, facing it
    const VecPosition posHome = home( );
    placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posHome + VecPosition( -10, 0 ) );
    placeSeenBall( VecPosition( c.dBallX, 30 ) );
    const SoccerCommand socRun = runTo( posHome );
    ASSERT_EQ( CMD_DASH, socRun.commandType );
    const SoccerCommand soc = player->getRunDefaultCommand( );
    ASSERT_EQ( CMD_DASH, soc.commandType );
    EXPECT_NEAR( socRun.dPower * c.dFactor, soc.dPower, 1e-9 ) << c.dBallX;
  }
}

// The others pass the dash through the stamina-based adjustment (not the
// set plays' positioning rule, which would turn a tired player to the ball).
TEST_F( RunStrategyTest, OtherRolesUseTheStaminaBasedAdjustment )
{
  setUp( 7, VecPosition( 0, 0 ), VecPosition( -20, 30 ) );
  const VecPosition posHome = home( );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, posHome + VecPosition( -10, 0 ) );
  placeSeenBall( VecPosition( -20, 30 ) );
  setStamina( recoveryThreshold( ) + 100 );
  Adjuststamina adjust( &wm( ), &ss, &ps, &formations, player.get( ) );
  const SoccerCommand socRun = runTo( posHome );
  ASSERT_EQ( CMD_DASH, socRun.commandType );
  const SoccerCommand expected = adjust.adjustDashPowerForPosition( socRun );
  const SoccerCommand soc = player->getRunDefaultCommand( );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( expected.dPower, soc.dPower, 1e-9 );
  EXPECT_LT( soc.dPower, socRun.dPower );
  EXPECT_NE( player->adjustDashPowerForPosition( socRun ).commandType,
             soc.commandType );
}

// ------------------------------------------------- the centre attacker

// The run line x 44.5 and the y beside the ball, clamped towards the side
// of the ball; a ball on the agent's own y counts as above it (sign -1).
TEST_F( RunStrategyTest, CentreAttackerRunsToTheLineBesideTheBall )
{
  const struct { VecPosition posBall; double dY; } cases[] = {
    { VecPosition( 5, 0 ), 2.0 },     // same y: b.y + 10 clamped to 2
    { VecPosition( 5, -5 ), 2.0 },    // above: -5 + 10 = 5, clamped to 2
    { VecPosition( 5, -15 ), -5.0 },  // above: -15 + 10
    { VecPosition( 5, 5 ), -2.0 },    // below: 5 - 10 clamped to -2
    { VecPosition( 5, 30 ), 10.0 },   // below: 30 - 10 clamped to 10
  };
  for( const auto &c : cases )
  {
    setUp( 9, VecPosition( 10, 0 ), c.posBall, true );
    ASSERT_TRUE( wm( ).isBallInOurPossesion( ) );
    SoccerCommand soc;
    ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
    expectSameCommand( runTo( VecPosition( 44.5, c.dY ) ), soc );
    // the running decision returns the cooperative run
    expectSameCommand( soc, player->getFinalRunCommand( ) );
  }
}

TEST_F( RunStrategyTest, CentreAttackerFollowsTheLastDefenderAndTheDeepBall )
{
  // the last defender at x 30: the run stops 1 m before it
  setUp( 9, VecPosition( 10, 0 ), VecPosition( 5, 0 ), true );
  placeSeenPlayer( OBJECT_OPPONENT_4, VecPosition( 30, 3 ) );
  placeSeenPlayer( OBJECT_OPPONENT_1, VecPosition( 50, 0 ), 0, true );
  ASSERT_EQ( OBJECT_OPPONENT_4, wm( ).getLastOpponentDefender( ) );
  SoccerCommand soc;
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( VecPosition( 29, 2 ) ), soc );

  // a wide ball beyond x 38 ahead of the agent: 4 m behind it, y 4 toward it
  setUp( 9, VecPosition( 35, 0 ), VecPosition( 45, 20 ), true );
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( VecPosition( 44.5, 4 ) ), soc );
}

TEST_F( RunStrategyTest, CentreAttackerStaysWithoutTheBallOrFarAhead )
{
  SoccerCommand soc( CMD_ILLEGAL );
  // the opponents have the ball
  setUp( 9, VecPosition( 10, 0 ), VecPosition( 5, 0 ) );
  placeSeenPlayer( OBJECT_OPPONENT_7, VecPosition( 5.3, 0 ) );
  EXPECT_FALSE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  // our ball in the own half more than 18 m behind the agent
  setUp( 9, VecPosition( 10, 0 ), VecPosition( -8.5, 0 ), true );
  EXPECT_FALSE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  // a set play
  setUp( 9, VecPosition( 10, 0 ), VecPosition( 5, 0 ), true );
  wm( ).setPlayMode( PM_KICK_IN_LEFT );
  EXPECT_FALSE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
  // already there
  setUp( 9, VecPosition( 44.5, 2 ), VecPosition( 40, 2 ), true );
  EXPECT_FALSE( player->isRunCooperatingSituation( ATTACKER, soc ) );
}

// --------------------------------------------------- the wing attacker

// The forward run needs the ball beyond x 32; at 32 the support run to
// home is made.
TEST_F( RunStrategyTest, WingAttackerRunsForwardOnlyBeyondX32 )
{
  setUp( 11, VecPosition( 25, -10 ), VecPosition( 32.5, -5 ), true );
  ASSERT_LT( home( ).getY( ), 0 );
  SoccerCommand soc;
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( VecPosition( 48.5, -8 ), 25 ), soc );

  setUp( 11, VecPosition( 25, -10 ), VecPosition( 32, -5 ), true );
  const VecPosition posHome = home( );
  ASSERT_GT( VecPosition( 25, -10 ).getDistanceTo( posHome ), 2 );
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( posHome ), soc );
}

// Level with the ball: just behind it, wide; a close opponent in the way
// is dodged by 4 m towards the ball's side.
TEST_F( RunStrategyTest, WingAttackerKeepsBehindTheBallAndDodges )
{
  setUp( 11, VecPosition( 40, -12 ), VecPosition( 41, -5 ), true );
  SoccerCommand soc;
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( VecPosition( 40.9, -10 ), 25 ), soc );

  setUp( 11, VecPosition( 40, -12 ), VecPosition( 41, -5 ), true );
  placeSeenPlayer( OBJECT_OPPONENT_5, VecPosition( 42, -10 ) );
  ASSERT_TRUE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  expectSameCommand( runTo( VecPosition( 40.9, -6 ), 25 ), soc );
}

TEST_F( RunStrategyTest, WingAttackerMakesNoSupportRunFarFromTheBall )
{
  SoccerCommand soc( CMD_ILLEGAL );
  setUp( 11, VecPosition( 0, -30 ), VecPosition( 20, 10 ), true );
  ASSERT_GE( VecPosition( 0, -30 ).getDistanceTo( VecPosition( 20, 10 ) ), 25 );
  EXPECT_FALSE( player->isRunCooperatingSituation( ATTACKER, soc ) );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
}

// ------------------------------------------------- the wing midfielder

// 8 m behind the ball on the home y, at 0.8 of the dash; within 2 m of that
// point no run.
TEST_F( RunStrategyTest, WingMidfielderRunsToEightMetresBehindTheBall )
{
  setUp( 7, VecPosition( -20, -14 ), VecPosition( 10, -14 ), true );
  const VecPosition posTarget( 2, home( ).getY( ) );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, posTarget + VecPosition( -10, 0 ) );
  placeSeenBall( VecPosition( 10, -14 ) );
  SoccerCommand soc;
  ASSERT_TRUE( player->isRunCooperatingSituation( MIDFIELDER, soc ) );
  SoccerCommand expected = runTo( posTarget );
  ASSERT_EQ( CMD_DASH, expected.commandType );
  expected.dPower *= 0.8;
  expectSameCommand( expected, soc );

  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, posTarget + VecPosition( -2, 0 ) );
  placeSeenBall( VecPosition( 10, -14 ) );
  EXPECT_FALSE( player->isRunCooperatingSituation( MIDFIELDER, soc ) );
}

// --------------------------------------------------- entries by role

TEST_F( RunStrategyTest, GoalkeeperHoldsTheBallAndFacesItWithoutARole )
{
  setUp( 1, VecPosition( -45, 0 ), VecPosition( -44.5, 0 ) );
  expectSameCommand( player->holdBall( ), player->getFinalKickableCommand( ) );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ),
                     player->getFinalRunCommand( ) );
}

// ---------------------------------------------------- attacking vision

class AttackingVisionTest : public RunStrategyTest
{
protected:
  // The neck command that doAttackingVisual queued, or CMD_ILLEGAL.
  SoccerCommand visualNeck( const SoccerCommand &soc )
  {
    act->emptyQueue( );
    player->doAttackingVisual( soc );
    return sendQueue( ).socNeck;
  }
};

// Shirt 9 looks at a goalkeeper seen with confidence in (0.88, 0.98)
// beyond x 32.5; at 0.98 it looks at the wing attackers instead.
TEST_F( AttackingVisionTest, CentreForwardLooksAtTheGoalieOnlyWhenUnsure )
{
  const struct { int iGoalieAge; ObjectT expected; } cases[] = {
    { 5, OBJECT_OPPONENT_1 },   // 0.95
    { 2, OBJECT_TEAMMATE_11 },  // 0.98
  };
  for( const auto &c : cases )
  {
    setUp( 9, VecPosition( 35, 0 ), VecPosition( 36, 0 ) );
    placeSeenPlayer( OBJECT_OPPONENT_1, VecPosition( 50, 2 ), c.iGoalieAge,
                     true );
    placeSeenPlayer( OBJECT_TEAMMATE_11, VecPosition( 38, -15 ), 5 );
    ASSERT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
    const SoccerCommand soc( CMD_DASH, 50.0 );
    const SoccerCommand expected = player->turnNeckToObject( c.expected, soc );
    expectSameCommand( expected, visualNeck( soc ) );
  }
}

// Shirt 11 looks at shirt 9 in the window and then, beyond x 42.5, at the
// point (42.5, 0); the last command put counts.
TEST_F( AttackingVisionTest, WingAttackerLooksAtTheCentreForward )
{
  setUp( 11, VecPosition( 40, -10 ), VecPosition( 41, -10 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_9, VecPosition( 45, 5 ), 5 );
  const SoccerCommand soc( CMD_TURN, 0.0 );
  expectSameCommand( player->turnNeckToObject( OBJECT_TEAMMATE_9, soc ),
                     visualNeck( soc ) );

  setUp( 11, VecPosition( 43, -10 ), VecPosition( 44, -10 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_9, VecPosition( 45, 5 ), 5 );
  expectSameCommand( player->turnNeckToPoint( VecPosition( 42.5, 0 ), soc ),
                     visualNeck( soc ) );

  // shirt 9 seen now (confidence 1.0) is not in the window: nothing
  setUp( 11, VecPosition( 40, -10 ), VecPosition( 41, -10 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_9, VecPosition( 45, 5 ), 0 );
  EXPECT_EQ( CMD_ILLEGAL, visualNeck( soc ).commandType );
}

// An agent other than shirts 7 to 11 leaves the neck to the visual
// system's scan.
TEST_F( AttackingVisionTest, OthersLeaveTheNeckToTheScan )
{
  setUp( 4, VecPosition( 35, 0 ), VecPosition( 36, 0 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_9, VecPosition( 45, 5 ), 5 );
  EXPECT_EQ( CMD_TURNNECK, visualNeck( SoccerCommand( CMD_TURN, 0.0 ) )
                             .commandType );
}
