/*
 * Runs one function on its own thread and lets the owner wait for its end with a time limit, which
 * std::thread::join lacks. After the function returns, the new thread sets a flag under the mutex
 * and signals the condition variable on which the waits sleep. Before a start, the waits and stop
 * return true at once. A failed stop leaves the thread joinable, so the destructor tries once more
 * before it ends the process.
 */
#include "ThreadRunner.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

ThreadRunner::ThreadRunner( const char *strName ) :
  m_strName( strName != nullptr ? strName : "thread" ),
  m_bEnded( false ),
  m_bWaitInterrupted( false )
{
}

ThreadRunner::~ThreadRunner( )
{
  // Destroying a joinable std::thread would call std::terminate.
  if( m_thread.joinable( ) && !stop( ) )
    endProcess( EXIT_FAILURE );
}

bool ThreadRunner::start( ThreadFunction fn, void *arg,
                          std::function<void( )> stopAction )
{
  if( fn == nullptr || m_thread.joinable( ) )
  {
    std::cerr << "(ThreadRunner::start) " << m_strName
              << ": no function or already started" << std::endl;
    return false;
  }
  {
    // Reset before the thread exists: a short function could otherwise end first and have its flag
    // wiped.
    std::lock_guard<std::mutex> lock( m_mutex );
    m_bEnded = false;
  }
  m_stopAction = std::move( stopAction );
  try
  {
    m_thread = std::thread( &ThreadRunner::run, this, fn, arg );
  }
  catch( const std::system_error &e )
  {
    std::cerr << "(ThreadRunner::start) " << m_strName
              << ": cannot create the thread: " << e.what( ) << std::endl;
    return false;
  }
  return true;
}

void ThreadRunner::run( ThreadFunction fn, void *arg )
{
  fn( arg );
  // With the lock held, a waiter cannot miss the signal between testing the flag and going to
  // sleep.
  std::lock_guard<std::mutex> lock( m_mutex );
  m_bEnded = true;
  m_condEnded.notify_all( );
}

bool ThreadRunner::isStarted( ) const
{
  return m_thread.joinable( );
}

bool ThreadRunner::hasEnded( )
{
  std::lock_guard<std::mutex> lock( m_mutex );
  return m_bEnded;
}

void ThreadRunner::join( )
{
  if( m_thread.joinable( ) )
    m_thread.join( );
}

bool ThreadRunner::waitForEndOrInterrupt( )
{
  if( !m_thread.joinable( ) )
    return true;
  std::unique_lock<std::mutex> lock( m_mutex );
  m_condEnded.wait( lock, [this] { return m_bEnded || m_bWaitInterrupted; } );
  return m_bEnded;
}

void ThreadRunner::interruptWait( )
{
  const std::lock_guard<std::mutex> lock( m_mutex );
  m_bWaitInterrupted = true;
  m_condEnded.notify_all( );
}

bool ThreadRunner::waitForEnd( std::chrono::milliseconds maxWait )
{
  if( !m_thread.joinable( ) )
    return true;
  std::unique_lock<std::mutex> lock( m_mutex );
  return m_condEnded.wait_for( lock, maxWait, [this] { return m_bEnded; } );
}

bool ThreadRunner::stop( std::chrono::milliseconds maxWait )
{
  if( !m_thread.joinable( ) )
    return true;
  if( m_stopAction )
    m_stopAction( );

  // Locked after the stop action, which may therefore call interruptWait, a user of the same
  // mutex.
  std::unique_lock<std::mutex> lock( m_mutex );
  if( !m_condEnded.wait_for( lock, maxWait, [this] { return m_bEnded; } ) )
  {
    std::cerr << "(ThreadRunner::stop) " << m_strName
              << " did not end in time" << std::endl;
    return false;
  }
  lock.unlock( );
  m_thread.join( );
  return true;
}

void ThreadRunner::endProcess( int iStatus )
{
  std::cout.flush( );
  std::cerr.flush( );
  // Not fflush( nullptr ): that takes the lock of every stream, stdin's
  // too, which a console reader left waiting for its input holds.
  std::fflush( stdout );
  std::fflush( stderr );
  // _Exit runs no destructors or exit handlers and need not flush, hence the flushes above.
  std::_Exit( iStatus );
}
