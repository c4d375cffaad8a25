// The replay page in headless Chromium: a screenshot of a short hand-written
// truth log must show the field, the players and the ball where the log
// puts them at the kick-off, the page's text the cycle as the game's clock
// reads it, and the field, the controls and the cycle line must lie in the
// window at common sizes. Skipped when Chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestProcess.h"

namespace {

constexpr int kScale = 8;  // pixels per metre, given to the page
constexpr double kOffsetX = 57.5, kOffsetY = 39.0;  // the field's drawn margin, see ReplayPage.h
constexpr int kWindowWidth = 1000, kWindowHeight = 700;
constexpr int kChromiumSeconds = 90;
constexpr int kDriveSeconds = 240;  // page-boxes.py: Chromium's start and one answer after each resize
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

using matchstats_test::readFile;
using matchstats_test::runBounded;
using matchstats_test::ScratchDir;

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

// As the stand-in writes it: before the kick-off the clock stands at 0
// (a record with the field still empty, two with the players where they
// joined), then the kick-off with the players in their places, and the
// clock runs.
std::string shortLog() {
  const std::string joined = player("l", 1, -30, -10) + player("l", 7, 10, 20) + player("r", 3, 25, -5) +
                             player("r", 9, -5, 15);
  const std::string placed = player("l", 1, -40, 5) + player("l", 7, -20, 10) + player("r", 3, 35, -15) +
                             player("r", 9, 15, -25);
  return "# standin truth log 2\n"
         "cycle 0 1 before_kick_off 0 0\nball 0 0 0 0\n"
         "cycle 0 2 before_kick_off 0 0\nball 0 0 0 0\n" +
         joined + "cycle 0 3 before_kick_off 0 0\nball 0 0 0 0\n" + joined +
         "cycle 1 0 kick_off_l 0 0\nball 0 0 0 0\n" + placed + "cycle 2 0 kick_off_l 0 0\nball 0 0 0 0\n" + placed +
         "cycle 3 0 play_on 0 0\nball 1.5 0 1 0\n" + placed + "kick l 7\n";
}
constexpr int kRecords = 6;

std::vector<std::string> chromiumArgs(const std::string& browser, const ScratchDir& dir) {
  return {browser,
          "--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--hide-scrollbars",
          "--force-device-scale-factor=1",
          "--user-data-dir=" + dir.path() + "/profile",
          "--window-size=" + std::to_string(kWindowWidth) + "," + std::to_string(kWindowHeight)};
}

// The replay page of shortLog() in `dir`; empty when matchstats failed.
std::string writePage(const ScratchDir& dir) {
  const std::string log = dir.path() + "/truth.log", page = dir.path() + "/replay.html";
  const std::string out = dir.path() + "/matchstats.txt";
  std::ofstream(log) << shortLog();
  const int status = runBounded({MATCHSTATS_BINARY, "--quiet", "--teams", "Alpha", "Beta", "--replay", page, log}, out,
                                kToolSeconds);
  EXPECT_EQ(status, 0) << readFile(out);
  return status == 0 ? page : std::string();
}

// The text of the element that `open` begins, up to `close`.
std::string elementText(const std::string& dom, const std::string& open, const std::string& close) {
  const std::size_t from = dom.find(open);
  if (from == std::string::npos) return "(no " + open + ")";
  const std::size_t to = dom.find(close, from + open.size());
  return dom.substr(from + open.size(), to == std::string::npos ? std::string::npos : to - from - open.size());
}

// Opened without a fragment, the page shows the kick-off: the players in
// their places, not the empty field of the first record nor where they
// joined.
TEST(ReplayBrowserTest, TheScreenshotShowsTheKickOffWithThePlayersAndBallWhereTheLogPutsThem) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium): replay page not checked";
  ScratchDir dir("replay_browser");
  ASSERT_FALSE(dir.path().empty());
  const std::string page = writePage(dir);
  ASSERT_FALSE(page.empty());
  const std::string shot = dir.path() + "/shot.png", out = dir.path() + "/out.txt";
  std::vector<std::string> args = chromiumArgs(browser, dir);
  args.push_back("--screenshot=" + shot);
  args.push_back("file://" + page + "#scale=" + std::to_string(kScale));
  const int status = runBounded(args, out, kChromiumSeconds);
  ASSERT_EQ(access(shot.c_str(), R_OK), 0) << "no screenshot (chromium status " << status << "):\n" << readFile(out);

  // Inside a player's circle, left of its centre and below its body line
  // (the body faces along x), clear of the number above and the stamina bar.
  // The ball lies on the centre line: the spot is inside the ball, beside
  // the line.
  const Spot spots[] = {
      {"left 1", -40.5, 5.4, kLeftColour},
      {"left 7", -20.5, 10.4, kLeftColour},
      {"right 3", 34.5, -14.6, kRightColour},
      {"right 9", 14.5, -24.6, kRightColour},
      {"ball", 0.15, 0.15, kBall},
      {"grass where left 1 joined", -30.5, -9.6, kGrass},
      {"grass where right 3 joined", 24.5, -4.6, kGrass},
      {"beside the field", -55.5, 30, kSurround},
  };
  std::vector<std::string> pixelArgs = {"python3", MATCHSTATS_TEST_DIR "/png-pixels.py", shot};
  for (const Spot& s : spots) pixelArgs.push_back(std::to_string(pixelX(s.x)) + "," + std::to_string(pixelY(s.y)));
  ASSERT_EQ(runBounded(pixelArgs, out, kToolSeconds), 0) << "python3 could not read the screenshot:\n" << readFile(out);
  std::istringstream colours(readFile(out));
  for (const Spot& s : spots) {
    Colour c{-1, -1, -1};
    ASSERT_TRUE(colours >> c.r >> c.g >> c.b) << s.what;
    EXPECT_NEAR(c.r, s.expected.r, kTolerance) << s.what;
    EXPECT_NEAR(c.g, s.expected.g, kTolerance) << s.what;
    EXPECT_NEAR(c.b, s.expected.b, kTolerance) << s.what;
  }
}

// The cycle reads as the game's clock: the time, and the steps the clock
// has stood there only while it stands. The slider reaches every record.
TEST(ReplayBrowserTest, TheCycleReadsAsTheGamesClock) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium): replay page not checked";
  ScratchDir dir("replay_clock");
  ASSERT_FALSE(dir.path().empty());
  const std::string page = writePage(dir);
  ASSERT_FALSE(page.empty());
  struct Case {
    const char* fragment;
    const char* info;
  };
  const Case cases[] = {
      {"", "cycle 1    Alpha 0 - 0 Beta    kick_off_l"},  // opens at the kick-off
      {"#frame=2", "cycle 0 (+3 stopped)    Alpha 0 - 0 Beta    before_kick_off"},
  };
  const std::string out = dir.path() + "/dom.html", err = dir.path() + "/chromium.txt";
  for (const Case& c : cases) {
    std::vector<std::string> args = chromiumArgs(browser, dir);
    args.push_back("--dump-dom");
    args.push_back("file://" + page + c.fragment);
    const int status = runBounded(args, out, kChromiumSeconds, err);
    const std::string dom = readFile(out);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << c.fragment << ": no page (chromium status " << status << "):\n"
                                                      << readFile(err);
    EXPECT_EQ(elementText(dom, "<div id=\"info\">", "</div>"), c.info) << c.fragment;
    const std::string slider = elementText(dom, "<input id=\"cycle\"", ">");
    EXPECT_NE(slider.find(" min=\"0\""), std::string::npos) << slider;
    EXPECT_NE(slider.find(" max=\"" + std::to_string(kRecords - 1) + "\""), std::string::npos) << slider;
  }
}

struct WindowSize {
  int width, height;
};

struct Box {
  std::string id;
  int top = 0, bottom = 0, left = 0, right = 0;
};

// The field is fitted to the window, when the page opens and when the
// window is resized, so that the controls and the cycle and score line
// below it stay in view. The page opens in a viewport of the first size and
// is resized to each of the others in turn (page-boxes.py drives Chromium).
TEST(ReplayBrowserTest, TheControlsAndTheCycleLineStayInTheWindow) {
  const std::string browser = chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium): replay page not checked";
  ScratchDir dir("replay_fit");
  ASSERT_FALSE(dir.path().empty());
  const std::string page = writePage(dir);
  ASSERT_FALSE(page.empty());
  const WindowSize sizes[] = {{1200, 800}, {1600, 700}, {900, 700}};
  const std::string profile = dir.path() + "/profile", url = "file://" + page;
  std::vector<std::string> args = {
      "python3", MATCHSTATS_TEST_DIR "/page-boxes.py", browser, profile, url, "field,controls,info"};
  for (const WindowSize& w : sizes) args.push_back(std::to_string(w.width) + "x" + std::to_string(w.height));
  const std::string out = dir.path() + "/boxes.txt", err = dir.path() + "/boxes.err";
  const int status = runBounded(args, out, kDriveSeconds, err);
  ASSERT_EQ(status, 0) << "page-boxes.py:\n" << readFile(err);
  std::istringstream lines(readFile(out));
  for (const WindowSize& window : sizes) {
    const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << size << ": no boxes in\n" << readFile(out);
    std::istringstream boxes(line);
    int width = 0, height = 0;
    ASSERT_TRUE(boxes >> width >> height) << size << ": " << line;
    EXPECT_EQ(width, window.width) << line;
    EXPECT_EQ(height, window.height) << line;
    for (const char* id : {"field", "controls", "info"}) {
      Box b;
      ASSERT_TRUE(boxes >> b.id >> b.top >> b.bottom >> b.left >> b.right) << size << ": no box of " << id;
      EXPECT_EQ(b.id, id);
      EXPECT_GE(b.top, 0) << size << ": " << id;
      EXPECT_LE(b.bottom, window.height) << size << ": " << id << " below the window's edge";
      EXPECT_GT(b.bottom, b.top) << size << ": " << id;
      EXPECT_GE(b.left, 0) << size << ": " << id;
      EXPECT_LE(b.right, window.width) << size << ": " << id << " beyond the window's edge";
    }
  }
}

}  // namespace
