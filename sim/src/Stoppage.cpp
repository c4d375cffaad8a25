#include "Stoppage.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
using Radius = Stoppage::Radius;
using Clearing = Stoppage::Clearing;
constexpr PlayMode kNone = PlayMode::Count;

// clang-format off
const Stoppage::Rule kRules[] = {
    // mode                    wait steps                 follow-up                    radius                    clearing             indirect in the own penalty area                              a won tackle ends it
    {PlayMode::GoalL,          Stoppage::kAfterGoalSteps, PlayMode::KickOffL,          Radius::KickOffClearance, Clearing::EveryStep, false, kNone,                       Radius::KickOffClearance, false},
    {PlayMode::OffsideL,       Stoppage::kFaultWaitSteps, PlayMode::FreeKickL,         Radius::KickOffClearance, Clearing::LastSteps, false, kNone,                       Radius::KickOffClearance, false},
    {PlayMode::BackPassL,      Stoppage::kFaultWaitSteps, PlayMode::IndirectFreeKickL, Radius::GoalAreaLength,   Clearing::LastSteps, true,  kNone,                       Radius::GoalAreaLength,   false},
    {PlayMode::FreeKickFaultL, Stoppage::kFaultWaitSteps, PlayMode::FreeKickL,         Radius::KickOffClearance, Clearing::LastSteps, false, kNone,                       Radius::KickOffClearance, false},
    {PlayMode::CatchFaultL,    Stoppage::kFaultWaitSteps, PlayMode::FreeKickL,         Radius::KickOffClearance, Clearing::LastSteps, false, kNone,                       Radius::KickOffClearance, true},
    {PlayMode::FoulChargeL,    Stoppage::kFaultWaitSteps, PlayMode::FreeKickL,         Radius::KickOffClearance, Clearing::LastSteps, true,  PlayMode::IndirectFreeKickL, Radius::GoalAreaLength,   false},
};
// clang-format on

// Players are kept within this far outside the field.
constexpr double kFieldMargin = 5.0;
// At most this many passes of clearing, each after a player was moved.
constexpr int kClearPasses = 10;

// The side named in a stopped mode: 0 for its left variant, 1 for its right.
int namedSide(const Stoppage::Rule& r, PlayMode m) { return m == r.mode ? kLeft : kRight; }

// Whether p lies in `side`'s penalty area widened by `margin` on every side.
bool inPenaltyArea(int side, Vec2 p, double margin) {
  const double edge = World::kPitchHalfLength - World::kPenaltyAreaLength - margin;
  const bool inX = side == kLeft ? p.x < -edge : p.x > edge;
  return inX && std::fabs(p.y) < World::kPenaltyAreaHalfWidth + margin &&
         std::fabs(p.x) <= World::kPitchHalfLength + margin;
}

Vec2 keptNearField(Vec2 p) {
  const double hx = World::kPitchHalfLength + kFieldMargin, hy = World::kPitchHalfWidth + kFieldMargin;
  return Vec2(std::max(-hx, std::min(hx, p.x)), std::max(-hy, std::min(hy, p.y)));
}
}  // namespace

const Stoppage::Rule* Stoppage::ruleFor(PlayMode mode) {
  for (const Rule& r : kRules)
    if (mode == r.mode || mode == sideMode(r.mode, kRight)) return &r;
  return nullptr;
}

bool Stoppage::stands(PlayMode mode) const { return m_model.currentServer && ruleFor(mode) != nullptr; }

bool Stoppage::clockRunning(PlayMode mode) const {
  return mode != PlayMode::BeforeKickOff && mode != PlayMode::TimeOver && !stands(mode);
}

Stoppage::StepKind Stoppage::stepKind(PlayMode start) const {
  if (m_model.currentServer && start == PlayMode::BeforeKickOff) return StepKind::TurnsOnly;
  if (m_model.currentServer && start == PlayMode::TimeOver) return StepKind::Idle;
  return clockRunning(start) ? StepKind::Running : StepKind::Standing;
}

bool Stoppage::tackleEndsStop(PlayMode mode) const {
  const Rule* r = ruleFor(mode);
  return stands(mode) && r->tackleEndsStop;
}

PlayMode Stoppage::step(World& w, int modeSteps) const {
  const Rule* r = ruleFor(w.mode);
  if (r == nullptr || !m_model.currentServer) return kNone;
  const int named = namedSide(*r, w.mode);
  // The ball counts as in the area while the ball touches it.
  const bool inArea = r->followUpInArea != kNone && inPenaltyArea(named, w.ball.pos, m_model.ballSize);
  const bool due = r->clearing == Clearing::EveryStep || modeSteps > r->waitSteps - kClearSteps;
  if (due) clearFromBall(w, named, inArea ? r->radiusInArea : r->radius, r->indirect);
  if (modeSteps <= r->waitSteps) return kNone;
  return sideMode(inArea ? r->followUpInArea : r->followUp, 1 - named);
}

void Stoppage::clearFromBall(World& w, int side, Radius radius, bool indirect) const {
  clearPlayers(w, m_physics, side, radius == Radius::GoalAreaLength ? World::kGoalAreaLength : World::kKickOffClearance,
               indirect);
}

void Stoppage::clearPlayers(World& w, const Physics& physics, int side, double radius, bool indirect) {
  const Vec2 ball = w.ball.pos;
  const double goalLine = World::kPitchHalfLength;
  for (int pass = 0; pass < kClearPasses; ++pass) {
    bool moved = false;
    for (PlayerState& p : w.players) {
      if (!p.active || (side >= 0 && p.side != side)) continue;
      const double own = p.side == kLeft ? -1.0 : 1.0;      // sign of x towards the own goal
      if (indirect && p.pos.x * own >= goalLine) continue;  // on or behind the own goal line
      const double r = radius + physics.typeOf(p).playerSize;
      const Vec2 rel = p.pos - ball;
      if (rel.length() >= r) continue;
      const Vec2 dir = rel.length() > 0.01 ? rel.withLength(1.0) : Vec2(own, 0.0);
      Vec2 to = ball + dir * r;
      if (indirect && std::fabs(to.x) > goalLine) to.x = to.x < 0 ? -goalLine : goalLine;
      to = keptNearField(to);
      if (to.dist(p.pos) < 1e-9) continue;
      p.pos = to;
      moved = true;
    }
    if (!moved) break;
  }
}

}  // namespace standin
