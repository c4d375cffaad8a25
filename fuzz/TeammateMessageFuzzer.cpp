// A teammate's say text, as the listener accepted it, decoded by the main
// thread's update of the heard information.

#include "FuzzSupport.h"

#include "Formations.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <string>

namespace
{
  const int CYCLE = 100;

  Formations &formations( )
  {
    static Formations fs( kvo_fuzz::projectFile( "formations.conf" ).c_str( ),
                          FT_INITIAL, 6 );
    return fs;
  }

  // The update's reach into the model: the current time and the agent.
  class FuzzWorldModel : public WorldModel
  {
  public:
    using WorldModel::WorldModel;
    void setUp( )
    {
      timeLastSenseMessage     = Time( CYCLE, 0 );
      timeLastRecvSenseMessage = Time( CYCLE, 0 );
      setSide( SIDE_LEFT );
      setAgentObjectType( OBJECT_TEAMMATE_7 );
      setPlayerNumber( 7 );
      setPlayMode( PM_PLAY_ON );
    }
  };
}

// The first byte picks the sender and the cycle the text names; the rest is
// the text.
extern "C" int LLVMFuzzerTestOneInput( const uint8_t *data, size_t size )
{
  if( size == 0 )
    return 0;
  kvo_fuzz::QuietErrors quiet;
  ServerSettings ss;
  PlayerSettings ps;
  FuzzWorldModel wm( &ss, &ps, &formations( ) );
  wm.setUp( );
  const int iSender = 1 + data[0] % 11;
  const int iCycle  = CYCLE - ( data[0] >> 4 ) % 4;
  const std::string strText( reinterpret_cast<const char *>( data + 1 ),
                             size - 1 );
  wm.storePlayerMessage( iSender, strText.c_str( ), iCycle );
  wm.processPlayerMessage( );
  return 0;
}
