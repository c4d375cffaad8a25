// The defence of the agent against the opponent with the ball: the
// one-on-one (intercept, tackle, block the central pass, goal-side marking,
// shepherding turn), the decision whether a defender joins in, and the
// threat-based marking scheme of the defenders with its neck policy.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "ActHandler.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>

namespace
{
const int LOG_DEFENSE = 730;   // the log level of defence and marking

// The ball's distance to pl is below dFactor times pl's maximal kick
// distance.
bool isBallNearerThan( const WorldModel *wm, ObjectT pl, double dFactor )
{
  // The kick distance is that of pl himself, so the limit fits each player's own reach. A factor
  // slightly above 1 also accepts a ball just outside it.
  return wm->getBallPos( ).getDistanceTo( wm->getGlobalPosition( pl ) ) <
         dFactor * wm->getMaximalKickDist( pl );
}

int playerNumber( ObjectT o )
{
  // The index counts from 0 and shirt numbers from 1; the log shows the latter.
  return SoccerTypes::getIndex( o ) + 1;
}

// The smallest distance to a threat's reference point that is used: an
// opponent standing on it is the greatest threat, not an infinite one.
const double THREAT_MIN_DIST = 0.1;

// The current server calls a won tackle a foul when an opponent who can
// kick the ball stands between the tackler and the ball, no farther from
// him than the ball, within both players' sizes of the line to it, his
// body turned within 90 degrees of that line, and has dashed in this or
// the last cycle. The agent cannot see a dash, so it assumes one; its
// view of the others is noisy, so it keeps these margins. An opponent
// whose body direction is not recent may face any way.
const double FOUL_DIST_MARGIN = 0.1;  // metres
const double FOUL_BODY_MARGIN = 5.0;  // degrees
const int    FOUL_BODY_RECENT = 2;    // cycles

// Whether an opponent at posOpp stands where a tackle from posMe at the
// ball at posBall would charge him, by the positions alone (body aside).
bool isInChargePlace( VecPosition posMe, VecPosition posBall,
                      VecPosition posOpp, double dSizes )
{
  // The opponent is turned into a frame with the tackler at the origin and the ball on the
  // positive x axis. From (0, 0) with the ball at (0, 2), an opponent at (0.3, 1) becomes (1,
  // -0.3): one metre along the line and 0.3 beside it. The three tests then read directly as not
  // farther than the ball, not behind the tackler, and near the line.
  const AngDeg angLine = ( posBall - posMe ).getDirection( );
  VecPosition  posRel  = posOpp - posMe;
  posRel.rotate( -angLine );
  return posRel.getMagnitude( ) <=
           posMe.getDistanceTo( posBall ) + FOUL_DIST_MARGIN &&
         posRel.getX( ) >= -FOUL_DIST_MARGIN &&
         std::fabs( posRel.getY( ) ) <= dSizes + FOUL_DIST_MARGIN;
}
}

// ------------------------------------------------------------ helpers

bool Player::isStaminaBelowMargin( double dMargin ) const
{
  // The base is the stamina level under which recovery starts to drop; dMargin is kept on top of
  // it. With settings of 0.3 and 8000, a margin of 400 makes the limit 2800.
  return WM->getAgentStamina( ).getStamina( ) <
         SS->getRecoverDecThr( ) * SS->getStaminaMax( ) + dMargin;
}

// Commands other than a dash, and dashes above the margin, come back unchanged. soc is a copy, so
// callers must use the returned command.
SoccerCommand Player::scaleDashWhenTired( SoccerCommand soc, double dMargin,
                                          double dFactor ) const
{
  if( soc.commandType == CMD_DASH && isStaminaBelowMargin( dMargin ) )
    soc.dPower *= dFactor;
  return soc;
}

// ------------------------------------------------------- the one-on-one

SoccerCommand Player::vaskel1v1( )
{
  // The choices run from best to last resort: reach the ball first, tackle, block the pass to the
  // middle, then face the opponent. Each is tried only when those before it did not apply.
  const ObjectT fastestAll = WM->getFastestInSetTo( OBJECT_SET_PLAYERS,
                                                    OBJECT_BALL );
  if( fastestAll != OBJECT_ILLEGAL && fastestAll == WM->getAgentObjectType( ) )
  {
    Log.log( LOG_DEFENSE, "i am fastest of all, so intercept" );
    return intercept( false );
  }

  const double dProb    = WM->getProbTackleSucceeds( OBJECT_ILLEGAL, 0,
                                                     nullptr );
  const int    iExpires = WM->getTackleExpires( OBJECT_ILLEGAL );
  Log.log( LOG_DEFENSE, "tackle prob(%.2f), expires(%d)", dProb, iExpires );
  // A tackle needs a success chance of at least 0.8, and no earlier tackle may still be holding
  // the agent. tackleOrIntercept then makes the final choice.
  if( dProb >= 0.8 && iExpires == 0 )
    return tackleOrIntercept( fastestAll );

  SoccerCommand soc;
  // blockCentralPass sets soc only when it returns true.
  if( blockCentralPass( soc ) )
    return soc;

  // If a teammate is first at the ball, or no fastest player is known, there is no opponent to
  // face and the illegal command tells the caller so.
  if( !SoccerTypes::isOpponent( fastestAll ) )
    return SoccerCommand( CMD_ILLEGAL );
  return oneOnOneOpponent( fastestAll );
}

SoccerCommand Player::tackleOrIntercept( ObjectT fastestAll )
{
  const double dConf = WM->getConfidence( OBJECT_BALL );
  // A tackle is considered only against an opponent who has the ball within 1.2 times his kick
  // distance, and only on a view received in this very cycle. An older ball position could let the
  // tackle miss.
  if( SoccerTypes::isOpponent( fastestAll ) &&
      isBallNearerThan( WM, fastestAll, 1.2 ) &&
      WM->getCurrentTime( ) == WM->getTimeLastSeeMessage( ) &&
      dConf >= 0.98 )
  {
    const ObjectT charged = getOpponentChargedByTackle( );
    // Even a promising tackle is dropped when it would count as a foul; the agent goes for the
    // ball instead.
    if( charged != OBJECT_ILLEGAL )
    {
      Log.log( LOG_DEFENSE, "tackle would charge opponent(%d), intercept",
               playerNumber( charged ) );
      return intercept( false );
    }
    Log.log( LOG_DEFENSE, "tackle, ball_conf(%.2f)", dConf );
    return tackle( );
  }
  Log.log( LOG_DEFENSE, "opponent not control ball, intercept" );
  return intercept( false );
}

ObjectT Player::getOpponentChargedByTackle( ) const
{
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  const VecPosition posBall = WM->getBallPos( );
  const AngDeg      angLine = ( posBall - posMe ).getDirection( );
  ObjectT           charged = OBJECT_ILLEGAL;
  int               iIndex;
  // One charged opponent is enough, so the loop ends with the first. The iteration is closed after
  // the loop on both ways out.
  for( ObjectT o = WM->iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS,
                                           PS->getPlayerConfThr( ) );
       o != OBJECT_ILLEGAL && charged == OBJECT_ILLEGAL;
       o = WM->iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS,
                                  PS->getPlayerConfThr( ) ) )
  {
    const VecPosition posOpp = WM->getGlobalPosition( o );
    // Opponents who cannot kick the ball are passed over before their body direction is looked at,
    // and so are those standing away from the tackler's line to the ball.
    if( posOpp.getDistanceTo( posBall ) >
          WM->getMaximalKickDist( o ) + FOUL_DIST_MARGIN ||
        !isInChargePlace( posMe, posBall, posOpp,
                          WM->getPlayerSize( o ) + WM->getPlayerSize( ) ) )
      continue;
    const AngDeg angBody = WM->getGlobalBodyAngle( o );
    const int    iAge    = WM->getCurrentTime( ) - WM->getTimeGlobalAngles( o );
    const AngDeg angOff  =
      std::fabs( VecPosition::normalizeAngle( angBody - angLine ) );
    // Doubt counts against the tackle: an unknown body direction, or one 2 or more cycles old, is
    // treated as a charge. Otherwise a body within 95 degrees of the line counts. With the line at
    // 10 degrees, a body at 100 is 90 off and is charged.
    if( angBody == UnknownAngleValue || iAge >= FOUL_BODY_RECENT ||
        angOff <= 90.0 + FOUL_BODY_MARGIN )
      charged = o;
  }
  WM->iterateObjectDone( iIndex );
  return charged;
}

bool Player::blockCentralPass( SoccerCommand &soc )
{
  const PlayerT     pt      = WM->getPlayerType( );
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  // This applies to the sweeper and the wing defenders when the ball is out on a flank, more than
  // 10.67 metres from the middle and between x -48.5 and -34, and has got behind the agent.
  if( ( pt != PT_DEFENDER_SWEEPER && pt != PT_DEFENDER_WING ) ||
      !( posBall.getX( ) > -48.5 && posBall.getX( ) < -34 ) ||
      !( posMe.getX( ) > posBall.getX( ) ) ||
      !( std::fabs( posBall.getY( ) ) > 32.0 / 3.0 ) )
    return false;

  Log.log( LOG_DEFENSE,
           "markCentralPass(): ball in side and behind me, so block possible pass" );
  VecPosition posBlock;
  // posBlock has no useful value unless the first call succeeds, so the distance test must stay
  // second.
  if( getCentralPassBlockPoint( &posBlock ) &&
      posMe.getDistanceTo( posBlock ) > 2.0 )
  {
    Log.log( LOG_DEFENSE, "markCentralPass(): move close to goal" );
    soc = moveToPos( posBlock, 25, 3, false, 1 );
    return true;
  }
  // Reached when the agent is already near the block point or there is none. Within 6 metres of
  // the ball the method returns false and vaskel1v1 goes on to the duel with the opponent.
  if( posMe.getDistanceTo( posBall ) > 6.0 )
  {
    Log.log( LOG_DEFENSE, "markCentralPass(): too far from ball, intercept" );
    soc = intercept( false );
    return true;
  }
  return false;
}

bool Player::getCentralPassBlockPoint( VecPosition *posBlock ) const
{
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  const VecPosition posGoal = WM->getPosOwnGoal( );
  const VecPosition posBall = WM->getBallPos( );
  // The pass is assumed to go from the ball to this point in front of the goal. The agent blocks
  // where his own way to the goal crosses that path.
  const VecPosition posPass( -41.5, 0 );
  // Parallel lines have no block point (the line's own intersection would
  // answer the origin).
  const VecPosition dirMe   = posGoal - posMe;
  const VecPosition dirPass = posPass - posBall;
  // The cross product of the two directions is 0 when they are parallel. (-10, 5) and (4, -2) give
  // 20 - 20 = 0. An agent standing exactly on the goal point has no direction and is caught here
  // too.
  const double dCross = dirMe.getX( ) * dirPass.getY( ) -
                        dirMe.getY( ) * dirPass.getX( );
  if( std::fabs( dCross ) < 1e-9 )
    return false;
  *posBlock = Line::makeLineFromTwoPoints( posMe, posGoal ).getIntersection(
                Line::makeLineFromTwoPoints( posBall, posPass ) );
  return true;
}

SoccerCommand Player::oneOnOneOpponent( ObjectT opp )
{
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  // The agent closes in by stages: first to the point 5 metres goal-side of the opponent, then to
  // the ball. Shepherding starts only within 2 metres of that point, 3 metres of the ball, and
  // with the opponent in control.
  const VecPosition posMark = getMarkingPosition( opp, 5.0, MARK_GOAL );
  if( posMe.getDistanceTo( posMark ) >= 2.0 )
  {
    Log.log( LOG_DEFENSE, "not close enough, so move to first point" );
    return moveToPos( posMark, 25, 3, false, 1 );
  }
  if( posMe.getDistanceTo( WM->getBallPos( ) ) > 3.0 )
  {
    Log.log( LOG_DEFENSE, "in first point try to intercept" );
    return intercept( false );
  }
  // The ball has slipped out of the opponent's reach, so it can be won without a duel.
  if( !isBallNearerThan( WM, opp, 1.1 ) )
  {
    Log.log( LOG_DEFENSE, "opp not control, intercept continue" );
    return intercept( false );
  }
  return shepherdOpponent( opp );
}

SoccerCommand Player::shepherdOpponent( ObjectT opp )
{
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  const AngDeg      angOpp  = ( WM->getGlobalPosition( opp ) - posMe )
                                .getDirection( );
  const AngDeg      angBall = ( WM->getBallPos( ) - posMe ).getDirection( );
  const AngDeg      angBody = WM->getAgentGlobalBodyAngle( );
  // Both signs tell on which side of the line to the opponent something lies. With the opponent at
  // 0 degrees, a body at 30 and a ball at 20 are on the same side, and the agent goes for the
  // ball. With the ball at -20 he has to turn first.
  if( sign( VecPosition::normalizeAngle( angBody - angOpp ) ) ==
      sign( VecPosition::normalizeAngle( angBall - angOpp ) ) )
  {
    Log.log( LOG_DEFENSE, "opp control, ball in our side, intercet continue" );
    return intercept( false );
  }
  Log.log( LOG_DEFENSE, "opp control, ball not in our side, turn" );
  // The new direction is 80 degrees from the opponent, on the side where the ball is. With the
  // opponent at 0, a ball at 40 gives 80 and a ball at -40 gives -80, so the agent can follow him
  // along that side.
  AngDeg angTarget =
    isAngInInterval( angBall, angOpp,
                     VecPosition::normalizeAngle( angOpp + 180 ) )
      ? angOpp + 80 : angOpp - 80;
  angTarget = VecPosition::normalizeAngle( angTarget );
  // Only the direction of this point matters; one metre is enough to express it.
  return turnBodyToPoint(
    posMe + VecPosition::getVecPositionFromPolar( 1.0, angTarget ), 1 );
}

// ------------------------------------------- whether a defender joins in

bool Player::shouldIMark( SoccerCommand &soc )
{
  const ObjectT fastestTeam =
    WM->getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL );
  const ObjectT fastestAll = WM->getFastestInSetTo( OBJECT_SET_PLAYERS,
                                                    OBJECT_BALL );
  // With a teammate first at the ball there is nothing to defend. An unknown fastest player passes
  // this test, and the helpers check for it where they need him.
  if( SoccerTypes::isTeammate( fastestAll ) )
    return false;
  if( fastestTeam == OBJECT_ILLEGAL )
  {
    Log.log( LOG_DEFENSE, "fastest team is null" );
    return false;
  }
  if( fastestTeam == OBJECT_TEAMMATE_1 )
  {
    Log.log( LOG_DEFENSE, "fastest is goalie" );
    return false;
  }
  // Attackers and midfielders keep to their own tasks; joining in is left to the remaining types.
  const PlayerT ptMe = WM->getPlayerType( );
  if( ptMe == PT_ATTACKER_WING || ptMe == PT_ATTACKER ||
      ptMe == PT_MIDFIELDER_CENTER || ptMe == PT_MIDFIELDER_WING )
    return false;

  SoccerCommand socMark;
  // The helper that agrees to join also sets the stamina margin, which is used after the switch.
  double        dMargin = 0.0;
  bool          bMark   = false;
  // The help depends on which teammate is nearest in time to the ball: the sweeper gets support
  // from the others, a wing or central defender from the sweeper. With any other type in front,
  // nobody joins.
  switch( WM->getPlayerType( fastestTeam ) )
  {
    case PT_DEFENDER_SWEEPER:
      bMark = helpSweeper( fastestTeam, fastestAll, socMark, dMargin );
      break;
    case PT_DEFENDER_WING:
    case PT_DEFENDER_CENTRAL:
      bMark = sweeperAugmentsMark( fastestAll, socMark, dMargin );
      break;
    default:
      Log.log( LOG_DEFENSE, "no mark" );
      return false;
  }
  if( !bMark )
    return false;
  // A dash is cut to 70 percent when stamina is below the margin chosen by the helper. soc is set
  // on this path alone, so the caller may use it only after true.
  soc = scaleDashWhenTired( socMark, dMargin, 0.7 );
  return true;
}

bool Player::helpSweeper( ObjectT sweeper, ObjectT fastestAll,
                          SoccerCommand &soc, double &dMargin )
{
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  // With the sweeper drawn out to a ball near the goal line, the wing defender on the same side of
  // the pitch fills the place he left.
  if( posBall.getX( ) < -47 && WM->getPlayerType( ) == PT_DEFENDER_WING &&
      sign( posMe.getY( ) ) == sign( posBall.getY( ) ) )
  {
    Log.log( LOG_DEFENSE, "sweeper 1v1, so i go to his strategic position" );
    const VecPosition posSweeper = WM->getStrategicPosition( sweeper,
                                                             FT_ILLEGAL );
    // Within 1.5 metres the place counts as taken, and the agent faces the ball instead of making
    // small corrections.
    if( posMe.getDistanceTo( posSweeper ) < 1.5 )
      soc = turnBodyToObject( OBJECT_BALL );
    else
      soc = moveToPos( posSweeper, PS->getPlayerWhenToTurnAngle( ), 0,
                       false, 1 );
    dMargin = 800;
    return true;
  }
  // Here the agent is himself close to a ball that has passed him near the own goal, and the
  // fastest player controls it, so a second man joins the duel.
  if( posMe.getDistanceTo( posBall ) < 6.0 &&
      posMe.getX( ) > posBall.getX( ) && posBall.getX( ) < -38 &&
      fastestAll != OBJECT_ILLEGAL && isBallNearerThan( WM, fastestAll, 1.2 ) )
  {
    Log.log( LOG_DEFENSE, "ball behind me, so move close help defend" );
    Log.log( LOG_DEFENSE, "ball behind me, close enough, so mark" );
    soc     = vaskel1v1( );
    dMargin = 400;
    return true;
  }
  return false;
}

bool Player::sweeperAugmentsMark( ObjectT fastestAll, SoccerCommand &soc,
                                  double &dMargin )
{
  const VecPosition posBall = WM->getBallPos( );
  // The sweeper leaves his place only for a ball in a central strip, x between -47 and -36 and
  // less than 15 metres from the middle, that the fastest player already controls.
  if( posBall.getX( ) > -47 && posBall.getX( ) < -36 &&
      std::fabs( posBall.getY( ) ) < 15 && fastestAll != OBJECT_ILLEGAL &&
      isBallNearerThan( WM, fastestAll, 1.2 ) &&
      WM->getPlayerType( ) == PT_DEFENDER_SWEEPER )
  {
    Log.log( LOG_DEFENSE, "sweeper aug mark" );
    soc     = vaskel1v1( );
    dMargin = 400;
    return true;
  }
  return false;
}

// ------------------------------------------------ threat-based marking

double Player::getThreat( ObjectT o )
{
  // Threat is measured from a point 11 metres in front of the goal while the ball is above x -40,
  // and from the goal itself once the ball is deeper.
  const VecPosition posGoal = WM->getPosOwnGoal( );
  const VecPosition posBall = WM->getBallPos( );
  const VecPosition posRef  = posBall.getX( ) > -40
                                ? VecPosition( posGoal.getX( ) + 11, 0 )
                                : posGoal;
  const VecPosition posOpp  = WM->getGlobalPosition( o );
  const double      s       = ( posOpp.getY( ) == posBall.getY( ) ) ? 1 : 0;
  const double      dDist   = std::max( THREAT_MIN_DIST,
                                        posOpp.getDistanceTo( posRef ) );
  // The nearer the opponent to the reference point, the higher the value. With s at 0, a distance
  // of 20 metres gives 0.05 and one of 5 metres gives 0.2. The smallest distance of 0.1 limits it
  // to 10.
  const double      dThreat = ( 1 + 2 * s ) / dDist;
  Log.log( LOG_DEFENSE, "opp(%d) orig(%.4f)", playerNumber( o ), dThreat );
  return dThreat;
}

SoccerCommand Player::markCentralPass( ObjectT opp )
{
  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  const VecPosition posOpp  = WM->getGlobalPosition( opp );
  // Despite its name posBall is a marking point, 1.5 metres from the opponent on the ball's side.
  // posGoal is the one 5 metres away on the goal side.
  const VecPosition posBall = getMarkingPosition( opp, 1.5, MARK_BALL );
  const VecPosition posGoal = getMarkingPosition( opp, 5, MARK_GOAL );
  // If the opponent is nearer to the ball-side point, the agent would lose the race for it. He
  // then secures the goal side first, and moves up to the ball side once he is within 2 metres of
  // that second point.
  if( posOpp.getDistanceTo( posBall ) < posMe.getDistanceTo( posBall ) )
  {
    Log.log( LOG_DEFENSE, "can not get mark ball point" );
    if( posMe.getDistanceTo( posGoal ) < 2.0 )
    {
      Log.log( LOG_DEFENSE, "but already in second point, move closer" );
      return moveToPos( posBall, 25, 3, false, 1 );
    }
    Log.log( LOG_DEFENSE, "only can move to second point" );
    return moveToPos( posGoal, 25, 3, false, 1 );
  }
  Log.log( LOG_DEFENSE, "i can get central pass point" );
  return mark( opp, 1.5, MARK_BALL );
}

// oppList is taken in its own order, so its first entries have priority. The agent gets the first
// opponent to whom no other free defender is nearer. An empty list, or one fully covered by
// others, gives OBJECT_ILLEGAL.
ObjectT Player::chooseOpponentToMark( )
{
  const VecPosition posMe = WM->getAgentGlobalPosition( );
  const ObjectT fastestTeam =
    WM->getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_BALL );
  const std::list<ObjectT> defenders = WM->getDefenderList( );
  for( const std::pair<ObjectT, double> &threat : oppList )
  {
    const ObjectT     opp    = threat.first;
    const VecPosition posOpp = WM->getGlobalPosition( opp );
    const double      dMe    = posMe.getDistanceTo( posOpp );
    Log.log( LOG_DEFENSE, "opp(%d) threaten(%.2f) dist(%.2f)",
             playerNumber( opp ), threat.second, dMe );
    bool bLeftToOther = false;
    for( ObjectT def : defenders )
    {
      // The teammate fastest to the ball is busy with it, so he cannot be counted on to mark, even
      // if he stands nearer.
      if( def == WM->getAgentObjectType( ) ||
          ( fastestTeam != OBJECT_ILLEGAL && def == fastestTeam ) )
        continue;
      const double dDef = WM->getGlobalPosition( def ).getDistanceTo( posOpp );
      Log.log( LOG_DEFENSE, "team(%d) testing_opp(%d) dist(%.2f)",
               playerNumber( def ), playerNumber( opp ), dDef );
      // With defenders A and B at 4 and 6 metres from an opponent, B leaves him to A and tries the
      // next in the list. At equal distance neither gives way.
      if( dDef < dMe )
      {
        bLeftToOther = true;
        break;
      }
    }
    if( !bLeftToOther )
      return opp;
  }
  return OBJECT_ILLEGAL;
}

SoccerCommand Player::doMarkDecision( )
{
  // The choice is kept in a member because doMarkVisualDecision reads it to aim the neck. This
  // decision must therefore run before the visual one in a cycle.
  m_objMarkOpp = chooseOpponentToMark( );
  if( m_objMarkOpp == OBJECT_ILLEGAL )
    return markNoOpponent( );

  const ObjectT     opp     = m_objMarkOpp;
  const VecPosition posOpp  = WM->getGlobalPosition( opp );
  const VecPosition posBall = WM->getBallPos( );
  if( std::fabs( posOpp.getY( ) ) < 14 && posOpp.getX( ) < -42.5 )
    Log.log( LOG_DEFENSE, "he in front of goal" );
  else
    Log.log( LOG_DEFENSE, "mark normal pass" );

  const VecPosition posMark = getMarkingPosition( opp, 1.5, MARK_BALL );
  SoccerCommand     soc     = mark( opp, 1.5, MARK_BALL );
  // With the ball this close to the goal the agent marks however far it takes him from his
  // formation place.
  if( posBall.getX( ) < -45 && std::fabs( posBall.getY( ) ) < 16 )
    Log.log( LOG_DEFENSE, "ball_pos(%.2f, %.2f) danger! mark whatever",
             posBall.getX( ), posBall.getY( ) );
  else
  {
    const VecPosition posForm = WM->getStrategicPosition( );
    const double      dDist   = posMark.getDistanceTo( posForm );
    const bool        bInArea = WM->isInOwnPenaltyArea( posMark );
    // Otherwise the marking point may lie 10 metres from the formation place, or 15 inside the own
    // penalty area. At 12 metres he marks inside the area but not outside it.
    if( ( dDist > 10 && !bInArea ) || ( dDist > 15 && bInArea ) )
    {
      Log.log( LOG_DEFENSE,
               "posMark(%.2f, %.2f) posFormation(%.2f, %.2f) dist(%.2f) too far",
               posMark.getX( ), posMark.getY( ), posForm.getX( ),
               posForm.getY( ), dDist );
      // m_objMarkOpp stays set on this way out, so the neck can still follow the opponent while
      // the body returns to its place.
      return markNoOpponent( );
    }
  }
  soc = scaleDashWhenTired( soc, 200, 0.8 );
  Log.log( LOG_DEFENSE, "i(%d) do mark(%d)", WM->getPlayerNumber( ),
           playerNumber( opp ) );
  return soc;
}

bool Player::isFarFromStrategicPosition( )
{
  const VecPosition posMe = WM->getAgentGlobalPosition( );
  // The slack grows with the distance to the ball along x. An agent at x -30 with the ball at x 10
  // may be 1.5 + 40 / 10 = 5.5 metres off his place.
  const double dSlack = 1.5 + std::fabs( posMe.getX( ) -
                                         WM->getBallPos( ).getX( ) ) / 10;
  return posMe.getDistanceTo( WM->getStrategicPosition( ) ) > dSlack;
}

SoccerCommand Player::markNoOpponent( )
{
  if( isFarFromStrategicPosition( ) )
  {
    Log.log( LOG_DEFENSE, "goto strtegic position" );
    // The way back is not urgent, so a tired agent saves his stamina and just watches the ball.
    // The margin of 800 is larger than the one used for marking.
    if( !isStaminaBelowMargin( 800 ) )
      return moveToPos( WM->getStrategicPosition( ),
                        PS->getPlayerWhenToTurnAngle( ), 0, false, 1 );
    return turnBodyToObject( OBJECT_BALL );
  }
  // In place, the body is turned until the ball is less than 1 degree off. After that the illegal
  // command says that nothing needs doing.
  if( std::fabs( WM->getRelativeAngle( OBJECT_BALL ) ) >= 1 )
  {
    Log.log( LOG_DEFENSE, "watch ball" );
    return turnBodyToObject( OBJECT_BALL );
  }
  return SoccerCommand( CMD_ILLEGAL );
}

void Player::doMarkVisualDecision( SoccerCommand soc )
{
  const ObjectT fastestTeam = WM->getFastestInSetTo( OBJECT_SET_TEAMMATES,
                                                     OBJECT_BALL );
  // One neck command is queued, by priority: the ball, then the marked opponent, then the teammate
  // going for the ball. The side view comes last, when these are all fresh or do not apply.
  if( WM->getConfidence( OBJECT_BALL ) < 0.98 )
  {
    Log.log( LOG_DEFENSE, "mark view watch ball" );
    ACT->putCommandInQueue( turnNeckToObject( OBJECT_BALL, soc ) );
  }
  else if( m_objMarkOpp != OBJECT_ILLEGAL &&
           WM->getConfidence( m_objMarkOpp ) <= 0.97 )
    ACT->putCommandInQueue( turnNeckToObject( m_objMarkOpp, soc ) );
  else if( fastestTeam != OBJECT_ILLEGAL &&
           fastestTeam != WM->getAgentObjectType( ) &&
           WM->getConfidence( fastestTeam ) <= 0.97 )
    ACT->putCommandInQueue( turnNeckToObject( fastestTeam, soc ) );
  else
  {
    Log.log( LOG_DEFENSE, "mark view look oppisite field" );
    const AngDeg angBody = WM->getAgentGlobalBodyAngle( );
    const AngDeg angNeck = WM->getAgentGlobalNeckAngle( );
    // The neck swings to the side it is not on, so that repeated looks cover both. With the body
    // at 0, a neck at 30 leads to a look at -90, and a neck at -30 to one at 90.
    const AngDeg ang =
      isAngInInterval( angNeck, angBody,
                       VecPosition::normalizeAngle( angBody + 180 ) )
        ? angBody - 90 : angBody + 90;
    const VecPosition posLook = WM->getAgentGlobalPosition( ) +
      VecPosition::getVecPositionFromPolar( 1, ang );
    ACT->putCommandInQueue( turnNeckToPoint( posLook, soc ) );
  }
  // A change of view is queued only when another angle is set, so that no needless command is
  // sent.
  if( WM->getAgentViewAngle( ) != VA_NORMAL )
  {
    SoccerCommand socView;
    socView.makeCommand( CMD_CHANGEVIEW, VA_NORMAL, VQ_HIGH );
    ACT->putCommandInQueue( socView );
  }
}

bool Player::isOpponentInFrontOfGoal( ) const
{
  const double dMeX = std::fabs( WM->getAgentGlobalPosition( ).getX( ) );
  int iIndex;
  bool bFound = false;
  for( ObjectT o = WM->iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS,
                                           0.94 );
       o != OBJECT_ILLEGAL && !bFound;
       o = WM->iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, 0.94 ) )
  {
    const VecPosition pos = WM->getGlobalPosition( o );
    // The opponent must be in a strip before the goal, and the agent must not be 2 metres or more
    // deeper than he is. With an opponent at x -42, an agent at -43 qualifies and one at -45 does
    // not.
    bFound = std::fabs( pos.getY( ) ) < 11 && pos.getX( ) < -38 &&
             dMeX < std::fabs( pos.getX( ) ) + 2;
  }
  WM->iterateObjectDone( iIndex );
  return bFound;
}

SoccerCommand Player::doSweeperMarkDecision( )
{
  const ObjectT fastestTeam = WM->getFastestInSetTo( OBJECT_SET_TEAMMATES,
                                                     OBJECT_BALL );
  const ObjectT fastestAll  = WM->getFastestInSetTo( OBJECT_SET_PLAYERS,
                                                     OBJECT_BALL );
  // The sweeper joins when another teammate is already engaged and free to tackle, and the
  // opponent controls the ball in the central strip. If the tackle fails, he is then close enough
  // to take over.
  if( fastestTeam != OBJECT_ILLEGAL &&
      fastestTeam != WM->getAgentObjectType( ) &&
      WM->getTackleExpires( fastestTeam ) == 0 &&
      SoccerTypes::isOpponent( fastestAll ) &&
      isBallNearerThan( WM, fastestAll, 1.1 ) &&
      std::fabs( WM->getGlobalPosition( fastestAll ).getY( ) ) < 15 )
  {
    Log.log( LOG_DEFENSE, "active defender(%d) maybe tackle",
             playerNumber( fastestTeam ) );
    SoccerCommand soc = vaskel1v1( );
    Log.log( LOG_DEFENSE, "cmd(%s)",
             SoccerTypes::getCommandStr( soc.commandType ) );
    return sweeperSavesStamina( soc, 400, "sweeper: i save stamina" );
  }

  const VecPosition posMe   = WM->getAgentGlobalPosition( );
  const VecPosition posBall = WM->getBallPos( );
  // Both players being in the own half, the absolute values compare depth: the agent may be less
  // than 2 metres deeper than the ball. The search for an opponent runs last, after the cheap
  // tests.
  if( std::fabs( posMe.getX( ) ) - std::fabs( posBall.getX( ) ) < 2 &&
      posBall.getX( ) < -40 && isOpponentInFrontOfGoal( ) )
  {
    Log.log( LOG_DEFENSE, "sweeper mark central pass" );
    return sweeperSavesStamina( defendGoalLine( 5.0 ), 400,
                                "sweeper: i save stamina" );
  }

  if( isFarFromStrategicPosition( ) )
  {
    Log.log( LOG_DEFENSE, "in mark goto strtegic position" );
    // As in markNoOpponent, a tired sweeper does not walk back but turns to the ball.
    if( WM->getAgentStamina( ).getStamina( ) >
        SS->getRecoverDecThr( ) * SS->getStaminaMax( ) + 800 )
    {
      SoccerCommand soc = moveToPos( WM->getStrategicPosition( ),
                                     PS->getPlayerWhenToTurnAngle( ), 0,
                                     false, 1 );
      // A ball above x -32 leaves time, so the way back is made at 80 percent even with enough
      // stamina. A deeper ball keeps the full power.
      if( soc.commandType == CMD_DASH && posBall.getX( ) > -32 )
      {
        Log.log( LOG_DEFENSE, "sweeper: i save stamina in mark formation" );
        soc.dPower *= 0.8;
      }
      return soc;
    }
    return turnBodyToObject( OBJECT_BALL );
  }
  if( std::fabs( WM->getRelativeAngle( OBJECT_BALL ) ) > 1 )
  {
    Log.log( LOG_DEFENSE, "in mark watch ball" );
    return turnBodyToObject( OBJECT_BALL );
  }
  // In his place and facing the ball, the sweeper has nothing to do, and the caller receives the
  // illegal command.
  return SoccerCommand( CMD_ILLEGAL );
}

SoccerCommand Player::sweeperSavesStamina( SoccerCommand soc, double dMargin,
                                           const char *strLog ) const
{
  // This follows the same rule as scaleDashWhenTired, with a fixed factor of 0.8 and a log line
  // when the cut is made. A dash of 100 goes out as 80.
  if( soc.commandType == CMD_DASH && isStaminaBelowMargin( dMargin ) )
  {
    Log.log( LOG_DEFENSE, "%s", strLog );
    soc.dPower *= 0.8;
  }
  return soc;
}

#endif
