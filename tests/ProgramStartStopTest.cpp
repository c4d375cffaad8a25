// The player and coach programs as a user starts and stops them: start-up
// values that cannot work are refused at once (one line on the error
// stream, a non-zero exit status), and SIGINT or SIGTERM ends a running
// program as the end of a game does ("(bye)" to the server, the usual last
// line, the log file complete, exit status 0). The programs run as child
// processes against a loopback socket that plays the server; every wait
// is bounded.

#include "CaseNames.h"
#include "LoopbackServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
  const std::chrono::seconds MAX_RUN( 30 );  // longest a run may take

  // A program run as a child with its standard output and error stream in
  // files of a temporary directory.
  class ProgramRun
  {
    TempDir m_dir{ "kvo-program" };
    pid_t   m_pid     = -1;
    int     m_iStatus = -1;

  public:
    explicit ProgramRun( const std::vector<std::string> &args )
    {
      const std::string strOut = m_dir.file( "out" ), strErr = m_dir.file( "err" );
      m_pid = fork( );
      if( m_pid != 0 )
        return;
      const int fdNull = open( "/dev/null", O_RDONLY );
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

  run.signal( c.iSignal );
  EXPECT_EQ( "(bye)", receiveStartingWith( server, "(bye)" ) );
  ASSERT_TRUE( run.waitForEnd( ) );
  EXPECT_EQ( 0, run.exitStatus( ) ) << run.err( );
  EXPECT_EQ( c.strLastLine, lastLine( run.out( ) ) ) << run.out( );
  // the log file was flushed and closed: its first line is there and it
  // ends with a whole line
  const std::string strLog = ProgramRun::read( run.dir( ).file( "action.log" ) );
  EXPECT_NE( std::string::npos,
             strLog.find( "(Connection:connection) Socket connection made with" ) )
    << strLog;
  EXPECT_EQ( '\n', strLog.empty( ) ? '\0' : strLog.back( ) );
}

INSTANTIATE_TEST_SUITE_P(
  Programs, ProgramSignalTest,
  ::testing::Values(
    SignalCase{ "player", "formations.conf", "(init kvo", "(init l 3 before_kick_off)",
                "Shutting down player 3", SIGTERM },
    SignalCase{ "player", "formations.conf", "(init kvo", "(init r 5 before_kick_off)",
                "Shutting down player 5", SIGINT },
    SignalCase{ "coach", "coach-formations.conf", "(init kvo", "(init l ok)",
                "Shutting down coach", SIGTERM },
    SignalCase{ "coach", "coach-formations.conf", "(init kvo", "(init r ok)",
                "Shutting down coach", SIGINT } ),
  PrintedCaseName( ) );
