// Tests of the game time: differences, additions, ordering and the count of
// steps the server clock stood still.

#include <gtest/gtest.h>

#include <sstream>

#include "SoccerTypes.h"

namespace {

// One subtraction and its expected result, which the test checks through both getTimeDifference
// and operator-.
struct DifferenceCase {
  Time t1;
  Time t2;
  int  iDiff;  // t1 - t2
};

// The cycle part decides first. Row two works out as (8 - 10) - 3 = -5, row four as 12 - 10 = 2,
// and on equal cycles the stopped counts are subtracted, as in 2 - 5 = -3.
const DifferenceCase DifferenceCases[] = {
  { Time(10, 0), Time(8, 0),   2 },
  { Time(8, 0),  Time(10, 3), -5 },  // earlier cycle: the later stops count
  { Time(10, 2), Time(10, 5), -3 },  // same cycle: stopped counts
  { Time(12, 4), Time(10, 1),  2 },  // later cycle: stopped counts ignored
  { Time(10, 0), Time(10, 0),  0 },
  { Time(0, 7),  Time(0, 0),   7 },
};

TEST(TimeTest, Difference)
{
  for (const DifferenceCase& c : DifferenceCases) {
    EXPECT_EQ(c.t1.getTimeDifference(c.t2), c.iDiff) << c.t1 << " - " << c.t2;
    EXPECT_EQ(c.t1 - c.t2, c.iDiff) << c.t1 << " - " << c.t2;
  }
}

struct AddCase {
  Time t;
  int  iCycles;
  Time tResult;
};

// A nonzero stopped count makes the whole addition go to that count, so (5,2) + 3 gives (5,5) and
// not (8,2). With a stopped count of 0 the cycle moves and is held at 0 from below. Adding 0
// applies that floor too: (-1,0) becomes (0,0).
const AddCase AddCases[] = {
  { Time(5, 0),  3, Time(8, 0) },
  { Time(5, 2),  3, Time(5, 5) },   // clock stands: the steps are stopped ones
  { Time(5, 0), -8, Time(0, 0) },   // the cycle never goes below 0
  { Time(5, 2), -3, Time(5, -1) },  // taken from the stopped count only
  { Time(5, 0), -2, Time(3, 0) },
  { Time(5, 0),  0, Time(5, 0) },
  { Time(-1, 0), 0, Time(0, 0) },
  { Time(-4, 1), -1, Time(0, 0) },
};

TEST(TimeTest, Addition)
{
  for (const AddCase& c : AddCases) {
    // This result is checked against the table first; the three other ways to add are then
    // compared with it, so they must agree among themselves.
    const Time t = c.t.getTimeAddedWith(c.iCycles);
    EXPECT_EQ(t.getTime(), c.tResult.getTime()) << c.t << " + " << c.iCycles;
    EXPECT_EQ(t.getTimeStopped(), c.tResult.getTimeStopped())
      << c.t << " + " << c.iCycles;

    // addToTime and += change their object, so each works on a copy of the constant row.
    Time tAdded = c.t;
    EXPECT_TRUE(tAdded.addToTime(c.iCycles));
    EXPECT_EQ(tAdded.getTime(), t.getTime());
    EXPECT_EQ(tAdded.getTimeStopped(), t.getTimeStopped());

    Time tOp = c.t;
    tOp += c.iCycles;
    EXPECT_EQ(tOp.getTime(), t.getTime());
    EXPECT_EQ(tOp.getTimeStopped(), t.getTimeStopped());

    const Time tPlus = c.t + c.iCycles;
    EXPECT_EQ(tPlus.getTime(), t.getTime());
    EXPECT_EQ(tPlus.getTimeStopped(), t.getTimeStopped());
  }
}

// Uses two rows of the addition table again: (5,2) - 3 takes 2 - 3 = -1 from the stopped count
// without borrowing from the cycle, and (5,0) - 8 ends at 0.
TEST(TimeTest, SubtractionOfCyclesIsAdditionOfTheNegative)
{
  const Time t(5, 2);
  const Time tMinus = t - 3;
  EXPECT_EQ(tMinus.getTime(), 5);
  EXPECT_EQ(tMinus.getTimeStopped(), -1);
  Time tOp(5, 0);
  tOp -= 8;
  EXPECT_EQ(tOp.getTime(), 0);
  EXPECT_EQ(tOp.getTimeStopped(), 0);
}

TEST(TimeTest, ArithmeticWithTimes)
{
  const Time tSum = Time(10, 3) + Time(5, 2);
  EXPECT_EQ(tSum.getTime(), 15);
  EXPECT_EQ(tSum.getTimeStopped(), 2);  // the stopped count of the right side

  Time t(10, 3);
  t += Time(5, 2);
  EXPECT_EQ(t.getTime(), 15);
  EXPECT_EQ(t.getTimeStopped(), 2);

  // Subtracting a Time takes cycle from cycle, 15 - 4 = 11, and leaves a stopped count of 0,
  // whereas += took over the right side's count.
  t -= Time(4, 9);
  EXPECT_EQ(t.getTime(), 11);
  EXPECT_EQ(t.getTimeStopped(), 0);

  t = 42;
  EXPECT_EQ(t.getTime(), 42);
  EXPECT_EQ(t.getTimeStopped(), 0);
}

// An update with the same cycle raises the stopped count by one; an update with a later cycle sets
// it back to 0.
TEST(TimeTest, UpdateCountsStoppedSteps)
{
  Time t(7, 2);
  EXPECT_TRUE(t.updateTime(7));
  EXPECT_EQ(t.getTime(), 7);
  EXPECT_EQ(t.getTimeStopped(), 3);
  EXPECT_TRUE(t.isStopped());

  Time tOther(6, 2);
  tOther.updateTime(7);
  EXPECT_EQ(tOther.getTime(), 7);
  EXPECT_EQ(tOther.getTimeStopped(), 0);
  EXPECT_FALSE(tOther.isStopped());

  // every step lived through is a distinct, later time
  Time tClock;
  // From the default (-1,0) the clock runs through (0,0), (0,1), (0,2), (1,0), (2,0), (2,1),
  // (3,0). The step from (0,2) to (1,0) still counts as 1, because a later cycle ignores the
  // stopped counts.
  const int cycles[] = { 0, 0, 0, 1, 2, 2, 3 };
  for (int iCycle : cycles) {
    const Time tPrevious = tClock;
    tClock.updateTime(iCycle);
    EXPECT_GT(tClock, tPrevious) << tClock;
    EXPECT_EQ(tClock - tPrevious, 1) << tClock;
  }
  EXPECT_EQ(tClock.getTime(), 3);

  EXPECT_TRUE(t.setTimeStopped(0));
  EXPECT_FALSE(t.isStopped());
}

TEST(TimeTest, DefaultIsMinusOne)
{
  const Time t;
  EXPECT_EQ(t.getTime(), -1);
  EXPECT_EQ(t.getTimeStopped(), 0);
}

struct OrderCase {
  Time t1;
  Time t2;
  int  iSign;  // sign of t1 - t2
};

// Stopped counts break ties between equal cycles and nothing more: (9,50) is still before (10,0).
const OrderCase OrderCases[] = {
  { Time(10, 0), Time(10, 0),  0 },
  { Time(10, 1), Time(10, 0),  1 },
  { Time(10, 0), Time(10, 1), -1 },
  { Time(9, 50), Time(10, 0), -1 },
  { Time(11, 0), Time(10, 50), 1 },
};

TEST(TimeTest, OrderingWithTimes)
{
  for (const OrderCase& c : OrderCases) {
    EXPECT_EQ(c.t1 == c.t2, c.iSign == 0) << c.t1 << " " << c.t2;
    EXPECT_EQ(c.t1 != c.t2, c.iSign != 0) << c.t1 << " " << c.t2;
    EXPECT_EQ(c.t1 <  c.t2, c.iSign < 0)  << c.t1 << " " << c.t2;
    EXPECT_EQ(c.t1 <= c.t2, c.iSign <= 0) << c.t1 << " " << c.t2;
    EXPECT_EQ(c.t1 >  c.t2, c.iSign > 0)  << c.t1 << " " << c.t2;
    EXPECT_EQ(c.t1 >= c.t2, c.iSign >= 0) << c.t1 << " " << c.t2;
  }
}

// A plain number compares like a Time with stopped count 0, so (10,1) is already greater than 10
// and unequal to it.
TEST(TimeTest, OrderingWithCycles)
{
  EXPECT_FALSE(Time(10, 0) < 10);
  EXPECT_TRUE(Time(10, 0) >= 10);
  EXPECT_TRUE(Time(10, 0) == 10);
  EXPECT_TRUE(Time(10, 0) <= 10);
  EXPECT_TRUE(Time(10, 1) > 10);
  EXPECT_TRUE(Time(10, 1) != 10);
  EXPECT_TRUE(Time(9, 5) < 10);
  EXPECT_FALSE(Time(9, 5) >= 10);
}

// show and operator<< share the form "(cycle,stopped)", with negative cycles printed as they are.
TEST(TimeTest, Show)
{
  std::ostringstream os;
  Time(3, 1).show(os);
  EXPECT_EQ(os.str(), "(3,1)");
  std::ostringstream osOp;
  osOp << Time(-20, 0);
  EXPECT_EQ(osOp.str(), "(-20,0)");
}

}  // namespace
