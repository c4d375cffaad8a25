// A game log of the simulator server read into the statistics tool's
// records, and the statistics and the replay page of what was read.

#include "FuzzSupport.h"

#include <sstream>
#include <string>

#include "GameLogReader.h"
#include "MatchStats.h"
#include "ReplayPage.h"
#include "StatsReport.h"

extern "C" int LLVMFuzzerTestOneInput( const uint8_t *data, size_t size )
{
  std::istringstream in(
    std::string( reinterpret_cast<const char *>( data ), size ) );
  matchstats::TruthLogData  log;
  matchstats::GameLogReader reader;
  // a fault keeps the records before it: those are counted too
  reader.read( in, log );
  const matchstats::GameFigures figures = matchstats::MatchStats::compute(
    log );
  const matchstats::StatsReport report( figures, { { "left", "right" } } );
  const std::string             json = report.json( );
  matchstats::ReplayPage::html( log, log.teams, json );
  return 0;
}
