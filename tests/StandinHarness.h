#ifndef KVO_TESTS_STANDIN_HARNESS_H
#define KVO_TESTS_STANDIN_HARNESS_H

// One agent of this process against the stand-in simulator in synchronous
// mode, with a trainer to place the players and the ball and the stand-in's
// truth log to compare with:
//
//   StandinMatch match( ::testing::Test::HasFailure );
//   if( !match.isAvailable( ) ) GTEST_SKIP( );
//   ASSERT_TRUE( match.start( "Team", { "--player_rand", "0" } ) );
//   match.trainerCycle( { "(move (ball) -9 0 0 0)" } );
//   while( match.nextCycle( ) )            // woken, world model updated
//     match.endCycle( SoccerCommand( CMD_TURN, 10 ) );   // sent, (done)
//   match.stop( );                          // then match.truth( )
//
// The stand-in is a child process killed and reaped with this object; its
// truth log lives in a temporary directory of its own, removed at the end
// unless the test failed (see TempDir.h). Every wait is bounded.

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "TempDir.h"
#include "WorldModel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvo_e2e
{
  inline std::string standinBinary( )
  {
    return std::string( KVO_BINARY_DIR ) + "/sim/standin";
  }

  inline bool isStandinBuilt( )
  {
    return access( standinBinary( ).c_str( ), X_OK ) == 0;
  }

  // The stand-in's settings file for the current simulator server's
  // behaviour (its option --config).
  inline std::string currentServerProfile( )
  {
    return std::string( KVO_SOURCE_DIR ) + "/sim/profiles/current-server.conf";
  }

  // ------------------------------------------------------------ truth log

  struct TruthPlayer
  {
    VecPosition pos, vel;
    double      body = 0, neck = 0, stamina = 0, effort = 0, recovery = 0;
  };

  struct TruthCycle
  {
    int         iStopped = 0;
    std::string strMode;
    VecPosition posBall, velBall;
    std::map<std::pair<char, int>, TruthPlayer> players;
    // The events of the step that led to the record, as the log has them:
    // "kick l 2", "catch l 1", "referee back_pass_l", ...
    std::vector<std::string>                    events;
  };

  // Cycles by (time, stopped).
  using Truth = std::map<std::pair<int, int>, TruthCycle>;

  inline Truth readTruthLog( const std::string &strFile )
  {
    Truth         truth;
    std::ifstream in( strFile );
    std::string   strLine;
    TruthCycle   *cur = nullptr;
    while( std::getline( in, strLine ) )
    {
      std::istringstream is( strLine );
      std::string        strKind;
      is >> strKind;
      if( strKind == "cycle" )
      {
        int iTime = 0, iStopped = 0;
        std::string strMode;
        if( is >> iTime >> iStopped >> strMode )
        {
          cur           = &truth[{ iTime, iStopped }];
          cur->iStopped = iStopped;
          cur->strMode  = strMode;
        }
      }
      else if( strKind == "ball" && cur != nullptr )
      {
        double x, y, vx, vy;
        if( is >> x >> y >> vx >> vy )
        {
          cur->posBall = VecPosition( x, y );
          cur->velBall = VecPosition( vx, vy );
        }
      }
      else if( strKind == "player" && cur != nullptr )
      {
        char        cSide;
        int         iNr, iType;
        double      x, y, vx, vy;
        TruthPlayer p;
        if( is >> cSide >> iNr >> x >> y >> vx >> vy >> p.body >> p.neck >>
            p.stamina >> p.effort >> p.recovery >> iType )
        {
          p.pos = VecPosition( x, y );
          p.vel = VecPosition( vx, vy );
          cur->players[{ cSide, iNr }] = p;
        }
      }
      else if( cur != nullptr && !strKind.empty( ) && strKind[0] != '#' &&
               cur->events.size( ) < 1000 )
        cur->events.push_back( strLine );
    }
    return truth;
  }

  // How often the records of the truth log from time iFrom to iTo hold the
  // event strEvent ("referee drop_ball", "kick l 1", ...).
  inline int countEvents( const Truth &truth, const std::string &strEvent,
                          int iFrom = 0,
                          int iTo   = std::numeric_limits<int>::max( ) )
  {
    int n = 0;
    for( auto it = truth.lower_bound( { iFrom, 0 } );
         it != truth.end( ) && it->first.first <= iTo; ++it )
      for( const std::string &str : it->second.events )
        if( str == strEvent )
          n++;
    return n;
  }

  // The referee's calls of an infringement in a set play or by the
  // goalkeeper, each with the side that made it: the ball goes to the other
  // side.
  inline std::vector<std::string> faultCalls( )
  {
    return { "free_kick_fault_l", "free_kick_fault_r", "back_pass_l",
             "back_pass_r",       "catch_fault_l",     "catch_fault_r" };
  }

  // --------------------------------------------------------- child process

  // The stand-in with its own temporary directory for the truth log,
  // removed at the end unless keepIf( ) then holds (the test failed).
  class StandinProcess
  {
    pid_t                    m_pid   = -1;
    int                      m_fdOut = -1;
    TempDir::KeepIf          m_keepIf;
    std::unique_ptr<TempDir> m_dir;

  public:
    explicit StandinProcess( TempDir::KeepIf keepIf ) : m_keepIf( keepIf ) {}
    StandinProcess( const StandinProcess & ) = delete;
    StandinProcess &operator=( const StandinProcess & ) = delete;
    ~StandinProcess( )
    {
      stop( );
      if( m_fdOut >= 0 )
        close( m_fdOut );
    }

    std::string logFile( ) const
    {
      return m_dir ? m_dir->file( "truth.log" ) : std::string( );
    }

    bool start( std::vector<std::string> args )
    {
      m_dir = std::make_unique<TempDir>( "kvo-e2e", m_keepIf );
      if( m_dir->path( ).empty( ) )
        return false;
      args.push_back( "--log" );
      args.push_back( logFile( ) );

      int fds[2];
      if( pipe( fds ) != 0 )
        return false;
      const std::string strBin = standinBinary( );
      std::vector<char *> argv;
      argv.push_back( const_cast<char *>( strBin.c_str( ) ) );
      for( std::string &arg : args )
        argv.push_back( const_cast<char *>( arg.c_str( ) ) );
      argv.push_back( nullptr );
      m_pid = fork( );
      if( m_pid == 0 )
      {
        dup2( fds[1], STDOUT_FILENO );
        close( fds[0] );
        close( fds[1] );
        execv( strBin.c_str( ), argv.data( ) );
        _exit( 127 );
      }
      close( fds[1] );
      m_fdOut = fds[0];
      return m_pid > 0;
    }

    // The first line: "standin ports player=P trainer=T olcoach=C".
    bool readPorts( int *iPlayer, int *iTrainer )
    {
      std::string strLine;
      char        c = 0;
      while( strLine.size( ) < 200 )
      {
        pollfd p{ m_fdOut, POLLIN, 0 };
        if( poll( &p, 1, 10000 ) != 1 || read( m_fdOut, &c, 1 ) != 1 )
          return false;
        if( c == '\n' )
          break;
        strLine += c;
      }
      int iOlCoach = 0;
      return std::sscanf( strLine.c_str( ),
                          "standin ports player=%d trainer=%d olcoach=%d",
                          iPlayer, iTrainer, &iOlCoach ) == 3;
    }

    // SIGTERM (the truth log is flushed), then reaped; a child that does
    // not end within 5 s is killed.
    void stop( )
    {
      if( m_pid <= 0 )
        return;
      kill( m_pid, SIGTERM );
      for( int i = 0; i < 500; i++ )
      {
        if( waitpid( m_pid, nullptr, WNOHANG ) == m_pid )
        {
          m_pid = -1;
          return;
        }
        usleep( 10000 );
      }
      kill( m_pid, SIGKILL );
      waitpid( m_pid, nullptr, 0 );
      m_pid = -1;
    }
  };

  // ------------------------------------------------------------ UDP client

  // A loopback client that talks to the socket the server answered from.
  class LoopbackClient
  {
    int         m_fd = -1;
    sockaddr_in m_addr{ };

  public:
    explicit LoopbackClient( int iPort )
    {
      m_fd                   = socket( AF_INET, SOCK_DGRAM, 0 );
      m_addr.sin_family      = AF_INET;
      m_addr.sin_port        = htons( static_cast<uint16_t>( iPort ) );
      m_addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    }
    ~LoopbackClient( )
    {
      if( m_fd >= 0 )
        close( m_fd );
    }
    LoopbackClient( const LoopbackClient & ) = delete;
    LoopbackClient &operator=( const LoopbackClient & ) = delete;

    bool send( const std::string &str )
    {
      return sendto( m_fd, str.c_str( ), str.size( ) + 1, 0,
                     reinterpret_cast<const sockaddr *>( &m_addr ),
                     sizeof( m_addr ) ) >= 0;
    }

    // One datagram within iTimeoutMs, else false.
    bool receive( std::string &str, int iTimeoutMs )
    {
      pollfd p{ m_fd, POLLIN, 0 };
      if( poll( &p, 1, iTimeoutMs ) != 1 )
        return false;
      char        buf[8192];
      sockaddr_in from{ };
      socklen_t   len = sizeof( from );
      const ssize_t n = recvfrom( m_fd, buf, sizeof( buf ) - 1, 0,
                                  reinterpret_cast<sockaddr *>( &from ), &len );
      if( n < 0 )
        return false;
      buf[n] = '\0';
      str    = buf;
      if( from.sin_addr.s_addr == htonl( INADDR_LOOPBACK ) )
        m_addr = from;
      return true;
    }
  };

  // --------------------------------------------------------------- session

  // One agent (this process's world model, listener and command queue) and
  // a trainer against the stand-in.
  class StandinMatch
  {
  public:
    ServerSettings ss;
    PlayerSettings ps;
    Formations     formations;

  private:
    std::unique_ptr<WorldModel>     m_wm;
    StandinProcess                  m_standin;
    std::unique_ptr<LoopbackClient> m_trainer;
    std::unique_ptr<Connection>     m_connection;
    std::unique_ptr<ActHandler>     m_act;
    std::unique_ptr<SenseHandler>   m_sense;
    std::thread                     m_listener;
    std::string                     m_strTeam;
    bool                            m_bStopped = false;
    bool                            m_bTrainerThinkAnswered = false;

  public:
    // keepIf: whether the truth log is kept at the end (see TempDir).
    explicit StandinMatch( TempDir::KeepIf keepIf ) :
      formations(
        ( std::string( KVO_SOURCE_DIR ) + "/formations.conf" ).c_str( ),
        static_cast<FormationT>( ps.getInitialFormation( ) ), 0 ),
      m_standin( keepIf )
    {
      m_wm = std::make_unique<WorldModel>( &ss, &ps, &formations );
    }
    StandinMatch( const StandinMatch & ) = delete;
    StandinMatch &operator=( const StandinMatch & ) = delete;
    ~StandinMatch( ) { stop( ); }

    static bool isAvailable( ) { return isStandinBuilt( ); }

    // The world model's update cycle keeps the times of the last processed
    // messages in function statics, shared by every world model of the
    // process: a second match in one process would see its messages as
    // old. Each match test runs in a process of its own (CTest runs every
    // test separately); this tells whether one ran before in this process.
    static int &matchesInProcess( )
    {
      static int iMatches = 0;
      return iMatches;
    }

    WorldModel   &wm( )  { return *m_wm; }
    ActHandler   &act( ) { return *m_act; }
    const std::string &team( ) const { return m_strTeam; }

    // Starts the stand-in (synchronous, 20 ms steps, no automatic
    // kick-off, plus extra options), connects the trainer and the agent,
    // and waits until the agent knows its side and number.
    bool start( const std::string &strTeam,
                const std::vector<std::string> &extra, unsigned iSeed = 7 )
    {
      matchesInProcess( )++;
      m_strTeam = strTeam;
      m_wm->setTeamName( strTeam.c_str( ) );
      std::vector<std::string> args = {
        "--port", "0", "--coach-port", "0", "--olcoach-port", "0", "--sync",
        "--step", "20", "--sync-timeout", "1000", "--no-auto-kickoff",
        "--seed", std::to_string( iSeed ) };
      args.insert( args.end( ), extra.begin( ), extra.end( ) );
      int iPlayerPort = 0, iTrainerPort = 0;
      if( !m_standin.start( args ) ||
          !m_standin.readPorts( &iPlayerPort, &iTrainerPort ) )
        return false;

      m_trainer = std::make_unique<LoopbackClient>( iTrainerPort );
      if( !m_trainer->send( "(init (version 9.3))" ) ||
          !waitTrainerReply( "(init ok" ) )
        return false;

      m_connection = std::make_unique<Connection>( "127.0.0.1", iPlayerPort,
                                                   WorldModel::MAX_MSG );
      m_act   = std::make_unique<ActHandler>( m_connection.get( ), m_wm.get( ),
                                              &ss );
      m_sense = std::make_unique<SenseHandler>( m_connection.get( ),
                                                m_wm.get( ), &ss, &ps );
      const std::string strInit = "(init " + strTeam + " (version 9.3))";
      if( !m_act->sendMessage( strInit.c_str( ) ) )
        return false;
      m_listener = std::thread( sense_callback, m_sense.get( ) );
      return true;
    }

    // A trainer command, answered by the stand-in with "(ok ...)". Sent
    // between nextCycle and endCycle it takes effect in the coming step;
    // at another moment the step it lands before is a matter of timing.
    bool trainer( const std::string &strCmd )
    {
      return m_trainer->send( strCmd ) && waitTrainerReply( "(ok" );
    }

    // One cycle without a command in which the trainer commands are given.
    bool trainerCycle( const std::vector<std::string> &cmds )
    {
      if( !nextCycle( ) )
        return false;
      for( const std::string &strCmd : cmds )
        if( !trainer( strCmd ) )
          return false;
      endCycle( );
      return true;
    }

    // Waits for the next "(think)" and runs the world model's update; false
    // when nothing came within the bound.
    bool nextCycle( )
    {
      for( int iWakes = 0; iWakes < 200; iWakes++ )
      {
        if( !m_wm->waitForNewInformation( ) )
          return false;
        if( !m_wm->getRecvThink( ) || !ss.getSynchMode( ) )
          continue;   // woken before the parameters announced sync mode
        m_wm->updateAll( );
        return true;
      }
      return false;
    }

    // Sends soc (when legal) and "(done)" for the agent and the trainer.
    void endCycle( SoccerCommand soc = SoccerCommand( CMD_ILLEGAL ) )
    {
      if( soc.commandType != CMD_ILLEGAL )
        m_act->putCommandInQueue( soc );
      m_act->sendCommands( );
      m_wm->processRecvThink( false );
      m_act->sendMessageDirect( "(done)" );
      answerTrainerThinks( );
    }

    // Ends the listener and the stand-in (its truth log is then complete).
    void stop( )
    {
      if( m_bStopped )
        return;
      m_bStopped = true;
      if( m_listener.joinable( ) )
      {
        m_sense->stopListening( );
        // the server's next datagram ends the receive: let it go on
        m_act->sendMessageDirect( "(done)" );
        answerTrainerThinks( );
        m_listener.join( );
      }
      m_standin.stop( );
    }

    Truth truth( ) const { return readTruthLog( m_standin.logFile( ) ); }

  private:
    bool waitTrainerReply( const char *strPrefix )
    {
      std::string str;
      for( int i = 0; i < 100 && m_trainer->receive( str, 2000 ); i++ )
      {
        if( str.compare( 0, std::string( strPrefix ).size( ), strPrefix ) == 0 )
          return true;
        if( str == "(think)" )
        {
          m_trainer->send( "(done)" );
          m_bTrainerThinkAnswered = true;
        }
        if( str.compare( 0, 6, "(error" ) == 0 )
          return false;
      }
      return false;
    }

    // The trainer gets a "(think)" with the agent in every cycle; one that
    // is not answered holds the cycle up to the sync timeout.
    void answerTrainerThinks( )
    {
      std::string str;
      bool bAnswered = m_bTrainerThinkAnswered;
      while( m_trainer->receive( str, bAnswered ? 0 : 500 ) )
        if( str == "(think)" )
        {
          m_trainer->send( "(done)" );
          bAnswered = true;
        }
      m_bTrainerThinkAnswered = false;
    }
  };
}

#endif
