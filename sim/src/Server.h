#ifndef STANDIN_SERVER_H
#define STANDIN_SERVER_H

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Admission.h"
#include "ClientTable.h"
#include "CoachCommands.h"
#include "FirstKickOff.h"
#include "Match.h"
#include "PlayerCommands.h"
#include "TruthLog.h"
#include "UdpSocket.h"

namespace standin {

// The stand-in simulator server: the ports, the clients and the cycle
// loop (asynchronous on the simulator step, or synchronous on the
// clients' "(done)").
class Server {
 public:
  // Warnings (a kick-off that came without the expected player types) go
  // to `warnings`.
  explicit Server(const Settings& settings, std::ostream& warnings = std::cerr);

  // Binds the ports and opens the truth log; false with a reason.
  bool start(std::string& err);
  int playerPort() const { return m_playerPort.port(); }
  int trainerPort() const { return m_trainerPort.port(); }
  int olcoachPort() const { return m_olcoachPort.port(); }
  // "standin ports player=P trainer=T olcoach=C".
  std::string portsLine() const;

  // Runs the match until it ends or `stop` is set; writes out and closes
  // the truth log.
  void run(const std::atomic<bool>& stop);
  bool finished() const { return m_match.referee.gameOver(); }
  // Whether the first kick-off has come (a game has begun).
  bool begun() const { return m_kickedOffOnce; }
  // Whether a write or the close of an output file (the truth log) failed;
  // the error stream has been told.
  bool outputFailed() const { return m_log.failed(); }
  // "final score: LEFT L - R RIGHT".
  std::string finalScoreLine() const;
  const World& world() const { return m_match.world; }

 private:
  using Clock = std::chrono::steady_clock;
  struct ScheduledSee {
    Clock::time_point due;
    int player;
  };

  void waitForStep(const std::atomic<bool>& stop);
  void waitForDone(const std::atomic<bool>& stop);
  void waitForClients(const std::atomic<bool>& stop);
  void noteClientsLeftBehind();
  std::string describe(const Client& c) const;
  // Receives what arrived, waiting at most `ms` milliseconds.
  void pump(int ms);
  void dispatch(int fd);
  void sendDueSees(Clock::time_point now);
  void autoKickOff();
  void step();
  void sendCycleMessages();
  void sendAnnouncements();
  void sendRefereeText(int time, const std::string& text);
  void enforcePtMax();
  void sendSee(int playerIndex);
  bool anyoneToWaitFor() const;
  bool joining() const;
  using Arrivals = FirstKickOff::Arrivals;
  Arrivals arrivals() const;

  Settings m_settings;
  std::ostream& m_warnings;
  Match m_match;
  ClientTable m_clients;
  Admission m_admission;
  PlayerCommands m_playerCommands;
  CoachCommands m_coachCommands;
  TruthLog m_log;
  UdpSocket m_playerPort, m_trainerPort, m_olcoachPort;
  Clock::time_point m_startTime;
  Clock::time_point m_nextStep;
  std::vector<ScheduledSee> m_sees;
  FirstKickOff m_firstKickOff;
  int m_readySteps = 0;  // for the kick-offs after the first
  bool m_kickedOffOnce = false;
  bool m_logSteps = true;  // the truth log holds the steps up to time over
};

}  // namespace standin

#endif
