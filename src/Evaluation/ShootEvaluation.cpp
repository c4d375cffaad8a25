// The shoot evaluation: the fifteen shot candidates at points spread over
// the opponents' goal mouth, scored by the goalkeeper's reach, the path to
// the goal and the probability that a shot with a distance-dependent kick
// noise passes between the posts.

#include "BasicPlayer.h"
#include "FrameWork.h"
#include "Logger.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Every shot aims at the goal line of the opponents.
constexpr double SHOOT_TARGET_X = 52.5;
// The number of the candidate aimed at the centre, and the parts of the goal
// width between two neighbouring candidates.
constexpr int    SHOOT_CENTRE_CANDIDATE = 8;
constexpr double SHOOT_GOAL_PARTS = 16.0;

// The ball speed assumed for the goalkeeper's interception and for the
// ball's travel, and the longest travel counted.
constexpr double SHOOT_BALL_SPEED = 2.2;
constexpr int    SHOOT_MAX_TRAVEL_CYCLES = 30;
constexpr int    SHOOT_GOALIE_MARGIN = 1;

// A goalkeeper seen this well outside its penalty area does not count; the
// shot then goes next to the centre, worth SHOOT_FREE_VALUE.
constexpr double SHOOT_GOALIE_CONF_THR = 0.9;
constexpr double SHOOT_FREE_TARGET_Y = 2.0;
constexpr double SHOOT_FREE_VALUE = 100.0;

// The score of a candidate: its start by the candidate, and what lowers or
// raises it.
constexpr double SHOOT_SCORE             = 0.95;
constexpr double SHOOT_SCORE_OUTER       = 0.9;    // candidates 1 and 15
constexpr double SHOOT_SCORE_NEXT_OUTER  = 0.93;   // candidates 2 and 14
constexpr AngDeg SHOOT_GOALIE_NEAR_ANGLE = 20.0;
constexpr double SHOOT_GOALIE_NEAR_PENALTY = 0.1;
constexpr double SHOOT_CONE_WIDTH        = 0.3;
constexpr double SHOOT_CONE_PENALTY      = 0.05;
constexpr double SHOOT_GOALIE_ANGLE_WEIGHT = 0.05;
constexpr double SHOOT_LOW_PROBABILITY   = 0.5;
constexpr double SHOOT_LOW_PROB_PENALTY  = 0.05;
constexpr double SHOOT_VALUE_FACTOR      = 110.0;

// The post points of the goal probability.
constexpr double POST_X = 52.44;
constexpr double POST_Y = 7.07;

// The kick noise over a distance d:
//   sigma( d ) = -KICK_NOISE_FACTOR * ln( 1 - d / KICK_NOISE_RANGE ).
constexpr double KICK_NOISE_FACTOR = 1.88;
constexpr double KICK_NOISE_RANGE  = 45.0;

// The numerical integration: the interval count asked for, and its bounds.
constexpr int SIMPSON_INTERVALS     = 20;
constexpr int SIMPSON_MIN_INTERVALS = 4;
constexpr int SIMPSON_MAX_INTERVALS = 10000;
// Beyond this many deviations from the mean the normal density holds less
// than 1e-15 of its mass; the integral stops there.
constexpr double GAUSSIAN_RANGE = 8.0;
constexpr double SQRT_TWO_PI = 2.5066282746310002;
// A kick noise below this (a nanometre) counts as none.
constexpr double MIN_DEVIATION = 1e-9;

// The position the shot of candidate iNum aims at.
VecPosition getShootTarget( int iNum, double dGoalWidth )
{
  return VecPosition( SHOOT_TARGET_X,
                      ( SHOOT_CENTRE_CANDIDATE - iNum ) * dGoalWidth /
                        SHOOT_GOAL_PARTS );
}

// The cycles a ball kicked at SHOOT_BALL_SPEED needs to cover dDist, plus
// one; 1 for no distance, SHOOT_MAX_TRAVEL_CYCLES + 1 beyond the longest
// travel counted. Computed in single precision.
int getShootTravelCycles( double dDist, double dDecay )
{
  const float fDist = static_cast<float>( dDist );
  if( !( fDist > 0.0f ) )
    return 1;
  const float fDecay = static_cast<float>( dDecay );
  float fDecayPow = 1.0f;
  for( int k = 1; k < SHOOT_MAX_TRAVEL_CYCLES; k++ )
  {
    fDecayPow *= fDecay;
    const float fTravel = static_cast<float>( SHOOT_BALL_SPEED ) *
                          ( 1.0f - fDecayPow ) / ( 1.0f - fDecay );
    if( fTravel >= fDist )
      return 1 + k;
  }
  return SHOOT_MAX_TRAVEL_CYCLES + 1;
}

double getShootStartScore( int iNum )
{
  if( iNum == 1 || iNum == HAVE_BALL_SHOTS )
    return SHOOT_SCORE_OUTER;
  if( iNum == 2 || iNum == HAVE_BALL_SHOTS - 1 )
    return SHOOT_SCORE_NEXT_OUTER;
  return SHOOT_SCORE;
}

// A goalkeeper threatens the shots when it is known and not seen well
// outside its penalty area; one without a position does not count.
bool isThreateningGoalie( const WorldModel *WM, ObjectT objGoalie )
{
  if( objGoalie == OBJECT_ILLEGAL )
    return false;
  const double dConf = WM->getConfidence( objGoalie );
  const VecPosition pos = WM->getGlobalPosition( objGoalie );
  if( !( dConf > 0.0 ) || !isKnownPosition( pos ) )
    return false;
  return !( dConf > SHOOT_GOALIE_CONF_THR && !WM->isInTheirPenaltyArea( pos ) );
}

} // namespace

// ====================================================== the candidates

double BasicPlayer::getShootEvaluateValue( int iNum, PlayerRoleT /*role*/,
                                           SoccerCommand &soc ) const
{
  const VecPosition posBall = WM->getBallPos( );
  if( iNum < 1 || iNum > HAVE_BALL_SHOTS || !isKnownPosition( posBall ) )
    return 0.0;

  const double dGoalWidth = SS->getGoalWidth( );
  VecPosition posTarget = getShootTarget( iNum, dGoalWidth );
  const AngDeg angShoot = ( posTarget - posBall ).getDirection( );

  const ObjectT objGoalie = WM->getOppGoalieType( );
  if( !isThreateningGoalie( WM, objGoalie ) )
  {
    soc = kickTo( VecPosition( SHOOT_TARGET_X,
                               SHOOT_FREE_TARGET_Y * sign( posBall.getY( ) ) ),
                  SS->getBallSpeedMax( ) );
    return SHOOT_FREE_VALUE;
  }
  const VecPosition posGoalie = WM->getGlobalPosition( objGoalie );

  // The goalkeeper must not get to the ball before it is in the goal; one
  // that does not reach it at all does not get there first.
  int iCyclesGoalie = -1;
  getActiveInterceptionPointBall( objGoalie, &iCyclesGoalie, true, posBall,
                                  VecPosition( SHOOT_BALL_SPEED, angShoot,
                                               POLAR ) );
  const int iCyclesBall = getShootTravelCycles(
    WM->getAgentGlobalPosition( ).getDistanceTo( posTarget ),
    SS->getBallDecay( ) );
  Log.log( 800, "Shoot Cycle Bias is %d", SHOOT_GOALIE_MARGIN );
  if( iCyclesGoalie >= 0 &&
      iCyclesGoalie <= iCyclesBall + SHOOT_GOALIE_MARGIN )
    return 0.0;

  double dScore = getShootStartScore( iNum );

  const AngDeg angGoalie = std::fabs( VecPosition::normalizeAngle(
    ( posGoalie - posBall ).getDirection( ) - angShoot ) );
  if( angGoalie < SHOOT_GOALIE_NEAR_ANGLE )
    dScore -= SHOOT_GOALIE_NEAR_PENALTY;

  if( WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, SHOOT_CONE_WIDTH, posBall,
                            posTarget ) > 0 )
    dScore -= SHOOT_CONE_PENALTY;

  // The goalkeeper's angle off the shot counts relative to the angle under
  // which the ball sees twice the goal.
  const AngDeg angGoal = std::fabs( VecPosition::normalizeAngle(
    ( VecPosition( SHOOT_TARGET_X, -dGoalWidth ) - posBall ).getDirection( ) -
    ( VecPosition( SHOOT_TARGET_X, dGoalWidth ) - posBall ).getDirection( ) ) );
  if( angGoal > 0.0 )
    dScore += angGoalie / angGoal * SHOOT_GOALIE_ANGLE_WEIGHT;

  VecPosition posFrom = posBall;
  if( probToPoint( posFrom, posTarget ) < SHOOT_LOW_PROBABILITY )
    dScore -= SHOOT_LOW_PROB_PENALTY;

  soc = kickTo( posTarget, SS->getBallSpeedMax( ) );
  return SHOOT_VALUE_FACTOR * dScore;
}

// ==================================================== the probability

double BasicPlayer::probToPoint( VecPosition &from, VecPosition &to ) const
{
  const Line line = Line::makeLineFromTwoPoints( from, to );
  const VecPosition posPosts[] = { VecPosition( POST_X, -POST_Y ),
                                   VecPosition( POST_X, POST_Y ) };
  double dProb = 0.0;
  for( const VecPosition &posPost : posPosts )
  {
    // The part of the noise between the shot line and this post.
    VecPosition posClosest = line.getPointOnLineClosestTo( posPost );
    const double dDist = posClosest.getDistanceTo( posPost );
    const double dDev  = getDeviationTo( from, posClosest );
    if( !( dDist > 0.0 ) || std::isinf( dDev ) )
      continue;                 // no room, or a noise without bounds
    if( !( dDev >= MIN_DEVIATION ) )
      dProb += 0.5;             // no noise: the whole half passes
    else
      dProb += simpsonFormel( std::min( dDist, GAUSSIAN_RANGE * dDev ), 0.0,
                              SIMPSON_INTERVALS, dDev, gaussian );
  }
  return std::clamp( dProb, 0.0, 1.0 );
}

double BasicPlayer::getDeviationTo( VecPosition &from, VecPosition &to ) const
{
  const double dDist = from.getDistanceTo( to );
  if( !( dDist < KICK_NOISE_RANGE ) )
    return std::numeric_limits<double>::infinity( );
  if( !( dDist > 0.0 ) )
    return 0.0;
  return -KICK_NOISE_FACTOR * std::log( 1.0 - dDist / KICK_NOISE_RANGE );
}

double BasicPlayer::simpsonFormel( double a, double b, int n, double dev,
                                   double ( *f )( double, double ) ) const
{
  if( f == nullptr || !std::isfinite( a ) || !std::isfinite( b ) || a == b ||
      !std::isfinite( dev ) || !( dev > 0.0 ) )
    return 0.0;
  const double lo = std::min( a, b );
  const double hi = std::max( a, b );

  n = std::clamp( n, SIMPSON_MIN_INTERVALS, SIMPSON_MAX_INTERVALS );
  if( n % 2 == 0 )
    n++;
  const double h = ( hi - lo ) / n;

  // Composite Simpson: each interval weighs its ends by 1 and its midpoint
  // by 4, so the inner nodes count twice.
  double dNodes = 0.0;
  for( int j = 1; j <= n - 1; j++ )
    dNodes += f( lo + j * h, dev );
  double dMidpoints = 0.0;
  for( int j = 1; j <= n; j++ )
    dMidpoints += f( lo + ( j - 0.5 ) * h, dev );

  const double dResult = ( h / 6.0 ) *
    ( f( lo, dev ) + f( hi, dev ) + 2.0 * dNodes + 4.0 * dMidpoints );
  return std::isfinite( dResult ) ? dResult : 0.0;
}

double BasicPlayer::gaussian( double y, double sigma )
{
  if( !std::isfinite( y ) || !std::isfinite( sigma ) || !( sigma > 0.0 ) )
    return 0.0;
  return std::exp( -y * y / ( 2.0 * sigma * sigma ) ) /
         ( sigma * SQRT_TWO_PI );
}
