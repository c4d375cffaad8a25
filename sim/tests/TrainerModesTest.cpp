// The fault modes that only the trainer sets: their texts and the side
// whose set play they are.
#include <gtest/gtest.h>

#include "World.h"

using namespace standin;

TEST(TrainerModesTest, FaultModesAreSetPlaysOfTheOtherSide) {
  struct Case {
    const char* text;
    int side;  // whose set play
  };
  const Case cases[] = {
      {"back_pass_l", kRight},
      {"back_pass_r", kLeft},
      {"free_kick_fault_l", kRight},
      {"free_kick_fault_r", kLeft},
  };
  for (const Case& c : cases) {
    const PlayMode m = playModeFromText(c.text);
    ASSERT_NE(PlayMode::Count, m) << c.text;
    EXPECT_STREQ(c.text, playModeText(m));
    EXPECT_EQ(c.side, setPlaySide(m)) << c.text;
  }
}
