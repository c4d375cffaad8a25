#ifndef STANDIN_GAMELOG_H
#define STANDIN_GAMELOG_H

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "GameLogFormat.h"
#include "OutputFile.h"
#include "Params.h"
#include "PlayerTypes.h"
#include "ShowFlags.h"
#include "Settings.h"
#include "World.h"

namespace standin {

// The game log: the game as the simulator's text game log (version 5)
// tells it, named and written as the simulator names and writes its logs.
// While the game runs the file is "incomplete.rcg" in game_log_dir; at the
// close it gets the result line and the last team line and is renamed to
// DATE + "LEFT_SL-vs-RIGHT_SR.rcg" (with game_log_fixed, game_log_fixed_name
// + ".rcg" throughout). A failed write, close or rename is named once on
// the error stream; failed() tells it at the end.
class GameLog {
 public:
  // What the names come from: game_log_dir, game_log_fixed,
  // game_log_fixed_name, game_log_dated and log_date_format.
  struct Naming {
    std::string dir = "./";
    bool fixed = false;
    std::string fixedName = "server";
    bool dated = true;
    std::string dateFormat = "%Y%m%d%H%M%S-";
  };
  static Naming namingOf(const Params& params);

  explicit GameLog(std::ostream& errors);

  // Whether the settings ask for a game log: game_logging (on by default)
  // with game_log_dir or game_logging given, so that a run without them
  // writes nothing into the working folder.
  static bool wanted(const Settings& settings, const Params& params);
  // The file's name once the game has ended: DATE, the left part, "-vs-",
  // the right part, ".rcg"; a part is NAME_SCORE, or "null" for a side
  // without a team.
  static std::string finalName(const Naming& naming, const World& w, std::time_t serverStart);
  // "(result STAMP LEFT_SL-vs-RIGHT_SR)", STAMP the start in minutes.
  static std::string resultText(const World& w, std::time_t serverStart);

  // Creates the file and writes the header, the parameters and the player
  // types; false with a reason when the settings cannot be written as a
  // version 5 text log or the file cannot be created.
  bool open(const Params& params, const PlayerTypeTable& types, std::time_t serverStart, std::string& err);
  bool isOpen() const { return m_file.isOpen(); }
  // A referee text (a call or a mode); with record_messages it is written
  // as a message, unless it came before the kick-off or after time over.
  void noteReferee(int time, const std::string& text);
  // The end of a step: its messages, then its step group when the step is
  // one the simulator logs (not before the kick-off; of the steps in
  // time_over only the first).
  void writeStep(const World& w, const ShowFlags& flags);
  // Writes the end (the result message and the team line), closes the
  // file and renames it; a second call does nothing.
  void close(const World& w);
  bool failed() const { return m_failed || m_file.failed(); }
  // The file's path: "incomplete.rcg" while it is written, the final name
  // after close().
  const std::string& path() const { return m_path; }

 private:
  struct TeamLine {
    std::string left, right;
    int scoreLeft = 0, scoreRight = 0;
  };
  void writeMessages();

  std::ostream& m_errors;
  OutputFile m_file;
  Naming m_naming;
  GameLogFormat::ShowSettings m_showSettings;
  std::time_t m_serverStart = 0;
  std::string m_path;
  std::string m_line;  // the step group being made, kept for its capacity
  std::vector<std::string> m_messages;
  bool m_recordMessages = false;
  bool m_modeWritten = false;
  PlayMode m_lastMode = PlayMode::BeforeKickOff;  // the mode of the last step seen
  PlayMode m_writtenMode = PlayMode::BeforeKickOff;
  TeamLine m_writtenTeams;
  bool m_timeOverWritten = false;
  bool m_closed = false;
  bool m_failed = false;
};

}  // namespace standin

#endif
