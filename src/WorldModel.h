#ifndef KVO_WORLD_MODEL_H
#define KVO_WORLD_MODEL_H

// The agent's picture of the game: the times of the last messages, play
// mode, side and score, a record for every object on the field, the
// bookkeeping of sent commands, the latest teammate message, the pending say
// text, the cache of expensive query results and the raw texts of the last
// messages. One instance exists per process; every component reaches it.
//
// The operations of this class are spread over several sources; this file
// declares the state, the object table, the accessors and the iteration over
// object sets.

#include "Formations.h"
#include "Geometry.h"
#include "LogContext.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

class WorldModel : public LogContext
{
public:
  // Sizes of the fixed tables.
  static constexpr int MAX_TEAMMATES        = 11;
  static constexpr int MAX_OPPONENTS        = 11;
  static constexpr int MAX_UNKNOWN_PLAYERS  = 22;
  static constexpr int MAX_FLAGS            = 55;  // the goals and the flags
  static constexpr int MAX_LINES            = 4;
  static constexpr int MAX_HETERO_PLAYERS   = 7;
  static constexpr int NR_PARTICLES         = 100;
  static constexpr int MAX_MSG              = 4096;
  static constexpr int MAX_TEAM_NAME        = 64;  // with the terminator
  static constexpr int MAX_SAY_MSG          = 10;  // without the terminator
  static constexpr int MAX_COLOR            = 8;   // six hex digits, terminator

protected:
  // ---------------------------------------------------- links and tables
  ServerSettings       *SS;          // the server parameters, not owned
  PlayerSettings       *PS;          // the agent's tuning values, not owned
  HeteroPlayerSettings  pt[MAX_HETERO_PLAYERS];  // by player type number
  Formations           *formations;  // the formation table, not owned

  // ------------------------------------------------------ message times
  Time timeLastSeeMessage;        // last see processed by the update
  Time timeLastRecvSeeMessage;    // stated by the last see received
  Time timeLastSenseMessage;      // last sense_body processed by the update
  Time timeLastRecvSenseMessage;  // stated by the last sense_body received
  Time timeLastHearMessage;       // last heard message processed

  std::atomic<bool> bNewInfo;     // new information for the main thread

  // --------------------------------------------------------- game state
  Time       timeLastCatch;              // own goalkeeper's last catch
  Time       timeLastRefMessage;         // last referee message
  char       strTeamName[MAX_TEAM_NAME]; // own team name
  int        iPlayerNumber;              // own uniform number; 0: coach
  SideT      sideSide;                   // own side
  PlayModeT  playMode;                   // current play mode
  int        iGoalDiff;                  // own goals minus opponent goals

  // ------------------------------------------------------------ objects
  BallObject   Ball;
  AgentObject  agentObject;
  PlayerObject Teammates[MAX_TEAMMATES];           // slot i: number i+1
  PlayerObject Opponents[MAX_OPPONENTS];           // slot i: number i+1
  PlayerObject UnknownPlayers[MAX_UNKNOWN_PLAYERS];
  int          iNrUnknownPlayers;                  // used slots of the above
  FixedObject  Flags[MAX_FLAGS];                   // by SoccerTypes::getIndex
  FixedObject  Lines[MAX_LINES];

  // ------------------------------------------------------- localisation
  VecPosition particlesPosAgent[NR_PARTICLES];
  VecPosition particlesPosBall[NR_PARTICLES];
  VecPosition particlesVelBall[NR_PARTICLES];

  // -------------------------------------------------- command bookkeeping
  SoccerCommand queuedCommands[CMD_MAX_COMMANDS];   // last sent of each type
  bool          performedCommands[CMD_MAX_COMMANDS];// counter changed
  int           iCommandCounters[CMD_MAX_COMMANDS]; // server's counters

  // -------------------------------------------------------- other state
  Time                    timeCheckBall;      // last check-ball reply
  BallStatusT             bsCheckBall;        // its ball status
  std::mutex              mutex_newInfo;      // guards bNewInfo
  std::condition_variable cond_newInfo;       // new information arrived
  std::atomic<bool>       m_bRecvThink;       // "think" arrived
  char                    m_strPlayerMsg[MAX_MSG];  // last teammate message
  int                     m_iCycleInMsg;      // its cycle
  Time                    m_timePlayerMsg;    // current time when stored
  int                     m_iMessageSender;   // its sender's number
  char                    m_strCommunicate[MAX_SAY_MSG + 1]; // say text
  ObjectT                 m_objFocus;         // attended player
  double                  m_dCommOffsideX;    // offside x heard
  Time                    m_timeCommOffsideX; // time of that line
  Feature                 m_features[MAX_FEATURES]; // cached query results
  bool                    m_bPerformedKick;   // kick applied after sense
  std::set<ObjectT>       m_setSubstitutedOpp;// substituted opponents
  SoccerCommand           m_changeViewCommand;// pending change_view
  SideT                   m_sidePenalty;      // side of the shoot-out goal

public:
  bool                    m_bShouldSwitchAngle; // leave the narrow view now

protected:
  bool                    m_bWasCollision;    // collided at last sense_body
  Time                    m_timeLastCollision;// time of the last collision
  int                     iNrHoles;           // unconfirmed cycles
  int                     iNrOpponentsSeen;   // running sum of opponents
  int                     iNrTeammatesSeen;   // running sum of teammates

public:
  // Raw texts of the last messages; the listener writes them, the update
  // cycle parses them.
  char                    strLastSeeMessage[MAX_MSG];
  char                    strLastSenseMessage[MAX_MSG];
  char                    strLastHearMessage[MAX_MSG];

protected:
  char                    m_colorPlayers[MAX_TEAMMATES][MAX_COLOR];
  int                     m_iMultX;           // draw-log mirroring in x
  int                     m_iMultY;           // draw-log mirroring in y

public:
  WorldModel( ServerSettings *ss, PlayerSettings *ps, Formations *fs );
  ~WorldModel( ) override;
  WorldModel( const WorldModel & ) = delete;
  WorldModel &operator=( const WorldModel & ) = delete;

  // ------------------------------------------------------- object table
  // The record of an object identifier; null for the unknown players,
  // OBJECT_ILLEGAL, OBJECT_MAX_OBJECTS and a goalie alias whose goalkeeper
  // is not known.
  Object       *getObjectPtrFromType( ObjectT o );
  const Object *getObjectPtrFromType( ObjectT o ) const;

  // ------------------------------------------------ times and game state
  Time        getCurrentTime( ) const override;
  int         getCurrentCycle( ) const;
  bool        isTimeStopped( ) const;
  bool        isLastMessageSee( ) const;

  Time        getTimeLastSeeMessage( ) const;
  Time        getTimeLastRecvSeeMessage( ) const;
  Time        getTimeLastSeeGlobalMessage( ) const;
  Time        getTimeLastSenseMessage( ) const;
  Time        getTimeLastRecvSenseMessage( ) const;
  Time        getTimeLastHearMessage( ) const;
  bool        setTimeLastHearMessage( Time time );

  bool        setTimeLastCatch( Time time );
  int         getTimeSinceLastCatch( ) const;
  bool        setTimeLastRefereeMessage( Time time );
  Time        getTimeLastRefereeMessage( ) const;

  int         getPlayerNumber( ) const override;
  bool        setPlayerNumber( int i );
  const char *getTeamName( ) const override;
  bool        setTeamName( const char *str );
  SideT       getSide( ) const override;
  bool        setSide( SideT s );
  PlayModeT   getPlayMode( ) const;
  bool        setPlayMode( PlayModeT pm );
  int         getGoalDiff( ) const;
  int         addOneToGoalDiff( );
  int         subtractOneFromGoalDiff( );

  // --------------------------------------------------- command bookkeeping
  int         getNrOfCommands( CommandT c ) const;
  bool        setNrOfCommands( CommandT c, int i );
  bool        isQueuedActionPerformed( ) const;

  Time          getTimeCheckBall( ) const;
  bool          setTimeCheckBall( Time time );
  BallStatusT   getCheckBallStatus( ) const;
  bool          setCheckBallStatus( BallStatusT bs );
  bool          getRecvThink( ) const;
  ObjectT       getObjectFocus( ) const;
  bool          setObjectFocus( ObjectT obj );
  SoccerCommand getChangeViewCommand( ) const;
  bool          setChangeViewCommand( SoccerCommand soc );
  SideT         getSidePenalty( ) const;
  bool          setSidePenalty( SideT side );

  // The pending say text: at most MAX_SAY_MSG characters, always ended by
  // a terminator.
  const char   *getCommunicationString( ) const;
  bool          setCommunicationString( const char *str );

  bool          setSubstitutedOpp( ObjectT obj );
  ObjectT       getSubstitutedOpp( );

  // SIDE_ILLEGAL means the own side.
  bool          isFullStateOn( SideT side = SIDE_ILLEGAL ) const;

  // ------------------------------------------------------------- agent
  ObjectT       getAgentObjectType( ) const;
  bool          setAgentObjectType( ObjectT o );
  int           getAgentIndex( ) const;
  AngDeg        getAgentBodyAngleRelToNeck( ) const;
  AngDeg        getAgentGlobalNeckAngle( ) const;
  AngDeg        getAgentGlobalBodyAngle( ) const;
  Stamina       getAgentStamina( ) const;
  double        getAgentEffort( ) const;
  TiredNessT    getAgentTiredNess( ) const;
  VecPosition   getAgentGlobalVelocity( ) const;
  double        getAgentSpeed( ) const;
  VecPosition   getAgentGlobalPosition( ) const;
  ViewAngleT    getAgentViewAngle( ) const;
  bool          setAgentViewAngle( ViewAngleT va );
  ViewQualityT  getAgentViewQuality( ) const;
  bool          setAgentViewQuality( ViewQualityT vq );
  bool          getAgentArmMovable( ) const;
  VecPosition   getAgentArmPosition( ) const;
  int           getAgentArmExpires( ) const;
  // Simulator steps between two see messages; VA_ILLEGAL and VQ_ILLEGAL
  // stand for the agent's current view.
  double        getAgentViewFrequency( ViewAngleT va = VA_ILLEGAL,
                                       ViewQualityT vq = VQ_ILLEGAL ) const;

  // -------------------------------------------------------------- ball
  VecPosition   getBallPos( ) const;
  double        getBallSpeed( ) const;
  AngDeg        getBallDirection( ) const;

  // ---------------------------------------------- objects by identifier
  // Each answers with a marker when the object has no such record.
  VecPosition   getGlobalPosition( ObjectT o ) const;
  Time          getTimeGlobalPosition( ObjectT o ) const;
  VecPosition   getGlobalVelocity( ObjectT o ) const;
  Time          getTimeGlobalVelocity( ObjectT o ) const;
  double        getRelativeDistance( ObjectT o ) const;
  VecPosition   getRelativePosition( ObjectT o ) const;
  AngDeg        getRelativeAngle( ObjectT o, bool bWithBody = false ) const;
  AngDeg        getGlobalBodyAngle( ObjectT o ) const;
  AngDeg        getGlobalNeckAngle( ObjectT o ) const;
  Time          getTimeGlobalAngles( ObjectT o ) const;
  AngDeg        getGlobalBodyAngleLastSee( ObjectT o ) const;
  AngDeg        getGlobalAngle( ObjectT o ) const;
  double        getConfidence( ObjectT o ) const;
  bool          isKnownPlayer( ObjectT o ) const;
  Time          getTimeLastSeen( ObjectT o ) const;
  Time          getTimeChangeInformation( ObjectT o ) const;
  VecPosition   getGlobalPositionLastSee( ObjectT o ) const;
  Time          getTimeGlobalPositionLastSee( ObjectT o ) const;
  VecPosition   getGlobalVelocityLastSee( ObjectT o ) const;
  AngDeg        getGlobalArmDirection( ObjectT o ) const;
  Time          getTimeGlobalArmDirection( ObjectT o ) const;
  int           getHeteroPlayerType( ObjectT o ) const;
  // OBJECT_ILLEGAL means the agent.
  int           getTackleExpires( ObjectT o = OBJECT_ILLEGAL ) const;

  // False when the object has no such record.
  bool          setIsKnownPlayer( ObjectT o, bool isKnownPlayer );
  bool          setTimeLastSeen( ObjectT o, Time time );

  // --------------------------------------------------------- goalkeepers
  // Confidence above "player_conf_thr" and not the agent itself.
  bool          isConfidenceGood( ObjectT o ) const;
  // The goalkeepers' identifiers, or OBJECT_ILLEGAL when not known.
  ObjectT       getOppGoalieType( ) const;
  ObjectT       getOwnGoalieType( ) const;

  // ----------------------------------------------- iteration over sets
  // Walks the members of set g whose confidence is at least dConf: -1 means
  // "player_conf_thr" for the player sets, 1.0 also admits every member
  // seen in the last see processed. Use: start, next until OBJECT_ILLEGAL,
  // done.
  ObjectT       iterateObjectStart( int &iIndex, ObjectSetT g,
                                    double dConf = -1.0,
                                    bool bForward = false ) const;
  ObjectT       iterateObjectNext( int &iIndex, ObjectSetT g,
                                   double dConf = -1.0,
                                   bool bForward = false ) const;
  void          iterateObjectDone( int &iIndex ) const;

private:
  void                initObjectTypes( );
  void                initCommandEntries( );
  void                initColors( );
  ObjectT             resolveGoalieAlias( ObjectT o ) const;
  const DynamicObject *getDynamicObjectPtrFromType( ObjectT o ) const;
  const PlayerObject  *getPlayerObjectPtrFromType( ObjectT o ) const;
  PlayerObject        *getPlayerObjectPtrFromType( ObjectT o );
  bool                isObjectInIteration( ObjectT o, double dConf ) const;
};

#endif
