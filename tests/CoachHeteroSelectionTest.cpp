// Tests of the coach's ranking of the heterogeneous player types: the
// statistics of a type, the ranking on fixed type tables, ties, and types
// whose statistics cannot be ranked.
//
// The expected values are worked out from the ranking rule:
//   A  = effort max * 100 * dash power rate
//   top speed = A / (1 - decay), capped at 1.2
//   c  = 1 - (1 - decay) * 1.2 / A
//   start cycles = ceil(log10 c / log10 decay) when c > 0.0001,
//                  else (1.2 - A (1 - decay^5) / (1 - decay)) * 20 + 10
//   stamina lost = (1 - decay) * top speed / (effort max * dash power rate)
//                  - stamina inc max
//   score of a type faster than 1.15 =
//       (SCmax - SC) / (SCmax - SCmin) + 0.03 (SLmax - SL) / (SLmax - SLmin)
//     + 0.005 (KRmax - KR) / (KRmax - KRmin)
//     + 0.003 (KM - KMmin) / (KMmax - KMmin)
//   any other type: 0.01 for type 0, 0 for the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BasicCoach.h"
#include "ServerLikePlayerTypes.h"
#include "ServerSettings.h"
#include "heterselection.h"

// The coach's one selection, which the coach program defines and
// BasicCoach uses (the type assignment below links BasicCoach).
HeteroPlayerSelection sel;

namespace
{

const double EPS = 1e-9;

HeteroPlayerSettings makeType(double dDashPowerRate, double dPlayerDecay,
                              double dStaminaIncMax, double dKickableMargin,
                              double dKickRand, double dEffortMax = 1.0)
{
  HeteroPlayerSettings pt;
  pt.dDashPowerRate  = dDashPowerRate;
  pt.dPlayerDecay    = dPlayerDecay;
  pt.dStaminaIncMax  = dStaminaIncMax;
  pt.dKickableMargin = dKickableMargin;
  pt.dKickRand       = dKickRand;
  pt.dEffortMax      = dEffortMax;
  return pt;
}

// The default type's speed parameters with the kickable margin 0.7 and the
// kick noise 0.1: A 0.6, top speed 1.0 (slow), start cycles 14.2048 (cannot
// reach 1.2), stamina lost 55.
HeteroPlayerSettings defaultType()
{
  return makeType(0.006, 0.4, 45, 0.7, 0.1);
}

// A 0.8, top speed 1.2 (capped from 1.4545), c 0.175, start cycles
// ceil(2.18) = 3, stamina lost 0.55 * 1.2 / 0.008 - 40 = 42.5.
HeteroPlayerSettings fastType(double dStaminaIncMax = 40,
                              double dKickableMargin = 0.7,
                              double dKickRand = 0.1)
{
  return makeType(0.008, 0.45, dStaminaIncMax, dKickableMargin, dKickRand);
}

void addTypes(HeteroPlayerSelection &sel,
              const std::vector<HeteroPlayerSettings> &types)
{
  for (std::size_t i = 0; i < types.size(); i++)
  {
    const HeteroPlayerSettings &pt = types[i];
    ASSERT_TRUE(sel.addPlayerParam(static_cast<int>(i), pt.dEffortMax,
                                   pt.dDashPowerRate, pt.dPlayerDecay,
                                   pt.dStaminaIncMax, pt.dKickableMargin,
                                   pt.dKickRand));
  }
}

struct Ranked
{
  int    iType;
  double dScore;
};

// Ranks the table and compares the ranking; returns what was written on
// stdout.
std::string expectRanking(const std::vector<HeteroPlayerSettings> &types,
                          const std::vector<Ranked> &expected)
{
  HeteroPlayerSelection sel;
  addTypes(sel, types);
  testing::internal::CaptureStdout();
  const bool bRanked = sel.doSelection();
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(bRanked);
  EXPECT_EQ(sel._weights.size(), expected.size());
  for (std::size_t i = 0; i < expected.size() && i < sel._weights.size(); i++)
  {
    SCOPED_TRACE("rank " + std::to_string(i));
    EXPECT_EQ(sel._weights[i].first, expected[i].iType);
    EXPECT_TRUE(std::isfinite(sel._weights[i].second));
    EXPECT_NEAR(sel._weights[i].second, expected[i].dScore, EPS);
  }
  return strOut;
}

// The type numbers of the "Type: %d Weight: ..." lines, in their order.
std::vector<int> rankingLines(const std::string &strOut)
{
  std::vector<int>   types;
  std::istringstream in(strOut);
  std::string        strLine;
  while (std::getline(in, strLine))
  {
    const std::size_t iPos = strLine.find(" Weight: ");
    if (strLine.compare(0, 6, "Type: ") == 0 && iPos != std::string::npos)
      types.push_back(std::stoi(strLine.substr(6, iPos - 6)));
  }
  return types;
}

} // namespace

// ---------------------------------------------------------------------------
// Statistics of one type
// ---------------------------------------------------------------------------

TEST(HeteroSelectionStatistics, DerivedFromTheTypeParameters)
{
  const struct
  {
    const char          *strName;
    HeteroPlayerSettings pt;
    double dSpeedMax, dStartCyc, dStaminaLost;
  } cases[] = {
    // cannot reach 1.2: (1.2 - 0.6 (1 - 0.4^5) / 0.6) * 20 + 10
    {"default type", defaultType(), 1.0, 14.2048, 55.0},
    {"capped fast type", fastType(), 1.2, 3.0, 42.5},
    // A 0.7, 0.7 / 0.55 = 1.2727 capped; c = 1 - 0.55 * 1.2 / 0.7 = 0.05714,
    // log10 c / log10 0.45 = 3.58; stamina 0.66 / 0.007 - 45 = 49.2857
    {"four start cycles", makeType(0.007, 0.45, 45, 0.7, 0.1), 1.2, 4.0,
     0.66 / 0.007 - 45},
    // raw top speed exactly 1.2: c = 0, so the penalty 24 * 0.5^5 + 10;
    // stamina 0.5 * 1.2 / 0.006 - 45 = 55
    {"raw top speed 1.2", makeType(0.006, 0.5, 45, 0.7, 0.1), 1.2, 10.75,
     55.0},
    // effort max 0.8: A 0.48, top 0.48 / 0.6 = 0.8; after five dashes
    // 0.8 (1 - 0.01024) = 0.791808, so (1.2 - 0.791808) * 20 + 10;
    // stamina 0.6 * 0.8 / 0.0048 - 45 = 55
    {"effort max 0.8", makeType(0.006, 0.4, 45, 0.7, 0.1, 0.8), 0.8,
     18.16384, 55.0},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.strName);
    HeteroPlayerSelection sel;
    ASSERT_TRUE(sel.addPlayerParam(0, c.pt.dEffortMax, c.pt.dDashPowerRate,
                                   c.pt.dPlayerDecay, c.pt.dStaminaIncMax,
                                   c.pt.dKickableMargin, c.pt.dKickRand));
    ASSERT_EQ(sel._absSpeedMax.size(), 1u);
    EXPECT_NEAR(sel._absSpeedMax[0], c.dSpeedMax, EPS);
    EXPECT_NEAR(sel._playerStartCyc[0], c.dStartCyc, 1e-6);
    EXPECT_NEAR(sel._staminaLost[0], c.dStaminaLost, 1e-6);
    EXPECT_DOUBLE_EQ(sel._kickableMargin[0], c.pt.dKickableMargin);
    EXPECT_DOUBLE_EQ(sel._kickableMarginInverse[0],
                     1.0 / c.pt.dKickableMargin);
    EXPECT_DOUBLE_EQ(sel._kickRand[0], c.pt.dKickRand);
    EXPECT_TRUE(sel._weights.empty());
  }
}

TEST(HeteroSelectionStatistics, TypesOutOfOrderOrRangeAreRefused)
{
  HeteroPlayerSelection sel;
  const HeteroPlayerSettings pt = defaultType();
  const auto add = [&](int iType) {
    return sel.addPlayerParam(iType, pt.dEffortMax, pt.dDashPowerRate,
                              pt.dPlayerDecay, pt.dStaminaIncMax,
                              pt.dKickableMargin, pt.dKickRand);
  };
  const struct
  {
    int         iType;
    bool        bAdded;
    const char *strMessage;  // on stderr when refused
  } steps[] = {
    {-1, false, "type -1 refused: type 0 is the next to add"},
    {1, false, "type 1 refused: type 0 is the next to add"},
    {0, true, ""},
    {0, false, "type 0 refused: type 1 is the next to add"},
    {1, true, ""}, {2, true, ""}, {3, true, ""}, {4, true, ""},
    {5, true, ""}, {6, true, ""},
    {7, false, "type 7 refused: all 7 types are added"},
    {0, false, "type 0 refused: all 7 types are added"},
  };
  for (const auto &s : steps)
  {
    SCOPED_TRACE(s.iType);
    testing::internal::CaptureStderr();
    EXPECT_EQ(add(s.iType), s.bAdded);
    const std::string strErr = testing::internal::GetCapturedStderr();
    if (s.bAdded)
      EXPECT_EQ(strErr, "");
    else
      EXPECT_EQ(strErr, std::string("(HeteroPlayerSelection::addPlayerParam) ") +
                            s.strMessage + "\n");
  }
  EXPECT_EQ(sel._absSpeedMax.size(), 7u);
  EXPECT_EQ(sel._kickableMarginInverse.size(), 7u);
}

TEST(HeteroSelectionStatistics, RankingNeedsAllSevenTypes)
{
  HeteroPlayerSelection sel;
  addTypes(sel, {fastType(), defaultType(), defaultType()});
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(sel.doSelection());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(HeteroPlayerSelection::doSelection) only 3 of 7 types added; "
            "no ranking\n");
  EXPECT_TRUE(sel._weights.empty());
}

// ---------------------------------------------------------------------------
// Ranking
// ---------------------------------------------------------------------------

TEST(HeteroSelectionRanking, NoFastTypeRanksTypeZeroFirst)
{
  // top speeds 1.0 and 0.66 / 0.6 = 1.1: none faster than 1.15
  const HeteroPlayerSettings slower = makeType(0.0066, 0.4, 45, 0.8, 0.05);
  const std::string strOut = expectRanking(
      {defaultType(), defaultType(), slower, defaultType(), slower,
       defaultType(), defaultType()},
      {{0, 0.01}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});

  // every slow type but type 0 is reported, then the ranking
  std::ostringstream expected;
  const double dSpeeds[] = {1.0, 1.1, 1.0, 1.1, 1.0, 1.0};
  for (int i = 1; i <= 6; i++)
    expected << "Type: " << i << " Limit Speed:" << dSpeeds[i - 1]
             << " < 1.15, weights = 0.0\n";
  expected << "Type: 0 Weight: 0.01\n";
  for (int i = 1; i <= 6; i++)
    expected << "Type: " << i << " Weight: 0\n";
  EXPECT_EQ(strOut, expected.str());
}

TEST(HeteroSelectionRanking, WeightsOrderTheStatistics)
{
  // statistics (start cycles, stamina lost, kick noise, kickable margin):
  //   0 default   14.2048  55       0.1   0.7   slow: 0.01
  //   1 fast       3       42.5     0.1   0.7
  //   2 fast       3       47.5     0.1   0.7   (stamina inc 35)
  //   3 A 0.7      4       49.2857  0.1   0.7
  //   4 fast       3       42.5     0.05  0.7
  //   5 fast       3       42.5     0.1   0.9
  //   6 as 2
  // ranges: SC 3 .. 14.2048, SL 42.5 .. 55, KR 0.05 .. 0.1, KM 0.7 .. 0.9
  //   1: 1 + 0.03                         = 1.03
  //   2: 1 + 0.03 * 7.5 / 12.5            = 1.018
  //   3: 10.2048 / 11.2048 + 0.03 * 5.7142857 / 12.5
  //   4: 1 + 0.03 + 0.005                 = 1.035
  //   5: 1 + 0.03 + 0.003                 = 1.033
  // types 2 and 6 tie and keep their order of type number
  const double dScore3 = 10.2048 / 11.2048 + 0.03 * (55 - (0.66 / 0.007 - 45)) /
                                                 12.5;
  const std::string strOut = expectRanking(
      {defaultType(), fastType(), fastType(35),
       makeType(0.007, 0.45, 45, 0.7, 0.1), fastType(40, 0.7, 0.05),
       fastType(40, 0.9, 0.1), fastType(35)},
      {{4, 1.035}, {5, 1.033}, {1, 1.03}, {2, 1.018}, {6, 1.018},
       {3, dScore3}, {0, 0.01}});
  EXPECT_EQ(rankingLines(strOut), (std::vector<int>{4, 5, 1, 2, 6, 3, 0}));
  EXPECT_NE(strOut.find("Type: 4 Weight: 1.035\n"), std::string::npos);
  // only slow types other than type 0 get the speed line
  EXPECT_EQ(strOut.find("Limit Speed:"), std::string::npos);
}

TEST(HeteroSelectionRanking, FastTypeWorstInEverythingRanksBelowTypeZero)
{
  // type 1: A 0.1175, decay 0.9: top speed 1.175 (fast, not capped); after
  // five dashes 1.175 (1 - 0.9^5) = 0.48117, start cycles 24.3765, the most;
  // stamina lost 100 - 30 = 70, the most; margin 0.6, the least; noise 0.2,
  // the most: every term is 0.
  // type 2 is the best in everything: 1 + 0.03 + 0.005 + 0.003.
  expectRanking({defaultType(), makeType(0.001175, 0.9, 30, 0.6, 0.2),
                 fastType(40, 0.8, 0.05), defaultType(), defaultType(),
                 defaultType(), defaultType()},
                {{2, 1.038}, {0, 0.01}, {1, 0}, {3, 0}, {4, 0}, {5, 0},
                 {6, 0}});
}

TEST(HeteroSelectionRanking, StatisticsEqualForAllTypesScoreNothing)
{
  // all kickable margins 0.7: that term adds 0 (not 0 / 0), so types 1 and 5
  // tie at 1.03
  const double dScore3 = 10.2048 / 11.2048 + 0.03 * (55 - (0.66 / 0.007 - 45)) /
                                                 12.5;
  expectRanking({defaultType(), fastType(), fastType(35),
                 makeType(0.007, 0.45, 45, 0.7, 0.1), fastType(40, 0.7, 0.05),
                 fastType(), fastType(35)},
                {{4, 1.035}, {1, 1.03}, {5, 1.03}, {2, 1.018}, {6, 1.018},
                 {3, dScore3}, {0, 0.01}});

  // seven equal fast types: every range is empty, every score 0, the
  // ranking the order of type number
  const HeteroPlayerSettings pt = fastType();
  expectRanking({pt, pt, pt, pt, pt, pt, pt},
                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
}

TEST(HeteroSelectionRanking, TypesWithoutFiniteStatisticsAreNotRanked)
{
  // type 3 with decay 1: top speed 0.7 / 0 capped at 1.2, c = 1 and start
  // cycles 0 / 0; type 5 with dash power rate 0: A 0, top speed 0 and
  // stamina lost 0 / 0. Both are left out of the ranges, so the others
  // score as in WeightsOrderTheStatistics without type 3 and 5:
  //   SC 3 .. 14.2048, SL 42.5 .. 55, KR 0.05 .. 0.1, KM all 0.7.
  testing::internal::CaptureStderr();
  expectRanking({defaultType(), fastType(), fastType(35),
                 makeType(0.007, 1.0, 45, 0.7, 0.1), fastType(40, 0.7, 0.05),
                 makeType(0.0, 0.4, 45, 0.7, 0.1), fastType(35)},
                {{4, 1.035}, {1, 1.03}, {2, 1.018}, {6, 1.018}, {0, 0.01},
                 {3, 0}, {5, 0}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(HeteroPlayerSelection::doSelection) type 3 has statistics that "
            "are not finite; scored 0\n");
}

TEST(HeteroSelectionRanking, PlayerTypeWeightsOrderByDescendingScore)
{
  const PlayerTypeWeights high(5, 0.9), low(1, 0.2), same(2, 0.2);
  EXPECT_TRUE(high < low);
  EXPECT_FALSE(low < high);
  EXPECT_FALSE(low < same);
  EXPECT_FALSE(same < low);
}

TEST(HeteroSelectionRanking, SecondRankingAppendsSevenMoreEntries)
{
  HeteroPlayerSelection sel;
  addTypes(sel, {defaultType(), fastType(), defaultType(), defaultType(),
                 defaultType(), defaultType(), defaultType()});
  testing::internal::CaptureStdout();
  EXPECT_TRUE(sel.doSelection());
  EXPECT_TRUE(sel.doSelection());
  const std::string strOut = testing::internal::GetCapturedStdout();
  ASSERT_EQ(sel._weights.size(), 14u);
  // type 1 scores 1 + 0.03 = 1.03 (no noise or margin range) both times
  EXPECT_EQ(sel._weights[0].first, 1);
  EXPECT_EQ(sel._weights[1].first, 1);
  EXPECT_NEAR(sel._weights[1].second, 1.03, EPS);
  EXPECT_EQ(sel._weights[2].first, 0);
  EXPECT_EQ(sel._weights[3].first, 0);
}

// ---------------------------------------------------------------------------
// The speed limit on a slower server, and more types
// ---------------------------------------------------------------------------

TEST(HeteroSelectionSpeed, TargetAndLimitFollowASlowerServer)
{
  const struct
  {
    double dServerSpeedMax;
    double dTarget;
    double dLimit;
  } cases[] = {
      {1.2, 1.2, 1.15},          // the values the ranking was made for
      {1.5, 1.2, 1.15},          // a faster server changes nothing
      {1.05, 1.05, 1.00625},     // 1.05 * 1.15 / 1.2
      {0.0, 1.2, 1.15},          // refused: not positive
  };
  for (const auto &c : cases)
  {
    HeteroPlayerSelection sel;
    sel.setServerSpeedMax(c.dServerSpeedMax);
    EXPECT_NEAR(sel.getSpeedTarget(), c.dTarget, EPS) << c.dServerSpeedMax;
    EXPECT_NEAR(sel.getSpeedLimit(), c.dLimit, EPS) << c.dServerSpeedMax;
  }
}

TEST(HeteroSelectionSpeed, OnASlowerServerTheFastTypesAreStillChosen)
{
  // With player_speed_max 1.05 the default type's 1.0 stays below the
  // limit 1.00625; a type with A 0.62 and decay 0.4 (top speed 1.033) and
  // one with A 0.65 and decay 0.38 (1.048) pass. Type 2 needs 1 - 0.6 *
  // 1.05 / 0.62 < 0.0001: the penalty cycles (1.05 - 0.62 * (1 - 0.4^5) /
  // 0.6) * 20 + 10; type 3 reaches 1.05 neither.
  HeteroPlayerSelection sel;
  ASSERT_TRUE(sel.setServerSpeedMax(1.05));
  addTypes(sel, {defaultType(), defaultType(), makeType(0.0062, 0.4, 45, 0.7, 0.1),
                 makeType(0.0065, 0.38, 45, 0.7, 0.1), defaultType(),
                 defaultType(), defaultType()});
  EXPECT_NEAR(sel._absSpeedMax[2], 0.62 / 0.6, EPS);
  EXPECT_NEAR(sel._playerStartCyc[2],
              (1.05 - 0.62 * (1 - std::pow(0.4, 5)) / 0.6) * 20 + 10, EPS);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(sel.doSelection());
  const std::string strOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(sel._weights[0].first, 3);
  EXPECT_EQ(sel._weights[1].first, 2);
  EXPECT_EQ(sel._weights[2].first, 0);
  EXPECT_NE(strOut.find("Type: 1 Limit Speed:1 < 1.00625, weights = 0.0"),
            std::string::npos)
      << strOut;
}

TEST(HeteroSelectionSpeed, EighteenTypesAreRankedWhenAnnounced)
{
  HeteroPlayerSelection sel;
  ASSERT_TRUE(sel.setNrTypes(18));
  std::vector<HeteroPlayerSettings> types(18, defaultType());
  types[17] = fastType();
  addTypes(sel, types);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sel.addPlayerParam(18, 1, 0.006, 0.4, 45, 0.7, 0.1));
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(sel.doSelection());
  const std::string strOut = testing::internal::GetCapturedStdout();
  ASSERT_EQ(sel._weights.size(), 18u);
  EXPECT_EQ(sel._weights[0].first, 17);
  EXPECT_EQ(rankingLines(strOut).size(), 18u);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(sel.setNrTypes(7));  // types already added
  EXPECT_FALSE(HeteroPlayerSelection().setNrTypes(101));
  testing::internal::GetCapturedStderr();
}

// ---------------------------------------------------------------------------
// Types as the current server draws them: player_speed_max 1.05, 18 types,
// every top speed within (0.75, 1.05), so that none reaches the target
// speed and the start cycles are the penalty 10 + 20 (1.05 - the speed
// after five full dashes).
// ---------------------------------------------------------------------------

namespace
{

const unsigned NR_SEEDS = 200;

double speedAfterFiveDashes(const HeteroPlayerSettings &pt)
{
  return server_like_types::topSpeed(pt) * (1 - std::pow(pt.dPlayerDecay, 5));
}

// The types of one seed, ranked as the coach ranks them on that server.
void rankServerLike(const std::vector<HeteroPlayerSettings> &types,
                    HeteroPlayerSelection &sel)
{
  ASSERT_TRUE(sel.setNrTypes(static_cast<int>(types.size())));
  ASSERT_TRUE(sel.setServerSpeedMax(server_like_types::SPEED_MAX));
  addTypes(sel, types);
  testing::internal::CaptureStdout();
  const bool bRanked = sel.doSelection();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(bRanked);
}

} // namespace

TEST(HeteroSelectionServerLikeTypes, TheFastTypesRankFirstByTheirAcceleration)
{
  unsigned iSeedsWithFastTypes = 0;
  for (unsigned iSeed = 1; iSeed <= NR_SEEDS; iSeed++)
  {
    SCOPED_TRACE("seed " + std::to_string(iSeed));
    const std::vector<HeteroPlayerSettings> types =
      server_like_types::draw(iSeed);
    HeteroPlayerSelection sel;
    rankServerLike(types, sel);
    ASSERT_EQ(sel._weights.size(), types.size());

    double dFewestFast = 1e9, dMost = -1e9, dFewest = 1e9;
    bool   bAnyFast    = false;
    for (std::size_t i = 0; i < types.size(); i++)
    {
      const double dStart = sel._playerStartCyc[i];
      EXPECT_NEAR(dStart, 10 + 20 * (1.05 - speedAfterFiveDashes(types[i])),
                  1e-9);
      dMost   = std::max(dMost, dStart);
      dFewest = std::min(dFewest, dStart);
      if (sel._absSpeedMax[i] > sel.getSpeedLimit())
      {
        bAnyFast    = true;
        dFewestFast = std::min(dFewestFast, dStart);
      }
    }
    iSeedsWithFastTypes += bAnyFast ? 1 : 0;

    // type 0 comes first exactly when no type is fast; the types before it
    // are fast, the first of them within the other statistics' weights
    // (0.038 of the start cycles' range) of the fewest start cycles
    std::size_t iTypeZeroAt = 0;
    while (sel._weights[iTypeZeroAt].first != 0)
    {
      const int iType = sel._weights[iTypeZeroAt].first;
      EXPECT_GT(sel._absSpeedMax[iType], sel.getSpeedLimit()) << iType;
      iTypeZeroAt++;
    }
    EXPECT_EQ(iTypeZeroAt == 0, !bAnyFast);
    if (bAnyFast && iTypeZeroAt > 0)
    {
      EXPECT_LE(sel._playerStartCyc[sel._weights[0].first],
                dFewestFast + 0.038 * (dMost - dFewest) + 1e-9);
    }
    for (std::size_t i = 1; i < sel._weights.size(); i++)
      EXPECT_GE(sel._weights[i - 1].second, sel._weights[i].second);
  }
  // most seeds offer a type to choose
  EXPECT_GT(iSeedsWithFastTypes, NR_SEEDS / 2);
}

// With pt_max 1 (the current server's) type 0 has no room beside the
// goalkeeper: every field player gets a type of its own, the fast ones by
// their ranking, then the quickest of the rest.
TEST(HeteroSelectionServerLikeTypes,
     PlayersWhoCannotKeepTypeZeroGetTheQuickestOfTheRest)
{
  for (unsigned iSeed = 1; iSeed <= NR_SEEDS; iSeed++)
  {
    SCOPED_TRACE("seed " + std::to_string(iSeed));
    const std::vector<HeteroPlayerSettings> types =
      server_like_types::draw(iSeed);
    HeteroPlayerSelection sel;
    rankServerLike(types, sel);
    const std::vector<PlayerTypeWeights> order = sel.getAssignmentOrder();

    // the ranking itself up to type 0, then the same types reordered
    ASSERT_EQ(order.size(), sel._weights.size());
    std::size_t iTypeZeroAt = 0;
    while (sel._weights[iTypeZeroAt].first != 0)
      iTypeZeroAt++;
    for (std::size_t i = 0; i <= iTypeZeroAt; i++)
      EXPECT_EQ(order[i].first, sel._weights[i].first);
    std::multiset<int> ranked, reordered;
    for (std::size_t i = 0; i < order.size(); i++)
    {
      ranked.insert(sel._weights[i].first);
      reordered.insert(order[i].first);
    }
    EXPECT_EQ(ranked, reordered);

    const std::vector<std::pair<int, int>> changes =
      BasicCoach::getTypeAssignment(order, 1);
    ASSERT_EQ(changes.size(), 10u);
    std::set<int> given;
    for (const std::pair<int, int> &change : changes)
    {
      EXPECT_NE(change.second, 0);
      given.insert(change.second);
    }
    EXPECT_EQ(given.size(), 10u);
    for (std::size_t i = 0; i < iTypeZeroAt && i < 10; i++)
      EXPECT_EQ(given.count(sel._weights[i].first), 1u)
        << "fast type " << sel._weights[i].first << " not given";

    // no type left unused is quicker over five dashes than a slow one given
    double dSlowestGiven = 1e9, dQuickestLeft = -1e9;
    for (int iType = 1; iType < static_cast<int>(types.size()); iType++)
    {
      const double dSpeed = speedAfterFiveDashes(types[iType]);
      if (given.count(iType) == 0)
        dQuickestLeft = std::max(dQuickestLeft, dSpeed);
      else if (!(sel._absSpeedMax[iType] > sel.getSpeedLimit()))
        dSlowestGiven = std::min(dSlowestGiven, dSpeed);
    }
    EXPECT_GE(dSlowestGiven, dQuickestLeft);
  }
}

TEST(HeteroSelectionServerLikeTypes, TheHelperDrawsWithinTheServersWindow)
{
  for (unsigned iSeed = 1; iSeed <= NR_SEEDS; iSeed++)
  {
    const std::vector<HeteroPlayerSettings> types =
      server_like_types::draw(iSeed);
    ASSERT_EQ(types.size(), 18u);
    EXPECT_DOUBLE_EQ(types[0].dExtraStamina, 50);
    for (std::size_t i = 1; i < types.size(); i++)
    {
      const HeteroPlayerSettings &pt = types[i];
      EXPECT_GT(server_like_types::topSpeed(pt), 0.75);
      EXPECT_LT(server_like_types::topSpeed(pt), 1.05);
      EXPECT_NEAR(pt.dStaminaIncMax, 45 - 6000 * (pt.dDashPowerRate - 0.006),
                  1e-9);
      EXPECT_NEAR(pt.dEffortMax, 1 - 0.004 * (pt.dExtraStamina - 50), 1e-9);
      EXPECT_NEAR(pt.dKickRand, 0.1 + (pt.dKickableMargin - 0.7), 1e-9);
    }
  }
}
