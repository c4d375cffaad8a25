#ifndef KVO_CONCRETE_VISUAL_POLICY_H
#define KVO_CONCRETE_VISUAL_POLICY_H

// The visual policies of the field player.

#include "BaseVisualPolicy.h"

// VM_INTERCEPT: the ball and the opponent fastest to it.
class InterceptionVisualPolicy : public BaseVisualPolicy
{
public:
  bool shouldIUseThisPolicy( VisualModeT vm ) override;
  void raiseVisualRequests( std::list<VisualRequest> &requests,
                            WorldModel *wm, Formations *fs,
                            SoccerCommand soc ) override;
};

// VM_HANDLEBALL: the ball and the forward teammates within 30 m, weighted
// by their role.
class HandleBallVisualPolicy : public BaseVisualPolicy
{
public:
  bool shouldIUseThisPolicy( VisualModeT vm ) override;
  void raiseVisualRequests( std::list<VisualRequest> &requests,
                            WorldModel *wm, Formations *fs,
                            SoccerCommand soc ) override;

  // The weight of a teammate's request by its role (0: none raised).
  static double getRoleWeight( PlayerT role );
};

// VM_DEFEND: the ball.
class DefendVisualPolicy : public BaseVisualPolicy
{
public:
  bool shouldIUseThisPolicy( VisualModeT vm ) override;
  void raiseVisualRequests( std::list<VisualRequest> &requests,
                            WorldModel *wm, Formations *fs,
                            SoccerCommand soc ) override;
};

#endif
