// ============================================ game situation and motion model
//
// The small questions about the game that the update, the skills and the
// decisions ask many times per cycle (which play mode is whose dead ball,
// how likely a tackle succeeds, which heterogeneous values hold for a
// player, where the goals are, which role a player has) and the simulator's
// kick, dash and turn model that turns a wish into command arguments.

#include "WorldModel.h"

#include "Logger.h"
#include "SeenPosition.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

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
  // Body direction and speed slow the estimate down only if the player's angles were noted less
  // than this many cycles ago, that is in this cycle or the one before.
  const int    TACKLE_ANGLES_RECENT       = 2;

  // Below this end speed a ball may roll out.
  const double KICK_ROLL_OUT_SPEED = 0.0001;
}

// ================================================== play-mode predicates

bool WorldModel::isPlayModeOfSide( PlayModeT pm, PlayModeT pmLeft,
                                   PlayModeT pmRight ) const
{
  // PM_ILLEGAL as an argument means the current play mode. The side predicates below pass their
  // argument through unchanged, so they follow the same rule.
  if( pm == PM_ILLEGAL )
    pm = playMode;
  if( sideSide == SIDE_LEFT )
    return pm == pmLeft;
  if( sideSide == SIDE_RIGHT )
    return pm == pmRight;
  // While the side is neither left nor right the answer is false for us and for them alike. A
  // false "us" predicate therefore does not imply the matching "them" predicate.
  return false;
}

// The pairs of predicates differ in argument order: "us" hands over the left mode first, "them"
// the right mode first. Playing on the right with PM_KICK_OFF_RIGHT, this one compares with its
// third argument and is true, while isKickOffThem compares with PM_KICK_OFF_LEFT and is false.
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

// Direct and indirect free kicks count alike, so a caller that must tell them apart has to look at
// the play mode itself.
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

// The side in this mode is the one that was caught, not the one that takes the kick. That is why
// isDeadBallThem asks isOffsideUs and isDeadBallUs asks isOffsideThem; free kick faults and back
// passes are crossed over in the same way.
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

// Covers the setup, ready and taken phases of a penalty. getPosGoalOrPenaltyGoal relies on this to
// exchange the goal during the whole of these phases, so a phase dropped here would switch the
// goal in the middle of a penalty.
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
  // The modes after a goal count as before the kick-off too, whichever side scored. No side is
  // needed for this test, so it also works while the own side is unknown.
  if( pm == PM_ILLEGAL )
    pm = playMode;
#ifdef KVO_COACH
  // the coach counts the kick-offs of both sides as before the kick-off
  if( pm == PM_KICK_OFF_LEFT || pm == PM_KICK_OFF_RIGHT )
    return true;
#endif
  return pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT ||
         pm == PM_GOAL_RIGHT;
}

// True when the own team restarts play: its own kicks plus the offences of the opponents.
// Penalties belong to neither this predicate nor isDeadBallThem, so both can be false although
// play is stopped.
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
  // The probability comes from the target's place in the body frame of the player. The agent is
  // taken where it stands, another player is first moved towards the target by what it can have
  // covered since it was last seen. OBJECT_ILLEGAL means the agent, and without a position the
  // target is the ball.
  if( obj == OBJECT_ILLEGAL )
    obj = getAgentObjectType( );

  VecPosition posPlayer = getGlobalPosition( obj );
  VecPosition posTarget = ( pos != nullptr ) ? *pos : getBallPos( );
  AngDeg      angBody   = getGlobalBodyAngle( obj );
  double      dDist     = 0.0;
  int         iExtra    = 0;

  // Near the target their goalkeeper can catch, so it counts as certain to win. The test uses the
  // last known position, before the player is moved forward below.
  if( obj == getOppGoalieType( ) &&
      posTarget.getDistanceTo( posPlayer ) < TACKLE_GOALIE_CATCH_DIST )
    return 1.0;

  if( obj != getAgentObjectType( ) )
  {
    // Move the player as far as it can have come towards the target since
    // it was last seen.
    Time timeNow = getCurrentTime( );
    dDist  = posPlayer.getDistanceTo( posTarget );
    // The cycles the player had for moving: those since it was seen plus those the caller looks
    // ahead. Seen 3 cycles ago with iExtraCycles 1 gives 4; a needed turn takes one off, and the
    // remaining 3 allow a move of 2.1.
    iExtra = ( timeNow - getTimeLastSeen( obj ) ) + iExtraCycles;
    AngDeg angTo = ( posTarget - posPlayer ).getDirection( );
    if( timeNow - getTimeGlobalAngles( obj ) < TACKLE_ANGLES_RECENT )
    {
      // The difference is normalized so that directions on both sides of 180 degrees compare
      // correctly: 170 and -170 are 20 degrees apart, not 340, and cost no turn.
      if( std::fabs( VecPosition::normalizeAngle( angTo - angBody ) ) >
          TACKLE_TURN_ANGLE )
        iExtra -= 1;
      if( getGlobalVelocity( obj ).getMagnitude( ) < TACKLE_SLOW_SPEED )
        iExtra -= 1;
    }

    // The two deductions can push iExtra below zero for a player just seen; cutting at 0 keeps
    // that from becoming a step backwards.
    double dMove = TACKLE_MOVE_PER_CYCLE * std::max( 0, iExtra );
    if( getTimeLastSeen( obj ) != timeLastSeeMessage &&
        timeLastSeeMessage == timeNow &&
        SS->getVisibleDistance( ) > dDist - dMove )
    {
      Log.log( 560, "prob tackle succeeds: opp not seen raise dExtra" );
      // The latest see message is from this cycle and did not show the player, so it is not placed
      // within visible distance of the target. With a visible distance of 3, a distance of 4 and a
      // move of 2.1 it would end 1.9 away; the move is cut to 1 so that it stays 3 away.
      dMove = dDist - SS->getVisibleDistance( );
    }
    // The move is limited to 4.0 and must leave 0.2 to the target, so that the player neither
    // reaches nor passes it. At a distance of 1.0 a possible move of 2.1 becomes 0.8.
    dMove = std::min( TACKLE_MAX_MOVE,
                      std::min( dDist - TACKLE_KEEP_DIST, dMove ) );
    posPlayer += VecPosition::getVecPositionFromPolar( dMove, angTo );
    // A moved player is assumed to have turned to the target. The sideways offset below is then
    // practically zero and the remaining forward distance decides the probability.
    angBody = angTo;
  }

  // Rotating by the negative body angle puts the target into the body frame, with x ahead and y to
  // the side. The sign of x selects the reach, because tackling forwards and backwards have
  // different ones.
  VecPosition posRel = ( posTarget - posPlayer ).rotate( -angBody );
  double dDistX = ( posRel.getX( ) > 0 ) ? SS->getTackleDist( )
                                         : SS->getTackleBackDist( );
  double dWidth = SS->getTackleWidth( );
  double dExp   = SS->getTackleExponent( );
  // Stays 0 if a reach is not positive, which also avoids dividing by zero. Otherwise both offsets
  // are taken relative to their reach and raised to the exponent: half the forward reach, no
  // sideways offset and an exponent of 6 would give 1 - 0.0156, about 0.98.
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
  // Lies between 0 and 1: both powers are not negative, so the difference cannot exceed 1, and
  // values below 0 were cut above.
  return dProb;
}

// Takes the opponent closest to the ball among those known well enough and rates its tackle on the
// ball. The result -1 means that there is no such opponent, so a caller must test for it before
// using the value as a probability.
double WorldModel::getProbTackleClosestOpp( int iExtraCycles ) const
{
  const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                            OBJECT_BALL, nullptr,
                                            PS->getPlayerConfThr( ) );
  if( objOpp == OBJECT_ILLEGAL )
    return -1.0;
  return getProbTackleSucceeds( objOpp, iExtraCycles, nullptr );
}

// Collects the opponents strictly nearer to pos than dDist, in the order of the walk and not by
// distance. The list is empty when there are none.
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
  // Each walk over a set in this code closes with iterateObjectDone, also when the loop is left
  // early. Keep the pair together when adding a return inside such a loop.
  iterateObjectDone( iIndex );
  return listOpponents;
}

// ============================================ heterogeneous player values

HeteroPlayerSettings WorldModel::getInfoHeteroPlayer( int iIndex ) const
{
  // An index outside the table is reported on the error stream and answered with default settings
  // instead of reading beyond pt. Callers get no other sign of the failure.
  if( iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS )
  {
    std::cerr << "(WorldModel::getInfoHeteroPlayer) no player type "
              << iIndex << std::endl;
    return HeteroPlayerSettings( );
  }
  return pt[iIndex];
}

int WorldModel::getNrHeteroPlayerTypes( ) const
{
  // Kept between 1 and the table size whatever the server setting says, so a loop over the indices
  // below this number passes the bounds check of getInfoHeteroPlayer.
  return std::max( 1, std::min( SS->getPlayerTypes( ), MAX_HETERO_PLAYERS ) );
}

ObjectT WorldModel::getObjectOrAgent( ObjectT obj ) const
{
  // An object that isKnownPlayer refuses is replaced by the agent. The getters of single values
  // below inherit this through getHeteroInfoPlayer, so asking them about an unidentified player
  // silently answers for the agent.
  return SoccerTypes::isKnownPlayer( obj ) ? obj : getAgentObjectType( );
}

// Goes from the object to its player type and from there to the settings of that type. Each call
// returns a copy, so code that needs several values should keep one, as getEffectiveMaxSpeed does.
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

// The diagonal from the player to the front corner of its tackle area, so an outer bound and no
// promise of success. In the corner itself both terms in getProbTackleSucceeds are 1, and 1 - 2 is
// cut to probability 0.
double WorldModel::getMaximalTackleDist( ) const
{
  return std::hypot( SS->getTackleDist( ), SS->getTackleWidth( ) );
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

// Finds the speed by simulating full dashes from standstill, as the type's speed limit may be out
// of reach for its power and decay. With decay 0.4 and a gain of 0.6 per dash the speed runs 0.6,
// 0.84, 0.936 and nears 0.6 / ( 1 - 0.4 ) = 1.0.
double WorldModel::getEffectiveMaxSpeed( ObjectT obj, bool bWithNoise ) const
{
  HeteroPlayerSettings type = getHeteroInfoPlayer( obj );
  double dSpeed = 0.0;
  for( int i = 0; i < EFFECTIVE_SPEED_DASHES; i++ )
  {
    dSpeed = dSpeed * type.dPlayerDecay +
             type.dEffortMax * SS->getMaxPower( ) * type.dDashPowerRate;
    // The limit is applied after each dash, so a strong type stays at its maximum instead of
    // building up beyond it.
    dSpeed = std::min( dSpeed, type.dPlayerSpeedMax );
  }
  if( bWithNoise )
  {
    // Adds the length of a noise vector that has the full noise in both x and y. With a random
    // factor of 0.1 and speed 1.0 that is sqrt( 0.02 ), so the result is about 1.14.
    double dNoise = SS->getPlayerRand( ) * dSpeed;
    dSpeed += std::sqrt( 2.0 * dNoise * dNoise );
  }
  return dSpeed;
}

// ================================================================ goals

VecPosition WorldModel::getPosGoalOrPenaltyGoal( ObjectT objGoal ) const
{
  // During a penalty the requested goal is ignored and the one on the penalty side is used. The
  // own and the opponents' goal are then the same position, which callers that compare the two
  // must expect.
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
  // The goal is picked from the own side directly, without the exchange for penalties. The result
  // is a global direction from the agent's position, not an angle relative to its body.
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
  // The kick rate falls with the angle to the ball and with the gap between the edges of ball and
  // player, by up to a quarter for each while the ball is kickable. A ball at 90 degrees and half
  // the margin away loses 0.125 twice, leaving 0.75 of the full rate.
  double dDir  = std::fabs( getRelativeAngle( OBJECT_BALL, true ) );
  double dDist = getRelativeDistance( OBJECT_BALL ) - SS->getPlayerSize( ) -
                 SS->getBallSize( );
  return SS->getKickPowerRate( ) *
         ( 1 - 0.25 * dDir / 180.0 - 0.25 * dDist / SS->getKickableMargin( ) );
}

// The power that adds dDesiredSpeed to the ball from its present place. The ball's own velocity is
// not considered and the result is not limited to the maximum power, so both are up to the caller.
double WorldModel::getKickPowerForSpeed( double dDesiredSpeed ) const
{
  return dDesiredSpeed / getActualKickPowerRate( );
}

double WorldModel::getKickSpeedToTravel( double dDistance,
                                         double dEndSpeed ) const
{
  // Two cases: for an end speed of practically zero the distance is the sum of an endless
  // geometric series, so the first speed is distance * ( 1 - decay ), for example 0.6 for 10
  // metres at decay 0.94. Otherwise the number of cycles is found first and the speed is derived
  // from it.
  double dDecay = SS->getBallDecay( );
  if( dEndSpeed < KICK_ROLL_OUT_SPEED )
    return Geometry::getFirstInfGeomSeries( dDistance, dDecay );
  if( dDecay <= 0 )             // the ball stops at once: no such roll
    return UnknownDoubleValue;

  // Seen backwards in time the ball starts at the end speed and gains a factor 1 / decay per
  // cycle. The length of that growing series over the distance is the number of cycles; it is
  // rounded to whole cycles, so the distance is met approximately.
  double dCycles = Geometry::getLengthGeomSeries( dEndSpeed, 1 / dDecay,
                                                  dDistance );
  return getFirstSpeedFromEndSpeed( dEndSpeed, std::round( dCycles ) );
}

double WorldModel::getFirstSpeedFromEndSpeed( double dEndSpeed,
                                              double dCycles,
                                              double dDecay ) const
{
  // A negative decay selects that of the ball. getKickSpeedToTravel uses this by leaving the
  // argument out.
  if( dDecay < 0 )
    dDecay = SS->getBallDecay( );
  if( dDecay <= 0 )             // nothing is left after the first cycle
    return ( dCycles == 0 ) ? dEndSpeed : UnknownDoubleValue;
  // Undoes the decay cycle by cycle: an end speed of 1 after 2 cycles at decay 0.5 needs a first
  // speed of 4.
  return dEndSpeed * std::pow( 1 / dDecay, dCycles );
}

double WorldModel::getFirstSpeedFromDist( double dDist, double dCycles,
                                          double dDecay ) const
{
  if( dDecay < 0 )
    dDecay = SS->getBallDecay( );
  if( dCycles <= 0 )            // no roll covers a distance in no time
    return UnknownDoubleValue;
  // The distance is the sum of dCycles speeds that shrink by the decay. To cover 3 in 2 cycles at
  // decay 0.5 the first speed is 2, since 2 + 1 = 3.
  return Geometry::getFirstGeomSeries( dDist, dDecay, dCycles );
}

// The inverse of getFirstSpeedFromEndSpeed for the ball: 4 becomes 1 after 2 cycles at decay 0.5.
double WorldModel::getEndSpeedFromFirstSpeed( double dFirstSpeed,
                                              double dCycles ) const
{
  return dFirstSpeed * std::pow( SS->getBallDecay( ), dCycles );
}

AngDeg WorldModel::getAngleForTurn( AngDeg angDesiredAngle, double dSpeed,
                                    ObjectT obj ) const
{
  // A moving player turns by less than the angle it sends, so the wish is enlarged by the same
  // factor that getActualTurnAngle divides by. With inertia 5 and speed 0.4 the factor is 3: to
  // turn 30 degrees the command needs 90.
  AngDeg ang = angDesiredAngle * ( 1.0 + getInertiaMoment( obj ) * dSpeed );
  // Beyond the limits the command is cut, and the turn then falls short. With a maximum of 180 and
  // a factor of 3, a wish of 90 would need 270; the 180 sent turn the player by 60, and the rest
  // is left for later cycles.
  if( ang > SS->getMaxMoment( ) )
    return SS->getMaxMoment( );
  if( ang < SS->getMinMoment( ) )
    return SS->getMinMoment( );
  return ang;
}

// Predicts the turn that a command really causes. The argument is the command as sent, already
// within the moment limits, because no limit is applied here.
AngDeg WorldModel::getActualTurnAngle( AngDeg angTurn, double dSpeed,
                                       ObjectT obj ) const
{
  return angTurn / ( 1.0 + getInertiaMoment( obj ) * dSpeed );
}

double WorldModel::getPowerForDash( VecPosition posRelTo, AngDeg angBody,
                                    VecPosition vel, double dEffort,
                                    int iCycles ) const
{
  // Only the part of the way along the body direction counts, as that is where the dash pushes. A
  // target straight to the side gives 0, one behind gives a negative distance and so tends to a
  // negative power.
  double dDist = posRelTo.rotate( -angBody ).getX( );
  // With fewer than one cycle getFirstSpeedFromDist would answer UnknownDoubleValue, which the
  // lines below would treat as a real speed.
  if( iCycles < 1 )
    iCycles = 1;

  double dSpeed = getFirstSpeedFromDist( dDist, iCycles,
                                         SS->getPlayerDecay( ) );
  dSpeed = std::min( dSpeed, SS->getPlayerSpeedMax( ) );
  // The dash has to supply just what the present velocity along the body lacks. A wanted speed of
  // 0.6 with 0.2 already there leaves 0.4, which at a rate of 0.006 takes a power of about 67.
  double dAcc  = dSpeed - vel.rotate( -angBody ).getX( );
  double dRate = SS->getDashPowerRate( ) * dEffort;

  // With a rate of zero the division has no answer, so an infinite power of the right sign is
  // used; the limits at the end bring it back to the largest or smallest allowed power.
  double dPower;
  if( dRate != 0 )
    dPower = dAcc / dRate;
  else                          // no power gains speed: the most there is
    dPower = ( dAcc > 0 ) ?  std::numeric_limits<double>::infinity( )
           : ( dAcc < 0 ) ? -std::numeric_limits<double>::infinity( ) : 0.0;
  // a backward dash on the current server gains less per power
  dPower /= SS->getServerRules( ).getDashRate( dPower );
  // The limits come after the correction by the dash rate, because that division can enlarge the
  // power beyond what the server accepts.
  dPower = std::min( dPower, static_cast<double>( SS->getMaxPower( ) ) );
  dPower = std::max( dPower, static_cast<double>( SS->getMinPower( ) ) );
  return dPower;
}


// ===================== offside line, strategic and marking positions
//
// The opponents' last defender and the offside line, the strategic position
// of a formation place for the current game situation, marking positions,
// the formation place nearest to a point, the point where a line of play
// leaves the field and the direction of the widest free angle between
// opponents.

namespace
{
  const VecPosition UNKNOWN_POS( UnknownDoubleValue, UnknownDoubleValue );

  // A direction as a counter-clockwise angle in (0, 360].
  AngDeg ccwAngle( AngDeg ang )
  {
    // Zero maps to 360, not to 0: the sum is exactly 360 and is not reduced. Likewise -30 gives
    // 330, while 30 gives 390 and then 30. getDirectionOfWidestAngle adds its own 0.0 as the start
    // of its list.
    AngDeg w = VecPosition::normalizeAngle( ang ) + 360.0;
    if( w > 360.0 )
      w -= 360.0;
    return w;
  }

  // The vertical line x = dX and the horizontal line y = dY.
  Line verticalLine( double dX )   { return Line( 0.0, 1.0, -dX ); }
  // The three numbers are a, b and c of a*y + b*x + c = 0, so the first one belongs to y. A first
  // coefficient of 0 marks a vertical line, which the later tests on getACoefficient look for
  // before they ask for a y.
  Line horizontalLine( double dY ) { return Line( 1.0, 0.0, -dY ); }

  // the level of the ball-touch log lines
  const int LOG_OFFSIDE_CANDIDACY = 462;
  // An opponent not seen for a while may have stepped up towards the half-
  // way line by this much per cycle since.
  const double OFFSIDE_STEP_UP_PER_CYCLE = 0.4;
  // Onside by sight: this far behind the line at least.
  const double OFFSIDE_SIGHT_MARGIN = 0.5;
}

// ------------------------------------------------------------ offside line

ObjectT WorldModel::getLastOpponentDefender( double *dX ) const
{
  // Works on the remembered positions as they are. The variant by sight passes true instead, which
  // lets old sightings step up and leaves out possible doubles of the goalkeeper.
  return findLastOpponentDefender( false, dX );
}

// Tells whether a remembered opponent may be the goalkeeper entered a second time. Such a double
// would take the place of the last defender and push the offside line too far towards the goal.
bool WorldModel::mayBeOppGoalieSeenAgain( ObjectT o, ObjectT objGoalie ) const
{
  if( objGoalie == OBJECT_ILLEGAL || o == objGoalie ||
      !isConfidenceGood( objGoalie ) )
    return false;
  const VecPosition posAgent = getAgentGlobalPosition( );
  const double      dQuant   = SS->getQuantizeStep( );
  const int         iSteps   = std::abs( getTimeLastSeen( o ).getTime( ) -
                                         getTimeLastSeen( objGoalie ).getTime( ) );
  // The goalkeeper gets room for what it can have run between the two sightings, top speed times
  // the cycles between them, on top of the rounding in what is seen. If the two possible places
  // touch or overlap, the players cannot be told apart.
  const SeenPosition goalie( getGlobalPosition( objGoalie ), posAgent, dQuant,
                             SS->getPlayerSpeedMax( ) * iSteps );
  const SeenPosition other( getGlobalPosition( o ), posAgent, dQuant );
  return goalie.getLeastDistanceTo( other ) <= 0.0;
}

ObjectT WorldModel::findLastOpponentDefender( bool bBySight, double *dX ) const
{
  // Keeps the two opponents with the greatest x; the second is the last defender, since the
  // deepest is normally the goalkeeper. Both start at x = 0, so opponents in the own half are
  // passed over. With fewer than two opponents beyond the halfway line the answer is usually
  // OBJECT_ILLEGAL with x = 0.
  const ObjectT objGoalie = bBySight ? getOppGoalieType( ) : OBJECT_ILLEGAL;
  double  dHighest = 0.0, dSecond = 0.0;
  ObjectT objHighest = OBJECT_ILLEGAL, objSecond = OBJECT_ILLEGAL;

  for( int i = 0; i < MAX_OPPONENTS; i++ )
  {
    const ObjectT o = Opponents[i].getType( );
    if( !isConfidenceGood( o ) ||
        ( bBySight && mayBeOppGoalieSeenAgain( o, objGoalie ) ) )
      continue;
    // By sight, the age of a sighting lowers x: an opponent seen at 30 five cycles ago counts at
    // 28. The line then errs towards calling a player offside rather than onside.
    double x = getGlobalPosition( o ).getX( );
    if( bBySight )
      x -= std::max( 0, getCurrentTime( ) - getTimeLastSeen( o ) ) *
           OFFSIDE_STEP_UP_PER_CYCLE;
    // A new deepest player moves the former one to second place instead of dropping it. From x
    // values 40, 30 and 35 the pairs are 40 and 0, 40 and 30, and finally 40 and 35.
    if( x > dHighest )
    {
      dSecond    = dHighest;
      objSecond  = objHighest;
      dHighest   = x;
      objHighest = o;
    }
    else if( x > dSecond )
    {
      dSecond   = x;
      objSecond = o;
    }
  }

  // Without a known goalkeeper the deepest player in front of the penalty
  // area is taken as the last defender.
  if( dHighest < 36.0 && getOppGoalieType( ) == OBJECT_ILLEGAL )
  {
    // With x values 30 and 20 and no goalkeeper known, the line becomes 30 instead of 20: the real
    // goalkeeper is presumably still behind them. At 36 or beyond, the deepest player itself
    // passes for the goalkeeper.
    dSecond   = dHighest;
    objSecond = objHighest;
  }

  if( dX != nullptr )
    *dX = dSecond;
  return objSecond;
}

double WorldModel::getOffsideX( bool bIncludeComm ) const
{
  // The line is the farther forward of the ball and the last defender, and not behind the halfway
  // line, as the defender's x starts at 0. A line heard from a teammate counts for two cycles and
  // can only move the result forward.
  double dDefender = 0.0;
  getLastOpponentDefender( &dDefender );
  double x = std::max( getBallPos( ).getX( ), dDefender );
  if( bIncludeComm && getCurrentTime( ) - m_timeCommOffsideX <= 2 )
    x = std::max( x, m_dCommOffsideX );
  return x;
}

bool WorldModel::isOnside( ObjectT obj ) const
{
  // The margin of half a metre absorbs errors in the remembered positions, so a player just behind
  // the line is not yet called onside.
  return getGlobalPosition( obj ).getX( ) < getOffsideX( true ) - 0.5;
}

double WorldModel::getOffsideXBySight( ) const
{
  // Unlike getOffsideX this leaves out the line heard from teammates and rests on the agent's own
  // remembered opponents, with the cautious handling of findLastOpponentDefender.
  double dDefender = 0.0;
  findLastOpponentDefender( true, &dDefender );
  return std::max( getBallPos( ).getX( ), dDefender );
}

bool WorldModel::isOnsideBySight( ObjectT obj ) const
{
  return getGlobalPosition( obj ).getX( ) <
         getOffsideXBySight( ) - OFFSIDE_SIGHT_MARGIN;
}

// Calls a receiver offside only when at least two opponents are known in their half. With fewer
// the line falls back to the ball or the halfway line, which says little about where the defenders
// stand.
bool WorldModel::isReceiverOffsideBySight( ObjectT obj ) const
{
  int iThere = 0;
  for( int i = 0; i < MAX_OPPONENTS; i++ )
  {
    const ObjectT o = Opponents[i].getType( );
    if( isConfidenceGood( o ) && getGlobalPosition( o ).getX( ) > 0 )
      iThere++;
  }
  return iThere >= 2 && !isOnsideBySight( obj );
}

bool WorldModel::isAgentOffsideCandidate( ) const
{
  return m_offsideCandidacy.isCandidate( );
}

// Notes the agent's place in this cycle before it reports the last touch, so that a touch in the
// same cycle can be judged by that place. Both steps read the remembered positions and touches, so
// these must be up to date first. The log line appears only when the result changes.
void WorldModel::updateOffsideCandidacy( )
{
  const bool bWasCandidate = m_offsideCandidacy.isCandidate( );
  noteAgentPlaceForOffside( );
  m_offsideCandidacy.noteLastTouch( getLastToucherForOffside( ),
                                    getTimeLastBallTouch( ),
                                    m_timeFirstPossibleTouch.getTime( ) );
  if( m_offsideCandidacy.isCandidate( ) != bWasCandidate )
    Log.log( LOG_OFFSIDE_CANDIDACY,
             "offside position at the last touch (cycle %d by %d): %d",
             getTimeLastBallTouch( ), getLastBallToucher( ),
             m_offsideCandidacy.isCandidate( ) );
}

void WorldModel::noteAgentPlaceForOffside( )
{
  m_offsideCandidacy.noteCycle( getCurrentCycle( ),
                                !isOnsideBySight( getAgentObjectType( ) ) );
}

// For a touch that was inferred but not seen: it lies somewhere from iFirstCycle to iCycle. The
// whole range is handed on, because the agent's place in one cycle of it may differ from that in
// another.
void WorldModel::noteUnseenBallTouch( int iFirstCycle, int iCycle )
{
  const bool bWasCandidate = m_offsideCandidacy.isCandidate( );
  // (a touch in this cycle: the agent's place now, noted again after the
  // update)
  if( iCycle >= getCurrentCycle( ) )
    noteAgentPlaceForOffside( );
  m_offsideCandidacy.noteUnseenTouch( iFirstCycle, iCycle );
  if( m_offsideCandidacy.isCandidate( ) != bWasCandidate )
    Log.log( LOG_OFFSIDE_CANDIDACY,
             "offside position at a touch not seen (cycles %d to %d): 1",
             iFirstCycle, iCycle );
}

OffsideCandidacy::Toucher WorldModel::getLastToucherForOffside( ) const
{
  const ObjectT obj = getLastBallToucher( );
  // The test for no touch yet comes first, as the toucher is also unknown then and would otherwise
  // be reported as TOUCH_UNKNOWN.
  if( getTimeLastBallTouch( ) < 0 )
    return OffsideCandidacy::TOUCH_NONE;
  if( obj == OBJECT_ILLEGAL )
    return OffsideCandidacy::TOUCH_UNKNOWN;
  // A deliberate kick by the agent is told apart from the ball merely hitting its body;
  // OffsideCandidacy receives them as different touches.
  if( obj == getAgentObjectType( ) )
    return hasAgentKickedLast( ) ? OffsideCandidacy::TOUCH_AGENT
                                 : OffsideCandidacy::TOUCH_AGENT_BODY;
  if( SoccerTypes::isTeammate( obj ) )
    return OffsideCandidacy::TOUCH_TEAMMATE;
  // a teammate that may have touched it in the same step, or since, may
  // have played it last
  if( SoccerTypes::isOpponent( obj ) && !isTeammateNearBallSinceLastTouch( ) )
    return OffsideCandidacy::TOUCH_OPPONENT;
  return OffsideCandidacy::TOUCH_UNKNOWN;
}

// ------------------------------------------------------ strategic position

VecPosition WorldModel::getStrategicPosition( ObjectT obj, FormationT ft )
{
  // If getIndex answers -1, the version below takes the place that the formation holds for this
  // player.
  return getStrategicPosition( SoccerTypes::getIndex( obj ), ft );
}

VecPosition WorldModel::getStrategicPosition( int iPlayer, FormationT ft )
{
  // Works out a limit for x and a ball position fit for the game situation and lets the formation
  // table do the rest. Place -1 stands for the one stored in the formation; a place outside 0 to
  // 10 is reported and answered with UNKNOWN_POS, which callers must check before using it.
  if( iPlayer > 10 )
    std::cerr << "WM:getStrategicPosition with player nr " << iPlayer
              << std::endl;

  VecPosition posBall = getBallPos( );
  const bool  bOwnBall = isBallInOurPossesion( );
  if( iPlayer == -1 )
    iPlayer = formations->getPlayerInFormation( );
  if( iPlayer < 0 || iPlayer > 10 )
  {
    // The formation table has no such place.
    if( iPlayer < 0 )
      std::cerr << "(WorldModel::getStrategicPosition) no formation place "
                << iPlayer << std::endl;
    return UNKNOWN_POS;
  }

  // The limit must be worked out before posBall is replaced in the next line. It depends on where
  // the ball really is, while the table gets the shifted position.
  const double dMaxX = getStrategicMaxX( iPlayer, posBall, bOwnBall );
  posBall = getStrategicBallPos( posBall );
  return formations->getStrategicPosition( iPlayer, posBall, dMaxX, bOwnBall,
                                           PS->getMaxYPercentage( ), ft );
}

double WorldModel::getStrategicMaxX( int iPlayer, VecPosition posBall,
                                     bool bOwnBall ) const
{
  // Normally 1.5 behind the offside line but not further back than -0.5: a line at 20 gives 18.5,
  // one at 0 gives -0.5. A teammate behind an own ball may go up to the ball. The dead balls below
  // come last, so that their limits override this; after an own offside the limit is replaced, not
  // just lowered.
  double dMaxX = std::max( -0.5, getOffsideX( true ) - 1.5 );
  const ObjectT objPlayer = SoccerTypes::getTeammateObjectFromIndex( iPlayer );
  if( bOwnBall && posBall.getX( ) > getGlobalPosition( objPlayer ).getX( ) )
    dMaxX = std::max( dMaxX, posBall.getX( ) );

  if( isGoalKickThem( ) )
    dMaxX = std::min( dMaxX, 35.0 );
  else if( isBeforeKickOff( ) )
    dMaxX = std::min( dMaxX, -2.0 );
  else if( isOffsideUs( ) )
    dMaxX = posBall.getX( ) - 0.5;
  return dMaxX;
}

VecPosition WorldModel::getStrategicBallPos( VecPosition posBall )
{
  // The first matching case wins, so the order matters: before the kick-off the ball counts as in
  // the centre wherever it lies. Several cases change x alone and keep y, so the formation still
  // shifts to the ball's side. With the own team on the ball in play, a ball at 10 counts as at 15
  // and pulls the team forward.
  if( isBeforeKickOff( ) )
    posBall.setVecPosition( 0, 0 );
  else if( isGoalKickUs( ) ||
           getTimeSinceLastCatch( ) < PS->getCyclesCatchWait( ) + 5 )
    posBall.setX( -21 );
#ifdef KVO_COACH
  // the coach moves an own free kick up only from inside the penalty area
  else if( isFreeKickUs( ) && posBall.getX( ) < -36 &&
           std::fabs( posBall.getY( ) ) < 20.16 )
    posBall.setX( -21 );
#else
  else if( isFreeKickUs( ) && posBall.getX( ) < -36 )
    posBall.setX( -21 );
#endif
  else if( getConfidence( OBJECT_BALL ) < PS->getBallConfThr( ) )
    posBall.setVecPosition( 0, 0 );
  else if( isGoalKickThem( ) )
    posBall.setX( 26 );
  else if( isFreeKickThem( ) )
    posBall.setX( posBall.getX( ) > 36 ? 26 : posBall.getX( ) - 5 );
  else if( isBallInOurPossesion( ) && !isDeadBallUs( ) && !isDeadBallThem( ) )
    posBall.setX( posBall.getX( ) + 5 );
  else if( posBall.getX( ) < -31 )
    posBall = predictPosAfterNrCycles( OBJECT_BALL, 3, 100 );
  return posBall;
}

int WorldModel::getClosestPlayerInFormationTo( VecPosition pos,
                                               bool bIncludeGoalie,
                                               ObjectT objWithout,
                                               PlayerSetT ps, FormationT ft )
{
  // Compares pos with the strategic positions of the formation places, not with where the
  // teammates stand now. Place 0 is the goalkeeper. The result is -1 if no place is left or none
  // is closer than 1000; of two equally near places the lower number wins.
  int    iClosest = -1;
  double dClosest = 1000.0;
  for( int i = 0; i <= 10; i++ )
  {
    if( i == 0 && !bIncludeGoalie )
      continue;
    if( SoccerTypes::getTeammateObjectFromIndex( i ) == objWithout )
      continue;
    if( !SoccerTypes::isPlayerTypeInSet( formations->getPlayerType( i, ft ),
                                         ps ) )
      continue;
    const VecPosition posStrategic = getStrategicPosition( i, ft );
    // At an own dead ball with the ball short of x = 35, places 9 and 10 are not offered, so they
    // keep their own positions.
    if( ( i == 9 || i == 10 ) && isDeadBallUs( ) &&
        getBallPos( ).getX( ) < 35 )
      continue;
    const double dDist = posStrategic.getDistanceTo( pos );
    if( dDist < dClosest )
    {
      dClosest = dDist;
      iClosest = i;
    }
  }
  return iClosest;
}

// --------------------------------------------------------- marking position

VecPosition WorldModel::getMarkingPosition( VecPosition pos, double dDist,
                                            MarkT mark )
{
  // The goal to shield is not fixed. With the ball deeper than -42.5 it moves to one metre in
  // front of the ball's x; with the ball further up than -35 it is a point on the goal line
  // derived from the ball's y. In between it is the own goal itself.
  const VecPosition posBall = getBallPos( );
  VecPosition       posGoal = getPosOwnGoal( );
  if( posBall.getX( ) < -42.5 )
    posGoal.setX( posBall.getX( ) + 1 );
  else if( posBall.getX( ) > -35 )
  {
    double y = posBall.getY( );
    if( std::fabs( posBall.getY( ) ) > 12 )
      y = posBall.getY( ) > 0 ? posBall.getY( ) - 4 : posBall.getY( ) - 5;
    posGoal.setVecPosition( -52.5, y );
  }

  // An unknown mark leaves this value, so the answer is then the centre of the field.
  VecPosition posMark( 0, 0 );
  const AngDeg angBall = ( posBall - pos ).getDirection( );
  switch( mark )
  {
    case MARK_BALL:
      posMark = pos + VecPosition::getVecPositionFromPolar( dDist, angBall );
      break;
    case MARK_BISECTOR:
      posMark = pos + VecPosition::getVecPositionFromPolar( dDist,
                        getBisectorTwoAngles( angBall,
                                              ( posGoal - pos ).getDirection( ) ) );
      break;
    case MARK_GOAL:
      posMark = getMarkingPositionToGoal( pos, posGoal, dDist );
      break;
    default:
      break;
  }

  // Keeps the position two metres inside the goal lines at 52.5, since marking towards the goal
  // line may end beyond it. The y value is left as it is.
  if( std::fabs( posMark.getX( ) ) > 50.5 )
    posMark.setX( sign( posMark.getX( ) ) * 50.5 );
  return posMark;
}

VecPosition WorldModel::getMarkingPositionToGoal( VecPosition pos,
                                                  VecPosition posGoal,
                                                  double dDist ) const
{
  // Finds where on the line from the opponent to the goal the agent can arrive in time. The foot
  // point is the place on that line nearest to the agent, which splits the problem into a distance
  // across the line and one along it.
  const VecPosition posAgent = getAgentGlobalPosition( );
  const AngDeg      ang      = ( posGoal - pos ).getDirection( );
  const Line        line     = Line::makeLineFromTwoPoints( pos, posGoal );
  const VecPosition posFoot  = line.getPointOnLineClosestTo( posAgent );
  const double      dAgent   = posFoot.getDistanceTo( posAgent );
  const double      dOpp     = posFoot.getDistanceTo( pos );
  // The marking point stays within three quarters of the way to the goal, so that the agent does
  // not end up on the goal itself.
  const double      dMax     = 0.75 * pos.getDistanceTo( posGoal );
  // When the agent is five metres or more from the opponent, the meeting point moves 2 metres
  // towards the goal, leaving some reserve for the longer run.
  const double      dExtra   = posAgent.getDistanceTo( pos ) < 5 ? 0.0 : 2.0;

  // The distance from pos along the line to the point that the agent and
  // the opponent reach equally soon; when the agent's foot point is the
  // opponent itself there is no such point and the cap below applies.
  double dCalc = dMax;
  // With dAgent 6 and dOpp 4 this gives ( 36 - 16 ) / 8 + 4 = 6.5 without the extra. The opponent
  // runs 6.5 along the line; the agent is 2.5 from there along it and 6 across, and sqrt( 36 +
  // 6.25 ) is 6.5 as well.
  if( dOpp > EPSILON )
    dCalc = ( dAgent * dAgent - dOpp * dOpp ) / ( 2 * dOpp ) + dOpp + dExtra;
  Log.log( 513, "dDistOpp %f dDistAgent %f calc %f min %f",
           dOpp, dAgent, dCalc, dMax );
  dCalc = std::min( dCalc, dMax );

  VecPosition posMark = pos + VecPosition::getVecPositionFromPolar( dCalc, ang );
  if( posMark.getX( ) < -48.5 && line.getACoefficient( ) != 0 )
  {
    Log.log( 513, "change posmark to (%f,%f)", posMark.getX( ),
             posMark.getY( ) );
    // Slides the point along the same line back to x = -48.5 instead of moving x alone, so that it
    // still blocks the way to the goal. A vertical line has no single y for an x, hence the test
    // on the coefficient.
    posMark.setVecPosition( -48.5, line.getYGivenX( -48.5 ) );
  }

  // Two cases need another point: the computed one is not between opponent and goal, or the agent
  // already stands there with the opponent still more than twice dDist away. Then the agent closes
  // in along the line, to its own distance from that line but at most 7 metres from the opponent.
  if( !line.isInBetween( posMark, pos, posGoal ) ||
      ( posMark.getDistanceTo( posAgent ) < 1.5 &&
        posMark.getDistanceTo( pos ) > 2 * dDist ) )
  {
    const double dShort = std::min( dAgent, 7.0 );
    Log.log( 513, "set marking position at dDist %f", dShort );
    posMark = pos + VecPosition::getVecPositionFromPolar( dShort, ang );
  }
  Log.log( 513, "marking position calc (%f,%f) pos(%f,%f) calcdist %f",
           posMark.getX( ), posMark.getY( ), pos.getX( ), pos.getY( ), dCalc );
  return posMark;
}

// ----------------------------------------------------- outer field position

VecPosition WorldModel::getOuterPositionInField( VecPosition pos, AngDeg ang,
                                                 double dDist,
                                                 bool bWithPenalty ) const
{
  const Line  line = Line::makeLineFromPositionAndAngle( pos, ang );
  // The sign of the direction selects the side line, so ang must be normalized to -180 to 180. The
  // margin dDist moves side and goal lines inwards.
  const Line  lineSide = horizontalLine( ang < 0 ? -34 + dDist : 34 - dDist );

  // A line straight up or down never meets a goal line; it leaves through
  // the side line.
  if( line.getACoefficient( ) == 0 )
    return line.getIntersection( lineSide );

  // The goal line tried is the one at positive x, so the direction is expected to point towards
  // the opponents' half.
  VecPosition posOuter = line.getIntersection( verticalLine( 52.5 - dDist ) );

  if( bWithPenalty )
  {
    // Ends the line in front of the penalty area if it enters through the middle of the front
    // edge, or nearer the edge's ends and also meets the goal line within the area's width. A line
    // that cuts just a corner, at y = 18 in front and 25 at the goal line, goes on.
    const VecPosition posPenalty =
      line.getIntersection( verticalLine( 36.0 - dDist ) );
    const double dYPen = std::fabs( posPenalty.getY( ) );
    if( dYPen < 15.16 ||
        ( dYPen < 20.16 && std::fabs( posOuter.getY( ) ) < 20.16 ) )
      posOuter = posPenalty;
  }

  // The goal line was tried first, so a steep line gives a y outside the field here. From the
  // centre at 45 degrees with a margin of 2 it meets x = 50.5 at y = 50.5; the side line at 32
  // comes earlier, and the answer is ( 32, 32 ).
  if( std::fabs( posOuter.getY( ) ) > 34 - dDist )
    posOuter = line.getIntersection( lineSide );
  return posOuter;
}

// ----------------------------------------------------------- widest angle

AngDeg WorldModel::getDirectionOfWidestAngle( VecPosition posOrg,
                                              AngDeg angMin, AngDeg angMax,
                                              AngDeg *angLargest,
                                              double dDist )
{
  // Gathers the directions from posOrg to the opponents near the agent, then looks for the widest
  // gap between them within the limits and answers with its middle. The distance test uses the
  // agent's own distance, so posOrg is best a point close to the agent.
  std::vector<AngDeg> vAngles;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1 ) )
    if( getRelativeDistance( o ) < dDist )
      vAngles.push_back( ( getGlobalPosition( o ) - posOrg ).getDirection( ) );
  iterateObjectDone( iIndex );
  std::sort( vAngles.begin( ), vAngles.end( ) );

  // Keep clear of the goalkeeper when shooting from near the goal.
  const ObjectT objGoalie = getOppGoalieType( );
  if( objGoalie != OBJECT_ILLEGAL && posOrg.getX( ) > 26.25 &&
      posOrg.getDistanceTo( getGlobalPosition( objGoalie ) ) < dDist )
  {
    // The range is cut 33 degrees to one side of the goalkeeper, on the side facing the field's
    // centre. From y > 0 with the goalkeeper at -10 the upper limit becomes -43 at most. The inner
    // max and min stop at the other limit, so that the range can shrink to nothing but not turn
    // round.
    const AngDeg angGoalie =
      ( getGlobalPosition( objGoalie ) - posOrg ).getDirection( );
    Log.log( 560, "direction_widest_angle: min %f max %f angGoalie %f",
             angMin, angMax, angGoalie );
    if( posOrg.getY( ) > 0 )
      angMax = std::max( angMin, std::min( angMax,
                 VecPosition::normalizeAngle( angGoalie - 33 ) ) );
    else
      angMin = std::min( angMax, std::max( angMin,
                 VecPosition::normalizeAngle( angGoalie + 33 ) ) );
    Log.log( 560, "direction_widest_angle after: %f %f", angMin, angMax );
  }

  // The limits are pushed outward by the distance to the opponent closest
  // to each, so that a gap at a limit counts as wide as if that opponent
  // stood mirrored beyond it.
  AngDeg angProjMin = angMin, angProjMax = angMax;
  // Angles are compared by plain difference here, not normalized, so the limits must not span the
  // jump from 180 to -180.
  double dBestMin = 1000.0, dBestMax = 1000.0;
  std::vector<AngDeg> vInner;
  for( const AngDeg ang : vAngles )
  {
    if( std::fabs( ang - angMin ) < dBestMin )
    {
      dBestMin   = std::fabs( ang - angMin );
      // With a lower limit of -20 and the nearest opponent at -10, the limit moves to -30. If that
      // opponent stands outside at -25 the limit moves to -25, which is its own direction.
      angProjMin = angMin - dBestMin;
    }
    if( std::fabs( ang - angMax ) < dBestMax )
    {
      dBestMax   = std::fabs( ang - angMax );
      angProjMax = angMax + dBestMax;
    }
    // Opponents on or outside a limit do not split the range; they had their effect through the
    // shifted limits.
    if( angMin < ang && ang < angMax )
      vInner.push_back( ang );
  }

  std::vector<AngDeg> vRel;
  // Offsets are counted from the shifted lower limit, so that they sort in turning order. The
  // limit itself has to be added by hand, because ccwAngle would turn its 0 into 360 and place it
  // last.
  vRel.push_back( 0.0 );
  for( const AngDeg ang : vInner )
    vRel.push_back( ccwAngle( ang - angProjMin ) );
  vRel.push_back( ccwAngle( angProjMax - angProjMin ) );
  std::sort( vRel.begin( ), vRel.end( ) );

  AngDeg angBest = -1000.0, angDir = angProjMin;
  for( std::size_t k = 0; k + 1 < vRel.size( ); k++ )
  {
    // For shifted limits of -30 and 30 and opponents at -10 and 20 the offsets are 0, 20, 50 and
    // 60. The widest gap runs from 20 to 50, half of it is 15, and the direction is -30 + 20 + 15
    // = 5. Without opponents the answer is the middle of the range.
    const AngDeg angHalf =
      VecPosition::normalizeAngle( ( vRel[k + 1] - vRel[k] ) / 2.0 );
    if( angHalf > angBest )
    {
      angBest = angHalf;
      angDir  = VecPosition::normalizeAngle( angProjMin + vRel[k] + angHalf );
    }
  }

  // Hands out half of the widest gap, the free angle to either side of the direction, not the full
  // width.
  if( angLargest != nullptr )
    *angLargest = angBest;
  return angDir;
}

// ============================ counts, nearest players and interception
//
// How many players of a set stand in an area, who is closest to or
// furthest from an object, a point or a line, who reaches the ball first
// (kept in the feature cache, so the search runs at most once per new
// information) and a few ball and area predicates.

namespace
{
  // Cycles answered when no player reaches the target within the search.
  const int    CYCLES_UNKNOWN      = 100;
  const double PENALTY_AREA_HALF_Y = 20.16;
  const double FIELD_HALF_LENGTH   = 52.5;
  const double FIELD_HALF_WIDTH    = 34.0;
  // Start values of the nearest and furthest searches.
  const double NO_CLOSEST          = 1000.0;
  // No distance is negative, so the first object met replaces this value. Getting it back, like
  // 1000 from a nearest search, means that nobody was found.
  const double NO_FURTHEST         = -1000.0;
}

// ======================================================= counting

int WorldModel::getNrInSetInCircle( ObjectSetT set, Circle c ) const
{
  // Counts only players known well enough, so the number is a lower bound when some are out of
  // sight. Start and next must get the same set and threshold; the other counts follow the same
  // pattern.
  const double dConfThr = PS->getPlayerConfThr( );
  int iNr = 0;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
    if( c.isInside( getGlobalPosition( o ) ) )
      iNr++;
  iterateObjectDone( iIndex );
  return iNr;
}

int WorldModel::getNrInSetInRectangle( ObjectSetT set, Rect *rect ) const
{
  // Without a rectangle the whole set is counted, again limited by the confidence threshold.
  const double dConfThr = PS->getPlayerConfThr( );
  int iNr = 0;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
    if( rect == nullptr || rect->isInside( getGlobalPosition( o ) ) )
      iNr++;
  iterateObjectDone( iIndex );
  return iNr;
}

int WorldModel::getNrInSetInCone( ObjectSetT set, double dWidth,
                                  VecPosition start, VecPosition end ) const
{
  const double dConfThr = PS->getPlayerConfThr( );
  const Line   line     = Line::makeLineFromTwoPoints( start, end );
  int iNr = 0;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
  {
    const VecPosition pos     = getGlobalPosition( o );
    const VecPosition posFoot = line.getPointOnLineClosestTo( pos );
    // The cone has its tip at start, and dWidth is its half width per metre of length: at 0.5 a
    // player whose foot point is 10 metres along counts up to 5 metres to either side. The last
    // test rounds the far end off to a circle through end.
    if( pos.getDistanceTo( posFoot ) < dWidth * posFoot.getDistanceTo( start ) &&
        line.isInBetween( posFoot, start, end ) &&
        pos.getDistanceTo( start ) < end.getDistanceTo( start ) )
      iNr++;
  }
  iterateObjectDone( iIndex );
  return iNr;
}

bool WorldModel::isEmptySpace( ObjectT obj, AngDeg ang, double dDist ) const
{
  if( obj == OBJECT_ILLEGAL )
    return false;
  // The circle has the radius dDist and its centre the same distance ahead, so it begins at the
  // object itself and reaches 2 * dDist in the direction. An unknown object counts as having no
  // free space.
  const VecPosition posCentre = getGlobalPosition( obj ) +
                                VecPosition::getVecPositionFromPolar( dDist, ang );
  return getNrInSetInCircle( OBJECT_SET_OPPONENTS,
                             Circle( posCentre, dDist ) ) == 0;
}

// ============================================== nearest and furthest

double WorldModel::closestOrFurthestInSetTo( ObjectSetT set, VecPosition pos,
                                             ObjectT objSkip, double dConfThr,
                                             bool bClosest,
                                             ObjectT *objFound ) const
{
  // Shared by the nearest and furthest searches on global positions. objFound is written without a
  // test, so it must not be null. If nobody qualifies, it gets OBJECT_ILLEGAL and the start value
  // is returned; among equal distances the first one met stays.
  double  dBest   = bClosest ? NO_CLOSEST : NO_FURTHEST;
  ObjectT objBest = OBJECT_ILLEGAL;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
  {
    if( o == objSkip )
      continue;
    const double d = getGlobalPosition( o ).getDistanceTo( pos );
    if( bClosest ? d < dBest : d > dBest )
    {
      dBest   = d;
      objBest = o;
    }
  }
  iterateObjectDone( iIndex );
  *objFound = objBest;
  return dBest;
}

ObjectT WorldModel::getClosestInSetTo( ObjectSetT set, ObjectT objTarget,
                                       double *dDist, double dConfThr ) const
{
  ObjectT objFound;
  // The target is passed as the object to skip, as it would otherwise be its own closest at
  // distance 0. With nobody found dDist becomes 1000, so callers should test the object and not
  // the distance.
  const double d = closestOrFurthestInSetTo( set, getGlobalPosition( objTarget ),
                                             objTarget, dConfThr, true,
                                             &objFound );
  if( dDist != nullptr )
    *dDist = d;
  return objFound;
}

ObjectT WorldModel::getClosestInSetTo( ObjectSetT set, VecPosition pos,
                                       double *dDist, double dConfThr ) const
{
  ObjectT objFound;
  // A plain point has no object to leave out. OBJECT_ILLEGAL fits here because the walk ends on
  // it, so it skips nobody.
  const double d = closestOrFurthestInSetTo( set, pos, OBJECT_ILLEGAL,
                                             dConfThr, true, &objFound );
  if( dDist != nullptr )
    *dDist = d;
  return objFound;
}

ObjectT WorldModel::getFurthestInSetTo( ObjectSetT set, ObjectT objTarget,
                                        double *dDist, double dConfThr ) const
{
  ObjectT objFound;
  const double d = closestOrFurthestInSetTo( set, getGlobalPosition( objTarget ),
                                             objTarget, dConfThr, false,
                                             &objFound );
  if( dDist != nullptr )
    *dDist = d;
  return objFound;
}

ObjectT WorldModel::getClosestInSetTo( ObjectSetT set, Line l,
                                       VecPosition pos1, VecPosition pos2,
                                       double *dDistObjToLine,
                                       double *dDistPos1ToPoint ) const
{
  const double dConfThr = PS->getPlayerConfThr( );
  double  dMinLine  = NO_CLOSEST;
  double  dPos1     = NO_CLOSEST;
  ObjectT objClosest = OBJECT_ILLEGAL;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
  {
    const VecPosition pos     = getGlobalPosition( o );
    const VecPosition posFoot = l.getPointOnLineClosestTo( pos );
    // Only players whose foot point lies between pos1 and pos2 matter, for example those who could
    // step into a pass. One standing near the line but beyond an end is ignored, and if nobody is
    // left both distances are 1000.
    if( !l.isInBetween( posFoot, pos1, pos2 ) )
      continue;
    const double d = pos.getDistanceTo( posFoot );
    if( d < dMinLine )
    {
      dMinLine   = d;
      dPos1      = pos1.getDistanceTo( posFoot );
      objClosest = o;
    }
  }
  iterateObjectDone( iIndex );
  if( dDistObjToLine != nullptr )
    *dDistObjToLine = dMinLine;
  if( dDistPos1ToPoint != nullptr )
    *dDistPos1ToPoint = dPos1;
  return objClosest;
}

ObjectT WorldModel::getClosestRelativeInSet( ObjectSetT set,
                                             double *dDist ) const
{
  // Uses the distance to the agent, which is meaningful only for current information. Hence the
  // threshold of 1.0, the confidence that getTimeFromConfidence maps to the present cycle.
  double  dMin       = NO_CLOSEST;
  ObjectT objClosest = OBJECT_ILLEGAL;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, 1.0 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, 1.0 ) )
  {
    const double d = getRelativeDistance( o );
    if( d < dMin )
    {
      dMin       = d;
      objClosest = o;
    }
  }
  iterateObjectDone( iIndex );
  if( dDist != nullptr )
    *dDist = dMin;
  return objClosest;
}

ObjectT WorldModel::getFurthestRelativeInSet( ObjectSetT set,
                                              double *dDist ) const
{
  double  dMax        = NO_FURTHEST;
  ObjectT objFurthest = OBJECT_ILLEGAL;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, 1.0 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, 1.0 ) )
  {
    const double d = getRelativeDistance( o );
    if( d > dMax )
    {
      dMax        = d;
      objFurthest = o;
    }
  }
  iterateObjectDone( iIndex );
  if( dDist != nullptr )
    *dDist = dMax;
  return objFurthest;
}

namespace
{
// Keeps the two smallest distances met so far: one below the best moves
// the best to second place, else one below the second replaces it.
struct TwoClosest
{
  double  dFirst    = NO_CLOSEST;
  double  dSecond   = NO_CLOSEST;
  ObjectT objFirst  = OBJECT_ILLEGAL;
  ObjectT objSecond = OBJECT_ILLEGAL;

  // Adding distances 8, 5 and 6 gives the pairs 8 and 1000, 5 and 8, then 5 and 6. One equal to
  // the best goes to second place if it beats the second, so two equally near players are both
  // kept.
  void add( ObjectT o, double d )
  {
    if( d < dFirst )
    {
      dSecond   = dFirst;
      objSecond = objFirst;
      dFirst    = d;
      objFirst  = o;
    }
    else if( d < dSecond )
    {
      dSecond   = d;
      objSecond = o;
    }
  }
};
}

ObjectT WorldModel::getSecondClosestInSetTo( ObjectSetT set, ObjectT obj,
                                             double *dDist,
                                             double dConfThr ) const
{
  const VecPosition posObj = getGlobalPosition( obj );
  TwoClosest two;
  int iIndex;
  // The object itself is left out, otherwise it would take first place with distance 0 and the
  // second would really be the closest other one.
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
    if( o != obj )
      two.add( o, getGlobalPosition( o ).getDistanceTo( posObj ) );
  iterateObjectDone( iIndex );
  if( dDist != nullptr )
    *dDist = two.dSecond;
  return two.objSecond;
}

ObjectT WorldModel::getSecondClosestRelativeInSet( ObjectSetT set,
                                                   double *dDist ) const
{
  TwoClosest two;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, 1.0 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, 1.0 ) )
    two.add( o, getRelativeDistance( o ) );
  iterateObjectDone( iIndex );
  if( dDist != nullptr )
    *dDist = two.dSecond;
  return two.objSecond;
}

VecPosition WorldModel::getPosClosestOpponentTo( double *dDist,
                                                 ObjectT o ) const
{
  // Without an object the agent is meant. If no opponent is known well enough the position is
  // unknown in both coordinates and dDist holds 1000.
  if( o == OBJECT_ILLEGAL )
    o = getAgentObjectType( );
  const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS, o, dDist,
                                            PS->getPlayerConfThr( ) );
  if( objOpp == OBJECT_ILLEGAL )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  return getGlobalPosition( objOpp );
}

ObjectT WorldModel::getFirstEmptySpotInSet( ObjectSetT set,
                                            int /*iUnknownPlayer*/ ) const
{
  int iIndex;
  ObjectT objFound = OBJECT_ILLEGAL;
  for( ObjectT o = iterateObjectStart( iIndex, set, 0.0, true );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, 0.0, true ) )
  {
    // A member at or below the confidence threshold counts as free, so a player seen without a
    // number can be entered there. The agent is skipped, its own place is not to be given away.
    // OBJECT_ILLEGAL means that no place is free.
    if( getConfidence( o ) <= PS->getPlayerConfThr( ) &&
        o != getAgentObjectType( ) )
    {
      objFound = o;
      break;
    }
  }
  iterateObjectDone( iIndex );
  return objFound;
}

// ========================================================= interception

ObjectT WorldModel::getFastestInSetTo( ObjectSetT set, ObjectT obj,
                                       int *iCyclesToIntercept )
{
  // An object other than the ball is followed cycle by cycle: step i predicts its place and asks
  // who can be there by then. The search ends when the best player needs no more than i cycles, or
  // after step 31. Its result is not cached, so it costs a full search per call.
  if( obj != OBJECT_BALL )
  {
    const double dSpeedMax = SS->getPlayerSpeedMax( );
    VecPosition  posObj( 0, 0 );
    ObjectT      objFastest = OBJECT_ILLEGAL;
    int          i    = -1;
    int          iBest = CYCLES_UNKNOWN;
    do
    {
      i++;
      iBest  = CYCLES_UNKNOWN;
      posObj = predictPosAfterNrCycles( obj, i, 100 );
      Log.log( 460, "fastest loop: %d fastest_opp %d", i, 30 );
      int iIndex;
      for( ObjectT o = iterateObjectStart( iIndex, set, -1.0 );
           o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1.0 ) )
      {
        // The straight way at top speed is a lower bound for the cycles. Players who cannot beat
        // the best so far, or cannot arrive in this step, are dropped before the costlier
        // prediction.
        const double dMin = posObj.getDistanceTo( getGlobalPosition( o ) ) /
                            dSpeedMax;
        if( dMin < iBest && dMin < i + 1 )
        {
          Log.log( 460, "call predictNrCyclesToPoint %d %d", i, iBest );
          const int iCycles = predictNrCyclesToPoint( o, posObj );
          if( iCycles < iBest )
          {
            iBest      = iCycles;
            objFastest = o;
          }
        }
      }
      iterateObjectDone( iIndex );
    } while( i < iBest && i <= 30 );

    // If nobody came into reach, the last predicted place is treated as a resting target and the
    // search by position names the player and the cycles.
    if( objFastest == OBJECT_ILLEGAL )
      objFastest = getFastestInSetTo( set, posObj, VecPosition( 0, 0 ), 0, &i );
    if( iCyclesToIntercept != nullptr )
      *iCyclesToIntercept = i;
    return objFastest;
  }

  FeatureT feature;
  switch( set )
  {
    case OBJECT_SET_OPPONENTS:
      feature = FEATURE_FASTEST_OPPONENT_TO_BALL;
      break;
    case OBJECT_SET_TEAMMATES:
      feature = FEATURE_FASTEST_TEAMMATE_TO_BALL;
      break;
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      feature = FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE;
      break;
    case OBJECT_SET_PLAYERS:
      // These two calls bring the cached features of both teams up to date; their answers are not
      // needed. They ask for other sets, so the recursion ends after one level.
      getFastestInSetTo( OBJECT_SET_OPPONENTS, obj, nullptr );
      getFastestInSetTo( OBJECT_SET_TEAMMATES, obj, nullptr );
      feature = FEATURE_FASTEST_PLAYER_TO_BALL;
      break;
    default:
      std::cerr << "WorldModel::getFastestInSetTo unknown set: " << set
                << std::endl;
      return OBJECT_ILLEGAL;
  }

  // A fresh search stores every feature; should the cache still refuse it
  // (a kick noted only by the first question of a cycle), the second search
  // is used as it stands, so this never recurses without end.
  for( int iAttempt = 0; iAttempt < 2 && !isFeatureRelevant( feature );
       iAttempt++ )
  {
    Log.log( 460, "create intercept features" );
    createInterceptFeatures( );
    Log.log( 460, "call fastest again" );
  }
  const Feature &f = m_features[feature];
  // The cache holds the cycle of arrival, not the cycles left. Stored as 107 and asked in cycle
  // 103 it gives 4; once that cycle has passed the answer stays 0 instead of going negative.
  if( iCyclesToIntercept != nullptr )
    *iCyclesToIntercept = std::max( 0, (int) f.getInfo( ) - getCurrentCycle( ) );
  return f.getObject( );
}

ObjectT WorldModel::getFastestInSetTo( ObjectSetT set, VecPosition pos,
                                       VecPosition vel, double dDecay,
                                       int *iCyclesToIntercept ) const
{
  // Follows a point that moves by vel and slows by dDecay. pos and vel are the method's own copies
  // and change as it goes.
  const double dSpeedMax  = SS->getPlayerSpeedMax( );
  ObjectT      objFastest = OBJECT_ILLEGAL;
  int          i          = 0;
  int          iBest      = CYCLES_UNKNOWN;
  do
  {
    i++;
    iBest = CYCLES_UNKNOWN;
    Log.log( 460, "fastest to point: %d", i );
    int iIndex;
    for( ObjectT o = iterateObjectStart( iIndex, set, -1.0 );
         o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1.0 ) )
    {
      if( getGlobalPosition( o ).getDistanceTo( pos ) / dSpeedMax < iBest )
      {
        const int iCycles = predictNrCyclesToPoint( o, pos );
        if( iCycles < iBest )
        {
          iBest      = iCycles;
          objFastest = o;
        }
      }
    }
    iterateObjectDone( iIndex );
    pos += vel;
    vel *= dDecay;
    if( vel.getMagnitude( ) < 0.0001 )
    {
      // The target has come to rest, so later steps would bring nothing new. Setting i to the best
      // cycles and iBest one below it ends the loop and makes i the answer. A target that rests
      // from the start needs one pass; with an empty set the answer is 100 cycles and
      // OBJECT_ILLEGAL.
      i     = iBest;
      iBest = iBest - 1;
    }
  } while( i <= iBest && i < CYCLES_UNKNOWN );

  if( iCyclesToIntercept != nullptr )
    *iCyclesToIntercept = i;
  return objFastest;
}

bool WorldModel::takeInterceptFeature( FeatureT type, ObjectT obj,
                                       int iCycles )
{
  // Stores the answer with the times of the latest messages, by which the cache can later tell
  // whether it still holds. The cycles are added to the time of the last see message, which makes
  // the stored number an absolute cycle; getFastestInSetTo subtracts the current one again.
  Log.log( 460, "log feature %d object %d in %d cycles sense %d see %d",
           type, obj, iCycles, timeLastSenseMessage.getTime( ),
           timeLastSeeMessage.getTime( ) );
  return setFeature( type,
                     Feature( timeLastSeeMessage, timeLastSenseMessage,
                              timeLastHearMessage, obj,
                              timeLastSeeMessage.getTime( ) + iCycles,
                              SoccerCommand( CMD_ILLEGAL, UnknownDoubleValue,
                                             UnknownDoubleValue,
                                             UnknownDoubleValue ),
                              VecPosition( 0, 0 ) ) );
}

namespace
{
  // Counts the searches of the intercept features within the cycle of the
  // sense timeSense and reports more than four on the error stream.
  void countInterceptSearch( const Time &timeSense, int iPlayerNumber )
  {
    static Time timeLastCalled( 0, 0 );
    static int  iTimesCalled = 0;

    if( timeSense == timeLastCalled )
      iTimesCalled++;
    else
    {
      // The first search for a new sense time sets the count to 0, so the message begins with the
      // sixth search of the same time. The counter is shared by the whole process.
      iTimesCalled   = 0;
      timeLastCalled = timeSense;
    }
    if( iTimesCalled > 4 )
      std::cerr << iPlayerNumber << " called createIntercept too often: "
                << iTimesCalled << std::endl;
  }
}

// What the search of the intercept features has found so far: the fastest
// teammate and opponent of the latest step, which features are stored, and
// the cycles of three of them for the log (-1: not yet).
struct WorldModel::InterceptFeatureSearch
{
  ObjectT objTeammate = OBJECT_ILLEGAL;
  ObjectT objOpponent = OBJECT_ILLEGAL;
  // Each flag is set when its feature is stored and is not cleared during the search, so that a
  // later step cannot overwrite an earlier and therefore faster answer.
  bool    bPlayer = false, bTeammate = false, bNoGoalie = false, bMe = false,
          bOpponent = false;
  int     iLogTeam = -1, iLogMe = -1, iLogOpp = -1;
};

void WorldModel::createInterceptFeatures( )
{
  countInterceptSearch( timeLastSenseMessage, getPlayerNumber( ) );

  // The search goes on cycle by cycle until every feature is stored: the
  // fastest player, teammate, teammate other than the goalkeeper, the
  // agent's own cycles and the fastest opponent. Once the teammates are
  // known only the agent and the opponents are looked at, and once the
  // agent is known only the opponents.
  //
  // A negative setting is refused when read; 0 still searches one step and
  // so stores every feature.
  const int    iWhen      = std::max( 0, PS->getPlayerWhenToIntercept( ) );
  const double dSpeedMax  = SS->getPlayerSpeedMax( );
  const ObjectT objAgent  = getAgentObjectType( );
  ObjectSetT set          = OBJECT_SET_PLAYERS;
  int        i            = -1;
  bool       bOnlyMe      = false;
  InterceptFeatureSearch s;
  // References into the search state: what the loop finds here is what
  // takeDecidedInterceptFeatures reads and may replace. They keep their value from step to step,
  // while tc and oc start afresh in each.
  ObjectT   &objTeammate = s.objTeammate;
  ObjectT   &objOpponent = s.objOpponent;
  bool bFinished = false;

  // One step per cycle of ball movement. The last step stores whatever is missing, which is why
  // the loop may end there even without bFinished.
  while( i <= iWhen && !bFinished )
  {
    i++;
    // the fastest teammate (tc cycles) and opponent (oc cycles) to the
    // ball after i cycles, of those that can get there in time
    int tc = CYCLES_UNKNOWN;
    int oc = CYCLES_UNKNOWN;
    Log.log( 460, "fastest loop: %d", i );
    const VecPosition posBall = predictPosAfterNrCycles( OBJECT_BALL, i, 100 );

    int iIndex;
    for( ObjectT o = iterateObjectStart( iIndex, set, -1.0 );
         o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1.0 ) )
    {
      // Even at top speed in a straight line such a player comes too late for this step, so the
      // costly prediction is spared. It is looked at again in a later step.
      if( getGlobalPosition( o ).getDistanceTo( posBall ) / dSpeedMax >= i + 1 )
        continue;
      // The teammates are settled by now. With them skipped, tc and objTeammate describe the
      // agent, which is how its own interception is found.
      if( bOnlyMe && !SoccerTypes::isOpponent( o ) && o != objAgent )
        continue;
      Log.log( 460, "call predictNrCyclesToPoint %d %d %d", i, tc, oc );
      const int c = predictNrCyclesToPoint( o, posBall );
      if( c < oc && SoccerTypes::isOpponent( o ) )
      {
        oc          = c;
        objOpponent = o;
      }
      if( c < tc && SoccerTypes::isTeammate( o ) )
      {
        tc          = c;
        objTeammate = o;
      }
    }
    iterateObjectDone( iIndex );

    // i only grows here or jumps up in the step, so the last step is
    // always met.
    takeDecidedInterceptFeatures( s, &i, tc, oc, posBall, i >= iWhen );

    // what is left to search for
    if( s.bTeammate && s.bNoGoalie )
    {
      bOnlyMe = true;
      // The opponents are left as the only set once the agent is known too; the loop ends early
      // when they are settled as well.
      if( s.bMe )
      {
        set = OBJECT_SET_OPPONENTS;
        if( s.bOpponent )
          bFinished = true;
      }
    }
  }
  Log.log( 460, "creatIntercept: team %d me %d opp %d", s.iLogTeam, s.iLogMe,
           s.iLogOpp );
}

void WorldModel::takeDecidedInterceptFeatures( InterceptFeatureSearch &s,
                                               int *i, int tc, int oc,
                                               VecPosition posBall,
                                               bool bLast )
{
  const ObjectT objAgent = getAgentObjectType( );
  bool bTaken = true;
  // A pass stores at most one feature, and the passes repeat until none is added. If a field
  // player other than the agent is first after 5 cycles, three passes store player, teammate and
  // teammate without goalkeeper, and a fourth finds nothing. The order of the branches matters, as
  // later ones build on what earlier ones stored.
  while( bTaken )
  {
    bTaken = false;
    // In the last step the cycles count as 100, which marks an answer not reached in time. It is
    // set anew in each pass, because a branch below may have put a real number there.
    if( bLast )
      *i = CYCLES_UNKNOWN;
    if( !s.bPlayer && ( std::min( oc, tc ) <= *i || bLast ) )
    {
      s.bPlayer = bTaken = true;
      takeInterceptFeature( FEATURE_FASTEST_PLAYER_TO_BALL,
                            tc <= oc ? s.objTeammate : s.objOpponent, *i );
    }
    else if( !s.bTeammate && ( tc <= *i || s.bOpponent || bLast ) )
    {
      // The opponents already reach the ball at this point, so the teammates are not followed
      // further step by step: their fastest is worked out to this place as a resting target. The
      // call also writes its cycles to i, which moves the search of the caller forward.
      if( s.bOpponent )
        s.objTeammate = getFastestInSetTo( OBJECT_SET_TEAMMATES, posBall,
                                           VecPosition( 0, 0 ), 0, i );
      s.bTeammate = bTaken = true;
      takeInterceptFeature( FEATURE_FASTEST_TEAMMATE_TO_BALL, s.objTeammate,
                            *i );
    }
    else if( !s.bNoGoalie &&
             ( ( tc <= *i && s.objTeammate != getOwnGoalieType( ) ) ||
               s.bOpponent || bLast ) )
    {
      // A new search is needed only if the goalkeeper is the fastest teammate; otherwise the
      // teammate already found is also the fastest without the goalkeeper.
      if( s.bOpponent && s.objTeammate == getOwnGoalieType( ) )
        s.objTeammate = getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE,
                                           posBall, VecPosition( 0, 0 ), 0,
                                           i );
      s.bNoGoalie = bTaken = true;
      s.iLogTeam  = *i;
      takeInterceptFeature( FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
                            s.objTeammate, *i );
    }
    else if( !s.bMe && ( ( tc <= *i && s.objTeammate == objAgent ) ||
                         s.bOpponent || bLast ) )
    {
      // When the agent is not the fastest teammate, its own cycles to the same ball position are
      // predicted. When it is, i holds them already.
      if( s.bOpponent && s.objTeammate != objAgent )
        *i = predictNrCyclesToPoint( objAgent, posBall );
      s.bMe = bTaken = true;
      s.iLogMe = *i;
      takeInterceptFeature( FEATURE_INTERCEPT_CYCLES_ME, objAgent, *i );
    }
    else if( !s.bOpponent && ( oc <= *i || bLast ) )
    {
      s.bOpponent = bTaken = true;
      s.iLogOpp   = *i;
      takeInterceptFeature( FEATURE_FASTEST_OPPONENT_TO_BALL, s.objOpponent,
                            *i );
    }
  }
}

bool WorldModel::isBallInOurPossesion( )
{
  // Possession means that a teammate is expected at the ball first, not that somebody controls it
  // now. The question may start the intercept search and fill the cache, so the method cannot be
  // const. With nobody found the answer is false.
  const ObjectT o = getFastestInSetTo( OBJECT_SET_PLAYERS, OBJECT_BALL );
  return o != OBJECT_ILLEGAL && SoccerTypes::isTeammate( o );
}

double WorldModel::getMaxTraveledDistance( ObjectT o ) const
{
  // The radius around the last seen position in which the player must still be: unseen for 4
  // cycles at a top speed of 1.0, it is at most 4 metres away from there.
  return ( getCurrentTime( ) - getTimeLastSeen( o ) ) *
         SS->getPlayerSpeedMax( );
}

// ================================================ ball and area predicates

bool WorldModel::isVisible( ObjectT o ) const
{
  // Visible means part of the latest see message, which may itself be older than the current
  // cycle. An object without an entry is not visible.
  const Object *object = getObjectPtrFromType( o );
  return object != nullptr &&
         object->getTimeLastSeen( ) == getTimeLastSeeMessage( );
}

bool WorldModel::isBallKickable( ) const
{
  return getRelativeDistance( OBJECT_BALL ) < SS->getMaximalKickDist( );
}

bool WorldModel::isBallCatchable( ) const
{
  // All four conditions must hold for a catch: enough cycles since the last one, no ban on the
  // command, the ball within the catch length and the ball in the own penalty area.
  return getTimeSinceLastCatch( ) > SS->getCatchBanCycle( ) &&
         isCatchCommandBanOver( ) &&
         getRelativeDistance( OBJECT_BALL ) <= SS->getCatchableAreaL( ) &&
         isInOwnPenaltyArea( getBallPos( ) );
}

bool WorldModel::isBallHeadingToGoal( ) const
{
  const VecPosition posBall = getBallPos( );
  // Further out than 31 metres from a goal line's side of the field the question is not asked, and
  // an uncertain ball is not followed. The log line is the same for both reasons.
  if( !isConfidenceGood( OBJECT_BALL ) || std::fabs( posBall.getX( ) ) < 31 )
  {
    Log.log( 553, "ball not towards goal: confidence too low" );
    return false;
  }

  const VecPosition posGoal  = getPosOwnGoal( );
  const Line lineBall = Line::makeLineFromPositionAndAngle(
                          posBall, getGlobalVelocity( OBJECT_BALL ).getDirection( ) );
  // The second point merely gives the goal line its direction, so 10 could be another length. The
  // ball's path is extended to this line; with a goal width of 14.02 a crossing more than 10.01
  // from the middle is refused.
  const Line lineGoal = Line::makeLineFromTwoPoints(
                          posGoal, posGoal + VecPosition( 0, 10 ) );
  const double dY = lineBall.getIntersection( lineGoal ).getY( );
  if( std::fabs( dY ) > SS->getGoalWidth( ) / 2.0 + 3 )
  {
    Log.log( 553, "ball not towards goal: outside goal %f", dY );
    return false;
  }

  VecPosition pos = posBall;
  int n = 1;
  // The extended path says where the ball would cross but not whether it gets there, as it slows
  // down. The prediction is followed until the ball leaves the field or 19 cycles have passed.
  while( std::fabs( pos.getX( ) ) < FIELD_HALF_LENGTH && n <= 19 )
  {
    pos = predictPosAfterNrCycles( OBJECT_BALL, n, 100 );
    Log.log( 553, "predicted pos %d cycles: (%f,%f)", n, pos.getX( ),
             pos.getY( ) );
    n++;
  }
  // Heading to the goal when the ball left the field within the 19 cycles.
  return std::fabs( pos.getX( ) ) >= FIELD_HALF_LENGTH;
}

bool WorldModel::isBallInOwnPenaltyArea( ) const
{
  return isInOwnPenaltyArea( getBallPos( ) );
}

bool WorldModel::isInOwnPenaltyArea( VecPosition pos ) const
{
  SideT side = getSide( );
  if( isPenaltyUs( ) || isPenaltyThem( ) )
    side = getSidePenalty( );
  const ObjectT objFlag = side == SIDE_LEFT ? OBJECT_FLAG_P_L_C
                                            : OBJECT_FLAG_P_R_C;
  const VecPosition posFlag =
    SoccerTypes::getGlobalPositionFlag( objFlag, getSide( ), 14.02 );
  return std::fabs( pos.getX( ) ) > std::fabs( posFlag.getX( ) ) &&
         std::fabs( pos.getY( ) ) < PENALTY_AREA_HALF_Y;
}

bool WorldModel::isInTheirPenaltyArea( VecPosition pos ) const
{
  // The coordinates are seen from the own team, with the opponents' goal at positive x on either
  // side. Plain comparison with the flag's x is therefore enough here.
  const ObjectT objFlag = getSide( ) == SIDE_LEFT ? OBJECT_FLAG_P_R_C
                                                  : OBJECT_FLAG_P_L_C;
  const VecPosition posFlag =
    SoccerTypes::getGlobalPositionFlag( objFlag, getSide( ), 14.02 );
  return pos.getX( ) > posFlag.getX( ) &&
         std::fabs( pos.getY( ) ) < PENALTY_AREA_HALF_Y;
}

// The agent itself is excluded, although its own position is well known, so this answers for other
// players and objects.
bool WorldModel::isConfidenceVeryGood( ObjectT o ) const
{
  return getConfidence( o ) > PS->getPlayerHighConfThr( ) &&
         o != getAgentObjectType( );
}

bool WorldModel::isOpponentAtAngle( AngDeg ang, double dDist ) const
{
  const VecPosition posAgent = getAgentGlobalPosition( );
  const double      dConfThr = PS->getPlayerConfThr( );
  bool bFound = false;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, dConfThr );
       o != OBJECT_ILLEGAL && !bFound;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, dConfThr ) )
  {
    const VecPosition posRel = getGlobalPosition( o ) - posAgent;
    // the plain difference of the two directions, as the callers expect
    const double dAngDiff = std::fabs( posRel.getDirection( ) - ang );
    const double dOppDist = posRel.getMagnitude( );
    // Looks far ahead and less far to the sides: with dDist 10 an opponent 50 degrees off counts
    // up to 10 metres, one 90 degrees off at 4 metres but not at 6. The loop condition ends the
    // walk at the first hit, and the walk is still closed below.
    bFound = ( dAngDiff < 60 && dOppDist < dDist ) ||
             ( dAngDiff < 120 && dOppDist < dDist / 2.0 );
  }
  iterateObjectDone( iIndex );
  return bFound;
}

Time WorldModel::getTimeFromConfidence( double dConf ) const
{
  // Treats confidence as falling by 0.01 per cycle: 0.75 means 25 cycles ago, 1.0 means now. The
  // cast drops a fraction of a cycle.
  return getCurrentTime( ) - (int) ( ( 1.0 - dConf ) * 100 );
}

bool WorldModel::isInField( VecPosition pos, double dMargin ) const
{
  // The margin shrinks the field on all four sides, and a negative one enlarges it. A position
  // exactly on the limit is outside.
  return pos.getX( ) < FIELD_HALF_LENGTH - dMargin &&
         pos.getX( ) > -FIELD_HALF_LENGTH + dMargin &&
         pos.getY( ) > -FIELD_HALF_WIDTH + dMargin &&
         pos.getY( ) < FIELD_HALF_WIDTH - dMargin;
}

bool WorldModel::isBeforeGoal( VecPosition pos ) const
{
  // The zone in front of the opponents' goal reaches one metre past each post and from x = 34 to
  // the goal line.
  const double dHalfY = SS->getGoalWidth( ) / 2.0 + 1;
  return pos.getX( ) > 34 && pos.getX( ) < FIELD_HALF_LENGTH &&
         pos.getY( ) > -dHalfY && pos.getY( ) < dHalfY;
}

bool WorldModel::coordinateWith( ObjectT obj )
{
  const VecPosition pos     = getGlobalPosition( obj );
  const VecPosition posBall = getBallPos( );
  // The partner has to be less than 30 metres from the ball and at most just under 5 metres behind
  // it. The question about the fastest teammate further down decides only about the drawn circle,
  // not about the result.
  if( pos.getDistanceTo( posBall ) >= 30 || pos.getX( ) <= posBall.getX( ) - 5 )
    return false;
  if( getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) ==
      getAgentObjectType( ) )
    logCircle( 700, pos, 2.5 );
  Log.log( 700, "coordinate with %d %f %f (%f %f)", obj,
           pos.getDistanceTo( posBall ), pos.getX( ), posBall.getX( ),
           posBall.getY( ) );
  return true;
}
