// ========================= ball and player state estimation, identification
//
// Between and at see messages the world model keeps global positions and
// velocities of the agent, the ball and the other players: dead reckoning
// after each sense_body (with the detection of collisions), the advance of
// objects not seen, the states computed from a see with the plausibility
// checks of the play mode, and the ball particle filter. Also here: the
// identification of players seen without a number and the removal of
// objects that should have been seen but were not (ghosts).

#include "WorldModel.h"

#include "Logger.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace
{
  const double      SPEED_ZERO         = 0.0001; // a sensed speed of nothing
  const double      SPEED_MOVED        = 0.01;   // the model moved the agent
  const double      COLLISION_BALL_OFFSET = 0.2; // ball put off the agent
  // The minus sign turns the ball back and the size leaves a tenth of its speed: a ball with
  // velocity (1, 0) leaves the collision with (-0.1, 0).
  const double      COLLISION_VEL_FACTOR  = -0.1;
  const double      OPP_FASTEST_STEP   = 0.3;    // fastest opponent's step
  const double      OPP_DRIFT_MAX_X    = 41.0;   // no drift beyond this x
  // Keeps the ghost tests away from the edge of the view: with a half view angle of 45 degrees, an
  // object counts as missing only within 29.25 degrees of the neck direction.
  const double      CONE_FACTOR        = 0.65;   // of the half view angle
  // Shared by initParticlesBall, which spreads the particles by this much, and checkParticlesBall,
  // which rejects those further off. Changing it changes both alike.
  const double      PARTICLE_DIR_RANGE = 0.5;    // degrees around the seen
  const VecPosition VEC_ZERO( 0, 0 );

  // The identity before o in the order teammate 1 .. 11, opponent 1 .. 11,
  // teammate 1 again.
  ObjectT getPreviousPlayerIdentity( ObjectT o )
  {
    // The two team borders need their own cases; within a team the cast below relies on
    // consecutive enum values, so that opponent 5 gives opponent 4.
    if( o == OBJECT_TEAMMATE_1 )
      return OBJECT_OPPONENT_11;
    if( o == OBJECT_OPPONENT_1 )
      return OBJECT_TEAMMATE_11;
    return static_cast<ObjectT>( o - 1 );
  }

  // Zero counts as positive: 0 and -0.1 differ in sign, 0 and 0.1 do not.
  bool haveDifferentSigns( double d1, double d2 )
  {
    return ( d1 >= 0 ) != ( d2 >= 0 );
  }

  // The velocity relative to the neck of an object at distance dDist and
  // direction angDir (degrees) with the given distance and direction
  // changes.
  VecPosition velocityFromChange( double dDist, AngDeg angDir,
                                  double dDistChange, double dDirChange )
  {
    // The distance change acts along the line of sight and the direction change across it, the
    // latter turned into a length by the arc dDist * radians. At distance 10, direction 0, a
    // distance change of 0.5 and a direction change of 5.73 degrees give about (0.5, 1.0).
    // checkParticlesBall computes the inverse.
    const double dCos = std::cos( Deg2Rad( angDir ) );
    const double dSin = std::sin( Deg2Rad( angDir ) );
    const double dArc = Deg2Rad( dDirChange ) * dDist;
    return VecPosition( dDistChange * dCos - dArc * dSin,
                        dDistChange * dSin + dArc * dCos );
  }
}

// ================================================== dead reckoning

DynamicObject *WorldModel::getDynamicObjectForUpdate( ObjectT o )
{
  // Gives nullptr when there is no object for o or when the object is not a dynamic one, so
  // callers have to test the result.
  return dynamic_cast<DynamicObject *>( getObjectPtrFromType( o ) );
}

// A command of type c that the last sense_body confirmed and that was sent
// in the cycle time or in the one before.
bool WorldModel::isCommandToReckon( CommandT c, Time time ) const
{
  const Time timeCommand = queuedCommands[c].time;
  return performedCommands[c] &&
         ( timeCommand == time || timeCommand == time - 1 );
}

// Compares the predicted velocity vel with the sensed one. Both must be in the global frame, since
// the last test compares them axis by axis. dDistBall is the distance between the ball and the
// predicted agent position.
bool WorldModel::isCollisionDetected( VecPosition vel, VecPosition velSensed,
                                      double dDistBall ) const
{
  const double dSensed = velSensed.getMagnitude( );
  const double dModel  = vel.getMagnitude( );
  // the model moved the agent, but the server reports no motion
  if( dSensed < SPEED_ZERO && dModel > SPEED_MOVED && dDistBall < 0.8 )
    return true;
  // Here the ball overlaps the agent, so a standstill is enough; unlike the test above, this one
  // does not ask that the model predicted motion. The last test needs both axes to disagree, where
  // a predicted component under 0.08 counts as disagreeing. A prediction of (0.4, 0.3), speed 0.5,
  // against a sensed (-0.05, -0.05), speed 0.07, passes because 0.07 is below 0.125.
  if( dDistBall < SS->getPlayerSize( ) + SS->getBallSize( ) &&
      dSensed < SPEED_ZERO )
    return true;
  // the reported motion is against or far below the predicted one
  return dDistBall < SS->getMaximalKickDist( ) + 0.5 &&
         dSensed > SPEED_ZERO &&
         ( haveDifferentSigns( vel.getX( ), velSensed.getX( ) ) ||
           std::fabs( vel.getX( ) ) < 0.08 ) &&
         ( haveDifferentSigns( vel.getY( ), velSensed.getY( ) ) ||
           std::fabs( vel.getY( ) ) < 0.08 ) &&
         dSensed < 0.25 * dModel;
}

// Predicts the agent from its confirmed commands, moves the ball one cycle, then compares the
// prediction with the sensed speed. On a collision the predicted position is kept and the sensed
// velocity taken; otherwise reckonAgentWithoutCollision computes the state anew. The current time
// must already be that of the new cycle, and the sensed speed and performedCommands must come from
// its sense_body.
bool WorldModel::updateAgentAndBallAfterSense( )
{
  // The prediction runs on local copies. agentObject keeps the old state until the setters at the
  // end, which reckonAgentWithoutCollision relies on when it starts again from the stored position
  // and angles.
  VecPosition pos     = agentObject.getGlobalPosition( );
  AngDeg      angNeck = agentObject.getGlobalNeckAngle( );
  AngDeg      angBody = agentObject.getGlobalBodyAngle( );
  Stamina     sta     = agentObject.getStamina( );
  VecPosition vel     = agentObject.getGlobalVelocity( );
  const VecPosition velNeck = agentObject.getSpeedRelToNeck( );
  const Time  timePrev = getCurrentTime( ) - 1;
  const ObjectT objAgent = getAgentObjectType( );
  bool        bKick    = false;

  // Commands are applied in the order of their enum values, not in the order they were sent, and
  // each changes the state that the next one starts from.
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    const CommandT c = static_cast<CommandT>( i );
    if( !isCommandToReckon( c, timePrev ) )
      continue;
    switch( c )
    {
      case CMD_DASH:
      case CMD_TURN:
      case CMD_TURNNECK:
      case CMD_TACKLE:
        predictStateAfterCommand( queuedCommands[c], &pos, &vel, &angBody,
                                  &angNeck, objAgent, &sta );
        break;
      case CMD_KICK:
        updateBallAfterKick( queuedCommands[c] );
        // Retires the kick at once. isCommandToReckon also accepts a command one cycle older, so a
        // kick still marked as performed could otherwise be applied to the ball a second time in
        // the next cycle.
        queuedCommands[c].time = Time( -1, 0 );
        bKick = true;
        break;
      case CMD_MOVE:
        pos = VecPosition( queuedCommands[c].dX, queuedCommands[c].dY );
        initParticlesAgent( pos );
        break;
      default:
        break;
    }
  }

  // Remembered for estimateBallVelocityFromPositions, which does not derive a velocity across two
  // cycles when the agent kicked.
  m_bPerformedKick = bKick;
  // updateBallAfterKick has already written the ball's state for this cycle, even when the ball
  // was out of reach, so advancing it here as well would move it twice.
  if( !bKick )
    updateDynamicObjectForNextCycle( OBJECT_BALL, 1 );

  // The server reports the speed relative to the neck. Turning it by the predicted neck angle
  // makes it comparable with vel: with the neck at 90 degrees, (0.4, 0) becomes (0, 0.4). The neck
  // turns in the loop above must therefore be applied first.
  VecPosition velSensed = velNeck;
  velSensed.rotate( angNeck );
  // Uses the ball after its advance and the agent's predicted position, so both belong to the same
  // cycle.
  const double dDistBall = getGlobalPosition( OBJECT_BALL ).getDistanceTo( pos );

  if( velSensed.getMagnitude( ) < SPEED_ZERO &&
      vel.getMagnitude( ) > SPEED_MOVED && dDistBall < 0.6 )
    Log.log( 102, "I assume collision after kick" );

  if( isCollisionDetected( vel, velSensed, dDistBall ) )
  {
    m_bWasCollision     = true;
    m_timeLastCollision = getCurrentTime( );
    double dDistPlayer  = 0.0;
    // The nearer of ball and closest player is taken as what the agent ran into; on a tie it is
    // the player, and the ball stays untouched.
    getClosestInSetTo( OBJECT_SET_PLAYERS, objAgent, &dDistPlayer );
    if( dDistPlayer <= dDistBall )
      Log.log( 102, "COLLISION WITH PLAYER vel(%f,%f) velNeck(%f,%f)",
               vel.getX( ), vel.getY( ), velSensed.getX( ),
               velSensed.getY( ) );
    else
    {
      // Needs the predicted position as an argument, because agentObject still holds that of the
      // previous cycle.
      updateBallForCollision( pos );
      Log.log( 102, "COLLISION WITH BALL %f, vel(%f,%f) velNeck(%f,%f)",
               dDistBall, vel.getX( ), vel.getY( ), velSensed.getX( ),
               velSensed.getY( ) );
    }
    // Only the velocity is corrected. Position and neck angle stay as predicted from the commands.
    vel = velSensed;
  }
  else
  {
    m_bWasCollision = false;
    if( dDistBall < SS->getVisibleDistance( ) )
      Log.log( 102, "No collision: dist: %f, velNeck (%f,%f), vel (%f,%f)",
               dDistBall, velSensed.getX( ), velSensed.getY( ), vel.getX( ),
               vel.getY( ) );
    // Takes the speed in the neck frame, not velSensed, because it rotates the speed itself once
    // it has worked out the neck angle. Position, velocity and neck angle from the prediction are
    // all overwritten.
    reckonAgentWithoutCollision( velNeck, &pos, &vel, &angNeck );
  }

  updateParticlesAgent( vel, true );
  agentObject.setGlobalPosition( pos, getCurrentTime( ) );
  agentObject.setGlobalVelocity( vel, getCurrentTime( ) );
  agentObject.setGlobalNeckAngle( angNeck );
  return true;
}

// Without a collision the sensed speed is trusted: the position follows
// from the stored one and the velocity the server reports (after decay),
// the angles from the confirmed turns. The queued commands are used up.
void WorldModel::reckonAgentWithoutCollision( VecPosition velNeck,
                                              VecPosition *pos,
                                              VecPosition *vel,
                                              AngDeg *angNeck )
{
  *pos           = agentObject.getGlobalPosition( );
  *angNeck       = agentObject.getGlobalNeckAngle( );
  // Body angle and stamina are working copies for the prediction calls; their results are not
  // handed back to the caller.
  AngDeg  angBody = agentObject.getGlobalBodyAngle( );
  Stamina sta     = agentObject.getStamina( );
  const Time    timePrev = getCurrentTime( ) - 1;
  const ObjectT objAgent = getAgentObjectType( );

  // Dashes and tackles are not replayed, since their effect on the motion is already contained in
  // the sensed speed. Counting them again would move the agent too far.
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    const CommandT c = static_cast<CommandT>( i );
    if( !isCommandToReckon( c, timePrev ) )
      continue;
    if( c == CMD_TURN || c == CMD_TURNNECK )
    {
      // only the effect on the angles counts here
      VecPosition posScratch = *pos;
      // predictStateAfterCommand also writes a position and a velocity. The scratch copies catch
      // these, so that only the two angles carry over from one turn to the next.
      VecPosition velScratch = *vel;
      predictStateAfterCommand( queuedCommands[c], &posScratch, &velScratch,
                                &angBody, angNeck, objAgent, &sta );
    }
    else if( c == CMD_MOVE )
      initParticlesAgent( VecPosition( queuedCommands[c].dX,
                                       queuedCommands[c].dY ) );
  }
  // Done after the loop, which still needs the times. With them reset, a command from this cycle
  // is not picked up again through the one-cycle-older case of isCommandToReckon.
  for( SoccerCommand &soc : queuedCommands )
    soc.time = Time( -1, 0 );

  // the sensed speed is the velocity after the decay of this cycle
  *pos = agentObject.getGlobalPosition( );
  *vel = velNeck;
  // Dividing by the decay recovers the speed the agent had while it moved in this cycle: a sensed
  // 0.2 with a decay of 0.4 means 0.5. Without this step the position would advance by too little.
  vel->setMagnitude( velNeck.getMagnitude( ) / SS->getPlayerDecay( ) );
  // Uses the neck angle after the confirmed turns, so the loop above has to run first.
  vel->rotate( *angNeck );
  // Power 0 because the sensed speed already includes the dash; the call is there for the motion
  // and decay of one cycle.
  predictStateAfterDash( 0.0, pos, vel, &sta, angBody, objAgent );
}

// Writes the ball's state for the current cycle in either case: the kick prediction when the ball
// was in reach, the plain advance when it was not. The caller must not advance the ball again.
bool WorldModel::updateBallAfterKick( SoccerCommand soc )
{
  // This is the stored relative distance from before the cycle's update, which is the situation in
  // which the kick was sent.
  const double dDist = getRelativeDistance( OBJECT_BALL );
  if( dDist >= getMaximalKickDist( ) )
  {
    updateDynamicObjectForNextCycle( OBJECT_BALL, 1 );
    Log.log( 21, "(WorldModel::%s) KICK command, but ball not kickable (%f)",
             "updateBallAfterKick", dDist );
    return true;
  }
  VecPosition posBall, velBall;
  predictBallInfoAfterCommand( soc, &posBall, &velBall );
  Ball.setGlobalPosition( posBall, getCurrentTime( ) );
  Ball.setGlobalVelocity( velBall, getCurrentTime( ) );
  return true;
}

// Puts the ball 0.2 from the agent on the side where it was and reverses its velocity. With the
// agent at (10, 0), a ball at (10, 0.5) moving with (1, 0) ends at (10, 0.2) with (-0.1, 0).
bool WorldModel::updateBallForCollision( VecPosition posAgent )
{
  const VecPosition posOld = Ball.getGlobalPosition( );
  const VecPosition velOld = Ball.getGlobalVelocity( );
  const VecPosition posNew = posAgent + VecPosition::getVecPositionFromPolar(
    COLLISION_BALL_OFFSET, ( posOld - posAgent ).getDirection( ) );
  const VecPosition velNew = velOld * COLLISION_VEL_FACTOR;
  Ball.setGlobalPosition( posNew, getCurrentTime( ) );
  Ball.setGlobalVelocity( velNew, getCurrentTime( ) );
  Log.log( 102, "updateBallForCollision; vel from (%f,%f) to (%f,%f)",
           velOld.getX( ), velOld.getY( ), velNew.getX( ), velNew.getY( ) );
  return true;
}

// ============================================= advancing unseen objects

bool WorldModel::updateDynamicObjectForNextCycle( ObjectT obj, int iCycles )
{
  // Advances an object by iCycles with a rule that depends on its kind, and stamps the result with
  // the current time. It returns false, changing nothing, if obj has no dynamic object.
  DynamicObject *object = getDynamicObjectForUpdate( obj );
  if( object == nullptr )
    return false;
  obj = object->getType( );              // a goalie alias resolved

  VecPosition pos = object->getGlobalPosition( );
  VecPosition vel = object->getGlobalVelocity( );

  if( SoccerTypes::isBall( obj ) )
  {
    for( int i = 0; i < iCycles; i++ )
    {
      // Motion first, decay second. With a velocity of 1 and a decay of 0.94, two cycles move the
      // ball 1 + 0.94 = 1.94 and leave a velocity of 0.8836. The opposite order would fall short
      // in each cycle.
      pos += vel;
      vel *= SS->getBallDecay( );
    }
    double dDistOpp = 0.0;
    const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS, pos,
                                              &dDistOpp );
    // Checked once, at the final position: an opponent who has the ball within his own kick range
    // there is assumed to control it. The position reached is kept and only the velocity is
    // cleared.
    if( objOpp != OBJECT_ILLEGAL && dDistOpp < getMaximalKickDist( objOpp ) )
    {
      vel = VEC_ZERO;
      Log.log( 556, "update dyn. obj; set ball velocity to 0, opp has it" );
    }
  }
  else if( SoccerTypes::isTeammate( obj ) )
  {
    // teammate number 1 (the goalkeeper) and every teammate outside play
    // on stay where they were
    if( SoccerTypes::getIndex( obj ) != 0 && playMode == PM_PLAY_ON )
      for( int i = 0; i < iCycles; i++ )
      {
        pos += vel;
        vel *= SS->getPlayerDecay( );
      }
  }
  else if( SoccerTypes::isOpponent( obj ) && obj != getOppGoalieType( ) )
  {
    // Decided once, before the loop, from the stored positions. The same opponent runs to the ball
    // for all iCycles, even if another would have become faster on the way.
    const bool bFastest =
      getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL ) == obj;
    const VecPosition velBall = Ball.getGlobalVelocity( );
    for( int i = 0; i < iCycles; i++ )
    {
      // The opponent's own velocity does not enter the position; it only decays and is stored
      // below. The goalkeeper of the opponents is left out of this branch and stays where he was.
      pos = advanceOpponent( obj, pos, bFastest, velBall );
      vel *= SS->getPlayerDecay( );
    }
    if( bFastest )
      Log.log( 556, "update fastest opp to (%f,%f) cyc %d", pos.getX( ),
               pos.getY( ), iCycles );
  }

  // Reached by objects that did not move too, so a goalkeeper or a teammate outside play on also
  // gets the current time on his position.
  object->setGlobalPosition( pos, getCurrentTime( ) );
  object->setGlobalVelocity( vel, getCurrentTime( ) );
  return true;
}

// One cycle of an opponent not seen: the fastest to the ball runs to it,
// the others drift with the ball along x outside the dead balls.
VecPosition WorldModel::advanceOpponent( ObjectT /*obj*/, VecPosition pos,
                                         bool bFastest,
                                         VecPosition velBall ) const
{
  if( bFastest )
    return pos + VecPosition::getVecPositionFromPolar(
      OPP_FASTEST_STEP, ( Ball.getGlobalPosition( ) - pos ).getDirection( ) );

  // Covers everyone but the fastest opponent: he runs to the ball in dead ball situations and at
  // any x, because his case has returned above.
  if( isDeadBallUs( ) || isDeadBallThem( ) ||
      std::fabs( pos.getX( ) ) > OPP_DRIFT_MAX_X )
    return pos;
  const double dVx = velBall.getX( );
  double dDrift;
  // The bands use the x velocity of the ball: 1.5 gives a step of 0.5 and 0.4 one of 0.25, with
  // -0.25 and -0.5 on the other side. Exactly 1 still gives 0.25 and exactly -1 still gives -0.25.
  if( dVx > 1 )
    dDrift = 0.5;
  else if( dVx > 0 )
    dDrift = 0.25;
  else if( dVx >= -1 )
    dDrift = -0.25;
  else
    dDrift = -0.5;
  return pos + VecPosition( dDrift, 0 );
}

// ============================================ relative from global

bool WorldModel::updateObjectRelativeFromGlobal( ObjectT o )
{
  Object *object = getObjectPtrFromType( o );
  if( object == nullptr )
    return false;
  // The difference comes first and the turn into the neck frame second, since the rotation has to
  // be around the agent. With the agent at (10, 5), neck at 90 degrees, an object at (10, 15)
  // gives (0, 10) and then (10, 0): straight ahead at distance 10.
  VecPosition posRel = object->getGlobalPosition( ) -
                       agentObject.getGlobalPosition( );
  posRel.rotate( -agentObject.getGlobalNeckAngle( ) );
  // Carries over the time of the global position, so the derived value does not look newer than
  // its source.
  object->setRelativePosition( posRel, object->getTimeGlobalPosition( ) );
  return true;
}

// Has to run after the agent's position and neck angle are updated, as each relative position is
// computed from them. The agent is skipped because it is the origin of that frame, and the ball is
// converted only while its confidence is good.
bool WorldModel::updateRelativeFromGlobal( )
{
  const ObjectT objAgent = getAgentObjectType( );
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS, -1.0 ) )
    if( o != objAgent )
      updateObjectRelativeFromGlobal( o );
  iterateObjectDone( iIndex );
  if( isConfidenceGood( OBJECT_BALL ) )
    updateObjectRelativeFromGlobal( OBJECT_BALL );
  return true;
}

// ==================================================== states after a see

VecPosition WorldModel::calculateVelocityDynamicObject( ObjectT o ) const
{
  // Turns the change information of a see into a global velocity. It depends on the agent's neck
  // angle and velocity being those of the same cycle. With no dynamic object for o, both
  // coordinates are UnknownDoubleValue.
  const DynamicObject *object =
    dynamic_cast<const DynamicObject *>( getObjectPtrFromType( o ) );
  if( object == nullptr )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  VecPosition vel = velocityFromChange( object->getRelativeDistance( ),
                                        object->getRelativeAngle( ),
                                        object->getRelativeDistanceChange( ),
                                        object->getRelativeAngleChange( ) );
  vel.rotate( agentObject.getGlobalNeckAngle( ) );
  // The changes are measured from a moving agent, so its own velocity is added: an object that
  // keeps its distance and direction moves just as the agent does.
  return vel + agentObject.getGlobalVelocity( );
}

// Computes the state into the two outputs and leaves the player's record unchanged. On false, for
// an o without a player object, the outputs are not written.
bool WorldModel::calculateStatePlayer( ObjectT o, VecPosition *posGlobal,
                                       VecPosition *velGlobal )
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr )
    return false;

  *posGlobal = agentObject.getGlobalPosition( ) +
               VecPosition::getVecPositionFromPolar(
                 player->getRelativeDistance( ),
                 player->getRelativeAngle( ) +
                   agentObject.getGlobalNeckAngle( ) );
  *velGlobal = player->getGlobalVelocity( );
  // Equal times mean that the last sighting came with change information. Otherwise the stored
  // velocity stands, because old changes say nothing about the present motion.
  if( player->getTimeChangeInformation( ) == player->getTimeLastSeen( ) )
    *velGlobal = calculateVelocityDynamicObject( o );

  const double dSpeedMax = SS->getPlayerSpeedMax( );
  // Speeds slightly above the maximum can come from noise and are kept. With a maximum of 1.0 and
  // a random factor of 0.1, a speed of 1.05 stays and 1.2 is cut to 1.0, its direction unchanged.
  if( velGlobal->getMagnitude( ) >= dSpeedMax * ( 1.0 + SS->getPlayerRand( ) ) )
    velGlobal->setMagnitude( dSpeedMax );
  return true;
}

// Fills the outputs without writing to Ball. The velocity comes from the change information of
// this see if there is any, else from earlier positions, else it stays the stored one.
// applyBallPlausibility then has the last word, whichever source was used.
bool WorldModel::calculateStateBall( VecPosition *posGlobal,
                                     VecPosition *velGlobal )
{
  const double dDist = Ball.getRelativeDistance( );
  *posGlobal = agentObject.getGlobalPosition( ) +
               VecPosition::getVecPositionFromPolar(
                 dDist, Ball.getRelativeAngle( ) +
                          agentObject.getGlobalNeckAngle( ) );
  // The ball lies on the centre spot before the kick off, so the seen position and velocity are
  // ignored and the checks further down are skipped.
  if( isBeforeKickOff( ) )
  {
    *posGlobal = VEC_ZERO;
    *velGlobal = VEC_ZERO;
    return true;
  }

  const VecPosition velOld = Ball.getGlobalVelocity( );
  *velGlobal = velOld;
  // Without changes in this see, positions are used only for a ball within the visible distance
  // whose last seen position is at most 2 cycles old; further away, position errors would swamp
  // the velocity.
  if( Ball.getTimeChangeInformation( ) == timeLastSeeMessage )
  {
    *velGlobal = calculateVelocityDynamicObject( OBJECT_BALL );
    Log.log( 458, "vel based on change info: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    // The tolerance grows with the speed. For an old velocity of (2, 0) and a random factor of
    // 0.05 it is 0.2 per axis, so a new value of (1.9, 0.1) is averaged to (1.95, 0.05). A larger
    // difference suggests that the ball was touched, and the new value is taken alone.
    const double dMaxDiff = 2 * SS->getBallRand( ) * velOld.getMagnitude( );
    if( std::fabs( velGlobal->getX( ) - velOld.getX( ) ) <= dMaxDiff &&
        std::fabs( velGlobal->getY( ) - velOld.getY( ) ) <= dMaxDiff )
    {
      *velGlobal = ( *velGlobal + velOld ) / 2.0;
      Log.log( 458, "average ball vel to (%f,%f)", velGlobal->getX( ),
               velGlobal->getY( ) );
    }
  }
  else if( dDist >= SS->getVisibleDistance( ) ||
           timeLastSeeMessage - Ball.getTimeGlobalPosDerivedFromSee( ) > 2 )
    Log.log( 458, "vel ball not updated" );
  else
    estimateBallVelocityFromPositions( *posGlobal, velGlobal );

  // Comes after all the velocity sources, so that a stored velocity that was merely kept is
  // checked as well.
  applyBallPlausibility( posGlobal, velGlobal );

  Log.log( 458, "final ball vel: (%f,%f)", velGlobal->getX( ),
           velGlobal->getY( ) );
  if( dDist < SS->getVisibleDistance( ) )
    Log.log( 101, "direction old: %f, new: %f", velOld.getDirection( ),
             velGlobal->getDirection( ) );
  return true;
}

// The ball's velocity from its position in this see and in the last one or
// two before; false when it stays.
bool WorldModel::estimateBallVelocityFromPositions( VecPosition posGlobal,
                                                    VecPosition *velGlobal )
{
  // Cycles between this see and the one the previous ball position came from. 1 and 2 are handled
  // below; for other values velGlobal is left as the caller set it.
  const int iAge = timeLastSeeMessage - Ball.getTimeGlobalPosDerivedFromSee( );
  const VecPosition posPrev  = Ball.getGlobalPositionLastSee( );
  const VecPosition posDiff  = agentObject.getPositionDifference( );
  // The ball's displacement between the two sees, with the agent's own position difference taken
  // out.
  const VecPosition posMoved = ( posGlobal - posPrev ) - posDiff;
  const double      dDecay   = SS->getBallDecay( );
  Log.log( 101, "2 pos: ball(%f,%f), ball_prev(%f,%f), agentdiff(%f,%f)",
           posGlobal.getX( ), posGlobal.getY( ), posPrev.getX( ),
           posPrev.getY( ), posDiff.getX( ), posDiff.getY( ) );

  // The displacement of one cycle is the velocity before the decay, so it is multiplied once: a
  // move of 1.0 with a decay of 0.94 gives 0.94. A collision changes the motion in between, and
  // then no estimate is made.
  if( iAge == 1 && !m_bWasCollision )
  {
    *velGlobal = posMoved * dDecay;
    Log.log( 458, "vel based on 2 pos: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    Log.log( 101, "vel based on 2 pos: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    return true;
  }
  if( iAge == 2 && !m_bWasCollision )
  {
    // Over two cycles the ball moves v + v * decay, so dividing by 1 + decay gives the first step
    // and multiplying by the decay the second. A move of 1.94 with a decay of 0.94 gives 1.0 and
    // then 0.94. Another decay below leads to 0.8836 for the coming cycle.
    const VecPosition velLast = posMoved / ( dDecay + 1 ) * dDecay;
    double dDistPlayer = 0.0;
    // posGlobal - velLast is where the ball was in the cycle between the two sees. A player within
    // kick range of that point may have changed its course, and the even split of the displacement
    // would no longer hold.
    getClosestInSetTo( OBJECT_SET_PLAYERS, posGlobal - velLast,
                       &dDistPlayer );
    if( dDistPlayer > getMaximalKickDist( ) && !m_bPerformedKick &&
        getCurrentTime( ) - m_timeLastCollision > 3 )
    {
      *velGlobal = velLast * dDecay;
      Log.log( 458, "vel based on 3 pos: (%f,%f)", velGlobal->getX( ),
               velGlobal->getY( ) );
      return true;
    }
    return false;
  }
  // calculateStateBall does not call this for ages above 2, so for that caller the message does
  // not appear.
  if( iAge > 2 )
    Log.log( 20, "(WorldModel:%s) time difference too large",
             "calculateStateBall" );
  return false;
}

// What the play mode allows for the ball's velocity and position.
void WorldModel::applyBallPlausibility( VecPosition *posGlobal,
                                        VecPosition *velGlobal ) const
{
  const double dKickDist = getMaximalKickDist( );
  // In all other play modes the ball is lying still, whatever velocity was estimated.
  const bool   bMoving   = playMode == PM_PLAY_ON || isGoalKickUs( ) ||
                           isGoalKickThem( ) || isPenaltyUs( ) ||
                           isPenaltyThem( );
  // The order matters, as the first case that fits decides: a recent catch or a dead ball, then an
  // opponent in control while the agent cannot reach the ball himself, then the speed limit. With
  // a maximum of 3 and a random factor of 0.05 the limit acts above 3.15 and sets the speed to 3.
  if( getTimeSinceLastCatch( ) < 2 || !bMoving )
    *velGlobal = VEC_ZERO;
  else if( getNrInSetInCircle( OBJECT_SET_OPPONENTS,
                               Circle( *posGlobal, dKickDist ) ) > 0 &&
           Ball.getRelativeDistance( ) > dKickDist )
    *velGlobal = VEC_ZERO;
  else if( velGlobal->getMagnitude( ) >
           SS->getBallSpeedMax( ) * ( SS->getBallRand( ) + 1 ) )
    velGlobal->setMagnitude( SS->getBallSpeedMax( ) );

  // The y seen for the ball picks the side of the field: in a kick in, a ball seen at y = -33.6 is
  // put at -34. For a back pass x is fixed too, and only the side comes from the see.
  const double dSignY = sign( posGlobal->getY( ) );
  if( isKickInUs( ) || isKickInThem( ) )
    posGlobal->setY( dSignY * 34.0 );
  else if( isBackPassUs( ) )
    posGlobal->setVecPosition( -36.0, dSignY * 20.16 );
  else if( isBackPassThem( ) )
    posGlobal->setVecPosition( 36.0, dSignY * 20.16 );
}

// =================================================== ball particle filter

bool WorldModel::initParticlesBall( VecPosition posArray[],
                                    VecPosition velArray[], int iLength )
{
  // Without a relative position from the latest see there is nothing to spread particles around.
  // The arrays are then left as they were.
  if( Ball.getTimeRelativePosition( ) != timeLastSeeMessage )
    return false;

  const double dDist = Ball.getRelativeDistance( );
  const AngDeg angDir = Ball.getRelativeAngle( );
  double dMinDist, dMaxDist;
  // Seen distances are rounded, so the true one lies somewhere between dMinDist and dMaxDist.
  // checkParticlesBall calls this with the same arguments and so accepts the range the particles
  // are drawn from.
  getMinMaxDistQuantizeValue( dDist, &dMinDist, &dMaxDist, 0.1, 0.1 );

  const bool bChange = Ball.getTimeChangeInformation( ) == timeLastSeeMessage;
  double dMinDC = 0, dMaxDC = 0, dMinAC = 0, dMaxAC = 0;
  if( bChange )
  {
    getMinMaxDistChange( Ball.getRelativeDistanceChange( ), dDist, &dMinDC,
                         &dMaxDC, 0.02, 0.1, 0.1 );
    getMinMaxDirChange( Ball.getRelativeAngleChange( ), &dMinAC, &dMaxAC,
                        0.1 );
  }

  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  for( int i = 0; i < iLength; i++ )
  {
    // Each random number is drawn in a statement of its own, which fixes the order of the drand48
    // calls. Within one expression that order could be left open, and equal seeds might give
    // different particles.
    const double dRand1 = drand48( );
    const double dDistPart = dMinDist + dRand1 * ( dMaxDist - dMinDist );
    const double dRand2 = drand48( );
    // Maps the random number from 0 .. 1 to -0.5 .. 0.5 degrees: 0.25 gives an offset of -0.25.
    const AngDeg angPart = angDir + ( 2 * dRand2 - 1 ) * PARTICLE_DIR_RANGE;
    posArray[i] = posAgent +
                  VecPosition::getVecPositionFromPolar( dDistPart,
                                                        angPart + angNeck );
    if( !bChange )
    {
      // No change information means no basis for a velocity, so the particle starts at rest.
      velArray[i] = VEC_ZERO;
      continue;
    }
    const double dRand3 = drand48( );
    const double dDirChange = dMinAC + dRand3 * ( dMaxAC - dMinAC );
    const double dRand4 = drand48( );
    const double dDistChange = dMinDC + dRand4 * ( dMaxDC - dMinDC );
    // Uses the particle's own distance and direction instead of the seen ones, so that its
    // position and velocity fit together when checkParticlesBall recomputes the changes from them.
    VecPosition vel = velocityFromChange( dDistPart, angPart, dDistChange,
                                          dDirChange );
    vel.rotate( angNeck );
    velArray[i] = vel + agentObject.getGlobalVelocity( );
  }
  return true;
}

bool WorldModel::checkParticlesBall( VecPosition posArray[],
                                     VecPosition velArray[], int iLength,
                                     int *iNrParticlesLeft )
{
  *iNrParticlesLeft = 0;
  // On this return the count is already 0, which a caller cannot tell from a see that rejected all
  // particles unless it looks at the return value.
  if( Ball.getTimeLastSeen( ) != timeLastSeeMessage )
    return false;

  const double dDist = Ball.getRelativeDistance( );
  const AngDeg angDir = Ball.getRelativeAngle( );
  double dMinDist, dMaxDist;
  getMinMaxDistQuantizeValue( dDist, &dMinDist, &dMaxDist, 0.1, 0.1 );
  const bool bChange = Ball.getTimeChangeInformation( ) == timeLastSeeMessage;
  double dMinDC = 0, dMaxDC = 0, dMinAC = 0, dMaxAC = 0;
  if( bChange )
  {
    getMinMaxDistChange( Ball.getRelativeDistanceChange( ), dDist, &dMinDC,
                         &dMaxDC, 0.02, 0.1, 0.1 );
    getMinMaxDirChange( Ball.getRelativeAngleChange( ), &dMinAC, &dMaxAC,
                        0.1 );
  }

  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const VecPosition velAgent = agentObject.getGlobalVelocity( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  int iLeft = 0;
  for( int i = 0; i < iLength; i++ )
  {
    // Undoes the steps of initParticlesBall: subtract the agent's state, then turn back by the
    // neck angle. The result can be compared with the values of the see.
    VecPosition posRel = posArray[i] - posAgent;
    posRel.rotate( -angNeck );
    VecPosition velRel = velArray[i] - velAgent;
    velRel.rotate( -angNeck );
    const double r = posRel.getMagnitude( );
    // The angle difference is normalized because directions wrap around: 179.8 and -179.9 differ
    // by 359.7 before and by only 0.3 degrees after it.
    bool bKeep = r >= dMinDist && r <= dMaxDist &&
                 std::fabs( VecPosition::normalizeAngle(
                   posRel.getDirection( ) - angDir ) ) <= PARTICLE_DIR_RANGE;
    // r > 0 guards the divisions below. Without change information a particle is judged by its
    // position alone.
    if( bKeep && bChange && r > 0 )
    {
      const double x = posRel.getX( ), y = posRel.getY( );
      const double vx = velRel.getX( ), vy = velRel.getY( );
      // The velocity along the line of sight, and below it the part across divided by the
      // distance, in degrees. For a position (10, 0) and a velocity (0.5, 1.0) this gives 0.5 and
      // about 5.73, the reverse of velocityFromChange.
      const double dDistChange = ( vx * x + vy * y ) / r;
      const double dDirChange  = Rad2Deg( ( x * vy - vx * y ) / r ) / r;
      bKeep = dDistChange >= dMinDC && dDistChange <= dMaxDC &&
              dDirChange >= dMinAC && dDirChange <= dMaxAC;
    }
    if( bKeep )
    {
      // Packs the survivors at the front of the same arrays. iLeft is at most i, so no particle is
      // overwritten before it was examined. Entries from iLeft on are leftovers until
      // resampleParticlesBall fills them.
      posArray[iLeft] = posArray[i];
      velArray[iLeft] = velArray[i];
      iLeft++;
    }
  }
  *iNrParticlesLeft = iLeft;
  return true;
}

bool WorldModel::updateParticlesBall( VecPosition posArray[],
                                      VecPosition velArray[], int iLength,
                                      double dPower, AngDeg ang )
{
  // Moves the particles one cycle in the order kick, noise, motion, decay. A dPower of 0 stands
  // for a cycle without a kick.
  const double dRand = SS->getBallRand( );
  for( int i = 0; i < iLength; i++ )
  {
    if( dPower > 0.0001 )
    {
      velArray[i] += VecPosition::getVecPositionFromPolar(
        getActualKickPowerRate( ) * dPower,
        VecPosition::normalizeAngle( getAgentGlobalBodyAngle( ) + ang ) );
      // The limit applies before the noise, so a particle can end slightly above the maximum
      // speed.
      if( velArray[i].getMagnitude( ) > SS->getBallSpeedMax( ) )
        velArray[i].setMagnitude( SS->getBallSpeedMax( ) );
    }
    const double dSpeed  = velArray[i].getMagnitude( );
    // The noise is proportional to the speed: at speed 2 and a random factor of 0.05 it is at most
    // 0.1 per axis, and a resting particle gets none.
    const double dNoiseY = ( 2 * drand48( ) - 1 ) * dRand * dSpeed;
    const double dNoiseX = ( 2 * drand48( ) - 1 ) * dRand * dSpeed;
    velArray[i] += VecPosition( dNoiseX, dNoiseY );
    posArray[i] += velArray[i];
    velArray[i] *= SS->getBallDecay( );
  }
  return true;
}

bool WorldModel::resampleParticlesBall( VecPosition posArray[],
                                        VecPosition velArray[], int iLength,
                                        int iLeft )
{
  // nothing to copy from without a particle left
  if( iLeft <= 0 || iLeft >= iLength )
    return false;
  // Overwrites the rejected entries with copies of random survivors and leaves the survivors
  // themselves alone. Copies are identical at first; for moving particles the noise in
  // updateParticlesBall drives them apart.
  for( int i = iLeft; i < iLength; i++ )
  {
    // drand48 stays below 1, so j runs from 0 to iLeft - 1: with 3 survivors, 0.99 * 3 = 2.97
    // gives index 2.
    const int j = static_cast<int>( std::trunc( drand48( ) * iLeft ) );
    posArray[i] = posArray[j];
    velArray[i] = velArray[j];
  }
  return true;
}

// ================================================= player identification

ObjectT WorldModel::getMaxRangeUnknownPlayer( ObjectT /*objMin*/,
                                              const char *strMsg )
{
  // the players listed in the rest of the message, in message order
  std::vector<ObjectT> players;
  // With no message the list stays empty, and the result is the highest identity for the agent's
  // side.
  if( strMsg != nullptr )
  {
    // Works on a copy because the parser is handed a pointer it can move through the text. The
    // length is capped at MAX_MSG, and the added terminator ends the loop.
    std::vector<char> buf( strMsg, strMsg + strnlen( strMsg, MAX_MSG ) );
    buf.push_back( '\0' );
    char *str = buf.data( );
    while( *str != '\0' )
    {
      if( str[0] == '(' && ( str[1] == 'p' || str[1] == 'P' ) )
      {
        const ObjectT o = SoccerTypes::getObjectFromStr( &str, nullptr,
                                                         strTeamName );
        if( SoccerTypes::isPlayer( o ) )
          players.push_back( o );
        // The parser may have moved str to the terminator; the increment below would then step
        // past the end of the buffer.
        if( *str == '\0' )
          break;
      }
      str++;
    }
  }
  Log.log( 459, "list size %d", static_cast<int>( players.size( ) ) );

  // The last identity in the order in which the players are listed, which depends on the agent's
  // side. It is the upper bound before any later player has narrowed it.
  ObjectT objMax = ( sideSide == SIDE_LEFT ) ? OBJECT_OPPONENT_11
                                             : OBJECT_TEAMMATE_11;
  // Goes from the end of the message to the front and lowers the bound at each player. On the left
  // side, a rest with only opponent 5 gives opponent 4. With an unknown teammate in front of
  // opponent 5, the bound goes to opponent 4, then teammate 11 and then teammate 10, or 9 if the
  // agent is number 10.
  for( auto it = players.rbegin( ); it != players.rend( ); ++it )
  {
    const ObjectT o = *it;
    if( SoccerTypes::isKnownPlayer( o ) )
      objMax = o;
    else if( o == OBJECT_OPPONENT_UNKNOWN && SoccerTypes::isTeammate( objMax ) )
      objMax = OBJECT_OPPONENT_11;
    else if( o == OBJECT_TEAMMATE_UNKNOWN && SoccerTypes::isOpponent( objMax ) )
      objMax = OBJECT_TEAMMATE_11;
    // the agent never appears in its own see, so it is skipped
    objMax = getPreviousPlayerIdentity( objMax );
    if( objMax == getAgentObjectType( ) )
      objMax = getPreviousPlayerIdentity( objMax );
    Log.log( 459, "processs %d new obj_max: %d", o, objMax );
  }
  return objMax;
}

// The nearest record that an unnumbered sighting at pos can be: a confident
// player of the possible team(s), not seen in this see and not the agent.
ObjectT WorldModel::findMappingCandidate( const PlayerObject &unknown,
                                          VecPosition pos, Time time,
                                          double *dDist ) const
{
  const ObjectT objType  = unknown.getType( );
  ObjectT       objFound = OBJECT_ILLEGAL;
  *dDist = 1000.0;
  for( int iTeam = 0; iTeam < 2; iTeam++ )
  {
    const bool bTeammates = iTeam == 0;
    // A sighting of known team is compared with that team only, one of unknown team with both.
    if( ( bTeammates && objType == OBJECT_OPPONENT_UNKNOWN ) ||
        ( !bTeammates && objType == OBJECT_TEAMMATE_UNKNOWN ) )
      continue;
    for( int i = 0; i < MAX_TEAMMATES; i++ )
    {
      const ObjectT o = bTeammates ? SoccerTypes::getTeammateObjectFromIndex( i )
                                   : SoccerTypes::getOpponentObjectFromIndex( i );
      const PlayerObject &player = bTeammates ? Teammates[i] : Opponents[i];
      const VecPosition posPlayer = player.getGlobalPosition( );
      // A player already seen in this see cannot be the unnumbered one as well. This also keeps
      // two sightings apart: a record filled by copyIntoPlayerRecord carries the sighting's own
      // seen time.
      if( isConfidenceGood( o ) && player.getTimeLastSeen( ) != time &&
          o != getAgentObjectType( ) )
      {
        const double d = posPlayer.getDistanceTo( pos );
        Log.log( 464, "distance with %d %f (%f,%f)", o, d, posPlayer.getX( ),
                 posPlayer.getY( ) );
        // On equal distances the earlier candidate wins, so teammates come before opponents and
        // low indices before high ones. With no candidate, dDist remains 1000.
        if( d < *dDist )
        {
          *dDist   = d;
          objFound = o;
        }
      }
      else
        Log.log( 464, "not possible: distance with %d (%f,%f) conf %d"
                 "                           last_seen (%d,%d), now (%d,%d)",
                 o, posPlayer.getX( ), posPlayer.getY( ),
                 isConfidenceGood( o ) ? 1 : 0,
                 player.getTimeLastSeen( ).getTime( ),
                 player.getTimeLastSeen( ).getTimeStopped( ), time.getTime( ),
                 time.getTimeStopped( ) );
    }
  }
  return objFound;
}

// The sighting takes the identity and player type of place objPlace and
// becomes its record; false when objPlace is no teammate or opponent.
bool WorldModel::copyIntoPlayerRecord( const PlayerObject &unknown,
                                       ObjectT objPlace )
{
  PlayerObject *place = nullptr;
  // The index is checked before it is used on the arrays, and the agent's own record is refused
  // further down.
  const int iIndex = SoccerTypes::getIndex( objPlace );
  if( iIndex < 0 || iIndex >= MAX_TEAMMATES )
    return false;
  if( SoccerTypes::isTeammate( objPlace ) )
    place = &Teammates[iIndex];
  else if( SoccerTypes::isOpponent( objPlace ) )
    place = &Opponents[iIndex];
  if( place == nullptr || objPlace == getAgentObjectType( ) )
    return false;
  PlayerObject record = unknown;
  record.setType( objPlace );
  // The player type belongs to the identity and not to the sighting, so it must be read from the
  // old record before the assignment replaces it. Everything else the old record held is lost.
  record.setHeteroPlayerType( place->getHeteroPlayerType( ) );
  *place = record;
  return true;
}

// Gives each unnumbered sighting the nearest fitting record, or else an empty place. Sightings are
// handled in list order, and a record taken by one is no longer available to the next. The agent's
// position and neck angle must already be those of this see, since the global positions are built
// from them.
void WorldModel::mapUnknownPlayers( Time time )
{
  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  const int iNr = std::min( iNrUnknownPlayers, (int) MAX_UNKNOWN_PLAYERS );
  for( int i = 0; i < iNr; i++ )
  {
    const PlayerObject &unknown = UnknownPlayers[i];
    const ObjectT objType = unknown.getType( );
    const double  dRelDist = unknown.getRelativeDistance( );
    const VecPosition pos = posAgent + VecPosition::getVecPositionFromPolar(
      dRelDist, VecPosition::normalizeAngle( unknown.getRelativeAngle( ) +
                                             angNeck ) );
    Log.log( 464, "map unknown player: %d %f %f (%f,%f) neck %f", objType,
             dRelDist, unknown.getRelativeAngle( ), pos.getX( ), pos.getY( ),
             angNeck );

    double d = 1000.0;
    const ObjectT objClosest = findMappingCandidate( unknown, pos, time, &d );
    // Without a candidate the 0.0 has no influence, as both decisions that use dMaxMove also
    // require one.
    const double dMaxMove = ( objClosest == OBJECT_ILLEGAL )
                            ? 0.0 : getMaxTraveledDistance( objClosest );
    Log.log( 464, "closest obj %d, found %f, max_move %f rel_dist %f type %d",
             objClosest, d, dMaxMove, dRelDist, objType );

    // The match must satisfy both limits. If the candidate could have travelled 1.5 since it was
    // last known, a distance of 3.2 is accepted and 3.6 is not, provided the tolerance of the
    // player settings is larger.
    if( objClosest != OBJECT_ILLEGAL && d < PS->getPlayerDistTolerance( ) &&
        d < dMaxMove + 2 )
    {
      copyIntoPlayerRecord( unknown, objClosest );
      if( SoccerTypes::isTeammate( objClosest ) )
        Log.log( 464, "map to known teammate %d (%f,%f) conf %f",
                 SoccerTypes::getIndex( objClosest ) + 1,
                 getGlobalPosition( objClosest ).getX( ),
                 getGlobalPosition( objClosest ).getY( ),
                 getConfidence( objClosest ) );
      else
        Log.log( 464, "map to known opponent %d (time %d)",
                 SoccerTypes::getIndex( objClosest ) + 1, time.getTime( ) );
    }
    else if( objType == OBJECT_TEAMMATE_UNKNOWN )
    {
      // The team is known but no record fits, so the sighting takes over an unused place. If there
      // is none, it is dropped.
      const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_TEAMMATES );
      if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
        Log.log( 464, "map to unknown teammate %d", o );
    }
    else if( objType == OBJECT_OPPONENT_UNKNOWN )
    {
      const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS );
      Log.log( 464, "map unkown opponent to %d", o );
      if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
        Log.log( 464, "map to unknown opponent %d", o );
      else
      {
        Log.log( 464, "couldn't find empty spot for unk. opponent" );
        if( Log.isInLogLevel( 464 ) )
          show( OBJECT_SET_PLAYERS, std::cout );
      }
    }
    else if( objType == OBJECT_PLAYER_UNKNOWN )
    {
      // a far player of unknown team only takes a place when it lies well
      // beyond the travel range of the nearest candidate; with no
      // candidate at all it is dropped
      const bool bClose = dRelDist < SS->getVisibleDistance( );
      const bool bFarFromAll = objClosest != OBJECT_ILLEGAL &&
                               d > dMaxMove + 10;
      if( bClose || bFarFromAll )
      {
        // A player whose team could not be seen is entered as an opponent.
        const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS );
        Log.log( 464, "map unkown player to %d", o );
        if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
          Log.log( 464, "map to unknown close opponent %d", o );
      }
    }
  }
  Log.log( 464, "end map unknown player" );
  // The sightings are used up; a second call before the next see finds nothing to map.
  iNrUnknownPlayers = 0;
}

// ========================================================= ghost removal

// The ball that was not seen goes onto the opponent next to it, or is
// forgotten when none stands close enough (in the cone the opponent must
// also be near the agent and unseen itself).
void WorldModel::moveBallOntoCloseOpponent( bool bInCone )
{
  // Called when the ball should have been seen. Either its position changes or its last seen time
  // is reset, not both, and its velocity stays.
  double dDistBall = 0.0;
  const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                            &dDistBall );
  bool bMove = objOpp != OBJECT_ILLEGAL && dDistBall < 2.0;
  // Within the cone a seen opponent would have shown the ball next to him, so he is a likely place
  // for it only if he was missed too.
  if( bMove && bInCone )
    bMove = getGlobalPosition( objOpp ).getDistanceTo(
              agentObject.getGlobalPosition( ) ) < 4.5 &&
            getTimeLastSeen( objOpp ) != timeLastSeeMessage;
  if( bMove )
  {
    Log.log( 556, "ball not seen, but opp close, set ball to that pos" );
    // Keeps the old time of the position: the place is a guess and must not look like fresh
    // information.
    Ball.setGlobalPosition( getGlobalPosition( objOpp ),
                            Ball.getTimeGlobalPosition( ) );
    return;
  }
  const VecPosition posBall = Ball.getGlobalPosition( );
  if( bInCone )
    Log.log( 556, "ball not in cone: set time ball at -1 %f %f",
             posBall.getX( ), posBall.getY( ) );
  else
    Log.log( 556, "ball not in vis. dist: set time ball at -1 %f %f",
             posBall.getX( ), posBall.getY( ) );
  Ball.setTimeLastSeen( Time( -1, 0 ) );
}

// Handles an opponent missing from the latest see in two separate steps: one for the view cone,
// where he is moved to the edge of the view or forgotten, and one for the close range, where he is
// moved out of it. Both can act on the same opponent.
void WorldModel::removeOpponentGhost( ObjectT o, AngDeg angCone )
{
  PlayerObject *opp = getPlayerObjectPtrFromType( o );
  if( opp == nullptr )
    return;
  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  const AngDeg      angHalf  =
    SoccerTypes::getHalfViewAngleValue( agentObject.getViewAngle( ) );
  // Read once, before anything changes, as the first step may reset the time. The relative
  // distance, in contrast, is read again in the second step and reflects a new position.
  const bool   bSeen   = opp->getTimeLastSeen( ) == timeLastSeeMessage;
  const AngDeg angRel  = opp->getRelativeAngle( );
  const Time   timeNow = getCurrentTime( );

  // The goalkeeper is exempt from this step, but not from the close range test below.
  if( std::fabs( angRel ) < angCone && !bSeen && o != getOppGoalieType( ) )
  {
    Log.log( 556, "opponent %d not in cone: (angle %f>%f) see (%d,%d)", o,
             angRel, angCone, timeLastSeeMessage.getTime( ),
             timeLastSeeMessage.getTimeStopped( ) );
    const VecPosition posOpp = opp->getGlobalPosition( );
    AngDeg ang = ( posOpp - posAgent ).getDirection( ) - angNeck;
    // Near the middle of the view the stored position hardly tells on which side he left. If his
    // body angle is less than 4 cycles old, a point 2.0 ahead of him decides instead.
    if( std::fabs( VecPosition::normalizeAngle( ang ) ) < 10 &&
        timeNow - opp->getTimeGlobalAngles( ) < 4 )
    {
      // towards where it was heading
      const VecPosition posAhead = posOpp +
        VecPosition::getVecPositionFromPolar( 2.0, opp->getGlobalBodyAngle( ) );
      ang = ( posAhead - posAgent ).getDirection( ) - angNeck;
    }
    // The edge of the full view on the chosen side, as a global angle. With the neck at 30 and a
    // half angle of 45 degrees it is 75 for a positive ang and -15 otherwise.
    const AngDeg angNew = VecPosition::normalizeAngle(
      VecPosition::normalizeAngle( ang ) > 0 ? angNeck + angHalf
                                             : angNeck - angHalf );
    // Decides by the distance to the edge of the cone. With a cone of 29.25 degrees, an opponent
    // at 15 is moved, since 35 > 29.25, while one at 5 is forgotten, since 25 is not.
    if( std::fabs( angRel ) + 20 > angCone )
    {
      const VecPosition posNew = posAgent +
        VecPosition::getVecPositionFromPolar( opp->getRelativeDistance( ),
                                              angNew );
      const double dMove = posNew.getDistanceTo( posOpp );
      // A move he could not have made since he was last known is rejected, and he then keeps his
      // old position.
      if( dMove <= getMaxTraveledDistance( o ) )
      {
        Log.log( 556, "set opp at angle %f", angNew );
        opp->setGlobalPosition( posNew, timeNow );
        // The relative values follow from the new global position; without this the distance test
        // below would use the old ones.
        updateObjectRelativeFromGlobal( o );
      }
      else
        Log.log( 556, "do not reposition opp too far dist %f", dMove );
    }
    else
    {
      opp->setTimeLastSeen( Time( -1, 0 ) );
      Log.log( 556, "remove opponent not in cone at angle %f %f %f", angRel,
               angCone, angNew );
    }
  }

  // Players this close are noticed in any direction, not just in the view cone, so the angle plays
  // no part here. He keeps his direction and is put exactly at the visible distance, where this
  // test no longer applies.
  if( opp->getRelativeDistance( ) < SS->getVisibleDistance( ) && !bSeen )
  {
    Log.log( 556, "opp %d not felt, place him outside vis. dist", o );
    const VecPosition posNew = posAgent + VecPosition::getVecPositionFromPolar(
      SS->getVisibleDistance( ),
      ( opp->getGlobalPosition( ) - posAgent ).getDirection( ) );
    opp->setGlobalPosition( posNew, timeNow );
    updateObjectRelativeFromGlobal( o );
  }
}

// Expects the latest see to be processed, since an object counts as seen only when its last seen
// time equals timeLastSeeMessage. The ball comes first: it may be put onto an opponent, and the
// opponents are moved only afterwards.
void WorldModel::removeGhosts( )
{
  const AngDeg angCone = CONE_FACTOR *
    SoccerTypes::getHalfViewAngleValue( agentObject.getViewAngle( ) );
  const bool bBallSeen = Ball.getTimeLastSeen( ) == timeLastSeeMessage;

  if( std::fabs( Ball.getRelativeAngle( ) ) < angCone && !bBallSeen )
    moveBallOntoCloseOpponent( true );
  // The factor leaves a margin at the border of the visible distance, where a small position error
  // would make a ball that is really outside look overdue.
  if( Ball.getRelativeDistance( ) < 0.9 * SS->getVisibleDistance( ) &&
      !bBallSeen )
    moveBallOntoCloseOpponent( false );

  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0 ) )
    removeOpponentGhost( o, angCone );
  iterateObjectDone( iIndex );

  const ObjectT objAgent = getAgentObjectType( );
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES, -1.0 ) )
  {
    // The agent does not see itself and would be forgotten in each cycle without this exception.
    // Teammates, unlike opponents, are not moved to the edge of the view; a missing one just loses
    // its last seen time.
    if( o == objAgent ||
        getTimeLastSeen( o ) == timeLastSeeMessage ||
        std::fabs( getRelativeAngle( o ) ) >= angCone )
      continue;
    Log.log( 556, "teammate %d not in cone: (angle %f>%f) see (%d,%d)", o,
             getRelativeAngle( o ), angCone, timeLastSeeMessage.getTime( ),
             timeLastSeeMessage.getTimeStopped( ) );
    setTimeLastSeen( o, Time( -1, 0 ) );
  }
  iterateObjectDone( iIndex );
}
