// The settings registry: values by name as text, registration failures and
// the settings files.

#include "CaseNames.h"
#include "GenericValues.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// A settings class with one setting of every kind.
class TestSettings : public GenericValues
{
public:
  // The four defaults below are the reference values for tests in which a setting must stay
  // untouched, so changing 1.5, 6000 or "server.log" also means changing those expectations.
  double dSpeed   = 1.5;
  int    iPort    = 6000;
  bool   bSynch   = false;
  // The buffer needs exactly this size: addSetting gets only its address, and the registry accepts
  // texts of up to GENERIC_VALUE_STRING_SIZE - 1 characters for it.
  char   strFile[GENERIC_VALUE_STRING_SIZE] = "server.log";

  // The capacity of 4 equals the number of settings added below, so the registry is full once
  // constructed. DuplicateAndFullAreRefused depends on that when it tries to add a fifth.
  TestSettings( ) : GenericValues( "TestSettings", 4 )
  {
    // The registry keeps working on the member behind this address, so a test can assign dSpeed
    // directly and read it by name, or the reverse. The kind must match the member's type. The
    // order of these calls is the order in which show and saveValues write the settings.
    addSetting( "speed", &dSpeed, GENERIC_VALUE_DOUBLE );
    addSetting( "port", &iPort, GENERIC_VALUE_INTEGER );
    addSetting( "synch", &bSynch, GENERIC_VALUE_BOOLEAN );
    addSetting( "file", strFile, GENERIC_VALUE_STRING );
  }
};

// gtest builds a new fixture for each test, so the settings start from their defaults and changes
// made by one test do not reach the next.
class GenericValuesFile : public ::testing::Test
{
protected:
  TestSettings settings;
  // the files of the test, removed when it passed
  const TempDir dir{ "kvo-generic-values", ::testing::Test::HasFailure };

  // Writes a settings file named after the running test.
  std::string writeFile( const std::string &strContents ) const
  {
    // The name depends only on the running test, so a second call in the same test yields the same
    // path and replaces the contents. Tests use writeFile( "" ) afterwards to learn the path that
    // read() used.
    return dir.write(
      std::string( "GenericValuesTest_" ) +
        ::testing::UnitTest::GetInstance( )->current_test_info( )->name( ) +
        ".conf",
      strContents );
  }

  // Reads the contents as a file with ":" as separator; the messages of the
  // reading end up in strErr.
  bool read( const std::string &strContents, std::string &strErr )
  {
    const std::string strFile = writeFile( strContents );
    ::testing::internal::CaptureStderr( );
    // The capture starts after the file is written, so strErr holds only what readValues prints.
    // It has to be fetched before returning, because gtest allows one stderr capture at a time.
    const bool bResult = settings.readValues( strFile.c_str( ), ":" );
    // The text is replaced and not appended: after two reads, strErr describes only the second.
    strErr = ::testing::internal::GetCapturedStderr( );
    return bResult;
  }
};

std::string valueOf( const GenericValues &values, const char *strName )
{
  std::string strValue;
  // The result becomes a string of its own before strValue goes out of scope, so callers never
  // depend on the local buffer.
  return values.getValue( strName, strValue );
}
} // namespace

/*************************** values by name *********************************/

struct TextCase
{
  const char *strName;
  const char *strText;
  const char *strExpected;  // the value read back as text
};

// gtest finds this function by argument-dependent lookup, so it must stay in the same namespace as
// TextCase.
void PrintTo( const TextCase &c, std::ostream *os )
{
  *os << c.strName << " " << c.strText;
}

class GenericValuesText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P( GenericValuesText, SetThenGetByName )
{
  // A new object for each case keeps a value set by one row from hiding a failure in another.
  TestSettings settings;
  // setValue succeeds even for text that is no number or truth word: "fast" is accepted and stored
  // as 0. Only the value read back shows what became of the text.
  EXPECT_TRUE( settings.setValue( GetParam( ).strName, GetParam( ).strText ) );
  EXPECT_EQ( GetParam( ).strExpected, valueOf( settings, GetParam( ).strName ) );
}

// Numbers are taken from the leading part of the text, so "6000abc" gives 6000, and integers
// beyond the int range stop at its ends. A truth value is on for yes, true and on in mixed case,
// or for unsigned leading digits that are not zero: "1x" is on, while "+1" and "-1" are off. Read
// back by name, a double has six decimals and a truth value is 1 or 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GenericValuesText,
    ::testing::Values(
        TextCase{ "speed", "14.02", "14.020000" },
        TextCase{ "speed", "  -2.5e1", "-25.000000" },
        TextCase{ "speed", "14:", "14.000000" },
        TextCase{ "speed", "fast", "0.000000" },
        TextCase{ "port", "6000abc", "6000" },
        TextCase{ "port", "-7", "-7" },
        TextCase{ "port", "none", "0" },
        TextCase{ "port", "99999999999", "2147483647" },
        TextCase{ "port", "-99999999999", "-2147483648" },
        TextCase{ "synch", "YES", "1" },
        TextCase{ "synch", "True", "1" },
        TextCase{ "synch", "oN", "1" },
        TextCase{ "synch", "2", "1" },
        TextCase{ "synch", "1x", "1" },
        TextCase{ "synch", "0", "0" },
        TextCase{ "synch", "off", "0" },
        TextCase{ "synch", "no", "0" },
        TextCase{ "synch", "maybe", "0" },
        TextCase{ "synch", "-1", "0" },
        TextCase{ "synch", "+1", "0" },
        TextCase{ "synch", "", "0" },
        TextCase{ "file", "match.log", "match.log" },
        TextCase{ "file", "", "" } ),
    PrintedCaseName( ) );

TEST( GenericValuesByName, KindsAndNames )
{
  TestSettings settings;
  EXPECT_STREQ( "TestSettings", settings.getClassName( ) );
  EXPECT_EQ( 4, settings.getValuesTotal( ) );
  // getValuePtr returns null for an unknown name, so these direct dereferences rely on the names
  // registered by the constructor.
  EXPECT_EQ( GENERIC_VALUE_DOUBLE, settings.getValuePtr( "speed" )->getType( ) );
  EXPECT_EQ( GENERIC_VALUE_INTEGER, settings.getValuePtr( "port" )->getType( ) );
  EXPECT_EQ( GENERIC_VALUE_BOOLEAN, settings.getValuePtr( "synch" )->getType( ) );
  EXPECT_EQ( GENERIC_VALUE_STRING, settings.getValuePtr( "file" )->getType( ) );
  EXPECT_STREQ( "port", settings.getValuePtr( "port" )->getName( ) );
}

TEST( GenericValuesByName, LargestDoubleIsWrittenWhole )
{
  TestSettings settings;
  // The lowest finite double has the longest text the "%f" form can produce, so it shows that the
  // conversion does not cut the value to a shorter buffer.
  settings.dSpeed = -1.7976931348623157e308;
  const std::string strValue = valueOf( settings, "speed" );
  EXPECT_EQ( 317u, strValue.size( ) );  // sign, 309 digits, ".000000"
  EXPECT_EQ( std::to_string( settings.dSpeed ), strValue );
}

TEST( GenericValuesByName, UnknownNameIsRefusedSilently )
{
  TestSettings settings;
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.setValue( "Port", "1" ) );  // names are case-sensitive
  // A mere prefix of "port" must not match either, so the whole name is compared.
  EXPECT_FALSE( settings.setValue( "por", "1" ) );
  EXPECT_FALSE( settings.setValue( nullptr, "1" ) );
  // The old content makes the check meaningful: an unknown name has to give an empty text and not
  // what the caller's string held before.
  std::string strValue = "old";
  EXPECT_EQ( "", settings.getValue( "nothing", strValue ) );
  EXPECT_EQ( "", ::testing::internal::GetCapturedStderr( ) );
  EXPECT_EQ( 6000, settings.iPort );
  EXPECT_EQ( nullptr, settings.getValuePtr( "Port" ) );
}

TEST( GenericValuesByName, StringLongerThanItsBufferIsRefused )
{
  TestSettings settings;
  // One character less than the buffer leaves room for the terminating null, so this is the
  // longest text that fits.
  const std::string strLongest( GENERIC_VALUE_STRING_SIZE - 1, 'x' );
  EXPECT_TRUE( settings.setValue( "file", strLongest.c_str( ) ) );
  EXPECT_EQ( strLongest, settings.strFile );

  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.setValue( "file", ( strLongest + "y" ).c_str( ) ) );
  const std::string strErr = ::testing::internal::GetCapturedStderr( );
  // The text that is one character too long is refused as a whole: the earlier value stays and no
  // shortened copy is stored.
  EXPECT_EQ( strLongest, settings.strFile );
  EXPECT_NE( std::string::npos, strErr.find( "(GenericValueT::setValue)" ) );
}

TEST( GenericValuesRegistration, DuplicateAndFullAreRefused )
{
  TestSettings settings;
  double       dOther = 0;

  ::testing::internal::CaptureStderr( );
  // The registry is already full here, yet the message is about the duplicate, so the name is
  // checked before the capacity.
  EXPECT_FALSE( settings.addSetting( "speed", &dOther, GENERIC_VALUE_DOUBLE ) );
  EXPECT_EQ( "Setting 'speed' already installed.\n",
             ::testing::internal::GetCapturedStderr( ) );

  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.addSetting( "other", &dOther, GENERIC_VALUE_DOUBLE ) );
  EXPECT_EQ( "GenericValues::addSetting buffer for TestSettings is full "
             "(cannot add 'other')\n",
             ::testing::internal::GetCapturedStderr( ) );

  EXPECT_EQ( 4, settings.getValuesTotal( ) );
  // Setting "speed" by name must reach dSpeed and leave dOther at 0, which proves that the refused
  // call did not redirect the name to the new address.
  settings.setValue( "speed", "3" );
  EXPECT_DOUBLE_EQ( 3.0, settings.dSpeed );  // the first registration survives
  EXPECT_DOUBLE_EQ( 0.0, dOther );
}

TEST( GenericValuesShow, WritesAllInRegistrationOrder )
{
  TestSettings settings;
  settings.dSpeed = 14.02;
  settings.bSynch = true;
  std::ostringstream out;
  settings.show( out, ": " );
  // show writes in stream style, unlike getValue: 14.02 without padding zeros and "true" in place
  // of 1. The separator is put between name and value exactly as given.
  EXPECT_EQ( "speed: 14.02\nport: 6000\nsynch: true\nfile: server.log\n", out.str( ) );
}

/**************************** settings files ********************************/

TEST_F( GenericValuesFile, SeparatorWithAndWithoutBlanks )
{
  std::string strErr;
  // The third line has no separator at all: blanks between name and value are enough, and a
  // separator may stand with or without blanks around it.
  EXPECT_TRUE( read( "speed:2.5\nport : 7000\nsynch   on\nfile:a.log\n", strErr ) );
  EXPECT_EQ( "", strErr );
  EXPECT_DOUBLE_EQ( 2.5, settings.dSpeed );
  EXPECT_EQ( 7000, settings.iPort );
  EXPECT_TRUE( settings.bSynch );
  EXPECT_STREQ( "a.log", settings.strFile );
}

TEST_F( GenericValuesFile, EmptyFileAndCommentsChangeNothing )
{
  std::string strErr;
  EXPECT_TRUE( read( "", strErr ) );
  // Four forms are skipped without a message: "#" in the first column, an empty line, one blank
  // followed by "#port", and a lone "#".
  EXPECT_TRUE( read( "# port : 1\n\n #port : 2\n#\n", strErr ) );
  EXPECT_EQ( "", strErr );
  EXPECT_EQ( 6000, settings.iPort );
}

TEST_F( GenericValuesFile, BadLinesFailButTheOthersApply )
{
  std::string strErr;
  EXPECT_FALSE( read( "# comment\n"
                      "port\n"           // line 2: no value
                      "speed : 3\n"
                      "  # port 1\n"     // line 4: a setting line named "#"
                      "   \n"            // line 5: blanks only
                      "\n"
                      "Speed : 9\n"      // line 7: names are case-sensitive
                      "synch : yes\n",
                      strErr ) );
  EXPECT_DOUBLE_EQ( 3.0, settings.dSpeed );
  EXPECT_EQ( 6000, settings.iPort );
  EXPECT_TRUE( settings.bSynch );

  // This empties the file, which has already been read, and serves only to get the path that
  // appears in the messages.
  const std::string strFile = writeFile( "" );
  const std::string strHead = "(GenericValues::readValues) '" + strFile + "' linenr ";
  EXPECT_EQ( strHead + "2,  error in 'port'\n" +
             strHead + "4,  error in '  # port 1'\n" +
             strHead + "5,  error in '   '\n" +
             strHead + "7,  error in 'Speed   9'\n",
             strErr );
}

// A faulty line is shown as printable text: a terminal's control bytes in
// a settings file reach the error stream as '?'.
TEST_F( GenericValuesFile, AFaultyLineIsShownPrintable )
{
  std::string strErr;
  // The line fails because it holds one word and no value. The escape byte at the start and the
  // carriage return at the end each become one '?', while the printable "[2J" stays.
  EXPECT_FALSE( read( "\x1b[2Jport\r\n", strErr ) );
  const std::string strFile = writeFile( "" );
  EXPECT_EQ( "(GenericValues::readValues) '" + strFile +
               "' linenr 1,  error in '?[2Jport?'\n",
             strErr );
}

TEST_F( GenericValuesFile, OnlyTheFirstSeparatorIsReplaced )
{
  std::string strErr;
  // The first line becomes "speed   14: more", whose value word "14:" is read as 14. The second
  // becomes "port 1 2 three", so the value is 1 and the further words are ignored.
  EXPECT_TRUE( read( "speed : 14: more\nport 1:2 three\n", strErr ) );
  EXPECT_DOUBLE_EQ( 14.0, settings.dSpeed );
  EXPECT_EQ( 1, settings.iPort );
}

TEST_F( GenericValuesFile, LaterLineWins )
{
  std::string strErr;
  // Repeating a name in a file is no error: lines are applied in order and each overwrites the
  // value before it.
  EXPECT_TRUE( read( "port : 1\nport : 2\n", strErr ) );
  EXPECT_EQ( 2, settings.iPort );
}

TEST_F( GenericValuesFile, TooLongLineIsAnErrorAndReadingGoesOn )
{
  std::string strErr;
  const std::string strLongComment = "#" + std::string( 254, 'c' );  // 255: fits
  EXPECT_TRUE( read( strLongComment + "\nport : 1\n", strErr ) );
  EXPECT_EQ( "", strErr );

  const std::string strLongLine = "speed : 5 " + std::string( 290, 'x' );  // 300
  // The rest of the long line has to be skipped up to its end. Otherwise its tail would be taken
  // for a line of its own and the following line numbers would shift.
  EXPECT_FALSE( read( "port : 2\n" + strLongLine + "\nsynch : on\n", strErr ) );
  EXPECT_EQ( 2, settings.iPort );
  EXPECT_DOUBLE_EQ( 1.5, settings.dSpeed );  // the long line is not applied
  EXPECT_TRUE( settings.bSynch );            // the lines after it are
  EXPECT_NE( std::string::npos, strErr.find( "linenr 2,  line longer than 255" ) );
}

TEST_F( GenericValuesFile, TooLongWordIsAnError )
{
  std::string strErr;
  // One digit over the limit of 111. The line itself is well below 255 characters, so only the
  // word limit can refuse it.
  const std::string strWord( GENERIC_VALUES_MAX_WORD + 1, '7' );
  EXPECT_FALSE( read( "port : " + strWord + "\n", strErr ) );
  EXPECT_EQ( 6000, settings.iPort );
  EXPECT_NE( std::string::npos, strErr.find( "linenr 1,  word longer than 111" ) );

  const std::string strLongest( GENERIC_VALUES_MAX_WORD, 'f' );
  EXPECT_TRUE( read( "file : " + strLongest + "\n", strErr ) );
  EXPECT_EQ( strLongest, settings.strFile );
}

TEST_F( GenericValuesFile, MissingFileChangesNothing )
{
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.readValues( "/nonexistent/dir/none.conf", ":" ) );
  EXPECT_EQ( "(GenericValues::readValues) Could not open file "
             "'/nonexistent/dir/none.conf'\n",
             ::testing::internal::GetCapturedStderr( ) );
  EXPECT_EQ( 6000, settings.iPort );
}

TEST_F( GenericValuesFile, DirectoryIsNoSettingsFile )
{
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.readValues( KVO_BINARY_DIR, ":" ) );
  // Opening a directory for reading can succeed on some systems and fail only at the first read,
  // so the test compares just the beginning "Could not" of the message.
  EXPECT_NE( std::string::npos, ::testing::internal::GetCapturedStderr( ).find(
                                    "(GenericValues::readValues) Could not" ) );
}

TEST_F( GenericValuesFile, WriteThenReadBack )
{
  // 0.125 is a power of two and so exact in binary, which lets it survive the way through text
  // without rounding.
  settings.dSpeed = 0.125;
  settings.iPort  = -42;
  settings.bSynch = true;
  std::snprintf( settings.strFile, sizeof( settings.strFile ), "%s", "x.log" );
  // The file exists and is empty before saving. Without the third argument, saveValues replaces
  // the contents, as the exact comparison below shows.
  const std::string strFile = writeFile( "" );
  ASSERT_TRUE( settings.saveValues( strFile.c_str( ), ":" ) );

  std::ifstream in( strFile );
  std::stringstream contents;
  contents << in.rdbuf( );
  EXPECT_EQ( "speed:0.125\nport:-42\nsynch:true\nfile:x.log\n", contents.str( ) );

  // A second object starts from the defaults, so matching values can only have come from the file.
  TestSettings copy;
  EXPECT_TRUE( copy.readValues( strFile.c_str( ), ":" ) );
  EXPECT_DOUBLE_EQ( 0.125, copy.dSpeed );
  EXPECT_EQ( -42, copy.iPort );
  EXPECT_TRUE( copy.bSynch );
  EXPECT_STREQ( "x.log", copy.strFile );

  // With true as third argument the four lines are added behind the four already there, which
  // makes the 8 counted below.
  ASSERT_TRUE( settings.saveValues( strFile.c_str( ), ":", true ) );  // appends
  std::ifstream in2( strFile );
  int iLines = 0;
  for( std::string strLine; std::getline( in2, strLine ); )
    ++iLines;
  EXPECT_EQ( 8, iLines );
}

TEST_F( GenericValuesFile, UnwritableFileIsReported )
{
  ::testing::internal::CaptureStderr( );
  EXPECT_FALSE( settings.saveValues( "/nonexistent/dir/out.conf", ":" ) );
  EXPECT_EQ( "Could not open file '/nonexistent/dir/out.conf'\n",
             ::testing::internal::GetCapturedStderr( ) );
}
