// Additional ball skills: scanning with the body, close dribbling with the
// ball on one side, the dribble that decides by the opponents ahead, and the
// attacker's pass into the opponents' penalty area.

#include "BasicPlayer.h"

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>

int startHoldCycle = 0;
int cycleNow       = 0;

namespace
{

// The direction of pos relative to the body, as seen from posAgent.
AngDeg relativeToBody( VecPosition pos, VecPosition posAgent, AngDeg angBody )
{
  return VecPosition::normalizeAngle( ( pos - posAgent ).getDirection( ) -
                                      angBody );
}

// The ball lies right of the body: at a relative direction above 0.
bool isBallRightOfBody( const WorldModel *WM )
{
  return relativeToBody( WM->getBallPos( ), WM->getAgentGlobalPosition( ),
                         WM->getAgentGlobalBodyAngle( ) ) > 0;
}

}  // namespace

SoccerCommand BasicPlayer::scanFieldWithBody( ) const
{
  static Time          timeLastScan( -1, 0 );
  static SoccerCommand soc( CMD_ILLEGAL );

  const Time timeNow  = WM->getCurrentTime( );
  const int  interval = timeNow.getTime( ) -
                        WM->getTimeLastSeeMessage( ).getTime( );
  if( timeNow.getTime( ) == timeLastScan.getTime( ) )
    return soc;
  if( interval > 0 && interval <= WM->getAgentViewFrequency( ) )
    return SoccerCommand( CMD_ILLEGAL );

  const AngDeg angTurn = VecPosition::normalizeAngle(
    WM->getAgentGlobalBodyAngle( ) +
    2 * SoccerTypes::getHalfViewAngleValue( WM->getAgentViewAngle( ) ) - 2 );
  soc = turnBodyToPoint( WM->getAgentGlobalPosition( ) +
                         VecPosition( 1.0, angTurn, POLAR ), 1 );
  timeLastScan = timeNow;
  return soc;
}

SoccerCommand BasicPlayer::vorerDribble( AngDeg dribbleAngle,
                                         bool isRight ) const
{
  VecPosition  posAgent = WM->getAgentGlobalPosition( );
  VecPosition  velAgent = WM->getAgentGlobalVelocity( );
  const AngDeg angBody  = WM->getAgentGlobalBodyAngle( );
  const VecPosition posBall     = WM->getBallPos( );
  const VecPosition posBallPred =
    WM->predictPosAfterNrCycles( OBJECT_BALL, 1, 100 );
  VecPosition posIn = posAgent, velIn = velAgent;
  const VecPosition posAgentPred = WM->predictPosAfterNrCycles(
    WM->getAgentObjectType( ), 1, 100, &posIn, &velIn );

  if( std::fabs( VecPosition::normalizeAngle( angBody - dribbleAngle ) ) > 10 )
    return turnWithBallTo( dribbleAngle, 60, 0.1 );

  // First bring the ball to the wished side of the body.
  const AngDeg angBallRel = relativeToBody( posBall, posAgent, angBody );
  if( !isRight && angBallRel > 0 )
    return kickBallCloseToBody( -80, 0.3 );
  if( isRight && angBallRel <= 0 )
    return kickBallCloseToBody( 80, 0.3 );

  // The ball stays in reach while the agent runs: run, or move a ball that
  // would lie in the way aside.
  const AngDeg angPredRel = relativeToBody( posBallPred, posAgentPred, angBody );
  if( std::fabs( angPredRel ) <= 150 &&
      posBallPred.getDistanceTo( posAgentPred ) <
        0.9 * WM->getMaximalKickDist( WM->getAgentObjectType( ) ) )
  {
    if( std::fabs( angPredRel ) < 30 )
      return kickBallCloseToBody( 45, 0.3 );
    return SoccerCommand( CMD_DASH, 100.0 );
  }

  // Push the ball ahead at a little more than the agent's own speed.
  double dSpeed = velAgent.rotate( -dribbleAngle ).getX( ) + 0.511;
  dSpeed = std::max( -0.5, std::min( 0.9, dSpeed ) );
  return accelerateBallToVelocity( VecPosition( dSpeed, angBody, POLAR ) );
}

SoccerCommand BasicPlayer::KVODribble( AngDeg dribbleAngle ) const
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  ObjectT first = OBJECT_ILLEGAL, second = OBJECT_ILLEGAL;
  const int nrOppA = WM->getNrInSetInCone(
    OBJECT_SET_OPPONENTS, 90, posAgent,
    posAgent + VecPosition( 12, dribbleAngle, POLAR ), &first, &second );
  VecPosition posFirst;
  if( first != OBJECT_ILLEGAL )
    posFirst = WM->getGlobalPosition( first );

  if( std::fabs( VecPosition::normalizeAngle(
        WM->getAgentGlobalBodyAngle( ) - dribbleAngle ) ) > 10 )
    return turnWithBallTo( dribbleAngle, PS->getTurnWithBallAngThr( ),
                           PS->getTurnWithBallFreezeThr( ) );

  if( nrOppA == 0 || first == OBJECT_ILLEGAL )
  {
    Log.log( 860, "no one front" );
    return vorerDribble( dribbleAngle, isBallRightOfBody( WM ) );
  }

  const double dFirst = posAgent.getDistanceTo( posFirst );
  if( nrOppA >= 2 && second != OBJECT_ILLEGAL )
  {
    const VecPosition posSecond = WM->getGlobalPosition( second );
    const double dSecond = posAgent.getDistanceTo( posSecond );
    const AngDeg widthAngle = VecPosition::normalizeAngle(
      ( posFirst - posAgent ).getDirection( ) -
      ( posSecond - posAgent ).getDirection( ) );
    if( dFirst < 4 && dSecond < 4 && std::fabs( widthAngle ) > 40 )
      return kickTo( ( posFirst + posSecond ) / 2, 0.5 );
    if( dFirst < 4 && dSecond < 7 )
    {
      // Pass to a free forward, the one on the agent's side first.
      const ObjectT objOrder[2] = {
        posAgent.getY( ) > 0 ? OBJECT_TEAMMATE_10 : OBJECT_TEAMMATE_11,
        posAgent.getY( ) > 0 ? OBJECT_TEAMMATE_11 : OBJECT_TEAMMATE_10 };
      for( const ObjectT objTm : objOrder )
      {
        // A teammate whose place is not known (or the agent itself) cannot
        // receive a pass.
        if( objTm == WM->getAgentObjectType( ) ||
            WM->getConfidence( objTm ) <= 0 )
          continue;
        const VecPosition posTm = WM->predictPosAfterNrCycles( objTm, 1, 0 );
        double dOpp = 0.0;
        const ObjectT objOpp = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                                      posTm, &dOpp, -1.0 );
        if( objOpp == OBJECT_ILLEGAL || dOpp > 3 )
        {
          return kickTo( posTm, 1.5 );
        }
      }
    }
  }

  const double K = SS->getMaximalKickDist( );
  if( dFirst > K + 2.5 )
    return vorerDribble( dribbleAngle, isBallRightOfBody( WM ) );
  if( dFirst > K + 0.6 )
  {
    Log.log( 860, "QMXvaskelDribble" );
    const AngDeg angOpp = VecPosition::normalizeAngle(
      ( posFirst - posAgent ).getDirection( ) - dribbleAngle );
    return vorerDribble( dribbleAngle, angOpp <= 0 );
  }

  // Hold the ball against the close opponent for 8 consecutive cycles; a
  // gap of two or more cycles starts a new holding.
  const int c = WM->getCurrentCycle( );
  if( c - startHoldCycle >= 2 && c - cycleNow >= 2 )
  {
    startHoldCycle = c;
    cycleNow       = c;
  }
  if( c - cycleNow == 1 )
    cycleNow++;
  if( cycleNow - startHoldCycle <= 7 )
    return holdBall( );

  if( posAgent.getX( ) > 38 && std::fabs( posAgent.getY( ) ) < 8 )
  {
    const VecPosition posGoalie =
      WM->getGlobalPosition( WM->getOppGoalieType( ) );
    const double dY = ( posGoalie.getY( ) > 0 ) ? -7.0 : 7.0;
    return kickTo( VecPosition( 52.5, dY ), SS->getBallSpeedMax( ) );
  }
  const ObjectT objTm = WM->getClosestInSetTo( OBJECT_SET_TEAMMATES,
                                               WM->getAgentObjectType( ),
                                               nullptr, -1.0 );
  if( objTm == OBJECT_ILLEGAL )       // nobody to pass to: go on holding
    return holdBall( );
  return kickTo( WM->getGlobalPosition( objTm ), 1.2 );
}

bool BasicPlayer::isPenaltyPass( SoccerCommand *soc ) const
{
  double dDistTM = 100;
  const ObjectT objTm = WM->getClosestInSetTo( OBJECT_SET_TEAMMATES,
                                               WM->getAgentObjectType( ),
                                               &dDistTM, -1.0 );
  if( objTm == OBJECT_ILLEGAL )
    return false;

  const PlayerT     role     = WM->getPlayerType( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posTm    = WM->getGlobalPosition( objTm );
  if( ( role != PT_ATTACKER_WING && role != PT_ATTACKER ) ||
      posAgent.getX( ) <= 36 || !WM->isInTheirPenaltyArea( posTm ) )
    return false;

  VecPosition posTarget = WM->predictPosAfterNrCycles( objTm, 1, 0 );
  if( role == PT_ATTACKER && posTm.getX( ) <= 45.5 )
    posTarget.setX( posTarget.getX( ) + 0.2 * dDistTM );
  if( soc != nullptr )
    *soc = kickTo( posTarget, 1.5 );
  return true;
}
