#ifndef STANDIN_FIELDAREAS_H
#define STANDIN_FIELDAREAS_H

#include "Vec2.h"
#include "World.h"

namespace standin {

// The areas of the field the referee's calls rest on: each side's penalty
// area and goal area, and the places a fault's ball is moved to.
namespace FieldAreas {

// Whether p lies in the area of `side`'s goal reaching `length` into the
// field and `halfWidth` to each side of the goal's axis.
bool inArea(int side, Vec2 p, double length, double halfWidth);
bool inPenaltyArea(int side, Vec2 p);
// A ball just over the goal line, not yet out, still lies in the area.
bool ballInPenaltyArea(int side, const Ball& b);
Vec2 keptInField(Vec2 p);
// The ball's place for a fault: where it is, kept in the field, and moved
// out of `side`'s area of that length onto the area's front line.
Vec2 outOfArea(int side, Vec2 p, double length, double halfWidth);
Vec2 outOfPenaltyArea(int side, Vec2 p);
Vec2 outOfGoalArea(int side, Vec2 p);
// The corner of `side`'s penalty area on the ball's half of the field (the
// upper one, y < 0, or the lower one).
Vec2 penaltyAreaCorner(int side, Vec2 ball);

}  // namespace FieldAreas
}  // namespace standin

#endif
