/*
 * Decides whether a datagram arriving at one of three ports makes its sender a client. Each entry
 * point parses the text into a single command, checks its form and the state of clients and teams,
 * and adds a client to the table only when those checks pass. The first check that fails sends one
 * error through the port's socket and ends the attempt. An accepted sender is answered through its
 * own Client, which needs its version set before the parameter messages are chosen. Sides are
 * handed out on demand: an init with a new team name claims a free one through sideFor.
 */
#include "Admission.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "SExpr.h"

namespace standin {

namespace {

// The version of an init's "(version V)" member and whether it has
// "(goalie)"; false when there is no version or a member is unknown.
bool readVersion(const SNode& cmd, std::size_t from, double& version, bool& goalie) {
  bool haveVersion = false;
  goalie = false;
  for (std::size_t i = from; i < cmd.size(); ++i) {
    const SNode& n = cmd.items[i];
    if (!n.isList()) return false;
    double v = 0;
    // The members may come in either order and may repeat, the last version winning. A version of
    // zero or below matches neither branch and so refuses the whole init.
    if (n.head() == "version" && n.size() == 2 && n.number(1, v) && v > 0) {
      haveVersion = true;
      version = v;
    } else if (n.head() == "goalie" && n.size() == 1) {
      goalie = true;
    } else {
      return false;
    }
  }
  return haveVersion;
}

void reply(const UdpSocket& port, const Address& to, const char* text) { port.send(to, text); }

// An admission datagram holds exactly one command: read into cmds, or false
// with the error sent from the port.
bool readOneCommand(const UdpSocket& port, const Address& from, const std::string& text, std::vector<SNode>& cmds) {
  std::string err;
  // A text can parse well and still hold no command or several, so the count is checked too.
  if (!SExprReader::readSequence(text, cmds, err) || cmds.size() != 1) {
    reply(port, from, "(error illegal_command_form)");
    return false;
  }
  return true;
}

// The one command of a coach's or a trainer's datagram, which must be an
// init: read into cmds, or false with the error sent from the port.
bool readInitCommand(const UdpSocket& port, const Address& from, const std::string& text, std::vector<SNode>& cmds) {
  if (!readOneCommand(port, from, text, cmds)) return false;
  // Index 0 exists here because readOneCommand returned true for exactly one command.
  if (cmds[0].head() != "init") {
    reply(port, from, "(error unknown_command)");
    return false;
  }
  return true;
}

// Whether an init names a team that the server does not read as one (a
// quoted text, or an atom with a sign outside the team names' set); an init
// without a team name is left to the form check.
bool namesIllegalTeam(const SNode& cmd) {
  return cmd.size() >= 2 && !cmd.items[1].isList() &&
         (cmd.items[1].isText() || !Admission::validTeamName(cmd.word(1)));
}

}  // namespace

bool Admission::validTeamName(const std::string& name) {
  if (name.empty() || name.size() > 15) return false;
  // In ASCII the range from '+' to '_' takes in digits, upper-case letters and signs such as '-'
  // and '.', so "Team_1" passes. Space, quote and parentheses lie below '+' and fail, which
  // matters because names are written unescaped into messages.
  for (char c : name)
    if (!(c >= 'a' && c <= 'z') && !(c >= '+' && c <= '_')) return false;
  return true;
}

int Admission::sideFor(const std::string& team) {
  World& w = m_match.world;
  // Known names are looked up first, so a team's second player joins its side instead of claiming
  // the other one.
  const int side = w.sideOf(team);
  if (side >= 0) return side;
  for (int s = 0; s < 2; ++s) {
    // An empty name marks a side as free, and writing the name claims it at once, ahead of the
    // caller's remaining checks.
    if (w.teams[static_cast<std::size_t>(s)].name.empty()) {
      w.teams[static_cast<std::size_t>(s)].name = team;
      return s;
    }
  }
  return -1;
}

void Admission::sendParameters(const Client& c) const {
  for (const std::string& m : m_match.parameterMessages(c.version)) c.send(m);
}

void Admission::admitPlayer(const UdpSocket& port, const Address& from, const std::string& team, double version,
                            bool goalie) {
  World& w = m_match.world;
  const int side = sideFor(team);
  if (side < 0) {
    reply(port, from, "(error no_more_team_or_player_or_goalie)");
    return;
  }
  int unum = 0;
  bool haveGoalie = false;
  // The loop runs over the whole team even after a number is found, since haveGoalie needs every
  // player. The test for unum == 0 keeps the lowest free number: with 1 and 2 active and 3 sent
  // off, a newcomer gets 4, unless a connected client still holds that player.
  for (int n = 1; n <= World::kPlayersPerTeam; ++n) {
    const PlayerState& p = w.player(side, n);
    if (p.active && p.goalie) haveGoalie = true;
    if (!p.active && !p.sentOff && unum == 0 && m_clients.byPlayer(World::index(side, n)) == nullptr) unum = n;
  }
  if (unum == 0 || (goalie && haveGoalie)) {
    reply(port, from, "(error no_more_team_or_player_or_goalie)");
    return;
  }
  std::string err;
  // The client is made before the player is placed, so that a full table or a failed socket leaves
  // the field unchanged.
  Client* c = m_clients.add(ClientKind::Player, from, err);
  if (c == nullptr) {
    reply(port, from, "(error no_more_team_or_player_or_goalie)");
    return;
  }
  const int index = m_match.placeNewPlayer(side, unum, goalie);
  c->player = index;
  c->side = side;
  c->version = version;
  c->send(std::string("(init ") + sideLetter(side) + " " + std::to_string(unum) + " " + playModeText(w.mode) + ")");
  sendParameters(*c);
}

void Admission::reconnectPlayer(const UdpSocket& port, const Address& from, const std::string& team, int unum) {
  World& w = m_match.world;
  // Uses sideOf and not sideFor, because a reconnect must find an existing team and never claim a
  // side.
  const int side = w.sideOf(team);
  if (side < 0 || unum < 1 || unum > World::kPlayersPerTeam || !w.player(side, unum).active) {
    reply(port, from, "(error no_such_team_or_player)");
    return;
  }
  const int index = World::index(side, unum);
  double version = 0;  // a reconnect names no version: the one of the client it replaces
  if (Client* old = m_clients.byPlayer(index)) {
    version = old->version;
    // The old client is dropped before the new one is added. It then no longer counts towards the
    // table's limit, and byPlayer, which returns the first connected match, finds the new client.
    old->connected = false;
  }
  std::string err;
  Client* c = m_clients.add(ClientKind::Player, from, err);
  if (c == nullptr) {
    reply(port, from, "(error no_such_team_or_player)");
    return;
  }
  c->player = index;
  c->side = side;
  c->version = version;
  c->send(std::string("(reconnect ") + sideLetter(side) + " " + playModeText(w.mode) + ")");
  sendParameters(*c);
}

void Admission::player(const UdpSocket& port, const Address& from, const std::string& text) {
  std::vector<SNode> cmds;
  if (!readOneCommand(port, from, text, cmds)) return;
  const SNode& cmd = cmds.front();
  // Tested before the command is looked at, so a connected address gets this error even for a
  // malformed init.
  if (m_clients.byAddress(from) != nullptr) {
    reply(port, from, "(error already_connected)");
    return;
  }
  if (cmd.head() == "init") {
    bool goalie = false;
    double version = 0;
    // Must come before the form check, or a bad name in an otherwise incomplete init would be
    // reported as a form error.
    if (namesIllegalTeam(cmd)) {
      reply(port, from, "(error illegal_teamname)");
      return;
    }
    // Three items are the least that can hold a version: "(init T)" has two and is refused, "(init
    // T (version 9))" has three.
    if (cmd.size() < 3 || cmd.items[1].isList() || !readVersion(cmd, 2, version, goalie)) {
      reply(port, from, "(error illegal_command_form)");
      return;
    }
    admitPlayer(port, from, cmd.word(1), version, goalie);
    return;
  }
  if (cmd.head() == "reconnect") {
    double unum = 0;
    // A fractional shirt number such as 2.5 is a form error; whether the number exists is left to
    // reconnectPlayer.
    if (cmd.size() != 3 || !validTeamName(cmd.word(1)) || !cmd.number(2, unum) || unum != std::floor(unum)) {
      reply(port, from, "(error illegal_command_form)");
      return;
    }
    reconnectPlayer(port, from, cmd.word(1), static_cast<int>(unum));
    return;
  }
  reply(port, from, "(error unknown_command)");
}

void Admission::coach(const UdpSocket& port, const Address& from, const std::string& text) {
  std::vector<SNode> cmds;
  if (!readInitCommand(port, from, text, cmds)) return;
  const SNode& cmd = cmds.front();
  bool goalie = false;
  double version = 0;
  if (namesIllegalTeam(cmd)) {
    reply(port, from, "(error illegal_teamname)");
    return;
  }
  // readVersion accepts "(goalie)" for any caller, so the flag is turned into a form error here.
  if (cmd.size() < 3 || cmd.items[1].isList() || !readVersion(cmd, 2, version, goalie) || goalie) {
    reply(port, from, "(error illegal_command_form)");
    return;
  }
  if (m_clients.byAddress(from) != nullptr) {
    reply(port, from, "(error already_connected)");
    return;
  }
  // The current server knows a team only once one of its players is there.
  if (m_match.settings.currentServer && m_match.world.sideOf(cmd.word(1)) < 0) {
    reply(port, from, "(error no_such_team)");
    return;
  }
  // On the current server's profile the check above makes this a plain look-up. Otherwise a coach
  // may arrive before his players and claim the side for them.
  const int side = sideFor(cmd.word(1));
  if (side < 0 || m_clients.coach(side) != nullptr) {
    reply(port, from, "(error no_such_team_or_already_have_coach)");
    return;
  }
  std::string err;
  Client* c = m_clients.add(ClientKind::Coach, from, err);
  if (c == nullptr) {
    reply(port, from, "(error no_such_team_or_already_have_coach)");
    return;
  }
  c->side = side;
  c->version = version;
  c->send(std::string("(init ") + sideLetter(side) + " ok)");
  sendParameters(*c);
}

void Admission::trainer(const UdpSocket& port, const Address& from, const std::string& text) {
  std::vector<SNode> cmds;
  if (!readInitCommand(port, from, text, cmds)) return;
  const SNode& cmd = cmds.front();
  bool goalie = false;
  double version = 0;
  // A trainer names no team, so the version members start at item 1 instead of 2.
  if (cmd.size() < 2 || !readVersion(cmd, 1, version, goalie) || goalie) {
    reply(port, from, "(error illegal_command_form)");
    return;
  }
  // There is one trainer at a time, but only a connected one counts, so the place is free again
  // after he leaves.
  if (m_clients.byAddress(from) != nullptr || m_clients.trainer() != nullptr) {
    reply(port, from, "(error already_have_trainer)");
    return;
  }
  std::string err;
  Client* c = m_clients.add(ClientKind::Trainer, from, err);
  if (c == nullptr) {
    reply(port, from, "(error already_have_trainer)");
    return;
  }
  c->eyeOn = false;
  c->earOn = false;
  c->version = version;
  c->send("(init ok)");
  sendParameters(*c);
}

}  // namespace standin
