#ifndef MATCHSTATS_REPLAYPAGE_H
#define MATCHSTATS_REPLAYPAGE_H

#include <array>
#include <string>

#include "TruthLogReader.h"

namespace matchstats {

// The replay page: one self-contained HTML file (no network, no other
// files) that draws the field, the players (side, number, body direction,
// stamina) and the ball cycle by cycle, with play/pause, speed, a cycle
// slider, the score, the play mode and the statistics table.
//
// The page reads options from its address's fragment: "#frame=N" or
// "#cycle=T" to open at a record or a cycle, "scale=S" for S pixels per
// metre, "play=1" to start playing. The canvas sits at the page's top left
// corner; a point (x, y) of the field is drawn at pixel
// ((x + 57.5) * S, (y + 39) * S).
class ReplayPage {
 public:
  static constexpr double kMarginMetres = 5.0;  // drawn around the field

  // `statsJson` is StatsReport::json() of the same log.
  static std::string html(const TruthLogData& log, const std::array<std::string, 2>& teams,
                          const std::string& statsJson);
};

}  // namespace matchstats

#endif
