// The kick to a wished ball velocity and the repositioning of the ball near
// the body: which command each situation gives and what it does to the ball
// in the world model's kick model.

#include "Logger.h"
#include "SkillTestFixture.h"
#include "vaskelTypes.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &str )
{
  EXPECT_EQ( expected.commandType, actual.commandType ) << str;
  EXPECT_NEAR( expected.dPower, actual.dPower, 1e-9 ) << str;
  EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-9 ) << str;
}

class KickToVelocityTest : public SkillTestFixture
{
protected:
  std::ostringstream log;

  void SetUp( ) override
  {
    newCycle( 100 );
    Log.setOutputStream( log );
    Log.addLogLevel( 730 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), 0 );
  }

  void TearDown( ) override { Log.setOutputStream( std::cout ); }

  bool logged( const std::string &str ) const
  {
    return log.str( ).find( str ) != std::string::npos;
  }
};

TEST_F( KickToVelocityTest, InvalidStopPointTouchesTheAgentNextCycle )
{
  const double dS = 0.385;
  EXPECT_FALSE( player.isInvalidStopPoint( VecPosition( dS, 0 ) ) );
  EXPECT_TRUE( player.isInvalidStopPoint( VecPosition( 0, dS - 0.01 ) ) );
  // The agent drifts on: its next position counts, not the current one.
  wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0.5, 0 ),
                                          wm( ).getCurrentTime( ) );
  EXPECT_TRUE( player.isInvalidStopPoint( VecPosition( 0.6, 0 ) ) );
  EXPECT_FALSE( player.isInvalidStopPoint( VecPosition( 0, 0 ) ) );
}

TEST_F( KickToVelocityTest, WishIntoTheBodyMovesTheBallAwayFirst )
{
  putBallRel( 0.6, 0 );
  // Both wishes put the ball within 0.385 of the agent next cycle.
  for( const VecPosition &velDes :
       { VecPosition( -0.4, 0 ), VecPosition( -0.5, 0.1 ) } )
  {
    SoccerCommand soc;
    EXPECT_EQ( KT_adjustball, player.kickToV( velDes, soc ) ) << velDes;
    expectSameCommand( player.kickBallCloseToBody( 0, 0.16 ), soc, "adjust" );
    EXPECT_EQ( CMD_KICK, soc.commandType );
  }
  // Also a wish faster than the ball can go.
  putBallRel( 3.2, 0 );
  SoccerCommand soc;
  EXPECT_EQ( KT_adjustball, player.kickToV( VecPosition( -3.0, 0 ), soc ) );
  expectSameCommand( player.kickBallCloseToBody( 0, 0.16 ), soc, "fast" );
}

TEST_F( KickToVelocityTest, SpeedLimitSelectsThePath )
{
  putBallRel( 0.5, 0 );
  struct Case { double dSpeed; const char *strLog; };
  const std::vector<Case> cases = {
    { 2.7, "kickToV() velDes good and can reach" },
    { 2.8, "too high, but can acc ball good to" },
  };
  for( const Case &c : cases )
  {
    log.str( "" );
    const VecPosition velDes( c.dSpeed, 0 );
    SoccerCommand soc;
    EXPECT_EQ( KT_success, player.kickToV( velDes, soc ) ) << c.dSpeed;
    EXPECT_TRUE( logged( c.strLog ) ) << log.str( );
    expectSameCommand( player.accelerateBallToVelocity( velDes ), soc,
                       "full kick" );
    EXPECT_EQ( CMD_KICK, soc.commandType );
  }
}

TEST_F( KickToVelocityTest, NeededPowerAndOpponentDecideRepositioning )
{
  struct Case
  {
    double dPower;
    double dOppDistToBall;   // 0: no opponent known
    bool   bSuccess;
  };
  const std::vector<Case> cases = {
    { 105, 3, true }, { 110, 3, false }, { 110, 1.5, true }, { 110, 0, true },
    { 120, 1.5, false }, { 120, 0, false },
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    SkillTestPlayer p( &wm( ), &ss, &ps );
    SetUp( );
    putBallRel( 1.0, 90 );
    if( c.dOppDistToBall > 0 )
      placePlayer( OBJECT_OPPONENT_8, wm( ).getBallPos( ) +
                   VecPosition( 0, c.dOppDistToBall ) );
    const VecPosition velDes( c.dPower * wm( ).getActualKickPowerRate( ), 0 );
    ASSERT_LT( velDes.getMagnitude( ), 2.7 );
    ASSERT_NEAR( c.dPower, wm( ).getKickPowerForSpeed(
                   velDes.getMagnitude( ) ), 1e-6 );

    SoccerCommand soc;
    const int iRes = p.kickToV( velDes, soc );
    const std::string str = "power " + std::to_string( c.dPower ) + " opp " +
                            std::to_string( c.dOppDistToBall );
    if( c.bSuccess )
    {
      EXPECT_EQ( KT_success, iRes ) << str;
      expectSameCommand( p.accelerateBallToVelocity( velDes ), soc, str );
    }
    else
    {
      EXPECT_TRUE( logged( "kickToV() velDes good, but reposition ball" ) )
        << str;
      // The repositioning of the ball, as smartFreezeBall gives it.
      SoccerCommand socFreeze;
      const int iFreeze = p.smartFreezeBall( socFreeze );
      if( iFreeze == KT_stopball )
      {
        EXPECT_EQ( KT_adjustball, iRes ) << str;
        expectSameCommand( socFreeze, soc, str );
      }
      else
      {
        EXPECT_EQ( KT_kickaway, iRes ) << str;
        expectSameCommand( p.accelerateBallToVelocity( velDes ), soc, str );
      }
    }
    EXPECT_EQ( CMD_KICK, soc.commandType ) << str;
  }
}

TEST_F( KickToVelocityTest, SmartFreezeStopsInFrontWhenReachable )
{
  putBallRel( 0.5, 0 );
  SoccerCommand soc;
  EXPECT_EQ( KT_stopball, player.smartFreezeBall( soc ) );
  EXPECT_TRUE( logged( "smartFreezeBall() stop ball perfectly" ) );
  expectSameCommand( player.kickBallCloseToBody( 0, 0.1 ), soc, "front" );
}

TEST_F( KickToVelocityTest, SmartFreezeWithBallOutOfControlFreezes )
{
  // The ball runs away too fast for one kick to bring it near the agent.
  putBallRel( 1.0, 90, VecPosition( 0, 2.0 ) );
  SoccerCommand soc;
  EXPECT_EQ( KT_stopball, player.smartFreezeBall( soc ) );
  EXPECT_TRUE( logged( "smartFreezeBall() no solution freeze ball" ) );
  expectSameCommand( player.freezeBall( ), soc, "freeze" );
}

TEST_F( KickToVelocityTest, SmartFreezeSearchesTheBestReachablePlace )
{
  putBallRel( 1.0, 90, VecPosition( 0, 1.0 ) );
  SoccerCommand soc( CMD_TURN, 7.0 );
  ASSERT_EQ( KT_stopball, player.smartFreezeBall( soc ) );
  EXPECT_TRUE( logged( "smartFreezeBall() change ball vel to" ) ) << log.str( );
  ASSERT_EQ( CMD_KICK, soc.commandType );

  // The ball comes to rest in the agent's control, clear of its body.
  VecPosition posPred;
  wm( ).predictBallInfoAfterCommand( soc, &posPred );
  const double dDist = posPred.getDistanceTo( wm( ).predictAgentPos( 1, 0 ) );
  EXPECT_LT( dDist, 0.8 * 1.085 + 1e-6 );
  EXPECT_GE( dDist, 0.385 - 1e-6 );
}

TEST_F( KickToVelocityTest, TooFastWishThatOneKickCannotReach )
{
  // A ball rolling across the wish: one full kick cannot get near the
  // wished speed, so the ball is stopped first or kicked regardless.
  putBallRel( 1.0, 90, VecPosition( 0, 1.0 ) );
  const VecPosition velDes( 3.0, 0 );
  SoccerCommand socFreeze;
  const int iFreeze = player.smartFreezeBall( socFreeze );
  log.str( "" );
  SoccerCommand soc;
  const int iRes = player.kickToV( velDes, soc );
  if( iFreeze == KT_stopball )
  {
    EXPECT_EQ( KT_adjustball, iRes );
    EXPECT_TRUE( logged( "kickToV() velDes(3.00) too high, stop ball" ) )
      << log.str( );
    expectSameCommand( socFreeze, soc, "stop" );
  }
  else
  {
    EXPECT_EQ( KT_kickaway, iRes );
    EXPECT_TRUE( logged( "kickToV() can not stop ball, shoot nevertheless" ) );
    expectSameCommand( player.accelerateBallToVelocity( velDes ), soc, "kick" );
  }
  EXPECT_FALSE( logged( "can acc ball good" ) );
}

} // namespace
