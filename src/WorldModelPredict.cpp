// ==================================================== motion prediction
//
// What one command, or a number of cycles, does to the agent, to another
// player and to the ball, with the simulator's motion and stamina model.
// The dead reckoning applies the commands the server confirmed; the skills
// and the reach predictions try commands before choosing one. Everything
// here works on the copies it is given and changes nothing in the world
// model.

#include "WorldModel.h"

#include "Logger.h"

#include <cmath>

namespace
{
  // The power of the dash that stands for "no command": the player drifts.
  const double DRIFT_DASH_POWER = 0.01;

  // A player's body angle older than this many cycles is not trusted.
  const int    ANGLES_RECENT_CYCLES = 2;

  // Cycles for a distance: the speed counts as steady once it changes by
  // no more than this, unless it is still below the minimum; the loop
  // stops after the maximum number of cycles.
  const double CYCLES_SPEED_STEADY = 0.0001;
  const double CYCLES_SPEED_MIN    = 0.3;
  const int    CYCLES_MAX_SIMULATED = 40;

  // Dash power of the ball's own motion in a one-cycle prediction.
  const int    BALL_DASH_POWER = 100;

  // The stamina a prediction gives a player whose stamina it cannot know.
  Stamina unknownStamina( )
  {
    return Stamina( 4000.0, 1.0, 1.0 );
  }
}

// ===================================================== one command

bool WorldModel::predictStateAfterCommand( SoccerCommand com,
                                           VecPosition *pos,
                                           VecPosition *vel,
                                           AngDeg *angGlobalBody,
                                           AngDeg *angGlobalNeck,
                                           ObjectT obj, Stamina *sta ) const
{
  switch( com.commandType )
  {
    case CMD_ILLEGAL:
      predictStateAfterDash( DRIFT_DASH_POWER, pos, vel, sta, *angGlobalBody,
                             obj );
      return true;
    case CMD_DASH:
      predictStateAfterDash( com.dPower, pos, vel, sta, *angGlobalBody, obj );
      return true;
    case CMD_TURN:
      predictStateAfterTurn( com.dAngle, pos, vel, angGlobalBody,
                             angGlobalNeck, obj, sta );
      return true;
    case CMD_TURNNECK:
      *angGlobalNeck = VecPosition::normalizeAngle( *angGlobalNeck +
                                                    com.dAngle );
      return true;
    case CMD_CATCH:
    case CMD_KICK:
    case CMD_TACKLE:
      predictStateAfterDash( 0.0, pos, vel, sta, *angGlobalBody, obj );
      return true;
    case CMD_MOVE:
      pos->setVecPosition( com.dX, com.dY );
      vel->setMagnitude( 0.0 );
      return true;
    default:                    // no motion model for the other commands
      return false;
  }
}

bool WorldModel::predictAgentStateAfterCommand( SoccerCommand com,
                                                VecPosition *pos,
                                                VecPosition *vel,
                                                AngDeg *angGlobalBody,
                                                AngDeg *angGlobalNeck,
                                                Stamina *sta ) const
{
  *pos           = getAgentGlobalPosition( );
  *vel           = getAgentGlobalVelocity( );
  *angGlobalBody = getAgentGlobalBodyAngle( );
  *angGlobalNeck = getAgentGlobalNeckAngle( );
  *sta           = getAgentStamina( );
  predictStateAfterCommand( com, pos, vel, angGlobalBody, angGlobalNeck,
                            getAgentObjectType( ), sta );
  return true;
}

bool WorldModel::predictObjectStateAfterCommand( ObjectT obj,
                                                 SoccerCommand com,
                                                 VecPosition *pos,
                                                 VecPosition *vel,
                                                 AngDeg *angGlobalBody,
                                                 AngDeg *angGlobalNeck,
                                                 Stamina *sta ) const
{
  if( obj == getAgentObjectType( ) )
    return predictAgentStateAfterCommand( com, pos, vel, angGlobalBody,
                                          angGlobalNeck, sta );

  *pos           = getGlobalPosition( obj );
  *vel           = getGlobalVelocity( obj );
  *angGlobalBody = getGlobalBodyAngle( obj );
  *angGlobalNeck = getGlobalNeckAngle( obj );
  predictStateAfterCommand( com, pos, vel, angGlobalBody, angGlobalNeck, obj,
                            nullptr );
  return true;
}

VecPosition WorldModel::predictAgentPosAfterCommand( SoccerCommand com ) const
{
  VecPosition pos, vel;
  AngDeg      angBody, angNeck;
  Stamina     sta;
  predictAgentStateAfterCommand( com, &pos, &vel, &angBody, &angNeck, &sta );
  return pos;
}

// ============================================== dash, turn and stamina

void WorldModel::predictStateAfterDash( double dActualPower, VecPosition *pos,
                                        VecPosition *vel, Stamina *sta,
                                        double dDirection, ObjectT obj ) const
{
  double dEffort = ( sta != nullptr ) ? sta->getEffort( )
                                      : getEffortMax( obj );
  double dAcc    = getDashPowerRate( obj ) * dActualPower * dEffort;
  VecPosition acc = ( dAcc > 0 )
    ? VecPosition::getVecPositionFromPolar( dAcc, dDirection )
    : VecPosition::getVecPositionFromPolar(
        std::fabs( dAcc ), VecPosition::normalizeAngle( dDirection + 180 ) );

  *vel += acc;
  if( vel->getMagnitude( ) > SS->getPlayerSpeedMax( ) )
    vel->setMagnitude( SS->getPlayerSpeedMax( ) );

  *pos += *vel;
  *vel *= getPlayerDecay( obj );

  if( sta != nullptr )
    predictStaminaAfterDash( dActualPower, sta );
}

void WorldModel::predictStateAfterTurn( AngDeg dSendAngle, VecPosition *pos,
                                        VecPosition *vel, AngDeg *angBody,
                                        AngDeg *angNeck, ObjectT obj,
                                        Stamina *sta ) const
{
  AngDeg angTurn = getActualTurnAngle( dSendAngle, vel->getMagnitude( ),
                                       obj );
  *angBody = VecPosition::normalizeAngle( *angBody + angTurn );
  *angNeck = VecPosition::normalizeAngle( *angNeck + angTurn );
  predictStateAfterDash( 0.0, pos, vel, sta, *angBody, obj );
}

void WorldModel::predictStaminaAfterDash( double dPower,
                                          Stamina *stamina ) const
{
  double dStaminaMax = SS->getStaminaMax( );
  double dCost       = ( dPower > 0 ) ? dPower : -2.0 * dPower;
  double dStamina    = stamina->getStamina( ) - dCost;
  if( dStamina < 0 )
    dStamina = 0;

  double dRecovery = stamina->getRecovery( );
  if( dStamina <= SS->getRecoverDecThr( ) * dStaminaMax &&
      dRecovery > SS->getRecoverMin( ) )
    dRecovery -= SS->getRecoverDec( );

  double dEffort = stamina->getEffort( );
  if( dStamina <= SS->getEffortDecThr( ) * dStaminaMax &&
      dEffort > SS->getEffortMin( ) )
    dEffort -= SS->getEffortDec( );
  if( dStamina >= SS->getEffortIncThr( ) * dStaminaMax && dEffort < 1.0 )
    dEffort = std::min( 1.0, dEffort + SS->getEffortInc( ) );

  stamina->setStamina( std::min( dStaminaMax,
                                 dStamina + SS->getStaminaIncMax( ) *
                                            dRecovery ) );
  stamina->setEffort( dEffort );
  stamina->setRecovery( dRecovery );
}

// ======================================================= the ball

void WorldModel::predictBallInfoAfterCommand( SoccerCommand soc,
                                              VecPosition *pos,
                                              VecPosition *vel ) const
{
  VecPosition posBall = getGlobalPosition( OBJECT_BALL );
  VecPosition velBall = getGlobalVelocity( OBJECT_BALL );

  if( soc.commandType == CMD_KICK )
  {
    double dPower = std::trunc( soc.dPower );
    AngDeg angDir = VecPosition::normalizeAngle(
      getAgentGlobalBodyAngle( ) + std::trunc( soc.dAngle ) );
    double dRate  = getActualKickPowerRate( );
    Log.log( 600, "ang: %f kick_rate %f", angDir, dRate );
    VecPosition velKick = VecPosition::getVecPositionFromPolar(
      dRate * dPower, angDir );
    velBall += velKick;
    if( velBall.getMagnitude( ) > SS->getBallSpeedMax( ) )
      velBall.setMagnitude( SS->getBallSpeedMax( ) );
    Log.log( 600, "update for kick: %f %f", velKick.getX( ),
             velKick.getY( ) );
  }

  posBall += velBall;
  velBall *= SS->getBallDecay( );

  if( pos != nullptr )
    *pos = posBall;
  if( vel != nullptr )
    *vel = velBall;
}

// ============================================ a number of cycles

VecPosition WorldModel::predictPosAfterNrCycles( ObjectT o, double dCycles,
                                                 int iDashPower,
                                                 VecPosition *posIn,
                                                 VecPosition *velIn,
                                                 bool bUpdate ) const
{
  VecPosition pos = ( posIn != nullptr ) ? *posIn : getGlobalPosition( o );
  VecPosition vel = ( velIn != nullptr ) ? *velIn : getGlobalVelocity( o );

  if( SoccerTypes::isBall( o ) )
  {
    double dDecay = SS->getBallDecay( );
    double dDist  = Geometry::getSumGeomSeries( vel.getMagnitude( ), dDecay,
                                                dCycles );
    pos += VecPosition::getVecPositionFromPolar( dDist, vel.getDirection( ) );
    vel *= std::pow( dDecay, dCycles );
  }
  else if( SoccerTypes::isKnownPlayer( o ) )
  {
    bool    bAgent = ( o == getAgentObjectType( ) );
    AngDeg  angDir = 0.0;
    Stamina sta    = unknownStamina( );
    if( bAgent )
    {
      angDir = getAgentGlobalBodyAngle( );
      sta    = getAgentStamina( );
    }
    else if( getTimeGlobalAngles( o ) >
             getCurrentTime( ) - ANGLES_RECENT_CYCLES )
      angDir = getGlobalBodyAngle( o );

    int iSteps = static_cast<int>( std::trunc( dCycles ) );
    for( int i = 0; i < iSteps; i++ )
      predictStateAfterDash( iDashPower, &pos, &vel, &sta, angDir, o );
  }

  if( bUpdate )
  {
    if( posIn != nullptr )
      *posIn = pos;
    if( velIn != nullptr )
      *velIn = vel;
  }
  return pos;
}

VecPosition WorldModel::predictAgentPos( int iCycles, int iDashPower ) const
{
  return predictPosAfterNrCycles( getAgentObjectType( ), iCycles,
                                  iDashPower );
}

VecPosition WorldModel::predictFinalAgentPos( VecPosition *pos,
                                              VecPosition *vel ) const
{
  VecPosition posAgent = ( pos != nullptr ) ? *pos
                                            : getAgentGlobalPosition( );
  VecPosition velAgent = ( vel != nullptr ) ? *vel
                                            : getAgentGlobalVelocity( );
  double dDecay = SS->getPlayerDecay( );
  if( velAgent.getMagnitude( ) == 0 )
    return posAgent;
  if( dDecay >= 1 )             // the agent never comes to rest
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  double dDist = Geometry::getSumInfGeomSeries( velAgent.getMagnitude( ),
                                                dDecay );
  return posAgent + VecPosition::getVecPositionFromPolar(
                      dDist, velAgent.getDirection( ) );
}

int WorldModel::predictNrCyclesForDistance( ObjectT o, double dDist,
                                            double dSpeed ) const
{
  double dDecay    = getPlayerDecay( o );
  double dDashRate = getDashPowerRate( o );
  double dKickDist = getMaximalKickDist( o );
  double dSpeedMax = SS->getPlayerSpeedMax( );
  double dPrevSpeed = -1.0;
  int    iCycles    = 0;

  while( dDist > dKickDist &&
         ( std::fabs( dSpeed - dPrevSpeed ) > CYCLES_SPEED_STEADY ||
           dSpeed < CYCLES_SPEED_MIN ) &&
         iCycles < CYCLES_MAX_SIMULATED )
  {
    dSpeed = std::min( dSpeedMax, dSpeed + dDashRate * SS->getMaxPower( ) );
    dDist  = std::max( 0.0, dDist - dSpeed );
    iCycles++;
    dPrevSpeed = dSpeed;
    dSpeed    *= dDecay;
  }

  if( dDist > dKickDist )
  {
    // The rest at the last speed reached (the speed before its decay).
    if( !( dPrevSpeed > 0 ) )
      return CYCLES_NOT_REACHABLE;
    double dRest = std::ceil( ( dDist - dKickDist ) / dPrevSpeed );
    if( dRest >= CYCLES_NOT_REACHABLE - iCycles )
      return CYCLES_NOT_REACHABLE;
    iCycles += static_cast<int>( dRest );
  }
  return std::max( 0, iCycles );
}

// ====================================================== collision

bool WorldModel::isCollisionAfterCommand( SoccerCommand soc ) const
{
  VecPosition posAgent, velAgent;
  AngDeg      angBody, angNeck;
  Stamina     sta = unknownStamina( );
  predictAgentStateAfterCommand( soc, &posAgent, &velAgent, &angBody,
                                 &angNeck, &sta );

  VecPosition posBall;
  if( soc.commandType == CMD_KICK )
    predictBallInfoAfterCommand( soc, &posBall );
  else
    posBall = predictPosAfterNrCycles( OBJECT_BALL, 1, BALL_DASH_POWER );

  double dGap       = posAgent.getDistanceTo( posBall ) -
                      SS->getPlayerSize( ) - SS->getBallSize( );
  double dNoiseBall = SS->getBallRand( ) * getBallSpeed( );
  double dDecay     = getPlayerDecay( getAgentObjectType( ) );
  double dSpeedMe   = ( dDecay > 0 ) ? velAgent.getMagnitude( ) / dDecay : 0;
  Log.log( 510, "check collision dist %f, noise_ball %f noise_me %f", dGap,
           dNoiseBall, SS->getPlayerRand( ) * dSpeedMe );
  return dNoiseBall > dGap;
}
