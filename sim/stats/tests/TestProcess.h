// Helpers of the statistics tool's tests that run programs: a scratch
// directory and a program run with a bound on its time.
#ifndef MATCHSTATS_TESTS_TESTPROCESS_H
#define MATCHSTATS_TESTS_TESTPROCESS_H

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace matchstats_test {

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr) m_path = buf.data();
  }
  ~ScratchDir() {
    if (!m_path.empty()) nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Runs a program in a process group of its own, in `workDir` when given,
// with its standard output in `outFile` and its error stream in `errFile`
// (the same file when that is empty); the whole group is killed after
// `seconds` or once the program has ended (Chromium's helpers). The exit
// status, or -1.
inline int runBounded(const std::vector<std::string>& args, const std::string& outFile, int seconds,
                      const std::string& errFile = std::string(), const std::string& workDir = std::string()) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setpgid(0, 0);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = errFile.empty() ? fd : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 1);
    if (errFd >= 0) dup2(errFd, 2);
    if (fd >= 0) close(fd);
    if (errFd >= 0 && errFd != fd) close(errFd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(-pid, SIGKILL);
  if (done == 0) {
    waitpid(pid, &status, 0);
    return -1;
  }
  return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace matchstats_test

#endif
