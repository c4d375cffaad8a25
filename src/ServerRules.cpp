/*
 * Works out what a dash does and costs, and how far a catch may turn, under either the classic or
 * the current server's rules, with m_rules as the only state. A signed power first becomes the
 * arguments that are sent, and these become the effective power, direction and stamina charge;
 * getDashEffectOfPower chains the two steps. No method changes the object, so the calls need no
 * order.
 */
#include "ServerRules.h"

#include <algorithm>
#include <cmath>

namespace
{
// A backward dash under the current rules: straight back.
const AngDeg BACK_DASH_DIRECTION = 180.0;

// A right angle: the border between the side and the back sector.
const double RIGHT_ANGLE = 90.0;

double clampTo( double d, double dMin, double dMax )
{
  return std::max( dMin, std::min( dMax, d ) );
}

// The classic rules charge twice the power of a backward dash.
double classicStaminaCost( double dPower )
{
  return dPower > 0 ? dPower : -2.0 * dPower;
}
}

const char *ServerRules::getName( ) const
{
  return m_rules == SR_CURRENT ? "current" : "classic";
}

ServerRules::DashArguments ServerRules::getDashArguments( double dPower ) const
{
  // Zero does not count as backward and goes out without a direction. A power of -50 becomes 50
  // with direction 180 under the current rules and stays -50 under the classic ones.
  if( isBackDashByDirection( ) && dPower < 0 )
    return DashArguments{ -dPower, BACK_DASH_DIRECTION, true };
  return DashArguments{ dPower, 0.0, false };
}

ServerRules::DashEffect ServerRules::getDashEffect( const DashArguments &args,
                                                    double dStamina,
                                                    double dExtraStamina ) const
{
  // The classic branch neither clamps nor looks at the stamina: -50 stays -50 and costs 100.
  if( m_rules == SR_CLASSIC )
    return DashEffect{ args.dPower, 0.0, classicStaminaCost( args.dPower ) };

  double dPower = clampTo( args.dPower, MIN_DASH_POWER, MAX_DASH_POWER );
  // The max with 0 keeps a negative sum from turning into a negative power. With stamina 30 and
  // extra stamina 20, a power of 80 is cut to 50.
  if( dStamina >= 0 )
    dPower = std::min( dPower, std::max( 0.0, dStamina + dExtraStamina ) );
  const AngDeg angDir = args.bWithDirection
                          ? std::round( clampTo( args.angDirection,
                                                 -MAX_DASH_ANGLE,
                                                 MAX_DASH_ANGLE ) )
                          : 0.0;
  // The charge is the bounded power before the rate applies: 50 sent at 180 accelerates as 35 but
  // costs 50.
  return DashEffect{ dPower * getDirectionRate( angDir ), angDir, dPower };
}

ServerRules::DashEffect ServerRules::getDashEffectOfPower(
  double dPower, double dStamina, double dExtraStamina ) const
{
  return getDashEffect( getDashArguments( dPower ), dStamina, dExtraStamina );
}

double ServerRules::getDashStaminaCost( double dPower ) const
{
  return m_rules == SR_CLASSIC ? classicStaminaCost( dPower )
                               : std::fabs( dPower );
}

double ServerRules::getDashRate( double dPower ) const
{
  const DashArguments args = getDashArguments( dPower );
  return args.bWithDirection ? getDirectionRate( args.angDirection ) : 1.0;
}

double ServerRules::getDirectionRate( AngDeg angDirection )
{
  const double dAbs = std::min( std::fabs( angDirection ), MAX_DASH_ANGLE );
  // The rate falls linearly to 0.4 at 90 and then rises to 0.7 at 180, so 45 gives 0.7 and 135
  // gives 0.55.
  if( dAbs <= RIGHT_ANGLE )
    return SIDE_DASH_RATE +
           ( 1.0 - SIDE_DASH_RATE ) * ( 1.0 - dAbs / RIGHT_ANGLE );
  return BACK_DASH_RATE - ( BACK_DASH_RATE - SIDE_DASH_RATE ) *
                            ( 1.0 - ( dAbs - RIGHT_ANGLE ) / RIGHT_ANGLE );
}

double ServerRules::getMaxCatchAngle( double dMaxMoment ) const
{
  return m_rules == SR_CURRENT ? std::min( dMaxMoment, MAX_CATCH_ANGLE )
                               : dMaxMoment;
}

ServerRulesT ServerRules::choose( int iSetting, bool bServerIsCurrent )
{
  if( iSetting == 0 )
    return SR_CLASSIC;
  if( iSetting == 1 )
    return SR_CURRENT;
  return bServerIsCurrent ? SR_CURRENT : SR_CLASSIC;
}

std::string ServerRules::describe( int iSetting, bool bInitAnswered ) const
{
  std::string str = std::string( "Server rules: " ) + getName( ) +
                    ( isBackDashByDirection( )
                        ? " (a backward dash goes out as (dash POWER 180))"
                        : " (a backward dash goes out as (dash -POWER))" );
  // This test has to match the one in choose, or the line would name the wrong reason.
  if( iSetting == 0 || iSetting == 1 )
    return str + ", chosen by the setting current_server";
  if( bInitAnswered )
    return str + ", as the server's player parameters show";
  return str + ", taken because no server answered";
}
