/*
 * Judges tackles that won the ball, on the current server's profile only. The caller reports
 * dashes through onDash, and judge uses them with the players' positions to find charges, draws
 * from the shared random generator whether they are seen, and then counts the foul, finds the
 * ball's spot and books the tackler. Dashes and yellow cards are remembered per player index
 * across calls.
 */
#include "FoulReferee.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
// Just outside a line, so that a ball put there lies outside the area.
constexpr double kOutside = 1e-10;

double signOf(double v) { return v < 0 ? -1.0 : 1.0; }
// The sign of x in the half of `side`.
double ownHalf(int side) { return side == kLeft ? -1.0 : 1.0; }

// Whether p lies in the area of `side`'s goal reaching `length` into the
// field and `halfWidth` to each side of the goal's axis, each widened by
// `margin`.
bool inArea(int side, Vec2 p, double length, double halfWidth, double margin = 0) {
  // Multiplying x by the side's sign turns both halves into one case: for the left side x -50
  // becomes 50. There is no upper bound at the goal line, so points are passed through keptInField
  // first.
  return p.x * ownHalf(side) > World::kPitchHalfLength - length - margin && std::fabs(p.y) < halfWidth + margin;
}

Vec2 keptInField(Vec2 p) {
  return Vec2(std::max(-World::kPitchHalfLength, std::min(World::kPitchHalfLength, p.x)),
              std::max(-World::kPitchHalfWidth, std::min(World::kPitchHalfWidth, p.y)));
}
}  // namespace

FoulReferee::FoulReferee(const Model& model, const Physics& physics, Rng& rng)
    : m_model(model), m_physics(physics), m_rng(rng) {
  // Zero would not do here: in step 1 it would pass for a dash made in step 0.
  m_lastDash.fill(kNever);
}

void FoulReferee::onDash(int playerIndex, int step) {
  if (playerIndex >= 0 && playerIndex < kPlayers) m_lastDash[static_cast<std::size_t>(playerIndex)] = step;
}

// A dash in this step or the one before counts. The index is not checked here, unlike in onDash.
bool FoulReferee::dashedLately(int playerIndex, int step) const {
  return m_lastDash[static_cast<std::size_t>(playerIndex)] >= step - 1;
}

bool FoulReferee::keepsFoulFlag(const World& w, int tacklerIndex) const {
  if (!m_model.currentServer) return false;
  const int side = w.players[static_cast<std::size_t>(tacklerIndex)].side;
  return std::any_of(w.players.begin(), w.players.end(), [&](const PlayerState& p) {
    return p.active && p.side != side && m_physics.isKickable(p, w.ball);
  });
}

bool FoulReferee::standsCharged(const PlayerState& tackler, const PlayerState& p, const Ball& b) const {
  const Vec2 toBall = b.pos - tackler.pos;
  const double line = toBall.dirDeg();
  // Turns the line to the ball onto the x axis, so rel.x is the way towards the ball and rel.y the
  // distance beside the line. With the ball at (0, 2) from the tackler, a player at (0.2, 1) gets
  // rel.x 1 and a sideways distance of 0.2.
  const Vec2 rel = (p.pos - tackler.pos).rotated(-line);
  const double sizes = m_physics.typeOf(p).playerSize + m_physics.typeOf(tackler).playerSize;
  return rel.length() <= toBall.length() && rel.x >= 0 && std::fabs(rel.y) <= sizes &&
         std::fabs(normDeg(p.body - line)) <= 90.0;
}

FoulReferee::Call FoulReferee::judge(World& w, int tacklerIndex, bool foulFlag, int step) {
  Call call;
  if (!m_model.currentServer) return call;
  const PlayerState& tackler = w.players[static_cast<std::size_t>(tacklerIndex)];
  const double detect = m_physics.typeOf(tackler).foulDetectProbability;
  bool foul = false, yellow = false, red = false;
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    PlayerState& p = w.players[i];
    // Only active opponents who have the ball kickable can be fouled, with or without the foul
    // flag.
    if (!p.active || p.side == tackler.side || !m_physics.isKickable(p, w.ball)) continue;
    bool seen = false;  // the intentional foul, seen whatever the charge's place
    if (foulFlag) {
      // Set before the draw, so the opponent is frozen even when the referee does not see the
      // foul.
      p.foulChargeExpires = m_model.foulCycles;
      seen = m_rng.chance(detect);
      foul = foul || seen;
    }
    // Without a charge, a seen intentional foul stays a foul with no card.
    if (!dashedLately(static_cast<int>(i), step) || !standsCharged(tackler, p, w.ball)) continue;
    if (foulFlag) {
      yellow = yellow || seen;
      // The flag makes a seen charge at least a yellow card, and redCardProbability decides on
      // red; without the flag the same probability decides on yellow instead.
      red = red || (seen && m_rng.chance(m_model.redCardProbability));
    } else if (m_rng.chance(detect)) {
      foul = true;
      yellow = yellow || m_rng.chance(m_model.redCardProbability);
    }
  }
  if (!foul && !yellow && !red) return call;
  call.foul = true;
  // One per call, however many opponents were fouled.
  ++w.players[static_cast<std::size_t>(tacklerIndex)].foulsCalled;  // the tackler's foul count
  call.mode = sideMode(PlayMode::FoulChargeL, tackler.side);
  call.spot = foulSpot(tackler.side, tackler.pos);
  if (red || yellow) book(w, tacklerIndex, red, call.cards);
  return call;
}

void FoulReferee::book(World& w, int playerIndex, bool red, std::vector<std::string>& cards) {
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  const std::string who = std::string(1, sideLetter(p.side)) + "_" + std::to_string(p.unum);
  if (!red) {
    cards.push_back("yellow_card_" + who);
    // A second yellow turns red here and runs on into the sending-off, so both texts are added,
    // the yellow first. A direct red skips the yellow count.
    red = ++m_yellowCards[static_cast<std::size_t>(playerIndex)] >= 2;
  }
  if (!red) return;
  cards.push_back("red_card_" + who);
  sendOff(w, playerIndex);
}

void FoulReferee::sendOff(World& w, int playerIndex) {
  PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  p.active = false;  // he leaves the field
  p.sentOff = true;
}

// The order matters: the goal areas only shift x, and a point on the fouled side's goal area line
// still lies in its penalty area, so it goes on to the corner. If that area starts at x 36 with
// half width 20.16, a foul by the left side at (50, 5) ends just outside (36, 20.16).
Vec2 FoulReferee::foulSpot(int tacklerSide, Vec2 pos) {
  Vec2 p = keptInField(pos);
  for (const int side : {kLeft, kRight})
    if (inArea(side, p, World::kGoalAreaLength, World::kGoalAreaHalfWidth))
      p.x = ownHalf(side) * (World::kPitchHalfLength - World::kGoalAreaLength);
  // The sides are 0 and 1, so this gives the other one.
  const int fouled = 1 - tacklerSide;
  if (inArea(fouled, p, World::kPenaltyAreaLength, World::kPenaltyAreaHalfWidth))
    p = Vec2(ownHalf(fouled) * (World::kPitchHalfLength - World::kPenaltyAreaLength - kOutside),
             signOf(p.y) * (World::kPenaltyAreaHalfWidth + kOutside));
  return p;
}

}  // namespace standin
