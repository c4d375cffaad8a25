// The referee's back-pass and catch-fault calls at the goalkeeper's catch:
// who counts as the last kicker and the one before him, what clears them,
// and the exceptions, on both profiles. The scenes drive the referee of
// one match directly, without the network or the players' commands.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CatchReferee.h"
#include "Match.h"
#include "Settings.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

using namespace standin;

namespace {

Settings settingsFor(bool current) {
  Settings s;
  if (current) {
    std::string err;
    EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
  }
  for (const char* key : {"ball_rand", "player_rand", "kick_rand"}) s.params.emplace_back(key, "0");
  return s;
}

// The players of a scene: 'G' the left goalkeeper, 'T' and 'U' his
// teammates, 'O' an opponent. They stand apart from the ball, so that the
// movement of a step brings nobody's body to it.
struct Cast {
  std::map<char, int> who;
  void place(World& w, const std::map<char, int>& indices) {
    who = indices;
    const std::map<char, Vec2> spots = {{'G', Vec2(-46, 0)}, {'T', Vec2(-40, 5)}, {'U', Vec2(-40, -5)},
                                        {'O', Vec2(-30, 0)}};
    for (const auto& [name, index] : who) w.players[static_cast<std::size_t>(index)].pos = spots.at(name);
  }
};

// A step's touches, before the goalkeeper's catch: "kT" a kick (or won
// tackle) of T, "bO" the ball meeting O's body, "c" a catch of the
// goalkeeper, "p" a failed catch of his (the ball punched away) with
// nothing called, "m" a set play (a kick-in of the other side) and then
// play on.
std::vector<std::string> tokens(const char* step) {
  std::istringstream in(step);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// One match with players placed by hand, its referee driven directly.
class Scene {
 public:
  explicit Scene(bool current) : m_settings(settingsFor(current)), m_match(m_settings, paramsFor(m_settings)) {
    std::map<char, int> indices;
    indices['G'] = m_match.placeNewPlayer(kLeft, 1, true);
    indices['T'] = m_match.placeNewPlayer(kLeft, 2, false);
    indices['U'] = m_match.placeNewPlayer(kLeft, 3, false);
    indices['O'] = m_match.placeNewPlayer(kRight, 2, false);
    m_cast.place(w(), indices);
    ref().changeMode(w(), PlayMode::PlayOn);
    ball();
  }

  World& w() { return m_match.world; }
  Referee& ref() { return m_match.referee; }
  int keeper() const { return m_cast.who.at('G'); }

  void touch(const std::string& t) {
    if (t == "c") {
      EXPECT_TRUE(ref().onCatch(w(), keeper())) << "the catch before the last one was called";
    } else if (t == "p") {
      ref().onBallPunched(w(), keeper());
      EXPECT_EQ(w().mode, PlayMode::PlayOn) << "the punch was called";
    } else if (t == "m") {
      ref().changeMode(w(), PlayMode::KickInR);
      ref().changeMode(w(), PlayMode::PlayOn);
    } else if (t.size() == 2 && t[0] == 'k') {
      ref().onTouch(w(), m_cast.who.at(t[1]));
    } else if (t.size() == 2 && t[0] == 'b') {
      ref().onBallContacts(w(), {m_cast.who.at(t[1])});
    } else {
      ADD_FAILURE() << "no such touch: " << t;
    }
  }
  void endStep() {
    m_match.advance();
    ball();
  }
  // The ball lies still in the goalkeeper's penalty area.
  void ball() {
    if (ref().holder() >= 0) return;
    w().ball.pos = Vec2(-45, 0);
    w().ball.vel = Vec2();
  }

 private:
  Settings m_settings;
  Match m_match;
  Cast m_cast;
};

// clang-format off
struct TouchCase {
  const char* name;
  std::vector<const char*> steps;  // the touches of each step; the catch follows those of the last
  bool classicBackPass;
  bool currentBackPass;
};
const TouchCase kTouchCases[] = {
    {"a teammate's kick, caught later", {"kT", ""}, true, true},
    {"an opponent's kick, caught later", {"kO", ""}, false, false},
    {"the touches are the step's own: an opponent's kick, a teammate's in the next step", {"kO", "kT", ""}, true, true},
    {"the same kicker again renews only the time: his second kick falls in the catch's step", {"kO", "kT", "kT"}, false, false},
    {"a teammate's kick after a teammate's, in the catch's step", {"kU", "kT"}, true, true},
    {"both teams kick in one step, the opponent first", {"kO kT", ""}, true, false},
    {"both teams kick in one step, the teammate first, then the goalkeeper's kick", {"kT kO", "kG", ""}, false, true},
    {"an opponent's body meets the ball in the step of a teammate's kick", {"kT bO", ""}, true, false},
    {"an opponent's body meets the ball before a teammate's kick in that step", {"bO kT", ""}, true, false},
    {"a body contact records no kicker: a teammate's after an opponent's kick", {"kO", "bT", ""}, false, false},
    {"a body contact records no kicker: an opponent's a step after a teammate's kick", {"kT", "bO", ""}, true, true},
    {"a set play between a teammate's kick and the catch", {"kT", "m", ""}, true, false},
    {"the goalkeeper's touch counts first: an opponent's body contact in the catch's step", {"kT", "bO"}, true, false},
    {"the goalkeeper's kick after an opponent's", {"kO", "kG", ""}, false, false},
    {"the goalkeeper's kick after a teammate's", {"kT", "kG", ""}, true, true},
    {"the goalkeeper's kick with no kicker before it", {"kG", ""}, false, true},
    {"a teammate's kick in the catch's step, nobody's before it", {"kT"}, false, false},
    {"a teammate's kick in the catch's step, an opponent's before it", {"kO", "kT"}, false, false},
    {"the goalkeeper's kick in the catch's step, nobody's before it", {"kG"}, false, false},
    {"after a catch nobody has kicked: the goalkeeper's free kick, caught again", {"kT c", "kG", ""}, false, true},
    {"after a catch nobody has kicked: an opponent's kick before it", {"kO c", "kG", ""}, false, true},
    {"after a punch nobody has kicked: an opponent's kick before it", {"kO", "p", "kG", ""}, false, true},
};
// clang-format on

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchTest, TheCatchIsABackPassAsTheProfilesRuleSays) {
  const TouchCase& c = GetParam();
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "current" : "classic");
    Scene s(current);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      for (const std::string& t : tokens(c.steps[i])) s.touch(t);
      if (i + 1 < c.steps.size()) s.endStep();
    }
    const bool backPass = current ? c.currentBackPass : c.classicBackPass;
    EXPECT_EQ(s.ref().onCatch(s.w(), s.keeper()), !backPass);
    EXPECT_EQ(s.w().mode, backPass ? PlayMode::BackPassL : PlayMode::FreeKickL);
  }
}

INSTANTIATE_TEST_SUITE_P(CatchRefereeTest, TouchTest, ::testing::ValuesIn(kTouchCases));

// ---------------------------------------------------------------------------
// A catch that fails (the ball punched away) on the current server's
// profile: the same calls, except that a teammate's kick in the catch's
// own step is never a back pass.

// clang-format off
struct PunchCase {
  const char* name;
  std::vector<const char*> steps;  // "kX" kicks, "bX" body contacts; the punch follows the last step's
  Vec2 ball;
  CatchReferee::Call call;
};
const PunchCase kPunchCases[] = {
    {"a teammate's kick, punched later", {"kT", ""}, Vec2(-45, 0), CatchReferee::Call::BackPass},
    {"an opponent's kick, punched later", {"kO", ""}, Vec2(-45, 0), CatchReferee::Call::None},
    {"a teammate's kick in the punch's step", {"kT"}, Vec2(-45, 0), CatchReferee::Call::None},
    {"a teammate's kick after a teammate's, in the punch's step", {"kU", "kT"}, Vec2(-45, 0), CatchReferee::Call::None},
    {"the goalkeeper's kick with no kicker before it", {"kG", ""}, Vec2(-45, 0), CatchReferee::Call::BackPass},
    {"the goalkeeper's kick after an opponent's", {"kO", "kG", ""}, Vec2(-45, 0), CatchReferee::Call::None},
    {"the goalkeeper's touch counts first", {"kT", "bO"}, Vec2(-45, 0), CatchReferee::Call::None},
    {"a ball outside the penalty area", {"kO", ""}, Vec2(-35, 0), CatchReferee::Call::CatchFault},
};
// clang-format on

void PrintTo(const PunchCase& c, std::ostream* os) { *os << c.name; }

class PunchTest : public ::testing::TestWithParam<PunchCase> {};

TEST_P(PunchTest, AFailedCatchIsCalledAsTheCurrentServerCallsIt) {
  const PunchCase& c = GetParam();
  const Settings settings = settingsFor(true);
  const Params params = paramsFor(settings);
  const Model model = Model::from(params, true);
  CatchReferee referee(model);
  World w;
  std::map<char, int> who = {{'G', World::index(kLeft, 1)}, {'T', World::index(kLeft, 2)},
                             {'U', World::index(kLeft, 3)}, {'O', World::index(kRight, 2)}};
  for (const auto& [name, index] : who) {
    PlayerState& p = w.players[static_cast<std::size_t>(index)];
    p.active = true;
    p.side = name == 'O' ? kRight : kLeft;
    p.goalie = name == 'G';
  }
  w.mode = PlayMode::PlayOn;
  w.ball.pos = c.ball;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    for (const std::string& t : tokens(c.steps[i])) {
      ASSERT_EQ(t.size(), 2u) << t;
      if (t[0] == 'k')
        referee.onKick(w, who.at(t[1]));
      else
        referee.onBodyContact(w, who.at(t[1]));
    }
    if (i + 1 < c.steps.size()) referee.endStep();
  }
  EXPECT_EQ(referee.callAtPunch(w, who.at('G')), c.call);
}

INSTANTIATE_TEST_SUITE_P(CatchRefereeTest, PunchTest, ::testing::ValuesIn(kPunchCases));

}  // namespace
