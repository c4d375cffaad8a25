#ifndef KVO_TESTS_LOOPBACK_PLAYER_FIXTURE_H
#define KVO_TESTS_LOOPBACK_PLAYER_FIXTURE_H

// A Player on the world-model fixture, its command queue sending to a
// loopback socket, with the helpers that place the ball and other players
// as seen by the agent. The formations are set up first, then the player is
// started (it reads its place in the formation and sends its init message):
//
//   class MyTest : public LoopbackPlayerFixture
//   {
//   protected:
//     MyTest( )
//     {
//       formations.setFormation( FT_INITIAL );
//       startPlayer( );
//     }
//   };
//
// FieldPlayerFixture.h builds a whole decision cycle on it.

#include "ActHandler.h"
#include "Connection.h"
#include "LoopbackServer.h"
#include "Player.h"
#include "WorldModelFixture.h"

#include <memory>

// A Player with the skills that tests call or build their expectations
// from made public.
class DecisionTestPlayer : public Player
{
public:
  using Player::Player;
  using BasicPlayer::alignNeckWithBody;
  using BasicPlayer::catchBall;
  using BasicPlayer::clearBall;
  using BasicPlayer::defendGoalLine;
  using BasicPlayer::getMarkingPosition;
  using BasicPlayer::holdBall;
  using BasicPlayer::intercept;
  using BasicPlayer::interceptMidfielder;
  using BasicPlayer::kickTo;
  using BasicPlayer::mark;
  using BasicPlayer::moveToPos;
  using BasicPlayer::moveToPosAlongLine;
  using BasicPlayer::scanFieldWithBody;
  using BasicPlayer::searchBall;
  using BasicPlayer::shakeBody;
  using BasicPlayer::tackle;
  using BasicPlayer::teleportToPos;
  using BasicPlayer::turnBodyToObject;
  using BasicPlayer::turnBodyToPoint;
  using BasicPlayer::turnNeckToObject;
  using BasicPlayer::turnNeckToPoint;

  void linkVisualSystem( WorldModel *wm, ActHandler *act, Formations *fs )
  {
    m_visualSystem.init( wm, act, this, fs );
  }
};

class LoopbackPlayerFixture : public WorldModelFixture
{
protected:
  LoopbackServer                      server;
  Connection                          connection;
  std::unique_ptr<ActHandler>         act;
  std::unique_ptr<DecisionTestPlayer> player;

  LoopbackPlayerFixture( ) :
    connection( "127.0.0.1", server.port( ), WorldModel::MAX_MSG )
  {
    ss.setSimulatorStep( 1 );   // the init message waits two steps
  }

  // The queue and the player on the current settings and formations.
  void startPlayer( )
  {
    act    = std::make_unique<ActHandler>( &connection, &wm( ), &ss );
    player = std::make_unique<DecisionTestPlayer>(
      act.get( ), &wm( ), &ss, &ps, &formations, "KVO", 9.3, -1 );
  }

  // The ball at pos, seen iAge cycles ago, its relative position
  // consistent with the agent's.
  void placeSeenBall( VecPosition pos, int iAge = 0,
                      VecPosition vel = VecPosition( 0, 0 ) )
  {
    placeBall( pos, iAge, vel );
    VecPosition posRel = pos - wm( ).getAgentGlobalPosition( );
    posRel.rotate( -wm( ).getAgentGlobalNeckAngle( ) );
    wm( ).ballRecord( ).setRelativePosition( posRel, timeAgo( iAge ) );
  }

  // A player at pos seen iAge cycles ago, its relative position consistent
  // with the agent's.
  void placeSeenPlayer( ObjectT obj, VecPosition pos, int iAge = 0,
                        bool bGoalie = false )
  {
    placePlayer( obj, pos, iAge, bGoalie );
    VecPosition posRel = pos - wm( ).getAgentGlobalPosition( );
    posRel.rotate( -wm( ).getAgentGlobalNeckAngle( ) );
    playerRecord( obj ).setRelativePosition( posRel, timeAgo( iAge ) );
  }

  void setStamina( double dStamina )
  {
    Stamina sta = wm( ).getAgentStamina( );
    sta.setStamina( dStamina );
    wm( ).agentRecord( ).setStamina( sta );
  }

  double recoveryThreshold( ) const
  {
    return ss.getRecoverDecThr( ) * ss.getStaminaMax( );
  }
};

#endif
