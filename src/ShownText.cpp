/*
 * Turns outside text into bounded printable lines and gathers repeated faults into one line on
 * std::cerr.
 */
#include "ShownText.h"

#include <cctype>
#include <cstring>
#include <iostream>

std::string ShownText::printableLine( const char *str )
{
  if( str == nullptr )
    return std::string( );
  std::string       strLine;
  // Looking one byte beyond the limit is enough to tell a cut text from one of exactly 200
  // characters, and no more of a long text is read.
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

ShownText::OneLineOfFaults::OneLineOfFaults( bool bTold ) :
  m_bTold( bTold )
{
}

ShownText::OneLineOfFaults::~OneLineOfFaults( )
{
  if( !m_bTold || m_iFaults == 0 )
    return;
  std::cerr << m_strFirst;
  if( m_iFaults > 1 )
    std::cerr << " (and " << m_iFaults - 1 << " more in this message)";
  std::cerr << std::endl;
}

void ShownText::OneLineOfFaults::add( const std::string &strLine )
{
  if( m_iFaults == 0 )
    m_strFirst = strLine;
  m_iFaults++;
}
