// The low-level skills: body and neck turns, the ball search, dashes, the
// command makers, turning towards a point and moving to a point.

#include "SkillTestFixture.h"

#include <cmath>
#include <string>

namespace
{

class LowLevelSkillsTest : public SkillTestFixture
{
protected:
  // The agent (teammate 7, left side) at pos with the given body angle and
  // velocity, now at cycle 100.
  void setAgent( VecPosition pos, AngDeg angBody,
                 VecPosition vel = VecPosition( 0, 0 ) )
  {
    if( wm( ).getCurrentCycle( ) < 0 )
      setCurrentTime( 100 );
    SkillTestFixture::setAgent( pos, angBody, vel );
  }

  // The turn argument that turns a player by ang at speed dSpeed.
  double turnArgument( AngDeg ang, double dSpeed )
  {
    double d = ang * ( 1 + ss.getInertiaMoment( ) * dSpeed );
    return std::max( -180.0, std::min( 180.0, d ) );
  }
};

TEST_F( LowLevelSkillsTest, AlignNeckTurnsTheNeckBackToTheBody )
{
  setAgent( VecPosition( 0, 0 ), 20 );
  wm( ).agentRecord( ).setBodyAngleRelToNeck( -35 );
  SoccerCommand soc = player.alignNeckWithBody( );
  EXPECT_EQ( CMD_TURNNECK, soc.commandType );
  EXPECT_DOUBLE_EQ( -35, soc.dAngle );
  EXPECT_EQ( "(turn_neck -35)", text( soc ) );
}

TEST_F( LowLevelSkillsTest, TurnBodyToPointFacesThePoint )
{
  struct Case { VecPosition target; AngDeg angBody; double dAngle; };
  const Case cases[] = {
    { VecPosition( 10, 10 ),  0,   45 },
    { VecPosition( 0, -5 ),   0,  -90 },
    { VecPosition( 5, 0 ),   30,  -30 },
    { VecPosition( -10, -10 ), 90, 135 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), c.angBody );
    SoccerCommand soc = player.turnBodyToPoint( c.target, 1 );
    EXPECT_EQ( CMD_TURN, soc.commandType );
    EXPECT_NEAR( c.dAngle, soc.dAngle, 1e-6 ) << c.target;
  }
}

TEST_F( LowLevelSkillsTest, TurnBodyToPointAimsFromTheDriftPositionAtSpeed )
{
  // moving at 0.5 along the body: after one cycle at (0.5, 0); the turn
  // is scaled up by the inertia at that speed
  setAgent( VecPosition( 0, 0 ), 0, VecPosition( 0.5, 0 ) );
  VecPosition target( 10.5, 1.0 );
  AngDeg      ang = ( target - VecPosition( 0.5, 0 ) ).getDirection( );
  SoccerCommand soc = player.turnBodyToPoint( target, 1 );
  EXPECT_NEAR( turnArgument( ang, 0.5 ), soc.dAngle, 1e-6 );
  EXPECT_EQ( "(turn 19)", text( soc ) );

  // a larger wish is limited to the largest moment
  soc = player.turnBodyToPoint( VecPosition( 0.5, 10 ), 1 );
  EXPECT_DOUBLE_EQ( 180, soc.dAngle );
}

TEST_F( LowLevelSkillsTest, TurnBackToPointPutsTheBackTowardsThePoint )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  EXPECT_NEAR( 0, player.turnBackToPoint( VecPosition( -8, 0 ), 1 ).dAngle,
               1e-6 );
  EXPECT_NEAR( -90, player.turnBackToPoint( VecPosition( 0, 8 ), 1 ).dAngle,
               1e-6 );
  EXPECT_NEAR( 180, std::fabs( player.turnBackToPoint( VecPosition( 8, 0 ),
                                                        1 ).dAngle ), 1e-6 );
}

TEST_F( LowLevelSkillsTest, TurnNeckToPointIsClippedToTheNeckRange )
{
  struct Case { VecPosition target; AngDeg angNeckRelBody; double dNeck; };
  const Case cases[] = {
    { VecPosition( 10, 10 ),   0,   45 },
    { VecPosition( 10, 0 ),   30,  -30 },   // undo the neck's offset
    { VecPosition( -10, 0.1 ), 0,   90 },   // straight behind: the limit
    { VecPosition( -10, -0.1 ), 0, -90 },
    { VecPosition( -10, 0.1 ), 40,  50 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    wm( ).agentRecord( ).setGlobalNeckAngle( c.angNeckRelBody,
                                             wm( ).getCurrentTime( ) );
    wm( ).agentRecord( ).setBodyAngleRelToNeck( -c.angNeckRelBody );
    SoccerCommand soc = player.turnNeckToPoint( c.target,
                                                SoccerCommand( CMD_ILLEGAL ) );
    EXPECT_EQ( CMD_TURNNECK, soc.commandType );
    // the no-command prediction creeps by a dash of 0.01
    EXPECT_NEAR( c.dNeck, soc.dAngle, 1e-3 ) << c.target;
  }
}

TEST_F( LowLevelSkillsTest, TurnNeckToPointAccountsForTheBodyCommand )
{
  // the body turns 90 degrees this cycle, the neck turns with it
  setAgent( VecPosition( 0, 0 ), 0 );
  SoccerCommand soc = player.turnNeckToPoint( VecPosition( 10, 0 ),
                                              SoccerCommand( CMD_TURN, 90.0 ) );
  EXPECT_NEAR( -90, soc.dAngle, 1e-6 );
  EXPECT_EQ( "(turn_neck -90)", text( soc ) );
}

TEST_F( LowLevelSkillsTest, SearchBallKeepsItsSideAndRepeatsWithinACycle )
{
  // cycles far from any other test of this process, so the remembered
  // search of this process cannot interfere
  setCurrentTime( 5000 );
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 0, 5 ) );                 // at +90: turn to +60
  SoccerCommand soc = player.searchBall( );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( 60, soc.dAngle, 1e-6 );

  // the same cycle: the same command, even though the body has turned
  setAgent( VecPosition( 0, 0 ), 60 );
  EXPECT_NEAR( 60, player.searchBall( ).dAngle, 1e-6 );

  // the next three cycles keep the side although the ball now lies at -90
  putBall( VecPosition( 0, -5 ) );
  for( int iCycle = 5001; iCycle <= 5003; iCycle++ )
  {
    setCurrentTime( iCycle );
    setAgent( VecPosition( 0, 0 ), 0 );
    EXPECT_NEAR( 60, player.searchBall( ).dAngle, 1e-6 ) << iCycle;
  }

  // a pause of three cycles still keeps it
  setCurrentTime( 5006 );
  setAgent( VecPosition( 0, 0 ), 0 );
  EXPECT_NEAR( 60, player.searchBall( ).dAngle, 1e-6 );

  // four cycles after the last search turn the side is chosen anew
  setCurrentTime( 5010 );
  setAgent( VecPosition( 0, 0 ), 0 );
  soc = player.searchBall( );
  EXPECT_NEAR( -60, soc.dAngle, 1e-6 );
}

TEST_F( LowLevelSkillsTest, DashToPointGivesThePowerForTheDistance )
{
  const double dRate = ss.getDashPowerRate( );   // effort 1
  struct Case { VecPosition target; int iCycles; double dPower; };
  const Case cases[] = {
    { VecPosition( 0.3, 0 ),  1,  0.3 / dRate },
    { VecPosition( -0.3, 0 ), 1, -0.3 / dRate },  // behind: backwards
    { VecPosition( 20, 0 ),   1,  100 },
    { VecPosition( 0, 5 ),    1,  0 },            // beside: no progress
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    SoccerCommand soc = player.dashToPoint( c.target, c.iCycles );
    EXPECT_EQ( CMD_DASH, soc.commandType );
    EXPECT_NEAR( c.dPower, soc.dPower, 1e-6 ) << c.target;
  }
  EXPECT_EQ( "(dash 50)", text( player.dashToPoint( VecPosition( 0.303, 0 ),
                                                    1 ) ) );
}

TEST_F( LowLevelSkillsTest, CatchBehindTheBodyOnTheCurrentServer )
{
  // The current server catches at most 90 degrees off the body; the catch
  // area (1.0 wide) still reaches a ball 0.9 m away at 120 degrees.
  struct Case
  {
    AngDeg       angBall;
    ServerRulesT rules;
    AngDeg       angCatch;
  };
  const Case cases[] = {
    { 60, SR_CURRENT, 60 },
    { 120, SR_CURRENT, 90 },
    { -120, SR_CURRENT, -90 },
    { 150, SR_CLASSIC, 150 },
  };
  for( const Case &c : cases )
  {
    ss.setServerRules( c.rules );
    setAgent( VecPosition( 0, 0 ), 0 );
    putBall( VecPosition::getVecPositionFromPolar( 0.9, c.angBall ) );
    const SoccerCommand soc = player.catchBall( );
    EXPECT_EQ( CMD_CATCH, soc.commandType ) << c.angBall;
    EXPECT_NEAR( c.angCatch, soc.dAngle, 1e-6 ) << c.angBall;
  }

  // farther behind the server's catch misses: face the ball first
  ss.setServerRules( SR_CURRENT );
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition::getVecPositionFromPolar( 0.9, 150 ) );
  EXPECT_EQ( CMD_TURN, player.catchBall( ).commandType );
}

TEST_F( LowLevelSkillsTest, CommandMakers )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 1, -1.02 ) );
  SoccerCommand soc = player.catchBall( );
  EXPECT_EQ( CMD_CATCH, soc.commandType );
  EXPECT_NEAR( VecPosition( 1, -1.02 ).getDirection( ), soc.dAngle, 1e-6 );
  EXPECT_EQ( "(catch -45)", text( soc ) );

  EXPECT_EQ( "(say \"hello\")", text( player.communicate( "hello" ) ) );
  EXPECT_EQ( "(move -10 5)",
             text( player.teleportToPos( VecPosition( -10, 5 ) ) ) );
  soc = player.tackle( );
  EXPECT_EQ( CMD_TACKLE, soc.commandType );
  EXPECT_EQ( "(tackle 100)", text( soc ) );

  soc = player.listenTo( OBJECT_TEAMMATE_7 );
  EXPECT_EQ( CMD_ATTENTIONTO, soc.commandType );
  EXPECT_DOUBLE_EQ( 1.0, soc.dX );
  EXPECT_DOUBLE_EQ( 7, soc.dY );
  EXPECT_EQ( "(attentionto our 7)", text( soc ) );
  EXPECT_EQ( "(attentionto opp 3)", text( player.listenTo( OBJECT_OPPONENT_3 ) ) );
  EXPECT_EQ( "(attentionto off)", text( player.listenTo( OBJECT_BALL ) ) );
  EXPECT_EQ( "(attentionto off)",
             text( player.listenTo( OBJECT_TEAMMATE_UNKNOWN ) ) );
}

TEST_F( LowLevelSkillsTest, TurnToObjectUsesItsPositionOneCycleAhead )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  putBall( VecPosition( 5, -1 ), VecPosition( 0, 2 ) );  // at (5, 1) next
  AngDeg ang = VecPosition( 5, 1 ).getDirection( );
  SoccerCommand soc = player.turnBodyToObject( OBJECT_BALL );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( ang, soc.dAngle, 1e-3 );

  soc = player.turnNeckToObject( OBJECT_BALL, SoccerCommand( CMD_ILLEGAL ) );
  EXPECT_EQ( CMD_TURNNECK, soc.commandType );
  EXPECT_NEAR( ang, soc.dAngle, 1e-3 );
}

TEST_F( LowLevelSkillsTest, DirectTowardsByTheNumberOfSimulatedTurns )
{
  // at rest every turn is complete: one turn
  setAgent( VecPosition( 0, 0 ), 0 );
  SoccerCommand soc = player.directTowards( VecPosition( 0, 10 ), 10 );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  EXPECT_NEAR( 90, soc.dAngle, 1e-6 );

  // at 0.5 m/cycle a turn of 180 turns 180 / 3.5 = 51.4, at 0.2 m/cycle
  // 90: a target 100 degrees off takes two turns; the command is the turn
  // towards it from where the agent is two cycles ahead
  setAgent( VecPosition( 0, 0 ), 0, VecPosition( 0.5, 0 ) );
  VecPosition posFinal( 0.5 / ( 1 - ss.getPlayerDecay( ) ), 0 );
  VecPosition target = posFinal + VecPosition( 10, 100, POLAR );
  soc = player.directTowards( target, 10 );
  EXPECT_EQ( CMD_TURN, soc.commandType );
  VecPosition posIn2( 0.5 + 0.5 * ss.getPlayerDecay( ), 0 );
  EXPECT_NEAR( turnArgument( ( target - posIn2 ).getDirection( ), 0.5 ),
               soc.dAngle, 1e-6 );

  // at 1.0 m/cycle the turns give 30, 60, then the rest: three turns, so
  // the agent brakes first with a dash towards where it stands
  setAgent( VecPosition( 0, 0 ), 0, VecPosition( 1.0, 0 ) );
  posFinal = VecPosition( 1.0 / ( 1 - ss.getPlayerDecay( ) ), 0 );
  soc = player.directTowards( posFinal + VecPosition( 10, 170, POLAR ), 10 );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_DOUBLE_EQ( -100, soc.dPower );
  EXPECT_EQ( "(dash -100)", text( soc ) );
}

TEST_F( LowLevelSkillsTest, DirectTowardsWithAGivenStateAndNothingToDo )
{
  setAgent( VecPosition( 0, 0 ), 0 );
  // a given velocity of 1.0 makes the 170-degree target take three turns
  VecPosition pos( 0, 0 ), vel( 1.0, 0 );
  AngDeg      angBody = 0;
  SoccerCommand soc = player.directTowards( VecPosition( -10, 1.7 ), 10, &pos,
                                            &vel, &angBody );
  EXPECT_EQ( CMD_DASH, soc.commandType );
  EXPECT_EQ( 0, vel.getY( ) );   // the caller's state is left alone
  EXPECT_EQ( 1.0, vel.getX( ) );

  testing::internal::CaptureStderr( );
  soc = player.directTowards( VecPosition( 10, 0.5 ), 10 );
  EXPECT_EQ( "direct towards: 0 turns", testing::internal::GetCapturedStderr( ) );
  EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
}

TEST_F( LowLevelSkillsTest, MoveToPosForwardAndBackward )
{
  const double dBack = -0.5 / ss.getDashPowerRate( );
  struct Case
  {
    VecPosition target; double dDistBack; bool bMoveBack;
    CommandT type; double dValue;
  };
  const Case cases[] = {
    { VecPosition( 10, 0 ),   0.0, false, CMD_DASH, 100 },
    { VecPosition( -0.5, 0 ), 1.0, false, CMD_DASH, dBack },   // close behind
    { VecPosition( -0.5, 0 ), 0.3, false, CMD_TURN, 180 },     // via turning
    { VecPosition( -0.5, 0 ), 0.0, true,  CMD_DASH, dBack },   // walk back
    { VecPosition( 10, 0 ),   0.0, true,  CMD_TURN, 180 },     // back to it
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( 0, 0 ), 0 );
    SoccerCommand soc = player.moveToPos( c.target, 30, c.dDistBack,
                                          c.bMoveBack, 1 );
    EXPECT_EQ( c.type, soc.commandType ) << c.target << " " << c.dDistBack;
    double dValue = ( c.type == CMD_DASH ) ? soc.dPower
                                           : std::fabs( soc.dAngle );
    EXPECT_NEAR( c.dValue, dValue, 1e-6 );
  }
  setAgent( VecPosition( 0, 0 ), 0 );
  EXPECT_EQ( "(dash -83)", text( player.moveToPos( VecPosition( -0.5, 0 ), 30,
                                                   1.0, false, 1 ) ) );
}

TEST_F( LowLevelSkillsTest, MoveToPosAlongLineDashesByBallDistance )
{
  // the goalkeeper half a metre beside its point on a line along y
  setAgent( VecPosition( -50, 0.5 ), 90 );
  struct Case { VecPosition posBall; CommandT type; };
  const Case cases[] = {
    { VecPosition( 40, 0 ),  CMD_ILLEGAL },   // 0.5 is not above 0.6
    { VecPosition( -20, 0 ), CMD_DASH },      // within 30 m: above 0.3
    { VecPosition( 0, 65 ),  CMD_ILLEGAL },
  };
  for( const Case &c : cases )
  {
    putBall( c.posBall );
    SoccerCommand soc = player.moveToPosAlongLine( VecPosition( -50, 0 ), 90,
                                                   1.0, 1, 5, 10 );
    EXPECT_EQ( c.type, soc.commandType ) << c.posBall;
    if( c.type == CMD_DASH )   // the point lies behind the body
    {
      EXPECT_NEAR( -0.5 / ss.getDashPowerRate( ), soc.dPower, 1e-6 );
    }
  }
}

TEST_F( LowLevelSkillsTest, MoveToPosAlongLineCorrectsTowardsTheLine )
{
  // two metres off the line x = -50: the wished direction turns by the
  // correction, to the side given by iSign and where the line lies
  struct Case { int iSign; double dTurn; };
  const Case cases[] = { { 1, 10 }, { -1, -10 } };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( -48, 0 ), 90 );
    putBall( VecPosition( 0, 0 ) );
    SoccerCommand soc = player.moveToPosAlongLine( VecPosition( -50, 0 ), 90,
                                                   1.0, c.iSign, 5, 10 );
    EXPECT_EQ( CMD_TURN, soc.commandType );
    EXPECT_NEAR( c.dTurn, soc.dAngle, 1e-6 ) << c.iSign;
  }
  // within the distance threshold the direction is not corrected
  setAgent( VecPosition( -49.5, 0 ), 90 );
  putBall( VecPosition( 40, 0 ) );
  EXPECT_EQ( CMD_ILLEGAL, player.moveToPosAlongLine( VecPosition( -50, 0 ), 90,
                                                     1.0, 1, 5, 10 ).commandType );
}

}  // namespace
