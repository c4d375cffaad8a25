#ifndef MATCHSTATS_MATCHSTATS_H
#define MATCHSTATS_MATCHSTATS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PlayFigures.h"
#include "TruthLogReader.h"

namespace matchstats {

// The set plays of one kind for one side: how many, and the steps each
// took from its first record to the record of the kick that took it (or to
// its end when nobody took it).
struct SetPlayFigures {
  std::vector<int> steps;
  int count() const { return static_cast<int>(steps.size()); }
  double meanSteps() const;
};

struct SideFigures {
  int goals = 0, shots = 0, shotsOnTarget = 0, ownGoals = 0;
  int kicks = 0, passes = 0, passesCompleted = 0, ballsLost = 0;
  int tackles = 0, tacklesWon = 0;
  int clampedDashes = 0;  // dashes whose power was out of the simulator's range
  int possessionCycles = 0;
  double possession = 0;  // percent of the play-on cycles
  std::map<int, double> distance;  // metres covered, by shirt number
  double halfDistance[2] = {0, 0};  // metres covered by all the side's players in the first and the second half
  double meanStaminaEnd = 0;
  std::map<std::string, SetPlayFigures> setPlays;  // by kind: "kick_in", ...
  int offsides = 0, kickIns = 0, corners = 0, goalKicks = 0, dropBalls = 0;
  int freeKickFaults = 0, backPasses = 0, catchFaults = 0, fouls = 0;  // the referee's calls against the side
  int catches = 0, catchesRefused = 0;  // the goalkeeper's (CatchChances)
  int catchChances = 0;
  std::vector<std::pair<int, int>> refusedChances;  // the first and last cycle of each refused chance

  double totalDistance() const;
};

struct GameFigures {
  SideFigures side[2];
  int records = 0;
  int playOnCycles = 0;
  int lastTime = 0;
  int score[2] = {0, 0};
  bool touchesLogged = false;  // false: the kicks were inferred from the ball's motion
  bool clampedDashesLogged = true;  // false: a game log, which does not name them
  // Of a game log, which does not hold the order of the touches within a
  // step: the steps with touches of more than one player.
  int unorderedTouchSteps = 0;
  bool secondHalf = false;     // whether the referee called half time: a game of two halves
  PlayFigures play;

  // Metres covered by both sides' players in one half (0: the first, 1: the second).
  double halfDistance(int half) const { return side[0].halfDistance[half] + side[1].halfDistance[half]; }
};

// The match statistics computed from a truth log (rules in sim/stats/README.md).
class MatchStats {
 public:
  // Field and ball figures of the default simulator parameters.
  static constexpr double kGoalLineX = 52.5;
  static constexpr double kGoalHalfWidth = 7.01;
  static constexpr double kShotWideMargin = 5.0;   // beyond a post, still a shot
  static constexpr double kBallDecay = 0.94;
  static constexpr double kKickReach = 1.3;        // widest kickable distance of any player type
  static constexpr double kKickMinChange = 0.1;    // m/cycle of velocity change that is a kick ...
  static constexpr double kKickNoiseShare = 0.1;   // ... plus this share of the ball's speed
  static constexpr double kMaxRunStep = 3.0;       // longer steps are placements, not running

  static GameFigures compute(const TruthLogData& log);

  // The kind of set play a mode stands for ("kick_in", ...) and its side, or
  // an empty kind when the mode is no set play.
  static std::string setPlayKind(const std::string& mode, int& side);
  // The kind of fault a mode or referee text calls ("free_kick_fault",
  // "back_pass", "catch_fault", "foul_charge") and the side that committed it, or an empty
  // kind when it calls none.
  static std::string faultKind(const std::string& mode, int& side);
  // Whether a ball at (x, y) moving with (vx, vy) (the velocity after this
  // cycle's decay) reaches the goal line of `defender` if nothing stops it;
  // `crossY` is where it crosses.
  static bool reachesGoalLine(double x, double y, double vx, double vy, int defender, double& crossY);
};

}  // namespace matchstats

#endif
