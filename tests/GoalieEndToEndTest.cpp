// Our goalkeeper on the stand-in (synchronous, seeded), on the classic
// profile and on the current server's: balls rolled slowly at it into the
// penalty area are caught, and after each catch the goalkeeper kicks the
// ball back into play before the referee would drop it. A ball a teammate
// rolls to it is not caught, which would be a back pass, but kicked out of
// the penalty area. The full table of shots is the goalkeeper benchmark's.

#include "../bench/GoalieDriver.h"

#include <gtest/gtest.h>

namespace
{
void expectSlowRollsCaughtAndPlayedOn( bool bCurrentServer )
{
  if( !kvo_goalie::GoalieStand::isAvailable( ) )
    GTEST_SKIP( ) << "stand-in not built";
  kvo_goalie::GoalieStand stand( ::testing::Test::HasFailure );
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

// The teammate stands where the goalkeeper sees it kick: the ball's course
// changes next to it. The stand-in's truth log confirms what the trainer
// saw: the goalkeeper's kick reached the ball, no catch, no back pass.
void expectTeammatesRollsPlayedWithTheFeet( bool bCurrentServer )
{
  if( !kvo_goalie::GoalieStand::isAvailable( ) )
    GTEST_SKIP( ) << "stand-in not built";
  kvo_goalie::GoalieStand stand( ::testing::Test::HasFailure );
  ASSERT_TRUE( stand.start( 7, bCurrentServer, true ) );
  const std::string strTeammate = "l " +
                                  std::to_string( stand.teammateNumber( ) );

  std::vector<kvo_goalie::TeammateRollResult> results;
  for( const kvo_goalie::TeammateRoll &roll : kvo_goalie::teammateRolls( ) )
  {
    kvo_goalie::TeammateRollResult r;
    ASSERT_TRUE( stand.playTeammateRoll( roll, r ) ) << roll.strName;
    std::cout << roll.strName << ": " << r.strEnd << ", goalkeeper's kicks "
              << r.iGoalieKicks << " (cycles " << r.iKickTime << " to "
              << r.iEndTime << ")" << std::endl;
    results.push_back( r );
  }
  stand.stop( );

  const kvo_e2e::Truth truth = stand.truth( );
  ASSERT_FALSE( truth.empty( ) );
  const std::vector<kvo_goalie::TeammateRoll> rolls =
    kvo_goalie::teammateRolls( );
  for( std::size_t i = 0; i < rolls.size( ); i++ )
  {
    SCOPED_TRACE( rolls[i].strName );
    const kvo_goalie::TeammateRollResult &r = results[i];
    ASSERT_TRUE( r.bKicked ) << r.strEnd;
    EXPECT_EQ( 1, kvo_e2e::countEvents( truth, "kick " + strTeammate,
                                        r.iKickTime, r.iEndTime ) );
    EXPECT_FALSE( r.bBackPass );
    EXPECT_FALSE( r.bCaught );
    EXPECT_TRUE( r.bCleared ) << r.strEnd;
    for( const char *strEvent : { "referee back_pass_l", "catch l 1" } )
      EXPECT_EQ(
        0, kvo_e2e::countEvents( truth, strEvent, r.iKickTime, r.iEndTime ) )
        << strEvent;
    EXPECT_GE(
      kvo_e2e::countEvents( truth, "kick l 1", r.iKickTime, r.iEndTime ), 1 )
      << "the goalkeeper did not kick the ball";
  }
}

// The goalkeeper's own free kick in its area, after an offside of the
// opponents or not, a teammate a few metres away: it walks to the ball and
// kicks it, and it does not take the ball of its own kick into its hands
// (a back pass).
void expectOwnFreeKickNotCaught( bool bCurrentServer )
{
  if( !kvo_goalie::GoalieStand::isAvailable( ) )
    GTEST_SKIP( ) << "stand-in not built";
  kvo_goalie::GoalieStand stand( ::testing::Test::HasFailure );
  ASSERT_TRUE( stand.start( 11, bCurrentServer, true ) );
  const struct
  {
    VecPosition posBall;
    bool        bOffside;
  } kicks[] = { { VecPosition( -43.8, 3.9 ), true },
                { VecPosition( -43.8, 3.9 ), false },
                { VecPosition( -40, -6 ), true },
                { VecPosition( -46, 8 ), false } };
  for( const auto &k : kicks )
  {
    SCOPED_TRACE( std::to_string( k.posBall.getX( ) ) + " " +
                  std::to_string( k.posBall.getY( ) ) +
                  ( k.bOffside ? " after offside" : "" ) );
    kvo_goalie::OwnFreeKickResult r;
    ASSERT_TRUE( stand.playOwnFreeKick( k.posBall, k.bOffside,
                                        k.posBall + VecPosition( 7, 4 ), r ) );
    EXPECT_TRUE( r.bTaken ) << r.strEnd;
    EXPECT_GE( r.iKickTime, 0 ) << r.strEnd;
    EXPECT_FALSE( r.bCaught ) << r.strEnd;
    EXPECT_FALSE( r.bBackPass ) << r.strEnd;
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

TEST( GoalieEndToEndTest, ClearsATeammatesRollWithoutABackPass )
{
  expectTeammatesRollsPlayedWithTheFeet( false );
}

TEST( GoalieEndToEndTest,
      ClearsATeammatesRollWithoutABackPassOnTheCurrentServer )
{
  expectTeammatesRollsPlayedWithTheFeet( true );
}

TEST( GoalieEndToEndTest, DoesNotCatchTheBallOfItsOwnFreeKick )
{
  expectOwnFreeKickNotCaught( false );
}

TEST( GoalieEndToEndTest,
      DoesNotCatchTheBallOfItsOwnFreeKickOnTheCurrentServer )
{
  expectOwnFreeKickNotCaught( true );
}
