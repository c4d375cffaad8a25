// The player and coach programs as a user starts and stops them: start-up
// values that cannot work are refused at once (one line on the error
// stream, a non-zero exit status), SIGINT or SIGTERM ends a running
// program as the end of a game does ("(bye)" to the server, the usual last
// line, the log file complete, exit status 0), a program that finds no
// server fails with one line once its last init goes unanswered, and the
// player tells what its admission gave it. The programs run as child
// processes against a loopback socket that plays the server; every wait
// is bounded.

#include "CaseNames.h"
#include "LoopbackServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
  const std::chrono::seconds MAX_RUN( 30 );  // longest a run may take

  // A program run as a child with its standard output and error stream in
  // files of a temporary directory; its standard input is /dev/null or the
  // descriptor fdInput.
  class ProgramRun
  {
    TempDir m_dir{ "kvo-program" };
    pid_t   m_pid     = -1;
    int     m_iStatus = -1;

  public:
    explicit ProgramRun( const std::vector<std::string> &args, int fdInput = -1 )
    {
      const std::string strOut = m_dir.file( "out" ), strErr = m_dir.file( "err" );
      m_pid = fork( );
      if( m_pid != 0 )
        return;
      const int fdNull = fdInput >= 0 ? fdInput : open( "/dev/null", O_RDONLY );
      const int fdOut = open( strOut.c_str( ), O_WRONLY | O_CREAT | O_TRUNC, 0600 );
      const int fdErr = open( strErr.c_str( ), O_WRONLY | O_CREAT | O_TRUNC, 0600 );
      if( fdNull < 0 || fdOut < 0 || fdErr < 0 || chdir( m_dir.path( ).c_str( ) ) != 0 )
        _exit( 126 );
      dup2( fdNull, STDIN_FILENO );
      dup2( fdOut, STDOUT_FILENO );
      dup2( fdErr, STDERR_FILENO );
      std::vector<char *> argv;
      for( const std::string &str : args )
        argv.push_back( const_cast<char *>( str.c_str( ) ) );
      argv.push_back( nullptr );
      execv( argv[0], argv.data( ) );
      _exit( 127 );
    }
    ~ProgramRun( )
    {
      if( m_pid > 0 && m_iStatus == -1 )
      {
        kill( m_pid, SIGKILL );
        waitpid( m_pid, &m_iStatus, 0 );
      }
    }
    ProgramRun( const ProgramRun & ) = delete;
    ProgramRun &operator=( const ProgramRun & ) = delete;

    const TempDir &dir( ) const { return m_dir; }
    void signal( int iSignal ) const { kill( m_pid, iSignal ); }

    // Waits at most MAX_RUN for the end; true when it ended.
    bool waitForEnd( )
    {
      const auto deadline = std::chrono::steady_clock::now( ) + MAX_RUN;
      while( m_pid > 0 && m_iStatus == -1 )
      {
        int iStatus = 0;
        if( waitpid( m_pid, &iStatus, WNOHANG ) == m_pid )
          m_iStatus = iStatus;
        else if( std::chrono::steady_clock::now( ) > deadline )
          return false;
        else
          std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
      }
      return m_iStatus != -1;
    }
    // Waits at most MAX_RUN for strWhat on the error stream (or standard
    // output) of a program that is still running; true when it came.
    bool waitForErr( const std::string &strWhat ) const
    {
      return waitFor( "err", strWhat );
    }
    bool waitForOut( const std::string &strWhat ) const
    {
      return waitFor( "out", strWhat );
    }
    bool waitFor( const char *strStream, const std::string &strWhat ) const
    {
      const auto deadline = std::chrono::steady_clock::now( ) + MAX_RUN;
      while( read( m_dir.file( strStream ) ).find( strWhat ) == std::string::npos )
      {
        if( std::chrono::steady_clock::now( ) > deadline )
          return false;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
      }
      return true;
    }
    // The exit status, or -1 when the program did not exit normally.
    int exitStatus( ) const
    {
      return m_iStatus != -1 && WIFEXITED( m_iStatus ) ? WEXITSTATUS( m_iStatus ) : -1;
    }
    std::string out( ) const { return read( m_dir.file( "out" ) ); }
    std::string err( ) const { return read( m_dir.file( "err" ) ); }

    static std::string read( const std::string &strFile )
    {
      std::ifstream in( strFile );
      std::ostringstream os;
      os << in.rdbuf( );
      return os.str( );
    }
  };

  std::string binary( const char *strName )
  {
    return std::string( KVO_BINARY_DIR ) + "/" + strName;
  }

  std::string sourceFile( const char *strName )
  {
    return std::string( KVO_SOURCE_DIR ) + "/" + strName;
  }

  // The last line of a text (without its end of line).
  std::string lastLine( const std::string &str )
  {
    std::string strTrimmed = str;
    while( !strTrimmed.empty( ) && strTrimmed.back( ) == '\n' )
      strTrimmed.pop_back( );
    const std::size_t i = strTrimmed.rfind( '\n' );
    return i == std::string::npos ? strTrimmed : strTrimmed.substr( i + 1 );
  }

  // The lines of a text that hold strWhat.
  int countLinesWith( const std::string &str, const std::string &strWhat )
  {
    std::istringstream in( str );
    int                n = 0;
    for( std::string strLine; std::getline( in, strLine ); )
      if( strLine.find( strWhat ) != std::string::npos )
        n++;
    return n;
  }

  // The run's action log was flushed and closed: its first line is there
  // and it ends with a whole line.
  void expectActionLogClosed( const ProgramRun &run )
  {
    const std::string strLog =
      ProgramRun::read( run.dir( ).file( "action.log" ) );
    EXPECT_NE( std::string::npos,
               strLog.find( "(Connection:connection) Socket connection made "
                            "with" ) )
      << strLog;
    EXPECT_EQ( '\n', strLog.empty( ) ? '\0' : strLog.back( ) );
  }

  struct Program
  {
    const char *strBinary;
    const char *strFormations;   // a formations file it reads
  };
  const Program PROGRAMS[] = { { "player", "formations.conf" },
                               { "coach", "coach-formations.conf" } };

  struct RefusalCase
  {
    const char              *strName;
    std::vector<std::string> args;       // "{F}" stands for a good formations file
    std::string              strErr;     // the whole error stream; empty: see strLastErr
    std::string              strLastErr; // its last line, when strErr is empty
  };
}

// ------------------------------------------------------------- refusals

TEST( ProgramStartStopTest, StartUpValuesThatCannotWorkAreRefusedAtOnce )
{
  TempDir dir( "kvo-refusal" );
  const std::string strRandom =
    dir.write( "random", std::string( "\x7f" "ELF\x02\x01\x01\0\0\0\n3 x\n", 16 ) );
  const RefusalCase cases[] =
  {
    { "port not a number", { "-p", "abc" },
      "(main) port 'abc' is not a number from 1 to 65535\n", "" },
    { "negative port", { "-p", "-5" },
      "(main) port '-5' is not a number from 1 to 65535\n", "" },
    { "port beyond every integer", { "-p", "99999999999" },
      "(main) port '99999999999' is not a number from 1 to 65535\n", "" },
    { "port with trailing junk", { "-p", "6000x" },
      "(main) port '6000x' is not a number from 1 to 65535\n", "" },
    { "mode beyond the console modes", { "-m", "9" },
      "(main) mode '9' is not a number from 0 to 8\n", "" },
    { "negative mode", { "-m", "-1" },
      "(main) mode '-1' is not a number from 0 to 8\n", "" },
    { "missing formations file", { "-f", dir.file( "missing" ) },
      "(main) formations file '" + dir.file( "missing" ) +
        "': No such file or directory\n", "" },
    { "formations file a directory", { "-f", dir.path( ) },
      "(main) formations file '" + dir.path( ) + "': is a directory\n", "" },
    { "random formations file", { "-f", strRandom }, "",
      "(Formations::Formations) Error reading file " + strRandom },
    { "unknown host", { "-f", "{F}", "-h", "no.such.host.invalid" },
      "(Connection::connect) Cannot find host no.such.host.invalid\n", "" },
  };
  for( const Program &prog : PROGRAMS )
    for( const RefusalCase &c : cases )
    {
      std::vector<std::string> args = { binary( prog.strBinary ) };
      for( const std::string &str : c.args )
        args.push_back( str == "{F}" ? sourceFile( prog.strFormations ) : str );
      ProgramRun run( args );
      ASSERT_TRUE( run.waitForEnd( ) ) << prog.strBinary << ": " << c.strName;
      EXPECT_NE( 0, run.exitStatus( ) ) << prog.strBinary << ": " << c.strName;
      if( !c.strErr.empty( ) )
      {
        EXPECT_EQ( c.strErr, run.err( ) ) << prog.strBinary << ": " << c.strName;
      }
      else
      {
        EXPECT_EQ( c.strLastErr, lastLine( run.err( ) ) )
          << prog.strBinary << ": " << c.strName;
      }
      EXPECT_EQ( "", run.out( ) ) << prog.strBinary << ": " << c.strName;
    }
}

// -------------------------------------------------------------- signals

namespace
{
  struct SignalCase
  {
    const char *strBinary;
    const char *strFormations;
    const char *strInitHead;   // what the program introduces itself with
    const char *strReply;      // the server's answer
    const char *strAdmitted;   // on standard output once admitted, if any
    const char *strLastLine;   // on standard output at the end
    int         iSignal;
  };

  void PrintTo( const SignalCase &c, std::ostream *os )
  {
    *os << c.strBinary << ( c.iSignal == SIGTERM ? " SIGTERM" : " SIGINT" );
  }

  class ProgramSignalTest : public ::testing::TestWithParam<SignalCase>
  {
  };

  // The next datagram whose text begins with strHead, ignoring others;
  // empty when none comes within the server's wait.
  std::string receiveStartingWith( LoopbackServer &server, const char *strHead )
  {
    for( int i = 0; i < 100; i++ )
    {
      const std::string str = server.receive( );
      if( str.empty( ) || str.rfind( strHead, 0 ) == 0 )
        return str;
    }
    return "";
  }
}

TEST_P( ProgramSignalTest, EndsAsAtTheEndOfAGame )
{
  const SignalCase &c = GetParam( );
  LoopbackServer server;
  ProgramRun run( { binary( c.strBinary ), "-t", "kvo", "-h", "127.0.0.1",
                    "-p", std::to_string( server.port( ) ),
                    "-f", sourceFile( c.strFormations ), "-l", "1",
                    "-o", "action.log" } );
  ASSERT_NE( "", receiveStartingWith( server, c.strInitHead ) ) << run.err( );
  server.send( c.strReply );
  if( *c.strAdmitted != '\0' )
  {
    ASSERT_TRUE( run.waitForOut( c.strAdmitted ) ) << run.out( );
  }
  else
  {
    // the coach asks for its view once it has heard the reply
    ASSERT_EQ( "(eye on)", receiveStartingWith( server, "(eye on)" ) ) << run.err( );
  }

  run.signal( c.iSignal );
  EXPECT_EQ( "(bye)", receiveStartingWith( server, "(bye)" ) );
  ASSERT_TRUE( run.waitForEnd( ) );
  EXPECT_EQ( 0, run.exitStatus( ) ) << run.err( );
  EXPECT_EQ( c.strLastLine, lastLine( run.out( ) ) ) << run.out( );
  expectActionLogClosed( run );
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramSignalTest,
  ::testing::Values(
    SignalCase{ "player", "formations.conf", "(init kvo", "(init l 3 before_kick_off)",
                "Admitted as player 3", "Shutting down player 3", SIGTERM },
    SignalCase{ "player", "formations.conf", "(init kvo", "(init r 5 before_kick_off)",
                "Admitted as player 5", "Shutting down player 5", SIGINT },
    SignalCase{ "coach", "coach-formations.conf", "(init kvo", "(init l ok)", "",
                "Shutting down coach", SIGTERM },
    SignalCase{ "coach", "coach-formations.conf", "(init kvo", "(init r ok)", "",
                "Shutting down coach", SIGINT } ),
  PrintedCaseName( ) );

// ------------------------------------------------------------ no server

namespace
{
struct NoServerCase
{
  const char *strBinary;
  const char *strFormations;
  bool        bSocketOpen;  // a socket takes the inits but never answers
  int         iInits;       // how many inits go out before the end
};

void PrintTo( const NoServerCase &c, std::ostream *os )
{
  *os << c.strBinary << ( c.bSocketOpen ? " silent socket" : " closed port" );
}

class ProgramNoServerTest : public ::testing::TestWithParam<NoServerCase>
{
};
}

// Once the last init goes unanswered, one line on the error stream tells
// where no server was found and after how many inits, and the program ends
// with a non-zero status; it writes nothing else (no rules line, no log
// file complaint, no shutdown line).
TEST_P( ProgramNoServerTest, FailsWithOneLineAfterTheLastInit )
{
  const NoServerCase             &c      = GetParam( );
  std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>( );
  const int                       iPort  = server->port( );
  if( !c.bSocketOpen )
    server.reset( );  // the port is free: nothing listens there
  ProgramRun run( { binary( c.strBinary ), "-t", "kvo", "-h", "127.0.0.1", "-p",
                    std::to_string( iPort ), "-f",
                    sourceFile( c.strFormations ) } );
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  EXPECT_EQ( 1, run.exitStatus( ) ) << run.err( );

  const std::string strLine = "(main) no server answered at 127.0.0.1:" +
                              std::to_string( iPort ) + " after " +
                              std::to_string( c.iInits ) +
                              ( c.iInits == 1 ? " init" : " inits" );
  const std::string strErr = run.err( );
  EXPECT_EQ( strLine, lastLine( strErr ) ) << strErr;
  EXPECT_EQ( 1, countLinesWith( strErr, "no server answered" ) ) << strErr;
  EXPECT_EQ( 0, countLinesWith( strErr, "logfile" ) ) << strErr;
  EXPECT_EQ( 0, countLinesWith( strErr, "log file" ) ) << strErr;
  EXPECT_EQ( "", run.out( ) );
  if( server )
  {
    const std::vector<std::string> inits = server->drain( );
    EXPECT_EQ( static_cast<std::size_t>( c.iInits ), inits.size( ) );
    for( const std::string &str : inits )
      EXPECT_EQ( 0u, str.rfind( "(init kvo", 0 ) ) << str;
  }
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramNoServerTest,
  ::testing::Values( NoServerCase{ "player", "formations.conf", true, 6 },
                     NoServerCase{ "player", "formations.conf", false, 6 },
                     NoServerCase{ "coach", "coach-formations.conf", true, 6 },
                     NoServerCase{ "coach", "coach-formations.conf", false,
                                   6 } ),
  PrintedCaseName( ) );

// A server that answers every init with an error admits nobody: the
// program ends as without a server, with a non-zero status, and its last
// line says that the server answered, with errors only, after the errors
// themselves.
namespace
{
struct RefusedCase
{
  const char *strBinary;
  const char *strFormations;
  int         iInits;   // how many inits go out before the end
};

void PrintTo( const RefusedCase &c, std::ostream *os )
{
  *os << c.strBinary;
}

class ProgramRefusedTest : public ::testing::TestWithParam<RefusedCase>
{
};
}

TEST_P( ProgramRefusedTest, FailsWithOneLineThatTheServerOnlyAnsweredWithErrors )
{
  const RefusedCase &c     = GetParam( );
  const char *const  ERROR = "(error no_more_team_or_player_or_goalie)";
  LoopbackServer     server;
  ProgramRun run( { binary( c.strBinary ), "-t", "kvo", "-h", "127.0.0.1", "-p",
                    std::to_string( server.port( ) ), "-f",
                    sourceFile( c.strFormations ) } );
  for( int i = 0; i < c.iInits; i++ )
  {
    ASSERT_NE( "", receiveStartingWith( server, "(init kvo" ) )
      << "init " << i + 1 << ": " << run.err( );
    server.send( ERROR );
  }
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  EXPECT_EQ( 1, run.exitStatus( ) ) << run.err( );

  const std::string strLine =
    "(main) the server at 127.0.0.1:" + std::to_string( server.port( ) ) +
    " answered only with errors, no admission after " +
    std::to_string( c.iInits ) + ( c.iInits == 1 ? " init" : " inits" );
  const std::string strErr = run.err( );
  EXPECT_EQ( strLine, lastLine( strErr ) ) << strErr;
  EXPECT_EQ( c.iInits, countLinesWith( strErr, ERROR ) ) << strErr;
  EXPECT_EQ( 0, countLinesWith( strErr, "no server answered" ) ) << strErr;
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramRefusedTest,
  ::testing::Values( RefusedCase{ "player", "formations.conf", 6 },
                     RefusedCase{ "coach", "coach-formations.conf", 6 } ),
  PrintedCaseName( ) );

// -------------------------------------------------------------- admission

namespace
{
const char *const RULES_ANSWERED =
  "Server rules: classic (a backward dash goes out as (dash -POWER)), "
  "as the server's player parameters show";

struct AdmissionCase
{
  const char              *strName;
  std::vector<std::string> args;          // the number or the reconnect
  const char              *strAdmission;  // what the player sends first
  const char              *strReply;      // empty: stopped before a reply
  std::vector<std::string> lines;         // on standard output, in order
};

// A run stopped before its admission has not played: it ends with the
// status a shell gives for the signal, without the rules line and without
// asking the server for the other clients' languages.
const int STATUS_STOPPED = 128 + SIGTERM;

void PrintTo( const AdmissionCase &c, std::ostream *os )
{
  *os << c.strName;
}

class PlayerAdmissionTest : public ::testing::TestWithParam<AdmissionCase>
{
};
}

// What the player prints from its admission to its end: the number and side
// the server gave it, the place it plays when that number is not the one it
// was started for, and the rules line, which follows the server's
// parameters, and the clang request. Answered, the player waits one second
// (the client conf's server_time_out) for the server's first sense and ends
// as after a server's silence; unanswered, it is stopped with SIGTERM once
// its init has come, and prints neither.
TEST_P( PlayerAdmissionTest, PrintsTheAdmissionThePlaceAndTheRules )
{
  const AdmissionCase     &c = GetParam( );
  TempDir                  dir( "kvo-admission" );
  const std::string        strConf = dir.write( "client.conf",
                                                "server_time_out : 1\n" );
  LoopbackServer           server;
  std::vector<std::string> args = { binary( "player" ),
                                    "-t",
                                    "kvo",
                                    "-h",
                                    "127.0.0.1",
                                    "-p",
                                    std::to_string( server.port( ) ),
                                    "-f",
                                    sourceFile( "formations.conf" ),
                                    "-c",
                                    strConf };
  args.insert( args.end( ), c.args.begin( ), c.args.end( ) );
  ProgramRun run( args );
  ASSERT_EQ( c.strAdmission, server.receive( ) ) << run.err( );
  if( *c.strReply != '\0' )
    server.send( c.strReply );
  else
    run.signal( SIGTERM );
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  const bool bAnswered = *c.strReply != '\0';
  EXPECT_EQ( bAnswered ? 0 : STATUS_STOPPED, run.exitStatus( ) ) << run.err( );
  const std::vector<std::string> sent = server.drain( );
  EXPECT_EQ( bAnswered ? 1 : 0,
             std::count_if( sent.begin( ), sent.end( ),
                            []( const std::string &str )
                            { return str.rfind( "(clang (ver 8 8))", 0 ) == 0; } ) );

  // the expected lines in their order, other lines between them allowed
  const std::string strOut = run.out( );
  std::size_t       iFrom  = 0;
  for( const std::string &strLine : c.lines )
  {
    const std::size_t i = strOut.find( strLine + "\n", iFrom );
    ASSERT_NE( std::string::npos, i ) << strLine << " in\n" << strOut;
    EXPECT_TRUE( i == 0 || strOut[i - 1] == '\n' ) << strLine;
    iFrom = i + strLine.size( );
  }
  EXPECT_EQ( bAnswered ? 1 : 0, countLinesWith( strOut, "Server rules: " ) )
    << strOut;
  EXPECT_EQ( std::string::npos, run.err( ).find( "no server answered" ) )
    << run.err( );
}

INSTANTIATE_TEST_SUITE_P(
  Replies, PlayerAdmissionTest,
  ::testing::Values(
    AdmissionCase{ "the number it was started for",
                   { "-n", "3" },
                   "(init kvo (version 9.300000))",
                   "(init l 3 before_kick_off)",
                   { "Admitted as player 3 on the left side", RULES_ANSWERED,
                     "Shutting down player 3" } },
    AdmissionCase{ "another number",
                   { "-n", "2" },
                   "(init kvo (version 9.300000))",
                   "(init l 5 before_kick_off)",
                   { "Admitted as player 5 on the left side",
                     "Playing the place of number 5 (started for number 2)",
                     RULES_ANSWERED, "Shutting down player 5" } },
    AdmissionCase{ "a reconnect",
                   { "-n", "4", "-r", "4" },
                   "(reconnect kvo 4)",
                   "(reconnect r play_on)",
                   { "Admitted as player 4 on the right side", RULES_ANSWERED,
                     "Shutting down player 4" } },
    AdmissionCase{ "stopped before a reply",
                   { "-n", "3" },
                   "(init kvo (version 9.300000))",
                   "",
                   { } } ),
  PrintedCaseName( ) );

// ------------------------------------------------- start-up input files

namespace
{
struct StartUpFileCase
{
  const char *strBinary;
  const char *strFormations;
  const char *strOption;   // the settings file option
  int         iSignal;     // the signal the start-up is stopped with
};

void PrintTo( const StartUpFileCase &c, std::ostream *os )
{
  *os << c.strBinary << " " << c.strOption
      << ( c.iSignal == SIGTERM ? " SIGTERM" : " SIGINT" );
}

class ProgramStartUpFileTest : public ::testing::TestWithParam<StartUpFileCase>
{
};

std::vector<std::string> startUpArgs( const StartUpFileCase &c, int iPort,
                                      const std::string &strFile )
{
  return { binary( c.strBinary ), "-t", "kvo", "-h", "127.0.0.1", "-p",
           std::to_string( iPort ), "-f", sourceFile( c.strFormations ),
           c.strOption, strFile };
}
}

// A device or a FIFO without a writer given as a settings file neither
// blocks the start-up nor fills the memory: it is refused with its line,
// and the program goes on with its defaults to introduce itself.
TEST_P( ProgramStartUpFileTest, SettingsFileThatIsNoRegularFileIsRefused )
{
  const StartUpFileCase &c = GetParam( );
  TempDir                dir( "kvo-settings" );
  const std::string      strFifo = dir.file( "fifo" );
  ASSERT_EQ( 0, mkfifo( strFifo.c_str( ), 0600 ) );
  for( const std::string &strFile : { std::string( "/dev/zero" ), strFifo } )
  {
    LoopbackServer server;
    ProgramRun     run( startUpArgs( c, server.port( ), strFile ) );
    ASSERT_NE( "", receiveStartingWith( server, "(init kvo" ) )
      << strFile << ": " << run.err( );
    EXPECT_EQ( 1, countLinesWith( run.err( ),
                                  "(GenericValues::readValues) Could not open "
                                  "file '" + strFile +
                                    "': is not a regular file" ) )
      << run.err( );
  }
}

// A settings file larger than any real one (a sparse file of a terabyte,
// zeros only, one line that never ends) is refused with one line before
// anything of it is read, and the program goes on with its defaults to
// introduce itself; stopped by SIGINT or SIGTERM before the server answers,
// it ends with the status a shell gives for the signal.
TEST_P( ProgramStartUpFileTest, SettingsFileLargerThanAnyIsRefusedBeforeItIsRead )
{
  const StartUpFileCase &c = GetParam( );
  TempDir                dir( "kvo-settings" );
  const std::string      strEndless = dir.write( "endless.conf", "" );
  ASSERT_EQ( 0, truncate( strEndless.c_str( ), 1LL << 40 ) );
  LoopbackServer server;
  ProgramRun     run( startUpArgs( c, server.port( ), strEndless ) );
  ASSERT_NE( "", receiveStartingWith( server, "(init kvo" ) ) << run.err( );
  EXPECT_EQ( 1, countLinesWith( run.err( ),
                                "(GenericValues::readValues) Could not open "
                                "file '" + strEndless +
                                  "': is larger than 1048576 bytes" ) )
    << run.err( );
  EXPECT_EQ( 0, countLinesWith( run.err( ), "line longer than" ) ) << run.err( );

  run.signal( c.iSignal );
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  EXPECT_EQ( 128 + c.iSignal, run.exitStatus( ) ) << run.err( );
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramStartUpFileTest,
  ::testing::Values(
    StartUpFileCase{ "player", "formations.conf", "-c", SIGINT },
    StartUpFileCase{ "player", "formations.conf", "-s", SIGTERM },
    StartUpFileCase{ "coach", "coach-formations.conf", "-s", SIGINT },
    StartUpFileCase{ "coach", "coach-formations.conf", "-c", SIGTERM } ),
  PrintedCaseName( ) );

// ------------------------------------------------------------- team name

namespace
{
struct TeamNameCase
{
  const char *strName;
  std::string strTeam;
  bool        bSent;   // the server reads it: the init goes out with it
};

const TeamNameCase TEAM_NAMES[] = {
  { "the team", "KVO", true },
  { "its second side", "KVO2", true },
  { "lower case", "kvo", true },
  { "every sign from + to /", "+,-./", true },
  { "the signs from : to @", ":;<=>?@", true },
  { "the signs from [ to _", "[\\]^_", true },
  { "fifteen characters", "abcdefghijklmno", true },
  { "an init rewritten", "x) (goalie", false },
  { "a blank", "a b", false },
  { "an opening parenthesis", "a(", false },
  { "quotes", "\"kvo\"", false },
  { "a new line", "kvo\n(bye)", false },
  { "a tab", "a\tb", false },
  { "sixteen characters", "abcdefghijklmnop", false },
  { "empty", "", false },
  { "the sign below +", "a*", false },
  { "the sign above _", "a`", false },
  { "a sign above z", "a{", false },
  { "a byte beyond ASCII", "\xc3\xa9", false },
};
}

// The player and the coach send a team name only when the server reads it
// as one; any other is refused with one line and status 1 before anything
// goes out, so that no option can write its own text into the init.
TEST( ProgramStartStopTest, TeamNameTheServerWouldNotReadIsRefusedBeforeTheInit )
{
  for( const Program &prog : PROGRAMS )
    for( const TeamNameCase &c : TEAM_NAMES )
    {
      LoopbackServer server;
      ProgramRun     run( { binary( prog.strBinary ), "-t", c.strTeam, "-h",
                            "127.0.0.1", "-p", std::to_string( server.port( ) ),
                            "-f", sourceFile( prog.strFormations ) } );
      const std::string strWhere = std::string( prog.strBinary ) + ": " + c.strName;
      if( c.bSent )
      {
        EXPECT_EQ( "(init " + c.strTeam + " (version 9.300000))",
                   server.receive( ) )
          << strWhere << ": " << run.err( );
        continue;
      }
      ASSERT_TRUE( run.waitForEnd( ) ) << strWhere;
      EXPECT_EQ( 1, run.exitStatus( ) ) << strWhere;
      const std::string strErr = run.err( );
      EXPECT_EQ( 0u, strErr.rfind( "(main) team name '", 0 ) ) << strWhere << ": " << strErr;
      EXPECT_EQ( 1, std::count( strErr.begin( ), strErr.end( ), '\n' ) )
        << strWhere << ": " << strErr;
      EXPECT_TRUE( server.drain( ).empty( ) ) << strWhere;
    }
}

// ------------------------------------------------ timing values from outside

namespace
{
struct TimingCase
{
  const char *strName;
  const char *strBinary;
  const char *strFormations;
  const char *strConf;    // a server conf file's text; empty: none
  const char *strReply;   // the server's reply to the init
  const char *strParams;  // then the server's parameters; empty: none
  const char *strNext;    // what the program sends next
  const char *strRefusal; // on the error stream
};

void PrintTo( const TimingCase &c, std::ostream *os )
{
  *os << c.strBinary << " " << c.strName;
}

class ProgramTimingValueTest : public ::testing::TestWithParam<TimingCase>
{
};

const char *const STEP_REFUSAL =
  "(GenericValueT::setValue) value '2147483647' for 'simulator_step' is "
  "outside its range 1 to 1000; the value in force is kept\n";
}

// A step that no server has, from a server conf file or from the server's
// parameters, is refused with one line where it comes in, and the program
// goes on with the step in force: it introduces itself and asks for the
// clients' languages at once instead of sleeping for weeks, and a stop
// signal then ends it as at the end of a game.
TEST_P( ProgramTimingValueTest, StepNoServerHasIsRefusedAndTheProgramGoesOn )
{
  const TimingCase &c = GetParam( );
  TempDir           dir( "kvo-timing" );
  LoopbackServer    server;
  std::vector<std::string> args = { binary( c.strBinary ), "-t", "kvo", "-h",
                                    "127.0.0.1", "-p",
                                    std::to_string( server.port( ) ), "-f",
                                    sourceFile( c.strFormations ) };
  if( *c.strConf != '\0' )
  {
    args.push_back( "-s" );
    args.push_back( dir.write( "server.conf", c.strConf ) );
  }
  ProgramRun run( args );
  ASSERT_NE( "", receiveStartingWith( server, "(init kvo" ) ) << run.err( );
  server.send( c.strReply );
  if( *c.strParams != '\0' )
    server.send( c.strParams );
  if( *c.strNext != '\0' )
  {
    ASSERT_NE( "", receiveStartingWith( server, c.strNext ) ) << run.err( );
  }
  EXPECT_TRUE( run.waitForErr( c.strRefusal ) ) << run.err( );
  EXPECT_EQ( 1, countLinesWith( run.err( ), "GenericValueT" ) ) << run.err( );

  run.signal( SIGTERM );
  EXPECT_EQ( "(bye)", receiveStartingWith( server, "(bye)" ) );
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  EXPECT_EQ( 0, run.exitStatus( ) ) << run.err( );
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramTimingValueTest,
  ::testing::Values(
    TimingCase{ "server conf", "player", "formations.conf",
                "simulator_step : 2147483647\n", "(init l 3 before_kick_off)",
                "", "(clang (ver 8 8))", STEP_REFUSAL },
    TimingCase{ "server conf", "coach", "coach-formations.conf",
                "simulator_step : 2147483647\n", "(init l ok)", "", "(eye on)",
                STEP_REFUSAL },
    TimingCase{ "server parameters", "player", "formations.conf", "",
                "(init l 3 before_kick_off)",
                "(server_param (simulator_step 2147483647))",
                "(clang (ver 8 8))", STEP_REFUSAL } ),
  PrintedCaseName( ) );

// -------------------------------------------------- stopped before a reply

namespace
{
struct StoppedCase
{
  const char *strBinary;
  const char *strFormations;
  int         iSignal;
};

void PrintTo( const StoppedCase &c, std::ostream *os )
{
  *os << c.strBinary << ( c.iSignal == SIGTERM ? " SIGTERM" : " SIGINT" );
}

class ProgramStoppedBeforeReplyTest : public ::testing::TestWithParam<StoppedCase>
{
};
}

// A program stopped after its init but before the server answered it has
// not played: the player and the coach alike end with the status a shell
// gives for the signal (128 + its number), after the "(bye)".
TEST_P( ProgramStoppedBeforeReplyTest, EndsWithTheStatusOfTheSignal )
{
  const StoppedCase &c = GetParam( );
  LoopbackServer     server;
  ProgramRun run( { binary( c.strBinary ), "-t", "kvo", "-h", "127.0.0.1",
                    "-p", std::to_string( server.port( ) ), "-f",
                    sourceFile( c.strFormations ) } );
  ASSERT_NE( "", receiveStartingWith( server, "(init kvo" ) ) << run.err( );
  run.signal( c.iSignal );
  EXPECT_EQ( "(bye)", receiveStartingWith( server, "(bye)" ) );
  ASSERT_TRUE( run.waitForEnd( ) ) << run.err( );
  EXPECT_EQ( 128 + c.iSignal, run.exitStatus( ) ) << run.err( );
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramStoppedBeforeReplyTest,
  ::testing::Values( StoppedCase{ "player", "formations.conf", SIGTERM },
                     StoppedCase{ "player", "formations.conf", SIGINT },
                     StoppedCase{ "coach", "coach-formations.conf", SIGTERM },
                     StoppedCase{ "coach", "coach-formations.conf", SIGINT } ),
  PrintedCaseName( ) );

// ------------------------------------------------------------- console

namespace
{
// A pipe whose ends are closed on exec (the child's standard input is a
// copy of the reading end) and, at the latest, with the object.
class InputPipe
{
  int m_fd[2] = { -1, -1 };

public:
  InputPipe( ) { EXPECT_EQ( 0, pipe2( m_fd, O_CLOEXEC ) ); }
  ~InputPipe( )
  {
    closeReading( );
    closeWriting( );
  }
  InputPipe( const InputPipe & ) = delete;
  InputPipe &operator=( const InputPipe & ) = delete;

  int  reading( ) const { return m_fd[0]; }
  bool write( const std::string &str ) const
  {
    return ::write( m_fd[1], str.data( ), str.size( ) ) ==
           static_cast<ssize_t>( str.size( ) );
  }
  void closeReading( ) { closeEnd( 0 ); }
  void closeWriting( ) { closeEnd( 1 ); }

private:
  void closeEnd( int i )
  {
    if( m_fd[i] >= 0 )
      close( m_fd[i] );
    m_fd[i] = -1;
  }
};

// How a program's console is driven: a line that goes to the server as
// typed, then one whose answer shows the console back at its read.
struct ConsoleProgram
{
  const char *strBinary;
  const char *strFormations;
  const char *strInitHead;   // how the init it sends first begins, or nullptr
  const char *strFirstLines;
  const char *strOutStart;   // what standard output begins with
  const char *strIdleStream; // "out" or "err": where the answer comes
  const char *strIdleSign;   // the end of the answer
  const char *strIdleOut;    // what standard output ends with then
  const char *strSignalOut;  // what it adds on standard output at a signal
  const char *strErr;        // the whole error stream
};

void PrintTo( const ConsoleProgram &p, std::ostream *os )
{
  *os << p.strBinary;
}

// The player's help ends with its last command; the coach has no help,
// but a move with a coordinate beyond every double is refused at once.
const ConsoleProgram CONSOLE_PROGRAMS[] = {
  { "player", "formations.conf", nullptr, "(move 1 2)\nh\n",
    "after fgets: (move 1 2)\nafter fgets: h\n", "out", " w(orldmodel)\n",
    " w(orldmodel)\n", "", "" },
  { "coach", "coach-formations.conf", "(init kvo", "(move 1 2)\nm 1e+999 0 1\n",
    "after fgets: (move 1 2)\nsend: (move 1 2)\nafter fgets: m 1e+999 0 1\n",
    "err", "not finite\n", "after fgets: m 1e+999 0 1\n", "Shutting down coach\n",
    "(BasicCoach::executeStringCommand) move not sent: coordinates are not "
    "finite\n" } };

struct ConsoleCase
{
  const char *strName;
  const char *strInput;     // written to the console once it reads again
  bool        bEndInput;    // then the input is closed
  int         iSignal;      // then sent, 0 for none
  int         iStatus;      // the exit status
  const char *strOutEnd;    // what standard output ends with
};

void PrintTo( const ConsoleCase &c, std::ostream *os )
{
  *os << c.strName;
}

class ConsoleModeTest
  : public ::testing::TestWithParam<std::tuple<ConsoleProgram, ConsoleCase>>
{
};

bool endsWith( const std::string &str, const std::string &strEnd )
{
  return str.size( ) >= strEnd.size( ) &&
         str.compare( str.size( ) - strEnd.size( ), strEnd.size( ), strEnd ) == 0;
}
}

// The player and the coach in a console mode (commands from standard
// input) end at "q" and at the end of their input, and a stop signal ends
// them as well while their input is open and idle: they say "(bye)" to the
// server and, never admitted, end with the status a shell gives for the
// signal, their action log complete.
TEST_P( ConsoleModeTest, EndsAtQuitEndOfInputOrAStopSignal )
{
  const ConsoleProgram &p = std::get<0>( GetParam( ) );
  const ConsoleCase    &c = std::get<1>( GetParam( ) );
  LoopbackServer server( { p.strInitHead != nullptr ? p.strInitHead : "(move " } );
  InputPipe      input;
  ProgramRun run( { binary( p.strBinary ), "-mode", "1", "-t", "kvo", "-h",
                    "127.0.0.1", "-p", std::to_string( server.port( ) ),
                    "-f", sourceFile( p.strFormations ), "-l", "1",
                    "-o", "action.log" },
                  input.reading( ) );
  input.closeReading( );
  if( p.strInitHead != nullptr )
  {
    ASSERT_EQ( 0u, server.receive( ).find( p.strInitHead ) ) << run.err( );
  }
  ASSERT_TRUE( input.write( p.strFirstLines ) );
  ASSERT_EQ( "(move 1 2)", server.receive( ) ) << run.err( );
  ASSERT_TRUE( run.waitFor( p.strIdleStream, p.strIdleSign ) )
    << run.out( ) << run.err( );

  ASSERT_TRUE( input.write( c.strInput ) );
  if( c.bEndInput )
    input.closeWriting( );
  if( c.iSignal != 0 )
  {
    run.signal( c.iSignal );
    EXPECT_EQ( "(bye)", server.receive( ) ) << run.err( );
  }
  ASSERT_TRUE( run.waitForEnd( ) ) << c.strName << ": still running";
  EXPECT_EQ( c.iStatus, run.exitStatus( ) ) << run.err( );
  const std::string strOut = run.out( );
  EXPECT_EQ( 0u, strOut.find( p.strOutStart ) ) << strOut;
  EXPECT_TRUE( endsWith( strOut, std::string( p.strIdleOut ) +
                                   ( c.iSignal != 0 ? p.strSignalOut : "" ) +
                                   c.strOutEnd ) )
    << strOut;
  EXPECT_EQ( p.strErr, run.err( ) );
  if( c.iSignal == 0 )
  {
    EXPECT_TRUE( server.drain( ).empty( ) );
  }
  expectActionLogClosed( run );
}

INSTANTIATE_TEST_SUITE_P(
  Ends, ConsoleModeTest,
  ::testing::Combine(
    ::testing::ValuesIn( CONSOLE_PROGRAMS ),
    ::testing::Values(
      ConsoleCase{ "SIGTERM while the input is idle", "", false, SIGTERM,
                   128 + SIGTERM, "" },
      ConsoleCase{ "SIGINT while the input is idle", "", false, SIGINT,
                   128 + SIGINT, "" },
      ConsoleCase{ "quit with the input open", "q\n", false, 0, 0,
                   "after fgets: q\n" },
      ConsoleCase{ "end of the input", "", true, 0, 0, "" } ) ),
  PrintedCaseName( ) );

// ------------------------------------------------- log files on a full disk

// A short game on the stand-in with a player whose action and draw logs
// and a coach whose action log cannot be written (/dev/full): each file is
// named once on the program's error stream, with the reason, and the
// programs play to the end of the game as usual.
TEST( ProgramStartStopTest, LogFilesThatCannotBeWrittenAreNamedOnceEach )
{
  const std::string strStandin = binary( "sim/standin" );
  if( access( strStandin.c_str( ), X_OK ) != 0 )
    GTEST_SKIP( ) << "the stand-in is not built";
  ProgramRun standin( { strStandin,
                        "--port",
                        "0",
                        "--coach-port",
                        "0",
                        "--olcoach-port",
                        "0",
                        "--sync",
                        "--step",
                        "10",
                        "--half-time",
                        "50",
                        "--halves",
                        "1",
                        "--expect-players",
                        "1",
                        "--expect-coaches",
                        "1",
                        "--kickoff-wait",
                        "1",
                        "--start-timeout",
                        "60" } );
  ASSERT_TRUE( standin.waitForOut( "\n" ) ) << standin.err( );
  std::istringstream ports( standin.out( ) );
  std::string        strPlayerPort, strCoachPort;
  ports.ignore( 64, '=' );
  std::getline( ports, strPlayerPort, ' ' );
  ports.ignore( 64, '=' );
  ports.ignore( 64, '=' );
  std::getline( ports, strCoachPort, '\n' );
  ProgramRun player( { binary( "player" ), "-t", "kvo", "-h", "127.0.0.1", "-p",
                       strPlayerPort, "-f", sourceFile( "formations.conf" ),
                       "-o", "/dev/full", "-l", "1..1000", "-a", "/dev/full",
                       "-d", "1..1000" } );
  ProgramRun coach( { binary( "coach" ), "-t", "kvo", "-h", "127.0.0.1", "-p",
                      strCoachPort, "-f", sourceFile( "coach-formations.conf" ),
                      "-o", "/dev/full", "-l", "1..1000" } );
  ASSERT_TRUE( standin.waitForEnd( ) ) << standin.out( );
  EXPECT_NE( std::string::npos,
             standin.out( ).find( "final score: kvo 0 - 0 -" ) )
    << standin.out( );
  ASSERT_TRUE( player.waitForEnd( ) );
  ASSERT_TRUE( coach.waitForEnd( ) );
  EXPECT_EQ( 0, player.exitStatus( ) ) << player.err( );
  EXPECT_EQ( 0, coach.exitStatus( ) ) << coach.err( );
  const std::string strFull = " log file /dev/full: No space left on device";
  EXPECT_EQ( 1, countLinesWith( player.err( ), "(LogFile) cannot write the "
                                               "action" +
                                                 strFull ) )
    << player.err( );
  EXPECT_EQ( 1, countLinesWith( player.err( ), "(LogFile) cannot write the "
                                               "draw" +
                                                 strFull ) )
    << player.err( );
  EXPECT_EQ( 1, countLinesWith( coach.err( ), "(LogFile) cannot write the "
                                              "action" +
                                                strFull ) )
    << coach.err( );
  // and nothing else about them
  EXPECT_EQ( 3, countLinesWith( player.err( ) + coach.err( ), "/dev/full" ) );
}
