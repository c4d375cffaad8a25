#include "ShownText.h"

#include <cctype>
#include <cstring>

std::string ShownText::printableLine( const char *str )
{
  if( str == nullptr )
    return std::string( );
  std::string       strLine;
  const std::size_t iLength = strnlen( str, MAX_SHOWN + 1 );
  for( std::size_t i = 0; i < iLength && i < MAX_SHOWN; i++ )
  {
    const unsigned char c = static_cast<unsigned char>( str[i] );
    strLine += std::isprint( c ) ? static_cast<char>( c ) : '?';
  }
  if( iLength > MAX_SHOWN )
    strLine += "...";
  return strLine;
}
