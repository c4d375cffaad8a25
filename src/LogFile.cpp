/*
 * Wraps an output file stream and names its first failure once per open. Callers write through
 * stream() and then call checkWritten(); close() makes the last check, and both open() and the
 * destructor run it.
 */
#include "LogFile.h"

#include <cerrno>
#include <cstring>
#include <iostream>

LogFile::LogFile( const char *strWhat ) : LogFile( strWhat, std::cerr ) {}

LogFile::LogFile( const char *strWhat, std::ostream &err ) :
  m_strWhat( strWhat != nullptr ? strWhat : "" ),
  m_err( err )
{
}

LogFile::~LogFile( )
{
  close( );
}

bool LogFile::open( const char *strFile )
{
  close( );
  m_os.clear( );
  m_strFile = strFile != nullptr ? strFile : "";
  m_bTold   = false;
  errno     = 0;
  m_os.open( m_strFile.c_str( ), std::ios::out | std::ios::trunc );
  return m_os.is_open( );
}

bool LogFile::isOpen( ) const
{
  return m_os.is_open( );
}

const std::string &LogFile::getWhat( ) const
{
  return m_strWhat;
}

std::ostream &LogFile::stream( )
{
  return m_os;
}

// The stream keeps its failure: once bad, every later write does nothing.
void LogFile::checkWritten( )
{
  if( !m_bTold && m_os.is_open( ) && m_os.bad( ) )
    tell( errno != 0 ? std::strerror( errno ) : "the write failed" );
}

void LogFile::close( )
{
  if( !m_os.is_open( ) )
    return;
  // Must come before the clear() below, which would wipe the bad bit of an earlier write.
  checkWritten( );
  if( !m_bTold )
    m_os.clear( );  // so that a failure after this is the close's
  // Zeroed so that an old error is not given as the reason; if it stays 0, the generic text is
  // used.
  errno = 0;
  m_os.close( );
  if( !m_bTold && m_os.fail( ) )
    tell( errno != 0 ? std::strerror( errno ) : "the close failed" );
}

void LogFile::tell( const char *strWhy )
{
  m_bTold = true;
  m_err << "(LogFile) cannot write the " << m_strWhat << " log file "
        << m_strFile << ": " << strWhy << std::endl;
}
