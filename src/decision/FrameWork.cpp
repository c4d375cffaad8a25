// The have-ball framework: the slot table of the ball holder's candidate
// actions, the choice of the best slot and the command it stands for.

#include "FrameWork.h"

#include "BasicPlayer.h"
#include "WorldModel.h"

#include <iostream>

HaveBallEvaluate  HaveBallValue[HAVE_BALL_SLOTS];
HaveBallEvaluate *MaxHaveBallValue = &HaveBallValue[0];

SoccerCommand socPassList[HAVE_BALL_PASSES];
SoccerCommand socDribble;
SoccerCommand socShoot[HAVE_BALL_SHOTS];

namespace
{

// A slot must score strictly above this to be chosen.
constexpr double MIN_CHOSEN_VALUE = 1.0;
// A pass-only decision takes its pass when it scores above this.
constexpr double MIN_SUCCESS_PASS_VALUE = 60.0;
// The agent's x up to which any player clears instead of holding the ball.
constexpr double CLEAR_BALL_MAX_X = -26.25;
// The shots are evaluated only where the shoot table reaches this value.
constexpr double MIN_SHOOT_PROBABILITY = 0.4;

// The slot a candidate of a kind occupies, or -1 when iNum is out of the
// kind's range.
int slotOf( HaveBallActionT action, int iNum )
{
  switch( action )
  {
    case PASS:
      return iNum >= 1 && iNum <= HAVE_BALL_PASSES ? iNum : -1;
    case DRIBBLE:
      return iNum == 1 ? HAVE_BALL_DRIBBLE_BASE + iNum : -1;
    case CLEARBALL:
      return iNum == 1 ? HAVE_BALL_CLEAR_BASE + iNum : -1;
    case SHOOT:
      return iNum >= 1 && iNum <= HAVE_BALL_SHOTS
               ? HAVE_BALL_SHOOT_BASE + iNum : -1;
  }
  return -1;
}

void writeSlot( HaveBallActionT action, int iNum, double value, double prob )
{
  const int iSlot = slotOf( action, iNum );
  if( iSlot >= 0 )
    HaveBallValue[ iSlot ] = HaveBallEvaluate{ value * prob, action, iNum };
}

// The index of the strictly largest value above MIN_CHOSEN_VALUE among the
// slots iFirst to iLast, the earliest of equal values; iDefault when none
// exceeds it.
int bestSlot( int iFirst, int iLast, int iDefault )
{
  double dBest = MIN_CHOSEN_VALUE;
  int    iBest = iDefault;
  for( int i = iFirst; i <= iLast; i++ )
  {
    if( HaveBallValue[ i ].dValue > dBest )
    {
      dBest = HaveBallValue[ i ].dValue;
      iBest = i;
    }
  }
  return iBest;
}

bool isDefender( PlayerT type )
{
  return type == PT_DEFENDER_CENTRAL || type == PT_DEFENDER_SWEEPER ||
         type == PT_DEFENDER_WING;
}

} // namespace

int calcMax( )
{
  return bestSlot( 1, HAVE_BALL_SLOTS - 1, 0 );
}

// ======================================================= slot writers

void BasicPlayer::playerInit( ) const
{
  for( HaveBallEvaluate &slot : HaveBallValue )
    slot = HaveBallEvaluate{ 0.0, CLEARBALL, 0 };
  for( SoccerCommand &soc : socPassList )
    soc.commandType = CMD_ILLEGAL;
  for( SoccerCommand &soc : socShoot )
    soc.commandType = CMD_ILLEGAL;
}

void BasicPlayer::calcPassValue( int iNum, double value, double prob ) const
{
  writeSlot( PASS, iNum, value, prob );
}

void BasicPlayer::calcDribbleValue( int iNum, double value, double prob ) const
{
  writeSlot( DRIBBLE, iNum, value, prob );
}

void BasicPlayer::calcClearBallValue( int iNum, double value,
                                      double prob ) const
{
  writeSlot( CLEARBALL, iNum, value, prob );
}

void BasicPlayer::calcShootValue( int iNum, double value, double prob ) const
{
  writeSlot( SHOOT, iNum, value, prob );
}

// ========================================================== scoring

void BasicPlayer::calcHaveBallValue( PlayerRoleT role ) const
{
  // The evaluations keep state of their own from cycle to cycle, so they
  // always run in this order.
  for( int iNum = 1; iNum <= HAVE_BALL_PASSES; iNum++ )
    calcPassValue( iNum, getPassEvaluateValue( iNum, role,
                                               socPassList[ iNum - 1 ] ),
                   1.0 );

  calcDribbleValue( 1, getDribbleEvaluateValue( 1, role, socDribble ), 1.0 );

  const double dShootProb = getAgentPosShootProbability( );
  if( dShootProb >= MIN_SHOOT_PROBABILITY )
  {
    for( int iNum = 1; iNum <= HAVE_BALL_SHOTS; iNum++ )
      calcShootValue( iNum, getShootEvaluateValue( iNum, role,
                                                   socShoot[ iNum - 1 ] ),
                      dShootProb );
  }

  calcClearBallValue( 1, getClearBallEvaluateValue( 1, role ), 1.0 );
}

void BasicPlayer::getMaxHaveballValue( ) const
{
  MaxHaveBallValue = &HaveBallValue[ calcMax( ) ];
}

// ====================================================== the commands

SoccerCommand BasicPlayer::getPassCommand( int iNum ) const
{
  if( iNum < 1 || iNum > HAVE_BALL_PASSES )
    return SoccerCommand( CMD_ILLEGAL );
  return socPassList[ iNum - 1 ];
}

SoccerCommand BasicPlayer::getDribbleCommand( int /*iNum*/ ) const
{
  return socDribble;
}

SoccerCommand BasicPlayer::getShootCommand( int iNum ) const
{
  if( iNum < 1 || iNum > HAVE_BALL_SHOTS )
    return SoccerCommand( CMD_ILLEGAL );
  return socShoot[ iNum - 1 ];
}

SoccerCommand BasicPlayer::getClearBallCommand( int /*iNum*/ ) const
{
  if( isDefender( WM->getPlayerType( ) ) ||
      WM->getAgentGlobalPosition( ).getX( ) <= CLEAR_BALL_MAX_X )
    return clearBall( CLEAR_BALL_OFFENSIVE, SIDE_ILLEGAL, nullptr );
  return holdBall( );
}

SoccerCommand BasicPlayer::getPlayerHaveBallCommand( HaveBallActionT action,
                                                     int iNum ) const
{
  switch( action )
  {
    case PASS:      return getPassCommand( iNum );
    case DRIBBLE:   return getDribbleCommand( iNum );
    case SHOOT:     return getShootCommand( iNum );
    case CLEARBALL: return getClearBallCommand( iNum );
  }
  return SoccerCommand( CMD_ILLEGAL );
}

// ====================================================== the decisions

SoccerCommand BasicPlayer::getFinalExecuteHaveBallCommand(
  PlayerRoleT role ) const
{
  playerInit( );
  calcHaveBallValue( role );
  getMaxHaveballValue( );

  const HaveBallActionT action = MaxHaveBallValue->action;
  SoccerCommand soc = getPlayerHaveBallCommand( action,
                                                MaxHaveBallValue->iNum );
  if( soc.commandType == CMD_ILLEGAL )
    return holdBall( );

  if( action == PASS && isPenaltyPass( &soc ) )
    std::cout << WM->getCurrentCycle( ) << "------pass center" << std::endl;
  return soc;
}

SoccerCommand BasicPlayer::getFinalSuccessPassCommand( PlayerRoleT role ) const
{
  playerInit( );
  for( int iNum = 1; iNum <= HAVE_BALL_PASSES; iNum++ )
    calcPassValue( iNum, getPassEvaluateValue( iNum, role,
                                               socPassList[ iNum - 1 ] ),
                   1.0 );

  MaxHaveBallValue = &HaveBallValue[ bestSlot( 1, HAVE_BALL_PASSES, 1 ) ];
  if( MaxHaveBallValue->dValue > MIN_SUCCESS_PASS_VALUE )
    return getPassCommand( MaxHaveBallValue->iNum );
  return SoccerCommand( CMD_ILLEGAL );
}
