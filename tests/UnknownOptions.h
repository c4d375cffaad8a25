#ifndef KVO_TESTS_UNKNOWN_OPTIONS_H
#define KVO_TESTS_UNKNOWN_OPTIONS_H

// A command line of many unknown options, for the player's and the
// coach's command-line tests, and the error stream it is to give: the
// first five options told, the others counted in one line.

#include <string>
#include <vector>

namespace unknown_options
{
// iCount options "-x0", "-x1", ..., each with a value.
inline std::vector<std::string> args( int iCount )
{
  std::vector<std::string> all;
  for( int i = 0; i < iCount; i++ )
  {
    all.push_back( "-x" + std::to_string( i ) );
    all.push_back( "1" );
  }
  return all;
}

inline std::string errorStream( int iCount )
{
  const int   iTold = iCount < 5 ? iCount : 5;
  std::string str;
  for( int i = 0; i < iTold; i++ )
    str += "(main) Unknown command option: -x" + std::to_string( i ) + "\n";
  if( iCount > iTold )
    str += "(main) command line: " + std::to_string( iCount - iTold ) +
           " more unknown options not told\n";
  return str;
}
}

#endif
