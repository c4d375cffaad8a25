// The coach's per-sender store of heard player messages.

#include "CoachHarness.h"

#include <thread>

// Fills the world model's store of heard player messages directly, with no datagram in between,
// and reads it back as a list of senders, a list of cycles and one text per sender. Each test that
// stores a message calls globalView first, because the lists belong to one cycle and start afresh
// with the first message of the next. The last test does both at once from two threads.
HeteroPlayerSelection sel;

class CoachMessageStoreTest : public CoachHarness
{
};

TEST_F( CoachMessageStoreTest, ListsTheSendersOfOneCycleInArrivalOrder )
{
  globalView( 10 );
  EXPECT_TRUE( wm.storePlayerMessage( 4, "asta", 10 ) );
  EXPECT_TRUE( wm.storePlayerMessage( 7, "jball", 9 ) );
  EXPECT_TRUE( wm.storePlayerMessage( 4, "aagain", 10 ) );
  // The lists get one entry per message, so player 4 stands there twice, while its text is only
  // the latest one. The cycles are those passed in, hence 9 for player 7.
  EXPECT_EQ( ( std::vector<int>{ 4, 7, 4 } ), wm.getHearPlayerMessageSender( ) );
  EXPECT_EQ( ( std::vector<int>{ 10, 9, 10 } ), wm.getCycleInHearPlayerMessage( ) );
  EXPECT_EQ( "aagain", wm.getHearPlayerMessage( 4 ) );
  EXPECT_EQ( "jball", wm.getHearPlayerMessage( 7 ) );
  EXPECT_EQ( "aagain", wm.getHearPlayerMessage( -1 ) );
  EXPECT_EQ( Time( 10, 0 ), wm.getTimeLastHearPlayerMessage( ) );

  // the first message of the next cycle empties both lists
  globalView( 11 );
  EXPECT_TRUE( wm.storePlayerMessage( 2, "bsta", 11 ) );
  EXPECT_EQ( std::vector<int>{ 2 }, wm.getHearPlayerMessageSender( ) );
  EXPECT_EQ( std::vector<int>{ 11 }, wm.getCycleInHearPlayerMessage( ) );
  EXPECT_EQ( "jball", wm.getHearPlayerMessage( 7 ) );  // texts stay
}

TEST_F( CoachMessageStoreTest, FirstSenderOfAnEmptyStoreIsNumberOne )
{
  EXPECT_TRUE( wm.getHearPlayerMessageSender( ).empty( ) );
  EXPECT_EQ( "", wm.getHearPlayerMessage( -1 ) );
  globalView( 3 );
  wm.storePlayerMessage( 1, "done", 3 );
  globalView( 4 );
  wm.storePlayerMessage( 5, "efive", 4 );
  // The only sender listed now is 5, so -1 has to follow the new list and not fall back on player
  // 1's text from cycle 3.
  EXPECT_EQ( "efive", wm.getHearPlayerMessage( -1 ) );
}

TEST_F( CoachMessageStoreTest, RefusesSendersOutOfRangeAndBoundsTheText )
{
  globalView( 5 );
  const int bad[] = { 0, -1, 12, 1000 };
  for( const int i : bad )
    EXPECT_FALSE( wm.storePlayerMessage( i, "fsta", 5 ) ) << i;
  EXPECT_TRUE( wm.getHearPlayerMessageSender( ).empty( ) );
  EXPECT_EQ( "", wm.getHearPlayerMessage( 12 ) );
  EXPECT_EQ( "", wm.getHearPlayerMessage( 0 ) );

  // A text that is too long is cut to MAX_MSG - 1 characters, not refused.
  const std::string strLong( 2 * WorldModel::MAX_MSG, 'x' );
  EXPECT_TRUE( wm.storePlayerMessage( 3, strLong.c_str( ), 5 ) );
  EXPECT_EQ( static_cast<std::size_t>( WorldModel::MAX_MSG - 1 ),
             wm.getHearPlayerMessage( 3 ).size( ) );
}

TEST_F( CoachMessageStoreTest, ListsAtMostABoundedNumberPerCycle )
{
  globalView( 6 );
  // 1 + i % 11 keeps the numbers valid: i = 10 gives 11 and i = 11 gives 1 again. The bound counts
  // messages, not different senders.
  for( int i = 0; i < WorldModel::MAX_HEAR_PLAYER_MSGS; i++ )
    EXPECT_TRUE( wm.storePlayerMessage( 1 + i % 11, "gx", 6 ) );
  EXPECT_FALSE( wm.storePlayerMessage( 2, "gy", 6 ) );
  EXPECT_EQ( static_cast<std::size_t>( WorldModel::MAX_HEAR_PLAYER_MSGS ),
             wm.getHearPlayerMessageSender( ).size( ) );
}

// The listener stores while the loop reads: every read sees whole lists.
TEST_F( CoachMessageStoreTest, StoreAndReadFromTwoThreads )
{
  globalView( 7 );
  std::thread listener( [this] {
    for( int i = 0; i < 2000; i++ )
      wm.storePlayerMessage( 1 + i % 11, "hsta", 7 );
  } );
  for( int i = 0; i < 2000; i++ )
  {
    const std::vector<int> senders = wm.getHearPlayerMessageSender( );
    for( const int iSender : senders )
      ASSERT_TRUE( iSender >= 1 && iSender <= 11 );
    const std::string str = wm.getHearPlayerMessage( -1 );
    // An empty text is allowed, since the loop may read before the first store.
    ASSERT_TRUE( str.empty( ) || str == "hsta" );
  }
  listener.join( );
}
