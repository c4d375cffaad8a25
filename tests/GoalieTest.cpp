// The goalkeeper's routine branch by branch: its place before the kick-off,
// the search for a ball it does not know, catching and kicking in open
// play (no catch of a ball a teammate kicked last), no second touch after
// a dash once it has taken a set play, the run into the path of a ball
// heading for the goal, the own goal kick and the timetable of the own
// free kick after a catch. The queued secondary commands (neck and view)
// are read from the datagram that the queue sends to a loopback server.

#include "BallTouchSteps.h"
#include "CaseNames.h"
#include "Logger.h"
#include "LoopbackPlayerFixture.h"
#include "SenseHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &what )
{
  ASSERT_EQ( expected.commandType, actual.commandType ) << what;
  EXPECT_NEAR( expected.dPower, actual.dPower, 1e-6 ) << what;
  EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-6 ) << what;
  EXPECT_NEAR( expected.dX, actual.dX, 1e-6 ) << what;
  EXPECT_NEAR( expected.dY, actual.dY, 1e-6 ) << what;
}

SoccerCommand moveCommand( VecPosition pos )
{
  return SoccerCommand( CMD_MOVE, pos.getX( ), pos.getY( ) );
}

const VecPosition POS_LEFT_TOP( -39.3, -16.128 );
const VecPosition POS_RIGHT_TOP( -39.3, 16.128 );
}

class GoalieTest : public LoopbackPlayerFixture
{
protected:
  int iCycle = 1000;

  GoalieTest( )
  {
    formations.setFormation( FT_INITIAL );
    formations.setPlayerInFormation( 0 );
    startPlayer( );
    server.drain( );   // the init message
  }

  // A new cycle in mode pm; the agent is the goalkeeper of the left side at
  // pos with body ang and full stamina.
  void newCycle( PlayModeT pm, VecPosition pos, AngDeg ang = 0 )
  {
    iCycle += 20;   // older records fall below the confidence threshold
    setCurrentTime( iCycle );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, pos, ang );
    wm( ).setPlayMode( pm );
    setStamina( ss.getStaminaMax( ) );
  }

  void placeSeenBall( VecPosition pos, VecPosition vel = VecPosition( 0, 0 ),
                      int iAge = 0 )
  {
    placeBall( pos, iAge, vel );
    VecPosition posRel = pos - wm( ).getAgentGlobalPosition( );
    posRel.rotate( -wm( ).getAgentGlobalNeckAngle( ) );
    wm( ).ballRecord( ).setRelativePosition( posRel, timeAgo( iAge ) );
  }

  // The goalkeeper touches the ball at its feet (0.5 m ahead): with its own
  // kick, as its body sense confirms it, or, with bOwnKick false, as the
  // ball runs into it (the body sense shows it stopped with the ball
  // against it).
  void touchBallAtFeet( bool bOwnKick )
  {
    const VecPosition posAgent = wm( ).getAgentGlobalPosition( );
    if( bOwnKick )
    {
      placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
      kvo_test::senseConfirmedCommand( wm( ),
                                       SoccerCommand( CMD_KICK, 30, 0 ) );
      return;
    }
    placeSeenBall( posAgent + VecPosition( 0.3, 0 ) );
    wm( ).agentRecord( ).setSpeedRelToNeck( VecPosition( 0, 0 ) );
    wm( ).updateAgentAndBallAfterSense( );
  }

  // The goalkeeper caught the ball iCycles ago.
  void setCyclesSinceCatch( int iCycles )
  {
    wm( ).setTimeLastCatch( timeAgo( iCycles ) );
    ASSERT_EQ( iCycles, wm( ).getTimeSinceLastCatch( ) );
  }

  // Long after its last catch, the ball lying still at posBall within its
  // catch area: the goalkeeper catches it (bCatch) or does not.
  void expectCatchOfBallAt( VecPosition posBall, bool bCatch )
  {
    setCyclesSinceCatch( 1000 );
    placeSeenBall( posBall );
    ASSERT_TRUE( wm( ).isBallCatchable( ) );
    EXPECT_EQ( bCatch, player->goalieMainLoop( ).commandType == CMD_CATCH );
  }

  // The commands the routine queued, as the server receives them.
  std::string sentCommands( )
  {
    if( !act->sendCommands( ) )
      return "<nothing sent>";
    return server.receive( );
  }

  static bool contains( const std::string &str, const std::string &strPart )
  {
    return str.find( strPart ) != std::string::npos;
  }
};

// ----------------------------------------------------- before kick-off

struct KickOffPlaceCase
{
  const char *strName;
  FormationT  ft;          // the formation before the call
  double      dOffset;     // metres from the strategic position
  bool        bTeleport;
};

void PrintTo( const KickOffPlaceCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieKickOffPlaceTest
  : public GoalieTest,
    public ::testing::WithParamInterface<KickOffPlaceCase>
{
};

// In its place (initial formation, at most 2 m off) the goalkeeper turns to
// the centre spot; otherwise it switches to the initial formation and is
// moved to its place. Neither changes the view.
TEST_P( GoalieKickOffPlaceTest, TurnsInPlaceOrIsMovedThere )
{
  const KickOffPlaceCase &c = GetParam( );
  formations.setFormation( FT_INITIAL );
  newCycle( PM_BEFORE_KICK_OFF, VecPosition( 0, 0 ) );
  const VecPosition posPlace = wm( ).getStrategicPosition( -1, FT_ILLEGAL );
  formations.setFormation( c.ft );
  newCycle( PM_BEFORE_KICK_OFF, posPlace + VecPosition( 0, c.dOffset ), 30 );
  placeSeenBall( VecPosition( 0, 0 ) );

  const SoccerCommand expected =
    c.bTeleport ? moveCommand( posPlace )
                : player->turnBodyToPoint( VecPosition( 0, 0 ), 0 );
  expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
  EXPECT_EQ( FT_INITIAL, formations.getFormation( ) ) << c.strName;
  const std::string strSent = sentCommands( );
  EXPECT_FALSE( contains( strSent, "change_view" ) ) << strSent;
  EXPECT_EQ( !c.bTeleport, contains( strSent, "turn_neck" ) ) << strSent;
}

INSTANTIATE_TEST_SUITE_P(
  Places, GoalieKickOffPlaceTest,
  ::testing::Values(
    KickOffPlaceCase{ "in place", FT_INITIAL, 0.0, false },
    KickOffPlaceCase{ "2.0 m off", FT_INITIAL, 2.0, false },
    KickOffPlaceCase{ "2.01 m off", FT_INITIAL, 2.01, true },
    KickOffPlaceCase{ "other formation", FT_433_OFFENSIVE, 0.0, true } ),
  PrintedCaseName( ) );

// ------------------------------------------------- ball not known well

struct UnknownBallCase
{
  const char *strName;
  PlayModeT   pm;
  int         iAge;       // cycles since the ball was seen
  VecPosition vel;
};

void PrintTo( const UnknownBallCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieUnknownBallTest
  : public GoalieTest,
    public ::testing::WithParamInterface<UnknownBallCase>
{
};

// A ball seen too long ago, or one without a known motion, is searched for
// in every mode after the kick-off: nothing aims at it.
TEST_P( GoalieUnknownBallTest, SearchesTheBall )
{
  const UnknownBallCase &c = GetParam( );
  newCycle( c.pm, VecPosition( -45, 0 ), 40 );
  placeSeenBall( VecPosition( -44, 0.5 ), c.vel, c.iAge );

  const SoccerCommand expected = player->searchBall( );
  EXPECT_EQ( CMD_ILLEGAL, player->goalieMainLoop( ).commandType ) << c.strName;
  expectSameCommand( expected, act->getPrimaryCommand( ), c.strName );
  EXPECT_TRUE( contains( sentCommands( ), "(turn_neck" ) ) << c.strName;
}

INSTANTIATE_TEST_SUITE_P(
  Balls, GoalieUnknownBallTest,
  ::testing::Values(
    // confidence 0.89 below "ball_conf_thr" 0.9
    UnknownBallCase{ "old ball in play", PM_PLAY_ON, 11, VecPosition( 0, 0 ) },
    UnknownBallCase{ "old ball at goal kick", PM_GOAL_KICK_LEFT, 11,
                     VecPosition( 0, 0 ) },
    UnknownBallCase{ "old ball at free kick", PM_FREE_KICK_LEFT, 11,
                     VecPosition( 0, 0 ) },
    UnknownBallCase{ "unknown velocity", PM_PLAY_ON, 0,
                     VecPosition( UnknownDoubleValue, UnknownDoubleValue ) } ),
  PrintedCaseName( ) );

// A ball seen 10 cycles ago (confidence 0.9) is still played.
TEST_F( GoalieTest, PlaysABallAtTheConfidenceThreshold )
{
  newCycle( PM_PLAY_ON, VecPosition( -45, 0 ) );
  placeSeenBall( VecPosition( -44, 0.5 ), VecPosition( 0, 0 ), 10 );
  EXPECT_EQ( CMD_CATCH, player->goalieMainLoop( ).commandType );
}

// ------------------------------------------------- catch and kick away

struct CloseBallCase
{
  const char *strName;
  VecPosition posAgent;
  VecPosition posBall;
  int         iCyclesSinceCatch;
  CommandT    cmd;        // CMD_CATCH or CMD_KICK (away)
};

void PrintTo( const CloseBallCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieCloseBallTest
  : public GoalieTest,
    public ::testing::WithParamInterface<CloseBallCase>
{
};

// A catchable ball (in the own penalty area, within the catchable area,
// after the catch ban) is caught; a kickable one that cannot be caught is
// kicked towards the centre line at twice the goalkeeper's y.
TEST_P( GoalieCloseBallTest, CatchesOrKicksAway )
{
  const CloseBallCase &c = GetParam( );
  newCycle( PM_PLAY_ON, c.posAgent );
  placeSeenBall( c.posBall );
  setCyclesSinceCatch( c.iCyclesSinceCatch );

  const SoccerCommand expected =
    c.cmd == CMD_CATCH
      ? player->catchBall( )
      : player->kickTo( VecPosition( 0, 2 * c.posAgent.getY( ) ), 2.0 );
  expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
  EXPECT_TRUE( contains( sentCommands( ), "(turn_neck" ) ) << c.strName;
}

INSTANTIATE_TEST_SUITE_P(
  Balls, GoalieCloseBallTest,
  ::testing::Values(
    CloseBallCase{ "in the area", VecPosition( -45, -5 ),
                   VecPosition( -44.5, -5 ), 1000, CMD_CATCH },
    CloseBallCase{ "at the area's edge, 1.9 m away", VecPosition( -38, 0 ),
                   VecPosition( -36.1, 0 ), 1000, CMD_CATCH },
    CloseBallCase{ "just outside the area", VecPosition( -36.6, -5 ),
                   VecPosition( -35.9, -5 ), 1000, CMD_KICK },
    CloseBallCase{ "within the catch ban", VecPosition( -45, -5 ),
                   VecPosition( -44.5, -5 ), 5, CMD_KICK },
    CloseBallCase{ "after the catch ban", VecPosition( -45, -5 ),
                   VecPosition( -44.5, -5 ), 6, CMD_CATCH } ),
  PrintedCaseName( ) );

// On the current server a catch reaches no further than 90 degrees from
// the body, so a ball behind the goalkeeper cannot be caught. One within
// its kicking distance is kicked away, towards the centre line at twice its
// y, as any kickable ball it may not catch, rather than left to roll on
// while it turns; one beyond that distance it turns to.
struct BallBehindCase
{
  const char *strName;
  VecPosition posBall;
  CommandT    cmd;
};

void PrintTo( const BallBehindCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieBallBehindTest
  : public GoalieTest,
    public ::testing::WithParamInterface<BallBehindCase>
{
};

TEST_P( GoalieBallBehindTest, KicksAwayOrTurnsToACatchableBallBehindIt )
{
  const BallBehindCase &c = GetParam( );
  const VecPosition     posAgent( -45, -5 );
  ss.setServerRules( SR_CURRENT );
  newCycle( PM_PLAY_ON, posAgent );
  placeSeenBall( c.posBall );
  setCyclesSinceCatch( 1000 );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );

  const SoccerCommand soc = player->goalieMainLoop( );
  if( c.cmd == CMD_KICK )
    expectSameCommand(
      player->kickTo( VecPosition( 0, 2 * posAgent.getY( ) ), 2.0 ), soc,
      c.strName );
  else
    EXPECT_EQ( c.cmd, soc.commandType );
}

INSTANTIATE_TEST_SUITE_P(
  Balls, GoalieBallBehindTest,
  ::testing::Values(
    BallBehindCase{ "ahead of it", VecPosition( -44.4, -5 ), CMD_CATCH },
    BallBehindCase{ "behind it, within kicking distance",
                    VecPosition( -45.6, -5 ), CMD_KICK },
    BallBehindCase{ "behind it, beyond kicking distance",
                    VecPosition( -46.5, -5 ), CMD_TURN } ),
  PrintedCaseName( ) );

// The server carries out a catch in the step it is sent in, before that
// step's movement, and bans the next catch for catch_ban_cycle steps
// however the catch ends. So the goalkeeper sends it for a ball that lies
// within the catchable area now, wherever it rolls, and not for one just
// beyond it that rolls in: that catch would miss and lock it out. The see
// rounds the ball's distance, so a ball seen at the edge may lie beyond it:
// rolling in, it is caught a cycle later, when it surely lies within;
// lying still or rolling out, it is caught now.
TEST_F( GoalieTest, CatchesABallAtTheCatchAreasEdgeOnlyWhileItLiesWithin )
{
  const VecPosition posAgent( -45, -5 );
  const double      dArea = ss.getCatchableAreaL( );
  const struct
  {
    const char *strName;
    double      dDist;  // ahead of the goalkeeper, along its body
    double      dVel;   // the ball's speed away from it
    bool        bCatch;
  } cases[] = { { "at the edge, lying still", dArea - 0.02, 0.0, true },
                { "at the edge, rolling out", dArea - 0.02, 0.4, true },
                { "at the edge, rolling in", dArea - 0.02, -0.6, false },
                { "well within, rolling in", dArea - 0.3, -0.6, true },
                { "just beyond the edge, lying still", dArea + 0.02, 0.0,
                  false },
                { "just beyond the edge, rolling in", dArea + 0.02, -0.4,
                  false } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    newCycle( PM_PLAY_ON, posAgent );
    setCyclesSinceCatch( 1000 );
    placeSeenBall( posAgent + VecPosition( c.dDist, 0 ),
                   VecPosition( c.dVel, 0 ) );
    const SoccerCommand soc = player->goalieMainLoop( );
    EXPECT_EQ( c.bCatch, soc.commandType == CMD_CATCH );
    act->emptyQueue( );
  }
}

// The wait at the edge also holds the catch direction of the next cycle.
// On the current server a catch reaches no further than 90 degrees from the
// body: a shot at 2 m a step, seen 1.15 m away at the edge of the current
// server's catch area (1.2 m), straight at the goalkeeper or passing 0.3 m
// beside it, lies 0.85 to 0.93 m behind it in the next cycle, where no
// catch reaches, so it is caught now. A slower ball that stays ahead of
// it, and the same shot on the classic server, whose catch turns all the
// way round, are still caught in the next cycle.
struct EdgeShotCase
{
  const char  *strName;
  double       dSide;   // the ball's path passes this far beside it
  double       dSpeed;  // towards the goalkeeper, along its body
  ServerRulesT rules;
  bool         bCatch;  // now
};

void PrintTo( const EdgeShotCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieEdgeShotTest : public GoalieTest,
                           public ::testing::WithParamInterface<EdgeShotCase>
{
};

TEST_P( GoalieEdgeShotTest, CatchesNowABallThatWillLieBehindIt )
{
  const EdgeShotCase &c = GetParam( );
  const VecPosition   posAgent( -45, -5 );
  ss.setServerRules( c.rules );
  ss.setCatchableAreaL( 1.2 );
  newCycle( PM_PLAY_ON, posAgent );
  setCyclesSinceCatch( 1000 );
  const double dAhead = std::sqrt( 1.15 * 1.15 - c.dSide * c.dSide );
  placeSeenBall( posAgent + VecPosition( dAhead, c.dSide ),
                 VecPosition( -c.dSpeed, 0 ) );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  EXPECT_EQ( c.bCatch, player->goalieMainLoop( ).commandType == CMD_CATCH );
}

INSTANTIATE_TEST_SUITE_P(
  Shots, GoalieEdgeShotTest,
  ::testing::Values(
    EdgeShotCase{ "straight at it", 0.0, 2.0, SR_CURRENT, true },
    EdgeShotCase{ "0.3 m beside it", 0.3, 2.0, SR_CURRENT, true },
    EdgeShotCase{ "slow, stays ahead", 0.0, 0.6, SR_CURRENT, false },
    EdgeShotCase{ "classic, straight at it", 0.0, 2.0, SR_CLASSIC, false },
    EdgeShotCase{ "classic, 0.3 m beside it", 0.3, 2.0, SR_CLASSIC, false } ),
  PrintedCaseName( ) );

// On the current server a catch is turned at most 90 degrees from the body,
// so a goalkeeper on its line with its body along it (at +-90 degrees, as
// it walks the line) cannot catch a shot that passes on the side of its
// back, however near. A shot at 2 to 2.8 m a step, seen one step before it
// crosses 0.5 to 1 m behind the goalkeeper: the goalkeeper's command now
// leaves the ball, as it lies level with it in the next cycle, within its
// catch direction.
// The classic server's catch turns all the way round: there the same shot
// gets the command it got before, no turn.
struct ShotBehindCase
{
  const char  *strName;
  double       dSpeed;   // towards the goal line
  double       dBehind;  // the path passes this far behind its back
  AngDeg       angBody;  // along the line
  double       dWalk;    // its own speed along its body
  ServerRulesT rules;
};

void PrintTo( const ShotBehindCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieShotBehindTest
  : public GoalieTest,
    public ::testing::WithParamInterface<ShotBehindCase>
{
protected:
  const VecPosition posAgent = VecPosition( -50, 0 );

  // The shot of c, seen now, lies level with the goalkeeper in the next
  // cycle.
  void seeShot( const ShotBehindCase &c )
  {
    const double dSide = c.angBody > 0 ? -c.dBehind : c.dBehind;
    placeSeenBall( posAgent + VecPosition( c.dSpeed, dSide ),
                   VecPosition( -c.dSpeed, 0 ) );
  }

  // The catch direction of a body at angBody reaches the ball at posRel
  // from the goalkeeper: at most 90 degrees from the body, or beyond by no
  // more than half the catch area's width.
  bool isWithinCatchDirection( VecPosition posRel, AngDeg angBody ) const
  {
    const double dBeyond = std::fabs( VecPosition::normalizeAngle(
                             posRel.getDirection( ) - angBody ) ) -
                           90.0;
    return dBeyond <= 0.0 ||
           posRel.getMagnitude( ) * std::sin( dBeyond * M_PI / 180.0 ) <=
             ss.getCatchableAreaW( ) / 2;
  }
};

TEST_P( GoalieShotBehindTest, HasTheShotWithinItsCatchDirectionWhenItComes )
{
  const ShotBehindCase &c = GetParam( );
  ss.setServerRules( c.rules );
  ss.setCatchableAreaL( 1.2 );
  newCycle( PM_PLAY_ON, posAgent, c.angBody );
  wm( ).agentRecord( ).setGlobalVelocity(
    VecPosition( c.dWalk, c.angBody, POLAR ), wm( ).getCurrentTime( ) );
  setCyclesSinceCatch( 1000 );
  seeShot( c );
  const VecPosition   posBall = wm( ).predictPosAfterNrCycles( OBJECT_BALL, 1 );
  const SoccerCommand soc     = player->goalieMainLoop( );
  VecPosition         pos, vel;
  AngDeg              angBody, angNeck;
  Stamina             sta;
  wm( ).predictAgentStateAfterCommand( soc, &pos, &vel, &angBody, &angNeck,
                                       &sta );
  const VecPosition posRel = posBall - pos;
  ASSERT_LE( posRel.getMagnitude( ), 1.2 );
  if( c.rules == SR_CURRENT )
    EXPECT_TRUE( isWithinCatchDirection( posRel, angBody ) )
      << "command " << soc.commandType << " " << soc.dAngle << " body "
      << angBody;
  else  // (it backs towards the ball's path, as the routine has it)
    EXPECT_EQ( CMD_DASH, soc.commandType );
}

INSTANTIATE_TEST_SUITE_P(
  Shots, GoalieShotBehindTest,
  ::testing::Values(
    ShotBehindCase{ "2.4 m a step, 0.75 m behind, facing -90, walking", 2.4,
                    0.75, -90.0, 0.2, SR_CURRENT },
    ShotBehindCase{ "2 m a step, 0.9 m behind, facing 90, walking", 2.0, 0.9,
                    90.0, 0.1, SR_CURRENT },
    ShotBehindCase{ "2.6 m a step, 0.85 m behind, facing -90, walking", 2.6,
                    0.85, -90.0, 0.1, SR_CURRENT },
    ShotBehindCase{ "2.8 m a step, 1 m behind, facing 90", 2.8, 1.0, 90.0, 0.0,
                    SR_CURRENT },
    ShotBehindCase{ "classic, 2.4 m a step, 0.75 m behind, facing -90", 2.4,
                    0.75, -90.0, 0.2, SR_CLASSIC },
    ShotBehindCase{ "classic, 2.8 m a step, 1 m behind, facing 90", 2.8, 1.0,
                    90.0, 0.0, SR_CLASSIC } ),
  PrintedCaseName( ) );

// A shot that the goalkeeper, backing along its line towards the ball's
// path with its body the other way, would meet with its back six cycles
// on: on the current server it turns round onto the same line now, to run
// on forwards (faster than backwards there) with the ball ahead of it; on
// the classic server it backs on as before.
TEST_F( GoalieTest, TurnsRoundOnItsLineForAShotItWouldMeetWithItsBack )
{
  const VecPosition posAgent( -49.7, -1.0 );
  const double      dDecay = ss.getBallDecay( );
  for( ServerRulesT rules : { SR_CURRENT, SR_CLASSIC } )
  {
    SCOPED_TRACE( rules == SR_CURRENT ? "current" : "classic" );
    ss.setServerRules( rules );
    ss.setCatchableAreaL( 1.2 );
    newCycle( PM_PLAY_ON, posAgent, -90 );
    setCyclesSinceCatch( 1000 );
    // 2.5 m a step, six steps from (-49.73, 3.6), 0.9 m beyond the place
    // the goalkeeper backs to meanwhile
    const VecPosition velShot = VecPosition( -2.2, 1.2 );
    const double      dSteps  = ( 1 - std::pow( dDecay, 6 ) ) / ( 1 - dDecay );
    placeSeenBall( VecPosition( -49.73, 3.6 ) - velShot * dSteps, velShot );
    const SoccerCommand soc = player->goalieMainLoop( );
    if( rules == SR_CURRENT )
    {
      ASSERT_EQ( CMD_TURN, soc.commandType );
      VecPosition pos, vel;
      AngDeg      angBody, angNeck;
      Stamina     sta;
      wm( ).predictAgentStateAfterCommand( soc, &pos, &vel, &angBody, &angNeck,
                                           &sta );
      EXPECT_NEAR( 90.0, angBody, 1.0 );
    }
    else
      EXPECT_EQ( CMD_DASH, soc.commandType );
    act->emptyQueue( );
  }
}

// The server bans the next catch for catch_ban_cycle steps from every
// catch it carries out in play on, whether it holds the ball, drops it or
// finds the ball outside the catch area; the goalkeeper hears the referee
// only of a catch that held the ball. So it counts the ban from each catch
// it sent that its body sense counts, and from one sent in play on that the
// count misses (the ball was out of reach). The server counts the ban down
// once in every step, in every play mode, the step of the catch itself
// included: a catch sent in step t bans the catches of steps t+1 to t+4,
// and from t+5 the ball is caught again. A catch sent at an opponents'
// free kick is refused before any ban.
struct CatchBanCase
{
  const char *strName;
  int         iAgo;       // the catch was sent this many steps before
  bool        bCounted;   // the body sense counted it
  PlayModeT   pmSent;     // the play mode it was sent in
  bool        bCatch;     // the goalkeeper catches the ball now
};

void PrintTo( const CatchBanCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieCatchBanTest : public GoalieTest,
                           public ::testing::WithParamInterface<CatchBanCase>
{
protected:
  const VecPosition posAgent = VecPosition( -45, -5 );

  // The body sense of the step after the catch sent iAgo steps ago tells
  // whether the server counted it; the clock then runs on to now.
  void catchSentAgo( const CatchBanCase &c )
  {
    const int iNow = wm( ).getCurrentTime( ).getTime( );
    setCurrentTime( iNow - c.iAgo + 1 );
    wm( ).setPlayMode( c.pmSent );
    SoccerCommand soc( CMD_CATCH, 0.0 );
    soc.time                        = wm( ).getCurrentTime( ) - 1;
    wm( ).queuedCommand( CMD_CATCH ) = soc;
    wm( ).setNrOfCommands( CMD_CATCH, wm( ).getNrOfCommands( CMD_CATCH ) +
                                        ( c.bCounted ? 1 : 0 ) );
    wm( ).updateAgentAndBallAfterSense( );
    setCurrentTime( iNow );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent );
    wm( ).setPlayMode( PM_PLAY_ON );
  }
};

TEST_P( GoalieCatchBanTest, SendsNoCatchWithinTheBanOfItsLastCatch )
{
  const CatchBanCase &c = GetParam( );
  newCycle( PM_PLAY_ON, posAgent );
  setCyclesSinceCatch( 1000 );
  catchSentAgo( c );
  placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
  const SoccerCommand soc = player->goalieMainLoop( );
  EXPECT_EQ( c.bCatch ? CMD_CATCH : CMD_KICK, soc.commandType );
}

INSTANTIATE_TEST_SUITE_P(
  Bans, GoalieCatchBanTest,
  ::testing::Values(
    CatchBanCase{ "counted catch 1 step ago", 1, true, PM_PLAY_ON, false },
    CatchBanCase{ "counted catch 4 steps ago", 4, true, PM_PLAY_ON, false },
    CatchBanCase{ "counted catch 5 steps ago", 5, true, PM_PLAY_ON, true },
    CatchBanCase{ "counted catch 6 steps ago", 6, true, PM_PLAY_ON, true },
    CatchBanCase{ "missed catch 1 step ago", 1, false, PM_PLAY_ON, false },
    CatchBanCase{ "missed catch 4 steps ago", 4, false, PM_PLAY_ON, false },
    CatchBanCase{ "missed catch 5 steps ago", 5, false, PM_PLAY_ON, true },
    CatchBanCase{ "missed catch 6 steps ago", 6, false, PM_PLAY_ON, true },
    CatchBanCase{ "catch refused at their free kick 1 step ago", 1, false,
                  PM_FREE_KICK_RIGHT, true } ),
  PrintedCaseName( ) );

// A ball within the server's reach of the goalkeeper that it does not
// catch gets one level 730 line that tells why, ending "no catch": the
// catch ban of its last catch, a ball outside its penalty area, one beyond
// its sure catch area, one behind it beyond the catch angle, one it does
// not see well enough. (The reasons a back pass gives have theirs.)
struct NoCatchLogCase
{
  const char *strName;
  VecPosition posAgent;
  VecPosition posBall;
  int         iCyclesSinceCatch;
  int         iBallAge;     // cycles since the ball was seen
  const char *strLine;
  bool        bCurrentServer = false;  // the current server's rules
};

void PrintTo( const NoCatchLogCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieNoCatchLogTest
  : public GoalieTest,
    public ::testing::WithParamInterface<NoCatchLogCase>
{
protected:
  std::ostringstream logLines;

  void SetUp( ) override
  {
    Log.setOutputStream( logLines );
    Log.addLogLevel( 730 );
  }
  void TearDown( ) override { Log.setOutputStream( std::cout ); }
};

TEST_P( GoalieNoCatchLogTest, LogsWhyABallInReachIsNotCaught )
{
  const NoCatchLogCase &c = GetParam( );
  if( c.bCurrentServer )
    ss.setServerRules( SR_CURRENT );
  newCycle( PM_PLAY_ON, c.posAgent );
  placeSeenBall( c.posBall, VecPosition( 0, 0 ), c.iBallAge );
  setCyclesSinceCatch( c.iCyclesSinceCatch );
  EXPECT_NE( CMD_CATCH, player->goalieMainLoop( ).commandType );
  const std::string strLog = logLines.str( );
  const std::size_t iAt    = strLog.find( c.strLine );
  ASSERT_NE( std::string::npos, iAt ) << strLog;
  const std::size_t iEnd = strLog.find( '\n', iAt );
  const std::string strLine = strLog.substr( iAt, iEnd - iAt );
  EXPECT_EQ( 0u, strLine.rfind( "goalie: " ) ) << strLine;
  EXPECT_EQ( strLine.size( ) - 8, strLine.rfind( "no catch" ) ) << strLine;
}

INSTANTIATE_TEST_SUITE_P(
  Paths, GoalieNoCatchLogTest,
  ::testing::Values(
    NoCatchLogCase{ "within the catch ban", VecPosition( -45, -5 ),
                    VecPosition( -44.5, -5 ), 3, 0,
                    "goalie: within the catch ban of its last catch " },
    NoCatchLogCase{ "outside the penalty area", VecPosition( -36.6, -5 ),
                    VecPosition( -35.9, -5 ), 1000, 0,
                    "goalie: ball outside its penalty area" },
    // (catchable_area_l 2 m by default)
    NoCatchLogCase{ "beyond the sure catch area", VecPosition( -45, -5 ),
                    VecPosition( -42.7, -5 ), 1000, 0,
                    "goalie: ball 2.30 m away, beyond its sure catch area" },
    // (catches within 90 degrees of the body only)
    NoCatchLogCase{ "behind it, beyond the catch angle", VecPosition( -45, -5 ),
                    VecPosition( -45.6, -5 ), 1000, 0,
                    "goalie: ball beyond its catch angle", true },
    NoCatchLogCase{ "not seen well enough", VecPosition( -45, -5 ),
                    VecPosition( -44.5, -5 ), 1000, 30,
                    "goalie: ball not seen well enough" } ),
  PrintedCaseName( ) );

// --------------------------------------------- back passes: no catch

struct LastKickCase
{
  const char          *strName;
  std::vector<ObjectT> objKickers;  // in turn, the last one last
  bool                 bCatch;
  // a teammate next to the ball as it rolls on after the last kick,
  // without a change of course, this far from it
  ObjectT objPassedBy = OBJECT_ILLEGAL;
  double               dPassedBy   = 0.5;
};

void PrintTo( const LastKickCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieLastKickTest : public GoalieTest,
                           public ::testing::WithParamInterface<LastKickCase>
{
protected:
  const VecPosition posAgent = VecPosition( -45, -5 );

  // The kickers of c kick the ball in turn in the cycles before this one,
  // the goalkeeper (teammate 1) next to its place, the others where they
  // stand, far from the goal.
  void kickInTurn( const LastKickCase &c )
  {
    placePlayer( OBJECT_TEAMMATE_4, VecPosition( -30, 10 ) );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( -25, -12 ) );
    std::vector<VecPosition> posPath;
    for( ObjectT o : c.objKickers )
      posPath.push_back( o == OBJECT_TEAMMATE_1
                           ? posAgent + VecPosition( 0.5, 0 )
                           : wm( ).getGlobalPosition( o ) +
                               VecPosition( 0.4, 0 ) );
    posPath.push_back( VecPosition( -38, 12 ) );
    if( !c.objKickers.empty( ) )
      kvo_test::seeBallKickedAlong( wm( ), ss, posPath );
    if( c.objPassedBy != OBJECT_ILLEGAL )
      rollOnPast( c.objPassedBy, c.dPassedBy, posPath );
    ASSERT_EQ( c.objKickers.empty( ) ? OBJECT_ILLEGAL : c.objKickers.back( ),
               wm( ).getLastBallToucher( ) );
  }

  // The ball seen in this cycle one step further on its course, with the
  // player obj standing dDist beside it.
  void rollOnPast( ObjectT obj, double dDist,
                   const std::vector<VecPosition> &posPath )
  {
    const std::size_t n   = posPath.size( );
    const VecPosition vel = ( posPath[n - 1] - posPath[n - 2] ) *
                            ss.getBallDecay( ) * ss.getBallDecay( );
    const VecPosition pos = posPath[n - 1] + vel / ss.getBallDecay( );
    placePlayer( obj, pos + VecPosition( 0, dDist ) );
    wm( ).updateBallTouchAfterSee( pos, vel );
  }

  // What the goalkeeper does with the ball at posBall: as it is, and as
  // it does with the same ball within the catch ban.
  void expectCatchOrBanned( const LastKickCase &c, VecPosition posBall )
  {
    setCyclesSinceCatch( ss.getCatchBanCycle( ) );
    placeSeenBall( posBall );
    const SoccerCommand socBanned = player->goalieMainLoop( );
    ASSERT_NE( CMD_CATCH, socBanned.commandType );
    act->emptyQueue( );

    setCyclesSinceCatch( 1000 );
    placeSeenBall( posBall );
    ASSERT_TRUE( wm( ).isBallCatchable( ) ) << c.strName;
    const SoccerCommand soc = player->goalieMainLoop( );
    if( c.bCatch )
      expectSameCommand( player->catchBall( ), soc, c.strName );
    else
      expectSameCommand( socBanned, soc, c.strName );
  }
};

// A catchable ball whose last kick the goalkeeper puts down to a teammate,
// or that it kicked itself after a teammate, is not caught: it plays it as
// one it may not catch (kicks it away when kickable, else intercepts it).
// An opponent's ball, its own after an opponent's, and one nobody is known
// to have kicked are caught. So is an opponent's ball that rolled on
// unchanged 0.5 m past a teammate, farther than their sizes together: the
// teammate neither kicked nor touched it, and the referee's last kicker
// stays the opponent. One that came so near the teammate that its body may
// have met it is not caught.
TEST_P( GoalieLastKickTest, CatchesUnlessATeammateKickedLast )
{
  const LastKickCase &c = GetParam( );
  for( double dDist : { 0.5, 1.6 } )  // kickable, and only catchable
  {
    SCOPED_TRACE( dDist );
    newCycle( PM_PLAY_ON, posAgent );
    kickInTurn( c );
    expectCatchOrBanned( c, posAgent + VecPosition( dDist, 0 ) );
  }
}

INSTANTIATE_TEST_SUITE_P(
  Kicks, GoalieLastKickTest,
  ::testing::Values( LastKickCase{ "nobody known", { }, true },
                     LastKickCase{ "a teammate", { OBJECT_TEAMMATE_4 }, false },
                     LastKickCase{ "an opponent", { OBJECT_OPPONENT_9 }, true },
                     LastKickCase{ "an opponent after a teammate",
                                   { OBJECT_TEAMMATE_4, OBJECT_OPPONENT_9 },
                                   true },
                     LastKickCase{ "a teammate after an opponent",
                                   { OBJECT_OPPONENT_9, OBJECT_TEAMMATE_4 },
                                   false },
                     LastKickCase{ "itself after an opponent",
                                   { OBJECT_OPPONENT_9, OBJECT_TEAMMATE_1 },
                                   true },
                     LastKickCase{ "itself after a teammate",
                                   { OBJECT_TEAMMATE_4, OBJECT_TEAMMATE_1 },
                                   false },
                     LastKickCase{ "an opponent, then past a teammate",
                                   { OBJECT_OPPONENT_9 },
                                   true,
                                   OBJECT_TEAMMATE_4 },
                     LastKickCase{ "an opponent, then at a teammate's body",
                                   { OBJECT_OPPONENT_9 },
                                   false,
                                   OBJECT_TEAMMATE_4,
                                   0.3 },
                     LastKickCase{ "an opponent, then past an opponent",
                                   { OBJECT_OPPONENT_9 },
                                   true,
                                   OBJECT_OPPONENT_7 } ),
  PrintedCaseName( ) );

// A ball that came near enough to a teammate's body to touch it, and
// then rolled on from it for some steps: an opponent that kicked it then,
// raising its speed beyond what the sees' rounding and the ball's noise
// explain (a rolling ball only slows) though the velocity stays within the
// course's noise (far from the goalkeeper), ends the mark of the
// teammate's touch; the ball is caught. A rise that the rounding explains,
// or one with a teammate within reach of the kick, keeps the mark.
struct StaleTouchCase
{
  const char *strName;
  double      dKickSpeed;  // the ball's speed after the kick
  ObjectT     objAtKick;   // the player beside the ball at the kick
  bool        bCatch;
};

void PrintTo( const StaleTouchCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieStaleTouchTest
  : public GoalieTest,
    public ::testing::WithParamInterface<StaleTouchCase>
{
};

TEST_P( GoalieStaleTouchTest, CatchesAfterAnOpponentsKickEndsTheMark )
{
  const StaleTouchCase &c = GetParam( );
  const VecPosition     posAgent( -45, -5 );
  const double          dDecay = ss.getBallDecay( );
  newCycle( PM_PLAY_ON, posAgent );
  const Time  now = wm( ).getCurrentTime( );
  // an opponent's kick at (-14, -5), 1.6 m a step toward the goal
  VecPosition pos( -14, -5 ), vel( -1.6, 0 );
  placePlayer( OBJECT_OPPONENT_9, pos + VecPosition( 0.4, 0 ) );
  placePlayer( OBJECT_TEAMMATE_4, pos + vel * ( 1 + dDecay + dDecay * dDecay ) +
                                    VecPosition( 0, 0.35 ) );
  wm( ).setProcessedSeeTime( now - 8 );
  wm( ).updateBallTouchAfterSee( pos, VecPosition( 0, 0 ) );
  // it rolls on, past the teammate's body in the third step
  for( int i = 7; i >= 2; i-- )
  {
    pos += vel;
    vel *= dDecay;
    wm( ).setProcessedSeeTime( now - i );
    wm( ).updateBallTouchAfterSee( pos, vel );
  }
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
  ASSERT_TRUE( wm( ).isTeammateNearBallSinceLastTouch( ) );
  // the kick beside the ball, seen a step later
  placePlayer( c.objAtKick, pos + VecPosition( 0.3, 0.5 ) );
  vel = vel / vel.getMagnitude( ) * c.dKickSpeed;
  pos += vel;
  wm( ).setProcessedSeeTime( now - 1 );
  wm( ).updateBallTouchAfterSee( pos, vel * dDecay );
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) )
    << "the kick is within the course's noise";
  wm( ).setProcessedSeeTime( now );

  setCyclesSinceCatch( 1000 );
  placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  EXPECT_EQ( c.bCatch, player->goalieMainLoop( ).commandType == CMD_CATCH );
}

INSTANTIATE_TEST_SUITE_P(
  Kicks, GoalieStaleTouchTest,
  ::testing::Values( StaleTouchCase{ "an opponent's kick", 1.78,
                                     OBJECT_OPPONENT_7, true },
                     StaleTouchCase{ "a rise the rounding explains", 1.3,
                                     OBJECT_OPPONENT_7, false },
                     StaleTouchCase{ "a teammate at the kick", 1.78,
                                     OBJECT_TEAMMATE_6, false } ),
  PrintedCaseName( ) );

// A teammate within reach of the ball when the goalkeeper saw an
// opponent's kick (the opponent clearly nearer) may have kicked it too;
// then the ball comes to the goalkeeper. Its own kick after it (as its body
// sense confirms it) does not make the ball one it may catch: after both
// teams' touch its kick has no kicker before it. A ball that merely ran
// into it records no kicker, so the referee still has none or the
// opponent: that ball is caught. So the current server's rules have it; the
// classic server's referee knows no both-teams rule, and there the ball is
// not caught.
struct TouchAfterDuelCase
{
  const char  *strName;
  bool         bOwnKick;  // else the ball ran into the goalkeeper
  bool         bCatch;
  ServerRulesT rules = SR_CURRENT;
};

void PrintTo( const TouchAfterDuelCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieTouchAfterDuelTest
  : public GoalieTest,
    public ::testing::WithParamInterface<TouchAfterDuelCase>
{
};

TEST_P( GoalieTouchAfterDuelTest, CatchesOnlyWithoutAKickOfItsOwn )
{
  const TouchAfterDuelCase &c = GetParam( );
  const VecPosition posAgent( -45, -5 );
  const VecPosition posFeet = posAgent + VecPosition( 0.5, 0 );
  ss.setServerRules( c.rules );
  newCycle( PM_PLAY_ON, posAgent );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -25, -12 ) );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -24.6, -10.7 ) );
  kvo_test::seeBallKickedAlong( wm( ), ss,
                                { VecPosition( -24.6, -12 ), posFeet } );
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
  ASSERT_TRUE( wm( ).isTeammateNearBallSinceLastTouch( ) );
  ASSERT_TRUE( wm( ).wasOpponentNearBallAtLastChange( ) );
  touchBallAtFeet( c.bOwnKick );
  ASSERT_EQ( OBJECT_TEAMMATE_1, wm( ).getLastBallToucher( ) );
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getBallToucherBeforeLast( ) );
  ASSERT_EQ( c.bOwnKick, wm( ).hasAgentKickedLast( ) );

  setCyclesSinceCatch( 1000 );
  placeSeenBall( posFeet );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  EXPECT_EQ( c.bCatch, player->goalieMainLoop( ).commandType == CMD_CATCH );
}

INSTANTIATE_TEST_SUITE_P(
  Touches, GoalieTouchAfterDuelTest,
  ::testing::Values( TouchAfterDuelCase{ "its own kick", true, false },
                     TouchAfterDuelCase{ "the ball ran into it", false, true },
                     TouchAfterDuelCase{ "classic: the ball ran into it", false,
                                         false, SR_CLASSIC } ),
  PrintedCaseName( ) );

// The goalkeeper's own kick, as its body sense confirms it (the kick count
// rising after the kick it sent with the ball within reach), after the
// kick of the row's player, if any, that sent the ball to it; the ball then
// lies at its feet, catchable and kickable. The referee calls a back pass
// on the catch of the goalkeeper's own ball unless an opponent kicked
// before it: the goalkeeper then plays the ball on with its feet, away from
// its goal. A ball that only ran into the goalkeeper (a collision) is no
// kick of its own: with nobody known to have kicked it, it is caught.
struct OwnKickCase
{
  const char *strName;
  ObjectT     objBefore;  // OBJECT_ILLEGAL: nobody known
  bool        bOwnKick;   // else the ball ran into the goalkeeper
  bool        bCatch;
};

void PrintTo( const OwnKickCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieOwnKickTest : public GoalieTest,
                          public ::testing::WithParamInterface<OwnKickCase>
{
protected:
  const VecPosition posAgent = VecPosition( -45, -5 );
  const VecPosition posFeet  = posAgent + VecPosition( 0.5, 0 );
};

TEST_P( GoalieOwnKickTest, CatchesItsOwnKickOnlyAfterAnOpponents )
{
  const OwnKickCase &c = GetParam( );
  newCycle( PM_PLAY_ON, posAgent );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -30, 10 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -25, -12 ) );
  if( c.objBefore != OBJECT_ILLEGAL )
    kvo_test::seeBallKickedAlong(
      wm( ), ss,
      { wm( ).getGlobalPosition( c.objBefore ) + VecPosition( 0.4, 0 ),
        posFeet } );
  ASSERT_EQ( c.objBefore, wm( ).getLastBallToucher( ) );
  touchBallAtFeet( c.bOwnKick );
  ASSERT_EQ( OBJECT_TEAMMATE_1, wm( ).getLastBallToucher( ) );

  setCyclesSinceCatch( 1000 );
  placeSeenBall( posFeet );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  const SoccerCommand soc = player->goalieMainLoop( );
  if( c.bCatch )
  {
    EXPECT_EQ( CMD_CATCH, soc.commandType );
    return;
  }
  ASSERT_EQ( CMD_KICK, soc.commandType );
  VecPosition posBall, velBall;
  wm( ).predictBallInfoAfterCommand( soc, &posBall, &velBall );
  EXPECT_GT( velBall.getX( ), 0.0 ) << "kicked towards its own goal";
}

INSTANTIATE_TEST_SUITE_P(
  Kicks, GoalieOwnKickTest,
  ::testing::Values(
    OwnKickCase{ "its own kick, nobody known before it", OBJECT_ILLEGAL, true,
                 false },
    OwnKickCase{ "its own kick after an opponent's", OBJECT_OPPONENT_9, true,
                 true },
    OwnKickCase{ "its own kick after a teammate's", OBJECT_TEAMMATE_4, true,
                 false },
    OwnKickCase{ "the ball ran into it, nobody known before", OBJECT_ILLEGAL,
                 false, true } ),
  PrintedCaseName( ) );

// An opponent's kick that the goalkeeper at (-50, 0) sees from its goal:
// the ball at rest at posKick in one see and rolling at velSeen two steps
// later, a teammate where the goalkeeper sees it then; the ball is then
// within catch reach. A defender beside the shooter cannot have sent the
// ball along the shot, so the shot is caught; a teammate behind a ball
// that went towards its own goal may have tackled it there, and that ball
// is not caught (the referee would call a back pass).
struct ShotCase
{
  const char *strName;
  VecPosition posKick;
  VecPosition posOpponent;
  VecPosition posTeammate;
  VecPosition velSeen;
  bool        bCatch;
};

void PrintTo( const ShotCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieShotTest : public GoalieTest,
                       public ::testing::WithParamInterface<ShotCase>
{
};

TEST_P( GoalieShotTest, CatchesAnOpponentsShotButNotATeammatesTackle )
{
  const ShotCase   &c = GetParam( );
  const VecPosition posGoalie( -50, 0 );
  newCycle( PM_PLAY_ON, posGoalie );
  placePlayer( OBJECT_OPPONENT_9, c.posOpponent );
  placePlayer( OBJECT_TEAMMATE_4, c.posTeammate );
  const Time now = wm( ).getCurrentTime( );
  wm( ).setProcessedSeeTime( now - 12 );
  wm( ).updateBallTouchAfterSee( c.posKick, VecPosition( 0, 0 ) );
  wm( ).setProcessedSeeTime( now - 10 );
  wm( ).updateBallTouchAfterSee( c.posKick + c.velSeen / ss.getBallDecay( ),
                                 c.velSeen );
  wm( ).setProcessedSeeTime( now );
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );

  expectCatchOfBallAt( posGoalie + VecPosition( 1.0, 0.3 ), c.bCatch );
}

INSTANTIATE_TEST_SUITE_P(
  Shots, GoalieShotTest,
  ::testing::Values(
    // from (-36, 6) at the goal, the opponent 0.4 m behind the ball and
    // the defender 3 m beside it, across the shot
    ShotCase{ "opponent's shot, defender 3 m beside the shooter",
              VecPosition( -36.37, 5.84 ), VecPosition( -36, 6 ),
              VecPosition( -34.82, 3.24 ), VecPosition( -2.16, -0.93 ),
              true },
    // the same 22 m out, from (-29, 8)
    ShotCase{ "opponent's shot 22 m out, defender 3 m beside the shooter",
              VecPosition( -29.37, 7.86 ), VecPosition( -29, 8 ),
              VecPosition( -27.93, 5.20 ), VecPosition( -2.20, -0.84 ),
              true },
    // 35 m out: the opponent 0.4 m from the ball kicked it, the teammate
    // 1.5 m behind it tackled it towards the goal a step later; from the
    // goal it is seen 3.5 m behind the ball
    ShotCase{ "teammate's tackle towards its own goal after an opponent's "
              "kick", VecPosition( -15, 0 ), VecPosition( -14.6, -0.2 ),
              VecPosition( -11.5, 0.1 ), VecPosition( -2.6, 0.1 ), false } ),
  PrintedCaseName( ) );

// A change of course that the goalkeeper at (-50, 0) puts down to a
// teammate, the player nearest to the ball: the ball seen at rest at
// (-30, 4) in one see and rolling towards the goal two steps later, the
// teammate 0.58 m from it and the opponent seen where the row says in
// both sees. An opponent within its reach of the ball at the change, also
// one that may have run there at its top speed since it was seen, may have
// kicked it in the same step, and the referee calls no back pass when both
// teams touched the ball in one step: the ball is caught. With the
// teammate alone at the ball, or the opponent too far to have reached it,
// it is a back pass and not caught. So the current server's rules have it;
// the classic server's referee knows no both-teams rule, and there the
// teammate's ball is not caught, opponent or not.
struct SameStepCase
{
  const char  *strName;
  VecPosition  posOpponent;
  bool         bCatch;
  ServerRulesT rules = SR_CURRENT;
};

void PrintTo( const SameStepCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieSameStepTest : public GoalieTest,
                           public ::testing::WithParamInterface<SameStepCase>
{
protected:
  const VecPosition posGoalie   = VecPosition( -50, 0 );
  const VecPosition posKick     = VecPosition( -30, 4 );
  const VecPosition posTeammate = VecPosition( -29.5, 4.3 );
  const VecPosition velSeen     = VecPosition( -2.0, -0.4 );

  // A see iAgo cycles before this one with the ball at pos, rolling at vel.
  void seeAgo( int iAgo, VecPosition pos, VecPosition vel,
               VecPosition posOpponent )
  {
    placePlayer( OBJECT_TEAMMATE_4, posTeammate, iAgo );
    placePlayer( OBJECT_OPPONENT_9, posOpponent, iAgo );
    wm( ).setProcessedSeeTime( wm( ).getCurrentTime( ) - iAgo );
    wm( ).updateBallTouchAfterSee( pos, vel );
  }

  // The two sees of the change of course, put down to teammate 4, the
  // opponent where the row says.
  void seeTeammatesKick( const SameStepCase &c )
  {
    ss.setServerRules( c.rules );
    newCycle( PM_PLAY_ON, posGoalie );
    seeAgo( 3, posKick, VecPosition( 0, 0 ), c.posOpponent );
    seeAgo( 1, posKick + velSeen / ss.getBallDecay( ), velSeen,
            c.posOpponent );
    wm( ).setProcessedSeeTime( wm( ).getCurrentTime( ) );
    ASSERT_EQ( OBJECT_TEAMMATE_4, wm( ).getLastBallToucher( ) );
  }
};

TEST_P( GoalieSameStepTest, CatchesWhatBothTeamsMayHaveTouchedInOneStep )
{
  const SameStepCase &c = GetParam( );
  seeTeammatesKick( c );
  if( HasFatalFailure( ) )
    return;

  expectCatchOfBallAt( posGoalie + VecPosition( 1.0, 0.3 ), c.bCatch );
}

INSTANTIATE_TEST_SUITE_P(
  Kicks, GoalieSameStepTest,
  ::testing::Values(
    SameStepCase{ "an opponent 0.92 m from the ball beside the teammate",
                  VecPosition( -29.3, 3.4 ), true },
    // beyond its kicking distance and the margins for how exactly it is
    // seen, within them once the run of a step is added
    SameStepCase{ "an opponent 4.3 m from it, there at its top speed",
                  VecPosition( -25.7, 3.8 ), true },
    SameStepCase{ "the teammate alone at the ball", VecPosition( -20, -10 ),
                  false },
    SameStepCase{ "an opponent 5.4 m from it, too far to have reached it",
                  VecPosition( -24.6, 3.8 ), false },
    SameStepCase{ "classic: an opponent 0.92 m from the ball beside the "
                  "teammate",
                  VecPosition( -29.3, 3.4 ), false, SR_CLASSIC } ),
  PrintedCaseName( ) );

// The same kicks, the ball then running into the goalkeeper (a body touch
// by its body sense) before it lies at its feet: the body touch records no
// kicker, so what both teams may have touched in one step is still caught,
// and the teammate's ball is not.
class GoalieSameStepBodyTest : public GoalieSameStepTest
{
};

TEST_P( GoalieSameStepBodyTest, ItsBodyTouchAfterTheKickChangesNothing )
{
  const SameStepCase &c = GetParam( );
  seeTeammatesKick( c );
  if( HasFatalFailure( ) )
    return;
  // the body sense shows the goalkeeper stopped with the ball against it
  placeSeenBall( posGoalie + VecPosition( 0.3, 0 ) );
  wm( ).agentRecord( ).setSpeedRelToNeck( VecPosition( 0, 0 ) );
  wm( ).updateAgentAndBallAfterSense( );
  ASSERT_EQ( OBJECT_TEAMMATE_1, wm( ).getLastBallToucher( ) );
  ASSERT_FALSE( wm( ).hasAgentKickedLast( ) );

  expectCatchOfBallAt( posGoalie + VecPosition( 0.5, 0 ), c.bCatch );
}

// Both teams at the ball, and the teammate alone at it (the current
// server's rules).
const SameStepCase SAME_STEP_PAIR[] = {
  SameStepCase{ "an opponent 0.92 m from the ball beside the teammate",
                VecPosition( -29.3, 3.4 ), true },
  SameStepCase{ "the teammate alone at the ball", VecPosition( -20, -10 ),
                false } };

INSTANTIATE_TEST_SUITE_P( Kicks, GoalieSameStepBodyTest,
                          ::testing::ValuesIn( SAME_STEP_PAIR ),
                          PrintedCaseName( ) );

// The same kicks, the ball then seen rolling on along its course past
// teammate 7, 0.8 m beside it: a touch of that teammate's own would have
// changed the course, so what both teams may have touched in one step is
// still caught, and the teammate's ball is still not.
class GoalieSameStepPassedTest : public GoalieSameStepTest
{
};

TEST_P( GoalieSameStepPassedTest, ATeammateBesideTheRollingBallChangesNothing )
{
  const SameStepCase &c = GetParam( );
  seeTeammatesKick( c );
  if( HasFatalFailure( ) )
    return;
  const VecPosition pos = posKick + velSeen / ss.getBallDecay( ) + velSeen;
  placePlayer( OBJECT_TEAMMATE_4, posTeammate );
  placePlayer( OBJECT_OPPONENT_9, c.posOpponent );
  placePlayer( OBJECT_TEAMMATE_7, pos + VecPosition( 0, 0.8 ) );
  wm( ).updateBallTouchAfterSee( pos, velSeen * ss.getBallDecay( ) );
  ASSERT_EQ( OBJECT_TEAMMATE_4, wm( ).getLastBallToucher( ) );
  ASSERT_TRUE( wm( ).isTeammateNearBallSinceLastTouch( ) );

  expectCatchOfBallAt( posGoalie + VecPosition( 1.0, 0.3 ), c.bCatch );
}

INSTANTIATE_TEST_SUITE_P( Kicks, GoalieSameStepPassedTest,
                          ::testing::ValuesIn( SAME_STEP_PAIR ),
                          PrintedCaseName( ) );

// A duel at the ball at (-30, 4): opponent 9 0.2 m from it, clearly
// nearer than teammate 4. The goalkeeper at (-50, 0) sees the ball at rest
// and then, iGap steps later, rolling towards the goal, and puts the change
// down to the opponent. With the sees one step apart a touch by the
// teammate came in the opponent's step, when both teams touched the ball
// (no back pass): caught. Two steps apart a teammate within its kicking
// distance or the tackle's reach (2 m) of the ball in the see before was in
// a duel with the opponent, in which both most likely played it in one
// step: caught too. One seen farther off, or three steps apart, may have
// played the opponent's ball a step later: not caught. So the current
// server's rules have it; the classic server's referee knows no both-teams
// rule, and there none of these is caught.
struct DuelCase
{
  const char  *strName;
  int          iGap;
  VecPosition  posTeammate;
  bool         bCatch;
  ServerRulesT rules = SR_CURRENT;
};

void PrintTo( const DuelCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieDuelTest : public GoalieTest,
                       public ::testing::WithParamInterface<DuelCase>
{
};

TEST_P( GoalieDuelTest, CatchesADuelAtTheBall )
{
  const DuelCase   &c = GetParam( );
  const VecPosition posGoalie( -50, 0 );
  const VecPosition posKick( -30, 4 );
  const VecPosition vel( -2.0, -0.4 );
  ss.setServerRules( c.rules );
  newCycle( PM_PLAY_ON, posGoalie );
  const int iFirst = 1 + c.iGap;
  for( int iAgo : { iFirst, 1 } )
  {
    placePlayer( OBJECT_TEAMMATE_4, c.posTeammate, iAgo );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( -30.2, 4.0 ), iAgo );
    wm( ).setProcessedSeeTime( wm( ).getCurrentTime( ) - iAgo );
    // (kicked in the step of the first see, rolled iGap steps since)
    VecPosition pos     = posKick;
    VecPosition velSeen = iAgo == 1 ? vel : VecPosition( 0, 0 );
    for( int i = 0; iAgo == 1 && i < c.iGap; i++ )
    {
      pos += velSeen;
      velSeen *= ss.getBallDecay( );
    }
    wm( ).updateBallTouchAfterSee( pos, velSeen );
  }
  wm( ).setProcessedSeeTime( wm( ).getCurrentTime( ) );
  ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
  ASSERT_TRUE( wm( ).isTeammateNearBallSinceLastTouch( ) );

  expectCatchOfBallAt( posGoalie + VecPosition( 1.0, 0.3 ), c.bCatch );
}

INSTANTIATE_TEST_SUITE_P(
  Duels, GoalieDuelTest,
  ::testing::Values(
    DuelCase{ "sees one step apart", 1, VecPosition( -29.0, 4.2 ), true },
    DuelCase{ "sees two steps apart", 2, VecPosition( -29.0, 4.2 ), true },
    DuelCase{ "sees two steps apart, the teammate 1.6 m off", 2,
              VecPosition( -28.5, 4.6 ), true },
    DuelCase{ "sees two steps apart, the teammate 2.5 m off", 2,
              VecPosition( -27.6, 4.7 ), false },
    DuelCase{ "sees three steps apart", 3, VecPosition( -29.0, 4.2 ), false },
    DuelCase{ "classic: sees one step apart", 1, VecPosition( -29.0, 4.2 ),
              false, SR_CLASSIC },
    DuelCase{ "classic: sees two steps apart", 2, VecPosition( -29.0, 4.2 ),
              false, SR_CLASSIC } ),
  PrintedCaseName( ) );

// ------------------------------------ its own set play: no second touch

// After the kick of its own free kick the goalkeeper kicks the ball again
// only without a dash in between (the second kick of a compound kick); it
// does not catch it. Once it has dashed it leaves the ball to the others
// and guards its line, until another player has touched the ball.
TEST_F( GoalieTest, AfterItsSetPlayKickTouchesTheBallOnlyWithoutADash )
{
  const VecPosition posAgent( -40, 3 );
  const VecPosition posBall = posAgent + VecPosition( 0.6, 0 );
  newCycle( PM_FREE_KICK_LEFT, posAgent );
  wm( ).updateBallTouchForPlayMode( );
  placeSeenBall( posBall );
  kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_KICK, 20, 0 ) );
  ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );

  struct
  {
    const char *strName;
    bool        bDash;       // the goalkeeper dashes first
    ObjectT     objToucher;  // then this player touches the ball
    CommandT    cmd;         // what the goalkeeper does with the ball
  } steps[] = {
    { "no dash yet: kicks again", false, OBJECT_ILLEGAL, CMD_KICK },
    { "after a dash: guards its line", true, OBJECT_ILLEGAL, CMD_DASH },
    { "an opponent touched it: catches", false, OBJECT_OPPONENT_9, CMD_CATCH }
  };
  for( const auto &step : steps )
  {
    newCycle( PM_PLAY_ON, posAgent );
    wm( ).updateBallTouchForPlayMode( );
    if( step.bDash )
      kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_DASH, 50 ) );
    if( step.objToucher != OBJECT_ILLEGAL )
    {
      placePlayer( step.objToucher, VecPosition( -30, 15 ) );
      kvo_test::seeBallKickedAlong(
        wm( ), ss, { VecPosition( -29.6, 15 ), VecPosition( -34, 10 ) } );
    }
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent, 0 );
    placeSeenBall( posBall );
    ASSERT_TRUE( wm( ).isBallKickable( ) && wm( ).isBallCatchable( ) );

    SoccerCommand expected = player->defendGoalLine( 2.5 );
    if( step.cmd == CMD_KICK )
      expected = player->kickTo( VecPosition( 0, 2 * posAgent.getY( ) ), 2.0 );
    else if( step.cmd == CMD_CATCH )
      expected = player->catchBall( );
    ASSERT_EQ( step.cmd, expected.commandType ) << step.strName;
    expectSameCommand( expected, player->goalieMainLoop( ), step.strName );
    act->emptyQueue( );
  }
}

// The goal kick may be kicked again while the ball stays in the area, but
// not after a dash: a ball out of reach, or any ball after a dash, the
// goalkeeper only faces.
TEST_F( GoalieTest, TheGoalKickIsNotKickedAgainAfterADash )
{
  const VecPosition posAgent( -47, -9 );
  newCycle( PM_GOAL_KICK_LEFT, posAgent, 20 );
  wm( ).updateBallTouchForPlayMode( );
  placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
  kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_KICK, 10, 0 ) );
  ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );

  struct
  {
    const char *strName;
    bool        bDash;
    double      dBallDist;
    bool        bKick;
  } cases[] = { { "kickable, no dash: kicks", false, 0.5, true },
                { "out of reach: faces it", false, 2.0, false },
                { "kickable after a dash: faces it", true, 0.5, false } };
  for( const auto &c : cases )
  {
    newCycle( PM_GOAL_KICK_LEFT, posAgent, 20 );
    wm( ).updateBallTouchForPlayMode( );
    if( c.bDash )
      kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_DASH, 50 ) );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent, 0 );
    placeSeenBall( posAgent + VecPosition( c.dBallDist, 0 ) );
    setCyclesSinceCatch( 100 );
    // (the walk to a ball out of reach would be a dash)
    ASSERT_EQ( CMD_DASH,
               player
                 ->moveToPos( wm( ).getBallPos( ),
                              ps.getPlayerWhenToTurnAngle( ), 0.0, false, 1 )
                 .commandType );
    const SoccerCommand expected = c.bKick
                                     ? player->kickTo(
                                         VecPosition( -40, -23.66 ), 1.55 )
                                     : player->turnBodyToObject( OBJECT_BALL );
    expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
    act->emptyQueue( );
  }
}

// --------------------------------------- guard line and interception

struct GuardCase
{
  const char *strName;
  double      dBallX;
  double      dStamina;
  int         iExpected;   // 0 the guard dash, 1 at 0.65, 2 a turn to the ball
};

void PrintTo( const GuardCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieGuardLineTest
  : public GoalieTest,
    public ::testing::WithParamInterface<GuardCase>
{
};

// A ball outside the area that is not heading for the goal: the goalkeeper
// guards its line 2.5 m before the goal; far away (beyond x = 0) it rests
// below stamina 3500, in midfield it dashes at 0.65, near the area it rests
// below the recovery threshold + 800.
TEST_P( GoalieGuardLineTest, GuardsTheLineOrRests )
{
  const GuardCase &c = GetParam( );
  newCycle( PM_PLAY_ON, VecPosition( -50, 6 ), -90 );
  placeSeenBall( VecPosition( c.dBallX, 0 ) );
  setStamina( c.dStamina );
  SoccerCommand expected = player->defendGoalLine( 2.5 );
  ASSERT_EQ( CMD_DASH, expected.commandType );
  if( c.iExpected == 1 )
    expected.dPower *= 0.65;
  else if( c.iExpected == 2 )
    expected = player->turnBodyToObject( OBJECT_BALL );
  expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
}

INSTANTIATE_TEST_SUITE_P(
  Balls, GoalieGuardLineTest,
  ::testing::Values(
    GuardCase{ "far ball, tired", 0.1, 3499, 2 },
    GuardCase{ "far ball, rested", 0.1, 3500, 0 },
    GuardCase{ "midfield ball", 0.0, 3000, 1 },
    GuardCase{ "near ball, tired", -25, 1999, 2 },
    GuardCase{ "near ball, rested", -25, 2000, 0 } ),
  PrintedCaseName( ) );

// A ball the goalkeeper reaches first in its area is intercepted; near the
// goal the dash slows to 30 x the recovery below the recovery threshold
// + 200; another player reaching the ball first stops the interception.
TEST_F( GoalieTest, InterceptsInItsAreaUnlessTiredOrBeaten )
{
  const VecPosition posBall( -40, 3 );
  struct { const char *strName; double dStamina; bool bOpponent; } cases[] = {
    { "rested", 1400, false }, { "tired", 1399, false },
    { "beaten", 4000, true } };
  for( const auto &c : cases )
  {
    newCycle( PM_PLAY_ON, VecPosition( -46, 3 ), 0 );
    placeSeenBall( posBall );
    setStamina( c.dStamina );
    if( c.bOpponent )
      placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( 0.5, 0 ) );
    SoccerCommand expected = player->intercept( true );
    ASSERT_EQ( CMD_DASH, expected.commandType ) << c.strName;
    if( c.bOpponent )
      expected = player->defendGoalLine( 2.5 );
    else if( c.dStamina < 1400 )
      expected.dPower = 30 * wm( ).getAgentStamina( ).getRecovery( );
    expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
  }
}

// ------------------------------------------- ball heading for the goal

// A ball heading for the goal that another player reaches first: the
// goalkeeper runs along its body line to where the ball's path cuts the
// line 3 m before the goal line, and faces the ball once within 1 m of it.
// (The cut point is computed, so the test keeps 1 cm off the boundary.)
TEST_F( GoalieTest, RunsIntoThePathOfABallHeadingForTheGoal )
{
  const VecPosition posBall( -40, 6 );
  const VecPosition vel( -2.5, -1.0 );   // cuts x = -49.5 at y = 2.2
  const VecPosition posCut( -49.5, 2.2 );
  for( double dOff : { 1.01, 0.99 } )
  {
    newCycle( PM_PLAY_ON, posCut + VecPosition( 0, -dOff ), 90 );
    placeSeenBall( posBall, vel );
    placePlayer( OBJECT_OPPONENT_9, posBall + VecPosition( 0.5, 0 ) );
    ASSERT_TRUE( wm( ).isBallHeadingToGoal( ) );

    const SoccerCommand expected =
      dOff > 1.0
        ? player->moveToPosAlongLine( posCut, 90, 3.0, 1, 7.0, 12.0 )
        : player->turnBodyToObject( OBJECT_BALL );
    expectSameCommand( expected, player->goalieMainLoop( ),
                       "offset " + std::to_string( dOff ) );
  }
}

// A ball behind the goal line rolling parallel to it cuts no line there:
// the goalkeeper keeps its place and faces the ball instead of running to
// the centre spot.
TEST_F( GoalieTest, StaysForABallPathParallelToTheGoalLine )
{
  newCycle( PM_PLAY_ON, VecPosition( -48, 5 ), 90 );
  placeSeenBall( VecPosition( -52.6, 1 ), VecPosition( 0, 1.0 ) );
  ASSERT_TRUE( wm( ).isBallHeadingToGoal( ) );
  const SoccerCommand expected = player->turnBodyToObject( OBJECT_BALL );
  const SoccerCommand socToCentre = player->moveToPosAlongLine(
    VecPosition( 0, 0 ), 90, 3.0, 1, 7.0, 12.0 );
  ASSERT_FALSE( socToCentre.commandType == expected.commandType &&
                socToCentre.dAngle == expected.dAngle );
  expectSameCommand( expected, player->goalieMainLoop( ), "parallel path" );
}

// -------------------------------------------------------- final view

struct ViewCase
{
  const char *strName;
  VecPosition posBall;
  const char *strView;     // the change_view sent, or nullptr for none
};

void PrintTo( const ViewCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieViewTest
  : public GoalieTest,
    public ::testing::WithParamInterface<ViewCase>
{
};

// Wide with the ball beyond x = -25, narrow with it in the own penalty
// area, else normal (the agent's view is normal: nothing to change).
TEST_P( GoalieViewTest, ChoosesTheViewByTheBall )
{
  const ViewCase &c = GetParam( );
  newCycle( PM_PLAY_ON, VecPosition( -50, 0 ) );
  placeSeenBall( c.posBall );
  player->goalieMainLoop( );
  const std::string strSent = sentCommands( );
  if( c.strView == nullptr )
    EXPECT_FALSE( contains( strSent, "change_view" ) ) << strSent;
  else
    EXPECT_TRUE( contains( strSent, c.strView ) ) << strSent;
}

INSTANTIATE_TEST_SUITE_P(
  Views, GoalieViewTest,
  ::testing::Values(
    ViewCase{ "beyond -25", VecPosition( -24.9, 10 ),
              "(change_view wide high)" },
    ViewCase{ "at -25", VecPosition( -25, 10 ), nullptr },
    ViewCase{ "in the area", VecPosition( -40, 10 ),
              "(change_view narrow high)" } ),
  PrintedCaseName( ) );

// ------------------------------------------------------ own goal kick

// The goal kick restarts the count of cycles since the catch; the
// goalkeeper scans up to 60 of them (fewer in proportion when the server
// drops the ball before 200 cycles), then passes to (-40, 23.66 s) when no
// opponent is within 3.5 m of it, else clears.
TEST_F( GoalieTest, TakesTheGoalKickByItsTimetable )
{
  const VecPosition posAgent( -47, -9 );
  const VecPosition posTarget( -40, -23.66 );
  struct
  {
    const char *strName;
    int         iDropBallTime;
    int         iCycles;
    double      dOppDist;
    bool        bScan;
  } cases[] = { { "scans up to 60 cycles", 200, 60, 100, true },
                { "passes to a free target", 200, 61, 3.6, false },
                { "clears with the target covered", 200, 61, 3.4, false },
                { "no drop: scans up to 60 cycles", 0, 60, 100, true },
                { "no drop: passes after 60", 0, 61, 100, false },
                { "drop at 150: scans up to 45 cycles", 150, 45, 100, true },
                { "drop at 150: passes after 45", 150, 46, 100, false },
                { "drop at 100: scans up to 30 cycles", 100, 30, 100, true },
                { "drop at 100: passes after 30", 100, 31, 100, false } };
  for( const auto &c : cases )
  {
    ss.setDropBallTime( c.iDropBallTime );
    newCycle( PM_GOAL_KICK_LEFT, posAgent, 20 );
    placeSeenBall( posAgent + VecPosition( 0.5, 0 ) );
    setCyclesSinceCatch( c.iCycles );
    placePlayer( OBJECT_OPPONENT_9, posTarget + VecPosition( c.dOppDist, 0 ) );

    SoccerCommand expected;
    if( c.bScan )
      expected = player->shakeBody( );
    else if( c.dOppDist >= 3.5 )
      expected = player->kickTo( posTarget, 1.55 );
    else
      expected = player->clearBall( CLEAR_BALL_DEFENSIVE, SIDE_ILLEGAL,
                                    nullptr );
    expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
  }
}

// With the ball kickable and stamina below 3500 the goalkeeper only sends
// a neck turn of 0 and asks for the normal view, whatever the ball.
TEST_F( GoalieTest, RestsAtTheGoalKickWhenTired )
{
  newCycle( PM_GOAL_KICK_LEFT, VecPosition( -47, -9 ) );
  wm( ).agentRecord( ).setViewAngle( VA_WIDE );
  placeSeenBall( VecPosition( -46.5, -9 ) );
  setCyclesSinceCatch( 100 );
  setStamina( 3499 );
  const SoccerCommand soc = player->goalieMainLoop( );
  EXPECT_EQ( CMD_TURNNECK, soc.commandType );
  EXPECT_EQ( 0.0, soc.dAngle );
  EXPECT_EQ( "(turn_neck 0)(change_view normal high)", sentCommands( ) );
}

// A goal-kick ball out of reach: the goalkeeper behind it (as seen from the
// opponents' goal) walks straight to it, one beside it goes around it to
// the point behind it; each dash at 0.4 of its power.
TEST_F( GoalieTest, WalksToTheGoalKickBall )
{
  const VecPosition posBall( -47, 9.16 );
  const double      dKick = ss.getMaximalKickDist( );
  struct { const char *strName; VecPosition posAgent; bool bAround; } cases[] = {
    { "behind the ball", posBall + VecPosition( -5, 1 ), false },
    { "beside the ball", posBall + VecPosition( 0, 3 ), true } };
  for( const auto &c : cases )
  {
    newCycle( PM_GOAL_KICK_LEFT, c.posAgent,
              ( posBall - c.posAgent ).getDirection( ) );
    placeSeenBall( posBall );
    SoccerCommand expected =
      c.bAround
        ? player->getOverObstaclesAction(
            Circle( posBall, dKick ),
            posBall + VecPosition( 1.1 * dKick, 180.0, POLAR ) )
        : player->moveToPos( posBall, ps.getPlayerWhenToTurnAngle( ), 0.0,
                             false, 1 );
    ASSERT_TRUE( c.bAround || expected.commandType == CMD_DASH ) << c.strName;
    if( expected.commandType == CMD_DASH )
      expected.dPower *= 0.4;
    expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
  }
}

// ------------------------------------------------------ own free kick

struct TimetableCase
{
  const char *strName;
  int         iDropBallTime;  // announced by the server
  int         iCycles;        // since the catch
  VecPosition posAgent;
  bool        bCovered;     // an opponent in the cone towards the target
  int         iExpected;    // 0 shake, 1 turn, 2 move right top,
                            // 3 move left top, 4 pass, 5 clear
};

void PrintTo( const TimetableCase &c, std::ostream *os )
{
  *os << c.strName;
}

class GoalieFreeKickTimetableTest
  : public GoalieTest,
    public ::testing::WithParamInterface<TimetableCase>
{
};

// With the ball in its hands the goalkeeper scans until 114 cycles after
// the catch, carries the ball to the right point at 10 and to the left one
// at 115, turns towards (-30, 30 s) until 120 and then passes there when the
// way is free (from the left half only), else clears near the left point or
// moves there; at 125 it carries the ball to the right point once more.
// A server that drops the ball before 200 cycles shortens the two waits
// before the moves in proportion; the steps after the second move keep
// their lengths.
TEST_P( GoalieFreeKickTimetableTest, FollowsTheTimetable )
{
  const TimetableCase &c = GetParam( );
  ss.setDropBallTime( c.iDropBallTime );
  newCycle( PM_FREE_KICK_LEFT, c.posAgent, 10 );
  placeSeenBall( c.posAgent + VecPosition( 0.4, 0.1 ) );
  setCyclesSinceCatch( c.iCycles );
  const VecPosition posTarget( -30, 30 * sign( c.posAgent.getY( ) ) );
  if( c.bCovered )
    placePlayer( OBJECT_OPPONENT_9, ( c.posAgent + posTarget ) / 2 );

  SoccerCommand expected;
  switch( c.iExpected )
  {
    case 0:  expected = player->shakeBody( );                       break;
    case 1:  expected = player->turnBodyToPoint( posTarget, 1 );    break;
    case 2:  expected = moveCommand( POS_RIGHT_TOP );               break;
    case 3:  expected = moveCommand( POS_LEFT_TOP );                break;
    case 4:  expected = player->kickTo( posTarget, 1.5 );           break;
    default: expected = player->clearBall( CLEAR_BALL_DEFENSIVE,
                                           SIDE_ILLEGAL, nullptr ); break;
  }
  expectSameCommand( expected, player->goalieMainLoop( ), c.strName );
}

INSTANTIATE_TEST_SUITE_P(
  Steps, GoalieFreeKickTimetableTest,
  ::testing::Values(
    TimetableCase{ "scan after the catch", 200, 1, VecPosition( -45, -3 ),
                   false, 0 },
    TimetableCase{ "first move", 200, 10, VecPosition( -45, -3 ), false, 2 },
    TimetableCase{ "scan", 200, 114, POS_RIGHT_TOP, false, 0 },
    TimetableCase{ "second move", 200, 115, POS_RIGHT_TOP, false, 3 },
    TimetableCase{ "turn to the target", 200, 116, POS_LEFT_TOP, false, 1 },
    TimetableCase{ "last turn", 200, 120, POS_LEFT_TOP, false, 1 },
    TimetableCase{ "pass", 200, 121, POS_LEFT_TOP, false, 4 },
    TimetableCase{ "clear at the left point", 200, 121, POS_LEFT_TOP, true, 5 },
    TimetableCase{ "to the left point first", 200, 121,
                   POS_LEFT_TOP + VecPosition( 0, 2 ), true, 3 },
    TimetableCase{ "no pass from the right half", 200, 122, POS_RIGHT_TOP,
                   false, 3 },
    TimetableCase{ "third move", 200, 125, POS_LEFT_TOP, false, 2 },
    TimetableCase{ "pass later", 200, 126, POS_LEFT_TOP, false, 4 },
    TimetableCase{ "no drop: second move", 0, 115, POS_RIGHT_TOP, false, 3 },
    TimetableCase{ "drop at 100: scan", 100, 4, VecPosition( -45, -3 ), false,
                   0 },
    TimetableCase{ "drop at 100: first move", 100, 5, VecPosition( -45, -3 ),
                   false, 2 },
    TimetableCase{ "drop at 100: scan before the second move", 100, 56,
                   POS_RIGHT_TOP, false, 0 },
    TimetableCase{ "drop at 100: second move", 100, 57, POS_RIGHT_TOP, false,
                   3 },
    TimetableCase{ "drop at 100: turn to the target", 100, 58, POS_LEFT_TOP,
                   false, 1 },
    TimetableCase{ "drop at 100: last turn", 100, 62, POS_LEFT_TOP, false, 1 },
    TimetableCase{ "drop at 100: pass", 100, 63, POS_LEFT_TOP, false, 4 },
    TimetableCase{ "drop at 100: third move", 100, 67, POS_LEFT_TOP, false, 2 },
    TimetableCase{ "drop at 100: pass later", 100, 68, POS_LEFT_TOP, false,
                   4 } ),
  PrintedCaseName( ) );

// A free-kick ball out of reach is walked to only inside the zone x < -36,
// |y| < 20.16; in the next cycle, once kickable and at least 5 cycles after
// the last catch, the goalkeeper lays it 1.3 m ahead with end speed 0.3.
TEST_F( GoalieTest, WalksToAFreeKickBallInItsZoneAndLaysItAhead )
{
  newCycle( PM_FREE_KICK_LEFT, VecPosition( -45, 0 ), 0 );
  placeSeenBall( VecPosition( -36, 5 ) );
  expectSameCommand( player->turnBodyToObject( OBJECT_BALL ),
                     player->goalieMainLoop( ), "ball at x = -36" );

  newCycle( PM_FREE_KICK_LEFT, VecPosition( -45, 0 ), 0 );
  placeSeenBall( VecPosition( -40, 2 ) );
  SoccerCommand expected = player->moveToPos(
    VecPosition( -40, 2 ), ps.getPlayerWhenToTurnAngle( ), 0.0, false, 1 );
  if( expected.commandType == CMD_DASH )
    expected.dPower *= 0.4;
  expectSameCommand( expected, player->goalieMainLoop( ), "walk" );

  // the next cycle, kickable
  setCurrentTime( iCycle + 1 );
  setSeeAtCurrentTime( );
  const VecPosition posAgent( -40.6, 2 );
  placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent, 0 );
  placeSeenBall( VecPosition( -40, 2.3 ) );
  setCyclesSinceCatch( 5 );
  const VecPosition posAhead =
    posAgent +
    VecPosition( 1.3, ( VecPosition( -40, 2.3 ) - posAgent ).getDirection( ),
                 POLAR );
  expectSameCommand( player->kickTo( posAhead, 0.3 ), player->goalieMainLoop( ),
                     "lay ahead" );
}

// A lay-ahead kick that missed (the model had the ball within reach, the
// server did not, and the free kick stands) is sent again in the next
// cycle: the ball is not in the goalkeeper's hands, so the timetable's
// move to the left point would be refused until the referee drops the
// ball.
TEST_F( GoalieTest, LaysTheBallAheadAgainWhenTheKickMissedIt )
{
  const VecPosition posBall( -46, 8 );
  newCycle( PM_FREE_KICK_LEFT, VecPosition( -48.5, 8 ), 0 );
  placeSeenBall( posBall );
  ASSERT_EQ( CMD_DASH, player->goalieMainLoop( ).commandType ) << "walk";

  for( int i = 1; i <= 2; i++ )
  {
    setCurrentTime( iCycle + i );
    setSeeAtCurrentTime( );
    const VecPosition posAgent( -47.0, 7.7 );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent, 20 );
    placeSeenBall( posBall );
    ASSERT_TRUE( wm( ).isBallKickable( ) );
    ASSERT_EQ( 1000, wm( ).getTimeSinceLastCatch( ) );  // never caught
    const VecPosition posAhead = posAgent +
                                 VecPosition(
                                   1.3, ( posBall - posAgent ).getDirection( ),
                                   POLAR );
    expectSameCommand( player->kickTo( posAhead, 0.3 ),
                       player->goalieMainLoop( ),
                       i == 1 ? "lay ahead" : "lay ahead again" );
  }
}

// ------------------------ its own set-play kick, from the server's texts

namespace
{
// What the goalkeeper hears and sees in the cycle of its set-play kick:
// the listener sets the play mode at once when the referee is heard, the
// main thread updates after each body sense and the first see of a cycle.
struct KickCycleCase
{
  const char *strName;
  bool        bSeeBeforeKick;  // the cycle's see comes before the kick
  bool        bSeeAfterHear;   // ... or after the referee's play on
};

void PrintTo( const KickCycleCase &c, std::ostream *os )
{
  *os << c.strName;
}

std::string objectName( ObjectT o )
{
  char str[MAX_OBJECT_STR];
  return SoccerTypes::getObjectStr( str, o );
}
}

// The goalkeeper fed with the server's texts through a sense handler.
class GoalieServerTextTest : public GoalieTest
{
protected:
  std::unique_ptr<SenseHandler> sense;
  int iKicks = 0, iDashes = 0, iTurns = 0, iNecks = 0, iViews = 0;

  // The cycle of the set-play kick in a run: the update keeps its message
  // times for the whole run, so each test plays in cycles of its own.
  static int newKickCycle( )
  {
    static int iRun = 0;
    return 4529 + 1000 * iRun++;
  }

  // The own free kick after an opponent's offside: the ball in the area,
  // an opponent watching from outside it.
  const VecPosition posFreeKickBall = VecPosition( -43.8, 3.9 );
  const VecPosition posOpponent     = VecPosition( -33, 10 );

  // The see of cycle iTime shows the agent and the ball where the model
  // has them: play goes on and the ball lies within reach of the
  // goalkeeper's hands.
  void seeCatchableBallInPlayOn( int iTime )
  {
    see( iTime, wm( ).getAgentGlobalPosition( ),
         wm( ).getAgentGlobalVelocity( ), wm( ).getBallPos( ),
         wm( ).getGlobalVelocity( OBJECT_BALL ), posOpponent );
    EXPECT_TRUE( wm( ).waitForNewInformation( ) );
    EXPECT_TRUE( wm( ).updateAll( ) );
    ASSERT_EQ( PM_PLAY_ON, wm( ).getPlayMode( ) );
    ASSERT_TRUE( wm( ).isBallCatchable( ) );
  }

  // The referee's offside and free kick, then in cycle T - 1 the goalkeeper,
  // 1.2 m from the ball, walks to it.
  void walkToOwnFreeKick( int T )
  {
    receive( "(hear " + std::to_string( T - 29 ) + " referee offside_r)" );
    receive( "(hear " + std::to_string( T - 19 ) + " referee free_kick_l)" );
    senseBody( T - 1, 0.0 );
    update( );
    see( T - 1, VecPosition( -45.0, 3.9 ), VecPosition( 0, 0 ), posFreeKickBall,
         VecPosition( 0, 0 ), posOpponent );
    ASSERT_EQ( CMD_DASH, update( ).commandType ) << "the walk to the ball";
  }

  GoalieServerTextTest( )
  {
    // a send alarm armed by a body sense stays far in the future
    ss.setSimulatorStep( 100000 );
    sense = std::make_unique<SenseHandler>( &connection, &wm( ), &ss, &ps );
    receive( "(init l 1 before_kick_off)" );
  }

  void receive( const std::string &strMsg )
  {
    std::vector<char> buf( WorldModel::MAX_MSG, '\0' );
    std::copy( strMsg.begin( ), strMsg.end( ), buf.begin( ) );
    sense->analyzeMessage( buf.data( ) );
  }

  // The main thread's step after a body sense or a see: the update, the
  // decision, and the queue sent unless it went out in this cycle.
  SoccerCommand update( )
  {
    EXPECT_TRUE( wm( ).waitForNewInformation( ) );
    EXPECT_TRUE( wm( ).updateAll( ) );
    const SoccerCommand soc = player->goalieMainLoop( );
    if( act->sendCommands( ) )
      countSent( server.receive( ) );
    act->emptyQueue( );
    return soc;
  }

  void countSent( const std::string &str )
  {
    iKicks += contains( str, "(kick " );
    iDashes += contains( str, "(dash " );
    iTurns += contains( str, "(turn " );
    iNecks += contains( str, "(turn_neck " );
    iViews += contains( str, "(change_view " );
  }

  // The body sense of cycle iCycle, its counters those of the commands
  // sent, the agent's speed along the x axis (body and neck along it).
  void senseBody( int iCycle, double dSpeed )
  {
    char str[512];
    std::snprintf(
      str, sizeof( str ),
      "(sense_body %d (view_mode high normal) (stamina %.0f 1) (speed %.2f 0)"
      " (head_angle 0) (kick %d) (dash %d) (turn %d) (say 0) (turn_neck %d)"
      " (catch 0) (move 0) (change_view %d))",
      iCycle, ss.getStaminaMax( ), dSpeed, iKicks, iDashes, iTurns, iNecks,
      iViews );
    receive( str );
  }

  // A see of cycle iCycle from the agent at posAgent with its neck along
  // the x axis: the flags in front, the ball at posBall with velocity
  // velBall (the agent moving with velAgent) and opponent 9 at posOpp.
  void see( int iCycle, VecPosition posAgent, VecPosition velAgent,
            VecPosition posBall, VecPosition velBall, VecPosition posOpp )
  {
    std::string str = "(see " + std::to_string( iCycle );
    for( int i = OBJECT_GOAL_L; i <= OBJECT_FLAG_C; i++ )
    {
      const ObjectT     o   = static_cast<ObjectT>( i );
      const VecPosition rel = SoccerTypes::getGlobalPositionFlag( o,
                                                                  SIDE_LEFT ) -
                              posAgent;
      if( !SoccerTypes::isFlag( o ) || std::fabs( rel.getDirection( ) ) > 45.0 )
        continue;
      str += " (" + objectName( o ) + " " + number( rel.getMagnitude( ) ) +
             " " + number( rel.getDirection( ) ) + ")";
    }
    const VecPosition relBall  = posBall - posAgent;
    const VecPosition velRel   = velBall - velAgent;
    const double      dBall    = relBall.getMagnitude( );
    const double      dDistChg = ( relBall.getX( ) * velRel.getX( ) +
                              relBall.getY( ) * velRel.getY( ) ) /
                            dBall;
    const double dDirChg = Rad2Deg(
      ( relBall.getX( ) * velRel.getY( ) - relBall.getY( ) * velRel.getX( ) ) /
      ( dBall * dBall ) );
    str += " ((b) " + number( dBall ) + " " +
           number( relBall.getDirection( ) ) + " " + number( dDistChg ) + " " +
           number( dDirChg ) + ")";
    const VecPosition relOpp = posOpp - posAgent;
    str += " ((p \"opp\" 9) " + number( relOpp.getMagnitude( ) ) + " " +
           number( relOpp.getDirection( ) ) + "))";
    receive( str );
  }

  static std::string number( double d )
  {
    char str[32];
    std::snprintf( str, sizeof( str ), "%.2f", d );
    return str;
  }
};

class GoalieKickCycleTest : public GoalieServerTextTest,
                            public ::testing::WithParamInterface<KickCycleCase>
{
};

// After an opponent's offside the goalkeeper walks to the free-kick ball in
// its area and lays it ahead; the referee calls play on in the kick's
// cycle, before the body sense that confirms the kick, and the cycle's see
// may come before the kick or after the referee. The ball lies within
// reach of its hands after the kick: it does not catch it.
TEST_P( GoalieKickCycleTest, DoesNotCatchAfterItsOwnFreeKick )
{
  const KickCycleCase &c = GetParam( );
  const int            T = newKickCycle( );
  ASSERT_NO_FATAL_FAILURE( walkToOwnFreeKick( T ) );

  senseBody( T, 0.35 );
  SoccerCommand soc          = update( );
  VecPosition       posAgent     = wm( ).getAgentGlobalPosition( );
  const VecPosition velAgent = wm( ).getAgentGlobalVelocity( );
  if( c.bSeeBeforeKick )
  {
    see( T, posAgent, velAgent, posFreeKickBall, VecPosition( 0, 0 ),
         posOpponent );
    soc = update( );
  }
  ASSERT_EQ( CMD_KICK, soc.commandType ) << "the lay-ahead kick";
  ASSERT_EQ( 1, iKicks );
  receive( "(hear " + std::to_string( T ) + " referee play_on)" );
  if( c.bSeeAfterHear )
  {
    see( T, posAgent, velAgent, posFreeKickBall, VecPosition( 0, 0 ),
         posOpponent );
    update( );
  }

  senseBody( T + 1, 0.35 * ss.getPlayerDecay( ) );
  update( );
  EXPECT_EQ( OBJECT_TEAMMATE_1, wm( ).getLastBallToucher( ) );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  ASSERT_NO_FATAL_FAILURE( seeCatchableBallInPlayOn( T + 1 ) );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  EXPECT_NE( CMD_CATCH, player->goalieMainLoop( ).commandType );
}

INSTANTIATE_TEST_SUITE_P(
  Sequences, GoalieKickCycleTest,
  ::testing::Values( KickCycleCase{ "see, kick, play on, sense", true, false },
                     KickCycleCase{ "kick, play on, sense", false, false },
                     KickCycleCase{ "kick, play on, see, sense", false,
                                    true } ),
  PrintedCaseName( ) );

// ------------------- its own set-play kick, not confirmed as a touch

namespace
{
// Who touches the ball after the goalkeeper's free kick, and whether the
// goalkeeper may then catch it.
struct UnconfirmedKickCase
{
  const char *strName;
  ObjectT     objToucher;  // OBJECT_ILLEGAL: nobody
  bool        bCatch;
  bool        bDropBall = false;  // the referee drops the ball first
};

void PrintTo( const UnconfirmedKickCase &c, std::ostream *os )
{
  *os << c.strName;
}
}

class GoalieUnconfirmedKickTest
  : public GoalieServerTextTest,
    public ::testing::WithParamInterface<UnconfirmedKickCase>
{
};

// The goalkeeper lays its free-kick ball ahead in the first cycle it can
// kick it; the see after the kick shows the ball just beyond its kicking
// distance, so the body sense that follows confirms no touch. The kick it
// sent still keeps the ball out of its hands until another player has
// touched it (an opponent's touch frees it, a teammate's is a back pass)
// or the referee has dropped the ball.
TEST_P( GoalieUnconfirmedKickTest, DoesNotCatchUntilAnotherPlayerTouchedIt )
{
  const UnconfirmedKickCase &c = GetParam( );
  const int                  T = newKickCycle( );
  ASSERT_NO_FATAL_FAILURE( walkToOwnFreeKick( T ) );

  senseBody( T, 0.35 );
  ASSERT_EQ( CMD_KICK, update( ).commandType ) << "the lay-ahead kick";
  ASSERT_EQ( 1, iKicks );
  VecPosition       posAgent = wm( ).getAgentGlobalPosition( );
  const VecPosition velAgent = wm( ).getAgentGlobalVelocity( );
  receive( "(hear " + std::to_string( T ) + " referee play_on)" );
  const VecPosition posSeen = posAgent +
                              VecPosition(
                                wm( ).getMaximalKickDist( ) + 0.1,
                                ( posFreeKickBall - posAgent ).getDirection( ),
                                POLAR );
  see( T, posAgent, velAgent, posSeen, VecPosition( 0, 0 ), posOpponent );
  update( );

  senseBody( T + 1, 0.35 * ss.getPlayerDecay( ) );
  update( );
  ASSERT_NE( OBJECT_TEAMMATE_1, wm( ).getLastBallToucher( ) )
    << "the kick is not confirmed as a touch";
  ASSERT_FALSE( wm( ).isAgentSetPlayKicker( ) );
  ASSERT_NO_FATAL_FAILURE( seeCatchableBallInPlayOn( T + 1 ) );
  EXPECT_NE( CMD_CATCH, player->goalieMainLoop( ).commandType );
  act->emptyQueue( );

  // two cycles on the toucher, on the side away from the goalkeeper, kicks
  // the ball lying before it along the x axis
  if( c.bDropBall )
  {
    receive( "(hear " + std::to_string( T + 2 ) + " referee drop_ball)" );
    receive( "(hear " + std::to_string( T + 2 ) + " referee play_on)" );
  }
  setCurrentTime( T + 3 );
  posAgent                  = wm( ).getAgentGlobalPosition( );
  const VecPosition posKick = wm( ).getBallPos( );
  if( c.objToucher != OBJECT_ILLEGAL )
  {
    VecPosition posAway = posKick - posAgent;
    posAway.normalize( );
    placePlayer( c.objToucher, posKick + posAway * 0.5 );
    kvo_test::seeBallKickedAlong(
      wm( ), ss, { posKick, posKick + VecPosition( 1.5, 0 ) } );
    ASSERT_EQ( c.objToucher, wm( ).getLastBallToucher( ) );
  }
  setSeeAtCurrentTime( );
  placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posAgent, 0 );
  setCyclesSinceCatch( 1000 );
  placeSeenBall( posAgent + VecPosition( 0.8, 0 ) );
  ASSERT_TRUE( wm( ).isBallCatchable( ) );
  const SoccerCommand soc = player->goalieMainLoop( );
  if( c.bCatch )
    expectSameCommand( player->catchBall( ), soc, c.strName );
  else
    EXPECT_NE( CMD_CATCH, soc.commandType ) << c.strName;
}

INSTANTIATE_TEST_SUITE_P(
  Touches, GoalieUnconfirmedKickTest,
  ::testing::Values(
    UnconfirmedKickCase{ "nobody else", OBJECT_ILLEGAL, false },
    UnconfirmedKickCase{ "an opponent", OBJECT_OPPONENT_9, true },
    UnconfirmedKickCase{ "a teammate", OBJECT_TEAMMATE_4, false },
    UnconfirmedKickCase{ "a drop ball", OBJECT_ILLEGAL, true, true } ),
  PrintedCaseName( ) );
