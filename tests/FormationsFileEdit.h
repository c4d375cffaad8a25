// A copy of the project's formations file with some of its data lines
// changed, for tests that need another home place or role.

#ifndef KVO_TESTS_FORMATIONS_FILE_EDIT_H
#define KVO_TESTS_FORMATIONS_FILE_EDIT_H

#include "TempDir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kvo_test
{
// The folder of the edited files: the test program's own, removed at its
// end.
inline const TempDir &editedFormationsDir( )
{
  static const TempDir dir( "kvo-formations-edit" );
  return dir;
}

// Writes the project's formations file as strName into the test program's
// folder of edited files and returns its path. Comment and blank lines stay as they
// are; each data line is offered to edit( iData, words ) with its index
// among the data lines and its words. When edit returns true the line is
// written as the edited words, each after one blank.
template <class Edit>
std::string writeEditedFormations( const std::string &strName, Edit edit )
{
  std::ifstream in( std::string( KVO_SOURCE_DIR ) + "/formations.conf" );
  const std::string strFile = editedFormationsDir( ).file( strName );
  std::ofstream out( strFile );
  std::string   strLine;
  int           iData = 0;
  while( std::getline( in, strLine ) )
  {
    const bool bComment = strLine.empty( ) || strLine[0] == '#' ||
                          strLine.find_first_not_of( " \t" ) == std::string::npos;
    if( !bComment )
    {
      std::istringstream is( strLine );
      std::vector<std::string> words;
      std::string strWord;
      while( is >> strWord )
        words.push_back( strWord );
      if( edit( iData, words ) )
      {
        strLine.clear( );
        for( const std::string &w : words )
          strLine += " " + w;
      }
      iData++;
    }
    out << strLine << "\n";
  }
  return strFile;
}
}

#endif
