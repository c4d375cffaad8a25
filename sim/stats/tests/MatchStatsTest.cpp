// The match statistics on small hand-written truth logs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MatchStats.h"
#include "StatsReport.h"
#include "TruthLogReader.h"

namespace {

using matchstats::GameFigures;
using matchstats::MatchStats;
using matchstats::TruthLogData;
using matchstats::TruthLogReader;

// One player in a record. The first character of `who` is the side as the log writes it, the rest
// is the number: "l2" becomes "player l 2".
struct At {
  const char* who;  // "l2", "r5"
  double x, y;
};

// Writes a truth log record by record; each record's time is one more than
// the last one's.
class LogWriter {
 public:
  // Version 2 is the default; the tests that have kicks worked out from the ball's motion ask for
  // version 1. Zero or less leaves the header line out.
  explicit LogWriter(int version = 2) {
    if (version > 0) m_text = "# standin truth log " + std::to_string(version) + "\n";
  }

  // A record: play mode, ball position and velocity, players, event lines.
  LogWriter& record(const std::string& mode, double bx, double by, double bvx, double bvy,
                    const std::vector<At>& players, const std::vector<std::string>& events = {}) {
    std::ostringstream o;
    // The time, the stopped steps, the mode and the score, left side first. The score is the one
    // set before this call.
    o << "cycle " << m_time << " " << m_stopped << " " << mode << " " << m_score[0] << " " << m_score[1] << "\n";
    // Moves the counters on for the next record. After two normal records, a pause of 30 is
    // written as "3 0" to "3 29"; the first record after clockStands(false) is still "3 30", and
    // only then does the time go to 4.
    if (m_clockStands) {
      ++m_stopped;
    } else {
      ++m_time;
      m_stopped = 0;
    }
    o << "ball " << bx << " " << by << " " << bvx << " " << bvy << "\n";
    for (const At& p : players)
      o << "player " << p.who[0] << " " << (p.who + 1) << " " << p.x << " " << p.y << " 0 0 0 0 " << m_stamina
        << " 1 1 0\n";
    // Events follow the players in the order given. That order carries meaning when one record
    // holds a kick, a "play_on" and the next set play.
    for (const std::string& e : events) o << e << "\n";
    m_text += o.str();
    return *this;
  }
  // Takes effect from the next record on, so it has to be called before the record that shows the
  // goal.
  LogWriter& score(int l, int r) {
    m_score[0] = l;
    m_score[1] = r;
    return *this;
  }
  // Holds for all players of the records that follow, until it is set again.
  LogWriter& stamina(double s) {
    m_stamina = s;
    return *this;
  }
  // While the clock stands, the records keep their time and count the
  // stopped steps up.
  LogWriter& clockStands(bool stands) {
    m_clockStands = stands;
    return *this;
  }
  const std::string& text() const { return m_text; }

  // Sends the text through the real reader and then computes the figures. A log with any problem
  // fails the test, so a slip in a handwritten record does not pass unnoticed. EXPECT is used
  // because gtest's ASSERT macros return without a value and do not compile in a function that
  // returns one.
  GameFigures figures() const {
    std::istringstream in(m_text);
    TruthLogReader reader;
    const TruthLogData log = reader.read(in);
    EXPECT_EQ(reader.problems(), 0) << reader.firstProblem();
    return MatchStats::compute(log);
  }

 private:
  std::string m_text;
  // Time the next record will carry; it stands still while m_clockStands is set and m_stopped
  // counts instead.
  int m_time = 1;
  int m_stopped = 0;
  bool m_clockStands = false;
  // Left, then right, as in the cycle line.
  int m_score[2] = {0, 0};
  double m_stamina = 8000;
};

// The players keep these places while the ball moves, so in the tests that use them who played the
// ball is told by the event lines alone.
const std::vector<At> kPassPlayers = {{"l2", 0, 0}, {"l3", 20, 0}, {"r5", 30, 10}};

TEST(MatchStatsTest, APassToATeammateIsCompleted) {
  // A touch line stands in the record that already shows its effect: the ball rests at 0.5, then
  // lies at 2.5 with speed 1.88, which is the 2 m it travelled times the decay of 0.94.
  LogWriter w;
  w.record("play_on", 0.5, 0, 0, 0, kPassPlayers)
      .record("play_on", 2.5, 0, 1.88, 0, kPassPlayers, {"kick l 2"})
      .record("play_on", 4.3, 0, 1.77, 0, kPassPlayers)
      .record("play_on", 19.5, 0, 0.2, 0, kPassPlayers)
      .record("play_on", 21, 0, 1.2, 0, kPassPlayers, {"kick l 3"})
      .record("play_on", 22.1, 0, 1.1, 0, kPassPlayers, {"kick l 3"});  // the receiver dribbles on
  const GameFigures g = w.figures();
  // One kick of l2 and two of l3. The first of l3's is followed by his own next touch, so it is a
  // dribble and no pass, which leaves two passes.
  EXPECT_EQ(g.side[0].kicks, 3);
  EXPECT_EQ(g.side[0].passes, 2);  // the pass, and the dribble's last kick that nobody reached
  EXPECT_EQ(g.side[0].passesCompleted, 1);
  EXPECT_EQ(g.side[0].ballsLost, 0);
  EXPECT_EQ(g.side[1].kicks, 0);
  EXPECT_EQ(g.side[0].shots, 0);
}

TEST(MatchStatsTest, AnInterceptionIsABallLostByThePasser) {
  LogWriter w;
  // The ball goes from l2 to r5 and then to l3, so the possession changes twice and each side
  // loses the ball once.
  w.record("play_on", 0.5, 0, 0, 0, kPassPlayers)
      .record("play_on", 2.5, 0.5, 1.88, 0.5, kPassPlayers, {"kick l 2"})
      .record("play_on", 29.6, 9.6, 0.3, 0.1, kPassPlayers)
      .record("play_on", 28, 9, -1.5, -0.8, kPassPlayers, {"kick r 5"})
      .record("play_on", 27, 8, -1, -0.8, kPassPlayers, {"tackle l 3 1"});  // won straight back
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].passes, 1);
  EXPECT_EQ(g.side[0].passesCompleted, 0);
  EXPECT_EQ(g.side[0].ballsLost, 1);
  EXPECT_EQ(g.side[1].kicks, 1);
  EXPECT_EQ(g.side[1].ballsLost, 1);  // to the tackle
  // The closing 1 of the tackle line marks it as won: the same line raises both the tackles and
  // the tackles won.
  EXPECT_EQ(g.side[0].tackles, 1);
  EXPECT_EQ(g.side[0].tacklesWon, 1);
}

TEST(MatchStatsTest, AGoalCountsTheShotOnTarget) {
  // The shooter stands before the right goal, whose line is at x = 52.5; the last record before
  // the goal still has the ball at 52.2.
  const std::vector<At> players = {{"l9", 44.5, 1}, {"r1", 51, -3}};
  LogWriter w;
  w.record("play_on", 45, 1, 0, 0, players)
      .record("play_on", 47.5, 1.2, 2.5, 0.2, players, {"kick l 9"})
      .record("play_on", 49.9, 1.4, 2.35, 0.19, players)
      .record("play_on", 52.2, 1.6, 2.2, 0.18, players);
  // The score is set first because record() writes the current one. The ball is back at the centre
  // here, so the shot has to be judged from the records before.
  w.score(1, 0).record("goal_l", 0, 0, 0, 0, players, {"referee goal_l_1"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].goals, 1);
  EXPECT_EQ(g.side[0].shots, 1);
  EXPECT_EQ(g.side[0].shotsOnTarget, 1);
  EXPECT_EQ(g.side[0].ownGoals, 0);
  // A kick counted as a shot is not counted as a pass as well.
  EXPECT_EQ(g.side[0].passes, 0);
  EXPECT_EQ(g.side[1].ownGoals, 0);
  EXPECT_EQ(g.score[0], 1);
}

TEST(MatchStatsTest, AnOwnGoalIsTheConcedingSidesAndNoShot) {
  // r4 belongs to the side that defends the right goal and plays the ball towards larger x, into
  // his own goal.
  const std::vector<At> players = {{"l9", 40, 0}, {"r4", 47.5, 2}};
  LogWriter w;
  w.record("play_on", 48, 2, 0, 0, players)
      .record("play_on", 50, 2, 2, 0, players, {"kick r 4"})
      .record("play_on", 51.9, 2, 1.88, 0, players)
      .record("play_on", 53.6, 2, 1.77, 0, players);
  w.score(1, 0).record("goal_l", 0, 0, 0, 0, players, {"referee goal_l_1"});
  const GameFigures g = w.figures();
  // The goal still counts for the left side, while the own goal is booked on the side of the last
  // touch. Neither side gets a shot for it.
  EXPECT_EQ(g.side[0].goals, 1);
  EXPECT_EQ(g.side[1].ownGoals, 1);
  EXPECT_EQ(g.side[0].ownGoals, 0);
  EXPECT_EQ(g.side[1].shots, 0);
  EXPECT_EQ(g.side[0].shots, 0);
}

TEST(MatchStatsTest, AShotWideEndsInAGoalKick) {
  // The ball leaves (40, 10) with velocity (2.5, 0.3) and would cross the goal line at y = 10 +
  // 12.5 * 0.12 = 11.5: near enough to the goal for a shot, too wide to be on target.
  const std::vector<At> players = {{"l9", 39.5, 10}, {"r1", 51, 0}};
  LogWriter w;
  w.record("play_on", 40, 10, 0, 0, players)
      .record("play_on", 42.5, 10.3, 2.5, 0.3, players, {"kick l 9"})
      .record("play_on", 44.9, 10.6, 2.35, 0.28, players);
  // Mode and referee line together announce one goal kick, and it is counted once.
  w.record("goal_kick_r", 47, 9.16, 0, 0, players, {"referee goal_kick_r"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].shots, 1);
  EXPECT_EQ(g.side[0].shotsOnTarget, 0);
  EXPECT_EQ(g.side[0].goals, 0);
  EXPECT_EQ(g.side[1].goalKicks, 1);
  EXPECT_EQ(g.side[0].passes, 0);
}

TEST(MatchStatsTest, ASavedShotIsOnTargetAndStartsTheKeepersFreeKick) {
  const std::vector<At> players = {{"l9", 39.5, 0}, {"r1", 50, 0}};
  LogWriter w;
  // The keeper's catch comes in the same record as the change to his free kick. The shot is on
  // target although no goal follows.
  w.record("play_on", 40, 0, 0, 0, players)
      .record("play_on", 42.5, 0, 2.5, 0, players, {"kick l 9"})
      .record("play_on", 44.9, 0, 2.35, 0, players)
      .record("free_kick_r", 49.6, 0, 0, 0, players, {"catch r 1", "referee goalie_catch_ball_r", "referee free_kick_r"})
      .record("free_kick_r", 49.6, 0, 0, 0, players)
      .record("play_on", 51, 0, -2, 0, players, {"kick r 1", "referee play_on"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].shots, 1);
  EXPECT_EQ(g.side[0].shotsOnTarget, 1);
  EXPECT_EQ(g.side[0].ballsLost, 0);  // a shot is no lost ball
  // Two records in free_kick_r, then the keeper's kick in the play_on record takes it: 2 steps.
  EXPECT_EQ(g.side[1].setPlays.at("free_kick").steps, std::vector<int>({2}));
}

TEST(MatchStatsTest, ShotsAreKicksWhoseUndisturbedPathReachesTheGoalLineNearTheGoal) {
  struct Case {
    const char* what;
    double x, y, vx, vy;
    // The side whose goal is meant: kRight is the goal at positive x, kLeft the one at negative x.
    int defender;
    bool reaches;
    double crossY;
  };
  // A ball at speed v travels v / (1 - 0.94) = 16.7 v metres in all.
  const Case cases[] = {
      {"straight at the right goal", 40, 0, 2, 0, matchstats::kRight, true, 0},
      {"too slow to get there", 40, 0, 0.6, 0, matchstats::kRight, false, 0},
      {"away from the goal", 40, 0, -2, 0, matchstats::kRight, false, 0},
      {"at the left goal, angled", -40, 0, -2.5, 1, matchstats::kLeft, true, 5},
      {"standing ball", 50, 0, 0, 0, matchstats::kRight, false, 0},
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a result that was never written shows up as a failure.
    double crossY = -99;
    EXPECT_EQ(MatchStats::reachesGoalLine(c.x, c.y, c.vx, c.vy, c.defender, crossY), c.reaches) << c.what;
    if (c.reaches) {
      EXPECT_NEAR(crossY, c.crossY, 1e-9) << c.what;
    }
  }
}

TEST(MatchStatsTest, SetPlaysAreTimedFromTheirStartToTheTakingKick) {
  // Three set plays in a row, each ended in another way: the kick-in by a kick, the offside free
  // kick by a drop ball, the corner by the end of the log.
  const std::vector<At> players = {{"l7", 10, -33.5}, {"r2", 10, -20}};
  LogWriter w;
  w.record("play_on", 10, -33, 0, 0.5, players)
      .record("kick_in_l", 10, -34, 0, 0, players, {"referee kick_in_l"})
      .record("kick_in_l", 10, -34, 0, 0, players)
      .record("kick_in_l", 10, -34, 0, 0, players)
      .record("play_on", 11.5, -32.5, 1.4, 1.4, players, {"kick l 7", "referee play_on"})
      .record("play_on", 12.9, -31.1, 1.3, 1.3, players)
      .record("offside_l", 20, -20, 0, 0, players, {"referee offside_l"})  // the right side's free kick
      .record("offside_l", 20, -20, 0, 0, players)
      .record("play_on", 20, -20, 0, 0, players, {"referee drop_ball", "referee play_on"})
      .record("corner_kick_r", -47, 33, 0, 0, players, {"referee corner_kick_r"})
      .record("corner_kick_r", -47, 33, 0, 0, players);  // the log ends before it is taken
  const GameFigures g = w.figures();
  const auto& left = g.side[0];
  const auto& right = g.side[1];
  EXPECT_EQ(left.kickIns, 1);
  // Asserted before at(), which throws when the key is missing.
  ASSERT_EQ(left.setPlays.count("kick_in"), 1u);
  // Three records in kick_in_l before the play_on record with the kick make 3 steps.
  EXPECT_EQ(left.setPlays.at("kick_in").steps, std::vector<int>({3}));
  EXPECT_EQ(left.offsides, 1);
  EXPECT_EQ(right.offsides, 0);
  // The call counts for the left side, but the set play that follows belongs to the right one and
  // is filed there under "offside".
  ASSERT_EQ(right.setPlays.count("offside"), 1u);
  EXPECT_EQ(right.setPlays.at("offside").steps, std::vector<int>({2}));
  // The drop ball is charged to the side that did not take its set play in time.
  EXPECT_EQ(right.dropBalls, 1);
  EXPECT_EQ(left.dropBalls, 0);
  EXPECT_EQ(right.corners, 1);
  // A set play still open when the log ends keeps the steps it has had so far.
  EXPECT_EQ(right.setPlays.at("corner_kick").steps, std::vector<int>({2}));
  EXPECT_EQ(left.passes, 1);  // the kick-in, which nobody reached before the offside
}

TEST(MatchStatsTest, ASecondKickInInARowIsASetPlayOfItsOwn) {
  const std::vector<At> players = {{"l7", 10, -33.5}, {"r2", 10, 33.5}};
  LogWriter w;
  // The second record holds the whole change: l7 takes the left kick-in, play goes on and the ball
  // is out again, all within one step. Its kick therefore belongs to the left kick-in, though the
  // record's mode is already kick_in_r.
  w.record("kick_in_l", 10, -34, 0, 0, players, {"referee kick_in_l"})
      .record("kick_in_r", 10, 34, 0, 0, players, {"kick l 7", "referee play_on", "referee kick_in_r"})
      .record("kick_in_r", 10, 34, 0, 0, players)
      .record("kick_in_r", 10, 34, 0, 0, players, {"referee kick_in_r"})
      .record("play_on", 10, 32, 0, -1.5, players, {"kick r 2", "referee play_on"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].setPlays.at("kick_in").steps, std::vector<int>({1}));
  EXPECT_EQ(g.side[1].kickIns, 2);
  // Three records run in kick_in_r without a break, but the referee line in the third starts a new
  // set play: two steps for the first, one for the second. The mode alone would show a single
  // kick-in of 3.
  EXPECT_EQ(g.side[1].setPlays.at("kick_in").steps, std::vector<int>({2, 1}));
  EXPECT_EQ(g.side[1].dropBalls, 0);
}

// A run of records in one mode; the events stand in its first record, the
// touches in it then belong to the mode before.
struct ModeRun {
  std::string mode;
  int records;
  std::vector<std::string> events;
  // Set for a pause, in which the records repeat the time and count stopped steps.
  bool clockStands = false;
};

// One log, given as runs of modes, and the figures expected from it. Every pair is indexed by
// side, left first.
struct FaultCase {
  const char* what;
  std::vector<ModeRun> runs;
  int freeKickFaults[2], backPasses[2], catchFaults[2];
  // One entry per free kick in the order played; an empty list means the side had none.
  std::vector<int> freeKickSteps[2];  // the free kicks of each side, their steps
  int dropBalls[2];
};

// The referee's calls of faults: counted against the side that made them,
// and the set play that follows them. On the current server's profile the
// fault mode is a pause with the clock standing, followed by the other
// side's free kick; on the classic profile the fault mode is itself the
// other side's free kick.
TEST(MatchStatsTest, FaultsAreCountedPerSideAndTheirFreeKicksOnce) {
  // Players and ball stand still in all the cases, so modes and event lines alone decide. In the
  // first case the 30 paused records add no steps and the right side's free kick has its own 5. On
  // the classic profile the 6 records of free_kick_fault_r are themselves the left side's free
  // kick of 6 steps. In the classic catch fault r4's kick does not take the left side's free kick,
  // so its steps run on to 2 + 1 = 3.
  const std::vector<At> players = {{"l1", -50, 0}, {"l5", -20, 0}, {"l7", 0, 0}, {"r1", 50, 0}, {"r4", 10, 5}};
  // After the runs: the free-kick faults, back passes and catch faults
  // (left, right), the steps of each side's free kicks, the drop balls.
  // clang-format off
  const FaultCase cases[] = {
      {"current: a free-kick fault of the left side, then the right side's free kick",
       {{"play_on", 2, {"kick l 7"}},
        {"free_kick_fault_l", 30, {"kick l 7", "referee free_kick_fault_l"}, true},
        {"free_kick_r", 5, {"referee free_kick_r"}},
        {"play_on", 2, {"kick r 4", "referee play_on"}}},
       {1, 0}, {0, 0}, {0, 0}, {{}, {5}}, {0, 0}},
      {"current: a back pass of the right side, then the left side's indirect free kick",
       {{"play_on", 2, {"kick r 4"}},
        {"back_pass_r", 30, {"catch r 1", "referee back_pass_r"}, true},
        {"indirect_free_kick_l", 4, {"referee indirect_free_kick_l"}},
        {"play_on", 1, {"kick l 7", "referee play_on"}}},
       {0, 0}, {0, 1}, {0, 0}, {{4}, {}}, {0, 0}},
      {"current: a catch fault of the left side, the right side's free kick dropped",
       {{"play_on", 1, {}},
        {"catch_fault_l", 30, {"catch l 1", "referee catch_fault_l"}, true},
        {"free_kick_r", 3, {"referee free_kick_r"}},
        {"play_on", 1, {"referee drop_ball", "referee play_on"}}},
       {0, 0}, {0, 0}, {1, 0}, {{}, {3}}, {0, 1}},
      {"current: a chain of faults, the sides alternating",
       {{"free_kick_fault_l", 30, {"kick l 7", "referee free_kick_fault_l"}, true},
        {"free_kick_r", 2, {"referee free_kick_r"}},
        {"play_on", 3, {"kick r 4", "referee play_on"}},
        {"free_kick_fault_r", 30, {"kick r 4", "referee free_kick_fault_r"}, true},
        {"free_kick_l", 2, {"referee free_kick_l"}},
        {"play_on", 1, {"kick l 7", "referee play_on"}}},
       {1, 1}, {0, 0}, {0, 0}, {{2}, {2}}, {0, 0}},
      {"classic: the free-kick fault is the other side's free kick",
       {{"play_on", 1, {"kick r 4"}},
        {"free_kick_fault_r", 6, {"kick r 4", "referee free_kick_fault_r"}},
        {"play_on", 1, {"kick l 7", "referee play_on"}}},
       {0, 1}, {0, 0}, {0, 0}, {{6}, {}}, {0, 0}},
      {"classic: a back pass's free kick ended by the drop ball",
       {{"back_pass_l", 10, {"catch l 1", "referee back_pass_l"}},
        {"play_on", 1, {"referee drop_ball", "referee play_on"}}},
       {0, 0}, {1, 0}, {0, 0}, {{}, {10}}, {0, 1}},
      {"classic: in a catch fault's free kick only the other side's touch takes it",
       {{"catch_fault_r", 2, {"catch r 1", "referee catch_fault_r"}},
        {"catch_fault_r", 1, {"kick r 4"}},
        {"play_on", 1, {"kick l 5", "referee play_on"}}},
       {0, 0}, {0, 0}, {0, 1}, {{3}, {}}, {0, 0}},
      {"a fault mode that no referee line announced counts once",
       {{"free_kick_fault_l", 3, {}}, {"play_on", 1, {"kick r 4"}}},
       {1, 0}, {0, 0}, {0, 0}, {{}, {3}}, {0, 0}},
      {"a fault mode at the end of the log is a call but no set play",
       {{"play_on", 1, {}}, {"back_pass_r", 5, {"referee back_pass_r"}}},
       {0, 0}, {0, 1}, {0, 0}, {{}, {}}, {0, 0}},
      {"an indirect free kick without a fault is a free kick of its side",
       {{"indirect_free_kick_r", 3, {"referee indirect_free_kick_r"}}, {"play_on", 1, {"kick r 4", "referee play_on"}}},
       {0, 0}, {0, 0}, {0, 0}, {{}, {3}}, {0, 0}},
  };
  // clang-format on
  for (const FaultCase& c : cases) {
    // A new writer for each case, so time, score and the state of the clock start afresh.
    LogWriter w;
    for (const ModeRun& run : c.runs) {
      w.clockStands(run.clockStands);
      // The events go into the first record of the run alone; repeating a referee line would
      // announce the call again.
      for (int k = 0; k < run.records; ++k)
        w.record(run.mode, 0, 0, 0, 0, players, k == 0 ? run.events : std::vector<std::string>());
    }
    const GameFigures g = w.figures();
    for (int side = 0; side < 2; ++side) {
      const auto& s = g.side[side];
      const std::string where = std::string(c.what) + (side == 0 ? " (left)" : " (right)");
      EXPECT_EQ(s.freeKickFaults, c.freeKickFaults[side]) << where;
      EXPECT_EQ(s.backPasses, c.backPasses[side]) << where;
      EXPECT_EQ(s.catchFaults, c.catchFaults[side]) << where;
      EXPECT_EQ(s.dropBalls, c.dropBalls[side]) << where;
      // A side without a free kick may have no entry at all, which counts as an empty list here.
      const auto kick = s.setPlays.find("free_kick");
      EXPECT_EQ(kick == s.setPlays.end() ? std::vector<int>() : kick->second.steps, c.freeKickSteps[side]) << where;
      // Direct, indirect and fault free kicks share the key "free_kick"; this makes sure that none
      // is filed a second time under the name of its mode.
      for (const auto& kv : s.setPlays) {
        if (kv.first == "free_kick") continue;
        EXPECT_EQ(kv.second.count(), 0) << where << ": " << kv.first;
      }
    }
  }
}

// The players' distance split at the referee's "half_time": the step into
// its record is still the first half's; the placement for the second
// kick-off counts in neither.
LogWriter halvesLog() {
  LogWriter w;
  // x of l1 in the eight records. The steps up to the half_time record at index 3 add up to 3 m;
  // the jump from 3 to -20 is the placement and is left out; the last two steps of 2 m give the
  // second half its 4 m.
  const double lx[] = {0, 1, 2, 3, -20, -20, -18, -16};
  const char* const modes[] = {"play_on",         "play_on",    "play_on", "half_time",
                               "before_kick_off", "kick_off_r", "play_on", "play_on"};
  for (int i = 0; i < 8; ++i) {
    std::vector<std::string> events;
    if (i == 3) events = {"referee half_time"};
    if (i == 4) events = {"referee before_kick_off"};
    if (i == 5) events = {"referee kick_off_r"};
    if (i == 6) events = {"kick r 9", "referee play_on"};
    // r9 moves 0.5 m in y with every record. That makes 1.5 m up to half time; of the four steps
    // after it one is not counted, which leaves 1.5 m again.
    w.record(modes[i], 0, 0, 0, 0, {{"l1", lx[i], 0}, {"r9", 10, 0.5 * i}}, events);
  }
  return w;
}

TEST(MatchStatsTest, TheDistanceIsSplitAtHalfTime) {
  const GameFigures g = halvesLog().figures();
  EXPECT_NEAR(g.side[0].halfDistance[0], 3.0, 1e-9);
  EXPECT_NEAR(g.side[0].halfDistance[1], 4.0, 1e-9);
  EXPECT_NEAR(g.side[1].halfDistance[0], 1.5, 1e-9);
  EXPECT_NEAR(g.side[1].halfDistance[1], 1.5, 1e-9);  // 0.5 before the kick-off placement, 1 after it
  EXPECT_NEAR(g.side[0].totalDistance(), 7.0, 1e-9);
  // Both sides together: 3 + 1.5 for the first half, 4 + 1.5 for the second.
  EXPECT_NEAR(g.halfDistance(0), 4.5, 1e-9);
  EXPECT_NEAR(g.halfDistance(1), 5.5, 1e-9);

  // Without a half time everything is the first half.
  LogWriter one;
  // A step of 2 m with no half_time record in the log; the second half must then be 0.
  one.record("play_on", 0, 0, 0, 0, {{"l1", 0, 0}}).record("play_on", 0, 0, 0, 0, {{"l1", 2, 0}});
  const GameFigures h = one.figures();
  EXPECT_NEAR(h.side[0].halfDistance[0], 2.0, 1e-9);
  EXPECT_NEAR(h.side[0].halfDistance[1], 0.0, 1e-9);
}

// Where `field` ("key":value) stands in a JSON text from `from` on, followed
// by the next field or the object's end; npos when it does not.
// The current server's fouls ("foul_charge_l": a foul of the left side)
// count against the side that made them, in the text report and in JSON;
// the free kick after the stop is the other side's set play.
TEST(MatchStatsTest, FoulsAreCountedPerSide) {
  // As with the faults, nothing moves and the modes and events decide. In the first case the
  // tackles and the 30 records of the pause give one foul of the left side, and the right side's
  // free kick has its own 4 steps. The card line of the second case adds no foul. In the third the
  // foul mode goes straight to play_on, so its 3 records are the left side's free kick.
  const std::vector<At> players = {{"l1", -50, 0}, {"l7", 0, 0}, {"r1", 50, 0}, {"r4", 10, 5}};
  struct FoulCase {
    const char* what;
    std::vector<ModeRun> runs;
    // Indexed by the side that made the foul, left first, whereas the free kicks below belong to
    // the side that took them.
    int fouls[2];
    std::vector<int> freeKickSteps[2];
  };
  // clang-format off
  const FoulCase cases[] = {
      {"a foul of the left side, then the right side's free kick",
       {{"play_on", 2, {"tackle l 7 1"}},
        {"foul_charge_l", 30, {"tackle l 7 1", "referee foul_charge_l"}, true},
        {"free_kick_r", 4, {"referee free_kick_r"}},
        {"play_on", 1, {"kick r 4", "referee play_on"}}},
       {1, 0}, {{}, {4}}},
      {"a foul of the right side with a card, then the left side's indirect free kick",
       {{"play_on", 1, {}},
        {"foul_charge_r", 30, {"tackle r 4 1", "referee yellow_card_r_4", "referee foul_charge_r"}, true},
        {"indirect_free_kick_l", 3, {"referee indirect_free_kick_l"}},
        {"play_on", 1, {"kick l 7", "referee play_on"}}},
       {0, 1}, {{3}, {}}},
      {"a foul mode that no referee line announced counts once",
       {{"foul_charge_r", 3, {}}, {"play_on", 1, {"kick l 7"}}},
       {0, 1}, {{3}, {}}},
  };
  // clang-format on
  for (const FoulCase& c : cases) {
    LogWriter w;
    for (const ModeRun& run : c.runs) {
      w.clockStands(run.clockStands);
      for (int k = 0; k < run.records; ++k)
        w.record(run.mode, 0, 0, 0, 0, players, k == 0 ? run.events : std::vector<std::string>());
    }
    const GameFigures g = w.figures();
    const matchstats::StatsReport report(g, {{"A", "B"}});
    const std::string json = report.json();
    // The left side's object comes before the right one's, so this position parts the two: a field
    // found before it is the left side's, one searched from it on is the right side's.
    const std::size_t right = json.find("\"side\":\"r\"");
    ASSERT_NE(right, std::string::npos);
    for (int side = 0; side < 2; ++side) {
      const auto& s = g.side[side];
      const std::string where = std::string(c.what) + (side == 0 ? " (left)" : " (right)");
      EXPECT_EQ(s.fouls, c.fouls[side]) << where;
      const auto kick = s.setPlays.find("free_kick");
      EXPECT_EQ(kick == s.setPlays.end() ? std::vector<int>() : kick->second.steps, c.freeKickSteps[side]) << where;
      const std::string field = "\"fouls\":" + std::to_string(c.fouls[side]);
      const std::size_t at = json.find(field, side == 0 ? 0 : right);
      // npos is the largest size_t, so a field missing on the left fails the comparison with
      // `right` too.
      EXPECT_TRUE(side == 0 ? at < right : at != std::string::npos) << where << " " << json;
    }
    // Without the flag a report that has no such row would skip the loop body and pass.
    bool found = false;
    for (const matchstats::StatsReport::Row& r : report.rows()) {
      if (r.label != "fouls") continue;
      found = true;
      EXPECT_EQ(r.left, std::to_string(c.fouls[0])) << c.what;
      EXPECT_EQ(r.right, std::to_string(c.fouls[1])) << c.what;
    }
    EXPECT_TRUE(found) << c.what;
  }
}

// Looks past matches that are merely the start of a longer number: "distance_second_half":4 must
// not be taken as found in "distance_second_half":4.5. Each search starts one character after the
// last match, so the loop ends at the latest with the text.
std::size_t findField(const std::string& json, const std::string& field, std::size_t from) {
  for (std::size_t at = json.find(field, from); at != std::string::npos; at = json.find(field, at + 1)) {
    const std::size_t end = at + field.size();
    if (end < json.size() && (json[end] == ',' || json[end] == '}')) return at;
  }
  return std::string::npos;
}

TEST(MatchStatsTest, TheReportGivesTheCallsAndTheDistanceOfEachHalf) {
  // Four calls are added to the halves log. The players stay where its last record left them, l1
  // at -16 and r9 at y = 0.5 * 7 = 3.5, so the distances of the halves do not change.
  LogWriter w = halvesLog();
  w.record("free_kick_fault_r", 0, 0, 0, 0, {{"l1", -16, 0}, {"r9", 10, 3.5}}, {"referee free_kick_fault_r"})
      .record("free_kick_l", 0, 0, 0, 0, {{"l1", -16, 0}, {"r9", 10, 3.5}}, {"referee free_kick_l"})
      .record("back_pass_l", 0, 0, 0, 0, {{"l1", -16, 0}, {"r9", 10, 3.5}}, {"referee back_pass_l"})
      .record("catch_fault_l", 0, 0, 0, 0, {{"l1", -16, 0}, {"r9", 10, 3.5}}, {"referee catch_fault_l"});
  const GameFigures g = w.figures();
  const matchstats::StatsReport report(g, {{"A", "B"}});
  struct Expected {
    const char* label;
    const char* left;
    const char* right;
  };
  // The cells as printed: 3.0 appears as "3", and 1.5 keeps its decimal.
  const Expected expected[] = {
      {"free-kick faults", "0", "1"},
      {"back passes", "1", "0"},
      {"catch faults", "1", "0"},
      {"distance covered m, first half", "3", "1.5"},
      {"distance covered m, second half", "4", "1.5"},
  };
  const std::vector<matchstats::StatsReport::Row> rows = report.rows();
  for (const Expected& e : expected) {
    bool found = false;
    for (const matchstats::StatsReport::Row& r : rows) {
      if (r.label != e.label) continue;
      found = true;
      EXPECT_EQ(r.left, e.left) << e.label;
      EXPECT_EQ(r.right, e.right) << e.label;
    }
    EXPECT_TRUE(found) << e.label;
  }
  const std::string json = report.json();
  const std::size_t right = json.find("\"side\":\"r\"");
  ASSERT_NE(right, std::string::npos);
  // key: value in the left side's object, in the right side's one
  const char* const sideFields[][3] = {
      {"free_kick_faults", "0", "1"},       {"back_passes", "1", "0"},
      {"catch_faults", "1", "0"},           {"distance_first_half", "3", "1.5"},
      {"distance_second_half", "4", "1.5"},
  };
  for (const auto& f : sideFields) {
    const std::string key = std::string("\"") + f[0] + "\":";
    // A missing field gives npos, which is not less than `right`, so this covers both absence and
    // the wrong side.
    EXPECT_LT(findField(json, key + f[1], 0), right) << f[0] << " " << json;
    EXPECT_NE(findField(json, key + f[2], right), std::string::npos) << f[0] << " " << json;
  }
  // The sums of both sides stand directly before "touches_logged", which tells them from the
  // fields of the same name in the objects of the sides.
  EXPECT_NE(json.find("\"distance_first_half\":4.5,\"distance_second_half\":5.5,\"touches_logged\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"halves_table\":[[\"distance covered m\",\"4.5\",\"5.5\"]]"), std::string::npos) << json;
}

// Where a cell ends in a line of the text table: one past the last
// character of `cell`, found from `from` on; npos when it is not there.
std::size_t cellEnd(const std::string& line, const std::string& cell, std::size_t from = 0) {
  // npos is handed on as it is; adding the cell's length would wrap it round to a small, plausible
  // position.
  const std::size_t at = line.find(cell, from);
  return at == std::string::npos ? at : at + cell.size();
}

// Both sides' distance in each half is no figure of one side: it has a table
// of its own after the one of the sides, its columns headed by the halves,
// each number right-aligned under its half.
TEST(MatchStatsTest, TheDistanceOfBothSidesHasAColumnPerHalf) {
  const GameFigures g = halvesLog().figures();
  const std::string text = matchstats::StatsReport(g, {{"A", "B"}}).text();
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Starts one past the last line, meaning not found. The assertion on heading + 1 then fails for
  // a missing heading as well as for one with no line after it.
  std::size_t heading = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("both sides together", 0) == 0) {
      heading = i;
      break;
    }
    // Reached for the lines above the heading only, since the loop stops there: the table of the
    // sides must not mention both sides together.
    EXPECT_EQ(lines[i].find("both sides"), std::string::npos) << "under the teams' columns: " << lines[i];
  }
  ASSERT_LT(heading + 1, lines.size()) << text;
  const std::string& head = lines[heading];
  const std::string& figures = lines[heading + 1];
  const std::size_t firstEnd = cellEnd(head, "first half");
  ASSERT_NE(firstEnd, std::string::npos) << head;
  // Searched from the end of the first heading on, and its end must be the end of the line.
  EXPECT_EQ(cellEnd(head, "second half", firstEnd), head.size()) << head;
  EXPECT_EQ(figures.rfind("distance covered m ", 0), 0u) << figures;
  // The blank in front keeps "4.5" from matching inside a longer number such as "14.5". Equal end
  // positions are what right-aligned means here.
  EXPECT_EQ(cellEnd(figures, " 4.5"), firstEnd) << head << "\n" << figures;
  EXPECT_EQ(cellEnd(figures, " 5.5"), figures.size()) << head << "\n" << figures;
  EXPECT_EQ(figures.size(), head.size()) << head << "\n" << figures;
}

TEST(MatchStatsTest, PossessionDistanceAndStamina) {
  LogWriter w;
  // l1 is the closer player in the first two records, at 1 m and 0 m from the ball, and r1 in the
  // next two, at 0.5 m. That is two of four play_on records for each side, hence 50 per cent.
  w.record("play_on", 1, 0, 0, 0, {{"l1", 0, 0}, {"r1", 5, 0}})
      .record("play_on", 1, 0, 0, 0, {{"l1", 1, 0}, {"r1", 5, 0}})
      .record("play_on", 4.5, 0, 0, 0, {{"l1", 2, 0}, {"r1", 5, 0}})
      .record("play_on", 4.5, 0, 0, 0, {{"l1", 12, 0}, {"r1", 5, 0}})  // moved by hand: no running
      .stamina(4000)
      .record("goal_l", 0, 0, 0, 0, {{"l1", 12, 0}, {"r1", 5, 0}});
  const GameFigures g = w.figures();
  // The goal_l record is no play_on and is not counted.
  EXPECT_EQ(g.playOnCycles, 4);
  EXPECT_NEAR(g.side[0].possession, 50.0, 1e-9);
  EXPECT_NEAR(g.side[1].possession, 50.0, 1e-9);
  // Keyed by the player's number. Two steps of 1 m count; the jump from 2 to 12 does not.
  EXPECT_NEAR(g.side[0].distance.at(1), 2.0, 1e-9);
  EXPECT_NEAR(g.side[1].distance.at(1), 0.0, 1e-9);
  // The last record alone has 4000, so the figure comes from the end of the log and is no mean
  // over time.
  EXPECT_NEAR(g.side[0].meanStaminaEnd, 4000, 1e-9);
}

TEST(MatchStatsTest, WithoutTouchLinesKicksComeFromTheBallsMotion) {
  const std::vector<At> players = {{"l2", 0, 0}, {"r5", 30, 0}};
  // Version 1 has no touch lines, so the kicks have to be worked out from the ball's motion.
  LogWriter w(1);
  // A kick needs a ball faster than decay explains and a player near it. From 1.88 to 1.77 is the
  // factor 0.94, so no kick. The rise to 2.5 is one of speed, but l2 is then more than 4 m away
  // and r5 further still.
  w.record("play_on", 0.6, 0, 0, 0, players)
      .record("play_on", 2.6, 0, 1.88, 0, players)    // kicked: l2 was 0.6 m from the ball
      .record("play_on", 4.37, 0, 1.77, 0, players)   // decay only
      .record("play_on", 6.2, 0, 2.5, 0, players)     // faster, but nobody near: no kick
      .record("play_on", 8.55, 0, 2.35, 0, players)
      .record("free_kick_r", 29.5, 0, 0, 0, players);  // the right goalkeeper caught it
  const GameFigures g = w.figures();
  EXPECT_FALSE(g.touchesLogged);
  EXPECT_EQ(g.side[0].kicks, 1);
  EXPECT_EQ(g.side[0].passes, 1);
  // The change to the right side's free kick with the ball near r5 is read as a catch, so the left
  // side loses the ball without any kick of the right one.
  EXPECT_EQ(g.side[0].ballsLost, 1);
  EXPECT_EQ(g.side[1].kicks, 0);
}

TEST(MatchStatsTest, WithoutTouchLinesAFaultModeIsNoCatch) {
  // The counterpart of the test before: a fault of the left side also stops play after l2's kick,
  // but it must not be read as a catch.
  const std::vector<At> players = {{"l2", 0, 0}, {"r5", 30, 0}};
  LogWriter w(1);
  w.record("play_on", 0.6, 0, 0, 0, players)
      .record("play_on", 2.6, 0, 1.88, 0, players)  // kicked by l2
      .record("free_kick_fault_l", 2.6, 0, 0, 0, players);
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].kicks, 1);
  EXPECT_EQ(g.side[0].passes, 1);
  EXPECT_EQ(g.side[0].ballsLost, 0);  // no catch of the right side
  EXPECT_EQ(g.side[0].freeKickFaults, 1);
}

TEST(MatchStatsTest, ClampedDashesAreCountedPerSide) {
  const std::vector<At> players = {{"l2", 0, 0}, {"l3", 5, 0}, {"r5", 30, 10}};
  LogWriter w;
  // The clamp lines come before and after a kick and name l2 twice. Each line counts, so the left
  // side has 3 and the right side 1.
  w.record("play_on", 10, 0, 0, 0, players, {"dash_clamped l 2", "dash_clamped r 5"})
      .record("play_on", 10, 0, 0, 0, players)
      .record("play_on", 10, 0, 0, 0, players, {"dash_clamped l 3", "kick l 2", "dash_clamped l 2"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].clampedDashes, 3);
  EXPECT_EQ(g.side[1].clampedDashes, 1);
  EXPECT_EQ(g.side[0].kicks, 1);  // the lines between the touches change nothing else
  const matchstats::StatsReport report(g, {{"A", "B"}});
  bool found = false;
  for (const matchstats::StatsReport::Row& r : report.rows())
    if (r.label == "clamped dashes") {
      found = true;
      EXPECT_EQ(r.left, "3");
      EXPECT_EQ(r.right, "1");
    }
  EXPECT_TRUE(found);
  const std::string json = report.json();
  EXPECT_NE(json.find("\"side\":\"l\",\"team\":\"A\""), std::string::npos);
  // Position against the start of the right side's object shows whose figure it is; a missing
  // field gives npos and fails this comparison.
  EXPECT_LT(json.find("\"clamped_dashes\":3"), json.find("\"side\":\"r\"")) << json;
  EXPECT_GT(json.find("\"clamped_dashes\":1"), json.find("\"side\":\"r\"")) << json;
  // Needed beside the comparison before it, which npos would pass as the largest possible
  // position.
  EXPECT_NE(json.find("\"clamped_dashes\":1"), std::string::npos) << json;

  // A log without such lines has none; malformed ones are problems.
  std::istringstream in(
      "# standin truth log 2\ncycle 1 0 play_on 0 0\ndash_clamped x 1\ndash_clamped l 12\n"
      "dash_clamped l 1 2\ndash_clamped r\n");
  TruthLogReader reader;
  const TruthLogData log = reader.read(in);
  // Four bad lines: an unknown side, a player number of 12, a field too many and a missing number.
  // None of them may reach the counts.
  EXPECT_EQ(reader.problems(), 4);
  const GameFigures none = MatchStats::compute(log);
  EXPECT_EQ(none.side[0].clampedDashes + none.side[1].clampedDashes, 0);
}

TEST(MatchStatsTest, UnreadableLinesAreSkippedAndCounted) {
  // A damaged line is dropped by itself and reading goes on. The refused "cycle -5" opens no new
  // frame, so the players after it still join the frame of cycle 1.
  const std::string text =
      "# standin truth log 2\n"
      "ball 1 2 3 4\n"  // before any cycle
      "cycle 1 0 play_on 0 0\n"
      "ball 1 2 nan 4\n"
      "ball 1 2\n"
      "player x 1 0 0 0 0 0 0 8000 1 1 0\n"
      "player l 12 0 0 0 0 0 0 8000 1 1 0\n"
      "player l 1 0 0 0 0 0 0 8000 1 1 0 extra\n"
      "kick l\n"
      "tackle l 2 7\n"
      "cycle -5 0 play_on 0 0\n"
      "something new 1 2 3\n"
      "player l 3 1 1 0 0 0 0 8000 1 1 0\n"
      "player l 3 2 2 0 0 0 0 8000 1 1 0\n" +  // the same player twice
      std::string(5000, 'x') + "\n";
  std::istringstream in(text);
  TruthLogReader reader;
  const TruthLogData log = reader.read(in);
  EXPECT_EQ(reader.problems(), 11);
  EXPECT_EQ(reader.firstProblem().compare(0, 7, "line 2:"), 0) << reader.firstProblem();
  ASSERT_EQ(log.frames.size(), 1u);
  // Player 3 is the one valid player line, and its repetition adds no second entry.
  ASSERT_EQ(log.frames[0].players.size(), 1u);
  EXPECT_EQ(log.frames[0].players[0].unum, 3);
  const GameFigures g = MatchStats::compute(log);
  EXPECT_EQ(g.records, 1);
}

TEST(MatchStatsTest, TheReportEscapesTeamNamesInJson) {
  LogWriter w;
  w.record("play_on", 0, 0, 0, 0, {{"l1", 0, 0}});
  const GameFigures g = w.figures();
  // The name holds a quote, which would end the JSON string, and "</script>", which would end a
  // script element if the JSON were embedded in a page.
  const matchstats::StatsReport report(g, {{"a\"</script>", "B"}});
  const std::string json = report.json();
  EXPECT_EQ(json.find("</script>"), std::string::npos);
  EXPECT_NE(json.find("\"a\\\"\\u003c/script\\u003e\""), std::string::npos) << json;
  EXPECT_NE(report.text().find("possession %"), std::string::npos);
}

TEST(MatchStatsTest, TheMeanTableAveragesEveryNumberOfACell) {
  using Row = matchstats::StatsReport::Row;
  // One list of rows per game, with the same labels in the same order in both.
  const std::vector<std::vector<Row>> games = {
      {{"goals", "1", "0"}, {"set plays kick_in (mean steps)", "2 (10)", "0"}, {"distance m, player 3", "-", "4"}},
      {{"goals", "2", "0"}, {"set plays kick_in (mean steps)", "1 (4)", "1 (3)"}, {"distance m, player 3", "-", "5"}},
  };
  const std::vector<Row> mean = matchstats::StatsReport::meanRows(games);
  ASSERT_EQ(mean.size(), 3u);
  // (1 + 2) / 2 = 1.5.
  EXPECT_EQ(mean[0].left, "1.5");
  EXPECT_EQ(mean[0].right, "0");
  // The numbers of a cell are averaged place by place: 2 and 1 give 1.5, the bracketed 10 and 4
  // give 7.
  EXPECT_EQ(mean[1].left, "1.5 (7)");
  // The first game has no bracket on this side, so the 3 is averaged over the one game that has
  // it, while the count is averaged over both: (0 + 1) / 2 = 0.5.
  EXPECT_EQ(mean[1].right, "0.5 (3)");
  // A cell without any number in either game stays as it is.
  EXPECT_EQ(mean[2].left, "-");
  EXPECT_EQ(mean[2].right, "4.5");
  EXPECT_NE(matchstats::StatsReport::meanText(games, {{"A", "B"}}).find("mean of 2 game(s)"), std::string::npos);
}

}  // namespace
