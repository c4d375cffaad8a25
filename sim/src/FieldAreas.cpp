/*
 * Answers whether a point lies in a side's penalty or goal area, and moves a fault's ball to where
 * play resumes. The named areas are all measured by inArea and cleared by outOfArea, which clamps
 * to the field first.
 */
#include "FieldAreas.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace FieldAreas {

namespace {
double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
}  // namespace

// The front line itself is outside and the goal line inside: with a half length of 52.5 and a
// length of 16.5, x 36 is out, 52.5 in and 52.6 out.
bool inArea(int side, Vec2 p, double length, double halfWidth) {
  const double edge = World::kPitchHalfLength - length;
  const bool inX = side == kLeft ? p.x < -edge : p.x > edge;
  return inX && std::fabs(p.y) < halfWidth && std::fabs(p.x) <= World::kPitchHalfLength;
}

bool inPenaltyArea(int side, Vec2 p) {
  return inArea(side, p, World::kPenaltyAreaLength, World::kPenaltyAreaHalfWidth);
}

bool ballInPenaltyArea(int side, const Ball& b) { return inPenaltyArea(side, keptInField(b.pos)); }

Vec2 keptInField(Vec2 p) {
  return Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, p.x)),
              std::max(-World::kPitchHalfWidth, std::min(World::kPitchHalfWidth, p.y)));
}

Vec2 outOfArea(int side, Vec2 p, double length, double halfWidth) {
  p = keptInField(p);
  // Only x changes; since inArea excludes the front line, the moved point no longer counts as
  // inside.
  if (inArea(side, p, length, halfWidth)) p.x = (side == kLeft ? -1.0 : 1.0) * (World::kPitchHalfLength - length);
  return p;
}

Vec2 outOfPenaltyArea(int side, Vec2 p) {
  return outOfArea(side, p, World::kPenaltyAreaLength, World::kPenaltyAreaHalfWidth);
}

Vec2 outOfGoalArea(int side, Vec2 p) { return outOfArea(side, p, World::kGoalAreaLength, World::kGoalAreaHalfWidth); }

// A ball at y 0 gets the lower corner, as signOf takes zero as positive.
Vec2 penaltyAreaCorner(int side, Vec2 ball) {
  return Vec2((side == kLeft ? -1.0 : 1.0) * (World::kPitchHalfLength - World::kPenaltyAreaLength),
              signOf(ball.y) * World::kPenaltyAreaHalfWidth);
}

}  // namespace FieldAreas
}  // namespace standin
