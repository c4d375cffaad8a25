// The processor time of one cycle of a field player: a recorded game's
// messages (bench/cycle-game.txt, see bench/record-cycle-game for how it
// was recorded) are fed, one synchronous step at a time, into the
// listener's dispatch, and the control loop's work follows as in
// Player::mainLoop: the world model's update, the decision of the agent's
// role and the send of the commands and of "(done)".
//
//   CycleBenchmark [runs] [recording]
//
// Each run replays the whole recording in a process of its own (the world
// model keeps its update bookkeeping for the whole process) and prints the
// median, the 99th percentile and the mean of the thread's processor time
// per step in microseconds, over the steps from the kick-off on and over
// all steps. The line "best" takes for each step the least time of all
// runs, which leaves out most of what a loaded machine adds. No server takes part: the commands go to a socket of the
// benchmark's own on the loopback interface, which is drained and never
// answers. The last column is a checksum of every datagram the player
// sent: a change of the code that leaves behaviour alone leaves it alone.

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numeric>
#include <streambuf>
#include <string>
#include <vector>

#ifndef KVO_SOURCE_DIR
#define KVO_SOURCE_DIR "."
#endif

namespace
{

const char *const TEAM_NAME        = "KVO";
const double      PROTOCOL_VERSION = 9.3;
const int         MAX_MESSAGE_SIZE = 4096;   // as the player program's

// One synchronous step: the messages up to and including "(think)".
using Step = std::vector<std::string>;

std::vector<Step> readSteps( const std::string &strFile )
{
  std::vector<Step> steps( 1 );
  std::ifstream in( strFile );
  std::string strLine;
  while( std::getline( in, strLine ) )
  {
    if( strLine.empty( ) )
      continue;
    steps.back( ).push_back( strLine );
    if( strLine.compare( 0, 7, "(think)" ) == 0 )
      steps.emplace_back( );
  }
  if( steps.back( ).empty( ) )
    steps.pop_back( );
  return steps;
}

// The shirt number of "(init l 7 before_kick_off)"; 0 when there is none.
int readShirtNumber( const std::vector<Step> &steps )
{
  char cSide = ' ';
  int  iNr   = 0;
  if( steps.empty( ) || steps.front( ).empty( ) ||
      std::sscanf( steps.front( ).front( ).c_str( ), "(init %c %d", &cSide,
                   &iNr ) != 2 )
    return 0;
  return iNr;
}

// Swallows everything: the log lines are written as in a game, but the
// figures are not about a terminal.
class DiscardBuffer : public std::streambuf
{
protected:
  int_type overflow( int_type c ) override { return traits_type::not_eof( c ); }
  std::streamsize xsputn( const char *, std::streamsize n ) override
  {
    return n;
  }
};

// A UDP socket on the loopback interface that the commands go to.
class CommandSink
{
  int           m_fd       = -1;
  int           m_iPort    = 0;
  std::uint64_t m_iChecksum = 14695981039346656037ull;   // FNV-1a basis

public:
  CommandSink( )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in addr{ };
    addr.sin_family      = AF_INET;
    addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    socklen_t iLen = sizeof( addr );
    if( m_fd < 0 ||
        bind( m_fd, reinterpret_cast<sockaddr *>( &addr ), sizeof( addr ) ) != 0 ||
        getsockname( m_fd, reinterpret_cast<sockaddr *>( &addr ), &iLen ) != 0 )
      return;
    m_iPort = ntohs( addr.sin_port );
  }
  ~CommandSink( )
  {
    if( m_fd >= 0 )
      close( m_fd );
  }
  CommandSink( const CommandSink & ) = delete;
  CommandSink &operator=( const CommandSink & ) = delete;

  int           getPort( ) const     { return m_iPort; }
  std::uint64_t getChecksum( ) const { return m_iChecksum; }

  // Takes the datagrams that arrived into the checksum.
  void drain( )
  {
    unsigned char buf[MAX_MESSAGE_SIZE];
    ssize_t iLen;
    while( ( iLen = recv( m_fd, buf, sizeof( buf ), MSG_DONTWAIT ) ) > 0 )
      for( ssize_t i = 0; i < iLen; i++ )
        m_iChecksum = ( m_iChecksum ^ buf[i] ) * 1099511628211ull;
  }
};

// The player with the parts of its control loop that the replay runs.
class ReplayPlayer : public Player
{
  Formations *m_formations;

public:
  ReplayPlayer( ActHandler *act, WorldModel *wm, ServerSettings *ss,
                PlayerSettings *ps, Formations *fs ) :
    Player( act, wm, ss, ps, fs, TEAM_NAME, PROTOCOL_VERSION ),
    m_formations( fs )
  {
  }

  // What Player::mainLoop does before its first cycle, without the
  // one-off clang text (which waits two simulator steps) and with the log
  // lines discarded instead of written to the log file.
  void startLoop( )
  {
    m_visualSystem.init( WM, ACT, this, m_formations );
    Log.addLogLevel( 852 );
    Log.addLogLevel( 853 );
  }

  // One cycle of Player::mainLoop once the step's messages are in.
  void runCycle( )
  {
    WM->waitForNewInformation( );   // "(think)" has woken it
    Log.setHeader( WM->getCurrentCycle( ) );
    LogDraw.setHeader( WM->getCurrentCycle( ) );
    if( !WM->updateAll( ) )
      return;
    decideThisCycle( );
    ACT->sendCommands( );
    if( SS->getSynchMode( ) )
    {
      WM->processRecvThink( false );
      ACT->sendMessageDirect( "(done)" );
    }
  }
};

double threadSeconds( )
{
  timespec ts{ };
  clock_gettime( CLOCK_THREAD_CPUTIME_ID, &ts );
  return static_cast<double>( ts.tv_sec ) + ts.tv_nsec * 1e-9;
}

double percentile( std::vector<double> values, double dShare )
{
  if( values.empty( ) )
    return 0.0;
  std::sort( values.begin( ), values.end( ) );
  const size_t i = std::min( values.size( ) - 1,
                             static_cast<size_t>( dShare * values.size( ) ) );
  return values[ i ];
}

double mean( const std::vector<double> &values )
{
  return values.empty( ) ? 0.0
                         : std::accumulate( values.begin( ), values.end( ), 0.0 ) /
                             static_cast<double>( values.size( ) );
}

// The time of each step and whether it was played (after the kick-off).
struct StepTimes
{
  std::vector<double> times;
  std::vector<char>   played;
};

void printFigures( const char *strRun, const StepTimes &st,
                   const std::string &strChecksum )
{
  std::vector<double> playTimes;
  for( size_t i = 0; i < st.times.size( ); i++ )
    if( st.played[i] )
      playTimes.push_back( st.times[i] );
  std::printf( "%4s %7zu %9.1f %9.1f %9.1f %7zu %9.1f %9.1f %9.1f  %s\n",
               strRun, playTimes.size( ), percentile( playTimes, 0.5 ),
               percentile( playTimes, 0.99 ), mean( playTimes ),
               st.times.size( ), percentile( st.times, 0.5 ),
               percentile( st.times, 0.99 ), mean( st.times ),
               strChecksum.c_str( ) );
  std::fflush( stdout );
}

// One replay of the recording; its line of figures on standard output and
// the time of each step (as doubles, negative for a step before the
// kick-off) on fdTimes.
int runReplay( const std::vector<Step> &steps, int iRun, int fdTimes )
{
  const int iShirt = readShirtNumber( steps );
  if( iShirt < 1 || iShirt > 11 )
  {
    std::fprintf( stderr, "CycleBenchmark: the recording does not begin "
                  "with a player's init reply\n" );
    return 1;
  }

  DiscardBuffer bufDiscard;
  std::ostream  osDiscard( &bufDiscard );
  Log.setOutputStream( osDiscard );
  LogDraw.setOutputStream( osDiscard );
  std::streambuf *bufCout = std::cout.rdbuf( osDiscard.rdbuf( ) );

  ServerSettings ss;
  PlayerSettings ps;
  const std::string strFormations = std::string( KVO_SOURCE_DIR ) +
                                    "/formations.conf";
  Formations fs( strFormations.c_str( ),
                 static_cast<FormationT>( ps.getInitialFormation( ) ),
                 iShirt - 1 );
  WorldModel wm( &ss, &ps, &fs );
  Log.setLogContext( &wm );
  LogDraw.setLogContext( &wm );

  CommandSink  sink;
  Connection   connection( "127.0.0.1", sink.getPort( ), MAX_MESSAGE_SIZE );
  ActHandler   act( &connection, &wm, &ss );
  SenseHandler sense( &connection, &wm, &ss, &ps );
  ReplayPlayer player( &act, &wm, &ss, &ps, &fs );
  player.startLoop( );

  StepTimes st;
  char strBuf[WorldModel::MAX_MSG];
  for( const Step &step : steps )
  {
    const double dStart = threadSeconds( );
    for( const std::string &strMsg : step )
    {
      const size_t iLen = std::min( strMsg.size( ), sizeof( strBuf ) - 1 );
      std::memcpy( strBuf, strMsg.data( ), iLen );
      strBuf[iLen] = '\0';
      sense.analyzeMessage( strBuf );
    }
    if( step.back( ).compare( 0, 7, "(think)" ) != 0 )
      break;   // a cut recording: no cycle to run
    player.runCycle( );
    st.times.push_back( ( threadSeconds( ) - dStart ) * 1e6 );
    st.played.push_back( wm.getCurrentCycle( ) > 0 );
    sink.drain( );
    if( wm.getPlayMode( ) == PM_TIME_OVER )
      break;
  }

  std::cout.rdbuf( bufCout );
  Log.setLogContext( nullptr );
  LogDraw.setLogContext( nullptr );
  char strChecksum[32];
  std::snprintf( strChecksum, sizeof( strChecksum ), "%016llx",
                 static_cast<unsigned long long>( sink.getChecksum( ) ) );
  printFigures( std::to_string( iRun ).c_str( ), st, strChecksum );

  for( size_t i = 0; i < st.times.size( ); i++ )
  {
    const double dValue = st.played[i] ? st.times[i] : -st.times[i] - 1.0;
    if( write( fdTimes, &dValue, sizeof( dValue ) ) !=
        static_cast<ssize_t>( sizeof( dValue ) ) )
      return 1;
  }
  return 0;
}

// The step times that a run wrote on fd, until its end.
StepTimes readStepTimes( int fd )
{
  StepTimes st;
  double dValue;
  while( read( fd, &dValue, sizeof( dValue ) ) ==
         static_cast<ssize_t>( sizeof( dValue ) ) )
  {
    st.times.push_back( dValue >= 0.0 ? dValue : -dValue - 1.0 );
    st.played.push_back( dValue >= 0.0 );
  }
  return st;
}

} // namespace

int main( int argc, char *argv[] )
{
  const int iRuns = argc > 1 ? std::max( 1, std::atoi( argv[1] ) ) : 3;
  const std::string strFile = argc > 2
    ? std::string( argv[2] )
    : std::string( KVO_SOURCE_DIR ) + "/bench/cycle-game.txt";
  const std::vector<Step> steps = readSteps( strFile );
  if( steps.empty( ) )
  {
    std::fprintf( stderr, "CycleBenchmark: no messages in %s\n",
                  strFile.c_str( ) );
    return 1;
  }

  std::printf( "per-cycle processor time of a field player, %zu steps of %s "
               "(microseconds per step)\n", steps.size( ), strFile.c_str( ) );
  std::printf( "%4s %7s %9s %9s %9s %7s %9s %9s %9s  %-16s\n", "run",
               "played", "median", "p99", "mean", "all", "median", "p99",
               "mean", "commands" );
  int iFailed = 0;
  StepTimes best;
  for( int iRun = 1; iRun <= iRuns; iRun++ )
  {
    std::fflush( stdout );
    int fds[2];
    if( pipe( fds ) != 0 )
      return 1;
    const pid_t pid = fork( );
    if( pid == 0 )
    {
      close( fds[0] );
      _exit( runReplay( steps, iRun, fds[1] ) );
    }
    close( fds[1] );
    const StepTimes st = readStepTimes( fds[0] );
    close( fds[0] );
    int iStatus = 0;
    if( pid < 0 || waitpid( pid, &iStatus, 0 ) != pid ||
        !WIFEXITED( iStatus ) || WEXITSTATUS( iStatus ) != 0 )
    {
      iFailed++;
      continue;
    }
    if( best.times.empty( ) )
      best = st;
    for( size_t i = 0; i < st.times.size( ) && i < best.times.size( ); i++ )
      best.times[i] = std::min( best.times[i], st.times[i] );
  }
  if( iRuns > 1 && iFailed == 0 )
    printFigures( "best", best, "" );
  std::printf( "played: the steps from the kick-off on; all: every step, "
               "with the waiting before it\n" );
  return iFailed == 0 ? 0 : 1;
}
