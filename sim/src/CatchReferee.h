#ifndef STANDIN_CATCHREFEREE_H
#define STANDIN_CATCHREFEREE_H

#include "Model.h"
#include "Vec2.h"
#include "World.h"

namespace standin {

// The referee's view of the goalkeeper's catch: who kicked the ball last
// and before him, and whether a catch is a back pass or a catch fault.
// The referee tells it of every kick, body contact and play-mode change
// and of the end of every step.
//
// On the current server's profile it also notes in each step which teams
// touched the ball (a kick, a won tackle, a body meeting the ball, the
// goalkeeper's catch); when both did, nobody counts as having kicked. A
// change to a play mode other than play on, every catch and a punch with
// nothing called forget the kickers. On the classic profile body contacts
// and play-mode changes do not count, and a catch counts as the
// goalkeeper's kick.
class CatchReferee {
 public:
  enum class Call { None, CatchFault, BackPass };

  explicit CatchReferee(const Model& model) : m_model(model) {}

  // A kick or a won tackle.
  void onKick(const World& w, int playerIndex);
  // The ball met a player's body in this step's movement.
  void onBodyContact(const World& w, int playerIndex);
  // The referee changed the play mode.
  void onModeChange(PlayMode mode);
  // Nobody has kicked the ball.
  void forget();
  // What a goalkeeper's successful catch is: a catch fault, a back pass,
  // or (None) a catch that takes effect. The catch counts as his touch.
  Call callAtCatch(const World& w, int keeperIndex);
  // What a goalkeeper's failed catch (the ball punched away) is; it too
  // counts as his touch. A teammate's kick in its own step is never a
  // back pass then. On the current server's profile a punch with nothing
  // called forgets the kickers.
  Call callAtPunch(const World& w, int keeperIndex);
  // Where the ball is put for a call against `side`, the ball caught at `ball`.
  Vec2 faultSpot(Call call, int side, Vec2 ball) const;
  // After a catch, whatever was called (on the classic profile only a catch
  // that took effect counts, as the goalkeeper's kick).
  void afterCatch(int keeperIndex, bool tookEffect);
  void endStep();

 private:
  // A kick of the ball (or a catch) and the step it fell in.
  struct KickRecord {
    int player = -1;
    int step = 0;
  };

  // Notes that `side` touched the ball in this step; true when both teams
  // have now, and the kickers are forgotten.
  bool noteTeamTouch(int side);
  Call callAt(const World& w, int keeperIndex, bool punched);
  bool isBackPass(const World& w, int keeperIndex) const;
  bool isBackPassAtPunch(const World& w, int keeperIndex) const;
  // Where the free kick after `side`'s back pass is taken, the ball caught at `ball`.
  Vec2 backPassSpot(int side, Vec2 ball) const;

  const Model& m_model;
  int m_steps = 0;
  KickRecord m_lastKick, m_kickBefore;  // the last kicker, and the last different one before him
  bool m_touched[2] = {false, false};   // the teams that touched the ball in this step
};

}  // namespace standin

#endif
