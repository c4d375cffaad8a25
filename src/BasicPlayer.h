#ifndef KVO_BASIC_PLAYER_H
#define KVO_BASIC_PLAYER_H

// The player's skill library and the base of Player. A skill looks at the
// world model and returns exactly one command for the current cycle; it never
// queues anything itself (the decision code does that). A skill with nothing
// to do returns a CMD_ILLEGAL command; one that needs more than one cycle
// returns the first step and is called again in the next cycle.
//
// Skills are layered: the low-level skills build one turn, dash, neck, catch,
// move, say, attentionto or tackle command from geometry and the world
// model's motion model; the kick and interception skills combine them.
// All positions are global field coordinates in metres, angles in degrees.
//
// The members of this class live in several source files; this header
// declares the whole class.

#include "Geometry.h"
#include "SoccerTypes.h"

class ActHandler;
class WorldModel;
class ServerSettings;
class PlayerSettings;

class BasicPlayer
{
public:
  BasicPlayer( ) = default;
  // The links are shared services, and the class will own its visual
  // system with the policies it creates: a copy would share or free what it
  // does not own.
  BasicPlayer( const BasicPlayer & ) = delete;
  BasicPlayer &operator=( const BasicPlayer & ) = delete;

protected:
  // Links filled by the derived player's constructor; none is owned.
  ActHandler     *ACT = nullptr;   // the command queue
  WorldModel     *WM  = nullptr;   // the world model
  ServerSettings *SS  = nullptr;   // the simulator parameters
  PlayerSettings *PS  = nullptr;   // the agent's tuning values

  // ------------------------------------------------------ low-level skills
  // A turn_neck that brings the neck back in line with the body.
  SoccerCommand alignNeckWithBody( ) const;
  // A turn that faces pos (turns the back to pos) from where the agent
  // drifts to in iCycles cycles.
  SoccerCommand turnBodyToPoint( VecPosition pos, int iCycles = 1 ) const;
  SoccerCommand turnBackToPoint( VecPosition pos, int iCycles = 1 ) const;
  // A turn_neck that points the neck at pos after soc has been executed.
  SoccerCommand turnNeckToPoint( VecPosition pos, SoccerCommand soc ) const;
  // A turn of 60 degrees to one side; the same command within one cycle and
  // the same side while the search goes on.
  SoccerCommand searchBall( ) const;
  // A dash that brings the agent along its body towards pos in iCycles.
  SoccerCommand dashToPoint( VecPosition pos, int iCycles = 1 ) const;

  // ---------------------------------------------------------- kick skills
  // Stops the ball, or moves it to a spot in reach when it cannot.
  SoccerCommand freezeBall( ) const;
  // Puts the ball next to the body at angle ang (relative to the body), at
  // the fraction dKickRatio of the kickable margin.
  SoccerCommand kickBallCloseToBody( AngDeg ang, double dKickRatio ) const;
  // Gives the ball the velocity velDes, or the best full-power kick along it.
  SoccerCommand accelerateBallToVelocity( VecPosition velDes ) const;

  // ------------------------------------------------------ command makers
  SoccerCommand catchBall( ) const;
  SoccerCommand communicate( const char *str ) const;
  SoccerCommand teleportToPos( VecPosition pos ) const;
  SoccerCommand listenTo( ObjectT obj ) const;
  SoccerCommand tackle( ) const;
  SoccerCommand turnBodyToObject( ObjectT o ) const;
  SoccerCommand turnNeckToObject( ObjectT o, SoccerCommand soc ) const;
  // A turn towards posTurnTo when one or two turns face it within
  // angWhenToTurn, a braking dash when more are needed, CMD_ILLEGAL when it
  // is faced already. Null state pointers mean the agent's current state.
  SoccerCommand directTowards( VecPosition posTurnTo, AngDeg angWhenToTurn,
                               VecPosition *pos = nullptr,
                               VecPosition *vel = nullptr,
                               AngDeg *angBody = nullptr ) const;
  // A turn, turn-back or dash towards posTo.
  SoccerCommand moveToPos( VecPosition posTo, AngDeg angWhenToTurn,
                           double dDistBack, bool bMoveBack,
                           int iCycles ) const;

  // -------------------------------------------------- interception skills
  SoccerCommand collideWithBall( ) const;
  SoccerCommand interceptClose( ) const;
  SoccerCommand interceptCloseGoalie( ) const;

  // ---------------------------------------------------------- kick skills
  // Kicks the ball to posTarget so that it arrives with dEndSpeed, or
  // prepares such a kick.
  SoccerCommand kickTo( VecPosition posTarget, double dEndSpeed ) const;
  // Turns the body to the global direction ang while keeping the ball; the
  // two thresholds are accepted for the callers and not used.
  SoccerCommand turnWithBallTo( AngDeg ang, AngDeg angKickThr,
                                double dFreezeThr ) const;

  // ------------------------------------------------------ low-level skills
  // Keeps the body parallel to the line through pos with direction ang and
  // dashes along it when the agent is far enough from pos.
  SoccerCommand moveToPosAlongLine( VecPosition pos, AngDeg ang,
                                    double dDistThr, int iSign,
                                    AngDeg angThr, AngDeg angCorr ) const;

  // -------------------------------------------------- interception skills
  SoccerCommand intercept( bool isGoalie ) const;
  // The ball position where the agent first reaches the ball by at most 5
  // turns and full dashes; the cycles are written to *iCyclesBall.
  VecPosition   getInterceptionPointBall( int *iMinCyclesBall,
                                          bool isGoalie ) const;
  VecPosition   getActiveInterceptionPointBall( int *iCyclesBall,
                                                bool isGoalie ) const;
};

#endif
