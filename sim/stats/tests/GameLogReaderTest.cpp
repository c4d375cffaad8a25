// The game log reader: a small hand-made game log of the simulator server
// is read as written, the real games' logs give their own score, and bad
// input is refused with one line.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "GameLogReader.h"
#include "MatchStats.h"

namespace {

using matchstats::Frame;
using matchstats::GameLogReader;
using matchstats::PlayerRecord;
using matchstats::TouchRecord;
using matchstats::TruthLogData;

// A slot nobody uses, as the server writes it.
std::string unusedSlot(char side, int unum) {
  // The place depends only on side and number: left 4 stands at -12, right 4 at 12. The case "a
  // slot missing" below searches for that text, so a change here has to be made there too. The
  // state field is 0, which keeps the slot out of the players read.
  const int x = side == 'l' ? -3 * unum : 3 * unum;
  return "((" + std::string(1, side) + " " + std::to_string(unum) + ") 0 0 " + std::to_string(x) +
         " -37 0 0 0 0 (v h 90) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))";
}

// A show line: the ball, the given parts of left 1, left 2 and right 1, the
// other slots unused.
std::string show(int t, const std::string& ball, const std::string& l1, const std::string& l2, const std::string& r1) {
  // Writes all 22 slots in the order left 1 to 11, then right 1 to 11. The ball text holds x, y
  // and the two speeds.
  std::string s = "(show " + std::to_string(t) + " ((b) " + ball + ") " + l1 + " " + l2;
  for (int u = 3; u <= 11; ++u) s += " " + unusedSlot('l', u);
  s += " " + r1;
  for (int u = 2; u <= 11; ++u) s += " " + unusedSlot('r', u);
  return s + ")\n";
}

const std::string kParameters =
    "ULG5\n"
    "(server_param (half_time 300)(log_date_format \"%Y%m%d%H%M%S-\")(nr_normal_halfs 2))\n"
    "(player_param (player_types 18)(pt_max 1))\n"
    "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45))\n";

// The goalkeeper l 1 kicks at cycle 2 (its kick counter rises with the
// kicked bit, which stays a step); r 1 points and attends, then tackles and
// loses the tackle, and its kick counter rises without the kicked bit; l 2 joins at cycle 2, and
// the right side scores at cycle 3, a stopped step of the same cycle
// following.
const std::string kLog =
    kParameters + "(msg 0 1 \"(team_graphic_l (0 0 \"8 8 1 1\" \"a c #000\"))\")\n" +
    "(playmode 1 kick_off_l)\n(team 1 ALPHA BETA 0 0)\n" +
    show(1, "0 0 0 0", "((l 1) 0 0x9 -50 0 0 0 0 0 (v h 90) (s 8000 1 1 130600) (c 0 0 84 0 1 84 0 0 0 0 0))",
         unusedSlot('l', 2),
         "((r 1) 3 0x9 9.5243 5.0199 0.1903 -0 -154.811 90 7.3205 15 (v l 120) (s 7965.5 0.9 1 130555) "
         "(f l 1) (c 0 1 0 0 1 0 0 0 0 1 1))") +
    "(playmode 2 play_on)\n" +
    show(2, "1.5 -0.25 1.2e-05 -0",
         "((l 1) 0 0x40b -49.5 0.25 -0.0001 0 12.5 -30 (v h 45) (s 7694.41 0.95 0.99 47540.6) "
         "(c 1 0 84 0 1 84 0 0 0 0 0))",
         "((l 2) 7 0x1 -6 -37 0 0 0 0 (v h 180) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
         "((r 1) 3 0x3009 9.5 5 0 0 -154.811 90 (v l 120) (s 7900 0.9 1 130555) (c 0 1 0 0 1 0 0 0 1 1 1))") +
    "(msg 2 1 \"(referee goal_r_1)\")\n(playmode 3 goal_r)\n(team 3 ALPHA BETA 0 1)\n" +
    show(3, "-52.6 0 0 0",
         "((l 1) 0 0xb -49.5 0.25 0 0 12.5 -30 (v h 45) (s 7700 0.95 0.99 47540.6) (c 1 0 84 0 1 84 0 0 0 0 0))",
         "((l 2) 7 0x1 -6 -37 0 0 0 0 (v h 180) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
         "((r 1) 3 0x3009 9.5 5 0 0 -154.811 90 (v l 120) (s 7900 0.9 1 130555) (c 1 1 0 0 1 0 0 0 1 1 1))") +
    show(3, "-52.6 0 0 0",
         "((l 1) 0 0x19 -49.5 0.25 0 0 12.5 -30 (v h 45) (s 7700 0.95 0.99 47540.6) (c 1 0 84 1 1 84 0 0 0 0 0))",
         "((l 2) 7 0 -6 -37 0 0 0 0 (v h 180) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
         "((r 1) 3 0x1009 9.5 5 0 0 -154.811 90 (v l 120) (s 7900 0.9 1 130555) (c 1 1 0 0 1 0 0 0 1 1 1))") +
    "(msg 3 1 \"(result 202612180654 ALPHA_0-vs-BETA_1)\")\n(team 3 ALPHA BETA 0 1)\n";

// Uses a new reader for each call, so the error text can only come from this input.
bool read(const std::string& text, TruthLogData& log, std::string& error) {
  std::istringstream in(text);
  GameLogReader reader;
  const bool ok = reader.read(in, log);
  error = reader.error();
  return ok;
}

// The pointer leads into the frame's own list and is good only while that frame lives unchanged.
// Null means that the player is not in the record.
const PlayerRecord* player(const Frame& f, int side, int unum) {
  for (const PlayerRecord& p : f.players)
    if (p.side == side && p.unum == unum) return &p;
  return nullptr;
}

TEST(GameLogReaderTest, AHandMadeGameLogIsReadAsWritten) {
  TruthLogData log;
  std::string error;
  ASSERT_TRUE(read(kLog, log, error)) << error;
  EXPECT_TRUE(log.gameLog);
  EXPECT_TRUE(log.hasTouches());
  EXPECT_FALSE(log.hasClampedDashes());
  EXPECT_EQ(log.teams[0], "ALPHA");
  EXPECT_EQ(log.teams[1], "BETA");
  // There is one frame for each show line, also for the two shows that both carry cycle 3.
  ASSERT_EQ(log.frames.size(), 4u);

  struct Expected {
    int time, stopped;
    const char* mode;
    int scoreL, scoreR;
    std::size_t players;
  };
  // The clock stands still from the third show to the fourth, so stopped goes from 0 to 1. The
  // score comes from the team line before the show. Left 2 is missing at first, is there with
  // state 0x1 in two shows and is gone again with state 0, which gives 2, 3, 3 and 2 players.
  const Expected expected[] = {
      {1, 0, "kick_off_l", 0, 0, 2}, {2, 0, "play_on", 0, 0, 3}, {3, 0, "goal_r", 0, 1, 3}, {3, 1, "goal_r", 0, 1, 2}};
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    const Frame& f = log.frames[i];
    const Expected& e = expected[i];
    EXPECT_EQ(f.time, e.time) << i;
    EXPECT_EQ(f.stopped, e.stopped) << i;
    EXPECT_EQ(f.mode, e.mode) << i;
    EXPECT_EQ(f.score[0], e.scoreL) << i;
    EXPECT_EQ(f.score[1], e.scoreR) << i;
    EXPECT_EQ(f.players.size(), e.players) << i << ": only the players on the pitch (state bit 0x1)";
  }

  const Frame& first = log.frames[0];
  // This slot has two more numbers after the neck angle (7.3205 15) and a further group (f l 1)
  // before the counters. The stamina of 7965.5 checked below shows that neither shifts the fields
  // that follow.
  const PlayerRecord* r1 = player(first, matchstats::kRight, 1);
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->type, 3);
  EXPECT_DOUBLE_EQ(r1->x, 9.5243);
  EXPECT_DOUBLE_EQ(r1->y, 5.0199);
  EXPECT_DOUBLE_EQ(r1->vx, 0.1903);
  // The log has "-0" here; the comparison treats it as equal to 0.
  EXPECT_DOUBLE_EQ(r1->vy, 0);
  EXPECT_DOUBLE_EQ(r1->body, -154.811);
  EXPECT_DOUBLE_EQ(r1->neck, 90);
  EXPECT_DOUBLE_EQ(r1->stamina, 7965.5);
  EXPECT_DOUBLE_EQ(r1->effort, 0.9);
  EXPECT_TRUE(first.touches.empty()) << "the counters of the first show are no touches";

  const Frame& second = log.frames[1];
  EXPECT_DOUBLE_EQ(second.bx, 1.5);
  EXPECT_DOUBLE_EQ(second.by, -0.25);
  EXPECT_DOUBLE_EQ(second.bvx, 1.2e-05);
  EXPECT_DOUBLE_EQ(second.bvy, 0);
  const PlayerRecord* l1 = player(second, matchstats::kLeft, 1);
  ASSERT_NE(l1, nullptr);
  EXPECT_DOUBLE_EQ(l1->x, -49.5);
  EXPECT_DOUBLE_EQ(l1->vx, -0.0001);
  EXPECT_DOUBLE_EQ(l1->body, 12.5);
  EXPECT_DOUBLE_EQ(l1->neck, -30);
  EXPECT_DOUBLE_EQ(l1->stamina, 7694.41);
  EXPECT_DOUBLE_EQ(l1->recovery, 0.99);
  const PlayerRecord* l2 = player(second, matchstats::kLeft, 2);
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->type, 7);
  // Left 1 goes from state 0x9 to 0x40b, which adds the kicked bit 0x2, and its first counter from
  // 0 to 1. For right 1 the ninth counter goes from 0 to 1. Touches come in slot order, so the
  // left side's kick stands first whatever happened first in the step.
  ASSERT_EQ(second.touches.size(), 2u);
  EXPECT_EQ(second.touches[0].kind, TouchRecord::Kind::Kick);
  EXPECT_EQ(second.touches[0].side, matchstats::kLeft);
  EXPECT_EQ(second.touches[0].unum, 1);
  EXPECT_EQ(second.touches[1].kind, TouchRecord::Kind::Tackle);
  EXPECT_EQ(second.touches[1].side, matchstats::kRight);
  EXPECT_FALSE(second.touches[1].won) << "the tackle-failed bit";

  // The message stands before the show line of cycle 3 and belongs to that next show, although it
  // carries cycle 2 itself.
  EXPECT_EQ(log.frames[2].referee, std::vector<std::string>{"goal_r_1"});
  EXPECT_TRUE(log.frames[2].touches.empty())
      << "no new touch: the kicked and tackle bits that stay (l 1, r 1), a kick counter's rise without the "
         "kicked bit (r 1)";
  // The fourth counter of left 1 goes from 0 to 1 and its state from 0xb to 0x19. The clock did
  // not move between these two shows, so touches must also be found in stopped steps.
  ASSERT_EQ(log.frames[3].touches.size(), 1u);
  EXPECT_EQ(log.frames[3].touches[0].kind, TouchRecord::Kind::Catch);

  // Runs the statistics on the same log to show that what the reader fills in is enough for them:
  // the one goal comes from the score, the kick and the lost tackle from the touches.
  const matchstats::GameFigures g = matchstats::MatchStats::compute(log);
  EXPECT_EQ(g.side[matchstats::kRight].goals, 1);
  EXPECT_EQ(g.side[matchstats::kLeft].kicks, 1);
  EXPECT_EQ(g.side[matchstats::kRight].tackles, 1);
  EXPECT_EQ(g.side[matchstats::kRight].tacklesWon, 0);
  EXPECT_FALSE(g.clampedDashesLogged);
  EXPECT_EQ(g.unorderedTouchSteps, 1) << "cycle 2: l 1 kicked and r 1 tackled";
}

TEST(GameLogReaderTest, AKickOffAfterAnythingButAGoalEndsAHalf) {
  // The same show serves three times, since only the play modes between the shows matter here. Its
  // cycle stays at 5, which the reader accepts as a stopped clock.
  const std::string playOn = show(5, "0 0 0 0",
                                  "((l 1) 0 0x9 -50 0 0 0 0 0 (v h 90) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
                                  unusedSlot('l', 2), unusedSlot('r', 1));
  const std::string text = kParameters + "(playmode 1 kick_off_l)\n" + playOn + "(playmode 2 play_on)\n" + playOn +
                           "(playmode 4 kick_off_r)\n" + playOn + "(msg 4 1 \"(result 1 A-vs-B)\")\n(team 4 A B 0 0)\n";
  TruthLogData log;
  std::string error;
  ASSERT_TRUE(read(text, log, error)) << error;
  ASSERT_EQ(log.frames.size(), 3u);
  EXPECT_TRUE(log.frames[0].referee.empty());
  // The mark goes to the last frame before the kick-off, the end of the half, and not to the frame
  // of the kick-off itself.
  EXPECT_EQ(log.frames[1].referee, std::vector<std::string>{"half_time"});
  EXPECT_TRUE(matchstats::MatchStats::compute(log).secondHalf);
  // after a goal, a kick-off ends no half
  EXPECT_TRUE(read(kLog, log, error)) << error;
  // The same log object is read into again, so this also needs the second reading to leave no half
  // time of the first game behind.
  EXPECT_FALSE(matchstats::MatchStats::compute(log).secondHalf);
}

TEST(GameLogReaderTest, ATeamLineWithPenaltyKicksIsRead) {
  std::string text = kLog;
  // The team line of cycle 3 occurs twice. rfind picks the closing one, and 23 is the length of
  // the text it replaces.
  text.replace(text.rfind("(team 3 ALPHA BETA 0 1)"), 23, "(team 3 ALPHA BETA 0 1 4 1 3 2)");
  TruthLogData log;
  std::string error;
  ASSERT_TRUE(read(text, log, error)) << error;
  // The four added numbers must not reach the score, which stays 0 to 1.
  EXPECT_EQ(log.frames.back().score[1], 1);
}

TEST(GameLogReaderTest, BadInputEndsTheReadingWithOneLine) {
  const std::string good = kLog;
  // Both positions are taken in the unchanged log: the start of the second show line and the start
  // of the closing result message. The cases cut or extend the text there.
  const std::size_t showAt = good.find("(show 2 ");
  const std::size_t tailAt = good.find("(msg 3 1");
  struct Case {
    const char* name;
    std::string text;
    const char* why;  // a part of the line
  };
  // Changes the first occurrence only. If the text is not found, replace throws, so a case whose
  // pattern no longer fits the log fails instead of testing the unchanged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"another version", "ULG6\n" + good.substr(5), "no game log header"},
      {"a truth log", "# standin truth log 2\ncycle 0 0 play_on 0 0\n", "no game log header"},
      {"header only", "ULG5\n", "no show line"},
      {"cut inside a show", good.substr(0, showAt + 900), "the file is cut"},
      {"cut between lines", good.substr(0, tailAt), "it does not end with the closing result"},
      {"no closing team line", good.substr(0, good.rfind("(team ")), "does not end with the closing"},
      {"unknown line", replaced("(playmode 2 play_on)", "(hello)"), "line 9: no line of a game log"},
      {"unknown play mode", replaced("play_on)", "playing)"), "line 9: cannot read '(playmode 2 playing)'"},
      {"a slot missing", replaced(" ((l 4) 0 0 -12 -37", " ((l 5) 0 0 -12 -37"), "line 8: cannot read the show"},
      {"a word for a number", replaced("((b) 1.5 -0.25", "((b) 1.5 x"), "cannot read the show"},
      {"not a number", replaced("((b) 1.5 -0.25", "((b) nan -0.25"), "cannot read the show"},
      {"a value beyond any field", replaced("((b) 1.5 -0.25", "((b) 1e300 -0.25"), "cannot read the show"},
      {"two spaces", replaced("((b) 1.5 -0.25", "((b)  1.5 -0.25"), "cannot read the show"},
      {"a negative counter", replaced("(c 1 0 84 0 1 84", "(c -1 0 84 0 1 84"), "cannot read the show"},
      {"text after the show", replaced("(show 2 ", "(show 2 ").insert(tailAt - 1, " x"), "cannot read"},
      {"a show before any play mode", replaced("(playmode 1 kick_off_l)\n", ""), "cannot read the show"},
      {"the clock going back", replaced("(show 3 ", "(show 1 "), "cannot read the show"},
      {"three penalty numbers", replaced("(team 1 ALPHA BETA 0 0)", "(team 1 ALPHA BETA 0 0 1 0 1)"),
       "cannot read '(team"},
      {"a message without its end", replaced("(msg 2 1 \"(referee goal_r_1)\")", "(msg 2 1 \")"),
       "cannot read the message"},
      {"a team name too long", replaced("(team 1 ALPHA ", "(team 1 ALPHABETGAMMADELTA "), "cannot read '(team"},
      {"a long line", good.substr(0, showAt) + std::string(GameLogReader::kMaxLineLength + 1, 'x') + "\n",
       "longer than 16384 bytes"},
      {"zero bytes", good.substr(0, showAt) + std::string(100, '\0') + "\n", "no line of a game log"},
  };
  for (const Case& c : cases) {
    // A new log for each case, so nothing read in one case can help or harm the next.
    TruthLogData log;
    std::string error;
    EXPECT_FALSE(read(c.text, log, error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    // The program prints this text as one line, so it must not bring a line end of its own, not
    // even from the input it quotes.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
  }
}

// A head and then one show line `count` times, made as they are read.
class ShowsBuffer : public std::streambuf {
 public:
  // The stream begins with the head; the shows follow one at a time. A show line is over 1 KB, so
  // holding all of them as one text would take more than 60 MB.
  ShowsBuffer(std::string head, std::string show, std::size_t count)
      : m_text(std::move(head)), m_show(std::move(show)), m_left(count) {
    setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
  }

 protected:
  // Called when the current text is used up. It puts the next show in its place and returns the
  // first character without consuming it, as the stream expects. Once the count is used up, every
  // further call reports the end. The show must not be empty, since its first character is
  // returned.
  int_type underflow() override {
    if (m_left == 0) return traits_type::eof();
    --m_left;
    m_text = m_show;
    // The pointers are set anew after each assignment because the string may have moved its
    // storage or changed its length.
    setg(&m_text[0], &m_text[0], &m_text[0] + m_text.size());
    return traits_type::to_int_type(m_text[0]);
  }

 private:
  std::string m_text, m_show;
  std::size_t m_left;
};

TEST(GameLogReaderTest, MoreShowsThanTheBoundAreRefused) {
  const std::string one = show(1, "0 0 0 0",
                               "((l 1) 0 0x9 -50 0 0 0 0 0 (v h 90) (s 8000 1 1 130600) (c 0 0 0 0 0 0 0 0 0 0 0))",
                               unusedSlot('l', 2), unusedSlot('r', 1));
  // One show more than the limit. The closing lines are left out, so the error has to come from
  // the count before the end of the input is reached.
  ShowsBuffer buffer(kParameters + "(playmode 1 kick_off_l)\n", one, GameLogReader::kMaxShows + 1);
  std::istream in(&buffer);
  TruthLogData log;
  GameLogReader reader;
  EXPECT_FALSE(reader.read(in, log));
  const std::string error = reader.error();
  EXPECT_NE(error.find("more than 60000 shows"), std::string::npos) << error;
  // Allows the one show too many to be stored or not; what matters is that the frames stay
  // bounded.
  EXPECT_LE(log.frames.size(), GameLogReader::kMaxShows + 1);
}

}  // namespace
