#ifndef STANDIN_MONITORCOMMANDS_H
#define STANDIN_MONITORCOMMANDS_H

#include <string>

#include "CoachCommands.h"
#include "Match.h"
#include "MonitorTable.h"
#include "SExpr.h"

namespace standin {

// A monitor's commands: the kick-off, leaving, a free kick or drop ball at
// a point, moving a player, sending one off, cards and the compression
// (none here); with the coach mode on also the trainer's kick-off, play
// modes, moves, recovery and ball check. Positions of the "disp" commands
// come in sixteenths of a metre, sides as 1 (left) and -1 (right).
class MonitorCommands {
 public:
  MonitorCommands(Match& match, CoachCommands& trainerCommands) : m_match(match), m_trainer(trainerCommands) {}

  void receive(Monitor& m, const std::string& text);

 private:
  void handle(Monitor& m, const SNode& cmd);
  void foul(Monitor& m, const SNode& cmd);
  void movePlayer(Monitor& m, const SNode& cmd);
  void sendOff(Monitor& m, const SNode& cmd);
  void card(Monitor& m, const SNode& cmd);
  void compression(Monitor& m, const SNode& cmd);
  // Whether the trainer's commands are allowed (coach or coach_w_referee).
  bool coachMode() const;
  // The player of "SIDE U" at members i and i + 1, or -1.
  int playerAt(const SNode& cmd, std::size_t i) const;

  Match& m_match;
  CoachCommands& m_trainer;
};

}  // namespace standin

#endif
