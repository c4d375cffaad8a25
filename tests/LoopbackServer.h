#ifndef KVO_TESTS_LOOPBACK_SERVER_H
#define KVO_TESTS_LOOPBACK_SERVER_H

// A UDP socket on a free loopback port that plays the server in tests: it
// receives what a Connection sends (each receive waits at most 10 s in all)
// and answers it. The client is the sender of the first datagram whose text
// begins as the test expects the client's first one to begin (by default an
// init or a reconnect message); datagrams from any other sender are dropped,
// before the client is known as well as after, since on a busy machine a
// free port may have been a client's of another test's stand-in a moment
// ago, which still sends to it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class LoopbackServer
{
  // What one read of the socket gave.
  enum ReadT
  {
    READ_CLIENT,
    READ_OTHER,
    READ_NONE
  };

  static constexpr int RECEIVE_WAIT_MS = 10000;
  static constexpr int MAX_DRAINED     = 10000;

  int                      m_fd = -1;
  std::vector<std::string> m_clientHeads;  // how the client's first begins
  sockaddr_in              m_addrClient{ };
  bool                     m_bClientKnown = false;

  // Whether the datagram strBytes from sender is the client's; the first
  // one that begins with a head of the client's first makes its sender the
  // client.
  bool isFromClient( const sockaddr_in &sender, const std::string &strBytes )
  {
    if( m_bClientKnown )
      return sender.sin_port == m_addrClient.sin_port &&
             sender.sin_addr.s_addr == m_addrClient.sin_addr.s_addr;
    const bool bFirst = std::any_of(
      m_clientHeads.begin( ), m_clientHeads.end( ),
      [&strBytes]( const std::string &strHead )
      { return strBytes.compare( 0, strHead.size( ), strHead ) == 0; } );
    if( bFirst )
    {
      m_addrClient   = sender;
      m_bClientKnown = true;
    }
    return bFirst;
  }

  // One datagram that comes within iWaitMs into *pBytes, and whose it was.
  ReadT readOne( int iWaitMs, std::string *pBytes )
  {
    pollfd p{ m_fd, POLLIN, 0 };
    if( poll( &p, 1, iWaitMs ) != 1 )
      return READ_NONE;
    char          buf[65536];
    sockaddr_in   sender{ };
    socklen_t     iLength = sizeof( sender );
    const ssize_t n       = recvfrom( m_fd, buf, sizeof( buf ), 0,
                                      reinterpret_cast<sockaddr *>( &sender ),
                                      &iLength );
    if( n < 0 )
      return READ_NONE;
    pBytes->assign( buf, static_cast<std::size_t>( n ) );
    return isFromClient( sender, *pBytes ) ? READ_CLIENT : READ_OTHER;
  }

  // The client's next datagram within iWaitMs into *pBytes, those of any
  // other sender dropped; false when none comes in that time, however many
  // others come, or on an error.
  bool receiveFromClient( int iWaitMs, std::string *pBytes )
  {
    using Clock         = std::chrono::steady_clock;
    const auto deadline = Clock::now( ) + std::chrono::milliseconds( iWaitMs );
    for( ;; )
    {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - Clock::now( ) );
      const ReadT read = readOne(
        static_cast<int>( std::max<long long>( left.count( ), 0 ) ), pBytes );
      if( read == READ_CLIENT )
        return true;
      if( read == READ_NONE || Clock::now( ) >= deadline )
      {
        pBytes->clear( );
        return false;
      }
    }
  }

public:
  // The client is the sender of the first init or reconnect message.
  LoopbackServer( ) : LoopbackServer( { "(init ", "(reconnect " } ) {}

  // The client is the sender of the first datagram that begins with one of
  // clientHeads.
  explicit LoopbackServer( std::vector<std::string> clientHeads ) :
    m_clientHeads( std::move( clientHeads ) )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in addr{ };
    addr.sin_family      = AF_INET;
    addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    addr.sin_port        = 0;
    bind( m_fd, reinterpret_cast<sockaddr *>( &addr ), sizeof( addr ) );
  }
  ~LoopbackServer( ) { close( m_fd ); }
  LoopbackServer( const LoopbackServer & ) = delete;
  LoopbackServer &operator=( const LoopbackServer & ) = delete;

  int port( ) const
  {
    sockaddr_in addr{ };
    socklen_t   iLength = sizeof( addr );
    getsockname( m_fd, reinterpret_cast<sockaddr *>( &addr ), &iLength );
    return ntohs( addr.sin_port );
  }

  // Every byte of the client's next datagram, its terminating zero
  // included, or empty when none comes within iWaitMs.
  std::string receiveBytes( int iWaitMs = RECEIVE_WAIT_MS )
  {
    std::string strBytes;
    receiveFromClient( iWaitMs, &strBytes );
    return strBytes;
  }

  // The text of the client's next datagram (up to its first zero byte), or
  // empty.
  std::string receive( int iWaitMs = RECEIVE_WAIT_MS )
  {
    const std::string strBytes = receiveBytes( iWaitMs );
    return std::string( strBytes.c_str( ) );
  }

  // The texts (each up to its first zero byte, as receive() gives them) of
  // every datagram of the client waiting now, without waiting for more.
  std::vector<std::string> drain( )
  {
    std::vector<std::string> texts;
    std::string              strBytes;
    for( int i = 0; i < MAX_DRAINED; i++ )
    {
      const ReadT read = readOne( 0, &strBytes );
      if( read == READ_NONE )
        break;
      if( read == READ_CLIENT && !strBytes.empty( ) )
        texts.emplace_back( strBytes.c_str( ) );
    }
    return texts;
  }

  // Sends str with its terminating zero to the client.
  void send( const std::string &str )
  {
    sendto( m_fd, str.c_str( ), str.size( ) + 1, 0,
            reinterpret_cast<sockaddr *>( &m_addrClient ),
            sizeof( m_addrClient ) );
  }
};

#endif
