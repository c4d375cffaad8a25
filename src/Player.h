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
#include "SoccerTypes.h"

#include <atomic>
#include <fstream>
#include <iosfwd>
#include <list>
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
  // goes out again every INIT_RESEND_MS, at most INIT_RESENDS times.
  static const int INIT_RESEND_MS = 1000;
  static const int INIT_RESENDS   = 5;

  // ----------------------------------------------------- control loop
  // Runs until the server falls silent or the game is over (time_over).
  void          mainLoop( );
  // Waits for the reply to the init, resending it (one line on stderr)
  // while none came; true once the reply is there.
  bool          waitForInitReply( );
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
  int    iReconnect;     // -1: no reconnect
  char   strFormations[MAX_FILE];
  bool   bInfo;          // print the start-up values
  bool   bActionLogFile; // option o given
  bool   bDrawLogFile;   // option a given

  explicit PlayerStartValues( int iDefaultPort );
};

// What the start-up does after the command line.
enum CommandLineResultT
{
  CL_START,        // go on and play
  CL_EXIT_OK,      // the help was asked for: exit with status 0
  CL_EXIT_ERROR    // a usage error: exit with a non-zero status
};

// Writes the help text.
void printOptions( std::ostream &out );

// Reads the command line (argv[1] ...) in pairs of option and value. The
// settings files are read into ss and ps when their option is met; the
// level lists go to logAction and logDraw; options o and a open osAction
// and osDraw. The help goes to out, error lines to err.
CommandLineResultT readCommandLine( int argc, char **argv,
                                    PlayerStartValues &values,
                                    ServerSettings &ss, PlayerSettings &ps,
                                    Logger &logAction, Logger &logDraw,
                                    std::ofstream &osAction,
                                    std::ofstream &osDraw,
                                    std::ostream &out, std::ostream &err );

// Adds the levels of a level list ("10..20 100", "3-5", a 0 ends it).
void addLogLevels( Logger &log, const char *strList );

// Checks the number in the formation and the initial formation; false with
// one error line when one of them is out of range.
bool checkStartValues( const PlayerStartValues &values,
                       const PlayerSettings &ps, std::ostream &err );

// The start-up values as the info option prints them.
void printStartValues( const PlayerStartValues &values, std::ostream &out );

#endif
