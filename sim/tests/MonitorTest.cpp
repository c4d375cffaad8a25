// Monitors watching a game: the connect reply, one show per step with the
// true positions, the monitor's commands and refusals, and a game that a
// monitor which never reads or sends rubbish does not hold up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "TestClient.h"

using namespace standin_test;

namespace {

const char kInit[] = "(dispinit version 5)";

// What a test reads of a monitor's show: the cycle, the play-mode id, the
// score, the ball and each player's slot (side letter and number) with its
// type, state, position, velocity, body and neck.
struct Show {
  struct Body {
    int type = 0;
    unsigned state = 0;
    double x = 0, y = 0, vx = 0, vy = 0, body = 0, neck = 0;
  };
  int time = -1;
  int mode = 0;
  std::string left, right;
  int scoreL = 0, scoreR = 0;
  double bx = 0, by = 0, bvx = 0, bvy = 0;
  std::map<std::string, Body> players;  // "l 1" ... "r 11"
  int slots = 0;
};

bool readShow(const std::string& text, Show& s) {
  std::istringstream in(text);
  std::string word;
  char c = 0;
  if (!(in >> word) || word != "(show" || !(in >> s.time)) return false;
  if (!(in >> word) || word != "(pm" || !(in >> s.mode >> c) || c != ')') return false;
  if (!(in >> word) || word != "(tm" || !(in >> s.left >> s.right >> s.scoreL >> s.scoreR >> c) || c != ')')
    return false;
  if (!(in >> word) || word != "((b)" || !(in >> s.bx >> s.by >> s.bvx >> s.bvy >> c) || c != ')') return false;
  std::size_t at = 0;
  while ((at = text.find("((", at)) != std::string::npos) {
    const char side = text[at + 2];
    if (side != 'l' && side != 'r') {
      at += 2;
      continue;
    }
    std::istringstream p(text.substr(at + 3));
    int unum = 0;
    std::string state;
    Show::Body b;
    if (!(p >> unum >> c) || c != ')' || !(p >> b.type >> state >> b.x >> b.y >> b.vx >> b.vy >> b.body >> b.neck))
      return false;
    b.state = static_cast<unsigned>(std::stoul(state, nullptr, 16));
    s.players[std::string(1, side) + " " + std::to_string(unum)] = b;
    ++s.slots;
    at += 3;
  }
  return true;
}

std::vector<Show> showsOf(const TestClient& monitor) {
  std::vector<Show> out;
  for (const std::string& m : monitor.inbox) {
    Show s;
    if (m.compare(0, 6, "(show ") == 0 && readShow(m, s)) out.push_back(s);
  }
  return out;
}

std::size_t countPrefix(const TestClient& c, const std::string& prefix) {
  std::size_t n = 0;
  for (const std::string& m : c.inbox) n += m.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

// Waits (bounded) until the monitor has `n` shows more than `before`.
void waitForShows(Harness& h, TestClient& monitor, std::size_t n) {
  const std::size_t target = countPrefix(monitor, "(show ") + n;
  for (int i = 0; i < 20000 && countPrefix(monitor, "(show ") < target; ++i) h.pumpAll(1);
}

// A monitor's socket that never reads, its receive buffer as small as the
// system allows.
class DeafMonitor {
 public:
  explicit DeafMonitor(int port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int size = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::sendto(m_fd, kInit, sizeof kInit, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  ~DeafMonitor() { ::close(m_fd); }
  DeafMonitor(const DeafMonitor&) = delete;
  DeafMonitor& operator=(const DeafMonitor&) = delete;

 private:
  int m_fd = -1;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The truth log's records: cycle, stop count, and the ball's and players'
// lines by cycle record, in order.
struct TruthStep {
  int time = 0, stopped = 0;
  double bx = 0, by = 0, bvx = 0, bvy = 0;
  std::map<std::string, Show::Body> players;
};

std::vector<TruthStep> truthSteps(const std::string& log) {
  std::vector<TruthStep> steps;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    if (kind == "cycle") {
      steps.emplace_back();
      l >> steps.back().time >> steps.back().stopped;
    } else if (kind == "ball" && !steps.empty()) {
      l >> steps.back().bx >> steps.back().by >> steps.back().bvx >> steps.back().bvy;
    } else if (kind == "player" && !steps.empty()) {
      std::string side;
      int unum = 0;
      Show::Body b;
      l >> side >> unum >> b.x >> b.y >> b.vx >> b.vy >> b.body >> b.neck;
      steps.back().players[side + " " + std::to_string(unum)] = b;
    }
  }
  return steps;
}

TEST(MonitorTest, ConnectGetsTheParametersAndTypesThenAShowEveryStep) {
  Harness h;
  ASSERT_TRUE(h.started());
  TestClient& player = h.player("(init Alpha (version 19))");
  TestClient& monitor = h.player(kInit);
  // The monitor reads at every think of the player, before the next step:
  // the harness may let a lone player take cycle after cycle before it
  // reads the monitor, and the shows of those cycles would overflow the
  // monitor's socket.
  player.script = [&monitor](int) -> std::string {
    while (monitor.poll(0)) {
    }
    return std::string();
  };
  waitForShows(h, monitor, 3);
  ASSERT_GE(monitor.inbox.size(), 3u);
  EXPECT_NE(monitor.replyPort(), monitor.firstPort()) << "answered from a port of its own";
  EXPECT_EQ(0u, monitor.inbox[0].rfind("(server_param (", 0)) << monitor.inbox[0].substr(0, 40);
  EXPECT_EQ(0u, monitor.inbox[1].rfind("(player_param (", 0)) << monitor.inbox[1].substr(0, 40);
  std::size_t i = 2;
  while (i < monitor.inbox.size() && monitor.inbox[i].rfind("(player_type (id ", 0) == 0) ++i;
  EXPECT_EQ(7u, i - 2) << "one player_type per type";
  ASSERT_LT(i, monitor.inbox.size());
  EXPECT_EQ(0u, monitor.inbox[i].rfind("(show ", 0)) << "nothing else before the shows: " << monitor.inbox[i];
  EXPECT_TRUE(monitor.lastHadZero()) << "each datagram ends with its zero byte";

  // One show per step, before the kick-off too: as many as the player's
  // thinks while both were connected.
  const std::size_t shows = countPrefix(monitor, "(show "), thinks = static_cast<std::size_t>(player.thinks());
  h.cycles(20);
  const std::size_t moreShows = countPrefix(monitor, "(show ") - shows;
  const std::size_t moreThinks = static_cast<std::size_t>(player.thinks()) - thinks;
  EXPECT_NEAR(static_cast<double>(moreThinks), static_cast<double>(moreShows), 1.0);
  const std::vector<Show> all = showsOf(monitor);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(1, all.back().mode) << "before_kick_off";
  EXPECT_EQ(0, all.back().time) << "the clock stands before the kick-off";
  EXPECT_EQ("Alpha", all.back().left);
  EXPECT_EQ("null", all.back().right);
  EXPECT_EQ(22, all.back().slots) << "always all 22 slots";
  EXPECT_EQ(1u, all.back().players.at("l 1").state & 0x1u) << "the connected player";
  EXPECT_EQ(0u, all.back().players.at("l 2").state) << "an unused slot";
}

TEST(MonitorTest, ShowsCarryTheTruthLogsPositionsStepByStep) {
  const std::string log = ::testing::TempDir() + "standin_monitor_truth_" + std::to_string(getpid()) + ".log";
  auto settings = Harness::defaults();
  settings.logFile = log;
  std::vector<Show> shows;
  {
    Harness h(settings);
    ASSERT_TRUE(h.started());
    TestClient& a = h.player("(init Alpha (version 19))");
    TestClient& b = h.player("(init Beta (version 19))");
    TestClient& monitor = h.player(kInit);
    a.script = [](int n) -> std::string {
      if (n == 2) return "(move -10 5)";
      return n % 3 == 0 ? "(turn 40)" : "(dash 80)(turn_neck 10)";
    };
    b.script = [](int n) -> std::string { return n % 2 == 0 ? "(dash 100)" : "(turn -30)"; };
    monitor.send("(dispstart)");
    h.cycles(40);
    h.stop();
    h.pumpAll(20);
    shows = showsOf(monitor);
  }
  const std::vector<TruthStep> truth = truthSteps(readFile(log));
  std::remove(log.c_str());
  ASSERT_GE(shows.size(), 30u);
  ASSERT_GE(truth.size(), shows.size());
  // The monitor came after the first steps: its shows are the truth log's
  // last records, one each, in order.
  const std::size_t first = truth.size() - shows.size();
  int kickOffs = 0;
  for (std::size_t i = 0; i < shows.size(); ++i) {
    const Show& s = shows[i];
    const TruthStep& t = truth[first + i];
    ASSERT_EQ(t.time, s.time) << "show " << i;
    kickOffs += s.mode == 4 ? 1 : 0;
    EXPECT_NEAR(t.bx, s.bx, 1e-4);
    EXPECT_NEAR(t.by, s.by, 1e-4);
    EXPECT_NEAR(t.bvx, s.bvx, 1e-4);
    EXPECT_NEAR(t.bvy, s.bvy, 1e-4);
    for (const auto& [who, p] : t.players) {
      const Show::Body& q = s.players.at(who);
      EXPECT_NEAR(p.x, q.x, 1e-4) << who << " at " << s.time;
      EXPECT_NEAR(p.y, q.y, 1e-4) << who << " at " << s.time;
      EXPECT_NEAR(p.vx, q.vx, 1e-4) << who << " at " << s.time;
      EXPECT_NEAR(p.vy, q.vy, 1e-4) << who << " at " << s.time;
      EXPECT_NEAR(p.body, q.body, 1e-3) << who << " at " << s.time;
      EXPECT_NEAR(p.neck, q.neck, 1e-3) << who << " at " << s.time;
    }
  }
  EXPECT_GT(kickOffs, 0) << "the monitor's (dispstart) kicked off";
  EXPECT_GT(shows.back().time, 20) << "the clock ran after the kick-off";
}

TEST(MonitorTest, RefusalsComeFromThePlayerPort) {
  struct Case {
    const char* name;
    std::string text;
    const char* reply;
  };
  const Case cases[] = {
      {"the old binary form", "(dispinit)", "(error illegal_client_version)"},
      {"another version", "(dispinit version 4)", "(error illegal_client_version)"},
      {"no version number", "(dispinit version)", "(error illegal_client_version)"},
      {"a monitor command at the player port", "(dispstart)", "(error only_init_allowed_on_init_port)"},
  };
  Harness h;
  ASSERT_TRUE(h.started());
  for (const Case& c : cases) {
    TestClient& client = h.player(c.text);
    ASSERT_FALSE(client.inbox.empty()) << c.name;
    EXPECT_EQ(c.reply, client.inbox.front()) << c.name;
    EXPECT_EQ(client.firstPort(), client.replyPort()) << c.name;
  }
}

TEST(MonitorTest, AtMostAFewMonitorsAtOnceAndMaxMonitorsLowersIt) {
  struct Case {
    const char* maxMonitors;
    int admitted;
  };
  for (const Case& c : {Case{"0", 4}, Case{"-1", 4}, Case{"2", 2}, Case{"100", 4}}) {
    auto settings = Harness::defaults();
    settings.params.push_back({"max_monitors", c.maxMonitors});
    Harness h(settings);
    ASSERT_TRUE(h.started()) << c.maxMonitors;
    int admitted = 0;
    std::string refusal;
    for (int i = 0; i < 6; ++i) {
      TestClient& m = h.player(kInit);
      ASSERT_FALSE(m.inbox.empty());
      if (m.inbox.front().rfind("(server_param ", 0) == 0)
        ++admitted;
      else
        refusal = m.inbox.front();
    }
    EXPECT_EQ(c.admitted, admitted) << "max_monitors " << c.maxMonitors;
    EXPECT_EQ("(error no_more_monitor)", refusal) << "max_monitors " << c.maxMonitors;
  }
}

TEST(MonitorTest, TheMonitorsCommandsAreCarriedOutOrRefused) {
  auto settings = Harness::defaults();
  Harness h(settings);
  ASSERT_TRUE(h.started());
  // l 1 paces the game (the harness counts its thinks); l 2 and l 3 are
  // booked and sent off
  for (int i = 0; i < 3; ++i) h.player("(init Alpha (version 19))");
  TestClient& monitor = h.player(kInit);
  const auto lastShow = [&monitor] {
    const std::vector<Show> s = showsOf(monitor);
    return s.empty() ? Show() : s.back();
  };
  const auto command = [&h, &monitor](const std::string& text) {
    const std::size_t from = monitor.inbox.size();
    monitor.send(text);
    h.cycles(2);
    waitForShows(h, monitor, 2);
    for (std::size_t i = from; i < monitor.inbox.size(); ++i)
      if (monitor.inbox[i].rfind("(show ", 0) != 0) return monitor.inbox[i];
    return std::string();
  };

  EXPECT_EQ("", command("(dispplayer 1 2 -160 80 45)")) << "moves are not answered";
  Show s = lastShow();
  EXPECT_NEAR(-10.0, s.players.at("l 2").x, 1e-4) << "positions in sixteenths of a metre";
  EXPECT_NEAR(5.0, s.players.at("l 2").y, 1e-4);
  EXPECT_NEAR(45.0, s.players.at("l 2").body, 1e-3);

  EXPECT_EQ("", command("(dispstart)"));
  EXPECT_EQ(4, lastShow().mode) << "kick_off_l";
  EXPECT_EQ("", command("(dispfoul 320 -160 -1)"));
  s = lastShow();
  EXPECT_EQ(9, s.mode) << "free_kick_r";
  EXPECT_NEAR(20.0, s.bx, 1e-4);
  EXPECT_NEAR(-10.0, s.by, 1e-4);
  EXPECT_EQ("", command("(dispfoul 0 160 0)"));
  s = lastShow();
  EXPECT_EQ(3, s.mode) << "a drop ball: play on";
  EXPECT_NEAR(10.0, s.by, 1e-4);

  EXPECT_EQ("", command("(dispcard 1 2 yellow)"));
  EXPECT_NE(0u, lastShow().players.at("l 2").state & 0x1u) << "a yellow card keeps him on";
  EXPECT_EQ("", command("(dispcard 1 2 yellow)"));
  EXPECT_EQ(0u, lastShow().players.at("l 2").state & 0x1u) << "the second yellow sends him off";
  EXPECT_EQ("", command("(dispdiscard 1 3)"));
  EXPECT_EQ(0u, lastShow().players.at("l 3").state & 0x1u) << "discarded";

  struct Reply {
    const char* text;
    const char* reply;
  };
  const Reply replies[] = {
      {"(compression 0)", "(ok compression 0)"},
      {"(compression 5)", "(warning compression_unsupported)"},
      {"(compression 12)", "(error illegal_command_form)"},
      {"(dispfoul 0 0 2)", "(error illegal_command_form)"},
      {"(dispplayer 1 12 0 0 0)", "(error illegal_command_form)"},
      {"(dispcard 1 3 green)", "(error illegal_command_form)"},
      {"(start)", "(error illegal_command_form)"},  // only in coach mode
      {"(move (ball) 0 0)", "(error illegal_command_form)"},
      {"rubbish)(", "(error illegal_command_form)"},
      {"(dispinit version 5)", "(error illegal_command_form)"},
  };
  for (const Reply& r : replies) EXPECT_EQ(r.reply, command(r.text)) << r.text;

  monitor.send("(dispbye)");
  h.cycles(2);
  h.pumpAll(20);
  const std::size_t shows = countPrefix(monitor, "(show ");
  h.cycles(5);
  h.pumpAll(20);
  EXPECT_EQ(shows, countPrefix(monitor, "(show ")) << "no more shows after (dispbye)";
}

TEST(MonitorTest, InCoachModeTheTrainersCommandsAreTaken) {
  auto settings = Harness::defaults();
  settings.params.push_back({"coach", "1"});
  Harness h(settings);
  ASSERT_TRUE(h.started());
  h.player("(init Alpha (version 19))");
  TestClient& monitor = h.player(kInit);
  const std::size_t from = monitor.inbox.size();
  monitor.send("(start)");
  monitor.send("(move (ball) 3 4)");
  monitor.send("(check_ball)");
  h.cycles(3);
  waitForShows(h, monitor, 2);
  EXPECT_EQ("(ok start)", monitor.find("(ok start", from));
  EXPECT_EQ("(ok move)", monitor.find("(ok move", from));
  EXPECT_EQ(0u, monitor.find("(ok check_ball ", from).rfind("(ok check_ball ", 0));
  const Show s = showsOf(monitor).back();
  EXPECT_EQ(4, s.mode) << "kick_off_l";
  EXPECT_NEAR(3.0, s.bx, 1e-4);
  EXPECT_NEAR(4.0, s.by, 1e-4);
}

// A monitor that never reads and others that send nothing but rubbish
// leave the game as it is: the same truth, step by step, and every step's
// show for the monitor that reads.
std::string gameWatchedBy(bool badMonitors, const std::string& log, std::vector<Show>& shows) {
  auto settings = Harness::defaults();
  settings.logFile = log;
  settings.params.clear();  // with the noise of the defaults
  settings.seed = 5;
  // The kick-off comes a fixed number of steps after the player, so that
  // his commands, which depend only on the cycles he has sensed, meet the
  // same game in both runs.
  settings.autoKickOff = true;
  settings.expectPlayers = 1;
  settings.kickOffWaitSteps = 3;
  {
    Harness h(settings);
    TestClient& a = h.player("(init Alpha (version 19))");
    // The monitor that reads does so at every think of the player, before
    // the next step: the harness may let the player take cycle after cycle
    // before it reads the others, and the shows of those cycles would
    // overflow the monitor's socket.
    TestClient* reader = nullptr;
    a.script = [&reader](int n) -> std::string {
      while (reader != nullptr && reader->poll(0)) {
      }
      return n % 4 == 0 ? "(turn 50)" : "(dash 70)";
    };
    TestClient& watcher = h.player(kInit);
    reader = &watcher;
    std::unique_ptr<DeafMonitor> deaf;
    if (badMonitors) {
      deaf = std::make_unique<DeafMonitor>(watcher.firstPort());
      for (int i = 0; i < 2; ++i) {
        TestClient& rude = h.player(kInit);
        for (int k = 0; k < 300; ++k) rude.send("(dispfoul x y z)((((((");
      }
    }
    h.cycles(300);
    h.stop();
    h.pumpAll(20);
    shows = showsOf(watcher);
  }
  std::string truth = readFile(log);
  std::remove(log.c_str());
  return truth;
}

TEST(MonitorTest, AMonitorThatNeverReadsOrSendsRubbishLeavesTheGameAsItIs) {
  const std::string base = ::testing::TempDir() + "standin_monitor_" + std::to_string(getpid());
  std::vector<Show> quiet, busy;
  const std::string plain = gameWatchedBy(false, base + "_1.log", quiet);
  const std::string watched = gameWatchedBy(true, base + "_2.log", busy);
  ASSERT_GE(busy.size(), 250u) << "the reading monitor got its shows";
  // The runs stop at slightly different cycles; up to cycle 250 they agree.
  const std::size_t end1 = plain.find("cycle 250 "), end2 = watched.find("cycle 250 ");
  ASSERT_NE(end1, std::string::npos);
  ASSERT_NE(end2, std::string::npos);
  EXPECT_EQ(plain.substr(0, end1), watched.substr(0, end2));
  // Every step's show reached the monitor that reads: the clock, once the
  // game began, goes up by one from show to show.
  int gaps = 0;
  for (std::size_t i = 1; i < busy.size(); ++i)
    if (busy[i - 1].time > 0 && busy[i].time != busy[i - 1].time + 1) ++gaps;
  EXPECT_EQ(0, gaps);
}

}  // namespace
