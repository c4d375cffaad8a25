#ifndef STANDIN_FIRSTKICKOFF_H
#define STANDIN_FIRSTKICKOFF_H

#include <chrono>
#include <string>

#include "Settings.h"

namespace standin {

// When the automatic first kick-off is due. It waits for the expected
// players and for the expected online coaches with their global view on,
// at most the start time-out from the start. Once they are all there, the
// start time-out is over: when coaches are expected to choose player types,
// it waits for as many coaches to send a change_player_type, at most the
// types time-out from the moment the others were all there; then for the
// kick-off wait's steps, counted again from each change_player_type, so
// that a coach's substitutions that follow its first one still come before
// the kick-off.
class FirstKickOff {
 public:
  using Clock = std::chrono::steady_clock;

  // What the server sees of its clients in a step.
  struct Arrivals {
    int players = 0;          // connected players
    int watchingCoaches = 0;  // connected online coaches with "(eye on)"
    int choosingCoaches = 0;  // connected online coaches that sent a change_player_type
    int typeCommands = 0;     // the change_player_type commands of those coaches
  };

  explicit FirstKickOff(const Settings& s);

  // The moment from which the start time-out counts.
  void begin(Clock::time_point start) { m_start = start; }
  // Notes the moment at which the expected players and coaches were first
  // all there.
  void noteArrivals(const Arrivals& a, Clock::time_point now);
  // Whether the kick-off still waits for expected players or coaches: not
  // all of them have been there yet, and the start time-out has not run out.
  bool awaitingClients(Clock::time_point now) const;
  // Whether the expected players and coaches have all been there.
  bool clientsCame() const { return m_clientsCame; }
  // One step before the first kick-off; true when it is due in this step.
  bool due(const Arrivals& a, Clock::time_point now);
  // At the first kick-off: a warning line when the start time-out ended
  // the wait for the expected players and coaches, empty otherwise.
  std::string missingClientsWarning(const Arrivals& a) const;
  // At the first kick-off: a warning line when fewer coaches chose their
  // player types than were expected to, empty otherwise.
  std::string missingTypesWarning(const Arrivals& a, Clock::time_point now) const;

 private:
  bool clientsThere(const Arrivals& a) const;
  bool typesSettled(const Arrivals& a, Clock::time_point now) const;
  static double secondsBetween(Clock::time_point from, Clock::time_point to);

  int m_expectPlayers;
  int m_expectCoaches;
  int m_expectTypes;
  double m_typesTimeoutSec;
  double m_startTimeoutSec;
  int m_waitSteps;
  Clock::time_point m_start;
  int m_readySteps = 0;
  int m_typeCommandsSeen = 0;
  bool m_clientsCame = false;
  Clock::time_point m_clientsCameAt;
};

}  // namespace standin

#endif
