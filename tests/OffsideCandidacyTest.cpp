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
  int               iFirst = -1;  // the touch in iFirst .. iTouch
};

// n places beyond the line, the last one onside.
std::vector<bool> placesBeyondUntilTheLast( int n )
{
  std::vector<bool> places( n, true );
  places.back( ) = false;
  return places;
}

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
  candidacy.noteLastTouch( c.toucher, c.iTouch, c.iFirst );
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
  { "beyond early in the span of an unfollowed change",
    { true, false, false, false, false }, T::TOUCH_UNKNOWN, 104, true, 101 },
  { "beyond before the span of an unfollowed change",
    { true, false, false, false, false }, T::TOUCH_UNKNOWN, 104, false, 102 },
  { "no touch since the dead ball", { true, true, true }, T::TOUCH_TEAMMATE,
    -1, false },
  { "touch older than the places kept: the latest place, beyond",
    std::vector<bool>( T::HISTORY_CYCLES + 4, true ), T::TOUCH_TEAMMATE, 101,
    true },
  { "touch older than the places kept: the latest place, onside",
    placesBeyondUntilTheLast( T::HISTORY_CYCLES + 4 ), T::TOUCH_TEAMMATE,
    101, false },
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

// The agent's body touch, by its body sense, leaves the judgement as it
// was: a candidate stays one (had it touched the ball, offside would be
// called; the sense may have taken a player's push for it), and one that
// was none does not become one.
TEST( OffsideCandidacy, ItsBodyTouchLeavesTheJudgementAsItWas )
{
  const T::Toucher before[] = { T::TOUCH_TEAMMATE, T::TOUCH_OPPONENT };
  for( const T::Toucher toucher : before )
  {
    OffsideCandidacy candidacy;
    candidacy.noteCycle( 300, true );
    candidacy.noteLastTouch( toucher, 300 );
    const bool bCandidate = candidacy.isCandidate( );
    ASSERT_EQ( toucher == T::TOUCH_TEAMMATE, bCandidate );
    candidacy.noteCycle( 301, true );
    candidacy.noteLastTouch( T::TOUCH_AGENT_BODY, 301 );
    EXPECT_EQ( bCandidate, candidacy.isCandidate( ) ) << toucher;
    candidacy.noteLastTouch( T::TOUCH_AGENT, 302 );
    EXPECT_FALSE( candidacy.isCandidate( ) ) << toucher;
  }
}

// A touch that only a teammate's message told of, somewhere in cycles
// 402 .. 404, makes the agent a candidate when it stood beyond the line in
// that span; onside then, it leaves the judgement as it was, the message's
// ball being no sure sign of a touch.
TEST( OffsideCandidacy, AnUnseenTouchCountsOnlyBeyondTheLine )
{
  struct Case
  {
    const char       *strName;
    bool              bCandidateBefore;
    std::vector<bool> bBeyond;   // the places noted in cycles 401 .. 405
    bool              bCandidate;
  } const cases[] = {
    { "beyond the line: a candidate", false,
      { false, false, false, true, false }, true },
    { "beyond only after the span: none", false,
      { false, false, false, false, true }, false },
    { "onside, no candidate before: none", false,
      { false, false, false, false, false }, false },
    { "onside, a candidate before: still one", true,
      { false, false, false, false, false }, true },
  };
  for( const Case &c : cases )
  {
    OffsideCandidacy candidacy;
    candidacy.noteCycle( 400, c.bCandidateBefore );
    candidacy.noteLastTouch( T::TOUCH_TEAMMATE, 400 );
    ASSERT_EQ( c.bCandidateBefore, candidacy.isCandidate( ) ) << c.strName;
    int iCycle = 401;
    for( const bool b : c.bBeyond )
      candidacy.noteCycle( iCycle++, b );
    candidacy.noteUnseenTouch( 402, 404 );
    EXPECT_EQ( c.bCandidate, candidacy.isCandidate( ) ) << c.strName;
  }
}

// A candidacy from a touch heard of lasts while the same touch is noted
// again, and ends with the dead ball.
TEST( OffsideCandidacy, AnUnseenTouchLastsUntilTheDeadBall )
{
  OffsideCandidacy candidacy;
  candidacy.noteCycle( 500, true );
  candidacy.noteUnseenTouch( 500, 500 );
  ASSERT_TRUE( candidacy.isCandidate( ) );
  candidacy.noteCycle( 501, true );
  candidacy.noteLastTouch( T::TOUCH_NONE, -1 );
  EXPECT_TRUE( candidacy.isCandidate( ) );
  candidacy.noteDeadBall( );
  EXPECT_FALSE( candidacy.isCandidate( ) );
  candidacy.noteLastTouch( T::TOUCH_NONE, -1 );
  EXPECT_FALSE( candidacy.isCandidate( ) );
}
}
