#ifndef STANDIN_REFEREE_H
#define STANDIN_REFEREE_H

#include <string>
#include <vector>

#include "Model.h"
#include "Physics.h"
#include "World.h"

namespace standin {

// The referee: play modes, goals and the score, balls out of the field,
// the goalkeeper's catch, offside, drop balls, half time and the end of
// the game. Every change is announced as a referee text (e.g. "kick_in_l",
// "goal_l_1") for the server to send to all clients.
class Referee {
 public:
  static constexpr int kAfterGoalCycles = 50;

  Referee(const Model& model, const Physics& physics, int halfTimeCycles, int halves)
      : m_model(model), m_physics(physics), m_halfTime(halfTimeCycles), m_halves(halves) {}

  struct Announcement {
    int time;  // the cycle in which the referee made it
    std::string text;
  };
  std::vector<Announcement> takeAnnouncements();

  bool mayKick(const World& w, int side) const;
  bool mayMove(const World& w, int playerIndex) const;
  bool mayCatch(const World& w, int playerIndex) const;
  bool clockRunning(const World& w) const;
  bool gameOver() const { return m_gameOver; }
  int half() const { return m_half; }
  int holder() const { return m_holder; }
  // Whether the next kick-off (first or after half time) is still to come.
  bool awaitingKickOff(const World& w) const { return w.mode == PlayMode::BeforeKickOff && !m_gameOver; }
  int nextKickOffSide() const { return (m_half - 1) % 2 == 0 ? kLeft : kRight; }

  // A player touched the ball (a kick or a won tackle).
  void onTouch(World& w, int playerIndex);
  // A goalkeeper caught the ball.
  void onCatch(World& w, int playerIndex);
  // A goalkeeper holding the ball moved.
  void onKeeperMove(World& w, int playerIndex);
  void kickOff(World& w, int side);
  // A mode set by the trainer.
  void changeMode(World& w, PlayMode mode);
  // A ball moved by the trainer: nobody holds it any more.
  void releaseBall() { m_holder = -1; }
  // The checks after each cycle's movement and clock advance.
  void afterStep(World& w);

 private:
  void setMode(World& w, PlayMode mode);
  void announce(const World& w, const std::string& text) { m_announcements.push_back({w.time, text}); }
  void checkBallOut(World& w);
  void checkTime(World& w);
  void checkOffsideReach(World& w);
  void callOffside(World& w, int playerIndex);
  void recordOffsideCandidates(const World& w, int kickerIndex);
  void clearSetPlayArea(World& w) const;
  void placeBall(World& w, Vec2 pos) const;

  const Model& m_model;
  const Physics& m_physics;
  int m_halfTime;
  int m_halves;
  int m_half = 1;
  bool m_gameOver = false;
  int m_lastTouchSide = -1;
  int m_holder = -1;
  int m_modeCycles = 0;
  bool m_setPlayTaken = false;
  std::vector<int> m_offsideCandidates;
  std::vector<Announcement> m_announcements;
};

}  // namespace standin

#endif
