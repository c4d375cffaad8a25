// The stand-in's wait for "(done)" in synchronous mode when a client stops
// answering for a while, as a stopped or starved process does: the game
// must not run on without it, and it must be able to catch up afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestClient.h"

using standin_test::Harness;
using standin_test::TestClient;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSyncTimeoutMs = 100;
constexpr int kSilentDeadlines = 10;  // how many sync timeouts the client stays silent

int lastSenseCycle(const TestClient& c) {
  const std::string sense = c.last("(sense_body ");
  return sense.empty() ? -1 : std::atoi(sense.c_str() + 12);
}

// Reads only `c` (the others stay silent) until it has `n` more thinks;
// false when they did not come within the bound.
bool thinksOf(TestClient& c, int n) {
  const int target = c.thinks() + n;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (c.thinks() < target && Clock::now() < deadline) c.poll(5);
  return c.thinks() >= target;
}

TEST(SyncWaitTest, AClientThatMissedItsDeadlineIsStillWaitedForAndCatchesUp) {
  auto settings = Harness::defaults();
  settings.syncTimeoutMs = kSyncTimeoutMs;
  settings.autoKickOff = true;  // the clock runs
  settings.expectPlayers = 2;
  settings.kickOffWaitSteps = 1;
  Harness h(settings);
  ASSERT_TRUE(h.started());
  TestClient& awake = h.player("(init Alpha (version 9.3))");
  TestClient& stopped = h.player("(init Beta (version 9.3))");
  h.cycles(3);

  // The second client is silent for many deadlines; the first answers at
  // once. Every cycle then waits for the silent one up to the timeout, so
  // at most one cycle per timeout goes by (and one more begun before).
  const int cycleBefore = lastSenseCycle(awake);
  const Clock::time_point begin = Clock::now();
  const Clock::time_point silentUntil = begin + std::chrono::milliseconds(kSilentDeadlines * kSyncTimeoutMs);
  while (Clock::now() < silentUntil) awake.poll(5);
  const auto silentMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  const int cyclesWithoutIt = lastSenseCycle(awake) - cycleBefore;
  ASSERT_LE(cyclesWithoutIt, silentMs / kSyncTimeoutMs + 2)
      << "the game ran on without the silent client for " << cyclesWithoutIt << " cycles in " << silentMs << " ms";
  ASSERT_TRUE(thinksOf(awake, 1)) << "a silent client held the game for good";

  // Back again: its first "(done)" answers an old "(think)" and counts for
  // the current one; after that it keeps step with the other client (the
  // two may be read a cycle apart).
  h.cycles(3);
  const int cycleAwake = lastSenseCycle(awake);
  EXPECT_GT(cycleAwake, 0) << "the clock ran";
  EXPECT_LE(std::abs(cycleAwake - lastSenseCycle(stopped)), 1);
}

// A cycle that goes on without a client's "(done)" is told once on the
// error stream and in the truth log's header: that game is not the one the
// same seed plays again.
TEST(SyncWaitTest, ACycleThatWentOnWithoutAClientIsToldInTheWarningsAndTheTruthLogHeader) {
  const std::string log = ::testing::TempDir() + "standin_left_behind_" + std::to_string(getpid()) + ".log";
  auto settings = Harness::defaults();
  settings.syncTimeoutMs = kSyncTimeoutMs;
  settings.logFile = log;
  std::ostringstream warnings;
  {
    Harness h(settings, warnings);
    ASSERT_TRUE(h.started());
    TestClient& awake = h.player("(init Alpha (version 9.3))");
    TestClient& silent = h.player("(init Beta (version 9.3))");
    silent.autoDone = false;
    ASSERT_TRUE(thinksOf(awake, 5)) << "the game did not go on without the silent client";
  }
  std::ifstream in(log);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  in.close();
  std::remove(log.c_str());
  EXPECT_EQ(second, "# synchronous game gone on without a client: 1");
  const std::string text = warnings.str();
  EXPECT_NE(text.find("went on without the (done) of player r 1 after --sync-timeout 100 ms; this game is not "
                      "reproducible"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("player l 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("went on", text.find("went on") + 1), std::string::npos) << "told more than once: " << text;
}

}  // namespace

// After time over a synchronous game's steps follow one another as fast as
// they can be sent: with a step of 5 s, the linger steps all reach the
// client well within the bound (waiting a step each, they would take 35 s). Each of them brings its sense_body, its sees and its "(think)",
// in that order, as the steps of the game do.
TEST(SyncWaitTest, LingerStepsAfterTimeOverDoNotWaitForTheStep) {
  constexpr int kLingerSteps = 8;
  std::string err;
  auto settings = Harness::currentProfile(err);
  ASSERT_EQ(err, "");
  settings.stepMs = 5000;  // before the first client thinks, the first step waits one
  settings.halfTimeCycles = 3;
  settings.halves = 1;
  settings.lingerSteps = kLingerSteps;
  Harness h(settings);
  ASSERT_TRUE(h.started());
  TestClient& player = h.player("(init Alpha (version 9.3))");
  TestClient& trainer = h.trainer();
  h.cycles(1);
  trainer.send("(start)");

  // The kinds of the messages after the referee's time over: s(ense_body),
  // v (see), t(hink); the rest (hear) is left out. Read until the step of
  // time over and every linger step have ended with their think, or the
  // bound has run out.
  const int steps = 1 + kLingerSteps;
  std::string kinds;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline && std::count(kinds.begin(), kinds.end(), 't') < steps) {
    h.pumpAll(5);
    kinds.clear();
    bool over = false;
    for (const std::string& m : player.inbox) {
      if (over && m.rfind("(sense_body ", 0) == 0) kinds += 's';
      if (over && m.rfind("(see ", 0) == 0) kinds += 'v';
      if (over && m == "(think)") kinds += 't';
      over = over || m.find(" referee time_over)") != std::string::npos;
    }
  }
  const std::regex inOrder("(sv*t){" + std::to_string(steps) + "}");
  EXPECT_TRUE(std::regex_match(kinds, inOrder)) << kinds;
  EXPECT_NE(kinds.find('v'), std::string::npos) << kinds;
}
