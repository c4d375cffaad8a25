#include "CoachOptions.h"

#include "Logger.h"
#include "Parse.h"
#include "StartUpChecks.h"

#include <cstring>
#include <ostream>

namespace
{
  // Copies strValue into a buffer of iSize bytes; false (buffer unchanged,
  // one line on err) when it does not fit.
  bool copyValue( char *strDest, int iSize, const char *strValue,
                  const char *strWhat, std::ostream &err )
  {
    const std::size_t iLength = strnlen( strValue, iSize );
    if( iLength >= static_cast<std::size_t>( iSize ) )
    {
      err << "(main) " << strWhat << " longer than " << iSize - 1
          << " characters: " << strValue << std::endl;
      return false;
    }
    std::memcpy( strDest, strValue, iLength + 1 );
    return true;
  }

  // The integers of the value up to a 0 or the end; "a.b" (also "a..b")
  // is the range a to b, a range end of 0 the level a alone.
  void readLogLevels( char *strValue, CoachOptions &opt )
  {
    char *str = strValue;
    int   i   = Parse::parseFirstInt( &str );
    while( i != 0 )
    {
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
  out << "Command options:" << "\n"
      << " c(lientconf) file     - use file as client conf file" << "\n"
      << " f(ormations) file     - file with formation info" << "\n"
      << " he(lp)                - print this information" << "\n"
      << " h(ost) hostname       - host to connect with" << "\n"
      << " i(nfo) 0/1            - print variables used to start" << "\n"
      << " l(oglevel) int[..int] - level of debug info" << "\n"
      << " m(ode) int            - which mode to start up with" << "\n"
      << " o(utput) file         - write log info to (screen is default)"
      << "\n"
      << " p(ort)                - port number to connect with" << "\n"
      << " s(erverconf) file     - use file as server conf file" << "\n"
      << " t(eamname) name       - name of your team" << std::endl;
}

void printCoachInfo( const CoachOptions &opt, std::ostream &out )
{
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
                                      std::ofstream &logFile,
                                      std::ostream &out, std::ostream &err )
{
  for( int i = 1; i < argc; i += 2 )
  {
    char *strOption = argv[i];
    if( strOption == nullptr )
      break;
    const bool bHelp = std::strncmp( strOption, "-he", 3 ) == 0;
    if( i + 1 >= argc && !bHelp )
    {
      out << "Need argument for option: " << strOption << std::endl;
      return COACH_OPTIONS_USAGE_ERROR;
    }
    if( strOption[0] != '-' || strOption[1] == '\0' )
      continue;  // not an option: it and the argument after it are skipped
    char *strValue = ( i + 1 < argc && argv[i + 1] != nullptr ) ? argv[i + 1]
                                                                  : nullptr;
    char *str = strValue;

    switch( strOption[1] )
    {
      case 'c':
        if( !ps.readValues( strValue, ":" ) )
          err << "Error in reading client file: " << strValue << std::endl;
        break;
      case 'f':
        if( !copyValue( opt.strFormations, CoachOptions::MAX_FILE_NAME,
                        strValue, "formations file name", err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        opt.bFormationsFile = true;
        break;
      case 'h':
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
        opt.bInfo = Parse::parseFirstInt( &str ) == 1;
        break;
      case 'l':
        readLogLevels( strValue, opt );
        break;
      case 'm':
        if( !StartUpChecks::readMode( strValue, &opt.iMode, err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 'o':
        if( logFile.is_open( ) )
          logFile.close( );
        logFile.clear( );
        logFile.open( strValue, std::ios::out | std::ios::trunc );
        opt.bSuppliedLogFile = true;
        break;
      case 'p':
        if( !StartUpChecks::readPort( strValue, &opt.iPort, err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 's':
        if( !ss.readValues( strValue, ":" ) )
          err << "Error in reading server file: " << strValue << std::endl;
        break;
      case 't':
        if( !copyValue( opt.strTeamName, CoachOptions::MAX_TEAM_NAME,
                        strValue, "team name", err ) )
          return COACH_OPTIONS_USAGE_ERROR;
        break;
      case 'v':
        opt.dVersion = Parse::parseFirstDouble( &str );
        break;
      default:
        err << "(main) Unknown command option: " << strOption << std::endl;
        break;
    }
  }
  return COACH_OPTIONS_RUN;
}
