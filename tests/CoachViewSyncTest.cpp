// The coach's view synchronisation on the body sense: the view chosen from
// the game situation, the see-delay table and the stretched send alarm.

#include "CoachHarness.h"

#include <sys/time.h>

namespace
{
  // t0 + iMs milliseconds
  timeval after( timeval t0, int iMs )
  {
    long long llUsec = t0.tv_sec * 1000000LL + t0.tv_usec + iMs * 1000LL;
    timeval   t;
    t.tv_sec  = static_cast<time_t>( llUsec / 1000000 );
    t.tv_usec = static_cast<suseconds_t>( llUsec % 1000000 );
    return t;
  }

  const timeval T0 = { 5000, 990000 };  // the microseconds carry over
}

class CoachViewSyncTest : public CoachWorldModelFixture
{
protected:
  FakeServer                    server;
  Connection                    connection;
  std::unique_ptr<SenseHandler> sense;

  CoachViewSyncTest( ) : connection( "127.0.0.1", server.port( ), 4096 )
  {
    ss.setSimulatorStep( 100 );
    ss.setSendStep( 150 );
    sense = std::make_unique<SenseHandler>( &connection, &wm, &ss, &ps );
  }

  // A body sense 10 ms before T0, the see at T0 + iSeeMs, the next body
  // sense at T0 + 100 ms; then the view is chosen.
  void choose( int iSeeMs )
  {
    sense->setSenseArrivalTime( after( T0, -10 ) );
    sense->setSeeArriveFraction( after( T0, iSeeMs ) );
    sense->setSenseArrivalTime( after( T0, 100 ) );
    sense->setSynChangeViewCommand( );
  }

  void startView( ViewAngleT va, ViewQualityT vq = VQ_HIGH )
  {
    wm.agentRecord( ).setViewAngle( va );
    wm.agentRecord( ).setViewQuality( vq );
  }
};

// ------------------------------------------------------------ first see

TEST_F( CoachViewSyncTest, NoViewIsChosenBeforeTheFirstSee )
{
  EXPECT_DOUBLE_EQ( -2.0, sense->getSeeArriveFraction( ) );
  startView( VA_NARROW );
  placeBall( VecPosition( 4, 0 ), 50 );  // would ask for wide
  wm.setChangeViewCommand( SoccerCommand( CMD_CHANGEVIEW, VA_WIDE, VQ_LOW ) );

  std::string strSense = "(sense_body 100 (view_mode high narrow))";
  std::vector<char> buf( strSense.begin( ), strSense.end( ) );
  buf.push_back( '\0' );
  EXPECT_TRUE( sense->analyzeMessage( buf.data( ) ) );

  EXPECT_EQ( CMD_ILLEGAL, wm.getChangeViewCommand( ).commandType );
  EXPECT_EQ( VA_NARROW, wm.getAgentViewAngle( ) );
  EXPECT_DOUBLE_EQ( -1.0, sense->getExtendWaitSeeFraction( ) );
}

TEST_F( CoachViewSyncTest, SeeGivesItsShareOfTheStepAfterTheBodySense )
{
  const int iCases[] = { 30, 60, 150, 0 };  // the last one stays
  for( int iMs : iCases )
  {
    sense->setSenseArrivalTime( T0 );
    sense->setSeeArriveFraction( after( T0, iMs ) );
    EXPECT_NEAR( iMs / 100.0, sense->getSeeArriveFraction( ), 1e-9 ) << iMs;
  }
  // a see at the same moment as the body sense counts as no see yet
  startView( VA_NARROW );
  placeBall( VecPosition( 4, 0 ), 50 );
  sense->setSynChangeViewCommand( );
  EXPECT_EQ( CMD_ILLEGAL, wm.getChangeViewCommand( ).commandType );
}

// ----------------------------------------------------------- view choice

struct ViewCase
{
  const char  *strName;
  PlayModeT    pm;
  double       dBallDist;   // metres from the agent
  AngDeg       angBall;     // direction to the ball relative to the body
  int          iBallAge;    // confidence 1 - age / 100
  ViewAngleT   vaStart;     // the agent's view before the choice
  ViewAngleT   vaChosen;    // the view afterwards
  bool         bCommand;    // a change_view is pending
};

TEST_F( CoachViewSyncTest, ViewFollowsTheGameSituation )
{
  const ViewCase cases[] =
  {
    { "before kick-off",       PM_BEFORE_KICK_OFF, 4, 0, 0, VA_NORMAL, VA_WIDE, true },
    { "own kick-off",          PM_KICK_OFF_LEFT, 4, 0, 0, VA_NARROW, VA_WIDE, true },
    { "their kick-off",        PM_KICK_OFF_RIGHT, 4, 0, 0, VA_NORMAL, VA_WIDE, true },
    { "already wide",          PM_BEFORE_KICK_OFF, 4, 0, 0, VA_WIDE, VA_WIDE, false },
    { "ball unsure",           PM_PLAY_ON, 10, 0, 11, VA_NARROW, VA_WIDE, true },
    { "own free kick",         PM_FREE_KICK_LEFT, 4, 0, 0, VA_WIDE, VA_NORMAL, true },
    { "their corner",          PM_CORNER_KICK_RIGHT, 4, 0, 0, VA_NARROW, VA_NORMAL, true },
    { "ball far",              PM_PLAY_ON, 25, 0, 0, VA_WIDE, VA_NORMAL, true },
    { "ball far, normal",      PM_PLAY_ON, 25, 0, 0, VA_NORMAL, VA_NORMAL, false },
    { "behind, 180",           PM_PLAY_ON, 4, 180, 5, VA_NARROW, VA_WIDE, true },
    { "behind, -140",          PM_PLAY_ON, 4, -140, 5, VA_NARROW, VA_WIDE, true },
    { "aside, 120",            PM_PLAY_ON, 4, 120, 5, VA_WIDE, VA_NORMAL, true },
    { "aside, 90",             PM_PLAY_ON, 4, 90, 5, VA_WIDE, VA_NARROW, true },
    { "behind but seen now",   PM_PLAY_ON, 4, 180, 0, VA_WIDE, VA_NARROW, true },
    { "behind, 2 m",           PM_PLAY_ON, 2, 180, 5, VA_WIDE, VA_NARROW, true },
    { "behind, 8 m",           PM_PLAY_ON, 8, 180, 5, VA_WIDE, VA_NARROW, true },
    { "near, already narrow",  PM_PLAY_ON, 10, 0, 0, VA_NARROW, VA_NARROW, false },
  };
  for( const ViewCase &c : cases )
  {
    wm.setPlayMode( c.pm );
    placeAgent( VecPosition( 0, 0 ), 30 );
    placeBall( VecPosition( c.dBallDist, 30 + c.angBall, POLAR ), c.iBallAge );
    startView( c.vaStart, VQ_LOW );
    choose( 70 );  // the see came 30 ms before the body sense

    const SoccerCommand soc = wm.getChangeViewCommand( );
    EXPECT_EQ( c.bCommand ? CMD_CHANGEVIEW : CMD_ILLEGAL, soc.commandType )
      << c.strName;
    EXPECT_EQ( c.vaChosen, wm.getAgentViewAngle( ) ) << c.strName;
    if( c.bCommand )
    {
      EXPECT_EQ( c.vaChosen, soc.va ) << c.strName;
      EXPECT_EQ( VQ_HIGH, soc.vq ) << c.strName;
      EXPECT_EQ( VQ_HIGH, wm.getAgentViewQuality( ) ) << c.strName;
    }
    else
      EXPECT_EQ( VQ_LOW, wm.getAgentViewQuality( ) ) << c.strName;
  }
}

// ------------------------------------------------------- see-delay table

struct DelayCase
{
  int         iSeeMs;      // see after the earlier body sense
  ViewAngleT  vaChosen;
  bool        bExtended;   // the alarm waits 0.93 of the step
};

TEST_F( CoachViewSyncTest, SeeDelayChoosesNarrowOrNormal )
{
  // the delay from the see to this body sense is 100 - iSeeMs; with
  // send_step 150 and a step of 100, q = (150 - delay) / 100
  const DelayCase cases[] =
  {
    { 70,  VA_NARROW, false },  // 30 ms: below 48
    { 53,  VA_NARROW, false },  // 47 ms
    { 52,  VA_NARROW, false },  // 48 ms: q 1.02, too late for normal
    { 45,  VA_NARROW, false },  // 55 ms: q 0.95
    { 40,  VA_NORMAL, true },   // 60 ms: q 0.9 is not above 0.9
    { 35,  VA_NORMAL, true },   // 65 ms: q 0.85
    { 30,  VA_NORMAL, false },  // 70 ms: q 0.8 is not above 0.8
    { 0,   VA_NORMAL, false },  // 100 ms: q 0.5
    { -1,  VA_NARROW, false },  // 101 ms: above 100
  };
  placeBall( VecPosition( 10, 0 ) );  // in play, near, seen now: narrow
  for( const DelayCase &c : cases )
  {
    const ViewAngleT vaStart = c.vaChosen == VA_NARROW ? VA_NORMAL : VA_NARROW;
    startView( vaStart );
    choose( c.iSeeMs );
    EXPECT_EQ( c.vaChosen, wm.getAgentViewAngle( ) ) << c.iSeeMs;
    EXPECT_EQ( CMD_CHANGEVIEW, wm.getChangeViewCommand( ).commandType )
      << c.iSeeMs;
    EXPECT_DOUBLE_EQ( c.bExtended ? 0.93 : ps.getFractionWaitSeeEnd( ),
                      sense->getExtendWaitSeeFraction( ) ) << c.iSeeMs;

    // the same choice again: the view is set, so no command
    choose( c.iSeeMs );
    EXPECT_EQ( CMD_ILLEGAL, wm.getChangeViewCommand( ).commandType )
      << c.iSeeMs;
    EXPECT_EQ( c.vaChosen, wm.getAgentViewAngle( ) ) << c.iSeeMs;
  }
}

// ------------------------------------------------------------ send alarm

TEST_F( CoachViewSyncTest, ExtendedWaitOverridesTheAlarmTable )
{
  ss.setSimulatorStep( 100000 );  // the alarm never fires during the test
  SenseHandler sense( &connection, &wm, &ss, &ps );
  const int iStep = 100000 * 1000;

  struct AlarmCase
  {
    int    iSeeMs;     // 0: no view choice yet
    double dFraction;  // < 0: the table's
  };
  // a see 30 ms before the body sense: narrow, which waits until
  // wait_see_end whatever the counter says
  const AlarmCase cases[] =
  {
    { 0,  -1 },
    { 70, ps.getFractionWaitSeeEnd( ) },
    { 70, ps.getFractionWaitSeeEnd( ) },
  };
  placeBall( VecPosition( 10, 0 ) );
  for( const AlarmCase &c : cases )
  {
    startView( VA_NORMAL );
    if( c.iSeeMs > 0 )
    {
      sense.setSenseArrivalTime( T0 );
      sense.setSeeArriveFraction( after( T0, c.iSeeMs ) );
      sense.setSenseArrivalTime( after( T0, 100 ) );
    }
    sense.setSynChangeViewCommand( );
    sense.setTimeSignal( );
    if( c.dFraction < 0 )
      EXPECT_EQ( static_cast<int>( ps.getFractionWaitSeeBegin( ) * iStep ),
                 sense.getTimeSignal( ) );  // normal view, counter 0
    else
      EXPECT_EQ( static_cast<int>( c.dFraction * iStep ),
                 sense.getTimeSignal( ) );
  }
}

TEST_F( CoachViewSyncTest, ExtendedWaitOfNinetyThreeHundredthsArmsTheAlarm )
{
  placeBall( VecPosition( 10, 0 ) );
  startView( VA_NARROW );
  choose( 40 );  // q 0.9: normal, wait 0.93 of the step
  ASSERT_DOUBLE_EQ( 0.93, sense->getExtendWaitSeeFraction( ) );

  for( int i = 0; i < 3; i++ )  // every counter value
  {
    sense->setTimeSignal( );
    EXPECT_EQ( 93000, sense->getTimeSignal( ) ) << i;
    itimerval itv;
    ASSERT_EQ( 0, getitimer( ITIMER_REAL, &itv ) );
    EXPECT_LE( itv.it_value.tv_sec * 1000000LL + itv.it_value.tv_usec,
               93000 );
  }

  // the next choice without a narrow view drops the extension
  placeBall( VecPosition( 25, 0 ) );
  choose( 40 );
  EXPECT_DOUBLE_EQ( -1.0, sense->getExtendWaitSeeFraction( ) );
  sense->setTimeSignal( );
  EXPECT_NE( 93000, sense->getTimeSignal( ) );
}

// ------------------------------------------------ body sense, update

TEST_F( CoachViewSyncTest, BodySenseKeepsTheChosenViewMode )
{
  struct ModeCase { const char *strMode; };
  const ModeCase cases[] = { { "high narrow" }, { "low wide" },
                             { "high normal" } };
  startView( VA_WIDE, VQ_HIGH );
  for( const ModeCase &c : cases )
  {
    const std::string strSense = std::string( "(sense_body 100 (view_mode " ) +
      c.strMode + ") (stamina 4000 1) (speed 0 0) (head_angle 0) (kick 0) "
      "(dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) "
      "(change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) "
      "(focus (target none) (count 0)) (tackle (expires 0) (count 0)))";
    wm.processSense( strSense.c_str( ) );
    EXPECT_EQ( VA_WIDE, wm.getAgentViewAngle( ) ) << c.strMode;
    EXPECT_EQ( VQ_HIGH, wm.getAgentViewQuality( ) ) << c.strMode;
  }
  // an unknown mode is taken as such
  wm.processNewAgentInfo( VQ_ILLEGAL, VA_ILLEGAL, 4000, 1, 0, 0, 0, 0, 0, 0,
                          VecPosition( 0, 0 ) );
  EXPECT_EQ( VA_ILLEGAL, wm.getAgentViewAngle( ) );
  EXPECT_EQ( VQ_ILLEGAL, wm.getAgentViewQuality( ) );
}

TEST_F( CoachViewSyncTest, UpdateSetsTheViewFromThePendingChange )
{
  startView( VA_WIDE, VQ_HIGH );
  wm.setChangeViewCommand( SoccerCommand( CMD_CHANGEVIEW, VA_NARROW, VQ_LOW ) );
  wm.updateAll( );
  EXPECT_EQ( VA_NARROW, wm.getAgentViewAngle( ) );
  EXPECT_EQ( VQ_LOW, wm.getAgentViewQuality( ) );

  wm.setChangeViewCommand( SoccerCommand( CMD_ILLEGAL ) );
  wm.updateAll( );
  EXPECT_EQ( VA_NARROW, wm.getAgentViewAngle( ) );
  EXPECT_EQ( VQ_LOW, wm.getAgentViewQuality( ) );
}
