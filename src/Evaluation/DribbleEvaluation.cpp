// The dribble candidate of the have-ball decision, and two predicates about
// the agent's place in the attack: broken out past the opponents' defence,
// and a wing player in its attacking zone.
//
// The dribble direction comes from the agent's zone (and, for the centre
// attacker and the central midfielder, from the goal and the goalkeeper),
// is kept steady from cycle to cycle, and is checked by the dribble
// direction test; the command is the main dribble skill, a fast dribble, or
// a kick past the opponent in the way.

#include "BasicPlayer.h"
#include "DribbleEvaluation.h"

#include "Logger.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "vaskelTypes.h"

#include <cmath>
#include <iostream>
#include <vector>

AngDeg LastDribbleAngle = 0.0;
bool   DribbleFlag      = true;

namespace
{
// Who dribbles, and the value of the dribble.
const double DEFENDER_DRIBBLE_MAX_X = -15.0;  // a defender beyond it does not
const double DRIBBLE_VALUE_AHEAD    = 72.0;   // the agent beyond VALUE_AHEAD_X
const double DRIBBLE_VALUE_BEHIND   = 40.0;
const double DRIBBLE_VALUE_AHEAD_X  = 5.0;

// Stamina margins over the recovery threshold, and the tired factor.
const double STAMINA_MARGIN_BEHIND     = 400.0;
const double STAMINA_MARGIN_BROKEN_OUT = -200.0;
const double STAMINA_MARGIN_AHEAD      = 0.0;    // the agent beyond AHEAD_X
const double STAMINA_AHEAD_X           = 20.0;
const double TIRED_FACTOR              = 0.4;

// The hysteresis of DribbleFlag.
const double DRIBBLE_FLAG_SET_X   = 40.5;
const double DRIBBLE_FLAG_CLEAR_X = 46.5;

// Zones of the dribble direction.
const double ZONE_BACK_MAX_X      = -20.0;
const double ZONE_MIDDLE_MAX_X    = 0.0;
const double ZONE_FORWARD_MAX_X   = 30.0;
const double ZONE_STRAIGHT_MAX_X  = 42.5;
const double BACK_SIDE_MIN_Y      = 24.0;   // near the side line at the back
const double FORWARD_CENTRE_MAX_Y = 14.0;
const double STRAIGHT_MAX_Y       = 15.0;
const AngDeg BACK_SIDE_ANG        = 5.0;
const AngDeg BACK_CENTRE_ANG      = 20.0;
const AngDeg MIDDLE_ANG           = -5.0;
const AngDeg TURN_BACK_ANG        = -160.0;
const double GOAL_POINT_X         = 49.5;
const double NEAR_GOAL_POINT_Y    = 3.0;
const double FAR_GOAL_POINT_Y     = 14.0;

// Steadiness of the direction, the swerve from the goalkeeper ahead, and
// the direction back into the field at the side line.
const AngDeg STEADY_ANG          = 10.0;
const AngDeg GOALIE_CONE_ANG     = 30.0;
const double GOALIE_SWERVE_DIST  = 10.0;
const AngDeg GOALIE_SWERVE_ANG   = 20.0;
const AngDeg SIDE_LINE_ANG       = -15.0;

// Choice of the dribble command.
const double MAIN_DRIBBLE_MAX_X          = 5.0;
const double MAIN_DRIBBLE_MAX_X_ATTACKER = -15.0;
const double CLOSE_BEHIND_DIST           = 2.5;
const double GOAL_LINE_ZONE_X            = 46.5;
const AngDeg SCAN_WIDTH_ANG              = 180.0;
const double SCAN_DIST                   = 30.0;
const double GOALIE_LOG_DIST             = 8.0;
const double FAST_DRIBBLE_MAX_X          = 31.0;
const double OUTPLAY_OPP_DIST            = 10.0;
const double GOALIE_OUTPLAY_FACTOR       = 0.8;
const int    NO_OUTPLAY_SHIRT            = 9;

// The search for a kick past the opponent ahead, in steps of 10 degrees.
const AngDeg OUTPLAY_STEP_ANG        = 10.0;
const int    OUTPLAY_CLEARANCE       = 3;   // steps away from the opponent
const int    OUTPLAY_CLEARANCE_GOALIE = 7;
const int    OUTPLAY_BODY_MAX        = 5;   // body offsets beyond are ignored
const int    OUTPLAY_MAX_STEP        = 8;
const double OUTPLAY_TARGET_DIST     = 10.0;

// Breaking out past the last defender.
const double BREAKOUT_MIN_X         = 0.0;
const double BREAKOUT_MAX_X         = 41.5;
const double BREAKOUT_PASSED_MARGIN = 1.0;
const double BREAKOUT_RUN_MARGIN    = 8.0;
const double BREAKOUT_CONE_WIDTH    = 0.5;
const double BREAKOUT_RUN_LENGTH    = 8.0;

// The wing attacker's attacking zone ends here.
const double WING_ATTACK_MAX_X = 37.5;

const int LOG_DRIBBLE = 800;

AngDeg directionTo( VecPosition posFrom, VecPosition posTo )
{
  return ( posTo - posFrom ).getDirection( );
}

// The point in front of the opponents' goal on the agent's side of it.
VecPosition nearGoalPoint( double s )
{
  return VecPosition( GOAL_POINT_X, NEAR_GOAL_POINT_Y * s );
}

// The direction that the agent's zone gives.
AngDeg zoneDirection( VecPosition posAgent, bool bDribbleFlag )
{
  const double x = posAgent.getX( ), y = posAgent.getY( );
  const double s = sign( y );
  if( x <= ZONE_BACK_MAX_X )
    return std::fabs( y ) >= BACK_SIDE_MIN_Y ? BACK_SIDE_ANG * s
                                             : BACK_CENTRE_ANG * s;
  if( x <= ZONE_MIDDLE_MAX_X )
    return MIDDLE_ANG * s;
  if( x <= ZONE_FORWARD_MAX_X )
    return std::fabs( y ) < FORWARD_CENTRE_MAX_Y
             ? directionTo( posAgent, VecPosition( GOAL_POINT_X, y ) )
             : directionTo( posAgent,
                            VecPosition( GOAL_POINT_X, FAR_GOAL_POINT_Y * s ) );
  if( bDribbleFlag && std::fabs( y ) <= STRAIGHT_MAX_Y &&
      x <= ZONE_STRAIGHT_MAX_X )
    return 0.0;
  return directionTo( posAgent, nearGoalPoint( s ) );
}

bool isCentralPlayer( PlayerT pt )
{
  return pt == PT_ATTACKER || pt == PT_MIDFIELDER_CENTER;
}

// The centre attacker's and central midfielder's direction: the near goal
// point (or back when DribbleFlag is cleared), swerving from a goalkeeper
// close ahead; angGoalie is the zone direction relative to the goalkeeper.
AngDeg centralDirection( const WorldModel *wm, bool bDribbleFlag,
                         AngDeg angGoalie )
{
  const VecPosition posAgent = wm->getAgentGlobalPosition( );
  const double      s        = sign( posAgent.getY( ) );
  AngDeg ang = bDribbleFlag ? directionTo( posAgent, nearGoalPoint( s ) )
                            : TURN_BACK_ANG * s;
  const ObjectT objGoalie = wm->getOppGoalieType( );
  if( objGoalie != OBJECT_ILLEGAL && wm->isConfidenceGood( objGoalie ) &&
      std::fabs( angGoalie ) < GOALIE_CONE_ANG &&
      posAgent.getDistanceTo( wm->getGlobalPosition( objGoalie ) ) <
        GOALIE_SWERVE_DIST )
    ang = VecPosition::normalizeAngle( ang +
                                       GOALIE_SWERVE_ANG * sign( angGoalie ) );
  return ang;
}

// The new direction, or the last one when the two are close (compared
// across the +-180 seam as well).
AngDeg steadyDirection( AngDeg ang, AngDeg angLast )
{
  return std::fabs( VecPosition::normalizeAngle( ang - angLast ) ) < STEADY_ANG
           ? angLast : ang;
}

// The steps k (candidate directions a + 10 k) of the search for a kick past
// an opponent at the direction angOpp relative to the dribble direction,
// with the body at angBody relative to it: starting at the body's step,
// first away from the opponent's side, then toward it.
std::vector<int> outplaySteps( AngDeg angOpp, AngDeg angBody, bool bGoalie )
{
  const int iSide = sign( angOpp );
  const int kP    = static_cast<int>( angOpp / OUTPLAY_STEP_ANG );
  int       kB    = static_cast<int>( angBody / OUTPLAY_STEP_ANG );
  if( std::abs( kB ) >= OUTPLAY_BODY_MAX )
    kB = 0;
  const int iLimit = bGoalie ? OUTPLAY_CLEARANCE_GOALIE : OUTPLAY_CLEARANCE;
  if( std::abs( kP - kB ) < iLimit )
  {
    kB = kP + sign( kP - kB ) * iLimit;
    if( std::abs( kP ) > iLimit )
      kB = 0;
  }

  std::vector<int> steps;
  if( iSide > 0 )
  {
    for( int k = kB; k >= -OUTPLAY_MAX_STEP; k-- )
      steps.push_back( k );
    for( int k = kB + 1; k <= OUTPLAY_MAX_STEP; k++ )
      steps.push_back( k );
  }
  else
  {
    for( int k = kB; k <= OUTPLAY_MAX_STEP; k++ )
      steps.push_back( k );
    for( int k = kB - 1; k >= -OUTPLAY_MAX_STEP; k-- )
      steps.push_back( k );
  }
  return steps;
}

}  // namespace

// ================================================= predicates

bool BasicPlayer::isAgentBreakOutOppDefense( ) const
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const double      x        = posAgent.getX( );
  if( !( x > BREAKOUT_MIN_X && x < BREAKOUT_MAX_X ) )
    return false;
  double dX = 0.0;
  WM->getLastOpponentDefender( &dX );
  if( dX <= x + BREAKOUT_PASSED_MARGIN )
    return true;
  return dX <= x + BREAKOUT_RUN_MARGIN &&
         WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, BREAKOUT_CONE_WIDTH,
                               posAgent,
                               posAgent + VecPosition( BREAKOUT_RUN_LENGTH,
                                                       0.0 ) ) == 0;
}

bool BasicPlayer::isAgentOnsideField( ) const
{
  switch( WM->getPlayerType( ) )
  {
    case PT_MIDFIELDER_WING:
      return true;
    case PT_ATTACKER_WING:
      return WM->getAgentGlobalPosition( ).getX( ) < WING_ATTACK_MAX_X;
    default:
      return false;
  }
}

// ================================================= dribble evaluation

double BasicPlayer::getDribbleEvaluateValue( int /*iNum*/, PlayerRoleT role,
                                             SoccerCommand &soc ) const
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const double      x        = posAgent.getX( );
  const double      s        = sign( posAgent.getY( ) );
  if( role == DEFENDER && x > DEFENDER_DRIBBLE_MAX_X )
    return 0.0;

  const double dValue = x > DRIBBLE_VALUE_AHEAD_X ? DRIBBLE_VALUE_AHEAD
                                                  : DRIBBLE_VALUE_BEHIND;
  double dFactor = 1.0;
  const double dMargin = x > STAMINA_AHEAD_X ? STAMINA_MARGIN_AHEAD
                         : isAgentBreakOutOppDefense( )
                           ? STAMINA_MARGIN_BROKEN_OUT : STAMINA_MARGIN_BEHIND;
  if( WM->getAgentStamina( ).getStamina( ) <
      SS->getRecoverDecThr( ) * SS->getStaminaMax( ) + dMargin )
  {
    std::cout << WM->getCurrentTime( ) << "Player " << WM->getPlayerNumber( )
              << " have not enough Stamina" << std::endl;
    dFactor = TIRED_FACTOR;
  }

  if( x <= DRIBBLE_FLAG_SET_X )
    DribbleFlag = true;
  else if( x > DRIBBLE_FLAG_CLEAR_X )
    DribbleFlag = false;

  AngDeg ang = zoneDirection( posAgent, DribbleFlag );
  const ObjectT objGoalie = WM->getOppGoalieType( );
  const AngDeg angGoalie = VecPosition::normalizeAngle(
    ang - directionTo( posAgent, WM->getGlobalPosition( objGoalie ) ) );
  const PlayerT pt = WM->getPlayerType( );
  if( isCentralPlayer( pt ) )
    ang = centralDirection( WM, DribbleFlag, angGoalie );
  ang = steadyDirection( ang, LastDribbleAngle );

  AngDeg angHold = 0.0;
  const int iStatus = canDribbleTo( ang, angHold );

  // Heading out at the side line: back into the field, unless the direction
  // points that way already.
  if( iStatus == DR_outY )
  {
    const AngDeg angInto = SIDE_LINE_ANG * s;
    const AngDeg angCorr = ang / angInto > 0 ? ang : angInto;
    if( canDribbleTo( angCorr, angHold ) == DR_lostball )
      return 0.0;
    LastDribbleAngle = angCorr;
    soc = KVODribble( angCorr );
    return dValue * dFactor;
  }

  double  dClosest = 0.0;
  ObjectT objClosest = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS,
                                              WM->getAgentObjectType( ),
                                              &dClosest, -1.0 );
  if( !isPlayerKnown( WM, objClosest ) )
    objClosest = OBJECT_ILLEGAL;
  const double dMainMaxX = SoccerTypes::isPlayerTypeInSet( pt, PS_ATTACKERS )
                             ? MAIN_DRIBBLE_MAX_X_ATTACKER
                             : MAIN_DRIBBLE_MAX_X;

  // Behind: the main dribble, repeated when an opponent is close behind.
  if( x <= dMainMaxX )
  {
    LastDribbleAngle = ang;
    if( iStatus == DR_lostball )
      return 0.0;
    soc = KVODribble( ang );
    if( objClosest != OBJECT_ILLEGAL && dClosest < CLOSE_BEHIND_DIST &&
        WM->getGlobalPosition( objClosest ).getX( ) < x )
      soc = KVODribble( ang );
    return dValue * dFactor;
  }

  // At the goal line: the main dribble unless the direction is blocked.
  if( x >= GOAL_LINE_ZONE_X )
  {
    if( x == GOAL_LINE_ZONE_X || iStatus == DR_lostball )
      return 0.0;
    LastDribbleAngle = ang;
    soc = KVODribble( ang );
    return dValue * dFactor;
  }

  // In between: by the dribble test, with the opponent ahead of the ball.
  ObjectT objList[ WorldModel::MAX_SCAN_LIST ];
  double  dAhead = 0.0;
  ObjectT objAhead = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                            ang, &dAhead, objList, -1.0,
                                            SCAN_WIDTH_ANG, SCAN_DIST );
  if( !isPlayerKnown( WM, objAhead ) )
    objAhead = OBJECT_ILLEGAL;
  if( objGoalie != OBJECT_ILLEGAL && WM->isConfidenceGood( objGoalie ) )
  {
    const double dGoalie =
      posAgent.getDistanceTo( WM->getGlobalPosition( objGoalie ) );
    if( dGoalie < GOALIE_LOG_DIST )
      Log.log( LOG_DRIBBLE, "opp goalie is near, his distance is %f",
               dGoalie );
  }

  switch( iStatus )
  {
    case DR_succ:
      LastDribbleAngle = ang;
      soc = KVODribble( ang );
      return dValue * dFactor;
    case DR_cannotseeopp:
      LastDribbleAngle = ang;
      soc = KVODribble( ang );
      if( x < FAST_DRIBBLE_MAX_X )
        soc = dribble( ang, DRIBBLE_FAST );
      return dValue * dFactor;
    default:   // DR_lostball, DR_outX
      break;
  }

  if( objAhead == OBJECT_ILLEGAL || dAhead > OUTPLAY_OPP_DIST )
  {
    soc = KVODribble( ang );
    return dValue * dFactor;
  }
  const bool bGoalie = objAhead == objGoalie;
  if( bGoalie )
    dFactor = GOALIE_OUTPLAY_FACTOR;
  if( WM->getPlayerNumber( ) == NO_OUTPLAY_SHIRT )
  {
    soc = KVODribble( ang );
    return dValue * dFactor;
  }

  // A kick past the opponent ahead, in the first direction that has one.
  const AngDeg angOpp = VecPosition::normalizeAngle(
    directionTo( posAgent, WM->getGlobalPosition( objAhead ) ) - ang );
  const AngDeg angBody = VecPosition::normalizeAngle(
    WM->getAgentGlobalBodyAngle( ) - ang );
  for( int k : outplaySteps( angOpp, angBody, bGoalie ) )
  {
    const AngDeg angTry = VecPosition::normalizeAngle( ang +
                                                       OUTPLAY_STEP_ANG * k );
    soc = outplayOpponent( objAhead, posAgent +
                             VecPosition( OUTPLAY_TARGET_DIST, angTry, POLAR ),
                           nullptr );
    if( soc.commandType != CMD_ILLEGAL )
    {
      LastDribbleAngle = angTry;
      return dValue * dFactor;
    }
  }
  return 0.0;
}
