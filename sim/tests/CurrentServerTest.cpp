// The current simulator server's forms (the profile
// sim/profiles/current-server.conf): the parameter keys and values it
// announces, the online coach refused before its team's players, the
// coach's two replies and its errors, the player types given at the first
// kick-off, the trainer's referee after "(ear on)" and the change values of
// flags and goals.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "Params.h"
#include "TestClient.h"

using standin_test::Harness;
using standin_test::TestClient;

namespace {

// Loads the profile the tests below run on. A load error is recorded with EXPECT, which does not
// stop the calling test, so the test goes on with whatever settings came back and may report
// further failures that follow from the first one.
standin::Settings currentServer() {
  std::string err;
  const standin::Settings s = Harness::currentProfile(err);
  EXPECT_EQ(err, "");
  return s;
}

// Counts by prefix: rfind with position 0 can match nowhere but at the start of the message, so a
// message that merely contains the text further on is not counted.
int typeMessages(const TestClient& c) {
  int n = 0;
  for (const std::string& m : c.inbox) n += m.rfind("(player_type (id ", 0) == 0 ? 1 : 0;
  return n;
}

// The entries of a parameter message by key, the values as sent; "?" for a
// message that is not one whole list of (key value) entries.
std::map<std::string, std::string> entriesOf(const std::string& message) {
  std::map<std::string, std::string> out;
  const std::size_t head = message.find(' ');
  // A text without a space, the empty string included, has no entries to read and comes back under
  // "?", so a caller can tell it from a parsed message.
  if (head == std::string::npos) return {{"?", message}};
  // The message is put together again from the head and the matched entries. For "(server_param
  // (minpower -100) (drop_ball_time 100))" it starts as "(server_param" and grows by one " (key
  // value)" for each match. Text that the pattern skipped is missing from the copy, which is how
  // the comparison after the loop notices it.
  std::string rebuilt = message.substr(0, head);
  // A value is a plain number or a quoted string without inner quotes or parentheses. The quotes
  // are part of the captured value, so expected strings must carry them too, as landmark_file does
  // below.
  const std::regex entry(" \\(([a-z_0-9]+) (-?[0-9.]+|\"[^\"()]*\")\\)");
  for (auto it = std::sregex_iterator(message.begin(), message.end(), entry); it != std::sregex_iterator(); ++it) {
    // A key sent twice overwrites its first value and leaves one entry, while the rebuilt text
    // still matches. The tests on size() notice such a repeat, because the map is then smaller
    // than the number of entries sent.
    out[(*it)[1]] = (*it)[2];
    rebuilt += (*it)[0];
  }
  // Only the closing parenthesis is still to be added. The returned text is cut to 200 characters
  // to keep the failure output short.
  if (rebuilt + ")" != message) return {{"?", message.substr(0, 200)}};
  return out;
}

// The keys that the current server tells only clients of the newer protocols.
const char* const kNewerServerKeys[] = {
    "min_dash_power",    "max_dash_power",           "min_dash_angle",
    "max_dash_angle",    "side_dash_rate",           "back_dash_rate",
    "max_tackle_power",  "max_back_tackle_power",    "stamina_capacity",
    "extra_stamina",     "ball_stuck_area",          "synch_see_offset",
    "lcm_step",          "extra_half_time",          "player_speed_max_min",
    "quantize_step_dir", "quantize_step_dir_team_l", "quantize_step_dir_team_r",
    "foul_detect_probability", "foul_exponent", "foul_cycles", "red_card_probability",
};

// Without the current server's keys the version makes no difference: 92 server keys for 9.3 and
// for 15. With them, 12.9 and 13 stand on the two sides of the version limit, and 169 + 22 = 191,
// where 22 is the length of kNewerServerKeys. A key added to that list changes these sums and the
// sizes expected in the tests below.
TEST(CurrentServerTest, KeyCountsByProfileAndProtocolVersion) {
  standin::Params p;
  EXPECT_EQ(p.count(standin::ParamGroup::Server, 9.3), 92u);
  EXPECT_EQ(p.count(standin::ParamGroup::Player, 9.3), 21u);
  EXPECT_EQ(p.count(standin::ParamGroup::Server, 15), 92u);
  EXPECT_EQ(p.message(standin::ParamGroup::Player, 9.3).find("pt_max"), std::string::npos);
  // This switches the same Params object over, so the classic counts have to be taken before it.
  p.announceCurrentServerKeys(true);
  EXPECT_EQ(p.count(standin::ParamGroup::Server, 9.3), 169u);
  EXPECT_EQ(p.count(standin::ParamGroup::Player, 9.3), 23u);
  EXPECT_EQ(p.count(standin::ParamGroup::Server, 12.9), 169u);
  EXPECT_EQ(p.count(standin::ParamGroup::Server, 13), 191u);
  EXPECT_EQ(p.count(standin::ParamGroup::Player, 13), 24u);
}

TEST(CurrentServerTest, AnOldProtocolClientGetsTheOldKeysAndTheProfilesValues) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(2);
  const auto server = entriesOf(a.find("(server_param "));
  const auto player = entriesOf(a.find("(player_param "));
  // A message that could not be read has "?" as its one entry, so begin() is that entry and its
  // text explains the failure. The test stops here because the at() calls further down throw on a
  // missing key.
  ASSERT_EQ(server.count("?"), 0u) << server.begin()->second;
  ASSERT_EQ(player.count("?"), 0u) << player.begin()->second;
  EXPECT_EQ(server.size(), 169u);
  EXPECT_EQ(player.size(), 23u);
  for (const char* key : kNewerServerKeys) EXPECT_EQ(server.count(key), 0u) << key;
  EXPECT_EQ(player.count("allow_mult_default_type"), 0u);
  for (const char* key : {"keepaway", "keepaway_length", "keepaway_width", "keepaway_start", "keepaway_logging",
                          "keepaway_log_dir", "keepaway_log_fixed", "keepaway_log_dated", "keepaway_log_fixed_name",
                          "landmark_file", "log_date_format", "log_times", "profile", "record_messages", "team_l_start",
                          "team_r_start", "text_log_dir", "game_log_dir", "wind_ang"})
    EXPECT_EQ(server.count(key), 1u) << key;
  EXPECT_EQ(server.count("random_seed"), 0u);
  EXPECT_EQ(player.count("random_seed"), 1u);
  // Values are compared as text, so the way a number is written is tested as well: "14" would not
  // equal "14.0".
  const std::map<std::string, std::string> serverValues = {
      {"minpower", "-100"},
      {"drop_ball_time", "100"},
      {"tackle_back_dist", "0"},
      {"tackle_width", "1.25"},
      {"offside_active_area_size", "2.5"},
      {"hear_decay", "1"},
      {"slowness_on_top_for_left_team", "1"},
      {"slowness_on_top_for_right_team", "1"},
      {"pen_max_goalie_dist_x", "14"},
      {"pen_allow_mult_kicks", "1"},
      {"stamina_max", "8000"},
      {"landmark_file", "\"~/.landmark.xml\""},
  };
  for (const auto& kv : serverValues) EXPECT_EQ(server.at(kv.first), kv.second) << kv.first;
  const std::map<std::string, std::string> playerValues = {
      {"pt_max", "1"},
      {"player_types", "18"},
      {"effort_max_delta_factor", "-0.004"},
      {"effort_min_delta_factor", "-0.004"},
      {"extra_stamina_delta_max", "50"},
      {"kick_rand_delta_factor", "1"},
      {"kickable_margin_delta_max", "0.1"},
      {"kickable_margin_delta_min", "-0.1"},
      {"new_dash_power_rate_delta_max", "0.0008"},
      {"new_dash_power_rate_delta_min", "-0.0012"},
      {"new_stamina_inc_max_delta_factor", "-6000"},
      {"player_decay_delta_max", "0.1"},
      {"player_decay_delta_min", "-0.1"},
  };
  for (const auto& kv : playerValues) EXPECT_EQ(player.at(kv.first), kv.second) << kv.first;
  // One message for each of the 18 player_types announced above.
  EXPECT_EQ(typeMessages(a), 18);
}

TEST(CurrentServerTest, ANewerProtocolClientAlsoGetsTheNewerModelsKeys) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 13))");
  TestClient& again = h.player("(reconnect Alpha 1)");  // takes over the version of the client it replaces
  // A version 12 client in the same match as the two version 13 ones shows that the keys are
  // chosen for each client and not once for the match.
  TestClient& old = h.player("(init Alpha (version 12))");
  h.pumpAll(20);
  for (TestClient* c : {&a, &again}) {
    const auto server = entriesOf(c->find("(server_param "));
    EXPECT_EQ(server.size(), 191u);
    for (const char* key : kNewerServerKeys) EXPECT_EQ(server.count(key), 1u) << key;
    EXPECT_EQ(server.at("min_dash_power"), "0");
    EXPECT_EQ(server.at("back_dash_rate"), "0.7");
    EXPECT_EQ(server.at("stamina_capacity"), "130600");
    EXPECT_EQ(entriesOf(c->find("(player_param ")).count("allow_mult_default_type"), 1u);
  }
  EXPECT_EQ(entriesOf(old.find("(server_param ")).size(), 169u);
}

TEST(CurrentServerTest, TheDashTakesADirectionForEveryProtocolVersion) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(1);
  // A direction that is no number, one argument too many, and no power at all.
  for (const char* bad : {"(dash 50 x)", "(dash 50 10 10)", "(dash)"}) {
    a.send(bad);
    EXPECT_EQ(h.waitFor(a, "(error "), "(error illegal_command_form)") << bad;
  }
  a.act("(dash 50 -90)");
  h.cycles(2);
  // The refused commands above have already brought errors, so the search must cover just what
  // came after the accepted dash.
  EXPECT_EQ(a.afterAct("(error "), "");
  // The count is 1 although four dashes were sent: the three refused ones do not count.
  EXPECT_NE(a.last("(sense_body ").find(" (dash 1)"), std::string::npos) << a.last("(sense_body ");

  // The same command from a client of the same version is refused under the default settings, so
  // it is the profile that allows the direction, not the protocol version.
  Harness classic;
  ASSERT_TRUE(classic.started());
  TestClient& b = classic.player("(init Alpha (version 9.3))");
  classic.cycles(1);
  b.send("(dash 50 -90)");
  EXPECT_EQ(classic.waitFor(b, "(error "), "(error illegal_command_form)");
}

TEST(CurrentServerTest, OnlineCoachNeedsAPlayerOfItsTeam) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  // The same init text is sent before and after the player joins, so his presence is what turns
  // the refusal into an acceptance.
  EXPECT_EQ(h.coach("(init Alpha (version 9.3))").inbox.at(0), "(error no_such_team)");
  h.player("(init Alpha (version 9.3))");
  EXPECT_EQ(h.coach("(init Alpha (version 9.3))").inbox.at(0), "(init l ok)");
}

// A team name is 1 to 15 characters, each a lower-case letter or a sign
// from '+' to '_'; the init of a player or a coach with any other name is
// answered with the server's own error, and the team is not made.
TEST(CurrentServerTest, AnInitWithATeamNameTheServerDoesNotReadIsRefused) {
  struct Case {
    std::string team;
    bool legal;
  };
  // Capitals and digits lie between '+' and '_' in ASCII, which makes "KVO2" legal. The refused
  // names probe the borders: 16 characters, '*' just before '+', '`' just after '_' and '{' just
  // after 'z'.
  const Case cases[] = {
      {"KVO2", true},          {"a+b,c-d./", true},         {":;<=>?@", true},
      {"[\\]^_", true},      {"abcdefghijklmno", true},   {"abcdefghijklmnop", false},
      {"a*b", false},          {"a`b", false},              {"a{b", false},
      {"a~", false},           {"\xc3\xa9", false},       {"\"kvo\"", false},
      {"\"a b\"", false},
  };
  for (const Case& c : cases) {
    // A new match for every case, so that a legal name is the first team and its player is number
    // 1 on the left.
    Harness h(currentServer());
    ASSERT_TRUE(h.started());
    const std::string init = "(init " + c.team + " (version 9.3))";
    const std::string player = h.player(init).inbox.at(0);
    // The player goes first because a coach is refused while its team has no player. For an
    // illegal name the coach still hears illegal_teamname and not no_such_team, so the name is
    // judged before the team is looked up.
    const std::string coach = h.coach(init).inbox.at(0);
    if (c.legal) {
      EXPECT_EQ(player, "(init l 1 before_kick_off)") << c.team;
      EXPECT_EQ(coach, "(init l ok)") << c.team;
    } else {
      EXPECT_EQ(player, "(error illegal_teamname)") << c.team;
      EXPECT_EQ(coach, "(error illegal_teamname)") << c.team;
    }
  }
}

TEST(CurrentServerTest, CoachChangeIsToldTwiceAndErrorsAreErrors) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.player("(init Alpha (version 9.3))");
  TestClient& c = h.coach("(init Alpha (version 9.3))");
  h.cycles(1);
  // Both replies are searched from this one position, taken before the command is sent, so the
  // test does not depend on which of them comes first.
  const std::size_t from = c.inbox.size();
  c.send("(change_player_type 2 17)");
  EXPECT_EQ(h.waitFor(c, "(change_player_type ", 20, from), "(change_player_type 2 17)");
  EXPECT_EQ(h.waitFor(c, "(ok change_player_type ", 20, from), "(ok change_player_type 2 17)");
  EXPECT_EQ(a.find("(change_player_type "), "(change_player_type 2 17)");
  // The 18 types are numbered 0 to 17, which makes 18 the first number out of range.
  c.send("(change_player_type 2 18)");
  EXPECT_EQ(h.waitFor(c, "(error "), "(error out_of_range_player_type)");
  c.send("(no_such_command)");
  EXPECT_EQ(h.waitFor(c, "(error "), "(error illegal_command_form)");
}

// At the first kick-off a player whose type no coach changed is given one:
// the goalkeeper first, then the others by number, each the lowest type
// still below pt_max (1), unless allow_mult_default_type is on; a player the
// coach changed keeps his type while its count allows.
struct KickOffTypeCase {
  const char* name;
  int goalie;               // Alpha's goalkeeper's number (of three players)
  bool multDefault;         // allow_mult_default_type
  const char* coachChange;  // Alpha's coach's change before the kick-off, nullptr for none
  const char* want[3];      // what Alpha's players hear at the kick-off for numbers 1 to 3, "" for nothing
};

// clang-format off
const KickOffTypeCase kKickOffTypeCases[] = {
    {"the goalkeeper keeps type 0, the others by number", 1, false, nullptr,
     {"", "(change_player_type 2 1)", "(change_player_type 3 2)"}},
    {"the goalkeeper first also when he is number 3", 3, false, nullptr,
     {"(change_player_type 1 1)", "(change_player_type 2 2)", ""}},
    {"a type the coach chose is kept", 1, false, "(change_player_type 3 1)",
     {"", "(change_player_type 2 2)", ""}},
    {"allow_mult_default_type: nobody is changed", 1, true, nullptr, {"", "", ""}},
};
// clang-format on

TEST(CurrentServerTest, TypesAreGivenAtTheFirstKickOffGoalkeeperFirstThenByNumber) {
  for (const KickOffTypeCase& c : kKickOffTypeCases) {
    SCOPED_TRACE(c.name);
    standin::Settings settings = currentServer();
    if (c.multDefault) settings.params.emplace_back("allow_mult_default_type", "1");
    Harness h(settings);
    ASSERT_TRUE(h.started());
    TestClient* first = nullptr;
    for (int n = 1; n <= 3; ++n) {
      TestClient& p = h.player(n == c.goalie ? "(init Alpha (version 9.3) (goalie))" : "(init Alpha (version 9.3))");
      // The pointer is used after more clients have joined, so the harness must keep earlier
      // clients where they are.
      if (first == nullptr) first = &p;
    }
    TestClient& b = h.player("(init Beta (version 9.3))");
    TestClient& t = h.trainer();
    h.cycles(1);
    std::size_t from = first->inbox.size(), fromB = b.inbox.size();
    if (c.coachChange != nullptr) {
      TestClient& coach = h.coach("(init Alpha (version 9.3))");
      h.cycles(1);
      coach.send(c.coachChange);
      EXPECT_EQ(h.waitFor(*first, "(change_player_type ", 20, from), c.coachChange);
      // The marks move past the coach's own change, so what is found from here on comes from the
      // kick-off. In the third case the goalkeeper holds type 0 and number 3 holds type 1 by the
      // coach's choice; with pt_max 1 both are full, and number 2 gets type 2.
      from = first->inbox.size();
      fromB = b.inbox.size();
    }
    t.send("(start)");
    h.cycles(3);
    for (int n = 1; n <= 3; ++n) {
      const std::string heard = first->find("(change_player_type " + std::to_string(n) + " ", from);
      const std::string want = c.want[n - 1];
      EXPECT_EQ(heard, want) << "number " << n;
      if (want.empty()) {
        // The closing parenthesis right after the number looks for the form that names no type.
        EXPECT_EQ(b.find("(change_player_type " + std::to_string(n) + ")", fromB), "") << n;
      }
    }
    // The space after the 1 matches only the form that names a type. In the second case Alpha's
    // own number 1 is changed, and this search must not take that for a change of Beta's player.
    EXPECT_EQ(b.find("(change_player_type 1 "), "");  // Beta's one player has type 0 to himself
  }
}

TEST(CurrentServerTest, TrainerHearsTheRefereeOnlyWithItsEarOn) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  h.player("(init Alpha (version 9.3))");
  TestClient& t = h.trainer();
  h.cycles(1);
  t.send("(change_mode free_kick_l)");
  h.cycles(2);
  EXPECT_EQ(t.find("(hear "), "");
  t.send("(ear on)");
  // The cycle lets the command take effect before the next mode change is sent.
  h.cycles(1);
  t.send("(change_mode play_on)");
  // The cycle number is left open, but the mode is not: a late free_kick_l would be the first
  // message heard and would fail the match.
  EXPECT_TRUE(std::regex_match(h.waitFor(t, "(hear "), std::regex("\\(hear referee \\d+ play_on\\)")));
}

TEST(CurrentServerTest, FlagsAndGoalsComeWithChangeValues) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(3);
  const std::string see = a.last("(see ");
  ASSERT_NE(see, "");
  // After the name come four numbers: distance, whole-number direction, distance change and
  // direction change, as in "((f c) 20.1 -5 0 0)". An entry with just the first two does not
  // match.
  const std::regex flag("\\(\\((f|g) [^()]*\\) -?[0-9.]+ -?\\d+ -?[0-9.]+ -?[0-9.]+\\)");
  EXPECT_TRUE(std::regex_search(see, flag)) << see;

  Harness classic;
  TestClient& b = classic.player("(init Alpha (version 9.3))");
  classic.cycles(3);
  EXPECT_FALSE(std::regex_search(b.last("(see "), flag)) << b.last("(see ");
}

}  // namespace

namespace {

TEST(CurrentServerTest, GoesOnSendingAfterTimeOverWhenLingering) {
  standin::Settings s = currentServer();
  // One half of three cycles ends the game quickly. The seven cycles run below lie past those 3
  // and within 3 + 6 = 9, the play and the lingering together.
  s.halfTimeCycles = 3;
  s.halves = 1;
  s.lingerSteps = 6;
  Harness h(s);
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  TestClient& t = h.trainer();
  h.cycles(1);
  t.send("(start)");
  h.cycles(7);  // three cycles of play, then lingering
  // The inbox size stands for "not found". The loop stops at the first time_over, and the search
  // for a sense_body starts behind it, so one sent during play cannot satisfy the test.
  std::size_t at = a.inbox.size();
  for (std::size_t i = 0; i < a.inbox.size() && at == a.inbox.size(); ++i)
    if (a.inbox[i].find(" referee time_over)") != std::string::npos) at = i;
  ASSERT_LT(at, a.inbox.size());
  EXPECT_NE(a.find("(sense_body ", at + 1), "");
}

}  // namespace
