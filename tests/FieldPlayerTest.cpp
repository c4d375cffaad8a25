// The field player's decision routine, branch by branch: placing before the
// kick-off, our and their set plays, the ball holder's shot past a near
// goalkeeper, running or facing the ball without it, the central
// midfielder's one-on-one, the dead-ball continuation, the say text that
// follows the queued command, and the set play's kicker, who touches the
// ball again only without a dash in between.

#include "BallTouchSteps.h"
#include "FieldPlayerFixture.h"
#include "FormationsFileEdit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::string number( double d )
{
  char str[32];
  std::snprintf( str, sizeof( str ), "%.2f", d );
  return str;
}

// The project's formations file with the home x and y of shirt iShirt in
// the initial formation (the first block) replaced.
std::string writeInitialFormations( const std::string &strName, int iShirt,
                                    double dHomeX, double dHomeY,
                                    double dMinX )
{
  // data lines 2 and 3 of the first block: home x and y; line 8: the
  // smallest x of the roles
  return kvo_test::writeEditedFormations(
    strName, [&]( int iData, std::vector<std::string> &values ) {
      if( iData == 1 )
        values[iShirt - 1] = number( dHomeX );
      else if( iData == 2 )
        values[iShirt - 1] = number( dHomeY );
      else if( iData == 7 )
        for( std::string &v : values )
          v = number( dMinX );
      else
        return false;
      return true;
    } );
}
}

class FieldPlayerTest : public FieldPlayerFixture
{
protected:
  // A teammate standing on the ball, so that the agent is not the fastest.
  void placeTeammateOnBall( VecPosition posBall, int iNr = 9 )
  {
    placeSeenPlayer( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ),
                     posBall + VecPosition( 0.2, 0 ) );
  }

  VecPosition home( ) { return wm( ).getStrategicPosition( -1, FT_ILLEGAL ); }

  static SoccerCommand viewChange( ViewAngleT va )
  {
    SoccerCommand soc;
    soc.makeCommand( CMD_CHANGEVIEW, va, VQ_HIGH );
    return soc;
  }
};

// ------------------------------------------------------ before kick-off

// In the initial formation within 2.0 m of its place the player scans with
// the neck along the body and goes wide; beyond, it is moved to the place.
TEST_F( FieldPlayerTest, BeforeKickOffScansAtItsPlaceAndMovesThereOtherwise )
{
  const struct { double dDist; FormationT ft; bool bMoves; } cases[] = {
    { 2.0, FT_INITIAL, false },
    { 2.01, FT_INITIAL, true },
    { 0.0, FT_433_OFFENSIVE, true },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.dDist );
    newCycle( 7, VecPosition( 0, 0 ), 0, PM_BEFORE_KICK_OFF );
    placeSeenBall( VecPosition( 0, 0 ) );
    formations.setFormation( FT_INITIAL );
    const VecPosition posPlace = home( );
    ASSERT_LE( posPlace.getX( ), 0.0 );
    formations.setFormation( c.ft );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT,
                posPlace + VecPosition( 0, c.dDist ) );
    placeSeenBall( VecPosition( 0, 0 ) );
    const SoccerCommand socScan = player->scanFieldWithBody( );

    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    EXPECT_EQ( FT_INITIAL, formations.getFormation( ) );
    if( c.bMoves )
    {
      expectSameCommand( player->teleportToPos( posPlace ), soc );
      expectSameCommand( soc, q.socPrimary );
      EXPECT_EQ( CMD_ILLEGAL, q.socNeck.commandType );
      EXPECT_EQ( CMD_ILLEGAL, q.socView.commandType );
    }
    else
    {
      EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
      expectSameCommand( socScan, q.socPrimary );
      expectSameCommand( player->alignNeckWithBody( ), q.socNeck );
      expectSameCommand( viewChange( VA_WIDE ), q.socView );
    }
  }
}

// A formations file that puts a place behind the own goal line: the move
// goes to the nearest point of the own half.
TEST_F( FieldPlayerTest, BeforeKickOffAPlaceOutsideTheOwnHalfIsClippedIntoIt )
{
  formations.readFormations( writeInitialFormations(
    "field-player-test-formations.conf", 7, -60.0, -14.0, -60.0 ).c_str( ) );
  newCycle( 7, VecPosition( -20, 0 ), 0, PM_BEFORE_KICK_OFF );
  formations.setFormation( FT_INITIAL );
  placeSeenBall( VecPosition( 0, 0 ) );
  const VecPosition posPlace = home( );
  ASSERT_TRUE( posPlace.getX( ) < -52.5 || std::fabs( posPlace.getY( ) ) > 34 )
    << "the file gives no place outside the own half: " << posPlace.getX( )
    << " " << posPlace.getY( );
  const SoccerCommand soc = player->brevo5( );
  ASSERT_EQ( CMD_MOVE, soc.commandType );
  EXPECT_LE( soc.dX, 0.0 );
  EXPECT_GE( soc.dX, -52.5 );
  EXPECT_LE( std::fabs( soc.dY ), 34.0 );
  EXPECT_DOUBLE_EQ( -52.5, soc.dX );
  EXPECT_DOUBLE_EQ( posPlace.getY( ), soc.dY );
  expectSameCommand( soc, sendQueue( ).socPrimary );

  // standing there, the player scans instead of moving again
  newCycle( 7, VecPosition( soc.dX, soc.dY ), 0, PM_BEFORE_KICK_OFF );
  placeSeenBall( VecPosition( 0, 0 ) );
  EXPECT_EQ( CMD_ILLEGAL, player->brevo5( ).commandType );
}

// ---------------------------------------------------------- our set play

// A kick-in at (-10, -34) is shirt 6's; every other field player runs the
// non-kicker action, and so does every field player at our goal kick (the
// goalkeeper takes it). The neck follows the ball and change_view (wide,
// high) is queued in every cycle, even when the view is wide already.
TEST_F( FieldPlayerTest, OurSetPlayQueuesTheWideViewEveryCycle )
{
  const struct { PlayModeT pm; VecPosition posBall; int iNr; bool bKicker; }
  cases[] = {
    { PM_KICK_IN_LEFT, VecPosition( -10, -34 ), 7, false },
    { PM_KICK_IN_LEFT, VecPosition( -10, -34 ), 6, true },
    { PM_GOAL_KICK_LEFT, VecPosition( -47, 9.16 ), 2, false },
  };
  for( const auto &c : cases )
    for( ViewAngleT va : { VA_NORMAL, VA_WIDE } )
    {
      SCOPED_TRACE( c.iNr );
      newCycle( c.iNr, VecPosition( -20, -20 ), 0, c.pm );
      wm( ).setAgentViewAngle( va );
      placeSeenBall( c.posBall );
      ASSERT_EQ( c.bKicker, player->chooseDeadBallTeammate( ) ==
                              wm( ).getAgentObjectType( ) );
      const SoccerCommand soc = player->brevo5( );
      const SoccerCommand expected = c.bKicker
                                       ? player->deadBallUs( )
                                       : player->NotKickDeadBallAction( );
      const Queued q = sendQueue( );
      expectSameCommand( expected, soc );
      expectSameCommand( soc, q.socPrimary );
      expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ),
                         q.socNeck );
      expectSameCommand( viewChange( VA_WIDE ), q.socView );
    }
}

// The set play's begin is the first cycle of its mode; it stays while the
// mode lasts, and the last cycle follows the current one.
TEST_F( FieldPlayerTest, OurSetPlayCountsItsCycles )
{
  newCycle( 7, VecPosition( -20, -20 ), 0, PM_KICK_IN_LEFT, 1 );
  placeSeenBall( VecPosition( -10, -34 ) );
  const int iBegin = iCycle;
  player->brevo5( );
  for( int i = 0; i < 3; i++ )
  {
    newCycle( 7, VecPosition( -20, -20 ), 0, PM_KICK_IN_LEFT, 1 );
    placeSeenBall( VecPosition( -10, -34 ) );
    player->brevo5( );
  }
  EXPECT_EQ( iBegin, Player::iTimeLastDeadBallBegin );
  EXPECT_EQ( iCycle, Player::iTimeLastDeadBall );
  EXPECT_EQ( PM_KICK_IN_LEFT, Player::pmCurrentDeadBall );

  // another set play begins afresh
  newCycle( 7, VecPosition( -20, -20 ), 0, PM_FREE_KICK_LEFT, 1 );
  placeSeenBall( VecPosition( -10, -20 ) );
  player->brevo5( );
  EXPECT_EQ( iCycle, Player::iTimeLastDeadBallBegin );
}

// With the ball kickable and a narrow view the neck stays along the body;
// a ball seen badly is searched for.
TEST_F( FieldPlayerTest, OurSetPlayNeckAndSearch )
{
  newCycle( 6, VecPosition( -10.8, -33.5 ), 0, PM_KICK_IN_LEFT );
  wm( ).setAgentViewAngle( VA_NARROW );
  placeSeenBall( VecPosition( -10, -34 ) );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  player->brevo5( );
  Queued q = sendQueue( );
  expectSameCommand( player->alignNeckWithBody( ), q.socNeck );
  expectSameCommand( viewChange( VA_WIDE ), q.socView );

  newCycle( 7, VecPosition( -20, -20 ), 0, PM_KICK_IN_LEFT );
  placeSeenBall( VecPosition( -10, -34 ), 15 );   // confidence 0.85
  const SoccerCommand socSearch = player->searchBall( );
  const SoccerCommand soc = player->brevo5( );
  q = sendQueue( );
  expectSameCommand( socSearch, soc );
  expectSameCommand( soc, q.socPrimary );
  expectSameCommand( player->alignNeckWithBody( ), q.socNeck );
  expectSameCommand( viewChange( VA_WIDE ), q.socView );
}

// -------------------------------------------------------- their set play

// Their goal kick, the agent walking to its place: the walk is queued with
// the neck to the ball and the wide view.
TEST_F( FieldPlayerTest, TheirSetPlayWalksWithTheNeckOnTheBall )
{
  newCycle( 3, VecPosition( -20, 10 ), 0, PM_GOAL_KICK_RIGHT );
  placeSeenBall( VecPosition( 47, 9.16 ) );
  const SoccerCommand expected = player->deadBallThem( );
  ASSERT_NE( CMD_ILLEGAL, expected.commandType );
  const SoccerCommand soc = player->brevo5( );
  const Queued q = sendQueue( );
  expectSameCommand( expected, soc );
  expectSameCommand( soc, q.socPrimary );
  expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ), q.socNeck );
  expectSameCommand( viewChange( VA_WIDE ), q.socView );
}

// When their set play gives no command (the walk finds the agent turned
// exactly by the turn threshold), the agent faces the ball by the signed,
// not normalised, difference: 30 degrees right turns, 170 degrees left
// counts as faced (a turn of 0).
TEST_F( FieldPlayerTest, TheirSetPlayWithoutACommandFacesTheBallBySignedAngle )
{
  const struct { double dBallAngle; bool bTurns; } cases[] = {
    { 30.0, true }, { -170.0, false },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.dBallAngle );
    newCycle( 3, VecPosition( -20, 0 ), 0, PM_GOAL_KICK_RIGHT );
    // The agent 20 m before its place, which lies 7 degrees (the turn
    // threshold) off the body, and the ball 10 m away at the wanted angle;
    // the place follows the ball, so the three are found by iteration.
    const VecPosition u = VecPosition::getVecPositionFromPolar( 20, 7 );
    const VecPosition v = VecPosition::getVecPositionFromPolar( 10,
                                                                c.dBallAngle );
    VecPosition posPlace = home( ), posAgent, posBall;
    for( int i = 0; i < 100; i++ )
    {
      posAgent = posPlace - u;
      posBall  = posAgent + v;
      placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posAgent );
      placeSeenBall( posBall );
      posPlace = home( );
    }
    // the body exactly 7 degrees off the place: the walk turns nothing
    const AngDeg angBody = ( posPlace - posAgent ).getDirection( ) - 7.0;
    placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, posAgent, angBody );
    placeSeenBall( posBall );
    ASSERT_LT( posPlace.getDistanceTo( home( ) ), 1e-9 );
    ASSERT_NEAR( c.dBallAngle,
                 ( posBall - posAgent ).getDirection( ) - angBody, 0.5 );
    ASSERT_EQ( CMD_ILLEGAL, player->deadBallThem( ).commandType );

    const SoccerCommand socFace = player->turnBodyToObject( OBJECT_BALL );
    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    if( c.bTurns )
      expectSameCommand( socFace, soc );
    else
      expectSameCommand( SoccerCommand( CMD_TURN, 0.0 ), soc );
    expectSameCommand( soc, q.socPrimary );
    expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ), q.socNeck );
    expectSameCommand( viewChange( VA_WIDE ), q.socView );
  }
}

// ---------------------------------------------------- the ball holder

// The opponents' goalkeeper 3.9 m away: with both posts within 15 degrees
// of it the have-ball decision plays the ball; with one post 16 degrees
// off, a full-speed shot at that post.
TEST_F( FieldPlayerTest, HolderShootsAtTheOpenPostPastANearGoalkeeper )
{
  const VecPosition posAgent( 20, 0 );
  const VecPosition posTop( 52.5, -6 ), posBottom( 52.5, 6 );
  const AngDeg angTop    = ( posTop - posAgent ).getDirection( );
  const AngDeg angBottom = ( posBottom - posAgent ).getDirection( );
  const struct { AngDeg angGoalie; double dDist; int iPost; } cases[] = {
    { 0.0, 3.9, 0 },                 // both posts about 10.5 degrees off
    { angTop + 16.0, 3.9, -1 },      // the top post 16 degrees off
    { angBottom - 16.0, 3.9, 1 },    // the bottom post 16 degrees off
    { angTop + 16.0, 4.0, 0 },       // not near enough
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.angGoalie );
    newCycle( 9, posAgent, 0, PM_PLAY_ON );
    placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
    placeSeenPlayer( OBJECT_OPPONENT_1,
                     posAgent + VecPosition::getVecPositionFromPolar(
                                  c.dDist, c.angGoalie ), 0, true );
    ASSERT_TRUE( wm( ).isBallKickable( ) );
    ASSERT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
    const SoccerCommand socPost =
      player->kickTo( c.iPost < 0 ? posTop : posBottom, ss.getBallSpeedMax( ) );
    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    expectSameCommand( soc, q.socPrimary );
    if( c.iPost != 0 )
      expectSameCommand( socPost, soc );
    else
      EXPECT_FALSE( soc.commandType == CMD_KICK &&
                    std::fabs( soc.dAngle - socPost.dAngle ) < 1e-9 &&
                    std::fabs( soc.dPower - socPost.dPower ) < 1e-9 );
  }
}

// What the agent says after the kick is the ball after the queued kick,
// for the next cycle.
TEST_F( FieldPlayerTest, SayTextFollowsTheQueuedKick )
{
  const VecPosition posAgent( 20, 0 );
  newCycle( 9, posAgent, 0, PM_PLAY_ON );
  placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
  const AngDeg angTop = ( VecPosition( 52.5, -6 ) - posAgent ).getDirection( );
  placeSeenPlayer( OBJECT_OPPONENT_1, posAgent +
                   VecPosition::getVecPositionFromPolar( 3.9, angTop + 16 ),
                   0, true );
  player->setTimeLastSay( Time( -5, 0 ) );
  player->decideThisCycle( );
  const SoccerCommand socQueued = act->getPrimaryCommand( );
  ASSERT_EQ( CMD_KICK, socQueued.commandType );
  const std::string strSaid = wm( ).getCommunicationString( );
  ASSERT_EQ( 10u, strSaid.size( ) );
  // the cycle letter of the next cycle: the state after the kick
  EXPECT_EQ( 'a' + ( iCycle + 1 ) % 10, strSaid[0] );
  VecPosition posPred, velPred;
  wm( ).predictBallInfoAfterCommand( socQueued, &posPred, &velPred );
  EXPECT_EQ( static_cast<int>( std::rint( posPred.getX( ) + 48 ) ),
             ( strSaid[2] - '0' ) * 10 + ( strSaid[3] - '0' ) );
}

// ------------------------------------------------- without the ball

// Not the fastest and not marking: above the recovery threshold + 200 the
// player runs; at exactly that stamina it only faces the ball (or, facing
// it, sends no primary command, a neck turn of 0 and the wide view).
TEST_F( FieldPlayerTest, LowStaminaFacesTheBallInsteadOfRunning )
{
  const struct { double dExtra; AngDeg angBall; CommandT expected; } cases[] = {
    { 200.0, 90.0, CMD_TURN }, { 201.0, 90.0, CMD_ILLEGAL },
    { 200.0, 0.0, CMD_ILLEGAL },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.dExtra );
    newCycle( 7, VecPosition( -20, -10 ), 0, PM_PLAY_ON );
    const VecPosition posBall = VecPosition( -20, -10 ) +
      VecPosition::getVecPositionFromPolar( 15, c.angBall );
    placeSeenBall( posBall );
    placeTeammateOnBall( posBall );
    setStamina( recoveryThreshold( ) + c.dExtra );
    ASSERT_NE( OBJECT_TEAMMATE_7,
               wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) );
    const SoccerCommand socRun  = player->getFinalRunCommand( );
    const SoccerCommand socFace = player->turnBodyToObject( OBJECT_BALL );
    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    expectSameCommand( soc, q.socPrimary );
    if( c.dExtra > 200.0 )
    {
      expectSameCommand( socRun, soc );
      continue;
    }
    if( c.angBall != 0.0 )
    {
      expectSameCommand( socFace, soc );
      expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ),
                         q.socNeck );
      EXPECT_EQ( CMD_ILLEGAL, q.socView.commandType );   // normal already
    }
    else
    {
      EXPECT_EQ( CMD_ILLEGAL, soc.commandType );
      expectSameCommand( SoccerCommand( CMD_TURNNECK, 0.0 ), q.socNeck );
      expectSameCommand( viewChange( VA_WIDE ), q.socView );
    }
  }
}

// ----------------------------------------- the central midfielder

// Fastest to the ball with a lasting tackle ban: the one-on-one's command
// comes back as a tackle, no primary command is queued, the neck follows
// the ball. Without the ban the command is queued.
TEST_F( FieldPlayerTest, CentralMidfielderWithTackleBanQueuesNoPrimary )
{
  for( int iExpires : { 5, 0 } )
  {
    SCOPED_TRACE( iExpires );
    newCycle( 4, VecPosition( 0, 0 ), 0, PM_PLAY_ON );
    placeSeenBall( VecPosition( 3, 0 ) );
    placeSeenPlayer( OBJECT_OPPONENT_9, VecPosition( 4, 0 ) );
    wm( ).agentRecord( ).setTackleExpires( iExpires );
    ASSERT_EQ( OBJECT_TEAMMATE_4,
               wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) );
    const SoccerCommand socOneOnOne = player->vaskel1v1( );
    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    if( iExpires > 0 )
    {
      EXPECT_EQ( CMD_TACKLE, soc.commandType );
      EXPECT_EQ( CMD_ILLEGAL, q.socPrimary.commandType );
      EXPECT_EQ( CMD_TURNNECK, q.socNeck.commandType );
    }
    else
    {
      expectSameCommand( socOneOnOne, soc );
      expectSameCommand( soc, q.socPrimary );
    }
  }
}

// --------------------------------------------- dead-ball continuation

// The continuation runs after cycle 10 while the cycle is at most 5 after
// the last cycle of our set play; it queues no view change, while the
// ordinary run goes narrow.
TEST_F( FieldPlayerTest, ContinuationStartsAfterCycleTenAndLastsFiveCycles )
{
  const struct { int iCycleNow, iLastDeadBall; bool bContinues; } cases[] = {
    { 200, 195, true }, { 300, 294, false }, { 10, 8, false }, { 11, 8, true },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.iCycleNow );
    newCycle( 7, VecPosition( -20, -10 ), 0, PM_PLAY_ON );
    setCycle( c.iCycleNow );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -20, -10 ) );
    const VecPosition posBall( -30, 30 );   // shirt 2's kick-in
    placeSeenBall( posBall );
    placeTeammateOnBall( posBall );
    Player::pmCurrentDeadBall = PM_KICK_IN_LEFT;
    ASSERT_EQ( OBJECT_TEAMMATE_2, player->chooseDeadBallTeammate( ) );
    Player::iTimeLastDeadBall = c.iLastDeadBall;
    const SoccerCommand socRun = player->getFinalRunCommand( );
    const SoccerCommand soc = player->brevo5( );
    const Queued q = sendQueue( );
    expectSameCommand( socRun, soc );
    expectSameCommand( soc, q.socPrimary );
    if( c.bContinues )
    {
      expectSameCommand( player->turnNeckToObject( OBJECT_BALL, soc ),
                         q.socNeck );
      EXPECT_EQ( CMD_ILLEGAL, q.socView.commandType );
    }
    else
      expectSameCommand( viewChange( VA_NARROW ), q.socView );
  }
}

// The set play's kicker beyond x 40 walks 3 m back while the ball does not
// come toward it.
TEST_F( FieldPlayerTest, ContinuationKickerBeyondFortyWalksBack )
{
  newCycle( 11, VecPosition( 45, -25 ), 90, PM_PLAY_ON );
  const VecPosition posBall( 48, -30 );
  placeSeenBall( posBall, 0, VecPosition( 1.0, 0 ) );   // rolling away
  placeTeammateOnBall( posBall, 8 );
  Player::pmCurrentDeadBall = PM_CORNER_KICK_LEFT;
  Player::iTimeLastDeadBall = iCycle - 2;
  ASSERT_EQ( OBJECT_TEAMMATE_11, player->chooseDeadBallTeammate( ) );
  const SoccerCommand expected = player->moveToPos(
    VecPosition( 42, -25 ), ps.getPlayerWhenToTurnAngle( ), 0.0, false, 1 );
  const SoccerCommand soc = player->brevo5( );
  expectSameCommand( expected, soc );
  expectSameCommand( soc, sendQueue( ).socPrimary );
}

// ----------------------------------------------- the set play's kicker

class SetPlayKickerTest : public FieldPlayerTest
{
protected:
  const VecPosition posAgent = VecPosition( 20, 0 );
  const VecPosition posTop   = VecPosition( 52.5, -6 );

  // Shirt 9 takes a kick-in: its kick in the kick-in mode, confirmed by the
  // next sense_body.
  void takeKickIn( )
  {
    newCycle( 9, posAgent, 0, PM_KICK_IN_LEFT );
    wm( ).updateBallTouchForPlayMode( );
    placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
    kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_KICK, 20, 0 ) );
    ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  }

  // A cycle of play on for the agent at pos, after a dash in the cycle
  // before when bDash (far from the ball: no collision).
  void playOnCycle( bool bDash, VecPosition pos, AngDeg ang = 0 )
  {
    newCycle( 9, pos, ang, PM_PLAY_ON, 1 );
    wm( ).updateBallTouchForPlayMode( );
    if( bDash )
    {
      placeSeenBall( pos + VecPosition( 20, 20 ) );
      kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_DASH, 80 ) );
      placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, pos, ang );
    }
  }

  // The opponents' goalkeeper near, the top post open: a kickable ball is
  // shot at that post.
  SoccerCommand placeGoalieForShot( )
  {
    const AngDeg angTop = ( posTop - posAgent ).getDirection( );
    placeSeenPlayer( OBJECT_OPPONENT_1,
                     posAgent +
                       VecPosition::getVecPositionFromPolar( 3.9, angTop + 16 ),
                     0, true );
    return player->kickTo( posTop, ss.getBallSpeedMax( ) );
  }
};

// After its set-play kick the kicker kicks the ball again only without a
// dash in between (the second kick of a compound kick). A ball out of its
// reach, or any ball once it has dashed, it leaves to the others: it runs
// as a player who does not go for the ball, also in the first cycles of
// play on that continue the set play. Once another player has touched the
// ball it plays as before.
TEST_F( SetPlayKickerTest, TouchesTheBallAgainOnlyWithoutADash )
{
  takeKickIn( );
  const VecPosition posKickable = posAgent + VecPosition( 0, 0.6 );
  const struct
  {
    const char *strName;
    bool        bDash;
    VecPosition posBall;
    bool        bContinuation;
    bool        bTeammateTouched;
    bool        bPlays;  // shoots or intercepts; else runs
  } steps[] = {
    { "no dash yet: the second kick", false, posKickable, false, false, true },
    { "no dash, out of reach: no interception", false,
      posAgent + VecPosition( 4, 3 ), false, false, false },
    { "after a dash: no kick", true, posKickable, false, false, false },
    { "after a dash, continuing the set play", true, posKickable, true, false,
      false },
    { "a teammate touched it: kicks again", false, posKickable, false, true,
      true }
  };
  for( const auto &step : steps )
  {
    SCOPED_TRACE( step.strName );
    playOnCycle( step.bDash, posAgent );
    Player::pmCurrentDeadBall = PM_KICK_IN_LEFT;
    Player::iTimeLastDeadBall = step.bContinuation ? iCycle - 1 : 0;
    if( step.bTeammateTouched )
    {
      placeSeenPlayer( OBJECT_TEAMMATE_10, VecPosition( 35, 20 ) );
      kvo_test::seeBallKickedAlong(
        wm( ), ss, { VecPosition( 35.4, 20 ), VecPosition( 30, 15 ) } );
      ASSERT_EQ( OBJECT_TEAMMATE_10, wm( ).getLastBallToucher( ) );
    }
    placeSeenBall( step.posBall );
    const SoccerCommand socShot      = placeGoalieForShot( );
    const bool          bKickable    = wm( ).isBallKickable( );
    const SoccerCommand socIntercept = player->intercept( false );
    const SoccerCommand socRun       = player->getFinalRunCommand( );
    ASSERT_FALSE( socRun.commandType == CMD_KICK ||
                  ( socRun.commandType == socIntercept.commandType &&
                    socRun.dPower == socIntercept.dPower &&
                    socRun.dAngle == socIntercept.dAngle ) );

    const SoccerCommand soc = player->brevo5( );
    expectSameCommand( soc, sendQueue( ).socPrimary );
    if( !step.bPlays )
      expectSameCommand( socRun, soc );
    else if( bKickable )
      expectSameCommand( socShot, soc );
    else
      expectSameCommand( socIntercept, soc );
  }
}

// A set-play kicker whose run would take it up against the ball (a touch)
// faces the ball instead.
TEST_F( SetPlayKickerTest, DoesNotDashIntoTheBall )
{
  takeKickIn( );
  // far behind its place, facing it, the ball just ahead
  const VecPosition posFar( -20, 0 );
  newCycle( 9, posFar, 0, PM_PLAY_ON, 1 );
  placeSeenBall( posFar + VecPosition( 0.7, 0 ) );
  const VecPosition posHome = home( );
  ASSERT_GT( posFar.getDistanceTo( posHome ), 5.0 );
  const AngDeg angHome = ( posHome - posFar ).getDirection( );
  playOnCycle( true, posFar, angHome );
  placeSeenBall( posFar +
                 VecPosition::getVecPositionFromPolar( 0.7, angHome ) );
  const SoccerCommand socRun = player->getFinalRunCommand( );
  ASSERT_EQ( CMD_DASH, socRun.commandType );
  ASSERT_LT( wm( ).predictAgentPosAfterCommand( socRun ).getDistanceTo(
               wm( ).getBallPos( ) ),
             ss.getPlayerSize( ) + ss.getBallSize( ) + 0.3 );

  const SoccerCommand soc = player->brevo5( );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ), soc );
  expectSameCommand( soc, sendQueue( ).socPrimary );
}
