#include "SetPlayReferee.h"

#include <algorithm>
#include <cmath>

#include "Stoppage.h"

namespace standin {

namespace {
// How far a dropped ball is put outside a penalty area's corner.
constexpr double kCornerEps = 1e-10;
// How far beyond the pitch a player moved by the referee may stand.
constexpr double kPlayerFieldMargin = 5.0;

double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
double ownGoalSign(int side) { return side == kLeft ? -1.0 : 1.0; }
// Whether p lies in `side`'s penalty area enlarged by `margin` on each side.
bool inPenaltyArea(int side, Vec2 p, double margin = 0.0) {
  const double edge = World::kPitchHalfLength - World::kPenaltyAreaLength - margin;
  const bool inX = side == kLeft ? p.x < -edge : p.x > edge;
  return inX && std::fabs(p.y) < World::kPenaltyAreaHalfWidth + margin &&
         std::fabs(p.x) <= World::kPitchHalfLength + margin;
}
Vec2 keptInField(Vec2 p, double margin = 0.0) {
  const double hx = World::kPitchHalfLength + margin, hy = World::kPitchHalfWidth + margin;
  return Vec2(std::max(-hx, std::min(hx, p.x)), std::max(-hy, std::min(hy, p.y)));
}
// The corner of the goal area on the ball's half of the field (y < 0 or not).
Vec2 goalAreaCorner(int side, Vec2 ball) {
  return Vec2(ownGoalSign(side) * (World::kPitchHalfLength - World::kGoalAreaLength),
              signOf(ball.y) * World::kGoalAreaHalfWidth);
}
bool isGoalKick(PlayMode m) { return m == PlayMode::GoalKickL || m == PlayMode::GoalKickR; }
bool isKickOff(PlayMode m) { return m == PlayMode::KickOffL || m == PlayMode::KickOffR; }
bool isIndirectFreeKick(PlayMode m) { return m == PlayMode::IndirectFreeKickL || m == PlayMode::IndirectFreeKickR; }
// The set plays that the current server ends as soon as the ball moves.
bool endsWhenBallMoves(PlayMode m) {
  switch (m) {
    case PlayMode::KickOffL:
    case PlayMode::KickOffR:
    case PlayMode::KickInL:
    case PlayMode::KickInR:
    case PlayMode::FreeKickL:
    case PlayMode::FreeKickR:
    case PlayMode::IndirectFreeKickL:
    case PlayMode::IndirectFreeKickR:
    case PlayMode::CornerKickL:
    case PlayMode::CornerKickR: return true;
    default: return false;
  }
}
}  // namespace

void SetPlayReferee::onModeChange(const World& w) {
  m_modeSteps = 0;
  m_taken = false;
  m_stuckPoint = w.ball.pos;
  m_stuckSteps = 0;
  if (!m_model.currentServer) return;
  if (w.mode != PlayMode::PlayOn) forgetLastTouch();
  // A drop ball is followed by play on at once, and keeps the indirect
  // free kick going.
  if (isIndirectFreeKick(w.mode)) {
    m_indirect = true;
    m_indirectKicker = -1;
  } else if (w.mode != PlayMode::PlayOn) {
    m_indirect = false;
  }
}

void SetPlayReferee::noteTouch(const World& w, int playerIndex, bool kick) {
  // A body contact does not take the last touch from a kick of its step.
  if (kick || !m_kickedThisStep) m_lastTouchSide = w.players[static_cast<std::size_t>(playerIndex)].side;
  if (kick) m_kickedThisStep = true;
  if (!m_indirect) return;
  if (m_indirectKicker < 0) {
    m_indirectKicker = playerIndex;
  } else if (playerIndex != m_indirectKicker && w.mode == PlayMode::PlayOn &&
             std::fabs(w.ball.pos.x) <= World::kPitchHalfLength + m_model.ballSize) {
    m_indirect = false;
  }
}

void SetPlayReferee::onTouch(const World& w, int playerIndex) { noteTouch(w, playerIndex, true); }

bool SetPlayReferee::onBodyTouch(const World& w, int playerIndex, Restart& retake) {
  if (!m_model.currentServer) return false;
  noteTouch(w, playerIndex, false);
  const int side = w.players[static_cast<std::size_t>(playerIndex)].side;
  if (!isGoalKick(w.mode) || side == setPlaySide(w.mode)) return false;
  retake = {w.mode, goalAreaCorner(setPlaySide(w.mode), w.ball.pos)};
  return true;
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
      restart = {sideMode(PlayMode::GoalKickL, defender), goalAreaCorner(defender, b)};
    }
    return true;
  }
  if (std::fabs(b.y) > lineY) {
    if (m_model.currentServer && m_lastTouchSide < 0) {
      restart.drop = true;
      return true;
    }
    const int taker = m_lastTouchSide == kLeft ? kRight : kLeft;
    restart = {sideMode(PlayMode::KickInL, taker),
               Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, b.x)),
                    signOf(b.y) * World::kPitchHalfWidth)};
    return true;
  }
  return false;
}

// On the classic profile the goal kick ends once its taker has played the
// ball out of the penalty area; on the current server's once the ball,
// by whoever, is out of both penalty areas by its size.
bool SetPlayReferee::goalKickOver(const World& w) const {
  if (!isGoalKick(w.mode)) return false;
  if (!m_model.currentServer) return m_taken && !inPenaltyArea(setPlaySide(w.mode), w.ball.pos);
  return !inPenaltyArea(kLeft, w.ball.pos, m_model.ballSize) && !inPenaltyArea(kRight, w.ball.pos, m_model.ballSize);
}

bool SetPlayReferee::ballSetInMotion(const World& w, bool ballHeld) const {
  if (!m_model.currentServer || ballHeld || !endsWhenBallMoves(w.mode)) return false;
  return w.ball.vel.x != 0.0 || w.ball.vel.y != 0.0;
}

bool SetPlayReferee::ballStuck(const World& w) {
  if (m_model.ballStuckArea <= 0 || m_model.dropBallTime <= 0) return false;
  if (w.mode != PlayMode::PlayOn || w.ball.pos.dist(m_stuckPoint) >= m_model.ballStuckArea) {
    m_stuckPoint = w.ball.pos;
    m_stuckSteps = 0;
    return false;
  }
  return ++m_stuckSteps >= m_model.dropBallTime;
}

// On the classic profile a set play other than the kick-off is dropped
// once it has lasted longer than drop_ball_time; on the current server's,
// the kick-off too, once it has lasted drop_ball_time steps.
bool SetPlayReferee::dropBallDue(const World& w, int takerSide) {
  if (!m_model.currentServer) return takerSide >= 0 && !isKickOff(w.mode) && m_modeSteps > m_model.dropBallTime;
  if (ballStuck(w)) return true;
  return takerSide >= 0 && m_model.dropBallTime > 0 && m_modeSteps >= m_model.dropBallTime;
}

void SetPlayReferee::placeDropBall(World& w) const {
  if (!m_model.currentServer) return;
  Vec2 b = keptInField(w.ball.pos);
  for (int side : {kLeft, kRight}) {
    if (!inPenaltyArea(side, b)) continue;
    const double sx = ownGoalSign(side);
    b = Vec2(sx * (World::kPitchHalfLength - World::kPenaltyAreaLength) - kCornerEps,
             signOf(b.y) * (World::kPenaltyAreaHalfWidth + kCornerEps));
    break;
  }
  w.ball.pos = b;
  w.ball.vel = Vec2();
  w.ball.accel = Vec2();
  clearAroundBall(w, -1, World::kKickOffClearance);
}

void SetPlayReferee::keepSetPlayClear(World& w, int takerSide) const {
  if (m_model.currentServer && isGoalKick(w.mode)) {
    keepOutOfPenaltyArea(w, takerSide);
    return;
  }
  if (takerSide >= 0 && !m_taken) clearSetPlayArea(w, takerSide);
}

void SetPlayReferee::keepInOwnHalves(World& w, int kickOffSide, Rng& rng) const {
  const bool beforeKickOff = w.mode == PlayMode::BeforeKickOff;
  for (PlayerState& p : w.players) {
    if (!p.active) continue;
    const double own = ownGoalSign(p.side);
    const double size = m_physics.typeOf(p).playerSize;
    if (p.pos.x * own < 0) {
      if (beforeKickOff)
        p.pos = Vec2(own * rng.uniform(0.0, World::kPitchHalfLength),
                     rng.uniform(-World::kPitchHalfWidth, World::kPitchHalfWidth));
      else
        p.pos.x = own * size;
    }
    const double r = World::kKickOffClearance + size;
    if (p.side == kickOffSide || p.pos.length() >= r) continue;
    const Vec2 dir = p.pos.length() > 0.01 ? p.pos.withLength(1.0) : Vec2(own, 0.0);
    p.pos = dir * r;
  }
}

void SetPlayReferee::clearSetPlayArea(World& w, int takerSide) const {
  if (takerSide < 0) return;
  clearAroundBall(w, takerSide, m_model.offsideKickMargin);
}

// The current server clears a set play's ball as it clears the side named
// in a stop: in an indirect free kick with the goal-line exceptions (not
// at the drop ball that ends one).
void SetPlayReferee::clearAroundBall(World& w, int exemptSide, double radius) const {
  if (m_model.currentServer) {
    const bool indirect = exemptSide >= 0 && isIndirectFreeKick(w.mode);
    Stoppage::clearPlayers(w, m_physics, exemptSide < 0 ? -1 : 1 - exemptSide, radius, indirect);
    return;
  }
  for (PlayerState& p : w.players) {
    if (!p.active || p.side == exemptSide) continue;
    const Vec2 rel = p.pos - w.ball.pos;
    if (rel.length() >= radius) continue;
    const double own = ownGoalSign(p.side);
    const Vec2 dir = rel.length() > 0.01 ? rel.withLength(1.0) : Vec2(own, 0.0);
    p.pos = w.ball.pos + dir * radius;
  }
}

// Each opponent inside the area enlarged by his size goes to its nearest
// edge, or to its front line when the nearest edge is behind the goal line.
void SetPlayReferee::keepOutOfPenaltyArea(World& w, int side) const {
  if (side < 0) return;
  const double sx = ownGoalSign(side);
  for (PlayerState& p : w.players) {
    if (!p.active || p.side == side) continue;
    const double size = m_physics.typeOf(p).playerSize;
    const double front = World::kPitchHalfLength - World::kPenaltyAreaLength - size;
    const double back = World::kPitchHalfLength + size;
    const double halfWidth = World::kPenaltyAreaHalfWidth + size;
    const double depth = p.pos.x * sx;  // towards the goal line
    if (depth <= front || depth >= back || std::fabs(p.pos.y) >= halfWidth) continue;
    const double toFront = depth - front, toBack = back - depth, toSide = halfWidth - std::fabs(p.pos.y);
    if (toSide < toFront && toSide < toBack)
      p.pos.y = signOf(p.pos.y) * halfWidth;
    else
      p.pos.x = sx * front;
    p.pos = keptInField(p.pos, kPlayerFieldMargin);
  }
}

}  // namespace standin
