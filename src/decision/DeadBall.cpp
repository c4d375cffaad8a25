// Positioning of the field players while the opponents take a set play:
// the strategic position at the legal distance from the ball, the drop out
// of offside positions when the opponents restart from their own penalty
// area, and the defensive block for free kicks at the corner of the own
// penalty area and for own back passes.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <cmath>

namespace
{

// The sign of a y coordinate, with 0 counted on the negative side.
double signOfY( double dY )
{
  return dY > 0 ? 1.0 : -1.0;
}

bool isDefenderRole( PlayerT pt )
{
  return pt == PT_DEFENDER_CENTRAL || pt == PT_DEFENDER_SWEEPER ||
         pt == PT_DEFENDER_WING;
}

bool isMidfielderRole( PlayerT pt )
{
  return pt == PT_MIDFIELDER_CENTER || pt == PT_MIDFIELDER_WING;
}

bool isAttackerRole( PlayerT pt )
{
  return pt == PT_ATTACKER_WING || pt == PT_ATTACKER;
}

// The server rounds a seen distance to 0.1 m after its quantisation, and a
// seen direction to whole degrees.
const double SEEN_DIST_ROUNDING = 0.1;
const double SEEN_DIR_ROUNDING  = 1.0;

// How far from the truth the place of a player or the ball seen at dSeen
// metres may lie: half the range of the distances that the server's
// quantisation (step dQuantizeStep) reports as dSeen, plus half a degree
// of its rounded direction across.
double seenPlaceError( const WorldModel &wm, double dQuantizeStep,
                       double dSeen )
{
  double dMin = 0.0;
  double dMax = 0.0;
  wm.getMinMaxDistQuantizeValue( dSeen, &dMin, &dMax, dQuantizeStep,
                                 SEEN_DIST_ROUNDING );
  return ( dMax - dMin ) / 2.0 +
         dSeen * std::tan( Deg2Rad( SEEN_DIR_ROUNDING / 2.0 ) );
}

// How much nearer the ball than the agent a field player at posOther must
// be, as the agent sees both, before the agent leaves its set play to it:
// the most by which the agent's estimate of the difference may be wrong.
// The ball's seen place moves both distances, opposite ways at worst
// (dBallMargin, twice the ball's error); the other's seen place moves its
// own.
double nearerMargin( const WorldModel &wm, double dQuantizeStep,
                     double dBallMargin, VecPosition posOther )
{
  return dBallMargin +
         seenPlaceError( wm, dQuantizeStep,
                         wm.getAgentGlobalPosition( ).getDistanceTo( posOther ) );
}

// Distances of the positioning during the opponents' set plays.
const double DBT_CORNER_X          = -36.0;   // corner of the own penalty area
const double DBT_CORNER_Y          = 20.16;
const double DBT_CORNER_RADIUS     = 1.0;     // a free kick moved to the corner
const double DBT_BLOCK_CLOSE       = 9.2;     // block run next to the corner
const double DBT_BLOCK_NEAR        = 24.0;    // block run on the corner's side
const double DBT_BLOCK_CLOSE_Y     = 11.16;
const double DBT_CORNER_RUN_X      = -38.5;   // defenders at a corner free kick
const double DBT_BACK_PASS_RUN_X   = -37.5;   // defenders after an own back pass
const double DBT_BLOCK_SHIFT_Y     = 4.5;
const double DBT_BLOCK_Y_FACTOR    = 1.15;
const double DBT_MIDFIELD_BLOCK_X  = -24.5;
const double DBT_LEGAL_DIST        = 10.0;    // distance kept from the ball
const double DBT_MOVE_AWAY_DIST    = 9.5;
const double DBT_CLOSE_ENOUGH      = 1.5;
const double DBT_OFFSIDE_DROP      = 3.0;
const double DBT_FACE_TOLERANCE    = 10.0;
const double DBT_EAGER_STAMINA     = 2500.0;
const double DBT_LOG_DEFENDER_X    = -27.0;
}

SoccerCommand Player::deadBallThem( )
{
  const PlayModeT   pm         = WM->getPlayMode( );
  const VecPosition posStrat   = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const VecPosition posBall    = WM->getBallPos( );
  const VecPosition posCorner( DBT_CORNER_X,
                               DBT_CORNER_Y * signOfY( posBall.getY( ) ) );

  if( isDeadBallThemGoalieRestart( ) )
    return deadBallThemGoalieRestart( posStrat );
  if( WM->isFreeKickThem( PM_ILLEGAL ) && WM->isInTheirPenaltyArea( posBall ) )
    return deadBallThemOffsideDrop( posStrat );
  if( WM->isFreeKickThem( PM_ILLEGAL ) &&
      posBall.getDistanceTo( posCorner ) < DBT_CORNER_RADIUS )
    return deadBallThemBlock( posStrat, DBT_CORNER_RUN_X );
  if( WM->isBackPassUs( pm ) )
    return deadBallThemBlock( posStrat, DBT_BACK_PASS_RUN_X );
  return deadBallThemKeepDistance( posStrat );
}

// A restart by their goalkeeper: their goal kick, or their free kick that
// their goalkeeper is the fastest opponent to.
bool Player::isDeadBallThemGoalieRestart( )
{
  if( WM->isGoalKickThem( PM_ILLEGAL ) )
    return true;
  if( !WM->isFreeKickThem( PM_ILLEGAL ) )
    return false;
  const ObjectT objFastest =
    WM->getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL );
  return objFastest != OBJECT_ILLEGAL &&
         objFastest == WM->getOppGoalieType( );
}

SoccerCommand Player::deadBallThemWalkTo( VecPosition pos )
{
  return adjustDashPowerForPosition(
    moveToPos( pos, PS->getPlayerWhenToTurnAngle( ), 0, false, 1 ) );
}

SoccerCommand Player::deadBallThemFaceBall( )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg angBall = ( WM->getBallPos( ) - posAgent ).getDirection( );
  if( std::fabs( angBall - WM->getAgentGlobalBodyAngle( ) ) >
      DBT_FACE_TOLERANCE )
    return turnBodyToObject( OBJECT_BALL );
  return SoccerCommand( CMD_TURN, 0.0 );
}

SoccerCommand Player::deadBallThemGoalieRestart( VecPosition posStrat )
{
  const double dMaxKick = SS->getMaximalKickDist( );
  if( WM->getAgentGlobalPosition( ).getDistanceTo( posStrat ) >
      DBT_CLOSE_ENOUGH * dMaxKick )
    return deadBallThemWalkTo( posStrat );
  if( isAttackerRole( WM->getPlayerType( OBJECT_ILLEGAL ) ) &&
      WM->getAgentStamina( ).getStamina( ) > DBT_EAGER_STAMINA )
    return turnBodyToObject( OBJECT_BALL );
  return deadBallThemFaceBall( );
}

SoccerCommand Player::deadBallThemOffsideDrop( VecPosition posStrat )
{
  const double dOffsideX = WM->getOffsideX( false );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  if( posAgent.getX( ) >= dOffsideX )
    return deadBallThemWalkTo(
      VecPosition( dOffsideX - DBT_OFFSIDE_DROP, posStrat.getY( ) ) );
  if( posAgent.getDistanceTo( posStrat ) >
      DBT_CLOSE_ENOUGH * SS->getMaximalKickDist( ) )
    return deadBallThemWalkTo( posStrat );
  return deadBallThemFaceBall( );
}

SoccerCommand Player::deadBallThemBlock( VecPosition posStrat, double dRunX )
{
  const PlayerT pt = WM->getPlayerType( OBJECT_ILLEGAL );
  if( isMidfielderRole( pt ) )
    return deadBallThemWalkTo(
      VecPosition( DBT_MIDFIELD_BLOCK_X, posStrat.getY( ) ) );
  if( !isDefenderRole( pt ) )
    return moveToPos( posStrat, PS->getPlayerWhenToTurnAngle( ), 0, false, 1 );

  const double dSide = signOfY( WM->getBallPos( ).getY( ) );
  const VecPosition posCorner( DBT_CORNER_X, DBT_CORNER_Y * dSide );
  VecPosition posRun( dRunX, DBT_BLOCK_Y_FACTOR * posStrat.getY( ) );
  const double dDist = posRun.getDistanceTo( posCorner );
  if( dDist < DBT_BLOCK_CLOSE )
    posRun.setY( DBT_BLOCK_CLOSE_Y * dSide );
  else if( dDist < DBT_BLOCK_NEAR )
    posRun.setY( posRun.getY( ) - DBT_BLOCK_SHIFT_Y * dSide );
  return deadBallThemWalkTo( posRun );
}

SoccerCommand Player::deadBallThemKeepDistance( VecPosition posStrat )
{
  const VecPosition posBall = WM->getBallPos( );
  VecPosition pos = posStrat;
  const double dDist = pos.getDistanceTo( posBall );
  if( dDist < DBT_MOVE_AWAY_DIST )
    pos += VecPosition::getVecPositionFromPolar(
      DBT_LEGAL_DIST - dDist, ( pos - posBall ).getDirection( ) );

  if( isDefenderRole( WM->getPlayerType( OBJECT_ILLEGAL ) ) &&
      posBall.getX( ) < DBT_LOG_DEFENDER_X )
    Log.log( 853, "moveToPos (%f,%f)", posStrat.getX( ), posStrat.getY( ) );

  if( WM->getAgentGlobalPosition( ).getDistanceTo( pos ) > DBT_CLOSE_ENOUGH )
    return deadBallThemWalkTo( pos );
  return deadBallThemFaceBall( );
}


// ===================================================== own set plays
//
// When the play mode gives the ball to the own side, every field player
// works out the same kicker and receiver from the play mode, the ball
// position and the formation, without talking. The kicker walks behind the
// ball, settles, waits for stamina and for the set play to have lasted long
// enough, and passes (or clears when the receiver is not seen well); the
// receiver runs to its target and everyone else holds the formation.

namespace
{

// Zones of the choice of players.
const double SP_GOALIE_FREE_KICK_X   = -36.5;  // the goalkeeper's free kick
const double SP_GOALIE_FREE_KICK_Y   = 19.66;
const double SP_PENALTY_AREA_X       = -36.0;  // front line of the own area
const double SP_PENALTY_AREA_Y       = 20.16;  // half width of the area
const double SP_DEFENCE_ZONE_X       = -6.0;   // up to here defenders kick
const double SP_ATTACK_ZONE_X        = 30.0;   // from here attackers kick
const double SP_BAND_OUTER_Y         = 16.0;   // the y bands of the defenders
const double SP_BAND_INNER_Y         = 6.0;

// Kicker timetable.
const int    SP_KICK_TIME            = 100;    // cycles before the pass
const int    SP_CLEAR_TIME           = 189;    // cycles before the clearance
const int    SP_LAYOUT_DROP_BALL     = 200;    // drop the waits are made for
const double SP_WAIT_STAMINA         = 3800.0;
const double SP_FACE_TOLERANCE       = 10.0;
const double SP_SETTLE_ANGLE         = 30.0;
const double SP_SLOW_FACTOR          = 0.2;
const double SP_FAULT_SEEN_WELL      = 0.96;
const double SP_KICK_IN_SEEN_WELL    = 0.97;
const double SP_APPROACH_BEHIND      = 3.0;    // kick distances behind the ball
const double SP_FAULT_APPROACH_ANGLE = 30.0;
const double SP_CORNER_APPROACH_ANGLE= 20.0;
const double SP_FAR_SIDE_ANGLE       = 90.0;
const double SP_FAULT_LINE_MARGIN    = 1.1;
const double SP_AROUND_BALL_BEHIND   = 1.1;
const double SP_SETTLED              = 0.4;    // kick distances: settled
const double SP_FREE_KICK_SETTLED    = 0.48;
const double SP_KICK_IN_SETTLED      = 0.45;
const double SP_SETTLE_BEHIND        = 0.3;    // kick distances behind the ball
const double SP_FREE_KICK_BEHIND     = 0.4;
const double SP_OUT_OF_CIRCLE        = 1.1;    // radii: inside the circle
const double SP_STEP_OUT             = 1.2;
const double SP_AROUND_CIRCLE        = 1.5;
const double SP_CLEAR_OF_CIRCLE      = 1.0;    // metres beyond the radius

// Kicks.
const double SP_FAULT_PASS_SPEED     = 1.6;
const double SP_CORNER_PASS_SPEED    = 1.3;
const double SP_FREE_KICK_SPEED      = 1.5;
const double SP_FREE_KICK_SIDE_Y     = 29.0;   // beyond: along the side line
const double SP_FREE_KICK_LINE_Y     = 31.0;
const double SP_FREE_KICK_RECEIVER_Y = 3.5;
const double SP_FREE_KICK_CONE       = 3.14 / 36;
const double SP_FREE_KICK_CONE_AHEAD = 3.0;
const double SP_FREE_KICK_DIRECT_X   = 32.0;
const double SP_SIDE_KICK_LENGTH     = 5.0;
const double SP_SIDE_KICK_WIDE_Y     = 31.5;
const double SP_SIDE_KICK_WIDE_ANG   = 7.0;
const double SP_SIDE_KICK_ANG        = 3.0;
const double SP_SIDE_KICK_SLOW_X     = 22.0;
const double SP_SIDE_KICK_SLOW       = 1.5;
const double SP_SIDE_KICK_FAST       = 2.5;
const double SP_KICK_IN_NEAR         = 18.0;
const double SP_KICK_IN_FRONT_X      = 32.0;
const double SP_KICK_IN_MIDDLE_X     = 16.0;
const double SP_KICK_IN_NEAR_SPEED   = 1.4;
const double SP_KICK_IN_SLOW         = 1.5;
const double SP_KICK_IN_FAST         = 2.5;
const double SP_KICK_IN_FAR_X        = 30.0;
const double SP_KICK_IN_FAR_ANG      = 6.5;
const double SP_KICK_IN_FAR_SPEED    = 1.4;
const double SP_KICK_IN_GOAL_X       = 47.0;
const double SP_KICK_IN_GOAL_Y       = 9.2;
const double SP_KICK_OFF_CONF        = 0.95;
const double SP_KICK_OFF_ANGLE       = 120.0;
const int    SP_LOG_KICK             = 101;   // log level of the kick's steps

// Receiver positions.
const double SP_TAKE_BALL_DIST       = 10.0;
const double SP_SIDE_LINE_Y          = 29.0;
const double SP_FAR_SIDE_LINE_Y      = 31.5;
const double SP_OWN_CORNER_X         = -46.0;
const double SP_THEIR_CORNER_X       = 36.0;
const double SP_FRONT_ZONE_X         = 26.0;
const double SP_CORNER_AIM_X         = 42.0;
const double SP_DEFAULT_SIDE_ANG     = 30.0;
const double SP_RUN_SIDE_ANG         = 35.0;
const double SP_WIDE_SIDE_ANG        = 40.0;
const double SP_OFFSIDE_MARGIN       = 2.0;
const double SP_RUN_MAX_Y            = 32.5;
const double SP_RUN_CLIPPED_Y        = 31.0;
const double SP_RUN_MAX_X            = 51.0;
const double SP_RUN_CLIPPED_X        = 49.5;
const double SP_KICK_IN_BEHIND       = 8.0;
const double SP_KICK_IN_BACK         = 4.0;
const double SP_RUN_CONE             = 3.14 / 15;
const double SP_RUN_CONE_AHEAD       = 1.5;   // kick distances
const double SP_FIELD_HALF_X         = 52.5;
const double SP_KICKER_SPOT          = 6.5;
const double SP_KICKER_SPOT_DIST     = 2.0;
const double SP_BESIDE_AREA_RUN_Y    = 27.0;

// Non-kickers.
const double SP_HOLD_FAR             = 2.0;   // kick distances
const double SP_HOLD_CROWDED         = 1.5;   // kick distances
const double SP_CROWD_RADIUS         = 2.6;
const int    SP_CROWD_COUNT          = 2;
const double SP_HALF_FACING          = 0.5;
const double SP_FREE_KICK_FACING     = 0.4;
const double SP_FACING_STEP          = 2.0;
const double SP_RUN_TURN_ANGLE       = 10.0;

// The goalkeeper's free kick.
const VecPosition SP_GOALIE_FK_WING( -30.0, -30.0 );
const double SP_GOALIE_FK_DEF_X      = -32.0;
const double SP_GOALIE_FK_DEF_Y      = 1.25;
const double SP_GOALIE_FK_DEF_NEAR   = 1.4;
const int    SP_GOALIE_FK_SCAN_CYCLE = 5;
const double SP_GOALIE_FK_ATT_Y      = -23.0;
const double SP_GOALIE_FK_NEAR       = 1.5;   // kick distances
const double SP_GOALIE_FK_SEVEN_X    = 5.0;
const double SP_GOALIE_FK_SEVEN_Y    = -24.5;
const double SP_GOALIE_FK_SHIFT_Y    = 7.0;

// The own goal kick.
const double GK_DEFENDER_X           = -32.5;
const double GK_DEFENDER_Y           = 1.25;
const double GK_WING_X               = -39.0;
const double GK_WING_Y               = 25.66;
const double GK_OUTFIELD_BACK        = 7.0;
const double GK_OUTFIELD_Y           = 1.2;
const double GK_WING_MIDFIELD_Y      = 1.45;
const double GK_SPOT_X               = -47.0;
const double GK_SPOT_Y               = 9.15;
const double GK_DRIBBLE_SPOT_Y       = 9.2;
const double GK_DRIBBLE_DIST         = 5.0;
const double GK_GOALIE_NEAR          = 2.0;   // kick distances
const double GK_COMING_ANGLE         = 15.0;
const double GK_DEFENDER_FACING      = 0.6;
const double GK_OUTFIELD_FACING      = 0.5;
const double GK_IN_PLACE             = 0.5;   // kick distances
const double GK_OUTFIELD_NEAR        = 1.5;
const double GK_OUTFIELD_PER_X       = 10.0;

SoccerCommand idleTurn( )
{
  return SoccerCommand( CMD_TURN, 0.0 );
}

SoccerCommand slowDown( SoccerCommand soc )
{
  if( soc.commandType == CMD_DASH )
    soc.dPower *= SP_SLOW_FACTOR;
  return soc;
}

ObjectT teammateOfPlace( int iPlace )
{
  if( iPlace < 0 || iPlace > 10 )
    return OBJECT_ILLEGAL;
  return SoccerTypes::getTeammateObjectFromIndex( iPlace );
}

// The kicker at x >= 30 by the side of the ball.
ObjectT attackerKicker( double dY, ObjectT objClosest )
{
  if( dY < 0 )
    return OBJECT_TEAMMATE_11;
  if( dY > 0 )
    return OBJECT_TEAMMATE_10;
  return objClosest;
}

// The defender whose band holds the ball (x <= -6, outside a free kick).
ObjectT bandKicker( double dY )
{
  if( dY < -SP_BAND_OUTER_Y )
    return OBJECT_TEAMMATE_6;
  if( dY > -SP_BAND_OUTER_Y && dY < -SP_BAND_INNER_Y )
    return OBJECT_TEAMMATE_5;
  if( dY > -SP_BAND_INNER_Y && dY < SP_BAND_INNER_Y )
    return OBJECT_TEAMMATE_4;
  if( dY > SP_BAND_INNER_Y && dY < SP_BAND_OUTER_Y )
    return OBJECT_TEAMMATE_3;
  return OBJECT_TEAMMATE_2;
}

bool isInOwnPenaltyBox( VecPosition pos )
{
  return pos.getX( ) < SP_PENALTY_AREA_X &&
         std::fabs( pos.getY( ) ) < SP_PENALTY_AREA_Y;
}
}

// ----------------------------------------------- dispatch and choice

PlayModeT Player::getDeadBallModeUs( ) const
{
  // PM_ILLEGAL given to a predicate would mean the current play mode.
  return pmCurrentDeadBall == PM_ILLEGAL ? PM_PLAY_ON : pmCurrentDeadBall;
}

int Player::getSetPlayTime( ) const
{
  return iTimeLastDeadBall - iTimeLastDeadBallBegin;
}

bool Player::isDropBallEarly( ) const
{
  const int iDrop = SS->getDropBallTime( );
  return iDrop > 0 && iDrop < SP_LAYOUT_DROP_BALL;
}

int Player::getSetPlayCycles( int iCycles ) const
{
  if( !isDropBallEarly( ) )
    return iCycles;
  return iCycles * SS->getDropBallTime( ) / SP_LAYOUT_DROP_BALL;
}

SoccerCommand Player::deadBallUs( )
{
  SoccerCommand soc;
  Log.log( 850, "isDeadBallUs" );
  const PlayModeT pm     = WM->getPlayMode( );
  const PlayModeT pmLast = getDeadBallModeUs( );
  if( pm != PM_PLAY_ON )
    iTimeLastDeadBall = WM->getCurrentCycle( );

  if( WM->isGoalKickUs( pm ) )
    soc = isGoalKickUsAction( );
  else if( WM->isBackPassThem( pm ) || WM->isOffsideThem( pm ) ||
           WM->isFreeKickFaultThem( pm ) )
    soc = isBackPassThemOrOffsideThemOrFreeKickFaultThemAction( );
  else if( WM->isKickInUs( pm ) || WM->isFreeKickUs( pm ) ||
           WM->isCornerKickUs( pm ) || WM->isFreeKickUs( pmLast ) ||
           WM->isCornerKickUs( pmLast ) || WM->isKickInUs( pmLast ) )
  {
    if( WM->isKickInUs( pm ) )
      soc = isKickInUsAction( );
    else if( WM->isCornerKickUs( pm ) )
      soc = isCornerKickUsAction( );
    else
      soc = isFreeKickUsAction( );
  }
  else if( WM->isKickOffUs( pm ) )
    soc = isKickOffUsAction( );
  return soc;
}

ObjectT Player::chooseDeadBallTeammate( )
{
  const PlayModeT pm = getDeadBallModeUs( );
  if( WM->isGoalKickUs( pm ) )
    return OBJECT_ILLEGAL;
  if( WM->isKickOffUs( pm ) )
    return WM->getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL );
  return getSetPlayTakerFor( chooseTeammate( ) );
}

// The kicker comes from the ball's place, which each agent sees a little
// differently: on a band limit two agents may each take the other for the
// kicker, and nobody takes the set play until the referee drops the ball.
// So once the set play has lasted as long as its kicker waits before the
// pass, the field player nearest the ball takes it. Every agent applies the
// same rule to itself: it takes the set play unless another field player
// is nearer the ball by more than the agent's estimates may be wrong, and
// leaves it to the nearest such player. Since each agent gives the other
// the benefit of its own doubt, two agents whose pictures disagree by less
// than that may both take it, but never both leave it. Only field players
// seen clearly count, and the kicker: a kicker not seen clearly is reckoned
// at its strategic position, where it stands while it takes another for
// the kicker. So the one that the kicker hands the set play over to takes
// it also when it does not see the kicker, and an agent far from the ball
// that sees nobody near it leaves it to the kicker.
ObjectT Player::getSetPlayTakerFor( ObjectT objKicker ) const
{
  if( objKicker == OBJECT_ILLEGAL || WM->getPlayMode( ) == PM_PLAY_ON ||
      getSetPlayTime( ) <= getSetPlayCycles( SP_KICK_TIME ) )
    return objKicker;
  const ObjectT objAgent = WM->getAgentObjectType( );
  const double  dConf    = PS->getPlayerHighConfThr( );
  ObjectT       objTaker = objAgent;
  double        dTaker   = WM->getAgentGlobalPosition( ).getDistanceTo(
    WM->getBallPos( ) );
  const double  dAgent   = dTaker;
  const double  dQuantizeStep = SS->getQuantizeStep( );
  const double  dBallMargin   =
    2.0 * seenPlaceError( *WM, dQuantizeStep, dAgent );
  const auto consider = [&]( ObjectT obj, VecPosition pos ) {
    const double d = pos.getDistanceTo( WM->getBallPos( ) );
    if( obj != objAgent && d < dTaker &&
        dAgent - d > nearerMargin( *WM, dQuantizeStep, dBallMargin, pos ) )
    {
      objTaker = obj;
      dTaker   = d;
    }
  };
  if( WM->getConfidence( objKicker ) < dConf )
    consider( objKicker, WM->getStrategicPosition( objKicker, FT_ILLEGAL ) );
  int iIndex;
  for( ObjectT obj = WM->iterateObjectStart(
         iIndex, OBJECT_SET_TEAMMATES_NO_GOALIE, dConf );
       obj != OBJECT_ILLEGAL; obj = WM->iterateObjectNext(
         iIndex, OBJECT_SET_TEAMMATES_NO_GOALIE, dConf ) )
    consider( obj, WM->getGlobalPosition( obj ) );
  WM->iterateObjectDone( iIndex );
  return objTaker;
}

ObjectT Player::getFormationPlayerNearBall( PlayerSetT ps )
{
  return teammateOfPlace( WM->getClosestPlayerInFormationTo(
    WM->getBallPos( ), false, OBJECT_ILLEGAL, ps, formations->getFormation( ) ) );
}

ObjectT Player::chooseTeammate( )
{
  const PlayModeT   pm      = getDeadBallModeUs( );
  const VecPosition posBall = WM->getBallPos( );
  const double      dX      = posBall.getX( );
  const double      dY      = posBall.getY( );
  const ObjectT objClosest = WM->getClosestInSetTo(
    OBJECT_SET_TEAMMATES, OBJECT_BALL, nullptr, PS->getPlayerHighConfThr( ) );

  if( WM->isFreeKickUs( pm ) )
  {
    if( dX < SP_GOALIE_FREE_KICK_X && std::fabs( dY ) < SP_GOALIE_FREE_KICK_Y )
      return OBJECT_ILLEGAL;
    if( dX <= SP_DEFENCE_ZONE_X )
    {
      const ObjectT obj = getFormationPlayerNearBall( PS_DEFENDERS );
      Log.log( 853, "ClosestPlayerInFormationTo posBall is %d;formations is %d",
               obj, formations->getFormation( ) );
      return obj;
    }
    if( dX < SP_ATTACK_ZONE_X )
      return getFormationPlayerNearBall( PS_MIDFIELDERS );
    return attackerKicker( dY, objClosest );
  }

  // The goalkeeper takes its own free kicks deep in the area, but not the
  // free kick for an opponent's offside: there the defender of the ball's
  // band takes it, as anywhere else in the own third.
  if( dX <= SP_DEFENCE_ZONE_X )
    return bandKicker( dY );
  if( dX < SP_ATTACK_ZONE_X )
  {
    const ObjectT obj = getFormationPlayerNearBall( PS_MIDFIELDERS );
    Log.log( 853, "ClosestPlayerInFormationTo posBall is %d;formations is %d",
             obj, formations->getFormation( ) );
    return obj;
  }
  return attackerKicker( dY, objClosest );
}

std::vector<ObjectT> Player::getTakeBallTeammate( )
{
  const ObjectT   objKicker = chooseDeadBallTeammate( );
  const PlayModeT pm        = getDeadBallModeUs( );
  const double    dBallY    = WM->getBallPos( ).getY( );
  std::vector<ObjectT> vecReceivers;

  if( objKicker == OBJECT_ILLEGAL )
  {
    if( WM->isGoalKickUs( pm ) )
      vecReceivers.push_back( dBallY > 0 ? OBJECT_TEAMMATE_2
                                         : OBJECT_TEAMMATE_6 );
    else if( WM->isFreeKickUs( pm ) )
      vecReceivers.push_back( OBJECT_TEAMMATE_6 );
    else
      vecReceivers.push_back( OBJECT_ILLEGAL );
    return vecReceivers;
  }

  const PlayerT pt = WM->getPlayerType( objKicker );
  if( isDefenderRole( pt ) )
  {
    const ObjectT obj = getFormationPlayerNearBall( PS_MIDFIELDERS );
    Log.log( 853, "oTakeBallTeammate is %d;formations is %d", obj,
             formations->getFormation( ) );
    vecReceivers.push_back( obj );
  }
  else if( isMidfielderRole( pt ) )
  {
    const bool    bNearMidfield = objKicker == OBJECT_TEAMMATE_4;
    const ObjectT objOnSide  = bNearMidfield ? OBJECT_TEAMMATE_7
                                             : OBJECT_TEAMMATE_10;
    const ObjectT objFarSide = bNearMidfield ? OBJECT_TEAMMATE_8
                                             : OBJECT_TEAMMATE_11;
    const double  dSideY = WM->getStrategicPosition( objOnSide, FT_ILLEGAL ).getY( );
    const ObjectT obj = signOfY( dSideY ) == signOfY( dBallY ) ? objOnSide
                                                               : objFarSide;
    Log.log( 853, "ClosestPlayerInFormationTo posBall TakeBall is %d", obj );
    vecReceivers.push_back( obj );
  }
  else if( isAttackerRole( pt ) )
  {
    const ObjectT obj = getFormationPlayerNearBall( PS_MIDFIELDERS );
    Log.log( 853, "ClosestPlayerInFormationTo posBall TakeBall is %d", obj );
    vecReceivers.push_back( obj );
  }
  return vecReceivers;
}

ObjectT Player::getTakeBallReceiver( )
{
  const std::vector<ObjectT> vecReceivers = getTakeBallTeammate( );
  return vecReceivers.empty( ) ? OBJECT_ILLEGAL : vecReceivers.front( );
}

// ----------------------------------------------------- common steps

SoccerCommand Player::setPlayPlainWalkTo( VecPosition pos )
{
  return moveToPos( pos, PS->getPlayerWhenToTurnAngle( ), 0, false, 1 );
}

SoccerCommand Player::setPlayWalkTo( VecPosition pos )
{
  return adjustDashPowerForPosition( setPlayPlainWalkTo( pos ) );
}

SoccerCommand Player::adjustKickerDashPower( SoccerCommand soc )
{
  // A tired kicker saves its stamina on the way to the ball while there is
  // time for it; with a drop earlier than the set plays are laid out for it
  // runs, or the referee would drop the ball before it gets there.
  if( isDropBallEarly( ) )
    return soc;
  return adjustDashPowerForPosition( soc );
}

SoccerCommand Player::setPlayKickerWalkTo( VecPosition pos )
{
  return adjustKickerDashPower( setPlayPlainWalkTo( pos ) );
}

// Turns to posTurn when the direction to posTest is more than 10 degrees
// off the body (the plain difference), else stays.
SoccerCommand Player::setPlayFacePoint( VecPosition posTest,
                                        VecPosition posTurn, int iCycles )
{
  const AngDeg angTest =
    ( posTest - WM->getAgentGlobalPosition( ) ).getDirection( );
  if( std::fabs( angTest - WM->getAgentGlobalBodyAngle( ) ) > SP_FACE_TOLERANCE )
    return turnBodyToPoint( posTurn, iCycles );
  return idleTurn( );
}

SoccerCommand Player::setPlayFaceObject( ObjectT obj )
{
  const AngDeg angTest =
    ( WM->getGlobalPosition( obj ) - WM->getAgentGlobalPosition( ) ).getDirection( );
  if( std::fabs( angTest - WM->getAgentGlobalBodyAngle( ) ) > SP_FACE_TOLERANCE )
    return turnBodyToObject( obj );
  return idleTurn( );
}

// Turns part of the way to the ball: the test compares dTestFactor times the
// ball's direction with the body, the turn goes to dTurnFactor times it.
SoccerCommand Player::setPlayHalfFacing( double dTestFactor,
                                         double dTurnFactor, bool bLog )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const AngDeg angBall = ( WM->getBallPos( ) - posAgent ).getDirection( );
  const AngDeg angTest = dTestFactor * angBall;
  const AngDeg angTurn = dTurnFactor * angBall;
  if( std::fabs( angTest - WM->getAgentGlobalBodyAngle( ) ) <= SP_FACE_TOLERANCE )
    return idleTurn( );
  if( bLog )
    Log.log( 853, "ang to ball: %f turn to ang : %f", angBall, angTurn );
  return turnBodyToPoint(
    posAgent + VecPosition::getVecPositionFromPolar( SP_FACING_STEP, angTurn ),
    1 );
}

SoccerCommand Player::getOverObstaclesAction( Circle cTarget,
                                              VecPosition posTarget )
{
  const VecPosition posAgent  = WM->getAgentGlobalPosition( );
  const VecPosition posCenter = cTarget.getCenter( );
  const double      dRadius   = cTarget.getRadius( );
  const Line        line = Line::makeLineFromTwoPoints( posAgent, posTarget );

  if( line.getDistanceWithPoint( posCenter ) > dRadius + SP_CLEAR_OF_CIRCLE )
    return setPlayPlainWalkTo( posTarget );
  if( posAgent.getDistanceTo( posCenter ) < SP_OUT_OF_CIRCLE * dRadius )
    return setPlayPlainWalkTo( posCenter + VecPosition::getVecPositionFromPolar(
      SP_STEP_OUT * dRadius, ( posAgent - posCenter ).getDirection( ) ) );

  VecPosition pos1, pos2;
  VecPosition posWay = posTarget;
  const int iPoints = line.getCircleIntersectionPoints( cTarget, &pos1, &pos2 );
  if( iPoints == 2 )
    posWay = posCenter + VecPosition::getVecPositionFromPolar(
      SP_AROUND_CIRCLE * dRadius,
      ( ( pos1 + pos2 ) / 2 - posCenter ).getDirection( ) );
  else if( iPoints == 1 )
    posWay = posCenter + VecPosition::getVecPositionFromPolar(
      SP_AROUND_CIRCLE * dRadius, ( pos1 - posCenter ).getDirection( ) );
  return setPlayPlainWalkTo( posWay );
}

// ---------------------------------------------------- kicker actions

SoccerCommand Player::isBackPassThemOrOffsideThemOrFreeKickFaultThemAction( )
{
  return setPlayKickerAction( SPK_FAULT_FREE_KICK );
}

SoccerCommand Player::isFreeKickUsAction( )
{
  return setPlayKickerAction( SPK_FREE_KICK );
}

SoccerCommand Player::isKickInUsAction( )
{
  return setPlayKickerAction( SPK_KICK_IN );
}

SoccerCommand Player::isCornerKickUsAction( )
{
  return setPlayKickerAction( SPK_CORNER_KICK );
}

bool Player::isSetPlayReceiverSeenWell( SetPlayKickT kind,
                                        ObjectT objReceiver ) const
{
  if( objReceiver == OBJECT_ILLEGAL )
    return false;
  switch( kind )
  {
    case SPK_FAULT_FREE_KICK:
      return WM->getConfidence( objReceiver ) > SP_FAULT_SEEN_WELL;
    case SPK_KICK_IN:
      return WM->getConfidence( objReceiver ) > SP_KICK_IN_SEEN_WELL;
    default:
      return WM->isConfidenceVeryGood( objReceiver );
  }
}

// The timetable of the passing set plays: approach, settle, wait for the
// stamina and the set-play time, pass; clear instead when the receiver has
// not been seen well for long. Without a receiver the kicker lines up with
// the default target and clears in the end.
SoccerCommand Player::setPlayKickerAction( SetPlayKickT kind )
{
  const VecPosition posAgent    = WM->getAgentGlobalPosition( );
  const VecPosition posBall     = WM->getBallPos( );
  const ObjectT     objReceiver = getTakeBallReceiver( );
  const VecPosition posDefault  = getTakeBallDefaultPosition( );
  const VecPosition posReceiver = objReceiver == OBJECT_ILLEGAL
                                    ? posDefault
                                    : WM->getGlobalPosition( objReceiver );
  const VecPosition posAim = kind == SPK_CORNER_KICK ? posReceiver : posDefault;
  const double dMaxKick = SS->getMaximalKickDist( );

  if( !WM->isConfidenceGood( OBJECT_BALL ) )
    return searchBall( );
  if( !WM->isBallKickable( ) )
  {
    if( kind == SPK_FAULT_FREE_KICK || kind == SPK_CORNER_KICK )
      return setPlayApproachBehindAim( kind, posAim );
    return setPlayWalkAroundBall( posAim );
  }

  double dSettled = SP_SETTLED;
  if( kind == SPK_FREE_KICK )
    dSettled = SP_FREE_KICK_SETTLED;
  else if( kind == SPK_KICK_IN )
    dSettled = SP_KICK_IN_SETTLED;
  if( posAgent.getDistanceTo( posBall ) >= dSettled * dMaxKick )
    return setPlaySettle( kind, posAim );

  if( WM->getAgentStamina( ).getStamina( ) <= SP_WAIT_STAMINA )
    return setPlayFacePoint( posReceiver, posReceiver, 2 );
  const bool bSeenWell = isSetPlayReceiverSeenWell( kind, objReceiver );
  if( !bSeenWell )
  {
    if( getSetPlayTime( ) > getSetPlayCycles( SP_CLEAR_TIME ) )
      return setPlayClearBall( CLEAR_BALL_OFFENSIVE_SIDE );
    return setPlayWaitFacing( kind, false, objReceiver, posDefault );
  }
  if( getSetPlayTime( ) <= getSetPlayCycles( SP_KICK_TIME ) )
    return setPlayWaitFacing( kind, true, objReceiver, posDefault );
  return setPlayKick( kind, posReceiver );
}

SoccerCommand Player::setPlaySettle( SetPlayKickT kind, VecPosition posAim )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  AngDeg angDiff = ( posBall - posAgent ).getDirection( ) -
                   ( posAim - posBall ).getDirection( );
  if( kind == SPK_FREE_KICK )
    angDiff = VecPosition::normalizeAngle( angDiff );
  if( std::fabs( angDiff ) <= SP_SETTLE_ANGLE )
    return slowDown( setPlayPlainWalkTo( posBall ) );
  const double dBehind =
    kind == SPK_FREE_KICK ? SP_FREE_KICK_BEHIND : SP_SETTLE_BEHIND;
  return slowDown( setPlayPlainWalkTo(
    posBall + VecPosition::getVecPositionFromPolar(
      dBehind * SS->getMaximalKickDist( ),
      ( posBall - posAim ).getDirection( ) ) ) );
}

SoccerCommand Player::setPlayWaitFacing( SetPlayKickT kind, bool bSeenWell,
                                         ObjectT objReceiver,
                                         VecPosition posDefault )
{
  // Without a receiver there is nobody to look at: face the default target.
  if( objReceiver == OBJECT_ILLEGAL )
    return setPlayFacePoint( posDefault, posDefault, 1 );
  const VecPosition posReceiver = WM->getGlobalPosition( objReceiver );
  switch( kind )
  {
    case SPK_FAULT_FREE_KICK:
      return bSeenWell ? setPlayFacePoint( posDefault, posDefault, 1 )
                       : setPlayFacePoint( posReceiver, posDefault, 1 );
    case SPK_FREE_KICK:
      return setPlayFaceObject( objReceiver );
    default:
      return bSeenWell ? setPlayFacePoint( posReceiver, posDefault, 1 )
                       : setPlayFaceObject( objReceiver );
  }
}

SoccerCommand Player::setPlayKick( SetPlayKickT kind, VecPosition posReceiver )
{
  switch( kind )
  {
    case SPK_FAULT_FREE_KICK:
      return setPlayKickTo( posReceiver, SP_FAULT_PASS_SPEED );
    case SPK_FREE_KICK:
      return freeKickPass( posReceiver );
    case SPK_KICK_IN:
      return kickInPass( posReceiver );
    default:
      return setPlayKickTo( posReceiver, SP_CORNER_PASS_SPEED );
  }
}

// The set-play kick goes out in one cycle, or in two when kickTo first puts
// the ball right (repositions or freezes it): the kicker then kicks it on in
// the very next cycle, before anything else, so that no dash comes between
// the two touches and the set play stays one kick. The finishing kick never
// prepares again.
SoccerCommand Player::setPlayKickTo( VecPosition posTarget, double dEndSpeed )
{
  bool bPrepares = false;
  const SoccerCommand soc =
    kickTo( posTarget, dEndSpeed, KICK_MAY_PREPARE, &bPrepares );
  m_setPlayKick.iCycle    = WM->getCurrentCycle( );
  m_setPlayKick.pm        = WM->getPlayMode( );
  m_setPlayKick.posTarget = posTarget;
  m_setPlayKick.dEndSpeed = dEndSpeed;
  m_setPlayKick.bPrepared = bPrepares;
  if( bPrepares )
    Log.log( SP_LOG_KICK, "set-play kick prepared; it goes on next cycle" );
  return soc;
}

SoccerCommand Player::setPlayClearBall( ClearBallT type )
{
  VecPosition posShoot;
  double      dEndSpeed = 0.0;
  if( !getClearBallKick( type, SIDE_ILLEGAL, nullptr, &posShoot, &dEndSpeed ) )
    return SoccerCommand( CMD_ILLEGAL );
  return setPlayKickTo( posShoot, dEndSpeed );
}

bool Player::isSetPlayKickPrepared( ) const
{
  const PlayModeT pm = WM->getPlayMode( );
  return m_setPlayKick.bPrepared &&
         m_setPlayKick.iCycle == WM->getCurrentCycle( ) - 1 &&
         ( pm == PM_PLAY_ON || pm == m_setPlayKick.pm ) &&
         WM->isBallKickable( );
}

SoccerCommand Player::finishSetPlayKick( )
{
  Log.log( SP_LOG_KICK, "finish the set-play kick to (%f,%f) at %f",
           m_setPlayKick.posTarget.getX( ), m_setPlayKick.posTarget.getY( ),
           m_setPlayKick.dEndSpeed );
  return kickTo( m_setPlayKick.posTarget, m_setPlayKick.dEndSpeed, KICK_NOW,
                 nullptr );
}

// The fault free kick and the corner kick come from three kick distances
// behind the ball as seen from the aim, around the ball when the agent
// stands on its far side.
SoccerCommand Player::setPlayApproachBehindAim( SetPlayKickT kind,
                                                VecPosition posAim )
{
  const bool        bFault   = kind == SPK_FAULT_FREE_KICK;
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  const double      dMaxKick = SS->getMaximalKickDist( );
  const AngDeg      angAim   = ( posAim - posBall ).getDirection( );
  const VecPosition posBehind = posBall + VecPosition::getVecPositionFromPolar(
    SP_APPROACH_BEHIND * dMaxKick, ( posBall - posAim ).getDirection( ) );

  AngDeg angToBall = ( posBall - posAgent ).getDirection( ) - angAim;
  if( bFault )
    angToBall = VecPosition::normalizeAngle( angToBall );
  const double dSmall = bFault ? SP_FAULT_APPROACH_ANGLE
                               : SP_CORNER_APPROACH_ANGLE;
  if( posAgent.getDistanceTo( posBehind ) < dMaxKick ||
      std::fabs( angToBall ) < dSmall )
  {
    if( chooseDeadBallTeammate( ) != WM->getAgentObjectType( ) )
      return SoccerCommand( CMD_ILLEGAL );
    if( !bFault )
      Log.log( 850, "isFreeKickintercept" );
    return adjustKickerDashPower( intercept( false ) );
  }

  AngDeg angSide = ( posAgent - posBall ).getDirection( ) - angAim;
  if( bFault )
    angSide = VecPosition::normalizeAngle( angSide );
  const AngDeg angFar = bFault ? std::fabs( angSide ) : angSide;
  if( angFar > SP_FAR_SIDE_ANGLE )
  {
    if( bFault )
      Log.log( 853, "angle > 90: moveToPos posTargetPostion" );
    return setPlayKickerWalkTo( posBehind );
  }
  const double dLineMargin = bFault ? SP_FAULT_LINE_MARGIN * dMaxKick : dMaxKick;
  if( Line::makeLineFromTwoPoints( posAgent, posBehind )
        .getDistanceWithPoint( posBall ) > dLineMargin )
  {
    if( bFault )
      Log.log( 853, "lAgentToTargetPostion.getDistanceWithPoint < 1.1: "
                    "moveToPos posTargetPostion" );
    return setPlayKickerWalkTo( posBehind );
  }
  if( bFault )
    Log.log( 853, "else: moveToPos posTargetPostion+90" );
  return setPlayKickerWalkTo(
    posBall + VecPosition::getVecPositionFromPolar(
                SP_APPROACH_BEHIND * dMaxKick,
                angAim + SP_FAR_SIDE_ANGLE * sign( angSide ) ) );
}

// The free kick and the kick-in walk straight to the ball when behind it,
// else around it to the point just behind it.
SoccerCommand Player::setPlayWalkAroundBall( VecPosition posAim )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  const double      dMaxKick = SS->getMaximalKickDist( );
  const AngDeg angDiff = VecPosition::normalizeAngle(
    ( posBall - posAgent ).getDirection( ) - ( posAim - posBall ).getDirection( ) );
  if( std::fabs( angDiff ) <= SP_SETTLE_ANGLE )
    return setPlayKickerWalkTo( posBall );
  return adjustKickerDashPower( getOverObstaclesAction(
    Circle( posBall, dMaxKick ),
    posBall + VecPosition::getVecPositionFromPolar(
                SP_AROUND_BALL_BEHIND * dMaxKick,
                ( posBall - posAim ).getDirection( ) ) ) );
}

SoccerCommand Player::freeKickPass( VecPosition posReceiver )
{
  const VecPosition posBall = WM->getBallPos( );
  const double      dBallY  = posBall.getY( );
  const double      dSide   = signOfY( dBallY );
  if( std::fabs( dBallY ) <= SP_FREE_KICK_SIDE_Y )
  {
    Log.log( 931, "freeball kick to takeBallTeammate" );
    return setPlayKickTo( posReceiver, SP_FREE_KICK_SPEED );
  }

  VecPosition posKick( posReceiver.getX( ), SP_FREE_KICK_LINE_Y * dSide );
  if( std::fabs( posReceiver.getY( ) + SP_FREE_KICK_RECEIVER_Y * dSide ) >
      std::fabs( dBallY ) )
    posKick.setY( dBallY );
  if( std::fabs( posKick.getY( ) ) > SP_FREE_KICK_LINE_Y )
    posKick.setY( SP_FREE_KICK_LINE_Y * dSide );

  const VecPosition posLaneEnd = posKick + VecPosition::getVecPositionFromPolar(
    SP_FREE_KICK_CONE_AHEAD, ( posKick - posBall ).getDirection( ) );
  if( WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, SP_FREE_KICK_CONE, posBall,
                            posLaneEnd ) != 0 ||
      posBall.getX( ) >= SP_FREE_KICK_DIRECT_X )
  {
    Log.log( 931, "freeball kick to takeBallTeammate" );
    return setPlayKickTo( posReceiver, SP_FREE_KICK_SPEED );
  }

  Log.log( 931, "freeball kick over takeBallTeammate poskick %.2f %.2f",
           posKick.getX( ), posKick.getY( ) );
  const bool   bWide = std::fabs( dBallY ) > SP_SIDE_KICK_WIDE_Y;
  const AngDeg ang   = bWide ? SP_SIDE_KICK_WIDE_ANG : SP_SIDE_KICK_ANG;
  const double dSpeed =
    posBall.getX( ) >= SP_SIDE_KICK_SLOW_X && !bWide ? SP_SIDE_KICK_SLOW
                                                     : SP_SIDE_KICK_FAST;
  return setPlayKickTo( posBall + VecPosition::getVecPositionFromPolar(
                          SP_SIDE_KICK_LENGTH, ang * signOfY( -dBallY ) ),
                        dSpeed );
}

SoccerCommand Player::kickInPass( VecPosition posReceiver )
{
  const VecPosition posBall = WM->getBallPos( );
  const double      dBallX  = posBall.getX( );
  const double      dBallY  = posBall.getY( );
  const VecPosition posAlongLine = posBall +
    VecPosition::getVecPositionFromPolar(
      SP_SIDE_KICK_LENGTH, SP_SIDE_KICK_WIDE_ANG * signOfY( -dBallY ) );

  if( WM->getAgentGlobalPosition( ).getDistanceTo( posReceiver ) < SP_KICK_IN_NEAR )
  {
    if( dBallX >= SP_KICK_IN_FRONT_X )
      return setPlayKickTo( posReceiver, SP_KICK_IN_NEAR_SPEED );
    if( dBallX >= SP_KICK_IN_MIDDLE_X )
      return setPlayKickTo( posAlongLine, SP_KICK_IN_SLOW );
    return setPlayKickTo( posAlongLine, SP_KICK_IN_FAST );
  }
  if( dBallX < SP_KICK_IN_FAR_X )
  {
    const double dX9 =
      WM->getStrategicPosition( OBJECT_TEAMMATE_9, FT_ILLEGAL ).getX( );
    return setPlayKickTo(
      posBall + VecPosition::getVecPositionFromPolar(
                  dX9 - dBallX, -SP_KICK_IN_FAR_ANG * signOfY( dBallY ) ),
      SP_KICK_IN_FAR_SPEED );
  }
  return setPlayKickTo( VecPosition( SP_KICK_IN_GOAL_X,
                                     SP_KICK_IN_GOAL_Y * signOfY( dBallY ) ),
                        SP_KICK_IN_FAR_SPEED );
}

SoccerCommand Player::isKickOffUsAction( )
{
  const ObjectT objClosest = WM->getClosestInSetTo(
    OBJECT_SET_TEAMMATES, OBJECT_BALL, nullptr, SP_KICK_OFF_CONF );
  if( !WM->isConfidenceGood( OBJECT_BALL ) )
    return searchBall( );
  if( WM->isBallKickable( ) )
    return SoccerCommand( CMD_KICK, SS->getMaxPower( ), SP_KICK_OFF_ANGLE );
  if( objClosest == WM->getAgentObjectType( ) )
    return adjustKickerDashPower( intercept( false ) );
  const AngDeg angBall =
    ( WM->getBallPos( ) - WM->getAgentGlobalPosition( ) ).getDirection( );
  if( angBall - WM->getAgentGlobalBodyAngle( ) > SP_FACE_TOLERANCE )
    return turnBodyToObject( OBJECT_BALL );
  return idleTurn( );
}

// ------------------------------------------------- receiver positions

// The direction from the ball to the receiver's point: the default target
// of the kicker, or (bRunTarget) the run target of the receiver.
AngDeg Player::getTakeBallDirection( bool bRunTarget )
{
  const VecPosition posBall = WM->getBallPos( );
  const double dX    = posBall.getX( );
  const double dAbsY = std::fabs( posBall.getY( ) );
  const double dSide = signOfY( posBall.getY( ) );
  auto towards = [&posBall]( double dTargetX, double dTargetY ) {
    return ( VecPosition( dTargetX, dTargetY ) - posBall ).getDirection( );
  };

  if( WM->isBackPassThem( PM_ILLEGAL ) )
    return towards( SP_FRONT_ZONE_X, 0 );
  if( dAbsY > SP_SIDE_LINE_Y )
  {
    if( !bRunTarget && dX < SP_OWN_CORNER_X )
    {
      Log.log( 931, "run to opp goalie" );
      return towards( SP_FIELD_HALF_X, 0 );
    }
    if( dX > SP_THEIR_CORNER_X )
    {
      Log.log( 931, "run to 42.0" );
      return towards( SP_CORNER_AIM_X, 0 );
    }
    Log.log( 931, "run to 20.0" );
    if( dAbsY <= SP_FAR_SIDE_LINE_Y )
      return -( bRunTarget ? SP_RUN_SIDE_ANG : SP_DEFAULT_SIDE_ANG ) * dSide;
    return -SP_WIDE_SIDE_ANG * dSide;
  }
  if( dX > SP_FRONT_ZONE_X )
  {
    const VecPosition posAreaCorner( SP_THEIR_CORNER_X, SP_PENALTY_AREA_Y * dSide );
    if( posBall.getDistanceTo( posAreaCorner ) < SS->getMaximalKickDist( ) )
      return towards( SP_FRONT_ZONE_X, 0 );
    return towards( SP_THEIR_CORNER_X, 0 );
  }
  if( dX >= -SP_THEIR_CORNER_X )
    return towards( SP_FIELD_HALF_X, 0 );
  return 0.0;
}

VecPosition Player::getTakeBallDefaultPosition( )
{
  return WM->getBallPos( ) + VecPosition::getVecPositionFromPolar(
    SP_TAKE_BALL_DIST, getTakeBallDirection( false ) );
}

std::vector<VecPosition> Player::getTakeBallTeammatePosition( )
{
  const VecPosition posBall  = WM->getBallPos( );
  const double      dMaxKick = SS->getMaximalKickDist( );
  const AngDeg      ang      = getTakeBallDirection( true );
  VecPosition pos = posBall + VecPosition::getVecPositionFromPolar(
    SP_TAKE_BALL_DIST, ang );

  const double dOffsideX = WM->getOffsideX( true );
  if( pos.getX( ) > dOffsideX )
    pos.setX( dOffsideX - SP_OFFSIDE_MARGIN );
  if( std::fabs( pos.getY( ) ) > SP_RUN_MAX_Y )
    pos.setY( SP_RUN_CLIPPED_Y * sign( pos.getY( ) ) );
  if( std::fabs( pos.getX( ) ) > SP_RUN_MAX_X )
    pos.setX( SP_RUN_CLIPPED_X * sign( pos.getX( ) ) );

  if( WM->isKickInUs( PM_ILLEGAL ) )
  {
    const ObjectT objReceiver = getTakeBallReceiver( );
    if( objReceiver != OBJECT_ILLEGAL )
    {
      const double dReceiverX =
        WM->getStrategicPosition( objReceiver, FT_ILLEGAL ).getX( );
      if( pos.getX( ) < dReceiverX - SP_KICK_IN_BEHIND )
        pos.setX( dReceiverX - SP_KICK_IN_BACK );
    }
  }

  const VecPosition posLaneEnd = pos + VecPosition::getVecPositionFromPolar(
    SP_RUN_CONE_AHEAD * dMaxKick, ( pos - posBall ).getDirection( ) );
  const VecPosition posKickerSpot = posBall +
    VecPosition::getVecPositionFromPolar( SP_KICKER_SPOT, ang );
  const bool bFree =
    WM->getNrInSetInCone( OBJECT_SET_OPPONENTS, SP_RUN_CONE, posBall,
                          posLaneEnd ) == 0 &&
    std::fabs( pos.getX( ) ) < SP_FIELD_HALF_X &&
    WM->getAgentGlobalPosition( ).getDistanceTo( posKickerSpot ) >
      SP_KICKER_SPOT_DIST;
  if( !bFree )
    pos = posBall + VecPosition::getVecPositionFromPolar(
      SP_TAKE_BALL_DIST,
      ( VecPosition( SP_FIELD_HALF_X, 0 ) - posBall ).getDirection( ) );

  if( WM->isFreeKickUs( PM_ILLEGAL ) && posBall.getX( ) < SP_PENALTY_AREA_X &&
      std::fabs( posBall.getY( ) ) >= SP_PENALTY_AREA_Y )
    pos.setY( SP_BESIDE_AREA_RUN_Y * signOfY( posBall.getY( ) ) );
  return std::vector<VecPosition>( 1, pos );
}

// --------------------------------------------------------- non-kickers

SoccerCommand Player::NotKickDeadBallAction( )
{
  const std::vector<ObjectT>     vecReceivers = getTakeBallTeammate( );
  const std::vector<VecPosition> vecRuns      = getTakeBallTeammatePosition( );
  const VecPosition posBall   = WM->getBallPos( );
  const ObjectT     objKicker = chooseDeadBallTeammate( );

  if( !WM->isConfidenceVeryGood( OBJECT_BALL ) )
    return searchBall( );
  if( WM->isGoalKickUs( PM_ILLEGAL ) )
    return isGoalKickUsAction( );

  const bool bFreeKick = WM->isFreeKickUs( PM_ILLEGAL );
  if( bFreeKick )
  {
    const ObjectT objGoalie  = WM->getOwnGoalieType( );
    const ObjectT objClosest = WM->getClosestInSetTo(
      OBJECT_SET_TEAMMATES, OBJECT_BALL, nullptr, PS->getPlayerHighConfThr( ) );
    if( ( objGoalie != OBJECT_ILLEGAL && objClosest == objGoalie ) ||
        isInOwnPenaltyBox( posBall ) )
      return playerRunWhenGoaliePlayFreeKick( );
  }
  else if( objKicker == OBJECT_ILLEGAL )
  {
    if( WM->getAgentGlobalPosition( ).getDistanceTo(
          WM->getStrategicPosition( -1, FT_ILLEGAL ) ) >
        SP_HOLD_FAR * SS->getMaximalKickDist( ) )
      return setPlayWalkTo( WM->getStrategicPosition( -1, FT_ILLEGAL ) );
    return setPlayHalfFacing( SP_HALF_FACING, SP_HALF_FACING, true );
  }

  // Entry i of the run targets belongs to entry i of the receivers.
  SoccerCommand soc;
  for( size_t i = 0; i < vecReceivers.size( ); i++ )
  {
    const bool        bHasRun = i < vecRuns.size( );
    const VecPosition posRun  = bHasRun ? vecRuns[i] : posBall;
    soc = bFreeKick ? notKickFreeKickEntry( vecReceivers[i], posRun, bHasRun )
                    : notKickOtherEntry( vecReceivers[i], posRun, bHasRun );
  }
  return soc;
}

// One receiver entry during an own free kick.
SoccerCommand Player::notKickFreeKickEntry( ObjectT objReceiver,
                                            VecPosition posRun, bool bHasRun )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posStrat = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const double      dMaxKick = SS->getMaximalKickDist( );

  if( objReceiver != WM->getAgentObjectType( ) || !bHasRun )
  {
    if( posAgent.getDistanceTo( posStrat ) > SP_HOLD_FAR * dMaxKick )
      return setPlayWalkTo( posStrat );
    return setPlayHalfFacing( SP_FREE_KICK_FACING, SP_FREE_KICK_FACING, true );
  }

  if( WM->getNrInSetInCircle( OBJECT_SET_TEAMMATES_NO_GOALIE,
                              Circle( posRun, SP_CROWD_RADIUS ) ) >=
      SP_CROWD_COUNT )
  {
    Log.log( 853, "Move to StrategicPosition" );
    if( posAgent.getDistanceTo( posStrat ) > SP_HOLD_CROWDED * dMaxKick )
      return setPlayWalkTo( posStrat );
    return setPlayHalfFacing( SP_FREE_KICK_FACING, SP_FREE_KICK_FACING, true );
  }
  Log.log( 853, "Move to posTakeBallTeammatePosition x:%f y:%f", posRun.getX( ),
           posRun.getY( ) );
  if( posAgent.getDistanceTo( posRun ) > dMaxKick )
    return setPlayWalkTo( posRun );
  return setPlayHalfFacing( SP_HALF_FACING, SP_FREE_KICK_FACING, true );
}

// One receiver entry during a kick-in, corner kick, kick-off or a free kick
// for an opponents' fault.
SoccerCommand Player::notKickOtherEntry( ObjectT objReceiver,
                                         VecPosition posRun, bool bHasRun )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posStrat = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const double      dMaxKick = SS->getMaximalKickDist( );

  if( objReceiver == WM->getAgentObjectType( ) && bHasRun )
  {
    if( posAgent.getDistanceTo( posRun ) > dMaxKick )
      return adjustDashPowerForPosition(
        moveToPos( posRun, SP_RUN_TURN_ANGLE, 0, false, 1 ) );
    return setPlayHalfFacing( SP_HALF_FACING, SP_HALF_FACING, true );
  }
  const double dHold = objReceiver == OBJECT_ILLEGAL ? SP_HOLD_FAR * dMaxKick
                                                     : dMaxKick;
  if( posAgent.getDistanceTo( posStrat ) > dHold )
    return setPlayWalkTo( posStrat );
  return setPlayHalfFacing( SP_HALF_FACING, SP_HALF_FACING, true );
}

SoccerCommand Player::playerRunWhenGoaliePlayFreeKick( )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posStrat = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const PlayerT     pt       = WM->getPlayerType( OBJECT_ILLEGAL );
  const int         iNr      = WM->getPlayerNumber( );
  const double      dMaxKick = SS->getMaximalKickDist( );

  VecPosition posTarget;
  double      dNear;
  if( isDefenderRole( pt ) && iNr == 6 )
  {
    posTarget = SP_GOALIE_FK_WING;
    dNear     = dMaxKick;
  }
  else if( isDefenderRole( pt ) )
  {
    posTarget = VecPosition( SP_GOALIE_FK_DEF_X,
                             SP_GOALIE_FK_DEF_Y * posStrat.getY( ) );
    if( posAgent.getDistanceTo( posTarget ) > SP_GOALIE_FK_DEF_NEAR )
      return setPlayWalkTo( posTarget );
    if( WM->getCurrentCycle( ) % SP_GOALIE_FK_SCAN_CYCLE == 0 )
      return scanFieldWithBody( );
    return setPlayHalfFacing( SP_HALF_FACING, SP_HALF_FACING, false );
  }
  else if( isAttackerRole( pt ) )
  {
    const double dY = iNr == 11 ? SP_GOALIE_FK_ATT_Y : posStrat.getY( );
    const double dLineX = WM->getOffsideX( false ) - SP_OFFSIDE_MARGIN;
    posTarget = posAgent.getX( ) < dLineX ? VecPosition( posStrat.getX( ), dY )
                                          : VecPosition( dLineX, dY );
    dNear     = SP_GOALIE_FK_NEAR * dMaxKick;
  }
  else if( iNr == 7 )
  {
    posTarget = VecPosition( posStrat.getX( ) - SP_GOALIE_FK_SEVEN_X,
                             SP_GOALIE_FK_SEVEN_Y );
    dNear     = dMaxKick;
  }
  else
  {
    posTarget = VecPosition( posStrat.getX( ),
                             posStrat.getY( ) - SP_GOALIE_FK_SHIFT_Y );
    dNear     = SP_GOALIE_FK_NEAR * dMaxKick;
  }
  if( posAgent.getDistanceTo( posTarget ) > dNear )
    return setPlayWalkTo( posTarget );
  return setPlayHalfFacing( SP_HALF_FACING, SP_HALF_FACING, false );
}

// ------------------------------------------------------- own goal kick

SoccerCommand Player::isGoalKickUsAction( )
{
  const VecPosition posStrat = WM->getStrategicPosition( -1, FT_ILLEGAL );
  const PlayerT     pt = WM->getPlayerType( WM->getAgentObjectType( ) );
  if( !isDefenderRole( pt ) )
  {
    const double dFactor =
      pt == PT_MIDFIELDER_WING ? GK_WING_MIDFIELD_Y : GK_OUTFIELD_Y;
    return goalKickOutfield( VecPosition( posStrat.getX( ) - GK_OUTFIELD_BACK,
                                          dFactor * posStrat.getY( ) ) );
  }

  const bool bDesignated = WM->getPlayerNumber( ) ==
                           ( WM->getBallPos( ).getY( ) >= 0 ? 2 : 6 );
  const VecPosition posRun = bDesignated
    ? VecPosition( GK_WING_X, GK_WING_Y *
                   signOfY( WM->getAgentGlobalPosition( ).getY( ) ) )
    : VecPosition( GK_DEFENDER_X, GK_DEFENDER_Y * posStrat.getY( ) );
  return goalKickDefender( posRun, bDesignated );
}

SoccerCommand Player::goalKickDefender( VecPosition posRun, bool bDesignated )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  const double      dMaxKick = SS->getMaximalKickDist( );
  const double      dSide    = signOfY( posBall.getY( ) );

  if( WM->isBallKickable( ) )
  {
    // Once it has kicked the goal-kick ball and dashed since, it leaves the
    // ball to the others: a second touch would be the kicker's fault.
    if( bDesignated && !isBallLeftToOthers( ) &&
        posBall.getDistanceTo( VecPosition(
          GK_SPOT_X, GK_DRIBBLE_SPOT_Y * dSide ) ) > GK_DRIBBLE_DIST )
    {
      Log.log( 853, "defender dribble" );
      return getFinalKickableCommand( );
    }
    return setPlayWalkTo( posRun );
  }

  const double dGoalieToBall =
    WM->getGlobalPosition( OBJECT_TEAMMATE_1 ).getDistanceTo( posBall );
  const bool bNotTaken =
    dGoalieToBall < GK_GOALIE_NEAR * dMaxKick ||
    posBall.getDistanceTo( VecPosition( GK_SPOT_X, GK_SPOT_Y * dSide ) ) < dMaxKick;
  if( posAgent.getDistanceTo( posRun ) > dMaxKick && bNotTaken )
  {
    Log.log( 853, "when goal kick defender moveToPos -PENALTY_X + 3.5" );
    return setPlayWalkTo( posRun );
  }

  if( bDesignated )
  {
    const bool bFastest =
      WM->getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL ) ==
      WM->getAgentObjectType( );
    const bool bComing =
      std::fabs( WM->getBallDirection( ) -
                 ( posAgent - posBall ).getDirection( ) ) < GK_COMING_ANGLE;
    if( ( bFastest && bComing ) || dGoalieToBall > GK_GOALIE_NEAR * dMaxKick )
    {
      Log.log( 852, "goalkickus intercept" );
      return intercept( false );
    }
  }

  const AngDeg ang = GK_DEFENDER_FACING * ( posBall - posAgent ).getDirection( );
  if( std::fabs( ang - WM->getAgentGlobalBodyAngle( ) ) > SP_FACE_TOLERANCE )
  {
    Log.log( 852, "turnBodyTo newangel" );
    return turnBodyToPoint(
      posAgent + VecPosition::getVecPositionFromPolar( SP_FACING_STEP, ang ), 1 );
  }
  if( posAgent.getDistanceTo( posRun ) > GK_IN_PLACE * dMaxKick )
    return setPlayWalkTo( posRun );
  return idleTurn( );
}

SoccerCommand Player::goalKickOutfield( VecPosition posRun )
{
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  const VecPosition posBall  = WM->getBallPos( );
  if( posAgent.getDistanceTo( posRun ) >
      GK_OUTFIELD_NEAR + std::fabs( posAgent.getX( ) - posBall.getX( ) ) /
                           GK_OUTFIELD_PER_X )
    return setPlayWalkTo( posRun );
  const AngDeg ang = GK_OUTFIELD_FACING * ( posBall - posAgent ).getDirection( );
  if( std::fabs( ang - WM->getAgentGlobalBodyAngle( ) ) > SP_FACE_TOLERANCE )
    return turnBodyToPoint(
      posAgent + VecPosition::getVecPositionFromPolar( SP_FACING_STEP, ang ), 1 );
  return idleTurn( );
}

#endif  // KVO_COACH
