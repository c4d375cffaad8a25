#ifndef KVO_SERVER_SETTINGS_H
#define KVO_SERVER_SETTINGS_H

// The simulator server's parameters as the agent knows them, with their
// defaults, plus the derived maximal kick distance. Every value is a typed
// field with a typed getter and setter and is also registered by its server
// name, so that the server conf file and the server's parameter messages can
// set it from text.

#include "GenericValues.h"
#include "ServerRules.h"

#include <climits>

#include <ostream>

// The settings table, one row per setting:
//   X( kind, field, accessor stem, key, default, lowest, highest )
// with kind DBL (double), INT (integer), BOOL (boolean), STR (string), KICK
// (a double that is a term of the maximal kick distance) or MKD (the maximal
// kick distance itself). A number outside lowest .. highest (the values the
// program can use; for the steps in milliseconds that drive the program's
// waits and alarms, at most ten times the default step) is refused where
// it comes in, from a settings file or a server's parameters alike, and
// the value in force is kept. The rows are split into groups so that the fields
// can be declared in one order and registered in another; the registration
// order (the order of the settings files) is BODY, MODEL, PENALTY_TACKLE,
// EFFORT_MAX, SLOWDOWN_EXTRA, KICK_DIST.

#define KVO_SERVER_SETTINGS_BODY( X ) \
  X( DBL, dGoalWidth, GoalWidth, "goal_width", 14.02, 0, 1e6 ) \
  X( KICK, dPlayerSize, PlayerSize, "player_size", 0.3, 0, 1e6 ) \
  X( DBL, dPlayerDecay, PlayerDecay, "player_decay", 0.4, 0, 1 ) \
  X( DBL, dPlayerRand, PlayerRand, "player_rand", 0.1, 0, 1e6 ) \
  X( DBL, dPlayerWeight, PlayerWeight, "player_weight", 60, 0, 1e6 ) \
  X( DBL, dPlayerSpeedMax, PlayerSpeedMax, "player_speed_max", 1.2, 0, 1e6 ) \
  X( DBL, dPlayerAccelMax, PlayerAccelMax, "player_accel_max", 1, 0, 1e6 ) \
  X( DBL, dStaminaMax, StaminaMax, "stamina_max", 4000, 0, 1e6 ) \
  X( DBL, dStaminaIncMax, StaminaIncMax, "stamina_inc_max", 45, 0, 1e6 ) \
  X( DBL, dRecoverDecThr, RecoverDecThr, "recover_dec_thr", 0.3, 0, 1e6 ) \
  X( DBL, dRecoverDec, RecoverDec, "recover_dec", 0.002, 0, 1e6 ) \
  X( DBL, dRecoverMin, RecoverMin, "recover_min", 0.5, 0, 1e6 ) \
  X( DBL, dEffortDecThr, EffortDecThr, "effort_dec_thr", 0.3, 0, 1e6 ) \
  X( DBL, dEffortDec, EffortDec, "effort_dec", 0.005, 0, 1e6 ) \
  X( DBL, dEffortIncThr, EffortIncThr, "effort_inc_thr", 0.6, 0, 1e6 ) \
  X( DBL, dEffortInc, EffortInc, "effort_inc", 0.01, 0, 1e6 ) \
  X( DBL, dEffortMin, EffortMin, "effort_min", 0.6, 0, 1e6 )

#define KVO_SERVER_SETTINGS_MODEL( X ) \
  X( INT, iHearMax, HearMax, "hear_max", 2, 0, 1000 ) \
  X( INT, iHearInc, HearInc, "hear_inc", 1, 0, 1000 ) \
  X( INT, iHearDecay, HearDecay, "hear_decay", 2, 0, 1000 ) \
  X( DBL, dInertiaMoment, InertiaMoment, "inertia_moment", 5, 0, 1e6 ) \
  X( INT, iSenseBodyStep, SenseBodyStep, "sense_body_step", 100, 1, 1000 ) \
  X( DBL, dCatchableAreaL, CatchableAreaL, "catchable_area_l", 2, 0, 1e6 ) \
  X( DBL, dCatchableAreaW, CatchableAreaW, "catchable_area_w", 1, 0, 1e6 ) \
  X( DBL, dCatchProbability, CatchProbability, "catch_probability", 1, 0, 1 ) \
  X( INT, iCatchBanCycle, CatchBanCycle, "catch_ban_cycle", 5, 0, 1000 ) \
  X( INT, iGoalieMaxMoves, GoalieMaxMoves, "goalie_max_moves", 2, 0, 1000 ) \
  X( KICK, dBallSize, BallSize, "ball_size", 0.085, 0, 1e6 ) \
  X( DBL, dBallDecay, BallDecay, "ball_decay", 0.94, 0, 1 ) \
  X( DBL, dBallRand, BallRand, "ball_rand", 0.05, 0, 1e6 ) \
  X( DBL, dBallWeight, BallWeight, "ball_weight", 0.2, 0, 1e6 ) \
  X( DBL, dBallSpeedMax, BallSpeedMax, "ball_speed_max", 2.7, 0, 1e6 ) \
  X( DBL, dBallAccelMax, BallAccelMax, "ball_accel_max", 2.7, 0, 1e6 ) \
  X( DBL, dWindForce, WindForce, "wind_force", 0, 0, 1e6 ) \
  X( DBL, dWindDir, WindDir, "wind_dir", 0, -360, 360 ) \
  X( DBL, dWindRand, WindRand, "wind_rand", 0, 0, 1e6 ) \
  X( BOOL, bWindRandom, WindRandom, "wind_random", false, 0, 0 ) \
  X( KICK, dKickableMargin, KickableMargin, "kickable_margin", 0.7, 0, 1e6 ) \
  X( DBL, dCkickMargin, CkickMargin, "ckick_margin", 1, 0, 1e6 ) \
  X( DBL, dDashPowerRate, DashPowerRate, "dash_power_rate", 0.006, 0, 1e6 ) \
  X( DBL, dKickPowerRate, KickPowerRate, "kick_power_rate", 0.027, 0, 1e6 ) \
  X( DBL, dKickRand, KickRand, "kick_rand", 0, 0, 1e6 ) \
  X( DBL, dVisibleAngle, VisibleAngle, "visible_angle", 90, 0, 360 ) \
  X( DBL, dAudioCutDist, AudioCutDist, "audio_cut_dist", 50, 0, 1e6 ) \
  X( DBL, dQuantizeStep, QuantizeStep, "quantize_step", 0.1, 0, 1e6 ) \
  X( DBL, dQuantizeStepL, QuantizeStepL, "quantize_step_l", 0.01, 0, 1e6 ) \
  X( INT, iMaxPower, MaxPower, "maxpower", 100, 0, 10000 ) \
  X( INT, iMinPower, MinPower, "minpower", -100, -10000, 0 ) \
  X( INT, iMaxMoment, MaxMoment, "maxmoment", 180, 0, 360 ) \
  X( INT, iMinMoment, MinMoment, "minmoment", -180, -360, 0 ) \
  X( INT, iMaxNeckMoment, MaxNeckMoment, "maxneckmoment", 180, 0, 360 ) \
  X( INT, iMinNeckMoment, MinNeckMoment, "minneckmoment", -180, -360, 0 ) \
  X( INT, iMaxNeckAng, MaxNeckAng, "maxneckang", 90, 0, 180 ) \
  X( INT, iMinNeckAng, MinNeckAng, "minneckang", -90, -180, 0 ) \
  X( INT, iPort, Port, "port", 6000, 1, 65535 ) \
  X( INT, iCoachPort, CoachPort, "coach_port", 6001, 1, 65535 ) \
  X( INT, iOlCoachPort, OlCoachPort, "ol_coach_port", 6002, 1, 65535 ) \
  X( INT, iSayCoachCntMax, SayCoachCntMax, "say_coach_cnt_max", 128, 0, 100000 ) \
  X( INT, iSayCoachMsgSize, SayCoachMsgSize, "say_coach_msg_size", 128, 0, 8192 ) \
  X( INT, iClangWinSize, ClangWinSize, "clang_win_size", 300, 0, 100000 ) \
  X( INT, iClangDefineWin, ClangDefineWin, "clang_define_win", 1, 0, 100000 ) \
  X( INT, iClangMetaWin, ClangMetaWin, "clang_meta_win", 1, 0, 100000 ) \
  X( INT, iClangAdviceWin, ClangAdviceWin, "clang_advice_win", 1, 0, 100000 ) \
  X( INT, iClangInfoWin, ClangInfoWin, "clang_info_win", 1, 0, 100000 ) \
  X( INT, iClangMessDelay, ClangMessDelay, "clang_mess_delay", 50, 0, 100000 ) \
  X( INT, iClangMessPerCycle, ClangMessPerCycle, "clang_mess_per_cycle", 1, 0, 100000 ) \
  X( INT, iSendViStep, SendViStep, "send_vi_step", 100, 1, 1000 ) \
  X( INT, iSimulatorStep, SimulatorStep, "simulator_step", 100, 1, 1000 ) \
  X( INT, iSendStep, SendStep, "send_step", 150, 1, 1000 ) \
  X( INT, iRecvStep, RecvStep, "recv_step", 10, 1, 1000 ) \
  X( INT, iHalfTime, HalfTime, "half_time", 300, 0, 1000000 ) \
  X( INT, iDropBallTime, DropBallTime, "drop_ball_time", 200, 0, 100000 ) \
  X( INT, iSayMsgSize, SayMsgSize, "say_msg_size", 512, 0, 8192 ) \
  X( BOOL, bUseOffside, UseOffside, "use_offside", true, 0, 0 ) \
  X( DBL, dOffsideActiveAreaSize, OffsideActiveAreaSize, "offside_active_area_size", 5, 0, 1e6 ) \
  X( BOOL, bForbidKickOffOffside, ForbidKickOffOffside, "forbid_kick_off_offside", true, 0, 0 ) \
  X( DBL, dOffsideKickMargin, OffsideKickMargin, "offside_kick_margin", 9.15, 0, 1e6 ) \
  X( BOOL, bVerbose, Verbose, "verbose", false, 0, 0 ) \
  X( INT, iRecordVersion, RecordVersion, "record_version", 3, 0, 100 ) \
  X( BOOL, bRecordLog, RecordLog, "record_log", true, 0, 0 ) \
  X( BOOL, bSendLog, SendLog, "send_log", true, 0, 0 ) \
  X( BOOL, bLogTimes, LogTimes, "log_times", false, 0, 0 ) \
  X( STR, strLogFile, LogFile, "log_file", "server.log", 0, 0 ) \
  X( BOOL, bSynchMode, SynchMode, "synch_mode", false, 0, 0 ) \
  X( BOOL, bFullStateL, FullStateLeft, "fullstate_l", false, 0, 0 ) \
  X( BOOL, bFullStateR, FullStateRight, "fullstate_r", false, 0, 0 ) \
  X( INT, iPlayerTypes, PlayerTypes, "player_types", 7, INT_MIN, INT_MAX ) \
  X( INT, iSubsMax, SubsMax, "subs_max", 3, 0, 100 ) \
  X( DBL, dPlayerSpeedMaxDeltaMin, PlayerSpeedMaxDeltaMin, "player_speed_max_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dPlayerSpeedMaxDeltaMax, PlayerSpeedMaxDeltaMax, "player_speed_max_delta_max", 0, -1e6, 1e6 ) \
  X( DBL, dStaminaIncMaxDeltaFactor, StaminaIncMaxDeltaFactor, "stamina_inc_max_delta_factor", 0, -1e6, 1e6 ) \
  X( DBL, dPlayerDecayDeltaMin, PlayerDecayDeltaMin, "player_decay_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dPlayerDecayDeltaMax, PlayerDecayDeltaMax, "player_decay_delta_max", 0.2, -1e6, 1e6 ) \
  X( DBL, dInertiaMomentDeltaFactor, InertiaMomentDeltaFactor, "inertia_moment_delta_factor", 25, -1e6, 1e6 ) \
  X( DBL, dDashPowerRateDeltaMin, DashPowerRateDeltaMin, "dash_power_rate_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dDashPowerRateDeltaMax, DashPowerRateDeltaMax, "dash_power_rate_delta_max", 0, -1e6, 1e6 ) \
  X( DBL, dPlayerSizeDeltaFactor, PlayerSizeDeltaFactor, "player_size_delta_factor", -100, -1e6, 1e6 ) \
  X( DBL, dKickableMarginDeltaMin, KickableMarginDeltaMin, "kickable_margin_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dKickableMarginDeltaMax, KickableMarginDeltaMax, "kickable_margin_delta_max", 0.2, -1e6, 1e6 ) \
  X( DBL, dKickRandDeltaFactor, KickRandDeltaFactor, "kick_rand_delta_factor", 0.5, -1e6, 1e6 ) \
  X( DBL, dExtraStaminaDeltaMin, ExtraStaminaDeltaMin, "extra_stamina_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dExtraStaminaDeltaMax, ExtraStaminaDeltaMax, "extra_stamina_delta_max", 100, -1e6, 1e6 ) \
  X( DBL, dEffortMaxDeltaFactor, EffortMaxDeltaFactor, "effort_max_delta_factor", -0.002, -1e6, 1e6 ) \
  X( DBL, dEffortMinDeltaFactor, EffortMinDeltaFactor, "effort_min_delta_factor", -0.002, -1e6, 1e6 ) \
  X( DBL, dNewDashPowerRateDeltaMin, NewDashPowerRateDeltaMin, "new_dash_power_rate_delta_min", 0, -1e6, 1e6 ) \
  X( DBL, dNewDashPowerRateDeltaMax, NewDashPowerRateDeltaMax, "new_dash_power_rate_delta_max", 0.002, -1e6, 1e6 ) \
  X( DBL, dNewStaminaIncMaxDeltaFactor, NewStaminaIncMaxDeltaFactor, "new_stamina_inc_max_delta_factor", -100000, -1e6, 1e6 )

#define KVO_SERVER_SETTINGS_PENALTY_TACKLE( X ) \
  X( DBL, dPenDistX, PenDistX, "pen_dist_x", 11, 0, 1e6 ) \
  X( DBL, dPenMaxGoalieDistX, PenMaxGoalieDistX, "pen_goalie_max_dist_x", 4, 0, 1e6 ) \
  X( BOOL, bPenAllowMultKicks, PenAllowMultKicks, "pen_allow_mult_kicks", false, 0, 0 ) \
  X( DBL, dTackleDist, TackleDist, "tackle_dist", 2, 0, 1e6 ) \
  X( DBL, dTackleBackDist, TackleBackDist, "tackle_back_dist", 0.5, 0, 1e6 ) \
  X( DBL, dTackleWidth, TackleWidth, "tackle_width", 1, 0, 1e6 ) \
  X( DBL, dTackleExponent, TackleExponent, "tackle_exponent", 6, 0, 1e6 ) \
  X( INT, iTackleCycles, TackleCycles, "tackle_cycles", 10, 0, 1000 ) \
  X( DBL, dTacklePowerRate, TacklePowerRate, "tackle_power_rate", 0.027, 0, 1e6 )

#define KVO_SERVER_SETTINGS_EFFORT_MAX( X ) \
  X( DBL, dEffortMax, EffortMax, "effort_max", 1, 0, 1e6 )

#define KVO_SERVER_SETTINGS_SLOWDOWN_EXTRA( X ) \
  X( INT, iSlowDownFactor, SlowDownFactor, "slow_down_factor", 1, 1, 100 ) \
  X( DBL, dVisibleDistance, VisibleDistance, "visible_distance", 3, 0, 1e6 ) \
  X( DBL, dExtraStamina, ExtraStamina, "extra_stamina", 0, 0, 1e6 )

#define KVO_SERVER_SETTINGS_KICK_DIST( X ) \
  X( MKD, dMaximalKickDist, MaximalKickDist, "dMaximalKickDist", 1.085, 0, 1e6 )

// All settings in registration order.
#define KVO_SERVER_SETTINGS_REGISTRATION_ORDER( X ) \
  KVO_SERVER_SETTINGS_BODY( X ) \
  KVO_SERVER_SETTINGS_MODEL( X ) \
  KVO_SERVER_SETTINGS_PENALTY_TACKLE( X ) \
  KVO_SERVER_SETTINGS_EFFORT_MAX( X ) \
  KVO_SERVER_SETTINGS_SLOWDOWN_EXTRA( X ) \
  KVO_SERVER_SETTINGS_KICK_DIST( X )

// All settings in the order in which the fields are declared.
#define KVO_SERVER_SETTINGS_DECLARATION_ORDER( X ) \
  KVO_SERVER_SETTINGS_BODY( X ) \
  KVO_SERVER_SETTINGS_EFFORT_MAX( X ) \
  KVO_SERVER_SETTINGS_MODEL( X ) \
  KVO_SERVER_SETTINGS_SLOWDOWN_EXTRA( X ) \
  KVO_SERVER_SETTINGS_PENALTY_TACKLE( X ) \
  KVO_SERVER_SETTINGS_KICK_DIST( X )

#define KVO_SS_FIELD_DBL( f )  double f;
#define KVO_SS_FIELD_KICK( f ) double f;
#define KVO_SS_FIELD_MKD( f )  double f;
#define KVO_SS_FIELD_INT( f )  int f;
#define KVO_SS_FIELD_BOOL( f ) bool f;
#define KVO_SS_FIELD_STR( f )  char f[ GENERIC_VALUE_STRING_SIZE ];
#define KVO_SS_FIELD( T, f, s, k, v, lo, hi ) KVO_SS_FIELD_##T( f )

#define KVO_SS_GETTER_DBL( f, s )  double get##s( ) const { return f; }
#define KVO_SS_GETTER_KICK( f, s ) double get##s( ) const { return f; }
#define KVO_SS_GETTER_MKD( f, s )  double get##s( ) const { return f; }
#define KVO_SS_GETTER_INT( f, s )  int get##s( ) const { return f; }
#define KVO_SS_GETTER_BOOL( f, s ) bool get##s( ) const { return f; }
#define KVO_SS_GETTER_STR( f, s )  const char *get##s( ) const { return f; }
#define KVO_SS_GETTER( T, f, s, k, v, lo, hi ) KVO_SS_GETTER_##T( f, s )

// The terms of the maximal kick distance and the string setter are defined
// in the source file; the others store the value given.
#define KVO_SS_SETTER_DBL( f, s )  bool set##s( double d ) { f = d; return true; }
#define KVO_SS_SETTER_KICK( f, s ) bool set##s( double d );
#define KVO_SS_SETTER_MKD( f, s )  bool set##s( double d ) { f = d; return true; }
#define KVO_SS_SETTER_INT( f, s )  bool set##s( int i ) { f = i; return true; }
#define KVO_SS_SETTER_BOOL( f, s ) bool set##s( bool b ) { f = b; return true; }
#define KVO_SS_SETTER_STR( f, s )  bool set##s( const char *str );
#define KVO_SS_SETTER( T, f, s, k, v, lo, hi ) KVO_SS_SETTER_##T( f, s )

class ServerSettings : public GenericValues
{
  KVO_SERVER_SETTINGS_DECLARATION_ORDER( KVO_SS_FIELD )

public:
  ServerSettings( );

  // Typed getters, e.g. getGoalWidth( ), getPort( ), getLogFile( ).
  KVO_SERVER_SETTINGS_REGISTRATION_ORDER( KVO_SS_GETTER )

  // Typed setters; setPlayerSize, setKickableMargin and setBallSize also
  // recompute the maximal kick distance, setLogFile refuses a text longer
  // than its buffer.
  KVO_SERVER_SETTINGS_REGISTRATION_ORDER( KVO_SS_SETTER )

  // The registry's operations; setting a value by name or reading a file
  // also recomputes the maximal kick distance.
  bool setValue( const char *strName, const char *strValue ) override;
  bool readValues( const char *strFile, const char *strSeparator ) override;

  // The most players of a team that may have one player type, as a server
  // that limits it announces in "pt_max"; without such a limit every
  // player of a team may have the same type. Not a key of the registry.
  static constexpr int NO_PT_MAX = 11;
  int  getPtMax( ) const { return iPtMax; }
  bool setPtMax( int i ) { iPtMax = i; return true; }

  // The rules of the server that its parameter messages do not tell a 9.3
  // client (classic until the player parameters show the current server).
  // Not a key of the registry.
  const ServerRules &getServerRules( ) const { return m_rules; }
  bool               setServerRules( ServerRulesT rules )
  {
    m_rules = ServerRules( rules );
    return true;
  }

private:
  int  iPtMax = NO_PT_MAX;
  ServerRules m_rules;

  void updateMaximalKickDist( );
};

// One heterogeneous player type as the server announces it. A new record
// holds the values of the default player type.
class HeteroPlayerSettings
{
public:
  double dPlayerSpeedMax;
  double dStaminaIncMax;
  double dPlayerDecay;
  double dInertiaMoment;
  double dDashPowerRate;
  double dPlayerSize;
  double dKickableMargin;
  double dKickRand;
  double dExtraStamina;
  double dEffortMax;
  double dEffortMin;
  double dMaximalKickDist;

  HeteroPlayerSettings( );

  // Writes the record on one line (the maximal kick distance left out).
  void show( std::ostream &out ) const;
};

#endif
