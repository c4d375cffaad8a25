// The coach's loop: the type choice before the kick-off and the texts it
// sends, stamina requests at the cycle limits, the re-substitution timing
// and its limit, and the console commands.

#include "CoachHarness.h"
#include "InitResend.h"
#include "ServerLikePlayerTypes.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <thread>
#include <utility>
#include <vector>

HeteroPlayerSelection sel;

namespace
{
  // Types 3 and 5 are fast (3 accelerates best), all others slow.
  const std::vector<double> RATES_35  = { 0.006, 0.006, 0.006, 0.009,
                                          0.006, 0.0075, 0.006 };
  const std::vector<double> DECAYS_35 = { 0.4, 0.4, 0.4, 0.45, 0.4, 0.45, 0.4 };
  // No type is fast.
  const std::vector<double> RATES_SLOW( 7, 0.006 );
  const std::vector<double> DECAYS_SLOW( 7, 0.4 );

  std::vector<PlayerTypeWeights> ranking( const std::vector<int> &types )
  {
    std::vector<PlayerTypeWeights> weights;
    double dScore = 1.0;
    for( const int iType : types )
    {
      weights.emplace_back( iType, dScore );
      dScore -= 0.1;
    }
    return weights;
  }

  std::string changeText( int iPlayer, int iType )
  {
    return "(change_player_type " + std::to_string( iPlayer ) + " " +
           std::to_string( iType ) + ")";
  }
}

// ------------------------------------------------ assignment of the types

TEST( CoachTypeAssignment, FollowsTheRankingAndStopsAtTypeZero )
{
  using Changes = std::vector<std::pair<int, int>>;
  const struct
  {
    std::vector<int> types;
    Changes          expected;
  } cases[] = {
    { { 3, 5, 0, 1, 2, 4, 6 },
      { { 9, 3 }, { 10, 3 }, { 11, 3 }, { 7, 5 }, { 2, 5 }, { 8, 5 } } },
    { { 0, 3, 5, 1, 2, 4, 6 }, { } },
    { { 6, 1, 4, 2, 0, 3, 5 },
      { { 9, 6 }, { 10, 6 }, { 11, 6 }, { 7, 1 }, { 2, 1 }, { 8, 1 },
        { 4, 4 }, { 3, 4 }, { 6, 4 }, { 5, 2 } } },
    { { 2 }, { { 9, 2 }, { 10, 2 }, { 11, 2 } } },
    { { }, { } },
  };
  for( const auto &c : cases )
    EXPECT_EQ( c.expected, BasicCoach::getTypeAssignment( ranking( c.types ) ) );
}

TEST( CoachTypeAssignment, NoMoreThanPtMaxPlayersOfOneType )
{
  using Changes = std::vector<std::pair<int, int>>;
  const struct
  {
    int              iPtMax;
    std::vector<int> types;
    Changes          expected;
  } cases[] = {
    // one of a type: the goalkeeper has type 0, so every field player
    // gets a type of its own, past type 0 in the ranking
    { 1, { 5, 12, 0, 3, 7, 9, 1, 2, 4, 6, 8, 10 },
      { { 9, 5 }, { 10, 12 }, { 11, 3 }, { 7, 7 }, { 2, 9 }, { 8, 1 },
        { 4, 2 }, { 3, 4 }, { 6, 6 }, { 5, 8 } } },
    // two of a type: player 5, the last, keeps type 0 beside the goalkeeper
    { 2, { 5, 0, 3, 7, 1, 2 },
      { { 9, 5 }, { 10, 5 }, { 11, 3 }, { 7, 3 }, { 2, 7 }, { 8, 7 },
        { 4, 1 }, { 3, 1 }, { 6, 2 } } },
    // type 0 has room for everyone left: the ranking stops there
    { 5, { 5, 3, 0, 7 }, { { 9, 5 }, { 10, 5 }, { 11, 5 }, { 7, 3 },
                           { 2, 3 }, { 8, 3 } } },
    // a ranking that runs out leaves the rest to the server
    { 1, { 5 }, { { 9, 5 } } },
  };
  for( const auto &c : cases )
    EXPECT_EQ( c.expected,
               BasicCoach::getTypeAssignment( ranking( c.types ), c.iPtMax ) )
      << "pt_max " << c.iPtMax;
}

// ------------------------------------------------------ the loop, in steps

class CoachLoopTest : public CoachHarness
{
protected:
  // Chooses the types before the kick-off; returns the texts sent.
  std::vector<std::string> chooseTypes( const std::vector<double> &rates,
                                        const std::vector<double> &decays )
  {
    setTypes( rates, decays );
    globalView( 0 );
    coach->handleNewInformation( );
    return server.receiveWaiting( );
  }

  // Player iPlayer says its request in cycle iCycle - 1, heard by the coach
  // in the loop pass of the global view of cycle iCycle.
  void request( int iPlayer, int iCycle, const char *strText = "asta" )
  {
    if( wm.getCurrentCycle( ) != iCycle - 1 )
      globalView( iCycle - 1 );
    wm.storePlayerMessage( iPlayer, strText, iCycle - 1 );
    globalView( iCycle );
    coach->handleNewInformation( );
  }

  // Each player asks in play, and a free kick follows: one dead ball per
  // request, 200 cycles apart from cycle 200 on.
  void requestEachAtADeadBall( std::initializer_list<int> players )
  {
    int iCycle = 200;
    for( const int iPlayer : players )
    {
      playMode( iCycle - 5, "play_on" );
      request( iPlayer, iCycle );
      playMode( iCycle + 1, "free_kick_l" );
      globalView( iCycle + 1 );
      coach->handleNewInformation( );
      iCycle += 200;
    }
  }
};

TEST_F( CoachLoopTest, IntroducesItselfWithTeamAndVersion )
{
  EXPECT_EQ( "(init Kvo_Test (version 9.300000))", strInit );
}

TEST_F( CoachLoopTest, SendsTheChangesOfTheRankingInOrderOnce )
{
  const std::vector<std::string> expected = {
    changeText( 9, 3 ), changeText( 10, 3 ), changeText( 11, 3 ),
    changeText( 7, 5 ), changeText( 2, 5 ),  changeText( 8, 5 ) };
  EXPECT_EQ( expected, chooseTypes( RATES_35, DECAYS_35 ) );
  EXPECT_TRUE( coach->isSubstituted( ) );

  // not chosen again in a later view of cycle 0
  globalView( 0 );
  coach->handleNewInformation( );
  EXPECT_TRUE( server.receiveWaiting( ).empty( ) );
}

TEST_F( CoachLoopTest, NoFastTypeChangesNothingAndIsNotChosenAgain )
{
  EXPECT_TRUE( chooseTypes( RATES_SLOW, DECAYS_SLOW ).empty( ) );
  EXPECT_TRUE( coach->isSubstituted( ) );
  EXPECT_EQ( 0, sel._weights.front( ).first );
}

// Once the changes of the kick-off are sent, one line on stdout says so
// with their number, also when there are none; every change is named on
// stderr with the coach's team and side.
TEST_F( CoachLoopTest, TheChoiceEndsWithOneLineThatCountsTheChangesSent )
{
  const struct
  {
    const char          *strInit;
    std::vector<double>  rates;
    std::vector<double>  decays;
    const char          *strSent;
    const char          *strFirstChange;
  } cases[] = {
    { "(init l ok)", RATES_35, DECAYS_35,
      "the coach of Kvo_Test on the l side has sent its player types: 6 changes",
      "coachmsg: changed player 9 to type 3 (the coach of Kvo_Test on the l "
      "side)\n" },
    { "(init r ok)", RATES_35, DECAYS_35,
      "the coach of Kvo_Test on the r side has sent its player types: 6 changes",
      "coachmsg: changed player 9 to type 3 (the coach of Kvo_Test on the r "
      "side)\n" },
    { "(init l ok)", RATES_SLOW, DECAYS_SLOW,
      "the coach of Kvo_Test on the l side has sent its player types: 0 changes",
      "" },
  };
  for( const auto &c : cases )
  {
    sel = HeteroPlayerSelection( );
    WorldModel      wmSide( &ss, &ps, &formations );
    ActHandler      actSide( &connection, &wmSide, &ss );
    SenseHandler    senseSide( &connection, &wmSide, &ss, &ps );
    BasicCoach      coachSide( &actSide, &wmSide, &ss, TEAM, 9.3, false );
    server.receiveWaiting( );  // its init
    for( const std::string &str : { std::string( c.strInit ),
                                    globalViewText( 0 ) } )
    {
      std::vector<char> buf( str.begin( ), str.end( ) );
      buf.push_back( '\0' );
      senseSide.analyzeMessage( buf.data( ) );
    }
    for( int i = 0; i < 7; i++ )
      wmSide.processNewHeteroPlayer( i, 1.2, 45, c.decays[i], 5, c.rates[i],
                                     0.3, 0.7, 0.1, 0, 1.0, 0.6 );
    testing::internal::CaptureStdout( );
    testing::internal::CaptureStderr( );
    coachSide.handleNewInformation( );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    const std::string strOut = testing::internal::GetCapturedStdout( );
    const std::string strLine =
      std::string( "(BasicCoach::chooseTypes) " ) + c.strSent + "\n";
    // the last line, and the only one that says so
    EXPECT_EQ( strOut.size( ) - strLine.size( ), strOut.rfind( strLine ) )
      << strOut;
    EXPECT_EQ( strOut.find( " has sent its player types: " ),
               strOut.rfind( " has sent its player types: " ) ) << strOut;
    EXPECT_EQ( 0u, strErr.rfind( c.strFirstChange, 0 ) ) << strErr;
    server.receiveWaiting( );
  }
}

TEST_F( CoachLoopTest, NoChoiceWithoutTheTeamInView )
{
  setTypes( RATES_35, DECAYS_35 );
  feed( "(see_global 0 ((b) 0 0 0 0))" );
  coach->handleNewInformation( );
  EXPECT_FALSE( coach->isSubstituted( ) );
  EXPECT_TRUE( server.receiveWaiting( ).empty( ) );
}

TEST_F( CoachLoopTest, StaminaRequestsUpToTheCycleLimit )
{
  EXPECT_TRUE( coach->isStaminaRequestAccepted( 4, 2499 ) );
  EXPECT_FALSE( coach->isStaminaRequestAccepted( 4, 2500 ) );

  chooseTypes( RATES_35, DECAYS_35 );
  playMode( 2490, "play_on" );
  request( 4, 2500 );
  EXPECT_FALSE( coach->isChangePlayerPending( ) );
  request( 4, 2499 );
  EXPECT_TRUE( coach->isChangePlayerPending( ) );
  EXPECT_EQ( 4, coach->getPlayerToChange( ) );
}

TEST_F( CoachLoopTest, OnlyMessagesThatAskForStaminaCount )
{
  chooseTypes( RATES_35, DECAYS_35 );
  playMode( 90, "play_on" );
  const char *notRequests[] = { "aSTA", "ast", "", "bstb", "sta" };
  for( const char *str : notRequests )
  {
    request( 6, 100, str );
    EXPECT_FALSE( coach->isChangePlayerPending( ) ) << str;
  }
}

TEST_F( CoachLoopTest, ResubstitutesAtTheNextDeadBallWithTheSameType )
{
  chooseTypes( RATES_35, DECAYS_35 );
  wm.setHeteroPlayerType( OBJECT_TEAMMATE_9, 3 );
  playMode( 900, "play_on" );
  request( 10, 950 );
  request( 9, 960 );  // replaces the pending request of player 10
  EXPECT_TRUE( coach->isChangePlayerPending( ) );
  EXPECT_EQ( 9, coach->getPlayerToChange( ) );
  EXPECT_EQ( 3, coach->getPlayerToChangeType( ) );
  EXPECT_TRUE( server.receiveWaiting( ).empty( ) );  // not in play

  playMode( 970, "kick_in_r" );
  globalView( 970 );
  coach->handleNewInformation( );
  EXPECT_EQ( std::vector<std::string>{ changeText( 9, 3 ) },
             server.receiveWaiting( ) );
  EXPECT_FALSE( coach->isChangePlayerPending( ) );
  EXPECT_EQ( 1, coach->getChangePlayerCount( ) );
}

TEST_F( CoachLoopTest, ThePlayerChangedAsksAgainAfterMoreThanHundredCycles )
{
  chooseTypes( RATES_35, DECAYS_35 );
  playMode( 990, "kick_in_l" );
  request( 7, 1000 );  // at a dead ball: changed at once
  EXPECT_EQ( 1, coach->getChangePlayerCount( ) );
  server.receiveWaiting( );

  playMode( 1050, "play_on" );
  request( 7, 1100 );
  EXPECT_FALSE( coach->isChangePlayerPending( ) );
  request( 7, 1101 );
  EXPECT_TRUE( coach->isChangePlayerPending( ) );
  // another player is never blocked by player 7's change
  EXPECT_TRUE( coach->isStaminaRequestAccepted( 8, 1001 ) );
}

TEST_F( CoachLoopTest, AtMostThreeResubstitutions )
{
  chooseTypes( RATES_35, DECAYS_35 );
  requestEachAtADeadBall( { 2, 3, 4, 5 } );
  const std::vector<std::string> expected = {
    changeText( 2, 0 ), changeText( 3, 0 ), changeText( 4, 0 ) };
  EXPECT_EQ( expected, server.receiveWaiting( ) );
  EXPECT_EQ( 3, coach->getChangePlayerCount( ) );
}

TEST_F( CoachLoopTest, ResubstitutionsFollowTheServersSubsMax )
{
  ss.setSubsMax( 1 );
  chooseTypes( RATES_35, DECAYS_35 );
  requestEachAtADeadBall( { 2, 3 } );
  const std::vector<std::string> expected = { changeText( 2, 0 ) };
  EXPECT_EQ( expected, server.receiveWaiting( ) );
  EXPECT_EQ( 1, coach->getChangePlayerCount( ) );
}

TEST_F( CoachLoopTest, EighteenTypesWithPtMaxGiveEveryFieldPlayerItsOwn )
{
  feed( "(player_param (player_types 18) (pt_max 1) (subs_max 3))" );
  // Types 7 to 16 are fast, the faster the higher; the others slow.
  for( int i = 0; i < 18; i++ )
  {
    const bool bFast = i >= 7 && i <= 16;
    wm.processNewHeteroPlayer( i, 1.2, 45, bFast ? 0.45 : 0.4, 5,
                               bFast ? 0.006 + 0.0002 * i : 0.006, 0.3, 0.7,
                               0.1, 0, 1.0, 0.6 );
  }
  globalView( 0 );
  coach->handleNewInformation( );
  const std::vector<std::string> sent = server.receiveWaiting( );
  const std::vector<int> players = { 9, 10, 11, 7, 2, 8, 4, 3, 6, 5 };
  ASSERT_EQ( players.size( ), sent.size( ) );
  for( std::size_t i = 0; i < players.size( ); i++ )
    EXPECT_EQ( changeText( players[i], 16 - static_cast<int>( i ) ), sent[i] );
}

// On the current server (player_speed_max 1.05, 18 types drawn within its
// speed window, pt_max 1) every field player must take a type other than
// type 0: the coach hands out the fast types, then the quickest of the
// slow ones, never a slow type while a quicker one stays unused.
class CoachServerLikeTypesTest : public CoachLoopTest,
                                 public testing::WithParamInterface<unsigned>
{
};

TEST_P( CoachServerLikeTypesTest, FieldPlayersGetTheQuickestTypes )
{
  const auto speedAfterFiveDashes = []( const HeteroPlayerSettings &pt )
  {
    return server_like_types::topSpeed( pt ) *
           ( 1 - std::pow( pt.dPlayerDecay, 5 ) );
  };
  const double dLimit = 1.05 * 1.15 / 1.2;  // the ranking's speed limit
  feed( "(player_param (player_types 18) (pt_max 1) (subs_max 3))" );
  ss.setPlayerSpeedMax( server_like_types::SPEED_MAX );
  const std::vector<HeteroPlayerSettings> types = server_like_types::draw(
    GetParam( ) );
  for( int i = 0; i < 18; i++ )
  {
    const HeteroPlayerSettings &pt = types[i];
    wm.processNewHeteroPlayer(
      i, pt.dPlayerSpeedMax, pt.dStaminaIncMax, pt.dPlayerDecay,
      pt.dInertiaMoment, pt.dDashPowerRate, pt.dPlayerSize, pt.dKickableMargin,
      pt.dKickRand, pt.dExtraStamina, pt.dEffortMax, pt.dEffortMin );
  }
  globalView( 0 );
  coach->handleNewInformation( );
  const std::vector<std::string> sent = server.receiveWaiting( );
  ASSERT_EQ( 10u, sent.size( ) );
  std::set<int> given;
  for( const std::string &strText : sent )
    given.insert( std::stoi( strText.substr( strText.rfind( ' ' ) + 1 ) ) );
  ASSERT_EQ( 10u, given.size( ) );
  double dSlowestGiven = 1e9, dQuickestLeft = -1e9;
  for( int iType = 1; iType < 18; iType++ )
  {
    const double dSpeed = speedAfterFiveDashes( types[iType] );
    if( given.count( iType ) == 0 )
      dQuickestLeft = std::max( dQuickestLeft, dSpeed );
    else if( !( server_like_types::topSpeed( types[iType] ) > dLimit ) )
      dSlowestGiven = std::min( dSlowestGiven, dSpeed );
  }
  EXPECT_GE( dSlowestGiven, dQuickestLeft );
}

INSTANTIATE_TEST_SUITE_P( Seeds, CoachServerLikeTypesTest,
                          testing::Range( 1u, 11u ) );

TEST_F( CoachLoopTest, ARefusedChangeIsNotSentNorCounted )
{
  EXPECT_FALSE( coach->substitutePlayer( 12, 1 ) );
  EXPECT_FALSE( coach->substitutePlayer( 3, 7 ) );
  EXPECT_FALSE( coach->substitutePlayer( 0, -1 ) );
  EXPECT_TRUE( server.receiveWaiting( ).empty( ) );
  EXPECT_TRUE( coach->substitutePlayer( 11, 6 ) );
  EXPECT_EQ( changeText( 11, 6 ), server.receive( ) );
}

// ---------------------------------------------------------------- console

TEST_F( CoachLoopTest, ConsoleMoveSendsTheNumbersInItsOrder )
{
  char strLine[] = "m 1 2 3\n";
  EXPECT_TRUE( coach->executeStringCommand( strLine ) );
  EXPECT_EQ( "(move 3 2.000000 1.000000)", server.receive( ) );
  EXPECT_TRUE( coach->isContLoop( ) );
}

TEST_F( CoachLoopTest, ConsoleQuitSendsNothingAndEndsTheLoop )
{
  char strLine[] = "q\n";
  coach->executeStringCommand( strLine );
  EXPECT_FALSE( coach->isContLoop( ) );
  EXPECT_TRUE( server.receiveWaiting( ).empty( ) );
}

TEST_F( CoachLoopTest, ConsoleOtherLinesGoOutUnchanged )
{
  char strLine[] = "(eye on)\n";
  coach->executeStringCommand( strLine );
  EXPECT_EQ( "(eye on)\n", server.receive( ) );
}

// ------------------------------------------------ the init and its refusal

class CoachInitTest : public CoachHarness
{
protected:
  WorldModel                    wmNew;
  std::unique_ptr<ActHandler>   actNew;
  std::unique_ptr<SenseHandler> senseNew;
  std::unique_ptr<BasicCoach>   coachNew;

  // A second coach whose init has no answer yet.
  CoachInitTest( ) : wmNew( &ss, &ps, &formations )
  {
    actNew   = std::make_unique<ActHandler>( &connection, &wmNew, &ss );
    senseNew = std::make_unique<SenseHandler>( &connection, &wmNew, &ss, &ps );
    coachNew = std::make_unique<BasicCoach>( actNew.get( ), &wmNew, &ss, TEAM,
                                             9.3, false );
    EXPECT_EQ( strInit, server.receive( ) );
  }

  ~CoachInitTest( ) override
  {
    coachNew.reset( );
    senseNew.reset( );
    actNew.reset( );
  }

  void feedNew( const std::string &str )
  {
    std::vector<char> buf( str.begin( ), str.end( ) );
    buf.push_back( '\0' );
    testing::internal::CaptureStdout( );
    senseNew->analyzeMessage( buf.data( ) );
    testing::internal::GetCapturedStdout( );
  }
};

TEST_F( CoachInitTest, RefusedForATeamWithoutPlayersItIsResentUntilAccepted )
{
  feedNew( "(error no_such_team)" );
  std::thread server_side( [this] {
    // the init comes again; the second time the team is there
    if( server.receive( ) == strInit )
      feedNew( "(init l ok)" );
  } );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( coachNew->waitForInitReply( 10000 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  server_side.join( );
  EXPECT_FALSE( coachNew->hasGivenUpInit( ) );
  EXPECT_NE( std::string::npos, strErr.find( "knows no team Kvo_Test" ) )
    << strErr;
}

TEST_F( CoachInitTest, StillRefusedAtTheLimitItGivesUp )
{
  feedNew( "(error no_such_team)" );
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( coachNew->waitForInitReply( 1500 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_NE( std::string::npos, strErr.find( "giving up" ) ) << strErr;
  // sent once more within the limit, then no more
  EXPECT_EQ( std::vector<std::string>( { strInit } ), server.receiveWaiting( ) );
}

// An init lost on the way: without an answer it goes out again, as the
// player's does, with one line at the first time; after the last one the
// coach gives up.
TEST_F( CoachInitTest, WithoutAnyAnswerItGoesOutAgainAndThenGivesUp )
{
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( coachNew->waitForInitReply( 1500 ) );
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_TRUE( coachNew->isUnanswered( ) );
  EXPECT_EQ( 1 + InitResend::MAX_RESENDS, coachNew->getInitsSent( ) );
  EXPECT_EQ( std::vector<std::string>( InitResend::MAX_RESENDS, strInit ),
             server.receiveWaiting( ) );
  EXPECT_EQ( "(BasicCoach::waitForInitReply) no reply to the init; it goes out "
             "again every 1000 ms, at most 5 times\n",
             strErr );
}

TEST_F( CoachInitTest, AnInitLostOnTheWayIsAnsweredWhenItGoesOutAgain )
{
  std::thread server_side( [this] {
    // the first init was lost; the second is answered
    if( server.receive( ) == strInit )
      feedNew( "(init l ok)" );
  } );
  testing::internal::CaptureStderr( );
  EXPECT_TRUE( coachNew->waitForInitReply( 1500 ) );
  testing::internal::GetCapturedStderr( );
  server_side.join( );
  EXPECT_FALSE( coachNew->isUnanswered( ) );
  EXPECT_EQ( 2, coachNew->getInitsSent( ) );
}

TEST_F( CoachInitTest, TheTrainersAnswerWithoutASideEndsTheWait )
{
  feedNew( "(init ok)" );
  EXPECT_TRUE( coachNew->waitForInitReply( 1500 ) );
  EXPECT_FALSE( coachNew->isUnanswered( ) );
}
