// The coach build of the listener: the coach's form of a heard player
// message, the acknowledgement of a change_player_type told apart from the
// check-ball reply, and the range checks of both.

#include "CoachHarness.h"
#include "RefereeMessageCases.h"

HeteroPlayerSelection sel;

class CoachSenseTest : public CoachHarness
{
protected:
  // A message of player iSender of team strTeam heard at cycle iTime.
  bool hear( int iTime, const std::string &strTeam, int iSender,
             const std::string &strText )
  {
    return feed( "(hear " + std::to_string( iTime ) + " (p \"" + strTeam +
                 "\" " + std::to_string( iSender ) + ") \"" + strText +
                 "\")" );
  }
};

TEST_F( CoachSenseTest, StoresTheOwnTeamsMessagesWithTheirCycle )
{
  globalView( 24 );
  EXPECT_TRUE( hear( 25, TEAM, 4, "fsta" ) );   // letter f: cycle 25
  EXPECT_TRUE( hear( 25, TEAM, 7, "dball" ) );  // letter d: two cycles old
  EXPECT_EQ( ( std::vector<int>{ 4, 7 } ), wm.getHearPlayerMessageSender( ) );
  EXPECT_EQ( ( std::vector<int>{ 25, 23 } ), wm.getCycleInHearPlayerMessage( ) );
  EXPECT_EQ( 0u, wm.getHearPlayerMessage( 4 ).rfind( "fsta", 0 ) );
}

TEST_F( CoachSenseTest, RefusesOtherTeamsOldAndMalformedMessages )
{
  globalView( 24 );
  const struct
  {
    std::string strMsg;
  } cases[] = {
    { "(hear 25 (p \"Kvo_Test2\" 4) \"fsta\")" },  // a longer name
    { "(hear 25 (p \"Kvo_Tes\" 4) \"fsta\")" },    // a shorter name
    { "(hear 25 (p \"Other\" 4) \"fsta\")" },
    { "(hear 25 (p \"Kvo_Test\" 4) \"csta\")" },   // three cycles old
    { "(hear 25 (p \"Kvo_Test\" 4) \"Xsta\")" },   // no cycle letter
    { "(hear 25 (p \"Kvo_Test\" 12) \"fsta\")" },  // no such player
    { "(hear 25 (p \"Kvo_Test\" 0) \"fsta\")" },
    { "(hear 25 (p \"Kvo_Test\" x) \"fsta\")" },
    { "(hear 25 (p \"Kvo_Test\" 4" },              // cut
    { "(hear 25 (p \"Kvo_Test" },
    { "(hear 25 (q \"Kvo_Test\" 4) \"fsta\")" },
  };
  for( const auto &c : cases )
    EXPECT_FALSE( feed( c.strMsg ) ) << c.strMsg;
  EXPECT_TRUE( wm.getHearPlayerMessageSender( ).empty( ) );
}

TEST_F( CoachSenseTest, TheAcknowledgedChangeSetsTheTeammatesType )
{
  EXPECT_TRUE( feed( "(ok change_player_type 7 4)" ) );
  EXPECT_EQ( 4, wm.getHeteroPlayerType( OBJECT_TEAMMATE_7 ) );
  EXPECT_TRUE( feed( "(change_player_type 3 2)" ) );
  EXPECT_EQ( 2, wm.getHeteroPlayerType( OBJECT_TEAMMATE_3 ) );
}

TEST_F( CoachSenseTest, ACheckBallReplyIsNoChange )
{
  EXPECT_TRUE( feed( "(ok check_ball 40 in_field)" ) );
  EXPECT_EQ( Time( 40, 0 ), wm.getTimeCheckBall( ) );
  for( int i = 1; i <= 11; i++ )
    EXPECT_EQ( 0, wm.getHeteroPlayerType(
                    static_cast<ObjectT>( OBJECT_TEAMMATE_1 + i - 1 ) ) );
  // letters that the two-letter test would take for a change
  EXPECT_FALSE( feed( "(ok chcck_ball 41 in_field)" ) );
  EXPECT_FALSE( feed( "(ok change_mode)" ) );
  EXPECT_FALSE( feed( "(ok say)" ) );
}

TEST_F( CoachSenseTest, ChangesOutOfRangeAreRefused )
{
  const char *cases[] = { "(ok change_player_type 12 1)",
                          "(ok change_player_type 0 1)",
                          "(ok change_player_type 5 7)",
                          "(ok change_player_type 5 -1)",
                          "(ok change_player_type 5 x)",
                          "(ok change_player_type" };
  for( const char *str : cases )
    EXPECT_FALSE( feed( str ) ) << str;
  EXPECT_EQ( 0, wm.getHeteroPlayerType( OBJECT_TEAMMATE_5 ) );
}

TEST_F( CoachSenseTest, AHeardRequestLeadsToTheResubstitutionOfItsType )
{
  for( int i = 0; i < 7; i++ )
    wm.processNewHeteroPlayer( i, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 0,
                               1.0, 0.6 );
  globalView( 0 );
  coach->handleNewInformation( );  // no fast type: nothing changed
  feed( "(ok change_player_type 8 5)" );
  playMode( 300, "goal_kick_l" );
  globalView( 300 );
  hear( 301, TEAM, 8, "bsta" );
  globalView( 301 );
  coach->handleNewInformation( );
  EXPECT_EQ( "(change_player_type 8 5)", server.receive( ) );
}

TEST_F( CoachSenseTest, EveryRefereeMessageOfTheServersIsReadWithoutALine )
{
  globalView( 100 );
  for( const referee_cases::RefereeCase &c : referee_cases::CASES )
  {
    wm.setPlayMode( referee_cases::PM_BEFORE );
    testing::internal::CaptureStdout( );
    testing::internal::CaptureStderr( );
    EXPECT_TRUE( feed( std::string( "(hear 100 referee " ) + c.strText + ")" ) )
      << c.strText;
    const std::string strOut = testing::internal::GetCapturedStdout( );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( referee_cases::expected( c ), wm.getPlayMode( ) ) << c.strText;
    EXPECT_EQ( "", strOut ) << c.strText;
    EXPECT_EQ( "", strErr ) << c.strText;
  }
}

// The coach's clock is its global view's: one far ahead of the last is
// dropped with one line, the next real one is taken.
TEST_F( CoachSenseTest, GlobalViewFarAheadOfTheLastIsDropped )
{
  globalView( 300 );
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( feed( "(see_global 100000 ((b) 7 7 0 0))" ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( "(SenseHandler::analyzeSeeGlobalMessage) cycle far ahead of the "
             "last one: (see_global 100000 ((b) 7 7 0 0))\n",
             strErr );
  EXPECT_EQ( 300, wm.getCurrentCycle( ) );
  EXPECT_NEAR( 0, wm.getBallPos( ).getX( ), 1e-9 );

  EXPECT_TRUE( feed( "(see_global 301 ((b) 7 7 0 0))" ) );
  EXPECT_EQ( 301, wm.getCurrentCycle( ) );
  EXPECT_NEAR( 7, wm.getBallPos( ).getX( ), 1e-9 );
}
