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
  double foulDetectProbability = 0.5;  // the chance that the referee sees this player's foul

  double kickableDistance(double ballSize) const { return playerSize + kickableMargin + ballSize; }
};

// The table of player types: type 0 holds the default values, the others
// are drawn within the ranges of the player parameters.
class PlayerTypeTable {
 public:
  PlayerTypeTable(const Params& params, int count, Rng& rng);

  int size() const { return static_cast<int>(m_types.size()); }
  const HeteroType& get(int id) const;
  std::string message(int id) const;

 private:
  std::vector<HeteroType> m_types;
};

}  // namespace standin

#endif
