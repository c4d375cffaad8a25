#ifndef STANDIN_REPORTS_H
#define STANDIN_REPORTS_H

#include <string>

#include "Model.h"
#include "World.h"

namespace standin {

// The texts that report a state exactly or nearly so: a player's
// "(sense_body ...)", the "(fullstate ...)" of a side, the coaches'
// "(see_global ...)" and the check_ball status.
class Reports {
 public:
  // With currentForms the neck angle and the speed's direction are cut
  // toward zero, as the current server sends them, else rounded.
  static std::string senseBody(const World& w, int playerIndex, bool currentForms);
  static std::string fullState(const World& w, int playerIndex);
  // The global view; `head` is "see_global" or "ok look".
  static std::string globalView(const World& w, const char* head);
  // "in_field", "goal_left", "goal_right" or "out_of_field".
  static const char* ballStatus(const World& w, double goalWidth);
};

}  // namespace standin

#endif
