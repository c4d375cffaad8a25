// One match with players placed by hand, stepped like the server steps it:
// the scenarios of the referee's tests drive the player commands, the
// physics and the referee directly, without the network; the noise is
// switched off.
#ifndef STANDIN_TESTS_REFEREESCENE_H
#define STANDIN_TESTS_REFEREESCENE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClientTable.h"
#include "Match.h"
#include "PlayerCommands.h"
#include "Settings.h"
#include "World.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

namespace standin {

class RefereeScene {
 public:
  using Extra = std::vector<std::pair<std::string, std::string>>;

  // The classic or the current server's profile, the noise off, then the
  // parameters given.
  explicit RefereeScene(bool current, const Extra& extra = {}, int halfTime = 3000)
      : m_settings(settingsFor(current, extra, halfTime)),
        m_match(m_settings, paramsFor(m_settings)),
        m_commands(m_match, m_clients) {}

  World& w() { return m_match.world; }
  const World& w() const { return m_match.world; }
  Referee& ref() { return m_match.referee; }
  Match& match() { return m_match; }
  ClientTable& clients() { return m_clients; }
  const Model& model() const { return m_match.model; }
  Physics& physics() { return m_match.physics; }
  PlayerState& at(int index) { return w().players[static_cast<std::size_t>(index)]; }
  const HeteroType& typeOf(int index) { return m_match.physics.typeOf(at(index)); }
  double sizeOf(int index) { return typeOf(index).playerSize; }

  // Puts player `unum` of `side` on the field at `pos`, facing `body`.
  int put(int side, int unum, Vec2 pos, double body = 0, bool goalie = false) {
    const int index = m_match.placeNewPlayer(side, unum, goalie);
    PlayerState& p = at(index);
    p.pos = pos;
    p.body = body;
    std::string err;
    Client* c = m_clients.add(ClientKind::Player, Address(), err);
    EXPECT_NE(c, nullptr) << err;
    if (c != nullptr) {
      c->player = index;
      c->side = side;
      m_byPlayer[index] = c;
    }
    return index;
  }
  void ball(Vec2 pos, Vec2 vel = Vec2()) {
    w().ball.pos = pos;
    w().ball.vel = vel;
  }
  // A mode as the trainer sets it; the texts announced so far are dropped.
  void mode(PlayMode m) {
    ref().changeMode(w(), m);
    announced();
  }
  // One step in which the players given send these commands.
  void step(const std::vector<std::pair<int, std::string>>& commands = {}) {
    w().events.clear();
    for (const auto& c : commands) m_commands.receive(*m_byPlayer.at(c.first), c.second);
    m_commands.executeAll();
    m_match.advance();
    for (const Referee::Announcement& a : ref().takeAnnouncements()) m_texts.push_back(a.text);
  }
  // The referee texts announced since the last call.
  std::vector<std::string> announced() {
    for (const Referee::Announcement& a : ref().takeAnnouncements()) m_texts.push_back(a.text);
    std::vector<std::string> out;
    out.swap(m_texts);
    return out;
  }
  // How many events of this kind the last step had.
  int events(PlayerEvent::Kind kind) const {
    return static_cast<int>(std::count_if(m_match.world.events.begin(), m_match.world.events.end(),
                                          [kind](const PlayerEvent& e) { return e.kind == kind; }));
  }

 private:
  static Settings settingsFor(bool current, const Extra& extra, int halfTime) {
    Settings s;
    if (current) {
      std::string err;
      EXPECT_TRUE(Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0)) << err;
    }
    s.halfTimeCycles = halfTime;
    for (const char* key : {"ball_rand", "player_rand", "kick_rand"}) s.params.emplace_back(key, "0");
    for (const auto& kv : extra) s.params.push_back(kv);
    return s;
  }

  Settings m_settings;
  Match m_match;
  ClientTable m_clients;
  PlayerCommands m_commands;
  std::map<int, Client*> m_byPlayer;
  std::vector<std::string> m_texts;
};

}  // namespace standin

#endif
