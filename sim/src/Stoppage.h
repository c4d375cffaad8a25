#ifndef STANDIN_STOPPAGE_H
#define STANDIN_STOPPAGE_H

#include "Model.h"
#include "Physics.h"
#include "World.h"

namespace standin {

// The game clock and the stopped modes. With the current server's profile
// the modes after a goal, an offside and a fault are stops: the ball is
// dead (nobody's set play), the clock stands while the stopped-step count
// rises, and the side named in the mode is kept away from the ball; the
// mode ends in the step in which its count exceeds the wait (the clock
// then moves on by one), and the other side gets the follow-up there.
// Every stopped mode is one row of the table in Stoppage.cpp. On the
// classic profile only the wait after a goal is kept, with the clock
// running, and the faults are set plays of the other side.
class Stoppage {
 public:
  static constexpr int kAfterGoalSteps = 50;
  static constexpr int kFaultWaitSteps = 30;
  // The side named is cleared from the ball in a stop's last steps and in
  // the step in which it ends.
  static constexpr int kClearSteps = 5;
  // How far the side named is kept from the ball: the kick-off clearance
  // or the goal area's length, plus the player's size.
  enum class Radius { KickOffClearance, GoalAreaLength };
  // When it is kept there: every step, or in the last steps and the end.
  enum class Clearing { EveryStep, LastSteps };

  // One stopped mode, given by its left variant (the side named made the
  // fault, or scored). The follow-up, also by its left variant, goes to the
  // other side. In an indirect mode a player of the side named standing on
  // or behind his own goal line is left there, and nobody is pushed over
  // it. A row may give another follow-up and radius for a ball in the
  // penalty area of the side named (followUpInArea Count: none). In a stop
  // whose row has `tackleEndsStop` a tackle is not refused: one that wins
  // the ball pushes it and ends the stop with play on (the current server
  // leaves the catch-fault stops out of its tackle refusal).
  struct Rule {
    PlayMode mode;
    int waitSteps;
    PlayMode followUp;
    Radius radius;
    Clearing clearing;
    bool indirect;
    PlayMode followUpInArea;
    Radius radiusInArea;
    bool tackleEndsStop;
  };
  // The row of a mode (either side's variant), nullptr for a mode that
  // is no stop.
  static const Rule* ruleFor(PlayMode mode);

  Stoppage(const Model& model, const Physics& physics) : m_model(model), m_physics(physics) {}

  // What a step does, chosen by the play mode at its start: everything
  // moves and the clock runs; everything moves and the clock stands (a
  // stop, which moves the clock on by one in the step in which its mode
  // changes; on the classic profile also the modes before the kick-off and
  // at time over); on the current server's profile before the kick-off the
  // players only turn and at time over nothing moves, the clock standing.
  enum class StepKind { Running, Standing, TurnsOnly, Idle };
  StepKind stepKind(PlayMode start) const;

  // Whether the mode is a stop: no set play of either side, the clock
  // standing.
  bool stands(PlayMode mode) const;
  bool stands(const World& w) const { return stands(w.mode); }
  bool clockRunning(PlayMode mode) const;
  bool clockRunning(const World& w) const { return clockRunning(w.mode); }
  // Whether a tackle in this mode is carried out and a won one ends the
  // stop with play on (see Rule).
  bool tackleEndsStop(PlayMode mode) const;
  // One step of a stop in which it has lasted `modeSteps` steps (the step
  // of the call the first): the side named is cleared when due. Returns
  // the follow-up mode (the other side's own variant) when the stop ends
  // in this step, PlayMode::Count while it goes on.
  PlayMode step(World& w, int modeSteps) const;
  // The side's players moved to at least `radius` plus their size from
  // the ball; see Rule for `indirect`. Every
  // player stays within 5 m of the field.
  void clearFromBall(World& w, int side, Radius radius, bool indirect) const;
  // The current server's clearing: the players of `side` (-1: everybody)
  // moved to at least `radius` plus their size from the ball, in up to ten
  // passes; in an indirect mode a player on or behind his own goal line
  // stays there and nobody is pushed over it; every player moved stays
  // within 5 m of the field.
  static void clearPlayers(World& w, const Physics& physics, int side, double radius, bool indirect);

 private:
  const Model& m_model;
  const Physics& m_physics;
};

}  // namespace standin

#endif
