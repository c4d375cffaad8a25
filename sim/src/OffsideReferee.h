#ifndef STANDIN_OFFSIDEREFEREE_H
#define STANDIN_OFFSIDEREFEREE_H

#include <optional>
#include <vector>

#include "Model.h"
#include "Physics.h"
#include "World.h"

namespace standin {

// Offside: who stands offside when the ball is played, and when that is
// called.
class OffsideReferee {
 public:
  // An offside to call: the side that made it and the ball's place.
  struct Call {
    int side;
    Vec2 spot;
  };

  OffsideReferee(const Model& model, const Physics& physics) : m_model(model), m_physics(physics) {}

  // A touch of the ball by a player who stood offside when it was played.
  std::optional<Call> touchedByCandidate(const World& w, int playerIndex) const;
  // The candidates after a touch by `kickerIndex` in mode `before` (a
  // kick-in, corner kick or goal kick makes none).
  void recordCandidates(const World& w, int kickerIndex, PlayMode before);
  // A candidate who can kick the ball.
  std::optional<Call> checkReach(const World& w) const;
  void clearCandidates() { m_candidates.clear(); }

 private:
  Call callFor(const World& w, int playerIndex) const;

  const Model& m_model;
  const Physics& m_physics;
  std::vector<int> m_candidates;
};

}  // namespace standin

#endif
