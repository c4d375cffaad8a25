#ifndef KVO_TESTS_SKILL_TEST_FIXTURE_H
#define KVO_TESTS_SKILL_TEST_FIXTURE_H

// The skills of a BasicPlayer on the world-model fixture, called directly
// by a test, with the helpers that place the agent and the ball as seen in
// the current cycle:
//
//   class MySkillTest : public SkillTestFixture
//   {
//   protected:
//     void SetUp( ) override { newCycle( 100 ); }
//   };
//   TEST_F( MySkillTest, Something )
//   {
//     setAgent( VecPosition( 0, 0 ), 0 );        // teammate 7, left side
//     putBallRel( 0.6, 0, VecPosition( 0.5, 0 ) );  // ahead, rolling on
//     EXPECT_EQ( "(kick 20 180)", text( player.freezeBall( ) ) );
//   }
//
// makeWorldModel builds a fresh world model and links the player to it.

#include "Logger.h"
#include "SkillTestPlayer.h"
#include "WorldModelFixture.h"

#include <sstream>
#include <string>

class SkillTestFixture : public WorldModelFixture
{
protected:
  SkillTestPlayer player{ &wm( ), &ss, &ps };

  // Builds a fresh world model from the current settings, for the player
  // too.
  void makeWorldModel( )
  {
    WorldModelFixture::makeWorldModel( );
    player.linkWorldModel( &wm( ) );
  }

  // A new cycle iCycle in play on with a see processed in it: answers
  // cached in earlier cycles are stale.
  void newCycle( int iCycle )
  {
    setCurrentTime( iCycle );
    setSeeAtCurrentTime( );
    wm( ).setPlayMode( PM_PLAY_ON );
  }

  // The agent as obj of the left side at pos with the given body angle (the
  // neck along it) and velocity, seen now.
  void setAgent( VecPosition pos, AngDeg angBody,
                 VecPosition vel = VecPosition( 0, 0 ),
                 ObjectT obj = OBJECT_TEAMMATE_7 )
  {
    placeAgent( obj, SIDE_LEFT, pos, angBody );
    wm( ).agentRecord( ).setGlobalVelocity( vel, wm( ).getCurrentTime( ) );
  }

  // The ball at pos with vel, seen now, its relative position consistent
  // with the agent's neck.
  void putBall( VecPosition pos, VecPosition vel = VecPosition( 0, 0 ) )
  {
    placeBall( pos, 0, vel );
    wm( ).ballRecord( ).setRelativePosition( seenFromNeck( pos ),
                                             wm( ).getCurrentTime( ) );
  }

  // The ball dDist from the agent at ang relative to the body, with vel.
  void putBallRel( double dDist, AngDeg ang,
                   VecPosition vel = VecPosition( 0, 0 ) )
  {
    putBall( wm( ).getAgentGlobalPosition( ) +
               VecPosition( dDist, wm( ).getAgentGlobalBodyAngle( ) + ang,
                            POLAR ),
             vel );
  }

  // An opponent at pos, seen now, known by its number, its relative
  // position consistent with the agent's neck.
  void putOpponent( ObjectT obj, VecPosition pos, bool bGoalie = false )
  {
    placePlayer( obj, pos, 0, bGoalie );
    playerRecord( obj ).setRelativePosition( seenFromNeck( pos ),
                                             wm( ).getCurrentTime( ) );
  }

  // The text that the server receives for soc.
  std::string text( SoccerCommand soc )
  {
    char str[ MAX_COMMAND_STR ] = { };
    soc.getCommandString( str, &ss );
    return str;
  }

  // The log writes into a string that nobody reads.
  static void quietLog( )
  {
    static std::ostringstream osQuiet;
    Log.setOutputStream( osQuiet );
  }

private:
  // The position pos relative to the agent, in the frame of its neck.
  VecPosition seenFromNeck( VecPosition pos )
  {
    VecPosition rel = pos - wm( ).getAgentGlobalPosition( );
    rel.rotate( -wm( ).getAgentGlobalNeckAngle( ) );
    return rel;
  }
};

#endif
