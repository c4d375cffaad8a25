// The command queue: what it keeps, the datagram it sends (captured on a
// loopback socket that plays the server), when it holds back, and the
// choice of the send alarm's delay.

#include "ActHandler.h"
#include "LoopbackServer.h"

#include "BoundedCall.h"
#include "Connection.h"
#include "SenseHandler.h"
#include "WorldModelFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

  const char MARKER[] = "(marker)";
}

class ActHandlerTest : public WorldModelFixture
{
protected:
  LoopbackServer              server{ { MARKER } };
  Connection                  connection;
  std::unique_ptr<ActHandler> act;

  // The server takes the connection for its client by a first marker.
  ActHandlerTest( ) :
    connection( "127.0.0.1", server.port( ), WorldModel::MAX_MSG )
  {
    EXPECT_TRUE( connection.sendMessage( MARKER ) );
    EXPECT_EQ( MARKER, server.receive( ) );
    ss.setSimulatorStep( 1 );  // sendMessage waits two steps
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    act = std::make_unique<ActHandler>( &connection, &wm( ), &ss );
  }

  // The text of the next datagram; it must carry its terminating zero.
  std::string nextDatagram( )
  {
    const std::string strBytes = server.receiveBytes( );
    if( strBytes.empty( ) || strBytes.back( ) != '\0' )
      return "<no datagram with a terminating zero>";
    const std::string strText = strBytes.c_str( );
    EXPECT_EQ( strText.size( ) + 1, strBytes.size( ) );
    return strText;
  }

  // Nothing was sent: the next datagram is a marker sent after the call.
  void expectNothingSent( )
  {
    ASSERT_TRUE( connection.sendMessage( MARKER ) );
    EXPECT_EQ( MARKER, nextDatagram( ) );
  }

  void put( const std::vector<SoccerCommand> &commands )
  {
    for( const SoccerCommand &soc : commands )
      act->putCommandInQueue( soc );
  }

  static SoccerCommand changeView( ViewAngleT va, ViewQualityT vq )
  {
    SoccerCommand soc;
    soc.makeCommand( CMD_CHANGEVIEW, va, vq );
    return soc;
  }
};

// ------------------------------------------------------- queue and text

struct QueueCase
{
  const char                *strName;
  std::vector<SoccerCommand> commands;
  const char                *strDatagram;
  const char                *strError;  // expected on the error stream
};

TEST_F( ActHandlerTest, QueueRulesGiveTheDatagram )
{
  const QueueCase cases[] =
  {
    { "two dashes", { SoccerCommand( CMD_DASH, 50 ), SoccerCommand( CMD_DASH, 60 ) },
      "(dash 60)", nullptr },
    { "dash then kick", { SoccerCommand( CMD_DASH, 50 ),
                          SoccerCommand( CMD_KICK, 80, 30 ) },
      "(kick 80 30)", nullptr },
    { "turn_neck twice", { SoccerCommand( CMD_TURNNECK, 20 ),
                           SoccerCommand( CMD_TURNNECK, -30 ) },
      "(turn_neck -30)", nullptr },
    { "change_view then turn_neck", { changeView( VA_WIDE, VQ_HIGH ),
                                      SoccerCommand( CMD_TURNNECK, 30 ) },
      "(change_view wide high)(turn_neck 30)", nullptr },
    { "replaced in place", { SoccerCommand( CMD_TURNNECK, 10 ),
                             changeView( VA_NARROW, VQ_LOW ),
                             SoccerCommand( CMD_TURNNECK, 20 ) },
      "(turn_neck 20)(change_view narrow low)", nullptr },
    { "primary first", { SoccerCommand( CMD_TURNNECK, 30 ),
                         SoccerCommand( CMD_TURN, 45 ) },
      "(turn 45)(turn_neck 30)", nullptr },
    { "every secondary type", { SoccerCommand( CMD_TURNNECK, 5 ),
                                changeView( VA_NORMAL, VQ_HIGH ),
                                SoccerCommand( CMD_SENSEBODY ),
                                SoccerCommand( CMD_SAY, "hi" ),
                                SoccerCommand( CMD_CHANGEPLAYER, 3, 2 ),
                                SoccerCommand( CMD_ATTENTIONTO, 1, 4 ),
                                SoccerCommand( CMD_POINTTO, 10, 20 ),
                                SoccerCommand( CMD_TACKLE, 70 ) },
      "(tackle 70)(turn_neck 5)(change_view normal high)(sense_body)"
      "(say \"hi\")(change_player_type 3 2)(attentionto our 4)"
      "(pointto 10.00 20.00)", nullptr },
    { "refused primary", { SoccerCommand( CMD_DASH, 50 ),
                           SoccerCommand( CMD_TURNNECK, 10 ),
                           SoccerCommand( CMD_TURN, 500 ) },
      "(turn_neck 10)", "7 Acthandler::failed to create primary command string" },
    { "refused secondary", { changeView( VA_ILLEGAL, VQ_HIGH ),
                             SoccerCommand( CMD_DASH, 10 ) },
      "(dash 10)", "7 Acthandler::failed to create secondary command string 4" },
  };
  int iCycle = 100;
  for( const QueueCase &c : cases )
  {
    setCurrentTime( iCycle );
    iCycle += 2;  // nothing of the previous cycle waits for confirmation
    testing::internal::CaptureStderr( );
    put( c.commands );
    EXPECT_TRUE( act->sendCommands( ) ) << c.strName;
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.strDatagram, nextDatagram( ) ) << c.strName;
    if( c.strError != nullptr )
    {
      EXPECT_NE( std::string::npos, strErr.find( c.strError ) ) << strErr;
    }
    EXPECT_TRUE( act->isQueueEmpty( ) ) << c.strName;
  }
}

TEST_F( ActHandlerTest, CommandsInTheDatagramAreHandedToTheWorldModel )
{
  testing::internal::CaptureStderr( );
  put( { changeView( VA_ILLEGAL, VQ_HIGH ), SoccerCommand( CMD_TURNNECK, 10 ),
         SoccerCommand( CMD_DASH, 10 ) } );
  ASSERT_TRUE( act->sendCommands( ) );
  testing::internal::GetCapturedStderr( );
  EXPECT_EQ( Time( 100, 0 ), wm( ).queuedCommand( CMD_DASH ).time );
  EXPECT_EQ( Time( 100, 0 ), wm( ).queuedCommand( CMD_TURNNECK ).time );
  // the refused change_view was not sent, so it waits for no confirmation
  EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( CMD_CHANGEVIEW ).time );
}

TEST_F( ActHandlerTest, IllegalCommandIsNotQueued )
{
  EXPECT_FALSE( act->putCommandInQueue( SoccerCommand( CMD_ILLEGAL ) ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
  EXPECT_FALSE( act->sendCommands( ) );
  expectNothingSent( );
}

TEST_F( ActHandlerTest, PrimaryWithRepeatIsSentInThatManyCycles )
{
  SoccerCommand kick( CMD_KICK, 80, 30 );
  kick.iTimes = 2;
  act->putCommandInQueue( kick );
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(kick 80 30)", nextDatagram( ) );
  EXPECT_EQ( CMD_KICK, act->getPrimaryCommand( ).commandType );

  setCurrentTime( 101 );
  wm( ).setNrOfCommands( CMD_KICK, 1 );  // the server counted the kick
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(kick 80 30)", nextDatagram( ) );

  setCurrentTime( 102 );
  wm( ).setNrOfCommands( CMD_KICK, 2 );
  EXPECT_FALSE( act->sendCommands( ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
  expectNothingSent( );
}

TEST_F( ActHandlerTest, PrimaryWithoutRepeatsLeavesAfterOneSend )
{
  SoccerCommand dash( CMD_DASH, 40 );
  dash.iTimes = 0;
  act->putCommandInQueue( dash );
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(dash 40)", nextDatagram( ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
}

TEST_F( ActHandlerTest, SayTextGoesAloneOrBehindTheCommandsAndIsCleared )
{
  wm( ).setCommunicationString( "b123456789xyz" );
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(say \"b123456789\")", nextDatagram( ) );
  EXPECT_STREQ( "", wm( ).getCommunicationString( ) );

  setCurrentTime( 102 );
  wm( ).setCommunicationString( "abc" );
  put( { SoccerCommand( CMD_TURNNECK, 10 ), SoccerCommand( CMD_DASH, 10 ) } );
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(dash 10)(turn_neck 10)(say \"abc\")", nextDatagram( ) );
}

TEST_F( ActHandlerTest, AtMostOneDatagramPerStepAStoppedStepCountsOnItsOwn )
{
  put( { SoccerCommand( CMD_DASH, 10 ) } );
  ASSERT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(dash 10)", nextDatagram( ) );

  put( { SoccerCommand( CMD_TURN, 10 ) } );
  EXPECT_FALSE( act->sendCommands( ) );
  expectNothingSent( );

  setCurrentTime( 100, 1 );
  wm( ).setNrOfCommands( CMD_DASH, 1 );  // the dash of (100, 0) was counted
  EXPECT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(turn 10)", nextDatagram( ) );
}

// ------------------------------------------------------------- the hold

struct HoldCase
{
  SoccerCommand soc;
  bool          bFullState;
  const char   *strDatagram;  // null: held back
};

TEST_F( ActHandlerTest, UnconfirmedCommandsHoldTheQueueExceptForCatchOrFullState )
{
  const HoldCase cases[] =
  {
    { SoccerCommand( CMD_DASH, 10 ),  false, nullptr },
    { SoccerCommand( CMD_TURN, 10 ),  false, nullptr },
    { SoccerCommand( CMD_CATCH, 30 ), false, "(catch 30)" },
    { SoccerCommand( CMD_DASH, 10 ),  true,  "(dash 10)" },
  };
  int iCycle = 100;
  for( const HoldCase &c : cases )
  {
    ss.setFullStateLeft( c.bFullState );
    act->emptyQueue( );
    setCurrentTime( iCycle );
    // a turn_neck of the previous cycle that the server has not counted
    wm( ).queuedCommand( CMD_TURNNECK ).time = Time( iCycle - 1, 0 );
    ASSERT_FALSE( wm( ).isQueuedActionPerformed( ) );
    iCycle += 2;

    act->putCommandInQueue( c.soc );
    EXPECT_EQ( c.strDatagram != nullptr, act->sendCommands( ) );
    if( c.strDatagram != nullptr )
    {
      EXPECT_EQ( c.strDatagram, nextDatagram( ) );
    }
    else
    {
      expectNothingSent( );
      EXPECT_FALSE( act->isQueueEmpty( ) );  // kept for the next attempt
    }
  }
}

TEST_F( ActHandlerTest, HeldQueueGoesOutOnceTheServerConfirms )
{
  wm( ).queuedCommand( CMD_TURNNECK ).time = Time( 99, 0 );
  act->putCommandInQueue( SoccerCommand( CMD_DASH, 10 ) );
  EXPECT_FALSE( act->sendCommands( ) );
  wm( ).setNrOfCommands( CMD_TURNNECK, 1 );
  EXPECT_TRUE( act->sendCommands( ) );
  EXPECT_EQ( "(dash 10)", nextDatagram( ) );
}

// --------------------------------------------------------- failed sends

TEST_F( ActHandlerTest, FailedSendIsNotRecordedAsSent )
{
  Connection unconnected;
  ActHandler queue( &unconnected, &wm( ), &ss );
  wm( ).setCommunicationString( "abc" );
  queue.putCommandInQueue( SoccerCommand( CMD_DASH, 10 ) );

  testing::internal::CaptureStderr( );
  EXPECT_FALSE( queue.sendCommands( ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_NE( std::string::npos, strErr.find( "(ActHandler::sendCommands)" ) )
    << strErr;
  EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( CMD_DASH ).time );
  EXPECT_STREQ( "abc", wm( ).getCommunicationString( ) );
  EXPECT_FALSE( queue.isQueueEmpty( ) );

  // connected later to a server of its own, which takes it for its client
  // by the first datagram of the queue
  LoopbackServer later{ { "(dash 10)" } };
  ASSERT_TRUE( unconnected.connect( "127.0.0.1", later.port( ) ) );
  EXPECT_TRUE( queue.sendCommands( ) );
  EXPECT_EQ( "(dash 10)(say \"abc\")", later.receive( ) );
}

// -------------------------------------------------------- one-off texts

TEST_F( ActHandlerTest, OneOffTextsAreSentAsTheyAre )
{
  act->putCommandInQueue( SoccerCommand( CMD_DASH, 10 ) );
  EXPECT_TRUE( act->sendMessage( "(init KVO (version 9.3))" ) );
  EXPECT_EQ( "(init KVO (version 9.3))", nextDatagram( ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );

  EXPECT_TRUE( act->sendMessageDirect( "(done)" ) );
  EXPECT_EQ( "(done)", nextDatagram( ) );
  EXPECT_TRUE( act->sendCommandDirect( SoccerCommand( CMD_TURN, 15 ) ) );
  EXPECT_EQ( "(turn 15)", nextDatagram( ) );
  EXPECT_FALSE( act->sendCommandDirect( SoccerCommand( CMD_ILLEGAL ) ) );
  expectNothingSent( );
}

// A stop of the program (interruptWaits, which the stop signals call) ends
// the waits of sendMessage at once, however long the step: the text is not
// sent then, nor by a later sendMessage; a direct send ("(bye)") still goes.
TEST_F( ActHandlerTest, StopEndsTheWaitsOfSendMessageAtOnce )
{
  ss.setSimulatorStep( 3600 * 1000 );          // an hour
  const struct
  {
    const char *strName;
    bool        bStopFirst;   // the stop comes before the call
  } cases[] = { { "a stop during the wait", false },
                { "a call after the stop", true } };
  for( const auto &c : cases )
  {
    act = std::make_unique<ActHandler>( &connection, &wm( ), &ss );
    ActHandler *pAct = act.get( );
    // the stop and the call on threads of their own, each waited for a
    // bounded time: a wait that held its lock would hold the stop too
    auto        stop     = [pAct] { pAct->interruptWaits( ); };
    bool        bStopped = !c.bStopFirst || returnsWithin( stop );
    auto        bSent    = std::make_shared<bool>( true );
    BoundedCall call( [pAct, bSent]
                      { *bSent = pAct->sendMessage( "(clang (ver 8 8))" ); } );
    if( !c.bStopFirst )
      bStopped = returnsWithin( stop );
    const bool bEnded = call.returnsWithin( );
    EXPECT_TRUE( bStopped ) << c.strName;
    EXPECT_TRUE( bEnded ) << c.strName;
    if( !bStopped || !bEnded )
    {
      // a thread still waits in the handler: it is left to it
      static_cast<void>( act.release( ) );
      return;
    }
    EXPECT_FALSE( *bSent ) << c.strName;
    expectNothingSent( );
    EXPECT_TRUE( act->sendMessageDirect( "(bye)" ) ) << c.strName;
    EXPECT_EQ( "(bye)", nextDatagram( ) ) << c.strName;
  }
}

// --------------------------------------------------------------- alarm

TEST_F( ActHandlerTest, AlarmHandlerSendsTheQueueOfAct )
{
  EXPECT_EQ( act.get( ), ACT );
  act->putCommandInQueue( SoccerCommand( CMD_DASH, 10 ) );
  // before the server answered the init, the alarm sends nothing
  sigalarmHandler( SIGALRM );
  expectNothingSent( );
  wm( ).setInitAnswered( );
  sigalarmHandler( SIGALRM );
  EXPECT_EQ( "(dash 10)", nextDatagram( ) );

  act.reset( );
  EXPECT_EQ( nullptr, ACT );
  sigalarmHandler( SIGALRM );  // nothing to send to
}

struct SignalCase
{
  ViewAngleT   va;
  ViewQualityT vq;
  // the fractions chosen at four body senses in a row: b(egin), e(nd),
  // n(o see)
  const char  *strFractions;
};

TEST_F( ActHandlerTest, SendAlarmDelayFollowsViewFrequencyAndCounter )
{
  const SignalCase cases[] =
  {
    { VA_NORMAL, VQ_HIGH, "benb" },
    { VA_WIDE,   VQ_HIGH, "enne" },
    { VA_NARROW, VQ_HIGH, "eeee" },
    { VA_NORMAL, VQ_LOW,  "eeee" },  // frequency 0.5
    { VA_WIDE,   VQ_LOW,  "benb" },  // frequency 1
  };
  ss.setSimulatorStep( 100000 );  // the alarm never fires during the test
  for( const SignalCase &c : cases )
  {
    wm( ).agentRecord( ).setViewAngle( c.va );
    wm( ).agentRecord( ).setViewQuality( c.vq );
    SenseHandler sense( &connection, &wm( ), &ss, &ps );
    for( int i = 0; c.strFractions[i] != '\0'; i++ )
    {
      const char cFraction = c.strFractions[i];
      const double dFraction =
        cFraction == 'b' ? ps.getFractionWaitSeeBegin( )
        : cFraction == 'e' ? ps.getFractionWaitSeeEnd( )
                           : ps.getFractionWaitNoSee( );
      sense.setTimeSignal( );
      const int iSimStep  = 100000 * 1000;  // microseconds
      const int iExpected = static_cast<int>( dFraction * iSimStep );
      EXPECT_EQ( iExpected, sense.getTimeSignal( ) )
        << c.va << " " << c.vq << " send " << i;

      itimerval itv;
      ASSERT_EQ( 0, getitimer( ITIMER_REAL, &itv ) );
      const long long llLeft = itv.it_value.tv_sec * 1000000LL +
                               itv.it_value.tv_usec;
      EXPECT_LE( llLeft, iExpected );
      EXPECT_GT( llLeft, iExpected - 10000000LL );  // armed once, long ago
      EXPECT_EQ( 0, itv.it_interval.tv_sec );
      EXPECT_EQ( 0, itv.it_interval.tv_usec );
    }
  }
  itimerval itv;
  ASSERT_EQ( 0, getitimer( ITIMER_REAL, &itv ) );
  EXPECT_EQ( 0, itv.it_value.tv_sec );  // cancelled with the handler
  EXPECT_EQ( 0, itv.it_value.tv_usec );
}
