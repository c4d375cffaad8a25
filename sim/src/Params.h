#ifndef STANDIN_PARAMS_H
#define STANDIN_PARAMS_H

#include <cstddef>
#include <map>
#include <string>

namespace standin {

enum class ParamKind { Int, Double, Bool, Text };
enum class ParamGroup { Server, Player };

// The simulator parameters that the stand-in announces in its
// "(server_param ...)" and "(player_param ...)" messages, with their
// defaults. Keys are kept in alphabetical order, the order of the messages.
class Params {
 public:
  // The protocol version from which a client of the current server is also
  // told the keys of the newer models (dash directions, stamina capacity, ...).
  static constexpr double kNewerKeysVersion = 13;
  // Longest text value, which is sent quoted.
  static constexpr std::size_t kMaxTextLength = 200;

  Params();

  bool has(const std::string& key) const;
  double get(const std::string& key) const;  // 0 for an unknown key
  int getInt(const std::string& key) const;
  bool getBool(const std::string& key) const;
  std::string getText(const std::string& key) const;  // empty for an unknown key

  // Sets a key from a text of its kind; false (with a reason) when the key
  // is unknown or the text is not a value of its kind.
  bool setText(const std::string& key, const std::string& text, std::string& err);
  // Sets a known key; unknown keys are ignored.
  void set(const std::string& key, double value);

  // Whether the keys that only the current simulator server announces
  // (pt_max among them) go into the messages; off by default.
  void announceCurrentServerKeys(bool on);

  // "(server_param (key value)...)" or "(player_param (key value)...)" for
  // a client of protocol version `clientVersion`; texts are quoted.
  std::string message(ParamGroup group, double clientVersion) const;
  std::size_t count(ParamGroup group, double clientVersion) const;
  // Calls f(key, kind, value, text) for every key of the group that a
  // client of `clientVersion` is told, in the messages' order.
  template <class F>
  void forEach(ParamGroup group, double clientVersion, F&& f) const {
    for (const auto& kv : m_entries)
      if (announced(kv.second, group, clientVersion)) f(kv.first, kv.second.kind, kv.second.value, kv.second.text);
  }

 private:
  // Which servers announce a key, and to which clients.
  enum class Reach { Always, CurrentServer, CurrentServerNewer, Never };
  struct Entry {
    ParamKind kind;
    ParamGroup group;
    double value;
    std::string text;
    Reach reach;
  };
  void add(const char* key, ParamKind kind, ParamGroup group, double value, Reach reach);
  bool announced(const Entry& e, ParamGroup group, double clientVersion) const;

  std::map<std::string, Entry> m_entries;
  bool m_announceCurrent = false;
};

}  // namespace standin

#endif
