#include "BoundedLine.h"

LineReadT readBoundedLine( std::istream &in, std::string &strLine,
                           std::size_t iMax )
{
  strLine.clear( );
  char c = '\0';
  if( !in.get( c ) )
    return LINE_END;
  while( c != '\n' )
  {
    if( strLine.size( ) == iMax )
      return LINE_TOO_LONG;
    strLine += c;
    if( !in.get( c ) )
      break;   // the last line of the file has no end of line
  }
  return LINE_WHOLE;
}

bool skipLineRest( std::istream &in, std::size_t iMax )
{
  char c = '\0';
  for( std::size_t i = 0; i < iMax; i++ )
    if( !in.get( c ) || c == '\n' )
      return true;
  return false;
}

void readConsoleLines( std::istream &in, std::size_t iMax,
                       const std::function<bool( )>        &keepOn,
                       const std::function<void( char * )> &handle,
                       std::ostream                        &err )
{
  std::string strLine;
  while( keepOn( ) )
  {
    const LineReadT read = readBoundedLine( in, strLine, iMax );
    if( read == LINE_END )
      break;
    if( !strLine.empty( ) && strLine.back( ) == '\r' )
      strLine.pop_back( );
    if( read == LINE_TOO_LONG )
      err << "(console) a line longer than " << iMax
          << " characters is cut there, its rest dropped" << std::endl;
    handle( &strLine[0] );
    // on input whose line never ends (a device of zeros) a stop is still
    // seen between the pieces of the rest
    if( read == LINE_TOO_LONG )
      while( keepOn( ) && !skipLineRest( in, iMax ) )
      {
      }
  }
}
