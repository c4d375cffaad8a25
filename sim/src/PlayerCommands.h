#ifndef STANDIN_PLAYERCOMMANDS_H
#define STANDIN_PLAYERCOMMANDS_H

#include <string>

#include "ClientTable.h"
#include "Match.h"
#include "SExpr.h"

namespace standin {

// The commands of a player: checked when they arrive (bad ones are
// answered with an error), queued for the cycle, and carried out at the
// cycle's end in a shuffled order of the players.
class PlayerCommands {
 public:
  PlayerCommands(Match& match, ClientTable& clients) : m_match(match), m_clients(clients) {}

  // One datagram from a player's client.
  void receive(Client& c, const std::string& text);
  // Carries out the queued commands of every player.
  void executeAll();

 private:
  void queue(Client& c, const SNode& cmd);
  bool queuePrimary(Client& c, const SNode& cmd);
  bool changeView(Client& c, const SNode& cmd);
  bool pointTo(Client& c, const SNode& cmd);
  // The side a player's command names: "our", "opp", "l", "left", "r",
  // "right" or a team's name; -1 for none.
  int sideNamed(const Client& c, const std::string& team) const;
  bool attentionTo(Client& c, const SNode& cmd);
  bool ear(Client& c, const SNode& arg);
  void execute(Client& c);
  void executePrimary(Client& c, const PendingCommands& p);
  void executeMove(Client& c, double x, double y);
  void executeCatch(int index, double dir);
  void executeCurrentServerCatch(int index, double dir);

  Match& m_match;
  ClientTable& m_clients;
};

}  // namespace standin

#endif
