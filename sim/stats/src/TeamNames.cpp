/*
 * Finds the two headings for the sides of a match. ofLog() takes them from a game log's own team
 * names; for other logs ofFolder() reads the tail of the output file beside the log and parses its
 * last final score line. Both start from sides() and replace an entry only by a name that valid()
 * accepts, so there is a heading for each side whatever fails.
 */
#include "TeamNames.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace matchstats {

namespace {
namespace fs = std::filesystem;

constexpr const char* kFinalScore = "final score: ";
constexpr const char* kNoTeam = "-";  // the stand-in's name of a side without clients

bool isScore(const std::string& word) {
  if (word.empty() || word.size() > 9) return false;
  for (const char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
}  // namespace

TeamNames::Names TeamNames::sides() { return {{"left", "right"}}; }

// The length counts bytes, not characters. The cast lets bytes from 0x80 up pass, and with them
// UTF-8 names.
bool TeamNames::valid(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// "final score: Reds 2 - 1 -" gives "Reds" and "". On false, `names` is left untouched.
bool TeamNames::fromFinalScore(const std::string& line, Names& names) {
  if (!startsWith(line, kFinalScore)) return false;
  std::istringstream is(line.substr(std::char_traits<char>::length(kFinalScore)));
  std::string left, leftScore, dash, rightScore, right, rest;
  // Words are split at white space and a sixth one fails, so a team name with a space in it makes
  // the line unusable.
  if (!(is >> left >> leftScore >> dash >> rightScore >> right) || (is >> rest)) return false;
  if (!isScore(leftScore) || dash != "-" || !isScore(rightScore)) return false;
  const auto named = [](const std::string& n) { return n != kNoTeam && valid(n) ? n : std::string(); };
  names = {{named(left), named(right)}};
  return true;
}

std::string TeamNames::lastFinalScore(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) return std::string();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = static_cast<std::streamoff>(kTailBytes);
  if (size < 0) return std::string();
  // Only the tail is read, however long the file is. It may begin in the middle of a line.
  in.seekg(size > tail ? size - tail : 0);
  std::string text(kTailBytes, '\0');
  in.read(&text[0], tail);
  // Cuts the buffer to what was really read, since a short file fills only part of it.
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::istringstream lines(text);
  std::string last, line;
  while (std::getline(lines, line))
    if (line.size() <= kMaxLineLength && startsWith(line, kFinalScore)) last = line;
  return last;
}

TeamNames::Names TeamNames::ofFolder(const std::string& truthLogPath) {
  Names names = sides();
  const fs::path output = fs::path(truthLogPath).parent_path() / kStandinOutput;
  std::error_code ec;
  if (!fs::is_regular_file(output, ec)) return names;  // also no pipe or device, which may never end
  Names found;
  if (!fromFinalScore(lastFinalScore(output.string()), found)) return names;
  // Each side falls back by itself: one missing name does not discard the other.
  for (std::size_t s = 0; s < names.size(); ++s)
    if (!found[s].empty()) names[s] = found[s];
  return names;
}

TeamNames::Names TeamNames::ofLog(const TruthLogData& log, const std::string& truthLogPath) {
  if (!log.gameLog) return ofFolder(truthLogPath);
  Names names = sides();
  for (std::size_t s = 0; s < names.size(); ++s)
    if (valid(log.teams[s])) names[s] = log.teams[s];
  return names;
}

}  // namespace matchstats
