#ifndef STANDIN_COACHCOMMANDS_H
#define STANDIN_COACHCOMMANDS_H

#include <string>

#include "ClientTable.h"
#include "Match.h"
#include "SExpr.h"

namespace standin {

// The commands of the online coaches and of the trainer: the global view,
// substitutions, the ball status, team names, coach messages, and for the
// trainer also the kick-off, play modes and moving the ball and players.
class CoachCommands {
 public:
  CoachCommands(Match& match, ClientTable& clients) : m_match(match), m_clients(clients) {}

  void receive(Client& c, const std::string& text);
  // Changes the type of player `unum` of `side`; the reply goes to `c`.
  void changePlayerType(Client& c, int side, const SNode& cmd, std::size_t first);
  // One command as the trainer's, answered to `c` (a monitor in coach mode).
  void trainerCommand(Client& c, const SNode& cmd) { handle(c, cmd); }

 private:
  void handle(Client& c, const SNode& cmd);
  bool common(Client& c, const SNode& cmd);
  void trainerOnly(Client& c, const SNode& cmd);
  void coachOnly(Client& c, const SNode& cmd);
  void moveObject(Client& c, const SNode& cmd);

  Match& m_match;
  ClientTable& m_clients;
};

}  // namespace standin

#endif
