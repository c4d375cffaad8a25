/*
 * Expands the settings table with a different macro each time to get the default constants, the
 * initial field values and the registry entries, and recomputes the maximal kick distance when one
 * of its terms is set. The registry is handed field addresses, not setters, so the overrides of
 * setValue and readValues bring the sum up to date afterwards. The player type record starts from
 * the same default constants.
 */
#include "ServerSettings.h"

#include <cstring>
#include <iomanip>
#include <iostream>

static_assert( sizeof( bool ) == 1, "boolean settings are one byte" );
static_assert( sizeof( int ) == 4, "integer settings are 32 bits" );

namespace
{
// The default of every setting, as <field>Default.
#define KVO_SS_DEFAULT_DBL( f, v )  constexpr double f##Default = v;
#define KVO_SS_DEFAULT_KICK( f, v ) constexpr double f##Default = v;
#define KVO_SS_DEFAULT_MKD( f, v )  constexpr double f##Default = v;
#define KVO_SS_DEFAULT_INT( f, v )  constexpr int f##Default = v;
#define KVO_SS_DEFAULT_BOOL( f, v ) constexpr bool f##Default = v;
#define KVO_SS_DEFAULT_STR( f, v )  constexpr const char *f##Default = v;
// The kind in a row's first column is pasted onto the macro name, so a new kind needs its own
// macro in every such family, here and in the header.
#define KVO_SS_DEFAULT( T, f, s, k, v, lo, hi ) KVO_SS_DEFAULT_##T( f, v )
KVO_SERVER_SETTINGS_REGISTRATION_ORDER( KVO_SS_DEFAULT )

// The maximal kick distance of the default player type.
constexpr double dMaximalKickDistOfDefaults =
    dPlayerSizeDefault + dKickableMarginDefault + dBallSizeDefault;

// Stores a text into a string setting's buffer; refuses a text that does not
// fit and keeps the old one.
bool copyText( char *strBuffer, const char *str, const char *strWho )
{
  if( str == nullptr )
  {
    std::cerr << "(" << strWho << ") no text given" << std::endl;
    return false;
  }
  const std::size_t iLen = std::strlen( str );
  // The buffer size includes the terminating zero, so a text of exactly that length is refused
  // too.
  if( iLen >= GENERIC_VALUE_STRING_SIZE )
  {
    std::cerr << "(" << strWho << ") text of " << iLen
              << " characters is too long (at most "
              << GENERIC_VALUE_STRING_SIZE - 1 << ")" << std::endl;
    return false;
  }
  std::memcpy( strBuffer, str, iLen + 1 );
  return true;
}
} // namespace

#define KVO_SS_INIT_DBL( f )  f = f##Default;
#define KVO_SS_INIT_KICK( f ) f = f##Default;
#define KVO_SS_INIT_MKD( f )  f = f##Default;
#define KVO_SS_INIT_INT( f )  f = f##Default;
#define KVO_SS_INIT_BOOL( f ) f = f##Default;
// An array cannot be assigned, hence the copy. The default has to fit, because a refused copy
// leaves the buffer unwritten.
#define KVO_SS_INIT_STR( f )  copyText( f, f##Default, "ServerSettings::ServerSettings" );
#define KVO_SS_INIT( T, f, s, k, v, lo, hi ) KVO_SS_INIT_##T( f )

#define KVO_SS_KIND_DBL  GENERIC_VALUE_DOUBLE
#define KVO_SS_KIND_KICK GENERIC_VALUE_DOUBLE
#define KVO_SS_KIND_MKD  GENERIC_VALUE_DOUBLE
#define KVO_SS_KIND_INT  GENERIC_VALUE_INTEGER
#define KVO_SS_KIND_BOOL GENERIC_VALUE_BOOLEAN
#define KVO_SS_KIND_STR  GENERIC_VALUE_STRING
#define KVO_SS_REGISTER( T, f, s, k, v, lo, hi ) \
  addSetting( k, &f, KVO_SS_KIND_##T, GenericValueRange{ lo, hi } );

ServerSettings::ServerSettings( ) : GenericValues( "ServerSettings", 121 )
{
  // The fields get their defaults before their addresses are registered. The sum then replaces the
  // table's own default for the kick distance, so changed defaults of its terms carry through.
  KVO_SERVER_SETTINGS_REGISTRATION_ORDER( KVO_SS_INIT )
  updateMaximalKickDist( );
  KVO_SERVER_SETTINGS_REGISTRATION_ORDER( KVO_SS_REGISTER )
}

bool ServerSettings::setPlayerSize( double d )
{
  dPlayerSize = d;
  updateMaximalKickDist( );
  return true;
}

bool ServerSettings::setKickableMargin( double d )
{
  dKickableMargin = d;
  updateMaximalKickDist( );
  return true;
}

bool ServerSettings::setBallSize( double d )
{
  dBallSize = d;
  updateMaximalKickDist( );
  return true;
}

bool ServerSettings::setLogFile( const char *str )
{
  return copyText( strLogFile, str, "ServerSettings::setLogFile" );
}

bool ServerSettings::setValue( const char *strName, const char *strValue )
{
  const bool bReturn = GenericValues::setValue( strName, strValue );
  // This runs even when the name or value was refused, and it replaces a value given under the key
  // dMaximalKickDist with the sum.
  updateMaximalKickDist( );
  return bReturn;
}

bool ServerSettings::readValues( const char *strFile, const char *strSeparator )
{
  const bool bReturn = GenericValues::readValues( strFile, strSeparator );
  // One recomputation after the whole file is enough, whatever the order of the three terms in it.
  updateMaximalKickDist( );
  return bReturn;
}

void ServerSettings::updateMaximalKickDist( )
{
  // With the defaults this is 0.3 + 0.7 + 0.085 = 1.085.
  dMaximalKickDist = dPlayerSize + dKickableMargin + dBallSize;
}

// The values come from the compiled defaults, not from a ServerSettings object. The fields are
// public and nothing here recomputes dMaximalKickDist, so code that changes the size or the margin
// must set it as well.
HeteroPlayerSettings::HeteroPlayerSettings( )
  : dPlayerSpeedMax( dPlayerSpeedMaxDefault ),
    dStaminaIncMax( dStaminaIncMaxDefault ),
    dPlayerDecay( dPlayerDecayDefault ),
    dInertiaMoment( dInertiaMomentDefault ),
    dDashPowerRate( dDashPowerRateDefault ),
    dPlayerSize( dPlayerSizeDefault ),
    dKickableMargin( dKickableMarginDefault ),
    dKickRand( dKickRandDefault ),
    dExtraStamina( dExtraStaminaDefault ),
    dEffortMax( dEffortMaxDefault ),
    dEffortMin( dEffortMinDefault ),
    dMaximalKickDist( dMaximalKickDistOfDefaults )
{
}

void HeteroPlayerSettings::show( std::ostream &out ) const
{
  // Left alignment and precision stay set on a stream, so both are saved here and put back at the
  // end.
  const std::ios_base::fmtflags flags     = out.flags( );
  const std::streamsize         precision = out.precision( );

  // The first value uses the caller's precision. A width holds for one value only and pads without
  // cutting, and effort min is written before effort max, the reverse of the field order.
  out << std::left << dPlayerSpeedMax << " " << std::setprecision( 4 )
      << std::setw( 5 ) << dStaminaIncMax << " "
      << std::setw( 6 ) << dPlayerDecay << " "
      << std::setw( 5 ) << dInertiaMoment << " "
      << std::setw( 8 ) << dDashPowerRate << " "
      << std::setw( 3 ) << dPlayerSize << " "
      << std::setw( 6 ) << dKickableMargin << " "
      << std::setw( 6 ) << dKickRand << " "
      << std::setprecision( 3 ) << std::setw( 5 ) << dExtraStamina << " "
      << std::setprecision( 4 ) << std::setw( 6 ) << dEffortMin << " "
      << std::setw( 6 ) << dEffortMax << "\n";

  out.flags( flags );
  out.precision( precision );
}
