// Positioning of the field players during the opponents' set plays: the
// legal distance from the ball, the drop out of offside positions, the
// defensive block at the corner of the own penalty area and after an own
// back pass, and facing the ball once in place.
//
// The tests play in the kick-off formation, whose strategic positions are
// the home positions of formations.conf whatever the ball does.

#include "CaseNames.h"
#include "LoopbackPlayerFixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &what )
{
  EXPECT_EQ( expected.commandType, actual.commandType ) << what;
  EXPECT_NEAR( expected.dPower, actual.dPower, 1e-6 ) << what;
  EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-6 ) << what;
}

// The home positions of the kick-off formation, by shirt number.
const VecPosition HOME[12] = {
  VecPosition( 0, 0 ),
  VecPosition( -50, 0 ),   VecPosition( -34, 20 ),  VecPosition( -36, 7 ),
  VecPosition( -22, 0 ),   VecPosition( -36, -7 ),  VecPosition( -34, -20 ),
  VecPosition( -14, -14 ), VecPosition( -14, 14 ),  VecPosition( -10, 0 ),
  VecPosition( -4, 14 ),   VecPosition( -4, -14 ) };
}

class DeadBallThemTest : public LoopbackPlayerFixture
{
protected:
  DeadBallThemTest( )
  {
    formations.setFormation( FT_INITIAL );
    startPlayer( );
  }

  // The agent as shirt iNr of the left side at pos with body angle ang and
  // full stamina; the opponents take the set play pm.
  void setUp( int iNr, VecPosition pos, AngDeg ang, PlayModeT pm )
  {
    setCurrentTime( 100 );
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ), SIDE_LEFT,
                pos, ang );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).setPlayMode( pm );
    setStamina( ss.getStaminaMax( ) );
  }

  void moveAgent( VecPosition pos, AngDeg ang )
  {
    placeAgent( wm( ).getAgentObjectType( ), SIDE_LEFT, pos, ang );
  }

  VecPosition strategic( ) { return wm( ).getStrategicPosition( -1 ); }

  SoccerCommand walkTo( VecPosition pos )
  {
    return player->adjustDashPowerForPosition( plainWalkTo( pos ) );
  }

  SoccerCommand plainWalkTo( VecPosition pos )
  {
    return player->moveToPos( pos, ps.getPlayerWhenToTurnAngle( ), 0, false,
                              1 );
  }

  // The agent stands still 6 m below target looking along the x axis, so
  // the walk starts with a turn whose angle shows where it goes.
  void standBelow( VecPosition posTarget )
  {
    moveAgent( posTarget + VecPosition( 0, 6 ), 0 );
  }

  // The walk from the place of standBelow is a turn up to the target.
  void expectWalkTo( VecPosition posTarget, const SoccerCommand &soc,
                     const std::string &what )
  {
    const AngDeg angTurn =
      ( posTarget - wm( ).getAgentGlobalPosition( ) ).getDirection( ) -
      wm( ).getAgentGlobalBodyAngle( );
    ASSERT_EQ( CMD_TURN, soc.commandType ) << what;
    EXPECT_NEAR( VecPosition::normalizeAngle( angTurn ), soc.dAngle, 1e-6 )
      << what;
    expectSameCommand( walkTo( posTarget ), soc, what );
  }

  // The agent at pos looks angOff degrees beside the ball.
  void standAt( VecPosition pos, AngDeg angOff )
  {
    const AngDeg angBall = ( wm( ).getBallPos( ) - pos ).getDirection( );
    moveAgent( pos, VecPosition::normalizeAngle( angBall + angOff ) );
  }

  static bool isWaitTurn( const SoccerCommand &soc )
  {
    return soc.commandType == CMD_TURN && soc.dAngle == 0.0;
  }
};

// ------------------------------------------------ the legal distance

struct DistanceCase
{
  const char *strName;
  PlayModeT   pm;
  int         iNr;
  VecPosition posBallFromHome;   // the ball relative to the home position
  bool        bMovedAway;        // the home lies within 9.5 m of the ball
};

void PrintTo( const DistanceCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallThemDistanceTest
  : public DeadBallThemTest,
    public ::testing::WithParamInterface<DistanceCase>
{
};

// A strategic position closer than 9.5 m to the ball moves along the line
// from the ball through it to 10 m from the ball; a farther one stays.
TEST_P( DeadBallThemDistanceTest, KeepsTheLegalDistanceFromTheBall )
{
  const DistanceCase &c = GetParam( );
  setUp( c.iNr, VecPosition( 0, 0 ), 0, c.pm );
  placeSeenBall( HOME[c.iNr] + c.posBallFromHome );
  ASSERT_NEAR( 0, strategic( ).getDistanceTo( HOME[c.iNr] ), 1e-9 );

  const VecPosition posBall = wm( ).getBallPos( );
  const VecPosition posHome = HOME[c.iNr];
  const double dDist = posHome.getDistanceTo( posBall );
  ASSERT_EQ( c.bMovedAway, dDist < 9.5 );
  // On the ball itself the position has no direction from the ball: it
  // moves along the x axis.
  VecPosition posTarget = posHome;
  if( c.bMovedAway && dDist > 0 )
    posTarget = posBall + ( posHome - posBall ) * ( 10.0 / dDist );
  else if( c.bMovedAway )
    posTarget = posBall + VecPosition( 10, 0 );
  if( c.bMovedAway )
  {
    EXPECT_NEAR( 10.0, posTarget.getDistanceTo( posBall ), 1e-9 );
  }

  standBelow( posTarget );
  expectWalkTo( posTarget, player->deadBallThem( ), "walk" );

  // In place: the wait turn when facing the ball, else a turn to it.
  standAt( posTarget + VecPosition( 0, 1.2 ), 6 );
  EXPECT_TRUE( isWaitTurn( player->deadBallThem( ) ) ) << "facing the ball";
  standAt( posTarget, -30 );
  const SoccerCommand soc = player->deadBallThem( );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( 30, soc.dAngle, 1e-6 );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc,
                     "turn to ball" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallThemDistanceTest,
  ::testing::Values(
    DistanceCase{ "kick_in_5m", PM_KICK_IN_RIGHT, 7,
                  VecPosition( 3, -4 ), true },
    DistanceCase{ "kick_in_9_6m", PM_KICK_IN_RIGHT, 7,
                  VecPosition( 0, -9.6 ), false },
    DistanceCase{ "kick_in_9_4m", PM_KICK_IN_RIGHT, 8,
                  VecPosition( 0, 9.4 ), true },
    DistanceCase{ "corner_kick_defender", PM_CORNER_KICK_RIGHT, 3,
                  VecPosition( -6, 2 ), true },
    DistanceCase{ "kick_off", PM_KICK_OFF_RIGHT, 9,
                  VecPosition( 10, 0 ), false },
    DistanceCase{ "free_kick_far", PM_FREE_KICK_RIGHT, 4,
                  VecPosition( 20, 5 ), false },
    DistanceCase{ "free_kick_close", PM_FREE_KICK_RIGHT, 4,
                  VecPosition( 1, 1 ), true },
    DistanceCase{ "free_kick_fault_us", PM_FREE_KICK_FAULT_LEFT, 10,
                  VecPosition( -2, 0 ), true },
    DistanceCase{ "ball_on_the_position", PM_KICK_IN_RIGHT, 5,
                  VecPosition( 0, 0 ), true } ),
  PrintedCaseName( ) );

// The distance to be in place is 1.5 m here, not 1.5 kick distances.
TEST_F( DeadBallThemTest, StandsInPlaceOnlyWithinOneAndAHalfMetres )
{
  setUp( 9, VecPosition( 0, 0 ), 0, PM_KICK_IN_RIGHT );
  placeSeenBall( VecPosition( -10, 30 ) );
  standAt( HOME[9] + VecPosition( 1.45, 0 ), 0 );
  EXPECT_TRUE( isWaitTurn( player->deadBallThem( ) ) );
  standAt( HOME[9] + VecPosition( 1.55, 0 ), 0 );
  expectSameCommand( walkTo( HOME[9] ), player->deadBallThem( ), "walk" );
  EXPECT_FALSE( isWaitTurn( player->deadBallThem( ) ) );
}

// ----------------------------------------------- the offside drop

struct OffsideCase
{
  const char *strName;
  int         iNr;
  double      dFromLine;   // the agent's x minus the offside line
};

void PrintTo( const OffsideCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallThemOffsideTest
  : public DeadBallThemTest,
    public ::testing::WithParamInterface<OffsideCase>
{
};

// At their free kick inside their penalty area a player at or beyond the
// offside line drops to 3 m behind it, at its strategic y.
TEST_P( DeadBallThemOffsideTest, DropsBehindTheOffsideLine )
{
  const OffsideCase &c = GetParam( );
  setUp( c.iNr, VecPosition( 0, 0 ), 90, PM_FREE_KICK_RIGHT );
  placeSeenBall( VecPosition( 40, 5 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 40.5, 5 ) );   // the kicker
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 44, -3 ) );
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 51, 0 ), 0, true );
  const double dLine = wm( ).getOffsideX( false );
  ASSERT_TRUE( wm( ).isInTheirPenaltyArea( wm( ).getBallPos( ) ) );

  moveAgent( VecPosition( dLine + c.dFromLine, 10 ), 90 );
  const VecPosition posTarget( dLine - 3, HOME[c.iNr].getY( ) );
  const SoccerCommand soc = player->deadBallThem( );
  expectSameCommand( walkTo( posTarget ), soc, "drop" );
  EXPECT_GT( std::fabs( soc.dAngle - walkTo( HOME[c.iNr] ).dAngle ), 1.0 )
    << "the drop is not the walk home";
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallThemOffsideTest,
  ::testing::Values( OffsideCase{ "attacker_on_the_line", 9, 0 },
                     OffsideCase{ "wing_attacker_beyond", 11, 2.5 },
                     OffsideCase{ "midfielder_beyond", 7, 0.5 } ),
  PrintedCaseName( ) );

// Behind the line the player goes to its strategic position and waits there
// within 1.5 kick distances, facing the ball.
TEST_F( DeadBallThemTest, OnsidePlayerKeepsItsStrategicPosition )
{
  setUp( 9, VecPosition( 0, 0 ), 0, PM_FREE_KICK_RIGHT );
  placeSeenBall( VecPosition( 40, 5 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 40.5, 5 ) );
  const double dLine = wm( ).getOffsideX( false );
  moveAgent( VecPosition( dLine - 0.5, 0 ), 90 );
  expectSameCommand( walkTo( HOME[9] ), player->deadBallThem( ), "home" );

  const double dNear = 1.5 * ss.getMaximalKickDist( ) - 0.05;
  ASSERT_GT( dNear, 1.5 );
  standAt( HOME[9] + VecPosition( 0, dNear ), 5 );
  EXPECT_TRUE( isWaitTurn( player->deadBallThem( ) ) );
  standAt( HOME[9] + VecPosition( 0, dNear ), 40 );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ),
                     player->deadBallThem( ), "turn" );
}

// --------------------------------------- the block at the corner

struct BlockCase
{
  const char *strName;
  PlayModeT   pm;
  int         iNr;
  VecPosition posBall;
  VecPosition posRun;   // worked out by hand from the home position
};

void PrintTo( const BlockCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallThemBlockTest
  : public DeadBallThemTest,
    public ::testing::WithParamInterface<BlockCase>
{
};

// Defenders line up in front of the goal, midfielders at x -24.5.
TEST_P( DeadBallThemBlockTest, FormsTheDefensiveBlock )
{
  const BlockCase &c = GetParam( );
  setUp( c.iNr, VecPosition( 0, 0 ), 0, c.pm );
  placeSeenBall( c.posBall );
  placePlayer( OBJECT_OPPONENT_8, c.posBall + VecPosition( 0.5, 0 ) );
  ASSERT_NEAR( 0, strategic( ).getDistanceTo( HOME[c.iNr] ), 1e-9 );

  standBelow( c.posRun );
  expectWalkTo( c.posRun, player->deadBallThem( ), "block" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallThemBlockTest,
  ::testing::Values(
    // Free kick at (-36, 20.16): y 20 gives (-38.5, 23), 3.8 m from the
    // corner; y 7 gives (-38.5, 8.05), 12.4 m away; the others are farther
    // than 24 m.
    BlockCase{ "wing_next_to_corner", PM_FREE_KICK_RIGHT, 2,
               VecPosition( -36, 20.16 ), VecPosition( -38.5, 11.16 ) },
    BlockCase{ "central_near_corner", PM_FREE_KICK_RIGHT, 3,
               VecPosition( -36.5, 20.5 ), VecPosition( -38.5, 3.55 ) },
    BlockCase{ "central_far_side", PM_FREE_KICK_RIGHT, 5,
               VecPosition( -36, 20.16 ), VecPosition( -38.5, -8.05 ) },
    BlockCase{ "wing_far_side", PM_FREE_KICK_RIGHT, 6,
               VecPosition( -35.4, 20.16 ), VecPosition( -38.5, -23 ) },
    // The same on the other side, (-36, -20.16).
    BlockCase{ "top_wing_next_to_corner", PM_FREE_KICK_RIGHT, 6,
               VecPosition( -36, -20.16 ), VecPosition( -38.5, -11.16 ) },
    BlockCase{ "top_central_near_corner", PM_FREE_KICK_RIGHT, 5,
               VecPosition( -36, -20.16 ), VecPosition( -38.5, -3.55 ) },
    BlockCase{ "bottom_central_far_side", PM_FREE_KICK_RIGHT, 3,
               VecPosition( -36, -20.16 ), VecPosition( -38.5, 8.05 ) },
    BlockCase{ "midfielder", PM_FREE_KICK_RIGHT, 4,
               VecPosition( -36, 20.16 ), VecPosition( -24.5, 0 ) },
    BlockCase{ "wing_midfielder", PM_FREE_KICK_RIGHT, 7,
               VecPosition( -36, -20.16 ), VecPosition( -24.5, -14 ) },
    // An own back pass: the defenders' line at x -37.5, wherever the ball.
    BlockCase{ "back_pass_wing", PM_BACK_PASS_LEFT, 2,
               VecPosition( -45, 10 ), VecPosition( -37.5, 11.16 ) },
    BlockCase{ "back_pass_central", PM_BACK_PASS_LEFT, 3,
               VecPosition( -45, 10 ), VecPosition( -37.5, 3.55 ) },
    BlockCase{ "back_pass_central_top", PM_BACK_PASS_LEFT, 5,
               VecPosition( -45, -10 ), VecPosition( -37.5, -3.55 ) },
    BlockCase{ "back_pass_ball_on_axis", PM_BACK_PASS_LEFT, 5,
               VecPosition( -45, 0 ), VecPosition( -37.5, -3.55 ) },
    BlockCase{ "back_pass_midfielder", PM_BACK_PASS_LEFT, 8,
               VecPosition( -45, 10 ), VecPosition( -24.5, 14 ) } ),
  PrintedCaseName( ) );

// An attacker only walks to its strategic position, with the full dash
// even when tired, while a midfielder's dash is scaled down.
TEST_F( DeadBallThemTest, AttackerWalksHomeWithoutTheDashAdjustment )
{
  for( PlayModeT pm : { PM_FREE_KICK_RIGHT, PM_BACK_PASS_LEFT } )
  {
    setUp( 9, VecPosition( -30, 0 ), 0, pm );
    placeSeenBall( VecPosition( -36, 20.16 ) );
    placePlayer( OBJECT_OPPONENT_8, VecPosition( -35.5, 20.16 ) );
    setStamina( 0.6 * ss.getStaminaMax( ) );
    const SoccerCommand plain = plainWalkTo( HOME[9] );
    ASSERT_EQ( CMD_DASH, plain.commandType );
    ASSERT_GT( std::fabs( plain.dPower - walkTo( HOME[9] ).dPower ), 1.0 );
    expectSameCommand( plain, player->deadBallThem( ), "attacker" );

    setUp( 4, VecPosition( -40, 0 ), 0, pm );
    setStamina( 0.6 * ss.getStaminaMax( ) );
    const SoccerCommand adjusted = walkTo( VecPosition( -24.5, 0 ) );
    ASSERT_EQ( CMD_DASH, adjusted.commandType );
    expectSameCommand( adjusted, player->deadBallThem( ), "midfielder" );
  }
}

// A free kick that is not at the corner keeps the legal distance.
TEST_F( DeadBallThemTest, FreeKickBesideTheCornerIsNoBlock )
{
  setUp( 2, VecPosition( 0, 0 ), 0, PM_FREE_KICK_RIGHT );
  placeSeenBall( VecPosition( -36, 18.5 ) );   // 1.66 m from the corner
  placePlayer( OBJECT_OPPONENT_8, VecPosition( -35.5, 18.5 ) );
  // The home (-34, 20) is 2.5 m from the ball: 10 m along (0.8, 0.6).
  const VecPosition posTarget( -28, 24.5 );
  standBelow( posTarget );
  expectWalkTo( posTarget, player->deadBallThem( ), "legal distance" );
}

// Facing the ball compares the two directions without normalising their
// difference: a player looking at the ball across the 180-degree seam
// still sends the turn to the ball.
TEST_F( DeadBallThemTest, FacingTestComparesThePlainDirections )
{
  setUp( 9, VecPosition( 0, 0 ), 0, PM_KICK_IN_RIGHT );
  placeSeenBall( VecPosition( -30, 0 ) );
  standAt( HOME[9], 6 );            // ball at 180, body at -174
  const SoccerCommand soc = player->deadBallThem( );
  EXPECT_FALSE( isWaitTurn( soc ) );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc, "seam" );
  standAt( HOME[9], -6 );           // body at 174
  EXPECT_TRUE( isWaitTurn( player->deadBallThem( ) ) );
}

// ------------------------------------ restarts by their goalkeeper

struct GoalieCase
{
  const char *strName;
  PlayModeT   pm;
  int         iNr;
  double      dStamina;
  bool        bAlwaysTurns;
};

void PrintTo( const GoalieCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallThemGoalieTest
  : public DeadBallThemTest,
    public ::testing::WithParamInterface<GoalieCase>
{
};

// In place an attacker with stamina above 2500 turns to the ball every
// cycle; any other player waits once it faces the ball within 10 degrees.
TEST_P( DeadBallThemGoalieTest, WaitsAtTheStrategicPosition )
{
  const GoalieCase &c = GetParam( );
  setUp( c.iNr, VecPosition( 0, 0 ), 0, c.pm );
  placeSeenBall( VecPosition( 47, 8 ) );
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 47.4, 8 ), 0, true );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 30, 0 ) );
  setStamina( c.dStamina );

  standAt( HOME[c.iNr] + VecPosition( 0.5, 0.5 ), 5 );
  const SoccerCommand soc = player->deadBallThem( );
  if( c.bAlwaysTurns )
  {
    EXPECT_EQ( CMD_TURN, soc.commandType );
    EXPECT_NEAR( -5, soc.dAngle, 1e-6 );
    expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc, "turn" );
  }
  else
    EXPECT_TRUE( isWaitTurn( soc ) );

  // Away from the position (also beyond the offside line): walk there.
  moveAgent( VecPosition( 48, 2 ), 90 );
  ASSERT_GT( 48, wm( ).getOffsideX( false ) );
  expectSameCommand( walkTo( HOME[c.iNr] ), player->deadBallThem( ), "walk" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallThemGoalieTest,
  ::testing::Values(
    GoalieCase{ "goal_kick_rested_attacker", PM_GOAL_KICK_RIGHT, 9, 3000,
                true },
    GoalieCase{ "goal_kick_tired_attacker", PM_GOAL_KICK_RIGHT, 9, 2000,
                false },
    GoalieCase{ "goal_kick_wing_attacker", PM_GOAL_KICK_RIGHT, 10, 3000,
                true },
    GoalieCase{ "goal_kick_midfielder", PM_GOAL_KICK_RIGHT, 7, 3000, false },
    GoalieCase{ "goalie_free_kick_attacker", PM_FREE_KICK_RIGHT, 11, 3000,
                true },
    GoalieCase{ "goalie_free_kick_defender", PM_FREE_KICK_RIGHT, 3, 2000,
                false } ),
  PrintedCaseName( ) );

// A free kick in their area taken by a field player is the offside case.
TEST_F( DeadBallThemTest, FreeKickOfAFieldPlayerInTheirAreaIsNoGoalieRestart )
{
  setUp( 9, VecPosition( 0, 0 ), 0, PM_FREE_KICK_RIGHT );
  placeSeenBall( VecPosition( 47, 8 ) );
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 51, 0 ), 0, true );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 47.4, 8 ) );
  ASSERT_EQ( OBJECT_OPPONENT_3,
             wm( ).getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL ) );
  moveAgent( VecPosition( 48, 2 ), 90 );
  const double dLine = wm( ).getOffsideX( false );
  ASSERT_LT( dLine, 48 );
  expectSameCommand( walkTo( VecPosition( dLine - 3, 0 ) ),
                     player->deadBallThem( ), "drop" );
}
