// The stand-in's protocol, seen from small clients over loopback UDP, with
// the stand-in in synchronous mode. Expected values are computed by hand
// from the simulator's formulas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "TestClient.h"

using standin_test::Harness;
using standin_test::TestClient;

namespace {

// The tests start a Harness, join trainers, players and coaches to it, and compare the texts that
// collect in each client's inbox with expected ones. The order of joining matters, since it
// settles sides and numbers: the first team is l, the second r. In a typical test the trainer then
// places players and ball and sets the play mode, a player acts, and some cycles pass before the
// answer is looked up. Where the truth is needed, the full state text is the reference, and the
// helpers below turn reported text into numbers, angles and distance ranges. The last test plays
// one scripted match twice and compares the logs.
constexpr double kPi = 3.14159265358979323846;

// Folds an angle into (-180, 180] by whole turns: 190 becomes -170, and -180 becomes 180.
// Differences of two directions must pass through here before they are compared with a reported
// direction.
double normDeg(double a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}
// The y axis points down the field (the "t" flags have negative y), so a positive angle lies to
// the right of the x axis direction.
double dirDeg(double x, double y) { return std::atan2(y, x) * 180.0 / kPi; }

// The agent's inversion of the distance quantisation (valid above 1 m).
void distanceRange(double out, double step, double& lo, double& hi) {
  // Lower edge of the rounding bin that v falls in: 10 with q 0.1 gives 9.95. The floor of 1e-10
  // keeps the following log finite. It also clamps negative logarithms in the outer call, which is
  // why the result holds above 1 m only.
  auto qmin = [](double v, double q) { return std::max(1e-10, q * (std::rint(v / q) - 0.5)); };
  auto qmax = [](double v, double q) { return q * (std::rint(v / q) + 0.5); };
  // The reported value is nudged by 1e-10 downwards for lo and upwards for hi, so a value on a bin
  // edge widens the range instead of narrowing it.
  const double v = out - 1e-10;
  // Undoes the two roundings in reverse order: first the one to 0.1 of the value, then the one of
  // its logarithm to step. For out 10 and step 0.1, the log of 9.95 is 2.298, its bin starts at
  // 2.25, and lo is 9.49; hi is exp(2.35) = 10.49.
  lo = v < 0 ? 0 : std::exp(qmin(std::log(qmin(v, 0.1)), step));
  hi = std::exp(qmax(std::log(qmax(v + 2e-10, 0.1)), step));
}

// Reads up to count numbers behind the first occurrence of key and stops at the first token that
// is no number, such as a closing bracket. The result is empty when key is absent, so callers
// check its size before indexing.
std::vector<double> numbersAfter(const std::string& text, const std::string& key, std::size_t count) {
  std::vector<double> out;
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return out;
  std::istringstream in(text.substr(at + key.size()));
  double v;
  while (out.size() < count && in >> v) out.push_back(v);
  return out;
}

// Takes the number behind the first blank: "(see 12 ((f c) ..." gives 12.
int timeOf(const std::string& message) {
  std::istringstream in(message.substr(message.find(' ') + 1));
  int t = -1;
  in >> t;
  return t;
}

TEST(ProtocolTest, InitRepliesAndParameterMessages) {
  auto settings = Harness::defaults();
  // A count chosen here so that the number of player_type messages below can be checked against
  // it.
  settings.playerTypes = 9;
  Harness h(settings);
  ASSERT_TRUE(h.started());
  TestClient& t = h.trainer();
  EXPECT_EQ(t.inbox.at(0), "(init ok)");
  TestClient& a = h.player("(init Alpha (version 9.3) (goalie))");
  ASSERT_FALSE(a.inbox.empty());
  EXPECT_EQ(a.inbox[0], "(init l 1 before_kick_off)");
  EXPECT_TRUE(a.lastHadZero());
  EXPECT_NE(a.replyPort(), a.firstPort());  // answered from a socket of its own
  h.pumpAll(20);
  const std::string sp = a.find("(server_param ");
  EXPECT_NE(sp.find("(olcoach_port "), std::string::npos);
  EXPECT_NE(sp.find("(pen_max_goalie_dist_x 4)"), std::string::npos);
  // The announced port is the one the client first wrote to, not the separate one that its replies
  // come from.
  EXPECT_NE(sp.find("(port " + std::to_string(a.firstPort()) + ")"), std::string::npos);
  EXPECT_NE(sp.find("(synch_mode 1)"), std::string::npos);
  EXPECT_NE(a.find("(player_param (dash_power_rate_delta_max 0)"), "");
  int types = 0;
  // rfind with position 0 can match at the start only, so this is a prefix test; the same idiom
  // serves throughout the tests.
  for (const std::string& m : a.inbox) types += m.rfind("(player_type (id ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(types, 9);

  TestClient& b = h.player("(init Beta (version 9.3))");
  EXPECT_EQ(b.inbox.at(0), "(init r 1 before_kick_off)");
  TestClient& a2 = h.player("(init Alpha (version 9.3))");
  EXPECT_EQ(a2.inbox.at(0), "(init l 2 before_kick_off)");
  // Alpha has two players and free places left, but its goalkeeper is already there. A second one
  // gets the same error as a third team does.
  TestClient& keeper2 = h.player("(init Alpha (version 9.3) (goalie))");
  EXPECT_EQ(keeper2.inbox.at(0), "(error no_more_team_or_player_or_goalie)");
  TestClient& third = h.player("(init Gamma (version 9.3))");
  EXPECT_EQ(third.inbox.at(0), "(error no_more_team_or_player_or_goalie)");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  EXPECT_EQ(coach.inbox.at(0), "(init l ok)");
  // Takes up number 2 of Alpha, which a2 was given above. The reply names the side and the mode
  // but not the number.
  TestClient& again = h.player("(reconnect Alpha 2)");
  EXPECT_EQ(again.inbox.at(0), "(reconnect l before_kick_off)");
}

TEST(ProtocolTest, SenseBodyCountsExecutedCommands) {
  Harness h;
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(1);
  // Two primary commands, dash and turn, stand beside four others that each count by themselves.
  // The focus on "opp 2" is reported as "r 2", because Alpha plays on the left; no such player has
  // to be connected for that.
  a.act("(dash 50)(turn 30)(turn_neck 20)(change_view wide low)(say \"hi\")(attentionto opp 2)");
  h.cycles(2);
  const std::string sb = a.afterAct("(sense_body ");
  // dash 50: stamina 4000 - 50 + 45, accel 0.3 along body 0, speed after
  // decay 0.12, seen from the neck at 20 degrees; the turn is a second
  // primary command of the cycle and is ignored.
  const std::regex form(
      "\\(sense_body 0 \\(view_mode low wide\\) \\(stamina 3995 1\\) \\(speed 0.12 -20\\) \\(head_angle 20\\) "
      "\\(kick 0\\) \\(dash 1\\) \\(turn 0\\) \\(say 1\\) \\(turn_neck 1\\) \\(catch 0\\) \\(move 0\\) "
      "\\(change_view 1\\) \\(arm \\(movable 0\\) \\(expires 0\\) \\(target 0 0\\) \\(count 0\\)\\) "
      "\\(focus \\(target r 2\\) \\(count 1\\)\\) \\(tackle \\(expires 0\\) \\(count 0\\)\\)\\)");
  EXPECT_TRUE(std::regex_match(sb, form)) << sb;
  (void)t;
}

TEST(ProtocolTest, KickMovesTheBallByTheModelsAmount) {
  auto settings = Harness::defaults();
  // The full state gives the ball's exact position and speed, without the rounding of the see
  // message.
  settings.fullstateL = true;
  Harness h(settings);
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  t.send("(move (player Alpha 1) 0 0 0)");
  t.send("(move (ball) 0.5 0)");
  t.send("(change_mode play_on)");
  h.cycles(1);
  a.act("(kick 80 90)");
  h.cycles(2);
  const std::string fs = a.afterAct("(fullstate ");
  const std::vector<double> ball = numbersAfter(fs, "((b) ", 4);
  ASSERT_EQ(ball.size(), 4u) << fs;
  // The gap is the distance 0.5 less the player's radius 0.3 and the ball's 0.085, and 0.7 is the
  // kickable margin. The rate is 0.027 * (1 - 0.25 * 0.115 / 0.7) = 0.02589, so power 80 gives the
  // resting ball a speed of 2.0713.
  const double rate = 0.027 * (1.0 - 0.25 * (0.5 - 0.3 - 0.085) / 0.7);  // straight ahead, 0.115 m gap
  EXPECT_NEAR(ball[0], 0.5, 1e-4);
  // The kick at 90 degrees goes along y. The ball first moves by its full new speed, 2.0713, and
  // that speed then decays by 0.94 to 1.947, the value expected in ball[3].
  EXPECT_NEAR(ball[1], rate * 80, 1e-4);
  EXPECT_NEAR(ball[2], 0.0, 1e-4);
  EXPECT_NEAR(ball[3], rate * 80 * 0.94, 1e-4);
  EXPECT_NE(fs.find("(count 1 0 0 0 0 0 0 0)"), std::string::npos) << fs;
  EXPECT_NE(fs.find("(pmode play_on)"), std::string::npos) << fs;
}

TEST(ProtocolTest, GoalAndKickInAreAnnouncedByTheReferee) {
  Harness h;
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.player("(init Beta (version 9.3))");
  t.send("(move (player Alpha 1) -20 0 0)");
  // With a decay of 0.94 the ball moves 2.5, 2.35 and 2.209, reaching 53.06 in the third cycle,
  // past the goal line at 52.5.
  t.send("(move (ball) 46 0 2.5 0)");
  t.send("(change_mode play_on)");
  const std::string goal = h.waitFor(a, "(hear", 12);
  // Both announcements fit here, as the one for play_on may be the first to be heard. After six
  // more cycles the goal must be the last one.
  EXPECT_TRUE(std::regex_match(goal, std::regex("\\(hear \\d+ referee (play_on|goal_l_1)\\)"))) << goal;
  h.cycles(6);
  EXPECT_TRUE(std::regex_match(a.last("(hear"), std::regex("\\(hear \\d+ referee goal_l_1\\)"))) << a.last("(hear");
  t.send("(check_ball)");
  EXPECT_TRUE(std::regex_match(h.waitFor(t, "(ok check_ball"), std::regex("\\(ok check_ball \\d+ in_field\\)")));

  t.send("(change_mode play_on)");
  t.send("(move (player Alpha 1) 0 33 90)");
  t.send("(move (ball) 0 33.6)");
  h.cycles(1);
  // The player faces 90 and kicks straight ahead. The gap is 0.6 - 0.385 = 0.215, so power 100
  // moves the ball by about 2.49, from 33.6 to beyond the side line at 34. Alpha touched it last,
  // so the kick-in goes to r.
  a.act("(kick 100 0)");
  h.cycles(4);
  EXPECT_TRUE(std::regex_match(a.last("(hear"), std::regex("\\(hear \\d+ referee kick_in_r\\)"))) << a.last("(hear");
  t.send("(look)");
  const std::string look = h.waitFor(t, "(ok look");
  // The ball waits at rest on the side line, at the x where it went out.
  EXPECT_NE(look.find("((b) 0 34 0 0)"), std::string::npos) << look;
}

TEST(ProtocolTest, SeeTextsParseAndBracketTheTruth) {
  auto settings = Harness::defaults();
  settings.fullstateL = true;
  Harness h(settings);
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.player("(init Alpha (version 9.3))");
  h.player("(init Beta (version 9.3))");
  h.player("(init Beta (version 9.3))");
  h.player("(init Beta (version 9.3))");
  t.send("(move (player Alpha 1) 10 5 30)");
  t.send("(move (player Alpha 2) 15 8 0)");
  t.send("(move (player Beta 1) 14 10 0)");
  t.send("(move (player Beta 2) 18 9 0)");
  // This player is 50 m away exactly along the view direction: 43.3 and 25 from (10, 5) make an
  // angle of 30 degrees. It is therefore in view but too far for its number to be told.
  t.send("(move (player Beta 3) 53.3 30 0)");
  t.send("(move (ball) 20 10 1 0.5)");
  h.cycles(3);
  // The last see, and the sense_body and full state sent just before it in
  // the same cycle.
  std::size_t at = a.inbox.size();
  while (at > 0 && a.inbox[at - 1].rfind("(see ", 0) != 0) --at;
  // at is one past the index of the last see, or 0 if there was none. The three messages read
  // below need at least three entries up to it.
  ASSERT_GT(at, 2u);
  const std::string see = a.inbox[at - 1];
  const std::string fs = a.inbox[at - 2];
  const std::string sb = a.inbox[at - 3];
  ASSERT_EQ(fs.rfind("(fullstate ", 0), 0u) << fs;
  ASSERT_EQ(sb.rfind("(sense_body ", 0), 0u) << sb;
  ASSERT_FALSE(see.empty());
  EXPECT_EQ(timeOf(see), timeOf(sb));
  EXPECT_EQ(see.find("  "), std::string::npos);
  EXPECT_EQ(see.find(" )"), std::string::npos);
  // Each entry is a name in brackets followed by plain values, with one blank before it. Together
  // with the two checks above this pins down the spacing.
  EXPECT_TRUE(std::regex_match(see, std::regex("\\(see \\d+( \\(\\([^()]*\\)[^()]*\\))+\\)"))) << see;

  const std::map<std::string, std::pair<double, double>> flags = {
      {"f c", {0, 0}},         {"g r", {52.5, 0}},      {"f r t", {52.5, -34}},   {"f r b", {52.5, 34}},
      {"f p r c", {36, 0}},    {"f p r t", {36, -20.16}}, {"f p r b", {36, 20.16}}, {"f t r 30", {30, -39}},
      {"f b r 30", {30, 39}}, {"f r 0", {57.5, 0}},     {"f g r t", {52.5, -7.01}}, {"f b r 50", {50, 39}},
  };
  // The body was placed at 30 degrees and the neck never turned, so the view direction is 30 too.
  const double neck = 30;
  int checked = 0;
  // Matches flags and goals that carry a distance and a direction only; the ball, lines and
  // players do not start with f or g.
  const std::regex entry("\\(\\(([fg][^)]*)\\) ([-0-9.]+) (-?\\d+)\\)");
  for (auto it = std::sregex_iterator(see.begin(), see.end(), entry); it != std::sregex_iterator(); ++it) {
    const auto f = flags.find((*it)[1]);
    // Flags outside the table are skipped, so the count of compared ones is checked after the
    // loop; otherwise a see without known flags would pass.
    if (f == flags.end()) continue;
    const double dx = f->second.first - 10, dy = f->second.second - 5;
    double lo = 0, hi = 0;
    distanceRange(std::stod((*it)[2]), 0.01, lo, hi);
    EXPECT_LE(lo, std::hypot(dx, dy)) << (*it)[0];
    EXPECT_GE(hi, std::hypot(dx, dy)) << (*it)[0];
    // Directions are whole degrees relative to the neck. For "f r b", dx 42.5 and dy 29 give 34.3
    // degrees, less 30 is 4.3, reported as 4.
    EXPECT_EQ(std::stoi((*it)[3]), std::lrint(normDeg(dirDeg(dx, dy) - neck))) << (*it)[0];
    ++checked;
  }
  EXPECT_GE(checked, 6) << see;
  // The right line is crossed by the view direction; its direction is that
  // of the perpendicular's foot (0 - 30 = -30) turned by 90 degrees.
  EXPECT_NE(see.find("((l r) 42.5 60)"), std::string::npos) << see;

  // The ball: distance with quantize_step, and the change values.
  const std::vector<double> ball = numbersAfter(fs, "((b) ", 4);
  // The observer's own state from the same cycle, so that position and speed of the ball can be
  // taken relative to it.
  const std::vector<double> me = numbersAfter(fs, "((p l 1) ", 4);
  ASSERT_EQ(ball.size(), 4u);
  ASSERT_EQ(me.size(), 4u);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(see, m, std::regex("\\(\\(b\\) ([-0-9.]+) (-?\\d+) ([-0-9.]+) ([-0-9.]+)\\)"))) << see;
  const double rx = ball[0] - me[0], ry = ball[1] - me[1], d = std::hypot(rx, ry);
  double lo = 0, hi = 0;
  // The ball uses the coarser step 0.1, against 0.01 for the flags above.
  distanceRange(std::stod(m[1]), 0.1, lo, hi);
  EXPECT_LE(lo, d);
  EXPECT_GE(hi, d);
  EXPECT_EQ(std::stoi(m[2]), std::lrint(normDeg(dirDeg(rx, ry) - neck)));
  const double vx = ball[2] - me[2], vy = ball[3] - me[3];
  // The distance change is reported as Q(d' Q(change / d, 0.02), 0.1): the
  // agent's range from the reported ratio (plus the last rounding) holds it.
  const double ratio = std::stod(m[3]) / std::stod(m[1]);
  // The bin of width 0.02 around the reported ratio: 0.037 lies in the second one, so the true
  // ratio is between 0.03 and 0.05.
  const double rMin = 0.02 * (std::rint(ratio / 0.02) - 0.5), rMax = 0.02 * (std::rint(ratio / 0.02) + 0.5);
  // The relative speed projected on the line of sight; it is negative while the ball comes nearer.
  const double change = (vx * rx + vy * ry) / d;
  // For a negative ratio the larger distance gives the smaller product, hence the min and max over
  // both ends. The 0.05 is half of the last rounding step 0.1.
  EXPECT_GE(change, std::min(rMin * lo, rMin * hi) - 0.05) << see;
  EXPECT_LE(change, std::max(rMax * lo, rMax * hi) + 0.05) << see;
  // The part of the relative speed across the line of sight, divided by the distance, is the turn
  // rate in radians per cycle; it is converted to degrees here.
  EXPECT_NEAR(std::stod(m[4]), (vy * rx - vx * ry) / (d * d) * 180 / kPi, 0.1);

  // Players in the order left 1-11, right 1-11; close ones with number,
  // facing directions relative to the neck; far ones without a number.
  const std::size_t a2 = see.find("((p \"Alpha\" 2) "), b1 = see.find("((p \"Beta\" 1) "),
                    b2 = see.find("((p \"Beta\" 2) ");
  ASSERT_NE(a2, std::string::npos) << see;
  ASSERT_NE(b1, std::string::npos) << see;
  ASSERT_NE(b2, std::string::npos) << see;
  EXPECT_LT(a2, b1);
  EXPECT_LT(b1, b2);
  // The last two values are the body and neck directions of Beta 1, which faces 0: seen from a
  // neck at 30 both are -30.
  EXPECT_TRUE(std::regex_search(see, std::regex("\\(\\(p \"Beta\" 1\\) [-0-9.]+ -?\\d+ [-0-9.]+ [-0-9.]+ -30 -30\\)")))
      << see;
  // The far player has neither change values nor facing directions, and its team name may be
  // missing as well.
  EXPECT_TRUE(std::regex_search(see, std::regex("\\(\\(p( \"Beta\")?\\) [-0-9.]+ -?\\d+\\)"))) << see;
  EXPECT_EQ(see.find("((p \"Beta\" 3"), std::string::npos);
}

TEST(ProtocolTest, SayIsHeardBySelfTeammatesOpponentsAndTheCoach) {
  Harness h;
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  TestClient& b = h.player("(init Alpha (version 9.3))");
  TestClient& c = h.player("(init Beta (version 9.3))");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  t.send("(move (player Alpha 1) 0 0 0)");
  // Both listeners look straight at the speaker, Alpha 2 from (10, 0) facing 180 and Beta 1 from
  // (0, 10) facing -90, so both hear the message from direction 0.
  t.send("(move (player Alpha 2) 10 0 180)");
  t.send("(move (player Beta 1) 0 10 -90)");
  h.cycles(1);
  a.act("(say \"hello\")");
  h.cycles(3);
  EXPECT_TRUE(std::regex_match(a.last("(hear"), std::regex("\\(hear \\d+ self \"hello\"\\)"))) << a.last("(hear");
  // A teammate is told the speaker's number, an opponent only "opp". The coach gets team and
  // number but no direction.
  EXPECT_TRUE(std::regex_match(b.last("(hear"), std::regex("\\(hear \\d+ 0 our 1 \"hello\"\\)"))) << b.last("(hear");
  EXPECT_TRUE(std::regex_match(c.last("(hear"), std::regex("\\(hear \\d+ 0 opp \"hello\"\\)"))) << c.last("(hear");
  EXPECT_TRUE(std::regex_match(coach.last("(hear"), std::regex("\\(hear \\d+ \\(p \"Alpha\" 1\\) \"hello\"\\)")))
      << coach.last("(hear");
  a.act(std::string("(say \"") + std::string(600, 'x') + "\")");
  h.cycles(2);
  EXPECT_EQ(a.last("(error"), "(error said_too_long_message)");
}

TEST(ProtocolTest, CoachGlobalViewAndPlayerTypeChanges) {
  Harness h;
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  TestClient& c = h.player("(init Beta (version 9.3))");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  coach.send("(eye on)");
  EXPECT_EQ(h.waitFor(coach, "(ok eye"), "(ok eye on)");
  const std::string view = h.waitFor(coach, "(see_global ");
  // Players start outside the side line, at y -37, with Beta's mirrored in x and turned by 180
  // degrees.
  EXPECT_NE(view.find(" ((g l) -52.5 0) ((g r) 52.5 0) ((b) 0 0 0 0) ((p \"Alpha\" 1) -3 -37 0 0 0 0)"),
            std::string::npos)
      << view;
  EXPECT_NE(view.find("((p \"Beta\" 1) 3 -37 0 0 180 0)"), std::string::npos) << view;

  // Remembering the inbox sizes before the command makes the two searches below start behind older
  // messages.
  const std::size_t fromA = a.inbox.size(), fromC = c.inbox.size();
  coach.send("(change_player_type 1 3)");
  EXPECT_EQ(h.waitFor(coach, "(ok change"), "(ok change_player_type 1 3)");
  EXPECT_EQ(h.waitFor(a, "(change_player_type", 5, fromA), "(change_player_type 1 3)");
  // The opponents learn that number 1 was changed, but not to which type.
  EXPECT_EQ(h.waitFor(c, "(change_player_type", 5, fromC), "(change_player_type 1)");
  coach.send("(check_ball)");
  EXPECT_EQ(h.waitFor(coach, "(ok check_ball"), "(ok check_ball 0 in_field)");

  t.send("(change_mode play_on)");
  h.cycles(2);
  coach.send("(change_player_type 1 2)");
  EXPECT_EQ(h.waitFor(coach, "(warning"), "(warning cannot_sub_while_playon)");
  t.send("(change_mode free_kick_l)");
  h.cycles(1);
  // Three changes in a stopped game are accepted, beside the one before the kick-off; the next is
  // refused. The earlier refusal during play_on has not used one up.
  for (int i = 0; i < 3; ++i) {
    coach.send("(change_player_type 1 " + std::to_string(i) + ")");
    EXPECT_EQ(h.waitFor(coach, "(ok change"), "(ok change_player_type 1 " + std::to_string(i) + ")");
  }
  coach.send("(change_player_type 1 4)");
  EXPECT_EQ(h.waitFor(coach, "(warning"), "(warning no_subs_left)");
  coach.send("(change_player_type 12 1)");
  EXPECT_EQ(h.waitFor(coach, "(warning"), "(warning no_such_player)");
}

TEST(ProtocolTest, BadInputIsAnsweredAndNeverFatal) {
  Harness h;
  TestClient& t = h.trainer();
  TestClient& a = h.player("(init Alpha (version 9.3))");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  // Missing, surplus, non-numeric and overflowing arguments, unknown commands, unbalanced
  // brackets, control characters, a very long text and a second init from a connected player.
  const std::vector<std::string> bad = {
      "(dash)", "(dash abc)", "(dash 1e999)", "(kick 10)", "(turn 1 2 3)", "(foo 1)", "((", "))",
      "garbage", "(say)", "(change_view wide odd)", "(turn_neck)", "(attentionto opp 20)",
      "(init Alpha (version 9.3))", std::string(9000, '('), std::string("(dash \x01\x02)"),
  };
  for (const std::string& text : bad) {
    // Only messages that arrive after this point count as an answer, so an error for the previous
    // text cannot stand in for this one.
    const std::size_t before = a.inbox.size();
    a.send(text);
    bool answered = false;
    for (int i = 0; i < 50 && !answered; ++i) {
      h.pumpAll(2);
      for (std::size_t k = before; k < a.inbox.size(); ++k)
        answered = answered || a.inbox[k].rfind("(error", 0) == 0 || a.inbox[k].rfind("(warning", 0) == 0;
    }
    // The text is cut to 40 characters so that the one of 9000 brackets does not flood the report.
    EXPECT_TRUE(answered) << text.substr(0, 40);
  }
  for (const std::string& text : {std::string("(change_player_type x y)"), std::string("(look 1)"),
                                  std::string("(move (ball))")}) {
    coach.send(text);
    EXPECT_FALSE(h.waitFor(coach, "(error", 3).empty()) << text;
    t.send(text);
    EXPECT_FALSE(h.waitFor(t, "(error", 3).empty()) << text;
  }
  t.send("(change_mode no_such_mode)");
  EXPECT_EQ(h.waitFor(t, "(error"), "(error illegal_mode)");
  // After all the bad input the server must still run its cycles and serve the same player.
  const std::size_t before = a.inbox.size();
  h.cycles(2);
  EXPECT_FALSE(a.find("(sense_body ", before).empty());
}

// The commands whose answers the current server's rules give, on each
// profile: a reply expected after the last command ("" for no error and
// no warning at all), and on the current profile what its next see holds.
TEST(ProtocolTest, CommandsAreAnsweredAsEachProfileAnswersThem) {
  struct Case {
    const char* what;
    bool holdingGoalkeeper;             // the goalkeeper caught the ball first
    std::vector<std::string> commands;  // one per cycle
    const char* currentReply;
    const char* classicReply;
    const char* currentSee;  // a pattern of the current profile's next see, "" for none
  };
  // clang-format off
  const Case cases[] = {
      {"a move into the opponents' half before the kick-off", false, {"(move 5 0)"},
       "(warning moving_to_opponent_field)", "", ""},
      {"a move within the own half", false, {"(move -5 0)"}, "", "", ""},
      {"gaussian_see: distances drawn, not rounded", false, {"(gaussian_see)"}, "", "(error unknown_command)",
       "\\(\\(f [^()]*\\) \\d+\\.\\d\\d"},
      {"the ear off for the own team", false, {"(ear (off our))"}, "", "(error unknown_command)", ""},
      {"the ear for a team not on the field", false, {"(ear (on Gamma complete))"}, "(error illegal_command_form)",
       "(error unknown_command)", ""},
      {"the holding goalkeeper's third move", true, {"(move -50 0)", "(move -49 0)", "(move -48 0)"},
       "(error too_many_moves)", "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case runs in a fresh Harness per profile, so no mode, caught ball or count of moves
    // carries over.
    for (const bool current : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (current ? ", current" : ", classic"));
      std::string err;
      Harness h(current ? Harness::currentProfile(err) : Harness::defaults());
      ASSERT_EQ(err, "");
      TestClient& t = h.trainer();
      TestClient& a = h.player("(init Alpha (version 9.3) (goalie))");
      h.cycles(1);
      if (c.holdingGoalkeeper) {
        // The ball lies 0.5 in front of the goalkeeper, who faces it, and play is on, so the catch
        // at direction 0 succeeds. The referee's message confirms it before the moves begin.
        t.send("(move (player Alpha 1) -45 0 0)");
        t.send("(move (ball) -44.5 0)");
        t.send("(change_mode play_on)");
        h.cycles(1);
        a.send("(catch 0)");
        ASSERT_NE(h.waitFor(a, "(hear ", 5).find("goalie_catch_ball_l"), std::string::npos);
      }
      std::size_t from = a.inbox.size();
      for (const std::string& command : c.commands) {
        // Reset before each command, so after the loop it marks the inbox just before the last
        // one. Of the three goalkeeper moves, only the answer to the third is compared.
        from = a.inbox.size();
        a.send(command);
        h.cycles(1);
      }
      h.cycles(1);
      std::string replies;
      // All errors and warnings are joined, so an extra one breaks the comparison, and an expected
      // "" means that none came.
      for (std::size_t i = from; i < a.inbox.size(); ++i)
        if (a.inbox[i].rfind("(error", 0) == 0 || a.inbox[i].rfind("(warning", 0) == 0) replies += a.inbox[i];
      EXPECT_EQ(replies, current ? c.currentReply : c.classicReply);
      if (current && *c.currentSee != '\0') {
        const std::string see = h.waitFor(a, "(see ", 5);
        EXPECT_TRUE(std::regex_search(see, std::regex(c.currentSee))) << see;
      }
    }
  }
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two players whose commands depend only on the cycles they have sensed;
// the long step keeps the server from stepping before both are connected.
std::string scriptedMatch(const std::string& log) {
  auto settings = Harness::defaults();
  settings.params.clear();  // with the noise of the defaults
  settings.logFile = log;
  settings.seed = 77;
  settings.stepMs = 300;
  settings.autoKickOff = true;
  settings.expectPlayers = 2;
  settings.kickOffWaitSteps = 3;
  {
    // The inner block ends the Harness before the log is read below.
    Harness h(settings);
    TestClient& a = h.player("(init Alpha (version 9.3))");
    TestClient& b = h.player("(init Beta (version 9.3))");
    // The single cases come first: a move at 1 and the kick at 7. Otherwise multiples of 3 turn
    // and the rest dash, so the start is move, dash, turn, dash, dash, turn, kick.
    a.script = [](int n) -> std::string {
      if (n == 1) return "(move -0.5 0)";
      if (n == 7) return "(kick 60 0)";
      return n % 3 == 0 ? "(turn 20)" : "(dash 90)(turn_neck 5)";
    };
    b.script = [](int n) -> std::string {
      if (n == 1) return "(move -5 3)";
      return n % 2 == 0 ? "(dash 60)" : "(kick 50 10)";
    };
    h.cycles(40);  // well past cycle 30, however many steps the kick-off took
  }
  return readFile(log);
}

TEST(ProtocolTest, SynchronousRunsWithTheSameSeedGiveTheSameTruth) {
  // Per-process names: other test runs may use the same temporary directory.
  const std::string base = ::testing::TempDir() + "standin_truth_" + std::to_string(getpid());
  const std::string first = scriptedMatch(base + "_1.log");
  const std::string second = scriptedMatch(base + "_2.log");
  std::remove((base + "_1.log").c_str());
  std::remove((base + "_2.log").c_str());
  // Two empty logs would be equal too, so the first must have real content and show the kick-off.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_NE(first.find("kick_off_l"), std::string::npos);
  // The runs stop at slightly different cycles; up to cycle 30 they agree.
  const std::size_t end1 = first.find("cycle 30 "), end2 = second.find("cycle 30 ");
  ASSERT_NE(end1, std::string::npos);
  // Compares everything logged before cycle 30, character by character, noise included.
  EXPECT_EQ(first.substr(0, end1), second.substr(0, end2));
}

}  // namespace
