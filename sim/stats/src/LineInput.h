#ifndef MATCHSTATS_LINEINPUT_H
#define MATCHSTATS_LINEINPUT_H

#include <cstddef>
#include <istream>
#include <string>

namespace matchstats {

// The lines of a stream, one at a time, each kept to a bound: the readers
// of the logs never hold more than one line of their input.
class LineInput {
 public:
  LineInput(std::istream& in, std::size_t limit) : m_in(in), m_limit(limit) {}

  // Reads the next line into `line`, keeping at most the limit's characters
  // of it: the rest of a longer line is read and dropped, and tooLong() says
  // so. False at the end of the input.
  bool next(std::string& line);
  // Whether the line last read was longer than the limit.
  bool tooLong() const { return m_tooLong; }
  // Whether the line last read ended with a new line (the last line of a
  // cut file does not).
  bool ended() const { return m_ended; }
  // The number of the line last read, from 1.
  long number() const { return m_number; }

 private:
  std::istream& m_in;
  const std::size_t m_limit;
  bool m_tooLong = false;
  bool m_ended = false;
  long m_number = 0;
};

}  // namespace matchstats

#endif
