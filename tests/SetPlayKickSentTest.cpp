// The mark of the agent's set-play kick sent, which the listener ends at
// referee decisions, the send path sets and the main thread reads and ends
// at another player's touch: what each step does to it, the listener's
// steps landing while a kick is judged or an update reads what was heard,
// and the three paths run at once on their own threads (the
// ThreadSanitizer build runs this program too).

#include "SetPlayKickSent.h"
#include "BallTouchSteps.h"
#include "WorldModelFixture.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
const auto OWN_DEAD_BALL = []( PlayModeT ) { return true; };
const auto OTHER_MODE    = []( PlayModeT ) { return false; };
// the own side's dead ball of the tests that judge by the play mode heard
bool isOwnFreeKick( PlayModeT pm )
{
  return pm == PM_FREE_KICK_LEFT;
}

// Whether a touch in a course that starts at timeRef ends the mark, which
// stays as it was otherwise; its time when it does.
Time touchEnds( SetPlayKickSent &sent, Time timeRef, Time timeNow )
{
  return sent.clearIfSentBefore( timeRef, timeNow );
}
}

// A kick judged in an own dead ball is marked with its time, stopped steps
// included; a later kick moves the mark on. Another player's touch in a
// course that starts after it ends it, one that starts at or before it
// does not.
TEST( SetPlayKickSentTest, TheMarkAndAnotherPlayersTouch )
{
  const Time      now( 300, 0 );
  SetPlayKickSent sent;
  EXPECT_FALSE( sent.isMarked( ) );
  sent.mark( Time( 200, 3 ), OTHER_MODE );
  EXPECT_FALSE( sent.isMarked( ) );
  sent.mark( Time( -1, 0 ), OWN_DEAD_BALL );
  EXPECT_FALSE( sent.isMarked( ) ) << "no cycle known";

  sent.mark( Time( 200, 3 ), OWN_DEAD_BALL );
  EXPECT_TRUE( sent.isMarked( ) );
  EXPECT_EQ( -1, touchEnds( sent, Time( 200, 3 ), now ).getTime( ) );
  EXPECT_TRUE( sent.isMarked( ) );
  EXPECT_EQ( Time( 200, 3 ), touchEnds( sent, Time( 200, 4 ), now ) );
  EXPECT_FALSE( sent.isMarked( ) );

  sent.mark( Time( 200, 3 ), OWN_DEAD_BALL );
  sent.mark( Time( 201, 0 ), OWN_DEAD_BALL );
  EXPECT_EQ( -1, touchEnds( sent, Time( 201, 0 ), now ).getTime( ) );
  EXPECT_TRUE( sent.isMarked( ) );
  EXPECT_EQ( Time( 201, 0 ), touchEnds( sent, Time( 202, 0 ), now ) );
  EXPECT_FALSE( sent.isMarked( ) );
}

// A touch ends the mark by the course's start, and a mark ahead of the
// clock was stamped by a clock that followed a far cycle and has come back
// to the real, earlier ones: any touch ends it.
TEST( SetPlayKickSentTest, AnotherPlayersTouchByTheClockThatHoldsNow )
{
  const struct
  {
    const char *strName;
    int         iMark, iRef, iNow;
    bool        bEnded;
  } cases[] = {
    { "a course after the kick", 200, 201, 201, true },
    { "the see of the kick's cycle", 200, 200, 201, false },
    { "a course that started before the kick", 200, 199, 205, false },
    { "stamped at a far cycle, the clock back", 1152, 154, 154, true },
    { "stamped at a far cycle, before the kick", 1152, 153, 1160, false },
    { "stamped at a far cycle that still holds", 1152, 1152, 1152, false },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    SetPlayKickSent sent;
    sent.mark( Time( c.iMark, 0 ), OWN_DEAD_BALL );
    const Time timeEnded =
      touchEnds( sent, Time( c.iRef, 0 ), Time( c.iNow, 0 ) );
    EXPECT_EQ( c.bEnded ? Time( c.iMark, 0 ) : Time( -1, 0 ), timeEnded );
    EXPECT_EQ( !c.bEnded, sent.isMarked( ) );
  }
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
    sent.noteUpdate( sent.getHeard( ).iDecisions, true );
    sent.mark( Time( 100, 0 ), OTHER_MODE );
    ASSERT_TRUE( sent.isMarked( ) );
    for( StepT step : c.steps )
      switch( step )
      {
        case PLAY_ON:
          sent.notePlayModeHeard( PM_PLAY_ON );
          break;
        case NEW_DECISION:
          sent.notePlayModeHeard( PM_FREE_KICK_RIGHT );
          break;
        case DROP_BALL:
          sent.noteDropBall( );
          break;
        case UPDATE:
          sent.noteUpdate( sent.getHeard( ).iDecisions, false );
          break;
      }
    EXPECT_EQ( c.bMarkKept, sent.isMarked( ) );
    sent.clearIfSentBefore( Time( 1000, 0 ), Time( 1000, 0 ) );
    sent.mark( Time( 101, 0 ), OTHER_MODE );
    EXPECT_EQ( c.bUpdateCounts, sent.isMarked( ) );
    sent.clearIfSentBefore( Time( 1000, 0 ), Time( 1000, 0 ) );
    sent.mark( Time( 102, 0 ), OWN_DEAD_BALL );
    EXPECT_EQ( c.bOwnNowCounts, sent.isMarked( ) );
  }
}

// Every referee decision heard is counted once, with the play mode heard,
// so that an update that reads the count at any moment forgets the touches
// once per decision: a new dead ball, a kick-off or a drop ball, and the
// play mode that follows a drop ball; not a play on, a frozen or the same
// dead ball heard again.
TEST( SetPlayKickSentTest, EachDecisionIsCountedOnce )
{
  const struct
  {
    const char *strName;
    PlayModeT   pm;  // PM_ILLEGAL: a drop ball
    unsigned    iCounted;
  } steps[] = {
    { "play on", PM_PLAY_ON, 0 },
    { "their free kick", PM_FREE_KICK_RIGHT, 1 },
    { "their free kick again", PM_FREE_KICK_RIGHT, 0 },
    { "frozen", PM_FROZEN, 0 },
    { "an own free kick", PM_FREE_KICK_LEFT, 1 },
    { "a drop ball", PM_ILLEGAL, 1 },
    { "play on after it", PM_PLAY_ON, 1 },
    { "play on again", PM_PLAY_ON, 0 },
    { "a kick-off", PM_KICK_OFF_LEFT, 1 },
  };
  SetPlayKickSent sent;
  EXPECT_EQ( PM_BEFORE_KICK_OFF, sent.getHeard( ).pm );
  PlayModeT pmHeard = PM_BEFORE_KICK_OFF;
  for( const auto &s : steps )
  {
    SCOPED_TRACE( s.strName );
    const unsigned iBefore = sent.getHeard( ).iDecisions;
    if( s.pm == PM_ILLEGAL )
      sent.noteDropBall( );
    else
    {
      sent.notePlayModeHeard( s.pm );
      pmHeard = s.pm;
    }
    EXPECT_EQ( iBefore + s.iCounted, sent.getHeard( ).iDecisions );
    EXPECT_EQ( pmHeard, sent.getHeard( ).pm );
  }
}

// The listener hears a play mode or a drop ball before a kick is sent,
// while the send path judges it (between its read of what was heard and
// its setting of the mark), or after the mark. A mark of the old own free
// kick must not survive into their dead ball or a drop ball, a kick after a
// drop ball is not marked before the play mode that follows is heard, and
// a kick judged by the new own free kick is marked. A kick judged while a
// decision is heard is judged again by it when it would be marked, and
// stays unmarked when the play mode it read says so: it was sent before.
TEST( SetPlayKickSentTest, WhileTheSendPathJudgesAKick )
{
  enum HeardT
  {
    HEARD_THEIR_FREE_KICK,
    HEARD_OWN_FREE_KICK,
    HEARD_PLAY_ON,
    HEARD_DROP_BALL
  };
  enum WhenT
  {
    BEFORE_THE_KICK,
    WHILE_JUDGED,
    AFTER_THE_MARK
  };
  const struct
  {
    const char *strName;
    PlayModeT   pmBefore;
    bool        bDropBallBefore;  // heard after pmBefore
    bool        bUpdateOwn;       // the last update found an own dead ball
    HeardT      heard;
    bool        bMarked[3];  // by WhenT
  } cases[] = {
    { "own free kick, then theirs", PM_FREE_KICK_LEFT, false, true,
      HEARD_THEIR_FREE_KICK, { false, false, false } },
    { "own free kick, then a drop ball", PM_FREE_KICK_LEFT, false, true,
      HEARD_DROP_BALL, { false, false, false } },
    { "a drop ball in the own free kick, then play on", PM_FREE_KICK_LEFT,
      true, true, HEARD_PLAY_ON, { false, false, false } },
    { "their free kick, then an own one", PM_FREE_KICK_RIGHT, false, false,
      HEARD_OWN_FREE_KICK, { true, false, false } },
    { "own free kick, then play on", PM_FREE_KICK_LEFT, false, true,
      HEARD_PLAY_ON, { true, true, true } },
    { "play on after an own dead ball, then theirs", PM_PLAY_ON, false, true,
      HEARD_THEIR_FREE_KICK, { false, false, false } },
  };
  for( const auto &c : cases )
    for( WhenT when : { BEFORE_THE_KICK, WHILE_JUDGED, AFTER_THE_MARK } )
    {
      SCOPED_TRACE( std::string( c.strName ) + ", heard " +
                    ( when == BEFORE_THE_KICK ? "before the kick"
                      : when == WHILE_JUDGED  ? "while it is judged"
                                              : "after its mark" ) );
      SetPlayKickSent sent;
      sent.notePlayModeHeard( c.pmBefore );
      if( c.bDropBallBefore )
        sent.noteDropBall( );
      sent.noteUpdate( sent.getHeard( ).iDecisions, c.bUpdateOwn );
      const std::function<void( )> hear = [&]
      {
        switch( c.heard )
        {
          case HEARD_THEIR_FREE_KICK:
            sent.notePlayModeHeard( PM_FREE_KICK_RIGHT );
            break;
          case HEARD_OWN_FREE_KICK:
            sent.notePlayModeHeard( PM_FREE_KICK_LEFT );
            break;
          case HEARD_PLAY_ON:
            sent.notePlayModeHeard( PM_PLAY_ON );
            break;
          case HEARD_DROP_BALL:
            sent.noteDropBall( );
            break;
        }
      };
      if( when == BEFORE_THE_KICK )
        hear( );
      int iJudged = 0;
      sent.mark( Time( 100, 0 ),
                 [&]( PlayModeT pm )
                 {
                   if( when == WHILE_JUDGED && iJudged++ == 0 )
                     hear( );
                   return isOwnFreeKick( pm );
                 } );
      if( when == AFTER_THE_MARK )
        hear( );
      EXPECT_EQ( c.bMarked[when], sent.isMarked( ) );
    }
}

// The listener hears a new dead ball while an update reads what was heard
// and notes its own dead ball: that update counts the decision before it
// and its own dead ball no longer counts for a kick; the next update counts
// the one decision, once.
TEST( SetPlayKickSentTest, WhileAnUpdateTakesThePlayMode )
{
  SetPlayKickSent sent;
  sent.notePlayModeHeard( PM_FREE_KICK_LEFT );
  const unsigned iFirst = sent.getHeard( ).iDecisions;

  const SetPlayKickSent::PlayModeHeard heard = sent.getHeard( );
  sent.notePlayModeHeard( PM_FREE_KICK_RIGHT );
  sent.noteUpdate( heard.iDecisions, isOwnFreeKick( heard.pm ) );
  EXPECT_EQ( PM_FREE_KICK_LEFT, heard.pm );
  sent.mark( Time( 100, 0 ), isOwnFreeKick );
  EXPECT_FALSE( sent.isMarked( ) );

  const SetPlayKickSent::PlayModeHeard next = sent.getHeard( );
  EXPECT_EQ( PM_FREE_KICK_RIGHT, next.pm );
  EXPECT_EQ( iFirst, heard.iDecisions );
  EXPECT_EQ( iFirst + 1, next.iDecisions );
}

// The update still has the own free kick it read, some cycles after the
// kick was marked: a mark two steps old or more (stopped steps included)
// ends, a younger one stays, and so does one whose play mode the listener
// has changed since the update read it (the kick's play on, heard late) or
// one the send path has set anew since.
TEST( SetPlayKickSentTest, AMissedKickEndsWhileItsPlayModeIsStillHeard )
{
  enum SinceT
  {
    SINCE_NOTHING,
    SINCE_PLAY_ON,
    SINCE_NEW_KICK
  };
  const struct
  {
    const char *strName;
    Time        timeMark, timeNow;
    SinceT      since;  // after the update read the play mode
    bool        bEnded;
  } cases[] = {
    { "two cycles after", Time( 100, 0 ), Time( 102, 0 ), SINCE_NOTHING,
      true },
    { "five cycles after", Time( 100, 0 ), Time( 105, 0 ), SINCE_NOTHING,
      true },
    { "one cycle after", Time( 100, 0 ), Time( 101, 0 ), SINCE_NOTHING,
      false },
    { "two stopped steps after", Time( 100, 1 ), Time( 100, 3 ),
      SINCE_NOTHING, true },
    { "one stopped step after", Time( 100, 2 ), Time( 100, 3 ),
      SINCE_NOTHING, false },
    { "play on heard since", Time( 100, 0 ), Time( 102, 0 ), SINCE_PLAY_ON,
      false },
    { "a kick sent since", Time( 100, 0 ), Time( 102, 0 ), SINCE_NEW_KICK,
      false },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    SetPlayKickSent sent;
    sent.notePlayModeHeard( PM_FREE_KICK_LEFT );
    sent.mark( c.timeMark, isOwnFreeKick );
    ASSERT_TRUE( sent.isMarked( ) );
    const SetPlayKickSent::PlayModeHeard heard = sent.getHeard( );
    if( c.since == SINCE_PLAY_ON )
      sent.notePlayModeHeard( PM_PLAY_ON );
    else if( c.since == SINCE_NEW_KICK )
      sent.mark( c.timeNow, isOwnFreeKick );
    EXPECT_EQ( c.bEnded ? c.timeMark : Time( -1, 0 ),
               sent.clearIfStillHeard( heard, c.timeNow, 2 ) );
    EXPECT_EQ( !c.bEnded, sent.isMarked( ) );
  }
}

// The listener hears an own free kick after theirs while, on another
// thread, the send path judges and marks one kick, again and again, each
// round starting both at once at varying offsets. A kick judged by the own
// free kick heard was marked in the new decision (the play mode and the
// count change in one step, together with the end of the old mark), so its
// mark must still be there when both are done, wherever the kick fell.
TEST( SetPlayKickSentTest, AKickMarkedInTheNewDecisionStaysMarked )
{
  const int         iRounds = 600000;
  SetPlayKickSent   sent;
  std::atomic<int>  iStarted( 0 );
  std::atomic<int>  iDone( 0 );
  std::atomic<bool> bJudgedOwn( false );
  // a short spin that gives each round its own offset
  const auto spin = []( int iTurns )
  {
    for( volatile int i = 0; i < iTurns; i = i + 1 )
    {
    }
  };
  std::thread sender(
    [&]
    {
      for( int iRound = 1; iRound <= iRounds; iRound++ )
      {
        while( iStarted.load( ) < iRound )
          std::this_thread::yield( );
        spin( iRound % 7 );
        bool bOwn = false;
        sent.mark( Time( 100, 0 ),
                   [&bOwn]( PlayModeT pm )
                   { return bOwn = isOwnFreeKick( pm ); } );
        bJudgedOwn.store( bOwn );
        iDone.store( iRound );
      }
    } );
  int iLost = 0, iMarkedOwn = 0;
  for( int iRound = 1; iRound <= iRounds; iRound++ )
  {
    sent.notePlayModeHeard( PM_FREE_KICK_RIGHT );  // ends the last mark
    iStarted.store( iRound );
    spin( iRound % 61 );
    sent.notePlayModeHeard( PM_FREE_KICK_LEFT );
    while( iDone.load( ) < iRound )
      std::this_thread::yield( );
    if( !bJudgedOwn.load( ) )
      continue;
    iMarkedOwn++;
    iLost += !sent.isMarked( );
  }
  sender.join( );
  EXPECT_EQ( 0, iLost ) << "of " << iMarkedOwn << " kicks judged in the own free kick";
  EXPECT_GT( iMarkedOwn, 0 );
}

// A kick sent while the player's clock followed a far cycle (a server that
// sent three cycles far ahead), which then comes back to the real cycles:
// an opponent's kick seen in a real cycle after it ends the mark, as it
// does at the cycles of a clock that never jumped.
class SetPlayKickSentWorldModelTest : public WorldModelFixture
{
protected:
  void newCycle( int iCycle )
  {
    setCurrentTime( iCycle );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }
};

TEST_F( SetPlayKickSentWorldModelTest, AFarCycleMarkEndsAtATouchOfTheRealCycles )
{
  const struct
  {
    const char *strName;
    int         iKick;   // the cycle of the clock when the kick is sent
    int         iTouch;  // the cycle the opponent's kick is seen in
  } cases[] = {
    { "the real clock", 100, 104 },
    { "a far clock that came back", 1152, 104 },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    newCycle( c.iKick );
    wm( ).setPlayMode( PM_FREE_KICK_LEFT );
    wm( ).updateBallTouchForPlayMode( );
    SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
    ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
    ASSERT_TRUE( wm( ).hasAgentSentSetPlayKick( ) );
    wm( ).setPlayMode( PM_PLAY_ON );
    wm( ).updateBallTouchForPlayMode( );

    newCycle( c.iTouch );
    placePlayer( OBJECT_OPPONENT_9, VecPosition( 10, 5 ) );
    kvo_test::seeBallKickedAlong( wm( ), ss,
                                  { VecPosition( 10.4, 5 ), VecPosition( 12, 3 ) } );
    ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
    EXPECT_FALSE( wm( ).hasAgentSentSetPlayKick( ) );
  }
}

// The listener hears, over and over, an own free kick, their free kick, an
// own free kick again, a drop ball and the play on after it, while the main
// thread sends kicks and updates without a pause, each on its own thread
// and without a lock between them. Right after their free kick, after the
// drop ball and after the play on that follows it, no kick is marked: a
// kick sent before was ended by that decision, and one sent since is
// judged by it. Only the listener hears, so nothing starts or ends a
// decision between its steps. With the listener done, a kick in the own
// free kick is marked. Each model hears fewer decisions than the count
// holds, so that an update that stood still between its read and its note
// cannot meet its count again.
class SetPlayKickSentThreadsTest : public WorldModelFixture
{
protected:
  struct Marked  // right after the listener's step
  {
    int iAfterTheirs   = 0;
    int iAfterDropBall = 0;
    int iAfterPlayOn   = 0;
  };

  // One model, iRounds rounds of the listener; the main thread's kicks.
  int hearWhileKicking( int iRounds, Marked &marked )
  {
    makeWorldModel( );
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    wm( ).setPlayMode( PM_FREE_KICK_LEFT );
    wm( ).updateBallTouchForPlayMode( );

    std::atomic<bool> bKicking( false );
    std::atomic<bool> bListenerDone( false );
    std::thread       listener(
      [&]
      {
        while( !bKicking.load( ) )
          std::this_thread::yield( );
        for( int i = 0; i < iRounds; i++ )
        {
          wm( ).setPlayMode( PM_FREE_KICK_LEFT );
          wm( ).setPlayMode( PM_FREE_KICK_RIGHT );
          marked.iAfterTheirs += wm( ).hasAgentSentSetPlayKick( );
          wm( ).setPlayMode( PM_FREE_KICK_LEFT );
          wm( ).noteDropBall( );
          marked.iAfterDropBall += wm( ).hasAgentSentSetPlayKick( );
          wm( ).setPlayMode( PM_PLAY_ON );
          marked.iAfterPlayOn += wm( ).hasAgentSentSetPlayKick( );
        }
        bListenerDone.store( true );
      } );
    int iKicks = 0;
    while( !bListenerDone.load( ) )
    {
      SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
      wm( ).processQueuedCommands( &soc, 1 );
      wm( ).updateBallTouchForPlayMode( );
      bKicking.store( true );
      iKicks++;
    }
    listener.join( );
    return iKicks;
  }
};

TEST_F( SetPlayKickSentThreadsTest, ListenerAndSendPathAtOnce )
{
  const int iModels = 40;
  const int iRounds = 500;  // 4 decisions each
  Marked    marked;
  int       iKicks = 0;
  for( int i = 0; i < iModels; i++ )
    iKicks += hearWhileKicking( iRounds, marked );
  const int iAll = iModels * iRounds;
  EXPECT_EQ( 0, marked.iAfterTheirs ) << "of " << iAll << ", " << iKicks
                                      << " kicks";
  EXPECT_EQ( 0, marked.iAfterDropBall ) << "of " << iAll;
  EXPECT_EQ( 0, marked.iAfterPlayOn ) << "of " << iAll;

  wm( ).setPlayMode( PM_FREE_KICK_LEFT );
  wm( ).updateBallTouchForPlayMode( );
  SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
  ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
  EXPECT_TRUE( wm( ).hasAgentSentSetPlayKick( ) );
}
