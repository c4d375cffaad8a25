// standin-client: a tiny scripted client for the stand-in simulator.
//
// It plays one player (or the online coach of a side) with a fixed, simple
// script: before a kick-off it moves to its kick-off place, during play it
// turns toward the ball and dashes when the ball is far, and kicks toward the
// opponent goal when the ball is close. Ball and goal are taken from the last
// see message as they were seen (no world model). In synchronous mode every
// "(think)" is answered with "(done)". With --passive it only takes its
// kick-off place and stands there (number 10 still plays its side's
// kick-offs). It ends on the referee's time_over or
// when the server has been silent for a few seconds (before its first step,
// which a synchronous server holds until every expected client is there,
// for up to two minutes); with --leave-at it
// leaves in the middle of the game, as a crashed client would. As a coach
// with --types-after it gives players 2 to 11 of its team type 1, that long
// after its admission, as the team's coach chooses player types before the
// kick-off.
//
// It is test tooling for the match runner: small on purpose.

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  std::string host = "127.0.0.1";
  int port = 6000;
  std::string team = "KVO";
  int num = 0;           // shirt number for the kick-off place (0: the server's)
  bool goalie = false;
  bool coach = false;
  bool sync = false;
  bool passive = false;  // stands at its kick-off place: no chasing, no kicks
  int quietSeconds = 3;  // end after this long without a datagram
  int leaveAt = -1;      // cycle at which it leaves without a goodbye (-1: never)
  int typesAfterMs = -1;  // coach: ms after its admission to change the player types (-1: never)
};

// What the script remembers from the server's messages.
struct State {
  char side = '?';
  int number = 0;
  std::string playMode = "before_kick_off";
  bool movedForMode = false;  // the kick-off move of the current mode is done
  int lastSense = -1;
  int ballSeen = -1000;  // cycle of the sense_body before the see with the ball
  double ballDist = 0, ballDir = 0;
  int goalSeen = -1000;
  double goalDir = 0;
};

void usage(FILE* out) {
  std::fprintf(out,
               "usage: standin-client --host H --port P --team NAME [--num N] [--goalie]\n"
               "                      [--coach] [--sync] [--passive] [--quiet SECONDS]\n"
               "                      [--leave-at CYCLE] [--types-after MS]\n"
               "  --port is the player port, or the online coach's port with --coach.\n"
               "  --leave-at ends the client, without a goodbye, at that cycle's sense_body.\n"
               "  --types-after gives the coach's players 2 to 11 type 1, MS ms after its admission.\n");
}

bool toInt(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--help" || a == "-h") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--goalie") {
      o.goalie = true;
    } else if (a == "--coach") {
      o.coach = true;
    } else if (a == "--sync") {
      o.sync = true;
    } else if (a == "--passive") {
      o.passive = true;
    } else if (a == "--host" && hasValue) {
      o.host = argv[++i];
    } else if (a == "--team" && hasValue) {
      o.team = argv[++i];
      if (o.team.empty() || o.team.size() > 15 ||
          o.team.find_first_of(" ()\"") != std::string::npos) {
        std::fprintf(stderr, "standin-client: bad team name '%s'\n", o.team.c_str());
        return false;
      }
    } else if (a == "--port" && hasValue) {
      if (!toInt(argv[++i], 1, 65535, o.port)) {
        std::fprintf(stderr, "standin-client: bad port '%s'\n", argv[i]);
        return false;
      }
    } else if (a == "--num" && hasValue) {
      if (!toInt(argv[++i], 0, 11, o.num)) {
        std::fprintf(stderr, "standin-client: bad number '%s'\n", argv[i]);
        return false;
      }
    } else if (a == "--quiet" && hasValue) {
      if (!toInt(argv[++i], 1, 600, o.quietSeconds)) {
        std::fprintf(stderr, "standin-client: bad time '%s'\n", argv[i]);
        return false;
      }
    } else if (a == "--leave-at" && hasValue) {
      if (!toInt(argv[++i], 0, 1000000, o.leaveAt)) {
        std::fprintf(stderr, "standin-client: bad cycle '%s'\n", argv[i]);
        return false;
      }
    } else if (a == "--types-after" && hasValue) {
      if (!toInt(argv[++i], 0, 600000, o.typesAfterMs)) {
        std::fprintf(stderr, "standin-client: bad time '%s'\n", argv[i]);
        return false;
      }
    } else {
      std::fprintf(stderr, "standin-client: unknown or incomplete option '%s'\n", a.c_str());
      return false;
    }
  }
  return true;
}

// Reads the number after position pos in text; false when there is none.
bool numberAt(const std::string& text, std::size_t pos, double& out, std::size_t* next = nullptr) {
  if (pos >= text.size()) return false;
  const char* start = text.c_str() + pos;
  char* end = nullptr;
  double v = std::strtod(start, &end);
  if (end == start || !std::isfinite(v)) return false;
  out = v;
  if (next) *next = pos + static_cast<std::size_t>(end - start);
  return true;
}

// Distance and direction of the see entry whose name is `name`, e.g. "(b)".
bool seeEntry(const std::string& see, const std::string& name, double& dist, double& dir) {
  std::size_t at = see.find("(" + name + " ");
  if (at == std::string::npos) return false;
  std::size_t pos = at + name.size() + 2;
  double first = 0, second = 0;
  if (!numberAt(see, pos, first, &pos)) return false;
  if (pos < see.size() && see[pos] == ')') {  // a direction only
    dist = 100.0;
    dir = first;
    return true;
  }
  if (!numberAt(see, pos, second)) return false;
  dist = first;
  dir = second;
  return true;
}

// The word after "(hear T referee ".
std::string refereeWord(const std::string& msg) {
  std::size_t at = msg.find(" referee ");
  if (at == std::string::npos) return "";
  std::size_t from = at + 9;
  std::size_t to = msg.find_first_of(" )", from);
  if (to == std::string::npos) to = msg.size();
  return msg.substr(from, to - from);
}

// Modes in which players may be moved: before a kick-off and after a goal
// ("goal_l_1", unlike "goal_kick_l").
bool isKickOffSetup(const std::string& mode) {
  bool goal = mode.size() > 7 && mode.compare(0, 5, "goal_") == 0 && mode[6] == '_';
  return goal || mode == "before_kick_off" || mode == "half_time";
}

// The kick-off place of a shirt number in the own half (left-side coordinates;
// the server mirrors them for the right side).
void kickOffPlace(int num, bool goalie, int& x, int& y) {
  if (goalie || num == 1) {
    x = -50;
    y = 0;
    return;
  }
  static const int places[11][2] = {{-50, 0},  {-35, -20}, {-38, -7}, {-38, 7}, {-35, 20}, {-22, -15},
                                    {-24, 0},  {-22, 15},  {-8, -20}, {-10, 0}, {-8, 20}};
  int i = (num >= 1 && num <= 11) ? num - 1 : 9;
  x = places[i][0];
  y = places[i][1];
}

// How long an admitted client waits for the server's first step: a
// synchronous server takes none before every expected client is there.
constexpr int kJoinQuietSeconds = 120;

// A message that a step of the server sends (the parameters and the init
// reply come at the admission).
bool isStepMessage(const std::string& msg) {
  for (const char* prefix : {"(sense_body", "(see", "(think", "(hear"})
    if (msg.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

class Client {
 public:
  explicit Client(const Options& o) : opt_(o) {}

  int run() {
    if (!open()) return 1;
    if (opt_.coach)
      send("(init " + opt_.team + " (version 9.3))");
    else
      send("(init " + opt_.team + " (version 9.3)" + (opt_.goalie ? " (goalie)" : "") + ")");

    char buf[8192];
    bool admitted = false;
    bool stepped = false;  // a step's message came: the game's clock runs
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      const int quietSeconds = admitted && !stepped ? kJoinQuietSeconds : opt_.quietSeconds;
      int r = ::poll(&p, 1, quietSeconds * 1000);
      if (r < 0) {
        if (errno == EINTR) continue;
        std::perror("standin-client: poll");
        return 1;
      }
      if (r == 0) {
        if (!admitted) {
          std::fprintf(stderr, "standin-client: no reply from %s port %d\n", opt_.host.c_str(), opt_.port);
          return 1;
        }
        std::printf("standin-client: server silent for %d s, ending\n", quietSeconds);
        return 0;
      }
      sockaddr_storage from{};
      socklen_t fromLen = sizeof from;
      ssize_t n = ::recvfrom(fd_, buf, sizeof buf - 1, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == ECONNREFUSED) continue;
        std::perror("standin-client: recvfrom");
        return 1;
      }
      buf[n] = '\0';  // the text ends at its zero byte (or at the datagram's end)
      std::string msg(buf);
      if (!admitted) {
        if (msg.compare(0, 6, "(error") == 0) {
          std::fprintf(stderr, "standin-client: refused: %s\n", msg.c_str());
          return 1;
        }
        // Later datagrams go to the socket the server answers from.
        std::memcpy(&server_, &from, fromLen);
        serverLen_ = fromLen;
        admitted = true;
      }
      stepped = stepped || isStepMessage(msg);
      if (!handle(msg)) return 0;
    }
  }

 private:
  bool open() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    std::string port = std::to_string(opt_.port);
    int rc = ::getaddrinfo(opt_.host.c_str(), port.c_str(), &hints, &res);
    if (rc != 0 || res == nullptr) {
      std::fprintf(stderr, "standin-client: cannot resolve '%s': %s\n", opt_.host.c_str(), gai_strerror(rc));
      return false;
    }
    std::memcpy(&server_, res->ai_addr, res->ai_addrlen);
    serverLen_ = res->ai_addrlen;
    ::freeaddrinfo(res);
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd_ < 0) {
      std::perror("standin-client: socket");
      return false;
    }
    return true;
  }

  void send(const std::string& text) {
    // Every datagram is the text with its terminating zero byte.
    if (::sendto(fd_, text.c_str(), text.size() + 1, 0, reinterpret_cast<const sockaddr*>(&server_), serverLen_) < 0)
      std::perror("standin-client: sendto");
  }

  // Handles one message; false when the game is over.
  bool handle(const std::string& msg) {
    if (msg.compare(0, 7, "(think)") == 0) {
      send("(done)");
      return true;
    }
    if (msg.compare(0, 6, "(init ") == 0) {
      st_.side = msg.size() > 6 ? msg[6] : '?';
      double num = 0;
      std::size_t next = 0;
      if (!opt_.coach && numberAt(msg, 7, num, &next) && num >= 0 && num <= 11) {
        st_.number = static_cast<int>(num);
        std::size_t end = msg.find(')', next);
        if (next + 1 < msg.size() && end != std::string::npos && end > next + 1)
          st_.playMode = msg.substr(next + 1, end - next - 1);
      }
      if (opt_.coach)
        std::printf("standin-client: coach of team %s, side %c\n", opt_.team.c_str(), st_.side);
      else
        std::printf("standin-client: player of team %s, side %c, number %d\n", opt_.team.c_str(), st_.side,
                    st_.number);
      std::fflush(stdout);
      if (opt_.coach) {
        send("(eye on)");
        admittedAt_ = std::chrono::steady_clock::now();
      }
      return true;
    }
    if (msg.compare(0, 7, "(error ") == 0 || msg.compare(0, 9, "(warning ") == 0) {
      std::fprintf(stderr, "standin-client: server says %s\n", msg.substr(0, 200).c_str());
      return true;
    }
    if (msg.compare(0, 6, "(hear ") == 0) {
      std::string word = refereeWord(msg);
      if (word.empty()) return true;
      std::printf("standin-client: referee %s\n", word.c_str());
      std::fflush(stdout);
      if (word == "time_over") return false;
      if (word != st_.playMode) {
        st_.playMode = word;
        st_.movedForMode = false;
      }
      return true;
    }
    if (opt_.coach) {
      changeTypesWhenDue();
      return true;
    }
    if (msg.compare(0, 5, "(see ") == 0) {
      see(msg);
      return true;
    }
    if (msg.compare(0, 12, "(sense_body ") == 0) {
      double t = 0;
      if (numberAt(msg, 12, t) && t >= 0 && t < 1e9) st_.lastSense = static_cast<int>(t);
      if (opt_.leaveAt >= 0 && st_.lastSense >= opt_.leaveAt) {
        std::printf("standin-client: leaving at cycle %d\n", st_.lastSense);
        std::exit(0);  // no goodbye: the server only notices the silence
      }
      act();
    }
    return true;
  }

  void see(const std::string& msg) {
    double dist = 0, dir = 0;
    if (seeEntry(msg, "(b)", dist, dir) || seeEntry(msg, "(B)", dist, dir)) {
      st_.ballSeen = st_.lastSense;
      st_.ballDist = dist;
      st_.ballDir = dir;
    }
    const char* goal = st_.side == 'r' ? "(g l)" : "(g r)";
    if (seeEntry(msg, goal, dist, dir)) {
      st_.goalSeen = st_.lastSense;
      st_.goalDir = dir;
    }
  }

  // The coach's change of its players' types, once, when it is due.
  void changeTypesWhenDue() {
    if (opt_.typesAfterMs < 0 || typesChanged_) return;
    if (std::chrono::steady_clock::now() - admittedAt_ < std::chrono::milliseconds(opt_.typesAfterMs)) return;
    typesChanged_ = true;
    for (int num = 2; num <= 11; ++num) send("(change_player_type " + std::to_string(num) + " 1)");
    std::printf("standin-client: changed the player types\n");
    std::fflush(stdout);
  }

  // One command a cycle, chosen by the script.
  void act() {
    char cmd[64];
    if (isKickOffSetup(st_.playMode)) {
      if (st_.movedForMode) {
        send("(turn 30)");  // look around until the kick-off
        return;
      }
      int x = 0, y = 0;
      kickOffPlace(opt_.num > 0 ? opt_.num : st_.number, opt_.goalie, x, y);
      std::snprintf(cmd, sizeof cmd, "(move %d %d)", x, y);
      send(cmd);
      st_.movedForMode = true;
      return;
    }
    if (opt_.passive && !takesPassiveKickOff()) return;  // stays where it was put
    bool ballKnown = st_.lastSense - st_.ballSeen <= 3;
    if (!ballKnown) {
      send("(turn 60)");
    } else if (st_.ballDist < 0.9) {
      int dir = st_.lastSense - st_.goalSeen <= 10 ? static_cast<int>(std::lround(st_.goalDir)) : 0;
      std::snprintf(cmd, sizeof cmd, "(kick 80 %d)", dir);
      send(cmd);
      st_.ballSeen = -1000;  // the ball moves off: look for it again
    } else if (std::fabs(st_.ballDir) > 10) {
      std::snprintf(cmd, sizeof cmd, "(turn %d)", static_cast<int>(std::lround(st_.ballDir)));
      send(cmd);
      st_.ballDir = 0;  // facing it now, as far as the script knows
    } else if (opt_.goalie && st_.ballDist > 20) {
      send("(turn 0)");  // the goalkeeper waits for the ball to come near
    } else {
      send("(dash 80)");
    }
  }

  // A passive side still takes its kick-offs (a kick-off is never dropped):
  // its number 10, who stands nearest the centre, plays them as usual.
  bool takesPassiveKickOff() const {
    const int num = opt_.num > 0 ? opt_.num : st_.number;
    return num == 10 && st_.playMode == std::string("kick_off_") + st_.side;
  }

  Options opt_;
  State st_;
  int fd_ = -1;
  sockaddr_storage server_{};
  socklen_t serverLen_ = 0;
  std::chrono::steady_clock::time_point admittedAt_;
  bool typesChanged_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseArgs(argc, argv, opt)) {
    usage(stderr);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return Client(opt).run();
}
