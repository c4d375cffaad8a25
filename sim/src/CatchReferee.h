#ifndef STANDIN_CATCHREFEREE_H
#define STANDIN_CATCHREFEREE_H

#include "Model.h"
#include "Vec2.h"
#include "World.h"

namespace standin {

// The referee's view of the goalkeeper's catch: who kicked the ball last
// and before him, and whether a catch is a back pass or a catch fault.
// The referee tells it of every kick and of the end of every step.
class CatchReferee {
 public:
  enum class Call { None, CatchFault, BackPass };

  explicit CatchReferee(const Model& model) : m_model(model) {}

  // A kick or a won tackle.
  void onKick(int playerIndex);
  // Nobody has kicked the ball.
  void forget();
  // What a goalkeeper's successful catch is: a catch fault, a back pass,
  // or (None) a catch that takes effect.
  Call callAtCatch(const World& w, int keeperIndex) const;
  // Where the ball is put for a call against `side`, the ball caught at `ball`.
  Vec2 faultSpot(Call call, int side, Vec2 ball) const;
  // A catch that took effect.
  void onCaught(int keeperIndex);
  void endStep() { ++m_steps; }

 private:
  // A kick of the ball (or a catch) and the step it fell in.
  struct KickRecord {
    int player = -1;
    int step = 0;
  };

  bool isBackPass(const World& w, int keeperIndex) const;
  // Where the free kick after `side`'s back pass is taken, the ball caught at `ball`.
  Vec2 backPassSpot(int side, Vec2 ball) const;

  const Model& m_model;
  int m_steps = 0;
  KickRecord m_lastKick, m_kickBefore;  // the last kicker, and the last different one before him
};

}  // namespace standin

#endif
