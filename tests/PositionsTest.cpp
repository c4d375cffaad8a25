// The offside line, strategic positions, marking positions, the outer point
// in the field and the direction of the widest angle. Expected values are
// worked out by hand from the rules and, for the strategic positions, from
// the 4-3-3 offensive formation of formations.conf (the initial one).
//
// The opponents' goalkeeper, once seen flagged, is remembered for the whole
// run; only OBJECT_OPPONENT_11 is ever flagged in this program, and only in
// tests that want a known goalkeeper.

#include "WorldModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
  // The offside line heard from a teammate, written through a pointer to
  // the protected member (the only way in without a setter).
  class CommOffsideAccess : public WorldModel
  {
  public:
    static void set( WorldModel &wm, double dX, Time time )
    {
      wm.*( &CommOffsideAccess::m_dCommOffsideX )    = dX;
      wm.*( &CommOffsideAccess::m_timeCommOffsideX ) = time;
    }
  };

  struct Pos { double x, y; };

  void expectPos( Pos expected, VecPosition actual, const std::string &what )
  {
    EXPECT_NEAR( expected.x, actual.getX( ), 1e-6 ) << what;
    EXPECT_NEAR( expected.y, actual.getY( ), 1e-6 ) << what;
  }
}

class PositionsTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    // Each model at a cycle of its own: the interception search counts its
    // calls per cycle over the whole run.
    static int iCycle = 100;
    setCurrentTime( iCycle++ );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -30, 0 ) );
    wm( ).setPlayMode( PM_PLAY_ON );
  }

  // A player placed as seen from the agent (whose neck points along the
  // x axis), with its relative position as well.
  void placeSeen( ObjectT obj, VecPosition pos, int iAge = 0,
                  bool bGoalie = false )
  {
    placePlayer( obj, pos, iAge, bGoalie )
      .setRelativePosition( pos - wm( ).getAgentGlobalPosition( ),
                            timeAgo( iAge ) );
  }
};

// ------------------------------------------------------------ last defender

struct DefenderCase
{
  const char *name;
  Pos         opp[3];       // opponents 2, 3 and 4
  int         age[3];       // cycles since seen (20 and more: not confident)
  bool        bGoalie;      // opponent 11 at (52, 0) flagged as goalkeeper
  ObjectT     objExpected;
  double      dExpected;
};

TEST_F( PositionsTest, LastOpponentDefender )
{
  const DefenderCase cases[] = {
    { "deep player, not a goalie", { { 50, 20 }, { 30, 0 }, { 20, 0 } },
      { 0, 0, 0 }, false, OBJECT_OPPONENT_3, 30 },
    { "all before 36, no goalie", { { -10, 0 }, { 30, 0 }, { 20, 0 } },
      { 0, 0, 0 }, false, OBJECT_OPPONENT_3, 30 },
    { "none in their half", { { -10, 0 }, { -5, 0 }, { -1, 0 } },
      { 0, 0, 0 }, false, OBJECT_ILLEGAL, 0 },
    { "unconfident ignored", { { 45, 20 }, { 30, 0 }, { 20, 0 } },
      { 20, 0, 0 }, false, OBJECT_OPPONENT_3, 30 },
    { "highest replaces a lower second", { { 20, 0 }, { 25, 0 }, { 40, 0 } },
      { 0, 0, 0 }, false, OBJECT_OPPONENT_3, 25 },
  };
  for( const DefenderCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    for( int i = 0; i < 3; i++ )
      placePlayer( static_cast<ObjectT>( OBJECT_OPPONENT_2 + i ),
                   VecPosition( c.opp[i].x, c.opp[i].y ), c.age[i] );
    double dX = -1;
    EXPECT_EQ( c.objExpected, wm( ).getLastOpponentDefender( &dX ) ) << c.name;
    EXPECT_DOUBLE_EQ( c.dExpected, dX ) << c.name;
    EXPECT_EQ( c.objExpected, wm( ).getLastOpponentDefender( ) ) << c.name;
  }
}

TEST_F( PositionsTest, LastDefenderWithKnownGoalie )
{
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 30, 0 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 20, 0 ) );
  placePlayer( OBJECT_OPPONENT_11, VecPosition( 10, 5 ), 0, true );
  double dX = -1;
  // The goalkeeper is known, so the deepest player is not taken for him.
  EXPECT_EQ( OBJECT_OPPONENT_4, wm( ).getLastOpponentDefender( &dX ) );
  EXPECT_DOUBLE_EQ( 20, dX );
}

// ------------------------------------------------------------- offside line

struct OffsideCase
{
  const char *name;
  double      dBallX;
  double      dHeardX;   // heard line; its age below
  int         iHeardAge;
  bool        bIncludeComm;
  double      dExpected;
};

TEST_F( PositionsTest, OffsideLineWithAndWithoutHeardLine )
{
  const OffsideCase cases[] = {
    { "defender ahead of the ball", 10, -1000, 0, true, 30 },
    { "ball beyond the defender", 35, -1000, 0, true, 35 },
    { "heard two cycles ago", 10, 40, 2, true, 40 },
    { "heard now", 10, 40, 0, true, 40 },
    { "heard three cycles ago", 10, 40, 3, true, 30 },
    { "heard but not asked for", 10, 40, 1, false, 30 },
    { "heard behind the line", 10, 20, 1, true, 30 },
  };
  for( const OffsideCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( VecPosition( c.dBallX, 0 ) );
    placePlayer( OBJECT_OPPONENT_3, VecPosition( 30, 0 ) );
    placePlayer( OBJECT_OPPONENT_4, VecPosition( 20, 0 ) );
    CommOffsideAccess::set( wm( ), c.dHeardX, timeAgo( c.iHeardAge ) );
    EXPECT_DOUBLE_EQ( c.dExpected, wm( ).getOffsideX( c.bIncludeComm ) )
      << c.name;
  }
}

TEST_F( PositionsTest, OffsideLineWithoutDefenderIsTheBall )
{
  placeBall( VecPosition( -12, 0 ) );
  EXPECT_DOUBLE_EQ( 0, wm( ).getOffsideX( false ) );
  placeBall( VecPosition( 12, 0 ) );
  EXPECT_DOUBLE_EQ( 12, wm( ).getOffsideX( false ) );
}

TEST_F( PositionsTest, Onside )
{
  placeBall( VecPosition( 10, 0 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 30, 0 ) );
  const struct { double x; bool bOnside; } cases[] = {
    { 29.4, true }, { 29.5, false }, { 29.6, false }, { -20, true },
  };
  for( const auto &c : cases )
  {
    placePlayer( OBJECT_TEAMMATE_9, VecPosition( c.x, 0 ) );
    EXPECT_EQ( c.bOnside, wm( ).isOnside( OBJECT_TEAMMATE_9 ) ) << c.x;
  }
}

// ------------------------------------------------------ strategic positions
//
// Formation 4-3-3 offensive: place 2 a central defender (home (-15, 6),
// attraction 0.6/0.25, x in [-45, 10], behind the ball), place 3 a central
// midfielder (home (-5, 0), 0.6/0.25, x in [-40, 30]), place 8 the attacker
// (home (16, 0), 0.6/0.3, x in [-5, 44]), place 9 a wing attacker (home
// (13, 18), 0.6/0.4, x in [-10, 44]), place 0 the goalkeeper (home (-50,
// 0), 0.1/0.1, x in [-50, -45], behind the ball).

struct StrategicCase
{
  const char *name;
  PlayModeT   pm;
  Pos         ball;
  int         iBallAge;     // 20: below "ball_conf_thr"
  Pos         ballVel;
  int         iCatchAgo;    // cycles since the goalkeeper's catch; 0: none
  int         iPlace;
  Pos         expected;
};

TEST_F( PositionsTest, StrategicPositionsInSpecialPlayModes )
{
  const StrategicCase cases[] = {
    // Before the kick-off: ball (0, 0), maximal x -2.
    { "before kick-off, attacker", PM_BEFORE_KICK_OFF, { 30, 10 }, 0,
      { 0, 0 }, 0, 8, { -2, 0 } },
    { "before kick-off, midfielder", PM_BEFORE_KICK_OFF, { 30, 10 }, 0,
      { 0, 0 }, 0, 3, { -5, 0 } },
    { "after a goal, defender", PM_GOAL_RIGHT, { 30, 10 }, 0,
      { 0, 0 }, 0, 2, { -15, 6 } },
    { "after a goal, wing attacker", PM_GOAL_LEFT, { 30, 10 }, 0,
      { 0, 0 }, 0, 9, { -2, 18 } },
    // Our goal kick: ball at x -21 with its y; maximal x -0.5.
    { "our goal kick, attacker", PM_GOAL_KICK_LEFT, { -47, 10 }, 0,
      { 0, 0 }, 0, 8, { -0.5, 3 } },
    { "our goal kick, defender", PM_GOAL_KICK_LEFT, { -47, 10 }, 0,
      { 0, 0 }, 0, 2, { -27.6, 8.5 } },
    // Our free kick deep in our half counts as a goal kick.
    { "our free kick deep", PM_FREE_KICK_LEFT, { -40, 10 }, 0,
      { 0, 0 }, 0, 2, { -27.6, 8.5 } },
    // Their goal kick: ball at x 26; maximal x at most 35.
    { "their goal kick, attacker", PM_GOAL_KICK_RIGHT, { 47, -10 }, 0,
      { 0, 0 }, 0, 8, { 31.6, -3 } },
    { "their goal kick, wing attacker", PM_GOAL_KICK_RIGHT, { 47, -10 }, 0,
      { 0, 0 }, 0, 9, { 28.6, 14 } },
    // Their free kick: 5 m towards our goal, or x 26 beyond x 36.
    { "their free kick, attacker", PM_FREE_KICK_RIGHT, { 20, 5 }, 0,
      { 0, 0 }, 0, 8, { 18.5, 1.5 } },
    { "their free kick, midfielder", PM_INDIRECT_FREE_KICK_RIGHT, { 20, 5 },
      0, { 0, 0 }, 0, 3, { 4, 1.25 } },
    { "their free kick deep, midfielder", PM_FREE_KICK_RIGHT, { 40, 5 }, 0,
      { 0, 0 }, 0, 3, { 10.6, 1.25 } },
    // We were offside: maximal x half a metre behind the ball.
    { "our offside, attacker", PM_OFFSIDE_LEFT, { 10, 0 }, 0,
      { 0, 0 }, 0, 8, { 9.5, 0 } },
    { "our offside, midfielder", PM_OFFSIDE_LEFT, { 10, 0 }, 0,
      { 0, 0 }, 0, 3, { 1, 0 } },
    // A ball not seen for a while counts as at the centre.
    { "unsure ball", PM_PLAY_ON, { 30, 10 }, 20, { 0, 0 }, 0, 8, { 16, 0 } },
    // Just after our goalkeeper's catch the ball counts as at x -21.
    { "catch 24 cycles ago", PM_PLAY_ON, { -40, 3 }, 0, { 0, 0 }, 24, 2,
      { -27.6, 6.75 } },
    // Later the ball counts where it is; the defender stays behind it.
    { "catch 25 cycles ago", PM_PLAY_ON, { -40, 3 }, 0, { 0, 0 }, 25, 2,
      { -40, 6.75 } },
    // Deep in our half the ball is taken three cycles ahead:
    // -40 + 1 + 0.94 + 0.8836 = -37.1764.
    { "rolling ball deep", PM_PLAY_ON, { -40, 0 }, 0, { 1, 0 }, 0, 2,
      { -37.30584, 6 } },
  };
  for( const StrategicCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    wm( ).setPlayMode( c.pm );
    placeBall( VecPosition( c.ball.x, c.ball.y ), c.iBallAge,
               VecPosition( c.ballVel.x, c.ballVel.y ) );
    // An opponent on the ball, the agent far away: not our ball.
    placePlayer( OBJECT_OPPONENT_5,
                 VecPosition( c.ball.x + 2 * c.ballVel.x, c.ball.y ) );
    if( c.iCatchAgo > 0 )
      wm( ).setTimeLastCatch( timeAgo( c.iCatchAgo ) );
    expectPos( c.expected, wm( ).getStrategicPosition( c.iPlace, FT_ILLEGAL ),
               c.name );
  }
}

TEST_F( PositionsTest, StrategicPositionWhenWeHaveTheBall )
{
  // The agent stands on the ball: our ball, so the ball counts 5 m ahead
  // (x 15); the maximal x is the offside line 10 - 1.5, raised to the ball's
  // x when the player stands behind the ball.
  const struct { double dTeammateX; Pos expected; } cases[] = {
    { 12, { 8.5, 0 } },
    { 5, { 10, 0 } },
  };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 10, 0.5 ) );
    placeBall( VecPosition( 10, 0 ) );
    placePlayer( OBJECT_TEAMMATE_9, VecPosition( c.dTeammateX, 0 ) );
    placePlayer( OBJECT_OPPONENT_5, VecPosition( -20, 0 ) );
    expectPos( c.expected,
               wm( ).getStrategicPosition( OBJECT_TEAMMATE_9, FT_ILLEGAL ),
               "teammate at x " + std::to_string( c.dTeammateX ) );
  }
}

TEST_F( PositionsTest, StrategicPositionOfOwnPlace )
{
  // The fixture's formation gives the agent place 0, the goalkeeper.
  wm( ).setPlayMode( PM_BEFORE_KICK_OFF );
  placeBall( VecPosition( 30, 10 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 30, 10 ) );
  expectPos( { -50, 0 }, wm( ).getStrategicPosition( ), "own place" );
  expectPos( { -50, 0 }, wm( ).getStrategicPosition( -1, FT_ILLEGAL ),
             "place -1" );
}

TEST_F( PositionsTest, StrategicPositionOfPlaceOutsideTheTable )
{
  placeBall( VecPosition( 0, 0 ) );
  const int places[] = { 11, 12, 1000, -2 };
  for( const int iPlace : places )
  {
    testing::internal::CaptureStderr( );
    const VecPosition pos = wm( ).getStrategicPosition( iPlace, FT_ILLEGAL );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_DOUBLE_EQ( UnknownDoubleValue, pos.getX( ) ) << iPlace;
    EXPECT_DOUBLE_EQ( UnknownDoubleValue, pos.getY( ) ) << iPlace;
    EXPECT_FALSE( strErr.empty( ) ) << iPlace;
    if( iPlace > 10 )
    {
      EXPECT_NE( std::string::npos,
                 strErr.find( "WM:getStrategicPosition with player nr " +
                              std::to_string( iPlace ) + "\n" ) );
    }
  }
}

// ------------------------------------------------- closest formation place
//
// Before the kick-off the places stand at: 0 (-50, 0), 1 (-13, 20),
// 2 (-15, 6), 3 (-5, 0), 4 (-15, -6), 5 (-13, -20), 6 (-2, -14),
// 7 (-2, 14), 8 (-2, 0), 9 (-2, 18), 10 (-2, -18).

struct ClosestPlaceCase
{
  const char *name;
  Pos         pos;
  bool        bIncludeGoalie;
  ObjectT     objWithout;
  PlayerSetT  ps;
  int         iExpected;
};

TEST_F( PositionsTest, ClosestPlayerInFormation )
{
  wm( ).setPlayMode( PM_BEFORE_KICK_OFF );
  placeBall( VecPosition( 0, 0 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 0, 0 ) );
  const ClosestPlaceCase cases[] = {
    { "goalkeeper included", { -49, 0 }, true, OBJECT_ILLEGAL, PS_ALL, 0 },
    { "goalkeeper left out, tie keeps the lower place", { -49, 0 }, false,
      OBJECT_ILLEGAL, PS_ALL, 2 },
    { "nearest", { -3, 0 }, false, OBJECT_ILLEGAL, PS_ALL, 8 },
    { "nearest left out", { -3, 0 }, false, OBJECT_TEAMMATE_9, PS_ALL, 3 },
    { "defenders only", { -3, 0 }, false, OBJECT_ILLEGAL, PS_DEFENDERS, 2 },
    { "attackers only", { -13, 20 }, true, OBJECT_ILLEGAL, PS_ATTACKERS, 9 },
  };
  for( const ClosestPlaceCase &c : cases )
    EXPECT_EQ( c.iExpected,
               wm( ).getClosestPlayerInFormationTo(
                 VecPosition( c.pos.x, c.pos.y ), c.bIncludeGoalie,
                 c.objWithout, c.ps, FT_ILLEGAL ) ) << c.name;
}

TEST_F( PositionsTest, ClosestPlayerInFormationSkipsAttackersAtOwnDeadBall )
{
  // Ball (0, 0), not ours, maximal x -0.5: place 9 at (-0.5, 18), place 7
  // at (-0.5, 14).
  placeBall( VecPosition( 0, 0 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 0, 0 ) );
  const struct { PlayModeT pm; int iExpected; } cases[] = {
    { PM_PLAY_ON, 9 }, { PM_FREE_KICK_LEFT, 7 }, { PM_KICK_IN_LEFT, 7 },
    { PM_FREE_KICK_RIGHT, 9 },
  };
  for( const auto &c : cases )
  {
    wm( ).setPlayMode( c.pm );
    EXPECT_EQ( c.iExpected, wm( ).getClosestPlayerInFormationTo(
                              VecPosition( -1, 19 ), false, OBJECT_ILLEGAL,
                              PS_ALL, FT_ILLEGAL ) ) << c.pm;
  }
}

// --------------------------------------------------------- marking position

struct MarkCase
{
  const char *name;
  Pos         agent;
  Pos         ball;
  Pos         opp;
  double      dDist;
  MarkT       mark;
  Pos         expected;
};

TEST_F( PositionsTest, MarkingPositions )
{
  const double r = std::sqrt( 2.0 );
  const MarkCase cases[] = {
    { "towards the ball", { -30, 20 }, { -20, 10 }, { -30, 10 }, 2,
      MARK_BALL, { -28, 10 } },
    { "clipped at x 50.5", { 0, 0 }, { 52, 0 }, { 50, 0 }, 1, MARK_BALL,
      { 50.5, 0 } },
    // Ball at 90 degrees, own goal at 180 degrees: the bisector is 135.
    { "bisector", { -30, 20 }, { -40, 10 }, { -40, 0 }, 2, MARK_BISECTOR,
      { -40 - r, r } },
    // Own goal point (-52.5, 0); foot point (-25, 0): dA 4, dO 5, extra 2:
    // (16 - 25) / 10 + 5 + 2 = 6.1.
    { "goal side, agent far", { -25, 4 }, { -20, 0 }, { -30, 0 }, 2,
      MARK_GOAL, { -36.1, 0 } },
    // Agent within 5 m: dA 3, dO 3, no extra: 3.
    { "goal side, agent near", { -27, 3 }, { -20, 0 }, { -30, 0 }, 2,
      MARK_GOAL, { -33, 0 } },
    // 16.5 is cut to 0.75 * 7.5, which lands beyond x -48.5.
    { "goal side, capped and moved out of the goal", { -20, 10 },
      { -20, 0 }, { -45, 0 }, 2, MARK_GOAL, { -48.5, 0 } },
    // 5.02 m lands 1.1 m from the agent and farther than 4 m from the
    // opponent: the agent's distance to the line, 0.5, is taken instead.
    { "goal side, too close to the agent", { -36, 0.5 }, { -20, 0 },
      { -30, 0 }, 2, MARK_GOAL, { -30.5, 0 } },
    { "no kind of marking", { -30, 0 }, { -20, 0 }, { -30, 10 }, 2,
      MARK_ILLEGAL, { 0, 0 } },
  };
  for( const MarkCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT,
                VecPosition( c.agent.x, c.agent.y ) );
    placeBall( VecPosition( c.ball.x, c.ball.y ) );
    expectPos( c.expected,
               wm( ).getMarkingPosition( VecPosition( c.opp.x, c.opp.y ),
                                         c.dDist, c.mark ), c.name );
  }
}

TEST_F( PositionsTest, MarkingGoalPointFollowsTheBall )
{
  // The goal point is (-52.5, 16) for a ball at y 20 (20 - 4), (-52.5, -25)
  // for a ball at y -20 (-20 - 5) and (ball x + 1, 0) for a ball deep in
  // our half; MARK_BISECTOR shows it through its direction.
  const struct { Pos ball; Pos goal; } cases[] = {
    { { -20, 20 }, { -52.5, 16 } },
    { { -20, -20 }, { -52.5, -25 } },
    { { -20, 8 }, { -52.5, 8 } },
    { { -45, 8 }, { -44, 0 } },
    { { -40, 8 }, { -52.5, 0 } },
  };
  const VecPosition posOpp( -30, 0 );
  for( const auto &c : cases )
  {
    placeBall( VecPosition( c.ball.x, c.ball.y ) );
    const AngDeg angBall = ( VecPosition( c.ball.x, c.ball.y ) - posOpp )
                             .getDirection( );
    const AngDeg angGoal = ( VecPosition( c.goal.x, c.goal.y ) - posOpp )
                             .getDirection( );
    const VecPosition expected = posOpp +
      VecPosition::getVecPositionFromPolar( 2,
        getBisectorTwoAngles( angBall, angGoal ) );
    expectPos( { expected.getX( ), expected.getY( ) },
               wm( ).getMarkingPosition( posOpp, 2, MARK_BISECTOR ),
               "ball " + std::to_string( c.ball.y ) );
  }
}

TEST_F( PositionsTest, MarkingGoalSideWithAgentOnTheLineAtTheOpponent )
{
  // The agent's foot point on the line is the opponent itself; the
  // distance is then the cap 0.75 * 22.5 = 16.875, never a NaN.
  placeBall( VecPosition( -20, 0 ) );
  const Pos agents[] = { { -30, 0 }, { -30, 3 } };
  for( const Pos &a : agents )
  {
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( a.x, a.y ) );
    expectPos( { -46.875, 0 },
               wm( ).getMarkingPosition( VecPosition( -30, 0 ), 2, MARK_GOAL ),
               "agent y " + std::to_string( a.y ) );
  }
}

// ---------------------------------------------------- outer field position

struct OuterCase
{
  Pos    pos;
  AngDeg ang;
  double dDist;
  bool   bWithPenalty;
  Pos    expected;
};

TEST_F( PositionsTest, OuterPositionInField )
{
  const OuterCase cases[] = {
    { { 0, 0 }, 0, 3, false, { 49.5, 0 } },
    { { 0, 0 }, 0, 3, true, { 33, 0 } },
    { { 0, 0 }, 45, 3, false, { 31, 31 } },
    { { 0, 0 }, -45, 3, false, { 31, -31 } },
    { { 0, 17 }, 0, 3, true, { 33, 17 } },           // both within 20.16
    { { 0, 17 }, 0, 3, false, { 49.5, 17 } },
    { { 0, 0 }, atan2Deg( 17, 33 ), 3, true, { 49.5, 25.5 } },
    { { 0, -10 }, 0, 2, true, { 34, -10 } },
    // Straight up or down the line leaves through the side line.
    { { 10, 0 }, 90, 3, false, { 10, 31 } },
    { { 10, 0 }, -90, 3, true, { 10, -31 } },
    { { 40, 5 }, 90, 2, true, { 40, 32 } },
  };
  for( const OuterCase &c : cases )
    expectPos( c.expected,
               wm( ).getOuterPositionInField( VecPosition( c.pos.x, c.pos.y ),
                                              c.ang, c.dDist, c.bWithPenalty ),
               "angle " + std::to_string( c.ang ) );
}

// ------------------------------------------------------------ widest angle

struct WidestCase
{
  const char *name;
  int         iNrOpp;
  Pos         opp[2];       // opponents 2 and 3 seen from the agent
  int         iAge;
  AngDeg      angMin, angMax;
  double      dDist;
  AngDeg      angExpected;
  AngDeg      angHalfExpected;
};

TEST_F( PositionsTest, DirectionOfWidestAngle )
{
  auto at = []( double d, AngDeg a ) {
    VecPosition p = VecPosition::getVecPositionFromPolar( d, a );
    return Pos{ p.getX( ), p.getY( ) };
  };
  const WidestCase cases[] = {
    { "nobody", 0, {}, 0, -30, 30, 20, 0, 30 },
    { "nobody, shifted", 0, {}, 0, 10, 100, 20, 55, 45 },
    { "nobody, over 180 degrees", 0, {}, 0, -120, 120, 20, 0, 120 },
    // Limits pushed to -140 and 100; gaps 160 and 80 from -140.
    { "one opponent", 1, { at( 10, 20 ) }, 0, -60, 60, 20, -60, 80 },
    // Limits -110 and 110; gaps 100, 20, 100: the first wins.
    { "two opponents", 2, { at( 10, -10 ), at( 10, 10 ) }, 0, -60, 60, 20,
      -60, 50 },
    { "opponent too far", 1, { at( 30, 20 ) }, 0, -60, 60, 20, 0, 60 },
    { "opponent not confident", 1, { at( 10, 20 ) }, 20, -60, 60, 20, 0,
      60 },
    // Outside the interval it pushes both limits: to -80 and to
    // 60 + 140 = 200; the one gap of 280 from -80 gives 60.
    { "opponent outside", 1, { at( 10, -80 ) }, 0, -60, 60, 20, 60, 140 },
  };
  for( const WidestCase &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    for( int i = 0; i < c.iNrOpp; i++ )
      placeSeen( static_cast<ObjectT>( OBJECT_OPPONENT_2 + i ),
                 VecPosition( c.opp[i].x, c.opp[i].y ), c.iAge );
    AngDeg angHalf = -1;
    const AngDeg ang = wm( ).getDirectionOfWidestAngle(
      VecPosition( 0, 0 ), c.angMin, c.angMax, &angHalf, c.dDist );
    EXPECT_NEAR( c.angExpected, ang, 1e-6 ) << c.name;
    EXPECT_NEAR( c.angHalfExpected, angHalf, 1e-6 ) << c.name;
    EXPECT_NEAR( c.angExpected,
                 wm( ).getDirectionOfWidestAngle( VecPosition( 0, 0 ),
                   c.angMin, c.angMax, nullptr, c.dDist ), 1e-6 ) << c.name;
  }
}

TEST_F( PositionsTest, WidestAngleKeepsClearOfTheGoalie )
{
  // Seen from (30, 5) the goalkeeper at (50, 5) lies at 0 degrees; from
  // the upper half the upper limit drops to 0 - 33. Limits pushed to -120
  // and 0; the one gap of 120 gives -60.
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 30, 5 ) );
  placeSeen( OBJECT_OPPONENT_11, VecPosition( 50, 5 ), 0, true );
  AngDeg angHalf = -1;
  EXPECT_NEAR( -60, wm( ).getDirectionOfWidestAngle( VecPosition( 30, 5 ),
                      -60, 60, &angHalf, 25 ), 1e-6 );
  EXPECT_NEAR( 60, angHalf, 1e-6 );

  // From the lower half the lower limit rises to 0 + 33: limits pushed to
  // 0 and 120; one gap of 120 gives 60.
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 30, -5 ) );
  placeSeen( OBJECT_OPPONENT_11, VecPosition( 50, -5 ), 0, true );
  EXPECT_NEAR( 60, wm( ).getDirectionOfWidestAngle( VecPosition( 30, -5 ),
                     -60, 60, &angHalf, 25 ), 1e-6 );
  EXPECT_NEAR( 60, angHalf, 1e-6 );

  // Before x 26.25 the goalkeeper is just another opponent: limits -120
  // and 120 with him at 0, gaps of 120 each; the first gives -60.
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 26, 5 ) );
  placeSeen( OBJECT_OPPONENT_11, VecPosition( 46, 5 ), 0, true );
  EXPECT_NEAR( -60, wm( ).getDirectionOfWidestAngle( VecPosition( 26, 5 ),
                      -60, 60, &angHalf, 25 ), 1e-6 );
  EXPECT_NEAR( 60, angHalf, 1e-6 );
}
