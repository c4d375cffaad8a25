#include "PlayerCommands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CommandSequence.h"
#include "Reports.h"

namespace standin {

namespace {
constexpr int kPointToDuration = 20;
constexpr int kPointToBan = 5;
constexpr double kMoveLimitX = 57.5, kMoveLimitY = 39.0;

using Primary = PendingCommands::Primary;

struct PrimaryForm {
  const char* head;
  Primary kind;
  std::size_t args;
};
const PrimaryForm kPrimaries[] = {
    {"dash", Primary::Dash, 1}, {"turn", Primary::Turn, 1}, {"kick", Primary::Kick, 2},
    {"tackle", Primary::Tackle, 1}, {"catch", Primary::Catch, 1}, {"move", Primary::Move, 2},
};
}  // namespace

void PlayerCommands::receive(Client& c, const std::string& text) {
  receiveCommands(c, text, [this, &c](const SNode& cmd) { queue(c, cmd); });
}

bool PlayerCommands::queuePrimary(Client& c, const SNode& cmd) {
  for (const PrimaryForm& f : kPrimaries) {
    if (cmd.head() != f.head) continue;
    double a = 0, b = 0;
    // The current server's dash takes a direction too, whatever the protocol version.
    const bool dashDirection = f.kind == Primary::Dash && cmd.size() == 3 && m_match.settings.currentServer;
    const bool extraOk = cmd.size() == f.args + 1 || (f.kind == Primary::Tackle && cmd.size() == 3) ||
                         (f.kind == Primary::Move && cmd.size() == 4) || dashDirection;
    if (!extraOk || !cmd.number(1, a) || ((f.args > 1 || dashDirection) && !cmd.number(2, b))) {
      c.send("(error illegal_command_form)");
      return true;
    }
    if (c.pending.primary == Primary::None) {
      c.pending.primary = f.kind;
      c.pending.a = a;
      c.pending.b = b;
      c.pending.foul = f.kind == Primary::Tackle && cmd.size() == 3 && (cmd.word(2) == "true" || cmd.word(2) == "on");
    }
    return true;
  }
  return false;
}

bool PlayerCommands::changeView(Client& c, const SNode& cmd) {
  PlayerState& p = m_match.world.players[static_cast<std::size_t>(c.player)];
  const std::string& w = cmd.word(1);
  const std::string q = cmd.size() > 2 ? cmd.word(2) : std::string("high");
  if (cmd.size() < 2 || cmd.size() > 3 || (w != "narrow" && w != "normal" && w != "wide") ||
      (q != "high" && q != "low"))
    return false;
  if (c.pending.hasView) return true;
  c.pending.hasView = true;
  p.width = w == "narrow" ? ViewWidth::Narrow : (w == "wide" ? ViewWidth::Wide : ViewWidth::Normal);
  p.quality = q == "high" ? ViewQuality::High : ViewQuality::Low;
  ++p.counters.changeView;
  return true;
}

bool PlayerCommands::pointTo(Client& c, const SNode& cmd) {
  double d = 0, dir = 0;
  if (cmd.size() == 2 && cmd.word(1) == "off") {
    c.pending.hasPoint = true;
    c.pending.pointOff = true;
    return true;
  }
  if (cmd.size() != 3 || !cmd.number(1, d) || !cmd.number(2, dir) || d < 0) return false;
  c.pending.hasPoint = true;
  c.pending.pointOff = false;
  c.pending.pointDist = d;
  c.pending.pointDir = dir;
  return true;
}

int PlayerCommands::sideNamed(const Client& c, const std::string& team) const {
  if (team == "our") return c.side;
  if (team == "opp") return 1 - c.side;
  if (team == "l" || team == "left") return kLeft;
  if (team == "r" || team == "right") return kRight;
  return m_match.world.sideOf(team);
}

bool PlayerCommands::attentionTo(Client& c, const SNode& cmd) {
  if (cmd.size() == 2 && cmd.word(1) == "off") {
    c.pending.hasAttention = true;
    c.pending.attentionSide = -1;
    return true;
  }
  double unum = 0;
  const std::string& team = cmd.word(1);
  if (cmd.size() != 3 || !cmd.number(2, unum) || unum < 1 || unum > 11 || unum != std::floor(unum)) return false;
  const int side = sideNamed(c, team);
  if (side < 0) return false;
  // The current server takes no attention to the player himself.
  if (m_match.model.currentServer && side == c.side &&
      static_cast<int>(unum) == m_match.world.players[static_cast<std::size_t>(c.player)].unum)
    return true;
  c.pending.hasAttention = true;
  c.pending.attentionSide = side;
  c.pending.attentionUnum = static_cast<int>(unum);
  return true;
}

// The current server's ear: "(ear (on|off [TEAM [MODE]]))", without a team
// both teams, without a mode both kinds of message.
bool PlayerCommands::ear(Client& c, const SNode& arg) {
  const std::string& onOff = arg.word(0);
  if ((onOff != "on" && onOff != "off") || arg.size() > 3) return false;
  int side = -1;  // both
  if (arg.size() >= 2 && (side = sideNamed(c, arg.word(1))) < 0) return false;
  bool complete = true, partial = true;
  if (arg.size() == 3) {
    const std::string& mode = arg.word(2);
    complete = mode == "complete" || mode == "c";
    partial = mode == "partial" || mode == "p";
    if (!complete && !partial) return false;
  }
  PlayerState& p = m_match.world.players[static_cast<std::size_t>(c.player)];
  for (int t : {kLeft, kRight}) {
    if (side >= 0 && t != side) continue;
    if (complete) p.earComplete[t] = onOff == "on";
    if (partial) p.earPartial[t] = onOff == "on";
  }
  return true;
}

void PlayerCommands::queue(Client& c, const SNode& cmd) {
  World& w = m_match.world;
  const std::string& head = cmd.head();
  if (queuePrimary(c, cmd)) return;
  if (head == "turn_neck") {
    double m = 0;
    if (cmd.size() != 2 || !cmd.number(1, m)) {
      c.send("(error illegal_command_form)");
    } else if (!c.pending.hasNeck) {
      c.pending.hasNeck = true;
      c.pending.neck = m;
    }
  } else if (head == "change_view") {
    if (!changeView(c, cmd)) c.send("(error illegal_command_form)");
  } else if (head == "say") {
    if (cmd.size() != 2 || cmd.items[1].isList()) {
      c.send("(error illegal_command_form)");
    } else if (static_cast<int>(cmd.word(1).size()) > m_match.model.sayMsgSize) {
      c.send("(error said_too_long_message)");
    } else if (!c.pending.hasSay) {
      c.pending.hasSay = true;
      c.pending.say = cmd.word(1);
    }
  } else if (head == "pointto") {
    if (!pointTo(c, cmd)) c.send("(error illegal_command_form)");
  } else if (head == "attentionto") {
    if (!attentionTo(c, cmd)) c.send("(error illegal_command_form)");
  } else if (head == "sense_body" && cmd.size() == 1) {
    c.send(Reports::senseBody(w, c.player, m_match.model.currentServer));
  } else if (head == "score" && cmd.size() == 1) {
    c.send("(score " + std::to_string(w.time) + " " + std::to_string(w.teams[0].score) + " " +
           std::to_string(w.teams[1].score) + ")");
  } else if (head == "clang") {
    c.send("(ok clang (ver 8 8))");
  } else if (head == "ear" && cmd.size() == 2 && (cmd.word(1) == "on" || cmd.word(1) == "off")) {
    c.send("(ok ear " + cmd.word(1) + ")");
  } else if (head == "ear" && m_match.model.currentServer && cmd.size() == 2 && cmd.items[1].isList()) {
    if (!ear(c, cmd.items[1])) c.send("(error illegal_command_form)");
  } else if (head == "gaussian_see" && m_match.model.currentServer && cmd.size() == 1) {
    w.players[static_cast<std::size_t>(c.player)].gaussianSee = true;
  } else if (head == "done" && cmd.size() == 1) {
    c.thinkPending = false;
  } else if (head == "bye" && cmd.size() == 1) {
    w.players[static_cast<std::size_t>(c.player)].active = false;
    c.connected = false;
  } else if (head == "init" || head == "reconnect") {
    c.send("(error already_connected)");
  } else {
    c.send("(error unknown_command)");
  }
}

void PlayerCommands::executeMove(Client& c, double x, double y) {
  World& w = m_match.world;
  Referee& ref = m_match.referee;
  const bool current = m_match.model.currentServer;
  const int index = c.player;
  PlayerState& p = w.players[static_cast<std::size_t>(index)];
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!ref.mayMove(w, index)) {
    // The current server refuses the holding goalkeeper's moves beyond
    // goalie_max_moves with an error.
    if (current && index == ref.holder()) c.send("(error too_many_moves)");
    return;
  }
  Vec2 target(std::max(-kMoveLimitX, std::min(kMoveLimitX, x)), std::max(-kMoveLimitY, std::min(kMoveLimitY, y)));
  if (current && w.mode == PlayMode::BeforeKickOff && target.x > 0) c.send("(warning moving_to_opponent_field)");
  if (p.side == kRight) target = target * -1.0;
  const bool keeperWithBall = index == ref.holder() && w.mode != PlayMode::BeforeKickOff &&
                              w.mode != PlayMode::GoalL && w.mode != PlayMode::GoalR;
  // On the classic profile the holding goalkeeper stays in his penalty
  // area; the current server moves him where he says, and a ball carried
  // out of the area is a catch fault.
  if (keeperWithBall && !current) {
    const double edge = World::kPitchHalfLength - World::kPenaltyAreaLength;
    const double sx = p.side == kLeft ? -1.0 : 1.0;
    target.x = sx * std::max(edge + 0.5, std::min(World::kPitchHalfLength - 0.5, target.x * sx));
    target.y = std::max(-World::kPenaltyAreaHalfWidth + 0.5, std::min(World::kPenaltyAreaHalfWidth - 0.5, target.y));
  }
  p.pos = target;
  p.vel = Vec2();
  p.accel = Vec2();
  ++p.counters.move;
  if (keeperWithBall) ref.onKeeperMove(w, index);
}

void PlayerCommands::executeCatch(int index, double dir) {
  if (m_match.model.currentServer) {
    executeCurrentServerCatch(index, dir);
    return;
  }
  World& w = m_match.world;
  const Physics& ph = m_match.physics;
  Referee& ref = m_match.referee;
  PlayerState& p = w.players[static_cast<std::size_t>(index)];
  ++p.counters.catchBall;
  // A back pass or a catch fault is called instead of the catch.
  if (ref.mayCatch(w, index) && ph.inCatchArea(p, w.ball, dir) && ph.catchSucceeds(p, w.ball, dir) &&
      ref.onCatch(w, index))
    w.events.push_back({PlayerEvent::Kind::Catch, p.side, p.unum, false});
}

// The current server's catch: a command of a player who is no goalkeeper,
// during his catch ban or out of play on does nothing; every other starts
// the ban, whether the ball lies in the area or not. A catch that fails
// sends the ball back; one that holds it brings the goalkeeper to the ball,
// and the referee then judges it (a back pass or a catch fault is called
// instead). Only the catches tried at a ball in the area are counted.
void PlayerCommands::executeCurrentServerCatch(int index, double dir) {
  World& w = m_match.world;
  const Physics& ph = m_match.physics;
  Referee& ref = m_match.referee;
  PlayerState& p = w.players[static_cast<std::size_t>(index)];
  if (!p.goalie || p.catchBan > 0 || w.mode != PlayMode::PlayOn) return;
  p.catchBan = m_match.model.catchBanCycle;
  if (!ph.inCatchArea(p, w.ball, dir)) return;
  ++p.counters.catchBall;
  if (!ph.catchSucceeds(p, w.ball, dir)) {
    ph.punchBall(p, w.ball, dir);
    ref.onBallPunched(w, index);
    return;
  }
  ph.moveToCaughtBall(p, w.ball);
  if (ref.onCatch(w, index)) w.events.push_back({PlayerEvent::Kind::Catch, p.side, p.unum, false});
}

void PlayerCommands::executePrimary(Client& c, const PendingCommands& pc) {
  const int index = c.player;
  World& w = m_match.world;
  Physics& ph = m_match.physics;
  Referee& ref = m_match.referee;
  PlayerState& p = w.players[static_cast<std::size_t>(index)];
  if (pc.primary == Primary::None) return;
  if (p.tackleExpires > 0 || p.foulChargeExpires > 0) return;  // frozen after a tackle or a foul's charge
  switch (pc.primary) {
    case Primary::Dash:
      if (ph.dashPowerClamped(pc.a)) w.events.push_back({PlayerEvent::Kind::DashClamped, p.side, p.unum, false});
      ph.dash(p, pc.a, pc.b);
      ++p.counters.dash;
      ref.onDash(index);
      break;
    case Primary::Turn:
      ph.turn(p, pc.a);
      ++p.counters.turn;
      break;
    case Primary::Kick:
      ++p.counters.kick;
      // On the classic profile the ball a goalkeeper holds is his alone; on
      // the current server's any kick of it frees it.
      if (ref.holder() >= 0 && ref.holder() != index && !m_match.model.currentServer) break;
      if (ref.mayKick(w, p.side) && ph.kick(p, w.ball, pc.a, pc.b)) {
        w.events.push_back({PlayerEvent::Kind::Kick, p.side, p.unum, false});
        ref.onTouch(w, index);
      }
      if (!ph.isKickable(p, w.ball)) ref.onMissedBall(w, index);
      break;
    case Primary::Tackle:
      ++p.counters.tackle;
      // Nobody wins the ball a goalkeeper holds; on the current server's
      // profile a tackle freezes the player in every play mode, and moves
      // the ball only where the referee allows it.
      if (ref.holder() >= 0 || (m_match.model.currentServer && !ref.mayTackle(w, p.side))) {
        p.tackleExpires = m_match.model.tackleCycles;
        w.events.push_back({PlayerEvent::Kind::Tackle, p.side, p.unum, false});
        break;
      }
      if (ref.mayTackle(w, p.side)) {
        const bool foul = pc.foul && ref.keepsFoulFlag(w, index);
        const bool won = ph.tackle(p, w.ball, pc.a, foul);
        w.events.push_back({PlayerEvent::Kind::Tackle, p.side, p.unum, won});
        // A tackle at a ball level with the body or behind it fails before
        // the referee hears of it.
        if (won)
          ref.onTackle(w, index, foul);
        else if (ph.ballAheadOfBody(p, w.ball))
          ref.onMissedBall(w, index);
      }
      break;
    case Primary::Catch: executeCatch(index, pc.a); break;
    case Primary::Move: executeMove(c, pc.a, pc.b); break;
    case Primary::None:
      break;
  }
}

void PlayerCommands::execute(Client& c) {
  World& w = m_match.world;
  PlayerState& p = w.players[static_cast<std::size_t>(c.player)];
  const PendingCommands pc = c.pending;
  c.pending.clear();
  if (!p.active) return;
  executePrimary(c, pc);
  if (pc.hasNeck) {
    m_match.physics.turnNeck(p, pc.neck);
    ++p.counters.turnNeck;
  }
  if (pc.hasSay) {
    m_match.audio.playerSays(c.player, pc.say);
    ++p.counters.say;
  }
  if (pc.hasPoint) {
    if (pc.pointOff) {
      p.armExpires = 0;
      ++p.counters.pointto;
    } else if (p.armMovable == 0) {
      p.armTarget = p.pos + Vec2::polar(pc.pointDist, p.body + p.neck + pc.pointDir);
      p.armExpires = kPointToDuration;
      p.armMovable = kPointToBan;
      ++p.counters.pointto;
    }
  }
  if (pc.hasAttention) {
    p.focusSide = pc.attentionSide;
    p.focusUnum = pc.attentionSide >= 0 ? pc.attentionUnum : 0;
    ++p.counters.attentionto;
  }
}

void PlayerCommands::executeAll() {
  std::vector<Client*> order = m_clients.playersInFieldOrder();
  for (std::size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<std::size_t>(m_match.rng.below(i))]);
  for (Client* c : order) execute(*c);
}

}  // namespace standin
