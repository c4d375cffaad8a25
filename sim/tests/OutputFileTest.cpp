// The stand-in's output files: what is written arrives, and the first
// failed write or close is named once on the error stream.
#include "OutputFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string tempPath(const char* name) {
  return ::testing::TempDir() + "standin_output_" + std::to_string(::getpid()) + "_" + name;
}

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int lineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(OutputFileTest, WritesTheTextAndOverwritesInPlace) {
  const std::string path = tempPath("plain");
  std::ostringstream errors;
  {
    standin::OutputFile file("truth log", errors);
    std::string err;
    ASSERT_TRUE(file.open(path, err)) << err;
    file.write("head 0\n");
    const std::uint64_t mark = file.size() - 2;
    file.write(std::string(100000, 'x'));
    file.write("\n");
    EXPECT_TRUE(file.overwrite(mark, "1"));
    EXPECT_FALSE(file.overwrite(file.size(), "1"));  // beyond what was written
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.failed());
  }
  EXPECT_EQ(contents(path), "head 1\n" + std::string(100000, 'x') + "\n");
  EXPECT_EQ(errors.str(), "");
  std::remove(path.c_str());
}

// A full device: a short text fails only when it is written out at the
// close, a long one at its write already; either way one line, and the
// close says so.
TEST(OutputFileTest, AFullDeviceIsNamedOnce) {
  for (const std::size_t bytes : {std::size_t{10}, std::size_t{1} << 20}) {
    std::ostringstream errors;
    standin::OutputFile file("truth log", errors);
    std::string err;
    ASSERT_TRUE(file.open("/dev/full", err)) << err;
    for (int i = 0; i < 4; ++i) file.write(std::string(bytes, 'x'));
    file.flush();
    EXPECT_FALSE(file.overwrite(0, "y"));
    EXPECT_FALSE(file.close()) << bytes;
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(lineCount(errors.str()), 1) << errors.str();
    EXPECT_EQ(errors.str().rfind("standin: cannot write the truth log '/dev/full': ", 0), 0u) << errors.str();
  }
}

TEST(OutputFileTest, APipeCannotBeOverwrittenButIsNoFailure) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::ostringstream errors;
  standin::OutputFile file("truth log", errors);
  std::string err;
  ASSERT_TRUE(file.open("/dev/fd/" + std::to_string(fds[1]), err)) << err;
  file.write("head 0\n");
  EXPECT_FALSE(file.overwrite(5, "1"));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(errors.str(), "");
  ::close(fds[1]);
  char buf[16] = {};
  EXPECT_EQ(::read(fds[0], buf, sizeof buf), 7);
  EXPECT_EQ(std::string(buf), "head 0\n");
  ::close(fds[0]);
}

TEST(OutputFileTest, AFileThatCannotBeCreatedIsTheCallersReport) {
  std::ostringstream errors;
  standin::OutputFile file("game log", errors);
  std::string err;
  EXPECT_FALSE(file.open("/nonexistent/dir/x.rcg", err));
  EXPECT_EQ(err.rfind("cannot write the game log '/nonexistent/dir/x.rcg': ", 0), 0u) << err;
  EXPECT_FALSE(file.isOpen());
  file.write("dropped");
  EXPECT_TRUE(file.close());
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
