// Malformed server datagrams: valid messages of every head, cut at every
// length, with flipped bytes, lost or doubled brackets, huge and special
// numbers, non-ASCII bytes and texts that fill the receive buffer, go
// through the listener's dispatch and, for see, sense_body and hear, through
// the hand-over to the main thread and its update. Nothing may crash, every
// loop here is bounded (a hang in the code under test would run into the
// test timeout) and the world model's core state stays sane after each.

#include "SenseHandler.h"

#include "Connection.h"
#include "MessageVariants.h"
#include "WorldModelFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
  const char *const TEAM = "kvo";

  // Valid messages of every head.
  const char *const CORPUS[] =
  {
    "(init l 7 play_on)",
    "(init r 11 before_kick_off)",
    "(init l ok)",
    "(reconnect r play_on)",
    "(see {T} ((f c) 10.5 -20) ((g r) 30.1 5) ((f p r b) 40 12)"
    " ((b) 5.5 10 0.1 -0.2) ((l r) 40 -30) ((l b) 20 30))",
    "(see {T} ((p \"kvo\" 3) 12.2 4 0.5 -1.2 30 45 -60)"
    " ((p \"opp\" 3 goalie) 12.2 4 0.5 -1.2 30 45 t) ((p \"opp\" 4) 12.2 4 90)"
    " ((p \"kvo\" 2) 12.2 4 t) ((p \"opp\" 5) 12.2 4 0.5 -1.2))",
    "(see {T} ((p \"opp\") 20 3) ((p) 30 1) ((p \"kvo\") 25 -10) ((P) 1.5 90)"
    " ((F) 0.6 10) ((G) 0.9 -5) ((B) 1 5) ((x y) 3 4) ((b)) ((f c) 10 0)"
    " ((b) 10) ((p \"opp\" 2) -30))",
    "(see {T} ((f l t) 50.4 -30) ((f t l 50) 20 10) ((f r b 30) 40.3 0)"
    " ((f g l b) 12 5) ((f c t) 30 -40) ((g l) 52 3) ((f p l c) 20 -3))",
    "(sense_body {T} (view_mode low narrow) (stamina 3500.5 0.85)"
    " (speed 0.42 -37) (head_angle 25) (kick 1) (dash 2) (turn 3)"
    " (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
    " (arm (movable 9) (expires 10) (target 11.5 12) (count 13))"
    " (focus (target l 10) (count 14))"
    " (tackle (expires 15) (count 16)))",
    "(sense_body {T} (view_mode high wide) (stamina 4000 1) (speed 0 0)"
    " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
    " (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
    " (target 0 0) (count 0)) (focus (target none) (count 0))"
    " (tackle (expires 0) (count 0)))",
    "(hear {T} referee play_on)",
    "(hear {T} referee kick_off_l)",
    "(hear {T} referee goal_l_1)",
    "(hear {T} referee goalie_catch_ball_r)",
    "(hear {T} referee penalty_onfield_l)",
    "(hear {T} referee penalty_score_r)",
    "(hear {T} referee time_over)",
    "(hear {T} self \"b0123\")",
    "(hear {T} -30 our 5 \"b012345678\")",
    "(hear {T} 45 our 11 \"c\")x\")",
    "(hear {T} -30 opp \"b0123\")",
    "(hear {T} online_coach_left \"b0\")",
    "(hear {T} online_coach_right (info (6000 (true) (do our {1} (pos (rec "
    "(pt 0 0) (pt 10 10)))))))",
    "(server_param (goal_width 14.02) (player_size 0.3) (player_decay 0.4)"
    " (ball_size 0.085) (ball_decay 0.94) (kickable_margin 0.7)"
    " (visible_angle 90) (visible_distance 3) (quantize_step 0.1)"
    " (quantize_step_l 0.01) (half_time 300) (port 6000) (coach_port 6001)"
    " (olcoach_port 6002) (simulator_step 100) (send_step 150)"
    " (sense_body_step 100) (fullstate_l 0) (fullstate_r 0)"
    " (pen_max_goalie_dist_x 14) (tackle_dist 2) (tackle_exponent 6))",
    "(player_param (player_types 7) (subs_max 3)"
    " (player_speed_max_delta_min 0) (player_speed_max_delta_max 0)"
    " (stamina_inc_max_delta_factor -100) (player_decay_delta_min 0)"
    " (player_decay_delta_max 0.2) (dash_power_rate_delta_max 0)"
    " (extra_stamina_delta_max 100) (new_stamina_inc_max_delta_factor -6000))",
    "(player_type (id 3) (player_speed_max 1.2) (stamina_inc_max 45)"
    " (player_decay 0.4) (inertia_moment 5) (dash_power_rate 0.006)"
    " (player_size 0.3) (kickable_margin 0.7) (kick_rand 0.1)"
    " (extra_stamina 0) (effort_max 1) (effort_min 0.6))",
    "(change_player_type 5)",
    "(change_player_type 7 3)",
    "(ok look 12)",
    "(ok check_ball {T} goal_l)",
    "(ok change_player_type 5 3)",
    "(error unknown_command)",
    "(warning no_such_thing)",
    "(score 10 0 0)",
    "(clang (ver 8 8))",
    "(see_global {T} ((g l) -52.5 0) ((b) 1.5 -2 0.5 0.1)"
    " ((p \"kvo\" 3 goalie) 10 5 0 0 45 10) ((p \"Opp\" 2) -3 4 0.1 0 90 0))",
    "(fullstate {T} (pmode play_on) (vmode high wide) (count 1 2 3 4 5 6 7 8)"
    " (arm (movable 0) (expires 0) (target 0 0) (count 9)) (score 0 0)"
    " ((b) 1 2 0.5 -0.5)"
    " ((p l 7) -10 5 0.1 0.2 30 -20 (stamina 3500 0.9 1))"
    " ((p r 2 goalie) 40 -3 0 0 170 0 (stamina 4000 1 1)))",
    "(think)",
  };

  // The messages cut at every length.
  const int CUT_EVERYWHERE[] = { 0, 4, 5, 6, 8, 18, 25, 35, 36 };

  const char *const SENSE_BEFORE =
    "(sense_body {T} (view_mode high normal) (stamina 4000 1) (speed 0 0)"
    " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0)"
    " (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0)"
    " (target 0 0) (count 0)) (focus (target none) (count 0))"
    " (tackle (expires 0) (count 0)))";

  const int NR_MUTATIONS = 6000;

  bool isSane( double d )
  {
    return std::isfinite( d ) || d == UnknownDoubleValue;
  }

  bool isSane( VecPosition pos )
  {
    return isSane( pos.getX( ) ) && isSane( pos.getY( ) );
  }
}

class MessageRobustnessTest : public WorldModelFixture
{
protected:
  Connection                    connection;  // never connected
  std::unique_ptr<SenseHandler> sense;
  ServerSettings                ssScratch;
  std::unique_ptr<SenseHandler> paramSense;
  int                           iCycle = 1;
  int                           iFed   = 0;
  int                           iSeen  = 0;  // sees that reached the update
  std::string                   strBefore;   // the texts before the last

  MessageRobustnessTest( )
  {
    // A send alarm armed by a body sense stays far in the future, and the
    // wait for new information never blocks.
    ss.setSimulatorStep( 100000 );
    ps.setServerTimeOut( 0 );
    makeWorldModel( );
    wm( ).setTeamName( TEAM );
    sense = std::make_unique<SenseHandler>( &connection, &wm( ), &ss, &ps );
  }

  ~MessageRobustnessTest( ) override
  {
    paramSense.reset( );
    sense.reset( );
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
      paramSense = std::make_unique<SenseHandler>( &connection, &wm( ),
                                                   &ssScratch, &ps );
    }
    return paramSense.get( );
  }

  // The text in a receive buffer of the listener's size; a longer one is
  // cut as the receive would cut it.
  void analyze( const std::string &str )
  {
    std::vector<char> buf( WorldModel::MAX_MSG, '\0' );
    std::copy_n( str.begin( ),
                 std::min( str.size( ), buf.size( ) - 1 ), buf.begin( ) );
    paramHandler( buf.data( ) )->analyzeMessage( buf.data( ) );
    iFed++;
  }

  // The checks after every message.
  void expectSane( const std::string &str )
  {
    const PlayModeT pm = wm( ).getPlayMode( );
    ASSERT_TRUE( pm >= 0 && pm <= PM_ILLEGAL ) << pm << " after " << str;
    const SideT side = wm( ).getSide( );
    ASSERT_TRUE( side == SIDE_LEFT || side == SIDE_RIGHT ||
                 side == SIDE_ILLEGAL ) << side << " after " << str;
    const int iNr = wm( ).getPlayerNumber( );
    ASSERT_TRUE( iNr >= 0 && iNr <= WorldModel::MAX_TEAMMATES )
      << iNr << " after " << str;
    ASSERT_TRUE( isSane( wm( ).getAgentGlobalPosition( ) ) )
      << wm( ).getAgentGlobalPosition( ) << " after " << str
      << "\nwhich followed:" << strBefore;
    ASSERT_TRUE( isSane( wm( ).getAgentGlobalBodyAngle( ) ) )
      << wm( ).getAgentGlobalBodyAngle( ) << " after " << str;
    ASSERT_TRUE( isSane( wm( ).getBallPos( ) ) )
      << wm( ).getBallPos( ) << " after " << str
      << "\nwhich followed:" << strBefore;
    const int iType = wm( ).getHeteroPlayerType( wm( ).getAgentObjectType( ) );
    ASSERT_TRUE( iType >= -1 && iType < WorldModel::MAX_HETERO_PLAYERS )
      << iType << " after " << str;
  }

  // A body sense of a new cycle, then the text (stated at that cycle) and
  // the main thread's update, as the player's loop does it.
  // The text is cut to iCut bytes when iCut is not negative.
  void feed( const std::string &strTemplate, bool bMutated,
             message_variants::Mutator *mutator, long iCut = -1 )
  {
    senseNextCycle( );
    std::string str = message_variants::withCycle( strTemplate, iCycle );
    if( bMutated )
      str = mutator->mutate( str );
    if( iCut >= 0 && static_cast<std::size_t>( iCut ) < str.size( ) )
      str.resize( static_cast<std::size_t>( iCut ) );
    analyze( str );
    expectSane( str );
    ss.setSimulatorStep( 100000 );  // a parameter message may change it
    wm( ).waitForNewInformation( );
    wm( ).updateAll( );
    if( wm( ).getTimeLastSeen( OBJECT_BALL ) == wm( ).getCurrentTime( ) )
      iSeen++;
    expectSane( str + " (after the update)" );
    strBefore = strBefore.substr( strBefore.size( ) > 2000 ? 1000 : 0 ) +
                "\n" + str;
  }

  // The body sense of the next cycle, so that a message of that cycle
  // follows it.
  void senseNextCycle( )
  {
    iCycle++;
    analyze( message_variants::withCycle( SENSE_BEFORE, iCycle ) );
  }

  // What the error stream says while str is read and the model updated.
  std::string errorsOf( const std::string &str )
  {
    testing::internal::CaptureStderr( );
    analyze( str );
    ss.setSimulatorStep( 100000 );
    wm( ).takeReceivedMessages( );
    wm( ).updateAll( );
    return testing::internal::GetCapturedStderr( );
  }

  void feedAs( const std::string &str )
  {
    analyze( message_variants::withCycle( str, iCycle ) );
    ss.setSimulatorStep( 100000 );
    wm( ).takeReceivedMessages( );
    wm( ).updateAll( );
    expectSane( str );
  }

  // A new agent, with a world model of its own, admitted by the reply str:
  // an agent once admitted takes no reply that gives it another side or
  // number.
  void joinAsNewAgent( const std::string &str )
  {
    paramSense.reset( );
    sense.reset( );
    makeWorldModel( );
    wm( ).setTeamName( TEAM );
    sense = std::make_unique<SenseHandler>( &connection, &wm( ), &ss, &ps );
    feedAs( str );
  }
};

TEST_F( MessageRobustnessTest, CutAtEveryLength )
{
  testing::internal::CaptureStderr( );
  feedAs( "(init l 7 play_on)" );
  for( int iIndex : CUT_EVERYWHERE )
  {
    // (the cycle keeps its length within the loop)
    const std::size_t iLength =
      message_variants::withCycle( CORPUS[iIndex], iCycle + 1 ).size( );
    for( std::size_t k = 0; k <= iLength && !HasFatalFailure( ); k++ )
      feed( CORPUS[iIndex], false, nullptr, static_cast<long>( k ) );
  }
  testing::internal::GetCapturedStderr( );
  EXPECT_GT( iFed, 1000 );
  // the uncut and the long enough cut sees did reach the update
  EXPECT_GT( iSeen, 50 );
}

TEST_F( MessageRobustnessTest, MutatedMessagesOfEveryHead )
{
  message_variants::Mutator mutator( 20240611u );
  testing::internal::CaptureStderr( );
  const int iCorpus = static_cast<int>( sizeof( CORPUS ) / sizeof( CORPUS[0] ) );
  for( int i = 0; i < NR_MUTATIONS && !HasFatalFailure( ); i++ )
  {
    // every few messages a new agent joins, so that the later ones meet a
    // player with a side and a number, on either side
    if( i % 50 == 0 )
      joinAsNewAgent( i % 100 == 0 ? "(init l 7 play_on)"
                                   : "(init r 3 play_on)" );
    feed( CORPUS[i % iCorpus], true, &mutator );
  }
  testing::internal::GetCapturedStderr( );
}

TEST_F( MessageRobustnessTest, SpecialNumbersInEveryValue )
{
  testing::internal::CaptureStderr( );
  feedAs( "(init l 7 play_on)" );
  // each number of each message in turn replaced by each special number
  const auto &numbers = message_variants::specialNumbers( );
  std::size_t iNumber = 0;
  for( const char *strTemplate : CORPUS )
  {
    const std::size_t iSpans = message_variants::numberSpans(
      message_variants::withCycle( strTemplate, iCycle + 1 ) ).size( );
    for( std::size_t s = 0; s < iSpans && !HasFatalFailure( ); s++ )
      for( int r = 0; r < 3; r++ )
      {
        // (the cycle is replaced too: the see then meets no body sense)
        std::string str =
          message_variants::withCycle( strTemplate, iCycle + 1 );
        const auto spans = message_variants::numberSpans( str );
        if( s < spans.size( ) )
          str.replace( spans[s].first, spans[s].second,
                       numbers[iNumber++ % numbers.size( )] );
        feed( str, false, nullptr );
      }
  }
  testing::internal::GetCapturedStderr( );
}

TEST_F( MessageRobustnessTest, FullBuffersBlankAndEmptyTexts )
{
  testing::internal::CaptureStderr( );
  for( int iJoin = 0; iJoin < 2 && !HasFatalFailure( ); iJoin++ )
  {
    if( iJoin == 1 )
      feedAs( "(init l 7 play_on)" );
    for( const std::string &str : message_variants::fullBufferTemplates( ) )
    {
      feed( str, false, nullptr );
      if( HasFatalFailure( ) )
        break;
    }
    for( const std::string &str : message_variants::blankTexts( ) )
    {
      feed( str, false, nullptr );
      if( HasFatalFailure( ) )
        break;
    }
  }
  testing::internal::GetCapturedStderr( );
}

// With full state on, the listener parses the body sense itself.
TEST_F( MessageRobustnessTest, MutatedMessagesWithFullStateOn )
{
  ss.setValue( "fullstate_l", "true" );
  ss.setValue( "fullstate_r", "true" );
  message_variants::Mutator mutator( 77u );
  testing::internal::CaptureStderr( );
  feedAs( "(init l 7 play_on)" );
  const int iCorpus = static_cast<int>( sizeof( CORPUS ) / sizeof( CORPUS[0] ) );
  for( int i = 0; i < 600 && !HasFatalFailure( ); i++ )
  {
    if( i % 50 == 0 )
      joinAsNewAgent( i % 100 == 0 ? "(init l 7 play_on)"
                                   : "(init r 2 play_on)" );
    feed( CORPUS[i % iCorpus], true, &mutator );
  }
  testing::internal::GetCapturedStderr( );
}

// A body sense and a see of a cycle far ahead of the last one: taken, the
// model's clock would stand far ahead of the real cycles. They are dropped
// with one line each, and the next real cycle is updated at once.
TEST_F( MessageRobustnessTest, CycleFarAheadDoesNotSilenceThePlayer )
{
  const int   iBase  = 1000000;
  const char *strSee = "(see {T} ((f c) 10.5 -20) ((b) 5.5 10 0.1 -0.2))";
  feedAs( "(init l 7 play_on)" );
  const struct
  {
    int  iCycle;
    bool bUpdated;
  } cases[] = {
    { iBase, true },     { iBase + 1000000, false },
    { iBase + 1, true }, { iBase + 52, false },  // 51 ahead
    { iBase + 2, true },
  };
  for( const auto &c : cases )
  {
    testing::internal::CaptureStderr( );
    analyze( message_variants::withCycle( SENSE_BEFORE, c.iCycle ) );
    analyze( message_variants::withCycle( strSee, c.iCycle ) );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    wm( ).takeReceivedMessages( );
    EXPECT_EQ( c.bUpdated, wm( ).updateAll( ) ) << c.iCycle;
    if( c.bUpdated )
    {
      EXPECT_EQ( "", strErr ) << c.iCycle;
      EXPECT_EQ( Time( c.iCycle, 0 ), wm( ).getCurrentTime( ) );
      EXPECT_EQ( Time( c.iCycle, 0 ), wm( ).getTimeLastSeen( OBJECT_BALL ) );
    }
    else
    {
      EXPECT_NE( std::string::npos,
                 strErr.find( "(SenseHandler::analyzeSenseMessage) cycle far "
                              "ahead of the last one" ) )
        << strErr;
      EXPECT_EQ( 2, std::count( strErr.begin( ), strErr.end( ), '\n' ) )
        << strErr;  // the sense's line and the see's
    }
  }
}

using message_variants::repeated;

// One bad message writes a bounded report on the error stream, however many
// newlines or bad entries it holds: one line for a refused message, one for
// each kind of bad entry of a see (the first one and the number of the
// others), a few lines and one count line for a parameter message. The
// message after it is reported again.
TEST_F( MessageRobustnessTest, OneBadMessageWritesABoundedReport )
{
  const std::string strLines    = repeated( "\n", 3000 );
  const int         iParamLines = GENERIC_VALUES_MAX_ERRORS + 1;
  std::string       strRefused  = "(server_param";
  for( const char *strKey :
       { "goal_width", "player_size", "player_decay", "player_rand",
         "player_weight", "player_speed_max", "player_accel_max",
         "stamina_max", "stamina_inc_max", "recover_min" } )
    strRefused += std::string( " (" ) + strKey + " nan)";
  strRefused += ")";
  const struct
  {
    std::string strMsg;     // stated at the cycle of the body sense before
    const char *strReport;  // in the report
    int         iMaxLines;
  } cases[] = {
    { "(sense_body x" + strLines + ")", "sense_body without a cycle: (", 1 },
    { "(sense_body {T} (view_mode x" + strLines + ")",
      "unknown view mode: (", 1 },
    { "(sense_body {T} (view_mode high normal) (stamina 99999999 1)" +
      strLines + ")", "value out of range: (", 1 },
    { "(see x" + strLines + ")", "see without a cycle: (", 1 },
    { "(see {T}" + repeated( " ((b) 1 0 1 1 1)", 250 ) + ")",
      "wrong param nr 3 (and 249 more in this message)", 1 },
    { "(see {T}" + repeated( " ((z) 1 1)", 400 ) + ")",
      "Unknown msg: (z) 1 1) ((z) 1 1)", 1 },
    { "(see {T}" + repeated( " ((z) 1 1)", 400 ) + ")",
      "(and 399 more in this message)", 1 },
    { "(see {T}" + repeated( " ((z) 1 1) ((b) 1 0 1 1 1)", 150 ) + ")",
      "wrong param nr 3 (and 149 more in this message)", 2 },
    { "(see {T}" + repeated( " ((p) 1 1)", 300 ) + " ((p",
      "cut object name: (p", 1 },
    // (read by the listener and by the model's update of the see)
    { "(see_global {T}" + repeated( " ((z) 1 1 0 0)", 60 ) + ")",
      "(and 59 more in this message)", 2 },
    { "(see_global {T} ((b) x" + strLines + ")", "cut or malformed: (", 1 },
    { "(fullstate x" + strLines + ")", "no cycle: (", 1 },
    { "(fullstate {T} (pmode play_on) (vmode high wide)"
      " (count 1 2 3 4 5 6 7 8) (arm (movable 0) (expires 0) (target 0 0)"
      " (count 9)) (score 0 0) ((b) 1 2 0.5 -0.5)" +
      repeated( " ((z) 1 2 3 4 5 6 (stamina 1 1 1))", 60 ) + ")",
      "(and 59 more in this message)", 2 },
    { "(hear {T} 30 our x" + strLines + ")",
      "no sender number: 30 our x?", 1 },
    { "(hear x" + strLines + ")", "hear without a cycle: (", 1 },
    { "(player_type x" + strLines + ")", "no type id: (", 1 },
    { "(player_type (id 1)" + strLines + ")", "player_speed_max: (", 1 },
    { "(server_param)", "7  error finding goal_width", iParamLines },
    { "(server_param)", "server_param: 87 more faults not told", iParamLines },
    { "(player_param)", "player_param: 16 more faults not told", iParamLines },
    { "(server_param (goal_width nan" + repeated( "\n", 100 ) + "))",
      "value 'nan???", iParamLines },
    // the values first, then the keys missing
    { strRefused, "value 'nan' for 'goal_width' is not a finite number",
      iParamLines },
    { strRefused, "value 'nan' for 'player_weight'", iParamLines },
    { strRefused, "server_param: 87 more faults not told", iParamLines },
    { "(player_param (pt_max 0" + strLines + "))", "pt_max: (",
      iParamLines + 1 },
    { "(ok check_ball x" + strLines + ")", "no cycle: (", 1 },
  };
  feedAs( "(init l 7 play_on)" );
  for( const auto &c : cases )
  {
    senseNextCycle( );
    const std::string strMsg = message_variants::withCycle( c.strMsg, iCycle );
    const std::string strErr = errorsOf( strMsg );
    message_variants::expectBoundedReport( strMsg, strErr, c.strReport,
                                           c.iMaxLines );
  }
}

// A see of the longest size the receive keeps whose end cuts a player's
// name short, in or just after the team name: the name is told as cut, in
// one line, and nothing past the end of the text is read (a sanitizer
// build shows such a read).
TEST_F( MessageRobustnessTest, SeeCutInsideAPlayerNameAtTheBufferEnd )
{
  feedAs( "(init l 7 play_on)" );
  for( std::size_t iLength : message_variants::FULL_BUFFER_LENGTHS )
    for( const std::string &strEnd : message_variants::cutPlayerNames( TEAM ) )
    {
      senseNextCycle( );
      const std::string strMsg = message_variants::endingIn(
        "(see " + std::to_string( iCycle ), " ((b) 5.5 10)", " ((b) 5.5 1)",
        strEnd, iLength );
      ASSERT_EQ( iLength, strMsg.size( ) );
      const std::string strErr = errorsOf( strMsg );
      message_variants::expectBoundedReport( strMsg, strErr,
                                             "cut object name: (p", 1 );
      EXPECT_EQ( wm( ).getCurrentTime( ), wm( ).getTimeLastSeen( OBJECT_BALL ) )
        << iLength << " " << strEnd;
    }
}
