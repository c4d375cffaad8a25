#ifndef STANDIN_PHYSICS_H
#define STANDIN_PHYSICS_H

#include <vector>

#include "Model.h"
#include "PlayerTypes.h"
#include "Rng.h"
#include "World.h"

namespace standin {

// The motion and stamina model: the effect of each body command and the
// movement of players and ball from one cycle to the next.
class Physics {
 public:
  // The current server's tackle noise is tackle_rand_factor times a kick's.
  static constexpr double kTackleRandFactor = 2.0;
  // Its goal posts: circles of this radius just inside the goal's ends.
  static constexpr double kGoalPostRadius = 0.06;
  // Its collisions are pushed apart in at most this many passes, to this
  // much more than touching.
  static constexpr int kCollisionPasses = 10;
  static constexpr double kCollisionMargin = 1e-10;
  // The current server keeps every player within this far of the field.
  static constexpr double kFieldMargin = 5.0;

  Physics(const Model& model, const PlayerTypeTable& types, Rng& rng)
      : m_model(model), m_types(types), m_rng(rng) {}

  const HeteroType& typeOf(const PlayerState& p) const { return m_types.get(p.type); }

  // Body commands; each only prepares this cycle's accelerations and costs.
  // The dash's direction is relative to the body; only the current
  // server's model uses it.
  void dash(PlayerState& p, double power, double dir = 0) const;
  // Whether a dash of this power is out of the dash's range and clamped.
  bool dashPowerClamped(double power) const;
  // The current server's share of the dash power that acts in direction
  // `dir` of the body: 1 ahead, side_dash_rate sideways, back_dash_rate back.
  double dashDirectionRate(double dir) const;
  void turn(PlayerState& p, double moment) const;
  void turnNeck(PlayerState& p, double moment) const;
  // Kick power rate for the ball where it is; 0 when the ball is out of reach.
  double kickPowerRate(const PlayerState& p, const Ball& b) const;
  bool isKickable(const PlayerState& p, const Ball& b) const;
  // Accelerates the ball when it is kickable; false otherwise. The current
  // server caps the sum of a step's kicks and tackles when the ball moves,
  // the classic model each kick.
  bool kick(const PlayerState& p, Ball& b, double power, double dir) const;
  // The current server's largest kick noise: it grows with the power, the
  // ball's place off the best kicking spot and the ball's speed.
  double kickNoiseMax(const PlayerState& p, const Ball& b, double power) const;
  // A tackle with the foul flag succeeds by foul_exponent.
  double tackleProbability(const PlayerState& p, const Ball& b, bool foul = false) const;
  // Whether the ball lies ahead of the player's body (not level with it or
  // behind it).
  bool ballAheadOfBody(const PlayerState& p, const Ball& b) const;
  // Tries the tackle (the player is frozen for tackle_cycles either way,
  // except after a foul tackle that won); true when it won the ball. The
  // current server's tackle pushes less the farther the ball lies off the
  // body's direction, and with noise.
  bool tackle(PlayerState& p, Ball& b, double power, bool foul = false) const;
  // The current server's largest tackle noise for a tackle won with
  // probability `prob`.
  double tackleNoiseMax(const PlayerState& p, const Ball& b, double power, double prob) const;
  // The ball lies within the catchable area in direction `dir` of the body
  // (the current server limits the direction to +-Model::kCatchDirLimit):
  // catchable_area_w wide, reaching catchable_area_l ahead, on the current
  // server's profile times the goalkeeper's type's stretch.
  bool inCatchArea(const PlayerState& p, const Ball& b, double dir) const;
  // The chance that a catch in direction `dir` holds the ball: 0 outside the
  // area, catch_probability up to catchable_area_l * (2 - stretch) ahead,
  // and from there falling linearly to 0 at the area's far end.
  double catchChance(const PlayerState& p, const Ball& b, double dir) const;
  bool catchSucceeds(const PlayerState& p, const Ball& b, double dir) const {
    return m_rng.chance(catchChance(p, b, dir));
  }
  // The current server's failed catch: the ball's velocity along the catch
  // direction is reversed, across it kept.
  void punchBall(const PlayerState& keeper, Ball& b, double dir) const;
  // The current server's successful catch: the goalkeeper steps along the
  // line to the ball until it touches his body, faces it and stands still.
  void moveToCaughtBall(PlayerState& keeper, const Ball& b) const;

  // One cycle of movement: accelerations applied, noise, (on the current
  // server's profile) the goal posts, decay, collisions (there every
  // player then kept near the field), stamina. `holder` is the index of a
  // goalkeeper holding the ball (-1 for none): the ball then moves with
  // him. Returns the indices of the players whose bodies met the ball.
  std::vector<int> step(World& w, int holder) const;
  // The current server's step before the kick-off: the players only turn
  // (their velocity and acceleration set to 0), nobody and nothing moves.
  void holdStill(World& w) const;
  // Stamina, effort and recovery after this cycle's dash cost.
  void updateStamina(PlayerState& p) const;
  // Full stamina, stamina capacity, effort and recovery.
  void recover(PlayerState& p) const;
  // Puts the ball just in front of a goalkeeper who holds it.
  void placeHeldBall(const PlayerState& keeper, Ball& b) const;

 private:
  void dashForwardOrBack(PlayerState& p, double power) const;
  double catchDirection(double dir) const;
  // The ball in the frame of a catch in direction `dir`: x ahead, y across.
  Vec2 inCatchFrame(const PlayerState& p, const Ball& b, double dir) const;
  // How far the catchable area reaches ahead.
  double catchReach(const PlayerState& p) const;
  void dashInDirection(PlayerState& p, double power, double dir) const;
  // The stamina recovered this cycle from stamina `s`, before the maximum.
  double recovered(PlayerState& p, double s) const;
  // (0 at the best kicking spot) dir_diff / 180 + dist_ball / kickable_margin
  double kickPlacement(const PlayerState& p, const Ball& b) const;
  // The noise's share of the ball's speed: 0.5 at rest, 1 at full speed.
  double noiseSpeedRate(const Ball& b) const;
  // The noise of a moving object of speed |vel| and noise rate `rand`.
  void addMovementNoise(Vec2& vel, double rand) const;
  // A vector of length uniform in [0, |maxLength|] and uniform direction.
  Vec2 randomVector(double maxLength) const;
  // pos += vel; on the current server's profile the object (of radius
  // `size`) bounces off the goal posts on its way.
  void moveAmongPosts(Vec2& pos, Vec2& vel, double size) const;
  void movePlayer(PlayerState& p) const;
  void moveBall(Ball& b) const;
  // Pushes overlapping bodies apart; returns the players who met the ball.
  std::vector<int> collide(World& w, int holder) const;
  std::vector<int> collideClassic(World& w, int holder) const;
  std::vector<int> collideCurrent(World& w, int holder) const;
  // The current server's step ends with every player within kFieldMargin
  // of the field.
  void keepNearField(World& w) const;

  const Model& m_model;
  const PlayerTypeTable& m_types;
  Rng& m_rng;
};

}  // namespace standin

#endif
