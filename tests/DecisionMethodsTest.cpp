// The decision methods: the goalkeeper's scanning turn, the wing
// midfielder's interception, the maximum of a table, the simulated
// interception of any player and a given ball, and the interception cycles
// of a passed ball from the measured table.

#include "Logger.h"
#include "Method.h"
#include "SkillTestFixture.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace
{

class DecisionMethodsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 300 ); }

  void TearDown( ) override { quietLog( ); }

  // The agent as obj at pos with the given body angle, standing still.
  void setAgent( VecPosition pos, AngDeg angBody,
                 ObjectT obj = OBJECT_TEAMMATE_7 )
  {
    SkillTestFixture::setAgent( pos, angBody, VecPosition( 0, 0 ), obj );
  }

  // Another player at pos with velocity vel, body and neck along angBody.
  void putPlayer( ObjectT obj, VecPosition pos, AngDeg angBody,
                  VecPosition vel = VecPosition( 0, 0 ) )
  {
    PlayerObject &p = placePlayer( obj, pos, 0, false, vel );
    p.setGlobalBodyAngle( angBody, wm( ).getCurrentTime( ) );
    p.setGlobalNeckAngle( angBody, wm( ).getCurrentTime( ) );
  }

  // The ball's position after n cycles from pos with velocity vel.
  VecPosition ballAfter( VecPosition pos, VecPosition vel, int n )
  {
    const double dDecay = ss.getBallDecay( );
    return pos + vel * ( ( 1 - std::pow( dDecay, n ) ) / ( 1 - dDecay ) );
  }
};

void expectPos( VecPosition expected, VecPosition actual, const char *what )
{
  EXPECT_NEAR( expected.getX( ), actual.getX( ), 1e-6 ) << what;
  EXPECT_NEAR( expected.getY( ), actual.getY( ), 1e-6 ) << what;
}

// ---------------------------------------------------------------- shakeBody

TEST_F( DecisionMethodsTest, ShakeBodySwingsAcrossDirectionZeroByViewWidth )
{
  // standing still, a turn by (target - body) reaches the target direction
  // (the text truncates, so a turn of 59.99999 reads "(turn 59)")
  struct Case { ViewAngleT va; AngDeg angBody; AngDeg angTurn; };
  const Case cases[] = {
    { VA_NORMAL,    10,  -70 },   // -60 for a positive body
    { VA_NORMAL,     0,   60 },   // 0 counts as negative
    { VA_NORMAL,   -60,  120 },
    { VA_NARROW,   -30,   50 },   // +20
    { VA_WIDE,      45, -125 },   // -80
    { VA_ILLEGAL,    5,  -45 },   // any other width: 40
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 10, -5 ), c.angBody );
    wm( ).setAgentViewAngle( c.va );
    SoccerCommand soc = player.shakeBody( );
    EXPECT_EQ( CMD_TURN, soc.commandType ) << c.angTurn;
    EXPECT_NEAR( c.angTurn, soc.dAngle, 1e-6 );
    EXPECT_EQ( 0u, text( soc ).rfind( "(turn ", 0 ) ) << text( soc );
  }
}

// ------------------------------------------------------ interceptMidfielder

TEST_F( DecisionMethodsTest, InterceptMidfielderWalksBackFromADeepBall )
{
  // ball just behind the line: the agent, facing its strategic position
  // from 20 m, dashes there at 0.6 of the full power that moveToPos takes
  putBall( VecPosition( -36.5, 10 ) );
  setAgent( VecPosition( -40, 0 ), 0 );
  const VecPosition posStrat = wm( ).getStrategicPosition( -1, FT_ILLEGAL );
  ASSERT_GT( posStrat.getX( ), UnknownDoubleValue );
  setAgent( posStrat - VecPosition( 20, 0 ), 0 );
  putBall( VecPosition( -36.5, 10 ) );
  const VecPosition posStratNow = wm( ).getStrategicPosition( -1, FT_ILLEGAL );
  ASSERT_NEAR( 0.0, posStratNow.getDistanceTo( posStrat ), 1.0 );

  SoccerCommand soc = player.interceptMidfielder( false );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( 60.0, soc.dPower, 1e-9 );
  EXPECT_EQ( "(dash 60)", text( soc ) );

  // facing away, the turn of moveToPos comes back unchanged
  setAgent( posStrat - VecPosition( 20, 0 ), 180 );
  putBall( VecPosition( -36.5, 10 ) );
  soc = player.interceptMidfielder( false );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( 180.0, std::fabs( soc.dAngle ), 1e-6 );
}

TEST_F( DecisionMethodsTest, InterceptMidfielderInterceptsFromXMinus36On )
{
  // the ball 5 m to the right of the agent: interception turns towards it,
  // the walk back would dash along the body
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 608 );
  setAgent( VecPosition( -36, 5 ), 0 );
  putBall( VecPosition( -36.0, 0 ) );
  SoccerCommand soc = player.interceptMidfielder( false );
  SoccerCommand socIntercept = player.intercept( false );
  EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  EXPECT_EQ( socIntercept.commandType, soc.commandType );
  EXPECT_EQ( text( socIntercept ), text( soc ) );
  EXPECT_NE( std::string::npos, os.str( ).find( "start intercept, obj " ) );

  // the same layout half a metre deeper is left alone
  os.str( "" );
  putBall( VecPosition( -36.5, 0 ) );
  soc = player.interceptMidfielder( false );
  EXPECT_NE( text( player.intercept( false ) ), text( soc ) );
}

TEST_F( DecisionMethodsTest, InterceptMidfielderKeepsAGoaliesCloseCatch )
{
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 502 );
  setAgent( VecPosition( -45, 0 ), 0, OBJECT_TEAMMATE_1 );
  putBall( VecPosition( -44, 0 ) );
  const SoccerCommand socClose = player.interceptCloseGoalie( );
  ASSERT_NE( CMD_ILLEGAL, socClose.commandType );

  SoccerCommand soc = player.interceptMidfielder( true );
  EXPECT_EQ( socClose.commandType, soc.commandType );
  EXPECT_EQ( text( socClose ), text( soc ) );
  EXPECT_NE( std::string::npos, os.str( ).find( "intercept in two cycles" ) );

  // a field player in the same place walks back instead of taking it
  os.str( "" );
  soc = player.interceptMidfielder( false );
  EXPECT_EQ( std::string::npos, os.str( ).find( "intercept in two cycles" ) );
  const VecPosition posStrat = wm( ).getStrategicPosition( -1, FT_ILLEGAL );
  if( soc.commandType == CMD_DASH )
    EXPECT_LE( std::fabs( soc.dPower ), 0.6 * ss.getMaxPower( ) + 1e-9 );
  else
    EXPECT_EQ( CMD_TURN, soc.commandType ) << posStrat.getX( );
}

// --------------------------------------------------- getMaximalValueInTable

TEST_F( DecisionMethodsTest, MaximalValueInTableTakesTheFirstLargest )
{
  struct Case { double table[ 4 ]; int iMaxNum; double dMax; int iNum; };
  const Case cases[] = {
    { { 1, 3, 3, 2 }, 4, 3, 1 },      // first among equal maxima
    { { 5, 1, 0, 0 }, 2, 5, 0 },
    { { -2, -1, -3, -1 }, 4, -1, 1 }, // negative values
    { { 4, 0, 0, 0 }, 1, 4, 0 },      // a single entry
    { { 1, 2, 9, 9 }, 2, 2, 1 },      // entries beyond iMaxNum are not read
  };
  for( const Case &c : cases )
  {
    double table[ 4 ] = { c.table[ 0 ], c.table[ 1 ], c.table[ 2 ],
                          c.table[ 3 ] };
    int iNum = -5;
    EXPECT_DOUBLE_EQ( c.dMax, player.getMaximalValueInTable( table, c.iMaxNum,
                                                             &iNum ) );
    EXPECT_EQ( c.iNum, iNum ) << c.dMax;
  }
}

// ------------------------------------------- getActiveInterceptionPointBall
//
// Full dashes from rest along the body (dash_power_rate 0.006, decay 0.4):
// 0.6, 1.44, 2.376 metres after one, two and three dashes.

TEST_F( DecisionMethodsTest, SimulatedInterceptionCountsDashesCycleByCycle )
{
  setAgent( VecPosition( -20, 20 ), 0 );
  putBall( VecPosition( -20, 25 ) );
  struct Case
  {
    AngDeg angBody; bool isGoalie; int iCycles; const char *what;
  };
  const Case cases[] = {
    { 0,  false, 3, "3 dashes leave 0.624 < 1.085" },
    { 0,  true,  2, "2 dashes leave 1.56 < catchable 2.0" },
    { 90, false, 4, "one turn of -90, then 3 dashes" },
    { 4,  false, 3, "within player_when_to_turn: no turn" },
  };
  for( const Case &c : cases )
  {
    putPlayer( OBJECT_OPPONENT_5, VecPosition( 0, 0 ), c.angBody );
    int iCycles = -7;
    VecPosition pos = player.getActiveInterceptionPointBall(
      OBJECT_OPPONENT_5, &iCycles, c.isGoalie, VecPosition( 3, 0 ),
      VecPosition( 0, 0 ) );
    EXPECT_EQ( c.iCycles, iCycles ) << c.what;
    expectPos( VecPosition( 3, 0 ), pos, c.what );
  }
}

TEST_F( DecisionMethodsTest, SimulatedInterceptionReturnsTheBallOneCycleLater )
{
  // a player facing the ball's spot after one cycle and within reach of it
  // writes 0 cycles; the position is the ball after 1 cycle
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 501 );
  setAgent( VecPosition( -20, 20 ), 0 );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 10, 10.5 ), -90 );
  const VecPosition posB( 9.0, 10.0 ), velB( 1.0, 0.0 );
  int iCycles = -7;
  VecPosition pos = player.getActiveInterceptionPointBall(
    OBJECT_TEAMMATE_9, &iCycles, false, posB, velB );
  EXPECT_EQ( 0, iCycles );
  expectPos( VecPosition( 10, 10 ), pos, "ball after one cycle" );
  EXPECT_NE( std::string::npos, os.str( ).find( "intercept ball in 0 cycles" ) );

  // no out-parameter: the same position
  expectPos( pos, player.getActiveInterceptionPointBall(
                    OBJECT_TEAMMATE_9, nullptr, false, posB, velB ),
             "without cycles" );
}

TEST_F( DecisionMethodsTest, SimulatedInterceptionStartsFromTheRollOutPoint )
{
  // moving at (0.6, 0): the roll-out point (1, 0) lies straight below the
  // ball at (1, 3), so the player facing 90 does not turn; its drift takes
  // it to (0.936, 2.376) after three dashes, 0.627 from the ball
  setAgent( VecPosition( -20, 20 ), 0 );
  putPlayer( OBJECT_OPPONENT_3, VecPosition( 0, 0 ), 90,
             VecPosition( 0.6, 0 ) );
  int iCycles = -7;
  VecPosition pos = player.getActiveInterceptionPointBall(
    OBJECT_OPPONENT_3, &iCycles, false, VecPosition( 1, 3 ),
    VecPosition( 0, 0 ) );
  EXPECT_EQ( 3, iCycles );
  expectPos( VecPosition( 1, 3 ), pos, "still ball" );
}

TEST_F( DecisionMethodsTest, SimulatedInterceptionGivesUpAfterTheCap )
{
  setAgent( VecPosition( -20, 20 ), 0 );
  putPlayer( OBJECT_OPPONENT_5, VecPosition( 0, 0 ), 0 );

  // a ball running away too fast: -1 and the ball after
  // player_when_to_intercept + 1 cycles
  const VecPosition posB( 20, 0 ), velB( 2.7, 0 );
  int iCycles = 0;
  VecPosition pos = player.getActiveInterceptionPointBall(
    OBJECT_OPPONENT_5, &iCycles, false, posB, velB );
  EXPECT_EQ( -1, iCycles );
  expectPos( ballAfter( posB, velB, ps.getPlayerWhenToIntercept( ) + 1 ), pos,
             "last ball examined" );

  // a loop capped at cycle 0 examines one ball only
  ps.setPlayerWhenToIntercept( 0 );
  pos = player.getActiveInterceptionPointBall(
    OBJECT_OPPONENT_5, &iCycles, false, VecPosition( 3, 0 ), velB );
  EXPECT_EQ( -1, iCycles );
  expectPos( ballAfter( VecPosition( 3, 0 ), velB, 1 ), pos, "one cycle" );
}

// ---------------------------------------------------- getInterceptionCycles

TEST_F( DecisionMethodsTest, InterceptionCyclesInterpolateTheMeasuredTable )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 0, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 15, 5 ), 0 );
  struct Case { double dDist; AngDeg ang; double dCycles; };
  const Case cases[] = {
    { 6, 0, 2 },             // a table node
    { 7, 0, 2.5 },           // halfway between 2 at 6 m and 3 at 8 m
    { 8, 0, 3 },
    { 28, 3, 10 },
    // 8 m: 20 at 21, 18 at 24 -> 19; 10 m: 5 and 18 -> 11.5; halfway 15.25
    { 9, 22.5, 15.25 },
    { -9, -22.5, 15.25 },    // taken by absolute value
    // 28 m: 25 at 57, 28 at 60 -> 27.9; 30 m: 29, 28 -> 28.0333...
    { 29.9, 59.9, 27.9 + 0.95 * ( 28.0 + 1.0 / 30.0 - 27.9 ) },
  };
  for( const Case &c : cases )
    EXPECT_NEAR( c.dCycles,
                 player.getInterceptionCycles( c.dDist, c.ang,
                                               OBJECT_TEAMMATE_9 ),
                 1e-9 ) << c.dDist << " " << c.ang;
}

TEST_F( DecisionMethodsTest, InterceptionCyclesSimulateOutsideTheTable )
{
  // the ball at (2, 2), the receiver at (2, 0) straight ahead of the agent:
  // a pass at -90 reaches it after one cycle, one at -60 passes (3, 0.27),
  // 1.035 from it; passes to the other side run away from it
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 2, 2 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 2, 0 ), 90 );
  const double dNaN = std::numeric_limits<double>::quiet_NaN( );
  struct Case { double dDist; AngDeg ang; bool bAtOnce; };
  const Case cases[] = {
    { 30, -90, true },     // distance at the upper end
    { 5.9, -90, true },    // below the lower end
    { 10, -60, true },     // angle at the upper end
    { -10, -60, true },    // negative distance, the sign of the angle kept
    { 10, 60, false },
    { 10, 90, false },
    { dNaN, -90, true },   // not a number: simulated, never indexed
  };
  for( const Case &c : cases )
  {
    const double d = player.getInterceptionCycles( c.dDist, c.ang,
                                                   OBJECT_TEAMMATE_9 );
    if( c.bAtOnce )
      EXPECT_EQ( 0.0, d ) << c.dDist << " " << c.ang;
    else
      EXPECT_TRUE( d == -1.0 || d >= 1.0 ) << c.dDist << " " << c.ang << " "
                                           << d;
    EXPECT_EQ( d, std::trunc( d ) ) << "whole cycles when simulated";
  }
}

TEST( Speed18Test, TableRowsHoldTheirDistanceAndAngle )
{
  for( int k = 0; k < SPEED18_NR_DISTANCES; k++ )
    for( int j = 0; j < SPEED18_NR_ANGLES; j++ )
    {
      const double *row = Speed18[ SPEED18_NR_ANGLES * k + j ];
      EXPECT_EQ( 6.0 + 2 * k, row[ 0 ] );
      EXPECT_EQ( 60.0 - 3 * j, row[ 1 ] );
      EXPECT_GE( row[ 2 ], 2.0 );
      EXPECT_LE( row[ 2 ], 29.0 );
    }
  EXPECT_EQ( 28.0, Speed18[ 5 ][ 2 ] );   // 6 m at 45 degrees
  EXPECT_EQ( 24.0, Speed18[ 4 ][ 2 ] );   // 6 m at 48 degrees
  EXPECT_EQ( 11.0, Speed18[ 272 ][ 2 ] ); // 30 m at 0 degrees
}

}  // namespace
