/*
 * Decides from the caller's elapsed time whether an unanswered init waits, goes out again or is
 * given up.
 */
#include "InitResend.h"

#include <ostream>

InitResend::InitResend( ) :
  m_iResends( 0 )
{
}

InitResend::StepT InitResend::step( int iSinceSendMs )
{
  if( iSinceSendMs < INTERVAL_MS )
    return INIT_WAIT;
  // Tested only after a full interval, so the fifth resend still gets its 1000 ms.
  if( m_iResends >= MAX_RESENDS )
    return INIT_GIVE_UP;
  m_iResends++;
  return INIT_RESEND;
}

int InitResend::getResends( ) const
{
  return m_iResends;
}

void InitResend::reportResending( const char *strWho, std::ostream &err )
{
  err << strWho << " no reply to the init; it goes out again every "
      << INTERVAL_MS << " ms, at most " << MAX_RESENDS << " times"
      << std::endl;
}
