// The coach's command line: options, help, usage errors and the exit
// status of the program.

#include "CoachOptions.h"

#include "Logger.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
  // What one reading of a command line leaves behind. The two streams are kept apart so that a
  // test can check that a text went to the right one and that the other stayed empty.
  struct OptionsRun
  {
    CoachOptions        opt;
    CoachOptionsResultT result;
    std::string         out;
    std::string         err;
  };

  // Calls readCoachOptions as a main function would, with arguments given without the program
  // name. Settings, log file and streams are new for each call, but log levels go to the global
  // Log and outlast it.
  OptionsRun readOptions( std::vector<std::string> args )
  {
    // The program name takes index 0, so the options start at 1. This has to come before the
    // pointers are collected, as an insertion may move the strings and leave the pointers
    // dangling.
    args.insert( args.begin( ), "coach" );
    std::vector<char *> argv;
    // The reference matters: the pointers must lead into args itself, which stays unchanged until
    // the call is over, and not into a copy that ends with each round.
    for( std::string &str : args )
      argv.push_back( &str[0] );
    // argv ends with a null pointer, as it does for main; the count passed below comes from args
    // and leaves it out.
    argv.push_back( nullptr );

    ServerSettings     ss;
    PlayerSettings     ps;
    LogFile            log{ "action" };
    std::ostringstream out, err;
    OptionsRun run;
    run.result = readCoachOptions( static_cast<int>( args.size( ) ),
                                   argv.data( ), run.opt, ss, ps, log, out,
                                   err );
    run.out = out.str( );
    run.err = err.str( );
    return run;
  }

  // The exit status of the coach program with the given arguments.
  int exitStatus( const std::string &strArgs )
  {
    // The quotes keep a path with spaces in one piece, while strArgs stays unquoted so that the
    // shell splits it into separate arguments.
    const std::string strCommand = std::string( "'" ) + KVO_BINARY_DIR +
                                   "/coach' " + strArgs + " >/dev/null 2>&1";
    const int iStatus = std::system( strCommand.c_str( ) );
    // std::system returns a wait status, from which the exit code must be extracted. -1 marks a
    // command that did not exit normally and cannot be mistaken for an exit code, which is 0 to
    // 255.
    return WIFEXITED( iStatus ) ? WEXITSTATUS( iStatus ) : -1;
  }
}

TEST( CoachOptions, NoArgumentsGiveTheDefaults )
{
  const OptionsRun run = readOptions( { } );
  EXPECT_EQ( COACH_OPTIONS_RUN, run.result );
  EXPECT_STREQ( "Zorel_Marvesk", run.opt.strTeamName );
  EXPECT_STREQ( "localhost", run.opt.strHost );
  EXPECT_EQ( 6002, run.opt.iPort );
  EXPECT_DOUBLE_EQ( 9.3, run.opt.dVersion );
  EXPECT_EQ( 0, run.opt.iMode );
  EXPECT_STREQ( "coach-formations.conf", run.opt.strFormations );
  EXPECT_FALSE( run.opt.bInfo );
}

TEST( CoachOptions, ValuesOfTheOptions )
{
  // Each value differs from its default, so a check can only pass if the option was really read.
  const OptionsRun run = readOptions( { "-teamname", "Kvo", "-host", "127.0.0.1",
                                 "-port", "6001", "-formations", "f.conf",
                                 "-mode", "3", "-v", "8.5", "-info", "1" } );
  EXPECT_EQ( COACH_OPTIONS_RUN, run.result );
  EXPECT_STREQ( "Kvo", run.opt.strTeamName );
  EXPECT_STREQ( "127.0.0.1", run.opt.strHost );
  EXPECT_EQ( 6001, run.opt.iPort );
  EXPECT_STREQ( "f.conf", run.opt.strFormations );
  EXPECT_EQ( 3, run.opt.iMode );
  EXPECT_DOUBLE_EQ( 8.5, run.opt.dVersion );
  EXPECT_TRUE( run.opt.bInfo );
}

TEST( CoachOptions, HelpAndMissingArguments )
{
  // outStart and errStart are only the beginnings of the expected texts. -h alone is the host
  // option without its value, while -he already counts as help.
  const struct
  {
    std::vector<std::string> args;
    CoachOptionsResultT      result;
    std::string              outStart;
    std::string              errStart;
  } cases[] = {
    { { "-help" }, COACH_OPTIONS_HELP, "Command options:\n c(lientconf)", "" },
    { { "-he" }, COACH_OPTIONS_HELP, "Command options:", "" },
    // a missing value is a usage error, told on the error stream
    { { "-h" }, COACH_OPTIONS_USAGE_ERROR, "", "Need argument for option: -h\n" },
    { { "-t", "A", "-p" }, COACH_OPTIONS_USAGE_ERROR, "",
      "Need argument for option: -p\n" },
    { { "-port" }, COACH_OPTIONS_USAGE_ERROR, "",
      "Need argument for option: -port\n" },
    { { "word" }, COACH_OPTIONS_USAGE_ERROR, "",
      "Need argument for option: word\n" },
  };
  for( const auto &c : cases )
  {
    const OptionsRun run = readOptions( c.args );
    EXPECT_EQ( c.result, run.result ) << c.args[0];
    // rfind with position 0 looks only at the start of the text, so the result 0 means that it
    // begins with outStart. An empty outStart fits any text, which is why the checks below ask for
    // an empty stream.
    EXPECT_EQ( 0u, run.out.rfind( c.outStart, 0 ) ) << run.out;
    EXPECT_EQ( c.errStart, run.err.substr( 0, c.errStart.size( ) ) ) << c.args[0];
    if( c.errStart.empty( ) )
    {
      EXPECT_EQ( "", run.err ) << c.args[0];
    }
    else
    {
      EXPECT_EQ( "", run.out ) << c.args[0];
    }
  }
  // the help has a line per option but v
  const OptionsRun help = readOptions( { "-help" } );
  // The heading is one of the 12 lines, which leaves 11 for the options.
  EXPECT_EQ( 12, std::count( help.out.begin( ), help.out.end( ), '\n' ) );
}

// Values that are not wholly a number in range, and a log file that cannot
// be opened, are told on the error stream as the player tells them.
TEST( CoachOptions, RefusedValuesAndUnopenedLogFileAreTold )
{
  // Here err is the whole expected text, not just its start. The refused versions are a word that
  // number parsers may accept (nan), a number with a letter after it and one below the range. A
  // log file that cannot be opened is reported, but the coach still runs.
  const struct
  {
    std::vector<std::string> args;
    CoachOptionsResultT      result;
    std::string              err;
  } cases[] = {
    { { "-v", "nan" }, COACH_OPTIONS_USAGE_ERROR,
      "(main) version 'nan' is not a number from 1 to 100\n" },
    { { "-version", "8.5x" }, COACH_OPTIONS_USAGE_ERROR,
      "(main) version '8.5x' is not a number from 1 to 100\n" },
    { { "-v", "0" }, COACH_OPTIONS_USAGE_ERROR,
      "(main) version '0' is not a number from 1 to 100\n" },
    { { "-v", "19" }, COACH_OPTIONS_RUN, "" },
    { { "-o", "/nonexistent/x" }, COACH_OPTIONS_RUN,
      "(main) cannot open the action log file /nonexistent/x: No such file or "
      "directory\n" },
  };
  // args[1] labels a failure because the option name in args[0] occurs in several cases.
  for( const auto &c : cases )
  {
    const OptionsRun run = readOptions( c.args );
    EXPECT_EQ( c.result, run.result ) << c.args[1];
    EXPECT_EQ( c.err, run.err ) << c.args[1];
    EXPECT_EQ( "", run.out ) << c.args[1];
  }
}

// The help names the type of each value and the default the coach starts
// with where it has one.
TEST( CoachOptions, HelpShowsTheTypesAndTheDefaults )
{
  const std::string strHelp = readOptions( { "-help" } ).out;
  // Each entry ends with its newline, so nothing may follow the default on that line. The search
  // does not check the order of the lines.
  const char *const lines[] = {
    " f(ormations) file     - file with formation info (default "
    "coach-formations.conf)\n",
    " h(ost) hostname       - host to connect with (default localhost)\n",
    " i(nfo) 0/1            - print variables used to start (default 0)\n",
    " m(ode) int            - which mode to start up with (default 0)\n",
    " p(ort) int            - port number to connect with (default 6002)\n",
    " t(eamname) name       - name of your team (default Zorel_Marvesk)\n",
  };
  for( const char *strLine : lines )
    EXPECT_NE( std::string::npos, strHelp.find( strLine ) ) << strHelp;
}

TEST( CoachOptions, UnknownOptionsAndNonOptionsAreSkipped )
{
  // Read in pairs, this is -x 5, -p 7000, x y, - z and -t B. Only -x is reported; the pairs
  // without an option name are passed over silently, and the options after them still count.
  const OptionsRun run = readOptions( { "-x", "5", "-p", "7000", "x", "y", "-", "z",
                                 "-t", "B" } );
  EXPECT_EQ( COACH_OPTIONS_RUN, run.result );
  EXPECT_EQ( "(main) Unknown command option: -x\n", run.err );
  EXPECT_EQ( 7000, run.opt.iPort );
  EXPECT_STREQ( "B", run.opt.strTeamName );
}

TEST( CoachOptions, LogLevelsAndRanges )
{
  const OptionsRun run = readOptions( { "-l", "100..110,200" } );
  // The levels are checked on the global Log, not in run. Each list in this test uses numbers of
  // its own, so a level left on by an earlier list cannot make a later check pass.
  for( int i = 100; i <= 110; i++ )
    EXPECT_TRUE( Log.isInLogLevel( i ) ) << i;
  EXPECT_FALSE( Log.isInLogLevel( 111 ) );
  EXPECT_TRUE( Log.isInLogLevel( 200 ) );
  EXPECT_EQ( 0, run.opt.iMinLogLevel );
  // The maximum comes from the range 100..110; the single level 200 is switched on without raising
  // it.
  EXPECT_EQ( 110, run.opt.iMaxLogLevel );

  // A single dot makes no range: 300.0 switches on 300, and the list goes on to 301.
  const OptionsRun single = readOptions( { "-l", "300.0,301" } );
  EXPECT_TRUE( Log.isInLogLevel( 300 ) );
  EXPECT_TRUE( Log.isInLogLevel( 301 ) );

  // A level of 0 ends the list, so 400 is switched on and 401 is not reached.
  const OptionsRun stop = readOptions( { "-l", "400,0,401" } );
  EXPECT_TRUE( Log.isInLogLevel( 400 ) );
  EXPECT_FALSE( Log.isInLogLevel( 401 ) );
}

TEST( CoachOptions, TooLongNamesAreUsageErrors )
{
  // A name of MAX_TEAM_NAME characters is already too long; one character less is the longest that
  // is accepted.
  const std::string strLong( CoachOptions::MAX_TEAM_NAME, 'a' );
  const std::string strFits( CoachOptions::MAX_TEAM_NAME - 1, 'a' );
  EXPECT_EQ( COACH_OPTIONS_USAGE_ERROR, readOptions( { "-t", strLong } ).result );
  EXPECT_EQ( COACH_OPTIONS_RUN, readOptions( { "-t", strFits } ).result );
  const std::string strHost( CoachOptions::MAX_HOST_NAME, 'h' );
  EXPECT_EQ( COACH_OPTIONS_USAGE_ERROR, readOptions( { "-h", strHost } ).result );
  // The string that is too long for a host is refused as a formations file name too.
  EXPECT_EQ( COACH_OPTIONS_USAGE_ERROR, readOptions( { "-f", strHost } ).result );
}

TEST( CoachOptions, InfoPrint )
{
  OptionsRun run = readOptions( { "-l", "100..110,200", "-t", "T" } );
  std::ostringstream out;
  // The print is called directly, so it needs neither -info nor a running coach. The whole text is
  // compared, including the padding of the labels and the order of the lines.
  printCoachInfo( run.opt, out );
  EXPECT_EQ( "team         : T\nport         : 6002\nhost         : localhost\n"
             "version      : 9.3\nmin loglevel : 0\nmax loglevel : 110\n"
             "mode         : 0\nplayernr     : 0\nreconnect    : -1\n",
             out.str( ) );
}

TEST( CoachProgram, ExitStatusOfHelpAndUsageErrors )
{
  EXPECT_EQ( 0, exitStatus( "-help" ) );
  EXPECT_NE( 0, exitStatus( "-h" ) );
  EXPECT_NE( 0, exitStatus( "-t A -p" ) );
  // The arguments are correctly paired, so that the length of the name is what is being tested.
  EXPECT_NE( 0, exitStatus( "-t " + std::string( 80, 'n' ) + " -p 1" ) );
}

// Without -formations the coach reads its own file from the working folder,
// as the build folder holds it beside the players' file: its start-up
// says nothing about formations, even when it then fails for another reason
// (here a host that does not exist).
TEST( CoachProgram, WithoutTheFormationsOptionItReadsItsOwnFile )
{
  const TempDir dir( "kvo-coach-formations" );
  for( const char *strFile : { "formations.conf", "coach-formations.conf" } )
    dir.write( strFile, readFile( std::string( KVO_SOURCE_DIR ) + "/" + strFile ) );
  // The cd happens in the shell that std::system starts, so the test's own working folder stays
  // the same, and out and err land in the temporary folder. Names under .invalid are reserved and
  // never resolve, so the start fails without any server.
  const std::string strCommand = "cd '" + dir.path( ) + "' && '" +
                                 KVO_BINARY_DIR + "/coach' -h nohost.invalid "
                                 "-p 6002 >out 2>err";
  const int iStatus = std::system( strCommand.c_str( ) );
  EXPECT_TRUE( WIFEXITED( iStatus ) && WEXITSTATUS( iStatus ) != 0 );
  const std::string strErr = readFile( dir.file( "err" ) );
  // Without its first letter the word is found whether it is written with a capital or not.
  EXPECT_EQ( std::string::npos, strErr.find( "ormations" ) ) << strErr;
  EXPECT_EQ( std::string::npos, strErr.find( "Could not open" ) ) << strErr;
  // This shows that the coach got as far as the host and that its error output was captured;
  // otherwise an empty file would satisfy the two checks above.
  EXPECT_NE( std::string::npos, strErr.find( "nohost.invalid" ) ) << strErr;
}
