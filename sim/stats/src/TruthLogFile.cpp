/*
 * Opens the log that an argument names and hands it to the reader for its format. load() first has
 * locate() turn a folder into the log file inside it and check the kind of file, and only then
 * opens it; the first byte decides between an error, a game log and a truth log. Failures return
 * false with a message in `error`, while a truth log with some unreadable lines still loads and
 * sets `warning`.
 */
#include "TruthLogFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "GameLogReader.h"

namespace matchstats {

namespace {
namespace fs = std::filesystem;

// Longer paths are cut to this many bytes in error messages and end in "...".
constexpr std::size_t kMaxShownPath = 200;

std::string shownPath(const std::string& path) {
  return "'" + (path.size() > kMaxShownPath ? path.substr(0, kMaxShownPath) + "..." : path) + "'";
}

// A file a truth log can be read from: a regular file or a pipe (not a
// device, which may never end).
bool readableKind(fs::file_type type) { return type == fs::file_type::regular || type == fs::file_type::fifo; }

constexpr int kGzipFirstByte = 0x1f;
}  // namespace

// Expects the stream still at its first byte, which load() has only peeked at.
bool TruthLogFile::loadGameLog(const std::string& path, std::istream& in, TruthLogData& log, std::string& error) {
  std::error_code ec;
  // locate() lets pipes through for truth logs. A pipe has no file size to hold against the limit
  // below, so it is turned away here.
  if (fs::status(path, ec).type() != fs::file_type::regular) {
    error = shownPath(path) + " is a game log on a pipe: a game log is read from a regular file only";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  // `ec` is tested first, because on failure file_size() returns the largest possible value.
  if (ec || size > kMaxGameLogBytes) {
    error = shownPath(path) + " is no readable game log: " +
            (ec ? ec.message() : "larger than " + std::to_string(kMaxGameLogBytes >> 20) + " MB");
    return false;
  }
  GameLogReader reader;
  if (!reader.read(in, log)) {
    error = shownPath(path) + " is no readable game log: " + reader.error();
    return false;
  }
  return true;
}

// Whatever is not a folder comes back unchanged; locate() relies on this to tell the two cases
// apart.
std::string TruthLogFile::resolve(const std::string& argument) {
  std::error_code ec;
  if (!fs::is_directory(argument, ec)) return argument;
  return (fs::path(argument) / kNameInFolder).string();
}

bool TruthLogFile::locate(const std::string& argument, std::string& path, std::string& error) {
  std::error_code ec;
  const fs::file_type argumentType = fs::status(argument, ec).type();
  if (argumentType == fs::file_type::not_found) {
    error = "no file or folder " + shownPath(argument);
    return false;
  }
  path = resolve(argument);
  const bool folder = path != argument;
  // A plain argument keeps the status already taken, and `ec` still belongs to it.
  const fs::file_type type = folder ? fs::status(path, ec).type() : argumentType;
  if (folder && type == fs::file_type::not_found) {
    error = shownPath(argument) + " is no match folder: it has no " + kNameInFolder;
    return false;
  }
  // The status itself could not be had, for example for lack of permission; `ec` says why.
  if (type == fs::file_type::none) {
    error = "cannot read " + shownPath(path) + ": " + ec.message();
    return false;
  }
  if (!readableKind(type)) {
    error = shownPath(path) + " is no truth log or game log: not a regular file";
    return false;
  }
  return true;
}

bool TruthLogFile::load(const std::string& argument, TruthLogData& log, std::string& error, std::string& warning) {
  warning.clear();
  std::string path;
  if (!locate(argument, path, error)) return false;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) {
    error = "cannot read the truth log " + shownPath(path);
    return false;
  }
  // peek() leaves the byte in the stream, so the reader chosen below sees the log from its start.
  // A pipe could not be rewound.
  const int first = in.peek();
  if (first == std::char_traits<char>::eof()) {
    error = shownPath(path) + " is no truth log: the file is empty";
    return false;
  }
  if (first == kGzipFirstByte) {
    error = shownPath(path) + " is gzipped: unpack it first (gzip -dc FILE > NAME)";
    return false;
  }
  if (first == GameLogReader::kHeader[0]) return loadGameLog(path, in, log, error);
  TruthLogReader reader;
  // Replaces the caller's log even when the check below then fails.
  log = reader.read(in);
  // A version above 0 shows that a header was read, which separates a log without records from a
  // file of another kind.
  if (log.frames.empty()) {
    error = log.version > 0 ? "the truth log " + shownPath(path) + " has only its header, no cycle record"
                            : shownPath(path) + " is no truth log: there is no cycle record in it";
    return false;
  }
  // Skipped lines do not fail the load, as at least one record was read.
  if (reader.problems() > 0)
    warning = path + ": " + std::to_string(reader.problems()) + " unreadable line(s) skipped, the first at " +
              reader.firstProblem();
  return true;
}

}  // namespace matchstats
