// The kick skills: stopping the ball, placing it next to the body, giving it
// a velocity, kicking it to a point and turning with it. Each result is
// checked by what the kick does to the ball in the world model's kick model.

#include "SkillTestFixture.h"

#include <cmath>
#include <string>

namespace
{

class KickingSkillsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 100 ); }

  // The kick power rate for a ball at dDist and ang from the body.
  double kickRate( double dDist, AngDeg ang )
  {
    return ss.getKickPowerRate( ) *
           ( 1 - 0.25 * std::fabs( ang ) / 180 -
             0.25 * ( dDist - ss.getPlayerSize( ) - ss.getBallSize( ) ) /
             ss.getKickableMargin( ) );
  }

  // The ball one cycle after soc.
  void ballAfter( SoccerCommand soc, VecPosition *pos, VecPosition *vel )
  {
    wm( ).predictBallInfoAfterCommand( soc, pos, vel );
  }

  double maxKickDist( ) { return ss.getMaximalKickDist( ); }
  double sizes( ) { return ss.getPlayerSize( ) + ss.getBallSize( ); }
};

// ------------------------------------------------------------ freezeBall

TEST_F( KickingSkillsTest, FreezeBallKicksAgainstTheBallsMotion )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0, VecPosition( 0.5, 0 ) );
  SoccerCommand soc = player.freezeBall( );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  EXPECT_NEAR( 0.5 / kickRate( 0.6, 0 ), soc.dPower, 1e-6 );
  EXPECT_NEAR( 180, std::fabs( soc.dAngle ), 1e-6 );
  EXPECT_EQ( "(kick 20 180)", text( soc ) );

  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  EXPECT_LT( vel.getMagnitude( ), 0.03 );   // within the whole-number power
}

TEST_F( KickingSkillsTest, FreezeBallTooFastKicksAtFullPower )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0, VecPosition( -2.7, 0 ) );   // rolling into the agent
  SoccerCommand soc = player.freezeBall( );
  EXPECT_DOUBLE_EQ( 100, soc.dPower );
  EXPECT_NEAR( 0, soc.dAngle, 1e-6 );
}

TEST_F( KickingSkillsTest, FreezeBallThatWouldEndOutsideMovesTheBallInReach )
{
  // a stopped ball 0.9 m away would lie 0.9 >= 0.8 * 1.085 from the agent's
  // next position: the ball is instead brought within 0.7 * 1.085
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.9, 0, VecPosition( 0.05, 0 ) );
  SoccerCommand soc = player.freezeBall( );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  double dPlainFreeze = 0.05 / kickRate( 0.9, 0 );
  EXPECT_GT( soc.dPower, dPlainFreeze + 5 );
  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  EXPECT_NEAR( 0.7 * maxKickDist( ), pos.getMagnitude( ), 0.03 );
}

// --------------------------------------------------- kickBallCloseToBody

TEST_F( KickingSkillsTest, KickBallCloseToBodyPutsTheBallAtTheSpot )
{
  struct Case { double dDist; AngDeg angBall; AngDeg ang; double dRatio; };
  const Case cases[] = {
    { 0.7, 0,   90, 0.16 },
    { 0.7, 0,  -90, 0.16 },
    { 0.6, 45, 180, 0.52 },
    { 0.9, -60,  0, 0.16 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 10, -5 ), 30 );
    putBallRel( c.dDist, c.angBall );
    SoccerCommand soc = player.kickBallCloseToBody( c.ang, c.dRatio );
    ASSERT_EQ( CMD_KICK, soc.commandType );
    VecPosition posSpot = VecPosition( 10, -5 ) +
      VecPosition( sizes( ) + ss.getKickableMargin( ) * c.dRatio, 30 + c.ang,
                   POLAR );
    VecPosition pos, vel;
    ballAfter( soc, &pos, &vel );
    EXPECT_LT( pos.getDistanceTo( posSpot ), 0.04 ) << c.ang << " " << pos;
  }
}

TEST_F( KickingSkillsTest, KickBallCloseToBodyKeepsTheSpotInsideTheField )
{
  // the spot 0.497 m to the side of an agent 0.5 m from the side line lies
  // inside the field and stays where it is; 0.4 m from the line it would
  // lie outside and is moved to 0.2 m inside the line
  struct Case { double dY; double dSpotY; };
  const double dSpot = sizes( ) + ss.getKickableMargin( ) * 0.16;
  const Case cases[] = {
    { 33.5, 33.5 + dSpot },
    { 33.6, 33.8 },
    { -33.6, -33.8 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, c.dY ), 0 );
    putBallRel( 0.7, 0 );
    SoccerCommand soc = player.kickBallCloseToBody( c.dY > 0 ? 90 : -90, 0.16 );
    VecPosition pos, vel;
    ballAfter( soc, &pos, &vel );
    EXPECT_NEAR( 0, pos.getX( ), 0.03 ) << c.dY;
    EXPECT_NEAR( c.dSpotY, pos.getY( ), 0.03 ) << c.dY;
  }
  // at the goal line
  setAgent( VecPosition( 52.2, 0 ), 90 );
  putBallRel( 0.7, 0 );
  VecPosition pos, vel;
  ballAfter( player.kickBallCloseToBody( -90, 0.16 ), &pos, &vel );
  EXPECT_NEAR( 52.3, pos.getX( ), 0.03 );
}

TEST_F( KickingSkillsTest, KickBallCloseToBodyWhenTheKickIsTooWeak )
{
  // a still ball at 1.08 m needs more than full power to reach the far side
  struct Case
  {
    PlayModeT pm; AngDeg angBall; CommandT type; double dValue;
  };
  const Case cases[] = {
    { PM_FREE_KICK_LEFT, 30,  CMD_TURN, 30 },   // own dead ball: face it
    { PM_FREE_KICK_LEFT, -30, CMD_KICK, 100 },  // the signed test: kick
    { PM_PLAY_ON,        30,  CMD_KICK, 100 },
  };
  for( const Case &c : cases )
  {
    wm( ).setPlayMode( c.pm );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 1.08, c.angBall );
    SoccerCommand soc = player.kickBallCloseToBody( 180, 1.0 );
    EXPECT_EQ( c.type, soc.commandType ) << c.angBall;
    if( c.type == CMD_TURN )
      EXPECT_NEAR( c.dValue, soc.dAngle, 1e-3 );
    else
      EXPECT_DOUBLE_EQ( c.dValue, soc.dPower );
  }

  // a moving ball is frozen instead
  wm( ).setPlayMode( PM_PLAY_ON );
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 1.0, 90, VecPosition( 1.5, 0 ) );
  SoccerCommand soc = player.kickBallCloseToBody( -90, 0.16 );
  SoccerCommand socFreeze = player.freezeBall( );
  EXPECT_EQ( socFreeze.commandType, soc.commandType );
  EXPECT_DOUBLE_EQ( socFreeze.dPower, soc.dPower );
  EXPECT_DOUBLE_EQ( socFreeze.dAngle, soc.dAngle );
}

// ----------------------------------------------- accelerateBallToVelocity

TEST_F( KickingSkillsTest, AccelerateBallToAReachableVelocity )
{
  setAgent( VecPosition( 0, 0 ), 20 );
  putBallRel( 0.5, 10, VecPosition( 0.3, 0.2 ) );
  VecPosition velDes( 1.0, -1.0 );
  SoccerCommand soc = player.accelerateBallToVelocity( velDes );
  ASSERT_EQ( CMD_KICK, soc.commandType );
  EXPECT_LT( soc.dPower, 100 );
  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  EXPECT_LT( ( vel / ss.getBallDecay( ) - velDes ).getMagnitude( ), 0.05 );
}

TEST_F( KickingSkillsTest, AccelerateBallTowardAnUnreachableVelocity )
{
  // the ball rolls across the wished direction; a full kick cancels that
  // motion so that the ball leaves along the wished direction
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 30, VecPosition( 0, 0.6 ) );
  VecPosition velDes( 2.7, 0 );
  SoccerCommand soc = player.accelerateBallToVelocity( velDes );
  ASSERT_EQ( CMD_KICK, soc.commandType );
  EXPECT_DOUBLE_EQ( 100, soc.dPower );
  double dAcc = kickRate( 0.6, 30 ) * 100;
  EXPECT_NEAR( -asinDeg( 0.6 / dAcc ), soc.dAngle, 1e-6 );
  EXPECT_EQ( "(kick 100 -14)", text( soc ) );
  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  EXPECT_NEAR( 0, vel.getDirection( ), 1.5 );   // the angle is sent whole
}

// ---------------------------------------------------------------- kickTo

TEST_F( KickingSkillsTest, KickToAReachablePointGivesTheTravelSpeed )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.5, 0 );
  VecPosition posTarget( 10.5, 3 );
  SoccerCommand soc = player.kickTo( posTarget, 1.2 );
  ASSERT_EQ( CMD_KICK, soc.commandType );
  VecPosition posBall = wm( ).getBallPos( );
  double dSpeed = wm( ).getKickSpeedToTravel(
    posBall.getDistanceTo( posTarget ), 1.2 );
  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  VecPosition velFirst = vel / ss.getBallDecay( );
  EXPECT_NEAR( dSpeed, velFirst.getMagnitude( ), 0.05 );
  EXPECT_NEAR( ( posTarget - posBall ).getDirection( ), velFirst.getDirection( ),
               1.0 );
}

TEST_F( KickingSkillsTest, KickToRepositionsUnlessAnOpponentIsClose )
{
  // ball still, 1.0 m at 90 degrees: full power gives 100 * rate; a target
  // that needs 1.13 times that (roll-out end speed: speed = dist * 0.06)
  const double dRate = kickRate( 1.0, 90 );
  struct Case { double dNeed; double dOpp; bool bReposition; };
  const Case cases[] = {
    { 1.13, 2.5, true },    // opponent far: reposition first
    { 1.13, 1.5, false },   // opponent close: kick at once (full power)
    { 1.35, 1.5, true },    // too weak even with an opponent close
    { 1.04, 2.5, false },   // just within 1.05: kick
    { 1.06, 2.5, true },    // just above 1.05: reposition
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 1.0, 90 );
    VecPosition posBall = wm( ).getBallPos( );
    placePlayer( OBJECT_OPPONENT_5, posBall + VecPosition( 0, c.dOpp ) );
    double dDist = c.dNeed * 100 * dRate / ( 1 - ss.getBallDecay( ) );
    SoccerCommand soc = player.kickTo( posBall + VecPosition( dDist, 0 ), 0 );
    ASSERT_EQ( CMD_KICK, soc.commandType );
    VecPosition pos, vel;
    ballAfter( soc, &pos, &vel );
    if( c.bReposition )   // the ball goes to 0.497 m in front of the body
      EXPECT_LT( pos.getDistanceTo( VecPosition( sizes( ) +
                   0.16 * ss.getKickableMargin( ), 0 ) ), 0.03 )
        << c.dNeed << " " << c.dOpp;
    else
    {
      EXPECT_NEAR( std::min( 100.0, c.dNeed * 100 ), soc.dPower, 0.5 )
        << c.dNeed << " " << c.dOpp;
      EXPECT_NEAR( 0, vel.getDirection( ), 1.5 );
    }
  }
}

TEST_F( KickingSkillsTest, KickToAnUnreachableSpeed )
{
  // 60 m with end speed 2.0 needs more than ball_speed_max
  struct Case
  {
    double dDist; AngDeg angBall; VecPosition velBall; const char *strWhat;
  };
  const Case cases[] = {
    { 0.4, 0,  VecPosition( 0, 0 ),    "full" },        // 2.68 > 2.295
    { 0.4, 0,  VecPosition( -0.5, 0 ), "freeze" },      // lies well
    { 1.0, 90, VecPosition( 0, 0 ),    "reposition" },  // lies badly
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( c.dDist, c.angBall, c.velBall );
    SoccerCommand soc = player.kickTo( wm( ).getBallPos( ) +
                                       VecPosition( 60, 0 ), 2.0 );
    ASSERT_EQ( CMD_KICK, soc.commandType ) << c.strWhat;
    std::string strWhat = c.strWhat;
    if( strWhat == "full" )
    {
      EXPECT_DOUBLE_EQ( 100, soc.dPower );
      EXPECT_EQ( "(kick 100 0)", text( soc ) );
    }
    else if( strWhat == "freeze" )
    {
      EXPECT_NEAR( 0.5 / kickRate( 0.4, 0 ), soc.dPower, 1e-6 );
      EXPECT_NEAR( 0, soc.dAngle, 1e-6 );
    }
    else
    {
      VecPosition pos, vel;
      ballAfter( soc, &pos, &vel );
      EXPECT_LT( pos.getDistanceTo( VecPosition( sizes( ) +
                   0.16 * ss.getKickableMargin( ), 0 ) ), 0.03 );
    }
  }
}

// Whether kickTo only prepares its kick, and the kick at once where it may
// not: the wished velocity, or the best full-power kick along it.
TEST_F( KickingSkillsTest, KickToTellsAPreparationAndKicksNowWhenTold )
{
  struct Case
  {
    const char *strWhat;
    double      dBallSpeedMax;
    double      dDist;          // the ball from the agent, at angBall
    AngDeg      angBall;
    VecPosition velBall;
    VecPosition posTarget;      // relative to the ball
    double      dEndSpeed;
    bool        bPrepares;
  };
  const Case cases[] = {
    { "one kick reaches it", 2.7, 0.5, 0, VecPosition( 0, 0 ),
      VecPosition( 10, 3 ), 1.2, false },
    // A kick-in along the side line: 5 m at end speed 2.5 wants 2.83 m/s.
    // The current server's ball_speed_max 3 makes it a possible speed that
    // needs 108 from a ball 0.40 m off at 20 degrees: repositioned first;
    // under 2.7 it is out of reach and one full kick goes out.
    { "kick-in, ball_speed_max 3", 3.0, 0.40, 20, VecPosition( 0, 0 ),
      VecPosition( 5, 7, POLAR ), 2.5, true },
    { "kick-in, ball_speed_max 2.7", 2.7, 0.40, 20, VecPosition( 0, 0 ),
      VecPosition( 5, 7, POLAR ), 2.5, false },
    { "out of reach, lies badly", 2.7, 1.0, 90, VecPosition( 0, 0 ),
      VecPosition( 60, 0 ), 2.0, true },
    { "out of reach, lies well", 2.7, 0.4, 0, VecPosition( -0.5, 0 ),
      VecPosition( 60, 0 ), 2.0, true },
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.strWhat );
    ss.setBallSpeedMax( c.dBallSpeedMax );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( c.dDist, c.angBall, c.velBall );
    const VecPosition posBall   = wm( ).getBallPos( );
    const VecPosition posTarget = posBall + c.posTarget;
    const VecPosition velDes( wm( ).getKickSpeedToTravel(
                                c.posTarget.getMagnitude( ), c.dEndSpeed ),
                              c.posTarget.getDirection( ), POLAR );

    bool bPrepares = !c.bPrepares;
    const SoccerCommand soc = player.kickTo(
      posTarget, c.dEndSpeed, BasicPlayer::KICK_MAY_PREPARE, &bPrepares );
    EXPECT_EQ( c.bPrepares, bPrepares );
    EXPECT_EQ( text( player.kickTo( posTarget, c.dEndSpeed ) ), text( soc ) );

    bPrepares = true;
    const SoccerCommand socNow = player.kickTo(
      posTarget, c.dEndSpeed, BasicPlayer::KICK_NOW, &bPrepares );
    EXPECT_FALSE( bPrepares );
    const SoccerCommand socKick = player.accelerateBallToVelocity( velDes );
    EXPECT_EQ( text( socKick ), text( socNow ) );
    if( !c.bPrepares )
    {
      EXPECT_EQ( text( socKick ), text( soc ) ) << "the kick itself";
      continue;
    }
    EXPECT_NE( text( socKick ), text( soc ) ) << "a preparation";
    EXPECT_DOUBLE_EQ( 100, socNow.dPower );
    EXPECT_NEAR( c.posTarget.getDirection( ), socNow.dAngle, 1.0 );
  }
}

TEST_F( KickingSkillsTest, KickToBehindTheAgentAvoidsHittingIt )
{
  // ball 0.5 m in front, target behind: the straight kick would end inside
  // the agent. A ball path that reaches the body's projection point within
  // the first cycle is sent past the body, a shorter one stops before it.
  struct Case { double dTargetX; double dBallX; };
  const Case cases[] = {
    { -10.0, -sizes( ) },   // 0.63 m/cycle: past the body
    { -3.0,   sizes( ) },   // 0.21 m/cycle: stops before the body
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.5, 0 );
    SoccerCommand soc = player.kickTo( VecPosition( c.dTargetX, 0 ), 0 );
    ASSERT_EQ( CMD_KICK, soc.commandType );
    VecPosition pos, vel;
    ballAfter( soc, &pos, &vel );
    EXPECT_NEAR( c.dBallX, pos.getX( ), 0.02 ) << c.dTargetX;
    EXPECT_NEAR( 0, pos.getY( ), 0.02 );
  }
}

// -------------------------------------------------------- turnWithBallTo

TEST_F( KickingSkillsTest, TurnWithBallByTheBallsNextDistance )
{
  // the ball along the body, rolling away with dSpeed, lies dNext from the
  // agent next cycle. 0.85 < 0.8 * 1.085 turns whatever the speed; between
  // 0.868 and 0.9765 only a slow ball allows the turn
  struct Case { double dNext; double dSpeed; CommandT type; };
  const Case cases[] = {
    { 0.85, 0.05, CMD_TURN },
    { 0.85, 0.2,  CMD_TURN },
    { 0.9,  0.05, CMD_TURN },
    { 0.9,  0.2,  CMD_DASH },   // the collision: a dash into the ball
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( c.dNext - c.dSpeed, 0, VecPosition( c.dSpeed, 0 ) );
    SoccerCommand soc = player.turnWithBallTo( 90, 45, 0.2 );
    EXPECT_EQ( c.type, soc.commandType ) << c.dNext << " " << c.dSpeed;
    if( c.type == CMD_TURN )
      EXPECT_NEAR( 90, soc.dAngle, 1e-6 );
    else
      EXPECT_DOUBLE_EQ( 100, soc.dPower );
  }
}

TEST_F( KickingSkillsTest, TurnWithBallFreezesOrPlacesTheBall )
{
  // rolling away fast from 0.6 m: out of reach next cycle, no collision, but
  // within reach now: freeze
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0, VecPosition( 0.5, 0 ) );
  SoccerCommand soc = player.turnWithBallTo( 90, 45, 0.2 );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  EXPECT_NEAR( 180, std::fabs( soc.dAngle ), 1e-6 );
  EXPECT_NEAR( 0.5 / kickRate( 0.6, 0 ), soc.dPower, 1e-6 );

  // a still ball at 1.0 m: placed at the wished side
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 1.0, 0 );
  soc = player.turnWithBallTo( 90, 45, 0.2 );
  ASSERT_EQ( CMD_KICK, soc.commandType );
  VecPosition pos, vel;
  ballAfter( soc, &pos, &vel );
  EXPECT_LT( pos.getDistanceTo( VecPosition( 0, sizes( ) +
               0.16 * ss.getKickableMargin( ) ) ), 0.03 );
}

}  // namespace
