#ifndef KVO_DECISION_FRAMEWORK_H
#define KVO_DECISION_FRAMEWORK_H

// The have-ball framework: when the agent can kick the ball, every candidate
// action (three passes, one dribble, one clearance, fifteen shots) is scored
// by its evaluation into a table of slots; the slot with the largest score
// above 1.0 gives the command. The operations are members of BasicPlayer
// (declared in BasicPlayer.h, defined in FrameWork.cpp) except calcMax.
//
// This header holds the have-ball state that the framework and the
// evaluations share. It lives for the whole run and is rewritten at every
// decision; between decisions it keeps the last decision's values.

#include "DecisionSetting.h"
#include "SoccerTypes.h"

// Slots of the table: 0 is the default; the passes 1 to 3 lie in slots 1 to
// 3, the dribble in slot 10, the clearance in slot 15 and the shots 1 to 15
// in slots 20 to 34. The other slots keep their reset value.
constexpr int HAVE_BALL_SLOTS        = 41;
constexpr int HAVE_BALL_PASSES       = 3;
constexpr int HAVE_BALL_SHOTS        = 15;
constexpr int HAVE_BALL_DRIBBLE_BASE = 9;    // dribble iNum -> slot 9 + iNum
constexpr int HAVE_BALL_CLEAR_BASE   = 14;   // clearance iNum -> slot 14 + iNum
constexpr int HAVE_BALL_SHOOT_BASE   = 19;   // shot iNum -> slot 19 + iNum

extern HaveBallEvaluate  HaveBallValue[HAVE_BALL_SLOTS];
// The chosen slot of the last decision.
extern HaveBallEvaluate *MaxHaveBallValue;

// The commands the evaluations fill for their candidates: candidate n of a
// kind uses element n - 1.
extern SoccerCommand socPassList[HAVE_BALL_PASSES];
extern SoccerCommand socDribble;
extern SoccerCommand socShoot[HAVE_BALL_SHOTS];

// The index of the slot with the largest value strictly above 1.0, the
// earliest of equal values; 0 when no slot exceeds 1.0.
int calcMax( );

#endif
