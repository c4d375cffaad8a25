#ifndef STANDIN_MATCH_H
#define STANDIN_MATCH_H

#include <string>
#include <vector>

#include "Audio.h"
#include "Field.h"
#include "Model.h"
#include "Params.h"
#include "Physics.h"
#include "PlayerTypes.h"
#include "Referee.h"
#include "Rng.h"
#include "Settings.h"
#include "Vision.h"
#include "World.h"

namespace standin {

// Everything a match consists of: the settings, the parameters, the
// random generator and the models that act on the world.
struct Match {
  // `params` must already hold the settings' parameter values.
  Match(const Settings& s, const Params& p);
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // The parameter messages a client of protocol version `clientVersion`
  // receives after its init reply.
  std::vector<std::string> parameterMessages(double clientVersion) const;
  // A newly admitted player: a fresh state on the field, on its place
  // beside it; its index.
  int placeNewPlayer(int side, int unum, bool goalie);
  // The rest of a step once the players' commands are carried out: the
  // movement, the clock, the players' timers and the referee's checks.
  void advance();

  Settings settings;
  Params params;
  Model model;
  Rng rng;
  PlayerTypeTable types;
  Field field;
  Physics physics;
  Referee referee;
  Vision vision;
  Audio audio;
  World world;
  // The players whose bodies met the ball in the last step's movement.
  std::vector<int> ballContacts;
};

// The parameter table for the settings: defaults, the settings' own
// values (ports, step, half time, ...), then the parameters given by name.
Params paramsFor(const Settings& s);

}  // namespace standin

#endif
