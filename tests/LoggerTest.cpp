#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CaseNames.h"
#include "KvoLogger.h"
#include "Logger.h"

namespace
{

class FakeContext : public LogContext
{
public:
  Time        time{ 12, 3 };
  std::string strTeam = "KVO";
  int         iNumber = 7;
  SideT       side    = SIDE_LEFT;

  Time        getCurrentTime( ) const override { return time; }
  const char *getTeamName( ) const override { return strTeam.c_str( ); }
  int         getPlayerNumber( ) const override { return iNumber; }
  SideT       getSide( ) const override { return side; }
};

std::vector<std::string> splitLines( const std::string &str )
{
  std::vector<std::string> lines;
  std::istringstream       in( str );
  for( std::string line; std::getline( in, line ); )
    lines.push_back( line );
  return lines;
}

// A logger on a string stream, linked to a fake world model at (12, 3).
class LoggerTest : public ::testing::Test
{
protected:
  std::ostringstream out;
  FakeContext        context;
  Logger             logger{ out, 0, 0 };

  void SetUp( ) override { logger.setLogContext( &context ); }
};

}  // namespace

// ------------------------------------------------------------ line format

struct IndentCase
{
  int iLevel;
  int iDashes;
};

void PrintTo( const IndentCase &c, std::ostream *os )
{
  *os << "level " << c.iLevel;
}

class LoggerIndentTest : public LoggerTest,
                         public ::testing::WithParamInterface<IndentCase>
{
};

TEST_P( LoggerIndentTest, PlainLineHasTimeDashesHeaderAndText )
{
  const IndentCase c = GetParam( );
  logger.addLogLevel( c.iLevel );
  logger.setHeader( 12 );
  EXPECT_TRUE( logger.log( c.iLevel, "kick %d to %s", 7, "goal" ) );
  EXPECT_EQ( out.str( ), "12.3 " + std::string( c.iDashes, '-' ) +
                           " 12: kick 7 to goal\n" );
}

INSTANTIATE_TEST_SUITE_P(
  Levels, LoggerIndentTest,
  ::testing::Values( IndentCase{ 0, 0 }, IndentCase{ 9, 0 }, IndentCase{ 35, 3 },
                     IndentCase{ 689, 68 }, IndentCase{ LOG_ACTHANDLER, 0 },
                     IndentCase{ LOG_VISUALSYSTEM, 1 }, IndentCase{ LOG_POSITION, 3 },
                     IndentCase{ 1500, 81 }, IndentCase{ 1690, 100 },
                     IndentCase{ 5000, 100 } ),
  PrintedCaseName( ) );

TEST_F( LoggerTest, HeaderForms )
{
  logger.setHeader( 3, 4 );
  EXPECT_STREQ( logger.getHeader( ), "(3, 4) " );
  logger.setHeader( "abc " );
  logger.log( 0, "x" );
  EXPECT_EQ( out.str( ), "12.3 abc x\n" );

  const std::string strLong( 500, 'h' );
  logger.setHeader( strLong.c_str( ) );
  EXPECT_EQ( std::string( logger.getHeader( ) ), strLong.substr( 0, 127 ) );
}

TEST_F( LoggerTest, StringFormIsTheSameLine )
{
  logger.addLogLevel( 700 );
  EXPECT_TRUE( logger.log( 700, std::string( "100% done" ) ) );
  EXPECT_EQ( out.str( ), "12.3 -100% done\n" );
}

TEST_F( LoggerTest, LongTextIsCut )
{
  const std::string strLong( 5000, 'x' );
  logger.log( 0, "%s", strLong.c_str( ) );
  EXPECT_EQ( out.str( ), "12.3 " + std::string( Logger::MAX_TEXT_LENGTH, 'x' ) + "\n" );
}

TEST( LoggerUnlinked, NeutralPrefixWithoutContext )
{
  std::ostringstream out;
  Logger             logger( out, 0, 0 );
  EXPECT_EQ( logger.getLogContext( ), nullptr );
  logger.log( 0, "before the world model" );
  logger.logFromSignal( 0, "held" );
  logger.log( 0, "next" );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), 3u );
  EXPECT_EQ( lines[ 0 ], "-1.0 before the world model" );
  EXPECT_TRUE( std::regex_match( lines[ 1 ], std::regex( R"(-1\.0 \d+\.\d\d: held)" ) ) )
    << lines[ 1 ];
  EXPECT_EQ( lines[ 2 ], "-1.0 next" );
}

// ------------------------------------------------------------ levels

TEST_F( LoggerTest, LevelFilterAndRanges )
{
  EXPECT_TRUE( logger.isInLogLevel( 0 ) );
  EXPECT_FALSE( logger.isInLogLevel( 1 ) );
  EXPECT_FALSE( logger.log( 5, "not enabled" ) );
  EXPECT_FALSE( logger.logWithTime( 5, "not enabled" ) );
  EXPECT_FALSE( logger.logFromSignal( 5, "not enabled" ) );
  EXPECT_FALSE( logger.log( 5, std::string( "not enabled" ) ) );
  EXPECT_FALSE( logger.logSignal( ) );
  EXPECT_EQ( out.str( ), "" );

  logger.addLogRange( 10, 13 );
  logger.addLogLevel( 852 );
  logger.addLogLevel( 9000 );  // above the indexed levels
  logger.addLogLevel( -5 );
  for( int iLevel : { 10, 11, 12, 13, 852, 9000, -5 } )
    EXPECT_TRUE( logger.isInLogLevel( iLevel ) ) << iLevel;
  for( int iLevel : { 9, 14, 851, 853, 8999, -1 } )
    EXPECT_FALSE( logger.isInLogLevel( iLevel ) ) << iLevel;

  std::ostringstream levels;
  logger.showLogLevels( levels );
  EXPECT_EQ( levels.str( ), "-5 0 10 11 12 13 852 9000 \n" );
}

TEST( LoggerLevels, ConstructorRangeAndEmptyRange )
{
  std::ostringstream out;
  Logger             logger( out, 3, 5 );
  std::ostringstream levels;
  logger.showLogLevels( levels );
  EXPECT_EQ( levels.str( ), "3 4 5 \n" );
  logger.addLogRange( 8, 7 );  // empty
  levels.str( "" );
  logger.showLogLevels( levels );
  EXPECT_EQ( levels.str( ), "3 4 5 \n" );
}

TEST( LoggerLevels, HugeRangeIsRefused )
{
  std::ostringstream out;
  Logger             logger( out, 0, 0 );
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( logger.addLogRange( 1, 2000000000 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_NE( strErr.find( "(Logger::addLogRange)" ), std::string::npos );
  EXPECT_FALSE( logger.isInLogLevel( 1 ) );
}

// ------------------------------------------------------------ timed lines

TEST_F( LoggerTest, TimedLineStartsWithMilliseconds )
{
  logger.setHeader( 12 );
  logger.restartTimer( );
  EXPECT_TRUE( logger.logWithTime( 0, "  start update_all" ) );
  const std::string strLine = out.str( );
  EXPECT_TRUE( std::regex_match( strLine,
                                 std::regex( R"([0-9.e+-]{6,}:12\.3  12:   start update_all\n)" ) ) )
    << strLine;
  // The zero fill does not stay on the stream.
  out.str( "" );
  out << std::setw( 3 ) << 7;
  EXPECT_EQ( out.str( ), "  7" );
}

TEST( TimingTest, DifferenceAndPrint )
{
  timeval t1{ 10, 250000 };
  timeval t2{ 8, 750000 };
  EXPECT_DOUBLE_EQ( Timing::getTimeDifference( t1, t2 ), 1.5 );
  EXPECT_DOUBLE_EQ( Timing::getTimeDifference( t2, t1 ), -1.5 );

  Timing timing;
  EXPECT_GE( timing.getElapsedTime( 1000 ), 0.0 );
  std::ostringstream out;
  timing.printTimeDiffWithText( out, "text", 1000 );
  EXPECT_TRUE( std::regex_match( out.str( ), std::regex( R"([0-9.e+-]{6,}:text\n)" ) ) )
    << out.str( );
}

// ------------------------------------------------------------ held-back lines

TEST_F( LoggerTest, HeldBackLinesComeBeforeTheNextEnabledLine )
{
  logger.addLogLevel( 2 );
  logger.setHeader( 12 );
  EXPECT_TRUE( logger.logFromSignal( 2, " send queued action to server: %s", "(dash 100)" ) );
  EXPECT_TRUE( logger.logFromSignal( 2, " no primary action in queue" ) );
  EXPECT_EQ( out.str( ), "" );

  EXPECT_FALSE( logger.log( 5, "disabled" ) );
  EXPECT_EQ( out.str( ), "" );
  EXPECT_TRUE( logger.log( 0, std::string( "string form" ) ) );  // does not flush them
  EXPECT_EQ( out.str( ), "12.3  12: string form\n" );
  out.str( "" );

  EXPECT_TRUE( logger.log( 0, "next" ) );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), 3u ) << out.str( );
  EXPECT_TRUE( std::regex_match(
    lines[ 0 ], std::regex( R"(12\.3 \d+\.\d\d:  12:  send queued action to server: \(dash 100\))" ) ) )
    << lines[ 0 ];
  EXPECT_TRUE( std::regex_match(
    lines[ 1 ], std::regex( R"(12\.3 \d+\.\d\d:  12:  no primary action in queue)" ) ) )
    << lines[ 1 ];
  EXPECT_EQ( lines[ 2 ], "12.3  12: next" );
  EXPECT_FALSE( logger.logSignal( ) );
}

TEST_F( LoggerTest, TimedLineAlsoWritesHeldBackLines )
{
  logger.addLogLevel( 700 );
  logger.logFromSignal( 700, "held" );
  logger.logWithTime( 0, "timed" );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), 2u ) << out.str( );
  EXPECT_TRUE( std::regex_match( lines[ 0 ], std::regex( R"(12\.3 -\d+\.\d\d: held)" ) ) )
    << lines[ 0 ];
  EXPECT_TRUE( std::regex_match( lines[ 1 ], std::regex( R"([0-9.e+-]{6,}:12\.3 timed)" ) ) )
    << lines[ 1 ];
}

TEST_F( LoggerTest, LogSignalWritesInOrderAndEmpties )
{
  for( int i = 0; i < 5; i++ )
    logger.logFromSignal( 0, "line %d", i );
  EXPECT_TRUE( logger.logSignal( ) );
  EXPECT_FALSE( logger.logSignal( ) );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), 5u );
  for( int i = 0; i < 5; i++ )
    EXPECT_NE( lines[ i ].find( ": line " + std::to_string( i ) ), std::string::npos )
      << lines[ i ];
}

TEST_F( LoggerTest, FullRingDropsAndReportsTheRest )
{
  const int iExtra = 5;
  for( int i = 0; i < Logger::HELD_LINES; i++ )
    EXPECT_TRUE( logger.logFromSignal( 0, "line %d", i ) );
  for( int i = 0; i < iExtra; i++ )
    EXPECT_FALSE( logger.logFromSignal( 0, "lost %d", i ) );
  logger.log( 0, "next" );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), static_cast<size_t>( Logger::HELD_LINES ) + 2 );
  EXPECT_EQ( lines[ 0 ], "(Logger::logSignal) 5 held-back lines lost, no free slot" );
  EXPECT_NE( lines[ 1 ].find( ": line 0" ), std::string::npos );
  EXPECT_NE( lines[ Logger::HELD_LINES ].find( ": line 31" ), std::string::npos );
  // The slots are free again.
  EXPECT_TRUE( logger.logFromSignal( 0, "again" ) );
}

TEST_F( LoggerTest, LongHeldBackLineIsCutAndEnded )
{
  const std::string strLong( 2 * Logger::HELD_LINE_SIZE, 'y' );
  logger.logFromSignal( 0, "%s", strLong.c_str( ) );
  logger.logSignal( );
  const std::string strOut = out.str( );
  EXPECT_LT( strOut.size( ), static_cast<size_t>( Logger::HELD_LINE_SIZE ) );
  EXPECT_GT( strOut.size( ), static_cast<size_t>( Logger::HELD_LINE_SIZE ) - 10 );
  EXPECT_EQ( strOut.back( ), '\n' );
}

namespace
{
Logger *loggerForSignal = nullptr;

void alarmHandler( int )
{
  loggerForSignal->logFromSignal( 2, "alarm handler!!" );
}
}  // namespace

TEST_F( LoggerTest, HeldBackLineFromTheAlarmHandler )
{
  logger.addLogLevel( 2 );
  loggerForSignal = &logger;
  struct sigaction action, previous;
  memset( &action, 0, sizeof( action ) );
  action.sa_handler = alarmHandler;
  sigemptyset( &action.sa_mask );
  action.sa_flags = SA_RESTART;
  ASSERT_EQ( sigaction( SIGALRM, &action, &previous ), 0 );
  raise( SIGALRM );
  sigaction( SIGALRM, &previous, nullptr );
  loggerForSignal = nullptr;

  EXPECT_EQ( out.str( ), "" );
  logger.log( 0, "main thread" );
  const std::vector<std::string> lines = splitLines( out.str( ) );
  ASSERT_EQ( lines.size( ), 2u ) << out.str( );
  EXPECT_TRUE( std::regex_match( lines[ 0 ], std::regex( R"(12\.3 \d+\.\d\d: alarm handler!!)" ) ) )
    << lines[ 0 ];
  EXPECT_EQ( lines[ 1 ], "12.3 main thread" );
}

// The held-back path has a formatter of its own; it must write what the C
// library writes for the formats the send path uses.
class SignalFormatTest : public ::testing::Test
{
protected:
  std::ostringstream out;
  Logger             logger{ out, 0, 0 };

  template <typename... Args>
  void expectSameAsPrintf( const char *fmt, Args... args )
  {
    char expected[ 256 ];
    snprintf( expected, sizeof( expected ), fmt, args... );
    out.str( "" );
    ASSERT_TRUE( logger.logFromSignal( 0, fmt, args... ) );
    logger.logSignal( );
    const std::string strLine = out.str( );
    const size_t iText = strLine.find( ": " );
    ASSERT_NE( iText, std::string::npos ) << strLine;
    EXPECT_EQ( strLine.substr( iText + 2 ), std::string( expected ) + "\n" )
      << "format \"" << fmt << "\"";
  }
};

TEST_F( SignalFormatTest, MatchesPrintf )
{
  expectSameAsPrintf( "plain text" );
  expectSameAsPrintf( "%d|%i|%d", -42, 0, 2147483647 );
  expectSameAsPrintf( "%d", -2147483647 - 1 );
  expectSameAsPrintf( "[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42 );
  expectSameAsPrintf( "%u %x %X %o", 4000000000u, 255u, 255u, 8u );
  expectSameAsPrintf( "%ld %lld %lu %zu", -5L, -9000000000LL, 7UL, static_cast<size_t>( 12 ) );
  expectSameAsPrintf( "%.3d|%*d|%-*d|", 7, 4, 9, 4, 9 );
  expectSameAsPrintf( "(%s) (%.3s) (%10s) (%-10s)", "dash", "turn_neck", "kick", "say" );
  expectSameAsPrintf( "%c%c 100%%", 'o', 'k' );
  expectSameAsPrintf( "%f %.2f %2.2f %8.3f %-8.1f|", 3.14159, 0.5, 0.006, -2.5, 1.25 );
  expectSameAsPrintf( "%.0f %.2f %05.1f %+.1f", 2.5, 1999.999, 3.14, 1.0 );
}

// ------------------------------------------------------------ threads

TEST( LoggerThreads, LinesOfTwoThreadsStayWhole )
{
  std::ostringstream out;
  FakeContext        context;
  Logger             logger( out, 0, 0 );
  logger.setLogContext( &context );
  const int iLines = 2000;
  const std::string strPad( 200, 'p' );
  auto writer = [&]( int iThread ) {
    for( int i = 0; i < iLines; i++ )
    {
      logger.log( 0, "thread %d line %d %s", iThread, i, strPad.c_str( ) );
      logger.logFromSignal( 0, "held %d %d", iThread, i );
    }
  };
  std::thread first( writer, 1 );
  std::thread second( writer, 2 );
  first.join( );
  second.join( );
  logger.logSignal( );

  const std::regex plain( R"(12\.3 thread [12] line \d+ p{200})" );
  const std::regex held( R"(12\.3 \d+\.\d\d: held [12] \d+)" );
  const std::regex lost( R"(\(Logger::logSignal\) \d+ held-back lines lost, no free slot)" );
  int iPlain = 0;
  for( const std::string &line : splitLines( out.str( ) ) )
  {
    if( std::regex_match( line, plain ) )
      iPlain++;
    else
      EXPECT_TRUE( std::regex_match( line, held ) || std::regex_match( line, lost ) ) << line;
  }
  EXPECT_EQ( iPlain, 2 * iLines );
}

// ------------------------------------------------------------ the log file

class LoggerFileTest : public ::testing::Test
{
protected:
  std::string strOldDir;
  std::string strDir;
  FakeContext context;

  void SetUp( ) override
  {
    char strCwd[ 4096 ];
    ASSERT_NE( getcwd( strCwd, sizeof( strCwd ) ), nullptr );
    strOldDir = strCwd;
    char strTemplate[] = "/tmp/kvo-logger-XXXXXX";
    ASSERT_NE( mkdtemp( strTemplate ), nullptr );
    strDir = strTemplate;
    ASSERT_EQ( chdir( strDir.c_str( ) ), 0 );
  }

  void TearDown( ) override
  {
    Log.setLogContext( nullptr );
    LogDraw.setLogContext( nullptr );
    EXPECT_EQ( chdir( strOldDir.c_str( ) ), 0 );
    const std::string strRemove = "rm -rf " + strDir;
    EXPECT_EQ( system( strRemove.c_str( ) ), 0 );
  }

  static std::vector<std::string> filesIn( const std::string &strDir )
  {
    std::vector<std::string> files;
    for( const auto &entry : std::filesystem::directory_iterator( strDir ) )
      files.push_back( entry.path( ).filename( ).string( ) );
    return files;
  }

  static std::string readFile( const std::string &strName )
  {
    std::ifstream     in( strName );
    std::stringstream content;
    content << in.rdbuf( );
    return content.str( );
  }
};

TEST_F( LoggerFileTest, ActionLogGoesToItsFile )
{
  ASSERT_EQ( mkdir( "logfiles", 0755 ), 0 );
  std::ostringstream before;
  {
    Logger logger( before, 0, 0 );
    logger.log( 0, "on the first output" );
    EXPECT_TRUE( logger.initLogSystem( &context ) );
    EXPECT_EQ( Log.getLogContext( ), &context );
    EXPECT_EQ( LogDraw.getLogContext( ), &context );
    logger.log( 0, "in the file" );
  }
  EXPECT_EQ( before.str( ), "-1.0 on the first output\n" );
  EXPECT_EQ( readFile( "logfiles/KVO-7-l-actions.log" ), "12.3 in the file\n" );
}

// Team, number and side as the file name gives them. Team "KVO1" with
// player 1 and team "KVO" with player 11 get files of their own.
struct LogFileNameCase
{
  const char *strTeam;
  int         iNumber;
  SideT       side;
  const char *strFile;
};

TEST_F( LoggerFileTest, FileNameKeepsTeamNumberAndSideApart )
{
  ASSERT_EQ( mkdir( "logfiles", 0755 ), 0 );
  const LogFileNameCase cases[] = {
    { "KVO", 11, SIDE_RIGHT, "logfiles/KVO-11-r-actions.log" },
    { "KVO1", 1, SIDE_RIGHT, "logfiles/KVO1-1-r-actions.log" },
    { "KVO2", 1, SIDE_LEFT, "logfiles/KVO2-1-l-actions.log" },
    { "KVO", 0, SIDE_LEFT, "logfiles/KVO-coach-l-actions.log" },
    { "KVO", 0, SIDE_ILLEGAL, "logfiles/KVO-trainer-actions.log" },
    { "../x", 7, SIDE_LEFT, "logfiles/.._x-7-l-actions.log" },
  };
  for( const LogFileNameCase &c : cases )
  {
    context.strTeam = c.strTeam;
    context.iNumber = c.iNumber;
    context.side    = c.side;
    std::ostringstream before;
    Logger             logger( before, 0, 0 );
    EXPECT_TRUE( logger.initLogSystem( &context ) );
    logger.log( 0, "%s", c.strFile );
  }
  for( const LogFileNameCase &c : cases )
    EXPECT_EQ( readFile( c.strFile ),
               std::string( "12.3 " ) + c.strFile + "\n" )
      << c.strFile;
}

// The file is made by the first line written to it: a log that gets no
// line, or only lines of levels that are off, leaves no file.
TEST_F( LoggerFileTest, FileIsMadeByItsFirstLine )
{
  ASSERT_EQ( mkdir( "logfiles", 0755 ), 0 );
  std::ostringstream before;
  {
    Logger logger( before, 0, 0 );
    EXPECT_TRUE( logger.initLogSystem( &context ) );
    EXPECT_FALSE( logger.log( 3, "level 3 is off" ) );
    EXPECT_FALSE( logger.logWithTime( 3, "level 3 is off" ) );
  }
  {
    Logger logger( before, 0, 0 );
    EXPECT_TRUE( logger.initLogSystem( &context ) );
    logger.setOutputStream( before );
    logger.log( 0, "back on the first output" );
  }
  EXPECT_EQ( filesIn( "logfiles" ), std::vector<std::string>( ) );
  EXPECT_EQ( before.str( ), "12.3 back on the first output\n" );

  // asking for the stream makes no file either
  Logger logger( before, 0, 0 );
  EXPECT_TRUE( logger.initLogSystem( &context ) );
  EXPECT_EQ( &before, &logger.getOutputStream( ) );
  EXPECT_EQ( filesIn( "logfiles" ), std::vector<std::string>( ) );
  EXPECT_FALSE( logger.logSignal( ) );
  EXPECT_EQ( filesIn( "logfiles" ), std::vector<std::string>( ) );
  EXPECT_TRUE( logger.logFromSignal( 0, "held" ) );
  EXPECT_TRUE( logger.logSignal( ) );
  EXPECT_EQ( filesIn( "logfiles" ),
             std::vector<std::string>{ "KVO-7-l-actions.log" } );
}

// The file that cannot be opened is named with the reason, once, when the
// first line is written to it; a log without lines says nothing.
TEST_F( LoggerFileTest, MissingDirectoryIsReportedAtTheFirstLine )
{
  const std::string strHead =
    "(Logger::openPendingFile) cannot open the action log file logfiles/";
  const std::string strReason = ": No such file or directory\n";
  std::ostringstream before;
  Logger             logger( before, 0, 3 );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( logger.initLogSystem( &context ) );
  EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );  // nothing yet
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( logger.log( 0, "lost" ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( 0u, strErr.rfind( strHead, 0 ) ) << strErr;
  EXPECT_TRUE( strErr.size( ) > strHead.size( ) + strReason.size( ) &&
               strErr.compare( strErr.size( ) - strReason.size( ),
                               strReason.size( ), strReason ) == 0 )
    << strErr;
  EXPECT_EQ( 1, std::count( strErr.begin( ), strErr.end( ), '\n' ) );
  EXPECT_EQ( before.str( ), "" );
}

// A log file that cannot be written (a full disk) is named once, with the
// reason, whichever way its lines are written: a long log at the write
// that fails, a short one when the file is closed. The logger goes on.
namespace
{
struct FullFileCase
{
  const char *strName;
  int         iLines;
};

void writeLines( Logger &logger, int iWay, int iLines )
{
  for( int i = 0; i < iLines; i++ )
    switch( iWay )
    {
      case 0:
        logger.log( 0, "line %d", i );
        break;
      case 1:
        logger.log( 0, std::string( "line" ) );
        break;
      case 2:
        logger.logWithTime( 0, "line %d", i );
        break;
      default:
        logger.logFromSignal( 0, "line %d", i );
        logger.logSignal( );
        break;
    }
}
}

TEST_F( LoggerTest, FileThatCannotBeWrittenIsNamedOnce )
{
  const std::string strLine =
    "(LogFile) cannot write the draw log file /dev/full: No space left on "
    "device\n";
  const FullFileCase cases[] = { { "one line", 1 }, { "many lines", 2000 } };
  for( const FullFileCase &c : cases )
    for( int iWay = 0; iWay < 4; iWay++ )
    {
      std::ostringstream err;
      LogFile            file( "draw", err );
      ASSERT_TRUE( file.open( "/dev/full" ) );
      logger.setOutputFile( file );
      writeLines( logger, iWay, c.iLines );
      if( c.iLines > 1 )
      {
        EXPECT_EQ( strLine, err.str( ) )
          << c.strName << " " << iWay << ": named at the write";
      }
      EXPECT_TRUE( logger.log( 0, "the logger goes on" ) );
      logger.setOutputStream( out );
      file.close( );
      EXPECT_EQ( strLine, err.str( ) ) << c.strName << " " << iWay;
    }
}

TEST_F( LoggerTest, FileThatCanBeWrittenGetsItsLinesAndNoComplaint )
{
  char      strName[] = "/tmp/kvo-logfile-XXXXXX";
  const int fd        = mkstemp( strName );
  ASSERT_GE( fd, 0 );
  close( fd );
  std::ostringstream err;
  {
    LogFile file( "action", err );
    ASSERT_TRUE( file.open( strName ) );
    logger.setOutputFile( file );
    writeLines( logger, 0, 2 );
    logger.setOutputStream( out );
  }
  std::ifstream     in( strName );
  std::stringstream content;
  content << in.rdbuf( );
  unlink( strName );
  EXPECT_EQ( "12.3 line 0\n12.3 line 1\n", content.str( ) );
  EXPECT_EQ( "", err.str( ) );
}

// The file that initLogSystem names is watched the same way.
TEST_F( LoggerFileTest, NamedFileThatCannotBeWrittenIsNamedOnce )
{
  ASSERT_EQ( mkdir( "logfiles", 0755 ), 0 );
  ASSERT_EQ( symlink( "/dev/full", "logfiles/KVO-7-l-actions.log" ), 0 );
  std::ostringstream before;
  testing::internal::CaptureStderr( );
  {
    Logger logger( before, 0, 0 );
    EXPECT_TRUE( logger.initLogSystem( &context ) );
    for( int i = 0; i < 2000; i++ )
      logger.log( 0, "line %d", i );
  }
  EXPECT_EQ( "(LogFile) cannot write the action log file "
             "logfiles/KVO-7-l-actions.log: No space left on device\n",
             testing::internal::GetCapturedStderr( ) );
}
