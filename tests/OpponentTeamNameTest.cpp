// Players in a see message go to the teammates only when their team name is
// the agent's whole team name: an opponent team whose name begins with ours
// (the match runner's default pair "KVO" and "KVO2") must stay the opponent.
// Taking it for our own team made every "KVO" player see the opponents as
// teammates, and the team named like a longer copy of the other won.

#include "CaseNames.h"
#include "WorldModelFixture.h"

#include <cstring>
#include <ostream>
#include <string>

namespace
{
  struct TeamNameCase
  {
    const char *strOwnTeam;
    const char *strSeenName;   // the player's name in the see message
    SideT       side;
    ObjectT     objSeen;       // the record that the sighting fills
    ObjectT     objNotSeen;    // the record of the other team, same number
  };

  const TeamNameCase TEAM_NAME_CASES[] =
  {
    { "KVO",  "(p \"KVO2\" 3)", SIDE_LEFT,  OBJECT_OPPONENT_3, OBJECT_TEAMMATE_3 },
    { "KVO",  "(p \"KVO2\" 3)", SIDE_RIGHT, OBJECT_OPPONENT_3, OBJECT_TEAMMATE_3 },
    { "KVO",  "(p KVO2 3)",     SIDE_RIGHT, OBJECT_OPPONENT_3, OBJECT_TEAMMATE_3 },
    { "KVO",  "(p \"KVO\" 3)",  SIDE_RIGHT, OBJECT_TEAMMATE_3, OBJECT_OPPONENT_3 },
    { "KVO2", "(p \"KVO\" 3)",  SIDE_LEFT,  OBJECT_OPPONENT_3, OBJECT_TEAMMATE_3 },
    { "KVO2", "(p \"KVO2\" 3)", SIDE_LEFT,  OBJECT_TEAMMATE_3, OBJECT_OPPONENT_3 },
  };

  void PrintTo( const TeamNameCase &c, std::ostream *os )
  {
    *os << c.strOwnTeam << ( c.side == SIDE_LEFT ? " (left)" : " (right)" )
        << " sees " << c.strSeenName;
  }

  class OpponentTeamNameTest :
    public WorldModelFixture,
    public ::testing::WithParamInterface<TeamNameCase>
  {
  protected:
    // The agent (number 5) at the centre spot facing along its x axis, a
    // see at cycle 100 with one player 10 m straight ahead.
    void seePlayer( const TeamNameCase &c )
    {
      wm( ).setTeamName( c.strOwnTeam );
      setCurrentTime( 100 );
      placeAgent( OBJECT_TEAMMATE_5, c.side, VecPosition( 0, 0 ) );
      setSeeAtCurrentTime( );
      const std::string str =
        std::string( "(see 100 (" ) + c.strSeenName + " 10 0))";
      std::memset( wm( ).strLastSeeMessage, 0, WorldModel::MAX_MSG );
      std::strncpy( wm( ).strLastSeeMessage, str.c_str( ),
                    WorldModel::MAX_MSG - 1 );
      wm( ).processLastSeeMessage( );
    }
  };
}

TEST_P( OpponentTeamNameTest, SightingGoesToTheTeamOfTheWholeName )
{
  const TeamNameCase &c = GetParam( );
  seePlayer( c );
  const Time now = wm( ).getCurrentTime( );
  EXPECT_EQ( now, wm( ).getTimeLastSeen( c.objSeen ) ) << c.strSeenName;
  EXPECT_NE( now, wm( ).getTimeLastSeen( c.objNotSeen ) ) << c.strSeenName;
  EXPECT_NEAR( 10.0, playerRecord( c.objSeen ).getRelativeDistance( ), 1e-9 );
}

INSTANTIATE_TEST_SUITE_P( Names, OpponentTeamNameTest,
                          ::testing::ValuesIn( TEAM_NAME_CASES ),
                          IndexedCaseName( ) );
