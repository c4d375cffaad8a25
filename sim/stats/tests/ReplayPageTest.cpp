// The replay page's opening record and the data it carries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ReplayPage.h"
#include "TruthLogReader.h"

namespace {

using matchstats::ReplayPage;
using matchstats::TruthLogData;
using matchstats::TruthLogReader;

// What follows the side and number on a player line. It brings its own leading space and line end,
// so logOf can append it straight after the number.
constexpr const char* kPlayer = " 0 0 0 0 0 0 8000 1 1 0\n";

// A log of one record per mode in `modes`, with the players of `players`
// (a count per record) standing apart.
TruthLogData logOf(const std::vector<std::string>& modes, const std::vector<int>& players) {
  std::ostringstream o;
  o << "# standin truth log 2\n";
  for (std::size_t i = 0; i < modes.size(); ++i) {
    // The time stays 0 in each record and only the second number counts up, as in a game whose
    // clock has not started.
    o << "cycle 0 " << i << " " << modes[i] << " 0 0\nball 0 0 0 0\n";
    // Odd n goes to the left side and even n to the right: a count of 3 writes l 1, r 1, l 2.
    // `players` needs an entry for each mode, as it is indexed without a check.
    for (int n = 1; n <= players[i]; ++n) o << "player " << (n % 2 ? "l " : "r ") << (n + 1) / 2 << kPlayer;
  }
  std::istringstream in(o.str());
  TruthLogReader reader;
  const TruthLogData log = reader.read(in);
  EXPECT_EQ(reader.problems(), 0) << reader.firstProblem();
  return log;
}

TEST(ReplayPageTest, ThePageOpensAtTheFirstKickOffElseAtTheFirstRecordWithPlayers) {
  struct Case {
    const char* what;
    std::vector<std::string> modes;
    std::vector<int> players;
    std::size_t expected;
  };
  const Case cases[] = {
      {"the left kick-off after players joined",
       {"before_kick_off", "before_kick_off", "before_kick_off", "kick_off_l", "play_on"},
       {0, 1, 4, 4, 4},
       3},
      {"the right kick-off, not a later one",
       {"before_kick_off", "kick_off_r", "play_on", "goal_r", "kick_off_l"},
       {0, 2, 2, 2, 2},
       1},
      {"no kick-off: the first record with players",
       {"before_kick_off", "before_kick_off", "play_on", "play_on"},
       {0, 0, 3, 3},
       2},
      {"a log that begins in play", {"play_on", "kick_in_l"}, {2, 2}, 0},
      {"nobody on the field", {"before_kick_off", "before_kick_off"}, {0, 0}, 0},
      {"no records", {}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayPage::openingFrame(logOf(c.modes, c.players)), c.expected) << c.what;
}

TEST(ReplayPageTest, ThePageCarriesTheRecordItOpensAt) {
  // Record 1 already has players and record 3 repeats the kick-off mode, so only the first
  // kick-off record gives 2. The comma in the searched text keeps a start such as 20 from
  // matching.
  const TruthLogData log = logOf({"before_kick_off", "before_kick_off", "kick_off_l", "kick_off_l", "play_on"},
                                 {0, 2, 2, 2, 2});
  const std::string html = ReplayPage::html(log, {{"A", "B"}}, "{}");
  EXPECT_NE(html.find("\"start\":2,"), std::string::npos);
}

}  // namespace
