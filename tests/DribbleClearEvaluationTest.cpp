// The dribble and clear evaluations: the clear value by zone, the agent's
// break-out past the opponents' defence and its attacking zone, and the
// dribble candidate: who dribbles at what value, and how the direction is
// chosen and kept steady from cycle to cycle.

#include "DribbleEvaluation.h"
#include "Logger.h"
#include "SkillTestFixture.h"
#include "vaskelDribble.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class DribbleClearEvaluationTest : public SkillTestFixture
{
protected:
  void SetUp( ) override
  {
    newCycle( 300 );
    LastDribbleAngle = 90;   // far from every direction the tests expect
    DribbleFlag      = true;
    LastHoldAngle    = 0;
  }

  void TearDown( ) override { quietLog( ); }

  // The agent obj (by default the top wing midfielder) at pos facing along
  // the x axis, standing still, with the ball kickable at posBall - pos
  // (0.5 m ahead by default).
  void setAgent( VecPosition pos, ObjectT obj = OBJECT_TEAMMATE_7,
                 VecPosition posBallRel = VecPosition( 0.5, 0 ) )
  {
    placeAgent( obj, SIDE_LEFT, pos, 0 );
    formations.setPlayerInFormation( SoccerTypes::getIndex( obj ) );
    wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0, 0 ),
                                            wm( ).getCurrentTime( ) );
    placeBall( pos + posBallRel );
    wm( ).ballRecord( ).setRelativePosition( posBallRel,
                                             wm( ).getCurrentTime( ) );
  }

  // An opponent at pos facing along the x axis, with its relative position
  // as seen from the agent (the neck is along the x axis).
  void putOpponent( ObjectT obj, VecPosition pos, bool bGoalie = false )
  {
    PlayerObject &p = placePlayer( obj, pos, 0, bGoalie );
    p.setGlobalBodyAngle( 0, wm( ).getCurrentTime( ) );
    p.setGlobalNeckAngle( 0, wm( ).getCurrentTime( ) );
    p.setRelativePosition( pos - wm( ).getAgentGlobalPosition( ),
                           wm( ).getCurrentTime( ) );
  }

  void setStamina( double dStamina )
  {
    wm( ).agentRecord( ).setStamina( Stamina( dStamina, 1.0, 1.0 ) );
  }

  double dribbleValue( PlayerRoleT role = MIDFIELDER )
  {
    SoccerCommand soc;
    return player.getDribbleEvaluateValue( 1, role, soc );
  }

  static AngDeg directionTo( VecPosition from, VecPosition to )
  {
    return ( to - from ).getDirection( );
  }
};

// -------------------------------------------------------------- clearance

TEST_F( DribbleClearEvaluationTest, ClearValueByZone )
{
  struct Case { double x; double dValue; };
  const Case cases[] = { { -60, 38 }, { -40, 38 }, { -26.3, 38 },
                         { -26.25, 30 }, { 0, 30 }, { 40, 30 }, { 60, 30 } };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.x, 10 ) );
    EXPECT_EQ( c.dValue, player.getClearBallEvaluateValue( 1, DEFENDER ) )
      << c.x;
    EXPECT_EQ( c.dValue, player.getClearBallEvaluateValue( 7, ATTACKER ) )
      << c.x;
  }
}

// ------------------------------------------------------------- predicates

TEST_F( DribbleClearEvaluationTest, BreakOutPastTheLastDefender )
{
  // the last defender stands 10 m aside (outside the cone ahead); without a
  // known goalkeeper the deepest opponent is the last defender; a blocker
  // stands 1 m straight ahead of the agent
  struct Case { double x; double dX; bool bBlocker; bool bBrokenOut; };
  const Case cases[] = {
    { 10, 11, true, true },       // passed the defender (dX <= x + 1)
    { 10, 11.1, true, false },    // a run past it, but the way is blocked
    { 10, 11.1, false, true },
    { 10, 18, false, true },
    { 10, 18.1, false, false },   // the defender is too far ahead
    { 0, -5, false, false },      // not in their half
    { 0.1, -5, false, true },
    { 41.5, 30, false, false },   // too near their goal
    { 41.4, 30, false, true },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.x, 0 ), OBJECT_TEAMMATE_9 );
    putOpponent( OBJECT_OPPONENT_3, VecPosition( c.dX, 10 ) );
    if( c.bBlocker )
      putOpponent( OBJECT_OPPONENT_5, VecPosition( c.x + 1, 0 ) );
    else
      placePlayer( OBJECT_OPPONENT_5, VecPosition( c.x + 1, 0 ), 100 );
    EXPECT_EQ( c.bBrokenOut, player.isAgentBreakOutOppDefense( ) )
      << c.x << " " << c.dX << " " << c.bBlocker;
  }
}

TEST_F( DribbleClearEvaluationTest, AttackingZoneOfTheWingPlayers )
{
  struct Case { ObjectT obj; double x; bool bInZone; };
  const Case cases[] = {
    { OBJECT_TEAMMATE_10, 37.4, true },   // wing attacker
    { OBJECT_TEAMMATE_10, 37.5, false },
    { OBJECT_TEAMMATE_11, -20, true },
    { OBJECT_TEAMMATE_7, 50, true },      // wing midfielder, anywhere
    { OBJECT_TEAMMATE_8, -40, true },
    { OBJECT_TEAMMATE_9, 10, false },     // centre attacker
    { OBJECT_TEAMMATE_4, 10, false },     // central midfielder
    { OBJECT_TEAMMATE_2, 10, false },     // wing defender
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.x, 5 ), c.obj );
    EXPECT_EQ( c.bInZone, player.isAgentOnsideField( ) )
      << c.obj << " " << c.x;
  }
}

// ------------------------------------------------------- dribble value

TEST_F( DribbleClearEvaluationTest, DribbleValueByRoleZoneAndStamina )
{
  // no opponent anywhere: every direction is free; the recovery threshold
  // is 0.3 * 4000 = 1200, with a margin of +400 behind x = 20 (-200 once
  // broken out, which an agent in their half is without opponents)
  struct Case { double x; PlayerRoleT role; double dStamina; double dValue; };
  const Case cases[] = {
    { -15, DEFENDER, 4000, 40 },
    { -14.9, DEFENDER, 4000, 0 },
    { 20, MIDFIELDER, 4000, 72 },
    { 5, MIDFIELDER, 4000, 40 },
    { 5.1, MIDFIELDER, 4000, 72 },
    { 25, MIDFIELDER, 1199, 0.4 * 72 },
    { 25, MIDFIELDER, 1200, 72 },
    { 10, MIDFIELDER, 1001, 72 },
    { 10, MIDFIELDER, 999, 0.4 * 72 },
    { -10, MIDFIELDER, 1599, 0.4 * 40 },
    { -10, MIDFIELDER, 1600, 40 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.x, -10 ) );
    setStamina( c.dStamina );
    testing::internal::CaptureStdout( );
    EXPECT_NEAR( c.dValue, dribbleValue( c.role ), 1e-9 )
      << c.x << " " << c.role << " " << c.dStamina;
    const std::string strOut = testing::internal::GetCapturedStdout( );
    const bool bTired = c.dValue > 0 && c.dValue != 40 && c.dValue != 72;
    EXPECT_EQ( bTired ? 1 : 0,
               strOut.find( "Player 7 have not enough Stamina\n" ) !=
                 std::string::npos )
      << strOut;
  }
}

TEST_F( DribbleClearEvaluationTest, BlockedDirectionBehindGivesNoDribble )
{
  // an opponent 2 m ahead along the dribble direction (5 degrees at y = 0)
  setAgent( VecPosition( 0, 0 ) );
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 2, 5, POLAR ) );
  SoccerCommand soc;
  EXPECT_EQ( 0.0, player.getDribbleEvaluateValue( 1, MIDFIELDER, soc ) );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
}

// --------------------------------------------------- dribble direction

TEST_F( DribbleClearEvaluationTest, DirectionStaysSteadyOverConsecutiveCycles )
{
  // the wing midfielder runs along y = 20 toward the far goal point
  // (49.5, 14): the direction turns slowly; it is kept until the new one is
  // 10 degrees or more away
  AngDeg angKept = LastDribbleAngle;
  int    iChanges = 0, iKept = 0;
  for( int i = 0; i < 30; i++ )
  {
    newCycle( 300 + i );
    const VecPosition pos( 1 + i, 20 );
    setAgent( pos );
    SoccerCommand soc;
    ASSERT_EQ( pos.getX( ) > 5 ? 72.0 : 40.0,
               player.getDribbleEvaluateValue( 1, MIDFIELDER, soc ) ) << i;
    EXPECT_NE( CMD_ILLEGAL, soc.commandType ) << i;
    const AngDeg angZone = directionTo( pos, VecPosition( 49.5, 14 ) );
    if( std::fabs( angZone - angKept ) >= 10 )
    {
      angKept = angZone;
      iChanges++;
    }
    else
      iKept++;
    EXPECT_NEAR( angKept, LastDribbleAngle, 1e-9 ) << i;
  }
  EXPECT_GE( iChanges, 2 );   // the first cycle and a later turn
  EXPECT_GE( iKept, 10 );
}

TEST_F( DribbleClearEvaluationTest, DirectionSteadinessLimitAndTheSeam )
{
  // behind the centre line at y < 0 the direction is 5 degrees
  struct Case { VecPosition pos; AngDeg angLast; AngDeg angExpected; };
  const AngDeg angSeam = directionTo( VecPosition( 51, 3.05 ),
                                      VecPosition( 49.5, 3 ) );   // -178.1
  const Case cases[] = {
    { VecPosition( -10, -5 ), -4.9, -4.9 },   // 9.9 degrees off: kept
    { VecPosition( -10, -5 ), 15, 5 },         // 10 degrees off: new
    { VecPosition( -10, -5 ), -5, 5 },
    // beyond their goal line the direction turns to (49.5, 3): 179 and
    // -178.1 are 2.9 degrees apart across the +-180 seam
    { VecPosition( 51, 3.05 ), 179, 179 },
    { VecPosition( 51, 3.05 ), 170, angSeam },
  };
  for( const Case &c : cases )
  {
    setAgent( c.pos );
    LastDribbleAngle = c.angLast;
    EXPECT_GT( dribbleValue( ), 0.0 ) << c.pos << " " << c.angLast;
    EXPECT_NEAR( c.angExpected, LastDribbleAngle, 1e-9 )
      << c.pos << " " << c.angLast;
  }
}

TEST_F( DribbleClearEvaluationTest, DribbleFlagHysteresisNearTheirGoal )
{
  // (42, 5): straight ahead while the flag is set, toward the near goal
  // point (49.5, 3) once it has been cleared beyond x = 46.5; the centre
  // attacker turns back (-160 at y > 0) with the flag cleared
  struct Step { ObjectT obj; double x; bool bFlag; AngDeg ang; };
  const AngDeg angNear = directionTo( VecPosition( 42, 5 ),
                                      VecPosition( 49.5, 3 ) );
  const Step steps[] = {
    { OBJECT_TEAMMATE_7, 42, true, 0 },
    { OBJECT_TEAMMATE_7, 46.5, true, 0 },   // no dribble exactly here
    { OBJECT_TEAMMATE_7, 47, false,
      directionTo( VecPosition( 47, 5 ), VecPosition( 49.5, 3 ) ) },
    { OBJECT_TEAMMATE_7, 42, false, angNear },
    { OBJECT_TEAMMATE_9, 44, false, -160 },
    { OBJECT_TEAMMATE_7, 40.5, true, 0 },
    { OBJECT_TEAMMATE_7, 42, true, 0 },
  };
  int iCycle = 300;
  for( const Step &s : steps )
  {
    newCycle( ++iCycle );
    setAgent( VecPosition( s.x, 5 ), s.obj );
    dribbleValue( );
    EXPECT_EQ( s.bFlag, DribbleFlag ) << s.obj << " " << s.x;
    EXPECT_NEAR( s.ang, LastDribbleAngle, 1e-9 ) << s.obj << " " << s.x;
  }
}

TEST_F( DribbleClearEvaluationTest, AtTheSideLineTheDribbleTurnsIntoTheField )
{
  // the ball beyond |y| = 31: -15 degrees (toward the middle at y > 0)
  // unless the direction already points that way
  struct Case { VecPosition pos; AngDeg ang; double dValue; };
  const Case cases[] = {
    { VecPosition( -30, 30.8 ), -15, 40 },   // zone direction +5
    { VecPosition( 10, 30.8 ),
      directionTo( VecPosition( 10, 30.8 ), VecPosition( 49.5, 14 ) ), 72 },
    { VecPosition( -30, -30.8 ), 15, 40 },
  };
  for( const Case &c : cases )
  {
    const double dSide = c.pos.getY( ) > 0 ? 0.4 : -0.4;
    setAgent( c.pos, OBJECT_TEAMMATE_7, VecPosition( 0.5, dSide ) );
    LastDribbleAngle = 90;
    SoccerCommand soc;
    EXPECT_EQ( c.dValue, player.getDribbleEvaluateValue( 1, MIDFIELDER, soc ) )
      << c.pos;
    EXPECT_NE( CMD_ILLEGAL, soc.commandType ) << c.pos;
    EXPECT_NEAR( c.ang, LastDribbleAngle, 1e-9 ) << c.pos;
  }
}

TEST_F( DribbleClearEvaluationTest, ShirtNineKeepsDribblingInsteadOfOutplaying )
{
  // an opponent 3 m ahead blocks the direction (x between -15 and 46.5):
  // the centre attacker (shirt 9) keeps the main dribble and its last
  // direction; the wing attacker searches a kick past the opponent
  setAgent( VecPosition( 20, 5 ), OBJECT_TEAMMATE_9 );
  const AngDeg ang = directionTo( VecPosition( 20, 5 ), VecPosition( 49.5, 3 ) );
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 20, 5 ) +
                                  VecPosition( 3, ang, POLAR ) );
  putOpponent( OBJECT_OPPONENT_3, VecPosition( 45, -20 ) );
  SoccerCommand soc;
  EXPECT_EQ( 72.0, player.getDribbleEvaluateValue( 1, ATTACKER, soc ) );
  EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  EXPECT_EQ( 90.0, LastDribbleAngle );

  setAgent( VecPosition( 20, 5 ), OBJECT_TEAMMATE_10 );
  const AngDeg angWing = directionTo( VecPosition( 20, 5 ),
                                      VecPosition( 49.5, 5 ) );
  putOpponent( OBJECT_OPPONENT_6, VecPosition( 20, 5 ) +
                                  VecPosition( 3, angWing, POLAR ) );
  const double dValue = player.getDribbleEvaluateValue( 1, ATTACKER, soc );
  // a kick past the opponent, in a direction 10 k degrees off, never
  // straight at it
  EXPECT_EQ( 72.0, dValue );
  EXPECT_NE( CMD_ILLEGAL, soc.commandType );
  const double dSteps = VecPosition::normalizeAngle( LastDribbleAngle -
                                                     angWing ) / 10;
  EXPECT_NEAR( std::round( dSteps ), dSteps, 1e-9 );
  EXPECT_NE( 0.0, std::round( dSteps ) );
  EXPECT_LE( std::fabs( dSteps ), 8 );
}

}  // namespace
