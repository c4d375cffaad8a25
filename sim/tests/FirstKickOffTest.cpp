// The first kick-off's wait for the players, the online coaches and the
// player types those coaches choose: step by step on a clock of the test's
// own, and through the protocol, where a coach's change_player_type is what
// lets the kick-off come.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FirstKickOff.h"
#include "TestClient.h"

using standin::FirstKickOff;
using standin_test::Harness;
using standin_test::TestClient;

namespace {

using Clock = FirstKickOff::Clock;
constexpr int kStepMs = 10;
constexpr int kSteps = 3000;  // 30 s of steps

constexpr int kNever = kSteps;

// Steps from which the players and coaches are there and the coaches send
// change_player_type commands; before them one player is missing and one
// coach is not watching.
struct WaitCase {
  const char* name;
  int expectTypes;
  double startTimeoutSec;
  int allPlayersFrom;
  int bothWatchingFrom;
  int firstChoiceAt;   // one coach's first change_player_type
  int secondChoiceAt;  // the other coach's
  int moreCommandsAt;  // three more change_player_type commands
  int dueStep;         // the first step in which the kick-off is due
  bool warned;         // whether the kick-off comes with a warning of missing types
};

FirstKickOff::Arrivals arrivalsAt(const WaitCase& c, int step) {
  FirstKickOff::Arrivals a;
  a.players = step >= c.allPlayersFrom ? 2 : 1;
  a.watchingCoaches = step >= c.bothWatchingFrom ? 2 : 1;
  a.choosingCoaches = (step >= c.firstChoiceAt ? 1 : 0) + (step >= c.secondChoiceAt ? 1 : 0);
  a.typeCommands = a.choosingCoaches + (step >= c.moreCommandsAt ? 3 : 0);
  return a;
}

// Steps of 10 ms, a types time-out of 5 s and 3 wait steps.
const WaitCase kWaitCases[] = {
    {"no types expected: the wait steps after the players and coaches", 0, 100, 0, 0, kNever, kNever, kNever, 3, false},
    {"the wait steps after the second coach's choice", 2, 100, 0, 0, 10, 20, kNever, 23, false},
    {"each later substitution restarts the wait steps", 2, 100, 0, 0, 10, 10, 12, 15, false},
    {"a coach that never chooses: the types time-out, with a warning", 2, 100, 0, 0, 0, kNever, kNever, 503, true},
    {"the types time-out counts from the arrival of the players", 2, 100, 1000, 0, kNever, kNever, kNever, 1503, true},
    {"types chosen before the second coach watches: the wait steps after it", 1, 100, 0, 700, 0, kNever, kNever, 703,
     false},
    {"the start time-out comes first: kick-off with a warning", 2, 2, kNever, kNever, kNever, kNever, kNever, 200,
     true},
    {"the start time-out ends with the clients' arrival: the types are still waited for", 2, 2, 0, 0, 400, 450, kNever,
     453, false},
    {"the clients there before the start time-out: the types time-out, not the start time-out", 2, 2, 100, 100, kNever,
     kNever, kNever, 603, true},
};

TEST(FirstKickOffTest, ComesOnceThePlayersCoachesAndTheirTypesAreThereOrATimeOutEnds) {
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    standin::Settings s;
    s.expectPlayers = 2;
    s.expectCoaches = 2;
    s.expectTypes = c.expectTypes;
    s.typesTimeoutSec = 5;
    s.startTimeoutSec = c.startTimeoutSec;
    s.kickOffWaitSteps = 3;
    FirstKickOff gate(s);
    const Clock::time_point start = Clock::now();
    gate.begin(start);
    int due = -1;
    Clock::time_point now = start;
    for (int step = 0; step < kSteps && due < 0; ++step) {
      now = start + std::chrono::milliseconds(step * kStepMs);
      if (gate.due(arrivalsAt(c, step), now)) due = step;
    }
    ASSERT_EQ(due, c.dueStep);
    const std::string warning = gate.missingTypesWarning(arrivalsAt(c, due), now);
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
  }
}

// The players and both coaches there; `chose` coaches with `commands`
// change_player_type commands between them.
FirstKickOff::Arrivals allThere(int chose, int commands) { return {2, 2, chose, commands}; }

// Two players and two online coaches expected, both coaches to choose
// player types.
standin::Settings twoPlayersAndTwoChoosingCoaches() {
  standin::Settings s;
  s.expectPlayers = 2;
  s.expectCoaches = 2;
  s.expectTypes = 2;
  return s;
}

TEST(FirstKickOffTest, TheWarningSaysHowManyCoachesChoseAndHowLongTheKickOffWaited) {
  standin::Settings s = twoPlayersAndTwoChoosingCoaches();
  s.typesTimeoutSec = 5;
  s.kickOffWaitSteps = 0;
  FirstKickOff gate(s);
  const Clock::time_point start = Clock::now();
  gate.begin(start);
  ASSERT_FALSE(gate.due(allThere(1, 1), start));
  const Clock::time_point end = start + std::chrono::milliseconds(5000);
  ASSERT_TRUE(gate.due(allThere(1, 1), end));
  EXPECT_EQ(gate.missingTypesWarning(allThere(1, 1), end),
            "standin: warning: the first kick-off came with the player types of 1 of the 2 online coaches "
            "expected to choose them (no change_player_type from the others; waited 5.0 s for them, "
            "--types-timeout 5.0)");
}

TEST(FirstKickOffTest, AKickOffAtTheStartTimeOutTellsTheClientsMissingAndThatNoTypesWereWaitedFor) {
  standin::Settings s = twoPlayersAndTwoChoosingCoaches();
  s.typesTimeoutSec = 30;
  s.startTimeoutSec = 2;
  FirstKickOff gate(s);
  const Clock::time_point start = Clock::now();
  gate.begin(start);
  const FirstKickOff::Arrivals some{1, 1, 0, 0};
  ASSERT_FALSE(gate.due(some, start));
  const Clock::time_point end = start + std::chrono::milliseconds(2000);
  ASSERT_TRUE(gate.due(some, end));
  const std::string warning = gate.missingTypesWarning(some, end);
  EXPECT_NE(warning.find("of the 2 online coaches expected to choose them"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("waited 0.0 s"), std::string::npos) << warning;
  EXPECT_NE(warning.find("--start-timeout 2.0"), std::string::npos) << warning;
}

// A player and the online coach of its team, the coach with its global view
// on, on a stand-in whose first kick-off waits for one coach's types.
standin::Settings typesWaitSettings(double typesTimeoutSec) {
  standin::Settings s = Harness::defaults();
  s.autoKickOff = true;
  s.expectPlayers = 1;
  s.expectCoaches = 1;
  s.expectTypes = 1;
  s.kickOffWaitSteps = 2;
  s.typesTimeoutSec = typesTimeoutSec;
  s.startTimeoutSec = 600;
  return s;
}

// Steps the game until the player has heard the kick-off, at most 20 s.
bool kickOffHeard(Harness& h, TestClient& player) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (player.find("(hear 0 referee kick_off_l)").empty() && std::chrono::steady_clock::now() < deadline) h.cycles(1);
  return !player.find("(hear 0 referee kick_off_l)").empty();
}

TEST(FirstKickOffTest, WaitsForTheCoachsChangePlayerTypeAndComesAfterIt) {
  std::ostringstream warnings;
  Harness h(typesWaitSettings(600), warnings);
  ASSERT_TRUE(h.started());
  TestClient& player = h.player("(init Alpha (version 9.3))");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  coach.send("(eye on)");
  h.cycles(40);
  ASSERT_TRUE(player.find("(hear 0 referee kick_off_l)").empty()) << "kick-off before the coach chose the types";

  coach.send("(change_player_type 1 2)");
  ASSERT_TRUE(kickOffHeard(h, player));
  // The player heard of its new type before the kick-off.
  std::size_t typeAt = player.inbox.size(), kickOffAt = player.inbox.size();
  for (std::size_t i = 0; i < player.inbox.size(); ++i) {
    if (player.inbox[i] == "(change_player_type 1 2)" && typeAt == player.inbox.size()) typeAt = i;
    if (player.inbox[i] == "(hear 0 referee kick_off_l)" && kickOffAt == player.inbox.size()) kickOffAt = i;
  }
  EXPECT_LT(typeAt, kickOffAt);
  EXPECT_EQ(warnings.str(), "");
}

TEST(FirstKickOffTest, ACoachThatChoosesNoTypesHoldsTheKickOffOnlyUntilTheTimeOutWithAWarning) {
  constexpr double kTimeoutSec = 0.3;
  std::ostringstream warnings;
  Harness h(typesWaitSettings(kTimeoutSec), warnings);
  ASSERT_TRUE(h.started());
  TestClient& player = h.player("(init Alpha (version 9.3))");
  TestClient& coach = h.coach("(init Alpha (version 9.3))");
  const auto eyeOn = std::chrono::steady_clock::now();
  coach.send("(eye on)");
  ASSERT_TRUE(kickOffHeard(h, player));
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - eyeOn).count(), kTimeoutSec);
  h.stop();
  const std::string text = warnings.str();
  EXPECT_EQ(text.rfind("standin: warning: the first kick-off came with the player types of 0 of the 1 ", 0), 0u)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// In synchronous mode no step is taken before the expected players are
// there: every record of the truth log has both of them, however long the
// second one took to come.
TEST(FirstKickOffTest, ASynchronousGameTakesNoStepBeforeTheExpectedPlayersAreThere) {
  const std::string log = ::testing::TempDir() + "standin_arrival_" + std::to_string(getpid()) + ".log";
  standin::Settings s = Harness::defaults();
  s.logFile = log;
  s.autoKickOff = true;
  s.expectPlayers = 2;
  s.kickOffWaitSteps = 2;
  s.startTimeoutSec = 600;
  {
    Harness h(s);
    ASSERT_TRUE(h.started());
    TestClient& first = h.player("(init Alpha (version 9.3))");
    for (int i = 0; i < 20; ++i) h.pumpAll(5);  // the second player comes later
    h.player("(init Beta (version 9.3))");
    ASSERT_TRUE(kickOffHeard(h, first));
  }
  std::ifstream in(log);
  std::string line, record;
  int records = 0, playersInRecord = 0;
  while (std::getline(in, line)) {
    if (line.rfind("cycle ", 0) == 0) {
      if (records > 0) {
        EXPECT_EQ(playersInRecord, 2) << record;
      }
      ++records;
      record = line;
      playersInRecord = 0;
    }
    playersInRecord += line.rfind("player ", 0) == 0 ? 1 : 0;
  }
  std::remove(log.c_str());
  EXPECT_GT(records, 0);
}

}  // namespace
