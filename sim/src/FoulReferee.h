#ifndef STANDIN_FOULREFEREE_H
#define STANDIN_FOULREFEREE_H

#include <array>
#include <string>
#include <vector>

#include "Model.h"
#include "Physics.h"
#include "Rng.h"
#include "Vec2.h"
#include "World.h"

namespace standin {

// The current server's fouls and cards. A tackle that wins the ball from
// an opponent who has it at his feet, has just dashed, and stands between
// the tackler and the ball facing away from him is a charge, which the
// referee sees with the tackler's foul_detect_probability. A tackle with
// the foul flag charges every opponent who has the ball kickable (he is
// frozen for foul_cycles steps) and is seen with the same probability; seen
// in a charge's place it earns a yellow card. A player's second yellow card
// is a red one, and a player shown red leaves the field. Each called foul
// adds one to the tackler's foul count. The classic profile has no fouls.
class FoulReferee {
 public:
  // The referee's verdict on a won tackle.
  struct Call {
    bool foul = false;
    PlayMode mode = PlayMode::Count;  // the foul mode of the tackler's side
    Vec2 spot;                        // where the ball is put for the free kick
    std::vector<std::string> cards;   // the card texts, in the order announced
  };

  FoulReferee(const Model& model, const Physics& physics, Rng& rng);

  // A player's dash was carried out in `step`.
  void onDash(int playerIndex, int step);
  // Whether the foul flag of a tackle of this player holds: on the current
  // server's profile, while an opponent has the ball kickable.
  bool keepsFoulFlag(const World& w, int tacklerIndex) const;
  // The verdict on a tackle that won the ball in `step`, with the foul
  // flag as kept. The charged players' freeze, the tackler's foul count,
  // the cards and a sending-off are carried out on `w`; the ball and the
  // mode are left to the caller.
  Call judge(World& w, int tacklerIndex, bool foulFlag, int step);
  // Where the ball goes for a foul of `tacklerSide` at `pos`: there, kept
  // in the field, moved out of both goal areas onto their front lines, and
  // out of the fouled side's penalty area to its nearer corner.
  static Vec2 foulSpot(int tacklerSide, Vec2 pos);
  // Whether `p` stands as a charge of the tackler needs: no farther from
  // him than the ball, in front of him along the line to the ball within
  // both players' sizes of it, facing within 90 degrees of that line.
  bool standsCharged(const PlayerState& tackler, const PlayerState& p, const Ball& b) const;
  // A yellow card (red when `red`, or when it is the player's second); the
  // card texts are added to `cards`.
  void book(World& w, int playerIndex, bool red, std::vector<std::string>& cards);
  // The player leaves the field, his place not taken again.
  static void sendOff(World& w, int playerIndex);

 private:
  static constexpr int kPlayers = 2 * World::kPlayersPerTeam;
  static constexpr int kNever = -1000000;

  bool dashedLately(int playerIndex, int step) const;

  const Model& m_model;
  const Physics& m_physics;
  Rng& m_rng;
  std::array<int, kPlayers> m_lastDash;
  std::array<int, kPlayers> m_yellowCards{};
};

}  // namespace standin

#endif
