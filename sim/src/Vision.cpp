#include "Vision.h"

#include <algorithm>
#include <cmath>

#include "TextFormat.h"

namespace standin {

namespace {

// The chance, rising from 0 at `near` to 1 at `far`, that something is left
// out of the see at the distance d.
double farChance(double d, double near, double far) { return std::clamp((d - near) / (far - near), 0.0, 1.0); }

// Whether something left out with the chance p is left out; no draw when
// the answer is certain.
bool leftOut(Rng& rng, double p) { return p >= 1.0 || (p > 0.0 && rng.chance(p)); }

}  // namespace

bool Vision::changesLeftOut(double dq, Rng& rng) const {
  return m_currentForms && leftOut(rng, farChance(dq, kUnumFar, kUnumTooFar));
}

void Vision::farPlayerNames(double d, double dq, Rng& rng, bool& showTeam, bool& showUnum) const {
  if (m_currentForms) {
    // The team first, by the reported distance; a player without its team
    // has no number either.
    showTeam = !leftOut(rng, farChance(dq, kTeamFar, kTeamTooFar));
    showUnum = showTeam && !leftOut(rng, farChance(dq, kUnumFar, kUnumTooFar));
    return;
  }
  showUnum = true;
  showTeam = true;
  if (d > kUnumTooFar)
    showUnum = false;
  else if (d > kUnumFar)
    showUnum = rng.chance((kUnumTooFar - d) / (kUnumTooFar - kUnumFar));
  if (d > kTeamTooFar)
    showTeam = false;
  else if (d > kTeamFar)
    showTeam = rng.chance((kTeamTooFar - d) / (kTeamTooFar - kTeamFar));
}

double Vision::halfViewAngle(ViewWidth width) const {
  const double normal = m_model.visibleAngle / 2.0;
  switch (width) {
    case ViewWidth::Narrow: return normal / 2.0;
    case ViewWidth::Wide: return normal * 2.0;
    default: return normal;
  }
}

int Vision::interval(const PlayerState& p) const {
  double f = 1.0;
  if (p.width == ViewWidth::Narrow) f = 0.5;
  if (p.width == ViewWidth::Wide) f = 2.0;
  if (p.quality == ViewQuality::Low) f *= 0.5;
  const double perStep = m_model.simulatorStep > 0 ? m_model.sendStep * 100.0 / m_model.simulatorStep : 150.0;
  const int units = static_cast<int>(std::lround(perStep * f));
  return units > 0 ? units : 1;
}

double Vision::reportedDistance(const Viewer& v, double d, double q, double rate, Rng& rng) const {
  if (!v.gaussian) return quantizeDistance(d, q);
  return std::max(0.0, rng.normal(d, rate * d));
}

void Vision::appendLandmarks(std::string& out, const Viewer& v, Rng& rng) const {
  // Distances under gaussian_see are sent as drawn, not rounded to a tenth.
  const int decimals = v.gaussian ? 4 : 1;
  for (const Landmark& l : m_field.landmarks()) {
    const Vec2 rel = l.pos - v.pos;
    const double d = rel.length();
    const double dir = normDeg(rel.dirDeg() - v.neck);
    if (std::fabs(dir) <= v.half) {
      out += " (";
      out += l.name;
      out.push_back(' ');
      const double dq = v.high ? reportedDistance(v, d, m_model.quantizeStepL, kGaussianLandmarkRate, rng) : 0.0;
      if (v.high) {
        appendNumber(out, dq, decimals);
        out.push_back(' ');
      }
      appendInt(out, std::lrint(dir));
      if (v.high && m_currentForms) {
        if (d <= 0)
          out += " 0 0";
        else if (!changesLeftOut(dq, rng))
          appendChange(out, rel, d, dq, Vec2() - v.vel, v.gaussian);
      }
      out.push_back(')');
    } else if (d <= m_model.visibleDistance) {
      out += l.isGoal ? " ((G) " : " ((F) ";
      appendNumber(out, quantizeDistance(d, m_model.quantizeStepL), 1);
      out.push_back(' ');
      appendInt(out, std::lrint(dir));
      out.push_back(')');
    }
  }
}

void Vision::appendLines(std::string& out, const Viewer& v) const {
  struct Sighted {
    const FieldLine* line;
    double along;  // distance along the line of sight to the line
    double dir;    // the line's direction as the see tells it
  };
  Sighted sighted[4];
  int count = 0;
  const Vec2 ray = Vec2::polar(1.0, v.neck);
  for (const FieldLine& l : Field::lines()) {
    const double own = l.vertical ? v.pos.x : v.pos.y;
    const double across = l.vertical ? ray.x : ray.y;
    // The classic server sees a line from the field's side only, the
    // current one from either side.
    const bool onFieldSide = l.value < 0 ? own > l.value : own < l.value;
    if ((!onFieldSide && !m_currentForms) || std::fabs(across) < 1e-9) continue;
    const double t = (l.value - own) / across;
    if (t <= 0) continue;
    const Vec2 hit = v.pos + ray * t;
    const double along = l.vertical ? hit.y : hit.x;
    const double extent = l.vertical ? World::kPitchHalfWidth : World::kPitchHalfLength;
    if (std::fabs(along) > extent + 1e-6) continue;
    double footDir;
    if (l.vertical)
      footDir = l.value > v.pos.x ? 0.0 : 180.0;
    else
      footDir = l.value > v.pos.y ? 90.0 : -90.0;
    const double rel = normDeg(footDir - v.neck);
    // The current server tells the distance along the line of sight, the
    // classic one the distance to the line.
    sighted[count++] = {&l, m_currentForms ? t : std::fabs(l.value - own), rel <= 0 ? rel + 90.0 : rel - 90.0};
  }
  // From inside the field the current server tells only the line the sight
  // meets first (two meet it at a corner).
  const bool inside = std::fabs(v.pos.x) <= World::kPitchHalfLength && std::fabs(v.pos.y) <= World::kPitchHalfWidth;
  if (m_currentForms && inside && count > 1) {
    for (int i = 1; i < count; ++i)
      if (sighted[i].along < sighted[0].along) sighted[0] = sighted[i];
    count = 1;
  }
  // From outside it tells at most two, in the order of the lines.
  if (m_currentForms && count > 2) count = 2;
  for (int i = 0; i < count; ++i) {
    out += " (";
    out += sighted[i].line->name;
    out.push_back(' ');
    if (v.high) {
      appendNumber(out, quantizeDistance(sighted[i].along, m_model.quantizeStepL), 1);
      out.push_back(' ');
    }
    appendInt(out, std::lrint(sighted[i].dir));
    out.push_back(')');
  }
}

void Vision::appendChange(std::string& out, Vec2 rel, double d, double dq, Vec2 rv, bool gaussian) const {
  const double ex = rel.x / d, ey = rel.y / d;
  const double distChg = rv.x * ex + rv.y * ey;
  const double dirChg = rad2deg((rv.y * ex - rv.x * ey) / d);
  out.push_back(' ');
  // The current server sends the product as it is (a tenth times a
  // fiftieth: three decimals); the classic one rounds it to a tenth. Under
  // gaussian_see the change is scaled by the told distance's share of the
  // true one and quantised to a hundredth.
  if (gaussian)
    appendNumber(out, quantize(distChg * dq / d, 0.01), 2);
  else if (m_currentForms)
    appendNumber(out, dq * quantize(distChg / d, 0.02), 4);
  else
    appendNumber(out, quantize(dq * quantize(distChg / d, 0.02), 0.1), 1);
  out.push_back(' ');
  appendNumber(out, quantize(dirChg, 0.1), 1);
}

void Vision::appendMoving(std::string& out, const Viewer& v, const char* name, const char* closeName,
                          Vec2 pos, Vec2 vel, const PlayerState* player, const std::string& team,
                          Rng& rng, bool& inCone) const {
  const Vec2 rel = pos - v.pos;
  const double d = rel.length();
  const double dir = normDeg(rel.dirDeg() - v.neck);
  inCone = std::fabs(dir) <= v.half;
  const double dq = reportedDistance(v, d, m_model.quantizeStep, kGaussianRate, rng);
  const int decimals = v.gaussian ? 4 : 1;
  if (!inCone) {
    if (d > m_model.visibleDistance) return;
    out += " (";
    out += closeName;
    out.push_back(' ');
    appendNumber(out, dq, decimals);
    out.push_back(' ');
    appendInt(out, std::lrint(dir));
    out.push_back(')');
    return;
  }
  out += " ((";
  bool showUnum = true, showTeam = true;
  if (player != nullptr) {
    farPlayerNames(d, dq, rng, showTeam, showUnum);
    out.push_back('p');
    if (showTeam) {
      out += " \"";
      out += team;
      out.push_back('"');
      if (showUnum) {
        out.push_back(' ');
        appendInt(out, player->unum);
        if (player->goalie) out += " goalie";
      }
    }
  } else {
    out += name;
  }
  out += ") ";
  if (!v.high) {
    appendInt(out, std::lrint(dir));
    out.push_back(')');
    return;
  }
  appendNumber(out, dq, decimals);
  out.push_back(' ');
  appendInt(out, std::lrint(dir));
  bool withChange;
  if (!m_currentForms)
    withChange = player == nullptr || (showTeam && showUnum) || d <= kUnumTooFar;
  else if (player != nullptr)
    withChange = showTeam && showUnum;
  else
    withChange = !changesLeftOut(dq, rng);
  if (withChange && d > 0) {
    appendChange(out, rel, d, dq, vel - v.vel, v.gaussian);
  } else if (withChange) {
    out += " 0 0";
  }
  const bool fullForm = player != nullptr && withChange && showUnum && showTeam;
  if (fullForm) {
    out.push_back(' ');
    appendInt(out, std::lrint(normDeg(player->body - v.neck)));
    out.push_back(' ');
    appendInt(out, std::lrint(normDeg(player->body + player->neck - v.neck)));
  }
  // The current server tells the pointing direction and marks a tackle in
  // every form with the team; the classic one points in the full form
  // only and marks a tackle in every form.
  const bool teamForm = player != nullptr && (m_currentForms ? showTeam : fullForm);
  if (teamForm && player->armExpires > 0) {
    out.push_back(' ');
    appendInt(out, std::lrint(normDeg((player->armTarget - pos).dirDeg() - v.neck)));
  }
  if (player != nullptr && player->tackleExpires > 0 && (showTeam || !m_currentForms)) out += " t";
  out.push_back(')');
}

std::string Vision::see(const World& w, int observer, Rng& rng) const {
  const PlayerState& me = w.players[static_cast<std::size_t>(observer)];
  Viewer v;
  v.pos = me.pos;
  v.vel = me.vel;
  v.neck = normDeg(me.body + me.neck);
  v.half = halfViewAngle(me.width);
  v.high = me.quality == ViewQuality::High;
  v.gaussian = m_currentForms && me.gaussianSee;
  std::string out;
  out.reserve(2048);
  out += "(see ";
  appendInt(out, w.time);
  appendLandmarks(out, v, rng);
  bool inCone = false;
  appendMoving(out, v, "b", "(B)", w.ball.pos, w.ball.vel, nullptr, std::string(), rng, inCone);
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    const PlayerState& p = w.players[i];
    if (!p.active || static_cast<int>(i) == observer) continue;
    appendMoving(out, v, "p", "(P)", p.pos, p.vel, &p, w.teams[static_cast<std::size_t>(p.side)].name, rng,
                 inCone);
  }
  appendLines(out, v);
  out.push_back(')');
  return out;
}

}  // namespace standin
