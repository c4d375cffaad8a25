// A formations file read by the player's and the coach's start-up, then the
// formation and the place of every player looked up.

#include "FuzzSupport.h"

#include "Formations.h"

extern "C" int LLVMFuzzerTestOneInput( const uint8_t *data, size_t size )
{
  kvo_fuzz::QuietErrors     quiet;
  const kvo_fuzz::InputFile file( data, size );
  if( !file.isOpen( ) )
    return 0;
  Formations fs( file.name( ), FT_INITIAL, 0 );
  for( int i = 0; i < MAX_FORMATION_TYPES; i++ )
  {
    fs.setFormation( static_cast<FormationT>( i ) );
    for( int iPlace = 0; iPlace < FormationTypeInfo::MAX_PLACES; iPlace++ )
    {
      fs.getPlayerType( iPlace );
      fs.getStrategicPosition( iPlace, VecPosition( 10.0 * i - 30, 5 ), 50.0,
                               iPlace % 2 == 0 );
    }
  }
  return 0;
}
