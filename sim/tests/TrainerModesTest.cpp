// The fault modes and the indirect free kicks: their texts and the side
// whose set play they are.
#include <gtest/gtest.h>

#include "World.h"

using namespace standin;

TEST(TrainerModesTest, FaultsAreSetPlaysOfTheOtherSideIndirectFreeKicksOfTheirOwn) {
  struct Case {
    const char* text;
    int side;  // whose set play
    bool fault;
  };
  const Case cases[] = {
      {"back_pass_l", kRight, true},
      {"back_pass_r", kLeft, true},
      {"free_kick_fault_l", kRight, true},
      {"free_kick_fault_r", kLeft, true},
      {"catch_fault_l", kRight, true},
      {"catch_fault_r", kLeft, true},
      {"indirect_free_kick_l", kLeft, false},
      {"indirect_free_kick_r", kRight, false},
      {"free_kick_l", kLeft, false},
  };
  for (const Case& c : cases) {
    const PlayMode m = playModeFromText(c.text);
    ASSERT_NE(PlayMode::Count, m) << c.text;
    EXPECT_STREQ(c.text, playModeText(m));
    EXPECT_EQ(c.side, setPlaySide(m)) << c.text;
    EXPECT_EQ(c.fault, isFaultMode(m)) << c.text;
  }
}
