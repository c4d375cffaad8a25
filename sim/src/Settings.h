#ifndef STANDIN_SETTINGS_H
#define STANDIN_SETTINGS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// The stand-in's own settings, from the command line and settings files.
struct Settings {
  int port = 6000;
  int coachPort = 6001;
  int olcoachPort = 6002;
  int stepMs = 100;
  bool sync = false;
  int syncTimeoutMs = 2000;
  int halfTimeCycles = 3000;
  int halves = 2;
  int playerTypes = 7;
  bool fullstateL = false;
  bool fullstateR = false;
  std::uint64_t seed = 20240601;
  std::string logFile;
  double startTimeoutSec = 5.0;
  int expectPlayers = 22;
  bool autoKickOff = true;
  int kickOffWaitSteps = 20;
  // The first kick-off also waits for this many online coaches with the
  // global view on ("(eye on)"), so that they can choose player types.
  int expectCoaches = 0;
  // The first kick-off also waits until this many online coaches have
  // chosen their player types (sent a change_player_type), at most
  // typesTimeoutSec from the moment the players and coaches are there.
  int expectTypes = 0;
  double typesTimeoutSec = 30.0;
  // The models and forms of the current simulator server (see README.md):
  // the dash in any direction, the catch direction within a quarter turn,
  // the tackle powers, the stamina capacity, the further parameter keys
  // (by protocol version) and pt_max, the enforcement of pt_max at the first
  // kick-off, change values on flags and goals, the coach's two replies to
  // change_player_type and its errors, "(error no_such_team)" for a coach
  // before its players, and the trainer's referee only after "(ear on)".
  bool currentServer = false;
  // Steps the stand-in goes on running (and sending) after time over.
  int lingerSteps = 0;
  // Simulator parameters given by name (e.g. "ball_rand" "0").
  std::vector<std::pair<std::string, std::string>> params;
  // The settings files read so far, the included ones too: bounded, so
  // that files that include others many times over cannot keep the
  // stand-in reading.
  int settingsFilesRead = 0;
};

// Reads the settings from the command line; "--config FILE" reads a file
// of "key: value" or "key = value" lines with the same keys.
class Options {
 public:
  enum class Result { Run, Help, Error };
  // The most settings files read for one run, included ones counted.
  static constexpr int kMaxSettingsFiles = 64;
  static Result parse(int argc, const char* const* argv, Settings& s, std::string& err);
  static std::string usage();
  // One setting by key (option name without the dashes; '-' and '_' alike).
  static bool apply(const std::string& key, const std::string& value, bool hasValue, Settings& s,
                    std::string& err, int depth);
  static bool readFile(const std::string& path, Settings& s, std::string& err, int depth);
  // Whether the key names a setting or a parameter.
  static bool isKnown(const std::string& key);
  // Whether the key takes no value on the command line.
  static bool isFlag(const std::string& key);
};

}  // namespace standin

#endif
