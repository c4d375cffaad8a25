// Whether the agent stood offside at the last touch of the ball: the
// places noted cycle by cycle, judged against the touch the model learns
// of a cycle or two later, one row per rule.

#include "CaseNames.h"
#include "OffsideCandidacy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
using T = OffsideCandidacy;

struct CandidacyCase
{
  const char       *strName;
  std::vector<bool> bBeyond;   // the places noted in cycles 100, 101, ...
  T::Toucher        toucher;
  int               iTouch;    // the cycle of the touch (-1: none)
  bool              bCandidate;
};

void PrintTo( const CandidacyCase &c, std::ostream *os )
{
  *os << c.strName;
}

class OffsideCandidacyTest : public ::testing::TestWithParam<CandidacyCase>
{
};

TEST_P( OffsideCandidacyTest, JudgesTheLastTouchByThePlaceThen )
{
  const CandidacyCase &c = GetParam( );
  OffsideCandidacy candidacy;
  int iCycle = 100;
  for( const bool b : c.bBeyond )
    candidacy.noteCycle( iCycle++, b );
  candidacy.noteLastTouch( c.toucher, c.iTouch );
  EXPECT_EQ( c.bCandidate, candidacy.isCandidate( ) );
}

const CandidacyCase CANDIDACY_CASES[] = {
  { "beyond at a teammate's touch", { false, true, false, false },
    T::TOUCH_TEAMMATE, 101, true },
  { "beyond in the cycle before the touch",
    { true, false, false }, T::TOUCH_TEAMMATE, 101, true },
  { "onside at the touch, beyond after it", { false, false, true, true },
    T::TOUCH_TEAMMATE, 101, false },
  { "beyond at an opponent's touch", { true, true, true },
    T::TOUCH_OPPONENT, 101, false },
  { "beyond at its own touch", { true, true, true }, T::TOUCH_AGENT, 101,
    false },
  { "beyond at a touch nobody known made", { true, true, true },
    T::TOUCH_UNKNOWN, 101, true },
  { "no touch since the dead ball", { true, true, true }, T::TOUCH_TEAMMATE,
    -1, false },
  { "touch older than the places kept: the latest place, beyond",
    std::vector<bool>( 12, true ), T::TOUCH_TEAMMATE, 101, true },
  { "touch older than the places kept: the latest place, onside",
    { true, true, true, true, true, true, true, true, true, true, true,
      false }, T::TOUCH_TEAMMATE, 101, false },
};

INSTANTIATE_TEST_SUITE_P( Rules, OffsideCandidacyTest,
                          ::testing::ValuesIn( CANDIDACY_CASES ),
                          PrintedCaseName( ) );

// The judgement holds until another touch is noted: the agent's places
// after the touch change nothing, a later touch by an opponent ends it.
TEST( OffsideCandidacy, LastsUntilAnotherTouch )
{
  OffsideCandidacy candidacy;
  candidacy.noteCycle( 200, true );
  candidacy.noteLastTouch( T::TOUCH_TEAMMATE, 200 );
  ASSERT_TRUE( candidacy.isCandidate( ) );
  for( int i = 201; i < 220; i++ )
  {
    candidacy.noteCycle( i, false );
    candidacy.noteLastTouch( T::TOUCH_TEAMMATE, 200 );
  }
  EXPECT_TRUE( candidacy.isCandidate( ) );
  candidacy.noteCycle( 220, true );
  candidacy.noteLastTouch( T::TOUCH_OPPONENT, 219 );
  EXPECT_FALSE( candidacy.isCandidate( ) );
  candidacy.noteLastTouch( T::TOUCH_TEAMMATE, 220 );
  EXPECT_TRUE( candidacy.isCandidate( ) );
}
}
