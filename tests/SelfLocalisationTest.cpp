// Self-localisation: the ranges behind the server's rounding, the
// triangulation, the neck direction, the particle filter and its fallback.

#include "CaseNames.h"
#include "WorldModelFixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
  // The server's rounding of a value to a multiple of q.
  double quantize( double v, double q )
  {
    return std::rint( v / q ) * q;
  }

  // The distance to a flag as the server reports it.
  double reportedFlagDistance( double d, double dQuantizeStepL )
  {
    return quantize( std::exp( quantize( std::log( d ), dQuantizeStepL ) ),
                     0.1 );
  }

  // The agent as the simulator knows it: position and neck direction in the
  // simulator's coordinates, which are the agent's own for the left side.
  struct Pose
  {
    VecPosition pos;
    AngDeg      angNeck;
  };

  // Where the foot of the perpendicular from the agent on each line lies,
  // in simulator coordinates.
  struct LineGeometry
  {
    ObjectT objLine;
    AngDeg  angFoot;            // direction from the agent to the line
    double  dLine;              // x or y of the line
    bool    bVertical;
  };

  const LineGeometry LINES[] =
  {
    { OBJECT_LINE_L, 180.0, -52.5, true },
    { OBJECT_LINE_R,   0.0,  52.5, true },
    { OBJECT_LINE_T, -90.0, -34.0, false },
    { OBJECT_LINE_B,  90.0,  34.0, false },
  };

  std::string objectName( ObjectT o )
  {
    char str[MAX_OBJECT_STR];
    return SoccerTypes::getObjectStr( str, o );
  }

  // A see body (without "(see T" and ")") of every flag within the half
  // view angle, with the server's rounding, and of the lines in front.
  std::string makeSeeBody( const Pose &pose, AngDeg angHalfView,
                           double dQuantizeStepL, bool bWithLines = true )
  {
    std::string str;
    for( int i = OBJECT_GOAL_L; i <= OBJECT_FLAG_C; i++ )
    {
      ObjectT o = static_cast<ObjectT>( i );
      if( !SoccerTypes::isFlag( o ) )
        continue;
      VecPosition rel = SoccerTypes::getGlobalPositionFlag( o, SIDE_LEFT ) -
                        pose.pos;
      AngDeg dir = VecPosition::normalizeAngle( rel.getDirection( ) -
                                                pose.angNeck );
      if( std::fabs( dir ) > angHalfView )
        continue;
      char strEntry[64];
      std::snprintf( strEntry, sizeof( strEntry ), " (%s %.1f %d)",
                     objectName( o ).c_str( ),
                     reportedFlagDistance( rel.getMagnitude( ),
                                           dQuantizeStepL ),
                     (int) std::lrint( dir ) );
      str += strEntry;
    }
    for( const LineGeometry &line : LINES )
    {
      if( !bWithLines )
        break;
      AngDeg s = VecPosition::normalizeAngle( line.angFoot - pose.angNeck );
      if( std::fabs( s ) > 60.0 )
        continue;
      double dPerp = std::fabs( line.dLine - ( line.bVertical
                                               ? pose.pos.getX( )
                                               : pose.pos.getY( ) ) );
      int iDir = (int) std::lrint( s < 0 ? s + 90 : s - 90 );
      char strEntry[64];
      std::snprintf( strEntry, sizeof( strEntry ), " (%s %.1f %d)",
                     objectName( line.objLine ).c_str( ),
                     dPerp / std::cos( s * M_PI / 180.0 ), iDir );
      str += strEntry;
    }
    return str;
  }

  // A world model whose localisation candidates a test may read.
  class LocalisationWorldModel : public TestWorldModel
  {
  public:
    using TestWorldModel::TestWorldModel;
    VecPosition *particles( ) { return particlesPosAgent; }
  };

  class SelfLocalisationTest : public WorldModelFixture
  {
  protected:
    SelfLocalisationTest( )
    {
      wm( ).setTeamName( "kvo" );
      setCurrentTime( 50 );
      placeAgent( OBJECT_TEAMMATE_9, SIDE_LEFT, VecPosition( 0, 0 ) );
      setSeeAtCurrentTime( );
      // no velocity from an earlier model is left on the candidates
      wm( ).updateParticlesAgent( VecPosition( 0, 0 ), true );
    }

    void parseSee( WorldModel &model, const std::string &strBody )
    {
      std::string str = "(see " +
        std::to_string( model.getCurrentCycle( ) ) + strBody + ")";
      std::memset( model.strLastSeeMessage, 0, WorldModel::MAX_MSG );
      std::strncpy( model.strLastSeeMessage, str.c_str( ),
                    WorldModel::MAX_MSG - 1 );
      model.processLastSeeMessage( );
    }

    // A flag seen now with the given relative values.
    void seeFlag( ObjectT o, double dDist, AngDeg ang )
    {
      FixedObject &flag = wm( ).flagRecord( SoccerTypes::getIndex( o ) );
      flag.setType( o );
      flag.setRelativePosition( dDist, ang, wm( ).getCurrentTime( ) );
      flag.setTimeLastSeen( wm( ).getCurrentTime( ) );
    }

    // A flag seen now exactly as from pos with neck angNeck (left side).
    void seeFlagFrom( ObjectT o, VecPosition pos, AngDeg angNeck )
    {
      VecPosition rel = wm( ).getGlobalPosition( o ) - pos;
      seeFlag( o, rel.getMagnitude( ),
               VecPosition::normalizeAngle( rel.getDirection( ) - angNeck ) );
    }

    void expectPose( VecPosition pos, AngDeg ang, double dPosTol,
                     double dAngTol )
    {
      EXPECT_NEAR( 0.0, wm( ).getAgentGlobalPosition( ).getDistanceTo( pos ),
                   dPosTol ) << wm( ).getAgentGlobalPosition( );
      EXPECT_NEAR( 0.0, VecPosition::normalizeAngle(
                          wm( ).getAgentGlobalNeckAngle( ) - ang ), dAngTol );
    }
  };
}

// --------------------------------------------------- inverse quantisation

TEST_F( SelfLocalisationTest, InverseQuantisationOfOneStep )
{
  struct { double v, q, dMin, dMax; } CASES[] =
  {
    { 0.6,   0.1, 0.55,   0.65 },
    { 12.3,  0.1, 12.25,  12.35 },
    { 0.04,  0.1, 1e-10,  0.05 },     // the lowest value stays positive
    { 3.0,   0.5, 2.75,   3.25 },
  };
  for( const auto &c : CASES )
  {
    EXPECT_NEAR( c.dMin, wm( ).invQuantizeMin( c.v, c.q ), 1e-12 ) << c.v;
    EXPECT_NEAR( c.dMax, wm( ).invQuantizeMax( c.v, c.q ), 1e-12 ) << c.v;
  }
}

TEST_F( SelfLocalisationTest, DistanceRangeHoldsTheTrueDistance )
{
  const double TRUE_DISTANCES[] = { 0.6, 0.75, 0.95, 1.0, 1.04, 3.3, 10.0,
                                    27.5, 55.0, 98.7 };
  const double dStep = ss.getQuantizeStepL( );
  for( double d : TRUE_DISTANCES )
  {
    double dReported = reportedFlagDistance( d, dStep );
    double dMin, dMax;
    EXPECT_TRUE( wm( ).getMinMaxDistQuantizeValue( dReported, &dMin, &dMax,
                                                   dStep, 0.1 ) );
    EXPECT_LT( dMin, d ) << d;
    EXPECT_GT( dMax, d ) << d;
    EXPECT_LE( dMin, dReported ) << d;
    EXPECT_GE( dMax, dReported ) << d;
    // no wider than the two roundings allow
    EXPECT_LT( dMax - dMin, 0.1 + 2 * dStep * d + 1e-6 ) << d;
  }
}

TEST_F( SelfLocalisationTest, ReportedDistanceZeroHasMinimumZero )
{
  double dMin, dMax;
  wm( ).getMinMaxDistQuantizeValue( 0.0, &dMin, &dMax,
                                    ss.getQuantizeStepL( ), 0.1 );
  EXPECT_EQ( 0.0, dMin );
  EXPECT_GT( dMax, 0.0 );
  EXPECT_LT( dMax, 0.06 );
}

TEST_F( SelfLocalisationTest, ChangeRangesHoldNegativeChanges )
{
  struct { double dOutput; } DIRS[] = { { -0.5 }, { 0.5 }, { -12.3 }, { 0.0 } };
  for( const auto &c : DIRS )
  {
    double dMin, dMax;
    wm( ).getMinMaxDirChange( c.dOutput, &dMin, &dMax, 0.1 );
    EXPECT_LE( dMin, c.dOutput ) << c.dOutput;
    EXPECT_GE( dMax, c.dOutput ) << c.dOutput;
    EXPECT_NEAR( 0.1, dMax - dMin, 1e-9 ) << c.dOutput;
  }

  // a distance change as the simulator reports it: the change relative to
  // the distance rounded to 0.02, times the reported distance, rounded
  const double dDist = 10.0;
  const double CHANGES[] = { 0.33, -0.33, 0.05, -1.7 };
  for( double dChange : CHANGES )
  {
    double dDistRep = reportedFlagDistance( dDist, ss.getQuantizeStepL( ) );
    double dOutput  = quantize( dDistRep * quantize( dChange / dDist, 0.02 ),
                                0.1 );
    double dMin, dMax;
    wm( ).getMinMaxDistChange( dOutput, dDistRep, &dMin, &dMax, 0.02,
                               ss.getQuantizeStepL( ), 0.1 );
    EXPECT_LE( dMin, dChange ) << dChange;
    EXPECT_GE( dMax, dChange ) << dChange;
  }
}

// ------------------------------------------------------- triangulation

TEST_F( SelfLocalisationTest, TriangulationFromTwoFlags )
{
  // three flags in front of the agent, at their exact distances
  const VecPosition pos( 10, -5 );
  const AngDeg      angNeck = 5;
  seeFlagFrom( OBJECT_FLAG_R_T, pos, angNeck );
  seeFlagFrom( OBJECT_FLAG_P_R_T, pos, angNeck );
  seeFlagFrom( OBJECT_FLAG_G_R_B, pos, angNeck );

  VecPosition p1 = wm( ).calculatePosAgentWith2Flags( OBJECT_FLAG_G_R_B,
                                                      OBJECT_FLAG_P_R_T );
  VecPosition p2 = wm( ).calculatePosAgentWith2Flags( OBJECT_FLAG_P_R_T,
                                                      OBJECT_FLAG_G_R_B );
  EXPECT_NEAR( 0.0, p1.getDistanceTo( pos ), 1e-6 ) << p1;
  EXPECT_NEAR( 0.0, p2.getDistanceTo( pos ), 1e-6 ) << p2;
  EXPECT_NEAR( angNeck, wm( ).calculateAngleAgentWithPos( pos ), 1e-6 );

  VecPosition posFused, vel;
  AngDeg      ang;
  EXPECT_TRUE( wm( ).calculateStateAgent2( &posFused, &vel, &ang ) );
  EXPECT_NEAR( 0.0, posFused.getDistanceTo( pos ), 1e-6 ) << posFused;
  EXPECT_NEAR( angNeck, ang, 1e-6 );
}

TEST_F( SelfLocalisationTest, TriangulationSideFollowsTheDirections )
{
  // f c at (0,0) and f c b at (0,34), both 20 m away: the agent stands on
  // one of two points 17 m down the line; equal directions take the side
  // of sign -1, the second flag further left the other one
  const double dOrth = std::sqrt( 20.0 * 20.0 - 17.0 * 17.0 );
  struct { AngDeg angA, angB; double dX; } CASES[] =
  {
    { 10.0, 10.0,  dOrth },
    { 10.0, 15.0, -dOrth },
    { 10.0,  5.0,  dOrth },
  };
  for( const auto &c : CASES )
  {
    seeFlag( OBJECT_FLAG_C, 20, c.angA );
    seeFlag( OBJECT_FLAG_C_B, 20, c.angB );
    VecPosition p = wm( ).calculatePosAgentWith2Flags( OBJECT_FLAG_C,
                                                       OBJECT_FLAG_C_B );
    EXPECT_NEAR( c.dX, p.getX( ), 1e-9 ) << c.angB;
    EXPECT_NEAR( 17.0, p.getY( ), 1e-9 ) << c.angB;
  }
}

TEST_F( SelfLocalisationTest, FallbackWithOneFlagHasNoPair )
{
  seeFlag( OBJECT_FLAG_C, 20, 10 );
  VecPosition pos, vel;
  AngDeg      ang;
  EXPECT_TRUE( wm( ).calculateStateAgent2( &pos, &vel, &ang ) );
  EXPECT_EQ( VecPosition( 0, 0 ), pos );
}

// ----------------------------------------------------------- neck angle

TEST_F( SelfLocalisationTest, CircularMeanAcrossTheHalfTurn )
{
  // the single flag estimates are 179 and -179 degrees: their mean is 180,
  // not 0
  const VecPosition pos( 0, 0 );
  const ObjectT FLAGS[] = { OBJECT_FLAG_L_T, OBJECT_FLAG_L_B };
  const AngDeg  ANGS[]  = { 179.0, -179.0 };
  for( int i = 0; i < 2; i++ )
  {
    VecPosition rel = wm( ).getGlobalPosition( FLAGS[i] ) - pos;
    seeFlag( FLAGS[i], rel.getMagnitude( ),
             VecPosition::normalizeAngle( rel.getDirection( ) - ANGS[i] ) );
  }
  AngDeg ang = wm( ).calculateAngleAgentWithPos( pos );
  EXPECT_NEAR( 0.0, VecPosition::normalizeAngle( ang - 180.0 ), 1e-6 ) << ang;
}

TEST_F( SelfLocalisationTest, NoFlagGivesNoAngle )
{
  EXPECT_EQ( UnknownAngleValue,
             wm( ).calculateAngleAgentWithPos( VecPosition( 0, 0 ) ) );
}

// ------------------------------------------------------- particle filter

struct PoseCase
{
  SideT       side;
  VecPosition posServer;    // in the simulator's coordinates
  AngDeg      angServer;
  ViewAngleT  va;
};

void PrintTo( const PoseCase &c, std::ostream *os )
{
  *os << SoccerTypes::getSideStr( c.side ) << " at " << c.posServer.getX( )
      << " " << c.posServer.getY( ) << " facing " << c.angServer << " "
      << SoccerTypes::getViewAngleStr( c.va );
}

class LocaliseFromSeeTest : public SelfLocalisationTest,
                            public ::testing::WithParamInterface<PoseCase>
{
};

TEST_P( LocaliseFromSeeTest, PositionAndNeckFromOneSee )
{
  const PoseCase &c = GetParam( );
  wm( ).setSide( c.side );
  wm( ).setAgentViewAngle( c.va );
  Pose pose{ c.posServer, c.angServer };
  parseSee( wm( ), makeSeeBody( pose, SoccerTypes::getHalfViewAngleValue( c.va ),
                                ss.getQuantizeStepL( ) ) );
  wm( ).updateAgentObjectAfterSee( );

  // a right-side agent sees the field turned by a half turn
  VecPosition pos = c.side == SIDE_LEFT ? c.posServer : -c.posServer;
  AngDeg ang = c.side == SIDE_LEFT ? c.angServer : c.angServer + 180;
  expectPose( pos, ang, 0.5, 1.0 );
  EXPECT_EQ( wm( ).getTimeLastSeeMessage( ),
             wm( ).getTimeGlobalPosition( OBJECT_TEAMMATE_9 ) );
}

const PoseCase POSE_CASES[] =
{
  { SIDE_LEFT,  VecPosition( -20, 10 ),   30, VA_NORMAL },
  { SIDE_LEFT,  VecPosition( 35, -20 ),  -10, VA_NARROW },
  { SIDE_LEFT,  VecPosition( 0, 0 ),     175, VA_WIDE },
  { SIDE_RIGHT, VecPosition( 20, -10 ),  -20, VA_NORMAL },
  { SIDE_RIGHT, VecPosition( -40, 25 ),  135, VA_WIDE },
};

INSTANTIATE_TEST_SUITE_P( Poses, LocaliseFromSeeTest,
                          ::testing::ValuesIn( POSE_CASES ),
                          PrintedCaseName( ) );

TEST_F( SelfLocalisationTest, NeckFromTheFurthestLine )
{
  // two lines: the right one further away decides
  parseSee( wm( ), " ((l r) 40 -60) ((l b) 20 80)" );
  VecPosition pos, vel;
  AngDeg      ang;
  wm( ).calculateStateAgent( &pos, &vel, &ang );
  // stored -60 + 90 = 30 for the right line, global 0: the neck is at -30
  EXPECT_NEAR( -30.0, ang, 1e-9 );
}

TEST_F( SelfLocalisationTest, SameFlagsAgainKeepTheCandidates )
{
  Pose pose{ VecPosition( 12, 7 ), -40 };
  const std::string strBody = makeSeeBody( pose, 45, ss.getQuantizeStepL( ) );
  VecPosition pos[3], vel;
  AngDeg      ang;
  for( VecPosition &p : pos )
  {
    parseSee( wm( ), strBody );
    EXPECT_TRUE( wm( ).calculateStateAgent( &p, &vel, &ang ) );
  }
  // after the second see all candidates fit: nothing is drawn anew
  EXPECT_EQ( pos[1], pos[2] );
  EXPECT_NEAR( 0.0, pos[2].getDistanceTo( pose.pos ), 0.5 );
}

TEST_F( SelfLocalisationTest, CandidatesMoveWithTheVelocity )
{
  LocalisationWorldModel model( &ss, &ps, &formations );
  model.updateParticlesAgent( VecPosition( 0, 0 ), true );
  model.initParticlesAgent( VecPosition( 1, 1 ) );
  model.updateParticlesAgent( VecPosition( 0.5, 0 ), true );   // a sense
  model.updateParticlesAgent( VecPosition( 0.3, 0.1 ), false ); // the see
  for( int i = 0; i < WorldModel::NR_PARTICLES; i++ )
    EXPECT_NEAR( 0.0, model.particles( )[i].getDistanceTo(
                        VecPosition( 1.3, 1.1 ) ), 1e-12 );
  EXPECT_NEAR( 0.0, model.averageParticles( model.particles( ), 100 )
                      .getDistanceTo( VecPosition( 1.3, 1.1 ) ), 1e-12 );
  EXPECT_EQ( VecPosition( UnknownDoubleValue, UnknownDoubleValue ),
             model.averageParticles( model.particles( ), 0 ) );
  model.updateParticlesAgent( VecPosition( 0, 0 ), true );
}

TEST_F( SelfLocalisationTest, ResampleRefillsOnlyTheRest )
{
  LocalisationWorldModel model( &ss, &ps, &formations );
  for( int i = 0; i < WorldModel::NR_PARTICLES; i++ )
    model.particles( )[i] = VecPosition( i, -i );

  model.resampleParticlesAgent( 100 );
  for( int i = 0; i < WorldModel::NR_PARTICLES; i++ )
    EXPECT_EQ( VecPosition( i, -i ), model.particles( )[i] );

  model.resampleParticlesAgent( 3 );
  for( int i = 0; i < 3; i++ )
    EXPECT_EQ( VecPosition( i, -i ), model.particles( )[i] );
  for( int i = 3; i < WorldModel::NR_PARTICLES; i++ )
  {
    double dX = model.particles( )[i].getX( );
    EXPECT_TRUE( dX == 0 || dX == 1 || dX == 2 ) << i;
  }
}

TEST_F( SelfLocalisationTest, CandidatesOnARingAroundTheClosestFlag )
{
  LocalisationWorldModel model( &ss, &ps, &formations );
  model.setSide( SIDE_LEFT );
  model.setAgentObjectType( OBJECT_TEAMMATE_9 );
  model.setPlayerNumber( 9 );
  model.setReceivedSenseTime( Time( 50, 0 ) );
  model.setProcessedSenseTime( Time( 50, 0 ) );
  model.setProcessedSeeTime( Time( 50, 0 ) );
  parseSee( model, " ((f c) 10.0 0)" );
  model.initParticlesAgent( 90.0 );
  double dMin, dMax;
  model.getMinMaxDistQuantizeValue( 10.0, &dMin, &dMax,
                                    ss.getQuantizeStepL( ), 0.1 );
  for( int i = 0; i < WorldModel::NR_PARTICLES; i++ )
  {
    VecPosition rel = model.particles( )[i];   // f c is at (0,0)
    EXPECT_GE( rel.getMagnitude( ), dMin - 1e-9 );
    EXPECT_LE( rel.getMagnitude( ), dMax + 1e-9 );
    // the agent looks at 90 and sees f c straight ahead: it stands at -90
    EXPECT_LE( std::fabs( VecPosition::normalizeAngle( rel.getDirection( ) +
                                                       90.0 ) ), 1.0 + 1e-9 );
  }
  // all of them fit the closest flag and its direction
  EXPECT_GT( model.checkParticlesAgent( 90.0 ), 0 );
}

TEST_F( SelfLocalisationTest, CheckKeepsAllWithoutFlags )
{
  EXPECT_EQ( WorldModel::NR_PARTICLES, wm( ).checkParticlesAgent( 0.0 ) );
}

TEST_F( SelfLocalisationTest, FlagAtSixtyCentimetresKeepsTheCandidates )
{
  // close to f c: its range must not be empty
  Pose pose{ VecPosition( -0.6, 0 ), 0 };
  parseSee( wm( ), makeSeeBody( pose, 45, ss.getQuantizeStepL( ) ) );
  VecPosition pos, vel;
  AngDeg      ang;
  EXPECT_TRUE( wm( ).calculateStateAgent( &pos, &vel, &ang ) );
  EXPECT_NEAR( 0.0, pos.getDistanceTo( pose.pos ), 0.5 ) << pos;
}

TEST_F( SelfLocalisationTest, VelocityFromTheSpeedRelativeToTheNeck )
{
  Pose pose{ VecPosition( -10, 5 ), 60 };
  wm( ).agentRecord( ).setSpeedRelToNeck( VecPosition( 0.4, -30, POLAR ) );
  parseSee( wm( ), makeSeeBody( pose, 45, ss.getQuantizeStepL( ) ) );
  VecPosition pos, vel;
  AngDeg      ang;
  wm( ).calculateStateAgent( &pos, &vel, &ang );
  EXPECT_NEAR( 0.4, vel.getMagnitude( ), 1e-9 );
  EXPECT_NEAR( 0.0, VecPosition::normalizeAngle( vel.getDirection( ) -
                                                 ( ang - 30 ) ), 1e-6 );
  wm( ).updateParticlesAgent( VecPosition( 0, 0 ), true );
}

TEST_F( SelfLocalisationTest, FirstSeeWithNothingLeavesTheNeckUnknown )
{
  LocalisationWorldModel model( &ss, &ps, &formations );
  model.setSide( SIDE_LEFT );
  model.setAgentObjectType( OBJECT_TEAMMATE_9 );
  model.setReceivedSenseTime( Time( 1, 0 ) );
  model.setProcessedSenseTime( Time( 1, 0 ) );
  model.setProcessedSeeTime( Time( 1, 0 ) );
  parseSee( model, " ((b) 3 10)" );
  model.updateAgentObjectAfterSee( );
  EXPECT_EQ( UnknownAngleValue, model.getAgentGlobalNeckAngle( ) );

  // a later see with flags but still no line gives position and angle
  Pose pose{ VecPosition( 20, -10 ), 10 };
  parseSee( model, makeSeeBody( pose, 45, ss.getQuantizeStepL( ), false ) );
  model.updateAgentObjectAfterSee( );
  EXPECT_NEAR( 0.0, model.getAgentGlobalPosition( ).getDistanceTo( pose.pos ),
               1.0 );
  EXPECT_NEAR( 10.0, model.getAgentGlobalNeckAngle( ), 1.0 );
}

TEST_F( SelfLocalisationTest, SimpleLocalisationFromTheClosestFlags )
{
  Pose pose{ VecPosition( 30, 15 ), 20 };
  parseSee( wm( ), makeSeeBody( pose, 45, ss.getQuantizeStepL( ) ) );
  VecPosition pos, vel;
  AngDeg      ang = 0;
  EXPECT_TRUE( wm( ).calculateStateAgent3( &pos, &vel, &ang ) );
  EXPECT_NEAR( 0.0, pos.getDistanceTo( pose.pos ), 1.0 ) << pos;
  EXPECT_NEAR( 20.0, ang, 1.0 );

  // nothing seen: no position, and the line on standard output
  setCurrentTime( 51 );
  setSeeAtCurrentTime( );
  parseSee( wm( ), "" );
  ::testing::internal::CaptureStdout( );
  EXPECT_FALSE( wm( ).calculateStateAgent3( &pos, &vel, &ang ) );
  EXPECT_NE( std::string::npos, ::testing::internal::GetCapturedStdout( ).find(
    "(WorldModel::calculateStateAgent3) cannot determine pos in cycle 51" ) );
}

TEST_F( SelfLocalisationTest, AfterSeeTheSeenObjectsFollowTheAgent )
{
  wm( ).setPlayMode( PM_PLAY_ON );    // before a kick-off the ball is put back
  Pose pose{ VecPosition( -15, 8 ), 20 };
  const VecPosition posBall = pose.pos + VecPosition( 10, 20 + 30, POLAR );
  const VecPosition posOpp  = pose.pos + VecPosition( 20, 20 - 10, POLAR );
  parseSee( wm( ), makeSeeBody( pose, 45, ss.getQuantizeStepL( ) ) +
                   " ((b) 10 30) ((p \"opp\" 4) 20 -10)" );
  wm( ).updateAfterSeeMessage( );
  expectPose( pose.pos, pose.angNeck, 0.5, 1.0 );
  EXPECT_NEAR( 0.0, wm( ).getBallPos( ).getDistanceTo( posBall ), 0.6 )
    << wm( ).getBallPos( );
  EXPECT_NEAR( 0.0, wm( ).getGlobalPosition( OBJECT_OPPONENT_4 )
                      .getDistanceTo( posOpp ), 0.8 )
    << wm( ).getGlobalPosition( OBJECT_OPPONENT_4 ) << posOpp;
  EXPECT_EQ( wm( ).getTimeLastSeeMessage( ),
             wm( ).getTimeGlobalPosition( OBJECT_BALL ) );
}
