#include "CatchChances.h"

#include <cmath>

namespace matchstats {

bool CatchChances::isChance(const Frame& f, int side, int lastTouchSide) {
  if (f.mode != "play_on" || lastTouchSide != 1 - side) return false;
  const double goalX = side == kLeft ? -MatchStats::kGoalLineX : MatchStats::kGoalLineX;
  if (std::fabs(f.bx - goalX) > kPenaltyAreaLength || std::fabs(f.bx) > MatchStats::kGoalLineX ||
      std::fabs(f.by) > kPenaltyAreaHalfWidth)
    return false;
  for (const PlayerRecord& p : f.players)
    if (p.side == side && p.unum == kGoalieUnum) return std::hypot(p.x - f.bx, p.y - f.by) <= kCatchReach;
  return false;
}

bool CatchChances::caughtBy(const Frame& f, int side) {
  for (const TouchRecord& t : f.touches)
    if (t.kind == TouchRecord::Kind::Catch && t.side == side && t.unum == kGoalieUnum) return true;
  return false;
}

void CatchChances::count(const TruthLogData& log, GameFigures& g) {
  if (!log.hasTouches()) return;
  const std::vector<Frame>& frames = log.frames;
  int lastTouchSide = -1;  // in this spell of play
  bool inChance[2] = {false, false};
  bool caught[2] = {false, false};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    for (int side = 0; side < 2; ++side) {
      if (caughtBy(f, side)) {
        ++g.side[side].catches;
        caught[side] = true;
      }
    }
    for (const TouchRecord& t : f.touches)
      if (t.kind != TouchRecord::Kind::Tackle || t.won) lastTouchSide = t.side;
    if (f.mode != "play_on") lastTouchSide = -1;  // a dead ball: the touches before it no longer count
    for (int side = 0; side < 2; ++side) {
      const bool chance = isChance(f, side, lastTouchSide);
      if (inChance[side] && !chance && !caught[side]) ++g.side[side].catchesRefused;
      if (chance && !inChance[side]) caught[side] = false;
      inChance[side] = chance;
    }
  }
  for (int side = 0; side < 2; ++side)
    if (inChance[side] && !caught[side]) ++g.side[side].catchesRefused;
}

}  // namespace matchstats
