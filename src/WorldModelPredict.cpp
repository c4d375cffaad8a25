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

#include <algorithm>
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
    // This is only a starting value. The copy made from it in predictPosAfterNrCycles is drained
    // cycle by cycle, so a long run at full power can still lower the effort of a player whose
    // stamina is not known.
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
  // The pointers hold the state before the command on entry and the state after it on return. Only
  // sta may be null. A false result means that nothing was changed.
  switch( com.commandType )
  {
    // Having no command still lets a cycle pass: the player moves on by its velocity, the velocity
    // decays and the stamina is updated, all through a dash too weak to matter.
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
    // Only the neck angle changes. No motion is applied, because a neck turn goes along with a
    // body command in the same cycle; moving the player here as well would count that cycle twice.
    case CMD_TURNNECK:
      *angGlobalNeck = VecPosition::normalizeAngle( *angGlobalNeck +
                                                    com.dAngle );
      return true;
    // These commands neither accelerate nor turn the player, so it drifts for one cycle with power
    // 0. What a kick does to the ball is left to predictBallInfoAfterCommand.
    case CMD_CATCH:
    case CMD_KICK:
    case CMD_TACKLE:
      predictStateAfterDash( 0.0, pos, vel, sta, *angGlobalBody, obj );
      return true;
    // The player is placed at the given point and stands still there. Body, neck and stamina keep
    // their values.
    case CMD_MOVE:
      pos->setVecPosition( com.dX, com.dY );
      vel->setMagnitude( 0.0 );
      return true;
    default:                    // no motion model for the other commands
      return false;
  }
}

// Loads the agent's present state into the outputs and then advances them in place, so all five
// pointers must be valid and whatever they held before is lost.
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
  // The result of this call is not passed on. For a command without a motion model the outputs
  // hold the agent's unchanged present state, and the caller still gets true.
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
  // The agent goes through its own getters and has a known stamina, so *sta is written on this
  // path only. For another player sta is left as the caller had it, and must not be read unless
  // the caller filled it.
  if( obj == getAgentObjectType( ) )
    return predictAgentStateAfterCommand( com, pos, vel, angGlobalBody,
                                          angGlobalNeck, sta );

  *pos           = getGlobalPosition( obj );
  *vel           = getGlobalVelocity( obj );
  *angGlobalBody = getGlobalBodyAngle( obj );
  *angGlobalNeck = getGlobalNeckAngle( obj );
  // The null stamina makes the dash model use the player's maximum effort and skip the stamina
  // update.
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
  // A null sta means the stamina is not known. The effort is then the maximum for obj, the server
  // rules get -1 in place of a stamina, and no stamina is updated at the end.
  double dEffort = ( sta != nullptr ) ? sta->getEffort( )
                                      : getEffortMax( obj );
  // the dash as the server performs it: the current server walks backwards
  // by a direction, more slowly, and bounds the power by the stamina
  const ServerRules::DashEffect dash =
    SS->getServerRules( ).getDashEffectOfPower(
      dActualPower, sta != nullptr ? sta->getStamina( ) : -1.0,
      SS->getExtraStamina( ) );
  // The rules may turn the dash away from the body line, so their angle is added to the body
  // direction before the acceleration is laid along it.
  dDirection = VecPosition::normalizeAngle( dDirection + dash.angDirection );
  // Power times rate times effort gives the speed gained in this cycle. With a rate of 0.006,
  // power 100 and effort 1 that is 0.6 per cycle; with effort 0.8 it is 0.48.
  double      dAcc = getDashPowerRate( obj ) * dash.dPower * dEffort;
  // A polar vector is built from a length, so a negative acceleration becomes its absolute value
  // in the opposite direction. Zero takes the second branch too, where the direction has no
  // effect.
  VecPosition acc = ( dAcc > 0 )
    ? VecPosition::getVecPositionFromPolar( dAcc, dDirection )
    : VecPosition::getVecPositionFromPolar(
        std::fabs( dAcc ), VecPosition::normalizeAngle( dDirection + 180 ) );

  *vel += acc;
  // The order is that of a simulator cycle: accelerate, cap, move, decay. The cap must come before
  // the move so that no cycle covers more than the maximum speed, and the position uses the speed
  // before decay. From speed 0.4 with 0.6 gained and a decay of 0.4, the player moves 1.0 and
  // keeps 0.4.
  if( vel->getMagnitude( ) > SS->getPlayerSpeedMax( ) )
    vel->setMagnitude( SS->getPlayerSpeedMax( ) );

  *pos += *vel;
  *vel *= getPlayerDecay( obj );

  // The stamina is updated last, so the dash above ran on the effort from before this cycle. An
  // effort lowered here is first felt in the next cycle.
  if( sta != nullptr )
    predictStaminaAfterDash( dActualPower, sta );
}

// A turn takes a whole cycle: the body turns, then the player drifts on its old velocity. The
// angle sent is not the angle turned, since the player's speed reduces it.
void WorldModel::predictStateAfterTurn( AngDeg dSendAngle, VecPosition *pos,
                                        VecPosition *vel, AngDeg *angBody,
                                        AngDeg *angNeck, ObjectT obj,
                                        Stamina *sta ) const
{
  // The speed has to be read before the drift at the end, which lets the velocity decay and would
  // make the turn come out too large. The neck angle is global, so it gets the same turn as the
  // body to keep its place relative to it.
  AngDeg angTurn = getActualTurnAngle( dSendAngle, vel->getMagnitude( ),
                                       obj );
  *angBody = VecPosition::normalizeAngle( *angBody + angTurn );
  *angNeck = VecPosition::normalizeAngle( *angNeck + angTurn );
  predictStateAfterDash( 0.0, pos, vel, sta, *angBody, obj );
}

// One cycle of stamina: pay for the dash, adjust recovery and effort by the thresholds, then
// regain. The thresholds look at the stamina after the cost and before the gain, so moving the
// gain up would change when they strike.
void WorldModel::predictStaminaAfterDash( double dPower,
                                          Stamina *stamina ) const
{
  double dStaminaMax = SS->getStaminaMax( );
  double dCost       = SS->getServerRules( ).getDashStaminaCost( dPower );
  double dStamina    = stamina->getStamina( ) - dCost;
  if( dStamina < 0 )
    dStamina = 0;

  double dRecovery = stamina->getRecovery( );
  // Recovery only falls here and is never raised again, so its loss lasts through the rest of a
  // prediction. With a maximum of 4000 and a threshold of 0.3, a cycle that leaves 1200 or less
  // costs one step.
  if( dStamina <= SS->getRecoverDecThr( ) * dStaminaMax &&
      dRecovery > SS->getRecoverMin( ) )
    dRecovery -= SS->getRecoverDec( );

  double dEffort = stamina->getEffort( );
  // Effort, unlike recovery, goes both ways: it drops a step at or below the lower threshold and
  // climbs a step at or above the upper one, up to 1. Between the two it stays as it is.
  if( dStamina <= SS->getEffortDecThr( ) * dStaminaMax &&
      dEffort > SS->getEffortMin( ) )
    dEffort -= SS->getEffortDec( );
  if( dStamina >= SS->getEffortIncThr( ) * dStaminaMax && dEffort < 1.0 )
    dEffort = std::min( 1.0, dEffort + SS->getEffortInc( ) );

  // The gain is scaled by the recovery just computed, so a loss of recovery already counts in this
  // cycle. The sum is capped at the maximum.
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
  // The ball is read from the world model and not from the outputs, so this predicts exactly one
  // cycle from now and cannot be chained by passing its results back in.
  VecPosition posBall = getGlobalPosition( OBJECT_BALL );
  VecPosition velBall = getGlobalVelocity( OBJECT_BALL );

  // Only a kick changes the ball's velocity. With other commands the ball just rolls on for a
  // cycle.
  if( soc.commandType == CMD_KICK )
  {
    // Power and angle are cut to whole numbers toward zero, so 37.9 counts as 37 and -12.7 as -12.
    // The angle is relative to the agent's body, hence the body angle added to it.
    double dPower = std::trunc( soc.dPower );
    AngDeg angDir = VecPosition::normalizeAngle(
      getAgentGlobalBodyAngle( ) + std::trunc( soc.dAngle ) );
    double dRate  = getActualKickPowerRate( );
    Log.log( 600, "ang: %f kick_rate %f", angDir, dRate );
    VecPosition velKick = VecPosition::getVecPositionFromPolar(
      dRate * dPower, angDir );
    velBall += velKick;
    // The cap applies to the old velocity and the kick together, and before the move, so a kick on
    // a fast ball may add less than its own length.
    if( velBall.getMagnitude( ) > SS->getBallSpeedMax( ) )
      velBall.setMagnitude( SS->getBallSpeedMax( ) );
    Log.log( 600, "update for kick: %f %f", velKick.getX( ),
             velKick.getY( ) );
  }

  posBall += velBall;
  velBall *= SS->getBallDecay( );

  // Either output may be null when the caller wants only the other, as isCollisionAfterCommand
  // does with the velocity.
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
  // posIn and velIn replace the stored state one by one: a null pointer falls back to the world
  // model for that value alone.
  VecPosition pos = ( posIn != nullptr ) ? *posIn : getGlobalPosition( o );
  VecPosition vel = ( velIn != nullptr ) ? *velIn : getGlobalVelocity( o );

  if( SoccerTypes::isBall( o ) )
  {
    // The ball needs no loop, because its steps form a geometric series. At speed 2 with a decay
    // of 0.5, three cycles give 2 + 1 + 0.5 = 3.5. The number of cycles may be fractional here,
    // and iDashPower has no effect.
    double dDecay = SS->getBallDecay( );
    double dDist  = Geometry::getSumGeomSeries( vel.getMagnitude( ), dDecay,
                                                dCycles );
    pos += VecPosition::getVecPositionFromPolar( dDist, vel.getDirection( ) );
    if( bUpdate && velIn != nullptr )   // the velocity is wanted
      vel *= std::pow( dDecay, dCycles );
  }
  else if( SoccerTypes::isKnownPlayer( o ) )
  {
    bool    bAgent = ( o == getAgentObjectType( ) );
    AngDeg  angDir = 0.0;
    // The agent's real stamina replaces this below. One copy serves the whole loop, so each dash
    // sees what the dashes before it used up.
    Stamina sta    = unknownStamina( );
    if( bAgent )
    {
      angDir = getAgentGlobalBodyAngle( );
      sta    = getAgentStamina( );
    }
    else if( getTimeGlobalAngles( o ) >
             getCurrentTime( ) - ANGLES_RECENT_CYCLES )
      angDir = getGlobalBodyAngle( o );

    // Players are moved in whole cycles: 2.7 gives two steps, and zero or less gives none. An
    // object that is neither the ball nor a known player skips both branches and stays at its
    // position.
    int iSteps = static_cast<int>( std::trunc( dCycles ) );
    // The body angle is held fixed for the whole run. If another player's angle was too old to be
    // used, it is still 0 and the dashes go along the x axis; with power 0 the angle does not
    // matter.
    for( int i = 0; i < iSteps; i++ )
      predictStateAfterDash( iDashPower, &pos, &vel, &sta, angDir, o );
  }

  // Without bUpdate the caller's values stay untouched, so the same state can be used for several
  // trials.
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
  // A standing agent has no direction of motion, so its position is returned before a direction is
  // asked for.
  if( velAgent.getMagnitude( ) == 0 )
    return posAgent;
  if( dDecay >= 1 )             // the agent never comes to rest
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  // The sum of the endless series of ever shorter steps, speed / (1 - decay). At speed 0.4 with a
  // decay of 0.5 the agent coasts another 0.8.
  double dDist = Geometry::getSumInfGeomSeries( velAgent.getMagnitude( ),
                                                dDecay );
  return posAgent + VecPosition::getVecPositionFromPolar(
                      dDist, velAgent.getDirection( ) );
}

// Estimates the cycles for a straight run at full power over dDist. dSpeed is the speed along that
// line at the start and may be negative when the player moves away. The run ends once the rest is
// within the kick distance of o.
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
    // Each pass dashes, caps, moves and decays, as predictStateAfterDash does, but along one line
    // and without stamina. With a rate of 0.006, power 100 and a decay of 0.4, a standing player
    // covers 0.6, slows to 0.24, then covers 0.84, which makes 1.44 in two cycles.
    dSpeed = std::min( dSpeedMax, dSpeed + dDashRate * SS->getMaxPower( ) );
    dDist  = std::max( 0.0, dDist - dSpeed );
    iCycles++;
    dPrevSpeed = dSpeed;
    dSpeed    *= dDecay;
  }

  // The test is written as a negation so that it also catches the start value -1 and a speed that
  // is not a number, where the division below would give a meaningless count.
  if( dDist > dKickDist )
  {
    // The rest at the last speed reached (the speed before its decay).
    if( !( dPrevSpeed > 0 ) )
      return CYCLES_NOT_REACHABLE;
    // What is left is covered at a constant speed, rounded up to whole cycles: 10 beyond the kick
    // distance at 0.9 per cycle takes 12.
    double dRest = std::ceil( ( dDist - dKickDist ) / dPrevSpeed );
    // Compared while still a double, because casting a huge or infinite value to int is undefined.
    // It also keeps the sum below CYCLES_NOT_REACHABLE.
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
  // A kick gives the ball a new velocity, so its path comes from the kick model. With other
  // commands the ball runs freely for one cycle.
  if( soc.commandType == CMD_KICK )
    predictBallInfoAfterCommand( soc, &posBall );
  else
    posBall = predictPosAfterNrCycles( OBJECT_BALL, 1, BALL_DASH_POWER );

  // The free space between the two edges, not the centres. It is negative when they overlap.
  double dGap       = posAgent.getDistanceTo( posBall ) -
                      SS->getPlayerSize( ) - SS->getBallSize( );
  double dNoiseBall = SS->getBallRand( ) * getBallSpeed( );
  double dDecay     = getPlayerDecay( getAgentObjectType( ) );
  // The predicted velocity has already decayed, so dividing by the decay restores the speed the
  // agent moved with. It goes only into the log line and not into the result.
  double dSpeedMe   = ( dDecay > 0 ) ? velAgent.getMagnitude( ) / dDecay : 0;
  Log.log( 510, "check collision dist %f, noise_ball %f noise_me %f", dGap,
           dNoiseBall, SS->getPlayerRand( ) * dSpeedMe );
  // A collision is reported when the ball's noise could close the gap, so an overlap always
  // counts. With sizes 0.3 and 0.085 and centres 0.5 apart the gap is 0.115: at a noise factor of
  // 0.05 a ball speed of 2 gives 0.1 and false, a speed of 2.5 gives 0.125 and true.
  return dNoiseBall > dGap;
}

// ============================================ reach and interception
//
// How many cycles a player needs to reach a point or another object, which
// command turns or moves it towards a point, and which command intercepts
// the ball. The agent's own interception is cached as a feature.

namespace
{
  // Cycles answered when no interception is found within the search.
  const int    INTERCEPT_CYCLES_UNKNOWN = 100;
  // Cycles after which a simulation that cannot reach its target gives up.
  const int    MAX_SIMULATED_CYCLES     = 100;
  // Objects further apart than this are not searched.
  const double MAX_DIST_TO_OBJECT       = 40.0;
  // One more than INTERCEPT_CYCLES_UNKNOWN, so a pair that was not searched at all ranks behind
  // one whose search found nothing.
  const int    CYCLES_TOO_FAR           = 101;
}

// Simulates the way to posTo in two phases, turning and then running, and counts cycles from now.
// For another player the count starts below zero by the age of its data, since it has been able to
// move since then, so the total may be negative.
int WorldModel::predictNrCyclesToPoint( ObjectT o, VecPosition posTo ) const
{
  const ObjectT objAgent = getAgentObjectType( );
  const bool    bAgent   = o == objAgent;
  // The agent knows where it is now; others are taken from their last sight.
  const VecPosition posGlobal = bAgent ? getAgentGlobalPosition( )
                                       : getGlobalPositionLastSee( o );
  const AngDeg angDes   = ( posTo - posGlobal ).getDirection( );
  const double dKick    = getMaximalKickDist( o );
  const int    iCurrent = getCurrentCycle( );
  if( Log.isInLogLevel( 460 ) )   // naming the object costs a formatting
  {
    char strObj[MAX_OBJECT_STR];
    Log.log( 460, "predict steps for %s with dist %f (time %d) and body %f (%d)",
             SoccerTypes::getObjectStr( strObj, o, getTeamName( ) ),
             posGlobal.getDistanceTo( posTo ),
             getTimeGlobalPositionLastSee( o ).getTime( ),
             getGlobalBodyAngle( o ), getTimeGlobalAngles( o ).getTime( ) );
  }

  if( posGlobal.getDistanceTo( posTo ) < dKick )
  {
    Log.log( 460, "already close: 0" );
    return 0;
  }

  VecPosition pos = posGlobal, vel;
  AngDeg      angBody;
  int         iCycles = 0;
  if( bAgent )
  {
    vel     = getAgentGlobalVelocity( );
    angBody = getAgentGlobalBodyAngle( );
  }
  else
  {
    // Data from cycle 100 read in cycle 102 gives -2: two of the simulated cycles have already
    // passed.
    const Time timeChange = getTimeChangeInformation( o );
    iCycles = timeChange.getTime( ) - iCurrent;
    // Beyond three cycles the last seen angle and speed say little. The player is then taken to be
    // facing the target already at a speed of 0.3, and an opponent also gets a head start of two
    // cycles.
    if( iCycles < -3 )
    {
      angBody = angDes;
      vel     = VecPosition::getVecPositionFromPolar( 0.3, angDes );
      iCycles = SoccerTypes::isOpponent( o ) ? -2 : 0;
    }
    else
    {
      angBody = getGlobalBodyAngleLastSee( o );
      vel     = getGlobalVelocityLastSee( o );
    }
    const Time timePos = getTimeGlobalPositionLastSee( o );
    // The position may have been seen later than the last change. The simulation starts from that
    // position, so the cycles before it must not be credited again: -2 for the change and -1 for
    // the position give -1.
    if( timePos > timeChange )
    {
      iCycles = std::max( iCycles, timePos.getTime( ) - iCurrent );
      Log.log( 460, "update cycles to global pos. time: %d", iCycles );
    }
  }
  Log.log( 460, "rel. time angle info (des %f,now %f,speed %f): %d (%d-%d)",
           angDes, angBody, vel.getMagnitude( ), iCycles,
           getTimeChangeInformation( o ).getTime( ), iCurrent );

  // Turn until the target lies close enough to the body line.
  AngDeg angNeck = angBody;
  SoccerCommand soc = predictCommandToMoveToPos( o, posTo, 1, 2.5, false,
                                                 &pos, &vel, &angBody );
  int iTurnSteps = 0;
  // Turning goes on while a turn is asked for, or while the answer is a backward dash with the
  // body more than 20 degrees off the target. The limit on steps ends it if the body never gets
  // into line.
  while( iTurnSteps < MAX_SIMULATED_CYCLES &&
         ( soc.commandType == CMD_TURN ||
           ( std::fabs( VecPosition::normalizeAngle( angBody - angDes ) ) > 20 &&
             soc.commandType == CMD_DASH && soc.dPower < 0 ) ) )
  {
    iTurnSteps++;
    iCycles++;
    // All state is advanced in place on local copies. The null stamina means maximum effort and no
    // tiring over the whole way.
    predictStateAfterCommand( soc, &pos, &vel, &angBody, &angNeck, o, nullptr );
    if( pos.getDistanceTo( posTo ) < dKick )
    {
      Log.log( 460, "reached point during turning, vel %f: %d",
               vel.getMagnitude( ), iCycles );
      return iCycles;
    }
    soc = predictCommandToMoveToPos( o, posTo, 1, 2.5, false,
                                     &pos, &vel, &angBody );
  }
  Log.log( 460, "cycles after turning: %d (ang %f, %f) vel %f", iCycles,
           angBody, angDes, vel.getMagnitude( ) );

  // Another player's run is estimated by the cheaper straight line count. The agent's is simulated
  // command by command below, so it can correct its direction on the way.
  if( !bAgent )
  {
    VecPosition velBody = vel;
    // Turned into the body's frame, the x part is the speed along the body. Only that part helps
    // the run, and the sideways part is dropped.
    velBody.rotate( -angBody );
    iCycles += predictNrCyclesForDistance( o, pos.getDistanceTo( posTo ),
                                           velBody.getX( ) );
  }
  else
  {
    // A model in which the agent cannot get there stops at the cap.
    int iDashSteps = 0;
    while( pos.getDistanceTo( posTo ) > dKick &&
           iDashSteps < MAX_SIMULATED_CYCLES )
    {
      soc = predictCommandToMoveToPos( o, posTo, 1, 2.5, false,
                                       &pos, &vel, &angBody );
      predictStateAfterCommand( soc, &pos, &vel, &angBody, &angNeck, o,
                                nullptr );
      iDashSteps++;
      iCycles++;
    }
  }
  Log.log( 460, "total cycles: %d", iCycles );
  return iCycles;
}

int WorldModel::predictNrCyclesToObject( ObjectT objFrom, ObjectT objTo )
{
  // Handled first because the searches below are costly and a pair this far apart is of no
  // interest.
  if( objFrom == OBJECT_ILLEGAL || objTo == OBJECT_ILLEGAL ||
      getGlobalPosition( objFrom ).getDistanceTo( getGlobalPosition( objTo ) ) >
        MAX_DIST_TO_OBJECT )
    return CYCLES_TOO_FAR;

  if( objFrom == getAgentObjectType( ) && objTo == OBJECT_BALL )
  {
    // As in getFastestInSetTo: at most two searches, then the stored answer.
    for( int iAttempt = 0;
         iAttempt < 2 && !isFeatureRelevant( FEATURE_INTERCEPT_CYCLES_ME );
         iAttempt++ )
    {
      Log.log( 460, "create intercept features" );
      createInterceptFeatures( );
      Log.log( 460, "call predict again" );
    }
    // The feature stores the cycle of the interception and not a duration. Stored 120 and read in
    // cycle 117 it gives 3; once that cycle has passed the answer stays at 0.
    return std::max( 0, (int) m_features[FEATURE_INTERCEPT_CYCLES_ME].getInfo( ) -
                          getCurrentCycle( ) );
  }

  // The target of a resting ball does not move, so a single search for its point is enough.
  if( objTo == OBJECT_BALL && getBallSpeed( ) < 0.01 )
    return predictNrCyclesToPoint( objFrom, getBallPos( ) );

  const int   iWhen     = PS->getPlayerWhenToIntercept( );
  const double dSpeedMax = SS->getPlayerSpeedMax( );
  int         iResult   = INTERCEPT_CYCLES_UNKNOWN;
  VecPosition posTo( 0, 0 );
  VecPosition posPrev( UnknownDoubleValue, UnknownDoubleValue );
  // Tries the target's place after 1, 2, 3 cycles and so on, each time asking how long objFrom
  // needs to get there. It stops once objFrom would be there before the target, at the limit
  // iWhen, or when the target no longer moves.
  for( int k = 1; ; k++ )
  {
    if( k - 1 > iResult || k - 1 >= iWhen ||
        posTo.getDistanceTo( posPrev ) <= 0.0001 )
      return iResult;
    posPrev = posTo;
    posTo   = predictPosAfterNrCycles( objTo, k, 100 );
    // A cheap bound before the full simulation: places out of reach even at top speed are passed
    // over. At distance 6 and a top speed of 1, the first simulation is for k = 6.
    if( k + 1 > getGlobalPosition( objFrom ).getDistanceTo( posTo ) / dSpeedMax )
    {
      Log.log( 460, "predictNrCyclesToPoint after %d cycles", k );
      iResult = predictNrCyclesToPoint( objFrom, posTo );
    }
  }
}

// Returns the first turn needed before a run to posTo, or an illegal command when the body already
// points well enough. The inputs are copied, so the caller's state is not changed.
SoccerCommand WorldModel::predictCommandTurnTowards( ObjectT obj,
                                                     VecPosition posTo,
                                                     int iCycles,
                                                     double dDistBack,
                                                     bool bMoveBack,
                                                     VecPosition *posIn,
                                                     VecPosition *velIn,
                                                     AngDeg *angBodyIn ) const
{
  VecPosition pos     = posIn != nullptr ? *posIn : getGlobalPosition( obj );
  VecPosition vel     = velIn != nullptr ? *velIn : getGlobalVelocity( obj );
  AngDeg      angBody = angBodyIn != nullptr ? *angBodyIn
                                             : getGlobalBodyAngle( obj );
  AngDeg      angNeck = getGlobalNeckAngle( obj );
  Stamina     sta( 4000, 1, 1 );
  const VecPosition posStart = pos, velStart = vel;
  const AngDeg      angBodyStart = angBody;

  // The aim is taken from where the player will have drifted to, over at most four cycles, and not
  // from where it is now; otherwise a fast player would turn toward a line it has already left.
  VecPosition posDrift = pos, velDrift = vel;
  const VecPosition posPred = predictPosAfterNrCycles(
                                obj, std::min( iCycles, 4 ), 0, &posDrift,
                                &velDrift, false );
  const double dKick = getMaximalKickDist( obj );
  const AngDeg angDirTo = ( posTo - posPred ).getDirection( );
  // The distance by which a run along the present body line would miss the target.
  double dDist = Line::makeLineFromPositionAndAngle( posPred, angBody )
                   .getDistanceWithPoint( posTo );
  AngDeg angTo = VecPosition::normalizeAngle( angDirTo - angBody );

  const double dPlayerDist = pos.getDistanceTo( posTo );
  // A distant target allows a wider miss, since there is time to correct. With a kick distance of
  // 1 and a target 15 away the limit is 2: a body 5 degrees off misses by about 1.3 and needs no
  // turn, one 20 degrees off misses by about 5.1 and turns.
  const double dRatioTurn  = dPlayerDist > 20 ? 3 : dPlayerDist > 10 ? 2 : 0.9;
  const AngDeg angTmp = VecPosition::normalizeAngle( bMoveBack ? angTo + 180
                                                               : angTo );
  const double dDistPredTo = posPred.getDistanceTo( posTo );

  SoccerCommand socFirst( CMD_ILLEGAL );
  int turn = 0;
  // Being in line is not enough, as the target may lie behind. That is accepted within dDistBack,
  // where the player may run backwards, or when bMoveBack asks for it. angTmp is not updated in
  // the loop, so a small angle at the start rules out turning altogether.
  while( !( dDist <= dKick * dRatioTurn &&
            ( dDistPredTo <= dDistBack ||
              ( std::fabs( angTo ) <= 90 && !bMoveBack ) ||
              ( std::fabs( angTo ) >= 90 && bMoveBack ) ) ) &&
         turn <= 4 &&
         std::fabs( angTmp ) > PS->getPlayerWhenToTurnAngle( ) )
  {
    const AngDeg ang = VecPosition::normalizeAngle(
                         angDirTo + ( bMoveBack ? 180 : 0 ) - angBody );
    const SoccerCommand soc( CMD_TURN,
                             getAngleForTurn( ang, vel.getMagnitude( ), obj ) );
    Log.log( 468, "angTo %f, dDist %f, ang %f %d angBody %f soc %f vel %f %f",
             angTo, dDist, ang, obj, angBody, soc.dAngle, vel.getX( ),
             vel.getY( ) );
    // Only the first turn is returned. The others are simulated just to count them, because speed
    // limits each turn and the count decides on the backward option below.
    if( turn == 0 )
      socFirst = soc;
    predictStateAfterTurn( soc.dAngle, &pos, &vel, &angBody, &angNeck, obj,
                           &sta );
    dDist = Line::makeLineFromPositionAndAngle( posPred, angBody )
              .getDistanceWithPoint( posTo );
    angTo = VecPosition::normalizeAngle( angDirTo - angBody );
    turn++;
  }

  // When facing the target takes more than one turn and both time and distance are short, a single
  // turn that puts the back to the target can be quicker. It is tried from the untouched start
  // state and used only if the line then passes within 0.9 of the kick distance.
  if( turn > 1 && iCycles <= 3 && dDistPredTo < dDistBack && !bMoveBack )
  {
    VecPosition posBack = posStart, velBack = velStart;
    AngDeg angBodyBack = angBodyStart, angNeckBack = getGlobalNeckAngle( obj );
    Stamina staBack( 4000, 1, 1 );
    const AngDeg ang = VecPosition::normalizeAngle( angDirTo + 180 -
                                                    angBodyStart );
    const SoccerCommand soc( CMD_TURN,
                             getAngleForTurn( ang, velStart.getMagnitude( ),
                                              obj ) );
    predictStateAfterTurn( soc.dAngle, &posBack, &velBack, &angBodyBack,
                           &angNeckBack, obj, &staBack );
    if( Line::makeLineFromPositionAndAngle( posPred, angBodyBack )
          .getDistanceWithPoint( posTo ) < 0.9 * dKick )
    {
      Log.log( 463, "turn around and intercept with back" );
      return soc;
    }
  }
  return socFirst;
}

SoccerCommand WorldModel::predictCommandToMoveToPos( ObjectT obj,
                                                     VecPosition posTo,
                                                     int iCycles,
                                                     double dDistBack,
                                                     bool bMoveBack,
                                                     VecPosition *posIn,
                                                     VecPosition *velIn,
                                                     AngDeg *angBodyIn ) const
{
  // An illegal answer means the body is in line, and then a dash follows. The two functions share
  // the same inputs, so the turn and the dash are judged from one state.
  const SoccerCommand soc = predictCommandTurnTowards( obj, posTo, iCycles,
                                                       dDistBack, bMoveBack,
                                                       posIn, velIn,
                                                       angBodyIn );
  if( soc.commandType == CMD_TURN )
    return soc;

  // The dash is measured from the present position, not from the drifted one used for the turn.
  const VecPosition pos     = posIn != nullptr ? *posIn : getGlobalPosition( obj );
  const VecPosition vel     = velIn != nullptr ? *velIn : getGlobalVelocity( obj );
  const AngDeg      angBody = angBodyIn != nullptr ? *angBodyIn
                                                   : getGlobalBodyAngle( obj );
  return SoccerCommand( CMD_DASH,
                        getPowerForDash( posTo - pos, angBody, vel,
                                         getAgentEffort( ), iCycles ) );
}

// Keeps to the earlier choice unless the safest point comes more than two cycles after it, so that
// the player does not waver between points. With first 5 and safest 9, an old point at 6 gives 5
// and one at 7 gives 7. The safest count is only the yardstick and is not returned itself.
int WorldModel::chooseInterceptCycles( int iFirstBall, int iMinCyclesBall,
                                       int iOldIntercept )
{
  const bool bNoOld = iOldIntercept == (int) UnknownDoubleValue;
  if( bNoOld || iMinCyclesBall > iOldIntercept + 2 )
  {
    Log.log( 463, "move to first intercept" );
    return iFirstBall;
  }
  Log.log( 463, "move to old interception point." );
  return iOldIntercept;
}

namespace
{
  // The interception points found by the search over the cycles: the
  // first, the safest (furthest inside the kick range within a few cycles
  // of the first) and the old one (the point of the interception of the
  // cycles before, while the ball still runs); -1000 for no old point.
  struct InterceptPoints
  {
    int    iFirstBall           = INTERCEPT_CYCLES_UNKNOWN;
    int    iMinCyclesBall       = INTERCEPT_CYCLES_UNKNOWN;
    // This value must match the test in chooseInterceptCycles. Being far below zero, it also keeps
    // the tests against iOldIntercept in take from passing by accident.
    int    iOldIntercept        = (int) UnknownDoubleValue;
    double dMinOldIntercept     = 100;
    // Starts beyond a usual kick range so that the first point can qualify as safer. It is shared
    // by the old and the safer point, so accepting either raises the bar for the points after it.
    double dDistanceOfIntercept = 10;
    bool   bFound               = false;

    // Takes the ball at posBall (moving by velBall) that the player gets
    // within its kick range dKick in n cycles, ending d from it; the ball
    // is then dOld from the old point.
    void take( int n, double d, double dOld, VecPosition posBall,
               VecPosition velBall, double dKick )
    {
      // The cycles come in rising order, so the first call holds the earliest interception.
      if( !bFound )
      {
        bFound = true;
        iFirstBall = iMinCyclesBall = n;
      }
      // A point counts as the old one when the ball is within 1.0 of it and closer than at any
      // cycle taken before, lies well inside the kick range and still moves. On a slow ball many
      // cycles lie near the same spot and the match would mean little.
      if( dOld < std::min( 1.0, dMinOldIntercept ) && d < 0.7 * dKick &&
          velBall.getMagnitude( ) > 0.6 )
      {
        iOldIntercept        = n;
        dDistanceOfIntercept = d;
        dMinOldIntercept     = dOld;
        Log.log( 468, "update old interception point %d", n );
      }
      else if( d < dDistanceOfIntercept &&
               dDistanceOfIntercept > 0.5 * dKick &&
               ( n <= iMinCyclesBall + 3 || n <= iOldIntercept + 3 ) &&
               std::fabs( posBall.getY( ) ) < 32 &&
               std::fabs( posBall.getX( ) ) < 50 )
      {
        // With a kick range of 1 and no old point, distances 0.9, 0.6 and 0.4 in cycles 5, 6 and 7
        // are each taken in turn. After 0.4 the search for a safer point ends, as half the kick
        // range is deep enough.
        iMinCyclesBall       = n;
        dDistanceOfIntercept = d;
        Log.log( 468, "safer interception at %d", n );
        // If the old point was the cycle just before, it moves along with the safer one, so that
        // keeping the old choice does not mean keeping the worse of two neighbours.
        if( iOldIntercept == n - 1 )
        {
          Log.log( 468, "old interception point -> safer" );
          iOldIntercept = n;
        }
      }
    }
  };

  // Where player obj gets to from the state pos, vel, angBody by moving
  // towards posTo for n cycles, so as to arrive there in the last one.
  VecPosition posAfterMovingTo( const WorldModel &wm, ObjectT obj,
                                VecPosition posTo, int n, VecPosition pos,
                                VecPosition vel, AngDeg angBody )
  {
    AngDeg angNeck = wm.getGlobalNeckAngle( obj );
    // The cycles left shrink with each step, so n = 3 asks for commands with 3, 2 and 1 to go.
    // With n = 0 the player stays where it is.
    for( int i = 0; i < n; i++ )
    {
      // The pointers only hand over the state to plan from. The state advances in the call after
      // this one.
      const SoccerCommand soc = wm.predictCommandToMoveToPos( obj, posTo,
                                                              n - i, 2.5,
                                                              false, &pos,
                                                              &vel, &angBody );
      wm.predictStateAfterCommand( soc, &pos, &vel, &angBody, &angNeck, obj,
                                   nullptr );
    }
    return pos;
  }

  // The command of player obj for the interception point posPoint reached
  // in iCycles: the close interception socClose (legal) when it is at most
  // two cycles away, nothing when obj drifts close to it anyway, else the
  // move to it. *iFeatureCycles gets the cycles the answer holds.
  SoccerCommand commandToInterceptPoint( const WorldModel &wm, ObjectT obj,
                                         SoccerCommand socClose, int iCycles,
                                         VecPosition posPoint,
                                         int *iFeatureCycles )
  {
    *iFeatureCycles = iCycles;
    // The caller's close command wins when the ball is near in time. The feature then holds for
    // one cycle only, so that a new decision is made right after it, while the cycles reported to
    // the caller stay the same.
    if( iCycles <= 2 && !socClose.isIllegal( ) )
    {
      Log.log( 463, "do close intercept" );
      *iFeatureCycles = 1;
      return socClose;
    }
    // Checks where the player ends up with no power at all, over at most four cycles. An illegal
    // command here means that nothing needs to be done, not that the search failed.
    if( wm.predictPosAfterNrCycles( obj, std::min( iCycles, 4 ), 0 )
          .getDistanceTo( posPoint ) < 0.5 )
    {
      Log.log( 463, "intercept: do not move already close" );
      return SoccerCommand( CMD_ILLEGAL );
    }
    Log.log( 463, "intercept: move to (%f,%f)", posPoint.getX( ),
             posPoint.getY( ) );
    Log.log( 560, "intercept: move to (%f,%f) in %d cycles", posPoint.getX( ),
             posPoint.getY( ), iCycles );
    // A distance of 0 rules out approaching the ball backwards. It applies to our own dead balls
    // except goal kicks, where the player should face the ball.
    const double dDistBack = wm.isDeadBallUs( ) && !wm.isGoalKickUs( ) ? 0
                                                                        : 2.5;
    return wm.predictCommandToMoveToPos( obj, posPoint, iCycles, dDistBack,
                                         false );
  }
}

SoccerCommand WorldModel::predictCommandToInterceptBall( ObjectT obj,
                                                         SoccerCommand socClose,
                                                         int *iCyclesBall,
                                                         VecPosition *posIntercept,
                                                         VecPosition *posIn,
                                                         VecPosition *velIn,
                                                         AngDeg *angBodyIn )
{
  // These keep their values between calls and tie one search to the next. There is one pair for
  // the whole program and not one per player, so a search for another player also sets them.
  static Time        timeLastIntercepted( -1, 0 );
  static VecPosition posOldIntercept( 0, 0 );

  const bool bAgent = obj == getAgentObjectType( );
  // The cached answer is the agent's own; another player is searched anew.
  if( bAgent && isFeatureRelevant( FEATURE_INTERCEPTION_POINT_BALL ) )
  {
    const Feature &f = m_features[FEATURE_INTERCEPTION_POINT_BALL];
    // As in predictNrCyclesToObject, the feature holds an absolute cycle. The ball's position is
    // predicted anew for the cycles left, while the command is returned as it was stored.
    const int n = std::max( 0, (int) f.getInfo( ) - getCurrentCycle( ) );
    if( iCyclesBall != nullptr )
      *iCyclesBall = n;
    if( posIntercept != nullptr )
      *posIntercept = predictPosAfterNrCycles( OBJECT_BALL, n, 100 );
    Log.log( 463, "intercept, use old info, feature %d: %d",
             FEATURE_INTERCEPTION_POINT_BALL, n );
    return f.getCommand( );
  }

  // the old interception point is forgotten after two cycles without one
  if( getCurrentTime( ) - timeLastIntercepted > 2 )
    posOldIntercept = VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  // Marks the time of this search whether or not it finds a point. An answer from the cache
  // returns earlier and does not count.
  timeLastIntercepted = getCurrentTime( );
  Log.log( 468, "old interception point: (%f,%f)", posOldIntercept.getX( ),
           posOldIntercept.getY( ) );

  // the search: each cycle n in which obj, moving to where the ball is
  // then, gets it within its kick range
  const double dKick     = getMaximalKickDist( obj );
  const double dSpeedMax = getPlayerSpeedMax( obj );
  const int    iWhen     = PS->getPlayerWhenToIntercept( );
  InterceptPoints points;
  VecPosition posBallPrev( 0, 0 );
  // The ball's last position starts at the centre so that the first pass gets through the field
  // test. Once a point is found, only 20 more cycles are searched, as later points would not be
  // chosen for safety anyway.
  for( int n = 0; n <= iWhen && n <= points.iFirstBall + 20 &&
                  isInField( posBallPrev, 1 ); n++ )
  {
    const VecPosition posBall = predictPosAfterNrCycles( OBJECT_BALL, n, 100 );
    // The difference of two positions one cycle apart serves as the velocity. Cycle 0 has no
    // earlier position and uses the world model. posBallPrev must be set before the skips below,
    // or the next difference would span several cycles.
    const VecPosition velBall = n == 0 ? getGlobalVelocity( OBJECT_BALL )
                                       : posBall - posBallPrev;
    posBallPrev = posBall;

    const VecPosition posDrift = predictPosAfterNrCycles( obj,
                                                          std::min( n, 4 ), 0 );
    // Skips the costly simulation when even top speed is not enough. At distance 8 with top speed
    // 1 and kick range 1, cycles 0 to 6 are skipped and 7 is simulated.
    if( posDrift.getDistanceTo( posBall ) / dSpeedMax > dKick + n ||
        !isInField( posBall, 1 ) )
      continue;

    // The start state is handed over by value, so each cycle n is tried from the same beginning.
    const VecPosition pos = posAfterMovingTo(
      *this, obj, posBall, n,
      posIn != nullptr ? *posIn : getGlobalPosition( obj ),
      velIn != nullptr ? *velIn : getGlobalVelocity( obj ),
      angBodyIn != nullptr ? *angBodyIn : getGlobalBodyAngle( obj ) );
    const double d    = pos.getDistanceTo( posBall );
    const double dOld = posBall.getDistanceTo( posOldIntercept );
    if( d >= dKick )
    {
      Log.log( 468, "cannot intercept ball in %d cycles, dist %f, %f and %f",
               n, d, pos.getDistanceTo( posBall ), dKick );
      continue;
    }
    Log.log( 468, "can intercept ball in %d cycles, dist %f, old %f obj %d",
             n, d, dOld, obj );
    points.take( n, d, dOld, posBall, velBall, dKick );
  }

  // the choice between the points; the chosen one is the next old point
  Log.log( 463, "first interception point:        %d cycles",
           points.iFirstBall );
  Log.log( 463, "best interception point:         %d cycles",
           points.iMinCyclesBall );
  Log.log( 463, "old interception point           %d cycles",
           points.iOldIntercept );
  // If the search found nothing, this gives INTERCEPT_CYCLES_UNKNOWN, and the point below is where
  // the ball will be after that many cycles. A command is still made for it.
  const int iCycles = chooseInterceptCycles( points.iFirstBall,
                                             points.iMinCyclesBall,
                                             points.iOldIntercept );
  const VecPosition posPoint = predictPosAfterNrCycles( OBJECT_BALL, iCycles,
                                                        100 );
  Log.log( 463, "choose %d cycles", iCycles );
  logCircle( 463, posPoint, 1.0 );
  if( iCyclesBall != nullptr )
    *iCyclesBall = iCycles;
  if( posIntercept != nullptr )
    *posIntercept = posPoint;
  // Stored for the next search, whose take compares the ball's path with this point.
  posOldIntercept = posPoint;

  // the command, cached for the agent
  int iFeatureCycles = iCycles;
  const SoccerCommand soc = commandToInterceptPoint( *this, obj, socClose,
                                                     iCycles, posPoint,
                                                     &iFeatureCycles );
  // Only the agent's answer is cached, since the check at the top reads the feature for the agent
  // alone. The end cycle counts from the last see message: seen in cycle 200 with 5 cycles to go
  // it stores 205, and a call in cycle 202 reads 3.
  if( bAgent )
    setFeature( FEATURE_INTERCEPTION_POINT_BALL,
                Feature( timeLastSeeMessage, timeLastSenseMessage,
                         timeLastHearMessage, OBJECT_ILLEGAL,
                         timeLastSeeMessage.getTime( ) + iFeatureCycles, soc ) );
  return soc;
}
