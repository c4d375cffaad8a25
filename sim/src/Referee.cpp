#include "Referee.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
// Whether p lies in the area of `side`'s goal reaching `length` into the
// field and `halfWidth` to each side of the goal's axis.
bool inArea(int side, Vec2 p, double length, double halfWidth) {
  const double edge = World::kPitchHalfLength - length;
  const bool inX = side == kLeft ? p.x < -edge : p.x > edge;
  return inX && std::fabs(p.y) < halfWidth && std::fabs(p.x) <= World::kPitchHalfLength;
}
bool inPenaltyArea(int side, Vec2 p) {
  return inArea(side, p, World::kPenaltyAreaLength, World::kPenaltyAreaHalfWidth);
}
double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
Vec2 keptInField(Vec2 p) {
  return Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, p.x)),
              std::max(-World::kPitchHalfWidth, std::min(World::kPitchHalfWidth, p.y)));
}
// The ball's place for a fault: where it is, kept in the field, and moved
// out of `side`'s area of that length onto the area's front line.
Vec2 outOfArea(int side, Vec2 p, double length, double halfWidth) {
  p = keptInField(p);
  if (inArea(side, p, length, halfWidth)) p.x = (side == kLeft ? -1.0 : 1.0) * (World::kPitchHalfLength - length);
  return p;
}
Vec2 outOfPenaltyArea(int side, Vec2 p) {
  return outOfArea(side, p, World::kPenaltyAreaLength, World::kPenaltyAreaHalfWidth);
}
Vec2 outOfGoalArea(int side, Vec2 p) { return outOfArea(side, p, World::kGoalAreaLength, World::kGoalAreaHalfWidth); }
// The corner of `side`'s penalty area on the ball's half of the field (the
// upper one, y < 0, or the lower one).
Vec2 penaltyAreaCorner(int side, Vec2 ball) {
  return Vec2((side == kLeft ? -1.0 : 1.0) * (World::kPitchHalfLength - World::kPenaltyAreaLength),
              signOf(ball.y) * World::kPenaltyAreaHalfWidth);
}
// A ball just over the goal line, not yet out, still lies in the area.
bool ballInPenaltyArea(int side, const Ball& b) { return inPenaltyArea(side, keptInField(b.pos)); }
}  // namespace

std::vector<Referee::Announcement> Referee::takeAnnouncements() {
  std::vector<Announcement> out;
  out.swap(m_announcements);
  return out;
}

int Referee::takerSide(const World& w) const { return m_stoppage.stands(w) ? -1 : setPlaySide(w.mode); }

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
  m_modeCycles = 0;
  m_setPlays.onModeChange(w);
  m_watch = Watch();
  m_offside.modeChanged();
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

void Referee::callOffside(World& w, const OffsideReferee::Call& call) {
  placeBall(w, call.spot);
  setMode(w, sideMode(PlayMode::OffsideL, call.side));
  m_offside.called(w, call);
  clearSetPlayArea(w);
}

void Referee::releaseBall() {
  m_holder = -1;
  forgetTouches();
}

void Referee::forgetTouches() {
  m_watch = Watch();
  m_lastKick = KickRecord();
  m_kickBefore = KickRecord();
}

void Referee::noteKick(int playerIndex) {
  if (m_lastKick.player != playerIndex) m_kickBefore = m_lastKick;
  m_lastKick = {playerIndex, m_steps};
}

void Referee::onDash(int playerIndex) {
  if (playerIndex == m_watch.taker) m_watch.dashed = true;
  m_fouls.onDash(playerIndex, m_steps);
}

void Referee::onTackle(World& w, int playerIndex, bool foulFlag) {
  const FoulReferee::Call call = m_fouls.judge(w, playerIndex, foulFlag, m_steps);
  for (const std::string& card : call.cards) announce(w, card);
  if (call.foul)
    callFault(w, call.mode, call.spot);
  else
    onTouch(w, playerIndex);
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
  if (const auto call = m_offside.onKick(w, playerIndex)) {
    callOffside(w, *call);
    return;
  }
  noteKick(playerIndex);
  m_setPlays.onTouch(w, playerIndex);
  if (playerIndex == m_holder) m_holder = -1;
  if (playerIndex != m_watch.taker) m_watch = Watch();  // another player's touch ends the watch
  const PlayMode before = w.mode;
  if (takerSide(w) == p.side) {
    m_setPlays.onSetPlayTaken();
    const Watch kept = m_watch;
    if (w.mode != PlayMode::GoalKickL && w.mode != PlayMode::GoalKickR) setMode(w, PlayMode::PlayOn);
    m_watch = kept;
    if (m_model.freeKickFaults) m_watch.taker = playerIndex;  // the set-play kick
  }
  m_offside.recordCandidates(w, playerIndex, before);
}

void Referee::onMissedBall(World& w, int playerIndex) {
  if (const auto call = m_offside.onMissedBall(w, playerIndex)) callOffside(w, *call);
}

void Referee::onBallContacts(World& w, const std::vector<int>& playerIndices) {
  for (int idx : playerIndices) {
    if (const auto call = m_offside.onContact(w, idx)) {
      callOffside(w, *call);
      return;
    }
    if (m_watch.taker >= 0) {
      if (idx != m_watch.taker) {
        m_watch = Watch();
      } else if (m_watch.dashed) {
        callFreeKickFault(w, idx);
        return;
      }
    }
    SetPlayReferee::Restart retake;
    if (m_setPlays.onBodyTouch(w, idx, retake)) {
      placeBall(w, retake.ball);
      setMode(w, retake.mode);
      clearSetPlayArea(w);
      return;
    }
  }
}

// L is the last kicker before the catch and P the last different one
// before L. A teammate's last kick makes the catch a back pass, except
// the goalkeeper's own after an opponent's (or nobody's) and a teammate's
// kick in the catch's own step with no teammate's before it.
bool Referee::isBackPass(const World& w, int keeperIndex) const {
  const int side = w.players[static_cast<std::size_t>(keeperIndex)].side;
  const auto teammate = [&w, side](int idx) {
    return idx >= 0 && w.players[static_cast<std::size_t>(idx)].side == side;
  };
  if (!teammate(m_lastKick.player)) return false;
  const bool teammateBefore = teammate(m_kickBefore.player);
  if (m_lastKick.player == keeperIndex) return teammateBefore;
  return m_lastKick.step != m_steps || teammateBefore;
}

// On the classic profile the back pass's free kick is taken at the corner
// of the penalty area, where the players' world model puts the ball in that
// play mode; with the current server's profile the ball stays where it
// was caught, moved out of the goal area.
Vec2 Referee::backPassSpot(int side, Vec2 ball) const {
  return m_model.currentServer ? outOfGoalArea(side, ball) : penaltyAreaCorner(side, ball);
}

bool Referee::onCatch(World& w, int playerIndex) {
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  if (!ballInPenaltyArea(p.side, w.ball)) {
    callFault(w, sideMode(PlayMode::CatchFaultL, p.side), outOfPenaltyArea(p.side, w.ball.pos));
    return false;
  }
  if (m_model.backPasses && isBackPass(w, playerIndex)) {
    callFault(w, sideMode(PlayMode::BackPassL, p.side), backPassSpot(p.side, w.ball.pos));
    return false;
  }
  m_lastKick = {playerIndex, m_steps};
  m_kickBefore = KickRecord();
  m_setPlays.onTouch(w, playerIndex);
  p.catchBan = m_model.catchBanCycle;
  p.goalieMoves = 0;
  announce(w, std::string("goalie_catch_ball_") + sideLetter(p.side));
  setMode(w, sideMode(PlayMode::FreeKickL, p.side));
  m_holder = playerIndex;
  m_physics.placeHeldBall(p, w.ball);
  return true;
}

void Referee::onBallPunched(World& w, int keeperIndex) { m_setPlays.onTouch(w, keeperIndex); }

void Referee::onKeeperMove(World& w, int playerIndex) {
  if (playerIndex != m_holder) return;
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  ++p.goalieMoves;
  m_physics.placeHeldBall(p, w.ball);
}

void Referee::clearSetPlayArea(World& w) const { m_setPlays.clearSetPlayArea(w, takerSide(w)); }

void Referee::checkBallOut(World& w) {
  if (m_setPlays.inGoal(w) && m_setPlays.goalCounts()) {
    const int attacker = w.ball.pos.x < 0 ? kRight : kLeft;
    ++w.teams[static_cast<std::size_t>(attacker)].score;
    placeBall(w, Vec2());
    setMode(w, attacker == kLeft ? PlayMode::GoalL : PlayMode::GoalR);
    return;
  }
  SetPlayReferee::Restart restart;
  if (!m_setPlays.ballOutRestart(w, restart)) return;
  placeBall(w, restart.ball);
  setMode(w, restart.mode);
  clearSetPlayArea(w);
}

void Referee::checkGoalKickEnd(World& w) {
  if (!m_setPlays.goalKickOver(w)) return;
  const Watch kept = m_watch;  // the goal kick's taker is still followed
  setMode(w, PlayMode::PlayOn);
  m_watch = kept;
}

void Referee::dropBall(World& w) {
  m_holder = -1;
  forgetTouches();  // a dropped ball is nobody's: no back pass from a kick before it
  announce(w, "drop_ball");
  m_setPlays.placeDropBall(w);
  setMode(w, PlayMode::PlayOn);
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

// The end of a stop on the current server's profile: the other side gets
// the stop's follow-up set play there (the kick-off after a goal).
void Referee::endStop(World& w, PlayMode followUp) {
  if (followUp == PlayMode::KickOffL || followUp == PlayMode::KickOffR) {
    kickOff(w, followUp == PlayMode::KickOffL ? kLeft : kRight);
    return;
  }
  placeBall(w, keptInField(w.ball.pos));
  setMode(w, followUp);
  clearSetPlayArea(w);
}

void Referee::afterStep(World& w) {
  ++m_modeCycles;
  ++m_steps;
  m_setPlays.onStep();
  if (w.mode == PlayMode::TimeOver) return;
  if (m_model.currentServer && w.mode != PlayMode::PlayOn) m_offside.clearCandidates();
  const int setSide = takerSide(w);
  if ((w.mode == PlayMode::PlayOn || setSide >= 0) && m_holder < 0) checkBallOut(w);
  if (w.mode == PlayMode::PlayOn)
    if (const auto call = m_offside.checkReach(w)) callOffside(w, *call);
  checkGoalKickEnd(w);
  if (m_stoppage.stands(w) && (w.mode == PlayMode::OffsideL || w.mode == PlayMode::OffsideR))
    m_offside.keepOffendersAway(w);
  const PlayMode followUp = m_stoppage.step(w, m_modeCycles);
  if (followUp != PlayMode::Count) endStop(w, followUp);
  if (m_setPlays.dropBallDue(w, takerSide(w)))
    dropBall(w);
  else
    m_setPlays.keepSetPlayClear(w, takerSide(w));
  if (!m_model.currentServer && (w.mode == PlayMode::GoalL || w.mode == PlayMode::GoalR) &&
      m_modeCycles >= kAfterGoalCycles)
    kickOff(w, w.mode == PlayMode::GoalL ? kRight : kLeft);
  checkTime(w);
}

}  // namespace standin
