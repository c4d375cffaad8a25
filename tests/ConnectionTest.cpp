/*
 * Checks a UDP client connection against sockets on the loopback interface that play the server
 * and other senders. The fixture connects and sends an init, and the server socket learns the
 * client's address from it; the tests then send datagrams to that address and look at what the
 * connection passes on, drops or reports. An admission reply fixes the port from which later
 * datagrams are accepted and to which commands go, so most tests send that reply before anything
 * else. Receives that could block run under a watchdog or a bounded call.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BoundedCall.h"
#include "CaseNames.h"
#include "Connection.h"
#include "Logger.h"

namespace
{

// A UDP socket on a loopback address and a port chosen by the system, with
// a receive time-out so that a missing datagram fails the test instead of
// hanging it.
class LoopbackSocket
{
  // A value of -1 means that there is no socket. The constructor reports its failures this way, so
  // a test has to check isOpen before it uses the object.
  int         m_fd = -1;
  // Holds the requested address at first and, after getsockname, the one actually bound, including
  // the port.
  sockaddr_in m_addr{ };

public:
  explicit LoopbackSocket( const char *strAddress = "127.0.0.1" )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    if( m_fd < 0 )
      return;
    m_addr.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, so tests running at the same time do not collide.
    m_addr.sin_port   = 0;
    inet_pton( AF_INET, strAddress, &m_addr.sin_addr );
    socklen_t iLength = sizeof( m_addr );
    // getsockname has to follow a successful bind, because the chosen port is not known earlier;
    // without it port( ) would return 0.
    if( bind( m_fd, reinterpret_cast<sockaddr *>( &m_addr ), sizeof( m_addr ) ) != 0 ||
        getsockname( m_fd, reinterpret_cast<sockaddr *>( &m_addr ), &iLength ) != 0 )
    {
      close( m_fd );
      m_fd = -1;
      return;
    }
    // Five seconds, after which recvfrom returns -1 and receive( ) gives false.
    timeval timeout{ 5, 0 };
    setsockopt( m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof( timeout ) );
  }
  ~LoopbackSocket( )
  {
    if( m_fd >= 0 )
      close( m_fd );
  }
  // A copy would hold the same descriptor, and both destructors would close it.
  LoopbackSocket( const LoopbackSocket & ) = delete;
  LoopbackSocket &operator=( const LoopbackSocket & ) = delete;

  bool isOpen( ) const { return m_fd >= 0; }
  int  port( ) const { return ntohs( m_addr.sin_port ); }

  // Receives one datagram (all its bytes), noting the sender; false when
  // none comes (blocking) or none is waiting (bWait false).
  bool receive( std::string *data, sockaddr_in *from, bool bWait = true )
  {
    // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no datagram is cut and the
    // tests can compare exact lengths.
    std::vector<char> buf( 70000 );
    sockaddr_in sender{ };
    socklen_t   iLength = sizeof( sender );
    const ssize_t n = recvfrom( m_fd, buf.data( ), buf.size( ), bWait ? 0 : MSG_DONTWAIT,
                                reinterpret_cast<sockaddr *>( &sender ), &iLength );
    // A datagram of 0 bytes is a valid result and gives true with empty data; a time-out and an
    // empty queue both end here.
    if( n < 0 )
      return false;
    data->assign( buf.data( ), static_cast<size_t>( n ) );
    if( from != nullptr )
      *from = sender;
    return true;
  }

  bool sendTo( const sockaddr_in &to, const std::string &data )
  {
    // The size is cast to the signed type, so that an error result of -1 compares unequal to it.
    return sendto( m_fd, data.data( ), data.size( ), 0,
                   reinterpret_cast<const sockaddr *>( &to ), sizeof( to ) ) ==
           static_cast<ssize_t>( data.size( ) );
  }
};

// Ends the receiving side of a connection unless done( ) comes within
// RECEIVE_WAIT, so that a receive that waits for a datagram the connection
// drops returns empty-handed and fails its test instead of hanging it.
class ReceiveWatchdog
{
  static constexpr std::chrono::seconds RECEIVE_WAIT{ 10 };

  std::mutex              m_mutex;
  std::condition_variable m_condDone;
  // Guarded by m_mutex, as the destructor writes it while the thread reads it.
  bool                    m_bDone = false;
  // Must stay the last member: members are initialised in order of declaration, and the thread
  // uses the mutex, the condition and the flag as soon as it starts.
  std::thread             m_thread;

public:
  explicit ReceiveWatchdog( Connection &connection ) :
    m_thread(
      [this, &connection]
      {
        std::unique_lock<std::mutex> lock( m_mutex );
        // With the predicate, wait_for gives false only if the time has run out and m_bDone is
        // still false. Spurious wake-ups are ignored, and a flag set before the wait begins ends
        // it at once.
        if( !m_condDone.wait_for( lock, RECEIVE_WAIT,
                                  [this] { return m_bDone; } ) )
          connection.stopReceiving( );
      } )
  {
  }
  // Ends the wait and joins the thread, so the reference to the connection is not used after the
  // watchdog is gone.
  ~ReceiveWatchdog( )
  {
    {
      // The flag is set under the lock so that the thread cannot miss it between testing the
      // predicate and going to sleep. The inner block releases the lock before the notification,
      // so the woken thread need not wait for it.
      std::lock_guard<std::mutex> lock( m_mutex );
      m_bDone = true;
    }
    m_condDone.notify_one( );
    m_thread.join( );
  }
  ReceiveWatchdog( const ReceiveWatchdog & )            = delete;
  ReceiveWatchdog &operator=( const ReceiveWatchdog & ) = delete;
};

// connection.receiveMessage( msg, iMaxSize ), 0 with no message when no
// datagram reaches the owner within the watchdog's wait.
int receiveWithin( Connection &connection, char *msg, int iMaxSize )
{
  // The watchdog needs a name: an unnamed temporary would be destroyed at the end of this
  // statement, before the receive starts. As a local it lives until receiveMessage has returned.
  const ReceiveWatchdog watchdog( connection );
  return connection.receiveMessage( msg, iMaxSize );
}

// A fake server on 127.0.0.1 and a connection to it; the connection's
// address is learnt from its first datagram.
class ConnectionTest : public ::testing::Test
{
protected:
  LoopbackSocket server;
  Connection     connection;
  // Where the tests send the datagrams meant for the connection; valid once SetUp has received the
  // init.
  sockaddr_in    client{ };

  // The order is fixed: the connection must send first, because the server socket can see the
  // client's port only as the sender of a datagram. No reply is sent here, so each test begins
  // with the connection still waiting for its admission.
  void SetUp( ) override
  {
    ASSERT_TRUE( server.isOpen( ) );
    ASSERT_TRUE( connection.connect( "127.0.0.1", server.port( ) ) );
    ASSERT_TRUE( connection.sendMessage( "(init KVO (version 9.3))" ) );
    std::string strData;
    ASSERT_TRUE( server.receive( &strData, &client ) );
  }
};

}  // namespace

TEST_F( ConnectionTest, DatagramCarriesTheTerminatingZero )
{
  // The empty text is a case of its own: it must arrive as one byte, the zero, and not as an empty
  // datagram.
  for( const std::string strText : { "(dash 100)", "", "(say \"abc\")" } )
  {
    EXPECT_TRUE( connection.sendMessage( strText.c_str( ) ) );
    std::string strData;
    ASSERT_TRUE( server.receive( &strData, nullptr ) );
    // The zero is appended as a counted character, since a literal would end at it. For "(dash
    // 100)" 11 bytes are expected.
    EXPECT_EQ( strData, strText + std::string( 1, '\0' ) );
  }
}

TEST_F( ConnectionTest, FollowsTheServersReplyPort )
{
  LoopbackSocket serverPlayerPort;  // the port the server answers from
  ASSERT_TRUE( serverPlayerPort.isOpen( ) );
  // The reply comes from a port other than the one the init was sent to, and the connection has to
  // adopt it.
  ASSERT_TRUE( serverPlayerPort.sendTo( client, std::string( "(init l 7 before_kick_off)" ) + '\0' ) );

  char buf[ 4096 ];
  EXPECT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  EXPECT_STREQ( buf, "(init l 7 before_kick_off)" );

  ASSERT_TRUE( connection.sendMessage( "(turn 30)" ) );
  std::string strData;
  ASSERT_TRUE( serverPlayerPort.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(turn 30)" ) + '\0' );
  // Nothing is expected on the main port, so the check does not wait; a blocking receive would
  // cost the full time-out.
  EXPECT_FALSE( server.receive( &strData, nullptr, false ) );
}

// Once the server has replied, a datagram from another process on the
// server's host neither reaches the owner nor takes the commands over.
TEST_F( ConnectionTest, DropsDatagramFromAnotherPortAfterTheReply )
{
  LoopbackSocket serverPlayerPort;
  LoopbackSocket intruder;
  ASSERT_TRUE( serverPlayerPort.isOpen( ) );
  ASSERT_TRUE( intruder.isOpen( ) );
  ASSERT_TRUE( serverPlayerPort.sendTo( client, "(init l 7 before_kick_off)" ) );
  char buf[ 4096 ];
  ASSERT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );

  // The other socket sends first, so its datagram is ahead in the queue and a single receive has
  // to skip it and return the one behind.
  ASSERT_TRUE( intruder.sendTo( client, "(hear 0 referee goal_l_1)" ) );
  ASSERT_TRUE( serverPlayerPort.sendTo( client, "(sense_body 1)" ) );
  testing::internal::CaptureStderr( );
  EXPECT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_STREQ( buf, "(sense_body 1)" );
  // The comparison covers the whole output, so exactly one message is allowed, and it must name
  // the sender's port.
  EXPECT_EQ( "(Connection::receiveMessage) dropped a datagram from 127.0.0.1:" +
               std::to_string( intruder.port( ) ) + ", not the server's port\n",
             strErr );

  ASSERT_TRUE( connection.sendMessage( "(dash 50)" ) );
  std::string strData;
  ASSERT_TRUE( serverPlayerPort.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(dash 50)" ) + '\0' );
  EXPECT_FALSE( intruder.receive( &strData, nullptr, false ) );
}

// A resent init that crossed the reply is answered with an error from the
// server's main port; the port to follow is still the reply's.
TEST_F( ConnectionTest, ErrorBeforeTheReplyDoesNotSetThePort )
{
  LoopbackSocket serverMainPort;
  LoopbackSocket serverPlayerPort;
  ASSERT_TRUE( serverMainPort.isOpen( ) );
  ASSERT_TRUE( serverPlayerPort.isOpen( ) );
  ASSERT_TRUE( serverMainPort.sendTo( client, "(error already_connected)" ) );
  ASSERT_TRUE( serverPlayerPort.sendTo( client, "(init l 7 before_kick_off)" ) );
  char buf[ 4096 ];
  // The error text reaches the owner although it fixes no port. Had it fixed the main port, the
  // init reply from the other port would be dropped and the next receive would fail.
  ASSERT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  EXPECT_STREQ( buf, "(error already_connected)" );
  ASSERT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  EXPECT_STREQ( buf, "(init l 7 before_kick_off)" );

  ASSERT_TRUE( serverPlayerPort.sendTo( client, "(sense_body 1)" ) );
  ASSERT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  EXPECT_STREQ( buf, "(sense_body 1)" );
  ASSERT_TRUE( connection.sendMessage( "(dash 50)" ) );
  std::string strData;
  ASSERT_TRUE( serverPlayerPort.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(dash 50)" ) + '\0' );
}

// Before the reply to its init, a datagram from another process on the
// server's host (a stand-in or server left over on a reused port) neither
// reaches the owner nor takes the commands over, whatever it says.
TEST_F( ConnectionTest, DropsStrayDatagramFromTheServersHostBeforeTheReply )
{
  LoopbackSocket serverPlayerPort;
  LoopbackSocket stray;
  ASSERT_TRUE( serverPlayerPort.isOpen( ) );
  ASSERT_TRUE( stray.isOpen( ) );
  // The texts are near misses as well as plain strangers: "(initial 1)" starts like an init reply
  // but goes on without a space, and "x" is shorter than any reply.
  for( const char *strStray :
       { "(sense_body 12 (view_mode high normal))",
         "(server_param (port 6000))", "(initial 1)", "x" } )
    ASSERT_TRUE( stray.sendTo( client, std::string( strStray ) + '\0' ) );
  // This reply is sent without a terminating zero, unlike the strays, so the decision must not
  // depend on one.
  ASSERT_TRUE(
    serverPlayerPort.sendTo( client, "(init l 7 before_kick_off)" ) );

  char buf[4096];
  testing::internal::CaptureStderr( );
  EXPECT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_STREQ( buf, "(init l 7 before_kick_off)" );
  std::string strExpected;
  // One message for each of the four datagrams, in a wording that differs from the one used after
  // the reply.
  for( int i = 0; i < 4; i++ )
    strExpected +=
      "(Connection::receiveMessage) dropped a datagram from 127.0.0.1:" +
      std::to_string( stray.port( ) ) +
      ", before the server's reply to the init\n";
  EXPECT_EQ( strExpected, strErr );

  ASSERT_TRUE( connection.sendMessage( "(dash 50)" ) );
  std::string strData;
  ASSERT_TRUE( serverPlayerPort.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(dash 50)" ) + '\0' );
  EXPECT_FALSE( stray.receive( &strData, nullptr, false ) );
  // The commands have moved to the reply's port, so the main port must stay silent as well.
  EXPECT_FALSE( server.receive( &strData, nullptr, false ) );
}

// The replies of the player, the online coach and the trainer, and the
// reply to a reconnect, each set the port.
TEST_F( ConnectionTest, EveryAdmissionReplySetsThePort )
{
  for( const char *strReply : { "(init l 7 before_kick_off)", "(init r ok)",
                                "(init ok)", "(reconnect r play_on)" } )
  {
    SCOPED_TRACE( strReply );
    // Each reply needs a new connection, because one that already follows a port drops datagrams
    // from others. The fixture's own connection takes no part in the loop.
    Connection fresh;
    ASSERT_TRUE( fresh.connect( "127.0.0.1", server.port( ) ) );
    ASSERT_TRUE( fresh.sendMessage( "(init KVO (version 9.3))" ) );
    sockaddr_in from{ };
    std::string strData;
    // The new connection has its own port, so the reply goes to the sender noted here and not to
    // the fixture's client address.
    ASSERT_TRUE( server.receive( &strData, &from ) );
    LoopbackSocket replyPort;
    ASSERT_TRUE( replyPort.isOpen( ) );
    ASSERT_TRUE( replyPort.sendTo( from, strReply ) );
    char buf[256];
    ASSERT_EQ( receiveWithin( fresh, buf, sizeof( buf ) ), 1 );
    EXPECT_STREQ( buf, strReply );
    ASSERT_TRUE( fresh.sendMessage( "(turn 1)" ) );
    EXPECT_TRUE( replyPort.receive( &strData, nullptr ) );
  }
}

TEST_F( ConnectionTest, DropsDatagramFromAnotherAddress )
{
  LoopbackSocket foreign( "127.0.0.2" );
  if( !foreign.isOpen( ) )
    GTEST_SKIP( ) << "127.0.0.2 cannot be bound here";
  LoopbackSocket serverPlayerPort;
  ASSERT_TRUE( serverPlayerPort.isOpen( ) );

  ASSERT_TRUE( foreign.sendTo( client, "(hear 0 referee goal_l_1)" ) );
  ASSERT_TRUE(
    serverPlayerPort.sendTo( client, "(init l 7 before_kick_off)" ) );

  char buf[ 4096 ];
  testing::internal::CaptureStderr( );
  EXPECT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_STREQ( buf, "(init l 7 before_kick_off)" );
  // Only the beginning of the message is compared, up to the address; the sender's port and the
  // reason after it are left open.
  EXPECT_NE( strErr.find( "(Connection::receiveMessage) dropped a datagram from 127.0.0.2" ),
             std::string::npos )
    << strErr;

  // Sends go to the server's port, never to the foreign sender's.
  ASSERT_TRUE( connection.sendMessage( "(dash 50)" ) );
  std::string strData;
  ASSERT_TRUE( serverPlayerPort.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(dash 50)" ) + '\0' );
  EXPECT_FALSE( foreign.receive( &strData, nullptr, false ) );
}

TEST_F( ConnectionTest, DropsForeignDatagramBeforeTheFirstReply )
{
  LoopbackSocket foreign( "127.0.0.2" );
  if( !foreign.isOpen( ) )
    GTEST_SKIP( ) << "127.0.0.2 cannot be bound here";
  // The text is a well-formed admission reply, so the datagram has to be dropped because of its
  // address. The player numbers 1 and 7 tell the two replies apart.
  ASSERT_TRUE( foreign.sendTo( client, "(init l 1 before_kick_off)" ) );
  ASSERT_TRUE( server.sendTo( client, "(init l 7 before_kick_off)" ) );
  char buf[ 64 ];
  testing::internal::CaptureStderr( );
  EXPECT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  testing::internal::GetCapturedStderr( );
  EXPECT_STREQ( buf, "(init l 7 before_kick_off)" );
  ASSERT_TRUE( connection.sendMessage( "x" ) );
  std::string strData;
  // The server replied from its main port here, so that port remains the target of the commands.
  EXPECT_TRUE( server.receive( &strData, nullptr ) );
}

struct SizeCase
{
  int iDatagram;  // bytes sent by the server
  // Includes the terminating zero, so at most iMaxSize - 1 bytes of text fit.
  int iMaxSize;   // room given to receiveMessage
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as SizeCase.
void PrintTo( const SizeCase &c, std::ostream *os )
{
  *os << c.iDatagram << " bytes into " << c.iMaxSize;
}

// The server has answered the init from its main port; what it sends then
// reaches the owner whatever it holds.
class ConnectionSizeTest : public ConnectionTest,
                           public ::testing::WithParamInterface<SizeCase>
{
protected:
  void SetUp( ) override
  {
    // The base SetUp must come first, as it fills in the client address used in the next line.
    ConnectionTest::SetUp( );
    ASSERT_TRUE( server.sendTo( client, "(init l 7 before_kick_off)" ) );
    char buf[64];
    // The reply is taken off the queue here; otherwise the test would receive it in place of its
    // own datagram.
    ASSERT_EQ( receiveWithin( connection, buf, sizeof( buf ) ), 1 );
  }
};

TEST_P( ConnectionSizeTest, DatagramIsCutAtTheLimitAndTerminated )
{
  const SizeCase c = GetParam( );
  std::string strSent;
  // The running alphabet makes a shifted or wrongly cut text visible, which a single repeated
  // letter would not.
  for( int i = 0; i < c.iDatagram; i++ )
    strSent += static_cast<char>( 'a' + i % 26 );
  ASSERT_TRUE( server.sendTo( client, strSent ) );

  const int iGuard = 16;
  // The guard bytes behind the allowed room hold 'Z', which does not occur in the lower-case text,
  // so a write past the limit shows up.
  std::vector<char> buf( static_cast<size_t>( c.iMaxSize + iGuard ), 'Z' );
  const int iResult = receiveWithin( connection, buf.data( ), c.iMaxSize );
  // The smaller of the datagram and the room without the zero: 63 bytes into 64 are kept whole, 64
  // bytes lose one, and 5000 into 4096 keep 4095.
  const int iKept = std::min( c.iDatagram, c.iMaxSize - 1 );
  // The result is 0 when no text is left, be it that the datagram was empty or that the room of 1
  // holds just the zero.
  EXPECT_EQ( iResult, iKept > 0 ? 1 : 0 );
  EXPECT_EQ( std::string( buf.data( ) ), strSent.substr( 0, static_cast<size_t>( iKept ) ) );
  for( int i = c.iMaxSize; i < c.iMaxSize + iGuard; i++ )
    EXPECT_EQ( buf[ static_cast<size_t>( i ) ], 'Z' ) << "byte " << i << " was written";
}

// The sizes 62, 63 and 64 surround the limit of a 64-byte buffer. The last two cases are those
// that leave no text.
INSTANTIATE_TEST_SUITE_P(
  Sizes, ConnectionSizeTest,
  ::testing::Values( SizeCase{ 10, 64 }, SizeCase{ 62, 64 }, SizeCase{ 63, 64 },
                     SizeCase{ 64, 64 }, SizeCase{ 200, 64 }, SizeCase{ 5000, 4096 },
                     SizeCase{ 0, 64 }, SizeCase{ 5, 1 } ),
  PrintedCaseName( ) );

// Neither call may wait for a datagram, as none is sent here; both return -1, which differs from
// the 0 of an empty or ended receive.
TEST_F( ConnectionTest, NoRoomIsAnError )
{
  char buf[ 4 ];
  testing::internal::CaptureStderr( );
  EXPECT_EQ( connection.receiveMessage( buf, 0 ), -1 );
  EXPECT_EQ( connection.receiveMessage( nullptr, 10 ), -1 );
  testing::internal::GetCapturedStderr( );
}

TEST_F( ConnectionTest, StopReceivingWakesABlockedReceiveAndKeepsSending )
{
  // The value 2 is none of the results -1, 0 and 1 that the tests expect from receiveMessage, so
  // it marks a call that has not finished. The lambda holds its own share of the object, so the
  // store stays valid even if the test has left its scope.
  auto        pResult = std::make_shared<std::atomic<int>>( 2 );
  BoundedCall receive(
    [this, pResult]
    {
      char buf[64];
      *pResult = connection.receiveMessage( buf, sizeof( buf ) );
    } );
  // Gives the other thread time to block in the receive, which is the state to be tested. If it is
  // late, the call still returns 0, as a receive after the stop does below.
  std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( connection.stopReceiving( ) );
  const bool bWoken = receive.returnsWithin( );
  // Being stopped is a normal end, so it must not be reported as an error.
  EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );
  ASSERT_TRUE( bWoken ) << "the receive still waits";
  EXPECT_EQ( 0, pResult->load( ) );

  char buf[ 64 ];
  // The stop is permanent: a later receive returns at once with an empty text, so no watchdog is
  // needed.
  EXPECT_EQ( 0, connection.receiveMessage( buf, sizeof( buf ) ) );
  EXPECT_STREQ( "", buf );
  // Just the receiving direction is closed, so a last command can still be sent to the server.
  ASSERT_TRUE( connection.sendMessage( "(bye)" ) );
  std::string strData;
  ASSERT_TRUE( server.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(bye)" ) + '\0' );
}

TEST_F( ConnectionTest, FailedSendIsReported )
{
  const std::string strHuge( 70000, 'x' );  // larger than any UDP datagram
  EXPECT_FALSE( connection.sendMessage( strHuge.c_str( ) ) );
  EXPECT_FALSE( connection.sendMessage( nullptr ) );
  // After disconnecting, a receive gives -1 and not 0, which separates a missing connection from
  // one whose receiving was stopped.
  connection.disconnect( );
  EXPECT_FALSE( connection.isConnected( ) );
  EXPECT_FALSE( connection.sendMessage( "(dash 10)" ) );
  char buf[ 16 ];
  EXPECT_EQ( connection.receiveMessage( buf, sizeof( buf ) ), -1 );
}

TEST( ConnectionConnect, HostNamesAndAddresses )
{
  Connection connection;
  std::ostringstream out;
  connection.show( out );
  EXPECT_EQ( out.str( ), "Not connected\n" );

  // No server has to listen on port 6000: UDP has no handshake, so connect succeeds without an
  // answer. The second call shows that an object already connected can be connected again.
  EXPECT_TRUE( connection.connect( "localhost", 6000 ) );
  EXPECT_TRUE( connection.connect( "127.0.0.1", 6000 ) );
  out.str( "" );
  connection.show( out );
  EXPECT_EQ( out.str( ), "Connected\n" );

  // A label longer than 63 characters is no valid host name, so the lookup
  // fails without asking a name server.
  const std::string strBad = std::string( 70, 'q' ) + ".invalid";
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( connection.connect( strBad.c_str( ), 6000 ) );
  // Port 70000 does not fit into 16 bits, where it would wrap round to 4464, so it has to be
  // refused before the conversion.
  EXPECT_FALSE( connection.connect( "127.0.0.1", 70000 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_NE( strErr.find( "(Connection::connect) Cannot find host " + strBad + "\n" ),
             std::string::npos )
    << strErr;
  // The object was connected before the two failed calls, so a failed connect must not leave the
  // earlier connection in place.
  EXPECT_FALSE( connection.isConnected( ) );
}

TEST( ConnectionConnect, ConstructorLogsTheOutcome )
{
  LoopbackSocket server;
  ASSERT_TRUE( server.isOpen( ) );
  std::ostringstream out;
  // Log is shared by the whole program, so the redirection affects all code that logs until it is
  // undone below.
  Log.setOutputStream( out );
  Log.addLogLevel( 1 );
  {
    Connection connection( "127.0.0.1", server.port( ), 4096 );
    EXPECT_TRUE( connection.isConnected( ) );
  }
  const std::string strBad = std::string( 70, 'q' ) + ".invalid";
  testing::internal::CaptureStderr( );
  {
    Connection connection( strBad.c_str( ), 6000, 4096 );
    EXPECT_FALSE( connection.isConnected( ) );
  }
  testing::internal::GetCapturedStderr( );
  // Must happen before out is destroyed at the end of the test, as Log would otherwise go on
  // writing to a stream that is gone. No assertion that returns early stands between the
  // redirection and this line.
  Log.setOutputStream( std::cout );

  const std::string strLog = out.str( );
  EXPECT_NE( strLog.find( "(Connection:connection) Socket connection made with 127.0.0.1:" +
                          std::to_string( server.port( ) ) + "\n" ),
             std::string::npos )
    << strLog;
  EXPECT_NE( strLog.find( "(Connection:Connection) Could not create connection with " +
                          strBad + ":6000\n" ),
             std::string::npos )
    << strLog;
}

TEST( ConnectionLoop, RelaysLinesUntilTheInputEnds )
{
  LoopbackSocket server;
  ASSERT_TRUE( server.isOpen( ) );
  Connection connection( "127.0.0.1", server.port( ), 4096 );
  ASSERT_TRUE( connection.isConnected( ) );

  FILE *fpin = tmpfile( );
  FILE *fpout = tmpfile( );
  ASSERT_NE( fpin, nullptr );
  ASSERT_NE( fpout, nullptr );
  fputs( "(dash 10)\n(turn 5)\n", fpin );
  // The writes have left the file position at the end; without going back, the loop would find no
  // input.
  rewind( fpin );
  // The end of the input is the normal way out and gives true. The server sends nothing during the
  // loop, so the end must be noticed without waiting for a datagram.
  EXPECT_TRUE( connection.message_loop( fpin, fpout ) );
  fclose( fpin );
  fclose( fpout );

  std::string strData;
  ASSERT_TRUE( server.receive( &strData, nullptr ) );
  // The newline is removed and a zero sent in its place, one datagram per line and in the order of
  // the input.
  EXPECT_EQ( strData, std::string( "(dash 10)" ) + '\0' );
  ASSERT_TRUE( server.receive( &strData, nullptr ) );
  EXPECT_EQ( strData, std::string( "(turn 5)" ) + '\0' );
}
