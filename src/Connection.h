#ifndef KVO_CONNECTION_H
#define KVO_CONNECTION_H

// The UDP link to the simulator server: one socket bound to any local port
// and the server's address. Every datagram carries one zero-terminated text.
// The server answers each client from a port of its own: the port of its
// reply to the init or reconnect message becomes the port that later sends
// go to. Datagrams from any other host are dropped; so are, from the
// server's host, those before the reply other than an error, and those after
// it from another port.

#include <netinet/in.h>

#include <atomic>
#include <cstdio>
#include <iosfwd>

struct Socket
{
  int         socketfd;   // the socket descriptor, -1 when not connected
  sockaddr_in serv_addr;  // the server's address and port (network order)
};

class Connection
{
  Socket m_sock;
  int    m_iMaxMsgSize;  // the largest message the owner handles
  // The port sends go to (network order): the one given to connect until
  // the server's reply to the init or reconnect, then that reply's port.
  // The listener writes it while senders (a signal handler among them)
  // read it.
  std::atomic<in_port_t> m_portServer;
  bool   m_bFollowedPort;  // the reply's port was taken

public:
  static const int DEFAULT_MAX_MSG_SIZE = 2048;

  Connection( );
  Connection( const char *hostname, int port, int iMaxSize );
  ~Connection( );
  Connection( const Connection & ) = delete;
  Connection &operator=( const Connection & ) = delete;

  // Resolves the host (name lookup, else dotted address), creates the socket
  // and binds it to any local port. False, with a line on stderr, when one
  // of these fails.
  bool connect( const char *host, int port );
  void disconnect( );
  bool isConnected( ) const;

  // Sends the text and its terminating zero byte in one datagram; true only
  // when every byte was sent. Safe inside a signal handler.
  bool sendMessage( const char *msg );

  // Waits for one datagram from the server (its host and, after the first
  // reply, that reply's port) and stores at most maxsize - 1 of its bytes,
  // zero-terminated, in msg; a longer datagram is cut. 1 for a text, 0 for
  // an empty datagram or when the socket would block (msg then empty), -1
  // on an error.
  int receiveMessage( char *msg, int maxsize );

  // Ends the receiving side of the socket: a receive that blocks now, and
  // every later one, returns at once with no message. Sending still works.
  // This is how the listener thread is woken when the program stops, even
  // when the server has gone silent.
  bool stopReceiving( );

  // Relays lines of fpin to the server and writes each received message and
  // a new line to fpout, until a send or receive fails (false), the wait
  // fails ("select" through perror, false) or fpin ends (true).
  bool message_loop( FILE *fpin, FILE *fpout );

  void show( std::ostream &os ) const;

private:
  bool isFromServerHost( const sockaddr_in &sender ) const;
  // False, with one line on stderr, for a datagram that is not the
  // server's; the reply to the init or reconnect sets the port.
  bool acceptSender( const sockaddr_in &sender, const char *msg );
};

#endif
