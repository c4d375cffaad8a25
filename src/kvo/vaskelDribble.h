#ifndef KVO_VASKEL_DRIBBLE_H
#define KVO_VASKEL_DRIBBLE_H

// State of the dribble skills of BasicPlayer (src/kvo/dribble.cpp), which
// are declared in BasicPlayer.h.

#include "Geometry.h"
#include "vaskelTypes.h"

// The hold angle that BasicPlayer::canDribbleTo proposed last (relative to
// the body, +-120); 0 until the first call of the run.
extern AngDeg LastHoldAngle;

#endif
