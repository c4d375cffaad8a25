// Tests of the formation table: the strategic position, the formations file
// reader (good and bad files) and the project's own formations.conf.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Formations.h"
#include "GenericValues.h"

namespace
{

// Checks the formation table through its public calls, from reading a file to asking for positions
// and roles. Most tests write a small file into a temporary directory, build a Formations object
// from it and compare the answers and the text on stderr with numbers worked out by hand. The
// block and exampleFile helpers supply the file text, nine data lines for each formation. Stderr
// capture has to start before the object is built wherever its messages matter, because the
// constructor already reads the file and reports errors. The last tests load the project's own
// file and check roles, sides and field limits.
const double EPS = 1e-9;

// A temporary directory for the files the tests write; removed at the end.
class FormationsFileTest : public ::testing::Test
{
protected:
  // Has to stay declared before strDir: members are initialised in the order of declaration, and
  // strDir is filled from dir.path().
  TempDir           dir{ "kvo-formations" };
  const std::string strDir = dir.path();

  // A fatal failure in SetUp keeps the test body from running, so no test goes on to write files
  // under an empty directory name.
  void SetUp() override { ASSERT_FALSE(strDir.empty()); }

  // Returns what dir.write gives back, which the tests hand on as the path of the new file.
  std::string writeFile(const std::string &strName,
                        const std::string &strContent) const
  {
    return dir.write(strName, strContent);
  }
};

// One block: formation number, homes, roles and five lines per role.
std::string block(int iFt, const std::string &strHomeX,
                  const std::string &strHomeY, const std::string &strRoles,
                  const std::string &strAttrX, const std::string &strAttrY,
                  const std::string &strBehind, const std::string &strMinX,
                  const std::string &strMaxX)
{
  // Makes nine data lines: the number, two lines of homes, the roles, then attraction x,
  // attraction y, behind-ball flag, minimal x and maximal x. Nothing is checked here, so tests can
  // pass -1 or 9 as the number, or lines that are too short, to build faulty files.
  return std::to_string(iFt) + "\n" + strHomeX + "\n" + strHomeY + "\n" +
         strRoles + "\n" + strAttrX + "\n" + strAttrY + "\n" + strBehind +
         "\n" + strMinX + "\n" + strMaxX + "\n";
}

// Formation 2: place 1 is a central defender (role 2) at home (-10, 5) with
// attraction (0.5, 0.25) and bounds [-30, 20]; place 2 a wing defender
// (role 4) at home (10, 0) that stays behind the ball, attraction 0, minimal
// x -50. Formation 3 is the same with a minimal x of 5 for the wing defender.
// Place 0 is the goalkeeper in both.
std::string exampleFile()
{
  // Homes and roles have eleven columns, one per place. Column 1 of the three lines gives place 1
  // the home (-10, 5) and role 2.
  const std::string strHomeX  = "-50 -10 10 0 0 0 0 0 0 0 0";
  const std::string strHomeY  = "0 5 0 0 0 0 0 0 0 0 0";
  const std::string strRoles  = "1 2 4 5 5 5 5 5 5 5 5";
  // From here on the lines have nine columns, one per role and not per place. The 0.5 in column 2
  // belongs to role 2, so it reaches place 1 only through that place's role.
  const std::string strAttrX  = "0 0 0.5 0 0 0 0 0 0";
  const std::string strAttrY  = "0 0 0.25 0 0 0 0 0 0";
  // Columns 1 and 4 are set. Role 4 is the one the behind-the-ball cases use, through place 2.
  const std::string strBehind = "0 1 0 0 1 0 0 0 0";
  const std::string strMaxX   = "0 0 20 0 40 0 0 0 0";
  // The file opens with a comment line, an empty line and a line of blanks and a tab, so each test
  // that uses it also depends on the reader skipping these three before the first block.
  return "# example formations\n"
         "\n"
         "   \t \n" +
         block(2, strHomeX, strHomeY, strRoles, strAttrX, strAttrY, strBehind,
               "0 -52.5 -30 0 -50 0 0 0 0", strMaxX) +
         "# the same with a minimal x of 5 for the wing defender\n" +
         block(3, strHomeX, strHomeY, strRoles, strAttrX, strAttrY, strBehind,
               "0 -52.5 -30 0 5 0 0 0 0", strMaxX);
}

void expectPos(const VecPosition &pos, double x, double y)
{
  // The tolerance absorbs rounding in sums such as 0.8 * 34 = 27.2, which need not come out exact
  // in binary.
  EXPECT_NEAR(pos.getX(), x, EPS);
  EXPECT_NEAR(pos.getY(), y, EPS);
}

} // namespace

// ---------------------------------------------------------------------------
// Strategic position
// ---------------------------------------------------------------------------

struct StrategicCase
{
  // Shown by SCOPED_TRACE, so that a failure names its row of the table.
  const char *strName;
  FormationT  ft;
  int         iPlace;
  // The ball position, then the largest x allowed by the play mode, then the share of the half
  // width that y may use: 0.8 of 34 gives 27.2 and 0.5 gives 17.
  double      bx, by, dMaxXInPlayMode, dMaxYPercentage;
  // The expected position.
  double      x, y;
};

TEST_F(FormationsFileTest, StrategicPositionFollowsTheRule)
{
  // The path string is a temporary that lives until the end of this declaration, so the pointer
  // from c_str() is good only while the constructor runs.
  Formations f(writeFile("example.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE, 1);
  ASSERT_TRUE(f.isValid());

  // The rows fix the order of the limits. Home plus attraction times ball comes first: ball (20,
  // 30) gives x = -10 + 0.5 * 20 = 0 and y = 5 + 0.25 * 30 = 12.5. The ball then caps x for
  // behind-ball roles, the role's minimal x overrides that cap (5 beats ball x 2), and the play
  // mode's x comes last: ball x -100 gives -60, the minimal x lifts it to -30, and -40 pulls it
  // back. Swapping two of these steps changes an expected number.
  const StrategicCase cases[] = {
    // attraction (0.5, 0.25), home (-10, 5): y = 12.5 within 27.2, x = 0
    {"attraction", FT_433_OFFENSIVE, 1, 20, 30, 100, 0.8, 0, 12.5},
    {"largest x of play mode", FT_433_OFFENSIVE, 1, 20, 30, -5, 0.8, -5,
     12.5},
    {"width limit", FT_433_OFFENSIVE, 1, 0, 100, 100, 0.8, -10, 27.2},
    {"width limit, top side", FT_433_OFFENSIVE, 1, 0, -200, 100, 0.8, -10,
     -27.2},
    {"smaller width share", FT_433_OFFENSIVE, 1, 0, 100, 100, 0.5, -10, 17.0},
    {"maximal x of the role", FT_433_OFFENSIVE, 1, 100, 0, 100, 0.8, 20, 5},
    {"minimal x of the role", FT_433_OFFENSIVE, 1, -100, 0, 100, 0.8, -30, 5},
    {"play mode x after minimal x", FT_433_OFFENSIVE, 1, -100, 0, -40, 0.8,
     -40, 5},
    {"behind the ball", FT_433_OFFENSIVE, 2, 2, 0, 100, 0.8, 2, 0},
    {"minimal x wins over behind ball", FT_334_OFFENSIVE, 2, 2, 0, 100, 0.8, 5,
     0},
    {"ball behind home but not ahead", FT_433_OFFENSIVE, 2, 30, 0, 100, 0.8,
     10, 0},
    {"current formation for FT_ILLEGAL", FT_ILLEGAL, 2, 2, 0, 100, 0.8, 2, 0},
  };
  for (const StrategicCase &c : cases)
  {
    SCOPED_TRACE(c.strName);
    // The possession flag stays false in this table; StrategicPositionIgnoresBallPossession covers
    // the other value.
    const VecPosition pos = f.getStrategicPosition(
        c.iPlace, VecPosition(c.bx, c.by), c.dMaxXInPlayMode, false,
        c.dMaxYPercentage, c.ft);
    expectPos(pos, c.x, c.y);
  }
}

TEST_F(FormationsFileTest, StrategicPositionIgnoresBallPossession)
{
  Formations f(writeFile("example.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE, 1);
  const VecPosition posBall(20, 30);
  // Width share and formation are left to their default arguments, so both calls differ in the
  // possession flag alone.
  const VecPosition posWith = f.getStrategicPosition(1, posBall, 100, true);
  const VecPosition posWithout = f.getStrategicPosition(1, posBall, 100, false);
  expectPos(posWith, posWithout.getX(), posWithout.getY());
}

TEST_F(FormationsFileTest, StrategicPositionRefusesBadPlaceAndFormation)
{
  Formations f(writeFile("example.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE, 1);
  // The first two rows pass FT_ILLEGAL, which stands for the current formation, so the place is
  // the only thing at fault. The third row has a good place and a formation one past the last,
  // which the message shows as 7.
  const struct
  {
    int        iPlace;
    FormationT ft;
    const char *strMessage;
  } cases[] = {
    {11, FT_ILLEGAL, "(Formations::getStrategicPosition) place 11"},
    {-1, FT_ILLEGAL, "(Formations::getStrategicPosition) place -1"},
    {1, static_cast<FormationT>(MAX_FORMATION_TYPES),
     "(Formations::getStrategicPosition) formation 7"},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.strMessage);
    // Each capture has to be closed by GetCapturedStderr before the next one starts, as googletest
    // allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    const VecPosition pos =
        f.getStrategicPosition(c.iPlace, VecPosition(0, 0), 100, false, 0.8,
                               c.ft);
    const std::string strErr = testing::internal::GetCapturedStderr();
    // A refused request still returns a position, with both coordinates set to UnknownDoubleValue.
    // Callers have to compare with that value to notice the refusal.
    expectPos(pos, UnknownDoubleValue, UnknownDoubleValue);
    EXPECT_NE(strErr.find(c.strMessage), std::string::npos) << strErr;
  }
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

TEST_F(FormationsFileTest, ReaderFillsBlocksAndSkipsComments)
{
  // A line of blanks before '#' is a data line, numbers may be separated by
  // commas and tabs, and a later block for the same formation overwrites.
  const std::string strContent =
      exampleFile() +
      block(4, "12.0, -3.5  7\t1 2 3 4 5 6 7 8", "0 1 2 3 4 5 6 7 8 9 10",
            "1 8 7 6 5 4 3 2 2 2 2", "0 0 0 0 0 0 0 0 0",
            "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0",
            "-60 -60 -60 -60 -60 -60 -60 -60 -60",
            "60 60 60 60 60 60 60 60 60") +
      block(2, "-50 -10 10 0 0 0 0 0 0 0 0", "0 5 0 0 0 0 0 0 0 0 0",
            "1 2 4 5 5 5 5 5 5 5 6", "0 0 0.5 0 0 0 0 0 0",
            "0 0 0.25 0 0 0 0 0 0", "0 1 0 0 1 0 0 0 0",
            "0 -52.5 -30 0 -50 0 0 0 0", "0 0 20 0 40 0 0 0 0");
  const std::string strPath = writeFile("read.conf", strContent);

  testing::internal::CaptureStderr();
  // FT_DEFENSIVE is the formation of block 4, so the calls below that name no formation read that
  // block.
  Formations f(strPath.c_str(), FT_DEFENSIVE, 0);
  const std::string strErr = testing::internal::GetCapturedStderr();
  // An empty text shows that neither the mixed separators nor the second block for formation 2
  // counts as an error.
  EXPECT_EQ(strErr, "");
  ASSERT_TRUE(f.isValid());

  // The values of "12.0, -3.5  7\t1 ..." in order: a comma, a run of blanks and a tab each
  // separate two numbers.
  const double dHomeX[] = {12.0, -3.5, 7, 1, 2, 3, 4, 5, 6, 7, 8};
  // The roles line "1 8 7 6 5 4 3 2 2 2 2" as enumerators, which also pins their numbers: 1 is the
  // goalkeeper, 8 the attacker and 2 the central defender.
  const PlayerT roles[] = {PT_GOALKEEPER, PT_ATTACKER, PT_ATTACKER_WING,
                           PT_MIDFIELDER_WING, PT_MIDFIELDER_CENTER,
                           PT_DEFENDER_WING, PT_DEFENDER_SWEEPER,
                           PT_DEFENDER_CENTRAL, PT_DEFENDER_CENTRAL,
                           PT_DEFENDER_CENTRAL, PT_DEFENDER_CENTRAL};
  for (int i = 0; i < FormationTypeInfo::MAX_PLACES; i++)
  {
    SCOPED_TRACE(i);
    // All attractions in block 4 are 0 and the x bounds are -60 and 60, so the ball at (30, 20)
    // moves nobody and each place answers with its home. The y homes run from 0 to 10, hence y
    // equals i.
    expectPos(f.getStrategicPosition(i, VecPosition(30, 20), 100), dHomeX[i],
              i);
    EXPECT_EQ(f.getPlayerType(i), roles[i]);
  }
  // the second block of formation 2 changed the role of place 10
  EXPECT_EQ(f.getPlayerType(10, FT_433_OFFENSIVE), PT_MIDFIELDER_WING);
  // Place 9 has role 5 in both blocks for formation 2, so only place 10 shows which block was
  // kept.
  EXPECT_EQ(f.getPlayerType(9, FT_433_OFFENSIVE), PT_MIDFIELDER_CENTER);
  // formations that no block names keep their defaults
  EXPECT_EQ(f.getPlayerType(0, FT_OPEN_DEFENSIVE), PT_ILLEGAL);
}

struct BadFileCase
{
  // Names the case in the failure output.
  const char *strName;
  std::string strContent;
  const char *strMessage;  // expected on stderr, after the file name
};

TEST_F(FormationsFileTest, BadFilesGiveOneClearLineEach)
{
  const std::string strHomeX = "-50 -10 10 0 0 0 0 0 0 0 0";
  const std::string strHomeY = "0 5 0 0 0 0 0 0 0 0 0";
  const std::string strRoles = "1 2 4 5 5 5 5 5 5 5 5";
  const std::string strNine  = "0 0 0 0 0 0 0 0 0";
  // A correct block for formation 1, added to some cases so that the fault is not the end of the
  // file.
  const std::string strGood  = block(1, strHomeX, strHomeY, strRoles, strNine,
                                     strNine, strNine, strNine, strNine);
  const BadFileCase cases[] = {
    {"formation number too large",
     block(9, strHomeX, strHomeY, strRoles, strNine, strNine, strNine,
           strNine, strNine) + strGood,
     "', line 1: formation number 9 is not between 0 and 6; block skipped"},
    {"negative formation number",
     "# comment\n" + block(-1, strHomeX, strHomeY, strRoles, strNine, strNine,
                           strNine, strNine, strNine) + strGood,
     "', line 2: formation number -1 is not between 0 and 6"},
    {"no formation number",
     "   # an indented '#' starts a data line\n" + strHomeX + "\n" + strHomeY +
         "\n" + strRoles + "\n" + strNine + "\n" + strNine + "\n" + strNine +
         "\n" + strNine + "\n" + strNine + "\n" + strGood,
     "', line 1: no formation number; block skipped"},
    {"role too large",
     block(1, strHomeX, strHomeY, "1 2 4 12 5 5 5 5 5 5 5", strNine, strNine,
           strNine, strNine, strNine),
     "', line 4: role 12 of place 3 is not between 0 and 8; line ignored"},
    {"negative role",
     block(1, strHomeX, strHomeY, "1 2 4 5 5 5 5 5 5 5 -1", strNine, strNine,
           strNine, strNine, strNine),
     "', line 4: role -1 of place 10 is not between 0 and 8"},
    {"short line",
     block(1, "-50 -10 10 0 0", strHomeY, strRoles, strNine, strNine, strNine,
           strNine, strNine),
     "', line 2: holds 5 of 11 numbers; the missing ones read as 0"},
    {"block of eight lines",
     "1\n" + strHomeX + "\n" + strHomeY + "\n" + strRoles + "\n" + strNine +
         "\n" + strNine + "\n" + strNine + "\n" + strNine + "\n" + strGood,
     "', line 9: holds 1 of 9 numbers; the missing ones read as 0"},
    {"line too long",
     strGood + std::string(256, ' ') + "\n" + strGood,
     "', line 10: longer than 255 characters; the rest of the file is not "
     "read"},
    {"file ends inside a block",
     "1\n" + strHomeX + "\n" + strHomeY + "\n" + strRoles + "\n",
     "' ends inside the block of formation 1 after 4 of 9 data lines"},
  };
  int iCase = 0;
  for (const BadFileCase &c : cases)
  {
    SCOPED_TRACE(c.strName);
    // The counter gives each case its own file, so no case reads what another one wrote.
    const std::string strPath =
        writeFile("bad" + std::to_string(iCase++) + ".conf", c.strContent);
    testing::internal::CaptureStderr();
    // The empty name makes the constructor report a missing file name, which lands in the same
    // capture. The check below therefore searches the text instead of comparing all of it.
    Formations f("", FT_INITIAL, 0);
    const bool bRead = f.readFormations(strPath.c_str());
    const std::string strErr = testing::internal::GetCapturedStderr();
    // One faulty line is enough for false, even when a correct block follows it.
    EXPECT_FALSE(bRead);
    EXPECT_NE(strErr.find("(Formations::readFormations) file '" + strPath +
                          c.strMessage),
              std::string::npos)
        << strErr;
  }
}

// The lines of a captured error stream.
std::vector<std::string> linesOf(const std::string &strText)
{
  // A final newline adds no empty entry: "a\nb\n" gives two lines. The last entry is thus the last
  // message, as the test of the cap needs.
  std::vector<std::string> lines;
  std::istringstream in(strText);
  std::string strLine;
  while (std::getline(in, strLine))
    lines.push_back(strLine);
  return lines;
}

std::string repeated(const std::string &strText, int iTimes)
{
  // Zero or a negative count gives an empty string.
  std::string strAll;
  for (int i = 0; i < iTimes; i++)
    strAll += strText;
  return strAll;
}

struct ManyFaultsCase
{
  const char *strName;
  std::string strContent;
  // Has to be larger than GENERIC_VALUES_MAX_ERRORS, because the test expects a closing line with
  // the difference.
  int         iFaults;          // faulty lines of the file
  bool        bGoodBlockAfter;  // ends with a good block for formation 2
};

TEST_F(FormationsFileTest, ManyBadLinesAreToldUpToTheCapAndCounted)
{
  const std::string strNine = "0 0 0 0 0 0 0 0 0";
  const std::string strGood =
      block(2, "-50 -10 10 0 0 0 0 0 0 0 0", "0 5 0 0 0 0 0 0 0 0 0",
            "1 2 4 5 5 5 5 5 5 5 5", strNine, strNine, strNine, strNine,
            strNine);
  // Faults are counted by lines told, not by blocks. In the second case the header and its eight
  // data lines use 9 of 1001 lines. The other 992 hold 110 skipped blocks of nine lines, then a
  // 111th header with one line after it, where the file ends: 8 + 111 + 1 = 120 faults.
  const ManyFaultsCase cases[] = {
    // every block's eight data lines hold no number
    {"blocks of empty data lines",
     repeated("0\nx\nx\nx\nx\nx\nx\nx\nx\n", 100) + strGood, 800, true},
    // 1001 lines: block 0's eight data lines, then 111 headers without a
    // number that skip their blocks, and the file ends inside a block
    {"one header, then lines without a number",
     "0\n" + repeated("x\n", 1000), 8 + 111 + 1, false},
    // each formation 99 skips its block; 900 lines are 100 blocks
    {"headers of a formation out of range", repeated("99\n", 900) + strGood,
     100, true},
  };
  int iCase = 0;
  for (const ManyFaultsCase &c : cases)
  {
    SCOPED_TRACE(c.strName);
    const std::string strPath =
        writeFile("many" + std::to_string(iCase++) + ".conf", c.strContent);
    // This first capture takes the constructor's message about the empty name and drops it, so the
    // second one holds only the lines of readFormations and can be counted exactly.
    testing::internal::CaptureStderr();
    Formations f("", FT_INITIAL, 0);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    const bool bRead = f.readFormations(strPath.c_str());
    const std::string strErr = testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = linesOf(strErr);
    EXPECT_FALSE(bRead);
    // Fatal on purpose, since the loop below indexes lines up to the cap. The extra line is the
    // summary, and the cut at 2000 characters keeps a failure readable.
    ASSERT_EQ(lines.size(), std::size_t(GENERIC_VALUES_MAX_ERRORS + 1))
        << strErr.substr(0, 2000);
    const std::string strHead =
        "(Formations::readFormations) file '" + strPath + "'";
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // test for a prefix.
    for (int i = 0; i < GENERIC_VALUES_MAX_ERRORS; i++)
      EXPECT_EQ(lines[i].rfind(strHead, 0), 0u) << lines[i];
    EXPECT_EQ(lines.back(), strHead + ": " +
                                std::to_string(c.iFaults -
                                               GENERIC_VALUES_MAX_ERRORS) +
                                " more faulty lines not told");
    // the blocks the reader takes are the same as without the cap
    if (c.bGoodBlockAfter)
    {
      // Place 3 has role 5 in the closing block. Reading it proves that the reader goes on
      // counting lines in nines after it has stopped telling faults.
      EXPECT_EQ(f.getPlayerType(3, FT_433_OFFENSIVE), PT_MIDFIELDER_CENTER);
    }
  }
}

TEST_F(FormationsFileTest, BadLinesLeaveTheTableSound)
{
  const std::string strHomeX = "-50 -10 10 0 0 0 0 0 0 0 0";
  const std::string strHomeY = "0 5 0 0 0 0 0 0 0 0 0";
  const std::string strNine  = "0 0 0 0 0 0 0 0 0";
  // a skipped block for formation 9, then a block for formation 1 whose
  // roles line holds a bad role, then a good block for formation 2
  const std::string strContent =
      block(9, strHomeX, strHomeY, "1 2 2 2 2 2 2 2 2 2 2", strNine, strNine,
            strNine, strNine, strNine) +
      block(1, strHomeX, strHomeY, "1 2 4 99 5 5 5 5 5 5 5", strNine, strNine,
            strNine, strNine, strNine) +
      block(2, strHomeX, strHomeY, "1 2 4 5 5 5 5 5 5 5 5", strNine, strNine,
            strNine, strNine, strNine);
  testing::internal::CaptureStderr();
  // Here the constructor does the reading; its own error line, checked next, is how a caller
  // learns of the faults, since a constructor returns nothing.
  Formations f(writeFile("mixed.conf", strContent).c_str(), FT_INITIAL, 3);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Formations::Formations) Error reading file "),
            std::string::npos);
  // the rejected roles line left formation 1's roles as they were
  EXPECT_EQ(f.getPlayerType(0, FT_INITIAL), PT_ILLEGAL);
  // Place 3 held the bad 99, but place 0 had a valid 1 on the same line and is still unset: one
  // bad role drops the whole line, not just its entry.
  EXPECT_EQ(f.getPlayerType(3, FT_INITIAL), PT_ILLEGAL);
  // the block after the skipped and the faulty one is read in step
  EXPECT_EQ(f.getPlayerType(0, FT_433_OFFENSIVE), PT_GOALKEEPER);
  // Role 5 comes from the third block. A reader that lost count in the skipped block or after the
  // dropped roles line would take some other line for this header.
  EXPECT_EQ(f.getPlayerType(3, FT_433_OFFENSIVE), PT_MIDFIELDER_CENTER);
}

TEST_F(FormationsFileTest, MissingFileAndEmptyName)
{
  // Nothing writes this file, so opening it has to fail.
  const std::string strPath = strDir + "/none.conf";
  testing::internal::CaptureStderr();
  Formations fMissing(strPath.c_str(), FT_433_OFFENSIVE, 4);
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(readValues::readValues) Could not open file '" +
                        strPath + "'"),
            std::string::npos);
  // Two messages are expected for one failure, the first from the value reader and the second from
  // the constructor.
  EXPECT_NE(strErr.find("(Formations::Formations) Error reading file " +
                        strPath),
            std::string::npos);
  // the table keeps its defaults; formation and place are still set
  EXPECT_TRUE(fMissing.isValid());
  // Validity depends on the formation and place passed in, not on the file, so isValid() alone
  // does not tell whether a table was loaded.
  EXPECT_EQ(fMissing.getFormation(), FT_433_OFFENSIVE);
  EXPECT_EQ(fMissing.getPlayerInFormation(), 4);
  EXPECT_EQ(fMissing.getPlayerType(), PT_ILLEGAL);

  testing::internal::CaptureStderr();
  Formations fNoName("", FT_433_OFFENSIVE, 4);
  strErr = testing::internal::GetCapturedStderr();
  // The exact comparison shows that an empty name is caught before any attempt to open a file,
  // which would add a second message.
  EXPECT_EQ(strErr, "(Formations::Formations) No Filename given\n");
}

// ---------------------------------------------------------------------------
// Current formation, own place and roles
// ---------------------------------------------------------------------------

TEST_F(FormationsFileTest, ConstructorReportsBadInitialFormationOrPlace)
{
  // The file is a good one, so the formation or the place is the only thing wrong in each case.
  const std::string strPath = writeFile("example.conf", exampleFile());
  // Formation 0 is refused here although the reader accepts a block numbered 0: the current
  // formation has to lie between 1 and 6, a block between 0 and 6.
  const struct
  {
    int         iFt, iNr;
    const char *strMessage;
  } cases[] = {
    {0, 1, "(Formations::Formations) initial formation 0 is not between 1 and 6"},
    {7, 1, "(Formations::Formations) initial formation 7 is not between 1 and 6"},
    {2, 11, "(Formations::Formations) player place 11 is not between 0 and 10"},
    {2, -1, "(Formations::Formations) player place -1"},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.strMessage);
    testing::internal::CaptureStderr();
    Formations f(strPath.c_str(), static_cast<FormationT>(c.iFt), c.iNr);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(f.isValid());
    EXPECT_NE(strErr.find(c.strMessage), std::string::npos) << strErr;
    // asking for the own role is answered, not indexed out of the table
    testing::internal::CaptureStderr();
    // Place -1 and FT_ILLEGAL ask for the object's own place and formation, the very values the
    // constructor refused. The answer has to be PT_ILLEGAL with a message.
    EXPECT_EQ(f.getPlayerType(-1, FT_ILLEGAL), PT_ILLEGAL);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  }
}

TEST_F(FormationsFileTest, RolesOfPlacesAndObjects)
{
  Formations f(writeFile("example.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE, 2);
  // For getPlayerType, -1 means the own place, here 2 with role 4. getStrategicPosition treats the
  // same -1 as an error.
  EXPECT_EQ(f.getPlayerType(-1, FT_ILLEGAL), PT_DEFENDER_WING);
  EXPECT_EQ(f.getPlayerType(OBJECT_ILLEGAL), PT_DEFENDER_WING);
  EXPECT_EQ(f.getPlayerType(OBJECT_TEAMMATE_1), PT_GOALKEEPER);
  // Opponents are looked up in the same table as teammates: opponent 2 maps to place 1, which has
  // role 2.
  EXPECT_EQ(f.getPlayerType(OBJECT_OPPONENT_2), PT_DEFENDER_CENTRAL);
  // Object numbers start at 1 and places at 0, so teammate 11 is place 10.
  EXPECT_EQ(f.getPlayerInFormation(OBJECT_TEAMMATE_11), 10);
  // OBJECT_ILLEGAL stands for the player itself and gives the own place, unlike the unknown
  // teammate below, which gives -1.
  EXPECT_EQ(f.getPlayerInFormation(OBJECT_ILLEGAL), 2);
  // an unidentified player or another object has no place and no role
  EXPECT_EQ(f.getPlayerInFormation(OBJECT_TEAMMATE_UNKNOWN), -1);
  EXPECT_EQ(f.getPlayerType(OBJECT_TEAMMATE_UNKNOWN), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(OBJECT_BALL), PT_ILLEGAL);

  testing::internal::CaptureStderr();
  EXPECT_EQ(f.getPlayerType(11), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(0, static_cast<FormationT>(MAX_FORMATION_TYPES)),
            PT_ILLEGAL);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Formations::getPlayerType) place 11"),
            std::string::npos);
  EXPECT_NE(strErr.find("(Formations::getPlayerType) formation 7"),
            std::string::npos);
}

TEST_F(FormationsFileTest, SetFormationAndPlaceAreChecked)
{
  Formations f(writeFile("example.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE, 2);
  EXPECT_TRUE(f.setFormation(FT_334_OFFENSIVE));
  EXPECT_EQ(f.getFormation(), FT_334_OFFENSIVE);
  EXPECT_TRUE(f.setFormation(FT_ILLEGAL));  // keeps the current one
  EXPECT_EQ(f.getFormation(), FT_334_OFFENSIVE);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(f.setFormation(static_cast<FormationT>(MAX_FORMATION_TYPES)));
  EXPECT_FALSE(f.setPlayerInFormation(11));
  // The setter refuses -1, although getPlayerType reads it as the own place.
  EXPECT_FALSE(f.setPlayerInFormation(-1));
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Formations::setFormation) formation 7"),
            std::string::npos);
  EXPECT_NE(strErr.find("(Formations::setPlayerInFormation) place 11"),
            std::string::npos);
  // The refused calls changed nothing: the formation set before them and the place from the
  // constructor are still there.
  EXPECT_EQ(f.getFormation(), FT_334_OFFENSIVE);
  EXPECT_EQ(f.getPlayerInFormation(), 2);

  EXPECT_TRUE(f.setPlayerInFormation(1));
  // Without arguments the role follows the place just set: place 1 has role 2 in formation 3.
  EXPECT_EQ(f.getPlayerType(), PT_DEFENDER_CENTRAL);
}

TEST(FormationTypeInfoTest, AccessorsRefuseBadPlacesAndRoles)
{
  FormationTypeInfo fti;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fti.setPosHome(VecPosition(1, 2), 11));
  EXPECT_FALSE(fti.setXPosHome(1, -1));
  // MAX_PLAYER_TYPES is one past the last role; the message below shows it as 9.
  EXPECT_FALSE(fti.setPlayerType(static_cast<PlayerT>(MAX_PLAYER_TYPES), 0));
  EXPECT_FALSE(fti.setPlayerTypeInfo(PlayerTypeInfo(), MAX_PLAYER_TYPES));
  EXPECT_EQ(fti.getPlayerType(11), PT_ILLEGAL);
  expectPos(fti.getPosHome(-1), UnknownDoubleValue, UnknownDoubleValue);
  // A refused role number gives back an object filled with unknown values, so the call can be
  // chained without a check in between.
  EXPECT_EQ(fti.getPlayerTypeInfo(-1).getAttrX(), UnknownDoubleValue);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(FormationTypeInfo::setPosHome) place 11"),
            std::string::npos);
  EXPECT_NE(strErr.find("(FormationTypeInfo::setPlayerType) role 9"),
            std::string::npos);

  EXPECT_TRUE(fti.setPlayerType(PT_ATTACKER, 10));
  // The arguments after the role are attraction x and y, minimal x, maximal x and the behind-ball
  // flag.
  EXPECT_TRUE(fti.setPlayerTypeInfo(
      PlayerTypeInfo(PT_ATTACKER, 0.5, 0.25, -5, 44, true), PT_ATTACKER));
  // The lookup goes from place 10 to its role and from there to that role's data, so both setters
  // above are needed to get 44.
  EXPECT_EQ(fti.getPlayerTypeInfoOfPlayer(10).getMaxX(), 44);
  EXPECT_TRUE(fti.getPlayerTypeInfoOfPlayer(10).getBehindBall());
}

TEST(FormationsShowTest, WritesTheDocumentedLayout)
{
  std::ostringstream osInfo;
  PlayerTypeInfo(PT_DEFENDER_CENTRAL, 0.5, 0.25, -30, 20, false).show(osInfo);
  // The role is written as its number and the flag as 0 or 1.
  EXPECT_EQ(osInfo.str(), "(2, 0.5, 0.25, -30, 20, 0)\n");

  FormationTypeInfo fti;
  fti.setPosHome(VecPosition(-10, 5), 1);
  fti.setPlayerType(PT_GOALKEEPER, 0);
  std::ostringstream osFormation;
  fti.show(osFormation);
  std::istringstream in(osFormation.str());
  std::string strLine;
  int iLines = 0;
  while (std::getline(in, strLine))
  {
    // The first line holds the x homes with two decimals. Only place 1 was given a home, so -10.00
    // stands second.
    if (iLines == 0)
    {
      EXPECT_EQ(strLine.substr(0, 13), "0.00 -10.00 0");
    }
    // The third line holds the roles, each five wide with a blank after it. Place 1 was given no
    // role and shows 0.
    if (iLines == 2)
    {
      EXPECT_EQ(strLine.substr(0, 12), "    1     0 ");
    }
    iLines++;
  }
  // Two lines of homes, one of roles and five of role data, as in a block of the file without its
  // number.
  EXPECT_EQ(iLines, 8);

  testing::internal::CaptureStderr();
  Formations f("", FT_INITIAL, 3);
  testing::internal::GetCapturedStderr();
  std::ostringstream osAll;
  f.show(osAll);
  const std::string strAll = osAll.str();
  const std::string strTail =
      "Current formation: 1\nPlayer nr in formation: 3";
  // Guards the subtraction below, which would wrap round in an unsigned type if the text were
  // shorter than the tail.
  ASSERT_GE(strAll.size(), strTail.size());
  // Comparing the very end also fixes that no newline follows the place number.
  EXPECT_EQ(strAll.substr(strAll.size() - strTail.size()), strTail);
}

// ---------------------------------------------------------------------------
// The project's formations file
// ---------------------------------------------------------------------------

class ProjectFormationsTest : public ::testing::Test
{
protected:
  // KVO_SOURCE_DIR has to be defined as a string literal when this is compiled; the path then does
  // not depend on the directory the tests run in.
  const std::string strPath = std::string(KVO_SOURCE_DIR) + "/formations.conf";
};

TEST_F(ProjectFormationsTest, ReadsWithoutErrors)
{
  testing::internal::CaptureStderr();
  Formations f(strPath.c_str(), FT_433_OFFENSIVE, 0);
  // The file is read a second time because only readFormations returns a result. Both reads fall
  // into one capture, so neither may print anything.
  const bool bRead = f.readFormations(strPath.c_str());
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(bRead);
  EXPECT_EQ(strErr, "");
  EXPECT_TRUE(f.isValid());
}

TEST_F(ProjectFormationsTest, RolesFitTheShirtNumbersOfTheDecisionCode)
{
  Formations f(strPath.c_str(), FT_433_OFFENSIVE, 0);
  EXPECT_EQ(f.getPlayerType(0, FT_INITIAL), PT_GOALKEEPER);
  EXPECT_EQ(f.getPlayerType(0, FT_433_OFFENSIVE), PT_GOALKEEPER);

  // every place keeps its role in every formation of the file
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++)
    for (int i = 0; i < FormationTypeInfo::MAX_PLACES; i++)
      EXPECT_EQ(f.getPlayerType(i, static_cast<FormationT>(ft)),
                f.getPlayerType(i, FT_433_OFFENSIVE))
          << "formation " << ft << ", place " << i;

  // shirt numbers are places + 1
  EXPECT_EQ(f.getPlayerType(8), PT_ATTACKER);               // 9 centre
  // These calls name no formation and so read the current one, but the loop above has shown that
  // the roles are the same in the others.
  EXPECT_EQ(f.getPlayerType(9), PT_ATTACKER_WING);          // 10
  EXPECT_EQ(f.getPlayerType(10), PT_ATTACKER_WING);         // 11
  EXPECT_EQ(f.getPlayerType(6), PT_MIDFIELDER_WING);        // 7
  EXPECT_EQ(f.getPlayerType(7), PT_MIDFIELDER_WING);        // 8
  EXPECT_EQ(f.getPlayerType(3), PT_MIDFIELDER_CENTER);      // 4
  EXPECT_EQ(f.getPlayerType(1), PT_DEFENDER_WING);          // 2
  EXPECT_EQ(f.getPlayerType(5), PT_DEFENDER_WING);          // 6
  for (int i = 1; i < FormationTypeInfo::MAX_PLACES; i++)
    EXPECT_NE(f.getPlayerType(i), PT_GOALKEEPER) << "place " << i;

  // 7 and 11 play on the top side (y < 0), 8 and 10 on the bottom side,
  // 2 and 6 are the wing defenders of the bottom and the top side
  const VecPosition posCentre(0, 0);
  // With the ball at (0, 0) attraction adds nothing, so the sign of y is the side of the place's
  // home. Place 6 is shirt 7.
  EXPECT_LT(f.getStrategicPosition(6, posCentre, 100).getY(), 0);
  EXPECT_LT(f.getStrategicPosition(10, posCentre, 100).getY(), 0);
  EXPECT_GT(f.getStrategicPosition(7, posCentre, 100).getY(), 0);
  EXPECT_GT(f.getStrategicPosition(9, posCentre, 100).getY(), 0);
  EXPECT_GT(f.getStrategicPosition(1, posCentre, 100).getY(), 0);
  EXPECT_LT(f.getStrategicPosition(5, posCentre, 100).getY(), 0);
}

TEST_F(ProjectFormationsTest, KickOffPositionsLieInTheOwnHalf)
{
  // FT_INITIAL is made the current formation, which the calls in the loop then use by default.
  Formations f(strPath.c_str(), FT_INITIAL, 0);
  for (int i = 0; i < FormationTypeInfo::MAX_PLACES; i++)
  {
    // before the kick-off the ball is taken at the centre spot
    const VecPosition pos = f.getStrategicPosition(i, VecPosition(0, 0), 100);
    // An x of exactly -2.0 passes, while the distance below has to be strictly larger than 9.15.
    EXPECT_LE(pos.getX(), -2.0) << "place " << i;
    EXPECT_GT(pos.getDistanceTo(VecPosition(0, 0)), 9.15) << "place " << i;
  }
}

TEST_F(ProjectFormationsTest, StrategicPositionsStayOnTheField)
{
  // The formation given here does not matter, as each call below names its own.
  Formations f(strPath.c_str(), FT_433_OFFENSIVE, 0);
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++)
    for (double bx = -52.5; bx <= 52.5; bx += 7.5)
      for (double by = -34; by <= 34; by += 8.5)
        for (int i = 0; i < FormationTypeInfo::MAX_PLACES; i++)
        {
          // The grid has 15 by 9 ball positions, and its steps are exact in binary, so the edges
          // 52.5 and 34 are reached. The width share 0.8 already holds y within 27.2. The play
          // mode x of 100 lies outside the field and limits nothing, so x depends on the homes,
          // attractions and bounds in the file.
          const VecPosition pos = f.getStrategicPosition(
              i, VecPosition(bx, by), 100, false, 0.8,
              static_cast<FormationT>(ft));
          // Both limits are joined in one condition, so the message has to print the position to
          // show which one failed.
          EXPECT_TRUE(std::fabs(pos.getX()) <= 52.5 &&
                      std::fabs(pos.getY()) <= 34.0)
              << "formation " << ft << ", place " << i << ", ball (" << bx
              << ", " << by << "): (" << pos.getX() << ", " << pos.getY()
              << ")";
        }
}
