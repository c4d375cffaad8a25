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
#include "LogFile.h"
#include "Objects.h"
#include "OffsideCandidacy.h"
#include "PlayerSettings.h"
#include "SeenPosition.h"
#include "ServerSettings.h"
#include "SetPlayKickSent.h"
#include "SoccerTypes.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <list>
#include <set>
#include <string>
#include <vector>

struct SeeEntryFaults;  // the bad entries of one see (WorldModelUpdate.cpp)

class WorldModel : public LogContext
{
public:
  // Sizes of the fixed tables.
  static constexpr int MAX_TEAMMATES        = 11;
  static constexpr int MAX_OPPONENTS        = 11;
  static constexpr int MAX_UNKNOWN_PLAYERS  = 22;
  static constexpr int MAX_FLAGS            = 55;  // the goals and the flags
  static constexpr int MAX_LINES            = 4;
  static constexpr int MAX_HETERO_PLAYERS   = 100; // the most types kept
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
  // The receive times are written by the listener and read by the main
  // thread (the current time) and the send alarm: atomic, so a reader
  // never sees half of a new time.
  Time       timeLastSeeMessage;        // last see processed
  AtomicTime timeLastRecvSeeMessage;    // of the last see received
  Time       timeLastSenseMessage;      // last sense_body processed
  AtomicTime timeLastRecvSenseMessage;  // of the last sense received
  // The two receive times as the main thread took them together with the
  // texts (under mutex_newInfo). The update works from these, so that a
  // message stored after the texts were taken waits for the next update
  // instead of being taken as parsed.
  Time timeTakenSeeMessage;
  Time timeTakenSenseMessage;
  Time timeLastHearMessage;       // last heard message processed
  // The times of the see, the body sense and the teammate message that
  // the last update took; the next update takes a message whose time
  // differs from these, later or, when the clock went back, earlier.
  Time       timeLastSeeUpdate;
  Time       timeLastSenseUpdate;
  Time       timeLastSayUpdate;

  std::atomic<bool> bNewInfo;     // new information for the main thread

  // --------------------------------------------------------- game state
  Time       timeLastCatch;              // own goalkeeper's last catch
  Time       m_timeCatchCommand = Time( -1, 0 );  // its last catch carried out
  Time       timeLastRefMessage;         // last referee message
  char       strTeamName[MAX_TEAM_NAME]; // own team name
  int        iPlayerNumber;              // own uniform number; 0: coach
  SideT      sideSide;                   // own side
  // current play mode; the listener sets it, the main thread and the send
  // path read it
  std::atomic<PlayModeT> playMode;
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
  std::atomic<bool>       m_bInitRefused;     // the server refused the init
                                              // until the team has players
  std::atomic<bool>       m_bAdmissionError;  // an error came before the
                                              // reply to the init
  std::atomic<bool>       m_bInitAnswered;    // side (and number) are set
#ifndef KVO_COACH
  char                    m_strPlayerMsg[MAX_MSG];  // last teammate message
  int                     m_iCycleInMsg;      // its cycle
  Time                    m_timePlayerMsg;    // current time when stored
  int                     m_iMessageSender;   // its sender's number
#else
  // The coach's store of heard player messages: one text per sender (the
  // latest, text n - 1 for number n) and, for the cycle of the last stored
  // message, the cycle each message names and its sender in arrival order.
  // Guarded by mutex_newInfo: the listener stores, the coach's loop reads.
  char                    m_strPlayerMsg[MAX_TEAMMATES][MAX_MSG];
  std::vector<int>        m_iCycleInMsg;      // cycles named
  Time                    m_timePlayerMsg;    // current time when stored
  std::vector<int>        m_iMessageSender;   // senders (repeats kept)
#endif
  char                    m_strCommunicate[MAX_SAY_MSG + 1]; // say text
#ifdef KVO_COACH
  // statistics of the body senses (kept while the clock runs)
  int                     iConfidenceBallCycle;   // cycles with a far ball
  int                     iConfidenceBall;        // ... seen recently
  int                     iConfidenceFastestToMe; // ... seen just now
  double                  dStaminaAverage;        // mean stamina
  double                  dStaminaCurrent;        // last stamina
  double                  dVelAverage;            // summed speed / decay
  int                     iStaminaCycles;         // cycles in the mean
#endif
  ObjectT                 m_objFocus;         // attended player
  double                  m_dCommOffsideX;    // offside x heard
  Time                    m_timeCommOffsideX; // time of that line
  Feature                 m_features[MAX_FEATURES]; // cached query results
  bool                    m_bPerformedKick;   // kick applied after sense
  std::set<ObjectT>       m_setSubstitutedOpp;// substituted opponents
  SoccerCommand           m_changeViewCommand;// pending change_view
  SideT                   m_sidePenalty;      // side of the shoot-out goal

#ifndef KVO_COACH
public:
  bool                    m_bShouldSwitchAngle; // leave the narrow view now
#endif

protected:
  bool                    m_bWasCollision;    // collided at last sense_body
  Time                    m_timeLastCollision;// time of the last collision
#ifdef KVO_COACH
  DecideType              lastDecideZOREL;        // last decision kind
  int                     iLastJRXDribbleCycle;   // cycle of the last dribble
  int                     iLastDecideZORELCycle;  // cycle of that decision
#endif
  int                     iNrHoles;           // unconfirmed cycles
  int                     iNrOpponentsSeen;   // running sum of opponents
  int                     iNrTeammatesSeen;   // running sum of teammates

public:
  // Raw texts of the last see and sense_body, taken from the listener's
  // buffers by the main thread (takeReceivedMessages), which parses them;
  // the last hear message is the listener's own.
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
  // Cycles since the step of the agent's last catch command that the
  // server carried out in play on (1000 for none): every such catch bans
  // the next for catch_ban_cycle steps, whether it held the ball or not.
  int         getTimeSinceCatchCommand( ) const;
  // The ban of that catch is over: the server counts it down once in every
  // step, the step of the catch included, so a catch carried out in step t
  // bans those of steps t+1 to t+4 and one in step t+5 is carried out.
  bool        isCatchCommandBanOver( ) const;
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
  // Set by the listener when the server answers the init with "(error
  // no_such_team)"; the one who resends the init clears it.
  bool          isInitRefused( ) const;
  void          setInitRefused( bool b );
  // Set by the listener when an error message comes before the reply to
  // the init or reconnect: a server answered, but did not admit the agent.
  bool          isAdmissionErrorHeard( ) const;
  void          noteAdmissionError( );
  // Set by the listener once the reply to the init or reconnect has set
  // the side and the number; whoever waits for the reply reads these only
  // after this says so.
  bool          isInitAnswered( ) const;
  void          setInitAnswered( );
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
  // The last sighting of player o came in a form that shows the tackle
  // mark (one that names the team); false for no player.
  bool          isTackleMarkShown( ObjectT o ) const;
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

  // ------ Game situation, kick/dash/turn model and motion prediction
public:
  // Play modes as dead balls of either side. PM_ILLEGAL stands for the
  // current play mode; while the own side is not known all but
  // isBeforeKickOff are false.
  bool        isKickOffUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isKickOffThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isKickInUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isKickInThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isCornerKickUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isCornerKickThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isGoalKickUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isGoalKickThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isFreeKickUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isFreeKickThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isOffsideUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isOffsideThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isFreeKickFaultUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isFreeKickFaultThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isBackPassUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isBackPassThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isPenaltyUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isPenaltyThem( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isBeforeKickOff( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isDeadBallUs( PlayModeT pm = PM_ILLEGAL ) const;
  bool        isDeadBallThem( PlayModeT pm = PM_ILLEGAL ) const;

  // Probability in [0, 1] that a tackle by obj (OBJECT_ILLEGAL: the agent)
  // wins the ball at *pos (null: the ball) iExtraCycles cycles from now.
  double      getProbTackleSucceeds( ObjectT obj = OBJECT_ILLEGAL,
                                     int iExtraCycles = 0,
                                     VecPosition *pos = nullptr ) const;
  // The tackle probability of the opponent closest to the ball, or -1 when
  // no opponent is known.
  double      getProbTackleClosestOpp( int iExtraCycles = 0 ) const;
  // The confident opponents closer than dDist to pos, highest number first.
  std::list<ObjectT> getListCloseOpponents( VecPosition pos,
                                            double dDist ) const;

  // The heterogeneous player types; an identifier that is not a numbered
  // player stands for the agent.
  HeteroPlayerSettings getInfoHeteroPlayer( int iIndex ) const;
  HeteroPlayerSettings getHeteroInfoPlayer( ObjectT obj ) const;
  // The number of player types the server announced ("player_types"),
  // bounded by 1 and MAX_HETERO_PLAYERS: the types 0 .. that number - 1
  // are the ones kept and accepted.
  int         getNrHeteroPlayerTypes( ) const;
  double      getDashPowerRate( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getPlayerSpeedMax( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getPlayerDecay( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getMaximalKickDist( ObjectT obj = OBJECT_ILLEGAL ) const;
  // The farthest a ball may lie from a player whose tackle may still win
  // it: the far corner of the tackle area ahead of it.
  double      getMaximalTackleDist( ) const;
  double      getStaminaIncMax( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getPlayerSize( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getInertiaMoment( ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getEffortMax( ObjectT obj = OBJECT_ILLEGAL ) const;
  // The speed that full dashes bring a player of obj's type to.
  double      getEffectiveMaxSpeed( ObjectT obj = OBJECT_ILLEGAL,
                                    bool bWithNoise = false ) const;

  // The goal centres in the agent's coordinates; during a penalty
  // shoot-out both are the goal the shoot-out uses.
  VecPosition getPosOpponentGoal( ) const;
  VecPosition getPosOwnGoal( ) const;
  double      getRelDistanceOpponentGoal( ) const;
  AngDeg      getRelAngleOpponentGoal( ) const;

  // The role the current formation gives obj (OBJECT_ILLEGAL: the agent).
  PlayerT     getPlayerType( ObjectT obj = OBJECT_ILLEGAL ) const;
  bool        isInPlayerSet( ObjectT obj, PlayerSetT ps ) const;

  // The simulator's kick, dash and turn model. A negative dDecay stands
  // for "ball_decay". The speeds answer UnknownDoubleValue where no roll
  // gives them (a decay of 0, no cycles at all).
  double      getActualKickPowerRate( ) const;
  double      getKickPowerForSpeed( double dDesiredSpeed ) const;
  double      getKickSpeedToTravel( double dDistance, double dEndSpeed ) const;
  double      getFirstSpeedFromEndSpeed( double dEndSpeed, double dCycles,
                                         double dDecay = -1.0 ) const;
  double      getFirstSpeedFromDist( double dDist, double dCycles,
                                     double dDecay = -1.0 ) const;
  double      getEndSpeedFromFirstSpeed( double dFirstSpeed,
                                         double dCycles ) const;
  AngDeg      getAngleForTurn( AngDeg angDesiredAngle, double dSpeed,
                               ObjectT obj = OBJECT_ILLEGAL ) const;
  AngDeg      getActualTurnAngle( AngDeg angTurn, double dSpeed,
                                  ObjectT obj = OBJECT_ILLEGAL ) const;
  double      getPowerForDash( VecPosition posRelTo, AngDeg angBody,
                               VecPosition vel, double dEffort,
                               int iCycles = 1 ) const;

  // Motion prediction with the simulator's model. Every operation works on
  // the copies it is given and changes nothing in the world model; a null
  // stamina leaves stamina alone and dashes with the type's effort_max.
  // The number of cycles answered for a distance a player cannot cover.
  static constexpr int CYCLES_NOT_REACHABLE = 1000;

  bool        predictStateAfterCommand( SoccerCommand com, VecPosition *pos,
                                        VecPosition *vel,
                                        AngDeg *angGlobalBody,
                                        AngDeg *angGlobalNeck, ObjectT obj,
                                        Stamina *sta = nullptr ) const;
  bool        predictAgentStateAfterCommand( SoccerCommand com,
                                             VecPosition *pos,
                                             VecPosition *vel,
                                             AngDeg *angGlobalBody,
                                             AngDeg *angGlobalNeck,
                                             Stamina *sta ) const;
  bool        predictObjectStateAfterCommand( ObjectT obj, SoccerCommand com,
                                              VecPosition *pos,
                                              VecPosition *vel,
                                              AngDeg *angGlobalBody,
                                              AngDeg *angGlobalNeck,
                                              Stamina *sta ) const;
  VecPosition predictAgentPosAfterCommand( SoccerCommand com ) const;
  void        predictStateAfterDash( double dActualPower, VecPosition *pos,
                                     VecPosition *vel, Stamina *sta,
                                     double dDirection, ObjectT obj ) const;
  void        predictStateAfterTurn( AngDeg dSendAngle, VecPosition *pos,
                                     VecPosition *vel, AngDeg *angBody,
                                     AngDeg *angNeck, ObjectT obj,
                                     Stamina *sta = nullptr ) const;
  void        predictStaminaAfterDash( double dPower, Stamina *stamina ) const;
  void        predictBallInfoAfterCommand( SoccerCommand soc,
                                           VecPosition *pos = nullptr,
                                           VecPosition *vel = nullptr ) const;
  VecPosition predictPosAfterNrCycles( ObjectT o, double dCycles,
                                       int iDashPower = 100,
                                       VecPosition *posIn = nullptr,
                                       VecPosition *velIn = nullptr,
                                       bool bUpdate = true ) const;
  VecPosition predictAgentPos( int iCycles, int iDashPower = 100 ) const;
  // Where the agent comes to rest without dashing; (-1000, -1000) when a
  // player_decay of 1 or more never stops it.
  VecPosition predictFinalAgentPos( VecPosition *pos = nullptr,
                                    VecPosition *vel = nullptr ) const;
  // At most CYCLES_NOT_REACHABLE.
  int         predictNrCyclesForDistance( ObjectT o, double dDist,
                                          double dSpeed ) const;
  bool        isCollisionAfterCommand( SoccerCommand soc ) const;

private:
  bool        isPlayModeOfSide( PlayModeT pm, PlayModeT pmLeft,
                                PlayModeT pmRight ) const;
  ObjectT     getObjectOrAgent( ObjectT obj ) const;
  VecPosition getPosGoalOrPenaltyGoal( ObjectT objGoal ) const;
  // ------ end of game situation, kick/dash/turn model and motion
  //        prediction

  // ------ Listener hand-over and wake-up of the main thread
public:
  // The listener's texts. The listener stores the raw see and sense_body
  // texts and accepted teammate messages in buffers of their own under
  // mutex_newInfo; the main thread takes them into strLastSeeMessage,
  // strLastSenseMessage and the teammate message fields when it wakes up
  // (waitForNewInformation), so a message that arrives while the previous
  // one is parsed never touches the text being parsed.
  bool        storeSeeMessage( const char *strMsg );
  bool        storeSenseMessage( const char *strMsg );
  bool        storeReceivedPlayerMessage( int iPlayer, const char *strMsg,
                                          int iCycle );
  // Takes the stored texts (locks mutex_newInfo); also used by the
  // listener itself when it parses the body sense in full-state mode.
  void        takeReceivedMessages( );

  // Receive times set by the listener; unless the server runs in
  // synchronous mode they wake the main thread.
  bool        setTimeLastSeeMessage( Time time );
  bool        setTimeLastSenseMessage( Time time );
  bool        setTimeLastSeeGlobalMessage( Time time );
  // A "think" arrived (true) or was answered (false); in synchronous mode
  // a true wakes the main thread.
  bool        processRecvThink( bool bRecvThink );
  // Main thread: waits until new information arrived or "server_time_out"
  // seconds passed (false), then clears the flag and takes the texts.
  bool        waitForNewInformation( );
  // Any thread: the main thread's wait returns at once, as if new
  // information had arrived (so that a stopped loop notices at once).
  void        interruptWait( );

  // Player type iIndex (0 .. getNrHeteroPlayerTypes( ) - 1) as announced
  // by the server; another index is ignored (false).
  bool        processNewHeteroPlayer( int iIndex, double dPlayerSpeedMax,
                                      double dStaminaIncMax,
                                      double dPlayerDecay,
                                      double dInertiaMoment,
                                      double dDashPowerRate,
                                      double dPlayerSize,
                                      double dKickableMargin,
                                      double dKickRand,
                                      double dExtraStamina,
                                      double dEffortMax, double dEffortMin );
  // A goalkeeper caught the ball (rm is one of the two catch messages).
  bool        processCatchedBall( RefereeMessageT rm, Time time );
  // The player type of a known player; for the agent itself the type's
  // values also go into the server settings. False for an object without
  // a record or a type outside the table.
  bool        setHeteroPlayerType( ObjectT o, int iType );

private:
  void        wakeUpMainThread( );  // with mutex_newInfo held
  void        copyReceivedMessages( );  // with mutex_newInfo held

  char        m_strRecvSeeMessage[MAX_MSG] = { };   // see not yet taken
  char        m_strRecvSenseMessage[MAX_MSG] = { }; // sense_body not taken
  char        m_strRecvPlayerMsg[MAX_MSG] = { };    // teammate message
  int         m_iRecvCycleInMsg = 0;                // its cycle
  int         m_iRecvMessageSender = 0;             // its sender
  bool        m_bRecvSeeMessage = false;            // a see waits
  bool        m_bRecvSenseMessage = false;          // a sense_body waits
  bool        m_bRecvPlayerMsg = false;             // a teammate message waits
  // ------ end of listener hand-over and wake-up of the main thread

  // ------ Percept processing, update cycle and self-localisation
public:
  // The see message: parsed from strLastSeeMessage after each see, then
  // the agent localised and the seen objects updated.
  bool        updateAfterSeeMessage( );
  void        processLastSeeMessage( );
  void processNewObjectInfo( ObjectT o, Time time, double dDist, int iDir,
                             double dDistChange, double dDirChange,
                             AngDeg angRelBodyAng, AngDeg angRelNeckAng,
                             bool isGoalie, ObjectT objMin, ObjectT objMax,
                             double dPointDir, bool isTackling,
                             bool bTackleMarkShown = true );
  bool        updateAgentObjectAfterSee( );
  // The ball or a player with a number seen in the last see takes its new
  // state from the state estimation; false for a player without a number.
  bool        updateDynamicObjectAfterSee( ObjectT o );

  // The sense_body message: parsed from strLastSenseMessage, then the
  // agent's own state stored.
  bool        updateAfterSenseMessage( );
  void        processLastSenseMessage( );
  bool        processNewAgentInfo( ViewQualityT vq, ViewAngleT va,
                                   double dStamina, double dEffort,
                                   double dSpeed, AngDeg angSpeed,
                                   AngDeg angHeadAngle, int iTackleExpires,
                                   int iArmMovable, int iArmExpires,
                                   VecPosition posArm );

  // Exact records of a full state or a global view (listener thread).
  void        processSeeGlobalInfo( ObjectT o, Time time, VecPosition pos,
                                    VecPosition vel, AngDeg angBody,
                                    AngDeg angNeck );
#ifndef KVO_COACH
  // A teammate's message, kept for the decoder of the update cycle (the
  // coach keeps a store per sender instead).
  bool        storePlayerMessage( int iPlayer, const char *strMsg,
                                  int iCycle );
#endif
  // Ball and players heard from teammates; false when skipped.
  bool        processPerfectHearInfoBall( VecPosition posGlobal,
                                          VecPosition vel, double dConf );
  bool        processPerfectHearInfo( ObjectT o, VecPosition posGlobal,
                                      double dConf, bool bIsGoalie = false );
  bool        processUnsureHearInfo( ObjectT o, VecPosition pos,
                                     double dConf );
  bool        updateSSToHeteroPlayerType( int iIndex );
  bool        resetTimeObjects( );

  // The update cycle of the main thread.
  bool        updateAll( );
  bool        processQueuedCommands( SoccerCommand commands[],
                                     int iCommands );

  // The cache of expensive query results.
  bool        isFeatureRelevant( FeatureT type );
  Feature     getFeature( FeatureT type ) const;
  bool        setFeature( FeatureT type, Feature feature );

  // Self-localisation from the flags and lines of the last see.
  bool        calculateStateAgent( VecPosition *posGlobal,
                                   VecPosition *velGlobal,
                                   AngDeg *angGlobal );
  bool        calculateStateAgent2( VecPosition *posGlobal,
                                    VecPosition *velGlobal,
                                    AngDeg *angGlobal );
  bool        calculateStateAgent3( VecPosition *posGlobal,
                                    VecPosition *velGlobal,
                                    AngDeg *angGlobal );
  void        initParticlesAgent( AngDeg angGlobal );
  void        initParticlesAgent( VecPosition posInitial );
  int         checkParticlesAgent( AngDeg angGlobalNeck );
  void        updateParticlesAgent( VecPosition vel, bool bAfterSense );
  VecPosition averageParticles( const VecPosition posArray[],
                                int iLength ) const;
  void        resampleParticlesAgent( int iLeft );
  VecPosition calculatePosAgentWith2Flags( ObjectT objFlag1,
                                           ObjectT objFlag2 ) const;
  AngDeg      calculateAngleAgentWithPos( VecPosition pos ) const;

  // The ranges of true values behind the server's quantised values.
  bool        getMinMaxDistQuantizeValue( double dOutput, double *dMin,
                                          double *dMax, double x1,
                                          double x2 ) const;
  bool        getMinMaxDirChange( double dOutput, double *dMin,
                                  double *dMax, double x1 ) const;
  bool        getMinMaxDistChange( double dOutput, double dDist,
                                   double *dMin, double *dMax, double x1,
                                   double xDist1, double xDist2 ) const;
  double      invQuantizeMin( double dOutput, double dQuantizeStep ) const;
  double      invQuantizeMax( double dOutput, double dQuantizeStep ) const;

private:
  void        placeTeamBeforeKickOff( );
  bool        parseSeeEntry( char **strMsg, const char *strMsgStart,
                             ObjectT *objMin, ObjectT *objMax,
                             SeeEntryFaults *faults );
  ObjectT     getNextUnknownPlayerRange( ObjectT o, ObjectT objMin ) const;
  void        storeSeenPlayerRecord( PlayerObject *player, ObjectT o, Time time,
                                     bool isGoalie, bool isTackling, double dPointDir,
                                     bool bTackleMarkShown );
  void        unmapPlayerSeenWithoutNumber( ObjectT o );
  AngDeg      getAgentAngleFromLine( ) const;
  bool        updateSeeFromReceived( );
  bool        updateSenseFromReceived( );
#ifndef KVO_COACH
  void        updateNarrowViewCountdown( );
#endif
  void        recordHole( );
  void        adjustSendMoment( );
  void        countSeenPlayers( );
  void        logAfterUpdate( bool bSee, bool bSense );
  void        logDrawFastestToBall( );
  // ------ end of percept processing, update cycle and self-localisation

  // ------ Offside line, strategic and marking positions, decision queries
public:
  // The opponent that forms the offside line (normally the last defender
  // in front of the goalkeeper) and its x; OBJECT_ILLEGAL and 0 when no
  // confident opponent stands in their half.
  ObjectT     getLastOpponentDefender( double *dX = nullptr ) const;
  // The x of the offside line; with bIncludeComm also a line heard from a
  // teammate at most two cycles ago.
  double      getOffsideX( bool bIncludeComm = true ) const;
  bool        isOnside( ObjectT obj ) const;
  // The offside line by the agent's own sight alone, taken with care: no
  // line heard from a teammate (which may be old or echoed), and each
  // opponent where it may stand by now, having stepped up 0.4 m towards
  // the half-way line in each cycle since it was seen, a record that may
  // be the goalkeeper seen again left out. Never below the ball's x nor
  // below 0.
  double      getOffsideXBySight( ) const;
  // obj stands at least 0.5 m behind that line.
  bool        isOnsideBySight( ObjectT obj ) const;
  // A pass receiver obj is not onside by sight, while the agent knows of
  // two opponents in their half at least (with fewer it has no picture of
  // the last two to go by).
  bool        isReceiverOffsideBySight( ObjectT obj ) const;
  // The agent stood beyond the offside line (not onside by sight) when a
  // teammate, or a player the model could not tell, last touched the
  // ball (an opponent's touch counts as one nobody could tell while a
  // teammate may have touched it as well, isTeammateNearBallSinceLastTouch),
  // and no touch of another player or dead ball has come since: its
  // own touch of the ball, or a kick or tackle close to it, is called
  // offside.
  bool        isAgentOffsideCandidate( ) const;
  // After each update: notes whether the agent stands beyond the line now
  // and judges the last touch known by where it stood then.
  void        updateOffsideCandidacy( );
  // A touch that no see showed, in one of the cycles iFirstCycle ..
  // iCycle: a change of course a teammate's message told of, or a teammate
  // within reach of the rolling ball. The agent beyond the line then may
  // stand offside.
  void        noteUnseenBallTouch( int iFirstCycle, int iCycle );
  // Notes whether the agent stands beyond the offside line in this cycle.
  void        noteAgentPlaceForOffside( );

  // The strategic position of formation place iPlayer (0 .. 10; -1 is the
  // own place) in formation ft (FT_ILLEGAL: the current one) for the
  // current game situation; (-1000, -1000) for a place outside the table.
  VecPosition getStrategicPosition( int iPlayer = -1,
                                    FormationT ft = FT_ILLEGAL );
  VecPosition getStrategicPosition( ObjectT obj, FormationT ft = FT_ILLEGAL );
  // The formation place whose strategic position is closest to pos, or -1.
  int         getClosestPlayerInFormationTo( VecPosition pos,
                                             bool bIncludeGoalie = false,
                                             ObjectT objWithout = OBJECT_ILLEGAL,
                                             PlayerSetT ps = PS_ALL,
                                             FormationT ft = FT_ILLEGAL );

  // Where to stand to mark an opponent at pos.
  VecPosition getMarkingPosition( VecPosition pos, double dDist, MarkT mark );
  // Where the line from pos in direction ang leaves the field shrunk by
  // dDist, optionally stopping at the penalty area.
  VecPosition getOuterPositionInField( VecPosition pos, AngDeg ang,
                                       double dDist = 3.0,
                                       bool bWithPenalty = true ) const;
  // The direction in [angMin, angMax] farthest in angle from the opponents
  // within dDist of the agent; angLargest gets half the gap's width.
  AngDeg      getDirectionOfWidestAngle( VecPosition posOrg, AngDeg angMin,
                                         AngDeg angMax, AngDeg *angLargest,
                                         double dDist );

  // Decision queries. The cone scans fill the caller's Our with exactly
  // MAX_SCAN_LIST entries (OBJECT_ILLEGAL where unused); a null Our is
  // allowed.
  static constexpr int MAX_SCAN_LIST = 10;
  static constexpr int MAX_CONE_LIST = 11;

  bool        isObjectOffSide( ObjectT o ) const;
  ObjectT     getClosestInSetToExceptObj( ObjectT objExcept, ObjectSetT set,
                                          Line l, VecPosition pos1,
                                          VecPosition pos2,
                                          double *dDistObjToLine = nullptr,
                                          double *dDistPos1ToPoint = nullptr )
                                          const;
  ObjectT     getClosestInSetTo( ObjectSetT set, ObjectT obj,
                                 AngDeg dScanDirectionAng,
                                 double *dDistanceObject, ObjectT *Our,
                                 double dConfThr, AngDeg dWidthAng,
                                 double disScan ) const;
  ObjectT     getClosestInSetTo( ObjectSetT set, VecPosition posStart,
                                 AngDeg dScanDirectionAng,
                                 double *dDistanceObject, ObjectT *Our,
                                 double dConfThr, AngDeg dWidthAng,
                                 double disScan ) const;
  ObjectT     getClosestInSetToExceptObj( ObjectT objExcept, ObjectSetT set,
                                          VecPosition posStart,
                                          AngDeg dScanDirectionAng,
                                          double *dDistanceObject,
                                          ObjectT *Our, double dConfThr,
                                          AngDeg dWidthAng,
                                          double disScan ) const;
  int         getNrInSetInCone( ObjectSetT set, double dWidth,
                                VecPosition start, VecPosition end,
                                ObjectT *objFirst, ObjectT *objSecond ) const;
  // In the coach's build: the members within dWidth radians (pi taken as
  // 3.14) of the direction from start to end and nearer to start than end;
  // each is written into Our in iteration order, which needs room for every
  // member of the set.
  int         getNrInSetInCone( ObjectSetT set, double dWidth,
                                VecPosition start, VecPosition end,
                                ObjectT *Our ) const;
  ObjectT     getAngleClosestInSetTo( ObjectSetT set, Line l,
                                      VecPosition pos1, VecPosition pos2,
                                      double *dDistObjToLine,
                                      double *dDistPos1ToPoint,
                                      double *dAngleObjToline ) const;
  void        predictBallInfoAfterObjectCommand( ObjectT o, SoccerCommand soc,
                                                 VecPosition *pos,
                                                 VecPosition *vel ) const;
  bool        isBallInTeammateKickDistance( );
  VecPosition getMarkingGoalPosition( VecPosition pos, double dDist );
  VecPosition getFurtherMarkingPosition( ObjectT opp );
  // The teammates (confidence 0.9 or more, in iteration order) whose
  // formation role is a defender's.
  std::list<ObjectT> getDefenderList( ) const;

private:
  double      getStrategicMaxX( int iPlayer, VecPosition posBall,
                                bool bOwnBall ) const;
  VecPosition getStrategicBallPos( VecPosition posBall );
  VecPosition getMarkingPositionToGoal( VecPosition pos, VecPosition posGoal,
                                        double dDist ) const;
  static bool isInConeOf( VecPosition pos, double dWidth, VecPosition start,
                          VecPosition end );
  OffsideCandidacy::Toucher getLastToucherForOffside( ) const;
  // getLastOpponentDefender, or with bBySight the same as the agent's own
  // sight takes it for its offside line: each opponent taken a step nearer
  // the half-way line for each cycle since it was seen, and a record that
  // may be the opponents' goalkeeper seen again without its number left
  // out (it would put the line at the goal).
  ObjectT     findLastOpponentDefender( bool bBySight, double *dX ) const;
  // Opponent o, other than the goalkeeper objGoalie, was seen where the
  // goalkeeper's record may also have been then (within how exactly
  // players that far are seen, and the run between the two sightings).
  bool        mayBeOppGoalieSeenAgain( ObjectT o, ObjectT objGoalie ) const;

  OffsideCandidacy m_offsideCandidacy;
  // ------ end of offside line, strategic and marking positions, decision
  //        queries
  // ------ Counts, nearest players, reach and interception
public:
  // Members of set (above "player_conf_thr") whose global position lies in
  // the area; a null rectangle counts every such member.
  int         getNrInSetInCircle( ObjectSetT set, Circle c ) const;
  int         getNrInSetInRectangle( ObjectSetT set,
                                     Rect *rect = nullptr ) const;
  // The cone has its apex at start and widens by dWidth metres per metre
  // towards end.
  int         getNrInSetInCone( ObjectSetT set, double dWidth,
                                VecPosition start, VecPosition end ) const;
  bool        isEmptySpace( ObjectT obj, AngDeg ang,
                            double dDist = 4.0 ) const;

  // Nearest and furthest members: the identifier or OBJECT_ILLEGAL, the
  // distance through dDist when given (1000 when none is closest, -1000
  // when none is furthest). A dConfThr of -1 means "player_conf_thr".
  ObjectT     getClosestInSetTo( ObjectSetT set, ObjectT objTarget,
                                 double *dDist = nullptr,
                                 double dConfThr = -1.0 ) const;
  ObjectT     getClosestInSetTo( ObjectSetT set, VecPosition pos,
                                 double *dDist = nullptr,
                                 double dConfThr = -1.0 ) const;
  ObjectT     getClosestInSetTo( ObjectSetT set, Line l, VecPosition pos1,
                                 VecPosition pos2,
                                 double *dDistObjToLine = nullptr,
                                 double *dDistPos1ToPoint = nullptr ) const;
  ObjectT     getClosestRelativeInSet( ObjectSetT set,
                                       double *dDist = nullptr ) const;
  ObjectT     getSecondClosestInSetTo( ObjectSetT set, ObjectT obj,
                                       double *dDist = nullptr,
                                       double dConfThr = -1.0 ) const;
  ObjectT     getSecondClosestRelativeInSet( ObjectSetT set,
                                             double *dDist = nullptr ) const;
  ObjectT     getFurthestInSetTo( ObjectSetT set, ObjectT objTarget,
                                  double *dDist = nullptr,
                                  double dConfThr = -1.0 ) const;
  ObjectT     getFurthestRelativeInSet( ObjectSetT set,
                                        double *dDist = nullptr ) const;
  // OBJECT_ILLEGAL means the agent; (-1000, -1000) when no opponent is known.
  VecPosition getPosClosestOpponentTo( double *dDist = nullptr,
                                       ObjectT o = OBJECT_ILLEGAL ) const;
  ObjectT     getFirstEmptySpotInSet( ObjectSetT set,
                                      int iUnknownPlayer = -1 ) const;

  // Who reaches obj (or a point moving with vel, decaying by dDecay) first
  // and in how many cycles. For the ball the answers are cached features.
  ObjectT     getFastestInSetTo( ObjectSetT set, ObjectT obj,
                                 int *iCyclesToIntercept = nullptr );
  ObjectT     getFastestInSetTo( ObjectSetT set, VecPosition pos,
                                 VecPosition vel, double dDecay,
                                 int *iCyclesToIntercept = nullptr ) const;
  void        createInterceptFeatures( );
  bool        isBallInOurPossesion( );
  double      getMaxTraveledDistance( ObjectT o ) const;

  bool        isVisible( ObjectT o ) const;
  bool        isBallKickable( ) const;
  bool        isBallCatchable( ) const;
  bool        isBallHeadingToGoal( ) const;
  bool        isBallInOwnPenaltyArea( ) const;
  // Either penalty area passes: the test compares absolute values.
  bool        isInOwnPenaltyArea( VecPosition pos ) const;
  bool        isInTheirPenaltyArea( VecPosition pos ) const;
  bool        isConfidenceVeryGood( ObjectT o ) const;
  bool        isOpponentAtAngle( AngDeg ang, double dDist ) const;
  Time        getTimeFromConfidence( double dConf ) const;
  bool        isInField( VecPosition pos, double dMargin = 0.0 ) const;
  bool        isBeforeGoal( VecPosition pos ) const;
  bool        coordinateWith( ObjectT obj );

  // Cycles a player needs to come within its kick distance of posTo, and
  // to reach another (possibly moving) object; 101 for objects too far
  // apart or unknown.
  int         predictNrCyclesToPoint( ObjectT o, VecPosition posTo ) const;
  int         predictNrCyclesToObject( ObjectT objFrom, ObjectT objTo );
  // The first turn towards posTo (CMD_ILLEGAL when none is needed), and a
  // turn or dash towards it; null state pointers mean the stored state.
  SoccerCommand predictCommandTurnTowards( ObjectT obj, VecPosition posTo,
                                           int iCycles, double dDistBack,
                                           bool bMoveBack,
                                           VecPosition *posIn = nullptr,
                                           VecPosition *velIn = nullptr,
                                           AngDeg *angBodyIn = nullptr ) const;
  SoccerCommand predictCommandToMoveToPos( ObjectT obj, VecPosition posTo,
                                           int iCycles, double dDistBack = 2.5,
                                           bool bMoveBack = false,
                                           VecPosition *posIn = nullptr,
                                           VecPosition *velIn = nullptr,
                                           AngDeg *angBodyIn = nullptr ) const;
  // The command that intercepts the ball, with its cycles and point; the
  // agent's answer is cached as FEATURE_INTERCEPTION_POINT_BALL.
  SoccerCommand predictCommandToInterceptBall( ObjectT obj,
                                               SoccerCommand socClose,
                                               int *iCycles = nullptr,
                                               VecPosition *posIntercept = nullptr,
                                               VecPosition *posIn = nullptr,
                                               VecPosition *velIn = nullptr,
                                               AngDeg *angBodyIn = nullptr );

protected:
  // The interception cycles chosen from the first, the best (safest) and
  // the old point (-1000: none).
  static int  chooseInterceptCycles( int iFirstBall, int iMinCyclesBall,
                                     int iOldIntercept );

private:
  bool        takeInterceptFeature( FeatureT type, ObjectT obj, int iCycles );
  // One step of createInterceptFeatures: stores every feature that the
  // fastest teammate (tc cycles) and opponent (oc cycles) to the ball at
  // posBall after *i cycles decide, each once; at the last step every
  // feature still open. Once the fastest opponent is stored, a teammate
  // feature still open may need a search of its own, which may change *i.
  struct InterceptFeatureSearch;
  void        takeDecidedInterceptFeatures( InterceptFeatureSearch &s, int *i,
                                            int tc, int oc,
                                            VecPosition posBall, bool bLast );
  double      closestOrFurthestInSetTo( ObjectSetT set, VecPosition pos,
                                        ObjectT objSkip, double dConfThr,
                                        bool bClosest, ObjectT *objFound ) const;
  // ------ end of counts, nearest players, reach and interception

  // ------ Ball and player state estimation, player identification and
  //        ghost removal
public:
  // Dead reckoning of the agent and the ball from the commands the last
  // sense_body confirmed, with the detection of a collision.
  bool        updateAgentAndBallAfterSense( );
  bool        updateBallAfterKick( SoccerCommand soc );
  // Advances an object that was not seen by iCycles cycles; false for an
  // object without a record.
  bool        updateDynamicObjectForNextCycle( ObjectT obj, int iCycles );
  bool        updateBallForCollision( VecPosition posAgent );
  // Relative positions from the global ones: all confident players and a
  // confident ball, or one object (false without a record).
  bool        updateRelativeFromGlobal( );
  bool        updateObjectRelativeFromGlobal( ObjectT o );
  // The global velocity from the distance and direction change of the
  // last see; (-1000, -1000) for an object without a record.
  VecPosition calculateVelocityDynamicObject( ObjectT o ) const;
  // Position and velocity of the ball and of a seen player after a see.
  // velSeen (when given) gets the ball's velocity as this see showed it,
  // before the play mode's plausibility rules, or (-1000, -1000) when the
  // see told nothing new of it.
  bool        calculateStateBall( VecPosition *posGlobal,
                                  VecPosition *velGlobal,
                                  VecPosition *velSeen = nullptr );
  bool        calculateStatePlayer( ObjectT o, VecPosition *posGlobal,
                                    VecPosition *velGlobal );
  // The ball particle filter: particle i is posArray[i], velArray[i].
  bool        initParticlesBall( VecPosition posArray[],
                                 VecPosition velArray[], int iLength );
  bool        checkParticlesBall( VecPosition posArray[],
                                  VecPosition velArray[], int iLength,
                                  int *iNrParticlesLeft );
  bool        updateParticlesBall( VecPosition posArray[],
                                   VecPosition velArray[], int iLength,
                                   double dPower, AngDeg ang );
  bool        resampleParticlesBall( VecPosition posArray[],
                                     VecPosition velArray[], int iLength,
                                     int iLeft );

  // The highest identity the player without a number just read can have,
  // from the players listed in the rest of the see message strMsg.
  ObjectT     getMaxRangeUnknownPlayer( ObjectT objMin, const char *strMsg );
  // Assigns each player seen without a number in the see of time to a
  // record, then empties the list.
  void        mapUnknownPlayers( Time time );
  // Forgets or moves the ball and players that were not seen where they
  // should have been.
  void        removeGhosts( );

private:
  DynamicObject *getDynamicObjectForUpdate( ObjectT o );
  bool        isCommandToReckon( CommandT c, Time time ) const;
  // The body sense after a catch sent in the cycle timePrev: a catch that
  // it counts, and one sent in play on that it does not count (the server
  // found the ball outside the catch area), started a catch ban.
  void        noteCatchCommand( Time timePrev );
  bool        isCollisionDetected( VecPosition vel, VecPosition velSensed,
                                   double dDistBall ) const;
  void        reckonAgentWithoutCollision( VecPosition velNeck,
                                           VecPosition *pos,
                                           VecPosition *vel, AngDeg *angNeck );
  VecPosition advanceOpponent( ObjectT obj, VecPosition pos, bool bFastest,
                               VecPosition velBall ) const;
  bool        estimateBallVelocityFromPositions( VecPosition posGlobal,
                                                 VecPosition *velGlobal );
  void        applyBallPlausibility( VecPosition *posGlobal,
                                     VecPosition *velGlobal ) const;
  ObjectT     findMappingCandidate( const PlayerObject &unknown,
                                    VecPosition pos, Time time,
                                    double *dDist ) const;
  bool        copyIntoPlayerRecord( const PlayerObject &unknown,
                                    ObjectT objPlace );
  void        moveBallOntoCloseOpponent( bool bInCone );
  void        removeOpponentGhost( ObjectT o, AngDeg angCone );
  // ------ end of ball and player state estimation, player identification
  //        and ghost removal

  // ------ The last touch of the ball: the agent's own kicks, tackles and
  //        collisions, and the ball's course changing next to a player
public:
  // The player who touched the ball last and the one who touched it before
  // that player; OBJECT_ILLEGAL where not known. A change of the play mode
  // to a dead ball forgets both.
  ObjectT     getLastBallToucher( ) const;
  ObjectT     getBallToucherBeforeLast( ) const;
  // The cycle of the last touch; -1 when not known.
  int         getTimeLastBallTouch( ) const;
  // The agent's own kick (or a tackle that may have won the ball), which
  // its body sense confirmed, is the last kick known: no other player has
  // touched the ball since and no dead ball followed. A collision with the
  // ball is no kick. getBallToucherBeforeLast then tells the player who
  // touched it before.
  bool        hasAgentKickedLast( ) const;
  // The agent took the kick of an own set play, and no other player has
  // touched the ball since and no dead ball followed: until then it must
  // not touch the ball again after a dash.
  bool        isAgentSetPlayKicker( ) const;
  bool        hasAgentDashedSinceSetPlayKick( ) const;
  // The agent sent a kick or a tackle in an own dead ball, whether or not a
  // body sense confirmed it as a touch, and since then no other player was
  // seen touching the ball and the referee called no new dead ball, drop
  // ball or kick-off.
  bool        hasAgentSentSetPlayKick( ) const;
  // The referee dropped the ball (no play mode of its own: play on follows
  // at once): a set-play kick sent before it no longer counts.
  void        noteDropBall( );
  // A teammate other than the agent stood within kicking distance of the
  // rolling ball at or after the last touch known of another player than
  // the agent: it may have touched it without a change of course that
  // shows, also before a touch of the agent's own.
  bool        isTeammateNearBallSinceLastTouch( ) const;
  // A teammate other than the agent may have touched the ball since the
  // last touch known of another player than the agent: one within reach of
  // a change of course that an opponent or nobody known was taken for, or
  // one so near the rolling ball, its size and the ball's together, that
  // it may have touched it. A teammate merely within kicking distance of
  // the ball rolling on unchanged did not kick it, and the referee takes a
  // body's touch for no kick. A rise of the rolling ball's speed that
  // neither the sees' rounding nor the ball's noise explain, with an
  // opponent and no teammate within reach of it, is a kick after such a
  // touch: it ends the mark.
  bool        mayTeammateHaveTouchedSinceLastTouch( ) const;
  // At the last change of the ball's course by another player than the
  // agent, players of both teams stood within their reach of the ball: both
  // teams may have touched it in that step, and the referee calls no back
  // pass then. No change since showed a teammate at the ball again; one
  // merely beside the rolling ball does not count, since after both teams'
  // touch only a kick of its own, which the course would show, could make
  // a back pass.
  bool        wasOpponentNearBallAtLastChange( ) const;
  // Compares the ball of the see just processed (position posBall, the
  // velocity velSeen the see showed, (-1000, -1000) for none) with the
  // course it had when it was last seen so: a clear change is a touch by
  // the nearest player within kicking distance (an opponent only when it is
  // clearly nearer than the nearest teammate; the agent, which sent no kick
  // then, only when nobody else was within reach), by nobody known when the
  // ball was not followed in between.
  void        updateBallTouchAfterSee( VecPosition posBall,
                                       VecPosition velSeen );
  // After each update: a change of the play mode to a dead ball forgets
  // the touches; the play mode is kept as the one the next decision has.
  void        updateBallTouchForPlayMode( );

private:
  void        setBallToucher( ObjectT obj, Time time );
  // The agent touched the ball in the cycle time (a kick with bKick).
  void        setAgentBallTouch( Time time, bool bKick );
  // The agent's kick or tackle of cycle time, confirmed by the body sense.
  void        setAgentKick( Time time, bool bKick );
  // Whether a kick of the agent sent in the cycle time was decided in an
  // own dead ball.
  bool        isOwnDeadBallAtKick( Time time ) const;
  // The update still has heard, an own dead ball with no referee decision
  // since the agent's set-play kick (or the kick it sent) some cycles ago:
  // that kick missed the ball, and the agent may take the set play again.
  void        noteMissedSetPlayKick( SetPlayKickSent::PlayModeHeard heard );
  // What a command of the agent that the server carried out tells: a kick
  // of a kickable ball and a tackle that may win it are touches, a dash
  // after the set-play kick is noted. True for a tackle that may have won
  // the ball, whose effect the model does not follow.
  bool        noteAgentCommandForBallTouch( const SoccerCommand &soc );
  // The commands just sent: a kick or a tackle among them in an own dead
  // ball (the mode now or the one the decision had) is noted. Runs on the
  // send path, possibly inside the send alarm: assignments only.
  void        noteSentCommandsForSetPlay( const SoccerCommand commands[],
                                          int                 iCommands );
  // Whether pm, a play mode the listener heard (PM_BEFORE_KICK_OFF before
  // any, PM_ILLEGAL for one outside the known modes), is an own dead ball;
  // unlike isDeadBallUs, PM_ILLEGAL never stands for the current play mode
  // here.
  bool        isOwnDeadBallHeard( PlayModeT pm ) const;
  // Another player touched the ball in the course seen since the see of
  // timeRef: a set-play kick sent before that see is answered.
  void        noteOtherTouchSinceSentKick( Time timeRef );
  // A player other than the agent, named or not, changed the ball's course
  // seen since the see of timeRef: both marks of the agent's set-play kick
  // end.
  void        noteOtherTouchOfSetPlayBall( Time timeRef );
  // The player within kicking distance of one of the iPoints points
  // posKick (where the ball was when it changed course), the agent last:
  // see updateBallTouchAfterSee; OBJECT_ILLEGAL for none.
  ObjectT     getBallToucherNear( const VecPosition posKick[],
                                  int iPoints ) const;
  bool        isAgentNearBallPath( const VecPosition posKick[],
                                   int iPoints ) const;
  // A teammate other than the agent within its kicking distance of one of
  // the iPoints points posBall (plus the margin for how exactly it is seen).
  bool        isTeammateNearBall( const VecPosition posBall[],
                                  int iPoints ) const;
  // A teammate other than the agent whose body may touch the ball at one
  // of the iPoints points posBall: its size and the ball's apart, and a
  // small margin for how exactly both are seen.
  bool isTeammateAtBallBody( const VecPosition posBall[], int iPoints ) const;
  // The loop of both: a teammate other than the agent within its body's
  // reach (bBody) or its kicking reach of one of the points posBall.
  bool        isTeammateWithinReach( const VecPosition posBall[], int iPoints,
                                     bool bBody ) const;
  // Where the ball may have been touched since the see of timeRef, each
  // point with the step of the touch and what the ball's noise and the
  // error of its seen velocity add to where it was, and the change of its
  // velocity. A touch in the last step has a second estimate of the point,
  // from the course after it (bAlt).
  struct TouchPoints
  {
    static constexpr int MAX_POINTS = 4;
    VecPosition pos[MAX_POINTS];
    Time        time[MAX_POINTS];
    double      dError[MAX_POINTS] = { };
    bool        bAlt[MAX_POINTS]   = { };
    VecPosition posAlt[MAX_POINTS];
    double      dErrorAlt[MAX_POINTS] = { };
    int         iPoints = 0;
    VecPosition velChange;
    Time        timeRef;
  };
  // A teammate other than the agent that may have changed the ball's
  // velocity at one of the points: with a kick within its kicking
  // distance, in any direction, or with a tackle. Our players tackle
  // forwards, along the body, so for a tackle the ball lay in front of the
  // tackler (within the tackle's reach along the change, its width across
  // it) and went away from it. Both the teammate and the ball are seen
  // only as exactly as the see's rounding at their distances allows. A
  // teammate seen before the change and after it may have touched the
  // ball only where both sees allow it to have stood at the change (the
  // one before with its run since); seen only before it, it is judged
  // where it stood then; seen only after it, by its run since.
  bool        mayTeammateHaveTouched( const TouchPoints &points ) const;
  // A teammate other than the agent that the see before the change showed
  // within its kicking distance, or the tackle's reach, of the first point
  // where the ball may have changed course.
  bool        isTeammateAtBallBeforeChange( const TouchPoints &points ) const;
  // The same for an opponent in the step timeChange, its place widened by
  // how far it can have run between its last see and that step.
  bool        mayOpponentHaveTouched( const TouchPoints &points,
                                      Time timeChange ) const;
  // Whether player o, where posPlayer tells, may have made the change at
  // the ball point i of points.
  bool        mayPlayerHaveTouched( ObjectT o, const SeenPosition &posPlayer,
                                    const TouchPoints &points, int i ) const;
  // The same with the ball where posBall tells.
  bool        mayPlayerHaveTouchedAt( ObjectT o, const SeenPosition &posPlayer,
                                      const TouchPoints  &points,
                                      const SeenPosition &posBall ) const;
  // Where teammate o, seen after the change in the cycle timeSeen, can
  // have stood in the step timeChange: back along the velocity the see
  // showed for the last step (where a see shows it surely), at its top
  // speed before.
  SeenPosition getTeammateBeforeSee( ObjectT o, Time timeChange,
                                     Time timeSeen ) const;
  // The fastest a player of o's type runs: its speed cap, or where the
  // velocity of its strongest dash levels off with its decay.
  double      getPlayerTopSpeed( ObjectT o ) const;
  // The teammates as the see just processed showed them, for the next.
  void        noteTeammatesAtSee( );
  // updateBallTouchAfterSee with a known ball, before the teammates of
  // the see are noted.
  void        updateBallTouchFromCourse( VecPosition posBall,
                                         VecPosition velSeen );
  // What the see just processed tells of player o's tackle since the see
  // of timeRef: seen without the tackle mark, in a form that shows it, it
  // did not tackle; seen tackling with its body, it faced the way the
  // ball's velocity changed. True where the see does not tell.
  bool        mayHaveTackledSince( ObjectT o, Time timeRef,
                                   VecPosition velChange ) const;
  // Whether the ball may have lain in the tackle area of a player that
  // faced along velChange, each where it may truly have been.
  bool        isInTackleAreaAlong( const SeenPosition &posPlayer,
                                   VecPosition         velChange,
                                   const SeenPosition &posBall ) const;
  // The course of the ball seen last with a velocity at posStart, over
  // the iCycles steps since: where it lay at the start of the first steps
  // (the points where a followed ball may have been touched), where it is
  // after them and its velocity then, how far it rolled, and what the
  // noise of the agent's own kick adds to its velocity and its position.
  struct BallCourse
  {
    static constexpr int MAX_POINTS = 4;
    VecPosition posPoints[MAX_POINTS];
    int         iPoints  = 0;
    int         iCycles  = 0;
    VecPosition posStart;
    VecPosition posEnd;
    VecPosition velEnd;
    double      dRolled  = 0.0;
    double      dKickVel = 0.0;
    double      dKickPos = 0.0;
  };
  BallCourse  predictBallCourse( VecPosition posRef, VecPosition velRef,
                                 bool bOwnRef, int iCycles ) const;
  // The points of a followed course for the checks of a teammate's or an
  // opponent's touch: the steps whose touch the course after the change
  // cannot have followed are left out.
  TouchPoints getTouchPoints( const BallCourse &course, VecPosition posBall,
                              VecPosition velSeen, Time timeRef ) const;
  // How far the seen velocity of the ball at posBall may be off the
  // course's without a touch, and how far its seen position.
  double      getBallCourseVelNoise( const BallCourse &course,
                                     VecPosition posBall ) const;
  double      getBallCoursePosNoise( const BallCourse &course,
                                     VecPosition posBall ) const;
  // The steps of updateBallTouchAfterSee: a teammate within kicking
  // distance of where the rolling ball passed since the see of timeRef
  // (the ball then at posRef) may have touched it, leaving out where it lay
  // at the last change of course and in the step after it; in play on the
  // offside candidacy judges that touch.
  void        updateTeammateNearRollingBall( VecPosition posBall,
                                             VecPosition velSeen,
                                             VecPosition posRef,
                                             Time        timeRef );
  // A ball not followed that is off its course was touched by somebody
  // unknown.
  void        noteBallCourseNotFollowed( const BallCourse &course,
                                         VecPosition posBall,
                                         VecPosition velSeen, Time timeRef );
  // A followed ball seen with its course's velocity but far from where
  // the course took it: the course did not start where the model had the
  // ball (a ball taken for an opponent's that had left it, say), so
  // somebody unknown touched it in the span.
  void        noteBallOffCourse( const BallCourse &course,
                                 VecPosition posBall, Time timeRef );
  // The followed ball's speed rose beyond the rounding of the sees and the
  // ball's noise (a rolling ball only slows), though its velocity stayed
  // within the course's noise: with an opponent and no teammate within
  // reach of its points a kick of the opponent, which ends the mark of a
  // teammate's touch before it.
  void        noteBallSpeedRise( const BallCourse &course, VecPosition posBall,
                                 VecPosition velSeen );
  // Somebody unknown touched the ball between the see of timeRef and this
  // one; the agent's set-play kick ends unless the agent stood at the ball.
  void        noteUnknownBallToucher( const BallCourse &course,
                                      VecPosition posBall, Time timeRef );
  // A followed ball whose velocity is off its course was touched by the
  // player near where it changed, or by one unseen; the marks of the
  // agent's set-play kick end with another player's touch.
  void        noteBallCourseChanged( const BallCourse &course,
                                     VecPosition posBall,
                                     VecPosition velSeen, Time timeRef );
  // After the agent's own touch the next see compares the ball with the
  // model's ball after it; a touch the model does not follow (a tackle)
  // leaves nothing to compare with.
  void        setBallTouchCheckAfterAgentTouch( bool bModelled );
  void        forgetBallTouches( );

  ObjectT     m_objLastBallToucher    = OBJECT_ILLEGAL;
  ObjectT     m_objBallToucherBefore  = OBJECT_ILLEGAL;
  Time        m_timeLastBallTouch     = Time( -1, 0 );
  // the earliest cycle the last touch may have been in: before
  // m_timeLastBallTouch for a change seen some steps after the see before
  Time        m_timeFirstPossibleTouch = Time( -1, 0 );
  Time        m_timeAgentBallTouch    = Time( -1, 0 ); // the agent's own
  Time        m_timeAgentKick         = Time( -1, 0 ); // its confirmed kick
  Time        m_timeSetPlayKick       = Time( -1, 0 ); // (-1,0): none
  bool        m_bDashedSinceSetPlayKick = false;
  PlayModeT   m_pmBallTouch           = PM_ILLEGAL;    // at the last update
  unsigned    m_iBallTouchDecisions   = 0;   // referee decisions heard then
  Time        m_timeDeadBallUs          = Time( -1, 0 );  // last update in one
  SetPlayKickSent m_setPlayKickSent;  // shared with the listener, sender
  // The ball as last seen with a velocity: what the next see compares with.
  VecPosition m_posBallTouchCheck;
  VecPosition m_velBallTouchCheck;
  Time        m_timeBallTouchCheck    = Time( -1, 0 );
  Time        m_timeTeammateNearBall  = Time( -1, 0 ); // (-1,0): none
  Time        m_timeTeammateAtChange  = Time( -1, 0 ); // at a change only
  Time            m_timeTeammateTouch     = Time( -1, 0 );  // may have touched
  Time        m_timeOpponentNearBall  = Time( -1, 0 ); // with the teammate
  Time        m_timeLastOtherTouch    = Time( -1, 0 ); // not the agent's
  bool        m_bBallTouchCheckOwn    = false; // the model's, after a kick
  // The teammates in the see of the ball touch check: where, seen from
  // where, when ((-1,0) where not in that see).
  struct TouchSighting
  {
    VecPosition pos;
    VecPosition posObserver;
    Time        time = Time( -1, 0 );
  };
  TouchSighting m_sightTeammates[MAX_TEAMMATES];
  // ------ end of the last touch of the ball

  // ------ Dumps, object log lines, draw records, teammate messages
public:
  // Text dumps for the console: the whole model, the members of a set
  // above "player_conf_thr", one object (nothing without a record), and the
  // commands last sent.
  void        show( std::ostream &os ) const;
  void        show( ObjectSetT set, std::ostream &os ) const;
  void        show( ObjectT o, std::ostream &os ) const;
  void        showQueuedCommands( std::ostream &os ) const;

  // One line to Log with the positions, velocities and confidences of obj
  // (OBJECT_ILLEGAL: left out), the ball and all players.
  void        logObjectInformation( int iLogLevel, ObjectT obj ) const;

  // Draw records through LogDraw, in the field frame that both sides share
  // (x, -y on the left side, -x, y on the right side). With bAll the record
  // is shown to every viewer filter.
  void        logCircle( int iLogLevel, VecPosition pos, double dRadius,
                         bool bAll = false ) const;
  void        logLine( int iLogLevel, VecPosition pos1, VecPosition pos2,
                       bool bAll = false ) const;
  void        logDrawInfo( int iLogLevel ) const;
  void        logCoordInfo( int iLogLevel ) const;
  void        logDrawBallInfo( int iLogLevel ) const;
  // The agent's coordination partner: a draw record and a line in the
  // coordination file "logs/coord<number>.txt".
  void        drawCoordinationGraph( );

  // Decodes the stored teammate message (m_strPlayerMsg, m_iCycleInMsg):
  // the offside line always, then the ball form or the attacker form. A
  // malformed message changes nothing. False when the offside character is
  // not a letter or the message is malformed.
  bool        processPlayerMessage( );

private:
  // Cycles in which the circle, line, player and coordination records are
  // not written: multiples of half_time x simulator_step.
  bool        isQuietDrawCycle( ) const;
  VecPosition getDrawPosition( VecPosition pos ) const;
  const char *getDrawColor( ) const;   // the colour of the own number
  // Opens the coordination file on the first call; false when it is not
  // open (a failure is reported once).
  bool        openCoordinationFile( );

  // Decodes one teammate message text (as stored, with the closing quote
  // and bracket) that refers to cycle iCycleInMsg.
  bool        decodePlayerMessage( const char *strMsg, int iCycleInMsg );
  // The two forms of a teammate message; the heard ball is carried forward
  // over iAge cycles.
  void        processBallMessage( VecPosition pos, VecPosition vel,
                                  int iAge );
  void        processAttackerMessage( ObjectT objOpponent, VecPosition pos );

  LogFile       m_fileCoordination{ "coordination" };  // its file
  bool          m_bCoordinationFileTried = false;  // opening was attempted
  // ------ end of dumps, object log lines, draw records, teammate
  //        messages

#ifdef KVO_COACH
  // ------ The coach's store of heard player messages
  // The coach keeps the messages of the cycle in which the last one was
  // stored (fields m_strPlayerMsg ... m_iMessageSender). The listener
  // stores and the coach's loop reads, so every operation takes
  // mutex_newInfo.
public:
  // At most this many messages are listed per cycle; more are refused.
  static constexpr int MAX_HEAR_PLAYER_MSGS = 64;

  // Empties the lists first when the current time differs from the time
  // of the last stored message. False (nothing stored) for a sender
  // outside 1 .. 11 or a full list.
  bool             storePlayerMessage( int iPlayer, const char *strMsg,
                                       int iCycle );
  std::vector<int> getHearPlayerMessageSender( );
  std::vector<int> getCycleInHearPlayerMessage( );
  // The text of uniform number iPlayer; for -1 the first listed sender's,
  // or number 1's when the list is empty; empty for another number.
  std::string      getHearPlayerMessage( int iPlayer );
  Time             getTimeLastHearPlayerMessage( );

  // The time player obj needs to reach a ball that moves with velocity v0
  // from its current position (ball_decay taken as a time constant); the
  // ball's position then goes to ip when given. -1 when obj is no player.
  double           CyclesToIntercept( ObjectT obj, VecPosition v0,
                                      VecPosition *ip = nullptr );

  // Sets the agent's view angle and quality from the pending change-view
  // command, when there is one.
  void             setAgentViewFromChangeViewCommand( );

  // The body-sense statistics.
  int              getConfidenceBallCycles( ) const;
  int              getConfidenceBallCount( ) const;
  int              getConfidenceFastestToMeCount( ) const;
  double           getStaminaAverage( ) const;
  double           getVelAverage( ) const;

private:
  // Adds the cycle of the last body sense to the statistics.
  void             updateSenseStatistics( );
  // ------ end of the coach's store of heard player messages
#endif
};

#endif
