#ifndef KVO_TESTS_COACH_HARNESS_H
#define KVO_TESTS_COACH_HARNESS_H

// A coach wired to a fake server on the loopback interface: the tests feed
// server messages to the listener's dispatch by hand and read what the
// coach sent from the fake server's socket.

#include "ActHandler.h"
#include "BasicCoach.h"
#include "Connection.h"
#include "Formations.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A UDP socket bound to a free loopback port.
class FakeServer
{
  int m_fd = -1;
  int m_iPort = 0;

public:
  FakeServer( )
  {
    m_fd = socket( AF_INET, SOCK_DGRAM, 0 );
    sockaddr_in addr;
    std::memset( &addr, 0, sizeof( addr ) );
    addr.sin_family      = AF_INET;
    addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    addr.sin_port        = 0;
    if( m_fd >= 0 &&
        bind( m_fd, reinterpret_cast<sockaddr *>( &addr ), sizeof( addr ) ) == 0 )
    {
      socklen_t iLength = sizeof( addr );
      getsockname( m_fd, reinterpret_cast<sockaddr *>( &addr ), &iLength );
      m_iPort = ntohs( addr.sin_port );
    }
  }
  ~FakeServer( )
  {
    if( m_fd >= 0 )
      close( m_fd );
  }
  FakeServer( const FakeServer & ) = delete;
  FakeServer &operator=( const FakeServer & ) = delete;

  int port( ) const { return m_iPort; }

  // The next datagram; empty when none arrives within a generous bound
  // (a safety net against a hang, not a measured time).
  std::string receive( int iMs = 5000 )
  {
    pollfd pfd = { m_fd, POLLIN, 0 };
    if( poll( &pfd, 1, iMs ) <= 0 )
      return std::string( );
    char buf[8192];
    const ssize_t n = recv( m_fd, buf, sizeof( buf ) - 1, 0 );
    if( n <= 0 )
      return std::string( );
    buf[n] = '\0';
    return std::string( buf );
  }

  // Every datagram waiting now.
  std::vector<std::string> receiveWaiting( )
  {
    std::vector<std::string> texts;
    for( std::string str = receive( 0 ); !str.empty( ); str = receive( 0 ) )
      texts.push_back( str );
    return texts;
  }
};

// The type statistics of a coach run; the tests reset it per test.
extern HeteroPlayerSelection sel;

class CoachHarness : public ::testing::Test
{
protected:
  ServerSettings                ss;
  PlayerSettings                ps;
  Formations                    formations;
  WorldModel                    wm;
  FakeServer                    server;
  Connection                    connection;
  std::unique_ptr<ActHandler>   act;
  std::unique_ptr<SenseHandler> sense;
  std::unique_ptr<BasicCoach>   coach;
  std::string                   strInit;

  static constexpr const char *TEAM = "Kvo_Test";

  CoachHarness( ) :
    formations( KVO_SOURCE_DIR "/coach-formations.conf", FT_INITIAL, 0 ),
    wm( &ss, &ps, &formations ),
    connection( "127.0.0.1", server.port( ), 4096 )
  {
    sel = HeteroPlayerSelection( );
    ss.setSimulatorStep( 1 );  // the one-off texts wait one step
    act   = std::make_unique<ActHandler>( &connection, &wm, &ss );
    sense = std::make_unique<SenseHandler>( &connection, &wm, &ss, &ps );
    coach = std::make_unique<BasicCoach>( act.get( ), &wm, &ss, TEAM, 9.3,
                                          false );
    strInit = server.receive( );
    feed( "(init l ok)" );
  }

  ~CoachHarness( ) override
  {
    coach.reset( );
    sense.reset( );
    act.reset( );
  }

  bool feed( const std::string &str )
  {
    std::vector<char> buf( str.begin( ), str.end( ) );
    buf.push_back( '\0' );
    return sense->analyzeMessage( buf.data( ) );
  }

  // A global view of the given cycle in which all eleven teammates are
  // seen. As the server sends one every cycle, the views of the cycles
  // after the last one come first: the coach's clock never jumps ahead.
  void globalView( int iCycle )
  {
    const int iLast = wm.getCurrentCycle( );
    for( int c = iLast >= 0 ? iLast + 1 : iCycle; c < iCycle; c++ )
      feed( globalViewText( c ) );
    feed( globalViewText( iCycle ) );
  }

  static std::string globalViewText( int iCycle )
  {
    std::string str = "(see_global " + std::to_string( iCycle ) +
                      " ((b) 0 0 0 0)";
    for( int i = 1; i <= 11; i++ )
      str += " ((p \"" + std::string( TEAM ) + "\" " + std::to_string( i ) +
             ") " + std::to_string( -i ) + " 5 0 0 0 0)";
    return str + ")";
  }

  void playMode( int iCycle, const std::string &strMode )
  {
    feed( "(hear " + std::to_string( iCycle ) + " referee " + strMode + ")" );
  }

  // Seven player types; type i gets dash power rate rates[i] and decay
  // decays[i], the other values the defaults.
  void setTypes( const std::vector<double> &rates,
                 const std::vector<double> &decays )
  {
    for( int i = 0; i < 7; i++ )
      wm.processNewHeteroPlayer( i, 1.2, 45, decays[i], 5, rates[i], 0.3,
                                 0.7, 0.1, 0, 1.0, 0.6 );
  }
};

// The coach's world model with its protected state reachable by a test.
class CoachWorldModel : public WorldModel
{
public:
  using WorldModel::WorldModel;

  void setSenseTime( Time time )
  {
    timeLastSenseMessage     = time;
    timeLastRecvSenseMessage = time;
  }
  AgentObject  &agentRecord( )             { return agentObject; }
  BallObject   &ballRecord( )              { return Ball; }
  PlayerObject &opponentRecord( int iNr )  { return Opponents[iNr - 1]; }
  void          processSense( const char *strSense )
  {
    std::snprintf( strLastSenseMessage, MAX_MSG, "%s", strSense );
    processLastSenseMessage( );
  }

  DecideType lastDecision( ) const       { return lastDecideZOREL; }
  int        lastDribbleCycle( ) const   { return iLastJRXDribbleCycle; }
  int        lastDecisionCycle( ) const  { return iLastDecideZORELCycle; }
  double     staminaCurrent( ) const     { return dStaminaCurrent; }
};

// A coach's world model without a server: the agent (a player number, so
// that the time follows the body sense) and the ball are placed by hand.
class CoachWorldModelFixture : public ::testing::Test
{
protected:
  ServerSettings  ss;
  PlayerSettings  ps;
  Formations      formations;
  CoachWorldModel wm;

  CoachWorldModelFixture( ) :
    formations( KVO_SOURCE_DIR "/coach-formations.conf", FT_INITIAL, 5 ),
    wm( &ss, &ps, &formations )
  {
    setTime( 100 );
    wm.setSide( SIDE_LEFT );
    wm.setAgentObjectType( OBJECT_TEAMMATE_6 );
    wm.setPlayerNumber( 6 );
    wm.setPlayMode( PM_PLAY_ON );
    placeAgent( VecPosition( 0, 0 ), 0 );
  }

  void setTime( int iCycle, int iStopped = 0 )
  {
    wm.setSenseTime( Time( iCycle, iStopped ) );
  }

  void placeAgent( VecPosition pos, AngDeg angBody )
  {
    AgentObject &agent = wm.agentRecord( );
    const Time   now   = wm.getCurrentTime( );
    agent.setGlobalPosition( pos, now );
    agent.setTimeLastSeen( now );
    agent.setBodyAngleRelToNeck( 0.0 );
    agent.setGlobalNeckAngle( angBody, now );
    agent.setGlobalBodyAngle( angBody, now );
  }

  // The ball at pos, last seen iAge cycles ago (confidence 1 - iAge / 100).
  void placeBall( VecPosition pos, int iAge = 0 )
  {
    const Time seen( wm.getCurrentTime( ).getTime( ) - iAge, 0 );
    BallObject &ball = wm.ballRecord( );
    ball.setGlobalPosition( pos, seen );
    ball.setGlobalPositionLastSee( pos, seen );
    ball.setGlobalVelocity( VecPosition( 0, 0 ), seen );
    ball.setTimeLastSeen( seen );
  }

  void placeOpponent( int iNr, VecPosition pos, int iAge = 0 )
  {
    const Time seen( wm.getCurrentTime( ).getTime( ) - iAge, 0 );
    PlayerObject &player = wm.opponentRecord( iNr );
    player.setGlobalPosition( pos, seen );
    player.setGlobalPositionLastSee( pos, seen );
    player.setGlobalVelocity( VecPosition( 0, 0 ), seen );
    player.setTimeLastSeen( seen );
    player.setIsKnownPlayer( true );
  }
};

#endif
