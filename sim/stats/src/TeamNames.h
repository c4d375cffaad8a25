#ifndef MATCHSTATS_TEAMNAMES_H
#define MATCHSTATS_TEAMNAMES_H

#include <array>
#include <cstddef>
#include <string>

#include "TruthLogReader.h"

namespace matchstats {

// The names that head the two sides' columns of the table and the replay
// page. The truth log itself names no team; the match folder does: the
// stand-in's output there (`standin.out`, as scripts/run-match keeps it)
// ends with the line "final score: LEFTNAME L - R RIGHTNAME". A side that
// no such line names (no file, no final score line, "-" for a team without
// clients, a name that cannot head a column) is headed "left" or "right".
class TeamNames {
 public:
  using Names = std::array<std::string, 2>;

  static constexpr std::size_t kMaxName = 32;
  static constexpr const char* kStandinOutput = "standin.out";
  static constexpr std::size_t kTailBytes = 65536;  // of the stand-in's output, read for its last line
  static constexpr std::size_t kMaxLineLength = 4096;

  // "left" and "right".
  static Names sides();
  // Whether `name` can head a column: 1 to kMaxName characters, none of
  // them a control character.
  static bool valid(const std::string& name);
  // The names the stand-in's output in the folder of the truth log
  // `truthLogPath` gives, a side without one headed by sides().
  static Names ofFolder(const std::string& truthLogPath);
  // The names a log read from `truthLogPath` gives: a game log's team line
  // (a side it does not name headed by sides()), else ofFolder().
  static Names ofLog(const TruthLogData& log, const std::string& truthLogPath);
  // The names of a final score line into `names`, "" for a side that it
  // does not name; false when `line` is no final score line.
  static bool fromFinalScore(const std::string& line, Names& names);

 private:
  // The last final score line of the file's tail; empty when there is none.
  static std::string lastFinalScore(const std::string& path);
};

}  // namespace matchstats

#endif
