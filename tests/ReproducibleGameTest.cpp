// The same seeded synchronous game on the stand-in, played twice with the
// same build and options, gives the same truth log: every record after the
// header, from the first step before the kick-off on. Teams of 11 with both
// coaches, on the classic profile and on the current server's. A difference
// is told by its line and the two records; the logs of a failed pair of
// games are kept (the test says where).

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const int CYCLES = 500;
const int SEED   = 5;

bool isExecutable( const std::string &strFile )
{
  return access( strFile.c_str( ), X_OK ) == 0;
}

bool areProgramsBuilt( const std::string &strBuild )
{
  return isExecutable( strBuild + "/player" ) &&
         isExecutable( strBuild + "/coach" ) &&
         isExecutable( strBuild + "/sim/standin" );
}

// The truth log's records: every line after the header's "#" lines.
std::vector<std::string> readRecords( const std::string &strFile )
{
  std::vector<std::string> records;
  std::ifstream            in( strFile );
  std::string              strLine;
  bool                     bHeader = true;
  while( std::getline( in, strLine ) )
  {
    bHeader = bHeader && !strLine.empty( ) && strLine[0] == '#';
    if( !bHeader )
      records.push_back( strLine );
  }
  return records;
}

std::string readFile( const std::string &strFile )
{
  std::ifstream in( strFile );
  return std::string( std::istreambuf_iterator<char>( in ),
                      std::istreambuf_iterator<char>( ) );
}

// Plays the seeded game with its logs in strLogs; the runner's status. A
// client that the stand-in does not hear from for 10 s is taken as gone
// (a game that goes on without it is warned about, and fails the test).
int playGame( const std::string &strLogs, bool bCurrentServer )
{
  const std::string strCommand =
    "cd '" + strLogs + "' && KVO_STANDIN_ARGS='--sync-timeout 10000' '" +
    std::string( KVO_SOURCE_DIR ) + "/scripts/run-match' --build '" +
    std::string( KVO_BINARY_DIR ) + "' --sync --seed " +
    std::to_string( SEED ) + " --half-time " + std::to_string( CYCLES ) +
    " --halves 1 --step 20 --timeout 250 --grace 60 --logs '" + strLogs + "'" +
    ( bCurrentServer ? " --current-server" : "" ) + " > run-match.out 2>&1";
  return std::system( strCommand.c_str( ) );
}

// The first line at which the two logs differ, with both records; empty
// when they are the same.
std::string firstDifference( const std::vector<std::string> &a,
                             const std::vector<std::string> &b )
{
  const std::size_t iCommon = std::min( a.size( ), b.size( ) );
  for( std::size_t i = 0; i < iCommon; i++ )
    if( a[i] != b[i] )
      return "record line " + std::to_string( i + 1 ) + ": '" + a[i] +
             "' against '" + b[i] + "'";
  if( a.size( ) != b.size( ) )
    return "one log ends after " + std::to_string( iCommon ) +
           " record lines, the other has " +
           std::to_string( std::max( a.size( ), b.size( ) ) );
  return std::string( );
}

class ReproducibleGameTest : public ::testing::TestWithParam<bool>
{
};

TEST_P( ReproducibleGameTest, SameSeedTwiceGivesTheSameTruthLog )
{
  if( !areProgramsBuilt( KVO_BINARY_DIR ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";
  const bool bCurrentServer = GetParam( );

  const TempDir dir( "kvo-repro-e2e", ::testing::Test::HasFailure );
  ASSERT_FALSE( dir.path( ).empty( ) );
  std::vector<std::string> games[2];
  for( int iGame = 0; iGame < 2; iGame++ )
  {
    const std::string strLogs = dir.path( ) + "/game-" +
                                std::to_string( iGame + 1 );
    ASSERT_EQ( 0, std::system( ( "mkdir -p '" + strLogs + "'" ).c_str( ) ) );
    const int         iStatus = playGame( strLogs, bCurrentServer );
    const std::string strRun  = readFile( strLogs + "/run-match.out" );
    ASSERT_EQ( 0, iStatus ) << strRun;
    ASSERT_EQ( std::string::npos, strRun.find( "crashed" ) ) << strRun;
    games[iGame]              = readRecords( strLogs + "/truth.log" );
    const std::string strLast = "cycle " + std::to_string( CYCLES ) + " ";
    ASSERT_TRUE(
      std::any_of( games[iGame].begin( ), games[iGame].end( ),
                   [&strLast]( const std::string &r )
                   { return r.compare( 0, strLast.size( ), strLast ) == 0; } ) )
      << "the game did not reach cycle " << CYCLES << ": " << strLogs;
    // Both coaches chose their player types before the kick-off.
    EXPECT_EQ( "", readFile( strLogs + "/standin.err" ) );
  }
  EXPECT_EQ( "", firstDifference( games[0], games[1] ) );
}

INSTANTIATE_TEST_SUITE_P( Profiles, ReproducibleGameTest,
                          ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> &info ) {
                            return std::string( info.param ? "CurrentServer"
                                                           : "Classic" );
                          } );
}  // namespace
