// End to end against the stand-in simulator without motion noise: the
// kicking and interception skills driven cycle by cycle as the player's
// loop does (update, skill, queue, send), judged by the truth log.

#include "Logger.h"
#include "SkillTestPlayer.h"
#include "StandinHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace
{
  using kvo_e2e::StandinMatch;
  using kvo_e2e::Truth;
  using kvo_e2e::TruthCycle;
  using kvo_e2e::TruthPlayer;

  const std::vector<std::string> NO_NOISE = {
    "--player_rand", "0", "--ball_rand", "0", "--kick_rand", "0" };

  const TruthCycle *cycleIn( const Truth &truth, int iTime )
  {
    auto it = truth.find( { iTime, 0 } );
    return it == truth.end( ) ? nullptr : &it->second;
  }

  const TruthPlayer *agentIn( const TruthCycle &c )
  {
    auto it = c.players.find( { 'l', 1 } );
    return it == c.players.end( ) ? nullptr : &it->second;
  }

  // The draw log written into a string for the lifetime of this object.
  class DrawCapture
  {
  public:
    std::ostringstream out;
    explicit DrawCapture( std::initializer_list<int> levels )
    {
      LogDraw.setOutputStream( out );
      for( int i : levels )
        LogDraw.addLogLevel( i );
    }
    ~DrawCapture( ) { LogDraw.setOutputStream( std::cout ); }
    DrawCapture( const DrawCapture & ) = delete;
    DrawCapture &operator=( const DrawCapture & ) = delete;

    int countCircles( double dRadius ) const
    {
      char str[64];
      std::snprintf( str, sizeof( str ), ",%f) ;", dRadius );
      std::istringstream in( out.str( ) );
      std::string        strLine;
      int                n = 0;
      while( std::getline( in, strLine ) )
        if( strLine.find( "CIRCLE" ) != std::string::npos &&
            strLine.find( str ) != std::string::npos )
          n++;
      return n;
    }
  };

  // Commands until the agent stands still in play on.
  class SkillsRun
  {
  public:
    StandinMatch match{ ::testing::Test::HasFailure };

    bool start( const char *strTeam )
    {
      return match.start( strTeam, NO_NOISE ) && idle( 2 ) &&
             match.wm( ).getSide( ) == SIDE_LEFT;
    }

    bool idle( int n )
    {
      for( int i = 0; i < n; i++ )
      {
        if( !match.nextCycle( ) )
          return false;
        match.endCycle( );
      }
      return true;
    }

    static std::string movePlayer( const std::string &strTeam,
                                   VecPosition pos )
    {
      char str[160];
      std::snprintf( str, sizeof( str ), "(move (player %s 1) %.2f %.2f 0 0 0)",
                     strTeam.c_str( ), pos.getX( ), pos.getY( ) );
      return str;
    }

    static std::string moveBall( VecPosition pos,
                                 VecPosition vel = VecPosition( 0, 0 ) )
    {
      char str[160];
      std::snprintf( str, sizeof( str ), "(move (ball) %.2f %.2f %.3f %.3f)",
                     pos.getX( ), pos.getY( ), vel.getX( ), vel.getY( ) );
      return str;
    }

    // Play on, with the agent at rest at pos facing along the x axis and
    // the ball at posBall.
    bool playOnWith( VecPosition pos, VecPosition posBall )
    {
      return match.trainerCycle( { "(start)", "(change_mode play_on)",
                                   movePlayer( match.team( ), pos ),
                                   moveBall( posBall ) } );
    }
  };
}

template <typename Case>
std::string caseName( const ::testing::TestParamInfo<Case> &info )
{
  return info.param.strName;
}

// A kick with the ball lying in front of the agent at (-10, 0), which
// faces along the x axis, to a target where the ball is to stop.
struct KickCase
{
  const char *strName;
  VecPosition posBall, posTarget;
};

void PrintTo( const KickCase &c, std::ostream *os ) { *os << c.strName; }

class EndToEndSkillsKickTo : public ::testing::TestWithParam<KickCase>
{
};

TEST_P( EndToEndSkillsKickTo, GetsTheBallToTheTarget )
{
  if( !StandinMatch::isAvailable( ) )
    GTEST_SKIP( ) << "the stand-in simulator is not built: "
                  << kvo_e2e::standinBinary( );
  if( StandinMatch::matchesInProcess( ) > 0 )
    GTEST_SKIP( ) << "another match ran in this process before; run this "
                     "test on its own (as CTest does)";

  SkillsRun run;
  ASSERT_TRUE( run.start( "KvoKickTo" ) );
  ASSERT_TRUE( run.playOnWith( VecPosition( -10, 0 ), GetParam( ).posBall ) );
  ASSERT_TRUE( run.idle( 8 ) ) << "localising, seeing the ball";

  WorldModel &wm = run.match.wm( );
  SkillTestPlayer player( &wm, &run.match.ss, &run.match.ps,
                          &run.match.act( ) );
  const VecPosition posTarget = GetParam( ).posTarget;
  int iKicks = 0, iCycles = 0, iTimeLastKick = -1;
  for( ; iCycles < 10; iCycles++ )
  {
    ASSERT_TRUE( run.match.nextCycle( ) );
    if( !wm.isBallKickable( ) )
    {
      run.match.endCycle( );
      break;
    }
    const SoccerCommand soc = player.kickTo( posTarget, 0.0 );
    ASSERT_NE( CMD_ILLEGAL, soc.commandType );
    if( soc.commandType == CMD_KICK )
    {
      iKicks++;
      iTimeLastKick = wm.getCurrentTime( ).getTime( );
    }
    run.match.endCycle( soc );
  }
  ASSERT_GE( iKicks, 1 );
  EXPECT_LT( iCycles, 10 ) << "the ball left the agent";
  // the ball rolls out: after 80 cycles less than 0.02 of the way is left
  ASSERT_TRUE( run.idle( 80 ) );
  run.match.stop( );

  const Truth       truth = run.match.truth( );
  const TruthCycle *first = cycleIn( truth, iTimeLastKick + 1 );
  const TruthCycle *last  = cycleIn( truth, iTimeLastKick + 80 );
  ASSERT_TRUE( first != nullptr && last != nullptr );
  const double dSpeed = first->velBall.getMagnitude( );
  const double dDist  = first->posBall.getDistanceTo( posTarget );
  ASSERT_GT( dSpeed, 0.1 );

  // The kick speed is right up to what the seen ball distance allows at
  // kicking range: 0.1 m change the kick power rate by a quarter of
  // 0.1 / kickable_margin of kick_power_rate, and the rate is at least half
  // of kick_power_rate in the kickable area; a speed off by dv ends
  // dv / (1 - ball_decay) farther. The direction is right up to a degree.
  // The rest of the roll is left over.
  const ServerSettings &ss = run.match.ss;
  const double dTolVel = dSpeed * ( 0.25 * 0.1 / ss.getKickableMargin( ) ) /
                         0.5;
  const double dTol = dTolVel / ( 1 - ss.getBallDecay( ) ) +
                      dDist * Deg2Rad( 1.0 ) +
                      last->velBall.getMagnitude( ) / ( 1 - ss.getBallDecay( ) );
  const double dErr = last->posBall.getDistanceTo( posTarget );
  std::cout << "[kickTo] kicks " << iKicks << ", ball at "
            << last->posBall.getX( ) << " " << last->posBall.getY( )
            << ", " << dErr << " m from the target (bound " << dTol << ")"
            << std::endl;
  EXPECT_LT( dErr, dTol );
  EXPECT_LT( last->velBall.getMagnitude( ), 0.02 );
}

INSTANTIATE_TEST_SUITE_P(
  Targets, EndToEndSkillsKickTo,
  ::testing::Values(
    KickCase{ "Ahead", VecPosition( -9.4, 0.15 ), VecPosition( 1, 5 ) },
    KickCase{ "Aside", VecPosition( -9.5, -0.3 ), VecPosition( -2, -8 ) },
    KickCase{ "Far", VecPosition( -9.3, 0.3 ), VecPosition( 14, 2 ) } ),
  caseName<KickCase> );

// The agent at rest facing along the x axis; the ball starts rolling
// within its view.
struct InterceptCase
{
  const char *strName;
  VecPosition posAgent, posBall, velBall;
};

void PrintTo( const InterceptCase &c, std::ostream *os ) { *os << c.strName; }

class EndToEndSkillsIntercept : public ::testing::TestWithParam<InterceptCase>
{
};

TEST_P( EndToEndSkillsIntercept, ReachesARollingBallInThePredictedCycles )
{
  if( !StandinMatch::isAvailable( ) )
    GTEST_SKIP( ) << "the stand-in simulator is not built: "
                  << kvo_e2e::standinBinary( );
  if( StandinMatch::matchesInProcess( ) > 0 )
    GTEST_SKIP( ) << "another match ran in this process before; run this "
                     "test on its own (as CTest does)";

  SkillsRun run;
  ASSERT_TRUE( run.start( "KvoIntercept" ) );
  const InterceptCase &c0 = GetParam( );
  ASSERT_TRUE( run.playOnWith( c0.posAgent, VecPosition( 30, 30 ) ) );
  ASSERT_TRUE( run.idle( 6 ) ) << "localising";
  ASSERT_TRUE( run.match.trainerCycle(
    { SkillsRun::moveBall( c0.posBall, c0.velBall ) } ) );
  ASSERT_TRUE( run.idle( 3 ) ) << "seeing the ball roll";

  WorldModel &wm = run.match.wm( );
  SkillTestPlayer player( &wm, &run.match.ss, &run.match.ps,
                          &run.match.act( ) );
  ASSERT_TRUE( run.match.nextCycle( ) );
  ASSERT_TRUE( wm.isConfidenceGood( OBJECT_BALL ) )
    << "ball " << wm.getBallPos( ).getX( ) << " " << wm.getBallPos( ).getY( )
    << " seen " << wm.getTimeLastSeen( OBJECT_BALL ).getTime( ) << " now "
    << wm.getCurrentTime( ).getTime( ) << " agent "
    << wm.getAgentGlobalPosition( ).getX( ) << " "
    << wm.getAgentGlobalPosition( ).getY( );
  ASSERT_GT( wm.getGlobalVelocity( OBJECT_BALL ).getMagnitude( ), 0.2 )
    << "the ball is seen rolling";
  int         iPredicted = -1;
  VecPosition posIntercept;
  wm.predictCommandToInterceptBall( wm.getAgentObjectType( ),
                                    player.interceptClose( ), &iPredicted,
                                    &posIntercept );
  const int iStart = wm.getCurrentTime( ).getTime( );
  ASSERT_GT( iPredicted, 2 );
  ASSERT_LT( iPredicted, 25 );

  // the interception point (radius 1) and the aim of the close
  // interception (radius of the kick distance) are marked in the draw log
  DrawCapture draw( { 463, 508 } );
  int iCycles = 0;
  for( ; iCycles < 40; iCycles++ )
  {
    if( iCycles > 0 )
    {
      ASSERT_TRUE( run.match.nextCycle( ) );
    }
    if( wm.isBallKickable( ) )
    {
      run.match.endCycle( );
      break;
    }
    const SoccerCommand soc = player.intercept( false );
    std::cout << "[intercept] " << iCycles << ": command " << soc.commandType
              << " " << soc.dPower << " " << soc.dAngle << ", ball "
              << wm.getBallPos( ).getX( ) << " " << wm.getBallPos( ).getY( )
              << " vel " << wm.getGlobalVelocity( OBJECT_BALL ).getX( ) << " "
              << wm.getGlobalVelocity( OBJECT_BALL ).getY( ) << std::endl;
    run.match.endCycle( soc );
  }
  run.match.stop( );

  const Truth       truth = run.match.truth( );
  const TruthCycle *c     = cycleIn( truth, iStart + iCycles );
  ASSERT_TRUE( c != nullptr );
  const TruthPlayer *agent = agentIn( *c );
  ASSERT_TRUE( agent != nullptr );
  const double dKickable = run.match.ss.getMaximalKickDist( );
  std::cout << "[intercept] predicted " << iPredicted << " cycles at "
            << posIntercept.getX( ) << " " << posIntercept.getY( )
            << ", kickable after " << iCycles << ", true distance "
            << agent->pos.getDistanceTo( c->posBall ) << std::endl;
  for( int i = 0; i <= iCycles; i++ )
    if( const TruthCycle *ci = cycleIn( truth, iStart + i ) )
      if( const TruthPlayer *a = agentIn( *ci ) )
        std::cout << "[intercept] cycle " << i << ": true distance "
                  << a->pos.getDistanceTo( ci->posBall ) << std::endl;
  EXPECT_LT( agent->pos.getDistanceTo( c->posBall ), dKickable )
    << "really kickable";
  // the ball's velocity comes from quantised distance and direction
  // changes: one cycle of slack for that
  EXPECT_LE( iCycles, iPredicted + 1 );
  EXPECT_LT( posIntercept.getDistanceTo( c->posBall ), 2.0 );
  EXPECT_GE( draw.countCircles( 1.0 ), 1 ) << draw.out.str( );
  EXPECT_GE( draw.countCircles( dKickable ), 1 ) << draw.out.str( );
}

INSTANTIATE_TEST_SUITE_P(
  Rolls, EndToEndSkillsIntercept,
  ::testing::Values(
    InterceptCase{ "Across", VecPosition( -10, 0 ), VecPosition( 6, -8 ),
                   VecPosition( -1.5, 0.5 ) },
    InterceptCase{ "Towards", VecPosition( 0, 10 ), VecPosition( 14, 4 ),
                   VecPosition( -1.2, 0.9 ) },
    InterceptCase{ "Away", VecPosition( -20, -5 ), VecPosition( -12, -5 ),
                   VecPosition( 0.6, 0.2 ) } ),
  caseName<InterceptCase> );
