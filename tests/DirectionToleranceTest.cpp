// DirectionTolerance must accept and reject exactly the vectors that the
// angle form accepts: checked on a table of cases (the boundary, the wrap
// at +-180 degrees, tolerances of 180 degrees and more, zero and
// non-finite vectors and directions) and on many vectors drawn around the
// boundary.

#include "DirectionTolerance.h"
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{

// The angle form as the particle checks wrote it.
bool isWithinReference( VecPosition vec, AngDeg ang, AngDeg angTolerance )
{
  // The difference is normalized before its size is taken, so directions on either side of the
  // +-180 seam count as close. For the row "wrap, inside", -179.71 - 179.8 = -359.51 becomes about
  // 0.49, which is within 0.5. The edge itself counts as inside.
  return std::fabs( VecPosition::normalizeAngle( vec.getDirection( ) - ang ) ) <=
         angTolerance;
}

const double NaN = std::numeric_limits<double>::quiet_NaN( );
const double INF = std::numeric_limits<double>::infinity( );

// One row of the table. The direction may lie outside +-180 degrees, and the tolerance may be
// negative or NaN; neither of those two accepts the vectors listed with it.
struct Case
{
  const char *strName;
  VecPosition vec;
  AngDeg      ang;
  AngDeg      angTolerance;
  bool        bExpected;
};

// At 10 m ahead, one degree is about 0.1746 m sideways, so 0.17 falls inside and 0.18 outside. The
// direction -1000 is the same as 80 degrees and is rejected for being far off, not as a special
// value. The small vectors fix where a direction starts to count: 5e-5 is treated as direction 0,
// while 2e-4 keeps its 90 degrees. Squaring the components of the huge vector would overflow a
// double.
const Case CASES[] = {
  { "straight ahead",            VecPosition( 10, 0 ),      0.0,    1.0,   true },
  { "just inside",               VecPosition( 10, 0.17 ),   0.0,    1.0,   true },
  { "just outside",              VecPosition( 10, 0.18 ),   0.0,    1.0,   false },
  { "behind",                    VecPosition( -10, 0 ),     0.0,    1.0,   false },
  { "wrap, inside",              VecPosition( -10, -0.05 ), 179.8,  0.5,   true },
  { "wrap, other side",          VecPosition( -10, 0.05 ),  -179.8, 0.5,   true },
  { "wrap, outside",             VecPosition( -10, 0.2 ),   -179.8, 0.5,   false },
  { "direction beyond 180",      VecPosition( 0, -5 ),      270.0,  1.0,   true },
  { "direction below -180",      VecPosition( 0, 5 ),       -270.0, 1.0,   true },
  { "unknown-angle value",       VecPosition( 1, 0 ),       -1000.0, 1.0,  false },
  { "tolerance 180",             VecPosition( -10, 0 ),     0.0,    180.0, true },
  { "tolerance above 180",       VecPosition( -3, -1 ),     45.0,   200.0, true },
  { "tolerance 0, exact",        VecPosition( 5, 0 ),       0.0,    0.0,   true },
  { "tolerance 0, off",          VecPosition( 5, 1e-6 ),    0.0,    0.0,   false },
  { "negative tolerance",        VecPosition( 5, 0 ),       0.0,    -1.0,  false },
  { "zero vector, direction 0",  VecPosition( 0, 0 ),       0.5,    1.0,   true },
  { "zero vector, off",          VecPosition( 0, 0 ),       90.0,   1.0,   false },
  { "near-zero vector counts as direction 0",
                                 VecPosition( 0, 5e-5 ),    0.0,    1.0,   true },
  { "small vector with a direction",
                                 VecPosition( 0, 2e-4 ),    0.0,    1.0,   false },
  { "huge vector",               VecPosition( 1e200, 1e198 ), 0.5,  1.0,   true },
  { "NaN vector",                VecPosition( NaN, 1 ),     0.0,    1.0,   true },
  { "infinite vector",           VecPosition( INF, 0 ),     0.0,    1.0,   true },
  { "NaN direction",             VecPosition( 1, 1 ),       NaN,    1.0,   true },
  { "infinite direction",        VecPosition( 1, 1 ),       INF,    1.0,   true },
  { "NaN tolerance",             VecPosition( 1, 0 ),       0.0,    NaN,   false },
};

TEST( DirectionToleranceTest, TableOfCases )
{
  for( const Case &c : CASES )
  {
    SCOPED_TRACE( c.strName );
    const DirectionTolerance dir( c.ang, c.angTolerance );
    // Agreement alone would also hold if both forms were wrong in the same way, so the next check
    // compares with the verdict written in the table.
    EXPECT_EQ( isWithinReference( c.vec, c.ang, c.angTolerance ),
               dir.contains( c.vec ) );
    EXPECT_EQ( c.bExpected, dir.contains( c.vec ) );
  }
}

// Vectors whose direction lies a few rounding errors away from the edge of
// the tolerance, on both sides and across the wrap, for the tolerances the
// particle checks use and some others.
TEST( DirectionToleranceTest, AgreesAtTheBoundary )
{
  const AngDeg TOLERANCES[] = { 0.0, 0.5, 1.0, 30.0, 90.0, 179.0, 179.999 };
  const AngDeg DIRECTIONS[] = { 0.0, 0.3, 45.0, -90.0, 179.5, -179.5, 180.0,
                                359.0, -500.0 };
  // Near 180 degrees an offset of 1e-14 is smaller than half the spacing of doubles and can vanish
  // in the sum. The side is therefore not known beforehand, and the test asks only for agreement
  // with the angle form.
  const double OFFSETS[] = { -1e-6, -1e-9, -1e-12, -1e-14, 0.0, 1e-14, 1e-12,
                             1e-9, 1e-6 };
  const double DISTANCES[] = { 2e-4, 0.5, 20.0, 1e5 };
  int iCases = 0;
  for( AngDeg angTol : TOLERANCES )
    for( AngDeg ang : DIRECTIONS )
    {
      // One object serves all 72 vectors of its direction and tolerance (2 signs, 9 offsets, 4
      // distances).
      const DirectionTolerance dir( ang, angTol );
      for( double dSign : { -1.0, 1.0 } )
        for( double dOffset : OFFSETS )
          for( double dDist : DISTANCES )
          {
            // The sum may pass the seam: direction 179.5 with tolerance 30 puts the upper edge at
            // 209.5, which is -150.5.
            const VecPosition vec = VecPosition::getVecPositionFromPolar(
              dDist, ang + dSign * ( angTol + dOffset ) );
            ASSERT_EQ( isWithinReference( vec, ang, angTol ),
                       dir.contains( vec ) )
              << "direction " << ang << ", tolerance " << angTol << ", offset "
              << dSign * dOffset << ", distance " << dDist;
            iCases++;
          }
    }
  // The full loops give 7 * 9 * 72 = 4536 cases; the limit catches lists that were cut down too
  // far.
  EXPECT_GT( iCases, 2000 );
}

TEST( DirectionToleranceTest, AgreesOnRandomVectors )
{
  std::mt19937 rng( 21 );
  std::uniform_real_distribution<double> coord( -60.0, 60.0 );
  std::uniform_real_distribution<double> angle( -540.0, 540.0 );
  std::uniform_real_distribution<double> tolerance( 0.0, 3.0 );
  int iInside = 0;
  for( int i = 0; i < 200000; i++ )
  {
    const VecPosition vec( coord( rng ), coord( rng ) );
    // Even rounds aim within 1.5 degrees of the vector, so the drawn tolerance often decides; odd
    // rounds take directions from three full turns, which are mostly far outside.
    const AngDeg ang = i % 2 == 0 ? vec.getDirection( ) + tolerance( rng ) - 1.5
                                  : angle( rng );
    const AngDeg angTol = tolerance( rng );
    const bool bReference = isWithinReference( vec, ang, angTol );
    ASSERT_EQ( bReference, DirectionTolerance( ang, angTol ).contains( vec ) )
      << vec.getX( ) << " " << vec.getY( ) << " direction " << ang
      << " tolerance " << angTol;
    iInside += bReference;
  }
  // About three quarters of the even rounds should be inside, some 75000, so the limit leaves
  // ample room.
  EXPECT_GT( iInside, 10000 );   // both answers were tried often
}

} // namespace
