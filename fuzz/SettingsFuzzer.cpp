// A settings file read into the server and the player settings, with both
// separators the programs use.

#include "FuzzSupport.h"

#include "PlayerSettings.h"
#include "ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput( const uint8_t *data, size_t size )
{
  kvo_fuzz::QuietErrors     quiet;
  const kvo_fuzz::InputFile file( data, size );
  if( !file.isOpen( ) )
    return 0;
  ServerSettings ss;
  PlayerSettings ps;
  ss.readValues( file.name( ), ":" );
  ps.readValues( file.name( ), ":" );
  ss.readValues( file.name( ), "=" );
  return 0;
}
