/*
 * Lowers the power of a chosen dash according to the agent's stamina, the ball's position and, in
 * one rule, the distance to the strategic position. One group of rules picks fixed factors from
 * stamina bands; the other compares the cost of the dash with one cycle's recovery and returns a
 * ratio that leaves a wanted surplus. The bands are tested from high to low stamina in most rules,
 * so the order of the tests matters. No state is kept between calls: each rule reads the world
 * model and the server parameters afresh, and the caller gets a changed copy of the command or a
 * ratio to multiply with.
 */
#include "adjuststamina.h"

#include "ServerSettings.h"
#include "WorldModel.h"

namespace
{
  // Stamina above which the positioning rules dash as intended or save
  // only a little (0.7 of the default stamina_max).
  const double HIGH_STAMINA = 2800.0;

  // Margin above the recovery threshold below which the rules save most.
  const double LOW_STAMINA_MARGIN = 200.0;
}

// Only the pointers are stored here. The rules follow WM and SS at each call, so both objects have
// to outlive this one.
Adjuststamina::Adjuststamina( WorldModel *wm, ServerSettings *ss,
                              PlayerSettings *ps, Formations *fs,
                              Player *player ) :
  WM( wm ),
  PS( ps ),
  SS( ss ),
  formations( fs ),
  skill( player )
{
}

// ------------------------------------------------------------- helpers

double Adjuststamina::getStaminaLost( double dPower ) const
{
  return SS->getServerRules( ).getDashStaminaCost( dPower );
}

double Adjuststamina::getRatio( double dNumerator, double dStaminaLost )
{
  if( dStaminaLost <= 0.0 )
    return 1.0;
  return dNumerator / dStaminaLost;
}

double Adjuststamina::getStamina( ) const
{
  return WM->getAgentStamina( ).getStamina( );
}

double Adjuststamina::getStaminaMax( ) const
{
  return SS->getStaminaMax( );
}

double Adjuststamina::getRecoverThreshold( ) const
{
  // With a recover_dec_thr of 0.3 and a stamina_max of 4000 the threshold is 1200, and the lowest
  // band of most rules ends 200 above it.
  return SS->getRecoverDecThr( ) * SS->getStaminaMax( );
}

double Adjuststamina::getRecovery( ) const
{
  return WM->getAgentStamina( ).getRecovery( );
}

double Adjuststamina::getTypeStaminaInc( ) const
{
  // This is the full increment of the player type; the ratio rules multiply it by the current
  // recovery to get what the agent really regains in a cycle.
  return WM->getHeteroInfoPlayer( WM->getAgentObjectType( ) ).dStaminaIncMax;
}

double Adjuststamina::getDistanceToBall( ) const
{
  return WM->getAgentGlobalPosition( ).getDistanceTo( WM->getBallPos( ) );
}

// --------------------------------------------------- used by the player

SoccerCommand Adjuststamina::adjustDashPowerForIntercept( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return soc;

  const double dStaminaLost = getStaminaLost( soc.dPower );
  const double dStaminaInc  =
    WM->getStaminaIncMax( WM->getAgentObjectType( ) );
  if( dStaminaLost - dStaminaInc < 0 )
    return soc;                        // recovered within the cycle

  const double dStamina    = getStamina( );
  const double dStaminaMax = getStaminaMax( );
  if( dStamina > 0.7 * dStaminaMax )
    return soc;                        // dash as intended

  const double dDist = getDistanceToBall( );
  double dFactor;
  // Each band needs only its lower bound because the higher ones were tested before. With a
  // stamina_max of 4000, a stamina of 2600 and the ball 25 m away, the factor is 0.7 and a dash of
  // 100 becomes 70.
  if( dStamina > 0.6 * dStaminaMax )
    dFactor = dDist > 20 ? 0.7 : 0.8;
  else if( dStamina > 0.5 * dStaminaMax )
    dFactor = dDist > 20 ? 0.6 : 0.7;
  else if( dStamina > getRecoverThreshold( ) + LOW_STAMINA_MARGIN )
    dFactor = dDist > 18 ? 0.3 : 0.6;
  else
    dFactor = dDist > 18 ? 0.0 : 0.28;

  // Multiplying a backward dash by 0.0 would give a negative zero; the explicit value yields a
  // plain 0.0.
  soc.dPower = dFactor == 0.0 ? 0.0 : soc.dPower * dFactor;
  return soc;
}

SoccerCommand Adjuststamina::adjustDashPowerForPosition( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return soc;
  // The ratio is computed from the power before scaling, since the cost it is based on belongs to
  // the intended dash.
  soc.dPower *= adjustDashPowerForPositionCalculate( soc );
  return soc;
}

double Adjuststamina::adjustDashPowerForPositionCalculate( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return 1.0;

  const double dStamina     = getStamina( );
  const double dStaminaLost = getStaminaLost( soc.dPower );
  const double dRecover     = getTypeStaminaInc( ) * getRecovery( );
  // A positive value means that the dash drains stamina, a negative one that the agent recovers in
  // spite of it.
  const double dExtraCost   = dStaminaLost - dRecover;
  const double dDist        = getDistanceToBall( );

  if( dStamina > HIGH_STAMINA )
  {
    // Near the home position with the ball far away: save a little.
    const double dDistHome = WM->getAgentGlobalPosition( ).getDistanceTo(
      WM->getStrategicPosition( -1, FT_ILLEGAL ) );
    // The ratio aims at a cost 5 below the recovery, provided the cost grows in proportion to the
    // power. A recovery of 45 and a cost of 100 give 0.4, so stamina rises by 5 in the cycle.
    if( dDist > 25 && dDistHome < 5 && dExtraCost > 0 )
      return getRatio( dRecover - 5, dStaminaLost );
    return 1.0;
  }
  if( dStamina > getRecoverThreshold( ) + LOW_STAMINA_MARGIN )
  {
    // Close to the ball the dash only has to pay for itself: 45 against 100 gives 0.45. Farther
    // away the agent gains 10 per cycle instead, which gives 0.35.
    if( dDist <= 18 )
      return dExtraCost > 0 ? getRatio( dRecover, dStaminaLost ) : 1.0;
    return dExtraCost + 10 > 0 ? getRatio( dRecover - 10, dStaminaLost )
                               : 1.0;
  }
  // When one cycle recovers 15 or less there is no room for that surplus and the ratio would be
  // zero or negative; the fixed 0.2 keeps the player moving.
  if( dRecover - 15 <= 0 )
    return 0.2;
  if( dExtraCost + 15 > 0 )
    return getRatio( dRecover - 15, dStaminaLost );
  return 1.0;
}

// ------------------------------------------- the other rules of the family

SoccerCommand Adjuststamina::adjustDashPowerForPositionDefender(
  SoccerCommand soc )
{
  const double dStamina = getStamina( );
  if( dStamina >= 0.75 * getStaminaMax( ) )
    return soc;                        // dash as intended

  const double dBallX  = WM->getBallPos( ).getX( );
  const double dAgentX = WM->getAgentGlobalPosition( ).getX( );
  // The first matching test decides, so low stamina outweighs the ball's position. After that the
  // saving shrinks as the ball nears the own goal: 0.3 at x = -5, 0.6 at x = -15. With a ball
  // farther back the power stays whole, unless the agent is still in front of x = -25 and the ball
  // at least 3 m ahead of it.
  double dFactor = 1.0;
  if( dStamina < getRecoverThreshold( ) + 600 )
    dFactor = 0.1;
  else if( dBallX >= -10 )
    dFactor = 0.3;
  else if( dBallX >= -18 )
    dFactor = 0.6;
  else if( dAgentX >= -25 && dBallX >= dAgentX + 3 )
    dFactor = 0.8;
  soc.dPower *= dFactor;
  return soc;
}

double Adjuststamina::adjustDashPowerForInterceptCalculate( SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return 1.0;

  const double dStamina     = getStamina( );
  const double dStaminaLost = getStaminaLost( soc.dPower );
  const double dRecover     = getTypeStaminaInc( ) * getRecovery( );
  const double dExtraCost   = dStaminaLost - dRecover;
  const double dDist        = getDistanceToBall( );

  // The second test matters only where the recovery threshold plus 200 lies above 2800.
  if( dStamina > getRecoverThreshold( ) + LOW_STAMINA_MARGIN ||
      dStamina > HIGH_STAMINA )
  {
    // A fresher player runs at full power for a ball up to 18 m away, a less fresh one only up to
    // 12 m.
    const double dLimit = dStamina > HIGH_STAMINA ? 18 : 12;
    if( dDist < dLimit || dExtraCost + 10 <= 0 )
      return 1.0;
    return getRatio( dRecover - 10, dStaminaLost );
  }
  if( dDist < 10 )
  {
    // With a recovery of 10 or less a surplus of 10 cannot be reached, so the dash is cut to break
    // even: 8 against 100 gives 0.08.
    if( dRecover - 10 <= 0 )
      return getRatio( dRecover, dStaminaLost );
    if( dExtraCost + 10 <= 0 )
      return 1.0;
    return getRatio( dRecover - 10, dStaminaLost );
  }
  if( dRecover - 15 <= 0 )
    return dDist < 18 ? 0.28 : 0.0;
  if( dExtraCost + 15 <= 0 )
    return 0.6;
  return getRatio( dRecover - 15, dStaminaLost );
}

double Adjuststamina::adjustDashPowerForPositionDefenderCalculate(
  SoccerCommand soc )
{
  if( soc.commandType != CMD_DASH )
    return 1.0;

  const double dStamina     = getStamina( );
  const double dStaminaLost = getStaminaLost( soc.dPower );
  const double dRecover     = getTypeStaminaInc( ) * getRecovery( );
  const double dExtraCost   = dStaminaLost - dRecover;
  const double dBallX       = WM->getBallPos( ).getX( );

  // A ball behind x = -10 threatens the own goal, so the defender does not save. In the next band
  // this holds only behind x = -21, which makes a less fresh player save in more situations.
  if( dStamina > HIGH_STAMINA )
    return dBallX < -10 || dExtraCost <= 0
             ? 1.0 : getRatio( dRecover - 5, dStaminaLost );
  if( dStamina > getRecoverThreshold( ) + LOW_STAMINA_MARGIN )
    return dBallX < -21 || dExtraCost <= 0
             ? 1.0 : getRatio( dRecover - 10, dStaminaLost );
  if( dRecover - 15 <= 0 )
    return 0.2;
  if( dExtraCost + 15 > 0 )
    return getRatio( dRecover - 15, dStaminaLost );
  return 1.0;
}

double Adjuststamina::calculateAdjustDashPowerRatio( SoccerCommand soc,
                                                     double dSaveStamina )
{
  if( soc.commandType != CMD_DASH )
    return 1.0;

  const double dStaminaLost = getStaminaLost( soc.dPower );
  const double dRecover     = getTypeStaminaInc( ) * getRecovery( );
  // The test is the same as asking whether the cost exceeds the recovery less the wanted saving,
  // so the ratio stays below 1. Saving 10 with a recovery of 45 and a cost of 100 gives 0.35.
  if( dSaveStamina + dStaminaLost - dRecover > 0 )
    return getRatio( dRecover - dSaveStamina, dStaminaLost );
  return 1.0;
}
