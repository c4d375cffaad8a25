// The goalkeeper's catch command on the current server's profile: the
// checks before it, the catch ban, the catchable area with its type's
// stretch, the chance of holding the ball, the failed catch that sends the
// ball back, the goalkeeper brought to the ball he holds, and his moves
// with it. The scenes
// drive the player commands, the physics and the referee of one match
// directly; the noise is switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClientTable.h"
#include "Match.h"
#include "PlayerCommands.h"
#include "Settings.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

using namespace standin;

namespace {

const Vec2 kKeeperAt(-45, 0);

// One match on the current server's profile with a goalkeeper (left 1) and
// a field player (left 2), stepped as the server steps it.
class CatchScene {
 public:
  explicit CatchScene(const std::vector<std::pair<std::string, std::string>>& extra = {})
      : m_settings(settingsFor(extra)), m_match(m_settings, paramsFor(m_settings)), m_commands(m_match, m_clients) {
    m_keeper = put(1, kKeeperAt, true);
    m_player = put(2, kKeeperAt + Vec2(0, -3), false);
    playOn();
  }

  World& w() { return m_match.world; }
  Referee& ref() { return m_match.referee; }
  const Model& model() const { return m_match.model; }
  const PlayerTypeTable& types() const { return m_match.types; }
  int keeper() const { return m_keeper; }
  int player() const { return m_player; }
  PlayerState& at(int index) { return w().players[static_cast<std::size_t>(index)]; }

  void playOn() {
    ref().changeMode(w(), PlayMode::PlayOn);
    ref().takeAnnouncements();
    m_texts.clear();
  }
  // The ball at `rel` from the goalkeeper (who faces along +x), moving at `vel`.
  void ball(Vec2 rel, Vec2 vel = Vec2()) {
    w().ball.pos = at(m_keeper).pos + rel;
    w().ball.vel = vel;
    w().ball.accel = Vec2();
  }
  // One step, in which player `index` sends `command` (none for -1).
  void step(int index = -1, const std::string& command = "") {
    w().events.clear();
    if (index >= 0) m_commands.receive(*m_byPlayer.at(index), command);
    m_commands.executeAll();
    m_match.advance();
    for (const Referee::Announcement& a : ref().takeAnnouncements()) m_texts.push_back(a.text);
  }
  bool caught() const {
    for (const PlayerEvent& e : m_match.world.events)
      if (e.kind == PlayerEvent::Kind::Catch) return true;
    return false;
  }
  bool announced(const std::string& text) const {
    for (const std::string& t : m_texts)
      if (t == text) return true;
    return false;
  }
  std::string texts() const {
    std::string out;
    for (const std::string& t : m_texts) out += t + " ";
    return out;
  }

 private:
  static Settings settingsFor(const std::vector<std::pair<std::string, std::string>>& extra) {
    Settings s;
    std::string err;
    EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
    for (const char* key : {"ball_rand", "player_rand", "kick_rand"}) s.params.emplace_back(key, "0");
    for (const auto& kv : extra) s.params.push_back(kv);
    return s;
  }
  int put(int unum, Vec2 pos, bool goalie) {
    const int index = m_match.placeNewPlayer(kLeft, unum, goalie);
    at(index).pos = pos;
    at(index).body = 0;
    std::string err;
    Client* c = m_clients.add(ClientKind::Player, Address(), err);
    EXPECT_NE(c, nullptr) << err;
    if (c != nullptr) {
      c->player = index;
      c->side = kLeft;
      m_byPlayer[index] = c;
    }
    return index;
  }

  Settings m_settings;
  Match m_match;
  ClientTable m_clients;
  PlayerCommands m_commands;
  std::map<int, Client*> m_byPlayer;
  int m_keeper = -1, m_player = -1;
  std::vector<std::string> m_texts;
};

}  // namespace

namespace {

// The first of the profile's types whose catchable area is stretched by at
// least `least`; -1 for none.
int stretchedType(const PlayerTypeTable& types, double least) {
  for (int i = 1; i < types.size(); ++i)
    if (types.get(i).catchAreaLStretch >= least) return i;
  return -1;
}

struct CatchRow {
  const char* name;
  bool byGoalie;  // false: the field player sends the catch
  int banBefore;
  PlayMode mode;
  Vec2 ball;  // relative to the goalkeeper, who faces along +x
  Vec2 ballVel;
  double dir;
  bool stretched;                // the goalkeeper of a type stretched by at least 1.2
  const char* catchProbability;  // "" for the profile's 1
  // What follows: the catch held (the goalkeeper brought to the ball), the
  // ban after the step, the catches counted and the ball's velocity after
  // the step when it was not caught (ball_decay 0.94 applied).
  bool caught;
  int banAfter;
  int counted;
  Vec2 ballVelAfter;
};

// clang-format off
const CatchRow kCatchRows[] = {
    {"a field player's catch does nothing", false, 0, PlayMode::PlayOn, {0.5, 0}, {}, 0, false, "",
     false, 0, 0, {}},
    {"a catch during the ban does nothing", true, 3, PlayMode::PlayOn, {0.5, 0}, {}, 0, false, "",
     false, 2, 0, {}},
    {"a catch out of play on does nothing", true, 0, PlayMode::FreeKickR, {0.5, 0}, {}, 0, false, "",
     false, 0, 0, {}},
    {"a ball beside the area: no catch, the ban starts", true, 0, PlayMode::PlayOn, {0.5, 0.8}, {}, 0, false, "",
     false, 4, 0, {}},
    {"a ball just beyond catchable_area_l of an unstretched type: the ban starts", true, 0, PlayMode::PlayOn,
     {1.2 + 1e-9, 0}, {}, 0, false, "", false, 4, 0, {}},
    {"a ball behind: the direction stops at 90, the ban starts", true, 0, PlayMode::PlayOn, {-1, 0}, {}, 180, false,
     "", false, 4, 0, {}},
    {"a direction beyond 90 is clamped to it", true, 0, PlayMode::PlayOn, {0, 1}, {}, 135, false, "",
     true, 4, 1, {}},
    {"a ball at the very far edge of an unstretched area is caught", true, 0, PlayMode::PlayOn, {1.2 - 1e-9, 0}, {}, 0,
     false, "", true, 4, 1, {}},
    {"a ball at the very side edge of the area is caught", true, 0, PlayMode::PlayOn, {0.6, 0.5}, {0.1, 0.2}, 0,
     false, "", true, 4, 1, {}},
    {"a failed catch reverses the velocity along the catch direction only", true, 0, PlayMode::PlayOn, {0, 0.8},
     {0.2, -0.5}, 90, false, "0", false, 4, 1, {0.2 * 0.94, 0.5 * 0.94}},
    {"beyond catchable_area_l, within the stretch: a failed catch sends the ball back", true, 0, PlayMode::PlayOn,
     {1.3, 0}, {-0.5, 0.3}, 0, true, "0", false, 4, 1, {0.5 * 0.94, 0.3 * 0.94}},
};
// clang-format on

TEST(CatchTest, TheCatchCommandAsTheCurrentServerCarriesItOut) {
  for (const CatchRow& r : kCatchRows) {
    SCOPED_TRACE(r.name);
    std::vector<std::pair<std::string, std::string>> extra;
    if (*r.catchProbability != '\0') extra.emplace_back("catch_probability", r.catchProbability);
    CatchScene s(extra);
    PlayerState& keeper = s.at(s.keeper());
    if (r.stretched) {
      const int type = stretchedType(s.types(), 1.2);
      ASSERT_GE(type, 0) << "no type stretched by 1.2";
      keeper.type = type;
    }
    if (r.caught) keeper.vel = Vec2(0.2, 0);  // the goalkeeper holding the ball stands still
    const int sender = r.byGoalie ? s.keeper() : s.player();
    s.at(sender).catchBan = r.banBefore;
    if (r.mode != PlayMode::PlayOn) s.ref().changeMode(s.w(), r.mode);
    s.ball(r.ball, r.ballVel);
    const Vec2 ballAt = s.w().ball.pos;
    const Vec2 keeperAt = keeper.pos;
    s.step(sender, "(catch " + std::to_string(r.dir) + ")");

    EXPECT_EQ(s.caught(), r.caught) << s.texts();
    EXPECT_EQ(s.ref().holder(), r.caught ? s.keeper() : -1);
    EXPECT_EQ(s.at(sender).catchBan, r.banAfter);
    EXPECT_EQ(s.at(sender).counters.catchBall, r.counted);
    if (r.caught) {
      // He stands ball_size + player_size from the ball, on the line he
      // saw it along, facing it; the ball he holds stays where it was.
      const Vec2 toBall = ballAt - keeperAt;
      const Vec2 expected = ballAt - toBall.withLength(0.085 + 0.3);
      EXPECT_NEAR(keeper.pos.x, expected.x, 1e-9);
      EXPECT_NEAR(keeper.pos.y, expected.y, 1e-9);
      EXPECT_NEAR(normDeg(keeper.body - toBall.dirDeg()), 0, 1e-9);
      EXPECT_NEAR(keeper.vel.length(), 0, 1e-12);
      EXPECT_NEAR(s.w().ball.pos.dist(ballAt), 0, 1e-9);
    } else {
      EXPECT_NEAR(s.w().ball.vel.x, r.ballVelAfter.x, 1e-9);
      EXPECT_NEAR(s.w().ball.vel.y, r.ballVelAfter.y, 1e-9);
    }
  }
}

// Caught in each of many tries of a catch at the ball at `x` ahead: the
// chance is certain up to catchable_area_l * (2 - stretch) and falls
// linearly to 0 at catchable_area_l * stretch.
TEST(CatchTest, TheChanceFallsLinearlyOverTheStretch) {
  CatchScene s;
  const int type = stretchedType(s.types(), 1.2);
  ASSERT_GE(type, 0) << "no type stretched by 1.2";
  const double stretch = s.types().get(type).catchAreaLStretch;
  const double certain = 1.2 * (2 - stretch), reach = 1.2 * stretch;
  const struct {
    const char* what;
    double x;
    double share, tolerance;
  } rows[] = {
      {"the certain part", certain - 0.01, 1, 0},
      {"half way over the stretch, at catchable_area_l", 1.2, 0.5, 0.1},
      {"three quarters of the way", certain + 0.75 * (reach - certain), 0.25, 0.08},
      {"just short of the far end", reach - 0.001, 0, 0.03},
  };
  constexpr int kTries = 400;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    int caught = 0;
    for (int i = 0; i < kTries; ++i) {
      s.playOn();
      PlayerState& keeper = s.at(s.keeper());
      keeper.type = type;
      keeper.pos = kKeeperAt;
      keeper.body = 0;
      keeper.catchBan = 0;
      s.ball(Vec2(r.x, 0));
      s.step(s.keeper(), "(catch 0)");
      caught += s.caught() ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(caught) / kTries, r.share, r.tolerance);
  }
}

// The ban after a catch that missed the ball: catch_ban_cycle steps in
// which the goalkeeper's catches do nothing.
TEST(CatchTest, AMissedCatchBansTheNextFiveSteps) {
  CatchScene s;
  s.ball(Vec2(3, 0));
  s.step(s.keeper(), "(catch 0)");
  s.ball(Vec2(0.5, 0));
  int firstCatch = -1;
  for (int i = 1; i <= 6 && firstCatch < 0; ++i) {
    s.step(s.keeper(), "(catch 0)");
    if (s.caught()) firstCatch = i;
  }
  EXPECT_EQ(firstCatch, s.model().catchBanCycle);
}

// The goalkeeper holding the ball moves where he says; a held ball outside
// his penalty area is a catch fault.
TEST(CatchTest, TheHoldingGoalkeepersMoveOutOfTheAreaIsACatchFault) {
  struct Row {
    const char* what;
    Vec2 target;
    PlayMode mode;
    const char* text;  // announced, "" for nothing
  };
  const Row rows[] = {
      {"a move out of the penalty area", {-30, 0}, PlayMode::CatchFaultL, "catch_fault_l"},
      {"a move beyond its side", {-45, 25}, PlayMode::CatchFaultL, "catch_fault_l"},
      {"a move within it", {-50, 5}, PlayMode::FreeKickL, ""},
      // facing along x, he holds the ball 0.385 ahead: 0.015 out of the area
      {"a move that leaves the held ball out of the area by less than its size", {-36.4, 0}, PlayMode::FreeKickL, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CatchScene s;
    s.ball(Vec2(0.5, 0));
    s.step(s.keeper(), "(catch 0)");
    ASSERT_EQ(s.ref().holder(), s.keeper()) << s.texts();
    s.step(s.keeper(), "(move " + std::to_string(r.target.x) + " " + std::to_string(r.target.y) + ")");
    EXPECT_NEAR(s.at(s.keeper()).pos.x, r.target.x, 1e-9);
    EXPECT_NEAR(s.at(s.keeper()).pos.y, r.target.y, 1e-9);
    EXPECT_EQ(s.w().mode, r.mode) << s.texts();
    if (*r.text != '\0') {
      EXPECT_TRUE(s.announced(r.text)) << s.texts();
    }
  }
}

// A failed catch is the goalkeeper's touch: the ball he sends back over his
// own goal line beside the goal gives the opponents a corner kick.
TEST(CatchTest, AFailedCatchIsTheGoalkeepersTouch) {
  CatchScene s(std::vector<std::pair<std::string, std::string>>{{"catch_probability", "0"}});
  PlayerState& keeper = s.at(s.keeper());
  keeper.pos = Vec2(-51.5, 10);
  s.ball(Vec2(0.5, 0), Vec2(1.5, 0));
  s.step(s.keeper(), "(catch 0)");
  for (int i = 0; i < 3 && s.w().mode == PlayMode::PlayOn; ++i) s.step();
  EXPECT_TRUE(s.announced("corner_kick_r")) << s.texts();
}

}  // namespace
