// The player's admission message and its console: the commands a console
// line puts into the command queue (seen in the datagram the queue sends to
// a loopback socket that plays the server), the queries it answers, the
// text it passes on unchanged and the quit command.

#include "Player.h"
#include "LoopbackServer.h"

#include <thread>

#include "ActHandler.h"
#include "CaseNames.h"
#include "Connection.h"
#include "WorldModelFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
}

class PlayerConsoleTest : public WorldModelFixture
{
protected:
  LoopbackServer              server;
  Connection                  connection;
  std::unique_ptr<ActHandler> act;
  std::unique_ptr<Player>     player;

  PlayerConsoleTest( ) :
    connection( "127.0.0.1", server.port( ), WorldModel::MAX_MSG )
  {
    ss.setSimulatorStep( 1 );   // sendMessage waits two steps
    act = std::make_unique<ActHandler>( &connection, &wm( ), &ss );
  }

  void makePlayer( int iIndex, int iReconnect = -1 )
  {
    formations.setPlayerInFormation( iIndex );
    player = std::make_unique<Player>( act.get( ), &wm( ), &ss, &ps,
                                       &formations, "KVO", 9.3, iReconnect );
  }

  void makeConsolePlayer( )
  {
    makePlayer( 6 );
    EXPECT_EQ( "(init KVO (version 9.300000))", server.receive( ) );
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  std::string execute( const char *strLine )
  {
    std::vector<char> line( strLine, strLine + std::strlen( strLine ) + 1 );
    std::ostringstream out;
    EXPECT_TRUE( player->executeStringCommand( line.data( ), out ) );
    return out.str( );
  }

  // The datagram of the queued commands.
  std::string sentQueue( )
  {
    EXPECT_TRUE( act->sendCommands( ) );
    return server.receive( );
  }
};

// ------------------------------------------------------------- admission

TEST_F( PlayerConsoleTest, AnInitWithoutReplyIsSentAgainUntilTheReplyComes )
{
  makePlayer( 0 );
  wm( ).setSide( SIDE_ILLEGAL );  // no reply yet
  const std::string strInit = server.receive( );
  ASSERT_EQ( "(init KVO (version 9.300000) (goalie))", strInit );
  std::thread server_side( [this, &strInit] {
    // the first init was lost; the second one is answered
    if( server.receive( ) == strInit )
    {
      wm( ).setSide( SIDE_LEFT );
      wm( ).setInitAnswered( );
    }
  } );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( player->waitForInitReply( ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  server_side.join( );
  EXPECT_NE( std::string::npos, strErr.find( "no reply to the init" ) )
    << strErr;
}

struct AdmissionCase
{
  const char *strName;
  int         iIndex;      // place in the formation
  int         iReconnect;
  const char *strExpected;
};

void PrintTo( const AdmissionCase &c, std::ostream *os )
{
  *os << c.strName;
}

class AdmissionTest : public PlayerConsoleTest,
                      public ::testing::WithParamInterface<AdmissionCase>
{
};

TEST_P( AdmissionTest, SendsTheInitOrReconnect )
{
  const AdmissionCase &c = GetParam( );
  makePlayer( c.iIndex, c.iReconnect );
  EXPECT_EQ( c.strExpected, server.receive( ) );
  EXPECT_STREQ( "KVO", wm( ).getTeamName( ) );
}

INSTANTIATE_TEST_SUITE_P(
  Values, AdmissionTest,
  ::testing::Values(
    AdmissionCase{ "goalkeeper", 0, -1,
                   "(init KVO (version 9.300000) (goalie))" },
    AdmissionCase{ "field_player", 1, -1, "(init KVO (version 9.300000))" },
    AdmissionCase{ "reconnect", 0, 3, "(reconnect KVO 3)" } ),
  PrintedCaseName( ) );

// A player that the server numbered otherwise than it was started for plays
// the place of its number, but never swaps between the goalkeeper's place
// and a field player's.
struct PlaceCase
{
  const char *strName;
  int         iIndex;   // the place it was started for
  int         iNumber;  // the number the server gave it
  bool        bChanged;
  int         iPlace;  // the place it plays then
};

void PrintTo( const PlaceCase &c, std::ostream *os )
{
  *os << c.strName;
}

class PlaceOfNumberTest : public PlayerConsoleTest,
                          public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P( PlaceOfNumberTest, PlaysThePlaceOfItsNumber )
{
  const PlaceCase &c = GetParam( );
  formations.setFormation( FT_INITIAL );
  makePlayer( c.iIndex );
  server.receive( );
  wm( ).setPlayerNumber( c.iNumber );
  testing::internal::CaptureStdout( );
  EXPECT_EQ( c.bChanged, player->takePlaceOfOwnNumber( ) );
  const std::string strOut = testing::internal::GetCapturedStdout( );
  EXPECT_EQ( c.iPlace, formations.getPlayerInFormation( ) );
  if( c.iIndex + 1 != c.iNumber )
    EXPECT_NE( std::string::npos,
               strOut.find( ( c.bChanged ? "Playing the place of number "
                                         : "Keeping the place of number " ) +
                            std::to_string( c.iPlace + 1 ) ) )
      << strOut;
  else
    EXPECT_EQ( "", strOut );
}

INSTANTIATE_TEST_SUITE_P(
  Values, PlaceOfNumberTest,
  ::testing::Values( PlaceCase{ "same_number", 4, 5, false, 4 },
                     PlaceCase{ "field_players_swapped", 3, 3, true, 2 },
                     PlaceCase{ "last_place", 1, 11, true, 10 },
                     PlaceCase{ "field_player_numbered_1", 1, 1, false, 1 },
                     PlaceCase{ "goalkeeper_numbered_2", 0, 2, false, 0 } ),
  PrintedCaseName( ) );

TEST( AdmissionMessageTest, RefusesABufferTooSmall )
{
  char strMsg[30];
  EXPECT_TRUE( Player::makeAdmissionMessage( strMsg, sizeof( strMsg ), "KVO",
                                             9.3, -1, false ) );
  EXPECT_STREQ( "(init KVO (version 9.300000))", strMsg );
  EXPECT_FALSE( Player::makeAdmissionMessage( strMsg, sizeof( strMsg ), "KVO",
                                              9.3, -1, true ) );
  EXPECT_FALSE( Player::makeAdmissionMessage( strMsg, sizeof( strMsg ),
                                              "A_TEAM_NAME_OF_MANY_LETTERS",
                                              9.3, 3, false ) );
}

// ------------------------------------------------------ queued commands

struct QueuedCase
{
  const char *strLine;
  const char *strDatagram;
};

void PrintTo( const QueuedCase &c, std::ostream *os )
{
  *os << c.strLine;
}

class ConsoleQueueTest : public PlayerConsoleTest,
                         public ::testing::WithParamInterface<QueuedCase>
{
};

TEST_P( ConsoleQueueTest, QueuesTheCommand )
{
  makeConsolePlayer( );
  EXPECT_EQ( "", execute( GetParam( ).strLine ) );
  EXPECT_EQ( GetParam( ).strDatagram, sentQueue( ) );
}

INSTANTIATE_TEST_SUITE_P(
  Values, ConsoleQueueTest,
  ::testing::Values(
    QueuedCase{ "d 50", "(dash 50)" },
    QueuedCase{ "de 10", "(dash 10)" },
    QueuedCase{ "t 30", "(turn 30)" },
    QueuedCase{ "k 80 -20", "(kick 80 -20)" },
    QueuedCase{ "m -10 5", "(move -10 5)" },
    QueuedCase{ "c 45", "(catch 45)" },
    QueuedCase{ "n -40", "(turn_neck -40)" },
    QueuedCase{ "v wide low", "(change_view wide low)" },
    QueuedCase{ "v narrow high", "(change_view narrow high)" },
    QueuedCase{ "s   hello", "(say \"hello\")" },
    QueuedCase{ "s abcdefghijkl", "(say \"abcdefghi\")" } ),
  PrintedCaseName( ) );

TEST_F( PlayerConsoleTest, DashWithCountIsSentInThatManyCycles )
{
  makeConsolePlayer( );
  execute( "d 50 3" );
  const SoccerCommand soc = act->getPrimaryCommand( );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_DOUBLE_EQ( 50, soc.dPower );
  EXPECT_EQ( 3, soc.iTimes );
  execute( "d 50 0" );
  EXPECT_EQ( 1, act->getPrimaryCommand( ).iTimes );
}

TEST_F( PlayerConsoleTest, OtherLinesGoToTheServerAsTyped )
{
  makeConsolePlayer( );
  for( const char *str : { "(move 1 2)", "g 10 10", "i 3 4" } )
  {
    EXPECT_EQ( "", execute( str ) );
    EXPECT_EQ( str, server.receive( ) );
    EXPECT_TRUE( act->isQueueEmpty( ) );
  }
}

TEST_F( PlayerConsoleTest, QueriesPrintTheirAnswer )
{
  makeConsolePlayer( );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( -10, 0 ) );
  EXPECT_EQ( "1 opponents\n", execute( "o 0.5 20" ) );
  EXPECT_EQ( std::to_string( wm( ).predictNrCyclesToPoint(
               OBJECT_TEAMMATE_7, VecPosition( 10, 0 ) ) ) + " cycles\n",
             execute( "p 10 0" ) );
  const std::string strHelp = execute( "h" );
  EXPECT_EQ( 0u, strHelp.find( "Basic commands:\n a(ctions)\n" ) );
  EXPECT_NE( std::string::npos,
             strHelp.find( " v(iewmode) narrow | normal | wide low | high\n"
                           " w(orldmodel)\n" ) );
  EXPECT_NE( std::string::npos, execute( "ss" ).find( "simulator_step" ) );
  EXPECT_NE( std::string::npos, execute( "cs" ).find( "server_time_out" ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
}

TEST_F( PlayerConsoleTest, InputLoopEchoesLinesAndEndsAtQuit )
{
  makeConsolePlayer( );
  std::istringstream in( "t 10\r\nq\nt 20\n" );
  std::ostringstream out;
  player->handleInput( in, out );
  EXPECT_EQ( "after fgets: t 10\nafter fgets: q\n", out.str( ) );
  EXPECT_FALSE( player->isLoopRunning( ) );
  EXPECT_DOUBLE_EQ( 10, act->getPrimaryCommand( ).dAngle );
}

TEST_F( PlayerConsoleTest, InputLoopEndsAtTheEndOfInputAndCutsLongLines )
{
  makeConsolePlayer( );
  std::string strLong = "s " + std::string( 5000, 'x' );
  std::istringstream in( strLong + "\n" );
  std::ostringstream out;
  player->handleInput( in, out );
  EXPECT_TRUE( player->isLoopRunning( ) );
  EXPECT_EQ( std::string( "after fgets: " ) +
               strLong.substr( 0, Player::MAX_CONSOLE_LINE ) + "\n",
             out.str( ) );
  EXPECT_EQ( "(say \"xxxxxxxxx\")", sentQueue( ) );
}
