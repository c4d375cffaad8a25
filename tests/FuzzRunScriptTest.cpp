// fuzz/run stopped while a fuzzer runs: SIGINT to its process group (as a
// terminal's Ctrl-C sends it) or SIGTERM to the script alone ends it at
// once, and it leaves none of the harnesses' temporary input files in the
// temporary folder. The fuzzer here is a stand-in script that writes such a
// file, as a harness does, and waits to be stopped; every wait is bounded.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace
{
const std::chrono::seconds MAX_WAIT( 20 );

// The files under strDir named as the harnesses name their inputs.
int countInputFiles( const std::string &strDir )
{
  int             n = 0;
  std::error_code ec;
  for( const auto &entry :
       std::filesystem::recursive_directory_iterator( strDir, ec ) )
  {
    const std::string strName = entry.path( ).filename( ).string( );
    if( strName.rfind( "kvo-fuzz-", 0 ) == 0 &&
        strName.rfind( "kvo-fuzz-run.", 0 ) != 0 )
      n++;
  }
  return n;
}

bool waitFor( const std::function<bool( )> &done )
{
  const auto deadline = std::chrono::steady_clock::now( ) + MAX_WAIT;
  while( !done( ) )
  {
    if( std::chrono::steady_clock::now( ) > deadline )
      return false;
    std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
  }
  return true;
}
}

TEST( FuzzRunScriptTest, AStopLeavesNoInputFileInTheTemporaryFolder )
{
  for( const bool bGroup : { true, false } )
  {
    const char       *strHow = bGroup ? "SIGINT to the group"
                                      : "SIGTERM to the script";
    const TempDir     dir( "kvo-fuzz-run-test" );
    const std::string strTmp   = dir.path( ) + "/tmp";
    const std::string strReady = dir.file( "ready" );
    std::filesystem::create_directories( strTmp );
    std::filesystem::create_directories( dir.path( ) + "/build/fuzz" );
    const std::string strFuzzer = dir.write(
      "build/fuzz/SettingsFuzzer",
      "#!/bin/sh\n"
      "mktemp \"${TMPDIR:-/tmp}/kvo-fuzz-XXXXXX\" >/dev/null\n"
      "touch \"$READY\"\n"
      "exec sleep 60\n" );
    ASSERT_EQ( 0, chmod( strFuzzer.c_str( ), 0700 ) );

    const pid_t pid = fork( );
    ASSERT_GE( pid, 0 );
    if( pid == 0 )
    {
      setpgid( 0, 0 );
      const int fdNull = open( "/dev/null", O_RDWR );
      dup2( fdNull, STDOUT_FILENO );
      dup2( fdNull, STDERR_FILENO );
      setenv( "TMPDIR", strTmp.c_str( ), 1 );
      setenv( "FUZZERS", "SettingsFuzzer", 1 );
      setenv( "READY", strReady.c_str( ), 1 );
      const std::string strScript = std::string( KVO_SOURCE_DIR ) + "/fuzz/run";
      const std::string strBuild  = dir.path( ) + "/build";
      execl( "/bin/bash", "bash", strScript.c_str( ), strBuild.c_str( ),
             static_cast<char *>( nullptr ) );
      _exit( 127 );
    }
    setpgid( pid, pid );
    const bool bReady = waitFor(
      [&] { return std::filesystem::exists( strReady ); } );
    EXPECT_TRUE( bReady ) << strHow;
    if( bGroup )
      kill( -pid, SIGINT );
    else
      kill( pid, SIGTERM );
    int        iStatus = 0;
    const bool bEnded  = waitFor(
      [&] { return waitpid( pid, &iStatus, WNOHANG ) == pid; } );
    EXPECT_TRUE( bEnded ) << strHow << ": still running";
    if( !bEnded )
    {
      kill( -pid, SIGKILL );
      waitpid( pid, &iStatus, 0 );
    }
    kill( -pid, SIGKILL );  // a fuzzer left behind
    EXPECT_EQ( 0, countInputFiles( strTmp ) ) << strHow;
  }
}
