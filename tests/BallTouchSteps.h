#ifndef KVO_TESTS_BALL_TOUCH_STEPS_H
#define KVO_TESTS_BALL_TOUCH_STEPS_H

// Steps that make a test's world model (WorldModelFixture) note touches of
// the ball the way its update does, for the tests of the decisions that
// read them:
//
//   kvo_test::senseConfirmedCommand( wm( ), SoccerCommand( CMD_KICK, 50, 0 ) );
//   placePlayer( OBJECT_TEAMMATE_4, posKick + VecPosition( 0.3, 0 ) );
//   kvo_test::seeBallKickedAlong( wm( ), ss, { posKick, posKick + vel } );

#include "WorldModelFixture.h"

#include <vector>

namespace kvo_test
{
// The sense_body of the current cycle confirms soc, sent in the cycle
// before, and the model reckons the agent and the ball from it.
inline void senseConfirmedCommand( TestWorldModel &wm, SoccerCommand soc )
{
  soc.time                            = wm.getCurrentTime( ) - 1;
  wm.queuedCommand( soc.commandType ) = soc;
  wm.setNrOfCommands( soc.commandType,
                      wm.getNrOfCommands( soc.commandType ) + 1 );
  wm.updateAgentAndBallAfterSense( );
}

// Sees of the cycles before the current one: the ball lying at posPath[0]
// is kicked there, rolls in one cycle to posPath[1], is kicked there again,
// and so on; it is seen at the last point in the cycle before this one.
// Each kick goes to the player standing next to its point (it must differ
// in direction from the one before). The see time is then the current
// time again.
inline void seeBallKickedAlong( TestWorldModel &wm, const ServerSettings &ss,
                                const std::vector<VecPosition> &posPath )
{
  const Time now    = wm.getCurrentTime( );
  const int  iKicks = static_cast<int>( posPath.size( ) ) - 1;
  wm.setProcessedSeeTime( now - iKicks - 1 );
  wm.updateBallTouchAfterSee( posPath[0], VecPosition( 0, 0 ) );
  for( int i = 1; i <= iKicks; i++ )
  {
    wm.setProcessedSeeTime( now - iKicks - 1 + i );
    wm.updateBallTouchAfterSee( posPath[i], ( posPath[i] - posPath[i - 1] ) *
                                              ss.getBallDecay( ) );
  }
  wm.setProcessedSeeTime( now );
}
}

#endif
