// The say messages: the exact texts of the ball form and the attacker form,
// their round trip through a teammate's decoder, the clamping of values
// outside the encodable range, and who speaks in which cycle.

#include "CaseNames.h"
#include "LoopbackPlayerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
}

// Checks the short texts a player says to its teammates, and when it may speak. The fixture starts
// a player, and each test first fixes cycle and shirt with setUpAgent, then places the ball and
// other players, then asks the player for a text or a decision. The ball form packs cycle, offside
// line, ball position and velocity into ten characters, and the attacker form carries cycle,
// offside line and at most one opponent. Round-trip tests feed a text into a second world model
// and compare what it decodes. The last tests run decideThisCycle, which joins the choice of
// speaker, the text and the time of the last message.
class SayMessagesTest : public LoopbackPlayerFixture
{
protected:
  // GoogleTest builds a new fixture object for each test, so every test gets a newly started
  // player.
  SayMessagesTest( ) { startPlayer( ); }

  // The agent as player iNr of the left side at pos in cycle iCycle.
  void setUpAgent( int iCycle, int iNr, VecPosition pos )
  {
    // The cycle is set before the agent is placed, and the tests place the ball and the other
    // players only after this call.
    setCurrentTime( iCycle );
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ),
                SIDE_LEFT, pos );
    // Both this call and the object lookup above count from zero, so shirt 7 is index 6. They must
    // name the same player, since the agent's number selects which form is said.
    formations.setPlayerInFormation( iNr - 1 );
  }

  std::string ballInfo( VecPosition pos, VecPosition vel, int iDiff )
  {
    // Sixteen bytes hold either form, the longest text expected here being 11 characters and the
    // terminator. Filling with X means that a text not ended by its maker shows up as a mismatch
    // instead of passing on zeros that happened to be there.
    char strMsg[16];
    std::memset( strMsg, 'X', sizeof( strMsg ) );
    // EXPECT is used because a fatal ASSERT returns without a value and so does not compile in a
    // function that returns a string.
    EXPECT_TRUE( player->makeBallInfo( pos, vel, iDiff, strMsg ) );
    return strMsg;
  }

  std::string attackerInfo( )
  {
    char strMsg[16];
    std::memset( strMsg, 'X', sizeof( strMsg ) );
    player->sayOppAttackerStatus( strMsg );
    return strMsg;
  }
};

// ------------------------------------------------------------ ball form

TEST_F( SayMessagesTest, BallOutOfReachIsSaidWithItsPositionAndVelocity )
{
  setUpAgent( 123, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 10.4, -5.6 ), 0, VecPosition( 1.0, -0.45 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 20.3, 0 ) );  // offside 20.3
  // Guards the set-up: the second letter is built from this value, so a wrong offside line would
  // otherwise look like an encoding error.
  ASSERT_NEAR( 20.3, wm( ).getOffsideX( false ), 1e-9 );

  char strMsg[16];
  ASSERT_TRUE( player->sayBallStatus( strMsg ) );
  // Cycle 123 ends in 3, giving d. Offside 20.3 less one is 19, giving t. The position is shifted
  // by 48 and 34: 10.4 becomes 58 and -5.6 becomes 28. The velocity is shifted by 2.7 and counted
  // in tenths: 1.0 becomes 37 and -0.45 gives 22.5, which rounds to the even 22.
  EXPECT_STREQ( "dt58283722", strMsg );
}

TEST_F( SayMessagesTest, KickableBallWithoutKickIsSaidAtRest )
{
  setUpAgent( 200, 7, VecPosition( 0, 0 ) );
  // The ball is given a velocity of (1, 1) so that the 27 27 expected below can only come from the
  // player replacing it with zero, not from the input.
  placeSeenBall( VecPosition( 0.5, 0 ), 0, VecPosition( 1.0, 1.0 ) );

  char strMsg[16];
  ASSERT_TRUE( player->sayBallStatus( strMsg ) );
  // x 0.5 + 48 rounds to 48 (even), y 34, velocity (0, 0) gives 27 27.
  EXPECT_STREQ( "aa48342727", strMsg );
}

struct BallFormCase
{
  const char *strName;
  double      dOffsideBallX;  // the world model's ball x: the offside value
  VecPosition pos;
  VecPosition vel;
  // Only the last digit of the cycle plus iDiff reaches the text, as a letter from a to j.
  int         iCycle;
  // Added to the cycle before its letter is chosen: cycle 129 with 1 gives 130, whose last digit 0
  // is a.
  int         iDiff;
  const char *strExpected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of BallFormCase. Without it a failing case would be printed as raw bytes.
void PrintTo( const BallFormCase &c, std::ostream *os )
{
  *os << c.strName;
}

class BallFormTest : public SayMessagesTest,
                     public ::testing::WithParamInterface<BallFormCase>
{
};

TEST_P( BallFormTest, EncodesEveryPosition )
{
  const BallFormCase &c = GetParam( );
  setUpAgent( c.iCycle, 7, VecPosition( 0, 0 ) );
  // This ball only sets the offside line, as no opponent is placed. The position and velocity to
  // encode go straight to makeBallInfo, so they can lie outside the field independently of the
  // world model.
  placeSeenBall( VecPosition( c.dOffsideBallX, 0 ) );
  EXPECT_EQ( c.strExpected, ballInfo( c.pos, c.vel, c.iDiff ) );
}

// Offside letters run from a to z for 0 to 25 and from A to Z for 26 to 51, after one is
// subtracted: 27.5 gives 26, an A, while 60 gives 59 and is held at Z. Each number is held within
// 00 to 99 so that it keeps two digits: x 52 would be 100 and becomes 99, x -50 would be -2 and
// becomes 00.
INSTANTIATE_TEST_SUITE_P(
  Values, BallFormTest,
  ::testing::Values(
    BallFormCase{ "example", 20.3, VecPosition( 10.4, -5.6 ),
                  VecPosition( 1.0, -0.45 ), 123, 0, "dt58283722" },
    BallFormCase{ "diff_one_wraps_the_cycle_letter", 20.3,
                  VecPosition( 10.4, -5.6 ), VecPosition( 1.0, -0.45 ), 129,
                  1, "at58283722" },
    BallFormCase{ "offside_60_is_Z", 60, VecPosition( 0, 0 ),
                  VecPosition( 0, 0 ), 5, 0, "fZ48342727" },
    BallFormCase{ "offside_26_is_A_after_the_minus_one", 27.5,
                  VecPosition( 0, 0 ), VecPosition( 0, 0 ), 5, 0,
                  "fA48342727" },
    BallFormCase{ "offside_0_gives_a", -20, VecPosition( 0, 0 ),
                  VecPosition( 0, 0 ), 5, 0, "fa48342727" },
    BallFormCase{ "x_minus_50_is_clamped_to_00", 0, VecPosition( -50, 0 ),
                  VecPosition( 0, 0 ), 0, 0, "aa00342727" },
    BallFormCase{ "x_52_is_clamped_to_99", 0, VecPosition( 52, 0 ),
                  VecPosition( 0, 0 ), 0, 0, "aa99342727" },
    BallFormCase{ "y_far_below_is_clamped_to_00", 0, VecPosition( 0, -40 ),
                  VecPosition( 0, 0 ), 0, 0, "aa48002727" },
    BallFormCase{ "y_far_above_is_clamped_to_99", 0, VecPosition( 0, 70 ),
                  VecPosition( 0, 0 ), 0, 0, "aa48992727" },
    BallFormCase{ "velocity_below_the_range_is_00", 0, VecPosition( 0, 0 ),
                  VecPosition( -3.5, -9 ), 0, 0, "aa48340000" },
    BallFormCase{ "velocity_above_the_range_is_99", 0, VecPosition( 0, 0 ),
                  VecPosition( 20, 2.7 ), 0, 0, "aa48349954" } ),
  PrintedCaseName( ) );

TEST_F( SayMessagesTest, EveryBallFormCharacterIsALetterOrDigit )
{
  setUpAgent( 77, 7, VecPosition( 0, 0 ) );
  // The extremes test that clamping comes before the conversion to an integer: a velocity of 1e9
  // counted in tenths is 1e10, too large for a 32-bit int.
  const double dValues[] = { -1e9, -200, -52.5, -3, 0, 2.69, 34, 99, 1e9 };
  for( double x : dValues )
    for( double v : dValues )
    {
      const std::string str = ballInfo( VecPosition( x, -x ),
                                        VecPosition( v, -v ), 0 );
      // Fatal, because the loops below index up to character 9.
      ASSERT_EQ( 10u, str.size( ) ) << x << " " << v;
      for( std::size_t i = 0; i < 2; i++ )
        EXPECT_TRUE( std::isalpha( static_cast<unsigned char>( str[i] ) ) )
          << str;
      for( std::size_t i = 2; i < 10; i++ )
        EXPECT_TRUE( std::isdigit( static_cast<unsigned char>( str[i] ) ) )
          << str;
    }
}

// The receiving teammate decodes what the agent says.
TEST_F( SayMessagesTest, BallFormRoundTripsThroughTheDecoder )
{
  setUpAgent( 123, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 10.4, -5.6 ), 0, VecPosition( 1.0, -0.45 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 20.3, 0 ) );
  char strMsg[16];
  ASSERT_TRUE( player->sayBallStatus( strMsg ) );

  // A separate world model stands for teammate 3. It has been given neither ball nor opponent, so
  // what is read from it below must come from the message.
  TestWorldModel receiver( &ss, &ps, &formations );
  // The receiver is put in cycle 123, the cycle the message was made in and is stored under.
  receiver.setReceivedSenseTime( Time( 123, 0 ) );
  receiver.setProcessedSenseTime( Time( 123, 0 ) );
  receiver.setPlayerNumber( 3 );
  receiver.setSide( SIDE_LEFT );
  receiver.setAgentObjectType( OBJECT_TEAMMATE_3 );
  // The listener stores the text with the closing quote and bracket.
  receiver.storePlayerMessage( 7, ( std::string( strMsg ) + "\")" ).c_str( ),
                               123 );
  ASSERT_TRUE( receiver.processPlayerMessage( ) );

  const VecPosition pos = receiver.getGlobalPosition( OBJECT_BALL );
  const VecPosition vel = receiver.getGlobalVelocity( OBJECT_BALL );
  // The tolerances follow from the encoding: whole metres for the position (10.4 comes back as 10)
  // and tenths for the velocity (-0.45 comes back as -0.5).
  EXPECT_NEAR( 10.4, pos.getX( ), 0.5 );
  EXPECT_NEAR( -5.6, pos.getY( ), 0.5 );
  EXPECT_NEAR( 1.0, vel.getX( ), 0.1 );
  EXPECT_NEAR( -0.45, vel.getY( ), 0.1 );
  // The letter t stands for 19, one less than the sender's 20.3 after dropping the fraction.
  EXPECT_DOUBLE_EQ( 19.0, receiver.getOffsideX( true ) );
}

// --------------------------------------------------------- attacker form

TEST_F( SayMessagesTest, AttackerFormExample )
{
  setUpAgent( 45, 6, VecPosition( -45, -10 ) );
  placeSeenBall( VecPosition( -35, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 12.7, 0 ) );  // offside 12.7
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -38.5, -3.5 ) );
  // Cycle 45 gives f. Offside 12.7 gives m, which is 12: unlike the ball form, nothing is
  // subtracted. Opponent 9 is i, counting from a for shirt 1. Then come x in tenths without its
  // minus sign, 385, a space, and y in tenths with its sign, -35.
  EXPECT_EQ( "fmi385 -35", attackerInfo( ) );
}

struct AttackerFormCase
{
  const char *strName;
  // Where opponent 11 stands, whose shirt gives the letter k when the opponent part is said.
  VecPosition posOpponent;
  const char *strExpected;
};

void PrintTo( const AttackerFormCase &c, std::ostream *os )
{
  *os << c.strName;
}

class AttackerFormTest : public SayMessagesTest,
                         public ::testing::WithParamInterface<AttackerFormCase>
{
};

TEST_P( AttackerFormTest, OpponentPartOnlyNearTheGoal )
{
  const AttackerFormCase &c = GetParam( );
  setUpAgent( 45, 6, VecPosition( -45, -10 ) );
  placeSeenBall( VecPosition( -35, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 12.7, 0 ) );
  placePlayer( OBJECT_OPPONENT_11, c.posOpponent );
  EXPECT_EQ( c.strExpected, attackerInfo( ) );
}

// The two-character results show the opponent part left out, by distance at x -21.5 and by the y
// band at 10.5. At y -10 the opponent is still reported, and the sign and third digit make this
// the longest text, 11 characters.
INSTANTIATE_TEST_SUITE_P(
  Values, AttackerFormTest,
  ::testing::Values(
    AttackerFormCase{ "near", VecPosition( -40, 2.5 ), "fmk400 25" },
    AttackerFormCase{ "twenty_metres_away", VecPosition( -21.5, 0 ), "fm" },
    AttackerFormCase{ "beyond_the_y_band", VecPosition( -41.5, 10.5 ), "fm" },
    AttackerFormCase{ "y_minus_10_gives_11_characters",
                      VecPosition( -41.5, -10 ), "fmk415 -100" } ),
  PrintedCaseName( ) );

TEST_F( SayMessagesTest, AttackerFormWithoutOpponentHasTwoCharacters )
{
  setUpAgent( 45, 6, VecPosition( -45, -10 ) );
  placeSeenBall( VecPosition( 30.2, 0 ) );   // offside 30: 'E'
  EXPECT_EQ( "fE", attackerInfo( ) );
}

TEST_F( SayMessagesTest, AttackerFormRoundTripsThroughTheDecoder )
{
  setUpAgent( 45, 6, VecPosition( -45, -10 ) );
  placeSeenBall( VecPosition( -35, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 12.7, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -38.5, -3.5 ) );
  const std::string strMsg = attackerInfo( );

  TestWorldModel receiver( &ss, &ps, &formations );
  receiver.setReceivedSenseTime( Time( 45, 0 ) );
  receiver.setProcessedSenseTime( Time( 45, 0 ) );
  receiver.setPlayerNumber( 3 );
  receiver.setSide( SIDE_LEFT );
  receiver.setAgentObjectType( OBJECT_TEAMMATE_3 );
  receiver.storePlayerMessage( 6, ( strMsg + "\")" ).c_str( ), 45 );
  ASSERT_TRUE( receiver.processPlayerMessage( ) );
  const VecPosition pos = receiver.getGlobalPosition( OBJECT_OPPONENT_9 );
  // Both coordinates are whole tenths, so nothing is lost and the tolerance can be tight. The
  // decoder has to restore the minus sign of x, which the text does not carry.
  EXPECT_NEAR( -38.5, pos.getX( ), 1e-9 );
  EXPECT_NEAR( -3.5, pos.getY( ), 1e-9 );
}

TEST_F( SayMessagesTest, PlayerSixNearTheOwnGoalSaysTheAttackerForm )
{
  setUpAgent( 45, 6, VecPosition( -45, -10 ) );
  placeSeenBall( VecPosition( -35, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 12.7, 0 ) );
  placePlayer( OBJECT_OPPONENT_9, VecPosition( -38.5, -3.5 ) );
  char strMsg[WorldModel::MAX_MSG];
  player->makeSayMessage( strMsg );
  EXPECT_STREQ( "fmi385 -35", strMsg );

  // Formation and agent object are switched together to shirt 7, in the same place and with the
  // same opponents, so only the number can change the form.
  formations.setPlayerInFormation( 6 );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -45, -10 ) );
  player->makeSayMessage( strMsg );
  EXPECT_EQ( 10u, std::strlen( strMsg ) );
  // The length cannot tell the forms apart, since the attacker text above also has 10 characters.
  // The third one can: a digit of x in the ball form, the opponent's letter in the attacker form.
  EXPECT_TRUE( std::isdigit( static_cast<unsigned char>( strMsg[2] ) ) );
}

// ------------------------------------------------------- who speaks when

TEST_F( SayMessagesTest, PlayerSixSpeaksAboutAttackersEveryThirdCycle )
{
  std::vector<int> speaking;
  for( int iCycle = 299; iCycle <= 306; iCycle++ )
  {
    setUpAgent( iCycle, 6, VecPosition( -20, 20 ) );
    placeSeenBall( VecPosition( -35, 0 ), 3 );   // confidence 0.97
    // Two cycles since the last message are enough to speak, as the next test shows, so only the
    // cycle number decides here. The ball seen three cycles ago rules out speaking because the
    // ball is in view.
    player->setTimeLastSay( Time( iCycle - 2, 0 ) );
    if( player->shallISaySomething( SoccerCommand( CMD_ILLEGAL ) ) )
      speaking.push_back( iCycle );
  }
  EXPECT_EQ( ( std::vector<int>{ 300, 303, 306 } ), speaking );
}

TEST_F( SayMessagesTest, NoMessageBeforeHearDecayHasPassed )
{
  // Cycle 300 is one of player six's speaking cycles, so the results differ only through the time
  // since the last message: one cycle is too short, two are enough.
  setUpAgent( 300, 6, VecPosition( -20, 20 ) );
  placeSeenBall( VecPosition( -35, 0 ), 3 );
  player->setTimeLastSay( Time( 299, 0 ) );
  EXPECT_FALSE( player->shallISaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
  player->setTimeLastSay( Time( 298, 0 ) );
  EXPECT_TRUE( player->shallISaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
}

TEST_F( SayMessagesTest, NothingIsSaidInCycleZero )
{
  setUpAgent( 0, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 1, 0 ) );   // seen now, within visible distance
  // The agent qualifies as the speaker, so the refusal below comes from the further conditions of
  // shallISaySomething.
  EXPECT_TRUE( player->amIAgentToSaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
  EXPECT_FALSE( player->shallISaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
}

struct SpeakerCase
{
  const char *strName;
  int         iNr;         // the agent's number
  VecPosition posAgent;
  VecPosition posBall;
  int         iBallAge;    // cycles since the ball was seen
  VecPosition posMate;     // teammate 3; x 100: none
  bool        bExpected;
};

void PrintTo( const SpeakerCase &c, std::ostream *os )
{
  *os << c.strName;
}

class SpeakerTest : public SayMessagesTest,
                    public ::testing::WithParamInterface<SpeakerCase>
{
};

TEST_P( SpeakerTest, ChoosesTheSpeaker )
{
  const SpeakerCase &c = GetParam( );
  // Cycle 301 is not divisible by three, so the turn for speaking about attackers plays no part.
  setUpAgent( 301, c.iNr, c.posAgent );
  placeSeenBall( c.posBall, c.iBallAge );
  // An x of 100 lies outside the field and marks a case without a teammate.
  if( c.posMate.getX( ) < 100 )
    placePlayer( OBJECT_TEAMMATE_3, c.posMate );
  EXPECT_EQ( c.bExpected,
             player->amIAgentToSaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
}

// In the silencing case the teammate is 0.5 m from the ball and the agent 2 m. Moving the ball's
// last sighting back by one cycle is enough to turn the first case from true to false.
INSTANTIATE_TEST_SUITE_P(
  Values, SpeakerTest,
  ::testing::Values(
    SpeakerCase{ "ball_seen_close", 7, VecPosition( 0, 0 ),
                 VecPosition( 2, 0 ), 0, VecPosition( 100, 0 ), true },
    SpeakerCase{ "closer_teammate_near_the_ball_silences", 7,
                 VecPosition( 0, 0 ), VecPosition( 2, 0 ), 0,
                 VecPosition( 2.5, 0 ), false },
    SpeakerCase{ "closer_teammate_beyond_visible_distance", 7,
                 VecPosition( 0, 0 ), VecPosition( 10, 0 ), 0,
                 VecPosition( 13.5, 0 ), false },
    SpeakerCase{ "ball_not_seen_now", 7, VecPosition( 0, 0 ),
                 VecPosition( 2, 0 ), 1, VecPosition( 100, 0 ), false },
    SpeakerCase{ "ball_far_and_old", 7, VecPosition( 0, 0 ),
                 VecPosition( 30, 0 ), 2, VecPosition( 100, 0 ), false },
    SpeakerCase{ "kickable_ball_stays_in_reach", 7, VecPosition( 0, 0 ),
                 VecPosition( 0.5, 0 ), 2, VecPosition( 100, 0 ), false } ),
  PrintedCaseName( ) );

// The teammate beyond visible distance of the ball does not silence the
// agent, who then speaks because it sees the ball close.
TEST_F( SayMessagesTest, FarTeammateDoesNotSilence )
{
  setUpAgent( 301, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 2, 0 ) );
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( 2, 4 ) );  // 4 m from the ball
  EXPECT_TRUE( player->amIAgentToSaySomething( SoccerCommand( CMD_ILLEGAL ) ) );
}

// ------------------------------------------------------ the loop's step

TEST_F( SayMessagesTest, FrozenPlayOnlyTurnsToTheBallAndSaysNothing )
{
  setUpAgent( 300, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 0, 2 ) );
  wm( ).setPlayMode( PM_FROZEN );
  // The last message is 100 cycles old, so the silence is not due to the waiting time between
  // messages.
  player->setTimeLastSay( Time( 200, 0 ) );
  player->decideThisCycle( );
  EXPECT_EQ( CMD_TURN, act->getPrimaryCommand( ).commandType );
  // The agent stands at the origin facing along x and the ball is at (0, 2), a quarter turn away.
  EXPECT_NEAR( 90.0, act->getPrimaryCommand( ).dAngle, 1e-6 );
  EXPECT_STREQ( "", wm( ).getCommunicationString( ) );
  // The time of the last message must stay as it was when nothing is said, or the next message
  // would be delayed.
  EXPECT_EQ( Time( 200, 0 ), player->getTimeLastSay( ) );
}

TEST_F( SayMessagesTest, PlayOnStoresTheSayText )
{
  setUpAgent( 300, 7, VecPosition( 0, 0 ) );
  placeSeenBall( VecPosition( 2, 0 ) );
  wm( ).setPlayMode( PM_PLAY_ON );
  player->setTimeLastSay( Time( 200, 0 ) );
  player->decideThisCycle( );
  EXPECT_EQ( Time( 300, 0 ), player->getTimeLastSay( ) );
  // Cycle 300 gives a. With no opponent placed the ball's x of 2 is the offside line, and less one
  // it gives b. The position (2, 0) becomes 50 34 and zero velocity 27 27.
  EXPECT_STREQ( "ab50342727", wm( ).getCommunicationString( ) );
}
