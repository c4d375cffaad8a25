// Player identification and ghost removal: the highest identity of a player
// seen without a number, the mapping of such sightings onto the player
// records, and the forgetting or moving of objects that should have been
// seen but were not.

#include "WorldModelFixture.h"

#include <cmath>
#include <string>

namespace
{
  // Deriving from WorldModel gives the tests a way to the unknown-player counter without a public
  // accessor. The struct is never instantiated; it just hands out a pointer to the member.
  struct IdentificationState : WorldModel
  {
    static int WorldModel::*nrUnknownPlayers( )
    {
      // The member has to be named through the derived class for protected access to be allowed.
      // The pointer still has the type int WorldModel::*, so it can be applied to the fixture's
      // plain WorldModel.
      return &IdentificationState::iNrUnknownPlayers;
    }
  };

  const double EPS = 1e-6;
}

// Fixture for sightings without a number: seeUnknown( ) stores them as the see parser's results,
// mapNow( ) spreads them over the player records, and isSeenNow( ) tells which record took one.
// The agent is teammate 9 at the origin, so a player straight ahead at relative distance d lies at
// global (d, 0).
class PlayerIdentificationTest : public WorldModelFixture
{
protected:
  // Also called by hand after makeWorldModel( ), so that one test can run several cases, each from
  // a fresh model. The time is set first because the agent and the see are stamped with it.
  void SetUp( ) override
  {
    setCurrentTime( 100 );
    wm( ).setPlayMode( PM_PLAY_ON );
    wm( ).setTeamName( "Us" );
    placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( 0, 0 ) );
    setSeeAtCurrentTime( );
  }

  // Returns a reference into the world model, so that seeUnknown( ) can count up the same counter
  // that the mapping reads and sets back to 0.
  int &nrUnknown( ) { return wm( ).*IdentificationState::nrUnknownPlayers( ); }

  // A player seen now without a number at relative distance and direction.
  void seeUnknown( ObjectT type, double dDist, AngDeg ang )
  {
    // The counter is the index of the next free record, so it is raised last, after the record is
    // filled. Assigning a fresh PlayerObject first clears what an earlier sighting left there.
    PlayerObject &record = wm( ).unknownPlayerRecord( nrUnknown( ) );
    record = PlayerObject( );
    const Time now = wm( ).getCurrentTime( );
    record.setType( type );
    record.setRelativePosition( dDist, ang, now );
    record.setTimeLastSeen( now );
    record.setIsKnownPlayer( false );
    nrUnknown( )++;
  }

  // Passes the current time, the same one seeUnknown( ) stamps on its sightings.
  void mapNow( ) { wm( ).mapUnknownPlayers( wm( ).getCurrentTime( ) ); }

  // Compares the time last seen, not the time of the global position: ghost removal can renew the
  // latter for a player that was not seen.
  bool isSeenNow( ObjectT o )
  {
    return wm( ).getTimeLastSeen( o ) == wm( ).getCurrentTime( );
  }

  // The number of opponent records that hold a sighting of this see.
  int nrOpponentsSeenNow( )
  {
    // Counts over all eleven opponent records, so a test can tell a dropped sighting (0) from one
    // that was placed, wherever it went.
    int n = 0;
    for( int i = 0; i < 11; i++ )
      n += isSeenNow( SoccerTypes::getOpponentObjectFromIndex( i ) ) ? 1 : 0;
    return n;
  }
};

// ------------------------------------------------------ range maximum

TEST_F( PlayerIdentificationTest, RangeMaximumTable )
{
  // strRest is the see text after the unnumbered player. The bound follows by stepping down from
  // the next numbered player, one identity per unnumbered one, skipping the agent. For an
  // unnumbered teammate followed by teammate 6 with agent 5: 5 is skipped, the one between takes
  // 4, and 3 is left.
  struct
  {
    const char *strRest;
    SideT       side;
    ObjectT     objAgent;
    ObjectT     objExpected;
  } cases[] = {
    // only opponent 3 follows: it can be opponent 2 at most
    { " ((p \"Them\" 3) 20 10))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_OPPONENT_2 },
    // nobody follows: the last identity the server lists
    { ")", SIDE_LEFT, OBJECT_TEAMMATE_5, OBJECT_OPPONENT_11 },
    { ")", SIDE_RIGHT, OBJECT_TEAMMATE_5, OBJECT_TEAMMATE_11 },
    { " ((p \"Them\") 30 0))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_OPPONENT_10 },
    { " ((p \"Us\" 7) 10 0) ((f c) 5 0))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_TEAMMATE_6 },
    // the agent never appears in its own see
    { " ((p \"Us\" 6) 10 0))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_TEAMMATE_4 },
    { " ((p \"Us\") 10 0) ((p \"Us\" 6) 12 0))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_TEAMMATE_3 },
    // an unnumbered teammate before an opponent: any teammate below 11
    { " ((p \"Us\") 10 0) ((p \"Them\" 2) 12 0))", SIDE_LEFT,
      OBJECT_TEAMMATE_5, OBJECT_TEAMMATE_10 },
    // players of unknown team each take one identity
    { " ((p) 50 0) ((P) 1 170))", SIDE_LEFT, OBJECT_TEAMMATE_5,
      OBJECT_OPPONENT_9 },
    { " ((b) 3 0) ((p \"Them\" 3 goalie) 20 10) ((f r t) 40 5))", SIDE_LEFT,
      OBJECT_TEAMMATE_5, OBJECT_OPPONENT_2 },
    // on the right side the opponents come first: stepping down from the
    // first opponent gives the eleventh teammate
    { " ((p \"Them\" 1) 20 10))", SIDE_RIGHT, OBJECT_TEAMMATE_5,
      OBJECT_TEAMMATE_11 },
  };
  for( const auto &c : cases )
  {
    // The side decides which team is listed first and the agent's identity is the one skipped, so
    // both must be set before the call.
    wm( ).setSide( c.side );
    wm( ).setAgentObjectType( c.objAgent );
    EXPECT_EQ( c.objExpected,
               wm( ).getMaxRangeUnknownPlayer( OBJECT_TEAMMATE_1, c.strRest ) )
      << c.strRest;
  }
  // The last case left the side at right, where an empty rest gives teammate 11; the two checks
  // below expect the order of the left side.
  wm( ).setSide( SIDE_LEFT );
  EXPECT_EQ( OBJECT_OPPONENT_11,
             wm( ).getMaxRangeUnknownPlayer( OBJECT_TEAMMATE_1, nullptr ) );
  // a cut message ends the list where it ends
  EXPECT_EQ( OBJECT_OPPONENT_2,
             wm( ).getMaxRangeUnknownPlayer( OBJECT_TEAMMATE_1,
                                             " ((p \"Them\" 3) 20 10) ((p" ) );
}

// ---------------------------------------------------------------- mapping

TEST_F( PlayerIdentificationTest, MappingDistancesForAKnownTeammate )
{
  // player_dist_tolerance 7.5; the travel range is 1.2 per cycle unseen,
  // plus 2
  struct { int iAge; double d; bool bMapped; } cases[] = {
    { 1, 1.5, true }, { 1, 4.0, false }, { 3, 5.5, true }, { 3, 5.7, false },
    { 5, 7.0, true }, { 5, 7.6, false },
  };
  // The limit is the smaller of the travel range and the tolerance. Age 1 gives 1.2 + 2 = 3.2, so
  // 1.5 maps and 4.0 does not; age 3 gives 5.6, between 5.5 and 5.7; age 5 would give 8.0, but 7.5
  // caps it, so 7.6 fails.
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), c.iAge );
    seeUnknown( OBJECT_TEAMMATE_UNKNOWN, 20 + c.d, 0 );
    mapNow( );
    EXPECT_EQ( 0, nrUnknown( ) );
    // A sighting that fits no record goes to the first empty place of its team, here teammate 1.
    const ObjectT objPlace = c.bMapped ? OBJECT_TEAMMATE_7 : OBJECT_TEAMMATE_1;
    EXPECT_TRUE( isSeenNow( objPlace ) ) << c.iAge << " " << c.d;
    EXPECT_NEAR( 20 + c.d, wm( ).getRelativeDistance( objPlace ), EPS );
    // Mapping does not make the number certain: the record stays marked as not known, while its
    // type becomes that of its place instead of the unknown type.
    EXPECT_FALSE( wm( ).isKnownPlayer( objPlace ) );
    EXPECT_EQ( objPlace, playerRecord( objPlace ).getType( ) );
    if( !c.bMapped )
    {
      // A failed mapping must leave the old record alone, with the time it was last seen.
      EXPECT_EQ( timeAgo( c.iAge ), wm( ).getTimeLastSeen( OBJECT_TEAMMATE_7 ) );
    }
  }
}

TEST_F( PlayerIdentificationTest, CandidatesMustBeConfidentUnseenAndOfTheTeam )
{
  // seen in this see already: no candidate
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), 0 );
  // The sighting is just 1 away from teammate 7, so distance alone would not rule it out; what
  // does is that the record already holds a sighting of this see.
  seeUnknown( OBJECT_TEAMMATE_UNKNOWN, 21, 0 );
  mapNow( );
  EXPECT_TRUE( isSeenNow( OBJECT_TEAMMATE_1 ) );
  EXPECT_NEAR( 20.0, wm( ).getGlobalPosition( OBJECT_TEAMMATE_7 ).getX( ), EPS );

  // not confident (13 cycles unseen: 0.87 < 0.88): no candidate
  makeWorldModel( );
  SetUp( );
  // Thirteen unseen cycles would give a wide travel range, so the 1 between record and sighting is
  // no obstacle and the confidence alone decides.
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), 13 );
  seeUnknown( OBJECT_TEAMMATE_UNKNOWN, 21, 0 );
  mapNow( );
  EXPECT_TRUE( isSeenNow( OBJECT_TEAMMATE_1 ) );
  EXPECT_FALSE( isSeenNow( OBJECT_TEAMMATE_7 ) );

  // an opponent is never mapped onto a teammate
  makeWorldModel( );
  SetUp( );
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), 1 );
  seeUnknown( OBJECT_OPPONENT_UNKNOWN, 21, 0 );
  mapNow( );
  EXPECT_TRUE( isSeenNow( OBJECT_OPPONENT_1 ) );
  EXPECT_FALSE( isSeenNow( OBJECT_TEAMMATE_7 ) );

  // a player of unknown team tries both teams
  makeWorldModel( );
  SetUp( );
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), 1 );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 30, 0 ), 1 );
  // At 29 the sighting is 1 from opponent 4 but 9 from teammate 7, beyond the 3.2 allowed after
  // one cycle, so the opponent's record takes it.
  seeUnknown( OBJECT_PLAYER_UNKNOWN, 29, 0 );
  mapNow( );
  EXPECT_TRUE( isSeenNow( OBJECT_OPPONENT_4 ) );
  EXPECT_FALSE( isSeenNow( OBJECT_TEAMMATE_7 ) );
}

TEST_F( PlayerIdentificationTest, OneRecordTakesOneSightingPerSee )
{
  placePlayer( OBJECT_TEAMMATE_7, VecPosition( 20, 0 ), 1 );
  // Occupies place 1 without competing: it is some 70 away from both sightings, far out of range.
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -50, 0 ), 1 );
  // Both sightings are within the 3.2 allowed for teammate 7 (0.5 and 1.0 away). Once the first is
  // mapped, the record counts as seen now and is closed to the second.
  seeUnknown( OBJECT_TEAMMATE_UNKNOWN, 20.5, 0 );
  seeUnknown( OBJECT_TEAMMATE_UNKNOWN, 21.0, 0 );
  mapNow( );
  EXPECT_NEAR( 20.5, wm( ).getRelativeDistance( OBJECT_TEAMMATE_7 ), EPS );
  // the second goes to the first empty place (1 is taken, 9 is the agent)
  EXPECT_TRUE( isSeenNow( OBJECT_TEAMMATE_2 ) );
  EXPECT_NEAR( 21.0, wm( ).getRelativeDistance( OBJECT_TEAMMATE_2 ), EPS );
  EXPECT_EQ( 0, nrUnknown( ) );
}

TEST_F( PlayerIdentificationTest, PlayerOfUnknownTeam )
{
  // A player of unknown team that fits no record is either placed as a new opponent or dropped.
  // With opponent 4 at 40, a sighting at 49 is 9 away: too far to be mapped, too near to be surely
  // someone else, so it is dropped. At 52 it is 12 away and becomes a new opponent.
  struct
  {
    const char *strName;
    int         iCycle;
    bool        bCandidate;      // opponent 4 at (40, 0), seen 1 cycle ago
    double      dDist;           // of the sighting, straight ahead
    bool        bPlaced;
  } cases[] = {
    { "closer than visible_distance", 100, false, 2.5, true },
    { "far, no candidate", 100, false, 45.0, false },
    { "far, no candidate, late in the game", 5000, false, 45.0, false },
    { "far, within 10 of the travel range", 100, true, 49.0, false },
    { "far, beyond 10 of the travel range", 100, true, 52.0, true },
  };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    // SetUp( ) has stamped the agent and the see with cycle 100. Both are set again after the
    // change of time, or they would be 4900 cycles old in the late case.
    setCurrentTime( c.iCycle );
    placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( 0, 0 ) );
    setSeeAtCurrentTime( );
    if( c.bCandidate )
      placePlayer( OBJECT_OPPONENT_4, VecPosition( 40, 0 ), 1 );
    seeUnknown( OBJECT_PLAYER_UNKNOWN, c.dDist, 0 );
    mapNow( );
    EXPECT_EQ( c.bPlaced ? 1 : 0, nrOpponentsSeenNow( ) ) << c.strName;
    if( c.bPlaced )
    {
      // The new player takes the first empty opponent place, not the record of opponent 4, which
      // was too far away.
      EXPECT_TRUE( isSeenNow( OBJECT_OPPONENT_1 ) ) << c.strName;
    }
    // Dropped sightings are cleared as well, so none is left over for the next see.
    EXPECT_EQ( 0, nrUnknown( ) );
  }
}

TEST_F( PlayerIdentificationTest, UnknownOpponentWithoutEmptyPlace )
{
  // Fills all eleven places with players at x = -40, about 70 from the sighting at (30, 0). None
  // is in range and no place is empty, so the sighting is dropped rather than written over a
  // record.
  for( int i = 0; i < 11; i++ )
    placePlayer( SoccerTypes::getOpponentObjectFromIndex( i ),
                 VecPosition( -40, -30 + 5 * i ), 1 );
  seeUnknown( OBJECT_OPPONENT_UNKNOWN, 30, 0 );
  mapNow( );
  EXPECT_EQ( 0, nrOpponentsSeenNow( ) );
  EXPECT_EQ( 0, nrUnknown( ) );
}

// ---------------------------------------------------------- ghost removal

class GhostRemovalTest : public PlayerIdentificationTest
{
protected:
  // The agent stands at the origin, so these polar values serve both as global position and as
  // distance and angle seen from the agent.
  VecPosition at( double dDist, AngDeg ang )
  {
    return VecPosition::getVecPositionFromPolar( dDist, ang );
  }
  // The order matters: the view angle sets the cone, and the relative positions must match the
  // global ones just placed before the removal judges them by angle and distance.
  void removeGhosts( ViewAngleT va )
  {
    wm( ).setAgentViewAngle( va );
    wm( ).updateRelativeFromGlobal( );
    wm( ).removeGhosts( );
  }
};

// An unseen opponent in the cone is turned to the edge of the view at the same distance if it
// could have run there, at 1.2 per unseen cycle. From 5 to 22.5 degrees at distance 5 the straight
// way is 2 * 5 * sin( 8.75 ) = 1.52, within 2.4. At distance 10 it is 3.04, too far for one cycle,
// so that opponent stays.
TEST_F( GhostRemovalTest, NarrowViewMovesUnseenOpponentsToTheConeEdge )
{
  // narrow: half angle 22.5, cone 14.625
  placePlayer( OBJECT_OPPONENT_3, at( 5, 5 ), 2 );    // needs 1.52 of 2.4
  placePlayer( OBJECT_OPPONENT_4, at( 5, -5 ), 2 );
  placePlayer( OBJECT_OPPONENT_5, at( 10, 5 ), 1 );   // needs 3.04 of 1.2
  // From 2 degrees the upper edge is nearer, but the heading decides: the opponent goes to -22.5,
  // a way of about 2.12 of the allowed 2.4. Opponent 7, without a body angle, takes the nearer
  // edge.
  PlayerObject &opp6 = placePlayer( OBJECT_OPPONENT_6, at( 5, 2 ), 2 );
  opp6.setGlobalBodyAngle( -90, timeAgo( 2 ) );       // heading down
  placePlayer( OBJECT_OPPONENT_7, at( 6, 2 ), 2 );    // body angle unknown
  placePlayer( OBJECT_OPPONENT_8, at( 5, 8 ), 0 );    // seen now
  removeGhosts( VA_NARROW );

  struct
  {
    ObjectT o;
    AngDeg  angExpected;
    double  dDist;
    bool    bMoved;
    int     iAge;               // as placed
  } cases[] = {
    { OBJECT_OPPONENT_3, 22.5, 5, true, 2 },
    { OBJECT_OPPONENT_4, -22.5, 5, true, 2 },
    { OBJECT_OPPONENT_5, 5, 10, false, 1 },
    { OBJECT_OPPONENT_6, -22.5, 5, true, 2 },
    { OBJECT_OPPONENT_7, 22.5, 6, true, 2 },
    { OBJECT_OPPONENT_8, 8, 5, false, 0 },
  };
  for( const auto &c : cases )
  {
    const VecPosition pos = wm( ).getGlobalPosition( c.o );
    EXPECT_NEAR( c.angExpected, pos.getDirection( ), EPS ) << c.o;
    EXPECT_NEAR( c.dDist, pos.getMagnitude( ), EPS ) << c.o;
    EXPECT_NEAR( c.angExpected, wm( ).getRelativeAngle( c.o ), EPS ) << c.o;
    // A moved opponent gets the current time on its global position; one left in place keeps its
    // old time.
    EXPECT_EQ( c.bMoved ? wm( ).getCurrentTime( ) : timeAgo( c.iAge ),
               wm( ).getTimeGlobalPosition( c.o ) ) << c.o;
    EXPECT_TRUE( wm( ).isConfidenceGood( c.o ) ) << c.o;
  }
}

TEST_F( GhostRemovalTest, WideViewForgetsOpponentsDeepInTheCone )
{
  // wide: half angle 90, cone 58.5
  placePlayer( OBJECT_OPPONENT_3, at( 10, 20 ), 1 );    // 20 + 20 <= 58.5
  // The way from 45 to 90 degrees at distance 10 is about 7.65, within 7 * 1.2 = 8.4, so this one
  // is moved to the edge. Opponent 3 would need about 11.5 of its 1.2 and is forgotten.
  placePlayer( OBJECT_OPPONENT_4, at( 10, 45 ), 7 );    // 45 + 20 > 58.5
  placePlayer( OBJECT_OPPONENT_5, at( 10, 70 ), 1 );    // outside the cone
  // At 10 degrees it lies deeper in the cone than the forgotten opponent 3, yet as goalkeeper it
  // is neither forgotten nor moved.
  placePlayer( OBJECT_OPPONENT_1, at( 10, 10 ), 1, true );  // their goalie
  removeGhosts( VA_WIDE );

  EXPECT_EQ( 0.0, wm( ).getConfidence( OBJECT_OPPONENT_3 ) );
  EXPECT_NEAR( 90.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_4 ).getDirection( ),
               EPS );
  EXPECT_NEAR( 70.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_5 ).getDirection( ),
               EPS );
  EXPECT_TRUE( wm( ).isConfidenceGood( OBJECT_OPPONENT_5 ) );
  EXPECT_TRUE( wm( ).isConfidenceGood( OBJECT_OPPONENT_1 ) );
  EXPECT_NEAR( 10.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_1 ).getDirection( ),
               EPS );
}

TEST_F( GhostRemovalTest, UnfeltOpponentGoesOutsideVisibleDistance )
{
  // At 150 degrees it is outside the view, but at distance 2 it should have been felt. It is
  // pushed out along its own direction to visible_distance, and its relative position must follow.
  placePlayer( OBJECT_OPPONENT_3, at( 2, 150 ), 1 );
  placePlayer( OBJECT_OPPONENT_4, at( 2, -150 ), 0 );   // seen: stays
  removeGhosts( VA_NORMAL );
  EXPECT_NEAR( ss.getVisibleDistance( ),
               wm( ).getGlobalPosition( OBJECT_OPPONENT_3 ).getMagnitude( ), EPS );
  EXPECT_NEAR( 150.0,
               wm( ).getGlobalPosition( OBJECT_OPPONENT_3 ).getDirection( ), EPS );
  EXPECT_NEAR( ss.getVisibleDistance( ),
               wm( ).getRelativeDistance( OBJECT_OPPONENT_3 ), EPS );
  EXPECT_NEAR( 2.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_4 ).getMagnitude( ),
               EPS );
}

TEST_F( GhostRemovalTest, UnseenTeammatesInTheConeAreForgotten )
{
  // Unseen teammates in the cone lose their confidence instead of being moved to the edge.
  // Teammate 8 at 40 degrees is outside the cone and stays, though it is still within the half
  // angle of 45.
  placePlayer( OBJECT_TEAMMATE_4, at( 10, 10 ), 1 );
  placePlayer( OBJECT_TEAMMATE_6, at( 10, -10 ), 0 );
  placePlayer( OBJECT_TEAMMATE_8, at( 10, 40 ), 1 );   // cone 29.25
  removeGhosts( VA_NORMAL );
  EXPECT_EQ( 0.0, wm( ).getConfidence( OBJECT_TEAMMATE_4 ) );
  EXPECT_TRUE( wm( ).isConfidenceGood( OBJECT_TEAMMATE_6 ) );
  EXPECT_TRUE( wm( ).isConfidenceGood( OBJECT_TEAMMATE_8 ) );
  // The agent is a teammate record too and must not be removed as a ghost.
  EXPECT_TRUE( isSeenNow( wm( ).getAgentObjectType( ) ) );
}

TEST_F( GhostRemovalTest, UnseenBall )
{
  // An unseen ball is put onto an opponent close to it, or else forgotten. In the cone that
  // opponent must be unseen and near the agent (4 is near enough, 5 is not); for a ball that
  // should have been felt, an opponent seen now will do.
  struct
  {
    const char *strName;
    VecPosition posBall;
    VecPosition posOpp;          // (-1000, ...): none
    int         iOppAge;
    bool        bOntoOpponent;
  } cases[] = {
    { "in the cone, opponent 1.5 from it and 4 from the agent",
      VecPosition( 5.5, 0 ), VecPosition( 4, 0 ), 1, true },
    { "in the cone, no opponent", VecPosition( 5.5, 0 ),
      VecPosition( -1000, 0 ), 1, false },
    { "in the cone, the opponent 5 from the agent", VecPosition( 6.5, 0 ),
      VecPosition( 5, 0 ), 1, false },
    { "in the cone, the opponent seen", VecPosition( 5.5, 0 ),
      VecPosition( 4, 0 ), 0, false },
    { "felt, opponent 1.5 from it", at( 2, 150 ), at( 2, 150 ) +
      VecPosition( -1.5, 0 ), 0, true },
    { "felt, no opponent", at( 2, 150 ), VecPosition( -1000, 0 ), 1, false },
  };
  for( const auto &c : cases )
  {
    makeWorldModel( );
    SetUp( );
    placeBall( c.posBall, 1 );
    // An x of -1000 marks a case without an opponent.
    if( c.posOpp.getX( ) > -999 )
      placePlayer( OBJECT_OPPONENT_10, c.posOpp, c.iOppAge );
    removeGhosts( VA_NARROW );
    if( c.bOntoOpponent )
    {
      // Comparing with the place given in the table works because the opponent itself does not
      // move: in the first case the edge is about 1.56 away, more than the 1.2 of one cycle.
      EXPECT_NEAR( 0.0, wm( ).getBallPos( ).getDistanceTo( c.posOpp ), EPS )
        << c.strName;
      // the ball keeps the time of its global position
      EXPECT_EQ( timeAgo( 1 ), wm( ).getTimeGlobalPosition( OBJECT_BALL ) )
        << c.strName;
      EXPECT_EQ( timeAgo( 1 ), wm( ).getTimeLastSeen( OBJECT_BALL ) )
        << c.strName;
    }
    else
    {
      // Forgetting the ball resets the time it was last seen but leaves its position, so the
      // position alone does not show that the ball is lost.
      EXPECT_NEAR( 0.0, wm( ).getBallPos( ).getDistanceTo( c.posBall ), EPS )
        << c.strName;
      EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastSeen( OBJECT_BALL ) )
        << c.strName;
    }
  }
}
