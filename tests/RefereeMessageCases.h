#ifndef KVO_TESTS_REFEREE_MESSAGE_CASES_H
#define KVO_TESTS_REFEREE_MESSAGE_CASES_H

// The referee's messages as the servers send them, with the play mode that
// hearing each gives the player and the coach (PM_PLAY_ON: the play on
// before it is kept). The player and the coach test their own build of the
// listener with this one table.

#include "SoccerTypes.h"

namespace referee_cases
{
struct RefereeCase
{
  const char *strText;   // the word after "(hear T referee "
  PlayModeT   pmPlayer;  // the play mode the player reads
  PlayModeT   pmCoach;   // the play mode the coach reads
};

// The play mode before each message.
const PlayModeT PM_BEFORE = PM_PLAY_ON;

const RefereeCase CASES[] = {
  // a foul by a side: the other side's free kick, whatever the foul
  { "foul_charge_l", PM_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT },
  { "foul_charge_r", PM_FREE_KICK_LEFT, PM_FREE_KICK_LEFT },
  { "foul_push_l", PM_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT },
  { "foul_push_r", PM_FREE_KICK_LEFT, PM_FREE_KICK_LEFT },
  { "foul_l", PM_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT },
  { "foul_r", PM_FREE_KICK_LEFT, PM_FREE_KICK_LEFT },
  { "illegal_defense_l", PM_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT },
  { "illegal_defense_r", PM_FREE_KICK_LEFT, PM_FREE_KICK_LEFT },
  // a goalie's catch outside its area: a fault of its side, as a free
  // kick fault to the player, as a back pass to the coach
  { "catch_fault_l", PM_FREE_KICK_FAULT_LEFT, PM_BACK_PASS_LEFT },
  { "catch_fault_r", PM_FREE_KICK_FAULT_RIGHT, PM_BACK_PASS_RIGHT },
  // the faults and set plays that follow them
  { "free_kick_fault_l", PM_FREE_KICK_FAULT_LEFT, PM_FREE_KICK_FAULT_LEFT },
  { "free_kick_fault_r", PM_FREE_KICK_FAULT_RIGHT, PM_FREE_KICK_FAULT_RIGHT },
  { "back_pass_l", PM_BACK_PASS_LEFT, PM_BACK_PASS_LEFT },
  { "back_pass_r", PM_BACK_PASS_RIGHT, PM_BACK_PASS_RIGHT },
  { "indirect_free_kick_l", PM_INDIRECT_FREE_KICK_LEFT,
    PM_INDIRECT_FREE_KICK_LEFT },
  { "indirect_free_kick_r", PM_INDIRECT_FREE_KICK_RIGHT,
    PM_INDIRECT_FREE_KICK_RIGHT },
  { "free_kick_l", PM_FREE_KICK_LEFT, PM_FREE_KICK_LEFT },
  { "free_kick_r", PM_FREE_KICK_RIGHT, PM_FREE_KICK_RIGHT },
  { "corner_kick_l", PM_CORNER_KICK_LEFT, PM_CORNER_KICK_LEFT },
  { "corner_kick_r", PM_CORNER_KICK_RIGHT, PM_CORNER_KICK_RIGHT },
  { "offside_l", PM_OFFSIDE_LEFT, PM_OFFSIDE_LEFT },
  { "offside_r", PM_OFFSIDE_RIGHT, PM_OFFSIDE_RIGHT },
  { "kick_in_r", PM_KICK_IN_RIGHT, PM_KICK_IN_RIGHT },
  // cards, with the player's number or without: the play goes on
  { "yellow_card_l_5", PM_PLAY_ON, PM_PLAY_ON },
  { "yellow_card_r_11", PM_PLAY_ON, PM_PLAY_ON },
  { "yellow_card_l", PM_PLAY_ON, PM_PLAY_ON },
  { "red_card_r_3", PM_PLAY_ON, PM_PLAY_ON },
  { "red_card_l_10", PM_PLAY_ON, PM_PLAY_ON },
  { "red_card_r", PM_PLAY_ON, PM_PLAY_ON },
  // heard and kept as they are
  { "drop_ball", PM_PLAY_ON, PM_PLAY_ON },
  { "half_time", PM_PLAY_ON, PM_PLAY_ON },
};

inline PlayModeT expected( const RefereeCase &c )
{
#ifdef KVO_COACH
  return c.pmCoach;
#else
  return c.pmPlayer;
#endif
}
}

#endif
