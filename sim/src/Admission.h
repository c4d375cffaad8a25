#ifndef STANDIN_ADMISSION_H
#define STANDIN_ADMISSION_H

#include <string>

#include "ClientTable.h"
#include "Match.h"
#include "UdpSocket.h"

namespace standin {

// Admission at the three well-known ports: "(init TEAM (version V))" with
// or without "(goalie)" and "(reconnect TEAM N)" for players, the online
// coach's "(init TEAM (version V))" and the trainer's "(init (version V))".
// A client that is admitted gets its reply and the parameter messages from
// a socket of its own; anything else is answered with an error from the
// port it came to.
class Admission {
 public:
  Admission(Match& match, ClientTable& clients) : m_match(match), m_clients(clients) {}

  void player(const UdpSocket& port, const Address& from, const std::string& text);
  void coach(const UdpSocket& port, const Address& from, const std::string& text);
  void trainer(const UdpSocket& port, const Address& from, const std::string& text);

  // A team name as the current server reads it: 1 to 15 characters, each
  // a lower-case letter or a sign from '+' to '_'.
  static bool validTeamName(const std::string& name);

 private:
  // Side of the team, creating it on the first free side; -1 when full.
  int sideFor(const std::string& team);
  void sendParameters(const Client& c) const;
  void admitPlayer(const UdpSocket& port, const Address& from, const std::string& team, double version, bool goalie);
  void reconnectPlayer(const UdpSocket& port, const Address& from, const std::string& team, int unum);

  Match& m_match;
  ClientTable& m_clients;
};

}  // namespace standin

#endif
