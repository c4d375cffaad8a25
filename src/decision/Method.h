#ifndef KVO_DECISION_METHOD_H
#define KVO_DECISION_METHOD_H

// Building blocks of the decision routines. The operations themselves are
// members of BasicPlayer (declared in BasicPlayer.h, defined in Method.cpp):
// the goalkeeper's scanning turn, the wing midfielder's interception, the
// maximum of a table, the simulated interception of any player and a given
// ball, and the cycles a player needs to reach a passed ball.
//
// This header holds the search for the first cycle at which a simulated
// player reaches the ball, which the agent's own interception point shares,
// and the measured table behind the cycles of a passed ball.

#include "Geometry.h"

class WorldModel;

// Whether a player simulated to posPlayer has reached the ball at posBall:
// it is within dMaxDist of the ball, or it has run past it, farther from
// posRest (where it comes to rest if it does nothing) than the ball is plus
// dMaxDist.
inline bool hasReachedBall( VecPosition posPlayer, VecPosition posBall,
                            VecPosition posRest, double dMaxDist )
{
  return posPlayer.getDistanceTo( posBall ) < dMaxDist ||
         posPlayer.getDistanceTo( posRest ) >
           posBall.getDistanceTo( posRest ) + dMaxDist;
}

// The log lines of a ball reached in iCycle cycles at posBall.
void logBallReached( const WorldModel *WM, VecPosition posBall, int iCycle );

// The first cycle i from 0 to iLastCycle at which a simulated player reaches
// the ball (see hasReachedBall), or -1. ballAt( i ) gives the ball position
// of cycle i; playerAt( i, posBall, pos ) simulates the player for cycle i
// into pos, or returns false for a cycle in which the player cannot reach
// the ball. *posBall receives the ball position of the cycle found, else of
// the last cycle tried, (0, 0) when none is.
template <class BallAt, class PlayerAt>
int getFirstReachableCycle( const WorldModel *WM, int iLastCycle,
                            VecPosition posRest, double dMaxDist,
                            BallAt ballAt, PlayerAt playerAt,
                            VecPosition *posBall )
{
  *posBall = VecPosition( 0, 0 );
  for( int i = 0; i <= iLastCycle; i++ )
  {
    *posBall = ballAt( i );
    VecPosition pos;
    if( playerAt( i, *posBall, pos ) &&
        hasReachedBall( pos, *posBall, posRest, dMaxDist ) )
    {
      logBallReached( WM, *posBall, i );
      return i;
    }
  }
  return -1;
}

// Number of rows of Speed18: 13 distances (6, 8, ..., 30 metres) times 21
// angles (60, 57, ..., 0 degrees).
constexpr int SPEED18_NR_DISTANCES = 13;
constexpr int SPEED18_NR_ANGLES    = 21;
constexpr int SPEED18_NR_ROWS      = SPEED18_NR_DISTANCES * SPEED18_NR_ANGLES;

// The measured number of cycles a player needs to reach a ball passed over a
// distance (metres) at an angle (degrees) off the line from the passer to the
// player. Each row is { distance, angle, cycles }; block k of 21 rows holds
// distance 6 + 2k, and row j of a block holds angle 60 - 3j. The values are
// measurements and are not monotonic.
extern const double Speed18[SPEED18_NR_ROWS][3];

#endif
