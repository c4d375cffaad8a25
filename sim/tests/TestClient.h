#ifndef STANDIN_TESTS_TESTCLIENT_H
#define STANDIN_TESTS_TESTCLIENT_H

// A small UDP client for the protocol tests, and a harness that runs the
// stand-in in-process in synchronous mode on free loopback ports.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Server.h"
#include "Settings.h"

#ifndef STANDIN_CURRENT_PROFILE
#error "the tests need the path of sim/profiles/current-server.conf"
#endif

namespace standin_test {

class TestClient {
 public:
  explicit TestClient(int port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    m_server.sin_family = AF_INET;
    m_server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_server.sin_port = htons(static_cast<uint16_t>(port));
    m_firstPort = port;
  }
  ~TestClient() { ::close(m_fd); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  void send(const std::string& text) {
    ::sendto(m_fd, text.c_str(), text.size() + 1, 0, reinterpret_cast<sockaddr*>(&m_server), sizeof m_server);
  }
  // Receives one datagram within `ms`; answers "(think)" with "(done)".
  bool poll(int ms) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buf[16384];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf - 1, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return false;
    m_server.sin_port = from.sin_port;  // follow the client's own port
    m_replyPort = ntohs(from.sin_port);
    std::string text(buf, static_cast<std::size_t>(n));
    m_lastHadZero = !text.empty() && text.back() == '\0';
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.compare(0, 12, "(sense_body ") == 0) ++m_senses;
    if (text == "(think)") {
      ++m_thinks;
      if (script) m_next = script(m_senses);
      if (!m_next.empty()) {
        send(m_next);
        m_actIndex = inbox.size() + 1;
      }
      m_next.clear();
      if (autoDone) send("(done)");
    }
    inbox.push_back(text);
    return true;
  }
  // The first message received since `from` that begins with `prefix`.
  std::string find(const std::string& prefix, std::size_t from = 0) const {
    for (std::size_t i = from; i < inbox.size(); ++i)
      if (inbox[i].compare(0, prefix.size(), prefix) == 0) return inbox[i];
    return std::string();
  }
  std::string last(const std::string& prefix) const {
    for (std::size_t i = inbox.size(); i-- > 0;)
      if (inbox[i].compare(0, prefix.size(), prefix) == 0) return inbox[i];
    return std::string();
  }
  // Commands to send at the next "(think)", before its "(done)".
  void act(const std::string& commands) { m_next = commands; }
  // The first message beginning with `prefix` after the last acted think.
  std::string afterAct(const std::string& prefix) const { return find(prefix, m_actIndex); }
  int thinks() const { return m_thinks; }
  int replyPort() const { return m_replyPort; }
  int firstPort() const { return m_firstPort; }
  bool lastHadZero() const { return m_lastHadZero; }

  std::vector<std::string> inbox;
  bool autoDone = true;
  // When set, gives the commands to send at each "(think)" from the number
  // of sense_body messages received so far.
  std::function<std::string(int)> script;

 private:
  int m_fd = -1;
  sockaddr_in m_server{};
  int m_thinks = 0;
  int m_senses = 0;
  int m_replyPort = 0;
  int m_firstPort = 0;
  bool m_lastHadZero = false;
  std::string m_next;
  std::size_t m_actIndex = 0;
};

// The stand-in on its own thread, in synchronous mode on free ports.
class Harness {
 public:
  static standin::Settings defaults() {
    standin::Settings s;
    s.port = s.coachPort = s.olcoachPort = 0;
    s.sync = true;
    s.stepMs = 10;
    s.autoKickOff = false;
    s.halfTimeCycles = 3000;
    s.params = {{"ball_rand", "0"}, {"player_rand", "0"}};
    return s;
  }

  // The harness's settings with the current server's profile read over
  // them; `err` says why the profile could not be read, empty when it could.
  static standin::Settings currentProfile(std::string& err) {
    standin::Settings s = defaults();
    err.clear();
    if (!standin::Options::readFile(STANDIN_CURRENT_PROFILE, s, err, 0) && err.empty()) err = "unreadable profile";
    return s;
  }

  explicit Harness(const standin::Settings& s = defaults(), std::ostream& warnings = std::cerr)
      : m_server(s, warnings) {
    std::string err;
    m_started = m_server.start(err);
    if (m_started) m_thread = std::thread([this] { m_server.run(m_stop); });
  }
  ~Harness() { stop(); }

  void stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }
  bool started() const { return m_started; }

  TestClient& player(const std::string& init) { return add(m_server.playerPort(), init); }
  TestClient& coach(const std::string& init) { return add(m_server.olcoachPort(), init); }
  TestClient& trainer() { return add(m_server.trainerPort(), "(init (version 9.3))"); }

  // Lets every client read and answer until the first client has seen `n`
  // more "(think)" messages (the server then is n cycles further).
  void cycles(int n) {
    if (m_clients.empty()) return;
    const int target = m_clients.front()->thinks() + n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_clients.front()->thinks() < target && std::chrono::steady_clock::now() < deadline) pumpAll(1);
    for (int i = 0; i < 3; ++i) pumpAll(1);
  }
  // Reads what has arrived without waiting for a cycle. Once a client has
  // answered a "(think)" it reads only what is already there: its "(done)"
  // lets the server go on, and a lone client would otherwise read cycle
  // after cycle for as long as each comes within `ms`.
  void pumpAll(int ms) {
    for (auto& c : m_clients) {
      const int thinks = c->thinks();
      while (c->poll(c->thinks() == thinks ? ms : 0)) {
      }
    }
  }
  // Waits until a client has a message beginning with `prefix`, received
  // from the inbox position `from` on (by default: from now on).
  std::string waitFor(TestClient& c, const std::string& prefix, int maxCycles = 20,
                      std::size_t from = std::string::npos) {
    if (from == std::string::npos) from = c.inbox.size();
    for (int i = 0; i < maxCycles; ++i) {
      pumpAll(1);
      const std::string m = c.find(prefix, from);
      if (!m.empty()) return m;
      cycles(1);
    }
    return c.find(prefix, from);
  }

 private:
  TestClient& add(int port, const std::string& init) {
    m_clients.push_back(std::make_unique<TestClient>(port));
    TestClient& c = *m_clients.back();
    c.send(init);
    // The reply is waited for up to 10 s: on a loaded machine a sanitizer
    // build can take more than a second, and a client that has not heard
    // its reply would send to the well-known port instead of its own.
    for (int i = 0; i < 2000 && c.inbox.empty(); ++i) c.poll(5);
    pumpAll(2);
    return c;
  }

  standin::Server m_server;
  std::atomic<bool> m_stop{false};
  bool m_started = false;
  std::thread m_thread;
  std::vector<std::unique_ptr<TestClient>> m_clients;
};

}  // namespace standin_test

#endif
