// The stamina-based dash adjustment: the interception table with its band
// and distance limits, the positioning ratio and the other rules of the
// family, on a world model with the default server settings (stamina_max
// 4000, recover_dec_thr 0.3, stamina_inc_max 45).

#include "WorldModelFixture.h"

#include "adjuststamina.h"

#include <cmath>
#include <string>

namespace
{
  // Absolute tolerance for results that pass through a division or a scaling, such as (45 - 10) /
  // 100 times the power, where the last bits may differ from the literal in the table.
  const double EPS = 1e-9;

  SoccerCommand dash( double dPower )
  {
    return SoccerCommand( CMD_DASH, dPower );
  }
}

// Each test sets stamina, recovery and positions in the world model and then asks the one adjuster
// below. The adjuster works from the state at the time of the call, so a table can run many rows
// through the same object as long as the row is set up before the question.
class AdjuststaminaTest : public WorldModelFixture
{
protected:
  // Constructed from the address of the world model that the base fixture already owns, before the
  // constructor body sets the time and places the agent.
  Adjuststamina sta{ &wm( ), &ss, &ps, &formations, nullptr };

  AdjuststaminaTest( )
  {
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  void SetUp( ) override
  {
    // The tables hold numbers worked out from these three settings: bands at 0.7, 0.6 and 0.5 x
    // 4000 = 2800, 2400 and 2000, and the low band at 0.3 x 4000 + 200 = 1400. If a setting
    // differs, the fatal assertion ends the test here, before its body reports a row of misleading
    // mismatches.
    ASSERT_DOUBLE_EQ( 45.0, wm( ).getStaminaIncMax( ) );
    ASSERT_DOUBLE_EQ( 4000.0, ss.getStaminaMax( ) );
    ASSERT_DOUBLE_EQ( 0.3, ss.getRecoverDecThr( ) );
  }

  // The agent's stamina and recovery, the ball dDist metres ahead of it.
  void setSituation( double dStamina, double dBallDist,
                     double dRecovery = 1.0 )
  {
    // The recovery scales the 45 units regained per cycle, so 0.3 leaves 13.5. The ball is placed
    // relative to where the agent stands now, along the global x axis, so the agent has to be in
    // place before this is called.
    wm( ).agentRecord( ).setStamina( Stamina( dStamina, 1.0, dRecovery ) );
    placeBall( wm( ).getAgentGlobalPosition( ) +
               VecPosition( dBallDist, 0 ) );
  }

  // The agent dOffset metres from its home position (which follows the
  // ball), with the given stamina and the ball dBallDist metres ahead.
  void placeNearHome( double dOffset, double dStamina, double dBallDist )
  {
    setSituation( dStamina, dBallDist );
    // Moving the agent moves the ball, and moving the ball moves the home position, so one
    // placement does not settle the offset. The second pass starts from the ball left by the
    // first, and the assertion after the loop checks that the wanted distance was reached.
    for( int i = 0; i < 2; i++ )
    {
      const VecPosition posHome =
        wm( ).getStrategicPosition( -1, FT_ILLEGAL );
      placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT,
                  posHome + VecPosition( 0, dOffset ) );
      setSituation( dStamina, dBallDist );
    }
    ASSERT_NEAR( dOffset, wm( ).getAgentGlobalPosition( ).getDistanceTo(
                   wm( ).getStrategicPosition( -1, FT_ILLEGAL ) ), 1e-6 );
  }
};

// ------------------------------------------- adjustDashPowerForIntercept

TEST_F( AdjuststaminaTest, InterceptTable )
{
  // A forward dash costs its power, a backward one twice its power. A cost below 45 leaves the
  // command alone; otherwise the stamina band and the ball distance choose a fixed factor. Stamina
  // 2600 with the ball at 20.5 m and power 100: the cost 100 is not below 45, 2600 lies above 2400
  // but not above 2800, and 20.5 is farther than 20, so the factor is 0.7 and the power 70. Both
  // limits are strict, hence the rows exactly on them.
  struct Case
  {
    double dStamina, dBallDist, dPower, dExpected;
    const char *strWhy;
  };
  const Case cases[] =
  {
    { 1000, 25,  30,  30,  "costs less than the type recovers (30 < 45)" },
    { 1000, 25,  44,  44,  "44 < 45 still recovered" },
    { 1000, 25,  45,  0,   "45 - 45 = 0 is adjusted" },
    { 3000, 25, 100, 100,  "above 0.7 x stamina_max" },
    { 2801, 25, 100, 100,  "just above 0.7 x stamina_max" },
    { 2800, 25, 100,  70,  "0.7 x max is not above it: band 0.6, far" },
    { 2600, 20.5, 100, 70, "band 0.6, farther than 20" },
    { 2600, 20, 100,  80,  "band 0.6, exactly 20 m is not farther" },
    { 2600,  5, 100,  80,  "band 0.6, near" },
    { 2400, 25, 100,  60,  "0.6 x max is not above it: band 0.5, far" },
    { 2100, 15, 100,  70,  "band 0.5, near" },
    { 2000, 25, 100,  30,  "0.5 x max, above threshold + 200: far" },
    { 2000, 18, 100,  60,  "threshold band, exactly 18 m is not farther" },
    { 1401, 19, 100,  30,  "just above threshold + 200" },
    { 1400, 19, 100,   0,  "threshold + 200 is not above it: far" },
    { 1300, 19, 100,   0,  "low stamina, far: no dash" },
    { 1300, 17, 100,  28,  "low stamina, near" },
    { 1300, 18, 100,  28,  "low stamina, exactly 18 m" },
    { 2000, 25, -50, -15,  "a backward dash costs 100: scaled by 0.3" },
    { 1000, 25, -20, -20,  "a backward dash of 20 costs 40 < 45" },
    { 1300, 17, -50, -14,  "backward, low stamina, near" },
  };
  for( const Case &c : cases )
  {
    setSituation( c.dStamina, c.dBallDist );
    SoccerCommand soc = sta.adjustDashPowerForIntercept( dash( c.dPower ) );
    EXPECT_EQ( CMD_DASH, soc.commandType ) << c.strWhy;
    EXPECT_NEAR( c.dExpected, soc.dPower, EPS ) << c.strWhy;
  }
}

// Stamina 1300 with the ball at 19 m selects factor 0, and -80 x 0 is negative zero in floating
// point. That compares equal to 0.0, so the sign bit needs a check of its own.
TEST_F( AdjuststaminaTest, InterceptFactorZeroGivesPowerZero )
{
  setSituation( 1300, 19 );
  SoccerCommand soc = sta.adjustDashPowerForIntercept( dash( -80 ) );
  EXPECT_EQ( 0.0, soc.dPower );
  EXPECT_FALSE( std::signbit( soc.dPower ) );
}

// The angle and repeat count get values of their own so that a result rebuilt from the type and
// power alone would be noticed. Stamina 2000 at 25 m gives factor 0.3, so the power does change.
TEST_F( AdjuststaminaTest, InterceptKeepsOtherFields )
{
  setSituation( 2000, 25 );
  SoccerCommand socIn = dash( 100 );
  socIn.dAngle = 30;
  socIn.iTimes = 2;
  SoccerCommand soc = sta.adjustDashPowerForIntercept( socIn );
  EXPECT_NEAR( 30.0, soc.dPower, EPS );
  EXPECT_DOUBLE_EQ( 30.0, soc.dAngle );
  EXPECT_EQ( 2, soc.iTimes );
}

// At stamina 1000 and 30 m an intercept dash of 100 would be cut to 0, so an unchanged command
// here is due to its type and not to a harmless situation.
TEST_F( AdjuststaminaTest, NonDashCommandsPassUnchanged )
{
  setSituation( 1000, 30 );
  const SoccerCommand commands[] =
  {
    SoccerCommand( CMD_TURN, 40.0 ),
    SoccerCommand( CMD_KICK, 100.0, 20.0 ),
    SoccerCommand( CMD_ILLEGAL )
  };
  for( const SoccerCommand &socIn : commands )
  {
    SoccerCommand soc = sta.adjustDashPowerForIntercept( socIn );
    EXPECT_EQ( socIn.commandType, soc.commandType );
    EXPECT_DOUBLE_EQ( socIn.dPower, soc.dPower );
    EXPECT_DOUBLE_EQ( socIn.dAngle, soc.dAngle );
    soc = sta.adjustDashPowerForPosition( socIn );
    EXPECT_EQ( socIn.commandType, soc.commandType );
    EXPECT_DOUBLE_EQ( socIn.dPower, soc.dPower );
    EXPECT_DOUBLE_EQ( socIn.dAngle, soc.dAngle );
    EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForPositionCalculate( socIn ) );
    EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForInterceptCalculate( socIn ) );
    // This ratio ignores commands other than dashes, unlike adjustDashPowerForPositionDefender,
    // which scales a kick too.
    EXPECT_DOUBLE_EQ( 1.0,
      sta.adjustDashPowerForPositionDefenderCalculate( socIn ) );
    EXPECT_DOUBLE_EQ( 1.0, sta.calculateAdjustDashPowerRatio( socIn, 10 ) );
  }
}

// ------------------------------------------- adjustDashPowerForPosition

TEST_F( AdjuststaminaTest, PositionRatioHighStaminaNearHome )
{
  // The agent 3 m from its home position, the ball 30 m away.
  placeNearHome( 3, 3000, 30 );

  // With high stamina the dash may use what one cycle restores less a saving of 5, so 40 of the
  // 100 units asked for.
  EXPECT_NEAR( ( 45.0 - 5 ) / 100, 
               sta.adjustDashPowerForPositionCalculate( dash( 100 ) ), EPS );
  EXPECT_NEAR( 40.0, sta.adjustDashPowerForPosition( dash( 100 ) ).dPower,
               EPS );
  // A dash that costs no more than one cycle restores keeps its power.
  EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForPositionCalculate( dash( 45 ) ) );
  // A backward dash of 50 costs 100.
  EXPECT_NEAR( 0.4, sta.adjustDashPowerForPositionCalculate( dash( -50 ) ),
               EPS );
  EXPECT_NEAR( -20.0, sta.adjustDashPowerForPosition( dash( -50 ) ).dPower,
               EPS );

  // The ball not farther than 25 m: as intended.
  setSituation( 3000, 25 );
  EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForPositionCalculate( dash( 100 ) ) );
}

// Same stamina and ball distance as the case 3 m from home, which gives 0.4. Only the offset
// differs, so it alone lifts the reduction.
TEST_F( AdjuststaminaTest, PositionRatioHighStaminaAwayFromHome )
{
  placeNearHome( 8, 3000, 30 );
  EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForPositionCalculate( dash( 100 ) ) );
}

TEST_F( AdjuststaminaTest, PositionRatioTable )
{
  // The ratio is (45 x recovery - saving) / cost, with a saving of 0 near the ball and 10 far from
  // it in the middle band, and 15 in the low band. Recovery 0.5 in the middle band, far: (22.5 -
  // 10) / 100 = 0.125. Where the quotient would exceed 1, as 45 / 40 does, the dash keeps its full
  // power. In the last row 13.5 cannot cover a saving of 15, and a fixed 0.2 replaces a negative
  // ratio.
  struct Case
  {
    double dStamina, dBallDist, dRecovery, dPower, dExpected;
    const char *strWhy;
  };
  const Case cases[] =
  {
    { 2000, 10, 1.0, 100, 0.45, "middle band, near: cost equals recovery" },
    { 2000, 18, 1.0, 100, 0.45, "middle band, exactly 18 m counts as near" },
    { 2000, 10, 1.0,  40, 1.0,  "middle band, near, cheap dash" },
    { 2000, 25, 1.0, 100, 0.35, "middle band, far: saves 10" },
    { 2000, 25, 1.0,  50, 0.7,  "middle band, far: (45 - 10) / 50" },
    { 2000, 25, 1.0,  30, 1.0,  "middle band, far, cheap dash" },
    { 2000, 25, 0.5, 100, 0.125, "middle band, far, recovery 0.5" },
    { 2800, 25, 1.0, 100, 0.35, "2800 is not above 2800" },
    { 1400, 10, 1.0, 100, 0.3,  "threshold + 200 belongs to the low band" },
    { 1000, 10, 1.0, 100, 0.3,  "low band: saves 15" },
    { 1000, 10, 1.0,  20, 1.0,  "low band, cheap dash" },
    { 1000, 10, 0.3, 100, 0.2,  "low band, recovery below 15 per cycle" },
  };
  for( const Case &c : cases )
  {
    setSituation( c.dStamina, c.dBallDist, c.dRecovery );
    EXPECT_NEAR( c.dExpected,
                 sta.adjustDashPowerForPositionCalculate( dash( c.dPower ) ),
                 EPS ) << c.strWhy;
    // Ties the two methods together: the adjusted power is the ratio times the power asked for,
    // for example 0.7 x 50 = 35.
    EXPECT_NEAR( c.dExpected * c.dPower,
                 sta.adjustDashPowerForPosition( dash( c.dPower ) ).dPower,
                 EPS ) << c.strWhy;
  }
}

TEST_F( AdjuststaminaTest, ZeroPowerDashNeverGivesNaN )
{
  // With a recovery of 0.2 the rules would divide 45 x 0.2 - 10 by a cost
  // of 0.
  setSituation( 2000, 25, 0.2 );
  const double dRatios[] =
  {
    sta.adjustDashPowerForPositionCalculate( dash( 0 ) ),
    sta.adjustDashPowerForInterceptCalculate( dash( 0 ) ),
    sta.calculateAdjustDashPowerRatio( dash( 0 ), 10 ),
  };
  for( double d : dRatios )
    EXPECT_DOUBLE_EQ( 1.0, d );
  // The ratio would be -1 / 0, minus infinity, and multiplying that by power 0 gives NaN, which
  // would then go out as the dash power.
  SoccerCommand soc = sta.adjustDashPowerForPosition( dash( 0 ) );
  EXPECT_TRUE( std::isfinite( soc.dPower ) );
  EXPECT_DOUBLE_EQ( 0.0, soc.dPower );

  // Low stamina close to the ball takes a different branch of the intercept ratio, so zero power
  // is tried there as well.
  setSituation( 1000, 5, 0.2 );
  EXPECT_DOUBLE_EQ( 1.0, sta.adjustDashPowerForInterceptCalculate( dash( 0 ) ) );
}

// -------------------------------------------- the other rules of the family

TEST_F( AdjuststaminaTest, PositionDefenderTable )
{
  // The power is 100 in each row, so the expected value reads as a percentage. Stamina 1799 is
  // below 0.3 x 4000 + 600 = 1800 and leaves 10. From there up to 3000 the x positions decide: the
  // ball at -10 gives 30 and at -18 gives 60, while farther back the agent's own x and its gap to
  // the ball count.
  struct Case
  {
    double dStamina, dAgentX, dBallX, dExpected;
    const char *strWhy;
  };
  const Case cases[] =
  {
    { 3000, -30,   0, 100, "0.75 x stamina_max: as intended" },
    { 1799, -30, -40,  10, "below threshold + 600" },
    { 2000, -30, -10,  30, "ball at x -10" },
    { 2000, -30, -18,  60, "ball at x -18" },
    { 2000, -24, -21,  80, "agent at -24, ball 3 m ahead" },
    { 2000, -25, -22,  80, "agent at -25 exactly" },
    { 2000, -24, -21.5, 100, "ball less than 3 m ahead" },
    { 2000, -26, -20, 100, "agent behind x -25" },
  };
  for( const Case &c : cases )
  {
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, VecPosition( c.dAgentX, 0 ) );
    wm( ).agentRecord( ).setStamina( Stamina( c.dStamina, 1.0, 1.0 ) );
    // The ball lies 10 m to the side, so the 3 m ahead in the table is a difference in x and not
    // the distance between agent and ball.
    placeBall( VecPosition( c.dBallX, 10 ) );
    EXPECT_NEAR( c.dExpected,
                 sta.adjustDashPowerForPositionDefender( dash( 100 ) ).dPower,
                 EPS ) << c.strWhy;
  }
  // Any command type is scaled.
  wm( ).agentRecord( ).setStamina( Stamina( 1700, 1.0, 1.0 ) );
  // Stamina 1700 is under the 1800 limit, so the factor is 0.1 wherever the ball is, and the kick
  // drops from 50 to 5.
  EXPECT_NEAR( 50.0 * 0.1, sta.adjustDashPowerForPositionDefender(
                             SoccerCommand( CMD_KICK, 50.0, 0.0 ) ).dPower,
               EPS );
}

TEST_F( AdjuststaminaTest, InterceptRatioTable )
{
  // These ratios come from savings, not from the fixed factors of adjustDashPowerForIntercept, and
  // the two differ: stamina 3000 with a distant ball is cut here but left alone there. At 18 m the
  // result is (45 - 10) / 100 = 0.35. With low stamina, near the ball and recovery 0.2, the 9
  // units regained are less than the saving of 10, so all 9 are spent: 0.09. Beyond 10 m even a
  // cheap dash is reduced.
  struct Case
  {
    double dStamina, dBallDist, dRecovery, dPower, dExpected;
    const char *strWhy;
  };
  const Case cases[] =
  {
    { 3000, 17, 1.0, 100, 1.0,  "high stamina, ball within 18 m" },
    { 3000, 18, 1.0, 100, 0.35, "high stamina, ball at 18 m" },
    { 3000, 30, 1.0,  30, 1.0,  "high stamina, cheap dash" },
    { 2000, 11, 1.0, 100, 1.0,  "middle stamina, ball within 12 m" },
    { 2000, 13, 1.0, 100, 0.35, "middle stamina, ball beyond 12 m" },
    { 1000,  5, 1.0, 100, 0.35, "low stamina, near: saves 10" },
    { 1000,  5, 1.0,  30, 1.0,  "low stamina, near, cheap dash" },
    { 1000,  5, 0.2, 100, 0.09, "low stamina, near, recovery 9" },
    { 1000, 15, 0.3, 100, 0.28, "low stamina, middle distance, recovery 13.5" },
    { 1000, 18, 0.3, 100, 0.0,  "low stamina, far, recovery 13.5" },
    { 1000, 15, 1.0,  20, 0.6,  "low stamina, beyond 10 m, cheap dash" },
    { 1000, 15, 1.0, 100, 0.3,  "low stamina, beyond 10 m: saves 15" },
  };
  for( const Case &c : cases )
  {
    setSituation( c.dStamina, c.dBallDist, c.dRecovery );
    EXPECT_NEAR( c.dExpected,
                 sta.adjustDashPowerForInterceptCalculate( dash( c.dPower ) ),
                 EPS ) << c.strWhy;
  }
}

TEST_F( AdjuststaminaTest, PositionDefenderRatioTable )
{
  // The saving grows as stamina falls: 5, 10, then 15, giving 0.4, 0.35 and 0.3 for a cost of 100.
  // A ball far enough back lifts the limit in the high and middle bands, and the middle band needs
  // it deeper, at -22 rather than -11. Recovery 0.3 regains 13.5, less than 15, so the fixed 0.2
  // applies.
  struct Case
  {
    double dStamina, dBallX, dRecovery, dPower, dExpected;
    const char *strWhy;
  };
  const Case cases[] =
  {
    { 3000, -11, 1.0, 100, 1.0,  "high stamina, ball deep in the own half" },
    { 3000,   0, 1.0, 100, 0.4,  "high stamina: saves 5" },
    { 3000,   0, 1.0,  40, 1.0,  "high stamina, cheap dash" },
    { 2000, -22, 1.0, 100, 1.0,  "middle stamina, ball behind x -21" },
    { 2000,   0, 1.0, 100, 0.35, "middle stamina: saves 10" },
    { 1000,   0, 1.0, 100, 0.3,  "low stamina: saves 15" },
    { 1000,   0, 1.0,  20, 1.0,  "low stamina, cheap dash" },
    { 1000,   0, 0.3, 100, 0.2,  "low stamina, recovery 13.5" },
  };
  for( const Case &c : cases )
  {
    wm( ).agentRecord( ).setStamina( Stamina( c.dStamina, 1.0,
                                              c.dRecovery ) );
    placeBall( VecPosition( c.dBallX, 0 ) );
    EXPECT_NEAR( c.dExpected, sta.adjustDashPowerForPositionDefenderCalculate(
                                dash( c.dPower ) ), EPS ) << c.strWhy;
  }
}

// The second argument is the stamina to gain per cycle: spending 35 while 45 comes back leaves 10.
// A saving of 0 allows the full 45, and a dash of 30 already saves more than 10, so it stays
// whole. The ratio is positive for a backward dash too; the direction remains in the sign of the
// power.
TEST_F( AdjuststaminaTest, RatioForASaving )
{
  setSituation( 2000, 10 );
  EXPECT_NEAR( 0.35, sta.calculateAdjustDashPowerRatio( dash( 100 ), 10 ),
               EPS );
  EXPECT_NEAR( 0.45, sta.calculateAdjustDashPowerRatio( dash( 100 ), 0 ),
               EPS );
  EXPECT_DOUBLE_EQ( 1.0, sta.calculateAdjustDashPowerRatio( dash( 30 ), 10 ) );
  // A backward dash of 50 costs 100.
  EXPECT_NEAR( 0.35, sta.calculateAdjustDashPowerRatio( dash( -50 ), 10 ),
               EPS );
}
