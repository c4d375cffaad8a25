/*
 * Builds the table of player types from the parameters, answers lookups by id and writes a type as
 * its message text. Type 0 takes the default values; each later type starts from the same defaults
 * and shifts them by random draws, where one draw usually improves one value and moves a second
 * one through a factor. The classic rules clamp the result into a usable range, while the current
 * server's rules draw whole trials and discard those that fail a check. All draws come from one
 * shared generator, so their number and order decide what every later type looks like.
 */
#include "PlayerTypes.h"

#include <algorithm>
#include <cmath>

#include "TextFormat.h"

namespace standin {

double realTopSpeed(const HeteroType& t, double maxPower) {
  return maxPower * t.dashPowerRate * t.effortMax / (1.0 - t.playerDecay);
}

namespace {

// Rounds to six decimals, e.g. 1.23456789 becomes 1.234568.
double round6(double v) { return std::round(v * 1e6) / 1e6; }

// The id and catchAreaLStretch are not set here and keep the struct's 0 and 1.
HeteroType defaultType(const Params& p) {
  HeteroType t;
  t.playerSpeedMax = p.get("player_speed_max");
  t.staminaIncMax = p.get("stamina_inc_max");
  t.playerDecay = p.get("player_decay");
  t.inertiaMoment = p.get("inertia_moment");
  t.dashPowerRate = p.get("dash_power_rate");
  t.playerSize = p.get("player_size");
  t.kickableMargin = p.get("kickable_margin");
  t.kickRand = p.get("kick_rand");
  t.extraStamina = 0;
  t.effortMax = 1;
  t.effortMin = p.get("effort_min");
  t.kickPowerRate = p.get("kick_power_rate");
  t.foulDetectProbability = p.get("foul_detect_probability");
  return t;
}

// The current server's default type has extra_stamina and its stretch 1.
HeteroType currentDefaultType(const Params& p) {
  HeteroType t = defaultType(p);
  t.extraStamina = p.get("extra_stamina");
  return t;
}

// An empty or reversed range yields its lower end without touching the generator. Opening or
// closing a range therefore shifts every draw after it.
double draw(Rng& rng, const Params& p, const char* lo, const char* hi) {
  const double a = p.get(lo), b = p.get(hi);
  return a < b ? rng.uniform(a, b) : a;
}

// Each draw moves a pair of values: with a delta factor of -100, a speed draw of 0.1 adds 0.1 to
// playerSpeedMax and takes 10 from staminaIncMax. Changes add up on t, so the two dash rate draws
// both count here. Reordering the draws changes the types a given seed produces.
HeteroType randomType(const Params& p, Rng& rng, int id) {
  HeteroType t = defaultType(p);
  t.id = id;
  const double speed = draw(rng, p, "player_speed_max_delta_min", "player_speed_max_delta_max");
  t.playerSpeedMax += speed;
  t.staminaIncMax += speed * p.get("stamina_inc_max_delta_factor");
  const double decay = draw(rng, p, "player_decay_delta_min", "player_decay_delta_max");
  t.playerDecay += decay;
  t.inertiaMoment += decay * p.get("inertia_moment_delta_factor");
  const double dash = draw(rng, p, "dash_power_rate_delta_min", "dash_power_rate_delta_max");
  t.dashPowerRate += dash;
  t.playerSize += dash * p.get("player_size_delta_factor");
  const double kick = draw(rng, p, "kickable_margin_delta_min", "kickable_margin_delta_max");
  t.kickableMargin += kick;
  t.kickRand += kick * p.get("kick_rand_delta_factor");
  const double extra = draw(rng, p, "extra_stamina_delta_min", "extra_stamina_delta_max");
  t.extraStamina += extra;
  t.effortMax += extra * p.get("effort_max_delta_factor");
  t.effortMin += extra * p.get("effort_min_delta_factor");
  // The newer dash rate range trades a faster acceleration for a slower
  // recovery; the stand-in scales the loss with the square of the gain.
  const double newDash = draw(rng, p, "new_dash_power_rate_delta_min", "new_dash_power_rate_delta_max");
  t.dashPowerRate += newDash;
  // The square makes the effect grow faster than the gain: twice the newDash changes staminaIncMax
  // four times as much.
  t.staminaIncMax += newDash * newDash * p.get("new_stamina_inc_max_delta_factor");
  t.staminaIncMax = std::max(1.0, t.staminaIncMax);
  t.playerSize = std::max(0.05, t.playerSize);
  // The cap of 0.99 keeps 1 - playerDecay, the divisor in realTopSpeed, at 0.01 or more.
  t.playerDecay = std::min(0.99, std::max(0.0, t.playerDecay));
  // effortMin and effortMax move by the same draw but with different factors, so they could cross;
  // the minimum gives way.
  t.effortMin = std::min(t.effortMin, t.effortMax);
  // Rounding comes after the clamps; their limits have at most two decimals, so it cannot push a
  // value past them.
  for (double* v : {&t.playerSpeedMax, &t.staminaIncMax, &t.playerDecay, &t.inertiaMoment,
                    &t.dashPowerRate, &t.playerSize, &t.kickableMargin, &t.kickRand,
                    &t.extraStamina, &t.effortMax, &t.effortMin})
    *v = round6(*v);
  return t;
}

// The current server's trade-offs, drawn in its order; a range with
// min == max draws nothing. The later dash rate trade-off replaces the
// dash_power_rate and stamina_inc_max of the earlier ones.
HeteroType currentTrial(const Params& p, Rng& rng, int id) {
  // d stays untouched as the base of every sum below, so a second assignment to a field replaces
  // the first instead of adding to it.
  const HeteroType d = currentDefaultType(p);
  HeteroType t = d;
  t.id = id;
  const double speed = draw(rng, p, "player_speed_max_delta_min", "player_speed_max_delta_max");
  t.playerSpeedMax = d.playerSpeedMax + speed;
  t.staminaIncMax = d.staminaIncMax + speed * p.get("stamina_inc_max_delta_factor");
  const double decay = draw(rng, p, "player_decay_delta_min", "player_decay_delta_max");
  t.playerDecay = d.playerDecay + decay;
  t.inertiaMoment = d.inertiaMoment + decay * p.get("inertia_moment_delta_factor");
  const double dash = draw(rng, p, "dash_power_rate_delta_min", "dash_power_rate_delta_max");
  t.dashPowerRate = d.dashPowerRate + dash;
  t.playerSize = d.playerSize + dash * p.get("player_size_delta_factor");
  const double newDash = draw(rng, p, "new_dash_power_rate_delta_min", "new_dash_power_rate_delta_max");
  // With a default of 0.006, dash 0.001 and newDash 0.002 the rate ends at 0.008, not 0.009, while
  // playerSize keeps the effect of dash. This happens even when the new range is empty: a newDash
  // of 0 puts both fields back to their defaults.
  t.dashPowerRate = d.dashPowerRate + newDash;
  t.staminaIncMax = d.staminaIncMax + newDash * p.get("new_stamina_inc_max_delta_factor");
  const double kick = draw(rng, p, "kickable_margin_delta_min", "kickable_margin_delta_max");
  t.kickableMargin = d.kickableMargin + kick;
  t.kickRand = d.kickRand + kick * p.get("kick_rand_delta_factor");
  const double extra = draw(rng, p, "extra_stamina_delta_min", "extra_stamina_delta_max");
  t.extraStamina = d.extraStamina + extra;
  t.effortMax = d.effortMax + extra * p.get("effort_max_delta_factor");
  t.effortMin = d.effortMin + extra * p.get("effort_min_delta_factor");
  // kick_power_rate and foul_detect_probability: the current server's range
  // of that trade-off is empty, so nothing is drawn and both keep their
  // defaults.
  t.catchAreaLStretch = rng.uniform(PlayerTypeTable::kCatchAreaLStretchMin, PlayerTypeTable::kCatchAreaLStretchMax);
  for (double* v :
       {&t.playerSpeedMax, &t.staminaIncMax, &t.playerDecay, &t.inertiaMoment, &t.dashPowerRate, &t.playerSize,
        &t.kickableMargin, &t.kickRand, &t.extraStamina, &t.effortMax, &t.effortMin, &t.catchAreaLStretch})
    *v = round6(*v);
  return t;
}

// Whether the current server keeps a trial: every value in its domain, and
// the top speed a player of the type reaches with full dashes strictly
// within (player_speed_max_min, player_speed_max).
bool validTrial(const HeteroType& t, const Params& p) {
  // The tolerance widens both ends of the speed window, so a top speed that equals an end, or
  // misses it by a rounding error, still passes.
  constexpr double kEps = 1e-10;
  // Written as !(x > 0), a test also rejects a NaN. The values tested with < 0 may be zero.
  if (!(t.playerSpeedMax > 0) || !(t.staminaIncMax > 0) || !(t.playerDecay > 0) || t.inertiaMoment < 0 ||
      !(t.dashPowerRate > 0) || !(t.playerSize > 0) || !(t.kickableMargin > 0) || t.kickRand < 0 ||
      t.extraStamina < 0 || !(t.effortMax > 0) || !(t.effortMin > 0))
    return false;
  const double top = realTopSpeed(t, p.get("maxpower"));
  return top > p.get("player_speed_max_min") - kEps && top < p.get("player_speed_max") + kEps;
}

// Trials are drawn until one is kept; after kMaxTrials the type gets the
// default values.
HeteroType currentRandomType(const Params& p, Rng& rng, int id) {
  // A rejected trial has already used its draws, so the types that follow depend on how many
  // trials this one needed.
  for (int trial = 0; trial < PlayerTypeTable::kMaxTrials; ++trial) {
    const HeteroType t = currentTrial(p, rng, id);
    if (validTrial(t, p)) return t;
  }
  // The fallback differs from type 0 only in its id.
  HeteroType t = currentDefaultType(p);
  t.id = id;
  return t;
}

// The leading space separates the field from the closing parenthesis before it.
void appendField(std::string& out, const char* key, double v) {
  out += " (";
  out += key;
  out.push_back(' ');
  appendNumber(out, v, 6);
  out.push_back(')');
}

}  // namespace

// The count is raised to at least 1, so m_types is never empty and get() can fall back on its
// front. Types are appended in id order, which makes a type's id its index.
PlayerTypeTable::PlayerTypeTable(const Params& params, int count, Rng& rng, TypeRules rules) {
  count = std::max(1, count);
  const bool current = rules == TypeRules::CurrentServer;
  m_types.push_back(current ? currentDefaultType(params) : defaultType(params));
  for (int i = 1; i < count; ++i)
    m_types.push_back(current ? currentRandomType(params, rng, i) : randomType(params, rng, i));
}

// An id outside the table gives type 0 instead of failing.
const HeteroType& PlayerTypeTable::get(int id) const {
  if (id < 0 || id >= size()) return m_types.front();
  return m_types[static_cast<std::size_t>(id)];
}

// The id written is that of the type found, so an id outside the table produces the message of
// type 0. The catch-area stretch, kick power rate and foul probability are not part of the text.
std::string PlayerTypeTable::message(int id) const {
  const HeteroType& t = get(id);
  std::string out = "(player_type (id ";
  appendInt(out, t.id);
  out.push_back(')');
  appendField(out, "player_speed_max", t.playerSpeedMax);
  appendField(out, "stamina_inc_max", t.staminaIncMax);
  appendField(out, "player_decay", t.playerDecay);
  appendField(out, "inertia_moment", t.inertiaMoment);
  appendField(out, "dash_power_rate", t.dashPowerRate);
  appendField(out, "player_size", t.playerSize);
  appendField(out, "kickable_margin", t.kickableMargin);
  appendField(out, "kick_rand", t.kickRand);
  appendField(out, "extra_stamina", t.extraStamina);
  appendField(out, "effort_max", t.effortMax);
  appendField(out, "effort_min", t.effortMin);
  out.push_back(')');
  return out;
}

}  // namespace standin
