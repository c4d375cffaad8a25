#ifndef KVO_SET_PLAY_KICK_SENT_H
#define KVO_SET_PLAY_KICK_SENT_H

// The mark of a kick or tackle that the agent sent in an own dead ball,
// shared by three paths without a lock:
//   - the listener thread stores every play mode heard and ends the mark at
//     every new referee decision (a dead ball of either side, a drop ball,
//     a kick-off);
//   - the send path sets it, possibly inside the send alarm's handler on
//     either thread, so every operation is lock-free and never waits;
//   - the main thread reads it, ends it at another player's touch and at
//     a kick that missed the ball (the own dead ball it was sent in still
//     heard some cycles later), and notes at each update whether its
//     decision is taken in an own dead ball.
//
// One atomic word holds the mark, the last play mode heard, the count of
// referee decisions heard and whether the last of them was a drop ball. The
// listener changes the play mode, the count and the mark in one step, so a
// decision is counted once, and an update that reads the word takes a play
// mode and a count that belong together. The send path judges the play
// mode of the word it reads and sets the mark only while the word is
// unchanged: a kick judged while the listener hears a decision is judged
// again by the play mode heard. A drop ball leaves the play mode as it was
// until the play mode that follows, so from the drop ball until the next
// play mode heard no kick counts.
//
//   listener:    sent.notePlayModeHeard( pm );
//   main thread: const SetPlayKickSent::PlayModeHeard heard = sent.getHeard( );
//                ... decide in heard.pm, then
//                sent.noteUpdate( heard.iDecisions, isDeadBallUs( heard.pm ) );
//   send path:   sent.mark( now, [&]( PlayModeT pm ) {
//                  return isDeadBallUs( pm ); } );

#include "SoccerTypes.h"

#include <atomic>
#include <cstdint>

class SetPlayKickSent
{
  // bits 0-31: the cycle (all ones: no mark), 32-46: the stopped steps
  // (at most 0x7fff), 47: the last decision was a drop ball, 48-52: the
  // last play mode heard, 53-63: the count of referee decisions (modulo
  // 2^11). The count tells an update's decision from a later one only
  // while fewer than 2048 decisions come between two updates: after
  // exactly 2048 the count wraps, and a stale update's own dead ball would
  // match again. A game has a few hundred decisions at most, and an update
  // follows every cycle, so the bound is never near.
  std::atomic<std::uint64_t> m_word;
  // bits 0-10: the count of referee decisions that the last update had
  // heard, bit 16: that update found an own dead ball
  std::atomic<std::uint32_t> m_update;

  static unsigned      decisionsOf( std::uint64_t w );
  static bool          isDropBallOf( std::uint64_t w );
  static PlayModeT     playModeOf( std::uint64_t w );
  static bool          hasMark( std::uint64_t w );
  static Time          timeOf( std::uint64_t w );
  static std::uint64_t makeWord( PlayModeT pm, unsigned iDecisions,
                                 bool bDropBall );
  static std::uint64_t withMark( std::uint64_t w, Time time );
  static std::uint64_t withoutMark( std::uint64_t w );
  static std::uint64_t afterPlayModeHeard( std::uint64_t w, PlayModeT pm );
  bool                 isOwnDeadBallAtUpdate( std::uint64_t w ) const;

public:
  // What the listener heard last, read in one step: the play mode and the
  // count of referee decisions (modulo 2^11).
  struct PlayModeHeard
  {
    PlayModeT pm;
    unsigned  iDecisions;
  };

  SetPlayKickSent( );
  SetPlayKickSent( const SetPlayKickSent & )            = delete;
  SetPlayKickSent &operator=( const SetPlayKickSent & ) = delete;

  // The main thread reads it before the update that decides in its play
  // mode.
  PlayModeHeard getHeard( ) const;
  // The listener heard play mode pm. A new decision (another play mode than
  // the one heard before, other than play on or frozen), or any play mode
  // after a drop ball, is counted and ends the mark in the same step.
  void          notePlayModeHeard( PlayModeT pm );
  // The listener heard a drop ball: it is counted, the mark ends, and no
  // kick counts until the next play mode heard.
  void          noteDropBall( );
  // The main thread's update takes its decision in an own dead ball
  // (bOwnDeadBall); iDecisions is the count heard with its play mode.
  void          noteUpdate( unsigned iDecisions, bool bOwnDeadBall );

  // The send path sent a kick or tackle at time. It is marked when
  // isOwnDeadBall( pm ) says so for the play mode heard, or when the last
  // update found an own dead ball and no referee decision was heard since;
  // never after a drop ball before the next play mode. The judge is asked
  // again with what the listener heard when that changes in between.
  template <class Judge> void mark( Time time, Judge isOwnDeadBall )
  {
    if( time.getTime( ) < 0 )
      return;
    std::uint64_t w = m_word.load( );
    while( !isDropBallOf( w ) &&
           ( isOwnDeadBall( playModeOf( w ) ) || isOwnDeadBallAtUpdate( w ) ) )
      if( m_word.compare_exchange_weak( w, withMark( w, time ) ) )
        return;
  }

  // The main thread, at time timeNow, saw another player touch the ball in
  // a course that starts at timeRef: a mark set before timeRef ends, and so
  // does a mark ahead of timeNow, which a clock that followed a far cycle
  // stamped. The time of the mark it ended; (-1, 0) for none.
  Time clearIfSentBefore( Time timeRef, Time timeNow );
  // The main thread, at time timeNow, still has the play mode and the count
  // of decisions of heard: a mark set iCycles or more before timeNow ends,
  // unless the listener has heard another play mode or a drop ball since
  // heard was read. The time of the mark it ended; (-1, 0) for none.
  Time clearIfStillHeard( PlayModeHeard heard, Time timeNow, int iCycles );

  bool isMarked( ) const;
};

#endif
