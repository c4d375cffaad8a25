#ifndef KVO_BASE_VISUAL_POLICY_H
#define KVO_BASE_VISUAL_POLICY_H

// A visual policy raises watch requests for the visual modes it accepts.
// Every request points from the agent's position predicted after the
// cycle's command to the target's position predicted one cycle ahead.

#include "SoccerTypes.h"
#include "visualsystem.h"

#include <list>

class Formations;
class WorldModel;

class BaseVisualPolicy
{
public:
  virtual bool shouldIUseThisPolicy( VisualModeT vm ) = 0;
  virtual void raiseVisualRequests( std::list<VisualRequest> &requests,
                                    WorldModel *wm, Formations *fs,
                                    SoccerCommand soc ) = 0;
  virtual ~BaseVisualPolicy( ) = default;

  // A request towards the ball, priority 1.0.
  void raiseBall( WorldModel *wm, std::list<VisualRequest> &requests,
                  SoccerCommand soc );
  // A request towards player obj with the given priority.
  void raiseTeammate( WorldModel *wm, ObjectT obj, double dPriority,
                      std::list<VisualRequest> &requests, SoccerCommand soc );
};

#endif
