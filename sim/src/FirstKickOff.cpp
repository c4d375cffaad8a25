/*
 * Decides step by step when the first kick-off comes, and words the warnings for clients that did
 * not arrive in time. Each call of due first records arrivals, then checks the start time-out or,
 * once all have come, counts ready steps. The time of arrival is the base for the types time-out.
 */
#include "FirstKickOff.h"

#include <iomanip>
#include <sstream>

namespace standin {

FirstKickOff::FirstKickOff(const Settings& s)
    : m_expectPlayers(s.expectPlayers),
      m_expectCoaches(s.expectCoaches),
      m_expectTypes(s.expectTypes),
      m_typesTimeoutSec(s.typesTimeoutSec),
      m_startTimeoutSec(s.startTimeoutSec),
      m_waitSteps(s.kickOffWaitSteps),
      m_start(Clock::now()) {}

double FirstKickOff::secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

bool FirstKickOff::clientsThere(const Arrivals& a) const {
  return a.players >= m_expectPlayers && a.watchingCoaches >= m_expectCoaches;
}

// Latched at the first full attendance: a client that leaves afterwards neither undoes it nor
// moves the time.
void FirstKickOff::noteArrivals(const Arrivals& a, Clock::time_point now) {
  if (m_clientsCame || !clientsThere(a)) return;
  m_clientsCame = true;
  m_clientsCameAt = now;
}

bool FirstKickOff::awaitingClients(Clock::time_point now) const {
  return !m_clientsCame && secondsBetween(m_start, now) < m_startTimeoutSec;
}

// m_clientsCameAt has a meaning only once m_clientsCame is set, so due calls this after that
// check.
bool FirstKickOff::typesSettled(const Arrivals& a, Clock::time_point now) const {
  return m_expectTypes <= 0 || a.choosingCoaches >= m_expectTypes ||
         secondsBetween(m_clientsCameAt, now) >= m_typesTimeoutSec;
}

bool FirstKickOff::due(const Arrivals& a, Clock::time_point now) {
  noteArrivals(a, now);
  // Without full attendance the start time-out alone decides, and no wait steps are added after
  // it.
  if (!m_clientsCame) return !awaitingClients(now);
  // Any difference counts, also a lower total after a coach has disconnected.
  if (m_expectTypes > 0 && a.typeCommands != m_typeCommandsSeen) {
    m_typeCommandsSeen = a.typeCommands;  // a new substitution: the wait steps begin again
    m_readySteps = 0;
  }
  // This step counts too, so with 10 wait steps the kick-off is due in the 11th settled step in a
  // row; with 0 it is due in the first.
  m_readySteps = typesSettled(a, now) ? m_readySteps + 1 : 0;
  return m_readySteps > m_waitSteps;
}

std::string FirstKickOff::missingClientsWarning(const Arrivals& a) const {
  if (m_clientsCame) return std::string();
  std::ostringstream out;
  out << "standin: warning: the first kick-off came at the start time-out (--start-timeout " << std::fixed
      << std::setprecision(1) << m_startTimeoutSec << ") with " << a.players << " of the " << m_expectPlayers
      << " players and " << a.watchingCoaches << " of the " << m_expectCoaches
      << " online coaches expected to be there";
  return out.str();
}

std::string FirstKickOff::missingTypesWarning(const Arrivals& a, Clock::time_point now) const {
  // With no coaches expected to choose types this holds at once, so there is no warning.
  if (a.choosingCoaches >= m_expectTypes) return std::string();
  std::ostringstream out;
  out << "standin: warning: the first kick-off came with the player types of " << a.choosingCoaches << " of the "
      << m_expectTypes << " online coaches expected to choose them (no change_player_type from the others; ";
  out << std::fixed << std::setprecision(1);
  if (m_clientsCame)
    out << "waited " << secondsBetween(m_clientsCameAt, now) << " s for them, --types-timeout " << m_typesTimeoutSec
        << ")";
  else
    out << "not waited for, as the players and coaches expected were not all there before --start-timeout "
        << m_startTimeoutSec << ")";
  return out.str();
}

}  // namespace standin
