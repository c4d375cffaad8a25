// The dribble skills of BasicPlayer: the test whether a dribble direction is
// open, a dribble that plans with the motion model (hold the ball beside the
// body, dash while it stays in reach, otherwise kick it ahead so far that
// the agent meets it again after several dashes), the avoidance of close
// opponents, and the kick to a wished ball velocity with the repositioning
// of the ball near the body.

#include "BasicPlayer.h"
#include "vaskelDribble.h"

#include "Logger.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <cmath>
#include <utility>

// The hold side last chosen by canDribbleTo, in degrees from the dribble direction, where 0 means
// none chosen yet. It is kept across calls so that the ball does not change sides each cycle, and
// it is shared by all players of the process. canDribbleTo writes it although it is a const
// method.
AngDeg LastHoldAngle = 0;

namespace
{

// The distances (between the centres of agent and ball) at which the
// dribble judges the ball, blended between the agent's maximal kick
// distance K and the touching distance S (player and ball size).
struct DribbleMargins
{
  double dS;        // the ball touches the agent
  double d0_8;      // comfortably under control
  double d0_9;      // still barely under control
  double d0_73;     // may be dashed after or kicked forward
  double d0_7;      // stays within reach while the agent runs after it
  double dRadius;   // where a kicked ball is to lie beside the agent
};

// As long as K is larger than S the margins are ordered dS, dRadius, d0_7, d0_73, d0_8, d0_9. With
// K = 1.085 and S = 0.385 they are about 0.385, 0.805, 0.875, 0.896, 0.945 and 1.015 m. The
// decisions below rely on this order, for instance when a plan has to meet a tighter limit than
// the dash itself.
DribbleMargins getDribbleMargins( const WorldModel *WM,
                                  const ServerSettings *SS )
{
  const ObjectT objAgent = WM->getAgentObjectType( );
  const double  dK = WM->getMaximalKickDist( objAgent );
  const double  dS = WM->getPlayerSize( objAgent ) + SS->getBallSize( );
  DribbleMargins m;
  m.dS      = dS;
  m.d0_8    = 0.8  * dK + 0.2  * dS;
  m.d0_9    = 0.9  * dK + 0.1  * dS;
  m.d0_73   = 0.73 * dK + 0.27 * dS;
  m.d0_7    = 0.7  * dK + 0.3  * dS;
  m.dRadius = 0.6  * dK + 0.4  * dS;
  return m;
}

AngDeg normalize( AngDeg ang )
{
  return VecPosition::normalizeAngle( ang );
}

VecPosition polar( double dMag, AngDeg ang )
{
  return VecPosition::getVecPositionFromPolar( dMag, ang );
}

// The share of a sector's priority that one opponent at the angular
// distance a from it adds: nothing toward the opponent, all opposite.
double avoidanceShare( float a )
{
  if( a <= 0 )
    return 0.0;
  if( a >= 180 )
    return 1.0;
  // The share rises smoothly with the angle: 60 degrees give 0.25 and 90 degrees give 0.5.
  return ( 1.0 - cosDeg( a ) ) / 2.0;
}

// How much an opponent at dDist from the agent counts in the avoidance.
double avoidanceWeight( double dDist )
{
  // The weight falls from 1 at the agent to 0.76 at 3 m and 0.3 at 5 m, and reaches 0 just below 6
  // m. The limits cut off the slight rise above 1 very close to the agent and the negative values
  // farther out.
  const double dWeight = 1.0 + 0.01 * dDist - 0.03 * dDist * dDist;
  return std::fmax( 0.0, std::fmin( 1.0, dWeight ) );
}

} // namespace

// ------------------------------------------------ dribble direction test

int BasicPlayer::canDribbleTo( AngDeg dribAng, AngDeg &holdAng ) const
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  // On first use the ball is held on the side given by the sign of the agent's y coordinate.
  if( LastHoldAngle == 0 )
    LastHoldAngle = 120 * sign( posAgent.getY( ) );
  // The hold angle is set before the tests, so the caller gets a usable side even when the result
  // rules the dribble out.
  holdAng = LastHoldAngle;

  if( posBall.getX( ) > 47.5 )
    return DR_outX;
  if( std::fabs( posBall.getY( ) ) > 31 )
    return DR_outY;

  const ObjectT objGoalie = WM->getOppGoalieType( );
  if( objGoalie != OBJECT_ILLEGAL &&
      WM->getGlobalPosition( objGoalie ).getDistanceTo( posAgent ) < 6 )
    return DR_lostball;

  // The nearest opponent within 90 degrees of the dribble direction.
  double dDist = 1000;
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                             WM->getAgentObjectType( ), dribAng, &dDist,
                             nullptr, -1.0, 180, 30 );
  // Nobody nearer than 10 m in the searched sector counts as a free way; the remembered hold side
  // then stays unchanged.
  if( objOpp == OBJECT_ILLEGAL || dDist >= 10 )
    return DR_cannotseeopp;

  // The opponent's direction as the world model keeps it (from the neck).
  const AngDeg angOppRel =
    normalize( WM->getRelativePosition( objOpp ).getDirection( ) - dribAng );
  if( std::fabs( angOppRel ) > 75 )
    return DR_cannotseeopp;

  double dDistAny = 1000;
  if( WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, WM->getAgentObjectType( ),
                             &dDistAny, -1.0 ) != OBJECT_ILLEGAL )
  {
    // The nearer the opponent, the wider the angle in which it blocks the way. In front of x = 5
    // the limit is 120 instead of 130. With the agent at x = 0, an opponent 2 m away blocks within
    // 90 degrees, so every one that passed the 75 degree test does; at 4 m it blocks only within
    // 50.
    const double dLimit =
      ( posAgent.getX( ) < 5 ? 130 : 120 ) - 20 * dDist;
    if( std::fabs( angOppRel ) < dLimit && dDist < 5 )
      return DR_lostball;
  }

  // The ball goes to the side away from a close opponent: one at +30 degrees gives -120. A more
  // distant opponent leaves the old side in place, which avoids needless switching.
  if( dDist <= 5 )
    holdAng = -120 * sign( angOppRel );
  LastHoldAngle = holdAng;
  return DR_succ;
}

// ------------------------------------------------------- dribble planner

double BasicPlayer::getDribbleRadius( ) const
{
  return getDribbleMargins( WM, SS ).dRadius;
}

SoccerCommand BasicPlayer::vaskelSmartDribble( AngDeg dribble_angle ) const
{
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  // The ball is held on the side of the body where it lies now, so the hold angle passed on is 120
  // with the sign of its present direction.
  const int iSign = sign( normalize(
    ( WM->getBallPos( ) - posAgent ).getDirection( ) - angBody ) );
  Log.log( 720, "vaskelSmartDribble() try dribAng(%.2f)", dribble_angle );

  double  dDist = 1000;
  ObjectT objClosestOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                 OBJECT_BALL, &dDist, -1.0 );
  if( objClosestOpp != OBJECT_ILLEGAL && dDist < 2.5 )
    Log.log( 720, "should in safe dribble" );
  SoccerCommand dribSoc = vaskelDribble( dribble_angle, 120 * iSign, 1.0 );

  VecPosition predictball;
  WM->predictBallInfoAfterCommand( dribSoc, &predictball );
  // Only the position for the cover test is replaced here, by the ball's path without a command;
  // dribSoc itself stays as planned.
  if( !WM->isInField( predictball, 1.0 ) )
  {
    predictball = WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100 );
    Log.log( 720, "vaskelSmartDribble() ball will out of field" );
  }

  bool bAvoid = false;
  int  iIndex;
  for( ObjectT o = WM->iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0 ) )
  {
    // One opponent that can reach the predicted ball is enough, so the loop stops at the first.
    // iterateObjectDone follows after the loop and is reached on both ways out.
    if( WM->getGlobalPosition( o ).getDistanceTo( posAgent ) <= 5 &&
        covered( predictball, o ) )
    {
      Log.log( 720, "opp(%d) needed avoided", SoccerTypes::getIndex( o ) + 1 );
      bAvoid = true;
      break;
    }
  }
  WM->iterateObjectDone( iIndex );

  objClosestOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                         &dDist, -1.0 );
  if( !bAvoid )
    return dribSoc;

  // dribSoc is passed by reference and may be changed even when the result is false. The hold at
  // the end of the method then returns the gentler kick that dribbleAvoidEnemy left there; after
  // its other failures it returns the original dribble.
  if( dribbleAvoidEnemy( dribSoc ) )
  {
    Log.log( 720, "vaskelSmartDribble(): i dribble avoid opponent" );
    return dribSoc;
  }
  // An opponent within 2 m of the ball is too close for holding, so the agent tries to run past
  // along its body direction.
  if( objClosestOpp != OBJECT_ILLEGAL && dDist < 2 )
  {
    Log.log( 720, "Avoid failed, dribble fwd pass him" );
    return dribble( angBody, DRIBBLE_FAST );
  }
  Log.log( 720, "Avoid failed, so hold ball close" );
  return dribSoc;
}

// One call yields one command for the current cycle, so a dribble arises from repeated calls. A
// body more than 15 degrees off the direction is turned first; otherwise the agent dashes while
// the ball stays in reach, and kicks it ahead when it would not.
SoccerCommand BasicPlayer::vaskelDribble( AngDeg dribAng, AngDeg holdAng,
                                          double rapidness ) const
{
  const DribbleMargins m       = getDribbleMargins( WM, SS );
  const ObjectT     objAgent   = WM->getAgentObjectType( );
  const AngDeg      bodyAng    = WM->getAgentGlobalBodyAngle( );
  const VecPosition posBall    = WM->getBallPos( );
  const VecPosition velBall    = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition posAgent   = WM->getAgentGlobalPosition( );
  const VecPosition velAgent   = WM->getAgentGlobalVelocity( );
  const Stamina     sta        = WM->getAgentStamina( );
  const double      dBallSpeed = WM->getBallSpeed( );
  const double      dDistBall  = posAgent.getDistanceTo( posBall );
  Log.log( 720, "vaskelDribble() posBall(%.2f, %.2f) posMe(%.2f, %.2f)",
           posBall.getX( ), posBall.getY( ), posAgent.getX( ),
           posAgent.getY( ) );

  // Turn phase: the body is not yet along the dribble direction.
  if( std::fabs( normalize( bodyAng - dribAng ) ) > 15 )
  {
    Log.log( 720, "vaskelDribble() should turn with ball" );
    // A turn moves neither agent nor ball, so both are predicted one cycle ahead as they drift.
    const VecPosition posAgentNext = WM->predictAgentPos( 1, 0 );
    const VecPosition posBallNext  =
      WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100 );
    const double d = posAgentNext.getDistanceTo( posBallNext );
    // The turn is taken only if the ball will then lie in the ring between touching and
    // comfortable control, about 0.385 to 0.945 m with the usual sizes.
    if( d <= m.d0_8 && d > m.dS )
    {
      Log.log( 720, "vaskelDribble() ball in good position, turn directly" );
      return turnBodyToPoint( posAgent + polar( 1, dribAng ), 1 );
    }
    // After the previous test this can only be a ball that would touch the agent. A rolling one is
    // stopped first; a nearly still or too distant one is kicked to the side the body will turn
    // to.
    if( d < m.d0_8 && dBallSpeed > 0.1 )
    {
      Log.log( 720, "vaskelDribble() freeze ball" );
      return freezeBall( );
    }
    Log.log( 720, "vaskelDribble() kick ball close to desired angle" );
    return kickBallCloseToBody( normalize( dribAng - bodyAng ), 0.16 );
  }

  // Run phase.
  const AngDeg angBallMove = WM->getBallDirection( );
  const AngDeg dirBall     = normalize( angBallMove - bodyAng );
  Log.log( 720, "vaskelDribble() ball_speed(%.2f) ang(%.2f) ang_diff(%.2f)",
           dBallSpeed, angBallMove, dirBall );
  const AngDeg angBall =
    std::fabs( normalize( ( posBall - posAgent ).getDirection( ) - bodyAng ) );
  Log.log( 720, "vaskelDribble() holdAng(%.2f)", holdAng );

  bool isMustKick = false;
  // The trajectory test judges the ball over the next three cycles. When it fails, control falls
  // through to the kick phase below.
  if( ballInTrajectory( bodyAng, holdAng, posBall, velBall, posAgent,
                        velAgent, sta, &isMustKick ) )
  {
    const VecPosition posAgentDashed = WM->predictAgentPos( 1, 100 );
    const VecPosition rel = posBall + velBall - posAgentDashed;
    // A ball that ends up nearly straight behind the agent, or that is already beyond d0_73, is
    // better kicked now while it can still be reached.
    if( std::fabs( normalize( rel.getDirection( ) - bodyAng ) ) >= 145 ||
        dDistBall >= m.d0_73 )
      Log.log( 720, "vaskelDribble() should kick better" );
    else
    {
      const VecPosition posBallNext =
        WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100 );
      // Either condition is enough: the ball stays close after the dash, or it is slow enough for
      // the agent to keep up. With a player_speed_max of 1.0 and a decay of 0.4 the speed limit is
      // 0.44.
      if( posBallNext.getDistanceTo( posAgentDashed ) <= m.d0_7 ||
          dBallSpeed <= 1.1 * SS->getPlayerSpeedMax( ) *
                        WM->getPlayerDecay( objAgent ) )
      {
        const double dPower = rapidness * SS->getMaxPower( );
        Log.log( 720, "vaskelDribble() should dash(%.2f) dist(%.2f) "
                 "speed(%.2f) ang(%.2f) ang_diff(%.2f)", dPower, dDistBall,
                 dBallSpeed, angBallMove, dirBall );
        return SoccerCommand( CMD_DASH, dPower );
      }
      Log.log( 720, "vaskelDribble() ball maybe fall off" );
      Log.log( 720, "vaskelDribble() should kick better" );
    }
  }

  // Kick phase: the ball goes ahead to where the agent meets it again.
  Log.log( 720, "should kick instead" );
  // The agent cannot dash in the cycle in which it kicks, so the plans start from its state after
  // one cycle without power.
  VecPosition posAgentNext = posAgent, velAgentNext = velAgent;
  WM->predictPosAfterNrCycles( objAgent, 1, 0, &posAgentNext, &velAgentNext,
                               true );

  // A ball behind the agent is wished at the hold side mirrored to the
  // front (120 becomes 60).
  const AngDeg angRel = angBall > 110
    ? sign( holdAng ) * ( 180 - std::fabs( holdAng ) ) : holdAng;
  const VecPosition relPos = polar( m.dRadius, normalize( bodyAng + angRel ) );

  // The agent after the kick cycle and iDashes dashes of 100.
  auto dashedPos = [&]( int iDashes )
  {
    // Fresh copies let each plan start from the same state after the kick cycle.
    VecPosition pos = posAgentNext, vel = velAgentNext;
    return WM->predictPosAfterNrCycles( objAgent, iDashes, 100, &pos, &vel,
                                        false );
  };

  // This is the plan for a single dash. The ball covers v in the kick cycle and v times its decay
  // in the next, so the way is divided by 1 + decay; with a decay of 0.94, a way of 1.94 m needs a
  // speed of 1.0.
  VecPosition actualKickTo =
    ( dashedPos( 1 ) + relPos - posBall ) / ( 1 + SS->getBallDecay( ) );
  // If even the shortest plan puts the ball out of reach after the kick cycle, longer ones are not
  // tried and the ball is brought back to the hold side.
  if( ( posBall + actualKickTo ).getDistanceTo( posAgentNext ) > m.d0_73 )
  {
    Log.log( 720, "vaskelDribble() fwd dribble lost ball" );
    return kickBallCloseToBody( holdAng, 0.25 );
  }

  // Each round plans one more dash. The ball then rolls for dashStep + 1 cycles, so the divisor
  // for two dashes is 1 + 0.94 + 0.8836 = 2.8236 with a decay of 0.94. The search ends at the
  // first plan that fails, which leaves actualKickTo at the last good one.
  int dashStep = 2;
  for( ; dashStep <= 7; dashStep++ )
  {
    const VecPosition kickTo = ( dashedPos( dashStep ) + relPos - posBall ) /
      Geometry::getSumGeomSeries( 1, SS->getBallDecay( ), dashStep + 1 );
    if( !canKeepWithBall( dashStep, kickTo ) )
      break;
    actualKickTo = kickTo;
  }
  // A failure at 2 leaves 1, the plan made before the loop; seven successes leave 7.
  dashStep--;   // the last plan of the unbroken run of successes

  const SoccerCommand socKick = accelerateBallToVelocity( actualKickTo );
  VecPosition posBallPred, velBallPred;
  WM->predictBallInfoAfterCommand( socKick, &posBallPred, &velBallPred );
  Log.log( 720, "vaskelDribble() kick vel desire(%.2f) pred(%.2f)",
           actualKickTo.getMagnitude( ), velBallPred.getMagnitude( ) );
  Log.log( 720, "diff(%.2f) dist(%.2f) dashStep(%d)", angBall, dDistBall,
           dashStep );
  Log.log( 720, "vaskelDribble() kick forward cyc %d", dashStep + 1 );
  return socKick;
}

// The test simulates a full dash and looks at where the ball then lies relative to the dribble
// direction. All states arrive as copies, so the simulation does not affect the caller's values.
bool BasicPlayer::ballInTrajectory( AngDeg dribAng, AngDeg holdAng,
                                    VecPosition posBall, VecPosition velBall,
                                    VecPosition posAgent, VecPosition velAgent,
                                    Stamina sta, bool *isMustKick ) const
{
  const DribbleMargins m  = getDribbleMargins( WM, SS );
  const ObjectT objAgent  = WM->getAgentObjectType( );
  bool bMustKick = false;
  bool bResult   = false;

  VecPosition posDashed = posAgent, velDashed = velAgent;
  WM->predictStateAfterDash( SS->getMaxPower( ), &posDashed, &velDashed, &sta,
                             dribAng, objAgent );
  // The ball covers its whole velocity in one cycle, so its next position is posBall + velBall,
  // taken here relative to the agent after the dash.
  const VecPosition posBallNextRel = posBall + velBall - posDashed;
  const double dDistNextRel = posBallNextRel.getMagnitude( );
  const AngDeg angBallNextRel =
    normalize( posBallNextRel.getDirection( ) - dribAng );

  // Agent and ball iCycles ahead from the given states.
  auto distAfter = [&]( int iCycles )
  {
    VecPosition pa = posAgent, va = velAgent, pb = posBall, vb = velBall;
    return WM->predictPosAfterNrCycles( objAgent, iCycles, 100, &pa, &va,
                                        false ).getDistanceTo(
           WM->predictPosAfterNrCycles( OBJECT_BALL, iCycles, 100, &pb, &vb,
                                        false ) );
  };
  // The states two and three cycles ahead show whether a ball that is briefly too far away comes
  // back into reach.
  const double dist2 = distAfter( 2 );
  const double dist3 = distAfter( 3 );
  const AngDeg angVel = normalize( velBall.getDirection( ) - dribAng );

  if( angBallNextRel * holdAng < 0 )
  {
    // A negative product means that the ball would lie on the other side than it is to be held, as
    // with a hold angle of 120 and a ball at -20.
    bMustKick = true;
    Log.log( 720, "ballInTrajectory() dash cause wrong direction" );
  }
  else if( std::fabs( angBallNextRel ) > 90 && dDistNextRel > m.d0_8 &&
           dist2 > m.d0_9 )
  {
    // The ball would fall behind the agent and still be beyond d0_9 after the second dash.
    bMustKick = true;
    Log.log( 720, "ballInTrajectory() ball dropped" );
  }
  else if( dDistNextRel > m.d0_8 && dist2 > m.d0_8 && dist3 > m.d0_8 )
  {
    // All three forecasts have to exceed d0_8; a single one within it lets the dash go on.
    bMustKick = true;
    Log.log( 720, "ballInTrajectory() ball in margin will be dropped" );
  }
  else if( angVel * holdAng > 0 && dDistNextRel > m.d0_8 &&
           std::fabs( angVel ) > 90 )
  {
    // The ball rolls backwards on the hold side while already at the edge of control, so further
    // dashes would widen the gap.
    bMustKick = true;
    Log.log( 720, "ballInTrajectory() ball direction not good, maybe caused "
             "by last turn ball" );
  }
  else if( SS->getBallRand( ) * velBall.getMagnitude( ) >
           dDistNextRel - SS->getPlayerSize( ) - SS->getBallSize( ) )
    Log.log( 720, "ballInTrajectory() dash will cause collision" );
  else
    bResult = true;

  // A threatening collision also gives a false result but leaves this flag false, because there
  // the noise of the ball's movement is larger than the gap to the body. The pointer may be null
  // if the caller does not need the distinction.
  if( isMustKick != nullptr )
    *isMustKick = bMustKick;
  return bResult;
}

bool BasicPlayer::canKeepWithBall( int dashStep, VecPosition velShoot ) const
{
  const DribbleMargins m = getDribbleMargins( WM, SS );
  const ObjectT objAgent = WM->getAgentObjectType( );
  // The loop below checks the dashes 1 to iCheckStep - 1: two for a dashStep of 2, three for 3,
  // and two again from 4 on.
  const int iCheckStep   = dashStep <= 3 ? dashStep + 1 : 3;

  // The check uses the ball as the real kick command would send it, since limited power may miss
  // the wished velocity.
  const SoccerCommand soc = accelerateBallToVelocity( velShoot );
  VecPosition posAgentPred = WM->getAgentGlobalPosition( );
  VecPosition velAgentPred = WM->getAgentGlobalVelocity( );
  WM->predictPosAfterNrCycles( objAgent, 1, 0, &posAgentPred, &velAgentPred,
                               true );
  VecPosition posBallPred, velBallPred;
  WM->predictBallInfoAfterCommand( soc, &posBallPred, &velBallPred );
  Log.log( 710, "canKeepWithBall() ballpos(%.2f, %.2f) vel(%.2f) "
           "posAgPred(%.2f, %.2f) velAgPred(%.2f)", posBallPred.getX( ),
           posBallPred.getY( ), velBallPred.getMagnitude( ),
           posAgentPred.getX( ), posAgentPred.getY( ),
           velAgentPred.getMagnitude( ) );
  Log.log( 710, "canKeepWithBall() vel desire(%.2f), pred(%.2f)",
           velShoot.getMagnitude( ), velBallPred.getMagnitude( ) );

  // Right after the kick the ball has to be within d0_7, a tighter limit than the d0_8 of the
  // running dribble, which leaves room for errors of the prediction.
  if( posBallPred.getDistanceTo( posAgentPred ) > m.d0_7 )
  {
    Log.log( 710, "canKeepWithBall() ball drop next cyc" );
    return false;
  }

  for( int i = 1; i < iCheckStep; i++ )
  {
    // The copies make each forecast run i cycles from the state after the kick, instead of
    // continuing from the previous forecast.
    VecPosition pa = posAgentPred, va = velAgentPred;
    VecPosition pb = posBallPred, vb = velBallPred;
    const VecPosition posAgent = WM->predictPosAfterNrCycles(
      objAgent, i, SS->getMaxPower( ), &pa, &va, false );
    const VecPosition posBall = WM->predictPosAfterNrCycles(
      OBJECT_BALL, i, 100, &pb, &vb, false );
    const double dDist = posAgent.getDistanceTo( posBall );
    Log.log( 710, "canKeepWithBall() dist(%.2f) in (%d) cyc", dDist, i );
    Log.log( 710, "canKeepWithBall() cyc(%d) posBall(%.2f, %.2f) "
             "posAgent(%.2f, %.2f)", i, posBall.getX( ), posBall.getY( ),
             posAgent.getX( ), posAgent.getY( ) );
    if( dDist > m.d0_7 )
    {
      Log.log( 710, "canKeepWithBall() ball drop in (%d) cyc", i );
      return false;
    }
  }
  Log.log( 710, "canKeepWithBall() can catch ball in (%d) cyc", iCheckStep );
  return true;
}

// True means that command now holds an avoiding kick. False does not imply that command is
// unchanged: when the kick would make the ball too fast, a weaker one has already been written to
// it.
bool BasicPlayer::dribbleAvoidEnemy( SoccerCommand &command ) const
{
  if( !WM->isBallKickable( ) )
  {
    Log.log( 720, "dribbleAvoidEnemy(): err ball not kickable" );
    return false;
  }

  const AngDeg avang = avoidEnemyAngle( );
  Log.log( 720, "avoid enemy angle orig(%.2f)", avang );
  // Without a close opponent there is no side to move the ball to; the
  // marker is no direction to kick in.
  if( avang == UnknownAngleValue )
  {
    Log.log( 720, "dribbleAvoidEnemy(): no close opponent to avoid" );
    return false;
  }

  const SoccerCommand soc = kickBallCloseToBody( avang, 0.7 );
  VecPosition posBallPred, velBallPred;
  WM->predictBallInfoAfterCommand( soc, &posBallPred, &velBallPred );
  Log.log( 720, "avoid enemyAngle after(%.2f) ball_speed(%.2f) "
           "after_speed(%.2f)", avang, WM->getBallSpeed( ),
           velBallPred.getMagnitude( ) );

  // This test comes before the assignment, so a kick out of the field leaves the caller's command
  // as it was.
  if( !WM->isInField( posBallPred, 1.0 ) )
  {
    Log.log( 720, "avoid opp cause out of field" );
    return false;
  }
  Log.log( 720, "avoid opp succ" );
  command = soc;
  // A ball faster than this limit would run away from the agent; with a speed limit of 1.0 and a
  // decay of 0.4 that is above 0.44. The same angle with the smaller value 0.4 then replaces the
  // kick.
  if( velBallPred.getMagnitude( ) > 1.1 * SS->getPlayerSpeedMax( ) *
        WM->getPlayerDecay( WM->getAgentObjectType( ) ) )
  {
    Log.log( 720, "hold ball cause fall off" );
    command = kickBallCloseToBody( avang, 0.4 );
    return false;
  }
  return true;
}

bool BasicPlayer::covered( VecPosition pos, ObjectT opp ) const
{
  // An opponent that is not visible covers nothing, whatever its remembered position.
  if( !WM->isVisible( opp ) )
    return false;
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posOpp   = WM->getGlobalPosition( opp );
  if( posAgent.getDistanceTo( posOpp ) > 5 )
    return false;

  const bool bGoalie = opp != OBJECT_ILLEGAL && opp == WM->getOppGoalieType( );
  // The reach grows by the distance the opponent can run in one cycle. With a kick distance of
  // 1.085 and a speed of 1.0 it is 2.185 m including the 0.1 margin, and 1.985 m when the agent's
  // body blocks the way.
  double despersion  = SS->getPlayerSpeedMax( );
  const Line dashline = Line::makeLineFromTwoPoints( pos, posOpp );
  // The agent's body in the opponent's way slows it down.
  if( !bGoalie &&
      dashline.getDistanceWithPoint( posAgent ) < 2 * SS->getPlayerSize( ) &&
      dashline.isInBetween( posAgent, pos, posOpp ) )
    despersion = 0.8 * SS->getPlayerSpeedMax( );
  // The goalkeeper reaches as far as it can catch, so the catch length takes the place of the
  // kickable margin contained in the kick distance. It also gets no reduction for a blocked way.
  if( bGoalie )
    despersion += SS->getCatchableAreaL( ) - SS->getKickableMargin( );
  return posOpp.getDistanceTo( pos ) <
         SS->getMaximalKickDist( ) + despersion + 0.1;
}

// Each sector of 15 degrees around the body collects points from the opponents, more the farther
// it points away from them and the closer they are. The sector with the highest sum is returned as
// an angle relative to the body.
AngDeg BasicPlayer::avoidEnemyAngle( ) const
{
  AngDeg bestangle = UnknownAngleValue;
  const ObjectT     objAgent = WM->getAgentObjectType( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );

  double dDist = 1000;
  // If the nearest opponent is more than 5 m away, the unknown marker is returned, and
  // dribbleAvoidEnemy checks for it before kicking.
  if( WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, objAgent, &dDist, -1.0 ) !=
        OBJECT_ILLEGAL && dDist > 5 )
  {
    Log.log( 730, "closest opp too far or illegal" );
    return bestangle;
  }

  double anglepriority[CP_ang_divs] = { };
  const ObjectT objGoalie = WM->getOppGoalieType( );
  int iIndex;
  for( ObjectT o = WM->iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = WM->iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0 ) )
  {
    const VecPosition posOpp = WM->getGlobalPosition( o );
    double weight = avoidanceWeight( posOpp.getDistanceTo( posAgent ) );
    Log.log( 720, "weight(%.2f)", weight );
    // The goalkeeper counts double, which pushes the choice more strongly to the side away from
    // it.
    if( o == objGoalie )
      weight *= 2;
    // The opponent's direction from the agent, relative to the body: the
    // chosen sector is the angle for kickBallCloseToBody.
    const AngDeg enemyangle =
      normalize( ( posOpp - posAgent ).getDirection( ) - angBody );
    for( int i = 0; i < CP_ang_divs; i++ )
    {
      const float a = static_cast<float>(
        std::fabs( normalize( enemyangle - i * 15.0 ) ) );
      // An opponent straight ahead adds nothing to the sector at 0 degrees, half its weight to
      // those at 90 and its full weight to the one at 180.
      anglepriority[i] += weight * avoidanceShare( a );
    }
  }
  WM->iterateObjectDone( iIndex );

  // Starting below zero lets the first sector be taken even with a sum of 0. Equal sums keep the
  // sector with the lower index, and a sector at 270 degrees is returned as -90.
  double best = -1;
  for( int i = 0; i < CP_ang_divs; i++ )
    if( anglepriority[i] > best )
    {
      best      = anglepriority[i];
      bestangle = normalize( i * 15.0 );
    }
  return bestangle;
}

// ------------------------------------- kick to a velocity and smart freeze

bool BasicPlayer::isInvalidStopPoint( VecPosition pos ) const
{
  // A stop point nearer than the two radii would overlap the agent's body in the next cycle, so
  // the ball would collide instead of resting there.
  const double dS = WM->getPlayerSize( WM->getAgentObjectType( ) ) +
                    SS->getBallSize( );
  return WM->predictAgentPos( 1, 0 ).getDistanceTo( pos ) < dS;
}

// Looks for a point near the body where one kick can put the ball for a better kick in the next
// cycle. With KT_stopball the command is set; with KT_kickaway it is left untouched and the caller
// has to choose one.
int BasicPlayer::smartFreezeBall( SoccerCommand &command ) const
{
  const ObjectT     objAgent     = WM->getAgentObjectType( );
  const VecPosition posBall      = WM->getBallPos( );
  const VecPosition velBall      = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition posAgentPred = WM->predictAgentPos( 1, 0 );
  const AngDeg      angBody      = WM->getAgentGlobalBodyAngle( );
  const double      dS = WM->getPlayerSize( objAgent ) + SS->getBallSize( );

  // The circle holds the points the ball can reach in the next cycle: its centre is where the ball
  // rolls by itself, its radius the largest change of velocity by one kick. A power rate of 0.02
  // and a power of 100 give 2 m.
  const Circle accBallCir( posBall + velBall,
                           WM->getActualKickPowerRate( ) * SS->getMaxPower( ) );
  // Within this circle the ball remains well inside the kick distance of the agent as it drifts
  // on: 0.868 m for a kick distance of 1.085.
  const Circle playerCir( posAgentPred,
                          0.8 * WM->getMaximalKickDist( objAgent ) );
  // The preferred place is straight in front of the body with a small gap; a touching distance of
  // 0.385 and a margin of 0.7 put it at 0.455 m.
  const VecPosition posGoodShootPoint = posAgentPred +
    polar( dS + 0.1 * SS->getKickableMargin( ), angBody );

  if( accBallCir.isInside( posGoodShootPoint ) )
  {
    Log.log( 730, "smartFreezeBall() stop ball perfectly" );
    command = kickBallCloseToBody( 0, 0.1 );
    return KT_stopball;
  }

  VecPosition posCross1, posCross2;
  // Without crossing points, either the circles are apart or one lies inside the other; there is
  // no arc to search, so the ball is simply stopped.
  if( playerCir.getIntersectionPoints( accBallCir, &posCross1,
                                       &posCross2 ) == 0 )
  {
    Log.log( 730, "smartFreezeBall() no solution freeze ball" );
    command = freezeBall( );
    return KT_stopball;
  }

  AngDeg ang1 = ( posCross1 - posAgentPred ).getDirection( );
  AngDeg ang2 = ( posCross2 - posAgentPred ).getDirection( );
  // The loop below counts upwards and needs the smaller angle first.
  if( ang1 > ang2 )
    std::swap( ang1, ang2 );

  // Degrees off the body direction plus metres from the agent.
  auto cost = [&]( VecPosition p )
  {
    return std::fabs( normalize( ( p - posAgentPred ).getDirection( ) -
                                 angBody ) ) +
           posAgentPred.getDistanceTo( p );
  };

  // The value 1000 stands for no usable point. Real costs stay far below it, as the angle adds at
  // most 180 and the distance lies within the player circle.
  double      bestSup = 1000;
  VecPosition bestStopPoint( 0, 0 );
  // The directions between the two crossing points are tried in steps of 10 degrees, and on each
  // the points on the edge of the ball's circle are rated.
  for( AngDeg candAng = ang1; candAng < ang2; candAng += 10 )
  {
    const Line line = Line::makeLineFromPositionAndAngle( posAgentPred,
                                                          candAng );
    VecPosition intersect1, intersect2;
    const int iSol = line.getCircleIntersectionPoints( accBallCir,
                                                       &intersect1,
                                                       &intersect2 );
    // A direction that misses the ball's circle ends the whole search, even if an earlier one had
    // found a point.
    if( iSol == 0 )
    {
      Log.log( 730, "smartFreezeBall() no intersections, freeze ball" );
      command = freezeBall( );
      return KT_stopball;
    }
    if( iSol == 1 )
      intersect2 = intersect1;

    const double sup1 = playerCir.isInside( intersect1 ) ? cost( intersect1 )
                                                         : 1000;
    const double sup2 = iSol > 1 && playerCir.isInside( intersect2 )
                          ? cost( intersect2 ) : 1000;
    // The cheaper of the two points is taken. If both lie outside the player circle their cost is
    // 1000, and the strict comparison with bestSup below rejects the choice.
    const VecPosition stopPoint = sup2 > sup1 ? intersect1 : intersect2;
    const double      sup       = sup2 > sup1 ? sup1 : sup2;

    Log.log( 730, "smartFreezeBall() pcir((%.2f,%.2f),%.2f) "
             "bcir((%.2f,%.2f),%.2f)", playerCir.getCenter( ).getX( ),
             playerCir.getCenter( ).getY( ), playerCir.getRadius( ),
             accBallCir.getCenter( ).getX( ), accBallCir.getCenter( ).getY( ),
             accBallCir.getRadius( ) );
    Log.log( 730, "smartFreezeBall() pa(%.2f, %.2f) intr1(%.2f, %.2f) "
             "intr2(%.2f, %.2f) sp(%.2f, %.2f)", posAgentPred.getX( ),
             posAgentPred.getY( ), intersect1.getX( ), intersect1.getY( ),
             intersect2.getX( ), intersect2.getY( ), stopPoint.getX( ),
             stopPoint.getY( ) );

    if( !isInvalidStopPoint( stopPoint ) && sup < bestSup )
    {
      bestStopPoint = stopPoint;
      bestSup       = sup;
    }
  }

  if( bestSup >= 1000 )
  {
    Log.log( 730, "smartFreezeBall() all point invalid, shoot whatever" );
    return KT_kickaway;
  }

  // The ball moves by its full velocity in the next cycle, so the way to the stop point is also
  // the velocity it needs.
  const VecPosition velDes = bestStopPoint - posBall;
  Log.log( 730, "smartFreezeBall() change ball vel to %.2f",
           velDes.getMagnitude( ) );
  command = accelerateBallToVelocity( velDes );
  return KT_stopball;
}

// The command is set on every path. KT_success means that the kick comes close enough to velDes,
// KT_adjustball that the ball is first put in a better place and the caller should try again, and
// KT_kickaway that it is kicked towards velDes although the speed will fall short.
int BasicPlayer::kickToV( VecPosition velDes, SoccerCommand &command ) const
{
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition velBall = WM->getGlobalVelocity( OBJECT_BALL );
  const double dS = SS->getPlayerSize( ) + SS->getBallSize( );
  const double dMaxPower = SS->getMaxPower( );

  // The kicked ball would touch the agent: move it away from the body.
  if( ( posBall + velDes ).getDistanceTo( WM->predictAgentPos( 1, 0 ) ) < dS )
  {
    command = kickBallCloseToBody( 0, 0.16 );
    return KT_adjustball;
  }

  double dDistOpp = 1000;
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                OBJECT_BALL, &dDistOpp, -1.0 );
  if( objOpp == OBJECT_ILLEGAL )
    dDistOpp = 1000;

  // No kick reaches a speed above ball_speed_max, so the question here is how fast the ball gets
  // in that direction, not whether velDes is met.
  if( velDes.getMagnitude( ) > SS->getBallSpeedMax( ) )
  {
    // The speed one full kick reaches while keeping the ball on the line
    // of velDes.
    const double dSpeed = WM->getActualKickPowerRate( ) * dMaxPower;
    VecPosition tmp = velBall;
    // After this rotation velDes lies along the x axis, and the y part of tmp is the ball's speed
    // across the wished line.
    tmp.rotate( -velDes.getDirection( ) );
    double dSpeedPred = velBall.getMagnitude( );
    if( dSpeed > 0 )
    {
      // The kick is aimed a little to the side so that it cancels the crosswise speed. With 0.5
      // across and 2.0 from a full kick the correction is asin(0.25), about 14.5 degrees.
      const AngDeg angKick =
        velDes.getDirection( ) - asinDeg( tmp.getY( ) / dSpeed );
      dSpeedPred = ( velBall + polar( dSpeed, angKick ) ).getMagnitude( );
    }
    // A speed above this share of ball_accel_max is accepted at once; below it the ball is placed
    // anew, and the shot follows in a later cycle.
    if( dSpeedPred > PS->getPlayerWhenToKick( ) * SS->getBallAccelMax( ) )
    {
      Log.log( 730, "vel (%.2f,%.2f) too high, but can acc ball good to %.2f "
               "k=%.2f,%.2f", velDes.getX( ), velDes.getY( ), dSpeedPred,
               dSpeed, tmp.getY( ) );
      command = accelerateBallToVelocity( velDes );
      return KT_success;
    }
    if( smartFreezeBall( command ) == KT_stopball )
    {
      Log.log( 730, "kickToV() velDes(%.2f) too high, stop ball",
               velDes.getMagnitude( ) );
      return KT_adjustball;
    }
    Log.log( 730, "kickToV() can not stop ball, shoot nevertheless" );
    command = accelerateBallToVelocity( velDes );
    return KT_kickaway;
  }

  // The power follows from the change of velocity, not from velDes alone: a ball already rolling
  // the right way needs less, one rolling against it more.
  const double dPower =
    WM->getKickPowerForSpeed( ( velDes - velBall ).getMagnitude( ) );
  const bool bOppClose = objOpp == OBJECT_ILLEGAL || dDistOpp < 2;
  // A small excess is tolerated, as the kick then misses the wish only slightly. With a maximum of
  // 100, a need of 103 passes in any case and 110 only if bOppClose is set, when there is no time
  // to place the ball first.
  if( dPower <= 1.05 * dMaxPower ||
      ( bOppClose && dPower <= 1.15 * dMaxPower ) )
  {
    Log.log( 730, "kickToV() velDes good and can reach %.2f", dPower );
    command = accelerateBallToVelocity( velDes );
    return KT_success;
  }
  Log.log( 730, "kickToV() velDes good, but reposition ball since need %.2f",
           dPower );
  // smartFreezeBall has filled in the command when it reports KT_stopball. Otherwise the command
  // has to be set below, and the ball is kicked with the power available.
  if( smartFreezeBall( command ) == KT_stopball )
  {
    Log.log( 730, "kickToV() reposition ball" );
    return KT_adjustball;
  }
  Log.log( 730, "kickToV() can not reposition ball, shoot nevertheless" );
  command = accelerateBallToVelocity( velDes );
  return KT_kickaway;
}
