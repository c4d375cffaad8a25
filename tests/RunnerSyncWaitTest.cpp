// In a synchronous game of the match runner the stand-in takes its first
// step only once every expected client is there, and a client hears
// nothing that wakes it before that step. Here the right team's goalkeeper
// starts 12 s after its start by the runner (and its field player once it
// is admitted), past the programs' default server time-out of 9 s: the
// left team's players and coach, admitted long before, must wait for the
// first step with the runner's longer time-out, and the game is played
// through with every client.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
const int LATE_SECONDS = 12;

bool isExecutable( const std::string &strFile )
{
  return access( strFile.c_str( ), X_OK ) == 0;
}

// A build folder whose player program starts the goalkeeper of the team
// "Late" late; the stand-in, the coach and the statistics tool are those of
// the build.
bool makeLateBuild( const TempDir &dir, const std::string &strBuild )
{
  const std::string strPlayer = dir.write(
    "build/player",
    "#!/bin/bash\n"
    "[[ \" $* \" == *' -teamname Late '* && \" $* \" == *' -number 1 '* ]] && "
    "sleep " +
      std::to_string( LATE_SECONDS ) +
      "\n"
      "exec '" + strBuild + "/player' \"$@\"\n" );
  return chmod( strPlayer.c_str( ), 0755 ) == 0 &&
         symlink( ( strBuild + "/coach" ).c_str( ),
                  dir.file( "build/coach" ).c_str( ) ) == 0 &&
         symlink( ( strBuild + "/sim" ).c_str( ),
                  dir.file( "build/sim" ).c_str( ) ) == 0;
}

TEST( RunnerSyncWaitTest, ClientsAdmittedEarlyWaitForALateOne )
{
  const std::string strBuild = KVO_BINARY_DIR;
  if( !isExecutable( strBuild + "/player" ) ||
      !isExecutable( strBuild + "/coach" ) ||
      !isExecutable( strBuild + "/sim/standin" ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";

  const TempDir dir( "kvo-sync-wait", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  ASSERT_EQ( 0, mkdir( dir.file( "build" ).c_str( ), 0755 ) );
  ASSERT_TRUE( makeLateBuild( dir, strBuild ) );
  const std::string strLogs    = dir.file( "logs" );
  const std::string strCommand = "cd '" + dir.path( ) + "' && '" +
    std::string( KVO_SOURCE_DIR ) + "/scripts/run-match' --build '" +
    dir.file( "build" ) +
    "' --sync --seed 3 --team-l Early --players-l 2 --team-r Late "
    "--players-r 2 --half-time 30 --halves 1 --logs '" +
    strLogs + "' > run-match.out 2>&1";
  const int         iStatus = std::system( strCommand.c_str( ) );
  const std::string strRun  = readFile( dir.file( "run-match.out" ) );

  ASSERT_EQ( 0, iStatus ) << strRun;
  EXPECT_NE( std::string::npos, strRun.find( "final score: Early " ) )
    << strRun;
  // each early client, and the late one, played the game through
  for( const char *strName :
       { "player-l1", "player-l2", "coach-l", "player-r1", "player-r2" } )
  {
    SCOPED_TRACE( strName );
    EXPECT_EQ( std::string::npos,
               strRun.find( std::string( strName ) + " (pid" ) )
      << strRun;
    EXPECT_EQ( std::string::npos,
               strRun.find( std::string( "stopped: " ) + strName ) )
      << strRun;
  }
  // the stand-in waited for all of them and went on without none
  EXPECT_EQ( "", readFile( strLogs + "/standin.err" ) );
  EXPECT_NE( std::string::npos,
             readFile( strLogs + "/truth.log" )
               .find( "# synchronous game gone on without a client: 0\n" ) );
}
}  // namespace
