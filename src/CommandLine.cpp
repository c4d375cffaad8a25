/*
 * Walks the argument pairs and carries out the option values that need a check, a file or a
 * message. OptionPairs copies no text: it holds an index into the caller's argv, which must
 * outlive it. Its accessors read at that index, so they may be called only after next() has
 * returned true.
 */
#include "CommandLine.h"

#include "LogFile.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "StartUpChecks.h"

#include <cerrno>

#include <cstring>
#include <iomanip>
#include <ostream>

namespace CommandLine
{

// ==================================================== the option pairs

OptionPairs::OptionPairs( int argc, char **argv ) :
  m_iArgc( argc ),
  m_argv( argv ),
  m_iArg( -1 )
{
}

bool OptionPairs::next( )
{
  // The index runs 1, 3, 5 and so on, passing over the program name in argv[0]; with argc 4 the
  // third call gives 5 and ends the walk.
  m_iArg = m_iArg < 0 ? 1 : m_iArg + 2;
  return m_iArg < m_iArgc && m_argv[m_iArg] != nullptr;
}

const char *OptionPairs::option( ) const
{
  return m_argv[m_iArg];
}

char *OptionPairs::value( ) const
{
  return hasValue( ) ? m_argv[m_iArg + 1] : nullptr;
}

bool OptionPairs::hasValue( ) const
{
  return m_iArg + 1 < m_iArgc;
}

bool OptionPairs::isHelp( ) const
{
  // Three characters are compared, so "-he" and "-help" match but "-host" does not.
  return std::strncmp( option( ), "-he", 3 ) == 0;
}

bool OptionPairs::isOption( ) const
{
  // An empty argument fails on its first character, before the second is read. letter() has no
  // such guard and relies on this test having passed.
  return option( )[0] == '-' && option( )[1] != '\0';
}

char OptionPairs::letter( ) const
{
  return option( )[1];
}

// ==================================================== the help

void printOption( std::ostream &out, const char *strUsage, const char *strText,
                  const std::string &strDefault )
{
  // setw holds for one output only, but left stays set on the stream, hence the right after it.
  out << ' ' << std::left << std::setw( USAGE_WIDTH ) << strUsage << std::right
      << " - " << strText;
  if( !strDefault.empty( ) )
    out << " (default " << strDefault << ")";
  out << "\n";
}

// ==================================================== the values

void reportMissingValue( const char *strOption, std::ostream &os )
{
  os << "Need argument for option: " << strOption << std::endl;
}

void reportUnknownOption( const char *strOption, std::ostream &err )
{
  err << "(main) Unknown command option: " << strOption << std::endl;
}

bool copyValue( char *strDest, std::size_t iSize, const char *strValue )
{
  // strnlen stops after iSize bytes, so a text without room for its terminator gives iSize and is
  // refused before strDest is touched.
  const std::size_t iLength = strnlen( strValue, iSize );
  if( iLength >= iSize )
    return false;
  std::memcpy( strDest, strValue, iLength + 1 );
  return true;
}

void readServerFile( ServerSettings &ss, const char *strFile,
                     std::ostream &err )
{
  if( !ss.readValues( strFile, ":" ) )
    err << "Error in reading server file: " << strFile << std::endl;
}

void readClientFile( PlayerSettings &ps, const char *strFile,
                     std::ostream &err )
{
  if( !ps.readValues( strFile, ":" ) )
    err << "Error in reading client file: " << strFile << std::endl;
}

bool openLogFile( LogFile &file, const char *strFile, std::ostream &err )
{
  if( file.open( strFile ) )
    return true;
  // Saved first, since the calls and output below may change errno.
  const int iError = errno;
  err << "(main) cannot open the " << file.getWhat( ) << " log file " << strFile
      << ": " << ( iError != 0 ? std::strerror( iError ) : "unknown error" )
      << std::endl;
  return false;
}

bool readInfo( char *strValue )
{
  return Parse::parseFirstInt( &strValue ) == 1;
}

bool readVersion( const char *strValue, double *dVersion, std::ostream &err )
{
  return StartUpChecks::readVersion( strValue, dVersion, err );
}

}  // namespace CommandLine
