// The truth log's event lines: the touches of the ball and the referee's
// texts, written with the record of the step in which they happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

}  // namespace
