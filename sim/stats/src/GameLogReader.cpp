/*
 * Reads a version 5 game log line by line into frames, teams and touches, and gives up at the
 * first line it cannot parse. read passes each line to readLine, which picks a parser by the
 * line's opening word; most parsers walk the line with a Cursor. Mode, score and referee calls
 * arrive on lines of their own, so the reader holds them until a show line puts them on its frame.
 * Touches come from a player's flags and the rise of his counters since the previous show, so
 * lines must be taken in file order.
 */
#include "GameLogReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "LineInput.h"

namespace matchstats {

namespace {

constexpr double kMaxValue = 1e7;  // beyond any position, speed, angle or stamina: a corrupt line
constexpr int kMaxUnum = 11;
constexpr int kMaxType = 1000;
constexpr std::size_t kMaxTeamName = 15;
// Bits of a player's state word, tested in readShow: a state of 0x12 has both kKicked and kCaught
// set.
constexpr unsigned long kOnPitch = 0x1;
constexpr unsigned long kKicked = 0x2;
constexpr unsigned long kKickFailed = 0x4;
constexpr unsigned long kCaught = 0x10;
constexpr unsigned long kTackleFailed = 0x2000;
constexpr int kPenaltyFields = 4;
// Positions in a player's counter list, counted from 0, so the tackle counter is the ninth number.
constexpr int kKickCounter = 0, kCatchCounter = 3, kTackleCounter = 8;

// The play modes a playmode line may name.
const char* const kModes[] = {"before_kick_off",
                              "time_over",
                              "play_on",
                              "kick_off_l",
                              "kick_off_r",
                              "kick_in_l",
                              "kick_in_r",
                              "free_kick_l",
                              "free_kick_r",
                              "corner_kick_l",
                              "corner_kick_r",
                              "goal_kick_l",
                              "goal_kick_r",
                              "goal_l",
                              "goal_r",
                              "drop_ball",
                              "offside_l",
                              "offside_r",
                              "penalty_kick_l",
                              "penalty_kick_r",
                              "first_half_over",
                              "pause",
                              "human_judge",
                              "foul_charge_l",
                              "foul_charge_r",
                              "foul_push_l",
                              "foul_push_r",
                              "foul_multiple_attack_l",
                              "foul_multiple_attack_r",
                              "foul_ballout_l",
                              "foul_ballout_r",
                              "back_pass_l",
                              "back_pass_r",
                              "free_kick_fault_l",
                              "free_kick_fault_r",
                              "catch_fault_l",
                              "catch_fault_r",
                              "indirect_free_kick_l",
                              "indirect_free_kick_r",
                              "penalty_setup_l",
                              "penalty_setup_r",
                              "penalty_ready_l",
                              "penalty_ready_r",
                              "penalty_taken_l",
                              "penalty_taken_r",
                              "penalty_miss_l",
                              "penalty_miss_r",
                              "penalty_score_l",
                              "penalty_score_r",
                              "illegal_defense_l",
                              "illegal_defense_r"};

bool knownMode(const std::string& name) {
  return std::any_of(std::begin(kModes), std::end(kModes), [&](const char* m) { return name == m; });
}

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Reads the tokens of one line: texts that must stand there and numbers in
// the formats of the game log, each directly at the cursor.
class Cursor {
 public:
  // Holds pointers into the line, which must outlive the cursor unchanged. The null character
  // after c_str() stops the C number readers at the line's end.
  explicit Cursor(const std::string& line) : m_p(line.c_str()), m_end(line.c_str() + line.size()) {}

  // Moves only on a match, so a caller can try one text and then another at the same place, as
  // readPlayerState does for its optional groups.
  bool text(const char* t) {
    const std::size_t n = std::strlen(t);
    if (static_cast<std::size_t>(m_end - m_p) < n || std::memcmp(m_p, t, n) != 0) return false;
    m_p += n;
    return true;
  }
  bool at(char c) const { return m_p < m_end && *m_p == c; }
  bool atEnd() const { return m_p == m_end; }

  // The C reader also accepts nan and inf, hence the finite check. The cursor has already moved
  // when a range check fails, so a false result must end the reading of the line.
  bool real(double& v) {
    if (!numberStart()) return false;
    char* e = nullptr;
    errno = 0;
    v = std::strtod(m_p, &e);
    return advance(e) && errno == 0 && std::isfinite(v) && std::fabs(v) <= kMaxValue;
  }
  bool integer(long& v, long low, long high) {
    if (!numberStart()) return false;
    char* e = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise be
    // blamed on this number.
    errno = 0;
    v = std::strtol(m_p, &e, 10);
    return advance(e) && errno == 0 && v >= low && v <= high;
  }
  bool hex(unsigned long& v) {
    // strtoul takes a minus sign and wraps the value round to a huge one, so the sign is refused
    // here.
    if (!numberStart() || *m_p == '-') return false;
    char* e = nullptr;
    errno = 0;
    v = std::strtoul(m_p, &e, 16);
    return advance(e) && errno == 0;
  }
  // A word up to the next space or parenthesis, of 1 to `limit` characters.
  bool word(std::string& w, std::size_t limit) {
    const char* e = m_p;
    while (e < m_end && *e != ' ' && *e != '(' && *e != ')' && *e != '"') ++e;
    if (e == m_p || static_cast<std::size_t>(e - m_p) > limit) return false;
    w.assign(m_p, e);
    m_p = e;
    return true;
  }
  bool side(int& s) {
    if (text("l"))
      s = kLeft;
    else if (text("r"))
      s = kRight;
    else
      return false;
    return true;
  }

 private:
  // A number starts here: no space (which the C readers would skip) and
  // not the end.
  bool numberStart() const { return m_p < m_end && *m_p != ' ' && *m_p != '\t' && *m_p != '\n'; }
  bool advance(const char* e) {
    if (e == m_p || e > m_end) return false;
    m_p = e;
    return true;
  }

  const char* m_p;
  const char* m_end;
};

// " V" of a real value.
bool spaceReal(Cursor& c, double& v) { return c.text(" ") && c.real(v); }

bool readBall(Cursor& c, Frame& f) {
  return c.text(" ((b) ") && c.real(f.bx) && spaceReal(c, f.by) && spaceReal(c, f.bvx) && spaceReal(c, f.bvy) &&
         c.text(")");
}

// The parts of a player after its side and number, up to the counters.
bool readPlayerState(Cursor& c, PlayerRecord& p, unsigned long& state) {
  long type = 0;
  if (!c.text(" ") || !c.integer(type, 0, kMaxType) || !c.text(" ") || !c.hex(state)) return false;
  p.type = static_cast<int>(type);
  if (!spaceReal(c, p.x) || !spaceReal(c, p.y) || !spaceReal(c, p.vx) || !spaceReal(c, p.vy) || !spaceReal(c, p.body) ||
      !spaceReal(c, p.neck))
    return false;
  // After the neck angle comes either the view group or two more numbers. Matching the bracket
  // first settles which; in both cases the cursor then stands behind the bracket that opens the
  // view group. The point is checked for its format and dropped.
  if (!c.text(" (")) {  // the point a pointing player points at
    double px = 0, py = 0;
    if (!spaceReal(c, px) || !spaceReal(c, py) || !c.text(" (")) return false;
  }
  // Read only to check the format and step past them; the record keeps neither.
  double width = 0, capacity = 0;
  if (!c.text("v ") || !(c.text("h ") || c.text("l ")) || !c.real(width) || !c.text(") (s ")) return false;
  if (!c.real(p.stamina) || !spaceReal(c, p.effort) || !spaceReal(c, p.recovery) || !spaceReal(c, capacity) ||
      !c.text(")"))
    return false;
  // Without this group the cursor has not moved, and readShow goes on with the counters.
  if (c.text(" (f ")) {  // the player it attends to
    int side = kLeft;
    long unum = 0;
    if (!c.side(side) || !c.text(" ") || !c.integer(unum, 1, kMaxUnum) || !c.text(")")) return false;
  }
  return true;
}

}  // namespace

bool GameLogReader::fail(long number, const std::string& what) {
  m_error = "line " + std::to_string(number) + ": " + what;
  return false;
}

bool GameLogReader::read(std::istream& in, TruthLogData& data) {
  // Both the result and the reader start afresh, so slots, mode and scores of an earlier log
  // cannot leak into this one.
  data = TruthLogData();
  data.gameLog = true;
  *this = GameLogReader();
  LineInput lines(in, kMaxLineLength);
  std::string line;
  if (!lines.next(line)) {
    m_error = "the file is empty";
    return false;
  }
  if (line != kHeader || lines.tooLong())
    return fail(1, "no game log header \"" + std::string(kHeader) + "\" (only version 5 is read)");
  while (lines.next(line)) {
    const long number = lines.number();
    if (lines.tooLong()) return fail(number, "longer than " + std::to_string(kMaxLineLength) + " bytes");
    if (!lines.ended()) return fail(number, "the file is cut: its last line has no end");
    if (!readLine(line, number, data)) return false;
    // Checked after the frame was added, so exactly kMaxShows frames still pass.
    if (data.frames.size() > kMaxShows) return fail(number, "more than " + std::to_string(kMaxShows) + " shows");
  }
  if (!in.eof() && in.bad()) {
    m_error = "the file cannot be read to its end";
    return false;
  }
  if (data.frames.empty()) {
    m_error = "there is no show line in it";
    return false;
  }
  if (!m_closed) {
    m_error = "the file is cut after line " + std::to_string(lines.number()) +
              ": it does not end with the closing result message and team line";
    return false;
  }
  return true;
}

bool GameLogReader::readLine(const std::string& line, long number, TruthLogData& data) {
  // A result message counts only for the line right after it. The message sets m_resultSeen, the
  // team line behind it finds that in `closing` and sets m_closed, and any further line clears
  // m_closed again. So the pair must end the file.
  const bool closing = m_resultSeen;
  m_resultSeen = false;
  m_closed = false;
  if (startsWith(line, "(show ")) {
    if (!readShow(line, data)) return fail(number, "cannot read the show line");
  } else if (startsWith(line, "(playmode ")) {
    if (!readPlayMode(line, data)) return fail(number, "cannot read '" + line.substr(0, 60) + "'");
  } else if (startsWith(line, "(team ")) {
    if (!readTeam(line, data)) return fail(number, "cannot read '" + line.substr(0, 80) + "'");
    m_closed = closing;
  } else if (startsWith(line, "(msg ")) {
    if (!readMessage(line)) return fail(number, "cannot read the message line");
  } else if (startsWith(line, "(server_param ") || startsWith(line, "(player_param ") ||
             startsWith(line, "(player_type ")) {
    if (line.back() != ')') return fail(number, "a parameter line without its end");
  } else {
    return fail(number, "no line of a game log");
  }
  return true;
}

bool GameLogReader::readPlayMode(const std::string& line, TruthLogData& data) {
  Cursor c(line);
  long t = 0;
  std::string name;
  if (!c.text("(playmode ") || !c.integer(t, 0, 1L << 30) || !c.text(" ") || !c.word(name, 32) || !c.text(")") ||
      !c.atEnd() || !knownMode(name))
    return false;
  const bool kickOff = name == "kick_off_l" || name == "kick_off_r";
  // m_mode still holds the previous mode here. With shows already read, a kick-off that follows
  // neither goal mode puts half_time on the last frame: play_on then kick_off_r adds it, goal_l
  // then kick_off_r does not.
  if (kickOff && !data.frames.empty() && m_mode != "goal_l" && m_mode != "goal_r") {
    std::vector<std::string>& referee = data.frames.back().referee;
    if (referee.size() < kMaxEvents && std::find(referee.begin(), referee.end(), "half_time") == referee.end())
      referee.push_back("half_time");
  }
  m_mode = name;
  return true;
}

bool GameLogReader::readTeam(const std::string& line, TruthLogData& data) {
  Cursor c(line);
  long t = 0, score[2] = {0, 0};
  std::string names[2];
  if (!c.text("(team ") || !c.integer(t, 0, 1L << 30) || !c.text(" ") || !c.word(names[0], kMaxTeamName) ||
      !c.text(" ") || !c.word(names[1], kMaxTeamName) || !c.text(" ") || !c.integer(score[0], 0, 1L << 20) ||
      !c.text(" ") || !c.integer(score[1], 0, 1L << 20))
    return false;
  if (c.text(" ")) {  // the penalty kicks: four numbers or none
    long penalties = 0;
    // The first number's space was taken by the test above, so only the later ones look for their
    // own.
    for (int i = 0; i < kPenaltyFields; ++i)
      if ((i > 0 && !c.text(" ")) || !c.integer(penalties, 0, 1L << 20)) return false;
  }
  if (!c.text(")") || !c.atEnd()) return false;
  // Reached only once the whole line has parsed, so a bad line changes neither names nor scores.
  // The scores wait in m_score for the shows that follow.
  for (int s = 0; s < 2; ++s) {
    data.teams[s] = names[s] == "null" ? "" : names[s];
    m_score[s] = static_cast<int>(score[s]);
  }
  return true;
}

bool GameLogReader::readMessage(const std::string& line) {
  Cursor c(line);
  long t = 0, board = 0;
  if (!c.text("(msg ") || !c.integer(t, 0, 1L << 30) || !c.text(" ") || !c.integer(board, 1, 2) || !c.text(" \""))
    return false;
  const std::size_t open = line.find('"') + 1;  // the text's first character
  // The closing quote must not be the opening one: in (msg 0 1 ") `open` is 10 and the size 11,
  // and 11 < 12 rejects it. Quotes inside the text are kept, as only the last two characters are
  // tested.
  if (line.size() < open + 2 || line.compare(line.size() - 2, 2, "\")") != 0) return false;
  const std::string body = line.substr(open, line.size() - 2 - open);
  if (board == 1 && startsWith(body, "(result ")) m_resultSeen = true;
  const char* const kReferee = "(referee ";
  if (board == 1 && startsWith(body, kReferee) && body.back() == ')') {
    // Cuts the prefix and the last bracket: (referee goal_l_1) has 18 characters, and 18 - 9 - 1
    // leaves the 8 of goal_l_1. Accepted calls wait in m_referee for the next show.
    const std::string call = body.substr(std::strlen(kReferee), body.size() - std::strlen(kReferee) - 1);
    // half time comes from the play modes (GameLogReader::readPlayMode)
    if (call != "half_time" && !call.empty() && call.find(' ') == std::string::npos && m_referee.size() < kMaxEvents)
      m_referee.push_back(call);
  }
  return true;
}

bool GameLogReader::readShow(const std::string& line, TruthLogData& data) {
  if (m_mode.empty()) return false;  // every show follows a playmode line
  Cursor c(line);
  Frame f;
  long t = 0;
  if (!c.text("(show ") || !c.integer(t, 0, 1L << 30) || !readBall(c, f)) return false;
  f.time = static_cast<int>(t);
  if (!data.frames.empty()) {
    const Frame& last = data.frames.back();
    if (f.time < last.time) return false;
    // Numbers the shows that share one time: 100, 100, 100, 101 give 0, 1, 2, 0.
    f.stopped = f.time == last.time ? last.stopped + 1 : 0;
  }
  f.mode = m_mode;
  f.score[0] = m_score[0];
  f.score[1] = m_score[1];
  for (int slot = 0; slot < kSlots; ++slot) {
    PlayerRecord p;
    // The line lists the players in fixed order, the left side first. Slot 12 is on the right with
    // number 12 % 11 + 1 = 2, so " ((r 2)" must stand there.
    p.side = slot < kMaxUnum ? kLeft : kRight;
    p.unum = slot % kMaxUnum + 1;
    const std::string head = std::string(" ((") + (p.side == kLeft ? "l " : "r ") + std::to_string(p.unum) + ")";
    unsigned long state = 0;
    if (!c.text(head.c_str()) || !readPlayerState(c, p, state) || !c.text(" (c")) return false;
    long counters[kCounters] = {};
    for (long& n : counters)
      if (!c.text(" ") || !c.integer(n, 0, 1L << 40)) return false;
    if (!c.text("))")) return false;
    Slot& s = m_slots[static_cast<std::size_t>(slot)];
    // A slot's first show has nothing to compare with, so no counter counts as risen in it. A rise
    // by more than one still gives one touch.
    auto rose = [&](int k) { return s.seen && counters[k] > s.counters[k]; };
    // the server sets the kicked flag with every kick it carries out, and
    // keeps it for a step; the counter tells a new kick from a kept flag
    const bool kicked = (state & kKicked) != 0 && (!s.seen || rose(kKickCounter));
    if (kicked && (state & kKickFailed) == 0) f.touches.push_back({TouchRecord::Kind::Kick, p.side, p.unum, false});
    // The counter alone tells a tackle; the flag only decides whether it was won.
    if (rose(kTackleCounter))
      f.touches.push_back({TouchRecord::Kind::Tackle, p.side, p.unum, (state & kTackleFailed) == 0});
    // A catch needs the flag: a rise of the catch counter alone adds no touch, though it still
    // sets gameLogTouches, as a failed kick does.
    if ((state & kCaught) != 0) f.touches.push_back({TouchRecord::Kind::Catch, p.side, p.unum, false});
    if (kicked || rose(kTackleCounter) || rose(kCatchCounter) || (state & kCaught) != 0) data.gameLogTouches = true;
    s.seen = true;
    // Must come after the tests above, which need the counters of the previous show.
    std::copy(std::begin(counters), std::end(counters), s.counters);
    // A player off the pitch is left out of the frame, but his counters and touches are still
    // followed.
    if ((state & kOnPitch) != 0) f.players.push_back(p);
  }
  if (!c.text(")") || !c.atEnd()) return false;
  // A moved-from vector has no specified content, so it is cleared to keep these calls off the
  // next frame.
  f.referee = std::move(m_referee);
  m_referee.clear();
  data.frames.push_back(std::move(f));
  return true;
}

}  // namespace matchstats
