// Our goalkeeper alone on the stand-in (synchronous, seeded), on the
// classic profile and on the current server's: balls rolled slowly at it
// into the penalty area are caught, and after each catch the goalkeeper
// kicks the ball back into play before the referee would drop it. The full
// table of shots is the goalkeeper benchmark's.

#include "../bench/GoalieDriver.h"

#include <gtest/gtest.h>

namespace
{
void expectSlowRollsCaughtAndPlayedOn( bool bCurrentServer )
{
  if( !kvo_goalie::GoalieStand::isAvailable( ) )
    GTEST_SKIP( ) << "stand-in not built";
  kvo_goalie::GoalieStand stand;
  ASSERT_TRUE( stand.start( 7, bCurrentServer ) );

  const std::vector<kvo_goalie::Shot> rolls = kvo_goalie::slowRolls( );
  for( std::size_t i = 0; i < 3 && i < rolls.size( ); i++ )
  {
    const kvo_goalie::Shot &roll = rolls[i];
    kvo_goalie::ShotResult r;
    ASSERT_TRUE( stand.playShot( roll, r ) ) << roll.strName;
    EXPECT_EQ( kvo_goalie::OUTCOME_CATCH, r.outcome )
      << roll.strName << ": " << kvo_goalie::outcomeName( r.outcome );
    if( r.outcome != kvo_goalie::OUTCOME_CATCH )
      continue;
    EXPECT_FALSE( r.bDropped ) << roll.strName;
    EXPECT_GT( r.iKickCycles, 0 ) << roll.strName << ": not back in play";
    EXPECT_LE( r.iMoves, stand.ss.getGoalieMaxMoves( ) ) << roll.strName;
  }
  stand.stop( );
}
}

// One stand-in per process: the world model's update keeps message times
// in function statics (see StandinHarness.h); CTest runs each case alone.
TEST( GoalieEndToEndTest, CatchesSlowBallsAndPutsThemBackIntoPlay )
{
  expectSlowRollsCaughtAndPlayedOn( false );
}

TEST( GoalieEndToEndTest,
      CatchesSlowBallsAndPutsThemBackIntoPlayOnTheCurrentServer )
{
  expectSlowRollsCaughtAndPlayedOn( true );
}
