#ifndef KVO_SHUTDOWN_SIGNALS_H
#define KVO_SHUTDOWN_SIGNALS_H

// SIGINT and SIGTERM end a program the way the end of a game does: its
// loop ends, the usual last line is written, the logs are closed and the
// exit status is 0 (a player that the server had not admitted yet ends
// with 128 + the signal's number instead: it has not played). No code of
// the program runs inside a signal handler: block() (called by main before any thread starts, so every thread
// inherits it) keeps the two signals from interrupting any thread, and a
// watcher thread takes them with sigtimedwait and runs the program's stop
// action there, where locking and waking other threads is safe.
//
// The watcher starts right after block(), before the start-up reads its
// files or builds anything: a signal that comes while the program is still
// starting up ends the process at once with the status a shell gives for
// the signal (128 + its number). Once the program is about to introduce
// itself to the server, holdSignal() keeps a signal for the stop action
// that setStopAction() gives, so that the server can still be told.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class ShutdownSignals
{
  std::thread            m_thread;
  std::atomic<bool>      m_bStop;        // the watcher is to end
  std::atomic<int>       m_iSignal;      // the signal taken, 0 for none
  std::mutex             m_mutex;        // guards m_onSignal
  std::function<void( )> m_onSignal;     // empty while starting up
  std::function<void( )> m_onHeld;       // run when a signal is kept
  bool                   m_bHold;        // keep a signal for m_onSignal
  bool                   m_bHeld;        // a signal kept for it
  std::function<void( )> m_flushOutput;  // before an end at start-up

public:
  // flushOutput (when given) runs before a signal ends the start-up, to
  // write out what the output streams still hold.
  explicit ShutdownSignals( std::function<void( )> flushOutput = nullptr );
  // Ends the watcher when it still runs.
  ~ShutdownSignals( );
  ShutdownSignals( const ShutdownSignals & ) = delete;
  ShutdownSignals &operator=( const ShutdownSignals & ) = delete;

  // Blocks SIGINT and SIGTERM in the calling thread and so in every thread
  // it starts later; false (one line on stderr) when that fails.
  static bool block( );

  // Starts the watcher without a stop action: until setStopAction, the
  // first SIGINT or SIGTERM ends the process with 128 + the signal's
  // number. False when it could not be started.
  bool start( );
  // Starts the watcher: at the first SIGINT or SIGTERM it runs onSignal
  // (on its own thread) and ends. False when it could not be started.
  bool start( std::function<void( )> onSignal );
  // From now on a SIGINT or SIGTERM that comes before setStopAction is
  // kept for the stop action instead of ending the process; onHeld (when
  // given) runs on the watcher's thread the moment a signal is kept, to cut
  // short a wait that would hold the stop back.
  void holdSignal( std::function<void( )> onHeld = nullptr );
  // From now on the first SIGINT or SIGTERM runs onSignal (on the
  // watcher's thread) instead of ending the process; a signal kept since
  // holdSignal runs it at once, on the calling thread.
  void setStopAction( std::function<void( )> onSignal );

  // The exit status of a run that a signal ended before it got anywhere.
  static int exitStatusFor( int iSignal );

  // The signal that asked the program to end, 0 for none.
  int  getSignal( ) const;

  // Ends the watcher (within its polling interval) and joins it.
  void stop( );

private:
  void watch( );
  void takeSignal( int iSignal );
};

#endif
