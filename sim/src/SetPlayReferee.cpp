#include "SetPlayReferee.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
// Whether p lies in `side`'s penalty area.
bool inPenaltyArea(int side, Vec2 p) {
  const double edge = World::kPitchHalfLength - World::kPenaltyAreaLength;
  const bool inX = side == kLeft ? p.x < -edge : p.x > edge;
  return inX && std::fabs(p.y) < World::kPenaltyAreaHalfWidth && std::fabs(p.x) <= World::kPitchHalfLength;
}
bool isGoalKick(PlayMode m) { return m == PlayMode::GoalKickL || m == PlayMode::GoalKickR; }
bool isKickOff(PlayMode m) { return m == PlayMode::KickOffL || m == PlayMode::KickOffR; }
}  // namespace

void SetPlayReferee::onModeChange(const World&) {
  m_modeSteps = 0;
  m_taken = false;
}

void SetPlayReferee::onTouch(const World& w, int playerIndex) {
  m_lastTouchSide = w.players[static_cast<std::size_t>(playerIndex)].side;
}

bool SetPlayReferee::inGoal(const World& w) const {
  const Vec2 b = w.ball.pos;
  return std::fabs(b.x) > World::kPitchHalfLength + m_model.ballSize && std::fabs(b.y) < m_model.goalWidth / 2.0;
}

bool SetPlayReferee::ballOutRestart(const World& w, Restart& restart) const {
  const Vec2 b = w.ball.pos;
  const double lineX = World::kPitchHalfLength + m_model.ballSize;
  const double lineY = World::kPitchHalfWidth + m_model.ballSize;
  if (std::fabs(b.x) > lineX) {
    const int defender = b.x < 0 ? kLeft : kRight;  // the side whose goal line it is
    const int attacker = 1 - defender;
    const double sx = signOf(b.x), sy = signOf(b.y);
    if (m_lastTouchSide == defender) {
      const double m = m_model.ckickMargin;
      restart = {sideMode(PlayMode::CornerKickL, attacker),
                 Vec2(sx * (World::kPitchHalfLength - m), sy * (World::kPitchHalfWidth - m))};
    } else {
      restart = {sideMode(PlayMode::GoalKickL, defender),
                 Vec2(sx * (World::kPitchHalfLength - World::kGoalAreaLength), sy * World::kGoalAreaHalfWidth)};
    }
    return true;
  }
  if (std::fabs(b.y) > lineY) {
    const int taker = m_lastTouchSide == kLeft ? kRight : kLeft;
    restart = {sideMode(PlayMode::KickInL, taker),
               Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, b.x)),
                    signOf(b.y) * World::kPitchHalfWidth)};
    return true;
  }
  return false;
}

bool SetPlayReferee::goalKickOver(const World& w) const {
  return isGoalKick(w.mode) && m_taken && !inPenaltyArea(setPlaySide(w.mode), w.ball.pos);
}

bool SetPlayReferee::dropBallDue(const World& w, int takerSide) const {
  return takerSide >= 0 && !isKickOff(w.mode) && m_modeSteps > m_model.dropBallTime;
}

void SetPlayReferee::keepSetPlayClear(World& w, int takerSide) const {
  if (takerSide >= 0 && !m_taken) clearSetPlayArea(w, takerSide);
}

void SetPlayReferee::clearSetPlayArea(World& w, int takerSide) const {
  if (takerSide < 0) return;
  const double r = m_model.offsideKickMargin;
  for (PlayerState& p : w.players) {
    if (!p.active || p.side == takerSide) continue;
    const Vec2 rel = p.pos - w.ball.pos;
    if (rel.length() >= r) continue;
    const double own = p.side == kLeft ? -1.0 : 1.0;
    const Vec2 dir = rel.length() > 0.01 ? rel.withLength(1.0) : Vec2(own, 0.0);
    p.pos = w.ball.pos + dir * r;
  }
}

}  // namespace standin
