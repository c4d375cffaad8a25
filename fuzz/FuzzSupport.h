#ifndef KVO_FUZZ_SUPPORT_H
#define KVO_FUZZ_SUPPORT_H

// What the fuzz targets share: the error stream silenced while an input
// runs (the readers report every fault in it, which would only slow the
// fuzzer down), the input split into lines, and the input written to a
// file of its own for the readers that take a file name.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace kvo_fuzz
{
  // std::cerr writes nothing while this lives.
  class QuietErrors
  {
    std::streambuf *m_buf;

  public:
    QuietErrors( ) : m_buf( std::cerr.rdbuf( nullptr ) ) { }
    ~QuietErrors( )
    {
      std::cerr.rdbuf( m_buf );
      std::cerr.clear( );
    }
    QuietErrors( const QuietErrors & ) = delete;
    QuietErrors &operator=( const QuietErrors & ) = delete;
  };

  // The input cut at every new line (a datagram, a say text); the lines
  // keep any other byte, zero bytes included.
  inline std::vector<std::string> splitLines( const uint8_t *data,
                                              std::size_t size )
  {
    std::vector<std::string> lines( 1 );
    for( std::size_t i = 0; i < size; i++ )
    {
      if( data[i] == '\n' )
        lines.emplace_back( );
      else
        lines.back( ) += static_cast<char>( data[i] );
    }
    return lines;
  }

  // A temporary file of this process holding the input, removed with it.
  class InputFile
  {
    std::string m_strName;

  public:
    InputFile( const uint8_t *data, std::size_t size )
    {
      const char *strDir = std::getenv( "TMPDIR" );
      m_strName = std::string( strDir != nullptr ? strDir : "/tmp" ) +
                  "/kvo-fuzz-XXXXXX";
      const int fd = mkstemp( &m_strName[0] );
      if( fd < 0 )
      {
        m_strName.clear( );
        return;
      }
      std::size_t iDone = 0;
      while( iDone < size )
      {
        const ssize_t n = write( fd, data + iDone, size - iDone );
        if( n <= 0 )
          break;
        iDone += static_cast<std::size_t>( n );
      }
      close( fd );
    }
    ~InputFile( )
    {
      if( !m_strName.empty( ) )
        std::remove( m_strName.c_str( ) );
    }
    InputFile( const InputFile & ) = delete;
    InputFile &operator=( const InputFile & ) = delete;

    bool        isOpen( ) const { return !m_strName.empty( ); }
    const char *name( ) const { return m_strName.c_str( ); }
  };

  // The project's formations file of the given name, found from the
  // directory the fuzzer runs in or the source tree.
  inline std::string projectFile( const char *strName )
  {
    const std::string strHere = strName;
    if( access( strHere.c_str( ), R_OK ) == 0 )
      return strHere;
    return std::string( KVO_SOURCE_DIR ) + "/" + strName;
  }
}

#endif
