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
  if( !std::isdigit( static_cast<unsigned char>( *p ) ) &&
      !( ( *p == '-' || *p == '+' ) &&
         std::isdigit( static_cast<unsigned char>( p[1] ) ) ) )
    return false;
  errno = 0;
  char *strEnd = nullptr;
  const long lValue = std::strtol( p, &strEnd, 10 );
  if( errno == ERANGE )
    return false;
  while( std::isspace( static_cast<unsigned char>( *strEnd ) ) )
    ++strEnd;
  if( *strEnd != '\0' || lValue < iMin || lValue > iMax )
    return false;
  *iValue = static_cast<int>( lValue );
  return true;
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

bool checkReadableFile( const char *strFile, const char *strWhat,
                        std::ostream &err )
{
  const char *strName = strFile != nullptr ? strFile : "";
  const char *strWhy  = nullptr;
  struct stat st;
  if( strName[0] == '\0' )
    strWhy = "no file name";
  else if( stat( strName, &st ) != 0 )
    strWhy = std::strerror( errno );
  else if( S_ISDIR( st.st_mode ) )
    strWhy = "is a directory";
  else if( !S_ISREG( st.st_mode ) )
    strWhy = "is not a regular file";
  else if( access( strName, R_OK ) != 0 )
    strWhy = std::strerror( errno );
  if( strWhy == nullptr )
    return true;
  err << "(main) " << strWhat << " '" << strName << "': " << strWhy
      << std::endl;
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
  err << iSent << " " << strWhat << ( iSent == 1 ? "" : "s" ) << std::endl;
}
