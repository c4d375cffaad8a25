#include "Server.h"

#include <poll.h>

#include <algorithm>
#include <iostream>

#include "Reports.h"

namespace standin {

Server::Server(const Settings& settings, std::ostream& warnings)
    : m_settings(settings),
      m_warnings(warnings),
      m_match(settings, paramsFor(settings)),
      m_admission(m_match, m_clients),
      m_playerCommands(m_match, m_clients),
      m_coachCommands(m_match, m_clients),
      m_firstKickOff(settings) {}

bool Server::start(std::string& err) {
  if (!m_playerPort.open(m_settings.port, err) || !m_trainerPort.open(m_settings.coachPort, err) ||
      !m_olcoachPort.open(m_settings.olcoachPort, err))
    return false;
  m_match.params.set("port", m_playerPort.port());
  m_match.params.set("coach_port", m_trainerPort.port());
  m_match.params.set("olcoach_port", m_olcoachPort.port());
  if (!m_settings.logFile.empty() && !m_log.open(m_settings.logFile, m_settings.sync, err)) return false;
  m_startTime = Clock::now();
  m_firstKickOff.begin(m_startTime);
  m_nextStep = m_startTime + std::chrono::milliseconds(m_settings.stepMs);
  return true;
}

std::string Server::portsLine() const {
  return "standin ports player=" + std::to_string(playerPort()) + " trainer=" + std::to_string(trainerPort()) +
         " olcoach=" + std::to_string(olcoachPort());
}

std::string Server::finalScoreLine() const {
  const auto name = [this](int s) {
    const std::string& n = m_match.world.teams[static_cast<std::size_t>(s)].name;
    return n.empty() ? std::string("-") : n;
  };
  return "final score: " + name(kLeft) + " " + std::to_string(m_match.world.teams[0].score) + " - " +
         std::to_string(m_match.world.teams[1].score) + " " + name(kRight);
}

void Server::dispatch(int fd) {
  const UdpSocket* port = nullptr;
  for (const UdpSocket* s : {&m_playerPort, &m_trainerPort, &m_olcoachPort})
    if (fd == s->fd()) port = s;
  Client* c = port == nullptr ? m_clients.byFd(fd) : nullptr;
  if (port == nullptr && c == nullptr) return;
  const UdpSocket& socket = port != nullptr ? *port : c->socket;
  constexpr std::size_t kMaxDatagrams = 256;  // bounded, so that one flood cannot starve the cycle
  std::vector<Datagram> batch;
  std::size_t taken = 0;
  bool drained = false;
  while (!drained && taken < kMaxDatagrams) {
    batch.clear();
    const std::size_t asked = std::min(UdpSocket::kReceiveBatch, kMaxDatagrams - taken);
    if (socket.receiveBatch(batch, asked) == 0) return;
    // Fewer than asked: nothing more was there; what comes now waits for
    // the next poll.
    drained = batch.size() < asked;
    taken += batch.size();
    for (const Datagram& d : batch) {
      if (port != nullptr) {
        // What the clients' sockets hold goes out first: an admission
        // reply from the port reaches an address after what was sent
        // to it before.
        m_clients.flushAll();
        if (port == &m_playerPort)
          m_admission.player(m_playerPort, d.from, d.text);
        else if (port == &m_trainerPort)
          m_admission.trainer(m_trainerPort, d.from, d.text);
        else
          m_admission.coach(m_olcoachPort, d.from, d.text);
        continue;
      }
      if (!c->connected || d.from != c->address) continue;  // only the client's own address is heard
      if (c->kind == ClientKind::Player)
        m_playerCommands.receive(*c, d.text);
      else
        m_coachCommands.receive(*c, d.text);
      sendAnnouncements();
    }
  }
}

void Server::pump(int ms) {
  m_clients.flushAll();  // everything sent so far goes out before the wait
  std::vector<pollfd> fds;
  fds.reserve(m_clients.all().size() + 3);
  for (const UdpSocket* s : {&m_playerPort, &m_trainerPort, &m_olcoachPort}) fds.push_back({s->fd(), POLLIN, 0});
  for (const auto& c : m_clients.all())
    if (c->connected) fds.push_back({c->socket.fd(), POLLIN, 0});
  const int n = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), std::max(0, ms));
  if (n <= 0) return;
  for (const pollfd& p : fds)
    if (p.revents & POLLIN) dispatch(p.fd);
  m_clients.flushAll();
}

void Server::sendSee(int playerIndex) {
  Client* c = m_clients.byPlayer(playerIndex);
  if (c == nullptr || !m_match.world.players[static_cast<std::size_t>(playerIndex)].active) return;
  c->send(m_match.vision.see(m_match.world, playerIndex, m_match.rng));
}

void Server::sendDueSees(Clock::time_point now) {
  std::size_t kept = 0;
  for (const ScheduledSee& s : m_sees) {
    if (s.due <= now)
      sendSee(s.player);
    else
      m_sees[kept++] = s;
  }
  m_sees.resize(kept);
  m_clients.flushAll();
}

void Server::waitForStep(const std::atomic<bool>& stop) {
  for (;;) {
    if (stop.load()) return;
    const Clock::time_point now = Clock::now();
    sendDueSees(now);
    if (now >= m_nextStep) break;
    Clock::time_point until = m_nextStep;
    for (const ScheduledSee& s : m_sees) until = std::min(until, s.due);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    pump(static_cast<int>(std::min<long long>(ms + 1, 50)));
  }
  m_nextStep += std::chrono::milliseconds(m_settings.stepMs);
  const Clock::time_point now = Clock::now();
  if (m_nextStep < now) m_nextStep = now;  // fell behind: do not try to catch up in a burst
  sendDueSees(Clock::time_point::max());
}

bool Server::anyoneToWaitFor() const {
  for (const auto& c : m_clients.all())
    if (c->connected && c->thinkPending) return true;
  return false;
}

void Server::waitForDone(const std::atomic<bool>& stop) {
  const Clock::time_point begin = Clock::now();
  bool sentThink = false;
  for (const auto& c : m_clients.all()) sentThink = sentThink || (c->connected && c->thinkPending);
  if (!sentThink) {  // nobody to think: keep the simulator's pace
    const Clock::time_point until = begin + std::chrono::milliseconds(m_settings.stepMs);
    while (!stop.load() && Clock::now() < until) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      pump(static_cast<int>(std::min<long long>(ms + 1, 50)));
    }
    return;
  }
  // Every client that got this cycle's "(think)" is waited for, also one
  // that missed an earlier deadline: the game never runs on without its
  // clients, so a team that was stopped or starved of the processor for a
  // while finds the game where it left it. A "(done)" answering an older
  // "(think)" counts for this one, so a client that fell behind catches
  // up. The deadline only keeps a client that is gone from holding the
  // game for good: it then costs one sync timeout per cycle.
  const Clock::time_point deadline = begin + std::chrono::milliseconds(m_settings.syncTimeoutMs);
  while (!stop.load() && anyoneToWaitFor()) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    pump(static_cast<int>(std::min<long long>(ms + 1, 50)));
  }
  pump(0);  // take what came with the last (done)
  if (!stop.load()) noteClientsLeftBehind();
}

// In synchronous mode no step is taken before the expected players and
// coaches are all there (or the start time-out ran out): the clients come
// in real time, and steps taken while they come would make the game depend
// on how fast they came.
void Server::waitForClients(const std::atomic<bool>& stop) {
  if (!m_settings.autoKickOff || m_kickedOffOnce) return;
  for (;;) {
    const Clock::time_point now = Clock::now();
    m_firstKickOff.noteArrivals(arrivals(), now);
    if (stop.load() || !m_firstKickOff.awaitingClients(now)) return;
    pump(20);
  }
}

// A client whose "(done)" did not come within the sync timeout is taken as
// gone for this cycle; the game goes on without it, so it is not the game
// that the same seed plays again.
void Server::noteClientsLeftBehind() {
  for (const auto& c : m_clients.all()) {
    if (!c->connected || !c->thinkPending || c->leftBehind) continue;
    c->leftBehind = true;
    m_log.noteNotReproducible();
    m_warnings << "standin: warning: cycle " << m_match.world.time << " (stopped " << m_match.world.stoppedTime
               << ") went on without the (done) of " << describe(*c) << " after --sync-timeout "
               << m_settings.syncTimeoutMs << " ms; this game is not reproducible" << std::endl;
  }
}

std::string Server::describe(const Client& c) const {
  if (c.kind == ClientKind::Trainer) return "the trainer";
  const std::string side(1, sideLetter(c.side));
  if (c.kind == ClientKind::Coach) return "the online coach " + side;
  return "player " + side + " " + std::to_string(m_match.world.players[static_cast<std::size_t>(c.player)].unum);
}

// Before the expected clients are there (asynchronous mode: the steps go
// on at the simulator's pace while they come) the steps are left out of
// the truth log, which then holds the game and not the wait for it.
bool Server::joining() const {
  return m_settings.autoKickOff && !m_kickedOffOnce && m_firstKickOff.awaitingClients(Clock::now());
}

FirstKickOff::Arrivals Server::arrivals() const {
  FirstKickOff::Arrivals a;
  a.players = m_clients.connectedPlayers();
  for (const auto& c : m_clients.all()) {
    if (!c->connected || c->kind != ClientKind::Coach) continue;
    a.watchingCoaches += c->eyeOn ? 1 : 0;
    a.choosingCoaches += c->typeCommands > 0 ? 1 : 0;
    a.typeCommands += c->typeCommands;
  }
  return a;
}

void Server::autoKickOff() {
  World& w = m_match.world;
  Referee& ref = m_match.referee;
  if (!m_settings.autoKickOff || !ref.awaitingKickOff(w)) {
    m_readySteps = 0;
    return;
  }
  bool go;
  if (!m_kickedOffOnce) {
    go = m_firstKickOff.due(arrivals(), Clock::now());
  } else {
    ++m_readySteps;
    go = m_readySteps > m_settings.kickOffWaitSteps;
  }
  if (go) {
    ref.kickOff(w, ref.nextKickOffSide());
    m_readySteps = 0;
  }
}

void Server::step() {
  World& w = m_match.world;
  w.events.clear();
  autoKickOff();
  const bool kickingOff = w.mode != PlayMode::BeforeKickOff && !m_kickedOffOnce;
  if (kickingOff) {
    m_kickedOffOnce = true;
    const Arrivals a = arrivals();
    if (m_settings.autoKickOff) {
      const std::string absent = m_firstKickOff.missingClientsWarning(a);
      if (!absent.empty()) m_warnings << absent << std::endl;
      if (!absent.empty() && m_settings.sync) m_log.noteNotReproducible();
    }
    const std::string missing = m_firstKickOff.missingTypesWarning(a, Clock::now());
    if (!missing.empty()) m_warnings << missing << std::endl;
    if (m_settings.currentServer) enforcePtMax();
  }
  m_playerCommands.executeAll();
  m_match.advance();
  // The cycle of this step's record in the truth log, the first after the
  // wait for the kick-off, as the replay page shows it.
  if (kickingOff) std::cout << "kick-off at cycle " << w.time << std::endl;
}

void Server::sendAnnouncements() {
  for (const Referee::Announcement& a : m_match.referee.takeAnnouncements()) {
    m_log.noteReferee(a.text);
    sendRefereeText(a.time, a.text);
  }
}

// The current server's trainer hears the referee only after "(ear on)", as
// "(hear referee T MODE)".
void Server::sendRefereeText(int time, const std::string& text) {
  const std::string heard = "(hear " + std::to_string(time) + " referee " + text + ")";
  for (const auto& c : m_clients.all()) {
    if (!c->connected) continue;
    if (m_settings.currentServer && c->kind == ClientKind::Trainer) {
      if (c->earOn) c->send("(hear referee " + std::to_string(time) + " " + text + ")");
    } else {
      c->send(heard);
    }
  }
}

// At the first kick-off no type may be used by more than pt_max players of
// a team (type 0 included, unless allow_mult_default_type is on). A player
// a coach changed keeps his type while its count allows; the others, the
// goalkeeper first and then by number, each get the lowest type still
// below pt_max. Both teams are told of every change.
void Server::enforcePtMax() {
  World& w = m_match.world;
  const int ptMax = m_match.params.getInt("pt_max");
  const int nTypes = m_match.types.size();
  if (ptMax < 1) return;
  const bool multDefault = m_match.params.getInt("allow_mult_default_type") != 0;
  for (int side = 0; side < 2; ++side) {
    std::vector<int> count(static_cast<std::size_t>(nTypes), 0);
    std::vector<int> order;  // the players to be given a type
    for (int n = 1; n <= World::kPlayersPerTeam; ++n) {
      const PlayerState& p = w.player(side, n);
      if (!p.active || p.type < 0 || p.type >= nTypes) continue;
      int& c = count[static_cast<std::size_t>(p.type)];
      if (p.typeChanged && c < ptMax)
        ++c;
      else if (!(multDefault && p.type == 0 && !p.typeChanged))
        order.insert(p.goalie ? order.begin() : order.end(), n);
    }
    for (int n : order) {
      PlayerState& p = w.player(side, n);
      int t = 0;  // the default type has room for all when allow_mult_default_type is on
      while (!(multDefault && t == 0) && t < nTypes && count[static_cast<std::size_t>(t)] >= ptMax) ++t;
      if (t >= nTypes) break;  // no type has room
      ++count[static_cast<std::size_t>(t)];
      if (t == p.type) continue;
      p.type = t;
      m_match.physics.recover(p);
      const std::string us = std::to_string(n), ts = std::to_string(t);
      m_clients.sendToPlayers(side, "(change_player_type " + us + " " + ts + ")");
      if (Client* own = m_clients.coach(side)) own->send("(change_player_type " + us + " " + ts + ")");
      m_clients.sendToPlayers(1 - side, "(change_player_type " + us + ")");
      if (Client* other = m_clients.coach(1 - side)) other->send("(change_player_type " + us + ")");
    }
  }
}

void Server::sendCycleMessages() {
  World& w = m_match.world;
  sendAnnouncements();  // first, so that the truth log has this step's referee texts
  if (m_logSteps && !joining()) m_log.write(w);
  const Clock::time_point now = Clock::now();
  for (Client* c : m_clients.playersInFieldOrder()) {
    PlayerState& p = w.players[static_cast<std::size_t>(c->player)];
    if (!p.active) continue;
    c->send(Reports::senseBody(w, c->player, m_match.model.currentServer));
    if ((p.side == kLeft && m_settings.fullstateL) || (p.side == kRight && m_settings.fullstateR))
      c->send(Reports::fullState(w, c->player));
    // The see clock counts hundredths of a step (see Vision::interval).
    while (p.seePhase < Vision::kStepUnits) {
      const int offset = p.seePhase * m_settings.stepMs / Vision::kStepUnits;
      if (m_settings.sync || offset <= 0)
        sendSee(c->player);
      else
        m_sees.push_back({now + std::chrono::milliseconds(offset), c->player});
      p.seePhase += m_match.vision.interval(p);
    }
    p.seePhase -= Vision::kStepUnits;
  }
  std::vector<Audio::Heard> toPlayers, toCoaches;
  m_match.audio.newCycle(w);
  m_match.audio.deliver(w, toPlayers, toCoaches);
  for (const Audio::Heard& h : toPlayers)
    if (Client* c = m_clients.byPlayer(h.target)) c->send(h.text);
  for (const Audio::Heard& h : toCoaches)
    if (Client* c = m_clients.coach(h.target)) c->send(h.text);
  for (const auto& c : m_clients.all()) {
    if (!c->connected || c->kind == ClientKind::Player) continue;
    if (c->eyeOn) c->send(Reports::globalView(w, "see_global"));
    if (c->kind == ClientKind::Trainer && c->earOn)
      for (const Audio::Heard& h : toCoaches)
        if (h.target == kLeft) c->send(h.text);
  }
  if (m_settings.sync) {
    for (const auto& c : m_clients.all()) {
      if (!c->connected) continue;
      c->thinkPending = true;
      c->send("(think)");
    }
  }
  m_clients.flushAll();  // each client's messages of the cycle go out together
}

void Server::run(const std::atomic<bool>& stop) {
  while (!stop.load() && !m_match.referee.gameOver()) {
    if (m_settings.sync) {
      waitForClients(stop);
      waitForDone(stop);
    } else {
      waitForStep(stop);
    }
    if (stop.load()) break;
    step();
    sendCycleMessages();
  }
  m_clients.flushAll();  // the clients hear of the end before anyone else
  if (m_match.referee.gameOver()) {
    std::cout << "time over at cycle " << m_match.world.time << std::endl;
    // A server that does not end by itself goes on sending after the game.
    // The truth log ends with the game. In real time these steps come at
    // the simulator's pace. In a synchronous game they come one after the
    // other as fast as they can be sent: the clients' game is over, those
    // that ended at time over send no "(done)", and waiting a step each
    // only made every game longer. They get the same messages in the same
    // order; what they sent meanwhile is taken before each step.
    m_logSteps = false;
    for (int i = 0; i < m_settings.lingerSteps && !stop.load(); ++i) {
      if (m_settings.sync)
        pump(0);
      else
        waitForStep(stop);
      step();
      sendCycleMessages();
    }
  }
  m_clients.flushAll();
  m_log.close();
}

}  // namespace standin
