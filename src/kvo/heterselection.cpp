#include "heterselection.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace
{

// Below this the target speed counts as out of reach.
const double REACH_EPSILON = 0.0001;
// A type that cannot reach 1.2 is charged this many cycles plus
// PENALTY_PER_SPEED times the speed it still misses after PENALTY_DASHES
// full dashes.
const double PENALTY_CYCLES    = 10.0;
const double PENALTY_PER_SPEED = 20.0;
const int    PENALTY_DASHES    = 5;

// Weights of the normalised statistics in a score.
const double WEIGHT_START_CYCLES    = 1.0;
const double WEIGHT_STAMINA_LOST    = 0.03;
const double WEIGHT_KICK_RAND       = 0.005;
const double WEIGHT_KICKABLE_MARGIN = 0.003;

// Scores of the types that are not fast enough: type 0 (the default type)
// stays just above the others.
const double SCORE_SLOW_DEFAULT_TYPE = 0.01;
const double SCORE_SLOW_TYPE         = 0.0;

// Cycles of full dashes from standing until the speed reaches dTarget, or
// the penalty when it cannot be reached.
double startCycles( double dAccel, double playerDecay, double dTarget )
{
  const double c = 1.0 - ( 1.0 - playerDecay ) * dTarget / dAccel;
  if( c > REACH_EPSILON )
    return std::ceil( std::log10( c ) / std::log10( playerDecay ) );
  // clang-format off
  const double dSpeedAfterDashes =
    dAccel * ( 1.0 - std::pow( playerDecay, PENALTY_DASHES ) ) /
    ( 1.0 - playerDecay );
  // clang-format on
  return ( dTarget - dSpeedAfterDashes ) * PENALTY_PER_SPEED + PENALTY_CYCLES;
}

}  // namespace

// ---------------------------------------------------------------------------
// PlayerTypeWeights
// ---------------------------------------------------------------------------

PlayerTypeWeights::PlayerTypeWeights( int iType, double dScore ) :
  first( iType ),
  second( dScore )
{
}

bool PlayerTypeWeights::operator<( const PlayerTypeWeights &other ) const
{
  return second > other.second;
}

// ---------------------------------------------------------------------------
// HeteroPlayerSelection
// ---------------------------------------------------------------------------

HeteroPlayerSelection::HeteroPlayerSelection( ) :
  m_iNrTypes( NR_TYPES ),
  m_dSpeedTarget( SPEED_TARGET_MAX ),
  m_dSpeedLimit( SPEED_LIMIT_MAX )
{
}

bool HeteroPlayerSelection::setNrTypes( int iNrTypes )
{
  if( iNrTypes < 1 || iNrTypes > MAX_TYPES || !_absSpeedMax.empty( ) )
  {
    std::cerr << "(HeteroPlayerSelection::setNrTypes) " << iNrTypes
              << " types refused: 1 .. " << MAX_TYPES
              << " before the first type is added" << std::endl;
    return false;
  }
  m_iNrTypes = iNrTypes;
  return true;
}

int HeteroPlayerSelection::getNrTypes( ) const
{
  return m_iNrTypes;
}

bool HeteroPlayerSelection::setServerSpeedMax( double dServerSpeedMax )
{
  if( !std::isfinite( dServerSpeedMax ) || !( dServerSpeedMax > 0.0 ) ||
      !_absSpeedMax.empty( ) )
    return false;
  m_dSpeedTarget = std::min( SPEED_TARGET_MAX, dServerSpeedMax );
  m_dSpeedLimit  = m_dSpeedTarget * SPEED_LIMIT_MAX / SPEED_TARGET_MAX;
  return true;
}

double HeteroPlayerSelection::getSpeedTarget( ) const
{
  return m_dSpeedTarget;
}

double HeteroPlayerSelection::getSpeedLimit( ) const
{
  return m_dSpeedLimit;
}

bool HeteroPlayerSelection::addPlayerParam(
  int typeId, double effortMax, double dashPowerRate, double playerDecay,
  double staminaIncMax, double kickableMargin, double kickRand )
{
  const int iExpected = static_cast<int>( _absSpeedMax.size( ) );
  if( typeId < 0 || typeId >= m_iNrTypes || typeId != iExpected )
  {
    std::cerr << "(HeteroPlayerSelection::addPlayerParam) type " << typeId
              << " refused: ";
    if( iExpected < m_iNrTypes )
      std::cerr << "type " << iExpected << " is the next to add";
    else
      std::cerr << "all " << m_iNrTypes << " types are added";
    std::cerr << std::endl;
    return false;
  }

  // the speed gained in one dash of full power
  const double dAccel    = effortMax * 100.0 * dashPowerRate;
  double       dSpeedMax = dAccel / ( 1.0 - playerDecay );
  if( dSpeedMax >= m_dSpeedTarget )
    dSpeedMax = m_dSpeedTarget;

  _absSpeedMax.push_back( dSpeedMax );
  _playerStartCyc.push_back(
    startCycles( dAccel, playerDecay, m_dSpeedTarget ) );
  // the dash power that holds the top speed, less the stamina regained
  _staminaLost.push_back( ( 1.0 - playerDecay ) * dSpeedMax /
                            ( effortMax * dashPowerRate ) -
                          staminaIncMax );
  _kickableMargin.push_back( kickableMargin );
  _kickableMarginInverse.push_back( 1.0 / kickableMargin );
  _kickRand.push_back( kickRand );
  return true;
}

bool HeteroPlayerSelection::hasFiniteStatistics( int iType ) const
{
  return std::isfinite( _absSpeedMax[iType] ) &&
         std::isfinite( _playerStartCyc[iType] ) &&
         std::isfinite( _staminaLost[iType] ) &&
         std::isfinite( _kickableMargin[iType] ) &&
         std::isfinite( _kickRand[iType] );
}

HeteroPlayerSelection::Range HeteroPlayerSelection::rangeOf(
  const std::vector<double> &values ) const
{
  Range range  = { std::numeric_limits<double>::quiet_NaN( ),
                   std::numeric_limits<double>::quiet_NaN( ) };
  bool  bFound = false;
  for( int i = 0; i < m_iNrTypes; i++ )
  {
    if( !hasFiniteStatistics( i ) )
      continue;
    const double d = values[i];
    if( !bFound || d < range.dMin )
      range.dMin = d;
    if( !bFound || d > range.dMax )
      range.dMax = d;
    bFound = true;
  }
  return range;
}

double HeteroPlayerSelection::share( double dDistance, const Range &range )
{
  const double dWidth = range.dMax - range.dMin;
  if( !( dWidth > 0.0 ) || !std::isfinite( dWidth ) )
    return 0.0;
  return dDistance / dWidth;
}

double HeteroPlayerSelection::scoreOfType(
  int iType, const Range &rangeStartCyc, const Range &rangeStaminaLost,
  const Range &rangeKickRand, const Range &rangeKickableMargin ) const
{
  if( !( _absSpeedMax[iType] > m_dSpeedLimit ) )
  {
    if( iType == 0 )
      return SCORE_SLOW_DEFAULT_TYPE;
    std::cout << "Type: " << iType << " Limit Speed:" << _absSpeedMax[iType]
              << " < " << m_dSpeedLimit << ", weights = 0.0" << std::endl;
    return SCORE_SLOW_TYPE;
  }

  if( !hasFiniteStatistics( iType ) )
  {
    // a type whose parameters give no finite statistics is not chosen
    std::cerr << "(HeteroPlayerSelection::doSelection) type " << iType
              << " has statistics that are not finite; scored "
              << SCORE_SLOW_TYPE << std::endl;
    return SCORE_SLOW_TYPE;
  }

  // fewer start cycles, less stamina loss, less kick noise and a larger
  // kickable margin score higher, in this order of weight
  const double dScore =
    WEIGHT_START_CYCLES *
      share( rangeStartCyc.dMax - _playerStartCyc[iType], rangeStartCyc ) +
    WEIGHT_STAMINA_LOST *
      share( rangeStaminaLost.dMax - _staminaLost[iType], rangeStaminaLost ) +
    WEIGHT_KICK_RAND *
      share( rangeKickRand.dMax - _kickRand[iType], rangeKickRand ) +
    WEIGHT_KICKABLE_MARGIN *
      share( _kickableMargin[iType] - rangeKickableMargin.dMin,
             rangeKickableMargin );
  if( !std::isfinite( dScore ) )
  {
    // finite statistics over a finite, non-empty range give a finite score;
    // this only guards the sort against what cannot be ranked
    std::cerr << "(HeteroPlayerSelection::doSelection) type " << iType
              << " has a score that is not finite; scored " << SCORE_SLOW_TYPE
              << std::endl;
    return SCORE_SLOW_TYPE;
  }
  return dScore;
}

bool HeteroPlayerSelection::doSelection( )
{
  if( static_cast<int>( _absSpeedMax.size( ) ) < m_iNrTypes )
  {
    std::cerr << "(HeteroPlayerSelection::doSelection) only "
              << _absSpeedMax.size( ) << " of " << m_iNrTypes
              << " types added; no ranking" << std::endl;
    return false;
  }

  const Range rangeStartCyc       = rangeOf( _playerStartCyc );
  const Range rangeStaminaLost    = rangeOf( _staminaLost );
  const Range rangeKickableMargin = rangeOf( _kickableMargin );
  const Range rangeKickRand       = rangeOf( _kickRand );
  for( int i = 0; i < m_iNrTypes; i++ )
    _weights.push_back( PlayerTypeWeights(
      i, scoreOfType( i, rangeStartCyc, rangeStaminaLost, rangeKickRand,
                      rangeKickableMargin ) ) );

  // every score is finite here, so the order is a strict weak ordering;
  // equal scores keep their order of type number
  std::stable_sort( _weights.begin( ), _weights.end( ) );

  for( int i = 0; i < m_iNrTypes; i++ )
    std::cout << "Type: " << _weights[i].first
              << " Weight: " << _weights[i].second << std::endl;
  return true;
}

std::vector<PlayerTypeWeights> HeteroPlayerSelection::getAssignmentOrder( )
  const
{
  std::vector<PlayerTypeWeights> order = _weights;
  const auto itTypeZero = std::find_if( order.begin( ), order.end( ),
                                        []( const PlayerTypeWeights &entry )
                                        { return entry.first == 0; } );
  if( itTypeZero == order.end( ) )
    return order;
  const auto fewerStartCycles =
    [this]( const PlayerTypeWeights &a, const PlayerTypeWeights &b )
  {
    const bool bFiniteA = hasFiniteStatistics( a.first );
    const bool bFiniteB = hasFiniteStatistics( b.first );
    if( bFiniteA != bFiniteB )
      return bFiniteA;
    if( !bFiniteA )
      return false;
    return _playerStartCyc[a.first] < _playerStartCyc[b.first];
  };
  std::stable_sort( itTypeZero + 1, order.end( ), fewerStartCycles );
  return order;
}
