// The stand-in program as the match runner sees it: its first and last
// lines on standard output, the start and the end of the game between them,
// and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "StandinProcess.h"

namespace {

struct ProgramRun {
  std::vector<std::string> lines;
  int status = -1;
};

ProgramRun runStandin(const std::string& args) {
  ProgramRun r;
  const std::string cmd = std::string(STANDIN_BINARY) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) {
    std::string line(buf);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    r.lines.push_back(line);
  }
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The cycle of the first record of a truth log in a mode other than
// before_kick_off (the record the replay page opens on); -1 for none.
int firstKickOffRecord(const std::string& log) {
  std::ifstream in(log);
  const std::regex cycle("cycle (\\d+) \\d+ (\\S+) .*");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, cycle) && m[2] != "before_kick_off") return std::stoi(m[1]);
  return -1;
}

TEST(BinaryTest, AnEmptyShortGameEndsWithTheFinalScore) {
  const std::string log = ::testing::TempDir() + "standin_binary_" + std::to_string(::getpid()) + ".log";
  const ProgramRun r = runStandin(
      "--port 0 --coach-port 0 --olcoach-port 0 --sync --step 2 --half-time 5 --halves 2 "
      "--expect-players 0 --kickoff-wait 1 --log " + log);
  const int kickOffRecord = firstKickOffRecord(log);
  std::remove(log.c_str());
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(r.lines.front(), std::regex("standin ports player=\\d+ trainer=\\d+ olcoach=\\d+")))
      << r.lines.front();
  EXPECT_EQ(r.lines.back(), "final score: - 0 - 0 -");
  EXPECT_EQ(r.status, 0);
  // The start of the game comes before its end, once, with the cycle of
  // the truth log's first record of the game.
  ASSERT_GE(kickOffRecord, 0);
  const std::string kickOffLine = "kick-off at cycle " + std::to_string(kickOffRecord);
  const auto kickOff = std::find(r.lines.begin(), r.lines.end(), kickOffLine);
  const auto timeOver = std::find(r.lines.begin(), r.lines.end(), "time over at cycle 10");
  EXPECT_NE(kickOff, r.lines.end()) << kickOffLine;
  EXPECT_LT(kickOff, timeOver);
  EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                          [](const std::string& l) { return l.rfind("kick-off at cycle ", 0) == 0; }),
            1);
}

TEST(BinaryTest, BadOptionsGiveOneLineAndStatusTwo) {
  for (const char* args : {"--port x", "--no-such-option 1", "--halves", "stray", "--config /nonexistent",
                           "--config /"}) {
    const ProgramRun r = runStandin(args);
    EXPECT_EQ(r.status, 2) << args;
    ASSERT_EQ(r.lines.size(), 1u) << args;
    EXPECT_EQ(r.lines[0].rfind("standin: ", 0), 0u) << r.lines[0];
  }
  EXPECT_EQ(runStandin("--help").status, 0);
}

// A truth log that cannot be written: the game is played, the failure is
// named once, and the run ends with status 1.
TEST(BinaryTest, ATruthLogThatCannotBeWrittenIsNamedOnceAndFailsTheRun) {
  const ProgramRun r = runStandin(
      "--port 0 --coach-port 0 --olcoach-port 0 --sync --step 2 --half-time 5 --halves 2 "
      "--expect-players 0 --kickoff-wait 1 --log /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      std::count_if(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.rfind("standin: ", 0) == 0; }),
      1);
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(),
                      "standin: cannot write the truth log '/dev/full': No space left on device"),
            r.lines.end());
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "final score: - 0 - 0 -"), r.lines.end());
}

// A stand-in stopped before the first kick-off has played no game: it says
// so instead of a final score.
TEST(BinaryTest, AStopBeforeTheKickOffSaysThatNoGameWasPlayed) {
  for (const int sig : {SIGTERM, SIGINT}) {
    standin_test::StandinProcess p({"--port", "0", "--coach-port", "0", "--olcoach-port", "0", "--expect-players", "2",
                                    "--start-timeout", "100000"});
    ASSERT_TRUE(p.waitForFirstLine(std::chrono::seconds(20)));
    p.signal(sig);
    ASSERT_TRUE(p.waitForEnd(std::chrono::seconds(20)));
    EXPECT_EQ(p.status(), 0);
    const std::vector<std::string> out = p.outLines();
    ASSERT_EQ(out.size(), 2u) << sig;
    EXPECT_EQ(out[1], "no game played: stopped before the first kick-off");
    EXPECT_TRUE(p.errLines().empty()) << p.errLines().front();
  }
}

}  // namespace
