#ifndef KVO_DIRECTION_TOLERANCE_H
#define KVO_DIRECTION_TOLERANCE_H

// Whether the direction of a vector lies within a tolerance of a given
// direction. The answer is always that of the angle form
//
//   std::fabs( VecPosition::normalizeAngle( vec.getDirection( ) - ang ) )
//     <= angTolerance
//
// but most vectors are decided without an arc tangent: the cosine of the
// angle between the vector and the direction (a dot product) is compared
// with the cosine of the tolerance. Vectors within a hair of the boundary,
// vectors that getDirection takes for zero, and directions or tolerances
// out of the ordinary (not finite, a negative tolerance, one of 180 degrees
// or more) are decided by the angle form itself.
//
// The margin around the boundary is far wider than the rounding errors of
// both forms (both below 1e-12 degrees for the directions allowed here),
// and narrow enough that hardly any vector falls into it.

#include "Geometry.h"

#include <cmath>

class DirectionTolerance
{
  // Half the width in cosine of the band around the boundary.
  static constexpr double COS_MARGIN       = 1e-9;
  // Directions beyond this many degrees take the angle form.
  static constexpr double MAX_FAST_ANGLE   = 3600.0;
  // Beyond this coordinate the square of the magnitude might overflow.
  static constexpr double MAX_FAST_COORD   = 1e150;

  AngDeg m_ang;
  AngDeg m_angTolerance;
  double m_dCosDir = 1.0;   // the unit vector of the direction
  double m_dSinDir = 0.0;
  double m_dCosTolerance = 1.0;
  bool   m_bByCosine = false;   // false: every vector takes the angle form

public:
  DirectionTolerance( AngDeg ang, AngDeg angTolerance ) :
    m_ang( ang ), m_angTolerance( angTolerance )
  {
    m_bByCosine = std::isfinite( ang ) && std::fabs( ang ) <= MAX_FAST_ANGLE &&
                  angTolerance >= 0.0 && angTolerance < 180.0;
    if( !m_bByCosine )
      return;
    m_dCosDir       = cosDeg( ang );
    m_dSinDir       = sinDeg( ang );
    m_dCosTolerance = cosDeg( angTolerance );
  }

  // The angle form, which every vector would take without the cosine.
  static bool isWithinByAngle( VecPosition vec, AngDeg ang,
                               AngDeg angTolerance )
  {
    return std::fabs( VecPosition::normalizeAngle( vec.getDirection( ) -
                                                   ang ) ) <= angTolerance;
  }

  bool contains( VecPosition vec ) const
  {
    const double dX = vec.getX( ), dY = vec.getY( );
    const bool bOrdinary = m_bByCosine &&
      ( std::fabs( dX ) >= EPSILON || std::fabs( dY ) >= EPSILON ) &&
      std::fabs( dX ) < MAX_FAST_COORD && std::fabs( dY ) < MAX_FAST_COORD;
    if( bOrdinary )
    {
      // (not finite: neither comparison holds)
      const double dCos = ( dX * m_dCosDir + dY * m_dSinDir ) /
                          std::sqrt( dX * dX + dY * dY );
      if( dCos > m_dCosTolerance + COS_MARGIN )
        return true;
      if( dCos < m_dCosTolerance - COS_MARGIN )
        return false;
    }
    return isWithinByAngle( vec, m_ang, m_angTolerance );
  }
};

#endif
