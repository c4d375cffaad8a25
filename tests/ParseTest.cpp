/*
 * Checks the text scanners that move a caller's char* through a message and return a character, a
 * distance or a number. Each case wraps its text in a Cursor, hands the cursor's address to a
 * scanner, then compares both the result and the place where the cursor stopped. Tables drive the
 * integer and floating-point readers. The closing tests chain the scanners over whole messages,
 * where each call starts where the one before it stopped, so the order of calls is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "Parse.h"
#include "UnknownValues.h"

namespace
{
// A writable copy of a text with a cursor at its start; the scanners take
// char** and the offset of the cursor shows how far they moved.
class Cursor
{
public:
  explicit Cursor(const std::string &strText)
      : m_buf(strText.begin(), strText.end())
  {
    // The terminator has to be appended before data() is taken: push_back may reallocate and would
    // leave m_str pointing into freed memory.
    m_buf.push_back('\0');
    m_str = m_buf.data();
  }

  // Hands out the address of m_str itself, so a scanner moves this very cursor and offset(),
  // atEnd() and rest() then report its new place.
  char      **at() { return &m_str; }
  std::size_t offset() const { return static_cast<std::size_t>(m_str - m_buf.data()); }
  bool        atEnd() const { return *m_str == '\0'; }
  std::string rest() const { return std::string(m_str); }

private:
  std::vector<char> m_buf;
  // Points into m_buf, which keeps its size after the constructor, so the pointer stays valid
  // while the scanners move it.
  char             *m_str;
};
}  // namespace

// ============================================================ positions

TEST(ParseGoto, FirstNonSpace)
{
  // Space, tab, newline and two more spaces make five characters to skip, so the bracket stands at
  // offset 5.
  Cursor c(" \t\n  (see 12)");
  EXPECT_EQ('(', Parse::gotoFirstNonSpace(c.at()));
  EXPECT_EQ(5u, c.offset());
  EXPECT_EQ('(', Parse::gotoFirstNonSpace(c.at()));     // already there: stays
  EXPECT_EQ(5u, c.offset());

  // With nothing but blanks the scan stops on the terminator and returns it, never stepping past.
  Cursor blanks("   ");
  EXPECT_EQ('\0', Parse::gotoFirstNonSpace(blanks.at()));
  EXPECT_TRUE(blanks.atEnd());

  // Both levels may be null: a cursor that holds a null text, and no cursor at all.
  char *strNull = nullptr;
  EXPECT_EQ('\0', Parse::gotoFirstNonSpace(&strNull));
  EXPECT_EQ('\0', Parse::gotoFirstNonSpace(nullptr));
}

TEST(ParseGoto, FirstSpaceOrClosingBracket)
{
  Cursor c("stamina 3500)");
  EXPECT_EQ(' ', Parse::gotoFirstSpaceOrClosingBracket(c.at()));
  EXPECT_EQ(" 3500)", c.rest());

  // Whichever of the two characters comes first wins, and the cursor rests on it: after the four
  // letters of "high" that is offset 4.
  Cursor b("high)(");
  EXPECT_EQ(')', Parse::gotoFirstSpaceOrClosingBracket(b.at()));
  EXPECT_EQ(4u, b.offset());

  Cursor none("view_mode");
  EXPECT_EQ('\0', Parse::gotoFirstSpaceOrClosingBracket(none.at()));
  EXPECT_TRUE(none.atEnd());

  EXPECT_EQ('\0', Parse::gotoFirstSpaceOrClosingBracket(nullptr));
}

TEST(ParseGoto, FirstOccurenceOf)
{
  Cursor c("((b) 1 2) ((p \"KVO\" 3) 4 5)");
  // The result is the distance moved, not the character: the first ')' of "((b)" is three steps
  // away.
  EXPECT_EQ(3, Parse::gotoFirstOccurenceOf(')', c.at()));
  EXPECT_EQ(3u, c.offset());
  EXPECT_EQ(0, Parse::gotoFirstOccurenceOf(')', c.at()));   // stands on it: no move
  EXPECT_EQ(3u, c.offset());

  Cursor q("((p \"KVO\" 3)");
  EXPECT_EQ(4, Parse::gotoFirstOccurenceOf('"', q.at()));

  // A failed search returns -1, as distinct from 0 for already standing on the character, and it
  // uses up the text: the cursor ends on the terminator.
  Cursor missing("(see 10 ((b) 1 2");
  EXPECT_EQ(-1, Parse::gotoFirstOccurenceOf('#', missing.at()));
  EXPECT_TRUE(missing.atEnd());

  EXPECT_EQ(-1, Parse::gotoFirstOccurenceOf(')', nullptr));
}

// ============================================================= integers

struct IntCase
{
  const char *strText;
  int         iValue;
  const char *strRest;   // text left after the cursor
};

// GoogleTest finds this overload by argument-dependent lookup and prints the text for a parameter
// instead of its raw bytes.
void PrintTo(const IntCase &tc, std::ostream *os)
{
  *os << tc.strText;
}

class ParseFirstIntTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(ParseFirstIntTest, ValueAndCursor)
{
  const IntCase tc = GetParam();
  Cursor        c(tc.strText);
  EXPECT_EQ(tc.iValue, Parse::parseFirstInt(c.at())) << '"' << tc.strText << '"';
  EXPECT_EQ(tc.strRest, c.rest()) << '"' << tc.strText << '"';
}

// A minus counts only directly before a digit: "x-12y" gives -12, while "-abc5" gives 0 and stops
// after the minus, leaving the 5 unread. Values out of range are clamped to INT_MAX or -INT_MAX,
// not INT_MIN, and all their digits are still consumed, so the next read starts at " 1".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFirstIntTest,
    ::testing::Values(IntCase{"(see 123 ((b) 10 20))", 123, " ((b) 10 20))"},
                      IntCase{"letters only", 0, ""},
                      IntCase{"x-12y", -12, "y"},
                      IntCase{"-abc5", 0, "abc5"},       // minus without a digit
                      IntCase{"(hear 3000 referee kick_off_l)", 3000, " referee kick_off_l)"},
                      IntCase{"007)", 7, ")"},
                      IntCase{"", 0, ""},
                      IntCase{"(sense_body 12", 12, ""},  // cut text
                      IntCase{"-", 0, ""},
                      IntCase{"99999999999999999999 1", INT_MAX, " 1"},
                      IntCase{"-99999999999999999999", -INT_MAX, ""},
                      IntCase{"2147483647", INT_MAX, ""},
                      IntCase{"12.75", 12, ".75"}),
    IndexedCaseName());

TEST(ParseFirstInt, NullCursor)
{
  // Null input gives 0, the same value as a text without digits, so the result alone can't tell
  // the two apart.
  char *strNull = nullptr;
  EXPECT_EQ(0, Parse::parseFirstInt(&strNull));
  EXPECT_EQ(0, Parse::parseFirstInt(nullptr));
}

// ============================================================== doubles

struct DoubleCase
{
  const char *strText;
  double      dValue;
  const char *strRest;
};

void PrintTo(const DoubleCase &tc, std::ostream *os)
{
  *os << tc.strText;
}

class ParseFirstDoubleTest : public ::testing::TestWithParam<DoubleCase>
{
};

TEST_P(ParseFirstDoubleTest, ValueAndCursor)
{
  const DoubleCase tc = GetParam();
  Cursor           c(tc.strText);
  const double     d = Parse::parseFirstDouble(c.at());
  EXPECT_DOUBLE_EQ(tc.dValue, d) << '"' << tc.strText << '"';
  // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check; the "-0.0
  // 1" row depends on it.
  EXPECT_FALSE(std::signbit(d) && d == 0.0) << "negative zero from \"" << tc.strText << '"';
  EXPECT_EQ(tc.strRest, c.rest()) << '"' << tc.strText << '"';
}

// An exponent is read only when a sign follows the 'e': "1.5e+2" is 150, but "3e5" is 3 with "e5"
// left over. Any case of nan, with or without a minus, becomes UnknownDoubleValue, while "na" or
// the n of "normal" does not. Extreme exponents go to HUGE_VAL or 0, and a zero mantissa stays 0
// even with e+999.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFirstDoubleTest,
    ::testing::Values(DoubleCase{"((b) 12.5 -3)", 12.5, " -3)"},
                      DoubleCase{"1.5e+2)", 150, ")"},
                      DoubleCase{"2.5e-1)", 0.25, ")"},
                      DoubleCase{"4.4e-05 x", 4.4e-05, " x"},
                      DoubleCase{" nan)", UnknownDoubleValue, ")"},
                      DoubleCase{" NaN)", UnknownDoubleValue, ")"},
                      DoubleCase{"(speed nan 3)", UnknownDoubleValue, " 3)"},
                      DoubleCase{"nan", UnknownDoubleValue, ""},         // at the very end
                      DoubleCase{" -nan 2", UnknownDoubleValue, " 2"},   // a printed negative NaN
                      DoubleCase{".5", 0.5, ""},
                      DoubleCase{"-.25)", -0.25, ")"},
                      DoubleCase{"-0.0 1", 0.0, " 1"},
                      DoubleCase{"-abc", 0.0, "abc"},
                      DoubleCase{"0.1", 0.1, ""},
                      DoubleCase{"52.5", 52.5, ""},
                      DoubleCase{"3e5", 3.0, "e5"},          // 'e' without a sign ends the number
                      DoubleCase{"7e", 7.0, "e"},
                      DoubleCase{"12.", 12.0, ""},
                      DoubleCase{"-", 0.0, ""},
                      DoubleCase{"", 0.0, ""},
                      DoubleCase{"na", 0.0, ""},
                      DoubleCase{"(view_mode high normal)", 0.0, ""},
                      DoubleCase{"1.5e+ 20", 1.5, " 20"},   // a cut exponent stays in its number
                      DoubleCase{"1.5e-) (b 3", 1.5, ") (b 3"},
                      DoubleCase{"0e+999", 0.0, ""},
                      DoubleCase{"2e+999", HUGE_VAL, ""},
                      DoubleCase{"2e-999", 0.0, ""}),
    IndexedCaseName());

TEST(ParseFirstDouble, NullCursor)
{
  char *strNull = nullptr;
  EXPECT_EQ(0.0, Parse::parseFirstDouble(&strNull));
  EXPECT_EQ(0.0, Parse::parseFirstDouble(nullptr));
}

TEST(ParseFirstDouble, ManyDigitsStayFinite)
{
  // 400 digits gathered into one whole number would exceed the largest double, about 1.8e308, so
  // the fraction must be built in a way that stays finite.
  Cursor c("0." + std::string(400, '3') + " 1");
  EXPECT_NEAR(1.0 / 3.0, Parse::parseFirstDouble(c.at()), 1e-12);
  EXPECT_EQ(" 1", c.rest());

  // Here the value itself is near 1e400, so infinity is the expected result and the digits are
  // still all consumed.
  Cursor big(std::string(400, '9'));
  EXPECT_TRUE(std::isinf(Parse::parseFirstDouble(big.at())));
  EXPECT_TRUE(big.atEnd());
}

// =========================================== walking whole server messages

TEST(ParseMessages, SeeMessageWalk)
{
  Cursor c("(see 100 ((f c) 10.5 -20) ((b) 5.2 3 -0.1 0.2) ((p \"KVO\" 7) nan 12))");
  char **str = c.at();

  EXPECT_EQ(100, Parse::parseFirstInt(str));

  // flag: name up to its ')', then distance and direction
  EXPECT_EQ('(', Parse::gotoFirstNonSpace(str));
  // Greater than 0 rules out both a failed search (-1) and a cursor that was already on the
  // bracket (0).
  EXPECT_GT(Parse::gotoFirstOccurenceOf(')', str), 0);
  EXPECT_DOUBLE_EQ(10.5, Parse::parseFirstDouble(str));
  EXPECT_DOUBLE_EQ(-20.0, Parse::parseFirstDouble(str));
  // A number reader stops on the character after the number and leaves it unread, so the closing
  // bracket is still there for the next search.
  EXPECT_EQ(')', **str);

  // ball: four numbers
  EXPECT_GT(Parse::gotoFirstOccurenceOf('b', str), 0);
  Parse::gotoFirstOccurenceOf(')', str);
  const double dExpected[] = {5.2, 3, -0.1, 0.2};
  for (double d : dExpected)
    EXPECT_DOUBLE_EQ(d, Parse::parseFirstDouble(str));

  // player: team name, number, then an unknown distance
  Parse::gotoFirstOccurenceOf('"', str);
  (*str)++;
  // Moving past the name first matters because the integer reader takes the first digits it meets,
  // and digits in a team name would be read as the shirt number.
  EXPECT_EQ(' ', Parse::gotoFirstSpaceOrClosingBracket(str));   // after "KVO"
  EXPECT_EQ(7, Parse::parseFirstInt(str));
  EXPECT_EQ(')', **str);
  // The nan is consumed like a number, so the next call reads the 12 and not the same word again.
  EXPECT_DOUBLE_EQ(UnknownDoubleValue, Parse::parseFirstDouble(str));
  EXPECT_DOUBLE_EQ(12.0, Parse::parseFirstDouble(str));
  EXPECT_EQ("))", c.rest());

  // nothing more to read: the scanners stop at the end
  EXPECT_EQ(0, Parse::parseFirstInt(str));
  // The brackets hold no number, so the reader runs to the terminator; the next call starts there
  // and must not move beyond it.
  EXPECT_TRUE(c.atEnd());
  EXPECT_EQ(0.0, Parse::parseFirstDouble(str));
  EXPECT_TRUE(c.atEnd());
}

TEST(ParseMessages, SenseBodyValuesInOrder)
{
  // Words between the values are skipped without being named. The "na" that ends "stamina" and the
  // n of "normal" must not pass for nan, or the values would shift.
  Cursor c("(sense_body 42 (view_mode high normal) (stamina 3500.5 1 130600) "
           "(speed 0.45 -31) (head_angle -90) (kick 3) (dash 17))");
  char **str = c.at();
  EXPECT_EQ(42, Parse::parseFirstInt(str));
  const double dExpected[] = {3500.5, 1, 130600, 0.45, -31, -90, 3, 17};
  for (double d : dExpected)
    EXPECT_DOUBLE_EQ(d, Parse::parseFirstDouble(str));
  EXPECT_EQ("))", c.rest());
}

TEST(ParseMessages, CutMessageEndsAtTerminator)
{
  // The texts break off after a decimal point, a minus, an exponent sign and inside nan, the
  // places where a reader looking ahead could run past the terminator.
  for (const char *strCut : {"(see 55 ((b) 3.", "(see 55 ((b) -", "(see 55 ((b) 1e+",
                             "(see 55 ((b) n", "(see 55 ((b) Na"})
  {
    Cursor c(strCut);
    char **str = c.at();
    EXPECT_EQ(55, Parse::parseFirstInt(str)) << strCut;
    // The values are ignored because they differ by text, for instance 3 for "3." and 0 for "-";
    // what counts is that two reads leave the cursor at the end.
    Parse::parseFirstDouble(str);
    Parse::parseFirstDouble(str);
    EXPECT_TRUE(c.atEnd()) << strCut;
    EXPECT_EQ(-1, Parse::gotoFirstOccurenceOf(')', str)) << strCut;
  }
}
