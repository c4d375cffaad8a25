#ifndef MATCHSTATS_REPLAYPAGE_H
#define MATCHSTATS_REPLAYPAGE_H

#include <array>
#include <string>

#include "TruthLogReader.h"

namespace matchstats {

// The replay page: one self-contained HTML file (no network, no other
// files) that draws the field, the players (side, number, body direction,
// stamina) and the ball cycle by cycle, with play/pause, speed, a cycle
// slider, the score, the play mode and the statistics table. The cycle is
// shown as the game's clock reads it: "cycle 412", and "cycle 412 (+3
// stopped)" in a record after 3 steps of a standing clock.
//
// The page opens at openingFrame(). It reads options from its address's
// fragment: "#frame=N" or "#cycle=T" to open at a record or at the first
// record of a cycle instead, "scale=S" for S pixels per
// metre, "play=1" to start playing. Without a scale the field is fitted to
// the window, when the page opens and whenever the window is resized: whole
// pixels per metre (3 to 12) that fit its width, and its height less the
// controls and the cycle and score line below the field, so that both stay
// in view. The canvas sits at the page's top left corner; a point (x, y) of
// the field is drawn at pixel ((x + 57.5) * S, (y + 39) * S).
class ReplayPage {
 public:
  static constexpr double kMarginMetres = 5.0;  // drawn around the field

  // `statsJson` is StatsReport::json() of the same log.
  static std::string html(const TruthLogData& log, const std::array<std::string, 2>& teams,
                          const std::string& statsJson);

  // The record the page opens at: the first kick-off (kick_off_l or
  // kick_off_r), else the first record with players on the field, else the
  // first record (0 also for a log without records).
  static std::size_t openingFrame(const TruthLogData& log);
};

}  // namespace matchstats

#endif
