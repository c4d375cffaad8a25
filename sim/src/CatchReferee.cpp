#include "CatchReferee.h"

#include "FieldAreas.h"

namespace standin {

void CatchReferee::onKick(int playerIndex) {
  if (m_lastKick.player != playerIndex) m_kickBefore = m_lastKick;
  m_lastKick = {playerIndex, m_steps};
}

void CatchReferee::forget() {
  m_lastKick = KickRecord();
  m_kickBefore = KickRecord();
}

CatchReferee::Call CatchReferee::callAtCatch(const World& w, int keeperIndex) const {
  const PlayerState& p = w.players[static_cast<std::size_t>(keeperIndex)];
  if (!FieldAreas::ballInPenaltyArea(p.side, w.ball)) return Call::CatchFault;
  if (m_model.backPasses && isBackPass(w, keeperIndex)) return Call::BackPass;
  return Call::None;
}

Vec2 CatchReferee::faultSpot(Call call, int side, Vec2 ball) const {
  return call == Call::BackPass ? backPassSpot(side, ball) : FieldAreas::outOfPenaltyArea(side, ball);
}

void CatchReferee::onCaught(int keeperIndex) {
  m_lastKick = {keeperIndex, m_steps};
  m_kickBefore = KickRecord();
}

// L is the last kicker before the catch and P the last different one
// before L. A teammate's last kick makes the catch a back pass, except
// the goalkeeper's own after an opponent's (or nobody's) and a teammate's
// kick in the catch's own step with no teammate's before it.
bool CatchReferee::isBackPass(const World& w, int keeperIndex) const {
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
Vec2 CatchReferee::backPassSpot(int side, Vec2 ball) const {
  return m_model.currentServer ? FieldAreas::outOfGoalArea(side, ball) : FieldAreas::penaltyAreaCorner(side, ball);
}

}  // namespace standin
