// Server settings: every key through the registry and its typed accessors,
// the defaults, the maximal kick distance and the heterogeneous player type.

#include "ServerSettings.h"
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
// Checks that ServerSettings gives the same values through its text registry and its typed
// accessors, using one table of rows that pair a key with its kind, default, getter and setter.
// The table tests walk these rows: testValue picks a value for each row, asText turns it into
// registry text, and values written on one side are read back on the other. Row order matters,
// because it is compared with the registration order and the row index goes into the test values.
// The later tests cover the log file text, the derived maximal kick distance and the defaults and
// printing of HeteroPlayerSettings.
struct SettingRow
{
  const char                                     *strKey;
  GenericValueKind                                kind;
  // Held as a double for every kind, so that one loop can compare all rows; booleans are stored as
  // 0 or 1.
  double                                          dDefault;
  std::function<double( const ServerSettings & )> get;
  // Takes a double as well and converts it to the setter's own type; the result is the setter's
  // success flag.
  std::function<bool( ServerSettings &, double )> set;
};

// The stem is pasted onto get and set, so it must match the accessor name exactly, which can
// differ from the key: pen_goalie_max_dist_x goes with PenMaxGoalieDistX. A wrong stem that still
// names an existing accessor compiles and shows up only in the table tests.
#define ROW_D( key, def, stem )                                              \
  { key, GENERIC_VALUE_DOUBLE, def,                                          \
    []( const ServerSettings &s ) { return s.get##stem( ); },                \
    []( ServerSettings &s, double v ) { return s.set##stem( v ); } }
// The int conversion truncates, which loses nothing here because testValue gives whole numbers to
// integer rows.
#define ROW_I( key, def, stem )                                              \
  { key, GENERIC_VALUE_INTEGER, def,                                         \
    []( const ServerSettings &s ) { return double( s.get##stem( ) ); },      \
    []( ServerSettings &s, double v ) { return s.set##stem( int( v ) ); } }
// Booleans travel as 1.0 and 0.0, and any nonzero value sets true.
#define ROW_B( key, def, stem )                                              \
  { key, GENERIC_VALUE_BOOLEAN, double( def ),                               \
    []( const ServerSettings &s ) { return s.get##stem( ) ? 1.0 : 0.0; },    \
    []( ServerSettings &s, double v ) { return s.set##stem( v != 0 ); } }

// Every numeric and boolean setting in file order ("log_file", the only
// string, is tested on its own).
const std::vector<SettingRow> &settingRows( )
{
  // Built once on the first call and then shared by reference. Inserting a row shifts the index of
  // those behind it and so changes their test values, which is harmless because writer and checker
  // both derive the value from the same index.
  static const std::vector<SettingRow> rows = {
  ROW_D( "goal_width", 14.02, GoalWidth ),
  ROW_D( "player_size", 0.3, PlayerSize ),
  ROW_D( "player_decay", 0.4, PlayerDecay ),
  ROW_D( "player_rand", 0.1, PlayerRand ),
  ROW_D( "player_weight", 60, PlayerWeight ),
  ROW_D( "player_speed_max", 1.2, PlayerSpeedMax ),
  ROW_D( "player_accel_max", 1, PlayerAccelMax ),
  ROW_D( "stamina_max", 4000, StaminaMax ),
  ROW_D( "stamina_inc_max", 45, StaminaIncMax ),
  ROW_D( "recover_dec_thr", 0.3, RecoverDecThr ),
  ROW_D( "recover_dec", 0.002, RecoverDec ),
  ROW_D( "recover_min", 0.5, RecoverMin ),
  ROW_D( "effort_dec_thr", 0.3, EffortDecThr ),
  ROW_D( "effort_dec", 0.005, EffortDec ),
  ROW_D( "effort_inc_thr", 0.6, EffortIncThr ),
  ROW_D( "effort_inc", 0.01, EffortInc ),
  ROW_D( "effort_min", 0.6, EffortMin ),
  ROW_I( "hear_max", 2, HearMax ),
  ROW_I( "hear_inc", 1, HearInc ),
  ROW_I( "hear_decay", 2, HearDecay ),
  ROW_D( "inertia_moment", 5, InertiaMoment ),
  ROW_I( "sense_body_step", 100, SenseBodyStep ),
  ROW_D( "catchable_area_l", 2, CatchableAreaL ),
  ROW_D( "catchable_area_w", 1, CatchableAreaW ),
  ROW_D( "catch_probability", 1, CatchProbability ),
  ROW_I( "catch_ban_cycle", 5, CatchBanCycle ),
  ROW_I( "goalie_max_moves", 2, GoalieMaxMoves ),
  ROW_D( "ball_size", 0.085, BallSize ),
  ROW_D( "ball_decay", 0.94, BallDecay ),
  ROW_D( "ball_rand", 0.05, BallRand ),
  ROW_D( "ball_weight", 0.2, BallWeight ),
  ROW_D( "ball_speed_max", 2.7, BallSpeedMax ),
  ROW_D( "ball_accel_max", 2.7, BallAccelMax ),
  ROW_D( "wind_force", 0, WindForce ),
  ROW_D( "wind_dir", 0, WindDir ),
  ROW_D( "wind_rand", 0, WindRand ),
  ROW_B( "wind_random", false, WindRandom ),
  ROW_D( "kickable_margin", 0.7, KickableMargin ),
  ROW_D( "ckick_margin", 1, CkickMargin ),
  ROW_D( "dash_power_rate", 0.006, DashPowerRate ),
  ROW_D( "kick_power_rate", 0.027, KickPowerRate ),
  ROW_D( "kick_rand", 0, KickRand ),
  ROW_D( "visible_angle", 90, VisibleAngle ),
  ROW_D( "audio_cut_dist", 50, AudioCutDist ),
  ROW_D( "quantize_step", 0.1, QuantizeStep ),
  ROW_D( "quantize_step_l", 0.01, QuantizeStepL ),
  ROW_I( "maxpower", 100, MaxPower ),
  ROW_I( "minpower", -100, MinPower ),
  ROW_I( "maxmoment", 180, MaxMoment ),
  ROW_I( "minmoment", -180, MinMoment ),
  ROW_I( "maxneckmoment", 180, MaxNeckMoment ),
  ROW_I( "minneckmoment", -180, MinNeckMoment ),
  ROW_I( "maxneckang", 90, MaxNeckAng ),
  ROW_I( "minneckang", -90, MinNeckAng ),
  ROW_I( "port", 6000, Port ),
  ROW_I( "coach_port", 6001, CoachPort ),
  ROW_I( "ol_coach_port", 6002, OlCoachPort ),
  ROW_I( "say_coach_cnt_max", 128, SayCoachCntMax ),
  ROW_I( "say_coach_msg_size", 128, SayCoachMsgSize ),
  ROW_I( "clang_win_size", 300, ClangWinSize ),
  ROW_I( "clang_define_win", 1, ClangDefineWin ),
  ROW_I( "clang_meta_win", 1, ClangMetaWin ),
  ROW_I( "clang_advice_win", 1, ClangAdviceWin ),
  ROW_I( "clang_info_win", 1, ClangInfoWin ),
  ROW_I( "clang_mess_delay", 50, ClangMessDelay ),
  ROW_I( "clang_mess_per_cycle", 1, ClangMessPerCycle ),
  ROW_I( "send_vi_step", 100, SendViStep ),
  ROW_I( "simulator_step", 100, SimulatorStep ),
  ROW_I( "send_step", 150, SendStep ),
  ROW_I( "recv_step", 10, RecvStep ),
  ROW_I( "half_time", 300, HalfTime ),
  ROW_I( "drop_ball_time", 200, DropBallTime ),
  ROW_I( "say_msg_size", 512, SayMsgSize ),
  ROW_B( "use_offside", true, UseOffside ),
  ROW_D( "offside_active_area_size", 5, OffsideActiveAreaSize ),
  ROW_B( "forbid_kick_off_offside", true, ForbidKickOffOffside ),
  ROW_D( "offside_kick_margin", 9.15, OffsideKickMargin ),
  ROW_B( "verbose", false, Verbose ),
  ROW_I( "record_version", 3, RecordVersion ),
  ROW_B( "record_log", true, RecordLog ),
  ROW_B( "send_log", true, SendLog ),
  ROW_B( "log_times", false, LogTimes ),
  ROW_B( "synch_mode", false, SynchMode ),
  ROW_B( "fullstate_l", false, FullStateLeft ),
  ROW_B( "fullstate_r", false, FullStateRight ),
  ROW_I( "player_types", 7, PlayerTypes ),
  ROW_I( "subs_max", 3, SubsMax ),
  ROW_D( "player_speed_max_delta_min", 0, PlayerSpeedMaxDeltaMin ),
  ROW_D( "player_speed_max_delta_max", 0, PlayerSpeedMaxDeltaMax ),
  ROW_D( "stamina_inc_max_delta_factor", 0, StaminaIncMaxDeltaFactor ),
  ROW_D( "player_decay_delta_min", 0, PlayerDecayDeltaMin ),
  ROW_D( "player_decay_delta_max", 0.2, PlayerDecayDeltaMax ),
  ROW_D( "inertia_moment_delta_factor", 25, InertiaMomentDeltaFactor ),
  ROW_D( "dash_power_rate_delta_min", 0, DashPowerRateDeltaMin ),
  ROW_D( "dash_power_rate_delta_max", 0, DashPowerRateDeltaMax ),
  ROW_D( "player_size_delta_factor", -100, PlayerSizeDeltaFactor ),
  ROW_D( "kickable_margin_delta_min", 0, KickableMarginDeltaMin ),
  ROW_D( "kickable_margin_delta_max", 0.2, KickableMarginDeltaMax ),
  ROW_D( "kick_rand_delta_factor", 0.5, KickRandDeltaFactor ),
  ROW_D( "extra_stamina_delta_min", 0, ExtraStaminaDeltaMin ),
  ROW_D( "extra_stamina_delta_max", 100, ExtraStaminaDeltaMax ),
  ROW_D( "effort_max_delta_factor", -0.002, EffortMaxDeltaFactor ),
  ROW_D( "effort_min_delta_factor", -0.002, EffortMinDeltaFactor ),
  ROW_D( "new_dash_power_rate_delta_min", 0, NewDashPowerRateDeltaMin ),
  ROW_D( "new_dash_power_rate_delta_max", 0.002, NewDashPowerRateDeltaMax ),
  ROW_D( "new_stamina_inc_max_delta_factor", -100000, NewStaminaIncMaxDeltaFactor ),
  ROW_D( "pen_dist_x", 11, PenDistX ),
  ROW_D( "pen_goalie_max_dist_x", 4, PenMaxGoalieDistX ),
  ROW_B( "pen_allow_mult_kicks", false, PenAllowMultKicks ),
  ROW_D( "tackle_dist", 2, TackleDist ),
  ROW_D( "tackle_back_dist", 0.5, TackleBackDist ),
  ROW_D( "tackle_width", 1, TackleWidth ),
  ROW_D( "tackle_exponent", 6, TackleExponent ),
  ROW_I( "tackle_cycles", 10, TackleCycles ),
  ROW_D( "tackle_power_rate", 0.027, TacklePowerRate ),
  ROW_D( "effort_max", 1, EffortMax ),
  ROW_I( "slow_down_factor", 1, SlowDownFactor ),
  ROW_D( "visible_distance", 3, VisibleDistance ),
  ROW_D( "extra_stamina", 0, ExtraStamina ),
  ROW_D( "dMaximalKickDist", 1.085, MaximalKickDist ),
  };
  return rows;
}

// All 121 keys in file order.
std::vector<std::string> allKeys( )
{
  std::vector<std::string> keys;
  for( const SettingRow &row : settingRows( ) )
  {
    keys.push_back( row.strKey );
    // The string setting log_file has no row, so it is inserted here at its registered place,
    // directly behind log_times. Moving log_times in the table moves log_file with it.
    if( keys.back( ) == "log_times" )
      keys.push_back( "log_file" );
  }
  return keys;
}

bool isMaximalKickDist( const SettingRow &row )
{
  // Builds a string so that the text is compared; comparing the two char pointers would test
  // addresses instead.
  return std::string( row.strKey ) == "dMaximalKickDist";
}

// A value for row i that differs from its default and from every other row.
double testValueOfKind( const SettingRow &row, std::size_t i )
{
  // A boolean can only be flipped from its default. Numbers take 100 plus the index, with an extra
  // half for doubles, so integer and double rows cannot meet: row 3 gives 103 or 103.5.
  switch( row.kind )
  {
    case GENERIC_VALUE_BOOLEAN: return row.dDefault != 0 ? 0.0 : 1.0;
    case GENERIC_VALUE_INTEGER: return 100.0 + double( i );
    default:                    return 100.5 + double( i );
  }
}

// The same value when it lies in the key's range, else a distinct value
// within that range and not the default.
double testValue( const SettingRow &row, std::size_t i )
{
  const double         d     = testValueOfKind( row, i );
  // A fresh object is used only to look up the key's permitted range, so the settings under test
  // are not touched.
  const ServerSettings settings;
  const GenericValueT *value = settings.getValuePtr( row.strKey );
  // Without a registered value there is no range to respect, and a flipped boolean is already
  // valid, so the first choice stands.
  if( value == nullptr || row.kind == GENERIC_VALUE_BOOLEAN ||
      row.kind == GENERIC_VALUE_STRING )
    return d;
  const GenericValueRange range = value->getRange( );
  if( d >= range.dMin && d <= range.dMax )
    return d;
  // Reached only when the first choice is out of range. Integers count down from the upper end;
  // doubles go on to the return at the end, which takes (i + 1) / 256 of the way through the
  // range. With a range of 0 to 1, row 63 gets 64 / 256 = 0.25.
  if( row.kind == GENERIC_VALUE_INTEGER )
  {
    // Both ends belong to the range, hence the added 1: from 0 to 10 there are 11 integers, and
    // row 13 gives 10 - (13 mod 11) = 8.
    const double dSpan = range.dMax - range.dMin + 1.0;
    double       dInt  = range.dMax - std::fmod( double( i ), dSpan );
    // A value equal to the default would hide a write that had no effect, so it moves one down, or
    // one up when it already sits at the lower end.
    if( dInt == row.dDefault )
      dInt = dInt > range.dMin ? dInt - 1.0 : dInt + 1.0;
    return dInt;
  }
  // three decimals, which the text of the value keeps exactly
  return std::round( ( range.dMin + ( range.dMax - range.dMin ) *
                                      double( i + 1 ) / 256.0 ) * 1000.0 ) /
         1000.0;
}

std::string asText( const SettingRow &row, double dValue )
{
  // The text has to match what the registry prints, because it serves both as input to setValue
  // and as the expected result of getValue. A double of 100.5 becomes "100.500000", a boolean "0"
  // or "1".
  if( row.kind == GENERIC_VALUE_DOUBLE )
    return std::to_string( dValue );  // "%f", like the registry
  return std::to_string( int( dValue ) );
}

// A settings file named after the running test in dir.
std::string confFile( const TempDir &dir, const std::string &strContents )
{
  // Needs a running test, since current_test_info returns null outside one. Calls within the same
  // test use the same file name, so each file should be read before the next call.
  return dir.write(
    std::string( "ServerSettingsTest_" ) +
      ::testing::UnitTest::GetInstance( )->current_test_info( )->name( ) +
      ".conf",
    strContents );
}
} // namespace

TEST( ServerSettingsTable, RegistersAllKeysInFileOrder )
{
  ServerSettings ss;
  EXPECT_STREQ( "ServerSettings", ss.getClassName( ) );
  // Stops here on a wrong count, before the key-by-key comparison. A new setting needs this number
  // raised as well as a row in the table.
  ASSERT_EQ( 121, ss.getValuesTotal( ) );

  std::ostringstream out;
  ss.show( out, ":" );
  std::istringstream in( out.str( ) );
  std::vector<std::string> shown;
  // Keeps the text in front of the first separator on each line. The comparison is exact, so show
  // must write the separator directly behind the key, and in registration order.
  for( std::string strLine; std::getline( in, strLine ); )
    shown.push_back( strLine.substr( 0, strLine.find( ':' ) ) );
  EXPECT_EQ( allKeys( ), shown );
}

TEST( ServerSettingsTable, DefaultsAndKinds )
{
  ServerSettings ss;
  for( const SettingRow &row : settingRows( ) )
  {
    SCOPED_TRACE( row.strKey );
    EXPECT_DOUBLE_EQ( row.dDefault, row.get( ss ) );
    // A missing key ends the test here, because the next line dereferences the pointer.
    ASSERT_NE( nullptr, ss.getValuePtr( row.strKey ) );
    EXPECT_EQ( row.kind, ss.getValuePtr( row.strKey )->getType( ) );
  }
  EXPECT_EQ( GENERIC_VALUE_STRING, ss.getValuePtr( "log_file" )->getType( ) );
}

// Every key written by name reaches its own field and no other: all keys get
// distinct values first, then all typed getters are checked.
TEST( ServerSettingsTable, RegistryWritesReachTheTypedGetters )
{
  ServerSettings ss;
  const std::vector<SettingRow> &rows = settingRows( );
  for( std::size_t i = 0; i < rows.size( ); ++i )
  {
    // A value written to this key does not last, since the registry write itself recomputes the
    // sum; it is checked against its three parts at the end instead.
    if( isMaximalKickDist( rows[i] ) )
      continue;
    const std::string strText = asText( rows[i], testValue( rows[i], i ) );
    ASSERT_TRUE( ss.setValue( rows[i].strKey, strText.c_str( ) ) ) << rows[i].strKey;
  }

  for( std::size_t i = 0; i < rows.size( ); ++i )
  {
    if( !isMaximalKickDist( rows[i] ) )
    {
      // testValue depends only on the row and its index, so calling it again yields the value
      // written in the first loop.
      EXPECT_DOUBLE_EQ( testValue( rows[i], i ), rows[i].get( ss ) ) << rows[i].strKey;
    }
  }

  // The three parts now hold their test values, so this shows that the sum followed the registry
  // writes and did not stay at its default.
  EXPECT_DOUBLE_EQ( ss.getPlayerSize( ) + ss.getKickableMargin( ) + ss.getBallSize( ),
                    ss.getMaximalKickDist( ) );
}

// Every typed setter stores into the field registered under its key.
TEST( ServerSettingsTable, TypedSettersReachTheRegistry )
{
  ServerSettings ss;
  const std::vector<SettingRow> &rows = settingRows( );
  // dMaximalKickDist has to be set after player_size, ball_size and kickable_margin, whose setters
  // recompute it. It is the last row, so its explicit value is still there when the registry is
  // read below.
  for( std::size_t i = 0; i < rows.size( ); ++i )
    EXPECT_TRUE( rows[i].set( ss, testValue( rows[i], i ) ) ) << rows[i].strKey;

  std::string strValue;
  for( std::size_t i = 0; i < rows.size( ); ++i )
    EXPECT_EQ( asText( rows[i], testValue( rows[i], i ) ),
               ss.getValue( rows[i].strKey, strValue ) ) << rows[i].strKey;
}

// The literals repeat a few defaults independently of the table. The log file name is checked only
// here, as it has no row.
TEST( ServerSettingsDefaults, SpotChecks )
{
  const ServerSettings ss;
  EXPECT_DOUBLE_EQ( 14.02, ss.getGoalWidth( ) );
  EXPECT_EQ( 6000, ss.getPort( ) );
  EXPECT_EQ( -100, ss.getMinPower( ) );
  EXPECT_DOUBLE_EQ( 4000, ss.getStaminaMax( ) );
  EXPECT_DOUBLE_EQ( -100000, ss.getNewStaminaIncMaxDeltaFactor( ) );
  EXPECT_TRUE( ss.getUseOffside( ) );
  EXPECT_FALSE( ss.getFullStateLeft( ) );
  EXPECT_FALSE( ss.getFullStateRight( ) );
  EXPECT_STREQ( "server.log", ss.getLogFile( ) );
  EXPECT_DOUBLE_EQ( 1.085, ss.getMaximalKickDist( ) );
}

// Writes one side at a time, so that two keys bound to the same field, or swapped, would be
// noticed. It also shows that both "on" and "1" are read as true.
TEST( ServerSettingsDefaults, FullStateKeysReadTheirOwnSides )
{
  ServerSettings ss;
  ASSERT_TRUE( ss.setValue( "fullstate_l", "on" ) );
  EXPECT_TRUE( ss.getFullStateLeft( ) );
  EXPECT_FALSE( ss.getFullStateRight( ) );
  ASSERT_TRUE( ss.setValue( "fullstate_r", "1" ) );
  EXPECT_TRUE( ss.getFullStateRight( ) );
}

TEST( ServerSettingsLogFile, TextIsCopiedAndBounded )
{
  ServerSettings ss;
  EXPECT_TRUE( ss.setLogFile( "match.log" ) );
  EXPECT_STREQ( "match.log", ss.getLogFile( ) );

  // 255 characters is the longest name accepted; one more is refused as a whole and not cut short.
  const std::string strLongest( 255, 'a' );
  EXPECT_TRUE( ss.setValue( "log_file", strLongest.c_str( ) ) );
  EXPECT_EQ( strLongest, ss.getLogFile( ) );

  const std::string strTooLong( 256, 'b' );
  ::testing::internal::CaptureStderr( );
  // Both the typed setter and the registry refuse the long name, and the setter refuses null too.
  // The messages are captured so that they stay out of the test output and can be searched below.
  EXPECT_FALSE( ss.setLogFile( strTooLong.c_str( ) ) );
  EXPECT_FALSE( ss.setValue( "log_file", strTooLong.c_str( ) ) );
  EXPECT_FALSE( ss.setLogFile( nullptr ) );
  const std::string strErr = ::testing::internal::GetCapturedStderr( );
  // None of the refused calls may disturb the name stored before them.
  EXPECT_EQ( strLongest, ss.getLogFile( ) );
  EXPECT_NE( std::string::npos, strErr.find( "(ServerSettings::setLogFile)" ) );
}

// The sum is player size + kickable margin + ball size, and each of the three setters renews it:
// 0.3 + 0.7 + 0.1 = 1.1, then 0.5 + 0.7 + 0.1 = 1.3, then 0.5 + 1.0 + 0.1 = 1.6.
TEST( ServerSettingsKickDist, TypedSettersRecomputeTheSum )
{
  ServerSettings ss;
  EXPECT_TRUE( ss.setBallSize( 0.1 ) );
  EXPECT_DOUBLE_EQ( 0.1, ss.getBallSize( ) );
  EXPECT_DOUBLE_EQ( 1.1, ss.getMaximalKickDist( ) );
  ss.setPlayerSize( 0.5 );
  EXPECT_DOUBLE_EQ( 1.3, ss.getMaximalKickDist( ) );
  ss.setKickableMargin( 1.0 );
  EXPECT_DOUBLE_EQ( 1.6, ss.getMaximalKickDist( ) );
}

TEST( ServerSettingsKickDist, ExplicitValueLastsUntilTheNextRecomputation )
{
  ServerSettings ss;
  EXPECT_TRUE( ss.setMaximalKickDist( 3.0 ) );
  EXPECT_DOUBLE_EQ( 3.0, ss.getMaximalKickDist( ) );
  ss.setValue( "goal_width", "14" );  // any registry write recomputes
  EXPECT_DOUBLE_EQ( 1.085, ss.getMaximalKickDist( ) );

  ss.setMaximalKickDist( 3.0 );
  // Even a write that fails on an unknown key recomputes the sum, so the explicit 3.0 is lost.
  EXPECT_FALSE( ss.setValue( "no_such_key", "1" ) );
  EXPECT_DOUBLE_EQ( 1.085, ss.getMaximalKickDist( ) );

  // Writing the sum by its key reports success, yet the recomputation that follows replaces the 2
  // at once. Only setMaximalKickDist can hold an explicit value, and only for a while.
  EXPECT_TRUE( ss.setValue( "dMaximalKickDist", "2" ) );
  EXPECT_DOUBLE_EQ( 1.085, ss.getMaximalKickDist( ) );
  EXPECT_TRUE( ss.setValue( "kickable_margin", "0.9" ) );
  // The new margin enters the sum: 0.3 + 0.9 + 0.085 = 1.285.
  EXPECT_DOUBLE_EQ( 1.285, ss.getMaximalKickDist( ) );
}

TEST( ServerSettingsKickDist, ConfFileLinesRecomputeTheSum )
{
  const TempDir  dir( "kvo-server-settings", ::testing::Test::HasFailure );
  ServerSettings ss;
  EXPECT_TRUE(
    ss.readValues( confFile( dir, "player_size : 0.5\n" ).c_str( ), ":" ) );
  // The file changes only the player size, so the sum is 0.5 + 0.7 + 0.085 = 1.285.
  EXPECT_DOUBLE_EQ( 1.285, ss.getMaximalKickDist( ) );

  // A line for the sum itself is read without error but has no lasting effect, just as with
  // setValue.
  EXPECT_TRUE(
    ss.readValues( confFile( dir, "dMaximalKickDist : 2\n" ).c_str( ), ":" ) );
  EXPECT_DOUBLE_EQ( 1.285, ss.getMaximalKickDist( ) );

  ss.setMaximalKickDist( 5.0 );
  ::testing::internal::CaptureStderr( );
  // A file with an unknown key makes readValues return false, but the sum is still recomputed. It
  // returns to 1.285 and not to 1.085, because the player size of 0.5 from the first file is kept.
  EXPECT_FALSE( ss.readValues( confFile( dir, "bogus : 1\n" ).c_str( ), ":" ) );
  ::testing::internal::GetCapturedStderr( );
  EXPECT_DOUBLE_EQ( 1.285, ss.getMaximalKickDist( ) );
}

// HeteroPlayerSettings and ServerSettings must agree on their defaults, so changing one in a
// single place fails here. These differ from defaultType in server_like_types, which has a top
// speed of 1.05 and an extra stamina of 50.
TEST( HeteroPlayerSettingsTest, NewRecordHoldsTheDefaultPlayerType )
{
  const ServerSettings       ss;
  const HeteroPlayerSettings pt;
  EXPECT_DOUBLE_EQ( ss.getPlayerSpeedMax( ), pt.dPlayerSpeedMax );
  EXPECT_DOUBLE_EQ( ss.getStaminaIncMax( ), pt.dStaminaIncMax );
  EXPECT_DOUBLE_EQ( ss.getPlayerDecay( ), pt.dPlayerDecay );
  EXPECT_DOUBLE_EQ( ss.getInertiaMoment( ), pt.dInertiaMoment );
  EXPECT_DOUBLE_EQ( ss.getDashPowerRate( ), pt.dDashPowerRate );
  EXPECT_DOUBLE_EQ( ss.getPlayerSize( ), pt.dPlayerSize );
  EXPECT_DOUBLE_EQ( ss.getKickableMargin( ), pt.dKickableMargin );
  EXPECT_DOUBLE_EQ( ss.getKickRand( ), pt.dKickRand );
  EXPECT_DOUBLE_EQ( ss.getExtraStamina( ), pt.dExtraStamina );
  EXPECT_DOUBLE_EQ( ss.getEffortMax( ), pt.dEffortMax );
  EXPECT_DOUBLE_EQ( ss.getEffortMin( ), pt.dEffortMin );
  EXPECT_DOUBLE_EQ( 1.085, pt.dMaximalKickDist );
}

TEST( HeteroPlayerSettingsTest, ShowWritesOneLineWithoutTheKickDist )
{
  HeteroPlayerSettings pt;
  // Has more digits than show prints: 12.345 comes out as 12.3, while 0.006 is still shown in
  // full, as three significant digits give.
  pt.dExtraStamina = 12.345;
  std::ostringstream out;
  pt.show( out );
  // The padding and the blanks before the line end are part of the expected text. The minimal
  // effort, 0.6, comes before the maximal one, 1, and the kick distance of 1.085 does not appear.
  EXPECT_EQ( "1.2 45    0.4    5     0.006    0.3 0.7    0      12.3  "
             "0.6    1     \n",
             out.str( ) );
}
