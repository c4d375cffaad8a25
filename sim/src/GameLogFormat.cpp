/*
 * Builds bracketed text by appending to strings, and keeps no state between calls beyond constant
 * tables. Positions and angles are first rounded to a fixed step, while stamina values, parameters
 * and type values go straight to the "%g" form; both have a short path that makes plain digits
 * without snprintf. A show is built from the ball and then the slots in turn, and each slot takes
 * its values either from the player's state or, if never taken, from the ShowSettings that
 * showSettings read out of the parameters beforehand. The play mode and team lines share their
 * data with the monitor's show, which puts both inside itself.
 */
#include "GameLogFormat.h"

#include <cmath>
#include <cstdio>

#include "TextFormat.h"

namespace standin {

namespace {

// Appends the multiple q of 1/scale (q integral, |q| < 1e6): then "%g"
// shows every digit, so the text is made without it.
void appendScaled(std::string& out, double q, long long scale) {
  // Tested on the sign bit and not with q < 0, so that a tiny negative value rounded to zero gives
  // "-0", as "%g" does.
  if (std::signbit(q)) out.push_back('-');
  // From here on all is integer work: q = -12050 at scale 10000 gives k = 12050, the whole part 1
  // and frac 2050.
  const long long k = std::llabs(std::llround(q));
  appendInt(out, k / scale);
  long long frac = k % scale;
  if (frac == 0) return;
  // The number of decimals the scale stands for, 4 for 10000 and 3 for 1000; the scale must be a
  // power of ten.
  int digits = 0;
  for (long long s = scale; s > 1; s /= 10) ++digits;
  // Drops trailing zeros as "%g" does: 2050 with 4 digits becomes 205 with 3. It ends because frac
  // is not 0 here.
  while (frac % 10 == 0) {
    frac /= 10;
    --digits;
  }
  // Filled from the last digit backwards, so that leading zeros are kept: q = 50 at scale 10000
  // leaves frac 5 with 3 digits, thus "005" and the text 0.005. Eight places are enough for scales
  // up to 10^8.
  char buf[8];
  for (int i = digits - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out.push_back('.');
  out.append(buf, static_cast<std::size_t>(digits));
}

// Rounds v to a multiple of 1/scale and picks the way to write it. The rounding comes first in
// both ways, so the text is that of the rounded value and not of v.
void appendQuantized(std::string& out, double v, long long scale) {
  // Infinity and NaN are written as 0, so the line holds a plain number and llround never gets a
  // value it cannot convert.
  if (!std::isfinite(v)) v = 0.0;
  const double q = std::rint(v * static_cast<double>(scale));
  // Below 1e6 the multiple has at most six digits, which "%g" would show in full. Above it digits
  // are lost: 123.45678 at scale 10000 is q = 1234568 and is written as 123.457 by appendG6.
  if (std::fabs(q) < 1e6) {
    appendScaled(out, q, scale);
    return;
  }
  GameLogFormat::appendG6(out, q / static_cast<double>(scale));
}

// A quality other than High is written as low.
const char* viewQuality(ViewQuality q) { return q == ViewQuality::High ? "h" : "l"; }

// With a visible angle of 90 the three widths give 45, 90 and 180 degrees. A value outside the
// enumerators falls through to the normal width.
double viewWidth(ViewWidth w, double visibleAngle) {
  switch (w) {
    case ViewWidth::Narrow: return visibleAngle / 2;
    case ViewWidth::Normal: return visibleAngle;
    case ViewWidth::Wide: return visibleAngle * 2;
  }
  return visibleAngle;
}

// The server's play-mode numbers, in the order of PlayMode.
constexpr int kPlayModeIds[] = {
    1,  2,  3,               // before_kick_off, time_over, play_on
    4,  5,  6,  7,  8,  9,   // kick_off_l/r, kick_in_l/r, free_kick_l/r
    10, 11, 12, 13, 14, 15,  // corner_kick_l/r, goal_kick_l/r, goal_l/r
    17, 18,                  // offside_l/r
    32, 33, 34, 35, 36, 37,  // back_pass_l/r, free_kick_fault_l/r, catch_fault_l/r
    38, 39,                  // indirect_free_kick_l/r
    24, 25,                  // foul_charge_l/r
};
// Stops the build when a mode is added without a number. It checks only the length: playModeId
// uses the mode's value as the index, so a mode put in the middle of the enum needs its number at
// the same place here.
static_assert(sizeof kPlayModeIds / sizeof kPlayModeIds[0] == static_cast<std::size_t>(PlayMode::Count),
              "one number per play mode");

// What a player type tells beyond the stand-in's own type values: the
// distances at which the vision leaves out a far object's number, team or
// changes (the stand-in's), the longest distance seen (the field's
// diagonal: the stand-in sees at any distance) and the current server's
// noise rates of its focus model, which the stand-in does not have.
struct FixedTypeField {
  // Written as it stands, so it must be the exact name a reader of the log looks for.
  const char* key;
  double value;
};
// These 15 fields follow the 14 that playerType takes from the type, which makes the 29 of the
// line. They are written in the order of this table, so moving a row changes the line.
const FixedTypeField kFixedTypeFields[] = {
    {"unum_far_length", 20},
    {"unum_too_far_length", 40},
    {"team_far_length", 40},
    {"team_too_far_length", 60},
    {"player_max_observation_length", 125.096},
    {"ball_vel_far_length", 20},
    {"ball_vel_too_far_length", 40},
    {"ball_max_observation_length", 125.096},
    {"flag_chg_far_length", 20},
    {"flag_chg_too_far_length", 40},
    {"flag_max_observation_length", 125.096},
    {"dist_noise_rate", 0.0125},
    {"focus_dist_noise_rate", 0.0125},
    {"land_dist_noise_rate", 0.00125},
    {"land_focus_dist_noise_rate", 0.00125},
};

void appendTypeField(std::string& out, const char* key, double v) {
  out.push_back('(');
  out += key;
  out.push_back(' ');
  GameLogFormat::appendG6(out, v);
  out.push_back(')');
}

// Each number brings its own space in front, so callers put none before a pair and pairs can
// follow each other.
void appendPair(std::string& out, double x, double y) {
  out.push_back(' ');
  GameLogFormat::appendQ4(out, x);
  out.push_back(' ');
  GameLogFormat::appendQ4(out, y);
}

}  // namespace

// The two initial values may be absent from the table and then count as 1; the other keys are read
// without asking has() first.
GameLogFormat::ShowSettings GameLogFormat::showSettings(const Params& params) {
  ShowSettings s;
  s.stamina = params.get("stamina_max");
  s.effort = params.has("effort_init") ? params.get("effort_init") : 1.0;
  s.recovery = params.has("recover_init") ? params.get("recover_init") : 1.0;
  s.capacity = params.get("stamina_capacity");
  s.visibleAngle = params.get("visible_angle");
  return s;
}

// The short way in appendQuantized covers values up to about 100 here, and up to about 1000 in
// appendQ3.
void GameLogFormat::appendQ4(std::string& out, double v) { appendQuantized(out, v, 10000); }

void GameLogFormat::appendQ3(std::string& out, double v) { appendQuantized(out, v, 1000); }

void GameLogFormat::appendG6(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0.0;
  // Whole numbers below 1e6 have at most six digits, so the integer text equals that of "%g".
  // Minus zero is kept out because the cast would lose its sign, and 1e6 itself because "%g"
  // writes it as 1e+06.
  if (std::fabs(v) < 1e6 && v == std::floor(v) && !(v == 0.0 && std::signbit(v))) {
    appendInt(out, static_cast<long long>(v));
    return;
  }
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%g", v);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n));
}

void GameLogFormat::appendHex(std::string& out, unsigned long v) {
  // Handled apart because the format below would give "0x0".
  if (v == 0) {
    out.push_back('0');
    return;
  }
  // Room for "0x", the 16 digits of a 64-bit value and the closing null.
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "0x%lx", v);
  if (n > 0) out.append(buf, static_cast<std::size_t>(n));
}

std::string GameLogFormat::header() { return "ULG" + std::to_string(kVersion); }

std::string GameLogFormat::parameters(const Params& params, ParamGroup group) {
  std::string out = group == ParamGroup::Server ? "(server_param " : "(player_param ";
  out.reserve(8192);
  params.forEach(group, Params::kNewerKeysVersion,
                 [&out](const std::string& key, ParamKind kind, double value, const std::string& text) {
                   out.push_back('(');
                   out += key;
                   out.push_back(' ');
                   switch (kind) {
                     case ParamKind::Int:
                     // The table hands over each number as a double, so whole-number kinds are
                     // rounded and not cut off: 2.9999999 is written as 3.
                     case ParamKind::Bool: appendInt(out, std::llround(value)); break;
                     case ParamKind::Double: appendG6(out, value); break;
                     case ParamKind::Text: out += "\"" + text + "\""; break;
                   }
                   out.push_back(')');
                 });
  out.push_back(')');
  return out;
}

// The fields follow each other without spaces, first the type's own values and then the fixed
// ones; the order is part of the line's form.
std::string GameLogFormat::playerType(const HeteroType& t) {
  std::string out = "(player_type (id ";
  appendInt(out, t.id);
  out.push_back(')');
  appendTypeField(out, "player_speed_max", t.playerSpeedMax);
  appendTypeField(out, "stamina_inc_max", t.staminaIncMax);
  appendTypeField(out, "player_decay", t.playerDecay);
  appendTypeField(out, "inertia_moment", t.inertiaMoment);
  appendTypeField(out, "dash_power_rate", t.dashPowerRate);
  appendTypeField(out, "player_size", t.playerSize);
  appendTypeField(out, "kickable_margin", t.kickableMargin);
  appendTypeField(out, "kick_rand", t.kickRand);
  appendTypeField(out, "extra_stamina", t.extraStamina);
  appendTypeField(out, "effort_max", t.effortMax);
  appendTypeField(out, "effort_min", t.effortMin);
  appendTypeField(out, "kick_power_rate", t.kickPowerRate);
  appendTypeField(out, "foul_detect_probability", t.foulDetectProbability);
  appendTypeField(out, "catchable_area_l_stretch", t.catchAreaLStretch);
  for (const FixedTypeField& f : kFixedTypeFields) appendTypeField(out, f.key, f.value);
  out.push_back(')');
  return out;
}

// Gives 0 for a value outside the enum, Count included; no mode in the table has that number.
int GameLogFormat::playModeId(PlayMode m) {
  const int i = static_cast<int>(m);
  return i >= 0 && i < static_cast<int>(PlayMode::Count) ? kPlayModeIds[i] : 0;
}

std::string GameLogFormat::playMode(int time, PlayMode m) {
  std::string out = "(playmode ";
  appendInt(out, time);
  out.push_back(' ');
  out += playModeText(m);
  out.push_back(')');
  return out;
}

// Both names come before both scores, each with a space in front: a left team A leading 2 to 0
// against an empty side gives " A null 2 0".
void GameLogFormat::appendTeamPart(std::string& out, const World& w) {
  for (const TeamInfo& t : w.teams) {
    out.push_back(' ');
    out += t.name.empty() ? std::string("null") : t.name;
  }
  for (const TeamInfo& t : w.teams) {
    out.push_back(' ');
    appendInt(out, t.score);
  }
}

std::string GameLogFormat::team(int time, const World& w) {
  std::string out = "(team ";
  appendInt(out, time);
  appendTeamPart(out, w);
  out.push_back(')');
  return out;
}

std::string GameLogFormat::msg(int time, int board, const std::string& text) {
  std::string out = "(msg ";
  appendInt(out, time);
  out.push_back(' ');
  appendInt(out, board);
  out += " \"";
  // A newline inside the text would split the message over two lines of the log.
  for (const char c : text) out.push_back(c == '\n' ? ' ' : c);
  out += "\")";
  return out;
}

// The text is added to what out already holds, so a caller that reuses its buffer must clear it
// itself. The flags must belong to the same step as the world, since both are read by the same
// slot index.
void GameLogFormat::appendShow(std::string& out, const World& w, const ShowFlags& flags, const ShowSettings& settings,
                               Form form) {
  out += "(show ";
  appendInt(out, w.time);
  if (form == Form::Monitor) {
    out += " (pm ";
    appendInt(out, playModeId(w.mode));
    out += ") (tm";
    appendTeamPart(out, w);
    out.push_back(')');
  }
  out += " ((b)";
  appendPair(out, w.ball.pos.x, w.ball.pos.y);
  appendPair(out, w.ball.vel.x, w.ball.vel.y);
  out.push_back(')');
  // Every slot is written, taken or not, the left side first and by rising number, so a show has
  // the same number of player groups whoever is on the field.
  for (int side = kLeft; side <= kRight; ++side)
    for (int unum = 1; unum <= World::kPlayersPerTeam; ++unum) {
      const std::size_t i = static_cast<std::size_t>(World::index(side, unum));
      appendPlayer(out, w.players[i], side, unum, flags.state(i), settings, form);
    }
  out.push_back(')');
}

// A slot never taken shows the park position and the initial stamina; a
// player who left the field (a bye, a red card) shows the park position
// with his last type, view, stamina and counters.
void GameLogFormat::appendPlayer(std::string& out, const PlayerState& p, int side, int unum, unsigned state,
                                 const ShowSettings& settings, Form form) {
  // The number stays 0 until a player is placed in the slot. It separates a slot never taken from
  // a player who left, who keeps his number but is no longer active.
  const bool used = p.unum != 0;
  const bool on = used && p.active;
  out += " ((";
  out.push_back(sideLetter(side));
  out.push_back(' ');
  appendInt(out, unum);
  out += ") ";
  appendInt(out, used ? p.type : 0);
  out.push_back(' ');
  appendHex(out, state);
  if (on) {
    appendPair(out, p.pos.x, p.pos.y);
    appendPair(out, p.vel.x, p.vel.y);
    out.push_back(' ');
    appendQ3(out, p.body);
    out.push_back(' ');
    appendQ3(out, p.neck);
    // The pointing target appears only while the arm is out, so the group has six or eight numbers
    // before the view part.
    if (p.armExpires > 0) appendPair(out, p.armTarget.x, p.armTarget.y);
  } else {
    out.push_back(' ');
    // The same place beside the field that Match::placeNewPlayer uses: number 5 stands at -15 on
    // the left and at 15 on the right. The zeros after -37 are velocity, body and neck.
    appendInt(out, side == kLeft ? -3 * unum : 3 * unum);
    out += " -37 0 0 0 0";
  }
  out += " (v ";
  out += used ? viewQuality(p.quality) : "h";
  out.push_back(' ');
  appendQ3(out, viewWidth(used ? p.width : ViewWidth::Normal, settings.visibleAngle));
  out.push_back(')');
  if (form == Form::Monitor) out += " (fp 0 0)";
  out += " (s ";
  // Stamina values are not rounded to a step first, unlike positions and angles; they get six
  // significant digits.
  appendG6(out, used ? p.stamina : settings.stamina);
  out.push_back(' ');
  appendG6(out, used ? p.effort : settings.effort);
  out.push_back(' ');
  appendG6(out, used ? p.recovery : settings.recovery);
  out.push_back(' ');
  appendG6(out, used ? p.staminaCapacity : settings.capacity);
  out.push_back(')');
  // A negative side means that he attends to nobody, and then the whole group is left out.
  if (on && p.focusSide >= 0) {
    out += " (f ";
    out.push_back(sideLetter(p.focusSide));
    out.push_back(' ');
    appendInt(out, p.focusUnum);
    out.push_back(')');
  }
  const Counters none;
  const Counters& c = used ? p.counters : none;
  out += " (c";
  // The counters have no names in the line, so a reader knows them by this order alone.
  for (const int n : {c.kick, c.dash, c.turn, c.catchBall, c.move, c.turnNeck, c.changeView, c.say, c.tackle, c.pointto,
                      c.attentionto}) {
    out.push_back(' ');
    appendInt(out, n);
  }
  if (form == Form::Monitor) out += " 0";  // change_focus: the stand-in has no focus
  out += "))";
}

}  // namespace standin
