// The goalkeeper benchmark: our goalkeeper alone against a table of shots
// on the stand-in simulator (synchronous, seeded). Prints one line per
// shot, then the counts of catches, clearances, goals, wide shots and
// balls left alone, and for the free kicks after the catches the cycles
// until the ball was back in play, the moves asked for with the ball and
// how many were taken within the timetable; last, the cycles two own goal
// kicks took until the ball was back in play.
//
//   GoalieBenchmark [seed] [--current-server]

#include "GoalieDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{
// The goalkeeper passes or clears from 6 cycles after its second move with
// the ball on (121 cycles after the catch with a drop after 200 cycles);
// its kick reaches the referee one cycle later. A few more cycles cover a
// pass that needs a preparing kick.
const int TIMETABLE_SECOND_MOVE = 115;
const int TIMETABLE_FIRST_KICK  = 6;
const int TIMETABLE_LAST_KICK   = 15;
}

int main( int argc, char **argv )
{
  unsigned iSeed          = 7u;
  bool     bCurrentServer = false;
  for( int i = 1; i < argc; i++ )
    if( std::strcmp( argv[i], "--current-server" ) == 0 )
      bCurrentServer = true;
    else
      iSeed = static_cast<unsigned>( std::strtoul( argv[i], nullptr, 10 ) );
  if( !kvo_goalie::GoalieStand::isAvailable( ) )
  {
    std::fprintf( stderr, "GoalieBenchmark: the stand-in is not built\n" );
    return 1;
  }
  kvo_goalie::GoalieStand stand;
  if( !stand.start( iSeed, bCurrentServer ) )
  {
    std::fprintf( stderr, "GoalieBenchmark: the stand-in did not start\n" );
    return 1;
  }
  const int iSecondMove = stand.player( ).getSetPlayCycles(
    TIMETABLE_SECOND_MOVE );
  const int iFirstKick = iSecondMove + TIMETABLE_FIRST_KICK;
  const int iLastKick  = iSecondMove + TIMETABLE_LAST_KICK;
  std::printf( "profile %s, drop_ball_time %d, seed %u\n",
               bCurrentServer ? "current server" : "classic",
               stand.ss.getDropBallTime( ), iSeed );

  std::map<kvo_goalie::OutcomeT, int> counts;
  int iCatches = 0, iInTime = 0, iDropped = 0, iTooManyMoves = 0;
  int iCaughtAgain = 0;
  int iKickMin = 100000, iKickMax = -1;
  const std::vector<kvo_goalie::Shot> shots = kvo_goalie::standardShots( );
  std::printf( "%-30s %-6s %-6s %s\n", "shot", "speed", "result",
               "free kick (cycles, moves)" );
  for( const kvo_goalie::Shot &shot : shots )
  {
    kvo_goalie::ShotResult r;
    if( !stand.playShot( shot, r ) )
    {
      std::fprintf( stderr, "GoalieBenchmark: the stand-in stopped\n" );
      return 1;
    }
    counts[r.outcome]++;
    std::printf( "%-30s %-6.2f %-6s", shot.strName.c_str( ), shot.dSpeed,
                 kvo_goalie::outcomeName( r.outcome ) );
    if( r.outcome == kvo_goalie::OUTCOME_CATCH )
    {
      iCatches++;
      if( r.bDropped )
      {
        iDropped++;
        std::printf( " dropped by the referee, %d moves", r.iMoves );
      }
      else
        std::printf( " %d, %d moves, ball at (%.1f, %.1f) 30 cycles later%s",
                     r.iKickCycles, r.iMoves, r.posAfterKick.getX( ),
                     r.posAfterKick.getY( ),
                     r.bCaughtAgain ? ", caught again" : "" );
      if( r.bCaughtAgain )
        iCaughtAgain++;
      if( r.iKickCycles >= iFirstKick && r.iKickCycles <= iLastKick )
        iInTime++;
      if( r.iKickCycles >= 0 )
      {
        iKickMin = std::min( iKickMin, r.iKickCycles );
        iKickMax = std::max( iKickMax, r.iKickCycles );
      }
      if( r.iMoves > stand.ss.getGoalieMaxMoves( ) )
        iTooManyMoves++;
    }
    std::printf( "\n" );
  }
  int iGoalKicks[2];
  const VecPosition posGoalKicks[2] = { VecPosition( -47, 9.16 ),
                                        VecPosition( -47, -9.16 ) };
  for( int i = 0; i < 2; i++ )
    if( !stand.playGoalKick( posGoalKicks[i], iGoalKicks[i] ) )
    {
      std::fprintf( stderr, "GoalieBenchmark: the stand-in stopped\n" );
      return 1;
    }
  stand.stop( );

  std::printf( "\nshots %zu: catches %d, clears %d, goals %d, wide %d, "
               "left alone %d\n",
               shots.size( ), counts[kvo_goalie::OUTCOME_CATCH],
               counts[kvo_goalie::OUTCOME_CLEAR],
               counts[kvo_goalie::OUTCOME_GOAL],
               counts[kvo_goalie::OUTCOME_WIDE],
               counts[kvo_goalie::OUTCOME_NONE] );
  std::printf( "free kicks after %d catches: %d in play within the "
               "timetable (%d to %d cycles after the catch), %d dropped by "
               "the referee, %d with more than %d moves, %d caught again "
               "after the kick",
               iCatches, iInTime, iFirstKick, iLastKick, iDropped,
               iTooManyMoves, stand.ss.getGoalieMaxMoves( ), iCaughtAgain );
  if( iKickMax >= 0 )
    std::printf( "; kicked %d to %d cycles after the catch", iKickMin,
                 iKickMax );
  std::printf( "\n" );
  for( int i = 0; i < 2; i++ )
    std::printf( "goal kick at (%.2f, %.2f): %s %d cycles after the "
                 "restart\n",
                 posGoalKicks[i].getX( ), posGoalKicks[i].getY( ),
                 iGoalKicks[i] < 0 ? "not in play" : "in play", iGoalKicks[i] );
  return 0;
}
