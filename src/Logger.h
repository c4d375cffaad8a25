#ifndef KVO_LOGGER_H
#define KVO_LOGGER_H

// The agent's debug log. A Logger writes lines for the numeric levels that
// were enabled, each stamped with the game time of the linked LogContext (the
// world model) and indented with one dash per ten levels. Timing is the
// wall-clock stopwatch behind the timed lines.
//
// Threads and signals: log() and logWithTime() may be called from the main
// thread and the listener thread; their lines are formatted in per-call
// buffers and written under a lock. logFromSignal() is the only form allowed
// on the send path, which may run inside the SIGALRM handler: it takes no
// lock, allocates nothing and calls no stdio; it formats the line with a
// small built-in formatter into a fixed slot of a preallocated ring. The held
// lines are written by the next enabled log()/logWithTime() call.

#include <sys/time.h>

#include <atomic>
#include <fstream>
#include <iosfwd>
#include <mutex>
#include <set>
#include <string>

#include "LogContext.h"
#include "LogFile.h"

#if defined(__GNUC__)
#define KVO_PRINTF_FORMAT(fmtIndex, firstArg) \
  __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define KVO_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

// A wall-clock stopwatch.
class Timing
{
  timeval time1;  // the start of the measurement

public:
  Timing( );                     // started at construction

  void restartTime( );           // takes the current wall-clock time

  // Seconds since the start, times iFactor. Safe inside a signal handler.
  double getElapsedTime( int iFactor = 1 ) const;

  // t1 - t2 in seconds.
  static double getTimeDifference( timeval t1, timeval t2 );

  // Writes the elapsed time times iFactor, 6 wide and filled with '0', then
  // ":", the text and a new line.
  void printTimeDiffWithText( std::ostream &os, const char *str,
                              int iFactor = 1000 ) const;

  // The current wall-clock time (clock_gettime, async-signal-safe).
  static timeval now( );
};

class Logger
{
public:
  static const int  LOG_BUFFER_SIZE   = 3072;  // formatting buffer of a line
  static const int  MAX_TEXT_LENGTH   = 3070;  // longest text of a line
  static const int  HEADER_SIZE       = 128;   // header, terminator included
  static const int  MAX_DASHES        = 100;   // deepest indentation
  static const int  LEVEL_OFFSET      = 690;   // topic levels indent from here
  static const int  HELD_LINES        = 32;    // held-back line slots
  static const int  HELD_LINE_SIZE    = 3456;  // bytes of one held-back line
  static const int  INDEXED_LEVELS    = 4096;  // levels with a lock-free test
  static const int  MAX_RANGE_SIZE    = 100000;  // widest range of addLogRange

private:
  // One slot of the held-back ring. A slot is claimed by a writer with a
  // compare-and-swap FREE -> WRITING, published as READY, and taken by the
  // reader READY -> READING -> FREE, so no two parties touch its bytes.
  enum HeldLineState { HELD_FREE = 0, HELD_WRITING, HELD_READY, HELD_READING };
  struct HeldLine
  {
    std::atomic<int>      state{ HELD_FREE };
    std::atomic<unsigned> iSequence{ 0 };   // order of the lines
    int                   iLength = 0;      // bytes of text
    char                  text[HELD_LINE_SIZE];
  };

  Timing                m_timing;             // stopwatch for timed lines
  std::set<int>         m_setLogLevels;       // the enabled levels
  mutable std::mutex    mutex_levels;         // guards m_setLogLevels
  std::mutex            mutex_stream;         // serialises writing to m_os
  char                  m_strHeader[HEADER_SIZE];  // written after the dashes
  std::ostream         *m_os;                 // the current output
  HeldLine              m_strSignal[HELD_LINES];   // lines held back
  std::atomic<unsigned> m_iSignalSequence{ 0 };    // next held-back line number
  std::atomic<unsigned> m_iSignalLost{ 0 };   // held-back lines without a slot
  // Mirror of m_setLogLevels for the levels 0..INDEXED_LEVELS-1, read
  // without a lock (the signal path and every log call) while another
  // thread may add levels.
  std::atomic<unsigned> m_indexedLevels[INDEXED_LEVELS / 32];
  LogFile               logfile{ "action" };  // the action log file
  LogFile              *m_file = nullptr;     // the file behind m_os, if any
  std::string           m_strPendingFile;     // named, opened at first line
  // The time stamp of every line; linked by the main thread while the
  // listener may be logging.
  std::atomic<const LogContext *> WM;

public:
  explicit Logger( std::ostream &o, int iMin = 0, int iMax = 0 );
  ~Logger( );
  Logger( const Logger & ) = delete;
  Logger &operator=( const Logger & ) = delete;

  // A plain line; false when the level is not enabled. Writes the held-back
  // lines first.
  bool log( int iLevel, const char *str, ... ) KVO_PRINTF_FORMAT(3, 4);
  // The same line with a ready text, ended with a flushing end of line; does
  // not write the held-back lines.
  bool log( int iLevel, const std::string &str );
  // A line behind the milliseconds since the last restartTimer().
  bool logWithTime( int iLevel, const char *str, ... ) KVO_PRINTF_FORMAT(3, 4);
  // A held-back line, safe inside a signal handler (see the top of the file;
  // the formats %d %i %u %x %X %o %c %s %p %f %e %g %% with flags, width,
  // precision and the length modifiers h, l, ll, z are understood; e and g
  // are written like f; a value within rounding error of a half may round
  // the other way than printf in the last digit). Only levels 0..INDEXED_LEVELS-1 count as enabled
  // here. False when the level is not enabled or the ring is full.
  bool logFromSignal( int iLevel, const char *str, ... ) KVO_PRINTF_FORMAT(3, 4);
  // Writes the held-back lines to the output; false when there were none.
  bool logSignal( );

  void   restartTimer( );
  Timing getTiming( ) const;

  bool isInLogLevel( int iLevel ) const;
  bool addLogLevel( int iLevel );
  // Each level from iMin to iMax; a range of MAX_RANGE_SIZE levels or more
  // is refused with a line on stderr.
  bool addLogRange( int iMin, int iMax );
  void showLogLevels( std::ostream &os ) const;

  const char *getHeader( ) const;
  bool setHeader( const char *str );
  bool setHeader( int i );
  bool setHeader( int i1, int i2 );

  bool          setOutputStream( std::ostream &o );
  // Lines go to the file from now on; its first failed write is named on
  // the error stream (see LogFile).
  bool          setOutputFile( LogFile &file );
  // The stream that lines go to now; it makes no file: until the first
  // line after initLogSystem that is the output before.
  std::ostream &getOutputStream( );

  // Links the context whose time prefixes every line; null unlinks (lines
  // then carry the time of an unknown moment, -1.0).
  void              setLogContext( const LogContext *wm );
  const LogContext *getLogContext( ) const;

  // Links wm to this logger and to Log and LogDraw and names this logger's
  // file "logfiles/<team>-<number>-<l|r>-actions.log" from the number and
  // side wm holds now ("coach" for number 0; the trainer, number 0 without
  // a side, gets "logfiles/<team>-trainer-actions.log"). The file is opened
  // anew when the first line is written, and the logger writes to it from
  // then on; a file that cannot be opened is named on stderr with the
  // reason. Until then lines go to the output before. setOutputStream drops
  // a file not yet opened. False without wm.
  bool initLogSystem( const LogContext *wm );

  // min(n, 100) copies of c.
  static std::string repeat_char( char c, int n );
  // The indentation level of a log level: levels from 690 on count from 690.
  static int changeLogLevel( int iLevel );

private:
  // The part of the action log file's name after the team: the number and
  // side, "coach" and the side, or "trainer".
  static std::string getLogFileRole( const LogContext &wm );
  std::string makePrefix( int iLevel, bool bWithHeader ) const;
  Time        currentTime( ) const;
  bool        formatText( char *buf, const char *str, va_list ap ) const;
  void        writeHeldLines( );
  // Opens the file that initLogSystem named, before the first line that is
  // written to it. The caller holds mutex_stream.
  bool        openPendingFile( );
  // After a write: a failure of the output file is named. The caller holds
  // mutex_stream.
  void               checkWritten( );
  bool        isInIndexedLevel( int iLevel ) const;
  HeldLine   *claimHeldLine( );
  HeldLine   *nextReadyHeldLine( );
};

// The action log, used by all code, and the draw log of the viewer records.
extern Logger Log;
extern Logger LogDraw;

#endif
