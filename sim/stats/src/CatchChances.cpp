/*
 * Counts each goalkeeper's catches, catch chances and refused chances in one pass over a log's
 * frames. For every frame, count first books the catches, then brings the last kicker's side up to
 * date, then tests both sides for a chance. The order matters: a catch must be booked before it
 * ends the run, or that run would be taken for a refused one.
 */
#include "CatchChances.h"

#include <cmath>

namespace matchstats {

bool CatchChances::isChance(const Frame& f, int side, int lastKickerSide) {
  if (f.mode != "play_on" || lastKickerSide == side || lastKickerSide == kNobodySinceDeadBall) return false;
  const double goalX = side == kLeft ? -MatchStats::kGoalLineX : MatchStats::kGoalLineX;
  if (std::fabs(f.bx - goalX) > kPenaltyAreaLength || std::fabs(f.bx) > MatchStats::kGoalLineX ||
      std::fabs(f.by) > kPenaltyAreaHalfWidth)
    return false;
  // A goalkeeper who is not among the frame's players leaves no chance.
  for (const PlayerRecord& p : f.players)
    if (p.side == side && p.unum == kGoalieUnum) return std::hypot(p.x - f.bx, p.y - f.by) <= kCatchReach;
  return false;
}

bool CatchChances::caughtBy(const Frame& f, int side) {
  for (const TouchRecord& t : f.touches)
    if (t.kind == TouchRecord::Kind::Catch && t.side == side && t.unum == kGoalieUnum) return true;
  return false;
}

int CatchChances::lastKickerAfter(const Frame& f, const Frame* before, int lastKickerSide) {
  bool touched[2] = {false, false};
  for (const TouchRecord& t : f.touches) {
    // A tackle that did not win the ball is no touch: it neither changes the last kicker nor
    // counts towards both teams touching.
    if (t.kind == TouchRecord::Kind::Tackle && !t.won) continue;
    touched[t.side == kLeft ? 0 : 1] = true;
    // Once both flags are set they stay set, so later touches of the same frame, even a catch,
    // cannot undo the cleared state.
    if (touched[0] && touched[1])
      lastKickerSide = kClearedInPlay;
    else if (t.kind == TouchRecord::Kind::Catch)
      lastKickerSide = kNobodySinceDeadBall;  // the catch ends play
    else
      lastKickerSide = t.side;
  }
  const bool modeChanged = before == nullptr || before->mode != f.mode;
  if (modeChanged && f.mode != "play_on") lastKickerSide = kNobodySinceDeadBall;
  return lastKickerSide;
}

void CatchChances::count(const TruthLogData& log, GameFigures& g) {
  if (!log.hasTouches()) return;
  const std::vector<Frame>& frames = log.frames;
  int lastKickerSide = kNobodySinceDeadBall;
  bool inChance[2] = {false, false};
  bool caught[2] = {false, false};
  int chanceStart[2] = {0, 0}, chanceEnd[2] = {0, 0};
  const auto endChance = [&g, &caught, &chanceStart, &chanceEnd](int side) {
    if (caught[side]) return;
    ++g.side[side].catchesRefused;
    g.side[side].refusedChances.push_back({chanceStart[side], chanceEnd[side]});
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    for (int side = 0; side < 2; ++side) {
      if (caughtBy(f, side)) {
        ++g.side[side].catches;
        caught[side] = true;
      }
    }
    lastKickerSide = lastKickerAfter(f, i > 0 ? &frames[i - 1] : nullptr, lastKickerSide);
    for (int side = 0; side < 2; ++side) {
      const bool chance = isChance(f, side, lastKickerSide);
      if (inChance[side] && !chance) endChance(side);
      if (chance && !inChance[side]) {
        // Forgets a catch made before this run, which would otherwise hide its refusal.
        caught[side] = false;
        ++g.side[side].catchChances;
        chanceStart[side] = f.time;
      }
      if (chance) chanceEnd[side] = f.time;
      inChance[side] = chance;
    }
  }
  // A run still open at the last frame is closed here, or its refusal would be lost.
  for (int side = 0; side < 2; ++side)
    if (inChance[side]) endChance(side);
}

}  // namespace matchstats
