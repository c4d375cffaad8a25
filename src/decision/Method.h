#ifndef KVO_DECISION_METHOD_H
#define KVO_DECISION_METHOD_H

// Building blocks of the decision routines. The operations themselves are
// members of BasicPlayer (declared in BasicPlayer.h, defined in Method.cpp):
// the goalkeeper's scanning turn, the wing midfielder's interception, the
// maximum of a table, the simulated interception of any player and a given
// ball, and the cycles a player needs to reach a passed ball.
//
// This header holds the measured table behind the last of these.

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
