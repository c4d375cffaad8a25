#include "SetPlayKickSent.h"

#include <algorithm>

namespace
{
const std::uint64_t CYCLE_MASK     = 0xffffffffULL;
const std::uint64_t NO_MARK        = CYCLE_MASK;
const std::uint64_t STOPPED_MASK   = 0x7fffULL;
const int           STOPPED_SHIFT  = 32;
const std::uint64_t DROP_BALL_BIT  = 1ULL << 47;
const int           COUNT_SHIFT    = 48;
const std::uint32_t COUNT_MASK     = 0xffff;
const std::uint64_t COUNT_BITS     = static_cast<std::uint64_t>( COUNT_MASK )
                                     << COUNT_SHIFT;
const std::uint32_t UPDATE_OWN_BIT = 0x10000;
}

SetPlayKickSent::SetPlayKickSent( ) :
  m_word( makeWord( 0, false ) ),
  m_update( 0 )
{
  static_assert( std::atomic<std::uint64_t>::is_always_lock_free &&
                   std::atomic<std::uint32_t>::is_always_lock_free,
                 "the send alarm's handler needs lock-free words" );
}

unsigned SetPlayKickSent::decisionsOf( std::uint64_t w )
{
  return static_cast<unsigned>( w >> COUNT_SHIFT ) & COUNT_MASK;
}

bool SetPlayKickSent::isDropBallOf( std::uint64_t w )
{
  return ( w & DROP_BALL_BIT ) != 0;
}

bool SetPlayKickSent::hasMark( std::uint64_t w )
{
  return ( w & CYCLE_MASK ) != NO_MARK;
}

Time SetPlayKickSent::timeOf( std::uint64_t w )
{
  if( !hasMark( w ) )
    return Time( -1, 0 );
  return Time( static_cast<int>( w & CYCLE_MASK ),
               static_cast<int>( ( w >> STOPPED_SHIFT ) & STOPPED_MASK ) );
}

std::uint64_t SetPlayKickSent::makeWord( unsigned iDecisions, bool bDropBall )
{
  return ( static_cast<std::uint64_t>( iDecisions & COUNT_MASK )
           << COUNT_SHIFT ) |
         ( bDropBall ? DROP_BALL_BIT : 0 ) | NO_MARK;
}

// A cycle at or above 0 (the caller's check) fits in 31 bits; stopped
// steps beyond 0x7fff are kept as 0x7fff.
std::uint64_t SetPlayKickSent::withMark( std::uint64_t w, Time time )
{
  const std::uint64_t iCycle   = static_cast<std::uint32_t>( time.getTime( ) );
  const std::uint64_t iStopped = static_cast<std::uint64_t>( std::min(
    std::max( time.getTimeStopped( ), 0 ), static_cast<int>( STOPPED_MASK ) ) );
  const std::uint64_t wKept    = w & ~( CYCLE_MASK |
                                     ( STOPPED_MASK << STOPPED_SHIFT ) );
  return wKept | ( iStopped << STOPPED_SHIFT ) | iCycle;
}

bool SetPlayKickSent::isOwnDeadBallAtUpdate( std::uint64_t w ) const
{
  const std::uint32_t u = m_update.load( );
  return ( u & UPDATE_OWN_BIT ) != 0 && ( u & COUNT_MASK ) == decisionsOf( w );
}

bool SetPlayKickSent::tryMark( std::uint64_t w, Time time )
{
  return m_word.compare_exchange_strong( w, withMark( w, time ) );
}

void SetPlayKickSent::startDecision( bool bDropBall )
{
  std::uint64_t w = m_word.load( );
  while( !m_word.compare_exchange_weak(
    w, makeWord( decisionsOf( w ) + 1, bDropBall ) ) )
  {
  }
}

// The count goes on; the mark and the drop-ball bit stay as they are.
void SetPlayKickSent::countDecision( )
{
  std::uint64_t w = m_word.load( );
  while( !m_word.compare_exchange_weak(
    w, ( w & ~COUNT_BITS ) |
         ( static_cast<std::uint64_t>( ( decisionsOf( w ) + 1 ) & COUNT_MASK )
           << COUNT_SHIFT ) ) )
  {
  }
}

unsigned SetPlayKickSent::getDecisions( ) const
{
  return decisionsOf( m_word.load( ) );
}

void SetPlayKickSent::noteDropBall( )
{
  startDecision( true );
}

void SetPlayKickSent::noteUpdate( unsigned iDecisions, bool bOwnDeadBall )
{
  m_update.store( ( iDecisions & COUNT_MASK ) |
                  ( bOwnDeadBall ? UPDATE_OWN_BIT : 0 ) );
}

Time SetPlayKickSent::clearIfSentBefore( Time timeRef )
{
  std::uint64_t w = m_word.load( );
  while( hasMark( w ) && timeRef > timeOf( w ) )
  {
    if( m_word.compare_exchange_weak(
          w, makeWord( decisionsOf( w ), isDropBallOf( w ) ) ) )
      return timeOf( w );
  }
  return Time( -1, 0 );
}

bool SetPlayKickSent::isMarked( ) const
{
  return hasMark( m_word.load( ) );
}

Time SetPlayKickSent::getTime( ) const
{
  return timeOf( m_word.load( ) );
}
