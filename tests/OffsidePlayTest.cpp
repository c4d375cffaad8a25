// A field player who stood beyond the offside line when a teammate played
// the ball leaves it to the others (no interception, no kick) until another
// player has touched it; one who stood onside, or one beyond the line when
// an opponent played it, goes for it as before. The line is the agent's own
// sight of it: not a line heard from a teammate, and an opponent not seen
// for a while taken where he may have stepped up to. Run through the
// field-player routine cycle by cycle, the model updated as in play. An
// opponent's touch with a teammate at the ball too may have been the
// teammate's.

#include "BallTouchSteps.h"
#include "CaseNames.h"
#include "FieldPlayerFixture.h"

#include <cmath>
#include <ostream>
#include <string>

namespace
{
// The defenders stand at x = 15 (the offside line, the ball behind it);
// the ball is played at (5.5, 0) towards the agent.
const VecPosition POS_KICK( 5.5, 0 );
const VecPosition POS_ROLLED( 7.5, 0.5 );
const double      DEFENDER_X = 15.0;

struct OffsideCase
{
  const char *strName;
  VecPosition posAgent;
  bool        bOpponentPlays;   // an opponent plays the ball, not teammate 8
  bool        bTeammateBeside;  // teammate 8 beside the opponent who plays it
  double      dDefenderX;       // the two deepest defenders' x
  int         iDefenderAge;     // cycles since they were seen
  double      dHeardLineX;      // a line heard from a teammate (0: none)
  bool        bKickable;        // the ball comes to the agent's feet
  bool        bGoesForBall;
};

bool isSameCommand( const SoccerCommand &a, const SoccerCommand &b )
{
  return a.commandType == b.commandType &&
         std::fabs( a.dPower - b.dPower ) < 1e-9 &&
         std::fabs( a.dAngle - b.dAngle ) < 1e-9;
}

void PrintTo( const OffsideCase &c, std::ostream *os )
{
  *os << c.strName;
}

class OffsidePlayTest : public FieldPlayerFixture,
                        public ::testing::WithParamInterface<OffsideCase>
{
protected:
  // One cycle of play on with everybody in place, the ball at posBall.
  void placeScene( const OffsideCase &c, VecPosition posBall,
                   VecPosition velBall )
  {
    placePlayers( c );
    placeSeenBall( posBall, 0, velBall );
    if( c.dHeardLineX > 0 )
      wm( ).hearOffsideX( c.dHeardLineX );
  }

  // Opponent 5, seen a cycle before each cycle, where a test puts it.
  bool        bOpponent5 = false;
  VecPosition posOpponent5;

  // One cycle of play on with everybody in place and the ball not seen.
  void placePlayers( const OffsideCase &c )
  {
    newCycle( 9, c.posAgent, 180, PM_PLAY_ON, 1 );
    placeSeenPlayer( OBJECT_OPPONENT_1, VecPosition( 50, 0 ), 0, true );
    if( bOpponent5 )
      placeSeenPlayer( OBJECT_OPPONENT_5, posOpponent5, 1 );
    placeSeenPlayer( OBJECT_OPPONENT_2, VecPosition( c.dDefenderX, 8 ),
                     c.iDefenderAge );
    placeSeenPlayer( OBJECT_OPPONENT_3, VecPosition( c.dDefenderX, -8 ),
                     c.iDefenderAge );
    const VecPosition posKicker = POS_KICK - VecPosition( 0.4, 0 );
    const VecPosition posBeside = POS_KICK + VecPosition( 0, 0.9 );
    placeSeenPlayer( OBJECT_TEAMMATE_8,
                     !c.bOpponentPlays   ? posKicker
                     : c.bTeammateBeside ? posBeside
                                         : VecPosition( -10, 0 ) );
    placeSeenPlayer( OBJECT_OPPONENT_4,
                     c.bOpponentPlays ? posKicker : VecPosition( -10, 10 ) );
  }

  // iCycles cycles of play on with everybody in place and the ball not
  // seen, each updated.
  void passUnseenCycles( const OffsideCase &c, int iCycles )
  {
    for( int i = 0; i < iCycles; i++ )
    {
      placePlayers( c );
      update( );
    }
  }

  // The ball seen at rest at the kick's place with the defenders at x
  // dDefenderX, then iCycles cycles with the ball not seen and the
  // defenders behind the agent; the scene of those cycles returned.
  OffsideCase seeBallAtRestThenNot( const char *strName, double dDefenderX,
                                    int iCycles )
  {
    OffsideCase c = { strName, VecPosition( 18, 3 ), false, false,
                      dDefenderX, 0, 0, false, false };
    placeBeforePass( c );
    wm( ).updateBallTouchAfterSee( POS_KICK, VecPosition( 0, 0 ) );
    c.dDefenderX = 21;
    passUnseenCycles( c, iCycles );
    return c;
  }

  // A cycle with everybody in place and the ball seen at pos rolling at
  // vel, its course checked as the after-see sequence does, then updated.
  void seeRollingBall( const OffsideCase &c, VecPosition pos, VecPosition vel )
  {
    placeScene( c, pos, vel );
    wm( ).updateBallTouchAfterSee( pos, vel );
    update( );
  }

  // The model's steps after the messages of the cycle.
  void update( )
  {
    wm( ).markMessagesUpdated( );
    wm( ).updateAll( );
  }

  // Two cycles before the pass and the pass itself: everybody in place,
  // the ball at rest at the kick's place.
  void placeBeforePass( const OffsideCase &c )
  {
    for( int i = 0; i < 3; i++ )
    {
      placeScene( c, POS_KICK, VecPosition( 0, 0 ) );
      update( );
    }
  }

  // A cycle with the ball not seen, teammate 8's message said in it telling
  // the ball at (8, 0) rolling at 2 m per step along x.
  void hearPass( const OffsideCase &c )
  {
    placePlayers( c );
    sayPass( );
    update( );
    ASSERT_NEAR( 2.0, wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), 1e-9 );
  }

  // Teammate 8's message of this cycle, heard and decoded: by default the
  // ball at (8, 0) rolling at 2 m per step along x.
  void sayPass( const std::string &strBall = "56344727" )
  {
    // (as stored: the hear message's closing quote and bracket follow)
    const std::string strSaid =
      std::string( 1, static_cast<char>( 'a' + iCycle % 10 ) ) + "a" +
      strBall + "\")";
    wm( ).storePlayerMessage( 8, strSaid.c_str( ), iCycle );
    ASSERT_TRUE( wm( ).processPlayerMessage( ) );
  }

  // A cycle on: the sees of the last two cycles show the ball played at
  // the kick's place in the cycle before them.
  void seePass( const OffsideCase &c )
  {
    placeScene( c, POS_KICK, VecPosition( 0, 0 ) );
    kvo_test::seeBallKickedAlong( wm( ), ss, { POS_KICK, POS_ROLLED } );
  }

  // The agent, fastest to the ball, goes for it (c.bGoesForBall) or leaves
  // it: no kick or tackle, but its run to its place or a turn to the ball.
  void expectGoesForBall( const OffsideCase &c )
  {
    int iCycles = 0;
    ASSERT_EQ( wm( ).getAgentObjectType( ),
               wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL,
                                        &iCycles ) );
    const SoccerCommand socIntercept = player->intercept( false );
    const SoccerCommand socKickable  = player->getFinalKickableCommand( );
    const SoccerCommand socRun       = player->getFinalRunCommand( );
    const SoccerCommand socFace      = player->turnBodyToObject( OBJECT_BALL );
    const SoccerCommand soc          = player->brevo5( );
    expectSameCommand( soc, sendQueue( ).socPrimary );
    if( c.bGoesForBall )
    {
      if( c.bKickable )
        expectSameCommand( socKickable, soc );
      else
        expectSameCommand( socIntercept, soc );
      return;
    }
    EXPECT_NE( CMD_KICK, soc.commandType );
    EXPECT_NE( CMD_TACKLE, soc.commandType );
    EXPECT_TRUE( isSameCommand( socRun, soc ) ||
                 isSameCommand( socFace, soc ) )
      << "neither the run nor facing the ball: " << soc.commandType;
  }
};

TEST_P( OffsidePlayTest, GoesForTheBallOnlyWhenOnsideAtTheTeammatesPass )
{
  const OffsideCase &c = GetParam( );
  placeBeforePass( c );
  const VecPosition velRolled = ( POS_ROLLED - POS_KICK ) * ss.getBallDecay( );
  seePass( c );
  ASSERT_EQ( c.bOpponentPlays ? OBJECT_OPPONENT_4 : OBJECT_TEAMMATE_8,
             wm( ).getLastBallToucher( ) );
  ASSERT_EQ( iCycle - 2, wm( ).getTimeLastBallTouch( ) );
  const VecPosition posBall =
    c.bKickable ? c.posAgent + VecPosition( 0, 0.6 )
                : POS_ROLLED + velRolled * ss.getBallDecay( );
  placeSeenBall( posBall, 0, velRolled * ss.getBallDecay( ) *
                               ss.getBallDecay( ) );
  if( c.dHeardLineX > 0 )
    wm( ).hearOffsideX( c.dHeardLineX );
  update( );

  if( c.bOpponentPlays )
  {
    ASSERT_EQ( c.bTeammateBeside,
               wm( ).isTeammateNearBallSinceLastTouch( ) );
  }
  ASSERT_EQ( c.bKickable, wm( ).isBallKickable( ) );
  expectGoesForBall( c );
}

const OffsideCase OFFSIDE_CASES[] = {
  { "onside at the pass: intercepts", VecPosition( 13, 3 ), false, false,
    DEFENDER_X, 0, 0, false, true },
  { "beyond the line at the pass: leaves it", VecPosition( 18, 3 ), false,
    false, DEFENDER_X, 0, 0, false, false },
  { "beyond the line at the pass, ball at the feet: no kick",
    VecPosition( 18, 3 ), false, false, DEFENDER_X, 0, 0, true, false },
  { "onside at the pass, ball at the feet: plays it", VecPosition( 13, 3 ),
    false, false, DEFENDER_X, 0, 0, true, true },
  { "beyond the line when an opponent plays it: intercepts",
    VecPosition( 18, 3 ), true, false, DEFENDER_X, 0, 0, false, true },
  { "an opponent plays it with a teammate at the ball: leaves it",
    VecPosition( 18, 3 ), true, true, DEFENDER_X, 0, 0, false, false },
  { "a line heard far ahead does not put it onside", VecPosition( 18, 3 ),
    false, false, DEFENDER_X, 0, 48, false, false },
  { "defenders not seen for 10 cycles may have stepped up",
    VecPosition( 18, 3 ), false, false, 21, 10, 0, false, false },
  { "defenders seen now behind it: onside", VecPosition( 18, 3 ), false,
    false, 21, 0, 0, false, true },
};

// An opponent seen a cycle before the goalkeeper, 1.8 m from the
// goalkeeper's place: from the agent 32 m away the two sightings may be of
// the goalkeeper alone, and that record does not put the line at the goal,
// so the agent, beyond the defenders' line at teammate 8's pass, is an
// offside candidate. An opponent 12 m from the goalkeeper is a defender of
// its own, the line runs behind the agent, and it is none.
TEST_F( OffsidePlayTest, TheGoalkeeperSeenAgainDoesNotPutTheLineAtTheGoal )
{
  const struct
  {
    const char *strName;
    VecPosition posOpponent;
    bool        bCandidate;
  } cases[] = {
    { "1.8 m from the goalkeeper", VecPosition( 48.5, -1 ), true },
    { "12 m from the goalkeeper", VecPosition( 40, 7 ), false },
  };
  for( const auto &row : cases )
  {
    SCOPED_TRACE( row.strName );
    const OffsideCase c = { row.strName, VecPosition( 18, 3 ), false, false,
                            DEFENDER_X, 0, 0, false, !row.bCandidate };
    bOpponent5   = true;
    posOpponent5 = row.posOpponent;
    placeBeforePass( c );
    seePass( c );
    update( );
    ASSERT_EQ( OBJECT_TEAMMATE_8, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( row.bCandidate, wm( ).isAgentOffsideCandidate( ) );
  }
}

// A ball that would roll into the body of a player who must leave it: the
// player steps off its path rather than standing or going for it.
TEST_F( OffsidePlayTest, StepsOffThePathOfABallRollingIntoIt )
{
  const OffsideCase c = { "beyond the line, the ball rolling at it",
                          VecPosition( 18, 3 ), false, false, DEFENDER_X, 0,
                          0, false, false };
  placeBeforePass( c );
  seePass( c );
  // the agent faces across the ball's path; the ball comes along it
  placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, c.posAgent, 90 );
  placeSeenBall( c.posAgent - VecPosition( 1.6, 0 ), 0, VecPosition( 1.5, 0 ) );
  update( );
  ASSERT_FALSE( wm( ).isBallKickable( ) );

  const VecPosition posBall = wm( ).predictPosAfterNrCycles( OBJECT_BALL, 1 );
  const double dStaying =
    wm( ).predictAgentPosAfterCommand( SoccerCommand( CMD_TURN, 0.0 ) )
      .getDistanceTo( posBall );
  ASSERT_LT( dStaying, ss.getPlayerSize( ) + ss.getBallSize( ) );
  const SoccerCommand soc = player->brevo5( );
  expectSameCommand( soc, sendQueue( ).socPrimary );
  EXPECT_NE( CMD_KICK, soc.commandType );
  EXPECT_GT( wm( ).predictAgentPosAfterCommand( soc ).getDistanceTo( posBall ),
             ss.getPlayerSize( ) + ss.getBallSize( ) );
}

INSTANTIATE_TEST_SUITE_P( Passes, OffsidePlayTest,
                          ::testing::ValuesIn( OFFSIDE_CASES ),
                          PrintedCaseName( ) );

// After the pass that left the agent beyond the line, the ball runs into
// its body, as its body sense tells: it still leaves the ball (had the ball
// touched it, the referee would have called offside; the sense may have
// taken a player's push for the ball). Its own kick ends that.
TEST_F( OffsidePlayTest, StaysACandidateAfterItsBodyTouch )
{
  const struct
  {
    const char   *strName;
    SoccerCommand soc;
    bool          bCandidate;
  } cases[] = {
    { "the ball ran into it", SoccerCommand( CMD_TURN, 0.0 ), true },
    { "it kicked the ball", SoccerCommand( CMD_KICK, 50.0, 0.0 ), false },
  };
  const OffsideCase c = { "beyond the line at the pass", VecPosition( 18, 3 ),
                          false, false, DEFENDER_X, 0, 0, false, false };
  for( const auto &row : cases )
  {
    SCOPED_TRACE( row.strName );
    placeBeforePass( c );
    seePass( c );
    update( );
    ASSERT_TRUE( wm( ).isAgentOffsideCandidate( ) );

    // the ball at its body (overlapping it), the command of the cycle
    // before confirmed
    placeScene( c, c.posAgent + VecPosition( 0.3, 0 ), VecPosition( 0, 0 ) );
    kvo_test::senseConfirmedCommand( wm( ), row.soc );
    update( );
    ASSERT_EQ( wm( ).getAgentObjectType( ), wm( ).getLastBallToucher( ) );
    EXPECT_EQ( row.bCandidate, wm( ).isAgentOffsideCandidate( ) );
  }
}

// The ball lies 0.6 m behind the agent, which stands beyond the line, with
// teammate 8 0.87 m from the ball; seen kicked off between two sees in
// which the agent sent no kick, it was the teammate's pass, and the agent
// is an offside candidate.
TEST_F( OffsidePlayTest, APassFromBesideTheAgentIsTheTeammates )
{
  const OffsideCase c = { "beyond the line", VecPosition( 18, 3 ), false,
                          false, DEFENDER_X, 0, 0, false, false };
  const VecPosition posBall = c.posAgent - VecPosition( 0.6, 0 );
  const VecPosition posPasser = posBall + VecPosition( -0.3, 0.82 );
  for( int i = 0; i < 3; i++ )
  {
    placeScene( c, posBall, VecPosition( 0, 0 ) );
    placeSeenPlayer( OBJECT_TEAMMATE_8, posPasser );
    update( );
  }
  placeScene( c, posBall, VecPosition( 0, 0 ) );
  placeSeenPlayer( OBJECT_TEAMMATE_8, posPasser );
  kvo_test::seeBallKickedAlong( wm( ), ss,
                                { posBall, posBall + VecPosition( 0.7, -0.7 ) } );
  update( );
  EXPECT_EQ( OBJECT_TEAMMATE_8, wm( ).getLastBallToucher( ) );
  EXPECT_TRUE( wm( ).isAgentOffsideCandidate( ) );
}

// The model had the ball at the agent's feet beyond the line, where it
// was not (a ball taken for an opponent's that had left it, say), and the
// agent kicked it; two cycles later a see shows it far from there, rolling
// as that kick would have sent it. Somebody else played it in those
// cycles, with the agent beyond the line: it leaves the ball.
TEST_F( OffsidePlayTest, LeavesABallSeenFarOffTheCourseOfItsOwnKick )
{
  const OffsideCase c = { "beyond the line", VecPosition( 18, 3 ), false,
                          false, DEFENDER_X, 0, 0, false, false };
  placeBeforePass( c );
  placeScene( c, c.posAgent - VecPosition( 0.5, 0 ), VecPosition( 0, 0 ) );
  update( );
  placePlayers( c );
  kvo_test::senseConfirmedCommand( wm( ),
                                   SoccerCommand( CMD_KICK, 100.0, 180.0 ) );
  update( );
  ASSERT_EQ( wm( ).getAgentObjectType( ), wm( ).getLastBallToucher( ) );
  ASSERT_FALSE( wm( ).isAgentOffsideCandidate( ) );
  const double      dDecay = ss.getBallDecay( );
  const VecPosition velSeen =
    wm( ).getGlobalVelocity( OBJECT_BALL ) * dDecay * dDecay;
  ASSERT_GT( velSeen.getX( ), 1.0 );

  passUnseenCycles( c, 1 );
  seeRollingBall( c, POS_ROLLED, velSeen );
  ASSERT_EQ( OBJECT_ILLEGAL, wm( ).getLastBallToucher( ) );
  EXPECT_TRUE( wm( ).isAgentOffsideCandidate( ) );
  expectGoesForBall( c );
}

// Teammate 8 passes with the agent onside; the ball rolls on past
// teammate 10, within its reach, on a course that no see shows changed.
// Teammate 10 may have touched it: with the agent beyond the line by then
// (the defenders stepped up), the agent leaves the ball; onside then too,
// it goes for it.
TEST_F( OffsidePlayTest, ABallRollingPastATeammateMayHaveBeenItsTouch )
{
  const struct
  {
    const char *strName;
    double      dDefenderX;  // the defenders' x while the ball rolls on
    bool        bGoesForBall;
  } cases[] = {
    { "beyond the line as it passed the teammate", 17, false },
    { "onside then too", 21, true },
  };
  for( const auto &row : cases )
  {
    SCOPED_TRACE( row.strName );
    OffsideCase c = { row.strName, VecPosition( 18, 3 ), false, false, 21, 0,
                      0, false, row.bGoesForBall };
    placeBeforePass( c );
    seePass( c );
    update( );
    ASSERT_EQ( OBJECT_TEAMMATE_8, wm( ).getLastBallToucher( ) );
    ASSERT_FALSE( wm( ).isAgentOffsideCandidate( ) );

    // (rolled on in the cycle of that update too)
    c.dDefenderX = row.dDefenderX;
    VecPosition vel = ( POS_ROLLED - POS_KICK ) * ss.getBallDecay( );
    VecPosition pos = POS_ROLLED + vel;
    vel *= ss.getBallDecay( );
    for( int i = 0; i < 3; i++ )
    {
      pos += vel;
      vel *= ss.getBallDecay( );
      placeScene( c, pos, vel );
      // beside the ball in the first of these sees only
      placeSeenPlayer( OBJECT_TEAMMATE_10, i == 0 ? pos + VecPosition( 0, 0.8 )
                                                  : VecPosition( 0, -20 ) );
      wm( ).updateBallTouchAfterSee( pos, vel );
      update( );
    }
    ASSERT_EQ( OBJECT_TEAMMATE_8, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( !row.bGoesForBall, wm( ).isAgentOffsideCandidate( ) );
    expectGoesForBall( c );
  }
}

// Where the agent stood when the ball was seen at rest before a pass that
// came while it was not seen, and whether that pass leaves it a candidate.
struct SpanCase
{
  const char *strName;
  double      dDefenderXFirst;  // the defenders' x when the ball lay still
  bool        bCandidate;
};

const SpanCase SPAN_CASES[] = {
  { "beyond the line when the ball lay still", DEFENDER_X, true },
  { "onside all along", 21, false },
};

// A pass somewhere in a span of cycles in which the ball was not seen: the
// ball seen at rest at the kick's place while the agent stood beyond the
// line, then six cycles later seen rolling, the defenders seen behind the
// agent since. The touch may have come while it stood beyond the line.
TEST_F( OffsidePlayTest, JudgesAPassWhileTheBallWasNotFollowedOverTheSpan )
{
  for( const SpanCase &row : SPAN_CASES )
  {
    SCOPED_TRACE( row.strName );
    const OffsideCase c =
      seeBallAtRestThenNot( row.strName, row.dDefenderXFirst, 5 );
    seeRollingBall( c, POS_ROLLED, VecPosition( 1.0, 0.2 ) );
    ASSERT_EQ( OBJECT_ILLEGAL, wm( ).getLastBallToucher( ) );
    ASSERT_EQ( iCycle - 1, wm( ).getTimeLastBallTouch( ) );
    EXPECT_EQ( row.bCandidate, wm( ).isAgentOffsideCandidate( ) );
  }
}

// A pass seen three cycles after the see of the ball at rest: the course
// tells that teammate 8 played it in the cycle of that see, when the agent
// stood where the row says; the defenders have stepped back behind it
// since. The touch is judged from the first cycle it may have been made in.
TEST_F( OffsidePlayTest, JudgesAFollowedPassFromTheFirstCycleItMayHaveBeenIn )
{
  const double      dDecay = ss.getBallDecay( );
  const VecPosition vel( 1.8, 0.3 );
  for( const SpanCase &row : SPAN_CASES )
  {
    SCOPED_TRACE( row.strName );
    const OffsideCase c =
      seeBallAtRestThenNot( row.strName, row.dDefenderXFirst, 2 );
    seeRollingBall( c, POS_KICK + vel * ( 1 + dDecay + dDecay * dDecay ),
                    vel * dDecay * dDecay * dDecay );
    ASSERT_EQ( OBJECT_TEAMMATE_8, wm( ).getLastBallToucher( ) );
    EXPECT_EQ( row.bCandidate, wm( ).isAgentOffsideCandidate( ) );
  }
}

// A pass that no see showed: the ball seen at rest at the kick's place,
// then not seen while teammate 8's message tells it rolling towards the
// agent. The agent beyond the line at that change of course leaves it;
// onside it goes for it.
class OffsideHeardPassTest : public OffsidePlayTest
{
};

TEST_P( OffsideHeardPassTest, LeavesABallPassedUnseenWhenBeyondTheLine )
{
  const OffsideCase &c = GetParam( );
  placeBeforePass( c );
  hearPass( c );
  if( HasFatalFailure( ) )
    return;
  expectGoesForBall( c );
}

// A pass heard of counts in play on only, and a dead ball ends the
// candidacy it made: heard in play on, then our free kick; a ball heard
// otherwise than the model's during our free kick.
TEST_F( OffsidePlayTest, APassHeardOfCountsOnlyInPlay )
{
  const OffsideCase c = { "beyond the line", VecPosition( 18, 3 ), false,
                          false, DEFENDER_X, 0, 0, false, false };
  placeBeforePass( c );
  hearPass( c );
  ASSERT_FALSE( HasFatalFailure( ) );
  ASSERT_TRUE( wm( ).isAgentOffsideCandidate( ) );
  wm( ).setPlayMode( PM_FREE_KICK_LEFT );
  wm( ).updateBallTouchForPlayMode( );
  EXPECT_FALSE( wm( ).isAgentOffsideCandidate( ) ) << "after the dead ball";

  // a cycle on, still in the free kick, a message tells the ball at rest
  setCycle( iCycle + 1 );
  sayPass( "56342727" );
  update( );
  ASSERT_NEAR( 0.0, wm( ).getGlobalVelocity( OBJECT_BALL ).getX( ), 1e-9 );
  EXPECT_FALSE( wm( ).isAgentOffsideCandidate( ) ) << "heard in a dead ball";
}

const OffsideCase HEARD_PASS_CASES[] = {
  { "beyond the line at the heard pass: leaves it", VecPosition( 18, 3 ),
    false, false, DEFENDER_X, 0, 0, false, false },
  { "onside at the heard pass: intercepts", VecPosition( 13, 3 ), false,
    false, DEFENDER_X, 0, 0, false, true },
};

INSTANTIATE_TEST_SUITE_P( HeardPasses, OffsideHeardPassTest,
                          ::testing::ValuesIn( HEARD_PASS_CASES ),
                          PrintedCaseName( ) );
}
