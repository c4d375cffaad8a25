// A seeded short game's game log, read back by the statistics tool's
// reader, against the truth log of the same game, on both profiles; and
// the stand-in's status when its game log cannot be written.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "GameLogReader.h"
#include "TestClient.h"
#include "TruthLogReader.h"

namespace {

using matchstats::Frame;
using standin_test::Harness;
using standin_test::TestClient;

constexpr int kHalf = 30;

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

void removeDir(const std::string& dir) {
  for (const std::string& f : filesIn(dir)) std::remove((dir + "/" + f).c_str());
  ::rmdir(dir.c_str());
}

// A folder of the test's own, removed with what it holds.
struct Folder {
  explicit Folder(const std::string& name)
      : path(::testing::TempDir() + name + "_" + std::to_string(::getpid())), made(::mkdir(path.c_str(), 0755) == 0) {}
  ~Folder() { removeDir(path); }
  const std::string path;
  const bool made;
};

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool heard(const TestClient& c, const std::string& text) {
  for (const std::string& m : c.inbox)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

// Two halves of kHalf cycles: a goalkeeper and a field player who move,
// turn, point and tackle, and a goal the trainer's ball makes.
void playShortGame(standin::Settings s) {
  s.halfTimeCycles = kHalf;
  s.autoKickOff = true;
  s.expectPlayers = 2;
  s.kickOffWaitSteps = 2;
  Harness h(s);
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3) (goalie))");
  TestClient& b = h.player("(init Beta (version 9.3))");
  TestClient& trainer = h.trainer();
  for (int i = 0; i < 40 && !heard(a, "kick_off_l"); ++i) h.cycles(1);
  ASSERT_TRUE(heard(a, "kick_off_l"));
  // The ball is moved at once after the kick-off: a cycle of the harness
  // may be several steps, and a move that came as late as the half-time
  // stop would be undone by the next kick-off.
  trainer.send("(move (ball) 51 0 3 0)");
  for (int i = 0; i < 2000 && trainer.find("(ok move)").empty(); ++i) trainer.poll(5);
  ASSERT_FALSE(trainer.find("(ok move)").empty());
  const char* const commands[] = {"(dash 80)",  "(turn 40)",   "(turn_neck 30)",          "(pointto 10 20)",
                                  "(dash 100)", "(tackle 50)", "(change_view wide high)", "(attentionto opp 1)"};
  for (int i = 0; i < 8; ++i) {
    a.act(commands[i]);
    b.act(commands[(i + 3) % 8]);
    h.cycles(1);
  }
  for (int i = 0; i < 400 && !heard(a, "time_over"); ++i) {
    a.act(commands[i % 8]);
    b.act(commands[(i + 5) % 8]);
    h.cycles(1);
  }
  ASSERT_TRUE(heard(a, "time_over"));
  h.stop();
}

struct Profile {
  const char* name;
  bool current;
};

class GameLogGameTest : public ::testing::TestWithParam<Profile> {};

TEST_P(GameLogGameTest, TheGameLogReadBackGivesTheTruthLog) {
  const Folder folder(std::string("standin_gamelog_game_") + GetParam().name);
  ASSERT_TRUE(folder.made) << folder.path;
  const std::string& dir = folder.path;
  std::string err;
  standin::Settings s = GetParam().current ? Harness::currentProfile(err) : Harness::defaults();
  ASSERT_EQ(err, "");
  s.params = {{"game_log_dir", dir}};  // with the ball's and the players' noise
  s.logFile = dir + "/truth.log";
  playShortGame(s);
  if (HasFatalFailure()) return;

  std::vector<std::string> files = filesIn(dir);
  std::string gameLog;
  for (const std::string& f : files)
    if (f != "truth.log") gameLog = f;
  EXPECT_EQ(files.size(), 2u) << "the truth log and the game log, no incomplete.rcg";
  EXPECT_TRUE(std::regex_match(gameLog, std::regex("\\d{14}-Alpha_1-vs-Beta_0\\.rcg"))) << gameLog;

  std::ifstream truthIn(dir + "/truth.log"), gameIn(dir + "/" + gameLog);
  matchstats::TruthLogReader truthReader;
  const matchstats::TruthLogData truth = truthReader.read(truthIn);
  matchstats::TruthLogData game;
  matchstats::GameLogReader gameReader;
  ASSERT_TRUE(gameReader.read(gameIn, game)) << gameReader.error();
  EXPECT_EQ(game.teams[0], "Alpha");
  EXPECT_EQ(game.teams[1], "Beta");

  // The steps the simulator logs: none before a kick-off, of those in
  // time_over the first only.
  std::vector<const Frame*> logged;
  for (const Frame& f : truth.frames) {
    if (f.mode == "before_kick_off") continue;
    logged.push_back(&f);
    if (f.mode == "time_over") break;
  }
  ASSERT_EQ(game.frames.size(), logged.size());
  for (std::size_t i = 0; i < logged.size(); ++i) {
    const Frame& t = *logged[i];
    const Frame& g = game.frames[i];
    SCOPED_TRACE("cycle " + std::to_string(t.time) + " stopped " + std::to_string(t.stopped));
    ASSERT_EQ(g.time, t.time);
    EXPECT_EQ(g.stopped, i > 0 && logged[i - 1]->time == t.time ? game.frames[i - 1].stopped + 1 : 0);
    EXPECT_EQ(g.mode, t.mode);
    EXPECT_EQ(g.score[0], t.score[0]);
    EXPECT_EQ(g.score[1], t.score[1]);
    // Both round to four decimals, the truth log half away from zero.
    EXPECT_NEAR(g.bx, t.bx, 1.01e-4);
    EXPECT_NEAR(g.by, t.by, 1.01e-4);
    EXPECT_NEAR(g.bvx, t.bvx, 1.01e-4);
    EXPECT_NEAR(g.bvy, t.bvy, 1.01e-4);
    ASSERT_EQ(g.players.size(), t.players.size());
    for (std::size_t k = 0; k < t.players.size(); ++k) {
      const matchstats::PlayerRecord& tp = t.players[k];
      const matchstats::PlayerRecord& gp = g.players[k];
      ASSERT_EQ(gp.side, tp.side);
      ASSERT_EQ(gp.unum, tp.unum);
      EXPECT_EQ(gp.type, tp.type);
      EXPECT_NEAR(gp.x, tp.x, 1.01e-4);
      EXPECT_NEAR(gp.y, tp.y, 1.01e-4);
      EXPECT_NEAR(gp.vx, tp.vx, 1.01e-4);
      EXPECT_NEAR(gp.vy, tp.vy, 1.01e-4);
      EXPECT_NEAR(std::remainder(gp.body - tp.body, 360.0), 0.0, 1.01e-3);
      EXPECT_NEAR(gp.neck, tp.neck, 1.01e-3);
      // Six significant digits against four decimals.
      EXPECT_NEAR(gp.stamina, tp.stamina, 5e-6 * tp.stamina + 1e-4);
      EXPECT_NEAR(gp.effort, tp.effort, 1e-4);
      EXPECT_NEAR(gp.recovery, tp.recovery, 1e-4);
    }
  }

  // The file's own facts: its first step group, the goal's stopped steps
  // (the clock stands on the current server's profile only), the missing
  // half-time cycle and its end.
  const std::vector<std::string> lines = linesOf(dir + "/" + gameLog);
  std::size_t first = 0;
  while (first < lines.size() && lines[first].rfind("(playmode ", 0) != 0) ++first;
  ASSERT_LT(first + 2, lines.size());
  EXPECT_EQ(lines[first], "(playmode 1 kick_off_l)");
  EXPECT_EQ(lines[first + 1], "(team 1 Alpha Beta 0 0)");
  EXPECT_EQ(lines[first + 2].rfind("(show 1 ((b) ", 0), 0u);
  int goalShows = 0, goalTime = -1;
  for (const std::string& l : lines) {
    if (l.rfind("(playmode ", 0) == 0 && l.find(" goal_l)") != std::string::npos) goalTime = std::stoi(l.substr(10));
    if (goalTime >= 0 && l.rfind("(show " + std::to_string(goalTime) + " ", 0) == 0) ++goalShows;
    EXPECT_NE(l.rfind("(show " + std::to_string(kHalf) + " ", 0), 0u) << "the half-time cycle is not logged";
  }
  EXPECT_GT(goalTime, 0);
  EXPECT_EQ(goalShows, GetParam().current ? 51 : 1);
  ASSERT_GE(lines.size(), 3u);
  const std::string end = std::to_string(2 * kHalf);
  EXPECT_EQ(lines[lines.size() - 3].rfind("(show " + end + " ", 0), 0u);
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 2],
                               std::regex("\\(msg " + end + " 1 \"\\(result \\d{12} Alpha_1-vs-Beta_0\\)\"\\)")))
      << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "(team " + end + " Alpha Beta 1 0)");
}

INSTANTIATE_TEST_SUITE_P(Profiles, GameLogGameTest,
                         ::testing::Values(Profile{"classic", false}, Profile{"current", true}),
                         [](const ::testing::TestParamInfo<Profile>& p) { return std::string(p.param.name); });

// A game log that cannot be written (here: a file size limit) is named
// once on the error stream, the game goes on, and the status says so.
TEST(GameLogWriteTest, AFailedWriteIsNamedOnceAndEndsWithStatusOne) {
  const Folder folder("standin_gamelog_full");
  ASSERT_TRUE(folder.made) << folder.path;
  const std::string& dir = folder.path;
  const std::string cmd = "ulimit -f 2; trap '' XFSZ; exec " + std::string(STANDIN_BINARY) +
                          " --port 0 --coach-port 0 --olcoach-port 0 --sync --step 2 --half-time 40 "
                          "--expect-players 0 --kickoff-wait 1 --game_log_dir " +
                          dir + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out.emplace_back(buf);
  const int st = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  int named = 0;
  for (const std::string& l : out) named += l.rfind("standin: cannot write the game log '", 0) == 0 ? 1 : 0;
  EXPECT_EQ(named, 1);
  const std::string expected = "standin: cannot write the game log '" + dir + "/incomplete.rcg': File too large\n";
  EXPECT_NE(std::find(out.begin(), out.end(), expected), out.end()) << expected;
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "final score: - 0 - 0 -\n") << "the game went on to its end";
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"incomplete.rcg"}) << "a log that failed keeps its name";
}

}  // namespace
