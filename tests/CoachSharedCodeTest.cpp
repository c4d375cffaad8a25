// The coach's variants of the shared code: referee decoding, command
// texts, play-mode predicates, strategic positions, body-sense statistics,
// the decoding of the stored messages, the interception estimate and the
// cone count.

#include "CoachHarness.h"

#include <cmath>

// ------------------------------------------------------ referee, commands

TEST( CoachSoccerTypesTest, CatchFaultIsReadAsBackPass )
{
  struct RefCase { const char *str; RefereeMessageT rm; };
  // "catch_fault" and "back_pass" must give the same two values, so callers handle one kind of
  // message. The row without a side letter guards against a side being assumed when the text names
  // none.
  const RefCase cases[] =
  {
    { "catch_fault_l", REFC_BACK_PASS_LEFT },
    { "catch_fault_r", REFC_BACK_PASS_RIGHT },
    { "corner_kick_l", REFC_CORNER_KICK_LEFT },
    { "corner_kick_r", REFC_CORNER_KICK_RIGHT },
    { "back_pass_l",   REFC_BACK_PASS_LEFT },
    { "catch_fault",   REFC_ILLEGAL },  // no side letter
  };
  for( const RefCase &c : cases )
    EXPECT_EQ( c.rm, SoccerTypes::getRefereeMessageFromStr( c.str ) ) << c.str;
}

// The constructor has to store a number as given, even one out of range; the bounds are applied
// when the text is built. A dash of 150 therefore still reads 150 in dPower, while
// getCommandString returns false and leaves an empty string.
TEST( CoachSoccerTypesTest, CommandNumbersAreKeptAndRefusedInTheText )
{
  ServerSettings ss;
  // the texts check the server's bounds: power within [minpower,
  // maxpower], the neck turn within [minneckmoment, maxneckmoment]
  struct NumberCase
  {
    CommandT    com;
    double      d1, d2;
    bool        bPower;   // d1 is the power, else the angle
    const char *strText;  // empty: refused
  };
  // Both ends of the power range are exceeded once, 150 above and -130 below. The neck turns of
  // 120 and -95 lie beyond 90 degrees to either side and must still pass, while 200 is refused, so
  // the neck has bounds of its own.
  const NumberCase cases[] =
  {
    { CMD_DASH, 150, UnknownDoubleValue, true, "" },
    { CMD_DASH, -130, UnknownDoubleValue, true, "" },
    { CMD_TACKLE, 120, UnknownDoubleValue, true, "" },
    { CMD_KICK, 110, 30, true, "" },
    { CMD_TURNNECK, 120, UnknownDoubleValue, false, "(turn_neck 120)" },
    { CMD_TURNNECK, -95, UnknownDoubleValue, false, "(turn_neck -95)" },
    { CMD_TURNNECK, 200, UnknownDoubleValue, false, "" },
  };
  for( const NumberCase &c : cases )
  {
    SoccerCommand soc( c.com, c.d1, c.d2 );
    EXPECT_DOUBLE_EQ( c.d1, c.bPower ? soc.dPower : soc.dAngle ) << c.com;
    char str[MAX_COMMAND_STR];
    // The capture keeps the messages of the refused rows out of the test output; their wording is
    // not compared here.
    testing::internal::CaptureStderr( );
    // The return value and the text must agree: true goes with a non-empty text, false with an
    // empty one.
    EXPECT_EQ( c.strText[0] != '\0', soc.getCommandString( str, &ss ) )
      << c.com << " " << c.d1;
    testing::internal::GetCapturedStderr( );
    EXPECT_STREQ( c.strText, str ) << c.com << " " << c.d1;
  }
}

TEST( CoachSoccerTypesTest, UnknownCommandGivesNoText )
{
  ServerSettings ss;
  SoccerCommand  soc( CMD_DASH, 10 );
  // The type is overwritten after construction, so the command still holds a valid power of 10 and
  // the refusal can come from the type alone.
  soc.commandType = CMD_MAX_COMMANDS;
  char str[MAX_COMMAND_STR];
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( soc.getCommandString( str, &ss ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( "(ActHandler::makeCommandString) Unkown command!\n", strErr );
  // str is not initialised above, so this also shows that a refused command writes the terminating
  // zero itself.
  EXPECT_STREQ( "", str );
}

// The angle limits are inclusive: 180 and -180 pass, -181 does not. A negative distance switches
// pointing off and is decided before the angle is looked at, which is why -1 with 500 degrees
// gives "(pointto off)" and no refusal.
TEST( CoachSoccerTypesTest, PointToOutsideTheMomentsIsRefused )
{
  ServerSettings ss;
  struct PointCase { double dDist; double dDir; const char *strText; };
  const PointCase cases[] =
  {
    { 10, 45, "(pointto 10.00 45.00)" },
    { 10, 180, "(pointto 10.00 180.00)" },
    { 10, -180, "(pointto 10.00 -180.00)" },
    { 10, 200, "" },
    { 10, -181, "" },
    { -1, 500, "(pointto off)" },
  };
  for( const PointCase &c : cases )
  {
    SoccerCommand soc( CMD_POINTTO, c.dDist, c.dDir );
    char str[MAX_COMMAND_STR];
    testing::internal::CaptureStderr( );
    const bool bOk = soc.getCommandString( str, &ss );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.strText[0] != '\0', bOk ) << c.dDir;
    EXPECT_STREQ( c.strText, str ) << c.dDir;
    if( !bOk )
    {
      // The expected message is built with the same %f format, so the row with 200 must report
      // "10.000000 or 200.000000".
      char strExpected[128];
      std::snprintf( strExpected, sizeof( strExpected ),
                     "(SoccerCommand::makePointToCommand) arg %f or %f is "
                     "wrong\n", c.dDist, c.dDir );
      EXPECT_EQ( strExpected, strErr );
      EXPECT_DOUBLE_EQ( c.dDir, soc.dY );  // not set to 0
    }
  }
}

// --------------------------------------------------- world-model variants

class CoachWorldModelTest : public CoachWorldModelFixture
{
};

// The cycle numbers start at -1, which no real cycle has, whereas the counters and averages start
// at 0 because later body senses add to them.
TEST_F( CoachWorldModelTest, AddedFieldsStartCleared )
{
  EXPECT_EQ( DT_NONE, wm.lastDecision( ) );
  EXPECT_EQ( -1, wm.lastDribbleCycle( ) );
  EXPECT_EQ( -1, wm.lastDecisionCycle( ) );
  EXPECT_EQ( 0, wm.getConfidenceBallCycles( ) );
  EXPECT_EQ( 0, wm.getConfidenceBallCount( ) );
  EXPECT_EQ( 0, wm.getConfidenceFastestToMeCount( ) );
  EXPECT_DOUBLE_EQ( 0, wm.getStaminaAverage( ) );
  EXPECT_DOUBLE_EQ( 0, wm.getVelAverage( ) );
  EXPECT_TRUE( wm.getHearPlayerMessageSender( ).empty( ) );
  EXPECT_TRUE( wm.getCycleInHearPlayerMessage( ).empty( ) );
}

// Goals belong to the modes before a kick-off too. The mode passed as argument is checked while
// the previous row's mode is still stored: PM_PLAY_ON is asked about while PM_GOAL_RIGHT is set,
// so an overload that ignored its argument would fail there.
TEST_F( CoachWorldModelTest, KickOffsCountAsBeforeKickOff )
{
  struct ModeCase { PlayModeT pm; bool bBefore; };
  const ModeCase cases[] =
  {
    { PM_BEFORE_KICK_OFF, true }, { PM_KICK_OFF_LEFT, true },
    { PM_KICK_OFF_RIGHT, true },  { PM_GOAL_LEFT, true },
    { PM_GOAL_RIGHT, true },      { PM_PLAY_ON, false },
    { PM_FREE_KICK_LEFT, false }, { PM_KICK_IN_RIGHT, false },
  };
  for( const ModeCase &c : cases )
  {
    EXPECT_EQ( c.bBefore, wm.isBeforeKickOff( c.pm ) ) << c.pm;
    wm.setPlayMode( c.pm );
    EXPECT_EQ( c.bBefore, wm.isBeforeKickOff( ) ) << c.pm;
  }
}

// Two balls with the same y, one at x -40 and one at x -21, are compared. Equal results mean that
// the deep ball is treated like the one further up; different results mean that the position still
// follows the real ball.
TEST_F( CoachWorldModelTest, OwnFreeKickMovesUpOnlyFromThePenaltyArea )
{
  wm.setPlayMode( PM_FREE_KICK_LEFT );
  placeAgent( VecPosition( -30, 0 ), 0 );
  const int iPlace = 8;  // a forward that follows the ball
  // The ball has to be placed before each query, since the strategic position is computed from the
  // ball in the world model.
  auto strategic = [&]( VecPosition posBall )
  {
    placeBall( posBall );
    return wm.getStrategicPosition( iPlace, FT_433_OFFENSIVE );
  };
  struct FreeKickCase { double dY; bool bMovedUp; };
  // The rows bracket the sideways limit between 20.1 and 20.2 m from the middle; a negative y
  // within it must count as well, so the limit applies to the absolute value.
  const FreeKickCase cases[] =
  {
    { 0, true }, { 10, true }, { -20.1, true }, { 20.2, false },
    { -25, false },
  };
  for( const FreeKickCase &c : cases )
  {
    const VecPosition posDeep  = strategic( VecPosition( -40, c.dY ) );
    const VecPosition posMoved = strategic( VecPosition( -21, c.dY ) );
    if( c.bMovedUp )
      EXPECT_TRUE( posDeep == posMoved ) << c.dY << " " << posDeep;
    else
      EXPECT_FALSE( posDeep == posMoved ) << c.dY << " " << posDeep;
  }
}

namespace
{
  // Only stamina and speed vary. The cycle in the text stays 100 even where a test sets a later
  // time, and the remaining fields are filled in so that the message has the full form of a body
  // sense.
  std::string senseBody( double dStamina, double dSpeed )
  {
    char str[512];
    std::snprintf( str, sizeof( str ),
                   "(sense_body 100 (view_mode high normal) (stamina %f 1) "
                   "(speed %f 0) (head_angle 0) (kick 0) (dash 0) (turn 0) "
                   "(say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0) "
                   "(arm (movable 0) (expires 0) (target 0 0) (count 0)) "
                   "(focus (target none) (count 0)) (tackle (expires 0) "
                   "(count 0)))", dStamina, dSpeed );
    return str;
  }
}

// The rows share one world model and the counts add up, so their order matters. After the first
// three rows the counts are 3, 2 and 1; the fourth raises the cycles to 4 and leaves the others
// alone. A ball at confidence 1.0 goes into the third count and not into the second.
TEST_F( CoachWorldModelTest, BodySenseCountsHowWellTheBallIsSeen )
{
  struct StatCase
  {
    double dBallDist;
    int    iBallAge;     // confidence 1 - age / 100
    int    iStopped;     // the clock stands still
    int    iCycles, iSeen, iSeenNow;  // the counts afterwards
  };
  const StatCase cases[] =
  {
    { 10, 0, 0, 1, 0, 1 },    // seen now: 1.0
    { 10, 2, 0, 2, 1, 1 },    // 0.98
    { 10, 4, 0, 3, 2, 1 },    // 0.96
    { 10, 5, 0, 4, 2, 1 },    // 0.95: far but not counted as seen
    { 0.5, 0, 0, 4, 2, 1 },   // within the kick range
    { 10, 0, 1, 4, 2, 1 },    // the clock stands still
  };
  for( const StatCase &c : cases )
  {
    // The first five rows all set time 100 with the clock running, so what is counted is the body
    // sense and not a change of cycle.
    setTime( 100, c.iStopped );
    placeAgent( VecPosition( 0, 0 ), 0 );
    placeBall( VecPosition( c.dBallDist, 0 ), c.iBallAge );
    wm.processSense( senseBody( 4000, 0 ).c_str( ) );
    EXPECT_EQ( c.iCycles, wm.getConfidenceBallCycles( ) ) << c.iBallAge;
    EXPECT_EQ( c.iSeen, wm.getConfidenceBallCount( ) ) << c.iBallAge;
    EXPECT_EQ( c.iSeenNow, wm.getConfidenceFastestToMeCount( ) ) << c.iBallAge;
  }
}

// The stamina is a running mean: 4000, 3500, 3500 and 3000 after the four messages. The speed is a
// running sum that is not divided by the number of messages.
TEST_F( CoachWorldModelTest, BodySenseAveragesStaminaAndAddsSpeed )
{
  const double dStamina[] = { 4000, 3000, 3500, 1500 };
  const double dSpeed[]   = { 0.4, 0.2, 0.0, 1.0 };
  double dSumStamina = 0, dSumSpeed = 0;
  for( int i = 0; i < 4; i++ )
  {
    setTime( 100 + i );
    wm.processSense( senseBody( dStamina[i], dSpeed[i] ).c_str( ) );
    dSumStamina += dStamina[i];
    // Each sensed speed is divided by the player decay before it is added, which undoes one cycle
    // of slowing down. The speed of 0 in the third message leaves the sum as it was.
    dSumSpeed   += dSpeed[i] / wm.getPlayerDecay( OBJECT_TEAMMATE_6 );
    EXPECT_NEAR( dSumStamina / ( i + 1 ), wm.getStaminaAverage( ), 1e-9 );
    EXPECT_NEAR( dSumSpeed, wm.getVelAverage( ), 1e-9 );
    EXPECT_DOUBLE_EQ( dStamina[i], wm.staminaCurrent( ) );
  }
}

TEST_F( CoachWorldModelTest, StoredMessageOfTheFirstSenderIsDecoded )
{
  // nothing stored: nothing decoded
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( wm.processPlayerMessage( ) );
  EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );

  // the first sender's text is the one decoded (here one that is no
  // teammate message, which is reported)
  ASSERT_TRUE( wm.storePlayerMessage( 4, "a??first", 99 ) );
  // The second message has the smaller last number, 98 against 99, so a choice by that number
  // would pick the wrong one.
  ASSERT_TRUE( wm.storePlayerMessage( 7, "j??second", 98 ) );
  testing::internal::CaptureStderr( );
  wm.processPlayerMessage( );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  // The report on stderr quotes the text, and that is how the test tells which of the two messages
  // was decoded.
  EXPECT_NE( std::string::npos, strErr.find( "first" ) ) << strErr;
  EXPECT_EQ( std::string::npos, strErr.find( "second" ) ) << strErr;
}

// ------------------------------------------------------------ interception

TEST_F( CoachWorldModelTest, CyclesToInterceptAStillBallIsTheRunningTime )
{
  // The ball is no player that could run to itself, and -1 stands for "no time", as a real time
  // cannot be negative.
  EXPECT_DOUBLE_EQ( -1, wm.CyclesToIntercept( OBJECT_BALL,
                                              VecPosition( 1, 0 ) ) );
  const double dSpeed = ss.getPlayerSpeedMax( );
  struct StillCase { VecPosition posPlayer; VecPosition posBall; };
  // The distances are 10, about 11.18 and 5 m. The result is compared as a real number, not
  // rounded up to whole cycles.
  const StillCase cases[] =
  {
    { VecPosition( 0, 0 ), VecPosition( 10, 0 ) },
    { VecPosition( 0, 5 ), VecPosition( 10, 0 ) },
    { VecPosition( -3, -4 ), VecPosition( 0, 0 ) },
  };
  for( const StillCase &c : cases )
  {
    placeOpponent( 3, c.posPlayer );
    placeBall( c.posBall );
    VecPosition posIntercept;
    const double t = wm.CyclesToIntercept( OBJECT_OPPONENT_3,
                                           VecPosition( 0, 0 ),
                                           &posIntercept );
    EXPECT_NEAR( c.posPlayer.getDistanceTo( c.posBall ) / dSpeed, t, 1e-9 );
    EXPECT_NEAR( 0, posIntercept.getDistanceTo( c.posBall ), 1e-9 );
  }
}

// The time for a ball at rest serves as the yardstick: a ball coming closer must be reached
// sooner, one rolling away or crossing later.
TEST_F( CoachWorldModelTest, CyclesToInterceptFollowsAMovingBall )
{
  placeOpponent( 3, VecPosition( 0, 0 ) );
  placeBall( VecPosition( 10, 0 ) );
  const double tStill = wm.CyclesToIntercept( OBJECT_OPPONENT_3,
                                              VecPosition( 0, 0 ) );
  // The decay serves as the time constant of an exponential slowing. A ball with velocity v is
  // displaced by v * dTau * (1 - exp(-t / dTau)), so one leaving with speed 2 gets no further than
  // 2 * dTau from its start.
  const double dTau = ss.getBallDecay( );
  struct MovingCase { VecPosition vel; int iSign; };  // vs. the still ball
  const MovingCase cases[] =
  {
    { VecPosition( -2, 0 ), -1 }, { VecPosition( 2, 0 ), 1 },
    { VecPosition( 0, 3 ), 1 },
  };
  for( const MovingCase &c : cases )
  {
    VecPosition posIntercept;
    const double t = wm.CyclesToIntercept( OBJECT_OPPONENT_3, c.vel,
                                           &posIntercept );
    // A comparison with NaN is false, so without this check a NaN would pass as "sooner" in the
    // first row.
    EXPECT_TRUE( std::isfinite( t ) ) << c.vel;
    EXPECT_EQ( c.iSign, t > tStill ? 1 : -1 ) << c.vel;
    // the point given is where the ball is at the time found
    const VecPosition posAtT = VecPosition( 10, 0 ) +
      c.vel * ( dTau * ( 1.0 - std::exp( -t / dTau ) ) );
    EXPECT_NEAR( 0, posIntercept.getDistanceTo( posAtT ), 1e-9 ) << c.vel;
    // The position pointer is optional and must not influence the time.
    EXPECT_DOUBLE_EQ( t, wm.CyclesToIntercept( OBJECT_OPPONENT_3, c.vel ) );
  }
}

// --------------------------------------------------------------- cone

TEST_F( CoachWorldModelTest, ConeCountUsesTheAngleFromStart )
{
  // the half width of 0.1 is 0.1 * 180 / 3.14 = 5.7325 degrees
  const double dIn  = 10 * std::tan( 5.731 * M_PI / 180 );  // within
  // At x 10 the two points lie about 1.0036 and 1.0041 off the axis. A plain width of 0.1 * 10 = 1
  // would exclude both, and the exact pi would give 5.7296 degrees and exclude the inner one, so
  // the pair pins the factor with 3.14.
  const double dOut = 10 * std::tan( 5.734 * M_PI / 180 );  // outside
  struct ConeCase { int iNr; VecPosition pos; int iAge; bool bIn; };
  const ConeCase cases[] =
  {
    { 1, VecPosition( 10, 0.5 ), 0, true },
    { 2, VecPosition( 10, dIn ), 0, true },
    { 3, VecPosition( 10, dOut ), 0, false },
    { 4, VecPosition( 25, 0 ), 0, false },     // beyond the end
    { 5, VecPosition( -10, 0 ), 0, false },    // behind the start
    { 6, VecPosition( 5, 0 ), 20, false },     // confidence 0.8
    { 7, VecPosition( 19.9, -1.5 ), 0, true }, // wide, but within the angle
  };
  for( const ConeCase &c : cases )
    placeOpponent( c.iNr, c.pos, c.iAge );

  // One element more than there can be opponents, so that Our[iNr] exists even if all are listed;
  // the fill value shows which elements were written.
  ObjectT Our[WorldModel::MAX_OPPONENTS + 1];
  std::fill( std::begin( Our ), std::end( Our ), OBJECT_ILLEGAL );
  const int iNr = wm.getNrInSetInCone( OBJECT_SET_OPPONENTS, 0.1,
                                       VecPosition( 0, 0 ),
                                       VecPosition( 20, 0 ), Our );
  int iExpected = 0;
  for( const ConeCase &c : cases )
  {
    // The case numbers start at 1 like the shirt numbers, the index at 0.
    const ObjectT o = SoccerTypes::getOpponentObjectFromIndex( c.iNr - 1 );
    // The search covers just the first iNr elements and does not depend on the order in which the
    // opponents are listed.
    const bool bListed = std::find( Our, Our + iNr, o ) != Our + iNr;
    EXPECT_EQ( c.bIn, bListed ) << c.iNr;
    iExpected += c.bIn ? 1 : 0;
  }
  // Rows 1, 2 and 7 are inside, so the count must be 3; this also catches an object listed twice.
  EXPECT_EQ( iExpected, iNr );
  EXPECT_EQ( OBJECT_ILLEGAL, Our[iNr] );  // nothing written beyond
  // Without an array the function must still count and must not write.
  EXPECT_EQ( iNr, wm.getNrInSetInCone( OBJECT_SET_OPPONENTS, 0.1,
                                       VecPosition( 0, 0 ),
                                       VecPosition( 20, 0 ), nullptr ) );
}
