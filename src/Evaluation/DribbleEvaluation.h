#ifndef KVO_DRIBBLE_EVALUATION_H
#define KVO_DRIBBLE_EVALUATION_H

// What the dribble evaluation (BasicPlayer::getDribbleEvaluateValue)
// remembers from one have-ball decision to the next.

#include "Geometry.h"

// The last dribble direction chosen; a new direction within 10 degrees of it
// is replaced by it, so that the dribble keeps its course.
extern AngDeg LastDribbleAngle;

// Set while the agent is at x <= 40.5, cleared once it is beyond x = 46.5
// and kept in between: the straight run (set) or the turn toward the goal
// (cleared) near the opponents' goal.
extern bool DribbleFlag;

#endif
