// The penalty shoot-out (kicker rotation, positions, the kicker's shot, the
// goalkeeper) and the stamina-based dash power of positioning runs.

#include "CaseNames.h"
#include "LoopbackPlayerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

// The player with the skills the expectations are made from.
void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual )
{
  // Type, power and angle decide equality here; other fields of the command are not compared.
  EXPECT_EQ( expected.commandType, actual.commandType );
  EXPECT_DOUBLE_EQ( expected.dPower, actual.dPower );
  EXPECT_DOUBLE_EQ( expected.dAngle, actual.dAngle );
}
}

// Tests place the agent with setUpAgent, run one mode through penaltyIn and compare the answer
// with the command that the player's own skill gives for the expected target. They therefore check
// which target and skill are chosen, not the geometry inside the skill. The expected command
// depends on the world state, so it has to be made before the agent or ball is moved again.
class PenaltyTest : public LoopbackPlayerFixture
{
protected:
  PenaltyTest( )
  {
    startPlayer( );
    // The shoot-out remembers the previous play mode across players: start
    // from play on.
    setUpAgent( 1, 2, VecPosition( 0, 0 ) );
    // A setup mode that merely continues is not counted again. Without this cycle, a test that
    // follows one ending in PM_PENALTY_SETUP_LEFT would find its own first setup uncounted and the
    // wrong player as kicker.
    penaltyIn( PM_PLAY_ON );
  }

  // The agent as player iNr of side s at pos with body angle ang; the
  // shoot-out uses the goal on side sPenalty.
  void setUpAgent( int iCycle, int iNr, VecPosition pos, AngDeg ang = 0,
                   SideT s = SIDE_LEFT, SideT sPenalty = SIDE_RIGHT )
  {
    setCurrentTime( iCycle );
    // Shirt numbers start at 1 and indexes at 0, so player 11 has index 10. The formation gets the
    // same index below, which keeps the role in step with the number.
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ), s, pos,
                ang );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).setSidePenalty( sPenalty );
  }

  // Runs one penalty cycle in play mode pm and answers the primary command.
  SoccerCommand penaltyIn( PlayModeT pm )
  {
    // Clears what an earlier call queued, so the primary command returned below comes from this
    // cycle; tests call this several times within one cycle.
    act->emptyQueue( );
    wm( ).setPlayMode( pm );
    player->performPenalty( );
    return act->getPrimaryCommand( );
  }

  // Turns a share into an absolute stamina, so the cases hold for whatever stamina_max the server
  // settings carry.
  double stamina( double dShareOfMax ) const
  {
    return dShareOfMax * ss.getStaminaMax( );
  }
};

// ----------------------------------------------------------- the kicker

// Each own setup moves the kicker on: 11, 10, ..., 1, then 11 again. The
// kicker in front of the waiting point turns to the spot; any other player
// walks to its own place.
TEST_F( PenaltyTest, KickerRotatesThroughTheShirtNumbers )
{
  // Two metres short of the spot at x = 41.5, on the line to the goal.
  const VecPosition posWait( 39.5, 0 );
  for( int iSetup = 0; iSetup < 13; iSetup++ )
  {
    // Thirteen setups cover the wrap: setup 0 gives 11, setup 10 gives 1, setup 11 gives 11 again
    // and setup 12 gives 10.
    const int iExpectedKicker = 11 - ( iSetup % 11 );
    for( int iNr = 1; iNr <= 11; iNr++ )
    {
      // The first call of a setup counts it, the others see the same one.
      setUpAgent( 10 + iSetup, iNr, posWait, 90 );
      const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_LEFT );
      // The body faces 90 degrees and the spot lies at 0, so only the kicker turns by -90. Others
      // may also begin with a turn, but towards their own place and so by a different angle; the
      // goalkeeper's spot aside, for example, lies at about 59 degrees.
      const bool bTurnsToSpot =
        soc.commandType == CMD_TURN && std::fabs( soc.dAngle + 90 ) < 1e-6;
      EXPECT_EQ( iNr == iExpectedKicker, bTurnsToSpot )
        << "setup " << iSetup << " player " << iNr;
    }
    // The count starts at -1 and is raised by the first own setup, so it equals the zero-based
    // setup index.
    EXPECT_EQ( iSetup, player->getPenaltyNr( ) );
    // Leaves the setup mode, so that the next round's setup is a change of mode; otherwise all
    // thirteen rounds would count as one.
    penaltyIn( PM_PENALTY_TAKEN_LEFT );
  }
}

TEST_F( PenaltyTest, CountsOnlyTheOwnSetupsAndEachOnce )
{
  setUpAgent( 10, 5, VecPosition( 0, 0 ) );
  EXPECT_EQ( -1, player->getPenaltyNr( ) );
  // The agent plays on the left, so a setup of the right side must leave the count at -1.
  penaltyIn( PM_PENALTY_SETUP_RIGHT );   // the opponents' setup
  EXPECT_EQ( -1, player->getPenaltyNr( ) );
  penaltyIn( PM_PENALTY_SETUP_LEFT );
  penaltyIn( PM_PENALTY_SETUP_LEFT );
  EXPECT_EQ( 0, player->getPenaltyNr( ) );
  // Two setups in a row counted once; the ready mode in between is what makes the following setup
  // count as a new one.
  penaltyIn( PM_PENALTY_READY_LEFT );
  penaltyIn( PM_PENALTY_SETUP_LEFT );
  EXPECT_EQ( 1, player->getPenaltyNr( ) );
}

// A player who joins after the first own setup has the count -1 and is
// never the kicker: player 11 at the waiting point walks to its place.
TEST_F( PenaltyTest, LateJoinerIsNeverTheKicker )
{
  // The fixture has only run play on, and the ready mode does not count as a setup, so the count
  // is still -1 here.
  setUpAgent( 10, 11, VecPosition( 39.5, 0 ), 90 );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_READY_LEFT );
  // For player 11 the angle is 40 * 11 + 50 = 490, normalized to 130 degrees, at 8 m from the
  // centre.
  const VecPosition posPlace = VecPosition::getVecPositionFromPolar(
    8, VecPosition::normalizeAngle( 40.0 * 11 + 50 ) );
  expectSameCommand( player->moveToPos( posPlace, 10, 0, false, 1 ), soc );
}

TEST_F( PenaltyTest, KickerWaitsTwoMetresBehindTheSpot )
{
  // The first own setup brings the count to 0, which makes player 11 the kicker in this and the
  // following tests.
  setUpAgent( 10, 11, VecPosition( 20, 10 ) );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_LEFT );
  expectSameCommand(
    player->moveToPos( VecPosition( 39.5, 0 ), 10, 0, false, 1 ), soc );
}

TEST_F( PenaltyTest, KickerNearerTheGoalLineGoesToTheSpot )
{
  // At x = 45 the kicker is already past the spot as seen from midfield, so the target is the spot
  // itself and not the point two metres before it.
  setUpAgent( 10, 11, VecPosition( 45, 10 ) );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_LEFT );
  expectSameCommand(
    player->moveToPos( VecPosition( 41.5, 0 ), 10, 0, false, 1 ), soc );
}

TEST_F( PenaltyTest, SpotOnTheOwnSideWhenTheShootOutUsesTheOwnGoal )
{
  // With the goal on the left the spot is at x = -41.5, and waiting two metres on the midfield
  // side of it means -39.5.
  setUpAgent( 10, 11, VecPosition( -20, 10 ), 0, SIDE_LEFT, SIDE_LEFT );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_LEFT );
  expectSameCommand(
    player->moveToPos( VecPosition( -39.5, 0 ), 10, 0, false, 1 ), soc );
}

struct ShotCase
{
  const char *strName;
  VecPosition posGoalie;
  AngDeg      angGoalie;
  // Height on the goal line x = 52.5 that the shot aims at. It must not be 0, because the test
  // takes -dAimY as the opposite corner.
  double      dAimY;
};

void PrintTo( const ShotCase &c, std::ostream *os )
{
  *os << c.strName;
}

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PenaltyShotTest : public PenaltyTest,
                        public ::testing::WithParamInterface<ShotCase>
{
};

TEST_P( PenaltyShotTest, ShootsBesideTheGoalkeeper )
{
  const ShotCase &c = GetParam( );
  setUpAgent( 10, 11, VecPosition( 41, 0 ) );
  // The setup has to run before the ready mode, since it raises the count to 0 and so makes player
  // 11 the kicker; without it the agent would walk to its place.
  penaltyIn( PM_PENALTY_SETUP_LEFT );
  placeSeenBall( VecPosition( 41.5, 0 ) );
  PlayerObject &goalie = placePlayer( OBJECT_OPPONENT_1, c.posGoalie, 0, true );
  goalie.setGlobalBodyAngle( c.angGoalie, wm( ).getCurrentTime( ) );
  // The shot needs a kickable ball; checking it here separates a badly placed scene from a wrong
  // decision.
  ASSERT_TRUE( wm( ).isBallKickable( ) );

  const SoccerCommand soc = penaltyIn( PM_PENALTY_READY_LEFT );
  const SoccerCommand expected =
    player->kickTo( VecPosition( 52.5, c.dAimY ), 2.7 );
  // The same kick at the mirrored corner. If both corners gave the same angle, the final
  // comparison would also accept a shot to the wrong side, hence the assertion that they differ.
  const SoccerCommand other =
    player->kickTo( VecPosition( 52.5, -c.dAimY ), 2.7 );
  ASSERT_EQ( CMD_KICK, expected.commandType );
  ASSERT_NE( expected.dAngle, other.dAngle );
  expectSameCommand( expected, soc );
}

// A goalkeeper 3 m off the centre is passed on the far side: y = 3 gives -6. Within 1 m of it the
// body angle decides instead: at y = 1 the position alone would suggest -6, but he faces -10
// degrees, towards negative y, so the shot goes to 6.
INSTANTIATE_TEST_SUITE_P(
  Values, PenaltyShotTest,
  ::testing::Values(
    ShotCase{ "goalie_at_y_3", VecPosition( 51, 3 ), 0, -6 },
    ShotCase{ "goalie_at_y_minus_3", VecPosition( 51, -3 ), 0, 6 },
    ShotCase{ "centred_goalie_facing_down", VecPosition( 51, 1 ), -10, 6 },
    ShotCase{ "centred_goalie_facing_up", VecPosition( 51, -1 ), 10, -6 } ),
  PrintedCaseName( ) );

// ------------------------------------------------- the other players

struct PlaceCase
{
  int   iNr;
  SideT sidePenalty;
};

void PrintTo( const PlaceCase &c, std::ostream *os )
{
  *os << "player " << c.iNr << " goal "
      << SoccerTypes::getSideStr( c.sidePenalty );
}

class PenaltyPlaceTest : public PenaltyTest,
                         public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P( PenaltyPlaceTest, WalksToItsPlaceOnTheCentreCircle )
{
  const PlaceCase &c = GetParam( );
  setUpAgent( 10, c.iNr, VecPosition( 20, 20 ), 0, SIDE_LEFT, c.sidePenalty );
  // A shoot-out at the left goal negates the angle. Player 5 with the right goal gets 250,
  // normalized to -110 degrees; player 9 with the left goal gets -410, normalized to -50.
  const double dSign = c.sidePenalty == SIDE_LEFT ? -1 : 1;
  const VecPosition posPlace = VecPosition::getVecPositionFromPolar(
    8, VecPosition::normalizeAngle( dSign * ( 40.0 * c.iNr + 50 ) ) );
  // In the opponents' setup nobody on this side is the kicker, so player 11 walks to a place like
  // the others.
  const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  expectSameCommand( player->moveToPos( posPlace, 10, 0, false, 1 ), soc );
}

INSTANTIATE_TEST_SUITE_P( Values, PenaltyPlaceTest,
                          ::testing::Values( PlaceCase{ 2, SIDE_RIGHT },
                                             PlaceCase{ 5, SIDE_RIGHT },
                                             PlaceCase{ 9, SIDE_LEFT },
                                             PlaceCase{ 11, SIDE_LEFT } ),
                          PrintedCaseName( ) );

TEST_F( PenaltyTest, PlayerAtItsPlaceFacesTheSpot )
{
  const VecPosition posPlace = VecPosition::getVecPositionFromPolar(
    8, VecPosition::normalizeAngle( 40.0 * 5 + 50 ) );
  // 0.3 m away still counts as having arrived, and the body angle of 180 leaves a real turn
  // towards the spot to be made.
  setUpAgent( 10, 5, posPlace + VecPosition( 0.3, 0 ), 180 );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  expectSameCommand( player->turnBodyToPoint( VecPosition( 41.5, 0 ) ), soc );
}

TEST_F( PenaltyTest, TiredPlayerDashesWithPowerZero )
{
  setUpAgent( 10, 5, VecPosition( -20, -10 ) );
  const VecPosition posPlace = VecPosition::getVecPositionFromPolar(
    8, VecPosition::normalizeAngle( 40.0 * 5 + 50 ) );
  // Face the place, so that the move is a dash.
  placeAgent( OBJECT_TEAMMATE_5, SIDE_LEFT, VecPosition( -20, -10 ),
              ( posPlace - VecPosition( -20, -10 ) ).getDirection( ) );
  // The limit lies 500 above the stamina at which recovery starts to drop. The test steps one unit
  // to either side of it, so a shifted limit or a changed margin shows up.
  const double dLimit = ss.getRecoverDecThr( ) * ss.getStaminaMax( ) + 500;
  setStamina( dLimit + 1 );
  SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_GT( soc.dPower, 0 );
  // Below the limit the command remains a dash and only its power falls to 0, so callers still get
  // a movement command.
  setStamina( dLimit - 1 );
  soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_EQ( 0, soc.dPower );
}

// ------------------------------------------------------ the goalkeeper

TEST_F( PenaltyTest, GoalkeeperCatchesInTheOpponentsTakenMode )
{
  // The ball is 0.8 m in front of the goalkeeper; the assertion below makes sure that the catch is
  // possible before the decision is judged.
  setUpAgent( 10, 1, VecPosition( 49, 0 ) );
  placeSeenBall( VecPosition( 49.8, 0 ) );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  const SoccerCommand soc = penaltyIn( PM_PENALTY_TAKEN_RIGHT );
  expectSameCommand( player->catchBall( ), soc );
}

TEST_F( PenaltyTest, GoalkeeperGuardsTheGoalInTheOpponentsSetup )
{
  // Far from the goal he heads for (49, 0), 3.5 m in front of the middle of the goal line.
  setUpAgent( 10, 1, VecPosition( 30, 10 ) );
  SoccerCommand soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  expectSameCommand(
    player->moveToPos( VecPosition( 49, 0 ), 10, 0, false, 1 ), soc );

  // Allowing several kicks per penalty keeps the target but changes the second argument of
  // moveToPos from 10 to 25, and the option stays on for the last step of this test.
  ss.setPenAllowMultKicks( true );
  soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  expectSameCommand(
    player->moveToPos( VecPosition( 49, 0 ), 25, 0, false, 1 ), soc );

  // About 0.7 m from the guarding point counts as being there, so he turns towards the centre of
  // the field instead of moving.
  setUpAgent( 11, 1, VecPosition( 49.5, 0.5 ), 90 );
  soc = penaltyIn( PM_PENALTY_SETUP_RIGHT );
  expectSameCommand( player->turnBodyToPoint( VecPosition( 0, 0 ) ), soc );
}

TEST_F( PenaltyTest, GoalkeeperStandsAsideDuringTheOwnPenalties )
{
  // In the own side's ready mode the goalkeeper, not being the kicker, goes 2 m behind the goal
  // line and well to the side of the goal.
  setUpAgent( 10, 1, VecPosition( 0, 0 ) );
  SoccerCommand soc = penaltyIn( PM_PENALTY_READY_LEFT );
  expectSameCommand(
    player->moveToPos( VecPosition( 54.5, 25 ), 10, 0, false, 1 ), soc );

  // 0.3 m from that point is close enough, and the walk gives way to a turn.
  setUpAgent( 11, 1, VecPosition( 54.2, 25 ) );
  soc = penaltyIn( PM_PENALTY_READY_LEFT );
  expectSameCommand( player->turnBodyToPoint( VecPosition( 49.5, -34 ) ),
                     soc );
}

// ------------------------------------------------ positioning dash power

struct DashPowerCase
{
  const char *strName;
  int         iNr;            // 4: central midfielder, 3: central defender
  double      dStaminaShare;  // of stamina_max
  // An absolute amount on top of the share, which lets a case sit a little above a limit: 0.55 of
  // the maximum plus 100, for example.
  double      dStaminaExtra;  // added to it
  VecPosition posAgent;
  VecPosition posBall;
  double      dPower;         // of the dash
  // The marker -1000 lies far outside the range of dash powers, so it can't be mistaken for an
  // expected power.
  double      dExpected;      // power; -1000: a turn to the ball
};

void PrintTo( const DashPowerCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DashPowerTest : public PenaltyTest,
                      public ::testing::WithParamInterface<DashPowerCase>
{
};

TEST_P( DashPowerTest, ScalesTheDashByStamina )
{
  const DashPowerCase &c = GetParam( );
  setUpAgent( 10, c.iNr, c.posAgent );
  placeSeenBall( c.posBall );
  setStamina( stamina( c.dStaminaShare ) + c.dStaminaExtra );
  // The dash is handed in directly instead of coming from a penalty cycle, so the result depends
  // on stamina, role and positions alone and not on a play mode.
  const SoccerCommand soc =
    player->adjustDashPowerForPosition( SoccerCommand( CMD_DASH, c.dPower ) );
  if( c.dExpected == -1000 )
    expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc );
  else
  {
    ASSERT_EQ( CMD_DASH, soc.commandType );
    EXPECT_NEAR( c.dExpected, soc.dPower, 1e-9 );
  }
}

// For the midfielder at 0.7 a full dash keeps 80 with the ball 10 m away and 60 at 30 m. A dash of
// -30 costs as much as 60 forward, so it is scaled by the same 0.6 to -18, whereas 40 forward
// passes unchanged even at 0.5. For the defender at x = -30 and 0.6 the power falls as the ball
// moves upfield: 100, 60 and 30 for a ball at x = -20, -15 and 0.
INSTANTIATE_TEST_SUITE_P(
  Values, DashPowerTest,
  ::testing::Values(
    DashPowerCase{ "fresh", 4, 0.8, 0, VecPosition( 0, 0 ),
                   VecPosition( 30, 0 ), 100, 100 },
    DashPowerCase{ "ball_far_at_0_7", 4, 0.7, 0, VecPosition( 0, 0 ),
                   VecPosition( 30, 0 ), 100, 60 },
    DashPowerCase{ "ball_near_at_0_7", 4, 0.7, 0, VecPosition( 0, 0 ),
                   VecPosition( 10, 0 ), 100, 80 },
    DashPowerCase{ "ball_near_at_0_55_plus_100", 4, 0.55, 100,
                   VecPosition( 0, 0 ), VecPosition( 10, 0 ), 100, 30 },
    DashPowerCase{ "ball_far_at_0_55_plus_100", 4, 0.55, 100,
                   VecPosition( 0, 0 ), VecPosition( 25, 0 ), 100, 20 },
    DashPowerCase{ "exhausted_turns_to_the_ball", 4, 0.5, 0,
                   VecPosition( 0, 0 ), VecPosition( 10, 5 ), 100, -1000 },
    DashPowerCase{ "cheap_dash_unchanged", 4, 0.5, 0, VecPosition( 0, 0 ),
                   VecPosition( 10, 5 ), 40, 40 },
    DashPowerCase{ "backward_dash_costs_double", 4, 0.7, 0,
                   VecPosition( 0, 0 ), VecPosition( 30, 0 ), -30, -18 },
    DashPowerCase{ "defender_behind_the_ball_far_back", 3, 0.6, 0,
                   VecPosition( -30, 0 ), VecPosition( -20, 0 ), 100, 100 },
    DashPowerCase{ "defender_ball_well_ahead", 3, 0.6, 0,
                   VecPosition( -24, 0 ), VecPosition( -20, 0 ), 100, 80 },
    DashPowerCase{ "defender_ball_near_ahead", 3, 0.6, 0,
                   VecPosition( -22, 0 ), VecPosition( -20, 0 ), 100, 100 },
    DashPowerCase{ "defender_ball_midway", 3, 0.6, 0, VecPosition( -30, 0 ),
                   VecPosition( -15, 0 ), 100, 60 },
    DashPowerCase{ "defender_ball_forward", 3, 0.6, 0, VecPosition( -30, 0 ),
                   VecPosition( 0, 0 ), 100, 30 },
    DashPowerCase{ "defender_tired", 3, 0.3, 600, VecPosition( -30, 0 ),
                   VecPosition( 0, 0 ), 100, 10 },
    DashPowerCase{ "defender_fresh", 3, 0.76, 0, VecPosition( -30, 0 ),
                   VecPosition( 0, 0 ), 100, 100 } ),
  PrintedCaseName( ) );

TEST_F( PenaltyTest, DashPowerLeavesOtherCommandsAlone )
{
  setUpAgent( 10, 4, VecPosition( 0, 0 ) );
  // At this stamina a full dash of the same player is replaced by a turn to the ball, so an
  // unchanged 30 degree turn shows that only dashes are adjusted.
  setStamina( stamina( 0.5 ) );
  const SoccerCommand soc =
    player->adjustDashPowerForPosition( SoccerCommand( CMD_TURN, 30.0 ) );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_DOUBLE_EQ( 30.0, soc.dAngle );
}
