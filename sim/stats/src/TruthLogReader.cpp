/*
 * Turns the text of a truth log into frames, one for each cycle line that can be read. The loop in
 * read takes the version from the header, drops blank and comment lines and hands the rest to
 * readLine, which opens a frame on a cycle line and adds what follows to the newest frame. A line
 * that fails is counted through problem and reading goes on, so the result may be partial. Order
 * matters: a ball or player line before the first cycle line is refused.
 */
#include "TruthLogReader.h"

#include <cmath>
#include <sstream>

#include "LineInput.h"

namespace matchstats {

namespace {
constexpr int kMaxUnum = 11;
constexpr double kMaxCoordinate = 1000.0;  // beyond any field, a corrupt line
constexpr const char* kHeader = "# standin truth log ";

bool sideFrom(const std::string& word, int& side) {
  if (word == "l") side = kLeft;
  else if (word == "r") side = kRight;
  else return false;
  return true;
}

// One limit serves coordinates, angles and stamina alike: 1000 * 100 = 100000, so a stamina of
// 8000 passes and 1e6 does not. NaN needs the separate isfinite test because comparing it with the
// limit gives false.
bool finiteInRange(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate * 100) return false;
  return true;
}

// On false, side may already hold the new value, so callers must drop the record.
bool readSideUnum(std::istream& is, int& side, int& unum) {
  std::string word;
  return static_cast<bool>(is >> word >> unum) && sideFrom(word, side) && unum >= 1 && unum <= kMaxUnum;
}

// Trailing blanks are accepted; one more word makes the line fail.
bool nothingLeft(std::istream& is) {
  std::string rest;
  return !(is >> rest);
}

}  // namespace

void TruthLogReader::problem(int lineNumber, const std::string& what) {
  if (m_problems++ == 0) m_firstProblem = "line " + std::to_string(lineNumber) + ": " + what;
}

TruthLogData TruthLogReader::read(std::istream& in) {
  TruthLogData data;
  std::string line;
  LineInput lines(in, kMaxLineLength);
  while (lines.next(line)) {
    const int lineNumber = static_cast<int>(lines.number());
    if (lines.tooLong()) {
      problem(lineNumber, "line too long");
      continue;
    }
    // Must come before the test for '#', which the header line also starts with.
    if (line.compare(0, std::char_traits<char>::length(kHeader), kHeader) == 0) {
      std::istringstream is(line.substr(std::char_traits<char>::length(kHeader)));
      int v = 0;
      if (is >> v && v > 0) data.version = v;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (!readLine(line, data)) problem(lineNumber, "cannot read '" + line.substr(0, 60) + "'");
    // The check runs after the push: record 200001 is taken off again and 200000 stay.
    if (data.frames.size() > kMaxFrames) {
      problem(lineNumber, "more than " + std::to_string(kMaxFrames) + " records; the rest is ignored");
      data.frames.pop_back();
      break;
    }
  }
  return data;
}

bool TruthLogReader::readLine(const std::string& line, TruthLogData& data) {
  std::istringstream is(line);
  std::string kind;
  is >> kind;
  if (kind == "cycle") {
    Frame f;
    if (!(is >> f.time >> f.stopped >> f.mode >> f.score[0] >> f.score[1]) || !nothingLeft(is)) return false;
    if (f.time < 0 || f.stopped < 0 || f.score[0] < 0 || f.score[1] < 0) return false;
    data.frames.push_back(std::move(f));
    return true;
  }
  if (data.frames.empty()) return false;  // everything else belongs to a cycle
  Frame& f = data.frames.back();
  if (kind == "ball") {
    double x, y, vx, vy;
    if (!(is >> x >> y >> vx >> vy) || !nothingLeft(is) || !finiteInRange({x, y, vx, vy})) return false;
    // Assigned only after the whole line has passed, so a bad ball line leaves the frame as it
    // was.
    f.bx = x, f.by = y, f.bvx = vx, f.bvy = vy;
    return true;
  }
  if (kind == "player") {
    PlayerRecord p;
    if (!readSideUnum(is, p.side, p.unum)) return false;
    if (!(is >> p.x >> p.y >> p.vx >> p.vy >> p.body >> p.neck >> p.stamina >> p.effort >> p.recovery >> p.type) ||
        !nothingLeft(is) ||
        !finiteInRange({p.x, p.y, p.vx, p.vy, p.body, p.neck, p.stamina, p.effort, p.recovery}))
      return false;
    if (f.players.size() >= kMaxPlayers) return false;
    for (const PlayerRecord& q : f.players)
      if (q.side == p.side && q.unum == p.unum) return false;  // a player twice in one record
    f.players.push_back(p);
    return true;
  }
  if (kind == "kick" || kind == "tackle" || kind == "catch") {
    TouchRecord t;
    t.kind = kind == "kick" ? TouchRecord::Kind::Kick
             : kind == "tackle" ? TouchRecord::Kind::Tackle
                                : TouchRecord::Kind::Catch;
    if (!readSideUnum(is, t.side, t.unum)) return false;
    if (t.kind == TouchRecord::Kind::Tackle) {
      // A tackle carries one more field than a kick or catch: "tackle l 7 1" is a tackle that was
      // won.
      int won = 0;
      if (!(is >> won) || (won != 0 && won != 1)) return false;
      t.won = won == 1;
    }
    if (!nothingLeft(is) || f.touches.size() >= kMaxEvents) return false;
    f.touches.push_back(t);
    return true;
  }
  if (kind == "dash_clamped") {
    int side = kLeft, unum = 0;
    // The limit of 64 holds for both sides together, not for each.
    if (!readSideUnum(is, side, unum) || !nothingLeft(is) ||
        static_cast<std::size_t>(f.clampedDashes[0] + f.clampedDashes[1]) >= kMaxEvents)
      return false;
    ++f.clampedDashes[side];
    return true;
  }
  if (kind == "referee") {
    std::string text;
    if (!(is >> text) || !nothingLeft(is) || f.referee.size() >= kMaxEvents) return false;
    f.referee.push_back(text);
    return true;
  }
  return true;  // a kind of line this reader does not know: skipped on purpose
}

}  // namespace matchstats
