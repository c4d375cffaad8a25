#include "Referee.h"

#include <algorithm>
#include <cmath>

#include "FieldAreas.h"

namespace standin {

namespace {
double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
}  // namespace

using FieldAreas::ballInPenaltyArea;
using FieldAreas::inPenaltyArea;
using FieldAreas::keptInField;
using FieldAreas::outOfPenaltyArea;

std::vector<Referee::Announcement> Referee::takeAnnouncements() {
  std::vector<Announcement> out;
  out.swap(m_announcements);
  return out;
}

bool Referee::clockRunning(const World& w) const {
  return w.mode != PlayMode::BeforeKickOff && w.mode != PlayMode::TimeOver && !inFaultWait(w);
}

int Referee::takerSide(const World& w) const { return inFaultWait(w) ? -1 : setPlaySide(w.mode); }

bool Referee::mayKick(const World& w, int side) const {
  if (w.mode == PlayMode::PlayOn) return true;
  return takerSide(w) == side;
}

bool Referee::mayMove(const World& w, int playerIndex) const {
  if (w.mode == PlayMode::BeforeKickOff || w.mode == PlayMode::GoalL || w.mode == PlayMode::GoalR) return true;
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  return playerIndex == m_holder && p.goalieMoves < m_model.goalieMaxMoves;
}

// A catch of a ball outside the goalkeeper's penalty area is tried (and
// called a catch fault); one inside it needs the goalkeeper inside too.
bool Referee::mayCatch(const World& w, int playerIndex) const {
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  if (w.mode != PlayMode::PlayOn || !p.goalie || p.catchBan != 0 || m_holder >= 0) return false;
  return !ballInPenaltyArea(p.side, w.ball) || inPenaltyArea(p.side, p.pos);
}

void Referee::setMode(World& w, PlayMode mode) {
  w.mode = mode;
  m_catch.onModeChange(mode);
  m_modeCycles = 0;
  m_setPlayTaken = false;
  m_watch = Watch();
  m_offsideCandidates.clear();
  if (mode != PlayMode::FreeKickL && mode != PlayMode::FreeKickR) m_holder = -1;
  if (mode == PlayMode::GoalL || mode == PlayMode::GoalR) {
    const int side = mode == PlayMode::GoalL ? kLeft : kRight;
    announce(w, std::string(playModeText(mode)) + "_" + std::to_string(w.teams[static_cast<std::size_t>(side)].score));
  } else {
    announce(w, playModeText(mode));
  }
}

void Referee::placeBall(World& w, Vec2 pos) const {
  w.ball.pos = pos;
  w.ball.vel = Vec2();
  w.ball.accel = Vec2();
}

void Referee::kickOff(World& w, int side) {
  placeBall(w, Vec2());
  forgetTouches();
  if (m_halfToStart) {  // every half after the first begins with the players recovered
    m_halfToStart = false;
    for (PlayerState& p : w.players)
      if (p.active) m_physics.recover(p);
  }
  for (PlayerState& p : w.players) {
    if (!p.active) continue;
    const double own = p.side == kLeft ? -1.0 : 1.0;  // sign of x in the own half
    if (p.pos.x * own < 0) p.pos.x = -p.pos.x;
    if (p.side != side && p.pos.length() < World::kKickOffClearance) {
      const Vec2 dir = p.pos.length() > 0.01 ? p.pos.withLength(1.0) : Vec2(own, 0.0);
      p.pos = dir * World::kKickOffClearance;
      if (p.pos.x * own < 0) p.pos.x = -p.pos.x;
    }
  }
  setMode(w, sideMode(PlayMode::KickOffL, side));
}

void Referee::changeMode(World& w, PlayMode mode) {
  if (mode == PlayMode::KickOffL || mode == PlayMode::KickOffR) {
    kickOff(w, mode == PlayMode::KickOffL ? kLeft : kRight);
    return;
  }
  if (mode == PlayMode::TimeOver) m_gameOver = true;
  setMode(w, mode);
}

void Referee::recordOffsideCandidates(const World& w, int kickerIndex) {
  m_offsideCandidates.clear();
  if (!m_model.useOffside) return;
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
    if (p.pos.x * dir > line) m_offsideCandidates.push_back(static_cast<int>(i));
  }
}

void Referee::callOffside(World& w, int playerIndex) {
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  placeBall(w, keptInField(p.pos));
  setMode(w, p.side == kLeft ? PlayMode::OffsideL : PlayMode::OffsideR);
  clearSetPlayArea(w);
}

void Referee::releaseBall() {
  m_holder = -1;
  forgetTouches();
}

void Referee::forgetTouches() {
  m_watch = Watch();
  m_catch.forget();
}

void Referee::onDash(int playerIndex) {
  if (playerIndex == m_watch.taker) m_watch.dashed = true;
}

void Referee::callFault(World& w, PlayMode mode, Vec2 spot) {
  placeBall(w, spot);
  setMode(w, mode);
  clearSetPlayArea(w);
}

void Referee::callFreeKickFault(World& w, int playerIndex) {
  const int side = w.players[static_cast<std::size_t>(playerIndex)].side;
  callFault(w, sideMode(PlayMode::FreeKickFaultL, side), outOfPenaltyArea(side, w.ball.pos));
}

void Referee::onTouch(World& w, int playerIndex) {
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  if (playerIndex == m_watch.taker && m_watch.dashed) {
    callFreeKickFault(w, playerIndex);
    return;
  }
  if (w.mode == PlayMode::PlayOn &&
      std::find(m_offsideCandidates.begin(), m_offsideCandidates.end(), playerIndex) != m_offsideCandidates.end()) {
    callOffside(w, playerIndex);
    return;
  }
  m_catch.onKick(w, playerIndex);
  m_lastTouchSide = p.side;
  if (playerIndex == m_holder) m_holder = -1;
  if (playerIndex != m_watch.taker) m_watch = Watch();  // another player's touch ends the watch
  const PlayMode before = w.mode;
  if (takerSide(w) == p.side) {
    m_setPlayTaken = true;
    const Watch kept = m_watch;
    if (w.mode != PlayMode::GoalKickL && w.mode != PlayMode::GoalKickR) setMode(w, PlayMode::PlayOn);
    m_watch = kept;
    if (m_model.freeKickFaults) m_watch.taker = playerIndex;  // the set-play kick
  }
  const bool noOffsideRestart = before == PlayMode::KickInL || before == PlayMode::KickInR ||
                                before == PlayMode::CornerKickL || before == PlayMode::CornerKickR ||
                                before == PlayMode::GoalKickL || before == PlayMode::GoalKickR;
  if (noOffsideRestart)
    m_offsideCandidates.clear();
  else
    recordOffsideCandidates(w, playerIndex);
}

void Referee::onBallContacts(World& w, const std::vector<int>& playerIndices) {
  for (int idx : playerIndices) m_catch.onBodyContact(w, idx);
  for (int idx : playerIndices) {
    if (m_watch.taker < 0) return;
    if (idx != m_watch.taker) {
      m_watch = Watch();
    } else if (m_watch.dashed) {
      callFreeKickFault(w, idx);
      return;
    }
  }
}

bool Referee::onCatch(World& w, int playerIndex) {
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  const CatchReferee::Call call = m_catch.callAtCatch(w, playerIndex);
  m_catch.afterCatch(playerIndex, call == CatchReferee::Call::None);
  if (call != CatchReferee::Call::None) {
    const PlayMode fault = call == CatchReferee::Call::BackPass ? PlayMode::BackPassL : PlayMode::CatchFaultL;
    callFault(w, sideMode(fault, p.side), m_catch.faultSpot(call, p.side, w.ball.pos));
    return false;
  }
  m_lastTouchSide = p.side;
  p.catchBan = m_model.catchBanCycle;
  p.goalieMoves = 0;
  announce(w, std::string("goalie_catch_ball_") + sideLetter(p.side));
  setMode(w, sideMode(PlayMode::FreeKickL, p.side));
  m_holder = playerIndex;
  m_physics.placeHeldBall(p, w.ball);
  return true;
}

void Referee::onKeeperMove(World& w, int playerIndex) {
  if (playerIndex != m_holder) return;
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  ++p.goalieMoves;
  m_physics.placeHeldBall(p, w.ball);
}

void Referee::clearSetPlayArea(World& w) const {
  const int side = takerSide(w);
  if (side < 0) return;
  const double r = m_model.offsideKickMargin;
  for (PlayerState& p : w.players) {
    if (!p.active || p.side == side) continue;
    const Vec2 rel = p.pos - w.ball.pos;
    if (rel.length() >= r) continue;
    const double own = p.side == kLeft ? -1.0 : 1.0;
    const Vec2 dir = rel.length() > 0.01 ? rel.withLength(1.0) : Vec2(own, 0.0);
    p.pos = w.ball.pos + dir * r;
  }
}

void Referee::checkBallOut(World& w) {
  const Vec2 b = w.ball.pos;
  const double lineX = World::kPitchHalfLength + m_model.ballSize;
  const double lineY = World::kPitchHalfWidth + m_model.ballSize;
  if (std::fabs(b.x) > lineX) {
    const int defender = b.x < 0 ? kLeft : kRight;  // the side whose goal line it is
    const int attacker = 1 - defender;
    if (std::fabs(b.y) < m_model.goalWidth / 2.0) {
      ++w.teams[static_cast<std::size_t>(attacker)].score;
      placeBall(w, Vec2());
      setMode(w, attacker == kLeft ? PlayMode::GoalL : PlayMode::GoalR);
      return;
    }
    const double sx = signOf(b.x), sy = signOf(b.y);
    if (m_lastTouchSide == defender) {
      const double m = m_model.ckickMargin;
      placeBall(w, Vec2(sx * (World::kPitchHalfLength - m), sy * (World::kPitchHalfWidth - m)));
      setMode(w, sideMode(PlayMode::CornerKickL, attacker));
    } else {
      placeBall(w, Vec2(sx * (World::kPitchHalfLength - World::kGoalAreaLength), sy * World::kGoalAreaHalfWidth));
      setMode(w, sideMode(PlayMode::GoalKickL, defender));
    }
    clearSetPlayArea(w);
    return;
  }
  if (std::fabs(b.y) > lineY) {
    const int taker = m_lastTouchSide == kLeft ? kRight : kLeft;
    placeBall(w, Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, b.x)),
                      signOf(b.y) * World::kPitchHalfWidth));
    setMode(w, sideMode(PlayMode::KickInL, taker));
    clearSetPlayArea(w);
  }
}

void Referee::checkOffsideReach(World& w) {
  for (int idx : m_offsideCandidates) {
    const PlayerState& p = w.players[static_cast<std::size_t>(idx)];
    if (p.active && m_physics.isKickable(p, w.ball)) {
      callOffside(w, idx);
      return;
    }
  }
}

void Referee::checkTime(World& w) {
  if (!clockRunning(w) || w.time < m_halfTime * m_half) return;
  if (m_half < m_halves) {
    ++m_half;
    announce(w, "half_time");
    placeBall(w, Vec2());
    m_halfToStart = true;
    setMode(w, PlayMode::BeforeKickOff);
  } else {
    m_gameOver = true;
    setMode(w, PlayMode::TimeOver);
  }
}

// The end of a fault's dead ball on the current server's profile: the
// side that made the fault is cleared from the ball, and the other side
// gets a free kick there, an indirect one after a back pass.
void Referee::endFaultWait(World& w) {
  const int side = setPlaySide(w.mode);  // the side that did not make the fault
  const bool backPass = w.mode == PlayMode::BackPassL || w.mode == PlayMode::BackPassR;
  placeBall(w, keptInField(w.ball.pos));
  setMode(w, sideMode(backPass ? PlayMode::IndirectFreeKickL : PlayMode::FreeKickL, side));
  clearSetPlayArea(w);
}

void Referee::afterStep(World& w) {
  ++m_modeCycles;
  m_catch.endStep();
  if (w.mode == PlayMode::TimeOver) return;
  const int setSide = takerSide(w);
  if ((w.mode == PlayMode::PlayOn || setSide >= 0) && m_holder < 0) checkBallOut(w);
  if (w.mode == PlayMode::PlayOn) checkOffsideReach(w);
  if ((w.mode == PlayMode::GoalKickL || w.mode == PlayMode::GoalKickR) && m_setPlayTaken &&
      !inPenaltyArea(setSide, w.ball.pos)) {
    const Watch kept = m_watch;  // the goal kick's taker is still followed
    setMode(w, PlayMode::PlayOn);
    m_watch = kept;
  }
  if (inFaultWait(w) && m_modeCycles >= kFaultWaitSteps) endFaultWait(w);
  const bool kickOffMode = w.mode == PlayMode::KickOffL || w.mode == PlayMode::KickOffR;
  if (takerSide(w) >= 0 && !kickOffMode && m_modeCycles > m_model.dropBallTime) {
    m_holder = -1;
    forgetTouches();  // a dropped ball is nobody's: no back pass from a kick before it
    announce(w, "drop_ball");
    setMode(w, PlayMode::PlayOn);
  } else if (takerSide(w) >= 0 && !m_setPlayTaken) {
    clearSetPlayArea(w);
  }
  if ((w.mode == PlayMode::GoalL || w.mode == PlayMode::GoalR) && m_modeCycles >= kAfterGoalCycles)
    kickOff(w, w.mode == PlayMode::GoalL ? kRight : kLeft);
  checkTime(w);
}

}  // namespace standin
