#ifndef STANDIN_VISION_H
#define STANDIN_VISION_H

#include <string>

#include "Field.h"
#include "Model.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "World.h"

namespace standin {

// Builds the "(see T ...)" message of one player: the flags, goals, lines,
// ball and players inside the view cone of the neck direction, and the
// objects within visible_distance outside it, with the server's
// quantisation of distances and whole-degree directions.
class Vision {
 public:
  // Players farther than these distances lose their number, then their team.
  static constexpr double kUnumFar = 20.0, kUnumTooFar = 40.0;
  static constexpr double kTeamFar = 40.0, kTeamTooFar = 60.0;

  // With currentForms flags and goals come with distance and direction
  // changes, and a player seen with its team but without its number
  // without them, as the current simulator server sends them.
  Vision(const Model& model, const Field& field, bool currentForms = false)
      : m_model(model), m_field(field), m_currentForms(currentForms) {}

  std::string see(const World& w, int observer, Rng& rng) const;
  // Half of the view angle for a view width (22.5, 45, 90 with the defaults).
  double halfViewAngle(ViewWidth width) const;
  // One simulator step in the units of interval().
  static constexpr int kStepUnits = 100;
  // Time between two sees for the player's view width and quality, in
  // hundredths of a simulator step (150 for normal view, high quality).
  int interval(const PlayerState& p) const;

 private:
  struct Viewer {
    Vec2 pos, vel;
    double neck;  // global neck direction
    double half;  // half view angle
    bool high;
    bool gaussian;  // the current server's normal noise of distances ("(gaussian_see)")
  };
  // The current server's gaussian_see: the distance's standard deviation
  // is this rate times the distance, for players and the ball (its
  // dist_noise_rate and focus_dist_noise_rate, the focus distance being
  // the object's) and for flags and goals.
  static constexpr double kGaussianRate = 0.0125 + 0.0125, kGaussianLandmarkRate = 0.00125 + 0.00125;
  // The distance told of an object at the true distance d: quantised with
  // step q, or under gaussian_see drawn around d by `rate`.
  double reportedDistance(const Viewer& v, double d, double q, double rate, Rng& rng) const;
  void appendLandmarks(std::string& out, const Viewer& v, Rng& rng) const;
  // " DISTCHG DIRCHG" of an object at rel (distance d, quantised dq) that
  // moves with rv relative to the viewer.
  void appendChange(std::string& out, Vec2 rel, double d, double dq, Vec2 rv, bool gaussian) const;
  void appendLines(std::string& out, const Viewer& v) const;
  // Whether a far object's changes are left out at the reported distance
  // dq: the current server leaves them out with a chance rising from 0 at
  // kUnumFar to 1 at kUnumTooFar.
  bool changesLeftOut(double dq, Rng& rng) const;
  // Which of a far player's team and number are told, at the true distance
  // d and the reported distance dq.
  void farPlayerNames(double d, double dq, Rng& rng, bool& showTeam, bool& showUnum) const;
  void appendMoving(std::string& out, const Viewer& v, const char* name, const char* closeName,
                    Vec2 pos, Vec2 vel, const PlayerState* player, const std::string& team, Rng& rng,
                    bool& inCone) const;

  const Model& m_model;
  const Field& m_field;
  bool m_currentForms;
};

}  // namespace standin

#endif
