/*
 * Turns referee texts and step events into one word of state bits per player slot. Each step
 * rebuilds the words from three sources: bits that last one step, tackle bits that outlive it, and
 * card bits that are only ever added. A card is also written straight into the current word, since
 * the next rebuild comes a step later.
 */
#include "ShowFlags.h"

#include <cstdlib>

namespace standin {

namespace {
// The slot of "l_2" or "r_11" after a card's prefix, or -1.
int bookedSlot(const std::string& text, std::size_t from) {
  if (text.size() < from + 3 || text[from + 1] != '_') return -1;
  const char side = text[from];
  if (side != 'l' && side != 'r') return -1;
  int unum = 0;
  // The limit is tested before each further digit, so a long number is refused before unum can
  // overflow.
  for (std::size_t i = from + 2; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || unum > World::kPlayersPerTeam) return -1;
    unum = unum * 10 + (text[i] - '0');
  }
  if (unum < 1 || unum > World::kPlayersPerTeam) return -1;
  return World::index(side == 'l' ? kLeft : kRight, unum);
}
}  // namespace

void ShowFlags::noteReferee(const std::string& text) {
  static const std::string kYellow = "yellow_card_", kRed = "red_card_";
  int slot = -1;
  unsigned card = 0;
  if (text.compare(0, kYellow.size(), kYellow) == 0) {
    slot = bookedSlot(text, kYellow.size());
    card = kYellowCard;
  } else if (text.compare(0, kRed.size(), kRed) == 0) {
    slot = bookedSlot(text, kRed.size());
    card = kRedCard;
  }
  if (slot < 0) return;
  // The card is shown from the step in which it was given.
  m_cards[static_cast<std::size_t>(slot)] |= card;
  m_state[static_cast<std::size_t>(slot)] |= card;
}

void ShowFlags::noteStep(const World& w, const std::vector<int>& ballContacts) {
  std::array<unsigned, kSlots> step{};
  std::array<bool, kSlots> tackledNow{};
  for (const PlayerEvent& e : w.events) {
    if (e.unum < 1 || e.unum > World::kPlayersPerTeam) continue;
    const std::size_t i = static_cast<std::size_t>(World::index(e.side, e.unum));
    switch (e.kind) {
      case PlayerEvent::Kind::Kick: step[i] |= kKicked; break;
      case PlayerEvent::Kind::Catch: step[i] |= kCaught; break;
      case PlayerEvent::Kind::Tackle:
        // Assigned, not or-ed, so a won tackle drops the failed bit of an earlier one.
        m_tackle[i] = kTackled | (e.won ? 0u : kTackleFailed);
        tackledNow[i] = true;
        break;
      case PlayerEvent::Kind::DashClamped: break;
    }
  }
  for (const int c : ballContacts)
    if (c >= 0 && static_cast<std::size_t>(c) < kSlots)
      step[static_cast<std::size_t>(c)] |= kBallToPlayer | kBallCollision;
  for (std::size_t i = 0; i < kSlots; ++i) {
    const PlayerState& p = w.players[i];
    // A tackle noted in this step keeps its bits even if tackleExpires is already zero; they go in
    // a later step that finds it run out.
    if (!tackledNow[i] && p.tackleExpires <= 0) m_tackle[i] = 0;
    if (!p.active) {
      m_state[i] = m_cards[i];  // off the field: only the cards are kept
      continue;
    }
    unsigned s = kConnected | step[i] | m_tackle[i] | m_cards[i];
    if (p.goalie) s |= kGoalie;
    if (p.foulChargeExpires > 0) s |= kFoulCharged;
    m_state[i] = s;
  }
}

}  // namespace standin
