// The see and sense_body parsers, the exact records of a full state and
// the stored teammate message.

#include "CaseNames.h"
#include "WorldModelFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
  // The see texts below spell this name out in their literals, so a (p "kvo" ...) entry is a
  // teammate and "opp" an opponent. Change the name here and those literals must change with it.
  const char *const TEAM = "kvo";

  // Base of the tests here. GoogleTest builds a new fixture object for each test and each
  // parameter, so every one starts from the state set in the constructor. A test writes its text
  // into the message buffer of the world model, runs the parser on it and reads the records back.
  class PerceptProcessingTest : public WorldModelFixture
  {
  protected:
    // The numbers here are relied on further down: cycle 100 is written into the sense_body texts
    // and gives the expected times 99 and 95, side left decides which team comes first in the
    // identity order, and number 5 is the one left out when unnumbered teammates are identified.
    PerceptProcessingTest( )
    {
      wm( ).setTeamName( TEAM );
      setCurrentTime( 100 );
      placeAgent( OBJECT_TEAMMATE_5, SIDE_LEFT, VecPosition( 0, 0 ) );
      setSeeAtCurrentTime( );
    }

    // Parses a see text stated at the current time.
    void parseSee( const std::string &strBody )
    {
      // The cycle comes from the world model, so the text stays in step after nextCycle( ) or
      // setCurrentTime( ). The body has to begin with a blank, since nothing else separates it
      // from the number.
      std::string str = "(see " +
        std::to_string( wm( ).getCurrentCycle( ) ) + strBody + ")";
      // Clearing the buffer first and copying at most MAX_MSG - 1 characters keeps the last byte
      // zero, so the parser always finds a terminator here. A longer text would be cut without
      // notice; the test of a full buffer therefore fills it by itself.
      std::memset( wm( ).strLastSeeMessage, 0, WorldModel::MAX_MSG );
      std::strncpy( wm( ).strLastSeeMessage, str.c_str( ),
                    WorldModel::MAX_MSG - 1 );
      wm( ).processLastSeeMessage( );
    }

    // Takes the whole message, cycle included, unlike parseSee( ). That lets a test pass in text
    // that is no sense_body message at all.
    void parseSense( const std::string &str )
    {
      std::memset( wm( ).strLastSenseMessage, 0, WorldModel::MAX_MSG );
      std::strncpy( wm( ).strLastSenseMessage, str.c_str( ),
                    WorldModel::MAX_MSG - 1 );
      wm( ).processLastSenseMessage( );
    }

    // One cycle on, with a see at that cycle.
    void nextCycle( )
    {
      // The time has to move before the see is marked, as the mark refers to the current time. A
      // later parseSee( ) then writes the new cycle into its text.
      setCurrentTime( wm( ).getCurrentCycle( ) + 1 );
      setSeeAtCurrentTime( );
    }

    // Compares the complete time stamp, so an object seen only a cycle earlier does not count.
    bool seenNow( ObjectT o )
    {
      return wm( ).getTimeLastSeen( o ) == wm( ).getCurrentTime( );
    }
  };

  // ------------------------------------------------------ player entries

  struct PlayerEntryCase
  {
    // Each row has to begin with "12.2 4", because the test checks that distance and direction
    // with fixed numbers, also in the rows with a wrong count.
    const char *strValues;     // after the name
    double      dDistChange;   // -1000: not stored
    double      dDirChange;
    double      angBody;       // relative body angle, -1000: not stored
    double      angNeck;
    double      angArm;        // -1000: not stored
    // A trailing "t" in the values. The expected start of the tackle is then the cycle before the
    // see, 99.
    bool        bTackling;
    bool        bWrongCount;   // the wrong-count line on stderr
  };

  // GoogleTest finds this function by the type of its argument, so it has to stay in the same
  // namespace as the struct. Without it a failing case would be shown as raw bytes.
  void PrintTo( const PlayerEntryCase &c, std::ostream *os )
  {
    *os << "values " << c.strValues;
  }

  // How many numbers follow distance and direction decides what they mean: one is the arm, two are
  // the changes of distance and direction, four add body and neck, five add the arm as well.
  // Three, six or seven are a wrong count. A final "t" is not counted: "0.5 -1.2 30 45 t" is four
  // numbers and a tackle, not five with an arm.
  const PlayerEntryCase PLAYER_CASES[] =
  {
    { "12.2 4",                      -1000, -1000, -1000, -1000, -1000, false, false },
    { "12.2 4 90",                   -1000, -1000, -1000, -1000,    90, false, false },
    { "12.2 4 0.5 -1.2",               0.5,  -1.2, -1000, -1000, -1000, false, false },
    { "12.2 4 0.5 -1.2 30",          -1000, -1000, -1000, -1000, -1000, false, true  },
    { "12.2 4 0.5 -1.2 30 45",         0.5,  -1.2,    30,    45, -1000, false, false },
    { "12.2 4 0.5 -1.2 30 45 -60",     0.5,  -1.2,    30,    45,   -60, false, false },
    { "12.2 4 0.5 -1.2 30 45 -60 7",  -1000, -1000, -1000, -1000, -1000, false, true  },
    { "12.2 4 1 2 3 4 5 6 7",        -1000, -1000, -1000, -1000, -1000, false, true  },
    { "12.2 4 t",                    -1000, -1000, -1000, -1000, -1000, true,  false },
    { "12.2 4 0.5 -1.2 30 45 t",       0.5,  -1.2,    30,    45, -1000, true,  false },
  };

  class PlayerEntryTest : public PerceptProcessingTest,
                          public ::testing::WithParamInterface<PlayerEntryCase>
  {
  };
}

TEST_P( PlayerEntryTest, ExtraValuesByTheirCount )
{
  const PlayerEntryCase &c = GetParam( );
  ::testing::internal::CaptureStderr( );
  // For the first row this gives ((p "opp" 3) 12.2 4). Only the parse runs while stderr is
  // captured, so the text examined below comes from the parser alone.
  parseSee( std::string( " ((p \"opp\" 3) " ) + c.strValues + ")" );
  const std::string strErr = ::testing::internal::GetCapturedStderr( );

  PlayerObject &player = wm( ).opponentRecord( 3 );
  EXPECT_TRUE( seenNow( OBJECT_OPPONENT_3 ) );
  EXPECT_TRUE( player.getIsKnownPlayer( ) );
  // Distance and direction are stored even when the number of extra values is wrong; only the
  // extra values are left out then.
  EXPECT_NEAR( 12.2, player.getRelativeDistance( ), 1e-9 );
  EXPECT_NEAR( 4.0, player.getRelativeAngle( ), 1e-9 );
  EXPECT_DOUBLE_EQ( c.dDistChange, player.getRelativeDistanceChange( ) );
  EXPECT_DOUBLE_EQ( c.dDirChange, player.getRelativeAngleChange( ) );
  EXPECT_DOUBLE_EQ( c.angBody, player.getRelativeBodyAngle( ) );
  EXPECT_DOUBLE_EQ( c.angNeck, player.getRelativeNeckAngle( ) );
  EXPECT_DOUBLE_EQ( c.angArm, player.getGlobalArm( ) );
  // The see is of cycle 100 and a tackle first noticed in it is dated one cycle back, to 99.
  // Without the mark the time is -1, which stands for no tackle.
  if( c.bTackling )
    EXPECT_EQ( Time( 99, 0 ), player.getTimeTackle( ) );
  else
    EXPECT_EQ( Time( -1, 0 ), player.getTimeTackle( ) );
  // Checked in both directions: the line has to appear for a wrong count and must be absent for a
  // right one. The captured text is added to the failure message.
  EXPECT_EQ( c.bWrongCount,
             strErr.find( "(WorldModelUpdate::analyzeSee) wrong param nr " ) !=
             std::string::npos ) << strErr;
}

INSTANTIATE_TEST_SUITE_P( Counts, PlayerEntryTest,
                          ::testing::ValuesIn( PLAYER_CASES ),
                          PrintedCaseName( ) );

// ------------------------------------------------------------ see entries

TEST_F( PerceptProcessingTest, FlagGoalAndBallEntries )
{
  // Names of one, two and four parts stand in one message, so a parser that loses its place in one
  // name spoils the entries after it. The last two numbers of the ball are its changes of distance
  // and direction.
  parseSee( " ((f c) 10.5 -20) ((g r) 30.1 5) ((f p r b) 40 12)"
            " ((b) 5.5 10 0.1 -0.2)" );
  EXPECT_TRUE( seenNow( OBJECT_FLAG_C ) );
  EXPECT_NEAR( 10.5, wm( ).getRelativeDistance( OBJECT_FLAG_C ), 1e-9 );
  EXPECT_NEAR( -20.0, wm( ).getRelativeAngle( OBJECT_FLAG_C ), 1e-9 );
  EXPECT_TRUE( seenNow( OBJECT_GOAL_R ) );
  EXPECT_NEAR( 30.1, wm( ).getRelativeDistance( OBJECT_GOAL_R ), 1e-9 );
  EXPECT_TRUE( seenNow( OBJECT_FLAG_P_R_B ) );
  EXPECT_NEAR( 12.0, wm( ).getRelativeAngle( OBJECT_FLAG_P_R_B ), 1e-9 );

  BallObject &ball = wm( ).ballRecord( );
  EXPECT_TRUE( seenNow( OBJECT_BALL ) );
  EXPECT_NEAR( 5.5, ball.getRelativeDistance( ), 1e-9 );
  EXPECT_NEAR( 10.0, ball.getRelativeAngle( ), 1e-9 );
  EXPECT_NEAR( 0.1, ball.getRelativeDistanceChange( ), 1e-9 );
  EXPECT_NEAR( -0.2, ball.getRelativeAngleChange( ), 1e-9 );
}

TEST_F( PerceptProcessingTest, LinesAreStoredAtTheFootOfThePerpendicular )
{
  // The direction given for a line is turned by 90 degrees towards the other side: -30 becomes -30
  // + 90 = 60, and 30 becomes 30 - 90 = -60. The distance is stored as it was given, 40. One line
  // of each sign is needed to cover both cases.
  parseSee( " ((l r) 40 -30) ((l b) 20 30)" );
  EXPECT_NEAR( 60.0, wm( ).getRelativeAngle( OBJECT_LINE_R ), 1e-9 );
  EXPECT_NEAR( 40.0, wm( ).getRelativeDistance( OBJECT_LINE_R ), 1e-9 );
  EXPECT_NEAR( -60.0, wm( ).getRelativeAngle( OBJECT_LINE_B ), 1e-9 );
  EXPECT_TRUE( seenNow( OBJECT_LINE_B ) );
}

TEST_F( PerceptProcessingTest, DirectionOnlyEntriesChangeNothing )
{
  placeBall( VecPosition( 3, 4 ), 5 );
  // The relative position is set on its own because the distance checked below is read from it.
  // The point (3, 4) lies 5 m away, which differs from the 10 in the ball entry, so a direction
  // wrongly taken as a distance would show.
  wm( ).ballRecord( ).setRelativePosition( VecPosition( 3, 4 ), timeAgo( 5 ) );
  // An entry with a single number carries only a direction. Without a distance there is no
  // position to store, so neither the values nor the time of last sight may change.
  parseSee( " ((b) 10) ((p \"opp\" 2) -30) ((f c) 12)" );
  EXPECT_EQ( timeAgo( 5 ), wm( ).getTimeLastSeen( OBJECT_BALL ) );
  EXPECT_NEAR( 5.0, wm( ).ballRecord( ).getRelativeDistance( ), 1e-9 );
  EXPECT_FALSE( seenNow( OBJECT_OPPONENT_2 ) );
  EXPECT_FALSE( seenNow( OBJECT_FLAG_C ) );
}

TEST_F( PerceptProcessingTest, CloseUnnamedFlagsAndUnknownNamesAreDropped )
{
  ::testing::internal::CaptureStderr( );
  // The normal flag stands behind the dropped entries to show that skipping them leaves the parser
  // at the start of the next one. The capital letter alone is no reason to drop an entry: "(B)" is
  // still stored as the ball and "(P)" as a player. What the parser prints is discarded, not
  // checked.
  parseSee( " ((F) 0.6 10) ((G) 0.9 -5) ((x y) 3 4) ((f c) 10 0)"
            " ((B) 0.8 170) ((P) 0.9 -160)" );
  ::testing::internal::GetCapturedStderr( );
  EXPECT_TRUE( seenNow( OBJECT_FLAG_C ) );
  EXPECT_NEAR( 10.0, wm( ).getRelativeDistance( OBJECT_FLAG_C ), 1e-9 );
  EXPECT_TRUE( seenNow( OBJECT_BALL ) );
  EXPECT_NEAR( 0.8, wm( ).getRelativeDistance( OBJECT_BALL ), 1e-9 );
  // "(P)": a player without team or number
  EXPECT_EQ( OBJECT_PLAYER_UNKNOWN, wm( ).unknownPlayerRecord( 0 ).getType( ) );
}

TEST_F( PerceptProcessingTest, EntryWithoutValuesDoesNotTakeTheNextOnes )
{
  // If the parser looked for the numbers of the ball beyond its closing bracket, the ball would be
  // stored with the 10 and 0 of the flag.
  parseSee( " ((b)) ((f c) 10 0)" );
  EXPECT_FALSE( seenNow( OBJECT_BALL ) );
  EXPECT_TRUE( seenNow( OBJECT_FLAG_C ) );
}

TEST_F( PerceptProcessingTest, SeeCutAtTheBufferSizeKeepsTheEntriesBefore )
{
  // A text filling the whole buffer without terminator; its last entry is
  // cut in the middle.
  std::string str = "(see 100";
  // Each ball entry has 13 characters, so the loop ends at most 28 short of the buffer size. The
  // start of the flag entry takes 12, which leaves its name and first digits whole and puts the
  // cut inside its distance.
  while( str.size( ) < WorldModel::MAX_MSG - 40 )
    str += " ((b) 5.5 10)";
  str += " ((f c) 12.5";
  while( str.size( ) < WorldModel::MAX_MSG )
    str += "0";
  str.resize( WorldModel::MAX_MSG );
  // Copies exactly MAX_MSG bytes, so no terminator is left in the buffer and the parser has to
  // stop at the buffer size by itself. parseSee( ) cannot be used here, as it would put a zero at
  // the end.
  std::memcpy( wm( ).strLastSeeMessage, str.data( ), WorldModel::MAX_MSG );
  wm( ).processLastSeeMessage( );
  EXPECT_TRUE( seenNow( OBJECT_BALL ) );
  EXPECT_FALSE( seenNow( OBJECT_FLAG_C ) );
}

TEST_F( PerceptProcessingTest, CutEntriesAtTheEndOfTheTextAreDropped )
{
  // The cuts fall after the distance, after both values, inside the name and after a longer list
  // of values. The second one has all it needs except the closing bracket and is dropped all the
  // same: an entry counts only when it is closed.
  const char *const CUTS[] = { " ((f c) 12", " ((f c) 12 3", " ((f c",
                               " ((f c) 12 3 0.5 -1.2 30 45" };
  for( const char *strCut : CUTS )
  {
    // The bracket that closes the whole message is missing as well, so the end of the text is the
    // only thing that stops the parser.
    std::string str = std::string( "(see 100 ((b) 5 5)" ) + strCut;
    std::strcpy( wm( ).strLastSeeMessage, str.c_str( ) );
    ::testing::internal::CaptureStderr( );
    wm( ).processLastSeeMessage( );
    ::testing::internal::GetCapturedStderr( );
    EXPECT_TRUE( seenNow( OBJECT_BALL ) ) << strCut;
    EXPECT_FALSE( seenNow( OBJECT_FLAG_C ) ) << strCut;
  }
}

TEST_F( PerceptProcessingTest, UnknownPlayersAreBoundedByTheirTable )
{
  std::string str;
  // The distance tells which entry a slot holds: entry i is at 10 + i, so slot 21 has to show 31.
  // Had a later entry been written over it, the distance would be 32 or more.
  for( int i = 0; i < 30; i++ )
    str += " ((p) " + std::to_string( 10 + i ) + " 0)";
  parseSee( str );
  // the last slot holds the 22nd player; the ones beyond it are dropped
  EXPECT_NEAR( 31.0, wm( ).unknownPlayerRecord( 21 ).getRelativeDistance( ),
               1e-9 );
  EXPECT_EQ( wm( ).getCurrentTime( ),
             wm( ).unknownPlayerRecord( 21 ).getTimeLastSeen( ) );
}

// --------------------------------------------- players without a number

struct RangeCase
{
  const char *strEntries;  // the last one is the player without a number
  // Counts only the players that end up in the unknown-player table; numbered players before it
  // take no slot.
  int         iSlot;       // its slot in the unknown-player table
  // Entries are taken to come in the order of team and number, so the entry before sets a lower
  // bound for this one.
  ObjectT     objMin;      // the lowest identity it can have
  ObjectT     objType;     // the type it is stored with
};

void PrintTo( const RangeCase &c, std::ostream *os )
{
  *os << "slot " << c.iSlot << " of" << c.strEntries;
}

class UnknownRangeTest : public PerceptProcessingTest,
                         public ::testing::WithParamInterface<RangeCase>
{
};

// Only the lower bound is narrowed here. The player itself stays unknown, since more than one
// identity is still possible.
TEST_P( UnknownRangeTest, LowestIdentityFollowsTheEntryBefore )
{
  const RangeCase &c = GetParam( );
  parseSee( c.strEntries );
  PlayerObject &player = wm( ).unknownPlayerRecord( c.iSlot );
  EXPECT_EQ( c.objMin, player.getMinRange( ) );
  EXPECT_EQ( c.objType, player.getType( ) );
  EXPECT_FALSE( player.getIsKnownPlayer( ) );
}

// For an agent of the left side the order runs from teammate 1 to 11 and on to opponent 1 to 11.
// After teammate 11 the next possible identity is opponent 1, which settles the team of a bare
// "(p)". After opponent 11 nothing is left, and the bound goes back to teammate 1. In the last row
// the first unnumbered opponent is at least 1, so the second is at least 2 and lies in slot 1.
const RangeCase RANGE_CASES[] =
{
  // the agent is teammate 5: after teammate 4 the next can only be 6
  { " ((p \"kvo\" 4) 10 0) ((p \"kvo\") 12 0)", 0, OBJECT_TEAMMATE_6,
    OBJECT_TEAMMATE_UNKNOWN },
  { " ((p \"kvo\") 12 0)", 0, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_UNKNOWN },
  { " ((p \"kvo\" 3) 9 1) ((p \"opp\") 12 0)", 0, OBJECT_OPPONENT_1,
    OBJECT_OPPONENT_UNKNOWN },
  { " ((p \"opp\" 11) 9 1) ((p) 12 0)", 0, OBJECT_TEAMMATE_1,
    OBJECT_PLAYER_UNKNOWN },
  // nothing listed after it: it can only be an opponent
  { " ((p \"kvo\" 11) 9 1) ((p) 12 0)", 0, OBJECT_OPPONENT_1,
    OBJECT_OPPONENT_UNKNOWN },

  { " ((p) 9 1)", 0, OBJECT_TEAMMATE_1, OBJECT_PLAYER_UNKNOWN },
  { " ((p \"opp\") 9 1) ((p \"opp\") 12 0)", 1, OBJECT_OPPONENT_2,
    OBJECT_OPPONENT_UNKNOWN },
};

INSTANTIATE_TEST_SUITE_P( Ranges, UnknownRangeTest,
                          ::testing::ValuesIn( RANGE_CASES ),
                          PrintedCaseName( ) );

TEST_F( PerceptProcessingTest, OnlyOneIdentityLeftNamesThePlayer )
{
  // teammate 7 follows: between 4 and 7, without the agent (5), only 6 is
  // left, and the player is taken as teammate 6
  parseSee( " ((p \"kvo\" 4) 10 0) ((p \"kvo\") 12 0) ((p \"kvo\" 7) 14 0)" );
  // The sighting has moved to the record of teammate 6 with its distance of 12, and the slot in
  // the unknown-player table is empty again. Without the entry of teammate 7 there is no upper
  // bound, and the same player stays unknown, as in the first of the range cases.
  EXPECT_TRUE( seenNow( OBJECT_TEAMMATE_6 ) );
  EXPECT_TRUE( wm( ).teammateRecord( 6 ).getIsKnownPlayer( ) );
  EXPECT_NEAR( 12.0, wm( ).teammateRecord( 6 ).getRelativeDistance( ), 1e-9 );
  EXPECT_EQ( OBJECT_ILLEGAL, wm( ).unknownPlayerRecord( 0 ).getType( ) );
}

TEST_F( PerceptProcessingTest, UnknownPlayerOfARightSideAgentStartsAtOpponents )
{
  // The order of identities starts with the left team, whichever team the agent plays in. For an
  // agent on the right that is the opponents.
  wm( ).setSide( SIDE_RIGHT );
  parseSee( " ((p) 9 1)" );
  EXPECT_EQ( OBJECT_OPPONENT_1, wm( ).unknownPlayerRecord( 0 ).getMinRange( ) );
}

TEST_F( PerceptProcessingTest, NumberedSightingFreesTheRecordOfAnEarlierGuess )
{
  // teammate 8's record was filled from a sighting without a number, close
  // to where teammate 9 is now seen
  PlayerObject &guess = placePlayer( OBJECT_TEAMMATE_8, VecPosition( 10, 0 ), 3 );
  // This flag decides whether a record may be freed: it marks one filled from a sighting without a
  // number.
  guess.setIsKnownPlayer( false );
  guess.setRelativePosition( VecPosition( 10, 0 ), timeAgo( 3 ) );
  // teammate 7 is known and just as close: it is not touched
  PlayerObject &known = placePlayer( OBJECT_TEAMMATE_7, VecPosition( 10, 0.2 ), 3 );
  known.setRelativePosition( VecPosition( 10, 0.2 ), timeAgo( 3 ) );

  // Teammate 9 is seen about 0.17 m from the guess and only about 0.03 m from teammate 7. The
  // nearer record is the one that stays, so it is the known flag that protects it and not its
  // distance.
  parseSee( " ((p \"kvo\" 9) 10 1)" );
  // Freed means marked as never seen. Otherwise one player would stand in the model twice, as 8
  // and as 9.
  EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastSeen( OBJECT_TEAMMATE_8 ) );
  EXPECT_EQ( timeAgo( 3 ), wm( ).getTimeLastSeen( OBJECT_TEAMMATE_7 ) );
  EXPECT_TRUE( seenNow( OBJECT_TEAMMATE_9 ) );
}

TEST_F( PerceptProcessingTest, EarlierGuessFartherThanItCouldRunIsKept )
{
  // seen 1 cycle ago 5 m away: it cannot have run there
  PlayerObject &guess = placePlayer( OBJECT_TEAMMATE_8, VecPosition( 10, 5 ), 1 );
  guess.setIsKnownPlayer( false );
  // Both the global position (10, 5) and this relative one lie 5 m from the new sighting at (10,
  // 0), so the result is the same whichever of them is compared.
  guess.setRelativePosition( VecPosition( 15, 0 ), timeAgo( 1 ) );
  parseSee( " ((p \"kvo\" 9) 10 0)" );
  EXPECT_EQ( timeAgo( 1 ), wm( ).getTimeLastSeen( OBJECT_TEAMMATE_8 ) );
}

// ------------------------------------------------------------- tackles

TEST_F( PerceptProcessingTest, TackleUnderWayKeepsItsStart )
{
  // The mark comes with a full set of values here and with none in the later texts; both forms
  // have to be read as a tackle.
  parseSee( " ((p \"opp\" 4) 12 4 0.5 -1.2 30 45 t)" );
  EXPECT_EQ( Time( 99, 0 ), wm( ).opponentRecord( 4 ).getTimeTackle( ) );
  EXPECT_NEAR( 30.0, wm( ).opponentRecord( 4 ).getRelativeBodyAngle( ), 1e-9 );

  nextCycle( );
  // A see in cycle 101 would date a new tackle to 100. The record keeps 99, because the mark seen
  // now belongs to the tackle already noted.
  parseSee( " ((p \"opp\" 4) 12 4 t)" );
  EXPECT_EQ( Time( 99, 0 ), wm( ).opponentRecord( 4 ).getTimeTackle( ) );

  // beyond tackle_cycles a new tackle starts
  setCurrentTime( 99 + ss.getTackleCycles( ) + 1 );
  // The old start is now tackle_cycles + 1 cycles back, more than one tackle can last, so the mark
  // has to belong to another one.
  setSeeAtCurrentTime( );
  parseSee( " ((p \"opp\" 4) 12 4 t)" );
  EXPECT_EQ( wm( ).getCurrentTime( ) - 1,
             wm( ).opponentRecord( 4 ).getTimeTackle( ) );

  nextCycle( );
  // This form names the team and would show a mark, so its absence ends the tackle at once,
  // although the last start is only two cycles back.
  parseSee( " ((p \"opp\" 4) 12 4)" );
  EXPECT_EQ( Time( -1, 0 ), wm( ).opponentRecord( 4 ).getTimeTackle( ) );
}

// Every form of a player that names its team shows the tackle mark when
// the player tackles, with or without its number; "(p) d dir" shows
// neither the mark nor the pointing direction. The record tells which form
// it was last seen in, so that a missing mark says "not tackling" only
// where it could have been shown.
struct TackleFormCase
{
  const char *strSee;
  // Whether the form could show a mark at all, independent of whether the player tackles.
  bool        bShown;
  bool        bTackling;
};

void PrintTo( const TackleFormCase &c, std::ostream *os )
{
  *os << c.strSee;
}

class PerceptTackleFormTest
  : public PerceptProcessingTest,
    public ::testing::WithParamInterface<TackleFormCase>
{
};

TEST_P( PerceptTackleFormTest, TheFormsThatNameTheTeamShowTheTackleMark )
{
  const TackleFormCase &c = GetParam( );
  parseSee( c.strSee );
  // None of the forms has a number, so the player is in the first slot of the unknown-player
  // table.
  const PlayerObject &seen = wm( ).unknownPlayerRecord( 0 );
  EXPECT_EQ( c.bShown, seen.isTackleMarkShown( ) );
  // An unset tackle time is -1, so zero or more means that a tackle was stored.
  EXPECT_EQ( c.bTackling, seen.getTimeTackle( ).getTime( ) >= 0 );
}

// The second row puts a pointing direction before the mark, which must not hide it. The last two
// rows both store no tackle, but only the third means that the player is not tackling; the fourth
// leaves it open.
INSTANTIATE_TEST_SUITE_P(
  Forms, PerceptTackleFormTest,
  ::testing::Values( TackleFormCase{ " ((p \"opp\") 30 4 t)", true, true },
                     TackleFormCase{ " ((p \"opp\") 30 4 -20 t)", true, true },
                     TackleFormCase{ " ((p \"opp\") 30 4)", true, false },
                     TackleFormCase{ " ((p) 50 4)", false, false } ) );

TEST_F( PerceptProcessingTest, GoalieMarkIsStored )
{
  // The goalie word belongs to the name, not to the values. The entry of teammate 2 shows that the
  // mark does not carry over to the next player.
  parseSee( " ((p \"opp\" 1 goalie) 30 2) ((p \"kvo\" 2) 5 1)" );
  EXPECT_TRUE( wm( ).opponentRecord( 1 ).getIsGoalie( ) );
  EXPECT_FALSE( wm( ).teammateRecord( 2 ).getIsGoalie( ) );
}

// ---------------------------------------------------------- sense_body

TEST_F( PerceptProcessingTest, SenseBodyEveryFieldDistinct )
{
  // The agent is moved off the origin so that the arm position further down shows whether the
  // agent's own position was added.
  placeAgent( OBJECT_TEAMMATE_5, SIDE_LEFT, VecPosition( 10, -5 ) );
  parseSense( "(sense_body 100 (view_mode low narrow) (stamina 3500.5 0.85)"
              " (speed 0.42 -37) (head_angle 25) (kick 1) (dash 2) (turn 3)"
              " (say 4) (turn_neck 5) (catch 6) (move 7) (change_view 8)"
              " (arm (movable 9) (expires 10) (target 11.5 12) (count 13))"
              " (focus (target l 10) (count 14))"
              " (tackle (expires 15) (count 16)))" );

  EXPECT_EQ( VQ_LOW, wm( ).getAgentViewQuality( ) );
  EXPECT_EQ( VA_NARROW, wm( ).getAgentViewAngle( ) );
  EXPECT_NEAR( 3500.5, wm( ).getAgentStamina( ).getStamina( ), 1e-9 );
  EXPECT_NEAR( 0.85, wm( ).getAgentEffort( ), 1e-9 );
  VecPosition vel = wm( ).agentRecord( ).getSpeedRelToNeck( );
  EXPECT_NEAR( 0.42, vel.getMagnitude( ), 1e-9 );
  EXPECT_NEAR( -37.0, vel.getDirection( ), 1e-9 );
  // The message gives the neck relative to the body, the model keeps the body relative to the
  // neck, hence the changed sign.
  EXPECT_NEAR( -25.0, wm( ).getAgentBodyAngleRelToNeck( ), 1e-9 );

  // Has to be in the order of the counters in the text above, as the expected value just counts up
  // from 1 for kick to 8 for change_view.
  const CommandT COUNTED[] = { CMD_KICK, CMD_DASH, CMD_TURN, CMD_SAY,
                               CMD_TURNNECK, CMD_CATCH, CMD_MOVE,
                               CMD_CHANGEVIEW };
  int iExpected = 1;
  for( CommandT c : COUNTED )
    EXPECT_EQ( iExpected++, wm( ).getNrOfCommands( c ) ) << c;
  // The value of movable is a number of cycles still to wait: 9 means not yet, and only 0 in the
  // focus test below gives true.
  EXPECT_FALSE( wm( ).getAgentArmMovable( ) );
  EXPECT_EQ( 10, wm( ).getAgentArmExpires( ) );
  EXPECT_EQ( 13, wm( ).getNrOfCommands( CMD_POINTTO ) );
  EXPECT_EQ( OBJECT_TEAMMATE_10, wm( ).getObjectFocus( ) );
  EXPECT_EQ( 14, wm( ).getNrOfCommands( CMD_ATTENTIONTO ) );
  EXPECT_EQ( 15, wm( ).getTackleExpires( ) );
  EXPECT_EQ( 16, wm( ).getNrOfCommands( CMD_TACKLE ) );
  // The target is a distance of 11.5 and a direction of 12 degrees seen from the agent, so it is
  // built as a polar vector and added to the agent's position. The comparison uses a small
  // distance, since the conversion rounds.
  VecPosition posArm = VecPosition( 10, -5 ) +
                       VecPosition( 11.5, 12, POLAR );
  EXPECT_NEAR( 0.0, wm( ).getAgentArmPosition( ).getDistanceTo( posArm ),
               1e-9 );
}

struct FocusCase
{
  const char *strFocus;
  ObjectT     objFocus;
  int         iCount;
};

void PrintTo( const FocusCase &c, std::ostream *os )
{
  *os << c.strFocus;
}

class SenseFocusTest : public PerceptProcessingTest,
                       public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P( SenseFocusTest, FocusTargetAndCount )
{
  const FocusCase &c = GetParam( );
  // Everything outside the focus part is the same in each case. View mode and arm take other
  // values than in the test above, so both tests together show that they are read and not left at
  // a default.
  parseSense( std::string( "(sense_body 100 (view_mode high wide)"
              " (stamina 4000 1) (speed 0 0) (head_angle 0) (kick 0)"
              " (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0)"
              " (change_view 0) (arm (movable 0) (expires 0) (target 0 0)"
              " (count 0)) (focus " ) + c.strFocus +
              ") (tackle (expires 0) (count 0)))" );
  EXPECT_EQ( c.objFocus, wm( ).getObjectFocus( ) );
  EXPECT_EQ( c.iCount, wm( ).getNrOfCommands( CMD_ATTENTIONTO ) );
  EXPECT_TRUE( wm( ).getAgentArmMovable( ) );
  EXPECT_EQ( VA_WIDE, wm( ).getAgentViewAngle( ) );
  EXPECT_EQ( VQ_HIGH, wm( ).getAgentViewQuality( ) );
}

// Both "r" and "l" give a teammate although the agent plays on the left: the target is built from
// the number and not from the side. With "none" there is no object, but the count behind it is
// still read.
const FocusCase FOCUS_CASES[] =
{
  { "(target none) (count 7)", OBJECT_ILLEGAL,     7 },
  { "(target r 3) (count 8)",  OBJECT_TEAMMATE_3,  8 },
  { "(target l 11) (count 9)", OBJECT_TEAMMATE_11, 9 },
};

INSTANTIATE_TEST_SUITE_P( Focus, SenseFocusTest,
                          ::testing::ValuesIn( FOCUS_CASES ),
                          PrintedCaseName( ) );

TEST_F( PerceptProcessingTest, SenseBodyThatIsNoRecordLeavesTheAgent )
{
  // The texts are empty, end after the name, end inside the first field, or have no message form.
  // The view angle and stamina expected below are the ones the agent had before, so a partly read
  // message must not change them.
  const char *const BAD[] = { "", "(sense_body", "(sense_body 100 (view_mode",
                              "garbage without numbers" };
  for( const char *str : BAD )
  {
    ::testing::internal::CaptureStderr( );
    parseSense( str );
    ::testing::internal::GetCapturedStderr( );
    EXPECT_EQ( VA_NORMAL, wm( ).getAgentViewAngle( ) ) << str;
    EXPECT_NEAR( ss.getStaminaMax( ), wm( ).getAgentStamina( ).getStamina( ),
                 1e-9 ) << str;
  }
}

// ------------------------------------------------ exact and stored records

TEST_F( PerceptProcessingTest, ExactRecordsOfAFullState )
{
  Time t( 100, 0 );
  // The last argument is the neck relative to the body, while the record keeps it as a global
  // angle: 170 + 20 = 190, brought back to -170.
  wm( ).processSeeGlobalInfo( OBJECT_OPPONENT_6, t, VecPosition( 20, -3 ),
                              VecPosition( 0.5, 0.1 ), 170, 20 );
  PlayerObject &opp = wm( ).opponentRecord( 6 );
  EXPECT_EQ( t, opp.getTimeLastSeen( ) );
  EXPECT_EQ( VecPosition( 20, -3 ), opp.getGlobalPosition( ) );
  EXPECT_EQ( VecPosition( 20, -3 ), opp.getGlobalPositionLastSee( ) );
  EXPECT_EQ( VecPosition( 0.5, 0.1 ), opp.getGlobalVelocity( ) );
  EXPECT_NEAR( 170.0, opp.getGlobalBodyAngle( ), 1e-9 );
  EXPECT_NEAR( -170.0, opp.getGlobalNeckAngle( ), 1e-9 );  // 190 normalised
  EXPECT_TRUE( opp.getIsKnownPlayer( ) );

  // The agent goes through the same call as other players, and its neck is again the sum: 10 - 30
  // = -20.
  wm( ).processSeeGlobalInfo( OBJECT_TEAMMATE_5, t, VecPosition( -7, 2 ),
                              VecPosition( 0, 0 ), 10, -30 );
  EXPECT_EQ( VecPosition( -7, 2 ), wm( ).getAgentGlobalPosition( ) );
  EXPECT_NEAR( -20.0, wm( ).getAgentGlobalNeckAngle( ), 1e-9 );

  wm( ).processSeeGlobalInfo( OBJECT_BALL, t, VecPosition( 1, 2 ),
                              VecPosition( 1.5, 0 ), 0, 0 );
  EXPECT_EQ( VecPosition( 1, 2 ), wm( ).getBallPos( ) );
  EXPECT_NEAR( 1.5, wm( ).getBallSpeed( ), 1e-9 );

  // no record: nothing happens
  wm( ).processSeeGlobalInfo( OBJECT_ILLEGAL, t, VecPosition( 1, 2 ),
                              VecPosition( 0, 0 ), 0, 0 );
  // A flag has a record of its own but is not a moving object, so its time of last sight must stay
  // as it was.
  wm( ).processSeeGlobalInfo( OBJECT_FLAG_C, t, VecPosition( 1, 2 ),
                              VecPosition( 0, 0 ), 0, 0 );
  EXPECT_FALSE( seenNow( OBJECT_FLAG_C ) );
}

TEST_F( PerceptProcessingTest, TeammateMessageLongerThanItsBufferIsCut )
{
  // under the address checker an unbounded copy is caught here
  std::string strLong( 2 * WorldModel::MAX_MSG, 'x' );
  // The text is twice as long as the buffer. The result is still true: a message too long is
  // shortened and not refused.
  EXPECT_TRUE( wm( ).storePlayerMessage( 8, strLong.c_str( ), 99 ) );
  // A null text is accepted as well, so the function must not read through the pointer unchecked.
  EXPECT_TRUE( wm( ).storePlayerMessage( 9, nullptr, 99 ) );
}

TEST_F( PerceptProcessingTest, HeteroTypeOfTheAgentGoesToTheServerSettings )
{
  EXPECT_FALSE( wm( ).updateSSToHeteroPlayerType( 7 ) );
  EXPECT_FALSE( wm( ).updateSSToHeteroPlayerType( -1 ) );
  EXPECT_TRUE( wm( ).updateSSToHeteroPlayerType( 0 ) );
  // Player type 0 holds the default values here, so a default object tells what has to arrive in
  // the server settings. The two refused calls before it lie above and below the types that are
  // accepted.
  HeteroPlayerSettings def;
  EXPECT_DOUBLE_EQ( def.dPlayerDecay, ss.getPlayerDecay( ) );
  EXPECT_DOUBLE_EQ( def.dKickableMargin, ss.getKickableMargin( ) );
}

TEST_F( PerceptProcessingTest, ResetMarksEveryObjectAsNeverSeen )
{
  parseSee( " ((f c) 10 0) ((l r) 30 20) ((b) 3 3) ((p \"opp\" 2) 8 8)" );
  wm( ).resetTimeObjects( );
  // One object of each kind, and with teammate 5 the agent itself, which is reset like the others.
  const ObjectT OBJECTS[] = { OBJECT_FLAG_C, OBJECT_LINE_R, OBJECT_BALL,
                              OBJECT_OPPONENT_2, OBJECT_TEAMMATE_5 };
  for( ObjectT o : OBJECTS )
    EXPECT_EQ( Time( -1, 0 ), wm( ).getTimeLastSeen( o ) ) << o;
}

// ------------------------------------------------------------ after sense

TEST_F( PerceptProcessingTest, BeforeKickOffTeammatesStandAtTheirPlaces )
{
  // Ball and teammate start at places and times that differ from the expected ones, so the checks
  // hold only if the update really writes the records.
  placeBall( VecPosition( 10, 10 ), 0, VecPosition( 1, 0 ) );
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 30, 30 ), 50 );
  wm( ).setPlayMode( PM_BEFORE_KICK_OFF );
  parseSense( "(sense_body 100 (view_mode high normal) (stamina 4000 1)"
              " (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0)"
              " (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
              " (arm (movable 0) (expires 0) (target 0 0) (count 0))"
              " (focus (target none) (count 0)) (tackle (expires 0)"
              " (count 0)))" );
  EXPECT_TRUE( wm( ).updateAfterSenseMessage( ) );

  for( int i = 1; i <= 11; i++ )
  {
    // The index counts from 0 and the player number from 1, hence i - 1.
    ObjectT o = SoccerTypes::getTeammateObjectFromIndex( i - 1 );
    if( o == wm( ).getAgentObjectType( ) )
      continue;
    EXPECT_EQ( wm( ).getStrategicPosition( o ), wm( ).getGlobalPosition( o ) )
      << i;
    EXPECT_EQ( VecPosition( 0, 0 ), wm( ).getGlobalVelocity( o ) ) << i;
    // The time is set two cycles before the sense message, so that a real sighting counts as newer
    // than the assumed place.
    EXPECT_EQ( wm( ).getTimeLastSenseMessage( ) - 2,
               wm( ).getTimeLastSeen( o ) ) << i;
  }
  EXPECT_EQ( VecPosition( 0, 0 ), wm( ).getBallPos( ) );
  EXPECT_NEAR( 0.0, wm( ).getBallSpeed( ), 1e-12 );
  // the agent itself stays where it is
  EXPECT_EQ( VecPosition( 0, 0 ), wm( ).getAgentGlobalPosition( ) );
}

// The counterpart to the test before: the same update in play_on has to leave positions from real
// sightings alone.
TEST_F( PerceptProcessingTest, DuringPlayTeammatesAreNotPlaced )
{
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( 30, 30 ), 5 );
  placeBall( VecPosition( 10, 10 ) );
  wm( ).setPlayMode( PM_PLAY_ON );
  EXPECT_TRUE( wm( ).updateAfterSenseMessage( ) );
  EXPECT_EQ( VecPosition( 30, 30 ), wm( ).getGlobalPosition( OBJECT_TEAMMATE_2 ) );
  EXPECT_EQ( VecPosition( 10, 10 ), wm( ).getBallPos( ) );
}

// ---------------------------------------------------------- heard objects

struct HeardBallCase
{
  int    iAge;       // cycles since the ball was seen (confidence 1 - age/100)
  double dConf;      // confidence of the heard ball
  // The own ball is placed at rest, so this is both the speed of the heard ball and the
  // difference.
  double dVelDiff;   // difference of the heard velocity
  bool   bTaken;
};

void PrintTo( const HeardBallCase &c, std::ostream *os )
{
  *os << "age " << c.iAge << " conf " << c.dConf << " vel diff "
      << c.dVelDiff;
}

class HeardBallTest : public PerceptProcessingTest,
                      public ::testing::WithParamInterface<HeardBallCase>
{
};

// The heard ball is taken if it is surer than the own one, or if its velocity differs by more than
// 0.3. Equal confidence is not enough.
TEST_P( HeardBallTest, OwnBallKeptWhenAsSureAndAlike )
{
  const HeardBallCase &c = GetParam( );
  placeBall( VecPosition( 5, 5 ), c.iAge, VecPosition( 0, 0 ) );
  // Kept for the refused case: a message that is not used must not count as the last one heard.
  const Time timeHearBefore = wm( ).getTimeLastHearMessage( );
  EXPECT_EQ( c.bTaken, wm( ).processPerfectHearInfoBall(
                         VecPosition( 6, 4 ),
                         VecPosition( 0, c.dVelDiff ), c.dConf ) );
  if( c.bTaken )
  {
    EXPECT_EQ( VecPosition( 6, 4 ), wm( ).getBallPos( ) );
    // The record gets the time that fits the confidence instead of the current one. At cycle 100 a
    // confidence of 0.95 stands for a sighting five cycles old.
    EXPECT_EQ( wm( ).getTimeFromConfidence( c.dConf ),
               wm( ).getTimeLastSeen( OBJECT_BALL ) );
    EXPECT_EQ( wm( ).getCurrentTime( ), wm( ).getTimeLastHearMessage( ) );
  }
  else
  {
    EXPECT_EQ( VecPosition( 5, 5 ), wm( ).getBallPos( ) );
    EXPECT_EQ( timeHearBefore, wm( ).getTimeLastHearMessage( ) );
  }
}

const HeardBallCase HEARD_BALL_CASES[] =
{
  { 2, 0.95, 0.30, false },
  { 2, 0.95, 0.31, true  },
  { 2, 0.98, 0.30, false },   // exactly as sure
  { 2, 0.99, 0.00, true  },   // the heard ball is surer
  { 50, 0.90, 0.0, true  },
};

INSTANTIATE_TEST_SUITE_P( Confidence, HeardBallTest,
                          ::testing::ValuesIn( HEARD_BALL_CASES ),
                          PrintedCaseName( ) );

TEST_F( PerceptProcessingTest, HeardPlayerWithNumber )
{
  // the agent and the ball are never taken from a message
  EXPECT_FALSE( wm( ).processPerfectHearInfo( OBJECT_TEAMMATE_5,
                                              VecPosition( 1, 1 ), 0.95 ) );
  EXPECT_FALSE( wm( ).processPerfectHearInfo( OBJECT_BALL,
                                              VecPosition( 1, 1 ), 0.95 ) );

  // an opponent not seen lately is taken
  EXPECT_TRUE( wm( ).processPerfectHearInfo( OBJECT_OPPONENT_9,
                                             VecPosition( 20, -4 ), 0.95,
                                             true ) );
  PlayerObject &opp = wm( ).opponentRecord( 9 );
  EXPECT_EQ( VecPosition( 20, -4 ), opp.getGlobalPosition( ) );
  // Confidence 0.95 is turned into an age of 5 cycles: 100 - 5 = 95.
  EXPECT_EQ( Time( 95, 0 ), opp.getTimeLastSeen( ) );
  EXPECT_TRUE( opp.getIsKnownPlayer( ) );
  EXPECT_TRUE( opp.getIsGoalie( ) );

  // seen just now: the message is older news
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 10, 0 ), 0 );
  // The message stands for a sighting of cycle 95, the own one is of cycle 100, so the record and
  // its position stay.
  EXPECT_FALSE( wm( ).processPerfectHearInfo( OBJECT_OPPONENT_3,
                                              VecPosition( 11, 0 ), 0.95 ) );
  EXPECT_EQ( VecPosition( 10, 0 ), wm( ).getGlobalPosition( OBJECT_OPPONENT_3 ) );
}

TEST_F( PerceptProcessingTest, HeardPlayerWithoutNumber )
{
  // close to a known opponent: that one is meant
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 10, 0 ), 5 );
  // The heard point is about 1.4 m from the opponent, who had 5 cycles to move there. Confidence
  // 0.99 stands for cycle 99 and is newer than the sighting of cycle 95, so the position is
  // replaced.
  EXPECT_TRUE( wm( ).processUnsureHearInfo( OBJECT_OPPONENT_UNKNOWN,
                                            VecPosition( 11, 1 ), 0.99 ) );
  EXPECT_EQ( VecPosition( 11, 1 ), wm( ).getGlobalPosition( OBJECT_OPPONENT_3 ) );

  // far from every known opponent: the first free record takes it, marked
  // as not known by number
  EXPECT_TRUE( wm( ).processUnsureHearInfo( OBJECT_OPPONENT_UNKNOWN,
                                            VecPosition( -30, 20 ), 0.99 ) );
  // Opponent 1 was never seen, so its record is the first free one. The number is only a place to
  // keep the player.
  EXPECT_EQ( VecPosition( -30, 20 ), wm( ).getGlobalPosition( OBJECT_OPPONENT_1 ) );
  // This mark lets a later numbered sighting close by free the record again.
  EXPECT_FALSE( wm( ).opponentRecord( 1 ).getIsKnownPlayer( ) );

  // a teammate heard where the agent stands is the agent itself
  EXPECT_FALSE( wm( ).processUnsureHearInfo( OBJECT_TEAMMATE_UNKNOWN,
                                             VecPosition( 1, 0 ), 0.99 ) );
  // only the two unknown-player identifiers are taken
  EXPECT_FALSE( wm( ).processUnsureHearInfo( OBJECT_PLAYER_UNKNOWN,
                                             VecPosition( 1, 0 ), 0.99 ) );
  // through the numbered entry point too
  EXPECT_TRUE( wm( ).processPerfectHearInfo( OBJECT_TEAMMATE_UNKNOWN,
                                             VecPosition( 40, 20 ), 0.99 ) );
}
