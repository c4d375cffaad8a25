#ifndef KVO_TESTS_TEMP_DIR_H
#define KVO_TESTS_TEMP_DIR_H

// A directory of this process under $TMPDIR (else /tmp), removed with its
// contents at the end, and a whole-file reader: for tests that write the
// files a reader is fed, and for the working folders of the end-to-end
// tests. Those are kept when the test failed, so that their logs can be
// read; the directory is then named in one line on standard output:
//
//   const TempDir dir( "kvo-team-e2e", ::testing::Test::HasFailure );
//
// (TempDir itself does not depend on GoogleTest: the benchmarks share the
// harness that holds one.)

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

class TempDir
{
public:
  // Tells at the end whether the directory is kept (the test failed).
  using KeepIf = bool ( * )( );

private:
  std::string m_strPath;
  KeepIf      m_keepIf;

public:
  explicit TempDir( const char *strPrefix = "kvo-test",
                    KeepIf      keepIf    = nullptr ) :
    m_keepIf( keepIf )
  {
    const char *strTmp  = std::getenv( "TMPDIR" );
    std::string strPath = strTmp != nullptr && *strTmp ? strTmp : "/tmp";
    strPath += std::string( "/" ) + strPrefix + "-XXXXXX";
    if( mkdtemp( &strPath[0] ) != nullptr )
      m_strPath = strPath;
  }
  ~TempDir( )
  {
    if( m_strPath.empty( ) )
      return;
    if( m_keepIf != nullptr && m_keepIf( ) )
    {
      std::cout << "kept the logs in " << m_strPath << std::endl;
      return;
    }
    std::error_code ec;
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
