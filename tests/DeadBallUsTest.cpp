// Own set plays: who takes the ball and who receives it, the kicker's
// timetable and kicks, the receivers' run targets, the non-kickers and the
// field players during the own goal kick.
//
// The tests play in the kick-off formation, whose strategic positions are
// the home positions of formations.conf whatever the ball does; the agent
// plays on the left side.

#include "BallTouchSteps.h"
#include "CaseNames.h"
#include "LoopbackPlayerFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

void expectSameCommand( const SoccerCommand &expected,
                        const SoccerCommand &actual, const std::string &what )
{
  EXPECT_EQ( expected.commandType, actual.commandType ) << what;
  EXPECT_NEAR( expected.dPower, actual.dPower, 1e-6 ) << what;
  EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-6 ) << what;
}

// The home positions of the kick-off formation, by shirt number.
const VecPosition HOME[12] = {
  VecPosition( 0, 0 ),
  VecPosition( -50, 0 ),   VecPosition( -34, 20 ),  VecPosition( -36, 7 ),
  VecPosition( -22, 0 ),   VecPosition( -36, -7 ),  VecPosition( -34, -20 ),
  VecPosition( -14, -14 ), VecPosition( -14, 14 ),  VecPosition( -10, 0 ),
  VecPosition( -4, 14 ),   VecPosition( -4, -14 ) };

const int NOW = 300;

ObjectT shirt( int iNr )
{
  return iNr == 0 ? OBJECT_ILLEGAL
                  : SoccerTypes::getTeammateObjectFromIndex( iNr - 1 );
}

std::string nameOf( ObjectT obj )
{
  return obj == OBJECT_ILLEGAL
           ? std::string( "nobody" )
           : "shirt " + std::to_string( SoccerTypes::getIndex( obj ) + 1 );
}

VecPosition polar( double dMag, AngDeg ang )
{
  return VecPosition::getVecPositionFromPolar( dMag, ang );
}
}

class DeadBallUsTest : public LoopbackPlayerFixture
{
protected:
  DeadBallUsTest( )
  {
    formations.setFormation( FT_INITIAL );
    startPlayer( );
    Player::pmLastDeadBall    = PM_ILLEGAL;
    Player::pmCurrentDeadBall = PM_ILLEGAL;
  }

  // The agent as shirt iNr at pos with body angle ang and full stamina; the
  // own set play pm runs and began iTime cycles ago.
  void setUp( int iNr, VecPosition pos, AngDeg ang, PlayModeT pm,
              int iTime = 0 )
  {
    setCurrentTime( NOW );
    placeAgent( shirt( iNr ), SIDE_LEFT, pos, ang );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).setPlayMode( pm );
    Player::pmCurrentDeadBall = pm;
    Player::pmLastDeadBall    = pm;
    setSetPlayTime( iTime );
    setStamina( ss.getStaminaMax( ) );
  }

  static void setSetPlayTime( int iTime )
  {
    Player::iTimeLastDeadBall      = NOW;
    Player::iTimeLastDeadBallBegin = NOW - iTime;
  }

  void moveAgent( VecPosition pos, AngDeg ang )
  {
    placeAgent( wm( ).getAgentObjectType( ), SIDE_LEFT, pos, ang );
  }

  SoccerCommand walkTo( VecPosition pos )
  {
    return player->adjustDashPowerForPosition(
      player->moveToPos( pos, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 ) );
  }

  // The agent stands 6 m below target looking along the x axis, so a walk
  // there starts with a turn whose angle shows where it goes.
  void standBelow( VecPosition posTarget )
  {
    moveAgent( posTarget + VecPosition( 0, 6 ), 0 );
  }

  ObjectT receiver( )
  {
    const std::vector<ObjectT> vec = player->getTakeBallTeammate( );
    EXPECT_LE( vec.size( ), 1u );
    return vec.empty( ) ? OBJECT_ILLEGAL : vec.front( );
  }

  VecPosition runTarget( )
  {
    const std::vector<VecPosition> vec = player->getTakeBallTeammatePosition( );
    EXPECT_EQ( 1u, vec.size( ) );
    return vec.empty( ) ? VecPosition( UnknownDoubleValue, UnknownDoubleValue )
                        : vec.front( );
  }

  // The agent stands 0.3 m from the ball on the side away from posAim.
  void settleBehind( VecPosition posBall, VecPosition posAim )
  {
    const AngDeg ang = ( posAim - posBall ).getDirection( );
    moveAgent( posBall - polar( 0.3, ang ), ang );
    placeSeenBall( posBall );
  }

  static bool isTurn( const SoccerCommand &soc )
  {
    return soc.commandType == CMD_TURN;
  }
};

// ---------------------------------------- kicker and receiver choice

struct ChoiceCase
{
  const char *strName;
  PlayModeT   pm;
  VecPosition posBall;
  int         iKicker;     // shirt; 0: nobody
  int         iReceiver;   // shirt; 0: OBJECT_ILLEGAL
};

void PrintTo( const ChoiceCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsChoiceTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<ChoiceCase>
{
};

// Every agent reaches kicker and receiver from the play mode, the ball and
// the formation. Worked out by hand from the home positions.
TEST_P( DeadBallUsChoiceTest, ChoosesKickerAndReceiver )
{
  const ChoiceCase &c = GetParam( );
  setUp( 5, VecPosition( -20, -30 ), 0, c.pm );
  placeSeenBall( c.posBall );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 39, 0 ) );
  EXPECT_EQ( nameOf( shirt( c.iKicker ) ),
             nameOf( player->chooseDeadBallTeammate( ) ) );
  EXPECT_EQ( nameOf( shirt( c.iReceiver ) ), nameOf( receiver( ) ) );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsChoiceTest,
  ::testing::Values(
    // The goalkeeper's restarts: the wing defender on the ball's side.
    ChoiceCase{ "goal_kick_bottom", PM_GOAL_KICK_LEFT,
                VecPosition( -47, 9.16 ), 0, 2 },
    ChoiceCase{ "goal_kick_top", PM_GOAL_KICK_LEFT,
                VecPosition( -47, -9.16 ), 0, 6 },
    ChoiceCase{ "goal_kick_on_axis", PM_GOAL_KICK_LEFT,
                VecPosition( -47, 0 ), 0, 6 },
    ChoiceCase{ "goalie_free_kick", PM_FREE_KICK_LEFT,
                VecPosition( -40, 10 ), 0, 6 },
    // Outside the 19.66 band the nearest defender (2: 6 m) passes to the
    // nearest midfielder (8: 26.64 m, 4: 26.76 m).
    ChoiceCase{ "free_kick_beside_band", PM_FREE_KICK_LEFT,
                VecPosition( -40, 19.8 ), 2, 8 },
    // Their offside: the goalkeeper does not take it, the band defender
    // does (3 for 6 < y < 16), passing to the nearest midfielder.
    ChoiceCase{ "offside_in_area", PM_OFFSIDE_RIGHT,
                VecPosition( -37, 10 ), 3, 4 },
    ChoiceCase{ "offside_in_area_wide", PM_OFFSIDE_RIGHT,
                VecPosition( -37, 20 ), 2, 8 },
    ChoiceCase{ "back_pass", PM_BACK_PASS_RIGHT, VecPosition( -37, 10 ), 3, 4 },
    ChoiceCase{ "back_pass_wide", PM_BACK_PASS_RIGHT,
                VecPosition( -37, 20 ), 2, 8 },
    ChoiceCase{ "free_kick_fault", PM_FREE_KICK_FAULT_RIGHT,
                VecPosition( -20, -10 ), 5, 7 },
    // The band limits themselves go to shirt 2.
    ChoiceCase{ "band_limit", PM_BACK_PASS_RIGHT, VecPosition( -20, -6 ), 2, 4 },
    // Kick-ins by the side.
    ChoiceCase{ "kick_in_top", PM_KICK_IN_LEFT, VecPosition( -10, -34 ), 6, 7 },
    ChoiceCase{ "kick_in_bottom", PM_KICK_IN_LEFT, VecPosition( -10, 34 ), 2, 8 },
    // A wing midfielder kicks and passes to the wing attacker on the ball's
    // side (shirt 10 stands at y 14).
    ChoiceCase{ "kick_in_midfield", PM_KICK_IN_LEFT, VecPosition( 10, 34 ), 8, 10 },
    ChoiceCase{ "free_kick_midfield_on_axis", PM_FREE_KICK_LEFT,
                VecPosition( 10, 0 ), 7, 11 },
    // Shirt 4 passes to 7 or 8 by the side of shirt 7.
    ChoiceCase{ "central_midfielder_kicks", PM_KICK_IN_LEFT,
                VecPosition( -5, -34 ), 7, 11 },
    ChoiceCase{ "free_kick_own_half", PM_FREE_KICK_LEFT,
                VecPosition( -20, 0 ), 3, 4 },
    ChoiceCase{ "corner_top", PM_CORNER_KICK_LEFT, VecPosition( 52.5, -34 ), 11, 7 },
    ChoiceCase{ "corner_bottom", PM_CORNER_KICK_LEFT, VecPosition( 52.5, 34 ), 10, 8 },
    // On the axis in front the teammate nearest the ball; 7 and 8 are
    // equally near: the lower place wins.
    ChoiceCase{ "free_kick_front_on_axis", PM_FREE_KICK_LEFT,
                VecPosition( 40, 0 ), 9, 7 } ),
  PrintedCaseName( ) );

// An offside free kick just inside the inner band (y < 6): shirt 4, away
// from the ball, is its kicker, while shirt 3 stands next to the ball. An
// agent that sees the ball just beyond y = 6 takes 3 for the kicker. Once
// the set play has lasted as long as a kicker waits before its pass, the
// field player nearest the ball takes it, on both profiles, and the
// goalkeeper, nearer still, is never named.
TEST_F( DeadBallUsTest, ASetPlayLeftUntakenGoesToTheFieldPlayerNearestTheBall )
{
  const VecPosition posBall( -44.3, 5.99 );
  for( int iDropBallTime : { 200, 100 } )
  {
    SCOPED_TRACE( "drop ball after " + std::to_string( iDropBallTime ) );
    ss.setDropBallTime( iDropBallTime );
    const int iWait = iDropBallTime / 2;  // the kicker's wait before a pass
    for( const int iTime : { 0, iWait, iWait + 1 } )
    {
      SCOPED_TRACE( "set play time " + std::to_string( iTime ) );
      setUp( 3, VecPosition( -45, 7.2 ), -30, PM_OFFSIDE_RIGHT, iTime );
      placeSeenBall( posBall );
      placePlayer( OBJECT_TEAMMATE_4, VecPosition( -38.6, 4.6 ) );
      placePlayer( OBJECT_TEAMMATE_1, VecPosition( -44.8, 5.5 ) );
      EXPECT_EQ(
        nameOf( iTime > iWait ? OBJECT_TEAMMATE_3 : OBJECT_TEAMMATE_4 ),
        nameOf( player->chooseDeadBallTeammate( ) ) );
    }
  }
  // in play on the set play is over: its kicker is the one of the place
  setUp( 3, VecPosition( -45, 7.2 ), -30, PM_OFFSIDE_RIGHT, 150 );
  wm( ).setPlayMode( PM_PLAY_ON );
  placeSeenBall( posBall );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( -38.6, 4.6 ) );
  EXPECT_EQ( nameOf( OBJECT_TEAMMATE_4 ),
             nameOf( player->chooseDeadBallTeammate( ) ) );
}

// ------------------------------------ the take-over of an untaken set play

namespace
{
// What one agent sees of another field player.
enum SightT
{
  SIGHT_CLEAR,    // seen now with its number
  SIGHT_OLD,      // last seen 20 cycles ago (confidence 0.8)
  SIGHT_UNNAMED,  // seen now without a number, kept in the place of shirt 9
  SIGHT_NONE      // never seen
};

const char *sightName( SightT sight )
{
  switch( sight )
  {
    case SIGHT_CLEAR:
      return "clearly";
    case SIGHT_OLD:
      return "20 cycles ago";
    case SIGHT_UNNAMED:
      return "without its number";
    case SIGHT_NONE:
      return "not at all";
  }
  return "?";
}
}

// Shirts 3 and 4 by an offside free kick at (-30, 6), on the limit of
// their bands, once the set play has lasted longer than the kicker's wait.
// Shirt 4 stands d4 m left of the ball, shirt 3 d3 m below it; each agent
// sees the ball at the y of its own and the other that much nearer the
// ball than it stands (farther where negative), and shirt 11 stands far
// away and sees neither. In the kick-off formation the strategic positions
// of 4 and 3 lie 10 m and 6.1 m from the ball.
struct TakeOverCase
{
  const char *strName;
  double      dBallY4;  // the ball's y as shirt 4 sees it
  double      dBallY3;  // as shirt 3 sees it
  double      d4;
  double      d3;
  double      dNearer3By4 = 0.0;  // how much nearer the ball 4 sees 3
  double      dNearer4By3 = 0.0;  // how much nearer the ball 3 sees 4
};

void PrintTo( const TakeOverCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsTakeOverTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<TakeOverCase>
{
protected:
  const VecPosition posBall = VecPosition( -30, 6 );

  // Whether the agent, shirt iNr at pos, seeing the ball at (-30, dBallY)
  // and the field player shirt iOther at posOther as sight says, takes the
  // set play: the take-over names it.
  bool takes( int iNr, VecPosition pos, double dBallY, int iOther,
              VecPosition posOther, SightT sight )
  {
    setUp( iNr, pos, 0, PM_OFFSIDE_RIGHT, 150 );
    for( int i = 1; i <= 11; i++ )
      wm( ).teammateRecord( i ).setTimeLastSeen( Time( -1, 0 ) );
    placeSeenBall( VecPosition( posBall.getX( ), dBallY ) );
    switch( sight )
    {
      case SIGHT_CLEAR:
        placePlayer( shirt( iOther ), posOther );
        break;
      case SIGHT_OLD:
        placePlayer( shirt( iOther ), posOther, 20 );
        break;
      case SIGHT_UNNAMED:
        placePlayer( OBJECT_TEAMMATE_9, posOther ).setIsKnownPlayer( false );
        break;
      case SIGHT_NONE:
        break;
    }
    return player->chooseDeadBallTeammate( ) == shirt( iNr );
  }
};

// Whatever each of the two sees of the other, one of them takes the set
// play: the kicker hands it over only where the one it hands it to takes
// it, also where their pictures of each other disagree. When both see each
// other clearly and alike exactly the one nearer the ball takes it. The
// far player that sees neither never does.
TEST_P( DeadBallUsTakeOverTest, SomebodyTakesTheSetPlay )
{
  const TakeOverCase &c    = GetParam( );
  const VecPosition   pos4 = posBall + VecPosition( -c.d4, 0 );
  const VecPosition   pos3 = posBall + VecPosition( 0, c.d3 );
  const VecPosition   pos3By4 = posBall + VecPosition( 0, c.d3 - c.dNearer3By4 );
  const VecPosition   pos4By3 =
    posBall + VecPosition( -( c.d4 - c.dNearer4By3 ), 0 );
  const bool bAlike = c.dNearer3By4 == 0.0 && c.dNearer4By3 == 0.0;
  const SightT sights[] = { SIGHT_CLEAR, SIGHT_OLD, SIGHT_UNNAMED, SIGHT_NONE };
  for( const SightT sight4 : sights )
    for( const SightT sight3 : sights )
    {
      SCOPED_TRACE( std::string( "4 sees 3 " ) + sightName( sight4 ) +
                    ", 3 sees 4 " + sightName( sight3 ) );
      const bool b4 = takes( 4, pos4, c.dBallY4, 3, pos3By4, sight4 );
      const bool b3 = takes( 3, pos3, c.dBallY3, 4, pos4By3, sight3 );
      EXPECT_TRUE( b4 || b3 ) << "nobody takes it: 4 takes " << b4
                              << ", 3 takes " << b3;
      if( bAlike && sight4 == SIGHT_CLEAR && sight3 == SIGHT_CLEAR )
      {
        EXPECT_EQ( c.d4 < c.d3, b4 ) << "whether shirt 4 takes it";
        EXPECT_EQ( c.d3 < c.d4, b3 ) << "whether shirt 3 takes it";
      }
    }
  EXPECT_FALSE(
    takes( 11, VecPosition( 20, -20 ), c.dBallY4, 4, pos4, SIGHT_NONE ) );
}

INSTANTIATE_TEST_SUITE_P(
  BandLimit, DeadBallUsTakeOverTest,
  ::testing::Values(
    // both see the ball in the band of 4, its kicker
    TakeOverCase{ "kicker_4_far", 5.99, 5.99, 8, 3 },
    TakeOverCase{ "kicker_4_a_little_farther", 5.99, 5.99, 4, 3 },
    TakeOverCase{ "kicker_4_nearer", 5.99, 5.99, 3, 8 },
    // each sees the ball in the band of the other
    TakeOverCase{ "each_names_the_other_3_nearer", 6.01, 5.99, 4, 3 },
    TakeOverCase{ "each_names_the_other_3_far_nearer", 6.01, 5.99, 8, 3 },
    TakeOverCase{ "each_names_the_other_4_nearer", 6.01, 5.99, 3, 8 },
    // the pictures disagree: each sees the other nearer the ball than it
    // stands, or farther, by about what the seen distances may be wrong
    TakeOverCase{ "each_sees_the_other_nearer", 5.99, 5.99, 3, 3, 0.1, 0.1 },
    TakeOverCase{ "each_sees_the_other_farther", 5.99, 5.99, 3, 3, -0.1,
                  -0.1 },
    TakeOverCase{ "each_sees_the_other_nearer_3_a_little_farther", 5.99, 5.99,
                  3, 3.2, 0.3, 0.1 },
    TakeOverCase{ "each_sees_the_other_nearer_4_a_little_farther", 5.99, 5.99,
                  3.2, 3, 0.1, 0.3 },
    TakeOverCase{ "each_names_and_sees_the_other_nearer", 6.01, 5.99, 3, 3,
                  0.1, 0.1 },
    TakeOverCase{ "each_names_and_sees_the_other_farther", 6.01, 5.99, 3, 3,
                  -0.1, -0.1 },
    TakeOverCase{ "far_apart_each_sees_the_other_nearer", 5.99, 5.99, 7, 7,
                  0.4, 0.4 } ),
  PrintedCaseName( ) );

TEST_F( DeadBallUsTest, CentralMidfielderPassesToTheWingOfShirtSeven )
{
  // A back pass at (-20, 3): the band of shirt 4; shirt 7 stands at y -14,
  // not on the ball's side: shirt 8 receives.
  setUp( 5, VecPosition( -20, -30 ), 0, PM_BACK_PASS_RIGHT );
  placeSeenBall( VecPosition( -20, 3 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_4, player->chooseDeadBallTeammate( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_8, receiver( ) );
  placeSeenBall( VecPosition( -20, -3 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_7, receiver( ) );
}

TEST_F( DeadBallUsTest, KickOffIsTakenByTheFastestOutfieldPlayer )
{
  setUp( 9, VecPosition( -0.6, 0 ), 0, PM_KICK_OFF_LEFT );
  placeSeenBall( VecPosition( 0, 0 ) );
  placePlayer( OBJECT_TEAMMATE_4, HOME[4] );
  EXPECT_EQ( OBJECT_TEAMMATE_9, player->chooseDeadBallTeammate( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_7, receiver( ) );   // 7 and 8 tie: the lower
}

// Nobody known: no kicker and no receiver, and the lists stay in bounds.
TEST_F( DeadBallUsTest, KickOffWithNoOutfieldPlayerKnownHasNoKicker )
{
  setCurrentTime( 10 );
  placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( -0.6, 0 ), 0 );
  formations.setPlayerInFormation( 8 );
  setCurrentTime( NOW );   // the agent's own record is 290 cycles old
  placeSeenBall( VecPosition( 0, 0 ) );
  wm( ).setPlayMode( PM_KICK_OFF_LEFT );
  Player::pmCurrentDeadBall = PM_KICK_OFF_LEFT;
  ASSERT_EQ( 0.0, wm( ).getConfidence( OBJECT_TEAMMATE_9 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, player->chooseDeadBallTeammate( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, receiver( ) );
}

// No own set play may go without a taker: either a field player is named,
// or the goalkeeper takes it (the goal kick and its free kick deep in the
// area).
TEST_F( DeadBallUsTest, EveryOwnSetPlayHasATaker )
{
  const PlayModeT modes[] = { PM_FREE_KICK_LEFT, PM_KICK_IN_LEFT,
                              PM_CORNER_KICK_LEFT, PM_OFFSIDE_RIGHT,
                              PM_BACK_PASS_RIGHT, PM_FREE_KICK_FAULT_RIGHT,
                              PM_INDIRECT_FREE_KICK_LEFT };
  setUp( 5, VecPosition( -20, -30 ), 0, PM_FREE_KICK_LEFT );
  for( PlayModeT pm : modes )
    for( double dX = -52; dX <= 52; dX += 2.5 )
      for( double dY = -34; dY <= 34; dY += 1.25 )
      {
        wm( ).setPlayMode( pm );
        Player::pmCurrentDeadBall = pm;
        placeSeenBall( VecPosition( dX, dY ) );
        const ObjectT obj = player->chooseDeadBallTeammate( );
        const bool bGoalie = wm( ).isFreeKickUs( pm ) && dX < -36 &&
                             std::fabs( dY ) < 20.16;
        EXPECT_TRUE( bGoalie || ( obj != OBJECT_ILLEGAL &&
                                  obj != OBJECT_TEAMMATE_1 ) )
          << SoccerTypes::getPlayModeStr( pm ) << " at " << dX << ", " << dY;
      }
}

TEST_F( DeadBallUsTest, KickerWhoseRoleIsTheGoalkeepersHasNoReceiver )
{
  setUp( 5, VecPosition( -20, -30 ), 0, PM_OFFSIDE_RIGHT );
  placeSeenBall( VecPosition( 40, 0 ) );
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( 39.5, 0 ), 0, true );
  EXPECT_EQ( OBJECT_TEAMMATE_1, player->chooseDeadBallTeammate( ) );
  EXPECT_TRUE( player->getTakeBallTeammate( ).empty( ) );
  // A non-kicker reads the empty list without a command.
  EXPECT_EQ( CMD_ILLEGAL, player->NotKickDeadBallAction( ).commandType );
}

// ------------------------------------------------------------ dispatch

TEST_F( DeadBallUsTest, ContinuedSetPlaysInPlayOn )
{
  // A continued corner kick runs the free-kick action: settled with the
  // receiver seen well after 100 cycles it passes at 1.5.
  setUp( 10, VecPosition( 0, 0 ), 0, PM_PLAY_ON, 150 );
  Player::pmCurrentDeadBall = PM_CORNER_KICK_LEFT;
  Player::iTimeLastDeadBall = NOW - 2;   // the corner ended two cycles ago
  setSetPlayTime( 150 );
  const VecPosition posBall( 40, 20 );
  placeSeenBall( posBall );
  placePlayer( OBJECT_TEAMMATE_8, VecPosition( 30, 15 ) );
  ASSERT_EQ( OBJECT_TEAMMATE_8, receiver( ) );
  settleBehind( posBall, player->getTakeBallDefaultPosition( ) );
  expectSameCommand( player->kickTo( VecPosition( 30, 15 ), 1.5 ),
                     player->deadBallUs( ), "continued corner" );
  EXPECT_EQ( NOW, Player::iTimeLastDeadBall ) << "not a dead-ball cycle";

  // A continued goal kick or kick-off gives nothing.
  for( PlayModeT pm : { PM_GOAL_KICK_LEFT, PM_KICK_OFF_LEFT } )
  {
    Player::pmCurrentDeadBall = pm;
    EXPECT_EQ( CMD_ILLEGAL, player->deadBallUs( ).commandType );
  }
}

// ------------------------------------------------- the kicker's timetable

struct TimetableCase
{
  const char *strName;
  PlayModeT   pm;
  VecPosition posBall;
  int         iKicker;
  int         iReceiver;
  double      dSeenWellAge;   // cycles since the receiver was seen: well
  double      dSeenBadlyAge;  // and badly
};

void PrintTo( const TimetableCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsTimetableTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<TimetableCase>
{
protected:
  VecPosition posReceiver;

  void SetUp( ) override
  {
    const TimetableCase &c = GetParam( );
    setUp( c.iKicker, VecPosition( 0, 0 ), 0, c.pm );
    placeSeenBall( c.posBall );
    posReceiver = HOME[c.iReceiver];
    placePlayer( shirt( c.iReceiver ), posReceiver );
    ASSERT_EQ( shirt( c.iKicker ), player->chooseDeadBallTeammate( ) );
    ASSERT_EQ( shirt( c.iReceiver ), receiver( ) );
    const VecPosition posAim = c.pm == PM_CORNER_KICK_LEFT
                                 ? posReceiver
                                 : player->getTakeBallDefaultPosition( );
    settleBehind( c.posBall, posAim );
    ASSERT_TRUE( wm( ).isBallKickable( ) );
  }

  SoccerCommand commandAt( int iTime )
  {
    setSetPlayTime( iTime );
    return player->deadBallUs( );
  }

  void seeReceiver( int iAge )
  {
    placePlayer( shirt( GetParam( ).iReceiver ), posReceiver, iAge );
  }

  // The kicker dDist behind the ball as seen from its aim, facing the aim.
  void standBehindBall( double dDist )
  {
    const TimetableCase &c      = GetParam( );
    const VecPosition    posAim = c.pm == PM_CORNER_KICK_LEFT
                                    ? posReceiver
                                    : player->getTakeBallDefaultPosition( );
    const AngDeg         ang    = ( posAim - c.posBall ).getDirection( );
    moveAgent( c.posBall - polar( dDist, ang ), ang );
    placeSeenBall( c.posBall );
  }
};

// The waits of the timetable by the announced drop-ball time: laid out for
// a drop after 200 cycles, shorter in proportion for an earlier one, and
// unchanged when the server never drops the ball.
struct DropCase
{
  int iDropBallTime;
  int iLastWait;       // the last cycle without the pass
  int iLastClearWait;  // the last cycle without the clearance
};

const DropCase DROP_CASES[] = {
  { 100, 50, 94 }, { 150, 75, 141 }, { 200, 100, 189 }, { 0, 100, 189 }
};

// Settled, the kicker waits until the last cycle of its wait and then kicks.
TEST_P( DeadBallUsTimetableTest, PassesAfterTheWait )
{
  for( const DropCase &d : DROP_CASES )
  {
    SCOPED_TRACE( "drop_ball_time " + std::to_string( d.iDropBallTime ) );
    ss.setDropBallTime( d.iDropBallTime );
    EXPECT_TRUE( isTurn( commandAt( d.iLastWait / 2 ) ) );
    EXPECT_TRUE( isTurn( commandAt( d.iLastWait ) ) );
    const SoccerCommand soc = commandAt( d.iLastWait + 1 );
    EXPECT_EQ( CMD_KICK, soc.commandType );
    if( GetParam( ).pm == PM_BACK_PASS_RIGHT )
      expectSameCommand( player->kickTo( posReceiver, 1.6 ), soc, "fault" );
    if( GetParam( ).pm == PM_CORNER_KICK_LEFT )
      expectSameCommand( player->kickTo( posReceiver, 1.3 ), soc, "corner" );
  }
}

// Stamina of 3800 or less only turns to the receiver, whatever the time
// and whatever the drop-ball time.
TEST_P( DeadBallUsTimetableTest, WaitsForStamina )
{
  setStamina( 3800 );
  EXPECT_TRUE( isTurn( commandAt( 250 ) ) );
  setStamina( 3801 );
  EXPECT_EQ( CMD_KICK, commandAt( 250 ).commandType );

  setStamina( 3000 );
  for( const DropCase &d : DROP_CASES )
  {
    SCOPED_TRACE( "drop_ball_time " + std::to_string( d.iDropBallTime ) );
    ss.setDropBallTime( d.iDropBallTime );
    EXPECT_TRUE( isTurn( commandAt( d.iLastWait + 1 ) ) );
    EXPECT_TRUE( isTurn( commandAt( d.iLastClearWait + 1 ) ) );
    EXPECT_TRUE( isTurn( commandAt( 250 ) ) );
  }
}

// A receiver not seen well enough is never passed to: the kicker waits past
// the pass and clears the ball towards the offensive side after its longer
// wait (189 cycles for a drop after 200).
TEST_P( DeadBallUsTimetableTest, ClearsAfterAPoorlySeenReceiver )
{
  const TimetableCase &c = GetParam( );
  for( const DropCase &d : DROP_CASES )
  {
    SCOPED_TRACE( "drop_ball_time " + std::to_string( d.iDropBallTime ) );
    ss.setDropBallTime( d.iDropBallTime );
    seeReceiver( c.dSeenBadlyAge );
    EXPECT_TRUE( isTurn( commandAt( d.iLastWait + 1 ) ) );
    EXPECT_TRUE( isTurn( commandAt( d.iLastClearWait ) ) );
    expectSameCommand(
      player->clearBall( CLEAR_BALL_OFFENSIVE_SIDE, SIDE_ILLEGAL, nullptr ),
      commandAt( d.iLastClearWait + 1 ), "clear" );

    // Seen just well enough: the pass.
    seeReceiver( c.dSeenWellAge );
    EXPECT_EQ( CMD_KICK, commandAt( d.iLastWait + 1 ).commandType );
  }
}

// A tired kicker saves its stamina on the way to the ball, but not where
// the referee drops the ball before 200 cycles: then it runs at the power
// it chose.
TEST_P( DeadBallUsTimetableTest, TiredKickerRunsToTheBallBeforeAnEarlyDrop )
{
  standBehindBall( 8 );
  const SoccerCommand socFresh = commandAt( 10 );
  ASSERT_EQ( CMD_DASH, socFresh.commandType );

  setStamina( 1000 );
  const SoccerCommand socTired = commandAt( 10 );
  ASSERT_FALSE( socTired.commandType == CMD_DASH &&
                socTired.dPower == socFresh.dPower );
  ss.setDropBallTime( 100 );
  expectSameCommand( socFresh, commandAt( 10 ), "drop after 100" );
  ss.setDropBallTime( 0 );
  expectSameCommand( socTired, commandAt( 10 ), "no drop" );
}

// Kickable but not yet close: a slow step to the ball.
TEST_P( DeadBallUsTimetableTest, SettlesSlowlyCloseToTheBall )
{
  const TimetableCase &c = GetParam( );
  standBehindBall( 0.7 );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  SoccerCommand socWalk =
    player->moveToPos( c.posBall, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 );
  ASSERT_EQ( CMD_DASH, socWalk.commandType );
  socWalk.dPower *= 0.2;
  expectSameCommand( socWalk, commandAt( 150 ), "settle" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsTimetableTest,
  ::testing::Values(
    // Seen well: confidence above 0.96, 0.92, 0.97 and 0.92 (one cycle
    // costs 0.01).
    TimetableCase{ "back_pass", PM_BACK_PASS_RIGHT, VecPosition( -20, 0 ), 4, 7,
                   3, 4 },
    TimetableCase{ "free_kick", PM_FREE_KICK_LEFT, VecPosition( 10, 5 ), 8, 10,
                   7, 8 },
    TimetableCase{ "kick_in", PM_KICK_IN_LEFT, VecPosition( 0, 34 ), 8, 10,
                   2, 3 },
    TimetableCase{ "corner_kick", PM_CORNER_KICK_LEFT, VecPosition( 52.5, 34 ),
                   10, 8, 7, 8 } ),
  PrintedCaseName( ) );

// The free-kick and the kick-in passes.

struct KickCase
{
  const char *strName;
  PlayModeT   pm;
  VecPosition posBall;
  int         iReceiver;
  VecPosition posReceiver;
  VecPosition posTarget;     // where the kick goes, (0, 0): the receiver
  double      dEndSpeed;
  bool        bOpponentInLane;
};

void PrintTo( const KickCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsKickTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<KickCase>
{
};

TEST_P( DeadBallUsKickTest, KicksByTheRulesOfTheMode )
{
  const KickCase &c = GetParam( );
  // the agent is the kicker that the ball's place names
  setUp( 9, VecPosition( 0, 0 ), 0, c.pm );
  placeSeenBall( c.posBall );
  const ObjectT objKicker = player->chooseDeadBallTeammate( );
  ASSERT_NE( OBJECT_ILLEGAL, objKicker );
  setUp( SoccerTypes::getIndex( objKicker ) + 1, VecPosition( 0, 0 ), 0, c.pm );
  placeSeenBall( c.posBall );
  placePlayer( shirt( c.iReceiver ), c.posReceiver );
  if( c.bOpponentInLane )
    placePlayer( OBJECT_OPPONENT_5, c.posBall + VecPosition( -5, 0.5 ) );
  ASSERT_EQ( shirt( c.iReceiver ), receiver( ) );
  settleBehind( c.posBall, player->getTakeBallDefaultPosition( ) );
  setSetPlayTime( 101 );
  const VecPosition posTarget =
    c.posTarget.getMagnitude( ) == 0 ? c.posReceiver : c.posTarget;
  const SoccerCommand soc = c.pm == PM_KICK_IN_LEFT
                              ? player->isKickInUsAction( )
                              : player->isFreeKickUsAction( );
  ASSERT_EQ( CMD_KICK, soc.commandType );
  expectSameCommand( player->kickTo( posTarget, c.dEndSpeed ), soc, "kick" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsKickTest,
  ::testing::Values(
    KickCase{ "free_kick_direct", PM_FREE_KICK_LEFT, VecPosition( 10, 29 ), 10,
              HOME[10], VecPosition( 0, 0 ), 1.5, false },
    KickCase{ "free_kick_along_line", PM_FREE_KICK_LEFT, VecPosition( 10, 30 ),
              10, HOME[10], VecPosition( 10, 30 ) + polar( 5, -3 ), 2.5, false },
    KickCase{ "free_kick_along_top_line", PM_FREE_KICK_LEFT,
              VecPosition( 10, -30 ), 11, HOME[11],
              VecPosition( 10, -30 ) + polar( 5, 3 ), 2.5, false },
    KickCase{ "free_kick_lane_blocked", PM_FREE_KICK_LEFT, VecPosition( 10, 30 ),
              10, HOME[10], VecPosition( 0, 0 ), 1.5, true },
    KickCase{ "free_kick_wide", PM_FREE_KICK_LEFT, VecPosition( 25, 32 ), 10,
              HOME[10], VecPosition( 25, 32 ) + polar( 5, -7 ), 2.5, false },
    KickCase{ "free_kick_front", PM_FREE_KICK_LEFT, VecPosition( 25, 31 ), 10,
              HOME[10], VecPosition( 25, 31 ) + polar( 5, -3 ), 1.5, false },
    KickCase{ "free_kick_back", PM_FREE_KICK_LEFT, VecPosition( 10, 31 ), 10,
              HOME[10], VecPosition( 10, 31 ) + polar( 5, -3 ), 2.5, false },
    KickCase{ "free_kick_near_goal", PM_FREE_KICK_LEFT, VecPosition( 33, 30 ), 8,
              HOME[8], VecPosition( 0, 0 ), 1.5, false },
    KickCase{ "kick_in_near_front", PM_KICK_IN_LEFT, VecPosition( 35, 34 ), 8,
              VecPosition( 30, 25 ), VecPosition( 0, 0 ), 1.4, false },
    KickCase{ "kick_in_far_front", PM_KICK_IN_LEFT, VecPosition( 35, 34 ), 8,
              VecPosition( 35, 14 ), VecPosition( 47, 9.2 ), 1.4, false },
    KickCase{ "kick_in_near_middle", PM_KICK_IN_LEFT, VecPosition( 20, 34 ), 10,
              VecPosition( 15, 25 ), VecPosition( 20, 34 ) + polar( 5, -7 ), 1.5,
              false },
    KickCase{ "kick_in_near_back", PM_KICK_IN_LEFT, VecPosition( 10, 34 ), 10,
              VecPosition( 5, 25 ), VecPosition( 10, 34 ) + polar( 5, -7 ), 2.5,
              false },
    // Towards shirt 9's x (-10) at 6.5 degrees: a negative length.
    KickCase{ "kick_in_far_back", PM_KICK_IN_LEFT, VecPosition( 10, -34 ), 11,
              HOME[11], VecPosition( 10, -34 ) + polar( -20, 6.5 ), 1.4,
              false } ),
  PrintedCaseName( ) );

// Without any receiver the kicker faces the default target and clears.
TEST_F( DeadBallUsTest, KickerWithoutReceiverNeverAimsAtTheMarker )
{
  setUp( 1, VecPosition( 0, 0 ), 0, PM_OFFSIDE_RIGHT );
  const VecPosition posBall( 40, 0 );
  settleBehind( posBall, VecPosition( 50, 0 ) );
  ASSERT_TRUE( player->getTakeBallTeammate( ).empty( ) );
  const VecPosition posDefault = player->getTakeBallDefaultPosition( );
  setSetPlayTime( 150 );
  const SoccerCommand soc = player->deadBallUs( );
  ASSERT_TRUE( isTurn( soc ) );
  moveAgent( wm( ).getAgentGlobalPosition( ), 90 );
  placeSeenBall( posBall );
  expectSameCommand( player->turnBodyToPoint( posDefault, 1 ),
                     player->deadBallUs( ), "face the default" );
  setSetPlayTime( 190 );
  expectSameCommand(
    player->clearBall( CLEAR_BALL_OFFENSIVE_SIDE, SIDE_ILLEGAL, nullptr ),
    player->deadBallUs( ), "clear" );
}

// The corner kicker dashes at the ball from its approach point, but only
// when it is the kicker.
TEST_F( DeadBallUsTest, CornerApproachInterceptsOnlyForTheKicker )
{
  const VecPosition posBall( 52.5, -34 );
  setUp( 11, VecPosition( 0, 0 ), 0, PM_CORNER_KICK_LEFT );
  placeSeenBall( posBall );
  placePlayer( OBJECT_TEAMMATE_7, HOME[7] );
  const double dMaxKick = ss.getMaximalKickDist( );
  const VecPosition posApproach =
    posBall + polar( 3 * dMaxKick, ( posBall - HOME[7] ).getDirection( ) );
  moveAgent( posApproach + VecPosition( 0.3, 0 ), 0 );
  placeSeenBall( posBall );
  ASSERT_FALSE( wm( ).isBallKickable( ) );
  expectSameCommand( player->adjustDashPowerForPosition( player->intercept( false ) ),
                     player->deadBallUs( ), "kicker" );

  placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, posApproach, 0 );
  placeSeenBall( posBall );
  ASSERT_EQ( OBJECT_TEAMMATE_11, player->chooseDeadBallTeammate( ) );
  EXPECT_EQ( CMD_ILLEGAL, player->isCornerKickUsAction( ).commandType );
}

TEST_F( DeadBallUsTest, KickOffKickerKicksAtOneHundredTwentyDegrees )
{
  setUp( 9, VecPosition( -0.5, 0 ), 30, PM_KICK_OFF_LEFT );
  placeSeenBall( VecPosition( 0, 0 ) );
  const SoccerCommand soc = player->deadBallUs( );
  EXPECT_EQ( CMD_KICK, soc.commandType );
  EXPECT_NEAR( ss.getMaxPower( ), soc.dPower, 1e-9 );
  EXPECT_NEAR( 120, soc.dAngle, 1e-9 );
}

// A tired kick-off taker (shirt 9, an attacker, 5 m from the ball) saves
// its stamina, but not where the referee drops the ball early: a player
// that no longer recovers would never take the kick-off.
TEST_F( DeadBallUsTest, TiredKickOffTakerRunsWhereTheBallIsDroppedEarly )
{
  setUp( 9, VecPosition( -5, 0 ), 0, PM_KICK_OFF_LEFT );
  placeSeenBall( VecPosition( 0, 0 ) );
  ASSERT_EQ( OBJECT_TEAMMATE_9, player->chooseDeadBallTeammate( ) );
  const SoccerCommand socFresh = player->deadBallUs( );
  ASSERT_EQ( CMD_DASH, socFresh.commandType );

  setStamina( 1000 );
  EXPECT_EQ( CMD_TURN, player->deadBallUs( ).commandType );
  ss.setDropBallTime( 100 );
  expectSameCommand( socFresh, player->deadBallUs( ), "drop after 100" );
}

// ---------------------------------------------- walking around the ball

struct ObstacleCase
{
  const char *strName;
  VecPosition posAgent;
  VecPosition posTarget;
  VecPosition posWay;     // where the walk goes
};

void PrintTo( const ObstacleCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsObstacleTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<ObstacleCase>
{
};

TEST_P( DeadBallUsObstacleTest, WalksAroundTheCircle )
{
  const ObstacleCase &c = GetParam( );
  setUp( 9, c.posAgent, 0, PM_FREE_KICK_LEFT );
  placeSeenBall( VecPosition( 10, 0 ) );
  const SoccerCommand socWay = player->moveToPos(
    c.posWay, ps.getPlayerWhenToTurnAngle( ), 0, false, 1 );
  expectSameCommand( socWay, player->getOverObstaclesAction(
                               Circle( VecPosition( 0, 0 ), 2 ), c.posTarget ),
                     "way" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsObstacleTest,
  ::testing::Values(
    // The straight line passes 3.5 m from the centre: walk to the target.
    ObstacleCase{ "clear_line", VecPosition( -5, 3.5 ), VecPosition( 5, 3.5 ),
                  VecPosition( 5, 3.5 ) },
    // Inside 1.1 r: straight out to 1.2 r.
    ObstacleCase{ "inside", VecPosition( 0, 2 ), VecPosition( 5, 0 ),
                  VecPosition( 0, 2.4 ) },
    // Cutting the circle: 1.5 r out through the chord's middle.
    ObstacleCase{ "chord", VecPosition( -5, 1 ), VecPosition( 5, 1 ),
                  VecPosition( 0, 3 ) },
    // Touching it (y 2, one point): 1.5 r out through that point.
    ObstacleCase{ "tangent", VecPosition( -5, 2 ), VecPosition( 5, 2 ),
                  VecPosition( 0, 3 ) } ),
  PrintedCaseName( ) );

// ------------------------------------------------- receiver positions

struct DefaultCase
{
  const char *strName;
  PlayModeT   pm;
  VecPosition posBall;
  AngDeg      angDefault;
  AngDeg      angRun;
};

void PrintTo( const DefaultCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsDefaultTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<DefaultCase>
{
};

// The default target and the run target 10 m from the ball; no opponent
// is known, so the offside line is at the ball or at x 0.
TEST_P( DeadBallUsDefaultTest, PointsTenMetresFromTheBall )
{
  const DefaultCase &c = GetParam( );
  setUp( 5, VecPosition( -20, -30 ), 0, c.pm );
  placeSeenBall( c.posBall );
  const VecPosition posDefault = player->getTakeBallDefaultPosition( );
  EXPECT_NEAR( 10, posDefault.getDistanceTo( c.posBall ), 1e-9 );
  EXPECT_NEAR( 0, VecPosition::normalizeAngle(
                    ( posDefault - c.posBall ).getDirection( ) - c.angDefault ),
               1e-6 );
  if( c.angRun != UnknownAngleValue )
  {
    const VecPosition posRun = runTarget( );
    EXPECT_NEAR( 10, posRun.getDistanceTo( c.posBall ), 1e-9 );
    EXPECT_NEAR( 0, VecPosition::normalizeAngle(
                      ( posRun - c.posBall ).getDirection( ) - c.angRun ),
                 1e-6 );
  }
}

const AngDeg ANG_NO_RUN = UnknownAngleValue;

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsDefaultTest,
  ::testing::Values(
    DefaultCase{ "middle", PM_FREE_KICK_LEFT, VecPosition( 10, 0 ), 0, ANG_NO_RUN },
    DefaultCase{ "deep", PM_FREE_KICK_LEFT, VecPosition( -40, 0 ), 0, 0 },
    DefaultCase{ "back_pass", PM_BACK_PASS_RIGHT, VecPosition( 36, 10 ),
                 ( VecPosition( 26, 0 ) - VecPosition( 36, 10 ) ).getDirection( ),
                 ANG_NO_RUN },
    DefaultCase{ "kick_in_front", PM_KICK_IN_LEFT, VecPosition( 40, 34 ),
                 ( VecPosition( 42, 0 ) - VecPosition( 40, 34 ) ).getDirection( ),
                 ANG_NO_RUN },
    DefaultCase{ "kick_in_wide", PM_KICK_IN_LEFT, VecPosition( -10, 33 ), -40,
                 -40 },
    DefaultCase{ "kick_in_line", PM_KICK_IN_LEFT, VecPosition( -10, 30 ), -30,
                 -35 },
    DefaultCase{ "kick_in_top_line", PM_KICK_IN_LEFT, VecPosition( -10, -30 ),
                 30, 35 },
    DefaultCase{ "own_corner", PM_OFFSIDE_RIGHT, VecPosition( -50, 30 ),
                 ( VecPosition( 52.5, 0 ) - VecPosition( -50, 30 ) ).getDirection( ),
                 -35 },
    DefaultCase{ "their_area_corner", PM_FREE_KICK_LEFT, VecPosition( 36, 19.5 ),
                 ( VecPosition( 26, 0 ) - VecPosition( 36, 19.5 ) ).getDirection( ),
                 ANG_NO_RUN },
    DefaultCase{ "front", PM_FREE_KICK_LEFT, VecPosition( 30, 10 ),
                 ( VecPosition( 36, 0 ) - VecPosition( 30, 10 ) ).getDirection( ),
                 ANG_NO_RUN } ),
  PrintedCaseName( ) );

TEST_F( DeadBallUsTest, RunTargetIsClippedToTheOffsideLineAndTheField )
{
  // A kick-in at (0, 30): 35 degrees inwards to (8.19, 24.26), beyond the
  // offside line at x 0: back to 2 m before it.
  setUp( 5, VecPosition( -20, -30 ), 0, PM_KICK_IN_LEFT );
  placeSeenBall( VecPosition( 0, 30 ) );
  const VecPosition pos = runTarget( );
  EXPECT_NEAR( -2, pos.getX( ), 1e-9 );
  EXPECT_NEAR( 30 - 10 * std::sin( 35 * M_PI / 180 ), pos.getY( ), 1e-9 );

  // A ball estimated beyond the side line: y at 31.
  placeSeenBall( VecPosition( -20, 41 ) );
  EXPECT_NEAR( 31, runTarget( ).getY( ), 1e-9 );
}

TEST_F( DeadBallUsTest, KickInRunTargetStaysNearTheReceiver )
{
  // A kick-in at (-30, 34) for shirt 8 (strategic x -14): the target at
  // x -22.34 lies more than 8 m behind it and moves to x -18.
  setUp( 5, VecPosition( -20, -30 ), 0, PM_KICK_IN_LEFT );
  placeSeenBall( VecPosition( -30, 34 ) );
  ASSERT_EQ( OBJECT_TEAMMATE_8, receiver( ) );
  const VecPosition pos = runTarget( );
  EXPECT_NEAR( -18, pos.getX( ), 1e-9 );
  EXPECT_NEAR( 34 - 10 * std::sin( 40 * M_PI / 180 ), pos.getY( ), 1e-9 );
}

// One opponent in the lane, or the calling agent on the kicker's spot,
// sends the target 10 m towards the middle of their goal line.
TEST_F( DeadBallUsTest, BlockedLaneFallsBackTowardsTheirGoal )
{
  const VecPosition posBall( -30, 34 );
  const VecPosition posFallback =
    posBall + polar( 10, ( VecPosition( 52.5, 0 ) - posBall ).getDirection( ) );
  setUp( 5, VecPosition( -20, -30 ), 0, PM_KICK_IN_LEFT );
  placeSeenBall( posBall );
  const VecPosition posFree = runTarget( );
  const AngDeg ang = ( posFree - posBall ).getDirection( );
  placePlayer( OBJECT_OPPONENT_7, posBall + polar( 6, ang ) );
  const VecPosition posBlocked = runTarget( );
  EXPECT_NEAR( 0, posBlocked.getDistanceTo( posFallback ), 1e-9 );

  placePlayer( OBJECT_OPPONENT_7, VecPosition( 20, 0 ) );
  EXPECT_NEAR( 0, runTarget( ).getDistanceTo( posFree ), 1e-9 );
  moveAgent( posBall + polar( 6.5, -40 ) + VecPosition( 1.9, 0 ), 0 );
  placeSeenBall( posBall );
  EXPECT_NEAR( 0, runTarget( ).getDistanceTo( posFallback ), 1e-9 );
}

TEST_F( DeadBallUsTest, FreeKickBesideTheOwnAreaRunsToTheSide )
{
  setUp( 5, VecPosition( -20, -30 ), 0, PM_FREE_KICK_LEFT );
  placeSeenBall( VecPosition( -40, 25 ) );
  const VecPosition pos = runTarget( );
  EXPECT_NEAR( -30, pos.getX( ), 1e-9 );
  EXPECT_NEAR( 27, pos.getY( ), 1e-9 );
}

// ---------------------------------------------------------- non-kickers

TEST_F( DeadBallUsTest, ReceiverRunsToItsTargetAndWaitsThere )
{
  // Kick-in at (-30, 34): shirt 8 runs to (-18, 27.57) with a 10-degree
  // turn threshold.
  setUp( 8, VecPosition( 0, 0 ), 0, PM_KICK_IN_LEFT );
  placeSeenBall( VecPosition( -30, 34 ) );
  const VecPosition posRun = runTarget( );
  standBelow( posRun );
  placeSeenBall( VecPosition( -30, 34 ) );
  expectSameCommand( player->adjustDashPowerForPosition(
                       player->moveToPos( posRun, 10, 0, false, 1 ) ),
                     player->NotKickDeadBallAction( ), "run" );

  // There: half the ball's direction.
  moveAgent( posRun + VecPosition( 0.5, 0 ), 0 );
  placeSeenBall( VecPosition( -30, 34 ) );
  const VecPosition posAgent = wm( ).getAgentGlobalPosition( );
  const AngDeg angHalf =
    0.5 * ( VecPosition( -30, 34 ) - posAgent ).getDirection( );
  expectSameCommand( player->turnBodyToPoint( posAgent + polar( 2, angHalf ), 1 ),
                     player->NotKickDeadBallAction( ), "face" );
  moveAgent( posAgent, angHalf + 9 );
  placeSeenBall( VecPosition( -30, 34 ) );
  const SoccerCommand soc = player->NotKickDeadBallAction( );
  EXPECT_TRUE( soc.commandType == CMD_TURN && soc.dAngle == 0.0 );
}

TEST_F( DeadBallUsTest, CrowdedRunTargetSendsTheReceiverHome )
{
  // Free kick at (10, 5): shirt 10 receives.
  setUp( 10, VecPosition( 0, 0 ), 0, PM_FREE_KICK_LEFT );
  placeSeenBall( VecPosition( 10, 5 ) );
  const VecPosition posRun = runTarget( );
  standBelow( posRun );
  placeSeenBall( VecPosition( 10, 5 ) );
  expectSameCommand( walkTo( posRun ), player->NotKickDeadBallAction( ),
                     "run" );
  placePlayer( OBJECT_TEAMMATE_7, posRun + VecPosition( 1, 0 ) );
  placePlayer( OBJECT_TEAMMATE_8, posRun + VecPosition( -1, 1 ) );
  expectSameCommand( walkTo( HOME[10] ), player->NotKickDeadBallAction( ),
                     "home" );
}

TEST_F( DeadBallUsTest, DefendersSpreadWhileTheGoalkeeperTakesAFreeKick )
{
  // Shirt 3 goes to (-32, 1.25 * 7) and scans there every fifth cycle.
  setUp( 3, VecPosition( -20, 0 ), 0, PM_FREE_KICK_LEFT );
  placeSeenBall( VecPosition( -40, 10 ) );
  const VecPosition posRun( -32, 8.75 );
  standBelow( posRun );
  placeSeenBall( VecPosition( -40, 10 ) );
  expectSameCommand( walkTo( posRun ), player->NotKickDeadBallAction( ),
                     "walk" );
  moveAgent( posRun + VecPosition( 1.3, 0 ), 0 );
  placeSeenBall( VecPosition( -40, 10 ) );
  ASSERT_EQ( 0, NOW % 5 );
  expectSameCommand( player->scanFieldWithBody( ),
                     player->NotKickDeadBallAction( ), "scan" );

  // Shirt 6 goes to (-30, -30).
  setUp( 6, VecPosition( -20, 0 ), 0, PM_FREE_KICK_LEFT );
  standBelow( VecPosition( -30, -30 ) );
  placeSeenBall( VecPosition( -40, 10 ) );
  expectSameCommand( walkTo( VecPosition( -30, -30 ) ),
                     player->NotKickDeadBallAction( ), "shirt 6" );
}

// ------------------------------------------------------ own goal kick

struct GoalKickCase
{
  const char *strName;
  int         iNr;
  VecPosition posBall;
  VecPosition posAgent;
  VecPosition posRun;
};

void PrintTo( const GoalKickCase &c, std::ostream *os )
{
  *os << c.strName;
}

class DeadBallUsGoalKickTest
  : public DeadBallUsTest,
    public ::testing::WithParamInterface<GoalKickCase>
{
};

// While the goalkeeper stands at the ball everyone walks to the run
// position; the designated wing defender's side follows its own y.
TEST_P( DeadBallUsGoalKickTest, WalksToTheRunPosition )
{
  const GoalKickCase &c = GetParam( );
  setUp( c.iNr, c.posAgent, 0, PM_GOAL_KICK_LEFT );
  placeSeenBall( c.posBall );
  placePlayer( OBJECT_TEAMMATE_1, c.posBall + VecPosition( -0.5, 0 ), 0, true );
  moveAgent( c.posAgent, ( c.posRun - c.posAgent ).getDirection( ) + 60 );
  placeSeenBall( c.posBall );
  expectSameCommand( walkTo( c.posRun ), player->NotKickDeadBallAction( ),
                     "run" );
}

INSTANTIATE_TEST_SUITE_P(
  Values, DeadBallUsGoalKickTest,
  ::testing::Values(
    GoalKickCase{ "designated_bottom", 2, VecPosition( -47, 9.16 ),
                  VecPosition( -30, 20 ), VecPosition( -39, 25.66 ) },
    GoalKickCase{ "designated_at_top", 2, VecPosition( -47, 9.16 ),
                  VecPosition( -30, -2 ), VecPosition( -39, -25.66 ) },
    GoalKickCase{ "designated_on_axis", 2, VecPosition( -47, 0 ),
                  VecPosition( -30, 20 ), VecPosition( -39, 25.66 ) },
    GoalKickCase{ "designated_top", 6, VecPosition( -47, -9.16 ),
                  VecPosition( -30, -20 ), VecPosition( -39, -25.66 ) },
    GoalKickCase{ "central_defender", 3, VecPosition( -47, 9.16 ),
                  VecPosition( -20, 5 ), VecPosition( -32.5, 8.75 ) },
    GoalKickCase{ "undesignated_wing", 6, VecPosition( -47, 9.16 ),
                  VecPosition( -20, -20 ), VecPosition( -32.5, -25 ) },
    GoalKickCase{ "central_midfielder", 4, VecPosition( -47, 9.16 ),
                  VecPosition( -10, 0 ), VecPosition( -29, 0 ) },
    GoalKickCase{ "wing_midfielder", 8, VecPosition( -47, -9.16 ),
                  VecPosition( 0, 14 ), VecPosition( -21, 20.3 ) },
    GoalKickCase{ "attacker", 9, VecPosition( -47, -9.16 ),
                  VecPosition( 0, 0 ), VecPosition( -17, 0 ) } ),
  PrintedCaseName( ) );

TEST_F( DeadBallUsTest, DesignatedDefenderInterceptsOnceTheKickIsTaken )
{
  const VecPosition posRun( -39, 25.66 );
  setUp( 2, posRun, 0, PM_GOAL_KICK_LEFT );
  const VecPosition posBall( -40, 18 );
  placeSeenBall( posBall );
  // The goalkeeper still near the ball: the designated defender faces it.
  placePlayer( OBJECT_TEAMMATE_1, posBall + VecPosition( -1.5, 0 ), 0, true );
  EXPECT_EQ( CMD_TURN, player->NotKickDeadBallAction( ).commandType );
  // Once the goalkeeper is more than two kick distances away: intercept.
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -47, 9 ), 0, true );
  expectSameCommand( player->intercept( false ),
                     player->NotKickDeadBallAction( ), "intercept" );
}

// Away from the spot the designated defender plays the ball like in play on.
TEST_F( DeadBallUsTest, KickableDesignatedDefenderAwayFromTheSpotPlaysOn )
{
  const VecPosition posBall( -40, 16 );   // 9.7 m from (-47, 9.2)
  setUp( 2, posBall + VecPosition( 0.5, 0 ), 0, PM_GOAL_KICK_LEFT );
  placeSeenBall( posBall );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  expectSameCommand( player->getFinalKickableCommand( ),
                     player->NotKickDeadBallAction( ), "have-ball decision" );
  // The other wing defender walks to its run position.
  setUp( 6, posBall + VecPosition( 0.5, 0 ), 0, PM_GOAL_KICK_LEFT );
  placeSeenBall( posBall );
  expectSameCommand( walkTo( VecPosition( -32.5, -25 ) ),
                     player->NotKickDeadBallAction( ), "walk" );
}

// The designated defender that has played the goal-kick ball already and
// dashed since leaves it to the others, since the goal kick goes on until
// the ball leaves the penalty area: it walks on to its run position.
TEST_F( DeadBallUsTest, DesignatedDefenderAfterItsKickAndADashWalksOn )
{
  const VecPosition posBall( -40, 16 );
  const VecPosition posAgent = posBall + VecPosition( 0.5, 0 );
  setUp( 2, posAgent, 0, PM_GOAL_KICK_LEFT );
  wm( ).updateBallTouchForPlayMode( );
  placeSeenBall( posBall );
  kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_KICK, 20, 0 ) );
  ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  setCurrentTime( NOW + 1 );
  placeSeenBall( posBall + VecPosition( 20, 20 ) );
  kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_DASH, 80 ) );
  ASSERT_TRUE( wm( ).hasAgentDashedSinceSetPlayKick( ) );
  placeAgent( shirt( 2 ), SIDE_LEFT, posAgent, 0 );
  placeSeenBall( posBall );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  expectSameCommand( walkTo( VecPosition( -39, 25.66 ) ),
                     player->NotKickDeadBallAction( ), "walk on" );
}

TEST_F( DeadBallUsTest, KickableDesignatedDefenderNearTheSpotWalksOn )
{
  const VecPosition posBall( -45, 7 );   // 2.9 m from (-47, 9.2)
  setUp( 2, posBall + VecPosition( 0.5, 0 ), 0, PM_GOAL_KICK_LEFT );
  placeSeenBall( posBall );
  ASSERT_TRUE( wm( ).isBallKickable( ) );
  expectSameCommand( walkTo( VecPosition( -39, 25.66 ) ),
                     player->NotKickDeadBallAction( ), "walk on" );
}
