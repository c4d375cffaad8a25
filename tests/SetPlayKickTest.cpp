// The kick of an own set play touches the ball once, or twice on two
// consecutive cycles: where the kick first puts the ball right (repositions
// it for a stronger kick), the kicker kicks it on in the very next cycle,
// before anything else, for the field players' set plays as for the
// goalkeeper's goal kick and free kick. Run through the decision routines,
// cycle by cycle, with what went out read from the queue.

#include "CaseNames.h"
#include "FieldPlayerFixture.h"

#include <string>

namespace
{
VecPosition polar( double dMag, AngDeg ang )
{
  return VecPosition::getVecPositionFromPolar( dMag, ang );
}
}

class SetPlayKickTest : public FieldPlayerFixture
{
protected:
  // Where a kick sends the ball in the next cycle, and the velocity the
  // ball keeps.
  struct BallState
  {
    VecPosition pos;
    VecPosition vel;
  };

  BallState ballAfter( const SoccerCommand &soc )
  {
    BallState ball;
    wm( ).predictBallInfoAfterCommand( soc, &ball.pos, &ball.vel );
    return ball;
  }

  static std::string text( const SoccerCommand &soc )
  {
    return std::to_string( soc.commandType ) + " " +
           std::to_string( soc.dPower ) + " " + std::to_string( soc.dAngle );
  }

  // A kick-in at (0, 34): shirt 8 takes it, shirt 10 (at posReceiver)
  // receives. The kicker stands 0.40 m from the ball with the ball angBall
  // off its body, the kick-in has lasted 150 cycles: past the wait.
  const VecPosition posKickIn = VecPosition( 0, 34 );
  const VecPosition posKicker = VecPosition( 0, 33.6 );

  void kickInCycle( PlayModeT pm, VecPosition posBall, VecPosition velBall,
                    VecPosition posReceiver, AngDeg angBall )
  {
    newCycle( 8, posKicker, 90 - angBall, pm, 1 );
    if( pm == PM_KICK_IN_LEFT )
    {
      formations.setFormation( FT_INITIAL );
      Player::pmLastDeadBall         = pm;
      Player::pmCurrentDeadBall      = pm;
      Player::iTimeLastDeadBallBegin = iCycle - 150;
    }
    placeSeenBall( posBall, 0, velBall );
    placeSeenPlayer( OBJECT_TEAMMATE_10, posReceiver );
  }

  // The kick of the kick-in as it went out.
  SoccerCommand kickInKick( VecPosition posReceiver, AngDeg angBall )
  {
    kickInCycle( PM_KICK_IN_LEFT, posKickIn, VecPosition( 0, 0 ), posReceiver,
                 angBall );
    EXPECT_EQ( OBJECT_TEAMMATE_8, player->chooseDeadBallTeammate( ) );
    player->brevo5( );
    return sendQueue( ).socPrimary;
  }
};

// ---------------------------------------------------- a field player

// Past the wait the kicker passes by the kick-in rules: along the side line
// (5 m at end speed 2.5, which wants 2.83 m/s) with the receiver within
// 18 m, towards shirt 9's x at end speed 1.4 with the receiver farther.
struct KickInCase
{
  const char *strName;
  double      dBallSpeedMax;
  VecPosition posReceiver;
  AngDeg      angBall;
  bool        bTwoSteps;  // the kick first repositions the ball
};

void PrintTo( const KickInCase &c, std::ostream *os )
{
  *os << c.strName;
}

class SetPlayKickInTest : public SetPlayKickTest,
                          public ::testing::WithParamInterface<KickInCase>
{
protected:
  void SetUp( ) override
  {
    const KickInCase &c = GetParam( );
    ss.setBallSpeedMax( c.dBallSpeedMax );
    formations.setFormation( FT_INITIAL );
    bAlongLine = c.posReceiver.getDistanceTo( posKicker ) < 18;
    const double dX9 =
      wm( ).getStrategicPosition( OBJECT_TEAMMATE_9, FT_ILLEGAL ).getX( );
    posTarget = bAlongLine ? posKickIn + polar( 5, -7 )
                           : posKickIn + polar( dX9 - posKickIn.getX( ), -6.5 );
    dEndSpeed = bAlongLine ? 2.5 : 1.4;
  }

  bool        bAlongLine = false;
  VecPosition posTarget;
  double      dEndSpeed = 0.0;
};

TEST_P( SetPlayKickInTest, KicksOnceOrOnTwoConsecutiveCycles )
{
  const KickInCase &c = GetParam( );
  kickInCycle( PM_KICK_IN_LEFT, posKickIn, VecPosition( 0, 0 ), c.posReceiver,
               c.angBall );
  const SoccerCommand socPass   = player->kickTo( posTarget, dEndSpeed );
  bool                bPrepares = false;
  player->kickTo( posTarget, dEndSpeed, BasicPlayer::KICK_MAY_PREPARE,
                  &bPrepares );
  ASSERT_EQ( c.bTwoSteps, bPrepares ) << "the case as described";

  // The set play's kick is the kick-in's pass as the rules have it.
  const SoccerCommand socFirst = kickInKick( c.posReceiver, c.angBall );
  ASSERT_EQ( CMD_KICK, socFirst.commandType );
  EXPECT_EQ( text( socPass ), text( socFirst ) );
  const BallState ball = ballAfter( socFirst );

  // The next cycle, in play on: the second step of the kick when the first
  // only put the ball right, with nothing else before it.
  kickInCycle( PM_PLAY_ON, ball.pos, ball.vel, c.posReceiver, c.angBall );
  EXPECT_EQ( c.bTwoSteps, player->isSetPlayKickPrepared( ) );
  if( c.bTwoSteps )
  {
    ASSERT_TRUE( wm( ).isBallKickable( ) );
    const SoccerCommand socSecond = player->kickTo(
      posTarget, dEndSpeed, BasicPlayer::KICK_NOW, nullptr );
    const SoccerCommand socNext = player->brevo5( );
    const Queued        q       = sendQueue( );
    ASSERT_EQ( CMD_KICK, q.socPrimary.commandType );
    EXPECT_EQ( text( socSecond ), text( q.socPrimary ) );
    EXPECT_EQ( text( socSecond ), text( socNext ) );
    EXPECT_DOUBLE_EQ( 100, q.socPrimary.dPower ) << "the kick itself";
    EXPECT_GT( ballAfter( q.socPrimary ).vel.getMagnitude( ), 2.0 )
      << "on its way";
  }

  // One cycle later there is no second step to take any more.
  kickInCycle( PM_PLAY_ON, ball.pos, ball.vel, c.posReceiver, c.angBall );
  EXPECT_FALSE( player->isSetPlayKickPrepared( ) );
}

INSTANTIATE_TEST_SUITE_P(
  Values, SetPlayKickInTest,
  ::testing::Values(
    // The current server's ball_speed_max 3 makes 2.83 m/s a speed within
    // reach that needs 108 from a ball 20 degrees off: repositioned first.
    KickInCase{ "along_the_line_ball_speed_max_3", 3.0, VecPosition( -3, 25 ),
                20, true },
    // Under ball_speed_max 2.7 the speed is out of reach and one full-power
    // kick goes out, as it always did.
    KickInCase{ "along_the_line_ball_speed_max_2_7", 2.7, VecPosition( -3, 25 ),
                20, false },
    // A pass that one kick reaches.
    KickInCase{ "towards_nine_ball_speed_max_3", 3.0, VecPosition( -20, 10 ),
                20, false } ),
  PrintedCaseName( ) );

// The second step waits for nothing: a ball out of reach in the next cycle,
// or a new dead ball, leaves the kicker to the routine as before.
TEST_F( SetPlayKickTest, TheSecondStepOnlyWithTheBallInReachAndInPlay )
{
  ss.setBallSpeedMax( 3.0 );
  const VecPosition posReceiver( -3, 25 );
  struct Case
  {
    const char *strWhat;
    PlayModeT   pm;
    VecPosition posBallOffset;  // added to where the ball went
    bool        bSecondStep;
  };
  const Case cases[] = {
    { "in play, in reach", PM_PLAY_ON, VecPosition( 0, 0 ), true },
    { "out of reach", PM_PLAY_ON, VecPosition( 0, -2 ), false },
    { "their kick-in", PM_KICK_IN_RIGHT, VecPosition( 0, 0 ), false },
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.strWhat );
    const SoccerCommand socFirst = kickInKick( posReceiver, 20 );
    ASSERT_EQ( CMD_KICK, socFirst.commandType );
    const BallState ball = ballAfter( socFirst );
    kickInCycle( c.pm, ball.pos + c.posBallOffset, ball.vel, posReceiver, 20 );
    EXPECT_EQ( c.bSecondStep, player->isSetPlayKickPrepared( ) );
  }
}

// -------------------------------------------------- the goalkeeper

class SetPlayKickGoalieTest : public SetPlayKickTest
{
protected:
  // The goalkeeper at pos with body ang in mode pm, the ball dDist away at
  // angBall off its body, iCatch cycles after its catch.
  void goalieCycle( PlayModeT pm, VecPosition pos, AngDeg ang, int iCatch )
  {
    newCycle( 1, pos, ang, pm, 1 );
    wm( ).setTimeLastCatch( timeAgo( iCatch ) );
  }
};

// Its goal kick to (-40, 23.66) from a ball 0.9 m off at 75 degrees needs
// 132: the ball is put right, and in the next cycle (the goal kick lasts
// while the ball is in the area) kicked on at once.
TEST_F( SetPlayKickGoalieTest, GoalKickGoesOnInTheNextCycle )
{
  const VecPosition posAgent( -47.5, 8.5 );
  const AngDeg      angBody = 20;
  goalieCycle( PM_GOAL_KICK_LEFT, posAgent, angBody, 100 );
  placeSeenBall( posAgent + polar( 0.9, angBody + 75 ) );
  const VecPosition   posTarget( -40, 23.66 );
  const SoccerCommand socPass = player->kickTo( posTarget, 1.55 );
  player->goalieMainLoop( );
  const SoccerCommand socFirst = sendQueue( ).socPrimary;
  ASSERT_EQ( CMD_KICK, socFirst.commandType );
  EXPECT_EQ( text( socPass ), text( socFirst ) );
  const BallState ball = ballAfter( socFirst );

  goalieCycle( PM_GOAL_KICK_LEFT, posAgent, angBody, 101 );
  placeSeenBall( ball.pos, 0, ball.vel );
  ASSERT_TRUE( player->isSetPlayKickPrepared( ) );
  const SoccerCommand socSecond = player->kickTo(
    posTarget, 1.55, BasicPlayer::KICK_NOW, nullptr );
  player->goalieMainLoop( );
  const SoccerCommand socNext = sendQueue( ).socPrimary;
  ASSERT_EQ( CMD_KICK, socNext.commandType );
  EXPECT_EQ( text( socSecond ), text( socNext ) );
  EXPECT_NE( text( socFirst ), text( socNext ) );
}

// Its free kick to (-30, -30) from a ball lying badly (1.0 m at 90
// degrees) is put right first; in the next cycle, now play on with the ball
// in its hands' reach, the goalkeeper kicks it on instead of catching it.
TEST_F( SetPlayKickGoalieTest, FreeKickGoesOnInsteadOfACatch )
{
  const VecPosition posAgent( -45, -5 );
  goalieCycle( PM_FREE_KICK_LEFT, posAgent, 0, 122 );
  placeSeenBall( posAgent + polar( 1.0, 90 ) );
  const VecPosition   posTarget( -30, -30 );
  const SoccerCommand socPass = player->kickTo( posTarget, 1.5 );
  player->goalieMainLoop( );
  const SoccerCommand socFirst = sendQueue( ).socPrimary;
  ASSERT_EQ( CMD_KICK, socFirst.commandType );
  EXPECT_EQ( text( socPass ), text( socFirst ) );
  const BallState ball = ballAfter( socFirst );

  goalieCycle( PM_PLAY_ON, posAgent, 0, 123 );
  placeSeenBall( ball.pos, 0, ball.vel );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  ASSERT_TRUE( player->isSetPlayKickPrepared( ) );
  const SoccerCommand socSecond = player->kickTo(
    posTarget, 1.5, BasicPlayer::KICK_NOW, nullptr );
  player->goalieMainLoop( );
  const SoccerCommand socNext = sendQueue( ).socPrimary;
  ASSERT_EQ( CMD_KICK, socNext.commandType );
  EXPECT_EQ( text( socSecond ), text( socNext ) );
}
