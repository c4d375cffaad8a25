#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace standin {

namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

std::string tooLarge(std::size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

// Why the opened file is no text file of at most maxBytes; empty when it is one.
std::string whyRefused(int fd, std::size_t maxBytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(maxBytes);
  return std::string();
}

// Reads at most maxBytes + 1 bytes (the one more tells a file that grew
// after the check); empty when all went well, else why not.
std::string readAll(int fd, std::size_t maxBytes, std::string& text) {
  char buf[8192];
  while (text.size() <= maxBytes) {
    const std::size_t want = std::min(sizeof buf, maxBytes + 1 - text.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) return std::string();
    text.append(buf, static_cast<std::size_t>(n));
  }
  return tooLarge(maxBytes);
}

}  // namespace

bool InputFile::read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
  text.clear();
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    why = std::strerror(errno);
    return false;
  }
  why = whyRefused(fd.get(), maxBytes);
  if (why.empty()) why = readAll(fd.get(), maxBytes, text);
  if (why.empty()) return true;
  text.clear();
  return false;
}

}  // namespace standin
