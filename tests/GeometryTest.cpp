/*
 * Checks angle helpers, points, geometric series, lines, circles and rectangles against results
 * worked out by hand or counted independently. Where many inputs share one check, a struct holds a
 * row, a PrintTo overload describes it, a TEST_P body runs it and an INSTANTIATE_TEST_SUITE_P
 * table lists the rows. Tests build their own objects, and the only common data are the constants
 * and helpers at the top. Several functions report unusable input on stderr, so those tests
 * capture the stream around the call and compare the text exactly. Angles are in degrees
 * throughout, and a line is held as a*y + b*x + c = 0.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "CaseNames.h"
#include "Geometry.h"

namespace
{
// An absolute tolerance for results that pass through trigonometry or roots. Results that must be
// exact, such as the 0 of a special case, are compared with EXPECT_EQ instead.
const double dTol = 1e-9;
const double dInf = std::numeric_limits<double>::infinity();
const double dNaN = std::numeric_limits<double>::quiet_NaN();

// The components are compared separately, and the message prints the whole actual point, so a
// failure in x also shows y.
void expectVecNear(const VecPosition &expected, const VecPosition &actual, double dTolerance = dTol)
{
  EXPECT_NEAR(expected.getX(), actual.getX(), dTolerance) << "actual " << actual;
  EXPECT_NEAR(expected.getY(), actual.getY(), dTolerance) << "actual " << actual;
}

std::string textOf(const Line &l)
{
  std::ostringstream os;
  os << l;
  return os.str();
}

// Whether p satisfies a*y + b*x + c = 0 of the line.
bool liesOn(const Line &l, const VecPosition &p)
{
  // This is the bare residual, not a distance: it is not divided by the length of (a, b), so
  // larger coefficients make the check stricter. For y = x, stored as a = 1, b = -1, c = 0, the
  // point (4, 4) gives 4 - 4 = 0.
  const double dRes = l.getACoefficient() * p.getY() + l.getBCoefficient() * p.getX() +
                      l.getCCoefficient();
  return std::fabs(dRes) < 1e-9;
}

// Area covered by both circles, counted on a fine grid of cell centres.
double gridIntersectionArea(const Circle &c1, const Circle &c2, double dStep)
{
  // The common area lies inside both circles, so scanning the square around the smaller one is
  // enough. With equal radii c2 is taken, which covers the same area.
  const Circle &small = (c1.getRadius() < c2.getRadius()) ? c1 : c2;
  const double  r     = small.getRadius();
  const double  x0    = small.getCenter().getX() - r;
  const double  y0    = small.getCenter().getY() - r;
  // Rounding up keeps the far edge of the square covered when the diameter is no multiple of the
  // step. The cost grows with the square of this number: radius 1 and step 0.001 give about 2000 *
  // 2000 cells.
  const int     iN    = static_cast<int>(std::ceil(2 * r / dStep));
  long          lCount = 0;
  for (int i = 0; i < iN; i++)
    for (int j = 0; j < iN; j++)
    {
      // The half step moves the sample from the corner to the middle of the cell, so cells counted
      // wrongly along the border largely cancel out.
      const VecPosition p(x0 + (i + 0.5) * dStep, y0 + (j + 0.5) * dStep);
      if (c1.getCenter().getDistanceTo(p) < c1.getRadius() &&
          c2.getCenter().getDistanceTo(p) < c2.getRadius())
        lCount++;
    }
  // Each counted cell stands for dStep * dStep of area.
  return static_cast<double>(lCount) * dStep * dStep;
}
}  // namespace

// ============================================================ angles

struct NormalizeCase
{
  double dIn;
  double dOut;
};

// Must stay in the namespace of NormalizeCase, where gtest looks for it by the argument type.
void PrintTo(const NormalizeCase &tc, std::ostream *os)
{
  *os << "angle " << tc.dIn;
}

class NormalizeAngleTest : public ::testing::TestWithParam<NormalizeCase>
{
};

TEST_P(NormalizeAngleTest, BringsIntoClosedRange)
{
  const NormalizeCase tc = GetParam();
  EXPECT_NEAR(tc.dOut, VecPosition::normalizeAngle(tc.dIn), dTol) << "input " << tc.dIn;
}

// Both ends of the range are kept as they are, and whole turns keep the sign of the end: 540
// becomes 180 but -540 becomes -180. Inside the range the result is unique, as in 181 - 360 = -179
// and -725 + 720 = -5.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeAngleTest,
    ::testing::Values(NormalizeCase{0, 0}, NormalizeCase{180, 180}, NormalizeCase{-180, -180},
                      NormalizeCase{181, -179}, NormalizeCase{540, 180},
                      NormalizeCase{-540, -180}, NormalizeCase{-190, 170},
                      NormalizeCase{360, 0}, NormalizeCase{-360, 0}, NormalizeCase{720.5, 0.5},
                      NormalizeCase{-725, -5}, NormalizeCase{179.5, 179.5},
                      NormalizeCase{1e10, -80},      // 1e10 = 27777777 * 360 + 280
                      NormalizeCase{-1e10, 80}),
    PrintedCaseName());

TEST(NormalizeAngle, EndsForHugeValues)
{
  // At these sizes neighbouring doubles can lie much further apart than 360, so subtracting single
  // turns in a loop would leave the value unchanged and never finish. Only range and finiteness
  // are checked, since the remainder has no useful precision left.
  for (double d : {1e300, -1e300, DBL_MAX, -DBL_MAX, 1e18 + 90.0, 3.6e20})
  {
    const double dRes = VecPosition::normalizeAngle(d);
    EXPECT_TRUE(std::isfinite(dRes)) << d;
    EXPECT_GE(dRes, -180.0) << d;
    EXPECT_LE(dRes, 180.0) << d;
  }
}

TEST(NormalizeAngle, NonFiniteGivesZero)
{
  // Infinity and NaN have no direction, so the result is defined as exactly 0 and callers never
  // get a NaN back from here.
  EXPECT_EQ(0.0, VecPosition::normalizeAngle(dInf));
  EXPECT_EQ(0.0, VecPosition::normalizeAngle(-dInf));
  EXPECT_EQ(0.0, VecPosition::normalizeAngle(dNaN));
}

TEST(NormalizeAngle, KeepsDirectionForManyTurns)
{
  // The angles leave out -180 and 180, because there either end would be a correct answer and the
  // comparison could fail without reason.
  for (int iTurns = -50; iTurns <= 50; iTurns++)
    for (double dAng : {-179.0, -90.25, 0.0, 33.0, 179.75})
    {
      const double dRes = VecPosition::normalizeAngle(dAng + 360.0 * iTurns);
      EXPECT_NEAR(dAng, dRes, 1e-9) << dAng << " + " << iTurns << " turns";
    }
}

TEST(AngleHelpers, SignMaxMin)
{
  EXPECT_EQ(1, sign(0.5));
  // Zero counts as negative: sign has no third result, so callers cannot use it to detect 0.
  EXPECT_EQ(-1, sign(0));
  EXPECT_EQ(-1, sign(-3));
  EXPECT_EQ(2.0, max(2.0, 2.0));
  EXPECT_EQ(2.0, min(2.0, 2.0));
  EXPECT_EQ(3.0, max(-1.0, 3.0));
  EXPECT_EQ(-1.0, min(-1.0, 3.0));
}

TEST(AngleHelpers, ConversionsAndTrigonometry)
{
  EXPECT_NEAR(180.0, Rad2Deg(3.141592653589793), dTol);
  EXPECT_NEAR(3.141592653589793 / 2, Deg2Rad(90), dTol);
  EXPECT_NEAR(0.5, cosDeg(60), dTol);
  EXPECT_NEAR(0.5, sinDeg(30), dTol);
  EXPECT_NEAR(1.0, tanDeg(45), dTol);
  EXPECT_NEAR(45.0, atanDeg(1), dTol);
}

TEST(AngleHelpers, Atan2DegNearOriginIsZero)
{
  // Near the origin the direction is mostly rounding noise, so small arguments are treated as 0. A
  // plain atan2 would give 135 degrees for the second call.
  EXPECT_EQ(0.0, atan2Deg(0, 0));
  EXPECT_EQ(0.0, atan2Deg(0.00005, -0.00005));
  EXPECT_NEAR(180.0, atan2Deg(0, -1), dTol);
  EXPECT_NEAR(90.0, atan2Deg(1, 0), dTol);      // first argument is the ordinate
  EXPECT_NEAR(-135.0, atan2Deg(-1, -1), dTol);
}

TEST(AngleHelpers, ArcFunctionsClampTheirArgument)
{
  // Rounding can push a cosine slightly beyond 1, where the library functions return NaN. The
  // argument is therefore limited to the range -1 to 1 first, so 1.5 acts like 1 and gives 0
  // degrees, and -3 acts like -1 and gives 180.
  EXPECT_EQ(0.0, acosDeg(1.5));
  EXPECT_EQ(180.0, acosDeg(-3));
  EXPECT_NEAR(60.0, acosDeg(0.5), dTol);
  EXPECT_EQ(90.0, asinDeg(2));
  EXPECT_EQ(-90.0, asinDeg(-1));
  EXPECT_NEAR(30.0, asinDeg(0.5), dTol);
}

struct IntervalCase
{
  // The interval runs upwards from dMin to dMax and may cross the jump from 180 to -180, so dMin
  // can be the larger number.
  double dAng, dMin, dMax;
  bool   bInside;
};

void PrintTo(const IntervalCase &tc, std::ostream *os)
{
  *os << tc.dAng << " in " << tc.dMin << " to " << tc.dMax;
}

class AngleIntervalTest : public ::testing::TestWithParam<IntervalCase>
{
};

TEST_P(AngleIntervalTest, Membership)
{
  const IntervalCase tc = GetParam();
  EXPECT_EQ(tc.bInside, isAngInInterval(tc.dAng, tc.dMin, tc.dMax))
      << tc.dAng << " in [" << tc.dMin << ", " << tc.dMax << "]";
}

// The interval 170 to -160 is 30 degrees wide and runs across 180, so it contains -170 but not
// 160. The rows with 30 as end show that the treatment of the ends differs between the two forms
// of interval, which matters to callers testing a border value.
INSTANTIATE_TEST_SUITE_P(
    Table, AngleIntervalTest,
    ::testing::Values(IntervalCase{10, -30, 30, true},     // passes through 0
                      IntervalCase{30, -30, 30, true},     // end included through 0
                      IntervalCase{30, 0, 30, false},      // end excluded otherwise
                      IntervalCase{0, 0, 30, false},
                      IntervalCase{15, 0, 30, true},
                      IntervalCase{-170, 170, -160, true},
                      IntervalCase{160, 170, -160, false},
                      IntervalCase{90, -30, 30, false},
                      IntervalCase{-123, 45, 45, true},    // equal ends: everything
                      IntervalCase{45, 45, 45, true},
                      IntervalCase{0, 45, 45, true}),
    PrintedCaseName());

TEST(AngleHelpers, Bisector)
{
  EXPECT_NEAR(90.0, getBisectorTwoAngles(80, 100), dTol);
  EXPECT_NEAR(90.0, getBisectorTwoAngles(100, 80), dTol);
  // The directions 0 and 180 are opposite, so 90 and -90 would halve them equally well. The result
  // for this undecided case is 0.
  EXPECT_EQ(0.0, getBisectorTwoAngles(0, 180));
  // The plain mean of 170 and -170 would be 0, the opposite direction. The bisector is the half
  // turn, which may come out as 180 or -180, hence the absolute value.
  EXPECT_NEAR(180.0, std::fabs(getBisectorTwoAngles(170, -170)), dTol);
  EXPECT_NEAR(-45.0, getBisectorTwoAngles(-90, 0), dTol);
}

// ========================================================= VecPosition

TEST(VecPosition, ConstructionCartesianAndPolar)
{
  const VecPosition p0;
  EXPECT_EQ(0.0, p0.getX());
  EXPECT_EQ(0.0, p0.getY());
  // With POLAR the two numbers are length and angle, so (2, 90) is the point (0, 2). The
  // comparison needs a tolerance because the cosine of 90 degrees is not exactly 0 in floating
  // point.
  expectVecNear(VecPosition(0, 2), VecPosition(2, 90, POLAR));
  expectVecNear(VecPosition(-1, 0), VecPosition::getVecPositionFromPolar(1, 180));

  VecPosition p(1, 1);
  // The call replaces the old position (1, 1) completely; nothing is added to it.
  p.setVecPosition(2, -90, POLAR);
  expectVecNear(VecPosition(0, -2), p);
  EXPECT_TRUE(p.setX(7));
  EXPECT_TRUE(p.setY(8));
  EXPECT_EQ(VecPosition(7, 8), p);
}

TEST(VecPosition, ArithmeticIsComponentWise)
{
  const VecPosition a(6, -4), b(2, 8);
  EXPECT_EQ(VecPosition(-6, 4), -a);
  EXPECT_EQ(VecPosition(8, 4), a + b);
  EXPECT_EQ(VecPosition(4, -12), a - b);
  // The product of two points is again a point, 6 * 2 and -4 * 8, and not a dot product.
  EXPECT_EQ(VecPosition(12, -32), a * b);
  EXPECT_EQ(VecPosition(3, -0.5), a / b);
  EXPECT_EQ(VecPosition(7, -3), a + 1.0);
  EXPECT_EQ(VecPosition(5, -5), a - 1.0);
  EXPECT_EQ(VecPosition(12, -8), a * 2.0);
  EXPECT_EQ(VecPosition(3, -2), a / 2.0);

  // From here on c carries its value from step to step, so an early failure also upsets the checks
  // after it. The subtraction gives (8 - 4, 4 - 4), which is (4, 0), and the product (4 * 2, 0 *
  // 3).
  VecPosition c = a;
  c += b;
  EXPECT_EQ(VecPosition(8, 4), c);
  c -= 4.0;
  EXPECT_EQ(VecPosition(4, 0), c);
  c *= VecPosition(2, 3);
  EXPECT_EQ(VecPosition(8, 0), c);
  c /= 4.0;
  EXPECT_EQ(VecPosition(2, 0), c);
  // Assigning a single number sets both components to it.
  c = 5.0;
  EXPECT_EQ(VecPosition(5, 5), c);
}

TEST(VecPosition, Comparisons)
{
  const VecPosition p(1, 2);
  EXPECT_TRUE(p == VecPosition(1, 2));
  EXPECT_TRUE(p != VecPosition(1, 3));
  EXPECT_TRUE(p != VecPosition(0, 2));
  // A point equals a number only if both of its components do, so == and != stay exact opposites
  // for (1, 2) and 1.
  EXPECT_TRUE(VecPosition(3, 3) == 3.0);
  EXPECT_TRUE(p != 1.0);          // only one component differs
  EXPECT_FALSE(p == 1.0);

  // In front and behind compare x, left and right compare y. The y axis grows to the right: y = 2
  // is left of 3 and right of 1. The last two checks show that equal values satisfy neither
  // relation.
  EXPECT_TRUE(p.isInFrontOf(VecPosition(0, 9)));
  EXPECT_TRUE(p.isBehindOf(1.5));
  EXPECT_TRUE(p.isLeftOf(VecPosition(-5, 3)));
  EXPECT_TRUE(p.isRightOf(1.0));
  EXPECT_FALSE(p.isInFrontOf(1.0));
  EXPECT_FALSE(p.isLeftOf(2.0));
}

TEST(VecPosition, BetweenIsStrictAndOrdered)
{
  const VecPosition p(3, 3);
  EXPECT_TRUE(p.isBetweenX(1.0, 5.0));
  EXPECT_FALSE(p.isBetweenX(3.0, 5.0));
  EXPECT_TRUE(p.isBetweenY(VecPosition(0, 2), VecPosition(0, 4)));
  // The bounds are not sorted for the caller: with 4 as lower and 2 as upper bound, even 3 in the
  // middle is refused.
  EXPECT_FALSE(p.isBetweenY(VecPosition(0, 4), VecPosition(0, 2)));
  // No number is above 5 and below 1 at once, so the result must be false below, on, between and
  // above the two bounds.
  for (double x : {-10.0, 0.0, 1.0, 3.0, 5.0, 10.0})
    EXPECT_FALSE(VecPosition(x, 0).isBetweenX(5.0, 1.0)) << x;
}

TEST(VecPosition, MagnitudeDirectionDistance)
{
  EXPECT_DOUBLE_EQ(5.0, VecPosition(3, 4).getMagnitude());
  // The zero vector has no direction of its own and reports 0, in line with atan2Deg near the
  // origin.
  EXPECT_EQ(0.0, VecPosition(0, 0).getDirection());
  EXPECT_NEAR(90.0, VecPosition(0, 3).getDirection(), dTol);
  EXPECT_NEAR(-45.0, VecPosition(1, -1).getDirection(), dTol);
  EXPECT_DOUBLE_EQ(5.0, VecPosition(1, 1).getDistanceTo(VecPosition(4, 5)));
}

TEST(VecPosition, SetMagnitudeLeavesShortVectorsAlone)
{
  VecPosition zero(0, 0);
  EXPECT_EQ(VecPosition(0, 0), zero.setMagnitude(5));
  // The length is about 0.00007. Scaling such a vector to 5 would blow up rounding noise into a
  // full-size direction, so it stays unchanged, just like the zero vector.
  VecPosition tiny(0.00005, 0.00005);
  EXPECT_EQ(VecPosition(0.00005, 0.00005), tiny.setMagnitude(5));

  VecPosition p(3, 4);
  expectVecNear(VecPosition(3, 4), p.setMagnitude(5));
  // setMagnitude works on p itself and returns the result, so this call starts from the (3, 4)
  // left by the line before and doubles it.
  expectVecNear(VecPosition(6, 8), p.setMagnitude(10));
  expectVecNear(VecPosition(6, 8), p);              // changed in place

  VecPosition q(0, 2);
  expectVecNear(VecPosition(0, 1), q.normalize());
}

TEST(VecPosition, RotateAndFrameTransforms)
{
  VecPosition p(1, 0);
  // A positive angle turns counterclockwise, from the x axis towards the y axis, and the point
  // itself is changed.
  expectVecNear(VecPosition(0, 1), p.rotate(90));
  expectVecNear(VecPosition(0, 1), p);

  VecPosition q(2, 3);
  // The origin of the frame maps to (0, 0) whatever the angle, since the shift is done before the
  // turn.
  expectVecNear(VecPosition(0, 0), q.globalToRelative(VecPosition(2, 3), 45));

  // a point 1 m straight ahead of an agent at (1, 1) facing 90 degrees
  VecPosition r(1, 2);
  // Subtracting (1, 1) leaves (0, 1), and turning that by -90 degrees gives (1, 0): one unit along
  // the agent's own x axis. The call overwrites r, and the next line needs this relative value to
  // get back to (1, 2).
  expectVecNear(VecPosition(1, 0), r.globalToRelative(VecPosition(1, 1), 90));
  expectVecNear(VecPosition(1, 2), r.relativeToGlobal(VecPosition(1, 1), 90));

  // the transforms are inverse for any frame
  for (double dAng : {-170.0, -45.0, 0.0, 30.0, 135.0})
  {
    const VecPosition posOrig(-3.5, 12.25);
    VecPosition       p2(7.0, -2.0);
    // The second call must get the same origin and angle as the first, because the point does not
    // remember the frame it was converted to.
    p2.globalToRelative(posOrig, dAng);
    p2.relativeToGlobal(posOrig, dAng);
    expectVecNear(VecPosition(7.0, -2.0), p2);
  }
}

TEST(VecPosition, OnLineFraction)
{
  VecPosition       p2(10, -4);
  const VecPosition p1(2, 4);
  expectVecNear(p1, p1.getVecPositionOnLineFraction(p2, 0));
  expectVecNear(p2, p1.getVecPositionOnLineFraction(p2, 1));
  // Halfway means (2 + 0.5 * 8, 4 - 0.5 * 8), which is (6, 0). The fraction counts from p1, the
  // object of the call, towards p2.
  expectVecNear(VecPosition(6, 0), p1.getVecPositionOnLineFraction(p2, 0.5));
}

TEST(VecPosition, Texts)
{
  std::ostringstream os;
  os << VecPosition(1.5, -2);
  // The stream operator prints numbers in short form, while str() uses six fixed decimals, so the
  // two texts are not interchangeable in comparisons.
  EXPECT_EQ("( 1.5, -2 )", os.str());
  EXPECT_EQ("( 1.500000, -2.000000 )", VecPosition(1.5, -2).str());
  EXPECT_EQ("( r: 2.000000, phi: 90.000000 )", VecPosition(0, 2).str(POLAR));

  // a huge value does not fit a small fixed buffer
  const std::string strHuge = VecPosition(1e200, 0).str();
  // Written with fixed decimals, 1e200 alone takes 201 digits before the point.
  EXPECT_GT(strHuge.size(), 200u);
  // The offset of 2 skips the opening "( " so that strtod starts at the number. Getting 1e200 back
  // shows that no digit was lost.
  EXPECT_EQ(1e200, std::strtod(strHuge.c_str() + 2, nullptr));

  testing::internal::CaptureStdout();
  VecPosition(1, 2).show();
  VecPosition(0, 2).show(POLAR);
  // The Cartesian form ends with a newline, whereas the polar form has two blanks before the
  // bracket and no newline. Both texts are compared to the last character.
  EXPECT_EQ("( 1, 2 )\n( r: 2, phi: 90  )", testing::internal::GetCapturedStdout());
}

// ============================================================ Geometry

struct SeriesLengthCase
{
  // dLength is the number of terms in dFirst + dFirst * dRatio + ... that add up to dSum, or -1 if
  // no number of terms does.
  double dFirst, dRatio, dSum, dLength;
};

void PrintTo(const SeriesLengthCase &tc, std::ostream *os)
{
  *os << "first " << tc.dFirst << " ratio " << tc.dRatio << " sum " << tc.dSum;
}

class GeomSeriesLengthTest : public ::testing::TestWithParam<SeriesLengthCase>
{
};

TEST_P(GeomSeriesLengthTest, Length)
{
  const SeriesLengthCase tc = GetParam();
  EXPECT_NEAR(tc.dLength, Geometry::getLengthGeomSeries(tc.dFirst, tc.dRatio, tc.dSum), 1e-9);
}

// With ratio 0.5 and first term 1 the sum approaches 2 but cannot reach 3, hence -1. For the sum
// 1.5 the calculation is 1.5 * (0.5 - 1) / 1 + 1 = 0.25, which is 0.5 to the power 2, so the
// length is 2. A ratio of 1 needs a plain division, as its logarithm is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GeomSeriesLengthTest,
    ::testing::Values(SeriesLengthCase{1, 0.5, 3, -1},       // temp = -0.5
                      SeriesLengthCase{1, 0.5, 1.5, 2},      // terms 1 and 0.5
                      SeriesLengthCase{1, 2, 7, 3},          // 1 + 2 + 4
                      SeriesLengthCase{2.7, 0.94, 0, 0},
                      SeriesLengthCase{2, 1, 10, 5},         // ratio 1: 2 + 2 + 2 + 2 + 2
                      SeriesLengthCase{2, 1, -4, -1},
                      SeriesLengthCase{0, 0.5, 3, -1},       // a first term 0 never sums to 3
                      SeriesLengthCase{0, 0.5, 0, 0}),
    PrintedCaseName());

TEST(Geometry, LengthGeomSeriesIsInverseOfSum)
{
  // Lengths need not be whole: the closed formula uses a power, so 0.5 and 7.25 terms have sums
  // too, and the inverse functions must return them.
  for (double dLength : {0.5, 1.0, 3.0, 7.25})
  {
    const double dSum = Geometry::getSumGeomSeries(2.7, 0.94, dLength);
    EXPECT_NEAR(dLength, Geometry::getLengthGeomSeries(2.7, 0.94, dSum), 1e-9);
    EXPECT_NEAR(2.7, Geometry::getFirstGeomSeries(dSum, 0.94, dLength), 1e-9);
  }
}

TEST(Geometry, SeriesSums)
{
  // Three terms give 1 + 0.5 + 0.25 = 1.75, and the endless series gives 1 / (1 - 0.5) = 2. The
  // two lines after these feed the sums back in and must find the first term 1.
  EXPECT_NEAR(1.75, Geometry::getSumGeomSeries(1, 0.5, 3), dTol);
  EXPECT_NEAR(2.0, Geometry::getSumInfGeomSeries(1, 0.5), dTol);
  EXPECT_NEAR(1.0, Geometry::getFirstGeomSeries(1.75, 0.5, 3), dTol);
  EXPECT_NEAR(1.0, Geometry::getFirstInfGeomSeries(2, 0.5), dTol);
}

TEST(Geometry, RatioOneIsArithmetic)
{
  // The closed formula divides by the ratio minus 1, which is 0 here, so the sum has to be worked
  // out as 3 * 4. In the endless case the first term is 12 * (1 - 1) = 0.
  EXPECT_NEAR(12.0, Geometry::getSumGeomSeries(3, 1, 4), dTol);
  EXPECT_NEAR(3.0, Geometry::getFirstGeomSeries(12, 1, 4), dTol);
  EXPECT_EQ(0.0, Geometry::getFirstInfGeomSeries(12, 1));
}

TEST(Geometry, SeriesMessages)
{
  testing::internal::CaptureStderr();
  Geometry::getLengthGeomSeries(1, -0.5, 1);
  EXPECT_EQ("(Geometry:getLengthGeomSeries): negative ratio\n",
            testing::internal::GetCapturedStderr());

  testing::internal::CaptureStderr();
  // The message does not stop the calculation: the formula still gives 1 / (1 - 2) = -1. A caller
  // therefore cannot tell from a special return value that the series diverges.
  EXPECT_NEAR(-1.0, Geometry::getSumInfGeomSeries(1, 2), dTol);
  EXPECT_EQ("(Geometry:CalcLengthGeomSeries): series does not converge\n",
            testing::internal::GetCapturedStderr());

  testing::internal::CaptureStderr();
  // Here too the formula is applied despite the message: 3 * (1 - 2) = -3.
  EXPECT_NEAR(-3.0, Geometry::getFirstInfGeomSeries(3, 2), dTol);
  EXPECT_EQ("(Geometry:getFirstInfGeomSeries):series does not converge\n",
            testing::internal::GetCapturedStderr());

  testing::internal::CaptureStderr();
  // The counter-check: usable arguments must leave stderr empty.
  Geometry::getSumInfGeomSeries(1, 0.5);
  Geometry::getLengthGeomSeries(1, 0.5, 1.5);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

struct AbcCase
{
  double a, b, c;
  int    iRoots;
  // Only the first iRoots of these are compared; the remaining ones are 0 in the table as fillers.
  double s1, s2;
};

void PrintTo(const AbcCase &tc, std::ostream *os)
{
  *os << "a " << tc.a << " b " << tc.b << " c " << tc.c;
}

class AbcFormulaTest : public ::testing::TestWithParam<AbcCase>
{
};

TEST_P(AbcFormulaTest, Roots)
{
  const AbcCase tc  = GetParam();
  const double  dUnset = 12345.0;          // shows which outputs were written
  double        s1 = dUnset, s2 = dUnset;
  // This is an ASSERT because the count decides which outputs may be looked at. With a wrong
  // count, the checks below would compare the wrong things.
  ASSERT_EQ(tc.iRoots, Geometry::abcFormula(tc.a, tc.b, tc.c, &s1, &s2));
  if (tc.iRoots >= 1)
    EXPECT_NEAR(tc.s1, s1, dTol);
  else
    EXPECT_EQ(dUnset, s1);
  // With fewer than two roots the second output must keep its old value, so callers have to look
  // at the count before using it.
  if (tc.iRoots == 2)
    EXPECT_NEAR(tc.s2, s2, dTol);
  else
    EXPECT_EQ(dUnset, s2);
}

// The first root is the one with the positive square root, (-b + sqrt(D)) / (2a). For 1, -3, 2
// that is (3 + 1) / 2 = 2, but for -1, 0, 4 it is 4 / -2 = -2, so the smaller root comes first.
// With a = 0 the equation is solved as a linear one.
INSTANTIATE_TEST_SUITE_P(
    Table, AbcFormulaTest,
    ::testing::Values(AbcCase{1, 2, 1, 1, -1, 0},        // double root
                      AbcCase{1, 0, 1, 0, 0, 0},         // no real root
                      AbcCase{1, -3, 2, 2, 2, 1},        // larger root first
                      AbcCase{-1, 0, 4, 2, -2, 2},       // negative a reverses the order
                      AbcCase{2, 0, -8, 2, 2, -2},
                      AbcCase{0, 2, -6, 1, 3, 0},        // linear: 2x - 6 = 0
                      AbcCase{0, 0, 5, 0, 0, 0}),      // no unknown left
    PrintedCaseName());

// ================================================================ Line

TEST(Line, FromTwoPoints)
{
  // The x values differ by only 0.00005 and count as equal, so the line becomes vertical with a =
  // 0, b = 1 and c = -x. Otherwise its slope would be 100000.
  const Line v = Line::makeLineFromTwoPoints(VecPosition(1, 2), VecPosition(1.00005, 7));
  EXPECT_EQ(0.0, v.getACoefficient());
  EXPECT_EQ(1.0, v.getBCoefficient());
  EXPECT_NEAR(-1.00005, v.getCCoefficient(), 1e-12);    // from the second point

  const Line d = Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(2, 2));
  EXPECT_EQ(1.0, d.getACoefficient());
  EXPECT_EQ(-1.0, d.getBCoefficient());
  EXPECT_EQ(0.0, d.getCCoefficient());
  EXPECT_NEAR(3.0, d.getYGivenX(3), dTol);
  EXPECT_NEAR(3.0, d.getXGivenY(3), dTol);

  // The line y = 2x + 3 is stored with a = 1, so slope and intercept appear with their signs
  // changed: b = -2 and c = -3.
  const Line s = Line::makeLineFromTwoPoints(VecPosition(0, 3), VecPosition(1, 5));
  EXPECT_NEAR(-2.0, s.getBCoefficient(), dTol);
  EXPECT_NEAR(-3.0, s.getCCoefficient(), dTol);
}

TEST(Line, FromPositionAndAngle)
{
  const Line l = Line::makeLineFromPositionAndAngle(VecPosition(1, 1), 45);
  EXPECT_TRUE(liesOn(l, VecPosition(1, 1)));
  EXPECT_TRUE(liesOn(l, VecPosition(4, 4)));
  // The tangent of 90 degrees is no usable slope, so this angle needs the vertical form with a
  // exactly 0. The position is compared as -c / b, which does not depend on how b is scaled.
  const Line v = Line::makeLineFromPositionAndAngle(VecPosition(2, 0), 90);
  EXPECT_EQ(0.0, v.getACoefficient());
  EXPECT_NEAR(2.0, -v.getCCoefficient() / v.getBCoefficient(), 1e-9);
}

TEST(Line, CoordinateOnAxisParallelLinesReportsAndGivesZero)
{
  const Line v = Line::makeLineFromTwoPoints(VecPosition(3, 0), VecPosition(3, 10));
  testing::internal::CaptureStderr();
  // On a vertical line x = 3 belongs to every y, so there is no single answer even though the line
  // passes through it. The 0 returned is only a substitute, and the message is what marks it.
  EXPECT_EQ(0.0, v.getYGivenX(3));
  EXPECT_EQ("(Line::getYGivenX) Cannot calculate Y coordinate: x = 3\n",
            testing::internal::GetCapturedStderr());

  // The coefficients mean y - 4 = 0, a horizontal line, on which y = 4 is met by every x.
  const Line h(1, 0, -4);
  testing::internal::CaptureStderr();
  EXPECT_EQ(0.0, h.getXGivenY(4));
  EXPECT_EQ("(Line::getXGivenY) Cannot calculate X coordinate\n",
            testing::internal::GetCapturedStderr());
}

TEST(Line, Text)
{
  EXPECT_EQ("y = 2x + 3", textOf(Line::makeLineFromTwoPoints(VecPosition(0, 3), VecPosition(1, 5))));
  // The text is solved for y: 2y + x + 2 = 0 becomes slope -1 / 2 and intercept -2 / 2. An
  // intercept of 0 is left out but the blank before it stays, and with a = 0 the text is solved
  // for x instead.
  EXPECT_EQ("y = -0.5x - 1", textOf(Line(2, 1, 2)));
  EXPECT_EQ("y = 1x ", textOf(Line(1, -1, 0)));
  EXPECT_EQ("x = 3", textOf(Line(0, 1, -3)));
  std::ostringstream os;
  Line(0, 2, 4).show(os);
  EXPECT_EQ("x = -2", os.str());
}

struct ParallelCase
{
  const char *strName;
  Line        l1, l2;
};

void PrintTo(const ParallelCase &tc, std::ostream *os)
{
  *os << tc.strName;
}

class ParallelLinesTest : public ::testing::TestWithParam<ParallelCase>
{
};

TEST_P(ParallelLinesTest, IntersectAtOrigin)
{
  const ParallelCase tc = GetParam();
  // Parallel lines are an expected case and must not be reported. One capture covers both calls.
  testing::internal::CaptureStderr();
  const VecPosition p12 = tc.l1.getIntersection(tc.l2);
  const VecPosition p21 = tc.l2.getIntersection(tc.l1);
  EXPECT_EQ("", testing::internal::GetCapturedStderr()) << tc.strName;
  // The origin stands for "no single crossing point", so a caller cannot distinguish it from lines
  // that really cross at (0, 0). Both orders are tried because the result must not depend on which
  // line is asked.
  EXPECT_EQ(VecPosition(0, 0), p12) << tc.strName << ": " << p12;
  EXPECT_EQ(VecPosition(0, 0), p21) << tc.strName << ": " << p21;
}

// Lines are parallel when a1 * b2 - a2 * b1 is 0. For the general coefficients that is 2 * 2 - 1 *
// 4 = 0, although the numbers differ. A line with a and b both 0 has no direction and falls under
// the same condition.
INSTANTIATE_TEST_SUITE_P(
    Table, ParallelLinesTest,
    ::testing::Values(
        ParallelCase{"sloped", Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(2, 2)),
                     Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(3, 4))},
        ParallelCase{"vertical", Line::makeLineFromTwoPoints(VecPosition(1, 0), VecPosition(1, 5)),
                     Line::makeLineFromTwoPoints(VecPosition(4, 5), VecPosition(4, -2))},
        ParallelCase{"horizontal same direction",
                     Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(5, 1)),
                     Line::makeLineFromTwoPoints(VecPosition(0, 3), VecPosition(5, 3))},
        // b is -0 for the first and +0 for the second: a ratio test a/b
        // compares -inf with +inf and misses this pair
        ParallelCase{"horizontal opposite directions",
                     Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(5, 1)),
                     Line::makeLineFromTwoPoints(VecPosition(5, 3), VecPosition(0, 3))},
        ParallelCase{"general coefficients", Line(2, 4, 1), Line(1, 2, 5)},
        ParallelCase{"same line", Line(1, -1, 0), Line(1, -1, 0)},
        ParallelCase{"no direction", Line(0, 0, 1), Line(1, 2, 3)}),
    PrintedCaseName());

TEST(Line, OppositeHorizontalLinesCarrySignedZeros)
{
  // the case above really has b of opposite signs
  const Line l1 = Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(5, 1));
  const Line l2 = Line::makeLineFromTwoPoints(VecPosition(5, 3), VecPosition(0, 3));
  // The zeros compare as equal, so only signbit can tell them apart. The slope is 0 / 5 = +0 for
  // the first line and 0 / -5 = -0 for the second, and changing the sign gives b = -0 and b = +0.
  EXPECT_NE(std::signbit(l1.getBCoefficient()), std::signbit(l2.getBCoefficient()));
}

struct CrossingCase
{
  Line        l1, l2;
  VecPosition posExpected;
};

void PrintTo(const CrossingCase &tc, std::ostream *os)
{
  *os << tc.l1 << " and " << tc.l2;
}

class CrossingLinesTest : public ::testing::TestWithParam<CrossingCase>
{
};

TEST_P(CrossingLinesTest, IntersectionLiesOnBoth)
{
  const CrossingCase tc = GetParam();
  const VecPosition  p  = tc.l1.getIntersection(tc.l2);
  expectVecNear(tc.posExpected, p);
  // Putting the point back into both line equations checks it independently of the expected value
  // in the table.
  EXPECT_TRUE(liesOn(tc.l1, p));
  EXPECT_TRUE(liesOn(tc.l2, p));
  expectVecNear(tc.posExpected, tc.l2.getIntersection(tc.l1));
}

// The vertical line x = 3 meets y = 2x + 1 at y = 7. In the last row a is neither 1 nor 0: at (-1,
// -2) the first line gives 2 * -2 + 1 + 3 = 0 and the second 2 - 3 + 1 = 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CrossingLinesTest,
    ::testing::Values(
        CrossingCase{Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(2, 2)),
                     Line::makeLineFromTwoPoints(VecPosition(0, 4), VecPosition(4, 0)),
                     VecPosition(2, 2)},
        CrossingCase{Line::makeLineFromTwoPoints(VecPosition(3, -1), VecPosition(3, 9)),   // vertical
                     Line::makeLineFromTwoPoints(VecPosition(0, 1), VecPosition(1, 3)),
                     VecPosition(3, 7)},
        CrossingCase{Line::makeLineFromTwoPoints(VecPosition(-5, 2), VecPosition(5, 2)),   // horizontal
                     Line::makeLineFromTwoPoints(VecPosition(-1, -10), VecPosition(-1, 10)),
                     VecPosition(-1, 2)},
        CrossingCase{Line(2, -1, 3), Line(-1, 3, 1), VecPosition(-1, -2)}),
    PrintedCaseName());

TEST(Line, ClosestPointAndDistance)
{
  const Line h = Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(10, 0));
  expectVecNear(VecPosition(3, 0), h.getPointOnLineClosestTo(VecPosition(3, 4)));
  EXPECT_NEAR(4.0, h.getDistanceWithPoint(VecPosition(3, 4)), dTol);

  const Line v = Line::makeLineFromTwoPoints(VecPosition(1, 0), VecPosition(1, 10));
  expectVecNear(VecPosition(1, 4), v.getPointOnLineClosestTo(VecPosition(3, 4)));
  EXPECT_NEAR(2.0, v.getDistanceWithPoint(VecPosition(3, 4)), dTol);

  const Line d = Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(1, 1));
  // The foot of the perpendicular from (0, 2) on y = x is (1, 1), which is sqrt(2) away. A sloped
  // line is needed here, because on an axis-parallel one the foot just copies a coordinate.
  expectVecNear(VecPosition(1, 1), d.getPointOnLineClosestTo(VecPosition(0, 2)));
  EXPECT_NEAR(std::sqrt(2.0), d.getDistanceWithPoint(VecPosition(0, 2)), dTol);

  // The tangent line is the perpendicular to d through the given point. It must contain that point
  // and its foot (1, 1), and these two fix it completely.
  const Line t = d.getTangentLine(VecPosition(0, 2));
  EXPECT_TRUE(liesOn(t, VecPosition(0, 2)));
  EXPECT_TRUE(liesOn(t, VecPosition(1, 1)));
}

TEST(Line, InBetween)
{
  const Line        h = Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(10, 0));
  const VecPosition a(0, 0), b(10, 0);
  // The point need not lie on the line: its foot decides. Here (5, 1) falls on (5, 0), between the
  // ends, while (11, 1) below falls on (11, 0), beyond them.
  EXPECT_TRUE(h.isInBetween(VecPosition(5, 1), a, b));
  EXPECT_FALSE(h.isInBetween(VecPosition(11, 1), a, b));
  EXPECT_FALSE(h.isInBetween(VecPosition(-0.5, -3), a, b));
  EXPECT_TRUE(h.isInBetween(VecPosition(10, 7), a, b));     // foot on an end point
  EXPECT_TRUE(h.isInBetween(VecPosition(0, -7), a, b));
}

struct LineCircleCase
{
  const char *strName;
  Line        line;
  Circle      circle;
  int         iCount;
  VecPosition p1, p2;
};

void PrintTo(const LineCircleCase &tc, std::ostream *os)
{
  *os << tc.strName;
}

class LineCircleTest : public ::testing::TestWithParam<LineCircleCase>
{
};

TEST_P(LineCircleTest, IntersectionPoints)
{
  const LineCircleCase tc = GetParam();
  // The start value (99, 99) appears nowhere in the table, so the comparisons prove that both
  // points are written, even when the line misses the circle.
  VecPosition          p1(99, 99), p2(99, 99);
  EXPECT_EQ(tc.iCount, tc.line.getCircleIntersectionPoints(tc.circle, &p1, &p2)) << tc.strName;
  expectVecNear(tc.p1, p1);
  expectVecNear(tc.p2, p2);
}

// The count must be read before the points: a miss still fills them, from 0 as the unknown
// coordinate, as in (0, 2) and (6, 0), which lie on the line but not on the circle. For the
// vertical line x = 3 the height above the centre is sqrt(25 - 9) = 4, so y is 1 + 4 and 1 - 4.
INSTANTIATE_TEST_SUITE_P(
    Table, LineCircleTest,
    ::testing::Values(
        LineCircleCase{"secant", Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(10, 0)),
                       Circle(VecPosition(0, 0), 1), 2, VecPosition(1, 0), VecPosition(-1, 0)},
        // with one solution the second point is built from 0
        LineCircleCase{"tangent", Line::makeLineFromTwoPoints(VecPosition(-5, 1), VecPosition(5, 1)),
                       Circle(VecPosition(0, 0), 1), 1, VecPosition(0, 1), VecPosition(0, 1)},
        LineCircleCase{"miss", Line::makeLineFromTwoPoints(VecPosition(-5, 2), VecPosition(5, 2)),
                       Circle(VecPosition(0, 0), 1), 0, VecPosition(0, 2), VecPosition(0, 2)},
        LineCircleCase{"vertical", Line::makeLineFromTwoPoints(VecPosition(3, -9), VecPosition(3, 9)),
                       Circle(VecPosition(0, 1), 5), 2, VecPosition(3, 5), VecPosition(3, -3)},
        LineCircleCase{"vertical miss",
                       Line::makeLineFromTwoPoints(VecPosition(6, -9), VecPosition(6, 9)),
                       Circle(VecPosition(0, 1), 5), 0, VecPosition(6, 0), VecPosition(6, 0)},
        LineCircleCase{"diagonal", Line::makeLineFromTwoPoints(VecPosition(0, 0), VecPosition(1, 1)),
                       Circle(VecPosition(1, 1), std::sqrt(2.0)), 2, VecPosition(2, 2),
                       VecPosition(0, 0)}),
    PrintedCaseName());

// ============================================================== Circle

TEST(Circle, ConstructionAndRadius)
{
  // A default circle has radius 0 and so contains nothing, not even its own centre, since the
  // distance 0 is not less than 0.
  const Circle c0;
  EXPECT_EQ(0.0, c0.getRadius());
  EXPECT_EQ(VecPosition(-1000, -1000), c0.getCenter());
  EXPECT_FALSE(c0.isInside(VecPosition(-1000, -1000)));

  const Circle cNeg(VecPosition(1, 1), -2);
  EXPECT_EQ(0.0, cNeg.getRadius());

  Circle c(VecPosition(1, 2), 3);
  // The false result is a warning, not a refusal: the radius 3 is gone and has become 0. A
  // negative radius ends at 0 as well, as the constructor case above shows.
  EXPECT_FALSE(c.setRadius(0));
  EXPECT_EQ(0.0, c.getRadius());
  EXPECT_TRUE(c.setCircle(VecPosition(0, 0), 2));
  EXPECT_TRUE(c.setCenter(VecPosition(1, 0)));
  // With radius 2, 2 * pi * r and pi * r * r are both 4 * pi, so both checks have the same
  // expected value. Changing only the centre must have kept that radius.
  EXPECT_NEAR(4 * 3.141592653589793, c.getCircumference(), dTol);
  EXPECT_NEAR(4 * 3.141592653589793, c.getArea(), dTol);

  std::ostringstream os;
  c.show(os);
  EXPECT_EQ("c:( 1, 0 ), r:2", os.str());
}

TEST(Circle, InsideIsStrict)
{
  const Circle c(VecPosition(0, 0), 2);
  EXPECT_TRUE(c.isInside(VecPosition(1, 1)));
  EXPECT_FALSE(c.isInside(VecPosition(2, 0)));
  EXPECT_FALSE(c.isInside(VecPosition(0, -2.1)));
}

TEST(Circle, IntersectionPointsOfTwoCircles)
{
  VecPosition p1, p2;
  const Circle c(VecPosition(0, 0), 1);

  // The circles touch in one point. The count is 1, yet both outputs receive that point.
  EXPECT_EQ(1, c.getIntersectionPoints(Circle(VecPosition(2, 0), 1), &p1, &p2));
  expectVecNear(VecPosition(1, 0), p1);
  expectVecNear(VecPosition(1, 0), p2);

  // The common chord stands halfway at x = 0.5, and its half height is sqrt(1 - 0.25). The point
  // with the larger y comes first here.
  EXPECT_EQ(2, c.getIntersectionPoints(Circle(VecPosition(1, 0), 1), &p1, &p2));
  expectVecNear(VecPosition(0.5, std::sqrt(0.75)), p1);
  expectVecNear(VecPosition(0.5, -std::sqrt(0.75)), p2);

  EXPECT_EQ(0, c.getIntersectionPoints(Circle(VecPosition(5, 0), 1), &p1, &p2));
  // The centres are 0.2 apart, less than the difference 3 - 1 of the radii, so the small circle
  // lies wholly inside and the borders never meet.
  EXPECT_EQ(0, c.getIntersectionPoints(Circle(VecPosition(0.2, 0), 3), &p1, &p2));  // inside
}

TEST(Circle, SameCentreHasNoIntersectionPoints)
{
  VecPosition  p1(9, 9), p2(9, 9);
  const Circle c(VecPosition(1, 2), 1);
  // Radius 1 is the same circle, with endlessly many common points, and radius 2 is a concentric
  // one without any. Both give the count 0 because centres at distance 0 define no direction for a
  // chord. The outputs are then set to the common centre.
  for (double dR : {1.0, 2.0})
  {
    EXPECT_EQ(0, c.getIntersectionPoints(Circle(VecPosition(1, 2), dR), &p1, &p2)) << dR;
    EXPECT_EQ(VecPosition(1, 2), p1);
    EXPECT_EQ(VecPosition(1, 2), p2);
  }
}

TEST(Circle, IntersectionAreaSpecialCases)
{
  const double dPi = 3.141592653589793;
  const Circle c(VecPosition(0, 0), 1);
  // If one circle contains the other, the common area is the whole smaller circle, pi for radius
  // 1, whichever object is asked. Identical circles count as contained.
  EXPECT_NEAR(dPi, c.getIntersectionArea(Circle(VecPosition(0, 0), 3)), dTol);
  EXPECT_NEAR(dPi, Circle(VecPosition(0, 0), 3).getIntersectionArea(c), dTol);
  EXPECT_NEAR(dPi, c.getIntersectionArea(c), dTol);
  // The distance 3 exceeds the sum of the radii, 2, so the area is exactly 0 without rounding.
  EXPECT_EQ(0.0, c.getIntersectionArea(Circle(VecPosition(3, 0), 1)));
}

struct AreaCase
{
  Circle c1, c2;
};

void PrintTo(const AreaCase &tc, std::ostream *os)
{
  // The circles are written with show, so a row is described by centre and radius.
  tc.c1.show(*os);
  *os << " and ";
  tc.c2.show(*os);
}

class IntersectionAreaTest : public ::testing::TestWithParam<AreaCase>
{
};

TEST_P(IntersectionAreaTest, MatchesCountedArea)
{
  const AreaCase tc       = GetParam();
  const double   dCounted = gridIntersectionArea(tc.c1, tc.c2, 0.001);
  // The counted area is itself only an approximation at step 0.001, which is why the tolerance is
  // far wider than dTol. A coarser step would need a wider one still.
  EXPECT_NEAR(dCounted, tc.c1.getIntersectionArea(tc.c2), 0.003);
  EXPECT_NEAR(dCounted, tc.c2.getIntersectionArea(tc.c1), 0.003);
}

// In the third row the chord lies at x = (1 + 1 - 2.25) / 2 = -0.125, on the far side of the small
// circle's centre. The part cut from the small circle is then more than half of it, which needs
// other handling than the usual lens of the first two rows. The last row is of the same kind.
INSTANTIATE_TEST_SUITE_P(
    Table, IntersectionAreaTest,
    ::testing::Values(AreaCase{Circle(VecPosition(0, 0), 1), Circle(VecPosition(1, 0), 1)},
                      AreaCase{Circle(VecPosition(0, 0), 1), Circle(VecPosition(1.5, 1), 1.2)},
                      // the centre of the small circle lies beyond the common chord
                      AreaCase{Circle(VecPosition(0, 0), 1), Circle(VecPosition(1, 0), 1.5)},
                      AreaCase{Circle(VecPosition(2, -1), 0.6), Circle(VecPosition(2, 0), 1.3)}),
    PrintedCaseName());

// ================================================================ Rect

TEST(Rect, CornersAreOrdered)
{
  // The constructor sorts the coordinates itself: left top gets the larger x and the smaller y,
  // right bottom the smaller x and the larger y. This fits axes with x pointing forward and y to
  // the right, so two opposite corners may be given in either order.
  const Rect r(VecPosition(10, 5), VecPosition(-10, -5));
  EXPECT_EQ(VecPosition(10, -5), r.getPosLeftTop());
  EXPECT_EQ(VecPosition(-10, 5), r.getPosRightBottom());
  const Rect r2(VecPosition(-10, -5), VecPosition(10, 5));
  EXPECT_EQ(VecPosition(10, -5), r2.getPosLeftTop());
  EXPECT_EQ(VecPosition(-10, 5), r2.getPosRightBottom());

  std::ostringstream os;
  r.show(os);
  EXPECT_EQ("rect(( 10, -5 ) ( -10, 5 ))", os.str());
}

TEST(Rect, InsideIsStrict)
{
  Rect r(VecPosition(10, 5), VecPosition(-10, -5));
  EXPECT_TRUE(r.isInside(VecPosition(0, 0)));
  EXPECT_TRUE(r.isInside(VecPosition(-9.9, 4.9)));
  // This point lies on the front edge and the next on the right edge; a point on the border is
  // outside, as with circles.
  EXPECT_FALSE(r.isInside(VecPosition(10, 0)));
  EXPECT_FALSE(r.isInside(VecPosition(0, 5)));
  EXPECT_FALSE(r.isInside(VecPosition(0, 6)));

  EXPECT_TRUE(r.setPosLeftTop(VecPosition(-20, -5)));     // stored without reordering
  EXPECT_EQ(VecPosition(-20, -5), r.getPosLeftTop());
  // The left top x is now -20 and the right bottom x still -10. No x is below -20 and above -10 at
  // once, so the rectangle contains nothing until the other corner is moved too.
  for (double x : {-25.0, -15.0, 0.0, 15.0})
    EXPECT_FALSE(r.isInside(VecPosition(x, 0))) << x;

  // With -30 as the other bound the corners are in order again and x runs from -30 to -20, so -25
  // is inside. Code that moves a rectangle corner by corner passes through such an empty state in
  // between.
  EXPECT_TRUE(r.setPosRightBottom(VecPosition(-30, 5)));
  EXPECT_TRUE(r.isInside(VecPosition(-25, 0)));
}
