// The visual system: the width and the neck direction of the scan for given
// situations, the requests the policies raise, the watch window the sweeps
// choose, and the commands it puts into the queue (captured as the datagram
// a loopback socket receives, and as the commands handed to the world model).

#include "visualsystem.h"

#include "ConcreteVisualPolicy.h"
#include "LoopbackPlayerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Checked at compile time: making the class copyable breaks the build of this test.
static_assert( !std::is_copy_constructible<VisualSystem>::value &&
               !std::is_copy_assignable<VisualSystem>::value,
               "the visual system owns its policies" );

namespace
{

  // What one send of the queue carried.
  struct Sent
  {
    // The text as the loopback socket received it, with both commands in sending order.
    std::string   strDatagram;
    // The neck and view commands as the world model recorded them, with angles not yet turned into
    // text.
    SoccerCommand socNeck;
    SoccerCommand socView;
  };

  // A window's value is the root of the sum of its squared priorities, so two requests of priority
  // 1 are worth sqrt(2).
  const double SQRT2 = std::sqrt( 2.0 );
}

class VisualSystemTest : public LoopbackPlayerFixture
{
protected:
  VisualSystem vs;

  // The player must be started before vs.init, which is handed its act and player pointers. The
  // init message is taken off the socket here, or the first sendQueue would return it in place of
  // the commands.
  VisualSystemTest( )
  {
    setCurrentTime( 100 );
    startPlayer( );
    server.receive( );          // the init message
    vs.init( &wm( ), act.get( ), player.get( ), &formations );
  }

  // The agent at pos facing angBody (neck in line) and the ball at posBall,
  // both seen now in cycle iCycle.
  void setUp( int iCycle, VecPosition posBall, AngDeg angBody = 0.0,
              VecPosition pos = VecPosition( 0, 0 ) )
  {
    // The clock moves first, because the ball's relative position below is stamped with the
    // current time.
    setCurrentTime( iCycle );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, pos, angBody );
    placeBall( posBall );
    // The relative position is the global offset turned into the agent's frame: with the body at
    // 170 and the ball straight along the x axis, the ball lies at -170 relative to the agent.
    VecPosition rel = posBall - pos;
    rel.rotate( -angBody );
    wm( ).ballRecord( ).setRelativePosition( rel, wm( ).getCurrentTime( ) );
  }

  // A teammate or opponent at pos, seen iAge cycles ago, its relative
  // position consistent with the agent's.
  void putPlayer( ObjectT obj, VecPosition pos, int iAge )
  {
    // Needs setUp to have run before, since the relative position is worked out from the agent's
    // stored position and neck angle. The record gets the same age as the global position, so both
    // agree on when the player was seen.
    placePlayer( obj, pos, iAge );
    VecPosition rel = pos - wm( ).getAgentGlobalPosition( );
    rel.rotate( -wm( ).getAgentGlobalNeckAngle( ) );
    playerRecord( obj ).setRelativePosition( rel, timeAgo( iAge ) );
  }

  // Sends the queue and returns what went out; the sent commands count as
  // performed, so the next cycle may send again.
  Sent sendQueue( )
  {
    Sent sent;
    EXPECT_TRUE( act->sendCommands( ) );
    sent.strDatagram = server.receive( );
    // Both commands are copied before their times in the world model are reset below, so the
    // returned copies keep the time of sending.
    sent.socNeck = wm( ).queuedCommand( CMD_TURNNECK );
    sent.socView = wm( ).queuedCommand( CMD_CHANGEVIEW );
    wm( ).queuedCommand( CMD_TURNNECK ).time   = Time( -1, 0 );
    wm( ).queuedCommand( CMD_CHANGEVIEW ).time = Time( -1, 0 );
    return sent;
  }

  // The neck turn that points a neck at angNeck (global) to angTarget.
  static double neckTurnTo( AngDeg angTarget, AngDeg angNeck )
  {
    // Normalising gives the short way round: from a neck at 170 to a target at -160 the difference
    // is -330, which becomes a turn of 30.
    return VecPosition::normalizeAngle( angTarget - angNeck );
  }

  // The text of the view change to width with high quality.
  static std::string viewText( ViewAngleT width )
  {
    // Every width other than narrow and normal gives "wide", so a caller has to pass one of the
    // three real widths.
    const char *str = width == VA_NARROW ? "narrow"
                      : width == VA_NORMAL ? "normal" : "wide";
    return std::string( "(change_view " ) + str + " high)";
  }

  // Checks one send twice, in the commands the world model recorded and in the datagram text. The
  // angle is compared with a tolerance, while width and quality must match exactly.
  void expectNeckAndView( const Sent &sent, AngDeg angTurn, ViewAngleT width,
                          const char *strName )
  {
    EXPECT_EQ( CMD_TURNNECK, sent.socNeck.commandType ) << strName;
    // the prediction lets the agent drift a little, which moves the
    // neck's view point (1 m away) by some thousandths of a degree
    EXPECT_NEAR( angTurn, sent.socNeck.dAngle, 0.01 ) << strName;
    EXPECT_EQ( CMD_CHANGEVIEW, sent.socView.commandType ) << strName;
    EXPECT_EQ( width, sent.socView.va ) << strName;
    EXPECT_EQ( VQ_HIGH, sent.socView.vq ) << strName;
    // the neck turn comes first, the view change second, nothing else
    EXPECT_EQ( 0u, sent.strDatagram.find( "(turn_neck " ) ) << strName;
    const std::string strView = viewText( width );
    // Without this check a shorter datagram would make the unsigned subtraction below wrap round
    // and substr throw. A failure leaves this helper, but the calling test goes on.
    ASSERT_GE( sent.strDatagram.size( ), strView.size( ) ) << strName;
    EXPECT_EQ( strView, sent.strDatagram.substr( sent.strDatagram.size( ) -
                                                 strView.size( ) ) )
      << strName << ": " << sent.strDatagram;
    // Each command opens one bracket, so a count of 2 shows that no further command, such as a
    // turn or dash, went out with them.
    EXPECT_EQ( 2, std::count( sent.strDatagram.begin( ),
                              sent.strDatagram.end( ), '(' ) )
      << strName << ": " << sent.strDatagram;
  }
};

// ------------------------------------------------------------------ scan

struct ScanCase
{
  const char *strName;
  // The cycle picks the side of the swing, left when even and right when odd, and at middle
  // distances also the width: normal when the cycle is 2 modulo 3, else narrow.
  int         iCycle;
  VecPosition posBall;
  AngDeg      angBody;
  ViewAngleT  width;       // expected
  AngDeg      angTarget;   // expected global neck direction
};

// The rows sit on and beside the distance limits. Below 2.5 m the scan swings around the body, up
// to 10 m the width alternates by cycle, up to 50 m it is normal, and beyond that wide. A ball
// exactly on a limit belongs to the nearer range, except at 2.5 m, where the hand-ball scan no
// longer applies.
TEST_F( VisualSystemTest, ScanChoosesWidthAndNeckDirectionBySituation )
{
  // The swing is 0.2 (single precision) of the full view angle around the
  // ball, or half the view angle less a margin around the body.
  const double dNarrow = 45 * 0.19999998807907104;
  // The three swings come to about 9, 18 and 36 degrees. In the hand-ball rows the swing is 15 for
  // narrow and 30 for normal: body 170 in even cycle 320 gives 200, which is -160.
  const double dNormal = 90 * 0.19999998807907104;
  const double dWide   = 180 * 0.19999998807907104;
  const ScanCase cases[] =
  {
    { "5 m ahead, cycle 300",  300, VecPosition( 5, 0 ),  0, VA_NARROW,  dNarrow },
    { "5 m ahead, cycle 301",  301, VecPosition( 5, 0 ),  0, VA_NARROW, -dNarrow },
    { "5 m ahead, cycle 302",  302, VecPosition( 5, 0 ),  0, VA_NORMAL,  dNormal },
    { "exactly 2.5 m: no hand-ball scan", 304, VecPosition( 2.5, 0 ), 0,
      VA_NARROW, dNarrow },
    { "exactly 10 m, cycle 306", 306, VecPosition( 10, 0 ), 0, VA_NARROW, dNarrow },
    { "exactly 10 m, cycle 311", 311, VecPosition( 10, 0 ), 0, VA_NORMAL, -dNormal },
    { "20 m at 45 degrees, odd cycle", 313, VecPosition( 20, 20 ), 0,
      VA_NORMAL, 45 - dNormal },
    { "exactly 50 m", 315, VecPosition( 50, 0 ), 0, VA_NORMAL, -dNormal },
    { "just over 50 m", 316, VecPosition( 50.5, 0 ), 0, VA_WIDE, dWide },
    { "hand ball, body 170, cycle 320", 320, VecPosition( 1, 0 ), 170,
      VA_NORMAL, -160 },
    { "hand ball, body 0, cycle 324", 324, VecPosition( 0, 1 ), 0, VA_NARROW, 15 },
    { "hand ball, body 0, cycle 325", 325, VecPosition( 0, 1 ), 0, VA_NARROW, -15 },
    { "hand ball, body -90, cycle 329", 329, VecPosition( 1, 1 ), -90,
      VA_NORMAL, -120 },
  };
  for( const ScanCase &c : cases )
  {
    setUp( c.iCycle, c.posBall, c.angBody );
    vs.doScanVisualStratage( SoccerCommand( CMD_ILLEGAL ) );
    EXPECT_EQ( c.width, vs.getWatchInfo( ).m_viewWidth ) << c.strName;
    // setUp keeps the neck in line with the body, so angBody also serves as the neck's starting
    // direction. Sending here also empties the queue for the next row.
    expectNeckAndView( sendQueue( ), neckTurnTo( c.angTarget, c.angBody ),
                       c.width, c.strName );
  }
}

// Pins the exact text of three cycles in a row with the ball straight ahead: 0.2 of 45 degrees to
// the left, the same to the right, then 0.2 of 90 to the left.
TEST_F( VisualSystemTest, ScanSwingsAroundTheBallFromCycleToCycle )
{
  const struct { int iCycle; const char *strDatagram; } cases[] =
  {
    { 300, "(turn_neck 9)(change_view narrow high)" },
    { 301, "(turn_neck -9)(change_view narrow high)" },
    { 302, "(turn_neck 18)(change_view normal high)" },
  };
  for( const auto &c : cases )
  {
    setUp( c.iCycle, VecPosition( 5, 0 ) );
    vs.doScanVisualStratage( SoccerCommand( CMD_ILLEGAL ) );
    EXPECT_EQ( c.strDatagram, sendQueue( ).strDatagram ) << c.iCycle;
  }
}

TEST_F( VisualSystemTest, ScanIgnoresTheCallersCommand )
{
  const SoccerCommand commands[] =
  {
    SoccerCommand( CMD_TURN, 90 ), SoccerCommand( CMD_DASH, 100 ),
    SoccerCommand( CMD_ILLEGAL )
  };
  int iCycle = 302;   // even, 2 modulo 3: normal, swing to the left
  for( const SoccerCommand &soc : commands )
  {
    setUp( iCycle, VecPosition( 20, 0 ) );
    // A step of 6 keeps the cycle even and 2 modulo 3, so all three commands meet the same scan
    // and a difference could come from the command alone.
    iCycle += 6;
    vs.doScanVisualStratage( soc );
    expectNeckAndView( sendQueue( ), 0.2f * 90, VA_NORMAL, "command" );
  }
}

// Before init a system has no world model or queue to work with, so both entry points must return
// without queueing. The fixture's own queue shows that nothing arrived.
TEST_F( VisualSystemTest, UnlinkedSystemQueuesNothing )
{
  setUp( 300, VecPosition( 5, 0 ) );
  VisualSystem unlinked;
  EXPECT_FALSE( unlinked.isLinked( ) );
  unlinked.doScanVisualStratage( SoccerCommand( CMD_ILLEGAL ) );
  unlinked.doVisualDecision( VM_DEFEND, SoccerCommand( CMD_ILLEGAL ) );
  EXPECT_TRUE( act->isQueueEmpty( ) );
  EXPECT_TRUE( vs.isLinked( ) );
}

// ------------------------------------------------------ construction

TEST_F( VisualSystemTest, StartsWithThreePoliciesAndNoChoice )
{
  // The policies exist from construction on, without init. The starting priority of -1 lies below
  // 0, the lowest priority a request has in these tests.
  VisualSystem fresh;
  EXPECT_EQ( 3, fresh.getNrVisualPolicies( ) );
  EXPECT_EQ( VA_ILLEGAL, fresh.getWatchInfo( ).m_viewWidth );
  EXPECT_EQ( 0.0, fresh.getWatchInfo( ).m_viewCenter );
  EXPECT_EQ( -1.0, fresh.getWatchInfo( ).m_priority );
  EXPECT_TRUE( fresh.getVisualRequests( ).empty( ) );
}

// ----------------------------------------------------------- requests

TEST( VisualRequestTest, PriorityIsWeightedInANarrowView )
{
  const VisualRequest req( 30, 2.0 );
  EXPECT_EQ( 30.0, req.getRequestedAngle( ) );
  // The narrow weight is 1.1 in single precision, hence the long constant; a plain 2.2 could miss
  // the comparison.
  EXPECT_DOUBLE_EQ( 2.0 * 1.100000023841858, req.getRequestedPriority( VA_NARROW ) );
  EXPECT_EQ( 2.0, req.getRequestedPriority( VA_NORMAL ) );
  EXPECT_EQ( 2.0, req.getRequestedPriority( VA_WIDE ) );
}

// The second angle is the other edge of the window: (170 + 250) / 2 = 210 stays 210 and is not
// wrapped to -150. ORIGINAL ignores that angle and returns the request's own, and ILLEGAL gives
// NaN, which needs isnan because NaN is unequal even to itself.
TEST( VisualRequestTest, ViewCentreIsTheUnnormalisedMidpoint )
{
  const VisualRequest req( 170, 1.0 );
  EXPECT_EQ( 170.0, req.getViewCenter( ORIGINAL, 250 ) );
  EXPECT_EQ( 210.0, req.getViewCenter( CLOCKWISE, 250 ) );
  EXPECT_EQ( 150.0, req.getViewCenter( COUNTERCLOCKWISE, 130 ) );
  EXPECT_TRUE( std::isnan( req.getViewCenter( ILLEGAL, 130 ) ) );
}

// Priorities play no part in the order, and equal angles do not count as less, as sorting
// requires.
TEST( VisualRequestTest, OrderedByAngleAlone )
{
  EXPECT_TRUE( VisualRequest( -10, 0.1 ) < VisualRequest( 5, 0.0 ) );
  EXPECT_FALSE( VisualRequest( 5, 9.0 ) < VisualRequest( 5, 0.0 ) );
}

// ------------------------------------------------------------- sweeps

struct SweepCase
{
  const char                *strName;
  // The sweeps are called directly on this list, so each row must give its requests in rising
  // angle.
  std::vector<VisualRequest> requests;   // sorted by angle
  ViewAngleT                 width;
  AngDeg                     angCw;      // clockwise centre and value
  double                     dCw;
  AngDeg                     angCcw;     // counter-clockwise centre, value
  double                     dCcw;
  // The better of the two sweeps; on equal values the counter-clockwise one is taken.
  AngDeg                     angChosen;
};

TEST_F( VisualSystemTest, SweepsChooseTheWindowOfGreatestPriority )
{
  const double dN = 1.100000023841858;   // narrow weight
  // In the first row the clockwise sweep finds 0 to 30 (centre 15) and 30 to 100 (centre 65), both
  // worth sqrt(2), and keeps the first. The other sweep starts from 100, finds 65 first and wins
  // the tie. In the "unequal priorities" row all three fit into 90 degrees: 0.25 + 0.25 + 1 = 1.5
  // under the root, centred between 0 and 80.
  const SweepCase cases[] =
  {
    { "0, 30, 100 normal: ties keep the first, counter-clockwise wins",
      { { 0, 1 }, { 30, 1 }, { 100, 1 } }, VA_NORMAL,
      15, SQRT2, 65, SQRT2, 65 },
    { "0, 30, 100 narrow", { { 0, 1 }, { 30, 1 }, { 100, 1 } }, VA_NARROW,
      15, dN * SQRT2, 15, dN * SQRT2, 15 },
    { "unequal priorities", { { 0, 0.5 }, { 60, 0.5 }, { 80, 1 } }, VA_NORMAL,
      40, std::sqrt( 1.5 ), 40, std::sqrt( 1.5 ), 40 },
    { "the heavier pair", { { -50, 2 }, { 0, 1 }, { 50, 1 } },
      VA_NORMAL, -25, std::sqrt( 5.0 ), -25, std::sqrt( 5.0 ), -25 },
    { "clockwise compares only the first start", { { 0, 3 }, { 100, 1 } },
      VA_NORMAL, 0, 3, 100, 1, 0 },
    { "counter-clockwise compares only the last start", { { 0, 1 }, { 100, 3 } },
      VA_NORMAL, 0, 1, 100, 3, 100 },
    { "no window across the end of the list", { { -170, 1 }, { 170, 1 } },
      VA_NORMAL, -170, 1, 170, 1, 170 },
    { "a wide view covers all", { { -60, 1 }, { 10, 1 }, { 110, 1 } },
      VA_WIDE, 25, std::sqrt( 3.0 ), 25, std::sqrt( 3.0 ), 25 },
  };
  for( const SweepCase &c : cases )
  {
    // Requests stay in the list until they are cleared, so the rows would otherwise add up.
    vs.cleanupVisualRequests( );
    for( const VisualRequest &req : c.requests )
      vs.addVisualRequest( req );
    const OptimalWatchInfo cw  = vs.getOptimalWatchInfoClockwisely( c.width );
    const OptimalWatchInfo ccw = vs.getOptimalWatchInfoCounterClockwisely(
                                   c.width );
    // Taking the better sweep matters for a heavy request alone at one end: with 3 at 0 and 1 at
    // 100 the counter-clockwise sweep reports 100 with value 1, the clockwise one 0 with value 3,
    // and 0 is chosen.
    const OptimalWatchInfo chosen = vs.getOptimalWatchInfoWithViewWidth(
                                      c.width );
    EXPECT_NEAR( c.angCw, cw.m_viewCenter, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.dCw, cw.m_priority, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.angCcw, ccw.m_viewCenter, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.dCcw, ccw.m_priority, 1e-9 ) << c.strName;
    EXPECT_NEAR( c.angChosen, chosen.m_viewCenter, 1e-9 ) << c.strName;
    EXPECT_EQ( c.width, chosen.m_viewWidth ) << c.strName;
  }
}

// With all priorities at 0 the result still carries the width asked for and a usable centre. Which
// centre that is stays open; it just must not be NaN.
TEST_F( VisualSystemTest, SweepWithoutPositiveWindowKeepsTheWidth )
{
  vs.addVisualRequest( VisualRequest( 10, 0 ) );
  vs.addVisualRequest( VisualRequest( 20, 0 ) );
  const OptimalWatchInfo info = vs.getOptimalWatchInfoWithViewWidth( VA_NORMAL );
  EXPECT_EQ( VA_NORMAL, info.m_viewWidth );
  EXPECT_EQ( 0.0, info.m_priority );
  EXPECT_FALSE( std::isnan( info.m_viewCenter ) );
}

TEST_F( VisualSystemTest, WatchInfoFromSortedRequestsOfTheCurrentWidth )
{
  setUp( 300, VecPosition( 20, 0 ) );
  // Fixes the width first; getOptimalWatchInfo then keeps it and does not weigh narrow against
  // normal.
  vs.doVisualWidthDecision( );                  // normal at 20 m
  // Added out of order on purpose: getOptimalWatchInfo sorts the stored list itself, which the
  // angles read back at the end show.
  vs.addVisualRequest( VisualRequest( 100, 1 ) );
  vs.addVisualRequest( VisualRequest( 0, 1 ) );
  vs.addVisualRequest( VisualRequest( 30, 1 ) );
  vs.getOptimalWatchInfo( );
  EXPECT_EQ( VA_NORMAL, vs.getWatchInfo( ).m_viewWidth );
  EXPECT_NEAR( 65, vs.getWatchInfo( ).m_viewCenter, 1e-9 );
  EXPECT_NEAR( SQRT2, vs.getWatchInfo( ).m_priority, 1e-9 );
  std::vector<AngDeg> angles;
  for( const VisualRequest &req : vs.getVisualRequests( ) )
    angles.push_back( req.getRequestedAngle( ) );
  EXPECT_EQ( ( std::vector<AngDeg>{ 0, 30, 100 } ), angles );
}

// When no width has been decided, the best narrow and the best normal window compete. In the
// second part 0 and 60 do not fit into 45 degrees, so narrow reaches 1.1 at most against sqrt(2)
// for normal.
TEST_F( VisualSystemTest, WithoutWidthNormalMustBeatNarrow )
{
  VisualSystem fresh;   // width VA_ILLEGAL
  fresh.addVisualRequest( VisualRequest( 0, 1 ) );
  fresh.addVisualRequest( VisualRequest( 30, 1 ) );
  fresh.addVisualRequest( VisualRequest( 100, 1 ) );
  fresh.getOptimalWatchInfo( );
  // narrow 1.1 * sqrt(2) beats normal sqrt(2)
  EXPECT_EQ( VA_NARROW, fresh.getWatchInfo( ).m_viewWidth );
  EXPECT_NEAR( 15, fresh.getWatchInfo( ).m_viewCenter, 1e-9 );

  VisualSystem wide;
  wide.addVisualRequest( VisualRequest( 0, 1 ) );
  wide.addVisualRequest( VisualRequest( 60, 1 ) );
  wide.getOptimalWatchInfo( );
  // only the normal view covers both
  EXPECT_EQ( VA_NORMAL, wide.getWatchInfo( ).m_viewWidth );
  EXPECT_NEAR( 30, wide.getWatchInfo( ).m_viewCenter, 1e-9 );
}

// A lone request skips the sweeps' comparison: it becomes the centre whatever its priority, with
// normal width if none was decided.
TEST_F( VisualSystemTest, SingleRequestBecomesTheCentreEvenWithPriorityZero )
{
  VisualSystem fresh;
  fresh.addVisualRequest( VisualRequest( -40, 0 ) );
  fresh.getOptimalWatchInfo( );
  EXPECT_EQ( VA_NORMAL, fresh.getWatchInfo( ).m_viewWidth );
  EXPECT_EQ( -40.0, fresh.getWatchInfo( ).m_viewCenter );
  EXPECT_EQ( 0.0, fresh.getWatchInfo( ).m_priority );

  setUp( 300, VecPosition( 5, 0 ) );
  vs.doVisualWidthDecision( );                  // narrow stays narrow
  vs.addVisualRequest( VisualRequest( 70, 0.3 ) );
  vs.getOptimalWatchInfo( );
  EXPECT_EQ( VA_NARROW, vs.getWatchInfo( ).m_viewWidth );
  EXPECT_EQ( 70.0, vs.getWatchInfo( ).m_viewCenter );
  // The priority is taken over unweighted: 0.3 even in a narrow view, not 0.33.
  EXPECT_EQ( 0.3, vs.getWatchInfo( ).m_priority );
}

TEST_F( VisualSystemTest, NoRequestLeavesTheWatchInfo )
{
  setUp( 300, VecPosition( 20, 0 ) );
  vs.addVisualRequest( VisualRequest( 25, 0.5 ) );
  vs.getOptimalWatchInfo( );
  vs.cleanupVisualRequests( );
  EXPECT_TRUE( vs.getVisualRequests( ).empty( ) );
  // With an empty list the call keeps the earlier choice, so the centre of 25 outlives the request
  // that caused it.
  vs.getOptimalWatchInfo( );
  EXPECT_EQ( 25.0, vs.getWatchInfo( ).m_viewCenter );
  EXPECT_EQ( 0.5, vs.getWatchInfo( ).m_priority );
}

// ------------------------------------------------------------ policies

TEST( VisualPolicyTest, EachPolicyAcceptsItsOwnMode )
{
  InterceptionVisualPolicy intercept;
  HandleBallVisualPolicy   handleBall;
  DefendVisualPolicy       defend;
  BaseVisualPolicy *policies[] = { &intercept, &handleBall, &defend };
  // The first three modes stand in the order of the policies above, so p == m marks the one
  // matching pair. The last two modes match no policy.
  const VisualModeT modes[] = { VM_INTERCEPT, VM_HANDLEBALL, VM_DEFEND,
                                VM_GOALIE, VM_ILLEGAL };
  for( int p = 0; p < 3; p++ )
    for( int m = 0; m < 5; m++ )
      EXPECT_EQ( p == m, policies[p]->shouldIUseThisPolicy( modes[m] ) )
        << "policy " << p << " mode " << m;
}

// A weight of 0 means that the handle-ball policy raises no request for that role; see the
// teammate test below.
TEST( VisualPolicyTest, RoleWeightsFavourTheForwards )
{
  const struct { PlayerT role; double dWeight; } cases[] =
  {
    { PT_ATTACKER, 0.8 }, { PT_ATTACKER_WING, 0.7 },
    { PT_MIDFIELDER_CENTER, 0.6 }, { PT_MIDFIELDER_WING, 0.5 },
    { PT_GOALKEEPER, 0 }, { PT_DEFENDER_CENTRAL, 0 },
    { PT_DEFENDER_SWEEPER, 0 }, { PT_DEFENDER_WING, 0 }, { PT_ILLEGAL, 0 },
  };
  for( const auto &c : cases )
    EXPECT_EQ( c.dWeight, HandleBallVisualPolicy::getRoleWeight( c.role ) )
      << c.role;
}

// The caller's command goes into the prediction and not into the queue: after a turn of 30 the
// neck needs 45 - 30 = 15 more degrees to face the ball, and the datagram still holds just the
// neck turn and the view change.
TEST_F( VisualSystemTest, DefendLooksAtTheBallAfterTheCallersCommand )
{
  setUp( 301, VecPosition( 10, 10 ) );   // 14 m: normal
  // the turn makes body and neck face 30 degrees before the neck turns
  vs.doVisualDecision( VM_DEFEND, SoccerCommand( CMD_TURN, 30 ) );
  ASSERT_EQ( 1u, vs.getVisualRequests( ).size( ) );
  EXPECT_NEAR( 45, vs.getVisualRequests( ).front( ).getRequestedAngle( ), 0.01 );
  EXPECT_EQ( 1.0, vs.getVisualRequests( ).front( ).m_priority );
  EXPECT_EQ( VA_NORMAL, vs.getWatchInfo( ).m_viewWidth );
  // With a single request the centre is that request's angle itself, so the two are compared
  // exactly.
  EXPECT_EQ( vs.getVisualRequests( ).front( ).getRequestedAngle( ),
             vs.getWatchInfo( ).m_viewCenter );
  EXPECT_EQ( 1.0, vs.getWatchInfo( ).m_priority );
  expectNeckAndView( sendQueue( ), 15, VA_NORMAL, "defend after a turn" );

  // the list is not emptied by the next decision: the requests pile up
  setUp( 303, VecPosition( 10, 10 ) );
  // The agent is placed anew facing 0 and passes no turn, so the full 45 degrees fall to the neck.
  vs.doVisualDecision( VM_DEFEND, SoccerCommand( CMD_ILLEGAL ) );
  EXPECT_EQ( 2u, vs.getVisualRequests( ).size( ) );
  expectNeckAndView( sendQueue( ), 45, VA_NORMAL, "defend without command" );
}

TEST_F( VisualSystemTest, GoalieModeRaisesNothing )
{
  setUp( 300, VecPosition( 20, 0 ) );
  const VisualModeT modes[] = { VM_GOALIE, VM_ILLEGAL };
  for( VisualModeT vm : modes )
  {
    // Calls the policies alone, without a width decision or any queueing.
    vs.submitVisualRequests( vm );
    EXPECT_TRUE( vs.getVisualRequests( ).empty( ) ) << vm;
  }
}

TEST_F( VisualSystemTest, InterceptLooksAtBallAndFastestOpponent )
{
  setUp( 300, VecPosition( 10, 0 ) );
  // The only opponent placed, hence also the fastest to the ball. Confidence falls by 0.01 per
  // cycle of age, so age 5 leaves 0.95.
  putPlayer( OBJECT_OPPONENT_4, VecPosition( 10, 10 ), 5 );   // conf 0.95
  vs.submitVisualRequests( VM_INTERCEPT );
  const std::vector<VisualRequest> req( vs.getVisualRequests( ).begin( ),
                                        vs.getVisualRequests( ).end( ) );
  ASSERT_EQ( 2u, req.size( ) );
  EXPECT_NEAR( 0, req[0].getRequestedAngle( ), 1e-9 );
  EXPECT_EQ( 1.0, req[0].m_priority );
  // towards where the opponent is predicted one cycle ahead
  const VecPosition posOpp = wm( ).predictPosAfterNrCycles( OBJECT_OPPONENT_4, 1 );
  // The expected direction starts from the agent's predicted position without a command, since
  // submitVisualRequests alone was given none.
  const VecPosition posMe =
    wm( ).predictAgentPosAfterCommand( SoccerCommand( CMD_ILLEGAL ) );
  EXPECT_NEAR( ( posOpp - posMe ).getDirection( ), req[1].getRequestedAngle( ),
               1e-9 );
  // The opponent's request weighs 0.8 times its confidence, here 0.76, which keeps it below the
  // ball's 1.0.
  EXPECT_NEAR( 0.8 * 0.95, req[1].m_priority, 1e-9 );
}

// When no opponent is known the policy leaves out the second request and does not raise one with
// an undefined direction.
TEST_F( VisualSystemTest, InterceptWithoutOpponentLooksAtTheBallOnly )
{
  setUp( 300, VecPosition( 10, 0 ) );
  vs.submitVisualRequests( VM_INTERCEPT );
  ASSERT_EQ( 1u, vs.getVisualRequests( ).size( ) );
  EXPECT_NEAR( 0, vs.getVisualRequests( ).front( ).getRequestedAngle( ), 1e-9 );
}

// Builds its expectations from the loaded formation: the first teammate of each weighted role is
// near and recently seen and must be looked at, while later ones of that role must be left out.
TEST_F( VisualSystemTest, HandleBallLooksAtForwardTeammatesNearby )
{
  setUp( 300, VecPosition( 1, 0 ) );
  // One teammate of each role; each placed at its own direction.
  struct Mate { ObjectT obj; double dWeight; VecPosition pos; int iAge;
                bool bRaised; };
  std::vector<Mate> mates;
  std::map<PlayerT, int> iRoleSeen;   // teammates placed per role
  for( int i = 0; i < 11; i++ )
  {
    const ObjectT obj = SoccerTypes::getTeammateObjectFromIndex( i );
    if( obj == OBJECT_TEAMMATE_7 )
      continue;
    const PlayerT role = formations.getPlayerType( obj );
    const double  dWeight = HandleBallVisualPolicy::getRoleWeight( role );
    // Directions 30 degrees apart, from -150 to 150, let a request be matched to its teammate by
    // angle alone.
    const AngDeg  ang = -150 + 30 * i;
    // Counts the teammates of this role placed before this one: 0 for the first, 1 for the second,
    // 2 for the third. The scheme serves up to three teammates of a weighted role.
    const int     iSeen = iRoleSeen[role]++;
    // the second teammate of a role is too far or too old
    const double  dDist = iSeen == 1 ? 31 : 20;
    // The second is well seen but 31 m away, the third is at 20 m but 13 cycles old, so each fails
    // on one condition alone.
    const int     iAge  = iSeen == 2 ? 13 : 5;
    mates.push_back( { obj, dWeight,
                       VecPosition::getVecPositionFromPolar( dDist, ang ), iAge,
                       dWeight > 0 && iSeen == 0 } );
  }
  int iExpected = 0;
  for( const Mate &m : mates )
  {
    putPlayer( m.obj, m.pos, m.iAge );
    iExpected += m.bRaised ? 1 : 0;
  }
  // Without a weighted role the loop over raised teammates below would check nothing and the test
  // would pass idly.
  ASSERT_GT( iExpected, 0 ) << "the formation has no forward roles";

  vs.submitVisualRequests( VM_HANDLEBALL );
  const std::vector<VisualRequest> req( vs.getVisualRequests( ).begin( ),
                                        vs.getVisualRequests( ).end( ) );
  // One request more than the expected teammates, for the ball; the exact size also shows that
  // nobody else was raised.
  ASSERT_EQ( static_cast<std::size_t>( iExpected + 1 ), req.size( ) );
  const VecPosition posMe =
    wm( ).predictAgentPosAfterCommand( SoccerCommand( CMD_ILLEGAL ) );
  EXPECT_NEAR( 0, req[0].getRequestedAngle( ), 1e-9 );   // the ball first
  EXPECT_EQ( 1.0, req[0].m_priority );
  for( const Mate &m : mates )
  {
    if( !m.bRaised )
      continue;
    // Directions lead to where the teammate is predicted one cycle ahead, not to where it was
    // placed.
    const AngDeg ang = ( wm( ).predictPosAfterNrCycles( m.obj, 1 ) - posMe )
                         .getDirection( );
    bool bFound = false;
    // Starts behind the ball's request, because a teammate may be placed at 0 degrees, the
    // direction of the ball.
    for( std::size_t i = 1; i < req.size( ); i++ )
      if( std::fabs( req[i].getRequestedAngle( ) - ang ) < 1e-6 )
      {
        bFound = true;
        // Confidence times role weight: an attacker seen 5 cycles ago gets 0.95 * 0.8 = 0.76.
        EXPECT_NEAR( ( 1.0 - 0.01 * m.iAge ) * m.dWeight, req[i].m_priority,
                     1e-9 ) << m.obj;
      }
    EXPECT_TRUE( bFound ) << "no request for teammate " << m.obj;
  }
}
