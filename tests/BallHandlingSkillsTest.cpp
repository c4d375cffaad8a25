// The ball-handling skills: dribbling, passing, kicking past an opponent,
// clearing, holding the ball and the dribble point. Each skill chooses a
// target and an end speed and hands them to a kick skill, so most cases
// check the returned command against that kick skill called with the
// target and speed that the situation calls for.

#include "SkillTestFixture.h"

#include <cmath>
#include <string>

namespace
{

class BallHandlingSkillsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 100 ); }
};

void expectSame( const SoccerCommand &expected, const SoccerCommand &actual )
{
  EXPECT_EQ( expected.commandType, actual.commandType );
  if( expected.commandType == actual.commandType &&
      expected.commandType != CMD_ILLEGAL )
  {
    EXPECT_NEAR( expected.dPower, actual.dPower, 1e-9 );
    EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-9 );
  }
}

// The point where the ray from org in direction ang meets the line p1-p2.
VecPosition rayMeetsLine( VecPosition org, AngDeg ang, VecPosition p1,
                          VecPosition p2 )
{
  return Line::makeLineFromPositionAndAngle( org, ang ).getIntersection(
    Line::makeLineFromTwoPoints( p1, p2 ) );
}

// ----------------------------------------------------------------- dribble

TEST_F( BallHandlingSkillsTest, DribbleTurnsWithTheBallWhenTheBodyIsTooFarOff )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  SoccerCommand soc = player.dribble( 25, DRIBBLE_SLOW );
  expectSame( player.turnWithBallTo( 25, 45, 0.2 ), soc );
  EXPECT_EQ( CMD_TURN, soc.commandType );   // a still ball stays in reach

  soc = player.dribble( 15, DRIBBLE_SLOW );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  expectSame( player.kickTo( VecPosition( 5, 15, POLAR ), 0.5 ), soc );
}

TEST_F( BallHandlingSkillsTest, DribbleKickLengthByKindAndOpponentDistance )
{
  struct Case { DribbleT kind; double dOpp; double dLength; };
  const Case cases[] = {
    { DRIBBLE_WITHBALL, 2.0, 4.0 },  { DRIBBLE_WITHBALL, 1.0, 4.8 },
    { DRIBBLE_SLOW,     2.0, 5.0 },  { DRIBBLE_SLOW,     1.0, 6.0 },
    { DRIBBLE_FAST,     2.0, 10.0 }, { DRIBBLE_FAST,     1.0, 12.0 },
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( static_cast<int>( c.kind ) * 10 + c.dOpp );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.5, 0 );
    putOpponent( OBJECT_OPPONENT_4, VecPosition( 0, -c.dOpp ) );
    SoccerCommand soc = player.dribble( 0, c.kind );
    EXPECT_EQ( CMD_KICK, soc.commandType );
    expectSame( player.kickTo( VecPosition( c.dLength, 0 ), 0.5 ), soc );
  }
}

TEST_F( BallHandlingSkillsTest, DribbleAimsInsideTheSideAndGoalLines )
{
  struct Case { VecPosition posAgent; AngDeg ang; DribbleT kind;
                VecPosition posAim; };
  const Case cases[] = {
    { VecPosition( 0, 29 ),   90, DRIBBLE_WITHBALL, VecPosition( 0, 31 ) },
    { VecPosition( 0, -29 ), -90, DRIBBLE_WITHBALL, VecPosition( 0, -31 ) },
    { VecPosition( 47, 0 ),    0, DRIBBLE_SLOW,     VecPosition( 49.5, 0 ) },
  };
  for( const Case &c : cases )
  {
    setAgent( c.posAgent, c.ang );
    putBallRel( 0.5, 0 );
    SoccerCommand soc = player.dribble( c.ang, c.kind );
    SoccerCommand socAim = player.kickTo( c.posAim, 0.5 );
    ASSERT_GE( socAim.dPower, 7.0 );
    expectSame( socAim, soc );
  }
}

TEST_F( BallHandlingSkillsTest, DribbleWalksAfterTheBallInsteadOfATinyKick )
{
  // The ball rolls already at the speed that takes it to the dribble point
  // with the end speed wanted: the kick would be tiny.
  setAgent( VecPosition( 0, 0 ), 0 );
  const double dSpeed = wm( ).getKickSpeedToTravel( 4.5, 0.5 );
  putBallRel( 0.5, 0, VecPosition( dSpeed, 0 ) );
  ASSERT_LT( player.kickTo( VecPosition( 5, 0 ), 0.5 ).dPower, 7.0 );
  SoccerCommand socIntercept = player.intercept( false );
  ASSERT_FALSE( wm( ).isCollisionAfterCommand( socIntercept ) );

  SoccerCommand soc = player.dribble( 0, DRIBBLE_SLOW );
  expectSame( socIntercept, soc );
  EXPECT_NE( CMD_KICK, soc.commandType );
}

// ----------------------------------------------------------------- passes

TEST_F( BallHandlingSkillsTest, DirectPassUsesTheEndSpeedOfItsKind )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  const VecPosition pos( 15, 5 );
  expectSame( player.kickTo( pos, 1.2 ), player.directPass( pos, PASS_NORMAL ) );
  expectSame( player.kickTo( pos, 1.8 ), player.directPass( pos, PASS_FAST ) );
  EXPECT_EQ( CMD_ILLEGAL, player.directPass( pos, PASS_ILLEGAL ).commandType );
  // the two kinds give different kicks
  EXPECT_NE( player.directPass( pos, PASS_NORMAL ).dPower,
             player.directPass( pos, PASS_FAST ).dPower );
}

TEST_F( BallHandlingSkillsTest, LeadingPassAimsBesideTheReceiver )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 15, 0 ) );
  const DirectionT dirs[] = { DIR_ILLEGAL, DIR_CENTER, DIR_NORTH, DIR_SOUTH };
  for( const DirectionT dir : dirs )
  {
    VecPosition posAim( 15, 0 );
    if( dir != DIR_ILLEGAL && dir != DIR_CENTER )
      posAim += VecPosition( 3.0, SoccerTypes::getAngleFromDirection( dir ),
                             POLAR );
    expectSame( player.kickTo( posAim, 1.2 ),
                player.leadingPass( OBJECT_TEAMMATE_9, 3.0, dir ) );
  }
  EXPECT_NE( player.leadingPass( OBJECT_TEAMMATE_9, 3.0, DIR_NORTH ).dAngle,
             player.leadingPass( OBJECT_TEAMMATE_9, 3.0, DIR_SOUTH ).dAngle );
}

TEST_F( BallHandlingSkillsTest, ShootPositionOnLineLiesOnTheSegmentThroughTheGap )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  // no opponents: the whole angle is the gap, so the ball goes along its
  // bisector
  const VecPosition posBall = wm( ).getBallPos( );
  const VecPosition p1( 20, -10 ), p2( 20, 10 );
  AngDeg angLargest = 0;
  VecPosition pos = player.getShootPositionOnLine( p1, p2, &angLargest );
  EXPECT_NEAR( 20.0, pos.getX( ), 1e-6 );
  const AngDeg angBisector = ( ( p1 - posBall ).getDirection( ) +
                               ( p2 - posBall ).getDirection( ) ) / 2;
  EXPECT_NEAR( rayMeetsLine( posBall, angBisector, p1, p2 ).getY( ),
               pos.getY( ), 1e-6 );
  EXPECT_GT( angLargest, 0 );

  // an opponent in the lower half pushes the point into the upper one
  putOpponent( OBJECT_OPPONENT_3, VecPosition( 10, 2 ) );
  pos = player.getShootPositionOnLine( p1, p2, &angLargest );
  EXPECT_NEAR( 20.0, pos.getX( ), 1e-6 );
  EXPECT_LT( pos.getY( ), -2.0 );
  EXPECT_GE( pos.getY( ), -10.0 );
}

TEST_F( BallHandlingSkillsTest, EndSpeedForPassByTheReceiversCycles )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  const double dDecay = ss.getBallDecay( );
  struct Case { VecPosition posPass; VecPosition posReceiver; };
  const Case cases[] = {
    { VecPosition( 20, 0 ), VecPosition( 20, 3 ) },    // fast ball: capped
    { VecPosition( 20, 0 ), VecPosition( 20, 12 ) },   // slow receiver
    { VecPosition( 8.5, 0 ), VecPosition( 8.5, 6 ) },  // in between
    { VecPosition( 20, 0 ), VecPosition( 20, 0.5 ) },  // already there
  };
  for( const Case &c : cases )
  {
    placePlayer( OBJECT_TEAMMATE_9, c.posReceiver );
    const int n = wm( ).predictNrCyclesToPoint( OBJECT_TEAMMATE_9, c.posPass );
    const double dDist = wm( ).getBallPos( ).getDistanceTo( c.posPass );
    double dExpected = 0.6;
    if( n > 0 )
    {
      // the first speed that covers dDist in n cycles, at most the maximum
      double dFirst = dDist * ( 1 - dDecay ) / ( 1 - std::pow( dDecay, n ) );
      dFirst = std::min( dFirst, ss.getBallSpeedMax( ) );
      const double dEnd = dFirst * std::pow( dDecay, n );
      if( dEnd > 1.2 )
        dExpected = 1.2;
      else if( dEnd >= 0.6 && n <= 10 )
        dExpected = dEnd;
    }
    SCOPED_TRACE( n );
    EXPECT_NEAR( dExpected,
                 player.getEndSpeedForPass( OBJECT_TEAMMATE_9, c.posPass ),
                 1e-6 );
  }
  // the receiver far from the point needs more than 10 cycles: 0.6
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 20, 12 ) );
  ASSERT_GT( wm( ).predictNrCyclesToPoint( OBJECT_TEAMMATE_9,
                                           VecPosition( 20, 0 ) ), 10 );
  EXPECT_DOUBLE_EQ( 0.6, player.getEndSpeedForPass( OBJECT_TEAMMATE_9,
                                                    VecPosition( 20, 0 ) ) );
}

TEST_F( BallHandlingSkillsTest, ThroughPassKicksToTheShootingPoint )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 20, -10 ) );
  const VecPosition posEnd( 20, 10 );
  AngDeg angMax = 0;
  const VecPosition posShoot = player.getShootPositionOnLine(
    VecPosition( 20, -10 ), posEnd, &angMax );
  expectSame( player.kickTo( posShoot,
                player.getEndSpeedForPass( OBJECT_TEAMMATE_9, posShoot ) ),
              player.throughPass( OBJECT_TEAMMATE_9, posEnd, &angMax ) );
}

// -------------------------------------------------------- outplayOpponent

TEST_F( BallHandlingSkillsTest, OutplayOpponentKickLengthIsCapped )
{
  // far from the opponent goal 12 m, beyond x = 30 only 10 m
  struct Case { double dX; double dAhead; };
  const Case cases[] = { { 25, 12 }, { 35, 10 } };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.dX, 0 ), 0 );
    putBallRel( 0.5, 0 );
    // an opponent well behind and aside: the equal-distance point is far
    putOpponent( OBJECT_OPPONENT_6, VecPosition( c.dX - 15, 20 ) );
    VecPosition posTo( -1, -1 );
    SoccerCommand soc = player.outplayOpponent(
      OBJECT_OPPONENT_6, VecPosition( c.dX + 15, 0 ), &posTo );
    const VecPosition posExpected( c.dX + c.dAhead, 0 );
    EXPECT_NEAR( posExpected.getX( ), posTo.getX( ), 1e-9 );
    EXPECT_NEAR( 0, posTo.getY( ), 1e-9 );
    expectSame( player.kickTo( posExpected, 0.5 ), soc );
  }
}

TEST_F( BallHandlingSkillsTest, OutplayOpponentAimsShortOfTheEqualDistancePoint )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  // opponent at (10, 6): agent and opponent are equally far from (6.8, 0),
  // too short (<= 7), and the opponent is not farther from its foot point
  // (10, 0) than the agent (6 - 0.3 < 10): no point
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 10, 6 ) );
  EXPECT_EQ( CMD_ILLEGAL, player.outplayOpponent(
    OBJECT_OPPONENT_6, VecPosition( 20, 0 ) ).commandType );

  // opponent at (10, 9): x = (81 - 100) / 20 + 10 = 9.05: aim 2.5 m short
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 10, 9 ) );
  VecPosition posTo;
  SoccerCommand soc = player.outplayOpponent( OBJECT_OPPONENT_6,
                                              VecPosition( 20, 0 ), &posTo );
  EXPECT_NEAR( 9.05 - 2.5, posTo.getX( ), 1e-9 );
  expectSame( player.kickTo( VecPosition( 6.55, 0 ), 0.5 ), soc );
}

TEST_F( BallHandlingSkillsTest, OutplayOpponentRejections )
{
  struct Case { const char *strWhat; VecPosition posAgent; VecPosition pos;
                ObjectT o; VecPosition posOpp; bool bOtherInCone; };
  const Case cases[] = {
    // point only 2 m ahead ("calculated point too close")
    { "too close", VecPosition( 0, 0 ), VecPosition( 2, 0 ),
      OBJECT_OPPONENT_6, VecPosition( 5, 6 ), false },
    // another opponent in the cone towards the point
    { "cone", VecPosition( 0, 0 ), VecPosition( 20, 0 ),
      OBJECT_ILLEGAL, VecPosition( 0, 0 ), true },
    // the point lies in a corner: (47.5, 30)
    { "corner", VecPosition( 40, 30 ), VecPosition( 50, 30 ),
      OBJECT_ILLEGAL, VecPosition( 0, 0 ), false },
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.strWhat );
    makeWorldModel( );
    SetUp( );
    SkillTestPlayer p( &wm( ), &ss, &ps );
    setAgent( c.posAgent, 0 );
    putBallRel( 0.5, 0 );
    if( c.o != OBJECT_ILLEGAL )
      putOpponent( c.o, c.posOpp );
    if( c.bOtherInCone )
      putOpponent( OBJECT_OPPONENT_3, c.posAgent + VecPosition( 6, 0.5 ) );
    VecPosition posTo( -7, -7 );
    EXPECT_EQ( CMD_ILLEGAL, p.outplayOpponent( c.o, c.pos, &posTo ).commandType );
    EXPECT_EQ( VecPosition( -7, -7 ), posTo );   // not written
  }
}

TEST_F( BallHandlingSkillsTest, OutplayOpponentNotInACornerKicks )
{
  setAgent( VecPosition( 40, 25 ), 0 );
  putBallRel( 0.5, 0 );
  VecPosition posTo;
  // no opponent: the kick goes dMaxDist - 2.5 = 7.5 m ahead, to (47.5, 25)
  SoccerCommand soc = player.outplayOpponent( OBJECT_ILLEGAL,
                                              VecPosition( 50, 25 ), &posTo );
  EXPECT_NEAR( 47.5, posTo.getX( ), 1e-9 );
  expectSame( player.kickTo( VecPosition( 47.5, 25 ), 0.5 ), soc );
}

TEST_F( BallHandlingSkillsTest, OutplayOpponentLevelWithTheAgentGivesAFiniteKick )
{
  // The opponent's foot point on the kick line is the agent's own spot: the
  // agent is nearer every point ahead, so the full length minus the margin
  // is taken rather than dividing by a zero distance.
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 0, 5 ) );
  VecPosition posTo( -7, -7 );
  SoccerCommand soc = player.outplayOpponent( OBJECT_OPPONENT_6,
                                              VecPosition( 20, 0 ), &posTo );
  EXPECT_NEAR( 9.5, posTo.getX( ), 1e-9 );
  EXPECT_NEAR( 0, posTo.getY( ), 1e-9 );
  EXPECT_TRUE( std::isfinite( soc.dPower ) );
  expectSame( player.kickTo( VecPosition( 9.5, 0 ), 0.5 ), soc );
}

TEST_F( BallHandlingSkillsTest, OutplayOpponentFacingThePointAndNearerIsRejected )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  // opponent at (3, 4): equal distance at 7 / 6 + 3 = 4.17 <= 7, and the
  // opponent is more than 0.3 m farther from its foot point than the agent:
  // the kick goes the full 12 m, to (12, 0), 9.85 m from the opponent
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 3, 4 ) );
  VecPosition posTo;
  SoccerCommand soc = player.outplayOpponent( OBJECT_OPPONENT_6,
                                              VecPosition( 20, 0 ), &posTo );
  EXPECT_NEAR( 12, posTo.getX( ), 1e-9 );
  expectSame( player.kickTo( VecPosition( 12, 0 ), 0.5 ), soc );

  // seen now facing the point: 9.85 - 1 is not more than the agent's 12
  PlayerObject &opp = playerRecord( OBJECT_OPPONENT_6 );
  const AngDeg angFacing = ( VecPosition( 12, 0 ) - VecPosition( 3, 4 ) ).getDirection( );
  opp.setGlobalBodyAngle( angFacing, wm( ).getCurrentTime( ) );
  opp.setTimeGlobalAngles( wm( ).getCurrentTime( ) );
  EXPECT_EQ( CMD_ILLEGAL, player.outplayOpponent(
    OBJECT_OPPONENT_6, VecPosition( 20, 0 ) ).commandType );

  // the same view three cycles old no longer counts
  opp.setTimeGlobalAngles( timeAgo( 3 ) );
  EXPECT_EQ( CMD_KICK, player.outplayOpponent(
    OBJECT_OPPONENT_6, VecPosition( 20, 0 ) ).commandType );
}

// -------------------------------------------------------------- clearBall

TEST_F( BallHandlingSkillsTest, ClearBallTowardsTheSegmentOfItsKind )
{
  struct Case { ClearBallT type; SideT side; VecPosition posBall;
                VecPosition posLeft; VecPosition posRight; double dSpeed; };
  const double c = 5.0;   // clear_ball_dist
  const Case cases[] = {
    { CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL, VecPosition( -30, 10 ),
      VecPosition( 0, c - 34 ), VecPosition( 0, 34 - c ), 0.5 },
    { CLEAR_BALL_DEFENSIVE, SIDE_LEFT, VecPosition( -30, 10 ),
      VecPosition( 0, c - 34 ), VecPosition( 0, 0 ), 0.5 },
    { CLEAR_BALL_OFFENSIVE, SIDE_RIGHT, VecPosition( 0, 10 ),
      VecPosition( 36 - c, 0 ), VecPosition( 36 - c, 34 - c ), 0.25 },
    { CLEAR_BALL_OFFENSIVE_SIDE, SIDE_RIGHT, VecPosition( 10, 20 ),
      VecPosition( 31, 15 ), VecPosition( 31, 26 ), 2.7 },
    { CLEAR_BALL_OFFENSIVE_SIDE, SIDE_RIGHT, VecPosition( 25, 20 ),
      VecPosition( 31, 15 ), VecPosition( 31, 26 ), 1.2 },
    { CLEAR_BALL_OFFENSIVE_SIDE, SIDE_LEFT, VecPosition( 10, -20 ),
      VecPosition( 31, -26 ), VecPosition( 31, -15 ), 2.7 },
    { CLEAR_BALL_GOAL, SIDE_RIGHT, VecPosition( 40, 5 ),
      VecPosition( 34, 0 ), VecPosition( 47.5, 0 ), 2.7 },
    { CLEAR_BALL_GOAL, SIDE_ILLEGAL, VecPosition( 46, -5 ),
      VecPosition( 47.5, 0 ), VecPosition( 36, 0 ), 2.7 },
  };
  for( const Case &k : cases )
  {
    SCOPED_TRACE( static_cast<int>( k.type ) * 100 + k.posBall.getX( ) );
    setAgent( k.posBall - VecPosition( 0.5, 0 ), 0 );
    putBallRel( 0.5, 0 );
    // no opponents: the ball goes along the bisector of the segment
    const AngDeg angLeft  = ( k.posLeft - k.posBall ).getDirection( );
    const AngDeg angRight = ( k.posRight - k.posBall ).getDirection( );
    const VecPosition posAim = rayMeetsLine( k.posBall,
      ( angLeft + angRight ) / 2, k.posLeft, k.posRight );
    AngDeg angMax = 0;
    SoccerCommand soc = player.clearBall( k.type, k.side, &angMax );
    EXPECT_EQ( CMD_KICK, soc.commandType );
    expectSame( player.kickTo( posAim, k.dSpeed ), soc );
  }
}

TEST_F( BallHandlingSkillsTest, ClearBallWithoutASegment )
{
  setAgent( VecPosition( 39.5, 0 ), 0 );
  putBallRel( 0.5, 0 );
  EXPECT_EQ( CMD_ILLEGAL,
             player.clearBall( CLEAR_BALL_GOAL, SIDE_ILLEGAL ).commandType );
  EXPECT_EQ( CMD_ILLEGAL,
             player.clearBall( CLEAR_BALL_ILLEGAL, SIDE_ILLEGAL ).commandType );
}

// ---------------------------------------------------------------- holdBall

TEST_F( BallHandlingSkillsTest, HoldBallPutsTheBallAwayFromTheOpponent )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0 );
  // no opponent known: away from (-1000, -1000), i.e. towards 45 degrees
  expectSame( player.kickBallCloseToBody( 45, 0.52 ), player.holdBall( ) );

  putOpponent( OBJECT_OPPONENT_5, VecPosition( 0, 3 ) );      // on the right
  SoccerCommand soc = player.holdBall( );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  expectSame( player.kickBallCloseToBody( -90, 0.52 ), soc );
}

// ---------------------------------------------------------- getDribblePoint

TEST_F( BallHandlingSkillsTest, DribblePointByKind )
{
  struct Case { DribbleT kind; double dAhead; double dReported; };
  const Case cases[] = {
    { DRIBBLE_WITHBALL, 5.0, 4.0 }, { DRIBBLE_SLOW, 8.0, 3.8 },
    { DRIBBLE_FAST, 14.0, 12.0 },   { DRIBBLE_ILLEGAL, 0.0, -5.0 },
  };
  setAgent( VecPosition( 0, 0 ), 30 );
  for( const Case &c : cases )
  {
    double dDist = -5.0;
    VecPosition pos = player.getDribblePoint( c.kind, &dDist );
    EXPECT_NEAR( c.dReported, dDist, 1e-12 );
    EXPECT_NEAR( 0, pos.getDistanceTo( VecPosition( c.dAhead, 30, POLAR ) ),
                 1e-9 );
  }
}

TEST_F( BallHandlingSkillsTest, DribblePointStaysInTheField )
{
  double dDist = 0;
  // towards the goal line: 2 m inside it
  setAgent( VecPosition( 40, 0 ), 0 );
  VecPosition pos = player.getDribblePoint( DRIBBLE_FAST, &dDist );
  EXPECT_NEAR( 50.5, pos.getX( ), 1e-6 );
  EXPECT_NEAR( 0, pos.getY( ), 1e-6 );
  // towards the side line
  setAgent( VecPosition( 0, 28 ), 90 );
  pos = player.getDribblePoint( DRIBBLE_SLOW, &dDist );
  EXPECT_NEAR( 0, pos.getX( ), 1e-6 );
  EXPECT_NEAR( 32, pos.getY( ), 1e-6 );
  // along the side line beyond y = 31 with the body nearly straight
  setAgent( VecPosition( 0, 32 ), 2 );
  pos = player.getDribblePoint( DRIBBLE_WITHBALL, &dDist );
  EXPECT_NEAR( 0, pos.getDistanceTo( VecPosition( 0, 32 ) +
                                     VecPosition( 5, 2, POLAR ) ), 1e-9 );
}

}  // namespace
