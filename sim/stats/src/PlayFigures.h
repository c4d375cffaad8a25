#ifndef MATCHSTATS_PLAYFIGURES_H
#define MATCHSTATS_PLAYFIGURES_H

#include "TruthLogReader.h"

namespace matchstats {

// Figures of the play that need nothing but the true positions and
// velocities of a game's records, so that a record of any simulator gives
// them alike (rules in sim/stats/README.md): the steps in the record, the
// goals, the ball's path in play on, the kicks and the balls lost per side.
struct PlayFigures {
  static constexpr double kBallDecay = 0.94;
  static constexpr double kKickMinChange = 0.25;  // m/step of velocity change beyond the decay
  static constexpr double kKickReach = 1.5;       // the kicker is the player nearest the ball within this
  static constexpr int kLossSteps = 60;           // a kick answered by the other side within this is a ball lost
  static constexpr double kMaxBallStep = 3.0;     // the ball's top speed; a longer step is a placement

  int steps = 0;
  int goals = 0;
  double ballPath = 0;  // metres
  int kicks[2] = {0, 0};
  int ballsLost[2] = {0, 0};

  double kicksPerSide() const { return (kicks[0] + kicks[1]) / 2.0; }
  double ballsLostPerSide() const { return (ballsLost[0] + ballsLost[1]) / 2.0; }

  static PlayFigures compute(const TruthLogData& log);
};

}  // namespace matchstats

#endif
