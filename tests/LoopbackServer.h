#ifndef KVO_TESTS_LOOPBACK_SERVER_H
#define KVO_TESTS_LOOPBACK_SERVER_H

// A UDP socket on a free loopback port that plays the server in tests: it
// receives what a Connection sends (waiting at most 10 s) and answers it.
// The first sender is the client; datagrams from any other address are
// dropped, since on a busy machine a free port may have been a client's of
// another test's stand-in a moment ago, which still sends to it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

class LoopbackServer
{
  int         m_fd = -1;
  sockaddr_in m_addrClient{ };
  bool        m_bClientKnown = false;

  // Whether a datagram from sender is the client's; the first one makes the
  // sender the client.
  bool isFromClient( const sockaddr_in &sender )
  {
    if( !m_bClientKnown )
    {
      m_addrClient   = sender;
      m_bClientKnown = true;
      return true;
    }
    return sender.sin_port == m_addrClient.sin_port &&
           sender.sin_addr.s_addr == m_addrClient.sin_addr.s_addr;
  }

  // The client's next datagram within iWaitMs into *pBytes, those of any
  // other sender dropped; false when none comes or on an error.
  bool receiveFromClient( int iWaitMs, std::string *pBytes )
  {
    for( ;; )
    {
      pollfd p{ m_fd, POLLIN, 0 };
      if( poll( &p, 1, iWaitMs ) != 1 )
        return false;
      char          buf[65536];
      sockaddr_in   sender{ };
      socklen_t     iLength = sizeof( sender );
      const ssize_t n       = recvfrom( m_fd, buf, sizeof( buf ), 0,
                                        reinterpret_cast<sockaddr *>( &sender ),
                                        &iLength );
      if( n < 0 )
        return false;
      if( isFromClient( sender ) )
      {
        pBytes->assign( buf, static_cast<std::size_t>( n ) );
        return true;
      }
    }
  }

public:
  LoopbackServer( )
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

  // Every byte of the next datagram, its terminating zero included, or
  // empty when none comes.
  std::string receiveBytes( )
  {
    std::string strBytes;
    receiveFromClient( 10000, &strBytes );
    return strBytes;
  }

  // The text of the next datagram (up to its first zero byte), or empty.
  std::string receive( )
  {
    const std::string strBytes = receiveBytes( );
    return std::string( strBytes.c_str( ) );
  }

  // Every datagram waiting now, without waiting for more.
  std::vector<std::string> drain( )
  {
    std::vector<std::string> texts;
    std::string              strBytes;
    while( receiveFromClient( 0, &strBytes ) && !strBytes.empty( ) )
      texts.push_back( strBytes );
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
