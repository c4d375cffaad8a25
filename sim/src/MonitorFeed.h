#ifndef STANDIN_MONITORFEED_H
#define STANDIN_MONITORFEED_H

#include <array>
#include <string>
#include <vector>

#include "Match.h"
#include "ShowFlags.h"

namespace standin {

// What the monitors are sent: the parameter and player type lines at
// connect, then every step the show (with its play mode and team part) and
// the substitutions since the last step, each text a datagram of its own.
class MonitorFeed {
 public:
  // The "(server_param ...)", "(player_param ...)" and "(player_type ...)"
  // texts, as the game log's lines are.
  static std::vector<std::string> greeting(const Match& match);
  // "(msg T 1 \"TEXT\")", the text cut to what one datagram holds.
  static std::string message(int time, const std::string& text);

  // The world's player types, to tell later changes from.
  void noteTypes(const World& w);
  // A "(change_player_type S U TYPE)" message for each player whose type
  // changed since the last noted step; the types are noted.
  std::vector<std::string> typeChanges(const World& w);
  // The step's "(show T (pm ID) (tm ...) BALL P1 ... P22)".
  static std::string show(const Match& match, const ShowFlags& flags);

 private:
  std::array<int, 2 * World::kPlayersPerTeam> m_types{};
};

}  // namespace standin

#endif
