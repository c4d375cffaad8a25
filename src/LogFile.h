#ifndef KVO_LOG_FILE_H
#define KVO_LOG_FILE_H

// A log file of the player or the coach (the action log, the draw log). A
// write that fails (a full disk) or a failed close is named once on the
// error stream, with the file's name and the system's reason; the program
// goes on, and the lines after the failure are lost.

#include <fstream>
#include <iosfwd>
#include <string>

class LogFile
{
  std::ofstream m_os;
  std::string   m_strFile;
  std::string   m_strWhat;  // names the file in the error line
  std::ostream &m_err;
  bool          m_bTold = false;  // its failure has been named

public:
  // strWhat names the file in the error lines ("action", "draw").
  explicit LogFile( const char *strWhat );
  LogFile( const char *strWhat, std::ostream &err );
  ~LogFile( );
  LogFile( const LogFile & )            = delete;
  LogFile &operator=( const LogFile & ) = delete;

  // Opens strFile afresh (emptied), closing the file open before; false
  // when it cannot be opened, with errno telling why (nothing is told).
  bool               open( const char *strFile );
  bool               isOpen( ) const;
  const std::string &getWhat( ) const;
  // The stream that the lines go to.
  std::ostream      &stream( );
  // To be called after each write: the first failure since the open is
  // named.
  void               checkWritten( );
  // Writes out the rest and closes the file; a failure that was not named
  // before is named now.
  void               close( );

private:
  void tell( const char *strWhy );
};

#endif
