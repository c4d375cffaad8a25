// A short seeded synchronous game of the team against itself on the
// stand-in, read back from the stand-in's truth log: before the first
// kick-off every field player stands in its own half at its place; the
// kick-offs are taken and play goes on; players kick, pass to teammates and
// shoot; no process crashes, hangs or writes a sanitizer report. The bounds
// are ones a playing team clearly meets and a standing team clearly fails
// (it never takes the kick-off: no play on, no kick). The referee calls no
// infringement of either side in a set play or by a goalkeeper (free-kick
// fault, back pass, catch fault) and drops no ball, on the classic profile
// and on the current server's, which also does nothing for a dash of
// negative power and drops the ball after 100 cycles of a set play: there
// no dash is clamped either. A failed game's logs are kept (the test says
// where).

#include "StandinHarness.h"
#include "TeamNumbering.h"
#include "WorldModelFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const int    HALF_CYCLES = 300;
const int    SEED        = 3;

// A kick: the ball's velocity changes by more than its decay explains and a
// player stood within reach of it before the step.
const double BALL_DECAY      = 0.94;
const double KICK_ACCEL      = 0.2;
const double KICK_REACH      = 1.3;
const double KICK_MIN_SPEED  = 0.3;
// A shot: a kick whose roll reaches the opponents' goal line within the
// goal (7.01 m half width) and a margin.
const double GOAL_LINE_X     = 52.5;
const double SHOT_HALF_WIDTH = 9.0;
const double SHOT_MAX_DIST   = 35.0;

bool isExecutable( const std::string &strFile )
{
  return access( strFile.c_str( ), X_OK ) == 0;
}

struct Kick
{
  std::size_t iCycle;   // index into the cycles
  char        cSide;
  int         iNr;
};

struct SetPlay
{
  std::string strMode;
  int         iCycles;
  std::string strNext;
};

struct MatchStats
{
  std::vector<Kick>    kicks;
  int                  iPasses   = 0;
  int                  iShots    = 0;
  int                  iPlayOn   = 0;
  std::vector<SetPlay> setPlays;
};

using Cycles = std::vector<const kvo_e2e::TruthCycle *>;

// What the truth log's events tell of the referee and the dashes.
struct Calls
{
  std::map<std::string, int> faults;  // each of kvo_e2e::faultCalls( )
  int                        iDropped = 0, iClamped = 0, iPlayOn = 0;
};

// The events "referee TEXT" of the referee's calls, and "dash_clamped SIDE
// NR" of a dash whose power the server clamped.
Calls readCalls( const std::string &strTruthFile )
{
  Calls calls;
  for( const std::string &strCall : kvo_e2e::faultCalls( ) )
    calls.faults[strCall] = 0;
  std::ifstream in( strTruthFile );
  std::string   strLine;
  while( std::getline( in, strLine ) )
  {
    if( strLine.rfind( "dash_clamped ", 0 ) == 0 )
      calls.iClamped++;
    else if( strLine == "referee drop_ball" )
      calls.iDropped++;
    else if( strLine == "referee play_on" )
      calls.iPlayOn++;
    else if( strLine.rfind( "referee ", 0 ) == 0 )
    {
      const auto it = calls.faults.find( strLine.substr( 8 ) );
      if( it != calls.faults.end( ) )
        it->second++;
    }
  }
  return calls;
}

// Prints the calls and expects no infringement and no dropped ball.
void expectNoFaultAndNoDropBall( const Calls &calls )
{
  std::cout << "drop balls " << calls.iDropped << ", clamped dashes "
            << calls.iClamped << ", play on " << calls.iPlayOn << " times;";
  for( const auto &call : calls.faults )
    std::cout << " " << call.first << " " << call.second;
  std::cout << std::endl;
  for( const auto &call : calls.faults )
    EXPECT_EQ( 0, call.second ) << call.first;
  EXPECT_EQ( 0, calls.iDropped ) << "drop balls";
}

// The player within reach of the ball in cycle c, or side 0.
Kick kickerIn( const kvo_e2e::TruthCycle &c, std::size_t iCycle )
{
  Kick   kick{ iCycle, 0, 0 };
  double dBest = KICK_REACH;
  for( const auto &p : c.players )
  {
    const double d = p.second.pos.getDistanceTo( c.posBall );
    if( d < dBest )
    {
      dBest      = d;
      kick.cSide = p.first.first;
      kick.iNr   = p.first.second;
    }
  }
  return kick;
}

bool isShot( const kvo_e2e::TruthCycle &c, char cSide )
{
  const double dGoalX = cSide == 'l' ? GOAL_LINE_X : -GOAL_LINE_X;
  const VecPosition pos = c.posBall, vel = c.velBall;
  const double dx = dGoalX - pos.getX( );
  if( dx * vel.getX( ) <= 0 || std::fabs( dx ) > SHOT_MAX_DIST )
    return false;
  const double t     = dx / vel.getX( );
  const double dYAt  = pos.getY( ) + vel.getY( ) * t;
  const double dPath = std::hypot( dx, vel.getY( ) * t );
  const double dRoll = vel.getMagnitude( ) / ( 1 - BALL_DECAY );
  return dPath <= dRoll + 1.0 && std::fabs( dYAt ) < SHOT_HALF_WIDTH;
}

MatchStats analyse( const Cycles &cycles )
{
  MatchStats stats;
  for( std::size_t i = 1; i < cycles.size( ); i++ )
  {
    const kvo_e2e::TruthCycle &a = *cycles[i - 1], &b = *cycles[i];
    if( b.strMode == "play_on" )
      stats.iPlayOn++;
    const VecPosition dv = b.velBall - a.velBall * BALL_DECAY;
    if( dv.getMagnitude( ) < KICK_ACCEL ||
        b.velBall.getMagnitude( ) < KICK_MIN_SPEED )
      continue;
    const Kick kick = kickerIn( a, i );
    if( kick.cSide == 0 )
      continue;
    if( !stats.kicks.empty( ) )
    {
      const Kick &prev = stats.kicks.back( );
      if( prev.cSide == kick.cSide && prev.iNr != kick.iNr )
        stats.iPasses++;
    }
    if( isShot( b, kick.cSide ) )
      stats.iShots++;
    stats.kicks.push_back( kick );
  }
  for( std::size_t i = 0; i < cycles.size( ); )
  {
    std::size_t j = i;
    while( j + 1 < cycles.size( ) && cycles[j + 1]->strMode == cycles[i]->strMode )
      j++;
    const std::string &strMode = cycles[i]->strMode;
    const bool bSetPlay = strMode.rfind( "kick_off", 0 ) == 0 ||
                          strMode.rfind( "kick_in", 0 ) == 0 ||
                          strMode.rfind( "corner_kick", 0 ) == 0 ||
                          strMode.rfind( "goal_kick", 0 ) == 0 ||
                          strMode.rfind( "free_kick", 0 ) == 0;
    if( bSetPlay )
      stats.setPlays.push_back(
        { strMode, static_cast<int>( j - i + 1 ),
          j + 1 < cycles.size( ) ? cycles[j + 1]->strMode : "end" } );
    i = j + 1;
  }
  return stats;
}
}

// The places of the initial formation, from the same formations file and
// world model the players use, with the ball on the centre spot.
class TeamEndToEndTest : public WorldModelFixture
{
protected:
  std::vector<VecPosition> initialPlaces( )
  {
    setCurrentTime( 1 );
    placeAgent( OBJECT_TEAMMATE_2, SIDE_LEFT, VecPosition( -30, 0 ) );
    placeBall( VecPosition( 0, 0 ) );
    wm( ).setPlayMode( PM_BEFORE_KICK_OFF );
    formations.setFormation( FT_INITIAL );
    std::vector<VecPosition> places;
    for( int i = 0; i < 11; i++ )
      places.push_back( wm( ).getStrategicPosition( i, FT_INITIAL ) );
    return places;
  }

  static bool areProgramsBuilt( const std::string &strBuild )
  {
    return isExecutable( strBuild + "/player" ) &&
           isExecutable( strBuild + "/coach" ) &&
           isExecutable( strBuild + "/sim/standin" );
  }

  // Plays one seeded game with its logs in dir (on the current server's
  // profile when bCurrentServer); the runner's status.
  static int playGame( const std::string &strBuild, int iSeed,
                       const TempDir &dir, bool bCurrentServer = false )
  {
    const std::string &strLogs = dir.path( );
    if( strLogs.empty( ) )
      return -1;
    const std::string strCommand =
      "cd '" + strLogs +
      "' && "
      "KVO_STANDIN_ARGS='--start-timeout 300 --sync-timeout 3000' '" +
      std::string( KVO_SOURCE_DIR ) + "/scripts/run-match' --build '" +
      strBuild + "' --sync --seed " + std::to_string( iSeed ) +
      " --half-time " + std::to_string( HALF_CYCLES ) +
      " --halves 2 --step 20 --timeout 900 --grace 120 --logs '" + strLogs +
      "'" + ( bCurrentServer ? " --current-server" : "" ) +
      " > run-match.out 2>&1";
    return std::system( strCommand.c_str( ) );
  }

  // The statistics of the game whose logs are in strLogs.
  static MatchStats analyseGame( const std::string &strLogs,
                                 kvo_e2e::Truth &truth, Cycles &cycles )
  {
    truth = kvo_e2e::readTruthLog( strLogs + "/truth.log" );
    cycles.clear( );
    for( const auto &c : truth )
      cycles.push_back( &c.second );
    return analyse( cycles );
  }
};

TEST_F( TeamEndToEndTest, SeededGameAgainstItselfIsPlayed )
{
  const std::string strBuild = KVO_BINARY_DIR;
  if( !areProgramsBuilt( strBuild ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";

  const TempDir      dir( "kvo-team-e2e", ::testing::Test::HasFailure );
  const std::string &strLogs = dir.path( );
  const int          iStatus = playGame( strBuild, SEED, dir );

  // No process crashed, hung or reported a sanitizer error.
  const std::string strRun = readFile( strLogs + "/run-match.out" );
  EXPECT_EQ( 0, iStatus ) << strRun;
  EXPECT_NE( std::string::npos, strRun.find( "final score: KVO " ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "crashed" ) ) << strRun;
  EXPECT_EQ( std::string::npos, strRun.find( "were stopped" ) ) << strRun;
  for( const char *strSide : { "l", "r" } )
  {
    std::vector<std::string> outputs;
    for( int iNr = 0; iNr <= 11; iNr++ )
    {
      const std::string strBase = strLogs + "/" +
        ( iNr == 0 ? std::string( "coach-" ) + strSide
                   : std::string( "player-" ) + strSide + std::to_string( iNr ) );
      const std::string strErr = readFile( strBase + ".err" );
      EXPECT_EQ( std::string::npos, strErr.find( "Sanitizer" ) )
        << strBase << ": " << strErr;
      EXPECT_EQ( std::string::npos, strErr.find( "runtime error" ) )
        << strBase << ": " << strErr;
      if( iNr > 0 )
        outputs.push_back( readFile( strBase + ".out" ) );
    }
    EXPECT_TRUE( kvo_e2e::isTeamNumberedRight(
      outputs, std::string( strSide ) == "l" ? "left" : "right" ) );
  }

  kvo_e2e::Truth truth;
  Cycles         cycles;
  const MatchStats stats = analyseGame( strLogs, truth, cycles );
  ASSERT_FALSE( truth.empty( ) );
  const kvo_e2e::TruthCycle *pBeforeKickOff = nullptr;
  for( const auto &c : truth )
    if( c.first.first == 0 && c.second.strMode == "before_kick_off" )
      pBeforeKickOff = &c.second;

  // Before the first kick-off: every field player in its own half, within
  // 2 m of a place of the initial formation, each place taken once (the
  // server numbers the players by arrival, which a slow start can swap).
  ASSERT_NE( nullptr, pBeforeKickOff );
  const std::vector<VecPosition> places = initialPlaces( );
  for( char cSide : { 'l', 'r' } )
  {
    std::vector<bool> taken( places.size( ), false );
    int iPlaced = 0;
    for( const auto &p : pBeforeKickOff->players )
    {
      if( p.first.first != cSide || p.first.second == 1 )
        continue;
      SCOPED_TRACE( std::string( 1, cSide ) + std::to_string( p.first.second ) );
      // the right side's coordinates are the left's turned round
      const VecPosition pos = cSide == 'l' ? p.second.pos : -p.second.pos;
      EXPECT_LE( pos.getX( ), 0.0 );
      for( std::size_t i = 1; i < places.size( ); i++ )
        if( !taken[i] && pos.getDistanceTo( places[i] ) <= 2.0 )
        {
          taken[i] = true;
          iPlaced++;
          break;
        }
    }
    EXPECT_EQ( 10, iPlaced ) << cSide;
  }

  int iKickOffsTaken = 0;
  for( const SetPlay &s : stats.setPlays )
  {
    std::cout << "set play " << s.strMode << ": " << s.iCycles
              << " cycles, then " << s.strNext << std::endl;
    if( s.strNext == "play_on" && s.strMode.rfind( "kick_off", 0 ) == 0 )
      iKickOffsTaken++;
  }
  std::cout << "kicks " << stats.kicks.size( ) << ", completed passes "
            << stats.iPasses << ", shots " << stats.iShots
            << ", cycles of play on " << stats.iPlayOn << std::endl;
  expectNoFaultAndNoDropBall( readCalls( strLogs + "/truth.log" ) );

  // The kick-off of each half is taken and play goes on (the set plays and
  // the goals' kick-offs take their share of the game); players kick, pass
  // and shoot. A standing team never takes the kick-off: no play on, no
  // kick.
  EXPECT_GE( iKickOffsTaken, 2 );
  EXPECT_GE( stats.iPlayOn, HALF_CYCLES / 3 );
  EXPECT_GE( static_cast<int>( stats.kicks.size( ) ), 20 );
  EXPECT_GE( stats.iPasses, 3 );

  // A shot is rarer: a short game without one happens now and then, since
  // the seed fixes the stand-in's noise but not when each player joins
  // and so the cycles before the kick-off. Further seeded games are played
  // until one has a shot, at most three in all; none of them has an
  // infringement or a dropped ball either.
  int iShots = stats.iShots;
  for( int iSeed = SEED + 1; iShots == 0 && iSeed < SEED + 3; iSeed++ )
  {
    const TempDir moreDir( "kvo-team-e2e", ::testing::Test::HasFailure );
    ASSERT_EQ( 0, playGame( strBuild, iSeed, moreDir ) )
      << readFile( moreDir.file( "run-match.out" ) );
    kvo_e2e::Truth moreTruth;
    Cycles         moreCycles;
    iShots = analyseGame( moreDir.path( ), moreTruth, moreCycles ).iShots;
    std::cout << "seed " << iSeed << ": shots " << iShots << std::endl;
    expectNoFaultAndNoDropBall( readCalls( moreDir.file( "truth.log" ) ) );
  }
  EXPECT_GE( iShots, 1 );
}

TEST_F( TeamEndToEndTest,
        SeededGameOnTheCurrentServerClampsNoDashAndHasNoFaultNorDropBall )
{
  const std::string strBuild = KVO_BINARY_DIR;
  if( !areProgramsBuilt( strBuild ) )
    GTEST_SKIP( ) << "player, coach or stand-in not built";

  const TempDir     dir( "kvo-team-e2e", ::testing::Test::HasFailure );
  const int         iStatus = playGame( strBuild, SEED, dir, true );
  const std::string strRun  = readFile( dir.file( "run-match.out" ) );
  ASSERT_EQ( 0, iStatus ) << strRun;

  const Calls calls = readCalls( dir.file( "truth.log" ) );
  EXPECT_GE( calls.iPlayOn, 2 ) << "the game was not played";
  EXPECT_EQ( 0, calls.iClamped ) << "clamped dashes";
  expectNoFaultAndNoDropBall( calls );
}
