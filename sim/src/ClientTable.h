#ifndef STANDIN_CLIENTTABLE_H
#define STANDIN_CLIENTTABLE_H

#include <memory>
#include <string>
#include <vector>

#include "Client.h"

namespace standin {

// The connected clients and their look-up by socket, player and side.
class ClientTable {
 public:
  static constexpr std::size_t kMaxClients = 64;

  // A new client with a fresh socket; null (with a reason) when none can be made.
  Client* add(ClientKind kind, const Address& from, std::string& err);
  const std::vector<std::unique_ptr<Client>>& all() const { return m_clients; }
  Client* byFd(int fd) const;
  Client* byPlayer(int playerIndex) const;
  Client* coach(int side) const;
  Client* trainer() const;
  // A known client at this address (any kind).
  Client* byAddress(const Address& a) const;
  // Sends a text to every connected player of a side (-1: both sides).
  void sendToPlayers(int side, const std::string& text) const;
  // Sends a text to every connected client.
  void sendToAll(const std::string& text) const;
  int connectedPlayers() const;
  // The connected players by their place in the world (side, then shirt
  // number), not by when they came: what is drawn from the random
  // generator player by player is then the same whatever the order of
  // their arrival.
  std::vector<Client*> playersInFieldOrder() const;
  // Sends what every client's socket holds back (the clients' sockets hold
  // back what they send until then, so that a cycle's messages to one
  // client go out together).
  void flushAll() const;

 private:
  std::vector<std::unique_ptr<Client>> m_clients;
};

}  // namespace standin

#endif
