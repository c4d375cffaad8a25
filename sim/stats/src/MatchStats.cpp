#include "MatchStats.h"

#include "CatchChances.h"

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
    if (prev.mode == kPlayOn && (cur.mode == "free_kick_l" || cur.mode == "free_kick_r")) {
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

// Whether a record's mode is a free kick or an indirect free kick of `side`.
bool freeKickOf(const Frame& f, int side) {
  int kickSide = -1;
  return MatchStats::setPlayKind(f.mode, kickSide) == "free_kick" && kickSide == side;
}

// The set play of the run of records [start, next) in one mode, if it is
// one: taken by the first touch of its side in the run, dropped when play on
// follows without one. The touches of a record happened before its step's
// mode change, in the mode of the record before, so those of the record
// `next` still belong to this run. A fault mode is the other side's free
// kick, unless that side's free kick follows it (then it was a pause before
// that free kick) or the log ends in it.
void countSetPlay(const TruthLogData& log, const std::vector<std::vector<Event>>& touches, int start, int next,
                  GameFigures& g) {
  const std::vector<Frame>& frames = log.frames;
  const int records = static_cast<int>(frames.size());
  int side = -1;
  std::string kind = MatchStats::setPlayKind(frames[static_cast<std::size_t>(start)].mode, side);
  if (kind.empty()) {
    int faulty = -1;
    if (MatchStats::faultKind(frames[static_cast<std::size_t>(start)].mode, faulty).empty()) return;
    if (next >= records || freeKickOf(frames[static_cast<std::size_t>(next)], 1 - faulty)) return;
    kind = "free_kick";
    side = 1 - faulty;
  }
  SideFigures& s = g.side[side];
  if (kind == "kick_in")
    ++s.kickIns;
  else if (kind == "corner_kick")
    ++s.corners;
  else if (kind == "goal_kick")
    ++s.goalKicks;
  else if (kind == "offside")
    ++g.side[1 - side].offsides;
  std::vector<int>& steps = s.setPlays[kind].steps;
  for (int i = start + 1; i <= std::min(next, records - 1); ++i) {
    for (const Event& e : touches[static_cast<std::size_t>(i)]) {
      if (e.side != side) continue;
      steps.push_back(i - start);
      return;
    }
  }
  steps.push_back(next - start);
  if (next < records && frames[static_cast<std::size_t>(next)].mode == kPlayOn) ++s.dropBalls;
}

// The set plays: each run of records from one start of a mode (a change or
// the referee's announcement) to the next.
void countSetPlays(const TruthLogData& log, const std::vector<std::vector<Event>>& touches, GameFigures& g) {
  std::vector<int> starts;
  for (std::size_t i = 0; i < log.frames.size(); ++i)
    if (modeRestarted(log, i)) starts.push_back(static_cast<int>(i));
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const int next = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(log.frames.size());
    countSetPlay(log, touches, starts[k], next, g);
  }
}

void countFault(const std::string& kind, int side, GameFigures& g) {
  SideFigures& s = g.side[side];
  if (kind == "free_kick_fault")
    ++s.freeKickFaults;
  else if (kind == "back_pass")
    ++s.backPasses;
  else if (kind == "catch_fault")
    ++s.catchFaults;
  else if (kind == "foul_charge")
    ++s.fouls;
}

// The referee's calls of faults, against the side that committed them: each
// referee text that calls one, and a change into a fault mode that no
// referee text of its record announced (a log without them).
void countFaults(const TruthLogData& log, GameFigures& g) {
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    const Frame& f = log.frames[i];
    bool announced = false;
    for (const std::string& text : f.referee) {
      int side = -1;
      const std::string kind = MatchStats::faultKind(text, side);
      if (kind.empty()) continue;
      countFault(kind, side, g);
      announced = true;
    }
    int side = -1;
    const std::string kind = MatchStats::faultKind(f.mode, side);
    if (!announced && !kind.empty() && modeChanged(log.frames, i)) countFault(kind, side, g);
  }
}

// The mode in which a player's step counts as running: the clock advanced
// by one and nobody could be moved by hand.
bool runningStep(const Frame& prev, const Frame& cur) {
  int scorer = 0;
  return cur.time == prev.time + 1 && prev.mode != "before_kick_off" && !isGoalMode(prev.mode, scorer);
}

bool announces(const Frame& f, const char* text) {
  return std::find(f.referee.begin(), f.referee.end(), text) != f.referee.end();
}

void countMovement(const TruthLogData& log, GameFigures& g) {
  const std::vector<Frame>& frames = log.frames;
  int half = 0;  // the second from the record after the first "half_time" on
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (i > 0 && half == 0 && announces(frames[i - 1], "half_time")) {
      half = 1;
      g.secondHalf = true;
    }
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
        if (step <= MatchStats::kMaxRunStep) {
          g.side[p.side].distance[p.unum] += step;
          g.side[p.side].halfDistance[half] += step;
        }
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

// Whether touches of more than one player are among `touches`.
bool severalPlayers(const std::vector<TouchRecord>& touches) {
  for (const TouchRecord& t : touches)
    if (t.side != touches.front().side || t.unum != touches.front().unum) return true;
  return false;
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
  // an indirect free kick is a free kick of its side
  if (mode == "indirect_free_kick_l") {
    side = kLeft;
    return "free_kick";
  }
  if (mode == "indirect_free_kick_r") {
    side = kRight;
    return "free_kick";
  }
  // offside_l: the left side was offside, the right side takes the free kick
  if (mode == "offside_l") { side = kRight; return "offside"; }
  if (mode == "offside_r") { side = kLeft; return "offside"; }
  return "";
}

std::string MatchStats::faultKind(const std::string& mode, int& side) {
  static const char* const kKinds[] = {"free_kick_fault", "back_pass", "catch_fault", "foul_charge"};
  for (const char* kind : kKinds) {
    const std::string k(kind);
    if (mode == k + "_l") {
      side = kLeft;
      return k;
    }
    if (mode == k + "_r") {
      side = kRight;
      return k;
    }
  }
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
  g.clampedDashesLogged = log.hasClampedDashes();
  if (!log.frames.empty()) {
    g.lastTime = log.frames.back().time;
    g.score[0] = log.frames.back().score[0];
    g.score[1] = log.frames.back().score[1];
  }
  const std::vector<std::vector<Event>> touches = g.touchesLogged ? loggedTouches(log, g) : inferredTouches(log);
  const std::vector<Event> events = eventSequence(log, touches, g);
  countKicks(log, events, g);
  countSetPlays(log, touches, g);
  countFaults(log, g);
  countMovement(log, g);
  CatchChances::count(log, g);
  g.play = PlayFigures::compute(log);
  for (const Frame& f : log.frames) {
    for (int s = 0; s < 2; ++s) g.side[s].clampedDashes += f.clampedDashes[s];
    if (log.gameLog && severalPlayers(f.touches)) ++g.unorderedTouchSteps;
  }
  return g;
}

}  // namespace matchstats
