// matchstats: the match statistics and the replay page from a truth log of
// the stand-in simulator or a game log of the simulator server (rules in
// sim/stats/README.md).
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "MatchStats.h"
#include "ReplayPage.h"
#include "StatsReport.h"
#include "TeamNames.h"
#include "TruthLogFile.h"
#include "TruthLogReader.h"

namespace {

// Filled by parse. main then replaces teams with the names that headings picks, so later code
// reads the final names from here whether or not --teams was given.
struct Options {
  std::vector<std::string> logs;
  std::string json;
  std::string replay;
  matchstats::TeamNames::Names teams;
  bool teamsGiven = false;
  bool quiet = false;
  bool mean = false;
};

const char* const kUsage =
    "usage: matchstats [--teams LEFT RIGHT] [--json FILE] [--replay FILE] [--quiet] LOG\n"
    "       matchstats [--teams LEFT RIGHT] --mean LOG...\n"
    "  prints the match statistics of a stand-in truth log as a table; LOG is\n"
    "  the truth log, a match folder (a logs directory of scripts/run-match),\n"
    "  whose truth.log is read, or a game log (.rcg, version 5: first line\n"
    "  ULG5) of the simulator server or the stand-in. Anything else is\n"
    "  refused with exit status 2.\n"
    "  --mean         prints the means of several games' statistics instead\n"
    "  --json FILE    writes them as JSON too\n"
    "  --replay FILE  writes the replay page (one self-contained HTML file)\n"
    "  --teams L R    the team names for the table and the page; without it,\n"
    "                 the names of a game log's team line or of the final\n"
    "                 score line of standin.out beside the truth log, else\n"
    "                 left and right\n"
    "  --quiet        no table on standard output\n"
    "  FILE is taken from the working directory, also with a match folder;\n"
    "  nothing is written that is not asked for.\n";

// 0: run, 1: help, 2: error (already reported).
int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Arguments after this one. An option that lacks its value fails its own test and ends in the
    // last branch as a bad argument: with "--json" in last place, left is 0.
    const int left = argc - i - 1;
    if (a == "--help" || a == "-h") return 1;
    if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--mean") {
      o.mean = true;
    } else if ((a == "--json" || a == "--replay") && left >= 1) {
      (a == "--json" ? o.json : o.replay) = argv[++i];
    } else if (a == "--teams" && left >= 2) {
      o.teams = {argv[i + 1], argv[i + 2]};
      o.teamsGiven = true;
      // Skips both names, so they are not taken for logs.
      i += 2;
      if (!matchstats::TeamNames::valid(o.teams[0]) || !matchstats::TeamNames::valid(o.teams[1])) {
        std::cerr << "matchstats: team names have 1 to " << matchstats::TeamNames::kMaxName
                  << " printable characters\n";
        return 2;
      }
    } else if (!a.empty() && a[0] != '-' && (o.logs.empty() || o.mean)) {
      // A second log is accepted only once --mean has been seen: "a.log --mean b.log" works, while
      // "a.log b.log --mean" is refused at b.log.
      o.logs.push_back(a);
    } else {
      std::cerr << "matchstats: bad argument '" << a.substr(0, 80) << "' (see --help)\n";
      return 2;
    }
  }
  if (o.logs.empty()) {
    std::cerr << "matchstats: no truth log or match folder given (see --help)\n";
    return 2;
  }
  // Checked after the loop so that the order of the options does not matter.
  if (o.mean && (!o.json.empty() || !o.replay.empty())) {
    std::cerr << "matchstats: --mean writes no JSON or replay page\n";
    return 2;
  }
  return 0;
}

// The names that head the sides' columns for one log: those of --teams,
// else those the log gives (a game log's team line, a truth log's folder).
matchstats::TeamNames::Names headings(const Options& o, const std::string& argument,
                                      const matchstats::TruthLogData& log) {
  if (o.teamsGiven) return o.teams;
  // The argument may be a match folder, so it is resolved to the log file before the names are
  // looked up.
  return matchstats::TeamNames::ofLog(log, matchstats::TruthLogFile::resolve(argument));
}

// Writes `text` to the file `path`; false, with one line naming the file
// and the reason, when opening, writing or closing it fails.
bool writeFile(const std::string& path, const std::string& text) {
  // Cleared so that a value left by an earlier call is not printed as the reason.
  errno = 0;
  std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
  out << text;
  // Closing flushes the buffer. A small text may reach the disk only here, so testing the stream
  // before this would miss a full disk.
  out.close();
  if (!out) {
    // Copied before anything is printed, since output to std::cerr may change errno.
    const int reason = errno;
    std::cerr << "matchstats: cannot write '" << path << "'"
              << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
    return false;
  }
  return true;
}

// Writes `text` to standard output; false, with one line, when that fails
// (a full disk behind it).
bool writeOutput(const std::string& text) {
  // The flush makes a write error show now, while it can still change the exit status.
  std::cout << text << std::flush;
  if (std::cout) return true;
  std::cerr << "matchstats: cannot write the table to standard output\n";
  return false;
}

// An error means there is no usable log and ends the program; a warning is printed and the log is
// still used.
bool readLog(const std::string& argument, matchstats::TruthLogData& log) {
  std::string error, warning;
  if (!matchstats::TruthLogFile::load(argument, log, error, warning)) {
    std::cerr << "matchstats: " << error << "\n";
    return false;
  }
  if (!warning.empty()) std::cerr << "matchstats: " << warning << "\n";
  return true;
}

}  // namespace

// The exit status is 0 for success or help, 1 when some output could not be written and 2 for bad
// arguments or a log that is refused. With --mean the logs are reduced to rows one by one;
// otherwise a single log feeds the table, the JSON and the page.
int main(int argc, char** argv) {
  Options o;
  switch (parse(argc, argv, o)) {
    case 1:
      std::cout << kUsage;
      return 0;
    case 2:
      return 2;
    default:
      break;
  }
  if (o.mean) {
    std::vector<std::vector<matchstats::StatsReport::Row>> games, halves, play;
    for (std::size_t i = 0; i < o.logs.size(); ++i) {
      // Declared inside the loop, so only one game's frames are in memory at a time.
      matchstats::TruthLogData log;
      if (!readLog(o.logs[i], log)) return 2;
      // the names of the logs when all of them give the same
      const matchstats::TeamNames::Names names = headings(o, o.logs[i], log);
      // Once two logs differ, the names fall back to sides() and stay there, because any other
      // names met later differ from that too. Games A-B, A-B, C-D end with sides().
      if (i == 0)
        o.teams = names;
      else if (names != o.teams)
        o.teams = matchstats::TeamNames::sides();
      const matchstats::GameFigures figures = matchstats::MatchStats::compute(log);
      const matchstats::StatsReport report(figures, o.teams);
      games.push_back(report.rows());
      const std::vector<matchstats::StatsReport::Row> halfRows = report.halfRows();
      // A game without rows for its halves is left out, so halves can hold fewer entries than
      // games.
      if (!halfRows.empty()) halves.push_back(halfRows);
      play.push_back(report.playRows());
    }
    std::string text = matchstats::StatsReport::meanText(games, o.teams) + "\n";
    const std::string halvesText = matchstats::StatsReport::halvesText(matchstats::StatsReport::meanRows(halves));
    if (!halvesText.empty()) text += halvesText + "\n";
    text += matchstats::StatsReport::playText(matchstats::StatsReport::meanRows(play));
    return writeOutput(text) ? 0 : 1;
  }
  matchstats::TruthLogData log;
  // Without --mean, parse lets exactly one log through, so front() exists and is the only one.
  if (!readLog(o.logs.front(), log)) return 2;
  o.teams = headings(o, o.logs.front(), log);
  const matchstats::GameFigures figures = matchstats::MatchStats::compute(log);
  const matchstats::StatsReport report(figures, o.teams);
  bool ok = o.quiet || writeOutput(report.text());
  // writeFile stands to the left of && so that it runs even when the table failed. Swapping the
  // operands would skip the file and its error line.
  if (!o.json.empty()) ok = writeFile(o.json, report.json() + "\n") && ok;
  if (!o.replay.empty()) ok = writeFile(o.replay, matchstats::ReplayPage::html(log, o.teams, report.json())) && ok;
  return ok ? 0 : 1;
}
