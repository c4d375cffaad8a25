#ifndef KVO_TESTS_FIELD_PLAYER_FIXTURE_H
#define KVO_TESTS_FIELD_PLAYER_FIXTURE_H

// A field player on the world-model fixture, with its command queue sending
// to a loopback socket, so that a test can run a decision and look at what
// it queued:
//
//   class MyTest : public FieldPlayerFixture { };
//   TEST_F( MyTest, Something )
//   {
//     newCycle( 9, VecPosition( 10, 0 ) );         // shirt 9, play on
//     placeSeenBall( VecPosition( 12, 0 ) );
//     const SoccerCommand soc = player->brevo5( );
//     const Queued q = sendQueue( );               // what went out
//   }

#include "LoopbackPlayerFixture.h"

#include <string>

class FieldPlayerFixture : public LoopbackPlayerFixture
{
protected:
  // What one send of the queue carried.
  struct Queued
  {
    std::string   strDatagram;
    SoccerCommand socPrimary;
    SoccerCommand socNeck;
    SoccerCommand socView;
  };

  int iCycle = 100;

  FieldPlayerFixture( )
  {
    startPlayer( );
    server.receive( );          // the init message
    player->linkVisualSystem( &wm( ), act.get( ), &formations );
    Player::pmLastDeadBall         = PM_ILLEGAL;
    Player::pmCurrentDeadBall      = PM_ILLEGAL;
    Player::iTimeLastDeadBall      = 0;
    Player::iTimeLastDeadBallBegin = 0;
  }

  // A new cycle (20 cycles on, so that older records lose their
  // confidence) in play mode pm with a see processed in it: the agent is
  // shirt iNr at pos with body ang, full stamina, no tackle ban, an empty
  // queue.
  void newCycle( int iNr, VecPosition pos, AngDeg ang = 0,
                 PlayModeT pm = PM_PLAY_ON, int iStep = 20 )
  {
    iCycle += iStep;
    setCycle( iCycle );
    wm( ).setPlayMode( pm );
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ), SIDE_LEFT,
                pos, ang );
    formations.setPlayerInFormation( iNr - 1 );
    wm( ).agentRecord( ).setTackleExpires( 0 );
    setStamina( ss.getStaminaMax( ) );
    act->emptyQueue( );
  }

  // The current time becomes iCycle with a see processed in it.
  void setCycle( int iNewCycle )
  {
    iCycle = iNewCycle;
    setCurrentTime( iCycle );
    setSeeAtCurrentTime( );
  }

  // Sends the queue and returns what went out (primary, neck turn and view
  // change, CMD_ILLEGAL where none went); the sent commands then count as
  // performed.
  Queued sendQueue( )
  {
    Queued q;
    q.socPrimary = act->getPrimaryCommand( );
    for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
      wm( ).queuedCommand( static_cast<CommandT>( i ) ) = SoccerCommand( );
    if( act->isQueueEmpty( ) || !act->sendCommands( ) )
      return q;
    q.strDatagram = server.receive( );
    q.socNeck = wm( ).queuedCommand( CMD_TURNNECK );
    q.socView = wm( ).queuedCommand( CMD_CHANGEVIEW );
    for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
      wm( ).queuedCommand( static_cast<CommandT>( i ) ).time = Time( -1, 0 );
    return q;
  }
};

// Type and numbers of two commands agree.
inline void expectSameCommand( const SoccerCommand &expected,
                               const SoccerCommand &actual,
                               const std::string &strWhat = "" )
{
  EXPECT_EQ( expected.commandType, actual.commandType ) << strWhat;
  if( expected.commandType != actual.commandType )
    return;
  switch( expected.commandType )
  {
    case CMD_MOVE:
      EXPECT_DOUBLE_EQ( expected.dX, actual.dX ) << strWhat;
      EXPECT_DOUBLE_EQ( expected.dY, actual.dY ) << strWhat;
      break;
    case CMD_CHANGEVIEW:
      EXPECT_EQ( expected.va, actual.va ) << strWhat;
      EXPECT_EQ( expected.vq, actual.vq ) << strWhat;
      break;
    case CMD_ILLEGAL:
      break;
    default:
      EXPECT_NEAR( expected.dPower, actual.dPower, 1e-9 ) << strWhat;
      EXPECT_NEAR( expected.dAngle, actual.dAngle, 1e-9 ) << strWhat;
      break;
  }
}

#endif
