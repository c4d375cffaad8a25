// Positioning of the field players while the opponents take a set play:
// the strategic position at the legal distance from the ball, the drop out
// of offside positions when the opponents restart from their own penalty
// area, and the defensive block for free kicks at the corner of the own
// penalty area and for own back passes.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <cmath>

namespace
{

// The sign of a y coordinate, with 0 counted on the negative side.
double signOfY( double dY )
{
  return dY > 0 ? 1.0 : -1.0;
}

bool isDefenderRole( PlayerT pt )
{
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER ||
         pt == PT_DEFENDER_WING;
}

bool isMidfielderRole( PlayerT pt )
{
  return pt == PT_MIDFIELDER_CENTER || pt == PT_MIDFIELDER_WING;
}

bool isAttackerRole( PlayerT pt )
{
  return pt == PT_ATTACKER_WING || pt == PT_ATTACKER;
}

// Distances of the positioning during the opponents' set plays.
const double DBT_CORNER_X          = -36.0;   // corner of the own penalty area
const double DBT_CORNER_Y          = 20.16;
const double DBT_CORNER_RADIUS     = 1.0;     // a free kick moved to the corner
const double DBT_BLOCK_CLOSE       = 9.2;     // block run next to the corner
const double DBT_BLOCK_NEAR        = 24.0;    // block run on the corner's side
const double DBT_BLOCK_CLOSE_Y     = 11.16;
const double DBT_CORNER_RUN_X      = -38.5;   // defenders at a corner free kick
const double DBT_BACK_PASS_RUN_X   = -37.5;   // defenders after an own back pass
const double DBT_BLOCK_SHIFT_Y     = 4.5;
const double DBT_BLOCK_Y_FACTOR    = 1.15;
const double DBT_MIDFIELD_BLOCK_X  = -24.5;
const double DBT_LEGAL_DIST        = 10.0;    // distance kept from the ball
const double DBT_MOVE_AWAY_DIST    = 9.5;
const double DBT_CLOSE_ENOUGH      = 1.5;
const double DBT_OFFSIDE_DROP      = 3.0;
const double DBT_FACE_TOLERANCE    = 10.0;
const double DBT_EAGER_STAMINA     = 2500.0;
const double DBT_LOG_DEFENDER_X    = -27.0;
}

SoccerCommand Player::deadBallThem( )
{
  const PlayModeT   pm         = WM->getPlayMode( );
  const VecPosition posStrat   = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const VecPosition posBall    = WM->getBallPos( );
  const VecPosition posCorner( DBT_CORNER_X,
                               DBT_CORNER_Y * signOfY( posBall.getY( ) ) );

  if( isDeadBallThemGoalieRestart( ) )
    return deadBallThemGoalieRestart( posStrat );
  if( WM->isFreeKickThem( PM_ILLEGAL ) && WM->isInTheirPenaltyArea( posBall ) )
    return deadBallThemOffsideDrop( posStrat );
  if( WM->isFreeKickThem( PM_ILLEGAL ) &&
      posBall.getDistanceTo( posCorner ) < DBT_CORNER_RADIUS )
    return deadBallThemBlock( posStrat, DBT_CORNER_RUN_X );
  if( WM->isBackPassUs( pm ) )
    return deadBallThemBlock( posStrat, DBT_BACK_PASS_RUN_X );
  return deadBallThemKeepDistance( posStrat );
}

// A restart by their goalkeeper: their goal kick, or their free kick that
// their goalkeeper is the fastest opponent to.
bool Player::isDeadBallThemGoalieRestart( )
{
  if( WM->isGoalKickThem( PM_ILLEGAL ) )
    return true;
  if( !WM->isFreeKickThem( PM_ILLEGAL ) )
    return false;
  const ObjectT objFastest =
    WM->getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL );
  return objFastest != OBJECT_ILLEGAL &&
         objFastest == WM->getOppGoalieType( );
}

SoccerCommand Player::deadBallThemWalkTo( VecPosition pos )
{
  return adjustDashPowerForPosition(
    moveToPos( pos, PS->getPlayerWhenToTurnAngle( ), 0, false, 1 ) );
}

SoccerCommand Player::deadBallThemFaceBall( )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg angBall = ( WM->getBallPos( ) - posAgent ).getDirection( );
  if( std::fabs( angBall - WM->getAgentGlobalBodyAngle( ) ) >
      DBT_FACE_TOLERANCE )
    return turnBodyToObject( OBJECT_BALL );
  return SoccerCommand( CMD_TURN, 0.0 );
}

SoccerCommand Player::deadBallThemGoalieRestart( VecPosition posStrat )
{
  const double dMaxKick = SS->getMaximalKickDist( );
  if( WM->getAgentGlobalPosition( ).getDistanceTo( posStrat ) >
      DBT_CLOSE_ENOUGH * dMaxKick )
    return deadBallThemWalkTo( posStrat );
  if( isAttackerRole( WM->getPlayerType( OBJECT_ILLEGAL ) ) &&
      WM->getAgentStamina( ).getStamina( ) > DBT_EAGER_STAMINA )
    return turnBodyToObject( OBJECT_BALL );
  return deadBallThemFaceBall( );
}

SoccerCommand Player::deadBallThemOffsideDrop( VecPosition posStrat )
{
  const double dOffsideX = WM->getOffsideX( false );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  if( posAgent.getX( ) >= dOffsideX )
    return deadBallThemWalkTo(
      VecPosition( dOffsideX - DBT_OFFSIDE_DROP, posStrat.getY( ) ) );
  if( posAgent.getDistanceTo( posStrat ) >
      DBT_CLOSE_ENOUGH * SS->getMaximalKickDist( ) )
    return deadBallThemWalkTo( posStrat );
  return deadBallThemFaceBall( );
}

SoccerCommand Player::deadBallThemBlock( VecPosition posStrat, double dRunX )
{
  const PlayerT pt = WM->getPlayerType( OBJECT_ILLEGAL );
  if( isMidfielderRole( pt ) )
    return deadBallThemWalkTo(
      VecPosition( DBT_MIDFIELD_BLOCK_X, posStrat.getY( ) ) );
  if( !isDefenderRole( pt ) )
    return moveToPos( posStrat, PS->getPlayerWhenToTurnAngle( ), 0, false, 1 );

  const double dSide = signOfY( WM->getBallPos( ).getY( ) );
  const VecPosition posCorner( DBT_CORNER_X, DBT_CORNER_Y * dSide );
  VecPosition posRun( dRunX, DBT_BLOCK_Y_FACTOR * posStrat.getY( ) );
  const double dDist = posRun.getDistanceTo( posCorner );
  if( dDist < DBT_BLOCK_CLOSE )
    posRun.setY( DBT_BLOCK_CLOSE_Y * dSide );
  else if( dDist < DBT_BLOCK_NEAR )
    posRun.setY( posRun.getY( ) - DBT_BLOCK_SHIFT_Y * dSide );
  return deadBallThemWalkTo( posRun );
}

SoccerCommand Player::deadBallThemKeepDistance( VecPosition posStrat )
{
  const VecPosition posBall = WM->getBallPos( );
  VecPosition pos = posStrat;
  const double dDist = pos.getDistanceTo( posBall );
  if( dDist < DBT_MOVE_AWAY_DIST )
    pos += VecPosition::getVecPositionFromPolar(
      DBT_LEGAL_DIST - dDist, ( pos - posBall ).getDirection( ) );

  if( isDefenderRole( WM->getPlayerType( OBJECT_ILLEGAL ) ) &&
      posBall.getX( ) < DBT_LOG_DEFENDER_X )
    Log.log( 853, "moveToPos (%f,%f)", posStrat.getX( ), posStrat.getY( ) );

  if( WM->getAgentGlobalPosition( ).getDistanceTo( pos ) > DBT_CLOSE_ENOUGH )
    return deadBallThemWalkTo( pos );
  return deadBallThemFaceBall( );
}

#endif  // KVO_COACH
