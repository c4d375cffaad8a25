#ifndef KVO_SEEN_POSITION_H
#define KVO_SEEN_POSITION_H

#include "Geometry.h"

// Where an object that a see showed at a position can truly be: the see
// rounds the logarithm of its distance to quantize_step, the distance to
// 0.1 m and its direction to a whole degree, so the true place lies in a
// box around the seen one, long along the line of sight (a few per cent of
// the distance) and narrow across it (half a degree). Added to that: how
// far the object can have run since it was seen, in every direction, and
// any other error given.
//
//   SeenPosition player( posSeen, posAgent, 0.1, dRun );
//   SeenPosition ball( posBall, posAgent, 0.1 );
//   if( player.getLeastDistanceTo( ball ) <= dKickDist ) ...
class SeenPosition
{
public:
  // dWiden: the run since the see and any other error, in every direction.
  SeenPosition( VecPosition pos, VecPosition posObserver, double dQuantizeStep,
                double dWiden = 0.0 );

  VecPosition getPosition( ) const { return m_pos; }
  // The same sighting moved by shift (where its course took it), widened
  // by dWiden more.
  SeenPosition movedBy( VecPosition shift, double dWiden ) const;
  // Half the width of the region along the unit vector dir, the widening
  // included.
  double      getExtentAlong( VecPosition dir ) const;
  // The least distance that the true places of the two can have had (a
  // lower bound: the regions' widths along the line between them).
  double      getLeastDistanceTo( const SeenPosition &other ) const;
  // The range of (other - this) along the unit vector dir.
  double      getLeastAlong( const SeenPosition &other, VecPosition dir ) const;
  double      getMostAlong( const SeenPosition &other, VecPosition dir ) const;

  // The error of a seen distance d (up and down), and of the position
  // across the line of sight at that distance.
  static double getDistanceError( double dDist, double dQuantizeStep );
  static double getLateralError( double dDist );
  // The error of a velocity of dSpeed seen at that distance: the change of
  // the distance is rounded to 0.02 of the distance, that of the direction
  // to 0.1 degree, and the distance's own error scales it.
  static double getVelocityError( double dDist, double dSpeed,
                                  double dQuantizeStep );

private:
  VecPosition m_pos;
  VecPosition m_dirSight;   // unit vector from the observer, (1, 0) at it
  double      m_dRadial;
  double      m_dLateral;
  double      m_dWiden;
};

#endif
