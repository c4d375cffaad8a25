// The field player's visual policies.

#include "ConcreteVisualPolicy.h"

#include "Formations.h"
#include "WorldModel.h"

// ------------------------------------------------------------ interception

bool InterceptionVisualPolicy::shouldIUseThisPolicy( VisualModeT vm )
{
  return vm == VM_INTERCEPT;
}

void InterceptionVisualPolicy::raiseVisualRequests(
  std::list<VisualRequest> &requests, WorldModel *wm, Formations *,
  SoccerCommand soc )
{
  raiseBall( wm, requests, soc );
  // Without a known opponent there is nobody to look at; a request towards
  // the unknown-position marker would only pull the view off the ball.
  const ObjectT objOpp = wm->getFastestInSetTo( OBJECT_SET_OPPONENTS,
                                                OBJECT_BALL );
  if( objOpp != OBJECT_ILLEGAL )
    raiseTeammate( wm, objOpp, 0.8 * wm->getConfidence( objOpp ), requests,
                   soc );
}

// ------------------------------------------------------------- handle ball

bool HandleBallVisualPolicy::shouldIUseThisPolicy( VisualModeT vm )
{
  return vm == VM_HANDLEBALL;
}

double HandleBallVisualPolicy::getRoleWeight( PlayerT role )
{
  switch( role )
  {
    case PT_ATTACKER:          return 0.8;
    case PT_ATTACKER_WING:     return 0.7;
    case PT_MIDFIELDER_CENTER: return 0.6;
    case PT_MIDFIELDER_WING:   return 0.5;
    default:                   return 0.0;
  }
}

void HandleBallVisualPolicy::raiseVisualRequests(
  std::list<VisualRequest> &requests, WorldModel *wm, Formations *fs,
  SoccerCommand soc )
{
  raiseBall( wm, requests, soc );

  const double dConfThr = 0.88;
  const double dMaxDist = 30.0;
  int iIndex;
  for( ObjectT o = wm->iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES,
                                           dConfThr );
       o != OBJECT_ILLEGAL;
       o = wm->iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES, dConfThr ) )
  {
    // The agent is one of its teammates in the iteration; it does not
    // look at itself.
    if( o == wm->getAgentObjectType( ) ||
        wm->getRelativeDistance( o ) > dMaxDist )
      continue;
    const PlayerT role   = fs != nullptr ? fs->getPlayerType( o )
                                         : wm->getPlayerType( o );
    const double  dWeight = getRoleWeight( role );
    if( dWeight > 0.0 )
      raiseTeammate( wm, o, wm->getConfidence( o ) * dWeight, requests, soc );
  }
  wm->iterateObjectDone( iIndex );
}

// ------------------------------------------------------------------ defend

bool DefendVisualPolicy::shouldIUseThisPolicy( VisualModeT vm )
{
  return vm == VM_DEFEND;
}

void DefendVisualPolicy::raiseVisualRequests(
  std::list<VisualRequest> &requests, WorldModel *wm, Formations *,
  SoccerCommand soc )
{
  raiseBall( wm, requests, soc );
}
