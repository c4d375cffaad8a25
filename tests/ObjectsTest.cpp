// Tests of the field object records and the stamina record.

#include "CaseNames.h"
#include "Objects.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
  // Tolerance for values that come out of arithmetic, where rounding can break exact equality.
  // Values that a setter merely stores are compared with EXPECT_EQ instead.
  const double EPS = 1e-9;

  // Takes the base class by reference, so the texts expected for a flag, a player and an agent
  // match only if show dispatches on the real type of the record.
  std::string dump( const Object &object )
  {
    std::ostringstream os;
    object.show( os );
    return os.str( );
  }
}

// ---------------------------------------------------------- confidence

struct ConfidenceCase
{
  // The second number of a Time counts steps while the clock stands still, so an age can grow
  // although the cycle stays the same.
  Time   timeSeen;
  Time   timeAsked;
  // One minus a hundredth of the age, but not below zero: seen at 50 and asked at 149 is an age of
  // 99, which gives 0.01.
  double dExpected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo( const ConfidenceCase &c, std::ostream *os )
{
  *os << "seen " << c.timeSeen << " asked " << c.timeAsked;
}

class ConfidenceTest : public ::testing::TestWithParam<ConfidenceCase> { };

// Only the time last seen is set on the ball: confidence has to follow from that time and the time
// asked, with no position needed.
TEST_P( ConfidenceTest, FallsByOneHundredthPerCycle )
{
  const ConfidenceCase &c = GetParam( );
  BallObject ball;
  ball.setTimeLastSeen( c.timeSeen );
  EXPECT_NEAR( c.dExpected, ball.getConfidence( c.timeAsked ), EPS );
}

// Ages 99 and 100 lie on both sides of the point where confidence runs out, and age 350 shows that
// it does not turn negative afterwards.
INSTANTIATE_TEST_SUITE_P( Ages, ConfidenceTest, ::testing::Values(
  ConfidenceCase{ Time( 50, 0 ), Time( 50, 0 ),  1.0 },
  ConfidenceCase{ Time( 50, 0 ), Time( 60, 0 ),  0.9 },
  ConfidenceCase{ Time( 50, 0 ), Time( 149, 0 ), 0.01 },
  ConfidenceCase{ Time( 50, 0 ), Time( 150, 0 ), 0.0 },
  ConfidenceCase{ Time( 50, 0 ), Time( 400, 0 ), 0.0 },
  // asked before it was seen
  ConfidenceCase{ Time( 50, 0 ), Time( 40, 0 ),  0.0 },
  // the clock stands still: every stopped step counts as a cycle
  ConfidenceCase{ Time( 50, 3 ), Time( 50, 5 ),  0.98 },
  ConfidenceCase{ Time( 50, 5 ), Time( 50, 3 ),  0.0 },
  // seen at cycle 0 is seen, not never
  ConfidenceCase{ Time( 0, 0 ),  Time( 10, 0 ),  0.9 } ),
  PrintedCaseName( ) );

TEST( ObjectConfidence, NeverSeenIsZeroAtAnyTime )
{
  PlayerObject player;
  // Cycle -1 equals the marker of a record never seen. By age alone it would give 1.0, and cycle 0
  // would give 0.99, so the marker has to be recognised before an age is computed.
  for( int iCycle : { -1, 0, 50, 6000 } )
    EXPECT_EQ( 0.0, player.getConfidence( Time( iCycle, 0 ) ) ) << iCycle;
}

// ----------------------------------------------------- stamina clipping

struct ClipCase
{
  const char *strName;
  // Setter and getter are held as member pointers so that one test body serves all three
  // quantities. A row must pair the two that belong to the same quantity.
  bool ( Stamina::*set )( double );
  double ( Stamina::*get )( ) const;
  double dValue;
  double dStored;
  // What the setter returns: true if the value was stored unchanged, false if it had to be
  // clipped. A value exactly on a limit counts as unchanged.
  bool   bResult;
};

void PrintTo( const ClipCase &c, std::ostream *os )
{
  *os << c.strName;
}

class StaminaClipTest : public ::testing::TestWithParam<ClipCase> { };

TEST_P( StaminaClipTest, StoresClippedValueAndReportsClipping )
{
  const ClipCase &c = GetParam( );
  // These start values differ from every stored value expected in the table, so a setter that
  // stored nothing would fail in each row.
  Stamina sta( 2000.0, 0.5, 0.5 );
  // The parentheses around sta.*c.set are required, because a function call binds tighter than the
  // .* operator.
  EXPECT_EQ( c.bResult, ( sta.*c.set )( c.dValue ) ) << c.strName;
  EXPECT_DOUBLE_EQ( c.dStored, ( sta.*c.get )( ) ) << c.strName;
}

// Stamina is limited only from below here, so 5000 is kept, while effort and recovery are held
// within 0 to 1. The rows with effort 1 and recovery 0 check that the limits themselves are
// accepted.
INSTANTIATE_TEST_SUITE_P( Setters, StaminaClipTest, ::testing::Values(
  ClipCase{ "stamina 5000", &Stamina::setStamina, &Stamina::getStamina,
            5000.0, 5000.0, true },
  ClipCase{ "stamina 0", &Stamina::setStamina, &Stamina::getStamina,
            0.0, 0.0, true },
  ClipCase{ "stamina -1", &Stamina::setStamina, &Stamina::getStamina,
            -1.0, 0.0, false },
  ClipCase{ "effort 1.2", &Stamina::setEffort, &Stamina::getEffort,
            1.2, 1.0, false },
  ClipCase{ "effort -0.1", &Stamina::setEffort, &Stamina::getEffort,
            -0.1, 0.0, false },
  ClipCase{ "effort 1", &Stamina::setEffort, &Stamina::getEffort,
            1.0, 1.0, true },
  ClipCase{ "effort 0.7", &Stamina::setEffort, &Stamina::getEffort,
            0.7, 0.7, true },
  ClipCase{ "recovery 1.5", &Stamina::setRecovery, &Stamina::getRecovery,
            1.5, 1.0, false },
  ClipCase{ "recovery -2", &Stamina::setRecovery, &Stamina::getRecovery,
            -2.0, 0.0, false },
  ClipCase{ "recovery 0", &Stamina::setRecovery, &Stamina::getRecovery,
            0.0, 0.0, true } ),
  PrintedCaseName( ) );

// A constructor has no return value to report clipping, so only the stored values can show it: -5
// becomes 0, 2 becomes 1 and -1 becomes 0.
TEST( StaminaRecord, ConstructorClipsEachValue )
{
  Stamina sta( -5.0, 2.0, -1.0 );
  EXPECT_EQ( 0.0, sta.getStamina( ) );
  EXPECT_EQ( 1.0, sta.getEffort( ) );
  EXPECT_EQ( 0.0, sta.getRecovery( ) );
}

struct TiredNessCase
{
  double     dStamina;
  TiredNessT expected;
};

void PrintTo( const TiredNessCase &c, std::ostream *os )
{
  *os << "stamina " << c.dStamina;
}

class TiredNessTest : public ::testing::TestWithParam<TiredNessCase> { };

// With recover_dec_thr 0.3 and stamina_max 4000 the classes start 1200
// above zero stamina; every bound is strict.
TEST_P( TiredNessTest, ClassOfStaminaAboveRecoveryThreshold )
{
  // Effort and recovery stay at 1.0 in all rows, so the class can change only with the stamina.
  Stamina sta( GetParam( ).dStamina, 1.0, 1.0 );
  EXPECT_EQ( GetParam( ).expected, sta.getTiredNess( 0.3, 4000.0 ) )
    << GetParam( ).dStamina;
}

// What counts is the stamina left above 0.3 * 4000 = 1200. 1299 leaves 99 and is terrible, 1300
// leaves 100 and is very bad; in the same way 1950 leaves 750 and 3450 leaves 2250, each the first
// value of its class.
INSTANTIATE_TEST_SUITE_P( Bounds, TiredNessTest, ::testing::Values(
  TiredNessCase{ 0.0,    TIREDNESS_TERRIBLE },
  TiredNessCase{ 1299.0, TIREDNESS_TERRIBLE },
  TiredNessCase{ 1300.0, TIREDNESS_VERY_BAD },
  TiredNessCase{ 1949.0, TIREDNESS_VERY_BAD },
  TiredNessCase{ 1950.0, TIREDNESS_BAD },
  TiredNessCase{ 2700.0, TIREDNESS_AVERAGE },
  TiredNessCase{ 3000.0, TIREDNESS_AVERAGE },
  TiredNessCase{ 3449.0, TIREDNESS_AVERAGE },
  TiredNessCase{ 3450.0, TIREDNESS_GOOD },
  TiredNessCase{ 4000.0, TIREDNESS_GOOD } ),
  PrintedCaseName( ) );

// ------------------------------------------------------ object records

TEST( ObjectRecords, NewRecordsHoldTheNeverMarkers )
{
  PlayerObject player;
  EXPECT_EQ( OBJECT_ILLEGAL, player.getType( ) );
  // Cycle -1 marks a time that was never set. Cycle 0 cannot serve for this, since something can
  // really be seen then.
  EXPECT_EQ( Time( -1, 0 ), player.getTimeLastSeen( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeGlobalPosition( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeRelativePosition( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeGlobalPosDerivedFromSee( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeGlobalVelocity( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeChangeInformation( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeGlobalAngles( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeRelativeAngles( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeTackle( ) );
  EXPECT_EQ( Time( -1, 0 ), player.getTimeGlobalArm( ) );
  // The origin is also an ordinary place on the field, so the value alone does not show that a
  // position is unset; its time of -1 does.
  EXPECT_EQ( VecPosition( 0, 0 ), player.getGlobalPosition( ) );
  EXPECT_EQ( VecPosition( 0, 0 ), player.getGlobalVelocity( ) );
  // Changes and angles have marker values of their own. They are constants copied into the record,
  // so exact comparison is right even for doubles.
  EXPECT_EQ( UnknownDoubleValue, player.getRelativeDistanceChange( ) );
  EXPECT_EQ( UnknownDoubleValue, player.getRelativeAngleChange( ) );
  EXPECT_EQ( UnknownAngleValue, player.getGlobalBodyAngle( ) );
  EXPECT_EQ( UnknownAngleValue, player.getGlobalNeckAngle( ) );
  EXPECT_EQ( UnknownAngleValue, player.getRelativeBodyAngle( ) );
  EXPECT_EQ( UnknownAngleValue, player.getRelativeNeckAngle( ) );
  EXPECT_FALSE( player.getIsKnownPlayer( ) );
  EXPECT_FALSE( player.getIsGoalie( ) );
  EXPECT_EQ( 0, player.getHeteroPlayerType( ) );
}

TEST( ObjectRecords, AgentStartsWithNormalHighViewAndFullStamina )
{
  // The stamina comes from the argument, while effort and recovery start at their upper limit of
  // 1.0.
  AgentObject agent( 3500.0 );
  EXPECT_EQ( VA_NORMAL, agent.getViewAngle( ) );
  EXPECT_EQ( VQ_HIGH, agent.getViewQuality( ) );
  EXPECT_EQ( 3500.0, agent.getStamina( ).getStamina( ) );
  EXPECT_EQ( 1.0, agent.getStamina( ).getEffort( ) );
  EXPECT_EQ( 1.0, agent.getStamina( ).getRecovery( ) );
  EXPECT_EQ( UnknownAngleValue, agent.getGlobalNeckAngle( ) );
  EXPECT_EQ( UnknownAngleValue, agent.getBodyAngleRelToNeck( ) );
  EXPECT_EQ( VecPosition( 0, 0 ), agent.getSpeedRelToNeck( ) );
  EXPECT_EQ( VecPosition( 0, 0 ), agent.getPositionDifference( ) );
}

TEST( ObjectRecords, RelativePositionFromPolarValues )
{
  FixedObject flag;
  // The angle is in degrees: distance 10 at 90 degrees gives x = 10 * cos 90 = 0 and y = 10 * sin
  // 90 = 10. The cosine is not exactly zero in floating point, hence the tolerance.
  flag.setRelativePosition( 10.0, 90.0, Time( 7, 0 ) );
  EXPECT_NEAR( 0.0, flag.getRelativePosition( ).getX( ), 1e-6 );
  EXPECT_NEAR( 10.0, flag.getRelativePosition( ).getY( ), 1e-6 );
  EXPECT_NEAR( 10.0, flag.getRelativeDistance( ), 1e-6 );
  EXPECT_NEAR( 90.0, flag.getRelativeAngle( ), 1e-6 );
  EXPECT_EQ( Time( 7, 0 ), flag.getTimeRelativePosition( ) );

  // The overload for a vector must replace the polar values too. The distance is sqrt(9 + 16) = 5,
  // and since both coordinates are negative the angle is 53.13 - 180 = -126.87; a plain arctangent
  // of y / x would give 53.13.
  flag.setRelativePosition( VecPosition( -3, -4 ), Time( 8, 1 ) );
  EXPECT_NEAR( 5.0, flag.getRelativeDistance( ), EPS );
  EXPECT_NEAR( -126.8698976, flag.getRelativeAngle( ), 1e-6 );
  EXPECT_EQ( Time( 8, 1 ), flag.getTimeRelativePosition( ) );
}

TEST( ObjectRecords, SettersStoreValueAndTheirTime )
{
  // Every setter gets a value and a time of its own, so a value or time written to the wrong field
  // shows up in the checks below.
  PlayerObject p;
  p.setGlobalPosition( VecPosition( 1, 2 ), Time( 10, 0 ) );
  p.setGlobalPositionLastSee( VecPosition( 3, 4 ), Time( 11, 0 ) );
  p.setRelativeDistanceChange( 0.5, Time( 12, 0 ) );
  // Distance change and angle change share one time field, as do the two global angles and the two
  // relative angles. The times 12, 14 and 16 are therefore replaced by 13, 15 and 17.
  p.setRelativeAngleChange( -2.0, Time( 13, 0 ) );
  p.setGlobalBodyAngle( 30.0, Time( 14, 0 ) );
  p.setGlobalNeckAngle( 60.0, Time( 15, 0 ) );
  p.setRelativeBodyAngle( -30.0, Time( 16, 0 ) );
  p.setRelativeNeckAngle( -60.0, Time( 17, 0 ) );
  p.setGlobalArm( 45.0, Time( 18, 0 ) );
  p.setTimeTackle( Time( 19, 0 ) );

  EXPECT_EQ( VecPosition( 1, 2 ), p.getGlobalPosition( ) );
  EXPECT_EQ( Time( 10, 0 ), p.getTimeGlobalPosition( ) );
  EXPECT_EQ( VecPosition( 3, 4 ), p.getGlobalPositionLastSee( ) );
  EXPECT_EQ( Time( 11, 0 ), p.getTimeGlobalPosDerivedFromSee( ) );
  EXPECT_EQ( 0.5, p.getRelativeDistanceChange( ) );
  EXPECT_EQ( -2.0, p.getRelativeAngleChange( ) );
  EXPECT_EQ( Time( 13, 0 ), p.getTimeChangeInformation( ) );  // the later
  EXPECT_EQ( 30.0, p.getGlobalBodyAngle( ) );
  EXPECT_EQ( 60.0, p.getGlobalNeckAngle( ) );
  EXPECT_EQ( Time( 15, 0 ), p.getTimeGlobalAngles( ) );
  EXPECT_EQ( -30.0, p.getRelativeBodyAngle( ) );
  EXPECT_EQ( -60.0, p.getRelativeNeckAngle( ) );
  EXPECT_EQ( Time( 17, 0 ), p.getTimeRelativeAngles( ) );
  EXPECT_EQ( 45.0, p.getGlobalArm( ) );
  EXPECT_EQ( Time( 18, 0 ), p.getTimeGlobalArm( ) );
  EXPECT_EQ( Time( 19, 0 ), p.getTimeTackle( ) );
}

TEST( ObjectRecords, TinyVelocityIsStoredAsZeroWithItsTime )
{
  BallObject ball;
  // A speed of 0.00007 is small enough to be stored as exactly zero, yet the time must still
  // advance, so that the ball counts as known to stand still rather than as not updated.
  ball.setGlobalVelocity( VecPosition( 0.00007, 0.0 ), Time( 20, 0 ) );
  EXPECT_EQ( VecPosition( 0, 0 ), ball.getGlobalVelocity( ) );
  EXPECT_EQ( Time( 20, 0 ), ball.getTimeGlobalVelocity( ) );
  EXPECT_EQ( 0.0, ball.getSpeed( ) );

  // A speed of sqrt(0.0003² + 0.0004²) = 0.0005 is already large enough to be kept unchanged.
  ball.setGlobalVelocity( VecPosition( 0.0003, 0.0004 ), Time( 21, 0 ) );
  EXPECT_EQ( VecPosition( 0.0003, 0.0004 ), ball.getGlobalVelocity( ) );
  EXPECT_NEAR( 0.0005, ball.getSpeed( ), EPS );
}

TEST( ObjectRecords, AgentNeckAngleDerivesBodyAngleAndKeepsAngleTime )
{
  AgentObject agent;
  // Gives the record an angle time of 5 and a body angle that the derived one must replace.
  agent.setGlobalBodyAngle( 0.0, Time( 5, 0 ) );
  agent.setBodyAngleRelToNeck( 30.0 );
  // The relative angle has to be set before this call, which derives the body angle from it: 170 +
  // 30 = 200, brought into the range around zero as -160. This form takes no time, so the angle
  // time stays at 5.
  agent.setGlobalNeckAngle( 170.0 );
  EXPECT_EQ( 170.0, agent.getGlobalNeckAngle( ) );
  EXPECT_NEAR( -160.0, agent.getGlobalBodyAngle( ), EPS );
  EXPECT_EQ( Time( 5, 0 ), agent.getTimeGlobalAngles( ) );

  // The player form with a time is still there and sets the time.
  agent.setGlobalNeckAngle( 10.0, Time( 6, 0 ) );
  // In C++ a function declared in a derived class hides base class overloads of the same name
  // unless a using declaration brings them in, so that the two-argument call compiles is part of
  // what is tested.
  EXPECT_EQ( Time( 6, 0 ), agent.getTimeGlobalAngles( ) );
}

TEST( ObjectRecords, AgentKeepsStaminaRecordAsGiven )
{
  AgentObject agent;
  // All three values lie within the limits of Stamina, so clipping cannot alter them and they must
  // come back exactly.
  Stamina sta( 1234.0, 0.8, 0.6 );
  agent.setStamina( sta );
  EXPECT_EQ( 1234.0, agent.getStamina( ).getStamina( ) );
  EXPECT_EQ( 0.8, agent.getStamina( ).getEffort( ) );
  EXPECT_EQ( 0.6, agent.getStamina( ).getRecovery( ) );
}

TEST( ObjectRecords, FixedObjectPositionFromFieldTable )
{
  FixedObject flag;
  // The position is looked up by type, so the type must be set first. The side decides the signs
  // of the coordinates, and y is half the second argument: 14.02 / 2 = 7.01.
  flag.setType( OBJECT_FLAG_G_L_T );
  VecPosition pos = flag.getGlobalPosition( SIDE_RIGHT, 14.02 );
  EXPECT_NEAR( 52.5, pos.getX( ), EPS );
  EXPECT_NEAR( 7.01, pos.getY( ), EPS );

  FixedObject line;
  line.setType( OBJECT_LINE_T );
  // The same line is turned by half a circle between the two sides: -90 + 180 = 90.
  EXPECT_NEAR( -90.0, line.getGlobalAngle( SIDE_LEFT ), EPS );
  EXPECT_NEAR( 90.0, line.getGlobalAngle( SIDE_RIGHT ), EPS );
}

// ----------------------------------------------------------- range test

struct RangeCase
{
  ObjectT objMin;
  ObjectT objMax;
  ObjectT obj;
  // Chooses how both teams are laid on one scale: teammates 1 to 11 followed by opponents 1 to 11,
  // or the other way round.
  bool    bTeammatesFirst;
  bool    bExpected;
};

// "t9" for teammate 9, "o2" for opponent 2.
std::string playerName( ObjectT obj )
{
  // The index counts from 0, hence the + 1. Whatever is not a teammate is written as an opponent,
  // so only player types may be passed.
  return ( SoccerTypes::isTeammate( obj ) ? "t" : "o" ) +
         std::to_string( SoccerTypes::getIndex( obj ) + 1 );
}

// The order of the teams belongs in the text, because the first two rows of the table differ in
// nothing else.
void PrintTo( const RangeCase &c, std::ostream *os )
{
  *os << playerName( c.obj ) << " in " << playerName( c.objMin ) << " to "
      << playerName( c.objMax )
      << ( c.bTeammatesFirst ? " teammates first" : " opponents first" );
}

class RangeTest : public ::testing::TestWithParam<RangeCase> { };

TEST_P( RangeTest, IdentityWithinRange )
{
  const RangeCase &c = GetParam( );
  PlayerObject player;
  // The ends are stored as given, without swapping or sorting; which of them comes first is
  // settled only when isInRange is told the order of the teams.
  player.setPossibleRange( c.objMin, c.objMax );
  EXPECT_EQ( c.objMin, player.getMinRange( ) );
  EXPECT_EQ( c.objMax, player.getMaxRange( ) );
  EXPECT_EQ( c.bExpected, player.isInRange( c.obj, c.bTeammatesFirst ) )
    << c.objMin << ".." << c.objMax << " " << c.obj;
}

// With teammates first, teammate 9 is place 9 and opponent 2 is place 13, so opponent 1 at 12 is
// inside and opponent 3 at 14 outside. With opponents first the same ends are 20 and 2, a range
// that holds nobody. Opponent 10 to teammate 2 is then 10 to 13, which leaves out teammate 3 at
// 14.
INSTANTIATE_TEST_SUITE_P( Scales, RangeTest, ::testing::Values(
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_1,
             true, true },
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_1,
             false, false },
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_3,
             true, false },
  // both ends belong to the range
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_9,
             true, true },
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_2,
             true, true },
  RangeCase{ OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_8,
             true, false },
  // opponents before teammates
  RangeCase{ OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_OPPONENT_11,
             false, true },
  RangeCase{ OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_1,
             false, true },
  RangeCase{ OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_3,
             false, false },
  RangeCase{ OBJECT_OPPONENT_1, OBJECT_OPPONENT_11, OBJECT_OPPONENT_5,
             false, true } ),
  PrintedCaseName( ) );

// ------------------------------------------------------------ text dumps

TEST( ObjectDumps, StaminaLine )
{
  std::ostringstream os;
  // The text is compared whole, including the single blank after "rec:" and the line end. The
  // default stream format prints 3000.0 as 3000.
  Stamina( 3000.0, 0.5, 1.0 ).show( os );
  EXPECT_EQ( "(sta:3000, eff:0.5, rec: 1)\n", os.str( ) );
}

TEST( ObjectDumps, FixedObjectLine )
{
  FixedObject flag;
  flag.setType( OBJECT_FLAG_C );
  flag.setRelativePosition( VecPosition( 3, 4 ), Time( 7, 0 ) );
  flag.setTimeLastSeen( Time( 7, 0 ) );
  std::ostringstream pos;
  // The coordinates are written by the vector's own output operator, so this test does not depend
  // on how a VecPosition is formatted. Distance 5 and angle 53.1301 follow from (3, 4), the angle
  // with the stream's default six significant digits.
  pos << VecPosition( 3, 4 );
  EXPECT_EQ( "(f c) rel(" + pos.str( ) + " r:5 phi:53.1301 t:(7,0)) seen:(7,0)\n",
             dump( flag ) );
}

TEST( ObjectDumps, PlayerLineUsesGivenTeamName )
{
  PlayerObject player;
  player.setType( OBJECT_TEAMMATE_4 );
  player.setGlobalPosition( VecPosition( 1, 2 ), Time( 9, 0 ) );
  player.setTimeLastSeen( Time( 9, 0 ) );
  player.setIsKnownPlayer( true );
  std::ostringstream os;
  player.show( "KVO", os );
  const std::string str = os.str( );
  // A find result of 0 means that the line begins with this text, whereas the next check only asks
  // that its text occurs somewhere.
  EXPECT_EQ( 0u, str.find( "(p KVO 4) conf: 1 pos: " ) ) << str;
  EXPECT_NE( std::string::npos, str.find( "known: 1 lastseen:(9,0)\n" ) ) << str;
  // Without a name given, show falls back to Team_L for a teammate.
  EXPECT_EQ( 0u, dump( player ).find( "(p Team_L 4)" ) ) << dump( player );
}

TEST( ObjectDumps, AgentLineEndsWithStamina )
{
  AgentObject agent( 4000.0 );
  agent.setType( OBJECT_TEAMMATE_7 );
  const std::string str = dump( agent );
  EXPECT_EQ( 0u, str.find( "(p Team_L 7) (global(" ) ) << str;
  const std::string strEnd = "(sta:4000, eff:1, rec: 1)\n";
  // Must be an ASSERT: with a shorter string the unsigned subtraction below would wrap round and
  // substr would throw.
  ASSERT_GE( str.size( ), strEnd.size( ) );
  EXPECT_EQ( strEnd, str.substr( str.size( ) - strEnd.size( ) ) ) << str;
}

TEST( ObjectDumps, LongTeamNameIsCutNotOverrun )
{
  PlayerObject player;
  player.setType( OBJECT_OPPONENT_11 );
  const std::string strLong( 1000, 'x' );
  std::ostringstream os;
  player.show( strLong.c_str( ), os );
  // Checks two things at once: the name is cut well short of its 1000 characters, and the rest of
  // the line still follows. If "conf:" were missing, find would return npos, which is far above
  // 300 and fails as well.
  EXPECT_LT( os.str( ).find( "conf:" ), 300u );
}
