#ifndef STANDIN_INPUTFILE_H
#define STANDIN_INPUTFILE_H

#include <cstddef>
#include <string>

namespace standin {

// Reads a whole text file given from outside (a settings file) within a
// bound. The name is opened without blocking, so that a FIFO without a
// writer cannot hold the stand-in, and the descriptor that was opened is
// checked to be a regular file of at most the bound before anything is
// read: a device, a FIFO, a directory or a large (or sparse) file is
// refused at once, whatever link leads to it.
class InputFile {
 public:
  // The largest file read (1 MB); a real settings file holds a few
  // kilobytes.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;

  // The file's text; false with the reason in `why` ("is a directory",
  // "is not a regular file", "is larger than N bytes", or the system's
  // reason the open or a read failed), and then `text` is empty.
  static bool read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);
};

}  // namespace standin

#endif
