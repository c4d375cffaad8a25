#ifndef STANDIN_STOPPAGE_H
#define STANDIN_STOPPAGE_H

#include "Model.h"
#include "World.h"

namespace standin {

// The game clock and the stopped modes. On the current server's profile a
// fault mode is a stop: the ball is dead and the clock stands for the
// mode's wait, then the other side gets the follow-up set play. Every
// stopped mode is one row of the table in Stoppage.cpp.
class Stoppage {
 public:
  static constexpr int kAfterGoalSteps = 50;
  static constexpr int kFaultWaitSteps = 30;

  // One stopped mode, given by its left variant (the side named made the
  // fault); the follow-up, also by its left variant, goes to the other side.
  struct Rule {
    PlayMode mode;
    int waitSteps;
    PlayMode followUp;
  };
  // The row of a mode (either side's variant), nullptr for a mode that
  // is no stop.
  static const Rule* ruleFor(PlayMode mode);

  explicit Stoppage(const Model& model) : m_model(model) {}

  // Whether the mode is a stop: no set play of either side, the clock
  // standing.
  bool stands(const World& w) const;
  bool clockRunning(const World& w) const;
  // The follow-up mode (the side's own variant) when the stop ends after
  // `modeSteps` steps in it, PlayMode::Count while it goes on.
  PlayMode followUpAfter(const World& w, int modeSteps) const;

 private:
  const Model& m_model;
};

}  // namespace standin

#endif
