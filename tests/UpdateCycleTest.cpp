// The update cycle of the main thread: the wake-up, the order in which the
// stored see and sense_body messages are processed, the narrow-view
// countdown, holes and the send moment, the sent commands and the cache of
// query results.
//
// Some of the update's bookkeeping (the narrow-view count, holes, the send
// moment, the seen players' count, the feature cache's kick time) lasts for
// the whole run, so every test works in a range of cycles of its own,
// above those of the tests before it.

#include "WorldModelFixture.h"

#include "Logger.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
  // The first cycle of a fresh range, 1000 cycles above the last one.
  int freshCycles( )
  {
    static int iBase = 0;
    iBase += 1000;
    return iBase;
  }

  // A world model whose kick flag a test may set.
  class CycleWorldModel : public TestWorldModel
  {
  public:
    using TestWorldModel::TestWorldModel;
    void setPerformedKick( bool b ) { m_bPerformedKick = b; }
  };

  std::string senseText( int iCycle, const char *strView, double dSpeed,
                         int iDashes = 0 )
  {
    char str[512];
    std::snprintf( str, sizeof( str ),
      "(sense_body %d (view_mode high %s) (stamina 4000 1) (speed %.2f 0)"
      " (head_angle 0) (kick 0) (dash %d) (turn 0) (say 0) (turn_neck 0)"
      " (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
      " (target 0 0) (count 0)) (focus (target none) (count 0))"
      " (tackle (expires 0) (count 0)))", iCycle, strView, dSpeed, iDashes );
    return str;
  }

  // The update's own log lines (level 3) while it lives.
  class UpdateLog
  {
    std::ostringstream m_os;

  public:
    UpdateLog( )
    {
      Log.addLogLevel( 3 );
      Log.setOutputStream( m_os );
    }
    ~UpdateLog( ) { Log.setOutputStream( std::cout ); }
    std::string text( ) const { return m_os.str( ); }
    bool isBefore( const char *str1, const char *str2 ) const
    {
      const std::string str = m_os.str( );
      const std::size_t i1 = str.find( str1 ), i2 = str.find( str2 );
      return i1 != std::string::npos && i2 != std::string::npos && i1 < i2;
    }
  };

  class UpdateCycleTest : public WorldModelFixture
  {
  protected:
    int iBase;

    UpdateCycleTest( ) : iBase( freshCycles( ) )
    {
      setCurrentTime( iBase );
      placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( -10, 0 ) );
    }

    // The listener's part: a stored sense_body of cycle iCycle.
    void receiveSense( int iCycle, const char *strView = "normal",
                       double dSpeed = 0.0, int iDashes = 0 )
    {
      std::strcpy( wm( ).strLastSenseMessage,
                   senseText( iCycle, strView, dSpeed, iDashes ).c_str( ) );
      wm( ).setReceivedSenseTime( Time( iCycle, 0 ) );
    }

    // A see of cycle iCycle with the flags in front of an agent at (-10,0)
    // looking along the x axis.
    void receiveSee( int iCycle )
    {
      std::strcpy( wm( ).strLastSeeMessage, seeText( iCycle ).c_str( ) );
      wm( ).setReceivedSeeTime( Time( iCycle, 0 ) );
    }

    static std::string seeText( int iCycle )
    {
      return "(see " + std::to_string( iCycle ) +
        " ((f c) 10.0 0) ((f p r c) 46.1 0) ((f g r t) 62.8 -6)"
        " ((f g r b) 62.8 6) ((l r) 62.5 -90))";
    }

    // The listener's part with its hand-over: the text stored, then its
    // receive time set (which wakes the main thread).
    void storeSense( int iCycle, int iDashes )
    {
      wm( ).storeSenseMessage(
        senseText( iCycle, "normal", 0.0, iDashes ).c_str( ) );
      wm( ).setTimeLastSenseMessage( Time( iCycle, 0 ) );
    }
    void storeSee( int iCycle )
    {
      wm( ).storeSeeMessage( seeText( iCycle ).c_str( ) );
      wm( ).setTimeLastSeeMessage( Time( iCycle, 0 ) );
    }
  };
}

// ---------------------------------------------------------------- wake-up

TEST_F( UpdateCycleTest, WaitEndsAfterTheServerTimeOut )
{
  ps.setServerTimeOut( 1 );
  EXPECT_FALSE( wm( ).waitForNewInformation( ) );
}

TEST_F( UpdateCycleTest, WaitReturnsAtOnceWhenInformationWaits )
{
  ps.setServerTimeOut( 30 );
  wm( ).setTimeLastSenseMessage( Time( iBase + 1, 0 ) );
  EXPECT_TRUE( wm( ).waitForNewInformation( ) );
}

TEST_F( UpdateCycleTest, WaitIsWokenByTheListener )
{
  ps.setServerTimeOut( 30 );
  std::thread listener( [this]
  {
    std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    wm( ).setTimeLastSenseMessage( Time( iBase + 1, 0 ) );
  } );
  EXPECT_TRUE( wm( ).waitForNewInformation( ) );
  listener.join( );
}

// ----------------------------------------------------- order of updates

TEST_F( UpdateCycleTest, SeeAndSenseOfOneCycleTakeTheSenseFirst )
{
  UpdateLog log;
  receiveSense( iBase + 1, "normal", 0.5 );
  receiveSee( iBase + 1 );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_TRUE( log.isBefore( "update sense", "update see" ) ) << log.text( );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_NEAR( 0.0, wm( ).getAgentGlobalPosition( ).getDistanceTo(
                      VecPosition( -10, 0 ) ), 0.5 );
  EXPECT_NEAR( 0.0, wm( ).getAgentGlobalNeckAngle( ), 1.0 );

  // nothing new: no update
  EXPECT_FALSE( wm( ).updateAll( ) );
}

TEST_F( UpdateCycleTest, OlderSeeGoesBeforeTheNewerSense )
{
  receiveSense( iBase + 1, "normal", 0.0 );
  EXPECT_TRUE( wm( ).updateAll( ) );

  // a see of the previous cycle arrives late together with a new sense
  UpdateLog log;
  receiveSee( iBase + 1 );
  receiveSense( iBase + 2, "normal", 0.5 );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_TRUE( log.isBefore( "update see", "update sense" ) ) << log.text( );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( Time( iBase + 2, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_FALSE( wm( ).isLastMessageSee( ) );
}

TEST_F( UpdateCycleTest, OnlyASeeOrOnlyASense )
{
  receiveSense( iBase + 1, "wide" );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( VA_WIDE, wm( ).getAgentViewAngle( ) );
  EXPECT_FALSE( wm( ).isLastMessageSee( ) );

  receiveSee( iBase + 1 );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_TRUE( wm( ).isLastMessageSee( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ),
             wm( ).getTimeLastSeen( OBJECT_FLAG_P_R_C ) );
  EXPECT_FALSE( wm( ).updateAll( ) );
}

TEST_F( UpdateCycleTest, FullStateTakesTheTimesOfTheGlobalView )
{
  ss.setFullStateLeft( true );
  wm( ).setReceivedSeeTime( Time( iBase + 3, 0 ) );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( Time( iBase + 3, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( Time( iBase + 3, 0 ), wm( ).getTimeLastSenseMessage( ) );
  ss.setFullStateLeft( false );
}

// A sense_body that the listener stores after the main thread took the
// texts belongs to the next update: it is neither taken as parsed now nor
// lost.
TEST_F( UpdateCycleTest, SenseStoredAfterTheWakeUpWaitsForTheNextUpdate )
{
  ps.setServerTimeOut( 30 );
  storeSense( iBase + 1, 3 );
  storeSee( iBase + 1 );
  ASSERT_TRUE( wm( ).waitForNewInformation( ) );
  storeSense( iBase + 2, 4 );   // while the main thread is awake

  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( 3, wm( ).getNrOfCommands( CMD_DASH ) );

  ASSERT_TRUE( wm( ).waitForNewInformation( ) );   // the second wake-up
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( Time( iBase + 2, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_EQ( 4, wm( ).getNrOfCommands( CMD_DASH ) );
  EXPECT_FALSE( wm( ).isLastMessageSee( ) );
}

// The listener's clock may go back to the real cycles after it followed a
// far one; the update follows it: it takes the body sense of the earlier
// cycle, leaves the see of the far one, and takes the next see.
TEST_F( UpdateCycleTest, UpdateFollowsTheClockBack )
{
  receiveSense( iBase + 500 );
  receiveSee( iBase + 500 );
  ASSERT_TRUE( wm( ).updateAll( ) );

  {
    UpdateLog log;
    receiveSense( iBase + 1, "wide" );
    EXPECT_TRUE( wm( ).updateAll( ) );
    EXPECT_NE( std::string::npos, log.text( ).find( "update sense" ) );
    EXPECT_EQ( std::string::npos, log.text( ).find( "update see" ) )
      << log.text( );
  }
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_EQ( VA_WIDE, wm( ).getAgentViewAngle( ) );

  receiveSee( iBase + 1 );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeen( OBJECT_FLAG_P_R_C ) );
  EXPECT_FALSE( wm( ).updateAll( ) );
}

// Each model remembers what its own updates took: a second model takes
// the messages of a cycle that another one has taken already.
TEST_F( UpdateCycleTest, EachModelRemembersItsOwnUpdates )
{
  receiveSense( iBase + 1 );
  receiveSee( iBase + 1 );
  ASSERT_TRUE( wm( ).updateAll( ) );

  makeWorldModel( );
  setCurrentTime( iBase );
  placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( -10, 0 ) );
  receiveSense( iBase + 1, "wide" );
  receiveSee( iBase + 1 );
  EXPECT_TRUE( wm( ).updateAll( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_EQ( Time( iBase + 1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( VA_WIDE, wm( ).getAgentViewAngle( ) );
}

// ---------------------------------------------------- narrow-view countdown

TEST_F( UpdateCycleTest, OneCycleInNarrowViewAsksToLeaveIt )
{
  // the countdown starts from a normal view
  receiveSense( iBase + 1, "normal" );
  wm( ).updateAll( );
  struct { const char *strView; bool bSwitch; } CYCLES[] =
  {
    { "normal", false },
    { "narrow", false },   // first cycle narrow
    { "narrow", true },    // the next cycle: leave it now
    { "narrow", false },
    { "narrow", true },
    { "normal", false },
    { "normal", false },
  };
  int iCycle = iBase + 2;
  for( const auto &c : CYCLES )
  {
    receiveSense( iCycle, c.strView );
    wm( ).updateAll( );
    EXPECT_EQ( c.bSwitch, wm( ).m_bShouldSwitchAngle ) << iCycle - iBase;
    // a see of the same cycle does not count the cycle again
    receiveSee( iCycle );
    wm( ).updateAll( );
    EXPECT_EQ( c.bSwitch, wm( ).m_bShouldSwitchAngle ) << iCycle - iBase;
    iCycle++;
  }
}

// ------------------------------------------------ holes and send moment

TEST( UpdateCycleHoles, FrequentHolesLowerTheSendMoment )
{
  // The interval of the send moment starts with the run, so this test
  // counts from cycle 1 on; it uses a world model of its own.
  ServerSettings ss;
  PlayerSettings ps;
  Formations     formations( ( std::string( KVO_SOURCE_DIR ) +
                               "/formations.conf" ).c_str( ),
                             static_cast<FormationT>(
                               ps.getInitialFormation( ) ), 0 );
  TestWorldModel wm( &ss, &ps, &formations );
  wm.setSide( SIDE_LEFT );
  wm.setAgentObjectType( OBJECT_TEAMMATE_4 );
  wm.setPlayerNumber( 4 );

  // cycles 1 to 399, with a dash of each cycle 10 to 19 not confirmed
  auto runCycles = [&]( int iFrom, int iTo, int iHoleFrom )
  {
    std::string strErr;
    for( int i = iFrom; i <= iTo; i++ )
    {
      wm.setReceivedSenseTime( Time( i, 0 ) );
      wm.setProcessedSenseTime( Time( i, 0 ) );
      wm.setNrOfCommands( CMD_DASH, 0 );       // no dash confirmed
      ::testing::internal::CaptureStderr( );
      wm.updateAll( );
      strErr += ::testing::internal::GetCapturedStderr( );
      if( i >= iHoleFrom && i < iHoleFrom + 10 )
      {
        SoccerCommand dash( CMD_DASH, 50.0 );
        wm.processQueuedCommands( &dash, 1 );  // sent in cycle i
      }
    }
    return strErr;
  };

  std::string strErr = runCycles( 1, 399, 10 );
  EXPECT_NEAR( 0.80, ps.getFractionWaitSeeEnd( ), 1e-9 );
  EXPECT_NE( std::string::npos, strErr.find(
    "399: lowered send time to 0.8 for player number 4; nr of holes is 2.5%"
    "( 10, 0)" ) ) << strErr;

  // the next interval begins where the value was lowered
  strErr = runCycles( 400, 799, 500 );
  EXPECT_NEAR( 0.75, ps.getFractionWaitSeeEnd( ), 1e-9 );

  // at 0.7 it stays
  ps.setFractionWaitSeeEnd( 0.7 );
  strErr = runCycles( 800, 1199, 900 );
  EXPECT_NEAR( 0.7, ps.getFractionWaitSeeEnd( ), 1e-9 );
  EXPECT_EQ( std::string::npos, strErr.find( "lowered" ) ) << strErr;
}

// ----------------------------------------------------------- sent commands

TEST_F( UpdateCycleTest, SentCommandsAreStoredByTypeWithTheTime )
{
  SoccerCommand commands[] = { SoccerCommand( CMD_DASH, 80.0 ),
                               SoccerCommand( CMD_TURNNECK, -30.0 ),
                               SoccerCommand( CMD_SAY, "hello" ) };
  EXPECT_TRUE( wm( ).processQueuedCommands( commands, 3 ) );
  EXPECT_EQ( wm( ).getCurrentTime( ), wm( ).queuedCommand( CMD_DASH ).time );
  EXPECT_NEAR( 80.0, wm( ).queuedCommand( CMD_DASH ).dPower, 1e-9 );
  EXPECT_NEAR( -30.0, wm( ).queuedCommand( CMD_TURNNECK ).dAngle, 1e-9 );
  EXPECT_STREQ( "hello", wm( ).queuedCommand( CMD_SAY ).str );

  // one cycle on, the dash is not confirmed: the commands were not all
  // performed
  setCurrentTime( iBase + 1 );
  wm( ).setNrOfCommands( CMD_DASH, wm( ).getNrOfCommands( CMD_DASH ) );
  EXPECT_FALSE( wm( ).isQueuedActionPerformed( ) );
}

TEST_F( UpdateCycleTest, TooManySentCommandsStoreNothing )
{
  SoccerCommand commands[15];
  for( SoccerCommand &soc : commands )
    soc = SoccerCommand( CMD_KICK, 100.0, 0.0 );
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( wm( ).processQueuedCommands( commands, 15 ) );
  EXPECT_NE( std::string::npos, ::testing::internal::GetCapturedStderr( ).find(
    "(WorldModel::setQueuedCommands) queuedCommands array cannot contain so "
    "many commands!" ) );
  EXPECT_NE( wm( ).getCurrentTime( ), wm( ).queuedCommand( CMD_KICK ).time );
}

// ------------------------------------------------------------ feature cache

TEST_F( UpdateCycleTest, FeatureValidWhileItsMessagesAreTheLatest )
{
  const Time timeSee( iBase, 0 ), timeSense( iBase, 0 ), timeHear( -1, 0 );
  setSeeAtCurrentTime( );
  struct { FeatureT f; Time see, sense; bool bRelevant; } CASES[] =
  {
    { FEATURE_FASTEST_OPPONENT_TO_BALL, timeSee,     timeSense,     true  },
    { FEATURE_FASTEST_OPPONENT_TO_BALL, timeSee - 1, timeSense,     false },
    { FEATURE_FASTEST_OPPONENT_TO_BALL, timeSee,     timeSense - 1, true  },
    { FEATURE_INTERCEPTION_POINT_BALL,  timeSee,     timeSense,     true  },
    { FEATURE_INTERCEPTION_POINT_BALL,  timeSee,     timeSense - 1, false },
    { FEATURE_INTERCEPT_CLOSE,          timeSee,     timeSense - 1, false },
    { FEATURE_INTERCEPT_CYCLES_ME,      timeSee,     timeSense - 1, true  },
  };
  for( const auto &c : CASES )
  {
    wm( ).setFeature( c.f, Feature( c.see, c.sense, timeHear,
                                    OBJECT_OPPONENT_3, 12.0 ) );
    EXPECT_EQ( c.bRelevant, wm( ).isFeatureRelevant( c.f ) ) << c.f;
    EXPECT_EQ( OBJECT_OPPONENT_3, wm( ).getFeature( c.f ).getObject( ) );
  }

  // a newer hear message makes it stale
  wm( ).setTimeLastHearMessage( Time( iBase, 0 ) );
  wm( ).setFeature( FEATURE_FASTEST_OPPONENT_TO_BALL,
                    Feature( timeSee, timeSense, timeHear, OBJECT_BALL ) );
  EXPECT_FALSE( wm( ).isFeatureRelevant( FEATURE_FASTEST_OPPONENT_TO_BALL ) );

  // no slot outside the table
  EXPECT_FALSE( wm( ).isFeatureRelevant( MAX_FEATURES ) );
  EXPECT_FALSE( wm( ).setFeature( MAX_FEATURES, Feature( ) ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getFeature( MAX_FEATURES ).getObject( ) );
}

TEST_F( UpdateCycleTest, KickInvalidatesOnlyTheFirstQueryOfTheCycle )
{
  CycleWorldModel model( &ss, &ps, &formations );
  const Time t( iBase + 7, 0 );
  model.setReceivedSenseTime( t );
  model.setProcessedSenseTime( t );
  model.setProcessedSeeTime( t );
  model.setPerformedKick( true );
  model.setFeature( FEATURE_FASTEST_TEAMMATE_TO_BALL,
                    Feature( t, t, Time( -1, 0 ), OBJECT_TEAMMATE_2 ) );
  model.setFeature( FEATURE_FASTEST_PLAYER_TO_BALL,
                    Feature( t, t, Time( -1, 0 ), OBJECT_TEAMMATE_2 ) );
  EXPECT_FALSE( model.isFeatureRelevant( FEATURE_FASTEST_TEAMMATE_TO_BALL ) );
  EXPECT_TRUE( model.isFeatureRelevant( FEATURE_FASTEST_TEAMMATE_TO_BALL ) );
  EXPECT_TRUE( model.isFeatureRelevant( FEATURE_FASTEST_PLAYER_TO_BALL ) );

  // the next body sense tests the kick again
  model.setProcessedSenseTime( t + 1 );
  model.setFeature( FEATURE_FASTEST_PLAYER_TO_BALL,
                    Feature( t, t + 1, Time( -1, 0 ), OBJECT_TEAMMATE_2 ) );
  EXPECT_FALSE( model.isFeatureRelevant( FEATURE_FASTEST_PLAYER_TO_BALL ) );
  model.setPerformedKick( false );
  model.setProcessedSenseTime( t + 2 );
  EXPECT_TRUE( model.isFeatureRelevant( FEATURE_FASTEST_PLAYER_TO_BALL ) );
}

// ------------------------------------------------------ teammate messages

TEST_F( UpdateCycleTest, StoredTeammateMessageIsDecodedOnce )
{
  // a message the decoder rejects leaves a line on the error stream each
  // time it is decoded
  const std::string strReject = "(WorldModel::processPlayerMessage)";
  auto countDecodes = [&]( int iUpdates )
  {
    ::testing::internal::CaptureStderr( );
    for( int i = 0; i < iUpdates; i++ )
      wm( ).updateAll( );
    const std::string strErr = ::testing::internal::GetCapturedStderr( );
    int iCount = 0;
    for( std::size_t i = strErr.find( strReject ); i != std::string::npos;
         i = strErr.find( strReject, i + 1 ) )
      iCount++;
    return iCount;
  };

  setCurrentTime( iBase + 1 );
  wm( ).storePlayerMessage( 7, "?", iBase + 1 );
  EXPECT_EQ( 1, countDecodes( 2 ) );

  // a message stored in the next cycle is decoded again
  setCurrentTime( iBase + 2 );
  wm( ).storePlayerMessage( 7, "?", iBase + 2 );
  EXPECT_EQ( 1, countDecodes( 1 ) );

  // with full state on, messages are not decoded
  ss.setFullStateLeft( true );
  setCurrentTime( iBase + 3 );
  wm( ).storePlayerMessage( 7, "?", iBase + 3 );
  EXPECT_EQ( 0, countDecodes( 1 ) );
  ss.setFullStateLeft( false );
}
