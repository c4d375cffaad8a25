// The heterogeneous player types of the current server's profile: its
// default type, the trade-offs of the drawn types, their ranges, the speed
// window and the fall-back to the defaults, over many seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Match.h"
#include "Params.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "Settings.h"

using namespace standin;

namespace {

constexpr double kTol = 1e-5;  // the announced values are rounded to 6 digits
constexpr int kSeeds = 200;
constexpr int kTypes = 18;

Settings currentProfile() {
  Settings s;
  std::string err;
  EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
  return s;
}

Params currentParams() { return paramsFor(currentProfile()); }

std::vector<HeteroType> drawTypes(const Params& params, std::uint64_t seed, int count = kTypes) {
  Rng rng(seed);
  const PlayerTypeTable table(params, count, rng, TypeRules::CurrentServer);
  std::vector<HeteroType> out;
  for (int i = 0; i < table.size(); ++i) out.push_back(table.get(i));
  return out;
}

double topSpeed(const HeteroType& t) { return realTopSpeed(t, 100); }

using Value = std::function<double(const HeteroType&)>;

TEST(CurrentPlayerTypesTest, TypeZeroHasTheDefaults) {
  const struct {
    const char* what;
    Value value;
    double expected;
  } cases[] = {
      {"player_speed_max", [](const HeteroType& t) { return t.playerSpeedMax; }, 1.05},
      {"stamina_inc_max", [](const HeteroType& t) { return t.staminaIncMax; }, 45},
      {"player_decay", [](const HeteroType& t) { return t.playerDecay; }, 0.4},
      {"inertia_moment", [](const HeteroType& t) { return t.inertiaMoment; }, 5},
      {"dash_power_rate", [](const HeteroType& t) { return t.dashPowerRate; }, 0.006},
      {"player_size", [](const HeteroType& t) { return t.playerSize; }, 0.3},
      {"kickable_margin", [](const HeteroType& t) { return t.kickableMargin; }, 0.7},
      {"kick_rand", [](const HeteroType& t) { return t.kickRand; }, 0.1},
      {"extra_stamina 50", [](const HeteroType& t) { return t.extraStamina; }, 50},
      {"effort_max", [](const HeteroType& t) { return t.effortMax; }, 1},
      {"effort_min", [](const HeteroType& t) { return t.effortMin; }, 0.6},
      {"kick_power_rate", [](const HeteroType& t) { return t.kickPowerRate; }, 0.027},
      {"foul_detect_probability", [](const HeteroType& t) { return t.foulDetectProbability; }, 0.5},
      {"catch-area stretch 1", [](const HeteroType& t) { return t.catchAreaLStretch; }, 1},
  };
  const Settings s = currentProfile();
  const Match match(s, paramsFor(s));
  const HeteroType& zero = match.types.get(0);
  for (const auto& c : cases) EXPECT_NEAR(c.value(zero), c.expected, 1e-12) << c.what;
}

// Every drawn type, over many seeds, lies in the current server's ranges
// and keeps each of its trade-offs.
TEST(CurrentPlayerTypesTest, DrawnTypesKeepTheRangesAndTradeOffs) {
  const struct {
    const char* what;
    Value value;
    double lo, hi;
  } ranges[] = {
      {"player_speed_max", [](const HeteroType& t) { return t.playerSpeedMax; }, 1.05, 1.05},
      {"player_decay", [](const HeteroType& t) { return t.playerDecay; }, 0.3, 0.5},
      {"inertia_moment", [](const HeteroType& t) { return t.inertiaMoment; }, 2.5, 7.5},
      {"dash_power_rate", [](const HeteroType& t) { return t.dashPowerRate; }, 0.0048, 0.0068},
      {"stamina_inc_max", [](const HeteroType& t) { return t.staminaIncMax; }, 40.2, 52.2},
      {"player_size", [](const HeteroType& t) { return t.playerSize; }, 0.3, 0.3},
      {"kickable_margin", [](const HeteroType& t) { return t.kickableMargin; }, 0.6, 0.8},
      {"kick_rand", [](const HeteroType& t) { return t.kickRand; }, 0, 0.2},
      {"extra_stamina", [](const HeteroType& t) { return t.extraStamina; }, 50, 100},
      {"effort_max", [](const HeteroType& t) { return t.effortMax; }, 0.8, 1},
      {"effort_min", [](const HeteroType& t) { return t.effortMin; }, 0.4, 0.6},
      {"kick_power_rate", [](const HeteroType& t) { return t.kickPowerRate; }, 0.027, 0.027},
      {"foul_detect_probability", [](const HeteroType& t) { return t.foulDetectProbability; }, 0.5, 0.5},
      {"catch-area stretch", [](const HeteroType& t) { return t.catchAreaLStretch; }, 1, 1.3},
  };
  // Each residual is 0 when the trade-off holds, up to the rounding of both
  // values to six decimals: 0.5e-6 (1 + |factor|).
  const struct {
    const char* what;
    Value residual;
    double factor;
  } tradeOffs[] = {
      {"inertia_moment = 5 + 25 (decay - 0.4)",
       [](const HeteroType& t) { return t.inertiaMoment - (5 + 25 * (t.playerDecay - 0.4)); }, 25},
      {"stamina_inc_max = 45 - 6000 (dash_power_rate - 0.006)",
       [](const HeteroType& t) { return t.staminaIncMax - (45 - 6000 * (t.dashPowerRate - 0.006)); }, 6000},
      {"kick_rand = 0.1 + (kickable_margin - 0.7)",
       [](const HeteroType& t) { return t.kickRand - (0.1 + (t.kickableMargin - 0.7)); }, 1},
      {"effort_max = 1 - 0.004 (extra_stamina - 50)",
       [](const HeteroType& t) { return t.effortMax - (1 - 0.004 * (t.extraStamina - 50)); }, 0.004},
      {"effort_min = 0.6 - 0.004 (extra_stamina - 50)",
       [](const HeteroType& t) { return t.effortMin - (0.6 - 0.004 * (t.extraStamina - 50)); }, 0.004},
  };
  const Params params = currentParams();
  std::vector<double> lowest(std::size(ranges), 1e9), highest(std::size(ranges), -1e9);
  double slowest = 1e9, fastest = -1e9;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const std::vector<HeteroType> types = drawTypes(params, static_cast<std::uint64_t>(seed));
    ASSERT_EQ(types.size(), static_cast<std::size_t>(kTypes));
    for (int i = 1; i < kTypes; ++i) {
      const HeteroType& t = types[static_cast<std::size_t>(i)];
      SCOPED_TRACE("seed " + std::to_string(seed) + " type " + std::to_string(i));
      EXPECT_EQ(t.id, i);
      for (std::size_t r = 0; r < std::size(ranges); ++r) {
        const double v = ranges[r].value(t);
        EXPECT_GE(v, ranges[r].lo - kTol) << ranges[r].what;
        EXPECT_LE(v, ranges[r].hi + kTol) << ranges[r].what;
        lowest[r] = std::min(lowest[r], v);
        highest[r] = std::max(highest[r], v);
      }
      for (const auto& c : tradeOffs) EXPECT_NEAR(c.residual(t), 0, 0.5e-6 * (1 + c.factor) + 1e-12) << c.what;
      // the real top speed lies strictly within the window
      const double top = topSpeed(t);
      EXPECT_GT(top, 0.75) << "top speed";
      EXPECT_LT(top, 1.05) << "top speed";
      slowest = std::min(slowest, top);
      fastest = std::max(fastest, top);
    }
  }
  // The draws spread over each range (3400 types): within a tenth of it
  // from both ends of every range that is not a single value.
  for (std::size_t r = 0; r < std::size(ranges); ++r) {
    const double width = ranges[r].hi - ranges[r].lo;
    EXPECT_LT(lowest[r], ranges[r].lo + 0.1 * width + kTol) << ranges[r].what;
    EXPECT_GT(highest[r], ranges[r].hi - 0.1 * width - kTol) << ranges[r].what;
  }
  EXPECT_LT(slowest, 0.78);
  EXPECT_GT(fastest, 1.02);
}

// The first trial of type 1, drawn by hand in the current server's order:
// decay, the later dash rate, kickable margin, extra stamina, stretch (the
// ranges with min == max draw nothing). For the first seed whose trial lies
// in the speed window, type 1 is that trial.
TEST(CurrentPlayerTypesTest, TheTradeOffsAreDrawnInTheServersOrder) {
  const Params params = currentParams();
  int checked = 0;
  for (std::uint64_t seed = 1; seed <= 50 && checked < 3; ++seed) {
    Rng rng(seed);
    const double decay = rng.uniform(-0.1, 0.1);
    const double dash = rng.uniform(-0.0012, 0.0008);
    const double kick = rng.uniform(-0.1, 0.1);
    const double extra = rng.uniform(0, 50);
    const double stretch = rng.uniform(1.0, 1.3);
    const double top = 100 * (0.006 + dash) * (1 - 0.004 * extra) / (1 - (0.4 + decay));
    if (!(top > 0.75 && top < 1.05)) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    ++checked;
    const HeteroType t = drawTypes(params, seed, 2)[1];
    EXPECT_NEAR(t.playerDecay, 0.4 + decay, 1e-6);
    EXPECT_NEAR(t.dashPowerRate, 0.006 + dash, 1e-6);
    EXPECT_NEAR(t.kickableMargin, 0.7 + kick, 1e-6);
    EXPECT_NEAR(t.extraStamina, 50 + extra, 1e-6);
    EXPECT_NEAR(t.catchAreaLStretch, stretch, 1e-6);
  }
  EXPECT_EQ(checked, 3);
}

// A trial out of the window is drawn again, wholly; after 1000 failed
// trials (five draws each) the type gets the defaults.
TEST(CurrentPlayerTypesTest, AWindowNoTrialMeetsFallsBackToTheDefaults) {
  Params params = currentParams();
  params.set("player_speed_max_min", 2.0);  // no type reaches that
  Rng rng(5);
  const PlayerTypeTable table(params, 3, rng, TypeRules::CurrentServer);
  Rng counted(5);
  for (int i = 0; i < 2 * PlayerTypeTable::kMaxTrials * 5; ++i) counted.uniform(0, 1);
  EXPECT_EQ(rng.uniform(0, 1), counted.uniform(0, 1)) << "two types of 1000 trials of five draws";
  for (int i = 1; i < 3; ++i) {
    const HeteroType& t = table.get(i);
    EXPECT_EQ(t.id, i);
    EXPECT_DOUBLE_EQ(t.playerDecay, 0.4);
    EXPECT_DOUBLE_EQ(t.dashPowerRate, 0.006);
    EXPECT_DOUBLE_EQ(t.extraStamina, 50);
    EXPECT_DOUBLE_EQ(t.catchAreaLStretch, 1);
  }
}

TEST(CurrentPlayerTypesTest, TheSameSeedDrawsTheSameTypes) {
  const Params params = currentParams();
  const std::vector<HeteroType> a = drawTypes(params, 11), b = drawTypes(params, 11), c = drawTypes(params, 12);
  bool anyDiffers = false;
  for (int i = 0; i < kTypes; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    EXPECT_EQ(a[k].playerDecay, b[k].playerDecay);
    EXPECT_EQ(a[k].catchAreaLStretch, b[k].catchAreaLStretch);
    anyDiffers = anyDiffers || a[k].playerDecay != c[k].playerDecay;
  }
  EXPECT_TRUE(anyDiffers);
}

// The classic profile keeps its own types: type 0 without extra stamina,
// no stretch.
TEST(CurrentPlayerTypesTest, TheClassicProfileKeepsItsTypes) {
  Settings s;
  const Match match(s, paramsFor(s));
  EXPECT_DOUBLE_EQ(match.types.get(0).extraStamina, 0);
  for (int i = 0; i < match.types.size(); ++i) EXPECT_DOUBLE_EQ(match.types.get(i).catchAreaLStretch, 1) << i;
  EXPECT_EQ(match.types.message(1).find("stretch"), std::string::npos);
}

}  // namespace
