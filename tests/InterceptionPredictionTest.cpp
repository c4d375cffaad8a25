// Cycles to a point and to an object, the turn and move commands towards a
// point and the interception command with its choice of point.
//
// With the default settings a player dashes at most 0.6 m per cycle more,
// keeps 0.4 of its speed, reaches at most 1.2 m per cycle and has the ball
// within 1.085 m. From rest, full dashes along the body give the positions
// 0.6, 1.44, 2.376, 3.3504, 4.34, 5.336, 6.334, 7.334, 8.3335, 9.3334.

#include "WorldModelFixture.h"

#include <cmath>
#include <vector>

namespace
{

// Reaches the interception point choice of the world model.
class ChoiceWorldModel : public TestWorldModel
{
public:
  using TestWorldModel::chooseInterceptCycles;
};

class InterceptionPredictionTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    setCurrentTime( 200 );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }
};

// ------------------------------------------------------- cycles to a point

TEST_F( InterceptionPredictionTest, CyclesOfTheAgentDashingToAPoint )
{
  struct Case { VecPosition posTo; int iExpected; };
  const std::vector<Case> cases = {
    { VecPosition( 1.0, 0 ), 0 },     // within 1.085 of the last position
    { VecPosition( 0, -1.08 ), 0 },
    { VecPosition( 2.0, 0 ), 2 },     // 1.4 left after one dash, 0.56 after two
    { VecPosition( 10, 0 ), 10 },     // 9.3334 is within 1.085 of 10
    { VecPosition( 9.4, 0 ), 9 },     // 8.3335 is within 1.085 of 9.4
  };
  for( const Case &c : cases )
    EXPECT_EQ( c.iExpected,
               wm( ).predictNrCyclesToPoint( OBJECT_TEAMMATE_7, c.posTo ) )
      << c.posTo;
}

TEST_F( InterceptionPredictionTest, OldChangeInformationStartsTowardsTheTarget )
{
  // Seen 5 cycles ago with its change information of then: it is taken to
  // face the target (10, 0) at speed 0.3; it covers 2 m in 2 dash cycles
  // (0.9, then 0.96 m). An opponent gets 2 cycles counted as past.
  struct Case { ObjectT obj; int iExpected; };
  const std::vector<Case> cases = {
    { OBJECT_OPPONENT_3, 0 },
    { OBJECT_TEAMMATE_3, 2 },
  };
  for( const Case &c : cases )
  {
    PlayerObject &player = placePlayer( c.obj, VecPosition( 12, 0 ), 5 );
    player.setTimeChangeInformation( timeAgo( 5 ) );
    // the stored body angle and velocity are not used
    player.setGlobalBodyAngleLastSee( 0 );
    player.setGlobalVelocityLastSee( VecPosition( 0.5, 0 ) );
    EXPECT_EQ( c.iExpected,
               wm( ).predictNrCyclesToPoint( c.obj, VecPosition( 10, 0 ) ) )
      << c.obj;
  }
}

TEST_F( InterceptionPredictionTest, RecentChangeInformationKeepsTheLastSighting )
{
  // Seen now at (12, 0), at rest and facing away from the target.
  struct Case { VecPosition posTo; int iExpected; };
  const std::vector<Case> cases = {
    // 4 m behind: one turn of 180 degrees, then 4 dash cycles from rest
    // (0.6, 0.84, 0.936, 0.9744 m leave 0.65)
    { VecPosition( 8, 0 ), 5 },
    // 2 m behind, within 2.5: no turn, two backward dashes (0.6, 0.84)
    { VecPosition( 10, 0 ), 2 },
  };
  for( const Case &c : cases )
  {
    PlayerObject &player = placePlayer( OBJECT_TEAMMATE_3, VecPosition( 12, 0 ) );
    player.setTimeChangeInformation( wm( ).getCurrentTime( ) );
    player.setGlobalBodyAngleLastSee( 0 );
    player.setGlobalBodyAngle( 0, wm( ).getCurrentTime( ) );
    player.setGlobalVelocityLastSee( VecPosition( 0, 0 ) );
    EXPECT_EQ( c.iExpected,
               wm( ).predictNrCyclesToPoint( OBJECT_TEAMMATE_3, c.posTo ) )
      << c.posTo;
  }
}

TEST_F( InterceptionPredictionTest, AgentThatCannotMoveStopsAtTheCap )
{
  // player type 0 (the agent's) with a dash power rate of 0
  ASSERT_TRUE( wm( ).processNewHeteroPlayer( 0, 1.2, 45, 0.4, 5, 0.0, 0.3,
                                             0.7, 0.1, 0, 1, 0.6 ) );
  ASSERT_TRUE( wm( ).setHeteroPlayerType( OBJECT_TEAMMATE_7, 0 ) );
  ASSERT_DOUBLE_EQ( 0.0, wm( ).getDashPowerRate( OBJECT_TEAMMATE_7 ) );
  EXPECT_EQ( 100, wm( ).predictNrCyclesToPoint( OBJECT_TEAMMATE_7,
                                                VecPosition( 10, 0 ) ) );
}

// ------------------------------------------------------ cycles to an object

TEST_F( InterceptionPredictionTest, CyclesToAnObject )
{
  placeBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 12, 0 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( -35, 0 ) );

  EXPECT_EQ( 101, wm( ).predictNrCyclesToObject( OBJECT_OPPONENT_4, OBJECT_BALL ) );
  EXPECT_EQ( 101, wm( ).predictNrCyclesToObject( OBJECT_ILLEGAL, OBJECT_BALL ) );
  EXPECT_EQ( 101, wm( ).predictNrCyclesToObject( OBJECT_OPPONENT_3, OBJECT_ILLEGAL ) );
  // a ball at rest is a point (2 dash cycles, see above)
  EXPECT_EQ( 2, wm( ).predictNrCyclesToObject( OBJECT_OPPONENT_3, OBJECT_BALL ) );
  // the agent's cycles come from the interception features
  EXPECT_EQ( 10, wm( ).predictNrCyclesToObject( OBJECT_TEAMMATE_7, OBJECT_BALL ) );
  EXPECT_TRUE( wm( ).isFeatureRelevant( FEATURE_INTERCEPT_CYCLES_ME ) );
}

TEST_F( InterceptionPredictionTest, CyclesToARollingBall )
{
  // The ball rolls from a player's feet at 1.0 m per cycle: after one
  // cycle it is 1 m from where the player was seen, within 1.085, and the
  // search stops there because more steps than that result were made.
  placeBall( VecPosition( 5, 0 ), 0, VecPosition( 1.0, 0 ) );
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 5, 0 ) );
  // at k = 1 the ball is 1 m away: within 1.085 of the last position
  EXPECT_EQ( 0, wm( ).predictNrCyclesToObject( OBJECT_TEAMMATE_3, OBJECT_BALL ) );
}

// ----------------------------------------------------- turning and moving

TEST_F( InterceptionPredictionTest, TurnOnlyWhenTheTargetIsOffTheBody )
{
  struct Case
  {
    VecPosition posTo; bool bMoveBack; CommandT type; AngDeg angAbs;
  };
  const std::vector<Case> cases = {
    { VecPosition( 10, 1 ), false, CMD_ILLEGAL, 0 },     // 5.7 deg: within 7
    { VecPosition( -10, -1 ), true, CMD_ILLEGAL, 0 },    // back faces it
    { VecPosition( 0, 10 ), false, CMD_TURN, 90 },       // at rest: 90 is 90
    { VecPosition( 0, -10 ), true, CMD_TURN, 90 },       // back towards it
    { VecPosition( -2, 0 ), false, CMD_ILLEGAL, 0 },     // behind, within 2.5
    { VecPosition( -5, 0 ), false, CMD_TURN, 180 },      // behind, beyond 2.5
    { VecPosition( 10, 0 ), true, CMD_TURN, 180 },       // in front, moving back
  };
  for( const Case &c : cases )
  {
    const SoccerCommand soc = wm( ).predictCommandTurnTowards(
                                OBJECT_TEAMMATE_7, c.posTo, 1, 2.5, c.bMoveBack );
    EXPECT_EQ( c.type, soc.commandType ) << c.posTo << " " << c.bMoveBack;
    if( c.type == CMD_TURN )
    {
      EXPECT_NEAR( c.angAbs, std::fabs( soc.dAngle ), 1e-6 ) << c.posTo;
    }
  }
}

TEST_F( InterceptionPredictionTest, TurnAngleGrowsWithSpeed )
{
  // At speed 0.1 a wish of 45 degrees needs 45 * (1 + 5 * 0.1) = 67.5.
  VecPosition pos( 0, 0 ), vel( 0, 0.1 );
  AngDeg angBody = 0;
  const SoccerCommand soc = wm( ).predictCommandTurnTowards(
                              OBJECT_TEAMMATE_7, VecPosition( 10, 10 ), 0, 2.5,
                              false, &pos, &vel, &angBody );
  ASSERT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( 67.5, soc.dAngle, 1e-6 );
}

TEST_F( InterceptionPredictionTest, MoveIsATurnOrADash )
{
  SoccerCommand soc = wm( ).predictCommandToMoveToPos( OBJECT_TEAMMATE_7,
                                                       VecPosition( 10, 0 ), 1 );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_DOUBLE_EQ( 100.0, soc.dPower );   // wants 1.2 m: 200 capped

  // 0.3 m straight ahead in one cycle needs 0.3 / 0.006 = 50.
  soc = wm( ).predictCommandToMoveToPos( OBJECT_TEAMMATE_7,
                                         VecPosition( 0.3, 0 ), 1 );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( 50.0, soc.dPower, 1e-9 );

  soc = wm( ).predictCommandToMoveToPos( OBJECT_TEAMMATE_7,
                                         VecPosition( 0, 10 ), 1 );
  EXPECT_EQ( CMD_TURN, soc.commandType );
}

// ---------------------------------------------------------- interception

TEST_F( InterceptionPredictionTest, InterceptBallAtRest )
{
  // The ball at (5, 0): 4 dashes end at 3.3504 (1.65 short), 5 at 4.34.
  placeBall( VecPosition( 5, 0 ) );
  int iCycles = -1;
  VecPosition posIntercept;
  SoccerCommand soc = wm( ).predictCommandToInterceptBall(
                        OBJECT_TEAMMATE_7, SoccerCommand( CMD_ILLEGAL ),
                        &iCycles, &posIntercept );
  EXPECT_EQ( 5, iCycles );
  EXPECT_NEAR( 5.0, posIntercept.getX( ), 1e-9 );
  ASSERT_EQ( CMD_DASH, soc.commandType );
  EXPECT_DOUBLE_EQ( 100.0, soc.dPower );

  const Feature &f = wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL );
  EXPECT_DOUBLE_EQ( 205.0, f.getInfo( ) );
  EXPECT_EQ( CMD_DASH, f.getCommand( ).commandType );

  // The second call in the cycle answers from the feature, even though the
  // ball has moved since.
  placeBall( VecPosition( 20, 0 ) );
  iCycles = -1;
  soc = wm( ).predictCommandToInterceptBall( OBJECT_TEAMMATE_7,
                                             SoccerCommand( CMD_ILLEGAL ),
                                             &iCycles, &posIntercept );
  EXPECT_EQ( 5, iCycles );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_NEAR( 20.0, posIntercept.getX( ), 1e-9 );  // the ball after 5 cycles
}

TEST_F( InterceptionPredictionTest, CloseInterceptionUsesTheGivenCommand )
{
  // The ball 1.5 m ahead: one dash (0.6 m) brings it within 1.085.
  placeBall( VecPosition( 1.5, 0 ) );
  int iCycles = -1;
  const SoccerCommand socClose( CMD_KICK, 10, 0 );
  const SoccerCommand soc = wm( ).predictCommandToInterceptBall(
                              OBJECT_TEAMMATE_7, socClose, &iCycles );
  EXPECT_EQ( 1, iCycles );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  EXPECT_DOUBLE_EQ( 201.0, wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL ).getInfo( ) );
}

TEST_F( InterceptionPredictionTest, AlreadyCloseDoesNotMove )
{
  // Within the kick distance now: 0 cycles, and without a close command
  // the agent stays where it is.
  placeBall( VecPosition( 0.4, 0 ) );
  int iCycles = -1;
  const SoccerCommand soc = wm( ).predictCommandToInterceptBall(
                              OBJECT_TEAMMATE_7, SoccerCommand( CMD_ILLEGAL ),
                              &iCycles );
  EXPECT_EQ( 0, iCycles );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
}

TEST_F( InterceptionPredictionTest, UnreachableBallGivesItsPositionAfter100Cycles )
{
  // The ball at (0, 0) rolling away at 0.5 m per cycle from an agent at
  // (-40, 0): never within reach of a 1.2 m per cycle player in 30 cycles.
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -40, 0 ) );
  placeBall( VecPosition( 0, 0 ), 0, VecPosition( 0.5, 0 ) );
  int iCycles = -1;
  VecPosition posIntercept;
  const SoccerCommand soc = wm( ).predictCommandToInterceptBall(
                              OBJECT_TEAMMATE_7, SoccerCommand( CMD_ILLEGAL ),
                              &iCycles, &posIntercept );
  EXPECT_EQ( 100, iCycles );
  // 0.5 * (1 - 0.94^100) / 0.06 with 0.94^100 = 0.0020537
  EXPECT_NEAR( 8.31622, posIntercept.getX( ), 1e-4 );
  EXPECT_EQ( CMD_DASH, soc.commandType );
}

TEST_F( InterceptionPredictionTest, AnotherPlayerIsNotAnsweredFromTheAgentsCache )
{
  placeBall( VecPosition( 5, 0 ) );
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 5.5, 0 ) );
  int iCycles = -1;
  wm( ).predictCommandToInterceptBall( OBJECT_TEAMMATE_7,
                                       SoccerCommand( CMD_ILLEGAL ), &iCycles );
  ASSERT_EQ( 5, iCycles );
  wm( ).predictCommandToInterceptBall( OBJECT_TEAMMATE_3,
                                       SoccerCommand( CMD_ILLEGAL ), &iCycles );
  EXPECT_EQ( 0, iCycles );
  EXPECT_DOUBLE_EQ( 205.0, wm( ).feature( FEATURE_INTERCEPTION_POINT_BALL ).getInfo( ) );
}

TEST( InterceptChoiceTest, OldPointIsKeptUnlessTheBestIsMoreThanTwoLater )
{
  struct Case { int iFirst; int iBest; int iOld; int iExpected; };
  const std::vector<Case> cases = {
    { 4, 7, 5, 5 },           // best 7 is not more than 5 + 2: old point
    { 4, 8, 5, 4 },           // best 8 is: the first point
    { 3, 3, -1000, 3 },       // no old point
    { 100, 100, -1000, 100 }, // nothing found
    { 6, 6, 6, 6 },
  };
  for( const Case &c : cases )
    EXPECT_EQ( c.iExpected,
               ChoiceWorldModel::chooseInterceptCycles( c.iFirst, c.iBest,
                                                        c.iOld ) )
      << c.iFirst << " " << c.iBest << " " << c.iOld;
}

}  // namespace
