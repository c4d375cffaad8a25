#ifndef KVO_PLAYER_H
#define KVO_PLAYER_H

// The agent: the skill library extended by the control loop, the console,
// the say messages, the penalty shoot-out and the positioning dash power.
// The control loop runs on the main thread; in the console modes a thread
// of its own reads commands from standard input instead.
//
// The start-up of the player program (the command line and its values) is
// declared here too, so that it can be tested without starting a process.
//
// The members of this class live in Player.cpp (construction, control loop,
// console, dead-ball position) and PlayerTeams.cpp (say messages, penalty
// shoot-out, positioning dash power).

#include "BasicPlayer.h"
#include "Formations.h"
#include "Geometry.h"
#include "InitResend.h"
#include "LogFile.h"
#include "SoccerTypes.h"

#include <atomic>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>
#include <utility>

class ActHandler;
class Adjuststamina;
class Logger;
class PlayerSettings;
class ServerSettings;
class WorldModel;

class Player : public BasicPlayer
{
public:
  // The longest console line, without its end of line.
  static const int MAX_CONSOLE_LINE = 4095;

private:
  Formations       *formations;      // the formation table, not owned
  std::atomic<bool> bContLoop;       // control and console loops run
  Time              m_timeLastSay;   // when the agent last chose to speak
  ObjectT           m_objMarkOpp;    // the opponent being marked
  ObjectT           m_objPassOption; // a pass option of the decision code
  int               m_iPenaltyNr;    // own penalty setups so far, minus one
  ActionT           m_actionPrev;    // kept for the decision code
  Adjuststamina    *sta;             // stamina-based dash adjustment, owned
  std::list<std::pair<ObjectT, double> > oppList;  // opponents by threat
  std::string       m_strInit;       // the init sent; empty for a reconnect
  int               m_iAdmissionsSent = 0;      // inits or reconnects sent
  bool              m_bUnanswered     = false;  // none of them was answered

  // The agent's last set-play kick (DeadBall.cpp): when and in which play
  // mode it went out, where to and how fast, and whether it only prepared
  // the ball for the kick itself in the next cycle.
  struct SetPlayKickRecord
  {
    int         iCycle    = -1;
    PlayModeT   pm        = PM_ILLEGAL;
    VecPosition posTarget;
    double      dEndSpeed = 0.0;
    bool        bPrepared = false;
  };
  SetPlayKickRecord m_setPlayKick;
  // The cycle of the goalkeeper's last kick that lays an own free-kick
  // ball ahead of it (PlayerTeams.cpp), -1 before the first.
  int               m_iGoalieLayAheadCycle = -1;

public:
  // Dead-ball bookkeeping shared by the set-play decisions.
  static PlayModeT pmLastDeadBall;
  static PlayModeT pmCurrentDeadBall;
  static int       iTimeLastDeadBall;
  static int       iTimeLastDeadBallBegin;

  // Links the shared objects, waits 100 ms per place of the agent's own
  // index in the formation and sends the init or reconnect message.
  Player( ActHandler *act, WorldModel *wm, ServerSettings *ss,
          PlayerSettings *ps, Formations *fs, const char *strTeamName,
          double dVersion, int iReconnect = -1 );
  ~Player( );
  Player( const Player & ) = delete;
  Player &operator=( const Player & ) = delete;

  // The admission message for the agent: the init (with the goalie part
  // when the formation makes its index the goalkeeper) or the reconnect.
  // False when the text does not fit in iSize bytes.
  static bool makeAdmissionMessage( char *strMsg, int iSize,
                                    const char *strTeamName, double dVersion,
                                    int iReconnect, bool bGoalie );

  // An init lost on the way gets no reply: while none has come, the init
  // goes out again every INIT_RESEND_MS, at most INIT_RESENDS times, as the
  // coach's does. A reconnect goes out once and is waited for as long.
  static const int INIT_RESEND_MS = InitResend::INTERVAL_MS;
  static const int INIT_RESENDS   = InitResend::MAX_RESENDS;

  // ----------------------------------------------------- control loop
  // Runs until the server falls silent or the game is over (time_over);
  // returns at once when no reply to the init or reconnect came
  // (isUnanswered).
  void          mainLoop( );
  // Waits for the reply to the init, resending it (one line on stderr)
  // while none came; true once the reply is there, false when the last
  // wait ended without one or the loop was stopped.
  bool          waitForInitReply( );
  // The control loop ended because the server answered none of the
  // admission messages sent (getAdmissionsSent of them).
  bool          isUnanswered( ) const;
  int           getAdmissionsSent( ) const;
  // After the admission: a player that the server gave another number than
  // the one it was started for plays the place of that number, the place
  // its teammates take it for, unless only one of the two places is the
  // goalkeeper's (the server knows the goalkeeper from its init). True when
  // the place changed; one line on stdout says so.
  bool          takePlaceOfOwnNumber( );
  bool          isLoopRunning( ) const;
  void          stopLoop( );
  // One pass of the decision after an update: penalty, frozen play or the
  // routine of the agent's role followed by the say decision.
  void          decideThisCycle( );
  SoccerCommand goalieMainLoop( );
  SoccerCommand defenderMainLoop( );
  SoccerCommand midfielderMainLoop( );
  SoccerCommand attackerMainLoop( );
  VecPosition   getDeadBallPosition( );

  // ---------------------------------------------------------- console
  void          handleStdin( );
  // Reads console lines from in until its end or until the loop flag is
  // cleared; each line is echoed to out and executed.
  void          handleInput( std::istream &in, std::ostream &out );
  bool          executeStringCommand( char *str );
  bool          executeStringCommand( char *str, std::ostream &out );
  void          showStringCommands( std::ostream &out );

  // ----------------------------------------------------- say messages
  bool          shallISaySomething( SoccerCommand socPri );
  bool          amIAgentToSaySomething( SoccerCommand socPri );
  bool          sayBallStatus( char *strMsg );
  void          sayOppAttackerStatus( char *strMsg );
  bool          makeBallInfo( VecPosition posBall, VecPosition velBall,
                              int iDiff, char *strMsg );
  // Fills strMsg (at least 11 bytes) with the text of this cycle: the
  // attacker form for player 6 with the ball near the own goal, else the
  // ball form.
  void          makeSayMessage( char *strMsg );

  // ---------------------------------------- penalty and dash power
  void          performPenalty( );
  SoccerCommand adjustDashPowerForPosition( SoccerCommand soc );
  SoccerCommand adjustDashPowerForPositionDefender( SoccerCommand soc );

  // For the start-up and the tests.
  Time          getTimeLastSay( ) const    { return m_timeLastSay; }
  void          setTimeLastSay( Time time ) { m_timeLastSay = time; }
  int           getPenaltyNr( ) const      { return m_iPenaltyNr; }

private:
  // The sign of the penalty goal (+1: not on the own side) and the spot.
  double        getPenaltySign( ) const;
  VecPosition   getPenaltySpot( ) const;
  SoccerCommand penaltyKickerCommand( VecPosition posSpot, double dSign,
                                      VecPosition *posTarget );
  SoccerCommand penaltyGoalieCommand( VecPosition posSpot, double dSign,
                                      VecPosition *posTarget );
  SoccerCommand dispatchByRole( );
  void          sayStep( SoccerCommand socPri );
  void          sendIfSeeProcessed( );
  void          writeDrawRecords( );
  bool          isDrawCycle( ) const;

  // ------------------------------------- defence and marking (Defense.cpp)
public:
  // The one-on-one against the opponent fastest to the ball.
  SoccerCommand vaskel1v1( );
  // Whether the agent, not the fastest teammate, joins the defence; the
  // command then goes to soc.
  bool          shouldIMark( SoccerCommand &soc );
  // Threat-based marking of the defenders.
  double        getThreat( ObjectT o );
  SoccerCommand markCentralPass( ObjectT opp );
  SoccerCommand doMarkDecision( );
  void          doMarkVisualDecision( SoccerCommand soc );
  SoccerCommand doSweeperMarkDecision( );
  // For the tests: the threat list and the opponent being marked.
  std::list<std::pair<ObjectT, double> > &threatList( ) { return oppList; }
  ObjectT       getMarkOpponent( ) const   { return m_objMarkOpp; }
private:
  bool          isStaminaBelowMargin( double dMargin ) const;
  SoccerCommand scaleDashWhenTired( SoccerCommand soc, double dMargin,
                                    double dFactor ) const;
  SoccerCommand tackleOrIntercept( ObjectT fastestAll );
  // An opponent who can kick the ball, whom a tackle now could charge
  // from behind (OBJECT_ILLEGAL for none).
  ObjectT       getOpponentChargedByTackle( ) const;
  bool          blockCentralPass( SoccerCommand &soc );
  bool          getCentralPassBlockPoint( VecPosition *posBlock ) const;
  SoccerCommand oneOnOneOpponent( ObjectT opp );
  SoccerCommand shepherdOpponent( ObjectT opp );
  bool          helpSweeper( ObjectT sweeper, ObjectT fastestAll,
                             SoccerCommand &soc, double &dMargin );
  bool          sweeperAugmentsMark( ObjectT fastestAll, SoccerCommand &soc,
                                     double &dMargin );
  ObjectT       chooseOpponentToMark( );
  SoccerCommand markNoOpponent( );
  bool          isFarFromStrategicPosition( );
  bool          isOpponentInFrontOfGoal( ) const;
  SoccerCommand sweeperSavesStamina( SoccerCommand soc, double dMargin,
                                     const char *strLog ) const;
  // ------------------------------------- end of defence and marking

  // --------------------------- positioning at the opponents' set plays
  // (DeadBall.cpp)
public:
  // The command of this cycle while the opponents take a set play.
  SoccerCommand deadBallThem( );
private:
  bool          isDeadBallThemGoalieRestart( );
  SoccerCommand deadBallThemWalkTo( VecPosition pos );
  SoccerCommand deadBallThemFaceBall( );
  SoccerCommand deadBallThemGoalieRestart( VecPosition posStrat );
  SoccerCommand deadBallThemOffsideDrop( VecPosition posStrat );
  SoccerCommand deadBallThemBlock( VecPosition posStrat, double dRunX );
  SoccerCommand deadBallThemKeepDistance( VecPosition posStrat );

  // ------------------ own set plays (DeadBall.cpp): dispatch, choice of
  // players, kicker actions, receiver positions, non-kickers, own goal kick
  // [own set play declarations]
public:
  // The kicker's command at an own set play, by the play mode; CMD_ILLEGAL
  // when no own set play applies.
  SoccerCommand deadBallUs( );
  // The field player who takes the current own set play, or OBJECT_ILLEGAL
  // when the goalkeeper takes it or nobody is known.
  ObjectT       chooseDeadBallTeammate( );
  // The field player that takes the own set play whose place names
  // objKicker: once the set play has waited as long as its kicker would,
  // the agent itself unless another field player is clearly nearer the
  // ball, else objKicker.
  ObjectT              getSetPlayTakerFor( ObjectT objKicker ) const;
  // The kicker of the set plays other than the goal kick and the kick-off.
  ObjectT       chooseTeammate( );
  // The teammates meant to receive the set play: at most one entry; an
  // empty list or an OBJECT_ILLEGAL entry means no receiver.
  std::vector<ObjectT> getTakeBallTeammate( );
  // The command of a field player that does not take the own set play.
  SoccerCommand NotKickDeadBallAction( );
  // A walk towards posTarget that goes around the circle cTarget.
  SoccerCommand getOverObstaclesAction( Circle cTarget, VecPosition posTarget );

  // The kicker actions, one command per cycle.
  SoccerCommand isBackPassThemOrOffsideThemOrFreeKickFaultThemAction( );
  SoccerCommand isFreeKickUsAction( );
  SoccerCommand isKickInUsAction( );
  SoccerCommand isCornerKickUsAction( );
  SoccerCommand isKickOffUsAction( );
  // What every field player does while the goalkeeper takes a goal kick.
  SoccerCommand isGoalKickUsAction( );
  // The field players' spread while the goalkeeper takes a free kick.
  SoccerCommand playerRunWhenGoaliePlayFreeKick( );

  // The point 10 m from the ball that the kicker lines up with, and the run
  // targets of the receivers (one per receiver).
  VecPosition   getTakeBallDefaultPosition( );
  std::vector<VecPosition> getTakeBallTeammatePosition( );

  // The waits of the own set plays are laid out for a referee who drops the
  // ball after 200 cycles of an untaken set play; an earlier announced drop
  // shrinks a wait of iCycles in proportion, so the ball is played first.
  int           getSetPlayCycles( int iCycles ) const;

  // A set-play kick (pass or clearance) whose kickTo only prepared the ball
  // goes on with the kick itself in the next cycle, so that the set play is
  // one kick in two steps with no dash between: whether that kick is due
  // (the preparation went out in the previous cycle, the ball is kickable,
  // and play is on or the same set play lasts), and the kick, which never
  // prepares again.
  bool          isSetPlayKickPrepared( ) const;
  SoccerCommand finishSetPlayKick( );
  // kickTo and clearBall for a set-play kick: they remember a preparation.
  SoccerCommand setPlayKickTo( VecPosition posTarget, double dEndSpeed );
  SoccerCommand setPlayClearBall( ClearBallT type );

private:
  // The four passing set plays share one kicker timetable.
  enum SetPlayKickT
  {
    SPK_FAULT_FREE_KICK,   // after an opponents' back pass, offside or fault
    SPK_FREE_KICK,         // also a continued free kick, corner or kick-in
    SPK_KICK_IN,
    SPK_CORNER_KICK
  };
  SoccerCommand setPlayKickerAction( SetPlayKickT kind );
  SoccerCommand setPlayApproachBehindAim( SetPlayKickT kind, VecPosition posAim );
  SoccerCommand setPlayWalkAroundBall( VecPosition posAim );
  SoccerCommand setPlaySettle( SetPlayKickT kind, VecPosition posAim );
  SoccerCommand setPlayWaitFacing( SetPlayKickT kind, bool bSeenWell,
                                   ObjectT objReceiver, VecPosition posDefault );
  SoccerCommand setPlayKick( SetPlayKickT kind, VecPosition posReceiver );
  SoccerCommand freeKickPass( VecPosition posReceiver );
  SoccerCommand kickInPass( VecPosition posReceiver );
  bool          isSetPlayReceiverSeenWell( SetPlayKickT kind,
                                           ObjectT objReceiver ) const;
  int           getSetPlayTime( ) const;
  // Whether the referee drops an untaken set play earlier than the set
  // plays are laid out for (a drop-ball time between 0 and 200 cycles).
  bool          isDropBallEarly( ) const;
  // The own set play of the dead-ball bookkeeping, PM_ILLEGAL when none.
  PlayModeT     getDeadBallModeUs( ) const;
  ObjectT       getTakeBallReceiver( );
  ObjectT       getFormationPlayerNearBall( PlayerSetT ps );
  AngDeg        getTakeBallDirection( bool bRunTarget );

  SoccerCommand setPlayWalkTo( VecPosition pos );
  SoccerCommand setPlayPlainWalkTo( VecPosition pos );
  // The kicker's walk and dash adjustment on its way to the ball: the
  // adjustment is left out where the referee drops the ball early.
  SoccerCommand setPlayKickerWalkTo( VecPosition pos );
  SoccerCommand adjustKickerDashPower( SoccerCommand soc );
  SoccerCommand setPlayFacePoint( VecPosition posTest, VecPosition posTurn,
                                  int iCycles );
  SoccerCommand setPlayFaceObject( ObjectT obj );
  SoccerCommand setPlayHalfFacing( double dTestFactor, double dTurnFactor,
                                   bool bLog );
  SoccerCommand notKickFreeKickEntry( ObjectT objReceiver, VecPosition posRun,
                                      bool bHasRun );
  SoccerCommand notKickOtherEntry( ObjectT objReceiver, VecPosition posRun,
                                   bool bHasRun );
  SoccerCommand goalKickDefender( VecPosition posRun, bool bDesignated );
  SoccerCommand goalKickOutfield( VecPosition posRun );

  // -------- running strategies and attacking vision (decision/RunStrategy)
  // [running strategy declarations]
public:
  // The have-ball decision for the agent's decision role; holdBall for the
  // goalkeeper and a type without a role.
  SoccerCommand getFinalKickableCommand( );
  // The running decision for the agent's decision role; a body turn to the
  // ball for the goalkeeper and a type without a role.
  SoccerCommand getFinalRunCommand( );
  SoccerCommand getPlayerFinalRunCommad( PlayerRoleT role );
  RunStrategyT  getPlayerRunStrategyType( PlayerRoleT role );
  // True, with the run written to soc, when the agent's formation type
  // makes a cooperative run now (the role is not used).
  bool          isRunCooperatingSituation( PlayerRoleT role,
                                           SoccerCommand &soc );
  // The run back to the home position, its dash scaled for the ball zone
  // (defenders) or the stamina (the others); CMD_ILLEGAL without a home.
  SoccerCommand getRunDefaultCommand( );
  // Puts the neck commands of an attacker near the opponents' goal into the
  // queue, or lets the visual system scan.
  void          doAttackingVisual( SoccerCommand soc );
private:
  bool          isNoSetPlay( );
  SoccerCommand runTo( VecPosition posTarget, AngDeg angTurn );
  bool          centreAttackerRun( SoccerCommand &soc );
  bool          wingAttackerRun( SoccerCommand &soc );
  bool          wingMidfielderRun( SoccerCommand &soc );
  bool          isInAttackingWindow( ObjectT o ) const;
  void          lookAt( ObjectT o, SoccerCommand soc );

  // ---------------------------- field-player routine (PlayerTeams.cpp)
  // [field-player routine declarations]
public:
  // The field player's decision of this cycle: puts the primary command
  // with its neck and view commands into the queue and returns the primary
  // command (CMD_ILLEGAL when the branch chose none).
  SoccerCommand brevo5( );
private:
  // What every branch of the routine reads at the start of the cycle.
  struct FieldPlayerSituation
  {
    VecPosition posAgent;
    VecPosition posBall;
    ObjectT     objAgent;
    PlayerT     role;
    ObjectT     objFastest;       // the teammate fastest to the ball
    int         iCyclesFastest;
  };
  // The branches by play mode.
  SoccerCommand beforeKickOffAction( const FieldPlayerSituation &sit );
  SoccerCommand ourSetPlayAction( const FieldPlayerSituation &sit );
  SoccerCommand theirSetPlayAction( const FieldPlayerSituation &sit );
  SoccerCommand playOnAction( const FieldPlayerSituation &sit,
                              bool *bContinuation );
  // The branches of play on.
  SoccerCommand continueDeadBallAction( const FieldPlayerSituation &sit,
                                        bool bTakeBall );
  SoccerCommand kickableAction( const FieldPlayerSituation &sit );
  bool          shotPastNearGoalie( const FieldPlayerSituation &sit,
                                    SoccerCommand *soc );
  SoccerCommand notFastestAction( const FieldPlayerSituation &sit );
  // Puts the run command socRun with the neck and view of a run.
  SoccerCommand runAction( const FieldPlayerSituation &sit,
                           SoccerCommand socRun );
  // The set-play kicker who may not touch the ball now runs or faces it.
  SoccerCommand leaveBallAction( const FieldPlayerSituation &sit );
  // The player who stood offside at the last touch of a teammate leaves
  // the ball alone: it runs or faces it.
  SoccerCommand offsideCandidateAction( const FieldPlayerSituation &sit );
  SoccerCommand runOrFaceBallAction( const FieldPlayerSituation &sit );
  // The ball would touch the agent's body: a dash off its path.
  SoccerCommand stepOffBallPath( ) const;
  double        getBallClearance( const SoccerCommand &soc ) const;
  double        getTouchDistance( ) const;
  SoccerCommand nothingToDoAction( );
  SoccerCommand fastestAction( const FieldPlayerSituation &sit );
  SoccerCommand centreMidfielderOneOnOne( );
  // Helpers of the branches.
  VecPosition   getKickOffPlace( );
  bool          isSeeDueWithBallKickable( );
  bool          isBallComingToAgent( const FieldPlayerSituation &sit );
  double        recoveryThreshold( ) const;
  bool          isTakeBallTeammate( ObjectT objAgent );
  // After taking an own set play the kicker touches the ball again only
  // without a dash in between, until another player has touched it: true
  // while it leaves the ball to the others (it has dashed since, or the
  // ball is out of its reach).
  bool          isBallLeftToOthers( ) const;
  // soc is a dash that takes the agent up against the ball.
  bool          isDashIntoBall( const SoccerCommand &soc ) const;
  // Puts soc unless it aims at the unknown position or angle, in which case
  // soc becomes CMD_ILLEGAL; true when it was queued.
  bool          putPrimaryCommand( SoccerCommand &soc );
  void          putNeckToObject( ObjectT o, SoccerCommand soc );
  void          queueViewChange( ViewAngleT va );
  void          applyWideViewRule( );
  void          applyNormalViewRule( );
  void          applyNarrowViewRule( );

  // ------------------------------ goalkeeper routine (PlayerTeams.cpp)
  // [goalkeeper routine declarations]
public:
  // The goalkeeper's command of this cycle: its primary and secondary
  // commands are queued here; the primary one is returned.
  SoccerCommand brevo5_goalie( );
private:
  // True when the ball's position or motion is not known well enough to
  // aim at: the goalkeeper then searches for it.
  bool          isGoalieBallUnknown( ) const;
  SoccerCommand goalieTakePlaceBeforeKickOff( VecPosition posAgent );
  SoccerCommand goalieSearchBall( );
  SoccerCommand goaliePlayOn( VecPosition posAgent, AngDeg angBody );
  // No catch of a ball a teammate kicked last (nor of one the goalkeeper
  // kicked last itself, unless an opponent kicked it before), nor after
  // its own set-play kick.
  bool          mayGoalieCatch( ) const;
  // The ball, seen at the edge of the catch area, may lie beyond it (the
  // see rounds its distance), and it will surely lie within it in the next
  // cycle: a catch now could miss it and ban the next ones.
  bool          isGoalieCatchSurerNextCycle( ) const;
  // The ball lies where the server's catch area may reach it.
  bool          isBallInGoalieReach( ) const;
  // Why a ball in reach is no catch: the catch ban, the penalty area, the
  // distance (one level 730 line).
  void          logGoalieBallNotCatchable( ) const;
  bool          goalieInterceptInPenaltyArea( SoccerCommand &soc );
  SoccerCommand goalieGuardGoalLine( );
  SoccerCommand goalieRunIntoBallPath( VecPosition posAgent, AngDeg angBody );
  // The point where the ball's path cuts the line 3 m before the own goal
  // line; the agent's own position for a path parallel to that line.
  VecPosition   getGoalieBallPathPoint( VecPosition posAgent ) const;
  // False when the goalkeeper rests: nothing but the neck turn is queued.
  bool          goalieTakeGoalKick( VecPosition posAgent, SoccerCommand &soc );
  SoccerCommand goalieTakeFreeKick( VecPosition posAgent );
  SoccerCommand goalieFreeKickTimetable( VecPosition posAgent );
  SoccerCommand goalieFreeKickPass( VecPosition posAgent );
  SoccerCommand goalieWalkToDeadBall( VecPosition posAgent );
  SoccerCommand goalieFaceBall( );
  // Scales the power of a dash by dFactor and logs the old and new power.
  SoccerCommand scaleGoalieDash( SoccerCommand soc, double dFactor ) const;
  double        getGoalieStaminaAboveRecovery( ) const;
  void          putGoalieFinalView( );
};

// The console thread; threadarg is the Player.
void *stdin_callback( void *threadarg );

// ------------------------------------------------ the program's start-up

// The values the command line sets, with their defaults.
struct PlayerStartValues
{
  static const int MAX_TEAM_NAME = 64;   // with the terminator
  static const int MAX_HOST      = 128;
  static const int MAX_FILE      = 128;

  char   strTeamName[MAX_TEAM_NAME];
  char   strHost[MAX_HOST];
  int    iPort;
  double dVersion;
  int    iMode;
  int    iNr;            // number in the formation, 1 .. 11
  std::string strNrGiven;  // the value of option n as given, to name it
  int    iReconnect;     // -1: no reconnect
  char   strFormations[MAX_FILE];
  bool   bInfo;          // print the start-up values
  bool   bActionLogFile; // option o given
  bool   bDrawLogFile;   // option a given
  bool   bFormationsFile;  // option f given: the file must be read

  explicit PlayerStartValues( int iDefaultPort );
};

// What the start-up does after the command line.
enum CommandLineResultT
{
  CL_START,        // go on and play
  CL_EXIT_OK,      // the help was asked for: exit with status 0
  CL_EXIT_ERROR    // a usage error: exit with a non-zero status
};

// Writes the help text, with the type of each value and its default where
// it has one (from defaults).
void printOptions( std::ostream &out, const PlayerStartValues &defaults );

// Reads the command line (argv[1] ...) in pairs of option and value. The
// settings files are read into ss and ps when their option is met; the
// level lists go to logAction and logDraw; options o and a open fileAction
// and fileDraw. The help goes to out, error lines to err.
CommandLineResultT readCommandLine( int argc, char **argv,
                                    PlayerStartValues &values,
                                    ServerSettings &ss, PlayerSettings &ps,
                                    Logger &logAction, Logger &logDraw,
                                    LogFile &fileAction, LogFile &fileDraw,
                                    std::ostream &out, std::ostream &err );

// Adds the levels of a level list ("10..20 100", "3-5", a 0 ends it).
void addLogLevels( Logger &log, const char *strList );

// Checks the number in the formation and the initial formation; false with
// one error line when one of them is out of range (it names the value of
// option n as given, when it was given).
bool checkStartValues( const PlayerStartValues &values,
                       const PlayerSettings &ps, std::ostream &err );

// The start-up values as the info option prints them.
void printStartValues( const PlayerStartValues &values, std::ostream &out );

#endif
