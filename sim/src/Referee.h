#ifndef STANDIN_REFEREE_H
#define STANDIN_REFEREE_H

#include <string>
#include <vector>

#include "CatchReferee.h"
#include "FoulReferee.h"
#include "Model.h"
#include "OffsideReferee.h"
#include "Physics.h"
#include "SetPlayReferee.h"
#include "Stoppage.h"
#include "World.h"

namespace standin {

// The referee: play modes, goals and the score, balls out of the field,
// the goalkeeper's catch, offside, free-kick faults, back passes and catch
// faults, fouls, half time and the end of the game. Every change is
// announced as a referee text (e.g. "kick_in_l", "goal_l_1") for the server
// to send to all clients. The clock and the stops, offside, fouls, and the
// set plays and drop balls are concerns of their own (Stoppage,
// OffsideReferee, FoulReferee, SetPlayReferee); the referee owns them and
// forwards to them.
class Referee {
 public:
  static constexpr int kAfterGoalCycles = Stoppage::kAfterGoalSteps;
  // On the current server's profile a fault mode lasts this many steps,
  // with the ball dead and the clock standing, before the free kick.
  static constexpr int kFaultWaitSteps = Stoppage::kFaultWaitSteps;

  Referee(const Model& model, const Physics& physics, Rng& rng, int halfTimeCycles, int halves)
      : m_model(model),
        m_physics(physics),
        m_setPlays(model, physics),
        m_fouls(model, physics, rng),
        m_rng(rng),
        m_halfTime(halfTimeCycles),
        m_halves(halves),
        m_stoppage(model, physics),
        m_offside(model, physics),
        m_catch(model) {}

  struct Announcement {
    int time;  // the cycle in which the referee made it
    std::string text;
  };
  std::vector<Announcement> takeAnnouncements();

  bool mayKick(const World& w, int side) const;
  // Whether a tackle of a player of `side` is carried out: where he may
  // kick, and on the current server's profile in a catch-fault stop too.
  bool mayTackle(const World& w, int side) const;
  bool mayMove(const World& w, int playerIndex) const;
  bool mayCatch(const World& w, int playerIndex) const;
  bool clockRunning(const World& w) const { return m_stoppage.clockRunning(w); }
  // What a step that begins in mode `start` does (see Stoppage::StepKind).
  Stoppage::StepKind stepKind(PlayMode start) const { return m_stoppage.stepKind(start); }
  bool gameOver() const { return m_gameOver; }
  int half() const { return m_half; }
  int holder() const { return m_holder; }
  // Whether the next kick-off (first or after half time) is still to come.
  bool awaitingKickOff(const World& w) const { return w.mode == PlayMode::BeforeKickOff && !m_gameOver; }
  int nextKickOffSide() const { return (m_half - 1) % 2 == 0 ? kLeft : kRight; }

  // A player touched the ball (a kick or a won tackle).
  void onTouch(World& w, int playerIndex);
  // A player's dash was carried out.
  void onDash(int playerIndex);
  // A kick that did not reach the ball, or a tackle that did not win it.
  void onMissedBall(World& w, int playerIndex);
  // Whether a tackle of this player keeps its foul flag.
  bool keepsFoulFlag(const World& w, int playerIndex) const { return m_fouls.keepsFoulFlag(w, playerIndex); }
  // A player's tackle won the ball: a foul, or else a touch (which in a
  // catch-fault stop on the current server's profile ends the stop with
  // play on).
  void onTackle(World& w, int playerIndex, bool foulFlag);
  // The players whose bodies met the ball in this step's movement.
  void onBallContacts(World& w, const std::vector<int>& playerIndices);
  // A goalkeeper's catch that succeeds; true when it takes effect, false
  // when it is called a back pass or a catch fault.
  bool onCatch(World& w, int playerIndex);
  // The current server's goalkeeper's catch that failed and sent the ball
  // back: his touch of the ball.
  void onBallPunched(World& w, int keeperIndex);
  // A goalkeeper holding the ball moved.
  void onKeeperMove(World& w, int playerIndex);
  void kickOff(World& w, int side);
  // A mode set by the trainer.
  void changeMode(World& w, PlayMode mode);
  // A ball moved by the trainer: nobody holds it any more, and nobody
  // has touched it.
  void releaseBall();
  // A monitor's calls: a drop ball where the ball lies, a player sent off
  // (he leaves the field) and a card shown to him (a second yellow is red).
  void dropBallHere(World& w) { dropBall(w); }
  void sendOff(World& w, int playerIndex) { m_fouls.sendOff(w, playerIndex); }
  void showCard(World& w, int playerIndex, bool red);
  // The checks after each cycle's movement and clock advance.
  void afterStep(World& w);

 private:
  // The set-play kick's taker, followed until another player touches the
  // ball: a touch of his own after a dash is a free-kick fault.
  struct Watch {
    int taker = -1;
    bool dashed = false;
  };

  void setMode(World& w, PlayMode mode);
  // The side whose set play the mode now is, -1 for none: on the current
  // server's profile a fault mode is a dead ball, nobody's set play.
  int takerSide(const World& w) const;
  void callFault(World& w, PlayMode mode, Vec2 spot);
  void callFreeKickFault(World& w, int playerIndex);
  void endStop(World& w, PlayMode followUp);
  void forgetTouches();
  void announce(const World& w, const std::string& text) { m_announcements.push_back({w.time, text}); }
  void checkBallOut(World& w);
  void checkHeldBall(World& w);
  void checkGoalKickEnd(World& w);
  void checkBallSetInMotion(World& w);
  void dropBall(World& w);
  void checkTime(World& w);
  void keepKickOffHalves(World& w);
  void callOffside(World& w, const OffsideReferee::Call& call);
  void clearSetPlayArea(World& w) const;
  void placeBall(World& w, Vec2 pos) const;

  const Model& m_model;
  const Physics& m_physics;
  SetPlayReferee m_setPlays;
  FoulReferee m_fouls;
  Rng& m_rng;
  int m_halfTime;
  int m_halves;
  int m_half = 1;
  bool m_gameOver = false;
  int m_holder = -1;
  int m_modeCycles = 0;
  int m_steps = 0;
  bool m_halfToStart = false;  // the next kick-off starts a half after a half time
  Watch m_watch;
  Stoppage m_stoppage;
  OffsideReferee m_offside;
  CatchReferee m_catch;
  std::vector<Announcement> m_announcements;
};

}  // namespace standin

#endif
