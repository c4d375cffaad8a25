#ifndef STANDIN_TRUTHLOG_H
#define STANDIN_TRUTHLOG_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "World.h"

namespace standin {

// The truth log: per step the play mode, the score and the true state of
// the ball and of every player on the field (format in sim/README.md). It
// goes to the file in chunks, and at least once a second, so that the file
// tells how far the game has come. A write or close that fails is named
// once on the error stream, and failed() tells it at the end.
class TruthLog {
 public:
  // Opens the file; false with a reason when it cannot be written. The
  // header of a synchronous game says whether it went on without a client.
  bool open(const std::string& path, bool sync, std::string& err);
  bool isOpen() const { return m_out.isOpen(); }
  // A referee text, written with the next step's record.
  void noteReferee(const std::string& text);
  void write(const World& w);
  void flush();
  // Writes out the rest and closes the file; false when a write or the
  // close failed.
  bool close();
  bool failed() const { return m_out.failed(); }
  // The game went on without a client: the header says so.
  void noteNotReproducible();

 private:
  using Clock = std::chrono::steady_clock;
  OutputFile m_out{"truth log"};
  std::string m_buffer;
  Clock::time_point m_lastFlush = Clock::now();
  std::vector<std::string> m_refereeTexts;
  std::uint64_t m_leftBehindMark = 0;  // where the header's "0" of "went on without a client" stands
  bool m_notReproducible = false;
};

}  // namespace standin

#endif
