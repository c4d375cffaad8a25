/*
 * Collects one text record per game step in m_buffer and hands the buffer to the output file in
 * chunks. Referee texts queue up separately between steps and close the next record. In a
 * synchronous game the header also holds a one-digit mark whose offset is remembered, so that it
 * can be changed later while records follow behind it.
 */
#include "TruthLog.h"

#include "TextFormat.h"

namespace standin {

namespace {
void num(std::string& out, double v) {
  out.push_back(' ');
  appendNumber(out, v, 4);
}

const char* eventWord(PlayerEvent::Kind k) {
  switch (k) {
    case PlayerEvent::Kind::Kick: return "kick";
    case PlayerEvent::Kind::Tackle: return "tackle";
    case PlayerEvent::Kind::Catch: return "catch";
    case PlayerEvent::Kind::DashClamped: return "dash_clamped";
  }
  return "kick";
}
}  // namespace

void TruthLog::noteReferee(const std::string& text) {
  // Texts are dropped while no file is open, because write then returns before it clears the list
  // and they would pile up.
  if (m_out.isOpen()) m_refereeTexts.push_back(text);
}

namespace {
const char kLeftBehindKey[] = "# synchronous game gone on without a client: ";
}  // namespace

bool TruthLog::open(const std::string& path, bool sync, std::string& err) {
  if (!m_out.open(path, err)) return false;
  m_out.write("# standin truth log 2\n");
  if (sync) {
    m_out.write(kLeftBehindKey);
    // Taken between the key and its digit, so the offset is that of the "0" itself. It can't be 0
    // after the header text, which lets 0 stand for "no mark".
    m_leftBehindMark = m_out.size();
    m_out.write("0\n");
  }
  return true;
}

// The header's mark is written over where it stands; on a file that cannot
// seek (a pipe) the warning on the error stream is all there is.
void TruthLog::noteNotReproducible() {
  if (!m_out.isOpen() || m_notReproducible || m_leftBehindMark == 0) return;
  m_notReproducible = true;
  // One character replaces one character, so nothing after the mark shifts.
  m_out.overwrite(m_leftBehindMark, "1");
}

void TruthLog::write(const World& w) {
  if (!m_out.isOpen()) return;
  std::string& out = m_buffer;
  out += "cycle ";
  appendInt(out, w.time);
  out.push_back(' ');
  appendInt(out, w.stoppedTime);
  out.push_back(' ');
  out += playModeText(w.mode);
  out.push_back(' ');
  appendInt(out, w.teams[0].score);
  out.push_back(' ');
  appendInt(out, w.teams[1].score);
  out += "\nball";
  num(out, w.ball.pos.x);
  num(out, w.ball.pos.y);
  num(out, w.ball.vel.x);
  num(out, w.ball.vel.y);
  out.push_back('\n');
  for (const PlayerState& p : w.players) {
    if (!p.active) continue;
    out += "player ";
    out.push_back(sideLetter(p.side));
    out.push_back(' ');
    appendInt(out, p.unum);
    num(out, p.pos.x);
    num(out, p.pos.y);
    num(out, p.vel.x);
    num(out, p.vel.y);
    num(out, p.body);
    num(out, p.neck);
    num(out, p.stamina);
    num(out, p.effort);
    num(out, p.recovery);
    out.push_back(' ');
    appendInt(out, p.type);
    out.push_back('\n');
  }
  for (const PlayerEvent& e : w.events) {
    out += eventWord(e.kind);
    out.push_back(' ');
    out.push_back(sideLetter(e.side));
    out.push_back(' ');
    appendInt(out, e.unum);
    // Only a tackle line carries a result digit; the other events end after the number.
    if (e.kind == PlayerEvent::Kind::Tackle) out += e.won ? " 1" : " 0";
    out.push_back('\n');
  }
  for (const std::string& text : m_refereeTexts) {
    out += "referee ";
    out += text;
    out.push_back('\n');
  }
  m_refereeTexts.clear();
  // The age of the buffer is checked only here, so it goes out on time only while steps keep
  // coming.
  if (out.size() > (1u << 16) || Clock::now() - m_lastFlush >= std::chrono::seconds(1)) flush();
}

void TruthLog::flush() {
  if (!m_out.isOpen()) return;
  m_out.write(m_buffer);
  m_buffer.clear();
  m_out.flush();
  m_lastFlush = Clock::now();
}

bool TruthLog::close() {
  flush();
  return m_out.close();
}

}  // namespace standin
