// The lines of the game log and the monitor link: the number forms, the
// parameter and player type lines, and the playmode, team, msg and show
// lines of a known world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameLogFormat.h"
#include "Match.h"
#include "Settings.h"

namespace {

using standin::GameLogFormat;
using standin::PlayMode;
using standin::World;

using Append = void (*)(std::string&, double);

// Starts from an empty string, so the result is exactly what the append function wrote and can be
// compared whole.
std::string text(Append f, double v) {
  std::string s;
  f(s, v);
  return s;
}

// One row of the number table. The form's name serves only the failure message; the function
// pointer picks the code under test.
struct NumberCase {
  const char* form;
  Append append;
  double value;
  const char* expected;
};

// Q4 and Q3 round to four and three decimals, then print at six significant digits, so both limits
// can bite: 123.45678 becomes 123.4568 and then 123.457. Trailing zeros go, as in 179.9996 to 180,
// and a negative value that rounds to zero keeps its sign as -0.
TEST(GameLogFormatTest, NumberFormsByTable) {
  const NumberCase cases[] = {
      {"Q4", GameLogFormat::appendQ4, -23.07391, "-23.0739"},
      {"Q4", GameLogFormat::appendQ4, 0.0001, "0.0001"},
      {"Q4", GameLogFormat::appendQ4, -0.00004, "-0"},
      {"Q4", GameLogFormat::appendQ4, -0.0, "-0"},
      {"Q4", GameLogFormat::appendQ4, 0, "0"},
      {"Q4", GameLogFormat::appendQ4, 49.57281, "49.5728"},
      {"Q4", GameLogFormat::appendQ4, 0.03125, "0.0312"},  // a tie goes to the even multiple
      {"Q4", GameLogFormat::appendQ4, 0.03135, "0.0314"},
      {"Q4", GameLogFormat::appendQ4, 3.0, "3"},
      {"Q4", GameLogFormat::appendQ4, 123.45678, "123.457"},  // more than six digits: G6 cuts them
      {"Q4", GameLogFormat::appendQ4, -52.5, "-52.5"},
      {"Q4", GameLogFormat::appendQ4, 1234567.8, "1.23457e+06"},
      {"Q3", GameLogFormat::appendQ3, -154.8114, "-154.811"},
      {"Q3", GameLogFormat::appendQ3, 0.5, "0.5"},
      {"Q3", GameLogFormat::appendQ3, 90, "90"},
      {"Q3", GameLogFormat::appendQ3, 0.0625, "0.062"},  // a tie goes to the even multiple
      {"Q3", GameLogFormat::appendQ3, -0.0004, "-0"},
      {"Q3", GameLogFormat::appendQ3, 179.9996, "180"},
      {"G6", GameLogFormat::appendG6, 7694.4112, "7694.41"},
      {"G6", GameLogFormat::appendG6, 47540.61, "47540.6"},
      {"G6", GameLogFormat::appendG6, 0.8588683, "0.858868"},
      {"G6", GameLogFormat::appendG6, 130600, "130600"},
      {"G6", GameLogFormat::appendG6, 1e6, "1e+06"},
      {"G6", GameLogFormat::appendG6, 5e-05, "5e-05"},
      {"G6", GameLogFormat::appendG6, 0.0001, "0.0001"},
      {"G6", GameLogFormat::appendG6, -0.0, "-0"},
      {"G6", GameLogFormat::appendG6, -1, "-1"},
      {"G6", GameLogFormat::appendG6, 999999.6, "1e+06"},
      {"G6", GameLogFormat::appendG6, 0.0064183, "0.0064183"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(text(c.append, c.value), c.expected) << c.form << " " << c.value;
}

// Zero is written bare, without the 0x prefix that the other values carry.
TEST(GameLogFormatTest, HexStates) {
  const std::pair<unsigned long, const char*> cases[] = {
      {0, "0"}, {0x9, "0x9"}, {0x443, "0x443"}, {0x80001, "0x80001"}};
  for (const auto& c : cases) {
    std::string s;
    GameLogFormat::appendHex(s, c.first);
    EXPECT_EQ(s, c.second);
  }
}

// The quantized forms are C's "%g" of the rounded value, over the whole
// range of the field's values and beyond.
TEST(GameLogFormatTest, QuantizedFormsAreTheG6OfTheRoundedValue) {
  char buf[64];
  for (const double scale : {10000.0, 1000.0}) {
    const Append f = scale == 10000.0 ? GameLogFormat::appendQ4 : GameLogFormat::appendQ3;
    // The step is no multiple of either rounding unit, so the values fall at many different places
    // between two multiples. The assertion ends the test at the first mismatch instead of printing
    // one of the several hundred thousand values after another.
    for (double v = -2500.0; v < 2500.0; v += 0.0137911) {
      // With the default rounding mode std::rint takes a tie to the even neighbour: 0.03125 *
      // 10000 is 312.5, which gives 312 and so 0.0312. std::round would give 0.0313 and disagree
      // with the table above.
      std::snprintf(buf, sizeof buf, "%g", std::rint(v * scale) / scale);
      ASSERT_EQ(text(f, v), buf) << v;
    }
  }
}

// Returns the parameters of the current profile. A fatal assertion cannot be used in a function
// that returns a value, so a failed read marks the test as failed and the caller still goes on
// with whatever the settings hold.
standin::Params currentParams() {
  standin::Settings s;
  std::string err;
  EXPECT_TRUE(standin::Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
  return standin::paramsFor(s);
}

TEST(GameLogFormatTest, ParameterLinesHoldEveryKeyInByteOrder) {
  standin::Params p = currentParams();
  std::string err;
  // Seven decimals are set on purpose: the line must show the value at six significant digits,
  // 0.123457.
  ASSERT_TRUE(p.setText("ball_decay", "0.1234567", err)) << err;
  const std::string server = GameLogFormat::parameters(p, standin::ParamGroup::Server);
  ASSERT_EQ(server.compare(0, 15, "(server_param ("), 0) << server.substr(0, 40);
  EXPECT_EQ(server.back(), ')');
  EXPECT_EQ(server.find(") ("), std::string::npos) << "no space between the groups";
  std::vector<std::string> keys;
  // Walks the groups by their opening brackets. The first one stands at index 14, right after
  // "(server_param ", and is one character to skip; every later hit is the pair ")(" and takes
  // two. A change of the line's name would move that 14.
  for (std::size_t at = server.find('(', 1); at != std::string::npos; at = server.find(")(", at)) {
    at += at == 14 ? 1 : 2;
    keys.push_back(server.substr(at, server.find(' ', at) - at));
  }
  // Compares against the count the parameters give for the newest key version, so a key left out
  // of the line or written twice is noticed.
  EXPECT_EQ(keys.size(), p.count(standin::ParamGroup::Server, standin::Params::kNewerKeysVersion));
  // The strict comparison also rejects a repeated key. std::string compares byte by byte, which is
  // the order wanted here, independent of the locale.
  for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);
  // Samples of each kind of value: text stands in double quotes, numbers stand bare, and a
  // negative number keeps its sign.
  for (const char* group : {"(ball_decay 0.123457)", "(half_time 300)", "(stamina_max 8000)", "(game_log_dir \"./\")",
                            "(log_date_format \"%Y%m%d%H%M%S-\")", "(game_log_version 5)", "(minpower -100)"})
    EXPECT_NE(server.find(group), std::string::npos) << group;
  const std::string player = GameLogFormat::parameters(p, standin::ParamGroup::Player);
  EXPECT_EQ(player.compare(0, 15, "(player_param ("), 0);
  for (const char* group : {"(player_types 18)", "(pt_max 1)", "(new_stamina_inc_max_delta_factor -6000)"})
    EXPECT_NE(player.find(group), std::string::npos) << group;
}

TEST(GameLogFormatTest, PlayerTypeLineHasItsFieldsInOrder) {
  standin::HeteroType t;
  t.id = 3;
  t.playerSpeedMax = 1.05;
  t.dashPowerRate = 0.00641834;
  const std::string line = GameLogFormat::playerType(t);
  EXPECT_EQ(line.compare(0, 50, "(player_type (id 3)(player_speed_max 1.05)(stamina"), 0) << line;
  // The rate needs six significant digits. Rounded to four decimals it would shrink to 0.0064.
  EXPECT_NE(line.find("(dash_power_rate 0.00641834)"), std::string::npos) << line;
  const char* const fields[] = {"player_speed_max",
                                "stamina_inc_max",
                                "player_decay",
                                "inertia_moment",
                                "dash_power_rate",
                                "player_size",
                                "kickable_margin",
                                "kick_rand",
                                "extra_stamina",
                                "effort_max",
                                "effort_min",
                                "kick_power_rate",
                                "foul_detect_probability",
                                "catchable_area_l_stretch",
                                "unum_far_length",
                                "unum_too_far_length",
                                "team_far_length",
                                "team_too_far_length",
                                "player_max_observation_length",
                                "ball_vel_far_length",
                                "ball_vel_too_far_length",
                                "ball_max_observation_length",
                                "flag_chg_far_length",
                                "flag_chg_too_far_length",
                                "flag_max_observation_length",
                                "dist_noise_rate",
                                "focus_dist_noise_rate",
                                "land_dist_noise_rate",
                                "land_focus_dist_noise_rate"};
  std::size_t at = 0;
  for (const char* f : fields) {
    // The bracket before and the space after make the name match whole; otherwise dist_noise_rate
    // would also be found inside focus_dist_noise_rate. Starting at the previous hit is what
    // checks the order.
    const std::size_t next = line.find(std::string(")(") + f + " ", at);
    ASSERT_NE(next, std::string::npos) << f << " in " << line;
    at = next + 1;
  }
  // One bracket opens the line, one the id and 29 the fields listed above, so an extra field fails
  // here even though the search would pass over it.
  EXPECT_EQ(std::count(line.begin(), line.end(), '('), 31);
  EXPECT_EQ(line.substr(line.size() - 2), "))");
}

TEST(GameLogFormatTest, PlayModeTeamAndMessageLines) {
  EXPECT_EQ(GameLogFormat::playMode(134, PlayMode::KickInR), "(playmode 134 kick_in_r)");
  EXPECT_EQ(GameLogFormat::playMode(6000, PlayMode::TimeOver), "(playmode 6000 time_over)");
  const std::pair<PlayMode, int> ids[] = {
      {PlayMode::BeforeKickOff, 1}, {PlayMode::PlayOn, 3},       {PlayMode::KickOffL, 4},
      {PlayMode::GoalR, 15},        {PlayMode::OffsideL, 17},    {PlayMode::FoulChargeR, 25},
      {PlayMode::BackPassL, 32},    {PlayMode::CatchFaultR, 37}, {PlayMode::IndirectFreeKickR, 39}};
  for (const auto& c : ids) EXPECT_EQ(GameLogFormat::playModeId(c.first), c.second) << playModeText(c.first);
  World w;
  // A team without a name is written as null, which keeps the number of words in the line the same
  // before anyone has connected.
  EXPECT_EQ(GameLogFormat::team(1, w), "(team 1 null null 0 0)");
  w.teams[0].name = "ALPHA";
  w.teams[1].name = "BETA";
  // The two scores differ, so a line that swapped the sides could not pass.
  w.teams[1].score = 6;
  w.teams[0].score = 3;
  EXPECT_EQ(GameLogFormat::team(6000, w), "(team 6000 ALPHA BETA 3 6)");
  EXPECT_EQ(GameLogFormat::msg(6000, 1, "(result 202612180654 ALPHA_3-vs-BETA_6)"),
            "(msg 6000 1 \"(result 202612180654 ALPHA_3-vs-BETA_6)\")");
  // Inner quotes are passed through unescaped, while a line break becomes a space, so that a
  // message stays on one line of the log.
  EXPECT_EQ(GameLogFormat::msg(7, 2, "a \"b\"\nc"), "(msg 7 2 \"a \"b\" c\")");
}

// A world of a goalkeeper pointing and attending, a field player after a
// kick, a player who left and slots never taken.
World knownWorld(standin::ShowFlags& flags) {
  World w;
  w.time = 17;
  w.mode = PlayMode::PlayOn;
  w.teams[0].name = "TestA";
  w.teams[1].name = "TestB";
  // Chosen for rounding: 1.23456 becomes 1.2346, and the tiny negative y becomes -0.
  w.ball.pos = {1.23456, -0.00001};
  w.ball.vel = {0.5, -0.25};
  standin::PlayerState& g = w.player(standin::kLeft, 1);
  g.active = true;
  g.side = standin::kLeft;
  g.unum = 1;
  g.goalie = true;
  g.pos = {-9.52431, 5.01988};
  g.vel = {0.19031, 0.00804};
  // A pointing arm that has not expired adds its target to the show line, after the neck angle.
  // The other players have none, and their lines go straight on to the view.
  g.armExpires = 3;
  g.armTarget = {7.32051, 15};
  g.focusSide = standin::kRight;
  g.focusUnum = 1;
  g.stamina = 7965;
  g.staminaCapacity = 130555;
  g.counters.dash = 1;
  g.counters.move = 1;
  g.counters.pointto = 1;
  g.counters.attentionto = 1;
  standin::PlayerState& k = w.player(standin::kRight, 4);
  k.active = true;
  k.side = standin::kRight;
  k.unum = 4;
  k.type = 5;
  k.pos = {10, -20.5};
  k.vel = {-0.00003, 0.1};
  k.body = -154.8114;
  k.neck = 45;
  // A narrow view is shown as half the visible angle: 60 when the settings say 120. Low quality
  // turns the letter h into l.
  k.width = standin::ViewWidth::Narrow;
  k.quality = standin::ViewQuality::Low;
  k.stamina = 7694.4112;
  k.effort = 0.8588683;
  k.recovery = 1;
  k.staminaCapacity = 47540.61;
  k.counters.kick = 2;
  k.counters.turn = 3;
  // The active flag is left unset, so this player is shown at the bench place of the slot, 6 -37.
  // Type, stamina and counters are still those set here, not the defaults of a slot never taken.
  standin::PlayerState& gone = w.player(standin::kRight, 2);
  gone.side = standin::kRight;
  gone.unum = 2;
  gone.type = 7;
  gone.stamina = 6000;
  gone.effort = 0.9;
  gone.staminaCapacity = 100000;
  gone.counters.dash = 9;
  w.events.push_back({standin::PlayerEvent::Kind::Kick, standin::kRight, 4, false});
  flags.noteReferee("yellow_card_r_2");
  // Comes after the event has been pushed, because the step's flags are taken from the events the
  // world holds at this call.
  flags.noteStep(w, {World::index(standin::kRight, 4)});
  return w;
}

TEST(GameLogFormatTest, ShowLineOfAKnownWorld) {
  standin::ShowFlags flags;
  const World w = knownWorld(flags);
  GameLogFormat::ShowSettings settings;
  settings.visibleAngle = 120;  // as for a client in synchronous-see mode
  std::string show;
  GameLogFormat::appendShow(show, w, flags, settings);
  EXPECT_EQ(show.compare(0, 41, "(show 17 ((b) 1.2346 -0 0.5 -0.25) ((l 1)"), 0) << show.substr(0, 60);
  // Each part covers a whole slot from its opening brackets to its end, so an unexpected group in
  // between fails too. Bench places lie three metres apart by number, 33 for number 11. The last
  // part has one more bracket, which closes the show line and proves that slot to be the final
  // one.
  const char* const parts[] = {
      " ((l 1) 0 0x9 -9.5243 5.0199 0.1903 0.008 0 0 7.3205 15 (v h 120) (s 7965 1 1 130555) (f r 1) "
      "(c 0 1 0 0 1 0 0 0 0 1 1))",
      " ((l 2) 0 0 -6 -37 0 0 0 0 (v h 120) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
      " ((r 2) 7 0x40000 6 -37 0 0 0 0 (v h 120) (s 6000 0.9 1 100000) (c 0 9 0 0 0 0 0 0 0 0 0))",
      " ((r 4) 5 0x443 10 -20.5 -0 0.1 -154.811 45 (v l 60) (s 7694.41 0.858868 1 47540.6) "
      "(c 2 0 3 0 0 0 0 0 0 0 0))",
      " ((r 11) 0 0 33 -37 0 0 0 0 (v h 120) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0)))",
  };
  for (const char* part : parts) EXPECT_NE(show.find(part), std::string::npos) << part << "\n" << show;
  EXPECT_EQ(std::count(show.begin(), show.end(), '\n'), 0);
  std::size_t slots = 0;
  // Only the ball and the player slots open with a space and two brackets; the groups inside a
  // slot open with one and are not counted.
  for (std::size_t at = show.find(" ((", 0); at != std::string::npos; at = show.find(" ((", at + 1)) ++slots;
  EXPECT_EQ(slots, 23u);  // the ball and 22 players
}

TEST(GameLogFormatTest, MonitorShowCarriesModeTeamFocusAndTwelveCounters) {
  standin::ShowFlags flags;
  World w = knownWorld(flags);
  w.time = 1;
  w.mode = PlayMode::KickOffL;
  std::string show;
  // The default settings are used here, so a normal view reads 90 rather than the 120 of the log
  // test.
  GameLogFormat::appendShow(show, w, flags, GameLogFormat::ShowSettings(), GameLogFormat::Form::Monitor);
  EXPECT_EQ(show.compare(0, 51, "(show 1 (pm 4) (tm TestA TestB 0 0) ((b) 1.2346 -0 "), 0) << show.substr(0, 60);
  EXPECT_NE(show.find(" ((l 2) 0 0 -6 -37 0 0 0 0 (v h 90) (fp 0 0) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0 0))"),
            std::string::npos)
      << show;
  // The focus group (f r 1) is still written only for a player who attends to someone, and stands
  // between the stamina and the counters. The twelfth counter comes last.
  EXPECT_NE(show.find(" (v h 90) (fp 0 0) (s 7965 1 1 130555) (f r 1) (c 0 1 0 0 1 0 0 0 0 1 1 0))"), std::string::npos)
      << show;
}

struct FlagsCase {
  const char* what;
  standin::PlayerEvent::Kind kind;
  bool won;
  int tackleExpires;
  unsigned expected;
};

// The flags of one step and those kept while the tackle lasts.
TEST(GameLogFormatTest, StateFlagsOfAStepAndThoseKept) {
  // The goalkeeper on the field alone gives 0x9. A kick adds 0x2, a catch 0x10, a won tackle
  // 0x1000 and a lost one 0x3000, while a clamped dash adds nothing.
  const FlagsCase cases[] = {
      {"kick", standin::PlayerEvent::Kind::Kick, false, 0, 0xb},
      {"catch", standin::PlayerEvent::Kind::Catch, false, 0, 0x19},
      {"tackle won", standin::PlayerEvent::Kind::Tackle, true, 9, 0x1009},
      {"tackle lost", standin::PlayerEvent::Kind::Tackle, false, 9, 0x3009},
      {"dash clamped", standin::PlayerEvent::Kind::DashClamped, false, 0, 0x9},
  };
  for (const FlagsCase& c : cases) {
    World w;
    standin::PlayerState& p = w.player(standin::kLeft, 1);
    p.active = true;
    p.unum = 1;
    p.goalie = true;
    p.tackleExpires = c.tackleExpires;
    w.events.push_back({c.kind, standin::kLeft, 1, c.won});
    standin::ShowFlags flags;
    flags.noteStep(w, {});
    EXPECT_EQ(flags.state(0), c.expected) << c.what;
    // With the events gone, a flag can survive the next step only through the tackle's remaining
    // time. That is why the kick and the catch fall back to 0x9 and both tackles stay.
    w.events.clear();
    flags.noteStep(w, {});
    const bool kept = c.tackleExpires > 0;
    EXPECT_EQ(flags.state(0), kept ? c.expected : 0x9u) << c.what << ", the next step";
    w.player(standin::kLeft, 1).tackleExpires = 0;
    flags.noteStep(w, {});
    EXPECT_EQ(flags.state(0), 0x9u) << c.what << ", once the tackle is over";
  }
  World w;
  w.player(standin::kLeft, 3).active = true;
  w.player(standin::kLeft, 3).unum = 3;
  w.player(standin::kLeft, 3).foulChargeExpires = 2;
  standin::ShowFlags flags;
  flags.noteStep(w, {});
  flags.noteReferee("yellow_card_l_3");  // given in the step just noted
  // Made up of 0x1 for being on the field, 0x20000 for the foul charge and 0x40000 for the yellow
  // card. The card shows at once, without another step being noted.
  EXPECT_EQ(flags.state(2), 0x60001u);
  flags.noteReferee("red_card_l_3");
  flags.noteReferee("yellow_card_l_12");  // no such player: nobody booked
  flags.noteReferee("yellow_card_x_1");
  flags.noteStep(w, {});
  // The red card adds 0x80000 and leaves the yellow one in place. The foul charge is still
  // running, so its flag stays as well.
  EXPECT_EQ(flags.state(2), 0xe0001u);
  w.player(standin::kLeft, 3).active = false;
  flags.noteStep(w, {});
  // Leaving the field drops 0x1 and also the foul charge flag, although foulChargeExpires is still
  // 2; just the two cards remain.
  EXPECT_EQ(flags.state(2), 0xc0000u) << "off the field, the cards are kept";
  // Slots count from zero, so number 3 of the left side is slot 2. A card for number 12 that
  // spilled into a later slot would show up here.
  for (std::size_t i = 3; i < standin::ShowFlags::kSlots; ++i) EXPECT_EQ(flags.state(i), 0u) << i;
}

}  // namespace
