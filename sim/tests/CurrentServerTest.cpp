// The current simulator server's forms (--current-server): the parameter
// keys it announces, the online coach refused before its team's players,
// the coach's two replies and its errors, pt_max enforced at the first
// kick-off, the trainer's referee after "(ear on)" and the change values of
// flags and goals.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Params.h"
#include "TestClient.h"

using standin_test::Harness;
using standin_test::TestClient;

namespace {

standin::Settings currentServer() {
  standin::Settings s = Harness::defaults();
  s.currentServer = true;
  s.playerTypes = 18;
  return s;
}

int typeMessages(const TestClient& c) {
  int n = 0;
  for (const std::string& m : c.inbox) n += m.rfind("(player_type (id ", 0) == 0 ? 1 : 0;
  return n;
}

TEST(CurrentServerTest, AnnouncesItsKeysAndTypes) {
  standin::Params p;
  EXPECT_EQ(p.count(standin::ParamGroup::Server), 92u);
  EXPECT_EQ(p.count(standin::ParamGroup::Player), 21u);
  EXPECT_EQ(p.message(standin::ParamGroup::Player).find("pt_max"), std::string::npos);
  p.announceCurrentServerKeys(true);
  EXPECT_EQ(p.count(standin::ParamGroup::Server), 167u);
  EXPECT_EQ(p.count(standin::ParamGroup::Player), 23u);

  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(2);
  EXPECT_NE(a.find("(player_param ").find("(pt_max 1)"), std::string::npos);
  EXPECT_NE(a.find("(player_param ").find("(player_types 18)"), std::string::npos);
  EXPECT_NE(a.find("(server_param ").find("(extra_half_time "), std::string::npos);
  EXPECT_EQ(typeMessages(a), 18);
}

TEST(CurrentServerTest, OnlineCoachNeedsAPlayerOfItsTeam) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  EXPECT_EQ(h.coach("(init Alpha (version 9.3))").inbox.at(0), "(error no_such_team)");
  h.player("(init Alpha (version 9.3))");
  EXPECT_EQ(h.coach("(init Alpha (version 9.3))").inbox.at(0), "(init l ok)");
}

TEST(CurrentServerTest, CoachChangeIsToldTwiceAndErrorsAreErrors) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.player("(init Alpha (version 9.3))");
  TestClient& c = h.coach("(init Alpha (version 9.3))");
  h.cycles(1);
  const std::size_t from = c.inbox.size();
  c.send("(change_player_type 2 17)");
  EXPECT_EQ(h.waitFor(c, "(change_player_type ", 20, from), "(change_player_type 2 17)");
  EXPECT_EQ(h.waitFor(c, "(ok change_player_type ", 20, from), "(ok change_player_type 2 17)");
  EXPECT_EQ(a.find("(change_player_type "), "(change_player_type 2 17)");
  c.send("(change_player_type 2 18)");
  EXPECT_EQ(h.waitFor(c, "(error "), "(error out_of_range_player_type)");
  c.send("(no_such_command)");
  EXPECT_EQ(h.waitFor(c, "(error "), "(error illegal_command_form)");
}

TEST(CurrentServerTest, PtMaxIsEnforcedAtTheFirstKickOff) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3) (goalie))");
  h.player("(init Alpha (version 9.3))");
  h.player("(init Alpha (version 9.3))");
  TestClient& b = h.player("(init Beta (version 9.3))");
  TestClient& t = h.trainer();
  h.cycles(1);
  t.send("(start)");
  h.cycles(3);
  // three players of type 0: the highest numbers get the lowest free types
  EXPECT_NE(a.find("(change_player_type 3 1)"), "");
  EXPECT_NE(a.find("(change_player_type 2 2)"), "");
  EXPECT_EQ(a.find("(change_player_type 1 "), "");
  EXPECT_NE(b.find("(change_player_type 3)"), "");
  EXPECT_EQ(b.find("(change_player_type 1"), "");  // Beta's one player is alone
}

TEST(CurrentServerTest, TrainerHearsTheRefereeOnlyWithItsEarOn) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  h.player("(init Alpha (version 9.3))");
  TestClient& t = h.trainer();
  h.cycles(1);
  t.send("(change_mode free_kick_l)");
  h.cycles(2);
  EXPECT_EQ(t.find("(hear "), "");
  t.send("(ear on)");
  h.cycles(1);
  t.send("(change_mode play_on)");
  EXPECT_TRUE(std::regex_match(h.waitFor(t, "(hear "), std::regex("\\(hear referee \\d+ play_on\\)")));
}

TEST(CurrentServerTest, FlagsAndGoalsComeWithChangeValues) {
  Harness h(currentServer());
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  h.cycles(3);
  const std::string see = a.last("(see ");
  ASSERT_NE(see, "");
  const std::regex flag("\\(\\((f|g) [^()]*\\) -?[0-9.]+ -?\\d+ -?[0-9.]+ -?[0-9.]+\\)");
  EXPECT_TRUE(std::regex_search(see, flag)) << see;

  Harness classic;
  TestClient& b = classic.player("(init Alpha (version 9.3))");
  classic.cycles(3);
  EXPECT_FALSE(std::regex_search(b.last("(see "), flag)) << b.last("(see ");
}

}  // namespace

namespace {

TEST(CurrentServerTest, GoesOnSendingAfterTimeOverWhenLingering) {
  standin::Settings s = currentServer();
  s.halfTimeCycles = 3;
  s.halves = 1;
  s.lingerSteps = 6;
  Harness h(s);
  ASSERT_TRUE(h.started());
  TestClient& a = h.player("(init Alpha (version 9.3))");
  TestClient& t = h.trainer();
  h.cycles(1);
  t.send("(start)");
  h.cycles(7);  // three cycles of play, then lingering
  std::size_t at = a.inbox.size();
  for (std::size_t i = 0; i < a.inbox.size() && at == a.inbox.size(); ++i)
    if (a.inbox[i].find(" referee time_over)") != std::string::npos) at = i;
  ASSERT_LT(at, a.inbox.size());
  EXPECT_NE(a.find("(sense_body ", at + 1), "");
}

}  // namespace
