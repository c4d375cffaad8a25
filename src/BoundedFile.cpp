#include "BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
  // Closes the descriptor when it goes out of scope.
  class Descriptor
  {
    int m_fd;

  public:
    explicit Descriptor( int fd ) : m_fd( fd ) {}
    ~Descriptor( )
    {
      if( m_fd >= 0 )
        close( m_fd );
    }
    Descriptor( const Descriptor & ) = delete;
    Descriptor &operator=( const Descriptor & ) = delete;
    int get( ) const { return m_fd; }
  };

  // Why the opened file cannot be read as a text file of at most iMaxBytes;
  // empty when it can.
  std::string whyNotReadable( int fd, std::size_t iMaxBytes )
  {
    struct stat st;
    if( fstat( fd, &st ) != 0 )
      return std::strerror( errno );
    if( S_ISDIR( st.st_mode ) )
      return "is a directory";
    if( !S_ISREG( st.st_mode ) )
      return "is not a regular file";
    if( static_cast<unsigned long long>( st.st_size ) > iMaxBytes )
      return "is larger than " + std::to_string( iMaxBytes ) + " bytes";
    return std::string( );
  }

  // Reads at most iMaxBytes + 1 bytes of fd into strText (one more than
  // the bound tells a file that grew after the check); empty when all went
  // well, else why not.
  std::string readAll( int fd, std::size_t iMaxBytes, std::string &strText )
  {
    char buf[8192];
    while( strText.size( ) <= iMaxBytes )
    {
      const std::size_t iWant =
        std::min( sizeof( buf ), iMaxBytes + 1 - strText.size( ) );
      const ssize_t iRead = ::read( fd, buf, iWant );
      if( iRead < 0 && errno == EINTR )
        continue;
      if( iRead < 0 )
        return std::strerror( errno );
      if( iRead == 0 )
        return std::string( );
      strText.append( buf, static_cast<std::size_t>( iRead ) );
    }
    return "is larger than " + std::to_string( iMaxBytes ) + " bytes";
  }
}

BoundedFile::ReadResultT BoundedFile::read( const char *strFile,
                                            std::size_t iMaxBytes,
                                            std::string &strText,
                                            std::string &strWhy )
{
  strText.clear( );
  strWhy.clear( );
  if( strFile == nullptr || strFile[0] == '\0' )
  {
    strWhy = "no file name";
    return FILE_NOT_OPENED;
  }
  const Descriptor fd( open( strFile, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC ) );
  if( fd.get( ) < 0 )
  {
    strWhy = std::strerror( errno );
    return FILE_NOT_OPENED;
  }
  strWhy = whyNotReadable( fd.get( ), iMaxBytes );
  if( strWhy.empty( ) )
    strWhy = readAll( fd.get( ), iMaxBytes, strText );
  if( strWhy.empty( ) )
    return FILE_READ;
  strText.clear( );
  return FILE_REFUSED;
}
