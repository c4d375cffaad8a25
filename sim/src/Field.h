#ifndef STANDIN_FIELD_H
#define STANDIN_FIELD_H

#include <array>

#include "Vec2.h"

namespace standin {

// A fixed marker of the field: a flag or a goal, in the left side's frame
// (x towards the right goal, y towards the bottom side line).
struct Landmark {
  const char* name;  // "(f c)", "(g l)", ...
  Vec2 pos;
  bool isGoal;
};

// A side line of the field: points with `coord` == `value` on axis x or y.
struct FieldLine {
  const char* name;  // "(l l)", ...
  bool vertical;     // x = value
  double value;
};

class Field {
 public:
  static constexpr int kLandmarks = 55;
  explicit Field(double goalWidth);

  const std::array<Landmark, kLandmarks>& landmarks() const { return m_landmarks; }
  static const std::array<FieldLine, 4>& lines();

 private:
  std::array<Landmark, kLandmarks> m_landmarks;
};

}  // namespace standin

#endif
