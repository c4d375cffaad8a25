// The truth log's event lines: the touches of the ball, the clamped dashes
// and the referee's texts, written with the record of the step in which
// they happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "TestClient.h"

namespace {

using standin_test::Harness;
using standin_test::TestClient;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record (from its "cycle" line to the next one) that contains `line`.
std::string recordWith(const std::string& log, const std::string& line) {
  const std::size_t at = log.find("\n" + line + "\n");
  if (at == std::string::npos) return std::string();
  const std::size_t begin = log.rfind("\ncycle ", at);
  const std::size_t end = log.find("\ncycle ", at + 1);
  return log.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(TruthLogTest, KicksTacklesAndRefereeTextsAreLoggedWithTheirStep) {
  const std::string log = ::testing::TempDir() + "standin_events_" + std::to_string(getpid()) + ".log";
  auto settings = Harness::defaults();
  settings.logFile = log;
  {
    Harness h(settings);
    ASSERT_TRUE(h.started());
    TestClient& p = h.player("(init Alpha (version 9.3))");
    TestClient& trainer = h.trainer();
    p.act("(move -0.5 0)");
    h.cycles(2);
    trainer.send("(start)");
    h.cycles(2);
    p.act("(kick 50 0)");
    h.cycles(2);
    p.act("(tackle 50)");  // the ball has gone: a tackle that wins nothing
    h.cycles(3);
  }
  const std::string text = readFile(log);
  std::remove(log.c_str());
  EXPECT_EQ(text.compare(0, 22, "# standin truth log 2\n"), 0);
  EXPECT_NE(recordWith(text, "referee kick_off_l").find(" kick_off_l 0 0\n"), std::string::npos);
  const std::string kick = recordWith(text, "kick l 1");
  ASSERT_FALSE(kick.empty()) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  EXPECT_NE(kick.find(" play_on 0 0\n"), std::string::npos) << "the kick took the kick-off: " << kick;
  EXPECT_NE(kick.find("\nreferee play_on\n"), std::string::npos) << kick;
  EXPECT_EQ(kick.find("\nball 0 0 0 0\n"), std::string::npos) << "the ball moves in the kick's record: " << kick;
  EXPECT_FALSE(recordWith(text, "tackle l 1 0").empty());
  EXPECT_EQ(text.find("\ntackle l 1 1\n"), std::string::npos);
}

// The numbers of the first "player SIDE UNUM" line of a record.
std::vector<double> playerLine(const std::string& record, const std::string& who) {
  const std::size_t at = record.find("\nplayer " + who + " ");
  std::vector<double> out;
  if (at == std::string::npos) return out;
  std::istringstream line(record.substr(at + 9 + who.size(), record.find('\n', at + 1) - at - 9 - who.size()));
  double v = 0;
  while (line >> v) out.push_back(v);
  return out;  // x y vx vy body neck stamina effort recovery type
}

// The records of a log, each from its "cycle" line on.
std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = text.find("cycle "); at != std::string::npos;) {
    const std::size_t next = text.find("\ncycle ", at);
    out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return out;
}

int linesOf(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find("\n" + line + "\n"); at != std::string::npos;
       at = text.find("\n" + line + "\n", at + 1))
    ++n;
  return n;
}

// A player's dashes after the kick-off (before it, on the current server's
// profile, nobody moves), one every other cycle; returns the truth log.
std::string logOfDashes(standin::Settings settings, const std::vector<std::string>& dashes,
                        std::vector<std::string>& senses) {
  const std::string log = ::testing::TempDir() + "standin_dashes_" + std::to_string(getpid()) + ".log";
  settings.logFile = log;
  {
    Harness h(settings);
    EXPECT_TRUE(h.started());
    TestClient& p = h.player("(init Alpha (version 9.3))");
    TestClient& t = h.trainer();
    h.cycles(1);
    t.send("(start)");
    h.cycles(2);
    for (const std::string& d : dashes) {
      p.act(d);
      h.cycles(2);
      senses.push_back(p.last("(sense_body "));
    }
  }
  const std::string text = readFile(log);
  std::remove(log.c_str());
  return text;
}

TEST(TruthLogTest, CurrentServerDashesOutsideTheDashPowersAreLoggedAsClamped) {
  std::string err;
  const standin::Settings profile = Harness::currentProfile(err);
  ASSERT_EQ(err, "");
  std::vector<std::string> senses;
  const std::string text = logOfDashes(profile, {"(dash -100)", "(dash 100 90)", "(dash 150 -90)"}, senses);
  ASSERT_EQ(senses.size(), 3u);
  EXPECT_EQ(linesOf(text, "dash_clamped l 1"), 2);
  // The negative dash: counted, but nobody moves and no stamina is spent.
  const std::string clamped = recordWith(text, "dash_clamped l 1");
  const std::vector<double> still = playerLine(clamped, "l 1");
  ASSERT_EQ(still.size(), 10u) << clamped;
  EXPECT_DOUBLE_EQ(still[2], 0);
  EXPECT_DOUBLE_EQ(still[3], 0);
  EXPECT_DOUBLE_EQ(still[6], 8000);
  EXPECT_NE(senses[0].find(" (dash 1)"), std::string::npos) << senses[0];
  EXPECT_NE(senses[0].find("(stamina 8000 "), std::string::npos) << senses[0];
  // The sideways dash, from rest: 100 * 0.4 * 0.006 = 0.24 to the body's
  // right (+y, the body faces +x), not clamped.
  const std::vector<std::string> all = records(text);
  std::size_t k = 0;
  while (k < all.size() && all[k] != clamped) ++k;
  while (k < all.size() && playerLine(all[k], "l 1").at(3) == 0) ++k;
  ASSERT_LT(k + 1, all.size());
  const std::vector<double> sideways = playerLine(all[k], "l 1");
  EXPECT_EQ(all[k].find("\ndash_clamped "), std::string::npos) << all[k];
  EXPECT_NEAR(sideways[0], still[0], 1e-4);
  EXPECT_NEAR(sideways[1] - still[1], 0.24, 1e-4);
  EXPECT_NEAR(sideways[3], 0.24 * 0.4, 1e-4);
  EXPECT_NEAR(sideways[6], 8000 - 100 + 45, 1e-4);
  // The third dash: 150 is clamped to 100, an acceleration of 0.24 to the left.
  while (k < all.size() && all[k].find("\ndash_clamped l 1\n") == std::string::npos) ++k;
  ASSERT_LT(k, all.size());
  const double accel = playerLine(all[k], "l 1").at(3) / 0.4 - playerLine(all[k - 1], "l 1").at(3);
  EXPECT_NEAR(accel, -0.24, 1e-3);
  EXPECT_NE(senses[2].find(" (dash 3)"), std::string::npos) << senses[2];
}

TEST(TruthLogTest, ClassicDashesOutsideMinpowerAndMaxpowerAreLoggedAsClamped) {
  std::vector<std::string> senses;
  const std::string text = logOfDashes(Harness::defaults(), {"(dash -50)", "(dash 150)", "(dash -100)"}, senses);
  EXPECT_EQ(linesOf(text, "dash_clamped l 1"), 1);
  const std::vector<std::string> all = records(text);
  std::size_t k = 0;
  while (k < all.size() && playerLine(all[k], "l 1").at(2) == 0) ++k;
  ASSERT_LT(k, all.size());
  // -50 goes backwards, -50 * 0.006 = -0.3 along the body (+x), at twice the cost
  EXPECT_NEAR(playerLine(all[k], "l 1").at(2), -0.3 * 0.4, 1e-4);
  EXPECT_NEAR(playerLine(all[k], "l 1").at(6), 4000 - 100 + 45, 1e-4);
  EXPECT_EQ(all[k].find("\ndash_clamped "), std::string::npos);
  EXPECT_NE(recordWith(text, "dash_clamped l 1"), "");
}

}  // namespace
