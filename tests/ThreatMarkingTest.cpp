// The threat of an opponent, the defenders of the own side and the
// defender's marking decision without a threat list.

#include "LoopbackPlayerFixture.h"

#include <cmath>
#include <algorithm>
#include <memory>

class ThreatMarkingTest : public LoopbackPlayerFixture
{
protected:
  ThreatMarkingTest( )
  {
    startPlayer( );
    setCurrentTime( 50 );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, VecPosition( -30, 5 ) );
    formations.setPlayerInFormation( 2 );
  }
};

// (1 + 2 s) / distance to (-41.5, 0) with the ball above x = -40, to the
// own goal (-52.5, 0) otherwise; s = 1 for the ball's y exactly.
TEST_F( ThreatMarkingTest, ThreatFollowsTheReferencePointAndTheBallsY )
{
  const struct { VecPosition posBall, posOpp; double dExpected; } cases[] = {
    { VecPosition( 0, 10 ),   VecPosition( -38.5, 4 ), 1.0 / 5.0 },
    { VecPosition( 0, 4 ),    VecPosition( -38.5, 4 ), 3.0 / 5.0 },
    { VecPosition( -41, 10 ), VecPosition( -49.5, 4 ), 1.0 / 5.0 },
    { VecPosition( -40, 10 ), VecPosition( -49.5, 4 ), 1.0 / 5.0 },
  };
  for( const auto &c : cases )
  {
    placeBall( c.posBall );
    placePlayer( OBJECT_OPPONENT_9, c.posOpp );
    EXPECT_NEAR( c.dExpected, player->getThreat( OBJECT_OPPONENT_9 ), 1e-9 );
  }
  // On the reference point itself the threat stays finite.
  placeBall( VecPosition( 0, 10 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -41.5, 0 ) );
  EXPECT_TRUE( std::isfinite( player->getThreat( OBJECT_OPPONENT_9 ) ) );
}

TEST_F( ThreatMarkingTest, DefenderListHoldsTheConfidentDefenders )
{
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( -30, 20 ) );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( -30, -6 ), 20 );   // 0.8
  placePlayer( OBJECT_TEAMMATE_6, VecPosition( -30, -20 ) );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 10, 0 ) );          // attacker
  for( ObjectT o : wm( ).getDefenderList( ) )
  {
    const PlayerT pt = wm( ).getPlayerType( o );
    EXPECT_TRUE( pt == PT_DEFENDER_WING || pt == PT_DEFENDER_CENTRAL ||
                 pt == PT_DEFENDER_SWEEPER );
    EXPECT_GE( wm( ).getConfidence( o ), 0.9 );
  }
  const std::list<ObjectT> defenders = wm( ).getDefenderList( );
  EXPECT_EQ( 1, std::count( defenders.begin( ), defenders.end( ),
                            OBJECT_TEAMMATE_2 ) );
  EXPECT_EQ( 1, std::count( defenders.begin( ), defenders.end( ),
                            OBJECT_TEAMMATE_6 ) );
  EXPECT_EQ( 0, std::count( defenders.begin( ), defenders.end( ),
                            OBJECT_TEAMMATE_5 ) );
  EXPECT_EQ( 0, std::count( defenders.begin( ), defenders.end( ),
                            OBJECT_TEAMMATE_9 ) );
}

// With no threat list the defender keeps to its strategic position.
TEST_F( ThreatMarkingTest, WithoutThreatsTheDefenderGoesToItsPlace )
{
  placeBall( VecPosition( 20, 5 ) );
  const VecPosition posStrat = wm( ).getStrategicPosition( );
  placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posStrat + VecPosition( -8, 0 ) );
  const SoccerCommand soc = player->doMarkDecision( );
  EXPECT_EQ( OBJECT_ILLEGAL, player->getMarkOpponent( ) );
  const SoccerCommand expected = player->moveToPos(
    posStrat, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 );
  EXPECT_EQ( expected.commandType, soc.commandType );
  EXPECT_DOUBLE_EQ( expected.dPower, soc.dPower );
}
