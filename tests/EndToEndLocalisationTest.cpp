// End to end against the stand-in simulator: after a few cycles of walking
// and turning the agent knows its side, its position and its neck
// direction.

#include "../bench/LocalisationDriver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
  std::string standinBinary( )
  {
    return std::string( KVO_BINARY_DIR ) + "/sim/standin";
  }

  bool isExecutable( const std::string &strFile )
  {
    struct stat st;
    return stat( strFile.c_str( ), &st ) == 0 && ( st.st_mode & S_IXUSR );
  }
}

TEST( EndToEndLocalisationTest, AgentKnowsSidePositionAndNeck )
{
  if( !isExecutable( standinBinary( ) ) )
    GTEST_SKIP( ) << "the stand-in simulator is not built: "
                  << standinBinary( );

  kvo_bench::LocalisationRun run( std::string( KVO_SOURCE_DIR ) +
                                  "/formations.conf", 7 );
  kvo_bench::RunResult result = run.run( standinBinary( ), VA_NORMAL, 40, 7 );
  ASSERT_TRUE( result.bConnected );
  EXPECT_EQ( SIDE_LEFT, result.side );
  EXPECT_EQ( SIDE_LEFT, run.worldModel( ).getSide( ) );
  ASSERT_GE( result.posErrors.size( ), 10u );

  // from the third see on every estimate is close to the truth
  for( std::size_t i = 2; i < result.posErrors.size( ); i++ )
  {
    EXPECT_LT( result.posErrors[i], 1.0 ) << "see " << i;
    EXPECT_LT( result.neckErrors[i], 3.0 ) << "see " << i;
  }
}
