/*
 * Renders the simulated world as the parenthesised text messages that clients receive, and
 * classifies where the ball lies. Each message builder reads a const world, appends fields in a
 * fixed order to one local string and returns it, so no state survives between calls. Brackets are
 * opened in one literal and closed in a later one, which means a field can only be moved together
 * with the literals around it. The small helpers at the top keep the view, arm and coordinate
 * notation the same in the messages that share them.
 */
#include "Reports.h"

#include <cmath>

#include "TextFormat.h"

namespace standin {

namespace {

const char* widthText(ViewWidth w) {
  switch (w) {
    case ViewWidth::Narrow: return "narrow";
    case ViewWidth::Wide: return "wide";
    default: return "normal";
  }
}

// Two-way choice: a value other than High reads as "low".
const char* qualityText(ViewQuality q) { return q == ViewQuality::High ? "high" : "low"; }

void field(std::string& out, const char* key, int value) {
  out += " (";
  out += key;
  out.push_back(' ');
  appendInt(out, value);
  out.push_back(')');
}

// Writes the pointing arm relative to the player: distance to the target, then its direction
// measured from where the face looks (body plus neck). With the player at (0, 0), body 30, neck 10
// and target (10, 0), the distance is 10 and the direction 0 - 40 = -40.
void appendArm(std::string& out, const PlayerState& p) {
  out += " (arm (movable ";
  appendInt(out, p.armMovable);
  out += ") (expires ";
  appendInt(out, p.armExpires);
  out += ") (target ";
  if (p.armExpires > 0) {
    const Vec2 rel = p.armTarget - p.pos;
    appendNumber(out, rel.length(), 1);
    out.push_back(' ');
    appendInt(out, std::lrint(normDeg(rel.dirDeg() - (p.body + p.neck))));
  } else {
    // The target always has two values, so a reader that takes fields by position still works when
    // no pointing is active.
    out += "0 0";
  }
  out += ") (count ";
  appendInt(out, p.counters.pointto);
  out += "))";
}

// Each number brings its own leading space, so calls can be chained directly after "(b)" or a
// closing bracket.
void appendXY(std::string& out, Vec2 v) {
  out.push_back(' ');
  appendNumber(out, v.x, 4);
  out.push_back(' ');
  appendNumber(out, v.y, 4);
}

}  // namespace

// The index is used unchecked, so the caller must pass a valid position in the players array.
std::string Reports::senseBody(const World& w, int playerIndex, bool currentForms) {
  const PlayerState& p = w.players[static_cast<std::size_t>(playerIndex)];
  std::string out = "(sense_body ";
  out.reserve(400);
  appendInt(out, w.time);
  out += " (view_mode ";
  out += qualityText(p.quality);
  out.push_back(' ');
  out += widthText(p.width);
  out += ") (stamina ";
  appendNumber(out, p.stamina, 4);
  out.push_back(' ');
  appendNumber(out, p.effort, 4);
  out += ") (speed ";
  appendNumber(out, quantize(p.vel.length(), 0.01), 2);
  out.push_back(' ');
  // For -37.6 the current form gives -37, the classic one -38.
  const auto whole = [currentForms](double deg) {
    return currentForms ? static_cast<long long>(std::trunc(deg)) : std::lrint(deg);
  };
  // At rest the current server tells the direction of angle 0 relative
  // to the face; the classic one tells 0.
  const bool moving = p.vel.length() > 0;
  // Movement is tested on the raw velocity, not on the quantized speed printed before it, so a
  // very slow player still gets a real direction. At rest with body 30 and neck 10, the current
  // form gives -40.
  appendInt(out, moving || currentForms ? whole(normDeg((moving ? p.vel.dirDeg() : 0.0) - (p.body + p.neck))) : 0);
  out += ") (head_angle ";
  appendInt(out, whole(p.neck));
  out.push_back(')');
  const Counters& c = p.counters;
  field(out, "kick", c.kick);
  field(out, "dash", c.dash);
  field(out, "turn", c.turn);
  field(out, "say", c.say);
  field(out, "turn_neck", c.turnNeck);
  field(out, "catch", c.catchBall);
  field(out, "move", c.move);
  field(out, "change_view", c.changeView);
  appendArm(out, p);
  out += " (focus (target ";
  // A negative side means no focus; "none" then stands alone, without a uniform number.
  if (p.focusSide >= 0) {
    out.push_back(sideLetter(p.focusSide));
    out.push_back(' ');
    appendInt(out, p.focusUnum);
  } else {
    out += "none";
  }
  out += ") (count ";
  appendInt(out, c.attentionto);
  out += ")) (tackle (expires ";
  appendInt(out, p.tackleExpires);
  out += ") (count ";
  appendInt(out, c.tackle);
  // Closes the count, the tackle group and the whole message.
  out += ")))";
  return out;
}

// Unlike the body report, this gives absolute positions for every active player; the index only
// selects whose view mode, counters and arm appear.
std::string Reports::fullState(const World& w, int playerIndex) {
  const PlayerState& me = w.players[static_cast<std::size_t>(playerIndex)];
  std::string out = "(fullstate ";
  out.reserve(3000);
  appendInt(out, w.time);
  out += " (pmode ";
  out += playModeText(w.mode);
  out += ") (vmode ";
  out += qualityText(me.quality);
  out.push_back(' ');
  out += widthText(me.width);
  out += ") (count ";
  const Counters& c = me.counters;
  // These counters are printed without names, so their order here is the format itself. It differs
  // from the order in senseBody.
  const int counts[] = {c.kick, c.dash, c.turn, c.catchBall, c.move, c.turnNeck, c.changeView, c.say};
  for (std::size_t i = 0; i < sizeof counts / sizeof counts[0]; ++i) {
    if (i > 0) out.push_back(' ');
    appendInt(out, counts[i]);
  }
  out.push_back(')');
  appendArm(out, me);
  out += " (score ";
  appendInt(out, w.teams[0].score);
  out.push_back(' ');
  appendInt(out, w.teams[1].score);
  out += ") ((b)";
  appendXY(out, w.ball.pos);
  appendXY(out, w.ball.vel);
  out.push_back(')');
  for (const PlayerState& p : w.players) {
    if (!p.active) continue;
    out += " ((p ";
    out.push_back(sideLetter(p.side));
    out.push_back(' ');
    appendInt(out, p.unum);
    if (p.goalie) out += " goalie";
    out.push_back(')');
    appendXY(out, p.pos);
    appendXY(out, p.vel);
    out.push_back(' ');
    appendNumber(out, p.body, 4);
    out.push_back(' ');
    appendNumber(out, p.neck, 4);
    out += " (stamina ";
    appendNumber(out, p.stamina, 4);
    out.push_back(' ');
    appendNumber(out, p.effort, 4);
    out.push_back(' ');
    appendNumber(out, p.recovery, 4);
    out += "))";
  }
  out.push_back(')');
  return out;
}

// The head is pasted in unchanged and may hold two words. Angles get two decimals here, against
// four in fullState.
std::string Reports::globalView(const World& w, const char* head) {
  std::string out = "(";
  out.reserve(3000);
  out += head;
  out.push_back(' ');
  appendInt(out, w.time);
  out += " ((g l) -52.5 0) ((g r) 52.5 0) ((b)";
  appendXY(out, w.ball.pos);
  appendXY(out, w.ball.vel);
  out.push_back(')');
  for (const PlayerState& p : w.players) {
    if (!p.active) continue;
    out += " ((p \"";
    // The side doubles as the index into the teams, so an active player's side must be 0 or 1.
    out += w.teams[static_cast<std::size_t>(p.side)].name;
    out += "\" ";
    appendInt(out, p.unum);
    if (p.goalie) out += " goalie";
    out.push_back(')');
    appendXY(out, p.pos);
    appendXY(out, p.vel);
    out.push_back(' ');
    appendNumber(out, p.body, 2);
    out.push_back(' ');
    appendNumber(out, p.neck, 2);
    out.push_back(')');
  }
  out.push_back(')');
  return out;
}

// Judges the present position only, not the path that led there. The result points to a string
// literal, so the caller never frees it.
const char* Reports::ballStatus(const World& w, double goalWidth) {
  const Vec2 b = w.ball.pos;
  // Comparisons are strict: a ball exactly on a boundary line is still in the field. Past a goal
  // line with goalWidth 14, y = 6.9 is a goal but y = 7 is out.
  if (std::fabs(b.x) > World::kPitchHalfLength) {
    if (std::fabs(b.y) < goalWidth / 2.0) return b.x > 0 ? "goal_right" : "goal_left";
    return "out_of_field";
  }
  if (std::fabs(b.y) > World::kPitchHalfWidth) return "out_of_field";
  return "in_field";
}

}  // namespace standin
