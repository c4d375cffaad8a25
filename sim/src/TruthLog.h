#ifndef STANDIN_TRUTHLOG_H
#define STANDIN_TRUTHLOG_H

#include <fstream>
#include <string>
#include <vector>

#include "World.h"

namespace standin {

// The truth log: per step the play mode, the score and the true state of
// the ball and of every player on the field (format in sim/README.md).
class TruthLog {
 public:
  // Opens the file; false with a reason when it cannot be written.
  bool open(const std::string& path, std::string& err);
  bool isOpen() const { return m_out.is_open(); }
  // A referee text, written with the next step's record.
  void noteReferee(const std::string& text);
  void write(const World& w);
  void flush();

 private:
  std::ofstream m_out;
  std::string m_buffer;
  std::vector<std::string> m_refereeTexts;
};

}  // namespace standin

#endif
