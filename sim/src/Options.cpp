/*
 * Turns the command line and settings files into one Settings object. Both sources go through
 * apply, so a key means the same in either. The key config makes apply call readFile, which calls
 * apply again for each line, with a depth passed along to end the recursion. Entries take effect
 * in the order they are met, and a later value for a field replaces the earlier one. A failure
 * returns with its reason in err, and what was applied before it stays in the settings.
 */
#include "Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "InputFile.h"
#include "Params.h"

namespace standin {

namespace {

// Lets coach-port and coach_port name the same option; upper and lower case stay distinct.
std::string normalise(std::string key) {
  for (char& c : key)
    if (c == '-') c = '_';
  return key;
}

std::string trim(const std::string& s) {
  // The carriage return is in the set so that files with CRLF line ends give the same keys and
  // values.
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  const std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool toDouble(const std::string& t, double& v) {
  if (t.empty() || t.size() > 64) return false;
  // strtod reports a range error only through errno and does not clear it, so an old error would
  // otherwise count against this number.
  errno = 0;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // The whole text has to be a number: "5s" stops at the s and is refused. strtod also reads "inf"
  // and "nan", which isfinite turns down.
  return errno == 0 && end != t.c_str() && *end == '\0' && std::isfinite(v);
}

bool toInt(const std::string& t, long lo, long hi, int& out) {
  if (t.empty() || t.size() > 20) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // The range is checked while the value is still a long, so the cast below cannot cut it as long
  // as lo and hi fit an int. On failure out keeps its old value; 70000 for a port changes nothing.
  if (errno != 0 || end == t.c_str() || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool toBool(const std::string& t, bool& out) {
  if (t == "1" || t == "true" || t == "on" || t == "yes") { out = true; return true; }
  if (t == "0" || t == "false" || t == "off" || t == "no") { out = false; return true; }
  return false;
}

// The result is false by design: in "toInt(...) || badValue(...)" the second part runs only on
// failure, fills err and makes the whole expression false.
bool badValue(const std::string& key, const std::string& value, const char* what, std::string& err) {
  err = "bad value '" + value + "' for " + key + " (" + what + ")";
  return false;
}

}  // namespace

// Names the options that may stand without a value. parse does not take the next argument for
// them, so "--sync 0" leaves the 0 as an unexpected argument, while "--sync=0" turns the mode off.
bool Options::isFlag(const std::string& key) {
  const std::string k = normalise(key);
  return k == "sync" || k == "no_auto_kickoff" || k == "help";
}

// Lets parse refuse an unknown name before it looks for a value. The list has to be kept in step
// with apply: a key handled only there would work in a settings file but be refused on the command
// line.
bool Options::isKnown(const std::string& key) {
  static const char* const kKeys[] = {
      "sync", "synch_mode", "no_auto_kickoff", "auto_kickoff", "port", "coach_port", "olcoach_port",
      "ol_coach_port", "step", "simulator_step", "sync_timeout", "half_time", "halves", "player_types",
      "fullstate_l", "fullstate_r", "seed", "log", "start_timeout", "expect_players", "kickoff_wait",
      "config", "help", "current_server", "linger_steps", "expect_coaches",
      "expect_types", "types_timeout",
  };
  const std::string k = normalise(key);
  for (const char* known : kKeys)
    if (k == known) return true;
  return Params().has(k);
}

std::string Options::usage() {
  return "usage: standin [options]\n"
         "  --port N             player port (default 6000, 0 picks a free port)\n"
         "  --coach-port N       trainer port (default 6001)\n"
         "  --olcoach-port N     online coach port (default 6002)\n"
         "  --step MS            simulator step in milliseconds (default 100)\n"
         "  --sync               synchronous mode: (think), then wait for every (done)\n"
         "  --sync-timeout MS    longest wait for the (done) of a cycle; a cycle that goes on\n"
         "                       without one is warned about (default 2000)\n"
         "  --half-time CYCLES   length of a half (default 3000)\n"
         "  --halves N           number of halves (default 2)\n"
         "  --player-types N     number of heterogeneous player types (default 7)\n"
         "  --fullstate-l 0|1    full state for the left side\n"
         "  --fullstate-r 0|1    full state for the right side\n"
         "  --seed N             seed of the random generator (fixed by default)\n"
         "  --log FILE           truth log\n"
         "  --start-timeout SEC  kick off after this long without all expected players and\n"
         "                       coaches; bounds only the wait for them (default 5)\n"
         "  --expect-players N   kick off once N players are connected (default 22)\n"
         "  --kickoff-wait STEPS steps between the players' arrival and the kick-off (default 20)\n"
         "  --no-auto-kickoff    only the trainer's (start) kicks off\n"
         "  --expect-coaches N   the first kick-off also waits for N online coaches with (eye on)\n"
         "  --expect-types N     the first kick-off also waits for the player types (change_player_type)\n"
         "                       of N online coaches\n"
         "  --types-timeout SEC  longest wait for those types from the arrival of the players\n"
         "                       and coaches, with a warning when it ends (default 30)\n"
         "  --current-server 0|1 the models and forms of the current simulator server\n"
         "  --linger-steps N     steps to go on running after time over (default 0)\n"
         "  --config FILE        settings file of \"key: value\" or \"key = value\" lines\n"
         "  --PARAM VALUE        any server_param or player_param, e.g. --ball_rand 0\n"
         "  --help               this text\n";
}

// depth is 0 for the command line and otherwise the nesting level of the file being read. hasValue
// matters only to sync, where a missing value means on.
bool Options::apply(const std::string& rawKey, const std::string& value, bool hasValue, Settings& s,
                    std::string& err, int depth) {
  const std::string key = normalise(rawKey);
  if (key == "sync" || key == "synch_mode") {
    if (!hasValue) {
      s.sync = true;
      return true;
    }
    return toBool(value, s.sync) || badValue(key, value, "0 or 1", err);
  }
  if (key == "no_auto_kickoff") {
    s.autoKickOff = false;
    return true;
  }
  if (key == "auto_kickoff") return toBool(value, s.autoKickOff) || badValue(key, value, "0 or 1", err);
  if (key == "port") return toInt(value, 0, 65535, s.port) || badValue(key, value, "0 to 65535", err);
  if (key == "coach_port") return toInt(value, 0, 65535, s.coachPort) || badValue(key, value, "0 to 65535", err);
  if (key == "olcoach_port" || key == "ol_coach_port")
    return toInt(value, 0, 65535, s.olcoachPort) || badValue(key, value, "0 to 65535", err);
  if (key == "step" || key == "simulator_step")
    return toInt(value, 1, 60000, s.stepMs) || badValue(key, value, "1 to 60000 ms", err);
  if (key == "sync_timeout")
    return toInt(value, 1, 600000, s.syncTimeoutMs) || badValue(key, value, "1 to 600000 ms", err);
  if (key == "half_time")
    return toInt(value, 1, 1000000, s.halfTimeCycles) || badValue(key, value, "1 to 1000000 cycles", err);
  if (key == "halves") return toInt(value, 1, 20, s.halves) || badValue(key, value, "1 to 20", err);
  if (key == "player_types") return toInt(value, 1, 100, s.playerTypes) || badValue(key, value, "1 to 100", err);
  if (key == "fullstate_l") return toBool(value, s.fullstateL) || badValue(key, value, "0 or 1", err);
  if (key == "fullstate_r") return toBool(value, s.fullstateR) || badValue(key, value, "0 or 1", err);
  if (key == "seed") {
    // strtoull accepts a minus sign and wraps the number round, so "-1" would become the largest
    // seed if it were not refused here.
    if (value.empty() || value.size() > 20 || value[0] == '-') return badValue(key, value, "an unsigned integer", err);
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
    // Text without digits leaves end at its first character, which is not the zero byte, so this
    // test refuses it too.
    if (errno != 0 || *end != '\0') return badValue(key, value, "an unsigned integer", err);
    s.seed = v;
    return true;
  }
  if (key == "log") {
    if (value.empty()) return badValue(key, value, "a file name", err);
    s.logFile = value;
    return true;
  }
  if (key == "start_timeout") {
    double v = 0;
    // Read into a local first, so a number out of range leaves the setting as it was.
    if (!toDouble(value, v) || v < 0 || v > 1e6) return badValue(key, value, "seconds, 0 or more", err);
    s.startTimeoutSec = v;
    return true;
  }
  if (key == "expect_players") return toInt(value, 0, 22, s.expectPlayers) || badValue(key, value, "0 to 22", err);
  if (key == "kickoff_wait") return toInt(value, 0, 100000, s.kickOffWaitSteps) || badValue(key, value, "0 or more steps", err);
  if (key == "expect_coaches") return toInt(value, 0, 2, s.expectCoaches) || badValue(key, value, "0 to 2", err);
  if (key == "expect_types") return toInt(value, 0, 2, s.expectTypes) || badValue(key, value, "0 to 2", err);
  if (key == "types_timeout") {
    double v = 0;
    if (!toDouble(value, v) || v < 0 || v > 1e6) return badValue(key, value, "seconds, 0 or more", err);
    s.typesTimeoutSec = v;
    return true;
  }
  if (key == "current_server") return toBool(value, s.currentServer) || badValue(key, value, "0 or 1", err);
  if (key == "linger_steps") return toInt(value, 0, 100000, s.lingerSteps) || badValue(key, value, "0 or more steps", err);
  if (key == "config") return readFile(value, s, err, depth + 1);
  // Reached only by names not handled above, so an option of that name takes precedence over a
  // parameter. The value is tried on a throwaway Params to report a bad one at once; the text
  // itself is queued, and repeated keys stay in the order given.
  Params probe;
  if (probe.has(key)) {
    std::string why;
    if (!probe.setText(key, value, why)) {
      err = why;
      return false;
    }
    s.params.emplace_back(key, value);
    return true;
  }
  err = "unknown option '" + rawKey + "'";
  return false;
}

bool Options::readFile(const std::string& path, Settings& s, std::string& err, int depth) {
  // A file named on the command line has depth 1, so four levels can be read and the fifth is
  // refused. This also ends a file that names itself.
  if (depth > 4) {
    err = "settings files nested too deeply at '" + path + "'";
    return false;
  }
  // Counted over the whole Settings, because the depth alone does not bound how many files each
  // level may name. A file that then cannot be read counts as well.
  if (++s.settingsFilesRead > kMaxSettingsFiles) {
    err = "more than " + std::to_string(kMaxSettingsFiles) + " settings files read, at '" + path + "'";
    return false;
  }
  std::string text;
  std::string why;
  if (!InputFile::read(path, InputFile::kMaxBytes, text, why)) {
    err = "cannot read settings file '" + path + "': " + why;
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The comment sign works anywhere in the line, so a value cannot contain it.
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    // The first separator of either kind splits the line: "log: a=b" gives the key log and the
    // value "a=b".
    const std::size_t sep = line.find_first_of(":=");
    if (sep == std::string::npos) {
      err = path + ":" + std::to_string(number) + ": expected 'key: value' or 'key = value'";
      return false;
    }
    const std::string key = trim(line.substr(0, sep));
    const std::string value = trim(line.substr(sep + 1));
    why.clear();
    // An empty value counts as missing only for a flag: "sync:" turns the mode on, while "log:"
    // reaches apply as an empty name and is refused.
    if (key.empty() || !apply(key, value, !value.empty() || !isFlag(key), s, why, depth)) {
      // Each level puts its own path and line in front, so an error in a nested file shows the
      // chain of files leading to it.
      err = path + ":" + std::to_string(number) + ": " + (key.empty() ? "missing key" : why);
      return false;
    }
  }
  return true;
}

Options::Result Options::parse(int argc, const char* const* argv, Settings& s, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    // The size test also refuses a bare "--", which would leave an empty key.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      err = "unexpected argument '" + arg + "' (options begin with --)";
      return Result::Error;
    }
    std::string key = arg.substr(2);
    std::string value;
    bool hasValue = false;
    // Only the first equals sign splits, so "--log=a=b" names the file "a=b".
    const std::size_t eq = key.find('=');
    if (eq != std::string::npos) {
      value = key.substr(eq + 1);
      key.erase(eq);
      hasValue = true;
    }
    // Ends the parsing at once: later arguments are not checked, but those before it have already
    // been applied.
    if (normalise(key) == "help") return Result::Help;
    if (!isKnown(key)) {
      err = "unknown option '--" + key + "'";
      return Result::Error;
    }
    if (!hasValue && !isFlag(key)) {
      if (i + 1 >= argc) {
        err = "option --" + key + " needs a value";
        return Result::Error;
      }
      // Taken as it stands even when it begins with a dash, so negative numbers can be given. The
      // index moves on, which keeps the value from being read as an option.
      value = argv[++i] ? argv[i] : "";
      hasValue = true;
    }
    if (!apply(key, value, hasValue, s, err, 0)) return Result::Error;
  }
  return Result::Run;
}

}  // namespace standin
