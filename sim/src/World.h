#ifndef STANDIN_WORLD_H
#define STANDIN_WORLD_H

#include <array>
#include <string>
#include <vector>

#include "Vec2.h"

namespace standin {

// Play modes and their protocol texts.
enum class PlayMode {
  BeforeKickOff, TimeOver, PlayOn,
  KickOffL, KickOffR, KickInL, KickInR, FreeKickL, FreeKickR,
  CornerKickL, CornerKickR, GoalKickL, GoalKickR, GoalL, GoalR,
  OffsideL, OffsideR,
  // The faults: the side named made it.
  BackPassL, BackPassR, FreeKickFaultL, FreeKickFaultR, CatchFaultL, CatchFaultR,
  IndirectFreeKickL, IndirectFreeKickR,
  FoulChargeL, FoulChargeR,  // a foul, called against the side named
  Count
};

const char* playModeText(PlayMode m);
// The mode named by a text, or Count for an unknown text.
PlayMode playModeFromText(const std::string& text);

enum Side { kLeft = 0, kRight = 1 };
inline char sideLetter(int side) { return side == kLeft ? 'l' : 'r'; }

// The set play of a side: 0 left, 1 right, -1 when the mode is no set play.
// A fault mode is a set play of the side that did not make the fault.
int setPlaySide(PlayMode m);
// Whether the mode is a fault (back pass, free-kick fault, catch fault, foul).
bool isFaultMode(PlayMode m);
// Modes in which a set play of `side` is taken (kick-off, kick-in, ...).
PlayMode sideMode(PlayMode leftMode, int side);

enum class ViewWidth { Narrow, Normal, Wide };
enum class ViewQuality { High, Low };

// The executed-command counters that sense_body and fullstate report.
struct Counters {
  int kick = 0, dash = 0, turn = 0, say = 0, turnNeck = 0, catchBall = 0, move = 0,
      changeView = 0, pointto = 0, attentionto = 0, tackle = 0;
};

struct PlayerState {
  bool active = false;
  bool sentOff = false;  // shown a red card: off the field, his place not taken again
  int side = kLeft;
  int unum = 0;
  bool goalie = false;
  int type = 0;
  bool typeChanged = false;  // by a coach's or the trainer's change_player_type
  Vec2 pos, vel, accel;
  double body = 0;  // global, degrees
  double neck = 0;  // relative to the body
  double stamina = 4000, effort = 1, recovery = 1;
  double staminaCost = 0;      // spent by this cycle's dash
  double staminaCapacity = 0;  // left to recover in this half (the current server's model)
  ViewWidth width = ViewWidth::Normal;
  ViewQuality quality = ViewQuality::High;
  Counters counters;
  int tackleExpires = 0;
  int foulChargeExpires = 0;  // frozen, charged by an opponent's foul tackle
  int foulsCalled = 0;        // his tackles called fouls (no sense_body of a version-9 client tells it)
  int armExpires = 0, armMovable = 0;
  Vec2 armTarget;  // global point pointed at
  int focusSide = -1, focusUnum = 0;
  int catchBan = 0;
  int goalieMoves = 0;
  int seePhase = 0;  // time of the next see in hundredths of a step from this cycle's start
  int hearCapacity[2] = {0, 0};  // per team, for the hear limits
  // The current server's ear, per team (by side): whole messages heard, or
  // only who spoke once the capacity is spent.
  bool earComplete[2] = {true, true};
  bool earPartial[2] = {false, false};
  bool gaussianSee = false;  // the current server's see noise after "(gaussian_see)"
};

struct Ball {
  Vec2 pos, vel, accel;
};

// What a player did in a step that the truth log names: a touch of the
// ball (a kick that reached the ball, a tackle tried, a goalkeeper's
// catch) or a dash whose power was out of range and clamped.
struct PlayerEvent {
  enum class Kind { Kick, Tackle, Catch, DashClamped };
  Kind kind = Kind::Kick;
  int side = kLeft;
  int unum = 0;
  bool won = false;  // a tackle that won the ball
};

struct TeamInfo {
  std::string name;  // empty while no client of the team has connected
  int score = 0;
  int subsUsed = 0;
};

// The true state of the match.
struct World {
  static constexpr int kPlayersPerTeam = 11;
  static constexpr double kPitchHalfLength = 52.5;
  static constexpr double kPitchHalfWidth = 34.0;
  static constexpr double kPenaltyAreaLength = 16.5;
  static constexpr double kPenaltyAreaHalfWidth = 20.16;
  static constexpr double kGoalAreaLength = 5.5;
  static constexpr double kGoalAreaHalfWidth = 9.16;
  static constexpr double kKickOffClearance = 9.15;

  Ball ball;
  std::array<PlayerState, 2 * kPlayersPerTeam> players{};
  std::array<TeamInfo, 2> teams{};
  int time = 0;         // the game cycle
  int stoppedTime = 0;  // steps the clock has stood at `time`
  PlayMode mode = PlayMode::BeforeKickOff;
  std::vector<PlayerEvent> events;  // this step's, in their order, cleared at the start of the next

  static int index(int side, int unum) { return side * kPlayersPerTeam + unum - 1; }
  PlayerState& player(int side, int unum) { return players[static_cast<std::size_t>(index(side, unum))]; }
  const PlayerState& player(int side, int unum) const {
    return players[static_cast<std::size_t>(index(side, unum))];
  }
  // The side of a team name, or -1.
  int sideOf(const std::string& name) const;
};

}  // namespace standin

#endif
