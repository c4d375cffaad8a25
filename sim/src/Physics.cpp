#include "Physics.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

void Physics::dash(PlayerState& p, double power, double dir) const {
  if (m_model.currentServer)
    dashInDirection(p, power, dir);
  else
    dashForwardOrBack(p, power);
}

bool Physics::dashPowerClamped(double power) const {
  if (m_model.currentServer) return power < m_model.minDashPower || power > m_model.maxDashPower;
  return power < m_model.minPower || power > m_model.maxPower;
}

double Physics::dashDirectionRate(double dir) const {
  const double a = std::fabs(normDeg(dir));
  const double side = m_model.sideDashRate, back = m_model.backDashRate;
  if (a <= 90.0) return side + (1.0 - side) * (1.0 - a / 90.0);
  return back - (back - side) * (1.0 - (a - 90.0) / 90.0);
}

// The classic dash: along the body, a negative power backwards at twice
// the cost.
void Physics::dashForwardOrBack(PlayerState& p, double power) const {
  const HeteroType& t = typeOf(p);
  power = clampTo(power, m_model.minPower, m_model.maxPower);
  double cost = power > 0 ? power : -2.0 * power;
  const double available = p.stamina + t.extraStamina;
  if (cost > available) {
    power = power > 0 ? available : -available / 2.0;
    cost = available;
  }
  p.staminaCost += cost;
  p.accel += Vec2::polar(p.effort * t.dashPowerRate * power, p.body);
}

// The current server's dash: in whole degrees of direction from the body,
// at the direction's rate of the power, costing the power whatever the
// direction.
void Physics::dashInDirection(PlayerState& p, double power, double dir) const {
  const HeteroType& t = typeOf(p);
  power = clampTo(power, m_model.minDashPower, m_model.maxDashPower);
  dir = std::round(clampTo(dir, m_model.minDashAngle, m_model.maxDashAngle));
  const double available = std::max(0.0, p.stamina + t.extraStamina);
  if (std::fabs(power) > available) power = std::copysign(available, power);
  p.staminaCost += std::fabs(power);
  p.accel += Vec2::polar(p.effort * power * dashDirectionRate(dir) * t.dashPowerRate, p.body + dir);
}

void Physics::turn(PlayerState& p, double moment) const {
  moment = clampTo(moment, m_model.minMoment, m_model.maxMoment);
  if (m_model.playerRand > 0) moment *= 1.0 + m_rng.uniform(-m_model.playerRand, m_model.playerRand);
  const double actual = moment / (1.0 + typeOf(p).inertiaMoment * p.vel.length());
  p.body = normDeg(p.body + actual);
}

void Physics::turnNeck(PlayerState& p, double moment) const {
  moment = clampTo(moment, m_model.minNeckMoment, m_model.maxNeckMoment);
  p.neck = clampTo(p.neck + moment, m_model.minNeckAng, m_model.maxNeckAng);
}

bool Physics::isKickable(const PlayerState& p, const Ball& b) const {
  return p.pos.dist(b.pos) <= typeOf(p).kickableDistance(m_model.ballSize);
}

double Physics::kickPowerRate(const PlayerState& p, const Ball& b) const {
  if (!isKickable(p, b)) return 0.0;
  const HeteroType& t = typeOf(p);
  const Vec2 rel = b.pos - p.pos;
  const double dirDiff = std::fabs(normDeg(rel.dirDeg() - p.body));
  const double distDiff = std::max(0.0, rel.length() - t.playerSize - m_model.ballSize);
  return m_model.kickPowerRate * (1.0 - 0.25 * dirDiff / 180.0 - 0.25 * distDiff / t.kickableMargin);
}

bool Physics::kick(const PlayerState& p, Ball& b, double power, double dir) const {
  if (!isKickable(p, b)) return false;
  power = clampTo(power, m_model.minPower, m_model.maxPower);
  dir = clampTo(dir, m_model.minMoment, m_model.maxMoment);
  Vec2 accel = Vec2::polar(kickPowerRate(p, b) * power, p.body + dir);
  const double kickRand = typeOf(p).kickRand;
  if (kickRand > 0 && m_model.maxPower > 0) {
    const double r = kickRand * std::fabs(power) / m_model.maxPower;
    accel += Vec2(m_rng.uniform(-r, r), m_rng.uniform(-r, r));
  }
  if (accel.length() > m_model.ballAccelMax) accel = accel.withLength(m_model.ballAccelMax);
  b.accel += accel;
  return true;
}

double Physics::tackleProbability(const PlayerState& p, const Ball& b, bool foul) const {
  const Vec2 r = (b.pos - p.pos).rotated(-p.body);
  const double reach = r.x > 0 ? m_model.tackleDist : m_model.tackleBackDist;
  if (!(reach > 0) || !(m_model.tackleWidth > 0)) return 0.0;
  const double k = foul ? m_model.foulExponent : m_model.tackleExponent;
  const double prob = 1.0 - (std::pow(std::fabs(r.x) / reach, k) + std::pow(std::fabs(r.y) / m_model.tackleWidth, k));
  return clampTo(prob, 0.0, 1.0);
}

bool Physics::tackle(PlayerState& p, Ball& b, double power, bool foul) const {
  const double prob = tackleProbability(p, b, foul);
  p.tackleExpires = m_model.tackleCycles;
  if (!(prob > 0) || !m_rng.chance(prob)) return false;
  if (foul) p.tackleExpires = 0;
  if (m_model.currentServer)  // a negative power tackles backwards, up to max_back_tackle_power
    power = clampTo(power, -m_model.maxBackTacklePower, m_model.maxTacklePower);
  else
    power = clampTo(power, m_model.minPower, m_model.maxPower);
  Vec2 accel = Vec2::polar(m_model.tacklePowerRate * power, p.body);
  if (accel.length() > m_model.ballAccelMax) accel = accel.withLength(m_model.ballAccelMax);
  b.accel += accel;
  return true;
}

double Physics::catchDirection(double dir) const {
  return m_model.currentServer ? clampTo(dir, -Model::kCatchDirLimit, Model::kCatchDirLimit) : dir;
}

Vec2 Physics::inCatchFrame(const PlayerState& p, const Ball& b, double dir) const {
  return (b.pos - p.pos).rotated(-(p.body + catchDirection(dir)));
}

double Physics::catchReach(const PlayerState& p) const {
  return m_model.currentServer ? m_model.catchAreaL * typeOf(p).catchAreaLStretch : m_model.catchAreaL;
}

bool Physics::inCatchArea(const PlayerState& p, const Ball& b, double dir) const {
  const Vec2 r = inCatchFrame(p, b, dir);
  return r.x >= 0 && r.x <= catchReach(p) && std::fabs(r.y) <= m_model.catchAreaW / 2.0;
}

double Physics::catchChance(const PlayerState& p, const Ball& b, double dir) const {
  if (!inCatchArea(p, b, dir)) return 0.0;
  const double reach = catchReach(p);
  const double certain = m_model.currentServer ? m_model.catchAreaL * (2.0 - typeOf(p).catchAreaLStretch) : reach;
  const double x = inCatchFrame(p, b, dir).x;
  if (x <= certain || !(reach > certain)) return m_model.catchProbability;
  return clampTo(m_model.catchProbability * (1.0 - (x - certain) / (reach - certain)), 0.0, 1.0);
}

void Physics::punchBall(const PlayerState& keeper, Ball& b, double dir) const {
  const double frame = keeper.body + catchDirection(dir);
  Vec2 v = b.vel.rotated(-frame);
  v.x = -v.x;
  b.accel += v.rotated(frame) - b.vel;
}

void Physics::moveToCaughtBall(PlayerState& keeper, const Ball& b) const {
  const Vec2 rel = b.pos - keeper.pos;
  const double dist = typeOf(keeper).playerSize + m_model.ballSize;
  if (rel.length() > 0) {
    keeper.body = rel.dirDeg();
    keeper.pos = b.pos - rel.withLength(dist);
  }
  keeper.vel = Vec2();
}

void Physics::movePlayer(PlayerState& p) const {
  const HeteroType& t = typeOf(p);
  Vec2 accel = p.accel;
  if (accel.length() > m_model.playerAccelMax) accel = accel.withLength(m_model.playerAccelMax);
  p.vel += accel;
  if (p.vel.length() > t.playerSpeedMax) p.vel = p.vel.withLength(t.playerSpeedMax);
  if (m_model.playerRand > 0) {
    const double r = m_model.playerRand * p.vel.length();
    p.vel += Vec2(m_rng.uniform(-r, r), m_rng.uniform(-r, r));
  }
  p.pos += p.vel;
  p.vel *= t.playerDecay;
  p.accel = Vec2();
}

void Physics::moveBall(Ball& b) const {
  b.vel += b.accel;
  if (b.vel.length() > m_model.ballSpeedMax) b.vel = b.vel.withLength(m_model.ballSpeedMax);
  if (m_model.ballRand > 0) {
    const double r = m_model.ballRand * b.vel.length();
    b.vel += Vec2(m_rng.uniform(-r, r), m_rng.uniform(-r, r));
  }
  b.pos += b.vel;
  b.vel *= m_model.ballDecay;
  b.accel = Vec2();
}

void Physics::placeHeldBall(const PlayerState& keeper, Ball& b) const {
  b.pos = keeper.pos + Vec2::polar(typeOf(keeper).playerSize + m_model.ballSize, keeper.body);
  b.vel = Vec2();
  b.accel = Vec2();
}

std::vector<int> Physics::collide(World& w, int holder) const {
  std::vector<int> ballContacts;
  const int n = static_cast<int>(w.players.size());
  for (int i = 0; i < n; ++i) {
    PlayerState& a = w.players[static_cast<std::size_t>(i)];
    if (!a.active) continue;
    const double sa = typeOf(a).playerSize;
    if (holder < 0) {
      const Vec2 rel = w.ball.pos - a.pos;
      const double minDist = sa + m_model.ballSize;
      if (rel.length() < minDist) {
        w.ball.pos = a.pos + (rel.length() > 0 ? rel.withLength(minDist) : Vec2::polar(minDist, a.body));
        w.ball.vel *= -0.1;
        a.vel *= -0.1;
        ballContacts.push_back(i);
      }
    }
    for (int j = i + 1; j < n; ++j) {
      PlayerState& c = w.players[static_cast<std::size_t>(j)];
      if (!c.active) continue;
      const double minDist = sa + typeOf(c).playerSize;
      const Vec2 rel = c.pos - a.pos;
      const double d = rel.length();
      if (d >= minDist) continue;
      const Vec2 dir = d > 0 ? rel * (1.0 / d) : Vec2::polar(1.0, a.body);
      const Vec2 mid = a.pos + rel * 0.5;
      a.pos = mid - dir * (minDist / 2.0);
      c.pos = mid + dir * (minDist / 2.0);
      a.vel *= -0.1;
      c.vel *= -0.1;
    }
  }
  return ballContacts;
}

std::vector<int> Physics::step(World& w, int holder) const {
  for (PlayerState& p : w.players)
    if (p.active) movePlayer(p);
  if (holder >= 0) {
    placeHeldBall(w.players[static_cast<std::size_t>(holder)], w.ball);
  } else {
    moveBall(w.ball);
  }
  std::vector<int> ballContacts = collide(w, holder);
  for (PlayerState& p : w.players)
    if (p.active) updateStamina(p);
  return ballContacts;
}

void Physics::recover(PlayerState& p) const {
  p.stamina = m_model.staminaMax;
  p.staminaCapacity = m_model.staminaCapacity;
  p.recovery = 1.0;
  p.effort = typeOf(p).effortMax;
}

void Physics::updateStamina(PlayerState& p) const {
  const HeteroType& t = typeOf(p);
  const double max = m_model.staminaMax;
  const double s = std::max(0.0, p.stamina - p.staminaCost);
  p.staminaCost = 0;
  if (s <= m_model.recoverDecThr * max && p.recovery > m_model.recoverMin)
    p.recovery = std::max(m_model.recoverMin, p.recovery - m_model.recoverDec);
  if (s <= m_model.effortDecThr * max && p.effort > t.effortMin)
    p.effort = std::max(t.effortMin, p.effort - m_model.effortDec);
  if (s >= m_model.effortIncThr * max && p.effort < t.effortMax)
    p.effort = std::min(t.effortMax, p.effort + m_model.effortInc);
  p.stamina = std::min(max, s + recovered(p, s));
}

// The current server's players recover from a stamina capacity for the
// half (refilled at each half's kick-off): what they recover is taken from
// it, and once it is used up they recover nothing.
double Physics::recovered(PlayerState& p, double s) const {
  const double inc = typeOf(p).staminaIncMax * p.recovery;
  if (!m_model.currentServer) return inc;
  const double taken = std::max(0.0, std::min({inc, m_model.staminaMax - s, p.staminaCapacity}));
  p.staminaCapacity -= taken;
  return taken;
}

}  // namespace standin
