#include "ShutdownSignals.h"

#include <signal.h>

#include <cerrno>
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

ShutdownSignals::ShutdownSignals( ) : m_bStop( false ), m_iSignal( 0 )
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
  if( m_thread.joinable( ) )
    return false;
  m_onSignal = std::move( onSignal );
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
    const int iSignal = sigtimedwait( &set, nullptr, &interval );
    if( iSignal == SIGINT || iSignal == SIGTERM )
    {
      m_iSignal.store( iSignal );
      if( m_onSignal )
        m_onSignal( );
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
