#ifndef KVO_VISUALSYSTEM_H
#define KVO_VISUALSYSTEM_H

// The player's visual system: where the neck points and how wide the view
// is. Unlike the skills it puts its own two commands (a turn_neck and a
// change_view) into the command queue.
//
// Two paths choose the view:
// - the scan (doScanVisualStratage) swings the neck from one side to the
//   other every cycle, around the ball or, with the ball close, around the
//   body direction, and picks the width from the ball's distance and the
//   cycle;
// - the request path (doVisualDecision): policies raise weighted watch
//   requests (global directions) for a visual mode, and a sweep over the
//   sorted requests chooses the watch window with the greatest combined
//   priority, which becomes the neck direction and the view width.
//
// The visual system lives inside the player and is used on the main thread
// only.

#include "Geometry.h"
#include "SoccerTypes.h"

#include <iosfwd>
#include <list>
#include <memory>

class ActHandler;
class BaseVisualPolicy;
class Formations;
class Player;
class WorldModel;

// The situation for which watch requests are raised.
enum VisualModeT
{
  VM_INTERCEPT,   // 0
  VM_HANDLEBALL,  // 1
  VM_DEFEND,      // 2
  VM_GOALIE,      // 3
  VM_ILLEGAL      // 4
};

// How a request places the centre of a view that also covers another angle.
enum CenterT
{
  ORIGINAL,          // 0: the request's own angle
  CLOCKWISE,         // 1
  COUNTERCLOCKWISE,  // 2
  ILLEGAL            // 3
};

// The weight of a request's priority in a narrow view.
const float CP_NARROW_FACTOR = 1.1f;

// A wished watch direction (global) with its priority.
class VisualRequest
{
public:
  AngDeg m_requestedAngle;
  double m_priority;

  VisualRequest( AngDeg ang, double dPriority ) :
    m_requestedAngle( ang ), m_priority( dPriority ) { }

  // Requests are ordered by their angle alone.
  bool   operator<( const VisualRequest &other ) const
  { return m_requestedAngle < other.m_requestedAngle; }

  AngDeg getRequestedAngle( ) const { return m_requestedAngle; }
  // The priority, weighted by CP_NARROW_FACTOR in a narrow view.
  double getRequestedPriority( ViewAngleT width ) const;
  // The view centre for this request: its angle (ORIGINAL), or the
  // midpoint of its angle and ang_inf (CLOCKWISE, COUNTERCLOCKWISE; not
  // normalised); not-a-number for any other value.
  AngDeg getViewCenter( CenterT center, AngDeg ang_inf ) const;
};

// The chosen view: width, global centre direction and combined priority.
struct OptimalWatchInfo
{
  ViewAngleT m_viewWidth;
  AngDeg     m_viewCenter;
  double     m_priority;

  OptimalWatchInfo( ViewAngleT width = VA_ILLEGAL, AngDeg center = 0.0,
                    double dPriority = -1.0 ) :
    m_viewWidth( width ), m_viewCenter( center ), m_priority( dPriority ) { }
};

// Writes nothing.
std::ostream &operator<<( std::ostream &os, const OptimalWatchInfo &info );

class VisualSystem
{
public:
  // Creates the interception, handle-ball and defend policies, in this
  // order; the links stay empty until init.
  VisualSystem( );
  ~VisualSystem( );
  // The policies are owned: a copy would free them twice.
  VisualSystem( const VisualSystem & ) = delete;
  VisualSystem &operator=( const VisualSystem & ) = delete;

  // Links the world model, the command queue and the player (whose neck
  // skill turns the neck); fs is the formation table for the roles of
  // teammates (null: the world model's formation).
  void init( WorldModel *wm, ActHandler *act, Player *player,
             Formations *fs = nullptr );
  // Empties the request list.
  void cleanupVisualRequests( );

  // ---------------------------------------------------------- the scan
  // Queues a neck turn and a view change; the command is not used. Does
  // nothing before init.
  void doScanVisualStratage( SoccerCommand soc );
  void doScanVisualStratageWithoutBall( SoccerCommand soc );
  void doScanVisualStratageHandBall( SoccerCommand soc );
  // Set the width of the watch information.
  void doVisualWidthDecision( );
  void doVisualWidthDecisionHandBall( );

  // -------------------------------------------------- the request path
  // Raises the requests of vm, chooses the width and the watch window and
  // queues the neck turn (after soc) and the view change.
  void doVisualDecision( VisualModeT vm, SoccerCommand soc );
  // Lets every policy that accepts vm append its requests.
  void submitVisualRequests( VisualModeT vm );
  // Chooses the watch window from the requests (sorts them).
  void getOptimalWatchInfo( );
  OptimalWatchInfo getOptimalWatchInfoWithViewWidth( ViewAngleT width ) const;
  // The sweeps over the requests (which must be sorted by angle) from the
  // smallest angle up and from the largest down. When no compared window
  // has a value above 0 the result has the given width, the first start's
  // angle as centre and priority 0.
  OptimalWatchInfo getOptimalWatchInfoClockwisely( ViewAngleT width ) const;
  OptimalWatchInfo getOptimalWatchInfoCounterClockwisely(
                                               ViewAngleT width ) const;
  // Queues the neck turn towards the chosen centre (after soc) and the
  // view change to the chosen width.
  void executeVisualDecision( SoccerCommand soc );

  // ----------------------------------------- state, for the decision code
  const OptimalWatchInfo          &getWatchInfo( ) const { return m_opWatchInfo; }
  const std::list<VisualRequest>  &getVisualRequests( ) const
  { return m_visualRequests; }
  void addVisualRequest( const VisualRequest &request )
  { m_visualRequests.push_back( request ); }
  int  getNrVisualPolicies( ) const
  { return static_cast<int>( m_visualPolicies.size( ) ); }
  bool isLinked( ) const
  { return m_worldModel != nullptr && ACT != nullptr && m_player != nullptr; }

private:
  OptimalWatchInfo                              m_opWatchInfo;
  std::list<VisualRequest>                      m_visualRequests;
  std::list<std::unique_ptr<BaseVisualPolicy> > m_visualPolicies;
  WorldModel                                   *m_worldModel = nullptr;
  ActHandler                                   *ACT          = nullptr;
  Player                                       *m_player     = nullptr;
  Formations                                   *m_formations = nullptr;

  // Queues the neck turn towards the global direction ang (after soc) and
  // the view change to the current width.
  void queueNeckAndView( AngDeg ang, SoccerCommand soc );
};

#endif
