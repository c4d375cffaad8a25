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
