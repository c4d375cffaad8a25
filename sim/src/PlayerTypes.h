#ifndef STANDIN_PLAYERTYPES_H
#define STANDIN_PLAYERTYPES_H

#include <string>
#include <vector>

#include "Params.h"
#include "Rng.h"

namespace standin {

// One heterogeneous player type, the values of its "(player_type ...)".
struct HeteroType {
  int id = 0;
  double playerSpeedMax = 1.2;
  double staminaIncMax = 45;
  double playerDecay = 0.4;
  double inertiaMoment = 5;
  double dashPowerRate = 0.006;
  double playerSize = 0.3;
  double kickableMargin = 0.7;
  double kickRand = 0;
  double extraStamina = 0;
  double effortMax = 1;
  double effortMin = 0.6;
  double kickPowerRate = 0.027;
  double foulDetectProbability = 0.5;  // the chance that the referee sees this player's foul
  // How far the goalkeeper's catchable area reaches beyond catchable_area_l,
  // as a factor of it (1 on the classic profile).
  double catchAreaLStretch = 1;

  double kickableDistance(double ballSize) const { return playerSize + kickableMargin + ballSize; }
};

// The speed a player of type t reaches with dashes of power maxPower at
// his best effort.
double realTopSpeed(const HeteroType& t, double maxPower);

// How the types are drawn: the classic way, or the current server's
// (its trade-offs, the catch-area stretch and the speed window).
enum class TypeRules { Classic, CurrentServer };

// The table of player types: type 0 holds the default values, the others
// are drawn within the ranges of the player parameters.
class PlayerTypeTable {
 public:
  // The current server's stretch range, which it does not announce.
  static constexpr double kCatchAreaLStretchMin = 1.0, kCatchAreaLStretchMax = 1.3;
  // Trials of one type before it falls back to the default values.
  static constexpr int kMaxTrials = 1000;

  PlayerTypeTable(const Params& params, int count, Rng& rng, TypeRules rules = TypeRules::Classic);

  int size() const { return static_cast<int>(m_types.size()); }
  const HeteroType& get(int id) const;
  std::string message(int id) const;

 private:
  std::vector<HeteroType> m_types;
};

}  // namespace standin

#endif
