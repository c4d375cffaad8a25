/*
 * Queues what players and coaches say and turns it into hear texts for their listeners. Both
 * queues are emptied by one call of deliver, which goes message by message on the classic profile
 * and listener by listener on the current server's. Both ways end in hear, which weighs distance,
 * ear and capacity and spends the listener's capacity as it goes, so the order of its calls
 * decides who is heard in full. Capacity comes back through newCycle.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>

#include "TextFormat.h"

namespace standin {

void Audio::newCycle(World& w) const {
  // Capacity grows by hearInc up to hearMax. If these were 1 and 2 with a hearDecay of 2, a
  // listener at 0 would need two cycles before hearing another message in full.
  for (PlayerState& p : w.players)
    for (int& c : p.hearCapacity) c = std::min(m_model.hearMax, c + m_model.hearInc);
}

long long Audio::speakerDirection(const PlayerState& listener, Vec2 rel) const {
  // The current server measures it from the listener's body and cuts it
  // toward zero; the classic one from the neck direction, rounded.
  if (m_model.currentServer) return static_cast<long long>(std::trunc(normDeg(rel.dirDeg() - listener.body)));
  // With the neck straight, a speaker at 29.7 degrees is reported at 30 here but at 29 by the
  // truncating branch.
  return std::lrint(normDeg(rel.dirDeg() - (listener.body + listener.neck)));
}

void Audio::hear(World& w, int index, const Said& s, const std::string& head, std::vector<Heard>& toPlayers) const {
  const PlayerState& speaker = w.players[static_cast<std::size_t>(s.who)];
  PlayerState& l = w.players[static_cast<std::size_t>(index)];
  // The speaker is skipped because deliver has already given him his "self" text.
  if (!l.active || index == s.who) return;
  const Vec2 rel = speaker.pos - l.pos;
  if (rel.length() > m_model.audioCutDist) return;
  const std::size_t team = static_cast<std::size_t>(speaker.side);
  // Capacity is kept per speaking team, so one team's messages cannot use up what a listener has
  // left for the other.
  int& capacity = l.hearCapacity[team];
  const bool complete = !m_model.currentServer || l.earComplete[team];
  std::string text = head;
  // Only a message heard in full costs capacity; the partial form below is free and carries
  // neither direction nor text.
  if (complete && capacity >= m_model.hearDecay) {
    capacity -= m_model.hearDecay;
    appendInt(text, speakerDirection(l, rel));
    if (l.side == speaker.side) {
      text += " our ";
      appendInt(text, speaker.unum);
      text.push_back(' ');
    } else {
      text += " opp ";
    }
    text += "\"" + s.text + "\")";
  } else if (m_model.currentServer && l.earPartial[team]) {
    if (l.side == speaker.side) {
      text += "our ";
      appendInt(text, speaker.unum);
    } else {
      text += "opp";
    }
    text.push_back(')');
  } else {
    return;
  }
  toPlayers.push_back({index, std::move(text)});
}

void Audio::deliverByAttention(World& w, const std::string& head, std::vector<Heard>& toPlayers) {
  for (std::size_t i = 0; i < w.players.size(); ++i) {
    const PlayerState& l = w.players[i];
    if (!l.active) continue;
    // With nobody attended to, focus is -1, which matches no speaker, and all messages go into the
    // shuffled part.
    const int focus = l.focusSide >= 0 ? World::index(l.focusSide, l.focusUnum) : -1;
    m_order.clear();
    for (std::size_t k = 0; k < m_said.size(); ++k)
      if (m_said[k].who == focus) m_order.push_back(k);
    const std::size_t attended = m_order.size();
    for (std::size_t k = 0; k < m_said.size(); ++k)
      if (m_said[k].who != focus && m_said[k].who != static_cast<int>(i)) m_order.push_back(k);
    // Shuffles only the slots behind the attended messages. With one attended among four, slot 3
    // swaps with one of slots 1 to 3, then slot 2 with slot 1 or 2, while slot 0 stays.
    for (std::size_t k = m_order.size(); k > attended + 1; --k)
      std::swap(m_order[k - 1], m_order[attended + static_cast<std::size_t>(m_rng.below(k - attended))]);
    for (const std::size_t k : m_order) hear(w, static_cast<int>(i), m_said[k], head, toPlayers);
  }
}

void Audio::deliver(World& w, std::vector<Heard>& toPlayers, std::vector<Heard>& toCoaches) {
  std::string head = "(hear ";
  appendInt(head, w.time);
  head.push_back(' ');
  // Speakers who have become inactive since they spoke are removed first, so nobody hears them,
  // the coaches included.
  m_said.erase(std::remove_if(m_said.begin(), m_said.end(),
                              [&w](const Said& s) { return !w.players[static_cast<std::size_t>(s.who)].active; }),
               m_said.end());
  for (const Said& s : m_said) {
    const PlayerState& speaker = w.players[static_cast<std::size_t>(s.who)];
    toPlayers.push_back({s.who, head + "self \"" + s.text + "\")"});
    if (!m_model.currentServer)
      for (std::size_t i = 0; i < w.players.size(); ++i) hear(w, static_cast<int>(i), s, head, toPlayers);
    std::string coachText = head + "(p \"" + w.teams[static_cast<std::size_t>(speaker.side)].name + "\" ";
    appendInt(coachText, speaker.unum);
    coachText += ") \"" + s.text + "\")";
    toCoaches.push_back({kLeft, coachText});
    toCoaches.push_back({kRight, coachText});
  }
  if (m_model.currentServer) deliverByAttention(w, head, toPlayers);
  // Coach messages reach each active player whatever his distance, ear or capacity.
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
