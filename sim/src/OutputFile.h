#ifndef STANDIN_OUTPUTFILE_H
#define STANDIN_OUTPUTFILE_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace standin {

// A file the stand-in writes (the truth log, the game log). The text is
// buffered and written with plain system calls; the first write or close
// that fails is named once on the error stream, with the file's name and
// the system's reason ("standin: cannot write the truth log 'PATH': ..."),
// and what comes after it is dropped. The owner asks failed() at the end,
// so that the run can end with a nonzero status.
class OutputFile {
 public:
  // `what` names the file in the error line, e.g. "truth log".
  explicit OutputFile(std::string what);
  OutputFile(std::string what, std::ostream& errors);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties the file; false with the reason in err (then
  // nothing is told on the error stream: the caller reports err).
  bool open(const std::string& path, std::string& err);
  bool isOpen() const { return m_fd >= 0; }
  const std::string& path() const { return m_path; }
  // Appends text; it reaches the file at the latest with flush() or close().
  void write(const std::string& text);
  // Writes out what is buffered.
  void flush();
  // The number of bytes given to write() since open: the offset of the next.
  std::uint64_t size() const { return m_size; }
  // Writes text over bytes already given to write(), from offset on (the
  // buffer is written out first). False without a failure when the file
  // cannot seek (a pipe), and false after a failure.
  bool overwrite(std::uint64_t offset, const std::string& text);
  // Writes out and closes; false when a write or the close failed. A second
  // call does nothing.
  bool close();
  // Whether a write or the close failed (the error stream has been told).
  bool failed() const { return m_failed; }

 private:
  bool writeOut(const char* data, std::size_t n);
  void fail(const char* action, int error);

  std::string m_what;
  std::ostream& m_errors;
  std::string m_path;
  std::string m_buffer;
  std::uint64_t m_size = 0;
  int m_fd = -1;
  bool m_failed = false;
};

}  // namespace standin

#endif
