// A short synchronous game on the stand-in simulator with 22 player
// processes and the two coaches, played by the match runner: every player
// is admitted with its side and number, plays until the end of the game
// and then shuts down by itself, without a crash or a sanitizer report.
// The share of cycles with a hole is printed. The same on the current
// server's profile: both coaches give every field player a type of its own
// (types above 6 among them), the players take them, and the game runs with
// both coaches to its end. A failed game's logs are kept (the test says
// where).

#include "TeamNumbering.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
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

  const TempDir dir( "kvo-player-e2e", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string &strLogs = dir.path( );
  // Every wait is on events, bounded far above what a loaded machine needs:
  // the kick-off waits for all 22 players, each cycle for every client's
  // "(done)" (a client that misses the 3 s is waited for again in the next
  // cycle; far enough below the players' 9 s server time-out that a slow
  // cycle never leaves the others silent that long), and the run and the
  // players' end after time over have minutes.
  const std::string strCommand =
    "cd '" + strLogs + "' && KVO_PLAYER_ARGS='-loglevel 3' "
    "KVO_STANDIN_ARGS='--start-timeout 300 --sync-timeout 3000' '" +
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
  std::set<std::string> logNames;  // the action logs the players must write
  int iCycles = 0;
  int iHoles  = 0;
  for( const char *strSide : { "l", "r" } )
  {
    std::vector<std::string> outputs;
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
      outputs.push_back( strOut );
      const std::size_t iAt = strOut.find( "Shutting down player " );
      if( iAt != std::string::npos )
        numbers[strSide].insert( std::atoi( strOut.c_str( ) + iAt + 21 ) );
      EXPECT_EQ( std::string::npos, strErr.find( "Sanitizer" ) ) << strErr;
      EXPECT_EQ( std::string::npos, strErr.find( "runtime error" ) ) << strErr;

      // The action log is named by the number the server gave.
      const std::string strSideName = std::string( strSide ) == "l" ? "left"
                                                                    : "right";
      const std::string strLogName =
        std::string( "KVO" ) + ( std::string( strSide ) == "r" ? "2" : "" ) +
        "-" + std::to_string( kvo_e2e::admittedNumber( strOut, strSideName ) ) +
        "-" + strSide + "-actions.log";
      logNames.insert( strLogName );
      const std::string strLog  = readFile( strLogs + "/logfiles/" +
                                            strLogName );
      const int iPasses = countOccurrences( strLog, "start update_all" );
      EXPECT_GT( iPasses, 30 );
      iCycles += iPasses;
      iHoles  += countOccurrences( strLog, "HOLE no action determined" );
    }
    // The goalkeeper has number 1; the field players play the places of
    // the numbers they got.
    EXPECT_TRUE( kvo_e2e::isTeamNumberedRight(
      outputs, std::string( strSide ) == "l" ? "left" : "right" ) );
  }
  const std::set<int> all = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
  EXPECT_EQ( all, numbers["l"] );
  EXPECT_EQ( all, numbers["r"] );
  for( const char *strSide : { "l", "r" } )
  {
    const std::string strErr =
      readFile( strLogs + "/coach-" + strSide + ".err" );
    EXPECT_EQ( std::string::npos, strErr.find( "Sanitizer" ) ) << strErr;
    // The server's admission is no error.
    EXPECT_EQ( std::string::npos, strErr.find( "ok)" ) ) << strErr;
  }
  // The 22 players' logs and nothing else: the coaches, started without
  // log levels, write no log, and no log is named before the number.
  std::set<std::string> files;
  for( const auto &entry :
       std::filesystem::directory_iterator( strLogs + "/logfiles" ) )
    files.insert( entry.path( ).filename( ).string( ) );
  EXPECT_EQ( logNames, files );
  EXPECT_EQ( 22u, logNames.size( ) );
  std::cout << "passes of the control loop: " << iCycles
            << ", holes: " << iHoles << " ("
            << ( iCycles > 0 ? 100.0 * iHoles / iCycles : 0.0 ) << "%)"
            << std::endl;
}

namespace
{
  // The runner's name ("player-l3") of the player of a side that the
  // server admitted as number iNr: on a busy machine two field players may
  // swap numbers, and the one started for number 3 plays number 4.
  std::string playerAdmittedAs( const std::string &strLogs, char cSide,
                                const std::string &strSide, int iNr )
  {
    for( int iStarted = 1; iStarted <= 11; iStarted++ )
    {
      const std::string strBase =
        "player-" + std::string( 1, cSide ) + std::to_string( iStarted );
      if( kvo_e2e::admittedNumber( readFile( strLogs + "/" + strBase + ".out" ),
                                   strSide ) == iNr )
        return strBase;
    }
    return "player-" + std::string( 1, cSide ) + std::to_string( iNr );
  }

  // The last type of each player of a side in the truth log.
  std::map<int, int> lastTypes( const std::string &strTruth, char cSide )
  {
    std::map<int, int> types;
    std::istringstream in( strTruth );
    std::string strLine;
    while( std::getline( in, strLine ) )
    {
      std::istringstream line( strLine );
      std::string strWord, strSide;
      int iNr = 0;
      if( !( line >> strWord >> strSide >> iNr ) || strWord != "player" ||
          strSide.size( ) != 1 || strSide[0] != cSide )
        continue;
      std::string strValue, strLast;
      while( line >> strValue )
        strLast = strValue;  // the type ends the line
      types[iNr] = std::atoi( strLast.c_str( ) );
    }
    return types;
  }

  // "coachmsg: changed player N to type T" lines: N -> T.
  std::map<int, int> coachChanges( const std::string &strErr )
  {
    std::map<int, int> changes;
    const std::string strHead = "coachmsg: changed player ";
    for( std::size_t i = strErr.find( strHead ); i != std::string::npos;
         i = strErr.find( strHead, i + 1 ) )
    {
      int iNr = 0, iType = 0;
      if( std::sscanf( strErr.c_str( ) + i, "coachmsg: changed player %d to type %d",
                       &iNr, &iType ) == 2 )
        changes[iNr] = iType;
    }
    return changes;
  }
}

TEST( PlayerEndToEndTest, CurrentServerGameWithTypesFromBothCoaches )
{
  const std::string strBuild = KVO_BINARY_DIR;
  if( !isExecutable( strBuild + "/player" ) ||
      !isExecutable( strBuild + "/coach" ) ||
      !isExecutable( strBuild + "/sim/standin" ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";

  const TempDir dir( "kvo-current-e2e", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string &strLogs = dir.path( );
  const std::string strCommand =
    "cd '" + strLogs + "' && KVO_PLAYER_ARGS='-loglevel 605' "
    "KVO_STANDIN_ARGS='--start-timeout 300 --sync-timeout 3000' '" +
    std::string( KVO_SOURCE_DIR ) + "/scripts/run-match' --build '" +
    strBuild + "' --sync --half-time 40 --step 20 --timeout 900 --grace 120"
    " --current-server --logs '" + strLogs + "' > run-match.out 2>&1";
  const int iStatus = std::system( strCommand.c_str( ) );
  const std::string strRun = readFile( strLogs + "/run-match.out" );
  EXPECT_EQ( 0, iStatus ) << strRun;
  EXPECT_NE( std::string::npos, strRun.find( "final score: KVO " ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "ended before the game" ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "were stopped" ) ) << strRun;

  const std::string strTruth = readFile( strLogs + "/truth.log" );
  for( const char cSide : { 'l', 'r' } )
  {
    SCOPED_TRACE( std::string( 1, cSide ) );
    const std::string strCoach =
      readFile( strLogs + "/coach-" + std::string( 1, cSide ) + ".err" );
    const std::map<int, int> changes = coachChanges( strCoach );
    // ten field players, each a type of its own, some above 6
    ASSERT_EQ( 10u, changes.size( ) ) << strCoach;
    std::set<int> types;
    for( const auto &change : changes )
      types.insert( change.second );
    EXPECT_EQ( changes.size( ), types.size( ) );
    EXPECT_GT( *types.rbegin( ), 6 );

    const std::map<int, int> truth = lastTypes( strTruth, cSide );
    for( const auto &change : changes )
    {
      SCOPED_TRACE( "player " + std::to_string( change.first ) );
      // the server made the change, and the player took it
      EXPECT_EQ( change.second, truth.at( change.first ) );
      const std::string strLog = readFile(
        strLogs + "/logfiles/KVO" + ( cSide == 'r' ? "2" : "" ) + "-" +
        std::to_string( change.first ) + "-" + std::string( 1, cSide ) +
        "-actions.log" );
      // (what a player logs before its log file is open goes to its
      // standard output: a change can come that early)
      const std::string strTaken = "-> " + std::to_string( change.second ) +
                                   "\n";
      const std::string strBase = playerAdmittedAs(
        strLogs, cSide, cSide == 'l' ? "left" : "right", change.first );
      const std::string strOut = readFile( strLogs + "/" + strBase + ".out" );
      EXPECT_TRUE( strLog.find( strTaken ) != std::string::npos ||
                   strOut.find( strTaken ) != std::string::npos );
      EXPECT_EQ( std::string::npos,
                 readFile( strLogs + "/" + strBase + ".err" )
                   .find( "out of range" ) );
    }
  }
}
