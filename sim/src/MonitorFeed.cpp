/*
 * Builds the texts that monitors receive and leaves their sending to the caller. Greeting, message
 * and show come from their arguments alone, while substitutions are found by comparing the world's
 * player types with a remembered set. noteTypes therefore has to run before the first typeChanges,
 * which would otherwise report each active player whose type is not 0.
 */
#include "MonitorFeed.h"

#include "GameLogFormat.h"
#include "UdpSocket.h"

namespace standin {

std::vector<std::string> MonitorFeed::greeting(const Match& match) {
  std::vector<std::string> out;
  out.push_back(GameLogFormat::parameters(match.params, ParamGroup::Server));
  out.push_back(GameLogFormat::parameters(match.params, ParamGroup::Player));
  for (int id = 0; id < match.types.size(); ++id) out.push_back(GameLogFormat::playerType(match.types.get(id)));
  return out;
}

std::string MonitorFeed::message(int time, const std::string& text) {
  // The datagram holds the text and its zero byte.
  constexpr std::size_t kMaxText = UdpSocket::kMaxDatagram - 1;
  std::string m = GameLogFormat::msg(time, 1, text);
  if (m.size() > kMaxText) m.resize(kMaxText);
  return m;
}

void MonitorFeed::noteTypes(const World& w) {
  for (std::size_t i = 0; i < w.players.size(); ++i) m_types[i] = w.players[i].type;
}

std::vector<std::string> MonitorFeed::typeChanges(const World& w) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    const PlayerState& p = w.players[i];
    if (p.type == m_types[i]) continue;
    // Noted before the check for an active player, so a change made while he is inactive is not
    // reported when he comes back.
    m_types[i] = p.type;
    if (!p.active) continue;
    out.push_back(message(w.time, std::string("(change_player_type ") + sideLetter(p.side) + " " +
                                      std::to_string(p.unum) + " " + std::to_string(p.type) + ")"));
  }
  return out;
}

std::string MonitorFeed::show(const Match& match, const ShowFlags& flags) {
  std::string out;
  out.reserve(4096);
  GameLogFormat::appendShow(out, match.world, flags, GameLogFormat::showSettings(match.params),
                            GameLogFormat::Form::Monitor);
  return out;
}

}  // namespace standin
