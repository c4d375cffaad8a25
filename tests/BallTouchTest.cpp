// Who touched the ball last, as the world model works it out: the agent's
// own kicks, tackles and collisions, a change of the ball's course between
// two sightings next to a player, a ball whose course changed while it was
// not followed, and the play mode's dead balls that forget the touches.
// Also the agent's kick of an own set play and its dashes after it.

#include "BallTouchSteps.h"
#include "CaseNames.h"

#include <string>

class BallTouchTest : public WorldModelFixture
{
protected:
  const VecPosition posAgent = VecPosition( 0, 0 );

  void SetUp( ) override
  {
    setCurrentTime( 100 );
    wm( ).setPlayMode( PM_PLAY_ON );
    wm( ).updateBallTouchForPlayMode( );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, posAgent );
  }

  // A new cycle with the agent still at its place, nothing sensed moving.
  void newCycle( int iCycle )
  {
    setCurrentTime( iCycle );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, posAgent );
    wm( ).agentRecord( ).setSpeedRelToNeck( VecPosition( 0, 0 ) );
  }

  // The ball seen in a see of the current cycle at pos with velocity vel,
  // as the after-see sequence hands it on.
  void seeBall( VecPosition pos, VecPosition vel )
  {
    setSeeAtCurrentTime( );
    placeBall( pos, 0, vel );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    wm( ).updateBallTouchAfterSee( pos, vel );
  }

  // A command sent in the cycle before that the sense_body of this cycle
  // confirms, and the dead reckoning of that sense_body.
  void senseCommand( SoccerCommand soc )
  {
    kvo_test::senseConfirmedCommand( wm( ), soc );
  }

  // In cycle iCycle the agent kicks a ball lying at its feet; the sense_body
  // of the next cycle confirms it.
  void kickAt( int iCycle )
  {
    newCycle( iCycle + 1 );
    placeBall( posAgent + VecPosition( 0.5, 0 ), 1 );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    senseCommand( SoccerCommand( CMD_KICK, 50.0, 0.0 ) );
  }

  // In cycle iCycle the agent tackles the ball lying at its feet; the
  // sense_body of the next cycle confirms it. The model does not follow the
  // ball after a tackle: the next see starts its course.
  void tackleAt( int iCycle )
  {
    newCycle( iCycle + 1 );
    placeBall( posAgent + VecPosition( 0.5, 0 ), 1 );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    senseCommand( SoccerCommand( CMD_TACKLE, 100.0 ) );
  }

  // The agent dashes in iCycle (confirmed in the next cycle), far from the
  // ball.
  void dashAt( int iCycle )
  {
    newCycle( iCycle + 1 );
    placeBall( VecPosition( 20, 20 ), 1 );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    senseCommand( SoccerCommand( CMD_DASH, 100.0 ) );
  }

  // The update's end: the play mode is now pm.
  void playModeBecomes( PlayModeT pm )
  {
    wm( ).setPlayMode( pm );
    wm( ).updateBallTouchForPlayMode( );
  }

  // A fresh model in which the agent takes a kick-in with its kick of cycle
  // 100 and play goes on: the model's ball then lies at *pos, rolling at
  // *vel.
  void takeKickInAfresh( VecPosition *pos, VecPosition *vel )
  {
    makeWorldModel( );
    SetUp( );
    playModeBecomes( PM_KICK_IN_LEFT );
    kickAt( 100 );
    playModeBecomes( PM_PLAY_ON );
    *pos = wm( ).getBallPos( );
    *vel = wm( ).getGlobalVelocity( OBJECT_BALL );
  }
};

// ------------------------------------------------- the ball's course

struct CourseCase
{
  const char *strName;
  VecPosition velAfter;   // the ball's velocity seen after the step
  bool        bTeammate;  // teammate 9 near where the ball was
  VecPosition posTeammate;
  bool        bOpponent;  // opponent 4 near where the ball was
  VecPosition posOpponent;
  PlayModeT   pm;
  ObjectT     objExpected;  // the last toucher afterwards
};

void PrintTo( const CourseCase &c, std::ostream *os )
{
  *os << c.strName;
}

class BallCourseTest : public BallTouchTest,
                       public ::testing::WithParamInterface<CourseCase>
{
};

// The agent tackled the ball in cycle 98 (it touched last). Seen in cycle
// 100 at (10, 0) rolling at (1, 0), it is seen in 101 where the velocity
// seen then takes it: a clear change with a player within kicking distance
// of where it was is that player's touch, a teammate's unless an opponent
// is clearly nearer; no change, one within the noise, no player near, or a
// ball that does not roll (a dead ball) leave the last toucher as it was.
TEST_P( BallCourseTest, AChangeIsTheNearestPlayersTouch )
{
  const CourseCase &c = GetParam( );
  tackleAt( 98 );
  ASSERT_EQ( OBJECT_TEAMMATE_7, wm( ).getLastBallToucher( ) );
  newCycle( 100 );
  const VecPosition posBefore( 10, 0 );
  seeBall( posBefore, VecPosition( 1, 0 ) );
  if( c.bTeammate )
    placePlayer( OBJECT_TEAMMATE_9, c.posTeammate );
  if( c.bOpponent )
    placePlayer( OBJECT_OPPONENT_4, c.posOpponent );
  wm( ).setPlayMode( c.pm );

  newCycle( 101 );
  const double dDecay = ss.getBallDecay( );
  seeBall( posBefore + c.velAfter / dDecay, c.velAfter );

  EXPECT_EQ( c.objExpected, wm( ).getLastBallToucher( ) );
  if( c.objExpected == OBJECT_TEAMMATE_7 )
    EXPECT_EQ( 98, wm( ).getTimeLastBallTouch( ) );
  else
  {
    EXPECT_EQ( 100, wm( ).getTimeLastBallTouch( ) );
    EXPECT_EQ( OBJECT_TEAMMATE_7, wm( ).getBallToucherBeforeLast( ) );
  }
}

INSTANTIATE_TEST_SUITE_P(
  Cases, BallCourseTest,
  ::testing::Values(
    CourseCase{ "teammate next to the ball", VecPosition( -0.5, 1.2 ), true,
                VecPosition( 10.6, 0.4 ), false, VecPosition( ), PM_PLAY_ON,
                OBJECT_TEAMMATE_9 },
    CourseCase{ "opponent clearly nearer", VecPosition( -0.5, 1.2 ), true,
                VecPosition( 11.0, 0.5 ), true, VecPosition( 10.2, -0.2 ),
                PM_PLAY_ON, OBJECT_OPPONENT_4 },
    CourseCase{ "opponent alone", VecPosition( 0.2, -1.5 ), false,
                VecPosition( ), true, VecPosition( 10.4, 0.5 ), PM_PLAY_ON,
                OBJECT_OPPONENT_4 },
    CourseCase{ "opponent a little nearer: the teammate",
                VecPosition( -0.5, 1.2 ), true, VecPosition( 10.7, 0.0 ), true,
                VecPosition( 9.4, 0.0 ), PM_PLAY_ON, OBJECT_TEAMMATE_9 },
    CourseCase{ "no player near", VecPosition( -0.5, 1.2 ), true,
                VecPosition( 14, 4 ), true, VecPosition( 6, -4 ), PM_PLAY_ON,
                OBJECT_TEAMMATE_7 },
    CourseCase{ "course kept", VecPosition( 0.94, 0 ), true,
                VecPosition( 10.6, 0.4 ), true, VecPosition( 10.2, -0.2 ),
                PM_PLAY_ON, OBJECT_TEAMMATE_7 },
    CourseCase{ "change within the noise", VecPosition( 0.94, 0.15 ), true,
                VecPosition( 10.6, 0.4 ), false, VecPosition( ), PM_PLAY_ON,
                OBJECT_TEAMMATE_7 },
    CourseCase{ "opponent at the goal kick", VecPosition( -0.5, 1.2 ), false,
                VecPosition( ), true, VecPosition( 10.4, 0.5 ),
                PM_GOAL_KICK_RIGHT, OBJECT_OPPONENT_4 },
    CourseCase{ "dead ball: the ball does not roll", VecPosition( -0.5, 1.2 ),
                true, VecPosition( 10.6, 0.4 ), false, VecPosition( ),
                PM_KICK_IN_RIGHT, OBJECT_TEAMMATE_7 } ),
  PrintedCaseName( ) );

// A course that changed while the ball was not followed (its last sighting
// with a velocity more than three cycles before) tells nobody known: the
// last toucher is forgotten, whoever stands near; a ball found where its
// course took it keeps the last toucher.
TEST_F( BallTouchTest, AChangeWhileNotFollowedForgetsTheToucher )
{
  const double dDecay = ss.getBallDecay( );
  for( bool bChanged : { false, true } )
  {
    SCOPED_TRACE( bChanged ? "changed" : "kept" );
    makeWorldModel( );
    SetUp( );
    tackleAt( 98 );
    newCycle( 100 );
    seeBall( VecPosition( 10, 0 ), VecPosition( 1, 0 ) );
    newCycle( 105 );
    placePlayer( OBJECT_TEAMMATE_9, VecPosition( 14.3, 0.3 ) );
    VecPosition pos( 10, 0 );
    VecPosition vel( 1, 0 );
    for( int i = 0; i < 5; i++ )
    {
      pos += vel;
      vel *= dDecay;
    }
    if( bChanged )
      vel = VecPosition( -0.6, 0.8 );
    seeBall( pos, vel );
    EXPECT_EQ( bChanged ? OBJECT_ILLEGAL : OBJECT_TEAMMATE_7,
               wm( ).getLastBallToucher( ) );
  }
}

// A followed ball seen two cycles after the see before with the velocity
// its course gives it: found where the course took it, or near enough for
// how exactly it is seen, it keeps the last toucher; found far from there,
// the course did not start where the model had it, and somebody unknown
// touched it in the cycles between the sees.
TEST_F( BallTouchTest, AFollowedBallSeenFarOffItsCourseForgetsTheToucher )
{
  const struct
  {
    const char *strName;
    VecPosition posOff;  // where the ball is seen, off the course's end
    bool        bTouched;
  } cases[] = {
    { "on the course", VecPosition( 0, 0 ), false },
    { "1 m off, within the noise", VecPosition( 0, 1 ), false },
    { "8 m off", VecPosition( 0, 8 ), true },
  };
  const double dDecay = ss.getBallDecay( );
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    tackleAt( 98 );
    newCycle( 100 );
    seeBall( VecPosition( 10, 0 ), VecPosition( 1, 0 ) );
    newCycle( 102 );
    const VecPosition pos =
      VecPosition( 10, 0 ) + VecPosition( 1, 0 ) * ( 1 + dDecay ) + c.posOff;
    seeBall( pos, VecPosition( 1, 0 ) * dDecay * dDecay );
    EXPECT_EQ( c.bTouched ? OBJECT_ILLEGAL : OBJECT_TEAMMATE_7,
               wm( ).getLastBallToucher( ) );
    EXPECT_EQ( c.bTouched ? 101 : 98, wm( ).getTimeLastBallTouch( ) );
  }
}

// A ball lying beside an opponent, kicked away in the step after the see
// and seen three steps later far from it: the opponent, clearly nearer,
// touched it last. A teammate that stood within reach of the ball may have
// touched it in the same step, and a tackle reaches it from farther than a
// kick, so the ball counts as near a teammate since that touch; so it does
// when no player known near explains the change.
TEST_F( BallTouchTest, ATeammateWithinReachOfAnOpponentsKickMayHaveTouchedIt )
{
  const double      dDecay = ss.getBallDecay( );
  const VecPosition posKick( 30, 3 );
  const struct
  {
    const char *strName;
    VecPosition posTeammate;
    bool        bOpponent;   // opponent 4 beside the ball
    ObjectT     objToucher;
    bool        bNear;
  } cases[] = {
    { "teammate 1.5 m from the ball", VecPosition( 28.5, 2.8 ), true,
      OBJECT_OPPONENT_4, true },
    { "teammate 3.4 m from the ball, within a tackle's reach only",
      VecPosition( 26.6, 3 ), true, OBJECT_OPPONENT_4, true },
    { "teammate 6 m from the ball", VecPosition( 24, 2 ), true,
      OBJECT_OPPONENT_4, false },
    { "no opponent, teammate within a tackle's reach only",
      VecPosition( 26.6, 3 ), false, OBJECT_ILLEGAL, true },
    { "no opponent, teammate 6 m from the ball", VecPosition( 24, 2 ), false,
      OBJECT_ILLEGAL, false } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    if( c.bOpponent )
      placePlayer( OBJECT_OPPONENT_4, posKick + VecPosition( 0.45, 0.1 ) );
    placePlayer( OBJECT_TEAMMATE_9, c.posTeammate );
    seeBall( posKick, VecPosition( 0, 0 ) );
    newCycle( 103 );
    VecPosition pos = posKick;
    VecPosition vel( 2.8, 0.3 );
    for( int i = 0; i < 3; i++ )
    {
      pos += vel;
      vel *= dDecay;
    }
    seeBall( pos, vel );
    EXPECT_EQ( c.objToucher, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( c.bNear, wm( ).isTeammateNearBallSinceLastTouch( ) );
  }
}

// --------------------------------- the goalkeeper's view of a teammate

// What the goalkeeper (the agent, at (-50, 0)) knows of a teammate near an
// opponent's kick, in the see after the change of course.
enum class TackleSeen
{
  NotSeen,        // the teammate is not in that see
  NotTackling,    // seen without the tackle mark
  WithoutNumber,  // seen without its number, "(p "team") d dir": the
                  // form shows the mark
  WithoutTeam,    // seen as "(p) d dir", a form without the mark
  Tackling,       // seen with the tackle mark, its body not shown
  TacklingFacing  // seen with the tackle mark and its body direction
};

struct CatchGuardCase
{
  const char *strName;
  VecPosition posBall;      // at rest when the goalkeeper saw it first
  VecPosition posOpponent;  // the opponent at the ball
  VecPosition posTeammate;  // as the goalkeeper sees it
  VecPosition velSeen;      // the ball's velocity at the next see
  TackleSeen  seen;
  AngDeg      angBody;      // with TacklingFacing
  bool        bNear;        // the teammate may have touched it
  // The teammate's run in the two steps between the sees (seen after it
  // with the velocity the second step left it), and the steps the ball
  // had rolled since the kick when it was seen again.
  VecPosition runFirst  = VecPosition( 0, 0 );
  VecPosition runSecond = VecPosition( 0, 0 );
  int         iRolled   = 1;
};

void PrintTo( const CatchGuardCase &c, std::ostream *os )
{
  *os << c.strName;
}

class CatchGuardTest : public WorldModelFixture,
                       public ::testing::WithParamInterface<CatchGuardCase>
{
protected:
  const VecPosition posGoalie = VecPosition( -50, 0 );

  void cycle( int iCycle )
  {
    setCurrentTime( iCycle );
    setSeeAtCurrentTime( );
    placeAgent( OBJECT_TEAMMATE_1, SIDE_LEFT, posGoalie );
  }

  void seeBall( VecPosition pos, VecPosition vel )
  {
    placeBall( pos, 0, vel );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    wm( ).updateBallTouchAfterSee( pos, vel );
  }
};

// The goalkeeper sees the ball at rest beside an opponent, and two steps
// later rolling off with a velocity that no player explains but the
// opponent's kick. A teammate may have made the change in the same step
// when it stood within kicking distance of the ball, or within a tackle's
// reach in front of it: our players tackle forwards along the body, so a
// tackled ball went away from the tackler. The goalkeeper then does not
// catch that ball (the referee would call a back pass). The teammate and
// the ball are seen only as exactly as the see's rounding allows at their
// distances: far along the line of sight, little across it, so a defender
// beside a shot 22 m out cannot have sent it. Within a tackle's reach but
// beyond a kick's, a teammate beside the change, one that the see shows
// without the tackle mark or facing another way leaves the ball the
// opponent's, also one seen without its number, since the form that names
// its team shows the mark; one seen without its team ("(p) d dir") may have
// tackled. A teammate seen again after the change is judged by where it
// stood in the see before it too: one that kicked and ran on since was at
// the ball.
TEST_P( CatchGuardTest, ATeammateMayHaveTouchedOnlyWhatItCouldReach )
{
  const CatchGuardCase &c = GetParam( );
  setCurrentTime( 100 );
  wm( ).setPlayMode( PM_PLAY_ON );
  wm( ).updateBallTouchForPlayMode( );
  cycle( 100 );
  placePlayer( OBJECT_OPPONENT_9, c.posOpponent );
  placePlayer( OBJECT_TEAMMATE_4, c.posTeammate );
  seeBall( c.posBall, VecPosition( 0, 0 ) );

  cycle( 102 );
  if( c.seen != TackleSeen::NotSeen )
  {
    placePlayer( OBJECT_OPPONENT_9, c.posOpponent );
    PlayerObject &teammate = placePlayer(
      OBJECT_TEAMMATE_4, c.posTeammate + c.runFirst + c.runSecond, 0, false,
      c.runSecond * wm( ).getPlayerDecay( OBJECT_TEAMMATE_4 ) );
    const bool bWithoutNumber = c.seen == TackleSeen::WithoutNumber ||
                                c.seen == TackleSeen::WithoutTeam;
    teammate.setIsKnownPlayer( !bWithoutNumber );
    teammate.setTackleMarkShown( c.seen != TackleSeen::WithoutTeam );
    if( !bWithoutNumber && c.seen != TackleSeen::NotTackling )
      teammate.setTimeTackle( Time( 101, 0 ) );
    if( c.seen == TackleSeen::TacklingFacing )
      teammate.setGlobalBodyAngle( c.angBody, Time( 102, 0 ) );
  }
  // where the kick's velocity took the ball in the steps it rolled
  VecPosition posSeen = c.posBall;
  VecPosition velStep = c.velSeen;
  for( int i = 0; i < c.iRolled; i++ )
  {
    velStep /= ss.getBallDecay( );
    posSeen += velStep;
  }
  seeBall( posSeen, c.velSeen );

  EXPECT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
  EXPECT_EQ( c.bNear, wm( ).isTeammateNearBallSinceLastTouch( ) );
}

namespace
{
// A shot from beside (-36, 6) at the goal: the opponent 0.4 m behind the
// ball, the ball sent at 2.5 m a step towards (-50, 0).
const VecPosition POS_SHOOTER( -36, 6 );
const VecPosition DIR_SHOT = ( VecPosition( -50, 0 ) - POS_SHOOTER ) /
                             ( VecPosition( -50, 0 ) - POS_SHOOTER ).getMagnitude( );
const VecPosition DIR_ACROSS( DIR_SHOT.getY( ), -DIR_SHOT.getX( ) );
const VecPosition POS_SHOT_BALL = POS_SHOOTER + DIR_SHOT * 0.4;
const VecPosition VEL_SHOT      = DIR_SHOT * 2.5 * 0.94;
// The same shot 22 m out, from beside (-29, 8).
const VecPosition POS_LONG_SHOOTER( -29, 8 );
const VecPosition DIR_LONG_SHOT =
  ( VecPosition( -50, 0 ) - POS_LONG_SHOOTER ) /
  ( VecPosition( -50, 0 ) - POS_LONG_SHOOTER ).getMagnitude( );
const VecPosition DIR_LONG_ACROSS( DIR_LONG_SHOT.getY( ),
                                   -DIR_LONG_SHOT.getX( ) );
const VecPosition POS_LONG_SHOT_BALL = POS_LONG_SHOOTER + DIR_LONG_SHOT * 0.4;
const VecPosition VEL_LONG_SHOT      = DIR_LONG_SHOT * 2.5 * 0.94;
// A ball 5 m from the goalkeeper that a teammate 1.0 m behind it kicks
// towards the goal, an opponent 0.64 m beside it; the teammate runs on
// upfield in the two steps before the next see, 0.42 m and 0.77 m.
const VecPosition POS_BACK_PASS_BALL( -45, 0 );
const VecPosition POS_BACK_PASS_OPPONENT( -45, 0.64 );
const VecPosition POS_BACK_PASSER( -44, 0 );
const VecPosition VEL_BACK_PASS = VecPosition( -1.5, 0 ) * 0.94 * 0.94;
// A ball 35 m from the goalkeeper that an opponent 0.4 m from it kicked and
// a teammate tackled towards its own goal from 1.5 m behind it: from that
// far the goalkeeper sees the teammate 3.5 m behind the ball.
const VecPosition POS_FAR_BALL( -15, 0 );
const VecPosition POS_FAR_OPPONENT( -14.6, -0.2 );
const VecPosition POS_FAR_TEAMMATE( -11.5, 0.1 );
const VecPosition VEL_TACKLED( -2.6, 0.1 );
// A ball 6 m from the goalkeeper sent towards the goal; a teammate 2.5 m
// behind it is beyond a kick's reach but within a tackle's.
const VecPosition POS_NEAR_BALL( -44, 0 );
const VecPosition POS_NEAR_OPPONENT( -43.6, -0.2 );
const VecPosition POS_NEAR_BEHIND( -41.5, 0.1 );
const VecPosition VEL_NEAR( -1.5, 0.05 );
}

INSTANTIATE_TEST_SUITE_P(
  Cases, CatchGuardTest,
  ::testing::Values(
    CatchGuardCase{ "shot, defender 3 m beside the shooter", POS_SHOT_BALL,
                    POS_SHOOTER, POS_SHOOTER + DIR_ACROSS * 3.0, VEL_SHOT,
                    TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "shot, defender 3 m beside the shooter on its other side",
                    POS_SHOT_BALL, POS_SHOOTER, POS_SHOOTER - DIR_ACROSS * 3.0,
                    VEL_SHOT, TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "shot 22 m out, defender 3 m beside the shooter",
                    POS_LONG_SHOT_BALL, POS_LONG_SHOOTER,
                    POS_LONG_SHOOTER + DIR_LONG_ACROSS * 3.0, VEL_LONG_SHOT,
                    TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "shot 22 m out, defender 3 m on the shooter's other side",
                    POS_LONG_SHOT_BALL, POS_LONG_SHOOTER,
                    POS_LONG_SHOOTER - DIR_LONG_ACROSS * 3.0, VEL_LONG_SHOT,
                    TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "teammate's kick towards the goal, run on 1.1 m since",
                    POS_BACK_PASS_BALL, POS_BACK_PASS_OPPONENT, POS_BACK_PASSER,
                    VEL_BACK_PASS, TackleSeen::NotTackling, 0, true,
                    VecPosition( 0.42, 0 ), VecPosition( 0.77, 0 ), 2 },
    CatchGuardCase{ "far tackle towards the own goal, teammate unseen since",
                    POS_FAR_BALL, POS_FAR_OPPONENT, POS_FAR_TEAMMATE,
                    VEL_TACKLED, TackleSeen::NotSeen, 0, true },
    CatchGuardCase{ "far: seen without the tackle mark, it may have kicked",
                    POS_FAR_BALL, POS_FAR_OPPONENT, POS_FAR_TEAMMATE,
                    VEL_TACKLED, TackleSeen::NotTackling, 0, true },
    CatchGuardCase{ "near: teammate 2.5 m behind the ball, unseen since",
                    POS_NEAR_BALL, POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::NotSeen, 0, true },
    CatchGuardCase{ "near: behind it, seen tackling", POS_NEAR_BALL,
                    POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::Tackling, 0, true },
    CatchGuardCase{ "near: behind it, seen tackling and facing its course",
                    POS_NEAR_BALL, POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::TacklingFacing, 175, true },
    CatchGuardCase{ "near: behind it, seen tackling but facing the other way",
                    POS_NEAR_BALL, POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::TacklingFacing, 10, false },
    CatchGuardCase{ "near: behind it, seen without the tackle mark",
                    POS_NEAR_BALL, POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::NotTackling, 0, false },
    CatchGuardCase{ "near: behind it, seen without its number", POS_NEAR_BALL,
                    POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::WithoutNumber, 0, false },
    CatchGuardCase{ "near: behind it, seen without its team", POS_NEAR_BALL,
                    POS_NEAR_OPPONENT, POS_NEAR_BEHIND, VEL_NEAR,
                    TackleSeen::WithoutTeam, 0, true },
    CatchGuardCase{ "near: teammate 2.5 m beside the ball", POS_NEAR_BALL,
                    POS_NEAR_OPPONENT, VecPosition( -44, 2.5 ), VEL_NEAR,
                    TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "near: teammate 3.5 m behind the ball", POS_NEAR_BALL,
                    POS_NEAR_OPPONENT, VecPosition( -40.5, 0.1 ), VEL_NEAR,
                    TackleSeen::NotSeen, 0, false },
    CatchGuardCase{ "near: teammate 2 m behind the ball, within a kick's reach",
                    POS_NEAR_BALL, POS_NEAR_OPPONENT, VecPosition( -42, 0.1 ),
                    VEL_NEAR, TackleSeen::NotTackling, 0, true } ),
  PrintedCaseName( ) );

// A change of course next to the agent, which sent no kick or tackle since
// the see before: the ball 0.6 m from it, kicked off between two sees. A
// teammate or an opponent within reach of the ball made the change, even
// farther from it than the agent; with nobody else near it the agent's
// body did.
TEST_F( BallTouchTest, AChangeNextToTheAgentThatSentNoKickIsAnothersTouch )
{
  const VecPosition posBall = posAgent + VecPosition( 0.6, 0 );
  const VecPosition vel( -0.7, -0.7 );
  const struct
  {
    const char *strName;
    ObjectT     objOther;
    VecPosition posOther;
    ObjectT     objToucher;
  } cases[] = {
    { "teammate 10 0.87 m from the ball", OBJECT_TEAMMATE_10,
      posBall + VecPosition( 0.3, 0.82 ), OBJECT_TEAMMATE_10 },
    { "opponent 3 0.9 m from the ball", OBJECT_OPPONENT_3,
      posBall + VecPosition( 0.5, 0.75 ), OBJECT_OPPONENT_3 },
    { "nobody else near it", OBJECT_TEAMMATE_10, VecPosition( 20, 20 ),
      OBJECT_TEAMMATE_7 } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    placePlayer( c.objOther, c.posOther );
    seeBall( posBall, VecPosition( 0, 0 ) );
    newCycle( 101 );
    placePlayer( c.objOther, c.posOther );
    seeBall( posBall + vel, vel * ss.getBallDecay( ) );
    EXPECT_EQ( c.objToucher, wm( ).getLastBallToucher( ) );
  }
}

// Right after its own kick the agent does not look at the ball's course:
// the kick explains the change, even with a teammate closer to the ball.
TEST_F( BallTouchTest, TheAgentsOwnKickExplainsTheChange )
{
  newCycle( 100 );
  seeBall( posAgent + VecPosition( 0.5, 0 ), VecPosition( 0, 0 ) );
  placePlayer( OBJECT_TEAMMATE_9, posAgent + VecPosition( 0.7, 0.1 ) );
  kickAt( 100 );
  seeBall( posAgent + VecPosition( 2.5, 0 ), VecPosition( 1.9, 0 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_7, wm( ).getLastBallToucher( ) );
}

// A ball not seen after the agent's own kick is compared with where the
// model's kick sent it: found on that course the agent touched it last;
// found elsewhere another touched it, and the set-play kicker is free.
TEST_F( BallTouchTest, AfterTheOwnKickTheModelsBallIsTheCourse )
{
  for( bool bElsewhere : { false, true } )
  {
    SCOPED_TRACE( bElsewhere ? "elsewhere" : "on the course" );
    VecPosition pos, vel;
    takeKickInAfresh( &pos, &vel );
    ASSERT_GT( vel.getMagnitude( ), 1.0 );
    for( int i = 0; i < 7; i++ )
    {
      pos += vel;
      vel *= ss.getBallDecay( );
    }
    if( bElsewhere )
    {
      pos += VecPosition( 0, 8 );
      vel = VecPosition( 0, 0 );
    }
    newCycle( 108 );
    seeBall( pos, vel );
    EXPECT_EQ( bElsewhere ? OBJECT_ILLEGAL : OBJECT_TEAMMATE_7,
               wm( ).getLastBallToucher( ) );
    EXPECT_EQ( !bElsewhere, wm( ).isAgentSetPlayKicker( ) );
  }
}

// After its set-play kick the agent follows the ball on the model's course
// and then sees it some metres off it, its velocity kept. Both sees round
// the ball's place by about 5 % of its distance: a ball 10 m away seen
// 1.8 m off is within the two roundings and no sign of another player's
// touch, so the agent stays the set-play kicker (and must not play the ball
// again); one 6 m off was touched by another.
TEST_F( BallTouchTest, AFarBallSeenOffItsCourseWithinBothSeesRoundingIsNoTouch )
{
  for( const double dOff : { 1.8, 6.0 } )
  {
    SCOPED_TRACE( dOff );
    VecPosition pos, vel;
    takeKickInAfresh( &pos, &vel );
    const auto roll = [&]( int iCycles )
    {
      for( int i = 0; i < iCycles; i++ )
      {
        pos += vel;
        vel *= ss.getBallDecay( );
      }
    };
    roll( 7 );
    newCycle( 108 );
    seeBall( pos, vel );
    ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) ) << "on the course";
    roll( 2 );
    ASSERT_GT( pos.getMagnitude( ), 9.0 );
    newCycle( 110 );
    seeBall( pos + pos / pos.getMagnitude( ) * dOff, vel );
    EXPECT_EQ( dOff < 2.0, wm( ).isAgentSetPlayKicker( ) );
  }
}

// ------------------------------------------------- the agent's own touches

// A confirmed kick of a kickable ball, a tackle that may win it and a
// collision with it are the agent's touches; a kick of a ball out of reach
// is none.
TEST_F( BallTouchTest, OwnKickTackleAndCollision )
{
  struct
  {
    const char   *strName;
    SoccerCommand soc;
    VecPosition   posBall;
    bool          bTouch;
  } cases[] = { { "kick", SoccerCommand( CMD_KICK, 50.0, 0.0 ),
                  VecPosition( 0.6, 0 ), true },
                { "kick out of reach", SoccerCommand( CMD_KICK, 50.0, 0.0 ),
                  VecPosition( 2.0, 0 ), false },
                { "tackle", SoccerCommand( CMD_TACKLE, 100.0 ),
                  VecPosition( 1.2, 0 ), true },
                { "tackle out of reach", SoccerCommand( CMD_TACKLE, 100.0 ),
                  VecPosition( 3.0, 0 ), false },
                // standing still, the ball overlapping the agent
                { "collision", SoccerCommand( CMD_TURN, 0.0 ),
                  VecPosition( 0.3, 0 ), true } };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    newCycle( 101 );
    placeBall( c.posBall, 1 );
    wm( ).updateObjectRelativeFromGlobal( OBJECT_BALL );
    senseCommand( c.soc );
    EXPECT_EQ( c.bTouch ? OBJECT_TEAMMATE_7 : OBJECT_ILLEGAL,
               wm( ).getLastBallToucher( ) )
      << c.strName;
    EXPECT_EQ( c.bTouch ? 100 : -1, wm( ).getTimeLastBallTouch( ) )
      << c.strName;
  }
}

// A change of the play mode to a dead ball forgets every touch; play on
// after the dead ball does not. So does a dead ball that the listener heard
// and that gave way to play on before the next update (a free kick the
// trainer turns into play on in the same cycle), and a drop ball.
TEST_F( BallTouchTest, ADeadBallForgetsTheTouches )
{
  kickAt( 100 );
  playModeBecomes( PM_PLAY_ON );
  EXPECT_EQ( OBJECT_TEAMMATE_7, wm( ).getLastBallToucher( ) );
  playModeBecomes( PM_KICK_IN_RIGHT );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getLastBallToucher( ) );
  EXPECT_EQ( -1, wm( ).getTimeLastBallTouch( ) );

  const struct
  {
    const char            *strName;
    std::vector<PlayModeT> heard;   // before the update; illegal: a drop ball
    bool                   bForgotten;
  } cases[] = {
    { "play on", { PM_PLAY_ON }, false },
    { "their free kick, then play on", { PM_FREE_KICK_RIGHT, PM_PLAY_ON },
      true },
    { "our free kick, then play on", { PM_FREE_KICK_LEFT, PM_PLAY_ON }, true },
    { "a drop ball, then play on",
      { PM_ILLEGAL, PM_PLAY_ON }, true } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    kickAt( 200 );
    playModeBecomes( PM_PLAY_ON );
    ASSERT_EQ( OBJECT_TEAMMATE_7, wm( ).getLastBallToucher( ) );
    for( PlayModeT pm : c.heard )
      if( pm == PM_ILLEGAL )
        wm( ).noteDropBall( );
      else
        wm( ).setPlayMode( pm );
    wm( ).updateBallTouchForPlayMode( );
    EXPECT_EQ( c.bForgotten ? OBJECT_ILLEGAL : OBJECT_TEAMMATE_7,
               wm( ).getLastBallToucher( ) );
  }
}

// ---------------------------------------------- the own set play's kick

// The agent's first kick in an own set play (the mode it decided in, even
// when play on follows at once) makes it the set-play kicker; its dashes
// after the kick count, those before it do not. Another player's touch,
// or a new dead ball, ends it.
TEST_F( BallTouchTest, SetPlayKickAndTheDashesAfterIt )
{
  playModeBecomes( PM_KICK_IN_LEFT );
  dashAt( 99 );
  kickAt( 100 );
  playModeBecomes( PM_PLAY_ON );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  EXPECT_FALSE( wm( ).hasAgentDashedSinceSetPlayKick( ) );

  kickAt( 101 );  // the second kick of a compound kick
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  EXPECT_FALSE( wm( ).hasAgentDashedSinceSetPlayKick( ) );

  dashAt( 102 );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) );
  EXPECT_TRUE( wm( ).hasAgentDashedSinceSetPlayKick( ) );

  // a teammate takes the ball
  newCycle( 110 );
  seeBall( VecPosition( 10, 0 ), VecPosition( 1, 0 ) );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 10.5, 0.3 ) );
  newCycle( 111 );
  seeBall( VecPosition( 10, 0.5 / ss.getBallDecay( ) ), VecPosition( 0, 0.5 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_9, wm( ).getLastBallToucher( ) );
  EXPECT_FALSE( wm( ).isAgentSetPlayKicker( ) );
  EXPECT_FALSE( wm( ).hasAgentDashedSinceSetPlayKick( ) );
}

// Kicks in play on or in the opponents' set play are no set-play kicks;
// in the own goal kick only the first kick is, the later ones keep its
// dashes; a dead ball after the kick ends it.
TEST_F( BallTouchTest, WhichKicksTakeASetPlay )
{
  kickAt( 100 );
  EXPECT_FALSE( wm( ).isAgentSetPlayKicker( ) ) << "play on";

  playModeBecomes( PM_FREE_KICK_RIGHT );
  kickAt( 110 );
  EXPECT_FALSE( wm( ).isAgentSetPlayKicker( ) ) << "their free kick";

  playModeBecomes( PM_GOAL_KICK_LEFT );
  kickAt( 120 );
  playModeBecomes( PM_GOAL_KICK_LEFT );
  dashAt( 121 );
  kickAt( 122 );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) ) << "goal kick";
  EXPECT_TRUE( wm( ).hasAgentDashedSinceSetPlayKick( ) ) << "goal kick";

  playModeBecomes( PM_PLAY_ON );
  EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) ) << "play on after it";
  playModeBecomes( PM_CORNER_KICK_RIGHT );
  EXPECT_FALSE( wm( ).isAgentSetPlayKicker( ) ) << "a new dead ball";
}

// The listener sets the play mode at once when the referee is heard, so an
// update between the referee's play on of the kick's own cycle and the
// body sense that confirms the kick (a see of that cycle) already finds
// play on: the kick took the set play all the same. Play on since a cycle
// before the kick (a teammate took it), or a new dead ball before the
// sense, leaves no set-play kick.
TEST_F( BallTouchTest,
        AnUpdateInPlayOnBeforeTheConfirmationKeepsTheSetPlayKick )
{
  struct
  {
    const char *strName;
    PlayModeT   pmDecided;  // at the update of cycle 100 or 99
    int         iCycleDecided;
    PlayModeT   pmBefore;  // at an update of cycle 100 before the sense
    bool        bSetPlayKick;
  } cases[] = {
    { "own free kick, play on", PM_FREE_KICK_LEFT, 100, PM_PLAY_ON, true },
    { "own goal kick, play on", PM_GOAL_KICK_LEFT, 100, PM_PLAY_ON, true },
    { "their offside, play on", PM_OFFSIDE_RIGHT, 100, PM_PLAY_ON, true },
    { "own free kick, no update", PM_FREE_KICK_LEFT, 100, PM_FREE_KICK_LEFT,
      true },
    { "play on since the cycle before", PM_FREE_KICK_LEFT, 99, PM_PLAY_ON,
      false },
    { "their free kick, play on", PM_FREE_KICK_RIGHT, 100, PM_PLAY_ON, false },
    { "own free kick, then theirs", PM_FREE_KICK_LEFT, 100, PM_KICK_IN_RIGHT,
      false }
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( c.iCycleDecided );
    playModeBecomes( c.pmDecided );
    newCycle( 100 );
    playModeBecomes( c.pmBefore );
    kickAt( 100 );
    playModeBecomes( PM_PLAY_ON );
    EXPECT_EQ( OBJECT_TEAMMATE_7, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( c.bSetPlayKick, wm( ).isAgentSetPlayKicker( ) );
  }
}

// A course change of a ball that was not followed, with the agent far
// from it, was another player's touch: the set-play kicker is free again.
// With the agent next to it the change may be its own collision.
TEST_F( BallTouchTest, UnseenTouchFreesTheKickerOnlyAwayFromIt )
{
  for( bool bAgentNear : { false, true } )
  {
    SCOPED_TRACE( bAgentNear ? "agent near" : "agent away" );
    makeWorldModel( );
    SetUp( );
    playModeBecomes( PM_FREE_KICK_LEFT );
    kickAt( 100 );
    playModeBecomes( PM_PLAY_ON );
    const VecPosition posBall = bAgentNear ? posAgent + VecPosition( 0.8, 0 )
                                           : VecPosition( 15, 0 );
    newCycle( 102 );
    seeBall( posBall, VecPosition( 0, 0 ) );
    newCycle( 108 );
    seeBall( posBall, VecPosition( 0.8, 0.8 ) );
    EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( bAgentNear, wm( ).isAgentSetPlayKicker( ) );
  }
}

// A kick or a tackle sent in an own dead ball counts as the set-play kick
// whether or not a body sense confirms it: until another player's touch
// is seen in a course that starts after the kick's cycle, or the referee
// calls a new dead ball, a drop ball or a kick-off.
TEST_F( BallTouchTest, ASetPlayKickSentHoldsUntilAnotherTouchOrANewDeadBall )
{
  enum AfterT
  {
    AFTER_NOTHING,
    AFTER_PLAY_ON,
    AFTER_DROP_BALL,
    AFTER_KICK_OFF,
    AFTER_OPPONENT_TOUCH
  };
  struct
  {
    const char *strName;
    PlayModeT   pmSent;
    CommandT    cmd;
    AfterT      after;
    bool        bSent;
  } cases[] = {
    { "own free kick", PM_FREE_KICK_LEFT, CMD_KICK, AFTER_NOTHING, true },
    { "own free kick, play on", PM_FREE_KICK_LEFT, CMD_KICK, AFTER_PLAY_ON,
      true },
    { "own goal kick, play on", PM_GOAL_KICK_LEFT, CMD_KICK, AFTER_PLAY_ON,
      true },
    { "tackle in their offside", PM_OFFSIDE_RIGHT, CMD_TACKLE, AFTER_PLAY_ON,
      true },
    { "dash in the own free kick", PM_FREE_KICK_LEFT, CMD_DASH, AFTER_NOTHING,
      false },
    { "kick in play on", PM_PLAY_ON, CMD_KICK, AFTER_NOTHING, false },
    { "kick in their free kick", PM_FREE_KICK_RIGHT, CMD_KICK, AFTER_NOTHING,
      false },
    { "then a drop ball", PM_FREE_KICK_LEFT, CMD_KICK, AFTER_DROP_BALL, false },
    { "then a kick-off", PM_FREE_KICK_LEFT, CMD_KICK, AFTER_KICK_OFF, false },
    { "then an opponent's touch", PM_FREE_KICK_LEFT, CMD_KICK,
      AFTER_OPPONENT_TOUCH, false }
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    playModeBecomes( c.pmSent );
    SoccerCommand soc( c.cmd, 50.0, 0.0 );
    ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
    EXPECT_FALSE( wm( ).isAgentSetPlayKicker( ) ) << "nothing confirmed";
    switch( c.after )
    {
      case AFTER_NOTHING:
        break;
      case AFTER_PLAY_ON:
        playModeBecomes( PM_PLAY_ON );
        break;
      case AFTER_DROP_BALL:
        playModeBecomes( PM_PLAY_ON );
        newCycle( 150 );
        wm( ).noteDropBall( );
        playModeBecomes( PM_PLAY_ON );
        break;
      case AFTER_KICK_OFF:
        playModeBecomes( PM_PLAY_ON );
        playModeBecomes( PM_KICK_OFF_RIGHT );
        break;
      case AFTER_OPPONENT_TOUCH:
        playModeBecomes( PM_PLAY_ON );
        newCycle( 104 );
        placePlayer( OBJECT_OPPONENT_9, VecPosition( 10, 5 ) );
        kvo_test::seeBallKickedAlong(
          wm( ), ss, { VecPosition( 10.4, 5 ), VecPosition( 12, 3 ) } );
        ASSERT_EQ( OBJECT_OPPONENT_9, wm( ).getLastBallToucher( ) );
        break;
    }
    EXPECT_EQ( c.bSent, wm( ).hasAgentSentSetPlayKick( ) );
  }
}

// The agent sends its set-play kick in cycle 100 and the body sense of 101
// confirms it (the model's ball, seen with noise, lay within kicking
// distance). The referee calls play on in the step of a kick that moves
// the ball, heard at the latest by the update of cycle 102: the same own
// dead ball still there in 102 tells of a kick that missed, and the agent
// may take the set play again. A goal kick holds its mode after the kick,
// and one cycle of the same mode is not yet enough.
TEST_F( BallTouchTest, ASetPlayKickWhoseModeHoldsMissedTheBall )
{
  const struct
  {
    const char *strName;
    PlayModeT   pm;      // the own dead ball of the kick
    PlayModeT   pm101;   // at the update of cycle 101
    PlayModeT   pm102;   // at the update of cycle 102, PM_ILLEGAL: none
    bool        bKicker; // still the set-play kicker, the kick sent marked
  } cases[] = {
    { "own kick-in, the mode holds", PM_KICK_IN_LEFT, PM_KICK_IN_LEFT,
      PM_KICK_IN_LEFT, false },
    { "own kick-off, the mode holds", PM_KICK_OFF_LEFT, PM_KICK_OFF_LEFT,
      PM_KICK_OFF_LEFT, false },
    { "own corner kick, the mode holds", PM_CORNER_KICK_LEFT,
      PM_CORNER_KICK_LEFT, PM_CORNER_KICK_LEFT, false },
    { "own kick-in, play on", PM_KICK_IN_LEFT, PM_PLAY_ON, PM_PLAY_ON, true },
    { "own kick-in, play on heard a cycle late", PM_KICK_IN_LEFT,
      PM_KICK_IN_LEFT, PM_PLAY_ON, true },
    { "own kick-in, one cycle of it", PM_KICK_IN_LEFT, PM_KICK_IN_LEFT,
      PM_ILLEGAL, true },
    { "own goal kick, the mode holds", PM_GOAL_KICK_LEFT, PM_GOAL_KICK_LEFT,
      PM_GOAL_KICK_LEFT, true },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    playModeBecomes( c.pm );
    SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
    ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
    kickAt( 100 );
    playModeBecomes( c.pm101 );
    ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );
    if( c.pm102 != PM_ILLEGAL )
    {
      newCycle( 102 );
      playModeBecomes( c.pm102 );
    }
    EXPECT_EQ( c.bKicker, wm( ).isAgentSetPlayKicker( ) );
    EXPECT_EQ( c.bKicker, wm( ).hasAgentSentSetPlayKick( ) );
    if( c.bKicker )
      continue;
    // the set play taken afresh
    kickAt( 102 );
    playModeBecomes( PM_PLAY_ON );
    EXPECT_TRUE( wm( ).isAgentSetPlayKicker( ) ) << "the kick taken again";
  }
}

// After the agent's own set-play kick (sent, and confirmed by the body
// sense) the ball, followed on the model's course, changes course two
// steps later: with nobody known next to it (the receiver of a long kick
// seen without team or number, say) or a teammate there, another player
// touched it and both marks of the kick end; with the agent itself next to
// it the change may be its own touch and both stay.
TEST_F( BallTouchTest, AFollowedChangeAwayFromTheAgentEndsTheSetPlayKick )
{
  const struct
  {
    const char *strName;
    VecPosition posAgentAtChange;  // relative to where the ball changed
    bool        bTeammate;         // teammate 9 next to it
    bool        bMarksStay;
  } cases[] = {
    { "nobody known near", VecPosition( -4, 0 ), false, false },
    { "a teammate near", VecPosition( -4, 0 ), true, false },
    { "the agent near", VecPosition( 0.3, 0.5 ), false, true },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    playModeBecomes( PM_FREE_KICK_LEFT );
    SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
    ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
    kickAt( 100 );
    playModeBecomes( PM_PLAY_ON );
    ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) );
    ASSERT_TRUE( wm( ).hasAgentSentSetPlayKick( ) );

    // seen in 102 where the model's kick took it
    VecPosition pos = wm( ).getBallPos( );
    VecPosition vel = wm( ).getGlobalVelocity( OBJECT_BALL );
    ASSERT_GT( vel.getMagnitude( ), 1.0 );
    pos += vel;
    vel *= ss.getBallDecay( );
    newCycle( 102 );
    seeBall( pos, vel );
    ASSERT_TRUE( wm( ).isAgentSetPlayKicker( ) ) << "on the course";

    // seen in 103 turned aside in the step from 102
    const VecPosition velTurned( 0, 1.2 );
    newCycle( 103 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, pos + c.posAgentAtChange );
    if( c.bTeammate )
      placePlayer( OBJECT_TEAMMATE_9, pos + VecPosition( 0.4, -0.3 ) );
    seeBall( pos + velTurned / ss.getBallDecay( ), velTurned );
    EXPECT_EQ( c.bMarksStay, wm( ).isAgentSetPlayKicker( ) );
    EXPECT_EQ( c.bMarksStay, wm( ).hasAgentSentSetPlayKick( ) );
  }
}

// The listener hears the referee between the update the kick was decided
// in and the kick's send: the kick counts by the play mode that holds when
// it is sent, or by the update's own dead ball when only a play on came in
// between. A drop ball, or the other side's dead ball, heard before the
// send leaves no mark, also when an update follows before the play on.
TEST_F( BallTouchTest, ASentKickCountsByThePlayModeWhenItIsSent )
{
  enum HeardT
  {
    HEARD_NOTHING,
    HEARD_PLAY_ON,
    HEARD_DROP_BALL,
    HEARD_DROP_BALL_PLAY_ON,
    HEARD_DROP_BALL_UPDATE,
    HEARD_THEIR_FREE_KICK,
    HEARD_OWN_FREE_KICK
  };
  const struct
  {
    const char *strName;
    PlayModeT   pmDecided;
    HeardT      heard;  // by the listener before the send
    bool        bSent;
  } cases[] = {
    { "own free kick", PM_FREE_KICK_LEFT, HEARD_NOTHING, true },
    { "play on in between", PM_FREE_KICK_LEFT, HEARD_PLAY_ON, true },
    { "drop ball in between", PM_FREE_KICK_LEFT, HEARD_DROP_BALL, false },
    { "drop ball and play on in between", PM_FREE_KICK_LEFT,
      HEARD_DROP_BALL_PLAY_ON, false },
    { "drop ball and an update in between", PM_FREE_KICK_LEFT,
      HEARD_DROP_BALL_UPDATE, false },
    { "their free kick in between", PM_FREE_KICK_LEFT, HEARD_THEIR_FREE_KICK,
      false },
    { "own free kick heard after a play-on update", PM_PLAY_ON,
      HEARD_OWN_FREE_KICK, true },
  };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    playModeBecomes( c.pmDecided );
    switch( c.heard )
    {
      case HEARD_NOTHING:
        break;
      case HEARD_PLAY_ON:
        wm( ).setPlayMode( PM_PLAY_ON );
        break;
      case HEARD_DROP_BALL:
        wm( ).noteDropBall( );
        break;
      case HEARD_DROP_BALL_PLAY_ON:
        wm( ).noteDropBall( );
        wm( ).setPlayMode( PM_PLAY_ON );
        break;
      case HEARD_DROP_BALL_UPDATE:
        wm( ).noteDropBall( );
        wm( ).updateBallTouchForPlayMode( );
        wm( ).setPlayMode( PM_PLAY_ON );
        break;
      case HEARD_THEIR_FREE_KICK:
        wm( ).setPlayMode( PM_FREE_KICK_RIGHT );
        break;
      case HEARD_OWN_FREE_KICK:
        wm( ).setPlayMode( PM_FREE_KICK_LEFT );
        break;
    }
    SoccerCommand soc( CMD_KICK, 50.0, 0.0 );
    ASSERT_TRUE( wm( ).processQueuedCommands( &soc, 1 ) );
    EXPECT_EQ( c.bSent, wm( ).hasAgentSentSetPlayKick( ) );
  }
}

// ------------------------------ a teammate where the ball lay before

class BallPassedTeammateTest : public BallTouchTest
{
};

// Both teams at the ball: seen at rest at (10, 5) in cycle 100, it rolls
// from cycle 101 at 1.5 m a step along x, put down to teammate 4, 0.5 m
// from it, with opponent 9 within reach too (both may have touched it in
// that step). Seen again in 102 and 103, it rolls on; teammate 4 stays
// where it stood. The ball passing it at the change and in the step after
// it is no sign of a further touch. A teammate where the ball rolled later
// may have touched it unseen, but the change stays one that both teams
// may have made: with both records cleared only a kick of its own, which
// the course would show, could make a back pass.
TEST_F( BallPassedTeammateTest, TheTeammateOfTheChangeDoesNotTouchItAgain )
{
  const VecPosition posKick( 10, 5 );
  const VecPosition velAfter( 1.5, 0 );
  const struct
  {
    const char *strName;
    VecPosition posOther;  // teammate 9
    bool        bPassed;   // a teammate at the ball since the change
  } cases[] = {
    { "nobody else near its course", VecPosition( 10, 20 ), false },
    { "teammate 9 where it rolled in cycle 102",
      posKick + velAfter + velAfter * ss.getBallDecay( ) +
        VecPosition( 0, 0.8 ),
      true } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    const auto place = [&]( )
    {
      placePlayer( OBJECT_TEAMMATE_4, posKick + VecPosition( 0, 0.5 ) );
      placePlayer( OBJECT_OPPONENT_9, posKick + VecPosition( 0.3, -0.8 ) );
      placePlayer( OBJECT_TEAMMATE_9, c.posOther );
    };
    newCycle( 100 );
    place( );
    seeBall( posKick, VecPosition( 0, 0 ) );
    VecPosition pos = posKick;
    VecPosition vel = velAfter;
    for( int iCycle = 101; iCycle <= 103; iCycle++ )
    {
      pos += vel;
      vel *= ss.getBallDecay( );
      newCycle( iCycle );
      place( );
      seeBall( pos, vel );
      if( iCycle == 101 )
      {
        ASSERT_EQ( OBJECT_TEAMMATE_4, wm( ).getLastBallToucher( ) );
        ASSERT_TRUE( wm( ).wasOpponentNearBallAtLastChange( ) );
      }
    }
    EXPECT_EQ( OBJECT_TEAMMATE_4, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( c.bPassed, wm( ).isTeammateNearBallSinceLastTouch( ) );
    EXPECT_TRUE( wm( ).wasOpponentNearBallAtLastChange( ) );
  }
}

// The ball is seen in cycle 100 at (20, 0) rolling towards the agent at
// 2.5 m a step, and seen again iGap cycles later on the same course.
// Teammate 9, first seen in the later see, stands 1.1 m from where the
// ball lay at the see before and beyond reach of where it lay since: with
// sees two steps apart the ball passed it in a step that no see showed,
// so it may have touched the ball and the goalkeeper must not catch it.
// A see before that lies further back is not taken as where the ball lay.
TEST_F( BallPassedTeammateTest, TheBallSeenAtTheSeeBeforeCountsAsPassed )
{
  const double      dDecay = ss.getBallDecay( );
  const VecPosition posBefore( 20, 0 );
  const VecPosition velBefore( -2.5, 0 );
  const struct
  {
    const char *strName;
    int         iGap;         // cycles between the two sees
    VecPosition posTeammate;  // teammate 9 in the later see
    bool        bNear;
  } cases[] = { { "sees 2 steps apart, teammate where the ball lay", 2,
                  posBefore + VecPosition( 0.5, 1.0 ), true },
                { "sees 3 steps apart, teammate where the ball lay", 3,
                  posBefore + VecPosition( 0.5, 1.0 ), false },
                { "sees 2 steps apart, teammate away from the ball", 2,
                  posBefore + VecPosition( 0.5, 6.0 ), false } };
  for( const auto &c : cases )
  {
    SCOPED_TRACE( c.strName );
    makeWorldModel( );
    SetUp( );
    newCycle( 100 );
    seeBall( posBefore, velBefore );
    ASSERT_FALSE( wm( ).isTeammateNearBallSinceLastTouch( ) );
    newCycle( 100 + c.iGap );
    placePlayer( OBJECT_TEAMMATE_9, c.posTeammate );
    VecPosition pos = posBefore;
    VecPosition vel = velBefore;
    for( int i = 0; i < c.iGap; i++ )
    {
      pos += vel;
      vel *= dDecay;
    }
    seeBall( pos, vel );
    EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getLastBallToucher( ) )
      << "the course shows no touch";
    EXPECT_EQ( c.bNear, wm( ).isTeammateNearBallSinceLastTouch( ) );
  }
}
