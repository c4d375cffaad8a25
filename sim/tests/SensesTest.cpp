// What a player of protocol version 9 sees and hears, and its sense_body,
// with the current server's profile against the classic one: far objects
// losing their changes, number and team by the reported distance, a tackling
// or pointing player marked in the forms with its team, distance changes as
// sent, lines by the distance along the line of sight (from outside the
// field also the one behind the viewer), the speaker's direction from the
// listener's body, hearing by attention and the ear, and the angles of
// sense_body cut toward zero (the speed's at rest too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Match.h"
#include "Params.h"
#include "Reports.h"
#include "Settings.h"
#include "TextFormat.h"
#include "World.h"

using namespace standin;

namespace {

Settings profile(bool current) {
  Settings s;
  if (current) {
    std::string err;
    EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
  }
  return s;
}

// A match with the observer, left 1, at the centre facing along x with its
// neck straight, and the right team's player 1 placed by the test.
class SensesTest : public ::testing::TestWithParam<bool> {
 protected:
  SensesTest() : settings(profile(GetParam())), match(settings, paramsFor(settings)) {
    World& w = match.world;
    w.teams[kLeft].name = "Alpha";
    w.teams[kRight].name = "Beta";
    PlayerState& me = observer();
    me.active = true;
    me.side = kLeft;
    me.unum = 1;
    me.width = ViewWidth::Normal;
    me.quality = ViewQuality::High;
    w.ball.pos = Vec2(-40, 30);  // behind the observer, out of sight
  }
  bool current() const { return GetParam(); }
  PlayerState& observer() { return match.world.player(kLeft, 1); }
  PlayerState& other() {
    PlayerState& p = match.world.player(kRight, 1);
    p.active = true;
    p.side = kRight;
    p.unum = 1;
    return p;
  }
  std::string see() { return match.vision.see(match.world, World::index(kLeft, 1), match.rng); }

  Settings settings;
  Match match;
};

// How many of `n` sees match `pattern`.
int countMatching(const std::function<std::string()>& see, const std::regex& pattern, int n) {
  int hits = 0;
  for (int i = 0; i < n; ++i) hits += std::regex_search(see(), pattern) ? 1 : 0;
  return hits;
}

TEST_P(SensesTest, TheBallsChangesAreLeftOutFarAway) {
  struct Case {
    double distance;
    double currentShare;  // of the sees with the ball's changes
  };
  // The reported distances: 12.2, 30.0 (29.96) and 44.7 (44.8 true).
  const Case cases[] = {{12.2, 1.0}, {30.0, 0.5}, {44.8, 0.0}};
  const std::regex withChanges("\\(\\(b\\) [-0-9.]+ -?\\d+ [-0-9.]+ [-0-9.]+\\)");
  for (const Case& c : cases) {
    match.world.ball.pos = Vec2(c.distance, 0);
    match.world.ball.vel = Vec2(0.3, 0.1);
    const int n = 2000;
    const double share = countMatching([this] { return see(); }, withChanges, n) / static_cast<double>(n);
    EXPECT_NEAR(share, current() ? c.currentShare : 1.0, 0.05) << c.distance;
  }
}

TEST_P(SensesTest, FlagsChangesAreLeftOutFarAway) {
  // Looking along x from the centre: the flags of the right half, from
  // (f c) at 0 m... (f r 0) at 57.5 m; every flag's share of sees with
  // its changes is 1 - (d' - 20) / 20, between 0 and 1.
  const std::regex flag("\\(\\((f [^()]*)\\) ([0-9.]+) -?\\d+( [-0-9.]+ [-0-9.]+)?\\)");
  const int n = 400;
  double expected = 0, seen = 0, farWithChanges = 0, nearWithout = 0;
  for (int i = 0; i < n; ++i) {
    const std::string s = see();
    for (std::sregex_iterator it(s.begin(), s.end(), flag), end; it != end; ++it) {
      const double d = std::stod((*it)[2].str());
      const bool changes = (*it)[3].matched;
      expected += std::clamp(1.0 - (d - 20.0) / 20.0, 0.0, 1.0);
      seen += changes ? 1 : 0;
      if (d > 40.0 && changes) ++farWithChanges;
      if (d < 20.0 && !changes) ++nearWithout;
    }
  }
  if (!current()) {
    EXPECT_EQ(seen, 0) << "the classic forms send no changes of flags";
    return;
  }
  EXPECT_NEAR(seen / expected, 1.0, 0.05);
  EXPECT_EQ(farWithChanges, 0);
  EXPECT_EQ(nearWithout, 0);
}

TEST_P(SensesTest, FarPlayersLoseNumberAndTeamByTheReportedDistance) {
  struct Case {
    double distance;  // true
    const char* form;
    double currentShare, classicShare;  // of the sees in that form
  };
  // 38.5 m is reported as 40.4 m, 59.8 m as 60.3 m: the current server
  // judges by those and never tells the number, or the team, there.
  const Case cases[] = {
      {38.5, "\\(\\(p \"Beta\" 1\\) ", 0.0, 0.075},
      {59.8, "\\(\\(p \"Beta\"\\) ", 0.0, 0.01},
      {30.0, "\\(\\(p \"Beta\" 1\\) [-0-9.]+ -?\\d+ [-0-9.]+ [-0-9.]+ -?\\d+ -?\\d+\\)", 0.5, 0.5},
      // 50 m is reported as 49.4 m: the team is left out 47 % of the time.
      {50.0, "\\(\\(p \"Beta\"\\) [-0-9.]+ -?\\d+\\)", 0.53, 0.5},
      {50.0, "\\(\\(p\\) [-0-9.]+ -?\\d+\\)", 0.47, 0.5},
  };
  for (const Case& c : cases) {
    other().pos = Vec2(c.distance, 0);
    const int n = 4000;
    const double share = countMatching([this] { return see(); }, std::regex(c.form), n) / static_cast<double>(n);
    EXPECT_NEAR(share, current() ? c.currentShare : c.classicShare, current() && c.currentShare == 0 ? 0 : 0.04)
        << c.distance << " " << c.form;
  }
}

TEST_P(SensesTest, ATacklingOrPointingPlayerIsMarkedInTheFormsWithItsTeam) {
  struct Case {
    const char* what;
    double distance;
    bool tackling, pointing;
    const char* form;
    double currentShare, classicShare;  // of the sees in that form
  };
  // At 12.2 m the full form; at 30 m the number is told half of the time
  // (the current server by the reported distance, the classic one by the
  // true); at 50 m (reported as 49.4 m) the current server leaves the team
  // out 47 % of the time and the number always, the classic one the team
  // half of the time. The current server points and marks a tackle in
  // every form with the team, the classic one points in the full form only
  // and marks a tackle in every form.
  const char* const full = "\\(\\(p \"Beta\" 1\\) [-0-9.]+ -?\\d+ [-0-9.]+ [-0-9.]+ -?\\d+ -?\\d+ -?\\d+ t\\)";
  const char* const teamOnly = "\\(\\(p \"Beta\"\\) [-0-9.]+ -?\\d+";
  const std::string teamPointing = std::string(teamOnly) + " -?\\d+\\)";
  const std::string teamTackling = std::string(teamOnly) + " t\\)";
  const std::string teamBoth = std::string(teamOnly) + " -?\\d+ t\\)";
  const Case cases[] = {
      {"the full form", 12.2, true, true, full, 1.0, 1.0},
      {"a tackle in the form without the number", 50.0, true, false, teamTackling.c_str(), 0.53, 0.5},
      {"pointing in the form without the number", 50.0, false, true, teamPointing.c_str(), 0.53, 0.0},
      {"both in the form without the number", 30.0, true, true, teamBoth.c_str(), 0.5, 0.0},
      {"neither in the form without the team", 50.0, true, true, "\\(\\(p\\) [-0-9.]+ -?\\d+\\)", 0.47, 0.0},
  };
  for (const Case& c : cases) {
    PlayerState& p = other();
    p.pos = Vec2(c.distance, 0);
    p.tackleExpires = c.tackling ? 5 : 0;
    p.armExpires = c.pointing ? 5 : 0;
    p.armTarget = p.pos + Vec2(0, 10);
    const int n = 4000;
    const double share = countMatching([this] { return see(); }, std::regex(c.form), n) / static_cast<double>(n);
    const double expected = current() ? c.currentShare : c.classicShare;
    EXPECT_NEAR(share, expected, expected == 0.0 || expected == 1.0 ? 0 : 0.04) << c.what;
  }
}

TEST_P(SensesTest, TheDistanceChangeIsSentAsTheProductOfTheQuantisedValues) {
  // The ball 12.2 m ahead moving away at 0.244 m per step: 12.2 times
  // Q(0.02, 0.02), sent as 0.244 by the current server, 0.2 by the classic.
  match.world.ball.pos = Vec2(12.2, 0);
  match.world.ball.vel = Vec2(0.244, 0);
  const std::string s = see();
  EXPECT_NE(s.find(current() ? "((b) 12.2 0 0.244 0)" : "((b) 12.2 0 0.2 0)"), std::string::npos) << s;
}

TEST_P(SensesTest, LinesByTheLineOfSight) {
  struct Case {
    Vec2 pos;
    double neck;
    const char* currentLines;  // a pattern of what the see tells of lines
    const char* classicLines;
  };
  const Case cases[] = {
      // The bottom side line 34 m away, met 48.08 m along a sight at 45°.
      {Vec2(0, 0), 45, " \\(\\(l b\\) 47\\.9 -45\\)", " \\(\\(l b\\) 34\\.1 -45\\)"},
      // A sight through the corner meets two lines 14.14 m away; the
      // current server tells only one from inside the field.
      {Vec2(42.5, 24), 45, " \\(\\(l (r\\) 14\\.2 45|b\\) 14\\.2 -45)\\)",
       " \\(\\(l r\\) 10 45\\) \\(\\(l b\\) 10 -45\\)"},
      // Outside the field behind the bottom side line, looking across the
      // field: the current server also tells the line behind which it stands.
      {Vec2(0, 36), -90, " \\(\\(l t\\) 70\\.1 90\\) \\(\\(l b\\) 2 90\\)", " \\(\\(l t\\) 70\\.1 90\\)"},
      // Outside beyond the bottom right corner, looking across the field:
      // the sight meets the right goal line, then the top side line.
      {Vec2(55, 36), -135, " \\(\\(l r\\) [0-9.]+ -?\\d+\\) \\(\\(l t\\) [0-9.]+ -?\\d+\\)",
       " \\(\\(l t\\) [0-9.]+ -?\\d+\\)"},
  };
  for (const Case& c : cases) {
    observer().pos = c.pos;
    observer().body = c.neck;
    const std::string s = see();
    std::string lines;
    const std::regex line(" \\(\\(l [a-z]\\) [-0-9.]+ -?\\d+\\)");
    for (std::sregex_iterator it(s.begin(), s.end(), line), end; it != end; ++it) lines += it->str();
    EXPECT_TRUE(std::regex_match(lines, std::regex(current() ? c.currentLines : c.classicLines))) << s;
  }
}

TEST_P(SensesTest, TheSpeakersDirectionFromTheListenersBody) {
  struct Case {
    double speakerDir;  // global, from the listener
    int currentHeard, classicHeard;
  };
  // The listener faces 0 with its neck at 30.
  const Case cases[] = {{40.7, 40, 11}, {-40.7, -40, -71}, {29.6, 29, 0}};
  for (const Case& c : cases) {
    PlayerState& listener = observer();
    listener.neck = 30;
    PlayerState& speaker = match.world.player(kLeft, 2);
    speaker.active = true;
    speaker.side = kLeft;
    speaker.unum = 2;
    speaker.pos = Vec2::polar(10.0, c.speakerDir);
    for (int i = 0; i < 3; ++i) match.audio.newCycle(match.world);  // a full hear capacity
    match.audio.playerSays(World::index(kLeft, 2), "hello");
    std::vector<Audio::Heard> players, coaches;
    match.audio.deliver(match.world, players, coaches);
    std::string heard;
    for (const Audio::Heard& h : players)
      if (h.target == World::index(kLeft, 1)) heard = h.text;
    const int expected = current() ? c.currentHeard : c.classicHeard;
    EXPECT_EQ(heard, "(hear 0 " + std::to_string(expected) + " our 2 \"hello\")") << c.speakerDir;
  }
}

TEST_P(SensesTest, HearingFollowsAttentionAndTheEar) {
  struct Case {
    const char* what;
    int attended;             // the teammate the listener attends to, 0 for none
    std::vector<int> saying;  // the teammates who say something, in this order
    bool complete, partial;   // the listener's ear for his own team
    // The shares of the deliveries in which the listener hears teammate 2's
    // and 3's message whole, and in part.
    double current[4], classic[4];
  };
  // The current profile's hear_max 1: one whole message of a team per
  // cycle (the classic profile's hear_max 2 and hear_decay 2 too). The
  // classic profile ignores attention and the ear: the first said is heard.
  // clang-format off
  const Case cases[] = {
      {"attending 3, both say, 2 first", 3, {2, 3}, true, false, {0, 1, 0, 0}, {1, 0, 0, 0}},
      {"attending 3, who says nothing", 3, {2}, true, false, {1, 0, 0, 0}, {1, 0, 0, 0}},
      {"attending nobody: one of them at random", 0, {2, 3}, true, false, {0.5, 0.5, 0, 0}, {1, 0, 0, 0}},
      {"the ear off for the own team", 3, {2, 3}, false, false, {0, 0, 0, 0}, {1, 0, 0, 0}},
      {"the ear on for partial messages too: the other heard in part", 3, {2, 3}, true, true, {0, 1, 1, 0},
       {1, 0, 0, 0}},
      {"only partial messages", 0, {2, 3}, false, true, {0, 0, 1, 1}, {1, 0, 0, 0}},
  };
  // clang-format on
  const std::string whole[2] = {"(hear 0 90 our 2 \"two\")", "(hear 0 -90 our 3 \"three\")"};
  const std::string part[2] = {"(hear 0 our 2)", "(hear 0 our 3)"};
  for (const Case& c : cases) {
    PlayerState& listener = observer();
    listener.focusSide = c.attended > 0 ? kLeft : -1;
    listener.focusUnum = c.attended;
    listener.earComplete[kLeft] = c.complete;
    listener.earPartial[kLeft] = c.partial;
    for (int unum : {2, 3}) {
      PlayerState& speaker = match.world.player(kLeft, unum);
      speaker.active = true;
      speaker.side = kLeft;
      speaker.unum = unum;
      speaker.pos = Vec2(0, unum == 2 ? 5 : -5);
    }
    const int n = 400;
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) match.audio.newCycle(match.world);  // a full hear capacity
      for (int unum : c.saying) match.audio.playerSays(World::index(kLeft, unum), unum == 2 ? "two" : "three");
      std::vector<Audio::Heard> players, coaches;
      match.audio.deliver(match.world, players, coaches);
      for (const Audio::Heard& h : players) {
        if (h.target != World::index(kLeft, 1)) continue;
        for (int k = 0; k < 2; ++k) {
          counts[k] += h.text == whole[k] ? 1 : 0;
          counts[2 + k] += h.text == part[k] ? 1 : 0;
        }
      }
    }
    const double* expected = current() ? c.current : c.classic;
    for (int k = 0; k < 4; ++k) {
      const double tolerance = expected[k] == 0.0 || expected[k] == 1.0 ? 0 : 0.08;
      EXPECT_NEAR(counts[k] / static_cast<double>(n), expected[k], tolerance) << c.what << ", share " << k;
    }
  }
}

TEST_P(SensesTest, SenseBodysSpeedDirectionAtRest) {
  struct Case {
    double body, neck;
    const char* currentText;
    const char* classicText;
  };
  // Angle 0 less body and neck, cut toward zero; the classic profile tells 0.
  const Case cases[] = {
      {45, 0, "(speed 0 -45)", "(speed 0 0)"},
      {-30.6, 20, "(speed 0 10)", "(speed 0 0)"},
  };
  for (const Case& c : cases) {
    PlayerState& me = observer();
    me.body = c.body;
    me.neck = c.neck;
    me.vel = Vec2();
    const std::string s = Reports::senseBody(match.world, World::index(kLeft, 1), current());
    EXPECT_NE(s.find(current() ? c.currentText : c.classicText), std::string::npos) << s;
  }
}

TEST_P(SensesTest, SenseBodyAnglesAreCutTowardZero) {
  struct Case {
    double neck, velDir;
    const char* currentText;
    const char* classicText;
  };
  const Case cases[] = {
      {29.6, 40.7, "(speed 0.5 11) (head_angle 29)", "(speed 0.5 11) (head_angle 30)"},
      {-29.6, -40.7, "(speed 0.5 -11) (head_angle -29)", "(speed 0.5 -11) (head_angle -30)"},
      {0, 10.7, "(speed 0.5 10) (head_angle 0)", "(speed 0.5 11) (head_angle 0)"},
  };
  for (const Case& c : cases) {
    PlayerState& me = observer();
    me.neck = c.neck;
    me.vel = Vec2::polar(0.5, c.velDir);
    const std::string s = Reports::senseBody(match.world, World::index(kLeft, 1), current());
    EXPECT_NE(s.find(current() ? c.currentText : c.classicText), std::string::npos) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, SensesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Current" : "Classic"; });

}  // namespace
