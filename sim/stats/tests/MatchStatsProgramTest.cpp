// The matchstats program on its command line: a match folder stands for its
// truth log, and whatever is no truth log ends the program with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestProcess.h"

namespace {

using matchstats_test::readFile;
using matchstats_test::runBounded;
using matchstats_test::ScratchDir;

// Upper limit, in seconds, passed to runBounded for every start of the tool.
constexpr int kToolSeconds = 60;

// Two records of one game: in the second the ball has moved to 1.5 and left 9 has the single touch
// line, which is why the JSON must later say "kicks":1.
constexpr const char* kLog =
    "# standin truth log 2\n"
    "cycle 0 1 kick_off_l 0 0\n"
    "ball 0 0 0 0\n"
    "player l 9 -0.5 0 0 0 0 0 8000 1 1 0\n"
    "player r 9 5 0 0 0 0 0 8000 1 1 0\n"
    "cycle 1 0 play_on 0 0\n"
    "ball 1.5 0 1.41 0\n"
    "player l 9 -0.5 0 0 0 0 0 8000 1 1 0\n"
    "player r 9 5 0 0 0 0 0 8000 1 1 0\n"
    "kick l 9\n";

// What one run left behind. The status starts at -1, so an Outcome that was never filled matches
// neither success (0) nor refusal (2).
struct Outcome {
  int status = -1;
  std::string out, err;
};

class MatchStatsProgramTest : public ::testing::Test {
 protected:
  // Lays out a folder with a truth log, a folder without one and a plain text file. The path is
  // asserted first because at() on an empty path would give names under the root folder, such as
  // "/match". The temporary streams are destroyed at the end of their statements, so the files are
  // flushed and closed before the tool reads them.
  void SetUp() override {
    ASSERT_FALSE(m_dir.path().empty());
    mkdir(at("match").c_str(), 0700);
    std::ofstream(at("match/truth.log")) << kLog;
    mkdir(at("no-match").c_str(), 0700);
    std::ofstream(at("notes.txt")) << "a note\n";
  }
  std::string at(const std::string& name) const { return m_dir.path() + "/" + name; }

  // matchstats with `args`, in the scratch folder.
  Outcome run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {MATCHSTATS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    Outcome r;
    // The last argument is the scratch folder as working directory, so bare names such as "match"
    // and "stats.json" resolve there. Both output files have the same names in every run and are
    // therefore read back at once.
    r.status = runBounded(all, at("out.txt"), kToolSeconds, at("err.txt"), m_dir.path());
    r.out = readFile(at("out.txt"));
    r.err = readFile(at("err.txt"));
    return r;
  }

 private:
  // Constructed with the fixture, hence before SetUp asks for its path; gtest makes a new fixture
  // object for each test.
  ScratchDir m_dir{"matchstats_program"};
};

TEST_F(MatchStatsProgramTest, AMatchFolderGivesTheFiguresOfItsTruthLog) {
  // The run on the log file itself is the reference. It is asserted, since comparing the folder
  // runs with the output of a failed run would prove nothing.
  const Outcome byPath = run({"--teams", "A", "B", at("match/truth.log")});
  ASSERT_EQ(byPath.status, 0) << byPath.err;
  EXPECT_NE(byPath.out.find("possession %"), std::string::npos) << byPath.out;
  // The folder by its bare name, by its path and with a trailing slash must give the very same
  // text. Both kinds of run pass --teams, so the headings cannot differ.
  for (const std::string& folder : {std::string("match"), at("match"), at("match") + "/"}) {
    const Outcome byFolder = run({"--teams", "A", "B", folder});
    EXPECT_EQ(byFolder.status, 0) << folder << ": " << byFolder.err;
    EXPECT_EQ(byFolder.out, byPath.out) << folder;
    EXPECT_EQ(byFolder.err, "") << folder;
  }
  // With --mean, folders and log files may be mixed, and the same game named twice counts as two
  // games.
  const Outcome mean = run({"--mean", "match", at("match/truth.log")});
  EXPECT_EQ(mean.status, 0) << mean.err;
  EXPECT_NE(mean.out.find("mean of 2 game(s)"), std::string::npos) << mean.out;
}

TEST_F(MatchStatsProgramTest, FilesAskedForWithAFolderAreWrittenWhereTheyAreNamed) {
  // A bare name and a full path for the outputs: the bare one must land in the working directory,
  // not beside the log that was read.
  const Outcome r = run({"--quiet", "--json", "stats.json", "--replay", at("page.html"), "match"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(readFile(at("stats.json")).find("\"kicks\":1"), std::string::npos) << readFile(at("stats.json"));
  EXPECT_NE(readFile(at("page.html")).find("<canvas"), std::string::npos);
  // access() gives 0 for a file that exists, so a nonzero result shows that the match folder
  // stayed free of outputs.
  EXPECT_NE(access(at("match/stats.json").c_str(), F_OK), 0);
  EXPECT_NE(access(at("match/replay.html").c_str(), F_OK), 0);
}

// The two names that head the table's columns: the last two words of its
// first line.
std::vector<std::string> headings(const std::string& table) {
  // Without a newline find() gives npos and substr takes the whole text. Words are split at
  // blanks, so the team names used here must contain none.
  std::istringstream first(table.substr(0, table.find('\n')));
  std::vector<std::string> words;
  for (std::string w; first >> w;) words.push_back(w);
  // Keeps the size() - 2 below from wrapping round; a list that is too short then simply differs
  // from the expected pair.
  if (words.size() < 2) return words;
  return {words[words.size() - 2], words.back()};
}

// Without --teams the columns are headed by the names the stand-in's output
// in the match folder ends with, "left" and "right" where it names none.
TEST_F(MatchStatsProgramTest, TheColumnsAreHeadedByTheTeamsTheMatchFolderNames) {
  struct Case {
    const char* what;
    const char* standinOutput;  // nullptr: no such file
    std::vector<std::string> expected;
  };
  // Written ahead of the text of each case, so the score line is never the first line of the file.
  const std::string ports = "standin ports player=6000 trainer=6001 olcoach=6002\nkick-off at cycle 0\n";
  // Each side falls back on its own: "-", a name too long or one with a control character costs
  // that side its name, while a line that does not parse costs both. The last score line wins,
  // even without a newline at its end. In "\x01pha" the escape stops before the p, which is no hex
  // digit.
  const std::vector<Case> cases = {
      {"no stand-in output", nullptr, {"left", "right"}},
      {"a final score", "final score: Alpha 2 - 1 Beta\n", {"Alpha", "Beta"}},
      {"the last final score", "final score: Old 0 - 0 Older\nfinal score: Alpha 2 - 1 Beta", {"Alpha", "Beta"}},
      {"a team without clients", "final score: - 0 - 3 Beta\n", {"left", "Beta"}},
      {"no final score yet", "time over at cycle 6000\n", {"left", "right"}},
      {"a broken final score", "final score: Alpha 2 Beta\n", {"left", "right"}},
      {"a score that is no number", "final score: Alpha x - 1 Beta\n", {"left", "right"}},
      {"a name too long", "final score: Alpha 2 - 1 BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\n", {"Alpha", "right"}},
      {"a control character", "final score: Al\x01pha 2 - 1 Beta\n", {"left", "Beta"}},
  };
  for (const Case& c : cases) {
    // Clears what the case before wrote, so that a nullptr case really runs without the file.
    std::remove(at("match/standin.out").c_str());
    if (c.standinOutput != nullptr) std::ofstream(at("match/standin.out")) << ports << c.standinOutput;
    // The names must be found beside the log too when the log file is given instead of its folder.
    for (const std::string& log : {std::string("match"), at("match/truth.log")}) {
      const Outcome r = run({"--json", "stats.json", log});
      ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
      EXPECT_EQ(headings(r.out), c.expected) << c.what << ", " << log << ":\n" << r.out;
      const std::string json = readFile(at("stats.json"));
      for (const std::string& team : c.expected)
        EXPECT_NE(json.find("\"team\":\"" + team + "\""), std::string::npos) << c.what << ": " << json;
    }
  }
}

TEST_F(MatchStatsProgramTest, TheTeamsGivenOnTheCommandLineHeadTheColumns) {
  // The folder names teams of its own here, so the test shows that --teams takes precedence over
  // them.
  std::ofstream(at("match/standin.out")) << "final score: Alpha 2 - 1 Beta\n";
  const Outcome given = run({"--teams", "KVO", "KVO2", "match"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(headings(given.out), (std::vector<std::string>{"KVO", "KVO2"})) << given.out;

  // The means of several games are headed by their teams when every game's
  // folder names the same.
  mkdir(at("rematch").c_str(), 0700);
  std::ofstream(at("rematch/truth.log")) << kLog;
  std::ofstream(at("rematch/standin.out")) << "final score: Alpha 0 - 0 Beta\n";
  const Outcome same = run({"--mean", "match", "rematch"});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(headings(same.out), (std::vector<std::string>{"Alpha", "Beta"})) << same.out;
  // Opening the stream truncates the file, so this line replaces the earlier one. Both games now
  // name the same two teams but on opposite sides, and no name fits a column of the mean.
  std::ofstream(at("rematch/standin.out")) << "final score: Beta 0 - 0 Alpha\n";
  const Outcome swapped = run({"--mean", "match", "rematch"});
  ASSERT_EQ(swapped.status, 0) << swapped.err;
  EXPECT_EQ(headings(swapped.out), (std::vector<std::string>{"left", "right"})) << swapped.out;
}

// Whatever the tool refuses, a log that is none or a command line it cannot
// run, ends it with exit status 2 and one line that names what was wrong.
TEST_F(MatchStatsProgramTest, WhatIsRefusedEndsTheProgramWithStatus2AndOneErrorLine) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // in the error line
  };
  // A second log is refused without --mean, though the same pair of arguments is a valid mean.
  // Three of the cases also ask for stats.json, which the check after the loop relies on.
  const std::vector<Case> cases = {
      {{"no-match"}, "no-match"},
      {{"notes.txt"}, "notes.txt"},
      {{"missing"}, "missing"},
      {{"--json", "stats.json", "no-match"}, "no-match"},
      {{"--mean", "match", "no-match"}, "no-match"},
      {{}, "no truth log"},
      {{"--bogus", "match"}, "--bogus"},
      {{"match", "match"}, "bad argument 'match'"},
      {{"--teams", "", "B", "--json", "stats.json", "match"}, "team names"},
      {{"--mean", "--json", "stats.json", "match"}, "--mean"},
  };
  for (const Case& c : cases) {
    // Label for the failure messages; back() on an empty vector is undefined, hence the case for
    // no arguments.
    const std::string shown = c.args.empty() ? std::string("(no arguments)") : c.args.back();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    // Needed before the newline check: on an empty string find() gives npos and size() - 1 wraps
    // to the same value, so that check would pass.
    ASSERT_FALSE(r.err.empty()) << shown;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r.err.rfind("matchstats: ", 0), 0u) << r.err;
    // The first newline is also the last character, so there is exactly one line and it is
    // terminated.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
  }
  EXPECT_NE(access(at("stats.json").c_str(), F_OK), 0) << "nothing is written for a refused log or command line";
}

}  // namespace
