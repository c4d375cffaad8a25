// The field features (grid lookups, clamped off the field) and the have-ball
// framework: the slot writers, the choice of the best slot, the commands of
// the slots and the whole decision of the ball holder.

#include "FrameWork.h"
#include "GroundFeature.h"
#include "Logger.h"
#include "SkillTestFixture.h"

#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Drives the field lookups and the ball holder's decision through one player object, and checks
// the results in tables that live outside the fixture: HaveBallValue, MaxHaveBallValue,
// socPassList, socDribble and socShoot. A test places the agent and other players, lets the player
// score the slots or ask for a command, then compares slots, the chosen pointer and the command
// with expected values. Because the tables outlive a single case, slots must be reset before each
// scoring that expects untouched ones. Slot index and kind are tied: passes start at 1, the
// dribble is 10, the clearance 15, and shots start at 20.
class HaveBallFrameworkTest : public SkillTestFixture
{
protected:
  // The slot table is global, so playerInit runs here to keep scores left by an earlier test from
  // deciding the next one.
  void SetUp( ) override
  {
    quietLog( );
    newCycle( 300 );
    player.playerInit( );
  }

  // The agent as shirt iNr of the left side at pos, facing the opponents'
  // goal, with the ball kickable just ahead of it.
  void setAgentWithBall( int iNr, VecPosition pos )
  {
    // Shirts count from 1 but teammate objects and formation places from 0, so shirt 9 becomes
    // index 8 in both calls. The two must agree, because the clearance cases expect a command that
    // depends on the shirt as well as on the position.
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ), SIDE_LEFT,
                pos, 0.0 );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0, 0 ),
                                            wm( ).getCurrentTime( ) );
    const VecPosition posBall = pos + VecPosition( 0.5, 0 );
    placeBall( posBall );
    // The relative position is written by hand, as (0.5, 0) with the current time, so that it
    // matches the global ball position set just before. The slots are not reset here; a test that
    // reuses this helper in a loop and needs empty slots must call playerInit itself.
    wm( ).ballRecord( ).setRelativePosition( posBall - pos,
                                             wm( ).getCurrentTime( ) );
  }

  // Every slot at its reset value but the given ones.
  void setSlots( std::vector<std::pair<int, double>> slots )
  {
    // Resetting first makes the cases of a loop independent: a slot scored by the previous case
    // would otherwise still compete in the next.
    player.playerInit( );
    for( const auto &slot : slots )
      HaveBallValue[ slot.first ].dValue = slot.second;
  }
};

// The fatal check on the type ends only this helper, not the calling test, so power and angle are
// compared only between commands of the same type. Other fields of the command are not compared;
// the text in what tells which case of a loop failed.
void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &what )
{
  ASSERT_EQ( expected.commandType, actual.commandType ) << what;
  EXPECT_DOUBLE_EQ( expected.dPower, actual.dPower ) << what;
  EXPECT_DOUBLE_EQ( expected.dAngle, actual.dAngle ) << what;
}

// The centre of block ( iRow, iColumn ) of the 20 x 11 grid.
VecPosition blockCentre( int iRow, int iColumn )
{
  // Rows grow with x from -52.5 and columns grow as y falls from 34. With 20 rows over a 105 long
  // field a block is 5.25 long, so row 8 has its centre at -52.5 + 8.5 * 5.25 = -7.875. The half
  // block keeps the point away from the borders, where rounding could pick the neighbour.
  return VecPosition( -52.5 + ( iRow + 0.5 ) * LENGTH_BLOCKS_LEN,
                      34.0 - ( iColumn + 0.5 ) * WIDTH_BLOCKS_LEN );
}

// ------------------------------------------------------------ field features

TEST_F( HaveBallFrameworkTest, SusceptibilityByRowFromOwnGoalColumnFromBottom )
{
  // Exact equality is right here, since the lookup should return the table entry itself and no
  // arithmetic is done on it.
  for( int iRow = 0; iRow < GRID_ROWS; iRow++ )
    for( int iColumn = 0; iColumn < GRID_COLUMNS; iColumn++ )
      EXPECT_EQ( PosAttackSusceptibility[ iRow ][ iColumn ],
                 player.getPosAttackSusceptibility(
                   blockCentre( iRow, iColumn ) ) )
        << "row " << iRow << " column " << iColumn;

  // row 8 is not symmetric: column 0 (bottom, y near +34) holds 0.35,
  // column 10 (top) 0.34
  EXPECT_EQ( 0.35,
             player.getPosAttackSusceptibility( VecPosition( -10, 33 ) ) );
  // The two points differ only in the sign of y, so a lookup with its columns mirrored would swap
  // 0.35 and 0.34 and fail, while a symmetric row would not notice.
  EXPECT_EQ( 0.34,
             player.getPosAttackSusceptibility( VecPosition( -10, -33 ) ) );
}

TEST_F( HaveBallFrameworkTest, LookupsOffTheFieldReadTheNearestBlock )
{
  const double dNaN = std::numeric_limits<double>::quiet_NaN( );
  struct Case { VecPosition pos; int iRow; int iColumn; };
  // The rows follow from (x + 52.5) / 5.25. At x = 52.5 this gives 20, one past the last row, and
  // is expected as 19. At -57 it gives about -0.86, which truncation already turns into 0; at -58
  // it gives about -1.05, so only the clamp leads to row 0. In the same way y = -40 gives column
  // 11 and y = -41 column 12, both expected as 10.
  const Case cases[] = {
    { VecPosition( 52.5, 0 ),        19, 5 },    // on the goal line
    { VecPosition( 80, 0 ),          19, 5 },
    { VecPosition( -57, 0 ),          0, 5 },    // truncated toward zero
    { VecPosition( -58, 0 ),          0, 5 },
    { VecPosition( 0, 34 ),          10, 0 },    // on the bottom side line
    { VecPosition( 0, 50 ),          10, 0 },
    { VecPosition( 0, -40 ),         10, 10 },
    { VecPosition( 0, -41 ),         10, 10 },
    { VecPosition( 52.5, -34 ),      19, 10 },   // corners
    { VecPosition( -60, 40 ),         0, 0 },
    { VecPosition( -1000, -1000 ),    0, 10 },   // the unknown marker
    { VecPosition( dNaN, dNaN ),      0, 10 },
  };
  for( const Case &c : cases )
  {
    EXPECT_EQ( PosAttackSusceptibility[ c.iRow ][ c.iColumn ],
               player.getPosAttackSusceptibility( c.pos ) )
      << c.pos.getX( ) << " " << c.pos.getY( );
  }

  // the coarse grid likewise: (52.5, 34) is row 15, column 0
  EXPECT_EQ( PosDribbleFeature[ 15 ][ 0 ],
             player.getPosDribbleFeature( VecPosition( 52.5, 34 ) ) );
  // Both indices are off the grid on opposite sides: x lies below the first row and y beyond the
  // last column, so each needs its own clamp.
  EXPECT_EQ( PosDribbleFeature[ 0 ][ 6 ],
             player.getPosDribbleFeature( VecPosition( -70, -70 ) ) );
  EXPECT_EQ( 1.0, player.getPosDribbleFeature( VecPosition( 50, 0 ) ) );
  EXPECT_EQ( 0.45, player.getPosDribbleFeature( VecPosition( 22, 0 ) ) );
}

TEST_F( HaveBallFrameworkTest, AgentTablesAndObjectSusceptibility )
{
  struct Case { VecPosition pos; double dShoot; double dDribble; };
  // The pairs around 31.5 and 15.5 pin the block borders. (31.5 + 52.5) / 5.25 is exactly 16,
  // while 31.4 still falls in row 15. For y, (34 - 15.4) / 6.18 is about 3.01 and (34 - 15.5) /
  // 6.18 about 2.99, so a tenth of a metre changes the column. Shooting is expected from row 16
  // on, in columns 3 to 7.
  const Case cases[] = {
    { VecPosition( 31.4, 0 ),     0.0, 1.0 },   // row 15
    { VecPosition( 31.5, 0 ),     1.0, 0.9 },   // row 16, column 5
    { VecPosition( 31.5, 15.4 ),  1.0, 0.9 },   // column 3
    { VecPosition( 31.5, 15.5 ),  0.0, 1.0 },   // column 2
    { VecPosition( 31.5, -15.4 ), 1.0, 0.9 },   // column 7
    { VecPosition( 31.5, -15.5 ), 0.0, 1.0 },   // column 8
    { VecPosition( 50, -14 ),     1.0, 0.9 },   // row 19, column 7
    { VecPosition( -50, 0 ),      0.0, 0.0 },
    { VecPosition( -50, -33 ),    0.0, 0.8 },
    { VecPosition( -50, 25 ),     0.0, 0.7 },   // column 1
  };
  for( const Case &c : cases )
  {
    // The three agent getters take no position, so the agent has to be moved before they are
    // asked.
    placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, c.pos );
    EXPECT_EQ( c.dShoot, player.getAgentPosShootProbability( ) )
      << c.pos.getX( ) << " " << c.pos.getY( );
    EXPECT_EQ( c.dDribble, player.getAgentPosDribbleProbability( ) )
      << c.pos.getX( ) << " " << c.pos.getY( );
    EXPECT_EQ( 1.0, player.getAgentPosPassProbability( ) );
  }

  placePlayer( OBJECT_OPPONENT_4, VecPosition( 48, 5 ) );   // row 19, column 4
  EXPECT_EQ( 1.0, player.getObjectPosSusc( OBJECT_OPPONENT_4 ) );
  // An object that stands for nobody scores 0 and does not fall back to some block of the grid.
  EXPECT_EQ( 0.0, player.getObjectPosSusc( OBJECT_ILLEGAL ) );
}

// ---------------------------------------------------------- slot table

TEST_F( HaveBallFrameworkTest, SlotWritersPutEachKindIntoItsSlot )
{
  // Each writer stores the product of its last two arguments: 50 * 0.5 = 25 for pass 2 and 80 *
  // 0.5 = 40 for shot 15, which lands in slot 19 + 15 = 34. The factors are exact in binary, so
  // the values can be compared without a tolerance.
  player.calcPassValue( 2, 50.0, 0.5 );
  player.calcDribbleValue( 1, 40.0, 1.0 );
  player.calcClearBallValue( 1, 30.0, 1.0 );
  player.calcShootValue( 15, 80.0, 0.5 );

  struct Case { int iSlot; double dValue; HaveBallActionT action; int iNum; };
  const Case cases[] = {
    { 2,  25.0, PASS,      2 },
    { 10, 40.0, DRIBBLE,   1 },
    { 15, 30.0, CLEARBALL, 1 },
    { 34, 40.0, SHOOT,    15 },
    { 1,   0.0, CLEARBALL, 0 },   // untouched slots keep the reset value
    { 20,  0.0, CLEARBALL, 0 },
  };
  for( const Case &c : cases )
  {
    EXPECT_EQ( c.dValue, HaveBallValue[ c.iSlot ].dValue ) << c.iSlot;
    EXPECT_EQ( c.action, HaveBallValue[ c.iSlot ].action ) << c.iSlot;
    EXPECT_EQ( c.iNum, HaveBallValue[ c.iSlot ].iNum ) << c.iSlot;
  }

  // numbers outside a kind's range write nothing
  player.playerInit( );
  // The score of 99 makes a stray write visible. Without a range check, shot 16 would land in slot
  // 35, which exists in the table, so the mistake would show up as a wrong slot and not as a
  // crash.
  player.calcPassValue( 4, 99.0, 1.0 );
  player.calcPassValue( 0, 99.0, 1.0 );
  player.calcShootValue( 16, 99.0, 1.0 );
  player.calcDribbleValue( 2, 99.0, 1.0 );
  for( const HaveBallEvaluate &slot : HaveBallValue )
    EXPECT_EQ( 0.0, slot.dValue );
}

TEST_F( HaveBallFrameworkTest, PlayerInitResetsSlotsAndCandidateCommands )
{
  // Every slot is first filled with values that differ from the reset ones in all three fields, so
  // a field that playerInit skipped would be caught.
  for( HaveBallEvaluate &slot : HaveBallValue )
    slot = HaveBallEvaluate{ 7.0, SHOOT, 3 };
  socPassList[ 1 ] = SoccerCommand( CMD_KICK, 50, 10 );
  socShoot[ 14 ] = SoccerCommand( CMD_KICK, 100, 0 );
  socDribble = SoccerCommand( CMD_DASH, 80 );

  player.playerInit( );

  for( const HaveBallEvaluate &slot : HaveBallValue )
  {
    EXPECT_EQ( 0.0, slot.dValue );
    EXPECT_EQ( CLEARBALL, slot.action );
    EXPECT_EQ( 0, slot.iNum );
  }
  EXPECT_EQ( CMD_ILLEGAL, socPassList[ 1 ].commandType );
  EXPECT_EQ( CMD_ILLEGAL, socShoot[ 14 ].commandType );
  // A dribble command therefore survives from one decision to the next, and a test that compares
  // it must set it or have it computed first.
  EXPECT_EQ( CMD_DASH, socDribble.commandType );   // never reset
}

// Slot 0 is the answer when no slot exceeds 1.0, and among equal scores the lowest index wins.
// That makes the order of the table a ranking of the kinds: passes, dribble, clearance, shots.
// Moving a kind to other indices would change decisions on ties.
TEST_F( HaveBallFrameworkTest, CalcMaxTakesTheHighestSlotAboveOne )
{
  struct Case
  {
    const char *what;
    std::vector<std::pair<int, double>> slots;
    int iExpected;
  };
  const Case cases[] = {
    { "nothing scored",           { },                              0 },
    { "highest wins",             { { 2, 30 }, { 10, 50 }, { 25, 40 } }, 10 },
    { "pass before dribble",      { { 3, 50 }, { 10, 50 } },        3 },
    { "dribble before clearance", { { 10, 50 }, { 15, 50 } },       10 },
    { "clearance before shots",   { { 15, 50 }, { 20, 50 } },       15 },
    { "first shot of a tie",      { { 20, 100 }, { 21, 100 } },     20 },
    { "exactly 1.0 never",        { { 1, 1.0 }, { 15, 1.0 } },      0 },
    { "just above 1.0",           { { 1, 1.0 }, { 15, 1.0001 } },   15 },
    { "negative values",          { { 1, -5 }, { 40, -1 } },        0 },
    { "last slot",                { { 40, 2 } },                    40 },
  };
  for( const Case &c : cases )
  {
    setSlots( c.slots );
    EXPECT_EQ( c.iExpected, calcMax( ) ) << c.what;
    player.getMaxHaveballValue( );
    // Addresses are compared, not contents, because equal scores in two slots would hide the
    // choice of the wrong one.
    EXPECT_EQ( &HaveBallValue[ c.iExpected ], MaxHaveBallValue ) << c.what;
  }
}

// ------------------------------------------------------ slot commands

TEST_F( HaveBallFrameworkTest, SlotCommandsAreCopiesOfTheCandidates )
{
  setAgentWithBall( 9, VecPosition( 0, 0 ) );
  // Candidate lists count from 0 while slot numbers count from 1, so pass 1 reads entry 0 and shot
  // 15 entry 14. Every candidate gets a different power or angle, so that a copy from a
  // neighbouring entry would fail.
  socPassList[ 0 ] = SoccerCommand( CMD_KICK, 10, 1 );
  socPassList[ 2 ] = SoccerCommand( CMD_KICK, 30, 3 );
  socDribble       = SoccerCommand( CMD_DASH, 70 );
  socShoot[ 0 ]    = SoccerCommand( CMD_KICK, 100, 11 );
  socShoot[ 14 ]   = SoccerCommand( CMD_KICK, 100, 25 );

  struct Case { HaveBallActionT action; int iNum; SoccerCommand expected; };
  const Case cases[] = {
    { PASS,    1,  socPassList[ 0 ] },
    { PASS,    3,  socPassList[ 2 ] },
    { DRIBBLE, 1,  socDribble },
    { DRIBBLE, 7,  socDribble },          // whatever the number
    { SHOOT,   1,  socShoot[ 0 ] },
    { SHOOT,   15, socShoot[ 14 ] },
    { PASS,    0,  SoccerCommand( CMD_ILLEGAL ) },   // out of range
    { PASS,    4,  SoccerCommand( CMD_ILLEGAL ) },
    { SHOOT,   16, SoccerCommand( CMD_ILLEGAL ) },
  };
  for( const Case &c : cases )
    expectSameCommand( c.expected,
                       player.getPlayerHaveBallCommand( c.action, c.iNum ),
                       std::to_string( c.action ) + "/" +
                         std::to_string( c.iNum ) );
}

TEST_F( HaveBallFrameworkTest, ClearanceByRoleAndPosition )
{
  struct Case { int iShirt; VecPosition pos; bool bClears; };
  // The border at x = -26.25 is five blocks of 5.25 from the own goal line at -52.5, and it
  // belongs to the clearing side. The defenders are placed well in front of it, so only their
  // shirts can make them clear.
  const Case cases[] = {
    { 2, VecPosition( 30, 10 ),     true },    // wing defender anywhere
    { 3, VecPosition( 0, 5 ),       true },    // central defender
    { 7, VecPosition( -20, -10 ),   false },   // midfielder holds
    { 7, VecPosition( -26.25, -10 ), true },   // ... up to x = -26.25
    { 9, VecPosition( -40, 0 ),     true },    // any player far back
    { 9, VecPosition( -26.2, 0 ),   false },
  };
  for( const Case &c : cases )
  {
    setAgentWithBall( c.iShirt, c.pos );
    // The expected command comes from the same player in the same situation, so the test fixes
    // which skill is chosen and not the power or angle that skill works out.
    const SoccerCommand expected =
      c.bClears ? player.clearBall( CLEAR_BALL_OFFENSIVE, SIDE_ILLEGAL )
                : player.holdBall( );
    const std::string what = "shirt " + std::to_string( c.iShirt ) + " at " +
                             std::to_string( c.pos.getX( ) );
    expectSameCommand( expected, player.getClearBallCommand( 1 ), what );
    // The same command must come back through the general entry, here with number 0, which is the
    // number of a slot still at its reset value.
    expectSameCommand( expected,
                       player.getPlayerHaveBallCommand( CLEARBALL, 0 ), what );
  }
}

// ------------------------------------------------------- the decision

TEST_F( HaveBallFrameworkTest, ShotsAreScoredOnlyInTheShootingBlocks )
{
  struct Case { VecPosition pos; bool bShots; };
  const Case cases[] = {
    { VecPosition( 31.4, 0 ),    false },
    { VecPosition( 31.5, 0 ),    true },
    { VecPosition( 40, 15.5 ),   false },
    { VecPosition( 40, -15.4 ),  true },
  };
  for( const Case &c : cases )
  {
    setAgentWithBall( 9, c.pos );
    // Needed between cases: the third case expects empty shot slots right after the second has
    // filled them with 100.
    player.playerInit( );
    player.calcHaveBallValue( ATTACKER );
    for( int iNum = 1; iNum <= HAVE_BALL_SHOTS; iNum++ )
    {
      // Shot iNum sits in slot 19 + iNum, so the loop starts at slot 20.
      const HaveBallEvaluate &slot = HaveBallValue[ 19 + iNum ];
      if( c.bShots )
      {
        // no goalkeeper known: every shot is worth 100
        EXPECT_EQ( SHOOT, slot.action ) << c.pos.getX( );
        EXPECT_EQ( iNum, slot.iNum ) << c.pos.getX( );
        EXPECT_DOUBLE_EQ( 100.0, slot.dValue ) << c.pos.getX( );
      }
      else
      {
        EXPECT_EQ( CLEARBALL, slot.action ) << c.pos.getX( );
        EXPECT_EQ( 0.0, slot.dValue ) << c.pos.getX( );
      }
    }
    EXPECT_EQ( CLEARBALL, HaveBallValue[ 15 ].action );
    // A reset slot is also CLEARBALL but has number 0, so the number 1 is what proves that the
    // clearance was scored. The pass slots below show the same through their action, even with
    // nobody to pass to.
    EXPECT_EQ( 1, HaveBallValue[ 15 ].iNum );
    EXPECT_EQ( DRIBBLE, HaveBallValue[ 10 ].action );
    for( int iNum = 1; iNum <= HAVE_BALL_PASSES; iNum++ )
      EXPECT_EQ( PASS, HaveBallValue[ iNum ].action );
  }
}

TEST_F( HaveBallFrameworkTest, DecisionReturnsTheChosenSlotsCommand )
{
  // in several zones, alone and with players around, the decision returns
  // the command of the slot it chose, and never a command-less one
  struct Case { int iShirt; VecPosition pos; bool bCrowd; };
  const Case cases[] = {
    { 9, VecPosition( 40, 0 ),    false },
    { 9, VecPosition( 40, 0 ),    true },
    { 7, VecPosition( 0, -20 ),   true },
    { 7, VecPosition( -20, 10 ),  false },
    { 3, VecPosition( -40, 5 ),   true },
    { 11, VecPosition( 20, -30 ), true },
  };
  for( const Case &c : cases )
  {
    setAgentWithBall( c.iShirt, c.pos );
    if( c.bCrowd )
    {
      placePlayer( OBJECT_TEAMMATE_10, c.pos + VecPosition( 12, 8 ) );
      placePlayer( OBJECT_TEAMMATE_4, c.pos + VecPosition( -8, -6 ) );
      placePlayer( OBJECT_OPPONENT_3, c.pos + VecPosition( 3, 1 ) );
      placePlayer( OBJECT_OPPONENT_5, c.pos + VecPosition( 10, -4 ) );
    }
    // The role is passed in separately from the shirt, so the two must be kept in step by hand: 9
    // and 11 attack, 7 plays in midfield, and the remaining shirt 3 defends.
    const PlayerRoleT role = c.iShirt == 9 || c.iShirt == 11 ? ATTACKER
                           : c.iShirt == 7 ? MIDFIELDER : DEFENDER;
    const SoccerCommand soc = player.getFinalExecuteHaveBallCommand( role );
    const std::string what = "shirt " + std::to_string( c.iShirt ) + " at " +
                             std::to_string( c.pos.getX( ) );

    ASSERT_NE( CMD_ILLEGAL, soc.commandType ) << what;
    // The decision leaves MaxHaveBallValue pointing into the table, and the distance from its
    // start is the slot index. This may only be read after the decision has run.
    const int iChosen = static_cast<int>( MaxHaveBallValue - HaveBallValue );
    ASSERT_GE( iChosen, 0 ) << what;
    ASSERT_LT( iChosen, HAVE_BALL_SLOTS ) << what;
    // The slots keep their scores after the decision, so searching them again must give the same
    // slot.
    EXPECT_EQ( calcMax( ), iChosen ) << what;
    SoccerCommand socSlot = player.getPlayerHaveBallCommand(
      MaxHaveBallValue->action, MaxHaveBallValue->iNum );
    // This mirrors the decision's fallback: a chosen slot without a command of its own turns into
    // holding the ball.
    if( socSlot.commandType == CMD_ILLEGAL )
      socSlot = player.holdBall( );
    if( MaxHaveBallValue->action != PASS )   // a pass may become a centre pass
      expectSameCommand( socSlot, soc, what );
  }
}

TEST_F( HaveBallFrameworkTest, ShotWithoutGoalkeeperIsTakenAtTheFirstShotSlot )
{
  // alone before the goal: no pass, every shot worth 100
  setAgentWithBall( 9, VecPosition( 40, 3 ) );
  const SoccerCommand soc = player.getFinalExecuteHaveBallCommand( ATTACKER );
  // Slot 10 comes before the shots, so a dribble of 100 would win the tie. This is checked first,
  // so that a change in the dribble's score is not mistaken for a fault in the choice of shot.
  ASSERT_LT( HaveBallValue[ 10 ].dValue, 100.0 ) << "the dribble scores less";
  EXPECT_EQ( &HaveBallValue[ 20 ], MaxHaveBallValue );
  // All the shots tie at 100, so the lowest index, slot 20, is chosen, and its command is entry 0
  // of the shot list.
  expectSameCommand( socShoot[ 0 ], soc, "first shot" );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  for( int iNum = 1; iNum <= HAVE_BALL_PASSES; iNum++ )
    EXPECT_EQ( 0.0, HaveBallValue[ iNum ].dValue );
}

TEST_F( HaveBallFrameworkTest, SuccessPassNeedsAPassAboveSixty )
{
  // nobody to pass to: no command, and the pointer rests on slot 1
  setAgentWithBall( 7, VecPosition( 0, 0 ) );
  SoccerCommand soc = player.getFinalSuccessPassCommand( MIDFIELDER );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
  // The pointer is set even though no pass is taken, so it alone does not tell whether a command
  // was found; the command type does.
  EXPECT_EQ( &HaveBallValue[ 1 ], MaxHaveBallValue );

  // a free attacker ahead in midfield scores some 50, one before the
  // penalty area some 80: only a pass above 60 is taken
  const VecPosition scenes[][2] = {
    { VecPosition( 0, 0 ),  VecPosition( 15, 2 ) },
    { VecPosition( 20, 0 ), VecPosition( 35, 2 ) },
  };
  int iTaken = 0;
  for( const VecPosition *scene : scenes )
  {
    setAgentWithBall( 7, scene[ 0 ] );
    // The same teammate is moved for each scene, so there is one receiver at a time and the best
    // pass is pass 1.
    placePlayer( OBJECT_TEAMMATE_9, scene[ 1 ] );
    soc = player.getFinalSuccessPassCommand( MIDFIELDER );
    EXPECT_EQ( &HaveBallValue[ 1 ], MaxHaveBallValue );
    ASSERT_GT( HaveBallValue[ 1 ].dValue, 1.0 );
    // The branch follows the computed score and not a fixed number, so small changes in the
    // scoring do not break the test as long as the two scenes stay on different sides of 60.
    if( HaveBallValue[ 1 ].dValue > 60.0 )
    {
      iTaken++;
      EXPECT_EQ( CMD_KICK, soc.commandType );
      expectSameCommand( socPassList[ 0 ], soc, "the best pass" );
    }
    else
      EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
    // the pass-only decision scores nothing else
    EXPECT_EQ( 0.0, HaveBallValue[ 10 ].dValue );
    EXPECT_EQ( 0.0, HaveBallValue[ 15 ].dValue );
  }
  // Without this count the loop would also pass if both scenes fell on the same side, leaving one
  // branch untested.
  EXPECT_EQ( 1, iTaken ) << "one pass on each side of 60";
}

} // namespace
