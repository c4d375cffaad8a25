// The shoot evaluation: the numerical integral of the normal density against
// its closed form, the limits of the integral and of the kick noise, and the
// value of the shot candidates by the goalkeeper's reach and the shot's path.

#include "FrameWork.h"
#include "Logger.h"
#include "SkillTestFixture.h"

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace
{

const double NaN = std::numeric_limits<double>::quiet_NaN( );
const double Inf = std::numeric_limits<double>::infinity( );

// The probability that a normal variable of mean 0 and deviation sigma lies
// between a and b.
double normalBetween( double a, double b, double sigma )
{
  return ( std::erf( b / ( sigma * std::sqrt( 2.0 ) ) ) -
           std::erf( a / ( sigma * std::sqrt( 2.0 ) ) ) ) / 2.0;
}

// The kick noise over a distance, as the shot model defines it.
double noiseAt( double dDist )
{
  return -1.88 * std::log( 1.0 - dDist / 45.0 );
}

// f( x ) = 1 and f( x ) = x^3 - 2x, and a density that counts its calls.
double constantOne( double, double )        { return 1.0; }
double cubic( double x, double )            { return x * x * x - 2.0 * x; }
int    iCalls = 0;
double countingDensity( double y, double s ) { iCalls++; return y + s; }

class ShootEvaluationTest : public SkillTestFixture
{
protected:
  void SetUp( ) override
  {
    quietLog( );
    newCycle( 300 );
  }

  // The agent (shirt 9) at pos facing the goal, the ball kickable beside it.
  void setAgentWithBall( VecPosition pos )
  {
    placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, pos, 0.0 );
    formations.setPlayerInFormation( 8 );
    wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0, 0 ),
                                            wm( ).getCurrentTime( ) );
    placeBall( pos + VecPosition( 0.4, 0 ) );
    wm( ).ballRecord( ).setRelativePosition( VecPosition( 0.4, 0 ),
                                             wm( ).getCurrentTime( ) );
  }

  void placeGoalie( VecPosition pos, int iAge )
  {
    placePlayer( OBJECT_OPPONENT_1, pos, iAge, true );
  }

  VecPosition target( int iNum )
  {
    return VecPosition( 52.5, ( 8 - iNum ) * ss.getGoalWidth( ) / 16.0 );
  }

  // The angle under which the ball sees twice the goal width.
  AngDeg doubleGoalAngle( )
  {
    const VecPosition b  = wm( ).getBallPos( );
    const double      gw = ss.getGoalWidth( );
    return std::fabs( VecPosition::normalizeAngle(
      ( VecPosition( 52.5, -gw ) - b ).getDirection( ) -
      ( VecPosition( 52.5, gw ) - b ).getDirection( ) ) );
  }

  // A goalkeeper 90 m from the ball, angOff degrees off the line to the
  // target of candidate iNum: it never reaches the shot, and counts (seen
  // 11 cycles ago, confidence 0.89) wherever it stands.
  void placeFarGoalie( int iNum, AngDeg angOff )
  {
    const VecPosition b = wm( ).getBallPos( );
    const AngDeg angShot = ( target( iNum ) - b ).getDirection( );
    placeGoalie( b + VecPosition( 90.0, angShot + angOff, POLAR ), 11 );
  }
};

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &what )
{
  ASSERT_EQ( expected.commandType, actual.commandType ) << what;
  EXPECT_DOUBLE_EQ( expected.dPower, actual.dPower ) << what;
  EXPECT_DOUBLE_EQ( expected.dAngle, actual.dAngle ) << what;
}

// ------------------------------------------------------ the integral

TEST_F( ShootEvaluationTest, GaussianIntegralMatchesTheClosedForm )
{
  struct Case { double a; double b; double sigma; };
  const Case cases[] = {
    { 0, 1, 1 },     { 0, 7, 0.5 },   { -1, 2, 0.8 },  { 0.5, 3, 1.5 },
    { 0, 14, 3 },    { -7, 7, 2 },    { 2, 0, 1 },     { 0, 0.3, 0.3 },
  };
  for( const Case &c : cases )
    EXPECT_NEAR( normalBetween( std::min( c.a, c.b ), std::max( c.a, c.b ),
                                c.sigma ),
                 player.simpsonFormel( c.a, c.b, 20, c.sigma,
                                       BasicPlayer::gaussian ),
                 1e-6 )
      << c.a << " .. " << c.b << " sigma " << c.sigma;
}

TEST_F( ShootEvaluationTest, GoalProbabilityMatchesTheClosedForm )
{
  // shots from distances of 0.5 to 25 m and angles of -80 to 80 degrees to
  // the goal, toward every candidate's target: each post contributes the
  // normal mass between the shot line and the post, with the noise of the
  // distance to the line's point nearest the post
  const VecPosition posPosts[] = { VecPosition( 52.44, -7.07 ),
                                   VecPosition( 52.44, 7.07 ) };
  for( double dDist : { 0.5, 2.0, 6.0, 12.0, 18.0, 25.0 } )
    for( AngDeg ang : { -80.0, -45.0, -10.0, 0.0, 30.0, 60.0, 80.0 } )
      for( int iNum : { 1, 4, 8, 13, 15 } )
      {
        VecPosition from = VecPosition( 52.5, 0 ) +
                           VecPosition( dDist, 180.0 + ang, POLAR );
        VecPosition to = target( iNum );
        const VecPosition dir = ( to - from ) / from.getDistanceTo( to );
        double dExpected = 0.0;
        for( const VecPosition &post : posPosts )
        {
          const double t = ( post - from ).getX( ) * dir.getX( ) +
                           ( post - from ).getY( ) * dir.getY( );
          const VecPosition foot = from + dir * t;
          dExpected += normalBetween( 0.0, foot.getDistanceTo( post ),
                                      noiseAt( std::fabs( t ) ) );
        }
        EXPECT_NEAR( dExpected, player.probToPoint( from, to ), 1e-6 )
          << dDist << " m at " << ang << " to candidate " << iNum;
      }
}

TEST_F( ShootEvaluationTest, SimpsonIsExactForConstantsAndCubics )
{
  EXPECT_NEAR( 1.0, player.simpsonFormel( 0, 1, 20, 1, constantOne ), 1e-12 );
  // x^4 / 4 - x^2 from -1 to 2: (4 - 4) - (1/4 - 1) = 0.75
  EXPECT_NEAR( 0.75, player.simpsonFormel( -1, 2, 2, 1, cubic ), 1e-12 );
  EXPECT_NEAR( 0.75, player.simpsonFormel( 2, -1, 7, 1, cubic ), 1e-12 );
  EXPECT_EQ( 0.0, player.simpsonFormel( 3, 3, 20, 1, constantOne ) );
}

TEST_F( ShootEvaluationTest, SimpsonIntervalCountIsRaisedAndBounded )
{
  // n intervals take n + 1 nodes and n midpoints
  struct Case { int n; int iIntervals; };
  const Case cases[] = {
    { 2, 5 }, { -3, 5 }, { 4, 5 }, { 20, 21 }, { 21, 21 },
    { INT_MAX, 10001 },
  };
  for( const Case &c : cases )
  {
    iCalls = 0;
    player.simpsonFormel( 0, 1, c.n, 1, countingDensity );
    EXPECT_EQ( 2 * c.iIntervals + 1, iCalls ) << c.n;
  }
}

TEST_F( ShootEvaluationTest, DegenerateDeviationsAndIntervalsGiveLimitsNotNaN )
{
  for( double dev : { 0.0, -1.0, NaN, Inf, -Inf } )
  {
    EXPECT_EQ( 0.0, player.simpsonFormel( 0, 5, 20, dev,
                                          BasicPlayer::gaussian ) ) << dev;
    EXPECT_EQ( 0.0, BasicPlayer::gaussian( 0.0, dev ) ) << dev;
    EXPECT_EQ( 0.0, BasicPlayer::gaussian( 1.0, dev ) ) << dev;
  }
  for( double a : { NaN, Inf, -Inf } )
  {
    EXPECT_EQ( 0.0, player.simpsonFormel( a, 1, 20, 1,
                                          BasicPlayer::gaussian ) ) << a;
    EXPECT_EQ( 0.0, player.simpsonFormel( 0, a, 20, 1,
                                          BasicPlayer::gaussian ) ) << a;
  }
  EXPECT_EQ( 0.0, player.simpsonFormel( 0, 1, 20, 1, nullptr ) );
  EXPECT_DOUBLE_EQ( 1.0 / std::sqrt( 2.0 * M_PI ),
                    BasicPlayer::gaussian( 0.0, 1.0 ) );
  EXPECT_EQ( 0.0, BasicPlayer::gaussian( NaN, 1.0 ) );
}

TEST_F( ShootEvaluationTest, KickNoiseGrowsWithDistanceAndIsInfiniteFrom45 )
{
  VecPosition from( 10, 0 );
  struct Case { VecPosition to; double dExpected; };
  const Case cases[] = {
    { VecPosition( 10, 0 ),  0.0 },
    { VecPosition( 20, 0 ),  noiseAt( 10 ) },
    { VecPosition( 10, 30 ), noiseAt( 30 ) },
    { VecPosition( 55, 0 ),  Inf },
    { VecPosition( 80, 0 ),  Inf },
    { VecPosition( NaN, 0 ), Inf },
  };
  for( const Case &c : cases )
  {
    VecPosition to = c.to;
    EXPECT_DOUBLE_EQ( c.dExpected, player.getDeviationTo( from, to ) )
      << to.getX( ) << " " << to.getY( );
  }
}

TEST_F( ShootEvaluationTest, GoalProbabilityLimitsAndRange )
{
  // from beyond 45 m the noise has no bound: no chance
  VecPosition from( -10, 0 ), to( 52.5, 0 );
  EXPECT_EQ( 0.0, player.probToPoint( from, to ) );

  // from the post along the goal line: nothing on the post's own side, no
  // noise toward the other post, so that half passes whole
  VecPosition post( 52.44, -7.07 ), along( 60, -7.07 );
  EXPECT_DOUBLE_EQ( 0.5, player.probToPoint( post, along ) );

  // a straight shot from very close passes for sure
  VecPosition close( 52.0, 0 ), centre( 52.5, 0 );
  EXPECT_NEAR( 1.0, player.probToPoint( close, centre ), 1e-9 );

  // always a probability, also from off the field or for equal points
  for( double x : { -60.0, 0.0, 30.0, 50.0, 52.5, 70.0 } )
    for( double y : { -40.0, -7.07, 0.0, 7.07, 40.0 } )
    {
      VecPosition a( x, y ), b( 52.5, 3 ), c( x, y );
      const double p1 = player.probToPoint( a, b );
      const double p2 = player.probToPoint( a, c );
      EXPECT_TRUE( p1 >= 0.0 && p1 <= 1.0 ) << x << " " << y;
      EXPECT_TRUE( p2 >= 0.0 && p2 <= 1.0 ) << x << " " << y;
    }
}

// ------------------------------------------------------ the candidates

TEST_F( ShootEvaluationTest, NoGoalkeeperKnownEveryShotIsWorth100 )
{
  for( double y : { 3.0, 0.0, -5.0 } )
  {
    setAgentWithBall( VecPosition( 40, y ) );
    const double dSide = y > 0 ? 2.0 : -2.0;   // toward -2 on the centre line
    const SoccerCommand expected =
      player.kickTo( VecPosition( 52.5, dSide ), ss.getBallSpeedMax( ) );
    for( int iNum = 1; iNum <= 15; iNum++ )
    {
      SoccerCommand soc;
      EXPECT_EQ( 100.0, player.getShootEvaluateValue( iNum, ATTACKER, soc ) )
        << iNum;
      expectSameCommand( expected, soc, std::to_string( iNum ) );
    }
  }
}

TEST_F( ShootEvaluationTest, SureGoalkeeperCountsOnlyInsideItsArea )
{
  setAgentWithBall( VecPosition( 45, 0 ) );

  // seen 5 cycles ago (0.95) outside the area: the free shot
  placeGoalie( VecPosition( 30, 0 ), 5 );
  SoccerCommand soc;
  EXPECT_EQ( 100.0, player.getShootEvaluateValue( 8, ATTACKER, soc ) );

  // the same goalkeeper on the shot line inside the area gets there first:
  // worth nothing, the command untouched
  placeGoalie( VecPosition( 50, 0 ), 5 );
  const SoccerCommand marker( CMD_TURN, 12.0 );
  soc = marker;
  EXPECT_EQ( 0.0, player.getShootEvaluateValue( 8, ATTACKER, soc ) );
  expectSameCommand( marker, soc, "untouched" );
}

TEST_F( ShootEvaluationTest, GoalkeeperThatNeverReachesTheShotDoesNotSpoilIt )
{
  setAgentWithBall( VecPosition( 45, 0 ) );
  placeGoalie( VecPosition( 0, 30 ), 11 );   // counts, but far too far
  for( int iNum : { 1, 8, 15 } )
  {
    SoccerCommand soc;
    const double dValue = player.getShootEvaluateValue( iNum, ATTACKER, soc );
    EXPECT_GT( dValue, 110.0 * 0.8 ) << iNum;
    expectSameCommand( player.kickTo( target( iNum ), ss.getBallSpeedMax( ) ),
                       soc, std::to_string( iNum ) );
  }
}

TEST_F( ShootEvaluationTest, GoalkeeperNearTheLineAndOpponentInThePath )
{
  setAgentWithBall( VecPosition( 42, 4 ) );
  const double dWidth = doubleGoalAngle( );
  SoccerCommand soc;

  // exactly 20 degrees off the line is not near; just inside it is, which
  // takes 0.1 off (and a little of the angle's own weight)
  for( int iNum : { 3, 8, 12 } )
  {
    placeFarGoalie( iNum, 20.0 );
    const double dAt20 = player.getShootEvaluateValue( iNum, ATTACKER, soc );
    placeFarGoalie( iNum, -19.5 );
    const double dInside = player.getShootEvaluateValue( iNum, ATTACKER, soc );
    EXPECT_NEAR( 110.0 * ( 0.1 + 0.05 * 0.5 / dWidth ), dAt20 - dInside, 1e-6 )
      << iNum;

    // an opponent in the shot's path takes 0.05 off
    placeFarGoalie( iNum, 20.0 );
    const VecPosition b = wm( ).getBallPos( );
    placePlayer( OBJECT_OPPONENT_5, b + ( target( iNum ) - b ) * 0.5 );
    const double dBlocked = player.getShootEvaluateValue( iNum, ATTACKER, soc );
    EXPECT_NEAR( 110.0 * 0.05, dAt20 - dBlocked, 1e-9 ) << iNum;
    playerRecord( OBJECT_OPPONENT_5 ).setTimeLastSeen( Time( -1000, 0 ) );
  }
}

TEST_F( ShootEvaluationTest, OuterCandidatesStartLower )
{
  // the goalkeeper far behind the ball: per candidate the score is its start
  // plus the same goalkeeper angle term give or take its angle's change
  setAgentWithBall( VecPosition( 47, 0 ) );
  placeGoalie( VecPosition( -40, 0 ), 11 );
  const double dWidth = doubleGoalAngle( );
  const VecPosition b = wm( ).getBallPos( );
  const VecPosition g = wm( ).getGlobalPosition( OBJECT_OPPONENT_1 );
  const double dStarts[] = { 0, 0.9, 0.93, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95,
                             0.95, 0.95, 0.95, 0.95, 0.95, 0.93, 0.9 };
  for( int iNum = 1; iNum <= 15; iNum++ )
  {
    SoccerCommand soc;
    const double dValue = player.getShootEvaluateValue( iNum, ATTACKER, soc );
    const AngDeg angOff = std::fabs( VecPosition::normalizeAngle(
      ( g - b ).getDirection( ) - ( target( iNum ) - b ).getDirection( ) ) );
    EXPECT_NEAR( 110.0 * ( dStarts[ iNum ] + angOff / dWidth * 0.05 ), dValue,
                 1e-9 ) << iNum;
  }
}

} // namespace
