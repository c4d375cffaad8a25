/*
 * Cuts a stream into bounded lines straight from its buffer, which leaves the stream's own eof
 * flag untouched.
 */
#include "LineInput.h"

namespace matchstats {

bool LineInput::next(std::string& line) {
  line.clear();
  m_tooLong = false;
  m_ended = false;
  std::streambuf* const buf = m_in.rdbuf();
  if (buf == nullptr) return false;
  bool any = false;
  for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
    // A bare newline counts too: an empty line gives true, not the end.
    any = true;
    if (c == '\n') {
      m_ended = true;
      break;
    }
    if (line.size() < m_limit)
      line.push_back(static_cast<char>(c));
    else
      m_tooLong = true;
  }
  if (any) ++m_number;
  return any;
}

}  // namespace matchstats
