#ifndef KVO_TESTS_WORLD_MODEL_FIXTURE_H
#define KVO_TESTS_WORLD_MODEL_FIXTURE_H

// A world model with the default server and player settings and the
// project's formations file, on which a test places the agent, the ball and
// other players at given positions, with given ages (cycles since they were
// last seen) and side.
//
//   class MyTest : public WorldModelFixture { };
//   TEST_F( MyTest, Something )
//   {
//     setCurrentTime( 100 );
//     placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
//     placeBall( VecPosition( 3, 4 ) );
//     placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 0 ), 20 );  // 0.8
//     EXPECT_NEAR( 0.8, wm( ).getConfidence( OBJECT_OPPONENT_2 ), 1e-9 );
//   }
//
// Settings that the world model reads at construction (such as
// "stamina_max") are changed through makeWorldModel, which builds a fresh
// model from the current settings.

#include "Formations.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "SoccerTypes.h"
#include "WorldModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// A world model whose protected state a test may reach directly.
class TestWorldModel : public WorldModel
{
public:
  using WorldModel::WorldModel;

  // The message times, without the wake-up that the listener's setters do.
  void setProcessedSeeTime( Time time )    { timeLastSeeMessage = time; }
  // (as if taken with the texts, as a wake-up does)
  void setReceivedSeeTime( Time time )
  {
    timeLastRecvSeeMessage = timeTakenSeeMessage = time;
  }
  void setProcessedSenseTime( Time time )  { timeLastSenseMessage = time; }
  void setReceivedSenseTime( Time time )
  {
    timeLastRecvSenseMessage = timeTakenSenseMessage = time;
  }

  // The messages taken count as processed, so that updateAll runs only
  // its steps after the messages (the touches, the holes, the send moment).
  void markMessagesUpdated( )
  {
    timeLastSeeUpdate   = timeTakenSeeMessage;
    timeLastSenseUpdate = timeTakenSenseMessage;
    timeLastSayUpdate   = m_timePlayerMsg;
  }
  // A teammate said in the cycle before that the offside line lies at dX.
  void hearOffsideX( double dX )
  {
    m_dCommOffsideX    = dX;
    m_timeCommOffsideX = getCurrentTime( ) - 1;
  }

  // The records, by uniform number 1 to 11.
  PlayerObject &teammateRecord( int iNr )  { return Teammates[iNr - 1]; }
  PlayerObject &opponentRecord( int iNr )  { return Opponents[iNr - 1]; }
  PlayerObject &unknownPlayerRecord( int i ) { return UnknownPlayers[i]; }
  AgentObject  &agentRecord( )             { return agentObject; }
  BallObject   &ballRecord( )              { return Ball; }
  FixedObject  &flagRecord( int i )        { return Flags[i]; }
  FixedObject  &lineRecord( int i )        { return Lines[i]; }

  SoccerCommand &queuedCommand( CommandT c ) { return queuedCommands[c]; }
  const Feature &feature( FeatureT f ) const { return m_features[f]; }
  const char    *playerColor( int iNr ) const { return m_colorPlayers[iNr - 1]; }
  int            multX( ) const            { return m_iMultX; }
  int            multY( ) const            { return m_iMultY; }
};

class WorldModelFixture : public ::testing::Test
{
protected:
  ServerSettings ss;
  PlayerSettings ps;
  Formations     formations;

  WorldModelFixture( ) :
    formations( formationsFile( ).c_str( ),
                static_cast<FormationT>( ps.getInitialFormation( ) ), 0 )
  {
    makeWorldModel( );
  }

  // Builds a fresh world model from the current settings.
  void makeWorldModel( )
  {
    m_wm = std::make_unique<TestWorldModel>( &ss, &ps, &formations );
  }

  TestWorldModel &wm( ) { return *m_wm; }

  // The current time becomes (iCycle, iStopped): the last sense_body both
  // received and processed. A player number of 0 (the coach) would take
  // the current time from the see_global instead, so the agent gets one.
  void setCurrentTime( int iCycle, int iStopped = 0 )
  {
    Time time( iCycle, iStopped );
    wm( ).setReceivedSenseTime( time );
    wm( ).setProcessedSenseTime( time );
    if( wm( ).getPlayerNumber( ) == 0 )
      wm( ).setPlayerNumber( 1 );
  }

  // The last see processed was at the current time.
  void setSeeAtCurrentTime( )
  {
    wm( ).setProcessedSeeTime( wm( ).getCurrentTime( ) );
    wm( ).setReceivedSeeTime( wm( ).getCurrentTime( ) );
  }

  // The time iAge cycles before the current time (the clock running).
  Time timeAgo( int iAge )
  {
    return Time( wm( ).getCurrentTime( ).getTime( ) - iAge, 0 );
  }

  // The agent plays as obj (a teammate identifier) on side s at pos, seen
  // now, with the given global body angle and the neck along the body.
  void placeAgent( ObjectT obj, SideT s, VecPosition pos,
                   AngDeg angBody = 0.0 )
  {
    wm( ).setSide( s );
    wm( ).setAgentObjectType( obj );
    wm( ).setPlayerNumber( SoccerTypes::getIndex( obj ) + 1 );
    AgentObject &agent = wm( ).agentRecord( );
    Time now = wm( ).getCurrentTime( );
    agent.setGlobalPosition( pos, now );
    agent.setTimeLastSeen( now );
    agent.setIsKnownPlayer( true );
    agent.setBodyAngleRelToNeck( 0.0 );
    agent.setGlobalNeckAngle( angBody, now );
    agent.setGlobalBodyAngle( angBody, now );
  }

  // The ball at pos with velocity vel, last seen iAge cycles ago.
  void placeBall( VecPosition pos, int iAge = 0,
                  VecPosition vel = VecPosition( 0, 0 ) )
  {
    placeDynamic( wm( ).ballRecord( ), pos, iAge, vel );
  }

  // A teammate or opponent (by identifier) at pos, last seen iAge cycles
  // ago, known by its number, optionally seen as a goalkeeper.
  PlayerObject &placePlayer( ObjectT obj, VecPosition pos, int iAge = 0,
                             bool bGoalie = false,
                             VecPosition vel = VecPosition( 0, 0 ) )
  {
    PlayerObject &player = playerRecord( obj );
    placeDynamic( player, pos, iAge, vel );
    player.setIsKnownPlayer( true );
    player.setIsGoalie( bGoalie );
    return player;
  }

  // The record of a teammate or opponent (not the agent's own record).
  PlayerObject &playerRecord( ObjectT obj )
  {
    int iNr = SoccerTypes::getIndex( obj ) + 1;
    return SoccerTypes::isTeammate( obj ) ? wm( ).teammateRecord( iNr )
                                          : wm( ).opponentRecord( iNr );
  }

private:
  std::unique_ptr<TestWorldModel> m_wm;

  static std::string formationsFile( )
  {
    std::string strFile = std::string( KVO_SOURCE_DIR ) + "/formations.conf";
    return std::ifstream( strFile ).good( ) ? strFile : std::string( );
  }

  void placeDynamic( DynamicObject &object, VecPosition pos, int iAge,
                     VecPosition vel )
  {
    Time seen = timeAgo( iAge );
    object.setGlobalPosition( pos, seen );
    object.setGlobalPositionLastSee( pos, seen );
    object.setGlobalVelocity( vel, seen );
    object.setTimeLastSeen( seen );
  }
};

#endif
