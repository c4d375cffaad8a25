// The pass evaluation: the receivers' values and ranking, the logistic
// success rate, the interception counts of both sides and the three pass
// candidates with their kicks.

#include "Logger.h"
#include "SkillTestFixture.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace
{

class PassEvaluationTest : public SkillTestFixture
{
protected:
  void SetUp( ) override { newCycle( 300 ); }

  void TearDown( ) override { quietLog( ); }

  // The agent (by default the central midfielder) at pos facing along the
  // x axis, standing still, with the ball kickable in front of it.
  void setAgent( VecPosition pos, ObjectT obj = OBJECT_TEAMMATE_4 )
  {
    placeAgent( obj, SIDE_LEFT, pos, 0 );
    formations.setPlayerInFormation( SoccerTypes::getIndex( obj ) );
    wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0, 0 ),
                                            wm( ).getCurrentTime( ) );
    putBall( pos + VecPosition( 0.5, 0 ) );
  }

  void putBall( VecPosition pos )
  {
    placeBall( pos );
    wm( ).ballRecord( ).setRelativePosition(
      pos - wm( ).getAgentGlobalPosition( ), wm( ).getCurrentTime( ) );
  }

  // Another player at pos, last seen iAge cycles ago, facing along the x
  // axis, with its relative position as seen from the agent.
  void putPlayer( ObjectT obj, VecPosition pos, int iAge = 0,
                  bool bGoalie = false )
  {
    PlayerObject &p = placePlayer( obj, pos, iAge, bGoalie );
    p.setGlobalBodyAngle( 0, timeAgo( iAge ) );
    p.setGlobalNeckAngle( 0, timeAgo( iAge ) );
    p.setRelativePosition( pos - wm( ).getAgentGlobalPosition( ),
                           timeAgo( iAge ) );
  }

  double S( VecPosition pos ) { return player.getPosAttackSusceptibility( pos ); }

  std::vector<ObjectT> receivers( )
  {
    ObjectT obj[ 3 ];
    player.getPassObject( obj );
    return { obj[ 0 ], obj[ 1 ], obj[ 2 ] };
  }
};

// ------------------------------------------------------------ success rate

TEST_F( PassEvaluationTest, SuccessRateStaysInTheUnitIntervalForAnyCycles )
{
  setAgent( VecPosition( 0, 0 ) );
  const double inf = std::numeric_limits<double>::infinity( );
  const double nan = std::numeric_limits<double>::quiet_NaN( );
  const std::vector<double> cycles = { 0, 1, -1, 35, 100, 1e3, -1e3, 1e308,
                                       -1e308, inf, -inf, nan };
  for( double dOur : cycles )
    for( double dOpp : cycles )
    {
      const double dRate = player.getPassSuccessRate( dOur, dOpp );
      EXPECT_FALSE( std::isnan( dRate ) ) << dOur << " " << dOpp;
      EXPECT_GE( dRate, 0.0 ) << dOur << " " << dOpp;
      EXPECT_LE( dRate, 1.0 ) << dOur << " " << dOpp;
    }
  EXPECT_NEAR( 1.0, player.getPassSuccessRate( 0, 1e6 ), 1e-12 );
  EXPECT_NEAR( 0.0, player.getPassSuccessRate( 1e6, 0 ), 1e-12 );
}

TEST_F( PassEvaluationTest, SuccessRateBiasGrowsTowardTheirGoal )
{
  // equal cycles: the rate is 1 / (1 + e^bias)
  struct Case { VecPosition posBall; double dBias; };
  const Case cases[] = {
    { VecPosition( 0, 0 ), -1 },      { VecPosition( 32.5, 0 ), -1 },
    { VecPosition( 32.6, 0 ), -2 },   { VecPosition( 42.5, 0 ), -2 },
    { VecPosition( 42.6, 0 ), -3 },   // inside their penalty area
    { VecPosition( 42.6, 25 ), -2 },  // beside it
  };
  setAgent( VecPosition( 0, 0 ) );
  for( const Case &c : cases )
  {
    putBall( c.posBall );
    EXPECT_NEAR( 1.0 / ( 1.0 + std::exp( c.dBias ) ),
                 player.getPassSuccessRate( 5, 5 ), 1e-12 )
      << c.posBall;
  }
}

// ---------------------------------------------------------- receiver value

TEST_F( PassEvaluationTest, FreeReceiverAheadScoresAboveMarkedOrBehindOne )
{
  setAgent( VecPosition( -0.5, 0 ) );
  putPlayer( OBJECT_TEAMMATE_10, VecPosition( 15, 5 ) );   // free, ahead
  putPlayer( OBJECT_TEAMMATE_11, VecPosition( 15, -5 ) );  // marked
  putPlayer( OBJECT_TEAMMATE_3, VecPosition( -15, 5 ) );   // free, behind
  putPlayer( OBJECT_OPPONENT_5, VecPosition( 16.5, -5 ) );
  putPlayer( OBJECT_OPPONENT_6, VecPosition( 17.5, -5.2 ) );

  const double dFree   = player.getEvaluationOfCondition( OBJECT_TEAMMATE_10 );
  const double dBehind = player.getEvaluationOfCondition( OBJECT_TEAMMATE_3 );
  EXPECT_GT( dFree, dBehind );
  EXPECT_GT( dBehind, 0.0 );
  EXPECT_EQ( 0.0, player.getEvaluationOfCondition( OBJECT_TEAMMATE_11 ) );
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_TEAMMATE_10, OBJECT_TEAMMATE_3,
                                     OBJECT_ILLEGAL } ),
             receivers( ) );

  // one opponent in front of a receiver does not mark it
  putPlayer( OBJECT_OPPONENT_6, VecPosition( 30, 30 ) );
  EXPECT_NEAR( dFree, player.getEvaluationOfCondition( OBJECT_TEAMMATE_11 ),
               1e-9 );
}

TEST_F( PassEvaluationTest, ReceiverValueByDistanceAndAttackValue )
{
  // the ball on the centre line; value = logistic attack term + distance
  // term, 0 at the distance limits
  struct Case { VecPosition posBall, posRcv; bool bZero; };
  const Case cases[] = {
    { VecPosition( 0, 0 ), VecPosition( 20, 0 ), true },
    { VecPosition( 0, 0 ), VecPosition( 19.9, 0 ), false },
    { VecPosition( 0, 0 ), VecPosition( 4, 0 ), true },
    { VecPosition( 0, 0 ), VecPosition( 4.1, 0 ), false },
    { VecPosition( 25, 0 ), VecPosition( 42, 0 ), true },      // 17 m, penalty
    { VecPosition( 25, 0 ), VecPosition( 41.9, 0 ), false },
    { VecPosition( 15, 0 ), VecPosition( 30, 0 ), false },
  };
  setAgent( VecPosition( -10, 20 ) );
  for( const Case &c : cases )
  {
    putBall( c.posBall );
    putPlayer( OBJECT_TEAMMATE_9, c.posRcv );
    const double d = c.posBall.getDistanceTo( c.posRcv );
    const double dAttack =
      c.posRcv.getX( ) > 30
        ? 70 : 70 / ( 1 + std::exp( -10 * ( S( c.posRcv ) - S( c.posBall ) ) ) );
    const double dExpected =
      c.bZero ? 0.0 : dAttack + 30 * std::exp( -( d - 15 ) * ( d - 15 ) / 100 );
    EXPECT_NEAR( dExpected,
                 player.getEvaluationOfCondition( OBJECT_TEAMMATE_9 ), 1e-9 )
      << c.posBall << " " << c.posRcv;
  }

  // beyond x = 30 the attack term is full whatever the susceptibilities
  putBall( VecPosition( 15.1, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 30.1, 0 ) );
  EXPECT_NEAR( 100.0, player.getEvaluationOfCondition( OBJECT_TEAMMATE_9 ),
               1e-9 );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 30, 0 ) );
  EXPECT_LT( player.getEvaluationOfCondition( OBJECT_TEAMMATE_9 ), 90.0 );
}

// A receiver not clearly behind the offside line as the agent itself sees
// it is worth nothing: no line heard from a teammate raises it, and a
// defender not seen for a while counts where he may have stepped up to.
// While the agent knows fewer than two opponents in their half it has no
// line to go by.
TEST_F( PassEvaluationTest, ReceiverBeyondTheOffsideLineIsWorthNothing )
{
  struct Case
  {
    const char *strName;
    VecPosition posRcv;
    double      dDefenderX;   // the two defenders' x, 0 for none
    int         iDefenderAge;
    double      dHeardLineX;  // 0: none heard
    bool        bValued;
  };
  const Case cases[] = {
    { "1 m behind the defenders", VecPosition( 14, 3 ), 15, 0, 0, true },
    { "1 m beyond the defenders", VecPosition( 16, 3 ), 15, 0, 0, false },
    { "behind defenders seen 10 cycles ago, who may have stepped up",
      VecPosition( 18, 3 ), 21, 10, 0, false },
    { "behind defenders seen now", VecPosition( 18, 3 ), 21, 0, 0, true },
    { "a line heard far ahead", VecPosition( 16, 3 ), 15, 0, 48, false },
    { "only the goalkeeper known in their half", VecPosition( 16, 3 ), 0, 0,
      0, true },
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    setCurrentTime( 300 );
    setSeeAtCurrentTime( );
    wm( ).setPlayMode( PM_PLAY_ON );
    setAgent( VecPosition( -0.5, 0 ) );
    putPlayer( OBJECT_OPPONENT_1, VecPosition( 51, 0 ), 0, true );
    if( c.dDefenderX > 0 )
    {
      putPlayer( OBJECT_OPPONENT_2, VecPosition( c.dDefenderX, 10 ),
                 c.iDefenderAge );
      putPlayer( OBJECT_OPPONENT_3, VecPosition( c.dDefenderX, -10 ),
                 c.iDefenderAge );
    }
    if( c.dHeardLineX > 0 )
      wm( ).hearOffsideX( c.dHeardLineX );
    putPlayer( OBJECT_TEAMMATE_9, c.posRcv );
    const double dValue = player.getEvaluationOfCondition( OBJECT_TEAMMATE_9 );
    if( c.bValued )
      EXPECT_GT( dValue, 0.0 ) << c.strName;
    else
      EXPECT_EQ( 0.0, dValue ) << c.strName;
  }
}

TEST_F( PassEvaluationTest, RankingKeepsShirtOrderAndSkipsUnsuitablePlayers )
{
  setAgent( VecPosition( -0.5, 0 ) );
  // equal values: the lower shirt number first
  putPlayer( OBJECT_TEAMMATE_11, VecPosition( 15, -5 ) );
  putPlayer( OBJECT_TEAMMATE_10, VecPosition( 15, 5 ) );
  // never receivers: the goalkeeper, a teammate not seen for long, one whose
  // position is unknown, one seen too long ago for a pass
  putPlayer( OBJECT_TEAMMATE_1, VecPosition( 14, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 16, 0 ), 100 );
  putPlayer( OBJECT_TEAMMATE_8, VecPosition( UnknownDoubleValue,
                                             UnknownDoubleValue ) );
  putPlayer( OBJECT_TEAMMATE_7, VecPosition( 16, 2 ), 4 );   // 0.96
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_TEAMMATE_10, OBJECT_TEAMMATE_11,
                                     OBJECT_ILLEGAL } ),
             receivers( ) );
}

// ----------------------------------------------------- interception counts

TEST_F( PassEvaluationTest, PassTheOpponentsReachFirstHasLowRate )
{
  setAgent( VecPosition( -0.5, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 15, 0 ) );

  double        dRate = -1;
  SoccerCommand soc;
  EXPECT_TRUE( player.canDirectPassSuccess( OBJECT_TEAMMATE_9, 2.2, &dRate,
                                            soc ) );
  EXPECT_GT( dRate, 0.9 );
  EXPECT_NE( CMD_ILLEGAL, soc.commandType );

  putPlayer( OBJECT_OPPONENT_4, VecPosition( 6, 0.5 ) );
  EXPECT_FALSE( player.canDirectPassSuccess( OBJECT_TEAMMATE_9, 2.2, &dRate,
                                             soc ) );
  EXPECT_LT( dRate, 0.1 );
  ObjectT objOpp = OBJECT_ILLEGAL;
  EXPECT_LT( player.getPassOppMinimumInterceptionCycles( VecPosition( 15, 0 ),
                                                         2.2, &objOpp ),
             5.0 );
  EXPECT_EQ( OBJECT_OPPONENT_4, objOpp );
}

TEST_F( PassEvaluationTest, UnknownOrUnreachingOpponentsDoNotCount )
{
  // each alone: one at the unknown marker though "seen", one not seen for
  // 100 cycles on the pass line, one too far away to reach the ball within
  // the simulation's horizon
  struct Case { VecPosition pos; int iAge; };
  const Case cases[] = {
    { VecPosition( UnknownDoubleValue, UnknownDoubleValue ), 0 },
    { VecPosition( 7, 0 ), 100 },
    { VecPosition( -45, 30 ), 0 },
  };
  setAgent( VecPosition( -0.5, 0 ) );
  for( const Case &c : cases )
  {
    putPlayer( OBJECT_OPPONENT_4, c.pos, c.iAge );
    ObjectT objOpp = OBJECT_TEAMMATE_2;
    EXPECT_EQ( 35.0, player.getPassOppMinimumInterceptionCycles(
                       VecPosition( 15, 0 ), 2.2, &objOpp ) ) << c.pos;
    if( c.iAge > 0 || c.pos.getX( ) == UnknownDoubleValue )
    {
      EXPECT_EQ( OBJECT_ILLEGAL, objOpp ) << c.pos;
    }
  }
}

TEST_F( PassEvaluationTest, OurMinimumLeavesOutTheAgentAndOffsideTeammates )
{
  setAgent( VecPosition( -0.5, 0 ) );
  putPlayer( OBJECT_TEAMMATE_10, VecPosition( 14, 3 ) );
  ObjectT objOur = OBJECT_ILLEGAL;
  const double dCycles = player.getPassOurMinimumInterceptionCycles(
    VecPosition( 15, 0 ), 2.2, &objOur );
  EXPECT_EQ( OBJECT_TEAMMATE_10, objOur );
  EXPECT_LT( dCycles, 15.0 );
  EXPECT_GE( dCycles, 0.0 );

  // beyond their last defender (and the ball) the teammate is offside
  putPlayer( OBJECT_OPPONENT_1, VecPosition( 50, 0 ), 0, true );
  putPlayer( OBJECT_OPPONENT_2, VecPosition( 10, 10 ) );
  EXPECT_EQ( 100.0, player.getPassOurMinimumInterceptionCycles(
                      VecPosition( 15, 0 ), 2.2, &objOur ) );
}

// ------------------------------------------------------- pass candidates

TEST_F( PassEvaluationTest, NoReceiverGivesZeroAndLeavesTheCommand )
{
  setAgent( VecPosition( -0.5, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 40, 0 ) );   // too far
  for( int iNum : { 1, 2, 3, 0, 7 } )
  {
    SoccerCommand soc;
    EXPECT_EQ( 0.0, player.getPassEvaluateValue( iNum, MIDFIELDER, soc ) );
    EXPECT_EQ( CMD_ILLEGAL, soc.commandType ) << iNum;
  }
}

TEST_F( PassEvaluationTest, CandidatesFollowTheRankingWithTheirKicks )
{
  setAgent( VecPosition( -5.5, 0 ) );   // not broken out: factor 100
  putPlayer( OBJECT_TEAMMATE_10, VecPosition( 10, 5 ) );
  putPlayer( OBJECT_TEAMMATE_3, VecPosition( -15, 8 ) );

  SoccerCommand soc1, soc2, soc3;
  const double d1 = player.getPassEvaluateValue( 1, MIDFIELDER, soc1 );
  const double d2 = player.getPassEvaluateValue( 2, MIDFIELDER, soc2 );
  EXPECT_NEAR( 100 * S( VecPosition( 10, 5 ) ), d1, 1.0 );
  EXPECT_NEAR( 100 * S( VecPosition( -15, 8 ) ), d2, 1.0 );
  EXPECT_EQ( CMD_KICK, soc1.commandType );
  EXPECT_EQ( CMD_KICK, soc2.commandType );
  EXPECT_NE( soc1.dAngle, soc2.dAngle );
  EXPECT_EQ( 0.0, player.getPassEvaluateValue( 3, MIDFIELDER, soc3 ) );
  EXPECT_EQ( CMD_ILLEGAL, soc3.commandType );

  // an out-of-range number is the best receiver
  SoccerCommand socOther;
  EXPECT_EQ( d1, player.getPassEvaluateValue( 9, MIDFIELDER, socOther ) );
}

TEST_F( PassEvaluationTest, FactorByBreakOutWingAndGoalkeeper )
{
  struct Case { ObjectT objAgent; double xAgent; bool bGoalie; double dFactor; };
  const Case cases[] = {
    { OBJECT_TEAMMATE_4, -5.5, false, 100 },  // behind: not broken out
    { OBJECT_TEAMMATE_4, 9.5, false, 90 },    // broken out, no goalkeeper
    { OBJECT_TEAMMATE_4, 9.5, true, 75 },     // broken out, goalkeeper far
    { OBJECT_TEAMMATE_7, -5.5, true, 80 },    // the wing midfielder
    { OBJECT_TEAMMATE_7, -5.5, false, 90 },
  };
  for( const Case &c : cases )
  {
    setAgent( VecPosition( c.xAgent, 0 ), c.objAgent );
    const VecPosition posRcv( c.xAgent + 15.5, 4 );
    putPlayer( OBJECT_TEAMMATE_10, posRcv );
    // a goalkeeper not seen for 100 cycles is not known
    putPlayer( OBJECT_OPPONENT_1, VecPosition( 51, 0 ), c.bGoalie ? 0 : 100,
               true );
    SoccerCommand soc;
    EXPECT_NEAR( c.dFactor * S( posRcv ),
                 player.getPassEvaluateValue( 1, MIDFIELDER, soc ), 0.5 )
      << c.objAgent << " " << c.xAgent << " " << c.bGoalie;
  }
}

TEST_F( PassEvaluationTest, LeadingPassBeatsABlockedDirectPassToAForward )
{
  // the opponent blocks the direct pass; a teammate seen too long ago to be
  // a receiver (0.95) waits 30 degrees off the pass, where the leading pass
  // goes; a deep defender keeps both onside
  setAgent( VecPosition( -0.5, 0 ) );
  putPlayer( OBJECT_TEAMMATE_9, VecPosition( 15, 0 ) );
  putPlayer( OBJECT_OPPONENT_4, VecPosition( 7, 0 ) );
  putPlayer( OBJECT_OPPONENT_2, VecPosition( 35, 25 ) );
  putPlayer( OBJECT_TEAMMATE_10, VecPosition( 15, 30, POLAR ), 5 );

  double        dRate = 0;
  SoccerCommand socDirect;
  player.canDirectPassSuccess( OBJECT_TEAMMATE_9, 2.2, &dRate, socDirect );
  ASSERT_LT( dRate, 0.9 );

  SoccerCommand soc;
  const double dValue = player.getPassEvaluateValue( 1, MIDFIELDER, soc );
  EXPECT_GT( dValue, 100 * S( VecPosition( 15, 0 ) ) * dRate + 1.0 );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  EXPECT_NE( socDirect.dAngle, soc.dAngle );
}

}  // namespace
