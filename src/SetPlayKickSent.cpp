/*
 * Packs the kick mark, the play mode heard and the decision count into one 64-bit word, which
 * threads change by compare-and-exchange. The static helpers turn one word into a value or into a
 * new word, so each change loads the word, computes its successor and starts again from the fresh
 * word when another thread came first. The count ties this word to m_update. An update calls
 * getHeard, decides, and then passes the count it got to noteUpdate.
 */
#include "SetPlayKickSent.h"

#include <algorithm>

namespace
{
const std::uint64_t CYCLE_MASK    = 0xffffffffULL;
// A marked cycle needs at most 31 bits, so all ones in these 32 bits can mean no mark without
// hiding a real cycle.
const std::uint64_t NO_MARK       = CYCLE_MASK;
const std::uint64_t STOPPED_MASK  = 0x7fffULL;
const int           STOPPED_SHIFT = 32;
const std::uint64_t MARK_BITS = CYCLE_MASK | ( STOPPED_MASK << STOPPED_SHIFT );
const std::uint64_t DROP_BALL_BIT   = 1ULL << 47;
const int           PLAY_MODE_SHIFT = 48;
const std::uint64_t PLAY_MODE_MASK  = 0x1f;
const std::uint64_t PLAY_MODE_BITS  = PLAY_MODE_MASK << PLAY_MODE_SHIFT;
const int           COUNT_SHIFT     = 53;
const std::uint32_t COUNT_MASK      = 0x7ff;
const std::uint32_t UPDATE_OWN_BIT  = 0x10000;

static_assert( PM_ILLEGAL <= static_cast<int>( PLAY_MODE_MASK ),
               "every play mode fits in the word" );
}

SetPlayKickSent::SetPlayKickSent( ) :
  m_word( makeWord( PM_BEFORE_KICK_OFF, 0, false ) ),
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

PlayModeT SetPlayKickSent::playModeOf( std::uint64_t w )
{
  return static_cast<PlayModeT>( ( w >> PLAY_MODE_SHIFT ) & PLAY_MODE_MASK );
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

// A play mode outside the known ones is kept as PM_ILLEGAL.
std::uint64_t SetPlayKickSent::makeWord( PlayModeT pm, unsigned iDecisions,
                                         bool bDropBall )
{
  // The mode has to stay inside its five bits; a larger value would spill into the count above it.
  const std::uint64_t iMode = static_cast<int>( pm ) >= 0 &&
                                  static_cast<int>( pm ) <= PM_ILLEGAL
                                ? static_cast<std::uint64_t>( pm )
                                : static_cast<std::uint64_t>( PM_ILLEGAL );
  // The count wraps here: decision 2047 plus one is 2048, which the mask turns into 0.
  return ( static_cast<std::uint64_t>( iDecisions & COUNT_MASK )
           << COUNT_SHIFT ) |
         ( iMode << PLAY_MODE_SHIFT ) | ( bDropBall ? DROP_BALL_BIT : 0 ) |
         NO_MARK;
}

// A cycle at or above 0 (the caller's check) fits in 31 bits; stopped
// steps beyond 0x7fff are kept as 0x7fff.
std::uint64_t SetPlayKickSent::withMark( std::uint64_t w, Time time )
{
  const std::uint64_t iCycle   = static_cast<std::uint32_t>( time.getTime( ) );
  const std::uint64_t iStopped = static_cast<std::uint64_t>( std::min(
    std::max( time.getTimeStopped( ), 0 ), static_cast<int>( STOPPED_MASK ) ) );
  return ( w & ~MARK_BITS ) | ( iStopped << STOPPED_SHIFT ) | iCycle;
}

std::uint64_t SetPlayKickSent::withoutMark( std::uint64_t w )
{
  return ( w & ~MARK_BITS ) | NO_MARK;
}

// A new decision, or the play mode that follows a drop ball, counts once and
// ends the mark and the drop ball; another play mode is only stored.
std::uint64_t SetPlayKickSent::afterPlayModeHeard( std::uint64_t w,
                                                   PlayModeT     pm )
{
  // With a free kick stored at count 4, hearing it again or hearing play on keeps count 4 and the
  // mark; hearing a kick-in makes the count 5 and ends the mark.
  const bool bNewDecision = pm != playModeOf( w ) && pm != PM_PLAY_ON &&
                            pm != PM_FROZEN;
  if( bNewDecision || isDropBallOf( w ) )
    return makeWord( pm, decisionsOf( w ) + 1, false );
  return ( w & ~PLAY_MODE_BITS ) |
         ( makeWord( pm, 0, false ) & PLAY_MODE_BITS );
}

bool SetPlayKickSent::isOwnDeadBallAtUpdate( std::uint64_t w ) const
{
  // The update's finding holds only while no decision has come since: noteUpdate stored its count
  // modulo 2048, and any later decision makes the two counts differ.
  const std::uint32_t u = m_update.load( );
  return ( u & UPDATE_OWN_BIT ) != 0 && ( u & COUNT_MASK ) == decisionsOf( w );
}

SetPlayKickSent::PlayModeHeard SetPlayKickSent::getHeard( ) const
{
  const std::uint64_t w = m_word.load( );
  return PlayModeHeard{ playModeOf( w ), decisionsOf( w ) };
}

void SetPlayKickSent::notePlayModeHeard( PlayModeT pm )
{
  std::uint64_t w = m_word.load( );
  // A failed exchange loads the current word into w, so the next try is computed from what the
  // other thread stored.
  while( !m_word.compare_exchange_weak( w, afterPlayModeHeard( w, pm ) ) )
  {
  }
}

void SetPlayKickSent::noteDropBall( )
{
  std::uint64_t w = m_word.load( );
  while( !m_word.compare_exchange_weak(
    w, makeWord( playModeOf( w ), decisionsOf( w ) + 1, true ) ) )
  {
  }
}

void SetPlayKickSent::noteUpdate( unsigned iDecisions, bool bOwnDeadBall )
{
  m_update.store( ( iDecisions & COUNT_MASK ) |
                  ( bOwnDeadBall ? UPDATE_OWN_BIT : 0 ) );
}

Time SetPlayKickSent::clearIfSentBefore( Time timeRef, Time timeNow )
{
  std::uint64_t w = m_word.load( );
  while( hasMark( w ) && ( timeRef > timeOf( w ) || timeOf( w ) > timeNow ) )
  {
    // A successful exchange leaves w as it was, so timeOf( w ) is still the time of the mark just
    // removed. After a failure the loop tests the reloaded word again.
    if( m_word.compare_exchange_weak( w, withoutMark( w ) ) )
      return timeOf( w );
  }
  return Time( -1, 0 );
}

Time SetPlayKickSent::clearIfStillHeard( PlayModeHeard heard, Time timeNow,
                                         int iCycles )
{
  std::uint64_t w = m_word.load( );
  while( hasMark( w ) && !isDropBallOf( w ) && playModeOf( w ) == heard.pm &&
         decisionsOf( w ) == ( heard.iDecisions & COUNT_MASK ) &&
         timeNow - timeOf( w ) >= iCycles )
  {
    // The play mode and the count are tested again after each failed exchange, so a decision heard
    // in between keeps its own mark state.
    if( m_word.compare_exchange_weak( w, withoutMark( w ) ) )
      return timeOf( w );
  }
  return Time( -1, 0 );
}

bool SetPlayKickSent::isMarked( ) const
{
  return hasMark( m_word.load( ) );
}
