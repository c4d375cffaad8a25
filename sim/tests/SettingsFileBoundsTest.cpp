// Settings files from outside that are no text files of a sensible size
// (a device, a FIFO without a writer, a directory, a large or sparse file,
// a link to one of them, one included by another) are refused at once,
// before anything is read or waited for: one line on the error stream and
// status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "StandinProcess.h"

namespace {

using standin_test::StandinProcess;
using standin_test::TempFolder;

// Long enough for any machine to start the program and refuse a file; a
// stand-in that reads or waits instead is stopped then.
constexpr std::chrono::seconds kRefusalBound{20};
constexpr std::size_t kMaxBytes = 1024 * 1024;

// The settings files of the table, made in the folder.
void makeFiles(const TempFolder& dir) {
  ASSERT_EQ(::symlink("/dev/zero", dir.at("zero-link").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.at("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(dir.at("fifo").c_str(), dir.at("fifo-link").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.at("folder").c_str(), 0700), 0);
  { std::ofstream sparse(dir.at("sparse")); }
  ASSERT_EQ(::truncate(dir.at("sparse").c_str(), 1LL << 40), 0);
  // Comment lines, one byte more than the bound.
  std::ofstream(dir.at("large")) << std::string(kMaxBytes, '#') << "\n";
  std::ofstream(dir.at("includes-zero")) << "halves: 1\nconfig: /dev/zero\n";
  std::ofstream(dir.at("at-bound")) << std::string(kMaxBytes - 11, '#') << "\nhalves: 1\n";
  // Files that include others many times over: 64 files in all are read,
  // not 65.
  std::ofstream(dir.at("leaf")) << "halves: 1\n";
  std::ofstream fanOut(dir.at("fan-out"));
  for (int i = 0; i < 64; ++i) fanOut << "config: " << dir.at("leaf") << "\n";
  std::ofstream atLimit(dir.at("at-limit"));
  for (int i = 0; i < 63; ++i) atLimit << "config: " << dir.at("leaf") << "\n";
}

TEST(SettingsFileBoundsTest, AFileThatIsNoSmallTextFileIsRefusedAtOnce) {
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  makeFiles(dir);
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
  };
  const std::string tooLarge = "is larger than " + std::to_string(kMaxBytes) + " bytes";
  const Case cases[] = {
      {"a device", "/dev/zero", "is not a regular file"},
      {"a link to a device", dir.at("zero-link"), "is not a regular file"},
      {"a FIFO without a writer", dir.at("fifo"), "is not a regular file"},
      {"a link to a FIFO", dir.at("fifo-link"), "is not a regular file"},
      {"a directory", dir.at("folder"), "is a directory"},
      {"a sparse file of 1 TB", dir.at("sparse"), tooLarge},
      {"a file one byte over the bound", dir.at("large"), tooLarge},
      {"a file that includes a device", dir.at("includes-zero"), "is not a regular file"},
      {"a file that includes 64 others", dir.at("fan-out"), "more than 64 settings files read"},
  };
  for (const Case& c : cases) {
    StandinProcess p({"--config", c.file, "--port", "0", "--coach-port", "0", "--olcoach-port", "0"});
    const bool ended = p.waitForEnd(kRefusalBound);
    EXPECT_TRUE(ended) << c.name << ": still running after " << kRefusalBound.count() << " s";
    if (!ended) continue;
    EXPECT_EQ(p.status(), 2) << c.name;
    const auto err = p.errLines();
    ASSERT_EQ(err.size(), 1u) << c.name;
    EXPECT_EQ(err[0].rfind("standin: ", 0), 0u) << c.name << ": " << err[0];
    EXPECT_NE(err[0].find(c.reason), std::string::npos) << c.name << ": " << err[0];
    EXPECT_TRUE(p.outLines().empty()) << c.name;
  }
  // A file of exactly the bound is read, and so are 64 files in all: the
  // help comes after them.
  for (const char* name : {"at-bound", "at-limit"}) {
    StandinProcess p({"--config", dir.at(name), "--help"});
    ASSERT_TRUE(p.waitForEnd(kRefusalBound)) << name;
    EXPECT_EQ(p.status(), 0) << name;
    EXPECT_TRUE(p.errLines().empty()) << name;
  }
}

}  // namespace
