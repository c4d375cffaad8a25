#ifndef KVO_OFFSIDE_CANDIDACY_H
#define KVO_OFFSIDE_CANDIDACY_H

// Whether the agent may stand offside for the ball now in play: it stood
// beyond the offside line when a teammate (or a player the model could not
// tell) last touched the ball. The referee then calls offside when the
// agent is the next to touch the ball or tries to play it close by, so
// such an agent leaves the ball to the others until another player has
// touched it or a dead ball has forgotten the touches.
//
//   each update:  candidacy.noteCycle( iCycle, bBeyondLine );
//                 candidacy.noteLastTouch( toucher, iTouchCycle );
//   decisions:    candidacy.isCandidate( )
//
// The model learns of a touch a cycle or two after it happened, so the
// agent's place is kept for the last few cycles, and the touch is judged
// by where the agent stood in the cycle of the touch and the one before.

class OffsideCandidacy
{
public:
  // Who touched the ball last, as far as the model knows.
  enum Toucher
  {
    TOUCH_NONE,      // nobody since the last dead ball
    TOUCH_AGENT,
    TOUCH_TEAMMATE,  // a teammate other than the agent
    TOUCH_OPPONENT,
    TOUCH_UNKNOWN    // a change of course no known player explains
  };

  static const int HISTORY_CYCLES = 8;

  OffsideCandidacy( );

  // In cycle iCycle the agent stood beyond the offside line (bBeyondLine)
  // or not. A cycle noted again replaces its earlier note.
  void noteCycle( int iCycle, bool bBeyondLine );
  // The last touch known: by toucher in cycle iCycle (-1 for none). A touch
  // other than the one noted before is judged at once by the places kept.
  void noteLastTouch( Toucher toucher, int iCycle );
  // The agent stood beyond the line at the last touch, which was neither
  // its own nor an opponent's.
  bool isCandidate( ) const;

private:
  // Beyond the line in cycle iCycle or the one before; where neither cycle
  // is kept, the latest place kept tells.
  bool wasBeyondAt( int iCycle ) const;
  int  slotOf( int iCycle ) const;

  int     m_iCycle[ HISTORY_CYCLES ];   // -1: slot not used
  bool    m_bBeyond[ HISTORY_CYCLES ];
  int     m_iLatest;                    // cycle of the latest note, -1 none
  Toucher m_toucher;
  int     m_iTouchCycle;
  bool    m_bCandidate;
};

#endif
