/*
 * Turns start-up text into checked values. Two strict parsers accept a text when the whole of it
 * is one number within the given bounds; the option readers wrap them, adding the permitted range
 * and one error line on refusal. The result goes to the output argument after the last test has
 * passed, so a default the caller put there survives a refusal. The file and team-name checks
 * split the work in the same way, into a quiet test and a wrapper that reports. Nothing is kept
 * between calls, so the functions can be used in any order.
 */
#include "StartUpChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace StartUpChecks
{

bool readWholeNumber( const char *strValue, int iMin, int iMax, int *iValue )
{
  if( strValue == nullptr )
    return false;
  const char *p = strValue;
  while( std::isspace( static_cast<unsigned char>( *p ) ) )
    ++p;
  // strtol gives 0 for a text without digits and stops at its start, so an empty text would pass
  // as the number 0. Asking for a digit, directly or after one sign, refuses "", "-" and "+ 5"
  // beforehand.
  if( !std::isdigit( static_cast<unsigned char>( *p ) ) &&
      !( ( *p == '-' || *p == '+' ) &&
         std::isdigit( static_cast<unsigned char>( p[1] ) ) ) )
    return false;
  // strtol reports an overflow through errno but does not clear it, so a value left by an earlier
  // call would look like one.
  errno = 0;
  char *strEnd = nullptr;
  const long lValue = std::strtol( p, &strEnd, 10 );
  if( errno == ERANGE )
    return false;
  while( std::isspace( static_cast<unsigned char>( *strEnd ) ) )
    ++strEnd;
  // The bounds are compared as long, before the narrowing cast. "80x" stops at the x and is
  // refused; "70000" as a port is above 65535.
  if( *strEnd != '\0' || lValue < iMin || lValue > iMax )
    return false;
  *iValue = static_cast<int>( lValue );
  return true;
}

bool readWholeDouble( const char *strValue, double dMin, double dMax,
                      double *dValue )
{
  if( strValue == nullptr )
    return false;
  const char *p = strValue;
  while( std::isspace( static_cast<unsigned char>( *p ) ) )
    ++p;
  // digits, a point or an exponent only: no "nan", "inf" or "0x"
  for( const char *q = p; *q != '\0'; ++q )
    if( !std::isdigit( static_cast<unsigned char>( *q ) ) &&
        std::strchr( "+-.eE", *q ) == nullptr &&
        !std::isspace( static_cast<unsigned char>( *q ) ) )
      return false;
  errno = 0;
  char        *strEnd = nullptr;
  const double d      = std::strtod( p, &strEnd );
  // strEnd stays at p when nothing was converted, as for "" or "."; ERANGE catches a number too
  // large for a double, such as 1e999.
  if( strEnd == p || errno == ERANGE )
    return false;
  while( std::isspace( static_cast<unsigned char>( *strEnd ) ) )
    ++strEnd;
  if( *strEnd != '\0' || !( d >= dMin && d <= dMax ) )
    return false;
  *dValue = d;
  return true;
}

bool readVersion( const char *strValue, double *dVersion, std::ostream &err )
{
  if( readWholeDouble( strValue, MIN_VERSION, MAX_VERSION, dVersion ) )
    return true;
  err << "(main) version '" << ( strValue != nullptr ? strValue : "" )
      << "' is not a number from " << MIN_VERSION << " to " << MAX_VERSION
      << std::endl;
  return false;
}

bool readReconnect( const char *strValue, int *iReconnect, std::ostream &err )
{
  int iValue = 0;
  // The range -1 to 11 includes 0, which is neither a player number nor the marker for none.
  // Reading into a local keeps *iReconnect unchanged when the text is "0".
  if( readWholeNumber( strValue, -1, MAX_PLAYER_NUMBER, &iValue ) &&
      iValue != 0 )
  {
    *iReconnect = iValue;
    return true;
  }
  err << "(main) reconnect number '" << ( strValue != nullptr ? strValue : "" )
      << "' is not a number from 1 to " << MAX_PLAYER_NUMBER << " (or -1 for "
      << "none)" << std::endl;
  return false;
}

bool readPort( const char *strValue, int *iPort, std::ostream &err )
{
  if( readWholeNumber( strValue, MIN_PORT, MAX_PORT, iPort ) )
    return true;
  err << "(main) port '" << ( strValue != nullptr ? strValue : "" )
      << "' is not a number from " << MIN_PORT << " to " << MAX_PORT
      << std::endl;
  return false;
}

bool readMode( const char *strValue, int *iMode, std::ostream &err )
{
  if( readWholeNumber( strValue, MIN_MODE, MAX_MODE, iMode ) )
    return true;
  err << "(main) mode '" << ( strValue != nullptr ? strValue : "" )
      << "' is not a number from " << MIN_MODE << " to " << MAX_MODE
      << std::endl;
  return false;
}

bool isConsoleMode( int iMode )
{
  return iMode >= MIN_CONSOLE_MODE && iMode <= MAX_MODE;
}

const char *whyNotRegularFile( const char *strFile )
{
  struct stat st;
  // stat follows symbolic links, so a link is judged by its target.
  if( strFile == nullptr || strFile[0] == '\0' || stat( strFile, &st ) != 0 )
    return nullptr;
  if( S_ISDIR( st.st_mode ) )
    return "is a directory";
  if( !S_ISREG( st.st_mode ) )
    return "is not a regular file";
  return nullptr;
}

bool checkReadableFile( const char *strFile, const char *strWhat,
                        std::ostream &err )
{
  const char *strName = strFile != nullptr ? strFile : "";
  const char *strWhy  = nullptr;
  // A missing file passes the type test with a null answer and then fails in access, whose errno
  // supplies the reason. errno is read right after that call, before another one can change it.
  if( strName[0] == '\0' )
    strWhy = "no file name";
  else if( ( strWhy = whyNotRegularFile( strName ) ) == nullptr &&
           access( strName, R_OK ) != 0 )
    strWhy = std::strerror( errno );
  if( strWhy == nullptr )
    return true;
  err << "(main) " << strWhat << " '" << strName << "': " << strWhy
      << std::endl;
  return false;
}

namespace
{
// Writes a text given from outside so that it stays on one line: a
// character outside the printable ASCII range as \xNN.
void writePrintable( const char *str, std::ostream &err )
{
  const char *const HEX = "0123456789abcdef";
  for( const char *p = str; *p != '\0'; ++p )
  {
    // As unsigned, the byte 0xe9 gives the digits 14 and 9, written as \xe9; a negative char would
    // index outside HEX.
    const unsigned char c = static_cast<unsigned char>( *p );
    if( c >= 0x20 && c < 0x7f )
      err << *p;
    else
      err << "\\x" << HEX[c >> 4] << HEX[c & 0xf];
  }
}
}  // namespace

bool isServerTeamName( const char *strName )
{
  if( strName == nullptr )
    return false;
  // Counting stops at 16 characters, enough to tell a name of 15 from a longer one.
  const std::size_t iLength = strnlen( strName, MAX_TEAM_NAME + 1 );
  if( iLength == 0 || iLength > static_cast<std::size_t>( MAX_TEAM_NAME ) )
    return false;
  for( std::size_t i = 0; i < iLength; i++ )
  {
    const char c = strName[i];
    if( !( c >= 'a' && c <= 'z' ) && !( c >= '+' && c <= '_' ) )
      return false;
  }
  return true;
}

bool checkTeamName( const char *strName, std::ostream &err )
{
  if( isServerTeamName( strName ) )
    return true;
  err << "(main) team name '";
  writePrintable( strName != nullptr ? strName : "", err );
  err << "' cannot be sent: the server reads 1 to " << MAX_TEAM_NAME
      << " characters, each a lower-case letter or a sign from + to _ "
      << "(digits, upper-case letters, - . _ among them)" << std::endl;
  return false;
}

}  // namespace StartUpChecks

void StartUpChecks::reportNoServer( const char *strHost, int iPort, int iSent,
                                    const char *strWhat, bool bRefused,
                                    std::ostream &err )
{
  if( bRefused )
    err << "(main) the server at " << strHost << ":" << iPort
        << " answered only with errors, no admission after ";
  else
    err << "(main) no server answered at " << strHost << ":" << iPort
        << " after ";
  // Gives "1 init" but "3 inits".
  err << iSent << " " << strWhat << ( iSent == 1 ? "" : "s" ) << std::endl;
}
