// Tests of the soccer vocabulary: referee texts, object names, play-mode
// texts, marker positions and membership tests.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "GuardedText.h"
#include "SoccerTypes.h"

namespace {

/*************************** referee texts **********************************/

struct RefereeCase {
  // Handed to the decoder unchanged. In the table of unknown texts it is also the tail of the
  // expected report, so it has to be spelled just as it should be printed.
  const char*     strText;
  // The message the decoder must return; REFC_ILLEGAL stands for a text it must refuse.
  RefereeMessageT rm;
};

// Texts that are decoded by their letters at fixed positions rather than by
// a full comparison.
const RefereeCase RefereeSpecialCases[] = {
  { "goal_l_3", REFC_GOAL_LEFT },  // score appended
  { "goal_r_12", REFC_GOAL_RIGHT },
  { "goal_x", REFC_HALF_TIME },           // other letter 5
  { "kick_off_l)", REFC_KICK_OFF_LEFT },  // word ends at ')'
  { "play_on)(see 0", REFC_PLAY_ON },
  { "corner_kick_l", REFC_CORNER_KICK_LEFT },
  { "cxxxxxxxxxxxl", REFC_CORNER_KICK_LEFT },  // any 'c' text
  { "cxxxxxxxxxxxr", REFC_CORNER_KICK_RIGHT },
  { "kick_xx_l", REFC_OFFSIDE_LEFT },  // 'k', letter 5 other
  { "kick_xx_r", REFC_OFFSIDE_RIGHT },
  { "foo__i__l", REFC_KICK_IN_LEFT },  // 'f' read as 'k'
  { "foo__o___l", REFC_KICK_OFF_LEFT },
  { "foo__x__r", REFC_OFFSIDE_RIGHT },
  { "foul_l", REFC_FOUL_LEFT },
  { "foul_charge_l", REFC_FOUL_LEFT },  // the foul named
  { "foul_push_r", REFC_FOUL_RIGHT },
  { "foul_multiple_attack_l", REFC_FOUL_LEFT },
  { "illegal_defense_r", REFC_FOUL_RIGHT },
  { "catch_fault_l", REFC_FREE_KICK_FAULT_LEFT },
  { "catch_fault_r", REFC_FREE_KICK_FAULT_RIGHT },
  { "yellow_card_l_5", REFC_YELLOW_CARD_LEFT },  // player's number
  { "yellow_card_r", REFC_YELLOW_CARD_RIGHT },
  { "red_card_l", REFC_RED_CARD_LEFT },
  { "red_card_r_11", REFC_RED_CARD_RIGHT },
  { "time_up_without_a_team", REFC_TIME_UP_WITHOUT_A_TEAM },
  { "time_up", REFC_TIME_UP },
  { "time_upx", REFC_TIME_UP },
  { "indirect_free_kick_l", REFC_INDIRECT_FREE_KICK_LEFT },
  { "indirect_free_kick_r", REFC_INDIRECT_FREE_KICK_RIGHT },
  { "drop_ball", REFC_DROP_BALL },
  { "d", REFC_DROP_BALL },
  { "h", REFC_HALF_TIME },
};

// Texts that are unknown: other first letters and texts that end before a
// letter that decides them.
const RefereeCase RefereeUnknownCases[] = {
  { "", REFC_ILLEGAL },
  { "xyz", REFC_ILLEGAL },
  { "indirect_free_kick_", REFC_ILLEGAL },   // 19 letters
  { "indirect_free_kick)l", REFC_ILLEGAL },  // cut by the bracket
  { "i", REFC_ILLEGAL },
  { "kick_off_", REFC_ILLEGAL },
  { "kick_off", REFC_ILLEGAL },
  { "kick_in_", REFC_ILLEGAL },
  { "k", REFC_ILLEGAL },
  { "goal", REFC_ILLEGAL },
  { "goal_kick_", REFC_ILLEGAL },
  { "goalie_catch_ball_", REFC_ILLEGAL },
  { "b", REFC_ILLEGAL },
  { "back_pass_", REFC_ILLEGAL },
  { "c", REFC_ILLEGAL },
  { "corner_kick_", REFC_ILLEGAL },
  { "f", REFC_ILLEGAL },
  { "free_kick_", REFC_ILLEGAL },
  { "free_kick_fault_", REFC_ILLEGAL },
  { "foul_", REFC_ILLEGAL },
  { "foul_charge", REFC_ILLEGAL },  // no side at the end
  { "foul_charge_x", REFC_ILLEGAL },
  { "catch_fault_", REFC_ILLEGAL },
  { "illegal_defense_", REFC_ILLEGAL },
  { "yellow_card_", REFC_ILLEGAL },
  { "red_card_", REFC_ILLEGAL },
  { "offside_", REFC_ILLEGAL },
  { "p", REFC_ILLEGAL },
  { "penalty_", REFC_ILLEGAL },
  { "penalty_s", REFC_ILLEGAL },
  { "penalty_sx_left", REFC_ILLEGAL },
  { "penalty_setup_", REFC_ILLEGAL },
  { "penalty_miss_", REFC_ILLEGAL },
  { "penalty_onfield_", REFC_ILLEGAL },
  { "penalty_winner_", REFC_ILLEGAL },
  { "penalty_xyz", REFC_ILLEGAL },
  { "t", REFC_ILLEGAL },
  { "time_", REFC_ILLEGAL },
  { "time_x", REFC_ILLEGAL },
  { " play_on", REFC_ILLEGAL },  // leading blank
};

// Round trip from message to text and back. It walks the enum by number, so it relies on the
// values being consecutive, with REFC_ILLEGAL just before the first real message. A message placed
// behind REFC_RED_CARD_RIGHT is not covered until the upper bound is moved.
TEST(RefereeMessageTest, EveryTextDecodesToItsMessage)
{
  for( int i = REFC_ILLEGAL + 1; i <= REFC_RED_CARD_RIGHT; i++ )
  {
    const RefereeMessageT rm   = static_cast<RefereeMessageT>(i);
    const char*           strT = SoccerTypes::getRefereeMessageStr(rm);
    // ASSERT rather than EXPECT, because the pointer is decoded and streamed on the next line; a
    // null text must end the test here.
    ASSERT_NE(strT, nullptr) << "message " << i;
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(strT), rm) << strT;
  }
  // The illegal message has no text, which is why the loop starts one behind it.
  EXPECT_EQ(SoccerTypes::getRefereeMessageStr(REFC_ILLEGAL), nullptr);
}

TEST(RefereeMessageTest, DecodesByLettersAtFixedPositions)
{
  // The rows mix real texts with made-up ones that agree with them only in the deciding letters.
  // "cxxxxxxxxxxxl" has 'c' at position 0 and 'l' at position 12, just like "corner_kick_l", and
  // so must give the same left corner kick.
  for (const RefereeCase& c : RefereeSpecialCases)
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(c.strText), c.rm)
      << c.strText;
}

TEST(RefereeMessageTest, ShortAndCutTextsAreUnknown)
{
  for (const RefereeCase& c : RefereeUnknownCases) {
    // The decoder reports unknown texts on stdout. The capture has to start before the call and
    // end within the same turn of the loop, since gtest allows a single stdout capture at a time.
    testing::internal::CaptureStdout();
    // EXPECT lets the test run on to the line that ends the capture. An ASSERT that failed here
    // would return with the capture still open and upset the next test that starts one.
    EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(c.strText), c.rm)
      << c.strText;
    const std::string strOut = testing::internal::GetCapturedStdout();
    // The report holds the whole text, also where decoding stops earlier: for
    // "indirect_free_kick)l" the part from the bracket on is still printed. The std::string around
    // the literal is needed because two character pointers cannot be joined with +.
    EXPECT_EQ(strOut, std::string("(SoccerTypes::getRefereeMessageFromStr) ?? "
                                  "ref msg ") + c.strText + "\n");
  }
}

TEST(RefereeMessageTest, NullTextIsUnknown)
{
  // The capture merely keeps a possible report out of the test output; what is printed for a null
  // text is not checked.
  testing::internal::CaptureStdout();
  EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(nullptr), REFC_ILLEGAL);
  testing::internal::GetCapturedStdout();
}

TEST(RefereeMessageTest, CutTextInLargerBufferIsNotReadPastItsEnd)
{
  // the decoder must stop at the zero even when the buffer goes on
  char strBuf[32];
  // After both calls the buffer holds "corner" at 0 to 5, the zero at 6 and 'l' from 7 to 31. A
  // decoder that jumped straight to position 12 would find 'l' and return REFC_CORNER_KICK_LEFT;
  // the right answer depends on noticing the zero first.
  std::memset(strBuf, 'l', sizeof(strBuf));
  std::strcpy(strBuf, "corner");  // letter 12 lies behind the zero
  testing::internal::CaptureStdout();
  EXPECT_EQ(SoccerTypes::getRefereeMessageFromStr(strBuf), REFC_ILLEGAL);
  testing::internal::GetCapturedStdout();
}

TEST(RefereeMessageTest, PlayModeOfReferee)
{
  // A foul changes sides on the way to the play mode: REFC_FOUL_LEFT, a foul of the left side,
  // gives the free kick to the right. The indirect free kick, the free kick fault, the goal and
  // the penalty taken keep their side. Messages that stand for no play mode of their own, such as
  // a caught ball or a penalty score, give PM_ILLEGAL.
  const std::pair<RefereeMessageT, PlayModeT> cases[] = {
    { REFC_FOUL_LEFT,                PM_FREE_KICK_RIGHT },
    { REFC_FOUL_RIGHT,               PM_FREE_KICK_LEFT },
    { REFC_DROP_BALL,                PM_ILLEGAL },
    { REFC_HALF_TIME,                PM_ILLEGAL },
    { REFC_TIME_UP,                  PM_ILLEGAL },
    { REFC_GOALIE_CATCH_BALL_LEFT,   PM_ILLEGAL },
    { REFC_GOALIE_CATCH_BALL_RIGHT,  PM_ILLEGAL },
    { REFC_PENALTY_SCORE_LEFT,       PM_ILLEGAL },
    { REFC_PENALTY_DRAW,             PM_ILLEGAL },
    { REFC_ILLEGAL,                  PM_ILLEGAL },
    { REFC_INDIRECT_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT },
    { REFC_INDIRECT_FREE_KICK_LEFT,  PM_INDIRECT_FREE_KICK_LEFT },
    { REFC_FREE_KICK_FAULT_LEFT,     PM_FREE_KICK_FAULT_LEFT },
    { REFC_GOAL_RIGHT,               PM_GOAL_RIGHT },
    { REFC_FROZEN,                   PM_FROZEN },
    { REFC_PENALTY_TAKEN_RIGHT,      PM_PENALTY_TAKEN_RIGHT },
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoccerTypes::getPlayModeFromRefereeMessage(c.first), c.second)
      << c.first;
}

TEST(PlayModeTest, EveryPlayModeTextDecodesBack)
{
  // PM_ILLEGAL ends this enum instead of opening it as REFC_ILLEGAL does, so the loop runs up to
  // it. A play mode inserted before PM_ILLEGAL is covered without a change here, provided it has a
  // text.
  for (int i = PM_BEFORE_KICK_OFF; i < PM_ILLEGAL; i++) {
    const PlayModeT pm     = static_cast<PlayModeT>(i);
    const char*     strTxt = SoccerTypes::getPlayModeStr(pm);
    ASSERT_NE(strTxt, nullptr) << "play mode " << i;
    EXPECT_EQ(SoccerTypes::getPlayModeFromStr(strTxt), pm) << strTxt;
  }
  EXPECT_EQ(SoccerTypes::getPlayModeStr(PM_ILLEGAL), nullptr);
}

// The round trip above would still pass if a text were misspelled in the same way for both
// directions. These literals pin the spelling itself.
TEST(PlayModeTest, TextsOfTheServer)
{
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_FROZEN), "play_off");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_INDIRECT_FREE_KICK_RIGHT),
               "indirect_free_kick_r");
  EXPECT_STREQ(SoccerTypes::getPlayModeStr(PM_PENALTY_READY_LEFT),
               "penalty_ready_left");
  // "foul_r" gives the same result as the two steps through the referee message: it decodes to
  // REFC_FOUL_RIGHT, whose play mode is PM_FREE_KICK_LEFT.
  EXPECT_EQ(SoccerTypes::getPlayModeFromStr("foul_r"), PM_FREE_KICK_LEFT);
}

/*************************** object names ***********************************/

struct ObjectCase {
  // A name in brackets followed by numbers, as it stands inside a larger message; the decoder has
  // to stop at the bracket and leave the numbers alone.
  const char* strText;
  // Decides between teammate and opponent. The names must match as a whole, with or without
  // quotes: for "KVO" both "KVO2" and "KV" are opponents. With "l" as the own team, a player named
  // by side l is a teammate and one named by side r an opponent.
  const char* strOwnTeam;
  // For players this also tells how much of the name was given: team and number, team alone (an
  // UNKNOWN of that team), or neither (OBJECT_PLAYER_UNKNOWN).
  ObjectT     obj;
  // Expected value of the output flag, true just for names that contain the word goalie.
  bool        bGoalie;
};

// Besides ordinary names the rows hold the edges of what is accepted. Player numbers run from 1 to
// 11, so 0, 12 and a letter are illegal. Capital B, F, G and P name an object of that kind without
// telling which one. A flag must exist: "(f t l 60)" and "(f r t 40)" are well formed, but no such
// marker is known.
const ObjectCase ObjectCases[] = {
  { "(p \"KVO\" 5 goalie) 10 20", "KVO", OBJECT_TEAMMATE_5,       true },
  { "(p KVO 5 goalie) 10 20",     "KVO", OBJECT_TEAMMATE_5,       true },
  { "(p \"KVO_B\" 5) 10 20",      "KVO", OBJECT_OPPONENT_5,       false },
  { "(p \"KVO2\" 5) 10 20",       "KVO", OBJECT_OPPONENT_5,       false },
  { "(p KVO2 5) 10 20",           "KVO", OBJECT_OPPONENT_5,       false },
  { "(p \"KVO2\") 10 20",         "KVO", OBJECT_OPPONENT_UNKNOWN, false },
  { "(p \"KV\" 5) 10 20",         "KVO", OBJECT_OPPONENT_5,       false },
  { "(p \"KVO2\" 5) 10 20",       "KVO2", OBJECT_TEAMMATE_5,      false },
  { "(p KVO) 10 20",              "KVO", OBJECT_TEAMMATE_UNKNOWN, false },
  { "(p l 3) 10 20",              "l",   OBJECT_TEAMMATE_3,       false },
  { "(p r 3) 10 20",              "l",   OBJECT_OPPONENT_3,       false },
  { "(p \"KVO\" 11) 1 2",         "KVO", OBJECT_TEAMMATE_11,      false },
  { "(p \"Other\" 1 goalie) 1 2", "KVO", OBJECT_OPPONENT_1,       true },
  { "(p \"Other\" 7) 1 2",        "KVO", OBJECT_OPPONENT_7,       false },
  { "(p XKVO 7) 1 2",             "KVO", OBJECT_OPPONENT_7,       false },
  { "(p \"Other\") 1 2",          "KVO", OBJECT_OPPONENT_UNKNOWN, false },
  { "(p \"KVO\") 1 2",            "KVO", OBJECT_TEAMMATE_UNKNOWN, false },
  { "(p) 1 2",                    "KVO", OBJECT_PLAYER_UNKNOWN,   false },
  { "(P) 1 2",                    "KVO", OBJECT_PLAYER_UNKNOWN,   false },
  { "(p \"Other\" 12) 1 2",       "KVO", OBJECT_ILLEGAL,          false },
  { "(p \"Other\" 0) 1 2",        "KVO", OBJECT_ILLEGAL,          false },
  { "(p \"Other\" x) 1 2",        "KVO", OBJECT_ILLEGAL,          false },
  { "(b) 1 2",                    "KVO", OBJECT_BALL,             false },
  { "(B) 1 2",                    "KVO", OBJECT_BALL,             false },
  { "(F) 1 2",                    "KVO", OBJECT_UNKNOWN,          false },
  { "(G) 1 2",                    "KVO", OBJECT_GOAL_UNKNOWN,     false },
  { "(g ?) 1 2",                  "KVO", OBJECT_GOAL_R,           false },
  { "(l x) 1 2",                  "KVO", OBJECT_ILLEGAL,          false },
  { "(f r b 20) 1 2",             "KVO", OBJECT_FLAG_R_B_20,      false },
  { "(f t l 60) 1 2",             "KVO", OBJECT_ILLEGAL,          false },
  { "(f r t 40) 1 2",             "KVO", OBJECT_ILLEGAL,          false },
  { "(f l x) 1 2",                "KVO", OBJECT_ILLEGAL,          false },
  { "(f p l x) 1 2",              "KVO", OBJECT_ILLEGAL,          false },
  { "(f x) 1 2",                  "KVO", OBJECT_ILLEGAL,          false },
};

// Checks three results of one call: the object, the goalie flag and the place where the cursor is
// left. The cursor rule holds for illegal names too: for "(l x) 1 2" it must rest at position 4,
// so that a caller can read on behind a name it could not use.
TEST(ObjectFromStrTest, NamesAndCursor)
{
  for (const ObjectCase& c : ObjectCases) {
    // The decoder takes a pointer to a char*, so it needs a writable copy; the literals of the
    // table are const.
    std::string strMsg(c.strText);
    char*       strCursor = &strMsg[0];
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched
    // fails.
    bool        bGoalie   = !c.bGoalie;
    // Illegal rows write a report to stderr. It is swallowed here, as its wording is checked in
    // the tests that follow.
    testing::internal::CaptureStderr();
    const ObjectT o =
        SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, c.strOwnTeam);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(o, c.obj) << c.strText;
    EXPECT_EQ(bGoalie, c.bGoalie) << c.strText;
    // the cursor rests on the bracket that closes the name
    EXPECT_EQ(strCursor, &strMsg[0] + strMsg.find(')')) << c.strText;
  }
}

// The report starts at the opening bracket and runs to the end of the message, so it shows the
// text as it was before the cursor moved.
TEST(ObjectFromStrTest, UnknownLetterReportsRestOfMessage)
{
  char strMsg[] = "(x y) 1 2";
  char* strCursor = strMsg;
  bool  bGoalie   = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO"),
            OBJECT_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::getObjectFromStr) Unknown msg: (x y) 1 2\n");
  // The flag went in as true; an illegal object must clear it rather than leave the old value.
  EXPECT_FALSE(bGoalie);
  EXPECT_EQ(*strCursor, ')');
}

// The line of an unknown object shows at most 200 characters of the rest of
// the message, so that a see of many unknown objects writes a bounded line
// for each instead of the whole rest of the message each time.
TEST(ObjectFromStrTest, UnknownObjectLineIsCutToTwoHundredCharacters)
{
  // Shared by the expected lines and by the size bound at the end of the test.
  const std::string strHead = "(SoccerTypes::getObjectFromStr) Unknown msg: ";
  const struct
  {
    // Names the row in failure messages, as some of the texts are far too long to print.
    const char* strName;
    // The rows sit on both sides of the limit. "(x" and 198 letters make exactly 200 characters
    // and are shown whole; one letter more is cut to 200 and gets "...". The unprintable row
    // passes its length of 7 explicitly.
    std::string strMsg;
    // Control characters are replaced one for one by question marks, so the report stays on a
    // single line. The question marks are escaped in the literal because two of them followed by a
    // closing bracket form a trigraph, which compilers that honour trigraphs turn into another
    // character.
    std::string strShown;  // what the line shows after its head
  } cases[] = {
    { "short", "(x y) 1 2", "(x y) 1 2" },
    { "200 characters", "(x" + std::string(198, 'y'),
      "(x" + std::string(198, 'y') },
    { "201 characters", "(x" + std::string(199, 'y'),
      "(x" + std::string(198, 'y') + "..." },
    { "a see of 4 KB", "(x 1) " + std::string(4090, 'z'),
      "(x 1) " + std::string(194, 'z') + "..." },
    { "unprintable bytes", std::string("(x \001\n\t)", 7),
      "(x \?\?\?)" },
  };
  for (const auto& c : cases) {
    // The table is const and the cursor needs writable text, so each turn works on a copy.
    std::string strMsg = c.strMsg;
    char*       strCursor = &strMsg[0];
    bool        bGoalie   = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO"),
              OBJECT_ILLEGAL) << c.strName;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              strHead + c.strShown + "\n") << c.strName;
  }

  // 370 unknown objects in one see write about 370 bounded lines, not the
  // square of the message's length
  std::string strSee;
  // Builds 370 times 6, that is 2220 characters. Reporting the uncut rest each time would write 6
  // + 12 + ... + 2220 = 411810 characters of message text.
  for (int i = 0; i < 370; i++)
    strSee += "(x 1) ";
  // One capture spans the whole loop, since the count and the size below are taken over the
  // reports together.
  testing::internal::CaptureStderr();
  // Walks the message as a parser would. The call leaves the cursor on ')' or on the final zero;
  // the steps below then move it to the next '('. Without them the next call would start on the
  // bracket instead of on a name.
  for (char* strCursor = &strSee[0]; *strCursor != '\0'; ) {
    bool bGoalie = false;
    SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO");
    // The cursor may already be on the terminating zero, and stepping over that would leave the
    // string.
    if (*strCursor != '\0')
      strCursor++;
    while (*strCursor == ' ' || (*strCursor >= '0' && *strCursor <= '9'))
      strCursor++;
  }
  const std::string strErr = testing::internal::GetCapturedStderr();
  // One line for each object also shows that none was skipped and none was reported twice.
  EXPECT_EQ(370, std::count(strErr.begin(), strErr.end(), '\n'));
  // 204 is the most that can follow the head: 200 characters, three dots and the line break. With
  // a head of 45 characters the bound is 370 * 249 = 92130, well below what uncut reports would
  // need.
  EXPECT_LE(strErr.size(), 370u * (strHead.size() + 204));
}

// A name cut anywhere is illegal and told as cut; nothing past the end of
// the text is read (the text ends right before an unreadable page), also
// when the cut falls inside a team name that begins as the own one.
TEST(ObjectFromStrTest, CutNamesAreIllegal)
{
  // The cuts fall after the bracket, inside flag names, before a missing number and at each letter
  // of the own team name, with and without quotes. "(p KVO" is the delicate one: the name already
  // matches the own team, yet without a bracket it must not become a teammate.
  const char* cases[] = {
    "(", "(f", "(f ", "(f t", "(f t l", "(f t l ", "(f c", "(f c ", "(f r",
    "(f r b", "(f r b ", "(f g l", "(f g l ", "(f p r", "(f p r ",
    "(g", "(g ", "(l", "(l ", "(p", "(p ", "(p K", "(p KV", "(p KVO",
    "(p X", "(p \"", "(p \"K", "(p \"KV", "(p \"KVO", "(p \"KVO\"",
    "(p \"KVO\" ", "(p KVO ",
  };
  for (const char* strText : cases) {
    const GuardedText msg(strText);
    // The pointer is used for the call and for the cursor check below, so the test ends here if
    // there is no text.
    ASSERT_NE(nullptr, msg.text());
    char*       strCursor = msg.text();
    bool        bGoalie   = true;
    testing::internal::CaptureStderr();
    const ObjectT o = SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO");
    const std::string strErr = testing::internal::GetCapturedStderr();
    // Some report is required for each cut name; the fixed wording is asked for just below, and
    // for players alone.
    EXPECT_FALSE(strErr.empty()) << strText;
    // Reading index 1 is valid for the shortest case too: in "(" it is the terminating zero.
    if (strText[1] == 'p') {
      EXPECT_NE(std::string::npos, strErr.find("cut object name: ")) << strText;
    }
    EXPECT_EQ(o, OBJECT_ILLEGAL) << strText;
    EXPECT_FALSE(bGoalie) << strText;
    // With no closing bracket to rest on, the cursor must stop on the zero itself, at offset 4 for
    // "(f t". A loop that runs until the zero, like the one over many unknown objects above, then
    // comes to an end.
    EXPECT_EQ(strCursor, msg.text() + std::strlen(strText)) << strText;
  }
}

// Covers both levels of null: a valid cursor variable that holds null, and no cursor variable at
// all. The second call also passes null for the goalie flag, so the decoder has to check that
// pointer before writing through it.
TEST(ObjectFromStrTest, NullCursorIsIllegal)
{
  bool  bGoalie   = true;
  char* strCursor = nullptr;
  EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO"),
            OBJECT_ILLEGAL);
  EXPECT_FALSE(bGoalie);
  EXPECT_EQ(SoccerTypes::getObjectFromStr(nullptr, nullptr, "KVO"),
            OBJECT_ILLEGAL);
}

TEST(ObjectStrTest, FixedObjectNamesDecodeBack)
{
  // Walks the enum by number from the ball to the centre flag, so it relies on the fixed objects
  // lying together in that range. Players lie outside it; their texts depend on a team name and
  // are checked in the next test.
  for (int i = OBJECT_BALL; i <= OBJECT_FLAG_C; i++) {
    // This text could not make the round trip anyway: "(g ?)" decodes to OBJECT_GOAL_R, as the
    // table of names above expects.
    if (i == OBJECT_GOAL_UNKNOWN)  // "(g ?)" is never sent by the server
      continue;
    const ObjectT o = static_cast<ObjectT>(i);
    char strName[MAX_OBJECT_STR];
    SoccerTypes::getObjectStr(strName, o, "KVO");
    // Numbers are added behind the name so that the decoder has to find the end of the name by its
    // bracket and not by the end of the text.
    std::string strMsg = std::string(strName) + " 1.5 20";
    char* strCursor = &strMsg[0];
    bool  bGoalie   = true;
    EXPECT_EQ(SoccerTypes::getObjectFromStr(&strCursor, &bGoalie, "KVO"), o)
      << strName;
    // The last character of the name is its closing bracket: "(f c)" has length 5, so the cursor
    // must be at 4.
    EXPECT_EQ(strCursor, &strMsg[0] + std::strlen(strName) - 1) << strName;
  }
}

TEST(ObjectStrTest, Texts)
{
  // Without a team name players are written by side, teammates as l and opponents as r. Objects
  // that have no text, among them OBJECT_TEAMMATE_GOALIE, give "illegal: " and a number that
  // differs by object, so these rows may need new numbers when the enum changes.
  const struct {
    ObjectT     obj;
    const char* strTeam;
    const char* strExpected;
  } cases[] = {
    { OBJECT_BALL,             "KVO",   "(b)" },
    { OBJECT_GOAL_UNKNOWN,     nullptr, "(g ?)" },
    { OBJECT_FLAG_T_L_50,      nullptr, "(f t l 50)" },
    { OBJECT_FLAG_R_B_20,      nullptr, "(f r b 20)" },
    { OBJECT_FLAG_C,           nullptr, "(f c)" },
    { OBJECT_TEAMMATE_5,       "KVO",   "(p KVO 5)" },
    { OBJECT_OPPONENT_11,      "Other", "(p Other 11)" },
    { OBJECT_TEAMMATE_5,       nullptr, "(p l 5)" },
    { OBJECT_OPPONENT_3,       nullptr, "(p r 3)" },
    { OBJECT_TEAMMATE_UNKNOWN, "KVO",   "(p KVO)" },
    { OBJECT_OPPONENT_UNKNOWN, "Other", "(p Other)" },
    { OBJECT_PLAYER_UNKNOWN,   "KVO",   "(p)" },
    { OBJECT_UNKNOWN,          "KVO",   "(unknown)" },
    { OBJECT_ILLEGAL,          "KVO",   "illegal: 89" },
    { OBJECT_TEAMMATE_GOALIE,  "KVO",   "illegal: 87" },
  };
  for (const auto& c : cases) {
    char strBuf[MAX_OBJECT_STR];
    // Compares addresses, not texts: the function must return the buffer it was given, so that a
    // call can be used directly as a string. The text is compared on the next line.
    EXPECT_EQ(SoccerTypes::getObjectStr(strBuf, c.obj, c.strTeam), strBuf);
    EXPECT_STREQ(strBuf, c.strExpected);
  }
}

TEST(ObjectStrTest, LongTeamNameIsCutToTheBuffer)
{
  char strBuf[12];
  // Filled with a letter so that the terminating zero must come from the call and not from a
  // buffer that happened to be empty.
  std::memset(strBuf, 'x', sizeof(strBuf));
  const std::string strTeam(500, 'T');
  // The real size has to be passed, since the function receives a bare pointer. Of 12 bytes one
  // goes to the zero and three to "(p ", which leaves room for 8 letters of the team name; the
  // player's number and the closing bracket are lost.
  SoccerTypes::getObjectStr(strBuf, OBJECT_TEAMMATE_2, strTeam.c_str(),
                            sizeof(strBuf));
  EXPECT_EQ(std::strlen(strBuf), sizeof(strBuf) - 1);
  EXPECT_STREQ(strBuf, "(p TTTTTTTT");
}

/*************************** marker positions *******************************/

struct PositionCase {
  // Goals appear in this table too, since they count as flags.
  ObjectT obj;
  // Runs along the length of the field with 0 at the centre; the left goal is at -52.5 and the
  // right one at 52.5.
  double  dX;
  // Negative for the T markers and positive for the B markers. The posts of the goals lie at half
  // the goal width, 14.02 / 2 = 7.01.
  double  dY;
};

// positions for a side playing from the left, goal width 14.02
const PositionCase PositionCases[] = {
  { OBJECT_GOAL_L,      -52.5,   0.0 },
  { OBJECT_GOAL_R,       52.5,   0.0 },
  { OBJECT_FLAG_L_T,    -52.5, -34.0 },
  { OBJECT_FLAG_T_L_50, -50.0, -39.0 },
  { OBJECT_FLAG_T_L_10, -10.0, -39.0 },
  { OBJECT_FLAG_T_0,      0.0, -39.0 },
  { OBJECT_FLAG_C_T,      0.0, -34.0 },
  { OBJECT_FLAG_T_R_30,  30.0, -39.0 },
  { OBJECT_FLAG_R_T,     52.5, -34.0 },
  { OBJECT_FLAG_R_T_30,  57.5, -30.0 },
  { OBJECT_FLAG_R_T_10,  57.5, -10.0 },
  { OBJECT_FLAG_G_R_T,   52.5, -7.01 },
  { OBJECT_FLAG_R_0,     57.5,   0.0 },
  { OBJECT_FLAG_G_R_B,   52.5,  7.01 },
  { OBJECT_FLAG_R_B_20,  57.5,  20.0 },
  { OBJECT_FLAG_R_B,     52.5,  34.0 },
  { OBJECT_FLAG_B_R_40,  40.0,  39.0 },
  { OBJECT_FLAG_C_B,      0.0,  34.0 },
  { OBJECT_FLAG_B_0,      0.0,  39.0 },
  { OBJECT_FLAG_B_L_20, -20.0,  39.0 },
  { OBJECT_FLAG_L_B,    -52.5,  34.0 },
  { OBJECT_FLAG_L_B_10, -57.5,  10.0 },
  { OBJECT_FLAG_G_L_B,  -52.5,  7.01 },
  { OBJECT_FLAG_L_0,    -57.5,   0.0 },
  { OBJECT_FLAG_G_L_T,  -52.5, -7.01 },
  { OBJECT_FLAG_L_T_30, -57.5, -30.0 },
  { OBJECT_FLAG_P_L_T,  -36.0, -20.16 },
  { OBJECT_FLAG_P_L_C,  -36.0,   0.0 },
  { OBJECT_FLAG_P_R_B,   36.0,  20.16 },
  { OBJECT_FLAG_C,        0.0,   0.0 },
};

// Playing from the right turns the field by half a turn, so both signs change: OBJECT_FLAG_R_T_30
// is at (57.5, -30) for the left side and at (-57.5, 30) for the right. A small tolerance is used
// because some of the values, such as 7.01, are computed.
TEST(FlagPositionTest, BothSides)
{
  for (const PositionCase& c : PositionCases) {
    const VecPosition posL =
        SoccerTypes::getGlobalPositionFlag(c.obj, SIDE_LEFT, 14.02);
    const VecPosition posR =
        SoccerTypes::getGlobalPositionFlag(c.obj, SIDE_RIGHT, 14.02);
    EXPECT_NEAR(posL.getX(), c.dX, 1e-9) << c.obj;
    EXPECT_NEAR(posL.getY(), c.dY, 1e-9) << c.obj;
    EXPECT_NEAR(posR.getX(), -c.dX, 1e-9) << c.obj;
    EXPECT_NEAR(posR.getY(), -c.dY, 1e-9) << c.obj;
  }
}

// For the left side this post would be at (-52.5, -10), half of the width 20 from the middle. The
// right side flips both signs, which gives (52.5, 10).
TEST(FlagPositionTest, GoalPostsFollowTheGoalWidth)
{
  const VecPosition pos =
      SoccerTypes::getGlobalPositionFlag(OBJECT_FLAG_G_L_T, SIDE_RIGHT, 20.0);
  EXPECT_DOUBLE_EQ(pos.getX(), 52.5);
  EXPECT_DOUBLE_EQ(pos.getY(), 10.0);
}

TEST(FlagPositionTest, EveryFlagHasItsOwnPositionMirroredForTheRight)
{
  // Serves as a duplicate check: insert() returns false in its second part when the same pair of
  // coordinates is already there, which would mean that two markers share a position.
  std::set<std::pair<double, double>> positions;
  for (int i = OBJECT_GOAL_L; i <= OBJECT_FLAG_C; i++) {
    const ObjectT o = static_cast<ObjectT>(i);
    // Skips whatever in this range is not a flag. The two goals pass, because isFlag() accepts
    // them.
    if (!SoccerTypes::isFlag(o))
      continue;
    const VecPosition posL = SoccerTypes::getGlobalPositionFlag(o, SIDE_LEFT);
    const VecPosition posR = SoccerTypes::getGlobalPositionFlag(o, SIDE_RIGHT);
    EXPECT_TRUE(positions.insert({ posL.getX(), posL.getY() }).second) << o;
    EXPECT_DOUBLE_EQ(posR.getX(), -posL.getX()) << o;
    EXPECT_DOUBLE_EQ(posR.getY(), -posL.getY()) << o;
    // 57.5 and 39 are the outermost coordinates in the table above, so no marker may lie beyond
    // them.
    EXPECT_LE(std::abs(posL.getX()), 57.5) << o;
    EXPECT_LE(std::abs(posL.getY()), 39.0) << o;
  }
  // Agrees with getIndex(), which numbers the flags from 0 for the left goal to 54 for the centre
  // flag.
  EXPECT_EQ(positions.size(), 55u);
}

// Objects without a fixed point give the unknown value in both coordinates. Lines belong here as
// well: they have an angle but no single position.
TEST(FlagPositionTest, OtherObjectsHaveNoPosition)
{
  const ObjectT cases[] = { OBJECT_BALL, OBJECT_GOAL_UNKNOWN, OBJECT_LINE_T,
                            OBJECT_TEAMMATE_1, OBJECT_UNKNOWN, OBJECT_ILLEGAL };
  for (ObjectT o : cases) {
    const VecPosition pos = SoccerTypes::getGlobalPositionFlag(o, SIDE_LEFT);
    EXPECT_EQ(pos, VecPosition(UnknownDoubleValue, UnknownDoubleValue)) << o;
  }
}

TEST(LineAngleTest, BothSides)
{
  // The right side sees the angles turned by 180 degrees and brought back into range: 180 becomes
  // 0 rather than 360, and 90 becomes -90 rather than 270. The comparison is of plain numbers, so
  // -180 would not be accepted for 180.
  const struct { ObjectT obj; AngDeg angLeft; AngDeg angRight; } cases[] = {
    { OBJECT_LINE_L, 180.0,   0.0 },
    { OBJECT_LINE_R,   0.0, 180.0 },
    { OBJECT_LINE_B,  90.0, -90.0 },
    { OBJECT_LINE_T, -90.0,  90.0 },
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SoccerTypes::getGlobalAngleLine(c.obj, SIDE_LEFT),
                     c.angLeft) << c.obj;
    EXPECT_DOUBLE_EQ(SoccerTypes::getGlobalAngleLine(c.obj, SIDE_RIGHT),
                     c.angRight) << c.obj;
  }
}

// The caller gets UnknownAngleValue and the report ends with the number of the object passed in,
// 60 for the centre flag. Moving OBJECT_FLAG_C in the enum changes this text.
TEST(LineAngleTest, NoLineIsReported)
{
  testing::internal::CaptureStderr();
  EXPECT_DOUBLE_EQ(SoccerTypes::getGlobalAngleLine(OBJECT_FLAG_C, SIDE_LEFT),
                   UnknownAngleValue);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::getGlobalAngleLine) wrong objecttype! 60\n");
}

/*************************** membership *************************************/

TEST(MembershipTest, Index)
{
  // The index counts from 0 within the object's own kind, so different objects share numbers. The
  // goals take 0 and 1 among the flags, which is why OBJECT_FLAG_L_T starts at 2. Objects without
  // a definite identity give -1, so a result must be checked before it is used as an array index.
  const std::pair<ObjectT, int> cases[] = {
    { OBJECT_TEAMMATE_1, 0 },  { OBJECT_TEAMMATE_11, 10 },
    { OBJECT_OPPONENT_1, 0 },  { OBJECT_OPPONENT_11, 10 },
    { OBJECT_GOAL_L, 0 },      { OBJECT_GOAL_R, 1 },
    { OBJECT_FLAG_L_T, 2 },    { OBJECT_FLAG_C, 54 },
    { OBJECT_LINE_L, 0 },      { OBJECT_LINE_T, 3 },
    { OBJECT_BALL, -1 },       { OBJECT_GOAL_UNKNOWN, -1 },
    { OBJECT_TEAMMATE_UNKNOWN, -1 }, { OBJECT_PLAYER_UNKNOWN, -1 },
    { OBJECT_UNKNOWN, -1 },    { OBJECT_ILLEGAL, -1 },
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoccerTypes::getIndex(c.first), c.second) << c.first;
  // The way back adds the one again: index 4 is player number 5.
  EXPECT_EQ(SoccerTypes::getTeammateObjectFromIndex(4), OBJECT_TEAMMATE_5);
  EXPECT_EQ(SoccerTypes::getOpponentObjectFromIndex(10), OBJECT_OPPONENT_11);
}

TEST(MembershipTest, Sets)
{
  // Players whose number is unknown belong to none of the player sets, although isTeammate() and
  // isOpponent() accept them in the next test.
  const struct {
    ObjectT    obj;
    ObjectSetT set;
    bool       bIn;
  } cases[] = {
    { OBJECT_TEAMMATE_1,       OBJECT_SET_TEAMMATES,           true },
    { OBJECT_TEAMMATE_UNKNOWN, OBJECT_SET_TEAMMATES,           false },
    { OBJECT_OPPONENT_4,       OBJECT_SET_TEAMMATES,           false },
    { OBJECT_OPPONENT_11,      OBJECT_SET_OPPONENTS,           true },
    { OBJECT_OPPONENT_UNKNOWN, OBJECT_SET_OPPONENTS,           false },
    { OBJECT_TEAMMATE_3,       OBJECT_SET_PLAYERS,             true },
    { OBJECT_OPPONENT_3,       OBJECT_SET_PLAYERS,             true },
    { OBJECT_PLAYER_UNKNOWN,   OBJECT_SET_PLAYERS,             false },
    { OBJECT_TEAMMATE_2,       OBJECT_SET_TEAMMATES_NO_GOALIE, false },
    { OBJECT_TEAMMATE_1,       OBJECT_SET_TEAMMATES_NO_GOALIE, true },
    { OBJECT_OPPONENT_1,       OBJECT_SET_TEAMMATES_NO_GOALIE, false },
    { OBJECT_GOAL_R,           OBJECT_SET_FLAGS,               true },
    { OBJECT_FLAG_C,           OBJECT_SET_FLAGS,               true },
    { OBJECT_LINE_B,           OBJECT_SET_FLAGS,               false },
    { OBJECT_LINE_B,           OBJECT_SET_LINES,               true },
    { OBJECT_FLAG_L_T,         OBJECT_SET_LINES,               false },
    { OBJECT_TEAMMATE_1,       OBJECT_SET_ILLEGAL,             false },
  };
  // the own goalkeeper is number 2 here
  for (const auto& c : cases)
    EXPECT_EQ(SoccerTypes::isInSet(c.obj, c.set, OBJECT_TEAMMATE_2), c.bIn)
      << c.obj << " in " << c.set;
}

TEST(MembershipTest, Predicates)
{
  // ball, goal, line, flag, teammate, opponent, known player, player, goalie
  const struct {
    ObjectT obj;
    // The order of the columns is the one named above the table and must match the indices b[0] to
    // b[8] in the loop below. Some columns overlap: a goal is also a flag, and number 1 of either
    // team is also a goalie. A teammate of unknown number is a teammate and a player, but not a
    // known player.
    bool    b[9];
  } cases[] = {
    { OBJECT_BALL,             { 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { OBJECT_GOAL_L,           { 0, 1, 0, 1, 0, 0, 0, 0, 0 } },
    { OBJECT_GOAL_UNKNOWN,     { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { OBJECT_LINE_L,           { 0, 0, 1, 0, 0, 0, 0, 0, 0 } },
    { OBJECT_FLAG_L_T,         { 0, 0, 0, 1, 0, 0, 0, 0, 0 } },
    { OBJECT_FLAG_C,           { 0, 0, 0, 1, 0, 0, 0, 0, 0 } },
    { OBJECT_TEAMMATE_1,       { 0, 0, 0, 0, 1, 0, 1, 1, 1 } },
    { OBJECT_TEAMMATE_11,      { 0, 0, 0, 0, 1, 0, 1, 1, 0 } },
    { OBJECT_TEAMMATE_UNKNOWN, { 0, 0, 0, 0, 1, 0, 0, 1, 0 } },
    { OBJECT_OPPONENT_1,       { 0, 0, 0, 0, 0, 1, 1, 1, 1 } },
    { OBJECT_OPPONENT_UNKNOWN, { 0, 0, 0, 0, 0, 1, 0, 1, 0 } },
    { OBJECT_PLAYER_UNKNOWN,   { 0, 0, 0, 0, 0, 0, 0, 1, 0 } },
    { OBJECT_UNKNOWN,          { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { OBJECT_TEAMMATE_GOALIE,  { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { OBJECT_ILLEGAL,          { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SoccerTypes::isBall(c.obj),        c.b[0]) << c.obj;
    EXPECT_EQ(SoccerTypes::isGoal(c.obj),        c.b[1]) << c.obj;
    EXPECT_EQ(SoccerTypes::isLine(c.obj),        c.b[2]) << c.obj;
    EXPECT_EQ(SoccerTypes::isFlag(c.obj),        c.b[3]) << c.obj;
    EXPECT_EQ(SoccerTypes::isTeammate(c.obj),    c.b[4]) << c.obj;
    EXPECT_EQ(SoccerTypes::isOpponent(c.obj),    c.b[5]) << c.obj;
    EXPECT_EQ(SoccerTypes::isKnownPlayer(c.obj), c.b[6]) << c.obj;
    EXPECT_EQ(SoccerTypes::isPlayer(c.obj),      c.b[7]) << c.obj;
    // Takes no goalkeeper argument and goes by number 1, unlike isInSet() above, where the own
    // goalkeeper is passed in and can be number 2.
    EXPECT_EQ(SoccerTypes::isGoalie(c.obj),      c.b[8]) << c.obj;
  }
}

TEST(MembershipTest, PlayerTypeSets)
{
  // Two rows go against what one might expect: the sweeper is not in PS_DEFENDERS, and PS_ALL
  // accepts even PT_ILLEGAL, so membership in PS_ALL does not show that a type is valid.
  const struct {
    PlayerT    pt;
    PlayerSetT ps;
    bool       bIn;
  } cases[] = {
    { PT_DEFENDER_CENTRAL,  PS_DEFENDERS,   true },
    { PT_DEFENDER_WING,     PS_DEFENDERS,   true },
    { PT_DEFENDER_SWEEPER,  PS_DEFENDERS,   false },
    { PT_MIDFIELDER_CENTER, PS_DEFENDERS,   false },
    { PT_MIDFIELDER_CENTER, PS_MIDFIELDERS, true },
    { PT_MIDFIELDER_WING,   PS_MIDFIELDERS, true },
    { PT_ATTACKER,          PS_MIDFIELDERS, false },
    { PT_ATTACKER_WING,     PS_ATTACKERS,   true },
    { PT_ATTACKER,          PS_ATTACKERS,   true },
    { PT_GOALKEEPER,        PS_ATTACKERS,   false },
    { PT_GOALKEEPER,        PS_ALL,         true },
    { PT_ILLEGAL,           PS_ALL,         true },
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoccerTypes::isPlayerTypeInSet(c.pt, c.ps), c.bIn)
      << c.pt << " in " << c.ps;
}

TEST(MembershipTest, Goals)
{
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_LEFT), OBJECT_GOAL_L);
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_RIGHT), OBJECT_GOAL_R);
  EXPECT_EQ(SoccerTypes::getGoalOpponent(SIDE_LEFT), OBJECT_GOAL_R);
  EXPECT_EQ(SoccerTypes::getGoalOpponent(SIDE_RIGHT), OBJECT_GOAL_L);
  // One capture covers both failing calls, so the expected text also fixes the order of the two
  // reports.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SoccerTypes::getOwnGoal(SIDE_ILLEGAL), OBJECT_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getGoalOpponent(SIDE_ILLEGAL), OBJECT_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::isOwnGoal) Wrong side argument\n"
            "(SoccerTypes::isGoalOpponent) Wrong side argument\n");
}

/*************************** other texts ************************************/

TEST(VocabularyTextTest, ViewSideAndQualityBothWays)
{
  // The three loops rely on the illegal value being the last of its enum.
  for (int i = VA_NARROW; i < VA_ILLEGAL; i++) {
    const ViewAngleT va = static_cast<ViewAngleT>(i);
    // A missing text would show up here as well: the decoder turns null into VA_ILLEGAL, which
    // differs from the angle that went in.
    EXPECT_EQ(SoccerTypes::getViewAngleFromStr(SoccerTypes::getViewAngleStr(va)),
              va);
  }
  for (int i = VQ_HIGH; i < VQ_ILLEGAL; i++) {
    const ViewQualityT vq = static_cast<ViewQualityT>(i);
    EXPECT_EQ(SoccerTypes::getViewQualityFromStr(
                  SoccerTypes::getViewQualityStr(vq)), vq);
  }
  for (int i = SIDE_LEFT; i < SIDE_ILLEGAL; i++) {
    const SideT s = static_cast<SideT>(i);
    EXPECT_EQ(SoccerTypes::getSideFromStr(SoccerTypes::getSideStr(s)), s);
  }
  EXPECT_EQ(SoccerTypes::getViewAngleStr(VA_ILLEGAL), nullptr);
  EXPECT_EQ(SoccerTypes::getViewQualityStr(VQ_ILLEGAL), nullptr);
  EXPECT_EQ(SoccerTypes::getSideStr(SIDE_ILLEGAL), nullptr);
  // A single letter is not enough to choose an angle; it must be refused rather than completed.
  EXPECT_EQ(SoccerTypes::getViewAngleFromStr("n"), VA_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getViewAngleFromStr(""), VA_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getViewAngleFromStr(nullptr), VA_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getViewQualityFromStr("x"), VQ_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getSideFromStr(""), SIDE_ILLEGAL);
  EXPECT_EQ(SoccerTypes::getSideFromStr(nullptr), SIDE_ILLEGAL);
}

TEST(VocabularyTextTest, HalfViewAngles)
{
  // Half of the view cone, measured from its middle to one edge: the normal view of 90 degrees
  // gives 45. An illegal angle gives 0, so a caller that does not check sees an empty cone.
  EXPECT_DOUBLE_EQ(SoccerTypes::getHalfViewAngleValue(VA_NARROW), 22.5);
  EXPECT_DOUBLE_EQ(SoccerTypes::getHalfViewAngleValue(VA_NORMAL), 45.0);
  EXPECT_DOUBLE_EQ(SoccerTypes::getHalfViewAngleValue(VA_WIDE), 90.0);
  EXPECT_DOUBLE_EQ(SoccerTypes::getHalfViewAngleValue(VA_ILLEGAL), 0.0);
}

TEST(VocabularyTextTest, BallStatusBothWays)
{
  // The upper bound is included here, because the loop ends at the last real status and not at the
  // illegal one.
  for (int i = BS_IN_FIELD; i <= BS_OUT_OF_FIELD; i++) {
    const BallStatusT bs = static_cast<BallStatusT>(i);
    EXPECT_EQ(SoccerTypes::getBallStatusFromStr(
                  SoccerTypes::getBallStatusStr(bs)), bs);
  }
  EXPECT_EQ(SoccerTypes::getBallStatusStr(BS_ILLEGAL), nullptr);
  // "goal" and "g" are beginnings without a side and must not be taken for either goal. The empty
  // text is reported too, as a line that ends right after the blank.
  const char* badTexts[] = { "goal", "g", "", "xyz" };
  for (const char* strText : badTexts) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(SoccerTypes::getBallStatusFromStr(strText), BS_ILLEGAL) << strText;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("(SoccerTypes::getBallStatusFromStr) illegal status ") +
              strText + "\n");
  }
}

TEST(VocabularyTextTest, Commands)
{
  const std::pair<CommandT, const char*> cases[] = {
    { CMD_DASH, "dash" }, { CMD_TURN, "turn" }, { CMD_TURNNECK, "turn_neck" },
    { CMD_CHANGEVIEW, "change_view" }, { CMD_CATCH, "catch" },
    { CMD_KICK, "kick" }, { CMD_MOVE, "move" },
    { CMD_SENSEBODY, "sense_body" }, { CMD_SAY, "say" },
    { CMD_ATTENTIONTO, "attentionto" }, { CMD_TACKLE, "tackle" },
    { CMD_POINTTO, "pointto" },
  };
  for (const auto& c : cases)
    EXPECT_STREQ(SoccerTypes::getCommandStr(c.first), c.second);
  // These three values have no text. A caller that builds a message from the result has to check
  // for null, in particular for CMD_CHANGEPLAYER, which lies among the commands but has no entry
  // here.
  EXPECT_EQ(SoccerTypes::getCommandStr(CMD_ILLEGAL), nullptr);
  EXPECT_EQ(SoccerTypes::getCommandStr(CMD_CHANGEPLAYER), nullptr);
  EXPECT_EQ(SoccerTypes::getCommandStr(CMD_MAX_COMMANDS), nullptr);

  // Runs over the whole range with both end markers, so a command added in between is expected not
  // to be primary unless it is put into the list below.
  for (int i = CMD_ILLEGAL; i <= CMD_MAX_COMMANDS; i++) {
    const CommandT com = static_cast<CommandT>(i);
    const bool bPrimary = com == CMD_DASH || com == CMD_TURN ||
                          com == CMD_CATCH || com == CMD_KICK ||
                          com == CMD_MOVE || com == CMD_TACKLE;
    EXPECT_EQ(SoccerTypes::isPrimaryCommand(com), bPrimary) << i;
  }
}

TEST(VocabularyTextTest, Directions)
{
  // Angles grow clockwise from north and stay within -180 to 180: southwest is -135 rather than
  // 225.
  const std::pair<DirectionT, AngDeg> cases[] = {
    { DIR_NORTH, 0 },       { DIR_NORTHEAST, 45 }, { DIR_EAST, 90 },
    { DIR_SOUTHEAST, 135 }, { DIR_SOUTH, 180 },    { DIR_SOUTHWEST, -135 },
    { DIR_WEST, -90 },      { DIR_NORTHWEST, -45 },
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(SoccerTypes::getAngleFromDirection(c.first), c.second);
  // The result for a bad direction is 0, the same as for DIR_NORTH. The return value alone cannot
  // tell them apart, so the report is checked as well.
  const DirectionT bad[] = { DIR_ILLEGAL, DIR_CENTER, DIR_MAX };
  for (DirectionT d : bad) {
    testing::internal::CaptureStderr();
    EXPECT_DOUBLE_EQ(SoccerTypes::getAngleFromDirection(d), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(SoccerTypes::getAngleFromDirection) illegal dir " +
              std::to_string(static_cast<int>(d)) + "\n");
  }
}

}  // namespace
