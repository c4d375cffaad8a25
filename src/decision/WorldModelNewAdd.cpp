// WorldModel: the queries of the pass, dribble and shoot evaluations: a
// teammate offside, the closest opponent inside a scanning cone or near a
// line with one player left out, the first two opponents inside a cone, and
// a few helpers about marking and the ball after another player's kick.

#include "WorldModel.h"

#include "DecisionSetting.h"

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------ known player

bool isPlayerKnown( const WorldModel *wm, ObjectT o )
{
  // The test for the illegal object stands first so that the world model is not asked about it.
  return o != OBJECT_ILLEGAL && wm->getConfidence( o ) > 0.0 &&
         isKnownPosition( wm->getGlobalPosition( o ) );
}

// ------------------------------------------------------------------ offside

bool WorldModel::isObjectOffSide( ObjectT o ) const
{
  // Without a known last defender there is no line to compare with, and the answer is false.
  double        dDefender = 0.0;
  const ObjectT objDefender = getLastOpponentDefender( &dDefender );
  if( objDefender == OBJECT_ILLEGAL )
    return false;
  const double x = getGlobalPosition( o ).getX( );
  // The player must be beyond the defender, the ball and the halfway line together. The 0.1
  // margins make the test strict on our side: with the defender at x 30 and the ball at 20, a
  // player at 29.95 already counts as offside.
  return x > dDefender - 0.1 && x > getBallPos( ).getX( ) - 0.1 && x > 0;
}

// ----------------------------------------------------------- line search

ObjectT WorldModel::getClosestInSetToExceptObj( ObjectT objExcept,
                                                ObjectSetT set, Line l,
                                                VecPosition pos1,
                                                VecPosition pos2,
                                                double *dDistObjToLine,
                                                double *dDistPos1ToPoint ) const
{
  // If no member qualifies, the result is OBJECT_ILLEGAL and both distances keep 1000, which a
  // caller can compare as "far away" without a special case.
  ObjectT objClosest = OBJECT_ILLEGAL;
  double  dClosest = 1000.0, dPos1ToPoint = 1000.0;
  int     iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, -1 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1 ) )
  {
    if( o == objExcept )
      continue;
    // The member is projected onto the line. The distance to that foot point tells how near he is
    // to the path from pos1 to pos2.
    const VecPosition pos  = getGlobalPosition( o );
    const VecPosition posOnLine = l.getPointOnLineClosestTo( pos );
    const double      dDist = pos.getDistanceTo( posOnLine );
    // A member whose foot point lies outside the stretch from pos1 to pos2 does not count, even if
    // he stands close to one of its ends. At equal distance the member met first stays.
    if( l.isInBetween( posOnLine, pos1, pos2 ) && dDist < dClosest )
    {
      dClosest     = dDist;
      dPos1ToPoint = pos1.getDistanceTo( posOnLine );
      objClosest   = o;
    }
  }
  // The iteration is closed once the loop has ended; the loops in these queries all follow this
  // start, next, done order.
  iterateObjectDone( iIndex );

  if( dDistObjToLine != nullptr )
    *dDistObjToLine = dClosest;
  if( dDistPos1ToPoint != nullptr )
    *dDistPos1ToPoint = dPos1ToPoint;
  return objClosest;
}

// ------------------------------------------------------------- cone scan

ObjectT WorldModel::getClosestInSetTo( ObjectSetT set, ObjectT obj,
                                       AngDeg dScanDirectionAng,
                                       double *dDistanceObject, ObjectT *Our,
                                       double dConfThr, AngDeg dWidthAng,
                                       double disScan ) const
{
  // The scan starts at obj's position. OBJECT_ILLEGAL as the exception leaves nobody out, because
  // the iteration ends on that value and never hands it to the loop body.
  return getClosestInSetToExceptObj( OBJECT_ILLEGAL, set,
                                     getGlobalPosition( obj ),
                                     dScanDirectionAng, dDistanceObject, Our,
                                     dConfThr, dWidthAng, disScan );
}

ObjectT WorldModel::getClosestInSetTo( ObjectSetT set, VecPosition posStart,
                                       AngDeg dScanDirectionAng,
                                       double *dDistanceObject, ObjectT *Our,
                                       double dConfThr, AngDeg dWidthAng,
                                       double disScan ) const
{
  // This is the same scan from a free point, again with nobody left out.
  return getClosestInSetToExceptObj( OBJECT_ILLEGAL, set, posStart,
                                     dScanDirectionAng, dDistanceObject, Our,
                                     dConfThr, dWidthAng, disScan );
}

ObjectT WorldModel::getClosestInSetToExceptObj( ObjectT objExcept,
                                                ObjectSetT set,
                                                VecPosition posStart,
                                                AngDeg dScanDirectionAng,
                                                double *dDistanceObject,
                                                ObjectT *Our, double dConfThr,
                                                AngDeg dWidthAng,
                                                double /*disScan*/ ) const
{
  // The members inside the cone, at most MAX_SCAN_LIST of them.
  ObjectT objLocal[MAX_SCAN_LIST];
  // A caller who passes Our must provide room for MAX_SCAN_LIST entries, because the fill below
  // writes them all. He gets the members of the cone in the order met, with OBJECT_ILLEGAL in the
  // unused places.
  ObjectT *objList = Our != nullptr ? Our : objLocal;
  std::fill( objList, objList + MAX_SCAN_LIST, OBJECT_ILLEGAL );

  int iNr = 0, iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
  {
    // With a full list the loop goes on without adding, so that no write passes the end of the
    // array.
    if( o == objExcept || iNr >= MAX_SCAN_LIST )
      continue;
    const AngDeg ang = ( getGlobalPosition( o ) - posStart ).getDirection( );
    // dWidthAng is the full opening, so half of it is allowed on either side. Normalising handles
    // the jump at 180 degrees: a scan direction of 170 and a member at -175 differ by 15, not 345,
    // and a cone of 40 degrees includes him.
    if( std::fabs( VecPosition::normalizeAngle( ang - dScanDirectionAng ) ) <
        dWidthAng / 2.0 )
      objList[iNr++] = o;
  }
  iterateObjectDone( iIndex );

  // The first entry is the starting candidate, and the later ones replace it when strictly nearer.
  // An empty cone leaves OBJECT_ILLEGAL here.
  ObjectT objClosest = objList[0];
  for( int i = 1; i < MAX_SCAN_LIST; i++ )
    if( objList[i] != OBJECT_ILLEGAL &&
        posStart.getDistanceTo( getGlobalPosition( objList[i] ) ) <
        posStart.getDistanceTo( getGlobalPosition( objClosest ) ) )
      objClosest = objList[i];

  // The distance belongs to a player only when one was found, so a caller should check the
  // returned object before using it.
  if( dDistanceObject != nullptr )
    *dDistanceObject = posStart.getDistanceTo( getGlobalPosition( objClosest ) );
  return objClosest;
}

// ------------------------------------------------------------- cone lists

bool WorldModel::isInConeOf( VecPosition pos, double dWidth,
                             VecPosition start, VecPosition end )
{
  // dWidth is a ratio and not an angle: the allowed distance from the axis grows with the distance
  // from start. With dWidth 0.5 a player whose foot point is 10 metres out must be less than 5
  // metres from the axis.
  const Line        line    = Line::makeLineFromTwoPoints( start, end );
  const VecPosition posFoot = line.getPointOnLineClosestTo( pos );
  // The last condition rounds off the far end. A player near the edge can have his foot point
  // before end and still be farther from start than end is; he is then outside.
  return pos.getDistanceTo( posFoot ) < dWidth * posFoot.getDistanceTo( start ) &&
         line.isInBetween( posFoot, start, end ) &&
         pos.getDistanceTo( start ) < end.getDistanceTo( start );
}

int WorldModel::getNrInSetInCone( ObjectSetT set, double dWidth,
                                  VecPosition start, VecPosition end,
                                  ObjectT *objFirst, ObjectT *objSecond ) const
{
  // Two counters are kept: iNr counts all members in the cone, while iListed stops at the size of
  // the array.
  ObjectT objList[MAX_CONE_LIST];
  int     iNr = 0, iListed = 0, iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, -1 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1 ) )
    if( isInConeOf( getGlobalPosition( o ), dWidth, start, end ) )
    {
      iNr++;
      if( iListed < MAX_CONE_LIST )
        objList[iListed++] = o;
    }
  iterateObjectDone( iIndex );

  // Neighbour swaps keep members at equal distance in the order met.
  for( int iPass = 0; iPass < iListed; iPass++ )
    for( int i = 0; i + 1 < iListed; i++ )
      if( start.getDistanceTo( getGlobalPosition( objList[i] ) ) >
          start.getDistanceTo( getGlobalPosition( objList[i + 1] ) ) )
        std::swap( objList[i], objList[i + 1] );

  // The list is sorted by now, so its first two entries are the members nearest to start. With
  // fewer than two members the missing ones are reported as OBJECT_ILLEGAL.
  if( objFirst != nullptr )
    *objFirst = iListed > 0 ? objList[0] : OBJECT_ILLEGAL;
  if( objSecond != nullptr )
    *objSecond = iListed > 1 ? objList[1] : OBJECT_ILLEGAL;
  return iNr;
}

#ifndef KVO_COACH  // the coach counts a cone of its own (WorldModelAdd)
int WorldModel::getNrInSetInCone( ObjectSetT set, double dWidth,
                                  VecPosition start, VecPosition end,
                                  ObjectT *Our ) const
{
  // As in the cone scan, Our needs room for MAX_SCAN_LIST entries. It may be null when the number
  // alone is wanted.
  if( Our != nullptr )
    std::fill( Our, Our + MAX_SCAN_LIST, OBJECT_ILLEGAL );
  int iNr = 0, iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, -1 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1 ) )
    if( isInConeOf( getGlobalPosition( o ), dWidth, start, end ) )
    {
      // Members beyond the capacity are still counted but not stored. The result can therefore
      // exceed the number of entries in Our, and a caller must not use it alone as the loop limit.
      if( Our != nullptr && iNr < MAX_SCAN_LIST )
        Our[iNr] = o;
      iNr++;
    }
  iterateObjectDone( iIndex );
  return iNr;
}
#endif

// ------------------------------------------------------- smallest angle

ObjectT WorldModel::getAngleClosestInSetTo( ObjectSetT set, Line l,
                                            VecPosition pos1,
                                            VecPosition pos2,
                                            double *dDistObjToLine,
                                            double *dDistPos1ToPoint,
                                            double *dAngleObjToline ) const
{
  // The start value of 1.0 is the sine of 90 degrees. If nobody beats it the result is
  // OBJECT_ILLEGAL, with both distances at 1000.
  ObjectT objClosest = OBJECT_ILLEGAL;
  double  dSinBest = 1.0, dToLine = 1000.0, dPos1ToPoint = 1000.0;
  int     iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, -1 );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, -1 ) )
  {
    const VecPosition pos       = getGlobalPosition( o );
    const VecPosition posOnLine = l.getPointOnLineClosestTo( pos );
    const double      dFromPos1 = pos.getDistanceTo( pos1 );
    if( dFromPos1 < EPSILON || !l.isInBetween( posOnLine, pos1, pos2 ) )
      continue;   // a member at pos1 makes no angle with the line
    // Distance to the line divided by distance to pos1 is the sine of the angle seen from pos1. It
    // grows with the angle up to 90 degrees, so sines can be compared directly. A member 3 metres
    // off the line and 5 metres from pos1 has 0.6, about 36.9 degrees.
    const double dSin = pos.getDistanceTo( posOnLine ) / dFromPos1;
    if( dSin < dSinBest )
    {
      dSinBest     = dSin;
      dToLine      = pos.getDistanceTo( posOnLine );
      dPos1ToPoint = pos1.getDistanceTo( posOnLine );
      objClosest   = o;
    }
  }
  iterateObjectDone( iIndex );

  if( dDistObjToLine != nullptr )
    *dDistObjToLine = dToLine;
  if( dDistPos1ToPoint != nullptr )
    *dDistPos1ToPoint = dPos1ToPoint;
  // The sine is turned into degrees once, for the winner only; 90 stands for nobody found.
  if( dAngleObjToline != nullptr )
    *dAngleObjToline = objClosest != OBJECT_ILLEGAL ? asinDeg( dSinBest ) : 90.0;
  return objClosest;
}

// ---------------------------------------------- ball and marking helpers

void WorldModel::predictBallInfoAfterObjectCommand( ObjectT o,
                                                    SoccerCommand soc,
                                                    VecPosition *pos,
                                                    VecPosition *vel ) const
{
  VecPosition posBall = getBallPos( );
  VecPosition velBall = getGlobalVelocity( OBJECT_BALL );
  // The step forward is made only for a player within 2 metres of the ball. Otherwise the caller
  // gets the present position and velocity back.
  if( posBall.getDistanceTo( getGlobalPosition( o ) ) < 2.0 )
  {
    if( soc.commandType == CMD_KICK )
    {
      // Power and angle are cut to whole numbers before use: 57.9 becomes 57 and -30.7 becomes
      // -30. The kick angle is relative to the body, so the body's direction is added.
      const double dPower = static_cast<int>( soc.dPower );
      const AngDeg ang    = VecPosition::normalizeAngle(
        static_cast<int>( soc.dAngle ) + getGlobalBodyAngle( o ) );
      velBall += VecPosition::getVecPositionFromPolar( 0.9 * dPower, ang );
      // The speed limit applies to the sum of the old velocity and the kick, and must come before
      // the ball is moved.
      if( velBall.getMagnitude( ) > SS->getBallSpeedMax( ) )
        velBall.setMagnitude( SS->getBallSpeedMax( ) );
    }
    // The ball first moves by its full velocity and is slowed afterwards. A ball with speed 2
    // travels 2 metres in this cycle and starts the next with 2 times the decay. Swapping the two
    // lines would shorten the step.
    posBall += velBall;
    velBall *= SS->getBallDecay( );
  }
  if( pos != nullptr )
    *pos = posBall;
  if( vel != nullptr )
    *vel = velBall;
}

bool WorldModel::isBallInTeammateKickDistance( )
{
  // The fastest of both teams is taken, so a teammate counts only if no opponent is expected at
  // the ball sooner. The own goalkeeper is left out.
  const ObjectT objFastest = getFastestInSetTo( OBJECT_SET_PLAYERS,
                                                OBJECT_BALL );
  if( objFastest == OBJECT_ILLEGAL || objFastest == getOwnGoalieType( ) ||
      !SoccerTypes::isTeammate( objFastest ) )
    return false;
  // The limit is three times the maximal kick distance, so true also covers a teammate who is
  // about to reach the ball.
  return getGlobalPosition( objFastest ).getDistanceTo( getBallPos( ) ) <=
         3 * SS->getMaximalKickDist( );
}

// The point lies dDist from pos on the way to the own goal. With the goal straight behind at the
// same y, pos (-30, 0) and dDist 3 give (-33, 0). A dDist longer than the way to the goal leads
// past it.
VecPosition WorldModel::getMarkingGoalPosition( VecPosition pos,
                                                double dDist )
{
  return pos + VecPosition::getVecPositionFromPolar(
                 dDist, ( getPosOwnGoal( ) - pos ).getDirection( ) );
}

VecPosition WorldModel::getFurtherMarkingPosition( ObjectT opp )
{
  // The goal-side point is taken from where the opponent is expected one cycle from now, 3 metres
  // from there towards the own goal.
  return getMarkingGoalPosition( predictPosAfterNrCycles( opp, 1, 100 ), 3 );
}

// ----------------------------------------------------------- defenders

std::list<ObjectT> WorldModel::getDefenderList( ) const
{
  // The list takes teammates with a confidence of at least about 0.9 and may contain the agent
  // himself, so a caller comparing himself with the others has to skip his own entry.
  std::list<ObjectT> defenders;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES, 0.9 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES, 0.9 ) )
  {
    const PlayerT pt = getPlayerType( o );
    if( pt == PT_DEFENDER_WING || pt == PT_DEFENDER_CENTRAL ||
        pt == PT_DEFENDER_SWEEPER )
      defenders.push_back( o );
  }
  iterateObjectDone( iIndex );
  return defenders;
}
