/*
 * Puts together a match and carries it through the part of a step that follows the players'
 * commands. The parameter table is made first by paramsFor, and the constructor derives the model
 * and all that acts on the world from it. In each step the referee decides from the play mode what
 * kind of step it is, the physics moves the world accordingly, and the referee then looks at the
 * result and may change the mode. The clock depends on both the kind of step and that change.
 */
#include "Match.h"

#include <algorithm>
#include <cmath>

namespace standin {

Params paramsFor(const Settings& s) {
  Params p;
  p.announceCurrentServerKeys(s.currentServer);
  p.set("port", s.port);
  p.set("coach_port", s.coachPort);
  p.set("olcoach_port", s.olcoachPort);
  p.set("simulator_step", s.stepMs);
  p.set("synch_mode", s.sync ? 1 : 0);
  p.set("fullstate_l", s.fullstateL ? 1 : 0);
  p.set("fullstate_r", s.fullstateR ? 1 : 0);
  p.set("player_types", s.playerTypes);
  // Cycles turned into whole seconds: 3000 cycles of 100 ms give 300. The referee is given the
  // cycles themselves, so this rounding does not change the length of a half there.
  p.set("half_time", std::lround(s.halfTimeCycles * s.stepMs / 1000.0));
  // The timing parameters follow the step, so that a shortened step keeps
  // the pattern of visual and body senses per cycle.
  p.set("send_step", std::max(1L, std::lround(150.0 * s.stepMs / 100.0)));
  // With a step of 10 ms this and send_vi_step are 10 and send_step is 15, the same ratio as 100
  // to 150.
  p.set("sense_body_step", s.stepMs);
  p.set("send_vi_step", s.stepMs);
  // Comes last so that a parameter given by name wins over the values set above. Those were worked
  // out from the settings and are not worked out again.
  for (const auto& kv : s.params) {
    std::string err;
    p.setText(kv.first, kv.second, err);
  }
  return p;
}

// Members are built in the order Match.h declares them, whatever the order here. The model must
// precede those that take it, and the generator and the types must precede the physics.
Match::Match(const Settings& s, const Params& p)
    : settings(s),
      params(p),
      model(Model::from(params, s.currentServer)),
      rng(s.seed),
      types(params, s.playerTypes, rng, s.currentServer ? TypeRules::CurrentServer : TypeRules::Classic),
      field(model.goalWidth),
      physics(model, types, rng),
      referee(model, physics, rng, s.halfTimeCycles, s.halves),
      vision(model, field, s.currentServer),
      audio(model, rng) {}

// The server message, the player message, then one per type in order of its id.
std::vector<std::string> Match::parameterMessages(double clientVersion) const {
  std::vector<std::string> out;
  out.push_back(params.message(ParamGroup::Server, clientVersion));
  out.push_back(params.message(ParamGroup::Player, clientVersion));
  for (int i = 0; i < types.size(); ++i) out.push_back(types.message(i));
  return out;
}

void Match::advance() {
  using StepKind = Stoppage::StepKind;
  const PlayMode start = world.mode;  // the step's branch goes by the mode at its start
  const StepKind kind = referee.stepKind(start);
  // Cleared before the early return, so that an idle step does not show the contacts of the step
  // before.
  ballContacts.clear();
  // Nothing else runs in an idle step: the players' timers and the referee's checks wait too.
  if (kind == StepKind::Idle) {
    ++world.stoppedTime;
    return;
  }
  if (kind == StepKind::TurnsOnly) {
    physics.holdStill(world);
  } else {
    ballContacts = physics.step(world, referee.holder());
    referee.onBallContacts(world, ballContacts);
  }
  // The clock moves before the referee's checks, so afterStep sees the new time in a running step.
  if (kind == StepKind::Running) {
    ++world.time;
    world.stoppedTime = 0;
  } else {
    ++world.stoppedTime;
  }
  // Each timer stops at 0, and those of a player off the field keep their values.
  for (PlayerState& p : world.players) {
    if (!p.active) continue;
    if (p.tackleExpires > 0) --p.tackleExpires;
    if (p.foulChargeExpires > 0) --p.foulChargeExpires;
    if (p.armExpires > 0) --p.armExpires;
    if (p.armMovable > 0) --p.armMovable;
    if (p.catchBan > 0) --p.catchBan;
  }
  referee.afterStep(world);
  if (kind == StepKind::Standing && world.mode != start) {  // the step in which a stop ends moves the clock on
    ++world.time;
    world.stoppedTime = 0;
  }
}

int Match::placeNewPlayer(int side, int unum, bool goalie) {
  const int index = World::index(side, unum);
  PlayerState& p = world.players[static_cast<std::size_t>(index)];
  // Wipes what an earlier player left in the slot, so it must come before the other assignments.
  p = PlayerState();
  p.active = true;
  p.side = side;
  p.unum = unum;
  p.goalie = goalie;
  const double sign = side == kLeft ? -1.0 : 1.0;
  // Number 5 goes to (-15, -37) on the left, facing 0 degrees, and to (15, -37) on the right,
  // facing 180.
  p.pos = Vec2(sign * 3.0 * unum, -37.0);
  p.body = side == kLeft ? 0.0 : 180.0;
  physics.recover(p);
  p.hearCapacity[0] = p.hearCapacity[1] = model.hearMax;
  return index;
}

}  // namespace standin
