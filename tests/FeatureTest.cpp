// Tests of the cached feature record: the values of an unset feature and
// the replacement of all values at once.

#include <gtest/gtest.h>

#include "SoccerTypes.h"

namespace {

// Pins the marker each getter returns when only the default constructor has run.
TEST(FeatureTest, UnsetFeatureHoldsUnknownValues)
{
  const Feature f;
  EXPECT_EQ(f.getTimeSee().getTime(), UnknownTime);
  // Only the cycle part carries the unknown marker; the stopped part is plain 0.
  EXPECT_EQ(f.getTimeSee().getTimeStopped(), 0);
  EXPECT_EQ(f.getTimeSense().getTime(), UnknownTime);
  EXPECT_EQ(f.getTimeHear().getTime(), UnknownTime);
  EXPECT_EQ(f.getObject(), OBJECT_ILLEGAL);
  EXPECT_DOUBLE_EQ(f.getInfo(), UnknownDoubleValue);
  // The vector has no unknown marker: unset reads as (0, 0), which could also be a real position,
  // so it can't show whether anything was stored.
  EXPECT_EQ(f.getVec(), VecPosition(0, 0));
  EXPECT_TRUE(f.getCommand().isIllegal());
}

TEST(FeatureTest, SetFeatureReplacesEveryValue)
{
  // Every starting value differs from its later replacement, so a member that setFeature skipped
  // would fail below.
  Feature f(Time(1, 0), Time(2, 0), Time(3, 0), OBJECT_TEAMMATE_2, 4.0,
            SoccerCommand(CMD_TURN, 30), VecPosition(1, 2));
  EXPECT_EQ(f.getTimeSense(), Time(2, 0));
  EXPECT_EQ(f.getCommand().commandType, CMD_TURN);

  // The three times differ in both parts, so swapped arguments show up.
  EXPECT_TRUE(f.setFeature(Time(10, 1), Time(11, 2), Time(12, 3),
                           OBJECT_OPPONENT_9, 7.5, SoccerCommand(CMD_DASH, 80),
                           VecPosition(-3, 4)));
  EXPECT_EQ(f.getTimeSee(), Time(10, 1));
  EXPECT_EQ(f.getTimeSense(), Time(11, 2));
  EXPECT_EQ(f.getTimeHear(), Time(12, 3));
  EXPECT_EQ(f.getObject(), OBJECT_OPPONENT_9);
  EXPECT_DOUBLE_EQ(f.getInfo(), 7.5);
  EXPECT_EQ(f.getVec(), VecPosition(-3, 4));
  EXPECT_EQ(f.getCommand().commandType, CMD_DASH);
  EXPECT_DOUBLE_EQ(f.getCommand().dPower, 80);
}

TEST(FeatureTest, AccessorsSetOneValue)
{
  // All setters run before the first getter, so one that overwrites another's value is caught.
  Feature f;
  EXPECT_TRUE(f.setTimeSee(Time(5, 0)));
  EXPECT_TRUE(f.setTimeSense(Time(6, 0)));
  EXPECT_TRUE(f.setTimeHear(Time(7, 0)));
  EXPECT_TRUE(f.setObject(OBJECT_BALL));
  EXPECT_TRUE(f.setInfo(3.0));
  EXPECT_TRUE(f.setVec(VecPosition(8, 9)));
  EXPECT_TRUE(f.setCommand(SoccerCommand(CMD_KICK, 50, 10)));
  EXPECT_EQ(f.getTimeSee(), Time(5, 0));
  EXPECT_EQ(f.getTimeSense(), Time(6, 0));
  EXPECT_EQ(f.getTimeHear(), Time(7, 0));
  EXPECT_EQ(f.getObject(), OBJECT_BALL);
  EXPECT_DOUBLE_EQ(f.getInfo(), 3.0);
  EXPECT_EQ(f.getVec(), VecPosition(8, 9));
  // The kick's third argument, 10, is its angle; 50 is the power.
  EXPECT_DOUBLE_EQ(f.getCommand().dAngle, 10);
}

}  // namespace
