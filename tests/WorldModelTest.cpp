// Tests of the world model's state, object table, accessors, command
// bookkeeping and iteration over object sets.

#include "CaseNames.h"
#include "WorldModelFixture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
  // Tolerance for results that come out of floating-point arithmetic. Markers and values that are
  // handed through unchanged are compared exactly with EXPECT_EQ instead.
  const double      EPS = 1e-9;
  // The answer of the position and velocity accessors when there is nothing to give. It is
  // compared exactly, so an accessor must return the marker itself and not a mirrored or computed
  // variant of it.
  const VecPosition UNKNOWN_POS( UnknownDoubleValue, UnknownDoubleValue );

  // Walks one object set with the start, next and done calls and returns the members in the order
  // they were met. The three calls share the cursor iIndex, and the walk ends at OBJECT_ILLEGAL,
  // so an empty set gives an empty vector. The done call must leave the cursor at -1. That check
  // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  std::vector<ObjectT> iterate( const WorldModel &wm, ObjectSetT g,
                                double dConf, bool bForward )
  {
    std::vector<ObjectT> objects;
    int iIndex = 0;
    for( ObjectT o = wm.iterateObjectStart( iIndex, g, dConf, bForward );
         o != OBJECT_ILLEGAL;
         o = wm.iterateObjectNext( iIndex, g, dConf, bForward ) )
      objects.push_back( o );
    wm.iterateObjectDone( iIndex );
    EXPECT_EQ( -1, iIndex );
    return objects;
  }
}

// GoogleTest creates a new fixture object for each test, so every test starts with fresh settings
// and a fresh world model, and no state carries over.
class WorldModelTest : public WorldModelFixture { };

// --------------------------------------------------------- construction

TEST_F( WorldModelTest, ConstructionDefaults )
{
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastRecvSeeMessage( ) );
  // The last processed sense starts at (0, 1), while the received one starts at (-1, 0) like the
  // other message times. Code that compares the two has to expect this difference before the first
  // sense.
  EXPECT_EQ( Time( 0, 1 ), wm( ).getTimeLastSenseMessage( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastRecvSenseMessage( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastHearMessage( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getCurrentTime( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastRefereeMessage( ) );
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeCheckBall( ) );
  EXPECT_EQ( BS_ILLEGAL, wm( ).getCheckBallStatus( ) );
  EXPECT_EQ( SIDE_ILLEGAL, wm( ).getSide( ) );
  EXPECT_EQ( SIDE_ILLEGAL, wm( ).getSidePenalty( ) );
  EXPECT_EQ( PM_BEFORE_KICK_OFF, wm( ).getPlayMode( ) );
  EXPECT_EQ( 0, wm( ).getGoalDiff( ) );
  EXPECT_STREQ( "", wm( ).getTeamName( ) );
  EXPECT_STREQ( "", wm( ).getCommunicationString( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getAgentObjectType( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getObjectFocus( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getSubstitutedOpp( ) );
  // The answer while no catch is on record. It is a fixed large count, not a difference of two
  // times.
  EXPECT_EQ( 1000, wm( ).getTimeSinceLastCatch( ) );
  EXPECT_FALSE( wm( ).getRecvThink( ) );
  EXPECT_FALSE( wm( ).m_bShouldSwitchAngle );
  EXPECT_TRUE( wm( ).getChangeViewCommand( ).isIllegal( ) );
  // With the side still unknown the factors are those of the right side, as setSide( SIDE_ILLEGAL
  // ) also gives.
  EXPECT_EQ( -1, wm( ).multX( ) );
  EXPECT_EQ( 1, wm( ).multY( ) );
  EXPECT_EQ( VA_NORMAL, wm( ).getAgentViewAngle( ) );
  EXPECT_EQ( VQ_HIGH, wm( ).getAgentViewQuality( ) );
  EXPECT_TRUE( wm( ).isQueuedActionPerformed( ) );
}

TEST_F( WorldModelTest, AgentStaminaComesFromServerSettings )
{
  // The maximum is read when the model is built, so it has to be set before makeWorldModel. That
  // call destroys the old model, and references taken from it earlier are no longer valid.
  ss.setStaminaMax( 3500.0 );
  makeWorldModel( );
  EXPECT_EQ( 3500.0, wm( ).getAgentStamina( ).getStamina( ) );
  EXPECT_EQ( 1.0, wm( ).getAgentEffort( ) );
  EXPECT_EQ( 1.0, wm( ).getAgentStamina( ).getRecovery( ) );
}

TEST_F( WorldModelTest, CommandEntriesFeaturesAndColours )
{
  // The command value is the index into the table, so entry i must carry command i. A shifted or
  // missing entry would show up here as a wrong commandType.
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    const CommandT c = static_cast<CommandT>( i );
    EXPECT_EQ( c, wm( ).queuedCommand( c ).commandType );
    EXPECT_EQ( Time( -1, 0 ), wm( ).queuedCommand( c ).time );
    EXPECT_EQ( 0, wm( ).getNrOfCommands( c ) );
  }
  for( int i = 0; i < MAX_FEATURES; i++ )
  {
    const Feature &f = wm( ).feature( static_cast<FeatureT>( i ) );
    EXPECT_EQ( Time( UnknownTime, 0 ), f.getTimeSee( ) );
    EXPECT_EQ( Time( UnknownTime, 0 ), f.getTimeSense( ) );
  }
  // playerColor takes the uniform number and subtracts one for the index, so number 1 reads entry
  // 0 and number 11 reads entry 10.
  EXPECT_STREQ( "ffb0b0", wm( ).playerColor( 1 ) );
  EXPECT_STREQ( "0000ff", wm( ).playerColor( 8 ) );
  EXPECT_STREQ( "aaaaaa", wm( ).playerColor( 11 ) );
}

TEST_F( WorldModelTest, RecordTypesAfterConstruction )
{
  // Relies on the identifiers of a team being consecutive: for i = 6 the record of number 7 must
  // hold OBJECT_TEAMMATE_1 + 6.
  for( int i = 0; i < 11; i++ )
  {
    EXPECT_EQ( OBJECT_TEAMMATE_1 + i, wm( ).teammateRecord( i + 1 ).getType( ) );
    EXPECT_EQ( OBJECT_OPPONENT_1 + i, wm( ).opponentRecord( i + 1 ).getType( ) );
  }
  // Unlike the known players and the ball, these records hold no identifier of their own after
  // construction, so getType on them does not tell which object they belong to.
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).unknownPlayerRecord( 21 ).getType( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).flagRecord( 54 ).getType( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).lineRecord( 3 ).getType( ) );
  EXPECT_EQ( OBJECT_BALL, wm( ).ballRecord( ).getType( ) );
}

// ---------------------------------------------------------- object table

TEST_F( WorldModelTest, ObjectTableGivesOneRecordPerIdentifier )
{
  // Makes number 5 the agent, so that this identifier has to lead to the agent's record and not to
  // the one in the teammate array.
  placeAgent( OBJECT_TEAMMATE_5, SIDE_LEFT, VecPosition( 0, 0 ) );
  std::set<const Object *> records;
  int iRecords = 0;
  for( int i = 0; i < OBJECT_MAX_OBJECTS; i++ )
  {
    const ObjectT o = static_cast<ObjectT>( i );
    const Object *object = wm( ).getObjectPtrFromType( o );
    // Exactly these kinds have a record of their own. The table must answer null for everything
    // else and may not leave out any of these.
    const bool bHasRecord = SoccerTypes::isBall( o ) ||
                            SoccerTypes::isFlag( o ) ||
                            SoccerTypes::isLine( o ) ||
                            SoccerTypes::isKnownPlayer( o );
    // the goalie aliases have no keeper here
    EXPECT_EQ( bHasRecord, object != nullptr ) << o;
    if( object == nullptr )
      continue;
    iRecords++;
    // The set drops repeated pointers, so its size equals iRecords only if no two identifiers
    // share a record.
    records.insert( object );
    // Flags and lines are left out because their records still hold OBJECT_ILLEGAL as type after
    // construction.
    if( SoccerTypes::isPlayer( o ) || SoccerTypes::isBall( o ) )
    {
      EXPECT_EQ( o, object->getType( ) ) << o;
    }
  }
  // One ball, 55 flags, 4 lines and 22 players make 82. The agent's record replaces that of
  // teammate 5 and so adds nothing to the sum.
  EXPECT_EQ( 1 + 55 + 4 + 22, iRecords );
  EXPECT_EQ( records.size( ), static_cast<std::size_t>( iRecords ) );
  EXPECT_EQ( &wm( ).agentRecord( ),
             wm( ).getObjectPtrFromType( OBJECT_TEAMMATE_5 ) );
}

TEST_F( WorldModelTest, ObjectTableHasNoRecordForOtherValues )
{
  // The lookup must answer null for these values instead of using them as an index. The goalie
  // identifiers belong here because no keeper is known in a fresh model, and the plain numbers at
  // the end have no named identifier in this list. All are cast to int so that the list has a
  // single type.
  for( int i : { (int) OBJECT_GOAL_UNKNOWN, (int) OBJECT_TEAMMATE_UNKNOWN,
                 (int) OBJECT_OPPONENT_UNKNOWN, (int) OBJECT_PLAYER_UNKNOWN,
                 (int) OBJECT_UNKNOWN, (int) OBJECT_TEAMMATE_GOALIE,
                 (int) OBJECT_OPPONENT_GOALIE, (int) OBJECT_ILLEGAL,
                 (int) OBJECT_MAX_OBJECTS, 91, 127 } )
    EXPECT_EQ( nullptr, wm( ).getObjectPtrFromType( static_cast<ObjectT>( i ) ) )
      << i;
}

TEST_F( WorldModelTest, GoalieAliasesResolveToKnownKeepers )
{
  // The time comes first, because placeAgent and placePlayer stamp their objects with times taken
  // from the current time.
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_5, SIDE_LEFT, VecPosition( 0, 0 ) );
  // Opponent 1 is placed without the goalie flag but close to its goal line, teammate 3 with the
  // flag but well away from its own. Both must be found as keepers.
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 45, 0 ) );
  placePlayer( OBJECT_TEAMMATE_3, VecPosition( -20, 0 ), 0, true );

  EXPECT_EQ( OBJECT_OPPONENT_1, wm( ).getOppGoalieType( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_3, wm( ).getOwnGoalieType( ) );
  // The alias must lead to the very record of the keeper, not to a copy, hence the comparison of
  // addresses.
  EXPECT_EQ( &wm( ).opponentRecord( 1 ),
             wm( ).getObjectPtrFromType( OBJECT_OPPONENT_GOALIE ) );
  EXPECT_EQ( &wm( ).teammateRecord( 3 ),
             wm( ).getObjectPtrFromType( OBJECT_TEAMMATE_GOALIE ) );
  EXPECT_EQ( VecPosition( 45, 0 ),
             wm( ).getGlobalPosition( OBJECT_OPPONENT_GOALIE ) );
}

TEST_F( WorldModelTest, GoalieByPosition )
{
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( 0, 0 ) );
  // The player carries no goalie flag in these steps, so his place decides. At x = 42 he is too
  // far from the goal line, at (47, 6) he counts, and at (47, 8) he is too far to the side. Each
  // call overwrites the same record, so only the last place matters.
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 42, 0 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOppGoalieType( ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 47, 6 ) );
  EXPECT_EQ( OBJECT_OPPONENT_5, wm( ).getOppGoalieType( ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 47, 8 ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOppGoalieType( ) );

  // An old sighting does not count (confidence 0.5 below 0.88).
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -50, 0 ), 50 );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getOwnGoalieType( ) );
  // The same player near the goal, now seen in the current cycle: the fresh sighting is enough to
  // make him the keeper.
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -45, 0 ) );
  EXPECT_EQ( OBJECT_TEAMMATE_1, wm( ).getOwnGoalieType( ) );
}

// -------------------------------------------------------------- markers

class WorldModelMarkerTest : public WorldModelFixture,
                             public ::testing::WithParamInterface<int> { };

// For an identifier without a record every accessor has to give a fixed answer instead of reaching
// into memory. The agent is placed with real values first, so an accessor that wrongly fell back
// to the agent's record would be noticed. Two different time values are in use: the times of
// position and velocity answer with UnknownTime, the times of sighting, angles and arm with (-1,
// 0). Callers must compare with the right one.
TEST_P( WorldModelMarkerTest, AccessorsAnswerWithMarkers )
{
  setCurrentTime( 50 );
  placeAgent( OBJECT_TEAMMATE_2, SIDE_RIGHT, VecPosition( 1, 1 ) );
  const ObjectT o = static_cast<ObjectT>( GetParam( ) );
  const Time marker( UnknownTime, 0 );
  const Time never( -1, 0 );

  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalPosition( o ) );
  EXPECT_EQ( marker, wm( ).getTimeGlobalPosition( o ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalVelocity( o ) );
  EXPECT_EQ( marker, wm( ).getTimeGlobalVelocity( o ) );
  EXPECT_EQ( UnknownDoubleValue, wm( ).getRelativeDistance( o ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getRelativePosition( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getRelativeAngle( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getRelativeAngle( o, true ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalBodyAngle( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalNeckAngle( o ) );
  EXPECT_EQ( never, wm( ).getTimeGlobalAngles( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalBodyAngleLastSee( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalAngle( o ) );
  EXPECT_EQ( 0.0, wm( ).getConfidence( o ) );
  EXPECT_FALSE( wm( ).isKnownPlayer( o ) );
  EXPECT_EQ( never, wm( ).getTimeLastSeen( o ) );
  EXPECT_EQ( never, wm( ).getTimeChangeInformation( o ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalPositionLastSee( o ) );
  EXPECT_EQ( marker, wm( ).getTimeGlobalPositionLastSee( o ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalVelocityLastSee( o ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalArmDirection( o ) );
  EXPECT_EQ( never, wm( ).getTimeGlobalArmDirection( o ) );
  EXPECT_EQ( 0, wm( ).getHeteroPlayerType( o ) );
  // The setters report by their return value that there was no record to change.
  EXPECT_FALSE( wm( ).setIsKnownPlayer( o, true ) );
  EXPECT_FALSE( wm( ).setTimeLastSeen( o, Time( 50, 0 ) ) );
  if( o != OBJECT_ILLEGAL )     // OBJECT_ILLEGAL means the agent here
  {
    EXPECT_EQ( 0, wm( ).getTackleExpires( o ) );
  }
}

// The parameter is an int and not an ObjectT, so that plain numbers such as 91 and 127 can stand
// in the same list as the named identifiers.
INSTANTIATE_TEST_SUITE_P( NoRecord, WorldModelMarkerTest, ::testing::Values(
  (int) OBJECT_ILLEGAL, (int) OBJECT_MAX_OBJECTS, (int) OBJECT_PLAYER_UNKNOWN,
  (int) OBJECT_TEAMMATE_UNKNOWN, (int) OBJECT_OPPONENT_UNKNOWN,
  (int) OBJECT_UNKNOWN, (int) OBJECT_GOAL_UNKNOWN,
  (int) OBJECT_TEAMMATE_GOALIE, (int) OBJECT_OPPONENT_GOALIE,
  91, 127 ),
  []( const ::testing::TestParamInfo<int> &info ) {
    // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
    // unique. The value 91 gives object_91.
    return "object_" + std::to_string( info.param );
  } );

TEST_F( WorldModelTest, PlayerValuesOfObjectsThatAreNoPlayers )
{
  setCurrentTime( 10 );
  // Gives the ball a real velocity, so that its markers below come from asking for values only
  // players have, and not from an unseen ball.
  placeBall( VecPosition( 1, 2 ), 0, VecPosition( 0.5, 0 ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalVelocity( OBJECT_FLAG_C ) );
  EXPECT_EQ( UNKNOWN_POS, wm( ).getGlobalVelocityLastSee( OBJECT_LINE_L ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalBodyAngle( OBJECT_BALL ) );
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalArmDirection( OBJECT_GOAL_L ) );
  EXPECT_FALSE( wm( ).isKnownPlayer( OBJECT_BALL ) );
  EXPECT_EQ( VecPosition( 0.5, 0 ), wm( ).getGlobalVelocity( OBJECT_BALL ) );
  EXPECT_EQ( VecPosition( 1, 2 ), wm( ).getBallPos( ) );
  // Speed and direction are the polar form of the velocity (0.5, 0): length 0.5, pointing along
  // the x-axis at 0 degrees.
  EXPECT_NEAR( 0.5, wm( ).getBallSpeed( ), EPS );
  EXPECT_NEAR( 0.0, wm( ).getBallDirection( ), EPS );
}

// ----------------------------------------------------- values by object

TEST_F( WorldModelTest, FlagsAndLinesFromTheFieldTableBySide )
{
  // Positions of flags and lines depend on the side alone; nothing has been seen here and no time
  // is set. For the right side both coordinates change sign, so (-52.5, -34) becomes (52.5, 34),
  // and the line's angle turns by 180 degrees from -90 to 90.
  wm( ).setSide( SIDE_LEFT );
  EXPECT_EQ( VecPosition( -52.5, -34 ), wm( ).getGlobalPosition( OBJECT_FLAG_L_T ) );
  EXPECT_EQ( VecPosition( 52.5, 0 ), wm( ).getGlobalPosition( OBJECT_GOAL_R ) );
  EXPECT_NEAR( -90.0, wm( ).getGlobalAngle( OBJECT_LINE_T ), EPS );
  wm( ).setSide( SIDE_RIGHT );
  EXPECT_EQ( VecPosition( 52.5, 34 ), wm( ).getGlobalPosition( OBJECT_FLAG_L_T ) );
  EXPECT_NEAR( 90.0, wm( ).getGlobalAngle( OBJECT_LINE_T ), EPS );
  // A flag is a point and has no direction, so the angle is the marker on either side.
  EXPECT_EQ( UnknownAngleValue, wm( ).getGlobalAngle( OBJECT_FLAG_C ) );

  // The new goal width takes effect in the existing model, without makeWorldModel. A width of 20
  // puts the posts at half of it, 10 from the middle, and the top one on the left has the negative
  // y.
  ss.setGoalWidth( 20.0 );
  wm( ).setSide( SIDE_LEFT );
  EXPECT_NEAR( -10.0, wm( ).getGlobalPosition( OBJECT_FLAG_G_L_T ).getY( ), EPS );
}

TEST_F( WorldModelTest, ConfidenceAtCurrentTime )
{
  setCurrentTime( 200 );
  // Confidence drops by 0.01 for each cycle since the object was last seen. Seen at 170, the
  // player has 1 - 30 / 100 = 0.7 at time 200 and 1 - 90 / 100 = 0.1 at time 260.
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 0, 0 ), 30 );
  EXPECT_NEAR( 0.7, wm( ).getConfidence( OBJECT_OPPONENT_4 ), EPS );
  setCurrentTime( 260 );
  EXPECT_NEAR( 0.1, wm( ).getConfidence( OBJECT_OPPONENT_4 ), EPS );
  // Without any sighting the confidence is exactly 0.0 and does not fall below it.
  EXPECT_EQ( 0.0, wm( ).getConfidence( OBJECT_OPPONENT_5 ) );

  // Flags age in the same way, although their positions are always known from the table: 10 cycles
  // give 0.9.
  wm( ).setTimeLastSeen( OBJECT_FLAG_C, Time( 250, 0 ) );
  EXPECT_NEAR( 0.9, wm( ).getConfidence( OBJECT_FLAG_C ), EPS );
  EXPECT_EQ( 0.0, wm( ).getConfidence( OBJECT_FLAG_C_T ) );
}

TEST_F( WorldModelTest, RelativeAngleWithBody )
{
  // The body points 30 degrees to the negative side of the neck. The ball's angle from the neck is
  // 170, so from the body it is 170 - ( -30 ) = 200, which has to be brought back into range as
  // -160. The distance does not depend on either angle.
  wm( ).agentRecord( ).setBodyAngleRelToNeck( -30.0 );
  wm( ).ballRecord( ).setRelativePosition( 5.0, 170.0, Time( 1, 0 ) );
  EXPECT_NEAR( 170.0, wm( ).getRelativeAngle( OBJECT_BALL ), 1e-6 );
  EXPECT_NEAR( -160.0, wm( ).getRelativeAngle( OBJECT_BALL, true ), 1e-6 );
  EXPECT_NEAR( 5.0, wm( ).getRelativeDistance( OBJECT_BALL ), 1e-6 );
}

TEST_F( WorldModelTest, KnownFlagAndTimesThroughSetters )
{
  EXPECT_TRUE( wm( ).setIsKnownPlayer( OBJECT_OPPONENT_8, true ) );
  EXPECT_TRUE( wm( ).isKnownPlayer( OBJECT_OPPONENT_8 ) );
  // The number alone does not identify a record: marking opponent 8 as known leaves teammate 8
  // unchanged.
  EXPECT_FALSE( wm( ).isKnownPlayer( OBJECT_TEAMMATE_8 ) );
  EXPECT_TRUE( wm( ).setTimeLastSeen( OBJECT_BALL, Time( 3, 2 ) ) );
  EXPECT_EQ( Time( 3, 2 ), wm( ).getTimeLastSeen( OBJECT_BALL ) );
}

TEST_F( WorldModelTest, TackleExpires )
{
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_6, SIDE_LEFT, VecPosition( 0, 0 ) );
  // For the agent the answer is the stored count itself, whether it is asked for without an
  // argument or by its own identifier.
  wm( ).agentRecord( ).setTackleExpires( 4 );
  EXPECT_EQ( 4, wm( ).getTackleExpires( ) );
  EXPECT_EQ( 4, wm( ).getTackleExpires( OBJECT_TEAMMATE_6 ) );

  // For other players the rest of the ban is worked out from the time of the tackle. With a ban of
  // ten cycles, a tackle at 97 leaves 10 - 3 = 7 at time 100. One at 80 is long over and gives 0,
  // not a negative count.
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 5, 5 ) ).setTimeTackle( Time( 97, 0 ) );
  EXPECT_EQ( 7, wm( ).getTackleExpires( OBJECT_OPPONENT_3 ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 5, 5 ) ).setTimeTackle( Time( 80, 0 ) );
  EXPECT_EQ( 0, wm( ).getTackleExpires( OBJECT_OPPONENT_3 ) );
  EXPECT_EQ( 0, wm( ).getTackleExpires( OBJECT_OPPONENT_4 ) );  // never
}

TEST_F( WorldModelTest, NeverTacklingPlayerHasNoBanBeforeFirstSense )
{
  // Before the first sense the clock itself reads (-1, 0). A player without a tackle must not be
  // taken for one who tackled in this very cycle, which would give him the full ban.
  EXPECT_EQ( Time( -1, 0 ), wm( ).getCurrentTime( ) );
  EXPECT_EQ( 0, wm( ).getTackleExpires( OBJECT_OPPONENT_4 ) );
}

// ------------------------------------------------- times and game state

TEST_F( WorldModelTest, CurrentTimeOfPlayerAndCoach )
{
  // The two received times differ so that the source of the current time can be told apart. Only
  // the player number changes between the two halves of the test, and with it the clock switches
  // from the see to the sense.
  wm( ).setReceivedSenseTime( Time( 30, 0 ) );
  wm( ).setReceivedSeeTime( Time( 31, 2 ) );
  EXPECT_EQ( Time( 31, 2 ), wm( ).getCurrentTime( ) );   // number 0: coach
  EXPECT_EQ( Time( 31, 2 ), wm( ).getTimeLastSeeGlobalMessage( ) );
  // A second part above zero means that the clock stands still: (31, 2) is stopped, (30, 0) is
  // running.
  EXPECT_TRUE( wm( ).isTimeStopped( ) );
  wm( ).setPlayerNumber( 4 );
  EXPECT_EQ( Time( 30, 0 ), wm( ).getCurrentTime( ) );
  EXPECT_EQ( 30, wm( ).getCurrentCycle( ) );
  EXPECT_FALSE( wm( ).isTimeStopped( ) );
}

TEST_F( WorldModelTest, LastMessageSee )
{
  // Compares the processed times. A see of cycle 11 is older than the sense of cycle 12, while a
  // see of the same cycle as the sense already counts as the last message.
  wm( ).setProcessedSenseTime( Time( 12, 0 ) );
  wm( ).setProcessedSeeTime( Time( 11, 0 ) );
  EXPECT_FALSE( wm( ).isLastMessageSee( ) );
  wm( ).setProcessedSeeTime( Time( 12, 0 ) );
  EXPECT_TRUE( wm( ).isLastMessageSee( ) );
}

TEST_F( WorldModelTest, OwnGoalKickCountsAsCatch )
{
  // Side and time have to be set before the play mode, because setPlayMode decides at that moment
  // whose goal kick it is and which time to store as the catch.
  wm( ).setSide( SIDE_LEFT );
  wm( ).setProcessedSenseTime( Time( 300, 0 ) );
  wm( ).setPlayMode( PM_GOAL_KICK_LEFT );
  EXPECT_EQ( PM_GOAL_KICK_LEFT, wm( ).getPlayMode( ) );
  EXPECT_EQ( 0, wm( ).getTimeSinceLastCatch( ) );
  // The count runs with the last processed sense: 305 - 300 = 5.
  wm( ).setProcessedSenseTime( Time( 305, 0 ) );
  EXPECT_EQ( 5, wm( ).getTimeSinceLastCatch( ) );

  // If this mode also stored a catch, the count would go back to 0.
  wm( ).setPlayMode( PM_GOAL_KICK_RIGHT );   // the opponents' goal kick
  EXPECT_EQ( 5, wm( ).getTimeSinceLastCatch( ) );
}

TEST_F( WorldModelTest, OpponentsGoalKickLeavesCatchUnset )
{
  // The same play mode as in the test before, seen from the other team, must store nothing. A
  // catch time set directly then gives 300 - 290 = 10.
  wm( ).setSide( SIDE_RIGHT );
  wm( ).setProcessedSenseTime( Time( 300, 0 ) );
  wm( ).setPlayMode( PM_GOAL_KICK_LEFT );
  EXPECT_EQ( 1000, wm( ).getTimeSinceLastCatch( ) );
  wm( ).setTimeLastCatch( Time( 290, 0 ) );
  EXPECT_EQ( 10, wm( ).getTimeSinceLastCatch( ) );
}

// A side with the factors for x and y that setSide must derive from it.
struct SideCase
{
  SideT side;
  int   iMultX;
  int   iMultY;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of SideCase. A null string must not be streamed, hence the replacement text.
void PrintTo( const SideCase &c, std::ostream *os )
{
  const char *str = SoccerTypes::getSideStr( c.side );
  *os << "side " << ( str != nullptr ? str : "illegal" );
}

class WorldModelSideTest : public WorldModelFixture,
                           public ::testing::WithParamInterface<SideCase> { };

TEST_P( WorldModelSideTest, MirroringFactors )
{
  // A new model already has the factors (-1, 1), which are also the expected ones for the right
  // and the illegal side. Going through the left side first makes sure that setSide really sets
  // them.
  wm( ).setSide( SIDE_LEFT );
  wm( ).setSide( GetParam( ).side );
  EXPECT_EQ( GetParam( ).side, wm( ).getSide( ) );
  EXPECT_EQ( GetParam( ).iMultX, wm( ).multX( ) );
  EXPECT_EQ( GetParam( ).iMultY, wm( ).multY( ) );
}

INSTANTIATE_TEST_SUITE_P( Sides, WorldModelSideTest, ::testing::Values(
  SideCase{ SIDE_LEFT, 1, -1 }, SideCase{ SIDE_RIGHT, -1, 1 },
  SideCase{ SIDE_ILLEGAL, -1, 1 } ),
  PrintedCaseName( ) );

TEST_F( WorldModelTest, GoalDifference )
{
  // Both calls return the difference after the change, not the one before.
  EXPECT_EQ( 1, wm( ).addOneToGoalDiff( ) );
  EXPECT_EQ( 2, wm( ).addOneToGoalDiff( ) );
  EXPECT_EQ( 1, wm( ).subtractOneFromGoalDiff( ) );
  EXPECT_EQ( 1, wm( ).getGoalDiff( ) );
}

TEST_F( WorldModelTest, TeamNameIsCopiedWithABound )
{
  // A writable array, so that the caller's text can be changed after the call. The model must
  // still give the old name, which shows that it keeps its own copy.
  char strName[] = "KVO";
  wm( ).setTeamName( strName );
  strName[0] = 'X';
  EXPECT_STREQ( "KVO", wm( ).getTeamName( ) );

  const std::string strLong( 200, 'a' );
  wm( ).setTeamName( strLong.c_str( ) );
  // One place of MAX_TEAM_NAME is kept for the closing zero, so a longer name is cut to one
  // character less.
  EXPECT_EQ( std::string( WorldModel::MAX_TEAM_NAME - 1, 'a' ),
             wm( ).getTeamName( ) );
}

TEST_F( WorldModelTest, LogContextSeesTheWorldModel )
{
  setCurrentTime( 42, 1 );
  wm( ).setTeamName( "KVO" );
  placeAgent( OBJECT_TEAMMATE_7, SIDE_RIGHT, VecPosition( 0, 0 ) );
  // The values are read through the base type, as a user of LogContext would do. Number 7 comes
  // from placeAgent, which replaces the 1 that setCurrentTime gave to the unnumbered agent.
  const LogContext &context = wm( );
  EXPECT_EQ( Time( 42, 1 ), context.getCurrentTime( ) );
  EXPECT_STREQ( "KVO", context.getTeamName( ) );
  EXPECT_EQ( 7, context.getPlayerNumber( ) );
  EXPECT_EQ( SIDE_RIGHT, context.getSide( ) );
}

TEST_F( WorldModelTest, FullStateBySide )
{
  // The model keeps a pointer to the settings, so the change is seen without building a new one.
  ss.setFullStateRight( true );
  EXPECT_FALSE( wm( ).isFullStateOn( SIDE_LEFT ) );
  EXPECT_TRUE( wm( ).isFullStateOn( SIDE_RIGHT ) );
  EXPECT_FALSE( wm( ).isFullStateOn( ) );           // own side unknown
  wm( ).setSide( SIDE_RIGHT );
  EXPECT_TRUE( wm( ).isFullStateOn( ) );
  wm( ).setSide( SIDE_LEFT );
  EXPECT_FALSE( wm( ).isFullStateOn( SIDE_ILLEGAL ) );
}

TEST_F( WorldModelTest, SubstitutedOpponentsSmallestFirst )
{
  // The opponent reported twice is kept once. Each read takes out the smallest number left, so 5,
  // 2, 5 is read as 2, then 5, then OBJECT_ILLEGAL when nothing remains. Reading therefore changes
  // the state.
  wm( ).setSubstitutedOpp( OBJECT_OPPONENT_5 );
  wm( ).setSubstitutedOpp( OBJECT_OPPONENT_2 );
  wm( ).setSubstitutedOpp( OBJECT_OPPONENT_5 );
  EXPECT_EQ( OBJECT_OPPONENT_2, wm( ).getSubstitutedOpp( ) );
  EXPECT_EQ( OBJECT_OPPONENT_5, wm( ).getSubstitutedOpp( ) );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).getSubstitutedOpp( ) );
}

// A view angle and quality with the factor expected for them, where normal and high give 1.0.
struct ViewCase
{
  ViewAngleT   va;
  ViewQualityT vq;
  double       dFrequency;
};

void PrintTo( const ViewCase &c, std::ostream *os )
{
  // Either string may be null for an illegal value, and each is replaced on its own, so a mixed
  // case still prints its legal part.
  const char *strAngle   = SoccerTypes::getViewAngleStr( c.va );
  const char *strQuality = SoccerTypes::getViewQualityStr( c.vq );
  *os << ( strAngle != nullptr ? strAngle : "illegal" ) << " "
      << ( strQuality != nullptr ? strQuality : "illegal" );
}

class WorldModelViewTest : public WorldModelFixture,
                           public ::testing::WithParamInterface<ViewCase> { };

TEST_P( WorldModelViewTest, ViewFrequency )
{
  // Sets a view other than the initial normal and high. With the initial one, narrow with an
  // illegal quality would give 0.5 instead of the expected 0.25, so the fallback to the agent's
  // own quality becomes visible.
  wm( ).setAgentViewAngle( VA_WIDE );
  wm( ).setAgentViewQuality( VQ_LOW );
  EXPECT_DOUBLE_EQ( GetParam( ).dFrequency,
                    wm( ).getAgentViewFrequency( GetParam( ).va,
                                                 GetParam( ).vq ) );
}

// Angle and quality each give a factor and the two are multiplied: narrow 0.5, normal 1, wide 2,
// and low quality halves the result. Wide and low is 2 * 0.5 = 1.0, narrow and low is 0.5 * 0.5 =
// 0.25.
INSTANTIATE_TEST_SUITE_P( Views, WorldModelViewTest, ::testing::Values(
  ViewCase{ VA_WIDE, VQ_LOW, 1.0 }, ViewCase{ VA_NARROW, VQ_HIGH, 0.5 },
  ViewCase{ VA_NORMAL, VQ_HIGH, 1.0 }, ViewCase{ VA_WIDE, VQ_HIGH, 2.0 },
  ViewCase{ VA_NARROW, VQ_LOW, 0.25 },
  // the agent's own view (wide, low) stands in for ILLEGAL
  ViewCase{ VA_ILLEGAL, VQ_ILLEGAL, 1.0 },
  ViewCase{ VA_NARROW, VQ_ILLEGAL, 0.25 } ),
  PrintedCaseName( ) );

TEST_F( WorldModelTest, AgentTiredNessUsesServerSettings )
{
  Stamina sta( 3000.0, 1.0, 1.0 );
  wm( ).agentRecord( ).setStamina( sta );
  EXPECT_EQ( TIREDNESS_AVERAGE, wm( ).getAgentTiredNess( ) );
  // The stamina stays the same and only the threshold moves, so the changed answer shows that the
  // setting is read at the time of the call.
  ss.setRecoverDecThr( 0.5 );    // 1000 left above 2000
  EXPECT_EQ( TIREDNESS_BAD, wm( ).getAgentTiredNess( ) );
}

// --------------------------------------------------- command bookkeeping

TEST_F( WorldModelTest, CommandCounterChangeMeansPerformed )
{
  EXPECT_TRUE( wm( ).setNrOfCommands( CMD_KICK, 4 ) );
  // The count going from 4 to 5 is what marks the kick as performed. The return value says only
  // that the command has an entry; it is true for an unchanged count as well.
  EXPECT_TRUE( wm( ).setNrOfCommands( CMD_KICK, 5 ) );
  EXPECT_EQ( 5, wm( ).getNrOfCommands( CMD_KICK ) );

  // a kick sent in the previous cycle was counted
  wm( ).setProcessedSenseTime( Time( 20, 0 ) );
  // Only a command sent one cycle before the last processed sense is judged: sent at 19, sense at
  // 20.
  wm( ).queuedCommand( CMD_KICK ).time = Time( 19, 0 );
  EXPECT_TRUE( wm( ).isQueuedActionPerformed( ) );

  // the same counter again: not performed this time
  EXPECT_TRUE( wm( ).setNrOfCommands( CMD_KICK, 5 ) );
  EXPECT_FALSE( wm( ).isQueuedActionPerformed( ) );

  // a command sent two cycles ago does not count
  wm( ).queuedCommand( CMD_KICK ).time = Time( 18, 0 );
  EXPECT_TRUE( wm( ).isQueuedActionPerformed( ) );
}

TEST_F( WorldModelTest, CommandCounterOutsideTheTable )
{
  // CMD_MAX_COMMANDS is the first value past the table. Writing must be refused with false, and
  // reading must give the marker instead of memory behind the table.
  for( int i : { (int) CMD_MAX_COMMANDS, 15 } )
  {
    const CommandT c = static_cast<CommandT>( i );
    EXPECT_FALSE( wm( ).setNrOfCommands( c, 3 ) ) << i;
    EXPECT_EQ( UnknownIntValue, wm( ).getNrOfCommands( c ) ) << i;
  }
}

// ----------------------------------------------------- say text (bound)

TEST_F( WorldModelTest, CommunicationStringKeepsTenCharacters )
{
  // Twelve letters go in and the first ten are kept; the rest is dropped without an error.
  wm( ).setCommunicationString( "abcdefghijkl" );
  EXPECT_STREQ( "abcdefghij", wm( ).getCommunicationString( ) );

  // A shorter text after a full one: the letters from position 3 on are left over from the text
  // before unless they are overwritten. The loop includes index MAX_SAY_MSG, the place of the
  // closing zero.
  wm( ).setCommunicationString( "xyz" );
  const char *str = wm( ).getCommunicationString( );
  EXPECT_STREQ( "xyz", str );
  for( int i = 3; i <= WorldModel::MAX_SAY_MSG; i++ )
    EXPECT_EQ( '\0', str[i] ) << i;      // padded with zeros

  const std::string strLong( 5000, 'q' );
  wm( ).setCommunicationString( strLong.c_str( ) );
  EXPECT_EQ( std::string( 10, 'q' ), wm( ).getCommunicationString( ) );

  // Null is allowed and clears the text.
  wm( ).setCommunicationString( nullptr );
  EXPECT_STREQ( "", wm( ).getCommunicationString( ) );
}

// -------------------------------------------------------- set iteration

TEST_F( WorldModelTest, IterationThresholdMinusOneIsPlayerConfidence )
{
  // Set after the model was built, so the threshold has to be looked up when the iteration runs. A
  // threshold of -1 stands for this setting.
  ps.setPlayerConfThr( 0.5 );
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( 0, 0 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 1, 0 ), 60 );   // 0.4
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 2, 0 ), 40 );   // 0.6
  placePlayer( OBJECT_OPPONENT_9, VecPosition( 3, 0 ), 50 );   // 0.5

  // Opponent 9 lies exactly on the threshold of 0.5 and is let in, opponent 2 with 0.4 is not.
  // Backward means from the highest identifier down.
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_OPPONENT_9, OBJECT_OPPONENT_3 } ),
             iterate( wm( ), OBJECT_SET_OPPONENTS, -1.0, false ) );
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_OPPONENT_3, OBJECT_OPPONENT_9 } ),
             iterate( wm( ), OBJECT_SET_OPPONENTS, -1.0, true ) );
  // With a threshold of 0.0 the opponents that were never seen get in too, since their confidence
  // of 0.0 is not below it.
  EXPECT_EQ( 11u, iterate( wm( ), OBJECT_SET_OPPONENTS, 0.0, false ).size( ) );
}

TEST_F( WorldModelTest, IterationOverPlayersFromHighestIdentifierDown )
{
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( 0, 0 ) );
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 1, 0 ) );
  placePlayer( OBJECT_OPPONENT_7, VecPosition( 2, 0 ) );
  placePlayer( OBJECT_OPPONENT_1, VecPosition( 3, 0 ) );

  // The agent's own identifier is a member like any other.
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_OPPONENT_7, OBJECT_OPPONENT_1,
                                     OBJECT_TEAMMATE_4, OBJECT_TEAMMATE_2 } ),
             iterate( wm( ), OBJECT_SET_PLAYERS, -1.0, false ) );
  // Going forward reverses the order within the set. The agent is let in because placeAgent marks
  // it as seen in the current cycle.
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_4 } ),
             iterate( wm( ), OBJECT_SET_TEAMMATES, -1.0, true ) );
}

TEST_F( WorldModelTest, IterationThresholdOneAdmitsLastSee )
{
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( 0, 0 ) );
  // The last see is two cycles old, so what was seen in it has a confidence of just 0.98. With a
  // threshold of 1.0 such objects are still let in, because their sighting time equals that of the
  // last see. Opponent 6 has the higher 0.99 but matches neither rule and stays out.
  wm( ).setProcessedSeeTime( Time( 98, 0 ) );
  placePlayer( OBJECT_OPPONENT_5, VecPosition( 1, 0 ), 2 );   // in that see
  placePlayer( OBJECT_OPPONENT_6, VecPosition( 2, 0 ), 1 );   // 0.99
  placePlayer( OBJECT_OPPONENT_8, VecPosition( 3, 0 ), 0 );   // now: 1.0

  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_OPPONENT_8, OBJECT_OPPONENT_5 } ),
             iterate( wm( ), OBJECT_SET_OPPONENTS, 1.0, false ) );
}

TEST_F( WorldModelTest, IterationThresholdOneBeforeAnySee )
{
  // Nobody was seen: the never-seen time must not count as the last see.
  setCurrentTime( 5 );
  // Pins the premise of the test: without any see the time of the last see is itself the value
  // that stands for never.
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastSeeMessage( ) );
  EXPECT_TRUE( iterate( wm( ), OBJECT_SET_PLAYERS, 1.0, false ).empty( ) );
}

TEST_F( WorldModelTest, IterationTeammatesWithoutGoalieSeenOrNot )
{
  setCurrentTime( 100 );
  placeAgent( OBJECT_TEAMMATE_4, SIDE_LEFT, VecPosition( 0, 0 ) );
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -50, 0 ), 0, true );

  // Numbers 11 down to 2, ten in all, although only the agent and the keeper were placed. For this
  // set the confidence threshold does not leave anyone out.
  std::vector<ObjectT> expected;
  for( int i = OBJECT_TEAMMATE_11; i > OBJECT_TEAMMATE_1; i-- )
    expected.push_back( static_cast<ObjectT>( i ) );
  EXPECT_EQ( expected,
             iterate( wm( ), OBJECT_SET_TEAMMATES_NO_GOALIE, -1.0, false ) );

  // with another keeper, number 1 is a member again
  placePlayer( OBJECT_TEAMMATE_1, VecPosition( -20, 0 ), 0, false );
  // Number 1 was moved away from the goal and lost the goalie flag just before, so that neither
  // makes him the keeper any more. Number 6 now has both, and the set is again eleven less one.
  placePlayer( OBJECT_TEAMMATE_6, VecPosition( -50, 0 ), 0, true );
  std::vector<ObjectT> members =
    iterate( wm( ), OBJECT_SET_TEAMMATES_NO_GOALIE, -1.0, true );
  EXPECT_EQ( 10u, members.size( ) );
  EXPECT_EQ( OBJECT_TEAMMATE_1, members.front( ) );
  EXPECT_EQ( members.end( ),
             std::find( members.begin( ), members.end( ), OBJECT_TEAMMATE_6 ) );
}

TEST_F( WorldModelTest, IterationOverFlagsAndLinesTakesEveryMember )
{
  const std::vector<ObjectT> flags =
    iterate( wm( ), OBJECT_SET_FLAGS, -1.0, true );
  // An ASSERT, since front and back below may not be called on an empty vector. No flag has been
  // seen here, so the threshold of -1 does not hold back flags.
  ASSERT_EQ( 55u, flags.size( ) );
  EXPECT_EQ( OBJECT_GOAL_L, flags.front( ) );
  EXPECT_EQ( OBJECT_FLAG_C, flags.back( ) );
  EXPECT_EQ( ( std::vector<ObjectT>{ OBJECT_LINE_T, OBJECT_LINE_B,
                                     OBJECT_LINE_R, OBJECT_LINE_L } ),
             iterate( wm( ), OBJECT_SET_LINES, -1.0, false ) );
  EXPECT_TRUE( iterate( wm( ), OBJECT_SET_ILLEGAL, 0.0, false ).empty( ) );
}

TEST_F( WorldModelTest, IterationPastTheEndKeepsCursor )
{
  setCurrentTime( 100 );
  placePlayer( OBJECT_OPPONENT_11, VecPosition( 1, 0 ) );
  int iIndex = 0;
  EXPECT_EQ( OBJECT_OPPONENT_11,
             wm( ).iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1.0, true ) );
  // The cursor holds the identifier of the object just returned, not a position within the set.
  EXPECT_EQ( OBJECT_OPPONENT_11, iIndex );
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0, true ) );
  // Finding no further member leaves the cursor where it was instead of moving it past the end.
  EXPECT_EQ( OBJECT_OPPONENT_11, iIndex );

  // a cursor beyond the objects starts from the top when going backward
  iIndex = 500;
  // A cursor out of range must not be used as it is: going down from 500 the search begins at the
  // highest object and meets opponent 11.
  EXPECT_EQ( OBJECT_OPPONENT_11,
             wm( ).iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0, false ) );
  // Set again, because the successful call before may have moved the cursor. Going forward from
  // 500 nothing lies ahead, so the answer is OBJECT_ILLEGAL.
  iIndex = 500;
  EXPECT_EQ( OBJECT_ILLEGAL,
             wm( ).iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0, true ) );
}
