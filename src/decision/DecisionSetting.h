#ifndef KVO_DECISIONSETTING_H
#define KVO_DECISIONSETTING_H

// The types that the decision layer shares: the decision role of a field
// player, the kinds of the ball holder's candidate actions with their scored
// slots, and the running strategies of a player without the ball; and the
// tests of a known position and a known player.

#include "Geometry.h"
#include "SoccerTypes.h"
#include "UnknownValues.h"

class WorldModel;

// Whether a position from the world model is known: neither coordinate is
// the unknown marker.
inline bool isKnownPosition( VecPosition pos )
{
  return pos.getX( ) != UnknownDoubleValue &&
         pos.getY( ) != UnknownDoubleValue;
}

// Whether player o exists and the world model knows it: a confidence above
// 0 and a known position (defined with the evaluations' queries in
// WorldModelNewAdd.cpp).
bool isPlayerKnown( const WorldModel *wm, ObjectT o );

// The decision role, mapped from the formation player type.
enum PlayerRoleT
{
  DEFENDER   = 0,
  MIDFIELDER = 1,
  ATTACKER   = 2
};

// The kind of a candidate action of the ball holder.
enum HaveBallActionT
{
  PASS      = 0,
  DRIBBLE   = 1,
  CLEARBALL = 2,
  SHOOT     = 3
};

// One scored candidate: its score, its kind and its number within the kind
// (from 1).
struct HaveBallEvaluate
{
  double          dValue;
  HaveBallActionT action;
  int             iNum;
};

// The running strategy of a player without the ball.
enum RunStrategyT
{
  RUNDEFAULT     = 0,
  RUNCOOPERATION = 1,
  RUNMARKING     = 2,
  RUNATTACKING   = 3,
  RUNNOTHING     = 4
};

#endif
