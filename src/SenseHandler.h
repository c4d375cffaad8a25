#ifndef KVO_SENSE_HANDLER_H
#define KVO_SENSE_HANDLER_H

// The listener. It receives every datagram from the server on a thread of
// its own, recognises the message by its head and either handles it at
// once (referee messages, parameter messages, player types, full state,
// the global view, init and reconnect, think, substitutions, the check-ball
// reply) or stores its text in the world model for the main thread (see,
// sense_body and accepted teammate messages). After each sense_body it
// arms the send alarm, whose handler sends the command queue.
//
// Every message is checked before its values are used: a cut or malformed
// message is dropped with one line on the error stream.

#include "Connection.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <sys/time.h>

#include <atomic>

class SenseHandler
{
  WorldModel     *WM;          // the world model, not owned
  ServerSettings *SS;          // the server parameters, not owned
  PlayerSettings *PS;          // the agent's settings, not owned
  Connection     *connection;  // the link to the server, not owned

  int             iTimeSignal;   // delay of the send alarm, microseconds
  int             iTriCounter;   // three-cycle counter of the send timing
  int             m_iSeeCounter; // see messages received in this cycle
  int             iSimStep;      // simulator step, microseconds
  itimerval       itv;           // the one-shot value that arms the alarm

  int               m_iReconnectNumber;  // number of a reconnect, or -1
  int               m_iCycleFarAhead;    // of the last dropped message, or -1
  int               m_iCyclesGoneOn;     // of the run, those that went on
  std::atomic<bool> m_bStopListening;    // ends the receive loop
#ifdef KVO_COACH
  // the coach's view synchronisation on the body sense
  timeval           tLastSenseTime;          // arrival of the last body sense
  timeval           tLastSeeTime;            // arrival of the last see
  double            dSeeArriveFraction;      // see after sense, share of step
  double            dExtendWaitSeeFraction;  // > 0: alarm at this share
#endif

public:
  SenseHandler( Connection *c, WorldModel *wm, ServerSettings *ss,
                PlayerSettings *ps );
  // Cancels a pending send alarm.
  ~SenseHandler( );
  SenseHandler( const SenseHandler & ) = delete;
  SenseHandler &operator=( const SenseHandler & ) = delete;

  // The receive loop of the listener thread; it ends on a receive error or
  // once stopListening was called.
  void handleMessagesFromServer( );
  // Asks the receive loop to end and wakes it (the connection stops
  // receiving), also when no datagram would come.
  void stopListening( );

  // The uniform number that a "(reconnect ...)" asked for; the server's
  // reply does not repeat it.
  void setReconnectNumber( int iNr );

  // Dispatch of one message by its head.
  bool analyzeMessage( char *strMsg );

  bool analyzeSeeMessage( char *strMsg );
  bool analyzeSeeGlobalMessage( char *strMsg );
  bool analyzeFullStateMessage( char *strMsg );
  bool analyzeSenseMessage( char *strMsg );
  bool analyzeInitMessage( char *strMsg );
  bool analyzeReconnectMessage( char *strMsg );
  bool analyzeHearMessage( char *strMsg );
  bool analyzePlayerMessage( int iTime, char *strMsg );
  bool analyzeCoachMessage( char *strMsg );
  bool analyzeCheckBall( char *strMsg );
  bool analyzeChangePlayerTypeMessage( char *strMsg );
  bool analyzeServerParamMessage( char *strMsg );
  bool analyzePlayerTypeMessage( char *strMsg );
  bool analyzePlayerParamMessage( char *strMsg );
  // Sets the server settings of the iKeys keys strKeys from the parameter
  // message strMsg, whose head is strHead. Of the faults (a key missing, a
  // value unreadable or refused) the first GENERIC_VALUES_MAX_ERRORS are
  // told, those of the values first, and one line counts the others.
  void readServerParams( const char *const strKeys[], int iKeys,
                         const char *strHead, char *strMsg );
  // Sets the server setting of key strParam from the value that follows
  // "(strParam " in strMsg; false, with a line on the settings' error
  // stream, for a key missing and a value unreadable or refused.
  bool readServerParam( const char *strParam, char *strMsg );
  // The limit of players of one type, "pt_max", when the message has it.
  bool readPtMax( char *strMsg );
  // The server's rules that its messages do not tell: the player setting
  // "current_server" chooses them, or else whether the server is the
  // current one (its player parameters announce pt_max or 18 types).
  void chooseServerRules( bool bServerIsCurrent );

  // Arms the send alarm for the fraction of the simulator step that the
  // view frequency and the three-cycle counter choose.
  void setTimeSignal( );
  // Disarms a pending send alarm (at shutdown, before the objects that the
  // alarm's handler uses are destroyed).
  static void cancelTimeSignal( );
  int  getTimeSignal( ) const;
  int  getTriCounter( ) const;

#ifdef KVO_COACH
  // The view choice on a body sense: by the game situation and the arrival
  // of the last see, the world model's change-view command is set (or
  // cleared) and the agent's view mode follows it at once.
  void   setSynChangeViewCommand( );
  void   setSynWide( );
  void   setSynNormal( );
  void   setSynNarrow( );
  // The arrival of a body sense and of a see; the messages set them from
  // the clock as they arrive. A see also gives the share of the step after
  // the last body sense at which it came.
  void   setSenseArrivalTime( timeval tSense );
  void   setSeeArriveFraction( timeval tSee );
  // The time of day, when a message arrives.
  static timeval arrivalTime( );
  double getSeeArriveFraction( ) const;
  double getExtendWaitSeeFraction( ) const;
#endif

private:
  // Drops a body sense, global view or full state whose cycle iTime lies
  // too far ahead of the current one to be believed: it reports the
  // message as bad (with strMethod), remembers the cycle and returns true.
  // A run of such cycles that goes on from the first dropped one is a
  // clock that jumped: from its third message on it is followed (false).
  bool dropFarAheadCycle( int iTime, const char *strMethod,
                          const char *strMsg );
  // Ends a run of dropped far-ahead cycles.
  void forgetFarAheadCycles( );
  // Whether the ball lies within the visible distance, for the log level of
  // a see or a body sense. The listener reads the ball's distance that the
  // main thread writes without a lock: a stale value moves one log line.
  bool isBallNearForLog( ) const;
  // The see frequency of the agent's view, read on the listener to keep the
  // send alarm in step with the see messages; the main thread writes the
  // view without a lock, and a stale value moves the alarm by one cycle.
  double viewFrequencyForAlarm( ) const;
  bool analyzeRefereeMessage( int iTime, char *strReferee );
#ifdef KVO_COACH
  // The coach's form of a heard player message (player number 0).
  bool analyzePlayerMessageOfCoach( int iTime, char *strMsg );
  // The share of the step for the send alarm by the view frequency and the
  // three-cycle counter, with one log line per case.
  double chooseFractionOfCoach( double dFreq );
  // Stores the view command (or none) that the view choice made.
  void   storeSynViewCommand( const SoccerCommand &soc );
#endif
  bool setOwnPlayer( int iNr );
  // True, with one line, for an init or reconnect reply (strMsg, read by
  // strMethod) that would give the admitted agent the other side or
  // another number than it has.
  bool isReplyToNoAdmission( SideT side, int iNr, const char *strMethod,
                             const char *strMsg ) const;
};

// The thread function of the listener; threadarg is the SenseHandler.
void *sense_callback( void *threadarg );

#endif
