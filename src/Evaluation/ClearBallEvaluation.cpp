// The clearance candidate of the have-ball decision: a fixed value by the
// agent's zone, higher deep in the own half where losing the ball hurts most.

#include "BasicPlayer.h"

#include "WorldModel.h"

namespace
{
const double CLEAR_VALUE_DEEP    = 38.0;    // the agent behind CLEAR_DEEP_X
const double CLEAR_VALUE_DEFAULT = 30.0;    // everywhere else
const double CLEAR_DEEP_X        = -26.25;
}  // namespace

double BasicPlayer::getClearBallEvaluateValue( int /*iNum*/,
                                               PlayerRoleT /*role*/ ) const
{
  return WM->getAgentGlobalPosition( ).getX( ) < CLEAR_DEEP_X
           ? CLEAR_VALUE_DEEP : CLEAR_VALUE_DEFAULT;
}
