#include "MatchStats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace matchstats {

namespace {

constexpr const char* kPlayOn = "play_on";

// A touch of the ball in the order of the log, or the end of a spell of
// play (a stoppage into a mode other than play on).
struct Event {
  enum class Kind { Kick, TackleWon, Catch, Stoppage };
  Kind kind = Kind::Kick;
  int frame = 0;
  int side = kLeft;
  int unum = 0;
};

bool isGoalMode(const std::string& mode, int& scorer) {
  if (mode == "goal_l") scorer = kLeft;
  else if (mode == "goal_r") scorer = kRight;
  else return false;
  return true;
}

bool modeChanged(const std::vector<Frame>& frames, std::size_t i) {
  return i == 0 || frames[i].mode != frames[i - 1].mode;
}

// A new mode in record i, or the same one given again by the referee (a
// second kick-in in a row).
bool modeRestarted(const TruthLogData& log, std::size_t i) {
  if (modeChanged(log.frames, i)) return true;
  const Frame& f = log.frames[i];
  return std::find(f.referee.begin(), f.referee.end(), f.mode) != f.referee.end();
}

// The player nearest to (x, y) within `reach`; false when there is none.
bool nearestPlayer(const Frame& f, double x, double y, double reach, int& side, int& unum) {
  double best = std::numeric_limits<double>::infinity();
  for (const PlayerRecord& p : f.players) {
    const double d = std::hypot(p.x - x, p.y - y);
    if (d < best) {
      best = d;
      side = p.side;
      unum = p.unum;
    }
  }
  return best <= reach;
}

// The nearest player of one side to (x, y); false when the side has none.
bool nearestOfSide(const Frame& f, int side, double x, double y, int& unum) {
  double best = std::numeric_limits<double>::infinity();
  for (const PlayerRecord& p : f.players) {
    if (p.side != side) continue;
    const double d = std::hypot(p.x - x, p.y - y);
    if (d < best) {
      best = d;
      unum = p.unum;
    }
  }
  return std::isfinite(best);
}

// Touches named by the log: kicks, won tackles, catches; the tackles tried
// are counted on the way.
std::vector<std::vector<Event>> loggedTouches(const TruthLogData& log, GameFigures& g) {
  std::vector<std::vector<Event>> out(log.frames.size());
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    for (const TouchRecord& t : log.frames[i].touches) {
      SideFigures& s = g.side[t.side];
      Event e{Event::Kind::Kick, static_cast<int>(i), t.side, t.unum};
      if (t.kind == TouchRecord::Kind::Tackle) {
        ++s.tackles;
        if (!t.won) continue;
        ++s.tacklesWon;
        e.kind = Event::Kind::TackleWon;
      } else if (t.kind == TouchRecord::Kind::Catch) {
        e.kind = Event::Kind::Catch;
      }
      out[i].push_back(e);
    }
  }
  return out;
}

// Touches inferred from the ball's motion, for logs that do not name them:
// a kick where the ball's velocity changed more than decay and noise
// explain, by the player nearest the ball within kicking reach; a catch
// where play on turned into a side's free kick, by that side's player
// nearest the ball.
std::vector<std::vector<Event>> inferredTouches(const TruthLogData& log) {
  const std::vector<Frame>& frames = log.frames;
  std::vector<std::vector<Event>> out(frames.size());
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const Frame& prev = frames[i - 1];
    const Frame& cur = frames[i];
    int side = kLeft, unum = 0;
    const int frame = static_cast<int>(i);
    if (prev.mode == kPlayOn && cur.mode.compare(0, 10, "free_kick_") == 0) {
      const int keeperSide = cur.mode == "free_kick_l" ? kLeft : kRight;
      if (nearestOfSide(cur, keeperSide, cur.bx, cur.by, unum))
        out[i].push_back({Event::Kind::Catch, frame, keeperSide, unum});
      continue;
    }
    int setSide = 0;
    const bool live = cur.mode == kPlayOn || !MatchStats::setPlayKind(cur.mode, setSide).empty();
    if (!live || (modeChanged(frames, i) && cur.mode != kPlayOn)) continue;  // the referee placed the ball
    const double ex = prev.bvx * MatchStats::kBallDecay, ey = prev.bvy * MatchStats::kBallDecay;
    const double change = std::hypot(cur.bvx - ex, cur.bvy - ey);
    const double limit = MatchStats::kKickMinChange + MatchStats::kKickNoiseShare * std::hypot(prev.bvx, prev.bvy);
    if (change <= limit) continue;
    if (nearestPlayer(prev, prev.bx, prev.by, MatchStats::kKickReach, side, unum))
      out[i].push_back({Event::Kind::Kick, frame, side, unum});
  }
  return out;
}

// The touches and stoppages in the order of the log, goals counted on the way.
std::vector<Event> eventSequence(const TruthLogData& log, const std::vector<std::vector<Event>>& touches,
                                 GameFigures& g) {
  std::vector<Event> events;
  int lastTouchSide = -1;  // of the last touch in this spell of play
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    for (const Event& e : touches[i]) {
      events.push_back(e);
      lastTouchSide = e.side;
    }
    const Frame& f = log.frames[i];
    if (!modeRestarted(log, i) || f.mode == kPlayOn) continue;
    int scorer = 0;
    if (isGoalMode(f.mode, scorer)) {
      ++g.side[scorer].goals;
      if (lastTouchSide >= 0 && lastTouchSide != scorer) ++g.side[lastTouchSide].ownGoals;
    }
    events.push_back({Event::Kind::Stoppage, static_cast<int>(i), kLeft, 0});
    lastTouchSide = -1;
  }
  return events;
}

void countKicks(const TruthLogData& log, const std::vector<Event>& events, GameFigures& g) {
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Event& e = events[k];
    if (e.kind != Event::Kind::Kick) continue;
    SideFigures& s = g.side[e.side];
    ++s.kicks;
    const Frame& f = log.frames[static_cast<std::size_t>(e.frame)];
    double crossY = 0;
    if (MatchStats::reachesGoalLine(f.bx, f.by, f.bvx, f.bvy, 1 - e.side, crossY) &&
        std::fabs(crossY) <= MatchStats::kGoalHalfWidth + MatchStats::kShotWideMargin) {
      ++s.shots;
      if (std::fabs(crossY) < MatchStats::kGoalHalfWidth) ++s.shotsOnTarget;
      continue;
    }
    const Event* next = k + 1 < events.size() ? &events[k + 1] : nullptr;
    if (next != nullptr && next->kind != Event::Kind::Stoppage && next->side == e.side && next->unum == e.unum)
      continue;  // the kicker's own next touch: a dribble, no pass
    ++s.passes;
    if (next == nullptr || next->kind == Event::Kind::Stoppage) continue;
    if (next->side == e.side)
      ++s.passesCompleted;
    else
      ++s.ballsLost;
  }
}

// The set plays: each run of records in one set-play mode, taken by the
// first touch of the side in it, dropped when play on follows without one.
// The touches of a record happened before its step's mode change, in the
// mode of the record before.
void countSetPlays(const TruthLogData& log, const std::vector<std::vector<Event>>& touches, GameFigures& g) {
  const std::vector<Frame>& frames = log.frames;
  std::string kind;
  int side = -1, start = 0;
  bool taken = false;
  auto close = [&](int end) {
    if (!kind.empty() && !taken) g.side[side].setPlays[kind].steps.push_back(end - start);
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const int here = static_cast<int>(i);
    if (!kind.empty() && !taken) {
      for (const Event& e : touches[i]) {
        if (e.side != side) continue;
        g.side[side].setPlays[kind].steps.push_back(here - start);
        taken = true;
        break;
      }
    }
    if (!modeRestarted(log, i)) continue;
    close(here);
    if (!kind.empty() && !taken && f.mode == kPlayOn) ++g.side[side].dropBalls;
    int newSide = -1;
    kind = MatchStats::setPlayKind(f.mode, newSide);
    side = newSide;
    start = here;
    taken = false;
    if (kind.empty()) continue;
    SideFigures& s = g.side[side];
    if (kind == "kick_in") ++s.kickIns;
    else if (kind == "corner_kick") ++s.corners;
    else if (kind == "goal_kick") ++s.goalKicks;
    else if (kind == "offside") ++g.side[1 - side].offsides;
  }
  close(static_cast<int>(frames.size()));
}

// The mode in which a player's step counts as running: the clock advanced
// by one and nobody could be moved by hand.
bool runningStep(const Frame& prev, const Frame& cur) {
  int scorer = 0;
  return cur.time == prev.time + 1 && prev.mode != "before_kick_off" && !isGoalMode(prev.mode, scorer);
}

void countMovement(const TruthLogData& log, GameFigures& g) {
  const std::vector<Frame>& frames = log.frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    for (const PlayerRecord& p : f.players) g.side[p.side].distance[p.unum];  // present: at least 0
    if (f.mode == kPlayOn) {
      ++g.playOnCycles;
      int side = kLeft, unum = 0;
      if (nearestPlayer(f, f.bx, f.by, std::numeric_limits<double>::infinity(), side, unum))
        ++g.side[side].possessionCycles;
    }
    if (i == 0 || !runningStep(frames[i - 1], f)) continue;
    for (const PlayerRecord& p : f.players) {
      for (const PlayerRecord& q : frames[i - 1].players) {
        if (q.side != p.side || q.unum != p.unum) continue;
        const double step = std::hypot(p.x - q.x, p.y - q.y);
        if (step <= MatchStats::kMaxRunStep) g.side[p.side].distance[p.unum] += step;
        break;
      }
    }
  }
  for (SideFigures& s : g.side)
    s.possession = g.playOnCycles > 0 ? 100.0 * s.possessionCycles / g.playOnCycles : 0.0;
  if (frames.empty()) return;
  double sum[2] = {0, 0};
  int count[2] = {0, 0};
  for (const PlayerRecord& p : frames.back().players) {
    sum[p.side] += p.stamina;
    ++count[p.side];
  }
  for (int s = 0; s < 2; ++s) g.side[s].meanStaminaEnd = count[s] > 0 ? sum[s] / count[s] : 0.0;
}

}  // namespace

double SetPlayFigures::meanSteps() const {
  if (steps.empty()) return 0.0;
  return std::accumulate(steps.begin(), steps.end(), 0.0) / static_cast<double>(steps.size());
}

double SideFigures::totalDistance() const {
  double sum = 0;
  for (const auto& kv : distance) sum += kv.second;
  return sum;
}

std::string MatchStats::setPlayKind(const std::string& mode, int& side) {
  static const char* const kKinds[] = {"kick_off", "kick_in", "free_kick", "corner_kick", "goal_kick"};
  for (const char* kind : kKinds) {
    const std::string k(kind);
    if (mode == k + "_l") { side = kLeft; return k; }
    if (mode == k + "_r") { side = kRight; return k; }
  }
  // offside_l: the left side was offside, the right side takes the free kick
  if (mode == "offside_l") { side = kRight; return "offside"; }
  if (mode == "offside_r") { side = kLeft; return "offside"; }
  return "";
}

bool MatchStats::reachesGoalLine(double x, double y, double vx, double vy, int defender, double& crossY) {
  const double lineX = defender == kLeft ? -kGoalLineX : kGoalLineX;
  if (std::fabs(vx) < 1e-9 || (lineX - x) * vx <= 0) return false;
  const double s = (lineX - x) / vx;  // in units of the current velocity
  crossY = y + vy * s;
  return s <= 1.0 / (1.0 - kBallDecay);
}

GameFigures MatchStats::compute(const TruthLogData& log) {
  GameFigures g;
  g.records = static_cast<int>(log.frames.size());
  g.touchesLogged = log.hasTouches();
  if (!log.frames.empty()) {
    g.lastTime = log.frames.back().time;
    g.score[0] = log.frames.back().score[0];
    g.score[1] = log.frames.back().score[1];
  }
  const std::vector<std::vector<Event>> touches = g.touchesLogged ? loggedTouches(log, g) : inferredTouches(log);
  const std::vector<Event> events = eventSequence(log, touches, g);
  countKicks(log, events, g);
  countSetPlays(log, touches, g);
  countMovement(log, g);
  for (const Frame& f : log.frames)
    for (int s = 0; s < 2; ++s) g.side[s].clampedDashes += f.clampedDashes[s];
  return g;
}

}  // namespace matchstats
