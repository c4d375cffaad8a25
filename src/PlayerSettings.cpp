/*
 * Fills each field with its default from the settings table, then registers its address, key and
 * range from the same row.
 */
#include "PlayerSettings.h"

#include <climits>
#include <cstring>
#include <iostream>

#define KVO_PS_INIT( T, f, s, k, v, lo, hi ) f = v;

#define KVO_PS_KIND_DBL    GENERIC_VALUE_DOUBLE
#define KVO_PS_KIND_INT    GENERIC_VALUE_INTEGER
// Registered just like INT; the row's lowest value, 0, carries the ban on negative cycles.
#define KVO_PS_KIND_CYCLES GENERIC_VALUE_INTEGER
#define KVO_PS_REGISTER( T, f, s, k, v, lo, hi ) \
  addSetting( k, &f, KVO_PS_KIND_##T, GenericValueRange{ lo, hi } );

PlayerSettings::PlayerSettings( ) : GenericValues( "PlayerSettings", 28 )
{
  KVO_PLAYER_SETTINGS( KVO_PS_INIT )
  KVO_PLAYER_SETTINGS( KVO_PS_REGISTER )
}

bool PlayerSettings::setPlayerWhenToIntercept( int i )
{
  // Zero passes; -1 returns false and leaves the field unchanged.
  if( i < 0 )
  {
    std::cerr << "(PlayerSettings::setPlayerWhenToIntercept) negative number "
              << "of cycles " << i << " refused" << std::endl;
    return false;
  }
  iPlayerWhenToIntercept = i;
  return true;
}
