// The mark of the agent's set-play kick sent, which the listener ends at
// referee decisions, the send path sets and the main thread reads and ends
// at another player's touch: what each step does to it, and the three
// paths run at once on their own threads (the ThreadSanitizer build runs
// this program too).

#include "SetPlayKickSent.h"
#include "WorldModelFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
const auto OWN_DEAD_BALL = [] { return true; };
const auto OTHER_MODE    = [] { return false; };
}

// A kick judged in an own dead ball is marked with its time, stopped steps
// included; a later kick moves the mark on. Another player's touch in a
// course that starts after it ends it, one that starts at or before it
// does not.
TEST( SetPlayKickSentTest, TheMarkAndAnotherPlayersTouch )
{
  SetPlayKickSent sent;
  EXPECT_FALSE( sent.isMarked( ) );
  EXPECT_EQ( -1, sent.getTime( ).getTime( ) );
  EXPECT_FALSE( sent.mark( Time( 200, 3 ), OTHER_MODE ) );
  EXPECT_FALSE( sent.isMarked( ) );

  EXPECT_TRUE( sent.mark( Time( 200, 3 ), OWN_DEAD_BALL ) );
  EXPECT_EQ( Time( 200, 3 ), sent.getTime( ) );
  EXPECT_TRUE( sent.mark( Time( 201, 0 ), OWN_DEAD_BALL ) );
  EXPECT_EQ( Time( 201, 0 ), sent.getTime( ) );

  EXPECT_EQ( -1, sent.clearIfSentBefore( Time( 201, 0 ) ).getTime( ) );
  EXPECT_TRUE( sent.isMarked( ) );
  EXPECT_EQ( Time( 201, 0 ), sent.clearIfSentBefore( Time( 202, 0 ) ) );
  EXPECT_FALSE( sent.isMarked( ) );
}

// What the listener hears ends the mark and decides whether the last
// update's own dead ball still counts for a kick sent while the play mode
// heard is another: a play on keeps it, a new decision or a drop ball does
// not; after a drop ball no kick counts until the next play mode heard.
TEST( SetPlayKickSentTest, WhatTheListenerHeardBeforeTheSend )
{
  enum StepT
  {
    PLAY_ON,       // play on or frozen heard
    NEW_DECISION,  // another dead ball or a kick-off heard
    DROP_BALL,
    UPDATE  // an update that finds no own dead ball
  };
  const struct
  {
    const char        *strName;
    std::vector<StepT> steps;  // after a mark and an update in an own dead ball
    bool               bMarkKept;
    bool               bOwnNowCounts;  // a kick judged own now is marked
    bool               bUpdateCounts;  // a kick judged by the update is
  } cases[] = {
    { "nothing", { }, true, true, true },
    { "play on", { PLAY_ON }, true, true, true },
    { "a new decision", { NEW_DECISION }, false, true, false },
    { "a drop ball", { DROP_BALL }, false, false, false },
    { "a drop ball, then play on", { DROP_BALL, PLAY_ON }, false, true, false },
    { "an update in another mode", { UPDATE }, true, true, false },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    SetPlayKickSent sent;
    sent.noteUpdate( sent.getDecisions( ), true );
    ASSERT_TRUE( sent.mark( Time( 100, 0 ), OTHER_MODE ) );
    for( StepT step : c.steps )
      switch( step )
      {
        case PLAY_ON:
          sent.notePlayModeHeard( false, [] { } );
          break;
        case NEW_DECISION:
          sent.notePlayModeHeard( true, [] { } );
          break;
        case DROP_BALL:
          sent.noteDropBall( );
          break;
        case UPDATE:
          sent.noteUpdate( sent.getDecisions( ), false );
          break;
      }
    EXPECT_EQ( c.bMarkKept, sent.isMarked( ) );
    sent.clearIfSentBefore( Time( 1000, 0 ) );
    EXPECT_EQ( c.bUpdateCounts, sent.mark( Time( 101, 0 ), OTHER_MODE ) );
    EXPECT_EQ( c.bOwnNowCounts, sent.mark( Time( 102, 0 ), OWN_DEAD_BALL ) );
  }
}

// The listener ends the mark of a new decision before it stores the play
// mode and counts the decision again after it. A kick that the send path
// judges by the new own dead ball as soon as it is stored keeps its mark;
// an update that took the old own dead ball while the new play mode was
// being stored no longer counts for a kick.
TEST( SetPlayKickSentTest, WhileTheListenerStoresANewPlayMode )
{
  {
    SCOPED_TRACE( "a kick judged by the new play mode at once" );
    SetPlayKickSent sent;
    bool            bOwn    = false;
    bool            bMarked = false;
    sent.notePlayModeHeard( true, [&] {
      bOwn    = true;
      bMarked = sent.mark( Time( 100, 0 ), [&] { return bOwn; } );
    } );
    EXPECT_TRUE( bMarked );
    EXPECT_TRUE( sent.isMarked( ) );
  }
  {
    SCOPED_TRACE( "an update of the old own dead ball during the store" );
    SetPlayKickSent sent;
    sent.notePlayModeHeard(
      true, [&] { sent.noteUpdate( sent.getDecisions( ), true ); } );
    EXPECT_FALSE( sent.mark( Time( 100, 0 ), OTHER_MODE ) );
    EXPECT_FALSE( sent.isMarked( ) );
  }
}

// The listener hears play modes and drop balls while the main thread
// updates, sends kicks and reads the mark, each on its own thread and
// without a lock between them. After the last drop ball, heard while the
// play mode still names the own free kick, a kick sent is no set-play
// kick.
class SetPlayKickSentThreadsTest : public WorldModelFixture
{
};

TEST_F( SetPlayKickSentThreadsTest, ListenerAndSendPathAtOnce )
{
  const int iRounds = 2000;
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  wm( ).setPlayMode( PM_FREE_KICK_LEFT );
  wm( ).updateBallTouchForPlayMode( );

  std::atomic<bool> bListenerDone( false );
  std::thread       listener(
    [&]
    {
      for( int i = 0; i < iRounds; i++ )
      {
        wm( ).noteDropBall( );
        wm( ).setPlayMode( PM_PLAY_ON );
        wm( ).setPlayMode( PM_FREE_KICK_LEFT );
      }
      wm( ).noteDropBall( );
      bListenerDone.store( true );
    } );
  while( !bListenerDone.load( ) )
  {
    SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
    wm( ).processQueuedCommands( &soc, 1 );
    wm( ).updateBallTouchForPlayMode( );
    static_cast<void>( wm( ).hasAgentSentSetPlayKick( ) );
  }
  listener.join( );

  wm( ).updateBallTouchForPlayMode( );
  SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
  ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
  EXPECT_FALSE( wm( ).hasAgentSentSetPlayKick( ) );
}
