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

bool FirstKickOff::typesSettled(const Arrivals& a, Clock::time_point now) {
  if (m_expectTypes <= 0) return true;
  if (a.typeCommands != m_typeCommandsSeen) {
    m_typeCommandsSeen = a.typeCommands;
    m_readySteps = 0;
  }
  if (a.choosingCoaches >= m_expectTypes) return true;
  if (!m_typesWaitBegun) {
    m_typesWaitBegun = true;
    m_typesWaitStart = now;
  }
  return secondsBetween(m_typesWaitStart, now) >= m_typesTimeoutSec;
}

bool FirstKickOff::due(const Arrivals& a, Clock::time_point now) {
  const bool there = a.players >= m_expectPlayers && a.watchingCoaches >= m_expectCoaches;
  const bool ready = there && typesSettled(a, now);
  m_readySteps = ready ? m_readySteps + 1 : 0;
  return (ready && m_readySteps > m_waitSteps) || secondsBetween(m_start, now) >= m_startTimeoutSec;
}

std::string FirstKickOff::missingTypesWarning(const Arrivals& a, Clock::time_point now) const {
  if (a.choosingCoaches >= m_expectTypes) return std::string();
  const double waited = m_typesWaitBegun ? secondsBetween(m_typesWaitStart, now) : 0.0;
  std::ostringstream out;
  out << "standin: warning: the first kick-off came with the player types of " << a.choosingCoaches << " of the "
      << m_expectTypes << " online coaches expected to choose them (no change_player_type from the others; waited "
      << std::fixed << std::setprecision(1) << waited << " s for them, --types-timeout " << m_typesTimeoutSec << ")";
  return out.str();
}

}  // namespace standin
