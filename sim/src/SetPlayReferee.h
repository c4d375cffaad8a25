#ifndef STANDIN_SETPLAYREFEREE_H
#define STANDIN_SETPLAYREFEREE_H

#include "Model.h"
#include "Vec2.h"
#include "World.h"

namespace standin {

// The set plays and the drop balls: which set play follows a ball out of
// the field and who takes it (the side that did not touch the ball last),
// when a goal kick turns into play on, the set-play timer that ends in a
// drop ball, and the opponents kept away from a set play's ball. It
// decides; the Referee carries out the mode changes it asks for.
class SetPlayReferee {
 public:
  // A set play the referee is to start: the ball put at `ball`, then `mode`.
  struct Restart {
    PlayMode mode = PlayMode::PlayOn;
    Vec2 ball;
  };

  explicit SetPlayReferee(const Model& model) : m_model(model) {}

  // The referee set a new play mode (already in `w.mode`).
  void onModeChange(const World& w);
  // One step of the match began its referee checks.
  void onStep() { ++m_modeSteps; }
  // A player touched the ball: a kick, a won tackle or a catch.
  void onTouch(const World& w, int playerIndex);
  // The side whose set play it is took it with a kick or a tackle.
  void onSetPlayTaken() { m_taken = true; }
  bool setPlayTaken() const { return m_taken; }
  // The side of the player who touched the ball last, -1 for nobody.
  int lastTouchSide() const { return m_lastTouchSide; }

  // Whether the ball lies over the goal line between the posts.
  bool inGoal(const World& w) const;
  // The set play after a ball over the goal line beside the goal (a
  // corner kick or a goal kick) or over a side line (a kick-in); false
  // while the ball is in the field.
  bool ballOutRestart(const World& w, Restart& restart) const;
  // Whether the goal kick that is being taken turns into play on now.
  bool goalKickOver(const World& w) const;
  // Whether the ball is to be dropped now: the set play of `takerSide`
  // (-1 for none) has lasted too long.
  bool dropBallDue(const World& w, int takerSide) const;
  // Keeps the players away from a set play of `takerSide` that is still to
  // be taken; called every step.
  void keepSetPlayClear(World& w, int takerSide) const;
  // Moves the players of the side other than `takerSide` (-1: nobody) out
  // of the circle of offside_kick_margin around the ball.
  void clearSetPlayArea(World& w, int takerSide) const;

 private:
  const Model& m_model;
  int m_lastTouchSide = -1;
  int m_modeSteps = 0;  // steps since the mode began
  bool m_taken = false;
};

}  // namespace standin

#endif
