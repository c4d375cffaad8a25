// The three pass candidates of the have-ball decision. Teammates are ranked
// as receivers by the attack value of their spot and the pass distance; a
// pass to a receiver is judged by how many cycles our side and the
// opponents need to reach the ball, turned into a success rate by a
// logistic function; for a forward as receiver, leading passes around it
// are tried as well.

#include "BasicPlayer.h"

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>

namespace
{
const int NR_RECEIVER_SLOTS   = 3;
const int NR_RECEIVER_CANDIDATES = 10;   // teammates 2 to 11

// Receiver value.
const double ATTACK_TERM_MAX      = 70.0;
const double ATTACK_TERM_SLOPE    = -10.0;
const double ATTACK_TERM_FULL_X   = 30.0;   // beyond it the term is full
const double DISTANCE_TERM_MAX    = 30.0;
const double DISTANCE_TERM_BEST   = 15.0;
const double DISTANCE_TERM_SPREAD = 100.0;
const double MARKED_CONE_LENGTH   = 4.0;
const double MARKED_CONE_WIDTH    = 0.5;
const int    MARKED_MAX_OPPONENTS = 1;
const double RECEIVER_CONF        = 0.97;
const double RECEIVER_CONF_PENALTY = 0.95;  // inside their penalty area
const double PASS_DIST_MAX        = 20.0;
const double PASS_DIST_MAX_PENALTY = 17.0;
const double PASS_DIST_MIN        = 4.0;

// Target of a pass to a far-forward receiver.
const double FAR_FORWARD_X           = 37.5;
const double FAR_FORWARD_CONF        = 0.97;
const double FAR_FORWARD_CONF_LEAD   = 50.0;  // metres per missing confidence
const double FAR_FORWARD_SPEED_LEAD  = 2.0;   // metres per unit of speed
const double FAR_FORWARD_LEAD        = 1.0;
const double AGENT_AT_GOAL_LINE_X    = 46.5;
const double AGENT_AT_GOAL_LINE_LEAD = 3.0;

// Pass speed.
const double PASS_SPEED_BASE     = 1.9;
const double PASS_SPEED_PER_DIST = 0.4 / 20.0;
const double PASS_SPEED_PENALTY  = 2.3;

// Success rate.
const double BIAS_DEFAULT       = -1.0;
const double BIAS_AHEAD         = -2.0;
const double BIAS_AHEAD_X       = 32.5;
const double BIAS_PENALTY       = -3.0;
const double BIAS_PENALTY_X     = 42.5;
const double SAFE_PASS_RATE     = 0.9;

// Interception counts.
const double OPP_CYCLES_NONE     = 35.0;
const double OUR_CYCLES_NONE     = 100.0;
const double FIELD_MARGIN        = 2.0;
const double OUR_CONF            = 0.92;
const AngDeg SCAN_WIDTH_ANG      = 180.0;
const double SCAN_DIST           = 30.0;
const int    MAX_TRAVEL_CYCLES   = 30;

// Leading passes.
const double LEADING_MIN_BALL_X = -10.0;
const double LEADING_MAX_BALL_X = 32.5;
const AngDeg LEADING_STEP_ANG   = 5.0;
const int    LEADING_MAX_STEP   = 7;
const int    NR_LEADING_PASSES  = 2 * LEADING_MAX_STEP + 1;

// Final value factors.
const double FACTOR_DEFAULT     = 100.0;
const double FACTOR_BROKEN_OUT  = 75.0;
const double FACTOR_WING        = 80.0;
const double FACTOR_GOALIE_NEAR = 90.0;
const double GOALIE_NEAR_DIST   = 10.0;

// Helpers without callers.
const double CONDITION_RADIUS   = 6.0;
const double CONDITION_PER_OPP  = 0.1;

const int LOG_PASS        = 690;
const int LOG_PASS_TARGET = 820;

// 1 / (1 + e^z) without overflow; a NaN counts as a lost pass.
double logistic( double z )
{
  if( std::isnan( z ) )
    return 0.0;
  if( z >= 0.0 )
  {
    const double e = std::exp( -z );   // in [0, 1]
    return e / ( 1.0 + e );
  }
  return 1.0 / ( 1.0 + std::exp( z ) );
}

// The cycles the ball needs to cover dDist from dSpeed with decay dDecay,
// plus one: the ball's roll summed in single precision, at most
// MAX_TRAVEL_CYCLES + 1.
int travelCycles( double dSpeed, double dDecay, double dDist )
{
  if( dDist == 0.0 )
    return 1;
  const float fSpeed = static_cast<float>( dSpeed );
  const float fDecay = static_cast<float>( dDecay );
  const float fDist  = static_cast<float>( dDist );
  float fPow = 1.0f, fSum = 0.0f;
  for( int k = 1; k < MAX_TRAVEL_CYCLES; k++ )
  {
    fSum += fSpeed * fPow;   // fSpeed (1 - fDecay^k) / (1 - fDecay)
    fPow *= fDecay;
    if( fSum >= fDist )
      return 1 + k;
  }
  return MAX_TRAVEL_CYCLES + 1;
}

// The smallest of the counts below dNone, the first among equals; its
// index goes to iBest (0 when none is smaller).
double smallestCount( const double *dCounts, int iNr, double dNone,
                      int *iBest )
{
  double dBest = dNone;
  *iBest = 0;
  for( int i = 0; i < iNr; i++ )
    if( dCounts[ i ] < dBest )
    {
      dBest  = dCounts[ i ];
      *iBest = i;
    }
  return dBest;
}

// The most cycles in which a player examined after the first iNr counts
// can still give the minimum: one fewer than the smallest of them, as the
// first among equal counts wins. Its simulation need not go further.
int cyclesToBeat( const double *dCounts, int iNr, double dNone )
{
  int iFirst = 0;
  return static_cast<int>( smallestCount( dCounts, iNr, dNone, &iFirst ) ) - 1;
}

const int NR_SEARCHES = 3;   // along the pass, around the target, fastest

// The steps that the opponents' and the teammates' counts share for the
// player of search i (dCycles[ i ] holds the count of none): an unknown
// player is left out as OBJECT_ILLEGAL, and a player that an earlier search
// found takes that search's count; true then. False when the player's own
// count is still to be found.
bool isCountSettled( const WorldModel *wm, ObjectT objFound[],
                     double dCycles[], int i )
{
  if( !isPlayerKnown( wm, objFound[ i ] ) )
  {
    objFound[ i ] = OBJECT_ILLEGAL;
    return true;
  }
  const ObjectT *objSame = std::find( objFound, objFound + i, objFound[ i ] );
  if( objSame == objFound + i )
    return false;
  dCycles[ i ] = dCycles[ objSame - objFound ];
  return true;
}

}  // namespace

// ================================================= receivers

double BasicPlayer::getEvaluationOfCondition( ObjectT obj ) const
{
  if( !isPlayerKnown( WM, obj ) )
    return 0.0;
  // A teammate beyond the offside line at the kick must not play the ball.
  if( WM->isReceiverOffsideBySight( obj ) )
    return 0.0;
  const VecPosition pos     = WM->getGlobalPosition( obj );
  const VecPosition posBall = WM->getBallPos( );
  if( WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, MARKED_CONE_WIDTH, pos,
                            pos + VecPosition( MARKED_CONE_LENGTH, 0.0 ) ) >
      MARKED_MAX_OPPONENTS )
    return 0.0;

  const bool bPenalty = WM->isInTheirPenaltyArea( pos );
  if( WM->getConfidence( obj ) <
      ( bPenalty ? RECEIVER_CONF_PENALTY : RECEIVER_CONF ) )
    return 0.0;

  const double dAttack =
    pos.getX( ) > ATTACK_TERM_FULL_X
      ? ATTACK_TERM_MAX
      : ATTACK_TERM_MAX /
          ( 1.0 + std::exp( ATTACK_TERM_SLOPE *
                            ( getPosAttackSusceptibility( pos ) -
                              getPosAttackSusceptibility( posBall ) ) ) );

  const double d = posBall.getDistanceTo( pos );
  if( d >= ( bPenalty ? PASS_DIST_MAX_PENALTY : PASS_DIST_MAX ) ||
      d <= PASS_DIST_MIN )
    return 0.0;
  return dAttack + DISTANCE_TERM_MAX *
                     std::exp( -( d - DISTANCE_TERM_BEST ) *
                               ( d - DISTANCE_TERM_BEST ) /
                               DISTANCE_TERM_SPREAD );
}

void BasicPlayer::getPassObject( ObjectT *passTeammate ) const
{
  ObjectT objCand[ NR_RECEIVER_CANDIDATES ];
  double  dValue[ NR_RECEIVER_CANDIDATES ];
  const ObjectT objAgent = WM->getAgentObjectType( );
  for( int i = 0; i < NR_RECEIVER_CANDIDATES; i++ )
  {
    objCand[ i ] = static_cast<ObjectT>( OBJECT_TEAMMATE_2 + i );
    if( objCand[ i ] == objAgent )
      dValue[ i ] = 0.0;
    else if( WM->getPlayerType( objCand[ i ] ) == PT_GOALKEEPER )
    {
      dValue[ i ]  = 0.0;
      objCand[ i ] = OBJECT_ILLEGAL;
    }
    else
      dValue[ i ] = getEvaluationOfCondition( objCand[ i ] );
  }

  // Swaps only on strictly greater values: equal values keep the list order.
  for( int iPass = 0; iPass < NR_RECEIVER_CANDIDATES - 1; iPass++ )
    for( int i = 0; i < NR_RECEIVER_CANDIDATES - 1 - iPass; i++ )
      if( dValue[ i + 1 ] > dValue[ i ] )
      {
        std::swap( dValue[ i ], dValue[ i + 1 ] );
        std::swap( objCand[ i ], objCand[ i + 1 ] );
      }

  for( int k = 0; k < NR_RECEIVER_SLOTS; k++ )
    passTeammate[ k ] = dValue[ k ] > 0.0 ? objCand[ k ] : OBJECT_ILLEGAL;
}

// ================================================= the candidate

double BasicPlayer::getPassEvaluateValue( int iNum, PlayerRoleT /*role*/,
                                          SoccerCommand &soc ) const
{
  ObjectT objReceivers[ NR_RECEIVER_SLOTS ];
  getPassObject( objReceivers );
  const int iSlot = iNum >= 1 && iNum <= NR_RECEIVER_SLOTS ? iNum - 1 : 0;
  const ObjectT objRcv = objReceivers[ iSlot ];
  const VecPosition posBall = WM->getBallPos( );
  if( objRcv == OBJECT_ILLEGAL || !isKnownPosition( posBall ) )
    return 0.0;

  // A receiver far forward is played ahead of itself.
  VecPosition pos = WM->getGlobalPosition( objRcv );
  const double xAgent = WM->getAgentGlobalPosition( ).getX( );
  if( pos.getX( ) > FAR_FORWARD_X )
  {
    const double dConf = WM->getConfidence( objRcv );
    if( dConf > FAR_FORWARD_CONF )
    {
      const VecPosition vel = WM->getGlobalVelocity( objRcv );
      const double dSpeed = isKnownPosition( vel ) ? vel.getMagnitude( ) : 0.0;
      pos.setX( pos.getX( ) + FAR_FORWARD_LEAD +
                FAR_FORWARD_CONF_LEAD * ( 1.0 - dConf ) +
                FAR_FORWARD_SPEED_LEAD * dSpeed );
    }
    else if( xAgent >= AGENT_AT_GOAL_LINE_X )
    {
      pos.setX( pos.getX( ) + AGENT_AT_GOAL_LINE_LEAD );
      Log.log( LOG_PASS_TARGET, "pass to posOur+3" );
    }
    else
    {
      pos.setX( xAgent );
      Log.log( LOG_PASS_TARGET, "pass to same x with me" );
    }
  }

  const double dDist  = posBall.getDistanceTo( pos );
  const double dSpeed = WM->isInTheirPenaltyArea( pos )
                          ? PASS_SPEED_PENALTY
                          : PASS_SPEED_BASE + PASS_SPEED_PER_DIST * dDist;

  double dRate = 0.0;
  canDirectPassSuccess( objRcv, dSpeed, &dRate, soc );
  double dValue = getPosAttackSusceptibility( pos ) * dRate;

  if( dRate < SAFE_PASS_RATE && posBall.getX( ) > LEADING_MIN_BALL_X &&
      posBall.getX( ) < LEADING_MAX_BALL_X &&
      SoccerTypes::isPlayerTypeInSet( WM->getPlayerType( objRcv ),
                                      PS_ATTACKERS ) )
  {
    const AngDeg  angPass = ( pos - posBall ).getDirection( );
    double        dLeading[ NR_LEADING_PASSES ];
    SoccerCommand socLeading[ NR_LEADING_PASSES ];
    for( int i = 0; i < NR_LEADING_PASSES; i++ )
    {
      const AngDeg ang = VecPosition::normalizeAngle(
        angPass + LEADING_STEP_ANG * ( i - LEADING_MAX_STEP ) );
      const VecPosition posTo = posBall + VecPosition( dDist, ang, POLAR );
      double  dLeadRate = 0.0;
      ObjectT objOur    = OBJECT_ILLEGAL;
      canLeadingPassSuccess( posTo, dSpeed, &dLeadRate, socLeading[ i ],
                             objOur );
      dLeading[ i ] = dLeadRate * getPosAttackSusceptibility( posTo );
    }
    int iBest = 0;
    const double dBest = getMaximalValueInTable( dLeading, NR_LEADING_PASSES,
                                                 &iBest );
    if( dBest > dValue )
    {
      dValue = dBest;
      soc    = socLeading[ iBest ];
    }
  }

  double dFactor = FACTOR_DEFAULT;
  if( isAgentBreakOutOppDefense( ) || isAgentOnsideField( ) )
  {
    dFactor = FACTOR_BROKEN_OUT;
    if( WM->getPlayerType( ) == PT_MIDFIELDER_WING )
      dFactor = FACTOR_WING;
    // an unknown goalkeeper's distance, -1000, counts as near
    if( WM->getRelativeDistance( WM->getOppGoalieType( ) ) < GOALIE_NEAR_DIST )
      dFactor = FACTOR_GOALIE_NEAR;
  }
  Log.log( LOG_PASS, "Pass command(%s)",
           SoccerTypes::getCommandStr( soc.commandType ) );
  return dValue * dFactor;
}

// ================================================= direct and leading pass

bool BasicPlayer::canDirectPassSuccess( ObjectT obj, double dPassSpeed,
                                        double *dPassSucceedRate,
                                        SoccerCommand &socPass ) const
{
  if( !isPlayerKnown( WM, obj ) )
  {
    *dPassSucceedRate = 0.0;
    socPass = SoccerCommand( CMD_ILLEGAL );
    return false;
  }
  const VecPosition pos     = WM->getGlobalPosition( obj );
  const VecPosition posBall = WM->getBallPos( );
  const AngDeg      angPass = ( pos - posBall ).getDirection( );

  double dOur = getPassOurInterceptionCycles( obj, angPass, dPassSpeed );
  if( !WM->isInTheirPenaltyArea( pos ) )
    dOur += 1.0;
  const double dOpp = getPassOppMinimumInterceptionCycles( pos, dPassSpeed,
                                                           nullptr );
  *dPassSucceedRate = getPassSuccessRate( dOur, dOpp );

  const int iCycles = travelCycles( dPassSpeed, SS->getBallDecay( ),
                                    posBall.getDistanceTo( pos ) );
  socPass = kickTo( pos, WM->getEndSpeedFromFirstSpeed( dPassSpeed,
                                                        iCycles ) );
  return *dPassSucceedRate > SAFE_PASS_RATE;
}

bool BasicPlayer::canLeadingPassSuccess( VecPosition pos, double dPassSpeed,
                                         double *dPassSucceedRate,
                                         SoccerCommand &socPass,
                                         ObjectT &objOur ) const
{
  const double dOur = getPassOurMinimumInterceptionCycles( pos, dPassSpeed,
                                                           &objOur );
  const double dOpp = getPassOppMinimumInterceptionCycles( pos, dPassSpeed,
                                                           nullptr );
  if( objOur == OBJECT_ILLEGAL )
  {
    *dPassSucceedRate = 0.0;
    socPass = SoccerCommand( CMD_ILLEGAL );
    return false;
  }
  *dPassSucceedRate = getPassSuccessRate( dOur, dOpp );
  const VecPosition posBall = WM->getBallPos( );
  const int iCycles = travelCycles( dPassSpeed, SS->getBallDecay( ),
                                    posBall.getDistanceTo( pos ) );
  socPass = kickTo( pos, WM->getEndSpeedFromFirstSpeed( dPassSpeed,
                                                        iCycles ) );
  return *dPassSucceedRate > SAFE_PASS_RATE;
}

// ================================================= interception counts

double BasicPlayer::getPassOurInterceptionCycles( ObjectT obj, AngDeg angPass,
                                                  double dPassSpeed ) const
{
  if( obj == OBJECT_ILLEGAL )
    return 0.0;
  int iCycles = 0;
  const VecPosition pos = getActiveInterceptionPointBall(
    obj, &iCycles, false, WM->getBallPos( ),
    VecPosition( dPassSpeed, angPass, POLAR ) );
  // -1: not reached within the simulation's horizon
  if( iCycles < 0 || !WM->isInField( pos, FIELD_MARGIN ) )
    return OUR_CYCLES_NONE;
  return iCycles;
}

double BasicPlayer::getPassOppMinimumInterceptionCycles( VecPosition pos,
                                                         double dPassSpeed,
                                                         ObjectT *objOpp )
  const
{
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition velBall( dPassSpeed, ( pos - posBall ).getDirection( ),
                             POLAR );
  ObjectT objList[ WorldModel::MAX_SCAN_LIST ];
  ObjectT objFound[ NR_SEARCHES ] = {
    WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                           Line::makeLineFromTwoPoints( posBall, pos ),
                           posBall, pos ),
    WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, pos,
                           ( posBall - pos ).getDirection( ), nullptr,
                           objList, -1.0, SCAN_WIDTH_ANG, SCAN_DIST ),
    WM->getFastestInSetTo( OBJECT_SET_OPPONENTS, pos, VecPosition( 0, 0 ),
                           SS->getPlayerDecay( ) )
  };

  const ObjectT objGoalie = WM->getOppGoalieType( );
  double dCycles[ NR_SEARCHES ];
  for( int i = 0; i < NR_SEARCHES; i++ )
  {
    dCycles[ i ] = OPP_CYCLES_NONE;
    if( isCountSettled( WM, objFound, dCycles, i ) )
      continue;
    int iCycles = 0;
    getActiveInterceptionPointBall( objFound[ i ], &iCycles,
                                    objFound[ i ] == objGoalie, posBall,
                                    velBall,
                                    cyclesToBeat( dCycles, i,
                                                  OPP_CYCLES_NONE ) );
    // -1: not reached within the horizon, or not sooner than an earlier one
    if( iCycles >= 0 )
      dCycles[ i ] = iCycles;
  }

  int iBest = 0;
  const double dBest = smallestCount( dCycles, NR_SEARCHES, OPP_CYCLES_NONE,
                                      &iBest );
  if( objOpp != nullptr )
    *objOpp = objFound[ iBest ];
  return dBest;
}

double BasicPlayer::getPassOurMinimumInterceptionCycles( VecPosition pos,
                                                         double dPassSpeed,
                                                         ObjectT *objOur )
  const
{
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition velBall( dPassSpeed, ( pos - posBall ).getDirection( ),
                             POLAR );
  const ObjectT objAgent = WM->getAgentObjectType( );
  ObjectT objList[ WorldModel::MAX_SCAN_LIST ];
  ObjectT objFound[ NR_SEARCHES ] = {
    WM->getClosestInSetToExceptObj( objAgent, OBJECT_SET_TEAMMATES,
                                    Line::makeLineFromTwoPoints( posBall, pos ),
                                    posBall, pos ),
    WM->getClosestInSetToExceptObj( objAgent, OBJECT_SET_TEAMMATES, pos,
                                    ( posBall - pos ).getDirection( ), nullptr,
                                    objList, OUR_CONF, SCAN_WIDTH_ANG,
                                    SCAN_DIST ),
    WM->getFastestInSetTo( OBJECT_SET_TEAMMATES, pos, VecPosition( 0, 0 ),
                           SS->getPlayerDecay( ) )
  };

  double dCycles[ NR_SEARCHES ];
  for( int i = 0; i < NR_SEARCHES; i++ )
  {
    dCycles[ i ] = OUR_CYCLES_NONE;
    if( isCountSettled( WM, objFound, dCycles, i ) )
      continue;
    if( WM->getConfidence( objFound[ i ] ) < OUR_CONF ||
        WM->isObjectOffSide( objFound[ i ] ) )
      continue;
    int iCycles = 0;
    const VecPosition posIntercept = getActiveInterceptionPointBall(
      objFound[ i ], &iCycles, false, posBall, velBall,
      cyclesToBeat( dCycles, i, OUR_CYCLES_NONE ) );
    if( iCycles >= 0 && WM->isInField( posIntercept, FIELD_MARGIN ) )
      dCycles[ i ] = iCycles;
  }

  int iBest = 0;
  const double dBest = smallestCount( dCycles, NR_SEARCHES, OUR_CYCLES_NONE,
                                      &iBest );
  if( objOur != nullptr )
    *objOur = objFound[ iBest ];
  return dBest;
}

// ================================================= success rate

double BasicPlayer::getPassSuccessRate( double iCyclesOur,
                                        double iCyclesOpp ) const
{
  const VecPosition posBall = WM->getBallPos( );
  double dBias = BIAS_DEFAULT;
  if( posBall.getX( ) > BIAS_AHEAD_X )
    dBias = BIAS_AHEAD;
  if( WM->isInTheirPenaltyArea( posBall ) && posBall.getX( ) > BIAS_PENALTY_X )
    dBias = BIAS_PENALTY;
  return logistic( iCyclesOur + dBias - iCyclesOpp );
}

// ================================================= helpers

double BasicPlayer::getConditionAroundPos( VecPosition pos ) const
{
  const int iNr = WM->getNrInSetInCircle( OBJECT_SET_OPPONENTS,
                                          Circle( pos, CONDITION_RADIUS ) );
  return iNr == 0 ? 1.0 : 1.0 - CONDITION_PER_OPP * iNr;
}

double BasicPlayer::getFirstSpdFromEndSpd( double dEndSpeed,
                                           double dPassDist ) const
{
  const double dDecay = SS->getBallDecay( );
  return dEndSpeed * dDecay + dPassDist * ( 1.0 - dDecay );
}
