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

struct At {
  const char* who;  // "l2", "r5"
  double x, y;
};

// Writes a truth log record by record; each record's time is one more than
// the last one's.
class LogWriter {
 public:
  explicit LogWriter(int version = 2) {
    if (version > 0) m_text = "# standin truth log " + std::to_string(version) + "\n";
  }

  // A record: play mode, ball position and velocity, players, event lines.
  LogWriter& record(const std::string& mode, double bx, double by, double bvx, double bvy,
                    const std::vector<At>& players, const std::vector<std::string>& events = {}) {
    std::ostringstream o;
    o << "cycle " << m_time++ << " 0 " << mode << " " << m_score[0] << " " << m_score[1] << "\n";
    o << "ball " << bx << " " << by << " " << bvx << " " << bvy << "\n";
    for (const At& p : players)
      o << "player " << p.who[0] << " " << (p.who + 1) << " " << p.x << " " << p.y << " 0 0 0 0 " << m_stamina
        << " 1 1 0\n";
    for (const std::string& e : events) o << e << "\n";
    m_text += o.str();
    return *this;
  }
  LogWriter& score(int l, int r) {
    m_score[0] = l;
    m_score[1] = r;
    return *this;
  }
  LogWriter& stamina(double s) {
    m_stamina = s;
    return *this;
  }
  const std::string& text() const { return m_text; }

  GameFigures figures() const {
    std::istringstream in(m_text);
    TruthLogReader reader;
    const TruthLogData log = reader.read(in);
    EXPECT_EQ(reader.problems(), 0) << reader.firstProblem();
    return MatchStats::compute(log);
  }

 private:
  std::string m_text;
  int m_time = 1;
  int m_score[2] = {0, 0};
  double m_stamina = 8000;
};

const std::vector<At> kPassPlayers = {{"l2", 0, 0}, {"l3", 20, 0}, {"r5", 30, 10}};

TEST(MatchStatsTest, APassToATeammateIsCompleted) {
  LogWriter w;
  w.record("play_on", 0.5, 0, 0, 0, kPassPlayers)
      .record("play_on", 2.5, 0, 1.88, 0, kPassPlayers, {"kick l 2"})
      .record("play_on", 4.3, 0, 1.77, 0, kPassPlayers)
      .record("play_on", 19.5, 0, 0.2, 0, kPassPlayers)
      .record("play_on", 21, 0, 1.2, 0, kPassPlayers, {"kick l 3"})
      .record("play_on", 22.1, 0, 1.1, 0, kPassPlayers, {"kick l 3"});  // the receiver dribbles on
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].kicks, 3);
  EXPECT_EQ(g.side[0].passes, 2);  // the pass, and the dribble's last kick that nobody reached
  EXPECT_EQ(g.side[0].passesCompleted, 1);
  EXPECT_EQ(g.side[0].ballsLost, 0);
  EXPECT_EQ(g.side[1].kicks, 0);
  EXPECT_EQ(g.side[0].shots, 0);
}

TEST(MatchStatsTest, AnInterceptionIsABallLostByThePasser) {
  LogWriter w;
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
  EXPECT_EQ(g.side[0].tackles, 1);
  EXPECT_EQ(g.side[0].tacklesWon, 1);
}

TEST(MatchStatsTest, AGoalCountsTheShotOnTarget) {
  const std::vector<At> players = {{"l9", 44.5, 1}, {"r1", 51, -3}};
  LogWriter w;
  w.record("play_on", 45, 1, 0, 0, players)
      .record("play_on", 47.5, 1.2, 2.5, 0.2, players, {"kick l 9"})
      .record("play_on", 49.9, 1.4, 2.35, 0.19, players)
      .record("play_on", 52.2, 1.6, 2.2, 0.18, players);
  w.score(1, 0).record("goal_l", 0, 0, 0, 0, players, {"referee goal_l_1"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].goals, 1);
  EXPECT_EQ(g.side[0].shots, 1);
  EXPECT_EQ(g.side[0].shotsOnTarget, 1);
  EXPECT_EQ(g.side[0].ownGoals, 0);
  EXPECT_EQ(g.side[0].passes, 0);
  EXPECT_EQ(g.side[1].ownGoals, 0);
  EXPECT_EQ(g.score[0], 1);
}

TEST(MatchStatsTest, AnOwnGoalIsTheConcedingSidesAndNoShot) {
  const std::vector<At> players = {{"l9", 40, 0}, {"r4", 47.5, 2}};
  LogWriter w;
  w.record("play_on", 48, 2, 0, 0, players)
      .record("play_on", 50, 2, 2, 0, players, {"kick r 4"})
      .record("play_on", 51.9, 2, 1.88, 0, players)
      .record("play_on", 53.6, 2, 1.77, 0, players);
  w.score(1, 0).record("goal_l", 0, 0, 0, 0, players, {"referee goal_l_1"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].goals, 1);
  EXPECT_EQ(g.side[1].ownGoals, 1);
  EXPECT_EQ(g.side[0].ownGoals, 0);
  EXPECT_EQ(g.side[1].shots, 0);
  EXPECT_EQ(g.side[0].shots, 0);
}

TEST(MatchStatsTest, AShotWideEndsInAGoalKick) {
  const std::vector<At> players = {{"l9", 39.5, 10}, {"r1", 51, 0}};
  LogWriter w;
  w.record("play_on", 40, 10, 0, 0, players)
      .record("play_on", 42.5, 10.3, 2.5, 0.3, players, {"kick l 9"})
      .record("play_on", 44.9, 10.6, 2.35, 0.28, players);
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
  EXPECT_EQ(g.side[1].setPlays.at("free_kick").steps, std::vector<int>({2}));
}

TEST(MatchStatsTest, ShotsAreKicksWhoseUndisturbedPathReachesTheGoalLineNearTheGoal) {
  struct Case {
    const char* what;
    double x, y, vx, vy;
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
    double crossY = -99;
    EXPECT_EQ(MatchStats::reachesGoalLine(c.x, c.y, c.vx, c.vy, c.defender, crossY), c.reaches) << c.what;
    if (c.reaches) {
      EXPECT_NEAR(crossY, c.crossY, 1e-9) << c.what;
    }
  }
}

TEST(MatchStatsTest, SetPlaysAreTimedFromTheirStartToTheTakingKick) {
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
  ASSERT_EQ(left.setPlays.count("kick_in"), 1u);
  EXPECT_EQ(left.setPlays.at("kick_in").steps, std::vector<int>({3}));
  EXPECT_EQ(left.offsides, 1);
  EXPECT_EQ(right.offsides, 0);
  ASSERT_EQ(right.setPlays.count("offside"), 1u);
  EXPECT_EQ(right.setPlays.at("offside").steps, std::vector<int>({2}));
  EXPECT_EQ(right.dropBalls, 1);
  EXPECT_EQ(left.dropBalls, 0);
  EXPECT_EQ(right.corners, 1);
  EXPECT_EQ(right.setPlays.at("corner_kick").steps, std::vector<int>({2}));
  EXPECT_EQ(left.passes, 1);  // the kick-in, which nobody reached before the offside
}

TEST(MatchStatsTest, ASecondKickInInARowIsASetPlayOfItsOwn) {
  const std::vector<At> players = {{"l7", 10, -33.5}, {"r2", 10, 33.5}};
  LogWriter w;
  w.record("kick_in_l", 10, -34, 0, 0, players, {"referee kick_in_l"})
      .record("kick_in_r", 10, 34, 0, 0, players, {"kick l 7", "referee play_on", "referee kick_in_r"})
      .record("kick_in_r", 10, 34, 0, 0, players)
      .record("kick_in_r", 10, 34, 0, 0, players, {"referee kick_in_r"})
      .record("play_on", 10, 32, 0, -1.5, players, {"kick r 2", "referee play_on"});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.side[0].setPlays.at("kick_in").steps, std::vector<int>({1}));
  EXPECT_EQ(g.side[1].kickIns, 2);
  EXPECT_EQ(g.side[1].setPlays.at("kick_in").steps, std::vector<int>({2, 1}));
  EXPECT_EQ(g.side[1].dropBalls, 0);
}

TEST(MatchStatsTest, PossessionDistanceAndStamina) {
  LogWriter w;
  w.record("play_on", 1, 0, 0, 0, {{"l1", 0, 0}, {"r1", 5, 0}})
      .record("play_on", 1, 0, 0, 0, {{"l1", 1, 0}, {"r1", 5, 0}})
      .record("play_on", 4.5, 0, 0, 0, {{"l1", 2, 0}, {"r1", 5, 0}})
      .record("play_on", 4.5, 0, 0, 0, {{"l1", 12, 0}, {"r1", 5, 0}})  // moved by hand: no running
      .stamina(4000)
      .record("goal_l", 0, 0, 0, 0, {{"l1", 12, 0}, {"r1", 5, 0}});
  const GameFigures g = w.figures();
  EXPECT_EQ(g.playOnCycles, 4);
  EXPECT_NEAR(g.side[0].possession, 50.0, 1e-9);
  EXPECT_NEAR(g.side[1].possession, 50.0, 1e-9);
  EXPECT_NEAR(g.side[0].distance.at(1), 2.0, 1e-9);
  EXPECT_NEAR(g.side[1].distance.at(1), 0.0, 1e-9);
  EXPECT_NEAR(g.side[0].meanStaminaEnd, 4000, 1e-9);
}

TEST(MatchStatsTest, WithoutTouchLinesKicksComeFromTheBallsMotion) {
  const std::vector<At> players = {{"l2", 0, 0}, {"r5", 30, 0}};
  LogWriter w(1);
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
  EXPECT_EQ(g.side[0].ballsLost, 1);
  EXPECT_EQ(g.side[1].kicks, 0);
}

TEST(MatchStatsTest, ClampedDashesAreCountedPerSide) {
  const std::vector<At> players = {{"l2", 0, 0}, {"l3", 5, 0}, {"r5", 30, 10}};
  LogWriter w;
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
  EXPECT_LT(json.find("\"clamped_dashes\":3"), json.find("\"side\":\"r\"")) << json;
  EXPECT_GT(json.find("\"clamped_dashes\":1"), json.find("\"side\":\"r\"")) << json;
  EXPECT_NE(json.find("\"clamped_dashes\":1"), std::string::npos) << json;

  // A log without such lines has none; malformed ones are problems.
  std::istringstream in(
      "# standin truth log 2\ncycle 1 0 play_on 0 0\ndash_clamped x 1\ndash_clamped l 12\n"
      "dash_clamped l 1 2\ndash_clamped r\n");
  TruthLogReader reader;
  const TruthLogData log = reader.read(in);
  EXPECT_EQ(reader.problems(), 4);
  const GameFigures none = MatchStats::compute(log);
  EXPECT_EQ(none.side[0].clampedDashes + none.side[1].clampedDashes, 0);
}

TEST(MatchStatsTest, UnreadableLinesAreSkippedAndCounted) {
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
  ASSERT_EQ(log.frames[0].players.size(), 1u);
  EXPECT_EQ(log.frames[0].players[0].unum, 3);
  const GameFigures g = MatchStats::compute(log);
  EXPECT_EQ(g.records, 1);
}

TEST(MatchStatsTest, TheReportEscapesTeamNamesInJson) {
  LogWriter w;
  w.record("play_on", 0, 0, 0, 0, {{"l1", 0, 0}});
  const GameFigures g = w.figures();
  const matchstats::StatsReport report(g, {{"a\"</script>", "B"}});
  const std::string json = report.json();
  EXPECT_EQ(json.find("</script>"), std::string::npos);
  EXPECT_NE(json.find("\"a\\\"\\u003c/script\\u003e\""), std::string::npos) << json;
  EXPECT_NE(report.text().find("possession %"), std::string::npos);
}

TEST(MatchStatsTest, TheMeanTableAveragesEveryNumberOfACell) {
  using Row = matchstats::StatsReport::Row;
  const std::vector<std::vector<Row>> games = {
      {{"goals", "1", "0"}, {"set plays kick_in (mean steps)", "2 (10)", "0"}, {"distance m, player 3", "-", "4"}},
      {{"goals", "2", "0"}, {"set plays kick_in (mean steps)", "1 (4)", "1 (3)"}, {"distance m, player 3", "-", "5"}},
  };
  const std::vector<Row> mean = matchstats::StatsReport::meanRows(games);
  ASSERT_EQ(mean.size(), 3u);
  EXPECT_EQ(mean[0].left, "1.5");
  EXPECT_EQ(mean[0].right, "0");
  EXPECT_EQ(mean[1].left, "1.5 (7)");
  EXPECT_EQ(mean[1].right, "0.5 (3)");
  EXPECT_EQ(mean[2].left, "-");
  EXPECT_EQ(mean[2].right, "4.5");
  EXPECT_NE(matchstats::StatsReport::meanText(games, {{"A", "B"}}).find("mean of 2 game(s)"), std::string::npos);
}

}  // namespace
