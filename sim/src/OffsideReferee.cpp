/*
 * Remembers which teammates of the last toucher stood beyond the offside line and judges later
 * touches against them. For a kick, onKick has to come before recordCandidates: it judges by the
 * candidates of the earlier touch and, with the current server's profile, sets the flag that
 * decides whether new ones are made. onContact does both for a body touch. After an offside,
 * called stores the side and the line that keepOffendersAway enforces during the stop.
 */
#include "OffsideReferee.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
constexpr double kFieldMargin = 5.0;  // players are kept within this far outside the field

// Zero counts as positive, so a spot with y = 0 gets the goal area corner on the positive side.
double signOf(double v) { return v < 0 ? -1.0 : 1.0; }

Vec2 keptWithin(Vec2 p, double halfLength, double halfWidth) {
  return Vec2(std::max(-halfLength, std::min(halfLength, p.x)), std::max(-halfWidth, std::min(halfWidth, p.y)));
}

Vec2 keptInField(Vec2 p) { return keptWithin(p, World::kPitchHalfLength, World::kPitchHalfWidth); }

// A kick-in, a corner kick and a goal kick make no candidates.
bool noOffsideRestart(PlayMode m) {
  return m == PlayMode::KickInL || m == PlayMode::KickInR || m == PlayMode::CornerKickL || m == PlayMode::CornerKickR ||
         m == PlayMode::GoalKickL || m == PlayMode::GoalKickR;
}

// The free kick's place for an offside at `spot` on the line: beyond a goal
// line or in a goal area it is that goal area's corner on the spot's half,
// otherwise the spot kept `margin` inside the field.
Vec2 freeKickSpot(Vec2 spot, double margin) {
  const double goalAreaX = World::kPitchHalfLength - World::kGoalAreaLength;
  const bool beyondGoalLine = std::fabs(spot.x) > World::kPitchHalfLength;
  const bool inGoalArea = std::fabs(spot.x) > goalAreaX && std::fabs(spot.y) < World::kGoalAreaHalfWidth;
  if (beyondGoalLine || inGoalArea) return Vec2(signOf(spot.x) * goalAreaX, signOf(spot.y) * World::kGoalAreaHalfWidth);
  return keptWithin(spot, World::kPitchHalfLength - margin, World::kPitchHalfWidth - margin);
}
}  // namespace

const OffsideReferee::Candidate* OffsideReferee::candidate(int playerIndex) const {
  const auto it = std::find_if(m_candidates.begin(), m_candidates.end(),
                               [playerIndex](const Candidate& c) { return c.player == playerIndex; });
  return it == m_candidates.end() ? nullptr : &*it;
}

std::optional<OffsideReferee::Call> OffsideReferee::onKick(const World& w, int playerIndex) {
  if (m_model.currentServer) return touched(w, playerIndex, true);
  if (w.mode != PlayMode::PlayOn || candidate(playerIndex) == nullptr) return std::nullopt;
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  // The line is left at 0 because called stores it only with the current server's profile.
  return Call{p.side, keptInField(p.pos), 0.0};
}

void OffsideReferee::recordCandidates(const World& w, int kickerIndex, PlayMode before) {
  // m_rebase is false after a touch that was called offside or was the second in its step; such a
  // kick leaves no candidates.
  if (m_model.currentServer && !m_rebase) {
    m_candidates.clear();
    return;
  }
  recompute(w, kickerIndex, before);
}

std::optional<OffsideReferee::Call> OffsideReferee::onContact(const World& w, int playerIndex) {
  if (!m_model.currentServer) return std::nullopt;  // the classic profile: a body touch is no touch for offside
  std::optional<Call> call = touched(w, playerIndex, false);
  // With nothing to call, the toucher takes the kicker's part and his teammates beyond the line
  // become the new candidates.
  if (!call && m_rebase) recompute(w, playerIndex, w.mode);
  return call;
}

std::optional<OffsideReferee::Call> OffsideReferee::onMissedBall(const World& w, int playerIndex) const {
  if (!m_model.currentServer || w.mode != PlayMode::PlayOn) return std::nullopt;
  const Candidate* c = candidate(playerIndex);
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  // The negated comparison also refuses a distance that is not a number; a player exactly at the
  // radius is not called.
  if (c == nullptr || !(p.pos.dist(w.ball.pos) < m_model.offsideActiveArea)) return std::nullopt;
  return callFor(*c);
}

std::optional<OffsideReferee::Call> OffsideReferee::checkReach(const World& w) const {
  if (m_model.currentServer) return std::nullopt;
  for (const Candidate& c : m_candidates) {
    const PlayerState& p = w.players[static_cast<std::size_t>(c.player)];
    if (p.active && m_physics.isKickable(p, w.ball)) return Call{p.side, keptInField(p.pos), 0.0};
  }
  return std::nullopt;
}

std::optional<OffsideReferee::Call> OffsideReferee::touched(const World& w, int playerIndex, bool kick) {
  m_rebase = false;
  // The stopped count is compared as well, since steps in which only that count moves share the
  // same time.
  const bool sameStep = m_touched && w.time == m_touchTime && w.stoppedTime == m_touchStopped;
  m_touched = true;
  m_touchTime = w.time;
  m_touchStopped = w.stoppedTime;
  if (sameStep) {
    // callFor accepts neither side for this value, so nothing can be called until a kick or tackle
    // in a later step names a side again.
    m_lastKickerSide = kNeutral;
    m_candidates.clear();
    return std::nullopt;
  }
  // Set before the check below: a candidate who kicks is called for his own side, one whom the
  // ball merely hits for the side of the last kick.
  if (kick) m_lastKickerSide = w.players[static_cast<std::size_t>(playerIndex)].side;
  if (const Candidate* c = candidate(playerIndex))
    if (std::optional<Call> call = callFor(*c)) return call;
  m_rebase = true;
  return std::nullopt;
}

std::optional<OffsideReferee::Call> OffsideReferee::callFor(const Candidate& c) const {
  if (m_lastKickerSide != kLeft && m_lastKickerSide != kRight) return std::nullopt;
  return Call{m_lastKickerSide, freeKickSpot(c.spot, m_model.ckickMargin), c.spot.x};
}

void OffsideReferee::recompute(const World& w, int kickerIndex, PlayMode mode) {
  m_candidates.clear();
  if (noOffsideRestart(mode) || !m_model.useOffside) return;
  const PlayerState& kicker = w.players[static_cast<std::size_t>(kickerIndex)];
  const double dir = kicker.side == kLeft ? 1.0 : -1.0;  // attacking direction
  double last = -1e9, secondLast = -1e9;                 // deepest defenders, in attack frame
  for (const PlayerState& p : w.players) {
    if (!p.active || p.side == kicker.side) continue;
    // Times dir, a larger x is nearer the defended goal whichever way the kicker attacks.
    const double x = p.pos.x * dir;
    if (x > last) {
      secondLast = last;
      last = x;
    } else if (x > secondLast) {
      secondLast = x;
    }
  }
  // Defenders at 50 and 30 with the ball at 20 give a line of 30; a ball at 35 moves it to 35.
  // With fewer than two active defenders secondLast stays at -1e9, and the halfway line or the
  // ball decides.
  const double line = std::max({0.0, secondLast, w.ball.pos.x * dir});
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    const PlayerState& p = w.players[i];
    if (!p.active || p.side != kicker.side || static_cast<int>(i) == kickerIndex) continue;
    // A player level with the line is not offside. The spot is turned back into field coordinates,
    // so a line of 30 is stored as x = -30 when the right side attacks.
    if (p.pos.x * dir > line) m_candidates.push_back({static_cast<int>(i), Vec2(line * dir, p.pos.y)});
  }
}

void OffsideReferee::called(World& w, const Call& call) {
  m_candidates.clear();
  if (!m_model.currentServer) return;
  // modeChanged resets this side, so the call has to be noted after the change of mode or the stop
  // would hold nobody back.
  m_offenderSide = call.side;
  m_line = call.line;
  for (PlayerState& p : w.players)
    if (p.active)
      p.pos = keptWithin(p.pos, World::kPitchHalfLength + kFieldMargin, World::kPitchHalfWidth + kFieldMargin);
}

void OffsideReferee::keepOffendersAway(World& w) const {
  if (m_offenderSide != kLeft && m_offenderSide != kRight) return;
  const double dir = m_offenderSide == kLeft ? 1.0 : -1.0;  // the offenders' attacking direction
  for (PlayerState& p : w.players) {
    if (!p.active || p.side != m_offenderSide) continue;
    const Vec2 rel = p.pos - w.ball.pos;
    if (rel.length() < kStopCircle) {
      // Almost on top of the ball there is no usable direction, so he is moved straight back,
      // against his attacking direction.
      const Vec2 away = rel.length() > 0.01 ? rel.withLength(1.0) : Vec2(-dir, 0.0);
      p.pos = w.ball.pos + away * kStopCircle;
    }
    // Done after the circle, since the push away from the ball can carry a player over the line.
    if (p.pos.x * dir > m_line * dir) p.pos.x = m_line - dir * m_model.offsideKickMargin;
  }
}

}  // namespace standin
