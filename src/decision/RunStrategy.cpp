// The field player's entries into the have-ball and the running decisions,
// the running strategies of a player without the ball (cooperative runs of
// the attackers and the wing midfielder, standing still near home, the run
// back home) and the attacking vision of an attacker near the opponents'
// goal.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "ActHandler.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"
#include "adjuststamina.h"

#include <algorithm>
#include <cmath>

// The cooperative run chosen last; returned by the running decision in the
// cycle in which it is chosen.
SoccerCommand socRunCooperation( CMD_ILLEGAL );

namespace
{
const int LOG_COOPERATION = 800;   // the cooperative runs

// Standing still: home within STILL_DIST + |agent x - ball x| / STILL_DIV.
const double STILL_DIST = 1.5;
const double STILL_DIV  = 10.0;

// The defenders' default run by the ball's x.
const double DEFENDER_BALL_X_FAR   = -10.0;
const double DEFENDER_BALL_X_NEAR  = -40.0;
const double DEFENDER_FACTOR_FAR   = 0.3;
const double DEFENDER_FACTOR_NEAR  = 0.7;

// The centre attacker's run.
const double CA_BEHIND_LIMIT = 18.0;   // ball behind the agent by more
const double CA_RUN_X        = 44.5;
const double CA_LATERAL      = 10.0;
const double CA_CLAMP_NEAR   = 2.0;    // the clamp towards the other side
const double CA_CLAMP_FAR    = 10.0;
const double CA_AHEAD_MARGIN = 0.5;
const double CA_DEEP_BALL_X  = 38.0;
const double CA_WIDE_BALL_Y  = 7.0;
const double CA_RUN_Y        = 4.0;
const double CA_BACK         = 4.0;
const double CA_ARRIVED      = 0.5;

// The wing attacker's runs.
const double WA_ZONE_X        = 32.0;
const double WA_RUN_X         = 48.5;
const double WA_RUN_Y         = 8.0;
const double WA_RUN_Y_WIDE    = 10.0;
const double WA_BEHIND_BALL   = 2.0;
const double WA_BALL_AHEAD    = 0.1;
const double WA_ONSIDE        = 1.0;
const double WA_ONSIDE_DEEP   = 3.0;
const double WA_DODGE_DIST    = 6.0;
const double WA_DODGE_CONF    = 0.95;
const double WA_DODGE_DY      = 4.0;
const double WA_DODGE_HOME_DY = 10.0;
const double WA_DODGE_SHIFT   = 4.0;
const double WA_TURN_ANGLE    = 25.0;
const double WA_SUPPORT_BEHIND = 15.0;
const double WA_SUPPORT_NEAR  = 2.0;
const double WA_SUPPORT_FAR   = 25.0;

// The wing midfielder's run.
const double WM_BEHIND_BALL = 8.0;
const double WM_MIN_MOVE    = 2.0;
const double WM_FACTOR      = 0.8;

// The attacking vision.
const double AV_BALL_CONF     = 0.97;
const double AV_WINDOW_LOW    = 0.88;
const double AV_WINDOW_HIGH   = 0.97;
const double AV_GOALIE_HIGH   = 0.98;
const double AV_ZONE_NEAR     = 32.5;
const double AV_ZONE_MID      = 37.5;
const double AV_ZONE_FAR      = 42.5;
const VecPosition AV_POINT_FAR( 42.5, 0.0 );

bool isDefenderType( PlayerT pt )
{
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER ||
         pt == PT_DEFENDER_WING;
}

// The decision role of a formation player type; false for the goalkeeper
// and a type without a role.
bool getDecisionRole( PlayerT pt, PlayerRoleT *role )
{
  // A type without a role leaves *role unset, so a caller must test the result before reading it.
  switch( pt )
  {
    case PT_DEFENDER_CENTRAL:
    case PT_DEFENDER_SWEEPER:
    case PT_DEFENDER_WING:
      *role = DEFENDER;
      return true;
    case PT_MIDFIELDER_CENTER:
    case PT_MIDFIELDER_WING:
      *role = MIDFIELDER;
      return true;
    case PT_ATTACKER_WING:
    case PT_ATTACKER:
      *role = ATTACKER;
      return true;
    default:
      return false;
  }
}

// Both limits are excluded: a value equal to dLow or dHigh is outside.
bool isWithin( double d, double dLow, double dHigh )
{
  return d > dLow && d < dHigh;
}
}

// ------------------------------------------------ entries of the decisions

SoccerCommand Player::getFinalKickableCommand( )
{
  // The goalkeeper and types without a role skip the role decision and simply hold the ball. The
  // variable role has no value until getDecisionRole returns true.
  PlayerRoleT role;
  if( !getDecisionRole( WM->getPlayerType( ), &role ) )
    return holdBall( );
  return getFinalExecuteHaveBallCommand( role );
}

SoccerCommand Player::getFinalRunCommand( )
{
  PlayerRoleT role;
  if( !getDecisionRole( WM->getPlayerType( ), &role ) )
    return turnBodyToObject( OBJECT_BALL );
  return getPlayerFinalRunCommad( role );
}

// The strategy is picked first because picking it also fills socRunCooperation, which the
// cooperation case then returns. RUNNOTHING has no case of its own: it ends in the default and
// turns the body to the ball.
SoccerCommand Player::getPlayerFinalRunCommad( PlayerRoleT role )
{
  switch( getPlayerRunStrategyType( role ) )
  {
    case RUNDEFAULT:
      return getRunDefaultCommand( );
    case RUNCOOPERATION:
      return socRunCooperation;
    default:
      return turnBodyToObject( OBJECT_BALL );
  }
}

// ------------------------------------------------------ running strategy

RunStrategyT Player::getPlayerRunStrategyType( PlayerRoleT role )
{
  // This test comes first and writes the chosen run into the global socRunCooperation. When it
  // answers false the global keeps the command of an earlier choice, so it may be read only after
  // RUNCOOPERATION.
  if( isRunCooperatingSituation( role, socRunCooperation ) )
    return RUNCOOPERATION;
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  const VecPosition posHome  = WM->getStrategicPosition( -1, FT_ILLEGAL );
  // The tolerance grows with the distance to the ball along x. With the agent at x -20 and the
  // ball at x 10 it is 1.5 + 30 / 10 = 4.5 metres.
  const double dStill = STILL_DIST +
    std::fabs( posAgent.getX( ) - posBall.getX( ) ) / STILL_DIV;
  // An unknown home fails this test and leads to RUNDEFAULT, where getRunDefaultCommand answers it
  // with an illegal command.
  if( isKnownPosition( posHome ) && posAgent.getDistanceTo( posHome ) <= dStill )
    return RUNNOTHING;
  return RUNDEFAULT;
}

SoccerCommand Player::getRunDefaultCommand( )
{
  const VecPosition posHome = WM->getStrategicPosition( -1, FT_ILLEGAL );
  if( !isKnownPosition( posHome ) )
  {
    Log.log( 101, "(Player::getRunDefaultCommand) no home position" );
    return SoccerCommand( CMD_ILLEGAL );
  }
  SoccerCommand soc = moveToPos( posHome, PS->getPlayerWhenToTurnAngle( ),
                                 0.0, false, 1 );
  // Power scaling makes sense for a dash alone. A turn towards home, or any other command, goes
  // out unchanged.
  if( soc.commandType != CMD_DASH )
    return soc;
  if( isDefenderType( WM->getPlayerType( ) ) )
  {
    // A defender saves power while the ball is far from the own goal. A dash of 100 becomes 30
    // with the ball at x 5 and 70 at x -20, and stays 100 at x -40 or deeper.
    const double dBallX = WM->getBallPos( ).getX( );
    if( dBallX > DEFENDER_BALL_X_FAR )
      soc.dPower *= DEFENDER_FACTOR_FAR;
    else if( dBallX > DEFENDER_BALL_X_NEAR )
      soc.dPower *= DEFENDER_FACTOR_NEAR;
    return soc;
  }
  // Players who are not defenders get their dash power from the stamina rules instead of the
  // ball's position.
  return sta->adjustDashPowerForPosition( soc );
}

// The role is not used: the formation player type decides.
bool Player::isRunCooperatingSituation( PlayerRoleT, SoccerCommand &soc )
{
  // The three run methods share one contract: soc is written just before they return true and
  // stays untouched when they return false.
  switch( WM->getPlayerType( ) )
  {
    case PT_ATTACKER:
      return centreAttackerRun( soc );
    case PT_ATTACKER_WING:
      return wingAttackerRun( soc );
    case PT_MIDFIELDER_WING:
      return wingMidfielderRun( soc );
    default:
      return false;
  }
}

bool Player::isNoSetPlay( )
{
  return !WM->isDeadBallUs( PM_ILLEGAL ) && !WM->isDeadBallThem( PM_ILLEGAL );
}

// The cooperative runs all go through here, so they differ in target and turn angle but share the
// remaining moveToPos settings.
SoccerCommand Player::runTo( VecPosition posTarget, AngDeg angTurn )
{
  return moveToPos( posTarget, angTurn, 0.0, false, 1 );
}

bool Player::centreAttackerRun( SoccerCommand &soc )
{
  if( !isNoSetPlay( ) || !WM->isBallInOurPossesion( ) )
    return false;
  const VecPosition a = WM->getAgentGlobalPosition( );
  const VecPosition b = WM->getBallPos( );
  // With the ball in the own half, an attacker too far ahead of it does not run. For a ball at x
  // -10 the limit is x 8.
  if( b.getX( ) < 0 && a.getX( ) > b.getX( ) + CA_BEHIND_LIMIT )
    return false;

  // The target lies 10 metres from the ball in y, on the agent's side of it, and is then clamped.
  // Agent at y 0 and ball at y 15 give 5. Ball at y 25 gives 15, cut to 10. The clamp lets the run
  // cross the middle by 2 metres at most.
  const int iSide = sign( b.getY( ) - a.getY( ) );
  double dY = b.getY( ) - CA_LATERAL * iSide;
  if( iSide > 0 )
    dY = std::max( -CA_CLAMP_NEAR, std::min( CA_CLAMP_FAR, dY ) );
  else
    dY = std::max( -CA_CLAMP_FAR, std::min( CA_CLAMP_NEAR, dY ) );
  VecPosition posTarget( CA_RUN_X, dY );

  const ObjectT objDefender = WM->getLastOpponentDefender( );
  if( objDefender != OBJECT_ILLEGAL )
  {
    const double dX = WM->getGlobalPosition( objDefender ).getX( );
    // The run stops a metre short of the last defender, but stays at least a metre ahead of the
    // ball. With the ball at x 30, a defender at 40 gives 39 and one at 30.5 gives 31. Without a
    // known defender x stays at CA_RUN_X.
    posTarget.setX( dX <= b.getX( ) + 1 ? b.getX( ) + 1 : dX - 1 );
  }
  // A deep, wide ball ahead of the agent replaces the target worked out so far, including the
  // limit set by the defender. For a ball at (50, 20) it becomes x 46 and y 4 on the ball's side;
  // for a ball at x 46, CA_RUN_X wins over 42.
  if( b.getX( ) > a.getX( ) + CA_AHEAD_MARGIN &&
      std::fabs( b.getY( ) ) > CA_WIDE_BALL_Y && b.getX( ) > CA_DEEP_BALL_X )
    posTarget = VecPosition( std::max( b.getX( ) - CA_BACK, CA_RUN_X ),
                             CA_RUN_Y * sign( b.getY( ) ) );

  // Having arrived counts as no cooperative run, so the strategy goes on to choose between
  // standing still and the run home.
  if( a.getDistanceTo( posTarget ) <= CA_ARRIVED )
    return false;
  soc = runTo( posTarget, PS->getPlayerWhenToTurnAngle( ) );
  return true;
}

bool Player::wingAttackerRun( SoccerCommand &soc )
{
  // Two runs are tried in turn: a forward run when the ball is deep in the opponents' half, then a
  // support run around the home position. The first does not ask who has the ball; the second
  // needs our possession.
  const VecPosition a = WM->getAgentGlobalPosition( );
  const VecPosition b = WM->getBallPos( );
  const VecPosition h = WM->getStrategicPosition( -1, FT_ILLEGAL );
  if( !isKnownPosition( h ) )
    return false;

  VecPosition posTarget = h;
  const ObjectT objDefender = WM->getLastOpponentDefender( );
  const bool    bDefender   = objDefender != OBJECT_ILLEGAL;
  // Without a known defender d is just a filler, so each use of dOnside below is tied to
  // bDefender.
  const VecPosition d = bDefender ? WM->getGlobalPosition( objDefender )
                                  : VecPosition( 0, 0 );
  const double dOnside = d.getX( ) - WA_ONSIDE;
  // With the defender at x 40 the line is 39. A home at 42 is pulled back to 39 while the agent is
  // at 39 or less. An agent already past the line gets 37, which brings him clearly back behind
  // it.
  if( bDefender && ( h.getX( ) > dOnside || a.getX( ) > dOnside ) )
    posTarget.setX( a.getX( ) <= dOnside ? dOnside
                                         : d.getX( ) - WA_ONSIDE_DEEP );

  const bool bBallBehindLine = bDefender && b.getX( ) < dOnside;
  // The forward run needs the ball beyond x 32 in open play, and either the ball ahead of the
  // agent or the ball short of the onside line.
  if( ( b.getX( ) > a.getX( ) + WA_BALL_AHEAD || bBallBehindLine ) &&
      isNoSetPlay( ) && b.getX( ) > WA_ZONE_X )
  {
    const int iSideHome = sign( h.getY( ) );
    posTarget = VecPosition( WA_RUN_X, WA_RUN_Y * iSideHome );
    // An agent level with the ball, or less than 2 metres behind it, must not run to the fixed
    // point. With the ball at x 40 and the defender at 45 he goes to the line at 44. With the
    // defender at 41 the ball is not short of the line, so he goes to 39.9.
    if( a.getX( ) > b.getX( ) - WA_BEHIND_BALL )
    {
      posTarget = VecPosition( b.getX( ) - WA_BALL_AHEAD,
                               WA_RUN_Y_WIDE * iSideHome );
      if( bBallBehindLine )
        posTarget = VecPosition( dOnside, WA_RUN_Y_WIDE * iSideHome );
    }
    // A well seen opponent close by and in nearly the same lane moves the target sideways, to the
    // ball's side of him. With the agent at y 5, the ball at y 0 and the opponent at y 4, the
    // target y is 4 - 4 = 0. dDist is read only when an opponent was found.
    double dDist = 0.0;
    const ObjectT o = WM->getClosestInSetTo( OBJECT_SET_OPPONENTS, a, &dDist,
                                             WA_DODGE_CONF );
    if( o != OBJECT_ILLEGAL )
    {
      const VecPosition posOpp = WM->getGlobalPosition( o );
      if( dDist < WA_DODGE_DIST &&
          std::fabs( posOpp.getY( ) - a.getY( ) ) < WA_DODGE_DY &&
          std::fabs( b.getY( ) - posOpp.getY( ) ) <
            std::fabs( b.getY( ) - a.getY( ) ) + 1 &&
          std::fabs( h.getY( ) - a.getY( ) ) < WA_DODGE_HOME_DY )
        posTarget.setY( posOpp.getY( ) +
                        WA_DODGE_SHIFT * sign( b.getY( ) - a.getY( ) ) );
    }
    soc = runTo( posTarget, WA_TURN_ANGLE );
    Log.log( LOG_COOPERATION, "run position(%.2f, %.2f)", posTarget.getX( ),
             posTarget.getY( ) );
    return true;
  }

  // The support run.
  if( !WM->isBallInOurPossesion( ) )
    return false;
  // With the ball in the own half, an agent 15 metres or more ahead of it gives no support.
  if( b.getX( ) <= 0 && a.getX( ) >= b.getX( ) + WA_SUPPORT_BEHIND )
    return false;
  // A run is not worth starting within 2 metres of the target, and an agent 25 metres or more from
  // the ball is too far away to support.
  if( a.getDistanceTo( posTarget ) <= WA_SUPPORT_NEAR ||
      a.getDistanceTo( b ) >= WA_SUPPORT_FAR )
    return false;
  soc = runTo( posTarget, PS->getPlayerWhenToTurnAngle( ) );
  return true;
}

bool Player::wingMidfielderRun( SoccerCommand &soc )
{
  const VecPosition a = WM->getAgentGlobalPosition( );
  const VecPosition b = WM->getBallPos( );
  const VecPosition h = WM->getStrategicPosition( -1, FT_ILLEGAL );
  // The agent must be more than 8 metres behind the ball. As the target is 8 metres behind it too,
  // this run leads forward, in the lane of the home position.
  if( !WM->isBallInOurPossesion( ) || a.getX( ) >= b.getX( ) - WM_BEHIND_BALL )
    return false;
  if( !isKnownPosition( h ) )
    return false;
  const VecPosition posTarget( b.getX( ) - WM_BEHIND_BALL, h.getY( ) );
  if( a.getDistanceTo( posTarget ) <= WM_MIN_MOVE )
    return false;
  soc = runTo( posTarget, PS->getPlayerWhenToTurnAngle( ) );
  // The midfielder follows at 80 percent of the dash power; a turn keeps its values.
  if( soc.commandType == CMD_DASH )
    soc.dPower *= WM_FACTOR;
  return true;
}

// ------------------------------------------------------ attacking vision

bool Player::isInAttackingWindow( ObjectT o ) const
{
  // The illegal object is sorted out first, since the goalkeeper passed by the common rule may be
  // unknown. A confidence of 0.97 or more needs no new look, and one of 0.88 or less gets none
  // here.
  return o != OBJECT_ILLEGAL &&
         isWithin( WM->getConfidence( o ), AV_WINDOW_LOW, AV_WINDOW_HIGH );
}

void Player::lookAt( ObjectT o, SoccerCommand soc )
{
  ACT->putCommandInQueue( turnNeckToObject( o, soc ) );
}

void Player::doAttackingVisual( SoccerCommand soc )
{
  // Players outside numbers 7 to 11, and those without a fresh view of the ball, do the normal
  // scan. The range test relies on the teammate constants being in numerical order.
  const ObjectT objAgent = WM->getAgentObjectType( );
  if( WM->getConfidence( OBJECT_BALL ) < AV_BALL_CONF ||
      objAgent < OBJECT_TEAMMATE_7 || objAgent > OBJECT_TEAMMATE_11 )
  {
    m_visualSystem.doScanVisualStratage( soc );
    return;
  }

  const double  dX       = WM->getAgentGlobalPosition( ).getX( );
  const ObjectT objGoalie = WM->getOppGoalieType( );
  // An unknown goalkeeper gets confidence 0, which lies outside the window, so bGoalieSeenWell
  // also guards the later lookAt( objGoalie ).
  const double  dGoalieConf = objGoalie != OBJECT_ILLEGAL
                                ? WM->getConfidence( objGoalie ) : 0.0;
  const bool bGoalieSeenWell = isWithin( dGoalieConf, AV_WINDOW_LOW,
                                         AV_GOALIE_HIGH );

  switch( objAgent )
  {
    case OBJECT_TEAMMATE_11:
    case OBJECT_TEAMMATE_10:
      // Numbers 10 and 11 look at 9 first and consider the goalkeeper only when 9 needs no look.
      // They return here even if nothing was queued, so the common rule does not apply to them.
      if( isInAttackingWindow( OBJECT_TEAMMATE_9 ) )
      {
        lookAt( OBJECT_TEAMMATE_9, soc );
        if( dX > AV_ZONE_FAR )
          ACT->putCommandInQueue( turnNeckToPoint( AV_POINT_FAR, soc ) );
      }
      else if( bGoalieSeenWell && dX > AV_ZONE_MID )
        lookAt( objGoalie, soc );
      return;
    case OBJECT_TEAMMATE_9:
      // Number 9 has the reverse order: the goalkeeper comes before the partners, and from x 32.5
      // on instead of 37.5.
      if( bGoalieSeenWell && dX > AV_ZONE_NEAR )
        lookAt( objGoalie, soc );
      else if( isInAttackingWindow( OBJECT_TEAMMATE_11 ) )
        lookAt( OBJECT_TEAMMATE_11, soc );
      else if( isInAttackingWindow( OBJECT_TEAMMATE_10 ) )
        lookAt( OBJECT_TEAMMATE_10, soc );
      return;
    // Numbers 7 and 8 first check their partner, 11 or 10. If he needs no look they leave the
    // switch and take the common rule.
    case OBJECT_TEAMMATE_7:
      if( isInAttackingWindow( OBJECT_TEAMMATE_11 ) )
      {
        lookAt( OBJECT_TEAMMATE_11, soc );
        return;
      }
      break;
    case OBJECT_TEAMMATE_8:
      if( isInAttackingWindow( OBJECT_TEAMMATE_10 ) )
      {
        lookAt( OBJECT_TEAMMATE_10, soc );
        return;
      }
      break;
    default:
      break;
  }

  // The common rule.
  if( isInAttackingWindow( OBJECT_TEAMMATE_9 ) )
    lookAt( OBJECT_TEAMMATE_9, soc );
  else if( isInAttackingWindow( objGoalie ) && dX > AV_ZONE_MID )
    lookAt( objGoalie, soc );
}

#endif  // KVO_COACH
