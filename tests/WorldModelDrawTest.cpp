// The world model's console dumps, its object log line, the draw records
// written through LogDraw (in the field frame both sides share) and the
// coordination file of the coordination graph.

#include "WorldModelFixture.h"

#include "Logger.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
  // LEVEL_DRAW is enabled on LogDraw and LEVEL_LOG on Log. The test of the disabled levels passes
  // 599 and 598, so neither may be enabled in the fixture.
  const int LEVEL_DRAW = 600;
  const int LEVEL_LOG  = 456;

  // Splits the logged text into lines and strips each line's prefix: the
  // time, a blank and the indentation dashes (a record never begins with a
  // dash).
  std::vector<std::string> takeRecords( std::ostringstream &os )
  {
    std::vector<std::string> records;
    std::istringstream       in( os.str( ) );
    std::string              strLine;
    // An empty stream gives no records at all, which the checks for a quiet cycle rely on. The
    // newline that ends the last record adds no empty one.
    while( std::getline( in, strLine ) )
    {
      // For "100.0 ---_2D_ CIRCLE" the first blank is at 5, so the scan starts at 6, skips the
      // dashes and keeps "_2D_ CIRCLE". A line without a blank is scanned from its beginning.
      std::size_t i = strLine.find( ' ' );
      i = i == std::string::npos ? 0 : i + 1;
      while( i < strLine.size( ) && strLine[ i ] == '-' )
        i++;
      records.push_back( strLine.substr( i ) );
    }
    // Emptying the stream makes the next call return only what was logged since this one.
    os.str( "" );
    return records;
  }

  std::string repeat( const std::string &str, int iTimes )
  {
    std::string strResult;
    for( int i = 0; i < iTimes; i++ )
      strResult += str;
    return strResult;
  }

  // A fresh directory that is the working directory while it lives.
  class ScopedWorkDir
  {
  public:
    ScopedWorkDir( )
    {
      // mkdtemp writes the chosen name over the X characters, so the template must be a writable
      // array and not a pointer to a literal.
      char strTemplate[] = "/tmp/kvo-draw-test-XXXXXX";
      const char *strDir = mkdtemp( strTemplate );
      // On failure m_path stays empty. The working directory is then left alone, ok( ) returns
      // false and the destructor removes nothing.
      if( strDir != nullptr )
        m_path = strDir;
      // The old directory must be read before the change below, as the destructor returns to it.
      m_pathOld = std::filesystem::current_path( );
      if( !m_path.empty( ) )
        std::filesystem::current_path( m_path );
    }
    ~ScopedWorkDir( )
    {
      // Leave the directory before it is removed, so that the process does not stay in a deleted
      // one.
      std::filesystem::current_path( m_pathOld );
      std::error_code ec;
      if( !m_path.empty( ) )
        std::filesystem::remove_all( m_path, ec );
    }
    // A copy would remove the directory a second time, and while the other object still uses it.
    ScopedWorkDir( const ScopedWorkDir & ) = delete;
    ScopedWorkDir &operator=( const ScopedWorkDir & ) = delete;

    // Tests assert this before they create anything, since with no temporary directory "logs"
    // would be made in the directory the test was started from.
    bool ok( ) const { return !m_path.empty( ); }

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_pathOld;
  };

  // A file that cannot be opened gives an empty string, just like an empty file. A comparison with
  // "" therefore holds whether the file was created or not.
  std::string readFile( const char *strFile )
  {
    std::ifstream     in( strFile );
    std::stringstream ss;
    ss << in.rdbuf( );
    return ss.str( );
  }
}

// Redirects the two shared loggers into string streams for the length of one test, so that the
// tests can compare the exact text the world model logs. The draw records go to osDraw and the
// object log line to osLog, which keeps the two kinds apart. Tests place the agent, players and
// ball first, call a log method and then take the records with draw( ). A test that replaces the
// world model has to hand the new one to both loggers again.
class WorldModelDrawTest : public WorldModelFixture
{
protected:
  std::ostringstream osDraw;
  std::ostringstream osLog;

  WorldModelDrawTest( )
  {
    LogDraw.setOutputStream( osDraw );
    LogDraw.setLogContext( &wm( ) );
    LogDraw.addLogLevel( LEVEL_DRAW );
    LogDraw.addLogLevel( 701 );
    Log.setOutputStream( osLog );
    Log.setLogContext( &wm( ) );
    Log.addLogLevel( LEVEL_LOG );
    // Cycle 100 is an ordinary one: draw records are left out in cycle 0 and the object log line
    // in cycle 3000, so output appears unless a test moves the clock there.
    setCurrentTime( 100 );
    // The name shows up in the dumps and in the coordination file, as in "(p KVO 5)".
    wm( ).setTeamName( "KVO" );
  }

  // Runs before the string streams and the base fixture are destroyed, so the loggers never keep a
  // pointer to a stream or world model that is gone.
  ~WorldModelDrawTest( ) override
  {
    LogDraw.setOutputStream( std::cout );
    LogDraw.setLogContext( nullptr );
    Log.setOutputStream( std::cout );
    Log.setLogContext( nullptr );
  }

  // Agent number 3 (colour 00b000) at pos on side s.
  void placeAgent3( SideT s, VecPosition pos = VecPosition( -20, 7 ) )
  {
    placeAgent( OBJECT_TEAMMATE_3, s, pos );
  }

  // Reading also drains: a second call without logging in between returns nothing. Records of
  // several log calls can be collected and compared in one go.
  std::vector<std::string> draw( ) { return takeRecords( osDraw ); }
};

// ---------------------------------------------------- circles and lines

TEST_F( WorldModelDrawTest, CircleAndLineInTheFrameOfBothSides )
{
  struct Case
  {
    SideT       side;
    bool        bAll;
    const char *strCircle;
    const char *strLine;
  };
  // From the left side y changes its sign, so (10, 5) is written as (10,-5). From the right side x
  // changes instead and gives (-10,5). Both teams thus draw the same spot at the same place. The
  // flag bAll only changes the prefix from "_2D_" to "all_2D_". Coordinates have two decimals, the
  // radius six.
  const Case cases[] =
  {
    { SIDE_LEFT, false,
      "_2D_ CIRCLE col=00b000 (10.00,-5.00,1.500000) ;",
      "_2D_ LINE col=00b000 (10.00,-5.00,-3.25,2.50) ;" },
    { SIDE_RIGHT, false,
      "_2D_ CIRCLE col=00b000 (-10.00,5.00,1.500000) ;",
      "_2D_ LINE col=00b000 (-10.00,5.00,3.25,-2.50) ;" },
    { SIDE_LEFT, true,
      "all_2D_ CIRCLE col=00b000 (10.00,-5.00,1.500000) ;",
      "all_2D_ LINE col=00b000 (10.00,-5.00,-3.25,2.50) ;" },
  };
  for( const Case &c : cases )
  {
    placeAgent3( c.side );
    wm( ).logCircle( LEVEL_DRAW, VecPosition( 10, 5 ), 1.5, c.bAll );
    wm( ).logLine( LEVEL_DRAW, VecPosition( 10, 5 ), VecPosition( -3.25, -2.5 ),
                   c.bAll );
    // One comparison covers both calls, so it also fixes their order and that each writes exactly
    // one record.
    EXPECT_EQ( ( std::vector<std::string>{ c.strCircle, c.strLine } ),
               draw( ) );
  }
}

TEST_F( WorldModelDrawTest, RecordsCarryTheLoggerPrefix )
{
  placeAgent3( SIDE_LEFT );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 2.0, false );
  // Compares the raw stream, because draw( ) would strip the very prefix under test: the time, a
  // blank and 60 dashes for level 600.
  EXPECT_EQ( "100.0 " + std::string( 60, '-' ) +
               "_2D_ CIRCLE col=00b000 (1.00,-1.00,2.000000) ;\n",
             osDraw.str( ) );
}

TEST_F( WorldModelDrawTest, ColourOfEachNumber )
{
  const char *const colors[] =
  {
    "ffb0b0", "ffb000", "00b000", "00ffff", "ff00ff", "ffff00",
    "ffffff", "0000ff", "00ff00", "ff0000", "aaaaaa"
  };
  // Index 0 is player number 1, so the third colour, 00b000, is the one the other tests expect for
  // agent 3. The number i + 1 is printed when a comparison fails.
  for( int i = 0; i < 11; i++ )
  {
    placeAgent( SoccerTypes::getTeammateObjectFromIndex( i ), SIDE_LEFT,
                VecPosition( 0, 1 ) );
    wm( ).logCircle( LEVEL_DRAW, VecPosition( 0, 1 ), 1.0, false );
    EXPECT_EQ( std::vector<std::string>{
                 std::string( "_2D_ CIRCLE col=" ) + colors[ i ] +
                 " (0.00,-1.00,1.000000) ;" }, draw( ) ) << i + 1;
  }
}

TEST_F( WorldModelDrawTest, AgentWithoutNumberDrawsInAFixedColour )
{
  // The coach has number 0; no colour of the table belongs to it.
  wm( ).setSide( SIDE_LEFT );
  // The side, number and see time are set by hand, as placeAgent takes a teammate object and those
  // begin at number 1.
  wm( ).setPlayerNumber( 0 );
  wm( ).setReceivedSeeTime( Time( 100, 0 ) );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 2, 2 ), 1.0, false );
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=000000 (2.00,-2.00,1.000000) ;" }, draw( ) );
}

TEST_F( WorldModelDrawTest, QuietCycles )
{
  placeAgent3( SIDE_LEFT );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( -21, 7 ) );
  placeBall( VecPosition( -22, 7 ) );

  // half_time x simulator_step = 300 x 100 with the defaults.
  struct Case { int iCycle; bool bQuiet; };
  // Both multiples of the period, 30000 and 60000, are quiet as well as cycle 0, while the
  // neighbours 1 and 29999 are not.
  const Case cases[] = { { 0, true }, { 1, false }, { 30000, true },
                         { 29999, false }, { 60000, true } };
  for( const Case &c : cases )
  {
    // The clock moves first and the objects are placed again after it. Otherwise they would have
    // been last seen thousands of cycles ago and would be left out for their low confidence.
    setCurrentTime( c.iCycle );
    placeAgent3( SIDE_LEFT, VecPosition( -19, 7 ) );
    // Teammate 5 is 1 m from the ball and the agent 3 m, which makes the agent second closest.
    // Only then does logCoordInfo have a line to draw.
    placePlayer( OBJECT_TEAMMATE_5, VecPosition( -21, 7 ) );
    placeBall( VecPosition( -22, 7 ) );
    wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 1.0, false );
    wm( ).logLine( LEVEL_DRAW, VecPosition( 1, 1 ), VecPosition( 2, 2 ),
                   false );
    wm( ).logDrawInfo( LEVEL_DRAW );
    wm( ).logCoordInfo( LEVEL_DRAW );
    const std::vector<std::string> records = draw( );
    // The four records are the circle, the line, one for the players and one for the coordination
    // line. The players share a single record however many there are.
    EXPECT_EQ( c.bQuiet ? 0u : 4u, records.size( ) ) << c.iCycle;

    // The ball is drawn in every cycle.
    wm( ).logDrawBallInfo( LEVEL_DRAW );
    EXPECT_EQ( 1u, draw( ).size( ) ) << c.iCycle;
  }

  // The period becomes 10 x 100 = 1000 cycles, so 2000 is a multiple of it and 2001 is not.
  ss.setHalfTime( 10 );
  setCurrentTime( 2000 );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 1.0, false );
  EXPECT_TRUE( draw( ).empty( ) );
  setCurrentTime( 2001 );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 1.0, false );
  EXPECT_EQ( 1u, draw( ).size( ) );

  // A period of 0 leaves only cycle 0 quiet.
  ss.setHalfTime( 0 );
  // A remainder by 0 is undefined in C++, so this period has to be handled apart from the others.
  setCurrentTime( 7 );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 1.0, false );
  EXPECT_EQ( 1u, draw( ).size( ) );
  setCurrentTime( 0 );
  wm( ).logCircle( LEVEL_DRAW, VecPosition( 1, 1 ), 1.0, false );
  EXPECT_TRUE( draw( ).empty( ) );
}

TEST_F( WorldModelDrawTest, NothingBelowTheEnabledLevels )
{
  placeAgent3( SIDE_LEFT );
  wm( ).logCircle( 599, VecPosition( 1, 1 ), 1.0, false );
  wm( ).logDrawBallInfo( 598 );
  // Looks at the raw stream, so not even a prefix may be written for a disabled level.
  EXPECT_TRUE( osDraw.str( ).empty( ) );
}

// -------------------------------------------------------------- players

TEST_F( WorldModelDrawTest, PlayersOfBothTeams )
{
  placeAgent3( SIDE_LEFT, VecPosition( -20, 7 ) );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( 10, 5 ) );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 1, 2 ), 20 );  // 0.8: left out
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 30, -4.5 ) );
  // Seen 5 cycles ago is still confident enough to be drawn, while 20 cycles ago is not. The x of
  // 15.256 is rounded to 15.26.
  placePlayer( OBJECT_OPPONENT_7, VecPosition( 15.256, 1 ), 5 );
  wm( ).logDrawInfo( LEVEL_DRAW );
  // Within a team the higher number comes first: teammate 5 before agent 3, opponent 7 before
  // opponent 2.
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=ffff00 (10.00,-5.00,1.3) (-20.00,-7.00,1.3) "
               "; CIRCLE col=0000ff (15.26,-1.00,1.3) (30.00,4.50,1.3) ;" },
             draw( ) );
}

TEST_F( WorldModelDrawTest, PlayersFromTheRightSideExchangeTheColours )
{
  placeAgent3( SIDE_RIGHT, VecPosition( -20, 7 ) );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( 10, 5 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 30, -4.5 ) );
  wm( ).logDrawInfo( LEVEL_DRAW );
  // The colours belong to the side of the field and not to the own team: ffff00 is the left team
  // and 0000ff the right one. Teammates still come first in the record, so the order of the
  // colours is reversed here.
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=0000ff (-10.00,5.00,1.3) (20.00,7.00,1.3) "
               "; CIRCLE col=ffff00 (-30.00,-4.50,1.3) ;" },
             draw( ) );
}

TEST_F( WorldModelDrawTest, OnlyTeammatesOrOnlyOpponentsOrNobody )
{
  // The agent itself counts as a teammate while it is confident; seen 50
  // cycles ago it is not.
  placeAgent3( SIDE_LEFT, VecPosition( -20, 7 ) );
  wm( ).agentRecord( ).setTimeLastSeen( timeAgo( 50 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 30, -4.5 ) );
  wm( ).logDrawInfo( LEVEL_DRAW );
  // Without teammates the record starts directly with the opponents' circle, with no separator in
  // front.
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=0000ff (30.00,4.50,1.3) ;" }, draw( ) );

  playerRecord( OBJECT_OPPONENT_2 ).setTimeLastSeen( timeAgo( 50 ) );
  wm( ).logDrawInfo( LEVEL_DRAW );
  // With nobody to draw there is no record at all, not one with an empty body.
  EXPECT_TRUE( draw( ).empty( ) );

  wm( ).agentRecord( ).setTimeLastSeen( timeAgo( 0 ) );
  wm( ).logDrawInfo( LEVEL_DRAW );
  // The separator "; " follows the teammates even when no opponents come after it, hence the blank
  // at the end.
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=ffff00 (-20.00,-7.00,1.3) ; " }, draw( ) );
}

// -------------------------------------------------------- coordination

TEST_F( WorldModelDrawTest, CoordinationLineByRankAndDistance )
{
  struct Case
  {
    double      dAgentX;      // agent at (x, 10), ball at (0, 10)
    int         iCloser;      // teammates closer to the ball than the agent
    bool        bDrawn;
    const char *strWhy;
  };
  // Only ranks two to four are drawn, and only while the agent is less than 20 m from the ball.
  // The cases with 19.5 and 20 m have the same rank, so the distance alone decides between them.
  const Case cases[] =
  {
    { 10, 0, false, "the agent is the closest" },
    { 10, 1, true,  "second" },
    { 10, 3, true,  "fourth" },
    { 10, 4, false, "fifth" },
    { 19.5, 1, true,  "second, 19.5 m from the ball" },
    { 20, 1, false, "second, 20 m from the ball" },
  };
  for( const Case &c : cases )
  {
    // A new model for each case drops the teammates of the case before, which would otherwise
    // count in the ranking. The loggers still point to the old model and the clock starts anew, so
    // both are set again.
    makeWorldModel( );
    LogDraw.setLogContext( &wm( ) );
    Log.setLogContext( &wm( ) );
    setCurrentTime( 100 );
    placeAgent3( SIDE_LEFT, VecPosition( c.dAgentX, 10 ) );
    placeBall( VecPosition( 0, 10 ) );
    // With iCloser = 3 teammates 11, 10 and 9 stand at x = -1, -2 and -3, which makes the agent
    // fourth.
    for( int i = 0; i < c.iCloser; i++ )  // teammates 11, 10, ... at 1, 2 m
      placePlayer( SoccerTypes::getTeammateObjectFromIndex( 10 - i ),
                   VecPosition( -1.0 - i, 10 ) );
    // At 25 m from the ball this teammate is behind the agent in every case and never changes its
    // rank.
    placePlayer( OBJECT_TEAMMATE_2, VecPosition( 0, 35 ) );    // farther
    wm( ).logCoordInfo( LEVEL_DRAW );
    const std::vector<std::string> records = draw( );
    if( !c.bDrawn )
    {
      EXPECT_TRUE( records.empty( ) ) << c.strWhy;
      continue;
    }
    std::ostringstream osExpected;
    // The line runs from the teammate closest to the ball, number 11 at (-1, 10), to the agent.
    // Unlike the record of logLine it has no blank before the semicolon.
    osExpected << "all_2D_ LINE col=00b000 (-1.00,-10.00,"
               << ( c.dAgentX == 10 ? "10.00" : "19.50" ) << ",-10.00);";
    EXPECT_EQ( std::vector<std::string>{ osExpected.str( ) }, records )
      << c.strWhy;
  }
}

TEST_F( WorldModelDrawTest, CoordinationLineKeepsTheFirstOfEqualDistances )
{
  // Teammate 11 closest; the agent (3) at the same distance as another
  // teammate: the one met first in the backward walk stays.
  placeAgent3( SIDE_LEFT, VecPosition( 3, 10 ) );
  placeBall( VecPosition( 0, 10 ) );
  placePlayer( OBJECT_TEAMMATE_11, VecPosition( 1, 10 ) );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( -3, 10 ) );   // met before 3
  wm( ).logCoordInfo( LEVEL_DRAW );
  // The agent does not become third behind the teammate at the same distance: it loses its place
  // altogether and no line is drawn.
  EXPECT_TRUE( draw( ).empty( ) );

  // An old sighting takes teammate 5 out of the ranking, so that only the tie with teammate 2 is
  // left.
  playerRecord( OBJECT_TEAMMATE_5 ).setTimeLastSeen( timeAgo( 50 ) );
  // The walk goes from 11 down to 1, so the agent, number 3, is met before number 2 and keeps the
  // second place.
  placePlayer( OBJECT_TEAMMATE_2, VecPosition( -3, 10 ) );   // met after 3
  wm( ).logCoordInfo( LEVEL_DRAW );
  EXPECT_EQ( std::vector<std::string>{
               "all_2D_ LINE col=00b000 (1.00,-10.00,3.00,-10.00);" },
             draw( ) );
}

// ------------------------------------------------------------------ ball

TEST_F( WorldModelDrawTest, BallAtRest )
{
  placeAgent3( SIDE_LEFT );
  placeBall( VecPosition( 10, 5 ) );
  wm( ).logDrawBallInfo( LEVEL_DRAW );
  // The marks and the path are written even without speed; each then shrinks to the point of the
  // ball. The last line, the path, ends in " ;" and the 20 marks before it in ";".
  EXPECT_EQ( std::vector<std::string>{
               "_2D_ CIRCLE col=ff0000 (10.00,-5.00,0.3) ; " +
               repeat( "LINE col=ff0000 (10.00,-5.00,10.00,-5.00);", 20 ) +
               "LINE col=ff0000 (10.00,-5.00,10.00,-5.00) ;" },
             draw( ) );
}

// The first mark is at x = 1 and reaches 0.5 to each side of y = 10, giving 9.50 and 10.50. The
// second is at 1 + 0.94 = 1.94 and reaches 0.47, giving 9.53 and 10.47. From the right side an x
// of 0 is printed as "-0.00", because changing the sign of a floating point zero gives a negative
// zero.
TEST_F( WorldModelDrawTest, RollingBallOnBothSides )
{
  struct Case
  {
    SideT       side;
    const char *strCircle, *strFirst, *strSecond, *strLast;
  };
  // Velocity (1, 0) from (0, 10): marks across the path as wide as the
  // speed (1, then 0.94); the path ends after 20 cycles at
  // (1 - 0.94^20) / 0.06 = 11.83.
  const Case cases[] =
  {
    { SIDE_LEFT, "_2D_ CIRCLE col=ff0000 (0.00,-10.00,0.3) ; ",
      "LINE col=ff0000 (1.00,-9.50,1.00,-10.50);",
      "LINE col=ff0000 (1.94,-9.53,1.94,-10.47);",
      "LINE col=ff0000 (0.00,-10.00,11.83,-10.00) ;" },
    { SIDE_RIGHT, "_2D_ CIRCLE col=ff0000 (-0.00,10.00,0.3) ; ",
      "LINE col=ff0000 (-1.00,9.50,-1.00,10.50);",
      "LINE col=ff0000 (-1.94,9.53,-1.94,10.47);",
      "LINE col=ff0000 (-0.00,10.00,-11.83,10.00) ;" },
  };
  for( const Case &c : cases )
  {
    placeAgent3( c.side );
    placeBall( VecPosition( 0, 10 ), 0, VecPosition( 1, 0 ) );
    wm( ).logDrawBallInfo( LEVEL_DRAW );
    const std::vector<std::string> records = draw( );
    ASSERT_EQ( 1u, records.size( ) );
    const std::string &str = records[ 0 ];
    const std::string strStart =
      std::string( c.strCircle ) + c.strFirst + c.strSecond;
    EXPECT_EQ( strStart, str.substr( 0, strStart.size( ) ) );
    const std::string strLast = c.strLast;
    // Stops the test before the subtraction below, which would wrap around for a record shorter
    // than the expected end.
    ASSERT_GE( str.size( ), strLast.size( ) );
    EXPECT_EQ( strLast, str.substr( str.size( ) - strLast.size( ) ) );

    // 20 marks and the path line.
    std::size_t iLines = 0;
    // Searching on from i + 1 steps past the match just found; from i the loop would never end.
    for( std::size_t i = str.find( "LINE" ); i != std::string::npos;
         i = str.find( "LINE", i + 1 ) )
      iLines++;
    EXPECT_EQ( 21u, iLines );
  }
}

// ------------------------------------------------------ object log line

TEST_F( WorldModelDrawTest, ObjectLogLineOfTheAgent )
{
  // The 30 is not an age, as it is for placePlayer: it is printed twice after the agent's
  // velocity, and the agent's confidence stays 1.
  placeAgent( OBJECT_TEAMMATE_3, SIDE_LEFT, VecPosition( 1, 2 ), 30 );
  wm( ).agentRecord( ).setGlobalVelocity( VecPosition( 0.2, 0.1 ),
                                          wm( ).getCurrentTime( ) );
  placeBall( VecPosition( 3, 2 ), 0, VecPosition( 0.5, -0.25 ) );
  // Relative positions are set by hand next to the global ones, because the line leaves out
  // objects by their distance from the agent.
  wm( ).ballRecord( ).setRelativePosition( VecPosition( 2, 0 ),
                                           wm( ).getCurrentTime( ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 10, 0 ) )
    .setRelativePosition( VecPosition( 9, -2 ), wm( ).getCurrentTime( ) );
  placePlayer( OBJECT_OPPONENT_3, VecPosition( 30, 0 ) )   // too far
    .setRelativePosition( VecPosition( 29, -2 ), wm( ).getCurrentTime( ) );
  placePlayer( OBJECT_TEAMMATE_4, VecPosition( 2, 3 ), 20 ) // conf 0.8
    .setRelativePosition( VecPosition( 1, 1 ), wm( ).getCurrentTime( ) );

  wm( ).logObjectInformation( LEVEL_LOG, OBJECT_TEAMMATE_3 );
  const std::vector<std::string> lines = takeRecords( osLog );
  ASSERT_EQ( 1u, lines.size( ) );
  // The time with its blanks and brackets takes 11 characters and would not parse as a number, so
  // it is cut off here.
  std::istringstream in( lines[ 0 ].substr( 11 ) );

  // The time, "( 100,  0) ", then the agent, the ball, its velocity and
  // confidence.
  EXPECT_EQ( "( 100,  0)     1.000000     2.000000     0.200000     0.100000"
             "    30.000000    30.000000     3.000000     2.000000     "
             "0.500000    -0.250000     1.000000",
             lines[ 0 ].substr( 0, 11 + 12 * 11 + 10 ) );

  // Reads until the line is used up, so a surplus number would show in the count below.
  std::vector<double> values;
  for( double d; in >> d; )
    values.push_back( d );
  // Six numbers for the agent, five for the ball and six for each of the 22 players make 143. The
  // assertion also keeps the iterators in group( ) within the vector.
  ASSERT_EQ( 6u + 5u + 22u * 6u, values.size( ) );

  // The players, opponents 11 down to 1, then teammates 11 down to 1.
  auto group = [&values]( int iNr ) -> std::vector<double>
  {
    // Opponent n is logged as 11 + n and the highest number comes first. Number 13, opponent 2, is
    // in slot 22 - 13 = 9 and starts at value 11 + 9 * 6 = 65.
    const int iSlot = 22 - iNr;
    const auto begin = values.begin( ) + 11 + iSlot * 6;
    return std::vector<double>( begin, begin + 6 );
  };
  // Stands in for every field except the number when a player is too far away, not confident
  // enough or never seen.
  const double N = -10.0;
  EXPECT_EQ( ( std::vector<double>{ 13, 10, 0, 0, 0, 1 } ), group( 13 ) );
  EXPECT_EQ( ( std::vector<double>{ 14, N, N, N, N, N } ), group( 14 ) );
  EXPECT_EQ( ( std::vector<double>{ 4, N, N, N, N, N } ), group( 4 ) );
  // The agent appears a second time among the teammates, with its own position and velocity.
  EXPECT_EQ( ( std::vector<double>{ 3, 1, 2, 0.2, 0.1, 1 } ), group( 3 ) );
  EXPECT_EQ( ( std::vector<double>{ 22, N, N, N, N, N } ), group( 22 ) );
  EXPECT_EQ( ( std::vector<double>{ 1, N, N, N, N, N } ), group( 1 ) );
}

TEST_F( WorldModelDrawTest, ObjectLogLineWithoutObjectAndFarBall )
{
  placeAgent3( SIDE_LEFT, VecPosition( 0, 0 ) );
  placeBall( VecPosition( 30, 0 ) );
  wm( ).ballRecord( ).setRelativePosition( VecPosition( 30, 0 ),
                                           wm( ).getCurrentTime( ) );
  wm( ).logObjectInformation( LEVEL_LOG, OBJECT_ILLEGAL );
  const std::vector<std::string> lines = takeRecords( osLog );
  ASSERT_EQ( 1u, lines.size( ) );
  // Without an object its six numbers are left out and the line goes straight to the ball. A ball
  // 30 m away has -10 for position and velocity but keeps its confidence of 1. The length is 11
  // for the time, five numbers of 13 characters with their blanks and 4 for " 22 ", 80 in all.
  EXPECT_EQ( "( 100,  0)    -10.000000   -10.000000   -10.000000   -10.000000"
             "     1.000000 22 ",
             lines[ 0 ].substr( 0, 11 + 13 * 5 + 4 ) );
}

TEST_F( WorldModelDrawTest, NoObjectLogLineInCycle3000 )
{
  setCurrentTime( 3000 );
  placeAgent3( SIDE_LEFT );
  wm( ).logObjectInformation( LEVEL_LOG, OBJECT_TEAMMATE_3 );
  EXPECT_TRUE( osLog.str( ).empty( ) );
  // The agent is not placed again; a sighting one cycle old does not keep the line from being
  // written.
  setCurrentTime( 3001 );
  wm( ).logObjectInformation( LEVEL_LOG, OBJECT_TEAMMATE_3 );
  EXPECT_EQ( 1u, takeRecords( osLog ).size( ) );
}

// ------------------------------------------------------------- dumps

TEST_F( WorldModelDrawTest, ShowTheWholeModel )
{
  placeAgent3( SIDE_LEFT );
  placeBall( VecPosition( 3, 2 ) );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( 10, 5 ) );
  placePlayer( OBJECT_TEAMMATE_9, VecPosition( 1, 2 ), 20 );   // not good
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 30, -4.5 ) );
  // Two different counts, so that the tail shows each under its own name while the other commands
  // stay at 0.
  wm( ).setNrOfCommands( CMD_DASH, 17 );
  wm( ).setNrOfCommands( CMD_SAY, 4 );

  std::ostringstream os;
  wm( ).show( os );
  const std::string str = os.str( );

  const std::string strHead = "Worldmodel ((100,0))\n"
                              "========================\n"
                              "Teamname: KVO\n";
  EXPECT_EQ( strHead, str.substr( 0, strHead.size( ) ) );
  const std::string strTail = "General Info: \nside: l\nkicks: 0\nturns: 0\n"
                              "dashes: 17\nturnnecks: 0\nsays: 4\n"
                              "playmode: before_kick_off\n"
                              "====================================\n";
  ASSERT_GE( str.size( ), strTail.size( ) );
  EXPECT_EQ( strTail, str.substr( str.size( ) - strTail.size( ) ) );

  // The sections in order, each player dump once.
  const std::size_t iBall      = str.find( "(b)r: " );
  const std::size_t iTeammates = str.find( "Teammates: \n" );
  const std::size_t iMate5     = str.find( "(p KVO 5) conf:" );
  const std::size_t iOpponents = str.find( "Opponents: \n" );
  const std::size_t iOpp2      = str.find( "(p Team_R 2) conf:" );
  // The heading and the start of the dump are searched as one text, so the agent must follow its
  // heading directly.
  const std::size_t iAgent     = str.find( "Agent: \n(p KVO 3) (global(" );
  // npos is the largest value and would pass as the right side of a comparison below. The two
  // headings need no check of their own, as a missing one fails where it is on the left.
  ASSERT_NE( std::string::npos, iBall );
  ASSERT_NE( std::string::npos, iMate5 );
  ASSERT_NE( std::string::npos, iOpp2 );
  ASSERT_NE( std::string::npos, iAgent );
  EXPECT_LT( iBall, iTeammates );
  EXPECT_LT( iTeammates, iMate5 );
  EXPECT_LT( iMate5, iOpponents );
  EXPECT_LT( iOpponents, iOpp2 );
  EXPECT_LT( iOpp2, iAgent );
  EXPECT_EQ( std::string::npos, str.find( "(p KVO 9)" ) );
  // No confidence is printed from the agent's heading on, so its dump has none and no player
  // follows it.
  EXPECT_EQ( std::string::npos, str.find( "conf:", iAgent ) );
}

TEST_F( WorldModelDrawTest, ShowWithoutBallSeen )
{
  placeAgent3( SIDE_RIGHT );
  std::ostringstream os;
  wm( ).show( os );
  EXPECT_EQ( std::string::npos, os.str( ).find( "(b)r: " ) );
  EXPECT_NE( std::string::npos, os.str( ).find( "side: r\n" ) );
}

TEST_F( WorldModelDrawTest, ShowObjectsAndSets )
{
  placeAgent3( SIDE_LEFT );
  placePlayer( OBJECT_TEAMMATE_5, VecPosition( 10, 5 ) );
  placePlayer( OBJECT_OPPONENT_2, VecPosition( 30, -4.5 ) );
  placePlayer( OBJECT_OPPONENT_4, VecPosition( 30, -4.5 ), 30 );

  std::ostringstream os;
  wm( ).show( OBJECT_ILLEGAL, os );
  EXPECT_TRUE( os.str( ).empty( ) );

  wm( ).show( OBJECT_OPPONENT_2, os );
  // A position of 0 means that the output begins with this text. A single opponent is named
  // "Opponent" here, while the dump of the whole model uses "Team_R".
  EXPECT_EQ( 0u, os.str( ).find( "(p Opponent 2) conf: 1" ) );
  os.str( "" );
  wm( ).show( OBJECT_TEAMMATE_5, os );
  EXPECT_EQ( 0u, os.str( ).find( "(p KVO 5) conf: 1" ) );
  os.str( "" );
  wm( ).show( OBJECT_FLAG_C, os );
  EXPECT_NE( std::string::npos, os.str( ).find( " rel(" ) );

  os.str( "" );
  wm( ).show( OBJECT_SET_OPPONENTS, os );
  EXPECT_EQ( "(p Opponent 2)", os.str( ).substr( 0, 14 ) );
  // Opponent 4 was seen 30 cycles ago and is left out of the set.
  EXPECT_EQ( std::string::npos, os.str( ).find( "(p Opponent 4)" ) );
  EXPECT_EQ( '\n', os.str( ).back( ) );
}

TEST_F( WorldModelDrawTest, ShowQueuedCommands )
{
  std::ostringstream os;
  wm( ).showQueuedCommands( os );
  EXPECT_EQ( 0u, os.str( ).find( "Commands in queue:\n" ) );

  std::ostringstream osOne;
  SoccerCommand socDash( CMD_DASH, 55.0 );
  // The expected text comes from the command itself, so this test does not depend on how a command
  // is printed.
  socDash.show( osOne );
  wm( ).queuedCommand( CMD_DASH ) = socDash;
  os.str( "" );
  wm( ).showQueuedCommands( os );
  EXPECT_NE( std::string::npos, os.str( ).find( osOne.str( ) ) );
}

// --------------------------------------------------- coordination graph

class CoordinationGraphTest : public WorldModelDrawTest
{
protected:
  ScopedWorkDir dir;

  // Agent 3 at the ball; teammate 5 ahead, teammate 6 closer but more than
  // 5 m behind the agent, teammate 8 farther ahead.
  void placeTeam( )
  {
    // The agent is 0.3 m from the ball. Teammate 6 is the nearest to it at about 6.3 m but 6 m
    // behind in x, which rules it out. Teammate 5 is only 4 m behind in x and about 10.8 m away,
    // so it becomes the partner before teammate 8 at 20 m.
    placeAgent3( SIDE_LEFT, VecPosition( 0, 10 ) );
    placeBall( VecPosition( 0.3, 10 ) );
    placePlayer( OBJECT_TEAMMATE_5, VecPosition( -4, 20 ) );
    placePlayer( OBJECT_TEAMMATE_6, VecPosition( -6, 12 ) );
    placePlayer( OBJECT_TEAMMATE_8, VecPosition( 20, 10 ) );
  }
};

TEST_F( CoordinationGraphTest, AgentAsFastestWritesItsPartner )
{
  ASSERT_TRUE( dir.ok( ) );
  std::filesystem::create_directory( "logs" );
  {
    // Old content must be gone after the first write, while the second cycle has to add to the
    // file instead of replacing it.
    std::ofstream old( "logs/coord3.txt" );
    old << "an earlier run\n";
  }
  placeTeam( );
  // The expected line needs the agent to be the fastest, so a change in the placing shows here
  // first.
  ASSERT_EQ( OBJECT_TEAMMATE_3,
             wm( ).getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL ) );

  wm( ).drawCoordinationGraph( );
  EXPECT_EQ( std::vector<std::string>{
               "all_2D_ LINE col=00b000 (0.00,-10.00,-4.00,-20.00) ;" },
             draw( ) );

  // The draw record of this cycle is not compared; only the file is checked from here on.
  setCurrentTime( 101 );
  placeTeam( );
  wm( ).drawCoordinationGraph( );
  // A stopped clock writes nothing.
  setCurrentTime( 101, 1 );
  placeTeam( );
  wm( ).drawCoordinationGraph( );

  // The world model still exists at this point, so its lines must reach the file without waiting
  // for it to be destroyed.
  EXPECT_EQ( "100: (p KVO 5) 4\n101: (p KVO 5) 4\n",
             readFile( "logs/coord3.txt" ) );
}

TEST_F( CoordinationGraphTest, AgentOutsideThePairWritesNothing )
{
  ASSERT_TRUE( dir.ok( ) );
  std::filesystem::create_directory( "logs" );
  placeTeam( );
  // The agent far from the ball and from the fastest teammate's partner.
  placeAgent3( SIDE_LEFT, VecPosition( -40, -30 ) );
  wm( ).drawCoordinationGraph( );
  EXPECT_TRUE( draw( ).empty( ) );
  EXPECT_EQ( "", readFile( "logs/coord3.txt" ) );
}

TEST_F( CoordinationGraphTest, WithoutPartnerNothingIsWritten )
{
  ASSERT_TRUE( dir.ok( ) );
  std::filesystem::create_directory( "logs" );
  placeAgent3( SIDE_LEFT, VecPosition( 0, 10 ) );
  placeBall( VecPosition( 0.3, 10 ) );
  // At 6 m behind it is the only other teammate, so no partner is left. Then the draw record is
  // missing as well as the line in the file.
  placePlayer( OBJECT_TEAMMATE_6, VecPosition( -6, 12 ) );   // too far back
  wm( ).drawCoordinationGraph( );
  EXPECT_TRUE( draw( ).empty( ) );
  EXPECT_EQ( "", readFile( "logs/coord3.txt" ) );
}

TEST_F( CoordinationGraphTest, MissingDirectoryIsReportedOnce )
{
  ASSERT_TRUE( dir.ok( ) );
  testing::internal::CaptureStderr( );
  // Three cycles each fail to open the file, but the expected text has the message once. The
  // directory is deliberately not created in this test.
  for( int i = 0; i < 3; i++ )
  {
    setCurrentTime( 100 + i );
    placeTeam( );
    wm( ).drawCoordinationGraph( );
  }
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( "(WorldModel::drawCoordinationGraph) cannot open "
             "logs/coord3.txt; its lines are not written\n", strErr );
  // The draw record is still written.
  EXPECT_EQ( 3u, draw( ).size( ) );
  // The world model does not create the directory itself, so whoever runs it has to.
  EXPECT_FALSE( std::filesystem::exists( "logs" ) );
}

// A coordination file that cannot be written (a full disk) is named once,
// with the reason; the draw records go on.
TEST_F( CoordinationGraphTest, FileThatCannotBeWrittenIsNamedOnce )
{
  ASSERT_TRUE( dir.ok( ) );
  std::filesystem::create_directory( "logs" );
  // On Linux /dev/full can be opened, but writing to it fails as on a full disk. This reaches the
  // write error and not the open error of the test above. Removing the directory later deletes the
  // link and not the device.
  std::filesystem::create_symlink( "/dev/full", "logs/coord3.txt" );
  const int iCycles = 2000;
  testing::internal::CaptureStderr( );
  for( int i = 0; i < iCycles; i++ )
  {
    setCurrentTime( 100 + i );
    placeTeam( );
    wm( ).drawCoordinationGraph( );
  }
  const std::string strErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( "(LogFile) cannot write the coordination log file "
             "logs/coord3.txt: No space left on device\n",
             strErr );
  // The count shows that a failing file does not cost a single draw record in any of the cycles.
  EXPECT_EQ( static_cast<std::size_t>( iCycles ), draw( ).size( ) );
}
