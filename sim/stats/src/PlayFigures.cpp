#include "PlayFigures.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace matchstats {

namespace {

constexpr const char* kPlayOn = "play_on";

// The side of the player nearest to the ball of record f within `reach`;
// -1 when there is none.
int kickerSide(const Frame& f, double reach) {
  double best = std::numeric_limits<double>::infinity();
  int side = -1;
  for (const PlayerRecord& p : f.players) {
    const double d = std::hypot(p.x - f.bx, p.y - f.by);
    if (d < best) {
      best = d;
      side = p.side;
    }
  }
  return best <= reach ? side : -1;
}

// Whether the ball's velocity in record `cur` differs from the velocity of
// record `prev` times the decay by at least the kick's change.
bool ballKicked(const Frame& prev, const Frame& cur) {
  const double ex = prev.bvx * PlayFigures::kBallDecay, ey = prev.bvy * PlayFigures::kBallDecay;
  return std::hypot(cur.bvx - ex, cur.bvy - ey) >= PlayFigures::kKickMinChange;
}

}  // namespace

// A kick in the step of record i is put down to the player nearest the ball
// in record i - 1, where the ball was when it was kicked. The ball's path
// counts the steps taken in play on (the mode of the record before), but no
// step longer than the ball's top speed: the referee placed the ball then.
PlayFigures PlayFigures::compute(const TruthLogData& log) {
  PlayFigures out;
  const std::vector<Frame>& frames = log.frames;
  out.steps = static_cast<int>(frames.size());
  if (frames.empty()) return out;
  out.goals = frames.back().score[0] + frames.back().score[1];
  int lastSide = -1;
  std::size_t lastKick = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const Frame& prev = frames[i - 1];
    const Frame& cur = frames[i];
    if (prev.mode == kPlayOn) {
      const double step = std::hypot(cur.bx - prev.bx, cur.by - prev.by);
      if (step <= kMaxBallStep) out.ballPath += step;
    }
    if (!ballKicked(prev, cur)) continue;
    const int side = kickerSide(prev, kKickReach);
    if (side < 0) continue;
    ++out.kicks[side];
    if (lastSide >= 0 && lastSide != side && i - lastKick <= static_cast<std::size_t>(kLossSteps))
      ++out.ballsLost[lastSide];
    lastSide = side;
    lastKick = i;
  }
  return out;
}

}  // namespace matchstats
