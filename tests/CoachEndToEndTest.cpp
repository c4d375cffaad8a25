// The coach program against the stand-in simulator: the test plays the
// eleven players of the coach's team from UDP sockets of its own and the
// trainer. The coach connects, turns the global view on, gives the field
// players their types before the kick-off (the stand-in confirms each
// change to the coach and to the players), and gives player 9, who asks
// for stamina during play, a fresh player of the same type at the next dead
// ball. The coach's working folder is kept when the test failed (the test
// says where).

#include "TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
  const char *const TEAM = "E2eTeam";

  // A child process started by the test, ended and reaped by the destructor.
  class ChildProcess
  {
    pid_t m_pid = -1;
    int   m_fdOut = -1;  // its standard output when captured

  public:
    ChildProcess( const std::vector<std::string> &args, bool bCaptureOut,
                  const std::string &strDir = std::string( ) )
    {
      int fds[2] = { -1, -1 };
      if( bCaptureOut && pipe( fds ) != 0 )
        return;
      m_pid = fork( );
      if( m_pid == 0 )
      {
        if( !strDir.empty( ) && chdir( strDir.c_str( ) ) != 0 )
          _exit( 127 );
        // In its own folder its output goes to files there, which a
        // failed test keeps.
        const int fdNull = open( "/dev/null", O_RDWR );
        const int fdOut  = strDir.empty( )
                             ? fdNull
                             : open( "out.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                     0600 );
        const int fdErr  = strDir.empty( )
                             ? fdNull
                             : open( "err.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                     0600 );
        dup2( fdNull, STDIN_FILENO );
        dup2( bCaptureOut ? fds[1] : fdOut, STDOUT_FILENO );
        dup2( fdErr, STDERR_FILENO );
        std::vector<char *> argv;
        for( const std::string &str : args )
          argv.push_back( const_cast<char *>( str.c_str( ) ) );
        argv.push_back( nullptr );
        execv( argv[0], argv.data( ) );
        _exit( 127 );
      }
      if( bCaptureOut )
      {
        close( fds[1] );
        m_fdOut = fds[0];
      }
    }
    ~ChildProcess( )
    {
      if( m_pid > 0 && !hasEnded( 0 ) )
      {
        kill( m_pid, SIGTERM );
        waitFor( );
      }
      if( m_fdOut >= 0 )
        close( m_fdOut );
    }
    ChildProcess( const ChildProcess & ) = delete;
    ChildProcess &operator=( const ChildProcess & ) = delete;

    bool started( ) const { return m_pid > 0; }

    // The first line of its output.
    std::string readLine( int iMs )
    {
      std::string str;
      char c = 0;
      while( m_fdOut >= 0 )
      {
        pollfd pfd = { m_fdOut, POLLIN, 0 };
        if( poll( &pfd, 1, iMs ) <= 0 || read( m_fdOut, &c, 1 ) != 1 ||
            c == '\n' )
          break;
        str += c;
      }
      return str;
    }

    // Whether it ended within iMs; its exit status in *piStatus.
    bool hasEnded( int iMs, int *piStatus = nullptr )
    {
      const auto deadline = std::chrono::steady_clock::now( ) +
                            std::chrono::milliseconds( iMs );
      for( ;; )
      {
        int iStatus = 0;
        const pid_t p = waitpid( m_pid, &iStatus, WNOHANG );
        if( p == m_pid )
        {
          if( piStatus != nullptr )
            *piStatus = WIFEXITED( iStatus ) ? WEXITSTATUS( iStatus ) : -1;
          m_pid = -1;
          return true;
        }
        if( p < 0 || std::chrono::steady_clock::now( ) >= deadline )
          return p < 0;
        usleep( 10000 );
      }
    }

  private:
    void waitFor( )
    {
      int iStatus = 0;
      waitpid( m_pid, &iStatus, 0 );
      m_pid = -1;
    }
  };

  // A client socket of the test: a player or the trainer.
  class Client
  {
    int         m_fd = -1;
    sockaddr_in m_server;

  public:
    std::vector<std::string> received;

    explicit Client( int iPort )
    {
      m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
      std::memset( &m_server, 0, sizeof( m_server ) );
      m_server.sin_family      = AF_INET;
      m_server.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
      m_server.sin_port        = htons( static_cast<uint16_t>( iPort ) );
    }
    ~Client( )
    {
      if( m_fd >= 0 )
        close( m_fd );
    }
    Client( const Client & ) = delete;
    Client &operator=( const Client & ) = delete;

    int fd( ) const { return m_fd; }

    void send( const std::string &str )
    {
      sendto( m_fd, str.c_str( ), str.size( ) + 1, 0,
              reinterpret_cast<const sockaddr *>( &m_server ),
              sizeof( m_server ) );
    }

    // Reads what waits; the server answers from a port of the client's own,
    // which later sends go to.
    void drain( )
    {
      char buf[8192];
      for( ;; )
      {
        sockaddr_in from;
        socklen_t   iLength = sizeof( from );
        const ssize_t n = recvfrom( m_fd, buf, sizeof( buf ) - 1,
                                    MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr *>( &from ),
                                    &iLength );
        if( n <= 0 )
          return;
        buf[n] = '\0';
        m_server.sin_port = from.sin_port;
        received.emplace_back( buf );
      }
    }

    int count( const std::regex &re ) const
    {
      int i = 0;
      for( const std::string &str : received )
        if( std::regex_search( str, re ) )
          i++;
      return i;
    }
  };

  // Polls all clients until done() holds; false when it did not within the
  // safety bound.
  bool waitUntil( std::vector<Client *> clients,
                  const std::function<bool( )> &done, int iMs = 20000 )
  {
    const auto deadline = std::chrono::steady_clock::now( ) +
                          std::chrono::milliseconds( iMs );
    while( std::chrono::steady_clock::now( ) < deadline )
    {
      std::vector<pollfd> pfds;
      for( Client *c : clients )
        pfds.push_back( { c->fd( ), POLLIN, 0 } );
      poll( pfds.data( ), pfds.size( ), 20 );
      for( Client *c : clients )
        c->drain( );
      if( done( ) )
        return true;
    }
    return false;
  }

  // The last cycle of a sense_body that c received.
  int lastSenseCycle( const Client &c )
  {
    static const std::regex re( "^\\(sense_body ([0-9]+) " );
    for( auto it = c.received.rbegin( ); it != c.received.rend( ); ++it )
    {
      std::smatch m;
      if( std::regex_search( *it, m, re ) )
        return std::stoi( m[1] );
    }
    return -1;
  }
}

TEST( CoachEndToEnd, TypesBeforeKickOffAndResubstitutionAtADeadBall )
{
  const std::string strBin = KVO_BINARY_DIR;
  // The coach takes a player's request only in the cycle after it was
  // heard, and the request must reach the server in the cycle whose letter
  // it carries: the step of 200 ms leaves a loaded machine (or a sanitizer
  // build) time to wake both the test's player and the coach.
  ChildProcess      standin( { strBin + "/sim/standin", "--port", "0",
                               "--coach-port", "0", "--olcoach-port", "0", "--step",
                               "200", "--no-auto-kickoff", "--half-time", "100000",
                               "--seed", "20240601" },
                             true );
  ASSERT_TRUE( standin.started( ) );
  std::smatch m;
  const std::string strPorts = standin.readLine( 10000 );
  const std::regex rePorts(
    "^standin ports player=([0-9]+) trainer=([0-9]+) olcoach=([0-9]+)$" );
  ASSERT_TRUE( std::regex_match( strPorts, m, rePorts ) ) << strPorts;
  const int iPlayerPort  = std::stoi( m[1] );
  const int iTrainerPort = std::stoi( m[2] );
  const int iCoachPort   = std::stoi( m[3] );

  // The eleven players, numbered in the order they connect.
  std::vector<std::unique_ptr<Client>> players;
  std::vector<Client *> all;
  for( int i = 1; i <= 11; i++ )
  {
    players.push_back( std::make_unique<Client>( iPlayerPort ) );
    Client *p = players.back( ).get( );
    all.push_back( p );
    p->send( std::string( "(init " ) + TEAM + " (version 9.3)" +
             ( i == 1 ? " (goalie))" : ")" ) );
    const std::regex reInit( "^\\(init l " + std::to_string( i ) + " " );
    ASSERT_TRUE( waitUntil( { p }, [&] { return p->count( reInit ) > 0; } ) )
      << "player " << i << " not admitted";
  }
  Client &player9 = *players[8];

  const TempDir dir( "kvo-coach-e2e", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string strLogFiles = dir.path( ) + "/logfiles";
  ASSERT_EQ( 0, mkdir( strLogFiles.c_str( ), 0755 ) );
  ChildProcess coach(
    { strBin + "/coach", "-t", TEAM, "-h", "127.0.0.1", "-p",
      std::to_string( iCoachPort ), "-f",
      std::string( KVO_SOURCE_DIR ) + "/coach-formations.conf" },
    false, dir.path( ) );
  ASSERT_TRUE( coach.started( ) );

  // Before the kick-off: ten changes, confirmed to the players.
  const std::regex reChange( "^\\(change_player_type ([0-9]+) ([0-9]+)\\)" );
  ASSERT_TRUE( waitUntil( all, [&] {
    return player9.count( reChange ) >= 10;
  } ) ) << "the coach assigned no types";
  std::map<int, int> types;
  for( const std::string &str : player9.received )
    if( std::regex_search( str, m, reChange ) )
      types[std::stoi( m[1] )] = std::stoi( m[2] );
  EXPECT_EQ( 10u, types.size( ) );
  EXPECT_EQ( 0u, types.count( 1 ) );  // the goalkeeper keeps its type
  ASSERT_EQ( 1u, types.count( 9 ) );
  EXPECT_EQ( types[9], types[10] );
  EXPECT_EQ( types[9], types[11] );
  const int iType9 = types[9];
  for( Client *c : all )
    c->received.clear( );

  // Kick-off and play on, by the trainer.
  Client trainer( iTrainerPort );
  all.push_back( &trainer );
  trainer.send( "(init (version 9.3))" );
  const std::regex reTrainerInit( "^\\(init ok\\)" );
  ASSERT_TRUE( waitUntil( all, [&] {
    return trainer.count( reTrainerInit ) > 0;
  } ) ) << "trainer not admitted";
  trainer.send( "(start)" );
  trainer.send( "(change_mode play_on)" );
  const std::regex rePlayOn( "^\\(hear [0-9]+ referee play_on\\)" );
  ASSERT_TRUE( waitUntil( all, [&] {
    return player9.count( rePlayOn ) > 0 && lastSenseCycle( player9 ) > 5;
  } ) );

  // Player 9 asks for stamina in every cycle of 20, with that cycle's
  // letter; nothing changes while the ball is in play. The coach reads a
  // request only in the cycle after it was heard, and a loaded machine may
  // wake it (or this test) a cycle or more late: one request caught is
  // enough.
  int        iLastSay          = -1;
  const auto sayStaminaRequest = [&]
  {
    const int iNow = lastSenseCycle( player9 );
    if( iNow > iLastSay )
    {
      const char cLetter = static_cast<char>( 'a' + iNow % 10 );
      player9.send( std::string( "(say " ) + cLetter + "sta)" );
      iLastSay = iNow;
    }
  };
  const int iWait = lastSenseCycle( player9 ) + 20;
  ASSERT_TRUE( waitUntil( all,
                          [&]
                          {
                            sayStaminaRequest( );
                            return lastSenseCycle( player9 ) >= iWait;
                          } ) );
  EXPECT_EQ( 0, player9.count( reChange ) );

  // At the next dead ball player 9 gets a fresh player of its type.
  trainer.send( "(change_mode kick_in_l)" );
  const std::regex reChange9( "^\\(change_player_type 9 ([0-9]+)\\)" );
  ASSERT_TRUE( waitUntil( all, [&] { return player9.count( reChange9 ) > 0; } ) )
    << "no re-substitution";
  for( const std::string &str : player9.received )
  {
    if( std::regex_search( str, m, reChange9 ) )
    {
      EXPECT_EQ( iType9, std::stoi( m[1] ) );
    }
  }
  EXPECT_EQ( 1, player9.count( reChange ) );

  // Time over ends the coach.
  trainer.send( "(change_mode time_over)" );
  int iStatus = -1;
  EXPECT_TRUE( coach.hasEnded( 20000, &iStatus ) );
  EXPECT_EQ( 0, iStatus );

  // Its error stream holds the changes, not the server's admission, and a
  // coach started without log levels leaves no action log.
  const std::string strErr = readFile( dir.path( ) + "/err.txt" );
  EXPECT_NE( std::string::npos, strErr.find( "coachmsg: changed player " ) )
    << strErr;
  EXPECT_EQ( std::string::npos, strErr.find( "ok)" ) ) << strErr;
  // Each change names the coach, and its output says once that the types
  // of the kick-off went out.
  const std::regex reChangeLine( "^coachmsg: changed player [0-9]+ to type "
                                 "[0-9]+ \\(the coach of " + std::string( TEAM ) +
                                 " on the l side\\)$" );
  std::istringstream errLines( strErr );
  int iChangeLines = 0;
  for( std::string strLine; std::getline( errLines, strLine ); )
    if( strLine.rfind( "coachmsg: ", 0 ) == 0 )
    {
      EXPECT_TRUE( std::regex_match( strLine, reChangeLine ) ) << strLine;
      iChangeLines++;
    }
  EXPECT_EQ( 11, iChangeLines ) << strErr;   // ten and the re-substitution
  const std::string strOut  = readFile( dir.path( ) + "/out.txt" );
  const std::string strSent = std::string( "(BasicCoach::chooseTypes) the coach of " ) +
                              TEAM + " on the l side has sent its player types: "
                              "10 changes\n";
  EXPECT_NE( std::string::npos, strOut.find( strSent ) ) << strOut;
  EXPECT_EQ( strOut.find( " has sent its player types: " ),
             strOut.rfind( " has sent its player types: " ) ) << strOut;
  std::vector<std::string> logs;
  for( const auto &entry : std::filesystem::directory_iterator( strLogFiles ) )
    logs.push_back( entry.path( ).filename( ).string( ) );
  EXPECT_TRUE( logs.empty( ) ) << logs.front( );
}
