/*
 * Plane geometry on points, circles, lines and upright rectangles. Points carry the arithmetic:
 * they work in x and y, turn to magnitude and degrees for polar input and rotation, and the other
 * shapes are built on them. A line is held as a*y + b*x + c = 0, so a belongs to y; closest points
 * and distances are found by crossing it with a perpendicular, and circle crossings by solving a
 * quadratic. The side tests read larger x as further ahead and larger y as further right, and the
 * rectangle corners follow that. Near-zero cases are mostly settled against EPSILON before a
 * division or an arctangent.
 */
#include "Geometry.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
const double dPi = 3.141592653589793;

// printf-style formatting into a string of the size the text needs.
std::string formatTwo( const char *strFormat, double d1, double d2 )
{
  // With a null buffer and size 0, snprintf writes nothing and returns the length the text needs.
  // A negative return means a formatting error, which ends as an empty string just like an empty
  // text.
  const int iLen = std::snprintf( nullptr, 0, strFormat, d1, d2 );
  if( iLen <= 0 )
    return std::string( );
  // The extra character holds the terminator that snprintf writes; the returned string is cut to
  // iLen so that it does not become part of the text.
  std::vector<char> buf( static_cast<size_t>( iLen ) + 1 );
  std::snprintf( buf.data( ), buf.size( ), strFormat, d1, d2 );
  return std::string( buf.data( ), static_cast<size_t>( iLen ) );
}
}  // namespace

// ================================================================ helpers

int sign( double d )
{
  // There is no zero result: 0 gives -1, as a negative number does.
  return ( d > 0 ) ? 1 : -1;
}

double max( double d1, double d2 )
{
  return ( d1 > d2 ) ? d1 : d2;
}

double min( double d1, double d2 )
{
  return ( d1 < d2 ) ? d1 : d2;
}

AngDeg Rad2Deg( AngRad x )
{
  return x * 180.0 / dPi;
}

AngRad Deg2Rad( AngDeg x )
{
  return x * dPi / 180.0;
}

double cosDeg( AngDeg ang )
{
  return std::cos( Deg2Rad( ang ) );
}

double sinDeg( AngDeg ang )
{
  return std::sin( Deg2Rad( ang ) );
}

double tanDeg( AngDeg ang )
{
  return std::tan( Deg2Rad( ang ) );
}

AngDeg atanDeg( double x )
{
  return Rad2Deg( std::atan( x ) );
}

// The first argument is the vertical part and the second the horizontal one, the order of
// std::atan2, whatever the parameter names suggest. When both are within EPSILON of 0 there is no
// usable direction and the result is 0.
AngDeg atan2Deg( double x, double y )
{
  if( std::fabs( x ) < EPSILON && std::fabs( y ) < EPSILON )
    return 0.0;
  return Rad2Deg( std::atan2( x, y ) );
}

AngDeg acosDeg( double x )
{
  // Rounding can push a computed cosine just past 1 or -1, where std::acos would give NaN; such
  // values are pulled to the end of the range, so 1.0000001 gives 0 degrees.
  if( x >= 1 )
    return 0.0;
  if( x <= -1 )
    return 180.0;
  return Rad2Deg( std::acos( x ) );
}

AngDeg asinDeg( double x )
{
  // The same clamping as in acosDeg, here to 90 and -90 degrees.
  if( x >= 1 )
    return 90.0;
  if( x <= -1 )
    return -90.0;
  return Rad2Deg( std::asin( x ) );
}

// Tells whether ang lies on the arc that runs upwards from angMin to angMax, which may pass
// through 0. Only one turn is added to a negative angle and none is taken off a large one, so the
// arguments need to lie between -360 and 360.
bool isAngInInterval( AngDeg ang, AngDeg angMin, AngDeg angMax )
{
  // bring negative angles into [0, 360)
  if( ang + 360 < 360 )
    ang += 360;
  if( angMin + 360 < 360 )
    angMin += 360;
  if( angMax + 360 < 360 )
    angMax += 360;

  // The ends themselves do not count in this case, while the wrapping case below includes them.
  if( angMin < angMax )  // interval does not pass through 0
    return angMin < ang && ang < angMax;
  // From 350 to 10 the arc passes through 0: 355 passes because it is at least 350, and 5 because
  // it is at most 10. Equal limits also come here and accept every ordinary angle.
  return ang <= angMax || ang >= angMin;
}

// Averages the two unit vectors instead of the numbers, so 350 and 10 give 0 and not 180. The
// result points into the shorter arc whatever the argument order: 0 and 270 give -45. For opposite
// angles the vectors cancel, and no meaningful bisector is left.
AngDeg getBisectorTwoAngles( AngDeg angMin, AngDeg angMax )
{
  return VecPosition::normalizeAngle(
    atan2Deg( ( sinDeg( angMin ) + sinDeg( angMax ) ) / 2.0,
              ( cosDeg( angMin ) + cosDeg( angMax ) ) / 2.0 ) );
}

// ============================================================ VecPosition

VecPosition::VecPosition( double dX, double dY, CoordSystemT cs )
{
  // For POLAR, dX is the magnitude and dY the angle in degrees.
  setVecPosition( dX, dY, cs );
}

VecPosition VecPosition::operator-( ) const
{
  return VecPosition( -m_x, -m_y );
}

VecPosition VecPosition::operator+( const double &d ) const
{
  return VecPosition( m_x + d, m_y + d );
}

VecPosition VecPosition::operator+( const VecPosition &p ) const
{
  return VecPosition( m_x + p.m_x, m_y + p.m_y );
}

VecPosition VecPosition::operator-( const double &d ) const
{
  return VecPosition( m_x - d, m_y - d );
}

VecPosition VecPosition::operator-( const VecPosition &p ) const
{
  return VecPosition( m_x - p.m_x, m_y - p.m_y );
}

VecPosition VecPosition::operator*( const double &d ) const
{
  return VecPosition( m_x * d, m_y * d );
}

// Multiplies component by component; this is neither a dot product nor a cross product. The
// division by a vector works the same way, and no division here checks for a zero divisor.
VecPosition VecPosition::operator*( const VecPosition &p ) const
{
  return VecPosition( m_x * p.m_x, m_y * p.m_y );
}

VecPosition VecPosition::operator/( const double &d ) const
{
  return VecPosition( m_x / d, m_y / d );
}

VecPosition VecPosition::operator/( const VecPosition &p ) const
{
  return VecPosition( m_x / p.m_x, m_y / p.m_y );
}

// Sets both coordinates to the same number. It returns nothing, so assignments of this kind cannot
// be chained.
void VecPosition::operator=( const double &d )
{
  m_x = d;
  m_y = d;
}

void VecPosition::operator+=( const VecPosition &p )
{
  m_x += p.m_x;
  m_y += p.m_y;
}

void VecPosition::operator+=( const double &d )
{
  m_x += d;
  m_y += d;
}

void VecPosition::operator-=( const VecPosition &p )
{
  m_x -= p.m_x;
  m_y -= p.m_y;
}

void VecPosition::operator-=( const double &d )
{
  m_x -= d;
  m_y -= d;
}

void VecPosition::operator*=( const VecPosition &p )
{
  m_x *= p.m_x;
  m_y *= p.m_y;
}

void VecPosition::operator*=( const double &d )
{
  m_x *= d;
  m_y *= d;
}

void VecPosition::operator/=( const VecPosition &p )
{
  m_x /= p.m_x;
  m_y /= p.m_y;
}

void VecPosition::operator/=( const double &d )
{
  m_x /= d;
  m_y /= d;
}

bool VecPosition::operator!=( const VecPosition &p ) const
{
  return !( *this == p );
}

bool VecPosition::operator!=( const double &d ) const
{
  return !( *this == d );
}

// Compares exactly, without the EPSILON tolerance used elsewhere, so two points that differ only
// by rounding are unequal.
bool VecPosition::operator==( const VecPosition &p ) const
{
  return m_x == p.m_x && m_y == p.m_y;
}

bool VecPosition::operator==( const double &d ) const
{
  return m_x == d && m_y == d;
}

std::ostream &operator<<( std::ostream &os, VecPosition p )
{
  return os << "( " << p.m_x << ", " << p.m_y << " )";
}

void VecPosition::show( CoordSystemT cs ) const
{
  if( cs == CARTESIAN )
    std::cout << *this << std::endl;
  else
    std::cout << "( r: " << getMagnitude( ) << ", phi: " << getDirection( )
              << "  )";
}

// The text comes from \"%f\", so it has six decimals whatever formatting is set on an output
// stream, unlike show, which follows the settings of std::cout.
std::string VecPosition::str( CoordSystemT cs ) const
{
  if( cs == CARTESIAN )
    return formatTwo( "( %f, %f )", getX( ), getY( ) );
  return formatTwo( "( r: %f, phi: %f )", getMagnitude( ), getDirection( ) );
}

bool VecPosition::setX( double dX )
{
  m_x = dX;
  return true;
}

double VecPosition::getX( ) const
{
  return m_x;
}

bool VecPosition::setY( double dY )
{
  m_y = dY;
  return true;
}

double VecPosition::getY( ) const
{
  return m_y;
}

void VecPosition::setVecPosition( double dX, double dY, CoordSystemT cs )
{
  if( cs == CARTESIAN )
  {
    m_x = dX;
    m_y = dY;
  }
  else
    *this = getVecPositionFromPolar( dX, dY );
}

double VecPosition::getDistanceTo( const VecPosition p ) const
{
  return ( *this - p ).getMagnitude( );
}

// Scales this object in place and returns a copy of it. (3, 4) set to 10 is multiplied by 10 / 5
// and becomes (6, 8); a negative d also reverses the direction.
VecPosition VecPosition::setMagnitude( double d )
{
  const double dMag = getMagnitude( );
  // A vector this short has no reliable direction and would divide by nearly zero, so it stays as
  // it is. Through this, normalize leaves a zero vector at zero instead of at length 1.
  if( dMag > EPSILON )
    ( *this ) *= ( d / dMag );
  return *this;
}

double VecPosition::getMagnitude( ) const
{
  return std::sqrt( m_x * m_x + m_y * m_y );
}

AngDeg VecPosition::getDirection( ) const
{
  // y goes first, as atan2Deg expects. The direction is 0 along positive x, 90 along positive y,
  // and 0 for a vector at the origin.
  return atan2Deg( m_y, m_x );
}

bool VecPosition::isInFrontOf( const VecPosition &p ) const
{
  return m_x > p.m_x;
}

bool VecPosition::isInFrontOf( const double &d ) const
{
  return m_x > d;
}

bool VecPosition::isBehindOf( const VecPosition &p ) const
{
  return m_x < p.m_x;
}

bool VecPosition::isBehindOf( const double &d ) const
{
  return m_x < d;
}

// Left means the smaller y. The side tests are strict, so a point is neither left nor right of
// another with the same y.
bool VecPosition::isLeftOf( const VecPosition &p ) const
{
  return m_y < p.m_y;
}

bool VecPosition::isLeftOf( const double &d ) const
{
  return m_y < d;
}

bool VecPosition::isRightOf( const VecPosition &p ) const
{
  return m_y > p.m_y;
}

bool VecPosition::isRightOf( const double &d ) const
{
  return m_y > d;
}

// The order of the limits matters: p1 must be the one with the smaller x, or no point lies between
// them. Points level with a limit are outside.
bool VecPosition::isBetweenX( const VecPosition &p1,
                              const VecPosition &p2 ) const
{
  return isInFrontOf( p1 ) && isBehindOf( p2 );
}

bool VecPosition::isBetweenX( const double &d1, const double &d2 ) const
{
  return isInFrontOf( d1 ) && isBehindOf( d2 );
}

// As with isBetweenX the limits are ordered, p1 being the left one with the smaller y.
bool VecPosition::isBetweenY( const VecPosition &p1,
                              const VecPosition &p2 ) const
{
  return isRightOf( p1 ) && isLeftOf( p2 );
}

bool VecPosition::isBetweenY( const double &d1, const double &d2 ) const
{
  return isRightOf( d1 ) && isLeftOf( d2 );
}

VecPosition VecPosition::normalize( )
{
  return setMagnitude( 1.0 );
}

// Turns the vector about the origin by way of its polar form, changing this object. A positive
// angle turns from the x axis towards the y axis: (1, 0) by 90 becomes (0, 1), apart from
// rounding.
VecPosition VecPosition::rotate( AngDeg angle )
{
  const double dMag   = getMagnitude( );
  const AngDeg angNew = normalizeAngle( getDirection( ) + angle );
  setVecPosition( dMag, angNew, POLAR );
  return *this;
}

// Expresses this global point in a frame with origin orig and direction ang, overwriting the
// object. The shift has to come before the turn, since rotate works about (0, 0): (3, 4) with
// origin (3, 2) and angle 90 becomes (0, 2), then (2, 0).
VecPosition VecPosition::globalToRelative( VecPosition orig, AngDeg ang )
{
  *this -= orig;
  return rotate( -ang );
}

VecPosition VecPosition::relativeToGlobal( VecPosition orig, AngDeg ang )
{
  // The inverse of globalToRelative, so the steps run backwards: (2, 0) turned by 90 is (0, 2),
  // and adding the origin (3, 2) gives (3, 4) again.
  rotate( ang );
  *this += orig;
  return *this;
}

VecPosition VecPosition::getVecPositionOnLineFraction( VecPosition &p,
                                                       double dFrac ) const
{
  // A fraction of 0 gives this point and 1 gives p; from (0, 0) to (10, 0), 0.3 gives (3, 0).
  // Fractions outside 0 to 1 continue the line beyond the two points.
  return p * dFrac + ( *this ) * ( 1.0 - dFrac );
}

VecPosition VecPosition::getVecPositionFromPolar( double dMag, AngDeg ang )
{
  return VecPosition( dMag * cosDeg( ang ), dMag * sinDeg( ang ) );
}

// Brings an angle into [-180, 180]: values above 180 come out in
// (-180, 180], values below -180 in [-180, 180), values inside unchanged.
// Any finite value is reduced in one step (fmod is exact), so huge values
// end as quickly as small ones; a value that is not finite (+inf, -inf,
// NaN) has no direction and gives 0.
AngDeg VecPosition::normalizeAngle( AngDeg angle )
{
  // This test must come first: NaN would fail both comparisons below and pass through, and fmod of
  // an infinity is NaN.
  if( !std::isfinite( angle ) )
    return 0.0;
  if( angle > 180.0 )
  {
    // 350 stays 350 here and then becomes -10, while 540 becomes 180 and is kept.
    angle = std::fmod( angle, 360.0 );  // in [0, 360)
    if( angle > 180.0 )
      angle -= 360.0;
  }
  else if( angle < -180.0 )
  {
    angle = std::fmod( angle, 360.0 );  // in (-360, 0]
    if( angle < -180.0 )
      angle += 360.0;
  }
  // fmod keeps the sign of its argument, so -720 is reduced to -0; adding +0 turns that into a
  // plain 0.
  return angle + 0.0;  // no negative zero from fmod
}

// ============================================================== Geometry

// A first term of 0 never sums to anything but 0, and a ratio of 1 makes
// the series arithmetic; both are answered without dividing by zero.
double Geometry::getLengthGeomSeries( double dFirst, double dRatio,
                                      double dSum )
{
  if( dRatio < 0 )
    std::cerr << "(Geometry:getLengthGeomSeries): negative ratio" << std::endl;

  if( dFirst == 0 )
    return ( dSum == 0 ) ? 0.0 : -1.0;
  if( dRatio == 1 )
  {
    const double dLength = dSum / dFirst;
    return ( dLength < 0 ) ? -1.0 : dLength;
  }

  // Solves sum = first * (ratio^n - 1) / (ratio - 1) for n; temp is ratio^n. With first 1, ratio 2
  // and sum 7, temp is 8 and the length is log 8 / log 2 = 3. The length need not come out whole.
  const double temp = dSum * ( dRatio - 1 ) / dFirst + 1;
  // No length reaches such a sum, which is told as -1. With first 1 and ratio 0.5, a sum of 2 is
  // only the limit: temp is 0.
  if( temp <= 0 )
    return -1.0;
  return std::log( temp ) / std::log( dRatio );
}

double Geometry::getSumGeomSeries( double dFirst, double dRatio,
                                   double dLength )
{
  // The closed formula below would be 0 / 0 for this ratio; with equal terms the sum is a plain
  // product.
  if( dRatio == 1 )
    return dFirst * dLength;
  return dFirst * ( 1 - std::pow( dRatio, dLength ) ) / ( 1 - dRatio );
}

double Geometry::getSumInfGeomSeries( double dFirst, double dRatio )
{
  if( dRatio > 1 )
    std::cerr << "(Geometry:CalcLengthGeomSeries): series does not converge"
              << std::endl;
  return dFirst / ( 1 - dRatio );
}

// The inverse of getSumGeomSeries: sum 7, ratio 2 and length 3 give 7 * -1 / -7 = 1.
double Geometry::getFirstGeomSeries( double dSum, double dRatio,
                                     double dLength )
{
  if( dRatio == 1 )
    return dSum / dLength;
  return dSum * ( 1 - dRatio ) / ( 1 - std::pow( dRatio, dLength ) );
}

double Geometry::getFirstInfGeomSeries( double dSum, double dRatio )
{
  if( dRatio > 1 )
    std::cerr << "(Geometry:getFirstInfGeomSeries):series does not converge"
              << std::endl;
  return dSum * ( 1 - dRatio );
}

// Real roots of a*x^2 + b*x + c = 0. With a = 0 the equation is linear:
// one root -c/b, or none when b is 0 as well.
int Geometry::abcFormula( double a, double b, double c, double *s1, double *s2 )
{
  if( a == 0 )
  {
    if( b == 0 )
      return 0;
    *s1 = -c / b;
    return 1;
  }

  const double dDiscr = b * b - 4 * a * c;
  // A discriminant this close to 0, even slightly negative from rounding, counts as a double root,
  // so a line that just touches a circle is not lost.
  if( std::fabs( dDiscr ) < EPSILON )
  {
    *s1 = -b / ( 2 * a );
    return 1;
  }
  if( dDiscr < 0 )
    return 0;

  // For x^2 - 3x + 2 the discriminant is 1, giving *s1 = 2 and *s2 = 1; the larger root comes
  // first whenever a is positive.
  const double dRoot = std::sqrt( dDiscr );
  *s1                = ( -b + dRoot ) / ( 2 * a );
  *s2                = ( -b - dRoot ) / ( 2 * a );
  return 2;
}

// ================================================================ Circle

Circle::Circle( )
{
  setCircle( VecPosition( -1000.0, -1000.0 ), 0 );
}

Circle::Circle( VecPosition pos, double dR )
{
  setCircle( pos, dR );
}

void Circle::show( std::ostream &os ) const
{
  os << "c:" << m_posCenter << ", r:" << m_dRadius;
}

// The centre is stored even if the radius is refused; the result speaks for the radius alone.
bool Circle::setCircle( VecPosition pos, double dR )
{
  setCenter( pos );
  return setRadius( dR );
}

bool Circle::setRadius( double dR )
{
  // Zero, negative and NaN radii all fail this test and leave the radius at 0, so a stored radius
  // is never negative.
  if( dR > 0 )
  {
    m_dRadius = dR;
    return true;
  }
  m_dRadius = 0.0;
  return false;
}

double Circle::getRadius( ) const
{
  return m_dRadius;
}

bool Circle::setCenter( VecPosition pos )
{
  m_posCenter = pos;
  return true;
}

VecPosition Circle::getCenter( ) const
{
  return m_posCenter;
}

double Circle::getCircumference( ) const
{
  return 2.0 * dPi * getRadius( );
}

double Circle::getArea( ) const
{
  return dPi * getRadius( ) * getRadius( );
}

bool Circle::isInside( VecPosition pos ) const
{
  // Points on the rim are outside, so a circle of radius 0 contains nothing, not even its centre.
  return m_posCenter.getDistanceTo( pos ) < getRadius( );
}

// Two circles with the same centre have no single intersection points
// (none, or every point when the radii are equal): both points are set to
// the centre and the result is 0.
int Circle::getIntersectionPoints( Circle c, VecPosition *p1,
                                   VecPosition *p2 ) const
{
  const double x0 = m_posCenter.getX( );
  const double y0 = m_posCenter.getY( );
  const double r0 = getRadius( );
  const double x1 = c.getCenter( ).getX( );
  const double y1 = c.getCenter( ).getY( );
  const double r1 = c.getRadius( );

  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double d  = std::sqrt( dx * dx + dy * dy );
  if( d == 0 )
  {
    *p1 = m_posCenter;
    *p2 = m_posCenter;
    return 0;
  }

  // a is the signed distance from this centre to the common chord, and h half the chord. For radii
  // 5 and centres (0, 0) and (6, 0), a is 36 / 12 = 3, q is 16 and h is 4, giving the points (3,
  // 4) and (3, -4).
  const double a = ( r0 * r0 + d * d - r1 * r1 ) / ( 2.0 * d );
  const double q = r0 * r0 - a * a;
  const double h = ( q > 0.0 ) ? std::sqrt( q ) : 0.0;

  const VecPosition posFoot( x0 + a * dx / d, y0 + a * dy / d );
  *p1 = posFoot + VecPosition( -h * dy / d, h * dx / d );
  *p2 = posFoot + VecPosition( h * dy / d, -h * dx / d );

  // A negative q means the circles do not meet. Both points have still been written, as the foot
  // on the line through the centres, so only the count tells whether they are real crossings.
  if( q < 0 )
    return 0;
  if( q == 0 )
    return 1;
  return 2;
}

// Each circle contributes the segment cut off by the common chord: its
// sector minus the triangle between its centre and the chord. The distance
// from a centre to the chord is taken with its sign (negative when the
// centre lies beyond the chord), so a segment larger than half its circle
// is counted in full.
double Circle::getIntersectionArea( Circle c ) const
{
  const double d = c.m_posCenter.getDistanceTo( m_posCenter );
  if( c.m_dRadius + m_dRadius < d )
    return 0.0;
  // One circle lies within the other, so the overlap is the whole smaller one. This also catches
  // equal centres, before d is used as a divisor below.
  if( std::fabs( c.m_dRadius - m_dRadius ) >= d )
  {
    const double rMin = min( c.m_dRadius, m_dRadius );
    return dPi * rMin * rMin;
  }

  VecPosition p1, p2;
  if( getIntersectionPoints( c, &p1, &p2 ) != 2 )
    return 0.0;

  const VecPosition posMid = ( p1 + p2 ) / 2.0;
  const double      h      = p1.getDistanceTo( posMid );

  // Here s is the signed distance from the centre to the chord and atan2( h, s ) half the sector's
  // angle, so r * r times it is the sector and h * s the triangle. For r = 5, s = 3, h = 4 this is
  // about 23.18 - 12 = 11.18. A negative s gives an angle above a quarter turn and adds the
  // triangle.
  const auto segment = [&]( const Circle &circ, const Circle &other )
  {
    // clang-format off
    const VecPosition dirToOther = ( other.m_posCenter - circ.m_posCenter ) / d;
    const VecPosition toMid      = posMid - circ.m_posCenter;
    const double      s          = toMid.getX( ) * dirToOther.getX( ) +
                                   toMid.getY( ) * dirToOther.getY( );
    const double      r          = circ.m_dRadius;
    // clang-format on
    return r * r * std::atan2( h, s ) - h * s;
  };
  return segment( *this, c ) + segment( c, *this );
}

// ================================================================== Line

Line::Line( double dA, double dB, double dC ) : m_a( dA ), m_b( dB ), m_c( dC )
{
}

std::ostream &operator<<( std::ostream &os, Line l )
{
  const double a = l.getACoefficient( );
  const double b = l.getBCoefficient( );
  const double c = l.getCCoefficient( );

  if( a == 0 )
    return os << "x = " << -c / b;

  os << "y = ";
  if( b != 0 )
    os << -b / a << "x ";
  if( c > 0 )
    os << "- " << std::fabs( c / a );
  else if( c < 0 )
    os << "+ " << std::fabs( c / a );
  return os;
}

void Line::show( std::ostream &os ) const
{
  os << *this;
}

// Lines are parallel when their normals are: a1*b2 == a2*b1. The products
// treat +0 and -0 alike, so two horizontal lines made in opposite
// directions (b = -0 and b = +0) are parallel as well. Parallel lines
// (and a line without direction, a = b = 0) give (0, 0).
VecPosition Line::getIntersection( Line line ) const
{
  const double a1 = m_a, b1 = m_b, c1 = m_c;
  const double a2 = line.m_a, b2 = line.m_b, c2 = line.m_c;

  // Past this test the divisors below cannot be 0: if a1 is 0, then a2 and b1 are not, and the
  // same holds the other way round. Callers cannot tell the (0, 0) given here from a real crossing
  // at the origin.
  if( a1 * b2 == a2 * b1 )
    return VecPosition( 0, 0 );

  double x;
  double y;
  // A vertical line fixes x by itself, and y must then come from the other line, since getYGivenX
  // cannot answer for a vertical one.
  if( a1 == 0 )  // this line is vertical
  {
    x = -c1 / b1;
    y = line.getYGivenX( x );
  }
  else if( a2 == 0 )  // the other line is vertical
  {
    x = -c2 / b2;
    y = getYGivenX( x );
  }
  else
  {
    // Equating both lines' y gives this x. For y = x (1, -1, 0) and y = -x + 4 (1, 1, -4) it is -4
    // / -2 = 2, and y is 2 as well.
    x = ( c2 * a1 - a2 * c1 ) / ( a2 * b1 - b2 * a1 );
    y = getYGivenX( x );
  }
  return VecPosition( x, y );
}

int Line::getCircleIntersectionPoints( Circle circle, VecPosition *posSolution1,
                                       VecPosition *posSolution2 ) const
{
  // abcFormula may leave one or both of these unset, yet both points are filled from them below.
  // The start values keep that defined, but only as many points as the returned count are
  // crossings.
  double s1 = 0.0;
  double s2 = 0.0;
  int    iSol;

  const double x0 = circle.getCenter( ).getX( );
  const double y0 = circle.getCenter( ).getY( );
  const double r  = circle.getRadius( );

  if( std::fabs( m_a ) < EPSILON )  // vertical line x = -c / b
  {
    const double x  = -m_c / m_b;
    const double dx = x - x0;
    // Puts the fixed x into the circle's equation, which leaves a quadratic in y; the sloping case
    // below puts in y = e * x + f and solves for x instead.
    iSol = Geometry::abcFormula( 1, -2 * y0, y0 * y0 + dx * dx - r * r, &s1,
                                 &s2 );
    posSolution1->setVecPosition( x, s1 );
    posSolution2->setVecPosition( x, s2 );
  }
  else  // y = e * x + f
  {
    const double e = -m_b / m_a;
    const double f = -m_c / m_a;
    iSol = Geometry::abcFormula( e * e + 1, 2 * ( e * f - x0 - y0 * e ),
                                 y0 * y0 + f * f + x0 * x0 - 2 * f * y0 - r * r,
                                 &s1, &s2 );
    posSolution1->setVecPosition( s1, f + e * s1 );
    posSolution2->setVecPosition( s2, f + e * s2 );
  }
  return iSol;
}

Line Line::getTangentLine( VecPosition pos ) const
{
  // Gives the line through pos at right angles to this one, by swapping a and b with one sign
  // changed; c then makes pos satisfy it. For y = 0 (1, 0, 0) and pos (3, 5) it is (0, -1, 3),
  // that is x = 3.
  return Line( m_b, -m_a, m_a * pos.getX( ) - m_b * pos.getY( ) );
}

VecPosition Line::getPointOnLineClosestTo( VecPosition pos ) const
{
  return getIntersection( getTangentLine( pos ) );
}

double Line::getDistanceWithPoint( VecPosition pos ) const
{
  return pos.getDistanceTo( getPointOnLineClosestTo( pos ) );
}

// Judges the foot of the perpendicular from pos, not pos itself, which may lie off the line. With
// both points on this line, the foot is between them, ends included, when it is no further from
// either than they are apart: for (0, 0) and (10, 0), a foot at (12, 0) fails, being 12 from the
// first.
bool Line::isInBetween( VecPosition pos, VecPosition point1,
                        VecPosition point2 ) const
{
  const VecPosition posFoot = getPointOnLineClosestTo( pos );
  const double      dDist   = point1.getDistanceTo( point2 );
  return posFoot.getDistanceTo( point1 ) <= dDist &&
         posFoot.getDistanceTo( point2 ) <= dDist;
}

double Line::getYGivenX( double x ) const
{
  // A vertical line has no single y for an x. The failure is told on the error stream, and the 0
  // returned looks like any other value, so callers should rule this case out first, as
  // getIntersection does.
  if( m_a == 0 )
  {
    std::cerr << "(Line::getYGivenX) Cannot calculate Y coordinate: " << *this
              << std::endl;
    return 0;
  }
  return -( m_b * x + m_c ) / m_a;
}

double Line::getXGivenY( double y ) const
{
  // The matching case for a horizontal line, which has no single x for a y.
  if( m_b == 0 )
  {
    std::cerr << "(Line::getXGivenY) Cannot calculate X coordinate"
              << std::endl;
    return 0;
  }
  return -( m_a * y + m_c ) / m_b;
}

double Line::getACoefficient( ) const
{
  return m_a;
}

double Line::getBCoefficient( ) const
{
  return m_b;
}

double Line::getCCoefficient( ) const
{
  return m_c;
}

Line Line::makeLineFromTwoPoints( VecPosition pos1, VecPosition pos2 )
{
  double       dA = 1.0;
  double       dB;
  const double dDx = pos2.getX( ) - pos1.getX( );
  // Points above one another would divide by almost 0, so the line becomes x = constant, with a =
  // 0 and b = 1. Two equal points end here too and give the vertical line through them.
  if( std::fabs( dDx ) < EPSILON )
  {
    dA = 0.0;
    dB = 1.0;
  }
  else
    dB = -( pos2.getY( ) - pos1.getY( ) ) / dDx;
  // Chosen so that pos2 satisfies the equation. For (0, 1) and (2, 5), b is -2 and c is -5 + 4 =
  // -1, which is y = 2x + 1.
  const double dC = -dA * pos2.getY( ) - dB * pos2.getX( );
  return Line( dA, dB, dC );
}

Line Line::makeLineFromPositionAndAngle( VecPosition vec, AngDeg angle )
{
  // The second point lies one unit away in the direction of angle, in degrees. Opposite angles
  // describe the same line, since a line keeps no direction of travel.
  return makeLineFromTwoPoints( vec, vec + VecPosition( 1, angle, POLAR ) );
}

// ================================================================== Rect

Rect::Rect( VecPosition pos1, VecPosition pos2 )
{
  setRectanglePoints( pos1, pos2 );
}

void Rect::show( std::ostream &os ) const
{
  os << "rect(" << m_posLeftTop << " " << m_posRightBottom << ")";
}

bool Rect::isInside( VecPosition pos ) const
{
  // Relies on the left top corner having the larger x and the smaller y; with the corners the
  // other way round no point would be inside. Points on the border are outside.
  return pos.isBetweenX( m_posRightBottom.getX( ), m_posLeftTop.getX( ) ) &&
         pos.isBetweenY( m_posLeftTop.getY( ), m_posRightBottom.getY( ) );
}

// Takes two opposite corners in either order and sorts the coordinates separately. (0, 10) and (5,
// -3) give left top (5, -3) and right bottom (0, 10).
void Rect::setRectanglePoints( VecPosition pos1, VecPosition pos2 )
{
  m_posLeftTop.setX( max( pos1.getX( ), pos2.getX( ) ) );
  m_posLeftTop.setY( min( pos1.getY( ), pos2.getY( ) ) );
  m_posRightBottom.setX( min( pos1.getX( ), pos2.getX( ) ) );
  m_posRightBottom.setY( max( pos1.getY( ), pos2.getY( ) ) );
}

// Stores the corner as given, without the sorting of setRectanglePoints, so the caller must keep
// the order of the corners that isInside needs. The same goes for setPosRightBottom.
bool Rect::setPosLeftTop( VecPosition pos )
{
  m_posLeftTop = pos;
  return true;
}

VecPosition Rect::getPosLeftTop( ) const
{
  return m_posLeftTop;
}

bool Rect::setPosRightBottom( VecPosition pos )
{
  m_posRightBottom = pos;
  return true;
}

VecPosition Rect::getPosRightBottom( ) const
{
  return m_posRightBottom;
}
