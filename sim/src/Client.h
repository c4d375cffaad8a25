#ifndef STANDIN_CLIENT_H
#define STANDIN_CLIENT_H

#include <string>

#include "UdpSocket.h"
#include "World.h"

namespace standin {

enum class ClientKind { Player, Coach, Trainer };

// The commands a player sent in the current cycle, carried out at the
// cycle's end. Only the first primary command of a cycle counts.
struct PendingCommands {
  enum class Primary { None, Dash, Turn, Kick, Tackle, Catch, Move };
  Primary primary = Primary::None;
  double a = 0, b = 0;
  bool foul = false;  // a tackle's foul flag
  bool hasNeck = false;
  double neck = 0;
  bool hasView = false;
  bool hasSay = false;
  std::string say;
  bool hasPoint = false;
  bool pointOff = false;
  double pointDist = 0, pointDir = 0;
  bool hasAttention = false;
  int attentionSide = -1, attentionUnum = 0;

  void clear() { *this = PendingCommands(); }
};

// One connected client, answered from a socket of its own.
struct Client {
  ClientKind kind = ClientKind::Player;
  UdpSocket socket;
  Address address;
  int player = -1;  // index in the world's players (players only)
  int side = -1;    // the team's side (players and online coaches)
  double version = 0;  // protocol version of the init (a reconnect keeps the replaced client's)
  bool connected = true;
  bool eyeOn = false;
  bool earOn = false;
  bool thinkPending = false;  // a "(think)" of this cycle awaits its "(done)"
  bool leftBehind = false;    // a cycle went on without its "(done)"
  int coachSays = 0;
  int typeCommands = 0;  // change_player_type commands received (online coaches)
  PendingCommands pending;

  void send(const std::string& text) const {
    if (connected) socket.send(address, text);
  }
};

}  // namespace standin

#endif
