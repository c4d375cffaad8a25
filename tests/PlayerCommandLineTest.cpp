// The player program's command line: the values each option sets, the
// order of options and settings files, the level lists, help, unknown
// options, missing values and values too long for their texts, and the
// range checks after it.

#include "Player.h"

#include "CaseNames.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A settings file with the given text that is removed afterwards.
class TempFile
{
  // Filled in by mkstemp, so it is known only once the file exists; the destructor removes the
  // file by this name.
  std::string m_strName;

public:
  // Creates the file first and writes it second: mkstemp picks an unused name, then a stream
  // opened by that name puts the text in.
  explicit TempFile( const std::string &strText )
  {
    // A writable array, because mkstemp replaces the six X in place with the letters it chose.
    char strName[] = "/tmp/kvo-cmdline-XXXXXX";
    const int fd = mkstemp( strName );
    // Only the name is needed from here on. The descriptor is closed at once, or each TempFile
    // would leave one open for the rest of the test run.
    if( fd >= 0 )
      close( fd );
    m_strName = strName;
    // The unnamed stream ends with this statement, which flushes and closes it, so the whole text
    // is in the file before the constructor returns.
    std::ofstream( m_strName ) << strText;
  }
  ~TempFile( ) { std::remove( m_strName.c_str( ) ); }
  // A copy would hold the same name, and the first of the two to be destroyed would take the file
  // away from the other.
  TempFile( const TempFile & ) = delete;
  TempFile &operator=( const TempFile & ) = delete;
  const std::string &name( ) const { return m_strName; }
};
}

// Googletest builds a new fixture for each test, so settings, loggers and streams start afresh
// there. Within one test they carry over from one read to the next; tests that need the defaults
// again assign a new PlayerStartValues.
class PlayerCommandLineTest : public ::testing::Test
{
protected:
  ServerSettings     ss;
  PlayerSettings     ps;
  Logger             logAction{ std::cout };
  Logger             logDraw{ std::cout };
  // Both log files start without a file behind them; the options -o and -a open them while the
  // command line is read.
  LogFile            osAction{ "action" };
  LogFile            osDraw{ "draw" };
  // The program's two output streams are replaced by strings, so that help and error messages can
  // be compared as text. They collect across several calls of read unless a test clears them.
  std::ostringstream out;
  std::ostringstream err;
  // The number is the port the player starts with when no option names another one.
  PlayerStartValues  values{ 6000 };

  // Runs readCommandLine on the given arguments as main would, against the members of the fixture.
  // Results are found in values, the settings, the loggers and the two string streams.
  CommandLineResultT read( std::vector<std::string> args )
  {
    // The program name takes the place of argv[0], so the caller lists only the options.
    args.insert( args.begin( ), "player" );
    // readCommandLine takes pointers to writable characters, so each argument is copied into a
    // buffer of its own with a terminating null. An empty argument still gets one character and
    // therefore a valid pointer.
    std::vector<std::vector<char>> storage;
    for( const std::string &str : args )
      storage.emplace_back( str.begin( ), str.end( ) ), storage.back( ).push_back( '\0' );
    // These pointers point into storage, which therefore has to stay alive and unchanged until the
    // call has returned.
    std::vector<char *> argv;
    for( std::vector<char> &s : storage )
      argv.push_back( s.data( ) );
    // The array ends with a null pointer, as the argv of main does. It is not counted: the count
    // passed below is args.size( ), taken after the program name was put in.
    argv.push_back( nullptr );
    return readCommandLine( static_cast<int>( args.size( ) ), argv.data( ),
                            values, ss, ps, logAction, logDraw, osAction,
                            osDraw, out, err );
  }
};

TEST_F( PlayerCommandLineTest, DefaultsWithoutOptions )
{
  EXPECT_EQ( CL_START, read( { } ) );
  EXPECT_STREQ( "KVO", values.strTeamName );
  EXPECT_STREQ( "localhost", values.strHost );
  EXPECT_EQ( 6000, values.iPort );
  EXPECT_DOUBLE_EQ( 9.3, values.dVersion );
  EXPECT_EQ( 0, values.iMode );
  EXPECT_EQ( 2, values.iNr );
  EXPECT_EQ( -1, values.iReconnect );
  EXPECT_STREQ( "formations.conf", values.strFormations );
  EXPECT_FALSE( values.bInfo );
  EXPECT_EQ( "", err.str( ) );
}

// The help shows the defaults the player starts with, not the values of
// the options before it.
TEST_F( PlayerCommandLineTest, HelpAfterOtherOptionsShowsTheDefaults )
{
  values.iPort = 6010;   // as the program's settings give it
  // The three options before -help are valid and would change the team name, port and number. The
  // texts expected below still show KVO, 6010 and 2, the state in which values entered the call.
  EXPECT_EQ( CL_EXIT_OK, read( { "-t", "Zorel", "-p", "7000", "-n", "5",
                                 "-help" } ) );
  const std::string str = out.str( );
  EXPECT_NE( std::string::npos, str.find( "(default KVO)\n" ) ) << str;
  EXPECT_NE( std::string::npos, str.find( "(default 6010)\n" ) ) << str;
  EXPECT_NE( std::string::npos, str.find( "(default 2)\n" ) ) << str;
}

// Each value differs from the default checked in DefaultsWithoutOptions, so an option that was
// read but not stored would be noticed. The options are written with long names here; other tests
// use the short ones.
TEST_F( PlayerCommandLineTest, EveryOptionSetsItsValue )
{
  EXPECT_EQ( CL_START,
             read( { "-teamname", "Zorel", "-number", "7", "-host",
                     "127.0.0.1", "-port", "6010", "-version", "8.5",
                     "-mode", "3", "-reconnect", "4", "-formations",
                     "my.conf", "-info", "1" } ) );
  EXPECT_STREQ( "Zorel", values.strTeamName );
  EXPECT_EQ( 7, values.iNr );
  EXPECT_STREQ( "127.0.0.1", values.strHost );
  EXPECT_EQ( 6010, values.iPort );
  EXPECT_DOUBLE_EQ( 8.5, values.dVersion );
  EXPECT_EQ( 3, values.iMode );
  EXPECT_EQ( 4, values.iReconnect );
  EXPECT_STREQ( "my.conf", values.strFormations );
  EXPECT_TRUE( values.bInfo );
  EXPECT_EQ( "", err.str( ) );
}

struct ExitCase
{
  // Printed by PrintTo below, so that a failing case is reported by this text and not by the bytes
  // of the struct.
  const char                *strName;
  std::vector<std::string>   args;
  CommandLineResultT         result;
  // Compared as a prefix only, so the help cases need not repeat the whole option list.
  const char                *strOut;   // start of standard output
  const char                *strErr;   // the error stream
};

// Googletest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as ExitCase.
void PrintTo( const ExitCase &c, std::ostream *os )
{
  *os << c.strName;
}

// WithParamInterface is added to the existing fixture instead of deriving from TestWithParam,
// which would bring in a second testing::Test base. The cases can thus use read and the streams.
class CommandLineExitTest : public PlayerCommandLineTest,
                            public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P( CommandLineExitTest, ResultAndMessages )
{
  const ExitCase &c = GetParam( );
  EXPECT_EQ( c.result, read( c.args ) );
  // find gives 0 only if the output begins with the expected text; a match further on gives
  // another position and fails.
  EXPECT_EQ( 0u, out.str( ).find( c.strOut ) ) << out.str( );
  // The error stream is compared as a whole, so a second or unexpected message fails the case too.
  EXPECT_EQ( c.strErr, err.str( ) );
}

// The text limits are tried on both sides: a team name of 63 characters starts the player and one
// of 64 ends it. "-he" needs no value as last argument, whereas "-?" does. Unknown options and
// unreadable settings files are reported but the start goes on. For the version the whole text has
// to be a decimal number: "0x10" is refused although it would be 16, and "0.93e1" is taken as 9.3.
// A reconnect number of 0 is refused, while -1 is accepted as none.
INSTANTIATE_TEST_SUITE_P(
  Values, CommandLineExitTest,
  ::testing::Values(
    ExitCase{ "help", { "-help", "x" }, CL_EXIT_OK, "Command options:\n", "" },
    ExitCase{ "he_as_last_argument", { "-t", "A", "-he" }, CL_EXIT_OK,
              "Command options:\n", "" },
    ExitCase{ "question_mark", { "-?", "1" }, CL_EXIT_OK,
              "Command options:\n", "" },
    ExitCase{ "unknown_option_goes_on", { "-x", "1", "-n", "3" }, CL_START,
              "", "(main) Unknown command option: -x\n" },
    ExitCase{ "missing_value", { "-n", "3", "-teamname" }, CL_EXIT_ERROR, "",
              "Need argument for option: -teamname\n" },
    ExitCase{ "missing_value_of_question_mark", { "-?" }, CL_EXIT_ERROR, "",
              "Need argument for option: -?\n" },
    ExitCase{ "team_name_too_long", { "-t", std::string( 64, 'a' ) },
              CL_EXIT_ERROR, "",
              "(main) value of option -t is longer than 63 characters\n" },
    ExitCase{ "host_too_long", { "-h", std::string( 128, 'h' ) },
              CL_EXIT_ERROR, "",
              "(main) value of option -h is longer than 127 characters\n" },
    ExitCase{ "formations_too_long", { "-f", std::string( 200, 'f' ) },
              CL_EXIT_ERROR, "",
              "(main) value of option -f is longer than 127 characters\n" },
    ExitCase{ "longest_names_fit",
              { "-t", std::string( 63, 'a' ), "-h", std::string( 127, 'h' ) },
              CL_START, "", "" },
    ExitCase{ "unreadable_server_file", { "-s", "/nonexistent/s.conf" },
              CL_START, "",
              "Error in reading server file: /nonexistent/s.conf\n" },
    ExitCase{ "unreadable_client_file", { "-c", "/nonexistent/c.conf" },
              CL_START, "",
              "Error in reading client file: /nonexistent/c.conf\n" },
    // an unknown option as the last argument has no value: it ends the
    // program as every option without its value does
    ExitCase{ "unknown_option_without_value", { "-n", "3", "-bogus" },
              CL_EXIT_ERROR, "", "Need argument for option: -bogus\n" },
    ExitCase{ "version_nan", { "-v", "nan" }, CL_EXIT_ERROR, "",
              "(main) version 'nan' is not a number from 1 to 100\n" },
    ExitCase{ "version_inf", { "-version", "inf" }, CL_EXIT_ERROR, "",
              "(main) version 'inf' is not a number from 1 to 100\n" },
    ExitCase{ "version_with_junk", { "-v", "9.3x" }, CL_EXIT_ERROR, "",
              "(main) version '9.3x' is not a number from 1 to 100\n" },
    ExitCase{ "version_hexadecimal", { "-v", "0x10" }, CL_EXIT_ERROR, "",
              "(main) version '0x10' is not a number from 1 to 100\n" },
    ExitCase{ "version_beyond_every_double", { "-v", "1e999" }, CL_EXIT_ERROR,
              "", "(main) version '1e999' is not a number from 1 to 100\n" },
    ExitCase{ "version_negative", { "-v", "-1000" }, CL_EXIT_ERROR, "",
              "(main) version '-1000' is not a number from 1 to 100\n" },
    ExitCase{ "version_empty", { "-v", "" }, CL_EXIT_ERROR, "",
              "(main) version '' is not a number from 1 to 100\n" },
    ExitCase{ "version_in_range", { "-v", "19" }, CL_START, "", "" },
    ExitCase{ "version_with_exponent", { "-v", "0.93e1" }, CL_START, "", "" },
    ExitCase{ "reconnect_with_junk", { "-r", "4x" }, CL_EXIT_ERROR, "",
              "(main) reconnect number '4x' is not a number from 1 to 11 (or "
              "-1 for none)\n" },
    ExitCase{ "reconnect_zero", { "-r", "0" }, CL_EXIT_ERROR, "",
              "(main) reconnect number '0' is not a number from 1 to 11 (or "
              "-1 for none)\n" },
    ExitCase{ "reconnect_none", { "-r", "-1" }, CL_START, "", "" } ),
  PrintedCaseName( ) );

// "-hx" still counts as the host option, while "-he" asks for help, as the exit cases show. The
// later of two host options wins.
TEST_F( PlayerCommandLineTest, HostOptionNeedsNoE )
{
  EXPECT_EQ( CL_START, read( { "-h", "server1", "-hx", "server2" } ) );
  EXPECT_STREQ( "server2", values.strHost );
}

TEST_F( PlayerCommandLineTest, ArgumentsThatAreNoOptionsAreSkippedInPairs )
{
  // The arguments are taken two at a time: "team" with "-n", "-" with "5", "-t" with "Y". So 5
  // never becomes the player number, which stays 2, and neither of the first two pairs gives a
  // message.
  EXPECT_EQ( CL_START, read( { "team", "-n", "-", "5", "-t", "Y" } ) );
  EXPECT_STREQ( "Y", values.strTeamName );
  EXPECT_EQ( 2, values.iNr );   // "-n" was the value of "team"
  EXPECT_EQ( "", err.str( ) );
}

TEST_F( PlayerCommandLineTest, PortIsNeverTakenFromTheServerFile )
{
  // The step is there to show that the file was read; without it, an ignored file would also leave
  // the port as expected.
  TempFile file( "port : 7000\nsimulator_step : 50\n" );
  for( const auto &args :
       { std::vector<std::string>{ "-s", file.name( ), "-p", "6010" },
         std::vector<std::string>{ "-p", "6010", "-s", file.name( ) } } )
  {
    // The port of the round before would otherwise still be set.
    values = PlayerStartValues( 6000 );
    EXPECT_EQ( CL_START, read( args ) );
    EXPECT_EQ( 6010, values.iPort );
    EXPECT_EQ( 50, ss.getSimulatorStep( ) );
  }
  // Without -p the port keeps its starting value of 6000, although the file says 7000.
  values = PlayerStartValues( 6000 );
  EXPECT_EQ( CL_START, read( { "-s", file.name( ) } ) );
  EXPECT_EQ( 6000, values.iPort );
  EXPECT_EQ( "", err.str( ) );
}

TEST_F( PlayerCommandLineTest, LaterClientFilesOverrideEarlierOnes )
{
  TempFile first( "server_time_out : 5\ninitial_formation : 3\n" );
  // This file leaves out initial_formation, so the 3 of the first file has to survive when this
  // one is read after it.
  TempFile second( "server_time_out : 7\n" );
  EXPECT_EQ( CL_START, read( { "-c", first.name( ), "-c", second.name( ) } ) );
  EXPECT_EQ( 7, ps.getServerTimeOut( ) );
  EXPECT_EQ( 3, ps.getInitialFormation( ) );
  // The same files in reverse order: the time-out goes from 7 back to 5, so the order on the
  // command line decides and not the larger value.
  EXPECT_EQ( CL_START, read( { "-c", second.name( ), "-c", first.name( ) } ) );
  EXPECT_EQ( 5, ps.getServerTimeOut( ) );
}

TEST_F( PlayerCommandLineTest, OutputFilesAreOpenedWhenMet )
{
  // The old text has to be gone afterwards, which shows that opening the log empties an existing
  // file.
  TempFile action( "old" );
  TempFile draw( "old" );
  EXPECT_EQ( CL_START,
             read( { "-o", action.name( ), "-a", draw.name( ) } ) );
  EXPECT_TRUE( values.bActionLogFile );
  EXPECT_TRUE( values.bDrawLogFile );
  EXPECT_TRUE( osAction.isOpen( ) );
  EXPECT_TRUE( osDraw.isOpen( ) );
  // Closed first, so that the file is read in its final state.
  osAction.close( );
  std::ifstream in( action.name( ) );
  // Two equal iterators mean that the file has no character at all.
  EXPECT_EQ( std::istreambuf_iterator<char>( ),
             std::istreambuf_iterator<char>( in ) );   // written anew
}

// A log file that cannot be opened is named with the reason, and the
// start-up goes on.
TEST_F( PlayerCommandLineTest,
        OutputFileThatCannotBeOpenedIsNamedWithTheReason )
{
  const std::string strFile = "/nonexistent-kvo-dir/log";
  for( const char *strOption : { "-o", "-a" } )
  {
    // The stream collects messages, and the exact comparison below allows only the one of this
    // round.
    err.str( "" );
    EXPECT_EQ( CL_START, read( { strOption, strFile } ) );
    // The second character of the option tells the two apart: 'o' is the action log, 'a' the draw
    // log.
    const std::string strWhat = strOption[1] == 'o' ? "action" : "draw";
    // The ending is the system's own text for a missing directory, so the reason is passed on and
    // not replaced by a general message.
    EXPECT_EQ( "(main) cannot open the " + strWhat + " log file " + strFile +
                 ": No such file or directory\n",
               err.str( ) );
  }
}

TEST_F( PlayerCommandLineTest, LevelOptionsGoToTheirLogger )
{
  // The first list is one argument with a blank inside, holding a range and a single level; the
  // second uses the other way to write a range.
  EXPECT_EQ( CL_START, read( { "-l", "10..20 100", "-d", "600-601" } ) );
  for( int i = 10; i <= 20; i++ )
    EXPECT_TRUE( logAction.isInLogLevel( i ) ) << i;
  EXPECT_TRUE( logAction.isInLogLevel( 100 ) );
  EXPECT_FALSE( logAction.isInLogLevel( 9 ) );
  EXPECT_FALSE( logAction.isInLogLevel( 21 ) );
  // Level 600 was given to the drawing logger only, and below level 10 to the action logger only:
  // neither list may reach the other logger.
  EXPECT_FALSE( logAction.isInLogLevel( 600 ) );
  EXPECT_TRUE( logDraw.isInLogLevel( 600 ) );
  EXPECT_TRUE( logDraw.isInLogLevel( 601 ) );
  EXPECT_FALSE( logDraw.isInLogLevel( 10 ) );
}

struct LevelCase
{
  const char      *strList;
  std::vector<int> enabled;
  // Mostly the neighbours of the listed levels, where a range that is one too long would show, and
  // levels placed after the point where the list ends.
  std::vector<int> disabled;
};

void PrintTo( const LevelCase &c, std::ostream *os )
{
  *os << "levels " << c.strList;
}

class LevelListTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P( LevelListTest, EnablesTheListedLevels )
{
  const LevelCase &c = GetParam( );
  // A new logger for each case, so that levels from an earlier list cannot satisfy this one.
  Logger log( std::cout, 0, 0 );
  addLogLevels( log, c.strList );
  for( int i : c.enabled )
    EXPECT_TRUE( log.isInLogLevel( i ) ) << c.strList << ": " << i;
  for( int i : c.disabled )
    EXPECT_FALSE( log.isInLogLevel( i ) ) << c.strList << ": " << i;
}

// A 0 ends the list: "4 0 9" leaves 9 off, and "7-0 8" enables 7 but not 8. A range without a
// usable end counts as its first level, so "5..x 9" gives 5 and 9. Commas and semicolons separate
// as blanks do. A number too large for 64 bits does not enable level 1.
INSTANTIATE_TEST_SUITE_P(
  Values, LevelListTest,
  ::testing::Values(
    LevelCase{ "10..20 100", { 10, 15, 20, 100 }, { 9, 21, 99, 101 } },
    LevelCase{ "0", { }, { 1, 10, 100 } },
    LevelCase{ "3-5", { 3, 4, 5 }, { 2, 6 } },
    LevelCase{ "4 0 9", { 4 }, { 9 } },
    LevelCase{ "7-0 8", { 7 }, { 8 } },
    LevelCase{ "5..", { 5 }, { 6 } },
    LevelCase{ "5..x 9", { 5, 9 }, { 6 } },
    LevelCase{ "2,4;6", { 2, 4, 6 }, { 3, 5 } },
    LevelCase{ "99999999999999999999", { }, { 1 } },
    LevelCase{ "", { }, { 1 } } ),
  PrintedCaseName( ) );

TEST( PlayerStartValuesTest, RangeChecksAfterTheCommandLine )
{
  PlayerSettings ps;
  PlayerStartValues values( 6000 );
  std::ostringstream err;
  for( int iNr : { 1, 11 } )
  {
    // Both ends of the range are accepted; the first formation stays at its default meanwhile.
    values.iNr = iNr;
    EXPECT_TRUE( checkStartValues( values, ps, err ) ) << iNr;
  }
  for( int iNr : { 0, 12, -1 } )
  {
    values.iNr = iNr;
    EXPECT_FALSE( checkStartValues( values, ps, err ) ) << iNr;
  }
  // Back to a valid number, so that the refusals below can come only from the formation.
  values.iNr = 2;
  for( int iFormation : { 0, 7, -3 } )
  {
    ps.setInitialFormation( iFormation );
    EXPECT_FALSE( checkStartValues( values, ps, err ) ) << iFormation;
  }
  for( int iFormation : { 1, 6 } )
  {
    ps.setInitialFormation( iFormation );
    EXPECT_TRUE( checkStartValues( values, ps, err ) ) << iFormation;
  }
  // The stream holds the messages of all refusals so far, so one message of each kind is searched
  // for instead of comparing the whole text.
  EXPECT_NE( std::string::npos,
             err.str( ).find( "(main) number in formation 0 is not a whole "
                              "number from 1 to 11\n" ) );
  EXPECT_NE( std::string::npos,
             err.str( ).find( "(main) initial_formation 7 is not between "
                              "1 and 6\n" ) );
}

// A number that is out of range, or no number at all, is named in the
// refusal as it was given.
TEST_F( PlayerCommandLineTest, RefusedNumberIsNamedAsGiven )
{
  const struct
  {
    const char *strValue;
    // The text the refusal should show. It equals the value except for the last case: of its 46
    // characters the first 40 are shown, followed by three dots.
    const char *strShown;
  } cases[] = {
    { "abc", "abc" },
    { "0", "0" },
    { "12", "12" },
    { "-3", "-3" },
    { "99999999999", "99999999999" },
    { "1e3", "1e3" },
    { "7x", "7x" },
    { "3.9", "3.9" },
    { "", "" },
    { "x123456789012345678901234567890123456789012345",
      "x123456789012345678901234567890123456789..." },
  };
  for( const auto &c : cases )
  {
    values = PlayerStartValues( 6000 );
    // Reading the command line does not refuse a bad number; it still answers CL_START, and the
    // refusal comes from checkStartValues.
    EXPECT_EQ( CL_START, read( { "-n", c.strValue } ) ) << c.strValue;
    // A stream of its own for each round, so that the message can be compared as a whole and err
    // stays empty for the check at the end.
    std::ostringstream errCheck;
    EXPECT_FALSE( checkStartValues( values, ps, errCheck ) ) << c.strValue;
    // Where strShown is empty, the message is expected to show 0 in its place.
    EXPECT_EQ( std::string( "(main) number in formation " ) +
                 ( *c.strShown != '\0' ? c.strShown : "0" ) +
                 " is not a whole number from 1 to 11\n",
               errCheck.str( ) );
  }
  // a whole number in range, blanks around it allowed, is taken
  for( const char *strValue : { "7", " 11 ", "+1" } )
  {
    values = PlayerStartValues( 6000 );
    EXPECT_EQ( CL_START, read( { "-n", strValue } ) ) << strValue;
    EXPECT_TRUE( checkStartValues( values, ps, err ) ) << strValue;
  }
  // Covers both loops: read has written nothing here for the refused numbers either.
  EXPECT_EQ( "", err.str( ) );
}

TEST( PlayerStartValuesTest, InfoAndHelpTexts )
{
  PlayerStartValues values( 6000 );
  std::ostringstream os;
  printStartValues( values, os );
  EXPECT_EQ( "team         : KVO\nport         : 6000\n"
             "host         : localhost\nversion      : 9.3\n"
             "mode         : 0\nplayernr     : 2\nreconnect    : -1\n",
             os.str( ) );

  std::ostringstream help;
  // The defaults in the help come from the values passed in, hence the 6000 in the line of the
  // port.
  printOptions( help, values );
  const std::string str = help.str( );
  // every line is a whole sentence
  EXPECT_EQ( 0u, str.find( "Command options:\n a file                - "
                           "write drawing log info to file (screen is "
                           "default)\n" ) );
  // with the type of the value and the default where there is one
  const char *const lines[] = {
    " f(ormations) file     - file with formation info (default "
    "formations.conf)\n",
    " h(ost) hostname       - host to connect with (default localhost)\n",
    " i(nfo) 0/1            - print variables used to start (default 0)\n",
    " m(ode) int            - which mode to start up with (default 0)\n",
    " n(umber) int          - player number in formation (default 2)\n",
    " p(ort) int            - port number to connect with (default 6000)\n",
    " r(econnect) int       - reconnect as player nr (default -1: none)\n",
    " t(eamname) name       - name of your team (default KVO)\n",
  };
  for( const char *strLine : lines )
    EXPECT_NE( std::string::npos, str.find( strLine ) ) << str;
  // The last newline is the last character, so the count below is the number of complete lines:
  // 16, the heading included.
  EXPECT_EQ( str.size( ) - 1, str.rfind( '\n' ) );
  EXPECT_EQ( 16, std::count( str.begin( ), str.end( ), '\n' ) );
}
