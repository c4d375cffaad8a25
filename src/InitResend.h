#ifndef KVO_INIT_RESEND_H
#define KVO_INIT_RESEND_H

// When an init that got no reply goes out again. A datagram lost at the
// start would leave a program out of the game, so the player and the coach
// send their init again every INTERVAL_MS while no reply came, at most
// MAX_RESENDS times; the wait after the last one ends the admission.

#include <iosfwd>

class InitResend
{
public:
  static constexpr int INTERVAL_MS = 1000;
  static constexpr int MAX_RESENDS = 5;

  // What the wait for the reply does next.
  enum StepT
  {
    INIT_WAIT,     // go on waiting
    INIT_RESEND,   // send the init again now
    INIT_GIVE_UP   // the wait after the last init passed without a reply
  };

  InitResend( );

  // The step after iSinceSendMs without a reply since the init last went
  // out; an INIT_RESEND counts as sent.
  StepT step( int iSinceSendMs );
  int   getResends( ) const;

  // strWho, "no reply to the init; it goes out again every INTERVAL_MS ms,
  // at most MAX_RESENDS times", on err.
  static void reportResending( const char *strWho, std::ostream &err );

private:
  int m_iResends;   // the inits sent again so far
};

#endif
