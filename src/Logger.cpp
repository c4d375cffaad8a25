#include "Logger.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>

Logger Log( std::cout, 0, 0 );
Logger LogDraw( std::cout, 0, 0 );

static_assert( std::atomic<int>::is_always_lock_free,
               "the held-back log lines need lock-free atomics" );
static_assert( std::atomic<unsigned>::is_always_lock_free,
               "the held-back log lines need lock-free atomics" );

namespace
{

// A printf-like formatter into a fixed buffer for the signal path. It calls
// no library function, allocates nothing and only touches the buffer it was
// given, so it may run inside a signal handler. Output beyond the capacity
// is dropped; the text always stays zero-terminated.
class FixedWriter
{
  char  *m_buf;
  size_t m_capacity;  // characters that fit, terminator not counted
  size_t m_length;

public:
  FixedWriter( char *buf, size_t size )
    : m_buf( buf ), m_capacity( size > 0 ? size - 1 : 0 ), m_length( 0 )
  {
    if( size > 0 )
      m_buf[ 0 ] = '\0';
  }

  size_t length( ) const { return m_length; }

  void put( char c )
  {
    if( m_length < m_capacity )
    {
      m_buf[ m_length++ ] = c;
      m_buf[ m_length ]   = '\0';
    }
  }

  void putText( const char *str, size_t iMax = static_cast<size_t>( -1 ) )
  {
    for( size_t i = 0; str != nullptr && i < iMax && str[ i ] != '\0'; i++ )
      put( str[ i ] );
  }

  void putRepeated( char c, int n )
  {
    for( int i = 0; i < n; i++ )
      put( c );
  }

  // A number's digits (already in text form, without sign) with sign,
  // padding and alignment.
  void putField( const char *digits, size_t iDigits, char sign, int iWidth,
                 bool bLeft, bool bZero )
  {
    const int iUsed = static_cast<int>( iDigits ) + ( sign != '\0' ? 1 : 0 );
    const int iPad  = iWidth > iUsed ? iWidth - iUsed : 0;
    if( !bLeft && !bZero )
      putRepeated( ' ', iPad );
    if( sign != '\0' )
      put( sign );
    if( !bLeft && bZero )
      putRepeated( '0', iPad );
    for( size_t i = 0; i < iDigits; i++ )
      put( digits[ i ] );
    if( bLeft )
      putRepeated( ' ', iPad );
  }

  // Digits of v in the base, at least iMinDigits of them, into out (which
  // holds 64 characters); returns their number.
  static size_t toDigits( unsigned long long v, unsigned iBase, bool bUpper,
                          int iMinDigits, char *out )
  {
    const char *strDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    char   reversed[ 64 ];
    size_t n = 0;
    do
    {
      reversed[ n++ ] = strDigits[ v % iBase ];
      v /= iBase;
    } while( v != 0 && n < sizeof( reversed ) );
    const size_t iWanted =
      iMinDigits > 0 ? std::min( static_cast<size_t>( iMinDigits ),
                                 sizeof( reversed ) )
                     : 0;
    while( n < iWanted )
      reversed[ n++ ] = '0';
    for( size_t i = 0; i < n; i++ )
      out[ i ] = reversed[ n - 1 - i ];
    return n;
  }

  void putInt( long long v )
  {
    char digits[ 64 ];
    const bool bNegative = v < 0;
    const unsigned long long u = bNegative
      ? static_cast<unsigned long long>( -( v + 1 ) ) + 1
      : static_cast<unsigned long long>( v );
    const size_t n = toDigits( u, 10, false, 1, digits );
    putField( digits, n, bNegative ? '-' : '\0', 0, false, false );
  }

  void putDouble( double d, int iPrecision, char sign, int iWidth,
                  bool bLeft, bool bZero )
  {
    if( d != d )  // not a number
    {
      putField( "nan", 3, sign, iWidth, bLeft, false );
      return;
    }
    if( d < 0 )
    {
      sign = '-';
      d    = -d;
    }
    if( iPrecision > 9 )
      iPrecision = 9;
    unsigned long long iScale = 1;
    for( int i = 0; i < iPrecision; i++ )
      iScale *= 10;
    const double dScaled = d * static_cast<double>( iScale );
    if( !( dScaled < 1.8e19 ) )  // too large for the digits (or infinite)
    {
      putField( "inf", 3, sign, iWidth, bLeft, false );
      return;
    }
    // Rounded to the nearest, a tie to the even neighbour, as printf does
    // for exact halves.
    unsigned long long iScaled = static_cast<unsigned long long>( dScaled );
    const double dRest = dScaled - static_cast<double>( iScaled );
    if( dRest > 0.5 || ( dRest == 0.5 && ( iScaled & 1u ) != 0 ) )
      iScaled++;
    // Room for the longest integer and fraction toDigits can write.
    char   digits[ 2 * 64 + 2 ];
    size_t n = toDigits( iScaled / iScale, 10, false, 1, digits );
    if( iPrecision > 0 )
    {
      digits[ n++ ] = '.';
      n += toDigits( iScaled % iScale, 10, false, iPrecision, digits + n );
    }
    putField( digits, n, sign, iWidth, bLeft, bZero );
  }

  void format( const char *fmt, va_list ap )
  {
    while( fmt != nullptr && *fmt != '\0' )
    {
      if( *fmt != '%' )
      {
        put( *fmt++ );
        continue;
      }
      const char *strStart = fmt++;
      bool bLeft = false, bZero = false, bPlus = false, bSpace = false;
      for( ;; fmt++ )
      {
        if( *fmt == '-' )      bLeft  = true;
        else if( *fmt == '0' ) bZero  = true;
        else if( *fmt == '+' ) bPlus  = true;
        else if( *fmt == ' ' ) bSpace = true;
        else if( *fmt == '#' ) ;
        else break;
      }
      int iWidth = 0;
      if( *fmt == '*' )
      {
        iWidth = va_arg( ap, int );
        if( iWidth < 0 )
        {
          bLeft  = true;
          iWidth = -iWidth;
        }
        fmt++;
      }
      for( ; *fmt >= '0' && *fmt <= '9'; fmt++ )
        iWidth = iWidth < 100000 ? iWidth * 10 + ( *fmt - '0' ) : iWidth;
      int iPrecision = -1;
      if( *fmt == '.' )
      {
        fmt++;
        iPrecision = 0;
        if( *fmt == '*' )
        {
          iPrecision = va_arg( ap, int );
          fmt++;
        }
        for( ; *fmt >= '0' && *fmt <= '9'; fmt++ )
          iPrecision = iPrecision < 100000 ? iPrecision * 10 + ( *fmt - '0' )
                                           : iPrecision;
      }
      int iLong = 0;  // 0 int, 1 long, 2 long long, 3 size_t
      for( ;; fmt++ )
      {
        if( *fmt == 'l' )      iLong++;
        else if( *fmt == 'z' ) iLong = 3;
        else if( *fmt == 'h' ) ;
        else break;
      }
      const char conv = *fmt;
      if( conv != '\0' )
        fmt++;
      const char sign = bPlus ? '+' : ( bSpace ? ' ' : '\0' );
      char   digits[ 64 ];
      size_t n;
      switch( conv )
      {
        case 'd':
        case 'i':
        {
          long long v = iLong == 0 ? va_arg( ap, int )
                      : iLong == 1 ? va_arg( ap, long )
                      : iLong == 2 ? va_arg( ap, long long )
                                   : static_cast<long long>( va_arg( ap, size_t ) );
          const bool bNegative = v < 0;
          const unsigned long long u = bNegative
            ? static_cast<unsigned long long>( -( v + 1 ) ) + 1
            : static_cast<unsigned long long>( v );
          n = toDigits( u, 10, false, iPrecision, digits );
          putField( digits, n, bNegative ? '-' : sign, iWidth, bLeft,
                    bZero && iPrecision < 0 );
          break;
        }
        case 'u': case 'x': case 'X': case 'o':
        {
          unsigned long long u = iLong == 0 ? va_arg( ap, unsigned )
                               : iLong == 1 ? va_arg( ap, unsigned long )
                               : iLong == 2 ? va_arg( ap, unsigned long long )
                                            : va_arg( ap, size_t );
          const unsigned iBase = conv == 'u' ? 10 : ( conv == 'o' ? 8 : 16 );
          n = toDigits( u, iBase, conv == 'X', iPrecision, digits );
          putField( digits, n, '\0', iWidth, bLeft, bZero && iPrecision < 0 );
          break;
        }
        case 'p':
        {
          const void *p = va_arg( ap, void * );
          digits[ 0 ] = '0';
          digits[ 1 ] = 'x';
          n = 2 + toDigits( reinterpret_cast<unsigned long long>( p ), 16,
                            false, 1, digits + 2 );
          putField( digits, n, '\0', iWidth, bLeft, false );
          break;
        }
        case 'c':
          digits[ 0 ] = static_cast<char>( va_arg( ap, int ) );
          putField( digits, 1, '\0', iWidth, bLeft, false );
          break;
        case 's':
        {
          const char *str = va_arg( ap, const char * );
          if( str == nullptr )
            str = "(null)";
          size_t iLen = 0;
          while( str[ iLen ] != '\0' &&
                 ( iPrecision < 0 || iLen < static_cast<size_t>( iPrecision ) ) )
            iLen++;
          putField( str, iLen, '\0', iWidth, bLeft, false );
          break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
          putDouble( va_arg( ap, double ), iPrecision < 0 ? 6 : iPrecision,
                     sign, iWidth, bLeft, bZero );
          break;
        case '%':
          put( '%' );
          break;
        default:  // not understood: written as it stands
          putText( strStart, static_cast<size_t>( fmt - strStart ) );
          break;
      }
    }
  }
};

// The number of dashes that indent a line of the level.
int dashCount( int iLevel )
{
  const int n = Logger::changeLogLevel( iLevel ) / 10;
  if( n < 0 )
    return 0;
  return n < Logger::MAX_DASHES ? n : Logger::MAX_DASHES;
}

// A context-free time for lines written while no context is linked.
const Time timeUnlinked;

}  // namespace

// ---------------------------------------------------------------- Timing

Timing::Timing( )
{
  restartTime( );
}

timeval Timing::now( )
{
  timespec ts;
  clock_gettime( CLOCK_REALTIME, &ts );
  timeval tv;
  tv.tv_sec  = ts.tv_sec;
  tv.tv_usec = static_cast<suseconds_t>( ts.tv_nsec / 1000 );
  return tv;
}

void Timing::restartTime( )
{
  time1 = now( );
}

double Timing::getElapsedTime( int iFactor ) const
{
  return getTimeDifference( now( ), time1 ) * iFactor;
}

double Timing::getTimeDifference( timeval t1, timeval t2 )
{
  return static_cast<double>( t1.tv_sec - t2.tv_sec ) +
         static_cast<double>( t1.tv_usec - t2.tv_usec ) / 1000000.0;
}

void Timing::printTimeDiffWithText( std::ostream &os, const char *str,
                                    int iFactor ) const
{
  const char cFill = os.fill( '0' );
  os << std::setw( 6 ) << getElapsedTime( iFactor );
  os.fill( cFill );
  os << ":" << ( str != nullptr ? str : "" ) << "\n";
}

// ---------------------------------------------------------------- Logger

Logger::Logger( std::ostream &o, int iMin, int iMax )
  : m_os( &o ), WM( nullptr )
{
  m_strHeader[ 0 ] = '\0';
  for( std::atomic<unsigned> &word : m_indexedLevels )
    word.store( 0 );
  addLogRange( iMin, iMax );
}

Logger::~Logger( )
{
  logfile.close( );
}

Time Logger::currentTime( ) const
{
  const LogContext *wm = WM.load( );
  return wm != nullptr ? wm->getCurrentTime( ) : timeUnlinked;
}

std::string Logger::makePrefix( int iLevel, bool bWithHeader ) const
{
  const Time t = currentTime( );
  std::string strPrefix = std::to_string( t.getTime( ) ) + "." +
                          std::to_string( t.getTimeStopped( ) ) + " " +
                          repeat_char( '-', dashCount( iLevel ) );
  if( bWithHeader )
    strPrefix += m_strHeader;
  return strPrefix;
}

bool Logger::formatText( char *buf, const char *str, va_list ap ) const
{
  if( vsnprintf( buf, MAX_TEXT_LENGTH + 1, str != nullptr ? str : "", ap ) < 0 )
  {
    std::cerr << "Logger::log, buffer is too small!\n";
    buf[ 0 ] = '\0';
    return false;
  }
  return true;
}

bool Logger::log( int iLevel, const char *str, ... )
{
  if( !isInLogLevel( iLevel ) )
    return false;
  char buf[ LOG_BUFFER_SIZE ];  // on this thread's stack: never shared
  va_list ap;
  va_start( ap, str );
  formatText( buf, str, ap );
  va_end( ap );
  const std::string strLine = makePrefix( iLevel, true ) + buf + "\n";

  std::lock_guard<std::mutex> lock( mutex_stream );
  openPendingFile( );
  writeHeldLines( );
  m_os->write( strLine.data( ),
               static_cast<std::streamsize>( strLine.size( ) ) );
  checkWritten( );
  return true;
}

bool Logger::log( int iLevel, const std::string &str )
{
  if( !isInLogLevel( iLevel ) )
    return false;
  const std::string strLine = makePrefix( iLevel, true ) + str;
  std::lock_guard<std::mutex> lock( mutex_stream );
  openPendingFile( );
  *m_os << strLine << std::endl;
  checkWritten( );
  return true;
}

bool Logger::logWithTime( int iLevel, const char *str, ... )
{
  if( !isInLogLevel( iLevel ) )
    return false;
  char buf[ LOG_BUFFER_SIZE ];
  va_list ap;
  va_start( ap, str );
  formatText( buf, str, ap );
  va_end( ap );
  const std::string strLine = makePrefix( iLevel, true ) + buf;

  std::lock_guard<std::mutex> lock( mutex_stream );
  openPendingFile( );
  writeHeldLines( );
  m_timing.printTimeDiffWithText( *m_os, strLine.c_str( ), 1000 );
  checkWritten( );
  return true;
}

// Runs on the send path, possibly inside the SIGALRM handler: only atomics,
// plain reads and the fixed-buffer formatter; no lock, no allocation, no
// stdio. The header and the context's time are read without a lock, as the
// rest of the shared game state is; the copy of the header is bounded.
bool Logger::logFromSignal( int iLevel, const char *str, ... )
{
  if( !isInIndexedLevel( iLevel ) )
    return false;
  HeldLine *line = claimHeldLine( );
  if( line == nullptr )
  {
    m_iSignalLost.fetch_add( 1 );
    return false;
  }
  // Two bytes stay free for the end of line and the terminator.
  FixedWriter out( line->text, HELD_LINE_SIZE - 1 );
  const Time t = currentTime( );
  out.putInt( t.getTime( ) );
  out.put( '.' );
  out.putInt( t.getTimeStopped( ) );
  out.put( ' ' );
  out.putRepeated( '-', dashCount( iLevel ) );
  out.putDouble( m_timing.getElapsedTime( 1000 ), 2, '\0', 2, false, false );
  out.putText( ": " );
  out.putText( m_strHeader, HEADER_SIZE - 1 );
  va_list ap;
  va_start( ap, str );
  out.format( str, ap );
  va_end( ap );
  size_t iLen = out.length( );
  line->text[ iLen++ ] = '\n';
  line->text[ iLen ]   = '\0';
  line->iLength        = static_cast<int>( iLen );
  line->iSequence.store( m_iSignalSequence.fetch_add( 1 ) );
  line->state.store( HELD_READY, std::memory_order_release );
  return true;
}

Logger::HeldLine *Logger::claimHeldLine( )
{
  for( HeldLine &line : m_strSignal )
  {
    int iExpected = HELD_FREE;
    if( line.state.compare_exchange_strong( iExpected, HELD_WRITING ) )
      return &line;
  }
  return nullptr;
}

// The ready line with the lowest sequence number, taken for reading; null
// when no line is ready.
Logger::HeldLine *Logger::nextReadyHeldLine( )
{
  for( ;; )
  {
    HeldLine *best = nullptr;
    for( HeldLine &line : m_strSignal )
    {
      if( line.state.load( std::memory_order_acquire ) != HELD_READY )
        continue;
      if( best == nullptr ||
          static_cast<int>( line.iSequence.load( ) - best->iSequence.load( ) ) < 0 )
        best = &line;
    }
    if( best == nullptr )
      return nullptr;
    int iExpected = HELD_READY;
    if( best->state.compare_exchange_strong( iExpected, HELD_READING,
                                             std::memory_order_acquire ) )
      return best;
  }
}

// Writes the held-back lines in the order they were logged to the output,
// whose file the caller has opened; the caller holds mutex_stream, so only
// one thread reads the ring at a time.
void Logger::writeHeldLines( )
{
  const unsigned iLost = m_iSignalLost.exchange( 0 );
  if( iLost > 0 )
    *m_os << "(Logger::logSignal) " << iLost
          << " held-back lines lost, no free slot\n";
  while( HeldLine *line = nextReadyHeldLine( ) )
  {
    m_os->write( line->text, line->iLength );
    line->state.store( HELD_FREE, std::memory_order_release );
  }
  checkWritten( );
}

bool Logger::logSignal( )
{
  std::lock_guard<std::mutex> lock( mutex_stream );
  bool bAny = m_iSignalLost.load( ) > 0;
  for( const HeldLine &line : m_strSignal )
    bAny = bAny || line.state.load( ) == HELD_READY;
  if( bAny )
  {
    openPendingFile( );
    writeHeldLines( );
  }
  return bAny;
}

void Logger::restartTimer( )
{
  m_timing.restartTime( );
}

Timing Logger::getTiming( ) const
{
  return m_timing;
}

bool Logger::isInLogLevel( int iLevel ) const
{
  if( iLevel >= 0 && iLevel < INDEXED_LEVELS )
    return isInIndexedLevel( iLevel );
  std::lock_guard<std::mutex> lock( mutex_levels );
  return m_setLogLevels.find( iLevel ) != m_setLogLevels.end( );
}

// Lock-free test of a level below INDEXED_LEVELS; safe in a signal handler.
bool Logger::isInIndexedLevel( int iLevel ) const
{
  if( iLevel < 0 || iLevel >= INDEXED_LEVELS )
    return false;
  const unsigned iWord = m_indexedLevels[ iLevel / 32 ].load( );
  return ( iWord >> ( iLevel % 32 ) ) & 1u;
}

bool Logger::addLogLevel( int iLevel )
{
  std::lock_guard<std::mutex> lock( mutex_levels );
  m_setLogLevels.insert( iLevel );
  if( iLevel >= 0 && iLevel < INDEXED_LEVELS )
    m_indexedLevels[ iLevel / 32 ].fetch_or( 1u << ( iLevel % 32 ) );
  return true;
}

bool Logger::addLogRange( int iMin, int iMax )
{
  if( static_cast<long long>( iMax ) - iMin >= MAX_RANGE_SIZE )
  {
    std::cerr << "(Logger::addLogRange) range " << iMin << ".." << iMax
              << " is too wide, not added" << std::endl;
    return false;
  }
  for( long long i = iMin; i <= iMax; i++ )
    addLogLevel( static_cast<int>( i ) );
  return true;
}

void Logger::showLogLevels( std::ostream &os ) const
{
  std::lock_guard<std::mutex> lock( mutex_levels );
  for( int iLevel : m_setLogLevels )
    os << iLevel << " ";
  os << "\n";
}

const char *Logger::getHeader( ) const
{
  return m_strHeader;
}

bool Logger::setHeader( const char *str )
{
  snprintf( m_strHeader, sizeof( m_strHeader ), "%s", str != nullptr ? str : "" );
  return true;
}

bool Logger::setHeader( int i )
{
  snprintf( m_strHeader, sizeof( m_strHeader ), " %d: ", i );
  return true;
}

bool Logger::setHeader( int i1, int i2 )
{
  snprintf( m_strHeader, sizeof( m_strHeader ), "(%d, %d) ", i1, i2 );
  return true;
}

bool Logger::setOutputStream( std::ostream &o )
{
  std::lock_guard<std::mutex> lock( mutex_stream );
  m_strPendingFile.clear( );
  m_os   = &o;
  m_file = nullptr;
  return true;
}

bool Logger::setOutputFile( LogFile &file )
{
  std::lock_guard<std::mutex> lock( mutex_stream );
  m_strPendingFile.clear( );
  m_os   = &file.stream( );
  m_file = &file;
  return true;
}

void Logger::checkWritten( )
{
  if( m_file != nullptr )
    m_file->checkWritten( );
}

std::ostream &Logger::getOutputStream( )
{
  std::lock_guard<std::mutex> lock( mutex_stream );
  return *m_os;
}

void Logger::setLogContext( const LogContext *wm )
{
  WM.store( wm );
}

const LogContext *Logger::getLogContext( ) const
{
  return WM.load( );
}

bool Logger::initLogSystem( const LogContext *wm )
{
  Log.setLogContext( wm );
  LogDraw.setLogContext( wm );
  setLogContext( wm );
  if( wm == nullptr )
  {
    std::cerr << "(Logger::initLogSystem) no world model to name the log file"
              << std::endl;
    return false;
  }

  // The team name comes from the command line: a '/' in it must not lead
  // the file out of the log directory.
  std::string strTeam = wm->getTeamName( ) != nullptr ? wm->getTeamName( ) : "";
  for( char &c : strTeam )
    if( c == '/' )
      c = '_';
  const std::string strFile = "logfiles/" + strTeam + "-" +
                              getLogFileRole( *wm ) + "-actions.log";

  std::lock_guard<std::mutex> lock( mutex_stream );
  m_strPendingFile = strFile;
  return true;
}

// Dashes keep the number apart from a team name that ends in digits. The
// online coach has number 0 and is named as the coach of its side; the
// trainer, number 0 without a side, is named as the trainer.
std::string Logger::getLogFileRole( const LogContext &wm )
{
  const int   iNr  = wm.getPlayerNumber( );
  const SideT side = wm.getSide( );
  if( iNr == 0 && side != SIDE_LEFT && side != SIDE_RIGHT )
    return "trainer";
  return ( iNr == 0 ? "coach" : std::to_string( iNr ) ) + "-" +
         ( side == SIDE_LEFT ? "l" : "r" );
}

// Opens the file that initLogSystem named when its first line is written,
// so that a log without lines leaves no file behind; from then on the
// logger writes to it. The caller holds mutex_stream.
bool Logger::openPendingFile( )
{
  if( m_strPendingFile.empty( ) )
    return true;
  const std::string strFile = m_strPendingFile;
  m_strPendingFile.clear( );
  const bool bOpened = logfile.open( strFile.c_str( ) );
  const int  iError  = errno;
  if( !bOpened )
    std::cerr << "(Logger::openPendingFile) cannot open the action log file "
              << strFile << ": "
              << ( iError != 0 ? std::strerror( iError ) : "unknown error" )
              << std::endl;
  m_os   = &logfile.stream( );
  m_file = &logfile;
  return bOpened;
}

std::string Logger::repeat_char( char c, int n )
{
  if( n <= 0 )
    return std::string( );
  return std::string( static_cast<size_t>( n < MAX_DASHES ? n : MAX_DASHES ), c );
}

int Logger::changeLogLevel( int iLevel )
{
  return iLevel < LEVEL_OFFSET ? iLevel : iLevel - LEVEL_OFFSET;
}
