/*
 * Sets out the fixed geometry of the field's markers in the left side's frame. The constructor
 * fills the object's own table of goals and flags for one goal width, while the four side lines do
 * not depend on it and are shared by all Field objects.
 */
#include "Field.h"

namespace standin {

Field::Field(double goalWidth) {
  // Half the width is the distance of the four goal post flags from the goal's axis: a width of 14
  // puts (f g r t) at y -7 and (f g r b) at y 7.
  const double g = goalWidth / 2.0;
  // Keep the number of entries equal to kLandmarks: more do not compile, but fewer leave the last
  // ones with a null name without any error. The outer flags stand 5 beyond the lines, at x 57.5
  // against 52.5 and y 39 against 34.
  m_landmarks = {{
      {"(g l)", {-52.5, 0}, true}, {"(g r)", {52.5, 0}, true},
      {"(f l t)", {-52.5, -34}, false},
      {"(f t l 50)", {-50, -39}, false}, {"(f t l 40)", {-40, -39}, false},
      {"(f t l 30)", {-30, -39}, false}, {"(f t l 20)", {-20, -39}, false},
      {"(f t l 10)", {-10, -39}, false}, {"(f t 0)", {0, -39}, false},
      {"(f c t)", {0, -34}, false},
      {"(f t r 10)", {10, -39}, false}, {"(f t r 20)", {20, -39}, false},
      {"(f t r 30)", {30, -39}, false}, {"(f t r 40)", {40, -39}, false},
      {"(f t r 50)", {50, -39}, false}, {"(f r t)", {52.5, -34}, false},
      {"(f r t 30)", {57.5, -30}, false}, {"(f r t 20)", {57.5, -20}, false},
      {"(f r t 10)", {57.5, -10}, false}, {"(f g r t)", {52.5, -g}, false},
      {"(f r 0)", {57.5, 0}, false}, {"(f g r b)", {52.5, g}, false},
      {"(f r b 10)", {57.5, 10}, false}, {"(f r b 20)", {57.5, 20}, false},
      {"(f r b 30)", {57.5, 30}, false}, {"(f r b)", {52.5, 34}, false},
      {"(f b r 50)", {50, 39}, false}, {"(f b r 40)", {40, 39}, false},
      {"(f b r 30)", {30, 39}, false}, {"(f b r 20)", {20, 39}, false},
      {"(f b r 10)", {10, 39}, false}, {"(f c b)", {0, 34}, false},
      {"(f b 0)", {0, 39}, false},
      {"(f b l 10)", {-10, 39}, false}, {"(f b l 20)", {-20, 39}, false},
      {"(f b l 30)", {-30, 39}, false}, {"(f b l 40)", {-40, 39}, false},
      {"(f b l 50)", {-50, 39}, false}, {"(f l b)", {-52.5, 34}, false},
      {"(f l b 30)", {-57.5, 30}, false}, {"(f l b 20)", {-57.5, 20}, false},
      {"(f l b 10)", {-57.5, 10}, false}, {"(f g l b)", {-52.5, g}, false},
      {"(f l 0)", {-57.5, 0}, false}, {"(f g l t)", {-52.5, -g}, false},
      {"(f l t 10)", {-57.5, -10}, false}, {"(f l t 20)", {-57.5, -20}, false},
      {"(f l t 30)", {-57.5, -30}, false},
      {"(f p l t)", {-36, -20.16}, false}, {"(f p l c)", {-36, 0}, false},
      {"(f p l b)", {-36, 20.16}, false},
      {"(f p r t)", {36, -20.16}, false}, {"(f p r c)", {36, 0}, false},
      {"(f p r b)", {36, 20.16}, false},
      {"(f c)", {0, 0}, false},
  }};
}

const std::array<FieldLine, 4>& Field::lines() {
  // Built on the first call and kept to the program's end, so the returned reference stays valid.
  static const std::array<FieldLine, 4> kLines = {{
      {"(l l)", true, -52.5}, {"(l r)", true, 52.5}, {"(l t)", false, -34.0}, {"(l b)", false, 34.0},
  }};
  return kLines;
}

}  // namespace standin
