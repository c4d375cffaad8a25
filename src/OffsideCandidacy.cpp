/*
 * Keeps the agent's recent places in a ring indexed by cycle and turns each newly reported touch
 * into a stored yes or no. A cycle must be noted before its touch, since the touch is judged at
 * once and later notes do not revise it.
 */
#include "OffsideCandidacy.h"

#include <algorithm>

OffsideCandidacy::OffsideCandidacy( ) :
  m_iLatest( -1 ),
  m_toucher( TOUCH_NONE ),
  m_iTouchCycle( -1 ),
  m_bCandidate( false )
{
  for( int i = 0; i < HISTORY_CYCLES; i++ )
  {
    m_iCycle[ i ]  = -1;
    m_bBeyond[ i ] = false;
  }
}

int OffsideCandidacy::slotOf( int iCycle ) const
{
  return iCycle % HISTORY_CYCLES;
}

void OffsideCandidacy::noteCycle( int iCycle, bool bBeyondLine )
{
  if( iCycle < 0 )
    return;
  const int i    = slotOf( iCycle );
  m_iCycle[ i ]  = iCycle;
  m_bBeyond[ i ] = bBeyondLine;
  m_iLatest      = iCycle;
}

void OffsideCandidacy::noteLastTouch( Toucher toucher, int iCycle,
                                      int iFirstCycle )
{
  if( iCycle < 0 )
    toucher = TOUCH_NONE;
  // Repeated reports of one touch are ignored, so they cannot undo a candidacy that
  // noteUnseenTouch set since.
  if( toucher == m_toucher && iCycle == m_iTouchCycle )
    return;
  m_toucher     = toucher;
  m_iTouchCycle = iCycle;
  if( toucher != TOUCH_AGENT_BODY )
    m_bCandidate = ( toucher == TOUCH_TEAMMATE || toucher == TOUCH_UNKNOWN ) &&
                   wasBeyondIn( iFirstCycle, iCycle );
}

void OffsideCandidacy::noteDeadBall( )
{
  m_toucher     = TOUCH_NONE;
  m_iTouchCycle = -1;
  m_bCandidate  = false;
}

void OffsideCandidacy::noteUnseenTouch( int iFirstCycle, int iCycle )
{
  if( iCycle >= 0 && wasBeyondIn( iFirstCycle, iCycle ) )
    m_bCandidate = true;
}

bool OffsideCandidacy::isCandidate( ) const
{
  return m_bCandidate;
}

bool OffsideCandidacy::wasBeyondIn( int iFirstCycle, int iCycle ) const
{
  // Without a usable first cycle the span is the touch cycle alone: a touch in 50, with 51 the
  // latest note, checks 49 and 50.
  if( iFirstCycle < 0 || iFirstCycle > iCycle )
    iFirstCycle = iCycle;
  // (only the last HISTORY_CYCLES places are kept)
  const int iFrom = std::max( { iFirstCycle - 1, m_iLatest - HISTORY_CYCLES + 1,
                                0 } );
  bool bKept = false;
  for( int c = iFrom; c <= iCycle; c++ )
  {
    const int i = slotOf( c );
    // Cycles 3 and 35 share slot 3, so the stored number must match.
    if( m_iCycle[ i ] != c )
      continue;
    if( m_bBeyond[ i ] )
      return true;
    bKept = true;
  }
  if( bKept || m_iLatest < 0 )
    return false;
  return m_bBeyond[ slotOf( m_iLatest ) ];
}
