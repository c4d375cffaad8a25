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
}

#endif
