// The dribble direction test: whether the agent with the ball may dribble in
// a global direction, and on which side of the body it should hold the ball
// when an opponent is ahead.

#include "vaskelDribble.h"
#include "SkillTestFixture.h"

#include <vector>

namespace
{

class DribbleDirectionTest : public SkillTestFixture
{
protected:
  void SetUp( ) override
  {
    newCycle( 100 );
    LastHoldAngle = 0;
  }

  // The agent at pos facing along the x axis, the ball at its feet.
  void setAgent( VecPosition pos )
  {
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, pos, 0 );
    placeBall( pos + VecPosition( 0.5, 0 ) );
  }

  // An opponent dDist from the agent in the global direction ang, with its
  // relative position as seen now (the neck is along the body, at 0).
  void putOpponent( ObjectT obj, double dDist, AngDeg ang,
                    bool bGoalie = false )
  {
    VecPosition rel( dDist, ang, POLAR );
    PlayerObject &opp = placePlayer( obj, wm( ).getAgentGlobalPosition( ) +
                                     rel, 0, bGoalie );
    opp.setRelativePosition( rel, wm( ).getCurrentTime( ) );
  }

  int test( AngDeg dribAng, AngDeg &holdAng )
  {
    return player.canDribbleTo( dribAng, holdAng );
  }
};

TEST_F( DribbleDirectionTest, FirstCallHoldsOnTheSideOfTheAgentsHalf )
{
  struct Case { double dY; AngDeg angHold; };
  const std::vector<Case> cases = { { -3, -120 }, { 3, 120 }, { 0, -120 } };
  for( const Case &c : cases )
  {
    LastHoldAngle = 0;
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 45, c.dY ), 0 );
    placeBall( VecPosition( 50, c.dY ) );
    AngDeg holdAng = 0;
    EXPECT_EQ( DR_outX, test( 0, holdAng ) ) << c.dY;
    EXPECT_EQ( c.angHold, holdAng ) << c.dY;
    EXPECT_EQ( c.angHold, LastHoldAngle ) << c.dY;
  }
}

TEST_F( DribbleDirectionTest, BallOutsideTheDribbleAreaComesFirst )
{
  struct Case { VecPosition posBall; int iStatus; };
  const std::vector<Case> cases = {
    { VecPosition( 47.5, 10 ), DR_lostball },
    { VecPosition( 47.6, 10 ), DR_outX },
    { VecPosition( 48, 32 ),   DR_outX },
    { VecPosition( 20, 31 ),   DR_lostball },
    { VecPosition( 20, -31.1 ), DR_outY },
    { VecPosition( 20, 31.1 ), DR_outY },
  };
  for( const Case &c : cases )
  {
    LastHoldAngle = -120;
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT,
                c.posBall - VecPosition( 0.5, 0 ), 0 );
    placeBall( c.posBall );
    // An opponent right ahead would lose the ball inside the area.
    putOpponent( OBJECT_OPPONENT_5, 1.5, 0 );
    AngDeg holdAng = 0;
    const int iStatus = test( 0, holdAng );
    EXPECT_EQ( c.iStatus, iStatus ) << c.posBall;
    EXPECT_EQ( -120, holdAng ) << c.posBall;
  }
}

TEST_F( DribbleDirectionTest, CloseGoalkeeperLosesTheBall )
{
  setAgent( VecPosition( 38, 0 ) );
  LastHoldAngle = 120;
  // Behind the agent, so outside the scan ahead.
  putOpponent( OBJECT_OPPONENT_1, 5.9, 180, true );
  AngDeg holdAng = 0;
  EXPECT_EQ( DR_lostball, test( 0, holdAng ) );
  EXPECT_EQ( 120, holdAng );

  putOpponent( OBJECT_OPPONENT_1, 6.1, 180, true );
  EXPECT_EQ( DR_cannotseeopp, test( 0, holdAng ) );
  EXPECT_EQ( 120, LastHoldAngle );
}

TEST_F( DribbleDirectionTest, OpponentsAheadByDistanceAndAngle )
{
  struct Case
  {
    double dAgentX;   // the limit is 130 - 20 d below x = 5, else 120 - 20 d
    double dDist;
    AngDeg angOpp;    // relative to the dribble direction
    int    iStatus;
    AngDeg angHold;   // LastHoldAngle before the call is -120
  };
  const std::vector<Case> cases = {
    { 10, 10.0,   0, DR_cannotseeopp, -120 },
    { 10,  9.9,   0, DR_succ,         -120 },
    { 10,  3,    30, DR_lostball,     -120 },
    { 10,  3,    65, DR_succ,         -120 },
    { 10,  3,   -65, DR_succ,          120 },
    { 10,  3,    80, DR_cannotseeopp, -120 },
    {  0,  4,    45, DR_lostball,     -120 },
    {  6,  4,    45, DR_succ,         -120 },
    {  6,  4,   -45, DR_succ,          120 },
    { 10,  6,    10, DR_succ,         -120 },
    // Behind the agent: outside the scan.
    { 10,  2,   120, DR_cannotseeopp, -120 },
  };
  const AngDeg dribAng = 30;
  for( const Case &c : cases )
  {
    LastHoldAngle = -120;
    setAgent( VecPosition( c.dAgentX, 5 ) );
    putOpponent( OBJECT_OPPONENT_4, c.dDist, dribAng + c.angOpp );
    AngDeg holdAng = 0;
    const int iStatus = test( dribAng, holdAng );
    EXPECT_EQ( c.iStatus, iStatus )
      << "x " << c.dAgentX << " d " << c.dDist << " ang " << c.angOpp;
    EXPECT_EQ( c.angHold, holdAng )
      << "x " << c.dAgentX << " d " << c.dDist << " ang " << c.angOpp;
    // Only a successful dribble with a new side changes the memory.
    EXPECT_EQ( c.iStatus == DR_succ ? c.angHold : -120, LastHoldAngle )
      << "x " << c.dAgentX << " d " << c.dDist << " ang " << c.angOpp;
  }
}

TEST_F( DribbleDirectionTest, ProposedSideIsRememberedForLaterCalls )
{
  setAgent( VecPosition( 10, 5 ) );
  LastHoldAngle = -120;
  putOpponent( OBJECT_OPPONENT_4, 3, -65 );
  AngDeg holdAng = 0;
  ASSERT_EQ( DR_succ, test( 0, holdAng ) );
  EXPECT_EQ( 120, holdAng );

  // With no opponent ahead the remembered side is reported.
  putOpponent( OBJECT_OPPONENT_4, 3, 180 );
  holdAng = 0;
  EXPECT_EQ( DR_cannotseeopp, test( 0, holdAng ) );
  EXPECT_EQ( 120, holdAng );
}

} // namespace
