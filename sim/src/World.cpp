/*
 * Ties play modes to their protocol texts, tells which side has a mode's set play, and finds a
 * team's side by its name. An enum value doubles as the index of its text, so both directions of
 * the translation read one table. Unknown texts and names raise no error but yield Count or -1.
 */
#include "World.h"

namespace standin {

namespace {
// The texts stand in the order of PlayMode. The assertion below compares only the counts, so two
// swapped entries would compile and name the wrong modes.
const char* const kModeTexts[] = {
    "before_kick_off", "time_over", "play_on", "kick_off_l", "kick_off_r", "kick_in_l",
    "kick_in_r", "free_kick_l", "free_kick_r", "corner_kick_l", "corner_kick_r",
    "goal_kick_l", "goal_kick_r", "goal_l", "goal_r", "offside_l", "offside_r",
    "back_pass_l", "back_pass_r", "free_kick_fault_l", "free_kick_fault_r", "catch_fault_l",
    "catch_fault_r", "indirect_free_kick_l", "indirect_free_kick_r", "foul_charge_l",
    "foul_charge_r",
};
static_assert(sizeof kModeTexts / sizeof kModeTexts[0] == static_cast<int>(PlayMode::Count),
              "one text per play mode");
}  // namespace

const char* playModeText(PlayMode m) {
  const int i = static_cast<int>(m);
  // Count and values outside the enum read as play_on, so an unknown text does not survive a round
  // trip through playModeFromText.
  return i >= 0 && i < static_cast<int>(PlayMode::Count) ? kModeTexts[i] : "play_on";
}

PlayMode playModeFromText(const std::string& text) {
  for (int i = 0; i < static_cast<int>(PlayMode::Count); ++i)
    if (text == kModeTexts[i]) return static_cast<PlayMode>(i);
  return PlayMode::Count;
}

int setPlaySide(PlayMode m) {
  switch (m) {
    case PlayMode::KickOffL: case PlayMode::KickInL: case PlayMode::FreeKickL:
    case PlayMode::CornerKickL: case PlayMode::GoalKickL: case PlayMode::OffsideR:
    case PlayMode::BackPassR: case PlayMode::FreeKickFaultR: case PlayMode::CatchFaultR:
    case PlayMode::IndirectFreeKickL: case PlayMode::FoulChargeR:
      return kLeft;
    case PlayMode::KickOffR: case PlayMode::KickInR: case PlayMode::FreeKickR:
    case PlayMode::CornerKickR: case PlayMode::GoalKickR: case PlayMode::OffsideL:
    case PlayMode::BackPassL: case PlayMode::FreeKickFaultL: case PlayMode::CatchFaultL:
    case PlayMode::IndirectFreeKickR: case PlayMode::FoulChargeL:
      return kRight;
    default:
      return -1;
  }
}

bool isFaultMode(PlayMode m) {
  switch (m) {
    case PlayMode::BackPassL: case PlayMode::BackPassR: case PlayMode::FreeKickFaultL:
    case PlayMode::FreeKickFaultR: case PlayMode::CatchFaultL: case PlayMode::CatchFaultR:
    case PlayMode::FoulChargeL: case PlayMode::FoulChargeR:
      return true;
    default:
      return false;
  }
}

PlayMode sideMode(PlayMode leftMode, int side) {
  // Relies on each left mode being directly followed by its right twin in the enum: KickInL is 5,
  // so the right side gets 6, KickInR.
  return side == kLeft ? leftMode : static_cast<PlayMode>(static_cast<int>(leftMode) + 1);
}

int World::sideOf(const std::string& name) const {
  // Skipping unnamed teams makes an empty `name` give -1 rather than a free side.
  for (int s = 0; s < 2; ++s)
    if (!teams[static_cast<std::size_t>(s)].name.empty() && teams[static_cast<std::size_t>(s)].name == name)
      return s;
  return -1;
}

}  // namespace standin
