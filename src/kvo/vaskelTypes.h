#ifndef KVO_VASKEL_TYPES_H
#define KVO_VASKEL_TYPES_H

// The result codes of the dribble direction test and of the kick to a
// velocity, and the sectors of the opponent avoidance.

// Whether a dribble direction is open (BasicPlayer::canDribbleTo).
enum DR_STAT
{
  DR_cannotseeopp = 0,  // no opponent ahead within reach: dribble freely
  DR_succ         = 1,  // an opponent ahead, but the ball can be held aside
  DR_lostball     = 2,  // an opponent or the goalkeeper is too close
  DR_outX         = 3,  // the ball is beyond x = 47.5
  DR_outY         = 4   // the ball is beyond |y| = 31
};

// What the command of BasicPlayer::kickToV / smartFreezeBall does.
enum KT_Res
{
  KT_turnball   = 0,
  KT_lostball   = 1,
  KT_stopball   = 2,  // stops or places the ball near the agent
  KT_kickaway   = 3,  // kicks although the wish cannot be met
  KT_success    = 4,  // is the wished kick
  KT_adjustball = 5,  // puts the ball right; the wished kick follows later
  KT_accelerate = 6
};

// Sectors of 15 degrees around the agent in the opponent avoidance.
const int CP_ang_divs = 24;

#endif
