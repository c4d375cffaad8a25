// Localisation accuracy against the stand-in simulator: one agent walks,
// turns and turns its neck at random for a few thousand cycles in each view
// width; after every see its global position and neck direction are
// compared with the simulator's truth log.
//
//   LocalisationBenchmark [cycles] [seed] [current]
//
// With "current" the stand-in plays the current simulator server's profile
// (sim/profiles/current-server.conf).

#include "LocalisationDriver.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#ifndef KVO_STANDIN
#define KVO_STANDIN "standin"
#endif
#ifndef KVO_SOURCE_DIR
#define KVO_SOURCE_DIR "."
#endif

namespace
{
  // One run in one view width; its line of figures on standard output.
  int runView( const std::string &strFormations, ViewAngleT va, int iCycles,
               unsigned iSeed, const std::string &strConfig )
  {
    kvo_bench::LocalisationRun run( strFormations, iSeed );
    kvo_bench::RunResult result = run.run( KVO_STANDIN, va, iCycles, iSeed,
                                           strConfig );
    if( !result.bConnected || result.posErrors.empty( ) )
    {
      std::printf( "%-7s no run (stand-in at %s not reached)\n",
                   SoccerTypes::getViewAngleStr( va ), KVO_STANDIN );
      std::fflush( stdout );
      return 1;
    }
    std::printf( "%-7s %6zu %12.3f %12.3f %12.3f %12.3f %10.0f %10.0f\n",
                 SoccerTypes::getViewAngleStr( va ), result.posErrors.size( ),
                 kvo_bench::mean( result.posErrors ),
                 kvo_bench::percentile95( result.posErrors ),
                 kvo_bench::mean( result.neckErrors ),
                 kvo_bench::percentile95( result.neckErrors ),
                 result.dPathLength, result.dNeckTurned );
    std::fflush( stdout );
    return 0;
  }
}

int main( int argc, char *argv[] )
{
  const int      iCycles = argc > 1 ? std::max( 10, std::atoi( argv[1] ) ) : 3000;
  const unsigned iSeed   = argc > 2 ? static_cast<unsigned>( std::atoi( argv[2] ) ) : 1;
  const std::string strFormations = std::string( KVO_SOURCE_DIR ) +
                                    "/formations.conf";
  const bool bCurrent = argc > 3 && std::string( argv[3] ) == "current";
  const std::string strConfig = bCurrent
    ? std::string( KVO_SOURCE_DIR ) + "/sim/profiles/current-server.conf"
    : std::string( );

  std::printf( "localisation against the stand-in: %d cycles, seed %u, "
               "profile %s\n", iCycles, iSeed,
               bCurrent ? "current server" : "classic" );
  std::printf( "%-7s %6s %12s %12s %12s %12s %10s %10s\n", "view", "sees",
               "pos mean m", "pos p95 m", "neck mean", "neck p95",
               "walked m", "neck deg" );
  // The world model keeps its update bookkeeping for the whole process,
  // so each view width runs in a process of its own.
  const ViewAngleT VIEWS[] = { VA_NORMAL, VA_NARROW, VA_WIDE };
  int iFailed = 0;
  for( ViewAngleT va : VIEWS )
  {
    std::fflush( stdout );
    const pid_t pid = fork( );
    if( pid == 0 )
      _exit( runView( strFormations, va, iCycles, iSeed, strConfig ) );
    int iStatus = 0;
    if( pid < 0 || waitpid( pid, &iStatus, 0 ) != pid ||
        !WIFEXITED( iStatus ) || WEXITSTATUS( iStatus ) != 0 )
      iFailed++;
  }
  std::printf( "target (normal view): pos mean <= 0.3 m, p95 <= 0.8 m, "
               "neck mean <= 1 degree\n" );
  return iFailed == 0 ? 0 : 1;
}
