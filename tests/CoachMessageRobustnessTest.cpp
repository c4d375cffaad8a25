// Malformed server datagrams for the coach: valid messages of every head
// the coach receives (with its own forms of a heard player message and of
// the acknowledgements), cut at every length, mutated from a fixed seed and
// filling the receive buffer, go through the coach's dispatch, the hand-over
// and the coach's handling of new information. Nothing may crash, every loop
// here is bounded and the world model's core state stays sane after each.

#include "CoachHarness.h"
#include "MessageVariants.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

HeteroPlayerSelection sel;

namespace
{
  const char *const CORPUS[] =
  {
    "(init l ok)",
    "(init r ok)",
    "(see_global {T} ((g l) -52.5 0) ((g r) 52.5 0) ((b) 1.5 -2 0.5 0.1)"
    " ((p \"Kvo_Test\" 1 goalie) -50 0 0 0 0 0)"
    " ((p \"Kvo_Test\" 2) -2 5 0 0 45 10) ((p \"Kvo_Test\" 3) -3 5 0 0 0 0)"
    " ((p \"Kvo_Test\" 4) -4 5 0 0 0 0) ((p \"Kvo_Test\" 5) -5 5 0 0 0 0)"
    " ((p \"Kvo_Test\" 6) -6 5 0 0 0 0) ((p \"Kvo_Test\" 7) -7 5 0 0 0 0)"
    " ((p \"Kvo_Test\" 8) -8 5 0 0 0 0) ((p \"Kvo_Test\" 9) -9 5 0 0 0 0)"
    " ((p \"Kvo_Test\" 10) -10 5 0 0 0 0) ((p \"Kvo_Test\" 11) -11 5 0 0 0 0)"
    " ((p \"Opp\" 2) -3 4 0.1 0 90 0))",
    "(hear {T} (p \"Kvo_Test\" 4) \"fsta\")",
    "(hear {T} (p \"Kvo_Test\" 7) \"dball\")",
    "(hear {T} (p \"Other\" 4) \"fsta\")",
    "(hear {T} referee play_on)",
    "(hear {T} referee goal_l_1)",
    "(hear {T} referee free_kick_r)",
    "(hear {T} referee goalie_catch_ball_l)",
    "(hear {T} referee time_over)",
    "(hear {T} self \"b0123\")",
    "(hear {T} online_coach_left \"b0\")",
    "(ok change_player_type 7 4)",
    "(change_player_type 3 2)",
    "(change_player_type 5)",
    "(ok check_ball {T} in_field)",
    "(ok eye on)",
    "(ok say)",
    "(error illegal_command_form)",
    "(warning no_such_thing)",
    "(sense_body {T} (view_mode high normal) (stamina 4000 1) (speed 0 0)"
    " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
    " (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
    " (target 0 0) (count 0)) (focus (target none) (count 0))"
    " (tackle (expires 0) (count 0)))",
    "(see {T} ((b) 5 0) ((p \"Kvo_Test\" 3) 12.2 4 0.5 -1.2 30 45))",
    "(server_param (goal_width 14.02) (player_size 0.3) (ball_size 0.085)"
    " (kickable_margin 0.7) (simulator_step 100) (half_time 300)"
    " (port 6000) (coach_port 6001) (olcoach_port 6002))",
    "(player_param (player_types 7) (subs_max 3) (player_decay_delta_max 0.2))",
    "(player_type (id 3) (player_speed_max 1.2) (stamina_inc_max 45)"
    " (player_decay 0.4) (inertia_moment 5) (dash_power_rate 0.006)"
    " (player_size 0.3) (kickable_margin 0.7) (kick_rand 0.1)"
    " (extra_stamina 0) (effort_max 1) (effort_min 0.6))",
    "(fullstate {T} (pmode play_on) (vmode high wide) (count 1 2 3 4 5 6 7 8)"
    " (arm (movable 0) (expires 0) (target 0 0) (count 9)) (score 0 0)"
    " ((b) 1 2 0.5 -0.5)"
    " ((p l 7) -10 5 0.1 0.2 30 -20 (stamina 3500 0.9 1)))",
    "(think)",
  };
  const int CUT_EVERYWHERE[] = { 2, 3, 13, 17 };
  const int NR_MUTATIONS = 4000;

  bool isSane( double d )
  {
    return std::isfinite( d ) || d == UnknownDoubleValue;
  }
}

class CoachMessageRobustnessTest : public CoachHarness
{
protected:
  int iCycle = 1;
  ServerSettings                ssScratch;
  Connection                    connection2;
  std::unique_ptr<SenseHandler> paramSense;

  ~CoachMessageRobustnessTest( ) override
  {
    paramSense.reset( );
  }

  CoachMessageRobustnessTest( )
  {
    ss.setSimulatorStep( 100000 );  // no send alarm fires in the test
    ps.setServerTimeOut( 0 );       // the wait never blocks
  }

  // The parameter messages set the settings of a scratch handler: their
  // parser is under test, while nonsense settings would make the model's
  // arithmetic meaningless.
  SenseHandler *paramHandler( const char *str )
  {
    const bool bParam = str[0] != '\0' &&
                        ( ( str[1] == 's' && str[2] != '\0' && str[3] == 'r' ) ||
                          str[1] == 'p' );
    if( !bParam )
      return sense.get( );
    if( !paramSense )
    {
      ssScratch.setSimulatorStep( 100000 );
      paramSense = std::make_unique<SenseHandler>( &connection2, &wm,
                                                   &ssScratch, &ps );
    }
    return paramSense.get( );
  }

  void analyze( const std::string &str )
  {
    std::vector<char> buf( WorldModel::MAX_MSG, '\0' );
    std::copy_n( str.begin( ),
                 std::min( str.size( ), buf.size( ) - 1 ), buf.begin( ) );
    paramHandler( buf.data( ) )->analyzeMessage( buf.data( ) );
    ss.setSimulatorStep( 100000 );  // a parameter message may change it
  }

  void expectSane( const std::string &str )
  {
    const PlayModeT pm = wm.getPlayMode( );
    ASSERT_TRUE( pm >= 0 && pm <= PM_ILLEGAL ) << pm << " after " << str;
    const SideT side = wm.getSide( );
    ASSERT_TRUE( side == SIDE_LEFT || side == SIDE_RIGHT ||
                 side == SIDE_ILLEGAL ) << side << " after " << str;
    const int iNr = wm.getPlayerNumber( );
    ASSERT_TRUE( iNr >= 0 && iNr <= WorldModel::MAX_TEAMMATES )
      << iNr << " after " << str;
    const VecPosition ball = wm.getBallPos( );
    ASSERT_TRUE( isSane( ball.getX( ) ) && isSane( ball.getY( ) ) )
      << ball << " after " << str;
    for( int i = 0; i < WorldModel::MAX_TEAMMATES; i++ )
    {
      const ObjectT o = SoccerTypes::getTeammateObjectFromIndex( i );
      const int iType = wm.getHeteroPlayerType( o );
      ASSERT_TRUE( iType >= -1 && iType < WorldModel::MAX_HETERO_PLAYERS )
        << iType << " after " << str;
    }
    ASSERT_FALSE( wm.getHearPlayerMessageSender( ).size( ) > 1000u )
      << "after " << str;
  }

  // A global view of a new cycle, then the text (stated at that cycle) and
  // the coach's handling of new information.
  // The text is cut to iCut bytes when iCut is not negative.
  void feedVariant( const std::string &strTemplate,
                    message_variants::Mutator *mutator, long iCut = -1 )
  {
    iCycle++;
    analyze( message_variants::withCycle( CORPUS[2], iCycle ) );
    std::string str = message_variants::withCycle( strTemplate, iCycle );
    if( mutator != nullptr )
      str = mutator->mutate( str );
    if( iCut >= 0 && static_cast<std::size_t>( iCut ) < str.size( ) )
      str.resize( static_cast<std::size_t>( iCut ) );
    analyze( str );
    if( wm.waitForNewInformation( ) )
      coach->handleNewInformation( );
    expectSane( str );
  }
};

TEST_F( CoachMessageRobustnessTest, CutAtEveryLength )
{
  testing::internal::CaptureStderr( );
  for( int iIndex : CUT_EVERYWHERE )
  {
    const std::size_t iLength =
      message_variants::withCycle( CORPUS[iIndex], iCycle + 1 ).size( );
    for( std::size_t k = 0; k <= iLength && !HasFatalFailure( ); k++ )
      feedVariant( CORPUS[iIndex], nullptr, static_cast<long>( k ) );
  }
  testing::internal::GetCapturedStderr( );
}

TEST_F( CoachMessageRobustnessTest, MutatedMessagesOfEveryHead )
{
  message_variants::Mutator mutator( 4711u );
  testing::internal::CaptureStderr( );
  const int iCorpus = static_cast<int>( sizeof( CORPUS ) / sizeof( CORPUS[0] ) );
  for( int i = 0; i < NR_MUTATIONS && !HasFatalFailure( ); i++ )
    feedVariant( CORPUS[i % iCorpus], &mutator );
  testing::internal::GetCapturedStderr( );
}

TEST_F( CoachMessageRobustnessTest, SpecialNumbersFullBuffersAndBlankTexts )
{
  testing::internal::CaptureStderr( );
  const auto &numbers = message_variants::specialNumbers( );
  std::size_t iNumber = 0;
  for( const char *strTemplate : CORPUS )
  {
    const std::size_t iSpans = message_variants::numberSpans(
      message_variants::withCycle( strTemplate, iCycle + 1 ) ).size( );
    for( std::size_t s = 0; s < iSpans && !HasFatalFailure( ); s++ )
    {
      std::string str = message_variants::withCycle( strTemplate, iCycle + 1 );
      const auto spans = message_variants::numberSpans( str );
      if( s < spans.size( ) )
        str.replace( spans[s].first, spans[s].second,
                     numbers[iNumber++ % numbers.size( )] );
      feedVariant( str, nullptr );
    }
  }
  for( const std::string &str : message_variants::fullBufferTemplates( ) )
    if( !HasFatalFailure( ) )
      feedVariant( str, nullptr );
  for( const std::string &str : message_variants::blankTexts( ) )
    if( !HasFatalFailure( ) )
      feedVariant( str, nullptr );
  testing::internal::GetCapturedStderr( );
}

using message_variants::repeated;

// One bad message writes a bounded report on the error stream, however many
// newlines or bad entries it holds: one line for a refused message or for
// the unknown names of a global view (the first one and the number of the
// others), a few lines and one count line for a parameter message. The
// message after it is reported again.
TEST_F( CoachMessageRobustnessTest, OneBadMessageWritesABoundedReport )
{
  const std::string strLines = repeated( "\n", 3000 );
  const std::string strTeam  = TEAM;
  const struct
  {
    std::string strMsg;     // stated at the cycle of the global view before
    const char *strReport;  // in the report
    int         iMaxLines;
  } cases[] = {
    { "(hear {T} (p \"" + strTeam + "\" x" + strLines + ")",
      "no sender number: (", 1 },
    { "(see_global x" + strLines + ")", "no cycle: (", 1 },
    { "(see_global {T} ((b) x" + strLines + ")", "cut or malformed: (", 1 },
    { "(see_global {T}" + repeated( " ((z) 1 1 0 0)", 60 ) + ")",
      "Unknown msg: (z) 1 1 0 0) ((z) 1 1 0 0)", 1 },
    { "(see_global {T}" + repeated( " ((z) 1 1 0 0)", 60 ) + ")",
      "(and 59 more in this message)", 1 },
    { "(server_param)", "server_param: 87 more faults not told",
      GENERIC_VALUES_MAX_ERRORS + 1 },
    { "(hear {T} (p \"" + strTeam + "\" x" + strLines + ")",
      "no sender number: (", 1 },
  };
  for( const auto &c : cases )
  {
    iCycle++;
    analyze( message_variants::withCycle( CORPUS[2], iCycle ) );
    const std::string strMsg = message_variants::withCycle( c.strMsg, iCycle );
    testing::internal::CaptureStderr( );
    analyze( strMsg );
    if( wm.waitForNewInformation( ) )
      coach->handleNewInformation( );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    message_variants::expectBoundedReport( strMsg, strErr, c.strReport,
                                           c.iMaxLines );
  }
}

// A global view of the longest size the receive keeps whose end
// cuts a player's name short, in or just after the team name: the name is
// told as cut (with the line of the view cut short), and nothing past the
// end of the text is read (a sanitizer build shows such a read).
TEST_F( CoachMessageRobustnessTest, CutInsideAPlayerNameAtTheBufferEnd )
{
  // (long enough that the view holds fewer objects than the most taken)
  const std::string strBall = " ((b) 1." + std::string( 60, '0' ) + " -2 0.5";
  for( std::size_t iLength : message_variants::FULL_BUFFER_LENGTHS )
    for( const std::string &strEnd : message_variants::cutPlayerNames( TEAM ) )
    {
      iCycle++;
      analyze( message_variants::withCycle( CORPUS[2], iCycle ) );
      const std::string strMsg = message_variants::endingIn(
        "(see_global " + std::to_string( iCycle ), strBall + " 10)",
        strBall + " 1)", strEnd, iLength );
      ASSERT_EQ( iLength, strMsg.size( ) );
      testing::internal::CaptureStderr( );
      analyze( strMsg );
      if( wm.waitForNewInformation( ) )
        coach->handleNewInformation( );
      const std::string strErr = testing::internal::GetCapturedStderr( );
      message_variants::expectBoundedReport( strMsg, strErr,
                                             "cut object name: (p", 2 );
    }
}
