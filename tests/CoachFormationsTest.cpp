// Tests of the coach's build of the formation table: attraction, bounds and
// behind-ball per formation place, the eleven-value layout of the coach's
// formations file, the fifteen formation slots, and the project's
// coach-formations.conf.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Formations.h"
#include "GenericValues.h"

#ifndef KVO_COACH
#error "the coach's formations are tested in the coach's build"
#endif

namespace
{

// Tolerance for coordinates and values that went through text and arithmetic; where exact equality
// must hold, the tests use EXPECT_EQ instead.
const double EPS = 1e-9;

// The number of values on a full data line. A column index is a place, 0 to 10, and shirt n stands
// at place n - 1.
const int PLACES = FormationTypeInfo::MAX_PLACES;

// Gives a test a temporary folder of its own for the formations files it writes.
class CoachFormationsFileTest : public ::testing::Test
{
protected:
  TempDir           dir{ "kvo-coach-formations" };
  // Initialised from dir, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  const std::string strDir = dir.path();

  // A fatal failure here keeps the test body from running, so no test writes its files under an
  // empty path.
  void SetUp() override { ASSERT_FALSE(strDir.empty()); }

  std::string writeFile(const std::string &strName,
                        const std::string &strContent) const
  {
    return dir.write(strName, strContent);
  }
};

// One block of the coach's layout: formation number, then eight lines of
// values per place.
std::string block(int iFt, const std::vector<std::string> &lines)
{
  std::string str = std::to_string(iFt) + "\n";
  for (const std::string &strLine : lines)
    str += strLine + "\n";
  return str;
}

// Formation 12: places 1 and 2 are both wing defenders (role 4) at home
// x 10, but place 1 stays behind the ball with attraction 0 and place 2 has
// attraction (0.5, 0.25), bounds [-30, 20] and no behind-ball flag; place 10
// has the attraction x 0.75 as the eleventh value of its line. Formation 14
// is the same with a minimal x of 0 for place 1.
std::vector<std::string> exampleLines(const std::string &strMinX)
{
  // The order is home x, home y, role, attraction x, attraction y, behind-ball flag, minimal x,
  // maximal x. Tests patch single lines by index (2 for the roles, 3 for attraction x, 5 for the
  // flags), so the order must not change.
  return {"-50 10 10 0 0 0 0 0 0 0 0",
          "0 5 5 0 0 0 0 0 0 0 -5",
          "1 4 4 5 5 5 5 5 5 5 7",
          "0.1 0 0.5 0 0 0 0 0 0 0 0.75",
          "0 0 0.25 0 0 0 0 0 0 0 0.5",
          "1 1 0 0 0 0 0 0 0 0 0",
          strMinX,
          "-45 40 20 0 0 0 0 0 0 0 44"};
}

// Formation 13 is left out between the two blocks so that a test can check its defaults, and the
// comment and empty lines make the reader step over lines that are not data.
std::string exampleFile()
{
  return "# coach formations\n\n" +
         block(12, exampleLines("-52.5 -50 -30 0 0 0 0 0 0 0 -10")) +
         "# the same with a minimal x of 0 for place 1\n" +
         block(14, exampleLines("-52.5 0 -30 0 0 0 0 0 0 0 -10"));
}

void expectPos(const VecPosition &pos, double x, double y)
{
  EXPECT_NEAR(pos.getX(), x, EPS);
  EXPECT_NEAR(pos.getY(), y, EPS);
}

// The numbers of every line that Formations::show writes.
std::vector<std::vector<double>> shownLines(const Formations &f)
{
  // The tests read the table back through its text output, which shows all places of all
  // formations at once. Reading a line stops at its first text that is no number, so a line
  // without numbers gives an empty vector and still counts as a line.
  std::ostringstream os;
  f.show(os);
  std::vector<std::vector<double>> lines;
  std::istringstream in(os.str());
  std::string strLine;
  while (std::getline(in, strLine))
  {
    std::istringstream inLine(strLine);
    std::vector<double> values;
    double d;
    while (inLine >> d)
      values.push_back(d);
    lines.push_back(values);
  }
  return lines;
}

// Line iLine (0 .. 7) of formation ft in the output of shownLines.
const std::vector<double> &
shownLine(const std::vector<std::vector<double>> &lines, int ft, int iLine)
{
  return lines.at(static_cast<std::size_t>(ft * 8 + iLine));
}

// The values are the offsets of the eight lines within a formation, in the same order as in
// exampleLines.
enum ShownLine { HOME_X, HOME_Y, ROLE, ATTR_X, ATTR_Y, BEHIND, MIN_X, MAX_X };

} // namespace

// ---------------------------------------------------------------------------
// Vocabulary and records
// ---------------------------------------------------------------------------

TEST(CoachFormationTypes, FifteenFormations)
{
  // The files name a formation by its number, so these values are part of the file format: a block
  // headed 12 fills FT_433_OFFENSIVE_LEFT. Renumbering the enum would silently move blocks to
  // other formations.
  const struct
  {
    FormationT ft;
    int        iValue;
  } cases[] = {
    {FT_ILLEGAL, 0},              {FT_INITIAL, 1},
    {FT_433_OFFENSIVE, 2},        {FT_334_OFFENSIVE, 3},
    {FT_DEFENSIVE, 4},            {FT_OPEN_DEFENSIVE, 5},
    {FT_343_ATTACKING, 6},        {FT_433_DEFENSIVE_LEFT, 7},
    {FT_433_DEFENSIVE_MID, 8},    {FT_433_DEFENSIVE_RIGHT, 9},
    {FT_433_MIDFIELD_DEFENSE, 10}, {FT_433_MIDFIELD_OFFENSE, 11},
    {FT_433_OFFENSIVE_LEFT, 12},  {FT_433_OFFENSIVE_MID, 13},
    {FT_433_OFFENSIVE_RIGHT, 14}, {MAX_FORMATION_TYPES, 15},
  };
  for (const auto &c : cases)
    EXPECT_EQ(static_cast<int>(c.ft), c.iValue);
  // Roles run from 0 to 8. This is also the number of values on a line that holds one value per
  // role, which the reader tells apart from the eleven per place.
  EXPECT_EQ(MAX_PLAYER_TYPES, 9);
}

TEST(CoachPlayerInfo, DefaultsAccessorsAndShow)
{
  // A record that nobody filled holds UnknownDoubleValue, not 0, because 0 is a valid attraction
  // and a valid bound.
  const PlayerInfo info;
  EXPECT_EQ(info.getPlayerObject(), OBJECT_ILLEGAL);
  EXPECT_EQ(info.getAttrX(), UnknownDoubleValue);
  EXPECT_EQ(info.getAttrY(), UnknownDoubleValue);
  EXPECT_EQ(info.getMinX(), UnknownDoubleValue);
  EXPECT_EQ(info.getMaxX(), UnknownDoubleValue);
  EXPECT_FALSE(info.getBehindBall());

  PlayerInfo set;
  // The arguments come in the order in which show prints them: object, attraction x and y, minimal
  // x, maximal x, behind-ball flag, the last one printed as 1 or 0.
  EXPECT_TRUE(set.setValues(OBJECT_TEAMMATE_3, 0.5, 0.25, -30, 20, true));
  std::ostringstream os;
  set.show(os);
  EXPECT_EQ(os.str(), "(" + std::to_string(OBJECT_TEAMMATE_3) +
                          ", 0.5, 0.25, -30, 20, 1)\n");
  // The setters work on the record filled above with other values, so a setter that reports
  // success without storing its value is found out.
  EXPECT_TRUE(set.setAttrX(0.1));
  EXPECT_TRUE(set.setAttrY(0.2));
  EXPECT_TRUE(set.setMinX(-5));
  EXPECT_TRUE(set.setMaxX(5));
  EXPECT_TRUE(set.setBehindBall(false));
  EXPECT_TRUE(set.setPlayerObject(OBJECT_TEAMMATE_1));
  EXPECT_EQ(set.getAttrX(), 0.1);
  EXPECT_EQ(set.getAttrY(), 0.2);
  EXPECT_EQ(set.getMinX(), -5);
  EXPECT_EQ(set.getMaxX(), 5);
  EXPECT_FALSE(set.getBehindBall());
  EXPECT_EQ(set.getPlayerObject(), OBJECT_TEAMMATE_1);
}

TEST(CoachFormationTypeInfo, PlayerInfoPerPlace)
{
  FormationTypeInfo fti;
  // Place 10 is the last valid index. Its neighbour and the record of a role are checked
  // afterwards, because a write that went to the wrong record would show there.
  EXPECT_TRUE(fti.setPlayerInfo(PlayerInfo(OBJECT_ILLEGAL, 0.5, 0.25, -5,
                                           44, true),
                                10));
  EXPECT_EQ(fti.getPlayerInfo(10).getMaxX(), 44);
  EXPECT_TRUE(fti.getPlayerInfo(10).getBehindBall());
  EXPECT_EQ(fti.getPlayerInfo(9).getMaxX(), UnknownDoubleValue);
  // the per-role records keep their defaults
  EXPECT_EQ(fti.getPlayerTypeInfo(PT_ATTACKER).getMaxX(), UnknownDoubleValue);

  // Both ends of the range are tried: 11 is the first place too many, -1 the first too few. The
  // setter refuses with false, while the getter still has to return a record and gives one with
  // unknown values.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fti.setPlayerInfo(PlayerInfo(), 11));
  EXPECT_EQ(fti.getPlayerInfo(-1).getAttrX(), UnknownDoubleValue);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(FormationTypeInfo::setPlayerInfo) place 11"),
            std::string::npos);
  EXPECT_NE(strErr.find("(FormationTypeInfo::getPlayerInfo) place -1"),
            std::string::npos);
}

TEST(CoachFormationTypeInfo, ShowWritesElevenPlacesOnEveryLine)
{
  FormationTypeInfo fti;
  // Only the last place is filled, so a line that stopped after nine values, one per role, could
  // not show these numbers.
  fti.setPlayerInfo(PlayerInfo(OBJECT_ILLEGAL, 0.75, 0.5, -10, 44, true), 10);
  std::ostringstream os;
  fti.show(os);
  std::istringstream in(os.str());
  std::string strLine;
  int iLines = 0;
  while (std::getline(in, strLine))
  {
    SCOPED_TRACE(iLines);
    std::istringstream inLine(strLine);
    std::vector<double> values;
    double d;
    while (inLine >> d)
      values.push_back(d);
    // Fatal on purpose: values[10] below may only be read when the line really holds eleven
    // numbers.
    ASSERT_EQ(values.size(), static_cast<std::size_t>(PLACES));
    // The expected value of place 10 on each of the eight lines. Home x, home y and role stay 0
    // because setPlayerInfo does not touch them.
    const double dLast[] = {0, 0, 0, 0.75, 0.5, 1, -10, 44};
    EXPECT_EQ(values[10], dLast[iLines]);
    iLines++;
  }
  // Also catches empty output, for which the loop above would check nothing.
  EXPECT_EQ(iLines, 8);
  // The flag of place 10 is the last on its line, so its padded 1 and the space after it stand
  // directly before the line end.
  EXPECT_NE(os.str().find("    1 \n"), std::string::npos);  // "%5d " flags
}

// ---------------------------------------------------------------------------
// Strategic position per place
// ---------------------------------------------------------------------------

struct StrategicCase
{
  const char *strName;
  FormationT  ft;
  int         iPlace;
  // The ball's position and the largest x that the play mode allows; 100 lies beyond the field and
  // so never limits the result. The x and y below are the expected position.
  double      bx, by, dMaxXInPlayMode;
  double      x, y;
};

// A position starts as home plus attraction times ball and is then limited. For place 2, home (10,
// 5), and the ball at (10, 30) this gives 10 + 0.5 * 10 = 15 and 5 + 0.25 * 30 = 12.5.
TEST_F(CoachFormationsFileTest, StrategicPositionUsesThePlaceRecord)
{
  testing::internal::CaptureStderr();
  // Formation 12 becomes the current one, which the case with FT_ILLEGAL falls back to.
  Formations f(writeFile("coach.conf", exampleFile()).c_str(),
               FT_433_OFFENSIVE_LEFT, 0);
  // A well-formed file must be read without a word on the error stream.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(f.isValid());

  // The limits traced for place 2: with the ball at x 40 it would stand at 10 + 20 = 30, cut to
  // its maximal x 20, or to 15 when the play mode allows no more. At ball x -100 it gets 10 - 50 =
  // -40, raised to -30. With the ball at y 100, 5 + 25 = 30 is cut to 27.2. Place 10 starts from
  // home (0, -5).
  const StrategicCase cases[] = {
    // behind-ball, home x 10, attraction 0: 10 > 2, so 2 - 3
    {"three metres behind the ball", FT_433_OFFENSIVE_LEFT, 1, 2, 0, 100, -1,
     5},
    {"minimal x after behind ball", FT_433_OFFENSIVE_RIGHT, 1, 2, 0, 100, 0,
     5},
    {"not ahead of the ball", FT_433_OFFENSIVE_LEFT, 1, 30, 0, 100, 10, 5},
    {"current formation for FT_ILLEGAL", FT_ILLEGAL, 1, 2, 0, 100, -1, 5},
    // place 2 has the same role as place 1 but its own values
    {"own attraction", FT_433_OFFENSIVE_LEFT, 2, 10, 30, 100, 15, 12.5},
    {"own maximal x", FT_433_OFFENSIVE_LEFT, 2, 40, 0, 100, 20, 5},
    {"own minimal x", FT_433_OFFENSIVE_LEFT, 2, -100, 0, 100, -30, 5},
    {"largest x of the play mode", FT_433_OFFENSIVE_LEFT, 2, 40, 0, 15, 15,
     5},
    {"width limit", FT_433_OFFENSIVE_LEFT, 2, 0, 100, 100, 10, 27.2},
    // the eleventh values of the attraction lines
    {"place 10", FT_433_OFFENSIVE_LEFT, 10, 20, 20, 100, 15, 5},
  };
  for (const StrategicCase &c : cases)
  {
    SCOPED_TRACE(c.strName);
    // The factor 0.8 sets the width limit: 0.8 * 34 = 27.2 metres from the middle line of the
    // field's length.
    expectPos(f.getStrategicPosition(c.iPlace, VecPosition(c.bx, c.by),
                                     c.dMaxXInPlayMode, false, 0.8, c.ft),
              c.x, c.y);
  }
  // Places 1 and 2 share a role, so their different positions above can only come from values kept
  // per place. Without a formation argument the current formation answers.
  EXPECT_EQ(f.getPlayerType(1), PT_DEFENDER_WING);
  EXPECT_EQ(f.getPlayerType(2), PT_DEFENDER_WING);
  EXPECT_EQ(f.getPlayerType(10), PT_ATTACKER_WING);
}

// ---------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------

TEST_F(CoachFormationsFileTest, ReaderFillsThePlaceValues)
{
  Formations f(writeFile("coach.conf", exampleFile()).c_str(), FT_INITIAL, 0);
  const auto lines = shownLines(f);
  // fifteen formations of eight lines, then the current formation and place
  ASSERT_EQ(lines.size(), 15u * 8 + 2);
  // Place 2 with 0.5 and place 10 with 0.75 are the telling columns: the first shows that values
  // are not shifted, the second that the reader goes on past the ninth value.
  const double dAttrX[] = {0.1, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0.75};
  const double dMinX12[] = {-52.5, -50, -30, 0, 0, 0, 0, 0, 0, 0, -10};
  const double dMinX14[] = {-52.5, 0, -30, 0, 0, 0, 0, 0, 0, 0, -10};
  for (int i = 0; i < PLACES; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_NEAR(shownLine(lines, 12, ATTR_X).at(i), dAttrX[i], EPS);
    EXPECT_NEAR(shownLine(lines, 12, MIN_X).at(i), dMinX12[i], EPS);
    EXPECT_NEAR(shownLine(lines, 14, MIN_X).at(i), dMinX14[i], EPS);
    // Only places 0 and 1 carry the flag in the example.
    EXPECT_EQ(shownLine(lines, 12, BEHIND).at(i), i < 2 ? 1 : 0);
    // a formation that no block names keeps its defaults
    EXPECT_EQ(shownLine(lines, 13, ATTR_X).at(i), UnknownDoubleValue);
    EXPECT_EQ(shownLine(lines, 13, ROLE).at(i), PT_ILLEGAL);
  }
  // The role of place 10 is the eleventh number of the role line, so this fails if the roles were
  // cut off after nine.
  EXPECT_EQ(f.getPlayerType(10, FT_433_OFFENSIVE_LEFT), PT_ATTACKER_WING);
  EXPECT_EQ(f.getPlayerType(10, FT_433_OFFENSIVE_RIGHT), PT_ATTACKER_WING);
}

TEST_F(CoachFormationsFileTest, BehindBallIsOneOnly)
{
  std::vector<std::string> lines = exampleLines("0 0 0 0 0 0 0 0 0 0 0");
  // Numbers other than 0 and 1 are mixed in: 2 and -1 must read as no flag, so the reader may not
  // simply test for non-zero.
  lines[5] = "1 2 -1 0 1 1 1 1 1 1 1";
  Formations f(writeFile("behind.conf", block(7, lines)).c_str(), FT_INITIAL,
               0);
  const auto shown = shownLines(f);
  const double dBehind[] = {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < PLACES; i++)
    EXPECT_EQ(shownLine(shown, FT_433_DEFENSIVE_LEFT, BEHIND).at(i),
              dBehind[i])
        << "place " << i;
}

TEST_F(CoachFormationsFileTest, BadFilesGiveOneClearLineEach)
{
  // The faulty files are copies of this one with a single line changed, so the message told can
  // only come from that change.
  const std::vector<std::string> good = exampleLines(
      "-52.5 -50 -30 0 0 0 0 0 0 0 -10");
  std::vector<std::string> eightValues = good;
  eightValues[3] = "0.1 0 0.5 0 0 0 0 0";
  std::vector<std::string> badRole = good;
  badRole[2] = "1 4 4 9 5 5 5 5 5 5 7";
  // A message begins with the quote that closes the file name, since the test puts the path in
  // front of it. Line numbers count from 1 with the formation number's line included, and so does
  // the count of data lines: a number and one value line are 2 of 9.
  const struct
  {
    const char *strName;
    std::string strContent;
    const char *strMessage;
  } cases[] = {
    {"formation number 15", block(15, good) + block(2, good),
     "', line 1: formation number 15 is not between 0 and 14; block "
     "skipped"},
    {"negative formation number", block(-2, good),
     "', line 1: formation number -2 is not between 0 and 14; block "
     "skipped"},
    {"eight values on a place line", block(2, eightValues),
     "', line 5: holds 8 of 11 numbers; the missing ones read as 0"},
    {"role 9", block(2, badRole),
     "', line 4: role 9 of place 3 is not between 0 and 8; line ignored"},
    {"file ends inside a block", "3\n" + good[0] + "\n",
     "' ends inside the block of formation 3 after 2 of 9 data lines"},
  };
  // Numbers the files, so that no case reads the file of another one and the path in a message
  // belongs to its own case.
  int iCase = 0;
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.strName);
    const std::string strPath =
        writeFile("bad" + std::to_string(iCase++) + ".conf", c.strContent);
    testing::internal::CaptureStderr();
    Formations f("", FT_INITIAL, 0);
    // The file is read by an explicit call because its result tells whether there was a fault,
    // which a constructor cannot return.
    const bool bRead = f.readFormations(strPath.c_str());
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(bRead);
    EXPECT_NE(strErr.find("(Formations::readFormations) file '" + strPath +
                          c.strMessage),
              std::string::npos)
        << strErr;
  }
}

TEST_F(CoachFormationsFileTest, ManyBadLinesAreToldUpToTheCapAndCounted)
{
  // 100 blocks whose eight data lines hold no number: 800 faulty lines
  std::string strContent;
  // The number 0 is a valid formation, so the blocks are not skipped as a whole and their eight
  // lines are judged one by one.
  for (int i = 0; i < 100; i++)
    strContent += "0\nx\nx\nx\nx\nx\nx\nx\nx\n";
  const std::string strPath = writeFile("many.conf", strContent);
  testing::internal::CaptureStderr();
  Formations f("", FT_INITIAL, 0);
  // What the constructor writes is dropped, and a new capture begins, so that the count below
  // covers the lines of readFormations alone.
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  const bool bRead = f.readFormations(strPath.c_str());
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bRead);
  // One line per fault up to the cap, then a single line with the number of the rest.
  EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'),
            GENERIC_VALUES_MAX_ERRORS + 1)
      << strErr.substr(0, 2000);
  const std::string strCount =
      "(Formations::readFormations) file '" + strPath + "': " +
      std::to_string(800 - GENERIC_VALUES_MAX_ERRORS) +
      " more faulty lines not told\n";
  // Compares the end of the output. Without the minimum, output shorter than the expected line
  // would make the unsigned subtraction wrap and substr throw, instead of giving a readable
  // failure.
  EXPECT_EQ(strErr.substr(strErr.size() - std::min(strErr.size(),
                                                   strCount.size())),
            strCount);
}

TEST_F(CoachFormationsFileTest, LinesOfOneValuePerRoleAreReadAndToldInOneLine)
{
  // two blocks whose place lines hold nine values, as a players' file has
  std::vector<std::string> perRole =
      exampleLines("-52.5 -50 -30 0 0 0 0 0 0 0 -10");
  // Only the five value lines are shortened, by cutting the last number twice: 11 - 2 = 9. Home
  // positions and roles keep one value per place, as those are given per place in both layouts.
  for (int i = 3; i < 8; i++)
    for (int iCut = 0; iCut < 2; iCut++)
      perRole[i] = perRole[i].substr(0, perRole[i].rfind(' '));
  // Two blocks with five short lines each give the 10 lines named in the message.
  const std::string strPath =
      writeFile("per-role.conf", block(12, perRole) + block(14, perRole));
  testing::internal::CaptureStderr();
  Formations f("", FT_INITIAL, 0);
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  const bool bRead = f.readFormations(strPath.c_str());
  const std::string strErr = testing::internal::GetCapturedStderr();
  // Nine values are taken as the other known layout and not as a fault, unlike the eight values in
  // the test of bad files, so the read succeeds.
  EXPECT_TRUE(bRead);
  // Compared as a whole: the ten short lines must lead to one message and nothing else.
  EXPECT_EQ(strErr,
            "(Formations::readFormations) file '" + strPath +
                "' holds one value per role (9) on 10 lines where one per "
                "place (11) is read, as in the players' formations file; "
                "places 9 to 10 read 0 there (the coach's own file is given "
                "with -f)\n");
  // The nine values stay at the places 0 to 8 and are not spread by role: place 2 keeps its 0.5,
  // while place 10, whose 0.75 was cut off, reads 0.
  const auto shown = shownLines(f);
  EXPECT_NEAR(shownLine(shown, FT_433_OFFENSIVE_LEFT, ATTR_X).at(2), 0.5, EPS);
  EXPECT_EQ(shownLine(shown, FT_433_OFFENSIVE_LEFT, ATTR_X).at(10), 0);
  EXPECT_EQ(shownLine(shown, FT_433_OFFENSIVE_RIGHT, MAX_X).at(9), 0);
}

TEST_F(CoachFormationsFileTest, SkippedBlockLeavesTheNextInStep)
{
  const std::vector<std::string> good = exampleLines(
      "-52.5 -50 -30 0 0 0 0 0 0 0 -10");
  testing::internal::CaptureStderr();
  // The reader has to consume the eight value lines of the refused block 15. Otherwise it would
  // take a line of home positions for the next formation number and lose block 9.
  Formations f(writeFile("skip.conf", block(15, good) + block(9, good)).c_str(),
               FT_433_DEFENSIVE_RIGHT, 1);
  testing::internal::GetCapturedStderr();
  // Without arguments the answer is for the place given to the constructor, here 1, in the current
  // formation.
  EXPECT_EQ(f.getPlayerType(), PT_DEFENDER_WING);
  // Home x 10 lies ahead of the ball at x 2, so place 1 goes to 2 - 3 = -1, which shows that block
  // 9 arrived with its values in the right lines.
  expectPos(f.getStrategicPosition(1, VecPosition(2, 0), 100), -1, 5);
}

TEST_F(CoachFormationsFileTest, InitialFormationAndSetFormationTakeAllSlots)
{
  const std::string strPath = writeFile("coach.conf", exampleFile());
  // 14 is the highest formation that may be current; MAX_FORMATION_TYPES, 15, is the first one
  // refused below.
  Formations f(strPath.c_str(), FT_433_OFFENSIVE_RIGHT, 0);
  EXPECT_TRUE(f.isValid());
  EXPECT_EQ(f.getFormation(), FT_433_OFFENSIVE_RIGHT);
  EXPECT_TRUE(f.setFormation(FT_433_OFFENSIVE_LEFT));
  EXPECT_EQ(f.getFormation(), FT_433_OFFENSIVE_LEFT);

  // One capture spans the three refused calls, and their messages are looked up in it by the name
  // of the method.
  testing::internal::CaptureStderr();
  Formations fBad(strPath.c_str(), MAX_FORMATION_TYPES, 0);
  EXPECT_FALSE(fBad.isValid());
  EXPECT_FALSE(f.setFormation(MAX_FORMATION_TYPES));
  // A formation out of range gives an unknown position. It does not fall back to the current
  // formation as FT_ILLEGAL does.
  expectPos(f.getStrategicPosition(1, VecPosition(0, 0), 100, false, 0.8,
                                   MAX_FORMATION_TYPES),
            UnknownDoubleValue, UnknownDoubleValue);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(strErr.find("(Formations::Formations) initial formation 15 is not "
                        "between 1 and 14"),
            std::string::npos)
      << strErr;
  EXPECT_NE(strErr.find("(Formations::setFormation) formation 15"),
            std::string::npos);
  EXPECT_NE(strErr.find("(Formations::getStrategicPosition) formation 15"),
            std::string::npos);
  // The refused setFormation must leave the earlier choice in place.
  EXPECT_EQ(f.getFormation(), FT_433_OFFENSIVE_LEFT);
}

// ---------------------------------------------------------------------------
// The project's formations files in the coach's build
// ---------------------------------------------------------------------------

class ProjectCoachFormationsTest : public ::testing::Test
{
protected:
  // These tests read the real files from the source folder, so a change of values there can break
  // them without a change in code.
  const std::string strCoachPath =
      std::string(KVO_SOURCE_DIR) + "/coach-formations.conf";
  const std::string strPlayerPath =
      std::string(KVO_SOURCE_DIR) + "/formations.conf";
};

TEST_F(ProjectCoachFormationsTest, PlayerFileLeavesPlacesNineAndTenAtZero)
{
  // the coach reads the first nine values (the player's role values) for
  // places 0 .. 8 and 0 for places 9 and 10, and says so in one line
  testing::internal::CaptureStderr();
  // Reading a players' file is allowed and counts as read; the single line on the error stream is
  // the only sign of the other layout.
  Formations f(strPlayerPath.c_str(), FT_433_OFFENSIVE, 0);
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(f.isFileRead());
  EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
  // rfind with position 0 can match only at the very start, so this checks that the message begins
  // with the text.
  EXPECT_EQ(strErr.rfind("(Formations::readFormations) file '" +
                             strPlayerPath + "' holds one value per role (9) on ",
                         0),
            0u)
      << strErr;
  EXPECT_NE(strErr.find("as in the players' formations file; places 9 to 10 "
                        "read 0 there"),
            std::string::npos)
      << strErr;
  const auto lines = shownLines(f);
  // formation 2 of the player's file, attraction x per role 0 .. 8
  const double dAttrX[] = {0.0, 0.1, 0.6, 0.5, 0.6, 0.6, 0.6, 0.6, 0.6, 0, 0};
  // The columns are compared as they stand in the file, so the number at place i is the one for
  // role i, whatever role place i has.
  for (int i = 0; i < PLACES; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_NEAR(shownLine(lines, FT_433_OFFENSIVE, ATTR_X).at(i), dAttrX[i],
                EPS);
    // At these places the file has no number. They must read 0 on the other value lines too, and
    // not keep the unknown default.
    if (i >= 9)
    {
      for (int iLine : {ATTR_Y, BEHIND, MIN_X, MAX_X})
        EXPECT_EQ(shownLine(lines, FT_433_OFFENSIVE, iLine).at(i), 0);
    }
  }
}

TEST_F(ProjectCoachFormationsTest, ReadsWithoutErrors)
{
  // Both the read in the constructor and the explicit one fall into this capture, so neither may
  // complain.
  testing::internal::CaptureStderr();
  Formations f(strCoachPath.c_str(), FT_433_OFFENSIVE, 0);
  const bool bRead = f.readFormations(strCoachPath.c_str());
  const std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(bRead);
  EXPECT_EQ(strErr, "");
  EXPECT_TRUE(f.isValid());
}

TEST_F(ProjectCoachFormationsTest, EveryShirtKeepsItsRole)
{
  Formations f(strCoachPath.c_str(), FT_433_OFFENSIVE, 0);
  // The role per place that must hold in all formations from 1 to 14: a switch of formation may
  // move a shirt but not give it another role.
  const PlayerT roles[] = {
      PT_GOALKEEPER,       PT_DEFENDER_WING,   PT_DEFENDER_CENTRAL,
      PT_MIDFIELDER_CENTER, PT_DEFENDER_CENTRAL, PT_DEFENDER_WING,
      PT_MIDFIELDER_WING,  PT_MIDFIELDER_WING, PT_ATTACKER,
      PT_ATTACKER_WING,    PT_ATTACKER_WING};
  // With the ball in the centre the attraction adds nothing, so the sign of y tells the side of
  // the home position.
  const VecPosition posCentre(0, 0);
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++)
  {
    SCOPED_TRACE("formation " + std::to_string(ft));
    const FormationT ftT = static_cast<FormationT>(ft);
    for (int i = 0; i < PLACES; i++)
      EXPECT_EQ(f.getPlayerType(i, ftT), roles[i]) << "place " << i;
    // 7 and 11 and 5 and 6 on the top side, 8, 10, 2 and 3 on the bottom
    const auto y = [&](int iShirt) {
      // Shirts count from 1 and places from 0. Negative y is the top side.
      return f.getStrategicPosition(iShirt - 1, posCentre, 100, false, 0.8,
                                    ftT)
          .getY();
    };
    // The shirts 1, 4 and 9 are in neither list, so their side is left open.
    for (int iShirt : {5, 6, 7, 11})
      EXPECT_LT(y(iShirt), 0) << "shirt " << iShirt;
    for (int iShirt : {2, 3, 8, 10})
      EXPECT_GT(y(iShirt), 0) << "shirt " << iShirt;
  }
}

TEST_F(ProjectCoachFormationsTest, FirstSixFormationsAreThePlayersPerPlace)
{
  // read by the coach's reader, the player's file gives the same homes and
  // roles, and its role values at the places 0 .. 8 of each value line
  testing::internal::CaptureStderr();
  // The line about one value per role is expected here and dropped; it is checked in a test of its
  // own.
  const Formations fPlayer(strPlayerPath.c_str(), FT_INITIAL, 0);
  testing::internal::GetCapturedStderr();
  const Formations fCoach(strCoachPath.c_str(), FT_INITIAL, 0);
  const auto player = shownLines(fPlayer);
  const auto coach  = shownLines(fCoach);
  // Covers formations 1 to 6, the ones compared between the two files; the later slots of the
  // coach's file are not looked at here.
  for (int ft = FT_INITIAL; ft <= FT_343_ATTACKING; ft++)
    for (int i = 0; i < PLACES; i++)
    {
      SCOPED_TRACE("formation " + std::to_string(ft) + ", place " +
                   std::to_string(i));
      // Homes and roles are given per place in both files and compare column by column.
      for (int iLine : {HOME_X, HOME_Y, ROLE})
        EXPECT_NEAR(shownLine(coach, ft, iLine).at(i),
                    shownLine(player, ft, iLine).at(i), EPS);
      // The role picks the column on the player's value lines. A wing attacker at place 9 or 10
      // has role 7, so the coach's column 9 or 10 must equal the player's column 7. Roles end at
      // 8, so the zeros filled in at 9 and 10 are not used. Whoever changes a role value in one
      // file has to change it at all places with that role in the other.
      const int iRole = static_cast<int>(shownLine(player, ft, ROLE).at(i));
      for (int iLine : {ATTR_X, ATTR_Y, BEHIND, MIN_X, MAX_X})
        EXPECT_NEAR(shownLine(coach, ft, iLine).at(i),
                    shownLine(player, ft, iLine).at(iRole), EPS);
    }
}

TEST_F(ProjectCoachFormationsTest, KickOffPositionsLieInTheOwnHalf)
{
  const Formations f(strCoachPath.c_str(), FT_INITIAL, 0);
  for (int i = 0; i < PLACES; i++)
  {
    // The ball on the centre spot and a play-mode limit of 100 leave the initial formation's own
    // positions, without a cut by the play mode.
    const VecPosition pos = f.getStrategicPosition(i, VecPosition(0, 0), 100);
    EXPECT_LE(pos.getX(), -2.0) << "place " << i;
    // 9.15 metres is the radius of the centre circle, which all eleven have to stay out of. The
    // bound on x above keeps them two metres clear of the halfway line as well.
    EXPECT_GT(pos.getDistanceTo(VecPosition(0, 0)), 9.15) << "place " << i;
  }
}

TEST_F(ProjectCoachFormationsTest, StrategicPositionsStayOnTheField)
{
  const Formations f(strCoachPath.c_str(), FT_433_OFFENSIVE, 0);
  // The ball runs over a grid from edge to edge, 15 values of x and 9 of y, for 14 formations and
  // 11 places: 20790 positions. Steps and bounds are exact in binary, so the loops do reach the
  // last edge.
  for (int ft = FT_INITIAL; ft < MAX_FORMATION_TYPES; ft++)
    for (double bx = -52.5; bx <= 52.5; bx += 7.5)
      for (double by = -34; by <= 34; by += 8.5)
        for (int i = 0; i < PLACES; i++)
        {
          const VecPosition pos = f.getStrategicPosition(
              i, VecPosition(bx, by), 100, false, 0.8,
              static_cast<FormationT>(ft));
          // Written as two upper limits that must hold, so a position that is not a number fails
          // as well.
          EXPECT_TRUE(std::fabs(pos.getX()) <= 52.5 &&
                      std::fabs(pos.getY()) <= 34.0)
              << "formation " << ft << ", place " << i << ", ball (" << bx
              << ", " << by << "): (" << pos.getX() << ", " << pos.getY()
              << ")";
        }
}
