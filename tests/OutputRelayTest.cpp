// The relay of an output stream: what is written comes out whole and in
// order; on a stream that nobody reads no write waits, the text past the
// bound is dropped in whole lines and counted in one line once the stream
// is read again; finish() ends in its bounded time on a stream that is
// never read and leaves a descriptor that does not wait. The stream here is
// a pipe of the test; every wait is bounded.

#include "OutputRelay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace
{
const std::size_t MAX_HELD = 64 * 1024;
const auto        MAX_WAIT = std::chrono::seconds( 20 );

// A pipe playing an output stream: the relay takes its writing end.
class StreamPipe
{
  int m_fd[2] = { -1, -1 };

public:
  StreamPipe( ) { EXPECT_EQ( 0, pipe2( m_fd, O_CLOEXEC ) ); }
  ~StreamPipe( )
  {
    close( m_fd[0] );
    close( m_fd[1] );
  }
  StreamPipe( const StreamPipe & )            = delete;
  StreamPipe &operator=( const StreamPipe & ) = delete;

  int writing( ) const { return m_fd[1]; }

  // All there is to read until no byte came for iQuietMs.
  std::string readAll( int iQuietMs = 300 ) const
  {
    std::string str;
    char        buf[65536];
    pollfd      p{ m_fd[0], POLLIN, 0 };
    while( poll( &p, 1, iQuietMs ) == 1 )
    {
      const ssize_t n = read( m_fd[0], buf, sizeof( buf ) );
      if( n <= 0 )
        break;
      str.append( buf, static_cast<std::size_t>( n ) );
    }
    return str;
  }

  // What there is to read until it ends with strEnd or MAX_WAIT passed:
  // on a busy machine the relay may fall quiet for a while before all has
  // come.
  std::string readUntil( const std::string &strEnd ) const
  {
    std::string str;
    char        buf[65536];
    const auto  deadline = std::chrono::steady_clock::now( ) + MAX_WAIT;
    pollfd      p{ m_fd[0], POLLIN, 0 };
    while( !endsWith( str, strEnd ) &&
           std::chrono::steady_clock::now( ) < deadline )
    {
      if( poll( &p, 1, 100 ) != 1 )
        continue;
      const ssize_t n = read( m_fd[0], buf, sizeof( buf ) );
      if( n <= 0 )
        break;
      str.append( buf, static_cast<std::size_t>( n ) );
    }
    return str;
  }

private:
  static bool endsWith( const std::string &str, const std::string &strEnd )
  {
    return str.size( ) >= strEnd.size( ) &&
           str.compare( str.size( ) - strEnd.size( ), strEnd.size( ),
                        strEnd ) == 0;
  }
};

// Writes str to fd on a thread of its own; true when all was written
// within MAX_WAIT (else the thread is left to the write).
bool writesWithoutWaiting( int fd, const std::string &str )
{
  auto              done   = std::make_shared<std::promise<bool>>( );
  std::future<bool> result = done->get_future( );
  std::thread(
    [fd, str, done]
    {
      std::size_t iWritten = 0;
      while( iWritten < str.size( ) )
      {
        const ssize_t n = write( fd, str.data( ) + iWritten,
                                 str.size( ) - iWritten );
        if( n <= 0 )
          break;
        iWritten += static_cast<std::size_t>( n );
      }
      done->set_value( iWritten == str.size( ) );
    } )
    .detach( );
  return result.wait_for( MAX_WAIT ) == std::future_status::ready &&
         result.get( );
}

std::string numberedLines( int iFrom, int iTo )
{
  std::string str;
  for( int i = iFrom; i < iTo; i++ )
    str += "line " + std::to_string( i ) + " " + std::string( 90, 'x' ) + "\n";
  return str;
}
}

TEST( OutputRelayTest, WhatIsWrittenComesOutWholeAndInOrder )
{
  StreamPipe stream;
  // room for all of it, so that nothing is dropped however slowly the
  // reader below keeps up on a busy machine
  OutputRelay relay( { stream.writing( ) }, 1024 * 1024 );
  ASSERT_EQ( 1u, relay.getRelayed( ) );
  const std::string strText = numberedLines( 0, 3000 );  // 300 KB
  std::string       strOut;
  std::thread       reader(
    [&]
    {
      strOut = stream.readUntil( "line 2999 " + std::string( 90, 'x' ) + "\n" );
    } );
  for( std::size_t i = 0; i < strText.size( ); i += 4000 )
    ASSERT_TRUE(
      writesWithoutWaiting( stream.writing( ), strText.substr( i, 4000 ) ) );
  EXPECT_TRUE( relay.finish( ) );
  reader.join( );
  EXPECT_EQ( strText, strOut );
  // the stream is put back: a write goes to it directly
  ASSERT_TRUE( writesWithoutWaiting( stream.writing( ), "after\n" ) );
  EXPECT_EQ( "after\n", stream.readAll( ) );
}

TEST( OutputRelayTest, AFileIsNotRelayed )
{
  char      strName[] = "/tmp/kvo-relay-XXXXXX";
  const int fd        = mkstemp( strName );
  ASSERT_GE( fd, 0 );
  unlink( strName );
  OutputRelay relay( { fd }, MAX_HELD );
  EXPECT_EQ( 0u, relay.getRelayed( ) );
  close( fd );
}

// Nobody reads the stream while 3 MB are written: no write waits. Once the
// stream is read, it shows whole lines in order, each run of dropped lines
// told by one line with their number, and the line written after.
TEST( OutputRelayTest, UnreadStreamDropsWholeLinesAndCountsThem )
{
  StreamPipe  stream;
  OutputRelay relay( { stream.writing( ) }, MAX_HELD );
  const int   iLines = 30000;
  ASSERT_TRUE(
    writesWithoutWaiting( stream.writing( ), numberedLines( 0, iLines ) ) );
  // what the pipe and the relay held: read until the relay has fallen
  // quiet for long, so that the line written after finds room (a line
  // written while the relay's store is still full is dropped)
  std::string strOut = stream.readAll( 1500 );
  ASSERT_TRUE( writesWithoutWaiting( stream.writing( ), "last line\n" ) );
  EXPECT_TRUE( relay.finish( ) );
  strOut += stream.readAll( );

  const std::regex line( "line ([0-9]+) x{90}" );
  const std::regex note(
    "\\(OutputRelay\\) ([0-9]+) lines dropped: the stream was not read in "
    "time" );
  std::istringstream in( strOut );
  int                iKept = 0, iDropped = 0, iLast = -1;
  std::string        strLine;
  std::smatch        m;
  while( std::getline( in, strLine ) && strLine != "last line" )
  {
    if( std::regex_match( strLine, m, note ) )
    {
      iDropped += std::stoi( m[1] );
      continue;
    }
    ASSERT_TRUE( std::regex_match( strLine, m, line ) ) << strLine;
    const int i = std::stoi( m[1] );
    EXPECT_LT( iLast, i );
    iLast = i;
    iKept++;
  }
  EXPECT_EQ( "last line", strLine );
  EXPECT_FALSE( std::getline( in, strLine ) ) << strLine;
  EXPECT_GT( iDropped, 0 );
  EXPECT_EQ( iLines, iKept + iDropped );
}

// A stream never read: finish() gives up after its wait, and a write to
// the descriptor then does not wait either.
TEST( OutputRelayTest, FinishOnAStreamNeverReadEndsInItsTime )
{
  StreamPipe  stream;
  OutputRelay relay( { stream.writing( ) }, MAX_HELD );
  ASSERT_TRUE(
    writesWithoutWaiting( stream.writing( ), numberedLines( 0, 5000 ) ) );
  auto future = std::async(
    std::launch::async,
    [&relay] { return relay.finish( std::chrono::milliseconds( 200 ) ); } );
  ASSERT_EQ( std::future_status::ready, future.wait_for( MAX_WAIT ) );
  EXPECT_FALSE( future.get( ) );
  EXPECT_TRUE(
    writesWithoutWaiting( stream.writing( ), numberedLines( 0, 5000 ) ) );
}
