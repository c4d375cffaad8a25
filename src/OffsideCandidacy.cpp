#include "OffsideCandidacy.h"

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

void OffsideCandidacy::noteLastTouch( Toucher toucher, int iCycle )
{
  if( iCycle < 0 )
    toucher = TOUCH_NONE;
  if( toucher == m_toucher && iCycle == m_iTouchCycle )
    return;
  m_toucher     = toucher;
  m_iTouchCycle = iCycle;
  m_bCandidate  = ( toucher == TOUCH_TEAMMATE || toucher == TOUCH_UNKNOWN ) &&
                  wasBeyondAt( iCycle );
}

bool OffsideCandidacy::isCandidate( ) const
{
  return m_bCandidate;
}

bool OffsideCandidacy::wasBeyondAt( int iCycle ) const
{
  bool bKept = false;
  for( int c = iCycle - 1; c <= iCycle; c++ )
  {
    if( c < 0 )
      continue;
    const int i = slotOf( c );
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
