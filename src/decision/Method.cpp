// Building blocks of the decision routines: the goalkeeper's scanning turn,
// the wing midfielder's interception, the maximum of a table, the simulated
// interception of any player and a given ball, and the cycles a player needs
// to reach a passed ball (from the measured table Speed18).

#include "Method.h"

#include "BasicPlayer.h"
#include "Geometry.h"
#include "Logger.h"
#include "Objects.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModel.h"

#include <algorithm>
#include <cmath>

const double Speed18[SPEED18_NR_ROWS][3] = {
  { 6, 60, 28 }, { 6, 57, 28 }, { 6, 54, 27 }, { 6, 51, 26 },
  { 6, 48, 24 }, { 6, 45, 28 }, { 6, 42, 27 }, { 6, 39, 24 },
  { 6, 36, 26 }, { 6, 33, 22 }, { 6, 30, 22 }, { 6, 27, 23 },
  { 6, 24, 20 }, { 6, 21, 23 }, { 6, 18, 23 }, { 6, 15, 2 },
  { 6, 12, 2 }, { 6, 9, 2 }, { 6, 6, 2 }, { 6, 3, 2 },
  { 6, 0, 2 },
  { 8, 60, 26 }, { 8, 57, 25 }, { 8, 54, 25 }, { 8, 51, 24 },
  { 8, 48, 24 }, { 8, 45, 22 }, { 8, 42, 21 }, { 8, 39, 21 },
  { 8, 36, 22 }, { 8, 33, 21 }, { 8, 30, 21 }, { 8, 27, 21 },
  { 8, 24, 18 }, { 8, 21, 20 }, { 8, 18, 4 }, { 8, 15, 3 },
  { 8, 12, 3 }, { 8, 9, 3 }, { 8, 6, 3 }, { 8, 3, 3 },
  { 8, 0, 3 },
  { 10, 60, 25 }, { 10, 57, 25 }, { 10, 54, 22 }, { 10, 51, 24 },
  { 10, 48, 23 }, { 10, 45, 22 }, { 10, 42, 19 }, { 10, 39, 18 },
  { 10, 36, 20 }, { 10, 33, 16 }, { 10, 30, 18 }, { 10, 27, 14 },
  { 10, 24, 18 }, { 10, 21, 5 }, { 10, 18, 4 }, { 10, 15, 4 },
  { 10, 12, 4 }, { 10, 9, 4 }, { 10, 6, 3 }, { 10, 3, 4 },
  { 10, 0, 4 },
  { 12, 60, 25 }, { 12, 57, 23 }, { 12, 54, 22 }, { 12, 51, 20 },
  { 12, 48, 19 }, { 12, 45, 19 }, { 12, 42, 17 }, { 12, 39, 17 },
  { 12, 36, 15 }, { 12, 33, 14 }, { 12, 30, 15 }, { 12, 27, 11 },
  { 12, 24, 6 }, { 12, 21, 5 }, { 12, 18, 5 }, { 12, 15, 5 },
  { 12, 12, 5 }, { 12, 9, 4 }, { 12, 6, 4 }, { 12, 3, 4 },
  { 12, 0, 4 },
  { 14, 60, 26 }, { 14, 57, 20 }, { 14, 54, 21 }, { 14, 51, 21 },
  { 14, 48, 18 }, { 14, 45, 17 }, { 14, 42, 17 }, { 14, 39, 15 },
  { 14, 36, 13 }, { 14, 33, 14 }, { 14, 30, 14 }, { 14, 27, 7 },
  { 14, 24, 6 }, { 14, 21, 6 }, { 14, 18, 6 }, { 14, 15, 6 },
  { 14, 12, 5 }, { 14, 9, 5 }, { 14, 6, 5 }, { 14, 3, 5 },
  { 14, 0, 5 },
  { 16, 60, 24 }, { 16, 57, 22 }, { 16, 54, 19 }, { 16, 51, 21 },
  { 16, 48, 21 }, { 16, 45, 20 }, { 16, 42, 18 }, { 16, 39, 18 },
  { 16, 36, 14 }, { 16, 33, 13 }, { 16, 30, 9 }, { 16, 27, 8 },
  { 16, 24, 8 }, { 16, 21, 7 }, { 16, 18, 7 }, { 16, 15, 6 },
  { 16, 12, 6 }, { 16, 9, 6 }, { 16, 6, 6 }, { 16, 3, 6 },
  { 16, 0, 6 },
  { 18, 60, 25 }, { 18, 57, 23 }, { 18, 54, 20 }, { 18, 51, 19 },
  { 18, 48, 19 }, { 18, 45, 19 }, { 18, 42, 18 }, { 18, 39, 14 },
  { 18, 36, 13 }, { 18, 33, 11 }, { 18, 30, 10 }, { 18, 27, 9 },
  { 18, 24, 8 }, { 18, 21, 8 }, { 18, 18, 8 }, { 18, 15, 7 },
  { 18, 12, 7 }, { 18, 9, 7 }, { 18, 6, 7 }, { 18, 3, 6 },
  { 18, 0, 6 },
  { 20, 60, 22 }, { 20, 57, 23 }, { 20, 54, 23 }, { 20, 51, 20 },
  { 20, 48, 19 }, { 20, 45, 17 }, { 20, 42, 18 }, { 20, 39, 14 },
  { 20, 36, 12 }, { 20, 33, 11 }, { 20, 30, 11 }, { 20, 27, 10 },
  { 20, 24, 9 }, { 20, 21, 8 }, { 20, 18, 9 }, { 20, 15, 8 },
  { 20, 12, 8 }, { 20, 9, 8 }, { 20, 6, 7 }, { 20, 3, 7 },
  { 20, 0, 7 },
  { 22, 60, 26 }, { 22, 57, 20 }, { 22, 54, 22 }, { 22, 51, 21 },
  { 22, 48, 19 }, { 22, 45, 18 }, { 22, 42, 17 }, { 22, 39, 15 },
  { 22, 36, 15 }, { 22, 33, 14 }, { 22, 30, 12 }, { 22, 27, 11 },
  { 22, 24, 11 }, { 22, 21, 10 }, { 22, 18, 10 }, { 22, 15, 9 },
  { 22, 12, 9 }, { 22, 9, 9 }, { 22, 6, 8 }, { 22, 3, 8 },
  { 22, 0, 8 },
  { 24, 60, 24 }, { 24, 57, 22 }, { 24, 54, 23 }, { 24, 51, 20 },
  { 24, 48, 20 }, { 24, 45, 20 }, { 24, 42, 17 }, { 24, 39, 15 },
  { 24, 36, 15 }, { 24, 33, 12 }, { 24, 30, 12 }, { 24, 27, 12 },
  { 24, 24, 12 }, { 24, 21, 11 }, { 24, 18, 11 }, { 24, 15, 10 },
  { 24, 12, 9 }, { 24, 9, 9 }, { 24, 6, 9 }, { 24, 3, 9 },
  { 24, 0, 9 },
  { 26, 60, 27 }, { 26, 57, 23 }, { 26, 54, 23 }, { 26, 51, 20 },
  { 26, 48, 21 }, { 26, 45, 20 }, { 26, 42, 17 }, { 26, 39, 17 },
  { 26, 36, 17 }, { 26, 33, 15 }, { 26, 30, 13 }, { 26, 27, 13 },
  { 26, 24, 12 }, { 26, 21, 12 }, { 26, 18, 11 }, { 26, 15, 11 },
  { 26, 12, 11 }, { 26, 9, 10 }, { 26, 6, 10 }, { 26, 3, 10 },
  { 26, 0, 10 },
  { 28, 60, 28 }, { 28, 57, 25 }, { 28, 54, 25 }, { 28, 51, 21 },
  { 28, 48, 21 }, { 28, 45, 21 }, { 28, 42, 20 }, { 28, 39, 18 },
  { 28, 36, 17 }, { 28, 33, 16 }, { 28, 30, 16 }, { 28, 27, 14 },
  { 28, 24, 14 }, { 28, 21, 12 }, { 28, 18, 12 }, { 28, 15, 12 },
  { 28, 12, 12 }, { 28, 9, 12 }, { 28, 6, 11 }, { 28, 3, 10 },
  { 28, 0, 11 },
  { 30, 60, 28 }, { 30, 57, 29 }, { 30, 54, 24 }, { 30, 51, 24 },
  { 30, 48, 22 }, { 30, 45, 20 }, { 30, 42, 21 }, { 30, 39, 18 },
  { 30, 36, 17 }, { 30, 33, 17 }, { 30, 30, 17 }, { 30, 27, 16 },
  { 30, 24, 15 }, { 30, 21, 14 }, { 30, 18, 12 }, { 30, 15, 12 },
  { 30, 12, 12 }, { 30, 9, 12 }, { 30, 6, 13 }, { 30, 3, 11 },
  { 30, 0, 11 }
};

namespace
{

// A ball whose x lies below this is deep in the own half: the wing
// midfielder leaves it and walks back to its formation position.
const double DEEP_BALL_X = -36.0;

// The share of the dash power with which the wing midfielder walks back.
const double WALK_BACK_DASH_FACTOR = 0.6;

// Turns simulated at most before the simulated player starts to dash.
const int MAX_SIMULATED_TURNS = 5;

// The log level of the simulated turns.
const int LOG_TURNS = 502;

// The range of Speed18: distances [6, 30), angles [0, 60).
const double SPEED18_MIN_DIST  = 6.0;
const double SPEED18_MAX_DIST  = 30.0;
const double SPEED18_DIST_STEP = 2.0;
const double SPEED18_MAX_ANG   = 60.0;
const double SPEED18_ANG_STEP  = 3.0;

// The ball speed of the simulated pass outside the range of Speed18.
const double SIMULATED_PASS_SPEED = 2.0;

bool isLegal( const SoccerCommand &soc )
{
  return soc.commandType != CMD_ILLEGAL;
}

// Where player o comes to rest if it does nothing.
VecPosition getRollOutPoint( const WorldModel *WM, const ServerSettings *SS,
                             ObjectT o )
{
  const VecPosition vel = WM->getGlobalVelocity( o );
  return WM->getGlobalPosition( o ) +
         VecPosition( Geometry::getSumInfGeomSeries( vel.getMagnitude( ),
                                                     SS->getPlayerDecay( ) ),
                      vel.getDirection( ), POLAR );
}

// The state of a player in the interception simulation.
struct SimulatedPlayer
{
  VecPosition pos;
  VecPosition vel;
  AngDeg      angBody;
  AngDeg      angNeck;
  Stamina     sta;
};

// Player o as every simulation starts it: its current global position,
// velocity, body and neck angle, with a full stamina.
SimulatedPlayer getSimulationStart( const WorldModel *WM,
                                    const ServerSettings *SS, ObjectT o )
{
  return SimulatedPlayer{ WM->getGlobalPosition( o ),
                          WM->getGlobalVelocity( o ),
                          WM->getGlobalBodyAngle( o ),
                          WM->getGlobalNeckAngle( o ),
                          Stamina( SS->getStaminaMax( ), 1.0, 1.0 ) };
}

// At most five turns of the simulated player towards the global direction
// angTo, until it lies within angWhenToTurn of the body; the turn model is
// that of the agent's own player type. Returns the number of turns.
int simulateTurnsTowards( const WorldModel *WM, AngDeg angTo,
                          AngDeg angWhenToTurn, SimulatedPlayer &sim )
{
  const ObjectT objAgent = WM->getAgentObjectType( );
  AngDeg ang    = VecPosition::normalizeAngle( angTo - sim.angBody );
  int    iTurns = 0;
  while( std::fabs( ang ) > angWhenToTurn && iTurns < MAX_SIMULATED_TURNS )
  {
    iTurns++;
    WM->predictStateAfterTurn(
      WM->getAngleForTurn( ang, sim.vel.getMagnitude( ), OBJECT_ILLEGAL ),
      &sim.pos, &sim.vel, &sim.angBody, &sim.angNeck, objAgent, &sim.sta );
    ang = VecPosition::normalizeAngle( angTo - sim.angBody );
  }
  return iTurns;
}

// iDashes dashes of power dPower along the simulated player's body, with
// the dash model of the agent's own player type.
void simulateDashes( const WorldModel *WM, double dPower, int iDashes,
                     SimulatedPlayer &sim )
{
  for( int j = 0; j < iDashes; j++ )
    WM->predictStateAfterDash( dPower, &sim.pos, &sim.vel, &sim.sta,
                               sim.angBody, OBJECT_ILLEGAL );
}

// An upper bound on the distance that the simulated player covers in a
// number of steps, turns or dashes. In every step the speed grows by at
// most the acceleration of a full dash at full effort (a turn adds none),
// is capped at the server's maximal player speed and then decays; the
// position moves by that capped speed. With a decay of at most 1 (the only
// case in which the bound is used) the speed never grows without a dash,
// so a bound from the player's current speed holds from any state after
// some of its turns as well. The interception simulation skips a cycle, or
// the dashes of a cycle, in which the player could not reach the ball even
// with this travel: the result of that cycle is known without them.
class TravelBound
{
public:
  TravelBound( const WorldModel *WM, const ServerSettings *SS,
               double dSpeedStart )
  {
    const double dAcc   = std::fabs( WM->getDashPowerRate( OBJECT_ILLEGAL ) *
                                     SS->getMaxPower( ) );
    const double dDecay = std::fabs( WM->getPlayerDecay( OBJECT_ILLEGAL ) );
    // A speed cap below EPSILON is not applied by VecPosition::setMagnitude.
    m_dSpeedCap = std::max( std::fabs( SS->getPlayerSpeedMax( ) ), EPSILON );
    m_bUsable   = std::isfinite( dAcc ) && dDecay <= 1.0 &&
                  std::isfinite( m_dSpeedCap ) && std::isfinite( dSpeedStart );
    m_dTravel[ 0 ] = 0.0;
    double dSpeed  = std::min( std::fabs( dSpeedStart ), m_dSpeedCap );
    for( int k = 1; k < TABLE_SIZE; k++ )
    {
      dSpeed = std::min( m_dSpeedCap, dSpeed + dAcc );
      m_dTravel[ k ] = m_dTravel[ k - 1 ] + dSpeed;
      dSpeed *= dDecay;
    }
  }

  // False only when, after iSteps more steps from posNow, the player can
  // neither be within dMaxDist of posBall nor farther from posRest than
  // posBall is plus dMaxDist: the two ways in which the simulation counts
  // the ball as reached. A value that is not a number leaves it true.
  bool mayReach( VecPosition posNow, int iSteps, VecPosition posBall,
                 VecPosition posRest, double dMaxDist ) const
  {
    if( !m_bUsable )
      return true;
    const double dTravel = travel( iSteps );
    const double dMargin = ROUNDING_ABS + ROUNDING_REL *
      ( size( posNow ) + size( posBall ) + size( posRest ) + dTravel );
    const bool bTooFar = posNow.getDistanceTo( posBall ) - dTravel >=
                         dMaxDist + dMargin;
    const bool bNoOvershoot = posNow.getDistanceTo( posRest ) + dTravel +
                              dMargin <=
                              posBall.getDistanceTo( posRest ) + dMaxDist;
    return !( bTooFar && bNoOvershoot );
  }

private:
  // Beyond the table each step adds at most the speed cap.
  double travel( int iSteps ) const
  {
    if( iSteps < TABLE_SIZE )
      return m_dTravel[ std::max( 0, iSteps ) ];
    return m_dTravel[ TABLE_SIZE - 1 ] +
           ( iSteps - ( TABLE_SIZE - 1 ) ) * m_dSpeedCap;
  }

  static double size( VecPosition pos )
  {
    return std::fabs( pos.getX( ) ) + std::fabs( pos.getY( ) );
  }

  static constexpr int TABLE_SIZE = 64;
  // The margin for the rounding of the simulation's steps and distances,
  // far above it: a micrometre, and a share of the size of the numbers.
  static constexpr double ROUNDING_ABS = 1e-6;
  static constexpr double ROUNDING_REL = 1e-12;

  double m_dTravel[ TABLE_SIZE ];
  double m_dSpeedCap;
  bool   m_bUsable;
};

}  // namespace

// ============================================================ shakeBody

SoccerCommand BasicPlayer::shakeBody( ) const
{
  AngDeg dAng = 40.0;
  switch( WM->getAgentViewAngle( ) )
  {
    case VA_NARROW: dAng = 20.0; break;
    case VA_NORMAL: dAng = 60.0; break;
    case VA_WIDE:   dAng = 80.0; break;
    default:        break;
  }
  const AngDeg angTurnTo = -dAng * sign( WM->getAgentGlobalBodyAngle( ) );
  return turnBodyToPoint( WM->getAgentGlobalPosition( ) +
                            VecPosition( 1.0, angTurnTo, POLAR ),
                          1 );
}

// =================================================== interceptMidfielder

SoccerCommand BasicPlayer::interceptMidfielder( bool isGoalie ) const
{
  // A ball that is not deep in the own half is intercepted as usual.
  if( !( WM->getBallPos( ).getX( ) < DEEP_BALL_X ) )
    return intercept( isGoalie );

  // Deep in the own half only a goalkeeper's close catch is kept; everybody
  // else walks back to the formation position.
  if( isGoalie )
  {
    const SoccerCommand soc = interceptCloseGoalie( );
    if( isLegal( soc ) )
    {
      Log.log( 502, "intercept in two cycles" );
      return soc;
    }
  }

  const VecPosition posTo = WM->getStrategicPosition( -1, FT_ILLEGAL );
  SoccerCommand soc = moveToPos( posTo, PS->getPlayerWhenToTurnAngle( ), 0.0,
                                 false, 1 );
  if( soc.commandType == CMD_DASH )
    soc.dPower *= WALK_BACK_DASH_FACTOR;
  return soc;
}

// =============================================== getMaximalValueInTable

double BasicPlayer::getMaximalValueInTable( double *table, int iMaxNum,
                                            int *iNum ) const
{
  int  iDummy;
  int &iBest = iNum ? *iNum : iDummy;

  iBest = 0;
  double dMax = table[ 0 ];
  for( int i = 0; i < iMaxNum; i++ )
  {
    if( table[ i ] > dMax )
    {
      dMax  = table[ i ];
      iBest = i;
    }
  }
  return dMax;
}

// ======================================= getActiveInterceptionPointBall

void logBallReached( const WorldModel *WM, VecPosition posBall, int iCycle )
{
  WM->logCircle( 501, posBall, 2.0 );
  WM->logCircle( 501, posBall, 1.0 );
  Log.log( 501, "intercept ball in %d cycles", iCycle );
}

VecPosition BasicPlayer::getActiveInterceptionPointBall( ObjectT o,
                                                         int *iCyclesBall,
                                                         bool isGoalie,
                                                         VecPosition posB,
                                                         VecPosition velB )
  const
{
  return getActiveInterceptionPointBall( o, iCyclesBall, isGoalie, posB, velB,
                                         PS->getPlayerWhenToIntercept( ) );
}

VecPosition BasicPlayer::getActiveInterceptionPointBall( ObjectT o,
                                                         int *iCyclesBall,
                                                         bool isGoalie,
                                                         VecPosition posB,
                                                         VecPosition velB,
                                                         int iCyclesMax )
  const
{
  int  iDummy;
  int &iCycles = iCyclesBall ? *iCyclesBall : iDummy;

  const double dMaxDist = isGoalie ? SS->getCatchableAreaL( )
                                   : SS->getMaximalKickDist( );
  const VecPosition     posMe = getRollOutPoint( WM, SS, o );
  const SimulatedPlayer start = getSimulationStart( WM, SS, o );
  const TravelBound     bound( WM, SS, start.vel.getMagnitude( ) );
  const AngDeg angWhenToTurn  = PS->getPlayerWhenToTurnAngle( );
  const double dDashPower     = SS->getMaxPower( );
  const int    iLastCycle     = std::min( iCyclesMax,
                                          PS->getPlayerWhenToIntercept( ) );

  // The turns are simulated in every cycle while their log line is wanted.
  const bool bLogTurns = Log.isInLogLevel( LOG_TURNS );

  VecPosition posBall;
  iCycles = getFirstReachableCycle(
    WM, iLastCycle, posMe, dMaxDist,
    [ this, &posB, &velB ]( int i )
    {
      return WM->predictPosAfterNrCycles( OBJECT_BALL, i + 1, 0, &posB,
                                          &velB, false );
    },
    [ & ]( int i, VecPosition posBallNow, VecPosition &pos )
    {
      // Turns and dashes together take i steps, or more when the turns
      // alone take more.
      if( !bLogTurns &&
          !bound.mayReach( start.pos, std::max( i, MAX_SIMULATED_TURNS ),
                           posBallNow, posMe, dMaxDist ) )
        return false;
      // Every cycle is simulated afresh from the player's current state.
      SimulatedPlayer sim = start;
      const int iTurns = simulateTurnsTowards(
        WM, ( posBallNow - posMe ).getDirection( ), angWhenToTurn, sim );
      if( iTurns > 1 )
        Log.log( LOG_TURNS, "nr of turns needed: %d", iTurns );
      const int iDashes = i - iTurns;
      if( !bound.mayReach( sim.pos, iDashes, posBallNow, posMe, dMaxDist ) )
        return false;
      simulateDashes( WM, dDashPower, iDashes, sim );
      pos = sim.pos;
      return true;
    },
    &posBall );
  return posBall;
}

// ================================================= getInterceptionCycles

double BasicPlayer::getInterceptionCycles( double distPass, AngDeg angPass,
                                           ObjectT o ) const
{
  const double D = std::fabs( distPass );
  const double A = std::fabs( angPass );

  // Outside the measured range the pass is simulated. The test is written
  // so that a distance or angle that is not a number is simulated as well
  // and never indexes the table.
  if( !( D >= SPEED18_MIN_DIST && D < SPEED18_MAX_DIST &&
         A < SPEED18_MAX_ANG ) )
  {
    const VecPosition posBall = WM->getBallPos( );
    const AngDeg angDir = VecPosition::normalizeAngle(
      ( WM->getGlobalPosition( o ) - WM->getAgentGlobalPosition( ) )
        .getDirection( ) + angPass );
    int iCycles = -1;
    getActiveInterceptionPointBall(
      o, &iCycles, false, posBall,
      VecPosition( SIMULATED_PASS_SPEED, angDir, POLAR ) );
    return iCycles;
  }

  const int iDist = static_cast<int>( ( D - SPEED18_MIN_DIST ) /
                                      SPEED18_DIST_STEP );
  const int iAng  = static_cast<int>( A / SPEED18_ANG_STEP );
  const int r     = SPEED18_NR_ANGLES * iDist + ( SPEED18_NR_ANGLES - 1 ) -
                    iAng;

  // Linear in the angle between row k (angle 3 iAng) and row k - 1 (the
  // next angle up) of one distance block.
  auto valueAtAngle = [ A ]( int k )
  {
    return Speed18[ k ][ 2 ] + ( A - Speed18[ k ][ 1 ] ) *
                                 ( Speed18[ k - 1 ][ 2 ] - Speed18[ k ][ 2 ] ) /
                                 ( Speed18[ k - 1 ][ 1 ] - Speed18[ k ][ 1 ] );
  };
  const double V1 = valueAtAngle( r );
  const double V2 = valueAtAngle( r + SPEED18_NR_ANGLES );
  return V1 + ( ( D - SPEED18_MIN_DIST ) - SPEED18_DIST_STEP * iDist ) * 0.5 *
                ( V2 - V1 );
}
