// ============================================ game situation and motion model
//
// The small questions about the game that the update, the skills and the
// decisions ask many times per cycle (which play mode is whose dead ball,
// how likely a tackle succeeds, which heterogeneous values hold for a
// player, where the goals are, which role a player has) and the simulator's
// kick, dash and turn model that turns a wish into command arguments.

#include "WorldModel.h"

#include "Logger.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace
{
  // Goal width of the field table for the direction to the opponents' goal.
  const double GOAL_WIDTH_FIELD_TABLE = 14.02;

  // Number of full dashes after which a player counts as at top speed.
  const int    EFFECTIVE_SPEED_DASHES = 15;

  // Tackling: how close the opponents' goalkeeper must be to catch instead,
  // how far another player can come per cycle and at most, and how much it
  // loses when it must turn first or starts slowly.
  const double TACKLE_GOALIE_CATCH_DIST   = 3.0;
  const double TACKLE_MOVE_PER_CYCLE      = 0.7;
  const double TACKLE_MAX_MOVE            = 4.0;
  const double TACKLE_KEEP_DIST           = 0.2;
  const double TACKLE_TURN_ANGLE          = 35.0;
  const double TACKLE_SLOW_SPEED          = 0.2;
  const int    TACKLE_ANGLES_RECENT       = 2;

  // Below this end speed a ball may roll out.
  const double KICK_ROLL_OUT_SPEED = 0.0001;
}

// ================================================== play-mode predicates

bool WorldModel::isPlayModeOfSide( PlayModeT pm, PlayModeT pmLeft,
                                   PlayModeT pmRight ) const
{
  if( pm == PM_ILLEGAL )
    pm = playMode;
  if( sideSide == SIDE_LEFT )
    return pm == pmLeft;
  if( sideSide == SIDE_RIGHT )
    return pm == pmRight;
  return false;
}

bool WorldModel::isKickOffUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_KICK_OFF_LEFT, PM_KICK_OFF_RIGHT );
}

bool WorldModel::isKickOffThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_KICK_OFF_RIGHT, PM_KICK_OFF_LEFT );
}

bool WorldModel::isKickInUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_KICK_IN_LEFT, PM_KICK_IN_RIGHT );
}

bool WorldModel::isKickInThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_KICK_IN_RIGHT, PM_KICK_IN_LEFT );
}

bool WorldModel::isCornerKickUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_CORNER_KICK_LEFT, PM_CORNER_KICK_RIGHT );
}

bool WorldModel::isCornerKickThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_CORNER_KICK_RIGHT, PM_CORNER_KICK_LEFT );
}

bool WorldModel::isGoalKickUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT );
}

bool WorldModel::isGoalKickThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_GOAL_KICK_RIGHT, PM_GOAL_KICK_LEFT );
}

bool WorldModel::isFreeKickUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_FREE_KICK_LEFT, PM_FREE_KICK_RIGHT ) ||
         isPlayModeOfSide( pm, PM_INDIRECT_FREE_KICK_LEFT,
                           PM_INDIRECT_FREE_KICK_RIGHT );
}

bool WorldModel::isFreeKickThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_FREE_KICK_RIGHT, PM_FREE_KICK_LEFT ) ||
         isPlayModeOfSide( pm, PM_INDIRECT_FREE_KICK_RIGHT,
                           PM_INDIRECT_FREE_KICK_LEFT );
}

bool WorldModel::isOffsideUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_OFFSIDE_LEFT, PM_OFFSIDE_RIGHT );
}

bool WorldModel::isOffsideThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_OFFSIDE_RIGHT, PM_OFFSIDE_LEFT );
}

bool WorldModel::isFreeKickFaultUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_FREE_KICK_FAULT_LEFT,
                           PM_FREE_KICK_FAULT_RIGHT );
}

bool WorldModel::isFreeKickFaultThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_FREE_KICK_FAULT_RIGHT,
                           PM_FREE_KICK_FAULT_LEFT );
}

bool WorldModel::isBackPassUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_BACK_PASS_LEFT, PM_BACK_PASS_RIGHT );
}

bool WorldModel::isBackPassThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_BACK_PASS_RIGHT, PM_BACK_PASS_LEFT );
}

bool WorldModel::isPenaltyUs( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_PENALTY_SETUP_LEFT,
                           PM_PENALTY_SETUP_RIGHT ) ||
         isPlayModeOfSide( pm, PM_PENALTY_READY_LEFT,
                           PM_PENALTY_READY_RIGHT ) ||
         isPlayModeOfSide( pm, PM_PENALTY_TAKEN_LEFT,
                           PM_PENALTY_TAKEN_RIGHT );
}

bool WorldModel::isPenaltyThem( PlayModeT pm ) const
{
  return isPlayModeOfSide( pm, PM_PENALTY_SETUP_RIGHT,
                           PM_PENALTY_SETUP_LEFT ) ||
         isPlayModeOfSide( pm, PM_PENALTY_READY_RIGHT,
                           PM_PENALTY_READY_LEFT ) ||
         isPlayModeOfSide( pm, PM_PENALTY_TAKEN_RIGHT,
                           PM_PENALTY_TAKEN_LEFT );
}

bool WorldModel::isBeforeKickOff( PlayModeT pm ) const
{
  if( pm == PM_ILLEGAL )
    pm = playMode;
  return pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT ||
         pm == PM_GOAL_RIGHT;
}

bool WorldModel::isDeadBallUs( PlayModeT pm ) const
{
  return isKickInUs( pm ) || isFreeKickUs( pm ) || isCornerKickUs( pm ) ||
         isKickOffUs( pm ) || isOffsideThem( pm ) ||
         isFreeKickFaultThem( pm ) || isGoalKickUs( pm ) ||
         isBackPassThem( pm );
}

bool WorldModel::isDeadBallThem( PlayModeT pm ) const
{
  return isFreeKickThem( pm ) || isKickInThem( pm ) ||
         isCornerKickThem( pm ) || isKickOffThem( pm ) ||
         isGoalKickThem( pm ) || isFreeKickFaultUs( pm ) ||
         isOffsideUs( pm ) || isBackPassUs( pm );
}

// ============================================================= tackling

double WorldModel::getProbTackleSucceeds( ObjectT obj, int iExtraCycles,
                                          VecPosition *pos ) const
{
  if( obj == OBJECT_ILLEGAL )
    obj = getAgentObjectType( );

  VecPosition posPlayer = getGlobalPosition( obj );
  VecPosition posTarget = ( pos != nullptr ) ? *pos : getBallPos( );
  AngDeg      angBody   = getGlobalBodyAngle( obj );
  double      dDist     = 0.0;
  int         iExtra    = 0;

  if( obj == getOppGoalieType( ) &&
      posTarget.getDistanceTo( posPlayer ) < TACKLE_GOALIE_CATCH_DIST )
    return 1.0;

  if( obj != getAgentObjectType( ) )
  {
    // Move the player as far as it can have come towards the target since
    // it was last seen.
    Time timeNow = getCurrentTime( );
    dDist  = posPlayer.getDistanceTo( posTarget );
    iExtra = ( timeNow - getTimeLastSeen( obj ) ) + iExtraCycles;
    AngDeg angTo = ( posTarget - posPlayer ).getDirection( );
    if( timeNow - getTimeGlobalAngles( obj ) < TACKLE_ANGLES_RECENT )
    {
      if( std::fabs( VecPosition::normalizeAngle( angTo - angBody ) ) >
          TACKLE_TURN_ANGLE )
        iExtra -= 1;
      if( getGlobalVelocity( obj ).getMagnitude( ) < TACKLE_SLOW_SPEED )
        iExtra -= 1;
    }

    double dMove = TACKLE_MOVE_PER_CYCLE * std::max( 0, iExtra );
    if( getTimeLastSeen( obj ) != timeLastSeeMessage &&
        timeLastSeeMessage == timeNow &&
        SS->getVisibleDistance( ) > dDist - dMove )
    {
      Log.log( 560, "prob tackle succeeds: opp not seen raise dExtra" );
      dMove = dDist - SS->getVisibleDistance( );
    }
    dMove = std::min( TACKLE_MAX_MOVE,
                      std::min( dDist - TACKLE_KEEP_DIST, dMove ) );
    posPlayer += VecPosition::getVecPositionFromPolar( dMove, angTo );
    angBody = angTo;
  }

  VecPosition posRel = ( posTarget - posPlayer ).rotate( -angBody );
  double dDistX = ( posRel.getX( ) > 0 ) ? SS->getTackleDist( )
                                         : SS->getTackleBackDist( );
  double dWidth = SS->getTackleWidth( );
  double dExp   = SS->getTackleExponent( );
  double dProb  = 0.0;
  // A zero reach (such as no tackling backwards) wins nothing there.
  if( dDistX > 0 && dWidth > 0 )
    dProb = 1.0 - ( std::pow( std::fabs( posRel.getX( ) ) / dDistX, dExp ) +
                    std::pow( std::fabs( posRel.getY( ) ) / dWidth, dExp ) );
  if( !( dProb > 0.0 ) )        // also a NaN
    dProb = 0.0;

  Log.log( 556, "tackle relpos o %d: (%f,%f) dist %f body %f extra %d %d: "
           "prob %f", obj, posRel.getX( ), posRel.getY( ), dDist, angBody,
           iExtra, iExtraCycles, dProb );
  return dProb;
}

std::list<ObjectT> WorldModel::getListCloseOpponents( VecPosition pos,
                                                      double dDist ) const
{
  std::list<ObjectT> listOpponents;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS ) )
  {
    if( getGlobalPosition( o ).getDistanceTo( pos ) < dDist )
      listOpponents.push_back( o );
  }
  iterateObjectDone( iIndex );
  return listOpponents;
}

// ============================================ heterogeneous player values

HeteroPlayerSettings WorldModel::getInfoHeteroPlayer( int iIndex ) const
{
  if( iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS )
  {
    std::cerr << "(WorldModel::getInfoHeteroPlayer) no player type "
              << iIndex << std::endl;
    return HeteroPlayerSettings( );
  }
  return pt[iIndex];
}

ObjectT WorldModel::getObjectOrAgent( ObjectT obj ) const
{
  return SoccerTypes::isKnownPlayer( obj ) ? obj : getAgentObjectType( );
}

HeteroPlayerSettings WorldModel::getHeteroInfoPlayer( ObjectT obj ) const
{
  return getInfoHeteroPlayer(
    getHeteroPlayerType( getObjectOrAgent( obj ) ) );
}

double WorldModel::getDashPowerRate( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dDashPowerRate;
}

double WorldModel::getPlayerSpeedMax( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dPlayerSpeedMax;
}

double WorldModel::getPlayerDecay( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dPlayerDecay;
}

double WorldModel::getMaximalKickDist( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dMaximalKickDist;
}

double WorldModel::getStaminaIncMax( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dStaminaIncMax;
}

double WorldModel::getPlayerSize( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dPlayerSize;
}

double WorldModel::getInertiaMoment( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dInertiaMoment;
}

double WorldModel::getEffortMax( ObjectT obj ) const
{
  return getHeteroInfoPlayer( obj ).dEffortMax;
}

double WorldModel::getEffectiveMaxSpeed( ObjectT obj, bool bWithNoise ) const
{
  HeteroPlayerSettings type = getHeteroInfoPlayer( obj );
  double dSpeed = 0.0;
  for( int i = 0; i < EFFECTIVE_SPEED_DASHES; i++ )
  {
    dSpeed = dSpeed * type.dPlayerDecay +
             type.dEffortMax * SS->getMaxPower( ) * type.dDashPowerRate;
    dSpeed = std::min( dSpeed, type.dPlayerSpeedMax );
  }
  if( bWithNoise )
  {
    double dNoise = SS->getPlayerRand( ) * dSpeed;
    dSpeed += std::sqrt( 2.0 * dNoise * dNoise );
  }
  return dSpeed;
}

// ================================================================ goals

VecPosition WorldModel::getPosGoalOrPenaltyGoal( ObjectT objGoal ) const
{
  if( isPenaltyUs( ) || isPenaltyThem( ) )
    objGoal = ( m_sidePenalty == SIDE_LEFT ) ? OBJECT_GOAL_L : OBJECT_GOAL_R;
  return SoccerTypes::getGlobalPositionFlag( objGoal, sideSide,
                                             SS->getGoalWidth( ) );
}

VecPosition WorldModel::getPosOpponentGoal( ) const
{
  return getPosGoalOrPenaltyGoal( SoccerTypes::getGoalOpponent( sideSide ) );
}

VecPosition WorldModel::getPosOwnGoal( ) const
{
  return getPosGoalOrPenaltyGoal( SoccerTypes::getOwnGoal( sideSide ) );
}

double WorldModel::getRelDistanceOpponentGoal( ) const
{
  return getAgentGlobalPosition( ).getDistanceTo( getPosOpponentGoal( ) );
}

AngDeg WorldModel::getRelAngleOpponentGoal( ) const
{
  ObjectT objGoal = ( sideSide == SIDE_LEFT ) ? OBJECT_GOAL_R : OBJECT_GOAL_L;
  VecPosition posGoal = SoccerTypes::getGlobalPositionFlag(
    objGoal, sideSide, GOAL_WIDTH_FIELD_TABLE );
  return ( posGoal - getAgentGlobalPosition( ) ).getDirection( );
}

// ====================================================== formation roles

PlayerT WorldModel::getPlayerType( ObjectT obj ) const
{
  return formations->getPlayerType( obj, FT_ILLEGAL );
}

bool WorldModel::isInPlayerSet( ObjectT obj, PlayerSetT ps ) const
{
  return SoccerTypes::isPlayerTypeInSet( getPlayerType( obj ), ps );
}

// ============================================= kick, dash and turn model

double WorldModel::getActualKickPowerRate( ) const
{
  double dDir  = std::fabs( getRelativeAngle( OBJECT_BALL, true ) );
  double dDist = getRelativeDistance( OBJECT_BALL ) - SS->getPlayerSize( ) -
                 SS->getBallSize( );
  return SS->getKickPowerRate( ) *
         ( 1 - 0.25 * dDir / 180.0 - 0.25 * dDist / SS->getKickableMargin( ) );
}

double WorldModel::getKickPowerForSpeed( double dDesiredSpeed ) const
{
  return dDesiredSpeed / getActualKickPowerRate( );
}

double WorldModel::getKickSpeedToTravel( double dDistance,
                                         double dEndSpeed ) const
{
  double dDecay = SS->getBallDecay( );
  if( dEndSpeed < KICK_ROLL_OUT_SPEED )
    return Geometry::getFirstInfGeomSeries( dDistance, dDecay );
  if( dDecay <= 0 )             // the ball stops at once: no such roll
    return UnknownDoubleValue;

  double dCycles = Geometry::getLengthGeomSeries( dEndSpeed, 1 / dDecay,
                                                  dDistance );
  return getFirstSpeedFromEndSpeed( dEndSpeed, std::round( dCycles ) );
}

double WorldModel::getFirstSpeedFromEndSpeed( double dEndSpeed,
                                              double dCycles,
                                              double dDecay ) const
{
  if( dDecay < 0 )
    dDecay = SS->getBallDecay( );
  if( dDecay <= 0 )             // nothing is left after the first cycle
    return ( dCycles == 0 ) ? dEndSpeed : UnknownDoubleValue;
  return dEndSpeed * std::pow( 1 / dDecay, dCycles );
}

double WorldModel::getFirstSpeedFromDist( double dDist, double dCycles,
                                          double dDecay ) const
{
  if( dDecay < 0 )
    dDecay = SS->getBallDecay( );
  if( dCycles <= 0 )            // no roll covers a distance in no time
    return UnknownDoubleValue;
  return Geometry::getFirstGeomSeries( dDist, dDecay, dCycles );
}

double WorldModel::getEndSpeedFromFirstSpeed( double dFirstSpeed,
                                              double dCycles ) const
{
  return dFirstSpeed * std::pow( SS->getBallDecay( ), dCycles );
}

AngDeg WorldModel::getAngleForTurn( AngDeg angDesiredAngle, double dSpeed,
                                    ObjectT obj ) const
{
  AngDeg ang = angDesiredAngle * ( 1.0 + getInertiaMoment( obj ) * dSpeed );
  if( ang > SS->getMaxMoment( ) )
    return SS->getMaxMoment( );
  if( ang < SS->getMinMoment( ) )
    return SS->getMinMoment( );
  return ang;
}

AngDeg WorldModel::getActualTurnAngle( AngDeg angTurn, double dSpeed,
                                       ObjectT obj ) const
{
  return angTurn / ( 1.0 + getInertiaMoment( obj ) * dSpeed );
}

double WorldModel::getPowerForDash( VecPosition posRelTo, AngDeg angBody,
                                    VecPosition vel, double dEffort,
                                    int iCycles ) const
{
  double dDist = posRelTo.rotate( -angBody ).getX( );
  if( iCycles < 1 )
    iCycles = 1;

  double dSpeed = getFirstSpeedFromDist( dDist, iCycles,
                                         SS->getPlayerDecay( ) );
  dSpeed = std::min( dSpeed, SS->getPlayerSpeedMax( ) );
  double dAcc  = dSpeed - vel.rotate( -angBody ).getX( );
  double dRate = SS->getDashPowerRate( ) * dEffort;

  double dPower;
  if( dRate != 0 )
    dPower = dAcc / dRate;
  else                          // no power gains speed: the most there is
    dPower = ( dAcc > 0 ) ?  std::numeric_limits<double>::infinity( )
           : ( dAcc < 0 ) ? -std::numeric_limits<double>::infinity( ) : 0.0;
  dPower = std::min( dPower, static_cast<double>( SS->getMaxPower( ) ) );
  dPower = std::max( dPower, static_cast<double>( SS->getMinPower( ) ) );
  return dPower;
}
