// matchstats on game logs of the simulator server: the real games give the
// score of their own team lines, bad input ends the program with one line
// and status 2, and a failed write of its output is named, once per file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TestProcess.h"

namespace {

using matchstats_test::readFile;
using matchstats_test::runBounded;
using matchstats_test::ScratchDir;

constexpr int kToolSeconds = 120;
const std::string kHandMade = std::string(MATCHSTATS_TEST_DIR) + "/hand-made.rcg";

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// on.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The test framework builds a new fixture object for each test, so each test has its own scratch
// folder, while the runs within one test share it.
class GameLogProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
  std::string at(const std::string& name) const { return m_dir.path() + "/" + name; }

  // Runs the program with the scratch folder as its working directory, so relative names such as
  // stats.json land there and are found again through at(). With an outFile, out stays empty:
  // targets such as /dev/full are not read back. Both out.txt and err.txt are reused by the next
  // run, so their text is copied into the result.
  Outcome run(const std::vector<std::string>& args, const std::string& outFile = std::string()) const {
    std::vector<std::string> all = {MATCHSTATS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    Outcome r;
    const std::string out = outFile.empty() ? at("out.txt") : outFile;
    r.status = runBounded(all, out, kToolSeconds, at("err.txt"), m_dir.path());
    if (outFile.empty()) r.out = readFile(at("out.txt"));
    r.err = readFile(at("err.txt"));
    return r;
  }

 private:
  ScratchDir m_dir{"game_log_program"};
};

TEST_F(GameLogProgramTest, AHandMadeGameLogGivesItsTeamsAndItsFigures) {
  const Outcome r = run({"--json", "stats.json", "--replay", "replay.html", kHandMade});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The patterns allow any number of blanks between columns, so a change of column width does not
  // break the test.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("^match statistics +HAND +MADE\n"))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nsteps in the record +3 "))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nkicks +1 +0\n"))) << r.out;
  EXPECT_NE(r.out.find("(a game log names no clamped dashes"), std::string::npos) << r.out;
  const std::string json = readFile(at("stats.json"));
  // The value must be null and not 0: a game log does not tell how many dashes were clamped, which
  // differs from telling that there were none.
  EXPECT_NE(json.find("\"clamped_dashes\":null"), std::string::npos) << json;
  EXPECT_NE(json.find("\"team\":\"HAND\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"touches_logged\":true"), std::string::npos) << json;
  const std::string page = readFile(at("replay.html"));
  EXPECT_NE(page.find("HAND"), std::string::npos);
  EXPECT_NE(page.find("MADE"), std::string::npos);
}

// The last team line of a game log: its names and score.
std::string lastTeamLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  // Each match overwrites the one before. Without a team line the result is empty, and the
  // caller's sscanf then fails its check for five values.
  while (std::getline(in, line))
    if (line.compare(0, 6, "(team ") == 0) last = line;
  return last;
}

// Gives the number of records the program should report, since each show line becomes one record.
std::size_t showLines(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::size_t n = 0;
  while (std::getline(in, line)) n += line.compare(0, 6, "(show ") == 0 ? 1 : 0;
  return n;
}

TEST_F(GameLogProgramTest, TheCurrentServersGamesGiveTheScoreOfTheirTeamLines) {
  namespace fs = std::filesystem;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // test is then skipped.
  std::error_code ec;
  std::vector<std::string> games;
  for (const fs::directory_entry& e : fs::directory_iterator(MATCHSTATS_GAME_LOGS_DIR, ec))
    if (e.path().string().size() > 7 && e.path().string().compare(e.path().string().size() - 7, 7, ".rcg.gz") == 0)
      games.push_back(e.path().string());
  if (games.empty()) GTEST_SKIP() << "no game logs in " << MATCHSTATS_GAME_LOGS_DIR;
  for (const std::string& gz : games) {
    // The same name serves every game; each unpacked log replaces the one before, so only one lies
    // on the disk at a time.
    const std::string rcg = at("game.rcg");
    ASSERT_EQ(runBounded({"gzip", "-dc", gz}, rcg, kToolSeconds, at("gzip.err")), 0) << gz;
    const Outcome r = run({"--quiet", "--json", "stats.json", rcg});
    ASSERT_EQ(r.status, 0) << gz << ": " << r.err;
    EXPECT_EQ(r.err, "") << gz;
    const std::string json = readFile(at("stats.json"));
    // "(team 6000 KVO KVO2 3 6)"
    char left[16] = {}, right[16] = {};
    // The widths of 15 leave room for the closing zero in the arrays of 16. Numbers after the
    // fifth value, such as those of penalty kicks, are ignored.
    int t = 0, sl = -1, sr = -1;
    const std::string team = lastTeamLine(rcg);
    ASSERT_EQ(std::sscanf(team.c_str(), "(team %d %15s %15s %d %d", &t, left, right, &sl, &sr), 5) << team;
    // For the line above, this looks for "score":[3,6], and the checks that follow want 3 goals
    // for KVO, 6 for KVO2 and 9 in the play figures.
    EXPECT_NE(json.find("\"score\":[" + std::to_string(sl) + "," + std::to_string(sr) + "]"), std::string::npos)
        << gz << ": " << team;
    EXPECT_NE(json.find("\"side\":\"l\",\"team\":\"" + std::string(left) + "\",\"goals\":" + std::to_string(sl)),
              std::string::npos)
        << gz;
    EXPECT_NE(json.find("\"side\":\"r\",\"team\":\"" + std::string(right) + "\",\"goals\":" + std::to_string(sr)),
              std::string::npos)
        << gz;
    EXPECT_NE(json.find("\"records\":" + std::to_string(showLines(rcg)) + ","), std::string::npos) << gz;
    EXPECT_NE(json.find("\"last_cycle\":" + std::to_string(t) + ","), std::string::npos) << gz;
    EXPECT_NE(json.find("\"goals\":" + std::to_string(sl + sr) + ","), std::string::npos) << "play figures: " << gz;
    // the second half is told from the kick-off after half time
    EXPECT_EQ(json.find("\"distance_second_half\":0,"), std::string::npos) << gz;
    // The text may occur nowhere, so neither side can be without a kick. The comma ends the
    // number.
    EXPECT_EQ(json.find("\"kicks\":0,"), std::string::npos) << "the kicks of both sides are named: " << gz;
  }
}

// The temporary stream is closed at the end of the statement, so the file is complete when the
// next line runs. This name hides the system call, which is why the test below writes ::write.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_F(GameLogProgramTest, BadGameLogsEndTheProgramWithOneLineAndStatusTwo) {
  const std::string good = readFile(kHandMade);
  ASSERT_FALSE(good.empty());
  // Ends 700 bytes into the show line of cycle 3, so the last line has neither its closing part
  // nor a line end.
  write(at("cut.rcg"), good.substr(0, good.find("(show 3 ") + 700));
  // Drops everything from the first message on, so the log stops after a complete line but without
  // its closing lines.
  write(at("incomplete.rcg"), good.substr(0, good.find("(msg ")));
  std::string corrupt = good;
  // Both texts have 10 characters, so only the one digit changes and the rest of the line keeps
  // its place.
  corrupt.replace(corrupt.find("((b) 1.5 0"), 10, "((b) 1.5 ?");
  write(at("corrupt.rcg"), corrupt);
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  write(at("gzipped.rcg.gz"), std::string("\x1f\x8b\x08\x00", 4) + good.substr(0, 40));
  write(at("huge.rcg"), good);
  // 2^40 bytes stand against a limit of 2^28 (256 MB), so the file has to be refused by its size
  // and not by reading it through.
  ASSERT_EQ(truncate(at("huge.rcg").c_str(), 1LL << 40), 0);  // sparse: a terabyte of zeros after the log
  ASSERT_EQ(symlink("/dev/zero", at("zero.rcg").c_str()), 0);
  ASSERT_EQ(mkfifo(at("fifo.rcg").c_str(), 0600), 0);
  struct Case {
    const char* file;
    const char* why;  // a part of the line
  };
  const Case cases[] = {
      {"cut.rcg", "is no readable game log: line 10: the file is cut"},
      {"incomplete.rcg", "does not end with the closing result message and team line"},
      {"corrupt.rcg", "is no readable game log: line 9: cannot read the show line"},
      {"gzipped.rcg.gz", "is gzipped"},
      {"huge.rcg", "is no readable game log: larger than 256 MB"},
      {"zero.rcg", "not a regular file"},
      {"fifo.rcg", "a game log is read from a regular file only"},
  };
  for (const Case& c : cases) {
    // the pipe's writer: the program reads the pipe's first byte
    const bool fifo = std::string(c.file) == "fifo.rcg";
    const pid_t writer = fifo ? fork() : 0;
    if (fifo && writer == 0) {
      // Opening a pipe for writing waits until a reader opens it, so this has to happen in a
      // process of its own beside the program.
      const int fd = open(at(c.file).c_str(), O_WRONLY);
      if (fd >= 0 && ::write(fd, good.data(), good.size()) < 0) _exit(1);
      // Leaves without running destructors or the test framework's own exit code, which belong to
      // the parent process.
      _exit(0);
    }
    const Outcome r = run({"--json", "stats.json", c.file});
    if (fifo) {
      kill(writer, SIGKILL);
      waitpid(writer, nullptr, 0);
    }
    EXPECT_EQ(r.status, 2) << c.file << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.file << ": " << r.err;
    EXPECT_EQ(r.err.find("matchstats: "), 0u) << c.file << ": " << r.err;
    // Exactly one line end: the reason is neither repeated nor spread over several lines.
    EXPECT_EQ(count(r.err, "\n"), 1u) << c.file << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(at("stats.json"))) << c.file << ": nothing written";
  }
}

// /dev/full can be opened but refuses the data with "no space left", so it reaches the errors that
// show only on flushing or closing. The missing folder covers the failure to open.
TEST_F(GameLogProgramTest, AFailedWriteIsNamedOncePerFileAndEndsWithANonzeroStatus) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string outFile;
    std::vector<std::string> named;  // the parts of the error lines, one line each
  };
  const Case cases[] = {
      {"the table", {kHandMade}, "/dev/full", {"cannot write the table to standard output"}},
      {"the means", {"--mean", kHandMade, kHandMade}, "/dev/full", {"cannot write the table to standard output"}},
      {"stats.json", {"--quiet", "--json", "/dev/full", kHandMade}, "", {"cannot write '/dev/full'"}},
      {"both files",
       {"--quiet", "--json", "no-folder/stats.json", "--replay", "/dev/full", kHandMade},
       "",
       {"cannot write 'no-folder/stats.json'", "cannot write '/dev/full'"}},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args, c.outFile);
    EXPECT_NE(r.status, 0) << c.name;
    EXPECT_NE(r.status, -1) << c.name << ": the program ended by itself";
    // One line for each failed output: in the last case the second file must still be tried, and
    // named, after the first has failed.
    EXPECT_EQ(count(r.err, "\n"), c.named.size()) << c.name << ": " << r.err;
    for (const std::string& part : c.named) EXPECT_EQ(count(r.err, part), 1u) << c.name << ": " << r.err;
  }
}

}  // namespace
