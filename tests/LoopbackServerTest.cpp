// The loopback socket that plays the server in tests: it takes for its
// client only the sender of the first datagram it expects from one, and a
// receive ends within its wait however many datagrams of other senders come.

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A UDP socket on a free loopback port that sends to a port and receives
// with a bounded wait.
class LoopbackSender
{
  int m_fd = -1;

public:
  LoopbackSender( )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in addr{ };
    addr.sin_family      = AF_INET;
    addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    bind( m_fd, reinterpret_cast<sockaddr *>( &addr ), sizeof( addr ) );
  }
  ~LoopbackSender( ) { close( m_fd ); }
  LoopbackSender( const LoopbackSender & )            = delete;
  LoopbackSender &operator=( const LoopbackSender & ) = delete;

  // str with its terminating zero to iPort on the loopback address.
  bool sendTo( int iPort, const std::string &str ) const
  {
    sockaddr_in to{ };
    to.sin_family      = AF_INET;
    to.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    to.sin_port        = htons( static_cast<in_port_t>( iPort ) );
    return sendto( m_fd, str.c_str( ), str.size( ) + 1, 0,
                   reinterpret_cast<const sockaddr *>( &to ),
                   sizeof( to ) ) == static_cast<ssize_t>( str.size( ) + 1 );
  }

  // The text of a datagram that comes within iWaitMs, else empty.
  std::string receive( int iWaitMs ) const
  {
    pollfd p{ m_fd, POLLIN, 0 };
    if( poll( &p, 1, iWaitMs ) != 1 )
      return "";
    char          buf[4096];
    const ssize_t n = recv( m_fd, buf, sizeof( buf ) - 1, 0 );
    if( n < 0 )
      return "";
    buf[n] = '\0';
    return buf;
  }
};

const char INIT[]  = "(init KVO (version 9.3))";
const char STRAY[] = "(see 0 ((b) 10 0))";

class LoopbackServerTest : public ::testing::Test
{
protected:
  LoopbackServer server;
  LoopbackSender client;
  LoopbackSender stray;
};

}  // namespace

TEST_F( LoopbackServerTest, AStrayFirstDatagramDoesNotMakeItsSenderTheClient )
{
  ASSERT_TRUE( stray.sendTo( server.port( ), STRAY ) );
  ASSERT_TRUE( client.sendTo( server.port( ), "(dash 10)" ) );  // not a first
  ASSERT_TRUE( client.sendTo( server.port( ), INIT ) );
  EXPECT_EQ( INIT, server.receive( ) );

  server.send( "(init l 1 before_kick_off)" );
  EXPECT_EQ( "(init l 1 before_kick_off)", client.receive( 10000 ) );
  EXPECT_EQ( "", stray.receive( 0 ) );

  // the stray is dropped after the client's first datagram too
  ASSERT_TRUE( stray.sendTo( server.port( ), STRAY ) );
  ASSERT_TRUE( client.sendTo( server.port( ), "(turn 30)" ) );
  EXPECT_EQ( "(turn 30)", server.receive( ) );
}

TEST_F( LoopbackServerTest, TheClientsFirstDatagramIsTheOneTheTestNames )
{
  LoopbackServer named{ { "(marker)" } };
  ASSERT_TRUE( stray.sendTo( named.port( ), INIT ) );
  ASSERT_TRUE( client.sendTo( named.port( ), "(marker)" ) );
  ASSERT_TRUE( stray.sendTo( named.port( ), STRAY ) );
  ASSERT_TRUE( client.sendTo( named.port( ), "(dash 10)" ) );
  EXPECT_EQ( "(marker)", named.receive( ) );
  EXPECT_EQ( std::vector<std::string>{ "(dash 10)" }, named.drain( ) );
}

// A sender that goes on sending does not keep a receive beyond its wait: the
// receive ends while the stray still sends (it stops on its own only after
// some 20 s).
TEST_F( LoopbackServerTest, ASteadyStraySenderDoesNotStretchTheWait )
{
  ASSERT_TRUE( client.sendTo( server.port( ), INIT ) );
  ASSERT_EQ( INIT, server.receive( ) );

  std::atomic<bool> bReceiveEnded{ false };
  std::atomic<bool> bStrayEnded{ false };
  std::atomic<int>  iStraySent{ 0 };
  std::thread       sender(
    [this, &bReceiveEnded, &bStrayEnded, &iStraySent]
    {
      for( int i = 0; i < 10000 && !bReceiveEnded; i++ )
      {
        stray.sendTo( server.port( ), STRAY );
        iStraySent++;
        std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
      }
      bStrayEnded = true;
    } );
  // the receive begins once the stray sends
  for( int i = 0; i < 10000 && iStraySent == 0; i++ )
    std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
  const std::string strReceived     = server.receive( 200 );
  const bool        bStrayStillSent = !bStrayEnded;
  bReceiveEnded                     = true;
  sender.join( );

  EXPECT_EQ( "", strReceived );
  EXPECT_TRUE( bStrayStillSent ) << "the receive outlasted the stray sender";
}
