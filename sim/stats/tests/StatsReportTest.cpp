// The statistics report of a game of one half and of a game of two: the
// rows and the table of the second half only where there was one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MatchStats.h"
#include "StatsReport.h"
#include "TruthLogReader.h"

namespace {

// Four records of play on, the referee's half time after the second when
// `halves` is 2.
matchstats::TruthLogData game(int halves) {
  std::ostringstream text;
  text << "# standin truth log 2\n";
  for (int i = 0; i < 4; ++i) {
    text << "cycle " << i + 1 << " 0 play_on 0 0\nball 0 0 0 0\n";
    text << "player l 2 " << i << " 0 0 0 0 0 8000 1 1 0\n";
    text << "player r 3 10 " << i << " 0 0 0 0 8000 1 1 0\n";
    if (halves == 2 && i == 1) text << "referee half_time\n";
  }
  std::istringstream in(text.str());
  matchstats::TruthLogReader reader;
  return reader.read(in);
}

TEST(StatsReportTest, OnlyAGameOfTwoHalvesHasSecondHalfRows) {
  const struct {
    const char* what;
    int halves;
    bool secondHalf;
  } cases[] = {
      {"one half", 1, false},
      {"two halves", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const matchstats::TruthLogData log = game(c.halves);
    const matchstats::GameFigures figures = matchstats::MatchStats::compute(log);
    const matchstats::StatsReport report(figures, {{"A", "B"}});
    const std::string text = report.text();
    EXPECT_EQ(text.find("distance covered m, first half") != std::string::npos, true) << text;
    EXPECT_EQ(text.find("second half") != std::string::npos, c.secondHalf) << text;
    EXPECT_EQ(text.find("both sides together") != std::string::npos, c.secondHalf) << text;
    EXPECT_EQ(report.halfRows().empty(), !c.secondHalf);
    const std::string json = report.json();
    EXPECT_EQ(json.find("\"halves_table\":[]") == std::string::npos, c.secondHalf) << json;
  }
}

}  // namespace
