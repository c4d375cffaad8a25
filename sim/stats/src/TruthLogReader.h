#ifndef MATCHSTATS_TRUTHLOGREADER_H
#define MATCHSTATS_TRUTHLOGREADER_H

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace matchstats {

enum Side { kLeft = 0, kRight = 1 };

struct PlayerRecord {
  int side = kLeft;
  int unum = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
  double body = 0, neck = 0, stamina = 0, effort = 0, recovery = 0;
  int type = 0;
};

// A player's touch of the ball as the stand-in logs it.
struct TouchRecord {
  enum class Kind { Kick, Tackle, Catch };
  Kind kind = Kind::Kick;
  int side = kLeft;
  int unum = 0;
  bool won = false;  // tackles only
};

// One record of the truth log: the state after one step of the stand-in
// and what happened in that step.
struct Frame {
  int time = 0;
  int stopped = 0;
  std::string mode;
  int score[2] = {0, 0};
  double bx = 0, by = 0, bvx = 0, bvy = 0;
  std::vector<PlayerRecord> players;
  std::vector<TouchRecord> touches;
  std::vector<std::string> referee;
  int clampedDashes[2] = {0, 0};  // per side: dashes whose power the simulator clamped
};

struct TruthLogData {
  int version = 0;  // of the header line; 0 when there was none
  std::vector<Frame> frames;
  // Read from a game log of the simulator server (GameLogReader) rather
  // than from a truth log of the stand-in.
  bool gameLog = false;
  // A game log whose shows name the touches (a player's kick, tackle or
  // catch counter rises in them).
  bool gameLogTouches = false;
  // The teams' names the log gives ("" for a side without one): a game
  // log's last team line; a truth log names none.
  std::array<std::string, 2> teams;

  // Whether the log names the touches (kick, tackle and catch lines, or a
  // game log's counters); logs without them get their kicks inferred from
  // the ball's motion.
  bool hasTouches() const { return gameLog ? gameLogTouches : version >= 2; }
  // Whether the log names the dashes the simulator clamped: a game log
  // does not.
  bool hasClampedDashes() const { return !gameLog; }
};

// Reads a truth log. Lines that cannot be read are skipped; `problems`
// counts them and `firstProblem` describes the first one.
class TruthLogReader {
 public:
  static constexpr std::size_t kMaxFrames = 200000;      // a full game has about 8000
  static constexpr std::size_t kMaxLineLength = 4096;
  static constexpr std::size_t kMaxPlayers = 22;          // per record
  static constexpr std::size_t kMaxEvents = 64;           // touches, clamped dashes or referee texts per record

  TruthLogData read(std::istream& in);
  int problems() const { return m_problems; }
  const std::string& firstProblem() const { return m_firstProblem; }

 private:
  bool readLine(const std::string& line, TruthLogData& data);
  void problem(int lineNumber, const std::string& what);

  int m_problems = 0;
  std::string m_firstProblem;
};

}  // namespace matchstats

#endif
