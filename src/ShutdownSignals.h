#ifndef KVO_SHUTDOWN_SIGNALS_H
#define KVO_SHUTDOWN_SIGNALS_H

// SIGINT and SIGTERM end a program the way the end of a game does: its
// loop ends, the usual last line is written, the logs are closed and the
// exit status is 0. No code of the program runs inside a signal handler:
// block() (called by main before any thread starts, so every thread
// inherits it) keeps the two signals from interrupting any thread, and a
// watcher thread takes them with sigtimedwait and runs the program's stop
// action there, where locking and waking other threads is safe.

#include <atomic>
#include <functional>
#include <thread>

class ShutdownSignals
{
  std::thread            m_thread;
  std::atomic<bool>      m_bStop;        // the watcher is to end
  std::atomic<int>       m_iSignal;      // the signal taken, 0 for none
  std::function<void( )> m_onSignal;

public:
  ShutdownSignals( );
  // Ends the watcher when it still runs.
  ~ShutdownSignals( );
  ShutdownSignals( const ShutdownSignals & ) = delete;
  ShutdownSignals &operator=( const ShutdownSignals & ) = delete;

  // Blocks SIGINT and SIGTERM in the calling thread and so in every thread
  // it starts later; false (one line on stderr) when that fails.
  static bool block( );

  // Starts the watcher: at the first SIGINT or SIGTERM it runs onSignal
  // (on its own thread) and ends. False when it could not be started.
  bool start( std::function<void( )> onSignal );

  // The signal that asked the program to end, 0 for none.
  int  getSignal( ) const;

  // Ends the watcher (within its polling interval) and joins it.
  void stop( );

private:
  void watch( );
};

#endif
