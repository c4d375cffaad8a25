// The kick, dash and turn model: kick power rate, roll speeds, turn
// arguments and dash power, with the default server settings and with a
// heterogeneous player type.

#include "WorldModelFixture.h"

#include <cmath>

namespace
{
  // Deriving from TestWorldModel lets the test name the member pt through its own struct. The
  // resulting pointer to member then applies to a plain WorldModel reference, so no cast of the
  // fixture's world model is needed.
  struct HeteroTypes : TestWorldModel
  {
    // Returns a reference into the world model's own table, so an assignment to a field changes
    // what the model computes with from then on. iType is used as the index unchecked.
    static HeteroPlayerSettings &of( WorldModel &wm, int iType )
    {
      return ( wm.*( &HeteroTypes::pt ) )[iType];
    }
  };

  // Distance from the agent's centre at which the ball touches the body.
  const double TOUCHING = 0.3 + 0.085;
  // The expected values below are multiples of RATE and MARGIN, so both must stay equal to the
  // server defaults.
  const double RATE     = 0.027;   // default "kick_power_rate"
  const double MARGIN   = 0.7;     // default "kickable_margin"
}

class KickModelTest : public WorldModelFixture
{
protected:
  // The agent stands at the origin at cycle 50, the time that seeBall later stamps on the ball.
  void SetUp( ) override
  {
    setCurrentTime( 50 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  // The ball as the agent saw it now, relative to its neck.
  void seeBall( double dDist, AngDeg angRelNeck )
  {
    wm( ).ballRecord( ).setRelativePosition( dDist, angRelNeck,
                                             wm( ).getCurrentTime( ) );
  }
};

// The full rate holds for a ball touching the body straight ahead. Up to a quarter is lost over
// the angle to 180 degrees and up to a quarter over the kickable margin. Half the margin at 90
// degrees loses 0.125 twice, which leaves 0.75 of RATE.
TEST_F( KickModelTest, KickPowerRateFallsWithDistanceAndAngle )
{
  struct Case { double dDist; AngDeg angNeck; AngDeg angBodyToNeck;
                double dExpected; };
  const Case cases[] =
  {
    { TOUCHING,                0,    0,   RATE },
    { TOUCHING + MARGIN,       0,    0,   0.75 * RATE },
    { TOUCHING + MARGIN,       180,  0,   0.5 * RATE },
    { TOUCHING + MARGIN / 2,   90,   0,   RATE * ( 1 - 0.125 - 0.125 ) },
    { TOUCHING,                -90,  0,   RATE * ( 1 - 0.125 ) },
    // Relative to the body, not to the neck.
    { TOUCHING,                40,   40,  RATE },
    { TOUCHING,                0,    -90, RATE * ( 1 - 0.125 ) },
  };
  for( const Case &c : cases )
  {
    // The ball is given relative to the neck but the rate depends on the angle to the body, which
    // is the neck angle less this one: 40 - 40 = 0 keeps the full rate, 0 - (-90) = 90 loses an
    // eighth.
    wm( ).agentRecord( ).setBodyAngleRelToNeck( c.angBodyToNeck );
    seeBall( c.dDist, c.angNeck );
    EXPECT_NEAR( c.dExpected, wm( ).getActualKickPowerRate( ), 1e-12 )
      << "dist " << c.dDist << " angle " << c.angNeck << " body "
      << c.angBodyToNeck;
  }
}

TEST_F( KickModelTest, KickPowerForSpeedDividesByTheRate )
{
  // At the full rate 1.35 / 0.027 = 50. At the margin's end and behind the body the rate is halved
  // to 0.0135, so the same speed takes twice the power.
  seeBall( TOUCHING, 0 );
  EXPECT_NEAR( 50.0, wm( ).getKickPowerForSpeed( 1.35 ), 1e-9 );
  seeBall( TOUCHING + MARGIN, 180 );
  EXPECT_NEAR( 100.0, wm( ).getKickPowerForSpeed( 1.35 ), 1e-9 );
}

TEST_F( KickModelTest, KickPowerRateUsesTheAgentsTypeInTheServerSettings )
{
  // The agent's type is copied into the server settings when it changes.
  ss.setPlayerSize( 0.4 );
  ss.setKickableMargin( 0.9 );
  // The ball lies one whole new margin beyond touching, which costs exactly a quarter. With the
  // default size and margin it would count as 1.0 / 0.7 margins away and give about 0.64 of RATE
  // instead.
  seeBall( 0.4 + 0.085 + 0.9, 0 );
  EXPECT_NEAR( 0.75 * RATE, wm( ).getActualKickPowerRate( ), 1e-12 );
}

class RollSpeedTest : public WorldModelFixture { };

TEST_F( RollSpeedTest, SpeedToTravelLetsTheBallRollOut )
{
  // Without an end speed the roll is an endless geometric series, so the first speed is 10 * (1 -
  // 0.94) = 0.6. An end speed as small as 0.00005 must give the same answer.
  EXPECT_NEAR( 0.6, wm( ).getKickSpeedToTravel( 10, 0 ), 1e-12 );
  EXPECT_NEAR( 0.6, wm( ).getKickSpeedToTravel( 10, 0.00005 ), 1e-12 );
}

TEST_F( RollSpeedTest, SpeedToTravelEndsWithTheEndSpeed )
{
  // A roll of five cycles counted back from the end speed 0.5.
  const double dDecay = 0.94;
  double dDist = 0;
  // The terms run from 0.5 up to about 0.64 and add up to about 2.84. The extra 0.1 used further
  // down is well below half a cycle's travel, so the count stays at five.
  for( int k = 0; k < 5; k++ )
    dDist += 0.5 / std::pow( dDecay, k );
  EXPECT_NEAR( 0.5 / std::pow( dDecay, 5 ),
               wm( ).getKickSpeedToTravel( dDist, 0.5 ), 1e-9 );

  // A distance between two whole rolls is rounded to the nearer one.
  EXPECT_NEAR( 0.5 / std::pow( dDecay, 5 ),
               wm( ).getKickSpeedToTravel( dDist + 0.1, 0.5 ), 1e-9 );
}

TEST_F( RollSpeedTest, SpeedsAlongARoll )
{
  ss.setBallDecay( 0.5 );
  // A negative decay argument stands for the server's ball decay, here 0.5: 1 / 0.5^2 = 4. A decay
  // given explicitly replaces it, as 0.25 does with 1 / 0.25^2 = 16.
  EXPECT_NEAR( 4.0, wm( ).getFirstSpeedFromEndSpeed( 1, 2, -1 ), 1e-12 );
  EXPECT_NEAR( 4.0, wm( ).getFirstSpeedFromEndSpeed( 1, 2, 0.5 ), 1e-12 );
  EXPECT_NEAR( 16.0, wm( ).getFirstSpeedFromEndSpeed( 1, 2, 0.25 ), 1e-12 );
  EXPECT_NEAR( 1.0, wm( ).getEndSpeedFromFirstSpeed( 4, 2 ), 1e-12 );
  EXPECT_NEAR( std::pow( 0.5, 2.5 ) * 4,
               wm( ).getEndSpeedFromFirstSpeed( 4, 2.5 ), 1e-12 );

  // 10 in 3 cycles at 0.5: v (1 + 0.5 + 0.25) = 10.
  EXPECT_NEAR( 10 / 1.75, wm( ).getFirstSpeedFromDist( 10, 3, -1 ), 1e-12 );
  // At decay 1 the closed form of the series would divide zero by zero; the speed is then the
  // distance shared evenly over the cycles.
  EXPECT_NEAR( 10 / 3.0, wm( ).getFirstSpeedFromDist( 10, 3, 1.0 ), 1e-12 );
}

TEST_F( RollSpeedTest, RollsThatCannotExistAnswerTheMarker )
{
  EXPECT_EQ( UnknownDoubleValue, wm( ).getFirstSpeedFromDist( 10, 0, -1 ) );
  EXPECT_EQ( UnknownDoubleValue,
             wm( ).getFirstSpeedFromEndSpeed( 1, 2, 0.0 ) );
  // With no cycles no decay is applied, so even decay 0 gives the end speed back and not the
  // marker.
  EXPECT_EQ( 1.0, wm( ).getFirstSpeedFromEndSpeed( 1, 0, 0.0 ) );

  ss.setBallDecay( 0 );
  EXPECT_EQ( UnknownDoubleValue, wm( ).getKickSpeedToTravel( 10, 0.5 ) );
  // At decay 0 the ball moves in its first cycle only, so the first speed must equal the whole
  // distance.
  EXPECT_NEAR( 10.0, wm( ).getKickSpeedToTravel( 10, 0 ), 1e-12 );
}

class TurnModelTest : public WorldModelFixture
{
protected:
  void SetUp( ) override
  {
    setCurrentTime( 50 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    // The moment 7.5 differs from the default type's 5, so the cases show whose inertia was used.
    HeteroTypes::of( wm( ), 3 ).dInertiaMoment = 7.5;
    placePlayer( OBJECT_OPPONENT_6, VecPosition( 10, 0 ) )
      .setHeteroPlayerType( 3 );
  }
};

TEST_F( TurnModelTest, TurnArgumentGrowsWithSpeedAndIsLimited )
{
  struct Case { AngDeg ang; double dSpeed; ObjectT obj; AngDeg angExpected; };
  const Case cases[] =
  {
    { 90,  1.0, OBJECT_ILLEGAL,    180 },    // 540, limited
    { -90, 1.0, OBJECT_ILLEGAL,    -180 },
    { 10,  1.0, OBJECT_ILLEGAL,    60 },
    { 30,  0.0, OBJECT_ILLEGAL,    30 },
    { 20,  0.5, OBJECT_OPPONENT_6, 95 },     // 20 (1 + 7.5 0.5)
    { 20,  0.5, OBJECT_OPPONENT_2, 70 },     // the default type
  };
  for( const Case &c : cases )
    EXPECT_NEAR( c.angExpected,
                 wm( ).getAngleForTurn( c.ang, c.dSpeed, c.obj ), 1e-9 )
      << c.ang << " at " << c.dSpeed << " for " << c.obj;
}

TEST_F( TurnModelTest, ActualTurnAngleShrinksWithSpeed )
{
  // The inverse of the turn argument: 180 / (1 + 5 * 1.0) = 30 and 95 / (1 + 7.5 * 0.5) = 20. At
  // speed 0 the inertia has no effect.
  EXPECT_NEAR( 30, wm( ).getActualTurnAngle( 180, 1.0, OBJECT_ILLEGAL ),
               1e-9 );
  EXPECT_NEAR( 20, wm( ).getActualTurnAngle( 95, 0.5, OBJECT_OPPONENT_6 ),
               1e-9 );
  EXPECT_NEAR( -45, wm( ).getActualTurnAngle( -45, 0, OBJECT_OPPONENT_6 ),
               1e-9 );
}

TEST_F( TurnModelTest, ServerMomentLimitsApply )
{
  // The two limits differ in size, so a limit mirrored from the other sign would show. Both
  // arguments would be 300 in size without them.
  ss.setMaxMoment( 90 );
  ss.setMinMoment( -60 );
  EXPECT_EQ( 90, wm( ).getAngleForTurn( 50, 1.0 ) );
  EXPECT_EQ( -60, wm( ).getAngleForTurn( -50, 1.0 ) );
}

class DashModelTest : public WorldModelFixture { };

TEST_F( DashModelTest, PowerThatCoversTheDistanceAlongTheBody )
{
  // Default type: decay 0.4, dash_power_rate 0.006, speed max 1.2.
  struct Case
  {
    const char *strName;
    VecPosition posRel; AngDeg angBody; VecPosition vel;
    double dEffort; int iCycles; double dExpected;
  };
  // The wished first speed is the distance along the body over the sum of the decay series, 1.4
  // for two cycles. It is capped at the speed max, lessened by the present speed along the body,
  // then divided by rate times effort and limited to the power range. With 5 m ahead, 1.2 / 0.006
  // = 200 becomes 100. Zero effort cannot be divided by, so the last two rows fix its answers.
  const Case cases[] =
  {
    { "0.3 ahead",           VecPosition( 0.3, 0 ),  0,  VecPosition( 0, 0 ),
      1.0, 1, 50 },
    { "rotated body",        VecPosition( 0, 0.3 ),  90, VecPosition( 0, 0 ),
      1.0, 1, 50 },
    { "already moving",      VecPosition( 0.3, 0 ),  0,  VecPosition( 0.1, 0 ),
      1.0, 1, 0.2 / 0.006 },
    { "sideways velocity",   VecPosition( 0.3, 0 ),  0,  VecPosition( 0, 0.5 ),
      1.0, 1, 50 },
    { "two cycles",          VecPosition( 0.5, 0 ),  0,  VecPosition( 0, 0 ),
      1.0, 2, 0.5 / 1.4 / 0.006 },
    { "no cycles as one",    VecPosition( 0.3, 0 ),  0,  VecPosition( 0, 0 ),
      1.0, 0, 50 },
    { "half effort",         VecPosition( 0.15, 0 ), 0,  VecPosition( 0, 0 ),
      0.5, 1, 50 },
    { "far: max power",      VecPosition( 5, 0 ),    0,  VecPosition( 0, 0 ),
      1.0, 1, 100 },
    { "behind",              VecPosition( -0.3, 0 ), 0,  VecPosition( 0, 0 ),
      1.0, 1, -50 },
    { "far behind: min",     VecPosition( -2, 0 ),   0,  VecPosition( 0, 0 ),
      1.0, 1, -100 },
    { "no effort",           VecPosition( 0.3, 0 ),  0,  VecPosition( 0, 0 ),
      0.0, 1, 100 },
    { "no effort, no gain",  VecPosition( 0, 0 ),    0,  VecPosition( 0, 0 ),
      0.0, 1, 0 },
  };
  for( const Case &c : cases )
    EXPECT_NEAR( c.dExpected,
                 wm( ).getPowerForDash( c.posRel, c.angBody, c.vel,
                                        c.dEffort, c.iCycles ), 1e-9 )
      << c.strName;
}

TEST_F( DashModelTest, BackwardPowerOnTheCurrentServerMakesUpForItsRate )
{
  // 0.7 of the power accelerates straight back: 0.3 m behind needs 50 / 0.7
  ss.setServerRules( SR_CURRENT );
  EXPECT_NEAR( -50 / 0.7,
               wm( ).getPowerForDash( VecPosition( -0.3, 0 ), 0,
                                      VecPosition( 0, 0 ), 1.0, 1 ),
               1e-9 );
  // Here 0.5 / 0.006 / 0.7 is about 119, so the minimum power still limits the result after the
  // correction for the backward rate.
  EXPECT_NEAR( -100,
               wm( ).getPowerForDash( VecPosition( -0.5, 0 ), 0,
                                      VecPosition( 0, 0 ), 1.0, 1 ),
               1e-9 );
  EXPECT_NEAR( 50,
               wm( ).getPowerForDash( VecPosition( 0.3, 0 ), 0,
                                      VecPosition( 0, 0 ), 1.0, 1 ),
               1e-9 );
}

TEST_F( DashModelTest, PowerWithTheAgentsHeterogeneousType )
{
  // The agent's type in the server settings: a faster dash and less decay.
  ss.setDashPowerRate( 0.008 );
  ss.setPlayerDecay( 0.5 );
  // The first check wishes for about 0.27, below this cap, so only the second one meets it: 62.5 -
  // 12.5 = 50, where the uncapped speed would give 62.5.
  ss.setPlayerSpeedMax( 0.5 );
  // 0.4 in 2 cycles at decay 0.5: v (1 + 0.5) = 0.4.
  EXPECT_NEAR( 0.4 / 1.5 / 0.008,
               wm( ).getPowerForDash( VecPosition( 0.4, 0 ), 0,
                                      VecPosition( 0, 0 ), 1.0, 2 ), 1e-9 );
  // The wished speed 0.6 is capped at the speed max 0.5.
  EXPECT_NEAR( 0.5 / 0.008 - 0.1 / 0.008,
               wm( ).getPowerForDash( VecPosition( 0.6, 0 ), 0,
                                      VecPosition( 0.1, 0 ), 1.0, 1 ), 1e-9 );
}
