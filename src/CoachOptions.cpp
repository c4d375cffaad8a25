/*
 * Turns the coach's arguments into start-up values and prints the help and the table of those
 * values. readCoachOptions takes one pair at a time from CommandLine::OptionPairs, picks the case
 * by the option's letter and writes straight into the objects the caller passed, or into the
 * global Log. Nothing is undone on a usage error: what earlier pairs set, read or opened stays in
 * place, so the caller has to act on the result before it uses the values.
 */
#include "CoachOptions.h"

#include "CommandLine.h"
#include "Logger.h"
#include "Parse.h"
#include "StartUpChecks.h"

#include <ostream>
#include <string>

namespace
{
  // Copies strValue into a buffer of iSize bytes; false (buffer unchanged,
  // one line on err) when it does not fit.
  bool copyValue( char *strDest, int iSize, const char *strValue,
                  const char *strWhat, std::ostream &err )
  {
    if( CommandLine::copyValue( strDest, static_cast<std::size_t>( iSize ),
                                strValue ) )
      return true;
    // iSize counts the terminator, so the longest text that fits is one shorter: a team name, with
    // a buffer of 64, may have 63 characters.
    err << "(main) " << strWhat << " longer than " << iSize - 1
        << " characters: " << strValue << std::endl;
    return false;
  }

  // The integers of the value up to a 0 or the end; "a.b" (also "a..b")
  // is the range a to b, a range end of 0 the level a alone.
  void readLogLevels( char *strValue, CoachOptions &opt )
  {
    char *str = strValue;
    int   i   = Parse::parseFirstInt( &str );
    while( i != 0 )
    {
      // parseFirstInt has moved str past the number, so this looks at the character right after
      // it. For "20..30 45" a dot follows 20, 30 is read as the end and the range 20 to 30 is
      // added; 45 has no dot after it and is added alone.
      if( *str == '.' )
      {
        int iEnd = Parse::parseFirstInt( &str );
        if( iEnd == 0 )
          iEnd = i;
        Log.addLogRange( i, iEnd );
        opt.iMaxLogLevel = iEnd;
      }
      else
        Log.addLogLevel( i );
      i = Parse::parseFirstInt( &str );
    }
    opt.iMinLogLevel = i;
  }
}

void printOptions( std::ostream &out )
{
  using CommandLine::printOption;
  // A freshly built CoachOptions supplies the defaults shown, so the help follows the initialisers
  // in the struct and needs no second list of values.
  const CoachOptions def;
  out << "Command options:" << "\n";
  printOption( out, "c(lientconf) file", "use file as client conf file" );
  printOption( out, "f(ormations) file", "file with formation info",
               def.strFormations );
  printOption( out, "he(lp)", "print this information" );
  printOption( out, "h(ost) hostname", "host to connect with", def.strHost );
  printOption( out, "i(nfo) 0/1", "print variables used to start",
               def.bInfo ? "1" : "0" );
  printOption( out, "l(oglevel) int[..int]", "level of debug info" );
  printOption( out, "m(ode) int", "which mode to start up with",
               std::to_string( def.iMode ) );
  printOption( out, "o(utput) file", "write log info to (screen is default)" );
  printOption( out, "p(ort) int", "port number to connect with",
               std::to_string( def.iPort ) );
  printOption( out, "s(erverconf) file", "use file as server conf file" );
  printOption( out, "t(eamname) name", "name of your team", def.strTeamName );
  out.flush( );
}

void printCoachInfo( const CoachOptions &opt, std::ostream &out )
{
  // The player number and the reconnect value are constants here, as CoachOptions has no fields
  // for them.
  out << "team         : " << opt.strTeamName << "\n"
      << "port         : " << opt.iPort << "\n"
      << "host         : " << opt.strHost << "\n"
      << "version      : " << opt.dVersion << "\n"
      << "min loglevel : " << opt.iMinLogLevel << "\n"
      << "max loglevel : " << opt.iMaxLogLevel << "\n"
      << "mode         : " << opt.iMode << "\n"
      << "playernr     : " << 0 << "\n"
      << "reconnect    : " << -1 << std::endl;
}

CoachOptionsResultT readCoachOptions( int argc, char *argv[], CoachOptions &opt,
                                      ServerSettings &ss, PlayerSettings &ps,
                                      LogFile &logFile, std::ostream &out,
                                      std::ostream &err )
{
  CommandLine::OptionPairs args( argc, argv );
  while( args.next( ) )
  {
    const char *strOption = args.option( );
    const bool  bHelp     = args.isHelp( );
    // The help is the one option that may stand last without a value. This test comes before
    // isOption, so a stray word at the very end is a usage error too, not skipped.
    if( !args.hasValue( ) && !bHelp )
    {
      CommandLine::reportMissingValue( strOption, err );
      return COACH_OPTIONS_USAGE_ERROR;
    }
    if( !args.isOption( ) )
      continue;  // not an option: it and the argument after it are skipped
    // Null only for a help option that stands last. That one returns in case 'h' before strValue
    // is used, so the other cases can rely on a value.
    char *strValue = args.value( );

    switch( args.letter( ) )
    {
      case 'c':
        // A settings file that fails to read costs a line on err and the walk goes on, whereas a
        // refused number or a text that is too long ends it.
        CommandLine::readClientFile( ps, strValue, err );
        break;
      case 'f':
        if( !copyValue( opt.strFormations, CoachOptions::MAX_FILE_NAME,
                        strValue, "formations file name", err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        opt.bFormationsFile = true;
        break;
      case 'h':
        // "-help" and "-host" share the letter h, so bHelp tells them apart. The help returns at
        // once and leaves later arguments unread.
        if( bHelp )
        {
          printOptions( out );
          return COACH_OPTIONS_HELP;
        }
        if( !copyValue( opt.strHost, CoachOptions::MAX_HOST_NAME, strValue,
                        "host name", err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 'i':
        opt.bInfo = CommandLine::readInfo( strValue );
        break;
      case 'l':
        readLogLevels( strValue, opt );
        break;
      case 'm':
        if( !StartUpChecks::readMode( strValue, &opt.iMode, err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 'o':
        CommandLine::openLogFile( logFile, strValue, err );
        opt.bSuppliedLogFile = true;
        break;
      case 'p':
        if( !StartUpChecks::readPort( strValue, &opt.iPort, err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 's':
        CommandLine::readServerFile( ss, strValue, err );
        break;
      case 't':
        if( !copyValue( opt.strTeamName, CoachOptions::MAX_TEAM_NAME,
                        strValue, "team name", err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 'v':
        if( !CommandLine::readVersion( strValue, &opt.dVersion, err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      default:
        // An unknown letter does not stop the start-up; its value is passed over with it.
        CommandLine::reportUnknownOption( strOption, err );
        break;
    }
  }
  // Also reached without any arguments, and then the defaults in opt stand.
  return COACH_OPTIONS_RUN;
}
