// The parameter table, its messages, the number formatting and the
// settings from the command line and from settings files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <vector>

#include "Params.h"
#include "SExpr.h"
#include "Settings.h"
#include "TextFormat.h"

using namespace standin;

namespace {

// Pairs what the program writes or reads as text with the values behind it. The table tests render
// a Params through message() and search the result, with keysOf pulling the numeric keys back out,
// or try setText with good and bad values and read the table afterwards. The distance test sends a
// quantised value through its text form and back through distanceRange. The reader and option
// tests feed whole inputs to the parsers and expect either the parsed values or a refusal with a
// reason in err. Each test builds its own objects, so none depends on another having run.
std::vector<std::string> keysOf(const std::string& message) {
  std::vector<std::string> keys;
  // Only a lower-case name followed by a plain number matches. The message's own head and entries
  // with quoted text are therefore skipped, and a key with a digit or a value in exponent form
  // would be missing from the count.
  const std::regex entry("\\(([a-z_]+) (-?[0-9.]+)\\)");
  for (auto it = std::sregex_iterator(message.begin(), message.end(), entry); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1]);
  return keys;
}

TEST(ParamsTest, ServerParamHoldsAllKeysInAlphabeticalOrder) {
  const Params p;
  const std::string m = p.message(ParamGroup::Server, 9.3);
  ASSERT_EQ(m.rfind("(server_param (", 0), 0u);
  const std::vector<std::string> keys = keysOf(m);
  EXPECT_EQ(keys.size(), 92u);
  // Equal neighbours still count as sorted, so a key sent twice would show up only in the count
  // above.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (const char* k : {"olcoach_port", "pen_max_goalie_dist_x", "coach_port", "port", "tackle_exponent",
                        "visible_distance", "quantize_step_l"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
  // The trap of the agent's key search: "coach_port " comes before "port ".
  EXPECT_LT(m.find("(coach_port 6001)"), m.find("(port 6000)"));
  EXPECT_NE(m.find("(goal_width 14.02)"), std::string::npos);
  EXPECT_NE(m.find("(use_offside 1)"), std::string::npos);
  EXPECT_NE(m.find("(minpower -100)"), std::string::npos);
  EXPECT_EQ(keysOf(p.message(ParamGroup::Player, 9.3)).size(), 21u);
  EXPECT_NE(p.message(ParamGroup::Player, 9.3).find("(new_stamina_inc_max_delta_factor -100000)"), std::string::npos);
  // The classic forms are the same for every protocol version.
  EXPECT_EQ(p.message(ParamGroup::Server, 15), m);
}

TEST(ParamsTest, ValuesAreCheckedByKind) {
  Params p;
  std::string err;
  struct Case {
    const char* key;
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {"ball_rand", "0", true},   {"ball_rand", "0.5x", false}, {"half_time", "3.5", false},
      {"use_offside", "off", true}, {"use_offside", "maybe", false}, {"no_such_key", "1", false},
      {"maxpower", "", false},    {"ball_decay", "nan", false},
  };
  for (const Case& c : cases) EXPECT_EQ(p.setText(c.key, c.value, err), c.ok) << c.key << "=" << c.value;
  // The row with 0.5x came after the one that set 0, so this also shows that a refused value
  // leaves the old one: storing the number in front of the x would give 0.5. In the same way
  // use_offside stays off after "maybe".
  EXPECT_DOUBLE_EQ(p.get("ball_rand"), 0.0);
  EXPECT_FALSE(p.getBool("use_offside"));
}

TEST(ParamsTest, TextValuesAreCheckedAndSentQuoted) {
  Params p;
  std::string err;
  const std::string tooLong(Params::kMaxTextLength + 1, 'a');
  // nothing that would end the quote or the entry
  const struct {
    const char* key;
    std::string value;
    bool ok;
  } cases[] = {
      {"landmark_file", "~/fields/a.xml", true}, {"team_l_start", "", true},      {"text_log_dir", "a\"b", false},
      {"text_log_dir", "(port 1)", false},       {"text_log_dir", "a\\b", false}, {"text_log_dir", "tab\there", false},
      {"text_log_dir", tooLong, false},
  };
  for (const auto& c : cases) EXPECT_EQ(p.setText(c.key, c.value, err), c.ok) << c.key << "=" << c.value;
  EXPECT_EQ(p.getText("landmark_file"), "~/fields/a.xml");
  EXPECT_EQ(p.getText("text_log_dir"), "./");  // the refused texts left it as it was
  p.announceCurrentServerKeys(true);
  const std::string m = p.message(ParamGroup::Server, 9.3);
  EXPECT_NE(m.find(" (landmark_file \"~/fields/a.xml\") "), std::string::npos);
  // An empty text is still sent as a pair of quotes, so the entry keeps a value after its key.
  EXPECT_NE(m.find(" (team_l_start \"\") "), std::string::npos);
}

TEST(TextFormatTest, NumbersAreShortAndNeverNegativeZero) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  // A value that rounds to zero loses its minus sign, while -0.04 keeps it at two decimals.
  // Trailing zeros are dropped, and large values stay out of exponent form. The ties 2.75 and
  // 1234567.5 are exact in binary and go up, as both half-to-even and half-away-from-zero would
  // have it.
  const Case cases[] = {
      {12.2000000001, 1, "12.2"}, {5.0, 1, "5"}, {-0.04, 2, "-0.04"}, {-0.00001, 2, "0"},
      {0.006, 6, "0.006"},        {-100, 0, "-100"}, {2.75, 1, "2.8"}, {1234567.5, 0, "1234568"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.v, c.decimals), c.text) << c.v;
}

// The agent's inversion of the distance quantisation: the reported value
// must let it recover an interval that holds the true distance.
void distanceRange(double out, double step, double& lo, double& hi) {
  // The lower edge of the values that round to the same multiple of q as v. The floor of 1e-10
  // keeps the argument of the logarithm positive.
  auto qmin = [](double v, double q) { return std::max(1e-10, q * (std::rint(v / q) - 0.5)); };
  auto qmax = [](double v, double q) { return q * (std::rint(v / q) + 0.5); };
  const double v = out - 1e-10;
  // The two roundings are undone in reverse: first the one to 0.1, then the one of the logarithm.
  // A reported 10 with step 0.1 gives 9.95 and 10.05, whose logarithms both round to 2.3, so the
  // interval runs from exp(2.25) to exp(2.35), about 9.49 to 10.49. The 1e-10 shifts widen it
  // slightly on both sides.
  lo = v < 0 ? 0 : std::exp(qmin(std::log(qmin(v, 0.1)), step));
  hi = std::exp(qmax(std::log(qmax(v + 2e-10, 0.1)), step));
}

TEST(TextFormatTest, QuantisedDistancesBracketTheTruth) {
  for (double step : {0.01, 0.1}) {
    for (double d = 1.01; d < 120; d *= 1.013) {  // the inversion clamps logarithms below 0
      const double q = quantizeDistance(d, step);
      double lo = 0, hi = 0;
      // The value goes through its one-decimal text because that rounding is part of what the
      // inversion has to allow for.
      distanceRange(std::stod(numberText(q, 1)), step, lo, hi);
      EXPECT_LE(lo, d) << d << " step " << step;
      EXPECT_GE(hi, d) << d << " step " << step;
    }
  }
}

TEST(SExprTest, ReadsSequencesOfCommands) {
  std::vector<SNode> out;
  std::string err;
  // Brackets inside the quotes are text and open no list, and the newline at the end is accepted.
  ASSERT_TRUE(SExprReader::readSequence("(turn 30)(say \"a b(c\") (move -10 5.5)\n", out, err));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].head(), "turn");
  EXPECT_TRUE(out[1].items[1].isText());
  EXPECT_EQ(out[1].word(1), "a b(c");
  double v = 0;
  EXPECT_TRUE(out[2].number(2, v));
  EXPECT_DOUBLE_EQ(v, 5.5);
  // Index 0 is the head, a word, and index 7 is past the end. Both are reported by the return
  // value.
  EXPECT_FALSE(out[2].number(0, v));
  EXPECT_FALSE(out[2].number(7, v));
}

TEST(SExprTest, MalformedInputIsRefused) {
  const std::string deep(100, '(');
  // This list of 9002 characters and the one below with 2000 words are both balanced, so it takes
  // a limit on size to refuse them.
  const std::string wide = "(" + std::string(5000, 'a') + std::string(4000, ' ') + ")";
  std::string many = "(";
  for (int i = 0; i < 2000; ++i) many += "a ";
  many += ")";
  for (const std::string& bad : {std::string(""), std::string("   "), std::string("dash 10"), std::string("(dash 10"),
                                 std::string("(dash 10))"), std::string("(say \"open)"), deep,
                                 std::string(9000, '('), wide, many, std::string("(a)\x01")}) {
    std::vector<SNode> out;
    std::string err;
    EXPECT_FALSE(SExprReader::readSequence(bad, out, err)) << bad.substr(0, 40);
    EXPECT_FALSE(err.empty());
  }
}

TEST(OptionsTest, CommandLineAndSettingsFile) {
  const std::string path = ::testing::TempDir() + "standin_settings_" + std::to_string(getpid()) + ".conf";
  {
    std::ofstream f(path);
    // A line may separate key and value by a colon or an equals sign, and sync with nothing after
    // its colon is switched on.
    f << "# a comment\nhalf_time: 50\nseed = 9\nball_rand: 0\nsync:\n";
  }
  Settings s;
  std::string err;
  const std::string cfg = "--config=" + path;
  // An option takes its value from the next argument or after an equals sign. The --no- form takes
  // none, so --player_decay behind it is read as the next option.
  const char* argv[] = {"standin", "--port", "0", "--coach-port", "7001", cfg.c_str(), "--fullstate-l", "1",
                        "--no-auto-kickoff", "--player_decay", "0.5", "--expect-types", "2", "--types-timeout", "12.5"};
  ASSERT_EQ(Options::parse(15, argv, s, err), Options::Result::Run) << err;
  EXPECT_EQ(s.port, 0);
  EXPECT_EQ(s.coachPort, 7001);
  EXPECT_EQ(s.halfTimeCycles, 50);
  EXPECT_EQ(s.seed, 9u);
  EXPECT_TRUE(s.sync);
  EXPECT_TRUE(s.fullstateL);
  EXPECT_FALSE(s.autoKickOff);
  EXPECT_EQ(s.expectTypes, 2);
  EXPECT_DOUBLE_EQ(s.typesTimeoutSec, 12.5);
  // ball_rand from the file and player_decay from the command line are kept in the order they were
  // read. half_time is a table key too, but here it lands in halfTimeCycles and adds no entry.
  ASSERT_EQ(s.params.size(), 2u);
  EXPECT_EQ(s.params[1].first, "player_decay");
  std::remove(path.c_str());
}

TEST(OptionsTest, BadOptionsAreRefusedWithAReason) {
  // Several rows sit just past a limit, such as 23 players for two teams of eleven, or port -1
  // where the test above accepts 0.
  const std::vector<std::vector<const char*>> cases = {
      {"--port"}, {"--port", "70000"}, {"--port", "-1"}, {"--step", "0"}, {"--halves", "x"},
      {"--bogus", "1"}, {"port", "6000"}, {"--fullstate-l", "2"}, {"--seed", "-3"},
      {"--config", "/nonexistent/file"}, {"--ball_rand", "abc"}, {"--expect-players", "23"},
      {"--expect-types", "3"}, {"--types-timeout", "-1"},
  };
  for (const auto& c : cases) {
    // Parsing starts behind the program name, so each row needs one in front.
    std::vector<const char*> argv = {"standin"};
    argv.insert(argv.end(), c.begin(), c.end());
    Settings s;
    std::string err;
    EXPECT_EQ(Options::parse(static_cast<int>(argv.size()), argv.data(), s, err), Options::Result::Error) << c[0];
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
