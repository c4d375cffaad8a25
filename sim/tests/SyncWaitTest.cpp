// The stand-in's wait for "(done)" in synchronous mode when a client stops
// answering for a while, as a stopped or starved process does: the game
// must not run on without it, and it must be able to catch up afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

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

}  // namespace
