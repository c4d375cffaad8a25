// The additional ball skills: the body scan, close dribbling with the ball
// on one side, the dribble decided by the opponents ahead (with its holding
// sequence) and the attacker's pass into the penalty area.

#include "SkillTestFixture.h"

#include <cmath>

namespace
{

class AdditionalBallSkillsTest : public SkillTestFixture
{
protected:
  void SetUp( ) override
  {
    startHoldCycle = 0;
    cycleNow       = 0;
    newCycle( 100 );
  }

  // An opponent at polar (dDist, ang) from the agent (global angle).
  void putOpponentAt( ObjectT obj, double dDist, AngDeg ang,
                      bool bGoalie = false )
  {
    putOpponent( obj, wm( ).getAgentGlobalPosition( ) +
                      VecPosition( dDist, ang, POLAR ), bGoalie );
  }

  void setView( ViewAngleT va, ViewQualityT vq = VQ_HIGH )
  {
    wm( ).agentRecord( ).setViewAngle( va );
    wm( ).agentRecord( ).setViewQuality( vq );
  }

  double K( ) { return ss.getMaximalKickDist( ); }
};

void expectSame( const SoccerCommand &expected, const SoccerCommand &actual )
{
  EXPECT_EQ( expected.commandType, actual.commandType );
  if( expected.commandType == actual.commandType &&
      expected.commandType != CMD_ILLEGAL )
  {
    EXPECT_NEAR( expected.dPower, actual.dPower, 1e-9 );
    EXPECT_NEAR( 0, VecPosition::normalizeAngle( expected.dAngle -
                                                 actual.dAngle ), 1e-9 );
  }
}

// ------------------------------------------------------- scanFieldWithBody
// The skill remembers its last scan for the whole run, so each case uses
// cycles of its own.

TEST_F( AdditionalBallSkillsTest, ScanTurnsByOneViewWidthWhenNoSeeIsDue )
{
  struct Case { int iCycle; int iSeeAge; ViewAngleT va; AngDeg angBody;
                bool bTurn; AngDeg angTo; };
  const Case cases[] = {
    { 1000, 0, VA_NORMAL,  0, true,  88 },    // see in this cycle
    { 1010, 1, VA_NORMAL,  0, false, 0 },     // one is due every cycle
    { 1020, 2, VA_NORMAL, 30, true,  118 },
    { 1030, 2, VA_WIDE,    0, false, 0 },     // wide: every second cycle
    { 1040, 3, VA_WIDE,  100, true,  -82 },   // 100 + 178, normalised
    { 1050, 1, VA_NARROW, 0, true,  43 },     // narrow: twice per cycle
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.iCycle );
    newCycle( c.iCycle );
    setAgent( VecPosition( 0, 0 ), c.angBody );
    setView( c.va );
    wm( ).setProcessedSeeTime( timeAgo( c.iSeeAge ) );
    SoccerCommand soc = player.scanFieldWithBody( );
    if( !c.bTurn )
    {
      EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
      continue;
    }
    EXPECT_EQ( CMD_TURN, soc.commandType );
    EXPECT_NEAR( VecPosition::normalizeAngle( c.angTo - c.angBody ),
                 soc.dAngle, 1e-6 );
  }
}

TEST_F( AdditionalBallSkillsTest, ScanIsDecidedOncePerCycle )
{
  newCycle( 2000 );
  setAgent( VecPosition( 0, 0 ), 0 );
  setView( VA_NORMAL );
  SoccerCommand soc1 = player.scanFieldWithBody( );
  ASSERT_EQ( CMD_TURN, soc1.commandType );
  // later in the same cycle the body has changed: the same turn again
  setAgent( VecPosition( 0, 0 ), 60 );
  expectSame( soc1, player.scanFieldWithBody( ) );
  // a cycle with a see still due gives nothing and forgets nothing
  newCycle( 2001 );
  wm( ).setProcessedSeeTime( timeAgo( 1 ) );
  EXPECT_EQ( CMD_ILLEGAL, player.scanFieldWithBody( ).commandType );
  // the next scan turns from the new body direction
  newCycle( 2003 );
  wm( ).setProcessedSeeTime( timeAgo( 2 ) );
  setAgent( VecPosition( 0, 0 ), 60 );
  setView( VA_NORMAL );
  SoccerCommand soc3 = player.scanFieldWithBody( );
  EXPECT_EQ( CMD_TURN, soc3.commandType );
  EXPECT_NEAR( 88, soc3.dAngle, 1e-6 );
}

// ------------------------------------------------------------ vorerDribble

TEST_F( AdditionalBallSkillsTest, VorerDribbleTurnsOnlyBeyondTenDegrees )
{
  setAgent( VecPosition( 0, 0 ), 10.5 );
  putBallRel( 0.6, 150 );
  expectSame( player.turnWithBallTo( 0, 60, 0.1 ),
              player.vorerDribble( 0, true ) );
  setAgent( VecPosition( 0, 0 ), 10 );
  putBallRel( 0.6, 150 );
  SoccerCommand soc = player.vorerDribble( 0, true );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  expectSame( player.accelerateBallToVelocity( VecPosition( 0.511, 10, POLAR ) ),
              soc );
}

TEST_F( AdditionalBallSkillsTest, VorerDribbleBringsTheBallToItsSide )
{
  struct Case { AngDeg angBall; bool isRight; AngDeg angKick; };
  const Case cases[] = {
    { 5, false, -80 },      // right of the body, wanted left
    { -5, true, 80 },       // left, wanted right
    { 0, true, 80 },        // straight ahead counts as left
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, c.angBall );
    expectSame( player.kickBallCloseToBody( c.angKick, 0.3 ),
                player.vorerDribble( 0, c.isRight ) );
  }
  // straight ahead with the left side wanted: no side kick; the ball in the
  // way of the run is moved aside
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 0 );
  expectSame( player.kickBallCloseToBody( 45, 0.3 ),
              player.vorerDribble( 0, false ) );
}

TEST_F( AdditionalBallSkillsTest, VorerDribbleRunsWhileTheBallStaysInReach )
{
  // ball beside the body: after a full dash it is still within 0.9 K and
  // not straight ahead, so the agent just runs
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.7, 80 );
  SoccerCommand soc = player.vorerDribble( 0, true );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_DOUBLE_EQ( 100, soc.dPower );
}

TEST_F( AdditionalBallSkillsTest, VorerDribblePushSpeedFollowsTheAgent )
{
  struct Case { VecPosition velAgent; AngDeg angBall; double dSpeed; };
  const Case cases[] = {
    { VecPosition( 0, 0 ),    150, 0.511 },
    { VecPosition( 0.3, 0 ),  150, 0.811 },
    { VecPosition( 1.0, 0 ),  150, 0.9 },     // clipped
    { VecPosition( -1.2, 0 ),  90, -0.5 },    // clipped
  };
  // the speed is along the body: polar( speed, body )
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.velAgent.getX( ) );
    setAgent( VecPosition( 0, 0 ), 0, c.velAgent );
    putBallRel( 1.0, c.angBall );
    expectSame( player.accelerateBallToVelocity( VecPosition( c.dSpeed, 0,
                                                              POLAR ) ),
                player.vorerDribble( 0, true ) );
  }
}

// -------------------------------------------------------------- KVODribble

TEST_F( AdditionalBallSkillsTest, KVODribbleWithNobodyAheadDribblesFreely )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 150 );
  putOpponentAt( OBJECT_OPPONENT_5, 3, 180 );     // behind: not in the cone
  expectSame( player.vorerDribble( 0, true ), player.KVODribble( 0 ) );
  putBallRel( 0.6, -150 );
  expectSame( player.vorerDribble( 0, false ), player.KVODribble( 0 ) );
}

TEST_F( AdditionalBallSkillsTest, KVODribbleTurnsFirst )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 150 );
  expectSame( player.turnWithBallTo( 30, 45, 0.2 ), player.KVODribble( 30 ) );
}

TEST_F( AdditionalBallSkillsTest, KVODribbleKeepsAwayFromOneOpponent )
{
  struct Case { double dExtra; AngDeg angOpp; bool isRight; };
  const Case cases[] = {
    { 3.0, 20, true },     // far: the ball stays on its side (right)
    { 1.5, -20, true },    // near, on the left: ball to the right
    { 1.5, 20, false },    // near, on the right: ball to the left
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, 150 );
    putOpponentAt( OBJECT_OPPONENT_5, K( ) + c.dExtra, c.angOpp );
    expectSame( player.vorerDribble( 0, c.isRight ), player.KVODribble( 0 ) );
  }
}

TEST_F( AdditionalBallSkillsTest, KVODribbleHoldsEightCyclesThenPasses )
{
  auto scene = [this]( int iCycle )
  {
    newCycle( iCycle );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, 90 );
    putOpponentAt( OBJECT_OPPONENT_5, K( ) + 0.5, 0 );
    placePlayer( OBJECT_TEAMMATE_9, VecPosition( -5, 10 ) );
  };
  for( int c = 500; c <= 507; c++ )
  {
    SCOPED_TRACE( c );
    scene( c );
    expectSame( player.holdBall( ), player.KVODribble( 0 ) );
  }
  scene( 508 );
  expectSame( player.kickTo( VecPosition( -5, 10 ), 1.2 ),
              player.KVODribble( 0 ) );
  EXPECT_EQ( 500, startHoldCycle );
  EXPECT_EQ( 508, cycleNow );
}

TEST_F( AdditionalBallSkillsTest, KVODribbleHoldingRestartsAfterAPause )
{
  auto scene = [this]( int iCycle )
  {
    newCycle( iCycle );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, 90 );
    putOpponentAt( OBJECT_OPPONENT_5, K( ) + 0.5, 0 );
    placePlayer( OBJECT_TEAMMATE_9, VecPosition( -5, 10 ) );
  };
  const int cycles[] = { 600, 601, 603, 604, 605, 606, 607, 608, 609, 610 };
  for( const int c : cycles )
  {
    SCOPED_TRACE( c );
    scene( c );
    expectSame( player.holdBall( ), player.KVODribble( 0 ) );
  }
  EXPECT_EQ( 603, startHoldCycle );
  scene( 611 );
  EXPECT_EQ( CMD_KICK, player.KVODribble( 0 ).commandType );
  // a second call in the same cycle changes nothing
  expectSame( player.kickTo( VecPosition( -5, 10 ), 1.2 ),
              player.KVODribble( 0 ) );
  EXPECT_EQ( 611, cycleNow );
}

TEST_F( AdditionalBallSkillsTest, KVODribbleShootsAwayFromTheGoalkeeper )
{
  struct Case { double dGoalieY; double dAimY; };
  const Case cases[] = { { -2, 7 }, { 2, -7 } };
  for( const Case &c : cases )
  {
    newCycle( 700 );
    setAgent( VecPosition( 40, 3 ), 0 );
    putBallRel( 0.6, 90 );
    putOpponentAt( OBJECT_OPPONENT_5, K( ) + 0.5, 0 );
    putOpponent( OBJECT_OPPONENT_1, VecPosition( 51, c.dGoalieY ), true );
    ASSERT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
    // the holding has lasted 8 cycles
    startHoldCycle = 692;
    cycleNow       = 699;
    expectSame( player.kickTo( VecPosition( 52.5, c.dAimY ),
                               ss.getBallSpeedMax( ) ),
                player.KVODribble( 0 ) );
  }
}

TEST_F( AdditionalBallSkillsTest, KVODribbleAfterHoldingWithoutTeammateHolds )
{
  // nobody to pass to: holding goes on rather than kicking at an unknown
  // position
  newCycle( 800 );
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 90 );
  putOpponentAt( OBJECT_OPPONENT_5, K( ) + 0.5, 0 );
  startHoldCycle = 792;
  cycleNow       = 799;
  expectSame( player.holdBall( ), player.KVODribble( 0 ) );
}

TEST_F( AdditionalBallSkillsTest, KVODribbleTwoOpponentsAhead )
{
  struct Case { double d1; AngDeg a1; double d2; AngDeg a2; int iExpect; };
  // iExpect: 0 through the gap, 10 or 11 pass to that teammate
  const Case cases[] = {
    { 3, 30, 3, -30, 0 },
    { 3, 15, 3, -15, 10 },    // width 30: not wide enough
    { 3, 30, 6, -30, 10 },    // the second one farther
  };
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.a1 * 10 + c.d2 );
    makeWorldModel( );
    SetUp( );
    SkillTestPlayer p( &wm( ), &ss, &ps );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBallRel( 0.6, 90 );
    putOpponentAt( OBJECT_OPPONENT_5, c.d1, c.a1 );
    putOpponentAt( OBJECT_OPPONENT_6, c.d2, c.a2 );
    // teammate 11 (tried first at y <= 0) is marked, 10 is free
    placePlayer( OBJECT_TEAMMATE_11, VecPosition( 15, -10 ) );
    putOpponent( OBJECT_OPPONENT_8, VecPosition( 15, -11 ) );
    placePlayer( OBJECT_TEAMMATE_10, VecPosition( 15, 10 ) );
    SoccerCommand soc = p.KVODribble( 0 );
    if( c.iExpect == 0 )
    {
      const VecPosition posMid =
        ( VecPosition( c.d1, c.a1, POLAR ) + VecPosition( c.d2, c.a2, POLAR ) ) / 2;
      expectSame( p.kickTo( posMid, 0.5 ), soc );
    }
    else
      expectSame( p.kickTo( VecPosition( 15, 10 ), 1.5 ), soc );
  }
}

TEST_F( AdditionalBallSkillsTest, KVODribblePassOrderBySide )
{
  // both forwards free: on the lower half (y > 0) 10 comes first, else 11
  struct Case { double dY; VecPosition posTo; };
  const Case cases[] = { { 5, VecPosition( 15, 10 ) },
                         { -5, VecPosition( 15, -10 ) } };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, c.dY ), 0 );
    putBallRel( 0.6, 90 );
    putOpponentAt( OBJECT_OPPONENT_5, 3, 15 );
    putOpponentAt( OBJECT_OPPONENT_6, 3, -15 );
    placePlayer( OBJECT_TEAMMATE_10, VecPosition( 15, 10 ) );
    placePlayer( OBJECT_TEAMMATE_11, VecPosition( 15, -10 ) );
    expectSame( player.kickTo( c.posTo, 1.5 ), player.KVODribble( 0 ) );
  }
}

TEST_F( AdditionalBallSkillsTest, KVODribbleNeverPassesToAnUnknownForward )
{
  // neither forward has been seen: the pass is skipped and the nearest
  // opponent decides (3 m away on the right: the ball goes to the left)
  setAgent( VecPosition( 0, 0 ), 0 );
  putBallRel( 0.6, 90 );
  putOpponentAt( OBJECT_OPPONENT_5, 3, 15 );
  putOpponentAt( OBJECT_OPPONENT_6, 3.5, -15 );
  ASSERT_GT( 3, K( ) + 0.6 );
  expectSame( player.vorerDribble( 0, false ), player.KVODribble( 0 ) );
}

// ----------------------------------------------------------- isPenaltyPass

TEST_F( AdditionalBallSkillsTest, IsPenaltyPassForAttackers )
{
  struct Case { int iPlace; double dAgentX; VecPosition posTm; bool bPass;
                double dLead; };
  // places: 8 is shirt 9 (centre forward), 9 shirt 10 (wing attacker),
  // 3 shirt 4 (midfielder)
  const Case cases[] = {
    { 8, 40, VecPosition( 44, 5 ), true, 1.0 },     // led along +x
    { 8, 40, VecPosition( 46, 5 ), true, 0.0 },     // beyond 45.5: not led
    { 9, 40, VecPosition( 44, 5 ), true, 0.0 },     // wing: not led
    { 3, 40, VecPosition( 44, 5 ), false, 0.0 },    // midfielder
    { 8, 36, VecPosition( 44, 5 ), false, 0.0 },    // not beyond x = 36
    { 8, 40, VecPosition( 30, 5 ), false, 0.0 },    // teammate outside
  };
  const PlayerT roles[] = { PT_ATTACKER, PT_ATTACKER_WING, PT_MIDFIELDER_CENTER };
  const int     places[] = { 8, 9, 3 };
  for( int i = 0; i < 3; i++ )
  {
    formations.setPlayerInFormation( places[i] );
    ASSERT_EQ( roles[i], wm( ).getPlayerType( ) );
  }
  for( const Case &c : cases )
  {
    SCOPED_TRACE( c.iPlace * 1000 + c.dAgentX + c.posTm.getX( ) / 100 );
    makeWorldModel( );
    SetUp( );
    SkillTestPlayer p( &wm( ), &ss, &ps );
    formations.setPlayerInFormation( c.iPlace );
    const ObjectT objAgent = SoccerTypes::getTeammateObjectFromIndex( c.iPlace );
    setAgent( VecPosition( c.dAgentX, 5 ), 0, VecPosition( 0, 0 ), objAgent );
    putBallRel( 0.6, 90 );
    placePlayer( OBJECT_TEAMMATE_2, c.posTm );
    const double dDistTm = wm( ).getAgentGlobalPosition( ).getDistanceTo( c.posTm );

    SoccerCommand soc( CMD_TURN, 33.0 );
    EXPECT_EQ( c.bPass, p.isPenaltyPass( &soc ) );
    if( !c.bPass )
    {
      EXPECT_EQ( CMD_TURN, soc.commandType );    // untouched
      EXPECT_DOUBLE_EQ( 33.0, soc.dAngle );
      continue;
    }
    const VecPosition posAim = c.posTm + VecPosition( 0.2 * dDistTm * c.dLead, 0 );
    expectSame( p.kickTo( posAim, 1.5 ), soc );
  }
}

TEST_F( AdditionalBallSkillsTest, IsPenaltyPassWithoutTeammates )
{
  formations.setPlayerInFormation( 8 );
  setAgent( VecPosition( 40, 5 ), 0, VecPosition( 0, 0 ), OBJECT_TEAMMATE_9 );
  putBallRel( 0.6, 90 );
  SoccerCommand soc( CMD_TURN, 33.0 );
  EXPECT_FALSE( player.isPenaltyPass( &soc ) );
  EXPECT_EQ( CMD_TURN, soc.commandType );
}

}  // namespace
