/*
 * Keeps the list of connected monitors and decides who is let in. An init is checked for its
 * version, then an old link from the same address is dropped, the limit is tested, and a socket is
 * opened for the greeting. Refusals go out from the port that took the init. A link that is no
 * longer connected drops out of polling at once but stays in the list until removeLeft.
 */
#include "MonitorTable.h"

#include <algorithm>

#include "SExpr.h"

namespace standin {

namespace {

// The version asked for by "(dispinit version V)"; 1 for the bare
// "(dispinit)" (the old binary form), 0 for any other form.
int askedVersion(const std::string& text) {
  std::vector<SNode> cmds;
  std::string err;
  if (!SExprReader::readSequence(text, cmds, err) || cmds.size() != 1 || cmds[0].head() != "dispinit") return 0;
  const SNode& cmd = cmds[0];
  if (cmd.size() == 1) return 1;
  double v = 0;
  if (cmd.size() != 3 || cmd.word(1) != "version" || !cmd.number(2, v) || v < 1 || v > 100) return 0;
  return static_cast<int>(v);
}

bool headIs(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.compare(i, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool MonitorTable::isInit(const std::string& text) { return headIs(text, "(dispinit"); }

bool MonitorTable::isMonitorCommand(const std::string& text) { return headIs(text, "(disp") && !isInit(text); }

std::size_t MonitorTable::limitFor(int maxMonitors) {
  // With kMaxMonitors at 4, a setting of 2 gives 2, while 10, 0 and -1 all give 4.
  return maxMonitors > 0 ? std::min(kMaxMonitors, static_cast<std::size_t>(maxMonitors)) : kMaxMonitors;
}

Monitor* MonitorTable::admit(const UdpSocket& port, const Address& from, const std::string& text,
                             const std::vector<std::string>& greeting, std::size_t limit) {
  if (askedVersion(text) != kVersion) {
    port.send(from, "(error illegal_client_version)");
    return nullptr;
  }
  // A monitor that connects again (say, after a restart on the same port)
  // takes the place of its old link.
  m_monitors.erase(std::remove_if(m_monitors.begin(), m_monitors.end(),
                                  [&from](const std::unique_ptr<Monitor>& m) { return m->link.address == from; }),
                   m_monitors.end());
  // Tested after the old link is gone, so a monitor that connects again gets in even when the
  // table was full.
  if (m_monitors.size() >= limit) {
    port.send(from, "(error no_more_monitor)");
    return nullptr;
  }
  auto m = std::make_unique<Monitor>();
  std::string err;
  if (!m->link.socket.open(0, err)) {
    port.send(from, "(error connection_failed)");
    return nullptr;
  }
  m->link.kind = ClientKind::Trainer;
  m->link.address = from;
  m->link.version = kVersion;
  for (const std::string& line : greeting) m->link.send(line);
  m_monitors.push_back(std::move(m));
  // The vector holds pointers, so this address stays valid when the list grows, until the monitor
  // itself is replaced or removed.
  return m_monitors.back().get();
}

Monitor* MonitorTable::byFd(int fd) const {
  for (const auto& m : m_monitors)
    if (m->link.socket.fd() == fd) return m.get();
  return nullptr;
}

void MonitorTable::addPollFds(std::vector<pollfd>& fds) const {
  for (const auto& m : m_monitors)
    if (m->link.connected) fds.push_back({m->link.socket.fd(), POLLIN, 0});
}

void MonitorTable::sendToAll(const std::string& text) const {
  for (const auto& m : m_monitors) m->link.send(text);
}

void MonitorTable::removeLeft() {
  m_monitors.erase(std::remove_if(m_monitors.begin(), m_monitors.end(),
                                  [](const std::unique_ptr<Monitor>& m) { return !m->link.connected; }),
                   m_monitors.end());
}

}  // namespace standin
