#include "SeenPosition.h"

#include <algorithm>
#include <cmath>

namespace
{
  // A seen distance is rounded to this step after its logarithm was.
  const double DISTANCE_ROUNDING = 0.1;
  // Directions are rounded to whole degrees.
  const double DIRECTION_ROUNDING = 1.0;
  // The change of a distance is rounded to this part of the distance per
  // step, that of a direction to this many degrees.
  const double DIST_CHANGE_ROUNDING = 0.02;
  const double DIR_CHANGE_ROUNDING  = 0.1;

  double dot( VecPosition a, VecPosition b )
  {
    return a.getX( ) * b.getX( ) + a.getY( ) * b.getY( );
  }
}

SeenPosition::SeenPosition( VecPosition pos, VecPosition posObserver,
                            double dQuantizeStep, double dWiden ) :
  m_pos( pos ), m_dirSight( 1, 0 ), m_dRadial( 0.0 ), m_dLateral( 0.0 ),
  m_dWiden( std::max( 0.0, dWiden ) )
{
  const VecPosition posRel = pos - posObserver;
  const double      dDist  = posRel.getMagnitude( );
  if( dDist > 0.0 )
    m_dirSight = posRel / dDist;
  m_dRadial  = getDistanceError( dDist, dQuantizeStep );
  m_dLateral = getLateralError( dDist );
}

SeenPosition SeenPosition::movedBy( VecPosition shift, double dWiden ) const
{
  SeenPosition moved = *this;
  moved.m_pos += shift;
  moved.m_dWiden += std::max( 0.0, dWiden );
  return moved;
}

double SeenPosition::getDistanceError( double dDist, double dQuantizeStep )
{
  // the logarithm rounded to q: the distance off by a factor up to
  // exp(q / 2), after the distance itself was off by half its rounding
  const double dFactor = std::exp( std::max( 0.0, dQuantizeStep ) / 2.0 );
  return dDist * ( dFactor - 1.0 ) + dFactor * DISTANCE_ROUNDING / 2.0;
}

double SeenPosition::getLateralError( double dDist )
{
  return dDist * tanDeg( DIRECTION_ROUNDING / 2.0 );
}

double SeenPosition::getVelocityError( double dDist, double dSpeed,
                                       double dQuantizeStep )
{
  const double dFactor = std::exp( std::max( 0.0, dQuantizeStep ) / 2.0 );
  return dDist * DIST_CHANGE_ROUNDING / 2.0 +
         dDist * tanDeg( DIR_CHANGE_ROUNDING / 2.0 ) +
         dSpeed * ( dFactor - 1.0 );
}

double SeenPosition::getExtentAlong( VecPosition dir ) const
{
  const VecPosition dirAcross( -m_dirSight.getY( ), m_dirSight.getX( ) );
  return m_dRadial * std::fabs( dot( dir, m_dirSight ) ) +
         m_dLateral * std::fabs( dot( dir, dirAcross ) ) + m_dWiden;
}

double SeenPosition::getLeastDistanceTo( const SeenPosition &other ) const
{
  const VecPosition posRel = other.m_pos - m_pos;
  const double      dDist  = posRel.getMagnitude( );
  if( !( dDist > 0.0 ) )
    return 0.0;
  return std::max( 0.0, getLeastAlong( other, posRel / dDist ) );
}

double SeenPosition::getLeastAlong( const SeenPosition &other,
                                    VecPosition dir ) const
{
  return dot( other.m_pos - m_pos, dir ) - getExtentAlong( dir ) -
         other.getExtentAlong( dir );
}

double SeenPosition::getMostAlong( const SeenPosition &other,
                                   VecPosition dir ) const
{
  return dot( other.m_pos - m_pos, dir ) + getExtentAlong( dir ) +
         other.getExtentAlong( dir );
}
