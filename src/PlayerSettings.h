#ifndef KVO_PLAYER_SETTINGS_H
#define KVO_PLAYER_SETTINGS_H

// The agent's own tuning values: confidence thresholds, matching distance,
// turn, kick and interception thresholds, clearing, passing and dribbling
// parameters, the sending fractions of the cycle, the server time-out and
// the initial formation. Every value is a typed field with a typed getter
// and setter and is also registered by its name for the client conf file.

#include "GenericValues.h"

#include <climits>

// The settings table in registration order, one row per setting:
//   X( kind, field, accessor stem, key, default, lowest, highest )
// with kind DBL (double), INT (integer) or CYCLES (an integer number of
// cycles that must not be negative). A number outside lowest .. highest
// (the values the program can use) is refused with one line and the value
// in force kept; the sending fractions stay within one step, so that
// fraction x step is a delay of the send alarm, and the server time-out
// within an hour. "current_server" chooses the server's rules that its
// messages do not tell (ServerRules): 1 the current server's, 0 the
// classic ones, any other value (-1) decides from the server's player
// parameters.
#define KVO_PLAYER_SETTINGS( X ) \
  X( DBL, dPlayerConfThr, PlayerConfThr, "player_conf_thr", 0.88, 0, 1 ) \
  X( DBL, dPlayerHighConfThr, PlayerHighConfThr, "player_high_conf_thr", 0.92, 0, 1 ) \
  X( DBL, dBallConfThr, BallConfThr, "ball_conf_thr", 0.9, 0, 1 ) \
  X( DBL, dPlayerDistTolerance, PlayerDistTolerance, "player_dist_tolerance", 7.5, 0, 1000 ) \
  X( DBL, dPlayerWhenToTurnAngle, PlayerWhenToTurnAngle, "player_when_to_turn", 7, 0, 180 ) \
  X( DBL, dPlayerWhenToKick, PlayerWhenToKick, "player_when_to_kick", 0.85, 0, 1 ) \
  X( CYCLES, iPlayerWhenToIntercept, PlayerWhenToIntercept, "player_when_to_intercept", 30, 0, 1000 ) \
  X( DBL, dClearBallDist, ClearBallDist, "clear_ball_dist", 5, 0, 1000 ) \
  X( DBL, dClearBallOppMaxDist, ClearBallOppMaxDist, "clear_ball_opp_max_dist", 30, 0, 1000 ) \
  X( DBL, dClearBallToSideAngle, ClearBallToSideAngle, "clear_ball_side_angle", 17, -360, 360 ) \
  X( DBL, dConeWidth, ConeWidth, "cone_width", 0.5, 0, 100 ) \
  X( DBL, dPassEndSpeed, PassEndSpeed, "pass_end_speed", 1.2, 0, 100 ) \
  X( DBL, dFastPassEndSpeed, FastPassEndSpeed, "fast_pass_end_speed", 1.8, 0, 100 ) \
  X( DBL, dPassExtraX, PassExtraX, "pass_extra_x", 0, -1000, 1000 ) \
  X( DBL, dFractionWaitNoSee, FractionWaitNoSee, "wait_no_see", 0.61, 0, 1 ) \
  X( DBL, dFractionWaitSeeBegin, FractionWaitSeeBegin, "wait_see_begin", 0.7, 0, 1 ) \
  X( DBL, dFractionWaitSeeEnd, FractionWaitSeeEnd, "wait_see_end", 0.85, 0, 1 ) \
  X( DBL, dMarkDistance, MarkDistance, "mark_distance", 5, 0, 1000 ) \
  X( DBL, dStratAreaRadius, StratAreaRadius, "strat_area_radius", 5, 0, 1000 ) \
  X( DBL, dShootRiskProbability, ShootRiskProbability, "shoot_risk_prob", 0.88, 0, 1 ) \
  X( INT, iCyclesCatchWait, CyclesCatchWait, "cycles_catch_wait", 20, 0, 10000 ) \
  X( INT, iServerTimeOut, ServerTimeOut, "server_time_out", 9, 1, 3600 ) \
  X( DBL, dDribbleAngThr, DribbleAngThr, "dribble_ang_thr", 20, 0, 180 ) \
  X( DBL, dTurnWithBallAngThr, TurnWithBallAngThr, "turn_with_ball_ang_thr", 45, 0, 180 ) \
  X( DBL, dTurnWithBallFreezeThr, TurnWithBallFreezeThr, "turn_with_ball_freeze_thr", 0.2, 0, 100 ) \
  X( INT, iInitialFormation, InitialFormation, "initial_formation", 2, 1, 6 ) \
  X( DBL, dMaxYPercentage, MaxYPercentage, "max_y_percentage", 0.8, 0, 1 ) \
  X( INT, iCurrentServer, CurrentServer, "current_server", -1, INT_MIN, INT_MAX )

#define KVO_PS_FIELD_DBL( f )    double f;
#define KVO_PS_FIELD_INT( f )    int f;
#define KVO_PS_FIELD_CYCLES( f ) int f;
#define KVO_PS_FIELD( T, f, s, k, v, lo, hi ) KVO_PS_FIELD_##T( f )

#define KVO_PS_GETTER_DBL( f, s )    double get##s( ) const { return f; }
#define KVO_PS_GETTER_INT( f, s )    int get##s( ) const { return f; }
#define KVO_PS_GETTER_CYCLES( f, s ) int get##s( ) const { return f; }
#define KVO_PS_GETTER( T, f, s, k, v, lo, hi ) KVO_PS_GETTER_##T( f, s )

// A number of cycles is checked in the source file; the others store the
// value given.
#define KVO_PS_SETTER_DBL( f, s )    bool set##s( double d ) { f = d; return true; }
#define KVO_PS_SETTER_INT( f, s )    bool set##s( int i ) { f = i; return true; }
#define KVO_PS_SETTER_CYCLES( f, s ) bool set##s( int i );
#define KVO_PS_SETTER( T, f, s, k, v, lo, hi ) KVO_PS_SETTER_##T( f, s )

class PlayerSettings : public GenericValues
{
  KVO_PLAYER_SETTINGS( KVO_PS_FIELD )

public:
  PlayerSettings( );

  // Typed getters, e.g. getPlayerConfThr( ), getServerTimeOut( ).
  KVO_PLAYER_SETTINGS( KVO_PS_GETTER )

  // Typed setters; setPlayerWhenToIntercept refuses a negative number.
  KVO_PLAYER_SETTINGS( KVO_PS_SETTER )
};

#endif
