#ifndef MATCHSTATS_CATCHCHANCES_H
#define MATCHSTATS_CATCHCHANCES_H

#include "MatchStats.h"

namespace matchstats {

// The goalkeepers' catches and the chances they left: a chance is a run of
// play-on records in which the ball lies within catch reach of a side's
// goalkeeper (number 1) inside that side's penalty area while its last
// kicker, as the current server's referee keeps it, is no teammate; one
// without a catch of that goalkeeper in the step after any of its records
// is a refused catch. Logs that name no touches give neither figure.
//
// The referee's last kicker: each kick or won tackle makes its player the
// last kicker, unless both teams touched the ball in that step (a catch
// counts as a touch); then nobody is. A catch and every change to a play
// mode other than play on forget the last kicker. A ball whose kickers
// both teams cleared in play on is a chance; one that nobody kicked since a
// dead ball is not. (The log names no body contacts, so those are left out.)
class CatchChances {
 public:
  static constexpr int kGoalieUnum = 1;
  // The current server's catchable_area_l (the stand-in's own default is
  // 2): a chance is counted only where that server's goalkeeper would
  // catch, on both profiles, so the figures of the two compare.
  static constexpr double kCatchReach = 1.2;
  static constexpr double kPenaltyAreaLength = 16.5;
  static constexpr double kPenaltyAreaHalfWidth = 20.16;

  static void count(const TruthLogData& log, GameFigures& g);

 private:
  // The last kicker's side, or one of these.
  static constexpr int kNobodySinceDeadBall = -1;
  static constexpr int kClearedInPlay = 2;  // both teams touched it in one step

  static bool isChance(const Frame& f, int side, int lastKickerSide);
  static bool caughtBy(const Frame& f, int side);
  // The last kicker's side after the frame's touches and mode.
  static int lastKickerAfter(const Frame& f, const Frame* before, int lastKickerSide);
};

}  // namespace matchstats

#endif
