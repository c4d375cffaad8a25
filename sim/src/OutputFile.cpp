/*
 * Gathers text in memory and hands it to a file descriptor in large blocks. open() starts from a
 * clean state, write() fills the buffer, and flush(), overwrite() and close() drain it through
 * writeOut(). A failed write or close ends in fail(), whose flag turns later writes into no-ops
 * until the next open().
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

namespace standin {

namespace {
// Text buffered before it goes to the file.
constexpr std::size_t kBufferBytes = 1u << 16;
}  // namespace

OutputFile::OutputFile(std::string what) : OutputFile(std::move(what), std::cerr) {}

OutputFile::OutputFile(std::string what, std::ostream& errors) : m_what(std::move(what)), m_errors(errors) {}

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path, std::string& err) {
  close();
  m_path = path;
  m_buffer.clear();
  m_size = 0;
  m_failed = false;
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (m_fd < 0) {
    err = "cannot write the " + m_what + " '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

void OutputFile::write(const std::string& text) {
  if (m_fd < 0 || m_failed) return;
  // Counts accepted bytes, buffered ones included, so it can run ahead of what the file holds.
  m_size += text.size();
  m_buffer += text;
  if (m_buffer.size() >= kBufferBytes) flush();
}

void OutputFile::flush() {
  if (m_fd < 0 || m_failed || m_buffer.empty()) return;
  writeOut(m_buffer.data(), m_buffer.size());
  m_buffer.clear();
}

bool OutputFile::overwrite(std::uint64_t offset, const std::string& text) {
  // pwrite() needs the earlier bytes in the file; text still buffered would later be written over
  // the patch.
  flush();
  // An overwrite can't extend the file: with 10 bytes given, 2 bytes at offset 8 pass and 3 are
  // refused.
  if (m_fd < 0 || m_failed || offset + text.size() > m_size) return false;
  const ssize_t n = ::pwrite(m_fd, text.data(), text.size(), static_cast<off_t>(offset));
  if (n == static_cast<ssize_t>(text.size())) return true;
  if (n < 0 && errno == ESPIPE) return false;
  fail("write", n < 0 ? errno : EIO);
  return false;
}

bool OutputFile::close() {
  if (m_fd < 0) return !m_failed;
  flush();
  // Linux frees the descriptor also when close is interrupted.
  if (::close(m_fd) != 0 && errno != EINTR) fail("close", errno);
  m_fd = -1;
  return !m_failed;
}

bool OutputFile::writeOut(const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(m_fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      fail("write", done < 0 ? errno : EIO);
      return false;
    }
    // The system may take only part of the block, so the loop goes on with the rest.
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

void OutputFile::fail(const char* action, int error) {
  if (m_failed) return;
  m_failed = true;
  m_buffer.clear();
  m_errors << "standin: cannot " << action << " the " << m_what << " '" << m_path << "': " << std::strerror(error)
           << std::endl;
}

}  // namespace standin
