// End to end against the stand-in simulator in synchronous mode: a world
// model, a listener and a command queue in this process connect as one
// player, receive the parameters, get a body sense every cycle and send one
// datagram per cycle, which the server executes in that cycle.

#include "ActHandler.h"
#include "Connection.h"
#include "SenseHandler.h"
#include "WorldModelFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
  const std::string STANDIN = std::string( KVO_BINARY_DIR ) + "/sim/standin";

  // The stand-in as a child process; ended (SIGTERM) with this object.
  class StandIn
  {
    pid_t m_pid   = -1;
    int   m_fdOut = -1;

  public:
    StandIn( ) = default;
    StandIn( const StandIn & ) = delete;
    StandIn &operator=( const StandIn & ) = delete;
    ~StandIn( )
    {
      if( m_pid > 0 )
      {
        kill( m_pid, SIGTERM );
        waitpid( m_pid, nullptr, 0 );
      }
      if( m_fdOut >= 0 )
        close( m_fdOut );
    }

    bool start( const std::vector<std::string> &args )
    {
      int fds[2];
      if( pipe( fds ) != 0 )
        return false;
      std::vector<char *> argv;
      argv.push_back( const_cast<char *>( STANDIN.c_str( ) ) );
      for( const std::string &arg : args )
        argv.push_back( const_cast<char *>( arg.c_str( ) ) );
      argv.push_back( nullptr );

      m_pid = fork( );
      if( m_pid == 0 )
      {
        dup2( fds[1], STDOUT_FILENO );
        close( fds[0] );
        close( fds[1] );
        execv( STANDIN.c_str( ), argv.data( ) );
        _exit( 127 );
      }
      close( fds[1] );
      m_fdOut = fds[0];
      return m_pid > 0;
    }

    // The first line: "standin ports player=P trainer=T olcoach=C".
    bool readPorts( int *iPlayer, int *iTrainer, int *iOlCoach )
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
      return std::sscanf( strLine.c_str( ),
                          "standin ports player=%d trainer=%d olcoach=%d",
                          iPlayer, iTrainer, iOlCoach ) == 3;
    }
  };

  // The number after "(key " in a body sense, or -1.
  int counterIn( const char *strSense, const char *strKey )
  {
    const std::string strPattern = std::string( "(" ) + strKey + " ";
    const char *str = std::strstr( strSense, strPattern.c_str( ) );
    return str != nullptr ? std::atoi( str + strPattern.size( ) ) : -1;
  }

  // Stops the listener thread and waits for it; the server's next
  // datagram ends its receive.
  class ListenerThread
  {
    SenseHandler &m_sense;
    std::thread   m_thread;

  public:
    explicit ListenerThread( SenseHandler &sense ) :
      m_sense( sense ), m_thread( sense_callback, &sense )
    {
    }
    ~ListenerThread( )
    {
      m_sense.stopListening( );
      m_thread.join( );
    }
    ListenerThread( const ListenerThread & ) = delete;
    ListenerThread &operator=( const ListenerThread & ) = delete;
  };
}

class EndToEndCoreTest : public WorldModelFixture
{
};

TEST_F( EndToEndCoreTest, PlayerGetsParametersAndASenseAndSendsOneDatagramPerCycle )
{
  if( access( STANDIN.c_str( ), X_OK ) != 0 )
    GTEST_SKIP( ) << "no stand-in at " << STANDIN;

  // The server waits for the agent's "(done)" however long a loaded
  // machine holds one of its threads: a body sense every cycle needs it.
  StandIn standin;
  ASSERT_TRUE( standin.start(
    { "--port", "0", "--coach-port", "0", "--olcoach-port", "0", "--sync",
      "--step", "20", "--sync-timeout", "30000", "--expect-players", "1",
      "--kickoff-wait", "2", "--start-timeout", "1" } ) );
  int iPlayerPort = 0, iTrainerPort = 0, iOlCoachPort = 0;
  ASSERT_TRUE( standin.readPorts( &iPlayerPort, &iTrainerPort,
                                  &iOlCoachPort ) );

  Connection   connection( "127.0.0.1", iPlayerPort, WorldModel::MAX_MSG );
  ActHandler   act( &connection, &wm( ), &ss );
  SenseHandler sense( &connection, &wm( ), &ss, &ps );
  ASSERT_TRUE( act.sendMessage( "(init KVOE2E (version 9.3))" ) );
  ListenerThread listener( sense );

  const int iCycles   = 30;
  int       iThinks   = 0;
  int       iTurns    = -1;
  Time      timeSense;
  for( int iWakes = 0; iThinks < iCycles && iWakes < 50 * iCycles; iWakes++ )
  {
    ASSERT_TRUE( wm( ).waitForNewInformation( ) ) << "no message from the server";
    if( !wm( ).getRecvThink( ) )
      continue;  // woken before the parameters announced synchronous mode

    // What the update cycle does with the body sense: its time and the
    // turn counter, which confirms the turn sent in the previous cycle.
    const Time timeNew   = wm( ).getTimeLastRecvSenseMessage( );
    const int  iTurnsNew = counterIn( wm( ).strLastSenseMessage, "turn" );
    wm( ).setProcessedSenseTime( timeNew );
    wm( ).setNrOfCommands( CMD_TURN, iTurnsNew );
    if( iThinks > 0 )
    {
      EXPECT_EQ( 1, timeNew - timeSense ) << "a body sense every cycle";
      EXPECT_EQ( iTurns + 1, iTurnsNew ) << "last cycle's turn executed";
    }
    timeSense = timeNew;
    iTurns    = iTurnsNew;

    ASSERT_TRUE( act.putCommandInQueue( SoccerCommand( CMD_TURN, 10 ) ) );
    EXPECT_TRUE( act.sendCommands( ) ) << timeNew;
    EXPECT_FALSE( act.sendCommands( ) ) << "one datagram per cycle";
    wm( ).processRecvThink( false );
    ASSERT_TRUE( act.sendMessageDirect( "(done)" ) );
    iThinks++;
  }
  EXPECT_EQ( iCycles, iThinks );

  EXPECT_EQ( SIDE_LEFT, wm( ).getSide( ) );
  EXPECT_EQ( 1, wm( ).getPlayerNumber( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_1, wm( ).getAgentObjectType( ) );
  EXPECT_TRUE( ss.getSynchMode( ) );
  EXPECT_EQ( 20, ss.getSimulatorStep( ) );
  EXPECT_EQ( iPlayerPort, ss.getPort( ) );
  EXPECT_EQ( iTrainerPort, ss.getCoachPort( ) );
  EXPECT_EQ( iOlCoachPort, ss.getOlCoachPort( ) );
  EXPECT_GT( timeSense.getTime( ), 0 ) << "the clock ran after the kick-off";
}
