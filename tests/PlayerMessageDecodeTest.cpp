// The decoder of teammates' say messages: the offside letter, the ball form
// (carried forward over the message's age) and the attacker form, with the
// texts the player's encoder writes, and messages that are malformed or of
// no form.

#include "WorldModelFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
  const double EPS = 1e-9;

  // The stored form of a said text: the hear message's closing quote and
  // bracket follow it.
  std::string stored( const std::string &strSaid )
  {
    return strSaid + "\")";
  }
}

class PlayerMessageDecodeTest : public WorldModelFixture
{
protected:
  PlayerMessageDecodeTest( )
  {
    setCurrentTime( 123 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
  }

  // Stores the said text as the listener does (sender 4) and decodes it.
  bool hear( const std::string &strSaid, int iCycleInMsg )
  {
    wm( ).storePlayerMessage( 4, stored( strSaid ).c_str( ), iCycleInMsg );
    return wm( ).processPlayerMessage( );
  }

  // The heard offside line: the offside x with and without it, while the
  // ball and the opponents keep the line without it at 0.
  double heardOffsideX( )
  {
    return wm( ).getOffsideX( true );
  }

  void expectPos( VecPosition expected, VecPosition actual,
                  const std::string &strWhat )
  {
    EXPECT_NEAR( expected.getX( ), actual.getX( ), EPS ) << strWhat;
    EXPECT_NEAR( expected.getY( ), actual.getY( ), EPS ) << strWhat;
  }
};

// ------------------------------------------------------------ ball form

TEST_F( PlayerMessageDecodeTest, BallMessageOfTheCurrentCycle )
{
  // Said in cycle 123 for the ball at (10.4, -5.6) with velocity
  // (1.0, -0.45) and an offside value of 20.3: "dt58283722".
  EXPECT_TRUE( hear( "dt58283722", 123 ) );
  expectPos( VecPosition( 10, -6 ), wm( ).getBallPos( ), "position" );
  expectPos( VecPosition( 1.0, -0.5 ), wm( ).getGlobalVelocity( OBJECT_BALL ),
             "velocity" );
  // Confidence 1 - 0 / 100 - 0.01: taken as seen one cycle ago.
  EXPECT_EQ( Time( 122, 0 ), wm( ).getTimeLastSeen( OBJECT_BALL ) );
  EXPECT_NEAR( 0.99, wm( ).getConfidence( OBJECT_BALL ), EPS );
  EXPECT_DOUBLE_EQ( 19.0, heardOffsideX( ) );
}

TEST_F( PlayerMessageDecodeTest, BallMessageTwoCyclesOld )
{
  // Said in cycle 121 (letter b) for the ball at (10, -6) with velocity
  // (1.0, 0): two cycles later it has rolled 1.0 + ball_decay.
  EXPECT_TRUE( hear( "bt58283727", 121 ) );
  const double dDecay = ss.getBallDecay( );
  expectPos( VecPosition( 10 + 1.0 + dDecay, -6 ), wm( ).getBallPos( ),
             "position" );
  expectPos( VecPosition( dDecay * dDecay, 0 ),
             wm( ).getGlobalVelocity( OBJECT_BALL ), "velocity" );
  EXPECT_NEAR( 0.97, wm( ).getConfidence( OBJECT_BALL ), EPS );
  EXPECT_EQ( Time( 120, 0 ), wm( ).getTimeLastSeen( OBJECT_BALL ) );
}

// The age of a ball message is the model's cycle minus the cycle the
// listener worked out from the hear; when the two clocks disagree it can
// be huge (the ball would be carried forward for that many cycles) or
// negative (a confidence above 1, a ball seen in the future).
TEST_F( PlayerMessageDecodeTest, BallMessageOfAnAgeTheModelCannotUseIsDropped )
{
  struct Case
  {
    const char *strWhat;
    int         iNow;
    int         iCycleInMsg;
    bool        bTaken;
  };
  const Case cases[] =
  {
    { "the oldest taken, 98 cycles", 1000, 902, true },
    { "99 cycles old", 1000, 901, false },
    { "a hear of cycle 0 in cycle 99990000", 99990000, 0, false },
    { "one cycle ahead", 123, 124, false },
    { "far ahead", 123, 99990000, false },
  };
  // The model's ball lies far from the agent and rolls otherwise than the
  // heard one, so that the heard ball would be taken.
  const VecPosition posModel( -40, 0 );
  for( const Case &c : cases )
  {
    makeWorldModel( );
    setCurrentTime( c.iNow );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    placeBall( posModel, 50, VecPosition( 1, 1 ) );
    EXPECT_TRUE( hear( "dt58283722", c.iCycleInMsg ) ) << c.strWhat;
    EXPECT_EQ( c.bTaken, wm( ).getBallPos( ).getDistanceTo( posModel ) > EPS )
      << c.strWhat;
    EXPECT_EQ( c.bTaken, wm( ).getTimeLastSeen( OBJECT_BALL ) != timeAgo( 50 ) )
      << c.strWhat;
    EXPECT_LE( wm( ).getTimeLastSeen( OBJECT_BALL ), wm( ).getCurrentTime( ) )
      << c.strWhat;
    EXPECT_GE( wm( ).getConfidence( OBJECT_BALL ), 0.0 ) << c.strWhat;
    EXPECT_LE( wm( ).getConfidence( OBJECT_BALL ), 1.0 ) << c.strWhat;
  }
}

TEST_F( PlayerMessageDecodeTest, NumbersOfTheBallForm )
{
  struct Case
  {
    const char *strSaid;
    VecPosition pos, vel;
  };
  const Case cases[] =
  {
    { "da00000000", VecPosition( -48, -34 ), VecPosition( -2.7, -2.7 ) },
    { "da99999999", VecPosition( 51, 65 ),   VecPosition( 7.2, 7.2 ) },
    { "da48342727", VecPosition( 0, 0 ),     VecPosition( 0, 0 ) },
    { "da50301945", VecPosition( 2, -4 ),    VecPosition( -0.8, 1.8 ) },
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    setCurrentTime( 123 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 30 ) );
    EXPECT_TRUE( hear( c.strSaid, 123 ) ) << c.strSaid;
    expectPos( c.pos, wm( ).getBallPos( ), c.strSaid );
    expectPos( c.vel, wm( ).getGlobalVelocity( OBJECT_BALL ), c.strSaid );
  }
}

TEST_F( PlayerMessageDecodeTest, WhenTheHeardBallIsTaken )
{
  struct Case
  {
    VecPosition posBall;     // the model's ball, seen 5 cycles ago
    VecPosition velBall;
    int         iChangeAge;  // cycles since its change information; -1 none
    bool        bTaken;
    const char *strWhy;
  };
  // Heard: the ball at (10, -6) with velocity (1.0, -0.5), age 0.
  const Case cases[] =
  {
    { VecPosition( 2, 0 ), VecPosition( 0, 0 ), -1, false,
      "seen and within visible_distance" },
    { VecPosition( 2.9, 0 ), VecPosition( 5, 5 ), 10, false,
      "within visible_distance, old change information" },
    { VecPosition( -30, 0 ), VecPosition( 0, 0 ), -1, true,
      "far, never any change information" },
    { VecPosition( -30, 0 ), VecPosition( 0, 0 ), 4, true,
      "far, change information 4 cycles old" },
    { VecPosition( -30, 0 ), VecPosition( 1, -0.5 ), 3, false,
      "far, change information 3 cycles old, same velocity" },
    { VecPosition( -30, 0 ), VecPosition( 1, 0 ), 1, true,
      "far, recent change information, velocity differs by 0.5" },
    { VecPosition( -30, 0 ), VecPosition( 1, -0.3 ), 1, false,
      "far, recent change information, velocity differs by 0.2" },
    { VecPosition( -30, 0 ), VecPosition( 1, 0 ), 0, false,
      "far, change information of this cycle" },
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    setCurrentTime( 123 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    placeBall( c.posBall, 5, c.velBall );
    if( c.iChangeAge >= 0 )
      wm( ).ballRecord( ).setTimeChangeInformation( timeAgo( c.iChangeAge ) );
    EXPECT_TRUE( hear( "dt58283722", 123 ) ) << c.strWhy;
    expectPos( c.bTaken ? VecPosition( 10, -6 ) : c.posBall,
               wm( ).getBallPos( ), c.strWhy );
    // The offside line is taken in every case.
    EXPECT_DOUBLE_EQ( 19.0, heardOffsideX( ) ) << c.strWhy;
  }
}

TEST_F( PlayerMessageDecodeTest, TextsOfOtherLengthsGiveOnlyTheOffsideLine )
{
  placeBall( VecPosition( -40, 0 ), 50 );
  const char *const texts[] =
  {
    "dt58283722xyz",   // a ball message followed by extra text
    "dt5828372",       // one character short
    "dt",              // nothing but the letters
  };
  for( const char *strSaid : texts )
  {
    EXPECT_TRUE( hear( strSaid, 123 ) ) << strSaid;
    expectPos( VecPosition( -40, 0 ), wm( ).getBallPos( ), strSaid );
    EXPECT_DOUBLE_EQ( 19.0, heardOffsideX( ) ) << strSaid;
  }
}

// ------------------------------------------------------- offside letter

TEST_F( PlayerMessageDecodeTest, OffsideLetters )
{
  placeBall( VecPosition( -40, 0 ), 50 );
  ASSERT_DOUBLE_EQ( 0.0, wm( ).getOffsideX( false ) );
  struct Case { char c; double dValue; };
  // 'Z' first, so that 'a' (0) shows as a change.
  const Case cases[] = { { 'Z', 51 }, { 'a', 0 }, { 'z', 25 }, { 'A', 26 },
                         { 'm', 12 }, { 'T', 45 } };
  for( const Case &c : cases )
  {
    const std::string strSaid = std::string( "d" ) + c.c;
    EXPECT_TRUE( hear( strSaid, 123 ) ) << strSaid;
    EXPECT_DOUBLE_EQ( c.dValue, heardOffsideX( ) ) << strSaid;
  }
}

TEST_F( PlayerMessageDecodeTest, OffsideLineDatesFromThePreviousCycle )
{
  placeBall( VecPosition( -40, 0 ), 50 );
  EXPECT_TRUE( hear( "dZ", 123 ) );
  setCurrentTime( 124 );
  EXPECT_DOUBLE_EQ( 51.0, heardOffsideX( ) );   // 2 cycles old
  setCurrentTime( 125 );
  EXPECT_DOUBLE_EQ( 0.0, heardOffsideX( ) );    // 3 cycles old
}

TEST_F( PlayerMessageDecodeTest, OffsideCharacterThatIsNoLetterChangesNothing )
{
  placeBall( VecPosition( -40, 0 ), 50 );
  EXPECT_TRUE( hear( "dZ", 123 ) );
  const char strChars[] = { '5', '#', '@', '[', '`', '{', ' ', '"',
                            '\x7f', '\xe9' };
  for( char c : strChars )
  {
    const std::string strSaid = std::string( "d" ) + c + "58283722";
    testing::internal::CaptureStderr( );
    EXPECT_FALSE( hear( strSaid, 123 ) ) << int( c );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( 0u, strErr.find( "(WorldModel::processPlayerMessage) " ) )
      << strErr;
    EXPECT_EQ( 1, std::count( strErr.begin( ), strErr.end( ), '\n' ) );
    expectPos( VecPosition( -40, 0 ), wm( ).getBallPos( ), strSaid );
    EXPECT_DOUBLE_EQ( 51.0, heardOffsideX( ) ) << int( c );
  }
}

// ------------------------------------------------------ malformed texts

TEST_F( PlayerMessageDecodeTest, BallMessageWithANonDigitChangesNothing )
{
  placeBall( VecPosition( -40, 0 ), 50 );
  EXPECT_TRUE( hear( "dZ", 123 ) );
  // The ball form is chosen by its first digit; each later digit position
  // gets a character that is no digit.
  const char strBad[] = { 'x', ' ', '-', '/', ':', '\xb5' };
  for( int iPos = 3; iPos <= 9; iPos++ )
    for( char c : strBad )
    {
      std::string strSaid = "dt58283722";
      strSaid[ iPos ] = c;
      testing::internal::CaptureStderr( );
      EXPECT_FALSE( hear( strSaid, 123 ) ) << iPos << " " << int( c );
      const std::string strErr = testing::internal::GetCapturedStderr( );
      EXPECT_EQ( 0u, strErr.find( "(WorldModel::processPlayerMessage) " ) )
        << strErr;
      expectPos( VecPosition( -40, 0 ), wm( ).getBallPos( ), strSaid );
      EXPECT_DOUBLE_EQ( 51.0, heardOffsideX( ) ) << iPos << " " << int( c );
    }
}

TEST_F( PlayerMessageDecodeTest, ReportLineShowsOnlyPrintableCharacters )
{
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( hear( std::string( "d\x01" "58\n283722" ), 123 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( 1, std::count( strErr.begin( ), strErr.end( ), '\n' ) );
  EXPECT_EQ( '\n', strErr.back( ) );
  for( std::size_t i = 0; i + 1 < strErr.size( ); i++ )
    EXPECT_TRUE( strErr[ i ] >= ' ' && strErr[ i ] <= '~' ) << i;
}

// -------------------------------------------------------- attacker form

TEST_F( PlayerMessageDecodeTest, AttackerMessage )
{
  // Said in cycle 45 with an offside value of 12.7 for opponent 9 at
  // (-38.5, -3.5): "fmi385 -35".
  setCurrentTime( 45 );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -30, 0 ) );
  placeBall( VecPosition( -40, 0 ), 50 );
  EXPECT_TRUE( hear( "fmi385 -35", 45 ) );
  expectPos( VecPosition( -38.5, -3.5 ),
             wm( ).getGlobalPosition( OBJECT_OPPONENT_9 ), "opponent 9" );
  EXPECT_TRUE( wm( ).isKnownPlayer( OBJECT_OPPONENT_9 ) );
  EXPECT_NEAR( 0.99, wm( ).getConfidence( OBJECT_OPPONENT_9 ), EPS );
  expectPos( VecPosition( 0, 0 ), wm( ).getGlobalVelocity( OBJECT_OPPONENT_9 ),
             "velocity" );
  EXPECT_DOUBLE_EQ( 12.0, heardOffsideX( ) );
  // The ball is left alone.
  expectPos( VecPosition( -40, 0 ), wm( ).getBallPos( ), "ball" );
}

TEST_F( PlayerMessageDecodeTest, AttackerLetters )
{
  struct Case
  {
    const char *strSaid;
    ObjectT     obj;         // OBJECT_ILLEGAL: no opponent taken
    VecPosition pos;
  };
  const Case cases[] =
  {
    { "fma385 -35", OBJECT_OPPONENT_1,  VecPosition( -38.5, -3.5 ) },
    { "fmk500 100", OBJECT_OPPONENT_11, VecPosition( -50.0, 10.0 ) },
    { "fmc215 -99", OBJECT_OPPONENT_3,  VecPosition( -21.5, -9.9 ) },
    { "fml385 -35", OBJECT_ILLEGAL,     VecPosition( ) },  // no 12th
    { "fmi3855-35", OBJECT_ILLEGAL,     VecPosition( ) },  // no blank
    { "fmi385 5",   OBJECT_ILLEGAL,     VecPosition( ) },  // 8 characters
  };
  for( const Case &c : cases )
  {
    makeWorldModel( );
    setCurrentTime( 45 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -30, 0 ) );
    placeBall( VecPosition( -40, 0 ), 50 );
    EXPECT_TRUE( hear( c.strSaid, 45 ) ) << c.strSaid;
    EXPECT_DOUBLE_EQ( 12.0, heardOffsideX( ) ) << c.strSaid;
    for( int i = 0; i < 11; i++ )
    {
      const ObjectT o = SoccerTypes::getOpponentObjectFromIndex( i );
      if( o == c.obj )
      {
        expectPos( c.pos, wm( ).getGlobalPosition( o ), c.strSaid );
        EXPECT_NEAR( 0.99, wm( ).getConfidence( o ), EPS ) << c.strSaid;
      }
      else
        EXPECT_EQ( 0.0, wm( ).getConfidence( o ) ) << c.strSaid << " " << i;
    }
  }
}

TEST_F( PlayerMessageDecodeTest, AttackerMessageWithoutTwoIntegersChangesNothing )
{
  setCurrentTime( 45 );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -30, 0 ) );
  placeBall( VecPosition( -40, 0 ), 50 );
  EXPECT_TRUE( hear( "fZ", 45 ) );
  const char *const texts[] =
  {
    "fmi3x5 -35", "fmi38  -35", "fmi385 -3x", "fmi385 --5", "fmi385 3-5",
    "fmi385 - 5", "fmi385 -  ", "fmi--- -35", "fmi385 \xb5\xb5\xb5",
  };
  for( const char *strSaid : texts )
  {
    testing::internal::CaptureStderr( );
    EXPECT_FALSE( hear( strSaid, 45 ) ) << strSaid;
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( 0u, strErr.find( "(WorldModel::processPlayerMessage) " ) )
      << strErr;
    EXPECT_EQ( 0.0, wm( ).getConfidence( OBJECT_OPPONENT_9 ) ) << strSaid;
    EXPECT_DOUBLE_EQ( 51.0, heardOffsideX( ) ) << strSaid;
  }
}
