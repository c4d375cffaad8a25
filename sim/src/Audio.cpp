#include "Audio.h"

#include <algorithm>
#include <cmath>

#include "TextFormat.h"

namespace standin {

void Audio::newCycle(World& w) const {
  for (PlayerState& p : w.players)
    for (int& c : p.hearCapacity) c = std::min(m_model.hearMax, c + m_model.hearInc);
}

long long Audio::speakerDirection(const PlayerState& listener, Vec2 rel) const {
  // The current server measures it from the listener's body and cuts it
  // toward zero; the classic one from the neck direction, rounded.
  if (m_model.currentServer) return static_cast<long long>(std::trunc(normDeg(rel.dirDeg() - listener.body)));
  return std::lrint(normDeg(rel.dirDeg() - (listener.body + listener.neck)));
}

void Audio::deliver(World& w, std::vector<Heard>& toPlayers, std::vector<Heard>& toCoaches) {
  std::string head = "(hear ";
  appendInt(head, w.time);
  head.push_back(' ');
  for (const Said& s : m_said) {
    const PlayerState& speaker = w.players[static_cast<std::size_t>(s.who)];
    if (!speaker.active) continue;
    const std::string quoted = "\"" + s.text + "\")";
    toPlayers.push_back({s.who, head + "self " + quoted});
    for (std::size_t i = 0; i < w.players.size(); ++i) {
      PlayerState& l = w.players[i];
      if (!l.active || static_cast<int>(i) == s.who) continue;
      const Vec2 rel = speaker.pos - l.pos;
      if (rel.length() > m_model.audioCutDist) continue;
      int& capacity = l.hearCapacity[speaker.side];
      if (capacity < m_model.hearDecay) continue;
      capacity -= m_model.hearDecay;
      std::string text = head;
      appendInt(text, speakerDirection(l, rel));
      if (l.side == speaker.side) {
        text += " our ";
        appendInt(text, speaker.unum);
        text.push_back(' ');
      } else {
        text += " opp ";
      }
      text += quoted;
      toPlayers.push_back({static_cast<int>(i), std::move(text)});
    }
    std::string coachText = head + "(p \"" + w.teams[static_cast<std::size_t>(speaker.side)].name + "\" ";
    appendInt(coachText, speaker.unum);
    coachText += ") " + quoted;
    toCoaches.push_back({kLeft, coachText});
    toCoaches.push_back({kRight, coachText});
  }
  for (const Said& s : m_coachSaid) {
    const std::string text = head + (s.who == kLeft ? "online_coach_left" : "online_coach_right") +
                             " \"" + s.text + "\")";
    for (std::size_t i = 0; i < w.players.size(); ++i)
      if (w.players[i].active) toPlayers.push_back({static_cast<int>(i), text});
  }
  m_said.clear();
  m_coachSaid.clear();
}

}  // namespace standin
