/*
 * Carries out the commands of connected online coaches and trainers. receive passes the text to
 * receiveCommands with handle as the callback; handle first tries the commands both kinds share
 * and, if common returns false, goes on by the client's kind. The sender's answers go through his
 * own Client, while the effects land in the match's world, referee, physics and audio. A type
 * change is also announced to the players and the opposing coach.
 */
#include "CoachCommands.h"

#include <cmath>

#include "CommandSequence.h"
#include "Reports.h"

namespace standin {

namespace {
// Leaves v set even when it returns false for a fraction, so callers use v only after a true
// result.
bool wholeNumber(const SNode& cmd, std::size_t i, double& v) { return cmd.number(i, v) && v == std::floor(v); }
}  // namespace

void CoachCommands::receive(Client& c, const std::string& text) {
  receiveCommands(c, text, [this, &c](const SNode& cmd) { handle(c, cmd); });
}

void CoachCommands::handle(Client& c, const SNode& cmd) {
  if (common(c, cmd)) return;
  if (c.kind == ClientKind::Trainer)
    trainerOnly(c, cmd);
  else
    coachOnly(c, cmd);
}

bool CoachCommands::common(Client& c, const SNode& cmd) {
  const World& w = m_match.world;
  const std::string& head = cmd.head();
  // Arguments are part of the condition, so "(eye)" or "(eye maybe)" is not taken here and ends in
  // the error of the coach's or trainer's own branch.
  if ((head == "eye" || head == "ear") && cmd.size() == 2 && (cmd.word(1) == "on" || cmd.word(1) == "off")) {
    (head == "eye" ? c.eyeOn : c.earOn) = cmd.word(1) == "on";
    c.send("(ok " + head + " " + cmd.word(1) + ")");
  } else if (head == "look" && cmd.size() == 1) {
    c.send(Reports::globalView(w, "ok look"));
  } else if (head == "check_ball" && cmd.size() == 1) {
    c.send("(ok check_ball " + std::to_string(w.time) + " " + Reports::ballStatus(w, m_match.model.goalWidth) + ")");
  } else if (head == "team_names" && cmd.size() == 1) {
    std::string out = "(ok team_names";
    for (int s = 0; s < 2; ++s)
      if (!w.teams[static_cast<std::size_t>(s)].name.empty())
        out += std::string(" (team ") + sideLetter(s) + " " + w.teams[static_cast<std::size_t>(s)].name + ")";
    c.send(out + ")");
  } else if (head == "done" && cmd.size() == 1) {
    // Clears the wait begun by a think message and sends no answer.
    c.thinkPending = false;
  } else if (head == "bye" && cmd.size() == 1) {
    // Only marks the client as gone; later sends to him do nothing, and his place in the table's
    // limit is free.
    c.connected = false;
  } else if (head == "clang") {
    c.send("(ok clang (ver 8 8))");
  } else if (head == "init") {
    c.send("(error already_connected)");
  } else {
    return false;
  }
  return true;
}

// `first` is the item holding the shirt number: 1 for a coach's "(change_player_type 7 3)", 2 for
// a trainer's command, where the team name comes before it. The checks run from form to player,
// type, play mode and substitutions left, and nothing is changed until all have passed.
void CoachCommands::changePlayerType(Client& c, int side, const SNode& cmd, std::size_t first) {
  World& w = m_match.world;
  double unum = 0, type = 0;
  if (cmd.size() != first + 2 || !wholeNumber(cmd, first, unum) || !wholeNumber(cmd, first + 1, type)) {
    c.send("(error illegal_command_form)");
    return;
  }
  if (unum < 1 || unum > World::kPlayersPerTeam || !w.player(side, static_cast<int>(unum)).active) {
    c.send("(warning no_such_player)");
    return;
  }
  // Types count from 0, so with 18 of them 17 is accepted and 18 refused.
  if (type < 0 || type >= m_match.types.size()) {
    c.send(m_match.settings.currentServer ? "(error out_of_range_player_type)" : "(warning out_of_range_player_type)");
    return;
  }
  if (w.mode == PlayMode::PlayOn) {
    c.send("(warning cannot_sub_while_playon)");
    return;
  }
  TeamInfo& team = w.teams[static_cast<std::size_t>(side)];
  // Changes at time 0 are free, and a trainer's are never counted. With subsMax at 3, a coach's
  // changes pass at 0, 1 and 2 used and are refused at 3.
  const bool duringGame = w.time > 0;
  if (duringGame && c.kind == ClientKind::Coach && team.subsUsed >= m_match.model.subsMax) {
    c.send("(warning no_subs_left)");
    return;
  }
  if (duringGame && c.kind == ClientKind::Coach) ++team.subsUsed;
  const int u = static_cast<int>(unum), t = static_cast<int>(type);
  PlayerState& p = w.player(side, u);
  p.type = t;
  p.typeChanged = true;
  // Recovery comes after the new type is set, so it works on the player as he will go on playing.
  m_match.physics.recover(p);
  const std::string us = std::to_string(u), ts = std::to_string(t);
  // The current server tells the online coach like its players, then acknowledges.
  if (m_match.settings.currentServer && c.kind == ClientKind::Coach) c.send("(change_player_type " + us + " " + ts + ")");
  c.send("(ok change_player_type " + us + " " + ts + ")");
  // A team's own players learn the new type, while the opponents and their coach learn only which
  // player changed.
  m_clients.sendToPlayers(side, "(change_player_type " + us + " " + ts + ")");
  m_clients.sendToPlayers(1 - side, "(change_player_type " + us + ")");
  if (Client* other = m_clients.coach(1 - side)) other->send("(change_player_type " + us + ")");
}

void CoachCommands::coachOnly(Client& c, const SNode& cmd) {
  const std::string& head = cmd.head();
  if (head == "change_player_type") {
    ++c.typeCommands;  // a choice of player types, also when it is refused
    changePlayerType(c, c.side, cmd, 1);
  } else if (head == "say") {
    if (cmd.size() != 2 || cmd.items[1].isList()) {
      c.send("(error illegal_command_form)");
    } else if (static_cast<int>(cmd.word(1).size()) > m_match.model.sayCoachMsgSize) {
      c.send("(error said_too_long_message)");
    } else if (c.coachSays >= m_match.params.getInt("say_coach_cnt_max")) {
      c.send("(warning said_too_many_messages)");
    } else {
      // Only an accepted message counts towards the limit; one that is malformed or too long costs
      // nothing.
      ++c.coachSays;
      m_match.audio.coachSays(c.side, cmd.word(1));
      c.send("(ok say)");
    }
  } else {
    c.send(m_match.settings.currentServer ? "(error illegal_command_form)" : "(error unknown_command)");
  }
}

void CoachCommands::moveObject(Client& c, const SNode& cmd) {
  World& w = m_match.world;
  double x = 0, y = 0;
  if (cmd.size() < 4 || !cmd.items[1].isList() || !cmd.number(2, x) || !cmd.number(3, y)) {
    c.send("(error illegal_command_form)");
    return;
  }
  const SNode& obj = cmd.items[1];
  const std::string& kind = obj.head();
  if (kind == "ball" || kind == "b") {
    double vx = 0, vy = 0;
    // Five items are refused because a ball takes a position alone or with both velocity parts,
    // and has no direction. Without a velocity the zeros above bring it to rest.
    if ((cmd.size() != 4 && cmd.size() != 6) || (cmd.size() == 6 && (!cmd.number(4, vx) || !cmd.number(5, vy)))) {
      c.send("(error illegal_command_form)");
      return;
    }
    m_match.referee.releaseBall();
    w.ball.pos = Vec2(x, y);
    w.ball.vel = Vec2(vx, vy);
    w.ball.accel = Vec2();
    c.send("(ok move)");
    return;
  }
  double unum = 0, dir = 0, vx = 0, vy = 0;
  // Anything but a three-item player form yields side -1, so a bad kind, a wrong length and an
  // unknown team share one error. The side is tested first below because w.player needs a valid
  // one.
  const int side = (kind == "player" || kind == "p") && obj.size() == 3 ? w.sideOf(obj.word(1)) : -1;
  if (side < 0 || !wholeNumber(obj, 2, unum) || unum < 1 || unum > World::kPlayersPerTeam ||
      !w.player(side, static_cast<int>(unum)).active) {
    c.send("(error illegal_object_form)");
    return;
  }
  // Allowed are a position (4 items), a direction added (5) and a velocity as well (7). Six items
  // would give half a velocity and are refused, before anything on the player is written.
  const bool okArgs = cmd.size() == 4 || (cmd.size() == 5 && cmd.number(4, dir)) ||
                      (cmd.size() == 7 && cmd.number(4, dir) && cmd.number(5, vx) && cmd.number(6, vy));
  if (!okArgs) {
    c.send("(error illegal_command_form)");
    return;
  }
  PlayerState& p = w.player(side, static_cast<int>(unum));
  p.pos = Vec2(x, y);
  // Without a direction he keeps the way he faces, but a velocity left out still stops him.
  if (cmd.size() >= 5) p.body = normDeg(dir);
  p.vel = Vec2(vx, vy);
  p.accel = Vec2();
  c.send("(ok move)");
}

void CoachCommands::trainerOnly(Client& c, const SNode& cmd) {
  World& w = m_match.world;
  Referee& ref = m_match.referee;
  const std::string& head = cmd.head();
  if (head == "start" && cmd.size() == 1) {
    // When no kick-off is awaited, the command changes nothing and is still acknowledged.
    if (ref.awaitingKickOff(w)) ref.kickOff(w, ref.nextKickOffSide());
    c.send("(ok start)");
  } else if (head == "change_mode" && cmd.size() == 2) {
    const PlayMode m = playModeFromText(cmd.word(1));
    // PlayMode::Count stands for a text that names no mode, so it must not reach changeMode.
    if (m == PlayMode::Count) {
      c.send("(error illegal_mode)");
      return;
    }
    ref.changeMode(w, m);
    c.send("(ok change_mode)");
  } else if (head == "move") {
    moveObject(c, cmd);
  } else if (head == "recover" && cmd.size() == 1) {
    for (PlayerState& p : w.players)
      if (p.active) m_match.physics.recover(p);
    c.send("(ok recover)");
  } else if (head == "change_player_type" && cmd.size() == 4) {
    const int side = w.sideOf(cmd.word(1));
    if (side < 0) {
      c.send("(warning no_team_found)");
      return;
    }
    changePlayerType(c, side, cmd, 2);
  } else {
    c.send("(error unknown_command)");
  }
}

}  // namespace standin
