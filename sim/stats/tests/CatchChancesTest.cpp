// The goalkeepers' catches and the chances they refused, on small truth
// logs: an opponent's or a teammate's kick, then the ball lying near the
// right side's goalkeeper for two records, then its touch.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "CatchChances.h"
#include "TruthLogReader.h"

namespace {

struct ChanceCase {
  const char* name;
  const char* kicker;      // "l 9" or "r 4"
  double bx, by;           // where the ball lies after the kick
  double gx, gy;           // the right side's goalkeeper
  const char* modeBetween; // the mode of the record between kick and ball
  const char* goalieTouch; // the goalkeeper's touch in the last record
  int catches, refused;    // of the right side
};

void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

std::string record(int t, const std::string& mode, const ChanceCase& c, bool bKicked, const std::string& events) {
  std::ostringstream o;
  o << "cycle " << t << " 0 " << mode << " 0 0\n"
    << "ball " << (bKicked ? c.bx : 30.0) << " " << (bKicked ? c.by : 0.0) << " 0 0\n"
    << "player r 1 " << c.gx << " " << c.gy << " 0 0 0 0 8000 1 1 0\n"
    << "player r 4 40 10 0 0 0 0 8000 1 1 0\n"
    << "player l 9 30 0 0 0 0 0 8000 1 1 0\n"
    << events;
  return o.str();
}

class CatchChancesTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(CatchChancesTest, CountsTheChancesAndTheCatches) {
  const ChanceCase& c = GetParam();
  std::string log = "# standin truth log 2\n";
  log += record(1, "play_on", c, false, std::string("kick ") + c.kicker + "\n");
  log += record(2, c.modeBetween, c, false, "");
  log += record(3, "play_on", c, true, "");
  log += record(4, "play_on", c, true, "");
  const bool bCatch = std::string(c.goalieTouch) == "catch";
  log += record(5, bCatch ? "free_kick_r" : "play_on", c, true, std::string(c.goalieTouch) + " r 1\n");
  std::istringstream in(log);
  matchstats::TruthLogReader reader;
  const matchstats::TruthLogData data = reader.read(in);
  ASSERT_EQ(0, reader.problems()) << reader.firstProblem();
  matchstats::GameFigures g;
  matchstats::CatchChances::count(data, g);
  EXPECT_EQ(c.catches, g.side[matchstats::kRight].catches);
  EXPECT_EQ(c.refused, g.side[matchstats::kRight].catchesRefused);
  EXPECT_EQ(0, g.side[matchstats::kLeft].catches + g.side[matchstats::kLeft].catchesRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatchChancesTest,
    ::testing::Values(
        ChanceCase{"opponent's ball caught", "l 9", 48.8, 2.3, 48, 2, "play_on", "catch", 1, 0},
        ChanceCase{"opponent's ball kicked away", "l 9", 48.8, 2.3, 48, 2, "play_on", "kick", 0, 1},
        ChanceCase{"teammate's ball kicked away", "r 4", 48.8, 2.3, 48, 2, "play_on", "kick", 0, 0},
        ChanceCase{"teammate's ball caught", "r 4", 48.8, 2.3, 48, 2, "play_on", "catch", 1, 0},
        ChanceCase{"ball out of catch reach", "l 9", 49.5, 2.3, 48, 2, "play_on", "kick", 0, 0},
        ChanceCase{"ball outside the penalty area", "l 9", 35.5, 2.3, 35, 2, "play_on", "kick", 0, 0},
        ChanceCase{"ball in the other half", "l 9", -48.8, 2.3, -48, 2, "play_on", "kick", 0, 0},
        ChanceCase{"a dead ball after the opponent's kick", "l 9", 48.8, 2.3, 48, 2, "kick_in_r", "kick", 0, 0},
        ChanceCase{"both teams kicked in one step, the teammate last", "l 9\nkick r 4", 48.8, 2.3, 48, 2, "play_on",
                   "kick", 0, 1}),
    [](const ::testing::TestParamInfo<ChanceCase>& info) {
      std::string s;
      for (const char* p = info.param.name; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return s;
    });

}  // namespace
