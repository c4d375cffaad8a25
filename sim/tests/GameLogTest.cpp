// The game log file: when it is written, its names, its step groups for a
// hand-made sequence of steps, and its failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameLog.h"
#include "Rng.h"

namespace {

using standin::GameLog;
using standin::PlayMode;
using standin::World;

// 2026-12-18 07:09:45 UTC.
constexpr std::time_t kStart = 1797577785;

// Each test works in a directory of its own: SetUp makes it, params() points the log at it, and
// TearDown empties and removes it. TearDown deletes just the names recorded in m_files, so a test
// that leaves a log behind has to read it through lines() for the directory to go.
class GameLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected names spell kStart in UTC, so the zone is pinned here; tzset() makes the C
    // library take up the changed TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    // The process id and the test's name keep apart tests that run at the same time in separate
    // processes.
    m_dir = ::testing::TempDir() + "standin_gamelog_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(::mkdir(m_dir.c_str(), 0755), 0) << m_dir;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files must go first.
    for (const std::string& f : m_files) std::remove((m_dir + "/" + f).c_str());
    ::rmdir(m_dir.c_str());
  }
  // The directory is put in front of the caller's pairs and the pairs are set in order, so a
  // game_log_dir in `extra` comes later and replaces it; the refusal test relies on this for its
  // /nonexistent/dir case.
  standin::Params params(std::vector<std::pair<std::string, std::string>> extra = {}) {
    standin::Params p;
    p.announceCurrentServerKeys(true);
    std::string err;
    extra.insert(extra.begin(), {"game_log_dir", m_dir});
    for (const auto& kv : extra) EXPECT_TRUE(p.setText(kv.first, kv.second, err)) << err;
    return p;
  }
  // Records the name for TearDown before reading. A file that cannot be opened gives an empty
  // list, so callers check the size before they index.
  std::vector<std::string> lines(const std::string& name) {
    m_files.push_back(name);
    std::ifstream in(m_dir + "/" + name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  bool exists(const std::string& name) const {
    struct stat st;
    return ::stat((m_dir + "/" + name).c_str(), &st) == 0;
  }

  std::string m_dir;
  std::vector<std::string> m_files;
};

TEST_F(GameLogTest, WrittenOnlyWhenAskedFor) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> given;
    bool wanted;
  };
  // A directory or game_logging 1 asks for a log, but an explicit game_logging 0 outweighs the
  // directory. A fixed name alone asks for nothing.
  const Case cases[] = {
      {{}, false},
      {{{"ball_rand", "0"}}, false},
      {{{"game_log_dir", "/tmp"}}, true},
      {{{"game_logging", "1"}}, true},
      {{{"game_log_dir", "/tmp"}, {"game_logging", "0"}}, false},
      {{{"game_log_fixed", "1"}}, false},
  };
  for (const Case& c : cases) {
    standin::Settings s;
    standin::Params p;
    std::string err;
    for (const auto& kv : c.given) {
      ASSERT_TRUE(p.setText(kv.first, kv.second, err)) << err;
      // wanted() takes both the pairs as they were given and the values set from them, so each
      // pair goes into both.
      s.params.push_back(kv);
    }
    EXPECT_EQ(GameLog::wanted(s, p), c.wanted) << (c.given.empty() ? "nothing" : c.given.front().first);
  }
}

TEST_F(GameLogTest, NamesAsTheSimulatorNamesItsLogs) {
  World w;
  w.teams[0].name = "ALPHA";
  w.teams[0].score = 3;
  w.teams[1].name = "BETA";
  w.teams[1].score = 6;
  // Copied before the name is cleared, so `w` keeps BETA. The copy still has the score 6, yet its
  // expected name ends in a bare "null": a side without a name shows no score.
  World half = w;
  half.teams[1].name.clear();
  struct Case {
    bool fixed, dated;
    const char* format;
    const World* world;
    const char* expected;
  };
  // The dash after the date belongs to the format, so an empty format leaves neither date nor
  // dash. A fixed name drops the date, teams and scores even when `dated` is set.
  const Case cases[] = {
      {false, true, "%Y%m%d%H%M%S-", &w, "20261218070945-ALPHA_3-vs-BETA_6.rcg"},
      {false, true, "%Y%m%d%H%M-", &w, "202612180709-ALPHA_3-vs-BETA_6.rcg"},
      {false, false, "%Y%m%d%H%M%S-", &w, "ALPHA_3-vs-BETA_6.rcg"},
      {false, true, "", &w, "ALPHA_3-vs-BETA_6.rcg"},
      {false, true, "%Y%m%d%H%M%S-", &half, "20261218070945-ALPHA_3-vs-null.rcg"},
      {true, true, "%Y%m%d%H%M%S-", &w, "fixed.rcg"},
  };
  for (const Case& c : cases) {
    GameLog::Naming n;
    n.fixed = c.fixed;
    n.fixedName = "fixed";
    n.dated = c.dated;
    n.dateFormat = c.format;
    EXPECT_EQ(GameLog::finalName(n, *c.world, kStart), c.expected) << c.format;
  }
  // The result text takes no Naming: its date stops at the minute, 0709 for 07:09:45, whatever
  // format the file name uses.
  EXPECT_EQ(GameLog::resultText(w, kStart), "(result 202612180709 ALPHA_3-vs-BETA_6)");
}

TEST_F(GameLogTest, SettingsItCannotWriteAreRefused) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> given;
    const char* reason;
  };
  // The format itself is only 120 characters, but in the C locale each %c expands to 24, such as
  // "Fri Dec 18 07:09:45 2026", which makes 1440 in all.
  std::string longDate;
  for (int i = 0; i < 60; ++i) longDate += "%c";
  const Case cases[] = {
      {{{"game_log_version", "6"}}, "game_log_version 6"},
      {{{"game_log_compression", "1"}}, "game_log_compression 1"},
      {{{"game_log_fixed", "1"}, {"game_log_fixed_name", ""}}, "game_log_fixed_name"},
      {{{"log_date_format", longDate}}, "log_date_format"},
      {{{"game_log_dir", "/nonexistent/dir"}}, "cannot write the game log '/nonexistent/dir/incomplete.rcg'"},
  };
  standin::Rng rng(7);
  const standin::PlayerTypeTable types(standin::Params(), 1, rng);
  for (const Case& c : cases) {
    std::ostringstream errors;
    GameLog log(errors);
    std::string err;
    EXPECT_FALSE(log.open(params(c.given), types, kStart, err)) << c.reason;
    // The reason needs to be only a part of the message, so the wording around it may change.
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_FALSE(exists("incomplete.rcg")) << c.reason;
  }
}

// One writeStep() call: the world's state at that step and the texts noted just before it.
struct Step {
  int time;
  PlayMode mode;
  int scoreLeft, scoreRight;
  int textTime;  // the cycle in which the referee's texts of the step arose
  std::vector<const char*> refereeTexts;
};

// A short game by hand: the wait before the kick-off, a kick-off, a goal
// with its stopped steps, half time and time over; with record_messages
// the referee's texts come as messages before their step's group.
TEST_F(GameLogTest, StepGroupsOfAHandMadeGame) {
  const Step steps[] = {
      {0, PlayMode::BeforeKickOff, 0, 0, 0, {}},
      {0, PlayMode::BeforeKickOff, 0, 0, 0, {"kick_off_l"}},  // the kick-off, called before it
      {1, PlayMode::KickOffL, 0, 0, 0, {}},
      {2, PlayMode::PlayOn, 0, 0, 1, {"play_on"}},  // the kick that took the kick-off: before the clock moved
      {3, PlayMode::GoalL, 1, 0, 3, {"goal_l_1"}},  // called after the step's movement
      {3, PlayMode::GoalL, 1, 0, 3, {}},
      {3, PlayMode::GoalL, 1, 0, 3, {}},
      {4, PlayMode::KickOffR, 1, 0, 3, {"kick_off_r"}},  // the end of the stop moves the clock on
      {5, PlayMode::PlayOn, 1, 0, 4, {"play_on"}},
      {6, PlayMode::BeforeKickOff, 1, 0, 6, {"half_time"}},  // the half-time cycle is not logged
      {6, PlayMode::BeforeKickOff, 1, 0, 6, {}},
      {7, PlayMode::KickOffR, 1, 0, 6, {"kick_off_r"}},  // called before the kick-off
      {8, PlayMode::TimeOver, 1, 0, 8, {"time_over"}},
      {8, PlayMode::TimeOver, 1, 0, 8, {}},  // only the first time_over step
  };
  // Each entry is the start of a line. The ball's x tells which step a show came from: 0.0003 is
  // the third. The two steps at cycle 6 (0.0010 and 0.0011) and the second time_over (0.0014) are
  // therefore seen to be left out. The kick_off texts of the second and twelfth steps have no
  // message here; both follow a before_kick_off step, unlike the kick_off_r after the goal.
  const char* const expected[] = {
      "(playmode 1 kick_off_l)",
      "(team 1 Alpha Beta 0 0)",
      "(show 1 ((b) 0.0003 -0 0 0) ((l 1) ",
      "(msg 1 1 \"(referee play_on)\")",
      "(playmode 2 play_on)",
      "(show 2 ((b) 0.0004 -0 0 0) ((l 1) ",
      "(msg 3 1 \"(referee goal_l_1)\")",
      "(playmode 3 goal_l)",
      "(team 3 Alpha Beta 1 0)",
      "(show 3 ((b) 0.0005 -0 0 0) ((l 1) ",
      "(show 3 ((b) 0.0006 -0 0 0) ((l 1) ",
      "(show 3 ((b) 0.0007 -0 0 0) ((l 1) ",
      "(msg 3 1 \"(referee kick_off_r)\")",
      "(playmode 4 kick_off_r)",
      "(show 4 ((b) 0.0008 -0 0 0) ((l 1) ",
      "(msg 4 1 \"(referee play_on)\")",
      "(playmode 5 play_on)",
      "(show 5 ((b) 0.0009 -0 0 0) ((l 1) ",
      "(msg 6 1 \"(referee half_time)\")",
      "(playmode 7 kick_off_r)",
      "(show 7 ((b) 0.0012 -0 0 0) ((l 1) ",
      "(msg 8 1 \"(referee time_over)\")",
      "(playmode 8 time_over)",
      "(show 8 ((b) 0.0013 -0 0 0) ((l 1) ",
      "(msg 8 1 \"(result 202612180709 Alpha_1-vs-Beta_0)\")",
      "(team 8 Alpha Beta 1 0)",
  };
  const standin::Params p = params({{"record_messages", "1"}});
  standin::Rng rng(7);
  const standin::PlayerTypeTable types(p, 3, rng);
  std::ostringstream errors;
  GameLog log(errors);
  std::string err;
  ASSERT_TRUE(log.open(p, types, kStart, err)) << err;
  EXPECT_EQ(log.path(), m_dir + "/incomplete.rcg");
  EXPECT_TRUE(exists("incomplete.rcg"));
  World w;
  w.teams[0].name = "Alpha";
  w.teams[1].name = "Beta";
  const standin::ShowFlags flags;
  int n = 0;
  for (const Step& s : steps) {
    // The texts go in before writeStep(), since their messages are expected ahead of that step's
    // group.
    for (const char* text : s.refereeTexts) log.noteReferee(s.textTime, text);
    w.time = s.time;
    w.mode = s.mode;
    w.teams[0].score = s.scoreLeft;
    w.teams[1].score = s.scoreRight;
    // x grows by 0.0001 a step to mark each show, while y is too small for four decimals and must
    // come out as "-0", with its sign kept.
    w.ball.pos = {0.0001 * ++n, -0.00001};
    log.writeStep(w, flags);
  }
  // The final name and the result line carry the score of the world given here, 1 to 0, so the
  // file is renamed only now.
  log.close(w);
  EXPECT_FALSE(log.failed());
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(exists("incomplete.rcg"));
  EXPECT_EQ(log.path(), m_dir + "/20261218070945-Alpha_1-vs-Beta_0.rcg");
  const std::vector<std::string> got = lines("20261218070945-Alpha_1-vs-Beta_0.rcg");
  // Three head lines come first, then one line per player type, then the step groups. This has to
  // be an ASSERT because the checks below index into `got`.
  ASSERT_EQ(got.size(), 3 + types.size() + sizeof expected / sizeof expected[0]);
  EXPECT_EQ(got[0], "ULG5");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(got[1].rfind("(server_param (", 0), 0u);
  EXPECT_EQ(got[2].rfind("(player_param (", 0), 0u);
  for (int i = 0; i < types.size(); ++i)
    EXPECT_EQ(got[3 + i].rfind("(player_type (id " + std::to_string(i) + ")(", 0), 0u) << got[3 + i];
  for (std::size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
    const std::string& line = got[3 + types.size() + i];
    EXPECT_EQ(line.substr(0, std::string(expected[i]).size()), expected[i]) << "line " << i;
  }
}

// The file cannot get its final name: the failure is named once and the
// log says it failed.
TEST_F(GameLogTest, AFailedRenameIsNamedOnce) {
  const standin::Params p = params();
  standin::Rng rng(7);
  const standin::PlayerTypeTable types(p, 1, rng);
  std::ostringstream errors;
  GameLog log(errors);
  std::string err;
  ASSERT_TRUE(log.open(p, types, kStart, err)) << err;
  // On POSIX an open file can still be written after its name is removed, so the step below goes
  // through and the rename in close() is what fails.
  ASSERT_EQ(std::remove(log.path().c_str()), 0);
  World w;
  w.time = 1;
  w.mode = PlayMode::KickOffL;
  log.writeStep(w, standin::ShowFlags());
  log.close(w);
  // The second close() must add nothing: the check below compares the whole error text, so a
  // repeated message would fail it.
  log.close(w);
  EXPECT_TRUE(log.failed());
  // The teams were never named, hence null-vs-null in the target name.
  EXPECT_EQ(errors.str(), "standin: cannot rename the game log '" + m_dir + "/incomplete.rcg' to '" + m_dir +
                              "/20261218070945-null-vs-null.rcg': No such file or directory\n");
}

}  // namespace
