#include "Stoppage.h"

namespace standin {

namespace {
// clang-format off
const Stoppage::Rule kRules[] = {
    // mode                   wait steps                    follow-up of the other side
    {PlayMode::BackPassL,      Stoppage::kFaultWaitSteps, PlayMode::IndirectFreeKickL},
    {PlayMode::FreeKickFaultL, Stoppage::kFaultWaitSteps, PlayMode::FreeKickL},
    {PlayMode::CatchFaultL,    Stoppage::kFaultWaitSteps, PlayMode::FreeKickL},
};
// clang-format on

// The side named in a stopped mode: 0 for its left variant, 1 for its right.
int namedSide(const Stoppage::Rule& r, PlayMode m) { return m == r.mode ? kLeft : kRight; }
}  // namespace

const Stoppage::Rule* Stoppage::ruleFor(PlayMode mode) {
  for (const Rule& r : kRules)
    if (mode == r.mode || mode == sideMode(r.mode, kRight)) return &r;
  return nullptr;
}

bool Stoppage::stands(const World& w) const { return m_model.currentServer && ruleFor(w.mode) != nullptr; }

bool Stoppage::clockRunning(const World& w) const {
  return w.mode != PlayMode::BeforeKickOff && w.mode != PlayMode::TimeOver && !stands(w);
}

PlayMode Stoppage::followUpAfter(const World& w, int modeSteps) const {
  if (!stands(w)) return PlayMode::Count;
  const Rule& r = *ruleFor(w.mode);
  if (modeSteps < r.waitSteps) return PlayMode::Count;
  return sideMode(r.followUp, 1 - namedSide(r, w.mode));
}

}  // namespace standin
