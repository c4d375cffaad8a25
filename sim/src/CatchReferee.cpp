#include "CatchReferee.h"

#include "FieldAreas.h"

namespace standin {

namespace {
int sideOf(const World& w, int playerIndex) { return w.players[static_cast<std::size_t>(playerIndex)].side; }
}  // namespace

bool CatchReferee::noteTeamTouch(int side) {
  m_touched[side == kLeft ? 0 : 1] = true;
  if (!(m_touched[0] && m_touched[1])) return false;
  forget();
  return true;
}

void CatchReferee::onKick(const World& w, int playerIndex) {
  if (m_model.currentServer && noteTeamTouch(sideOf(w, playerIndex))) return;
  if (m_lastKick.player != playerIndex) m_kickBefore = m_lastKick;
  m_lastKick = {playerIndex, m_steps};
}

void CatchReferee::onBodyContact(const World& w, int playerIndex) {
  if (m_model.currentServer) noteTeamTouch(sideOf(w, playerIndex));
}

void CatchReferee::onModeChange(PlayMode mode) {
  if (m_model.currentServer && mode != PlayMode::PlayOn) forget();
}

void CatchReferee::forget() {
  m_lastKick = KickRecord();
  m_kickBefore = KickRecord();
}

void CatchReferee::endStep() {
  ++m_steps;
  m_touched[0] = m_touched[1] = false;
}

CatchReferee::Call CatchReferee::callAtCatch(const World& w, int keeperIndex) {
  return callAt(w, keeperIndex, false);
}

CatchReferee::Call CatchReferee::callAtPunch(const World& w, int keeperIndex) {
  const Call call = callAt(w, keeperIndex, true);
  if (call == Call::None && m_model.currentServer) forget();  // the punched ball is nobody's kick
  return call;
}

CatchReferee::Call CatchReferee::callAt(const World& w, int keeperIndex, bool punched) {
  const int side = sideOf(w, keeperIndex);
  if (m_model.currentServer) noteTeamTouch(side);
  if (!FieldAreas::ballInPenaltyArea(side, w.ball)) return Call::CatchFault;
  if (!m_model.backPasses) return Call::None;
  const bool backPass = punched ? isBackPassAtPunch(w, keeperIndex) : isBackPass(w, keeperIndex);
  return backPass ? Call::BackPass : Call::None;
}

Vec2 CatchReferee::faultSpot(Call call, int side, Vec2 ball) const {
  return call == Call::BackPass ? backPassSpot(side, ball) : FieldAreas::outOfPenaltyArea(side, ball);
}

void CatchReferee::afterCatch(int keeperIndex, bool tookEffect) {
  if (m_model.currentServer) {
    forget();
  } else if (tookEffect) {
    m_lastKick = {keeperIndex, m_steps};
    m_kickBefore = KickRecord();
  }
}

// L is the last kicker before the catch and P the last different one
// before L. A teammate's last kick makes the catch a back pass, except the
// goalkeeper's own after an opponent's and a kick in the catch's own step
// with no teammate's before it. On the classic profile the goalkeeper's
// own kick with nobody's before it is no back pass either.
bool CatchReferee::isBackPass(const World& w, int keeperIndex) const {
  const int side = sideOf(w, keeperIndex);
  const auto teammate = [&w, side](int idx) { return idx >= 0 && sideOf(w, idx) == side; };
  if (!teammate(m_lastKick.player)) return false;
  const bool teammateBefore = teammate(m_kickBefore.player);
  const bool opponentBefore = m_kickBefore.player >= 0 && !teammateBefore;
  if (m_lastKick.player == keeperIndex && (opponentBefore || (!m_model.currentServer && !teammateBefore)))
    return false;
  return m_lastKick.step != m_steps || teammateBefore;
}

// At a punch a kick in its own step is never a back pass.
bool CatchReferee::isBackPassAtPunch(const World& w, int keeperIndex) const {
  const int side = sideOf(w, keeperIndex);
  const auto teammate = [&w, side](int idx) { return idx >= 0 && sideOf(w, idx) == side; };
  if (!teammate(m_lastKick.player)) return false;
  const bool opponentBefore = m_kickBefore.player >= 0 && !teammate(m_kickBefore.player);
  if (m_lastKick.player == keeperIndex && opponentBefore) return false;
  return m_lastKick.step != m_steps;
}

// On the classic profile the back pass's free kick is taken at the corner
// of the penalty area, where the players' world model puts the ball in that
// play mode; with the current server's profile the ball stays where it
// was caught, moved out of the goal area.
Vec2 CatchReferee::backPassSpot(int side, Vec2 ball) const {
  return m_model.currentServer ? FieldAreas::outOfGoalArea(side, ball) : FieldAreas::penaltyAreaCorner(side, ball);
}

}  // namespace standin
