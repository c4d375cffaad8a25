#ifndef MATCHSTATS_GAMELOGREADER_H
#define MATCHSTATS_GAMELOGREADER_H

#include <array>
#include <cstddef>
#include <istream>
#include <string>

#include "TruthLogReader.h"

namespace matchstats {

// Reads a game log of the simulator server (the text game log, version 5:
// header "ULG5") into the records the truth-log reader gives, one line at
// a time. Every show line is one record: its cycle, the stopped steps (the
// show's index among consecutive shows of the same cycle), the play mode
// and the score of the playmode and team lines before it, the ball, and
// the players on the pitch (state bit 0x1). The touches come from the
// players' command counters and state bits: a kick where the kick counter
// rose with the kicked bit (0x2) and without the kick-failed bit (0x4) (in a
// player's first show, the bits alone), a tackle where the tackle counter rose (won
// unless the tackle-failed bit 0x2000 is set), a catch where the caught
// bit (0x10) is set. The referee's texts are those of the file's
// "(msg T 1 "(referee CALL)")" lines (only with record_messages 1), given
// to the next record, and the end of a half, which the file does not write
// (its before_kick_off steps are left out): a kick-off after any mode
// other than a goal gives the record before it the referee's "half_time".
//
// The reader is strict: a game log is written by a program, so the first
// line it cannot read, a line longer than kMaxLineLength, more than
// kMaxShows shows, or a file without its closing result message and team
// line (cut, or left "incomplete" by a server that did not close it) ends
// the reading with one line in error().
class GameLogReader {
 public:
  static constexpr const char* kHeader = "ULG5";
  static constexpr std::size_t kMaxLineLength = 16384;                   // a show has 2-4 KB, a message at most 8 KB
  static constexpr std::size_t kMaxShows = 60000;                        // a game of two halves has about 6500
  static constexpr std::size_t kMaxEvents = TruthLogReader::kMaxEvents;  // referee texts per record

  // Reads the game log in `in` into `data` (the records, the team names,
  // gameLog and gameLogTouches set). False at the first fault, with
  // error(); `data` then holds the records before it.
  bool read(std::istream& in, TruthLogData& data);
  // The fault that ended the reading: "line N: ..." or what the file lacks.
  const std::string& error() const { return m_error; }

 private:
  static constexpr int kSlots = 22;
  static constexpr int kCounters = 11;

  struct Slot {
    bool seen = false;  // in an earlier show
    long counters[kCounters] = {};
  };

  bool readLine(const std::string& line, long number, TruthLogData& data);
  bool readPlayMode(const std::string& line, TruthLogData& data);
  bool readTeam(const std::string& line, TruthLogData& data);
  bool readShow(const std::string& line, TruthLogData& data);
  bool readMessage(const std::string& line);
  bool fail(long number, const std::string& what);

  std::string m_error;
  std::string m_mode;       // of the last playmode line; empty before the first
  int m_score[2] = {0, 0};  // of the last team line
  std::array<Slot, kSlots> m_slots{};
  std::vector<std::string> m_referee;  // texts for the next record
  bool m_resultSeen = false;           // the closing result message was the last line but a team line
  bool m_closed = false;               // the last lines were the result message and a team line
};

}  // namespace matchstats

#endif
