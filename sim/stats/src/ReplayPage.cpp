/*
 * Builds one web page that plays back a match: a fixed head, a JSON object with the game's data,
 * and a fixed script that draws it on a canvas. html() walks the records once, turning each into a
 * compact array and gathering the play modes met and the highest stamina on the way, then joins
 * these with the team names, the opening record and the caller's statistics. The script reads the
 * arrays by position, so the order written here and the order unpacked there must change together.
 */
#include "ReplayPage.h"

#include <algorithm>
#include <map>

#include "StatsReport.h"

namespace matchstats {

namespace {

// The script looks up its elements by the ids given here (field, controls, cycle, play, speed,
// info, stats) as soon as it is parsed, so they must keep these names and stand before it. The
// speed options' values must parse as numbers other than zero, since the script divides by them.
const char* const kHead = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Match replay</title>
<style>
body { margin: 0; background: #202020; color: #e8e8e8; font: 14px sans-serif; }
canvas { display: block; }
#controls { padding: 6px 8px; }
#controls * { vertical-align: middle; margin-right: 8px; }
#cycle { width: 50%; }
#info { padding: 0 8px 6px; font-size: 16px; white-space: pre; }
table { border-collapse: collapse; margin: 8px; }
td, th { border: 1px solid #555; padding: 2px 8px; text-align: right; }
td:first-child, th:first-child { text-align: left; }
</style>
</head>
<body>
<canvas id="field"></canvas>
<div id="controls">
<button id="play" type="button">play</button>
<label>speed <select id="speed">
<option value="0.5">0.5x</option><option value="1" selected>1x</option><option value="2">2x</option>
<option value="4">4x</option><option value="10">10x</option><option value="50">50x</option>
</select></label>
<input id="cycle" type="range" min="0" max="0" value="0">
</div>
<div id="info"></div>
<table id="stats"></table>
<script>
const REPLAY = )PAGE";

// Starts with the semicolon that ends the data's assignment. The address's hash may set scale,
// frame, cycle and play: cycle, looked up as the first record at or after it, wins over frame, and
// a start that is missing or not found falls back to REPLAY.start. A scale between 0 and 100 stays
// fixed; otherwise fit() picks 3 to 12 whole pixels per metre, so a window 1154 wide and high
// enough gives (1154 - 4) / 115 = 10. Resizing a canvas wipes it, hence fit() ends in show(). A
// record lasts 100 ms over the speed, 50 ms at 2x.
const char* const kScript = R"PAGE(;
(function () {
  'use strict';
  const HALF_LENGTH = 52.5, HALF_WIDTH = 34, MARGIN = 5;
  const PLAYER_RADIUS = 1.0, BALL_RADIUS = 0.45;
  const COLOURS = { grass: '#3c9c3c', surround: '#2e7d32', line: '#ffffff',
                    side: ['#ffd600', '#1e5aff'], outline: '#000000',
                    staminaBack: '#000000', stamina: '#ff9800', ball: '#ffffff' };
  const STEP_MS = 100;
  const frames = REPLAY.frames;
  const params = new URLSearchParams(location.hash.replace(/^#/, ''));
  const canvas = document.getElementById('field');
  const ctx = canvas.getContext('2d');
  const slider = document.getElementById('cycle');
  const playButton = document.getElementById('play');
  const speedSelect = document.getElementById('speed');
  const info = document.getElementById('info');

  const MIN_SCALE = 3, MAX_SCALE = 12;
  const givenScale = parseFloat(params.get('scale'));
  const scaleGiven = givenScale > 0 && givenScale < 100;
  let scale = scaleGiven ? givenScale : MIN_SCALE;
  const px = x => (x + HALF_LENGTH + MARGIN) * scale;
  const py = y => (y + HALF_WIDTH + MARGIN) * scale;

  function drawField() {
    ctx.fillStyle = COLOURS.surround;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = COLOURS.grass;
    ctx.fillRect(px(-HALF_LENGTH), py(-HALF_WIDTH), 2 * HALF_LENGTH * scale, 2 * HALF_WIDTH * scale);
    ctx.strokeStyle = COLOURS.line;
    ctx.lineWidth = Math.max(1, 0.15 * scale);
    const rect = (x0, y0, x1, y1) => ctx.strokeRect(px(x0), py(y0), (x1 - x0) * scale, (y1 - y0) * scale);
    rect(-HALF_LENGTH, -HALF_WIDTH, HALF_LENGTH, HALF_WIDTH);
    ctx.beginPath();
    ctx.moveTo(px(0), py(-HALF_WIDTH));
    ctx.lineTo(px(0), py(HALF_WIDTH));
    ctx.stroke();
    ctx.beginPath();
    ctx.arc(px(0), py(0), 9.15 * scale, 0, 2 * Math.PI);
    ctx.stroke();
    for (const s of [-1, 1]) {
      const line = s * HALF_LENGTH;
      rect(Math.min(line, line - s * 16.5), -20.16, Math.max(line, line - s * 16.5), 20.16);
      rect(Math.min(line, line - s * 5.5), -9.16, Math.max(line, line - s * 5.5), 9.16);
      rect(Math.min(line, line + s * 2), -7.01, Math.max(line, line + s * 2), 7.01);
    }
  }

  function drawPlayer(p, staminaMax) {
    const [side, unum, x, y, body, stamina] = p;
    const cx = px(x), cy = py(y), r = PLAYER_RADIUS * scale;
    ctx.fillStyle = COLOURS.side[side];
    ctx.strokeStyle = COLOURS.outline;
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
    const a = body * Math.PI / 180;
    ctx.lineWidth = Math.max(1, 0.15 * scale);
    ctx.beginPath();
    ctx.moveTo(cx, cy);
    ctx.lineTo(cx + r * Math.cos(a), cy + r * Math.sin(a));
    ctx.stroke();
    const barHeight = Math.max(2, 0.3 * scale), barTop = cy + r + 1;
    ctx.fillStyle = COLOURS.staminaBack;
    ctx.fillRect(cx - r, barTop, 2 * r, barHeight);
    ctx.fillStyle = COLOURS.stamina;
    ctx.fillRect(cx - r, barTop, 2 * r * Math.max(0, Math.min(1, stamina / staminaMax)), barHeight);
    ctx.fillStyle = COLOURS.line;
    ctx.font = 'bold ' + Math.max(9, Math.round(1.2 * scale)) + 'px sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'bottom';
    ctx.fillText(String(unum), cx, cy - r - 1);
  }

  function drawBall(x, y) {
    ctx.fillStyle = COLOURS.ball;
    ctx.strokeStyle = COLOURS.outline;
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.arc(px(x), py(y), Math.max(3, BALL_RADIUS * scale), 0, 2 * Math.PI);
    ctx.fill();
    ctx.stroke();
  }

  // The game's clock: the cycle, and the steps it has stood there.
  const clockText = (time, stopped) => 'cycle ' + time + (stopped > 0 ? ' (+' + stopped + ' stopped)' : '');

  let current = 0;
  function show(i) {
    drawField();
    if (frames.length === 0) {
      info.textContent = 'the truth log has no records';
      return;
    }
    current = Math.max(0, Math.min(frames.length - 1, i));
    const [time, stopped, mode, left, right, bx, by, players] = frames[current];
    for (const p of players) drawPlayer(p, REPLAY.stamina_max);
    drawBall(bx, by);
    slider.value = String(current);
    info.textContent = clockText(time, stopped) + '    ' +
        REPLAY.teams[0] + ' ' + left + ' - ' + right + ' ' + REPLAY.teams[1] + '    ' + REPLAY.modes[mode];
  }

  // Whole pixels per metre that fit the drawn field into the window's width,
  // and into its height less the controls and the cycle line below the
  // field, so that both stay in view.
  function fittedScale() {
    const root = document.documentElement;
    const below = document.getElementById('controls').offsetHeight + info.offsetHeight;
    const byWidth = (root.clientWidth - 4) / (2 * (HALF_LENGTH + MARGIN));
    const byHeight = (root.clientHeight - below) / (2 * (HALF_WIDTH + MARGIN));
    return Math.max(MIN_SCALE, Math.min(MAX_SCALE, Math.floor(Math.min(byWidth, byHeight))));
  }
  function fit() {
    if (!scaleGiven) scale = fittedScale();
    canvas.width = Math.round(2 * (HALF_LENGTH + MARGIN) * scale);
    canvas.height = Math.round(2 * (HALF_WIDTH + MARGIN) * scale);
    show(current);
  }

  let timer = null;
  function tick() {
    if (current >= frames.length - 1) {
      pause();
      return;
    }
    show(current + 1);
    timer = setTimeout(tick, STEP_MS / parseFloat(speedSelect.value));
  }
  function play() {
    if (timer !== null) return;
    if (current >= frames.length - 1) show(REPLAY.start);
    playButton.textContent = 'pause';
    timer = setTimeout(tick, 0);
  }
  function pause() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    playButton.textContent = 'play';
  }
  playButton.addEventListener('click', () => (timer === null ? play() : pause()));
  slider.addEventListener('input', () => show(parseInt(slider.value, 10)));

  function statsTable() {
    const table = document.getElementById('stats');
    const addRow = (cells, tag) => {
      const tr = document.createElement('tr');
      for (const c of cells) {
        const td = document.createElement(tag);
        td.textContent = c;
        tr.appendChild(td);
      }
      table.appendChild(tr);
    };
    addRow(['match statistics', REPLAY.teams[0], REPLAY.teams[1]], 'th');
    for (const row of REPLAY.stats.table) addRow(row, 'td');
    const halves = REPLAY.stats.halves_table || [];
    if (halves.length > 0) addRow(['both sides together', 'first half', 'second half'], 'th');
    for (const row of halves) addRow(row, 'td');
  }

  slider.max = String(Math.max(0, frames.length - 1));
  let start = parseInt(params.get('frame'), 10);
  if (params.has('cycle')) {
    const cycle = parseInt(params.get('cycle'), 10);
    start = frames.findIndex(f => f[0] >= cycle);
  }
  statsTable();
  show(start >= 0 ? start : REPLAY.start);  // the cycle line first: its height counts in the fit
  fit();
  if (!scaleGiven) window.addEventListener('resize', fit);
  if (params.get('play') === '1') play();
})();
</script>
</body>
</html>
)PAGE";

// before_kick_off is no match, so the waiting records ahead of the first kick-off are passed over.
bool isKickOff(const std::string& mode) { return mode == "kick_off_l" || mode == "kick_off_r"; }

// One record as [time, stopped, mode, left score, right score, ball x, ball y, players], each
// player as [side, unum, x, y, body, stamina]. The script also searches cycles in element 0.
// `modes` is shared by the calls for one page and grows with each mode not met before.
std::string frameJson(const Frame& f, std::map<std::string, int>& modes) {
  // emplace leaves a known mode's entry alone and returns it, and the size is read before the
  // insertion, so the numbers run from 0 without gaps: before_kick_off, kick_off_l, play_on,
  // kick_off_l gives 0, 1, 2, 1.
  const auto it = modes.emplace(f.mode, static_cast<int>(modes.size())).first;
  std::string out = "[" + std::to_string(f.time) + "," + std::to_string(f.stopped) + "," +
                    std::to_string(it->second) + "," + std::to_string(f.score[0]) + "," +
                    std::to_string(f.score[1]) + "," + StatsReport::number(f.bx, 2) + "," +
                    StatsReport::number(f.by, 2) + ",[";
  for (std::size_t i = 0; i < f.players.size(); ++i) {
    const PlayerRecord& p = f.players[i];
    // The std::string around the comma makes the first + a string concatenation; two bare literals
    // could not be added.
    out += std::string(i ? "," : "") + "[" + std::to_string(p.side) + "," + std::to_string(p.unum) + "," +
           StatsReport::number(p.x, 2) + "," + StatsReport::number(p.y, 2) + "," + StatsReport::number(p.body, 0) +
           "," + StatsReport::number(p.stamina, 0) + "]";
  }
  return out + "]]";
}

}  // namespace

// statsJson goes into the page as it stands, so it must be a complete JSON value with a `table`
// array of rows; `halves_table` may be absent. An empty log still gives a page, with empty frames
// and modes lists, and the script then shows the bare field and a notice.
std::string ReplayPage::html(const TruthLogData& log, const std::array<std::string, 2>& teams,
                             const std::string& statsJson) {
  std::map<std::string, int> modes;
  // The script divides each player's stamina by this to size the bar, so the highest stamina in
  // the log fills it: with a highest of 8000, 2000 draws a quarter. Starting at 1 keeps the
  // divisor above zero when the log has no players or all are at 0.
  double staminaMax = 1;
  std::string frames = "[";
  for (std::size_t i = 0; i < log.frames.size(); ++i) {
    if (i) frames += ",\n";
    frames += frameJson(log.frames[i], modes);
    for (const PlayerRecord& p : log.frames[i].players) staminaMax = std::max(staminaMax, p.stamina);
  }
  frames += "]";
  // The modes are complete only after the loop over the records. The map is sorted by name but the
  // script looks names up by number, so each goes to the slot of its number; without gaps in the
  // numbers, every slot is filled.
  std::vector<std::string> modeNames(modes.size());
  for (const auto& kv : modes) modeNames[static_cast<std::size_t>(kv.second)] = kv.first;
  std::string modeList = "[";
  for (std::size_t i = 0; i < modeNames.size(); ++i) modeList += (i ? "," : "") + StatsReport::jsonString(modeNames[i]);
  modeList += "]";
  // `start` is an index into frames, not a cycle: stopped steps give several records the same
  // cycle.
  std::string data = "{\"teams\":[" + StatsReport::jsonString(teams[0]) + "," + StatsReport::jsonString(teams[1]) +
                     "],\"stamina_max\":" + StatsReport::number(staminaMax, 0) +
                     ",\"start\":" + std::to_string(openingFrame(log)) + ",\"modes\":" + modeList +
                     ",\"stats\":" + statsJson + ",\"frames\":" + frames + "}";
  return std::string(kHead) + data + kScript;
}

// The index of the first kick-off record, where the page opens by default and where play starts
// over once the end is reached. A log without a kick-off opens at the first record with players,
// and one with neither at 0; for an empty log the script returns before using it as an index.
std::size_t ReplayPage::openingFrame(const TruthLogData& log) {
  const std::vector<Frame>& frames = log.frames;
  const auto kickOff = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return isKickOff(f.mode); });
  if (kickOff != frames.end()) return static_cast<std::size_t>(kickOff - frames.begin());
  const auto players = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return !f.players.empty(); });
  return players != frames.end() ? static_cast<std::size_t>(players - frames.begin()) : 0;
}

}  // namespace matchstats
