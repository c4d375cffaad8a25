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
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Console input of one line that never ends: "s " and then 'x' after 'x'.
// Once it has handed out iStopAfter characters it runs the stop action
// (what a stop signal does to the console loop); it ends the input only
// after iEndAfter characters, so that a reader that does not stop shows
// how far it read.
class EndlessLineBuffer : public std::streambuf
{
  // Characters are handed out in blocks of this size, so the counts below grow in steps of 1024
  // and both limits take effect at a block boundary.
  static const std::size_t CHUNK = 1024;

  // Run once, inside the read that finds the stop limit reached, and so on the thread of the
  // reader.
  std::function<void( )> m_stop;
  const std::size_t      m_iStopAfter;
  const std::size_t      m_iEndAfter;
  // Counts a block as soon as it is offered, whether or not the reader takes all of it.
  std::size_t            m_iHandedOut = 0;
  // The count at the moment of the stop, from which handedOutAfterStop measures.
  std::size_t            m_iAtStop    = 0;
  bool                   m_bStopped   = false;
  // The stream's read area points into this member, so it has to live as long as the buffer
  // itself.
  char                   m_chunk[CHUNK];

public:
  EndlessLineBuffer( std::function<void( )> stop, std::size_t iStopAfter,
                     std::size_t iEndAfter ) :
    m_stop( std::move( stop ) ),
    m_iStopAfter( iStopAfter ),
    m_iEndAfter( iEndAfter )
  {
  }

  // Characters handed out after the stop action ran.
  std::size_t handedOutAfterStop( ) const
  {
    // Gives 0 as long as the stop action has not run, so a caller should ask hasStopped first.
    // With 1048576 characters at the stop and 1050624 now, the result is 2048.
    return m_bStopped ? m_iHandedOut - m_iAtStop : 0;
  }

  bool hasStopped( ) const { return m_bStopped; }

protected:
  // The stream calls this when the current block is used up. The order matters: first the stop,
  // then the end of input, then the next block, so the block given by the stopping call already
  // counts as handed out after the stop.
  int_type underflow( ) override
  {
    // With a limit of 1048576 the first 1024 calls fill that amount, and the call after them runs
    // the stop action.
    if( !m_bStopped && m_iHandedOut >= m_iStopAfter )
    {
      m_bStopped = true;
      m_iAtStop  = m_iHandedOut;
      m_stop( );
    }
    if( m_iHandedOut >= m_iEndAfter )
      return traits_type::eof( );
    std::memset( m_chunk, 'x', CHUNK );
    // Only the first block starts with the say command; later ones are all 'x', so the input stays
    // one line without a newline.
    if( m_iHandedOut == 0 )
      std::memcpy( m_chunk, "s ", 2 );
    m_iHandedOut += CHUNK;
    // Makes the whole block readable from its start. underflow returns the first character without
    // consuming it, as std::streambuf requires.
    setg( m_chunk, m_chunk, m_chunk + CHUNK );
    return traits_type::to_int_type( m_chunk[0] );
  }
};
}

class PlayerConsoleTest : public WorldModelFixture
{
protected:
  // The order of these four members matters. The connection needs the port of the server, and as
  // members are destroyed in reverse, the player goes before the ActHandler it points to, and that
  // one before the connection.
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

  // Building the Player already sends the init or reconnect message, so each call leaves a
  // datagram waiting at the server.
  void makePlayer( int iIndex, int iReconnect = -1 )
  {
    // Has to come before the player is built: the message depends on the place, and place 0 adds
    // "(goalie)".
    formations.setPlayerInFormation( iIndex );
    player = std::make_unique<Player>( act.get( ), &wm( ), &ss, &ps,
                                       &formations, "KVO", 9.3, iReconnect );
  }

  // Brings the player to the state after admission: the init is taken from the socket and the
  // agent stands at the origin. Tests that read console datagrams start from here.
  void makeConsolePlayer( )
  {
    // Places count from 0 and players from 1, so place 6 belongs to teammate 7, who is put on the
    // field below.
    makePlayer( 6 );
    // The init has to be received here, or the next receive of a test would return it instead of
    // the command.
    EXPECT_EQ( "(init KVO (version 9.300000))", server.receive( ) );
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  // Runs one console line and returns what it printed. It expects the line to be accepted, so a
  // false result fails the calling test.
  std::string execute( const char *strLine )
  {
    // The command is passed as writable characters, so the line is copied, its terminating null
    // included.
    std::vector<char> line( strLine, strLine + std::strlen( strLine ) + 1 );
    std::ostringstream out;
    EXPECT_TRUE( player->executeStringCommand( line.data( ), out ) );
    return out.str( );
  }

  // The datagram of the queued commands.
  std::string sentQueue( )
  {
    // Commands stay in the queue until this call; only then can the server receive them.
    EXPECT_TRUE( act->sendCommands( ) );
    return server.receive( );
  }
};

// ------------------------------------------------------------- admission

TEST_F( PlayerConsoleTest, AnInitWithoutReplyIsSentAgainUntilTheReplyComes )
{
  makePlayer( 0 );
  wm( ).setSide( SIDE_ILLEGAL );  // no reply yet
  // Takes the first init and leaves it unanswered, which forces the player to send another.
  const std::string strInit = server.receive( );
  ASSERT_EQ( "(init KVO (version 9.300000) (goalie))", strInit );
  // waitForInitReply blocks this thread, so the server's part needs its own. It answers only if
  // the second message equals the first.
  std::thread server_side( [this, &strInit] {
    // the first init was lost; the second one is answered
    if( server.receive( ) == strInit )
    {
      // The side is set before the init is marked as answered, so it is in place once the mark is
      // visible.
      wm( ).setSide( SIDE_LEFT );
      wm( ).setInitAnswered( );
    }
  } );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( player->waitForInitReply( ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  // Joined before strInit ends, because the thread uses it by reference; a std::thread destroyed
  // without a join would also end the program.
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
  // Sending the message is not all: the team name also has to reach the world model.
  EXPECT_STREQ( "KVO", wm( ).getTeamName( ) );
}

// In the last case the place is 0, yet neither "(goalie)" nor a version is expected: a reconnect
// number switches to the other message altogether.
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
  // Numbers count from 1 and places from 0, so number 5 belongs to place 4.
  int         iNumber;  // the number the server gave it
  // The expected result of takePlaceOfOwnNumber: true only if the player moved to another place.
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
  // The init is not of interest here, but is taken from the socket.
  server.receive( );
  // Stands in for the server's answer, which would give the number.
  wm( ).setPlayerNumber( c.iNumber );
  testing::internal::CaptureStdout( );
  EXPECT_EQ( c.bChanged, player->takePlaceOfOwnNumber( ) );
  const std::string strOut = testing::internal::GetCapturedStdout( );
  EXPECT_EQ( c.iPlace, formations.getPlayerInFormation( ) );
  // A line is printed only if number and place disagree. It names the place played in the end:
  // started for place 3 with number 3, the player goes to place 2 and prints number 3; started for
  // place 1 with number 1, it stays and prints number 2.
  if( c.iIndex + 1 != c.iNumber )
    EXPECT_NE( std::string::npos,
               strOut.find( ( c.bChanged ? "Playing the place of number "
                                         : "Keeping the place of number " ) +
                            std::to_string( c.iPlace + 1 ) ) )
      << strOut;
  else
    EXPECT_EQ( "", strOut );
}

// The last two cases are the refused swaps: a field player does not become goalkeeper because it
// got number 1, and the goalkeeper does not leave its place because it got number 2.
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
  // Exactly enough for the first message: 29 characters and the terminating null.
  char strMsg[30];
  EXPECT_TRUE( Player::makeAdmissionMessage( strMsg, sizeof( strMsg ), "KVO",
                                             9.3, -1, false ) );
  EXPECT_STREQ( "(init KVO (version 9.300000))", strMsg );
  // " (goalie)" adds 9 characters, so the message no longer fits and has to be refused instead of
  // cut.
  EXPECT_FALSE( Player::makeAdmissionMessage( strMsg, sizeof( strMsg ), "KVO",
                                              9.3, -1, true ) );
  // The reconnect message is checked in the same way: with this team name it has 41 characters.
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
  // A command that is queued prints nothing on the console.
  EXPECT_EQ( "", execute( GetParam( ).strLine ) );
  EXPECT_EQ( GetParam( ).strDatagram, sentQueue( ) );
}

// "de 10" shows that a longer word starting with d is a dash as well. Blanks before the text of a
// say are dropped, and the text is cut to 9 characters: of the twelve in "abcdefghijkl",
// "abcdefghi" is left.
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
  // A count of 0 becomes 1, so the dash is still sent once. The new command takes the place of the
  // dash before it as primary command.
  execute( "d 50 0" );
  EXPECT_EQ( 1, act->getPrimaryCommand( ).iTimes );
}

TEST_F( PlayerConsoleTest, OtherLinesGoToTheServerAsTyped )
{
  makeConsolePlayer( );
  for( const char *str : { "(move 1 2)", "g 10 10", "i 3 4" } )
  {
    // Such lines bypass the queue: the datagram arrives without sendCommands, and the queue is
    // empty afterwards.
    EXPECT_EQ( "", execute( str ) );
    EXPECT_EQ( str, server.receive( ) );
    EXPECT_TRUE( act->isQueueEmpty( ) );
  }
}

TEST_F( PlayerConsoleTest, QueriesPrintTheirAnswer )
{
  makeConsolePlayer( );
  // Two opponents on opposite sides of the agent, of which the query below counts one.
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( -10, 0 ) );
  EXPECT_EQ( "1 opponents\n", execute( "o 0.5 20" ) );
  // The expected number comes from the world model itself, so this checks the query and its output
  // and not the prediction.
  EXPECT_EQ( std::to_string( wm( ).predictNrCyclesToPoint(
               OBJECT_TEAMMATE_7, VecPosition( 10, 0 ) ) ) + " cycles\n",
             execute( "p 10 0" ) );
  const std::string strHelp = execute( "h" );
  EXPECT_EQ( 0u, strHelp.find( "Basic commands:\n a(ctions)\n" ) );
  EXPECT_NE( std::string::npos,
             strHelp.find( " v(iewmode) narrow | normal | wide low | high\n"
                           " w(orldmodel)\n" ) );
  // "ss" and "cs" are commands of their own: the first is not taken as a say, nor the second as a
  // catch, which the empty queue at the end confirms.
  EXPECT_NE( std::string::npos, execute( "ss" ).find( "simulator_step" ) );
  EXPECT_NE( std::string::npos, execute( "cs" ).find( "server_time_out" ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
}

TEST_F( PlayerConsoleTest, InputLoopEchoesLinesAndEndsAtQuit )
{
  makeConsolePlayer( );
  // One line ends in "\r\n" to show that the carriage return is not echoed. The line after "q" has
  // to stay unread.
  std::istringstream in( "t 10\r\nq\nt 20\n" );
  std::ostringstream out;
  player->handleInput( in, out );
  EXPECT_EQ( "after fgets: t 10\nafter fgets: q\n", out.str( ) );
  EXPECT_FALSE( player->isLoopRunning( ) );
  // The turn of 10 is still the primary command, so "t 20" was not executed after the quit.
  EXPECT_DOUBLE_EQ( 10, act->getPrimaryCommand( ).dAngle );
}

TEST_F( PlayerConsoleTest, InputLoopEndsAtTheEndOfInputAndCutsLongLines )
{
  makeConsolePlayer( );
  std::string strLong = "s " + std::string( 5000, 'x' );
  std::istringstream in( strLong + "\n" );
  std::ostringstream out;
  player->handleInput( in, out );
  // The end of input ends handleInput but, unlike "q", leaves the loop flag set.
  EXPECT_TRUE( player->isLoopRunning( ) );
  EXPECT_EQ( std::string( "after fgets: " ) +
               strLong.substr( 0, Player::MAX_CONSOLE_LINE ) + "\n",
             out.str( ) );
  // The cut line is still executed, and the say then shortens its text to 9 characters.
  EXPECT_EQ( "(say \"xxxxxxxxx\")", sentQueue( ) );
}

TEST_F( PlayerConsoleTest, TheRestOfACutLineIsDroppedNotExecuted )
{
  makeConsolePlayer( );
  const std::size_t iMax = Player::MAX_CONSOLE_LINE;
  // "s " and iMax - 2 times 'x' make exactly iMax characters, the longest line that is not cut.
  const std::string strFits = "s " + std::string( iMax - 2, 'x' );
  struct Case
  {
    const char *strName;
    std::string strInput;
    std::string strEchoed;   // the lines echoed, in order
    // Shows that the line after the long one was read from its beginning and executed.
    double      dTurn;       // the turn of the line after
    bool        bCut;        // the line is longer than the bound
  };
  // A line one character past the bound would, read in pieces, give "q"
  // as a line of its own.
  const Case cases[] = {
    { "exactly_the_bound", strFits + "\nt 20\n",
      "after fgets: " + strFits + "\nafter fgets: t 20\n", 20, false },
    { "one_past_the_bound", strFits + "q\r\nt 30\n",
      "after fgets: " + strFits + "\nafter fgets: t 30\n", 30, true },
  };
  const std::string strCut = "(console) a line longer than " +
                             std::to_string( iMax ) +
                             " characters is cut there, its rest dropped\n";
  for( const Case &c : cases )
  {
    std::istringstream in( c.strInput );
    std::ostringstream out;
    // Captured for each case separately, so the message of the cut line cannot appear in the
    // output of another.
    testing::internal::CaptureStderr( );
    player->handleInput( in, out );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.strEchoed, out.str( ) ) << c.strName;
    // a cut line is told once
    EXPECT_EQ( c.bCut ? strCut : "", strErr ) << c.strName;
    // If the rest of the cut line were run as "q", the loop would have been stopped here.
    EXPECT_TRUE( player->isLoopRunning( ) ) << c.strName;
    EXPECT_DOUBLE_EQ( c.dTurn, act->getPrimaryCommand( ).dAngle )
      << c.strName;
  }
}

TEST_F( PlayerConsoleTest, ALineThatNeverEndsIsCutAndAStopEndsTheLoop )
{
  makeConsolePlayer( );
  // The stop comes after 1 MiB and the end of input after 16 MiB, so a loop that ignores the stop
  // reads far more than the bound checked below allows.
  const std::size_t iStopAfter = 1u << 20;
  const std::size_t iEndAfter  = 16u << 20;
  // The stop is called from inside a read, while handleInput is in the middle of the line.
  EndlessLineBuffer buffer( [this] { player->stopLoop( ); }, iStopAfter,
                            iEndAfter );
  std::istream in( &buffer );
  std::ostringstream out;
  player->handleInput( in, out );
  // Ends the test if the stop never ran: handedOutAfterStop would then be 0 and pass the next
  // check without proving anything.
  ASSERT_TRUE( buffer.hasStopped( ) );
  // Once stopped, the loop reads at most one more piece of the line.
  EXPECT_LE( buffer.handedOutAfterStop( ),
             std::size_t( Player::MAX_CONSOLE_LINE ) + 1024 );
  // The stop does not discard the line: its first part is still echoed once and, as the queue
  // shows, executed.
  EXPECT_EQ( "after fgets: s " +
               std::string( Player::MAX_CONSOLE_LINE - 2, 'x' ) + "\n",
             out.str( ) );
  EXPECT_EQ( "(say \"xxxxxxxxx\")", sentQueue( ) );
}
