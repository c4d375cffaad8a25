// The skill base: low-level skills (turns, neck turns, dashes, the command
// makers, moving to a point), the kick skills and the interception skills.

#include "BasicPlayer.h"

#include "Method.h"

#include "Logger.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace
{

// The kick power that gives the ball dSpeed from rest. A ball that lies where
// a kick moves it no more (a rate of zero or below) needs more power than any
// kick has; a speed of zero needs none.
double kickPowerForSpeed( const WorldModel *WM, double dSpeed )
{
  // Tested first because the power needed grows without bound as the rate goes to zero. From here
  // on an unreachable speed is answered with infinity, which callers compare with the maximum
  // power like an ordinary number.
  if( WM->getActualKickPowerRate( ) > EPSILON )
    return WM->getKickPowerForSpeed( dSpeed );
  // Infinity is a usable answer for the callers: freezeBall cuts it to the maximum power,
  // kickBallCloseToBody and kickTo take it as too much power, and accelerateBallToVelocity falls
  // through to its full kick.
  return ( dSpeed > EPSILON ) ? std::numeric_limits<double>::infinity( ) : 0.0;
}

// The angle (degrees) by which a full kick of acceleration dAcc must be
// turned away from the wished direction to cancel the ball's speed tmp
// perpendicular to it. Without any acceleration nothing can be cancelled.
AngDeg perpendicularCorrection( double tmp, double dAcc )
{
  // Guards the division below. With 0.0 the caller kicks straight along the wished direction.
  if( dAcc <= EPSILON )
    return 0.0;
  // The kick's sideways part dAcc * sin(angle) has to equal tmp. With tmp = 0.5 and dAcc = 1.0 the
  // angle is 30 degrees. The callers subtract it, so the kick leans against the ball's sideways
  // motion.
  return asinDeg( tmp / dAcc );
}

// The component of vel perpendicular to the direction ang.
double perpendicularPart( VecPosition vel, AngDeg ang )
{
  // Turning the vector by -ang makes the wished direction the x axis, so y is what lies across it.
  // The velocity (0, 1) gives 1 for direction 0 and 0 for direction 90.
  return vel.rotate( -ang ).getY( );
}

bool isLegal( const SoccerCommand &soc )
{
  // CMD_ILLEGAL is how the skills say "not possible"; the choices below test their candidates with
  // this before they use them.
  return soc.commandType != CMD_ILLEGAL;
}

// The largest difference (degrees) between the body and the wished body
// direction that the close interception takes as facing it.
constexpr AngDeg CLOSE_FACING_TOLERANCE = 25;

// Whether a body at angBody faces the global direction angWished.
bool isFacing( AngDeg angWished, AngDeg angBody )
{
  // The difference has to be normalized before it is compared: 170 and -170 differ by 340 as plain
  // numbers but by 20 on the circle, which counts as facing.
  return std::fabs( VecPosition::normalizeAngle( angWished - angBody ) ) <
         CLOSE_FACING_TOLERANCE;
}

// Whether the turn ang (degrees) to the wished body direction is more than
// the close interception takes as facing it.
bool needsTurn( AngDeg ang )
{
  // The angle is compared as it is, so the caller has to pass a normalized one, as
  // CloseInterception::angDes is. At exactly 25 degrees neither this test nor isFacing holds.
  return std::fabs( ang ) > CLOSE_FACING_TOLERANCE;
}

// A dash along the body that moves the agent by posRel in one cycle, when
// the agent then lies within dDist of posBall; CMD_ILLEGAL otherwise, also
// when the agent's state gives no power (not a number).
SoccerCommand dashAlongBodyWithin( const WorldModel *WM, VecPosition posRel,
                                   VecPosition posBall, double dDist )
{
  // The power is worked out for a single cycle from the present body direction, velocity and
  // effort. The body is not turned, so a posRel off the body line is reached only as far as a dash
  // along the body allows; the distance test below decides whether that is enough.
  const double dPower = WM->getPowerForDash( posRel,
                                             WM->getAgentGlobalBodyAngle( ),
                                             WM->getAgentGlobalVelocity( ),
                                             WM->getAgentEffort( ), 1 );
  // This has to come before the cast below, because converting a value that is not a number or
  // infinite to int is undefined in C++.
  if( !std::isfinite( dPower ) )
    return SoccerCommand( CMD_ILLEGAL );
  // The prediction takes a whole number, so a power of 63.7 is checked as 63, while the command
  // keeps the full value.
  if( WM->predictAgentPos( 1, static_cast<int>( dPower ) )
        .getDistanceTo( posBall ) < dDist )
    return SoccerCommand( CMD_DASH, dPower );
  return SoccerCommand( CMD_ILLEGAL );
}

}  // namespace

// ======================================================== low-level skills

SoccerCommand BasicPlayer::alignNeckWithBody( ) const
{
  // Turning the neck by the body's angle as seen from the neck leaves the neck looking where the
  // body points.
  return SoccerCommand( CMD_TURNNECK, WM->getAgentBodyAngleRelToNeck( ) );
}

SoccerCommand BasicPlayer::turnBodyToPoint( VecPosition pos,
                                            int iCycles ) const
{
  // The direction is measured from where the agent drifts to in iCycles without a dash, not from
  // where it stands now; close to pos the two can differ a lot. Other skills rely on this and pass
  // points built from the same predicted position.
  VecPosition posAgent = WM->predictAgentPos( iCycles, 0 );
  AngDeg      ang      = VecPosition::normalizeAngle(
                           ( pos - posAgent ).getDirection( ) -
                           WM->getAgentGlobalBodyAngle( ) );
  // A moving player turns by less than the angle it asks for, so the wished angle is converted
  // with the current speed into the one to send.
  ang = WM->getAngleForTurn( ang, WM->getAgentSpeed( ),
                             WM->getAgentObjectType( ) );
  return SoccerCommand( CMD_TURN, ang );
}

SoccerCommand BasicPlayer::turnBackToPoint( VecPosition pos,
                                            int iCycles ) const
{
  // Works like turnBodyToPoint, but 180 degrees are added to the body angle so that the back ends
  // up towards pos. With pos in direction 0 and the body at 170, the difference -350 normalizes to
  // a turn of 10, after which the body points to 180 and the back to pos.
  VecPosition posAgent = WM->predictAgentPos( iCycles, 0 );
  AngDeg      ang      = VecPosition::normalizeAngle(
                           ( pos - posAgent ).getDirection( ) -
                           ( WM->getAgentGlobalBodyAngle( ) + 180 ) );
  ang = WM->getAngleForTurn( ang, WM->getAgentSpeed( ),
                             WM->getAgentObjectType( ) );
  return SoccerCommand( CMD_TURN, ang );
}

SoccerCommand BasicPlayer::turnNeckToPoint( VecPosition pos,
                                            SoccerCommand soc ) const
{
  // The neck turn takes effect in the same cycle as soc, so the agent is first simulated through
  // soc and the neck angle is worked out from that state. Pass the body command that is really
  // sent; with another one the neck ends up off the target.
  VecPosition posMe, velMe;
  AngDeg      angBody, angNeck;
  Stamina     sta( 4000, 1.0, 1.0 );
  WM->predictAgentStateAfterCommand( soc, &posMe, &velMe, &angBody,
                                     &angNeck, &sta );

  // The wished neck angle relative to the body is cut to the neck's limits, so a target behind the
  // agent gives a look as far round to its side as the neck allows.
  AngDeg angNeckRelToBody = VecPosition::normalizeAngle(
                              ( pos - posMe ).getDirection( ) - angBody );
  if( angNeckRelToBody < SS->getMinNeckAng( ) )
    angNeckRelToBody = SS->getMinNeckAng( );
  else if( angNeckRelToBody > SS->getMaxNeckAng( ) )
    angNeckRelToBody = SS->getMaxNeckAng( );

  // The neck's present offset is undone before the new one is applied. With the body at 0, the
  // neck at 30, a limit of 90 and a target at 120, the sum is -30 + 90 = 60, which takes the neck
  // from 30 to 90.
  AngDeg angBodyRelToNeck = VecPosition::normalizeAngle( angBody - angNeck );
  return SoccerCommand( CMD_TURNNECK, angBodyRelToNeck + angNeckRelToBody );
}

SoccerCommand BasicPlayer::searchBall( ) const
{
  // These statics carry the search from call to call and are shared by all BasicPlayer objects of
  // the process. The command is kept so that a second call in the same cycle returns the same
  // turn.
  static Time          timeLastSearch( -1, 0 );
  static SoccerCommand soc( CMD_ILLEGAL );
  static int           iSign = 1;

  const Time now = WM->getCurrentTime( );
  // Only the cycle number is compared, so while it stands still the stored command is returned
  // again and the body and ball are not looked at.
  if( now.getTime( ) == timeLastSearch.getTime( ) )
    return soc;

  // A new cycle works out a new turn of 60 degrees from the current body direction. The ball's
  // last known position matters only for the side on which the search starts.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const AngDeg      angBall  = ( WM->getBallPos( ) - posAgent ).getDirection( );
  // The side is chosen anew only after a break of more than three cycles. During a running search
  // it stays, since changing it whenever the ball estimate moves could make the agent swing to and
  // fro without seeing the whole field.
  if( now - timeLastSearch > 3 )
    iSign = isAngInInterval( angBall, angBody,
                             VecPosition::normalizeAngle( angBody + 180 ) )
            ? 1 : -1;

  // The target lies 1 m away, 60 degrees to the chosen side. With the body at 170 and iSign 1 the
  // angle 230 normalizes to -130.
  VecPosition posTarget = posAgent + VecPosition(
    1.0, VecPosition::normalizeAngle( angBody + iSign * 60 ), POLAR );
  soc = turnBodyToPoint( posTarget, 1 );
  Log.log( 556, "search ball: turn to %f s %d t(%d %d) %f", angBall, iSign,
           now.getTime( ), timeLastSearch.getTime( ), soc.dAngle );
  timeLastSearch = now;
  return soc;
}

SoccerCommand BasicPlayer::dashToPoint( VecPosition pos, int iCycles ) const
{
  // The body direction is taken as it is, so the caller has to turn first when pos lies off the
  // body line. iCycles is the time in which pos should be reached.
  double dPower = WM->getPowerForDash( pos - WM->getAgentGlobalPosition( ),
                                       WM->getAgentGlobalBodyAngle( ),
                                       WM->getAgentGlobalVelocity( ),
                                       WM->getAgentEffort( ), iCycles );
  return SoccerCommand( CMD_DASH, dPower );
}

// ============================================================ kick skills

SoccerCommand BasicPlayer::freezeBall( ) const
{
  // Tries to stop the ball with one kick against its motion. The agent moves on during that cycle,
  // so the result is checked against its predicted position; if the stopped ball would lie too far
  // out, a kick that brings the ball along with the agent is returned instead.
  const VecPosition posAgentPred = WM->predictAgentPos( 1, 0 );
  const double      dMaxPower    = SS->getMaxPower( );

  // The power that would give a resting ball its present speed also takes that speed away when the
  // kick is aimed the opposite way. A ball at rest gives 0.
  double dPower = kickPowerForSpeed( WM, WM->getBallSpeed( ) );
  if( dPower > dMaxPower )
  {
    Log.log( 552, "%d: freeze ball has to much power",
             WM->getCurrentCycle( ) );
    dPower = dMaxPower;
  }
  // Kick angles are relative to the body. A ball moving in direction 30 with the body at 0 gives
  // 210, normalized to -150.
  AngDeg dAngle = VecPosition::normalizeAngle( WM->getBallDirection( ) + 180 -
                                               WM->getAgentGlobalBodyAngle( ) );

  SoccerCommand soc( CMD_KICK, dPower, dAngle );
  VecPosition   posBall, velBall;
  WM->predictBallInfoAfterCommand( soc, &posBall, &velBall );

  const double dMaxKickDist = SS->getMaximalKickDist( );
  // The limit of 0.8 of the kick distance keeps a reserve, so that the ball is still kickable in
  // the next cycle when the prediction is a little off.
  if( posBall.getDistanceTo( posAgentPred ) >= 0.8 * dMaxKickDist )
  {
    Log.log( 101, "freeze ball will end up oustide -> accelerate" );
    // posBall held the predicted position up to here. The velocity below has to start from the
    // ball's present place, so it is read again.
    posBall = WM->getBallPos( );
    // The new spot lies on the line from the agent to the ball, at 0.7 of the kick distance or 0.1
    // m nearer than now, whichever is less. With a kick distance of 1.0, a ball 0.9 away goes to
    // 0.7 and one 0.75 away to 0.65.
    double dLength = std::min( 0.7 * dMaxKickDist,
                               posBall.getDistanceTo( posAgentPred ) - 0.1 );
    VecPosition posTo = posAgentPred +
      VecPosition( dLength, ( posBall - posAgentPred ).getDirection( ), POLAR );
    // The way to the spot serves as the velocity, since a ball with that velocity covers just this
    // way in one cycle.
    return accelerateBallToVelocity( posTo - posBall );
  }
  return soc;
}

SoccerCommand BasicPlayer::kickBallCloseToBody( AngDeg ang,
                                                double dKickRatio ) const
{
  // Moves the ball in one kick to a spot beside the agent's position of the next cycle. ang is
  // relative to the body; dKickRatio says how much of the kickable margin lies between ball and
  // body: 0 means touching, 1 the edge of reach. With a margin of 0.7 and a ratio of 0.16 the gap
  // is 0.112.
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const VecPosition posAgent = WM->predictAgentPos( 1, 0 );
  const double      dDist    = SS->getPlayerSize( ) + SS->getBallSize( ) +
                               SS->getKickableMargin( ) * dKickRatio;
  const AngDeg      angGlobal = VecPosition::normalizeAngle( angBody + ang );
  VecPosition posDesBall = posAgent + VecPosition( dDist, angGlobal, POLAR );

  // Keep the spot inside the field: 0.2 m inside the boundary crossed, in
  // the same direction. A direction along that boundary never reaches it,
  // so the spot then stays.
  const double dFieldY = 34.0, dFieldX = 52.5;
  // An agent at (0, 33.5) with direction 90 and a distance of 0.6 would get the spot y = 34.1. The
  // side line is 0.5 away in that direction, so the distance becomes 0.3 and the spot y = 33.8.
  if( std::fabs( posDesBall.getY( ) ) > dFieldY ||
      std::fabs( posDesBall.getX( ) ) > dFieldX )
  {
    // The side line takes precedence when the spot lies beyond both boundaries.
    const bool bSide = std::fabs( posDesBall.getY( ) ) > dFieldY;
    Line lineBoundary = bSide
      ? Line::makeLineFromPositionAndAngle(
          VecPosition( 0, dFieldY * sign( posDesBall.getY( ) ) ), 0 )
      : Line::makeLineFromPositionAndAngle(
          VecPosition( dFieldX * sign( posDesBall.getX( ) ), 0 ), 90 );
    // This is how fast the kick direction approaches the boundary: the sine for a side line, the
    // cosine for a goal line. Near zero the two lines are parallel and have no usable
    // intersection.
    const double dAlong = bSide ? sinDeg( angGlobal ) : cosDeg( angGlobal );
    if( std::fabs( dAlong ) > EPSILON )
    {
      Line lineKick = Line::makeLineFromPositionAndAngle( posAgent, angGlobal );
      VecPosition posIntersect = lineKick.getIntersection( lineBoundary );
      posDesBall = posAgent +
        VecPosition( posAgent.getDistanceTo( posIntersect ) - 0.2, angGlobal,
                     POLAR );
    }
  }

  // The ball's own velocity already carries it part of the way, so the kick has to supply the
  // difference. For a wished way of (0.5, 0) and a velocity of (0.2, 0.3) the kick adds (0.3,
  // -0.3).
  VecPosition  vecDesired = posDesBall - WM->getBallPos( );
  VecPosition  vecShoot   = vecDesired - WM->getGlobalVelocity( OBJECT_BALL );
  double       dPower     = kickPowerForSpeed( WM, vecShoot.getMagnitude( ) );
  const AngDeg angActual  = VecPosition::normalizeAngle(
                              vecShoot.getDirection( ) - angBody );
  const double dMaxPower  = SS->getMaxPower( );

  if( dPower > dMaxPower )
  {
    // A ball that is still moving is stopped first; once it is slow, the full power is available
    // for placing it in a later cycle.
    if( WM->getBallSpeed( ) > 0.1 )
    {
      Log.log( 500, "kickBallCloseToBody: cannot compensate ball speed, freeze" );
      Log.log( 101, "kickBallCloseToBody: cannot compensate ball speed, freeze" );
      return freezeBall( );
    }
    // With a resting ball the missing power comes from its bad position. At our own dead ball
    // there is time to turn towards it; otherwise the kick goes out with full power in the right
    // direction and the ball falls short of the spot.
    if( WM->isDeadBallUs( ) )
    {
      // signed on purpose: only a ball to this side makes the agent turn
      if( WM->getRelativeAngle( OBJECT_BALL, false ) > 25 )
      {
        Log.log( 101, "dead ball situation, turn to ball" );
        return turnBodyToObject( OBJECT_BALL );
      }
    }
    else
      Log.log( 101, "kickBallCloseToBody: ball has no speed, but far away" );
    dPower = dMaxPower;
  }
  else
    Log.log( 101, "(kick %f %f), vecDesired (%f,%f) %f posDes(%f,%f)",
             dPower, angActual, vecDesired.getX( ), vecDesired.getY( ),
             vecDesired.getMagnitude( ), posDesBall.getX( ),
             posDesBall.getY( ) );
  return SoccerCommand( CMD_KICK, dPower, angActual );
}

SoccerCommand BasicPlayer::accelerateBallToVelocity( VecPosition velDes ) const
{
  // Gives the ball the velocity velDes in one kick if it can. If not, it keeps the direction and
  // gives up the speed: a full kick is aimed so that the ball leaves along velDes, as fast as it
  // gets.
  const AngDeg      angBody   = WM->getAgentGlobalBodyAngle( );
  const VecPosition velBall   = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition accDes    = velDes - velBall;
  const double      dMaxPower = SS->getMaxPower( );

  // Two limits have to hold for the exact kick: the largest acceleration of the ball and the
  // largest kick power. If either is exceeded, control falls through to the full kick below.
  if( accDes.getMagnitude( ) < SS->getBallAccelMax( ) )
  {
    double dPower = kickPowerForSpeed( WM, accDes.getMagnitude( ) );
    if( dPower <= dMaxPower )
      return SoccerCommand( CMD_KICK, dPower,
                            VecPosition::normalizeAngle(
                              accDes.getDirection( ) - angBody ) );
  }

  // A full kick, turned so that the ball's own motion across the wished
  // direction is cancelled and the ball moves along it.
  const double dSpeed = WM->getActualKickPowerRate( ) * dMaxPower;
  const AngDeg angDes = velDes.getDirection( );
  const double tmp    = perpendicularPart( velBall, angDes );
  // With a wished direction of 0, a ball velocity of (0, 0.5) and a full kick worth 1.0, the
  // correction is 30 degrees. The kick at -30 adds (0.87, -0.5), and the ball leaves with (0.87,
  // 0), just along the wished direction.
  const AngDeg angKick = VecPosition::normalizeAngle(
    angDes - perpendicularCorrection( tmp, dSpeed ) - angBody );
  return SoccerCommand( CMD_KICK, dMaxPower, angKick );
}

// ========================================================= command makers

SoccerCommand BasicPlayer::catchBall( ) const
{
  // Three cases in order: the ball lies within the catch directions and is caught directly; it
  // lies beyond them but the catch area still covers it; or the agent turns towards it and catches
  // in a later cycle.
  const AngDeg       angBall = WM->getRelativeAngle( OBJECT_BALL, true );
  const ServerRules &rules   = SS->getServerRules( );
  const double       dMax    = rules.getMaxCatchAngle( SS->getMaxMoment( ) );
  if( std::fabs( angBall ) <= dMax )
    return SoccerCommand( CMD_CATCH, angBall );
  // The server catches at its largest direction instead.
  if( isCatchDirectionReaching( WM->getRelativeDistance( OBJECT_BALL ),
                                angBall ) )
    return SoccerCommand( CMD_CATCH, angBall > 0 ? dMax : -dMax );
  return turnBodyToObject( OBJECT_BALL );
}

bool BasicPlayer::isCatchDirectionReaching( double dDist, AngDeg angRel ) const
{
  const double dMax = SS->getServerRules( ).getMaxCatchAngle(
    SS->getMaxMoment( ) );
  // dBeyond is how far the ball lies outside the largest catch direction. Its sideways distance
  // from that direction is dDist * sin(dBeyond): with a limit of 90, a ball 1.2 away at 110
  // degrees is 0.41 off and is reached by an area 1.0 wide, while one at 150 degrees is 1.04 off
  // and is not.
  const double dBeyond = std::fabs( VecPosition::normalizeAngle( angRel ) ) -
                         dMax;
  // a catch at the largest direction reaches the ball only when it lies
  // within half the catch area's width of that direction
  return dBeyond <= 0.0 ||
         dDist * sinDeg( dBeyond ) <= SS->getCatchableAreaW( ) / 2;
}

SoccerCommand BasicPlayer::communicate( const char *str ) const
{
  return SoccerCommand( CMD_SAY, str );
}

SoccerCommand BasicPlayer::teleportToPos( VecPosition pos ) const
{
  return SoccerCommand( CMD_MOVE, pos.getX( ), pos.getY( ) );
}

SoccerCommand BasicPlayer::listenTo( ObjectT obj ) const
{
  // Indices count from 0 and uniform numbers from 1, so index 6 is sent as player 7. An object
  // that is not a known player gives -1 for both values.
  if( SoccerTypes::isKnownPlayer( obj ) )
  {
    // the team sign: an opponent is listened to on the other team
    double dTeam = SoccerTypes::isTeammate( obj ) ? 1.0 : -1.0;
    return SoccerCommand( CMD_ATTENTIONTO, dTeam,
                          static_cast<double>( SoccerTypes::getIndex( obj ) + 1 ) );
  }
  return SoccerCommand( CMD_ATTENTIONTO, -1.0, -1.0 );
}

SoccerCommand BasicPlayer::tackle( ) const
{
  return SoccerCommand( CMD_TACKLE, 100.0 );
}

SoccerCommand BasicPlayer::turnBodyToObject( ObjectT o ) const
{
  // Aims at where the object will be after one cycle, which fits the agent position one cycle
  // ahead that turnBodyToPoint measures from.
  return turnBodyToPoint(
    WM->predictPosAfterNrCycles( o, 1.0, 100, nullptr, nullptr, true ), 1 );
}

SoccerCommand BasicPlayer::turnNeckToObject( ObjectT o,
                                             SoccerCommand soc ) const
{
  // The object is taken one cycle ahead because turnNeckToPoint looks from the agent's state after
  // soc, which is the same moment.
  return turnNeckToPoint(
    WM->predictPosAfterNrCycles( o, 1.0, 100, nullptr, nullptr, true ), soc );
}

SoccerCommand BasicPlayer::directTowards( VecPosition posTurnTo,
                                          AngDeg angWhenToTurn,
                                          VecPosition *pos, VecPosition *vel,
                                          AngDeg *angBody ) const
{
  // Decides between turning now and braking first by simulating how many turns the agent needs to
  // face posTurnTo. A null pos, vel or angBody stands for the agent's current value, but the
  // wished direction is measured from the agent's predicted final position in either case.
  const VecPosition posAgent = pos ? *pos : WM->getAgentGlobalPosition( );
  VecPosition posSim  = posAgent;
  VecPosition velSim  = vel ? *vel : WM->getAgentGlobalVelocity( );
  AngDeg      angSim  = angBody ? *angBody : WM->getAgentGlobalBodyAngle( );
  AngDeg      angNeck = 0.0;

  const VecPosition posPred = WM->predictFinalAgentPos( );
  const AngDeg      angTo   = ( posTurnTo - posPred ).getDirection( );
  AngDeg            ang     = VecPosition::normalizeAngle( angTo - angSim );

  int iTurn = 0;
  // The simulated velocity is passed on from turn to turn, so a later turn is computed with the
  // speed left at that moment. The limit of five ends the loop even when the angle does not come
  // within angWhenToTurn.
  while( std::fabs( ang ) > angWhenToTurn && iTurn < 5 )
  {
    iTurn++;
    WM->predictStateAfterTurn(
      WM->getAngleForTurn( ang, velSim.getMagnitude( ), OBJECT_ILLEGAL ),
      &posSim, &velSim, &angSim, &angNeck, OBJECT_ILLEGAL, nullptr );
    ang = VecPosition::normalizeAngle( angTo - angSim );
  }
  Log.log( 509, "direct towards: %d turns", iTurn );

  // Nothing is left to turn, so there is no command to give. A caller should ask only when the
  // body is off by more than angWhenToTurn and be ready for CMD_ILLEGAL.
  if( iTurn == 0 )
  {
    std::fprintf( stderr, "direct towards: 0 turns" );
    return SoccerCommand( CMD_ILLEGAL );
  }
  // Up to two turns are accepted as they are. From three on, the agent is too fast to turn well,
  // and a dash aimed at its own present position takes the speed away first.
  if( iTurn <= 2 )
    return turnBodyToPoint( posTurnTo, 2 );
  return dashToPoint( posAgent, 1 );   // brake first, turn afterwards
}

SoccerCommand BasicPlayer::moveToPos( VecPosition posTo, AngDeg angWhenToTurn,
                                      double dDistBack, bool bMoveBack,
                                      int iCycles ) const
{
  // Chooses between dashing, walking backwards and turning. Directions are measured from where the
  // agent comes to rest by itself, so that its present motion is allowed for, while the distance
  // for walking backwards is measured from its current position.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posPred  = WM->predictFinalAgentPos( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const AngDeg      angDir   = ( posTo - posPred ).getDirection( );
  const AngDeg      angTo    = VecPosition::normalizeAngle( angDir - angBody );
  // The turn that would bring the back towards posTo. For a target at 170 degrees from the body it
  // is -10.
  const AngDeg      angBackTo = VecPosition::normalizeAngle( angTo + 180 );
  const double      dDist    = posAgent.getDistanceTo( posTo );

  Log.log( 509, "moveToPos (%f,%f): body %f to %f diff %f now %f when %f",
           posTo.getX( ), posTo.getY( ), angBody, angDir, angTo, angBackTo,
           angWhenToTurn );

  // With bMoveBack the agent insists on moving with its back to the target, however far that is;
  // dDistBack plays no part here.
  if( bMoveBack )
  {
    if( std::fabs( angBackTo ) >= angWhenToTurn )
      return turnBackToPoint( posTo, 1 );
    return dashToPoint( posTo, iCycles );
  }
  if( std::fabs( angTo ) < angWhenToTurn )
    return dashToPoint( posTo, iCycles );
  // With angWhenToTurn 30, dDistBack 3 and a target 2 m away at 170 degrees, the back is 10
  // degrees off and the agent walks backwards instead of turning. A negative dDistBack rules this
  // case out, since a distance is not below zero.
  if( std::fabs( angBackTo ) < angWhenToTurn && dDistBack > dDist )
    return dashToPoint( posTo, iCycles );   // close behind: walk backwards
  return directTowards( posTo, angWhenToTurn, nullptr, nullptr, nullptr );
}

// ===================================================== interception skills

SoccerCommand BasicPlayer::collideWithBall( ) const
{
  // Further away than both can move together in one cycle no collision is possible, and the
  // simulations below are spared.
  if( WM->getRelativeDistance( OBJECT_BALL ) >
      SS->getPlayerSpeedMax( ) + WM->getBallSpeed( ) )
    return SoccerCommand( CMD_ILLEGAL );

  const VecPosition posBall =
    WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100, nullptr, nullptr, true );
  const double dSizes = SS->getPlayerSize( ) + SS->getBallSize( );

  // A turn does not push the agent, so this checks whether its drift alone brings it onto the
  // ball. The turn faces along the x axis, which makes use of the cycle as well. It is tried
  // before the dash because it costs no stamina.
  SoccerCommand soc =
    turnBodyToPoint( WM->getAgentGlobalPosition( ) + VecPosition( 1, 0 ), 1 );
  // Agent and ball touch when their centres are closer than the sum of the two sizes.
  if( WM->predictAgentPosAfterCommand( soc ).getDistanceTo( posBall ) < dSizes )
  {
    Log.log( 511, "can collide with ball by turning" );
    return soc;
  }

  soc = dashToPoint( posBall, 1 );
  if( WM->predictAgentPosAfterCommand( soc ).getDistanceTo( posBall ) < dSizes )
  {
    Log.log( 511, "can collide with ball by dashing %f", soc.dPower );
    return soc;
  }
  return SoccerCommand( CMD_ILLEGAL );
}

// What interceptClose decides on: the agent and the ball one to three
// cycles ahead (the agent drifting without a command), the wished body
// direction, the closest opponent, the candidate commands, and the choice
// with the ball position it brings within reach (marked in the draw log).
struct BasicPlayer::CloseInterception
{
  double        dMaxKickDist = 0.0;
  VecPosition   posAgent;
  AngDeg        angBody  = 0.0;
  ObjectT       objAgent = OBJECT_ILLEGAL;
  // 0 is the direction along the field towards larger x; predictCloseInterception replaces it near
  // the opponents' goal.
  AngDeg        dDesBody = 0.0;      // the wished global body direction
  AngDeg        angDes   = 0.0;      // the turn from the body to it
  double        dDistOpp = 1000.0;   // the closest opponent's distance
  bool          bOppClose = false;
  // The index is the number of cycles ahead, 1 to 3, so element 0 holds no prediction.
  VecPosition   posAgentAfter[ 4 ], posBallAfter[ 4 ];
  double        dDistAfter[ 4 ] = { 0, 0, 0, 0 };

  // The candidates start as CMD_ILLEGAL, which means "not possible", and are tested with isLegal
  // before one becomes socFinal.
  SoccerCommand socCollide = SoccerCommand( CMD_ILLEGAL );
  SoccerCommand socDash1   = SoccerCommand( CMD_ILLEGAL );
  SoccerCommand socTurn    = SoccerCommand( CMD_ILLEGAL );
  VecPosition   posTurnAim;          // the ball position socTurn reaches

  // A legal socFinal means that the decision is made: after considerCloseTurn has set it, no later
  // case is looked at. Whoever sets it for a ball position other than the one after one cycle has
  // to set posAim as well.
  SoccerCommand socFinal   = SoccerCommand( CMD_ILLEGAL );
  VecPosition   posAim;

  // The point a turn faces to look in the wished direction from where the
  // agent drifts to in n cycles.
  VecPosition facingPoint( int n ) const
  {
    // Pass the same n to turnBodyToPoint. It subtracts the same predicted position again, so just
    // the unit vector is left and the turn aims exactly at dDesBody; with another n the agent's
    // drift would enter the angle.
    return posAgentAfter[ n ] + VecPosition( 1.0, dDesBody, POLAR );
  }
};

SoccerCommand BasicPlayer::interceptClose( ) const
{
  // The result is kept as a feature in the world model, so further calls on the same information
  // return it without repeating the simulations. CMD_ILLEGAL is stored too and is a valid answer.
  if( WM->isFeatureRelevant( FEATURE_INTERCEPT_CLOSE ) )
    return WM->getFeature( FEATURE_INTERCEPT_CLOSE ).getCommand( );

  CloseInterception ci;
  ci.dMaxKickDist     = SS->getMaximalKickDist( );
  // The largest distance at which the close cases are worth the full search: two cycles of a ball
  // at top speed, three of the agent and the kick distance. With a decay of 0.9, a ball speed of
  // 3.0, a player speed of 1.0 and a kick distance of 1.0 it is 1.0 + 5.7 + 3.0 = 9.7.
  const double dReach = ci.dMaxKickDist +
    ( SS->getBallDecay( ) + 1 ) * SS->getBallSpeedMax( ) +
    3 * SS->getPlayerSpeedMax( );
  const bool bBallFar = WM->getRelativeDistance( OBJECT_BALL ) > dReach;

  // The order matters from here: predictCloseInterception fills the positions that
  // dashOntoBallPath and both choosers read, and dMaxKickDist has to be set before any of them.
  ci.socCollide = collideWithBall( );
  predictCloseInterception( ci );
  // The ball after one cycle is the default aim; a case that counts on the ball after two cycles
  // replaces it.
  ci.posAim = ci.posTurnAim = ci.posBallAfter[ 1 ];
  ci.socDash1 = dashOntoBallPath( ci );

  if( !bBallFar )
    chooseCloseCommandBallNear( ci );
  else
    chooseCloseCommandBallFar( ci );

  if( isLegal( ci.socFinal ) )
    WM->logCircle( 508, ci.posAim, ci.dMaxKickDist );
  WM->setFeature( FEATURE_INTERCEPT_CLOSE,
                  Feature( WM->getTimeLastSeeMessage( ),
                           WM->getTimeLastSenseMessage( ),
                           WM->getTimeLastHearMessage( ), OBJECT_ILLEGAL,
                           -1.0, ci.socFinal, VecPosition( 0, 0 ) ) );
  return ci.socFinal;
}

void BasicPlayer::predictCloseInterception( CloseInterception &ci ) const
{
  // the wished body direction: along the field, at the opponents' goal
  // from x = 31 on
  ci.posAgent = WM->getAgentGlobalPosition( );
  // Fills the shared part of ci, which the later steps read but do not compute again. posAgent has
  // to be set before the goal direction is worked out from it.
  ci.angBody  = WM->getAgentGlobalBodyAngle( );
  ci.objAgent = WM->getAgentObjectType( );
  if( ci.posAgent.getX( ) > 31 )
    ci.dDesBody = ( WM->getPosOpponentGoal( ) - ci.posAgent ).getDirection( );
  // The turn still missing to the wished direction; beyond 25 degrees either way needsTurn reports
  // it as too much.
  ci.angDes = VecPosition::normalizeAngle( ci.dDesBody - ci.angBody );

  // the closest opponent
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                ci.objAgent, &ci.dDistOpp,
                                                PS->getPlayerConfThr( ) );
  // Within 3 m of an opponent a quick dash counts for more than a good body direction, so the
  // choosers put the turns behind it.
  ci.bOppClose = objOpp != OBJECT_ILLEGAL && ci.dDistOpp < 3.0;

  // the agent without a command and the ball, one to three cycles ahead
  for( int n = 1; n <= 3; n++ )
  {
    ci.posAgentAfter[ n ] = WM->predictAgentPos( n, 0 );
    ci.posBallAfter[ n ]  = WM->predictPosAfterNrCycles( OBJECT_BALL, n, 100,
                                                         nullptr, nullptr,
                                                         true );
    ci.dDistAfter[ n ]    =
      ci.posAgentAfter[ n ].getDistanceTo( ci.posBallAfter[ n ] );
  }
  Log.log( 508, "dist 1: %f, 2: %f 3: %f, 0.6: %f", ci.dDistAfter[ 1 ],
           ci.dDistAfter[ 2 ], ci.dDistAfter[ 3 ], 0.7 * ci.dMaxKickDist );
}

SoccerCommand BasicPlayer::dashOntoBallPath( const CloseInterception &ci ) const
{
  // Looks for a single dash after which the ball lies within 0.95 of the kick distance. It prefers
  // a spot with the ball right beside the body, where it is kicked well and is not run into.
  const VecPosition posBall  = ci.posBallAfter[ 1 ];
  const double      dDistMax = 0.95 * ci.dMaxKickDist;

  // the points of the body line where the ball after one cycle lies just
  // next to the body, the one with the larger x first
  const double dSizes = SS->getPlayerSize( ) + SS->getBallSize( );
  // The body line starts at the agent's drifted position, since a dash moves it along the body
  // from there. The circle around the ball has a radius just above touching distance, by a sixth
  // of the kickable margin, so its intersections are spots beside the ball without a collision.
  Line   lineBody = Line::makeLineFromPositionAndAngle( ci.posAgentAfter[ 1 ],
                                                        ci.angBody );
  Circle circBall( posBall, dSizes + SS->getKickableMargin( ) / 6 );
  VecPosition s1, s2;
  const int iSol = lineBody.getCircleIntersectionPoints( circBall, &s1, &s2 );
  // The point with the larger x comes first, as there the agent is further up the field. With one
  // intersection there is nothing to order, and with none the loop below is skipped.
  if( iSol == 2 && s2.getX( ) > s1.getX( ) )
    std::swap( s1, s2 );
  for( int i = 0; i < iSol; i++ )
  {
    const SoccerCommand soc = dashAlongBodyWithin(
      WM, ( ( i == 0 ) ? s1 : s2 ) - ci.posAgent, posBall, dDistMax );
    if( isLegal( soc ) )
    {
      if( i == 0 )
        Log.log( 508, "dash 1x possible at s1" );
      else
        Log.log( 508, "dash 1x possible at s2" );
      return soc;
    }
  }

  // else the dash straight at the ball's position
  const SoccerCommand soc = dashToPoint( posBall, 1 );
  if( WM->predictAgentPosAfterCommand( soc ).getDistanceTo( posBall ) <
      dDistMax )
  {
    Log.log( 508, "dash 1x possible (special)" );
    return soc;
  }
  return SoccerCommand( CMD_ILLEGAL );
}

void BasicPlayer::considerCloseTurn( CloseInterception &ci ) const
{
  // Simulates one and then two turns towards the wished direction. It records two things: socTurn
  // when the ball stays in reach, and socFinal when the agent also faces the right way by then.
  // Without the second, socTurn is left as a fallback for chooseCloseCommandBallNear.
  const double dDistMax = 0.8 * ci.dMaxKickDist;
  VecPosition pos, vel;
  AngDeg      angBodyPred = 0, angNeck = 0;
  Stamina     sta;
  const SoccerCommand socTurn1 = turnBodyToPoint( ci.facingPoint( 1 ), 1 );

  // the ball in reach after the turn
  WM->predictAgentStateAfterCommand( socTurn1, &pos, &vel, &angBodyPred,
                                     &angNeck, &sta );
  // 0.8 of the kick distance is a stricter limit than the 0.95 of the dash.
  if( pos.getDistanceTo( ci.posBallAfter[ 1 ] ) < dDistMax )
  {
    ci.socTurn = socTurn1;
    if( isFacing( ci.dDesBody, angBodyPred ) )
    {
      ci.socFinal = socTurn1;
      Log.log( 508, "turn 1x, dist %f, angle %f, opp %f", ci.dDistAfter[ 1 ],
               ci.angDes, ci.dDistOpp );
      return;
    }
  }

  // the ball in reach after a second turn
  const AngDeg ang2 = VecPosition::normalizeAngle( ci.dDesBody - angBodyPred );
  WM->predictStateAfterTurn(
    WM->getAngleForTurn( ang2, vel.getMagnitude( ), ci.objAgent ),
    &pos, &vel, &angBodyPred, &angNeck, ci.objAgent, &sta );
  if( pos.getDistanceTo( ci.posBallAfter[ 2 ] ) < dDistMax )
  {
    // The command is still the first turn, since one command goes out per cycle; the second turn
    // is decided anew in the next cycle. Only the aim changes, to the ball after two cycles.
    ci.socTurn    = socTurn1;
    ci.posTurnAim = ci.posBallAfter[ 2 ];
    if( isFacing( ci.dDesBody, angBodyPred ) )
    {
      ci.socFinal = socTurn1;
      ci.posAim   = ci.posBallAfter[ 2 ];
      Log.log( 508, "turn 2x, dist %f, angle %f, opp %f", ci.dDistAfter[ 2 ],
               ci.angDes, ci.dDistOpp );
    }
  }
}

void BasicPlayer::chooseCloseCommandBallNear( CloseInterception &ci ) const
{
  // with an opponent close: the dash
  if( ci.bOppClose && isLegal( ci.socDash1 ) )
  {
    // Under pressure the dash is taken even when the body faces the wrong way, because a turn
    // would leave the ball to the opponent for a cycle.
    Log.log( 508, "do dash 1x, opponent close" );
    ci.socFinal = ci.socDash1;
    return;
  }

  // a turn that faces the wished direction with the ball in reach
  considerCloseTurn( ci );
  if( isLegal( ci.socFinal ) )
    return;

  // facing far off the wished direction: collide with the ball on purpose,
  // or stop with a dash so that the ball stays in reach for a turn
  const bool bFacingOff = needsTurn( ci.angDes );
  // The collision and the stop are considered only when the body is more than 25 degrees off;
  // otherwise the choice goes straight on to the fallbacks at the end.
  if( bFacingOff && isLegal( ci.socCollide ) )
  {
    Log.log( 508, "collide with ball on purpose" );
    ci.socFinal = ci.socCollide;
    return;
  }
  if( bFacingOff )
  {
    // A dash aimed at the agent's own position works against its motion. The ball is compared two
    // cycles ahead because the turn follows in the second cycle.
    const SoccerCommand soc = dashToPoint( ci.posAgent, 1 );
    if( WM->predictAgentPosAfterCommand( soc )
          .getDistanceTo( ci.posBallAfter[ 2 ] ) < 0.8 * ci.dMaxKickDist )
    {
      ci.socFinal = soc;
      ci.posAim   = ci.posBallAfter[ 2 ];
      Log.log( 508, "dash 1x (stop), turn 1x, dist %f, angle %f, opp %f",
               ci.dDistAfter[ 2 ], ci.angDes, ci.dDistOpp );
      return;
    }
  }

  // else the turn that keeps the ball in reach, else the dash
  if( isLegal( ci.socTurn ) )
  {
    Log.log( 508, "can do turn" );
    ci.socFinal = ci.socTurn;
    ci.posAim   = ci.posTurnAim;
  }
  else if( isLegal( ci.socDash1 ) )
  {
    Log.log( 508, "do dash 1x" );
    ci.socFinal = ci.socDash1;
  }
}

void BasicPlayer::chooseCloseCommandBallFar( CloseInterception &ci ) const
{
  // For a far ball there is no simulation of turns; the distances of the drifting agent decide,
  // with a stricter limit of 0.7. Turning needs the opponent to be away; the collision and the
  // dash come after it.
  const double dDistMax = 0.7 * ci.dMaxKickDist;
  if( needsTurn( ci.angDes ) && !ci.bOppClose &&
      ci.dDistAfter[ 1 ] < dDistMax )
  {
    ci.socFinal = turnBodyToPoint( ci.facingPoint( 1 ), 1 );
    Log.log( 508, "turn 1x, dist %f, angle %f, opp %f", ci.dDistAfter[ 1 ],
             ci.angDes, ci.dDistOpp );
  }
  else if( !ci.bOppClose && ci.dDistAfter[ 2 ] < dDistMax )
  {
    // The aim point and the turn both use two cycles ahead, so the turn goes exactly to the wished
    // direction as seen from that position.
    ci.socFinal = turnBodyToPoint( ci.facingPoint( 2 ), 2 );
    ci.posAim   = ci.posBallAfter[ 2 ];
    Log.log( 508, "turn 2x, dist %f, angle %f, opp %f", ci.dDistAfter[ 2 ],
             ci.angDes, ci.dDistOpp );
  }
  else if( isLegal( ci.socCollide ) && needsTurn( ci.angDes ) )
  {
    ci.socFinal = ci.socCollide;
    Log.log( 508, "collide with ball on purpose" );
  }
  else if( isLegal( ci.socDash1 ) )
  {
    ci.socFinal = ci.socDash1;
    Log.log( 508, "do dash 1x" );
  }
}

SoccerCommand BasicPlayer::interceptCloseGoalie( ) const
{
  // Looks for a way to have the ball within the catch length in one cycle, then in two.
  // CMD_ILLEGAL means that neither works; intercept then goes on with its longer prediction and
  // interceptScoringAttempt with its positioning.
  const VecPosition posPred  = WM->predictAgentPos( 1, 0 );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const double      dEffort  = WM->getAgentEffort( );
  const ObjectT     objAgent = WM->getAgentObjectType( );
  const double      dCatch   = SS->getCatchableAreaL( );
  const double      dBallDist = WM->getRelativeDistance( OBJECT_BALL );
  VecPosition posBall =
    WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100, nullptr, nullptr, true );
  Line lineGoalie = Line::makeLineFromPositionAndAngle( posPred, angBody );

  // the ball catchable after one dash along the body
  if( dBallDist < SS->getBallSpeedMax( ) + SS->getPlayerSpeedMax( ) + dCatch )
  {
    const SoccerCommand soc = dashAlongBodyWithin(
      WM, lineGoalie.getPointOnLineClosestTo( posBall ) - posPred, posBall,
      dCatch );
    if( isLegal( soc ) )
      return soc;
  }

  // the ball catchable after a dash or a turn and then a dash at it
  if( dBallDist < ( SS->getBallDecay( ) + 1 ) * SS->getBallSpeedMax( ) +
                  2 * SS->getPlayerSpeedMax( ) + dCatch )
  {
    // From here on posBall is the ball two cycles ahead; the lambda below captures it by reference
    // and so measures against this position.
    posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, 2, 100, nullptr,
                                           nullptr, true );
    // the agent after soc and one more dash straight at the ball's spot
    auto reachesAfterDash = [&]( SoccerCommand socFirst ) {
      // Simulates socFirst and then, from the state it leaves, a dash towards the ball with the
      // body direction reached by then. So the same test serves for dash and dash as for turn and
      // dash.
      VecPosition pos, vel;
      AngDeg      angBodyPred, angNeck;
      Stamina     sta;
      WM->predictAgentStateAfterCommand( socFirst, &pos, &vel, &angBodyPred,
                                         &angNeck, &sta );
      double dPower2 = WM->getPowerForDash( posBall - pos, angBodyPred, vel,
                                            dEffort, 1 );
      WM->predictStateAfterDash( dPower2, &pos, &vel, &sta, angBodyPred,
                                 objAgent );
      return pos.getDistanceTo( posBall ) < dCatch;
    };

    SoccerCommand soc = dashToPoint( posBall, 1 );
    if( reachesAfterDash( soc ) )
      return soc;
    // A turn is tried only when the body is off by more than the player's turning threshold; below
    // it a turn would gain little over the dash just refused.
    AngDeg ang = VecPosition::normalizeAngle(
      ( posBall - WM->predictAgentPos( 2, 0 ) ).getDirection( ) - angBody );
    if( std::fabs( ang ) > PS->getPlayerWhenToTurnAngle( ) )
    {
      soc = turnBodyToPoint( posBall, 2 );
      if( reachesAfterDash( soc ) )
        return soc;
    }
  }
  return SoccerCommand( CMD_ILLEGAL );
}

// ============================================================ kick skills

SoccerCommand BasicPlayer::kickTo( VecPosition posTarget,
                                   double dEndSpeed ) const
{
  // This form may return a kick that only prepares the ball, or one that stops it, and does not
  // tell the caller so. Use the form with pbPrepares when the difference matters.
  return kickTo( posTarget, dEndSpeed, KICK_MAY_PREPARE, nullptr );
}

SoccerCommand BasicPlayer::kickTo( VecPosition posTarget, double dEndSpeed,
                                   KickPrepareT prepare,
                                   bool *pbPrepares ) const
{
  // pbPrepares may be null; the result then goes to a local. It is cleared at once, so it is false
  // on every return except those that stop or reposition the ball.
  bool  bDummy;
  bool &bPrepares = pbPrepares ? *pbPrepares : bDummy;
  bPrepares = false;
  const bool bMayPrepare = prepare == KICK_MAY_PREPARE;

  const VecPosition posBall  = WM->getBallPos( );
  const VecPosition velBall  = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posTraj  = posTarget - posBall;
  const double      dSizes   = SS->getPlayerSize( ) + SS->getBallSize( );
  const double      dMaxPower = SS->getMaxPower( );
  // The speed is chosen so that the ball still has dEndSpeed when it arrives at the target; it can
  // come out above what the ball can do, which the second half of the method deals with.
  VecPosition velDes( WM->getKickSpeedToTravel( posTraj.getMagnitude( ),
                                                dEndSpeed ),
                      posTraj.getDirection( ), POLAR );

  // A kick whose first step ends inside the agent would hit it: stop the
  // ball before the body, or send it past it.
  const VecPosition posAgentPred = WM->predictAgentPos( 1, 0 );
  if( ( posBall + velDes ).getDistanceTo( posAgentPred ) < dSizes )
  {
    // The velocity keeps its direction and gets a new length. Take the body 0.6 ahead of the ball
    // and sizes that add up to 0.4: a wished speed of 0.7 ends behind the body's middle and
    // becomes 1.0, past the body, while 0.5 ends before it and becomes 0.2.
    Line line = Line::makeLineFromTwoPoints( posBall, posBall + velDes );
    VecPosition posBodyProj = line.getPointOnLineClosestTo( posAgent );
    double dDist = posBall.getDistanceTo( posBodyProj );
    if( dDist <= velDes.getMagnitude( ) )
      dDist += dSizes;
    else
      dDist -= dSizes;
    Log.log( 101, "kick results in collision, change velDes from (%f,%f)",
             velDes.getX( ), velDes.getY( ) );
    velDes.setMagnitude( dDist );
  }

  Log.log( 101, "ball (%f,%f), agent (%f,%f), to (%f,%f) ang %f %f",
           posBall.getX( ), posBall.getY( ), posAgent.getX( ), posAgent.getY( ),
           posTarget.getX( ), posTarget.getY( ), WM->getAgentGlobalBodyAngle( ),
           WM->getAgentGlobalNeckAngle( ) );
  Log.log( 101, "relpos body (%f,%f), vel. ball:(%f,%f) dist: %f (%f,%f,%f)",
           WM->getRelativeAngle( OBJECT_BALL, true ),
           WM->getRelativeDistance( OBJECT_BALL ), velBall.getX( ),
           velBall.getY( ), SS->getKickableMargin( ), SS->getBallSize( ),
           SS->getPlayerSize( ), SS->getMaximalKickDist( ) );

  // Stays large when no opponent is found, so the kick may then take its time.
  double dDistOpp = 1000.0;
  WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDistOpp, -1.0 );

  // The wished speed is one the ball can have, so the remaining question is whether the kick has
  // enough power for it from where the ball lies.
  if( velDes.getMagnitude( ) <= SS->getBallSpeedMax( ) )
  {
    double dPower = kickPowerForSpeed( WM, ( velDes - velBall ).getMagnitude( ) );
    // A small lack of power is tolerated, and a larger one when an opponent is within 2 m. With a
    // maximum of 100, a need of 120 leads to a better ball position when the opponent is 5 m away
    // but to an immediate kick when it is 1 m away; above 130 the ball is repositioned in both
    // cases.
    if( dPower > 1.05 * dMaxPower &&
        ( dDistOpp >= 2.0 || dPower > 1.3 * dMaxPower ) )
    {
      if( bMayPrepare )
      {
        Log.log( 101, "point good, but reposition ball since need %f", dPower );
        bPrepares = true;
        // Angle 0 puts the ball straight ahead of the body, and the small ratio puts it close to
        // it, for a stronger kick in the next cycle.
        return kickBallCloseToBody( 0, 0.16 );
      }
      Log.log( 101, "point good, kick now although need %f", dPower );
      return accelerateBallToVelocity( velDes );
    }
    Log.log( 101, "point good and can reach point %f", dPower );
    return accelerateBallToVelocity( velDes );
  }

  const double dRate   = WM->getActualKickPowerRate( );
  const double dSpeed  = dRate * dMaxPower;
  const AngDeg angDes  = velDes.getDirection( );
  const double tmp     = perpendicularPart( velBall, angDes );
  // The speed the ball would get from a full kick that cancels its sideways motion. With direction
  // 0, a ball velocity of (0.5, 0.5) and a kick worth 1.0, the kick at -30 adds (0.87, -0.5),
  // which gives a speed of 1.37.
  const double dSpeedPred =
    ( VecPosition( dSpeed, angDes - perpendicularCorrection( tmp, dSpeed ),
                   POLAR ) + velBall ).getMagnitude( );
  if( dSpeedPred > PS->getPlayerWhenToKick( ) * SS->getBallAccelMax( ) )
  {
    Log.log( 101, "pos (%f,%f) too far, but can acc ball good to %f k=%f,%f",
             posTarget.getX( ), posTarget.getY( ), dSpeedPred, dSpeed, dRate );
    return accelerateBallToVelocity( velDes );
  }
  // Without leave to prepare, the best kick possible now goes out although the ball will not reach
  // the target with the wished speed.
  if( !bMayPrepare )
  {
    Log.log( 101, "point too far, kick now to %f", dSpeedPred );
    return accelerateBallToVelocity( velDes );
  }
  bPrepares = true;
  // The present kick rate is compared with the best one. If the ball already lies well, stopping
  // it is enough and the next kick will be strong; if not, it has to be moved to a better spot.
  if( dRate > PS->getPlayerWhenToKick( ) * SS->getKickPowerRate( ) )
  {
    Log.log( 101, "point too far, freeze ball" );
    return freezeBall( );
  }
  Log.log( 101, "point too far, reposition ball (k_r = %f)",
           dRate / SS->getKickPowerRate( ) );
  return kickBallCloseToBody( 0, 0.16 );
}

SoccerCommand BasicPlayer::turnWithBallTo( AngDeg ang, AngDeg,
                                           double ) const
{
  const double  dMaxKickDist = SS->getMaximalKickDist( );
  const double  dBallSpeed   = WM->getBallSpeed( );
  // Takes the first that works: turn when the ball stays kickable, collide with it, stop it, or
  // kick it to the side the agent wants to turn to. A turn may thus take several calls in
  // successive cycles.
  SoccerCommand soc = turnBodyToPoint( WM->getAgentGlobalPosition( ) +
                                       VecPosition( 1.0, ang, POLAR ), 1 );
  VecPosition posAgentPred = WM->predictAgentPosAfterCommand( soc );
  VecPosition posBallPred  = WM->predictPosAfterNrCycles( OBJECT_BALL, 1.0,
                                                          100, nullptr,
                                                          nullptr, true );
  const double dDist = posAgentPred.getDistanceTo( posBallPred );
  // A ball that hardly moves may lie further out, up to 0.9 of the kick distance, since its
  // predicted position is less uncertain.
  if( dDist < 0.8 * dMaxKickDist ||
      ( dDist < 0.9 * dMaxKickDist && dBallSpeed < 0.1 ) )
  {
    Log.log( 101, "turnWithBall: turn since ball will be kickable in t+1" );
    return soc;
  }

  SoccerCommand socCollide = collideWithBall( );
  if( isLegal( socCollide ) )
  {
    Log.log( 101, "turnWithBall: collide with ball" );
    return socCollide;
  }

  // The ball's present position is compared with the agent's next one, because a stopped ball
  // stays about where it is now. A ball at 0.1 or slower gains nothing from being stopped.
  posAgentPred = WM->predictAgentPos( 1, 0 );
  if( posAgentPred.getDistanceTo( WM->getBallPos( ) ) < 0.8 * dMaxKickDist &&
      dBallSpeed > 0.1 )
  {
    Log.log( 101, "turnWithBall: freeze ball" );
    return freezeBall( );
  }

  Log.log( 101, "turnWithBall: kick ball close to desired turnangle %f", ang );
  // ang is a global direction, while kickBallCloseToBody wants one relative to the body.
  return kickBallCloseToBody(
    VecPosition::normalizeAngle( ang - WM->getAgentGlobalBodyAngle( ) ), 0.16 );
}

// ======================================================== low-level skills

SoccerCommand BasicPlayer::moveToPosAlongLine( VecPosition pos, AngDeg ang,
                                               double dDistThr, int iSign,
                                               AngDeg angThr,
                                               AngDeg angCorr ) const
{
  // Walks along the line through pos with direction ang. dDist is how far the agent is off that
  // line, dDiff how far it still has to go along it; the first may bend the wished direction, the
  // second decides about the dash.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  Line        l       = Line::makeLineFromPositionAndAngle( pos, ang );
  VecPosition posProj = l.getPointOnLineClosestTo( posAgent );
  double      dDist   = posAgent.getDistanceTo( posProj );
  double      dDiff   = pos.getDistanceTo( posProj );

  if( dDist > dDistThr )
  {
    // turn the wished direction a little towards the line
    const VecPosition posCentre( 0, 0 );
    // Whether the line lies further from the field's centre than the agent tells to which side to
    // correct. A keeper at x = -49 with the line at x = -50, ang 90, iSign 1 and angCorr 12 gets
    // 102 degrees, which leads it back towards x = -50.
    Line m = Line::makeLineFromTwoPoints( posCentre, posAgent );
    VecPosition posIntersect = m.getIntersection( l );
    int iSide = ( posIntersect.getDistanceTo( posCentre ) >
                  posAgent.getDistanceTo( posCentre ) ) ? 1 : -1;
    iSign = iSide * iSign;
    ang   = ang + angCorr * iSign;
  }

  Log.log( 553, "y difference to defend point %f", dDiff );
  // The body has to be nearly aligned before any dash, because dashToPoint does not turn. The
  // correction above is already contained in ang here.
  if( std::fabs( VecPosition::normalizeAngle( ang - angBody ) ) > angThr )
  {
    Log.log( 553, "angle differs too much body = %f, des = %f", angBody, ang );
    return turnBodyToPoint( posAgent + VecPosition( 1.0, ang, POLAR ), 1 );
  }

  // This is the ball's distance from the centre of the field, not from the agent. With the ball
  // within 30 m of it, gaps above 0.3 m are closed; up to 60 m, those above 0.6 m; from 60 m on no
  // dash is given. CMD_ILLEGAL then means that the agent can stay where it is.
  const double dBall = WM->getBallPos( ).getDistanceTo( VecPosition( 0, 0 ) );
  if( ( dBall < 60 && dDiff > 0.6 ) || ( dBall < 30 && dDiff > 0.3 ) )
    return dashToPoint( pos, 1 );
  return SoccerCommand( CMD_ILLEGAL );
}

// ===================================================== interception skills

SoccerCommand BasicPlayer::intercept( bool isGoalie ) const
{
  // The goalkeeper takes a close interception at once. For a field player it is just a candidate
  // that is handed to predictCommandToInterceptBall, which has the last word.
  SoccerCommand soc = isGoalie ? interceptCloseGoalie( ) : interceptClose( );
  if( isGoalie && isLegal( soc ) )
  {
    Log.log( 502, "intercept in two cycles" );
    return soc;
  }

  const ObjectT objAgent = WM->getAgentObjectType( );
  Log.log( 608, "start intercept, obj %d", static_cast<int>( objAgent ) );
  SoccerCommand soc2 = WM->predictCommandToInterceptBall( objAgent, soc,
                                                          nullptr, nullptr,
                                                          nullptr, nullptr,
                                                          nullptr );
  // A turn along the x axis stands in when no interception is found, so callers get a legal
  // command in either case.
  if( !isLegal( soc2 ) )
    return turnBodyToPoint( WM->getAgentGlobalPosition( ) + VecPosition( 1, 0 ),
                            1 );
  return soc2;
}

namespace
{

// The state of the agent simulated towards a ball position seen from posMe:
// at most five turns, then full dashes for the rest of iCycles. Returns the
// number of turns; the final position goes to *posEnd.
int simulateTurnsAndDashes( const WorldModel *WM, const ServerSettings *SS,
                            const PlayerSettings *PS, VecPosition posMe,
                            VecPosition posBall, int iCycles,
                            VecPosition *posEnd )
{
  const ObjectT objAgent = WM->getAgentObjectType( );
  VecPosition   pos      = WM->getAgentGlobalPosition( );
  VecPosition   vel      = WM->getAgentGlobalVelocity( );
  AngDeg        angBody  = WM->getAgentGlobalBodyAngle( );
  AngDeg        angNeck  = WM->getAgentGlobalNeckAngle( );
  Stamina       sta      = WM->getAgentStamina( );
  const AngDeg  angTo    = ( posBall - posMe ).getDirection( );

  // The wished direction is fixed before the simulation and measured from posMe, not from the
  // position reached while turning.
  AngDeg ang    = VecPosition::normalizeAngle( angTo - angBody );
  int    iTurns = 0;
  while( std::fabs( ang ) > PS->getPlayerWhenToTurnAngle( ) && iTurns < 5 )
  {
    iTurns++;
    WM->predictStateAfterTurn(
      WM->getAngleForTurn( ang, vel.getMagnitude( ), OBJECT_ILLEGAL ),
      &pos, &vel, &angBody, &angNeck, objAgent, &sta );
    ang = VecPosition::normalizeAngle( angTo - angBody );
  }
  // The turns use up cycles too: with iCycles 6 and two turns, four dashes are left. When the
  // turns take up all the cycles, no dash is simulated and *posEnd is where the turns left the
  // agent.
  for( int j = iTurns; j < iCycles; j++ )
    WM->predictStateAfterDash( SS->getMaxPower( ), &pos, &vel, &sta, angBody,
                               objAgent );
  *posEnd = pos;
  return iTurns;
}

// Where the agent comes to rest if it does nothing.
VecPosition getRollOutPoint( const WorldModel *WM, const ServerSettings *SS )
{
  // Without commands the speed shrinks by the decay each cycle, so the remaining way is v / (1 -
  // decay). A speed of 0.6 with a decay of 0.4 gives 1.0 m.
  return WM->getAgentGlobalPosition( ) +
         VecPosition( Geometry::getSumInfGeomSeries( WM->getAgentSpeed( ),
                                                     SS->getPlayerDecay( ) ),
                      WM->getAgentGlobalVelocity( ).getDirection( ), POLAR );
}

}  // namespace

VecPosition BasicPlayer::getActiveInterceptionPointBall( int *iCyclesBall,
                                                         bool isGoalie ) const
{
  int  iDummy;
  int &iCycles = iCyclesBall ? *iCyclesBall : iDummy;

  double dMaxDist = SS->getMaximalKickDist( );
  if( isGoalie )
  {
    // The keeper goes out only for a ball that will be in its own penalty area 45 cycles from now.
    // Otherwise the cycle count is -1, and the position (0, 0) returned with it means nothing;
    // check the count first.
    if( !WM->isInOwnPenaltyArea(
           WM->predictPosAfterNrCycles( OBJECT_BALL, 45, 100, nullptr,
                                        nullptr, true ) ) )
    {
      iCycles = -1;
      return VecPosition( 0, 0 );
    }
    dMaxDist = SS->getCatchableAreaL( );
  }

  // Distances are measured from where the agent would roll to rest, so its present motion does not
  // count as a way it still has to run.
  const VecPosition posMe = getRollOutPoint( WM, SS );
  VecPosition posBall;
  iCycles = getFirstReachableCycle(
    WM, PS->getPlayerWhenToIntercept( ), posMe, dMaxDist,
    [ this ]( int i )
    {
      return WM->predictPosAfterNrCycles( OBJECT_BALL, i + 1, 100, nullptr,
                                          nullptr, true );
    },
    [ this, &posMe ]( int i, VecPosition posBallNow, VecPosition &pos )
    {
      const int iTurns = simulateTurnsAndDashes( WM, SS, PS, posMe,
                                                 posBallNow, i, &pos );
      if( iTurns > 1 )
        Log.log( 502, "nr of turns needed: %d", iTurns );
      return true;
    },
    &posBall );
  return posBall;
}

VecPosition BasicPlayer::getInterceptionPointBall( int *iMinCyclesBall,
                                                   bool isGoalie ) const
{
  // These two times are kept between calls so that the choice stays stable. timeLastMinCycles is
  // the absolute time of the interception last chosen, timeLastIntercepted the time of the last
  // call; both are shared by all objects of the process.
  static Time timeLastMinCycles( -1, 0 );
  static Time timeLastIntercepted( -1, 0 );

  int  iDummy;
  int &iMinCycles = iMinCyclesBall ? *iMinCyclesBall : iDummy;
  const Time now = WM->getCurrentTime( );

  // After more than two cycles without a call the earlier choice is forgotten, since the situation
  // it was made for is over.
  if( now - timeLastIntercepted > 2 )
    timeLastMinCycles.updateTime( -1 );
  timeLastIntercepted = now;
  // 100 stands for "nothing reachable found yet" and is tested as such in the loop.
  iMinCycles = 100;

  if( isGoalie )
    return getActiveInterceptionPointBall( &iMinCycles, true );

  const VecPosition posMe    = getRollOutPoint( WM, SS );
  const double      dMaxDist = SS->getMaximalKickDist( );
  int     iCyclesOpp = 100;
  ObjectT objOpp = WM->getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                          &iCyclesOpp );
  Log.log( 501, "closest opponent can get to ball in %d cycles", iCyclesOpp );
  const bool bBeforeGoal = WM->isBeforeGoal( WM->getAgentGlobalPosition( ) );
  // In front of the goal the opponent's arrival time is replaced by a fixed 20 cycles, which sets
  // both the length of the search and the comparisons below.
  if( bBeforeGoal )
    iCyclesOpp = 20;

  double dBestX     = -100;
  int    iFirstBall = -100;
  int    i          = 2;
  bool   bExamined  = false;
  // The search ends at the player's own limit or two cycles after the opponent reaches the ball,
  // whichever comes first. If the limit is below 2 the body does not run and bExamined stays
  // false.
  for( ; i <= PS->getPlayerWhenToIntercept( ) && i <= iCyclesOpp + 2; i++ )
  {
    bExamined = true;
    VecPosition posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, i, 100,
                                                       nullptr, nullptr, true );
    // A cheap test that spares the simulation: points too far away even at top speed are dropped,
    // as are points outside the field with its margin of 1.0.
    if( posMe.getDistanceTo( posBall ) / SS->getPlayerSpeedMax( ) >
          i + dMaxDist ||
        !WM->isInField( posBall, 1.0 ) )
      continue;

    VecPosition pos;
    int iTurns = simulateTurnsAndDashes( WM, SS, PS, posMe, posBall, i, &pos );
    // A point counts as reachable when the agent ends within kick distance of the ball, or when it
    // has run far enough to have come past it, which happens because the simulated dashes go on at
    // full power.
    if( !( pos.getDistanceTo( posBall ) < dMaxDist ||
           pos.getDistanceTo( posMe ) >
             posBall.getDistanceTo( posMe ) - dMaxDist ) )
      continue;

    Log.log( 501, "can intercept in %d cycles %d turns, ball %f best %f", i,
             iTurns, posBall.getX( ), dBestX );
    // The first reachable cycle is the default choice and also the reference for how much later a
    // better point may be.
    if( iMinCycles == 100 )
    {
      iMinCycles = i;
      iFirstBall = i;
    }
    // If at cycle 100 the point 8 cycles ahead was chosen, 108 was stored; at cycle 101 the point
    // with i = 7 matches and is taken again if it is still reachable. Without this the agent could
    // swing between two points of similar value and lose time turning.
    if( timeLastMinCycles == now + i )
    {
      Log.log( 501, "choose old interception point %d", i );
      iMinCycles = i;
      return posBall;
    }
    // With no opponent to beat, the first reachable point stands; the loop goes on just to find
    // the earlier choice again.
    if( objOpp == OBJECT_ILLEGAL )
      continue;
    if( !bBeforeGoal )
    {
      // Prefers the reachable point furthest up the field that lies clear of the boundaries and is
      // reached before the opponent. In the own quarter (x up to -26.25) it may come at most two
      // cycles after the first one: with a first cycle of 5, up to 7.
      if( posBall.getX( ) >= dBestX && std::fabs( posBall.getY( ) ) < 32 &&
          std::fabs( posBall.getX( ) ) < 50 &&
          ( posBall.getX( ) > -26.25 || i < iFirstBall + 3 ) &&
          iCyclesOpp - i > 0 )
      {
        iMinCycles = i;
        dBestX     = posBall.getX( );
        Log.log( 501, "update best cycles to %d, opp diff %d", i,
                 iCyclesOpp - i );
      }
    }
    else if( std::fabs( posBall.getY( ) ) < std::fabs( dBestX ) &&
             i < iFirstBall + 3 && iCyclesOpp - i > 1 )
    {
      iMinCycles = i;
      dBestX     = std::fabs( posBall.getY( ) );
      Log.log( 501, "update best cycles in goalarea to %d, opp %d", i,
               iCyclesOpp );
    }
  }

  // Nothing was examined, or the loop ran to its end at the opponent's limit without a point
  // before the opponent. The agent then heads for the place where the opponent gets the ball. With
  // an opponent time of 10 the loop examines up to 12 and leaves i at 13.
  if( !bExamined ||
      ( i == iCyclesOpp + 3 && iMinCycles > iCyclesOpp ) )
  {
    Log.log( 501, "move to interception point closest opp." );
    iMinCycles = iCyclesOpp;
  }

  VecPosition posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, iMinCycles,
                                                     100, nullptr, nullptr,
                                                     true );
  Log.log( 501, "choose: %d", iMinCycles );
  // Stored as an absolute time, because the number of cycles ahead shrinks with every cycle that
  // passes.
  timeLastMinCycles = now + iMinCycles;
  return posBall;
}

// =================================================== ball-handling skills

namespace
{

// The length of a dribble kick by kind, a little longer with an opponent
// close by so that the ball gets away from it.
double dribbleKickLength( DribbleT dribbleT, bool bOpponentClose )
{
  switch( dribbleT )
  {
    case DRIBBLE_WITHBALL: return bOpponentClose ? 4.8 : 4.0;
    case DRIBBLE_SLOW:     return bOpponentClose ? 6.0 : 5.0;
    case DRIBBLE_FAST:     return bOpponentClose ? 12.0 : 10.0;
    default:               return 0.0;
  }
}

// pos with |y| at most dMaxY and |x| at most dMaxX.
VecPosition clipToBox( VecPosition pos, double dMaxX, double dMaxY )
{
  // The coordinates are cut one by one, so the direction may change: (55, -40) with limits 49.5
  // and 31 becomes (49.5, -31).
  if( std::fabs( pos.getY( ) ) > dMaxY )
    pos.setY( dMaxY * sign( pos.getY( ) ) );
  if( std::fabs( pos.getX( ) ) > dMaxX )
    pos.setX( dMaxX * sign( pos.getX( ) ) );
  return pos;
}

}  // namespace

SoccerCommand BasicPlayer::dribble( AngDeg ang, DribbleT dribbleT ) const
{
  // First brings body and ball into the dribble direction, then kicks the ball ahead. Running
  // after it is covered by the comparison with intercept at the end.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  if( std::fabs( VecPosition::normalizeAngle(
        ang - WM->getAgentGlobalBodyAngle( ) ) ) > PS->getDribbleAngThr( ) )
    return turnWithBallTo( ang, PS->getTurnWithBallAngThr( ),
                           PS->getTurnWithBallFreezeThr( ) );

  double dDistOpp = 0.0;
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                WM->getAgentObjectType( ),
                                                &dDistOpp, -1.0 );
  const double dLength =
    dribbleKickLength( dribbleT, objOpp != OBJECT_ILLEGAL && dDistOpp < 1.5 );
  const VecPosition posDribble =
    clipToBox( posAgent + VecPosition( dLength, ang, POLAR ), 49.5, 31.0 );

  const SoccerCommand soc  = kickTo( posDribble, 0.5 );
  const SoccerCommand soc2 = intercept( false );
  // A kick below 7 would hardly move the ball, so the cycle is better spent running after it,
  // unless that would make the agent bump into the ball.
  if( soc.dPower < 7.0 && !WM->isCollisionAfterCommand( soc2 ) )
  {
    Log.log( 560, "wanted to dribble, but only small kick %f", soc.dPower );
    return soc2;
  }
  return soc;
}

SoccerCommand BasicPlayer::directPass( VecPosition pos, PassT passType ) const
{
  if( passType == PASS_NORMAL )
    return kickTo( pos, PS->getPassEndSpeed( ) );
  if( passType == PASS_FAST )
    return kickTo( pos, PS->getFastPassEndSpeed( ) );
  return SoccerCommand( CMD_ILLEGAL );
}

SoccerCommand BasicPlayer::leadingPass( ObjectT o, double dDist,
                                        DirectionT dir ) const
{
  // The pass goes dist metres to the wished side of the object. DIR_ILLEGAL and DIR_CENTER give a
  // pass straight at its position.
  VecPosition posShoot = WM->getGlobalPosition( o );
  if( dir != DIR_ILLEGAL && dir != DIR_CENTER )
    posShoot += VecPosition( dDist, SoccerTypes::getAngleFromDirection( dir ),
                             POLAR );
  return kickTo( posShoot, PS->getPassEndSpeed( ) );
}

SoccerCommand BasicPlayer::throughPass( ObjectT o, VecPosition posEnd,
                                        AngDeg *angMax ) const
{
  // The shooting point has to be known first, because the end speed depends on how long o needs to
  // get there.
  const VecPosition posShoot = getThroughPassShootingPoint( o, posEnd, angMax );
  return kickTo( posShoot, getEndSpeedForPass( o, posShoot ) );
}

VecPosition BasicPlayer::getThroughPassShootingPoint( ObjectT objTeam,
                                                      VecPosition posEnd,
                                                      AngDeg *angMax ) const
{
  return getShootPositionOnLine( WM->getGlobalPosition( objTeam ), posEnd,
                                 angMax );
}

VecPosition BasicPlayer::getShootPositionOnLine( VecPosition p1,
                                                 VecPosition p2,
                                                 AngDeg *angLargest ) const
{
  const VecPosition posBall = WM->getBallPos( );
  const Line   line    = Line::makeLineFromTwoPoints( p1, p2 );
  // Limits how far from the ball opponents matter for the search: no further than the end of the
  // line and no further than the configured distance.
  const double dRadius = std::min( posBall.getDistanceTo( p2 ),
                                   PS->getClearBallOppMaxDist( ) );
  const AngDeg a1 = ( p1 - posBall ).getDirection( );
  const AngDeg a2 = ( p2 - posBall ).getDirection( );
  // The two directions are passed in ascending order, whichever end of the line they belong to; p1
  // at 30 and p2 at -20 give the range from -20 to 30. The shot is then aimed at the point where
  // the widest gap meets the line.
  const AngDeg angShoot = WM->getDirectionOfWidestAngle(
    posBall, std::min( a1, a2 ), std::max( a1, a2 ), angLargest, dRadius );
  return line.getIntersection(
    Line::makeLineFromPositionAndAngle( posBall, angShoot ) );
}

double BasicPlayer::getEndSpeedForPass( ObjectT o, VecPosition posPass ) const
{
  const double dDist = WM->getBallPos( ).getDistanceTo( posPass );
  // The pass should arrive together with the receiver. So the first speed is chosen to cover the
  // distance in the cycles o needs, cut to the ball's top speed, and the end speed is what is left
  // of it.
  const int    iCycles = WM->predictNrCyclesToPoint( o, posPass );
  const double dFirst = std::min( WM->getFirstSpeedFromDist( dDist, iCycles,
                                                             -1.0 ),
                                  SS->getBallSpeedMax( ) );
  const double dEnd = WM->getEndSpeedFromFirstSpeed( dFirst, iCycles );
  // This upper limit is tested first and so also holds for receivers that need more than 10
  // cycles. Below it, the end speed is at least 0.6 and exactly 0.6 for those long runs, so that
  // the ball does not die before them.
  if( dEnd > PS->getPassEndSpeed( ) )
    return PS->getPassEndSpeed( );
  if( dEnd < 0.6 || iCycles > 10 )
    return 0.6;
  return dEnd;
}

SoccerCommand BasicPlayer::outplayOpponent( ObjectT o, VecPosition pos,
                                            VecPosition *posTo ) const
{
  // Plays the ball past opponent o towards pos, to a point the agent reaches first. The point is
  // set along the line to pos, then checked against the opponents and the field corners; the first
  // check that fails gives CMD_ILLEGAL.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const double dMaxDist = ( posAgent.getX( ) > 30 ) ? 10.0 : 12.0;
  const AngDeg ang      = ( pos - posAgent ).getDirection( );
  const Line   l        = Line::makeLineFromPositionAndAngle( posAgent, ang );
  const VecPosition posOpp  = WM->getGlobalPosition( o );
  const VecPosition posProj = l.getPointOnLineClosestTo( posOpp );
  const double dDistOpp   = posOpp.getDistanceTo( posProj );
  const double dDistAgent = posAgent.getDistanceTo( posProj );

  // The distance along l at which agent and opponent are equally far away.
  // An opponent level with the agent is never as close to a point ahead as
  // the agent is, unless it stands on the agent's spot.
  double dCalcDist;
  // For an opponent h off the line and d ahead along it, the equally distant point x satisfies x *
  // x = h * h + (x - d) * (x - d). With h = 3 and d = 4 that is (9 - 16) / 8 + 4 = 3.125. A d of
  // zero would divide by zero and has its own case.
  if( o == OBJECT_ILLEGAL )
    dCalcDist = dMaxDist;
  else if( dDistAgent < EPSILON )
    dCalcDist = ( dDistOpp < EPSILON ) ? 0.0 : dMaxDist;
  else
    dCalcDist = ( dDistOpp * dDistOpp - dDistAgent * dDistAgent ) /
                ( 2 * dDistAgent ) + dDistAgent;

  const int iOppNr = SoccerTypes::getIndex( o ) + 1;
  Log.log( 552, "outplay opponent %d, calc: %f, opp: %f, agent:  %f", iOppNr,
           dCalcDist, dDistOpp, dDistAgent );
  Log.log( 560, "outplay opponent %d, calc: %f, opp: %f, agent:  %f", iOppNr,
           dCalcDist, dDistOpp, dDistAgent );

  const double dDistPos = posAgent.getDistanceTo( pos );
  double dShoot;
  // A near meeting point is accepted only if the opponent is clearly further from the line than
  // the agent is from passing it: h = 5 and d = 4 give 5.125, and 4.7 > 4 lets the ball be played.
  // For a far meeting point the ball stays 2.5 m short of it, so that the agent gets there first.
  if( dCalcDist <= 7.0 )
  {
    if( !( dDistOpp - 0.3 > dDistAgent ) )
      return SoccerCommand( CMD_ILLEGAL );
    dShoot = std::min( dMaxDist, dDistPos );
  }
  else
    dShoot = std::min( std::min( dMaxDist, dDistPos ), dCalcDist - 2.5 );
  const VecPosition posShoot = posAgent + VecPosition( dShoot, ang, POLAR );

  // A ball played 2.5 m or less does not get past anybody.
  if( posAgent.getDistanceTo( posShoot ) <= 2.5 )
  {
    Log.log( 552, "calculated point too close" );
    Log.log( 560, "calculated point too close (%f,%f)", posShoot.getX( ),
             posShoot.getY( ) );
    return SoccerCommand( CMD_ILLEGAL );
  }
  // An opponent inside the cone from the agent to the point could intercept the ball on its way.
  if( WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, PS->getConeWidth( ),
                            posAgent, posShoot ) != 0 )
  {
    Log.log( 552, "outplay: is opponent in cone" );
    Log.log( 560, "outplay: is opponent in cone (%f,%f)", posShoot.getX( ),
             posShoot.getY( ) );
    return SoccerCommand( CMD_ILLEGAL );
  }
  // The circle around the point passes through the agent, so whoever is inside is nearer to the
  // point than the agent is. One such player, which may be o itself, is tolerated.
  if( WM->getNrInSetInCircle( OBJECT_SET_OPPONENTS,
        Circle( posShoot, posShoot.getDistanceTo( posAgent ) ) ) >= 2 )
  {
    Log.log( 552, "outplay: nr of opp in circle > 1" );
    Log.log( 560, "outplay: nr of opp in circle > 1" );
    return SoccerCommand( CMD_ILLEGAL );
  }
  // The opponent's body direction is used only when it was seen less than three cycles ago. If o
  // already faces the point within 30 degrees it needs no turn and counts as 1 m closer: 8 m away
  // it is compared as 7 m.
  if( o != OBJECT_ILLEGAL &&
      WM->getCurrentCycle( ) - WM->getTimeGlobalAngles( o ).getTime( ) < 3 )
  {
    double dOpp = posOpp.getDistanceTo( posShoot );
    const AngDeg angDiff = VecPosition::normalizeAngle(
      ( posShoot - posOpp ).getDirection( ) - WM->getGlobalBodyAngle( o ) );
    if( std::fabs( angDiff ) < 30 )
      dOpp -= 1.0;
    if( !( posAgent.getDistanceTo( posShoot ) < dOpp ) )
    {
      Log.log( 560, "outplay: opponent closer" );
      return SoccerCommand( CMD_ILLEGAL );
    }
  }
  // Refuses points in the corners of the field, where the agent would have little room to go on.
  if( std::fabs( posShoot.getX( ) ) > 46.5 &&
      std::fabs( posShoot.getY( ) ) > 29 )
    return SoccerCommand( CMD_ILLEGAL );

  // Written only once every check has passed; on CMD_ILLEGAL the caller's value is unchanged.
  if( posTo != nullptr )
    *posTo = posShoot;
  return kickTo( posShoot, 0.5 );
}

SoccerCommand BasicPlayer::clearBall( ClearBallT type, SideT s,
                                      AngDeg *angMax ) const
{
  // getClearBallKick sets both values only when it returns true, so they are not used after a
  // false.
  VecPosition posShoot;
  double      dEndSpeed = 0.0;
  if( !getClearBallKick( type, s, angMax, &posShoot, &dEndSpeed ) )
    return SoccerCommand( CMD_ILLEGAL );
  return kickTo( posShoot, dEndSpeed );
}

bool BasicPlayer::getClearBallKick( ClearBallT type, SideT s, AngDeg *angMax,
                                    VecPosition *posShoot,
                                    double *dEndSpeed ) const
{
  // The ball is cleared through a segment between two points, in the direction with the widest gap
  // between the opponents. The kind of clearing places the segment, s may narrow it to one side,
  // and the crossing of the direction with the segment becomes the target.
  const VecPosition posBall = WM->getBallPos( );
  const double c = PS->getClearBallDist( );
  VecPosition  posLeft, posRight;
  double       dSpeed;
  switch( type )
  {
    case CLEAR_BALL_DEFENSIVE:
      // Left is negative y. With c = 15 the segment on the halfway line runs from (0, -19) to (0,
      // 19), and the offensive one from (21, -19) to (21, 19).
      posLeft.setVecPosition( 0, c - 34 );
      posRight.setVecPosition( 0, 34 - c );
      dSpeed = 0.5;
      break;
    case CLEAR_BALL_OFFENSIVE:
      posLeft.setVecPosition( 36 - c, c - 34 );
      posRight.setVecPosition( 36 - c, 34 - c );
      dSpeed = 0.25;
      break;
    case CLEAR_BALL_OFFENSIVE_SIDE:
      posLeft.setVecPosition( 36 - c, -26 );
      posRight.setVecPosition( 36 - c, 26 );
      dSpeed = ( posBall.getX( ) <= 20 ) ? 2.7 : 1.2;
      break;
    case CLEAR_BALL_GOAL:
    {
      // The segment for this kind lies on y = 0. A ball on that axis sees both ends along the same
      // line, so there is no angle to search.
      if( posBall.getY( ) == 0 )
        return false;
      // The near end is 10 m behind the ball but not below x = 34: a ball at x = 40 gives 34, one
      // at 48 gives 38.
      const VecPosition posNear( std::max( posBall.getX( ) - 10, 34.0 ), 0 );
      const VecPosition posFar( 47.5, 0 );
      // The ends are swapped by the ball's side so that angLeft stays the smaller angle. From (40,
      // 10) they are about -121 and -53 degrees; from (40, -10) about 53 and 121.
      posLeft   = ( posBall.getY( ) > 0 ) ? posNear : posFar;
      posRight  = ( posBall.getY( ) > 0 ) ? posFar : posNear;
      dSpeed    = SS->getBallSpeedMax( );
      break;
    }
    default:
      return false;
  }

  // Narrows the segment to the wished side by moving the end of the other side to the middle, or
  // to 15 m out on the wished side for the side clearing. Any other value of s leaves the full
  // width.
  if( type != CLEAR_BALL_GOAL )
  {
    const double dSideY = ( type == CLEAR_BALL_OFFENSIVE_SIDE ) ? 15.0 : 0.0;
    if( s == SIDE_RIGHT )
      posLeft.setY( dSideY );
    else if( s == SIDE_LEFT )
      posRight.setY( -dSideY );
  }

  const AngDeg angLeft  = ( posLeft - posBall ).getDirection( );
  const AngDeg angRight = ( posRight - posBall ).getDirection( );
  // For the goal kind opponents matter as far as the further end of the segment; the others use
  // the configured distance.
  const double dDist = ( type == CLEAR_BALL_GOAL )
    ? std::max( posBall.getDistanceTo( posRight ),
                posBall.getDistanceTo( posLeft ) )
    : PS->getClearBallOppMaxDist( );
  const AngDeg ang = WM->getDirectionOfWidestAngle( posBall, angLeft,
                                                    angRight, angMax, dDist );
  *posShoot = Line::makeLineFromPositionAndAngle( posBall, ang )
                .getIntersection( Line::makeLineFromTwoPoints( posLeft,
                                                               posRight ) );
  *dEndSpeed = dSpeed;
  Log.log( 560, "angLeft %f, right %f, best %f point (%f,%f)", angLeft,
           angRight, ang, posShoot->getX( ), posShoot->getY( ) );
  return true;
}

SoccerCommand BasicPlayer::holdBall( ) const
{
  // Shields the ball by keeping the agent's body between it and the closest opponent.
  double dDist = 0.0;
  const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                OBJECT_BALL, &dDist, -1.0 );
  const VecPosition posOpp = WM->getGlobalPosition( objOpp );
  // The direction away from the opponent, relative to the body. With the opponent at 0 and the
  // body at 90 it is 0 + 180 - 90 = 90.
  const AngDeg ang = VecPosition::normalizeAngle(
    ( posOpp - WM->getAgentGlobalPosition( ) ).getDirection( ) + 180 -
    WM->getAgentGlobalBodyAngle( ) );
  // The ratio of 0.52 puts the ball further out than the 0.16 used before a strong kick, which
  // also keeps it further from the opponent.
  return kickBallCloseToBody( ang, 0.52 );
}

VecPosition BasicPlayer::getDribblePoint( DribbleT dribble,
                                          double *dDist ) const
{
  double dLength = 0.0, dReport = 0.0;
  switch( dribble )
  {
    case DRIBBLE_WITHBALL: dLength = 5.0;  dReport = 4.0;  break;
    case DRIBBLE_SLOW:     dLength = 8.0;  dReport = 3.8;  break;
    case DRIBBLE_FAST:     dLength = 14.0; dReport = 12.0; break;
    default:               break;
  }
  // Left unwritten for a kind that is not listed, so the caller should set a value beforehand.
  // Such a kind has length 0, and the point starts from the agent's own position.
  if( dLength > 0 && dDist != nullptr )
    *dDist = dReport;

  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const VecPosition pos = posAgent + VecPosition( dLength, angBody, POLAR );
  // A point past |y| = 31 is accepted when the body is within 3 degrees of the x axis, since the
  // agent then runs along the side line and not out over it. Other points outside are replaced by
  // a position inside the field.
  if( ( std::fabs( pos.getY( ) ) > 31 && std::fabs( angBody ) > 3 ) ||
      std::fabs( pos.getX( ) ) > 49.5 )
    return WM->getOuterPositionInField( posAgent, angBody, 2.0, false );
  return pos;
}

// ====================================== marking and goal-line defence

VecPosition BasicPlayer::getMarkingPosition( ObjectT o, double dDist,
                                             MarkT mark ) const
{
  VecPosition pos = WM->getGlobalPosition( o );
  // Marks the object 1 m nearer to the own goal line than it stands, as with x = 10 taken as 9.
  // Close to that line, at -48.5 and below, the shift is left out so that the position does not
  // run off the field.
  if( pos.getX( ) > -48.5 )
    pos.setX( pos.getX( ) - 1 );
  return WM->getMarkingPosition( pos, dDist, mark );
}

SoccerCommand BasicPlayer::mark( ObjectT o, double dDist, MarkT mark ) const
{
  // First gets to the marking position, then watches from there. Marking the ball itself needs no
  // view of a second object, so the agent simply turns to it once it is within 1.5 m.
  const VecPosition posMark  = getMarkingPosition( o, dDist, mark );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );

  if( o == OBJECT_BALL )
  {
    if( posAgent.getDistanceTo( posMark ) < 1.5 )
      return turnBodyToObject( OBJECT_BALL );
    return moveToPos( posMark, 30, 3.0, false, 1 );
  }

  if( posAgent.getDistanceTo( posMark ) < 2.0 )
  {
    // Stand sideways to the opponent, turned towards the ball's side, so
    // that both stay in view.
    const AngDeg angOpp  = ( WM->getGlobalPosition( o ) - posAgent ).getDirection( );
    const AngDeg angBall = ( posBall - posAgent ).getDirection( );
    // With the opponent in direction 0, a ball at 90 lies in the half from 0 to 180 and gives a
    // body angle of 80; a ball at -90 gives -80.
    AngDeg ang = isAngInInterval( angBall, angOpp,
                                  VecPosition::normalizeAngle( angOpp + 180 ) )
                 ? angOpp + 80 : angOpp - 80;
    ang = VecPosition::normalizeAngle( ang );
    Log.log( 513, "mark: turn body to ang %f", ang );
    return turnBodyToPoint( posAgent + VecPosition( 1.0, ang, POLAR ), 1 );
  }

  Log.log( 513, "move to marking position" );
  return moveToPos( posMark, 25, 3.0, false, 1 );
}

SoccerCommand BasicPlayer::defendGoalLine( double dDist ) const
{
  // Guards on a line parallel to the goal line, dDist in front of it. The guard point halves the
  // angle under which the ball sees the goal, so that both sides are equally well covered. The
  // agent first gets onto the line and then moves along it.
  const VecPosition posBall  = WM->getBallPos( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posGoal  = WM->getPosOwnGoal( );
  const double dHalfGoal = SS->getGoalWidth( ) / 2.0;
  // With the goal at x = -52.5 and dDist = 2 the guard line lies at x = -50.5.
  const VecPosition posCenter(
    sign( posGoal.getX( ) ) * ( std::fabs( posGoal.getX( ) ) - dDist ), 0 );
  const Line lineGoal = Line::makeLineFromPositionAndAngle( posCenter, 90 );

  const VecPosition posGoalLeft( posGoal.getX( ), -dHalfGoal );
  const VecPosition posGoalRight( posGoal.getX( ), dHalfGoal );
  // The lines from the ball to the two posts cut the guard line at the ends of the stretch through
  // which a straight shot at the goal has to pass.
  const VecPosition posLeft = lineGoal.getIntersection(
    Line::makeLineFromTwoPoints( posBall, posGoalLeft ) );
  const VecPosition posRight = lineGoal.getIntersection(
    Line::makeLineFromTwoPoints( posBall, posGoalRight ) );

  // The bisector divides the segment in the ratio of the adjacent sides. A
  // ball on the guard line itself leaves no segment to divide.
  const double dDistLeft  = posBall.getDistanceTo( posLeft );
  const double dDistRight = posBall.getDistanceTo( posRight );
  const double dDistLine  = posLeft.getDistanceTo( posRight );
  const double dSides     = dDistLeft + dDistRight;
  VecPosition posDefend = posLeft;
  // With sides of 10 and 20 and a stretch of 6, the point lies 6 * 10 / 30 = 2 from the left end,
  // nearer to the side on which the ball is.
  if( dSides > EPSILON )
    posDefend += VecPosition( 0, dDistLine * dDistLeft / dSides );
  // Standing beyond a post covers nothing, so the guard point stays within the goal's width.
  if( std::fabs( posDefend.getY( ) ) > dHalfGoal )
    posDefend.setY( sign( posDefend.getY( ) ) * dHalfGoal );

  const bool   bBallInPen = WM->isInOwnPenaltyArea( posBall );
  // With the ball in the penalty area the keeper tolerates being 1.5 m off the line, because
  // following the ball sideways is then more urgent than correcting its depth.
  const double dDiff      = bBallInPen ? 1.5 : 0.5;

  if( posAgent.getX( ) >= posDefend.getX( ) + dDiff )
  {
    Log.log( 553, "move backwards to guard point" );
    // Moves with its back to the goal line so that the field stays in view. bMoveBack is true
    // here; the -1.0 for dDistBack has no effect in that case, while in the forward case below it
    // rules out walking backwards.
    return moveToPos( posDefend, 30, -1.0, true, 1 );
  }
  if( posAgent.getX( ) <= posDefend.getX( ) - dDiff )
  {
    Log.log( 553, "move forward to guard point" );
    return moveToPos( posDefend, 30, -1.0, false, 1 );
  }

  // On the line: walk along it, facing across the field; with the ball level
  // with the guard point the keeper keeps the side it faces.
  AngDeg angDes = 90.0 * sign( posBall.getY( ) - posDefend.getY( ) );
  if( std::fabs( posBall.getY( ) - posDefend.getY( ) ) < 0.5 )
    angDes = 90.0 * sign( WM->getAgentGlobalBodyAngle( ) );
  // The sign of the ball's sideways motion decides to which side moveToPosAlongLine corrects the
  // direction when the agent is off the line.
  const int iSign = sign( WM->getGlobalVelocity( OBJECT_BALL ).getY( ) );
  if( !bBallInPen )
  {
    Log.log( 553,
             "move along line, with ball out pen. area (%f,%f)(%f,%f) %f",
             posAgent.getX( ), posAgent.getY( ), posBall.getX( ),
             posBall.getY( ), WM->getConfidence( OBJECT_BALL ) );
    Log.log( 553, "%s", WM->strLastSeeMessage );
    // With the ball outside the area there is time to be exact: 0.5 m off the line and 2 degrees
    // off the direction are corrected already. With the ball inside, the limits are 3.0 m and 7
    // degrees, so that turns do not cost cycles. Both calls give CMD_ILLEGAL when the agent is
    // close enough to the point.
    return moveToPosAlongLine( posDefend, angDes, 0.5, iSign, 2.0, 12.0 );
  }
  Log.log( 553, "move along line, with ball in penalty area x: %f ang %f",
           posAgent.getX( ), angDes );
  return moveToPosAlongLine( posDefend, angDes, 3.0, iSign, 7.0, 12.0 );
}

SoccerCommand BasicPlayer::interceptScoringAttempt( ) const
{
  // The keeper's answer to a shot. It works out where the ball crosses its own line, tries a
  // direct catch, goes for the ball when it is out of position or already passed, and otherwise
  // moves to the crossing point and waits there.
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  const double dHalfGoal = SS->getGoalWidth( ) / 2.0;

  // 1 stands for the goal at x = -52.5, -1 for the one at x = 52.5. In a penalty the goal used may
  // be at either end, so the agent's side is compared with the penalty side.
  int iSide = 1;
  const PlayModeT pm = WM->getPlayMode( );
  if( WM->isPenaltyUs( pm ) || WM->isPenaltyThem( pm ) )
    iSide = ( WM->getSide( ) == WM->getSidePenalty( ) ) ? 1 : -1;

  const Line lineBall = Line::makeLineFromPositionAndAngle(
    posBall, WM->getGlobalVelocity( OBJECT_BALL ).getDirection( ) );
  // A line across the field through the agent, so the crossing point differs from the agent's
  // position in y only and can be reached by moving sideways.
  const Line lineKeeper = Line::makeLineFromPositionAndAngle( posAgent, 90 );
  VecPosition posIntersect = lineBall.getIntersection( lineKeeper );
  bool bInterceptAtSide = false;

  if( std::fabs( posIntersect.getY( ) ) > dHalfGoal )
  {
    // The ball passes the keeper line beside the goal: stop it at the side
    // of the post when the agent is still in front of where it crosses.
    const VecPosition posGoalPost( -iSide * 52.5,
                                   sign( posBall.getY( ) ) * ( dHalfGoal + 0.5 ) );
    posIntersect = lineBall.getIntersection(
      Line::makeLineFromPositionAndAngle( posGoalPost, 0 ) );
    // The ball has to cross the post's line before the goal line, and not nearer to midfield than
    // the agent stands. Otherwise the agent covers the post at its present depth.
    if( std::fabs( posIntersect.getX( ) ) <= std::fabs( posGoalPost.getX( ) ) &&
        std::fabs( posAgent.getX( ) ) <= std::fabs( posIntersect.getX( ) ) )
      bInterceptAtSide = true;
    else
      posIntersect = VecPosition( posAgent.getX( ), posGoalPost.getY( ) );
  }

  // Tried before any positioning, since a ball that can be caught within two cycles needs none.
  const SoccerCommand soc = interceptCloseGoalie( );
  if( soc.commandType != CMD_ILLEGAL )
  {
    Log.log( 553, "close intercept" );
    return soc;
  }

  // More than 8 m in front of the goal line the agent is not guarding the goal, so moving along
  // its own line would not help and it runs for the ball.
  if( 52.5 - std::fabs( posAgent.getX( ) ) > 8.0 )
  {
    Log.log( 553, "I am far away from keeper line: %d %d %f %f",
             static_cast<int>( WM->getSide( ) ),
             static_cast<int>( WM->getSidePenalty( ) ), -iSide * 52.5,
             posAgent.getX( ) );
    return intercept( true );
  }

  // The ball is nearer to the goal line than the agent and at most 2 m outside the goal's width,
  // so waiting on the line no longer stops it.
  if( std::fabs( posAgent.getX( ) ) < std::fabs( posBall.getX( ) ) &&
      std::fabs( posBall.getY( ) ) < dHalfGoal + 2.0 )
  {
    Log.log( 553, "ball heading and ball behind me" );
    return intercept( true );
  }

  if( posAgent.getDistanceTo( posIntersect ) >= 0.5 )
  {
    const AngDeg angTo = ( posIntersect - posAgent ).getDirection( );
    // If the body already points to the side of the crossing point the agent runs forward,
    // otherwise it goes backwards and saves the turn: facing 90 with the point at -90, it walks
    // backwards. At the side of the goal it goes forward in any case.
    if( sign( angTo ) == sign( WM->getAgentGlobalBodyAngle( ) ) ||
        bInterceptAtSide )
    {
      Log.log( 553, "move forward to intersection point keeperline" );
      return moveToPos( posIntersect, 20, SS->getGoalWidth( ), false, 1 );
    }
    Log.log( 553, "move backward to intersection point keeperline" );
    return moveToPos( posIntersect, 20, SS->getGoalWidth( ), true, 1 );
  }

  Log.log( 553, "close to intersection point keeperline" );
  // Within 0.5 m of the crossing point the agent waits and faces the ball, ready to catch it.
  return turnBodyToObject( OBJECT_BALL );
}
