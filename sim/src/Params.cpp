/*
 * Holds the built-in parameter tables and the map that they are loaded into. The constructor turns
 * each table row into an entry that carries its kind, group and reach. Settings then change an
 * entry's value through setText(), which checks the text against the kind, or through set(), which
 * takes a number directly. When a message is built or its keys are counted, announced() decides
 * entry by entry from the group, the reach, the client's version and one switch. So a key can be
 * readable and settable here although no client is told of it.
 */
#include "Params.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "TextFormat.h"

namespace standin {

namespace {

// One row of a numeric table. Whatever the kind, the value is held as a double: whole numbers for
// Int, 0 or 1 for Bool. The kind decides later which texts are accepted and how the value is
// printed.
struct Default {
  const char* key;
  ParamKind kind;
  double value;
};

// Shorthand for the kind column of the tables below.
constexpr ParamKind D = ParamKind::Double;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind B = ParamKind::Bool;

// Told to every client, whatever its version. The rows may stand in any order, because the map
// sorts them by key.
const Default kServerDefaults[] = {
    {"goal_width", D, 14.02}, {"player_size", D, 0.3}, {"player_decay", D, 0.4},
    {"player_rand", D, 0.1}, {"player_weight", D, 60}, {"player_speed_max", D, 1.2},
    {"player_accel_max", D, 1}, {"stamina_max", D, 4000}, {"stamina_inc_max", D, 45},
    {"recover_dec_thr", D, 0.3}, {"recover_min", D, 0.5}, {"recover_dec", D, 0.002},
    {"effort_dec_thr", D, 0.3}, {"effort_min", D, 0.6}, {"effort_dec", D, 0.005},
    {"effort_inc_thr", D, 0.6}, {"effort_inc", D, 0.01}, {"kick_rand", D, 0},
    {"ball_size", D, 0.085}, {"ball_decay", D, 0.94}, {"ball_rand", D, 0.05},
    {"ball_weight", D, 0.2}, {"ball_speed_max", D, 2.7}, {"ball_accel_max", D, 2.7},
    {"dash_power_rate", D, 0.006}, {"kick_power_rate", D, 0.027}, {"kickable_margin", D, 0.7},
    {"catch_probability", D, 1}, {"catchable_area_l", D, 2}, {"catchable_area_w", D, 1},
    {"goalie_max_moves", I, 2}, {"maxpower", I, 100}, {"minpower", I, -100},
    {"maxmoment", I, 180}, {"minmoment", I, -180}, {"maxneckmoment", I, 180},
    {"minneckmoment", I, -180}, {"maxneckang", I, 90}, {"minneckang", I, -90},
    {"visible_angle", D, 90}, {"visible_distance", D, 3}, {"audio_cut_dist", D, 50},
    {"quantize_step", D, 0.1}, {"quantize_step_l", D, 0.01}, {"ckick_margin", D, 1},
    {"wind_dir", D, 0}, {"wind_force", D, 0}, {"wind_rand", D, 0}, {"wind_random", B, 0},
    {"inertia_moment", D, 5}, {"half_time", I, 300}, {"drop_ball_time", I, 200},
    {"port", I, 6000}, {"coach_port", I, 6001}, {"olcoach_port", I, 6002},
    {"say_coach_cnt_max", I, 128}, {"say_coach_msg_size", I, 128}, {"simulator_step", I, 100},
    {"send_step", I, 150}, {"recv_step", I, 10}, {"sense_body_step", I, 100},
    {"say_msg_size", I, 512}, {"clang_win_size", I, 300}, {"clang_define_win", I, 1},
    {"clang_meta_win", I, 1}, {"clang_advice_win", I, 1}, {"clang_info_win", I, 1},
    {"clang_mess_delay", I, 50}, {"clang_mess_per_cycle", I, 1}, {"hear_max", I, 2},
    {"hear_inc", I, 1}, {"hear_decay", I, 2}, {"catch_ban_cycle", I, 5},
    {"send_vi_step", I, 100}, {"use_offside", B, 1}, {"offside_active_area_size", D, 5},
    {"forbid_kick_off_offside", B, 1}, {"verbose", B, 0}, {"offside_kick_margin", D, 9.15},
    {"slow_down_factor", I, 1}, {"synch_mode", B, 0}, {"fullstate_l", B, 0},
    {"fullstate_r", B, 0}, {"pen_dist_x", D, 11}, {"pen_max_goalie_dist_x", D, 4},
    {"pen_allow_mult_kicks", B, 0}, {"tackle_dist", D, 2}, {"tackle_back_dist", D, 0.5},
    {"tackle_width", D, 1}, {"tackle_cycles", I, 10}, {"tackle_power_rate", D, 0.027},
    {"tackle_exponent", D, 6},
};

// These go into the player group but share one map with the server keys, so a key name can belong
// to only one of the two groups.
const Default kPlayerDefaults[] = {
    {"player_types", I, 7}, {"subs_max", I, 3},
    {"player_speed_max_delta_min", D, 0}, {"player_speed_max_delta_max", D, 0},
    {"stamina_inc_max_delta_factor", D, 0}, {"player_decay_delta_min", D, 0},
    {"player_decay_delta_max", D, 0.2}, {"inertia_moment_delta_factor", D, 25},
    {"dash_power_rate_delta_min", D, 0}, {"dash_power_rate_delta_max", D, 0},
    {"player_size_delta_factor", D, -100}, {"kickable_margin_delta_min", D, 0},
    {"kickable_margin_delta_max", D, 0.2}, {"kick_rand_delta_factor", D, 0.5},
    {"extra_stamina_delta_min", D, 0}, {"extra_stamina_delta_max", D, 100},
    {"effort_max_delta_factor", D, -0.002}, {"effort_min_delta_factor", D, -0.002},
    {"new_dash_power_rate_delta_min", D, 0}, {"new_dash_power_rate_delta_max", D, 0.002},
    {"new_stamina_inc_max_delta_factor", D, -100000},
};

// The further keys of the current simulator server's "(server_param ...)",
// announced only with the current server's forms. The stand-in itself
// uses none of them.
// clang-format off
const Default kCurrentServerExtras[] = {
    {"recover_init", D, 1}, {"effort_init", D, 1}, {"team_actuator_noise", D, 0}, {"prand_factor_l", D, 1},
    {"prand_factor_r", D, 1}, {"kick_rand_factor_l", D, 1}, {"kick_rand_factor_r", D, 1},
    {"control_radius", D, 2}, {"quantize_step_dist_team_l", D, -1},
    {"quantize_step_dist_team_r", D, -1}, {"quantize_step_dist_l_team_l", D, -1},
    {"quantize_step_dist_l_team_r", D, -1}, {"wind_none", D, 0}, {"clang_del_win", D, 1},
    {"clang_rule_win", D, 1}, {"coach", D, 0}, {"coach_w_referee", D, 0}, {"old_coach_hear", D, 0},
    {"synch_offset", D, 60}, {"synch_micro_sleep", D, 1}, {"start_goal_l", D, 0},
    {"start_goal_r", D, 0}, {"slowness_on_top_for_left_team", D, 0}, {"slowness_on_top_for_right_team", D, 0},
    {"send_comms", D, 0}, {"text_logging", D, 1}, {"game_logging", D, 1}, {"game_log_version", D, 5},
    {"text_log_fixed", D, 0}, {"game_log_fixed", D, 0}, {"text_log_dated", D, 1}, {"game_log_dated", D, 1},
    {"text_log_compression", D, 0}, {"game_log_compression", D, 0}, {"point_to_ban", D, 5},
    {"point_to_duration", D, 20}, {"freeform_wait_period", D, 600}, {"freeform_send_period", D, 20},
    {"free_kick_faults", D, 1}, {"back_passes", D, 1}, {"proper_goal_kicks", D, 0},
    {"stopped_ball_vel", D, 0.01}, {"max_goal_kicks", D, 3}, {"auto_mode", D, 0}, {"kick_off_wait", D, 100},
    {"connect_wait", D, 300}, {"game_over_wait", D, 100}, {"nr_normal_halfs", D, 2}, {"nr_extra_halfs", D, 2},
    {"penalty_shoot_outs", D, 0}, {"pen_before_setup_wait", D, 10}, {"pen_setup_wait", D, 70},
    {"pen_ready_wait", D, 10}, {"pen_taken_wait", D, 150}, {"pen_nr_kicks", D, 5},
    {"pen_max_extra_kicks", D, 5}, {"pen_random_winner", D, 0}, {"pen_coach_moves_players", D, 1},
    {"keepaway", B, 0}, {"keepaway_length", D, 20}, {"keepaway_width", D, 20}, {"keepaway_start", I, -1},
    {"keepaway_logging", B, 1}, {"keepaway_log_fixed", B, 0}, {"keepaway_log_dated", B, 1},
    {"log_times", B, 0}, {"profile", B, 0}, {"record_messages", B, 0}, {"wind_ang", D, 0},
};

// Keys the stand-in takes as settings but tells no client.
const Default kUnannounced[] = {
    {"max_monitors", I, -1},  // monitors at once; 0 or less: no limit of its own
};

// Its text-valued keys; the stand-in's game log uses game_log_dir,
// game_log_fixed_name and log_date_format.
struct TextDefault {
  const char* key;
  // Must not be null, since the constructor assigns it to a std::string.
  const char* text;
};
// These defaults do not pass through parseText(), so a new row has to keep to its character and
// length rules by itself; message() puts the text between quotes without escaping.
const TextDefault kCurrentServerTexts[] = {
    {"game_log_dir", "./"}, {"game_log_fixed_name", "server"}, {"keepaway_log_dir", "./"},
    {"keepaway_log_fixed_name", "keepaway"}, {"landmark_file", "~/.landmark.xml"},
    {"log_date_format", "%Y%m%d%H%M%S-"}, {"team_l_start", ""},
    {"team_r_start", ""}, {"text_log_dir", "./"},
};

// The keys of the newer models (the dash in any direction, the tackle
// powers, the stamina capacity, ...), which the current server tells only
// clients of protocol version kNewerKeysVersion or later. The stand-in
// uses the dash, tackle, stamina and foul values itself.
const Default kCurrentServerNewerExtras[] = {
    {"quantize_step_dir", D, -1}, {"quantize_step_dir_team_l", D, -1}, {"quantize_step_dir_team_r", D, -1},
    {"lcm_step", D, 300}, {"synch_see_offset", D, 0}, {"ball_stuck_area", D, 3}, {"max_tackle_power", D, 100},
    {"max_back_tackle_power", D, 0}, {"player_speed_max_min", D, 0.75}, {"extra_stamina", D, 50},
    {"extra_half_time", D, 100}, {"stamina_capacity", D, 130600}, {"max_dash_power", D, 100},
    {"min_dash_power", D, 0}, {"max_dash_angle", D, 180}, {"min_dash_angle", D, -180}, {"side_dash_rate", D, 0.4},
    {"back_dash_rate", D, 0.7}, {"foul_detect_probability", D, 0.5}, {"foul_exponent", D, 10},
    {"foul_cycles", I, 5}, {"red_card_probability", D, 0},
};

// clang-format on

// The further keys of its "(player_param ...)"; the stand-in uses pt_max.
const Default kCurrentPlayerExtras[] = {
    {"pt_max", I, 1},
    {"random_seed", I, -1},
};

// Needs both the current server's forms and a client of version 13 or later.
const Default kCurrentPlayerNewerExtras[] = {
    {"allow_mult_default_type", B, 0},
};

// Matches whole words in lower case only, so "True" is refused. On failure `out` keeps its old
// value.
bool parseBool(const std::string& t, double& out) {
  if (t == "1" || t == "true" || t == "on" || t == "yes") { out = 1; return true; }
  if (t == "0" || t == "false" || t == "off" || t == "no") { out = 0; return true; }
  return false;
}

bool parseReal(const std::string& t, double& out) {
  if (t.empty() || t.size() > 64) return false;
  // strtod() sets errno on a range error but does not clear it on success, so an old error would
  // make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // Refuses text without a number, leftovers as in "12abc", and values out of range such as
  // "1e999". The last test is for "inf" and "nan", which strtod() reads without an error.
  if (errno != 0 || end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A text value goes out quoted: no quotes, backslashes, brackets or
// control characters in it.
bool parseText(const std::string& t) {
  if (t.size() > Params::kMaxTextLength) return false;
  for (const char c : t) {
    // Taken as unsigned, bytes from 0x80 up fall under the upper limit, so only printable ASCII
    // passes.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\' || c == '(' || c == ')') return false;
  }
  return true;
}

}  // namespace

// Loads the tables one after another. If a key stood in two of them, the later table would win,
// group and reach included.
Params::Params() {
  for (const Default& d : kServerDefaults) add(d.key, d.kind, ParamGroup::Server, d.value, Reach::Always);
  for (const Default& d : kPlayerDefaults) add(d.key, d.kind, ParamGroup::Player, d.value, Reach::Always);
  for (const Default& d : kCurrentServerExtras) add(d.key, d.kind, ParamGroup::Server, d.value, Reach::CurrentServer);
  // Reach::Never keeps these out of every message, while get() and setText() treat them like other
  // keys.
  for (const Default& d : kUnannounced) add(d.key, d.kind, ParamGroup::Server, d.value, Reach::Never);
  for (const TextDefault& d : kCurrentServerTexts) {
    add(d.key, ParamKind::Text, ParamGroup::Server, 0, Reach::CurrentServer);
    // add() leaves the text empty, so it is filled in here, in the entry just made.
    m_entries[d.key].text = d.text;
  }
  for (const Default& d : kCurrentServerNewerExtras)
    add(d.key, d.kind, ParamGroup::Server, d.value, Reach::CurrentServerNewer);
  for (const Default& d : kCurrentPlayerExtras) add(d.key, d.kind, ParamGroup::Player, d.value, Reach::CurrentServer);
  for (const Default& d : kCurrentPlayerNewerExtras)
    add(d.key, d.kind, ParamGroup::Player, d.value, Reach::CurrentServerNewer);
}

// Replaces the whole entry if the key is already there. The initializer list follows the order of
// the fields in Entry, so the two must change together.
void Params::add(const char* key, ParamKind kind, ParamGroup group, double value, Reach reach) {
  m_entries[key] = Entry{kind, group, value, std::string(), reach};
}

// Only the filter changes, not the entries: the hidden keys can be read and set either way, and
// the next message() follows the new choice.
void Params::announceCurrentServerKeys(bool on) { m_announceCurrent = on; }

bool Params::has(const std::string& key) const { return m_entries.count(key) != 0; }

// A text key also gives 0, because its number starts at 0 and neither setter changes it.
double Params::get(const std::string& key) const {
  const auto it = m_entries.find(key);
  return it == m_entries.end() ? 0.0 : it->second.value;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Params::getInt(const std::string& key) const { return static_cast<int>(std::lround(get(key))); }

// Anything but zero counts as true, for numeric keys too: max_monitors at -1 gives true.
bool Params::getBool(const std::string& key) const { return get(key) != 0.0; }

// A numeric key gives an empty text, as only text keys ever have theirs filled.
std::string Params::getText(const std::string& key) const {
  const auto it = m_entries.find(key);
  return it == m_entries.end() ? std::string() : it->second.text;
}

// The text is parsed into a local value and stored only after it has passed, so a refused setting
// leaves the entry as it was. `err` is written only on failure.
bool Params::setText(const std::string& key, const std::string& text, std::string& err) {
  const auto it = m_entries.find(key);
  if (it == m_entries.end()) {
    err = "unknown parameter '" + key + "'";
    return false;
  }
  double v = 0;
  bool ok = false;
  switch (it->second.kind) {
    case ParamKind::Bool: ok = parseBool(text, v); break;
    // Whole numbers may be written in any real form: "1e3" gives 1000 and "3.0" gives 3, but "2.5"
    // is refused. The bound of 2e9 lies below the largest 32-bit int, 2147483647, so getInt() can
    // convert what is stored here.
    case ParamKind::Int: ok = parseReal(text, v) && v == std::floor(v) && std::fabs(v) < 2e9; break;
    case ParamKind::Double: ok = parseReal(text, v); break;
    case ParamKind::Text: ok = parseText(text); break;
  }
  if (!ok) {
    // The echoed value is cut to 64 characters to keep the error short; the key needs no cut,
    // being a known one by now.
    err = "bad value '" + text.substr(0, 64) + "' for parameter '" + key + "'";
    return false;
  }
  if (it->second.kind == ParamKind::Text)
    it->second.text = text;
  else
    it->second.value = v;
  return true;
}

// Does no check of range or wholeness: an Int key given 2.6 keeps 2.6, and both getInt() and
// message() turn it into 3.
void Params::set(const std::string& key, double value) {
  const auto it = m_entries.find(key);
  if (it != m_entries.end() && it->second.kind != ParamKind::Text) it->second.value = value;
}

// Each announced entry adds a space and a bracketed pair, for example " (hear_max 2)". If none is
// announced, the result is just the head and the closing bracket.
std::string Params::message(ParamGroup group, double clientVersion) const {
  std::string out = group == ParamGroup::Server ? "(server_param" : "(player_param";
  // Room set aside up front to save repeated growth; a longer message still fits, as the string
  // grows by itself.
  out.reserve(7000);
  for (const auto& kv : m_entries) {
    if (!announced(kv.second, group, clientVersion)) continue;
    out += " (";
    out += kv.first;
    out.push_back(' ');
    switch (kv.second.kind) {
      case ParamKind::Double: appendNumber(out, kv.second.value, 6); break;
      case ParamKind::Text: out += "\"" + kv.second.text + "\""; break;
      case ParamKind::Int:
      // A Bool goes out as 1 or 0, so a setting given as "on" is announced as 1.
      case ParamKind::Bool: appendInt(out, std::llround(kv.second.value)); break;
    }
    out.push_back(')');
  }
  out.push_back(')');
  return out;
}

// Uses the same test as message(), so the number matches the pairs sent. The player group gives 21
// by default; with the current server's keys switched on it gives 23 for version 12 and 24 for
// version 13.
std::size_t Params::count(ParamGroup group, double clientVersion) const {
  std::size_t n = 0;
  for (const auto& kv : m_entries) n += announced(kv.second, group, clientVersion) ? 1 : 0;
  return n;
}

// The one place that decides what a client is told; message(), count() and forEach() must all go
// through it to agree.
bool Params::announced(const Entry& e, ParamGroup group, double clientVersion) const {
  if (e.group != group) return false;
  switch (e.reach) {
    case Reach::Always: return true;
    case Reach::Never: return false;
    case Reach::CurrentServer: return m_announceCurrent;
    // Both conditions must hold: stamina_capacity goes to a version 13 client but not to version
    // 12, and to neither while the switch is off.
    case Reach::CurrentServerNewer: return m_announceCurrent && clientVersion >= kNewerKeysVersion;
  }
  // Reached only by a value outside the enum, which is then not announced.
  return false;
}

}  // namespace standin
