#ifndef KVO_ACT_HANDLER_H
#define KVO_ACT_HANDLER_H

// The command queue. The decision code puts its commands here during a
// cycle; the queue keeps one primary command (dash, turn, catch, kick,
// move or tackle: the last one put wins) and one command of each other
// type, and sends them with the agent's say text in one datagram, at most
// once per cycle and not while the server has not confirmed the previous
// cycle's commands. The send happens either on the main thread or in the
// SIGALRM handler (sigalarmHandler), which reaches the queue through ACT.
//
// Signals: the queue's texts are written when a command is put, so that a
// send only copies bytes, calls sendto and writes held-back log lines,
// all of which are safe inside a signal handler. The handler never waits:
// when it finds the queue in use (on its own thread or another) it leaves
// the send pending, and whoever releases the queue performs it.

#include "Connection.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "WorldModel.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class ActHandler
{
public:
  static const int MAX_SECONDARY_COMMANDS = CMD_MAX_COMMANDS - 1;  // 13
  static const int MAX_DATAGRAM_SIZE      = 4096;

private:
  Connection     *connection;  // the link to the server, not owned
  ServerSettings *SS;          // the server parameters, not owned
  WorldModel     *WM;          // the world model, not owned

  SoccerCommand   m_queueOneCycleCommand;  // primary; CMD_ILLEGAL: none
  // Secondary commands in the order they were first put (one slot more:
  // the sent commands are handed on as secondaries plus primary).
  SoccerCommand   m_queueMultipleCommands[CMD_MAX_COMMANDS];
  int             m_iMultipleCommands;     // number of secondary commands

  // The commands' protocol texts, written when they are put; empty for a
  // command that its text writer refused.
  char            m_strOneCycleCommand[MAX_COMMAND_STR];
  char            m_strMultipleCommands[CMD_MAX_COMMANDS][MAX_COMMAND_STR];

  Time            timeLastSent;            // last datagram of queued commands

  std::atomic<bool> m_bQueueBusy;          // someone works on the queue
  std::atomic<bool> m_bSendPending;        // a send waits for the queue

  // The waits of sendMessage, which a stop of the program cuts short.
  std::mutex              m_waitMutex;
  std::condition_variable m_waitCondition;
  bool                    m_bWaitsInterrupted;  // guarded by m_waitMutex

  class QueueGuard;
  struct Datagram;

public:
  ActHandler( Connection *c, WorldModel *wm, ServerSettings *ss );
  ~ActHandler( );
  ActHandler( const ActHandler & ) = delete;
  ActHandler &operator=( const ActHandler & ) = delete;

  // False for CMD_ILLEGAL and when 13 secondary commands of other types
  // are queued already.
  bool          putCommandInQueue( SoccerCommand soc );
  SoccerCommand getPrimaryCommand( );
  void          emptyQueue( );
  bool          isQueueEmpty( );

  // Sends the queued commands and the say text in one datagram; true when
  // a datagram went out.
  bool          sendCommands( );
  // The SIGALRM handler's form of sendCommands: never waits for the queue.
  void          sendCommandsFromSignal( );

  // A one-off text (init, reconnect, clang, console text): empties the
  // queue and sends the text between two waits of one simulator step.
  // Once interruptWaits was called it neither waits nor sends (false).
  bool          sendMessage( const char *str );
  // Ends a wait of sendMessage at once, and every later one before it
  // begins: the program is stopping. Not for a signal handler (it locks).
  void          interruptWaits( );
  // Sends the text at once.
  bool          sendMessageDirect( const char *str );
  bool          sendCommand( SoccerCommand soc );
  bool          sendCommandDirect( SoccerCommand soc );

private:
  // Waits iMs milliseconds; false, at once, when the waits are interrupted.
  bool          waitMilliseconds( int iMs );
  bool          putCommandInQueueLocked( SoccerCommand soc );
  void          emptyQueueLocked( );
  bool          sendQueuedCommands( );
  void          runPendingSends( );
  void          clearSentCommands( );
  void          collectDatagram( Datagram &datagram ) const;
  bool          writeCommandText( SoccerCommand &soc, char *strCommand,
                                  bool bPrimary );
};

// The queue that the SIGALRM handler sends; set by the constructor.
extern ActHandler *ACT;

// The SIGALRM handler: sends the queue of ACT.
void sigalarmHandler( int iSignal );

#endif
