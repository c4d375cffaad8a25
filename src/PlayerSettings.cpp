#include "PlayerSettings.h"

#include <cstring>
#include <iostream>

#define KVO_PS_INIT( T, f, s, k, v ) f = v;

#define KVO_PS_KIND_DBL    GENERIC_VALUE_DOUBLE
#define KVO_PS_KIND_INT    GENERIC_VALUE_INTEGER
#define KVO_PS_KIND_CYCLES GENERIC_VALUE_INTEGER
#define KVO_PS_REGISTER( T, f, s, k, v ) addSetting( k, &f, KVO_PS_KIND_##T );

PlayerSettings::PlayerSettings( ) : GenericValues( "PlayerSettings", 28 )
{
  KVO_PLAYER_SETTINGS( KVO_PS_INIT )
  KVO_PLAYER_SETTINGS( KVO_PS_REGISTER )
}

bool PlayerSettings::setPlayerWhenToIntercept( int i )
{
  if( i < 0 )
  {
    std::cerr << "(PlayerSettings::setPlayerWhenToIntercept) negative number "
              << "of cycles " << i << " refused" << std::endl;
    return false;
  }
  iPlayerWhenToIntercept = i;
  return true;
}

bool PlayerSettings::setValue( const char *strName, const char *strValue )
{
  const int iOldWhenToIntercept = iPlayerWhenToIntercept;
  if( !GenericValues::setValue( strName, strValue ) )
    return false;
  if( iPlayerWhenToIntercept < 0 )
  {
    std::cerr << "(PlayerSettings::setValue) 'player_when_to_intercept' must "
              << "not be negative: " << iPlayerWhenToIntercept << " refused"
              << std::endl;
    iPlayerWhenToIntercept = iOldWhenToIntercept;
    return false;
  }
  return true;
}
