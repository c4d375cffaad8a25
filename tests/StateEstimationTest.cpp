// Ball and player state estimation: dead reckoning after a sense_body with
// the collision rules, the advance of objects not seen, relative positions,
// velocities from change values and from positions, the states after a see
// with the play-mode checks, and the ball particle filter.

#include "WorldModelFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
  // Reaches the model's protected flags through member pointers.
  struct EstimationState : WorldModel
  {
    // Naming the member through the derived struct satisfies the protected access check, while the
    // pointer still has type bool WorldModel::*, because the flag is declared in WorldModel. It
    // can therefore be applied to the fixture's plain WorldModel, and no EstimationState object is
    // ever created.
    static bool WorldModel::*wasCollision( )
    {
      return &EstimationState::m_bWasCollision;
    }
    static bool WorldModel::*performedKick( )
    {
      return &EstimationState::m_bPerformedKick;
    }
  };

  // Absolute tolerance for results that follow directly from the formulas, so it only absorbs
  // rounding. Checks on noisy values, as in the particle filter test, use wider bounds of their
  // own.
  const double EPS = 1e-6;
}

// Fixture that puts the agent at the origin in play-on and offers helpers for what normally comes
// from server messages: confirmed commands, the sensed speed and a see of the ball. A test sets up
// the past with the place helpers, adds the new information, runs one model method and compares
// the result with a value worked out by hand.
class StateEstimationTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    // Time 100 leaves room to date records back, up to the age of 50 used in RelativeFromGlobal.
    setCurrentTime( 100 );
    wm( ).setPlayMode( PM_PLAY_ON );
    // With the agent at the origin looking along x, relative and global coordinates coincide.
    // Tests that keep this placement can write a seen distance directly as an x coordinate.
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  // A command sent iAge cycles ago that the last sense_body confirmed.
  void confirmCommand( SoccerCommand soc, int iAge = 1 )
  {
    soc.time = timeAgo( iAge );
    wm( ).queuedCommand( soc.commandType ) = soc;
    // The raised count is what tells the model that the command was performed. Queuing alone is
    // not enough: DeadReckoningWithoutCollisionUsesSensedSpeed queues a say without this step to
    // have an unconfirmed command.
    wm( ).setNrOfCommands( soc.commandType,
                           wm( ).getNrOfCommands( soc.commandType ) + 1 );
  }

  // Sets what the model believes the velocity to be. Together with setSensedSpeed, which sets what
  // the server reports, it forms the pair whose disagreement the collision rules look at.
  void setAgentVelocity( VecPosition vel )
  {
    wm( ).agentRecord( ).setGlobalVelocity( vel, wm( ).getCurrentTime( ) );
  }

  void setSensedSpeed( VecPosition velRelToNeck )
  {
    wm( ).agentRecord( ).setSpeedRelToNeck( velRelToNeck );
  }

  // Returned by reference so that a test can also set the flag, as
  // BallVelocityFromTwoAndThreeSightings does to pretend that a collision came before the see.
  bool &wasCollision( ) { return wm( ).*EstimationState::wasCollision( ); }
  bool &performedKick( ) { return wm( ).*EstimationState::performedKick( ); }

  // The ball seen now at relative distance and direction, with change
  // values when dDistChange is given.
  void seeBall( double dDist, AngDeg ang,
                double dDistChange = UnknownDoubleValue,
                double dDirChange = 0.0 )
  {
    setSeeAtCurrentTime( );
    BallObject &ball = wm( ).ballRecord( );
    const Time now = wm( ).getCurrentTime( );
    ball.setRelativePosition( dDist, ang, now );
    ball.setTimeLastSeen( now );
    // Without change values their time stamp is left alone, so the model has to get the velocity
    // from positions or keep the old one.
    if( dDistChange != UnknownDoubleValue )
    {
      ball.setRelativeDistanceChange( dDistChange, now );
      ball.setRelativeAngleChange( dDirChange, now );
    }
  }

  VecPosition ballVelocityAfterSee( )
  {
    VecPosition pos, vel;
    // EXPECT and not ASSERT, because the fatal form returns without a value and so compiles only
    // in functions returning void.
    EXPECT_TRUE( wm( ).calculateStateBall( &pos, &vel ) );
    return vel;
  }

  VecPosition ballPositionAfterSee( )
  {
    VecPosition pos, vel;
    EXPECT_TRUE( wm( ).calculateStateBall( &pos, &vel ) );
    return pos;
  }
};

// ------------------------------------------------------------ collisions

struct CollisionCase
{
  const char *strName;
  VecPosition velSensed;     // relative to the neck (neck along x)
  VecPosition velModel;      // the agent's velocity after the prediction
  double      dDistBall;
  bool        bCollision;
};

TEST_F( StateEstimationTest, CollisionTable )
{
  // player_size 0.3 + ball_size 0.085 = 0.385; kick distance 1.085
  const CollisionCase cases[] = {
    { "no motion reported, model moved", VecPosition( 0, 0 ),
      VecPosition( 0.5, 0 ), 0.7, true },
    { "no motion reported, ball beyond 0.8", VecPosition( 0, 0 ),
      VecPosition( 0.5, 0 ), 0.85, false },
    { "standing, ball overlapping", VecPosition( 0, 0 ), VecPosition( 0, 0 ),
      0.3, true },
    { "standing, ball beyond the sizes", VecPosition( 0, 0 ),
      VecPosition( 0, 0 ), 0.4, false },
    { "reported motion reversed and small", VecPosition( -0.05, -0.02 ),
      VecPosition( 0.5, 0.3 ), 1.0, true },
    { "reversed but ball too far", VecPosition( -0.05, -0.02 ),
      VecPosition( 0.5, 0.3 ), 1.7, false },
    { "reported motion along the model", VecPosition( 0.1, 0.06 ),
      VecPosition( 0.5, 0.3 ), 1.0, false },
    { "x small, y reversed", VecPosition( 0.01, -0.05 ),
      VecPosition( 0.05, 0.5 ), 1.0, true },
    { "reversed but not small enough", VecPosition( -0.2, -0.1 ),
      VecPosition( 0.5, 0.3 ), 1.0, false },
  };
  for( const CollisionCase &c : cases )
  {
    // A new model for each row keeps the collision flag and the ball of the previous row from
    // leaking in. SetUp has to follow, since the time, play mode and agent were set on the model
    // just replaced.
    makeWorldModel( );
    SetUp( );
    setAgentVelocity( c.velModel );
    setSensedSpeed( c.velSensed );
    placeBall( VecPosition( c.dDistBall, 0 ), 1 );
    ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
    EXPECT_EQ( c.bCollision, wasCollision( ) ) << c.strName;
    if( c.bCollision )
    {
      // The ball was placed one cycle ago, so a current time stamp shows that the collision rule
      // wrote a new estimate.
      EXPECT_EQ( wm( ).getCurrentTime( ), wm( ).getTimeGlobalPosition(
                   OBJECT_BALL ) ) << c.strName;
      // the ball is put 0.2 off the agent
      EXPECT_NEAR( 0.2, wm( ).getBallPos( ).getMagnitude( ), EPS ) << c.strName;
    }
  }
}

TEST_F( StateEstimationTest, DeadReckoningWithCollisionMovesTheBall )
{
  // a full dash from standing: the model moves the agent, the server
  // reports no motion, the ball lies 0.7 from the predicted position
  confirmCommand( SoccerCommand( CMD_DASH, 100.0 ) );
  setSensedSpeed( VecPosition( 0, 0 ) );
  // The distance covered in the first cycle by a dash at power 100 from standing. A
  // dash_power_rate of 0.006, for example, gives 0.6.
  const double dStep = ss.getDashPowerRate( ) * 100.0;     // effort 1
  const VecPosition posPredicted( dStep, 0 );
  placeBall( VecPosition( dStep + 0.6, 0 ), 1, VecPosition( 0.1, 0 ) );

  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  EXPECT_TRUE( wasCollision( ) );
  // The collision corrects only the velocity. The agent keeps the position the dash would have
  // brought it to, although the server reported no motion.
  EXPECT_NEAR( posPredicted.getX( ), wm( ).getAgentGlobalPosition( ).getX( ),
               EPS );
  EXPECT_NEAR( 0.0, wm( ).getAgentGlobalVelocity( ).getMagnitude( ), EPS );
  // the ball first rolled 0.1 (now 0.7 off), then went 0.2 in front of the
  // agent with a tenth of its velocity, reversed
  EXPECT_NEAR( dStep + 0.2, wm( ).getBallPos( ).getX( ), EPS );
  // Two factors apply in turn: the roll decays 0.1 by ball_decay, then the collision multiplies by
  // -0.1. With a decay of 0.94 the result is -0.0094.
  EXPECT_NEAR( -0.1 * 0.1 * ss.getBallDecay( ),
               wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), EPS );
  // the collision keeps the queued commands for the next sense_body
  EXPECT_EQ( timeAgo( 1 ), wm( ).queuedCommand( CMD_DASH ).time );
}

// The teammate is 0.5 from the agent and the ball 0.7 after its roll, so the collision is put down
// to the teammate. The flag is still set, but the ball simply rolls on from 0.6 to 0.7 with its
// decayed velocity instead of being placed 0.2 in front of the agent.
TEST_F( StateEstimationTest, CollisionWithNearerPlayerLeavesTheBall )
{
  setAgentVelocity( VecPosition( 0.5, 0 ) );
  setSensedSpeed( VecPosition( 0, 0 ) );
  placeBall( VecPosition( 0.6, 0 ), 1, VecPosition( 0.1, 0 ) );
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 0, 0.5 ), 1 );

  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  EXPECT_TRUE( wasCollision( ) );
  EXPECT_NEAR( 0.7, wm( ).getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( 0.1 * ss.getBallDecay( ),
               wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), EPS );
}

TEST_F( StateEstimationTest, DeadReckoningWithoutCollisionUsesSensedSpeed )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 10, 5 ), 30 );
  // Differs in size and direction from the sensed speed, so the checks below can tell which of the
  // two the model used.
  setAgentVelocity( VecPosition( 0.3, 0 ) );
  confirmCommand( SoccerCommand( CMD_TURNNECK, 20.0 ) );
  SoccerCommand say( CMD_SAY, "hi" );
  say.time = wm( ).getCurrentTime( );
  wm( ).queuedCommand( CMD_SAY ) = say;
  setSensedSpeed( VecPosition( 0.2, 0 ) );
  placeBall( VecPosition( 30, 30 ), 1, VecPosition( 1, 0 ) );

  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  EXPECT_FALSE( wasCollision( ) );
  // The neck turn is applied first, 30 + 20 = 50, and the sensed speed is then read relative to
  // this new neck direction.
  EXPECT_NEAR( 50.0, wm( ).getAgentGlobalNeckAngle( ), EPS );
  // the sensed 0.2 is the velocity after the decay: the agent moved
  // 0.2 / player_decay along the new neck direction
  const VecPosition posExpected = VecPosition( 10, 5 ) +
    VecPosition::getVecPositionFromPolar( 0.2 / ss.getPlayerDecay( ), 50 );
  // With a player_decay of 0.4, for example, the step is 0.2 / 0.4 = 0.5 along 50 degrees, which
  // takes the agent from (10, 5) to about (10.32, 5.38).
  EXPECT_NEAR( posExpected.getX( ), wm( ).getAgentGlobalPosition( ).getX( ),
               EPS );
  EXPECT_NEAR( posExpected.getY( ), wm( ).getAgentGlobalPosition( ).getY( ),
               EPS );
  EXPECT_NEAR( 0.2, wm( ).getAgentGlobalVelocity( ).getMagnitude( ), EPS );
  EXPECT_NEAR( 50.0, wm( ).getAgentGlobalVelocity( ).getDirection( ), EPS );
  EXPECT_EQ( wm( ).getCurrentTime( ),
             wm( ).getTimeGlobalPosition( wm( ).getAgentObjectType( ) ) );
  // every queued command is used up, performed or not
  EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( CMD_TURNNECK ).time );
  EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( CMD_SAY ).time );
  // the ball rolled on
  EXPECT_NEAR( 31.0, wm( ).getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( ss.getBallDecay( ),
               wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), EPS );
}

TEST_F( StateEstimationTest, TurnWhileMovingUsesTheSpeedBeforeTheStep )
{
  // moving at 0.5 along the body: the server turns by
  // moment / (1 + inertia_moment * 0.5), not by the speed after the decay
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), 0 );
  setAgentVelocity( VecPosition( 0.5, 0 ) );
  confirmCommand( SoccerCommand( CMD_TURN, 60.0 ) );
  // The server reports the speed after the decay, so this value leads back to exactly 0.5 when the
  // model undoes the decay.
  setSensedSpeed( VecPosition( 0.5 * ss.getPlayerDecay( ), 0 ) );
  // Far from the agent, so that no collision rule can apply and replace the reckoning under test.
  placeBall( VecPosition( 30, 30 ), 1 );

  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  ASSERT_FALSE( wasCollision( ) );
  // The two speeds give clearly different turns. With an inertia_moment of 5 and a player_decay of
  // 0.4, the speed before the step gives 60 / 3.5 = 17.1 degrees, the speed after it 60 / 2 = 30.
  const double dTurn = 60.0 / ( 1.0 + ss.getInertiaMoment( ) * 0.5 );
  EXPECT_NEAR( dTurn, wm( ).getAgentGlobalBodyAngle( ), EPS );
  // The neck is carried along by the body, so a turn changes both global angles by the same
  // amount.
  EXPECT_NEAR( dTurn, wm( ).getAgentGlobalNeckAngle( ), EPS );
}

TEST_F( StateEstimationTest, OldCommandsAreNotReckoned )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), 10 );
  // The count is raised as for a performed command, so only its age of 3 cycles can keep the turn
  // from being applied.
  confirmCommand( SoccerCommand( CMD_TURNNECK, 20.0 ), 3 );
  setSensedSpeed( VecPosition( 0, 0 ) );
  placeBall( VecPosition( 30, 30 ), 1 );
  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  EXPECT_NEAR( 10.0, wm( ).getAgentGlobalNeckAngle( ), EPS );
}

// Runs the same confirmed kick with the ball inside and outside the kick distance. Expected values
// for the near ball come from predictBallInfoAfterCommand, so the test ties the reckoning after a
// sense_body to the prediction made before it.
TEST_F( StateEstimationTest, KickMovesAKickableBallOnly )
{
  setSensedSpeed( VecPosition( 0, 0 ) );
  const SoccerCommand kick( CMD_KICK, 50.0, 0.0 );
  for( double dDistBall : { 0.5, 2.0 } )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( VecPosition( dDistBall, 0 ), 1, VecPosition( 0.1, 0 ) );
    // The ball was placed by global position only; its relative position is brought in line before
    // the kick is predicted from it.
    wm( ).updateRelativeFromGlobal( );
    VecPosition posKicked, velKicked;
    // Has to run before the update, which moves the ball on and would change the starting point of
    // the prediction.
    wm( ).predictBallInfoAfterCommand( kick, &posKicked, &velKicked );
    confirmCommand( kick );

    ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
    // Holds for the ball at 2.0 too: the flag records that a kick command was performed, not that
    // the ball was reached.
    EXPECT_TRUE( performedKick( ) );
    EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( CMD_KICK ).time );
    if( dDistBall < ss.getMaximalKickDist( ) )
    {
      EXPECT_NEAR( posKicked.getX( ), wm( ).getBallPos( ).getX( ), EPS );
      EXPECT_NEAR( velKicked.getX( ),
                   wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), EPS );
      // Guards against a prediction that ignores the kick: agreement alone would also hold if both
      // sides merely let the ball roll at 0.1.
      EXPECT_GT( velKicked.getX( ), 0.5 );
    }
    else                       // advanced as if nothing had been kicked
      EXPECT_NEAR( dDistBall + 0.1, wm( ).getBallPos( ).getX( ), EPS );
  }
}

// ---------------------------------------------------- advancing unseen

struct DriftCase
{
  double dX;
  double dBallVelX;
  int    iCycles;
  double dExpectedX;
};

TEST_F( StateEstimationTest, UnseenOpponentDriftsWithTheBall )
{
  // The drift per cycle depends on the ball's x velocity: 1.5 gives +0.5, 0.5 gives +0.25, 0 and
  // -1 give -0.25, and -1.5 gives -0.5. So 10.0 with 0.5 over two cycles ends at 10 + 2 * 0.25 =
  // 10.5, and with -1.5 over three cycles at 10 - 3 * 0.5 = 8.5. Beyond 41 on either side there is
  // no drift.
  const DriftCase cases[] = {
    { 40.9, 1.5, 1, 41.4 },   // moves past 41 ...
    { 40.9, 1.5, 2, 41.4 },   // ... and stops drifting there
    { 41.1, 1.5, 1, 41.1 },
    { -41.1, -1.5, 1, -41.1 },
    { 10.0, 0.5, 2, 10.5 },
    { 10.0, 0.0, 1, 9.75 },
    { 10.0, -1.0, 1, 9.75 },
    { 10.0, -1.5, 3, 8.5 },
  };
  for( const DriftCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( VecPosition( -20, 0 ), 0, VecPosition( c.dBallVelX, 0 ) );
    // Stands next to the ball to be the opponent fastest to it. Otherwise opponent 5 could take
    // that role and run to the ball instead of drifting.
    placePlayer( OBJECT_OPPONENT_2, VecPosition( -20.5, 0 ), 1 );
    placePlayer( OBJECT_OPPONENT_5, VecPosition( c.dX, 3 ), 1, false,
                 VecPosition( 0.5, 0 ) );
    ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_OPPONENT_5,
                                                        c.iCycles ) );
    EXPECT_NEAR( c.dExpectedX, wm( ).getGlobalPosition( OBJECT_OPPONENT_5 ).getX( ),
                 EPS ) << c.dX << " " << c.dBallVelX << " " << c.iCycles;
    EXPECT_NEAR( 3.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_5 ).getY( ), EPS );
    // The opponent's own velocity of 0.5 decays once per cycle but adds nothing to the position,
    // which follows the drift alone.
    EXPECT_NEAR( 0.5 * std::pow( ss.getPlayerDecay( ), c.iCycles ),
                 wm( ).getGlobalVelocity( OBJECT_OPPONENT_5 ).getX( ), EPS );
    // The stamp is the current time whatever iCycles was: the caller chooses how far to advance,
    // and the result counts as an estimate for now.
    EXPECT_EQ( wm( ).getCurrentTime( ),
               wm( ).getTimeGlobalPosition( OBJECT_OPPONENT_5 ) );
  }
}

TEST_F( StateEstimationTest, OpponentsDuringDeadBallAndFastestAndGoalie )
{
  placeBall( VecPosition( -20, 0 ), 0, VecPosition( 1.5, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( -20.5, 0 ), 1 );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 10, 3 ), 1 );
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 50, 0 ), 1, true,
               VecPosition( 0.3, 0 ) );

  // the one fastest to the ball runs 0.3 a cycle towards it
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_OPPONENT_2, 1 ) );
  // From -20.5 to -20.2. The ball's speed of 1.5, which makes other opponents drift by 0.5, plays
  // no part for this one.
  EXPECT_NEAR( -20.2, wm( ).getGlobalPosition( OBJECT_OPPONENT_2 ).getX( ),
               EPS );
  // the goalkeeper keeps position and velocity
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_OPPONENT_1, 2 ) );
  EXPECT_NEAR( 50.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_1 ).getX( ), EPS );
  EXPECT_NEAR( 0.3, wm( ).getGlobalVelocity( OBJECT_OPPONENT_1 ).getX( ), EPS );
  // no drift during a dead ball
  wm( ).setPlayMode( PM_FREE_KICK_LEFT );
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_OPPONENT_5, 1 ) );
  // In play-on the same ball velocity would have moved this opponent by 0.5 to 10.5.
  EXPECT_NEAR( 10.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_5 ).getX( ), EPS );

  EXPECT_FALSE( wm( ).updateDynamicObjectForNextCycle( OBJECT_ILLEGAL, 1 ) );
}

TEST_F( StateEstimationTest, UnseenTeammatesMoveOnlyInPlayOn )
{
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 0, 10 ), 1, false,
               VecPosition( 0.5, 0 ) );
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -50, 0 ), 1, true,
               VecPosition( 0.5, 0 ) );
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_TEAMMATE_3, 1 ) );
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_TEAMMATE_1, 1 ) );
  // The step uses the full velocity from before the decay, unlike for opponents, whose own
  // velocity does not move them.
  EXPECT_NEAR( 0.5, wm( ).getGlobalPosition( OBJECT_TEAMMATE_3 ).getX( ), EPS );
  EXPECT_NEAR( 0.5 * ss.getPlayerDecay( ),
               wm( ).getGlobalVelocity( OBJECT_TEAMMATE_3 ).getX( ), EPS );
  // The goalkeeper stays put even in play-on, although it was given the same velocity as the field
  // player.
  EXPECT_NEAR( -50.0, wm( ).getGlobalPosition( OBJECT_TEAMMATE_1 ).getX( ),
               EPS );

  wm( ).setPlayMode( PM_KICK_IN_LEFT );
  // The teammate still has its decayed velocity from the first call, so only the play mode can
  // keep it at 0.5.
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_TEAMMATE_3, 1 ) );
  EXPECT_NEAR( 0.5, wm( ).getGlobalPosition( OBJECT_TEAMMATE_3 ).getX( ), EPS );
}

TEST_F( StateEstimationTest, UnseenBallRollsAndStopsAtAnOpponent )
{
  placeBall( VecPosition( 0, 0 ), 1, VecPosition( 1, 0 ) );
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_BALL, 2 ) );
  const double dDecay = ss.getBallDecay( );
  // The first cycle covers 1 and the second 1 * ball_decay. With a decay of 0.94 the ball ends at
  // 1.94 with velocity 0.94 * 0.94 = 0.8836.
  EXPECT_NEAR( 1 + dDecay, wm( ).getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( dDecay * dDecay, wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ),
               EPS );

  // an opponent within its kick distance of the new position has it
  placeBall( VecPosition( 0, 0 ), 1, VecPosition( 1, 0 ) );
  // With the ball arriving at about 1.94, this opponent is roughly 0.5 away and so able to kick
  // it. The ball still makes its full way; only its velocity is set to zero.
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 2.0, 0.5 ), 1 );
  ASSERT_TRUE( wm( ).updateDynamicObjectForNextCycle( OBJECT_BALL, 2 ) );
  EXPECT_NEAR( 1 + dDecay, wm( ).getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( 0.0, wm( ).getGlobalVelocity( OBJECT_BALL ).getMagnitude( ),
               EPS );
}

// ----------------------------------------------------- relative, velocity

TEST_F( StateEstimationTest, RelativeFromGlobal )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 1, 1 ), 90 );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 1, 3 ), 2 );
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 5, 5 ), 50 );   // not confident
  placeBall( VecPosition( 0, 1 ), 1 );
  ASSERT_TRUE( wm( ).updateRelativeFromGlobal( ) );
  // straight along the neck, 2 away
  EXPECT_NEAR( 2.0, wm( ).getRelativePosition( OBJECT_OPPONENT_4 ).getX( ), EPS );
  EXPECT_NEAR( 0.0, wm( ).getRelativePosition( OBJECT_OPPONENT_4 ).getY( ), EPS );
  // The relative position inherits the age of the global one it is derived from. Stamping it with
  // the current time would pass off old information as a new sighting.
  EXPECT_EQ( timeAgo( 2 ),
             playerRecord( OBJECT_OPPONENT_4 ).getTimeRelativePosition( ) );
  // the ball to the agent's left (a neck of 90 looks along +y)
  EXPECT_NEAR( 90.0, wm( ).getRelativeAngle( OBJECT_BALL ), EPS );
  EXPECT_NEAR( 1.0, wm( ).getRelativeDistance( OBJECT_BALL ), EPS );
  // The teammate's position is 50 cycles old and below the confidence limit, so no relative
  // position is derived from it and its stamp does not take over that age.
  EXPECT_NE( timeAgo( 50 ),
             playerRecord( OBJECT_TEAMMATE_2 ).getTimeRelativePosition( ) );

  EXPECT_FALSE( wm( ).updateObjectRelativeFromGlobal( OBJECT_ILLEGAL ) );
}

TEST_F( StateEstimationTest, VelocityFromChangeValues )
{
  struct
  {
    double dDist, dDir, dDistChange, dDirChange;
    AngDeg angNeck;
    VecPosition velAgent, velExpected;
  } cases[] = {
    // straight ahead, moving away
    { 10, 0, 0.5, 0, 0, VecPosition( 0, 0 ), VecPosition( 0.5, 0 ) },
    // to the side, its direction falling: it moves along +x
    { 10, 90, 0, -1, 0, VecPosition( 0, 0 ),
      VecPosition( Deg2Rad( 1 ) * 10, 0 ) },
    // the same seen with the neck at 90 and the agent moving
    { 10, 0, 0.5, 0, 90, VecPosition( 0.2, 0.1 ), VecPosition( 0.2, 0.6 ) },
  };
  for( const auto &c : cases )
  {
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), c.angNeck );
    setAgentVelocity( c.velAgent );
    PlayerObject &opp = placePlayer( OBJECT_OPPONENT_6, VecPosition( 0, 0 ) );
    const Time now = wm( ).getCurrentTime( );
    opp.setRelativePosition( c.dDist, c.dDir, now );
    opp.setRelativeDistanceChange( c.dDistChange, now );
    opp.setRelativeAngleChange( c.dDirChange, now );
    const VecPosition vel = wm( ).calculateVelocityDynamicObject( OBJECT_OPPONENT_6 );
    EXPECT_NEAR( c.velExpected.getX( ), vel.getX( ), EPS ) << c.dDir;
    EXPECT_NEAR( c.velExpected.getY( ), vel.getY( ), EPS ) << c.dDir;
  }
  // An illegal object yields the unknown vector rather than zero, which would read as an object
  // standing still.
  EXPECT_EQ( VecPosition( UnknownDoubleValue, UnknownDoubleValue ),
             wm( ).calculateVelocityDynamicObject( OBJECT_ILLEGAL ) );
}

TEST_F( StateEstimationTest, SeenPlayerStateAndSpeedCut )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 1, 2 ), 90 );
  const double dLimit = ss.getPlayerSpeedMax( ) * ( 1 + ss.getPlayerRand( ) );
  struct { double dChange; double dExpected; } cases[] = {
    { 1.3, 1.3 },                               // below 1.32: kept
    { 1.35, ss.getPlayerSpeedMax( ) },          // cut to 1.2
  };
  // Pins the settings that the literal speeds in the table rely on: 1.2 * (1 + 0.1) = 1.32. With
  // other settings the rows would no longer lie on both sides of the limit.
  ASSERT_NEAR( 1.32, dLimit, EPS );
  for( const auto &c : cases )
  {
    PlayerObject &opp = placePlayer( OBJECT_OPPONENT_4, VecPosition( 0, 0 ) );
    const Time now = wm( ).getCurrentTime( );
    opp.setRelativePosition( 10, 0, now );
    opp.setRelativeDistanceChange( c.dChange, now );
    opp.setRelativeAngleChange( 0, now );
    VecPosition pos, vel;
    ASSERT_TRUE( wm( ).calculateStatePlayer( OBJECT_OPPONENT_4, &pos, &vel ) );
    EXPECT_NEAR( 1.0, pos.getX( ), EPS );
    EXPECT_NEAR( 12.0, pos.getY( ), EPS );
    // Noise may carry a seen speed up to 1.32, but a value above that is cut to the maximum of 1.2
    // and not to the limit itself.
    EXPECT_NEAR( c.dExpected, vel.getMagnitude( ), EPS );
    EXPECT_NEAR( 90.0, vel.getDirection( ), EPS );
  }
  // change values from an older see: the stored velocity stays
  PlayerObject &opp = placePlayer( OBJECT_OPPONENT_4, VecPosition( 0, 0 ), 0,
                                   false, VecPosition( 0.4, 0 ) );
  opp.setRelativePosition( 10, 0, wm( ).getCurrentTime( ) );
  // Makes the change values older than the relative position set just before, so they do not
  // belong to the current see and must not be used for the velocity.
  opp.setTimeChangeInformation( timeAgo( 3 ) );
  VecPosition pos, vel;
  ASSERT_TRUE( wm( ).calculateStatePlayer( OBJECT_OPPONENT_4, &pos, &vel ) );
  EXPECT_NEAR( 0.4, vel.getX( ), EPS );
  EXPECT_FALSE( wm( ).calculateStatePlayer( OBJECT_ILLEGAL, &pos, &vel ) );
}

// ---------------------------------------------------------- ball after see

TEST_F( StateEstimationTest, BallPositionFromTheSee )
{
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 1, 2 ), 90 );
  seeBall( 10, 0 );
  const VecPosition pos = ballPositionAfterSee( );
  EXPECT_NEAR( 1.0, pos.getX( ), EPS );
  EXPECT_NEAR( 12.0, pos.getY( ), EPS );
}

TEST_F( StateEstimationTest, BallVelocityFromChangeValuesIsAveragedWhenClose )
{
  // The old velocity is 1, so with a ball_rand of 0.05 the band is 0.1 wide to each side. 1.05
  // lies inside and is averaged to 1.025; 1.3 lies outside, where the ball was probably touched,
  // and is taken as seen.
  struct { double dChange; double dExpected; } cases[] = {
    { 1.05, ( 1.05 + 1.0 ) / 2 },   // within 2 x ball_rand x |v_old|
    { 1.3, 1.3 },
  };
  for( const auto &c : cases )
  {
    // From here to the sighting at 10 the ball would have covered 5 in one cycle. The small
    // expected values thus also show that change values take precedence over positions.
    placeBall( VecPosition( 5, 0 ), 1, VecPosition( 1, 0 ) );
    seeBall( 10, 0, c.dChange );
    EXPECT_NEAR( c.dExpected, ballVelocityAfterSee( ).getX( ), EPS );
  }
}

TEST_F( StateEstimationTest, BallVelocityFromTwoAndThreeSightings )
{
  const double dDecay = ss.getBallDecay( );
  struct
  {
    const char *strName;
    int         iAge;            // cycles since the last see of the ball
    double      dPrevX;          // where that see put it
    double      dDiffX;          // the agent's localisation correction
    bool        bCollision;
    double      dExpected;       // -1: stays at the old 0.1
  } cases[] = {
    { "two sightings", 1, 1.5, 0.0, false, 0.5 * dDecay },
    { "two sightings, agent corrected", 1, 1.5, 0.2, false, 0.3 * dDecay },
    { "three sightings", 2, 1.0, 0.0, false,
      1.0 / ( 1 + dDecay ) * dDecay * dDecay },
    { "after a collision", 1, 1.5, 0.0, true, -1 },
    { "too old", 3, 0.5, 0.0, false, -1 },
  };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( VecPosition( c.dPrevX, 0 ), c.iAge, VecPosition( 0.1, 0 ) );
    wm( ).agentRecord( ).setPositionDifference( VecPosition( c.dDiffX, 0 ) );
    // Set after SetUp, because it belongs to the model just created. A collision displaces the
    // ball without this telling anything about its velocity, so the difference of positions is not
    // used.
    wasCollision( ) = c.bCollision;
    seeBall( 2.0, 0 );                     // felt, no change values
    const double dVel = ballVelocityAfterSee( ).getX( );
    EXPECT_NEAR( c.dExpected < 0 ? 0.1 : c.dExpected, dVel, EPS ) << c.strName;
  }

  // farther than visible_distance without change values: not updated
  placeBall( VecPosition( 3.0, 0 ), 1, VecPosition( 0.1, 0 ) );
  // The positions differ by 0.5 in one cycle, as in the first row, but at this distance the
  // difference is not trusted and the old velocity stays.
  seeBall( 3.5, 0 );
  EXPECT_NEAR( 0.1, ballVelocityAfterSee( ).getX( ), EPS );
}

// The speed limit is the maximum plus noise, 2.7 * 1.05 = 2.835, so 2.8 is kept while 3.0 is cut
// to 2.7. The other rows share a seen speed of 2.0 and differ in the reason for a ball at rest; a
// goal kick is not such a reason, a free kick is.
TEST_F( StateEstimationTest, BallVelocityPlausibilityCuts )
{
  struct
  {
    const char *strName;
    double      dSpeed;
    PlayModeT   pm;
    int         iCatchAgo;       // -1: no catch
    bool        bOpponentAtBall;
    double      dExpected;
  } cases[] = {
    { "too fast: cut", 3.0, PM_PLAY_ON, -1, false, 2.7 },    // 3.0 > 2.835
    { "fast but plausible", 2.8, PM_PLAY_ON, -1, false, 2.8 },
    { "free kick", 2.0, PM_FREE_KICK_LEFT, -1, false, 0.0 },
    { "goal kick", 2.0, PM_GOAL_KICK_RIGHT, -1, false, 2.0 },
    { "just caught", 2.0, PM_PLAY_ON, 1, false, 0.0 },
    { "caught two cycles ago", 2.0, PM_PLAY_ON, 2, false, 2.0 },
    { "opponent at the ball", 2.0, PM_PLAY_ON, -1, true, 0.0 },
  };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    // Has to follow SetUp, which puts the model back into play-on.
    wm( ).setPlayMode( c.pm );
    if( c.iCatchAgo >= 0 )
      wm( ).setTimeLastCatch( timeAgo( c.iCatchAgo ) );
    if( c.bOpponentAtBall )
      placePlayer( OBJECT_OPPONENT_8, VecPosition( 10.5, 0 ), 0 );
    // One cycle of motion from 9 to 10 would mean a speed of about 1, so the expected 2.0 and more
    // can only come from the change values.
    placeBall( VecPosition( 9, 0 ), 1 );
    seeBall( 10, 0, c.dSpeed );
    EXPECT_NEAR( c.dExpected, ballVelocityAfterSee( ).getMagnitude( ), EPS )
      << c.strName;
  }
}

// The play mode overrides what was seen. At 30 degrees the ball is seen at (8.66, 5): a kick-in
// keeps the x and moves y to the side line on the seen side, while a back pass replaces both, with
// the sign of x taken from the mode and that of y from the see. Before kick-off the ball is at the
// centre whatever was seen.
TEST_F( StateEstimationTest, BallPositionByPlayMode )
{
  struct
  {
    PlayModeT   pm;
    AngDeg      angSeen;         // the ball 10 away in this direction
    VecPosition posExpected;
  } cases[] = {
    { PM_KICK_IN_LEFT, 30, VecPosition( 10 * std::cos( Deg2Rad( 30 ) ), 34 ) },
    { PM_KICK_IN_RIGHT, -30,
      VecPosition( 10 * std::cos( Deg2Rad( 30 ) ), -34 ) },
    { PM_KICK_IN_LEFT, 0, VecPosition( 10, -34 ) },   // y = 0 goes to -34
    { PM_BACK_PASS_LEFT, 30, VecPosition( -36, 20.16 ) },
    { PM_BACK_PASS_RIGHT, -30, VecPosition( 36, -20.16 ) },
    { PM_BEFORE_KICK_OFF, 30, VecPosition( 0, 0 ) },
  };
  for( const auto &c : cases )
  {
    wm( ).setPlayMode( c.pm );
    placeBall( VecPosition( 9, 0 ), 1, VecPosition( 1, 0 ) );
    seeBall( 10, c.angSeen, 0.5 );
    VecPosition pos, vel;
    ASSERT_TRUE( wm( ).calculateStateBall( &pos, &vel ) );
    EXPECT_NEAR( c.posExpected.getX( ), pos.getX( ), EPS ) << c.pm;
    EXPECT_NEAR( c.posExpected.getY( ), pos.getY( ), EPS ) << c.pm;
    // Both the old velocity of 1 and the seen change of 0.5 speak for a moving ball, so a zero
    // here is the work of the play mode.
    EXPECT_NEAR( 0.0, vel.getMagnitude( ), EPS ) << c.pm;
  }
}

// ------------------------------------------------------- particle filter

TEST_F( StateEstimationTest, BallParticleFilter )
{
  const int N = WorldModel::NR_PARTICLES;
  std::vector<VecPosition> pos( N ), vel( N );
  // not seen in the last see: nothing to start from
  setSeeAtCurrentTime( );
  // The see is current but the ball was not part of it, so there is no measurement to spread
  // particles around.
  EXPECT_FALSE( wm( ).initParticlesBall( pos.data( ), vel.data( ), N ) );

  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 5, 5 ), 40 );
  seeBall( 10.0, 20, 0.2, 1.0 );
  ASSERT_TRUE( wm( ).initParticlesBall( pos.data( ), vel.data( ), N ) );
  // every particle agrees with the see it came from
  int iLeft = 0;
  ASSERT_TRUE( wm( ).checkParticlesBall( pos.data( ), vel.data( ), N, &iLeft ) );
  EXPECT_EQ( N, iLeft );
  for( int i = 0; i < N; i++ )
    EXPECT_NEAR( 10.0, pos[i].getDistanceTo( VecPosition( 5, 5 ) ), 0.6 );

  // one moved away is dropped, the others move to the front
  const VecPosition posLast = pos[N - 1];
  // The ball lies in global direction 40 + 20 = 60, so a shift of 3 along x takes this particle
  // from a distance of about 10 to about 11.8, clearly out of agreement with the see.
  pos[0] += VecPosition( 3, 0 );
  ASSERT_TRUE( wm( ).checkParticlesBall( pos.data( ), vel.data( ), N, &iLeft ) );
  EXPECT_EQ( N - 1, iLeft );
  // The order is kept while closing the gap: with the first particle gone, the last moves from N -
  // 1 to N - 2. Slots from iLeft on hold no valid particles until resampling.
  EXPECT_EQ( posLast, pos[N - 2] );

  // resampling fills the rest with copies of the kept ones
  pos[N - 1] = VecPosition( 1000, 1000 );
  ASSERT_TRUE( wm( ).resampleParticlesBall( pos.data( ), vel.data( ), N,
                                            iLeft ) );
  // The last slot was set to (1000, 1000) beforehand, so a value near the seen ball proves that it
  // was overwritten by a kept particle.
  EXPECT_LT( pos[N - 1].getDistanceTo( VecPosition( 5, 5 ) ), 11.0 );
  EXPECT_FALSE( wm( ).resampleParticlesBall( pos.data( ), vel.data( ), N, 0 ) );

  // a step: each particle moves by its noisy velocity, which then decays
  const std::vector<VecPosition> posBefore = pos, velBefore = vel;
  ASSERT_TRUE( wm( ).updateParticlesBall( pos.data( ), vel.data( ), N, 0.0,
                                          0.0 ) );
  for( int i = 0; i < N; i++ )
  {
    // The noise is random and cannot be predicted, but the velocity actually used can be recovered
    // from the distance each particle moved.
    const VecPosition velNoisy = pos[i] - posBefore[i];
    EXPECT_NEAR( 0.0, ( vel[i] - velNoisy * ss.getBallDecay( ) ).getMagnitude( ),
                 EPS );
    // Noise of at most ball_rand * speed is added to x and y separately; with both at their
    // maximum the deviation is the diagonal, hence the factor sqrt( 2 ).
    EXPECT_LE( ( velNoisy - velBefore[i] ).getMagnitude( ),
               std::sqrt( 2.0 ) * ss.getBallRand( ) *
                 velBefore[i].getMagnitude( ) + EPS );
  }
}

// A server that announces a player_decay of 0: the sensed speed cannot be
// undone by the decay, but the agent's state stays finite.
TEST_F( StateEstimationTest, ZeroPlayerDecayKeepsTheAgentFinite )
{
  // Must succeed for the test to mean anything: with a decay other than 0 the checks below would
  // pass without touching the division by zero.
  ASSERT_TRUE( ss.setValue( "player_decay", "0" ) );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 10, 5 ), 30 );
  setAgentVelocity( VecPosition( 0.3, 0 ) );
  confirmCommand( SoccerCommand( CMD_TURN, 20.0 ) );
  setSensedSpeed( VecPosition( 0.2, 0 ) );
  placeBall( VecPosition( 30, 30 ), 1 );

  ASSERT_TRUE( wm( ).updateAgentAndBallAfterSense( ) );
  EXPECT_FALSE( wasCollision( ) );
  const VecPosition pos = wm( ).getAgentGlobalPosition( );
  const VecPosition vel = wm( ).getAgentGlobalVelocity( );
  EXPECT_TRUE( std::isfinite( pos.getX( ) ) && std::isfinite( pos.getY( ) ) );
  EXPECT_TRUE( std::isfinite( vel.getX( ) ) && std::isfinite( vel.getY( ) ) );
  // Deliberately loose: one step at the sensed speed leads to about 10.2, and anything from 10.0
  // to 10.4 passes. The test asks for a plausible position, not for a certain way of handling the
  // zero decay.
  EXPECT_NEAR( 10.2, pos.getX( ), 0.2 );
}
