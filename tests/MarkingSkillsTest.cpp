// Marking an opponent or the ball, the goalkeeper's guard point before its
// goal and its reaction to a shot. The skills choose between a turn and a
// move; the cases check which, and the point or direction it is aimed at.

#include "SkillTestFixture.h"

#include <cmath>

namespace
{

class MarkingSkillsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 100 ); }

  void setAgent( VecPosition pos, AngDeg angBody,
                 ObjectT obj = OBJECT_TEAMMATE_4 )
  {
    placeAgent( obj, SIDE_LEFT, pos, angBody );
  }

  double halfGoal( ) { return ss.getGoalWidth( ) / 2.0; }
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

// ------------------------------------------------------ getMarkingPosition

TEST_F( MarkingSkillsTest, MarkingPositionTakesTheOpponentOneMetreBack )
{
  setAgent( VecPosition( -30, 0 ), 0 );
  placeBall( VecPosition( -20, 10 ) );
  struct Case { VecPosition posOpp; VecPosition posUsed; };
  const Case cases[] = {
    { VecPosition( -40, 5 ),   VecPosition( -41, 5 ) },
    { VecPosition( -48.5, 5 ), VecPosition( -48.5, 5 ) },
    { VecPosition( -49, -3 ),  VecPosition( -49, -3 ) },
  };
  const MarkT marks[] = { MARK_GOAL, MARK_BALL, MARK_BISECTOR };
  for( const Case &c : cases )
    for( const MarkT m : marks )
    {
      placePlayer( OBJECT_OPPONENT_9, c.posOpp );
      const VecPosition posExpected =
        wm( ).getMarkingPosition( c.posUsed, 2.0, m );
      EXPECT_EQ( posExpected,
                 player.getMarkingPosition( OBJECT_OPPONENT_9, 2.0, m ) );
    }
  // towards the ball the point lies 2 m from (-41, 5) on the ball's side
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -40, 5 ) );
  const VecPosition pos =
    player.getMarkingPosition( OBJECT_OPPONENT_9, 2.0, MARK_BALL );
  const VecPosition posTowardsBall = VecPosition( -41, 5 ) +
    VecPosition( 2.0, ( VecPosition( -20, 10 ) - VecPosition( -41, 5 ) ).getDirection( ),
                 POLAR );
  EXPECT_NEAR( 0, pos.getDistanceTo( posTowardsBall ), 1e-9 );
}

// -------------------------------------------------------------------- mark

TEST_F( MarkingSkillsTest, MarkPlayerTurnsSidewaysWhenCloseElseMoves )
{
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -30, 5 ) );
  struct Case { VecPosition posBall; double dFromMark; };
  const Case cases[] = {
    { VecPosition( -10, 20 ), 1.9 },    // ball on the right of the opponent
    { VecPosition( -10, -20 ), 1.9 },   // on the left
    { VecPosition( -10, 20 ), 2.0 },    // too far: move
  };
  for( const Case &c : cases )
  {
    placeBall( c.posBall );
    setAgent( VecPosition( 0, 0 ), 0 );
    const VecPosition posMark =
      player.getMarkingPosition( OBJECT_OPPONENT_9, 3.0, MARK_BALL );
    const VecPosition posAgent = posMark + VecPosition( c.dFromMark, 0 );
    setAgent( posAgent, 0 );
    SoccerCommand soc = player.mark( OBJECT_OPPONENT_9, 3.0, MARK_BALL );
    if( c.dFromMark < 2.0 )
    {
      const AngDeg angOpp =
        ( VecPosition( -30, 5 ) - posAgent ).getDirection( );
      const AngDeg angBall = ( c.posBall - posAgent ).getDirection( );
      // the ball lies clockwise (+) or anticlockwise (-) of the opponent
      const AngDeg angSide = VecPosition::normalizeAngle( angBall - angOpp );
      const AngDeg ang = VecPosition::normalizeAngle(
        angOpp + ( angSide > 0 ? 80 : -80 ) );
      EXPECT_EQ( CMD_TURN, soc.commandType );
      expectSame( player.turnBodyToPoint( posAgent +
                                          VecPosition( 1.0, ang, POLAR ), 1 ),
                  soc );
    }
    else
      expectSame( player.moveToPos( posMark, 25, 3.0, false, 1 ), soc );
  }
}

TEST_F( MarkingSkillsTest, MarkBallTurnsToTheBallWhenClose )
{
  placeBall( VecPosition( -20, 10 ) );
  setAgent( VecPosition( 0, 0 ), 0 );
  const VecPosition posMark =
    player.getMarkingPosition( OBJECT_BALL, 4.0, MARK_BISECTOR );
  setAgent( posMark + VecPosition( 1.4, 0 ), 0 );
  expectSame( player.turnBodyToObject( OBJECT_BALL ),
              player.mark( OBJECT_BALL, 4.0, MARK_BISECTOR ) );
  setAgent( posMark + VecPosition( 1.6, 0 ), 0 );
  expectSame( player.moveToPos( posMark, 30, 3.0, false, 1 ),
              player.mark( OBJECT_BALL, 4.0, MARK_BISECTOR ) );
}

// ---------------------------------------------------------- defendGoalLine

TEST_F( MarkingSkillsTest, DefendGoalLineGuardPoint )
{
  // The guard point is found through the move it produces: the keeper far
  // in front of the line walks backwards to it.
  struct Case { VecPosition posBall; VecPosition posDefend; };
  const double h = 7.01;   // half the goal width
  const Case cases[] = {
    { VecPosition( -30, 0 ), VecPosition( -50, 0 ) },   // straight ahead
    { VecPosition( -45, 30 ), VecPosition( -50, h ) },  // far to one side
    { VecPosition( -45, -30 ), VecPosition( -50, -h ) },
  };
  ASSERT_NEAR( h, halfGoal( ), 1e-9 );
  for( const Case &c : cases )
  {
    placeBall( c.posBall );
    setAgent( VecPosition( -40, 0 ), 180, OBJECT_TEAMMATE_1 );
    SoccerCommand soc = player.defendGoalLine( 2.5 );
    expectSame( player.moveToPos( c.posDefend, 30, -1.0, true, 1 ), soc );
    setAgent( VecPosition( -52, 0 ), 0, OBJECT_TEAMMATE_1 );
    soc = player.defendGoalLine( 2.5 );
    expectSame( player.moveToPos( c.posDefend, 30, -1.0, false, 1 ), soc );
  }
}

TEST_F( MarkingSkillsTest, DefendGoalLineBisectsTheAngleToThePosts )
{
  // ball at (-40, 4): the lines to the posts cross x = -50 at L and R; the
  // guard point divides L-R in the ratio of the ball's distances to them
  const VecPosition posBall( -40, 4 );
  placeBall( posBall );
  const double h = halfGoal( );
  const double t = 10.0 / 12.5;
  const VecPosition L( -50, 4 + t * ( -h - 4 ) ), R( -50, 4 + t * ( h - 4 ) );
  const double dL = posBall.getDistanceTo( L ), dR = posBall.getDistanceTo( R );
  const VecPosition posDefend( -50, L.getY( ) + ( R.getY( ) - L.getY( ) ) *
                                      dL / ( dL + dR ) );
  setAgent( VecPosition( -40, 0 ), 180, OBJECT_TEAMMATE_1 );
  expectSame( player.moveToPos( posDefend, 30, -1.0, true, 1 ),
              player.defendGoalLine( 2.5 ) );
  // the bisector direction: equal angles to both posts
  const AngDeg a1 = ( VecPosition( -52.5, -h ) - posBall ).getDirection( );
  const AngDeg a2 = ( VecPosition( -52.5, h ) - posBall ).getDirection( );
  const AngDeg aD = ( posDefend - posBall ).getDirection( );
  EXPECT_NEAR( std::fabs( VecPosition::normalizeAngle( aD - a1 ) ),
               std::fabs( VecPosition::normalizeAngle( a2 - aD ) ), 1e-6 );
}

TEST_F( MarkingSkillsTest, DefendGoalLineToleranceByBallInPenaltyArea )
{
  struct Case { VecPosition posBall; double dAgentX; int iExpect; };
  // iExpect: 1 backwards, -1 forwards, 0 along the line
  const Case cases[] = {
    { VecPosition( -45, 0 ), -49.0, 0 },    // in the area: 1.5 m tolerated
    { VecPosition( -45, 0 ), -48.5, 1 },
    { VecPosition( -45, 0 ), -51.0, 0 },
    { VecPosition( -45, 0 ), -51.5, -1 },
    { VecPosition( -30, 0 ), -49.6, 0 },    // outside: 0.5 m
    { VecPosition( -30, 0 ), -49.5, 1 },
    { VecPosition( -30, 0 ), -50.5, -1 },
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.dAgentX );
    placeBall( c.posBall );
    setAgent( VecPosition( c.dAgentX, 0 ), 90, OBJECT_TEAMMATE_1 );
    const VecPosition posDefend( -50, 0 );
    SoccerCommand soc = player.defendGoalLine( 2.5 );
    const bool bInPen = c.posBall.getX( ) < -40;
    if( c.iExpect == 1 )
      expectSame( player.moveToPos( posDefend, 30, -1.0, true, 1 ), soc );
    else if( c.iExpect == -1 )
      expectSame( player.moveToPos( posDefend, 30, -1.0, false, 1 ), soc );
    else
      // ball level with the guard point: the body's side (90) is kept
      expectSame( bInPen
        ? player.moveToPosAlongLine( posDefend, 90, 3.0, -1, 7.0, 12.0 )
        : player.moveToPosAlongLine( posDefend, 90, 0.5, -1, 2.0, 12.0 ),
        soc );
  }
}

TEST_F( MarkingSkillsTest, DefendGoalLineAlongTheLineFacesAcrossTheField )
{
  struct Case { VecPosition posBall; VecPosition velBall; AngDeg angBody;
                AngDeg angDes; int iSign; };
  const Case cases[] = {
    { VecPosition( -30, 0.2 ), VecPosition( 0, 0 ),  -90, -90, -1 },  // level
    { VecPosition( -30, 0.2 ), VecPosition( 0, 0 ),   90,  90, -1 },
    { VecPosition( -30, 15 ),  VecPosition( 0, 1 ),  -90,  90,  1 },  // below
    { VecPosition( -30, -15 ), VecPosition( 0, 1 ),   90, -90,  1 },  // above
  };
  for( const Case &c : cases )
  {
    placeBall( c.posBall, 0, c.velBall );
    // the guard point for this ball
    const double h = halfGoal( );
    const double t = ( c.posBall.getX( ) + 50 ) / ( c.posBall.getX( ) + 52.5 );
    const double yL = c.posBall.getY( ) + t * ( -h - c.posBall.getY( ) );
    const double yR = c.posBall.getY( ) + t * ( h - c.posBall.getY( ) );
    const double dL = c.posBall.getDistanceTo( VecPosition( -50, yL ) );
    const double dR = c.posBall.getDistanceTo( VecPosition( -50, yR ) );
    VecPosition posDefend( -50, yL + ( yR - yL ) * dL / ( dL + dR ) );
    setAgent( VecPosition( -50, posDefend.getY( ) ), c.angBody,
              OBJECT_TEAMMATE_1 );
    expectSame( player.moveToPosAlongLine( posDefend, c.angDes, 0.5, c.iSign,
                                           2.0, 12.0 ),
                player.defendGoalLine( 2.5 ) );
  }
}

TEST_F( MarkingSkillsTest, DefendGoalLineWithTheBallOnTheGuardLine )
{
  // Both lines to the posts cross the guard line at the ball itself: the
  // guard point is the ball's spot (clipped to the goal width), never NaN.
  struct Case { VecPosition posBall; VecPosition posDefend; };
  const Case cases[] = {
    { VecPosition( -50, 3 ),  VecPosition( -50, 3 ) },
    { VecPosition( -50, 12 ), VecPosition( -50, 7.01 ) },
  };
  for( const Case &c : cases )
  {
    placeBall( c.posBall );
    setAgent( VecPosition( -40, 0 ), 180, OBJECT_TEAMMATE_1 );
    SoccerCommand soc = player.defendGoalLine( 2.5 );
    EXPECT_TRUE( std::isfinite( soc.dPower ) );
    EXPECT_TRUE( std::isfinite( soc.dAngle ) );
    expectSame( player.moveToPos( c.posDefend, 30, -1.0, true, 1 ), soc );
  }
}

// -------------------------------------------------- interceptScoringAttempt

TEST_F( MarkingSkillsTest, InterceptScoringAttemptFarFromTheKeeperLine )
{
  placeBall( VecPosition( -20, 5 ), 0, VecPosition( -2, 0 ) );
  setAgent( VecPosition( -40, 0 ), 0, OBJECT_TEAMMATE_1 );
  ASSERT_EQ( CMD_ILLEGAL, player.interceptCloseGoalie( ).commandType );
  expectSame( player.intercept( true ), player.interceptScoringAttempt( ) );
}

TEST_F( MarkingSkillsTest, InterceptScoringAttemptMovesOnTheKeeperLine )
{
  // the ball rolls straight at the goal along y = 3: the keeper line x = -51
  // is crossed at (-51, 3)
  struct Case { VecPosition posAgent; AngDeg angBody; int iMove; };
  // iMove: 1 forwards, -1 backwards, 0 turn to the ball
  const Case cases[] = {
    { VecPosition( -51, 0 ),  90, 1 },    // facing the crossing point
    { VecPosition( -51, 0 ), -90, -1 },   // facing away from it
    { VecPosition( -51, 2.7 ), 0, 0 },    // already there
  };
  for( const Case &c : cases )
  {
    placeBall( VecPosition( -30, 3 ), 0, VecPosition( -2, 0 ) );
    setAgent( c.posAgent, c.angBody, OBJECT_TEAMMATE_1 );
    ASSERT_EQ( CMD_ILLEGAL, player.interceptCloseGoalie( ).commandType );
    SoccerCommand soc = player.interceptScoringAttempt( );
    const VecPosition posIntersect( -51, 3 );
    const double dGoal = ss.getGoalWidth( );
    if( c.iMove == 1 )
      expectSame( player.moveToPos( posIntersect, 20, dGoal, false, 1 ), soc );
    else if( c.iMove == -1 )
      expectSame( player.moveToPos( posIntersect, 20, dGoal, true, 1 ), soc );
    else
      expectSame( player.turnBodyToObject( OBJECT_BALL ), soc );
  }
}

TEST_F( MarkingSkillsTest, InterceptScoringAttemptBesideTheGoal )
{
  // The ball crosses the keeper line outside the goal: it is met on the
  // line y = goal_width / 2 + 0.5 beside the post when the agent is still
  // in front of that crossing, else at the agent's x on that line.
  const double h = halfGoal( );
  placeBall( VecPosition( -30, 20 ), 0, VecPosition( -2, -0.4 ) );
  // crossing of y = h + 0.5 at x = -30 - (20 - h - 0.5) * 5 = -96.2: beyond
  // the goal line, so the point is (agent x, h + 0.5)
  setAgent( VecPosition( -51, 0 ), 90, OBJECT_TEAMMATE_1 );
  ASSERT_EQ( CMD_ILLEGAL, player.interceptCloseGoalie( ).commandType );
  expectSame( player.moveToPos( VecPosition( -51, h + 0.5 ), 20,
                                ss.getGoalWidth( ), false, 1 ),
              player.interceptScoringAttempt( ) );

  // a steeper ball crosses y = h + 0.5 at x = -30 - 1.5 * (20 - 7.51) =
  // -48.735, before the goal line and behind the agent at x = -46
  placeBall( VecPosition( -30, 20 ), 0, VecPosition( -1.5, -1 ) );
  setAgent( VecPosition( -46, 0 ), -90, OBJECT_TEAMMATE_1 );
  ASSERT_EQ( CMD_ILLEGAL, player.interceptCloseGoalie( ).commandType );
  const VecPosition posSide( -30 - 1.5 * ( 20 - h - 0.5 ), h + 0.5 );
  // facing away, but met beside the post: forwards
  expectSame( player.moveToPos( posSide, 20, ss.getGoalWidth( ), false, 1 ),
              player.interceptScoringAttempt( ) );
}

}  // namespace
