// The current server's fouls: which won tackles are charges, how the
// referee sees them, the tackle's foul flag, the cards, where the ball is
// put and the free kick after the stop. The scenes drive the player
// commands, the physics and the referee of one match directly, without the
// network; the noise is switched off.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Admission.h"
#include "ClientTable.h"
#include "FoulReferee.h"
#include "Match.h"
#include "PlayerCommands.h"
#include "RefereeScene.h"
#include "Settings.h"
#include "UdpSocket.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

using namespace standin;

namespace {

using Extra = std::vector<std::pair<std::string, std::string>>;

// One match with players placed by hand, stepped like the server steps it.
// The tackle exponents are made so large that a tackle at a ball within
// reach always wins it, and the referee sees every foul unless a case says
// otherwise.
class Scene : public RefereeScene {
 public:
  explicit Scene(bool current, const Extra& extra = {}) : RefereeScene(current, withSureTackles(extra)) {}

  void playOn() { mode(PlayMode::PlayOn); }
  // In play on, tackler at (0, 0) tackles with the foul flag the dashing
  // opponent just ahead of him, the ball past the opponent: a foul the
  // referee calls with a card.
  void foulFromBehind(int tackler, int opp) {
    playOn();
    for (const int i : {tackler, opp}) at(i).vel = Vec2();
    at(tackler).pos = Vec2(0, 0);
    at(opp).pos = Vec2(0.75, 0);
    at(opp).foulChargeExpires = 0;
    ball(Vec2(1.2, 0));
    ref().onDash(opp);
    step({{tackler, "(tackle 100 true)"}});
  }
  bool tackleWon() const {
    const std::vector<PlayerEvent>& events = w().events;
    return std::any_of(events.begin(), events.end(),
                       [](const PlayerEvent& e) { return e.kind == PlayerEvent::Kind::Tackle && e.won; });
  }

 private:
  static Extra withSureTackles(const Extra& extra) {
    Extra all = {{"tackle_exponent", "100"}, {"foul_exponent", "100"}, {"foul_detect_probability", "1"}};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }
};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + " ";
  return out;
}

constexpr int kNoDash = -1;

// ---------------------------------------------------------------------------
// The charge: the tackler (left 2) stands at the origin facing along +x and
// tackles; one opponent (right 5) stands near the ball. No two bodies
// overlap, so that nobody is moved before the tackle.

struct ChargeCase {
  const char* name;
  Vec2 ball;
  Vec2 opponent;
  double opponentBody;
  int dashedStepsAgo;  // 0: in the tackle's step, before it; kNoDash: never
  bool foul;
  double tacklerBody = 0;
  const char* detect = "1";  // foul_detect_probability
};

// clang-format off
const ChargeCase kChargeCases[] = {
    {"between the tackler and the ball, facing away, dashed in the last step", {1.2, 0}, {0.75, 0}, 0, 1, true},
    {"dashed in the tackle's step", {1.2, 0}, {0.75, 0}, 0, 0, true},
    {"dashed two steps before", {1.2, 0}, {0.75, 0}, 0, 2, false},
    {"never dashed", {1.2, 0}, {0.75, 0}, 0, kNoDash, false},
    {"farther from the tackler than the ball", {1.2, 0}, {1.5, 0}, 0, 1, false},
    {"behind the tackler along the line to the ball", {0.7, 0}, {-0.1, 0.592}, 0, 1, false},
    {"sideways within both players' sizes", {1.2, 0}, {0.6, 0.55}, 0, 1, true},
    {"sideways beyond both players' sizes", {1.2, 0}, {0.6, 0.65}, 0, 1, false},
    {"facing 89 degrees off the line to the ball", {1.2, 0}, {0.75, 0}, 89, 1, true},
    {"facing 91 degrees off the line to the ball", {1.2, 0}, {0.75, 0}, -91, 1, false},
    {"facing the tackler", {1.2, 0}, {0.75, 0}, 180, 1, false},
    {"the line to the ball turned: the ball up the field", {0, 1.2}, {0, 0.75}, 90, 1, true, 90},
    {"the ball not kickable for the opponent", {1.75, 0}, {0.62, 0}, 0, 1, false},
    {"the tackle misses the ball (behind the tackler's body)", {1.2, 0}, {0.75, 0}, 0, 1, false, 180},
    {"the referee does not see it (probability 0)", {1.2, 0}, {0.75, 0}, 0, 1, false, 0, "0"},
};
// clang-format on

TEST(FoulRefereeTest, AWonTackleIsACallableChargeOnlyInTheChargesPlace) {
  for (const ChargeCase& c : kChargeCases) {
    SCOPED_TRACE(c.name);
    Scene s(true, {{"foul_detect_probability", c.detect}});
    const int tackler = s.put(kLeft, 2, Vec2(0, 0), c.tacklerBody);
    const int opp = s.put(kRight, 5, c.opponent, c.opponentBody);
    s.playOn();
    s.ball(c.ball);
    for (int ago = std::max(c.dashedStepsAgo, 0); ago > 0; --ago) {
      if (ago == c.dashedStepsAgo) s.ref().onDash(opp);
      s.step();
    }
    if (c.dashedStepsAgo == 0) s.ref().onDash(opp);
    s.ball(c.ball);
    s.step({{tackler, "(tackle 100)"}});
    const std::vector<std::string> texts = s.announced();
    EXPECT_EQ(s.tackleWon(), c.ball.rotated(-c.tacklerBody).x > 0);
    EXPECT_EQ(contains(texts, "foul_charge_l"), c.foul) << joined(texts);
    EXPECT_EQ(s.w().mode, c.foul ? PlayMode::FoulChargeL : PlayMode::PlayOn) << playModeText(s.w().mode);
    EXPECT_FALSE(contains(texts, "yellow_card_l_2")) << "a plain charge earns no card: " << joined(texts);
    EXPECT_EQ(s.at(tackler).foulsCalled, c.foul ? 1 : 0);
  }
}

TEST(FoulRefereeTest, TheClassicProfileCallsNoFoul) {
  Scene s(false);
  const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
  const int opp = s.put(kRight, 5, Vec2(0.75, 0), 0);
  s.playOn();
  s.ball(Vec2(1.2, 0));
  s.ref().onDash(opp);
  s.step({{tackler, "(tackle 100 true)"}});
  EXPECT_TRUE(s.tackleWon());
  EXPECT_EQ(s.announced(), std::vector<std::string>());
  EXPECT_EQ(s.w().mode, PlayMode::PlayOn);
  EXPECT_EQ(s.at(opp).foulChargeExpires, 0);
  EXPECT_EQ(s.at(tackler).foulsCalled, 0);
}

// The tackler's type's foul_detect_probability (0.5 by default) is the
// share of charges the referee sees.
TEST(FoulRefereeTest, TheRefereeSeesAboutHalfTheCharges) {
  Scene s(true, {{"foul_detect_probability", "0.5"}});
  const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
  const int opp = s.put(kRight, 5, Vec2(0.75, 0), 0);
  ASSERT_DOUBLE_EQ(s.physics().typeOf(s.at(tackler)).foulDetectProbability, 0.5);
  const int kTrials = 400;
  int called = 0;
  for (int i = 0; i < kTrials; ++i) {
    s.playOn();
    for (const int i : {tackler, opp}) s.at(i).vel = Vec2();
    s.at(tackler).pos = Vec2(0, 0);
    s.at(tackler).tackleExpires = 0;
    s.at(opp).pos = Vec2(0.75, 0);
    s.ball(Vec2(1.2, 0));
    s.ref().onDash(opp);
    s.step({{tackler, "(tackle 100)"}});
    ASSERT_TRUE(s.tackleWon()) << i;
    called += contains(s.announced(), "foul_charge_l") ? 1 : 0;
  }
  EXPECT_GT(called, kTrials * 2 / 5);
  EXPECT_LT(called, kTrials * 3 / 5);
}

// ---------------------------------------------------------------------------
// The foul flag of "(tackle POWER BOOL)".

struct FlagCase {
  const char* name;
  const char* command;
  bool opponentKickable;  // else the opponent stands 5 m away
  bool chargePlace;       // the opponent stands as a charge needs (else he faces the tackler)
  const char* detect;
  const char* redCard;  // red_card_probability
  std::vector<std::string> texts;
  int chargedFrozen;  // steps the opponent stays frozen after the tackle's step
  int tacklerFrozen;  // the tackler's tackle expiry after the tackle's step
};

// clang-format off
const FlagCase kFlagCases[] = {
    {"an intentional foul seen in a charge's place: yellow card", "(tackle 100 true)", true, true, "1", "0",
     {"yellow_card_l_2", "foul_charge_l"}, 4, 0},
    {"an intentional foul seen elsewhere: a foul without a card", "(tackle 100 true)", true, false, "1", "0",
     {"foul_charge_l"}, 4, 0},
    {"an intentional foul not seen: the opponent is charged all the same", "(tackle 100 true)", true, true, "0",
     "0", {}, 4, 0},
    {"the flag as on", "(tackle 100 on)", true, false, "1", "0", {"foul_charge_l"}, 4, 0},
    {"the flag false", "(tackle 100 false)", true, false, "1", "0", {}, 0, 9},
    {"no opponent with the ball kickable: the flag is dropped", "(tackle 100 true)", false, false, "1", "0", {}, 0,
     9},
    {"an intentional foul seen in a charge's place, red_card_probability 1", "(tackle 100 true)", true, true, "1",
     "1", {"red_card_l_2", "foul_charge_l"}, 4, 0},
    {"a plain charge with red_card_probability 1: a yellow card", "(tackle 100)", true, true, "1", "1",
     {"yellow_card_l_2", "foul_charge_l"}, 0, 9},
};
// clang-format on

TEST(FoulRefereeTest, TheFoulFlagChargesTheOpponentsWithTheBallAndIsCautioned) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.name);
    Scene s(true, {{"foul_detect_probability", c.detect}, {"red_card_probability", c.redCard}});
    const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
    const int opp = s.put(kRight, 5, c.opponentKickable ? Vec2(0.75, 0) : Vec2(0.75, 5), c.chargePlace ? 0 : 180);
    s.playOn();
    s.ball(Vec2(1.2, 0));
    s.ref().onDash(opp);
    s.step({{tackler, c.command}});
    EXPECT_TRUE(s.tackleWon());
    EXPECT_EQ(s.announced(), c.texts);
    EXPECT_EQ(s.at(opp).foulChargeExpires, c.chargedFrozen);
    EXPECT_EQ(s.at(tackler).tackleExpires, c.tacklerFrozen);
    const bool sentOff = contains(c.texts, "red_card_l_2");
    EXPECT_EQ(s.at(tackler).active, !sentOff);
    EXPECT_EQ(s.at(tackler).foulsCalled, contains(c.texts, "foul_charge_l") ? 1 : 0);
    // a charged player's body commands are not carried out while he is frozen
    const int dashes = s.at(opp).counters.dash;
    s.step({{opp, "(dash 50)"}});
    EXPECT_EQ(s.at(opp).counters.dash, dashes + (c.chargedFrozen > 0 ? 0 : 1));
  }
}

TEST(FoulRefereeTest, TheFoulFlagTakesTheFoulExponent) {
  Scene s(true, {{"tackle_exponent", "6"}, {"foul_exponent", "10"}});
  const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
  s.ball(Vec2(1.0, 0));  // half the tackle distance ahead
  EXPECT_NEAR(s.physics().tackleProbability(s.at(tackler), s.w().ball), 1 - std::pow(0.5, 6), 1e-12);
  EXPECT_NEAR(s.physics().tackleProbability(s.at(tackler), s.w().ball, true), 1 - std::pow(0.5, 10), 1e-12);
}

// A player's second yellow card is a red one: he leaves the field.
TEST(FoulRefereeTest, TheSecondYellowCardSendsThePlayerOff) {
  Scene s(true);
  const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
  const int opp = s.put(kRight, 5, Vec2(0.75, 0), 0);
  const std::vector<std::vector<std::string>> expected = {{"yellow_card_l_2", "foul_charge_l"},
                                                          {"yellow_card_l_2", "red_card_l_2", "foul_charge_l"}};
  for (const std::vector<std::string>& texts : expected) {
    s.foulFromBehind(tackler, opp);
    EXPECT_EQ(s.announced(), texts);
  }
  EXPECT_EQ(s.at(tackler).foulsCalled, 2);  // one for each called foul
  EXPECT_FALSE(s.at(tackler).active);
  EXPECT_TRUE(s.at(tackler).sentOff) << "his place could be taken again";
  const int tackles = s.at(tackler).counters.tackle;
  s.step({{tackler, "(tackle 100)"}});
  EXPECT_EQ(s.at(tackler).counters.tackle, tackles) << "a player sent off still plays";
}

// The place of a player sent off stays empty, also once his client has
// said goodbye: a new client of his team gets another free number, or,
// with ten players on the field, "(error no_more_team_or_player_or_goalie)".
TEST(FoulRefereeTest, ThePlaceOfAPlayerSentOffIsNotTakenAgain) {
  struct Case {
    const char* name;
    int lastTeammate;  // his teammates are 1 and 3 to this number
    std::string reply;
  };
  const Case cases[] = {
      {"a place free after his", 10, "(init l 11 "},
      {"ten players on the field", 11, "(error no_more_team_or_player_or_goalie)"},
  };
  for (const Case& c : cases) {
    Scene s(true);
    s.w().teams[0].name = "Left";
    s.w().teams[1].name = "Right";
    const int tackler = s.put(kLeft, 2, Vec2(0, 0), 0);
    const int opp = s.put(kRight, 5, Vec2(0.75, 0), 0);
    for (int n = 1; n <= c.lastTeammate; ++n)
      if (n != 2) s.put(kLeft, n, Vec2(-40, -30 + 5 * n));
    for (int card = 0; card < 2; ++card) {
      s.foulFromBehind(tackler, opp);
    }
    ASSERT_TRUE(s.at(tackler).sentOff) << c.name << ": " << joined(s.announced());
    s.step({{tackler, "(bye)"}});
    ASSERT_EQ(s.clients().byPlayer(tackler), nullptr) << c.name;

    std::string err;
    UdpSocket port;
    UdpSocket newcomer;
    ASSERT_TRUE(port.open(0, err) && newcomer.open(0, err)) << err;
    const Address from{htonl(INADDR_LOOPBACK), htons(static_cast<std::uint16_t>(newcomer.port()))};
    Admission(s.match(), s.clients()).player(port, from, "(init Left (version 19))");
    s.clients().flushAll();
    pollfd p{newcomer.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << c.name << ": no answer";
    std::string text;
    Address replyFrom;
    ASSERT_TRUE(newcomer.receive(text, replyFrom));
    EXPECT_EQ(text.rfind(c.reply, 0), 0u) << c.name << ": " << text;
    EXPECT_FALSE(s.at(tackler).active) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Where the ball goes, and the free kick after the stop.

constexpr double kIn = 36.0 - 1e-10, kWide = 20.16 + 1e-10;

struct SpotCase {
  const char* name;
  int tacklerSide;
  Vec2 tackler;
  Vec2 spot;
  PlayMode next;  // after the stop
};

// clang-format off
const SpotCase kSpotCases[] = {
    {"midfield: at the tackler", kLeft, {10, 5}, {10, 5}, PlayMode::FreeKickR},
    {"midfield, right tackler", kRight, {-10, -5}, {-10, -5}, PlayMode::FreeKickL},
    {"beyond the side line: kept in the field", kLeft, {-20, 34.4}, {-20, 34}, PlayMode::FreeKickR},
    {"in the own goal area: onto its front line, an indirect free kick", kLeft, {-50, 3}, {-47, 3},
     PlayMode::IndirectFreeKickR},
    {"in the own penalty area: an indirect free kick", kLeft, {-40, 10}, {-40, 10}, PlayMode::IndirectFreeKickR},
    {"in the own penalty area, right tackler", kRight, {45, -15}, {45, -15}, PlayMode::IndirectFreeKickL},
    {"in the fouled side's penalty area: out to its corner", kLeft, {40, 10}, {kIn, kWide}, PlayMode::FreeKickR},
    {"in the fouled side's goal area: out to its corner", kLeft, {50, -3}, {kIn, -kWide}, PlayMode::FreeKickR},
    {"in the fouled side's penalty area, right tackler", kRight, {-40, -10}, {-kIn, -kWide}, PlayMode::FreeKickL},
    {"just outside the own penalty area, within a ball's size", kLeft, {-35.95, 0}, {-35.95, 0},
     PlayMode::IndirectFreeKickR},
    {"outside the own penalty area by more than a ball's size", kLeft, {-35.9, 0}, {-35.9, 0}, PlayMode::FreeKickR},
};
// clang-format on

TEST(FoulRefereeTest, TheBallGoesToTheTacklerOutOfTheGoalAreasAndTheFouledSidesPenaltyArea) {
  for (const SpotCase& c : kSpotCases) {
    SCOPED_TRACE(c.name);
    const Vec2 spot = FoulReferee::foulSpot(c.tacklerSide, c.tackler);
    EXPECT_DOUBLE_EQ(spot.x, c.spot.x);
    EXPECT_DOUBLE_EQ(spot.y, c.spot.y);
  }
}

TEST(FoulRefereeTest, AfterThe30StepStopTheFouledSideHasAFreeKickIndirectInTheOffendersPenaltyArea) {
  for (const SpotCase& c : kSpotCases) {
    SCOPED_TRACE(c.name);
    Scene s(true);
    const double dir = c.tacklerSide == kLeft ? 0 : 180;  // the tackler's line to the ball
    const int tackler = s.put(c.tacklerSide, 2, c.tackler, dir);
    const int opp = s.put(1 - c.tacklerSide, 5, c.tackler + Vec2::polar(0.75, dir), dir);
    s.playOn();
    s.ball(c.tackler + Vec2::polar(1.2, dir));
    s.ref().onDash(opp);
    const int time = s.w().time;
    s.ref().onTackle(s.w(), tackler, false);  // the tackle won the ball
    const PlayMode foul = sideMode(PlayMode::FoulChargeL, c.tacklerSide);
    ASSERT_EQ(s.w().mode, foul);
    EXPECT_EQ(s.announced(), std::vector<std::string>{playModeText(foul)});
    EXPECT_DOUBLE_EQ(s.w().ball.pos.x, c.spot.x);
    EXPECT_DOUBLE_EQ(s.w().ball.pos.y, c.spot.y);
    for (const int i : {tackler, opp}) s.at(i).pos += Vec2::polar(3, dir + 90);  // off the ball
    EXPECT_FALSE(s.ref().mayKick(s.w(), kLeft));
    EXPECT_FALSE(s.ref().mayKick(s.w(), kRight));
    // The clock stands for the wait; the free kick comes in the step after.
    for (int i = 1; i <= Referee::kFaultWaitSteps; ++i) {
      s.step();
      ASSERT_EQ(s.w().mode, foul) << "step " << i;
      EXPECT_EQ(s.w().time, time) << "step " << i << ": the clock runs";
    }
    s.step();
    EXPECT_EQ(s.w().mode, c.next) << playModeText(s.w().mode);
    EXPECT_EQ(s.announced(), std::vector<std::string>{playModeText(c.next)});
  }
}

}  // namespace
