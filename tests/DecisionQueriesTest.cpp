// The world-model queries of the pass, dribble and shoot evaluations:
// offside, the cone scans with and without a player left out, the first two
// in a cone, the line searches and the ball after another player's kick.

#include "WorldModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
  // An aggregate without constructors, so that table rows can give points as nested braces; points
  // left out of an array, as in the rows of TwoNearestInCone, become (0, 0).
  struct Pos { double x, y; };

  // Takes the number counted from 1, so opponent( 1 ) is OBJECT_OPPONENT_1 itself; the arithmetic
  // needs the eleven opponent constants to be consecutive in ObjectT. The range is not checked.
  ObjectT opponent( int iNr )
  {
    return static_cast<ObjectT>( OBJECT_OPPONENT_1 + iNr - 1 );
  }
  ObjectT teammate( int iNr )
  {
    return static_cast<ObjectT>( OBJECT_TEAMMATE_1 + iNr - 1 );
  }

  // A scan over players can never yield the ball, so a surviving SENTINEL proves that an entry was
  // not touched, while OBJECT_ILLEGAL proves that it was written as empty.
  const ObjectT SENTINEL = OBJECT_BALL;   // marks entries not to be written
}

// Sets the common scene for the queries: play on, and the agent as teammate 7 far from the action.
// Tests with independent table rows call fresh( ) before placing anything; the others build on the
// one model from SetUp.
class DecisionQueriesTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    // Each model at a cycle of its own: the interception search counts its
    // calls per cycle over the whole run.
    static int iCycle = 100;
    setCurrentTime( iCycle++ );
    setSeeAtCurrentTime( );
    // At (-40, -30) the agent lies behind the origin, from which the cones and lines below start.
    // It therefore adds nothing to the count of 13 in the list test and projects outside the
    // segments of the line searches. A place ahead of the origin could change these results.
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -40, -30 ) );
    wm( ).setPlayMode( PM_PLAY_ON );
  }

  // Starts a table row with no players left from the row before. SetUp has to follow
  // makeWorldModel, because the new model needs its own cycle, agent and play mode. References to
  // players placed earlier must not be used after this call.
  void fresh( )
  {
    makeWorldModel( );
    SetUp( );
  }
};

// ------------------------------------------------------------------ offside

struct OffsideCase
{
  const char *name;
  double      dDefenderX;   // a lone opponent; NAN: none
  double      dBallX;
  double      dTeammateX;
  bool        bExpected;
};

// Each row breaks or just meets one condition. The limit is the defender's x less 0.1: with a
// defender at 18 it is 17.9, so 17.85 is onside and 17.95 offside. Being level with the ball still
// counts as offside, being behind it does not. A teammate at x = 0 is onside even beyond both, and
// without an opponent in the other half nobody is offside.
TEST_F( DecisionQueriesTest, ObjectOffside )
{
  const OffsideCase cases[] = {
    { "beyond defender and ball", 18, 10, 20, true },
    { "not above defender - 0.1", 18, 10, 17.85, false },
    { "just above defender - 0.1", 18, 10, 17.95, true },
    { "behind the ball", 18, 25, 20, false },
    { "level with the ball", 18, 20, 20, true },
    { "own half never", 0.05, -10, 0, false },
    { "no defender", NAN, 10, 40, false },
    { "defender in our half only", -5, 10, 40, false },
  };
  for( const OffsideCase &c : cases )
  {
    fresh( );
    placeBall( VecPosition( c.dBallX, 0 ) );
    // NAN compares unequal even to itself, so the row without a defender can only be recognised
    // with isnan.
    if( !std::isnan( c.dDefenderX ) )
      placePlayer( opponent( 4 ), VecPosition( c.dDefenderX, 5 ) );
    placePlayer( teammate( 9 ), VecPosition( c.dTeammateX, 0 ) );
    EXPECT_EQ( c.bExpected, wm( ).isObjectOffSide( teammate( 9 ) ) )
      << c.name;
  }
}

// ---------------------------------------------------------------- cone scan

TEST_F( DecisionQueriesTest, ConeScanFromPointFindsOnlyPlayersInTheCone )
{
  // (10, 2) lies 11.3 degrees off the scan direction, (5, 10) 63.4 degrees.
  placePlayer( opponent( 2 ), VecPosition( 10, 2 ) );
  placePlayer( opponent( 3 ), VecPosition( 5, 10 ) );
  // Two entries more than the ten a scan may write, so that writing past the tenth shows up in the
  // checks below.
  ObjectT list[12];
  std::fill( list, list + 12, SENTINEL );
  double dDist = -1;
  // The width is the full opening: 60 degrees reach 30 to either side, which takes in 11.3 and
  // leaves out 63.4. The later 130 degrees reach 65 and take in both.
  EXPECT_EQ( opponent( 2 ),
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, VecPosition( 0, 0 ),
                                      0, &dDist, list, -1, 60, 0 ) );
  EXPECT_NEAR( std::sqrt( 104.0 ), dDist, 1e-9 );
  EXPECT_EQ( opponent( 2 ), list[0] );
  // The rest of the ten entries is filled with OBJECT_ILLEGAL, so a reader can stop at the first
  // illegal one, but must also stop after ten.
  for( int i = 1; i < 10; i++ )
    EXPECT_EQ( OBJECT_ILLEGAL, list[i] ) << i;
  EXPECT_EQ( SENTINEL, list[10] );
  EXPECT_EQ( SENTINEL, list[11] );

  // Widened to 130 degrees both are inside, listed from the higher number
  // down; the closer one wins.
  EXPECT_EQ( opponent( 2 ),
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, VecPosition( 0, 0 ),
                                      0, &dDist, list, -1, 130, 0 ) );
  // The list is not sorted by distance: opponent 3, at about 11.2 m, comes before opponent 2 at
  // about 10.2 m. Only the return value tells which is closest.
  EXPECT_EQ( opponent( 3 ), list[0] );
  EXPECT_EQ( opponent( 2 ), list[1] );
  EXPECT_EQ( OBJECT_ILLEGAL, list[2] );
}

struct ScanCase
{
  const char *name;
  AngDeg      angScan;
  // Full opening of the cone in degrees, half of it to each side of angScan.
  AngDeg      angWidth;
  ObjectT     objExcept;
  // Minimum confidence for a player to count; -1 selects the default, which rejects a player seen
  // 20 cycles ago, whereas 0.5 still admits it.
  double      dConfThr;
  ObjectT     objExpected;
};

// The row across -180 covers 155 to 195 degrees; -170 is the same direction as 190, so the
// difference has to be normalised to 15 before it is compared with 20. In the edge row the cone
// runs from 0 to 10 degrees, and opponent 2 at exactly 0 is left out. Leaving out opponent 2
// yields opponent 3 and not the nearer opponent 8, whose sighting is too old for the default
// threshold.
TEST_F( DecisionQueriesTest, ConeScanTable )
{
  // From (0, 0): opponent 2 at 4 m and 0 degrees, opponent 3 at 6 m and
  // 20 degrees, opponent 5 at 3 m and 90 degrees, opponent 6 at 2 m and
  // -170 degrees, opponent 8 at 1 m and 10 degrees seen 20 cycles ago.
  const struct { int iNr; double dDist; AngDeg ang; int iAge; } players[] = {
    { 2, 4, 0, 0 }, { 3, 6, 20, 0 }, { 5, 3, 90, 0 }, { 6, 2, -170, 0 },
    { 8, 1, 10, 20 },
  };
  for( const auto &p : players )
    placePlayer( opponent( p.iNr ),
                 VecPosition::getVecPositionFromPolar( p.dDist, p.ang ),
                 p.iAge );

  const ScanCase cases[] = {
    { "narrow ahead", 0, 10, OBJECT_ILLEGAL, -1, opponent( 2 ) },
    { "closest ahead left out", 0, 60, opponent( 2 ), -1, opponent( 3 ) },
    { "sideways", 80, 30, OBJECT_ILLEGAL, -1, opponent( 5 ) },
    { "across -180", 175, 40, OBJECT_ILLEGAL, -1, opponent( 6 ) },
    { "edge is outside", 5, 10, OBJECT_ILLEGAL, -1, OBJECT_ILLEGAL },
    { "empty cone", -90, 30, OBJECT_ILLEGAL, -1, OBJECT_ILLEGAL },
    { "old player admitted by a low threshold", 0, 30, OBJECT_ILLEGAL, 0.5,
      opponent( 8 ) },
  };
  for( const ScanCase &c : cases )
  {
    double dDist = -1;
    const ObjectT obj = wm( ).getClosestInSetToExceptObj(
      c.objExcept, OBJECT_SET_OPPONENTS, VecPosition( 0, 0 ), c.angScan,
      &dDist, nullptr, c.dConfThr, c.angWidth, 100 );
    EXPECT_EQ( c.objExpected, obj ) << c.name;
    // For the rows that expect no player this is the position the model reports for
    // OBJECT_ILLEGAL, so the same check also covers the distance written for an empty cone.
    const VecPosition posExpected = wm( ).getGlobalPosition( c.objExpected );
    EXPECT_NEAR( posExpected.getDistanceTo( VecPosition( 0, 0 ) ), dDist, 1e-9 )
      << c.name;
  }
}

// The cone starts at the teammate, not at the origin. Seen from (10, 10), opponent 3 is 10 m away
// at 0 degrees and opponent 2 is offset by (3, 4), that is 5 m at 53.1 degrees. With 20 degrees to
// either side, scanning at 0 finds only the first and scanning at 50 only the second.
TEST_F( DecisionQueriesTest, ConeScanFromObject )
{
  placePlayer( teammate( 9 ), VecPosition( 10, 10 ) );
  placePlayer( opponent( 2 ), VecPosition( 13, 14 ) );
  placePlayer( opponent( 3 ), VecPosition( 20, 10 ) );
  double dDist = -1;
  EXPECT_EQ( opponent( 3 ),
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, teammate( 9 ), 0,
                                      &dDist, nullptr, -1, 40, 0 ) );
  EXPECT_NEAR( 10, dDist, 1e-9 );
  EXPECT_EQ( opponent( 2 ),
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, teammate( 9 ), 50,
                                      &dDist, nullptr, -1, 40, 0 ) );
  EXPECT_NEAR( 5, dDist, 1e-9 );
}

TEST_F( DecisionQueriesTest, ConeScanListHoldsAtMostTen )
{
  // Eleven opponents and two teammates, all inside a cone ahead.
  for( int i = 1; i <= 11; i++ )
    placePlayer( opponent( i ), VecPosition( 10 + i, 0.1 * i ) );
  placePlayer( teammate( 2 ), VecPosition( 40, 0 ) );
  placePlayer( teammate( 3 ), VecPosition( 41, 0 ) );
  ObjectT list[12];
  std::fill( list, list + 12, SENTINEL );
  double dDist = -1;
  // The walk goes from the highest number down, so the eleventh member
  // met, opponent 1, is not listed, although it stands closest.
  const ObjectT obj = wm( ).getClosestInSetTo(
    OBJECT_SET_OPPONENTS, VecPosition( 0, 0 ), 0, &dDist, list, -1, 90, 0 );
  EXPECT_EQ( opponent( 2 ), obj );
  for( int i = 0; i < 10; i++ )
    EXPECT_EQ( opponent( 11 - i ), list[i] ) << i;
  // A full list carries no closing OBJECT_ILLEGAL; the entry after the tenth stays as it was.
  EXPECT_EQ( SENTINEL, list[10] );
  EXPECT_EQ( SENTINEL, list[11] );

  std::fill( list, list + 12, SENTINEL );
  // Counting goes on after the list is full: 11 opponents and 2 teammates give 13, with ten
  // entries written. The return value must therefore not be used as the bound for reading the
  // list.
  EXPECT_EQ( 13, wm( ).getNrInSetInCone( OBJECT_SET_PLAYERS, 0.5,
                                         VecPosition( 0, 0 ),
                                         VecPosition( 50, 0 ), list ) );
  for( int i = 0; i < 10; i++ )
    EXPECT_NE( OBJECT_ILLEGAL, list[i] ) << i;
  EXPECT_EQ( SENTINEL, list[10] );
  EXPECT_EQ( SENTINEL, list[11] );
}

// The distance is written even when nobody is found: it is the one from the origin to the point
// that marks an unknown position. Callers have to test the returned object before they use it.
TEST_F( DecisionQueriesTest, ConeScanEmptyGivesIllegalAndMarkerDistance )
{
  double dDist = -1;
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).getClosestInSetTo( OBJECT_SET_OPPONENTS, VecPosition( 0, 0 ),
                                      0, &dDist, nullptr, -1, 60, 0 ) );
  EXPECT_NEAR( VecPosition( 0, 0 ).getDistanceTo(
                 VecPosition( UnknownDoubleValue, UnknownDoubleValue ) ),
               dDist, 1e-9 );
}

// ------------------------------------------------------- first two in cone

struct TwoInConeCase
{
  const char *name;
  int         iNr;
  // Only the first iNr points are placed, entry i as opponent 2 + i.
  Pos         opp[4];       // opponents 2, 3, 4, 5
  // All players in the cone, which may be more than the two that are returned.
  int         iCount;
  ObjectT     objFirst, objSecond;
};

// In the first row the distances are about 9.01, 4.03 and 6.02, so opponents 3 and 4 are returned
// and the count is still 3. In the last row (5, 3) is off the axis by more than 0.5 * 5 = 2.5,
// (25, 0) lies beyond the end and (-3, 0) behind the start; only (10, 1) remains.
TEST_F( DecisionQueriesTest, TwoNearestInCone )
{
  // The cone from (0, 0) to (20, 0) widening by 0.5 m per metre.
  const TwoInConeCase cases[] = {
    { "three, by distance", 3, { { 9, 0.5 }, { 4, 0.5 }, { 6, -0.5 } }, 3,
      opponent( 3 ), opponent( 4 ) },
    { "one", 1, { { 9, 0.5 } }, 1, opponent( 2 ), OBJECT_ILLEGAL },
    { "none", 0, {}, 0, OBJECT_ILLEGAL, OBJECT_ILLEGAL },
    // Equal distances keep the order met: the higher number first.
    { "tie", 2, { { 5, 1 }, { 5, -1 } }, 2, opponent( 3 ), opponent( 2 ) },
    { "outside the cone", 4,
      { { 5, 3 }, { 25, 0 }, { -3, 0 }, { 10, 1 } }, 1, opponent( 5 ),
      OBJECT_ILLEGAL },
  };
  for( const TwoInConeCase &c : cases )
  {
    fresh( );
    for( int i = 0; i < c.iNr; i++ )
      placePlayer( opponent( 2 + i ), VecPosition( c.opp[i].x, c.opp[i].y ) );
    // Starting from SENTINEL shows that a missing first or second player is actually written as
    // OBJECT_ILLEGAL.
    ObjectT objFirst = SENTINEL, objSecond = SENTINEL;
    EXPECT_EQ( c.iCount, wm( ).getNrInSetInCone( OBJECT_SET_OPPONENTS, 0.5,
                                                 VecPosition( 0, 0 ),
                                                 VecPosition( 20, 0 ),
                                                 &objFirst, &objSecond ) )
      << c.name;
    EXPECT_EQ( c.objFirst, objFirst ) << c.name;
    EXPECT_EQ( c.objSecond, objSecond ) << c.name;
    // Both out-parameters may be null; the count does not depend on them.
    EXPECT_EQ( c.iCount, wm( ).getNrInSetInCone( OBJECT_SET_OPPONENTS, 0.5,
                                                 VecPosition( 0, 0 ),
                                                 VecPosition( 20, 0 ),
                                                 nullptr, nullptr ) )
      << c.name;
  }
}

// --------------------------------------------------------- line searches

TEST_F( DecisionQueriesTest, ClosestToLineExceptObject )
{
  // The line y = 0 between (0, 0) and (20, 0).
  placePlayer( opponent( 2 ), VecPosition( 10, 2 ) );
  placePlayer( opponent( 3 ), VecPosition( 5, -1 ) );
  placePlayer( opponent( 4 ), VecPosition( 25, 0.5 ) );   // beyond pos2
  placePlayer( opponent( 5 ), VecPosition( 8, 0.2 ), 20 ); // not confident
  const Line l = Line::makeLineFromTwoPoints( VecPosition( 0, 0 ),
                                              VecPosition( 20, 0 ) );
  // dLine is the distance to the line and dPos1 the distance from the first point to the foot of
  // the perpendicular: (5, -1) gives 1 and 5. Opponents 4 and 5 are closer to the line, at 0.5 and
  // 0.2, but one projects to x = 25, past the segment, and the other was seen too long ago.
  const struct { ObjectT objExcept; ObjectT objExpected; double dLine;
                 double dPos1; } cases[] = {
    { OBJECT_ILLEGAL, opponent( 3 ), 1, 5 },
    { opponent( 3 ), opponent( 2 ), 2, 10 },
  };
  for( const auto &c : cases )
  {
    double dLine = -1, dPos1 = -1;
    EXPECT_EQ( c.objExpected, wm( ).getClosestInSetToExceptObj(
                                c.objExcept, OBJECT_SET_OPPONENTS, l,
                                VecPosition( 0, 0 ), VecPosition( 20, 0 ),
                                &dLine, &dPos1 ) );
    EXPECT_NEAR( c.dLine, dLine, 1e-9 );
    EXPECT_NEAR( c.dPos1, dPos1, 1e-9 );
  }

  double dLine = -1, dPos1 = -1;
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getClosestInSetToExceptObj(
                               OBJECT_ILLEGAL, OBJECT_SET_TEAMMATES, l,
                               VecPosition( 0, 0 ), VecPosition( 20, 0 ),
                               &dLine, &dPos1 ) );
  // With no candidate both distances come back as 1000, unlike the cone scan, which gives the
  // distance to the unknown position.
  EXPECT_DOUBLE_EQ( 1000, dLine );
  EXPECT_DOUBLE_EQ( 1000, dPos1 );
}

TEST_F( DecisionQueriesTest, SmallestAngleToLine )
{
  placePlayer( opponent( 2 ), VecPosition( 10, 2 ) );   // sin 2 / sqrt(104)
  placePlayer( opponent( 3 ), VecPosition( 5, 3 ) );    // sin 3 / sqrt(34)
  placePlayer( opponent( 4 ), VecPosition( 30, 0.1 ) ); // beyond pos2
  const Line l = Line::makeLineFromTwoPoints( VecPosition( 0, 0 ),
                                              VecPosition( 20, 0 ) );
  double dLine = -1, dPos1 = -1, dAngle = -1;
  EXPECT_EQ( opponent( 2 ), wm( ).getAngleClosestInSetTo(
                              OBJECT_SET_OPPONENTS, l, VecPosition( 0, 0 ),
                              VecPosition( 20, 0 ), &dLine, &dPos1,
                              &dAngle ) );
  EXPECT_NEAR( 10, dPos1, 1e-9 );
  EXPECT_NEAR( 2, dLine, 1e-9 );
  EXPECT_NEAR( std::atan2( 2.0, 10.0 ) * 180 / M_PI, dAngle, 1e-9 );

  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getAngleClosestInSetTo(
                               OBJECT_SET_TEAMMATES, l, VecPosition( 0, 0 ),
                               VecPosition( 20, 0 ), &dLine, &dPos1,
                               &dAngle ) );
  EXPECT_DOUBLE_EQ( 1000, dPos1 );
  // The angle is in degrees, and 90 is the result when no player qualifies.
  EXPECT_DOUBLE_EQ( 90, dAngle );
}

// ------------------------------------------- ball after a player's command

struct BallAfterCase
{
  const char   *name;
  Pos           ball;
  Pos           ballVel;
  SoccerCommand soc;
  // Global body angle of the kicker; the kick's own angle is added to it.
  AngDeg        angBody;
  Pos           posExpected;
  // Velocity after the move, already multiplied by the decay of 0.94, while posExpected uses the
  // full velocity before decay.
  Pos           velExpected;
};

// The kicker stands at the origin. Power and angle lose their decimals first, so 1.5 acts as 1.
// The weak kick adds (0, 0.9) to (0.5, 0): the ball moves from (0, 1) to (0.5, 1.9) and keeps
// (0.47, 0.846). A command other than a kick lets the ball roll on for one cycle, but a kick from
// 2.5 m away returns position and velocity unchanged, without that cycle of movement.
TEST_F( DecisionQueriesTest, BallAfterAnotherPlayersCommand )
{
  const double v = 2.7 * std::cos( M_PI / 3 ), w = 2.7 * std::sin( M_PI / 3 );
  const BallAfterCase cases[] = {
    // 0.9 * 100 is far above ball_speed_max: the ball leaves at 2.7.
    { "kick ahead", { 1, 0 }, { 0, 0 }, SoccerCommand( CMD_KICK, 100.7, 0.6 ),
      0, { 3.7, 0 }, { 2.7 * 0.94, 0 } },
    // Angle 30 (30.9 cut) relative to a body at 30: 60 degrees.
    { "kick at an angle", { 1, 0 }, { 0, 0 },
      SoccerCommand( CMD_KICK, 100.0, 30.9 ), 30, { 1 + v, w },
      { v * 0.94, w * 0.94 } },
    // A weak kick: 0.9 * 1 = 0.9 added to the ball's own velocity.
    { "weak kick", { 0, 1 }, { 0.5, 0 }, SoccerCommand( CMD_KICK, 1.5, 90.0 ),
      0, { 0.5, 1.9 }, { 0.47, 0.846 } },
    { "other command", { 1, 0 }, { 1, 0 }, SoccerCommand( CMD_DASH, 100.0 ),
      0, { 2, 0 }, { 0.94, 0 } },
    { "ball too far", { 2.5, 0 }, { 1, 0 }, SoccerCommand( CMD_KICK, 100.0, 0.0 ),
      0, { 2.5, 0 }, { 1, 0 } },
  };
  for( const BallAfterCase &c : cases )
  {
    fresh( );
    placeBall( VecPosition( c.ball.x, c.ball.y ), 0,
               VecPosition( c.ballVel.x, c.ballVel.y ) );
    PlayerObject &opp = placePlayer( opponent( 5 ), VecPosition( 0, 0 ) );
    opp.setGlobalBodyAngle( c.angBody, wm( ).getCurrentTime( ) );
    VecPosition pos, vel;
    wm( ).predictBallInfoAfterObjectCommand( opponent( 5 ), c.soc, &pos, &vel );
    EXPECT_NEAR( c.posExpected.x, pos.getX( ), 1e-9 ) << c.name;
    EXPECT_NEAR( c.posExpected.y, pos.getY( ), 1e-9 ) << c.name;
    EXPECT_NEAR( c.velExpected.x, vel.getX( ), 1e-9 ) << c.name;
    EXPECT_NEAR( c.velExpected.y, vel.getY( ), 1e-9 ) << c.name;
    // Either result may be declined with a null pointer; the call only has to get through without
    // writing.
    wm( ).predictBallInfoAfterObjectCommand( opponent( 5 ), c.soc, nullptr,
                                             nullptr );
  }
}

// -------------------------------------------------------- marking helpers

TEST_F( DecisionQueriesTest, MarkingGoalPosition )
{
  // The point moves by dDist straight towards the centre of the own goal at (-52.5, 0). From
  // (-48.5, 3) the way there is (-4, -3), 5 m long, so 2.5 m adds (-2, -1.5).
  const struct { Pos pos; double dDist; Pos expected; } cases[] = {
    { { -30, 0 }, 2, { -32, 0 } },
    { { -30, 0 }, 0, { -30, 0 } },
    { { -48.5, 3 }, 2.5, { -50.5, 1.5 } },  // half of a 3-4-5 triangle
  };
  for( const auto &c : cases )
  {
    const VecPosition pos = wm( ).getMarkingGoalPosition(
      VecPosition( c.pos.x, c.pos.y ), c.dDist );
    EXPECT_NEAR( c.expected.x, pos.getX( ), 1e-9 );
    EXPECT_NEAR( c.expected.y, pos.getY( ), 1e-9 );
  }
}

TEST_F( DecisionQueriesTest, FurtherMarkingPositionIsThreeMetresGoalSide )
{
  placePlayer( opponent( 5 ), VecPosition( -30, 0 ) );
  // The three metres are measured from where the opponent is predicted to be in one cycle, not
  // from where it stands, so the test asks for the same prediction.
  const VecPosition posNext =
    wm( ).predictPosAfterNrCycles( opponent( 5 ), 1, 100 );
  const VecPosition pos = wm( ).getFurtherMarkingPosition( opponent( 5 ) );
  EXPECT_NEAR( 3, pos.getDistanceTo( posNext ), 1e-9 );
  EXPECT_LT( pos.getX( ), posNext.getX( ) );
}

// ------------------------------------------------- teammate near the ball

TEST_F( DecisionQueriesTest, BallInTeammateKickDistance )
{
  // 3 * 1.085 = 3.255 m.
  const struct { const char *name; Pos teammate; Pos opp; bool bExpected; }
  // Both conditions are needed: in the second row 4 m exceeds 3.255, and in the third the teammate
  // is within 3.255 but the opponent is nearer the ball. The agent, 50 m away, does not interfere.
  cases[] = {
    { "teammate first and close", { 2, 0 }, { 20, 0 }, true },
    { "teammate first but far", { 4, 0 }, { 20, 0 }, false },
    { "opponent first", { 3, 0 }, { 0.5, 0 }, false },
  };
  for( const auto &c : cases )
  {
    // The new cycle matters as much as the empty field, since the interception search keeps count
    // of its calls per cycle.
    fresh( );
    placeBall( VecPosition( 0, 0 ) );
    placePlayer( teammate( 9 ), VecPosition( c.teammate.x, c.teammate.y ) );
    placePlayer( opponent( 5 ), VecPosition( c.opp.x, c.opp.y ) );
    EXPECT_EQ( c.bExpected, wm( ).isBallInTeammateKickDistance( ) ) << c.name;
  }
}
