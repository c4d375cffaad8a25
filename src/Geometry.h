#ifndef KVO_GEOMETRY_H
#define KVO_GEOMETRY_H

// Plane geometry of the field: angles in degrees, the two-dimensional vector
// VecPosition, geometric series and quadratic equations (Geometry), and the
// straight lines, circles and axis-parallel rectangles built on them.
//
// Field frame: "in front of" means a larger x, "behind" a smaller x,
// "left of" a smaller y and "right of" a larger y.

#include <iostream>
#include <string>

typedef double AngDeg;  // an angle in degrees
typedef double AngRad;  // an angle in radians (only inside the helpers)

// The tolerance of the geometry.
const double EPSILON = 0.0001;

// How a pair of numbers is read.
enum CoordSystemT
{
  CARTESIAN = 0,  // x and y
  POLAR     = 1   // magnitude and direction in degrees
};

// ---------------------------------------------------------------- helpers

int    sign( double d );  // 1 when d > 0, else -1
double max( double d1, double d2 );
double min( double d1, double d2 );

AngDeg Rad2Deg( AngRad x );
AngRad Deg2Rad( AngDeg x );

double cosDeg( AngDeg ang );
double sinDeg( AngDeg ang );
double tanDeg( AngDeg ang );
AngDeg atanDeg( double x );
AngDeg atan2Deg( double x, double y );  // x is the ordinate; 0 near the origin
AngDeg acosDeg( double x );             // argument clamped to [-1, 1]
AngDeg asinDeg( double x );             // argument clamped to [-1, 1]

bool   isAngInInterval( AngDeg ang, AngDeg angMin, AngDeg angMax );
AngDeg getBisectorTwoAngles( AngDeg angMin, AngDeg angMax );

// ----------------------------------------------------------- VecPosition

class VecPosition
{
public:
  VecPosition( double dX = 0, double dY = 0, CoordSystemT cs = CARTESIAN );

  // arithmetic, component by component
  VecPosition operator-( ) const;
  VecPosition operator+( const double &d ) const;
  VecPosition operator+( const VecPosition &p ) const;
  VecPosition operator-( const double &d ) const;
  VecPosition operator-( const VecPosition &p ) const;
  VecPosition operator*( const double &d ) const;
  VecPosition operator*( const VecPosition &p ) const;
  VecPosition operator/( const double &d ) const;
  VecPosition operator/( const VecPosition &p ) const;
  void        operator=( const double &d );
  void        operator+=( const VecPosition &p );
  void        operator+=( const double &d );
  void        operator-=( const VecPosition &p );
  void        operator-=( const double &d );
  void        operator*=( const VecPosition &p );
  void        operator*=( const double &d );
  void        operator/=( const VecPosition &p );
  void        operator/=( const double &d );
  bool        operator!=( const VecPosition &p ) const;
  bool        operator!=( const double &d ) const;
  bool        operator==( const VecPosition &p ) const;
  bool        operator==( const double &d ) const;

  friend std::ostream &operator<<( std::ostream &os, VecPosition p );

  void        show( CoordSystemT cs = CARTESIAN ) const;
  std::string str( CoordSystemT cs = CARTESIAN ) const;

  bool   setX( double dX );
  double getX( ) const;
  bool   setY( double dY );
  double getY( ) const;
  void   setVecPosition( double dX = 0, double dY = 0,
                         CoordSystemT cs = CARTESIAN );

  double      getDistanceTo( const VecPosition p ) const;
  VecPosition setMagnitude( double d );
  double      getMagnitude( ) const;
  AngDeg      getDirection( ) const;

  bool isInFrontOf( const VecPosition &p ) const;
  bool isInFrontOf( const double &d ) const;
  bool isBehindOf( const VecPosition &p ) const;
  bool isBehindOf( const double &d ) const;
  bool isLeftOf( const VecPosition &p ) const;
  bool isLeftOf( const double &d ) const;
  bool isRightOf( const VecPosition &p ) const;
  bool isRightOf( const double &d ) const;
  bool isBetweenX( const VecPosition &p1, const VecPosition &p2 ) const;
  bool isBetweenX( const double &d1, const double &d2 ) const;
  bool isBetweenY( const VecPosition &p1, const VecPosition &p2 ) const;
  bool isBetweenY( const double &d1, const double &d2 ) const;

  VecPosition normalize( );
  VecPosition rotate( AngDeg angle );
  VecPosition globalToRelative( VecPosition orig, AngDeg ang );
  VecPosition relativeToGlobal( VecPosition orig, AngDeg ang );
  // clang-format off
  VecPosition getVecPositionOnLineFraction( VecPosition &p,
                                            double dFrac ) const;
  // clang-format on

  static VecPosition getVecPositionFromPolar( double dMag, AngDeg ang );
  static AngDeg      normalizeAngle( AngDeg angle );

private:
  double m_x;  // x coordinate (metres) or x component
  double m_y;  // y coordinate (metres) or y component
};

// -------------------------------------------------------------- Geometry

class Geometry
{
public:
  Geometry( ) = delete;

  static double getLengthGeomSeries( double dFirst, double dRatio,
                                     double dSum );
  static double getSumGeomSeries( double dFirst, double dRatio,
                                  double dLength );
  static double getSumInfGeomSeries( double dFirst, double dRatio );
  static double getFirstGeomSeries( double dSum, double dRatio,
                                    double dLength );
  static double getFirstInfGeomSeries( double dSum, double dRatio );

  static int abcFormula( double a, double b, double c, double *s1, double *s2 );
};

// ---------------------------------------------------------------- Circle

class Circle
{
public:
  Circle( );
  Circle( VecPosition pos, double dR );

  void show( std::ostream &os = std::cout ) const;

  bool        setCircle( VecPosition pos, double dR );
  bool        setRadius( double dR );
  double      getRadius( ) const;
  bool        setCenter( VecPosition pos );
  VecPosition getCenter( ) const;
  double      getCircumference( ) const;
  double      getArea( ) const;

  // clang-format off
  bool   isInside( VecPosition pos ) const;
  int    getIntersectionPoints( Circle c, VecPosition *p1,
                                VecPosition *p2 ) const;
  double getIntersectionArea( Circle c ) const;
  // clang-format on

private:
  VecPosition m_posCenter;  // centre of the circle
  double      m_dRadius;    // radius in metres, never negative
};

// ------------------------------------------------------------------ Line

// The line m_a * y + m_b * x + m_c = 0.
class Line
{
public:
  Line( double dA, double dB, double dC );

  void                 show( std::ostream &os = std::cout ) const;
  friend std::ostream &operator<<( std::ostream &os, Line l );

  // clang-format off
  VecPosition getIntersection( Line line ) const;
  int         getCircleIntersectionPoints( Circle circle,
                                           VecPosition *posSolution1,
                                           VecPosition *posSolution2 ) const;
  Line        getTangentLine( VecPosition pos ) const;
  VecPosition getPointOnLineClosestTo( VecPosition pos ) const;
  double      getDistanceWithPoint( VecPosition pos ) const;
  bool        isInBetween( VecPosition pos, VecPosition point1,
                           VecPosition point2 ) const;
  // clang-format on

  double getYGivenX( double x ) const;
  double getXGivenY( double y ) const;

  double getACoefficient( ) const;
  double getBCoefficient( ) const;
  double getCCoefficient( ) const;

  static Line makeLineFromTwoPoints( VecPosition pos1, VecPosition pos2 );
  static Line makeLineFromPositionAndAngle( VecPosition vec, AngDeg angle );

private:
  double m_a;  // coefficient of y
  double m_b;  // coefficient of x
  double m_c;  // constant term
};

// ------------------------------------------------------------------ Rect

// Axis-parallel rectangle; the left-top corner holds the larger x and the
// smaller y, the right-bottom corner the smaller x and the larger y.
class Rect
{
public:
  Rect( VecPosition pos1, VecPosition pos2 );

  void show( std::ostream &os = std::cout ) const;

  bool        isInside( VecPosition pos ) const;
  void        setRectanglePoints( VecPosition pos1, VecPosition pos2 );
  bool        setPosLeftTop( VecPosition pos );
  VecPosition getPosLeftTop( ) const;
  bool        setPosRightBottom( VecPosition pos );
  VecPosition getPosRightBottom( ) const;

private:
  VecPosition m_posLeftTop;
  VecPosition m_posRightBottom;
};

#endif
