#ifndef KVO_BENCH_GOALIE_DRIVER_H
#define KVO_BENCH_GOALIE_DRIVER_H

// Our goalkeeper alone on the stand-in simulator (synchronous, seeded),
// with a trainer that plays shots at its goal: for each shot the trainer
// resets the goalkeeper to its place, lets it settle with the ball out of
// reach, then puts the ball at the shot's start with the shot's velocity
// and watches the referee and the global view until the shot is caught,
// cleared, scored or over. After a catch it follows the goalkeeper's free
// kick until the ball is back in play. Shared by the goalkeeper benchmark
// and its end-to-end test.
//
// With a teammate (start's bWithTeammate), a scripted player of the
// goalkeeper's team that the driver plays itself, it also rolls balls to
// the goalkeeper with the teammate's kick, which a catch would make a back
// pass; the trainer only puts the ball at the teammate's feet.

#include "../tests/StandinHarness.h"

#include "Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kvo_goalie
{

// The server's default ball decay per cycle, so that a ball of speed v
// rolls v / (1 - decay) metres; the shots' speeds.
const double BALL_DECAY          = 0.94;
const double SHOT_SPEED_FAST     = 2.7;
const double SHOT_SPEED_AT_GOAL  = 0.8;   // what a medium shot has left
// The own penalty area (the left side's): x below the line, |y| below half
// its width.
const double PENALTY_LINE_X     = -36.0;
const double PENALTY_HALF_WIDTH = 20.16;

// A shot: the ball starts at posStart and rolls towards posAim at dSpeed.
struct Shot
{
  std::string strName;
  VecPosition posStart;
  VecPosition posAim;
  double      dSpeed;
};

enum OutcomeT
{
  OUTCOME_CATCH,    // the goalkeeper caught the ball
  OUTCOME_CLEAR,    // it kicked or deflected the ball away (or out)
  OUTCOME_GOAL,     // the ball went in
  OUTCOME_WIDE,     // the ball went out over the goal line untouched
  OUTCOME_NONE      // the ball stopped or the time ran out untouched
};

inline const char *outcomeName( OutcomeT o )
{
  switch( o )
  {
    case OUTCOME_CATCH: return "catch";
    case OUTCOME_CLEAR: return "clear";
    case OUTCOME_GOAL:  return "goal";
    case OUTCOME_WIDE:  return "wide";
    default:            return "none";
  }
}

struct ShotResult
{
  OutcomeT outcome      = OUTCOME_NONE;
  int      iCatchCycle  = -1;   // server cycle of the catch
  // After a catch: cycles from the catch until the ball was back in play
  // (-1: never, e.g. dropped by the referee), and the moves the goalkeeper
  // asked for while it held the ball.
  int      iKickCycles  = -1;
  int      iMoves       = 0;
  bool     bDropped     = false;
  // After the free kick: the goalkeeper caught its own kick again.
  bool     bCaughtAgain = false;
  // The ball's position 30 cycles after the free kick.
  VecPosition posAfterKick;
};

// A ball a teammate kicks from its feet at posTeammate so that it rolls to
// posStop, in front of the goalkeeper inside the penalty area.
struct TeammateRoll
{
  std::string strName;
  VecPosition posTeammate;
  VecPosition posStop;
};

struct TeammateRollResult
{
  bool        bKicked   = false;  // the teammate's kick moved the ball
  int         iKickTime = -1;     // the server cycle before the kick
  int         iEndTime  = -1;     // server cycle the watch ended in
  bool        bBackPass = false;  // the referee called back_pass_l
  bool        bCaught   = false;  // the goalkeeper caught the ball
  // The ball left the penalty area after it had come in: into the field or
  // over a line, not into the goal.
  bool        bCleared     = false;
  int         iGoalieKicks = 0;           // cycles the goalkeeper chose a kick
  std::string strEnd       = "time out";  // what ended the watch
};

// Teammates within 18 m of the goalkeeper's place, where it sees them and
// their numbers, rolling the ball to points 4 to 6 m in front of it.
inline std::vector<TeammateRoll> teammateRolls( )
{
  return { { "teammate's roll from (-32, 0)", VecPosition( -32, 0 ),
             VecPosition( -46, 0 ) },
           { "teammate's roll from (-35, -9)", VecPosition( -35, -9 ),
             VecPosition( -46, -3 ) },
           { "teammate's roll from (-35, 9)", VecPosition( -35, 9 ),
             VecPosition( -46, 3 ) } };
}

// Balls rolled slowly at the goalkeeper's place into the penalty area,
// stopping well inside it.
inline std::vector<Shot> slowRolls( )
{
  std::vector<Shot> shots;
  const struct { double x, y, dStopX, dStopY; } rolls[] = {
    { -30, 0, -44, 0 },   { -32, -12, -44, -4 }, { -32, 12, -44, 4 },
    { -40, -18, -46, -6 }, { -40, 18, -46, 6 } };
  for( const auto &r : rolls )
  {
    const VecPosition posStart( r.x, r.y );
    const VecPosition posStop( r.dStopX, r.dStopY );
    // a ball that rolls d metres before it stops starts at d (1 - decay)
    const double dSpeed = posStart.getDistanceTo( posStop ) * ( 1 - BALL_DECAY );
    char strName[64];
    std::snprintf( strName, sizeof( strName ), "slow roll from (%.0f, %.0f)",
                   r.x, r.y );
    shots.push_back( { strName, posStart, posStop, dSpeed } );
  }
  return shots;
}

// The standard shots: distances of 8 to 30 m from the centre of the goal,
// angles of -40 to 40 degrees, aimed at points in the goal mouth, at full
// speed and at a medium speed that leaves the ball 0.8 m/cycle at the goal
// line; and slow balls rolling into the penalty area.
inline std::vector<Shot> standardShots( )
{
  std::vector<Shot> shots;
  const double dDists[]  = { 8, 12, 16, 20, 25, 30 };
  const double dAngles[] = { -40, -20, 0, 20, 40 };
  const double dAimY[]   = { -5, 2, 0, -2, 5 };
  int i = 0;
  for( double dDist : dDists )
    for( double dAng : dAngles )
    {
      const VecPosition posStart =
        VecPosition( -52.5, 0 ) + VecPosition( dDist, dAng, POLAR );
      const VecPosition posAim( -52.5, dAimY[i++ % 5] );
      const double dLength = posStart.getDistanceTo( posAim );
      const double dMedium =
        std::min( SHOT_SPEED_FAST,
                  dLength * ( 1 - BALL_DECAY ) + SHOT_SPEED_AT_GOAL );
      char strName[64];
      std::snprintf( strName, sizeof( strName ), "%2.0f m %+3.0f deg fast",
                     dDist, dAng );
      shots.push_back( { strName, posStart, posAim, SHOT_SPEED_FAST } );
      std::snprintf( strName, sizeof( strName ), "%2.0f m %+3.0f deg medium",
                     dDist, dAng );
      shots.push_back( { strName, posStart, posAim, dMedium } );
    }
  for( const Shot &s : slowRolls( ) )
    shots.push_back( s );
  return shots;
}

// An own free kick in the penalty area (GoalieStand::playOwnFreeKick).
struct OwnFreeKickResult
{
  int         iKickTime = -1;     // the goalkeeper's first kick
  bool        bTaken    = false;  // the referee called play on
  bool        bCaught   = false;
  bool        bBackPass = false;
  std::string strEnd;
};

class GoalieStand
{
public:
  ServerSettings ss;
  PlayerSettings ps;
  Formations     formations;

private:
  std::unique_ptr<WorldModel>                 m_wm;
  kvo_e2e::StandinProcess                     m_standin;
  std::unique_ptr<kvo_e2e::LoopbackClient>    m_trainer;
  std::unique_ptr<kvo_e2e::LoopbackClient>    m_teammate;
  int                                         m_iTeammateNr = 0;
  std::string                                 m_strTeammateCmd;  // next cycle's
  std::unique_ptr<Connection>                 m_connection;
  std::unique_ptr<ActHandler>                 m_act;
  std::unique_ptr<SenseHandler>               m_sense;
  std::unique_ptr<Player>                     m_player;
  std::thread                                 m_listener;
  std::string                                 m_strTeam = "Keepers";
  bool                                        m_bStopped = false;

  // What the trainer saw in the last cycle.
  int                      m_iTime = 0;
  VecPosition              m_posBall, m_velBall;
  std::vector<std::string> m_referee;   // referee texts of the cycle
  CommandT                 m_cmdGoalie = CMD_ILLEGAL;

public:
  // keepIf: whether the stand-in's truth log is kept at the end (see
  // TempDir).
  explicit GoalieStand( TempDir::KeepIf keepIf = nullptr ) :
    formations( ( std::string( KVO_SOURCE_DIR ) + "/formations.conf" ).c_str( ),
                static_cast<FormationT>( ps.getInitialFormation( ) ), 0 ),
    m_standin( keepIf )
  {
    m_wm = std::make_unique<WorldModel>( &ss, &ps, &formations );
  }
  GoalieStand( const GoalieStand & ) = delete;
  GoalieStand &operator=( const GoalieStand & ) = delete;
  ~GoalieStand( ) { stop( ); }

  static bool isAvailable( ) { return kvo_e2e::isStandinBuilt( ); }

  // Starts the stand-in (with the current server's profile when
  // bCurrentServer), connects the trainer (with the global view and the
  // referee's messages) and our goalkeeper (formation place 0, admitted as
  // the goalie), and then the teammate when bWithTeammate.
  bool start( unsigned iSeed, bool bCurrentServer = false,
              bool bWithTeammate = false )
  {
    std::vector<std::string> args;
    if( bCurrentServer )
      args = { "--config", kvo_e2e::currentServerProfile( ) };
    const std::vector<std::string> common = {
      "--port", "0", "--coach-port", "0", "--olcoach-port", "0", "--sync",
      "--step", "20", "--sync-timeout", "5000", "--no-auto-kickoff",
      "--half-time", "100000", "--linger-steps", "0",
      "--seed", std::to_string( iSeed ) };
    args.insert( args.end( ), common.begin( ), common.end( ) );
    int iPlayerPort = 0, iTrainerPort = 0;
    if( !m_standin.start( args ) ||
        !m_standin.readPorts( &iPlayerPort, &iTrainerPort ) )
      return false;
    m_trainer = std::make_unique<kvo_e2e::LoopbackClient>( iTrainerPort );
    if( !m_trainer->send( "(init (version 9.3))" ) ||
        !waitTrainerReply( "(init ok" ) || !m_trainer->send( "(eye on)" ) ||
        !waitTrainerReply( "(ok eye" ) || !m_trainer->send( "(ear on)" ) ||
        !waitTrainerReply( "(ok ear" ) )
      return false;

    m_connection = std::make_unique<Connection>( "127.0.0.1", iPlayerPort,
                                                 WorldModel::MAX_MSG );
    m_act   = std::make_unique<ActHandler>( m_connection.get( ), m_wm.get( ),
                                            &ss );
    m_sense = std::make_unique<SenseHandler>( m_connection.get( ), m_wm.get( ),
                                              &ss, &ps );
    // the constructor sends the init message with the goalie part
    m_player = std::make_unique<Player>( m_act.get( ), m_wm.get( ), &ss, &ps,
                                         &formations, m_strTeam.c_str( ), 9.3,
                                         -1 );
    m_listener = std::thread( sense_callback, m_sense.get( ) );
    // the cycle that waited for the trainer while the goalkeeper came in
    answerTrainerThinks( 500 );
    // before the kick-off: the goalkeeper takes its place
    for( int i = 0; i < 10; i++ )
      if( !cycle( ) )
        return false;
    return !bWithTeammate || connectTeammate( iPlayerPort );
  }

  void stop( )
  {
    if( m_bStopped )
      return;
    m_bStopped = true;
    if( m_listener.joinable( ) )
    {
      m_sense->stopListening( );
      m_act->sendMessageDirect( "(done)" );
      if( m_trainer )
        m_trainer->send( "(done)" );
      if( m_teammate )
        m_teammate->send( "(done)" );
      m_listener.join( );
    }
    m_standin.stop( );
  }

  // The stand-in's truth log, complete once stopped.
  kvo_e2e::Truth truth( ) const
  {
    return kvo_e2e::readTruthLog( m_standin.logFile( ) );
  }
  // The teammate's shirt number, 0 without one.
  int teammateNumber( ) const { return m_iTeammateNr; }

  WorldModel        &wm( )         { return *m_wm; }
  const Player      &player( ) const { return *m_player; }
  int                time( ) const { return m_iTime; }
  VecPosition        ball( ) const { return m_posBall; }
  VecPosition        ballVel( ) const { return m_velBall; }
  const std::vector<std::string> &referee( ) const { return m_referee; }
  // The primary command the goalkeeper chose in the last cycle.
  CommandT           goalieCommand( ) const { return m_cmdGoalie; }
  const std::string &team( ) const { return m_strTeam; }

  // One cycle: the goalkeeper decides and sends, then the trainer reads
  // what the cycle brought and gives its commands for the next step.
  // False when the stand-in stopped answering.
  bool cycle( const std::vector<std::string> &cmds = { } )
  {
    if( !goalieCycle( ) )
      return false;
    if( !trainerReadCycle( ) )
      return false;
    for( const std::string &strCmd : cmds )
      if( !m_trainer->send( strCmd ) || !waitTrainerReply( "(ok" ) )
        return false;
    return teammateCycle( ) && m_trainer->send( "(done)" );
  }

  bool hasReferee( const std::string &strPrefix ) const
  {
    for( const std::string &str : m_referee )
      if( str.compare( 0, strPrefix.size( ), strPrefix ) == 0 )
        return true;
    return false;
  }

  // Plays one shot from a play-on start with the goalkeeper reset to its
  // place; false when the stand-in stopped answering.
  bool playShot( const Shot &shot, ShotResult &result )
  {
    result = ShotResult( );
    const VecPosition posDir = shot.posAim - shot.posStart;
    // settle with the ball still, on the shot's line but outside the area
    const VecPosition posSettle =
      shot.posStart - VecPosition( std::max( 0.0, 25.0 - ( shot.posStart -
        VecPosition( -52.5, 0 ) ).getMagnitude( ) ),
        posDir.getDirection( ), POLAR );
    if( !cycle( { "(change_mode play_on)", "(recover)",
                  "(move (player " + m_strTeam + " 1) -50 0 0)",
                  ballMove( posSettle, VecPosition( 0, 0 ) ) } ) )
      return false;
    for( int i = 0; i < 12; i++ )
      if( !cycle( ) )
        return false;
    const VecPosition vel( shot.dSpeed, posDir.getDirection( ), POLAR );
    if( !cycle( { ballMove( shot.posStart, vel ) } ) )
      return false;

    bool bTouched = false;
    for( int i = 0; i < 80; i++ )
    {
      if( !cycle( ) )
        return false;
      if( hasReferee( "goalie_catch_ball_l" ) )
      {
        result.outcome     = OUTCOME_CATCH;
        result.iCatchCycle = m_iTime;
        return followFreeKick( result );
      }
      if( hasReferee( "goal_r" ) )
      {
        result.outcome = OUTCOME_GOAL;
        return true;
      }
      if( hasReferee( "goal_kick_l" ) )
      {
        result.outcome = bTouched ? OUTCOME_CLEAR : OUTCOME_WIDE;
        return true;
      }
      if( hasReferee( "corner_kick_r" ) || hasReferee( "kick_in" ) )
      {
        result.outcome = OUTCOME_CLEAR;
        return true;
      }
      // moving away from the goal: kicked or deflected by the goalkeeper
      if( m_velBall.getX( ) > 0.1 )
        bTouched = true;
      if( bTouched && m_posBall.getX( ) > -30 )
        break;
    }
    result.outcome = bTouched ? OUTCOME_CLEAR : OUTCOME_NONE;
    return true;
  }

  // An own goal kick with the ball at posBall: the cycles until the ball
  // was back in play, or -1 when the referee dropped it or time ran out.
  bool playGoalKick( VecPosition posBall, int &iCycles )
  {
    iCycles = -1;
    if( !cycle( { "(change_mode play_on)", "(recover)",
                  "(move (player " + m_strTeam + " 1) -50 0 0)",
                  ballMove( VecPosition( -20, 0 ), VecPosition( 0, 0 ) ) } ) )
      return false;
    for( int i = 0; i < 12; i++ )
      if( !cycle( ) )
        return false;
    if( !cycle( { "(change_mode goal_kick_l)",
                  ballMove( posBall, VecPosition( 0, 0 ) ) } ) )
      return false;
    for( int i = 1; i <= 260; i++ )
    {
      if( !cycle( ) )
        return false;
      if( hasReferee( "drop_ball" ) )
        return true;
      if( hasReferee( "play_on" ) )
      {
        iCycles = i;
        return true;
      }
    }
    return true;
  }

  // One roll of the teammate's (start with bWithTeammate): the goalkeeper
  // at its place, the teammate at its spot facing the stop point with the
  // ball still at its feet; once the goalkeeper has watched them for a
  // while the teammate kicks the ball, and the driver follows it until the
  // ball has left the penalty area, the referee called a back pass or a
  // catch, or the time ran out. False when the stand-in stopped answering.
  bool playTeammateRoll( const TeammateRoll &roll, TeammateRollResult &result )
  {
    result = TeammateRollResult( );
    if( !m_teammate )
      return false;
    const VecPosition posDir  = roll.posStop - roll.posTeammate;
    const double      dAngle  = posDir.getDirection( );
    const double      dToBall = ss.getPlayerSize( ) + ss.getBallSize( ) + 0.2;
    const VecPosition posBall = roll.posTeammate +
                                VecPosition( dToBall, dAngle, POLAR );
    char strMove[128];
    std::snprintf( strMove, sizeof( strMove ),
                   "(move (player %s %d) %.3f %.3f %.1f 0 0)",
                   m_strTeam.c_str( ), m_iTeammateNr, roll.posTeammate.getX( ),
                   roll.posTeammate.getY( ), dAngle );
    if( !cycle( { "(change_mode play_on)", "(recover)",
                  "(move (player " + m_strTeam + " 1) -50 0 0)", strMove,
                  ballMove( posBall, VecPosition( 0, 0 ) ) } ) )
      return false;
    for( int i = 0; i < 12; i++ )
      if( !cycle( ) )
        return false;

    // The kick that rolls the ball the distance to the stop point: the
    // ball lies straight ahead, dToBall from the teammate's centre.
    const double dSpeed = posBall.getDistanceTo( roll.posStop ) *
                          ( 1 - ss.getBallDecay( ) );
    const double dRate =
      ss.getKickPowerRate( ) *
      ( 1 - 0.25 * ( dToBall - ss.getPlayerSize( ) - ss.getBallSize( ) ) /
              ss.getKickableMargin( ) );
    const double dPower = std::min( static_cast<double>( ss.getMaxPower( ) ),
                                    dSpeed / dRate );
    char         strKick[64];
    std::snprintf( strKick, sizeof( strKick ), "(kick %.1f 0)", dPower );
    m_strTeammateCmd = strKick;
    result.iKickTime = m_iTime;
    return followTeammateRoll( result );
  }

  // An own free kick with the ball at posBall in the penalty area (after
  // the opponents' offside when bAfterOffside), the teammate, if any, at
  // posTeammate: the goalkeeper walks to the ball and kicks it. Followed
  // until the ball is out of the area, a referee's call other than play
  // on, or the time ran out; a catch after its own kick is a back pass.
  // False when the stand-in stopped answering.
  bool playOwnFreeKick( VecPosition posBall, bool bAfterOffside,
                        VecPosition posTeammate, OwnFreeKickResult &result )
  {
    result                        = OwnFreeKickResult( );
    std::vector<std::string> cmds = {
      "(change_mode play_on)", "(recover)",
      "(move (player " + m_strTeam + " 1) -50 0 0)",
      ballMove( VecPosition( -20, 0 ), VecPosition( 0, 0 ) )
    };
    if( m_teammate )
    {
      char strMove[128];
      std::snprintf( strMove, sizeof( strMove ),
                     "(move (player %s %d) %.3f %.3f 0 0 0)",
                     m_strTeam.c_str( ), m_iTeammateNr, posTeammate.getX( ),
                     posTeammate.getY( ) );
      cmds.push_back( strMove );
    }
    if( !cycle( cmds ) )
      return false;
    for( int i = 0; i < 12; i++ )
      if( !cycle( ) )
        return false;
    if( bAfterOffside && !cycle( { "(change_mode offside_r)" } ) )
      return false;
    if( !cycle( { "(change_mode free_kick_l)",
                  ballMove( posBall, VecPosition( 0, 0 ) ) } ) )
      return false;
    for( int i = 0; i < 150; i++ )
    {
      if( !cycle( ) )
        return false;
      if( m_cmdGoalie == CMD_KICK && result.iKickTime < 0 )
        result.iKickTime = m_iTime;
      for( const std::string &str : m_referee )
      {
        if( str == "play_on" )
          result.bTaken = true;
        else
        {
          result.strEnd    = "referee " + str;
          result.bCaught   = str == "goalie_catch_ball_l";
          result.bBackPass = str == "back_pass_l";
          return true;
        }
      }
      if( result.bTaken && !isInPenaltyArea( m_posBall ) )
      {
        result.strEnd = "out of the area";
        return true;
      }
    }
    result.strEnd = "time ran out";
    return true;
  }

private:
  static bool isInPenaltyArea( VecPosition pos )
  {
    return pos.getX( ) < PENALTY_LINE_X && pos.getX( ) > -52.5 &&
           std::fabs( pos.getY( ) ) < PENALTY_HALF_WIDTH;
  }

  bool followTeammateRoll( TeammateRollResult &result )
  {
    bool bEntered = false;
    for( int i = 0; i < 150; i++ )
    {
      if( !cycle( ) )
        return false;
      result.iEndTime = m_iTime;
      if( m_cmdGoalie == CMD_KICK )
        result.iGoalieKicks++;
      if( i < 3 && m_velBall.getMagnitude( ) > 0.3 )
        result.bKicked = true;
      if( i == 3 && !result.bKicked )
      {
        result.strEnd = "the teammate's kick did not move the ball";
        return true;
      }
      for( const std::string &str : m_referee )
      {
        if( str == "back_pass_l" )
          result.bBackPass = true;
        if( str == "goalie_catch_ball_l" )
          result.bCaught = true;
      }
      if( result.bBackPass || result.bCaught )
      {
        result.strEnd = result.bBackPass ? "back pass" : "caught";
        return true;
      }
      for( const std::string &str : m_referee )
        if( str != "play_on" )
        {
          result.strEnd   = "referee " + str;
          result.bCleared = bEntered &&
                            ( str.compare( 0, 8, "kick_in_" ) == 0 ||
                              str.compare( 0, 12, "corner_kick_" ) == 0 );
          return true;
        }
      const bool bIn = isInPenaltyArea( m_posBall );
      bEntered       = bEntered || bIn;
      if( bEntered && !bIn )
      {
        result.bCleared = true;
        result.strEnd   = "cleared";
        return true;
      }
    }
    return true;
  }

  // Connects the teammate in the middle of a cycle, while the stand-in
  // waits for the others' "(done)" and takes its init at once; it gets
  // its first "(think)" in the next cycle.
  bool connectTeammate( int iPlayerPort )
  {
    if( !goalieCycle( ) || !trainerReadCycle( ) )
      return false;
    m_teammate = std::make_unique<kvo_e2e::LoopbackClient>( iPlayerPort );
    const std::string strInit = "(init " + m_strTeam + " (version 9.3))";
    std::string       str;
    const bool        bSent = m_teammate->send( strInit );
    for( int i = 0; bSent && i < 100 && m_iTeammateNr == 0 &&
                    m_teammate->receive( str, 5000 ) &&
                    str.compare( 0, 7, "(error " ) != 0;
         i++ )
    {
      char cSide = 0;
      int  iNr   = 0;
      if( std::sscanf( str.c_str( ), "(init %c %d", &cSide, &iNr ) == 2 &&
          cSide == 'l' )
        m_iTeammateNr = iNr;
    }
    return m_trainer->send( "(done)" ) && m_iTeammateNr > 0;
  }

  // The teammate's side of a cycle: its messages up to its "(think)", then
  // the command waiting for it, if any, and "(done)".
  bool teammateCycle( )
  {
    if( !m_teammate )
      return true;
    std::string str;
    bool        bThink = false;
    for( int i = 0; i < 1000 && !bThink && m_teammate->receive( str, 10000 );
         i++ )
      bThink = str == "(think)";
    if( !bThink )
      return false;
    if( !m_strTeammateCmd.empty( ) )
      m_teammate->send( m_strTeammateCmd );
    m_strTeammateCmd.clear( );
    return m_teammate->send( "(done)" );
  }

  static std::string ballMove( VecPosition pos, VecPosition vel )
  {
    char str[128];
    std::snprintf( str, sizeof( str ), "(move (ball) %.3f %.3f %.3f %.3f)",
                   pos.getX( ), pos.getY( ), vel.getX( ), vel.getY( ) );
    return str;
  }

  // After a catch: until the referee sees the ball in play again (the
  // goalkeeper's kick) or drops it.
  bool followFreeKick( ShotResult &result )
  {
    for( int i = 0; i < 260; i++ )
    {
      if( !cycle( ) )
        return false;
      if( m_cmdGoalie == CMD_MOVE )
        result.iMoves++;
      if( hasReferee( "drop_ball" ) )
      {
        result.bDropped = true;
        return true;
      }
      if( hasReferee( "play_on" ) )
      {
        result.iKickCycles = m_iTime - result.iCatchCycle;
        return followKick( result );
      }
    }
    return true;
  }

  // The first cycles after the goalkeeper's free kick.
  bool followKick( ShotResult &result )
  {
    for( int i = 0; i < 30; i++ )
    {
      if( !cycle( ) )
        return false;
      if( hasReferee( "goalie_catch_ball_l" ) )
        result.bCaughtAgain = true;
    }
    result.posAfterKick = m_posBall;
    return true;
  }

  // The goalkeeper's side of a cycle: wait for "(think)", update, decide,
  // send the commands and "(done)".
  bool goalieCycle( )
  {
    for( int iWakes = 0; iWakes < 200; iWakes++ )
    {
      if( !m_wm->waitForNewInformation( ) )
        return false;
      if( !m_wm->getRecvThink( ) || !ss.getSynchMode( ) )
        continue;
      m_cmdGoalie = CMD_ILLEGAL;
      if( m_wm->updateAll( ) )
      {
        m_player->decideThisCycle( );
        m_cmdGoalie = m_act->getPrimaryCommand( ).commandType;
      }
      m_act->sendCommands( );
      m_wm->processRecvThink( false );
      m_act->sendMessageDirect( "(done)" );
      return true;
    }
    return false;
  }

  // The trainer's messages of the cycle up to its "(think)".
  // Answers the trainer's waiting thinks (the first within iWaitMs).
  void answerTrainerThinks( int iWaitMs )
  {
    std::string str;
    while( m_trainer->receive( str, iWaitMs ) )
    {
      iWaitMs = 0;
      if( str == "(think)" )
        m_trainer->send( "(done)" );
      else
        readTrainerMessage( str );
    }
  }

  // Thinks of cycles in which the trainer did not answer in time (while
  // the goalkeeper was admitted) are taken together with the last one.
  bool trainerReadCycle( )
  {
    m_referee.clear( );
    std::string str;
    bool bThink = false;
    for( int i = 0; i < 1000 && m_trainer->receive( str, bThink ? 0 : 10000 );
         i++ )
    {
      if( str == "(think)" )
        bThink = true;
      else
        readTrainerMessage( str );
    }
    return bThink;
  }

  void readTrainerMessage( const std::string &str )
  {
    int  iTime = 0;
    char strText[64];
    // the referee as players hear it, or in the current server's form
    if( std::sscanf( str.c_str( ), "(hear %d referee %63[^)])", &iTime,
                     strText ) == 2 ||
        std::sscanf( str.c_str( ), "(hear referee %d %63[^)])", &iTime,
                     strText ) == 2 )
    {
      m_referee.push_back( strText );
      return;
    }
    if( str.compare( 0, 12, "(see_global " ) != 0 )
      return;
    std::sscanf( str.c_str( ), "(see_global %d", &m_iTime );
    const std::size_t i = str.find( "((b)" );
    double x, y, vx, vy;
    if( i != std::string::npos &&
        std::sscanf( str.c_str( ) + i, "((b) %lf %lf %lf %lf", &x, &y, &vx,
                     &vy ) == 4 )
    {
      m_posBall = VecPosition( x, y );
      m_velBall = VecPosition( vx, vy );
    }
  }

  bool waitTrainerReply( const char *strPrefix )
  {
    const std::string strWanted = strPrefix;
    std::string str;
    for( int i = 0; i < 100 && m_trainer->receive( str, 5000 ); i++ )
    {
      if( str.compare( 0, strWanted.size( ), strWanted ) == 0 )
        return true;
      if( str.compare( 0, 6, "(error" ) == 0 )
        return false;
      readTrainerMessage( str );
    }
    return false;
  }
};

}

#endif
