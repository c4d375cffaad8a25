#ifndef STANDIN_AUDIO_H
#define STANDIN_AUDIO_H

#include <string>
#include <vector>

#include "Model.h"
#include "Rng.h"
#include "World.h"

namespace standin {

// Say and hear: the messages said in one cycle are heard at the start of
// the next, by the speaker ("self"), by players within audio_cut_dist
// (limited by the hear capacity per team) and by both online coaches.
// On the current server's profile each listener takes the messages of the
// player he attends to first, then the others in a random order of his
// own, and only those of the teams and kinds his ear is on for: a message
// beyond his capacity is heard in part ("(hear T our 2)") when his ear is
// on for that.
class Audio {
 public:
  struct Heard {
    int target;  // player index, or the side of a coach
    std::string text;
  };

  Audio(const Model& model, Rng& rng) : m_model(model), m_rng(rng) {}

  void playerSays(int playerIndex, const std::string& text) { m_said.push_back({playerIndex, text}); }
  void coachSays(int side, const std::string& text) { m_coachSaid.push_back({side, text}); }

  // Renews the hear capacity of every player for a new cycle.
  void newCycle(World& w) const;
  // Turns the messages said in the last cycle into hear texts of time
  // w.time and forgets them.
  void deliver(World& w, std::vector<Heard>& toPlayers, std::vector<Heard>& toCoaches);

 private:
  struct Said {
    int who;
    std::string text;
  };
  // The direction in which a listener hears a speaker at rel from him.
  long long speakerDirection(const PlayerState& listener, Vec2 rel) const;
  // What listener `index` hears of the message said by `s`, appended to
  // toPlayers (nothing beyond audio_cut_dist, or when his ear or his
  // capacity does not let him).
  void hear(World& w, int index, const Said& s, const std::string& head, std::vector<Heard>& toPlayers) const;
  // The current server's delivery: listener by listener, the attended
  // player's messages first.
  void deliverByAttention(World& w, const std::string& head, std::vector<Heard>& toPlayers);

  const Model& m_model;
  Rng& m_rng;
  std::vector<std::size_t> m_order;  // the messages in one listener's order
  std::vector<Said> m_said;
  std::vector<Said> m_coachSaid;
};

}  // namespace standin

#endif
