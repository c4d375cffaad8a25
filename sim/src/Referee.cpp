/*
 * Runs the match's play modes: it reacts to touches, catches, tackles and dashes as they happen,
 * then checks the whole field once per step in afterStep. The special rules are judged by helper
 * referees, whose calls are turned here into a placed ball, a new mode and an announcement. Mode
 * changes go through setMode, which also resets the state tied to the old mode, so the order
 * around it matters: the ball and the score are set before it, and anything that must outlive it
 * is saved or set again after it. m_holder names the goalkeeper holding the ball and m_watch the
 * set-play kicker whose second touch may be a fault.
 */
#include "Referee.h"

#include <algorithm>
#include <cmath>

#include "FieldAreas.h"

namespace standin {

using FieldAreas::ballInPenaltyArea;
using FieldAreas::inPenaltyArea;
using FieldAreas::keptInField;
using FieldAreas::outOfPenaltyArea;

// The swap leaves the member empty, so each announcement is handed out once.
std::vector<Referee::Announcement> Referee::takeAnnouncements() {
  std::vector<Announcement> out;
  out.swap(m_announcements);
  return out;
}

// While a stop stands, the mode may name a side but nobody owns the ball, so the callers get -1
// and treat it as no set play.
int Referee::takerSide(const World& w) const { return m_stoppage.stands(w) ? -1 : setPlaySide(w.mode); }

bool Referee::mayKick(const World& w, int side) const {
  if (w.mode == PlayMode::PlayOn) return true;
  return takerSide(w) == side;
}

bool Referee::mayTackle(const World& w, int side) const {
  return mayKick(w, side) || m_stoppage.tackleEndsStop(w.mode);
}

// The index must be valid; it is used unchecked. The holder's moves are counted by onKeeperMove
// and start again at 0 with each catch: with goalieMaxMoves 2, a third move is refused.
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

// The holder survives only a change to a free kick, the mode that follows a catch. The watch is
// dropped in every case, so a caller that still needs it must put it back afterwards.
void Referee::setMode(World& w, PlayMode mode) {
  w.mode = mode;
  m_catch.onModeChange(mode);
  m_modeCycles = 0;
  m_setPlays.onModeChange(w);
  m_watch = Watch();
  m_offside.modeChanged();
  if (mode != PlayMode::FreeKickL && mode != PlayMode::FreeKickR) m_holder = -1;
  if (mode == PlayMode::GoalL || mode == PlayMode::GoalR) {
    // The text carries the score, e.g. "goal_l_1", so the goal must be added before the mode is
    // set.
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
  if (m_model.currentServer) {
    setMode(w, sideMode(PlayMode::KickOffL, side));
    m_setPlays.keepInOwnHalves(w, side, m_rng);
    return;
  }
  // Players in the wrong half are mirrored across the centre line: a left player at x = 10 has own
  // = -1, the product is -10, and he goes to x = -10. Opponents of the kicking side are then
  // pushed straight outwards to the clearance distance.
  for (PlayerState& p : w.players) {
    if (!p.active) continue;
    const double own = p.side == kLeft ? -1.0 : 1.0;  // sign of x in the own half
    if (p.pos.x * own < 0) p.pos.x = -p.pos.x;
    if (p.side != side && p.pos.length() < World::kKickOffClearance) {
      // A player almost on the centre spot has no usable direction, so he is moved along the x
      // axis into his own half.
      const Vec2 dir = p.pos.length() > 0.01 ? p.pos.withLength(1.0) : Vec2(own, 0.0);
      p.pos = dir * World::kKickOffClearance;
      if (p.pos.x * own < 0) p.pos.x = -p.pos.x;
    }
  }
  setMode(w, sideMode(PlayMode::KickOffL, side));
}

// The current server keeps the players in their own halves in every step
// before the kick-off and of it.
void Referee::keepKickOffHalves(World& w) {
  if (!m_model.currentServer) return;
  if (w.mode == PlayMode::BeforeKickOff)
    m_setPlays.keepInOwnHalves(w, nextKickOffSide(), m_rng);
  else if (w.mode == PlayMode::KickOffL || w.mode == PlayMode::KickOffR)
    m_setPlays.keepInOwnHalves(w, setPlaySide(w.mode), m_rng);
}

// Kick-offs take the full path through kickOff, so that the ball and the players are placed as
// well as the mode set.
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
  // This follows setMode because setMode tells the same helper that the mode changed; the call is
  // reported to it last.
  m_offside.called(w, call);
  clearSetPlayArea(w);
}

void Referee::releaseBall() {
  m_holder = -1;
  forgetTouches();
}

void Referee::showCard(World& w, int playerIndex, bool red) {
  std::vector<std::string> cards;
  m_fouls.book(w, playerIndex, red, cards);
  for (const std::string& card : cards) announce(w, card);
}

// Clears the kicker's watch and the back-pass memory only. The set plays' last touch is kept, and
// dropBall clears that itself.
void Referee::forgetTouches() {
  m_watch = Watch();
  m_catch.forget();
}

// Only a dash of the watched kicker arms the free-kick fault. m_steps runs on through mode
// changes, unlike m_modeCycles.
void Referee::onDash(int playerIndex) {
  if (playerIndex == m_watch.taker) m_watch.dashed = true;
  m_fouls.onDash(playerIndex, m_steps);
}

// Cards are announced before the mode they lead to. A tackle without a foul counts as an ordinary
// touch, with the faults and offside calls that this can bring.
void Referee::onTackle(World& w, int playerIndex, bool foulFlag) {
  const FoulReferee::Call call = m_fouls.judge(w, playerIndex, foulFlag, m_steps);
  for (const std::string& card : call.cards) announce(w, card);
  if (call.foul)
    callFault(w, call.mode, call.spot);
  else
    onTouch(w, playerIndex);
}

// The ball is placed first because setMode passes the world on to the set-play helper; the area is
// cleared last because the side to be favoured is read from the new mode.
void Referee::callFault(World& w, PlayMode mode, Vec2 spot) {
  placeBall(w, spot);
  setMode(w, mode);
  clearSetPlayArea(w);
}

void Referee::callFreeKickFault(World& w, int playerIndex) {
  const int side = w.players[static_cast<std::size_t>(playerIndex)].side;
  callFault(w, sideMode(PlayMode::FreeKickFaultL, side), outOfPenaltyArea(side, w.ball.pos));
}

// The faults are tested first and return at once, so a touch that is called leaves no trace as a
// kick. For example, player 4 takes a free kick and is watched; if he dashes and touches the ball
// again it is a fault, but a touch by player 7 in between ends the watch.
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
  m_catch.onKick(w, playerIndex);
  m_setPlays.onTouch(w, playerIndex);
  if (playerIndex == m_holder) m_holder = -1;
  if (playerIndex != m_watch.taker) m_watch = Watch();  // another player's touch ends the watch
  // The offside candidates depend on the mode in which the ball was kicked, which setMode may
  // replace with play on below.
  const PlayMode before = w.mode;
  if (takerSide(w) == p.side) {
    m_setPlays.onSetPlayTaken();
    const Watch kept = m_watch;
    // A goal kick stays in its mode after the kick; checkGoalKickEnd ends it later.
    if (w.mode != PlayMode::GoalKickL && w.mode != PlayMode::GoalKickR) setMode(w, PlayMode::PlayOn);
    m_watch = kept;
    if (m_model.freeKickFaults) m_watch.taker = playerIndex;  // the set-play kick
  } else if (m_stoppage.tackleEndsStop(w.mode)) {
    // Only a won tackle touches the ball in such a stop; the current server
    // takes it like a set play's kick: the stop ends, and play goes on.
    setMode(w, PlayMode::PlayOn);
  }
  m_offside.recordCandidates(w, playerIndex, before);
}

void Referee::onMissedBall(World& w, int playerIndex) {
  if (const auto call = m_offside.onMissedBall(w, playerIndex)) callOffside(w, *call);
}

void Referee::onBallContacts(World& w, const std::vector<int>& playerIndices) {
  // Every contact is reported to the catch referee before any is judged, since the loop below can
  // return early and would skip the rest.
  for (int idx : playerIndices) m_catch.onBodyContact(w, idx);
  for (int idx : playerIndices) {
    if (const auto call = m_offside.onContact(w, idx)) {
      callOffside(w, *call);
      return;
    }
    // A body contact of another player ends the watch, and one of the kicker himself is a fault
    // only after a dash.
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

// The catch is judged before anything changes. A fault puts the ball on the fault's spot and
// leaves no holder; otherwise the keeper becomes holder in a free kick for his side, with a new
// catch ban and his moves back at 0.
bool Referee::onCatch(World& w, int playerIndex) {
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  const CatchReferee::Call call = m_catch.callAtCatch(w, playerIndex);
  m_catch.afterCatch(playerIndex, call == CatchReferee::Call::None);
  if (call != CatchReferee::Call::None) {
    const PlayMode fault = call == CatchReferee::Call::BackPass ? PlayMode::BackPassL : PlayMode::CatchFaultL;
    callFault(w, sideMode(fault, p.side), m_catch.faultSpot(call, p.side, w.ball.pos));
    return false;
  }
  m_setPlays.onTouch(w, playerIndex);
  p.catchBan = m_model.catchBanCycle;
  p.goalieMoves = 0;
  // Announced before setMode, so that clients hear of the catch ahead of the free kick it leads
  // to.
  announce(w, std::string("goalie_catch_ball_") + sideLetter(p.side));
  setMode(w, sideMode(PlayMode::FreeKickL, p.side));
  m_holder = playerIndex;
  m_physics.placeHeldBall(p, w.ball);
  return true;
}

// A punch counts as a touch but gives neither a holder nor a catch ban. Without a fault the mode
// stays as it is.
void Referee::onBallPunched(World& w, int keeperIndex) {
  m_setPlays.onTouch(w, keeperIndex);
  const CatchReferee::Call call = m_catch.callAtPunch(w, keeperIndex);
  if (call == CatchReferee::Call::None) return;
  const int side = w.players[static_cast<std::size_t>(keeperIndex)].side;
  const PlayMode fault = call == CatchReferee::Call::BackPass ? PlayMode::BackPassL : PlayMode::CatchFaultL;
  callFault(w, sideMode(fault, side), m_catch.faultSpot(call, side, w.ball.pos));
}

// The ball is placed again after each move so that it stays with the keeper.
void Referee::onKeeperMove(World& w, int playerIndex) {
  if (playerIndex != m_holder) return;
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  ++p.goalieMoves;
  m_physics.placeHeldBall(p, w.ball);
}

// On the current server's profile a held ball outside the goalkeeper's
// penalty area, enlarged by the ball's size, is a catch fault.
void Referee::checkHeldBall(World& w) {
  // There must be a holder, since m_holder is used as an index; afterStep tests this before the
  // call.
  const int side = w.players[static_cast<std::size_t>(m_holder)].side;
  const double m = m_model.ballSize;
  if (FieldAreas::inArea(side, keptInField(w.ball.pos), World::kPenaltyAreaLength + m,
                         World::kPenaltyAreaHalfWidth + m))
    return;
  callFault(w, sideMode(PlayMode::CatchFaultL, side),
            m_catch.faultSpot(CatchReferee::Call::CatchFault, side, w.ball.pos));
}

// Must follow setMode, as the side comes from the current mode.
void Referee::clearSetPlayArea(World& w) const { m_setPlays.clearSetPlayArea(w, takerSide(w)); }

void Referee::checkBallOut(World& w) {
  // A ball in the goal that does not count as a goal falls through to the ordinary restart below.
  if (m_setPlays.inGoal(w) && m_setPlays.goalCounts()) {
    // The goal at negative x is the left side's, so the right side scores there.
    const int attacker = w.ball.pos.x < 0 ? kRight : kLeft;
    ++w.teams[static_cast<std::size_t>(attacker)].score;
    placeBall(w, Vec2());
    setMode(w, attacker == kLeft ? PlayMode::GoalL : PlayMode::GoalR);
    return;
  }
  SetPlayReferee::Restart restart;
  if (!m_setPlays.ballOutRestart(w, restart)) return;
  if (restart.drop) {
    dropBall(w);
    return;
  }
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

// On the current server's profile a set play other than the goal kick is
// over once the ball moves, also when nobody of the side kicked it.
void Referee::checkBallSetInMotion(World& w) {
  if (m_setPlays.ballSetInMotion(w, m_holder >= 0)) setMode(w, PlayMode::PlayOn);
}

// The set-play helper places the ball while the old mode still stands; play on comes last.
void Referee::dropBall(World& w) {
  m_holder = -1;
  forgetTouches();  // a dropped ball is nobody's: no back pass from a kick before it
  m_setPlays.forgetLastTouch();
  announce(w, "drop_ball");
  m_setPlays.placeDropBall(w);
  setMode(w, PlayMode::PlayOn);
}

// The limit grows with the half: with halves of 3000 cycles and two halves, half time comes at
// 3000 and the end at 6000. Raising m_half also switches the side returned by nextKickOffSide.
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

// The checks run in a fixed order and each may change the mode, so the later ones read it again
// instead of relying on an earlier value. After time over only the counters and the helpers' step
// hooks still run.
void Referee::afterStep(World& w) {
  ++m_modeCycles;
  ++m_steps;
  m_catch.endStep();
  m_setPlays.onStep();
  if (w.mode == PlayMode::TimeOver) return;
  if (m_model.currentServer && m_holder >= 0) checkHeldBall(w);
  keepKickOffHalves(w);
  if (m_model.currentServer && w.mode != PlayMode::PlayOn) m_offside.clearCandidates();
  const int setSide = takerSide(w);
  // A held ball is not tested for leaving the field or entering the goal. The side is read after
  // checkHeldBall, which may just have called a fault.
  if ((w.mode == PlayMode::PlayOn || setSide >= 0) && m_holder < 0) checkBallOut(w);
  if (w.mode == PlayMode::PlayOn)
    if (const auto call = m_offside.checkReach(w)) callOffside(w, *call);
  checkGoalKickEnd(w);
  checkBallSetInMotion(w);
  if (m_stoppage.stands(w) && (w.mode == PlayMode::OffsideL || w.mode == PlayMode::OffsideR))
    m_offside.keepOffendersAway(w);
  const PlayMode followUp = m_stoppage.step(w, m_modeCycles);
  // PlayMode::Count stands for no follow-up: the stop goes on, or there is none.
  if (followUp != PlayMode::Count) endStop(w, followUp);
  if (m_setPlays.dropBallDue(w, takerSide(w)))
    dropBall(w);
  else
    m_setPlays.keepSetPlayClear(w, takerSide(w));
  // On the classic profile the side that conceded kicks off once the goal mode has lasted long
  // enough; setMode restarted m_modeCycles when the goal was given.
  if (!m_model.currentServer && (w.mode == PlayMode::GoalL || w.mode == PlayMode::GoalR) &&
      m_modeCycles >= kAfterGoalCycles)
    kickOff(w, w.mode == PlayMode::GoalL ? kRight : kLeft);
  // Time is checked last, so a goal made in the same step is scored before the half or the game
  // can end.
  checkTime(w);
}

}  // namespace standin
