// The skill base: low-level skills (turns, neck turns, dashes, the command
// makers, moving to a point), the kick skills and the interception skills.

#include "BasicPlayer.h"

#include "Logger.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

// The kick power that gives the ball dSpeed from rest. A ball that lies where
// a kick moves it no more (a rate of zero or below) needs more power than any
// kick has; a speed of zero needs none.
double kickPowerForSpeed( const WorldModel *WM, double dSpeed )
{
  if( WM->getActualKickPowerRate( ) > EPSILON )
    return WM->getKickPowerForSpeed( dSpeed );
  return ( dSpeed > EPSILON ) ? std::numeric_limits<double>::infinity( ) : 0.0;
}

// The angle (degrees) by which a full kick of acceleration dAcc must be
// turned away from the wished direction to cancel the ball's speed tmp
// perpendicular to it. Without any acceleration nothing can be cancelled.
AngDeg perpendicularCorrection( double tmp, double dAcc )
{
  if( dAcc <= EPSILON )
    return 0.0;
  return asinDeg( tmp / dAcc );
}

// The component of vel perpendicular to the direction ang.
double perpendicularPart( VecPosition vel, AngDeg ang )
{
  return vel.rotate( -ang ).getY( );
}

bool isLegal( const SoccerCommand &soc )
{
  return soc.commandType != CMD_ILLEGAL;
}

}  // namespace

// ======================================================== low-level skills

SoccerCommand BasicPlayer::alignNeckWithBody( ) const
{
  return SoccerCommand( CMD_TURNNECK, WM->getAgentBodyAngleRelToNeck( ) );
}

SoccerCommand BasicPlayer::turnBodyToPoint( VecPosition pos,
                                            int iCycles ) const
{
  VecPosition posAgent = WM->predictAgentPos( iCycles, 0 );
  AngDeg      ang      = VecPosition::normalizeAngle(
                           ( pos - posAgent ).getDirection( ) -
                           WM->getAgentGlobalBodyAngle( ) );
  ang = WM->getAngleForTurn( ang, WM->getAgentSpeed( ),
                             WM->getAgentObjectType( ) );
  return SoccerCommand( CMD_TURN, ang );
}

SoccerCommand BasicPlayer::turnBackToPoint( VecPosition pos,
                                            int iCycles ) const
{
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
  VecPosition posMe, velMe;
  AngDeg      angBody, angNeck;
  Stamina     sta( 4000, 1.0, 1.0 );
  WM->predictAgentStateAfterCommand( soc, &posMe, &velMe, &angBody,
                                     &angNeck, &sta );

  AngDeg angNeckRelToBody = VecPosition::normalizeAngle(
                              ( pos - posMe ).getDirection( ) - angBody );
  if( angNeckRelToBody < SS->getMinNeckAng( ) )
    angNeckRelToBody = SS->getMinNeckAng( );
  else if( angNeckRelToBody > SS->getMaxNeckAng( ) )
    angNeckRelToBody = SS->getMaxNeckAng( );

  AngDeg angBodyRelToNeck = VecPosition::normalizeAngle( angBody - angNeck );
  return SoccerCommand( CMD_TURNNECK, angBodyRelToNeck + angNeckRelToBody );
}

SoccerCommand BasicPlayer::searchBall( ) const
{
  static Time          timeLastSearch( -1, 0 );
  static SoccerCommand soc( CMD_ILLEGAL );
  static int           iSign = 1;

  const Time now = WM->getCurrentTime( );
  if( now.getTime( ) == timeLastSearch.getTime( ) )
    return soc;

  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const AngDeg      angBall  = ( WM->getBallPos( ) - posAgent ).getDirection( );
  if( now - timeLastSearch > 3 )
    iSign = isAngInInterval( angBall, angBody,
                             VecPosition::normalizeAngle( angBody + 180 ) )
            ? 1 : -1;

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
  double dPower = WM->getPowerForDash( pos - WM->getAgentGlobalPosition( ),
                                       WM->getAgentGlobalBodyAngle( ),
                                       WM->getAgentGlobalVelocity( ),
                                       WM->getAgentEffort( ), iCycles );
  return SoccerCommand( CMD_DASH, dPower );
}

// ============================================================ kick skills

SoccerCommand BasicPlayer::freezeBall( ) const
{
  const VecPosition posAgentPred = WM->predictAgentPos( 1, 0 );
  const double      dMaxPower    = SS->getMaxPower( );

  double dPower = kickPowerForSpeed( WM, WM->getBallSpeed( ) );
  if( dPower > dMaxPower )
  {
    Log.log( 552, "%d: freeze ball has to much power",
             WM->getCurrentCycle( ) );
    dPower = dMaxPower;
  }
  AngDeg dAngle = VecPosition::normalizeAngle( WM->getBallDirection( ) + 180 -
                                               WM->getAgentGlobalBodyAngle( ) );

  SoccerCommand soc( CMD_KICK, dPower, dAngle );
  VecPosition   posBall, velBall;
  WM->predictBallInfoAfterCommand( soc, &posBall, &velBall );

  const double dMaxKickDist = SS->getMaximalKickDist( );
  if( posBall.getDistanceTo( posAgentPred ) >= 0.8 * dMaxKickDist )
  {
    Log.log( 101, "freeze ball will end up oustide -> accelerate" );
    posBall = WM->getBallPos( );
    double dLength = std::min( 0.7 * dMaxKickDist,
                               posBall.getDistanceTo( posAgentPred ) - 0.1 );
    VecPosition posTo = posAgentPred +
      VecPosition( dLength, ( posBall - posAgentPred ).getDirection( ), POLAR );
    return accelerateBallToVelocity( posTo - posBall );
  }
  return soc;
}

SoccerCommand BasicPlayer::kickBallCloseToBody( AngDeg ang,
                                                double dKickRatio ) const
{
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
  if( std::fabs( posDesBall.getY( ) ) > dFieldY ||
      std::fabs( posDesBall.getX( ) ) > dFieldX )
  {
    const bool bSide = std::fabs( posDesBall.getY( ) ) > dFieldY;
    Line lineBoundary = bSide
      ? Line::makeLineFromPositionAndAngle(
          VecPosition( 0, dFieldY * sign( posDesBall.getY( ) ) ), 0 )
      : Line::makeLineFromPositionAndAngle(
          VecPosition( dFieldX * sign( posDesBall.getX( ) ), 0 ), 90 );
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

  VecPosition  vecDesired = posDesBall - WM->getBallPos( );
  VecPosition  vecShoot   = vecDesired - WM->getGlobalVelocity( OBJECT_BALL );
  double       dPower     = kickPowerForSpeed( WM, vecShoot.getMagnitude( ) );
  const AngDeg angActual  = VecPosition::normalizeAngle(
                              vecShoot.getDirection( ) - angBody );
  const double dMaxPower  = SS->getMaxPower( );

  if( dPower > dMaxPower )
  {
    if( WM->getBallSpeed( ) > 0.1 )
    {
      Log.log( 500, "kickBallCloseToBody: cannot compensate ball speed, freeze" );
      Log.log( 101, "kickBallCloseToBody: cannot compensate ball speed, freeze" );
      return freezeBall( );
    }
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
  const AngDeg      angBody   = WM->getAgentGlobalBodyAngle( );
  const VecPosition velBall   = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition accDes    = velDes - velBall;
  const double      dMaxPower = SS->getMaxPower( );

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
  const AngDeg angKick = VecPosition::normalizeAngle(
    angDes - perpendicularCorrection( tmp, dSpeed ) - angBody );
  return SoccerCommand( CMD_KICK, dMaxPower, angKick );
}

// ========================================================= command makers

SoccerCommand BasicPlayer::catchBall( ) const
{
  return SoccerCommand( CMD_CATCH, WM->getRelativeAngle( OBJECT_BALL, true ) );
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
  return turnBodyToPoint(
    WM->predictPosAfterNrCycles( o, 1.0, 100, nullptr, nullptr, true ), 1 );
}

SoccerCommand BasicPlayer::turnNeckToObject( ObjectT o,
                                             SoccerCommand soc ) const
{
  return turnNeckToPoint(
    WM->predictPosAfterNrCycles( o, 1.0, 100, nullptr, nullptr, true ), soc );
}

SoccerCommand BasicPlayer::directTowards( VecPosition posTurnTo,
                                          AngDeg angWhenToTurn,
                                          VecPosition *pos, VecPosition *vel,
                                          AngDeg *angBody ) const
{
  const VecPosition posAgent = pos ? *pos : WM->getAgentGlobalPosition( );
  VecPosition posSim  = posAgent;
  VecPosition velSim  = vel ? *vel : WM->getAgentGlobalVelocity( );
  AngDeg      angSim  = angBody ? *angBody : WM->getAgentGlobalBodyAngle( );
  AngDeg      angNeck = 0.0;

  const VecPosition posPred = WM->predictFinalAgentPos( );
  const AngDeg      angTo   = ( posTurnTo - posPred ).getDirection( );
  AngDeg            ang     = VecPosition::normalizeAngle( angTo - angSim );

  int iTurn = 0;
  while( std::fabs( ang ) > angWhenToTurn && iTurn < 5 )
  {
    iTurn++;
    WM->predictStateAfterTurn(
      WM->getAngleForTurn( ang, velSim.getMagnitude( ), OBJECT_ILLEGAL ),
      &posSim, &velSim, &angSim, &angNeck, OBJECT_ILLEGAL, nullptr );
    ang = VecPosition::normalizeAngle( angTo - angSim );
  }
  Log.log( 509, "direct towards: %d turns", iTurn );

  if( iTurn == 0 )
  {
    std::fprintf( stderr, "direct towards: 0 turns" );
    return SoccerCommand( CMD_ILLEGAL );
  }
  if( iTurn <= 2 )
    return turnBodyToPoint( posTurnTo, 2 );
  return dashToPoint( posAgent, 1 );   // brake first, turn afterwards
}

SoccerCommand BasicPlayer::moveToPos( VecPosition posTo, AngDeg angWhenToTurn,
                                      double dDistBack, bool bMoveBack,
                                      int iCycles ) const
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posPred  = WM->predictFinalAgentPos( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const AngDeg      angDir   = ( posTo - posPred ).getDirection( );
  const AngDeg      angTo    = VecPosition::normalizeAngle( angDir - angBody );
  const AngDeg      angBackTo = VecPosition::normalizeAngle( angTo + 180 );
  const double      dDist    = posAgent.getDistanceTo( posTo );

  Log.log( 509, "moveToPos (%f,%f): body %f to %f diff %f now %f when %f",
           posTo.getX( ), posTo.getY( ), angBody, angDir, angTo, angBackTo,
           angWhenToTurn );

  if( bMoveBack )
  {
    if( std::fabs( angBackTo ) >= angWhenToTurn )
      return turnBackToPoint( posTo, 1 );
    return dashToPoint( posTo, iCycles );
  }
  if( std::fabs( angTo ) < angWhenToTurn )
    return dashToPoint( posTo, iCycles );
  if( std::fabs( angBackTo ) < angWhenToTurn && dDistBack > dDist )
    return dashToPoint( posTo, iCycles );   // close behind: walk backwards
  return directTowards( posTo, angWhenToTurn, nullptr, nullptr, nullptr );
}

// ===================================================== interception skills

SoccerCommand BasicPlayer::collideWithBall( ) const
{
  if( WM->getRelativeDistance( OBJECT_BALL ) >
      SS->getPlayerSpeedMax( ) + WM->getBallSpeed( ) )
    return SoccerCommand( CMD_ILLEGAL );

  const VecPosition posBall =
    WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100, nullptr, nullptr, true );
  const double dSizes = SS->getPlayerSize( ) + SS->getBallSize( );

  SoccerCommand soc =
    turnBodyToPoint( WM->getAgentGlobalPosition( ) + VecPosition( 1, 0 ), 1 );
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

SoccerCommand BasicPlayer::interceptClose( ) const
{
  if( WM->isFeatureRelevant( FEATURE_INTERCEPT_CLOSE ) )
    return WM->getFeature( FEATURE_INTERCEPT_CLOSE ).getCommand( );

  const double dMaxKickDist = SS->getMaximalKickDist( );
  const double dSizes       = SS->getPlayerSize( ) + SS->getBallSize( );
  const double dReach       = dMaxKickDist +
    ( SS->getBallDecay( ) + 1 ) * SS->getBallSpeedMax( ) +
    3 * SS->getPlayerSpeedMax( );

  SoccerCommand socDash1( CMD_ILLEGAL ), socTurn( CMD_ILLEGAL ),
                socCollide( CMD_ILLEGAL ), socFinal( CMD_ILLEGAL ), soc;
  const bool bBallFar = WM->getRelativeDistance( OBJECT_BALL ) > dReach;

  socCollide = collideWithBall( );

  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const ObjectT     objAgent = WM->getAgentObjectType( );
  AngDeg dDesBody = 0.0;
  if( posAgent.getX( ) > 31 )
    dDesBody = ( WM->getPosOpponentGoal( ) - posAgent ).getDirection( );
  const AngDeg angDes = VecPosition::normalizeAngle( dDesBody - angBody );

  double  dDistOpp = 1000.0;
  ObjectT objOpp   = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, objAgent,
                                            &dDistOpp, PS->getPlayerConfThr( ) );
  const bool bOppClose = objOpp != OBJECT_ILLEGAL && dDistOpp < 3.0;

  VecPosition posAgentAfter[ 4 ], posBallAfter[ 4 ];
  double      dDistAfter[ 4 ] = { 0, 0, 0, 0 };
  for( int n = 1; n <= 3; n++ )
  {
    posAgentAfter[ n ] = WM->predictAgentPos( n, 0 );
    posBallAfter[ n ]  = WM->predictPosAfterNrCycles( OBJECT_BALL, n, 100,
                                                      nullptr, nullptr, true );
    dDistAfter[ n ]    = posAgentAfter[ n ].getDistanceTo( posBallAfter[ n ] );
  }
  Log.log( 508, "dist 1: %f, 2: %f 3: %f, 0.6: %f", dDistAfter[ 1 ],
           dDistAfter[ 2 ], dDistAfter[ 3 ], 0.7 * dMaxKickDist );

  // One dash onto the ball's path: the points of the body line where the
  // ball after one cycle lies just next to the body.
  const VecPosition posBall = posBallAfter[ 1 ];
  Line   lineBody = Line::makeLineFromPositionAndAngle( posAgentAfter[ 1 ],
                                                        angBody );
  Circle circBall( posBall, dSizes + SS->getKickableMargin( ) / 6 );
  VecPosition s1, s2;
  int iSol = lineBody.getCircleIntersectionPoints( circBall, &s1, &s2 );
  if( iSol == 2 && s2.getX( ) > s1.getX( ) )
  {
    VecPosition posTmp = s1;
    s1 = s2;
    s2 = posTmp;
  }
  for( int i = 0; i < iSol && !isLegal( socDash1 ); i++ )
  {
    const VecPosition posSol = ( i == 0 ) ? s1 : s2;
    double dPower = WM->getPowerForDash( posSol - posAgent, angBody,
                                         WM->getAgentGlobalVelocity( ),
                                         WM->getAgentEffort( ), 1 );
    if( WM->predictAgentPos( 1, static_cast<int>( dPower ) )
          .getDistanceTo( posBall ) < 0.95 * dMaxKickDist )
    {
      socDash1 = SoccerCommand( CMD_DASH, dPower );
      if( i == 0 )
        Log.log( 508, "dash 1x possible at s1" );
      else
        Log.log( 508, "dash 1x possible at s2" );
    }
  }
  if( !isLegal( socDash1 ) )
  {
    soc = dashToPoint( posBall, 1 );
    if( WM->predictAgentPosAfterCommand( soc ).getDistanceTo( posBall ) <
        0.95 * dMaxKickDist )
    {
      socDash1 = soc;
      Log.log( 508, "dash 1x possible (special)" );
    }
  }

  const VecPosition posTurnTarget1 = posAgentAfter[ 1 ] +
                                     VecPosition( 1.0, dDesBody, POLAR );
  if( !bBallFar )
  {
    if( bOppClose && isLegal( socDash1 ) )
    {
      Log.log( 508, "do dash 1x, opponent close" );
      socFinal = socDash1;
    }
    VecPosition pos, vel;
    AngDeg      angBodyPred = 0, angNeck = 0;
    Stamina     sta;
    SoccerCommand socTurn1 = turnBodyToPoint( posTurnTarget1, 1 );
    if( !isLegal( socFinal ) )
    {
      WM->predictAgentStateAfterCommand( socTurn1, &pos, &vel, &angBodyPred,
                                         &angNeck, &sta );
      if( pos.getDistanceTo( posBallAfter[ 1 ] ) < 0.8 * dMaxKickDist )
      {
        socTurn = socTurn1;
        if( std::fabs( VecPosition::normalizeAngle( dDesBody - angBodyPred ) )
            < 25 )
        {
          socFinal = socTurn1;
          Log.log( 508, "turn 1x, dist %f, angle %f, opp %f", dDistAfter[ 1 ],
                   angDes, dDistOpp );
        }
      }
    }
    if( !isLegal( socFinal ) )
    {
      AngDeg ang2 = VecPosition::normalizeAngle( dDesBody - angBodyPred );
      WM->predictStateAfterTurn(
        WM->getAngleForTurn( ang2, vel.getMagnitude( ), objAgent ),
        &pos, &vel, &angBodyPred, &angNeck, objAgent, &sta );
      if( pos.getDistanceTo( posBallAfter[ 2 ] ) < 0.8 * dMaxKickDist )
      {
        socTurn = socTurn1;
        if( std::fabs( VecPosition::normalizeAngle( dDesBody - angBodyPred ) )
            < 25 )
        {
          socFinal = socTurn1;
          Log.log( 508, "turn 2x, dist %f, angle %f, opp %f", dDistAfter[ 2 ],
                   angDes, dDistOpp );
        }
      }
    }
    if( !isLegal( socFinal ) && isLegal( socCollide ) &&
        std::fabs( angDes ) > 25 )
    {
      Log.log( 508, "collide with ball on purpose" );
      socFinal = socCollide;
    }
    if( !isLegal( socFinal ) && std::fabs( angDes ) > 25 )
    {
      soc = dashToPoint( posAgent, 1 );
      if( WM->predictAgentPosAfterCommand( soc )
            .getDistanceTo( posBallAfter[ 2 ] ) < 0.8 * dMaxKickDist )
      {
        socFinal = soc;
        Log.log( 508, "dash 1x (stop), turn 1x, dist %f, angle %f, opp %f",
                 dDistAfter[ 2 ], angDes, dDistOpp );
      }
    }
    if( !isLegal( socFinal ) && isLegal( socTurn ) )
    {
      Log.log( 508, "can do turn" );
      socFinal = socTurn;
    }
    if( !isLegal( socFinal ) && isLegal( socDash1 ) )
    {
      Log.log( 508, "do dash 1x" );
      socFinal = socDash1;
    }
  }
  else if( std::fabs( angDes ) > 25 && !bOppClose &&
           dDistAfter[ 1 ] < 0.7 * dMaxKickDist )
  {
    socFinal = turnBodyToPoint( posTurnTarget1, 1 );
    Log.log( 508, "turn 1x, dist %f, angle %f, opp %f", dDistAfter[ 1 ],
             angDes, dDistOpp );
  }
  else if( !bOppClose && dDistAfter[ 2 ] < 0.7 * dMaxKickDist )
  {
    socFinal = turnBodyToPoint( posAgentAfter[ 2 ] +
                                VecPosition( 1.0, dDesBody, POLAR ), 2 );
    Log.log( 508, "turn 2x, dist %f, angle %f, opp %f", dDistAfter[ 2 ],
             angDes, dDistOpp );
  }
  else if( isLegal( socCollide ) && std::fabs( angDes ) > 25 )
  {
    socFinal = socCollide;
    Log.log( 508, "collide with ball on purpose" );
  }
  else if( isLegal( socDash1 ) )
  {
    socFinal = socDash1;
    Log.log( 508, "do dash 1x" );
  }

  WM->setFeature( FEATURE_INTERCEPT_CLOSE,
                  Feature( WM->getTimeLastSeeMessage( ),
                           WM->getTimeLastSenseMessage( ),
                           WM->getTimeLastHearMessage( ), OBJECT_ILLEGAL,
                           -1.0, socFinal, VecPosition( 0, 0 ) ) );
  return socFinal;
}

SoccerCommand BasicPlayer::interceptCloseGoalie( ) const
{
  const VecPosition posPred  = WM->predictAgentPos( 1, 0 );
  const AngDeg      angBody  = WM->getAgentGlobalBodyAngle( );
  const VecPosition velAgent = WM->getAgentGlobalVelocity( );
  const double      dEffort  = WM->getAgentEffort( );
  const ObjectT     objAgent = WM->getAgentObjectType( );
  const double      dCatch   = SS->getCatchableAreaL( );
  const double      dBallDist = WM->getRelativeDistance( OBJECT_BALL );
  VecPosition posBall =
    WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100, nullptr, nullptr, true );
  Line lineGoalie = Line::makeLineFromPositionAndAngle( posPred, angBody );

  if( dBallDist < SS->getBallSpeedMax( ) + SS->getPlayerSpeedMax( ) + dCatch )
  {
    VecPosition posClosestToBall = lineGoalie.getPointOnLineClosestTo( posBall );
    double dPower = WM->getPowerForDash( posClosestToBall - posPred, angBody,
                                         velAgent, dEffort, 1 );
    if( WM->predictAgentPos( 1, static_cast<int>( dPower ) )
          .getDistanceTo( posBall ) < dCatch )
      return SoccerCommand( CMD_DASH, dPower );
  }

  if( dBallDist < ( SS->getBallDecay( ) + 1 ) * SS->getBallSpeedMax( ) +
                  2 * SS->getPlayerSpeedMax( ) + dCatch )
  {
    posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, 2, 100, nullptr,
                                           nullptr, true );
    // the agent after soc and one more dash straight at the ball's spot
    auto reachesAfterDash = [&]( SoccerCommand socFirst ) {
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
  const VecPosition posBall  = WM->getBallPos( );
  const VecPosition velBall  = WM->getGlobalVelocity( OBJECT_BALL );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posTraj  = posTarget - posBall;
  const double      dSizes   = SS->getPlayerSize( ) + SS->getBallSize( );
  const double      dMaxPower = SS->getMaxPower( );
  VecPosition velDes( WM->getKickSpeedToTravel( posTraj.getMagnitude( ),
                                                dEndSpeed ),
                      posTraj.getDirection( ), POLAR );

  // A kick whose first step ends inside the agent would hit it: stop the
  // ball before the body, or send it past it.
  const VecPosition posAgentPred = WM->predictAgentPos( 1, 0 );
  if( ( posBall + velDes ).getDistanceTo( posAgentPred ) < dSizes )
  {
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

  double dDistOpp = 1000.0;
  WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDistOpp, -1.0 );

  if( velDes.getMagnitude( ) <= SS->getBallSpeedMax( ) )
  {
    double dPower = kickPowerForSpeed( WM, ( velDes - velBall ).getMagnitude( ) );
    if( dPower > 1.05 * dMaxPower &&
        ( dDistOpp >= 2.0 || dPower > 1.3 * dMaxPower ) )
    {
      Log.log( 101, "point good, but reposition ball since need %f", dPower );
      return kickBallCloseToBody( 0, 0.16 );
    }
    Log.log( 101, "point good and can reach point %f", dPower );
    return accelerateBallToVelocity( velDes );
  }

  const double dRate   = WM->getActualKickPowerRate( );
  const double dSpeed  = dRate * dMaxPower;
  const AngDeg angDes  = velDes.getDirection( );
  const double tmp     = perpendicularPart( velBall, angDes );
  const double dSpeedPred =
    ( VecPosition( dSpeed, angDes - perpendicularCorrection( tmp, dSpeed ),
                   POLAR ) + velBall ).getMagnitude( );
  if( dSpeedPred > PS->getPlayerWhenToKick( ) * SS->getBallAccelMax( ) )
  {
    Log.log( 101, "pos (%f,%f) too far, but can acc ball good to %f k=%f,%f",
             posTarget.getX( ), posTarget.getY( ), dSpeedPred, dSpeed, dRate );
    return accelerateBallToVelocity( velDes );
  }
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
  SoccerCommand soc = turnBodyToPoint( WM->getAgentGlobalPosition( ) +
                                       VecPosition( 1.0, ang, POLAR ), 1 );
  VecPosition posAgentPred = WM->predictAgentPosAfterCommand( soc );
  VecPosition posBallPred  = WM->predictPosAfterNrCycles( OBJECT_BALL, 1.0,
                                                          100, nullptr,
                                                          nullptr, true );
  const double dDist = posAgentPred.getDistanceTo( posBallPred );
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

  posAgentPred = WM->predictAgentPos( 1, 0 );
  if( posAgentPred.getDistanceTo( WM->getBallPos( ) ) < 0.8 * dMaxKickDist &&
      dBallSpeed > 0.1 )
  {
    Log.log( 101, "turnWithBall: freeze ball" );
    return freezeBall( );
  }

  Log.log( 101, "turnWithBall: kick ball close to desired turnangle %f", ang );
  return kickBallCloseToBody(
    VecPosition::normalizeAngle( ang - WM->getAgentGlobalBodyAngle( ) ), 0.16 );
}

// ======================================================== low-level skills

SoccerCommand BasicPlayer::moveToPosAlongLine( VecPosition pos, AngDeg ang,
                                               double dDistThr, int iSign,
                                               AngDeg angThr,
                                               AngDeg angCorr ) const
{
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
    Line m = Line::makeLineFromTwoPoints( posCentre, posAgent );
    VecPosition posIntersect = m.getIntersection( l );
    int iSide = ( posIntersect.getDistanceTo( posCentre ) >
                  posAgent.getDistanceTo( posCentre ) ) ? 1 : -1;
    iSign = iSide * iSign;
    ang   = ang + angCorr * iSign;
  }

  Log.log( 553, "y difference to defend point %f", dDiff );
  if( std::fabs( VecPosition::normalizeAngle( ang - angBody ) ) > angThr )
  {
    Log.log( 553, "angle differs too much body = %f, des = %f", angBody, ang );
    return turnBodyToPoint( posAgent + VecPosition( 1.0, ang, POLAR ), 1 );
  }

  const double dBall = WM->getBallPos( ).getDistanceTo( VecPosition( 0, 0 ) );
  if( ( dBall < 60 && dDiff > 0.6 ) || ( dBall < 30 && dDiff > 0.3 ) )
    return dashToPoint( pos, 1 );
  return SoccerCommand( CMD_ILLEGAL );
}

// ===================================================== interception skills

SoccerCommand BasicPlayer::intercept( bool isGoalie ) const
{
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
  for( int j = iTurns; j < iCycles; j++ )
    WM->predictStateAfterDash( SS->getMaxPower( ), &pos, &vel, &sta, angBody,
                               objAgent );
  *posEnd = pos;
  return iTurns;
}

// Where the agent comes to rest if it does nothing.
VecPosition getRollOutPoint( const WorldModel *WM, const ServerSettings *SS )
{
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
    if( !WM->isInOwnPenaltyArea(
           WM->predictPosAfterNrCycles( OBJECT_BALL, 45, 100, nullptr,
                                        nullptr, true ) ) )
    {
      iCycles = -1;
      return VecPosition( 0, 0 );
    }
    dMaxDist = SS->getCatchableAreaL( );
  }

  const VecPosition posMe = getRollOutPoint( WM, SS );
  VecPosition posBall;
  for( int i = 0; i <= PS->getPlayerWhenToIntercept( ); i++ )
  {
    posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, i + 1, 100, nullptr,
                                           nullptr, true );
    VecPosition pos;
    int iTurns = simulateTurnsAndDashes( WM, SS, PS, posMe, posBall, i, &pos );
    if( iTurns > 1 )
      Log.log( 502, "nr of turns needed: %d", iTurns );
    if( pos.getDistanceTo( posBall ) < dMaxDist ||
        pos.getDistanceTo( posMe ) > posBall.getDistanceTo( posMe ) + dMaxDist )
    {
      iCycles = i;
      Log.log( 501, "intercept ball in %d cycles", i );
      return posBall;
    }
  }
  iCycles = -1;
  return posBall;
}

VecPosition BasicPlayer::getInterceptionPointBall( int *iMinCyclesBall,
                                                   bool isGoalie ) const
{
  static Time timeLastMinCycles( -1, 0 );
  static Time timeLastIntercepted( -1, 0 );

  int  iDummy;
  int &iMinCycles = iMinCyclesBall ? *iMinCyclesBall : iDummy;
  const Time now = WM->getCurrentTime( );

  if( now - timeLastIntercepted > 2 )
    timeLastMinCycles.updateTime( -1 );
  timeLastIntercepted = now;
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
  if( bBeforeGoal )
    iCyclesOpp = 20;

  double dBestX     = -100;
  int    iFirstBall = -100;
  int    i          = 2;
  bool   bExamined  = false;
  for( ; i <= PS->getPlayerWhenToIntercept( ) && i <= iCyclesOpp + 2; i++ )
  {
    bExamined = true;
    VecPosition posBall = WM->predictPosAfterNrCycles( OBJECT_BALL, i, 100,
                                                       nullptr, nullptr, true );
    if( posMe.getDistanceTo( posBall ) / SS->getPlayerSpeedMax( ) >
          i + dMaxDist ||
        !WM->isInField( posBall, 1.0 ) )
      continue;

    VecPosition pos;
    int iTurns = simulateTurnsAndDashes( WM, SS, PS, posMe, posBall, i, &pos );
    if( !( pos.getDistanceTo( posBall ) < dMaxDist ||
           pos.getDistanceTo( posMe ) >
             posBall.getDistanceTo( posMe ) - dMaxDist ) )
      continue;

    Log.log( 501, "can intercept in %d cycles %d turns, ball %f best %f", i,
             iTurns, posBall.getX( ), dBestX );
    if( iMinCycles == 100 )
    {
      iMinCycles = i;
      iFirstBall = i;
    }
    if( timeLastMinCycles == now + i )
    {
      Log.log( 501, "choose old interception point %d", i );
      iMinCycles = i;
      return posBall;
    }
    if( objOpp == OBJECT_ILLEGAL )
      continue;
    if( !bBeforeGoal )
    {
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
  timeLastMinCycles = now + iMinCycles;
  return posBall;
}
