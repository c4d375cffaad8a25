// Server datagrams, one per line of the input, go through the listener's
// dispatch one after another, as the listener hands them over; then the
// main thread takes the stored texts and brings the world model up to date.
// Built for the player and, with KVO_COACH, for the coach.

#include "FuzzSupport.h"

#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#ifdef KVO_COACH
#include "heterselection.h"
HeteroPlayerSelection sel;
#endif

#include <signal.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
#ifdef KVO_COACH
  const char *const FORMATIONS_FILE = "coach-formations.conf";
  const int         OWN_PLACE       = 0;
#else
  const char *const FORMATIONS_FILE = "formations.conf";
  const int         OWN_PLACE       = 1;
#endif
  const int MAX_DATAGRAMS = 64;  // longer inputs are cut

  Formations &formations( )
  {
    static Formations fs( kvo_fuzz::projectFile( FORMATIONS_FILE ).c_str( ),
                          FT_INITIAL, OWN_PLACE );
    return fs;
  }

  // The handler installs the program's send alarm; the fuzzer keeps its
  // own SIGALRM handler (its time-out), and the alarm is never the code
  // under test here.
  std::unique_ptr<SenseHandler> makeSenseHandler( Connection *connection,
                                                  WorldModel *wm,
                                                  ServerSettings *ss,
                                                  PlayerSettings *ps )
  {
    struct sigaction saFuzzer;
    sigaction( SIGALRM, nullptr, &saFuzzer );
    auto sense = std::make_unique<SenseHandler>( connection, wm, ss, ps );
    sigaction( SIGALRM, &saFuzzer, nullptr );
    return sense;
  }
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t *data, size_t size )
{
  kvo_fuzz::QuietErrors quiet;
  static Connection connection;   // never connected: nothing is sent
  ServerSettings ss;
  PlayerSettings ps;
  ps.setServerTimeOut( 0 );
  WorldModel wm( &ss, &ps, &formations( ) );
  wm.setTeamName( "kvo" );
  const std::unique_ptr<SenseHandler> sense =
    makeSenseHandler( &connection, &wm, &ss, &ps );

  const std::vector<std::string> datagrams = kvo_fuzz::splitLines( data, size );
  std::vector<char> buf( WorldModel::MAX_MSG );
  int iDatagrams = 0;
  for( const std::string &str : datagrams )
  {
    if( ++iDatagrams > MAX_DATAGRAMS )
      break;
    // as the receive stores it: cut to the buffer, zero-terminated
    std::fill( buf.begin( ), buf.end( ), '\0' );
    std::memcpy( buf.data( ), str.data( ),
                 std::min( str.size( ), buf.size( ) - 1 ) );
    if( buf[0] != '\0' )
      sense->analyzeMessage( buf.data( ) );
  }
  wm.takeReceivedMessages( );
  wm.updateAll( );
  return 0;
}
