#include "Connection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "Logger.h"

namespace
{

// The dotted form of an IPv4 address, into a buffer of its own.
struct DottedAddress
{
  char str[ INET_ADDRSTRLEN ];

  explicit DottedAddress( in_addr addr )
  {
    if( inet_ntop( AF_INET, &addr, str, sizeof( str ) ) == nullptr )
      str[ 0 ] = '\0';
  }
};

// Resolves host to an IPv4 address: by name lookup first, else as a dotted
// address.
bool resolveHost( const char *host, in_addr *addr )
{
  const hostent *entry = gethostbyname( host );
  if( entry != nullptr && entry->h_addrtype == AF_INET &&
      entry->h_length == static_cast<int>( sizeof( in_addr ) ) &&
      entry->h_addr_list != nullptr && entry->h_addr_list[ 0 ] != nullptr )
  {
    memcpy( addr, entry->h_addr_list[ 0 ], sizeof( in_addr ) );
    return true;
  }
  const in_addr_t iDotted = inet_addr( host );
  if( iDotted == INADDR_NONE )
    return false;
  addr->s_addr = iDotted;
  return true;
}

// Whether msg begins with the word strHead: the head is followed by a blank,
// a parenthesis or the end of the text.
bool startsWithWord( const char *msg, const char *strHead )
{
  const size_t iLength = strlen( strHead );
  if( strncmp( msg, strHead, iLength ) != 0 )
    return false;
  const char c = msg[iLength];
  return c == '\0' || c == ' ' || c == ')' || c == '(';
}

// The server's answer to an init or reconnect message: "(init ...)" or
// "(reconnect ...)".
bool isAdmissionReply( const char *msg )
{
  return startsWithWord( msg, "(init" ) || startsWithWord( msg, "(reconnect" );
}

}  // namespace

Connection::Connection( )
  : m_iMaxMsgSize( DEFAULT_MAX_MSG_SIZE ),
    m_portServer( 0 ),
    m_bFollowedPort( false )
{
  m_sock.socketfd = -1;
  memset( &m_sock.serv_addr, 0, sizeof( m_sock.serv_addr ) );
}

Connection::Connection( const char *hostname, int port, int iMaxSize )
  : Connection( )
{
  m_iMaxMsgSize = iMaxSize;
  const char *strHost = hostname != nullptr ? hostname : "";
  if( connect( hostname, port ) )
    Log.log( 1, "(Connection:connection) Socket connection made with %s:%d",
             strHost, port );
  else
    Log.log( 1, "(Connection:Connection) Could not create connection with %s:%d",
             strHost, port );
}

Connection::~Connection( )
{
  disconnect( );
}

bool Connection::connect( const char *host, int port )
{
  disconnect( );
  m_sock.socketfd = -1;

  in_addr addrServer;
  if( host == nullptr || !resolveHost( host, &addrServer ) )
  {
    std::cerr << "(Connection::connect) Cannot find host "
              << ( host != nullptr ? host : "" ) << std::endl;
    return false;
  }
  const DottedAddress dotted( addrServer );

  if( port < 0 || port > 65535 )
  {
    std::cerr << "(Connection::connect) Invalid port " << port << " for host "
              << dotted.str << std::endl;
    return false;
  }

  const int fd = socket( AF_INET, SOCK_DGRAM, 0 );
  if( fd < 0 )
  {
    std::cerr << "(Connection::connect) Cannot create socket " << dotted.str
              << std::endl;
    return false;
  }

  sockaddr_in addrLocal;
  memset( &addrLocal, 0, sizeof( addrLocal ) );
  addrLocal.sin_family      = AF_INET;
  addrLocal.sin_addr.s_addr = htonl( INADDR_ANY );
  addrLocal.sin_port        = htons( 0 );
  if( bind( fd, reinterpret_cast<sockaddr *>( &addrLocal ),
            sizeof( addrLocal ) ) < 0 )
  {
    std::cerr << "(Connection::connect) Cannot bind local address "
              << dotted.str << std::endl;
    close( fd );
    return false;
  }

  memset( &m_sock.serv_addr, 0, sizeof( m_sock.serv_addr ) );
  m_sock.serv_addr.sin_family = AF_INET;
  m_sock.serv_addr.sin_addr   = addrServer;
  m_sock.serv_addr.sin_port   = htons( static_cast<uint16_t>( port ) );
  m_portServer.store( m_sock.serv_addr.sin_port );
  m_bFollowedPort             = false;
  m_sock.socketfd             = fd;
  return true;
}

void Connection::disconnect( )
{
  if( isConnected( ) )
  {
    close( m_sock.socketfd );
    m_sock.socketfd = -1;
  }
}

bool Connection::isConnected( ) const
{
  return m_sock.socketfd != -1;
}

bool Connection::sendMessage( const char *msg )
{
  if( !isConnected( ) || msg == nullptr )
    return false;
  sockaddr_in addr = m_sock.serv_addr;
  addr.sin_port    = m_portServer.load( );
  const size_t  iLength = strlen( msg ) + 1;  // with the terminating zero
  const ssize_t iSent   = sendto( m_sock.socketfd, msg, iLength, 0,
                                  reinterpret_cast<const sockaddr *>( &addr ),
                                  sizeof( addr ) );
  return iSent >= 0 && static_cast<size_t>( iSent ) == iLength;
}

bool Connection::isFromServerHost( const sockaddr_in &sender ) const
{
  return sender.sin_family == AF_INET &&
         sender.sin_addr.s_addr == m_sock.serv_addr.sin_addr.s_addr;
}

bool Connection::acceptSender( const sockaddr_in &sender, const char *msg )
{
  const char *strWhy = nullptr;
  if( !isFromServerHost( sender ) )
    strWhy = "not the server's host";
  else if( !m_bFollowedPort )
  {
    // Only the reply to the init or reconnect tells the port to follow. An
    // error (such as the answer to a resent init that crossed the reply)
    // comes from the server's main port and leaves the port as it is;
    // anything else from the server's host before the reply is not the
    // server's (a stray datagram of another process there).
    if( isAdmissionReply( msg ) )
    {
      m_portServer.store( sender.sin_port );
      m_bFollowedPort = true;
    }
    else if( !startsWithWord( msg, "(error" ) )
      strWhy = "before the server's reply to the init";
  }
  else if( sender.sin_port != m_portServer.load( ) )
    strWhy = "not the server's port";
  if( strWhy == nullptr )
    return true;
  const DottedAddress dotted( sender.sin_addr );
  std::cerr << "(Connection::receiveMessage) dropped a datagram from "
            << dotted.str << ":" << ntohs( sender.sin_port ) << ", "
            << strWhy << std::endl;
  return false;
}

int Connection::receiveMessage( char *msg, int maxsize )
{
  if( msg == nullptr || maxsize <= 0 )
  {
    std::cerr << "(Connection::receiveMessage) no room for a message" << std::endl;
    return -1;
  }
  msg[ 0 ] = '\0';
  for( ;; )
  {
    sockaddr_in sender;
    socklen_t   iSenderLength = sizeof( sender );
    memset( &sender, 0, sizeof( sender ) );
    const ssize_t n = recvfrom( m_sock.socketfd, msg,
                                static_cast<size_t>( maxsize - 1 ), 0,
                                reinterpret_cast<sockaddr *>( &sender ),
                                &iSenderLength );
    if( n < 0 )
    {
      msg[ 0 ] = '\0';
      if( errno == EINTR )
        continue;
      if( errno == EAGAIN || errno == EWOULDBLOCK )
        return 0;
      return -1;
    }
    if( n == 0 && iSenderLength == 0 )
      return 0;   // woken by stopReceiving, no datagram
    msg[ n ] = '\0';
    if( !acceptSender( sender, msg ) )
    {
      msg[ 0 ] = '\0';
      continue;
    }
    return n == 0 ? 0 : 1;
  }
}

bool Connection::stopReceiving( )
{
  if( !isConnected( ) )
    return false;
  // On a UDP socket shutdown reports ENOTCONN but still ends the receiving
  // side and wakes a blocked receive.
  if( shutdown( m_sock.socketfd, SHUT_RD ) < 0 && errno != ENOTCONN )
  {
    std::cerr << "(Connection::stopReceiving) shutdown failed: "
              << strerror( errno ) << std::endl;
    return false;
  }
  return true;
}

bool Connection::message_loop( FILE *fpin, FILE *fpout )
{
  if( fpin == nullptr || fpout == nullptr || !isConnected( ) ||
      m_iMaxMsgSize <= 0 )
    return false;
  const int fdIn = fileno( fpin );
  if( fdIn < 0 || fdIn >= FD_SETSIZE || m_sock.socketfd >= FD_SETSIZE )
    return false;

  std::vector<char> buf( static_cast<size_t>( m_iMaxMsgSize ) + 2 );
  const int iMaxFd = ( fdIn > m_sock.socketfd ? fdIn : m_sock.socketfd ) + 1;
  for( ;; )
  {
    fd_set readfds;
    FD_ZERO( &readfds );
    FD_SET( fdIn, &readfds );
    FD_SET( m_sock.socketfd, &readfds );
    if( select( iMaxFd, &readfds, nullptr, nullptr, nullptr ) < 0 )
    {
      if( errno == EINTR )
        continue;
      perror( "select" );
      return false;
    }
    if( FD_ISSET( fdIn, &readfds ) )
    {
      // A line of at most m_iMaxMsgSize characters and its end of line.
      if( fgets( buf.data( ), m_iMaxMsgSize + 2, fpin ) == nullptr )
        return true;
      const size_t iLength = strlen( buf.data( ) );
      if( iLength > 0 && buf[ iLength - 1 ] == '\n' )
        buf[ iLength - 1 ] = '\0';
      buf[ static_cast<size_t>( m_iMaxMsgSize ) ] = '\0';
      if( !sendMessage( buf.data( ) ) )
        return false;
    }
    if( FD_ISSET( m_sock.socketfd, &readfds ) )
    {
      if( receiveMessage( buf.data( ), m_iMaxMsgSize ) < 0 )
        return false;
      fprintf( fpout, "%s\n", buf.data( ) );
      fflush( fpout );
    }
  }
}

void Connection::show( std::ostream &os ) const
{
  os << ( isConnected( ) ? "Connected" : "Not connected" ) << std::endl;
}
