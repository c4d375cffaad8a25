/*
 * Copies named parameters into plain members, so that code running every cycle needs no lookup by
 * name. Match makes one from its finished parameter table and passes it on to the physics, the
 * referee, the vision and the audio. It is a snapshot: a parameter set in the table afterwards
 * does not reach it, so the table must be complete before from() is called.
 */
#ifndef STANDIN_MODEL_H
#define STANDIN_MODEL_H

#include "Params.h"

namespace standin {

// The parameter values that the physics, the vision and the referee use
// every cycle, read once from the parameter table.
struct Model {
  // The goal width also builds the match's Field, which is why Match declares the model before the
  // field.
  double goalWidth, ballSize, ballDecay, ballRand, ballSpeedMax, ballAccelMax;
  double playerRand, playerAccelMax;
  double staminaMax, recoverDecThr, recoverMin, recoverDec;
  double effortDecThr, effortDec, effortIncThr, effortInc;
  // One kick power rate for the whole match; each player type carries a kickPowerRate of its own
  // besides.
  double kickPowerRate, catchProbability, catchAreaL, catchAreaW, ckickMargin;
  int goalieMaxMoves, catchBanCycle;
  double maxPower, minPower, maxMoment, minMoment;
  double maxNeckMoment, minNeckMoment, maxNeckAng, minNeckAng;
  // The angle is the normal view width in degrees; the game log reads the same key and halves or
  // doubles it for the narrow and wide views.
  double visibleAngle, visibleDistance, audioCutDist, quantizeStep, quantizeStepL;
  // A newly placed player starts with both of his hearing capacities at hearMax.
  int sayMsgSize, sayCoachMsgSize, hearMax, hearInc, hearDecay;
  // The last two are in milliseconds. For a step of 10 ms paramsFor puts 15 and 10 in the table,
  // unless they are given by name.
  int dropBallTime, sendStep, simulatorStep;
  bool useOffside, freeKickFaults, backPasses;
  double offsideActiveArea, offsideKickMargin, ballStuckArea;
  double tackleDist, tackleBackDist, tackleWidth, tackleExponent, tacklePowerRate;
  int tackleCycles, subsMax;
  // The current server's models: the dash in any direction, the tackle
  // powers forwards and backwards, the catch direction within
  // [-kCatchDirLimit, kCatchDirLimit] and the stamina capacity.
  static constexpr double kCatchDirLimit = 90;
  // The members below are filled whether this is set or not, so a value in them does not show that
  // the current server's rules apply; code must ask this flag.
  bool currentServer;
  double minDashPower, maxDashPower, minDashAngle, maxDashAngle, sideDashRate, backDashRate;
  double maxTacklePower, maxBackTacklePower, staminaCapacity;
  // The current server's fouls: a tackle with the foul flag succeeds by
  // foulExponent and freezes the charged player for foulCycles steps.
  double foulExponent, redCardProbability;
  int foulCycles;

  // Reads each value once under its key and checks no ranges or relations, such as a minimum below
  // its maximum. A new member needs its line here as well as its declaration.
  static Model from(const Params& p, bool currentServer) {
    // The braces set all members to zero, so one without a line below would be 0 and not an
    // undefined value.
    Model m{};
    m.goalWidth = p.get("goal_width");
    m.ballSize = p.get("ball_size");
    m.ballDecay = p.get("ball_decay");
    m.ballRand = p.get("ball_rand");
    m.ballSpeedMax = p.get("ball_speed_max");
    m.ballAccelMax = p.get("ball_accel_max");
    m.playerRand = p.get("player_rand");
    m.playerAccelMax = p.get("player_accel_max");
    m.staminaMax = p.get("stamina_max");
    m.recoverDecThr = p.get("recover_dec_thr");
    m.recoverMin = p.get("recover_min");
    m.recoverDec = p.get("recover_dec");
    m.effortDecThr = p.get("effort_dec_thr");
    m.effortDec = p.get("effort_dec");
    m.effortIncThr = p.get("effort_inc_thr");
    m.effortInc = p.get("effort_inc");
    m.kickPowerRate = p.get("kick_power_rate");
    m.catchProbability = p.get("catch_probability");
    m.catchAreaL = p.get("catchable_area_l");
    m.catchAreaW = p.get("catchable_area_w");
    m.ckickMargin = p.get("ckick_margin");
    // Counts, cycles and sizes are read with getInt and switches with getBool, to match the
    // member's type.
    m.goalieMaxMoves = p.getInt("goalie_max_moves");
    m.catchBanCycle = p.getInt("catch_ban_cycle");
    // These older keys are written without underscores, unlike min_dash_power further down; the
    // key must be spelled as the table has it.
    m.maxPower = p.get("maxpower");
    m.minPower = p.get("minpower");
    m.maxMoment = p.get("maxmoment");
    m.minMoment = p.get("minmoment");
    m.maxNeckMoment = p.get("maxneckmoment");
    m.minNeckMoment = p.get("minneckmoment");
    m.maxNeckAng = p.get("maxneckang");
    m.minNeckAng = p.get("minneckang");
    m.visibleAngle = p.get("visible_angle");
    m.visibleDistance = p.get("visible_distance");
    m.audioCutDist = p.get("audio_cut_dist");
    m.quantizeStep = p.get("quantize_step");
    m.quantizeStepL = p.get("quantize_step_l");
    m.sayMsgSize = p.getInt("say_msg_size");
    m.sayCoachMsgSize = p.getInt("say_coach_msg_size");
    m.hearMax = p.getInt("hear_max");
    m.hearInc = p.getInt("hear_inc");
    m.hearDecay = p.getInt("hear_decay");
    m.dropBallTime = p.getInt("drop_ball_time");
    m.sendStep = p.getInt("send_step");
    m.simulatorStep = p.getInt("simulator_step");
    m.useOffside = p.getBool("use_offside");
    m.freeKickFaults = p.getBool("free_kick_faults");
    m.backPasses = p.getBool("back_passes");
    // The key ends in "_size" though the member does not, so a search for the member's name will
    // not find it.
    m.offsideActiveArea = p.get("offside_active_area_size");
    m.offsideKickMargin = p.get("offside_kick_margin");
    m.ballStuckArea = p.get("ball_stuck_area");
    m.tackleDist = p.get("tackle_dist");
    m.tackleBackDist = p.get("tackle_back_dist");
    m.tackleWidth = p.get("tackle_width");
    m.tackleExponent = p.get("tackle_exponent");
    m.tacklePowerRate = p.get("tackle_power_rate");
    m.tackleCycles = p.getInt("tackle_cycles");
    m.subsMax = p.getInt("subs_max");
    // The one member that comes from the caller and not from the table; Match passes the same
    // setting to the vision and uses it to choose the type rules.
    m.currentServer = currentServer;
    m.minDashPower = p.get("min_dash_power");
    m.maxDashPower = p.get("max_dash_power");
    m.minDashAngle = p.get("min_dash_angle");
    m.maxDashAngle = p.get("max_dash_angle");
    m.sideDashRate = p.get("side_dash_rate");
    m.backDashRate = p.get("back_dash_rate");
    m.maxTacklePower = p.get("max_tackle_power");
    m.maxBackTacklePower = p.get("max_back_tackle_power");
    m.staminaCapacity = p.get("stamina_capacity");
    m.foulExponent = p.get("foul_exponent");
    m.redCardProbability = p.get("red_card_probability");
    m.foulCycles = p.getInt("foul_cycles");
    return m;
  }
};

}  // namespace standin

#endif
