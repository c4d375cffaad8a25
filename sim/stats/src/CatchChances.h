#ifndef MATCHSTATS_CATCHCHANCES_H
#define MATCHSTATS_CATCHCHANCES_H

#include "MatchStats.h"

namespace matchstats {

// The goalkeepers' catches and the chances they left: a chance is a run of
// play-on records in which the ball lies within catch reach of a side's
// goalkeeper (number 1) inside that side's penalty area while the other
// side touched it last; one without a catch of that goalkeeper in the step
// after any of its records is a refused catch. Logs that name no touches
// give neither figure.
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
  static bool isChance(const Frame& f, int side, int lastTouchSide);
  static bool caughtBy(const Frame& f, int side);
};

}  // namespace matchstats

#endif
