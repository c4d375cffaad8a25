// The main paths of the threat-based marking's central-pass cover, its neck
// policy and the sweeper's marking decision.

#include "FieldPlayerFixture.h"

#include <cmath>

class MarkingDecisionTest : public FieldPlayerFixture
{
protected:
  // The neck and view commands that doMarkVisualDecision queued.
  Queued markVisual( const SoccerCommand &soc )
  {
    act->emptyQueue( );
    player->doMarkVisualDecision( soc );
    return sendQueue( );
  }
};

// ------------------------------------------------ the central-pass cover

// The agent nearer to the ball-side point than the opponent marks it on the
// ball side; otherwise it goes to the goal-side point, or from there (within
// 2 m) closer to the ball-side point.
TEST_F( MarkingDecisionTest, CentralPassCoverByWhoIsNearerTheBallSidePoint )
{
  const VecPosition posOpp( -38, 8 ), posBall( -30, 25 );
  enum { MARK, TO_GOAL_SIDE, TO_BALL_SIDE };
  const struct { int iCase; } cases[] = { { MARK }, { TO_GOAL_SIDE },
                                          { TO_BALL_SIDE } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.iCase );
    newCycle( 3, VecPosition( -45, 0 ) );
    placeSeenBall( posBall );
    placeSeenPlayer( OBJECT_OPPONENT_9, posOpp );
    // the marking points depend on where the agent stands: found by
    // iteration for the agent placed relative to them
    VecPosition posAgent( -45, 0 ), posBallSide, posGoalSide;
    for( int i = 0; i < 30; i++ )
    {
      placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posAgent );
      placeSeenBall( posBall );
      placeSeenPlayer( OBJECT_OPPONENT_9, posOpp );
      posBallSide = player->getMarkingPosition( OBJECT_OPPONENT_9, 1.5,
                                                MARK_BALL );
      posGoalSide = player->getMarkingPosition( OBJECT_OPPONENT_9, 5,
                                                MARK_GOAL );
      if( c.iCase == MARK )
        posAgent = posBallSide + VecPosition( 0, 0.5 );
      else if( c.iCase == TO_GOAL_SIDE )
        posAgent = VecPosition( -50, -10 );
      else
        posAgent = posGoalSide + VecPosition( -1, 0 );
    }
    const double dOpp = posOpp.getDistanceTo( posBallSide );
    const double dMe  = posAgent.getDistanceTo( posBallSide );
    ASSERT_EQ( c.iCase == MARK, dMe <= dOpp );
    ASSERT_EQ( c.iCase == TO_BALL_SIDE,
               posAgent.getDistanceTo( posGoalSide ) < 2 );
    const SoccerCommand expected =
      c.iCase == MARK ? player->mark( OBJECT_OPPONENT_9, 1.5, MARK_BALL )
      : c.iCase == TO_GOAL_SIDE ? player->moveToPos( posGoalSide, 25, 3, false, 1 )
                                : player->moveToPos( posBallSide, 25, 3, false, 1 );
    expectSameCommand( expected, player->markCentralPass( OBJECT_OPPONENT_9 ) );
  }
}

// --------------------------------------------------- the neck policy

// The neck goes to the ball when it is not seen well, else to the marked
// opponent or the fastest teammate seen with at most 0.97, else to the
// side away from the neck; a view other than normal goes normal.
TEST_F( MarkingDecisionTest, NeckFollowsBallMarkedOpponentOrFastestTeammate )
{
  const SoccerCommand soc( CMD_TURN, 0.0 );

  // the ball seen 3 cycles ago (0.97)
  newCycle( 3, VecPosition( -40, 0 ) );
  wm( ).setAgentViewAngle( VA_WIDE );
  placeSeenBall( VecPosition( -20, 10 ), 3 );
  placeSeenPlayer( OBJECT_TEAMMATE_7, VecPosition( -19, 10 ) );
  Queued q = markVisual( soc );
  expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ), q.socNeck );
  SoccerCommand socNormal;
  socNormal.makeCommand( CMD_CHANGEVIEW, VA_NORMAL, VQ_HIGH );
  expectSameCommand( socNormal, q.socView );

  // the fastest teammate seen 5 cycles ago (0.95)
  newCycle( 3, VecPosition( -40, 0 ) );
  wm( ).setAgentViewAngle( VA_NORMAL );
  placeSeenBall( VecPosition( -20, 10 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_7, VecPosition( -19, 10 ), 5 );
  ASSERT_EQ( OBJECT_TEAMMATE_7,
             wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) );
  q = markVisual( soc );
  expectSameCommand( player->turnNeckToObject( OBJECT_TEAMMATE_7, soc ),
                     q.socNeck );
  EXPECT_EQ( CMD_ILLEGAL, q.socView.commandType );

  // the marked opponent seen 5 cycles ago comes before the teammate
  newCycle( 3, VecPosition( -40, 0 ) );
  placeSeenBall( VecPosition( -20, 10 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_7, VecPosition( -19, 10 ), 5 );
  placeSeenPlayer( OBJECT_OPPONENT_9, VecPosition( -38, 4 ), 5 );
  player->threatList( ).clear( );
  player->threatList( ).push_back( { OBJECT_OPPONENT_9, 1.0 } );
  player->doMarkDecision( );
  ASSERT_EQ( OBJECT_OPPONENT_9, player->getMarkOpponent( ) );
  q = markVisual( soc );
  expectSameCommand( player->turnNeckToObject( OBJECT_OPPONENT_9, soc ),
                     q.socNeck );

  // everything seen now: the neck turns to the side of the body away from
  // it (the body at 0, the neck at 30 or -30)
  player->threatList( ).clear( );
  for( AngDeg angNeck : { 30.0, -30.0 } )
  {
    newCycle( 3, VecPosition( -40, 0 ) );
    AgentObject &agent = wm( ).agentRecord( );
    agent.setGlobalNeckAngle( angNeck, wm( ).getCurrentTime( ) );
    agent.setBodyAngleRelToNeck( -angNeck );
    placeSeenBall( VecPosition( -20, 10 ) );
    placeSeenPlayer( OBJECT_TEAMMATE_7, VecPosition( -19, 10 ) );
    player->doMarkDecision( );
    q = markVisual( soc );
    const VecPosition posLook( -40, angNeck > 0 ? -1 : 1 );
    expectSameCommand( player->turnNeckToPoint( posLook, soc ), q.socNeck );
  }
}

// ------------------------------------------------ the sweeper's decision

// An opponent controlling the ball in the middle, a teammate fastest to it
// and free to tackle: the sweeper plays the one-on-one, saving stamina
// below the recovery threshold + 400.
TEST_F( MarkingDecisionTest, SweeperJoinsTheActiveDefender )
{
  for( double dExtra : { 500.0, 300.0 } )
  {
    SCOPED_TRACE( dExtra );
    newCycle( 3, VecPosition( -40, 0 ) );
    placeSeenBall( VecPosition( -25, 5 ) );
    placeSeenPlayer( OBJECT_OPPONENT_9, VecPosition( -25.5, 5 ) );
    placeSeenPlayer( OBJECT_TEAMMATE_4, VecPosition( -24, 5.5 ) );
    setStamina( recoveryThreshold( ) + dExtra );
    ASSERT_EQ( OBJECT_TEAMMATE_4,
               wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) );
    ASSERT_EQ( OBJECT_OPPONENT_9,
               wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL ) );
    SoccerCommand expected = player->vaskel1v1( );
    if( expected.commandType == CMD_DASH && dExtra < 400 )
      expected.dPower *= 0.8;
    expectSameCommand( expected, player->doSweeperMarkDecision( ) );
  }
}

// The ball deep in the own half with an opponent in front of the goal: the
// sweeper defends the goal line 5 m out.
TEST_F( MarkingDecisionTest, SweeperCoversTheCentralPassNearTheGoal )
{
  newCycle( 3, VecPosition( -43, 2 ) );
  placeSeenBall( VecPosition( -42, 25 ) );
  placeSeenPlayer( OBJECT_OPPONENT_9, VecPosition( -42, 3 ) );
  placeSeenPlayer( OBJECT_OPPONENT_7, VecPosition( -41.5, 25.5 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_2, VecPosition( -38, 22 ), 30 );
  expectSameCommand( player->defendGoalLine( 5.0 ),
                     player->doSweeperMarkDecision( ) );
}

// Otherwise it keeps its place: far from it, a walk there (at 0.8 of the
// dash with the ball above x -32) or, tired, a turn to the ball; at its
// place it watches the ball.
TEST_F( MarkingDecisionTest, SweeperKeepsItsPlaceOrWatchesTheBall )
{
  const VecPosition posBall( 10, -20 );
  newCycle( 3, VecPosition( 0, 0 ) );
  placeSeenBall( posBall );
  const VecPosition posHome = wm( ).getStrategicPosition( );
  placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posHome + VecPosition( -10, 0 ) );
  placeSeenBall( posBall );
  SoccerCommand expected = player->moveToPos(
    posHome, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 );
  ASSERT_EQ( CMD_DASH, expected.commandType );
  expected.dPower *= 0.8;
  expectSameCommand( expected, player->doSweeperMarkDecision( ) );

  setStamina( recoveryThreshold( ) + 800 );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ),
                     player->doSweeperMarkDecision( ) );

  setStamina( ss.getStaminaMax( ) );
  placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posHome, 0 );
  placeSeenBall( posBall );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ),
                     player->doSweeperMarkDecision( ) );
  const AngDeg angBall = ( posBall - posHome ).getDirection( );
  placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posHome, angBall );
  placeSeenBall( posBall );
  EXPECT_EQ( CMD_ILLEGAL, player->doSweeperMarkDecision( ).commandType );
}
