#ifndef KVO_BENCH_LOCALISATION_DRIVER_H
#define KVO_BENCH_LOCALISATION_DRIVER_H

// Runs the stand-in simulator in synchronous mode with one agent of the
// world model's own code, which walks, turns and turns its neck at random,
// and compares the agent's global position and neck direction after each
// see with the simulator's truth log. Shared by the localisation benchmark
// and the end-to-end test.

#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "WorldModel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kvo_bench
{

// --------------------------------------------------------------- simulator

// The stand-in as a child process on free loopback ports, with its truth
// log in a temporary file; stopped and removed on destruction.
class StandinProcess
{
  pid_t       m_pid       = -1;
  int         m_iPort     = 0;
  std::string m_strLog;

public:
  // strConfig: a settings file for the stand-in (say the current server's
  // profile); none when empty.
  StandinProcess( const std::string &strBinary, unsigned iSeed,
                  const std::string &strConfig = std::string( ) )
  {
    char strLog[] = "/tmp/kvo-truth-XXXXXX";
    const int fdLog = mkstemp( strLog );
    if( fdLog < 0 )
      return;
    close( fdLog );
    m_strLog = strLog;

    int fds[2];
    if( pipe( fds ) != 0 )
      return;
    m_pid = fork( );
    if( m_pid == 0 )
    {
      dup2( fds[1], STDOUT_FILENO );
      close( fds[0] );
      close( fds[1] );
      const std::string strSeed = std::to_string( iSeed );
      std::vector<const char *> args = {
        strBinary.c_str( ), "--port", "0", "--coach-port", "0",
        "--olcoach-port", "0", "--sync", "--seed", strSeed.c_str( ),
        "--log", m_strLog.c_str( ), "--expect-players", "1",
        "--half-time", "100000", "--kickoff-wait", "5" };
      if( !strConfig.empty( ) )
      {
        args.push_back( "--config" );
        args.push_back( strConfig.c_str( ) );
      }
      args.push_back( nullptr );
      execv( strBinary.c_str( ), const_cast<char *const *>( args.data( ) ) );
      _exit( 127 );
    }
    close( fds[1] );
    if( m_pid > 0 )
      m_iPort = readPlayerPort( fds[0] );
    close( fds[0] );
  }

  ~StandinProcess( )
  {
    stop( );
    if( !m_strLog.empty( ) )
      std::remove( m_strLog.c_str( ) );
  }

  StandinProcess( const StandinProcess & ) = delete;
  StandinProcess &operator=( const StandinProcess & ) = delete;

  int                getPlayerPort( ) const { return m_iPort; }
  const std::string &getLogFile( ) const    { return m_strLog; }

  // Ends the simulator, which flushes its truth log.
  void stop( )
  {
    if( m_pid <= 0 )
      return;
    kill( m_pid, SIGTERM );
    int iStatus = 0;
    for( int i = 0; i < 50; i++ )
    {
      if( waitpid( m_pid, &iStatus, WNOHANG ) == m_pid )
      {
        m_pid = -1;
        return;
      }
      usleep( 20000 );
    }
    kill( m_pid, SIGKILL );
    waitpid( m_pid, &iStatus, 0 );
    m_pid = -1;
  }

private:
  // The first line: "standin ports player=P trainer=T olcoach=C".
  static int readPlayerPort( int fd )
  {
    std::string strLine;
    char c;
    pollfd p{ fd, POLLIN, 0 };
    while( strLine.size( ) < 256 && poll( &p, 1, 5000 ) > 0 &&
           read( fd, &c, 1 ) == 1 && c != '\n' )
      strLine += c;
    const std::size_t i = strLine.find( "player=" );
    return i == std::string::npos ? 0 : std::atoi( strLine.c_str( ) + i + 7 );
  }
};

// One UDP socket on the loopback interface; the server answers from a port
// of its own for each client, which later sends go to.
class LoopbackClient
{
  int         m_fd = -1;
  sockaddr_in m_server{ };

public:
  explicit LoopbackClient( int iPort )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in local{ };
    local.sin_family      = AF_INET;
    local.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    if( m_fd >= 0 )
      bind( m_fd, reinterpret_cast<sockaddr *>( &local ), sizeof( local ) );
    m_server.sin_family      = AF_INET;
    m_server.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    m_server.sin_port        = htons( static_cast<uint16_t>( iPort ) );
  }
  ~LoopbackClient( )
  {
    if( m_fd >= 0 )
      close( m_fd );
  }
  LoopbackClient( const LoopbackClient & ) = delete;
  LoopbackClient &operator=( const LoopbackClient & ) = delete;

  void send( const std::string &str )
  {
    sendto( m_fd, str.c_str( ), str.size( ) + 1, 0,
            reinterpret_cast<sockaddr *>( &m_server ), sizeof( m_server ) );
  }

  // One datagram within iMs milliseconds; false when none came.
  bool receive( std::string &str, int iMs )
  {
    pollfd p{ m_fd, POLLIN, 0 };
    if( poll( &p, 1, iMs ) <= 0 )
      return false;
    char buf[8192];
    sockaddr_in from{ };
    socklen_t len = sizeof( from );
    const ssize_t n = recvfrom( m_fd, buf, sizeof( buf ) - 1, 0,
                                reinterpret_cast<sockaddr *>( &from ), &len );
    if( n <= 0 )
      return false;
    buf[n] = '\0';
    m_server.sin_port = from.sin_port;
    str = buf;
    return true;
  }
};

// ------------------------------------------------------------ truth and run

struct TruthPose
{
  VecPosition pos;
  AngDeg      angNeck;   // global neck direction
};

// The poses of player unum of side cSide by cycle, from the truth log (the
// last record of a cycle when the clock stood still).
inline std::map<int, TruthPose> readTruthLog( const std::string &strFile,
                                              char cSide, int iUnum )
{
  std::map<int, TruthPose> poses;
  std::ifstream in( strFile );
  std::string   strLine;
  int           iCycle = -1;
  while( std::getline( in, strLine ) )
  {
    std::istringstream is( strLine );
    std::string strKind;
    is >> strKind;
    if( strKind == "cycle" )
      is >> iCycle;
    else if( strKind == "player" )
    {
      char   cSidePlayer;
      int    iNr;
      double dX, dY, dVx, dVy, dBody, dNeck;
      is >> cSidePlayer >> iNr >> dX >> dY >> dVx >> dVy >> dBody >> dNeck;
      if( is && cSidePlayer == cSide && iNr == iUnum )
        poses[iCycle] = TruthPose{ VecPosition( dX, dY ),
                                   VecPosition::normalizeAngle( dBody +
                                                                dNeck ) };
    }
  }
  return poses;
}

struct Estimate
{
  int         iCycle;
  VecPosition pos;
  AngDeg      angNeck;
};

struct RunResult
{
  bool                  bConnected = false;
  SideT                 side       = SIDE_ILLEGAL;
  std::vector<Estimate> estimates;            // after each see
  std::vector<double>   posErrors;            // metres
  std::vector<double>   neckErrors;           // degrees
  double                dPathLength = 0.0;    // metres walked (truth)
  double                dNeckTurned = 0.0;    // degrees the neck turned
};

// The agent: the world model fed with the simulator's messages in
// synchronous mode, and a random walk.
class LocalisationRun
{
  ServerSettings              ss;
  PlayerSettings              ps;
  Formations                  formations;
  std::unique_ptr<WorldModel> wm;
  std::mt19937                rng;      // the walk; drand48 stays untouched

public:
  LocalisationRun( const std::string &strFormations, unsigned iSeed ) :
    formations( strFormations.c_str( ),
                static_cast<FormationT>( ps.getInitialFormation( ) ), 0 ),
    rng( iSeed )
  {
    wm = std::make_unique<WorldModel>( &ss, &ps, &formations );
    wm->setTeamName( "KvoBench" );
  }

  WorldModel &worldModel( ) { return *wm; }

  RunResult run( const std::string &strStandin, ViewAngleT va, int iCycles,
                 unsigned iSeed,
                 const std::string &strConfig = std::string( ) )
  {
    RunResult      result;
    StandinProcess standin( strStandin, iSeed, strConfig );
    if( standin.getPlayerPort( ) <= 0 )
      return result;
    LoopbackClient client( standin.getPlayerPort( ) );
    client.send( "(init KvoBench (version 9.3))" );

    // The agent's own listener handles every message; synchronous mode
    // means no send alarm: the agent answers each "(think)".
    ss.setSynchMode( true );
    Connection   connection( "127.0.0.1", standin.getPlayerPort( ),
                             WorldModel::MAX_MSG );
    SenseHandler listener( &connection, wm.get( ), &ss, &ps );

    std::string str;
    char        strMsg[WorldModel::MAX_MSG];
    Time        timeLastSeeRecorded( -1, 0 );
    int         iThinks = 0;
    while( iThinks < iCycles && client.receive( str, 3000 ) )
    {
      std::snprintf( strMsg, sizeof( strMsg ), "%s", str.c_str( ) );
      listener.analyzeMessage( strMsg );
      if( !wm->getRecvThink( ) )
        continue;
      wm->waitForNewInformation( );
      wm->updateAll( );
      if( wm->getTimeLastSeeMessage( ) != timeLastSeeRecorded &&
          wm->getTimeLastSeeMessage( ).getTime( ) > 0 )
      {
        timeLastSeeRecorded = wm->getTimeLastSeeMessage( );
        result.estimates.push_back( Estimate{
          timeLastSeeRecorded.getTime( ), wm->getAgentGlobalPosition( ),
          wm->getAgentGlobalNeckAngle( ) } );
      }
      client.send( chooseCommands( iThinks, va ) );
      client.send( "(done)" );
      wm->processRecvThink( false );
      iThinks++;
    }
    result.side       = wm->getSide( );
    result.bConnected = result.side != SIDE_ILLEGAL &&
                        wm->getPlayerNumber( ) > 0;
    standin.stop( );
    compare( result, readTruthLog( standin.getLogFile( ),
                                   result.side == SIDE_RIGHT ? 'r' : 'l',
                                   wm->getPlayerNumber( ) ) );
    return result;
  }

private:
  double uniform( double dMin, double dMax )
  {
    return std::uniform_real_distribution<double>( dMin, dMax )( rng );
  }

  // The commands of one cycle: a dash or a turn, a neck turn, the view.
  std::string chooseCommands( int iThink, ViewAngleT va )
  {
    if( iThink == 0 )
      return "(move -10 0)";
    if( iThink == 1 && va != VA_NORMAL )
      return std::string( "(change_view " ) +
             SoccerTypes::getViewAngleStr( va ) + " high)";

    char str[128];
    const VecPosition pos    = wm->getAgentGlobalPosition( );
    const AngDeg      angBody = wm->getAgentGlobalBodyAngle( );
    double dMoment;
    bool   bDash = false;
    if( std::fabs( pos.getX( ) ) > 40 || std::fabs( pos.getY( ) ) > 25 )
      dMoment = VecPosition::normalizeAngle(
                  ( VecPosition( 0, 0 ) - pos ).getDirection( ) - angBody );
    else
    {
      bDash   = uniform( 0, 1 ) < 0.6;
      dMoment = uniform( -60, 60 );
    }
    if( bDash || std::fabs( dMoment ) < 10 )
      std::snprintf( str, sizeof( str ), "(dash %.0f)", uniform( 30, 100 ) );
    else
      std::snprintf( str, sizeof( str ), "(turn %.0f)", dMoment );

    // the neck stays within 90 degrees of the body
    const double dHead  = -wm->getAgentBodyAngleRelToNeck( );
    const double dNew   = std::max( -90.0, std::min( 90.0,
                                    dHead + uniform( -40, 40 ) ) );
    char strNeck[64];
    std::snprintf( strNeck, sizeof( strNeck ), "(turn_neck %.0f)",
                   dNew - dHead );
    return std::string( str ) + strNeck;
  }

  static void compare( RunResult &result,
                       const std::map<int, TruthPose> &truth )
  {
    // how far the agent walked and turned its neck from its first see on
    const int iFirst = result.estimates.empty( ) ? 0
                                                 : result.estimates[0].iCycle;
    for( auto it = truth.find( iFirst ); it != truth.end( ); ++it )
    {
      auto itNext = std::next( it );
      if( itNext == truth.end( ) )
        break;
      result.dPathLength += itNext->second.pos.getDistanceTo( it->second.pos );
      result.dNeckTurned += std::fabs( VecPosition::normalizeAngle(
                              itNext->second.angNeck - it->second.angNeck ) );
    }
    for( const Estimate &e : result.estimates )
    {
      auto it = truth.find( e.iCycle );
      if( it == truth.end( ) )
        continue;
      VecPosition posTruth = it->second.pos;
      AngDeg      angTruth = it->second.angNeck;
      if( result.side == SIDE_RIGHT )
      {
        posTruth = -posTruth;
        angTruth = VecPosition::normalizeAngle( angTruth + 180 );
      }
      result.posErrors.push_back( e.pos.getDistanceTo( posTruth ) );
      result.neckErrors.push_back( e.angNeck == UnknownAngleValue ? 180.0 :
        std::fabs( VecPosition::normalizeAngle( e.angNeck - angTruth ) ) );
    }
  }
};

inline double mean( const std::vector<double> &v )
{
  double d = 0;
  for( double x : v )
    d += x;
  return v.empty( ) ? 0.0 : d / v.size( );
}

inline double percentile95( std::vector<double> v )
{
  if( v.empty( ) )
    return 0.0;
  std::sort( v.begin( ), v.end( ) );
  return v[static_cast<std::size_t>( 0.95 * ( v.size( ) - 1 ) )];
}

}  // namespace kvo_bench

#endif
