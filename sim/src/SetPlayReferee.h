#ifndef STANDIN_SETPLAYREFEREE_H
#define STANDIN_SETPLAYREFEREE_H

#include "Model.h"
#include "Physics.h"
#include "Rng.h"
#include "Vec2.h"
#include "World.h"

namespace standin {

// The set plays and the drop balls: which set play follows a ball out of
// the field and who takes it (the side that did not touch the ball last),
// when a goal kick turns into play on, the set-play timer and the stuck
// ball that end in a drop ball, the players kept away from a set play's
// ball, and the indirect free kick, from which no goal is scored until
// another player has touched the ball. It decides; the Referee carries out
// the mode changes it asks for.
//
// On the current server's profile a body touch (the ball meeting a
// player's body) is a touch like a kick; a ball staying within
// ball_stuck_area of a point in play on for drop_ball_time steps is
// dropped; a dropped ball is put out of the penalty areas and every player
// is cleared from it; a goal kick keeps the opponents out of the penalty
// area, lasts until the ball has left it and is taken again after an
// opponent's touch; every other set play ends as soon as the ball moves.
class SetPlayReferee {
 public:
  // A set play the referee is to start: the ball put at `ball`, then `mode`.
  struct Restart {
    PlayMode mode = PlayMode::PlayOn;
    Vec2 ball;
    bool drop = false;  // instead a drop ball where the ball is
  };

  SetPlayReferee(const Model& model, const Physics& physics) : m_model(model), m_physics(physics) {}

  // The referee set a new play mode (already in `w.mode`).
  void onModeChange(const World& w);
  // One step of the match began its referee checks.
  void onStep() {
    ++m_modeSteps;
    m_kickedThisStep = false;
  }
  // A player touched the ball: a kick, a won tackle or a catch.
  void onTouch(const World& w, int playerIndex);
  // A player's body met the ball in this step's movement; true, with the
  // set play to start, when that touch has a goal kick taken again.
  bool onBodyTouch(const World& w, int playerIndex, Restart& retake);
  // The side whose set play it is took it with a kick or a tackle.
  void onSetPlayTaken() { m_taken = true; }
  bool setPlayTaken() const { return m_taken; }
  // The side of the player who touched the ball last, -1 for nobody.
  int lastTouchSide() const { return m_lastTouchSide; }
  // On the current server's profile nobody has touched the ball (a drop
  // ball, a change to a mode other than play on).
  void forgetLastTouch() {
    if (m_model.currentServer) m_lastTouchSide = -1;
  }
  // Whether an indirect free kick still waits for another player's touch.
  bool indirect() const { return m_indirect; }

  // Whether the ball lies over the goal line between the posts.
  bool inGoal(const World& w) const;
  // Whether a ball in the goal is a goal: not straight from an indirect
  // free kick.
  bool goalCounts() const { return !m_indirect; }
  // The set play after a ball over the goal line (a corner kick or a goal
  // kick) or over a side line (a kick-in); false while the ball is in the
  // field. On the current server's profile a ball over a side line that
  // nobody touched is dropped.
  bool ballOutRestart(const World& w, Restart& restart) const;
  // Whether the goal kick that is being taken turns into play on now.
  bool goalKickOver(const World& w) const;
  // Whether the set play turns into play on now because the ball moves
  // (the current server's profile): a kick-off, kick-in, free kick,
  // indirect free kick or corner kick ends as soon as the ball has any
  // velocity, whoever or whatever gave it; not a goal kick, nor the
  // goalkeeper's free kick while he holds the ball (`ballHeld`).
  bool ballSetInMotion(const World& w, bool ballHeld) const;
  // Whether the ball is to be dropped now: the set play of `takerSide`
  // (-1 for none) has lasted too long, or the ball is stuck in play on.
  bool dropBallDue(const World& w, int takerSide);
  // Puts the ball where it is dropped, and the players away from it.
  void placeDropBall(World& w) const;
  // Keeps the players away from a set play of `takerSide`; called every step.
  void keepSetPlayClear(World& w, int takerSide) const;
  // The current server's kick-off, every step before it and of it: a
  // player in the opponents' half is put back into his own, before the
  // kick-off at a random place of it (drawn from `rng`), at the kick-off
  // just behind the halfway line (his size from it, y kept); the players of
  // the side that does not kick off (`kickOffSide`) are kept out of the
  // centre circle, its radius the kick-off clearance plus their size.
  void keepInOwnHalves(World& w, int kickOffSide, Rng& rng) const;
  // Moves the players of the side other than `takerSide` (-1: nobody) out
  // of the circle of offside_kick_margin around the ball (on the current
  // server's profile plus their size).
  void clearSetPlayArea(World& w, int takerSide) const;

 private:
  // `kick`: a kick, tackle or catch; else the ball met the player's body.
  void noteTouch(const World& w, int playerIndex, bool kick);
  bool ballStuck(const World& w);
  // Moves every player not of `exemptSide` (-1: none) out of the circle
  // of `radius` around the ball; on the current server's profile the
  // radius plus his size, as Stoppage::clearPlayers does.
  void clearAroundBall(World& w, int exemptSide, double radius) const;
  // Moves the opponents of `side` out of its penalty area, each enlarged
  // by his size.
  void keepOutOfPenaltyArea(World& w, int side) const;

  const Model& m_model;
  const Physics& m_physics;
  int m_lastTouchSide = -1;
  // A kick, tackle or catch in this step: on the current server's profile
  // a body contact in the same step leaves it the last touch.
  bool m_kickedThisStep = false;
  int m_modeSteps = 0;  // steps since the mode began
  bool m_taken = false;
  // The stuck ball: the point it has stayed near, and for how many steps.
  Vec2 m_stuckPoint;
  int m_stuckSteps = 0;
  // The indirect free kick: on until a player other than its kicker (the
  // first to touch the ball) touches the ball in play on.
  bool m_indirect = false;
  int m_indirectKicker = -1;
};

}  // namespace standin

#endif
