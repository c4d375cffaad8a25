/*
 * Runs a watcher thread that waits for SIGINT or SIGTERM and passes the first one to takeSignal.
 * What happens then depends on the state under m_mutex: a stop action runs, a held signal is
 * remembered for setStopAction, or the process ends. The waiting works only when block() has run
 * before the other threads start.
 */
#include "ShutdownSignals.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>

namespace
{
  // How often the watcher looks whether it is to end.
  const long WATCH_INTERVAL_NS = 100 * 1000 * 1000;

  sigset_t shutdownSignals( )
  {
    sigset_t set;
    sigemptyset( &set );
    sigaddset( &set, SIGINT );
    sigaddset( &set, SIGTERM );
    return set;
  }
}

ShutdownSignals::ShutdownSignals( std::function<void( )> flushOutput ) :
  m_bStop( false ),
  m_iSignal( 0 ),
  m_bHold( false ),
  m_bHeld( false ),
  m_flushOutput( std::move( flushOutput ) )
{
}

ShutdownSignals::~ShutdownSignals( )
{
  stop( );
}

bool ShutdownSignals::block( )
{
  const sigset_t set = shutdownSignals( );
  const int iError = pthread_sigmask( SIG_BLOCK, &set, nullptr );
  if( iError != 0 )
  {
    std::cerr << "(ShutdownSignals::block) cannot block SIGINT and SIGTERM: "
              << std::strerror( iError ) << std::endl;
    return false;
  }
  return true;
}

bool ShutdownSignals::start( std::function<void( )> onSignal )
{
  // Tested before the action is stored, so a second start does not replace the action of a running
  // watcher.
  if( m_thread.joinable( ) )
    return false;
  setStopAction( std::move( onSignal ) );
  return start( );
}

void ShutdownSignals::holdSignal( std::function<void( )> onHeld )
{
  const std::lock_guard<std::mutex> lock( m_mutex );
  m_bHold  = true;
  m_onHeld = std::move( onHeld );
}

void ShutdownSignals::setStopAction( std::function<void( )> onSignal )
{
  const std::lock_guard<std::mutex> lock( m_mutex );
  m_onSignal = std::move( onSignal );
  // The kept signal is used up before the action runs, so a later setStopAction does not run for
  // it again. The action runs with m_mutex locked and must not call holdSignal or setStopAction,
  // which lock it too.
  if( m_bHeld && m_onSignal )
  {
    m_bHeld = false;
    m_onSignal( );
  }
}

int ShutdownSignals::exitStatusFor( int iSignal )
{
  return 128 + iSignal;
}

bool ShutdownSignals::start( )
{
  if( m_thread.joinable( ) )
    return false;
  m_bStop.store( false );
  try
  {
    m_thread = std::thread( &ShutdownSignals::watch, this );
  }
  catch( const std::system_error &e )
  {
    std::cerr << "(ShutdownSignals::start) cannot start the watcher: "
              << e.what( ) << std::endl;
    return false;
  }
  return true;
}

int ShutdownSignals::getSignal( ) const
{
  return m_iSignal.load( );
}

void ShutdownSignals::stop( )
{
  m_bStop.store( true );
  if( m_thread.joinable( ) )
    m_thread.join( );
}

void ShutdownSignals::watch( )
{
  const sigset_t set = shutdownSignals( );
  const timespec interval = { 0, WATCH_INTERVAL_NS };
  while( !m_bStop.load( ) )
  {
    // Without a signal this returns -1 with EAGAIN after 100 ms, so the loop sees m_bStop within
    // about that time after stop() sets it.
    const int iSignal = sigtimedwait( &set, nullptr, &interval );
    if( iSignal == SIGINT || iSignal == SIGTERM )
    {
      takeSignal( iSignal );
      return;
    }
    if( iSignal < 0 && errno != EAGAIN && errno != EINTR )
    {
      std::cerr << "(ShutdownSignals::watch) " << std::strerror( errno )
                << std::endl;
      return;
    }
  }
}

void ShutdownSignals::takeSignal( int iSignal )
{
  // Stored before any action runs, so the action can already read getSignal.
  m_iSignal.store( iSignal );
  const std::lock_guard<std::mutex> lock( m_mutex );
  if( m_onSignal )
  {
    m_onSignal( );
    return;
  }
  if( m_bHold )
  {
    m_bHeld = true;
    if( m_onHeld )
      m_onHeld( );
    return;
  }
  // Still starting up: nothing to finish or to tell a server. The stdio
  // buffers (the C++ streams write through them) are flushed under their
  // own locks.
  std::fflush( nullptr );
  if( m_flushOutput )
    m_flushOutput( );
  // Ends the process without destructors or exit handlers, which is why the buffers are flushed
  // just before.
  std::_Exit( exitStatusFor( iSignal ) );
}
