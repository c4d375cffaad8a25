// Own set plays end to end: eleven player processes of the team on the left
// against four scripted opponents on the stand-in simulator (synchronous,
// seeded), on the classic profile and on the current server's, which drops
// the ball after 100 cycles instead of 200. A trainer sets up each kind of
// own set play (play mode and ball) and watches the global view: the team
// must kick the ball into play before the referee drops it, and in at least
// a quarter of them a teammate must get the ball next: the team reaches a
// teammate in 9 to 11 of the 13 here most of the time, in 5 now and then
// on a busy machine (opponents, offsides and the lines take the others),
// and a team that does not pass in hardly any. The kicker must not touch
// the ball again after a dash before another player has: the referee would
// call a free-kick fault. The test prints a table: kind, cycles until the
// ball was kicked, who got the ball next, the free-kick faults called. A
// failed run keeps its folder (the test says where): the players' outputs
// and set-play action logs, and the stand-in's truth log.

#include "StandinHarness.h"
#include "TeamNumbering.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using kvo_e2e::LoopbackClient;
using kvo_e2e::StandinProcess;

const std::string TEAM     = "KVO";
const std::string OPPONENT = "OPP";
const int    NR_OPPONENTS  = 4;
const int    DROP_BALL_TIME = 200;      // the stand-in's default
const int    DROP_BALL_TIME_CURRENT = 100;   // the current server's
// The current server's stop before the free kick after an offside, a
// back pass or a free-kick fault: the drop-ball count starts after it.
const int    STOP_STEPS     = 30;
const int    FOLLOW_CYCLES  = 60;       // cycles to watch after the kick
const double KICKABLE       = 1.085;    // player size + kickable margin + ball
const double KICKED_SPEED   = 0.2;      // a ball faster than this was kicked

bool isExecutable( const std::string &strFile )
{
  return access( strFile.c_str( ), X_OK ) == 0;
}

// ---------------------------------------------------- child processes

// The processes this test starts; each is stopped by its own id.
class Children
{
  std::vector<pid_t> m_pids;

public:
  Children( ) = default;
  Children( const Children & ) = delete;
  Children &operator=( const Children & ) = delete;
  ~Children( ) { stopAll( ); }

  bool start( const std::string &strDir, const std::string &strBase,
              std::vector<std::string> args )
  {
    std::vector<char *> argv;
    for( std::string &arg : args )
      argv.push_back( const_cast<char *>( arg.c_str( ) ) );
    argv.push_back( nullptr );
    const std::string strOut = strDir + "/" + strBase + ".out";
    const std::string strErr = strDir + "/" + strBase + ".err";
    const pid_t pid = fork( );
    if( pid == 0 )
    {
      if( chdir( strDir.c_str( ) ) != 0 ||
          !std::freopen( strOut.c_str( ), "w", stdout ) ||
          !std::freopen( strErr.c_str( ), "w", stderr ) ||
          !std::freopen( "/dev/null", "r", stdin ) )
        _exit( 126 );
      execv( argv[0], argv.data( ) );
      _exit( 127 );
    }
    if( pid < 0 )
      return false;
    m_pids.push_back( pid );
    return true;
  }

  // SIGTERM to each, then SIGKILL to those still running after 3 s.
  void stopAll( )
  {
    for( pid_t pid : m_pids )
      kill( pid, SIGTERM );
    for( int i = 0; i < 300 && !m_pids.empty( ); i++ )
    {
      for( auto it = m_pids.begin( ); it != m_pids.end( ); )
        if( waitpid( *it, nullptr, WNOHANG ) == *it )
          it = m_pids.erase( it );
        else
          ++it;
      if( !m_pids.empty( ) )
        usleep( 10000 );
    }
    for( pid_t pid : m_pids )
    {
      kill( pid, SIGKILL );
      waitpid( pid, nullptr, 0 );
    }
    m_pids.clear( );
  }
};

// ------------------------------------------------------ the global view

struct SeenPlayer
{
  bool        bOurs   = false;
  bool        bGoalie = false;
  int         iNr     = 0;
  VecPosition pos;
};

struct Frame
{
  bool        bView = false;
  VecPosition posBall, velBall;
  std::vector<SeenPlayer> players;
  std::vector<std::string> referee;   // this cycle's referee messages
};

// "(see_global T ((g l) ..) ((b) x y vx vy) ((p "TEAM" N [goalie]) x y ..)".
void parseGlobalView( const std::string &str, Frame &frame )
{
  frame.bView = false;
  frame.players.clear( );
  const std::size_t iBall = str.find( "((b)" );
  double x, y, vx, vy;
  if( iBall == std::string::npos ||
      std::sscanf( str.c_str( ) + iBall + 4, "%lf %lf %lf %lf", &x, &y, &vx,
                   &vy ) != 4 )
    return;
  frame.posBall = VecPosition( x, y );
  frame.velBall = VecPosition( vx, vy );
  for( std::size_t i = str.find( "((p \"" ); i != std::string::npos;
       i = str.find( "((p \"", i + 1 ) )
  {
    const std::size_t iName = i + 5;
    const std::size_t iEnd  = str.find( '"', iName );
    const std::size_t iPos  = str.find( ')', iEnd );
    if( iEnd == std::string::npos || iPos == std::string::npos )
      return;
    SeenPlayer p;
    p.bOurs = str.compare( iName, iEnd - iName, TEAM ) == 0;
    if( std::sscanf( str.c_str( ) + iEnd + 1, "%d", &p.iNr ) != 1 ||
        std::sscanf( str.c_str( ) + iPos + 1, "%lf %lf", &x, &y ) != 2 )
      return;
    p.pos     = VecPosition( x, y );
    p.bGoalie = str.compare( iPos - 7, 7, " goalie" ) == 0;
    frame.players.push_back( p );
  }
  frame.bView = true;
}

// The trainer: the global view each cycle, commands between "(think)" and
// "(done)". Every wait is bounded.
class Trainer
{
  LoopbackClient m_client;
  bool           m_bThinkPending = false;

public:
  explicit Trainer( int iPort ) : m_client( iPort ) { }

  bool connect( )
  {
    return m_client.send( "(init (version 9.3))" ) && waitReply( "(init ok" ) &&
           command( "(eye on)" ) && command( "(ear on)" );
  }

  // Ends the current cycle and reads the next one up to its "(think)".
  bool nextCycle( Frame &frame )
  {
    if( m_bThinkPending )
      m_client.send( "(done)" );
    m_bThinkPending = false;
    frame.referee.clear( );
    std::string str;
    while( m_client.receive( str, 10000 ) )
    {
      if( str == "(think)" )
      {
        m_bThinkPending = true;
        return true;
      }
      take( str, frame );
    }
    return false;
  }

  bool command( const std::string &strCmd )
  {
    return m_client.send( strCmd ) && waitReply( "(ok" );
  }

private:
  Frame m_frameLate;   // messages read while waiting for a reply

  void take( const std::string &str, Frame &frame )
  {
    if( str.compare( 0, 11, "(see_global" ) == 0 )
      parseGlobalView( str, frame );
    else if( str.compare( 0, 14, "(hear referee " ) == 0 )
    {
      // the current server's form: "(hear referee TIME TEXT)"
      const std::size_t i = str.find( ' ', 14 );
      if( i != std::string::npos )
        frame.referee.push_back( str.substr( i + 1, str.size( ) - i - 2 ) );
    }
    else if( str.compare( 0, 6, "(hear " ) == 0 )
    {
      const std::size_t i = str.find( " referee " );
      if( i != std::string::npos )
        frame.referee.push_back( str.substr( i + 9, str.size( ) - i - 10 ) );
    }
  }

  bool waitReply( const char *strPrefix )
  {
    std::string str;
    const std::string strWanted = strPrefix;
    for( int i = 0; i < 200 && m_client.receive( str, 5000 ); i++ )
    {
      if( str.compare( 0, strWanted.size( ), strWanted ) == 0 )
        return true;
      if( str.compare( 0, 6, "(error" ) == 0 )
        return false;
      if( str == "(think)" )
        m_client.send( "(done)" );
    }
    return false;
  }
};

// -------------------------------------------------------------- scenarios

struct Scenario
{
  std::string strKind;
  std::string strMode;     // set by the trainer; empty: a catch is provoked
  VecPosition posBall;
};

struct Outcome
{
  int         iCycles = -1;    // until the ball was kicked; -1: never
  bool        bDropped = false;
  int         iKicker = 0;
  std::string strNext = "nobody";
  bool        bTeammate = false;
};

// The referee's call of a free-kick fault of our side (the left).
const char *const OUR_FREE_KICK_FAULT = "free_kick_fault_l";

const SeenPlayer *nearestToBall( const Frame &frame, bool bOursOnly,
                                 double *dDist )
{
  const SeenPlayer *best = nullptr;
  *dDist = 1e9;
  for( const SeenPlayer &p : frame.players )
  {
    if( bOursOnly && !p.bOurs )
      continue;
    const double d = p.pos.getDistanceTo( frame.posBall );
    if( d < *dDist )
    {
      *dDist = d;
      best   = &p;
    }
  }
  return best;
}

bool hasMessage( const Frame &frame, const std::string &strText )
{
  for( const std::string &str : frame.referee )
    if( str == strText )
      return true;
  return false;
}

bool isRestartOfAnyone( const std::string &str )
{
  for( const char *strKind : { "kick_in_", "corner_kick_", "goal_kick_",
                               "free_kick_", "offside_", "goal_l", "goal_r" } )
    if( str.compare( 0, std::string( strKind ).size( ), strKind ) == 0 )
      return true;
  return false;
}

class SetPlayRun
{
  Trainer  &m_trainer;
  const int m_iDropBallTime;
  Frame     m_frame;
  std::map<std::string, int> m_calls;  // every referee text heard

public:
  SetPlayRun( Trainer &trainer, int iDropBallTime ) :
    m_trainer( trainer ), m_iDropBallTime( iDropBallTime )
  {
  }

  bool cycle( )
  {
    if( !m_trainer.nextCycle( m_frame ) )
      return false;
    for( const std::string &str : m_frame.referee )
      m_calls[str]++;
    return true;
  }

  // How often the referee announced strText so far.
  int calls( const std::string &strText ) const
  {
    const auto it = m_calls.find( strText );
    return it != m_calls.end( ) ? it->second : 0;
  }

  // Cycles until the view holds every player, at most iSeconds long (with
  // only the trainer to wait for, the stand-in runs cycles at full speed).
  bool waitForPlayers( int iOurs, int iTheirs, int iSeconds )
  {
    const auto deadline =
      std::chrono::steady_clock::now( ) + std::chrono::seconds( iSeconds );
    while( std::chrono::steady_clock::now( ) < deadline )
    {
      if( !cycle( ) )
        return false;
      int n[2] = { 0, 0 };
      for( const SeenPlayer &p : m_frame.players )
        n[p.bOurs ? 0 : 1]++;
      if( m_frame.bView && n[0] == iOurs && n[1] == iTheirs )
        return true;
    }
    return false;
  }

  // Cycles until a player's output says it was admitted, at most iSeconds
  // long; the number it got on the left side, else 0.
  int waitForAdmission( const std::string &strOut, int iSeconds )
  {
    const auto deadline = std::chrono::steady_clock::now( ) +
                          std::chrono::seconds( iSeconds );
    while( std::chrono::steady_clock::now( ) < deadline )
    {
      const std::string str = readFile( strOut );
      if( str.find( "Admitted as player " ) != std::string::npos )
        return kvo_e2e::admittedNumber( str, "left" );
      if( !cycle( ) )
        return 0;
    }
    return 0;
  }

  // The numbers of our players that the server takes for goalkeepers.
  std::vector<int> ourGoalies( ) const
  {
    std::vector<int> numbers;
    for( const SeenPlayer &p : m_frame.players )
      if( p.bOurs && p.bGoalie )
        numbers.push_back( p.iNr );
    return numbers;
  }

  bool idle( int iCycles )
  {
    for( int i = 0; i < iCycles; i++ )
      if( !cycle( ) )
        return false;
    return true;
  }

  Outcome play( const Scenario &s )
  {
    Outcome out;
    if( !setUp( s ) )
      return out;
    // Until the first kick: the ball speeds up (only our side may touch it
    // in our set play) or the referee sees it kicked into play (a soft
    // kick, which the current server's kick noise may send over the line),
    // or the referee drops it. A kicker that has not seen its receiver
    // well clears the ball just before the drop, which may come after a
    // stop.
    const SeenPlayer *kicker = nullptr;
    for( int i = 1; i <= STOP_STEPS + m_iDropBallTime + 5 && cycle( ); i++ )
    {
      if( hasMessage( m_frame, "drop_ball" ) )
      {
        out.bDropped = true;
        return out;
      }
      if( m_frame.velBall.getMagnitude( ) > KICKED_SPEED ||
          hasMessage( m_frame, "play_on" ) )
      {
        double d;
        out.iCycles = i;
        kicker      = nearestToBall( m_frame, true, &d );
        out.iKicker = kicker != nullptr ? kicker->iNr : 0;
        break;
      }
    }
    if( out.iCycles < 0 )
      return out;
    followBall( out );
    return out;
  }

private:
  bool setUp( const Scenario &s )
  {
    if( !cycle( ) || !m_trainer.command( "(recover)" ) )
      return false;
    if( s.strMode.empty( ) )
      return provokeCatch( );
    std::ostringstream os;
    os << "(move (ball) " << s.posBall.getX( ) << " " << s.posBall.getY( )
       << " 0 0)";
    return m_trainer.command( "(change_mode " + s.strMode + ")" ) &&
           m_trainer.command( os.str( ) );
  }

  // The ball lies in front of our goalkeeper in play on: it catches the
  // ball, and the free kick after the catch follows. A few attempts, should
  // a field player touch the ball first. Play goes on after a cycle of a
  // free kick of theirs, as after any restart: the players know then that
  // nobody has touched the ball since. A ball moved by the trainer is no
  // touch, and the goalkeeper does not catch a ball it saw a teammate kick
  // last (in the set play before), which would be a back pass.
  bool provokeCatch( )
  {
    for( int iAttempt = 0; iAttempt < 3; iAttempt++ )
    {
      if( !m_trainer.command( "(change_mode free_kick_r)" ) || !cycle( ) ||
          !m_trainer.command( "(change_mode play_on)" ) ||
          !m_trainer.command( "(move (player " + TEAM + " 1) -49 0 0)" ) ||
          !m_trainer.command( "(move (ball) -48 0.2 0 0)" ) )
        return false;
      for( int i = 0; i < 10 && cycle( ); i++ )
        if( hasMessage( m_frame, "free_kick_l" ) )
          return true;
    }
    return false;
  }

  // Who has the ball next: once the ball has left the kicker, the first
  // player within the kick distance, or the end of play.
  void followBall( Outcome &out )
  {
    bool bLeft = false;
    for( int i = 0; i < FOLLOW_CYCLES && cycle( ); i++ )
    {
      for( const std::string &str : m_frame.referee )
        if( isRestartOfAnyone( str ) )
        {
          out.strNext = "out: " + str;
          return;
        }
      double d;
      const SeenPlayer *p = nearestToBall( m_frame, false, &d );
      if( p == nullptr )
        continue;
      const bool bKicker = p->bOurs && p->iNr == out.iKicker;
      if( d >= KICKABLE || ( bKicker && !bLeft ) )
      {
        bool bNearKicker = false;
        for( const SeenPlayer &q : m_frame.players )
          bNearKicker = bNearKicker ||
                        ( q.bOurs && q.iNr == out.iKicker &&
                          q.pos.getDistanceTo( m_frame.posBall ) < KICKABLE );
        bLeft = bLeft || !bNearKicker;
        continue;
      }
      if( bKicker )
        out.strNext = "kicker";
      else
      {
        out.strNext   = ( p->bOurs ? "teammate " : "opponent " ) +
                        std::to_string( p->iNr );
        out.bTeammate = p->bOurs;
      }
      return;
    }
  }
};

void expectOwnSetPlaysTakenAndReachATeammate( bool bCurrentServer )
{
  const std::string strBuild   = KVO_BINARY_DIR;
  const std::string strPlayer  = strBuild + "/player";
  const std::string strClient  = strBuild + "/sim/client/standin-client";
  if( !isExecutable( strPlayer ) || !kvo_e2e::isStandinBuilt( ) ||
      !isExecutable( strClient ) )
    GTEST_SKIP( ) << "player, stand-in or scripted client not built";

  const TempDir dir( "kvo-setplay", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string strDir = dir.path( );
  mkdir( dir.file( "logfiles" ).c_str( ), 0700 );

  StandinProcess           standin( ::testing::Test::HasFailure );
  std::vector<std::string> args;
  if( bCurrentServer )
    args = { "--config", kvo_e2e::currentServerProfile( ) };
  for( const char *strArg :
       { "--port", "0", "--coach-port", "0", "--olcoach-port", "0", "--sync",
         "--step", "20", "--sync-timeout", "3000", "--no-auto-kickoff",
         "--seed", "11", "--expect-players", "15", "--linger-steps", "0" } )
    args.push_back( strArg );
  ASSERT_TRUE( standin.start( args ) );
  int iPort = 0, iTrainerPort = 0;
  ASSERT_TRUE( standin.readPorts( &iPort, &iTrainerPort ) );
  Trainer trainer( iTrainerPort );
  ASSERT_TRUE( trainer.connect( ) );

  Children children;
  const std::string strFormations =
    std::string( KVO_SOURCE_DIR ) + "/formations.conf";
  SetPlayRun run( trainer,
                  bCurrentServer ? DROP_BALL_TIME_CURRENT : DROP_BALL_TIME );
  // The stand-in numbers the players in the order they arrive. The
  // goalkeeper comes first, so that it has number 1, then the field players
  // together: each plays the place of the number it got. The opponents come
  // once our team is there, so that it has the left side.
  // In a synchronous game the stand-in takes no step before every expected
  // client is there, so the first players wait for the server as long as
  // the others may take to come on a busy machine.
  const std::string strWaitConf = dir.file( "sync-wait.conf" );
  std::ofstream( strWaitConf ) << "server_time_out : 120\n";
  const auto startPlayer = [&]( int iNr )
  {
    return children.start( strDir, "player-" + std::to_string( iNr ),
                           { strPlayer, "-teamname", TEAM, "-number",
                             std::to_string( iNr ), "-host", "127.0.0.1",
                             "-port", std::to_string( iPort ), "-formations",
                             strFormations, "-clientconf", strWaitConf } );
  };
  ASSERT_TRUE( startPlayer( 1 ) );
  ASSERT_EQ( 1, run.waitForAdmission( dir.file( "player-1.out" ), 60 ) )
    << "the goalkeeper's number";
  for( int iNr = 2; iNr <= 11; iNr++ )
    ASSERT_TRUE( startPlayer( iNr ) );
  ASSERT_TRUE( run.waitForPlayers( 11, 0, 60 ) ) << "our players";
  std::vector<std::string> outputs;
  for( int iNr = 1; iNr <= 11; iNr++ )
  {
    const std::string strOut = dir.file( "player-" + std::to_string( iNr ) +
                                         ".out" );
    run.waitForAdmission( strOut, 30 );
    outputs.push_back( readFile( strOut ) );
  }
  ASSERT_TRUE( kvo_e2e::isTeamNumberedRight( outputs, "left" ) );
  EXPECT_EQ( std::vector<int>{ 1 }, run.ourGoalies( ) );
  for( int iNr = 2; iNr < 2 + NR_OPPONENTS; iNr++ )
    ASSERT_TRUE( children.start(
      strDir, "opponent-" + std::to_string( iNr ),
      { strClient, "--host", "127.0.0.1", "--port", std::to_string( iPort ),
        "--team", OPPONENT, "--num", std::to_string( iNr ), "--sync" } ) );
  ASSERT_TRUE( run.waitForPlayers( 11, NR_OPPONENTS, 60 ) ) << "opponents";
  ASSERT_TRUE( run.idle( 30 ) );   // everyone moves to the kick-off places

  // y < 0 is the top side line; the trainer's coordinates are ours.
  const std::vector<Scenario> scenarios = {
    { "kick-off", "kick_off_l", VecPosition( 0, 0 ) },
    { "kick-in top", "kick_in_l", VecPosition( -10, -34 ) },
    { "kick-in bottom", "kick_in_l", VecPosition( 15, 34 ) },
    { "corner kick top", "corner_kick_l", VecPosition( 51.5, -33 ) },
    { "corner kick bottom", "corner_kick_l", VecPosition( 51.5, 33 ) },
    { "free kick own half", "free_kick_l", VecPosition( -25, 10 ) },
    { "free kick midfield", "free_kick_l", VecPosition( 5, -8 ) },
    { "free kick their half", "free_kick_l", VecPosition( 35, 15 ) },
    { "goal kick", "goal_kick_l", VecPosition( -47, 9.16 ) },
    { "free kick after catch", "", VecPosition( -48, 0.2 ) },
    { "offside free kick", "offside_r", VecPosition( -37, 10 ) },
    { "free-kick-fault kick", "free_kick_fault_r", VecPosition( 10, 20 ) },
    // The simulator puts a back-pass free kick at the corner of the penalty
    // area of the side that made the back pass.
    { "back-pass free kick", "back_pass_r", VecPosition( 36, -20.16 ) } };

  std::ostringstream table;
  table << std::left << std::setw( 24 ) << "kind" << std::setw( 8 ) << "kicker"
        << std::setw( 18 ) << "cycles to kick" << std::setw( 8 ) << "faults"
        << "next on the ball\n";
  int iTaken = 0, iReached = 0;
  for( const Scenario &s : scenarios )
  {
    const int     iFaultsBefore = run.calls( OUR_FREE_KICK_FAULT );
    const Outcome out           = run.play( s );
    const bool    bGoesOn       = run.idle( 3 );
    EXPECT_TRUE( bGoesOn ) << s.strKind << ": the stand-in went silent";
    const int iFaults = run.calls( OUR_FREE_KICK_FAULT ) - iFaultsBefore;
    table << std::left << std::setw( 24 ) << s.strKind << std::setw( 8 )
          << ( out.iKicker > 0 ? std::to_string( out.iKicker ) : "-" )
          << std::setw( 18 )
          << ( out.iCycles >= 0 ? std::to_string( out.iCycles )
               : out.bDropped   ? "dropped"
                                : "not kicked" )
          << std::setw( 8 ) << iFaults << out.strNext << "\n";
    EXPECT_GE( out.iCycles, 0 ) << s.strKind << " not taken";
    EXPECT_FALSE( out.bDropped ) << s.strKind;
    EXPECT_EQ( 0, iFaults ) << s.strKind << ": free-kick faults of ours";
    iTaken   += out.iCycles >= 0 ? 1 : 0;
    iReached += out.bTeammate ? 1 : 0;
    if( !bGoesOn )
      break;
  }
  std::cout << table.str( ) << "referee calls of infringements:";
  for( const std::string &strCall : kvo_e2e::faultCalls( ) )
    std::cout << " " << strCall << " " << run.calls( strCall );
  std::cout << std::endl;
  EXPECT_EQ( static_cast<int>( scenarios.size( ) ), iTaken );
  EXPECT_GE( 4 * iReached, static_cast<int>( scenarios.size( ) ) )
    << "a teammate got the ball in " << iReached << " of "
    << scenarios.size( );

  children.stopAll( );
  standin.stop( );
  if( !::testing::Test::HasFailure( ) )
    return;
  // the kept folder holds the whole game: the players' outputs and the
  // stand-in's truth log
  std::ofstream( dir.file( "truth.log" ), std::ios::binary )
    << readFile( standin.logFile( ) );
  for( int iNr = 1; iNr <= 11; iNr++ )
    std::cout << "player " << iNr << " error output:\n"
              << readFile( dir.file( "player-" + std::to_string( iNr ) +
                                     ".err" ) ).substr( 0, 2000 );
}
}

TEST( SetPlayEndToEndTest, OwnSetPlaysAreTakenAndReachATeammate )
{
  expectOwnSetPlaysTakenAndReachATeammate( false );
}

TEST( SetPlayEndToEndTest, OwnSetPlaysAreTakenBeforeTheCurrentServersDrop )
{
  expectOwnSetPlaysTakenAndReachATeammate( true );
}
