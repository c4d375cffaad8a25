// The one-on-one of a defender (intercept, tackle, block of the central
// pass, goal-side marking point, shepherding turn) and the decision whether
// a defender who is not the fastest teammate joins the defence.

#include "FormationsFileEdit.h"
#include "LoopbackPlayerFixture.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual )
{
  EXPECT_EQ( expected.commandType, actual.commandType );
  if( expected.commandType == actual.commandType &&
      expected.commandType != CMD_ILLEGAL )
  {
    EXPECT_DOUBLE_EQ( expected.dPower, actual.dPower );
    EXPECT_DOUBLE_EQ( expected.dAngle, actual.dAngle );
  }
}

// The project's formations file with shirt 4 (a midfielder there) made the
// sweeper in every formation: the ninth-line blocks keep the roles on their
// fourth data line.
std::string writeSweeperFormations( )
{
  return kvo_test::writeEditedFormations(
    "defense-test-formations.conf",
    []( int iData, std::vector<std::string> &roles ) {
      if( iData % 9 != 3 )
        return false;
      roles[3] = "3";
      return true;
    } );
}
}

class DefenseTest : public LoopbackPlayerFixture
{
protected:
  int iCycle = 10;

  DefenseTest( )
  {
    formations.readFormations( writeSweeperFormations( ).c_str( ) );
    startPlayer( );
  }

  // A new cycle with a see message processed in it (unless bSeeOld): the
  // agent is shirt iNr at pos with body ang, with full stamina.
  void newCycle( int iNr, VecPosition pos, AngDeg ang = 0, bool bSeeOld = false )
  {
    iCycle += 20;   // older records fall below the confidence threshold
    setCurrentTime( iCycle );
    if( bSeeOld )
    {
      wm( ).setProcessedSeeTime( timeAgo( 1 ) );
      wm( ).setReceivedSeeTime( timeAgo( 1 ) );
    }
    else
      setSeeAtCurrentTime( );
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ), SIDE_LEFT,
                pos, ang );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).agentRecord( ).setTackleExpires( 0 );
    setStamina( ss.getStaminaMax( ) );
  }
};

// ------------------------------------------------------- the one-on-one

TEST_F( DefenseTest, FastestOfAllInterceptsEvenWhenATackleWouldSucceed )
{
  newCycle( 4, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 0.5, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 8, 0 ) );
  ASSERT_GE( wm( ).getProbTackleSucceeds( ), 0.8 );
  ASSERT_EQ( OBJECT_TEAMMATE_4,
             wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL ) );
  expectSameCommand( player->intercept( false ), player->vaskel1v1( ) );
}

// The ball straight ahead at the distance where 1 - (x / tackle_dist)^6 is
// dProb; an opponent on the far side of the ball, dOppDist from it.
struct TackleCase
{
  const char *strName;
  double      dProb;
  int         iExpires;
  double      dOppDist;
  int         iBallAge;
  bool        bSeeOld;
  bool        bTeammateAtBall;
  CommandT    expected;   // CMD_TACKLE, or CMD_ILLEGAL for the interception
};

TEST_F( DefenseTest, TackleOnlyWhenTheOpponentControlsAndTheBallIsSeen )
{
  const TackleCase cases[] = {
    { "opponent controls, seen now",          0.805, 0, 1.0,  0, false, false, CMD_TACKLE },
    { "ball confidence 0.99",                 0.805, 0, 1.0,  1, false, false, CMD_TACKLE },
    { "last see one cycle old",               0.805, 0, 1.0,  0, true,  false, CMD_ILLEGAL },
    { "ball confidence 0.97",                 0.805, 0, 1.0,  3, false, false, CMD_ILLEGAL },
    { "opponent beyond 1.2 kick distances",   0.805, 0, 1.35, 0, false, false, CMD_ILLEGAL },
    { "a teammate is fastest",                0.805, 0, 1.0,  0, false, true,  CMD_ILLEGAL },
  };
  for( const TackleCase &c : cases )
  {
    SCOPED_TRACE( c.strName );
    newCycle( 9, VecPosition( 0, 0 ), 0, c.bSeeOld );
    const double dX = ss.getTackleDist( ) *
                      std::pow( 1 - c.dProb, 1 / ss.getTackleExponent( ) );
    placeSeenBall( VecPosition( dX, 0 ), c.iBallAge );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( dX + c.dOppDist, 0 ) );
    if( c.bTeammateAtBall )
      placePlayer( OBJECT_TEAMMATE_7, VecPosition( dX, 0.3 ) );
    wm( ).agentRecord( ).setTackleExpires( c.iExpires );
    ASSERT_NEAR( c.dProb, wm( ).getProbTackleSucceeds( ), 1e-9 );
    const SoccerCommand soc = player->vaskel1v1( );
    if( c.expected == CMD_TACKLE )
      expectSameCommand( player->tackle( ), soc );
    else
      expectSameCommand( player->intercept( false ), soc );
  }
}

TEST_F( DefenseTest, NoTackleBelowTheProbabilityOrWhileBanned )
{
  const struct { double dProb; int iExpires; } cases[] = {
    { 0.79, 0 }, { 0.95, 3 } };
  for( const auto &c : cases )
  {
    newCycle( 9, VecPosition( 0, 0 ) );
    const double dX = ss.getTackleDist( ) *
                      std::pow( 1 - c.dProb, 1 / ss.getTackleExponent( ) );
    placeSeenBall( VecPosition( dX, 0 ) );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( dX + 1.0, 0 ) );
    wm( ).agentRecord( ).setTackleExpires( c.iExpires );
    EXPECT_NE( CMD_TACKLE, player->vaskel1v1( ).commandType ) << c.dProb;
  }
}

// The current server calls a won tackle a foul when an opponent who can
// kick the ball stands between the tackler and the ball (within both
// players' sizes of the line to it, no farther than the ball) facing within
// 90 degrees of that line, after a dash the agent cannot see. The agent
// (shirt 9 at the origin, body 0) would tackle the ball 1.36 m ahead with
// probability 0.9; the row's opponent stands at posOpp. With bSecond it is
// opponent 7, and opponent 9 controls the ball from beyond it, facing the
// agent.
struct ChargeCase
{
  const char *strName;
  VecPosition posOpp;
  AngDeg      angBody;
  bool        bBodyRecent;
  bool        bSecond;
  bool        bTackle;
};

TEST_F( DefenseTest, NoTackleThatChargesAnOpponentWithTheBallFromBehind )
{
  const double dX = ss.getTackleDist( ) * std::pow( 0.1, 1 / ss.getTackleExponent( ) );
  const ChargeCase cases[] = {
    { "between the agent and the ball, facing away",  { 1.0, 0 },    0,    true,  false, false },
    { "between, facing across within 90 degrees",     { 1.0, 0 },    85,   true,  false, false },
    { "between, facing 95 degrees off (the margin)",  { 1.0, 0 },    -95,  true,  false, false },
    { "between, facing 110 degrees off",              { 1.0, 0 },    110,  true,  false, true },
    { "between, facing the agent",                    { 1.0, 0 },    180,  true,  false, true },
    { "between, its body not seen lately",            { 1.0, 0 },    180,  false, false, false },
    { "beside the line within both sizes",            { 1.0, 0.55 }, 0,    true,  false, false },
    { "beside the line beyond both sizes",            { 1.0, 0.8 },  0,    true,  false, true },
    { "beyond the ball",                              { dX + 0.4, 0 }, 0,  true,  false, true },
    { "a second opponent between, facing away",       { 0.9, 0.2 },  0,    true,  true,  false },
    { "a second opponent between, beyond kicking reach", { 0.2, 0.3 }, 0,  true,  true,  true },
  };
  for( const ChargeCase &c : cases )
  {
    SCOPED_TRACE( c.strName );
    newCycle( 9, VecPosition( 0, 0 ) );
    placeSeenBall( VecPosition( dX, 0 ) );
    const ObjectT opp = c.bSecond ? OBJECT_OPPONENT_7 : OBJECT_OPPONENT_9;
    if( c.bSecond )
      placePlayer( OBJECT_OPPONENT_9, VecPosition( dX + 0.4, 0 ) )
        .setGlobalBodyAngle( 180, timeAgo( 0 ) );
    placePlayer( opp, c.posOpp ).setGlobalBodyAngle(
      c.angBody, timeAgo( c.bBodyRecent ? 0 : 5 ) );
    ASSERT_NEAR( 0.9, wm( ).getProbTackleSucceeds( ), 1e-9 );
    const SoccerCommand soc = player->vaskel1v1( );
    if( c.bTackle )
      expectSameCommand( player->tackle( ), soc );
    else
      expectSameCommand( player->intercept( false ), soc );
  }
}

// The block point: where the line from the agent to the own goal meets the
// line from the ball to (-41.5, 0), solved for these positions by hand.
VecPosition blockPoint( VecPosition posMe, VecPosition posBall )
{
  const double m1 = posMe.getY( ) / ( posMe.getX( ) + 52.5 );       // through (-52.5, 0)
  const double m2 = posBall.getY( ) / ( posBall.getX( ) + 41.5 );   // through (-41.5, 0)
  const double x  = ( 41.5 * m2 - 52.5 * m1 ) / ( m1 - m2 );
  return VecPosition( x, m1 * ( x + 52.5 ) );
}

TEST_F( DefenseTest, SideDefendersBlockTheCentralPass )
{
  const VecPosition posBall( -40, 12 ), posMe( -38, 5 );
  const VecPosition posBlock = blockPoint( posMe, posBall );
  ASSERT_GT( posMe.getDistanceTo( posBlock ), 2.0 );
  const struct { int iNr; bool bBlock; } cases[] = {
    { 4, true }, { 2, true }, { 6, true }, { 3, false }, { 9, false } };
  for( const auto &c : cases )
  {
    newCycle( c.iNr, posMe );
    placeSeenBall( posBall );
    placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( -0.5, 0 ) );
    ASSERT_LT( wm( ).getProbTackleSucceeds( ), 0.8 );
    const SoccerCommand soc      = player->vaskel1v1( );
    const SoccerCommand socBlock = player->moveToPos( posBlock, 25, 3, false, 1 );
    if( c.bBlock )
      expectSameCommand( socBlock, soc );
    else
    {
      const VecPosition posMark = player->getMarkingPosition(
        OBJECT_OPPONENT_9, 5.0, MARK_GOAL );
      expectSameCommand( player->moveToPos( posMark, 25, 3, false, 1 ), soc );
    }
  }
}

TEST_F( DefenseTest, BlockNeedsTheBallWideAndBehindInTheBand )
{
  const VecPosition posMe( -38, 5 );
  const VecPosition balls[] = {
    VecPosition( -40, 32.0 / 3.0 ),   // not wider than 32/3
    VecPosition( -33.9, 12 ),         // in front of the band
    VecPosition( -48.6, 12 ),         // behind the band
  };
  for( const VecPosition &posBall : balls )
  {
    newCycle( 4, posMe );
    placeSeenBall( posBall );
    placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( -0.5, 0 ) );
    const VecPosition posMark = player->getMarkingPosition(
      OBJECT_OPPONENT_9, 5.0, MARK_GOAL );
    expectSameCommand( player->moveToPos( posMark, 25, 3, false, 1 ),
                       player->vaskel1v1( ) );
  }
  // The agent not goal-side of the ball: no block either.
  newCycle( 4, VecPosition( -42, 5 ) );
  placeSeenBall( VecPosition( -40, 12 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -40.5, 12 ) );
  const VecPosition posMark = player->getMarkingPosition(
    OBJECT_OPPONENT_9, 5.0, MARK_GOAL );
  expectSameCommand( player->moveToPos( posMark, 25, 3, false, 1 ),
                     player->vaskel1v1( ) );
}

// On the block point, or without one (the two lines parallel), a ball more
// than 6 m away is intercepted.
TEST_F( DefenseTest, OnTheBlockPointOrWithoutOneTheFarBallIsIntercepted )
{
  const VecPosition posBall( -45, 14 );
  const VecPosition agents[] = {
    VecPosition( -42.5, 4 ),     // on the line from the ball to (-41.5, 0)
    VecPosition( -44.5, -32 ),   // the line to the goal parallel to it
  };
  for( const VecPosition &posMe : agents )
  {
    newCycle( 4, posMe );
    placeSeenBall( posBall );
    placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( -0.5, 0 ) );
    const SoccerCommand soc = player->vaskel1v1( );
    ASSERT_EQ( CMD_DASH == soc.commandType || CMD_TURN == soc.commandType,
               true );
    EXPECT_TRUE( std::isfinite( soc.dPower ) || soc.commandType == CMD_TURN );
    expectSameCommand( player->intercept( false ), soc );
  }
}

TEST_F( DefenseTest, NoOpponentFastestGivesTheEmptyCommand )
{
  newCycle( 9, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 10.5, 0 ) );
  EXPECT_EQ( CMD_ILLEGAL, player->vaskel1v1( ).commandType );
}

TEST_F( DefenseTest, MovesToTheGoalSideMarkingPoint )
{
  const VecPosition posOpp( -20, 0 );
  newCycle( 9, VecPosition( 0, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, posOpp );
  const VecPosition posMark = player->getMarkingPosition( OBJECT_OPPONENT_9,
                                                          5.0, MARK_GOAL );
  newCycle( 9, posMark + VecPosition( 0, 2.1 ) );
  placeSeenBall( posOpp + VecPosition( 0.5, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, posOpp );
  const VecPosition posMarkNow = player->getMarkingPosition(
    OBJECT_OPPONENT_9, 5.0, MARK_GOAL );
  ASSERT_GE( wm( ).getAgentGlobalPosition( ).getDistanceTo( posMarkNow ), 2.0 );
  const SoccerCommand soc = player->vaskel1v1( );
  expectSameCommand( player->moveToPos( posMarkNow, 25, 3, false, 1 ), soc );
}

// The agent between the own goal and the opponent, 1.95 m from its marking
// point (the opponent at angle 0, 4.05 m away).
struct CloseCase
{
  const char *strName;
  double      dBallDist;   // from the agent
  AngDeg      angBall;     // direction to the ball
  AngDeg      angBody;
  int         iExpected;   // 0 intercept, else the turn target's sign
};

TEST_F( DefenseTest, CloseToTheOpponentInterceptsOrShepherds )
{
  const VecPosition posMe( -30, 0 ), posOpp( -25.95, 0 );
  const CloseCase cases[] = {
    { "ball beyond 3 m",              3.1,  0,  30, 0 },
    { "opponent does not control",    2.4,  0,  30, 0 },
    { "body on the ball's side",      2.95, -5, -30, 0 },
    { "body on the other side",       2.95, -5,  30, -1 },
    { "ball clockwise, body counter", 2.95,  5, -30, 1 },
  };
  for( const CloseCase &c : cases )
  {
    SCOPED_TRACE( c.strName );
    newCycle( 9, posMe, c.angBody );
    const VecPosition posBall = posMe +
      VecPosition::getVecPositionFromPolar( c.dBallDist, c.angBall );
    placeSeenBall( posBall );
    placePlayer( OBJECT_OPPONENT_9, posOpp );
    const VecPosition posMark = player->getMarkingPosition( OBJECT_OPPONENT_9,
                                                            5.0, MARK_GOAL );
    ASSERT_LT( posMe.getDistanceTo( posMark ), 2.0 );
    ASSERT_EQ( OBJECT_OPPONENT_9,
               wm( ).getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL ) );
    const SoccerCommand soc = player->vaskel1v1( );
    if( c.iExpected == 0 )
      expectSameCommand( player->intercept( false ), soc );
    else
      expectSameCommand( player->turnBodyToPoint(
        posMe + VecPosition::getVecPositionFromPolar( 1.0, 80 * c.iExpected ),
        1 ), soc );
  }
}

// ------------------------------------------- whether a defender joins in

TEST_F( DefenseTest, MidfieldersAndAttackersNeverJoin )
{
  const int          players[] = { 7, 8, 9, 10, 11 };
  const VecPosition  balls[]   = { VecPosition( -48, -5 ), VecPosition( -40, 5 ),
                                   VecPosition( 0, 0 ) };
  for( int iNr : players )
    for( const VecPosition &posBall : balls )
    {
      newCycle( iNr, VecPosition( -30, 0 ) );
      placeSeenBall( posBall );
      placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( 0.5, 0 ) );
      placePlayer( OBJECT_TEAMMATE_4, posBall + VecPosition( -2, 0 ) );
      SoccerCommand soc( CMD_SAY, "untouched" );
      EXPECT_FALSE( player->shouldIMark( soc ) ) << iNr;
      EXPECT_EQ( CMD_SAY, soc.commandType );
    }
}

TEST_F( DefenseTest, NoJoiningWhenATeammateIsFastest )
{
  newCycle( 2, VecPosition( -40, 10 ) );
  placeSeenBall( VecPosition( -45, 5 ) );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -45.3, 5 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -48, 5 ) );
  SoccerCommand soc( CMD_SAY, "untouched" );
  EXPECT_FALSE( player->shouldIMark( soc ) );
  EXPECT_EQ( CMD_SAY, soc.commandType );
}

// The sweeper (shirt 4) is the fastest teammate near the goal line; the
// top wing defender (shirt 6) goes to the sweeper's strategic position.
TEST_F( DefenseTest, WingDefenderCoversTheSweepersPlace )
{
  const VecPosition posBall( -48, -5 );
  newCycle( 6, VecPosition( -30, -10 ) );
  placeSeenBall( posBall );
  const VecPosition posSweeper = wm( ).getStrategicPosition( OBJECT_TEAMMATE_4 );
  const struct { double dDist; bool bTired; } cases[] = {
    { 1.0, false }, { 3.0, false }, { 3.0, true } };
  for( const auto &c : cases )
  {
    const VecPosition posMe = posSweeper + VecPosition( 0.6, -0.8 ) * c.dDist;
    ASSERT_LT( posMe.getY( ), 0 );
    newCycle( 6, posMe, ( posSweeper - posMe ).getDirection( ) );
    placeSeenBall( posBall );
    placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( 0.4, 0 ) );
    placePlayer( OBJECT_TEAMMATE_4, posBall + VecPosition( 1.5, -1.5 ) );
    if( c.bTired )
      setStamina( recoveryThreshold( ) + 799 );
    ASSERT_EQ( OBJECT_TEAMMATE_4, wm( ).getFastestInSetTo(
                 OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL ) );
    SoccerCommand soc;
    ASSERT_TRUE( player->shouldIMark( soc ) );
    if( c.dDist < 1.5 )
      expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc );
    else
    {
      SoccerCommand socMove = player->moveToPos(
        posSweeper, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 );
      ASSERT_EQ( CMD_DASH, socMove.commandType );
      if( c.bTired )
        socMove.dPower *= 0.7;
      expectSameCommand( socMove, soc );
    }
  }
}

TEST_F( DefenseTest, WingDefenderOnTheOtherSideDoesNotCover )
{
  newCycle( 2, VecPosition( -30, 10 ) );   // bottom side, ball top side
  placeSeenBall( VecPosition( -48, -5 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -47.6, -5 ) );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -46.5, -6.5 ) );
  SoccerCommand soc( CMD_SAY, "untouched" );
  EXPECT_FALSE( player->shouldIMark( soc ) );
}

// A defender goal-side and close to a controlled ball behind it helps the
// sweeper with the one-on-one.
TEST_F( DefenseTest, CloseDefenderHelpsTheSweeper )
{
  const VecPosition posBall( -40, -8 );
  newCycle( 3, VecPosition( -36, -8 ) );
  placeSeenBall( posBall );
  placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( -0.5, 0 ) );
  placePlayer( OBJECT_TEAMMATE_4, posBall + VecPosition( -1.5, -1 ) );
  ASSERT_EQ( OBJECT_TEAMMATE_4, wm( ).getFastestInSetTo(
               OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL ) );
  SoccerCommand soc;
  ASSERT_TRUE( player->shouldIMark( soc ) );
  expectSameCommand( player->vaskel1v1( ), soc );
  // Ahead of the ball: no help.
  newCycle( 3, VecPosition( -43, -8 ) );
  placeSeenBall( posBall );
  placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( -0.5, 0 ) );
  placePlayer( OBJECT_TEAMMATE_4, posBall + VecPosition( -1.5, -1 ) );
  EXPECT_FALSE( player->shouldIMark( soc ) );
}

// A central defender is fastest: only the sweeper joins, in the box in
// front of the goal.
TEST_F( DefenseTest, SweeperJoinsACentralDefender )
{
  const struct { int iNr; VecPosition posBall; bool bJoin; } cases[] = {
    { 4, VecPosition( -40, 5 ), true },
    { 2, VecPosition( -40, 5 ), false },
    { 4, VecPosition( -35, 5 ), false },
    { 4, VecPosition( -40, 15 ), false },
  };
  for( const auto &c : cases )
  {
    newCycle( c.iNr, VecPosition( -47, 0 ) );
    placeSeenBall( c.posBall );
    placePlayer( OBJECT_OPPONENT_9, c.posBall + VecPosition( 0.5, 0 ) );
    placePlayer( OBJECT_TEAMMATE_3, c.posBall + VecPosition( -1.5, 0.5 ) );
    SoccerCommand soc( CMD_SAY, "untouched" );
    EXPECT_EQ( c.bJoin, player->shouldIMark( soc ) ) << c.iNr;
    if( c.bJoin )
      expectSameCommand( player->vaskel1v1( ), soc );
    else
      EXPECT_EQ( CMD_SAY, soc.commandType );
  }
}
