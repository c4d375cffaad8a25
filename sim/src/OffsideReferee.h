#ifndef STANDIN_OFFSIDEREFEREE_H
#define STANDIN_OFFSIDEREFEREE_H

#include <optional>
#include <vector>

#include "Model.h"
#include "Physics.h"
#include "World.h"

namespace standin {

// Offside: who stands offside when the ball is played, and when that is
// called.
//
// A touch of the ball (a kick, a won tackle, and with the current server's
// profile also the ball meeting a player's body) makes the toucher's
// teammates beyond the offside line the candidates, except in a kick-in, a
// corner kick or a goal kick. The line is the farther of the second-last
// defender (no nearer to his own goal than the halfway line) and the ball.
//
// With the current server's profile a candidate is called offside when he
// is the next to touch the ball, or when he fails a kick or a tackle within
// offside_active_area_size of it; two touches in one step (the same time
// and stopped count) call nothing and leave no candidates. The side called
// is the side of the last kick or tackle (a body touch does not change
// it); the ball goes to the line at the candidate's y when the ball was
// played, moved out of the goal areas and into the field by the corner
// kick margin. During the stop that follows, the offending side is kept
// out of a circle around the ball and behind the line.
//
// On the classic profile a candidate is called when he touches the ball
// (a kick or a won tackle) or can kick it, at his own position.
class OffsideReferee {
 public:
  // An offside to call: the side that made it and the ball's place.
  struct Call {
    int side;
    Vec2 spot;
    double line;  // the offside line's x (the current server's profile)
  };
  // The radius of the circle around the ball kept free during the stop.
  static constexpr double kStopCircle = 2.5;

  OffsideReferee(const Model& model, const Physics& physics) : m_model(model), m_physics(physics) {}

  // A kick or won tackle by the player, before it takes effect on the mode.
  std::optional<Call> onKick(const World& w, int playerIndex);
  // The candidates after that kick, which was made in mode `before`.
  void recordCandidates(const World& w, int kickerIndex, PlayMode before);
  // The ball met the player's body in the step's movement.
  std::optional<Call> onContact(const World& w, int playerIndex);
  // A kick of the player that did not reach the ball, or a tackle of his
  // that did not win it.
  std::optional<Call> onMissedBall(const World& w, int playerIndex) const;
  // The checks after each step's movement, in mode PlayOn: on the classic
  // profile a candidate who can kick the ball.
  std::optional<Call> checkReach(const World& w) const;
  // The offside was called: the players kept within 5 m of the field.
  void called(World& w, const Call& call);
  // Each step of the offside's stop (the current server's profile).
  void keepOffendersAway(World& w) const;
  void clearCandidates() { m_candidates.clear(); }
  // Any change of the mode: no candidates, and no offside's stop until
  // one is called.
  void modeChanged() {
    m_candidates.clear();
    m_offenderSide = -1;
  }

 private:
  struct Candidate {
    int player;
    Vec2 spot;  // on the line, at his y when the ball was played
  };
  static constexpr int kNeutral = 2;  // the last kicker's side after two touches in one step

  const Candidate* candidate(int playerIndex) const;
  // The current server's check of a touch: the candidates are based anew
  // unless it fell in the step of the touch before (then nothing).
  std::optional<Call> touched(const World& w, int playerIndex, bool kick);
  std::optional<Call> callFor(const Candidate& c) const;
  void recompute(const World& w, int kickerIndex, PlayMode mode);

  const Model& m_model;
  const Physics& m_physics;
  std::vector<Candidate> m_candidates;
  int m_lastKickerSide = -1;
  bool m_touched = false;  // a touch has been seen at (m_touchTime, m_touchStopped)
  int m_touchTime = 0, m_touchStopped = 0;
  bool m_rebase = true;  // whether the last touch bases the candidates anew
  int m_offenderSide = -1;
  double m_line = 0;  // the offside line's x in the stop
};

}  // namespace standin

#endif
