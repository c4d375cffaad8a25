// The listener's dispatch: literal server messages and what they leave in
// the world model and the settings.

#include "SenseHandler.h"
#include "LoopbackServer.h"

#include "BoundedCall.h"
#include "CaseNames.h"
#include "Connection.h"
#include "RefereeMessageCases.h"
#include "WorldModelFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
  // A world model whose listener-fed state the tests read.
  class ListenerWorldModel : public TestWorldModel
  {
  public:
    using TestWorldModel::TestWorldModel;

    // These readers only look. hasNewInfo() in particular reports the wake-up flag without waiting
    // for it and without clearing it, whereas waitForNewInformation() consumes it, so a test can
    // check the flag before and after a wait.
    std::string playerMsg( ) const     { return m_strPlayerMsg; }
    int         cycleInMsg( ) const    { return m_iCycleInMsg; }
    int         messageSender( ) const { return m_iMessageSender; }
    bool        hasNewInfo( ) const    { return bNewInfo; }
    Time        timeOfLastCatch( ) const { return timeLastCatch; }
    const HeteroPlayerSettings &playerType( int i ) const { return pt[i]; }
  };

  // Tolerance for values that went through text, a sum or an angle conversion. Where a setting
  // must be left untouched the tests compare exactly instead.
  const double EPS = 1e-9;
}

// Fixture that plays both threads in one: analyze() does the listener's part with a literal
// message, and the tests then take the result as the main thread would, through
// waitForNewInformation() or takeReceivedMessages(). No socket or thread is involved except in the
// last test, which builds its own connection.
class SenseHandlerTest : public WorldModelFixture
{
protected:
  Connection                          connection;  // never connected
  std::unique_ptr<ListenerWorldModel> model;
  // Holds plain pointers to connection and model. Members are destroyed in reverse order of
  // declaration, so it must stay declared after both to go before them.
  std::unique_ptr<SenseHandler>       sense;

  SenseHandlerTest( )
  {
    // A send alarm armed by a body sense stays far in the future.
    ss.setSimulatorStep( 100000 );
    makeListener( );
  }

  // Replaces the world model and its handler, so that side, number, clock and stored messages
  // start anew. The settings ss and ps are kept, which lets a test set a mode first and then call
  // this. The table tests call it for each row that must not see what the row before it left
  // behind.
  void makeListener( )
  {
    // The old handler points to the old model, so it has to go before the next line destroys that
    // model.
    sense.reset( );
    model = std::make_unique<ListenerWorldModel>( &ss, &ps, &formations );
    sense = std::make_unique<SenseHandler>( &connection, model.get( ), &ss,
                                            &ps );
  }

  // The message in a receive buffer of the listener's size.
  bool analyze( const std::string &strMsg )
  {
    // The handler takes a writable, zero-terminated buffer. Filling all of it with zeros supplies
    // the terminator and makes sure that nothing of an earlier message stands behind a short one.
    std::vector<char> buf( WorldModel::MAX_MSG, '\0' );
    // The copy checks no bound, so a test message has to be shorter than MAX_MSG for the final
    // zero to survive.
    std::copy( strMsg.begin( ), strMsg.end( ), buf.begin( ) );
    return sense->analyzeMessage( buf.data( ) );
  }

  // Runs analyze() with the error stream captured, which lets a test check the complaint and keeps
  // an expected one out of the test log. strErr is overwritten on each call, not appended to.
  // Google Test allows one capture of a stream at a time, so this must not be called while the
  // caller captures the error stream itself.
  bool analyzeQuietly( const std::string &strMsg, std::string *strErr )
  {
    testing::internal::CaptureStderr( );
    const bool b = analyze( strMsg );
    *strErr = testing::internal::GetCapturedStderr( );
    return b;
  }

  // The agent is player iNr on side s, and a body sense of cycle iCycle
  // has arrived.
  void joinAs( int iNr, SideT s, int iCycle = 0 )
  {
    std::string strInit = std::string( "(init " ) +
                          ( s == SIDE_LEFT ? "l " : "r " ) +
                          std::to_string( iNr ) + " play_on)";
    // A failing ASSERT leaves only this helper, not the test that called it. The body sense is
    // then not sent, and the test goes on with an agent that was not admitted.
    ASSERT_TRUE( analyze( strInit ) );
    senseAt( iCycle );
  }

  // Moves the listener's clock to iCycle. Outside synchronous mode this also raises the wake-up
  // flag, so a test that wants to see what a later message does to the flag has to consume it with
  // a wait first.
  void senseAt( int iCycle )
  {
    ASSERT_TRUE( analyze( "(sense_body " + std::to_string( iCycle ) +
                          " (view_mode high normal) (stamina 4000 1))" ) );
  }
};

// ------------------------------------------------------------------ heads

struct HeadCase
{
  const char *strMsg;
  bool        bResult;
  const char *strStdout;  // expected in the standard output, or null
  // Null is a demand here: the error stream must then be empty. A given text only has to occur
  // somewhere in it.
  const char *strStderr;  // expected in the error stream, or null
};

// All rows go to one listener, one after the other, so none of them may admit a player or move the
// clock. The cut heads such as "(s" and "(see" check that the dispatch copes with a message that
// ends before the letters it decides by.
TEST_F( SenseHandlerTest, HeadsWithoutStateAreAnsweredAsTheTableSays )
{
  const HeadCase cases[] =
  {
    { "(error unknown_command)", false, nullptr, "(-1,7) (error unknown_command)\n" },
    { "(warning no_such_thing)", false, nullptr,
      "(SenseHandler::analyzeMessage) ignored message: (warning no_such_thing)" },
    { "(ok look 12)",            true,  nullptr, nullptr },
    { "(clang (ver 8 8))",       false, nullptr, nullptr },
    { "(score 10 0 0)",          false, nullptr, nullptr },
    { "(s",                      false, nullptr, nullptr },
    { "(see",                    false, nullptr, "see without a cycle" },
    { "(sense_body)",            false, nullptr, "sense_body without a cycle" },
    { "(think)",                 false, nullptr, nullptr },
  };
  // Supplies the 7 that the expected line "(-1,7)" shows. No body sense follows, so no cycle has
  // been heard when the rows run.
  ASSERT_TRUE( analyze( "(init l 7 play_on)" ) );
  for( const HeadCase &c : cases )
  {
    testing::internal::CaptureStdout( );
    testing::internal::CaptureStderr( );
    EXPECT_EQ( c.bResult, analyze( c.strMsg ) ) << c.strMsg;
    const std::string strOut = testing::internal::GetCapturedStdout( );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    if( c.strStdout != nullptr )
    {
      EXPECT_NE( std::string::npos, strOut.find( c.strStdout ) ) << strOut;
    }
    if( c.strStderr != nullptr )
    {
      EXPECT_NE( std::string::npos, strErr.find( c.strStderr ) ) << strErr;
    }
    else
    {
      EXPECT_EQ( "", strErr ) << c.strMsg;
    }
  }
}

// A junk datagram that passes for an error message is shown as one short
// line of printable characters on the error stream, never raw.
TEST_F( SenseHandlerTest, JunkErrorMessageIsOneBoundedPrintableLine )
{
  // The expected line begins with "(-1,7)", so the agent needs its number first and must not have
  // heard a cycle.
  ASSERT_TRUE( analyze( "(init l 7 play_on)" ) );
  // The second letter is the 'e' of an error message, which is what sends this text down that
  // path. The rest mixes control characters, a line break and a terminal escape sequence, which
  // must not reach the stream as they are.
  std::string strJunk = "xe\x01\x7f\n\x1b[2J";
  strJunk += std::string( 4000, 'z' );
  strJunk += "\xff";
  testing::internal::CaptureStdout( );
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( analyze( strJunk ) );
  const std::string strOut = testing::internal::GetCapturedStdout( );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( "", strOut );
  // The line shows 200 characters of the message and then dots. The start "xe" gives 2, the four
  // unprintable characters become 4 question marks, "[2J" gives 3, and 191 letters z fill up 9 to
  // 200. The final byte lies far behind the cut and does not appear.
  const std::string strShown = "(-1,7) xe????[2J" + std::string( 191, 'z' ) +
                               "...\n";
  EXPECT_EQ( strShown, strErr );
}

TEST_F( SenseHandlerTest, ShortMessageInAReusedBufferShowsNoOldLetters )
{
  joinAs( 7, SIDE_LEFT, 40 );
  std::vector<char> buf( WorldModel::MAX_MSG, '\0' );
  // This message is only placed in the buffer and not analyzed. It stands for the datagram that
  // was received there before.
  std::strcpy( buf.data( ), "(see_global 41 ((b) 3 3 0 0))" );
  // The copy writes four bytes, the three letters and the zero, so the 'g' at index 5 is still
  // there. A dispatch that looked at that letter without checking where the message ends would
  // take this for a global view of cycle 41, a cycle that would be acceptable after 40.
  std::strcpy( buf.data( ), "(se" );  // letters 3 and 5 were 'e' and 'g'
  EXPECT_FALSE( sense->analyzeMessage( buf.data( ) ) );
  EXPECT_EQ( Time( -1, 0 ), model->getTimeLastRecvSeeMessage( ) );
}

// ---------------------------------------------------------- init, reconnect

struct InitCase
{
  const char *strMsg;
  bool        bResult;
  SideT       side;
  int         iNr;
  PlayModeT   pm;
  bool        bReported;  // a line on the error stream
};

// A reply counts as a whole or not at all. Numbers 1 to 11 with side l or r are taken, while 0, 12
// and -3 are refused, and a refused reply leaves side, number and play mode at their starting
// values.
TEST_F( SenseHandlerTest, InitReplySetsSideNumberAndPlayModeWhenValid )
{
  const InitCase cases[] =
  {
    { "(init l 7 before_kick_off)", true,  SIDE_LEFT,    7, PM_BEFORE_KICK_OFF, false },
    { "(init r 11 play_on)",        true,  SIDE_RIGHT,  11, PM_PLAY_ON,         false },
    { "(init r 1 goal_kick_l)",     true,  SIDE_RIGHT,   1, PM_GOAL_KICK_LEFT,  false },
    // the coach's admission and a reply without a number admit no player
    { "(init l ok)",                false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init r  ok)",               false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init l what)",              false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init l)",                   false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init l 0 before_kick_off)", false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init l 12 play_on)",        false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init l -3 play_on)",        false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init x 3 play_on)",         false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
    { "(init",                      false, SIDE_ILLEGAL, 0, PM_BEFORE_KICK_OFF, true },
  };
  for( const InitCase &c : cases )
  {
    // An admitted agent ignores a reply with another side or number, so each row needs a listener
    // that has not been admitted yet.
    makeListener( );
    std::string strErr;
    EXPECT_EQ( c.bResult, analyzeQuietly( c.strMsg, &strErr ) ) << c.strMsg;
    EXPECT_EQ( c.side, model->getSide( ) ) << c.strMsg;
    EXPECT_EQ( c.iNr, model->getPlayerNumber( ) ) << c.strMsg;
    // "(init l 12 play_on)" carries a readable play mode, yet before_kick_off must remain: a
    // refused number also keeps the mode from being stored.
    EXPECT_EQ( c.pm, model->getPlayMode( ) ) << c.strMsg;
    // The agent is a teammate in its own world model whichever side it plays on. Number 7 gives
    // OBJECT_TEAMMATE_1 + 7 - 1, which is OBJECT_TEAMMATE_7, and this relies on the teammates
    // following each other in ObjectT. Without a number the object stays illegal.
    const ObjectT objAgent = c.iNr > 0
      ? static_cast<ObjectT>( OBJECT_TEAMMATE_1 + c.iNr - 1 ) : OBJECT_ILLEGAL;
    EXPECT_EQ( objAgent, model->getAgentObjectType( ) ) << c.strMsg;
    EXPECT_EQ( c.bReported, !strErr.empty( ) ) << c.strMsg << ": " << strErr;
  }
}

struct SecondReplyCase
{
  const char *strName;
  // With -1 the row does not call setReconnectNumber() at all.
  int         iReconnect;    // the number a reconnect asked for, or -1
  const char *strAdmission;  // the reply that admitted the agent, or null
  const char *strReply;      // the reply that follows
  SideT       side;          // the agent's side and number after both
  int         iNr;
  bool        bAnswered;     // the wait for the reply is over
  bool        bReported;     // one line on the error stream
};

// A reply that admits no player leaves the init waiting (it goes out again);
// once admitted, the agent sends no init or reconnect, so a reply that
// would give it another side or number is ignored with one line; a second
// reply to an init or reconnect that went out again changes nothing.
TEST_F( SenseHandlerTest, RepliesThatAdmitNoPlayerOrAnswerNoInitAreIgnored )
{
  // Two kinds of second reply are told apart. One that repeats the side and number already held is
  // silent, as with the two "second reply" rows, while one that contradicts them is reported and
  // dropped. The row with reconnect number 3 is of the second kind, because its reply would turn
  // the admitted 7 into 3.
  const SecondReplyCase cases[] =
  {
    { "number 0", -1, nullptr, "(init l 0 before_kick_off)",
      SIDE_ILLEGAL, 0, false, true },
    { "the coach's admission", -1, nullptr, "(init l ok)",
      SIDE_ILLEGAL, 0, false, true },
    { "another side and number", -1, "(init l 7 before_kick_off)",
      "(init r 9 play_on)", SIDE_LEFT, 7, true, true },
    { "number 0 after the admission", -1, "(init l 7 before_kick_off)",
      "(init l 0 play_on)", SIDE_LEFT, 7, true, true },
    { "a reconnect that was not sent", -1, "(init l 7 before_kick_off)",
      "(reconnect r play_on)", SIDE_LEFT, 7, true, true },
    { "a reconnect reply for another number", 3, "(init l 7 before_kick_off)",
      "(reconnect l play_on)", SIDE_LEFT, 7, true, true },
    { "a second reply to the init", -1, "(init l 7 before_kick_off)",
      "(init l 7 before_kick_off)", SIDE_LEFT, 7, true, false },
    { "a second reply to the reconnect", 5, "(reconnect r play_on)",
      "(reconnect r play_on)", SIDE_RIGHT, 5, true, false },
  };
  for( const SecondReplyCase &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeListener( );
    if( c.iReconnect != -1 )
      sense->setReconnectNumber( c.iReconnect );
    if( c.strAdmission != nullptr )
    {
      ASSERT_TRUE( analyze( c.strAdmission ) );
    }
    std::string strErr;
    // The result is not compared here. What counts is the state afterwards, whether the wait is
    // over, and the number of lines.
    analyzeQuietly( c.strReply, &strErr );
    EXPECT_EQ( c.side, model->getSide( ) );
    EXPECT_EQ( c.iNr, model->getPlayerNumber( ) );
    const ObjectT objAgent = c.iNr > 0
      ? static_cast<ObjectT>( OBJECT_TEAMMATE_1 + c.iNr - 1 ) : OBJECT_ILLEGAL;
    EXPECT_EQ( objAgent, model->getAgentObjectType( ) );
    EXPECT_EQ( c.bAnswered, model->isInitAnswered( ) );
    // Counting line breaks demands exactly one line for a reported reply and none for a silent
    // one, which a search for some text would not show.
    EXPECT_EQ( c.bReported ? 1 : 0,
               std::count( strErr.begin( ), strErr.end( ), '\n' ) )
      << strErr;
  }
}

TEST_F( SenseHandlerTest, ReconnectReplyIsHandledLikeTheInitReply )
{
  // A reconnect reply names a side and a play mode but no number, so the number the agent asked
  // for has to be known beforehand. Without this call the side would be set and the number would
  // stay 0.
  sense->setReconnectNumber( 5 );
  EXPECT_TRUE( analyze( "(reconnect r play_on)" ) );
  EXPECT_EQ( SIDE_RIGHT, model->getSide( ) );
  EXPECT_EQ( 5, model->getPlayerNumber( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_5, model->getAgentObjectType( ) );
  EXPECT_EQ( PM_PLAY_ON, model->getPlayMode( ) );
}

// ------------------------------------------------------------- referee

struct GoalCase
{
  SideT       side;
  const char *strReferee;
  // Seen from the agent's team: +1 for its own goal, -1 for one against it.
  int         iGoalDiff;
  PlayModeT   pm;
};

// The figure at the end of the referee's text is not what is added. "goal_r_2" raises the
// difference by 1 for a right-side agent, and "goal_l_3" lowers it by 1.
TEST_F( SenseHandlerTest, RefereeGoalsCountForTheRightSideAndCentreTheBall )
{
  const GoalCase cases[] =
  {
    { SIDE_LEFT,  "goal_l_1", 1,  PM_GOAL_LEFT },
    { SIDE_LEFT,  "goal_r_1", -1, PM_GOAL_RIGHT },
    { SIDE_RIGHT, "goal_r_2", 1,  PM_GOAL_RIGHT },
    { SIDE_RIGHT, "goal_l_3", -1, PM_GOAL_LEFT },
  };
  for( const GoalCase &c : cases )
  {
    makeListener( );
    joinAs( 7, c.side, 300 );
    EXPECT_TRUE( analyze( std::string( "(hear 300 referee " ) +
                          c.strReferee + ")" ) );
    EXPECT_EQ( c.iGoalDiff, model->getGoalDiff( ) ) << c.strReferee;
    EXPECT_EQ( c.pm, model->getPlayMode( ) ) << c.strReferee;
    EXPECT_EQ( Time( 300, 0 ), model->getTimeLastRefereeMessage( ) );
    // After a goal the ball is known to lie on the centre spot, so position, zero speed and the
    // time of the position are set from the referee's word alone, without a see message.
    EXPECT_NEAR( 0, model->getBallPos( ).getX( ), EPS );
    EXPECT_NEAR( 0, model->getBallPos( ).getY( ), EPS );
    EXPECT_NEAR( 0, model->getBallSpeed( ), EPS );
    EXPECT_EQ( Time( 300, 0 ), model->getTimeGlobalPosition( OBJECT_BALL ) );
  }
}

TEST_F( SenseHandlerTest, CatchByOwnGoalieRecordsItsTimeAnyCatchStopsTheBall )
{
  joinAs( 7, SIDE_LEFT, 200 );
  // A moving ball, with a speed of about 1.41, is needed for the stop to show.
  model->ballRecord( ).setGlobalVelocity( VecPosition( 1, 1 ), Time( 200, 0 ) );
  EXPECT_TRUE( analyze( "(hear 200 referee goalie_catch_ball_r)" ) );
  // The right side's goalie is the opponent's for this agent, so the time of the own catch must
  // still be the initial one, although the ball has been stopped.
  EXPECT_EQ( Time( -1, 0 ), model->timeOfLastCatch( ) );
  EXPECT_NEAR( 0, model->getBallSpeed( ), EPS );

  // The first catch brought the ball to rest, so it has to be set moving again for the second one
  // to prove anything.
  model->ballRecord( ).setGlobalVelocity( VecPosition( 1, 1 ), Time( 200, 0 ) );
  EXPECT_TRUE( analyze( "(hear 200 referee goalie_catch_ball_l)" ) );
  EXPECT_EQ( Time( 200, 0 ), model->timeOfLastCatch( ) );
  EXPECT_NEAR( 0, model->getBallSpeed( ), EPS );
}

// The onfield messages name the side whose turn it is and can change it again later, while a score
// message freezes play. The cycles 11 and 12 run ahead of the body sense at 10, and the referee
// messages are taken all the same.
TEST_F( SenseHandlerTest, PenaltyMessagesFreezeOrNameTheShootOutSide )
{
  joinAs( 7, SIDE_LEFT, 10 );
  EXPECT_TRUE( analyze( "(hear 10 referee penalty_onfield_r)" ) );
  EXPECT_EQ( SIDE_RIGHT, model->getSidePenalty( ) );
  EXPECT_TRUE( analyze( "(hear 11 referee penalty_score_l)" ) );
  EXPECT_EQ( PM_FROZEN, model->getPlayMode( ) );
  EXPECT_TRUE( analyze( "(hear 12 referee penalty_onfield_l)" ) );
  EXPECT_EQ( SIDE_LEFT, model->getSidePenalty( ) );
}

TEST_F( SenseHandlerTest, EveryRefereeMessageOfTheServersIsReadWithoutALine )
{
  joinAs( 7, SIDE_LEFT, 100 );
  for( const referee_cases::RefereeCase &c : referee_cases::CASES )
  {
    // Every case starts from the same play mode, so a mode left by the message before it cannot
    // pass for the result of this one.
    model->setPlayMode( referee_cases::PM_BEFORE );
    testing::internal::CaptureStdout( );
    testing::internal::CaptureStderr( );
    EXPECT_TRUE(
      analyze( std::string( "(hear 100 referee " ) + c.strText + ")" ) )
      << c.strText;
    const std::string strOut = testing::internal::GetCapturedStdout( );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( referee_cases::expected( c ), model->getPlayMode( ) )
      << c.strText;
    EXPECT_EQ( "", strOut ) << c.strText;
    EXPECT_EQ( "", strErr ) << c.strText;
  }
}

// ------------------------------------------------------ teammate messages

struct HearCase
{
  const char *strMsg;
  bool        bAccepted;
  // The first letter of the text stands for the last digit of the sender's cycle, a for 0 to j for
  // 9, and the full cycle is worked out from the cycle in the message. At 123 a 'b' is 1, two
  // cycles back, so 121 is stored. At cycle 1 a 'j' is 9, also two back modulo 10, which gives -1.
  int         iCycle;    // stored cycle
  const char *strText;   // stored text
};

// A message is taken from a teammate numbered 1 to 11 whose text has at least two characters and
// is at most two cycles old. At 123 the letter 'a' is three cycles old, and 'e' counts as nine
// because the difference wraps modulo 10. The stored text runs from behind the opening quote to
// the end of the message, so a quote or bracket inside it does not cut it.
TEST_F( SenseHandlerTest, TeammateMessagesAreAcceptedByTeamLengthAndAge )
{
  const HearCase cases[] =
  {
    { "(hear 123 -30 our 5 \"b012345678\")", true,  121, "b012345678\")" },
    { "(hear 123 -30 our 5 \"d0\")",         true,  123, "d0\")" },
    { "(hear 123 45 our 11 \"c\")x\")",      true,  122, "c\")x\")" },
    { "(hear 123 -30 our 5 \"a0123\")",      false, 0,   nullptr },  // diff 3
    { "(hear 123 -30 our 5 \"e0123\")",      false, 0,   nullptr },  // diff 9
    { "(hear 1 0 our 2 \"j0123\")",          true,  -1,  "j0123\")" },
    { "(hear 123 -30 opp \"b0123\")",        false, 0,   nullptr },
    { "(hear 123 -30 our 5 \"b\")",          false, 0,   nullptr },  // short
    { "(hear 123 -30 our 5 \"z0123\")",      false, 0,   nullptr },
    { "(hear 123 -30 our 5 \"B0123\")",      false, 0,   nullptr },
    { "(hear 123 -30 our 0 \"b0123\")",      false, 0,   nullptr },
    { "(hear 123 -30 our 12 \"b0123\")",     false, 0,   nullptr },
    { "(hear 123 self \"b0123\")",           false, 0,   nullptr },
    { "(hear 123 online_coach_left \"b0\")", true,  0,   nullptr },
    { "(hear 123 -30",                       false, 0,   nullptr },
    { "(hear 123 -30 our",                   false, 0,   nullptr },
    { "(hear x",                             false, 0,   nullptr },
  };
  for( const HearCase &c : cases )
  {
    makeListener( );
    joinAs( 7, SIDE_LEFT, 123 );
    std::string strErr;
    EXPECT_EQ( c.bAccepted, analyzeQuietly( c.strMsg, &strErr ) ) << c.strMsg;
    // An accepted message waits in the world model until it is taken, so without this call the
    // stored text would be empty for every row. The coach's message is accepted too, but must not
    // end up as a player's message.
    model->takeReceivedMessages( );
    if( c.strText != nullptr )
    {
      EXPECT_EQ( c.strText, model->playerMsg( ) ) << c.strMsg;
      EXPECT_EQ( c.iCycle, model->cycleInMsg( ) ) << c.strMsg;
    }
    else
    {
      EXPECT_EQ( "", model->playerMsg( ) ) << c.strMsg;
    }
  }
}

TEST_F( SenseHandlerTest, AcceptedTeammateMessageWaitsUntilTheMainThreadTakesIt )
{
  joinAs( 7, SIDE_LEFT, 50 );
  EXPECT_TRUE( analyze( "(hear 50 10 our 3 \"a0123\")" ) );
  EXPECT_EQ( "", model->playerMsg( ) );  // not written under the parser
  // The body sense in joinAs() has already raised the flag, so this returns at once. On its way it
  // hands the waiting message over, in the same way as takeReceivedMessages().
  EXPECT_TRUE( model->waitForNewInformation( ) );
  EXPECT_EQ( "a0123\")", model->playerMsg( ) );
  EXPECT_EQ( 3, model->messageSender( ) );
  // The letter 'a' means last digit 0, and cycle 50 ends in 0, so the message is of the current
  // cycle.
  EXPECT_EQ( 50, model->cycleInMsg( ) );
}

TEST_F( SenseHandlerTest, TeammateMessagesAreRefusedWithoutOwnNumber )
{
  // a reconnect's reply when the number asked for is not known gives a
  // side and no number
  std::string strErr;
  ASSERT_TRUE( analyzeQuietly( "(reconnect l play_on)", &strErr ) );
  ASSERT_EQ( SIDE_LEFT, model->getSide( ) );
  ASSERT_EQ( 0, model->getPlayerNumber( ) );
  // Sender, length and age would all pass: 'b' at cycle 123 is two cycles old. The missing own
  // number is what refuses it.
  EXPECT_FALSE( analyze( "(hear 123 -30 our 5 \"b0123\")" ) );
}

// ------------------------------------------------------ see and sense_body

TEST_F( SenseHandlerTest, SenseBodyAdvancesTheTimeAndHandsItsTextOver )
{
  ASSERT_TRUE( analyze( "(init l 7 play_on)" ) );
  const std::string strSense = "(sense_body 12 (view_mode high normal))";
  EXPECT_TRUE( analyze( strSense ) );
  EXPECT_EQ( Time( 12, 0 ), model->getTimeLastRecvSenseMessage( ) );
  EXPECT_TRUE( model->hasNewInfo( ) );
  // Receiving moves the clock and raises the flag, but the text stays out of the main thread's
  // buffer until that thread asks for it. Otherwise the listener could overwrite a text that is
  // being parsed.
  EXPECT_STREQ( "", model->strLastSenseMessage );
  EXPECT_TRUE( model->waitForNewInformation( ) );
  EXPECT_EQ( strSense, model->strLastSenseMessage );
  // The wait consumed the flag, so one body sense wakes the main thread once.
  EXPECT_FALSE( model->hasNewInfo( ) );

  EXPECT_TRUE( analyze( "(sense_body 12 (view_mode high normal))" ) );
  // A second body sense of the same cycle means that the server's clock stands still. The second
  // part of the time counts these, so (12,0) becomes (12,1), and cycle 13 sets it back to 0.
  EXPECT_EQ( Time( 12, 1 ), model->getTimeLastRecvSenseMessage( ) );
  EXPECT_TRUE( analyze( "(sense_body 13 (view_mode high normal))" ) );
  EXPECT_EQ( Time( 13, 0 ), model->getTimeLastRecvSenseMessage( ) );
}

TEST_F( SenseHandlerTest, SeeOfTheSenseCycleWakesOnceSecondSeeDoesNot )
{
  joinAs( 7, SIDE_LEFT, 20 );
  // Uses up the wake-up of the body sense in joinAs(), so that the next wait can only be ended by
  // the see message.
  ASSERT_TRUE( model->waitForNewInformation( ) );
  const std::string strSee = "(see 20 ((b) 5 0))";
  EXPECT_TRUE( analyze( strSee ) );
  EXPECT_EQ( Time( 20, 0 ), model->getTimeLastRecvSeeMessage( ) );
  EXPECT_TRUE( model->waitForNewInformation( ) );
  EXPECT_EQ( strSee, model->strLastSeeMessage );

  EXPECT_TRUE( analyze( "(see 20 ((b) 6 0))" ) );
  // Only the first see of a cycle wakes the main thread. The text of the second one still replaces
  // the first, and is handed over the next time messages are taken.
  EXPECT_FALSE( model->hasNewInfo( ) );
  model->takeReceivedMessages( );
  EXPECT_STREQ( "(see 20 ((b) 6 0))", model->strLastSeeMessage );
}

TEST_F( SenseHandlerTest, SeeOfAnotherCycleThanTheSenseIsRefused )
{
  joinAs( 7, SIDE_LEFT, 20 );
  std::string strErr;
  // The refused see must also leave the time of the last see at its initial value, since a later
  // step would otherwise treat cycle 21 as seen.
  EXPECT_FALSE( analyzeQuietly( "(see 21 ((b) 5 0))", &strErr ) );
  EXPECT_NE( std::string::npos,
             strErr.find( "(SenseHandler:analyzeSeeMessage) see and different"
                          " time as sense:20 vs. 21" ) ) << strErr;
  EXPECT_EQ( Time( -1, 0 ), model->getTimeLastRecvSeeMessage( ) );
}

// A body sense far ahead of the last one (from a hostile server) is dropped
// with one line, and so is its see; the next real cycle is taken as usual.
TEST_F( SenseHandlerTest, BodySenseFarAheadOfTheLastCycleIsDropped )
{
  // Cycle 200 is the base for the limit of 50: 250 is just inside, and 301 is 51 ahead of the 250
  // that was taken. Dropped cycles do not move the base, so 251 is again only one ahead.
  joinAs( 7, SIDE_LEFT, 200 );
  const struct
  {
    int  iCycle;
    bool bTaken;
  } cases[] = {
    { 250, true },      // 50 ahead of 200: a few seconds of lost datagrams
    { 301, false },     // 51 ahead of 250
    { 100000, false },  // not followed from 301
    { 251, true },      // the real clock goes on
    { 251, true },      // and stands still
  };
  Time timeLast( 200, 0 );
  for( const auto &c : cases )
  {
    const std::string strSense = "(sense_body " + std::to_string( c.iCycle ) +
                                 " (view_mode high normal))";
    std::string strErr;
    EXPECT_EQ( c.bTaken, analyzeQuietly( strSense, &strErr ) ) << c.iCycle;
    if( c.bTaken )
    {
      // Follows the expected clock in the same way as the listener, including the count for a
      // repeated cycle: the second 251 gives (251,1).
      timeLast.updateTime( c.iCycle );
      EXPECT_EQ( "", strErr ) << c.iCycle;
    }
    else
    {
      EXPECT_EQ( "(SenseHandler::analyzeSenseMessage) cycle far ahead of the "
                 "last one: " +
                   strSense + "\n",
                 strErr );
    }
    EXPECT_EQ( timeLast, model->getTimeLastRecvSenseMessage( ) ) << c.iCycle;
    model->takeReceivedMessages( );
    // A dropped body sense must not be handed over either. If its text reached the main thread,
    // the clock there would jump although the listener refused the cycle.
    EXPECT_EQ( c.bTaken, strSense == model->strLastSenseMessage ) << c.iCycle;
    // the see of that cycle follows the sense
    EXPECT_EQ( c.bTaken, analyzeQuietly( "(see " + std::to_string( c.iCycle ) +
                                           " ((b) 5 0))",
                                         &strErr ) )
      << c.iCycle;
  }
}

// A clock that really jumped (datagrams lost while the player stood still)
// is followed once it goes on from the dropped cycle for two more messages;
// the first cycle ever heard may be any.
TEST_F( SenseHandlerTest, ClockThatGoesOnFromAFarCycleIsFollowed )
{
  // Admits the agent without a body sense, so that 5000 in the first row really is the first cycle
  // heard. joinAs() would have set the clock already.
  ASSERT_TRUE( analyze( "(init l 7 play_on)" ) );
  const struct
  {
    int  iCycle;
    bool bTaken;
  } cases[] = {
    { 5000, true },   // the first cycle heard
    { 6000, false },  // far ahead
    { 6000, false },  // a repeat does not go on
    { 6001, false },  // goes on once
    { 6001, false },  // a repeat neither ends the run nor goes on
    { 6002, true },   // goes on twice: followed
    { 7000, false },  // far ahead again
    { 7001, false },
    { 6003, true },   // the clock that was followed goes on: the run ends
    { 7002, false },  // so this is far ahead anew
    { 7003, false },
    { 7004, true },
  };
  for( const auto &c : cases )
  {
    const Time  timeBefore = model->getTimeLastRecvSenseMessage( );
    std::string strErr;
    EXPECT_EQ( c.bTaken,
               analyzeQuietly( "(sense_body " + std::to_string( c.iCycle ) +
                                 " (view_mode high normal))",
                               &strErr ) )
      << c.iCycle;
    // Every refused cycle is reported, the repeats and the steps of a run included, and a followed
    // one is silent.
    EXPECT_EQ( c.bTaken, strErr.empty( ) ) << c.iCycle << ": " << strErr;
    // No cycle in the table is taken twice, so the second part of an accepted time is 0. A refused
    // one must leave the time exactly as it was before.
    EXPECT_EQ( c.bTaken ? Time( c.iCycle, 0 ) : timeBefore,
               model->getTimeLastRecvSenseMessage( ) )
      << c.iCycle;
  }
}

// What the server's address sends at cycle 150, then the cycles that come
// after it. Whatever it was, the player acts in every later cycle from the
// first one its clock follows on, and its body sense and its see are those
// of that cycle.
namespace
{
std::string senseText( int iCycle )
{
  return "(sense_body " + std::to_string( iCycle ) +
         " (view_mode high normal) (stamina 4000 1) (speed 0 0)"
         " (head_angle 0))";
}

// The flags and the line are the same for every cycle, so the agent appears to stand still and
// only the clock differs. The ball is in each see because the test checks when it was last seen.
std::string seeText( int iCycle )
{
  return "(see " + std::to_string( iCycle ) +
         " ((f c) 10.0 0) ((f p r c) 46.1 0) ((f g r t) 62.8 -6)"
         " ((f g r b) 62.8 6) ((l r) 62.5 -90) ((b) 5 0))";
}

struct FarAheadStreamCase
{
  const char              *strName;
  std::vector<std::string> stream;        // the datagrams at cycle 150
  // Where the server's clock continues after the stream: at 151 if the far cycles were false, at
  // 1151 if it really jumped.
  int                      iFirstReal;    // the first cycle after them
  int                      iFirstActing;  // the first one acted on
  bool                     bFarFollowed;  // the clock takes cycle 1150 on
};

// Google Test finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it the parameter would be printed as raw bytes.
void PrintTo( const FarAheadStreamCase &c, std::ostream *os )
{
  *os << c.strName;
}
}

class FarAheadStreamTest
  : public SenseHandlerTest,
    public ::testing::WithParamInterface<FarAheadStreamCase>
{
protected:
  // One datagram as the listener and then the main thread take it; the
  // result is the update's (whether the player acts on it).
  bool receive( const std::string &strMsg )
  {
    // The listener's verdict and its complaints are dropped, since the far datagrams are expected
    // to be refused. Messages are taken and the update is run after each datagram even so, because
    // the main thread must not be misled by one that was refused.
    std::string strErr;
    analyzeQuietly( strMsg, &strErr );
    model->takeReceivedMessages( );
    return model->updateAll( );
  }
};

TEST_P( FarAheadStreamTest, PlayerActsOnTheCyclesThatFollow )
{
  const FarAheadStreamCase &c = GetParam( );
  // Two full cycles, 149 and 150, bring the agent into a state in which it acts on both kinds of
  // message. Only then can a later failure be put down to the far datagrams.
  joinAs( 7, SIDE_LEFT, 149 );
  receive( seeText( 149 ) );
  ASSERT_TRUE( receive( senseText( 150 ) ) );
  ASSERT_TRUE( receive( seeText( 150 ) ) );
  // a clock that is not followed never reaches the far cycle, not even
  // for a step before the real cycles take it back
  const auto expectClockNotFar = [&]( int iCycle )
  {
    if( !c.bFarFollowed )
    {
      // 1150 is the lowest far cycle in the streams, so any lower time is a real one. It is
      // checked after every single datagram because the real cycles that follow would hide a short
      // jump.
      EXPECT_LT( model->getCurrentTime( ).getTime( ), 1150 ) << iCycle;
    }
  };
  for( const std::string &strMsg : c.stream )
  {
    receive( strMsg );
    expectClockNotFar( 150 );
  }

  // 25 cycles afterwards, each a body sense and a see
  for( int iCycle = c.iFirstReal; iCycle < c.iFirstReal + 25; iCycle++ )
  {
    const bool bSenseActs = receive( senseText( iCycle ) );
    const bool bSeeActs   = receive( seeText( iCycle ) );
    expectClockNotFar( iCycle );
    // In the "real jump" case cycle 1150 is dropped and 1151 is the first step on from it, so
    // nothing can be expected there. 1152 is the second step, and from then on the clock is
    // followed. In the other cases the player must act from 151 on.
    if( iCycle < c.iFirstActing )
      continue;
    EXPECT_TRUE( bSenseActs ) << iCycle;
    EXPECT_TRUE( bSeeActs ) << iCycle;
    // The time of the update, of the sense, of the see and of the ball must all agree. A player
    // that acts but works with an old see would pass the two checks above.
    EXPECT_EQ( Time( iCycle, 0 ), model->getCurrentTime( ) ) << iCycle;
    EXPECT_EQ( Time( iCycle, 0 ), model->getTimeLastSenseMessage( ) ) << iCycle;
    EXPECT_EQ( Time( iCycle, 0 ), model->getTimeLastSeeMessage( ) ) << iCycle;
    EXPECT_EQ( Time( iCycle, 0 ), model->getTimeLastSeen( OBJECT_BALL ) )
      << iCycle;
  }
}

// The streams differ in how far a run of far cycles gets. A repeated 1150 does not go on, and 1151
// goes on once, so the clock stays at 150 in both. With 1152 it goes on twice and is followed, and
// the player must then find its way back to 151.
INSTANTIATE_TEST_SUITE_P(
  Streams, FarAheadStreamTest,
  ::testing::Values(
    FarAheadStreamCase{ "far sense and see once",
                        { senseText( 1150 ), seeText( 1150 ) },
                        151,
                        151,
                        false },
    FarAheadStreamCase{ "far sense and see twice",
                        { senseText( 1150 ), seeText( 1150 ), senseText( 1150 ),
                          seeText( 1150 ) },
                        151,
                        151,
                        false },
    FarAheadStreamCase{
      "two far senses then a see",
      { senseText( 1150 ), senseText( 1151 ), seeText( 1151 ) },
      151,
      151,
      false },
    FarAheadStreamCase{ "two far senses and no see",
                        { senseText( 1150 ), senseText( 1151 ) },
                        151,
                        151,
                        false },
    // a clock that is followed and then goes back to the real cycles
    FarAheadStreamCase{ "three far senses then a see",
                        { senseText( 1150 ), senseText( 1151 ),
                          senseText( 1152 ), seeText( 1152 ) },
                        151,
                        151,
                        true },
    // the server's clock jumped (the process stood still): its cycles go
    // on from the far one, and the third in a row is followed
    FarAheadStreamCase{
      "real jump", { senseText( 1150 ), seeText( 1150 ) }, 1151, 1152, true } ),
  PrintedCaseName( ) );

TEST_F( SenseHandlerTest, SeeIsIgnoredWhenFullStateIsOnForTheOwnSide )
{
  // Set after the fixture built the handler, which reads the settings through its pointer when the
  // message arrives.
  ss.setFullStateLeft( true );
  joinAs( 7, SIDE_LEFT, 20 );
  // The see has the cycle of the last body sense and would be taken otherwise, so only the full
  // state setting can refuse it.
  EXPECT_FALSE( analyze( "(see 20 ((b) 5 0))" ) );
  EXPECT_EQ( Time( -1, 0 ), model->getTimeLastRecvSeeMessage( ) );
}

struct ResyncCase
{
  ViewAngleT va;
  int        iFirstSense;     // body senses from this cycle to cycle 10
  int        iStepsSinceSee;  // after the see of cycle 10
  bool       bResync;         // the next see sets the counter to 1
};

// With high quality the table expects two cycles between sees for a normal view and three for a
// wide one. Only exactly that gap sets the counter: for a normal view neither one nor four cycles
// do, and a narrow view does not after two.
TEST_F( SenseHandlerTest, SeeAfterTheExpectedGapResynchronisesTheSendTiming )
{
  // The first sense cycles put the counter at a value other than 1 before
  // the second see, so that a resynchronisation shows.
  const ResyncCase cases[] =
  {
    { VA_NORMAL, 10, 2, true },  { VA_NORMAL, 10, 1, false },
    { VA_NORMAL, 10, 4, false }, { VA_WIDE, 9, 3, true },
    { VA_WIDE, 10, 2, false },   { VA_NARROW, 10, 2, false },
  };
  for( const ResyncCase &c : cases )
  {
    makeListener( );
    // Angle and quality belong to the new world model, so they are set after makeListener() and
    // before the first see.
    model->agentRecord( ).setViewAngle( c.va );
    model->agentRecord( ).setViewQuality( VQ_HIGH );
    joinAs( 7, SIDE_LEFT, c.iFirstSense );
    for( int i = c.iFirstSense + 1; i <= 10; i++ )
      senseAt( i );
    ASSERT_TRUE( analyze( "(see 10 ((b) 5 0))" ) );
    for( int i = 1; i <= c.iStepsSinceSee; i++ )
      senseAt( 10 + i );
    const int iBefore = sense->getTriCounter( );
    // If the counter already stood at 1, a resynchronisation could not be told from no change, so
    // the row would prove nothing.
    ASSERT_NE( 1, iBefore ) << c.va << " " << c.iStepsSinceSee;
    ASSERT_TRUE( analyze( "(see " + std::to_string( 10 + c.iStepsSinceSee ) +
                          " ((b) 5 0))" ) );
    // A see at another gap has to leave the counter exactly as the body senses left it.
    EXPECT_EQ( c.bResync ? 1 : iBefore, sense->getTriCounter( ) )
      << c.va << " " << c.iStepsSinceSee;
  }
}

// ---------------------------------------------------------- parameters

namespace
{
  // The position of a key in this table picks its value in valueOf(), so each key must appear
  // once. Several names contain another one, such as port in coach_port or quantize_step in
  // quantize_step_l, which tests that a key is found as a whole word.
  const char *const SERVER_KEYS[] =
  {
    "goal_width", "player_size", "player_decay", "player_rand",
    "player_weight", "player_speed_max", "player_accel_max", "stamina_max",
    "stamina_inc_max", "recover_dec_thr", "recover_min", "recover_dec",
    "effort_dec_thr", "effort_min", "effort_dec", "effort_inc_thr",
    "effort_inc", "kick_rand", "ball_size", "ball_decay", "ball_rand",
    "ball_weight", "ball_speed_max", "ball_accel_max", "dash_power_rate",
    "kick_power_rate", "kickable_margin", "catch_probability",
    "catchable_area_l", "catchable_area_w", "goalie_max_moves", "maxpower",
    "minpower", "maxmoment", "minmoment", "maxneckmoment", "minneckmoment",
    "maxneckang", "minneckang", "visible_angle", "visible_distance",
    "audio_cut_dist", "quantize_step", "quantize_step_l", "ckick_margin",
    "wind_dir", "wind_force", "wind_rand", "wind_random", "inertia_moment",
    "half_time", "drop_ball_time", "port", "coach_port", "olcoach_port",
    "say_coach_cnt_max", "say_coach_msg_size", "simulator_step",
    "send_step", "recv_step", "sense_body_step", "say_msg_size",
    "clang_win_size", "clang_define_win", "clang_meta_win",
    "clang_advice_win", "clang_info_win", "clang_mess_delay",
    "clang_mess_per_cycle", "hear_max", "hear_inc", "hear_decay",
    "catch_ban_cycle", "send_vi_step", "use_offside",
    "offside_active_area_size", "forbid_kick_off_offside", "verbose",
    "offside_kick_margin", "slow_down_factor", "synch_mode", "fullstate_l",
    "fullstate_r", "pen_dist_x", "pen_max_goalie_dist_x",
    "pen_allow_mult_kicks", "tackle_dist", "tackle_back_dist",
    "tackle_width", "tackle_cycles", "tackle_power_rate", "tackle_exponent"
  };
  const char *const PLAYER_KEYS[] =
  {
    "player_types", "subs_max", "player_speed_max_delta_min",
    "player_speed_max_delta_max", "stamina_inc_max_delta_factor",
    "player_decay_delta_min", "player_decay_delta_max",
    "inertia_moment_delta_factor", "dash_power_rate_delta_min",
    "dash_power_rate_delta_max", "player_size_delta_factor",
    "kickable_margin_delta_min", "kickable_margin_delta_max",
    "kick_rand_delta_factor", "extra_stamina_delta_min",
    "extra_stamina_delta_max", "effort_max_delta_factor",
    "effort_min_delta_factor", "new_dash_power_rate_delta_min",
    "new_dash_power_rate_delta_max", "new_stamina_inc_max_delta_factor"
  };

  // Two keys are spelled differently in the server's message and in the settings. All others pass
  // through unchanged.
  std::string settingOf( const std::string &strKey )
  {
    if( strKey == "olcoach_port" )
      return "ol_coach_port";
    if( strKey == "pen_max_goalie_dist_x" )
      return "pen_goalie_max_dist_x";
    return strKey;
  }

  // A distinct value for every key, so that a value given to the wrong
  // key shows, within the key's range.
  std::string valueOf( const char *strKey, std::size_t i )
  {
    // Default settings, used only to look up the range a key may take.
    const ServerSettings ss;
    const double         d = 7.0 + static_cast<double>( i ) + 0.5;
    const GenericValueT *value = ss.getValuePtr( settingOf( strKey ).c_str( ) );
    if( value == nullptr )
      return std::to_string( d );
    const GenericValueRange range = value->getRange( );
    // The plain value is used when it fits: index 0 gives 7.5, index 1 gives 8.5. Otherwise the
    // index picks a point inside the range. For a range of 0 to 1, index 63 gives 64/256, which is
    // 0.25.
    if( d >= range.dMin && d <= range.dMax )
      return std::to_string( 7 + i ) + ".5";
    // The ends are limited to 1000 either way, so that a setting with a very wide or open range
    // still gets a moderate number. The divisor 256 keeps the result within the range as long as a
    // table has no more than 256 keys.
    const double dLow = std::max( range.dMin, -1000.0 );
    return std::to_string( dLow + ( std::min( range.dMax, 1000.0 ) - dLow ) *
                                    static_cast<double>( i + 1 ) / 256.0 );
  }

  template <std::size_t N>
  std::string paramMessage( const char *strHead, const char *const ( &keys )[N],
                            bool bReversed )
  {
    std::string str = std::string( "(" ) + strHead;
    for( std::size_t k = 0; k < N; k++ )
    {
      // The value goes with the key's index and not with its place in the message, so both orders
      // carry the same pairs.
      const std::size_t i = bReversed ? N - 1 - k : k;
      str += std::string( " (" ) + keys[i] + " " + valueOf( keys[i], i ) + ")";
    }
    return str + ")";
  }

  template <std::size_t N>
  void expectParams( const ServerSettings &ss, const char *const ( &keys )[N],
                     const std::string &strWhat )
  {
    // The expected settings are set directly from the same texts and then read back in the same
    // way. A setting that rounds or cuts its value does so on both sides, so the comparison does
    // not depend on its type.
    ServerSettings ssExpected;
    for( std::size_t i = 0; i < N; i++ )
      ssExpected.setValue( settingOf( keys[i] ).c_str( ),
                           valueOf( keys[i], i ).c_str( ) );
    for( std::size_t i = 0; i < N; i++ )
    {
      std::string strGot, strWant;
      ss.getValue( settingOf( keys[i] ).c_str( ), strGot );
      ssExpected.getValue( settingOf( keys[i] ).c_str( ), strWant );
      EXPECT_EQ( strWant, strGot ) << keys[i] << " " << strWhat;
    }
  }
}

TEST_F( SenseHandlerTest, ParameterMessagesGiveTheSameSettingsInBothKeyOrders )
{
  for( bool bReversed : { false, true } )
  {
    // New settings for each order, since values from the first pass would hide a key that the
    // second one fails to read.
    ServerSettings ssParsed;
    ssParsed.setSimulatorStep( 100000 );
    SenseHandler handler( &connection, model.get( ), &ssParsed, &ps );
    std::string strServer = paramMessage( "server_param", SERVER_KEYS,
                                          bReversed );
    std::string strPlayer = paramMessage( "player_param", PLAYER_KEYS,
                                          bReversed );
    testing::internal::CaptureStderr( );
    // The string's own storage serves as the buffer: it is writable and ends in a zero. The
    // handler is called directly because analyze() would use the fixture's handler and its
    // settings.
    EXPECT_TRUE( handler.analyzeMessage( &strServer[0] ) );
    EXPECT_TRUE( handler.analyzeMessage( &strPlayer[0] ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );

    const std::string strOrder = bReversed ? "reversed" : "listed";
    expectParams( ssParsed, SERVER_KEYS, strOrder );
    expectParams( ssParsed, PLAYER_KEYS, strOrder );
    // "(port " is not found inside "(coach_port ".
    EXPECT_NE( ssParsed.getPort( ), ssParsed.getCoachPort( ) );
    // The kick distance is a sum of three parameters that arrive in different places of the
    // message. It must match the final values whichever of them comes last.
    EXPECT_NEAR( ssParsed.getKickableMargin( ) + ssParsed.getPlayerSize( ) +
                 ssParsed.getBallSize( ), ssParsed.getMaximalKickDist( ), EPS );
  }
}

TEST_F( SenseHandlerTest, MissingOrUnreadableParameterKeepsItsSettingOnly )
{
  const double dGoalWidth = ss.getGoalWidth( );
  const int    iPort      = ss.getPort( );
  std::string  strErr;
  // The message tests two failures at once: goal_width is absent, and port is there but the text
  // ends before its value. The other keys must still be read.
  analyzeQuietly( "(server_param (coach_port 7001) (player_size 0.4)"
                  " (ball_size 0.1) (port ", &strErr );
  // Compared exactly, since the setting must not have been written at all.
  EXPECT_EQ( dGoalWidth, ss.getGoalWidth( ) );
  EXPECT_EQ( 7001, ss.getCoachPort( ) );
  EXPECT_NEAR( 0.4, ss.getPlayerSize( ), EPS );
  EXPECT_NEAR( 0.1, ss.getBallSize( ), EPS );
  EXPECT_EQ( iPort, ss.getPort( ) );  // the message ends in its value
  EXPECT_NE( std::string::npos,
             strErr.find( "(SenseHandler::readServerParam) 0  error finding "
                          "goal_width" ) ) << strErr;
  // A key that is found but has no readable value is reported as "error reading", one that is
  // absent as "error finding".
  EXPECT_NE( std::string::npos,
             strErr.find( "(SenseHandler::readServerParam) error reading "
                          "port\n" ) ) << strErr;
}

// ---------------------------------------------------------- player types

namespace
{
  // Gives the parameters dBase, dBase + 1 and so on in the order of the keys, so a value stored in
  // the wrong field shows. With a base of 1.0 the speed is 1 and effort_min is 11, and with 0.25
  // player_size, the sixth key, is 5.25.
  std::string playerTypeMessage( int iId, double dBase )
  {
    const char *const keys[] =
    {
      "player_speed_max", "stamina_inc_max", "player_decay",
      "inertia_moment", "dash_power_rate", "player_size", "kickable_margin",
      "kick_rand", "extra_stamina", "effort_max", "effort_min"
    };
    std::string str = "(player_type (id " + std::to_string( iId ) + ")";
    for( int i = 0; i < 11; i++ )
      str += std::string( " (" ) + keys[i] + " " +
             std::to_string( dBase + i ) + ")";
    return str + ")";
  }
}

TEST_F( SenseHandlerTest, PlayerTypeIsStoredInItsEntryAndTypesBeyondAreIgnored )
{
  EXPECT_TRUE( analyze( playerTypeMessage( 3, 1.0 ) ) );
  const HeteroPlayerSettings &type = model->playerType( 3 );
  EXPECT_NEAR( 1.0, type.dPlayerSpeedMax, EPS );
  EXPECT_NEAR( 2.0, type.dStaminaIncMax, EPS );
  EXPECT_NEAR( 3.0, type.dPlayerDecay, EPS );
  EXPECT_NEAR( 4.0, type.dInertiaMoment, EPS );
  EXPECT_NEAR( 5.0, type.dDashPowerRate, EPS );
  EXPECT_NEAR( 6.0, type.dPlayerSize, EPS );
  EXPECT_NEAR( 7.0, type.dKickableMargin, EPS );
  EXPECT_NEAR( 8.0, type.dKickRand, EPS );
  EXPECT_NEAR( 9.0, type.dExtraStamina, EPS );
  EXPECT_NEAR( 10.0, type.dEffortMax, EPS );
  EXPECT_NEAR( 11.0, type.dEffortMin, EPS );
  // Derived when the type is stored: ball size plus the type's player size of 6 and margin of 7.
  EXPECT_NEAR( ss.getBallSize( ) + 6.0 + 7.0, type.dMaximalKickDist, EPS );

  // No number of types has been announced, so 0 to 6 are valid and 7 is the first one refused. 17
  // can be valid once a server has announced enough types.
  for( int iId : { 7, 17, 100000 } )
  {
    EXPECT_FALSE( analyze( playerTypeMessage( iId, 50.0 ) ) ) << iId;
    // The refused messages carry speeds of 50, so an entry that reached 50 would show that a
    // refused type was written into the table after all.
    for( int i = 0; i < WorldModel::MAX_HETERO_PLAYERS; i++ )
      EXPECT_GT( 50.0, model->playerType( i ).dPlayerSpeedMax ) << iId;
  }
  std::string strErr;
  // A type with a missing parameter is refused, and the report names the parameter that could not
  // be found.
  EXPECT_FALSE( analyzeQuietly( "(player_type (id 2) (player_speed_max 1))",
                                &strErr ) );
  EXPECT_NE( std::string::npos, strErr.find( "stamina_inc_max" ) ) << strErr;
}

struct ChangeTypeCase
{
  const char *strMsg;
  bool        bResult;
  ObjectT     objSubstituted;  // opponent reported substituted
  int         iTypeOfTeammate5;
};

// With one number the message reports a substitution by the opponent, whose type stays unknown.
// With two it gives a teammate's new type. Numbers must be 1 to 11, and types 0 to 6 as long as
// the server has announced no others.
TEST_F( SenseHandlerTest, ChangePlayerTypeChecksNumberAndType )
{
  const ChangeTypeCase cases[] =
  {
    { "(change_player_type 5)",    true,  OBJECT_OPPONENT_5, 0 },
    { "(change_player_type 5 3)",  true,  OBJECT_ILLEGAL,    3 },
    { "(change_player_type 5 6)",  true,  OBJECT_ILLEGAL,    6 },
    { "(change_player_type 5 7)",  false, OBJECT_ILLEGAL,    0 },
    { "(change_player_type 5 -1)", false, OBJECT_ILLEGAL,    0 },
    { "(change_player_type 0 3)",  false, OBJECT_ILLEGAL,    0 },
    { "(change_player_type 12)",   false, OBJECT_ILLEGAL,    0 },
    { "(change_player_type)",      false, OBJECT_ILLEGAL,    0 },
    { "(change_player_type 5",     false, OBJECT_ILLEGAL,    0 },
  };
  for( const ChangeTypeCase &c : cases )
  {
    makeListener( );
    joinAs( 7, SIDE_LEFT, 5 );
    std::string strErr;
    EXPECT_EQ( c.bResult, analyzeQuietly( c.strMsg, &strErr ) ) << c.strMsg;
    // Each refusal leaves a line on the error stream, and an accepted change leaves none.
    EXPECT_EQ( c.bResult, strErr.empty( ) ) << c.strMsg << strErr;
    EXPECT_EQ( c.objSubstituted, model->getSubstitutedOpp( ) ) << c.strMsg;
    EXPECT_EQ( c.iTypeOfTeammate5,
               model->getHeteroPlayerType( OBJECT_TEAMMATE_5 ) ) << c.strMsg;
  }
}

TEST_F( SenseHandlerTest, ChangeOfTheAgentsOwnTypeUpdatesTheServerSettings )
{
  joinAs( 7, SIDE_LEFT, 5 );
  // The type has to be stored before the change, as the change names it only by its number.
  ASSERT_TRUE( analyze( playerTypeMessage( 2, 0.25 ) ) );
  EXPECT_TRUE( analyze( "(change_player_type 7 2)" ) );
  EXPECT_EQ( 2, model->getHeteroPlayerType( OBJECT_TEAMMATE_7 ) );
  // The agent plays with its own type, so the type's values replace those in the server settings:
  // 0.25 for the speed, and 0.25 + 5 for the size.
  EXPECT_NEAR( 0.25, ss.getPlayerSpeedMax( ), EPS );
  EXPECT_NEAR( 5.25, ss.getPlayerSize( ), EPS );
}

TEST_F( SenseHandlerTest, EveryAnnouncedTypeIsKeptAndAccepted )
{
  // A server with 18 types, at most one player of a type in a team.
  EXPECT_TRUE( analyze( "(player_param (player_types 18) (pt_max 1)"
                        " (subs_max 3))" ) );
  EXPECT_EQ( 18, model->getNrHeteroPlayerTypes( ) );
  EXPECT_EQ( 1, ss.getPtMax( ) );
  joinAs( 7, SIDE_LEFT, 5 );

  // 18 types are numbered 0 to 17, so 17 is the last one stored and 18 is refused.
  EXPECT_TRUE( analyze( playerTypeMessage( 17, 1.0 ) ) );
  EXPECT_NEAR( 1.0, model->playerType( 17 ).dPlayerSpeedMax, EPS );
  EXPECT_FALSE( analyze( playerTypeMessage( 18, 1.0 ) ) );

  EXPECT_TRUE( analyze( "(change_player_type 5 17)" ) );
  EXPECT_EQ( 17, model->getHeteroPlayerType( OBJECT_TEAMMATE_5 ) );
  std::string strErr;
  EXPECT_FALSE( analyzeQuietly( "(change_player_type 5 18)", &strErr ) );
  EXPECT_NE( std::string::npos, strErr.find( "player type out of range" ) );
  // The refused change must leave the type from the accepted one before it.
  EXPECT_EQ( 17, model->getHeteroPlayerType( OBJECT_TEAMMATE_5 ) );

  // the agent's own type above 6 goes into its server settings
  EXPECT_TRUE( analyze( "(change_player_type 7 17)" ) );
  EXPECT_NEAR( 1.0, ss.getPlayerSpeedMax( ), EPS );
}

TEST_F( SenseHandlerTest, AnnouncedTypesAreBoundedByTheTable )
{
  EXPECT_TRUE( analyze( "(player_param (player_types 1000))" ) );
  // The announced number is cut to the size of the table, so MAX_HETERO_PLAYERS - 1 is the last
  // number stored and the one after it is refused.
  EXPECT_EQ( WorldModel::MAX_HETERO_PLAYERS, model->getNrHeteroPlayerTypes( ) );
  EXPECT_FALSE( analyze( playerTypeMessage( WorldModel::MAX_HETERO_PLAYERS,
                                            1.0 ) ) );
  EXPECT_TRUE( analyze( playerTypeMessage( WorldModel::MAX_HETERO_PLAYERS - 1,
                                           1.0 ) ) );
  EXPECT_TRUE( analyze( "(player_param (player_types -3))" ) );
  // A negative number is raised to 1, so type 0 still exists.
  EXPECT_EQ( 1, model->getNrHeteroPlayerTypes( ) );
}

TEST_F( SenseHandlerTest, PtMaxIsReadOnlyWhenAnnounced )
{
  std::string strErr;
  analyzeQuietly( "(player_param (player_types 7))", &strErr );
  EXPECT_EQ( ServerSettings::NO_PT_MAX, ss.getPtMax( ) );
  // A server that does not send pt_max is no error, unlike one that sends 0: that value is
  // reported, and the setting stays at NO_PT_MAX.
  EXPECT_EQ( std::string::npos, strErr.find( "pt_max" ) ) << strErr;
  analyzeQuietly( "(player_param (pt_max 0))", &strErr );
  EXPECT_EQ( ServerSettings::NO_PT_MAX, ss.getPtMax( ) );
  EXPECT_NE( std::string::npos, strErr.find( "pt_max" ) ) << strErr;
  analyzeQuietly( "(player_param (pt_max 2))", &strErr );
  EXPECT_EQ( 2, ss.getPtMax( ) );
}

TEST_F( SenseHandlerTest, PlayerParametersShowTheCurrentServersRules )
{
  struct Case
  {
    const char  *strMsg;
    // With -1 the parameters decide, 0 forces the classic rules and 1 the current ones, whatever
    // the message says.
    int          iSetting;
    ServerRulesT rules;
  };
  // When the parameters decide, the rules are classic only with 7 types and no pt_max. Either 18
  // types or a pt_max is enough for the current rules.
  const Case cases[] = {
    { "(player_param (player_types 7) (subs_max 3))", -1, SR_CLASSIC },
    { "(player_param (player_types 18) (pt_max 1) (subs_max 3))", -1,
      SR_CURRENT },
    { "(player_param (player_types 7) (pt_max 2))", -1, SR_CURRENT },
    { "(player_param (player_types 18))", -1, SR_CURRENT },
    { "(player_param (player_types 18) (pt_max 1))", 0, SR_CLASSIC },
    { "(player_param (player_types 7))", 1, SR_CURRENT },
  };
  for( const Case &c : cases )
  {
    ps.setCurrentServer( c.iSetting );
    // Starts from the opposite rules, so a row passes only if the message really set them.
    ss.setServerRules( c.rules == SR_CLASSIC ? SR_CURRENT : SR_CLASSIC );
    std::string strErr;
    analyzeQuietly( c.strMsg, &strErr );
    EXPECT_EQ( c.rules, ss.getServerRules( ).getRules( ) )
      << c.strMsg << " setting " << c.iSetting;
  }
}

TEST_F( SenseHandlerTest, TrainersFormOfTheRefereeSetsThePlayMode )
{
  // In this form the cycle follows the word referee instead of coming before it. The cycle is
  // still stored as the time of the message, and one that cannot be read makes the whole message
  // void, play mode included.
  EXPECT_TRUE( analyze( "(hear referee 55 time_over)" ) );
  EXPECT_EQ( PM_TIME_OVER, model->getPlayMode( ) );
  EXPECT_EQ( Time( 55, 0 ), model->getTimeLastRefereeMessage( ) );
  std::string strErr;
  EXPECT_FALSE( analyzeQuietly( "(hear referee x play_on)", &strErr ) );
  EXPECT_EQ( PM_TIME_OVER, model->getPlayMode( ) );
}

TEST_F( SenseHandlerTest, NoSuchTeamMarksTheInitRefused )
{
  testing::internal::CaptureStdout( );
  // Begins with the same words as the refusal below but is another error, so the text must be
  // compared as a whole and not by its beginning.
  analyze( "(error no_such_team_or_already_have_coach)" );
  EXPECT_FALSE( model->isInitRefused( ) );
  analyze( "(error no_such_team)" );
  testing::internal::GetCapturedStdout( );
  EXPECT_TRUE( model->isInitRefused( ) );
}

// ------------------------------------------------------------ check_ball

TEST_F( SenseHandlerTest, CheckBallReplySetsItsTimeAndStatus )
{
  EXPECT_TRUE( analyze( "(ok check_ball 77 goal_l)" ) );
  EXPECT_EQ( Time( 77, 0 ), model->getTimeCheckBall( ) );
  EXPECT_EQ( BS_GOAL_LEFT, model->getCheckBallStatus( ) );
}

// ---------------------------------------------------------------- think

TEST_F( SenseHandlerTest, ThinkWakesTheMainThreadOnlyInSynchronousMode )
{
  for( bool bSynch : { false, true } )
  {
    ss.setSynchMode( bSynch );
    // Built after the mode is set, and anew for each mode, so that the think mark and the flag of
    // the first pass cannot answer for the second.
    makeListener( );
    // The result is false in both modes, so the mark and the flag are what show that the message
    // was understood.
    EXPECT_FALSE( analyze( "(think)" ) );
    EXPECT_TRUE( model->getRecvThink( ) );
    EXPECT_EQ( bSynch, model->hasNewInfo( ) );
  }
}

TEST_F( SenseHandlerTest, SenseBodyDoesNotWakeTheMainThreadInSynchronousMode )
{
  ss.setSynchMode( true );
  makeListener( );
  EXPECT_TRUE( analyze( "(sense_body 3 (view_mode high normal))" ) );
  // In synchronous mode the think message is what wakes the main thread. The body sense still
  // moves the clock.
  EXPECT_FALSE( model->hasNewInfo( ) );
  EXPECT_EQ( Time( 3, 0 ), model->getTimeLastRecvSenseMessage( ) );
}

// ----------------------------------------------------- global information

TEST_F( SenseHandlerTest, SeeGlobalStoresEveryObjectExactly )
{
  // Players in a global view are named by team, so the model needs its own team name to tell
  // teammates from opponents.
  model->setTeamName( "KVO" );
  joinAs( 7, SIDE_LEFT, 40 );
  EXPECT_TRUE( analyze( "(see_global 40 ((g l) -52.5 0) ((b) 1.5 -2 0.5 0.1)"
                        " ((p \"KVO\" 3 goalie) 10 5 0 0 45 10)"
                        " ((p \"Opp\" 2) -3 4 0.1 0 90 0))" ) );
  EXPECT_NEAR( 1.5, model->getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( -2, model->getBallPos( ).getY( ), EPS );
  EXPECT_NEAR( 0.5, model->getGlobalVelocity( OBJECT_BALL ).getX( ), EPS );
  EXPECT_NEAR( 10, model->getGlobalPosition( OBJECT_TEAMMATE_3 ).getX( ), EPS );
  EXPECT_NEAR( 45, model->getGlobalBodyAngle( OBJECT_TEAMMATE_3 ), EPS );
  // The message gives the neck relative to the body, 45 + 10, and the model keeps the global
  // angle.
  EXPECT_NEAR( 55, model->getGlobalNeckAngle( OBJECT_TEAMMATE_3 ), EPS );
  EXPECT_NEAR( -3, model->getGlobalPosition( OBJECT_OPPONENT_2 ).getX( ), EPS );
  // The body sense had already set cycle 40, so a global view of the same cycle is stored as a
  // further step of it.
  EXPECT_EQ( Time( 40, 1 ), model->getTimeLastRecvSeeMessage( ) );
}

TEST_F( SenseHandlerTest, CutOrMalformedGlobalMessagesChangeNothing )
{
  const char *const messages[] =
  {
    "(see_global 40 ((b) 1.5",
    "(see_global 40 ((b) 1.5 -2",
    "(see_global 40 ((b) x y)",
    "(see_global 40 ((b) 1.5 -2 0 0) ((p \"A\" 3",
    "(see_global 40 ((b) 1.5 -2 0 0) ((p \"A\" 3) 1)",
    "(fullstate 15 (pmode play_on) (vmode high wide) (count 1 2 3",
    "(fullstate 15 (pmode play_on) (vmode high wide) (count 1 2 3 4 5 6 7 8)"
    " (arm (movable 0) (expires 0) (target 0 0) (count 9)) ((b) 1 2 0.5 -0.5)"
    " ((p l 7) -10 5 0.1 0.2 30 -20 (stamina 3500",
  };
  for( const char *strMsg : messages )
  {
    makeListener( );
    joinAs( 7, SIDE_LEFT, 40 );
    // A known ball position makes a partial update visible. Several of the messages contain a
    // complete ball and break off only later, so a handler that stored each object as it read it
    // would move the ball to (1.5, -2) or (1, 2).
    model->ballRecord( ).setGlobalPosition( VecPosition( 9, 9 ), Time( 40, 0 ) );
    std::string strErr;
    EXPECT_FALSE( analyzeQuietly( strMsg, &strErr ) ) << strMsg;
    EXPECT_NE( std::string::npos, strErr.find( "cut or malformed" ) ) << strErr;
    EXPECT_NEAR( 9, model->getBallPos( ).getX( ), EPS ) << strMsg;
    EXPECT_EQ( Time( -1, 0 ), model->getTimeLastRecvSeeMessage( ) ) << strMsg;
    // The cut full states begin with a count of 1 for the kicks, which must not have been stored
    // either.
    EXPECT_EQ( 0, model->getNrOfCommands( CMD_KICK ) ) << strMsg;
  }
}

namespace
{
  // Shared by the tests below, some of which replace the first "play_on" or the first "15" in it.
  // The cycle must stay the first "15" in the text for that to work. The counts are 1 to 9, so a
  // count given to the wrong command shows.
  const char FULL_STATE[] =
    "(fullstate 15 (pmode play_on) (vmode high wide) (count 1 2 3 4 5 6 7 8)"
    " (arm (movable 0) (expires 0) (target 0 0) (count 9)) (score 0 0)"
    " ((b) 1 2 0.5 -0.5)"
    " ((p l 7) -10 5 0.1 0.2 30 -20 (stamina 3500 0.9 1))"
    " ((p r 2 goalie) 40 -3 0 0 170 0 (stamina 4000 1 1)))";
}

TEST_F( SenseHandlerTest, FullStateSetsCountsPlayModeAndExactRecords )
{
  joinAs( 7, SIDE_LEFT, 14 );
  EXPECT_TRUE( analyze( FULL_STATE ) );
  EXPECT_EQ( PM_PLAY_ON, model->getPlayMode( ) );
  // The order of the first eight follows the count group of the message. The ninth comes from the
  // count inside the arm group.
  const CommandT commands[] = { CMD_KICK, CMD_DASH, CMD_TURN, CMD_CATCH,
                                CMD_MOVE, CMD_TURNNECK, CMD_CHANGEVIEW,
                                CMD_SAY, CMD_POINTTO };
  for( int i = 0; i < 9; i++ )
    EXPECT_EQ( i + 1, model->getNrOfCommands( commands[i] ) ) << commands[i];
  EXPECT_NEAR( 1, model->getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( -0.5, model->getGlobalVelocity( OBJECT_BALL ).getY( ), EPS );
  EXPECT_NEAR( -10, model->getAgentGlobalPosition( ).getX( ), EPS );
  EXPECT_EQ( VA_WIDE, model->getAgentViewAngle( ) );
  EXPECT_NEAR( 3500, model->getAgentStamina( ).getStamina( ), EPS );
  EXPECT_NEAR( 40, model->getGlobalPosition( OBJECT_OPPONENT_2 ).getX( ), EPS );
  EXPECT_NEAR( 170, model->getGlobalBodyAngle( OBJECT_OPPONENT_2 ), EPS );
  // A full state takes the place of both messages, so the time of the last see and of the last
  // sense move together.
  EXPECT_EQ( Time( 15, 0 ), model->getTimeLastRecvSeeMessage( ) );
  EXPECT_EQ( Time( 15, 0 ), model->getTimeLastRecvSenseMessage( ) );
}

// A right-side agent sees the field turned by 180 degrees. Positions and velocities change sign,
// so the ball at (1, 2) is at (-1, -2), and angles are turned and brought back into range: 170
// becomes -10 and 30 becomes -150.
TEST_F( SenseHandlerTest, FullStateIsMirroredForTheRightSide )
{
  // Number 2 on the right is the second player in the message, so the agent's own record is the
  // one at (40, -3).
  joinAs( 2, SIDE_RIGHT, 14 );
  EXPECT_TRUE( analyze( FULL_STATE ) );
  EXPECT_NEAR( -1, model->getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( -2, model->getBallPos( ).getY( ), EPS );
  EXPECT_NEAR( 0.5, model->getGlobalVelocity( OBJECT_BALL ).getY( ), EPS );
  EXPECT_NEAR( -40, model->getAgentGlobalPosition( ).getX( ), EPS );
  EXPECT_NEAR( 3, model->getAgentGlobalPosition( ).getY( ), EPS );
  EXPECT_NEAR( -10, model->getGlobalBodyAngle( OBJECT_TEAMMATE_2 ), EPS );
  EXPECT_NEAR( 10, model->getGlobalPosition( OBJECT_OPPONENT_7 ).getX( ), EPS );
  EXPECT_NEAR( -150, model->getGlobalBodyAngle( OBJECT_OPPONENT_7 ), EPS );
}

TEST_F( SenseHandlerTest, FullStateBeforeTheKickOffPutsTheBallOnTheCentreSpot )
{
  joinAs( 7, SIDE_LEFT, 14 );
  std::string strMsg = FULL_STATE;
  strMsg.replace( strMsg.find( "play_on" ), 7, "before_kick_off" );
  EXPECT_TRUE( analyze( strMsg ) );
  EXPECT_EQ( PM_BEFORE_KICK_OFF, model->getPlayMode( ) );
  // The text has the ball at (1, 2) with a speed, but before the kick-off the centre spot takes
  // precedence. The players keep their positions from the message.
  EXPECT_NEAR( 0, model->getBallPos( ).getX( ), EPS );
  EXPECT_NEAR( 0, model->getBallPos( ).getY( ), EPS );
  EXPECT_NEAR( 0, model->getBallSpeed( ), EPS );
  EXPECT_NEAR( -10, model->getAgentGlobalPosition( ).getX( ), EPS );
}

TEST_F( SenseHandlerTest, GlobalViewAndFullStateFarAheadAreDropped )
{
  std::string strFull = FULL_STATE;
  // Cycle 90 is 51 ahead of the 39 the agent has heard, one more than the limit.
  strFull.replace( strFull.find( "15" ), 2, "90" );
  const char *const messages[] = {
    "(see_global 90 ((b) 1.5 -2 0.5 0.1))",
    strFull.c_str( ),
  };
  for( const char *strMsg : messages )
  {
    makeListener( );
    joinAs( 7, SIDE_LEFT, 39 );
    // Puts the ball at (9, 9) through an accepted message, so that the dropped one can be seen to
    // have changed nothing.
    ASSERT_TRUE( analyze( "(see_global 39 ((b) 9 9 0 0))" ) );
    std::string strErr;
    EXPECT_FALSE( analyzeQuietly( strMsg, &strErr ) ) << strMsg;
    EXPECT_NE( std::string::npos, strErr.find( "cycle far ahead of the last "
                                               "one" ) )
      << strErr;
    EXPECT_NEAR( 9, model->getBallPos( ).getX( ), EPS ) << strMsg;
    EXPECT_EQ( Time( 39, 0 ), model->getTimeLastRecvSenseMessage( ) );
  }
}

// ------------------------------------------------------------- wake-up

TEST_F( SenseHandlerTest, WaitWithoutNewInformationEndsAtTheServerTimeOut )
{
  // With a time-out of 0 the wait gives up at once, which makes the case without news quick to
  // test.
  ps.setServerTimeOut( 0 );
  EXPECT_FALSE( model->waitForNewInformation( ) );
  EXPECT_TRUE( analyze( "(sense_body 1 (view_mode high normal))" ) );
  EXPECT_TRUE( model->waitForNewInformation( ) );
  // The wait before this one used up the flag, so the same body sense does not count twice.
  EXPECT_FALSE( model->waitForNewInformation( ) );
}

// ------------------------------------------------------- listener thread

namespace
{
}

TEST_F( SenseHandlerTest, ListenerThreadHandlesDatagramsUntilStopped )
{
  LoopbackServer server;
  auto        pLink = std::make_unique<Connection>( "127.0.0.1", server.port( ),
                                             WorldModel::MAX_MSG );
  Connection &link  = *pLink;
  // The link speaks first and the server takes that message before it sends anything, as in the
  // exchange with a real server.
  ASSERT_TRUE( link.sendMessage( "(init KVO (version 9.3))" ) );
  ASSERT_EQ( "(init KVO (version 9.3))", server.receive( ) );

  auto listener = std::make_unique<SenseHandler>( &link, model.get( ), &ss,
                                                  &ps );
  // The thread gets the plain pointer, which stays valid even if the unique_ptr has to give up its
  // object below.
  SenseHandler *pListener = listener.get( );
  BoundedCall   thread( [pListener] { sense_callback( pListener ); } );
  server.send( "(init r 4 before_kick_off)" );
  server.send( "(sense_body 0 (view_mode high normal))" );
  // Ended by the body sense. The init reply was sent before it, so side and number are set by the
  // time the main thread wakes.
  const bool bWoken = model->waitForNewInformation( );
  listener->stopListening( );
  // A listener that is waiting for input gets one more datagram to return with, and can then
  // notice that it has been stopped.
  server.send( "(sense_body 1 (view_mode high normal))" );
  // Checked before any expectation, because returning from the test while the thread still runs
  // would destroy the link, the handler and the model under it.
  if( !thread.returnsWithin( ) )
  {
    // the listener runs on: what it uses is left to it
    static_cast<void>( listener.release( ) );
    static_cast<void>( pLink.release( ) );
    static_cast<void>( model.release( ) );
    FAIL( ) << "the listener did not stop";
  }

  // From here on the thread has ended, so the model can be read without a race.
  EXPECT_TRUE( bWoken );
  EXPECT_EQ( SIDE_RIGHT, model->getSide( ) );
  EXPECT_EQ( 4, model->getPlayerNumber( ) );
  // The body sense of cycle 1 was sent after the stop and must not be analyzed, so the clock still
  // shows cycle 0.
  EXPECT_EQ( Time( 0, 0 ), model->getTimeLastRecvSenseMessage( ) );
}
