#ifndef KVO_SET_PLAY_KICK_SENT_H
#define KVO_SET_PLAY_KICK_SENT_H

// The mark of a kick or tackle that the agent sent in an own dead ball,
// shared by three paths without a lock:
//   - the listener thread ends it at every new referee decision (a dead
//     ball of either side, a drop ball, a kick-off);
//   - the send path sets it, possibly inside the send alarm's handler on
//     either thread, so every operation is lock-free and never waits;
//   - the main thread reads it, ends it at another player's touch and
//     notes at each update whether its decision is taken in an own dead
//     ball.
//
// One atomic word holds the mark, the count of referee decisions heard and
// whether the last of them was a drop ball. The send path reads the word,
// then judges the play mode, and sets the mark only while the word is
// unchanged: a kick sent after the listener heard a decision is judged by
// the play mode that holds then, and a decision heard while the kick is
// judged ends the mark after it is set. The listener ends the mark of a
// new decision before it stores the play mode and counts the decision once
// more after it, so that a kick judged by the stored play mode keeps its
// mark and an update that took the play mode before the store no longer
// counts. A drop ball leaves the play mode as it was until the play on
// that follows, so from the drop ball until the next play mode heard no
// kick counts.
//
//   listener:    sent.notePlayModeHeard( bNewDecision,
//                                        [&] { playMode = pm; } );
//   main thread: const unsigned iDecisions = sent.getDecisions( );
//                ... read the play mode, then
//                sent.noteUpdate( iDecisions, isDeadBallUs( pm ) );
//   send path:   sent.mark( now, [&] { return isDeadBallUs( playMode ); } );

#include "SoccerTypes.h"

#include <atomic>
#include <cstdint>

class SetPlayKickSent
{
  // bits 0-31: the cycle (all ones: no mark), 32-46: the stopped steps
  // (at most 0x7fff), 47: the last decision was a drop ball, 48-63: the
  // count of referee decisions (modulo 2^16)
  std::atomic<std::uint64_t> m_word;
  // bits 0-15: the count of referee decisions that the last update had
  // heard, bit 16: that update found an own dead ball
  std::atomic<std::uint32_t> m_update;

  static unsigned      decisionsOf( std::uint64_t w );
  static bool          isDropBallOf( std::uint64_t w );
  static bool          hasMark( std::uint64_t w );
  static Time          timeOf( std::uint64_t w );
  static std::uint64_t makeWord( unsigned iDecisions, bool bDropBall );
  static std::uint64_t withMark( std::uint64_t w, Time time );
  bool                 isOwnDeadBallAtUpdate( std::uint64_t w ) const;
  bool                 tryMark( std::uint64_t w, Time time );
  void                 startDecision( bool bDropBall );
  void                 countDecision( );

public:
  SetPlayKickSent( );
  SetPlayKickSent( const SetPlayKickSent & )            = delete;
  SetPlayKickSent &operator=( const SetPlayKickSent & ) = delete;

  // The count of referee decisions heard so far (modulo 2^16); the main
  // thread reads it before the play mode that its update takes.
  unsigned getDecisions( ) const;
  // The listener heard a play mode, and store( ) stores it where the send
  // path's judge reads it; bNewDecision: it is a new one other than play on
  // or frozen. A new decision, or any play mode after a drop ball, ends the
  // mark before the store and is counted again after it.
  template <class Store> void notePlayModeHeard( bool bNewDecision, Store store )
  {
    const bool bDecision = bNewDecision || isDropBallOf( m_word.load( ) );
    if( bDecision )
      startDecision( false );
    store( );
    if( bDecision )
      countDecision( );
  }
  // The listener heard a drop ball: the mark ends, and no kick counts
  // until the next play mode heard.
  void     noteDropBall( );
  // The main thread's update takes its decision in an own dead ball
  // (bOwnDeadBall); iDecisions is the count read before its play mode.
  void     noteUpdate( unsigned iDecisions, bool bOwnDeadBall );

  // The send path sent a kick or tackle at time. It is marked when
  // isOwnDeadBallNow( ) (the play mode that holds now) says so, or when the
  // last update found an own dead ball and no referee decision was heard
  // since; never after a drop ball before the next play mode. The judge is
  // asked again when the word changes in between. True when marked.
  template <class Judge> bool mark( Time time, Judge isOwnDeadBallNow )
  {
    for( ;; )
    {
      const std::uint64_t w = m_word.load( );
      if( time.getTime( ) < 0 || isDropBallOf( w ) ||
          ( !isOwnDeadBallNow( ) && !isOwnDeadBallAtUpdate( w ) ) )
        return false;
      if( tryMark( w, time ) )
        return true;
    }
  }

  // The main thread saw another player touch the ball in a course that
  // starts at timeRef: a mark set before timeRef ends. The time of the
  // mark it ended; (-1, 0) for none.
  Time clearIfSentBefore( Time timeRef );

  bool isMarked( ) const;
  // The time of the mark; (-1, 0) for none.
  Time getTime( ) const;
};

#endif
