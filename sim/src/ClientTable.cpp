/*
 * Keeps the clients and finds them by role, address or socket. Each client is held by its own
 * unique_ptr, so the pointers handed out stay valid when the vector grows. Clients are not erased
 * when they leave: their connected flag goes false, and the look-ups by player, side, role and
 * address pass over them.
 */
#include "ClientTable.h"

#include <algorithm>

namespace standin {

Client* ClientTable::add(ClientKind kind, const Address& from, std::string& err) {
  std::size_t live = 0;
  // Only connected clients count towards the limit, so one that has left makes room although its
  // entry remains.
  for (const auto& c : m_clients) live += c->connected ? 1 : 0;
  if (live >= kMaxClients) {
    err = "too many clients";
    return nullptr;
  }
  auto c = std::make_unique<Client>();
  // Port 0 asks the system for any free port. On failure the unfinished client is destroyed with
  // its unique_ptr and never enters the table.
  if (!c->socket.open(0, err)) return nullptr;
  c->socket.setHoldBack(true);
  c->kind = kind;
  c->address = from;
  m_clients.push_back(std::move(c));
  return m_clients.back().get();
}

// Unlike the other look-ups this one also returns clients that have left, so a caller must check
// connected itself.
Client* ClientTable::byFd(int fd) const {
  for (const auto& c : m_clients)
    if (c->socket.fd() == fd) return c.get();
  return nullptr;
}

Client* ClientTable::byPlayer(int playerIndex) const {
  for (const auto& c : m_clients)
    if (c->connected && c->kind == ClientKind::Player && c->player == playerIndex) return c.get();
  return nullptr;
}

Client* ClientTable::coach(int side) const {
  for (const auto& c : m_clients)
    if (c->connected && c->kind == ClientKind::Coach && c->side == side) return c.get();
  return nullptr;
}

Client* ClientTable::trainer() const {
  for (const auto& c : m_clients)
    if (c->connected && c->kind == ClientKind::Trainer) return c.get();
  return nullptr;
}

Client* ClientTable::byAddress(const Address& a) const {
  for (const auto& c : m_clients)
    if (c->connected && c->address == a) return c.get();
  return nullptr;
}

void ClientTable::sendToPlayers(int side, const std::string& text) const {
  for (const auto& c : m_clients)
    if (c->connected && c->kind == ClientKind::Player && (side < 0 || c->side == side)) c->send(text);
}

void ClientTable::flushAll() const {
  // Covers disconnected clients too, so text held back before they left is still flushed.
  for (const auto& c : m_clients) c->socket.flush();
}

void ClientTable::sendToAll(const std::string& text) const {
  for (const auto& c : m_clients)
    if (c->connected) c->send(text);
}

int ClientTable::connectedPlayers() const {
  int n = 0;
  for (const auto& c : m_clients) n += (c->connected && c->kind == ClientKind::Player) ? 1 : 0;
  return n;
}

std::vector<Client*> ClientTable::playersInFieldOrder() const {
  std::vector<Client*> players;
  for (const auto& c : m_clients)
    if (c->connected && c->kind == ClientKind::Player) players.push_back(c.get());
  std::sort(players.begin(), players.end(), [](const Client* a, const Client* b) { return a->player < b->player; });
  return players;
}

}  // namespace standin
