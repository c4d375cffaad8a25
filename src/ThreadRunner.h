#ifndef KVO_THREAD_RUNNER_H
#define KVO_THREAD_RUNNER_H

// The threads of a program's start-up: the listener and, in the console
// modes, the console reader. A ThreadRunner runs one thread function on a
// thread of its own and joins it, at the latest in its destructor, so a
// thread never outlives the objects it uses as long as the runner is
// declared after them.
//
// A thread blocked in a read cannot always be woken from outside (the
// listener waits for the server's next datagram, the console reader for a
// line of standard input). stop() therefore runs the owner's stop action
// (which asks the thread to end and, where it can, gives it something to
// wake up for) and then waits a bounded time for the thread to end. A
// thread that does not end in that time is still running when the objects
// it uses would be destroyed; the only sound way on is to end the process
// without destroying them (endProcess).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ThreadRunner
{
public:
  using ThreadFunction = void *(*)( void * );

private:
  const char             *m_strName;   // for the messages
  std::thread             m_thread;
  std::mutex              m_mutex;     // guards the two flags
  std::condition_variable m_condEnded;
  bool                    m_bEnded;    // the thread function returned
  bool                    m_bWaitInterrupted;  // see interruptWait
  std::function<void( )>  m_stopAction;

public:
  explicit ThreadRunner( const char *strName );
  // Stops the thread (stop with its default wait) when still running.
  ~ThreadRunner( );
  ThreadRunner( const ThreadRunner & ) = delete;
  ThreadRunner &operator=( const ThreadRunner & ) = delete;

  // Runs fn( arg ) on a new thread; stopAction (may be empty) is what
  // stop() does to make the thread end. False when a thread was started
  // already or the thread could not be created (one line on stderr).
  bool start( ThreadFunction fn, void *arg,
              std::function<void( )> stopAction = { } );

  bool isStarted( ) const;
  bool hasEnded( );

  // Waits until the thread function returned, then joins the thread.
  void join( );

  // Waits until the thread function returned or interruptWait() was
  // called, during the wait or at any time before it; true when the thread
  // function returned (or no thread was started). For an owner that waits
  // for the thread but must also see what the thread itself cannot, such
  // as a stop signal while the thread waits for its input.
  bool waitForEndOrInterrupt( );
  // Cuts short waitForEndOrInterrupt: the one going on and every later one.
  void interruptWait( );
  // Waits at most maxWait for the thread function to return, quietly; true
  // when it returned (or no thread was started). The thread is not joined.
  bool waitForEnd( std::chrono::milliseconds maxWait );

  // Runs the stop action, then waits at most maxWait for the thread to end
  // and joins it. True when the thread ended (or none was started); false
  // when it is still running (one line on stderr): the caller must not
  // destroy what the thread uses.
  bool stop( std::chrono::milliseconds maxWait =
               std::chrono::milliseconds( 3000 ) );

  // How long a console reader may take to end after a stop signal: enough
  // for a line it is working on, while a read of idle input never ends.
  static constexpr std::chrono::milliseconds CONSOLE_END_WAIT{ 500 };

  // Flushes the standard output and error streams and ends the process
  // with iStatus at once, destroying nothing: the way out when a thread
  // could not be stopped.
  [[noreturn]] static void endProcess( int iStatus );

private:
  void run( ThreadFunction fn, void *arg );
};

#endif
