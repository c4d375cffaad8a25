// The play figures on small hand-made truth logs: one row per clause of
// their definitions.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFigures.h"
#include "TruthLogReader.h"

namespace {

using matchstats::PlayFigures;

// figuresOf takes the first character of who as the side and the rest as the number, so it needs
// both, as in "r5". The pointer is not owned; string literals outlive every use.
struct At {
  const char* who;  // "l2", "r5"
  double x, y;
};

// One step of a log before it is written as text. Index 0 of score is the left side, index 1 the
// right, as in Expected.
struct Record {
  std::string mode = "play_on";
  double bx = 0, by = 0, bvx = 0, bvy = 0;
  std::vector<At> players;
  int score[2] = {0, 0};
};

// `n` records of a still ball at the centre in play on, with a player of
// each side 10 m away from it.
std::vector<Record> still(int n) {
  Record r;
  // Both stand 10 m off, beyond the 1.5 m reach of a kick, so a case gets a kicker only by placing
  // one nearer.
  r.players = {{"l2", -10, 0}, {"r3", 10, 0}};
  return std::vector<Record>(static_cast<std::size_t>(n), r);
}

// The ball gets velocity (vx, 0) in the step of record i, by whoever stands
// next to it in record i - 1 (placed there); it stops again in the next.
void kickAt(std::vector<Record>& log, std::size_t i, const char* who, double vx, double distance = 1.0) {
  // i must be at least 1. The player is added to record i - 1 alone: when the ball stops again in
  // record i + 1, nobody is near it in record i, and that second change of velocity is not counted
  // as another kick.
  log[i - 1].players.push_back({who, log[i - 1].bx - distance, log[i - 1].by});
  log[i].bvx = vx;
}

// Goes through the text format and TruthLogReader, so a case checks the reader together with the
// figures. Time rises by one per record, which makes distances between indices equal to steps.
PlayFigures figuresOf(const std::vector<Record>& records) {
  std::ostringstream text;
  text << "# standin truth log 2\n";
  int time = 0;
  for (const Record& r : records) {
    text << "cycle " << time++ << " 0 " << r.mode << " " << r.score[0] << " " << r.score[1] << "\n";
    // The stream keeps six significant digits: 2.0 * 0.94 * 0.94 * 0.94 = 1.661168 is written as
    // 1.66117. Velocities that should match the decay therefore differ from it slightly.
    text << "ball " << r.bx << " " << r.by << " " << r.bvx << " " << r.bvy << "\n";
    for (const At& p : r.players)
      text << "player " << p.who[0] << " " << (p.who + 1) << " " << p.x << " " << p.y << " 0 0 0 0 8000 1 1 0\n";
  }
  std::istringstream in(text.str());
  matchstats::TruthLogReader reader;
  return PlayFigures::compute(reader.read(in));
}

struct Expected {
  int steps = 0, goals = 0;
  double ballPath = 0;
  int kicks[2] = {0, 0};
  int ballsLost[2] = {0, 0};
};

// The log is a function, built when the loop reaches its case.
struct Case {
  const char* what;
  std::function<std::vector<Record>()> log;
  Expected expected;
};

TEST(PlayFiguresTest, TheDefinitionsHoldOnHandMadeLogs) {
  const std::vector<Case> cases = {
      {"the steps are the records, the goals the last record's score",
       [] {
         std::vector<Record> log = still(7);
         log.back().score[0] = 2;
         log.back().score[1] = 1;
         return log;
       },
       {7, 3, 0, {0, 0}, {0, 0}}},
      {"a change of 0.25 m/step from a still ball is a kick by the nearest player",
       [] {
         // The stop in record 3 is a change of 0.25 * 0.94 = 0.235, below the limit in any case.
         std::vector<Record> log = still(4);
         kickAt(log, 2, "l7", 0.25);
         return log;
       },
       {4, 0, 0, {1, 0}, {0, 0}}},
      {"a change of 0.24 m/step is none",
       [] {
         std::vector<Record> log = still(4);
         kickAt(log, 2, "l7", 0.24);
         log[3].bvx = 0.24 * 0.94;  // and then it decays
         return log;
       },
       {4, 0, 0, {0, 0}, {0, 0}}},
      {"the change counts beyond the decay: a ball that slows by 0.94 is not kicked",
       [] {
         std::vector<Record> log = still(4);
         log[0].bvx = 2.0;
         log[1].bvx = 2.0 * 0.94;
         log[2].bvx = 2.0 * 0.94 * 0.94;
         log[3].bvx = 2.0 * 0.94 * 0.94 * 0.94;
         // With r9 at 0.5 m, the count of zero must come from the decay, not from the lack of a
         // kicker.
         for (Record& r : log) r.players.push_back({"r9", r.bx, 0.5});  // a player beside it all along
         return log;
       },
       {4, 0, 0, {0, 0}, {0, 0}}},
      {"a ball stopped dead from 1 m/step is kicked (a change of 0.94)",
       [] {
         std::vector<Record> log = still(3);
         log[0].bvx = 1.0;
         log[0].players.push_back({"r9", 0.5, 0});
         return log;
       },
       {3, 0, 0, {0, 1}, {0, 0}}},
      {"the kicker is the player nearest the ball within 1.5 m",
       [] {
         std::vector<Record> log = still(3);
         // Both are within reach and the nearer is listed second, so taking the first player found
         // would fail.
         log[0].players.push_back({"l4", 1.4, 0});
         log[0].players.push_back({"r5", 1.2, 0});
         log[1].bvx = 1.0;
         return log;
       },
       {3, 0, 0, {0, 1}, {0, 0}}},
      {"nobody within 1.5 m: no kick",
       [] {
         std::vector<Record> log = still(3);
         kickAt(log, 1, "l7", 1.0, 1.6);
         return log;
       },
       {3, 0, 0, {0, 0}, {0, 0}}},
      {"the other side's kick 60 steps later: the first side lost the ball",
       [] {
         // 65 - 5 = 60 steps, the last distance that still counts as a loss; the next case has 66
         // - 5 = 61.
         std::vector<Record> log = still(70);
         kickAt(log, 5, "l7", 1.0);
         kickAt(log, 65, "r8", 1.0);
         return log;
       },
       {70, 0, 0, {1, 1}, {1, 0}}},
      {"61 steps later: no ball lost",
       [] {
         std::vector<Record> log = still(70);
         kickAt(log, 5, "l7", 1.0);
         kickAt(log, 66, "r8", 1.0);
         return log;
       },
       {70, 0, 0, {1, 1}, {0, 0}}},
      {"kicks of one side in a row lose nothing; the answer counts against the last of them",
       [] {
         // r8 to r9 stays on one side. l5 at 9 answers r9 at 6, a loss for the right; r8 at 12
         // answers l5, a loss for the left.
         std::vector<Record> log = still(20);
         kickAt(log, 3, "r8", 1.0);
         kickAt(log, 6, "r9", 1.0);
         kickAt(log, 9, "l5", 1.0);
         kickAt(log, 12, "r8", 1.0);
         return log;
       },
       {20, 0, 0, {1, 3}, {1, 1}}},
      {"the ball's path counts the steps in play on, not those of a set play",
       [] {
         std::vector<Record> log = still(6);
         // Five steps of 1 m, less the one from record 3 to 4, give 4. Velocity stays 0, so the
         // path comes from positions.
         for (std::size_t i = 0; i < log.size(); ++i) log[i].by = static_cast<double>(i);  // 1 m a step
         log[3].mode = "kick_in_l";  // the step into it was taken in play on, the step out of it not
         return log;
       },
       {6, 0, 4, {0, 0}, {0, 0}}},
      {"a step longer than the ball's top speed is a placement, not travel",
       [] {
         std::vector<Record> log = still(4);
         // This 2.5 m step counts and the 5.5 m one is dropped whole, not cut to the limit.
         log[1].by = 2.5;
         log[2].by = 8.0;  // 5.5 m
         log[3].by = 8.0;
         return log;
       },
       {4, 0, 2.5, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    // Names the case in each failure; the EXPECT checks let the remaining cases run.
    SCOPED_TRACE(c.what);
    const PlayFigures f = figuresOf(c.log());
    EXPECT_EQ(f.steps, c.expected.steps);
    EXPECT_EQ(f.goals, c.expected.goals);
    EXPECT_NEAR(f.ballPath, c.expected.ballPath, 1e-9);
    EXPECT_EQ(f.kicks[0], c.expected.kicks[0]);
    EXPECT_EQ(f.kicks[1], c.expected.kicks[1]);
    EXPECT_EQ(f.ballsLost[0], c.expected.ballsLost[0]);
    EXPECT_EQ(f.ballsLost[1], c.expected.ballsLost[1]);
  }
}

}  // namespace
