// End to end against the stand-in simulator with noise: an agent of the
// world model's own code chases and kicks the ball among a teammate and
// three opponents that walk at random; after each see the world model's
// ball and players are compared with the simulator's truth log.

#include "../bench/LocalisationDriver.h"

#include "SoccerTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
  using kvo_bench::LoopbackClient;
  using kvo_bench::StandinProcess;

  // The comparison with the truth log takes this team for side 'l', so the bounds mean something
  // only while the agent's team plays on the left.
  const char *const TEAM  = "KvoEst";
  const char *const DUMMY = "Dummy";
  const int         CYCLES      = 300;
  // A see counts only when its cycle is greater than this, so the first one that can be compared
  // is from cycle 16.
  const int         WARM_UP     = 15;    // cycles before errors count

  std::string standinBinary( )
  {
    return std::string( KVO_BINARY_DIR ) + "/sim/standin";
  }

  // Tests the owner's execute bit; a path that stat cannot find gives false, which makes the test
  // skip instead of fail.
  bool isExecutable( const std::string &strFile )
  {
    struct stat st;
    return stat( strFile.c_str( ), &st ) == 0 && ( st.st_mode & S_IXUSR );
  }

  // Reads the number after the first space: "(sense_body 42 (..." gives 42, because atoi stops at
  // the next blank. A message without a space gives 0.
  int cycleOf( const std::string &str )
  {
    const std::size_t i = str.find( ' ' );
    return i == std::string::npos ? 0 : std::atoi( str.c_str( ) + i + 1 );
  }

  // The truth of one cycle, in the left side's frame.
  struct TruthCycle
  {
    VecPosition posBall, velBall;
    std::map<std::pair<char, int>, VecPosition> players;
  };

  // A "cycle" line sets the entry that the following "ball" and "player" lines fill, so the order
  // of the log matters. Lines before the first "cycle" go under key -1, which no see matches. A
  // file that cannot be opened gives an empty map.
  std::map<int, TruthCycle> readTruth( const std::string &strFile )
  {
    std::map<int, TruthCycle> truth;
    std::ifstream in( strFile );
    std::string   strLine;
    int           iCycle = -1;
    while( std::getline( in, strLine ) )
    {
      std::istringstream is( strLine );
      std::string strKind;
      is >> strKind;
      if( strKind == "cycle" )
      {
        is >> iCycle;
        // Assigning a fresh entry also clears what an earlier line with the same cycle number
        // collected.
        truth[iCycle] = TruthCycle( );
      }
      else if( strKind == "ball" )
      {
        double x, y, vx, vy;
        // A line with too few numbers is dropped whole, so no half-read position gets into the
        // truth.
        if( is >> x >> y >> vx >> vy )
        {
          truth[iCycle].posBall = VecPosition( x, y );
          truth[iCycle].velBall = VecPosition( vx, vy );
        }
      }
      else if( strKind == "player" )
      {
        char   cSide;
        int    iNr;
        double x, y;
        if( is >> cSide >> iNr >> x >> y )
          truth[iCycle].players[{ cSide, iNr }] = VecPosition( x, y );
      }
    }
    return truth;
  }

  // A client that stands at its place before the kick-off and then walks
  // at random, blind.
  struct Dummy
  {
    // The unique_ptr makes a Dummy movable but not copyable, hence the std::move into the vector
    // in run.
    std::unique_ptr<LoopbackClient> client;
    VecPosition                     posHome;   // in its own side's frame
    bool                            bMoved = false;
  };

  struct Errors
  {
    // Distances between estimate and truth. The ball's are split by whether the see of that cycle
    // showed it; playersSeen compares with the player of the same number, playersAll with the
    // nearest one of the same team.
    std::vector<double> ballSeen, ballVelSeen, ballUnseen, playersSeen,
                        playersAll;
  };

  // Sorts a copy to get the maximum, since the samples are const; an empty set reports a maximum
  // of 0.
  void report( const char *strName, const std::vector<double> &v )
  {
    std::vector<double> sorted = v;
    std::sort( sorted.begin( ), sorted.end( ) );
    std::cout << "[estimation] " << strName << ": n=" << v.size( )
              << " mean=" << kvo_bench::mean( v )
              << " p95=" << kvo_bench::percentile95( v )
              << " max=" << ( sorted.empty( ) ? 0.0 : sorted.back( ) )
              << std::endl;
  }
}

// Plays one match as the agent and collects its errors. The order of the members matters:
// formations is built from ps, and wm is declared after the objects whose addresses it gets, so it
// is destroyed before them.
class EndToEndEstimation
{
  ServerSettings              ss;
  PlayerSettings              ps;
  Formations                  formations;
  std::unique_ptr<WorldModel> wm;
  // One generator with a fixed seed serves both the agent's kicks and the dummies' walks, so an
  // added or removed draw shifts all later ones.
  std::mt19937                rng;

public:
  EndToEndEstimation( ) :
    formations( ( std::string( KVO_SOURCE_DIR ) + "/formations.conf" ).c_str( ),
                static_cast<FormationT>( ps.getInitialFormation( ) ), 0 ),
    rng( 11 )
  {
    wm = std::make_unique<WorldModel>( &ss, &ps, &formations );
    wm->setTeamName( TEAM );
  }

  // Appends to errors without clearing it. False means no player port or no valid init reply; a
  // match cut short by a failed receive still returns true, and the test's minimum sample counts
  // catch that.
  bool run( unsigned iSeed, Errors *errors )
  {
    StandinProcess standin( standinBinary( ), iSeed );
    if( standin.getPlayerPort( ) <= 0 )
      return false;
    // The agent sends its init before any dummy does.
    LoopbackClient agent( standin.getPlayerPort( ) );
    agent.send( std::string( "(init " ) + TEAM + " (version 9.3))" );

    std::vector<Dummy> dummies;
    const struct { const char *strTeam; double x, y; } places[] = {
      { TEAM, -12, 6 }, { DUMMY, -6, -7 }, { DUMMY, -8, 8 }, { DUMMY, -14, 0 },
    };
    for( const auto &p : places )
    {
      Dummy d;
      d.client  = std::make_unique<LoopbackClient>( standin.getPlayerPort( ) );
      d.posHome = VecPosition( p.x, p.y );
      d.client->send( std::string( "(init " ) + p.strTeam + " (version 9.3))" );
      dummies.push_back( std::move( d ) );
    }

    std::vector<std::pair<int, std::vector<std::pair<ObjectT, VecPosition>>>> seen;
    // These maps are keyed by the cycle of the see, so that the estimates can be matched with the
    // truth once the match is over.
    std::map<int, std::pair<VecPosition, VecPosition>> ballEstimates;
    std::map<int, bool> ballSeenAt;
    std::map<int, std::vector<std::pair<ObjectT, VecPosition>>> players;
    std::map<int, std::vector<std::pair<ObjectT, bool>>> playersSeenKnown;

    std::string str;
    bool  bConnected = false;
    Time  timeLastSee( -1, 0 );
    int   iThinks = 0;
    // Messages are only stored as they come in; the work of a cycle is done at "(think)", which is
    // also what the loop counts.
    while( iThinks < CYCLES && agent.receive( str, 3000 ) )
    {
      if( str.compare( 0, 6, "(init " ) == 0 )
        bConnected = handleInit( str );
      else if( str.compare( 0, 12, "(sense_body " ) == 0 )
      {
        wm->storeSenseMessage( str.c_str( ) );
        wm->setTimeLastSenseMessage( Time( cycleOf( str ), 0 ) );
      }
      else if( str.compare( 0, 5, "(see " ) == 0 )
      {
        wm->storeSeeMessage( str.c_str( ) );
        wm->setTimeLastSeeMessage( Time( cycleOf( str ), 0 ) );
      }
      else if( str.find( " referee " ) != std::string::npos )
        handleReferee( str );
      else if( str == "(think)" )
      {
        wm->takeReceivedMessages( );
        wm->updateAll( );
        // Not every think follows a new see. Comparing with the last recorded time makes each see
        // count once, with the estimate as it stands right after updateAll.
        if( wm->getTimeLastSeeMessage( ) != timeLastSee &&
            wm->getTimeLastSeeMessage( ).getTime( ) > WARM_UP )
        {
          timeLastSee = wm->getTimeLastSeeMessage( );
          record( timeLastSee.getTime( ), &ballEstimates, &ballSeenAt,
                  &players, &playersSeenKnown );
        }
        // The commands go out before "(done)", which ends the agent's turn in this cycle. The
        // dummies are then served one after another in this same thread.
        agent.send( chooseCommands( iThinks ) );
        agent.send( "(done)" );
        for( Dummy &d : dummies )
          answerDummy( d );
        iThinks++;
      }
    }
    // The simulator is stopped before its log is read, so the file does not grow during the
    // reading.
    standin.stop( );
    if( !bConnected )
      return false;

    const std::map<int, TruthCycle> truth = readTruth( standin.getLogFile( ) );
    for( const auto &e : ballEstimates )
    {
      auto it = truth.find( e.first );
      if( it == truth.end( ) )
        continue;
      const double dErr = e.second.first.getDistanceTo( it->second.posBall );
      // record writes the estimate and this flag together, so every key of ballEstimates has its
      // flag here.
      if( ballSeenAt[e.first] )
      {
        errors->ballSeen.push_back( dErr );
        errors->ballVelSeen.push_back(
          e.second.second.getDistanceTo( it->second.velBall ) );
      }
      else
        errors->ballUnseen.push_back( dErr );
    }
    for( const auto &e : players )
    {
      auto it = truth.find( e.first );
      if( it == truth.end( ) )
        continue;
      // Runs parallel to e.second: record pushes to both lists in the same pass, so index i is the
      // same player in each.
      const auto &known = playersSeenKnown[e.first];
      for( std::size_t i = 0; i < e.second.size( ); i++ )
      {
        const ObjectT o = e.second[i].first;
        const VecPosition pos = e.second[i].second;
        const char cSide = SoccerTypes::isTeammate( o ) ? 'l' : 'r';
        // identity-free: the nearest real player of that team
        double dNearest = 1000;
        // With no player of that side in the truth the distance stays 1000, which shows up as a
        // huge error rather than being left out.
        for( const auto &p : it->second.players )
          if( p.first.first == cSide )
            dNearest = std::min( dNearest, p.second.getDistanceTo( pos ) );
        errors->playersAll.push_back( dNearest );
        if( known[i].second )
        {
          // Object indices start at 0 and shirt numbers at 1: index 0 is looked up as player 1. An
          // estimate filed under the wrong number is therefore measured to the wrong player,
          // although playersAll may still find it close.
          auto itP = it->second.players.find(
            { cSide, SoccerTypes::getIndex( o ) + 1 } );
          if( itP != it->second.players.end( ) )
            errors->playersSeen.push_back( itP->second.getDistanceTo( pos ) );
        }
      }
    }
    return true;
  }

private:
  // "(init l 1 ..." gives side 'l' and number 1. A reply that does not parse, or a number outside
  // 1 to 11, leaves the world model untouched; a side other than 'r' counts as left.
  bool handleInit( const std::string &str )
  {
    char cSide = 0;
    int  iNr   = 0;
    if( std::sscanf( str.c_str( ), "(init %c %d", &cSide, &iNr ) != 2 ||
        iNr < 1 || iNr > 11 )
      return false;
    wm->setSide( cSide == 'r' ? SIDE_RIGHT : SIDE_LEFT );
    wm->setPlayerNumber( iNr );
    wm->setAgentObjectType( SoccerTypes::getTeammateObjectFromIndex( iNr - 1 ) );
    return true;
  }

  // "(hear T referee MODE)"
  void handleReferee( const std::string &str )
  {
    // The caller has already found " referee ", so the search succeeds. Skipping its 9 characters
    // and cutting at the bracket turns "(hear 0 referee kick_off_l)" into "kick_off_l".
    const std::size_t i = str.find( " referee " );
    std::string strMode = str.substr( i + 9 );
    const std::size_t iEnd = strMode.find( ')' );
    if( iEnd != std::string::npos )
      strMode.resize( iEnd );
    const RefereeMessageT rm =
      SoccerTypes::getRefereeMessageFromStr( strMode.c_str( ) );
    const PlayModeT pm = SoccerTypes::getPlayModeFromRefereeMessage( rm );
    // Referee messages that stand for no play mode leave the current one in place.
    if( pm != PM_ILLEGAL )
      wm->setPlayMode( pm );
  }

  // Stores what the model believes after a see. A ball without good confidence gets no entry at
  // all, so it counts neither as seen nor as unseen.
  void record( int iCycle,
               std::map<int, std::pair<VecPosition, VecPosition>> *ball,
               std::map<int, bool> *ballSeen,
               std::map<int, std::vector<std::pair<ObjectT, VecPosition>>> *players,
               std::map<int, std::vector<std::pair<ObjectT, bool>>> *known )
  {
    // An object was in this see exactly when its last seen time equals this time.
    const Time timeSee = wm->getTimeLastSeeMessage( );
    if( wm->isConfidenceGood( OBJECT_BALL ) )
    {
      ( *ball )[iCycle] = { wm->getBallPos( ),
                            wm->getGlobalVelocity( OBJECT_BALL ) };
      ( *ballSeen )[iCycle] = wm->getTimeLastSeen( OBJECT_BALL ) == timeSee;
    }
    int iIndex;
    for( ObjectT o = wm->iterateObjectStart( iIndex, OBJECT_SET_PLAYERS );
         o != OBJECT_ILLEGAL;
         o = wm->iterateObjectNext( iIndex, OBJECT_SET_PLAYERS ) )
    {
      // The agent itself is left out; only its estimates of others are judged.
      if( o == wm->getAgentObjectType( ) )
        continue;
      ( *players )[iCycle].push_back( { o, wm->getGlobalPosition( o ) } );
      ( *known )[iCycle].push_back(
        { o, wm->getTimeLastSeen( o ) == timeSee && wm->isKnownPlayer( o ) } );
    }
    wm->iterateObjectDone( iIndex );
  }

  double uniform( double dMin, double dMax )
  {
    return std::uniform_real_distribution<double>( dMin, dMax )( rng );
  }

  // Chase the ball, kick it towards a random point of the middle of the
  // field, keep the neck on the ball.
  std::string chooseCommands( int iThink )
  {
    if( iThink == 0 )
      return "(move -3 0)";

    const VecPosition posAgent = wm->getAgentGlobalPosition( );
    const VecPosition posBall  = wm->getBallPos( );
    const AngDeg      angBody  = wm->getAgentGlobalBodyAngle( );
    // Angle of the ball relative to the body. Ball direction 170 and body -170 differ by 340,
    // which normalises to -20, the short way round.
    const AngDeg      angBall  = VecPosition::normalizeAngle(
      ( posBall - posAgent ).getDirection( ) - angBody );
    // Each branch sets soc for the world model and str for the server; both must carry the same
    // values, or the model would predict an action other than the one sent.
    SoccerCommand soc;
    char str[128];
    if( !wm->isConfidenceGood( OBJECT_BALL ) )
    {
      soc = SoccerCommand( CMD_TURN, 60.0 );
      std::snprintf( str, sizeof( str ), "(turn 60)" );
    }
    else if( wm->getRelativeDistance( OBJECT_BALL ) <
             0.9 * ss.getMaximalKickDist( ) )
    {
      const VecPosition posTarget( uniform( -25, 25 ), uniform( -15, 15 ) );
      // Power and angle are cut to whole numbers first, so the command object and the "%d" text
      // agree exactly.
      const int iPower = static_cast<int>( uniform( 30, 80 ) );
      const int iAngle = static_cast<int>( VecPosition::normalizeAngle(
        ( posTarget - posBall ).getDirection( ) - angBody ) );
      soc = SoccerCommand( CMD_KICK, iPower, iAngle );
      std::snprintf( str, sizeof( str ), "(kick %d %d)", iPower, iAngle );
    }
    else if( std::fabs( angBall ) > 15 )
    {
      const int iMoment = static_cast<int>( angBall );
      soc = SoccerCommand( CMD_TURN, iMoment );
      std::snprintf( str, sizeof( str ), "(turn %d)", iMoment );
    }
    else
    {
      soc = SoccerCommand( CMD_DASH, 70.0 );
      std::snprintf( str, sizeof( str ), "(dash 70)" );
    }

    // the neck towards the ball, within 90 degrees of the body
    const double dHead = -wm->getAgentBodyAngleRelToNeck( );
    // dHead is the neck's angle relative to the body. With the ball at 120 the target is limited
    // to 90; with the neck at 30 the command becomes a turn of 60.
    const double dNew  = std::max( -90.0, std::min( 90.0, angBall ) );
    const int    iNeck = static_cast<int>( dNew - dHead );
    char strNeck[64];
    std::snprintf( strNeck, sizeof( strNeck ), "(turn_neck %d)", iNeck );
    SoccerCommand commands[2] = { soc, SoccerCommand( CMD_TURNNECK, iNeck ) };
    wm->processQueuedCommands( commands, 2 );
    return std::string( str ) + strNeck;
  }

  // Discards everything up to this client's own "(think)". If a receive fails first, the dummy
  // still sends its command and "(done)".
  void answerDummy( Dummy &d )
  {
    std::string str;
    while( d.client->receive( str, 500 ) && str != "(think)" )
      ;
    char strCmd[64];
    if( !d.bMoved )
    {
      std::snprintf( strCmd, sizeof( strCmd ), "(move %.1f %.1f)",
                     d.posHome.getX( ), d.posHome.getY( ) );
      // The first answer places the dummy, for example "(move -6.0 -7.0)"; after that about 30
      // percent of its answers are turns and the rest dashes.
      d.bMoved = true;
    }
    else if( uniform( 0, 1 ) < 0.3 )
      std::snprintf( strCmd, sizeof( strCmd ), "(turn %.0f)",
                     uniform( -90, 90 ) );
    else
      std::snprintf( strCmd, sizeof( strCmd ), "(dash %.0f)",
                     uniform( 10, 60 ) );
    d.client->send( strCmd );
    d.client->send( "(done)" );
  }
};

TEST( EndToEndEstimationTest, BallAndPlayersStayCloseToTheTruth )
{
  if( !isExecutable( standinBinary( ) ) )
    GTEST_SKIP( ) << "the stand-in simulator is not built: "
                  << standinBinary( );

  // The seed 5 passed to run goes to the simulator; the agent's own generator is seeded in the
  // constructor.
  EndToEndEstimation run;
  Errors errors;
  ASSERT_TRUE( run.run( 5, &errors ) );
  // Printed before the checks, so the figures are there even when a bound fails.
  report( "ball seen, position (m)", errors.ballSeen );
  report( "ball seen, velocity (m/cycle)", errors.ballVelSeen );
  report( "ball not seen, position (m)", errors.ballUnseen );
  report( "players seen with number (m)", errors.playersSeen );
  report( "all confident players, to nearest of team (m)", errors.playersAll );

  // Without a minimum of samples, a match that ended early could meet the bounds on a handful of
  // values.
  ASSERT_GE( errors.ballSeen.size( ), 100u );
  ASSERT_GE( errors.playersSeen.size( ), 50u );
  EXPECT_LT( kvo_bench::mean( errors.ballSeen ), 0.5 );
  EXPECT_LT( kvo_bench::percentile95( errors.ballSeen ), 1.5 );
  EXPECT_LT( kvo_bench::mean( errors.ballVelSeen ), 0.3 );
  EXPECT_LT( kvo_bench::mean( errors.playersSeen ), 1.0 );
  EXPECT_LT( kvo_bench::percentile95( errors.playersSeen ), 2.5 );
  // unseen players are only advanced by the drift model: looser
  EXPECT_LT( kvo_bench::percentile95( errors.playersAll ), 6.0 );
}
