#ifndef STANDIN_AUDIO_H
#define STANDIN_AUDIO_H

#include <string>
#include <vector>

#include "Model.h"
#include "World.h"

namespace standin {

// Say and hear: the messages said in one cycle are heard at the start of
// the next, by the speaker ("self"), by players within audio_cut_dist
// (limited by the hear capacity per team) and by both online coaches.
class Audio {
 public:
  struct Heard {
    int target;  // player index, or the side of a coach
    std::string text;
  };

  explicit Audio(const Model& model) : m_model(model) {}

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

  const Model& m_model;
  std::vector<Said> m_said;
  std::vector<Said> m_coachSaid;
};

}  // namespace standin

#endif
