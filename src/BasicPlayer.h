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
#include "DecisionSetting.h"
#include "visualsystem.h"

class ActHandler;
class Stamina;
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

  // Whether kickTo may prepare its kick (reposition or freeze the ball for
  // a stronger kick in the next cycle) or kicks the ball on its way now.
  enum KickPrepareT
  {
    KICK_MAY_PREPARE,
    KICK_NOW
  };

protected:
  // ------------------------------------------------------ visual system
  // Chooses the neck direction and the view width each cycle and queues
  // both commands itself; it turns the neck through turnNeckToPoint.
  friend class VisualSystem;
  VisualSystem    m_visualSystem;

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
  // Keeps the body parallel to the line through pos with direction ang and
  // dashes along it when the agent is far enough from pos.
  SoccerCommand moveToPosAlongLine( VecPosition pos, AngDeg ang,
                                    double dDistThr, int iSign,
                                    AngDeg angThr, AngDeg angCorr ) const;

  // ---------------------------------------------------------- kick skills
  // Stops the ball, or moves it to a spot in reach when it cannot.
  SoccerCommand freezeBall( ) const;
  // Puts the ball next to the body at angle ang (relative to the body), at
  // the fraction dKickRatio of the kickable margin.
  SoccerCommand kickBallCloseToBody( AngDeg ang, double dKickRatio ) const;
  // Gives the ball the velocity velDes, or the best full-power kick along it.
  SoccerCommand accelerateBallToVelocity( VecPosition velDes ) const;
  // Kicks the ball to posTarget so that it arrives with dEndSpeed, or
  // prepares such a kick.
  SoccerCommand kickTo( VecPosition posTarget, double dEndSpeed ) const;
  // kickTo as above, telling in *pbPrepares (when given) whether the command
  // only prepares the kick. With KICK_NOW the ball goes out at once where
  // kickTo would prepare: the wished velocity, or the best full-power kick
  // along it.
  SoccerCommand kickTo( VecPosition posTarget, double dEndSpeed,
                        KickPrepareT prepare, bool *pbPrepares ) const;
  // Turns the body to the global direction ang while keeping the ball; the
  // two thresholds are accepted for the callers and not used.
  SoccerCommand turnWithBallTo( AngDeg ang, AngDeg angKickThr,
                                double dFreezeThr ) const;

  // ------------------------------------------------------ command makers
  // Catches towards the ball; where the server limits the catch direction
  // and the ball lies too far behind that limit, turns to the ball first.
  SoccerCommand catchBall( ) const;
  // A catch reaches a ball dDist away at angRel from the body: within the
  // largest catch direction the server performs, or beyond it by no more
  // than half the catch area's width.
  bool          isCatchDirectionReaching( double dDist, AngDeg angRel ) const;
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
  SoccerCommand intercept( bool isGoalie ) const;
  // The ball position where the agent first reaches the ball by at most 5
  // turns and full dashes; the cycles are written to *iCyclesBall.
  VecPosition   getInterceptionPointBall( int *iMinCyclesBall,
                                          bool isGoalie ) const;
  VecPosition   getActiveInterceptionPointBall( int *iCyclesBall,
                                                bool isGoalie ) const;

  // --------------------------------------------- dribble direction, planner
  // and kick to a velocity (src/kvo/dribble.cpp)
  // Whether the agent can dribble in the global direction dribAng: a DR_STAT
  // value; holdAng receives the side (relative to the body, +-120) at which
  // to hold the ball.
  int           canDribbleTo( AngDeg dribAng, AngDeg &holdAng ) const;
  // True when a full dash along dribAng keeps the ball under control from
  // the given states (copies); *isMustKick tells whether only a kick keeps
  // it otherwise.
  bool          ballInTrajectory( AngDeg dribAng, AngDeg holdAng,
                                  VecPosition posBall, VecPosition velBall,
                                  VecPosition posAgent, VecPosition velAgent,
                                  Stamina sta, bool *isMustKick ) const;
  // The distance beside the running agent at which a kicked ball is to lie.
  double        getDribbleRadius( ) const;
  // True when, after a kick giving the ball velShoot, the agent can dash
  // dashStep cycles behind it with the ball staying within reach.
  bool          canKeepWithBall( int dashStep, VecPosition velShoot ) const;
  // One dribbling command towards the global direction dribAng with the ball
  // held at holdAng relative to the body; rapidness scales the dash power.
  SoccerCommand vaskelDribble( AngDeg dribAng, AngDeg holdAng,
                               double rapidness ) const;
  // vaskelDribble with the ball moved away from close opponents first.
  SoccerCommand vaskelSmartDribble( AngDeg dribble_angle ) const;
  // True when the ball can be put on the side away from the opponents; may
  // write the kick into command (see the source).
  bool          dribbleAvoidEnemy( SoccerCommand &command ) const;
  // True when opponent opp could reach a ball at pos in the next cycle.
  bool          covered( VecPosition pos, ObjectT opp ) const;
  // The direction relative to the body in which the ball is safest from the
  // opponents near the agent, or UnknownAngleValue.
  AngDeg        avoidEnemyAngle( ) const;
  // True when a ball at pos would touch the agent in the next cycle.
  bool          isInvalidStopPoint( VecPosition pos ) const;
  // Places the ball near the body for a later kick: a KT_Res value
  // (KT_stopball with command written, KT_kickaway with it unchanged).
  int           smartFreezeBall( SoccerCommand &command ) const;
  // Gives the ball the global velocity velDes or prepares it: a KT_Res
  // value; command is written on every path.
  int           kickToV( VecPosition velDes, SoccerCommand &command ) const;

  // ---------------------------------------------------- ball-handling skills
  // Dribbles in the global direction ang: turns with the ball first when the
  // body is too far off, else kicks the ball ahead by the kind's length (or
  // walks after it when only a tiny kick would be needed).
  SoccerCommand dribble( AngDeg ang, DribbleT dribbleT ) const;
  // Passes to pos with the normal or the fast pass end speed.
  SoccerCommand directPass( VecPosition pos, PassT passType ) const;
  // Passes to the point dDist beside teammate o in the direction dir.
  SoccerCommand leadingPass( ObjectT o, double dDist, DirectionT dir ) const;
  // Passes through the widest gap towards the segment from o to posEnd.
  SoccerCommand throughPass( ObjectT o, VecPosition posEnd,
                             AngDeg *angMax = nullptr ) const;
  VecPosition   getThroughPassShootingPoint( ObjectT objTeam,
                                             VecPosition posEnd,
                                             AngDeg *angMax ) const;
  // The point of the segment p1-p2 reached through the widest gap between
  // the opponents, as seen from the ball; angLargest gets the gap's width.
  VecPosition   getShootPositionOnLine( VecPosition p1, VecPosition p2,
                                        AngDeg *angLargest = nullptr ) const;
  // The end speed of a pass to posPass that receiver o reaches in time.
  double        getEndSpeedForPass( ObjectT o, VecPosition posPass ) const;
  // Kicks the ball past opponent o towards pos, to a point the agent reaches
  // first (written to *posTo); CMD_ILLEGAL when there is none.
  SoccerCommand outplayOpponent( ObjectT o, VecPosition pos,
                                 VecPosition *posTo = nullptr ) const;
  // Clears the ball through the widest gap towards the segment of the kind,
  // restricted to one half of it by s (SIDE_ILLEGAL: the whole segment).
  SoccerCommand clearBall( ClearBallT type, SideT s = SIDE_ILLEGAL,
                           AngDeg *angMax = nullptr ) const;
  // The point and end speed of the kick that clearBall makes; false where
  // clearBall has no kick (CMD_ILLEGAL).
  bool          getClearBallKick( ClearBallT type, SideT s, AngDeg *angMax,
                                  VecPosition *posShoot,
                                  double *dEndSpeed ) const;
  // Keeps the ball on the far side of the body from the opponent closest to
  // the ball.
  SoccerCommand holdBall( ) const;
  // The point ahead of the body for a dribble kind, inside the field; the
  // distance to report is written to *dDist.
  VecPosition   getDribblePoint( DribbleT dribble, double *dDist ) const;

  // --------------------------------------- marking and goal-line defence
  // The point dDist from opponent o (taken 1 m nearer the own goal line)
  // towards the own goal, the ball or their bisector.
  VecPosition   getMarkingPosition( ObjectT o, double dDist, MarkT mark ) const;
  // Moves to the marking point of o, or, once there, faces so that both the
  // opponent (or the ball) and the ball stay in view.
  SoccerCommand mark( ObjectT o, double dDist, MarkT mark ) const;
  // The goalkeeper's move to its guard point on the line dDist before the
  // own goal line, on the bisector of the angle between ball and posts.
  SoccerCommand defendGoalLine( double dDist ) const;
  // The goalkeeper's reaction to a ball heading at its goal.
  SoccerCommand interceptScoringAttempt( ) const;

  // --------------------------- additional ball skills (kvo/BasicPlayerAdditional)
  // A body turn by one view width when no fresh see is due; decided once per
  // cycle.
  SoccerCommand scanFieldWithBody( ) const;
  // Close dribbling in the global direction dribbleAngle with the ball kept
  // on the right (isRight) or the left side of the body.
  SoccerCommand vorerDribble( AngDeg dribbleAngle, bool isRight ) const;
  // Dribbling in the global direction dribbleAngle decided by the opponents
  // ahead: free dribbling, keeping away, holding and then shooting or
  // passing, or passing through a gap or to an attacker.
  SoccerCommand KVODribble( AngDeg dribbleAngle ) const;
  // True, with the pass written to *soc, when the agent is an attacker that
  // should pass to the nearest teammate in the opponents' penalty area.
  bool          isPenaltyPass( SoccerCommand *soc ) const;

  // ------------------------------- decision methods (src/decision/Method.cpp)
  // The goalkeeper's scanning turn: towards the global direction -d when the
  // body angle is positive, +d otherwise (d by the view width: narrow 20,
  // normal 60, wide 80, other 40), so that the body swings from side to side.
  SoccerCommand shakeBody( ) const;
  // intercept( isGoalie ), except that a ball below x = -36 is left (but for
  // a goalkeeper's close catch) for a walk back to the strategic position at
  // 0.6 of the dash power.
  SoccerCommand interceptMidfielder( bool isGoalie ) const;
  // The largest of the iMaxNum (at least 1) entries of table; its index,
  // the first among equal maxima, goes to *iNum.
  double        getMaximalValueInTable( double *table, int iMaxNum,
                                        int *iNum ) const;
  // The ball position (ball started at posB with velB) at which player o,
  // by at most 5 turns and then full dashes, first reaches the ball: after
  // *iCyclesBall + 1 cycles; *iCyclesBall is -1 when it does not within
  // player_when_to_intercept cycles. isGoalie uses the catchable area.
  VecPosition   getActiveInterceptionPointBall( ObjectT o, int *iCyclesBall,
                                                bool isGoalie,
                                                VecPosition posB,
                                                VecPosition velB ) const;
  // The same for a caller that needs only a reach within iCyclesMax cycles
  // (one that beats the fewest cycles found so far): the later cycles are
  // not simulated, and *iCyclesBall is -1 when o does not reach the ball by
  // then.
  VecPosition   getActiveInterceptionPointBall( ObjectT o, int *iCyclesBall,
                                                bool isGoalie,
                                                VecPosition posB,
                                                VecPosition velB,
                                                int iCyclesMax ) const;
  // The cycles player o needs to reach a ball passed over distPass at the
  // angle angPass off the line from the agent to o: interpolated in Speed18
  // within its range, simulated (a ball of speed 2.0) outside it.
  double        getInterceptionCycles( double distPass, AngDeg angPass,
                                       ObjectT o ) const;

  // ------------- field features and have-ball framework (decision/GroundFeature,
  // decision/FrameWork)
  // [have-ball framework declarations]
  // The field features at a position, at an object's position (0 for
  // OBJECT_ILLEGAL) and at the agent's position; positions off the field
  // read the nearest block.
  double        getObjectPosSusc( ObjectT obj ) const;
  double        getPosAttackSusceptibility( VecPosition pos ) const;
  double        getPosDribbleFeature( VecPosition pos ) const;
  double        getAgentPosPassProbability( ) const;
  double        getAgentPosDribbleProbability( ) const;
  double        getAgentPosShootProbability( ) const;

  // The have-ball decision of the ball holder with the given role: scores
  // every candidate, takes the best slot above 1.0 and returns its command
  // (holdBall when the candidate has no command).
  SoccerCommand getFinalExecuteHaveBallCommand( PlayerRoleT role ) const;
  // The best of the three passes when it scores above 60, otherwise a
  // CMD_ILLEGAL command.
  SoccerCommand getFinalSuccessPassCommand( PlayerRoleT role ) const;
  // The commands of the candidates: copies of the evaluations' commands;
  // the clearance is made here (clearBall for defenders and behind
  // x = -26.25, holdBall otherwise).
  SoccerCommand getPlayerHaveBallCommand( HaveBallActionT action,
                                          int iNum ) const;
  SoccerCommand getPassCommand( int iNum ) const;
  SoccerCommand getDribbleCommand( int iNum ) const;
  SoccerCommand getShootCommand( int iNum ) const;
  SoccerCommand getClearBallCommand( int iNum ) const;
  // Resets every slot to { 0.0, CLEARBALL, 0 } and the pass and shot
  // commands to CMD_ILLEGAL.
  void          playerInit( ) const;
  // Write { value * prob, kind, iNum } into the kind's slot; a number out of
  // the kind's range is ignored.
  void          calcPassValue( int iNum, double value, double prob ) const;
  void          calcDribbleValue( int iNum, double value, double prob ) const;
  void          calcClearBallValue( int iNum, double value,
                                    double prob ) const;
  void          calcShootValue( int iNum, double value, double prob ) const;
  // Scores every candidate into its slot, in the fixed order passes,
  // dribble, shots (only where the shoot table allows), clearance.
  void          calcHaveBallValue( PlayerRoleT role ) const;
  // Points MaxHaveBallValue at the slot calcMax chooses.
  void          getMaxHaveballValue( ) const;

  // ------------------------------ pass evaluation (Evaluation/PassEvaluation)
  // [pass evaluation declarations]
  // The value of pass candidate iNum (1 to 3; any other number is taken as
  // 1), with its kick written to soc; 0 with soc untouched when there is no
  // such receiver. The role is not used.
  double        getPassEvaluateValue( int iNum, PlayerRoleT role,
                                      SoccerCommand &soc ) const;
  // The three best receivers, best first, OBJECT_ILLEGAL where missing.
  void          getPassObject( ObjectT *passTeammate ) const;
  // A receiver's value from the attack value of its spot and the pass
  // distance; 0 when it is marked, uncertain, too near or too far.
  double        getEvaluationOfCondition( ObjectT obj ) const;
  // Success rate and kick of a pass to obj's position; true when it is safe.
  bool          canDirectPassSuccess( ObjectT obj, double dPassSpeed,
                                      double *dPassSucceedRate,
                                      SoccerCommand &socPass ) const;
  // Success rate and kick of a pass to pos, with the teammate that would
  // reach it; true when it is safe.
  bool          canLeadingPassSuccess( VecPosition pos, double dPassSpeed,
                                       double *dPassSucceedRate,
                                       SoccerCommand &socPass,
                                       ObjectT &objOur ) const;
  // The cycles receiver obj needs for a pass in the global direction angPass
  // at dPassSpeed; 100 when it would take the ball outside the field.
  double        getPassOurInterceptionCycles( ObjectT obj, AngDeg angPass,
                                              double dPassSpeed ) const;
  // The fewest cycles an opponent (at most 35), or a teammate other than the
  // agent (at most 100), needs to reach a pass to pos; the player goes to
  // the last argument.
  double        getPassOppMinimumInterceptionCycles( VecPosition pos,
                                                     double dPassSpeed,
                                                     ObjectT *objOpp ) const;
  double        getPassOurMinimumInterceptionCycles( VecPosition pos,
                                                     double dPassSpeed,
                                                     ObjectT *objOur ) const;
  // The logistic success rate of a pass from both sides' cycles, in [0, 1].
  double        getPassSuccessRate( double iCyclesOur,
                                    double iCyclesOpp ) const;
  // 1 minus 0.1 per opponent within 6 m of pos (1 when there is none).
  double        getConditionAroundPos( VecPosition pos ) const;
  // A first speed from an end speed and a distance (a rough estimate).
  double        getFirstSpdFromEndSpd( double dEndSpeed,
                                       double dPassDist ) const;

  // -------- dribble and clear evaluations (Evaluation/DribbleEvaluation,
  // Evaluation/ClearBallEvaluation)
  // [dribble and clear evaluation declarations]
  // The value of the dribble candidate, with its command written to soc
  // whenever the value is above 0. Keeps the direction steady from cycle to
  // cycle (LastDribbleAngle). iNum is not used.
  double        getDribbleEvaluateValue( int iNum, PlayerRoleT role,
                                         SoccerCommand &soc ) const;
  // The fixed value of the clearance by the agent's zone.
  double        getClearBallEvaluateValue( int iNum, PlayerRoleT role ) const;
  // True when the agent, in the opponents' half short of their goal, has
  // passed their last defender or has a free run past it.
  bool          isAgentBreakOutOppDefense( ) const;
  // True when the agent is a wing player in its attacking zone.
  bool          isAgentOnsideField( ) const;

  // ------------------------------ shoot evaluation (Evaluation/ShootEvaluation)
  // [shoot evaluation declarations]
  // The value of shot candidate iNum (1 to 15, aimed at the point
  // ( 8 - iNum ) / 16 of the goal width off the centre): 100 when no
  // goalkeeper threatens it, 0 when the goalkeeper gets to the ball first,
  // otherwise 110 times a score of the shot's chances; soc gets the shot
  // unless the value is 0. The role is not used.
  double        getShootEvaluateValue( int iNum, PlayerRoleT role,
                                       SoccerCommand &soc ) const;

public:
  // The shot-probability helpers. The probability that a shot from `from`
  // toward `to` passes between the posts, under a normal kick noise that
  // grows with the distance; always in [0, 1].
  double        probToPoint( VecPosition &from, VecPosition &to ) const;
  // The kick noise (standard deviation, metres) over the distance between
  // the points; infinite from 45 m on.
  double        getDeviationTo( VecPosition &from, VecPosition &to ) const;
  // The integral of f( ., dev ) between a and b (either order) by Simpson's
  // rule over n intervals (n kept within 4 .. 10000, an even n raised by 1);
  // 0 over an empty or non-finite interval, for a null f, and for a
  // deviation that is not a positive finite number.
  double        simpsonFormel( double a, double b, int n, double dev,
                               double ( *f )( double, double ) ) const;
  // The normal density with mean 0 and deviation sigma at y; 0 for a
  // deviation that is not a positive finite number.
  static double gaussian( double y, double sigma );

private:
  // ------------------------------------------- the steps of interceptClose
  struct CloseInterception;
  // Fills in the wished body direction, the closest opponent, and the agent
  // (without a command) and the ball one to three cycles ahead.
  void          predictCloseInterception( CloseInterception &ci ) const;
  // The one-dash candidate: a dash along the body to where the ball after
  // one cycle lies next to it, else a dash straight at that position;
  // CMD_ILLEGAL when neither brings the ball well within the kick range.
  SoccerCommand dashOntoBallPath( const CloseInterception &ci ) const;
  // The turn candidate: a turn towards the wished direction that keeps the
  // ball within reach after one or, with a second turn, two cycles; it is
  // chosen when the body then faces the wished direction.
  void          considerCloseTurn( CloseInterception &ci ) const;
  // The choice between the candidates (the turn, the collision with the
  // ball, a stopping dash, the dash) with the ball within about three
  // cycles of the kick range, and beyond it.
  void          chooseCloseCommandBallNear( CloseInterception &ci ) const;
  void          chooseCloseCommandBallFar( CloseInterception &ci ) const;
};

// The cycle at which KVODribble began holding the ball against a close
// opponent, and the last cycle in which the holding went on.
extern int startHoldCycle;
extern int cycleNow;

#endif
