#ifndef KVO_SHOWN_TEXT_H
#define KVO_SHOWN_TEXT_H

// How a text from outside (a server message or a part of one) is shown in
// an error line: on one bounded line, so that one bad message writes a
// bounded amount to the error stream.

#include <cstddef>
#include <string>

namespace ShownText
{
  // Longest part of a text that an error line shows.
  const std::size_t MAX_SHOWN = 200;

  // The text as one line of printable characters: other bytes become '?',
  // and a text longer than MAX_SHOWN characters is cut there and marked
  // with "...". A null text shows as an empty one.
  std::string printableLine( const char *str );

  // The faults of one kind in one message (such as the entries of a see
  // with an unknown name), told in one line when the message has been
  // read, that is when this object ends: the line of the first fault and
  // the number of the others. A message of many bad entries so writes one
  // line instead of one for each; without a fault nothing is written.
  class OneLineOfFaults
  {
  public:
    // bTold false: the faults are not told at all, for a second reading of
    // a text whose first reading tells them.
    explicit OneLineOfFaults( bool bTold = true );
    ~OneLineOfFaults( );
    OneLineOfFaults( const OneLineOfFaults & ) = delete;
    OneLineOfFaults &operator=( const OneLineOfFaults & ) = delete;

    // One fault and its line (without an end of line); only the first
    // fault's line is kept.
    void add( const std::string &strLine );

  private:
    const bool  m_bTold;
    std::string m_strFirst;
    int         m_iFaults = 0;
  };
}

#endif
