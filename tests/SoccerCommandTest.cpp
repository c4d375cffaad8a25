// Tests of the command record: every command text, the server's bounds,
// numbers that no int holds, and the bounded say text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "ServerSettings.h"
#include "SoccerTypes.h"

namespace {

// Every ordered comparison with NaN is false, so a check of the form "below the minimum or above
// the maximum" does not catch it. The cases with NaN make sure that it is caught all the same.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A record whose fields are set directly, as the world model or a skill may
// do, bypassing the clamping of the maker.
SoccerCommand rawCommand(CommandT com, double dPower, double dAngle,
                         double dX = UnknownDoubleValue,
                         double dY = UnknownDoubleValue)
{
  // The maker would clamp some values: a kick made with power 120 ends up with 100. Setting the
  // fields after construction keeps a value such as 150, which is how the tests reach the bounds
  // check of getCommandString for power and neck angle.
  SoccerCommand soc(com);
  soc.commandType = com;
  soc.dPower      = dPower;
  soc.dAngle      = dAngle;
  soc.dX          = dX;
  soc.dY          = dY;
  return soc;
}

// GoogleTest builds a new fixture object for each test, so the settings start from their defaults
// every time and the bounds that one test changes do not reach the next.
class SoccerCommandTest : public testing::Test {
 protected:
  ServerSettings ss;

  // the text of a command, its result and whatever went to the error stream
  struct Written {
    std::string strText;
    bool        bOk;
    std::string strErr;
  };

  // Takes the record by value: whatever getCommandString changes in it, such as a power reset to
  // 0, stays in the copy. Tests that look at the record afterwards therefore call getCommandString
  // themselves.
  Written write(SoccerCommand soc)
  {
    char strBuf[MAX_COMMAND_STR];
    // Filled with a visible character so that an empty text can come only from a terminator that
    // getCommandString wrote, not from a buffer that happened to start with zero.
    std::memset(strBuf, 'x', sizeof(strBuf));
    // The capture encloses just the one call, so strErr holds the messages of this command and
    // nothing of the one before.
    testing::internal::CaptureStderr();
    const bool bOk = soc.getCommandString(strBuf, &ss);
    const std::string strErr = testing::internal::GetCapturedStderr();
    // The record keeps the settings it was given, and as the refusal tests also come through here,
    // this holds for refused commands too.
    EXPECT_EQ(soc.SS, &ss);
    return { std::string(strBuf), bOk, strErr };
  }
};

struct TextCase {
  const char*   strName;
  SoccerCommand soc;
  const char*   strText;  // empty: refused
};

// Accepted commands, which must also leave the error stream empty. Numbers are cut toward zero,
// not rounded: 55.7 gives 55 and -37.9 gives -37.
TEST_F(SoccerCommandTest, Texts)
{
  // Some rows show where a value is changed instead of refused. The maker limits a neck angle of
  // 180.5 to 90, while the raw record keeps it and is written as 180, since the neck angle is cut
  // to an int before its bounds are checked. For attentionto, team -1 means opp and even NaN falls
  // to our, and player -1 switches it off. For pointto, a direction out of bounds or NaN becomes
  // 0.00, and a negative distance switches it off.
  const TextCase cases[] = {
    { "dash",           SoccerCommand(CMD_DASH, 55.7),        "(dash 55)" },
    { "dash clamped",   SoccerCommand(CMD_DASH, 100.4),       "(dash 100)" },
    { "dash negative",  SoccerCommand(CMD_DASH, -37.9),       "(dash -37)" },
    { "dash int",       SoccerCommand(CMD_DASH, 20),          "(dash 20)" },
    { "turn",           SoccerCommand(CMD_TURN, -37.9),       "(turn -37)" },
    { "turn zero",      SoccerCommand(CMD_TURN, 0),           "(turn 0)" },
    { "turn bound",     SoccerCommand(CMD_TURN, 180.0),       "(turn 180)" },
    { "neck clamped",   SoccerCommand(CMD_TURNNECK, 180.5),   "(turn_neck 90)" },
    { "neck raw",       rawCommand(CMD_TURNNECK, 0, 180.5),   "(turn_neck 180)" },
    { "neck raw low",   rawCommand(CMD_TURNNECK, 0, -180.9),  "(turn_neck -180)" },
    { "catch",          SoccerCommand(CMD_CATCH, 45.6),       "(catch 45)" },
    { "kick",           SoccerCommand(CMD_KICK, 50.5, -30.2), "(kick 50 -30)" },
    { "kick clamped",   SoccerCommand(CMD_KICK, 120, 10),     "(kick 100 10)" },
    { "move corner",    SoccerCommand(CMD_MOVE, 57.5, -39),   "(move 57 -39)" },
    { "move",           SoccerCommand(CMD_MOVE, -10.5, 3.9, 90), "(move -10 3)" },
    { "change view",    SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_LOW),
                        "(change_view wide low)" },
    { "say",            SoccerCommand(CMD_SAY, "abc123"),     "(say \"abc123\")" },
    { "sense body",     SoccerCommand(CMD_SENSEBODY),         "(sense_body)" },
    { "change player",  SoccerCommand(CMD_CHANGEPLAYER, 11, 6),
                        "(change_player_type 11 6)" },
    { "change type 17",  SoccerCommand(CMD_CHANGEPLAYER, 4, 17),
                        "(change_player_type 4 17)" },
    { "change player 1", SoccerCommand(CMD_CHANGEPLAYER, 1.9, 0.5),
                        "(change_player_type 1 0)" },
    { "attention our",  SoccerCommand(CMD_ATTENTIONTO, 1, 5), "(attentionto our 5)" },
    { "attention opp",  SoccerCommand(CMD_ATTENTIONTO, -1, 11),
                        "(attentionto opp 11)" },
    { "attention off",  SoccerCommand(CMD_ATTENTIONTO, 1, -1), "(attentionto off)" },
    { "attention NaN team", SoccerCommand(CMD_ATTENTIONTO, NaN, 3),
                        "(attentionto our 3)" },
    { "tackle",         SoccerCommand(CMD_TACKLE, -99.9),     "(tackle -99)" },
    { "pointto",        SoccerCommand(CMD_POINTTO, 10, 45.5), "(pointto 10.00 45.50)" },
    { "pointto far dir", SoccerCommand(CMD_POINTTO, 10, 200), "(pointto 10.00 0.00)" },
    { "pointto NaN dir", SoccerCommand(CMD_POINTTO, 3.5, NaN), "(pointto 3.50 0.00)" },
    { "pointto off",    SoccerCommand(CMD_POINTTO, -1, 30),   "(pointto off)" },
  };
  for (const TextCase& c : cases) {
    const Written w = write(c.soc);
    EXPECT_TRUE(w.bOk) << c.strName;
    EXPECT_EQ(w.strText, c.strText) << c.strName;
    EXPECT_EQ(w.strErr, "") << c.strName;
  }
}

// A refusal has three visible effects, checked together: the result is false, the buffer holds an
// empty string, and one line goes to the error stream.
TEST_F(SoccerCommandTest, RefusedCommands)
{
  // The rows sit just beyond a bound. A turn of 180.5 is refused although it would be cut to 180,
  // so here the check comes before the cut, unlike for the neck. A move to x 57.6 fails where 57.5
  // passes, so the bound itself is allowed. Player 0.5 is cut to 0 and refused, while 1.9 is cut
  // to 1 and passes. A move made without coordinates is refused as well.
  const TextCase cases[] = {
    { "dash raw 150",     rawCommand(CMD_DASH, 150, 0),              "" },
    { "turn 180.5",       SoccerCommand(CMD_TURN, 180.5),            "" },
    { "turn -181",        SoccerCommand(CMD_TURN, -181),             "" },
    { "catch 200",        SoccerCommand(CMD_CATCH, 200),             "" },
    { "kick angle",       SoccerCommand(CMD_KICK, 50, 181),          "" },
    { "kick raw power",   rawCommand(CMD_KICK, 101, 0),              "" },
    { "move x",           SoccerCommand(CMD_MOVE, 57.6, 0),          "" },
    { "move y",           SoccerCommand(CMD_MOVE, 0, -39.1),         "" },
    { "move default",     SoccerCommand(CMD_MOVE),                   "" },
    { "change player 12", SoccerCommand(CMD_CHANGEPLAYER, 12, 3),    "" },
    { "change player 0",  SoccerCommand(CMD_CHANGEPLAYER, 0.5, 3),   "" },
    { "change type 100",  SoccerCommand(CMD_CHANGEPLAYER, 4, 100),   "" },
    { "change type -1",   SoccerCommand(CMD_CHANGEPLAYER, 4, -1),    "" },
    { "attention 0",      SoccerCommand(CMD_ATTENTIONTO, 1, 0),      "" },
    { "attention 12",     SoccerCommand(CMD_ATTENTIONTO, -1, 12),    "" },
    { "tackle raw",       rawCommand(CMD_TACKLE, -100.5, 0),         "" },
    { "say empty",        SoccerCommand(CMD_SAY, ""),                "" },
    { "say unset",        SoccerCommand(CMD_SAY),                    "" },
    { "view illegal",     SoccerCommand(CMD_CHANGEVIEW, VA_ILLEGAL, VQ_HIGH), "" },
    { "view numbers",     SoccerCommand(CMD_CHANGEVIEW, 3.0, 0.0),   "" },
  };
  for (const TextCase& c : cases) {
    const Written w = write(c.soc);
    EXPECT_FALSE(w.bOk) << c.strName;
    EXPECT_EQ(w.strText, "") << c.strName;
    // Needed for the next check too: for an empty text find gives npos, which equals size() - 1
    // after the wrap of the unsigned subtraction, so that check alone would pass without a
    // message.
    EXPECT_NE(w.strErr, "") << c.strName;
    // The first newline is the last character, so the message is exactly one complete line.
    EXPECT_EQ(w.strErr.find('\n'), w.strErr.size() - 1) << c.strName;
  }
}

// Converting NaN, an infinity or a value beyond the range of int to an int is undefined behaviour
// in C++, so these numbers have to be refused before the conversion. The message is not checked
// here.
TEST_F(SoccerCommandTest, NumbersThatNoIntHoldsAreRefused)
{
  // Dash and neck also appear as raw records, because the maker limits these two fields and the
  // extreme value might not reach the writer. Kick angles are not limited by the maker, so Inf can
  // go through it. The distance 1e200 is finite, but printed with two decimals it needs 201 digits
  // before the point, and it is refused for its length.
  const TextCase cases[] = {
    { "dash NaN",          SoccerCommand(CMD_DASH, NaN),               "" },
    { "dash inf",          rawCommand(CMD_DASH, Inf, 0),               "" },
    { "turn NaN",          SoccerCommand(CMD_TURN, NaN),               "" },
    { "turn inf",          SoccerCommand(CMD_TURN, -Inf),              "" },
    { "turn huge",         SoccerCommand(CMD_TURN, 1e300),             "" },
    { "neck NaN",          SoccerCommand(CMD_TURNNECK, NaN),           "" },
    { "neck raw huge",     rawCommand(CMD_TURNNECK, 0, 1e20),          "" },
    { "neck raw -inf",     rawCommand(CMD_TURNNECK, 0, -Inf),          "" },
    { "catch NaN",         SoccerCommand(CMD_CATCH, NaN),              "" },
    { "kick NaN power",    SoccerCommand(CMD_KICK, NaN, 0),            "" },
    { "kick inf angle",    SoccerCommand(CMD_KICK, 50, Inf),           "" },
    { "move NaN",          SoccerCommand(CMD_MOVE, NaN, 0),            "" },
    { "move inf",          SoccerCommand(CMD_MOVE, 0, -Inf),           "" },
    { "change player NaN", SoccerCommand(CMD_CHANGEPLAYER, NaN, 2),    "" },
    { "change type huge",  SoccerCommand(CMD_CHANGEPLAYER, 2, 1e12),   "" },
    { "attention NaN",     SoccerCommand(CMD_ATTENTIONTO, 1, NaN),     "" },
    { "attention huge",    SoccerCommand(CMD_ATTENTIONTO, 1, 1e15),    "" },
    { "tackle NaN",        SoccerCommand(CMD_TACKLE, NaN),             "" },
    { "pointto NaN",       SoccerCommand(CMD_POINTTO, NaN, 0),         "" },
    { "pointto inf",       SoccerCommand(CMD_POINTTO, Inf, 0),         "" },
    { "pointto too long",  SoccerCommand(CMD_POINTTO, 1e200, 0),       "" },
    { "view NaN",          SoccerCommand(CMD_CHANGEVIEW, NaN, 0),      "" },
  };
  for (const TextCase& c : cases) {
    const Written w = write(c.soc);
    EXPECT_FALSE(w.bOk) << c.strName;
    EXPECT_EQ(w.strText, "") << c.strName;
  }
}

TEST_F(SoccerCommandTest, RefusedDashNamesBoundsAndResetsPower)
{
  // Called directly and not through write, because the reset of the power shows only in the record
  // that was passed.
  SoccerCommand soc = rawCommand(CMD_DASH, 150, 0);
  char strBuf[MAX_COMMAND_STR];
  testing::internal::CaptureStderr();
  EXPECT_FALSE(soc.getCommandString(strBuf, &ss));
  // The bounds in the message are those of the settings, here the defaults of -100 and 100.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerCommand::makeDashCommand) power 150 out of bounds (-100,100)\n");
  EXPECT_STREQ(strBuf, "");
  // The refused power does not stay in the record: 150 has become 0.
  EXPECT_DOUBLE_EQ(soc.dPower, 0.0);
}

// Turn and neck turn both set the angle to 0 after a refusal, but they report the refused number
// differently.
TEST_F(SoccerCommandTest, RefusedTurnsResetTheirAngle)
{
  SoccerCommand socTurn(CMD_TURN, 180.5);
  char strBuf[MAX_COMMAND_STR];
  testing::internal::CaptureStderr();
  EXPECT_FALSE(socTurn.getCommandString(strBuf, &ss));
  // The message shows the angle as an int, so 180.5 appears as 180 even though the check that
  // refused it saw the full value.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerCommand::makeTurnCommand) argument 180 incorrect (-180, 180)\n");
  EXPECT_DOUBLE_EQ(socTurn.dAngle, 0.0);

  SoccerCommand socNeck = rawCommand(CMD_TURNNECK, 0, NaN);
  // The first capture has been fetched by now; GoogleTest allows just one capture of the error
  // stream at a time.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(socNeck.getCommandString(strBuf, &ss));
  // NaN has no int form, so the message shows -1000 in its place.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerCommand::makeTurnNeckCommand) argument -1000 is wrong\n");
  EXPECT_DOUBLE_EQ(socNeck.dAngle, 0.0);
}

// The maker knows no settings and limits power to fixed values, so a dash of 51 reaches the writer
// unchanged and is refused there against the maximum of 50. Had the maker used the settings, the
// text would be a dash of 50.
TEST_F(SoccerCommandTest, BoundsComeFromTheServerSettings)
{
  ss.setMaxPower(50);
  ss.setMinPower(0);
  ss.setMaxMoment(90);
  ss.setMinNeckMoment(-10);
  EXPECT_EQ(write(SoccerCommand(CMD_DASH, 50)).strText, "(dash 50)");
  EXPECT_EQ(write(SoccerCommand(CMD_DASH, 51)).strText, "");
  EXPECT_EQ(write(SoccerCommand(CMD_DASH, -1)).strText, "");
  // A tackle is held to the same maximum power as a dash, so 60 is over the 50 set above.
  EXPECT_EQ(write(SoccerCommand(CMD_TACKLE, 60)).strText, "");
  EXPECT_EQ(write(SoccerCommand(CMD_TURN, 90)).strText, "(turn 90)");
  EXPECT_EQ(write(SoccerCommand(CMD_TURN, 91)).strText, "");
  // The power of 40 is allowed; the direction of 100 exceeds the maximum moment of 90, which
  // bounds kicks as well as turns.
  EXPECT_EQ(write(SoccerCommand(CMD_KICK, 40, 100)).strText, "");
  // Cut first and checked afterwards: -10.9 becomes -10 and just passes the minimum of -10, while
  // -11 in the next line does not.
  EXPECT_EQ(write(SoccerCommand(CMD_TURNNECK, -10.9)).strText, "(turn_neck -10)");
  // Refused by the neck minimum from the settings; the maker's own limit of -90 leaves the value
  // as it is.
  EXPECT_EQ(write(SoccerCommand(CMD_TURNNECK, -11)).strText, "");
  // The maximum moment also bounds the pointing direction, but going over it gives direction 0 and
  // not a refusal.
  EXPECT_EQ(write(SoccerCommand(CMD_POINTTO, 5, 100)).strText,
            "(pointto 5.00 0.00)");
}

// Under SR_CURRENT a negative power is written as its positive amount with the direction 180, so
// -37.9 becomes 37 at 180 degrees.
TEST_F( SoccerCommandTest, BackwardDashByDirectionOnTheCurrentServer )
{
  ss.setServerRules( SR_CURRENT );
  EXPECT_EQ( write( SoccerCommand( CMD_DASH, -37.9 ) ).strText,
             "(dash 37 180)" );
  EXPECT_EQ( write( SoccerCommand( CMD_DASH, -100 ) ).strText,
             "(dash 100 180)" );
  // Cut to an int, -0.5 is 0, which is no longer negative, so no direction is added.
  EXPECT_EQ( write( SoccerCommand( CMD_DASH, -0.5 ) ).strText, "(dash 0)" );
  EXPECT_EQ( write( SoccerCommand( CMD_DASH, 55.7 ) ).strText, "(dash 55)" );
  // Turning the sign does not get round the bounds: an amount of 150 is refused backward as well.
  EXPECT_EQ( write( rawCommand( CMD_DASH, -150, 0 ) ).strText, "" );
  // The rules are read anew for each command: after the switch the same dash has its signed form
  // again.
  ss.setServerRules( SR_CLASSIC );
  EXPECT_EQ( write( SoccerCommand( CMD_DASH, -37.9 ) ).strText, "(dash -37)" );
}

TEST_F(SoccerCommandTest, IllegalAndUndefinedCommands)
{
  // A default record counts as success with nothing to send, so a caller that needs to tell it
  // apart has to look at the text or at isIllegal, not at the result.
  const Written wIllegal = write(SoccerCommand());
  EXPECT_TRUE(wIllegal.bOk);
  EXPECT_EQ(wIllegal.strText, "");
  EXPECT_EQ(wIllegal.strErr, "");

  SoccerCommand soc(CMD_DASH, 30);
  // Set past the maker to get a type that the writer has no text for. It answers with a harmless
  // turn_neck and reports success, and only the error stream tells that the command was replaced.
  soc.commandType = CMD_MAX_COMMANDS;
  const Written wUndefined = write(soc);
  EXPECT_TRUE(wUndefined.bOk);
  EXPECT_EQ(wUndefined.strText, "(turn_neck 0)");
  EXPECT_EQ(wUndefined.strErr,
            "Alert!!! there is a undefined command in the queue, but send a "
            "turn_neck instead!!!\n");
}

// The record's own text field sets the limit: of the 26 letters nine remain, the last place being
// kept for the terminator.
TEST_F(SoccerCommandTest, SayTextIsBounded)
{
  SoccerCommand soc(CMD_SAY, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(std::strlen(soc.str), sizeof(soc.str) - 1);
  EXPECT_STREQ(soc.str, "abcdefghi");
  EXPECT_EQ(write(soc).strText, "(say \"abcdefghi\")");

  // a text written into the record without its terminator is still bounded
  SoccerCommand socRaw(CMD_SAY);
  // Overwrites the terminator too, so the writer cannot rely on finding one. It has to stop at
  // nine characters by itself, or it would read on into the fields behind.
  std::memset(socRaw.str, 'z', sizeof(socRaw.str));
  EXPECT_EQ(write(socRaw).strText, "(say \"zzzzzzzzz\")");

  // A null text gives a say command with an empty text; as the refused cases show, such a command
  // is turned down when it is written.
  SoccerCommand socNull(CMD_SAY, static_cast<const char*>(nullptr));
  EXPECT_EQ(socNull.commandType, CMD_SAY);
  EXPECT_STREQ(socNull.str, "");
}

// With no place for the text the call returns false, though the command itself is valid.
TEST_F(SoccerCommandTest, NullBufferIsRefused)
{
  SoccerCommand soc(CMD_DASH, 10);
  EXPECT_FALSE(soc.getCommandString(nullptr, &ss));
}

TEST_F(SoccerCommandTest, NoSettingsUseTheServerDefaults)
{
  SoccerCommand soc(CMD_DASH, 100);
  char strBuf[MAX_COMMAND_STR];
  // Null settings are allowed: the power of 100 is measured against the default bounds, where it
  // is the largest one accepted.
  EXPECT_TRUE(soc.getCommandString(strBuf, nullptr));
  EXPECT_STREQ(strBuf, "(dash 100)");
}

// The record tests use TEST without the fixture, since they look at fields and at show, which need
// no settings.
TEST(SoccerCommandRecordTest, Defaults)
{
  const SoccerCommand soc;
  EXPECT_EQ(soc.SS, nullptr);
  EXPECT_EQ(soc.time.getTime(), -1);
  EXPECT_EQ(soc.time.getTimeStopped(), 0);
  EXPECT_EQ(soc.commandType, CMD_ILLEGAL);
  EXPECT_TRUE(soc.isIllegal());
  // Unset numbers hold UnknownDoubleValue and not 0, because 0 is a valid angle and power.
  EXPECT_DOUBLE_EQ(soc.dAngle, UnknownDoubleValue);
  EXPECT_DOUBLE_EQ(soc.dPower, UnknownDoubleValue);
  EXPECT_EQ(soc.vq, VQ_ILLEGAL);
  EXPECT_EQ(soc.va, VA_ILLEGAL);
  EXPECT_DOUBLE_EQ(soc.dX, UnknownDoubleValue);
  EXPECT_DOUBLE_EQ(soc.dY, UnknownDoubleValue);
  EXPECT_STREQ(soc.str, "");
  EXPECT_EQ(soc.iTimes, 1);
}

// The maker fills the fields that belong to the kind of command and leaves the others as they
// were, which matters when a record is used again.
TEST(SoccerCommandRecordTest, MakerFillsTheFieldsOfItsKind)
{
  const SoccerCommand socMove(CMD_MOVE, -10, 5);
  EXPECT_DOUBLE_EQ(socMove.dX, -10);
  EXPECT_DOUBLE_EQ(socMove.dY, 5);
  EXPECT_DOUBLE_EQ(socMove.dAngle, 0.0);  // no direction given
  EXPECT_DOUBLE_EQ(socMove.dPower, UnknownDoubleValue);

  const SoccerCommand socKick(CMD_KICK, -150, 200);
  // The power is limited at both ends, so -150 becomes -100. The direction of 200 stays, and it is
  // left to the writer to refuse it.
  EXPECT_DOUBLE_EQ(socKick.dPower, -100);
  EXPECT_DOUBLE_EQ(socKick.dAngle, 200);  // the direction is not clamped

  const SoccerCommand socNeck(CMD_TURNNECK, -120);
  EXPECT_DOUBLE_EQ(socNeck.dAngle, -90);

  // Plain numbers are taken as view values as well: 0 for the angle and 1 for the quality.
  const SoccerCommand socView(CMD_CHANGEVIEW, 0, 1);
  EXPECT_EQ(socView.va, VA_NARROW);
  EXPECT_EQ(socView.vq, VQ_LOW);

  SoccerCommand soc(CMD_TURN, 10);
  soc.makeCommand(CMD_SAY, "hi");
  EXPECT_EQ(soc.commandType, CMD_SAY);
  EXPECT_STREQ(soc.str, "hi");
  // A text given to a kind that has none is dropped, and the old text stays: after this call the
  // record is a dash that still holds "hi".
  soc.makeCommand(CMD_DASH, "ignored");
  EXPECT_EQ(soc.commandType, CMD_DASH);
  EXPECT_STREQ(soc.str, "hi");
  // The view arguments are stored for a change of view; for a turn they are ignored, so va keeps
  // its illegal default.
  soc.makeCommand(CMD_TURN, VA_WIDE, VQ_HIGH);
  EXPECT_EQ(soc.va, VA_ILLEGAL);
}

TEST(SoccerCommandRecordTest, Show)
{
  // The printed forms differ from the server texts: dash and kick start with a number, the others
  // with a word. Catch keeps its fraction at 12.5, while tackle cuts 80.5 to 80. A change of view
  // is printed as unknown.
  const struct {
    SoccerCommand soc;
    const char*   strText;
  } cases[] = {
    { SoccerCommand(),                         "illegal\n" },
    { SoccerCommand(CMD_DASH, 50),             "1 50\n" },
    { SoccerCommand(CMD_KICK, 50, 30),         "6 50 30\n" },
    { SoccerCommand(CMD_CATCH, 12.5),          "catch 12.5\n" },
    { SoccerCommand(CMD_SENSEBODY),            "sense_body\n" },
    { SoccerCommand(CMD_SAY, "abc"),           "say abc\n" },
    { SoccerCommand(CMD_CHANGEPLAYER, 3, 4),   "change_player 3 4\n" },
    { SoccerCommand(CMD_ATTENTIONTO, -1, 4),   "attentionto -1 4\n" },
    { SoccerCommand(CMD_TACKLE, 80.5),         "tackle 80\n" },
    { SoccerCommand(CMD_POINTTO, 2.5, 10),     "pointto 2.5 10\n" },
    { SoccerCommand(CMD_CHANGEVIEW, 1, 0),     "unknown\n" },
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    c.soc.show(os);
    EXPECT_EQ(os.str(), c.strText);
  }
}

}  // namespace
