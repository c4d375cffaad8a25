#ifndef KVO_TESTS_GUARDED_TEXT_H
#define KVO_TESTS_GUARDED_TEXT_H

// A text whose terminating zero is the last byte before a page that may not
// be read: a parser that reads past the end of the text ends the test with
// a fault at once, in a plain build as in a sanitizer build, instead of
// reading whatever bytes follow.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

class GuardedText
{
  char       *m_pPages = nullptr;
  std::size_t m_iPage  = 0;
  char       *m_str    = nullptr;

public:
  // str must be shorter than a page.
  explicit GuardedText( const std::string &str ) :
    m_iPage( static_cast<std::size_t>( sysconf( _SC_PAGESIZE ) ) )
  {
    if( str.size( ) >= m_iPage )
      return;
    void *p = mmap( nullptr, 2 * m_iPage, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0 );
    if( p == MAP_FAILED )
      return;
    m_pPages = static_cast<char *>( p );
    mprotect( m_pPages + m_iPage, m_iPage, PROT_NONE );
    m_str = m_pPages + m_iPage - str.size( ) - 1;
    std::memcpy( m_str, str.c_str( ), str.size( ) + 1 );
  }
  ~GuardedText( )
  {
    if( m_pPages != nullptr )
      munmap( m_pPages, 2 * m_iPage );
  }
  GuardedText( const GuardedText & )            = delete;
  GuardedText &operator=( const GuardedText & ) = delete;

  // The text, or nullptr when the pages could not be had.
  char *text( ) const { return m_str; }
};

#endif
