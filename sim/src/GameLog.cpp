/*
 * Writes a match to a game log: open checks the parameters and writes the head, writeStep adds a
 * step, and close adds the result and gives the file its final name. Referee messages are queued
 * in between and written ahead of the next step. The mode and team lines appear only when they
 * differ from what was last written, so the written values are kept as state. Steps after close
 * are ignored.
 */
#include "GameLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "TextFormat.h"

namespace standin {

namespace {

std::string inDir(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The time as strftime formats it in local time; false when the format
// gives nothing or more than a name holds.
bool localTimeText(std::time_t t, const std::string& format, std::string& out) {
  out.clear();
  // An empty format is a valid choice of no date, unlike a format that yields nothing.
  if (format.empty()) return true;
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  char buf[256];
  const std::size_t n = std::strftime(buf, sizeof buf, format.c_str(), &tm);
  out.assign(buf, n);
  return n > 0;
}

// A side without a team has no score in the name: a team A with 2 goals against nobody gives
// "A_2-vs-null".
std::string part(const TeamInfo& t) {
  return t.name.empty() ? std::string("null") : t.name + "_" + std::to_string(t.score);
}

std::string parts(const World& w) { return part(w.teams[0]) + "-vs-" + part(w.teams[1]); }

}  // namespace

GameLog::Naming GameLog::namingOf(const Params& params) {
  Naming n;
  n.dir = params.getText("game_log_dir");
  n.fixed = params.getBool("game_log_fixed");
  n.fixedName = params.getText("game_log_fixed_name");
  n.dated = params.getBool("game_log_dated");
  n.dateFormat = params.getText("log_date_format");
  return n;
}

GameLog::GameLog(std::ostream& errors) : m_errors(errors), m_file("game log", errors) {}

// Logging switched on is not enough: one of the two parameters must also be among those in
// settings.params, so defaults alone start no log.
bool GameLog::wanted(const Settings& settings, const Params& params) {
  if (!params.getBool("game_logging")) return false;
  for (const auto& kv : settings.params)
    if (kv.first == "game_log_dir" || kv.first == "game_logging") return true;
  return false;
}

std::string GameLog::finalName(const Naming& naming, const World& w, std::time_t serverStart) {
  if (naming.fixed) return naming.fixedName + ".rcg";
  std::string date;
  // The result can be ignored, as open has already refused a format that gives no date.
  if (naming.dated) localTimeText(serverStart, naming.dateFormat, date);
  return date + parts(w) + ".rcg";
}

std::string GameLog::resultText(const World& w, std::time_t serverStart) {
  std::string stamp;
  localTimeText(serverStart, "%Y%m%d%H%M", stamp);
  return "(result " + stamp + " " + parts(w) + ")";
}

bool GameLog::open(const Params& params, const PlayerTypeTable& types, std::time_t serverStart, std::string& err) {
  const int version = params.getInt("game_log_version");
  if (version != GameLogFormat::kVersion) {
    err = "game_log_version " + std::to_string(version) + ": the stand-in writes game logs of version " +
          std::to_string(GameLogFormat::kVersion) + " only";
    return false;
  }
  if (params.getInt("game_log_compression") != 0) {
    err = "game_log_compression " + std::to_string(params.getInt("game_log_compression")) +
          ": the stand-in writes no compressed game logs (game_log_compression 0)";
    return false;
  }
  m_naming = namingOf(params);
  if (m_naming.fixed && m_naming.fixedName.empty()) {
    err = "game_log_fixed 1 needs a game_log_fixed_name";
    return false;
  }
  std::string date;
  // Tried out now, because the name is needed only at close, when it would be too late to refuse.
  if (!m_naming.fixed && m_naming.dated && !localTimeText(serverStart, m_naming.dateFormat, date)) {
    err = "log_date_format '" + m_naming.dateFormat + "' gives no date";
    return false;
  }
  m_serverStart = serverStart;
  m_showSettings = GameLogFormat::showSettings(params);
  m_recordMessages = params.getBool("record_messages");
  // The final name holds the score, which is not known yet, so a log without a fixed name starts
  // as "incomplete.rcg" in the same directory.
  m_path = inDir(m_naming.dir, m_naming.fixed ? m_naming.fixedName + ".rcg" : "incomplete.rcg");
  if (!m_file.open(m_path, err)) return false;
  std::string head = GameLogFormat::header() + "\n";
  head += GameLogFormat::parameters(params, ParamGroup::Server) + "\n";
  head += GameLogFormat::parameters(params, ParamGroup::Player) + "\n";
  for (int i = 0; i < types.size(); ++i) head += GameLogFormat::playerType(types.get(i)) + "\n";
  m_file.write(head);
  return true;
}

void GameLog::noteReferee(int time, const std::string& text) {
  if (!isOpen() || !m_recordMessages) return;
  // This is the mode of the last writeStep, not the current one: a message noted with the change
  // to TimeOver is still kept if it comes before that step is written.
  if (m_lastMode == PlayMode::BeforeKickOff || m_lastMode == PlayMode::TimeOver) return;
  m_messages.push_back(GameLogFormat::msg(time, 1, "(referee " + text + ")") + "\n");
}

void GameLog::writeMessages() {
  for (const std::string& m : m_messages) m_file.write(m);
  m_messages.clear();
}

void GameLog::writeStep(const World& w, const ShowFlags& flags) {
  if (!isOpen() || m_closed) return;
  // Comes before the early return below, so queued messages are written even in a step that adds
  // no show line.
  writeMessages();
  m_lastMode = w.mode;
  // Nothing is shown before the kick-off, and TimeOver is shown once, however long the server goes
  // on.
  if (w.mode == PlayMode::BeforeKickOff || (w.mode == PlayMode::TimeOver && m_timeOverWritten)) return;
  m_line.clear();
  // m_modeWritten forces the first mode line, when m_writtenMode does not yet stand for anything
  // in the file.
  if (!m_modeWritten || w.mode != m_writtenMode) {
    m_line += GameLogFormat::playMode(w.time, w.mode) + "\n";
    m_writtenMode = w.mode;
    m_modeWritten = true;
  }
  const TeamLine now{w.teams[0].name, w.teams[1].name, w.teams[0].score, w.teams[1].score};
  if (now.left != m_writtenTeams.left || now.right != m_writtenTeams.right ||
      now.scoreLeft != m_writtenTeams.scoreLeft || now.scoreRight != m_writtenTeams.scoreRight) {
    m_line += GameLogFormat::team(w.time, w) + "\n";
    m_writtenTeams = now;
  }
  GameLogFormat::appendShow(m_line, w, flags, m_showSettings);
  m_line.push_back('\n');
  m_file.write(m_line);
  if (w.mode == PlayMode::TimeOver) m_timeOverWritten = true;
}

void GameLog::close(const World& w) {
  if (!isOpen() || m_closed) return;
  // Set first, so a second call does nothing, even when closing or renaming fails.
  m_closed = true;
  writeMessages();
  // The team line is written here even if unchanged, so the log ends with the final score.
  m_file.write(GameLogFormat::msg(w.time, 1, resultText(w, m_serverStart)) + "\n" + GameLogFormat::team(w.time, w) +
               "\n");
  // A file that failed to close keeps its working name, and a fixed name is already the final one.
  if (!m_file.close() || m_naming.fixed) return;
  // Uses the server's start time, as resultText does, so the name and the result line agree on the
  // time.
  const std::string final = inDir(m_naming.dir, finalName(m_naming, w, m_serverStart));
  if (std::rename(m_path.c_str(), final.c_str()) != 0) {
    m_errors << "standin: cannot rename the game log '" << m_path << "' to '" << final << "': " << std::strerror(errno)
             << std::endl;
    m_failed = true;
    return;
  }
  // Changed only after the rename succeeded, so m_path names the file as it is on disk.
  m_path = final;
}

}  // namespace standin
