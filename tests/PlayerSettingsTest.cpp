// Player settings: every key through the registry and its typed accessors,
// the defaults, and the refusal of a negative interception horizon.

#include "PlayerSettings.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Ties one key of the settings file to the kind and default expected of it and to its typed
// accessors, so that a single loop can check every setting from both sides. Integer settings
// travel as double too, which holds any int exactly.
struct SettingRow
{
  const char                                     *strKey;
  GenericValueKind                                kind;
  double                                          dDefault;
  std::function<double( const PlayerSettings & )> get;
  std::function<bool( PlayerSettings &, double )> set;
};

// The stem is pasted into the accessor names: ConeWidth becomes getConeWidth and setConeWidth. A
// misspelt stem therefore fails to compile instead of failing a test.
#define ROW_D( key, def, stem )                                              \
  { key, GENERIC_VALUE_DOUBLE, def,                                          \
    []( const PlayerSettings &s ) { return s.get##stem( ); },                \
    []( PlayerSettings &s, double v ) { return s.set##stem( v ); } }
// As ROW_D, but the setter cuts the double to an int, so a test value for such a row has to be a
// whole number.
#define ROW_I( key, def, stem )                                              \
  { key, GENERIC_VALUE_INTEGER, def,                                         \
    []( const PlayerSettings &s ) { return double( s.get##stem( ) ); },      \
    []( PlayerSettings &s, double v ) { return s.set##stem( int( v ) ); } }

// All settings in file order.
const std::vector<SettingRow> &settingRows( )
{
  // Static, so the rows are built once and the returned reference stays valid. The order counts:
  // RegistersAllKeysInFileOrder compares it with the order in which show prints.
  static const std::vector<SettingRow> rows = {
  ROW_D( "player_conf_thr", 0.88, PlayerConfThr ),
  ROW_D( "player_high_conf_thr", 0.92, PlayerHighConfThr ),
  ROW_D( "ball_conf_thr", 0.9, BallConfThr ),
  ROW_D( "player_dist_tolerance", 7.5, PlayerDistTolerance ),
  ROW_D( "player_when_to_turn", 7, PlayerWhenToTurnAngle ),
  ROW_D( "player_when_to_kick", 0.85, PlayerWhenToKick ),
  ROW_I( "player_when_to_intercept", 30, PlayerWhenToIntercept ),
  ROW_D( "clear_ball_dist", 5, ClearBallDist ),
  ROW_D( "clear_ball_opp_max_dist", 30, ClearBallOppMaxDist ),
  ROW_D( "clear_ball_side_angle", 17, ClearBallToSideAngle ),
  ROW_D( "cone_width", 0.5, ConeWidth ),
  ROW_D( "pass_end_speed", 1.2, PassEndSpeed ),
  ROW_D( "fast_pass_end_speed", 1.8, FastPassEndSpeed ),
  ROW_D( "pass_extra_x", 0, PassExtraX ),
  ROW_D( "wait_no_see", 0.61, FractionWaitNoSee ),
  ROW_D( "wait_see_begin", 0.7, FractionWaitSeeBegin ),
  ROW_D( "wait_see_end", 0.85, FractionWaitSeeEnd ),
  ROW_D( "mark_distance", 5, MarkDistance ),
  ROW_D( "strat_area_radius", 5, StratAreaRadius ),
  ROW_D( "shoot_risk_prob", 0.88, ShootRiskProbability ),
  ROW_I( "cycles_catch_wait", 20, CyclesCatchWait ),
  ROW_I( "server_time_out", 9, ServerTimeOut ),
  ROW_D( "dribble_ang_thr", 20, DribbleAngThr ),
  ROW_D( "turn_with_ball_ang_thr", 45, TurnWithBallAngThr ),
  ROW_D( "turn_with_ball_freeze_thr", 0.2, TurnWithBallFreezeThr ),
  ROW_I( "initial_formation", 2, InitialFormation ),
  ROW_D( "max_y_percentage", 0.8, MaxYPercentage ),
  ROW_I( "current_server", -1, CurrentServer ),
  };
  return rows;
}

// The row index makes the values differ: row 0, a double, gets 100.5 and row 6, an integer, gets
// 106.
double testValueOfKind( const SettingRow &row, std::size_t i )
{
  return row.kind == GENERIC_VALUE_INTEGER ? 100.0 + double( i ) : 100.5 + double( i );
}

// The same value when it lies in the key's range, else a distinct value
// within that range and not the default.
double testValue( const SettingRow &row, std::size_t i )
{
  const double         d     = testValueOfKind( row, i );
  // A fresh object, needed only to ask for the key's range; the settings under test are not
  // touched.
  const PlayerSettings settings;
  const GenericValueT *value = settings.getValuePtr( row.strKey );
  // Without a registered value there is no range to fit into, so the plain value is returned.
  if( value == nullptr || row.kind == GENERIC_VALUE_BOOLEAN ||
      row.kind == GENERIC_VALUE_STRING )
    return d;
  const GenericValueRange range = value->getRange( );
  if( d >= range.dMin && d <= range.dMax )
    return d;
  // Integers have to move in steps of one. A double falls through to the fraction (i + 1) / 256 of
  // its range instead: in a range of 0 to 1, row 0 gives 0.00390625, rounded to 0.004.
  if( row.kind == GENERIC_VALUE_INTEGER )
  {
    // Both ends belong to the range, hence the + 1. The value counts down from the maximum and
    // wraps around: with a range of 1 to 11 and i = 25 the span is 11, the remainder 3 and the
    // result 8.
    const double dSpan = range.dMax - range.dMin + 1.0;
    double       dInt  = range.dMax - std::fmod( double( i ), dSpan );
    // The default would prove nothing, as a write that was lost would look the same. The value
    // steps down, or up when it is already the minimum.
    if( dInt == row.dDefault )
      dInt = dInt > range.dMin ? dInt - 1.0 : dInt + 1.0;
    return dInt;
  }
  // three decimals, which the text of the value keeps exactly
  return std::round( ( range.dMin + ( range.dMax - range.dMin ) *
                                      double( i + 1 ) / 256.0 ) * 1000.0 ) /
         1000.0;
}

// std::to_string writes six decimals, so 100.5 becomes "100.500000", while an integer gets no
// decimal point. TypedSettersReachTheRegistry compares this text with that of getValue character
// by character.
std::string asText( const SettingRow &row, double dValue )
{
  return row.kind == GENERIC_VALUE_DOUBLE ? std::to_string( dValue )
                                          : std::to_string( int( dValue ) );
}

// Runs the settings reader on a real file. Settings carry over from one read to the next within a
// test, while the path and the error text are those of the latest read.
class PlayerSettingsFile : public ::testing::Test
{
protected:
  PlayerSettings ps;
  std::string    strFile;
  std::string    strErr;
  // the files of the test, removed when it passed
  const TempDir  dir{ "kvo-player-settings", ::testing::Test::HasFailure };

  bool read( const std::string &strContents )
  {
    // Named after the running test. The path is kept because the reader's messages quote it.
    strFile = dir.write(
      std::string( "PlayerSettingsTest_" ) +
        ::testing::UnitTest::GetInstance( )->current_test_info( )->name( ) +
        ".conf",
      strContents );
    ::testing::internal::CaptureStderr( );
    // The result is held back until the capture has ended; returning here directly would leave
    // stderr captured.
    const bool bResult = ps.readValues( strFile.c_str( ), ":" );
    strErr = ::testing::internal::GetCapturedStderr( );
    return bResult;
  }
};
} // namespace

TEST( PlayerSettingsTable, RegistersAllKeysInFileOrder )
{
  const PlayerSettings ps;
  EXPECT_STREQ( "PlayerSettings", ps.getClassName( ) );
  ASSERT_EQ( 28, ps.getValuesTotal( ) );

  std::ostringstream out;
  ps.show( out, ":" );
  std::istringstream in( out.str( ) );
  std::vector<std::string> shown, expected;
  // A line without a colon is kept whole, since substr accepts npos as a length, and then shows up
  // in the comparison.
  for( std::string strLine; std::getline( in, strLine ); )
    shown.push_back( strLine.substr( 0, strLine.find( ':' ) ) );
  for( const SettingRow &row : settingRows( ) )
    expected.push_back( row.strKey );
  EXPECT_EQ( expected, shown );
}

TEST( PlayerSettingsTable, DefaultsAndKinds )
{
  const PlayerSettings ps;
  for( const SettingRow &row : settingRows( ) )
  {
    SCOPED_TRACE( row.strKey );
    EXPECT_DOUBLE_EQ( row.dDefault, row.get( ps ) );
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE( nullptr, ps.getValuePtr( row.strKey ) );
    EXPECT_EQ( row.kind, ps.getValuePtr( row.strKey )->getType( ) );
  }
  EXPECT_EQ( 9, ps.getServerTimeOut( ) );
  EXPECT_EQ( 2, ps.getInitialFormation( ) );
}

// All keys are written before any is read back, so a key that lands in another's member is noticed
// when their test values differ.
TEST( PlayerSettingsTable, RegistryWritesReachTheTypedGetters )
{
  PlayerSettings ps;
  const std::vector<SettingRow> &rows = settingRows( );
  for( std::size_t i = 0; i < rows.size( ); ++i )
  {
    const std::string strText = asText( rows[i], testValue( rows[i], i ) );
    ASSERT_TRUE( ps.setValue( rows[i].strKey, strText.c_str( ) ) ) << rows[i].strKey;
  }
  for( std::size_t i = 0; i < rows.size( ); ++i )
    EXPECT_DOUBLE_EQ( testValue( rows[i], i ), rows[i].get( ps ) ) << rows[i].strKey;
}

// The opposite direction: values go in through the typed setters and come out as the registry's
// text.
TEST( PlayerSettingsTable, TypedSettersReachTheRegistry )
{
  PlayerSettings ps;
  const std::vector<SettingRow> &rows = settingRows( );
  for( std::size_t i = 0; i < rows.size( ); ++i )
    EXPECT_TRUE( rows[i].set( ps, testValue( rows[i], i ) ) ) << rows[i].strKey;

  std::string strValue;
  for( std::size_t i = 0; i < rows.size( ); ++i )
    EXPECT_EQ( asText( rows[i], testValue( rows[i], i ) ),
               ps.getValue( rows[i].strKey, strValue ) ) << rows[i].strKey;
}

// The two ways in refuse separately, each with its own message: the registry by the key's range,
// the typed setter under its own name. Neither may disturb the default of 30, and 0 is still
// accepted.
TEST( PlayerSettingsWhenToIntercept, NegativeNumberIsRefused )
{
  PlayerSettings ps;
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( ps.setValue( "player_when_to_intercept", "-3" ) );
  EXPECT_FALSE( ps.setPlayerWhenToIntercept( -1 ) );
  const std::string strErr = ::testing::internal::GetCapturedStderr( );
  EXPECT_EQ( 30, ps.getPlayerWhenToIntercept( ) );
  EXPECT_NE( std::string::npos,
             strErr.find( "(GenericValueT::setValue) value '-3' for "
                          "'player_when_to_intercept' is outside its range" ) );
  EXPECT_NE( std::string::npos,
             strErr.find( "(PlayerSettings::setPlayerWhenToIntercept)" ) );

  EXPECT_TRUE( ps.setValue( "player_when_to_intercept", "0" ) );
  EXPECT_EQ( 0, ps.getPlayerWhenToIntercept( ) );
  EXPECT_TRUE( ps.setPlayerWhenToIntercept( 12 ) );
  EXPECT_EQ( 12, ps.getPlayerWhenToIntercept( ) );
}

TEST_F( PlayerSettingsFile, NegativeWhenToInterceptLineFailsAndKeepsTheOldValue )
{
  EXPECT_FALSE( read( "player_when_to_intercept : 20\n"
                      "player_when_to_intercept : -5\n"
                      "server_time_out : 4\n" ) );
  // 20 and not the default 30: the refused line keeps what the line before it had set, and the
  // line after it is still read.
  EXPECT_EQ( 20, ps.getPlayerWhenToIntercept( ) );
  EXPECT_EQ( 4, ps.getServerTimeOut( ) );
  EXPECT_NE( std::string::npos,
             strErr.find( "value '-5' for 'player_when_to_intercept' is outside "
                          "its range 0 to 1000" ) );
  // the refusal is the only line of the faulty line
  EXPECT_EQ( std::string::npos, strErr.find( "linenr 2,  error in" ) ) << strErr;
}

// An unknown key makes the read return false, yet the settings on either side of it are stored.
TEST_F( PlayerSettingsFile, ServerKeyFailsWithTheLineMessage )
{
  EXPECT_FALSE( read( "initial_formation : 4\n"
                      "goal_width : 20\n"
                      "wait_see_end : 0.8\n" ) );
  EXPECT_EQ( 4, ps.getInitialFormation( ) );
  EXPECT_DOUBLE_EQ( 0.8, ps.getFractionWaitSeeEnd( ) );
  // Compared as a whole, so any further output fails the test. The quoted line has a blank in
  // place of the separator, which with the blanks around it makes three.
  EXPECT_EQ( "(GenericValues::readValues) '" + strFile +
                 "' linenr 2,  error in 'goal_width   20'\n",
             strErr );
}
