#include "OutputRelay.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <string>
#include <system_error>

namespace
{
const std::size_t READ_SIZE = 65536;

// Whether a write to fd may wait for a reader: a pipe, a socket or a
// character device (a terminal).
bool mayHoldUp( int fd )
{
  struct stat st;
  if( fstat( fd, &st ) != 0 )
    return false;
  return S_ISFIFO( st.st_mode ) || S_ISSOCK( st.st_mode ) ||
         S_ISCHR( st.st_mode );
}

bool writeAll( int fd, const char *p, std::size_t n )
{
  while( n > 0 )
  {
    const ssize_t iWritten = ::write( fd, p, n );
    if( iWritten < 0 && errno == EINTR )
      continue;
    if( iWritten <= 0 )
      return false;
    p += iWritten;
    n -= static_cast<std::size_t>( iWritten );
  }
  return true;
}

void closeIfOpen( int fd )
{
  if( fd >= 0 )
    close( fd );
}

// Blocks every signal in the calling thread while it lives: a thread
// started meanwhile takes none (a stop signal or the send alarm must not
// be run on a relay's thread, which may wait for its stream).
class AllSignalsBlocked
{
  sigset_t m_old;

public:
  AllSignalsBlocked( )
  {
    sigset_t all;
    sigfillset( &all );
    pthread_sigmask( SIG_SETMASK, &all, &m_old );
  }
  ~AllSignalsBlocked( ) { pthread_sigmask( SIG_SETMASK, &m_old, nullptr ); }
  AllSignalsBlocked( const AllSignalsBlocked & )            = delete;
  AllSignalsBlocked &operator=( const AllSignalsBlocked & ) = delete;
};
}

// One relayed stream: the reader thread takes the text that the program
// wrote into the relay's pipe into strHeld, the writer thread writes it to
// the stream. Shared by the two threads and the relay, so that a thread
// left waiting for its stream at the end keeps it alive.
struct OutputRelay::Channel
{
  const int               fd;  // the stream's descriptor
  const std::size_t       iMaxHeld;
  int                     fdPipe    = -1;  // the pipe's reading end (reader)
  int                     fdStream  = -1;  // the real stream (writer)
  int                     fdRestore = -1;  // the real stream, to put back
  std::mutex              mutex;           // guards what follows
  std::condition_variable cond;
  std::string             strHeld;
  long                    iDropped    = 0;      // since the last note
  bool                    bDropping   = false;  // within a dropped line
  bool                    bLineStart  = true;   // strHeld ends a line
  bool                    bInputEnded = false;
  bool                    bWritten    = false;  // the writer has ended

  Channel( int iFd, std::size_t iMax ) : fd( iFd ), iMaxHeld( iMax ) {}

  // Holds n bytes at p, or drops them (counted) when there is no room.
  void take( const char *p, std::size_t n )
  {
    const std::lock_guard<std::mutex> lock( mutex );
    if( bDropping )
    {
      // the rest of a dropped line goes too
      const char *pEnd = std::find( p, p + n, '\n' );
      if( pEnd == p + n )
        return;
      iDropped++;
      bDropping = false;
      n -= static_cast<std::size_t>( pEnd + 1 - p );
      p = pEnd + 1;
    }
    if( n > 0 && strHeld.size( ) + n > iMaxHeld )
    {
      holdWholeLinesThatFit( p, n );
      return;
    }
    if( iDropped > 0 )
    {
      if( !bLineStart )
        strHeld += '\n';
      strHeld += "(OutputRelay) " + std::to_string( iDropped ) +
                 " lines dropped: the stream was not read in time\n";
      iDropped   = 0;
      bLineStart = true;
    }
    if( n == 0 )
      return;
    strHeld.append( p, n );
    bLineStart = p[n - 1] == '\n';
    cond.notify_all( );
  }

  // Of n bytes at p that do not all fit: the end of a held line that is
  // cut (even past the bound, by at most one read) and the whole lines
  // that fit are held, the rest is dropped.
  void holdWholeLinesThatFit( const char *p, std::size_t n )
  {
    std::size_t iKeep = 0;
    if( !bLineStart )
    {
      const char *pEnd = std::find( p, p + n, '\n' );
      iKeep            = pEnd == p + n ? 0 : pEnd + 1 - p;
    }
    const std::size_t iHeld = strHeld.size( ) + iKeep;
    const std::size_t iRoom = iMaxHeld > iHeld ? iMaxHeld - iHeld : 0;
    const char       *pFrom = p + iKeep;
    const char       *pTo   = pFrom + std::min( iRoom, n - iKeep );
    for( const char *q = pTo; q > pFrom; q-- )
      if( q[-1] == '\n' )
      {
        iKeep = static_cast<std::size_t>( q - p );
        break;
      }
    if( iKeep > 0 )
    {
      strHeld.append( p, iKeep );
      bLineStart = true;
      cond.notify_all( );
    }
    iDropped += std::count( p + iKeep, p + n, '\n' );
    bDropping = iKeep < n && p[n - 1] != '\n';
  }

  void read( )
  {
    std::string buf( READ_SIZE, '\0' );
    for( ;; )
    {
      const ssize_t n = ::read( fdPipe, &buf[0], buf.size( ) );
      if( n < 0 && errno == EINTR )
        continue;
      if( n <= 0 )
        break;
      take( buf.data( ), static_cast<std::size_t>( n ) );
    }
    close( fdPipe );
    endInput( );
  }

  void endInput( )
  {
    const std::lock_guard<std::mutex> lock( mutex );
    bInputEnded = true;
    cond.notify_all( );
  }

  void write( )
  {
    std::string str;
    bool        bFailed = false;  // the stream takes nothing any more
    for( ;; )
    {
      {
        std::unique_lock<std::mutex> lock( mutex );
        cond.wait( lock, [this] { return !strHeld.empty( ) || bInputEnded; } );
        if( strHeld.empty( ) )
          break;  // the input ended and all is written
        str.swap( strHeld );
        strHeld.clear( );
      }
      if( !bFailed && !writeAll( fdStream, str.data( ), str.size( ) ) )
        bFailed = true;
      str.clear( );
    }
    close( fdStream );
    const std::lock_guard<std::mutex> lock( mutex );
    bWritten = true;
    cond.notify_all( );
  }

  bool waitUntilWritten( std::chrono::steady_clock::time_point deadline )
  {
    std::unique_lock<std::mutex> lock( mutex );
    return cond.wait_until( lock, deadline, [this] { return bWritten; } );
  }
};

OutputRelay::OutputRelay( const std::vector<int> &fds, std::size_t iMaxHeld )
{
  const AllSignalsBlocked blocked;
  for( const int fd : fds )
    if( mayHoldUp( fd ) )
      relay( fd, iMaxHeld );
}

void OutputRelay::relay( int fd, std::size_t iMaxHeld )
{
  auto ch         = std::make_shared<Channel>( fd, iMaxHeld );
  int  fdsPipe[2] = { -1, -1 };
  ch->fdStream    = fcntl( fd, F_DUPFD_CLOEXEC, 3 );
  ch->fdRestore   = fcntl( fd, F_DUPFD_CLOEXEC, 3 );
  if( ch->fdStream < 0 || ch->fdRestore < 0 || pipe( fdsPipe ) != 0 )
  {
    closeIfOpen( ch->fdStream );
    closeIfOpen( ch->fdRestore );
    return;
  }
  fcntl( fdsPipe[0], F_SETFD, FD_CLOEXEC );
  fcntl( fdsPipe[1], F_SETFD, FD_CLOEXEC );
  ch->fdPipe = fdsPipe[0];
  try
  {
    m_threads.emplace_back( [ch] { ch->write( ); } );
  }
  catch( const std::system_error & )
  {
    for( int fdOpen :
         { ch->fdStream, ch->fdRestore, fdsPipe[0], fdsPipe[1] } )
      close( fdOpen );
    return;  // the stream stays as it is
  }
  try
  {
    m_threads.emplace_back( [ch] { ch->read( ); } );
  }
  catch( const std::system_error & )
  {
    ch->endInput( );  // the writer ends and closes its copy
    m_threads.back( ).join( );
    m_threads.pop_back( );
    for( int fdOpen : { ch->fdRestore, fdsPipe[0], fdsPipe[1] } )
      close( fdOpen );
    return;
  }
  // A terminal's output is shown line by line, as the C library does it
  // for a terminal that it writes to itself.
  if( fd == STDOUT_FILENO && isatty( fd ) )
    std::setvbuf( stdout, nullptr, _IOLBF, BUFSIZ );
  // From here on the stream's descriptor writes into the pipe; the pipe's
  // other end closed, its reader ends once this descriptor is put back.
  const bool bSwitched = dup2( fdsPipe[1], fd ) >= 0;
  close( fdsPipe[1] );
  if( bSwitched )
  {
    m_channels.push_back( ch );
    return;
  }
  // the reader has seen the pipe's end: both threads end
  for( int i = 0; i < 2; i++ )
  {
    m_threads.back( ).join( );
    m_threads.pop_back( );
  }
  close( ch->fdRestore );
}

OutputRelay::~OutputRelay( )
{
  finish( );
}

std::size_t OutputRelay::getRelayed( ) const
{
  return m_channels.size( );
}

bool OutputRelay::finish( std::chrono::milliseconds maxWait )
{
  const std::lock_guard<std::mutex> lock( m_finishMutex );
  if( m_bFinished )
    return m_bAllWritten;
  m_bFinished = true;

  std::fflush( stdout );
  std::fflush( stderr );
  // The streams' descriptors write to nowhere while the held text is
  // written: the pipes' reading ends see their end once all is taken.
  const int fdNull = open( "/dev/null", O_WRONLY | O_CLOEXEC );
  for( const auto &ch : m_channels )
    dup2( fdNull >= 0 ? fdNull : ch->fdRestore, ch->fd );

  const auto        deadline = std::chrono::steady_clock::now( ) + maxWait;
  std::vector<bool> written;
  for( const auto &ch : m_channels )
  {
    written.push_back( ch->waitUntilWritten( deadline ) );
    if( written.back( ) )
      dup2( ch->fdRestore, ch->fd );
    else
      m_bAllWritten = false;  // it writes to nowhere from now on
    close( ch->fdRestore );
  }
  closeIfOpen( fdNull );
  // A channel's threads: joined when all was written, else left to the
  // process's end (they keep their channel).
  for( std::size_t i = 0; i < m_threads.size( ); i++ )
  {
    if( i / 2 < written.size( ) && written[i / 2] )
      m_threads[i].join( );
    else
      m_threads[i].detach( );
  }
  m_threads.clear( );
  return m_bAllWritten;
}
