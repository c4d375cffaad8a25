// The simulated interception of any player and a given ball skips the
// cycles in which the player cannot get to the ball and, for a caller after
// the fewest cycles, the cycles after a bound. These shortcuts must leave
// every result as it is: the cycles, the ball position returned and the log
// lines, checked here against the simulation with every cycle simulated in
// full over a spread of players and balls.

#include "Geometry.h"
#include "Logger.h"
#include "SkillTestFixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Reach
{
  int         iCycles;
  VecPosition posBall;
  int         iTurnLines;   // cycles that needed more than one turn
};

// The reference: every cycle up to the bound simulated in full, turns and
// dashes, with the same world-model operations.
Reach simulateEveryCycle( const WorldModel &wm, const ServerSettings &ss,
                          const PlayerSettings &ps, ObjectT o, bool isGoalie,
                          VecPosition posB, VecPosition velB, int iCyclesMax )
{
  const double dMaxDist = isGoalie ? ss.getCatchableAreaL( )
                                   : ss.getMaximalKickDist( );
  const VecPosition velStart = wm.getGlobalVelocity( o );
  const VecPosition posMe = wm.getGlobalPosition( o ) +
    VecPosition( Geometry::getSumInfGeomSeries( velStart.getMagnitude( ),
                                                ss.getPlayerDecay( ) ),
                 velStart.getDirection( ), POLAR );
  Reach reach{ -1, VecPosition( 0, 0 ), 0 };
  const int iLast = std::min( iCyclesMax, ps.getPlayerWhenToIntercept( ) );
  for( int i = 0; i <= iLast; i++ )
  {
    const VecPosition posBall = wm.predictPosAfterNrCycles(
      OBJECT_BALL, i + 1, 0, &posB, &velB, false );
    reach.posBall = posBall;
    VecPosition pos     = wm.getGlobalPosition( o );
    VecPosition vel     = wm.getGlobalVelocity( o );
    AngDeg      angBody = wm.getGlobalBodyAngle( o );
    AngDeg      angNeck = wm.getGlobalNeckAngle( o );
    Stamina     sta( ss.getStaminaMax( ), 1.0, 1.0 );
    const AngDeg angTo = ( posBall - posMe ).getDirection( );
    AngDeg ang    = VecPosition::normalizeAngle( angTo - angBody );
    int    iTurns = 0;
    while( std::fabs( ang ) > ps.getPlayerWhenToTurnAngle( ) && iTurns < 5 )
    {
      iTurns++;
      wm.predictStateAfterTurn(
        wm.getAngleForTurn( ang, vel.getMagnitude( ), OBJECT_ILLEGAL ),
        &pos, &vel, &angBody, &angNeck, wm.getAgentObjectType( ), &sta );
      ang = VecPosition::normalizeAngle( angTo - angBody );
    }
    if( iTurns > 1 )
      reach.iTurnLines++;
    for( int j = iTurns; j < i; j++ )
      wm.predictStateAfterDash( ss.getMaxPower( ), &pos, &vel, &sta, angBody,
                                OBJECT_ILLEGAL );
    if( pos.getDistanceTo( posBall ) < dMaxDist ||
        pos.getDistanceTo( posMe ) > posBall.getDistanceTo( posMe ) + dMaxDist )
    {
      reach.iCycles = i;
      return reach;
    }
  }
  return reach;
}

// A player and a ball of the spread.
struct Scene
{
  VecPosition pos, vel;
  AngDeg      angBody;
  VecPosition posBall, velBall;
  bool        isGoalie;
};

std::vector<Scene> makeScenes( int iNr )
{
  std::mt19937 rng( 14 );
  std::uniform_real_distribution<double> u( 0.0, 1.0 );
  auto between = [ & ]( double a, double b ) { return a + ( b - a ) * u( rng ); };
  std::vector<Scene> scenes;
  for( int i = 0; i < iNr; i++ )
  {
    Scene s;
    s.posBall  = VecPosition( between( -40, 40 ), between( -25, 25 ) );
    s.velBall  = i % 5 == 0 ? VecPosition( 0, 0 )
                            : VecPosition( between( 0.3, 2.7 ),
                                           between( -180, 180 ), POLAR );
    s.pos      = s.posBall + VecPosition( between( 0, 30 ),
                                          between( -180, 180 ), POLAR );
    s.vel      = i % 3 == 0 ? VecPosition( 0, 0 )
                            : VecPosition( between( 0, 1.2 ),
                                           between( -180, 180 ), POLAR );
    s.angBody  = between( -180, 180 );
    s.isGoalie = i % 4 == 0;
    scenes.push_back( s );
  }
  return scenes;
}

class InterceptionSimulationTest : public SkillTestFixture
{
protected:
  const ObjectT OPP = OBJECT_OPPONENT_6;

  void SetUp( ) override { newWorld( ); }

  void TearDown( ) override { quietLog( ); }

  void newWorld( )
  {
    makeWorldModel( );
    newCycle( 200 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( -30, -30 ) );
  }

  void place( const Scene &s )
  {
    PlayerObject &p = placePlayer( OPP, s.pos, 0, s.isGoalie, s.vel );
    p.setGlobalBodyAngle( s.angBody, wm( ).getCurrentTime( ) );
    p.setGlobalNeckAngle( s.angBody, wm( ).getCurrentTime( ) );
  }

  // The simulation against the reference, for every bound given (a bound
  // of player_when_to_intercept stands for the form without one).
  void expectAsReference( const std::vector<Scene> &scenes,
                          const std::vector<int> &iBounds, const char *what )
  {
    const int iHorizon = ps.getPlayerWhenToIntercept( );
    int iReached = 0;
    for( size_t k = 0; k < scenes.size( ); k++ )
    {
      const Scene &s = scenes[ k ];
      place( s );
      const Reach full = simulateEveryCycle( wm( ), ss, ps, OPP, s.isGoalie,
                                             s.posBall, s.velBall, iHorizon );
      iReached += full.iCycles >= 0;
      int iCycles = -7;
      VecPosition pos = player.getActiveInterceptionPointBall(
        OPP, &iCycles, s.isGoalie, s.posBall, s.velBall );
      EXPECT_EQ( full.iCycles, iCycles ) << what << ", scene " << k;
      EXPECT_EQ( full.posBall.getX( ), pos.getX( ) ) << what << ", scene " << k;
      EXPECT_EQ( full.posBall.getY( ), pos.getY( ) ) << what << ", scene " << k;

      std::vector<int> iTried = iBounds;
      iTried.push_back( full.iCycles );        // reached just at the bound
      iTried.push_back( full.iCycles - 1 );    // just after it
      for( int iBound : iTried )
      {
        const Reach ref = simulateEveryCycle( wm( ), ss, ps, OPP, s.isGoalie,
                                              s.posBall, s.velBall, iBound );
        iCycles = -7;
        pos = player.getActiveInterceptionPointBall(
          OPP, &iCycles, s.isGoalie, s.posBall, s.velBall, iBound );
        EXPECT_EQ( ref.iCycles, iCycles )
          << what << ", scene " << k << ", bound " << iBound;
        EXPECT_EQ( ref.posBall.getX( ), pos.getX( ) )
          << what << ", scene " << k << ", bound " << iBound;
        EXPECT_EQ( ref.posBall.getY( ), pos.getY( ) )
          << what << ", scene " << k << ", bound " << iBound;
      }
    }
    // the spread holds both players that get there and players that do not
    EXPECT_GT( iReached, 0 ) << what;
    EXPECT_LT( iReached, static_cast<int>( scenes.size( ) ) ) << what;
  }
};

}  // namespace

TEST_F( InterceptionSimulationTest, ShortcutsGiveTheFullSimulationsResults )
{
  expectAsReference( makeScenes( 300 ), { -1, 0, 3, 10, 34, 99 },
                     "default model" );
}

TEST_F( InterceptionSimulationTest, ShortcutsHoldForOtherPlayerModels )
{
  // a faster, slower or lazier player, one that hardly slows down or stops
  // at once, a longer and a shorter horizon
  struct Model { double dSpeedMax, dDecay, dDashPowerRate; int iHorizon; };
  const Model models[] = {
    { 0.5, 0.4, 0.006, 30 }, { 3.0, 0.8, 0.02, 45 }, { 1.2, 0.4, 0.001, 30 },
    { 1.2, 0.99, 0.006, 30 }, { 1.2, 0.0, 0.006, 5 },
  };
  const std::vector<Scene> scenes = makeScenes( 60 );
  for( const Model &m : models )
  {
    ss.setPlayerSpeedMax( m.dSpeedMax );
    ss.setPlayerDecay( m.dDecay );
    ss.setDashPowerRate( m.dDashPowerRate );
    ps.setPlayerWhenToIntercept( m.iHorizon );
    newWorld( );
    const std::string what = "speed max " + std::to_string( m.dSpeedMax ) +
                             ", decay " + std::to_string( m.dDecay ) +
                             ", dash rate " +
                             std::to_string( m.dDashPowerRate );
    expectAsReference( scenes, { 0, 7 }, what.c_str( ) );
  }
}

// Runs with the turn log on, so it comes last: the level stays enabled.
TEST_F( InterceptionSimulationTest, TurnLinesAreWrittenAsBefore )
{
  std::ostringstream os;
  Log.setOutputStream( os );
  Log.addLogLevel( 502 );
  int iExpected = 0;
  for( const Scene &s : makeScenes( 100 ) )
  {
    place( s );
    iExpected += simulateEveryCycle( wm( ), ss, ps, OPP, s.isGoalie,
                                     s.posBall, s.velBall,
                                     ps.getPlayerWhenToIntercept( ) )
                   .iTurnLines;
    int iCycles = 0;
    player.getActiveInterceptionPointBall( OPP, &iCycles, s.isGoalie,
                                           s.posBall, s.velBall );
  }
  const std::string str = os.str( );
  int iLines = 0;
  for( size_t i = str.find( "nr of turns needed" ); i != std::string::npos;
       i = str.find( "nr of turns needed", i + 1 ) )
    iLines++;
  EXPECT_GT( iExpected, 0 );
  EXPECT_EQ( iExpected, iLines );
}
