/*
 * Turns the figures of one game into labelled rows of text cells, and these rows into aligned
 * plain-text tables and JSON. rows(), halfRows() and playRows() fill the cells; text() lays them
 * out through layout(), while json() writes the raw figures at two decimals and then the same rows
 * again as strings. The means over several games are taken from finished cells: meanRows() matches
 * rows by label and reads the numbers back out of the text, so labels and cell formats must stay
 * in a form that it can read. A report holds the figures by reference, so they must outlive it.
 */
#include "StatsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace matchstats {

namespace {
// Decimal places of the fractional cells, except the stamina row, which has none. Means over games
// start from these rounded cells, not from the full figures.
constexpr int kDecimals = 1;

std::string whole(int v) { return std::to_string(v); }

StatsReport::Row row(const std::string& label, const std::string& l, const std::string& r) { return {label, l, r}; }

// The member pointer picks one and the same counter from both sides, so the two columns cannot
// come from different figures.
StatsReport::Row intRow(const std::string& label, const GameFigures& g, int SideFigures::*field) {
  return {label, whole(g.side[0].*field), whole(g.side[1].*field)};
}

// The count with the mean steps in brackets, such as "3 (12.5)". A kind that the side never had
// gives a bare "0": in meanCell() such a game lowers the mean count but leaves the mean steps
// alone.
std::string setPlayCell(const SideFigures& s, const std::string& kind) {
  const auto it = s.setPlays.find(kind);
  if (it == s.setPlays.end()) return "0";
  return whole(it->second.count()) + " (" + StatsReport::number(it->second.meanSteps(), kDecimals) + ")";
}

// The comma goes before each element but the first, so an empty list gives "[]".
std::string jsonIntList(const std::vector<int>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}
}  // namespace

// These names serve three ends: keys into SideFigures::setPlays, part of the row labels, and keys
// in the JSON. A kind stored under another name would show nowhere.
const std::vector<std::string>& StatsReport::setPlayKinds() {
  static const std::vector<std::string> kinds = {"kick_off", "kick_in", "free_kick", "corner_kick", "goal_kick",
                                                 "offside"};
  return kinds;
}

// Prints with fixed places and then strips what says nothing: at two places 12.5 is printed
// "12.50" and returned as "12.5", and 3 goes from "3.00" through "3." to "3".
std::string StatsReport::number(double v, int decimals) {
  // JSON has no literal for NaN or infinity, and one of them would make the whole document
  // unreadable.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // Zeros may go only behind a decimal point. With no decimals, 100 is printed "100" and would
  // otherwise shrink to "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative value rounds to a signed zero: -0.04 at one place is printed "-0.0" and
  // stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string StatsReport::jsonString(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // below. As unsigned values they are copied unchanged, which keeps UTF-8 text whole.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(ch);
    }
  }
  return out + "\"";
}

// Builds the main table in its final order. The number of rows varies: the second half's row and
// the players' rows depend on the game.
std::vector<StatsReport::Row> StatsReport::rows() const {
  const GameFigures& g = m_figures;
  const SideFigures& l = g.side[0];
  const SideFigures& r = g.side[1];
  // A log that names no clamped dashes gets "-" and not 0, since meanCell() skips a cell without a
  // number, whereas a 0 would pull the mean down.
  std::vector<Row> out = {
      intRow("goals", g, &SideFigures::goals),
      intRow("own goals", g, &SideFigures::ownGoals),
      intRow("shots", g, &SideFigures::shots),
      intRow("shots on target", g, &SideFigures::shotsOnTarget),
      intRow("kicks", g, &SideFigures::kicks),
      intRow("passes tried", g, &SideFigures::passes),
      intRow("passes completed", g, &SideFigures::passesCompleted),
      intRow("balls lost", g, &SideFigures::ballsLost),
      intRow("tackles tried", g, &SideFigures::tackles),
      intRow("tackles won", g, &SideFigures::tacklesWon),
      g.clampedDashesLogged ? intRow("clamped dashes", g, &SideFigures::clampedDashes)
                            : row("clamped dashes", "-", "-"),
      row("possession %", number(l.possession, kDecimals), number(r.possession, kDecimals)),
      row("distance covered m", number(l.totalDistance(), kDecimals), number(r.totalDistance(), kDecimals)),
      row("distance covered m, first half", number(l.halfDistance[0], kDecimals), number(r.halfDistance[0], kDecimals)),
      row("mean stamina at the end", number(l.meanStaminaEnd, 0), number(r.meanStaminaEnd, 0)),
      intRow("offsides", g, &SideFigures::offsides),
      intRow("kick-ins", g, &SideFigures::kickIns),
      intRow("corners", g, &SideFigures::corners),
      intRow("goal kicks", g, &SideFigures::goalKicks),
      intRow("drop balls", g, &SideFigures::dropBalls),
      intRow("free-kick faults", g, &SideFigures::freeKickFaults),
      intRow("back passes", g, &SideFigures::backPasses),
      intRow("catch faults", g, &SideFigures::catchFaults),
      intRow("fouls", g, &SideFigures::fouls),
      intRow("goalkeeper's catch chances", g, &SideFigures::catchChances),
      intRow("goalkeeper's catches", g, &SideFigures::catches),
      intRow("catches refused after an opponent's touch", g, &SideFigures::catchesRefused),
  };
  if (g.secondHalf) {
    // The row is found by its label, so this text must equal the one in the list above. If they
    // differ, find_if returns end() and the insert position below lies beyond the vector.
    const auto firstHalf = std::find_if(out.begin(), out.end(),
                                        [](const Row& r) { return r.label == "distance covered m, first half"; });
    out.insert(firstHalf + 1, row("distance covered m, second half", number(l.halfDistance[1], kDecimals),
                                  number(r.halfDistance[1], kDecimals)));
  }
  for (const std::string& kind : setPlayKinds())
    out.push_back(row("set plays " + kind + " (mean steps)", setPlayCell(l, kind), setPlayCell(r, kind)));
  // The shirt numbers of both sides together, sorted and without duplicates, so that each number
  // gets one row even if only one side has it.
  std::set<int> unums;
  for (const SideFigures& s : g.side)
    for (const auto& kv : s.distance) unums.insert(kv.first);
  for (int n : unums) {
    // "-" marks a side without this number, as distinct from a player who covered 0 m.
    auto cell = [n](const SideFigures& s) {
      const auto it = s.distance.find(n);
      return it == s.distance.end() ? std::string("-") : number(it->second, kDecimals);
    };
    out.push_back(row("distance m, player " + std::to_string(n), cell(l), cell(r)));
  }
  return out;
}

// With no second half there are no rows, which halvesText() turns into an empty string and text()
// into no table.
std::vector<StatsReport::Row> StatsReport::halfRows() const {
  const GameFigures& g = m_figures;
  if (!g.secondHalf) return {};
  return {row("distance covered m", number(g.halfDistance(0), kDecimals), number(g.halfDistance(1), kDecimals))};
}

// The left column is the whole game and the right one a single side, unlike rows(), where the
// columns are the two sides. "-" stands where no figure per side is given.
std::vector<StatsReport::Row> StatsReport::playRows() const {
  const PlayFigures& p = m_figures.play;
  return {
      row("steps in the record", whole(p.steps), "-"),
      row("goals in the game", whole(p.goals), "-"),
      row("ball path m (play on)", number(p.ballPath, kDecimals), "-"),
      row("kicks (ball's velocity)", whole(p.kicks[0] + p.kicks[1]), number(p.kicksPerSide(), kDecimals)),
      row("balls lost (next kick the other side's)", whole(p.ballsLost[0] + p.ballsLost[1]),
          number(p.ballsLostPerSide(), kDecimals)),
  };
}

std::string StatsReport::playText(const std::vector<Row>& play) {
  static const std::array<std::string, 2> headings = {"game", "per side"};
  return layout("play figures", headings, play);
}

const std::array<std::string, 2>& StatsReport::halfHeadings() {
  static const std::array<std::string, 2> headings = {"first half", "second half"};
  return headings;
}

std::string StatsReport::halvesText(const std::vector<Row>& halves) {
  if (halves.empty()) return "";
  return layout("both sides together", halfHeadings(), halves);
}

// Labels are set flush left and cells flush right. Both cell columns share one width, the widest
// cell or heading but at least 6, so with that minimum "12.5" gets two spaces in front.
std::string StatsReport::layout(const std::string& title, const std::array<std::string, 2>& teams,
                                const std::vector<Row>& all) {
  // Each string that line() will print has to be measured here first: the paddings are unsigned
  // differences, and a string wider than its column would wrap round to a huge count.
  std::size_t wl = title.size(), wc = 6;
  for (const Row& r : all) wl = std::max(wl, r.label.size());
  for (const Row& r : all) wc = std::max({wc, r.left.size(), r.right.size()});
  for (const std::string& t : teams) wc = std::max(wc, t.size());
  auto line = [&](const std::string& a, const std::string& b, const std::string& c) {
    std::string s = a + std::string(wl - a.size() + 2, ' ');
    s += std::string(wc - b.size(), ' ') + b + "  " + std::string(wc - c.size(), ' ') + c + "\n";
    return s;
  };
  std::string out = line(title, teams[0], teams[1]);
  for (const Row& r : all) out += line(r.label, r.left, r.right);
  return out;
}

// Joins the tables with blank lines between them, then adds a note for each figure that this kind
// of log gives only in part or by inference.
std::string StatsReport::text() const {
  std::string out = layout("match statistics", m_teams, rows());
  const std::string halves = halvesText(halfRows());
  if (!halves.empty()) out += "\n" + halves;
  out += "\n" + playText(playRows());
  if (!m_figures.touchesLogged) out += "(the log names no touches: kicks inferred from the ball's motion)\n";
  if (!m_figures.clampedDashesLogged) out += "(a game log names no clamped dashes: shown as -)\n";
  if (m_figures.unorderedTouchSteps > 0)
    out += "(a game log does not hold the order of the touches within a step: in " +
           whole(m_figures.unorderedTouchSteps) +
           " step(s) more than one player touched the ball, and the passes and balls lost take them in the order "
           "of the show)\n";
  return out;
}

namespace {
// The numbers of a cell: "3" or "3 (12.5)"; none for "-".
std::vector<double> cellNumbers(const std::string& cell) {
  std::vector<double> out;
  double a = 0, b = 0;
  // The form with two numbers has to be tried first, because the shorter pattern also matches "3
  // (12.5)" and would drop the bracketed number. For "-" neither pattern converts anything and the
  // list stays empty.
  if (std::sscanf(cell.c_str(), "%lf (%lf)", &a, &b) == 2) return {a, b};
  if (std::sscanf(cell.c_str(), "%lf", &a) == 1) out.push_back(a);
  return out;
}

// Averages the first and the bracketed numbers separately, each over the cells that have one. "3
// (12.5)" and "0" give 3 / 2 and 12.5 / 1, that is "1.5 (12.5)".
std::string meanCell(const std::vector<std::string>& cells) {
  std::vector<double> sum;
  std::vector<int> count;
  for (const std::string& c : cells) {
    const std::vector<double> v = cellNumbers(c);
    // Grows to the longest cell seen so far; earlier, shorter cells keep no share in the new
    // position's count.
    if (v.size() > sum.size()) {
      sum.resize(v.size(), 0.0);
      count.resize(v.size(), 0);
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      sum[i] += v[i];
      ++count[i];
    }
  }
  // No cell held a number. Past this point no count is zero, since a position exists only if some
  // cell filled it.
  if (sum.empty()) return "-";
  std::string out = StatsReport::number(sum[0] / count[0], 2);
  if (sum.size() > 1) out += " (" + StatsReport::number(sum[1] / count[1], 1) + ")";
  return out;
}
}  // namespace

std::string StatsReport::meanText(const std::vector<std::vector<Row>>& games, const std::array<std::string, 2>& teams) {
  return layout("mean of " + std::to_string(games.size()) + " game(s)", teams, meanRows(games));
}

// The first game's rows fix the labels and their order. A game without a given label adds no cell
// to that row, and so does not count in its mean.
std::vector<StatsReport::Row> StatsReport::meanRows(const std::vector<std::vector<Row>>& games) {
  std::vector<Row> means;
  if (games.empty()) return means;
  for (const Row& first : games.front()) {
    std::vector<std::string> left, right;
    for (const std::vector<Row>& g : games)
      for (const Row& r : g)
        if (r.label == first.label) {
          left.push_back(r.left);
          right.push_back(r.right);
          // One cell per game at most, even if a label were repeated.
          break;
        }
    means.push_back({first.label, meanCell(left), meanCell(right)});
  }
  return means;
}

// Writes one side as a JSON object. The values are appended as they are, so each must already be
// valid JSON; only the team's name is free text and goes through jsonString().
std::string StatsReport::sideJson(int side) const {
  const SideFigures& s = m_figures.side[side];
  std::string out = "{\"side\":\"";
  out += side == kLeft ? "l" : "r";
  out += "\",\"team\":" + jsonString(m_teams[static_cast<std::size_t>(side)]);
  // Puts a comma before each name, which is right only because "side" and "team" have already been
  // written.
  auto field = [&out](const char* name, const std::string& value) { out += std::string(",\"") + name + "\":" + value; };
  field("goals", whole(s.goals));
  field("own_goals", whole(s.ownGoals));
  field("shots", whole(s.shots));
  field("shots_on_target", whole(s.shotsOnTarget));
  field("kicks", whole(s.kicks));
  field("passes", whole(s.passes));
  field("passes_completed", whole(s.passesCompleted));
  field("balls_lost", whole(s.ballsLost));
  field("tackles", whole(s.tackles));
  field("tackles_won", whole(s.tacklesWon));
  // null keeps "not logged" apart from a count of zero.
  field("clamped_dashes", m_figures.clampedDashesLogged ? whole(s.clampedDashes) : "null");
  field("possession_cycles", whole(s.possessionCycles));
  field("possession", number(s.possession, 2));
  // A length above 1 means that something follows the opening brace, so a comma is due. The set
  // plays below use the same test.
  std::string dist = "{";
  for (const auto& kv : s.distance)
    dist += (dist.size() > 1 ? ",\"" : "\"") + std::to_string(kv.first) + "\":" + number(kv.second, 2);
  field("distance", dist + "}");
  field("distance_total", number(s.totalDistance(), 2));
  field("distance_first_half", number(s.halfDistance[0], 2));
  field("distance_second_half", number(s.halfDistance[1], 2));
  field("mean_stamina_end", number(s.meanStaminaEnd, 2));
  std::string plays = "{";
  for (const std::string& kind : setPlayKinds()) {
    const auto it = s.setPlays.find(kind);
    // A kind that did not occur is still written, with count 0, an empty list and mean 0, so that
    // a reader finds the same keys for both sides.
    const std::vector<int> steps = it == s.setPlays.end() ? std::vector<int>() : it->second.steps;
    const double mean = it == s.setPlays.end() ? 0.0 : it->second.meanSteps();
    plays += (plays.size() > 1 ? ",\"" : "\"") + kind + "\":{\"count\":" + whole(static_cast<int>(steps.size())) +
             ",\"steps\":" + jsonIntList(steps) + ",\"mean_steps\":" + number(mean, 2) + "}";
  }
  field("set_plays", plays + "}");
  field("offsides", whole(s.offsides));
  field("kick_ins", whole(s.kickIns));
  field("corners", whole(s.corners));
  field("goal_kicks", whole(s.goalKicks));
  field("drop_balls", whole(s.dropBalls));
  field("free_kick_faults", whole(s.freeKickFaults));
  field("back_passes", whole(s.backPasses));
  field("catch_faults", whole(s.catchFaults));
  field("fouls", whole(s.fouls));
  field("catches", whole(s.catches));
  field("catches_refused", whole(s.catchesRefused));
  field("catch_chances", whole(s.catchChances));
  // Each refused chance becomes a pair of integers, as in [[10,14],[52,55]].
  std::string spans;
  for (const auto& span : s.refusedChances)
    spans += std::string(spans.empty() ? "" : ",") + "[" + whole(span.first) + "," + whole(span.second) + "]";
  field("refused_chances", "[" + spans + "]");
  return out + "}";
}

std::string StatsReport::playJson() const {
  const PlayFigures& p = m_figures.play;
  return "{\"steps\":" + whole(p.steps) + ",\"goals\":" + whole(p.goals) + ",\"ball_path\":" +
         number(p.ballPath, 2) + ",\"kicks\":[" + whole(p.kicks[0]) + "," + whole(p.kicks[1]) +
         "],\"balls_lost\":[" + whole(p.ballsLost[0]) + "," + whole(p.ballsLost[1]) + "]}";
}

// Gives the rows without the enclosing brackets, which json() adds. Cells stay strings, as in
// ["goals","3","1"], because some hold "-" or two numbers.
std::string StatsReport::jsonRows(const std::vector<Row>& all) {
  std::string out;
  for (std::size_t i = 0; i < all.size(); ++i)
    out += std::string(i ? "," : "") + "[" + jsonString(all[i].label) + "," + jsonString(all[i].left) + "," +
           jsonString(all[i].right) + "]";
  return out;
}

// The tables repeat figures given above as numbers, in the very cells that text() prints, so both
// outputs show the same values.
std::string StatsReport::json() const {
  const GameFigures& g = m_figures;
  std::string out = "{\"records\":" + whole(g.records) + ",\"last_cycle\":" + whole(g.lastTime) +
                    ",\"play_on_cycles\":" + whole(g.playOnCycles) +
                    ",\"distance_first_half\":" + number(g.halfDistance(0), 2) +
                    ",\"distance_second_half\":" + number(g.halfDistance(1), 2) +
                    ",\"touches_logged\":" + (g.touchesLogged ? "true" : "false") +
                    ",\"unordered_touch_steps\":" + whole(g.unorderedTouchSteps) + ",\"score\":[" + whole(g.score[0]) +
                    "," + whole(g.score[1]) + "],\"sides\":[" + sideJson(kLeft) + "," + sideJson(kRight) +
                    "],\"play\":" + playJson() + ",\"table\":[";
  // Each piece closes the array that the one before it opened; the last is closed on return.
  out += jsonRows(rows()) + "],\"halves_table\":[" + jsonRows(halfRows()) + "],\"play_table\":[" + jsonRows(playRows());
  return out + "]}";
}

}  // namespace matchstats
