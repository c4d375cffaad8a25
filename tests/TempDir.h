#ifndef KVO_TESTS_TEMP_DIR_H
#define KVO_TESTS_TEMP_DIR_H

// A directory of this process under /tmp, removed with its contents, and a
// whole-file reader: for tests that write the files a reader is fed.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

class TempDir
{
  std::string m_strPath;

public:
  explicit TempDir( const char *strPrefix = "kvo-test" )
  {
    std::string strTemplate = std::string( "/tmp/" ) + strPrefix + "-XXXXXX";
    const char *str = mkdtemp( &strTemplate[0] );
    m_strPath = str != nullptr ? str : "";
  }
  ~TempDir( )
  {
    std::error_code ec;
    if( !m_strPath.empty( ) )
      std::filesystem::remove_all( m_strPath, ec );
  }
  TempDir( const TempDir & ) = delete;
  TempDir &operator=( const TempDir & ) = delete;

  const std::string &path( ) const { return m_strPath; }
  std::string file( const std::string &strName ) const
  {
    return m_strPath + "/" + strName;
  }
  // Writes strText as the file strName and returns its path.
  std::string write( const std::string &strName, const std::string &strText ) const
  {
    const std::string strFile = file( strName );
    std::ofstream( strFile, std::ios::binary | std::ios::trunc ) << strText;
    return strFile;
  }
};

// The whole content of a file, empty when it cannot be read.
inline std::string readFile( const std::string &strFile )
{
  std::ifstream in( strFile, std::ios::binary );
  std::ostringstream os;
  os << in.rdbuf( );
  return os.str( );
}

#endif
