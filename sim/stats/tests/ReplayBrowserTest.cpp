// The replay page in headless Chromium: a screenshot of a short hand-written
// truth log must show the field, the players and the ball where the log
// puts them. Skipped when Chromium is not installed.
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kScale = 8;  // pixels per metre, given to the page
constexpr double kOffsetX = 57.5, kOffsetY = 39.0;  // the field's drawn margin, see ReplayPage.h
constexpr int kWindowWidth = 1000, kWindowHeight = 700;
constexpr int kChromiumSeconds = 90;
constexpr int kToolSeconds = 60;
constexpr int kTolerance = 16;  // per colour channel, for antialiasing

struct Colour {
  int r, g, b;
};
constexpr Colour kLeftColour{0xff, 0xd6, 0x00};
constexpr Colour kRightColour{0x1e, 0x5a, 0xff};
constexpr Colour kGrass{0x3c, 0x9c, 0x3c};
constexpr Colour kSurround{0x2e, 0x7d, 0x32};
constexpr Colour kBall{0xff, 0xff, 0xff};

std::string chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return std::string();
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "replay_browser_XXXXXX";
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

// Runs a program in a process group of its own with its output in
// `outFile`; the whole group is killed after `seconds` or once the program
// has ended (Chromium's helpers). The exit status, or -1.
int runBounded(const std::vector<std::string>& args, const std::string& outFile, int seconds) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setpgid(0, 0);
    const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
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

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Spot {
  const char* what;
  double x, y;  // field coordinates
  Colour expected;
};

int pixelX(double x) { return static_cast<int>(std::floor((x + kOffsetX) * kScale)); }
int pixelY(double y) { return static_cast<int>(std::floor((y + kOffsetY) * kScale)); }

std::string player(const char* side, int unum, double x, double y) {
  std::ostringstream o;
  o << "player " << side << " " << unum << " " << x << " " << y << " 0 0 0 0 6000 1 1 0\n";
  return o.str();
}

// Two records: the page is opened at the second one, whose players stand
// elsewhere than in the first.
std::string shortLog() {
  return "# standin truth log 2\n"
         "cycle 10 0 play_on 1 0\n"
         "ball 30 20 0 0\n" +
         player("l", 1, -30, -10) + player("l", 7, 10, 20) + player("r", 3, 25, -5) + player("r", 9, -5, 15) +
         "cycle 11 0 play_on 1 0\n"
         "ball 0 -20 0 0\n" +
         player("l", 1, -40, 5) + player("l", 7, 20, 10) + player("r", 3, 35, -15) + player("r", 9, -15, -25);
}

TEST(ReplayBrowserTest, TheScreenshotShowsTheFieldPlayersAndBallWhereTheLogPutsThem) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium): replay page not checked";
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string log = dir.path() + "/truth.log", page = dir.path() + "/replay.html";
  const std::string shot = dir.path() + "/shot.png", out = dir.path() + "/out.txt";
  std::ofstream(log) << shortLog();
  ASSERT_EQ(runBounded({MATCHSTATS_BINARY, "--quiet", "--teams", "Alpha", "Beta", "--replay", page, log}, out,
                       kToolSeconds),
            0)
      << readFile(out);
  const std::string url = "file://" + page + "#cycle=11&scale=" + std::to_string(kScale);
  const int status = runBounded({browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                 "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
                                 "--user-data-dir=" + dir.path() + "/profile", "--screenshot=" + shot,
                                 "--window-size=" + std::to_string(kWindowWidth) + "," + std::to_string(kWindowHeight),
                                 url},
                                out, kChromiumSeconds);
  ASSERT_EQ(access(shot.c_str(), R_OK), 0) << "no screenshot (chromium status " << status << "):\n" << readFile(out);

  // Inside a player's circle, left of its centre and below its body line
  // (the body faces along x), clear of the number above and the stamina bar.
  const Spot spots[] = {
      {"left 1", -40.5, 5.4, kLeftColour},       {"left 7", 19.5, 10.4, kLeftColour},
      {"right 3", 34.5, -14.6, kRightColour},    {"right 9", -15.5, -24.6, kRightColour},
      {"ball", 0, -20, kBall},                   {"grass where left 1 stood before", -30, -10, kGrass},
      {"grass where the ball was before", 30, 20, kGrass}, {"beside the field", -55.5, 30, kSurround},
  };
  std::vector<std::string> args = {"python3", MATCHSTATS_TEST_DIR "/png-pixels.py", shot};
  for (const Spot& s : spots) args.push_back(std::to_string(pixelX(s.x)) + "," + std::to_string(pixelY(s.y)));
  ASSERT_EQ(runBounded(args, out, kToolSeconds), 0) << "python3 could not read the screenshot:\n" << readFile(out);
  std::istringstream colours(readFile(out));
  for (const Spot& s : spots) {
    Colour c{-1, -1, -1};
    ASSERT_TRUE(colours >> c.r >> c.g >> c.b) << s.what;
    EXPECT_NEAR(c.r, s.expected.r, kTolerance) << s.what;
    EXPECT_NEAR(c.g, s.expected.g, kTolerance) << s.what;
    EXPECT_NEAR(c.b, s.expected.b, kTolerance) << s.what;
  }
}

}  // namespace
