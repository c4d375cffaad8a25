// The two request makers that the visual policies share.

#include "BaseVisualPolicy.h"

#include "Objects.h"
#include "WorldModel.h"

// Reduces a predicted agent position and a predicted target position to one global direction with
// a priority, appended to the caller's list so that successive calls add up.
void BaseVisualPolicy::raiseBall( WorldModel *wm,
                                  std::list<VisualRequest> &requests,
                                  SoccerCommand soc )
{
  VecPosition posAgent, velAgent;
  AngDeg      angBody, angNeck;
  Stamina     sta;
  // Only the position matters here: the direction is global, so body and neck angles do not enter
  // it.
  wm->predictAgentStateAfterCommand( soc, &posAgent, &velAgent, &angBody,
                                     &angNeck, &sta );
  const VecPosition posBall = wm->predictPosAfterNrCycles( OBJECT_BALL, 1 );
  requests.push_back( VisualRequest(
    VecPosition::normalizeAngle( ( posBall - posAgent ).getDirection( ) ),
    1.0 ) );
}

// Works for opponents too, as the interception policy uses it; callers rule out OBJECT_ILLEGAL
// first.
void BaseVisualPolicy::raiseTeammate( WorldModel *wm, ObjectT obj,
                                      double dPriority,
                                      std::list<VisualRequest> &requests,
                                      SoccerCommand soc )
{
  const VecPosition posAgent = wm->predictAgentPosAfterCommand( soc );
  const VecPosition posObj   = wm->predictPosAfterNrCycles( obj, 1 );
  // The priority passes through unchanged: confidence 0.9 times an attacker's weight 0.8 gives
  // 0.72, below the ball's 1.0.
  requests.push_back( VisualRequest(
    VecPosition::normalizeAngle( ( posObj - posAgent ).getDirection( ) ),
    dPriority ) );
}
