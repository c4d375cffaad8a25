// The time of one have-ball decision: the ball holder's
// getFinalExecuteHaveBallCommand with the ball kickable, in several field
// zones, with 0, 5, 10 and 21 other players seen (21: all 22 players of the
// game on the field). Every call runs in a fresh cycle with everything just
// seen, so no cached world-model feature of an earlier call is reused.
//
//   HaveBallBenchmark [calls per case]
//
// Prints, per zone and number of players, the median and the 99th
// percentile of the wall-clock time per call in microseconds, over the
// scenes (the other players placed at random around the ball holder): once
// for the first call of each scene, and once for the least of three calls
// of the same scene, which leaves out most of the time the process waits
// for a processor on a loaded machine.

#include "BasicPlayer.h"
#include "Formations.h"
#include "Logger.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "WorldModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef KVO_SOURCE_DIR
#define KVO_SOURCE_DIR "."
#endif

namespace
{

// A world model whose records the benchmark fills directly.
class BenchWorldModel : public WorldModel
{
public:
  using WorldModel::WorldModel;

  void setCycle( int iCycle )
  {
    const Time time( iCycle, 0 );
    timeLastSenseMessage = timeLastRecvSenseMessage = time;
    timeLastSeeMessage   = timeLastRecvSeeMessage   = time;
  }

  void placeAgent( ObjectT obj, VecPosition pos, double dStamina )
  {
    const Time now = getCurrentTime( );
    agentObject.setGlobalPosition( pos, now );
    agentObject.setGlobalVelocity( VecPosition( 0, 0 ), now );
    agentObject.setTimeLastSeen( now );
    agentObject.setIsKnownPlayer( true );
    agentObject.setBodyAngleRelToNeck( 0.0 );
    agentObject.setGlobalNeckAngle( 0.0, now );
    agentObject.setGlobalBodyAngle( 0.0, now );
    Stamina sta = agentObject.getStamina( );
    sta.setStamina( dStamina );
    agentObject.setStamina( sta );
    setAgentObjectType( obj );
  }

  void placeBall( VecPosition pos, VecPosition posRel )
  {
    const Time now = getCurrentTime( );
    place( Ball, pos );
    Ball.setRelativePosition( posRel, now );
  }

  void placePlayer( ObjectT obj, VecPosition pos, bool bGoalie )
  {
    const int iNr = SoccerTypes::getIndex( obj );
    PlayerObject &player = SoccerTypes::isTeammate( obj ) ? Teammates[ iNr ]
                                                          : Opponents[ iNr ];
    place( player, pos );
    player.setIsKnownPlayer( true );
    player.setIsGoalie( bGoalie );
  }

  // Every other player out of sight for good.
  void forgetPlayers( )
  {
    const Time never( -1000, 0 );
    for( PlayerObject &p : Teammates )
      p.setTimeLastSeen( never );
    for( PlayerObject &p : Opponents )
      p.setTimeLastSeen( never );
  }

private:
  void place( DynamicObject &object, VecPosition pos )
  {
    const Time now = getCurrentTime( );
    object.setGlobalPosition( pos, now );
    object.setGlobalPositionLastSee( pos, now );
    object.setGlobalVelocity( VecPosition( 0, 0 ), now );
    object.setTimeLastSeen( now );
  }
};

class BenchPlayer : public BasicPlayer
{
public:
  BenchPlayer( WorldModel *wm, ServerSettings *ss, PlayerSettings *ps )
  {
    WM = wm;
    SS = ss;
    PS = ps;
  }
  using BasicPlayer::getFinalExecuteHaveBallCommand;
};

struct Zone
{
  const char  *strName;
  int          iShirt;     // the ball holder
  PlayerRoleT  role;
  VecPosition  pos;
};

const Zone ZONES[] = {
  { "own penalty area", 3,  DEFENDER,   VecPosition( -42, 6 ) },
  { "own half",         2,  DEFENDER,   VecPosition( -25, 20 ) },
  { "midfield",         7,  MIDFIELDER, VecPosition( 0, -15 ) },
  { "attacking half",   10, ATTACKER,   VecPosition( 25, 22 ) },
  { "shooting zone",    9,  ATTACKER,   VecPosition( 42, -3 ) },
};

const int PLAYERS_SEEN[] = { 0, 5, 10, 21 };

// The other players in the order they are placed: teammates and opponents
// alternately, the opponents' goalkeeper first among the opponents.
std::vector<ObjectT> otherPlayers( ObjectT objAgent )
{
  std::vector<ObjectT> objs;
  for( int i = 0; i < 11; i++ )
  {
    objs.push_back( SoccerTypes::getOpponentObjectFromIndex( i ) );
    const ObjectT objTeammate = SoccerTypes::getTeammateObjectFromIndex( i );
    if( objTeammate != objAgent )
      objs.push_back( objTeammate );
  }
  return objs;
}

double percentile( std::vector<double> values, double dShare )
{
  std::sort( values.begin( ), values.end( ) );
  const size_t i = std::min( values.size( ) - 1,
                             static_cast<size_t>( dShare * values.size( ) ) );
  return values[ i ];
}

// One scene: the other players seen and where they stand.
using Scene = std::vector<std::pair<ObjectT, VecPosition>>;

Scene makeScene( const Zone &zone, const std::vector<ObjectT> &objOthers,
                 int iSeen, std::mt19937 &rng )
{
  std::uniform_real_distribution<double> spreadX( -25.0, 25.0 );
  std::uniform_real_distribution<double> spreadY( -20.0, 20.0 );
  Scene scene;
  for( int i = 0; i < iSeen; i++ )
  {
    const ObjectT obj = objOthers[ i ];
    VecPosition pos = obj == OBJECT_OPPONENT_1
      ? VecPosition( 50, 0 )
      : zone.pos + VecPosition( spreadX( rng ), spreadY( rng ) );
    pos.setX( std::clamp( pos.getX( ), -52.0, 52.0 ) );
    pos.setY( std::clamp( pos.getY( ), -33.0, 33.0 ) );
    scene.emplace_back( obj, pos );
  }
  return scene;
}

// The scene in a fresh cycle, everything just seen, the ball kickable.
void placeScene( BenchWorldModel &wm, const ServerSettings &ss,
                 const Zone &zone, ObjectT objAgent, const Scene &scene,
                 int iCycle )
{
  wm.setCycle( iCycle );
  wm.setPlayMode( PM_PLAY_ON );
  wm.placeAgent( objAgent, zone.pos, ss.getStaminaMax( ) );
  wm.placeBall( zone.pos + VecPosition( 0.5, 0 ), VecPosition( 0.5, 0 ) );
  wm.forgetPlayers( );
  for( const auto &player : scene )
    wm.placePlayer( player.first, player.second,
                    player.first == OBJECT_OPPONENT_1 );
}

// The wall-clock time of one decision in microseconds; a negative value
// when the decision gave no command.
double timeDecision( const BenchPlayer &player, PlayerRoleT role )
{
  const auto tStart = std::chrono::steady_clock::now( );
  const SoccerCommand soc = player.getFinalExecuteHaveBallCommand( role );
  const auto tEnd = std::chrono::steady_clock::now( );
  if( soc.commandType == CMD_ILLEGAL )
    return -1.0;
  return std::chrono::duration<double, std::micro>( tEnd - tStart ).count( );
}

constexpr int REPEATS_PER_SCENE = 3;

} // namespace

int main( int argc, char *argv[] )
{
  const int iScenes = argc > 1 ? std::max( 10, std::atoi( argv[ 1 ] ) ) : 1000;

  ServerSettings ss;
  PlayerSettings ps;
  const std::string strFormations = std::string( KVO_SOURCE_DIR ) +
                                    "/formations.conf";
  Formations formations( strFormations.c_str( ),
                         static_cast<FormationT>( ps.getInitialFormation( ) ),
                         0 );
  BenchWorldModel wm( &ss, &ps, &formations );
  BenchPlayer     player( &wm, &ss, &ps );

  // The decision code's own output lines are not part of the figures.
  std::ostringstream osQuiet;
  Log.setOutputStream( osQuiet );
  std::ostringstream osCout;
  std::streambuf *bufCout = std::cout.rdbuf( osCout.rdbuf( ) );

  std::printf( "have-ball decision, %d scenes per case (microseconds per "
               "call)\n", iScenes );
  std::printf( "%-18s %7s %10s %10s %12s %12s\n", "zone", "players",
               "median", "p99", "best median", "best p99" );

  std::mt19937 rng( 1 );
  int iCycle = 100;
  for( const Zone &zone : ZONES )
  {
    const ObjectT objAgent =
      SoccerTypes::getTeammateObjectFromIndex( zone.iShirt - 1 );
    wm.setSide( SIDE_LEFT );
    wm.setPlayerNumber( zone.iShirt );
    formations.setPlayerInFormation( zone.iShirt - 1 );
    const std::vector<ObjectT> objOthers = otherPlayers( objAgent );

    for( int iSeen : PLAYERS_SEEN )
    {
      std::vector<double> firstTimes, bestTimes;
      for( int iScene = 0; iScene < iScenes; iScene++ )
      {
        const Scene scene = makeScene( zone, objOthers, iSeen, rng );
        double dBest = 0.0;
        for( int iRepeat = 0; iRepeat < REPEATS_PER_SCENE; iRepeat++ )
        {
          placeScene( wm, ss, zone, objAgent, scene, ++iCycle );
          const double dTime = timeDecision( player, zone.role );
          if( dTime < 0.0 )
          {
            std::cout.rdbuf( bufCout );
            std::fprintf( stderr, "no command in zone %s\n", zone.strName );
            return 1;
          }
          if( iRepeat == 0 )
            firstTimes.push_back( dTime );
          dBest = iRepeat == 0 ? dTime : std::min( dBest, dTime );
        }
        bestTimes.push_back( dBest );
      }
      std::printf( "%-18s %7d %10.1f %10.1f %12.1f %12.1f\n", zone.strName,
                   iSeen, percentile( firstTimes, 0.5 ),
                   percentile( firstTimes, 0.99 ), percentile( bestTimes, 0.5 ),
                   percentile( bestTimes, 0.99 ) );
      std::fflush( stdout );
    }
  }

  std::cout.rdbuf( bufCout );
  return 0;
}
