#include "OffsideReferee.h"

#include <algorithm>

namespace standin {

namespace {
Vec2 keptInField(Vec2 p) {
  return Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, p.x)),
              std::max(-World::kPitchHalfWidth, std::min(World::kPitchHalfWidth, p.y)));
}
}  // namespace

OffsideReferee::Call OffsideReferee::callFor(const World& w, int playerIndex) const {
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  return {p.side, keptInField(p.pos)};
}

std::optional<OffsideReferee::Call> OffsideReferee::touchedByCandidate(const World& w, int playerIndex) const {
  if (w.mode != PlayMode::PlayOn || std::find(m_candidates.begin(), m_candidates.end(), playerIndex) == m_candidates.end())
    return std::nullopt;
  return callFor(w, playerIndex);
}

void OffsideReferee::recordCandidates(const World& w, int kickerIndex, PlayMode before) {
  m_candidates.clear();
  const bool noOffsideRestart = before == PlayMode::KickInL || before == PlayMode::KickInR ||
                                before == PlayMode::CornerKickL || before == PlayMode::CornerKickR ||
                                before == PlayMode::GoalKickL || before == PlayMode::GoalKickR;
  if (noOffsideRestart || !m_model.useOffside) return;
  const PlayerState& kicker = w.players[static_cast<std::size_t>(kickerIndex)];
  const double dir = kicker.side == kLeft ? 1.0 : -1.0;  // attacking direction
  double last = -1e9, secondLast = -1e9;                 // deepest defenders, in attack frame
  for (const PlayerState& p : w.players) {
    if (!p.active || p.side == kicker.side) continue;
    const double x = p.pos.x * dir;
    if (x > last) {
      secondLast = last;
      last = x;
    } else if (x > secondLast) {
      secondLast = x;
    }
  }
  const double line = std::max({0.0, secondLast, w.ball.pos.x * dir});
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    const PlayerState& p = w.players[i];
    if (!p.active || p.side != kicker.side || static_cast<int>(i) == kickerIndex) continue;
    if (p.pos.x * dir > line) m_candidates.push_back(static_cast<int>(i));
  }
}

std::optional<OffsideReferee::Call> OffsideReferee::checkReach(const World& w) const {
  for (int idx : m_candidates) {
    const PlayerState& p = w.players[static_cast<std::size_t>(idx)];
    if (p.active && m_physics.isKickable(p, w.ball)) return callFor(w, idx);
  }
  return std::nullopt;
}

}  // namespace standin
