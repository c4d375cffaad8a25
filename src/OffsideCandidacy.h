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
//                 candidacy.noteLastTouch( toucher, iTouchCycle,
//                                          iFirstCycle );
//   a teammate's message shows an unseen change of course:
//                 candidacy.noteUnseenTouch( iFirstCycle, iTouchCycle );
//   a dead ball:  candidacy.noteDeadBall( );
//   decisions:    candidacy.isCandidate( )
//
// The model learns of a touch a cycle or two after it happened, so the
// agent's place is kept for the last cycles, and the touch is judged by
// where the agent stood in the cycle of the touch and the one before. A
// touch that the model can only place within a span of cycles (a change of
// course while the ball was not followed) is judged over the whole span:
// beyond the line in any of its cycles, the agent may have been then.

class OffsideCandidacy
{
public:
  // Who touched the ball last, as far as the model knows.
  enum Toucher
  {
    TOUCH_NONE,        // nobody since the last dead ball
    TOUCH_AGENT,       // its own kick or tackle
    TOUCH_AGENT_BODY,  // its body ran into the ball, by its body sense
    TOUCH_TEAMMATE,    // a teammate other than the agent
    TOUCH_OPPONENT,
    TOUCH_UNKNOWN      // a change of course no known player explains
  };

  static const int HISTORY_CYCLES = 32;

  OffsideCandidacy( );

  // In cycle iCycle the agent stood beyond the offside line (bBeyondLine)
  // or not. A cycle noted again replaces its earlier note.
  void noteCycle( int iCycle, bool bBeyondLine );
  // The last touch known: by toucher in cycle iCycle (-1 for none), or in
  // one of the cycles iFirstCycle .. iCycle where the model cannot tell
  // which. A touch other than the one noted before is judged at once by the
  // places kept.
  // The agent's body touch leaves the judgement as it was: had the body
  // touched the ball beyond the line, offside is called already; where
  // the body sense took a push by a player for it, the agent may still
  // stand offside.
  void noteLastTouch( Toucher toucher, int iCycle, int iFirstCycle = -1 );
  // A change of course in one of the cycles iFirstCycle .. iCycle that no
  // see showed (a teammate's message told of it), by a player nobody
  // knows: the agent beyond the line then is a candidate. Onside then, it
  // stays what it was, since a message's ball may also differ from the
  // model's by its own errors.
  void noteUnseenTouch( int iFirstCycle, int iCycle );
  // A dead ball: the touches before it are forgotten, and nobody is a
  // candidate.
  void noteDeadBall( );
  // The agent stood beyond the line at the last touch, which was neither
  // its own nor an opponent's.
  bool isCandidate( ) const;

private:
  // Beyond the line in one of the cycles iFirstCycle - 1 .. iCycle; where
  // none of them is kept, the latest place kept tells.
  bool wasBeyondIn( int iFirstCycle, int iCycle ) const;
  int  slotOf( int iCycle ) const;

  int     m_iCycle[ HISTORY_CYCLES ];   // -1: slot not used
  bool    m_bBeyond[ HISTORY_CYCLES ];
  int     m_iLatest;                    // cycle of the latest note, -1 none
  Toucher m_toucher;
  int     m_iTouchCycle;
  bool    m_bCandidate;
};

#endif
