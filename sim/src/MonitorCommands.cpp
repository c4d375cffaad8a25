#include "MonitorCommands.h"

#include <cmath>

#include "CommandSequence.h"

namespace standin {

namespace {

constexpr double kSixteenths = 16.0;

bool wholeNumber(const SNode& cmd, std::size_t i, double& v) {
  return cmd.number(i, v) && v == std::floor(v) && std::fabs(v) < 1e7;
}

// The side of a monitor's SIDE: 1 left, -1 right; -1 for anything else.
int sideOfSign(double s) { return s == 1 ? kLeft : s == -1 ? kRight : -1; }

}  // namespace

void MonitorCommands::receive(Monitor& m, const std::string& text) {
  receiveCommands(m.link, text, [this, &m](const SNode& cmd) { handle(m, cmd); });
}

bool MonitorCommands::coachMode() const {
  return m_match.params.getBool("coach") || m_match.params.getBool("coach_w_referee");
}

void MonitorCommands::handle(Monitor& m, const SNode& cmd) {
  World& w = m_match.world;
  Referee& ref = m_match.referee;
  const std::string& head = cmd.head();
  if (head == "dispstart" && cmd.size() == 1) {
    if (ref.awaitingKickOff(w)) ref.kickOff(w, ref.nextKickOffSide());
  } else if (head == "dispbye" && cmd.size() == 1) {
    m.link.connected = false;
  } else if (head == "dispfoul") {
    foul(m, cmd);
  } else if (head == "dispplayer") {
    movePlayer(m, cmd);
  } else if (head == "dispdiscard") {
    sendOff(m, cmd);
  } else if (head == "dispcard") {
    card(m, cmd);
  } else if (head == "compression") {
    compression(m, cmd);
  } else if (coachMode() && (head == "start" || head == "change_mode" || head == "move" || head == "recover" ||
                             head == "check_ball")) {
    m_trainer.trainerCommand(m.link, cmd);
  } else {
    m.link.send("(error illegal_command_form)");
  }
}

// "(dispfoul X Y SIDE)": a free kick for SIDE at the point, or a drop ball
// there for side 0.
void MonitorCommands::foul(Monitor& m, const SNode& cmd) {
  double x = 0, y = 0, s = 0;
  if (cmd.size() != 4 || !wholeNumber(cmd, 1, x) || !wholeNumber(cmd, 2, y) || !wholeNumber(cmd, 3, s) ||
      (s != 0 && sideOfSign(s) < 0)) {
    m.link.send("(error illegal_command_form)");
    return;
  }
  World& w = m_match.world;
  Referee& ref = m_match.referee;
  if (w.mode == PlayMode::BeforeKickOff || w.mode == PlayMode::TimeOver) return;
  ref.releaseBall();
  w.ball.pos = Vec2(x / kSixteenths, y / kSixteenths);
  w.ball.vel = Vec2();
  w.ball.accel = Vec2();
  if (s == 0)
    ref.dropBallHere(w);
  else
    ref.changeMode(w, sideMode(PlayMode::FreeKickL, sideOfSign(s)));
}

int MonitorCommands::playerAt(const SNode& cmd, std::size_t i) const {
  double s = 0, u = 0;
  if (!wholeNumber(cmd, i, s) || !wholeNumber(cmd, i + 1, u) || sideOfSign(s) < 0 || u < 1 ||
      u > World::kPlayersPerTeam)
    return -1;
  return World::index(sideOfSign(s), static_cast<int>(u));
}

// "(dispplayer SIDE U X Y DEG)": the player put there, facing DEG, at rest.
void MonitorCommands::movePlayer(Monitor& m, const SNode& cmd) {
  double x = 0, y = 0, deg = 0;
  const int index = cmd.size() == 6 ? playerAt(cmd, 1) : -1;
  if (index < 0 || !wholeNumber(cmd, 3, x) || !wholeNumber(cmd, 4, y) || !wholeNumber(cmd, 5, deg)) {
    m.link.send("(error illegal_command_form)");
    return;
  }
  PlayerState& p = m_match.world.players[static_cast<std::size_t>(index)];
  if (!p.active) return;
  p.pos = Vec2(x / kSixteenths, y / kSixteenths);
  p.body = normDeg(deg);
  p.vel = Vec2();
  p.accel = Vec2();
}

// "(dispdiscard SIDE U)": the player leaves the field, his place not taken
// again, as after a red card.
void MonitorCommands::sendOff(Monitor& m, const SNode& cmd) {
  const int index = cmd.size() == 3 ? playerAt(cmd, 1) : -1;
  if (index < 0) {
    m.link.send("(error illegal_command_form)");
    return;
  }
  m_match.referee.sendOff(m_match.world, index);
}

// "(dispcard SIDE U yellow|red)".
void MonitorCommands::card(Monitor& m, const SNode& cmd) {
  const int index = cmd.size() == 4 ? playerAt(cmd, 1) : -1;
  const std::string& colour = cmd.word(3);
  if (index < 0 || (colour != "yellow" && colour != "red")) {
    m.link.send("(error illegal_command_form)");
    return;
  }
  m_match.referee.showCard(m_match.world, index, colour == "red");
}

// "(compression N)": the stand-in sends no compressed datagrams, so only
// level 0 (none) is taken.
void MonitorCommands::compression(Monitor& m, const SNode& cmd) {
  double level = 0;
  if (cmd.size() != 2 || !wholeNumber(cmd, 1, level) || level < 0 || level > 9) {
    m.link.send("(error illegal_command_form)");
    return;
  }
  m.link.send(level == 0 ? "(ok compression 0)" : "(warning compression_unsupported)");
}

}  // namespace standin
