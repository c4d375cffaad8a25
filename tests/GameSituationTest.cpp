// The game-situation queries: play modes as dead balls of either side,
// goalkeeper detection, tackle probability, heterogeneous type values, the
// goals and the formation roles.

#include "WorldModelFixture.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

namespace
{
  // The heterogeneous type records of a world model, for tests that give a
  // player a type of its own.
  struct HeteroTypes : TestWorldModel
  {
    // Naming pt through the derived struct satisfies the access rule for protected members, while
    // the resulting pointer to member still applies to a plain WorldModel reference. The record
    // comes back by reference, so an assignment changes the table of that model. The index is not
    // checked here.
    static HeteroPlayerSettings &of( WorldModel &wm, int iType )
    {
      return ( wm.*( &HeteroTypes::pt ) )[iType];
    }
  };

  using PlayModePredicate = bool ( WorldModel::* )( PlayModeT ) const;

  // One predicate with the play modes in which it must hold. A mode missing from a set is an
  // expectation too: the test requires false for it.
  struct PlayModeCase
  {
    const char            *strName;
    // A pointer to member lets one loop call the predicates in turn. Default arguments do not
    // carry over to such a pointer, so a call through it must pass the play mode.
    PlayModePredicate      predicate;
    std::set<PlayModeT>    setLeft;    // true on the left side for these
    std::set<PlayModeT>    setRight;   // true on the right side for these
  };

  // The table is built on the first call and shared afterwards. The rows come in pairs, where the
  // left set of "Us" is the right set of "Them" and the other way round, so a change to one row
  // needs the matching change in its partner. The penalty modes are missing from the dead-ball
  // rows, which makes the test demand false for them there.
  const std::vector<PlayModeCase> &playModeCases( )
  {
    static const std::vector<PlayModeCase> cases =
    {
      { "isKickOffUs", &WorldModel::isKickOffUs,
        { PM_KICK_OFF_LEFT }, { PM_KICK_OFF_RIGHT } },
      { "isKickOffThem", &WorldModel::isKickOffThem,
        { PM_KICK_OFF_RIGHT }, { PM_KICK_OFF_LEFT } },
      { "isKickInUs", &WorldModel::isKickInUs,
        { PM_KICK_IN_LEFT }, { PM_KICK_IN_RIGHT } },
      { "isKickInThem", &WorldModel::isKickInThem,
        { PM_KICK_IN_RIGHT }, { PM_KICK_IN_LEFT } },
      { "isCornerKickUs", &WorldModel::isCornerKickUs,
        { PM_CORNER_KICK_LEFT }, { PM_CORNER_KICK_RIGHT } },
      { "isCornerKickThem", &WorldModel::isCornerKickThem,
        { PM_CORNER_KICK_RIGHT }, { PM_CORNER_KICK_LEFT } },
      { "isGoalKickUs", &WorldModel::isGoalKickUs,
        { PM_GOAL_KICK_LEFT }, { PM_GOAL_KICK_RIGHT } },
      { "isGoalKickThem", &WorldModel::isGoalKickThem,
        { PM_GOAL_KICK_RIGHT }, { PM_GOAL_KICK_LEFT } },
      { "isFreeKickUs", &WorldModel::isFreeKickUs,
        { PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT },
        { PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT } },
      { "isFreeKickThem", &WorldModel::isFreeKickThem,
        { PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT },
        { PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT } },
      { "isOffsideUs", &WorldModel::isOffsideUs,
        { PM_OFFSIDE_LEFT }, { PM_OFFSIDE_RIGHT } },
      { "isOffsideThem", &WorldModel::isOffsideThem,
        { PM_OFFSIDE_RIGHT }, { PM_OFFSIDE_LEFT } },
      { "isFreeKickFaultUs", &WorldModel::isFreeKickFaultUs,
        { PM_FREE_KICK_FAULT_LEFT }, { PM_FREE_KICK_FAULT_RIGHT } },
      { "isFreeKickFaultThem", &WorldModel::isFreeKickFaultThem,
        { PM_FREE_KICK_FAULT_RIGHT }, { PM_FREE_KICK_FAULT_LEFT } },
      { "isBackPassUs", &WorldModel::isBackPassUs,
        { PM_BACK_PASS_LEFT }, { PM_BACK_PASS_RIGHT } },
      { "isBackPassThem", &WorldModel::isBackPassThem,
        { PM_BACK_PASS_RIGHT }, { PM_BACK_PASS_LEFT } },
      { "isPenaltyUs", &WorldModel::isPenaltyUs,
        { PM_PENALTY_SETUP_LEFT, PM_PENALTY_READY_LEFT,
          PM_PENALTY_TAKEN_LEFT },
        { PM_PENALTY_SETUP_RIGHT, PM_PENALTY_READY_RIGHT,
          PM_PENALTY_TAKEN_RIGHT } },
      { "isPenaltyThem", &WorldModel::isPenaltyThem,
        { PM_PENALTY_SETUP_RIGHT, PM_PENALTY_READY_RIGHT,
          PM_PENALTY_TAKEN_RIGHT },
        { PM_PENALTY_SETUP_LEFT, PM_PENALTY_READY_LEFT,
          PM_PENALTY_TAKEN_LEFT } },
      // The own side's dead balls include the opponents' offences.
      { "isDeadBallUs", &WorldModel::isDeadBallUs,
        { PM_KICK_IN_LEFT, PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT,
          PM_CORNER_KICK_LEFT, PM_KICK_OFF_LEFT, PM_OFFSIDE_RIGHT,
          PM_FREE_KICK_FAULT_RIGHT, PM_GOAL_KICK_LEFT, PM_BACK_PASS_RIGHT },
        { PM_KICK_IN_RIGHT, PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT,
          PM_CORNER_KICK_RIGHT, PM_KICK_OFF_RIGHT, PM_OFFSIDE_LEFT,
          PM_FREE_KICK_FAULT_LEFT, PM_GOAL_KICK_RIGHT, PM_BACK_PASS_LEFT } },
      { "isDeadBallThem", &WorldModel::isDeadBallThem,
        { PM_KICK_IN_RIGHT, PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT,
          PM_CORNER_KICK_RIGHT, PM_KICK_OFF_RIGHT, PM_OFFSIDE_LEFT,
          PM_FREE_KICK_FAULT_LEFT, PM_GOAL_KICK_RIGHT, PM_BACK_PASS_LEFT },
        { PM_KICK_IN_LEFT, PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT,
          PM_CORNER_KICK_LEFT, PM_KICK_OFF_LEFT, PM_OFFSIDE_RIGHT,
          PM_FREE_KICK_FAULT_RIGHT, PM_GOAL_KICK_LEFT, PM_BACK_PASS_RIGHT } },
    };
    return cases;
  }
}

// ======================================================= play modes

class PlayModeTest : public WorldModelFixture { };

// Runs each row of playModeCases( ) against the play modes below PM_ILLEGAL, once as the left
// side, once as the right and once with no side known, where no predicate may hold.
TEST_F( PlayModeTest, PredicatesFollowTheOwnSideInEveryPlayMode )
{
  for( SideT side : { SIDE_LEFT, SIDE_RIGHT, SIDE_ILLEGAL } )
  {
    wm( ).setSide( side );
    for( const PlayModeCase &c : playModeCases( ) )
    {
      // SIDE_ILLEGAL picks the right set here as well, but the side check in bExpected keeps that
      // set from counting.
      const std::set<PlayModeT> &setTrue =
        ( side == SIDE_LEFT ) ? c.setLeft : c.setRight;
      // The loop relies on the play modes being numbered from 0 with PM_ILLEGAL behind them.
      // PM_ILLEGAL itself stays out, because the predicates take it as a request for the stored
      // mode.
      for( int i = 0; i < PM_ILLEGAL; i++ )
      {
        PlayModeT pm = static_cast<PlayModeT>( i );
        bool bExpected = side != SIDE_ILLEGAL && setTrue.count( pm ) > 0;
        // The mode is handed over explicitly, so the play mode stored in the model plays no part
        // in the result.
        EXPECT_EQ( bExpected, ( wm( ).*c.predicate )( pm ) )
          << c.strName << " side " << side << " play mode "
          << SoccerTypes::getPlayModeStr( pm );
      }
    }
  }
}

// Calls the predicates without an argument, so the answer has to come from the mode stored by
// setPlayMode( ).
TEST_F( PlayModeTest, IllegalPlayModeStandsForTheCurrentOne )
{
  wm( ).setSide( SIDE_RIGHT );
  wm( ).setPlayMode( PM_INDIRECT_FREE_KICK_RIGHT );
  EXPECT_TRUE( wm( ).isFreeKickUs( ) );
  EXPECT_TRUE( wm( ).isDeadBallUs( ) );
  EXPECT_FALSE( wm( ).isDeadBallThem( ) );

  // The offence names the side that committed it and the dead ball goes to the other one. On the
  // right side, PM_BACK_PASS_RIGHT is therefore our back pass and their dead ball at once.
  wm( ).setPlayMode( PM_BACK_PASS_RIGHT );
  EXPECT_TRUE( wm( ).isDeadBallThem( ) );
  EXPECT_TRUE( wm( ).isBackPassUs( ) );
}

// A goal by either side counts as before kick-off too, and the answer must not depend on the side,
// not even when it is still unknown.
TEST_F( PlayModeTest, BeforeKickOffHoldsOnEitherSide )
{
  for( SideT side : { SIDE_LEFT, SIDE_RIGHT, SIDE_ILLEGAL } )
  {
    wm( ).setSide( side );
    for( int i = 0; i < PM_ILLEGAL; i++ )
    {
      PlayModeT pm = static_cast<PlayModeT>( i );
      bool bExpected = pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT ||
                       pm == PM_GOAL_RIGHT;
      EXPECT_EQ( bExpected, wm( ).isBeforeKickOff( pm ) )
        << SoccerTypes::getPlayModeStr( pm ) << " side " << side;
    }
  }
  // Without an argument the stored mode is used, as with the side predicates.
  wm( ).setPlayMode( PM_GOAL_RIGHT );
  EXPECT_TRUE( wm( ).isBeforeKickOff( ) );
}

// ====================================================== goalkeepers

class GoalieTest : public WorldModelFixture
{
protected:
  // Time 100 leaves room for players last seen up to 50 cycles ago. The agent is number 7 in the
  // centre, away from both goals.
  void SetUp( ) override
  {
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }
};

// Opponent 3 at x = 20 is the shallower rival in each row, so the placed opponent is the deepest.
// Number 1 is accepted at x = 42 but not at 39. Number 5 is refused at 42 and has to stand deeper,
// and at x = 47 it passes with y = 6 or -6 but not with y = 8.
TEST_F( GoalieTest, DeepestOpponentIsTheGoalkeeperOnlyNearTheGoal )
{
  struct Case { ObjectT obj; VecPosition pos; ObjectT objExpected; };
  const Case cases[] =
  {
    { OBJECT_OPPONENT_1, VecPosition( 42, 0 ),  OBJECT_OPPONENT_1 },
    { OBJECT_OPPONENT_1, VecPosition( 39, 0 ),  OBJECT_ILLEGAL },
    { OBJECT_OPPONENT_5, VecPosition( 42, 0 ),  OBJECT_ILLEGAL },
    { OBJECT_OPPONENT_5, VecPosition( 47, 6 ),  OBJECT_OPPONENT_5 },
    { OBJECT_OPPONENT_5, VecPosition( 47, 8 ),  OBJECT_ILLEGAL },
    { OBJECT_OPPONENT_5, VecPosition( 47, -6 ), OBJECT_OPPONENT_5 },
  };
  for( const Case &c : cases )
  {
    // GoogleTest runs SetUp( ) once per test, not once per row. A new model keeps the players, and
    // a goalkeeper found earlier, from reaching into the next row.
    makeWorldModel( );
    SetUp( );
    placePlayer( OBJECT_OPPONENT_3, VecPosition( 20, 0 ) );
    placePlayer( c.obj, c.pos );
    EXPECT_EQ( c.objExpected, wm( ).getOppGoalieType( ) )
      << "opponent " << c.obj << " at " << c.pos;
  }
}

TEST_F( GoalieTest, UnconfidentOpponentIsNoGoalkeeper )
{
  // The place alone would do, since number 1 is accepted at x = 42 already. What rules it out is
  // the age of 30 cycles.
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 45, 0 ), 30 );  // 0.7
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOppGoalieType( ) );
}

TEST_F( GoalieTest, OpponentSeenAsGoalkeeperIsKeptWhileConfident )
{
  // At x = 30 depth cannot make it the goalkeeper, so the answer rests on the flag given as the
  // last argument.
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 30, 0 ), 0, true );
  EXPECT_EQ( OBJECT_OPPONENT_9, wm( ).getOppGoalieType( ) );

  // No longer flagged, and another opponent deeper in the goal.
  playerRecord( OBJECT_OPPONENT_9 ).setIsGoalie( false );
  // Opponent 1 at x = 50 would win by depth and number 9 has lost its flag, so this result can
  // only come from what the model remembered.
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 50, 0 ) );
  EXPECT_EQ( OBJECT_OPPONENT_9, wm( ).getOppGoalieType( ) );

  // Out of sight long enough: the deepest opponent again.
  playerRecord( OBJECT_OPPONENT_9 ).setTimeLastSeen( timeAgo( 50 ) );
  // An age of 50 cycles is beyond the 30 that already disqualify a player in the test above, so
  // the remembered goalkeeper is dropped and depth decides again.
  EXPECT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
}

// The steps build on one model, and the order matters: each placement adds to or replaces what the
// earlier ones left. The own goal lies at negative x, so the depths mirror those of the opponents.
TEST_F( GoalieTest, OwnGoalkeeperByFlagOrDepth )
{
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -42, 0 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_1, wm( ).getOwnGoalieType( ) );

  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -47, 6 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_4, wm( ).getOwnGoalieType( ) );

  // Teammate 4 is still the deepest but now too far to the side. The answer is OBJECT_ILLEGAL, not
  // teammate 1 at x = -42: there is no fallback to the next deepest, and teammate 4 is not
  // remembered from the step before.
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -47, 8 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOwnGoalieType( ) );

  // The flag outweighs depth, even for a player in the other half.
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 10, 0 ), 0, true );
  EXPECT_EQ( OBJECT_TEAMMATE_3, wm( ).getOwnGoalieType( ) );
}

// Number 1 at x = -50 would qualify by depth, as teammate 1 does at -42 above, but here it is the
// agent itself. The new model drops the agent number 7 placed by SetUp( ), so the time has to be
// set again.
TEST_F( GoalieTest, AgentNeverFindsItselfAsOwnGoalkeeper )
{
  makeWorldModel( );
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, VecPosition( -50, 0 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOwnGoalieType( ) );
}

// ========================================================= tackling

class TackleTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    setCurrentTime( 200 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  // 1 - ((|x| / dDistX)^6 + (|y| / 1)^6) with the default exponent and
  // width.
  static double prob( double dX, double dY, double dDistX )
  {
    // The caller chooses dDistX for the direction of the ball: by default 2 in front and 0.5
    // behind, or 4 in the tests that raise the reach.
    double p = 1.0 - ( std::pow( std::fabs( dX ) / dDistX, 6 ) +
                       std::pow( std::fabs( dY ), 6 ) );
    // Out of reach the sum exceeds 1 and the result is cut off at 0. With x = 2.5 and a reach of 2
    // it would be 1 - 1.25^6, about -2.8.
    return p > 0 ? p : 0.0;
  }
};

// The ball is turned into the agent's body frame first: at (0, 1) with the body at 90 degrees it
// lies 1 m straight ahead, as in the first row. Behind the agent the shorter distance applies, so
// 0.25 m counts like 1 m in front.
TEST_F( TackleTest, AgentsOwnProbabilityInItsBodyFrame )
{
  struct Case { VecPosition posBall; AngDeg angBody; double dExpected; };
  const Case cases[] =
  {
    { VecPosition( 1, 0 ),      0,   1 - std::pow( 0.5, 6 ) },   // 0.984375
    { VecPosition( 0, 1 ),      90,  1 - std::pow( 0.5, 6 ) },
    { VecPosition( 1, 0.5 ),    0,   prob( 1, 0.5, 2 ) },
    { VecPosition( -0.25, 0 ),  0,   prob( 0.25, 0, 0.5 ) },     // behind
    { VecPosition( 2.5, 0 ),    0,   0.0 },
    { VecPosition( 0, 1.2 ),    0,   0.0 },
  };
  for( const Case &c : cases )
  {
    SetUp( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ), c.angBody );
    placeBall( c.posBall );
    EXPECT_NEAR( c.dExpected, wm( ).getProbTackleSucceeds( ), 1e-9 )
      << "ball " << c.posBall << " body " << c.angBody;
  }
}

// Dividing by a back distance of 0 gives infinity for a ball behind and NaN for 0 / 0, the case of
// the ball at the agent's own position. Both must end as exactly 0.
TEST_F( TackleTest, ZeroBackDistanceNeverWinsBehindAndIsNeverNaN )
{
  ss.setTackleBackDist( 0 );
  for( VecPosition posBall : { VecPosition( -0.3, 0 ), VecPosition( -1, 0.2 ),
                               VecPosition( 0, 0 ) } )
  {
    placeBall( posBall );
    double dProb = wm( ).getProbTackleSucceeds( );
    EXPECT_FALSE( std::isnan( dProb ) ) << posBall;
    EXPECT_EQ( 0.0, dProb ) << posBall;
  }
  // The front distance is a separate setting, so a ball ahead keeps its usual probability.
  placeBall( VecPosition( 1, 0 ) );
  EXPECT_NEAR( 1 - std::pow( 0.5, 6 ), wm( ).getProbTackleSucceeds( ), 1e-9 );
}

// The ball is far out of reach and would give 0, so a result above 0 shows that the passed
// position was used. OBJECT_ILLEGAL stands for the agent.
TEST_F( TackleTest, TargetPositionReplacesTheBall )
{
  placeBall( VecPosition( 20, 20 ) );
  VecPosition pos( 1, 0 );
  EXPECT_NEAR( 1 - std::pow( 0.5, 6 ),
               wm( ).getProbTackleSucceeds( OBJECT_ILLEGAL, 0, &pos ), 1e-9 );
}

// An opponent at the origin, the ball 2.5 m in front of it along x; a
// tackle reach of 4 lets the probability show how far it was moved.
TEST_F( TackleTest, OpponentIsMovedAsFarAsItCanHaveComeTowardsTheBall )
{
  ss.setTackleDist( 4 );
  struct Case
  {
    const char *strName;
    int         iAge;          // cycles since the opponent was seen
    int         iAnglesAge;    // cycles since its angles were seen, -1: never
    AngDeg      angBody;
    bool        bSeeNow;       // a see in the current cycle without it
    int         iExtra;
    double      dRelX;         // the ball ahead of it after the move
  };
  // The expected distances follow from a move of 0.7 m per cycle: 3 cycles leave 2.5 - 2.1 = 0.4,
  // and 5 cycles would overshoot, so the move ends 0.2 m before the ball. Angles seen 1 cycle ago
  // cut the 3 cycles down, to 1 when it faces away (2.5 - 0.7 = 1.8) and to 2 when it faces the
  // ball (2.5 - 1.4 = 1.1).
  const Case cases[] =
  {
    { "seen now: not moved",                0, -1, 0,   false, 0, 2.5 },
    { "seen 3 ago: 2.1 m closer",           3,  3, 0,   false, 0, 0.4 },
    { "2 extra cycles: within 0.2",         3,  3, 0,   false, 2, 0.2 },
    { "missing in this see: 0.5 m away",    3,  3, 0,   true,  0, 3.0 },
    { "facing away, slow: 1 cycle",         3,  1, 180, false, 0, 1.8 },
    { "facing the ball, slow: 2 cycles",    3,  1, 0,   false, 0, 1.1 },
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( VecPosition( 2.5, 0 ) );
    PlayerObject &opp = placePlayer( OBJECT_OPPONENT_4, VecPosition( 0, 0 ),
                                     c.iAge );
    // A row with -1 leaves the body angle unset, so the model has nothing to shorten the run with.
    if( c.iAnglesAge >= 0 )
      opp.setGlobalBodyAngle( c.angBody, timeAgo( c.iAnglesAge ) );
    // This has to come on top of an older sighting: the see is from the current cycle while the
    // opponent was last seen 3 cycles ago, which tells the model that it is not where it was
    // expected.
    if( c.bSeeNow )
      setSeeAtCurrentTime( );
    // The narrow tolerance matters. At 0.4 m and 0.2 m the probabilities differ by about 1e-6,
    // which a looser bound would not tell apart.
    EXPECT_NEAR( prob( c.dRelX, 0, 4 ),
                 wm( ).getProbTackleSucceeds( OBJECT_OPPONENT_4, c.iExtra ),
                 1e-9 ) << c.strName;
  }
}

// With the default reach of 2 the formula gives 0 for a ball 2 m ahead, so the 1.0 can only come
// from the goalkeeper rule. The assertion comes first because that rule needs opponent 1 to be
// recognised as the goalkeeper.
TEST_F( TackleTest, OpponentsGoalkeeperNearTheBallAlwaysWins )
{
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 42, 0 ) );
  placeBall( VecPosition( 44, 0 ) );
  ASSERT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
  EXPECT_EQ( 1.0, wm( ).getProbTackleSucceeds( OBJECT_OPPONENT_1 ) );

  // At 3.5 m the goalkeeper is too far away for the certain win.
  placeBall( VecPosition( 45.5, 0 ) );
  EXPECT_LT( wm( ).getProbTackleSucceeds( OBJECT_OPPONENT_1 ), 1.0 );
}

TEST_F( TackleTest, ClosestOpponentToTheBallIsTheOneAsked )
{
  ss.setTackleDist( 4 );
  placeBall( VecPosition( 10, 0 ) );
  // With no opponent known the answer is -1, which lies outside the range of a probability, so
  // callers can tell it from a hopeless tackle.
  EXPECT_EQ( -1.0, wm( ).getProbTackleClosestOpp( ) );

  // Opponent 3 stands 1 m from the ball, opponent 8 is 3 m away: only the
  // closer one counts, seen now and facing the ball.
  placePlayer( OBJECT_OPPONENT_8, VecPosition( 7, 0 ) ).setGlobalBodyAngle(
    0, timeAgo( 0 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 9, 0 ) ).setGlobalBodyAngle(
    0, timeAgo( 0 ) );
  // Opponent 8 would give 1 - 0.75^6, about 0.82, against 1 - 0.25^6, about 0.9998, for opponent
  // 3.
  EXPECT_NEAR( prob( 1, 0, 4 ), wm( ).getProbTackleClosestOpp( ), 1e-9 );
}

// Comparing lists checks the order as well. It goes by number and not by distance: opponent 9 is
// the farthest of the three at 2.9 m and still comes first. Opponent 7 at exactly 3 m is left out,
// so the limit is exclusive.
TEST_F( TackleTest, CloseOpponentsFromTheHighestNumberDown )
{
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 1, 1 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( -2, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 0, 2.9 ) );
  placePlayer( OBJECT_OPPONENT_7, VecPosition( 3, 0 ) );        // not closer
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 0, 1 ), 40 );    // unconfident
  std::list<ObjectT> listExpected =
    { OBJECT_OPPONENT_9, OBJECT_OPPONENT_5, OBJECT_OPPONENT_2 };
  EXPECT_EQ( listExpected,
             wm( ).getListCloseOpponents( VecPosition( 0, 0 ), 3.0 ) );
}

// ==================================================== player types

class HeteroValuesTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    setCurrentTime( 10 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    // A reference into the table of the current model: the assignments below change what the
    // queries read, and a rebuilt model would need them again.
    HeteroPlayerSettings &type = HeteroTypes::of( wm( ), 3 );
    type.dPlayerSpeedMax  = 0.9;
    type.dPlayerDecay     = 0.5;
    // With the effort of 0.9 a dash of power 100 adds 0.008 * 0.9 * 100 = 0.72, the figure behind
    // the speed test further down.
    type.dDashPowerRate   = 0.008;
    type.dEffortMax       = 0.9;
    type.dInertiaMoment   = 7.5;
    type.dPlayerSize      = 0.35;
    type.dStaminaIncMax   = 50;
    type.dMaximalKickDist = 1.2;
  }
};

// Exact comparison is fine here, because the values are stored and handed back without arithmetic.
TEST_F( HeteroValuesTest, ValuesComeFromThePlayersOwnType )
{
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 5, 5 ) )
    .setHeteroPlayerType( 3 );
  EXPECT_EQ( 0.9,   wm( ).getPlayerSpeedMax( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 0.5,   wm( ).getPlayerDecay( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 0.008, wm( ).getDashPowerRate( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 0.9,   wm( ).getEffortMax( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 7.5,   wm( ).getInertiaMoment( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 0.35,  wm( ).getPlayerSize( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 50,    wm( ).getStaminaIncMax( OBJECT_OPPONENT_2 ) );
  EXPECT_EQ( 1.2,   wm( ).getMaximalKickDist( OBJECT_OPPONENT_2 ) );

  // Another player keeps the default type.
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 5, 5 ) );
  EXPECT_EQ( ss.getInertiaMoment( ),
             wm( ).getInertiaMoment( OBJECT_OPPONENT_3 ) );
}

// The agent gets type 3, so 7.5 shows that an identifier without a number led to the agent's
// record and not to the default type. Teammate 7 is the agent under its own name.
TEST_F( HeteroValuesTest, IdentifierWithoutNumberStandsForTheAgent )
{
  wm( ).agentRecord( ).setHeteroPlayerType( 3 );
  for( ObjectT obj : { OBJECT_ILLEGAL, OBJECT_BALL, OBJECT_OPPONENT_UNKNOWN,
                       OBJECT_TEAMMATE_7 } )
    EXPECT_EQ( 7.5, wm( ).getInertiaMoment( obj ) ) << obj;
}

// Covers an index past the end and a negative one. The last check shows that a valid index still
// reaches its own record.
TEST_F( HeteroValuesTest, TypeIndexOutsideTheTableGivesTheDefaultType )
{
  HeteroPlayerSettings type = wm( ).getInfoHeteroPlayer( 7 );
  EXPECT_EQ( ss.getPlayerDecay( ), type.dPlayerDecay );
  type = wm( ).getInfoHeteroPlayer( -1 );
  EXPECT_EQ( ss.getInertiaMoment( ), type.dInertiaMoment );
  EXPECT_EQ( 7.5, wm( ).getInfoHeteroPlayer( 3 ).dInertiaMoment );
}

TEST_F( HeteroValuesTest, EffectiveMaxSpeedOfFifteenFullDashes )
{
  // Default type: each dash adds 0.6 and the speed decays by 0.4, so after
  // 15 dashes it is 0.6 (1 - 0.4^15) / (1 - 0.4).
  double dDefault = 1.0 - std::pow( 0.4, 15 );
  // The sum reduces to 1 - 0.4^15, about 0.999999, because the 0.6 gained per dash equals 1 - 0.4.
  EXPECT_NEAR( dDefault, wm( ).getEffectiveMaxSpeed( OBJECT_ILLEGAL ), 1e-12 );
  // The second argument raises the result by a tenth of the square root of 2, a factor of about
  // 1.141.
  EXPECT_NEAR( dDefault * ( 1 + std::sqrt( 2.0 ) * 0.1 ),
               wm( ).getEffectiveMaxSpeed( OBJECT_ILLEGAL, true ), 1e-12 );

  // Type 3 adds 0.72 per dash and is capped at 0.9 from the second on.
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 5, 5 ) )
    .setHeteroPlayerType( 3 );
  // The first dash gives 0.72. After the decay of 0.5 the second would reach 0.36 + 0.72 = 1.08,
  // which the maximum speed cuts to 0.9.
  EXPECT_NEAR( 0.9, wm( ).getEffectiveMaxSpeed( OBJECT_OPPONENT_2 ), 1e-12 );
}

// =============================================================== goals

class GoalsTest : public WorldModelFixture { };

TEST_F( GoalsTest, GoalCentresInTheAgentsCoordinates )
{
  struct Case
  {
    SideT side; PlayModeT pm; SideT sidePenalty;
    VecPosition posOpp; VecPosition posOwn;
  };
  // In normal play the opponents' goal is at x = 52.5 whichever side the agent is on. In the
  // shoot-out both queries name the same goal: at -52.5 when the penalty side is the agent's own
  // side, at 52.5 when it is the other one. Which team takes the penalty makes no difference.
  const Case cases[] =
  {
    { SIDE_LEFT,  PM_PLAY_ON, SIDE_ILLEGAL,
      VecPosition( 52.5, 0 ), VecPosition( -52.5, 0 ) },
    { SIDE_RIGHT, PM_PLAY_ON, SIDE_ILLEGAL,
      VecPosition( 52.5, 0 ), VecPosition( -52.5, 0 ) },
    // The shoot-out uses one goal for both.
    { SIDE_LEFT,  PM_PENALTY_READY_LEFT, SIDE_RIGHT,
      VecPosition( 52.5, 0 ), VecPosition( 52.5, 0 ) },
    { SIDE_LEFT,  PM_PENALTY_TAKEN_RIGHT, SIDE_LEFT,
      VecPosition( -52.5, 0 ), VecPosition( -52.5, 0 ) },
    { SIDE_RIGHT, PM_PENALTY_READY_LEFT, SIDE_RIGHT,
      VecPosition( -52.5, 0 ), VecPosition( -52.5, 0 ) },
  };
  for( const Case &c : cases )
  {
    // One model serves all rows, so each row sets the side, the play mode and the penalty side
    // anew.
    wm( ).setSide( c.side );
    wm( ).setPlayMode( c.pm );
    wm( ).setSidePenalty( c.sidePenalty );
    EXPECT_EQ( c.posOpp, wm( ).getPosOpponentGoal( ) )
      << c.side << " " << SoccerTypes::getPlayModeStr( c.pm );
    EXPECT_EQ( c.posOwn, wm( ).getPosOwnGoal( ) )
      << c.side << " " << SoccerTypes::getPlayModeStr( c.pm );
  }
}

TEST_F( GoalsTest, DistanceAndDirectionToTheOpponentsGoal )
{
  setCurrentTime( 10 );
  placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( 42.5, 10 ) );
  // From (42.5, 10) the goal centre at (52.5, 0) is 10 m ahead and 10 m to the side, which gives
  // the square root of 200, about 14.14 m, and -45 degrees.
  EXPECT_NEAR( std::sqrt( 200.0 ), wm( ).getRelDistanceOpponentGoal( ),
               1e-9 );
  EXPECT_NEAR( -45.0, wm( ).getRelAngleOpponentGoal( ), 1e-9 );
}

// ======================================================= formations

class FormationRoleTest : public WorldModelFixture { };

TEST_F( FormationRoleTest, RolesOfTheCurrentFormation )
{
  setCurrentTime( 10 );
  placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, VecPosition( -50, 0 ) );
  for( int i = 0; i < 11; i++ )
  {
    ObjectT obj = SoccerTypes::getTeammateObjectFromIndex( i );
    EXPECT_EQ( formations.getPlayerType( i ), wm( ).getPlayerType( obj ) )
      << i;
    EXPECT_TRUE( wm( ).isInPlayerSet( obj, PS_ALL ) );
  }
  // OBJECT_ILLEGAL has no index of its own, so the query must agree with what the formation
  // answers for index -1.
  EXPECT_EQ( formations.getPlayerType( -1 ),
             wm( ).getPlayerType( OBJECT_ILLEGAL ) );
  // The ball has no role at all, which also keeps it out of the player sets.
  EXPECT_EQ( PT_ILLEGAL, wm( ).getPlayerType( OBJECT_BALL ) );
  EXPECT_FALSE( wm( ).isInPlayerSet( OBJECT_BALL, PS_DEFENDERS ) );
}

// Works out the expected membership from the role of each teammate. Comparing the two flags checks
// both directions: a player with neither kind of role must be in neither set.
TEST_F( FormationRoleTest, PlayerSetsFollowTheRoles )
{
  for( int i = 0; i < 11; i++ )
  {
    ObjectT obj = SoccerTypes::getTeammateObjectFromIndex( i );
    PlayerT pt  = wm( ).getPlayerType( obj );
    bool bDefender = pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_WING;
    bool bAttacker = pt == PT_ATTACKER || pt == PT_ATTACKER_WING;
    EXPECT_EQ( bDefender, wm( ).isInPlayerSet( obj, PS_DEFENDERS ) ) << i;
    EXPECT_EQ( bAttacker, wm( ).isInPlayerSet( obj, PS_ATTACKERS ) ) << i;
  }
}
