#ifndef MATCHSTATS_TRUTHLOGFILE_H
#define MATCHSTATS_TRUTHLOGFILE_H

#include <string>

#include "TruthLogReader.h"

namespace matchstats {

// The truth log that a command-line argument names: a truth log itself, or
// a match folder (a logs directory of scripts/run-match) with its truth.log.
// Anything else (a missing path, a folder without a truth log, an empty
// file, a file without a single cycle record) is refused with one line.
//
// A file whose first byte is that of the game log's header ("ULG5") is
// read as a game log of the simulator server (GameLogReader): only from a
// regular file of at most kMaxGameLogBytes, and refused with one line when
// the reader finds a fault. A gzipped file (either kind) is refused too.
class TruthLogFile {
 public:
  static constexpr const char* kNameInFolder = "truth.log";
  static constexpr unsigned long long kMaxGameLogBytes = 256ull << 20;  // a game of two halves has about 20 MB

  // The file that `argument` names: truth.log in it when it is a folder,
  // else `argument` itself.
  static std::string resolve(const std::string& argument);

  // Reads the truth log that `argument` names into `log`. False, with one
  // line in `error`, when it names none. `warning` gets one line when
  // unreadable lines were skipped, else stays empty.
  static bool load(const std::string& argument, TruthLogData& log, std::string& error, std::string& warning);

 private:
  // The file to read in `path`; false, with `error`, when there is none.
  static bool locate(const std::string& argument, std::string& path, std::string& error);
  // Reads the game log at `path` (already open in `in`) into `log`.
  static bool loadGameLog(const std::string& path, std::istream& in, TruthLogData& log, std::string& error);
};

}  // namespace matchstats

#endif
