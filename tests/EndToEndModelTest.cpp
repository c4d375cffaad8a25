// End to end against the stand-in simulator without motion noise: the
// world model's one-cycle predictions of a dash, a turn and a kick against
// what the stand-in did in the next cycle.
//
// Two checks per command:
//  - the motion model itself, started from the simulator's true state of
//    the cycle (truth log), must give the next true state up to the four
//    decimals of the log;
//  - the prediction from the agent's own beliefs (localised from flags,
//    speed from the body sense, ball from vision) must match the next true
//    state within what the quantisation of those percepts allows:
//      body sense speed 0.01 m/cycle, whole degrees for all directions,
//      seen distances of the ball rounded in steps of 0.1 of ln d and then
//      to 0.1 m (about 0.1 m at kicking range).

#include "StandinHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
  using kvo_e2e::StandinMatch;
  using kvo_e2e::Truth;
  using kvo_e2e::TruthCycle;
  using kvo_e2e::TruthPlayer;

  const char *const TEAM = "KvoModel";

  // What the agent believed in a cycle and what it predicted for the next.
  struct Prediction
  {
    Time          time;
    SoccerCommand soc;
    VecPosition   posAgent, velAgent;      // beliefs in that cycle
    AngDeg        angBody = 0;
    VecPosition   posBall, velBall;
    VecPosition   posPred, velPred;        // agent after the command
    AngDeg        angBodyPred = 0, angNeckPred = 0;
    VecPosition   posBallPred, velBallPred;  // ball after the command
    VecPosition   velSensedNext;           // body sense of the next cycle
  };

  AngDeg angleDiff( AngDeg a, AngDeg b )
  {
    return std::fabs( VecPosition::normalizeAngle( a - b ) );
  }

  Prediction predict( WorldModel &wm, SoccerCommand soc )
  {
    Prediction p;
    p.time     = wm.getCurrentTime( );
    p.soc      = soc;
    p.posAgent = wm.getAgentGlobalPosition( );
    p.velAgent = wm.getAgentGlobalVelocity( );
    p.angBody  = wm.getAgentGlobalBodyAngle( );
    p.posBall  = wm.getBallPos( );
    p.velBall  = wm.getGlobalVelocity( OBJECT_BALL );
    Stamina sta;
    wm.predictAgentStateAfterCommand( soc, &p.posPred, &p.velPred,
                                      &p.angBodyPred, &p.angNeckPred, &sta );
    wm.predictBallInfoAfterCommand( soc, &p.posBallPred, &p.velBallPred );
    return p;
  }

  class ModelRun
  {
  public:
    StandinMatch            match{ ::testing::Test::HasFailure };
    std::vector<Prediction> predictions;

    bool cycles( int n, SoccerCommand soc = SoccerCommand( CMD_ILLEGAL ) )
    {
      for( int i = 0; i < n; i++ )
      {
        if( !match.nextCycle( ) )
          return false;
        noteSensedVelocity( );
        match.endCycle( soc );
      }
      return true;
    }

    // One command with its prediction.
    bool command( SoccerCommand soc )
    {
      if( !match.nextCycle( ) )
        return false;
      noteSensedVelocity( );
      predictions.push_back( predict( match.wm( ), soc ) );
      match.endCycle( soc );
      return true;
    }

    // One cycle in which the trainer puts the agent and the ball at rest
    // at the given places, the agent facing along the x axis, after the
    // commands in cmdsBefore.
    bool place( VecPosition posAgent, VecPosition posBall,
                std::vector<std::string> cmdsBefore = { } )
    {
      char str[160];
      std::snprintf( str, sizeof( str ), "(move (player %s 1) %.2f %.2f 0 0 0)",
                     TEAM, posAgent.getX( ), posAgent.getY( ) );
      cmdsBefore.push_back( str );
      std::snprintf( str, sizeof( str ), "(move (ball) %.2f %.2f 0 0)",
                     posBall.getX( ), posBall.getY( ) );
      cmdsBefore.push_back( str );
      return match.trainerCycle( cmdsBefore );
    }

  private:
    void noteSensedVelocity( )
    {
      if( !predictions.empty( ) &&
          predictions.back( ).time.getTime( ) + 1 ==
            match.wm( ).getCurrentTime( ).getTime( ) )
        predictions.back( ).velSensedNext = match.wm( ).getAgentGlobalVelocity( );
    }
  };

  const TruthPlayer *agentIn( const Truth &truth, Time time )
  {
    auto it = truth.find( { time.getTime( ), time.getTimeStopped( ) } );
    if( it == truth.end( ) )
      return nullptr;
    auto itP = it->second.players.find( { 'l', 1 } );
    return itP == it->second.players.end( ) ? nullptr : &itP->second;
  }

  const TruthCycle *cycleIn( const Truth &truth, Time time )
  {
    auto it = truth.find( { time.getTime( ), time.getTimeStopped( ) } );
    return it == truth.end( ) ? nullptr : &it->second;
  }

  Time nextOf( Time t ) { return Time( t.getTime( ) + 1, 0 ); }
}

TEST( EndToEndModelTest, DashTurnAndKickMatchTheNextCycle )
{
  if( !StandinMatch::isAvailable( ) )
    GTEST_SKIP( ) << "the stand-in simulator is not built: "
                  << kvo_e2e::standinBinary( );
  if( StandinMatch::matchesInProcess( ) > 0 )
    GTEST_SKIP( ) << "another match ran in this process before; run this "
                     "test on its own (as CTest does)";

  ModelRun run;
  ASSERT_TRUE( run.match.start( TEAM, { "--player_rand", "0", "--ball_rand",
                                        "0", "--kick_rand", "0" } ) );
  ASSERT_TRUE( run.cycles( 2 ) ) << "no cycle from the stand-in";
  ASSERT_EQ( SIDE_LEFT, run.match.wm( ).getSide( ) );

  // play on; the agent at rest, the ball far away
  ASSERT_TRUE( run.place( VecPosition( -10, 5 ), VecPosition( 20, -20 ),
                          { "(start)", "(change_mode play_on)" } ) );
  ASSERT_TRUE( run.cycles( 12 ) ) << "localising";

  ASSERT_TRUE( run.command( SoccerCommand( CMD_DASH, 80.0 ) ) );
  ASSERT_TRUE( run.command( SoccerCommand( CMD_TURN, 60.0 ) ) );
  ASSERT_TRUE( run.cycles( 1 ) );

  // a new start at rest with the ball kickable in front, a little to the
  // left; then a kick half to the right
  ASSERT_TRUE( run.place( VecPosition( -5, -5 ), VecPosition( -4.4, -5.2 ) ) );
  ASSERT_TRUE( run.cycles( 8 ) ) << "localising again, seeing the ball";
  ASSERT_TRUE( run.match.wm( ).isBallKickable( ) );
  ASSERT_TRUE( run.command( SoccerCommand( CMD_KICK, 60.0, 30.0 ) ) );
  ASSERT_TRUE( run.cycles( 2 ) );
  run.match.stop( );

  const Truth truth = run.match.truth( );
  ASSERT_EQ( 3u, run.predictions.size( ) );
  const ServerSettings &ss = run.match.ss;
  WorldModel           &wm = run.match.wm( );
  for( const Prediction &p : run.predictions )
  {
    SCOPED_TRACE( testing::Message( ) << "command type " << p.soc.commandType
                                      << " at " << p.time.getTime( ) );
    const TruthPlayer *now  = agentIn( truth, p.time );
    const TruthPlayer *next = agentIn( truth, nextOf( p.time ) );
    const TruthCycle  *cNow = cycleIn( truth, p.time );
    const TruthCycle  *cNext = cycleIn( truth, nextOf( p.time ) );
    ASSERT_TRUE( now != nullptr && next != nullptr && cNow != nullptr &&
                 cNext != nullptr ) << "cycle missing in the truth log";

    // the motion model from the true state
    VecPosition pos = now->pos, vel = now->vel;
    AngDeg      angBody = now->body, angNeck = now->body + now->neck;
    Stamina     sta( now->stamina, now->effort, now->recovery );
    wm.predictStateAfterCommand( p.soc, &pos, &vel, &angBody, &angNeck,
                                 wm.getAgentObjectType( ), &sta );
    EXPECT_NEAR( 0, pos.getDistanceTo( next->pos ), 2e-3 );
    EXPECT_NEAR( 0, vel.getDistanceTo( next->vel ), 2e-3 );
    EXPECT_NEAR( 0, angleDiff( angBody, next->body ), 0.01 );
    EXPECT_NEAR( next->stamina, sta.getStamina( ), 0.01 );
    EXPECT_NEAR( next->effort, sta.getEffort( ), 1e-4 );

    // the prediction from the agent's beliefs: the change of state
    const VecPosition dPosPred  = p.posPred - p.posAgent;
    const VecPosition dPosTrue  = next->pos - now->pos;
    const AngDeg      dAngPred  = VecPosition::normalizeAngle(
                                    p.angBodyPred - p.angBody );
    const AngDeg      dAngTrue  = VecPosition::normalizeAngle(
                                    next->body - now->body );
    // speed from the body sense (0.005) and its direction (0.5 degrees),
    // the dash's direction from the localised body angle (1 degree of an
    // acceleration of at most 0.6)
    EXPECT_LT( p.velPred.getDistanceTo( next->vel ), 0.02 );
    EXPECT_LT( dPosPred.getDistanceTo( dPosTrue ), 0.025 );
    // the speed that the next body sense reports, rounded to 0.01
    EXPECT_LT( std::fabs( p.velSensedNext.getMagnitude( ) -
                          p.velPred.getMagnitude( ) ), 0.005 + 0.002 )
      << "the next body sense against the prediction";
    // a turn divided by 1 + inertia_moment x speed: a speed that is off by
    // 0.005 changes the result by less than 0.5 degrees here
    EXPECT_LT( std::fabs( dAngPred - dAngTrue ), 1.0 );

    std::cout << "[model] command " << p.soc.commandType << " at "
              << p.time.getTime( ) << ": from the truth pos "
              << pos.getDistanceTo( next->pos ) << " vel "
              << vel.getDistanceTo( next->vel ) << " body "
              << angleDiff( angBody, next->body ) << "; from the beliefs vel "
              << p.velPred.getDistanceTo( next->vel ) << " move "
              << dPosPred.getDistanceTo( dPosTrue ) << " sensed "
              << p.velSensedNext.getDistanceTo( p.velPred ) << " turn "
              << std::fabs( dAngPred - dAngTrue ) << " ball vel "
              << p.velBallPred.getDistanceTo( cNext->velBall ) << " ball pos "
              << p.posBallPred.getDistanceTo( cNext->posBall ) << std::endl;
    if( p.soc.commandType == CMD_KICK )
    {
      EXPECT_GT( cNext->velBall.getMagnitude( ), 1.0 ) << "kick executed";
      // the kick power rate falls by a quarter over the kickable margin and
      // the half circle: a seen distance off by 0.1 m and directions off by
      // one degree change the ball's speed by at most this much
      const double dAcc = p.soc.dPower * ss.getKickPowerRate( );
      const double dTolVel =
        dAcc * ( 0.25 * 0.1 / ss.getKickableMargin( ) + 0.25 * 1.0 / 180 +
                 Deg2Rad( 1.0 ) ) + 0.01;
      EXPECT_LT( p.velBallPred.getDistanceTo( cNext->velBall ), dTolVel );
      // and the ball's seen position, off by 0.1 m and one degree
      EXPECT_LT( p.posBallPred.getDistanceTo( cNext->posBall ),
                 dTolVel / ss.getBallDecay( ) + 0.1 + 0.02 );
    }
    else
    {
      // not kickable: the ball rolls on
      EXPECT_LT( cNext->velBall.getMagnitude( ), 1e-3 );
    }
  }

  const Prediction &dash = run.predictions[0];
  EXPECT_GT( agentIn( truth, nextOf( dash.time ) )->vel.getMagnitude( ), 0.1 )
    << "the dash moved the agent";
  const Prediction &turn = run.predictions[1];
  const AngDeg angTurned = angleDiff( agentIn( truth, nextOf( turn.time ) )->body,
                                      agentIn( truth, turn.time )->body );
  EXPECT_GT( angTurned, 10.0 );
  EXPECT_LT( angTurned, 59.0 ) << "the turn is slowed by the speed";
}
