// The interception skills: touching the ball with the body, the close
// interception of field players and of the goalkeeper, the interception
// skill and the searches for the interception point.

#include "Logger.h"
#include "SkillTestFixture.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace
{

class InterceptionSkillsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 200 ); }

  double maxKickDist( ) { return ss.getMaximalKickDist( ); }

  VecPosition ballAfter( int n )
  {
    return wm( ).predictPosAfterNrCycles( OBJECT_BALL, n, 100 );
  }
};

// -------------------------------------------------------- collideWithBall

TEST_F( InterceptionSkillsTest, CollideWithBall )
{
  struct Case { VecPosition posBall; VecPosition velBall; CommandT type; };
  const Case cases[] = {
    { VecPosition( 4, 0 ),   VecPosition( -2.0, 0 ), CMD_ILLEGAL },  // too far
    { VecPosition( 1.0, 0 ), VecPosition( -0.9, 0 ), CMD_TURN },     // comes
    { VecPosition( 1.0, 0 ), VecPosition( -0.2, 0 ), CMD_DASH },     // meet it
    { VecPosition( 1.0, 0 ), VecPosition( 0, 0 ),    CMD_ILLEGAL },  // 0.4 m
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBall( c.posBall, c.velBall );
    SoccerCommand soc = player.collideWithBall( );
    EXPECT_EQ( c.type, soc.commandType ) << c.posBall << c.velBall;
    if( c.type != CMD_ILLEGAL )
    {
      VecPosition posAgent = wm( ).predictAgentPosAfterCommand( soc );
      EXPECT_LT( posAgent.getDistanceTo( ballAfter( 1 ) ),
                 ss.getPlayerSize( ) + ss.getBallSize( ) );
    }
  }
  // the turn faces global direction 0
  setAgent( VecPosition( 0, 0 ), 40 );
  putBall( VecPosition( 1.0, 0 ), VecPosition( -0.9, 0 ) );
  EXPECT_EQ( "(turn -40)", text( player.collideWithBall( ) ) );
}

// --------------------------------------------------------- interceptClose

TEST_F( InterceptionSkillsTest, InterceptCloseIsComputedOncePerInformation )
{
  // a ball 20 m away: nothing to do, and that answer is cached too
  setAgent( VecPosition( 0, 0 ), 10 );
  putBall( VecPosition( 20, 0 ) );
  EXPECT_EQ( CMD_ILLEGAL, player.interceptClose( ).commandType );
  putBall( VecPosition( 0.8, 0.3 ) );
  EXPECT_EQ( CMD_ILLEGAL, player.interceptClose( ).commandType );

  // new information: computed again, then cached again
  newCycle( 201 );
  setAgent( VecPosition( 0, 0 ), 10 );
  putBall( VecPosition( 0.8, 0.3 ) );
  SoccerCommand soc = player.interceptClose( );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  putBall( VecPosition( 20, 0 ) );
  SoccerCommand soc2 = player.interceptClose( );
  EXPECT_EQ( soc.commandType, soc2.commandType );
  EXPECT_DOUBLE_EQ( soc.dAngle, soc2.dAngle );
  EXPECT_EQ( CMD_TURN, wm( ).feature( FEATURE_INTERCEPT_CLOSE )
                          .getCommand( ).commandType );
}

TEST_F( InterceptionSkillsTest, InterceptCloseDashesWhenAnOpponentIsClose )
{
  // the ball still, 0.85 m away: a turn to 0 degrees keeps it in reach and
  // a dash onto it works as well
  struct Case { double dOpp; CommandT type; };
  const Case cases[] = { { 2.5, CMD_DASH }, { 3.5, CMD_TURN } };
  int iCycle = 300;
  for( const Case &c : cases )
  {
    newCycle( iCycle++ );
    setAgent( VecPosition( 0, 0 ), 10 );
    putBall( VecPosition( 0.8, 0.3 ) );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( 0, c.dOpp ) );
    SoccerCommand soc = player.interceptClose( );
    EXPECT_EQ( c.type, soc.commandType ) << c.dOpp;
    if( c.type == CMD_TURN )
    {
      EXPECT_NEAR( -10, soc.dAngle, 1e-6 );
      EXPECT_EQ( "(turn -10)", text( soc ) );
    }
    else
    {
      EXPECT_LT( wm( ).predictAgentPosAfterCommand( soc )
                   .getDistanceTo( ballAfter( 1 ) ), 0.95 * maxKickDist( ) );
    }
  }
}

TEST_F( InterceptionSkillsTest, InterceptCloseFacesTheGoalNearIt )
{
  struct Case { VecPosition posAgent; AngDeg angDes; };
  const Case cases[] = {
    { VecPosition( 40, 5 ), ( VecPosition( 52.5, 0 ) -
                              VecPosition( 40, 5 ) ).getDirection( ) },
    { VecPosition( 20, 5 ), 0 },
  };
  int iCycle = 400;
  for( const Case &c : cases )
  {
    newCycle( iCycle++ );
    setAgent( c.posAgent, 10 );
    putBall( c.posAgent + VecPosition( 0.5, 0.3 ) );
    SoccerCommand soc = player.interceptClose( );
    ASSERT_EQ( CMD_TURN, soc.commandType ) << c.posAgent;
    EXPECT_NEAR( c.angDes - 10, soc.dAngle, 1e-6 );
  }
}

TEST_F( InterceptionSkillsTest, InterceptCloseCollidesOnPurposeOnlyWhenFarOff )
{
  // the ball 0.95 m straight along the body: out of reach after a turn,
  // but a full dash runs into it. 60 degrees off the wished direction the
  // collision is chosen; 20 degrees off the one-dash candidate is
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 508 );
  struct Case { AngDeg angBody; bool bCollide; };
  const Case cases[] = { { 60, true }, { 20, false } };
  int iCycle = 500;
  for( const Case &c : cases )
  {
    os.str( "" );
    newCycle( iCycle++ );
    setAgent( VecPosition( 0, 0 ), c.angBody );
    putBall( VecPosition( 0.95, c.angBody, POLAR ) );
    SoccerCommand soc = player.interceptClose( );
    EXPECT_EQ( CMD_DASH, soc.commandType ) << c.angBody;
    EXPECT_EQ( c.bCollide,
               os.str( ).find( "collide with ball on purpose" ) !=
               std::string::npos ) << c.angBody;
    EXPECT_EQ( !c.bCollide, os.str( ).find( "do dash 1x" ) != std::string::npos )
      << c.angBody;
  }
  static std::ostringstream osQuiet;
  Log.setOutputStream( osQuiet );
}

TEST_F( InterceptionSkillsTest, InterceptCloseDashesToASingleTouchingPoint )
{
  // the body line touches the circle around the ball in one point only;
  // with an opponent close the dash towards that point is taken
  setAgent( VecPosition( 0, 0 ), 0 );
  double dRadius = ss.getPlayerSize( ) + ss.getBallSize( ) +
                   ss.getKickableMargin( ) / 6;
  putBall( VecPosition( 0.5, dRadius ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -1, 2 ) );
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 508 );
  SoccerCommand soc = player.interceptClose( );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( 0.5 / ss.getDashPowerRate( ), soc.dPower, 1e-3 );
  EXPECT_NE( std::string::npos, os.str( ).find( "dash 1x possible at s1" ) );
  EXPECT_EQ( std::string::npos, os.str( ).find( "possible at s2" ) );
  static std::ostringstream osQuiet;
  Log.setOutputStream( osQuiet );
}

// --------------------------------------------------- interceptCloseGoalie

TEST_F( InterceptionSkillsTest, InterceptCloseGoalie )
{
  struct Case
  {
    VecPosition posBall; VecPosition velBall; CommandT type; double dValue;
  };
  const Case cases[] = {
    { VecPosition( -46, 0 ),   VecPosition( -1.5, 0 ), CMD_DASH, 100 },
    { VecPosition( -50, 2.4 ), VecPosition( 0, 0 ),    CMD_TURN, 90 },
    { VecPosition( -50, 5 ),   VecPosition( 0, 0 ),    CMD_ILLEGAL, 0 },
    { VecPosition( -30, 0 ),   VecPosition( 0, 0 ),    CMD_ILLEGAL, 0 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( -50, 0 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_1 );
    putBall( c.posBall, c.velBall );
    SoccerCommand soc = player.interceptCloseGoalie( );
    EXPECT_EQ( c.type, soc.commandType ) << c.posBall;
    if( c.type == CMD_DASH )
    {
      EXPECT_DOUBLE_EQ( c.dValue, soc.dPower );
    }
    else if( c.type == CMD_TURN )
    {
      EXPECT_NEAR( c.dValue, soc.dAngle, 1e-6 );
    }
  }
}

// A world model that holds no number (a hostile server's values) gives no
// command: no dash along the body, whose power it cannot tell, and no dash
// or turn towards the ball. The power is never converted to a whole number
// either; the sanitizer build reports such a conversion as an error.
TEST_F( InterceptionSkillsTest, InterceptCloseGoalieOfAStateWithoutNumbers )
{
  const double      dNaN       = std::numeric_limits<double>::quiet_NaN( );
  const VecPosition velAgent[] = { VecPosition( dNaN, 0 ),
                                   VecPosition( 0, dNaN ) };
  for( const VecPosition &vel : velAgent )
  {
    setAgent( VecPosition( -50, 0 ), 0, vel, OBJECT_TEAMMATE_1 );
    putBall( VecPosition( -46, 0 ), VecPosition( -1.5, 0 ) );
    EXPECT_EQ( CMD_ILLEGAL, player.interceptCloseGoalie( ).commandType ) << vel;
  }
}

// -------------------------------------------------------------- intercept

TEST_F( InterceptionSkillsTest, InterceptOfTheGoalieWithACloseSolution )
{
  setAgent( VecPosition( -50, 0 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_1 );
  putBall( VecPosition( -46, 0 ), VecPosition( -1.5, 0 ) );
  SoccerCommand soc = player.intercept( true );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_EQ( "(dash 100)", text( soc ) );
  // the world model's interception search was not asked
  EXPECT_NE( wm( ).getCurrentTime( ),
             wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL ).getTimeSense( ) );
}

TEST_F( InterceptionSkillsTest, InterceptWithAndWithoutACloseSolution )
{
  // close: the world model carries out the close interception
  setAgent( VecPosition( 0, 0 ), 10 );
  putBall( VecPosition( 0.8, 0.3 ) );
  SoccerCommand socClose = player.interceptClose( );
  SoccerCommand soc = player.intercept( false );
  EXPECT_EQ( socClose.commandType, soc.commandType );
  EXPECT_DOUBLE_EQ( socClose.dAngle, soc.dAngle );

  // far: the world model's interception command, which it also caches
  newCycle( 601 );
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 15, 8 ), VecPosition( -0.5, 0 ) );
  soc = player.intercept( false );
  EXPECT_TRUE( soc.commandType == CMD_TURN || soc.commandType == CMD_DASH );
  SoccerCommand socCached =
    wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL ).getCommand( );
  EXPECT_EQ( socCached.commandType, soc.commandType );
  EXPECT_DOUBLE_EQ( socCached.dPower, soc.dPower );
  EXPECT_DOUBLE_EQ( socCached.dAngle, soc.dAngle );
}

TEST_F( InterceptionSkillsTest, InterceptGoalieWithoutCloseSolutionAsksTheModel )
{
  setAgent( VecPosition( -50, 0 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_1 );
  putBall( VecPosition( -35, 10 ), VecPosition( -1.0, -0.5 ) );
  SoccerCommand soc = player.intercept( true );
  EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  EXPECT_EQ( wm( ).getCurrentTime( ),
             wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL ).getTimeSense( ) );
}

// ------------------------------------------------ interception point search

TEST_F( InterceptionSkillsTest, ActiveInterceptionPointOfTheGoalieOutsideTheArea )
{
  setAgent( VecPosition( -50, 0 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_1 );
  putBall( VecPosition( 0, 0 ) );
  int iCycles = 7;
  VecPosition pos = player.getActiveInterceptionPointBall( &iCycles, true );
  EXPECT_EQ( -1, iCycles );
  EXPECT_EQ( VecPosition( 0, 0 ), pos );
}

TEST_F( InterceptionSkillsTest, ActiveInterceptionPointCountsCyclesOneShort )
{
  // the agent runs along x from rest after a ball that rolls away: the
  // answer is the first i at which i full dashes bring the agent within
  // the kick distance of the ball after i + 1 cycles
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 3, 0 ), VecPosition( 0.3, 0 ) );

  double dPos = 0, dVel = 0;
  int    iExpected = -1;
  for( int i = 0; i <= ps.getPlayerWhenToIntercept( ); i++ )
  {
    if( ballAfter( i + 1 ).getX( ) - dPos < maxKickDist( ) )
    {
      iExpected = i;
      break;
    }
    dVel = std::min( ss.getPlayerSpeedMax( ),
                     dVel + ss.getDashPowerRate( ) * ss.getMaxPower( ) );
    dPos += dVel;
    dVel *= ss.getPlayerDecay( );
  }
  ASSERT_GT( iExpected, 0 );
  int iCycles = 0;
  VecPosition pos = player.getActiveInterceptionPointBall( &iCycles, false );
  EXPECT_EQ( iExpected, iCycles );
  EXPECT_NEAR( ballAfter( iExpected + 1 ).getX( ), pos.getX( ), 1e-9 );
}

TEST_F( InterceptionSkillsTest, InterceptionPointOfTheGoalieIsTheActiveOne )
{
  setAgent( VecPosition( -50, 0 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_1 );
  putBall( VecPosition( -40, 3 ), VecPosition( -0.5, 0 ) );
  int iActive = 0, iCycles = 0;
  VecPosition posActive = player.getActiveInterceptionPointBall( &iActive, true );
  VecPosition pos       = player.getInterceptionPointBall( &iCycles, true );
  EXPECT_EQ( iActive, iCycles );
  EXPECT_EQ( posActive, pos );
  EXPECT_GE( iCycles, 0 );
}

TEST_F( InterceptionSkillsTest, InterceptionPointOfAFieldPlayerIsReachable )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 8, 4 ), VecPosition( 0.6, 0 ) );
  int iCycles = 0;
  VecPosition pos = player.getInterceptionPointBall( &iCycles, false );
  ASSERT_GE( iCycles, 2 );
  ASSERT_LE( iCycles, ps.getPlayerWhenToIntercept( ) );
  EXPECT_NEAR( 0, pos.getDistanceTo( ballAfter( iCycles ) ), 1e-9 );
  EXPECT_LE( pos.getMagnitude( ) / ss.getPlayerSpeedMax( ),
             iCycles + maxKickDist( ) );
}

}  // namespace
