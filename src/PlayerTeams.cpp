// The agent's say messages, its penalty shoot-out and the dash power of its
// positioning runs.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "ActHandler.h"
#include "Logger.h"
#include "ServerSettings.h"
#include "WorldModel.h"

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
  double dCost = soc.dPower > 0 ? soc.dPower : -2.0 * soc.dPower;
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

#endif  // KVO_COACH
