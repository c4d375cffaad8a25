#ifndef STANDIN_TESTS_STANDINPROCESS_H
#define STANDIN_TESTS_STANDINPROCESS_H

// The stand-in program run as a child process, with its standard output
// and error stream in files of a temporary folder, and every wait bounded:
// a stand-in that hangs or grows fails the test, it does not hold it.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef STANDIN_BINARY
#error "the tests need the path of the stand-in program"
#endif

namespace standin_test {

// A temporary folder of the test's own, removed with what it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = "/tmp/standin_test_XXXXXX";
    if (::mkdtemp(&pattern[0]) != nullptr) m_path = pattern;
  }
  ~TempFolder() {
    if (!m_path.empty()) std::system(("rm -rf '" + m_path + "'").c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return m_path; }
  std::string at(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

inline std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class StandinProcess {
 public:
  // Starts the stand-in with `args`. The child's address space is limited
  // (not under a sanitizer, whose shadow memory needs more), so that one
  // that reads without bound fails soon instead of taking the machine's
  // memory.
  explicit StandinProcess(const std::vector<std::string>& args) {
    m_out = m_folder.at("out");
    m_err = m_folder.at("err");
    std::vector<std::string> all{STANDIN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
      const int out = ::open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
      const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
      ::setrlimit(RLIMIT_AS, &limit);
#endif
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~StandinProcess() {
    if (m_pid > 0 && m_status == kRunning) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // Waits at most `limit` for the end; true when it came. The exit status
  // is then status() (-1 when a signal ended it).
  bool waitForEnd(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (m_status == kRunning) {
      int st = 0;
      const pid_t r = ::waitpid(m_pid, &st, WNOHANG);
      if (r == m_pid) {
        m_status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        break;
      }
      if (r < 0 || std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Waits at most `limit` for a first whole line on standard output.
  bool waitForFirstLine(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (fileText(m_out).find('\n') == std::string::npos) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void signal(int sig) const {
    if (m_pid > 0 && m_status == kRunning) ::kill(m_pid, sig);
  }
  int status() const { return m_status; }
  std::vector<std::string> outLines() const { return textLines(fileText(m_out)); }
  std::vector<std::string> errLines() const { return textLines(fileText(m_err)); }

 private:
  static constexpr int kRunning = -2;
  TempFolder m_folder;
  std::string m_out;
  std::string m_err;
  pid_t m_pid = -1;
  int m_status = kRunning;
};

}  // namespace standin_test

#endif
