// What the statistics tool takes for a truth log: a truth log file or a
// match folder with one; everything else is refused with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "TestProcess.h"
#include "TruthLogFile.h"

namespace {

using matchstats::TruthLogData;
using matchstats::TruthLogFile;
using matchstats_test::ScratchDir;

// Two records despite the name, and no header, so that each file can put its own version line in
// front or none. The stopped count 3 of the first and the time 1 of the second are what the
// reading test checks.
constexpr const char* kRecord =
    "cycle 0 3 kick_off_l 0 0\n"
    "ball 0 0 0 0\n"
    "player l 1 -50 0 0 0 0 0 8000 1 1 0\n"
    "cycle 1 0 kick_off_l 0 0\n"
    "ball 0 0 0 0\n"
    "player l 1 -50 0 0 0 0 0 8000 1 1 0\n";

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// An existing file is replaced.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The files of every case, in one folder.
class TruthLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means that the scratch directory could not be made; at() would then name
    // entries directly under the root. A fatal failure here also keeps the test body from running.
    ASSERT_FALSE(m_dir.path().empty());
    mkdir(at("match").c_str(), 0700);
    write(at("match/truth.log"), std::string("# standin truth log 2\n") + kRecord + "kick l 1\n");
    write(at("format1.log"), std::string("# standin truth log 1\n") + kRecord);
    write(at("headerless.log"), kRecord);
    mkdir(at("empty-folder").c_str(), 0700);
    write(at("empty.log"), "");
    write(at("stats.json"), "{\"records\": 2, \"sides\": []}\n");
    write(at("header-only.log"), "# standin truth log 2\n");
    write(at("long-line.txt"), std::string(100000, 'x'));
  }
  std::string at(const std::string& name) const { return m_dir.path() + "/" + name; }

 private:
  // GoogleTest builds a new fixture for each test, so a test may rewrite a file without the others
  // seeing it. The folder goes away with the fixture.
  ScratchDir m_dir{"truth_log_file"};
};

TEST_F(TruthLogFileTest, ATruthLogOrAMatchFolderIsRead) {
  struct Case {
    const char* argument;
    int version;
    bool touches;
  };
  const Case cases[] = {
      {"match", 2, true},        {"match/", 2, true},          {"match/truth.log", 2, true},
      {"format1.log", 1, false}, {"headerless.log", 0, false},
  };
  for (const Case& c : cases) {
    TruthLogData log;
    // The warning starts filled, so a load without problems passes only if it clears the text.
    std::string error, warning = "stale";
    EXPECT_TRUE(TruthLogFile::load(at(c.argument), log, error, warning)) << c.argument << ": " << error;
    EXPECT_EQ(log.version, c.version) << c.argument;
    EXPECT_EQ(log.hasTouches(), c.touches) << c.argument;
    // Fatal, because the next checks index both records.
    ASSERT_EQ(log.frames.size(), 2u) << c.argument;
    EXPECT_EQ(log.frames[0].stopped, 3) << c.argument;
    EXPECT_EQ(log.frames[1].time, 1) << c.argument;
    EXPECT_TRUE(warning.empty()) << c.argument << ": " << warning;
  }
}

TEST_F(TruthLogFileTest, AnythingElseIsRefusedWithOneLineThatSaysWhy) {
  struct Case {
    // Owned strings, since at() returns temporaries that a plain pointer would outlive.
    std::string argument;
    const char* why;  // a part of the line
  };
  const Case cases[] = {
      {at("empty-folder"), "is no match folder: it has no truth.log"},
      {at("empty.log"), "the file is empty"},
      {at("stats.json"), "no cycle record"},
      {at("header-only.log"), "only its header"},
      {at("long-line.txt"), "no cycle record"},
      {at("missing"), "no file or folder"},
      {at("missing/truth.log"), "no file or folder"},
      {"/dev/null", "not a regular file"},
  };
  for (const Case& c : cases) {
    TruthLogData log;
    std::string error, warning;
    EXPECT_FALSE(TruthLogFile::load(c.argument, log, error, warning)) << c.argument;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.argument << ": " << error;
    EXPECT_NE(error.find(c.argument), std::string::npos) << "the line names what was given: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(TruthLogFileTest, SkippedLinesOfATruthLogGiveOneWarningLine) {
  // Two lines are unreadable: a ball line with two of its four numbers, and the run of 50000
  // characters. The records on both sides of them still count, so 2 + 2 gives 4 frames.
  write(at("match/truth.log"),
        std::string("# standin truth log 2\n") + kRecord + "ball 1 2\n" + std::string(50000, 'x') + "\n" + kRecord);
  TruthLogData log;
  std::string error, warning;
  ASSERT_TRUE(TruthLogFile::load(at("match"), log, error, warning)) << error;
  EXPECT_EQ(log.frames.size(), 4u);  // the long line's remainder is no line of its own
  EXPECT_NE(warning.find("2 unreadable line(s)"), std::string::npos) << warning;
  // The folder was given, yet the warning has to name the log inside it.
  EXPECT_NE(warning.find(at("match/truth.log")), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
}

}  // namespace
