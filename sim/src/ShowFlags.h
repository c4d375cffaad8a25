#ifndef STANDIN_SHOWFLAGS_H
#define STANDIN_SHOWFLAGS_H

#include <array>
#include <string>
#include <vector>

#include "World.h"

namespace standin {

// The STATE bit flags of each player slot in a show of the game log or
// of the monitor link: what the player is (on the field, goalkeeper,
// booked) and what he did in the last step (kicked, caught, met the ball,
// tackled). The server notes each referee text and each step.
class ShowFlags {
 public:
  static constexpr unsigned kConnected = 0x1, kKicked = 0x2, kGoalie = 0x8, kCaught = 0x10;
  static constexpr unsigned kBallToPlayer = 0x40, kBallCollision = 0x400;
  static constexpr unsigned kTackled = 0x1000, kTackleFailed = 0x2000, kFoulCharged = 0x20000;
  static constexpr unsigned kYellowCard = 0x40000, kRedCard = 0x80000;
  static constexpr std::size_t kSlots = 2 * World::kPlayersPerTeam;

  // A referee text: "yellow_card_l_2" and "red_card_r_7" book a player,
  // also in the flags of the step just noted.
  void noteReferee(const std::string& text);
  // The step that just ended: its events, and the players whose bodies met
  // the ball in its movement (indices into w.players).
  void noteStep(const World& w, const std::vector<int>& ballContacts);
  // The flags of slot `index` (World::index) after the last noted step.
  unsigned state(std::size_t index) const { return index < kSlots ? m_state[index] : 0; }

 private:
  std::array<unsigned, kSlots> m_state{};
  std::array<unsigned, kSlots> m_cards{};
  std::array<unsigned, kSlots> m_tackle{};  // the last tackle's flags, kept while it lasts
};

}  // namespace standin

#endif
