// The agent's say messages, its penalty shoot-out and the dash power of its
// positioning runs.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "ActHandler.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "SeenPosition.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "adjuststamina.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The integer part of d, with d first brought into [dMin, dMax], so that
// neither a far value nor a NaN reaches the conversion.
int truncWithin( double d, double dMin, double dMax )
{
  if( !( d >= dMin ) )
    d = dMin;
  if( d > dMax )
    d = dMax;
  return static_cast<int>( d );
}

// The letter of an offside x: 'a' .. 'z' for 0 .. 25, 'A' .. 'Z' for
// 26 .. 51; lower values give 'a', higher 'Z'.
char offsideLetter( int x )
{
  if( x < 26 )
    return static_cast<char>( 'a' + std::max( x, 0 ) );
  return static_cast<char>( 'A' + std::min( x - 26, 25 ) );
}

// The cycle letter 'a' .. 'j' of a cycle.
char cycleLetter( int iCycle )
{
  return static_cast<char>( 'a' + ( ( iCycle % 10 ) + 10 ) % 10 );
}

// Writes a value 0 .. 99 as two decimal digits.
void writeTwoDigits( char *str, int iValue )
{
  iValue = std::min( std::max( iValue, 0 ), 99 );
  str[0] = static_cast<char>( '0' + iValue / 10 );
  str[1] = static_cast<char>( '0' + iValue % 10 );
}

// A coordinate shifted by dOffset and rounded, within 0 .. 99.
int encodeCoordinate( double d, double dOffset )
{
  return truncWithin( std::rint( d + dOffset ), 0.0, 99.0 );
}

// A velocity component in tenths above -2.7, within 0 .. 99.
int encodeVelocity( double d )
{
  return truncWithin( ( d + 2.7 ) * 10.0, 0.0, 99.0 );
}

bool isDefender( PlayerT pt )
{
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER ||
         pt == PT_DEFENDER_WING;
}
}

// ======================================================= say messages

bool Player::shallISaySomething( SoccerCommand socPri )
{
  bool bReturn = WM->getCurrentTime( ) - m_timeLastSay >= SS->getHearDecay( );
  // The situation test runs in every case (it logs its choice).
  bReturn = amIAgentToSaySomething( socPri ) && bReturn;
  return bReturn && WM->getCurrentCycle( ) > 0;
}

bool Player::amIAgentToSaySomething( SoccerCommand soc )
{
  const double dVisible = SS->getVisibleDistance( );
  double dDist = 0.0;
  const ObjectT objTeam = WM->getClosestInSetTo( OBJECT_SET_TEAMMATES,
                                                 OBJECT_BALL, &dDist );
  if( objTeam != OBJECT_ILLEGAL && dDist < dVisible &&
      objTeam != WM->getAgentObjectType( ) )
    return false;   // that teammate speaks

  const VecPosition posBallNow = WM->getBallPos( );
  if( posBallNow.getX( ) < -32 && WM->getConfidence( OBJECT_BALL ) > 0.96 &&
      WM->getPlayerNumber( ) == 6 && WM->getCurrentCycle( ) % 3 == 0 )
  {
    Log.log( 600, "player 6 is going to communicate attacker info" );
    return true;
  }

  VecPosition posBall, velBall;
  WM->predictBallInfoAfterCommand( soc, &posBall, &velBall );
  const VecPosition posAgent = WM->predictAgentPosAfterCommand( soc );

  const Time   timeNow    = WM->getCurrentTime( );
  const double dBallDist  = WM->getRelativeDistance( OBJECT_BALL );
  const bool   bSeenNow   = WM->getTimeLastSeen( OBJECT_BALL ) == timeNow;
  if( WM->getTimeChangeInformation( OBJECT_BALL ) == timeNow &&
      dBallDist < 20.0 && bSeenNow )
    return true;
  if( dBallDist < dVisible && bSeenNow )
    return true;
  if( dBallDist > SS->getMaximalKickDist( ) )
    return false;
  // The ball is kickable: speak when the command takes it out of reach.
  return posBall.getDistanceTo( posAgent ) > SS->getMaximalKickDist( );
}

bool Player::sayBallStatus( char *strMsg )
{
  VecPosition posBall = WM->getGlobalPosition( OBJECT_BALL );
  VecPosition velBall = WM->getGlobalVelocity( OBJECT_BALL );
  int iDiff = 0;
  const SoccerCommand soc = ACT->getPrimaryCommand( );

  if( WM->getRelativeDistance( OBJECT_BALL ) < SS->getMaximalKickDist( ) )
  {
    if( soc.commandType == CMD_KICK )
    {
      VecPosition posPred, velPred;
      WM->predictBallInfoAfterCommand( soc, &posPred, &velPred );
      const VecPosition posAgent = WM->predictAgentPos( 1, 0 );
      if( posPred.getDistanceTo( posAgent ) >
          SS->getMaximalKickDist( ) + 0.2 )
      {
        posBall = posPred;
        velBall = velPred;
        iDiff   = 1;
      }
    }
    if( iDiff == 0 )
      velBall = VecPosition( 0, 0 );
  }

  Log.log( 600, "create comm. ball after: (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d",
           posBall.getX( ), posBall.getY( ), velBall.getX( ),
           velBall.getY( ), iDiff );
  return makeBallInfo( posBall, velBall, iDiff, strMsg );
}

bool Player::makeBallInfo( VecPosition posBall, VecPosition velBall,
                           int iDiff, char *strMsg )
{
  if( strMsg == nullptr )
    return false;
  const int iOffside = truncWithin( WM->getOffsideX( false ) - 1.0,
                                    -1000.0, 1000.0 );
  strMsg[0] = cycleLetter( WM->getCurrentCycle( ) + iDiff );
  strMsg[1] = iOffside > 25
                ? static_cast<char>( 'A' + std::min( iOffside - 26, 25 ) )
                : static_cast<char>( 'a' + std::max( iOffside, 0 ) );
  writeTwoDigits( strMsg + 2, encodeCoordinate( posBall.getX( ), 48.0 ) );
  writeTwoDigits( strMsg + 4, encodeCoordinate( posBall.getY( ), 34.0 ) );
  writeTwoDigits( strMsg + 6, encodeVelocity( velBall.getX( ) ) );
  writeTwoDigits( strMsg + 8, encodeVelocity( velBall.getY( ) ) );
  strMsg[10] = '\0';
  Log.log( 6560, "say (%d) %s\n", WM->getPlayerNumber( ), strMsg );
  return true;
}

void Player::sayOppAttackerStatus( char *strMsg )
{
  if( strMsg == nullptr )
    return;
  const int iOffside = truncWithin( WM->getOffsideX( true ), -1000.0,
                                    1000.0 );
  strMsg[0] = cycleLetter( WM->getCurrentCycle( ) );
  strMsg[1] = offsideLetter( iOffside );
  strMsg[2] = '\0';

  const VecPosition posGoalArea( -41.5, 0 );
  double dDist = 0.0;
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                posGoalArea, &dDist );
  if( objOpp == OBJECT_ILLEGAL || dDist >= 20.0 )
    return;
  const VecPosition posOpp = WM->getGlobalPosition( objOpp );
  if( std::fabs( posOpp.getY( ) ) > 10.0 )
    return;
  const int iIndex = SoccerTypes::getIndex( objOpp );
  if( iIndex < 0 || iIndex > 10 )
    return;
  // Within 20 m of the point and 10 m of the centre line, both numbers
  // have at most three digits.
  snprintf( strMsg + 2, 14, "%c%d %d", static_cast<char>( 'a' + iIndex ),
            truncWithin( std::fabs( posOpp.getX( ) ) * 10.0, 0.0, 999.0 ),
            truncWithin( posOpp.getY( ) * 10.0, -999.0, 999.0 ) );
}

void Player::makeSayMessage( char *strMsg )
{
  strMsg[0] = '\0';
  if( WM->getPlayerNumber( ) == 6 && WM->getBallPos( ).getX( ) < -32 )
    sayOppAttackerStatus( strMsg );
  else
    sayBallStatus( strMsg );
}

// ================================================== penalty shoot-out

double Player::getPenaltySign( ) const
{
  return WM->getSidePenalty( ) != WM->getSide( ) ? 1.0 : -1.0;
}

VecPosition Player::getPenaltySpot( ) const
{
  return VecPosition( ( 52.5 - SS->getPenDistX( ) ) * getPenaltySign( ), 0 );
}

SoccerCommand Player::penaltyKickerCommand( VecPosition posSpot, double dSign,
                                            VecPosition *posTarget )
{
  const PlayModeT   pm       = WM->getPlayMode( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  *posTarget = posSpot;

  if( pm == PM_PENALTY_SETUP_LEFT || pm == PM_PENALTY_SETUP_RIGHT )
  {
    *posTarget = posSpot - VecPosition( 2.0 * dSign, 0 );
    if( std::fabs( posAgent.getX( ) ) > std::fabs( posTarget->getX( ) ) )
      *posTarget = posSpot;
    if( posAgent.getDistanceTo( *posTarget ) < 0.6 )
    {
      *posTarget = posSpot;
      const AngDeg angDiff = VecPosition::normalizeAngle(
        ( posSpot - posAgent ).getDirection( ) -
        WM->getAgentGlobalBodyAngle( ) );
      if( std::fabs( angDiff ) > 20.0 )
        return turnBodyToPoint( posSpot );
    }
    return SoccerCommand( CMD_ILLEGAL );
  }

  if( pm >= PM_PENALTY_READY_LEFT && pm <= PM_PENALTY_TAKEN_RIGHT &&
      WM->isBallKickable( ) )
  {
    const ObjectT     objGoalie = WM->getOppGoalieType( );
    const VecPosition posGoalie = WM->getGlobalPosition( objGoalie );
    double dY;
    if( std::fabs( posGoalie.getY( ) ) < 1.5 )
      dY = WM->getGlobalBodyAngle( objGoalie ) < 0 ? 6.0 : -6.0;
    else
      dY = posGoalie.getY( ) < 0 ? 6.0 : -6.0;
    return kickTo( VecPosition( 52.5 * dSign, dY ), 2.7 );
  }
  return SoccerCommand( CMD_ILLEGAL );
}

SoccerCommand Player::penaltyGoalieCommand( VecPosition posSpot, double dSign,
                                            VecPosition *posTarget )
{
  if( WM->getAgentViewAngle( ) != VA_NARROW )
    ACT->putCommandInQueue( SoccerCommand( CMD_CHANGEVIEW, VA_NARROW,
                                           VQ_HIGH ) );
  *posTarget = posSpot;
  const PlayModeT pm = WM->getPlayMode( );
  if( WM->isPenaltyThem( pm ) )
  {
    *posTarget = VecPosition( 49.0 * dSign, 0 );
    if( SS->getPenAllowMultKicks( ) )
    {
      if( WM->getAgentGlobalPosition( ).getDistanceTo( *posTarget ) < 1.0 )
        return turnBodyToPoint( VecPosition( 0, 0 ) );
      return moveToPos( *posTarget, 25, 0, false, 1 );
    }
    if( pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT )
    {
      if( WM->isBallCatchable( ) )
        return catchBall( );
      return moveToPos( VecPosition( 49.0 * dSign, -5 ), 10, 0, false, 1 );
    }
  }
  else if( WM->isPenaltyUs( pm ) )
    *posTarget = VecPosition( 54.5 * dSign, 25 );
  return SoccerCommand( CMD_ILLEGAL );
}

void Player::performPenalty( )
{
  static PlayModeT pmPrev = PM_ILLEGAL;

  const PlayModeT pm = WM->getPlayMode( );
  const SideT     side = WM->getSide( );
  if( ( side == SIDE_LEFT && pmPrev != PM_PENALTY_SETUP_LEFT &&
        pm == PM_PENALTY_SETUP_LEFT ) ||
      ( side == SIDE_RIGHT && pmPrev != PM_PENALTY_SETUP_RIGHT &&
        pm == PM_PENALTY_SETUP_RIGHT ) )
    m_iPenaltyNr++;

  const double      dSign    = getPenaltySign( );
  const VecPosition posSpot  = getPenaltySpot( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  // A count of -1 (no own setup seen yet) names no kicker.
  const bool bKicker = WM->isPenaltyUs( pm ) && m_iPenaltyNr >= 0 &&
                       WM->getPlayerNumber( ) == 11 - ( m_iPenaltyNr % 11 );
  const bool bGoalie = !bKicker &&
                       formations->getPlayerType( ) == PT_GOALKEEPER;

  SoccerCommand soc( CMD_ILLEGAL );
  VecPosition   posTarget;
  if( bKicker )
    soc = penaltyKickerCommand( posSpot, dSign, &posTarget );
  else if( bGoalie )
    soc = penaltyGoalieCommand( posSpot, dSign, &posTarget );
  else
    posTarget = VecPosition::getVecPositionFromPolar(
      8.0, VecPosition::normalizeAngle(
             dSign * ( 40.0 * WM->getPlayerNumber( ) + 50.0 ) ) );

  if( soc.commandType == CMD_ILLEGAL &&
      posAgent.getDistanceTo( posTarget ) < 0.5 )
    soc = bGoalie ? turnBodyToPoint( VecPosition( 49.5 * dSign, -34 ) )
                  : turnBodyToPoint( posSpot );
  if( soc.commandType == CMD_ILLEGAL )
    soc = moveToPos( posTarget, 10, 0, false, 1 );

  if( WM->getAgentStamina( ).getStamina( ) <
        SS->getRecoverDecThr( ) * SS->getStaminaMax( ) + 500 &&
      soc.commandType == CMD_DASH )
    soc.dPower = 0;

  ACT->putCommandInQueue( soc );
  ACT->putCommandInQueue( turnNeckToPoint( posSpot, soc ) );
  pmPrev = pm;
}

// ========================================== positioning dash power

SoccerCommand Player::adjustDashPowerForPosition( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return soc;
  double dCost = SS->getServerRules( ).getDashStaminaCost( soc.dPower );
  dCost -= WM->getStaminaIncMax( );
  if( dCost < 0 )
    return soc;
  if( isDefender( formations->getPlayerType( ) ) )
    return adjustDashPowerForPositionDefender( soc );

  const double s = WM->getAgentStamina( ).getStamina( );
  const double M = SS->getStaminaMax( );
  const double dBall = WM->getRelativeDistance( OBJECT_BALL );
  if( s > 0.75 * M )
    return soc;
  if( s > 0.65 * M )
    soc.dPower *= dBall > 25 ? 0.6 : 0.8;
  else if( s > 0.5 * M + 100 )
    soc.dPower *= dBall > 20 ? 0.2 : 0.3;
  else
    soc = turnBodyToObject( OBJECT_BALL );
  return soc;
}

SoccerCommand Player::adjustDashPowerForPositionDefender( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return soc;
  const double s = WM->getAgentStamina( ).getStamina( );
  const double M = SS->getStaminaMax( );
  if( s > 0.75 * M )
    return soc;
  if( s <= SS->getRecoverDecThr( ) * M + 600 )
  {
    soc.dPower *= 0.1;
    return soc;
  }
  const double dBallX  = WM->getBallPos( ).getX( );
  const double dAgentX = WM->getAgentGlobalPosition( ).getX( );
  if( dBallX > -10 )
    soc.dPower *= 0.3;
  else if( dBallX > -18 )
    soc.dPower *= 0.6;
  else if( dAgentX > -25 && dBallX > dAgentX + 3 )
    soc.dPower *= 0.8;
  return soc;
}

// ------------------------------------------------ field-player routine
// [field-player routine]

namespace
{
const int LOG_UNKNOWN_TARGET = 101;   // a branch left without a command
const int LOG_FIELD_COMMAND  = 690;   // the field player's chosen commands
const int LOG_FIELD_SUMMARY  = 100;
const int LOG_DEAD_BALL_THEM = 852;
const int LOG_DEAD_BALL_US   = 853;
const int LOG_CONTINUATION   = 930;
const int LOG_CONTINUATION_STEP = 931;

// Before kick-off: the agent stays and scans this close to its place.
const double KICK_OFF_PLACE_DIST = 2.0;
// The own half, into which a place before kick-off is clipped.
const double OWN_HALF_MIN_X = -52.5;
const double OWN_HALF_MAX_X = 0.0;
const double OWN_HALF_MAX_Y = 34.0;

// Our set play: the see gap tested with the see-frequency factors.
const int    SEE_GAP_CYCLES = 2;

// Facing the ball and the ball coming toward the agent.
const double FACE_BALL_ANGLE   = 10.0;
const double NOTHING_TO_DO_ANGLE = 1.0;

// The dead-ball continuation.
const int    CONTINUATION_FIRST_CYCLE = 10;
const int    CONTINUATION_CYCLES      = 5;
const double KICKER_BACK_X    = 40.0;
const double KICKER_BACK_DIST = 3.0;

// The shot past a near goalkeeper.
const double GOALIE_NEAR_DIST    = 4.0;
const double GOALIE_POST_ANGLE   = 15.0;
const VecPosition POST_TOP( 52.5, -6.0 );
const VecPosition POST_BOTTOM( 52.5, 6.0 );

// The attacking vision of the ball holder.
const double HOLDER_VISION_CONF = 0.98;
const double HOLDER_VISION_X    = 32.5;

// Running without the ball.
const double RUN_STAMINA_MARGIN    = 200.0;
const double NECK_BALL_CONF        = 0.97;
const double NECK_DEFENDER_CONF    = 0.95;
const double NECK_GOALIE_CONF      = 0.92;
const double NECK_GOAL_POINT_X     = 27.5;
const VecPosition NECK_GOAL_POINT( 49.5, 0.0 );

// Intercepting.
const double INTERCEPT_MARGIN          = 200.0;
const double INTERCEPT_MARGIN_WING_MID = 300.0;
const double INTERCEPT_MARGIN_ATTACK   = -400.0;
const double INTERCEPT_ATTACK_X        = 41.5;
const double INTERCEPT_SCAN_DIST       = 6.0;
const double INTERCEPT_VISION_DIST     = 2.5;
const double CENTRE_MID_LOW_MARGIN     = 200.0;
const double CENTRE_MID_MID_MARGIN     = 400.0;
const double CENTRE_MID_LOW_FACTOR     = 0.7;
const double CENTRE_MID_MID_FACTOR     = 0.9;

// A set-play kicker that must not touch the ball keeps this far beyond
// the touching distance of body and ball.
const double KEEP_OFF_BALL_MARGIN      = 0.3;

bool isKnownNumber( double d )
{
  return d != UnknownDoubleValue && std::isfinite( d );
}

// True when the primary command soc aims at the unknown position or angle.
bool aimsAtUnknown( const SoccerCommand &soc )
{
  switch( soc.commandType )
  {
    case CMD_MOVE:
      return !isKnownNumber( soc.dX ) || !isKnownNumber( soc.dY );
    case CMD_TURN:
      return !isKnownNumber( soc.dAngle );
    case CMD_KICK:
      return !isKnownNumber( soc.dAngle ) || !isKnownNumber( soc.dPower );
    case CMD_DASH:
      return !isKnownNumber( soc.dPower );
    default:
      return false;
  }
}

bool isDefenderRole( PlayerT pt )
{
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER ||
         pt == PT_DEFENDER_WING;
}

VecPosition clipIntoOwnHalf( VecPosition pos )
{
  return VecPosition(
    std::max( OWN_HALF_MIN_X, std::min( OWN_HALF_MAX_X, pos.getX( ) ) ),
    std::max( -OWN_HALF_MAX_Y, std::min( OWN_HALF_MAX_Y, pos.getY( ) ) ) );
}
}

// ------------------------------------------------ the routine's dispatch

SoccerCommand Player::brevo5( )
{
  SoccerCommand soc( CMD_ILLEGAL );
  FieldPlayerSituation sit;
  sit.posAgent   = WM->getAgentGlobalPosition( );
  sit.posBall    = WM->getBallPos( );
  sit.objAgent   = WM->getAgentObjectType( );
  sit.role       = WM->getPlayerType( );
  sit.iCyclesFastest = UnknownIntValue;
  sit.objFastest = WM->getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL,
                                          &sit.iCyclesFastest );
  m_visualSystem.cleanupVisualRequests( );

  if( WM->isBeforeKickOff( PM_ILLEGAL ) )
    soc = beforeKickOffAction( sit );
  else if( WM->isDeadBallUs( PM_ILLEGAL ) )
    soc = ourSetPlayAction( sit );
  else if( WM->isDeadBallThem( PM_ILLEGAL ) )
    soc = theirSetPlayAction( sit );
  else
  {
    bool bContinuation = false;
    soc = playOnAction( sit, &bContinuation );
    if( bContinuation )
      return soc;
  }
  Log.log( LOG_FIELD_COMMAND, "Final command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  return soc;
}

// --------------------------------------------------------- queue helpers

bool Player::putPrimaryCommand( SoccerCommand &soc )
{
  if( soc.commandType == CMD_ILLEGAL )
    return false;
  if( ( WM->isAgentSetPlayKicker( ) || WM->isAgentOffsideCandidate( ) ) &&
      isDashIntoBall( soc ) )
  {
    Log.log( LOG_FIELD_COMMAND,
             "ball not to be touched: no dash into it, faces it instead" );
    soc = turnBodyToObject( OBJECT_BALL );
  }
  if( aimsAtUnknown( soc ) )
  {
    Log.log( LOG_UNKNOWN_TARGET,
             "(Player::brevo5) %s aims at the unknown position or angle; "
             "not sent", SoccerTypes::getCommandStr( soc.commandType ) );
    soc = SoccerCommand( CMD_ILLEGAL );
    return false;
  }
  return ACT->putCommandInQueue( soc );
}

void Player::putNeckToObject( ObjectT o, SoccerCommand soc )
{
  if( o == OBJECT_ILLEGAL ||
      !isKnownFinitePosition( WM->getGlobalPosition( o ) ) )
  {
    Log.log( LOG_UNKNOWN_TARGET,
             "(Player::brevo5) neck to an object of unknown position" );
    return;
  }
  ACT->putCommandInQueue( turnNeckToObject( o, soc ) );
}

void Player::queueViewChange( ViewAngleT va )
{
  SoccerCommand soc( CMD_CHANGEVIEW );
  soc.makeCommand( CMD_CHANGEVIEW, va, VQ_HIGH );
  ACT->putCommandInQueue( soc );
}

void Player::applyWideViewRule( )
{
  if( WM->getAgentViewAngle( ) != VA_WIDE )
    queueViewChange( VA_WIDE );
}

void Player::applyNormalViewRule( )
{
  if( WM->getAgentViewAngle( ) != VA_NORMAL )
    queueViewChange( VA_NORMAL );
}

void Player::applyNarrowViewRule( )
{
  if( WM->getAgentViewAngle( ) == VA_NARROW )
  {
    if( WM->m_bShouldSwitchAngle )
      queueViewChange( VA_NORMAL );
  }
  else
    queueViewChange( VA_NARROW );
}

// ---------------------------------------------------------- before kick-off

VecPosition Player::getKickOffPlace( )
{
  const VecPosition pos = WM->getStrategicPosition( -1, FT_ILLEGAL );
  return isKnownFinitePosition( pos ) ? clipIntoOwnHalf( pos ) : pos;
}

SoccerCommand Player::beforeKickOffAction( const FieldPlayerSituation &sit )
{
  const VecPosition posPlace = getKickOffPlace( );
  if( formations->getFormation( ) == FT_INITIAL &&
      isKnownFinitePosition( posPlace ) &&
      sit.posAgent.getDistanceTo( posPlace ) <= KICK_OFF_PLACE_DIST )
  {
    ACT->putCommandInQueue( scanFieldWithBody( ) );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
    applyWideViewRule( );
    return SoccerCommand( CMD_ILLEGAL );
  }

  formations->setFormation( FT_INITIAL );
  const VecPosition posTo = getKickOffPlace( );
  if( !isKnownFinitePosition( posTo ) )
  {
    Log.log( LOG_UNKNOWN_TARGET,
             "(Player::brevo5) no strategic position to move to" );
    return SoccerCommand( CMD_ILLEGAL );
  }
  SoccerCommand soc = teleportToPos( posTo );
  putPrimaryCommand( soc );
  return soc;
}

// --------------------------------------------------------- our set play

SoccerCommand Player::ourSetPlayAction( const FieldPlayerSituation &sit )
{
  const int iCycle = WM->getCurrentCycle( );
  pmCurrentDeadBall = WM->getPlayMode( );
  iTimeLastDeadBall = iCycle;
  if( pmLastDeadBall != pmCurrentDeadBall )
  {
    pmLastDeadBall         = pmCurrentDeadBall;
    iTimeLastDeadBallBegin = iCycle;
  }

  SoccerCommand soc( CMD_ILLEGAL );
  const double dBallConf = WM->getConfidence( OBJECT_BALL );
  if( dBallConf < PS->getBallConfThr( ) )
  {
    soc = searchBall( );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
    putPrimaryCommand( soc );
  }
  else
  {
    const ObjectT objKicker = chooseDeadBallTeammate( );
    if( objKicker != OBJECT_ILLEGAL && objKicker == sit.objAgent )
    {
      soc = deadBallUs( );
      pmLastDeadBall = pmCurrentDeadBall;
    }
    else
    {
      if( objKicker != OBJECT_ILLEGAL )
        Log.log( LOG_DEAD_BALL_US, "NotKickDeadBallAction" );
      soc = NotKickDeadBallAction( );
    }
    putPrimaryCommand( soc );
  }

  if( isSeeDueWithBallKickable( ) )
    ACT->putCommandInQueue( alignNeckWithBody( ) );
  else if( dBallConf > PS->getBallConfThr( ) )
    putNeckToObject( OBJECT_BALL, soc );
  queueViewChange( VA_WIDE );
  return soc;
}

// The ball is kickable, and the neck had better stay along the body: the
// view is narrow, or the see of a normal or wide view is due.
bool Player::isSeeDueWithBallKickable( )
{
  if( !WM->isBallKickable( ) )
    return false;
  const double dFreq = WM->getAgentViewFrequency( VA_ILLEGAL, VQ_ILLEGAL );
  if( dFreq == 0.5 )
    return true;
  return ( dFreq == 1.0 || dFreq == 2.0 ) &&
         WM->getTimeLastRecvSenseMessage( ) - WM->getTimeLastSeeMessage( ) ==
           SEE_GAP_CYCLES;
}

// -------------------------------------------------------- their set play

SoccerCommand Player::theirSetPlayAction( const FieldPlayerSituation &sit )
{
  Log.log( LOG_DEAD_BALL_THEM, "DeadBallThem" );
  pmLastDeadBall = WM->getPlayMode( );

  SoccerCommand soc( CMD_ILLEGAL );
  if( WM->getConfidence( OBJECT_BALL ) < PS->getBallConfThr( ) )
  {
    Log.log( LOG_DEAD_BALL_THEM, "confidence ball too  low" );
    soc = searchBall( );
    putPrimaryCommand( soc );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
  }
  else
  {
    Log.log( LOG_DEAD_BALL_THEM, "socDeadBallThem" );
    soc = deadBallThem( );
    if( soc.commandType == CMD_ILLEGAL )
    {
      // The signed difference, not normalised: a ball far to the left
      // counts as faced.
      const double dDiff = ( sit.posBall - sit.posAgent ).getDirection( ) -
                           WM->getAgentGlobalBodyAngle( );
      soc = dDiff <= FACE_BALL_ANGLE ? SoccerCommand( CMD_TURN, 0.0 )
                                     : turnBodyToObject( OBJECT_BALL );
    }
    putPrimaryCommand( soc );
    putNeckToObject( OBJECT_BALL, soc );
  }
  queueViewChange( VA_WIDE );
  return soc;
}

// --------------------------------------------------------------- play on

SoccerCommand Player::playOnAction( const FieldPlayerSituation &sit,
                                    bool *bContinuation )
{
  pmLastDeadBall = WM->getPlayMode( );
  const bool bTakeBall = isTakeBallTeammate( sit.objAgent );
  formations->setFormation( FT_433_OFFENSIVE );

  if( WM->getConfidence( OBJECT_BALL ) < PS->getBallConfThr( ) )
  {
    SoccerCommand soc = searchBall( );
    putPrimaryCommand( soc );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
    applyWideViewRule( );
    return soc;
  }

  if( isBallLeftToOthers( ) )
    return leaveBallAction( sit );
  if( WM->isAgentOffsideCandidate( ) )
    return offsideCandidateAction( sit );

  const int iCycle = WM->getCurrentCycle( );
  if( iCycle > CONTINUATION_FIRST_CYCLE &&
      iCycle - iTimeLastDeadBall <= CONTINUATION_CYCLES )
  {
    Log.log( LOG_CONTINUATION, "In Play on mode, but continue last dead ball" );
    *bContinuation = true;
    return continueDeadBallAction( sit, bTakeBall );
  }

  if( WM->isBallKickable( ) )
    return kickableAction( sit );
  if( sit.objFastest != sit.objAgent )
    return notFastestAction( sit );
  return fastestAction( sit );
}

SoccerCommand Player::kickableAction( const FieldPlayerSituation &sit )
{
  SoccerCommand soc( CMD_ILLEGAL );
  if( !shotPastNearGoalie( sit, &soc ) )
    soc = getFinalKickableCommand( );
  Log.log( LOG_FIELD_COMMAND, "First kickable command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  putPrimaryCommand( soc );
  m_visualSystem.doScanVisualStratage( soc );
  if( WM->getConfidence( OBJECT_BALL ) >= HOLDER_VISION_CONF &&
      sit.posAgent.getX( ) > HOLDER_VISION_X )
    doAttackingVisual( soc );
  Log.log( LOG_FIELD_SUMMARY, "kick ball" );
  Log.log( LOG_FIELD_COMMAND, "kickable command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  applyNarrowViewRule( );
  return soc;
}

// A goalkeeper close to the agent that leaves one post open by more than
// 15 degrees: a full-speed shot at the more open post.
bool Player::shotPastNearGoalie( const FieldPlayerSituation &sit,
                                 SoccerCommand *soc )
{
  const ObjectT objGoalie = WM->getOppGoalieType( );
  if( objGoalie == OBJECT_ILLEGAL )
    return false;
  const VecPosition posGoalie = WM->getGlobalPosition( objGoalie );
  if( !isKnownFinitePosition( posGoalie ) ||
      sit.posAgent.getDistanceTo( posGoalie ) >= GOALIE_NEAR_DIST )
    return false;
  const AngDeg angGoalie = ( posGoalie - sit.posAgent ).getDirection( );
  const AngDeg dTop = VecPosition::normalizeAngle(
    ( POST_TOP - sit.posAgent ).getDirection( ) - angGoalie );
  const AngDeg dBottom = VecPosition::normalizeAngle(
    ( POST_BOTTOM - sit.posAgent ).getDirection( ) - angGoalie );
  if( std::fabs( dTop ) <= GOALIE_POST_ANGLE &&
      std::fabs( dBottom ) <= GOALIE_POST_ANGLE )
    return false;
  const VecPosition posPost = std::fabs( dTop ) >= std::fabs( dBottom )
                                ? POST_TOP : POST_BOTTOM;
  *soc = kickTo( posPost, SS->getBallSpeedMax( ) );
  return true;
}

SoccerCommand Player::notFastestAction( const FieldPlayerSituation &sit )
{
  SoccerCommand soc( CMD_ILLEGAL );
  if( shouldIMark( soc ) )
  {
    putPrimaryCommand( soc );
    putNeckToObject( OBJECT_BALL, soc );
    applyNormalViewRule( );
    return soc;
  }
  if( WM->getAgentStamina( ).getStamina( ) >
      recoveryThreshold( ) + RUN_STAMINA_MARGIN )
    return runAction( sit, getFinalRunCommand( ) );
  return nothingToDoAction( );
}

// The kicker of an own set play that must not touch the ball again goes
// on as a player who is not meant to go for it, without marking (which
// may go for the ball): it runs, or faces the ball when tired.
SoccerCommand Player::leaveBallAction( const FieldPlayerSituation &sit )
{
  Log.log( LOG_FIELD_COMMAND,
           "set-play kicker: the ball is left to the others" );
  return runOrFaceBallAction( sit );
}

// A player who stood offside when a teammate last played the ball neither
// goes for it nor marks (which may go for it) until another player has
// touched it: it runs to its place, or faces the ball when tired.
SoccerCommand Player::offsideCandidateAction( const FieldPlayerSituation &sit )
{
  Log.log( LOG_FIELD_COMMAND,
           "offside position at the last touch: the ball is left to the "
           "others" );
  const SoccerCommand socStay( CMD_TURN, 0.0 );
  if( getBallClearance( socStay ) >= getTouchDistance( ) )
    return runOrFaceBallAction( sit );
  SoccerCommand soc = stepOffBallPath( );
  Log.log( LOG_FIELD_COMMAND, "the ball rolls into the agent: steps off its "
           "path (%s)", SoccerTypes::getCommandStr( soc.commandType ) );
  putPrimaryCommand( soc );
  putNeckToObject( OBJECT_BALL, soc );
  return soc;
}

// Of a full dash forward and one backward, the one that keeps the body
// farthest from the ball in the next two cycles.
SoccerCommand Player::stepOffBallPath( ) const
{
  const SoccerCommand socAhead( CMD_DASH, SS->getMaxPower( ) );
  const SoccerCommand socBack( CMD_DASH, SS->getMinPower( ) );
  return getBallClearance( socAhead ) >= getBallClearance( socBack )
           ? socAhead : socBack;
}

// The smallest distance between the agent and the ball in the next two
// cycles after soc (the agent coasting in the second).
double Player::getBallClearance( const SoccerCommand &soc ) const
{
  const VecPosition posNow   = WM->getAgentGlobalPosition( );
  const VecPosition posNext  = WM->predictAgentPosAfterCommand( soc );
  const VecPosition posAfter =
    posNext + ( posNext - posNow ) * SS->getPlayerDecay( );
  return std::min(
    posNext.getDistanceTo( WM->predictPosAfterNrCycles( OBJECT_BALL, 1 ) ),
    posAfter.getDistanceTo( WM->predictPosAfterNrCycles( OBJECT_BALL, 2 ) ) );
}

// Body and ball touch within this distance (with a margin).
double Player::getTouchDistance( ) const
{
  return SS->getPlayerSize( ) + SS->getBallSize( ) + KEEP_OFF_BALL_MARGIN;
}

SoccerCommand Player::runOrFaceBallAction( const FieldPlayerSituation &sit )
{
  if( WM->getAgentStamina( ).getStamina( ) >
      recoveryThreshold( ) + RUN_STAMINA_MARGIN )
    return runAction( sit, getFinalRunCommand( ) );
  return nothingToDoAction( );
}

bool Player::isBallLeftToOthers( ) const
{
  return WM->isAgentSetPlayKicker( ) &&
         ( WM->hasAgentDashedSinceSetPlayKick( ) || !WM->isBallKickable( ) );
}

// The dash ends closer to the ball than the touching distance of body and
// ball plus a margin, and closer than the agent is now.
bool Player::isDashIntoBall( const SoccerCommand &soc ) const
{
  if( soc.commandType != CMD_DASH )
    return false;
  const VecPosition posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, 1 );
  const double dAfter = WM->predictAgentPosAfterCommand( soc ).getDistanceTo(
    posBall );
  return dAfter < getTouchDistance( ) &&
         dAfter < WM->getAgentGlobalPosition( ).getDistanceTo( posBall );
}

SoccerCommand Player::runAction( const FieldPlayerSituation &sit,
                                 SoccerCommand socRun )
{
  SoccerCommand soc = socRun;
  putPrimaryCommand( soc );
  const double dBallConf = WM->getConfidence( OBJECT_BALL );
  if( isDefenderRole( sit.role ) )
  {
    if( dBallConf < NECK_BALL_CONF || sit.objFastest == OBJECT_ILLEGAL )
      putNeckToObject( OBJECT_BALL, soc );
    else
      putNeckToObject( sit.objFastest, soc );
    applyNormalViewRule( );
    return soc;
  }

  m_visualSystem.doScanVisualStratage( soc );
  const ObjectT objDefender = WM->getLastOpponentDefender( );
  if( dBallConf >= NECK_BALL_CONF && sit.objFastest != OBJECT_ILLEGAL )
    putNeckToObject( sit.objFastest, soc );
  if( sit.role == PT_ATTACKER_WING ||
      ( sit.role == PT_ATTACKER && dBallConf >= NECK_BALL_CONF ) )
  {
    if( objDefender != OBJECT_ILLEGAL &&
        WM->getConfidence( objDefender ) < NECK_DEFENDER_CONF )
      putNeckToObject( objDefender, soc );
    const ObjectT objGoalie = WM->getOppGoalieType( );
    if( objGoalie != OBJECT_ILLEGAL )
    {
      if( WM->getConfidence( objGoalie ) < NECK_GOALIE_CONF )
        putNeckToObject( objGoalie, soc );
    }
    else if( sit.posAgent.getX( ) > NECK_GOAL_POINT_X )
      ACT->putCommandInQueue( turnNeckToPoint( NECK_GOAL_POINT, soc ) );
  }
  Log.log( LOG_FIELD_COMMAND, "Run command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  applyNarrowViewRule( );
  return soc;
}

SoccerCommand Player::nothingToDoAction( )
{
  SoccerCommand soc( CMD_ILLEGAL );
  if( std::fabs( WM->getRelativeAngle( OBJECT_BALL, true ) ) >
      NOTHING_TO_DO_ANGLE )
  {
    soc = turnBodyToObject( OBJECT_BALL );
    putPrimaryCommand( soc );
    putNeckToObject( OBJECT_BALL, soc );
    applyNormalViewRule( );
  }
  else
  {
    ACT->putCommandInQueue( SoccerCommand( CMD_TURNNECK, 0.0 ) );
    applyWideViewRule( );
  }
  Log.log( LOG_FIELD_COMMAND, "nothing to do command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  return soc;
}

SoccerCommand Player::fastestAction( const FieldPlayerSituation &sit )
{
  Log.log( LOG_FIELD_SUMMARY, "I am fastest to ball; can get there in %d cycles",
           sit.iCyclesFastest );
  if( sit.role == PT_MIDFIELDER_CENTER )
    return centreMidfielderOneOnOne( );

  SoccerCommand soc = intercept( false );
  double dMargin = INTERCEPT_MARGIN;
  if( sit.role == PT_MIDFIELDER_WING )
  {
    soc     = interceptMidfielder( false );
    dMargin = INTERCEPT_MARGIN_WING_MID;
  }
  if( isAgentBreakOutOppDefense( ) || sit.posAgent.getX( ) > INTERCEPT_ATTACK_X )
    dMargin = INTERCEPT_MARGIN_ATTACK;
  if( soc.commandType == CMD_DASH &&
      WM->getAgentStamina( ).getStamina( ) < recoveryThreshold( ) + dMargin )
    soc = sta->adjustDashPowerForIntercept( soc );
  putPrimaryCommand( soc );
  putNeckToObject( OBJECT_BALL, soc );
  const double dBallDist = WM->getRelativeDistance( OBJECT_BALL );
  if( dBallDist < INTERCEPT_SCAN_DIST )
  {
    m_visualSystem.doScanVisualStratage( soc );
    if( dBallDist < INTERCEPT_VISION_DIST )
      doAttackingVisual( soc );
  }
  Log.log( LOG_FIELD_COMMAND, "Intercepte command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  applyNarrowViewRule( );
  return soc;
}

// The central midfielder's one-on-one. While its own tackle ban lasts the
// command is returned as a tackle but not queued.
SoccerCommand Player::centreMidfielderOneOnOne( )
{
  SoccerCommand soc = vaskel1v1( );
  if( WM->getTackleExpires( OBJECT_ILLEGAL ) != 0 )
  {
    soc.commandType = CMD_TACKLE;
    putNeckToObject( OBJECT_BALL, soc );
    applyNarrowViewRule( );
    return soc;
  }
  if( soc.commandType == CMD_DASH )
  {
    const double dStamina = WM->getAgentStamina( ).getStamina( );
    if( dStamina < recoveryThreshold( ) + CENTRE_MID_LOW_MARGIN )
      soc.dPower *= CENTRE_MID_LOW_FACTOR;
    else if( dStamina < recoveryThreshold( ) + CENTRE_MID_MID_MARGIN )
      soc.dPower *= CENTRE_MID_MID_FACTOR;
  }
  putPrimaryCommand( soc );
  putNeckToObject( OBJECT_BALL, soc );
  applyNarrowViewRule( );
  return soc;
}

double Player::recoveryThreshold( ) const
{
  return SS->getRecoverDecThr( ) * SS->getStaminaMax( );
}

// ------------------------------------------------ dead-ball continuation

// The ball's velocity points at the agent within 10 degrees (the plain
// difference of the directions).
bool Player::isBallComingToAgent( const FieldPlayerSituation &sit )
{
  const VecPosition velBall = WM->getGlobalVelocity( OBJECT_BALL );
  if( !isKnownFinitePosition( velBall ) )
    return false;
  return std::fabs( velBall.getDirection( ) -
                    ( sit.posAgent - sit.posBall ).getDirection( ) ) <
         FACE_BALL_ANGLE;
}

SoccerCommand Player::continueDeadBallAction( const FieldPlayerSituation &sit,
                                              bool bTakeBall )
{
  const bool bComing   = isBallComingToAgent( sit );
  const bool bKickable = WM->isBallKickable( );
  const bool bFastest  = sit.objFastest == sit.objAgent;
  SoccerCommand soc( CMD_ILLEGAL );

  if( isSetPlayKickPrepared( ) )
  {
    Log.log( LOG_CONTINUATION_STEP, "finish the set-play kick" );
    soc = finishSetPlayKick( );
  }
  else if( bTakeBall || bComing )
  {
    Log.log( LOG_CONTINUATION_STEP, "bTakeBallTeammate" );
    if( bKickable )
    {
      Log.log( LOG_CONTINUATION_STEP, "kickable" );
      soc = getFinalKickableCommand( );
    }
    else
    {
      Log.log( LOG_CONTINUATION_STEP, "intercept" );
      soc = intercept( false );
    }
  }
  else if( chooseDeadBallTeammate( ) == sit.objAgent )
  {
    Log.log( LOG_CONTINUATION_STEP, "is kickballTeammate" );
    if( sit.posAgent.getX( ) > KICKER_BACK_X )
      soc = moveToPos( sit.posAgent - VecPosition( KICKER_BACK_DIST, 0 ),
                       PS->getPlayerWhenToTurnAngle( ), 0.0, false, 1 );
    else if( bFastest || bComing )
    {
      Log.log( LOG_CONTINUATION_STEP, "intercept" );
      soc = intercept( false );
    }
    else if( bKickable )
    {
      Log.log( LOG_CONTINUATION_STEP, "playOnWithBall" );
      soc = getFinalKickableCommand( );
    }
  }
  else
  {
    Log.log( LOG_CONTINUATION_STEP, "normal player" );
    if( bKickable )
    {
      Log.log( LOG_CONTINUATION_STEP, "playOnWithBall" );
      soc = getFinalKickableCommand( );
    }
    else if( bFastest || bComing )
    {
      Log.log( LOG_CONTINUATION_STEP, "intercept" );
      soc = intercept( false );
    }
    else
    {
      Log.log( LOG_CONTINUATION_STEP, "move to position" );
      soc = getFinalRunCommand( );
    }
  }
  putPrimaryCommand( soc );
  putNeckToObject( OBJECT_BALL, soc );
  return soc;
}

// ------------------------------------------------ the set plays' receiver

bool Player::isTakeBallTeammate( ObjectT objAgent )
{
  const std::vector<ObjectT> receivers = getTakeBallTeammate( );
  return std::find( receivers.begin( ), receivers.end( ), objAgent ) !=
         receivers.end( );
}

// -------------------------------------------------- goalkeeper routine
// [goalkeeper routine]

namespace
{
// Before the kick-off the goalkeeper stays within this of its place.
const double GOALIE_PLACE_TOLERANCE        = 2.0;
// Open play: the kick of a kickable ball that cannot be caught.
const double GOALIE_KICK_AWAY_END_SPEED    = 2.0;
// The server's catch area reaches this many times catchable_area_l at the
// largest stretch of a player type: within it a ball the goalkeeper does
// not catch gets its reason logged.
const double GOALIE_CATCH_REACH_STRETCH    = 1.3;
// The cycles ahead in which the goalkeeper looks for a coming ball within
// its catch area, to turn to it in good time.
const int    GOALIE_COMING_BALL_CYCLES = 6;
// A body within this of the direction a turn aims at faces it.
const double GOALIE_FACING_TOLERANCE = 1.0;
// An interception point must lie beyond the own goal line.
const double GOALIE_OWN_GOAL_LINE_X        = -52.5;
// Ball zones of the dash scaling and of the rests.
const double GOALIE_BALL_NEAR_X            = -20.0;
const double GOALIE_BALL_FAR_X             = 0.0;
const double GOALIE_INTERCEPT_DASH_FACTOR  = 0.9;
const double GOALIE_GUARD_DASH_FACTOR      = 0.65;
const double GOALIE_BALL_PATH_DASH_FACTOR  = 0.7;
const double GOALIE_INTERCEPT_TIRED_MARGIN = 200.0;
const double GOALIE_TIRED_DASH_PER_RECOVERY = 30.0;
const double GOALIE_GUARD_LINE_DIST        = 2.5;
const double GOALIE_REST_STAMINA           = 3500.0;
const double GOALIE_GUARD_TIRED_MARGIN     = 800.0;
const double GOALIE_BALL_PATH_TIRED_MARGIN = 400.0;
// The ball's path is cut with the line this far before the goal line.
const double GOALIE_BALL_PATH_LINE_DIST    = 3.0;
const double GOALIE_BALL_PATH_TOLERANCE    = 1.0;
// Final view: wide while the ball is beyond this x.
const double GOALIE_WIDE_VIEW_BALL_X       = -25.0;
// Walk to the ball at a set play.
const double GOALIE_BEHIND_BALL_FACTOR     = 1.1;
const double GOALIE_BEHIND_BALL_ANGLE      = 30.0;
const double GOALIE_SET_PLAY_DASH_FACTOR   = 0.4;
// Own goal kick.
const int    GOALIE_GOAL_KICK_SCAN_CYCLES  = 60;
const double GOALIE_GOAL_KICK_TARGET_X     = -40.0;
const double GOALIE_GOAL_KICK_TARGET_Y     = 23.66;
const double GOALIE_GOAL_KICK_FREE_RADIUS  = 3.5;
const double GOALIE_GOAL_KICK_END_SPEED    = 1.55;
// Own free kick: the zone where the goalkeeper takes the ball.
const double GOALIE_FREE_KICK_ZONE_X       = -36.0;
const double GOALIE_FREE_KICK_ZONE_HALF_Y  = 20.16;
const double GOALIE_LAY_AHEAD_DIST         = 1.3;
const double GOALIE_LAY_AHEAD_END_SPEED    = 0.3;
const int    GOALIE_LAY_AHEAD_MIN_CYCLES   = 5;
// Own free kick timetable, in cycles since the last catch: the waits for
// the first and the second move, then the turns up to 5 cycles and the
// third move 10 cycles after the second move.
const int    GOALIE_TIMETABLE_FIRST_MOVE   = 10;
const int    GOALIE_TIMETABLE_SECOND_MOVE  = 115;
const int    GOALIE_TIMETABLE_TURN_STEPS   = 5;
const int    GOALIE_TIMETABLE_THIRD_STEP   = 10;

// Own free kick: the pass after the turns.
const double GOALIE_FREE_KICK_TARGET       = 30.0;   // (-30, 30 s)
const double GOALIE_FREE_KICK_FREE_RADIUS  = 4.0;
const double GOALIE_FREE_KICK_CONE_WIDTH   = 0.2093333;
const double GOALIE_FREE_KICK_END_SPEED    = 1.5;
const double GOALIE_CLEAR_NEAR_LEFT_TOP    = 1.5;
// The two points inside the own penalty area to which the goalkeeper
// carries the ball at its free kick.
const VecPosition GOALIE_POS_LEFT_TOP( -39.3, -16.128 );
const VecPosition GOALIE_POS_RIGHT_TOP( -39.3, 16.128 );

// A value that the world model gives for something it does not know.
bool isUnknownGoalieValue( double d )
{
  return !std::isfinite( d ) || d <= UnknownDoubleValue;
}

bool isUnknownGoalieVector( VecPosition pos )
{
  return isUnknownGoalieValue( pos.getX( ) ) || isUnknownGoalieValue( pos.getY( ) );
}

bool isGoalieDash( const SoccerCommand &soc )
{
  return soc.commandType == CMD_DASH;
}
} // namespace

SoccerCommand Player::brevo5_goalie( )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );

  if( WM->isBeforeKickOff( ) )
    return goalieTakePlaceBeforeKickOff( posAgent );

  SoccerCommand soc( CMD_ILLEGAL );
  if( isGoalieBallUnknown( ) )
  {
    if( isBallInGoalieReach( ) )
      Log.log( 730, "goalie: ball not seen well enough, searching it, "
                    "no catch" );
    soc = goalieSearchBall( );
  }
  else if( isSetPlayKickPrepared( ) )
  {
    // the second step of its set-play kick, before a catch or anything else
    if( isBallInGoalieReach( ) )
      Log.log( 730, "goalie: second step of its set-play kick, no catch" );
    soc = finishSetPlayKick( );
    ACT->putCommandInQueue( soc );
    ACT->putCommandInQueue( turnNeckToObject( OBJECT_BALL, soc ) );
  }
  else if( WM->getPlayMode( ) == PM_PLAY_ON || WM->isFreeKickThem( ) ||
           WM->isCornerKickThem( ) )
    soc = goaliePlayOn( posAgent, angBody );
  else if( WM->isGoalKickUs( ) )
  {
    if( !goalieTakeGoalKick( posAgent, soc ) )
      return soc;
  }
  else if( WM->isFreeKickUs( ) )
    soc = goalieTakeFreeKick( posAgent );
  else
    soc = goalieFaceBall( );

  putGoalieFinalView( );
  return soc;
}

bool Player::isGoalieBallUnknown( ) const
{
  if( WM->getConfidence( OBJECT_BALL ) < PS->getBallConfThr( ) )
    return true;
  return isUnknownGoalieVector( WM->getBallPos( ) ) ||
         isUnknownGoalieVector( WM->getGlobalVelocity( OBJECT_BALL ) );
}

SoccerCommand Player::goalieTakePlaceBeforeKickOff( VecPosition posAgent )
{
  SoccerCommand soc;
  if( formations->getFormation( ) == FT_INITIAL &&
      posAgent.getDistanceTo( WM->getStrategicPosition( -1, FT_ILLEGAL ) ) <=
        GOALIE_PLACE_TOLERANCE )
  {
    soc = turnBodyToPoint( VecPosition( 0, 0 ), 0 );
    ACT->putCommandInQueue( soc );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
    return soc;
  }
  formations->setFormation( FT_INITIAL );
  soc = teleportToPos( WM->getStrategicPosition( -1, FT_ILLEGAL ) );
  ACT->putCommandInQueue( soc );
  return soc;
}

SoccerCommand Player::goalieSearchBall( )
{
  ACT->putCommandInQueue( searchBall( ) );
  ACT->putCommandInQueue( alignNeckWithBody( ) );
  return SoccerCommand( CMD_ILLEGAL );
}

SoccerCommand Player::goaliePlayOn( VecPosition posAgent, AngDeg angBody )
{
  SoccerCommand soc;
  // after its own set-play kick and a dash the ball is left to the others
  const bool bLeaveBall = isBallLeftToOthers( );
  const bool bCatchable = WM->isBallCatchable( );
  if( !bCatchable )
    logGoalieBallNotCatchable( );
  const bool bMayCatch =
    bCatchable && mayGoalieCatch( ) && !isGoalieCatchSurerNextCycle( );
  const bool bKickAway = !bLeaveBall && WM->isBallKickable( );
  // A catch beyond the catch angle would miss the ball: the goalkeeper
  // turns to it instead, unless it can kick the ball away now rather than
  // let it roll on behind it meanwhile.
  const SoccerCommand socCatch = bMayCatch ? catchBall( ) : SoccerCommand( );
  if( socCatch.commandType == CMD_CATCH )
    soc = socCatch;
  else if( bMayCatch && !bKickAway )
  {
    Log.log( 730, "goalie: ball beyond its catch angle, turns to it, "
                  "no catch" );
    soc = socCatch;
  }
  else if( bKickAway )
  {
    if( bMayCatch )
      Log.log( 730, "goalie: ball beyond its catch angle, kicks it away, "
                    "no catch" );
    soc = kickTo( VecPosition( 0, 2.0 * posAgent.getY( ) ),
                  GOALIE_KICK_AWAY_END_SPEED );
  }
  else if( bLeaveBall || !goalieInterceptInPenaltyArea( soc ) )
  {
    if( !WM->isBallHeadingToGoal( ) )
      soc = goalieGuardGoalLine( );
    else
      soc = goalieRunIntoBallPath( posAgent, angBody );
    if( bLeaveBall && isDashIntoBall( soc ) )
      soc = turnBodyToObject( OBJECT_BALL );
  }
  if( !bLeaveBall && soc.commandType != CMD_CATCH && !bKickAway )
    soc = goalieKeepComingBallInCatchAngle( soc );
  ACT->putCommandInQueue( soc );
  ACT->putCommandInQueue( turnNeckToObject( OBJECT_BALL, soc ) );
  return soc;
}

// A catch of a ball that a teammate kicked last, or that the goalkeeper
// kicked last (its own kick as its body sense confirmed it, not a mere
// collision) unless an opponent kicked it before, is a back pass; a
// teammate that may have touched the ball after the last touch the
// goalkeeper saw (within reach of a change of course put down to another,
// or so near the rolling ball that its body met it) may have kicked it
// without a change that shows (two players kicking in one cycle, say), so
// that ball is not caught either; one the ball merely rolled past,
// unchanged, kicked nothing, and the referee's last kicker stays. The
// referee calls no back pass when both teams touched the ball in one
// step, though: a ball that changed course with an opponent within reach
// of it beside the teammate taken for the change is caught, and so is one
// that an opponent changed with the teammate beside it in a step seen on
// both sides, or in a duel of the two at the ball, unless the goalkeeper
// has kicked it since (the ball running into its body since records no
// kicker and changes nothing). A teammate merely beside the rolling ball
// after such a change ends neither. After its own set-play kick the
// goalkeeper does not take the ball into its hands either, also when no
// body sense confirmed the kick as a touch.
bool Player::mayGoalieCatch( ) const
{
  const ObjectT objAgent  = WM->getAgentObjectType( );
  ObjectT       objKicker = WM->getLastBallToucher( );
  // (the classic server's referee knows no both-teams rule)
  const bool    bBothTeams = SS->getServerRules( ).getRules( ) == SR_CURRENT &&
                          WM->wasOpponentNearBallAtLastChange( ) &&
                          ( objKicker != objAgent ||
                            !WM->hasAgentKickedLast( ) );
  if( objKicker == objAgent )
    objKicker = WM->getBallToucherBeforeLast( );
  if( WM->hasAgentKickedLast( ) && !SoccerTypes::isOpponent( objKicker ) )
  {
    Log.log( 730, "goalie: own kick last, no opponent's kick known before "
                  "it (%d), no catch", objKicker );
    return false;
  }
  if( bBothTeams )
    Log.log( 730, "goalie: both teams may have touched it in one step "
                  "(last toucher %d)", objKicker );
  else if( objKicker != objAgent && SoccerTypes::isTeammate( objKicker ) )
  {
    Log.log( 730, "goalie: teammate %d kicked last, no catch", objKicker );
    return false;
  }
  if( !bBothTeams && WM->mayTeammateHaveTouchedSinceLastTouch( ) )
  {
    Log.log( 730, "goalie: a teammate may have touched it last, no catch" );
    return false;
  }
  if( WM->isAgentSetPlayKicker( ) || WM->hasAgentSentSetPlayKick( ) )
  {
    Log.log( 730, "goalie: own set-play ball, no catch" );
    return false;
  }
  return true;
}

// A catch that misses the ball bans the goalkeeper's next catches for
// catch_ban_cycle steps. The see rounds the ball's distance (a ball seen
// 1.2 m away lies 1.16 to 1.28 m away), so one seen at the edge of the
// catch area may lie beyond it; when the ball comes nearer, so that in the
// next cycle it surely lies within the area, in the penalty area and
// within the catch direction's reach of the body, the goalkeeper catches
// it then. A fast ball that will have passed it by then, to lie behind
// it where no catch reaches, is caught now.
bool Player::isGoalieCatchSurerNextCycle( ) const
{
  const double dArea  = SS->getCatchableAreaL( );
  const double dQuant = SS->getQuantizeStep( );
  const double dDist  = WM->getRelativeDistance( OBJECT_BALL );
  if( dDist + SeenPosition::getDistanceError( dDist, dQuant ) <= dArea )
    return false;
  const VecPosition posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, 1 );
  const VecPosition posAgentNext = WM->predictAgentPos( 1, 0 );
  const double      dNext        = posAgentNext.getDistanceTo( posBall );
  if( dNext + SeenPosition::getDistanceError( dNext, dQuant ) > dArea ||
      !WM->isInOwnPenaltyArea( posBall ) )
    return false;
  const AngDeg angNext = ( posBall - posAgentNext ).getDirection( ) -
                         WM->getAgentGlobalBodyAngle( );
  if( !isCatchDirectionReaching( dNext, angNext ) )
  {
    Log.log( 730,
             "goalie: ball %.2f m away will lie beyond its catch angle "
             "in the next cycle, catches it now",
             dDist );
    return false;
  }
  Log.log( 730, "goalie: ball %.2f m away may lie beyond its catch area, "
                "catches it in the next cycle", dDist );
  return true;
}

// A goalkeeper that walks its line with its body along it cannot catch a
// shot passing on the side of its back, however near, where the catch is
// turned at most 90 degrees from the body. So when the ball's path comes
// within its catch area in the next cycles, and the routine's command
// (a dash along the line kept up) would leave the ball beyond the catch
// direction there, the goalkeeper turns in good time, where that lets it
// catch the ball: a dash backwards along the line becomes a turn round
// onto the same line, after which it runs on forwards; otherwise it turns
// toward the ball's place in the area. The prediction runs only
// in play on, for a ball that can reach the catch area in those cycles.
SoccerCommand Player::goalieKeepComingBallInCatchAngle( SoccerCommand soc )
{
  const double dMaxAngle = SS->getServerRules( ).getMaxCatchAngle(
    SS->getMaxMoment( ) );
  if( !( dMaxAngle < 180.0 ) || WM->getPlayMode( ) != PM_PLAY_ON )
    return soc;
  const double dReached = Geometry::getSumGeomSeries(
    WM->getGlobalVelocity( OBJECT_BALL ).getMagnitude( ), SS->getBallDecay( ),
    GOALIE_COMING_BALL_CYCLES );
  if( WM->getRelativeDistance( OBJECT_BALL ) >
      SS->getCatchableAreaL( ) + dReached )
    return soc;

  const bool     bDash = isGoalieDash( soc );
  GoalieTurnPlan keep;
  keep.socFirst = soc;
  keep.socRun   = bDash ? soc : SoccerCommand( CMD_ILLEGAL );
  VecPosition posNearest;
  int         iFirst = 0;
  if( isComingBallInCatchAngle( keep, &iFirst, &posNearest ) || iFirst == 0 )
    return soc;

  VecPosition   posBall;
  int           iPlan = 0;
  SoccerCommand socTurn( CMD_ILLEGAL );
  const AngDeg  angBody = WM->getAgentGlobalBodyAngle( );
  if( bDash && soc.dPower < 0.0 && iFirst > 1 )
  {
    // a dash backwards: round onto the same line, then on along it with
    // the body ahead
    GoalieTurnPlan round;
    round.angFace  = VecPosition::normalizeAngle( angBody + 180.0 );
    round.socFirst = SoccerCommand(
      CMD_TURN, WM->getAngleForTurn( 180.0, WM->getAgentSpeed( ),
                                     WM->getAgentObjectType( ) ) );
    round.socRun = SoccerCommand( CMD_DASH, -soc.dPower );
    if( isComingBallInCatchAngle( round, &iPlan, &posBall ) )
      socTurn = round.socFirst;
  }
  if( socTurn.commandType == CMD_ILLEGAL )
  {
    GoalieTurnPlan toBall;
    toBall.socFirst = turnBodyToPoint( posNearest, 1 );
    toBall.angFace =
      ( posNearest - WM->predictAgentPos( 1, 0 ) ).getDirection( );
    if( isComingBallInCatchAngle( toBall, &iPlan, &posBall ) )
      socTurn = toBall.socFirst;
  }
  if( socTurn.commandType == CMD_ILLEGAL || !mayGoalieCatch( ) )
    return soc;
  Log.log( 730, "goalie: turns toward the coming ball's path, to have it "
                "within its catch angle" );
  return socTurn;
}

bool Player::isComingBallInCatchAngle( const GoalieTurnPlan &plan, int *piFirst,
                                       VecPosition *posNearest ) const
{
  const ObjectT objAgent = WM->getAgentObjectType( );
  const double  dArea    = SS->getCatchableAreaL( );
  VecPosition   pos, vel;
  AngDeg        angBody, angNeck;
  Stamina       sta;
  WM->predictAgentStateAfterCommand( plan.socFirst, &pos, &vel, &angBody,
                                     &angNeck, &sta );
  VecPosition posBall  = WM->getBallPos( );
  VecPosition velBall  = WM->getGlobalVelocity( OBJECT_BALL );
  double      dNearest = dArea;
  bool        bReached = false;
  *piFirst             = 0;
  for( int i = 1; i <= GOALIE_COMING_BALL_CYCLES; i++ )
  {
    posBall += velBall;
    velBall *= SS->getBallDecay( );
    if( i > 1 )
    {
      // the turn on toward the plan's direction, else its run
      const AngDeg        angLeft = isUnknownGoalieValue( plan.angFace )
                                      ? 0.0
                                      : VecPosition::normalizeAngle( plan.angFace -
                                                                     angBody );
      const SoccerCommand socNext =
        std::fabs( angLeft ) > GOALIE_FACING_TOLERANCE
          ? SoccerCommand(
              CMD_TURN,
              WM->getAngleForTurn( angLeft, vel.getMagnitude( ), objAgent ) )
          : plan.socRun;
      WM->predictStateAfterCommand( socNext, &pos, &vel, &angBody, &angNeck,
                                    objAgent, &sta );
    }
    const VecPosition posRel = posBall - pos;
    const double      dDist  = posRel.getMagnitude( );
    if( dDist > dArea || !WM->isInOwnPenaltyArea( posBall ) )
      continue;
    if( *piFirst == 0 )
      *piFirst = i;
    if( dDist <= dNearest )
    {
      dNearest    = dDist;
      *posNearest = posBall;
    }
    bReached = bReached || isCatchDirectionReaching(
                             dDist, posRel.getDirection( ) - angBody );
  }
  return bReached;
}

bool Player::isBallInGoalieReach( ) const
{
  return WM->getRelativeDistance( OBJECT_BALL ) <=
         SS->getCatchableAreaL( ) * GOALIE_CATCH_REACH_STRETCH;
}

void Player::logGoalieBallNotCatchable( ) const
{
  if( !isBallInGoalieReach( ) )
    return;
  const int iBan = SS->getCatchBanCycle( );
  if( WM->getTimeSinceLastCatch( ) <= iBan )
    Log.log( 730, "goalie: within the catch ban of its last catch "
                  "(%d cycles ago), no catch", WM->getTimeSinceLastCatch( ) );
  else if( !WM->isCatchCommandBanOver( ) )
    Log.log( 730, "goalie: within the catch ban of its last catch command "
                  "(%d cycles ago), no catch",
             WM->getTimeSinceCatchCommand( ) );
  else if( !WM->isInOwnPenaltyArea( WM->getBallPos( ) ) )
    Log.log( 730, "goalie: ball outside its penalty area, no catch" );
  else
    Log.log( 730, "goalie: ball %.2f m away, beyond its sure catch area, "
                  "no catch", WM->getRelativeDistance( OBJECT_BALL ) );
}

bool Player::goalieInterceptInPenaltyArea( SoccerCommand &soc )
{
  int iCycles = 0;
  const VecPosition posIntercept = getInterceptionPointBall( &iCycles, true );
  if( !( posIntercept.getX( ) > GOALIE_OWN_GOAL_LINE_X ) ||
      !WM->isInOwnPenaltyArea( posIntercept ) ||
      WM->getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL, &iCycles ) !=
        WM->getAgentObjectType( ) )
    return false;

  soc = intercept( true );
  if( !isGoalieDash( soc ) )
    return true;
  if( WM->getBallPos( ).getX( ) > GOALIE_BALL_NEAR_X )
    soc = scaleGoalieDash( soc, GOALIE_INTERCEPT_DASH_FACTOR );
  else if( getGoalieStaminaAboveRecovery( ) < GOALIE_INTERCEPT_TIRED_MARGIN )
  {
    soc.dPower = GOALIE_TIRED_DASH_PER_RECOVERY *
                 WM->getAgentStamina( ).getRecovery( );
    Log.log( 730, "goalie stamina low so dash slow" );
  }
  return true;
}

SoccerCommand Player::goalieGuardGoalLine( )
{
  SoccerCommand soc = defendGoalLine( GOALIE_GUARD_LINE_DIST );
  if( !isGoalieDash( soc ) )
    return soc;
  const double dBallX = WM->getBallPos( ).getX( );
  if( dBallX > GOALIE_BALL_FAR_X )
  {
    if( WM->getAgentStamina( ).getStamina( ) < GOALIE_REST_STAMINA )
    {
      Log.log( 730, "goalie: ball too far, so have a rest" );
      soc = turnBodyToObject( OBJECT_BALL );
    }
  }
  else if( dBallX > GOALIE_BALL_NEAR_X )
    soc = scaleGoalieDash( soc, GOALIE_GUARD_DASH_FACTOR );
  else if( getGoalieStaminaAboveRecovery( ) < GOALIE_GUARD_TIRED_MARGIN )
  {
    soc = turnBodyToObject( OBJECT_BALL );
    Log.log( 730, "goalie stamina low so turn for rest" );
  }
  return soc;
}

SoccerCommand Player::goalieRunIntoBallPath( VecPosition posAgent,
                                             AngDeg angBody )
{
  const VecPosition posCut = getGoalieBallPathPoint( posAgent );
  if( posAgent.getDistanceTo( posCut ) <= GOALIE_BALL_PATH_TOLERANCE )
    return turnBodyToObject( OBJECT_BALL );

  const VecPosition posBall = WM->getBallPos( );
  SoccerCommand soc =
    WM->isInOwnPenaltyArea( posBall )
      ? moveToPosAlongLine( posCut, angBody, 3.0, 1, 7.0, 12.0 )
      : moveToPosAlongLine( posCut, angBody, 0.5, 1, 2.0, 12.0 );
  if( !isGoalieDash( soc ) )
    return soc;
  if( posBall.getX( ) > GOALIE_BALL_NEAR_X )
    soc = scaleGoalieDash( soc, GOALIE_BALL_PATH_DASH_FACTOR );
  else if( getGoalieStaminaAboveRecovery( ) < GOALIE_BALL_PATH_TIRED_MARGIN )
  {
    soc = turnBodyToObject( OBJECT_BALL );
    Log.log( 730, "goalie stamina low so turn for rest" );
  }
  return soc;
}

VecPosition Player::getGoalieBallPathPoint( VecPosition posAgent ) const
{
  const VecPosition posGoal = WM->getPosOwnGoal( );
  const VecPosition posOnLine(
    sign( posGoal.getX( ) ) *
      ( std::fabs( posGoal.getX( ) ) - GOALIE_BALL_PATH_LINE_DIST ),
    0 );
  const Line lineBeforeGoal =
    Line::makeLineFromPositionAndAngle( posOnLine, 90.0 );
  const Line lineBall = Line::makeLineFromPositionAndAngle(
    WM->getBallPos( ), WM->getBallDirection( ) );
  // Both lines vertical: a path parallel to the goal line cuts it nowhere.
  if( lineBall.getACoefficient( ) == 0.0 )
    return posAgent;
  return lineBall.getIntersection( lineBeforeGoal );
}

bool Player::goalieTakeGoalKick( VecPosition posAgent, SoccerCommand &soc )
{
  // a ball kicked once may be kicked again only without a dash between
  if( isBallLeftToOthers( ) )
  {
    Log.log( 852, "goalkick: ball left to the others" );
    soc = goalieFaceBall( );
    return true;
  }
  if( !WM->isBallKickable( ) )
  {
    Log.log( 852, "goalkick intercept" );
    soc = goalieWalkToDeadBall( posAgent );
    ACT->putCommandInQueue( soc );
    ACT->putCommandInQueue( turnNeckToObject( OBJECT_BALL, soc ) );
    return true;
  }
  if( WM->getAgentStamina( ).getStamina( ) < GOALIE_REST_STAMINA )
  {
    soc = SoccerCommand( CMD_TURNNECK, 0.0 );
    ACT->putCommandInQueue( soc );
    queueViewChange( VA_NORMAL );
    Log.log( 730, "goalie: in dead ball save stamina" );
    return false;
  }
  if( WM->getTimeSinceLastCatch( ) <=
      getSetPlayCycles( GOALIE_GOAL_KICK_SCAN_CYCLES ) )
  {
    soc = shakeBody( );
    ACT->putCommandInQueue( soc );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
    return true;
  }

  const VecPosition posTarget(
    GOALIE_GOAL_KICK_TARGET_X,
    GOALIE_GOAL_KICK_TARGET_Y * sign( posAgent.getY( ) ) );
  const Circle circle( posTarget, GOALIE_GOAL_KICK_FREE_RADIUS );
  const int    iOpp = WM->getNrInSetInCircle( OBJECT_SET_OPPONENTS, circle );
  if( iOpp == 0 )
  {
    const VecPosition posOpp9 = WM->getGlobalPosition( OBJECT_OPPONENT_9 );
    Log.log( 852,
             "Goal kick OPPONENTS Nr: %d OPPONENTS9 X: %f Y: %f "
             "Confidence: %f",
             iOpp, posOpp9.getX( ), posOpp9.getY( ),
             WM->getConfidence( OBJECT_OPPONENT_9 ) );
    Log.log( 852, "Goal kick is in circle %d",
             circle.isInside( posOpp9 ) ? 1 : 0 );
    soc = setPlayKickTo( posTarget, GOALIE_GOAL_KICK_END_SPEED );
  }
  else
    soc = setPlayClearBall( CLEAR_BALL_DEFENSIVE );
  ACT->putCommandInQueue( soc );
  return true;
}

SoccerCommand Player::goalieTakeFreeKick( VecPosition posAgent )
{
  static int iKickFreeBallCount = 0;

  const VecPosition posBall = WM->getBallPos( );
  const bool bInZone =
    posBall.getX( ) < GOALIE_FREE_KICK_ZONE_X &&
    std::fabs( posBall.getY( ) ) < GOALIE_FREE_KICK_ZONE_HALF_Y;
  const bool bKickable = WM->isBallKickable( );
  if( !bKickable && !bInZone )
    return goalieFaceBall( );

  Log.log( 852, "isFreeKickUs" );
  SoccerCommand soc;
  if( !bKickable )
  {
    Log.log( 852, "intercept" );
    iKickFreeBallCount = WM->getCurrentCycle( );
    soc = goalieWalkToDeadBall( posAgent );
    ACT->putCommandInQueue( soc );
    return soc;
  }

  Log.log( 852, "isBallKickable" );
  // A lay-ahead kick that missed the ball (the model had it within reach,
  // the server did not) leaves the free kick standing: it is sent again,
  // since the timetable's moves need the ball in the goalkeeper's hands.
  const int iPrevCycle = WM->getCurrentCycle( ) - 1;
  if( ( iPrevCycle == iKickFreeBallCount ||
        iPrevCycle == m_iGoalieLayAheadCycle ) &&
      WM->getTimeSinceLastCatch( ) >= GOALIE_LAY_AHEAD_MIN_CYCLES )
  {
    Log.log( 852, "kickto1.1" );
    soc = kickTo( posAgent + VecPosition( GOALIE_LAY_AHEAD_DIST,
                                          ( posBall - posAgent ).getDirection( ),
                                          POLAR ),
                  GOALIE_LAY_AHEAD_END_SPEED );
    m_iGoalieLayAheadCycle = WM->getCurrentCycle( );
    ACT->putCommandInQueue( soc );
    return soc;
  }
  return goalieFreeKickTimetable( posAgent );
}

SoccerCommand Player::goalieFreeKickTimetable( VecPosition posAgent )
{
  const int iTime = WM->getTimeSinceLastCatch( );
  const VecPosition posTarget(
    -GOALIE_FREE_KICK_TARGET,
    GOALIE_FREE_KICK_TARGET * sign( posAgent.getY( ) ) );
  const int     iFirstMove  = getSetPlayCycles( GOALIE_TIMETABLE_FIRST_MOVE );
  const int     iSecondMove = getSetPlayCycles( GOALIE_TIMETABLE_SECOND_MOVE );
  const int     iLastTurn   = iSecondMove + GOALIE_TIMETABLE_TURN_STEPS;
  const int     iThirdMove  = iSecondMove + GOALIE_TIMETABLE_THIRD_STEP;
  SoccerCommand soc;
  if( iTime == iFirstMove || iTime == iThirdMove )
  {
    Log.log( 852, iTime == iFirstMove ? "10" : "125" );
    soc = teleportToPos( GOALIE_POS_RIGHT_TOP );
    ACT->putCommandInQueue( soc );
  }
  else if( iTime == iSecondMove )
  {
    Log.log( 852, "115" );
    soc = teleportToPos( GOALIE_POS_LEFT_TOP );
    ACT->putCommandInQueue( soc );
  }
  else if( iTime > iLastTurn )
  {
    soc = goalieFreeKickPass( posAgent );
    ACT->putCommandInQueue( soc );
    Log.log( 852, "KickBall" );
  }
  else
  {
    Log.log( 852, "shakeBody" );
    soc = iTime < iSecondMove ? shakeBody( ) : turnBodyToPoint( posTarget, 1 );
    ACT->putCommandInQueue( soc );
    ACT->putCommandInQueue( alignNeckWithBody( ) );
  }
  return soc;
}

SoccerCommand Player::goalieFreeKickPass( VecPosition posAgent )
{
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition posTarget(
    -GOALIE_FREE_KICK_TARGET,
    GOALIE_FREE_KICK_TARGET * sign( posAgent.getY( ) ) );
  const Circle circle( posTarget, GOALIE_FREE_KICK_FREE_RADIUS );
  const int    iOpp = WM->getNrInSetInCircle( OBJECT_SET_OPPONENTS, circle );
  if( iOpp == 0 && posAgent.getY( ) < 0 &&
      WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, GOALIE_FREE_KICK_CONE_WIDTH,
                            posBall, posTarget ) == 0 )
  {
    const VecPosition posOpp9 = WM->getGlobalPosition( OBJECT_OPPONENT_9 );
    Log.log( 852, "OPPONENTS Nr: %d OPPONENTS9 X: %f Y: %f Confidence: %f",
             iOpp, posOpp9.getX( ), posOpp9.getY( ),
             WM->getConfidence( OBJECT_OPPONENT_9 ) );
    Log.log( 852, "is in circle %d", circle.isInside( posOpp9 ) ? 1 : 0 );
    return setPlayKickTo( posTarget, GOALIE_FREE_KICK_END_SPEED );
  }
  if( posAgent.getDistanceTo( GOALIE_POS_LEFT_TOP ) <
      GOALIE_CLEAR_NEAR_LEFT_TOP )
    return setPlayClearBall( CLEAR_BALL_DEFENSIVE );
  return teleportToPos( GOALIE_POS_LEFT_TOP );
}

SoccerCommand Player::goalieWalkToDeadBall( VecPosition posAgent )
{
  const VecPosition posBall  = WM->getBallPos( );
  const double      dKick    = SS->getMaximalKickDist( );
  const VecPosition posBehind =
    posBall + VecPosition( GOALIE_BEHIND_BALL_FACTOR * dKick, 180.0, POLAR );
  SoccerCommand soc;
  if( std::fabs( VecPosition::normalizeAngle(
        ( posBall - posAgent ).getDirection( ) ) ) > GOALIE_BEHIND_BALL_ANGLE )
    soc = getOverObstaclesAction( Circle( posBall, dKick ), posBehind );
  else
    soc = moveToPos( posBall, PS->getPlayerWhenToTurnAngle( ), 0.0, false, 1 );
  if( isGoalieDash( soc ) )
    soc.dPower *= GOALIE_SET_PLAY_DASH_FACTOR;
  return soc;
}

SoccerCommand Player::goalieFaceBall( )
{
  const SoccerCommand soc = turnBodyToObject( OBJECT_BALL );
  ACT->putCommandInQueue( soc );
  ACT->putCommandInQueue( turnNeckToObject( OBJECT_BALL, soc ) );
  return soc;
}

SoccerCommand Player::scaleGoalieDash( SoccerCommand soc,
                                       double dFactor ) const
{
  const double dPower = soc.dPower;
  soc.dPower *= dFactor;
  Log.log( 730, "goalie orig(%.2f) after(%.2f)", dPower, soc.dPower );
  return soc;
}

double Player::getGoalieStaminaAboveRecovery( ) const
{
  return WM->getAgentStamina( ).getStamina( ) -
         SS->getRecoverDecThr( ) * SS->getStaminaMax( );
}

void Player::putGoalieFinalView( )
{
  if( WM->getBallPos( ).getX( ) > GOALIE_WIDE_VIEW_BALL_X )
    applyWideViewRule( );
  else if( WM->isBallInOwnPenaltyArea( ) )
    applyNarrowViewRule( );
  else
    applyNormalViewRule( );
}

#endif  // KVO_COACH
