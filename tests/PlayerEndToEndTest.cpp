// A short synchronous game on the stand-in simulator with 22 player
// processes and the two coaches, played by the match runner: every player
// is admitted with its side and number, plays until the end of the game
// and then shuts down by itself, without a crash or a sanitizer report.
// The share of cycles with a hole is printed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
std::string readFile( const std::string &strFile )
{
  std::ifstream in( strFile );
  std::stringstream ss;
  ss << in.rdbuf( );
  return ss.str( );
}

int countOccurrences( const std::string &str, const std::string &strWhat )
{
  int n = 0;
  for( std::size_t i = str.find( strWhat ); i != std::string::npos;
       i = str.find( strWhat, i + strWhat.size( ) ) )
    n++;
  return n;
}

bool isExecutable( const std::string &strFile )
{
  return access( strFile.c_str( ), X_OK ) == 0;
}
}

TEST( PlayerEndToEndTest, ShortSynchronousGameWithBothTeams )
{
  const std::string strBuild = KVO_BINARY_DIR;
  if( !isExecutable( strBuild + "/player" ) ||
      !isExecutable( strBuild + "/coach" ) ||
      !isExecutable( strBuild + "/sim/standin" ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";

  char strDir[] = "/tmp/kvo-player-e2e-XXXXXX";
  ASSERT_NE( nullptr, mkdtemp( strDir ) );
  const std::string strLogs = strDir;
  // Every wait is on events, bounded far above what a loaded machine needs:
  // the kick-off waits for all 22 players, each cycle for every client's
  // "(done)" (below the players' 9 s server time-out), and the run and the
  // players' end after time over have minutes.
  const std::string strCommand =
    "cd '" + strLogs + "' && KVO_PLAYER_ARGS='-loglevel 3' "
    "KVO_STANDIN_ARGS='--start-timeout 300 --sync-timeout 8000' '" +
    std::string( KVO_SOURCE_DIR ) + "/scripts/run-match' --build '" +
    strBuild + "' --sync --half-time 40 --step 20 --timeout 900 --grace 120"
    " --logs '" + strLogs + "' > run-match.out 2>&1";
  const int iStatus = std::system( strCommand.c_str( ) );
  const std::string strRun = readFile( strLogs + "/run-match.out" );
  EXPECT_EQ( 0, iStatus ) << strRun;
  EXPECT_NE( std::string::npos, strRun.find( "final score: KVO " ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "crashed" ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "were stopped" ) ) << strRun;

  const std::string strTruth = readFile( strLogs + "/truth.log" );
  EXPECT_NE( std::string::npos, strTruth.find( "time_over" ) );

  std::map<std::string, std::set<int>> numbers;
  int iCycles = 0;
  int iHoles  = 0;
  for( const char *strSide : { "l", "r" } )
    for( int iNr = 1; iNr <= 11; iNr++ )
    {
      const std::string strBase =
        strLogs + "/player-" + strSide + std::to_string( iNr );
      const std::string strOut = readFile( strBase + ".out" );
      const std::string strErr = readFile( strBase + ".err" );
      SCOPED_TRACE( strBase );
      // Admitted on its side with the number of its place.
      EXPECT_NE( std::string::npos,
                 strTruth.find( std::string( "player " ) + strSide + " " +
                                std::to_string( iNr ) + " " ) );
      // Shut down once, after the end of the game.
      EXPECT_EQ( 1, countOccurrences( strOut, "Shutting down player " ) );
      // The server numbers the players in the order they arrive; the
      // start is staggered by place, but a slow process start can swap
      // neighbours, so only the set of numbers is checked.
      const std::size_t iAt = strOut.find( "Shutting down player " );
      if( iAt != std::string::npos )
        numbers[strSide].insert( std::atoi( strOut.c_str( ) + iAt + 21 ) );
      EXPECT_EQ( std::string::npos, strErr.find( "Sanitizer" ) ) << strErr;
      EXPECT_EQ( std::string::npos, strErr.find( "runtime error" ) ) << strErr;

      const std::string strLog = readFile(
        strLogs + "/logfiles/KVO" + ( std::string( strSide ) == "r" ? "2" : "" ) +
        std::to_string( iNr ) + "-" + strSide + "-actions.log" );
      const int iPasses = countOccurrences( strLog, "start update_all" );
      EXPECT_GT( iPasses, 30 );
      iCycles += iPasses;
      iHoles  += countOccurrences( strLog, "HOLE no action determined" );
    }
  const std::set<int> all = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
  EXPECT_EQ( all, numbers["l"] );
  EXPECT_EQ( all, numbers["r"] );
  for( const char *strSide : { "l", "r" } )
  {
    const std::string strErr =
      readFile( strLogs + "/coach-" + strSide + ".err" );
    EXPECT_EQ( std::string::npos, strErr.find( "Sanitizer" ) ) << strErr;
  }
  std::cout << "passes of the control loop: " << iCycles << ", holes: "
            << iHoles << " ("
            << ( iCycles > 0 ? 100.0 * iHoles / iCycles : 0.0 ) << "%)"
            << std::endl;
  std::cout << "logs in " << strLogs << std::endl;
}
