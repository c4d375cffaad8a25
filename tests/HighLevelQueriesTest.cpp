// Counts, nearest and furthest players, the ball and area predicates and
// the cached search for the fastest player to the ball.

#include "WorldModelFixture.h"

#include <vector>

namespace
{

// Each test starts at cycle 100 with the agent as teammate 7 at the origin. The agent therefore
// belongs to the teammate and player sets, and tests that count or search those sets have to allow
// for it. A player's confidence drops by 0.01 per cycle since it was last seen, so an age of 20
// gives 0.80.
class HighLevelQueriesTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    // The clock is set before the see message and the agent, because both are placed relative to
    // the current cycle.
    setCurrentTime( 100 );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }
};

// ------------------------------------------------------------ counting

TEST_F( HighLevelQueriesTest, CountsOnlyConfidentMembersInsideTheArea )
{
  // Opponent 1 sits on the circle's centre, and opponents 2 and 3 lie just inside and just outside
  // a radius of 3. Opponent 4 would be well inside, so only its low confidence can keep it out of
  // the count.
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 5, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 5, 2.9 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 5, 3.1 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 5, 1 ), 20 );  // 0.80: too old
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 5, 0 ) );

  struct Case { ObjectSetT set; Circle c; int iExpected; };
  // Around (5, 0) with radius 3.0 the distances 0 and 2.9 count and 3.1 does not, which gives 2
  // opponents. With all players teammate 2 makes it 3, while the agent at 5 m stays out. Radius 6
  // around the origin takes in the agent at 0 m and teammate 2 at 5 m.
  const std::vector<Case> cases = {
    { OBJECT_SET_OPPONENTS, Circle( VecPosition( 5, 0 ), 3.0 ), 2 },
    { OBJECT_SET_OPPONENTS, Circle( VecPosition( 5, 0 ), 2.9 ), 1 },  // strict
    { OBJECT_SET_PLAYERS,   Circle( VecPosition( 5, 0 ), 3.0 ), 3 },
    // the agent at the origin is a teammate
    { OBJECT_SET_TEAMMATES, Circle( VecPosition( 0, 0 ), 6.0 ), 2 },
    { OBJECT_SET_OPPONENTS, Circle( VecPosition( -20, 0 ), 3.0 ), 0 },
  };
  for( const Case &c : cases )
    EXPECT_EQ( c.iExpected, wm( ).getNrInSetInCircle( c.set, c.c ) )
      << c.set << " radius " << c.c.getRadius( );

  // The rectangle spans x from 4 to 6 and y from -3 to 3. Opponent 3 misses it by 0.1 m in y, and
  // opponent 4 is inside by position but still too old.
  Rect rect( VecPosition( 4, -3 ), VecPosition( 6, 3 ) );
  EXPECT_EQ( 2, wm( ).getNrInSetInRectangle( OBJECT_SET_OPPONENTS, &rect ) );
  // without a rectangle every opponent above the threshold counts
  EXPECT_EQ( 3, wm( ).getNrInSetInRectangle( OBJECT_SET_OPPONENTS, nullptr ) );
}

// A point counts when its distance from the axis is below the widening factor times its distance
// along the axis, and when its straight distance from the apex is below the length of the axis.
// The far end is thus an arc and not a flat edge, which the two cases near x = 20 tell apart.
TEST_F( HighLevelQueriesTest, ConeWidensFromItsApex )
{
  // Cone from (0,0) to (20,0) widening 0.5 m per metre.
  struct Case { VecPosition pos; bool bInside; };
  const std::vector<Case> cases = {
    { VecPosition( 10, 4.9 ), true },     // 4.9 < 0.5 * 10
    { VecPosition( 10, 5.1 ), false },
    { VecPosition( 2, 0.9 ), true },      // 0.9 < 1.0
    { VecPosition( 2, 1.1 ), false },
    { VecPosition( -2, 0.1 ), false },    // behind the apex
    { VecPosition( 19.9, 1 ), true },     // |P - start| = 19.925 < 20
    { VecPosition( 19.99, 1.5 ), false }, // |P - start| = 20.046
    { VecPosition( 21, 0 ), false },      // beyond the end
  };
  for( const Case &c : cases )
  {
    // A new world model drops the opponent of the previous case, but also the clock, the see time
    // and the agent. SetUp has to be called again by hand before anything is placed.
    makeWorldModel( );
    SetUp( );
    placePlayer( OBJECT_OPPONENT_5, c.pos );
    // The model holds a single opponent, so the count can only be 1 or 0 and stands for inside or
    // outside.
    EXPECT_EQ( c.bInside ? 1 : 0, wm( ).getNrInSetInCone( OBJECT_SET_OPPONENTS, 0.5,
                                                  VecPosition( 0, 0 ),
                                                  VecPosition( 20, 0 ) ) )
      << c.pos;
  }
}

TEST_F( HighLevelQueriesTest, EmptySpaceAroundAPointInFrontOfAPlayer )
{
  // The centre of the tested circle lies the given distance from the player in the given
  // direction, and the same distance is its radius. From the origin, angle 0 and distance 4 give
  // the centre (4, 0), which is 3.5 m from this opponent.
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 4, 3.5 ) );
  // The circle of radius 4 around (4, 0) holds the opponent ...
  EXPECT_FALSE( wm( ).isEmptySpace( OBJECT_TEAMMATE_7, 0, 4 ) );
  // ... the one around (0, 4) straight up too (distance 4.03 is outside).
  EXPECT_TRUE( wm( ).isEmptySpace( OBJECT_TEAMMATE_7, 90, 4 ) );
  // For an illegal object the answer is false, so a caller that only acts on true treats an
  // unknown position as occupied.
  EXPECT_FALSE( wm( ).isEmptySpace( OBJECT_ILLEGAL, 0, 4 ) );
}

// ----------------------------------------------- nearest and furthest

TEST_F( HighLevelQueriesTest, EqualDistancesKeepTheHigherNumber )
{
  // Opponents 2 and 9 are both exactly 3 m from the ball, on opposite sides, and opponent 4 is 4 m
  // away. The order of the results then depends only on how a tie is broken.
  placeBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 3 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 10, -3 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 14, 0 ) );

  double d = 0;
  EXPECT_EQ( OBJECT_OPPONENT_9,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &d ) );
  EXPECT_DOUBLE_EQ( 3.0, d );
  // The overload that takes a point has to break the tie in the same way as the one that takes an
  // object, so both are asked about the same spot.
  EXPECT_EQ( OBJECT_OPPONENT_9,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                      VecPosition( 10, 0 ), &d ) );
  // the second of two equal distances is the lower number
  EXPECT_EQ( OBJECT_OPPONENT_2,
             wm( ).getSecondClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                            &d ) );
  EXPECT_DOUBLE_EQ( 3.0, d );
  // The same distance argument is reused for each query. It must be overwritten every time, here
  // from 3 to 4.
  EXPECT_EQ( OBJECT_OPPONENT_4,
             wm( ).getFurthestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &d ) );
  EXPECT_DOUBLE_EQ( 4.0, d );
}

TEST_F( HighLevelQueriesTest, TargetItselfIsSkipped )
{
  // Opponent 2 is both the target and a member of the set. At distance 0 it would win every search
  // for the closest if it were not passed over, so the result must be opponent 3, at sqrt(3 * 3 +
  // 4 * 4) = 5 m.
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 13, 4 ) );
  double d = 0;
  EXPECT_EQ( OBJECT_OPPONENT_3, wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                         OBJECT_OPPONENT_2, &d ) );
  EXPECT_DOUBLE_EQ( 5.0, d );
  // Once the target is skipped only one opponent is left, so there is no second closest. The
  // distance is then set to the marker 1000 and does not keep the 5 from the call before.
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getSecondClosestInSetTo(
                               OBJECT_SET_OPPONENTS, OBJECT_OPPONENT_2, &d ) );
  EXPECT_DOUBLE_EQ( 1000.0, d );
}

// An empty search returns OBJECT_ILLEGAL with a distance that no real player can have: 1000 for
// the closest and -1000 for the furthest. Callers should test the object before they use the
// distance.
TEST_F( HighLevelQueriesTest, NoMemberAboveTheThresholdGivesTheMarkers )
{
  placeBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 3 ), 50 );  // 0.5
  double d = 0;
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &d ) );
  EXPECT_DOUBLE_EQ( 1000.0, d );
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).getFurthestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &d ) );
  EXPECT_DOUBLE_EQ( -1000.0, d );
  // The query that returns a position has no object to mark the failure with, so an x of
  // UnknownDoubleValue is the sign that no opponent was found.
  EXPECT_EQ( UnknownDoubleValue, wm( ).getPosClosestOpponentTo( &d ).getX( ) );
  // a lower threshold admits it
  EXPECT_EQ( OBJECT_OPPONENT_2,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &d,
                                      0.4 ) );
}

// Members are compared by their distance perpendicular to the line, but only when the foot of that
// perpendicular lies between the two points. Opponent 4 is nearest to the line at 0.5 m and still
// loses, because its foot at x = 25 is past the end at x = 20.
TEST_F( HighLevelQueriesTest, ClosestToALineBetweenTwoPoints )
{
  const VecPosition pos1( 0, 0 ), pos2( 20, 0 );
  const Line l = Line::makeLineFromTwoPoints( pos1, pos2 );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 8, 3 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 12, -2 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 25, 0.5 ) );  // foot beyond pos2

  double dLine = 0, dPos1 = 0;
  // Opponent 3 wins with 2 m against the 3 m of opponent 2. The second distance runs from pos1 to
  // the foot (12, 0), which is 12, and not to the player itself, which would be about 12.17.
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, l, pos1, pos2,
                                      &dLine, &dPos1 ) );
  EXPECT_NEAR( 2.0, dLine, 1e-9 );
  EXPECT_NEAR( 12.0, dPos1, 1e-9 );

  // The agent is the only teammate with a known position. Its foot on the line y = 10 is (0, 10),
  // outside the stretch from x = 30 to 40, so nobody qualifies and both distances become the
  // marker.
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).getClosestInSetTo( OBJECT_SET_TEAMMATES,
                                      Line::makeLineFromTwoPoints(
                                        VecPosition( 30, 10 ), VecPosition( 40, 10 ) ),
                                      VecPosition( 30, 10 ), VecPosition( 40, 10 ),
                                      &dLine, &dPos1 ) );
  EXPECT_DOUBLE_EQ( 1000.0, dLine );
  EXPECT_DOUBLE_EQ( 1000.0, dPos1 );
}

TEST_F( HighLevelQueriesTest, RelativeQueriesUseThoseSeenInTheLastSee )
{
  // All global positions are (0, 0) here, so a query that used them instead of the relative ones
  // could not give the expected order.
  const Time now = wm( ).getCurrentTime( );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 0, 0 ) )
    .setRelativePosition( VecPosition( 6, 0 ), now );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 0, 0 ) )
    .setRelativePosition( VecPosition( 0, 3 ), now );
  placePlayer( OBJECT_OPPONENT_8, VecPosition( 0, 0 ) )
    .setRelativePosition( VecPosition( 9, 0 ), now );
  // At a relative distance of 1 m this opponent would be the closest. It was last seen one cycle
  // before the current see, which is enough to leave it out of all three queries, however high its
  // confidence still is.
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 0, 0 ), 1 )   // not seen now
    .setRelativePosition( VecPosition( 1, 0 ), now );

  double d = 0;
  EXPECT_EQ( OBJECT_OPPONENT_5,
             wm( ).getClosestRelativeInSet( OBJECT_SET_OPPONENTS, &d ) );
  EXPECT_DOUBLE_EQ( 3.0, d );
  EXPECT_EQ( OBJECT_OPPONENT_2,
             wm( ).getSecondClosestRelativeInSet( OBJECT_SET_OPPONENTS, &d ) );
  EXPECT_DOUBLE_EQ( 6.0, d );
  EXPECT_EQ( OBJECT_OPPONENT_8,
             wm( ).getFurthestRelativeInSet( OBJECT_SET_OPPONENTS, &d ) );
  EXPECT_DOUBLE_EQ( 9.0, d );
}

TEST_F( HighLevelQueriesTest, FirstEmptySpotIsTheFirstUnconfidentSlot )
{
  // Every opponent slot is filled with a fresh player first, so that no slot is free. Index i
  // stands for player number i + 1, which puts opponent 6 at x = 5 and opponent 9 at x = 8.
  for( int i = 0; i < 11; i++ )
    placePlayer( SoccerTypes::getOpponentObjectFromIndex( i ),
                 VecPosition( i, 10 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS ) );
  // Two slots fall below the threshold, with 0.80 and 0.70. The one with the lower number must be
  // returned, not the one with the lower confidence.
  placePlayer( OBJECT_OPPONENT_6, VecPosition( 5, 10 ), 20 );  // 0.80
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 8, 10 ), 30 );
  EXPECT_EQ( OBJECT_OPPONENT_6, wm( ).getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS ) );
  // the agent's own slot is never free, the first never-seen teammate is
  EXPECT_EQ( OBJECT_TEAMMATE_1, wm( ).getFirstEmptySpotInSet( OBJECT_SET_TEAMMATES ) );
}

// ------------------------------------------------- area predicates

TEST_F( HighLevelQueriesTest, PenaltyAreas )
{
  struct Case { VecPosition pos; bool bOwn; bool bTheirs; };
  // Each bound is tested apart: (-45, 20.5) fails by its y alone and (-30, 0) by its x alone.
  const std::vector<Case> cases = {
    { VecPosition( -45, 0 ), true, false },
    { VecPosition( 45, 0 ), true, true },      // absolute values: both pass
    { VecPosition( -45, 20.5 ), false, false },
    { VecPosition( -30, 0 ), false, false },
    { VecPosition( 37, 10 ), true, true },     // just beyond x = 36
    { VecPosition( 35, 10 ), false, false },
  };
  for( const Case &c : cases )
  {
    EXPECT_EQ( c.bOwn, wm( ).isInOwnPenaltyArea( c.pos ) ) << c.pos;
    EXPECT_EQ( c.bTheirs, wm( ).isInTheirPenaltyArea( c.pos ) ) << c.pos;
  }
}

TEST_F( HighLevelQueriesTest, FieldAndBeforeGoalAreStrict )
{
  struct Case { VecPosition pos; double dMargin; bool bInField; bool bBeforeGoal; };
  // The margin shrinks the field on all sides: with margin 1 the limit in x is 52.5 - 1 = 51.5, so
  // 51.4 is inside and 51.5 itself is not. In y the limit is 34 - 1 = 33. The goal test takes no
  // margin, which is why (51.5, 0) is outside the reduced field and still before the goal.
  const std::vector<Case> cases = {
    { VecPosition( 0, 0 ), 0, true, false },
    { VecPosition( 52.5, 0 ), 0, false, false },
    { VecPosition( 51.4, 0 ), 1, true, true },
    { VecPosition( 51.5, 0 ), 1, false, true },
    { VecPosition( 0, -33.1 ), 1, false, false },
    { VecPosition( 40, 8.0 ), 0, true, true },    // 8.0 < 7.01 + 1 = 8.01
    { VecPosition( 40, 8.02 ), 0, true, false },
    { VecPosition( 34, 0 ), 0, true, false },
  };
  for( const Case &c : cases )
  {
    EXPECT_EQ( c.bInField, wm( ).isInField( c.pos, c.dMargin ) ) << c.pos;
    EXPECT_EQ( c.bBeforeGoal, wm( ).isBeforeGoal( c.pos ) ) << c.pos;
  }
}

TEST_F( HighLevelQueriesTest, TimeFromConfidenceCutsTheFraction )
{
  // The result is the current cycle minus the lost confidence times 100, cut to a whole number.
  // For 0.5 the arithmetic is exact, so 500 - 50 = 450.
  setCurrentTime( 500 );
  // (1 - 0.9) * 100 is 9.999... in double arithmetic: 9 cycles back
  EXPECT_EQ( 491, wm( ).getTimeFromConfidence( 0.9 ).getTime( ) );
  EXPECT_EQ( 500, wm( ).getTimeFromConfidence( 1.0 ).getTime( ) );
  EXPECT_EQ( 450, wm( ).getTimeFromConfidence( 0.5 ).getTime( ) );
}

TEST_F( HighLevelQueriesTest, OpponentAtAngleUsesTwoConesOfDistance )
{
  struct Case { VecPosition pos; AngDeg ang; double dDist; bool bExpected; };
  // A direction within 60 degrees of the opponent uses the full distance, a wider one only half of
  // it, and beyond the wide cone nothing counts. At 70 degrees and distance 6 the limit is 3, so
  // an opponent at 5 m fails and one at 2 m passes; at 130 degrees even 2 m is not enough.
  const std::vector<Case> cases = {
    { VecPosition( 5, 0 ), 50, 6, true },    // 0 differs by 50 < 60, 5 < 6
    { VecPosition( 5, 0 ), 70, 6, false },   // 70 needs 5 < 3
    { VecPosition( 2, 0 ), 70, 6, true },    // 2 < 3
    { VecPosition( 2, 0 ), 130, 6, false },
    { VecPosition( -5, 0.01 ), -170, 6, false }, // plain difference: 350
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placePlayer( OBJECT_OPPONENT_4, c.pos );
    EXPECT_EQ( c.bExpected, wm( ).isOpponentAtAngle( c.ang, c.dDist ) )
      << c.pos << " " << c.ang;
  }
}

TEST_F( HighLevelQueriesTest, ConfidenceAndVisibility )
{
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 5, 0 ) );         // 1.0
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 5, 0 ), 10 );     // 0.90
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 5, 0 ), 5 );      // 0.95
  EXPECT_TRUE( wm( ).isConfidenceVeryGood( OBJECT_OPPONENT_2 ) );
  EXPECT_FALSE( wm( ).isConfidenceVeryGood( OBJECT_OPPONENT_3 ) );
  EXPECT_TRUE( wm( ).isConfidenceVeryGood( OBJECT_OPPONENT_4 ) );
  EXPECT_FALSE( wm( ).isConfidenceVeryGood( OBJECT_TEAMMATE_7 ) );  // the agent
  // Visible means seen in the last see message, which is stricter than confident: opponent 3 still
  // has 0.90 but was seen 10 cycles ago.
  EXPECT_TRUE( wm( ).isVisible( OBJECT_OPPONENT_2 ) );
  EXPECT_FALSE( wm( ).isVisible( OBJECT_OPPONENT_3 ) );
  EXPECT_FALSE( wm( ).isVisible( OBJECT_ILLEGAL ) );
  // The bound assumes top speed for each of the 10 cycles since the opponent was last seen.
  EXPECT_DOUBLE_EQ( 10 * ss.getPlayerSpeedMax( ),
                    wm( ).getMaxTraveledDistance( OBJECT_OPPONENT_3 ) );
}

TEST_F( HighLevelQueriesTest, BallKickableAndCatchable )
{
  const Time now = wm( ).getCurrentTime( );
  // The penalty area test works on the global ball position, while the kick and catch tests work
  // on the distance in the relative position. Both have to be set, and later steps change only the
  // relative one.
  placeBall( VecPosition( -45, 0 ) );
  placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, VecPosition( -46, 0 ) );
  wm( ).ballRecord( ).setRelativePosition( VecPosition( 1.0, 0 ), now );
  EXPECT_TRUE( wm( ).isBallKickable( ) );     // 1.0 < 1.085
  EXPECT_TRUE( wm( ).isBallCatchable( ) );
  EXPECT_TRUE( wm( ).isBallInOwnPenaltyArea( ) );

  wm( ).ballRecord( ).setRelativePosition( VecPosition( 1.9, 0 ), now );
  EXPECT_FALSE( wm( ).isBallKickable( ) );
  EXPECT_TRUE( wm( ).isBallCatchable( ) );    // within catchable_area_l 2

  // Only the time since the last catch differs between the two checks, with the ball still 1.9 m
  // away. After 5 cycles the ban holds, after 6 it is over.
  wm( ).setTimeLastCatch( timeAgo( 5 ) );     // not more than catch_ban_cycle
  EXPECT_FALSE( wm( ).isBallCatchable( ) );
  wm( ).setTimeLastCatch( timeAgo( 6 ) );
  EXPECT_TRUE( wm( ).isBallCatchable( ) );
}

TEST_F( HighLevelQueriesTest, BallHeadingToTheOwnGoal )
{
  struct Case { VecPosition pos; VecPosition vel; int iAge; bool bExpected; };
  // The ball has to cover the 12.5 m from x = -40 to the goal line and cross it between the posts.
  // With a decay of 0.94 a speed of 0.5 never gets further than 0.5 / 0.06 = 8.3 m. For the
  // velocity (-2.0, -0.4) the ball drifts 12.5 * 0.2 = 2.5 m sideways, which is within the goal.
  const std::vector<Case> cases = {
    { VecPosition( 30, 0 ), VecPosition( 2.5, 0 ), 0, false },    // |x| < 31
    { VecPosition( -40, 0 ), VecPosition( -2.5, 0 ), 0, true },   // 28.8 m in 19
    { VecPosition( -40, 0 ), VecPosition( -0.5, 0 ), 0, false },  // rolls 8.3 m
    { VecPosition( -40, 0 ), VecPosition( -2.5, 0 ), 20, false }, // not confident
    { VecPosition( -40, 0 ), VecPosition( -2.0, -2.0 ), 0, false }, // wide: y -12.5
    { VecPosition( -40, 0 ), VecPosition( -2.0, -0.4 ), 0, true },  // y -2.5
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( c.pos, c.iAge, c.vel );
    EXPECT_EQ( c.bExpected, wm( ).isBallHeadingToGoal( ) ) << c.pos << c.vel;
  }
}

TEST_F( HighLevelQueriesTest, CoordinateWithAPlayerNearAndAheadOfTheBall )
{
  placeBall( VecPosition( 0, 0 ) );
  // Teammate 9 is 20 m ahead of the ball and qualifies. Teammate 10 is much nearer but behind the
  // ball, and teammate 11 is ahead but too far away, so each condition fails once on its own.
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 20, 0 ) );
  placePlayer( OBJECT_TEAMMATE_10, VecPosition( -6, 0 ) );
  placePlayer( OBJECT_TEAMMATE_11, VecPosition( 31, 0 ) );
  EXPECT_TRUE( wm( ).coordinateWith( OBJECT_TEAMMATE_9 ) );
  EXPECT_FALSE( wm( ).coordinateWith( OBJECT_TEAMMATE_10 ) );
  EXPECT_FALSE( wm( ).coordinateWith( OBJECT_TEAMMATE_11 ) );
}

// --------------------------------------------- fastest to the ball

// The ball at rest at (10, 0); the agent (seen, facing it) at the origin
// needs 10 full dashes to get within 1.085 of it (0.6, 1.44, 2.376, ...,
// 9.333); opponent 3 at (12, 0), last seen now with no change information,
// is taken to face the ball at speed 0.3 and needs 2 dash cycles (2 m to
// cover: 0.9 then 0.96 metres).
class FastestToBallTest : public HighLevelQueriesTest
{
protected:
  void SetUp( ) override
  {
    // The base set-up has to come first, since the ball and the opponent are placed relative to
    // the clock it sets.
    HighLevelQueriesTest::SetUp( );
    placeBall( VecPosition( 10, 0 ) );
    placePlayer( OBJECT_OPPONENT_3, VecPosition( 12, 0 ) );
  }
};

TEST_F( FastestToBallTest, OpponentFirstFillsAllFiveFeatures )
{
  // The count starts at -1, a value no search returns, so a call that leaves it untouched is
  // noticed.
  int iCycles = -1;
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles ) );
  EXPECT_EQ( 2, iCycles );
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &iCycles ) );
  EXPECT_EQ( 2, iCycles );
  // the teammates and the agent count to the ball itself once the
  // opponent's point is found
  EXPECT_EQ( OBJECT_TEAMMATE_7,
             wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL, &iCycles ) );
  EXPECT_EQ( 10, iCycles );
  EXPECT_EQ( OBJECT_TEAMMATE_7,
             wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL,
                                      &iCycles ) );
  EXPECT_EQ( 10, iCycles );
  EXPECT_EQ( 10, wm( ).predictNrCyclesToObject( OBJECT_TEAMMATE_7, OBJECT_BALL ) );
  EXPECT_FALSE( wm( ).isBallInOurPossesion( ) );

  // The agent's own intercept is stored as the absolute cycle in which it reaches the ball: cycle
  // 100 plus 10 cycles is 110. The see time stored with it is what tells a current feature from a
  // stale one, and no command is kept.
  const Feature &f = wm( ).feature( FEATURE_INTERCEPT_CYCLES_ME );
  EXPECT_EQ( OBJECT_TEAMMATE_7, f.getObject( ) );
  EXPECT_DOUBLE_EQ( 110.0, f.getInfo( ) );
  EXPECT_EQ( CMD_ILLEGAL, f.getCommand( ).commandType );
  EXPECT_EQ( wm( ).getTimeLastSeeMessage( ), f.getTimeSee( ) );
}

TEST_F( FastestToBallTest, SecondCallInTheSameCycleUsesTheCache )
{
  int iCycles = -1;
  ASSERT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles ) );
  // Without a new see the opponent's jump is not searched again.
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 40, 0 ) );
  // With the opponent at (40, 0) a new search would name the agent. The old answer with its 2
  // cycles shows that the stored features were used.
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles ) );
  EXPECT_EQ( 2, iCycles );

  // A new see makes the features stale: now the agent is the fastest.
  setCurrentTime( 101 );
  // The see time must move on together with the clock, since it is the new see that makes the
  // stored features stale. Agent, ball and opponent are placed again so that they are current in
  // cycle 101.
  setSeeAtCurrentTime( );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  placeBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 40, 0 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_7,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles ) );
  EXPECT_EQ( 10, iCycles );
  EXPECT_TRUE( wm( ).isBallInOurPossesion( ) );
}

TEST_F( FastestToBallTest, SearchEndsForEveryInterceptionHorizon )
{
  struct Case { int iWhen; ObjectT objFastest; int iCycles; };
  // The horizon limits the number of steps the search looks ahead. The opponent needs 2 cycles,
  // and this count only shows from horizon 3 on, where the step that finds it is no longer the
  // last one.
  const std::vector<Case> cases = {
    // nobody gets there within the horizon: the last step stores 100
    { 0, OBJECT_ILLEGAL, 100 },
    // the last step stores 100 cycles even for what it finds
    { 1, OBJECT_OPPONENT_3, 100 },
    { 2, OBJECT_OPPONENT_3, 100 },
    { 3, OBJECT_OPPONENT_3, 2 },
    { 30, OBJECT_OPPONENT_3, 2 },
  };
  for( const Case &c : cases )
  {
    // The horizon is set before the new model is filled. The new model also starts without stored
    // features, so no case can be answered from the case before.
    ASSERT_TRUE( ps.setPlayerWhenToIntercept( c.iWhen ) );
    makeWorldModel( );
    SetUp( );
    int iCycles = -1;
    EXPECT_EQ( c.objFastest, wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS,
                                                      OBJECT_BALL, &iCycles ) )
      << c.iWhen;
    EXPECT_EQ( c.iCycles, iCycles ) << c.iWhen;
    // All five features must be current after a search, even when nobody was found, so that a
    // later query in the same cycle finds a stored answer for each of them.
    for( FeatureT f : { FEATURE_FASTEST_OPPONENT_TO_BALL,
                        FEATURE_FASTEST_TEAMMATE_TO_BALL,
                        FEATURE_FASTEST_PLAYER_TO_BALL,
                        FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
                        FEATURE_INTERCEPT_CYCLES_ME } )
      EXPECT_TRUE( wm( ).isFeatureRelevant( f ) ) << c.iWhen << " " << f;
  }
  // a negative horizon is refused when set
  EXPECT_FALSE( ps.setPlayerWhenToIntercept( -1 ) );
}

TEST_F( FastestToBallTest, UnknownSetIsReported )
{
  // Flags are not a set of players, so the query has no feature for them. It must report this and
  // return OBJECT_ILLEGAL; the cycle count may be left out of the call.
  testing::internal::CaptureStderr( );
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).getFastestInSetTo( OBJECT_SET_FLAGS, OBJECT_BALL ) );
  EXPECT_NE( std::string::npos,
             testing::internal::GetCapturedStderr( ).find(
               "WorldModel::getFastestInSetTo unknown set: " ) );
}

TEST_F( FastestToBallTest, FastestToAFixedPointAndToAnotherPlayer )
{
  int iCycles = -1;
  // The point (10, 0) with zero velocity stands for the resting ball, so the search without stored
  // features must reach the same counts of 2 and 10.
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, VecPosition( 10, 0 ),
                                      VecPosition( 0, 0 ), 0, &iCycles ) );
  EXPECT_EQ( 2, iCycles );
  EXPECT_EQ( OBJECT_TEAMMATE_7,
             wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, VecPosition( 10, 0 ),
                                      VecPosition( 0, 0 ), 0, &iCycles ) );
  EXPECT_EQ( 10, iCycles );
  // Another player at (10, 0) is predicted dashing along its (unknown, so
  // 0) body direction: step 0 is out of reach at 1.2 m per cycle; after one
  // cycle it stands at (10.6, 0), 1.4 m from the opponent, who covers that
  // in 1 cycle (0.9 m), which ends the search.
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 10, 0 ) );
  EXPECT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_TEAMMATE_2,
                                      &iCycles ) );
  EXPECT_EQ( 1, iCycles );

  // Nobody in the set: both point searches give up at 100 cycles, for a
  // point at rest and for one that never slows down.
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 12, 0 ), 50 );
  // With decay 0 the point stops after its first step, and with decay 1 it moves 1 m in every
  // cycle for ever. The second search can therefore only end through its limit of 100 cycles.
  for( double dDecay : { 0.0, 1.0 } )
  {
    iCycles = -1;
    EXPECT_EQ( OBJECT_ILLEGAL,
               wm( ).getFastestInSetTo( OBJECT_SET_OPPONENTS, VecPosition( 10, 0 ),
                                        VecPosition( 1, 0 ), dDecay, &iCycles ) );
    EXPECT_EQ( 100, iCycles ) << dDecay;
  }
}

}  // namespace
