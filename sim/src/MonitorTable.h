#ifndef STANDIN_MONITORTABLE_H
#define STANDIN_MONITORTABLE_H

#include <poll.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Client.h"
#include "UdpSocket.h"

namespace standin {

// One monitor watching the game. Its link is a client of its own socket
// and address; what it is allowed of the trainer's commands is answered
// through it as the trainer would be answered.
struct Monitor {
  Client link;
};

// The monitors: admitted by "(dispinit version 5)" at the player port and
// answered from a socket of their own, as many as `limit` at once. Sending
// never waits: a monitor that does not read loses what does not fit into
// its socket, and the game goes on.
class MonitorTable {
 public:
  // Most monitors at once, whatever max_monitors allows.
  static constexpr std::size_t kMaxMonitors = 4;
  static constexpr int kVersion = 5;

  // Whether a datagram at the player port is a monitor's init.
  static bool isInit(const std::string& text);
  // Whether it is one of a monitor's other commands, which the player port
  // refuses.
  static bool isMonitorCommand(const std::string& text);
  // The monitors allowed at once for max_monitors (0 or less: no limit of
  // its own).
  static std::size_t limitFor(int maxMonitors);

  // Admits the monitor of an init at `port`, replacing an earlier one of
  // the same address, and sends it `greeting` from its own socket; a
  // refusal is sent from `port`. The new monitor, or null.
  Monitor* admit(const UdpSocket& port, const Address& from, const std::string& text,
                 const std::vector<std::string>& greeting, std::size_t limit);
  bool empty() const { return m_monitors.empty(); }
  std::size_t size() const { return m_monitors.size(); }
  Monitor* byFd(int fd) const;
  void addPollFds(std::vector<pollfd>& fds) const;
  // Sends a text to every monitor.
  void sendToAll(const std::string& text) const;
  // Forgets the monitors that left ("(dispbye)").
  void removeLeft();

 private:
  std::vector<std::unique_ptr<Monitor>> m_monitors;
};

}  // namespace standin

#endif
