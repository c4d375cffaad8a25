#ifndef TESTS_SERVERLIKEPLAYERTYPES_H
#define TESTS_SERVERLIKEPLAYERTYPES_H

// Heterogeneous player types as the current simulator server draws them
// with its default ranges, from a seed: type 0 holds the defaults
// (extra_stamina 50), every other type is drawn in the server's trade-offs
// and drawn again until its top speed lies within (0.75, 1.05), falling
// back to the defaults after 1000 trials. For tests that must meet the
// types the team meets on that server.

#include <random>
#include <vector>

#include "ServerSettings.h"

namespace server_like_types
{

// The server's player_speed_max, the lower end of its speed window and
// its player_types.
const double SPEED_MAX  = 1.05;
const double SPEED_MIN  = 0.75;
const int    NR_TYPES   = 18;
const int    MAX_TRIALS = 1000;

inline HeteroPlayerSettings defaultType( )
{
  HeteroPlayerSettings pt;
  pt.dPlayerSpeedMax  = SPEED_MAX;
  pt.dStaminaIncMax   = 45;
  pt.dPlayerDecay     = 0.4;
  pt.dInertiaMoment   = 5;
  pt.dDashPowerRate   = 0.006;
  pt.dPlayerSize      = 0.3;
  pt.dKickableMargin  = 0.7;
  pt.dKickRand        = 0.1;
  pt.dExtraStamina    = 50;
  pt.dEffortMax       = 1;
  pt.dEffortMin       = 0.6;
  pt.dMaximalKickDist = 0.3 + 0.7 + 0.085;
  return pt;
}

// The speed a player of the type reaches with full dashes.
inline double topSpeed( const HeteroPlayerSettings &pt )
{
  return 100 * pt.dDashPowerRate * pt.dEffortMax / ( 1 - pt.dPlayerDecay );
}

// One trial: the decay, dash rate, kickable margin and extra stamina
// trade-offs (the server's other ranges are empty).
inline HeteroPlayerSettings drawTrial( std::mt19937 &gen )
{
  const auto uniform = [&gen]( double lo, double hi )
  { return std::uniform_real_distribution<double>( lo, hi )( gen ); };
  HeteroPlayerSettings pt     = defaultType( );
  const double         dDecay = uniform( -0.1, 0.1 );
  pt.dPlayerDecay             = 0.4 + dDecay;
  pt.dInertiaMoment           = 5 + 25 * dDecay;
  const double dDash          = uniform( -0.0012, 0.0008 );
  pt.dDashPowerRate           = 0.006 + dDash;
  pt.dStaminaIncMax           = 45 - 6000 * dDash;
  const double dKick          = uniform( -0.1, 0.1 );
  pt.dKickableMargin          = 0.7 + dKick;
  pt.dKickRand                = 0.1 + dKick;
  const double dExtra         = uniform( 0, 50 );
  pt.dExtraStamina            = 50 + dExtra;
  pt.dEffortMax               = 1 - 0.004 * dExtra;
  pt.dEffortMin               = 0.6 - 0.004 * dExtra;
  pt.dMaximalKickDist         = pt.dPlayerSize + pt.dKickableMargin + 0.085;
  return pt;
}

inline std::vector<HeteroPlayerSettings> draw( unsigned iSeed,
                                               int      iCount = NR_TYPES )
{
  std::mt19937                      gen( iSeed );
  std::vector<HeteroPlayerSettings> types( 1, defaultType( ) );
  for( int i = 1; i < iCount; i++ )
  {
    HeteroPlayerSettings pt = defaultType( );
    for( int iTrial = 0; iTrial < MAX_TRIALS; iTrial++ )
    {
      const HeteroPlayerSettings trial = drawTrial( gen );
      const double               dTop  = topSpeed( trial );
      if( dTop > SPEED_MIN && dTop < SPEED_MAX )
      {
        pt = trial;
        break;
      }
    }
    types.push_back( pt );
  }
  return types;
}

}  // namespace server_like_types

#endif
