// The world-model members that only the coach has: the store of the
// messages its players said, per sender (the listener thread stores them,
// the coach's loop reads them; both sides lock mutex_newInfo), the
// statistics of the body senses, the view taken from the pending
// change_view, an interception estimate and the coach's cone count.

#include "WorldModel.h"

#include "Logger.h"

#include <cmath>
#include <cstring>
#include <iostream>

// A message is stored only if its sender is a valid player number and the cycle still has room;
// otherwise the call returns false and that sender's stored text stays as it was. The two lists
// run in parallel, one entry per accepted message in order of arrival, while the text is kept once
// per sender. A second message of the same player in one cycle therefore adds a second list entry
// but replaces the text.
bool WorldModel::storePlayerMessage( int iPlayer, const char *strMsg,
                                         int iCycle )
{
  if( iPlayer < 1 || iPlayer > MAX_TEAMMATES )
  {
    std::cerr << "(WorldModel::storePlayerMessage) sender " << iPlayer
              << " out of range" << std::endl;
    return false;
  }

  std::lock_guard<std::mutex> lock( mutex_newInfo );
  const Time timeNow = getCurrentTime( );
  // The lists are emptied by the first message of a new cycle, not when the cycle begins. Until
  // then the getters still return the previous batch, so a reader has to compare
  // getTimeLastHearPlayerMessage with the current time to know whether it is fresh.
  if( timeNow != m_timePlayerMsg )
  {
    // the first message of a new cycle
    m_iCycleInMsg.clear( );
    m_iMessageSender.clear( );
  }
  if( static_cast<int>( m_iMessageSender.size( ) ) >=
      MAX_HEAR_PLAYER_MSGS )
  {
    std::cerr << "(WorldModel::storePlayerMessage) too many messages in"
              << " cycle " << timeNow << "; dropped the one of " << iPlayer
              << std::endl;
    return false;
  }

  char *strStore = m_strPlayerMsg[iPlayer - 1];
  // Clearing all MAX_MSG bytes and copying at most MAX_MSG - 1 keeps a terminating zero even for
  // an overlong text. A null strMsg is stored as an empty text and still counts as a message.
  std::memset( strStore, 0, MAX_MSG );
  if( strMsg != nullptr )
    std::memcpy( strStore, strMsg, strnlen( strMsg, MAX_MSG - 1 ) );
  m_iCycleInMsg.push_back( iCycle );
  m_iMessageSender.push_back( iPlayer );
  m_timePlayerMsg = timeNow;
  return true;
}

std::vector<int> WorldModel::getHearPlayerMessageSender( )
{
  // The list is copied while the lock is held, so the caller can walk through it while the
  // listener stores further messages. Each getter locks for itself; two calls in a row may see
  // different states.
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_iMessageSender;
}

std::vector<int> WorldModel::getCycleInHearPlayerMessage( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_iCycleInMsg;
}

std::string WorldModel::getHearPlayerMessage( int iPlayer )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  // The value -1 selects the first sender of the latest batch, or player 1 while the list is
  // empty. Other numbers outside 1 to MAX_TEAMMATES give an empty string.
  if( iPlayer == -1 )
    iPlayer = m_iMessageSender.empty( ) ? 1 : m_iMessageSender.front( );
  if( iPlayer < 1 || iPlayer > MAX_TEAMMATES )
    return std::string( );
  return std::string( m_strPlayerMsg[iPlayer - 1] );
}

Time WorldModel::getTimeLastHearPlayerMessage( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_timePlayerMsg;
}

// ------------------------------------------------------------ view mode

void WorldModel::setAgentViewFromChangeViewCommand( )
{
  const SoccerCommand soc = getChangeViewCommand( );
  // Without a pending change_view the view angle and quality keep their present values.
  if( soc.commandType == CMD_ILLEGAL )
    return;
  setAgentViewAngle( soc.va );
  setAgentViewQuality( soc.vq );
}

// ------------------------------------------------ body-sense statistics

void WorldModel::updateSenseStatistics( )
{
  if( getCurrentTime( ).getTimeStopped( ) != 0 )
    return;  // only while the clock runs

  const ObjectT objAgent = getAgentObjectType( );
  // Only cycles with the ball outside the kick distance are counted, since a ball at the feet says
  // nothing about how well the agent watches a distant one.
  if( getAgentGlobalPosition( ).getDistanceTo( getBallPos( ) ) >=
      getMaximalKickDist( objAgent ) )
  {
    iConfidenceBallCycle++;
    const double dConf = getConfidence( OBJECT_BALL );
    // The two counters exclude each other: a confidence of 0.97 raises iConfidenceBall, 1.0 raises
    // iConfidenceFastestToMe, and anything below 0.96 adds only to the cycle count.
    if( dConf >= 0.96 )
    {
      if( dConf < 0.99 )
        iConfidenceBall++;
      else
        iConfidenceFastestToMe++;
    }
  }
  if( getCurrentCycle( ) > 5998 )
  {
    Log.log( 856, "Distance Ball Cycles: %d See Ball Cycles: %d See "
             "fastestobj Cycles: %d", iConfidenceBallCycle, iConfidenceBall,
             iConfidenceFastestToMe );
    // The percentages refer to the counted cycles, and the test on dCycles avoids a division by
    // zero when the ball was in reach all the time. For example, 1000 of 4000 cycles give 25.0.
    const double dCycles = iConfidenceBallCycle;
    Log.log( 856, "cy1 %f cy2 %f",
             dCycles > 0 ? 100.0 * iConfidenceBall / dCycles : 0.0,
             dCycles > 0 ? 100.0 * iConfidenceFastestToMe / dCycles : 0.0 );
  }

  const double dDecay = getPlayerDecay( objAgent );
  // The speed is already reduced by the decay at the end of the cycle, so dividing by the decay
  // gives back the distance covered: 0.4 with a decay of 0.4 is 1.0 m. The results are added up,
  // which makes dVelAverage a running distance.
  if( dDecay > 0 )
    dVelAverage += agentObject.getSpeedRelToNeck( ).getMagnitude( ) / dDecay;
  else
    std::cerr << "(WorldModel::updateSenseStatistics) player decay "
              << dDecay << " is no divisor" << std::endl;
  dStaminaCurrent = getAgentStamina( ).getStamina( );
  iStaminaCycles++;
  // This is a running mean that needs no stored history. The counter is raised first, so a count
  // starting at 0 divides by 1 and takes the first value as it is; 4000 followed by 3000 gives
  // 4000 - 1000 / 2 = 3500.
  dStaminaAverage += ( dStaminaCurrent - dStaminaAverage ) / iStaminaCycles;
  Log.log( 859, "player run distance %f dStaminaAverage %f", dVelAverage,
           dStaminaAverage );
}

int WorldModel::getConfidenceBallCycles( ) const
{
  return iConfidenceBallCycle;
}

int WorldModel::getConfidenceBallCount( ) const
{
  return iConfidenceBall;
}

int WorldModel::getConfidenceFastestToMeCount( ) const
{
  return iConfidenceFastestToMe;
}

double WorldModel::getStaminaAverage( ) const
{
  return dStaminaAverage;
}

double WorldModel::getVelAverage( ) const
{
  // This is the accumulated sum from updateSenseStatistics, not divided by the number of cycles.
  return dVelAverage;
}

// --------------------------------------------------------- interception

double WorldModel::CyclesToIntercept( ObjectT obj, VecPosition v0,
                                      VecPosition *ip )
{
  // A result of -1 means that no estimate was made; *ip is left untouched in that case.
  if( !SoccerTypes::isPlayer( obj ) )
    return -1;
  const double dTau   = SS->getBallDecay( );
  const double dSpeed = SS->getPlayerSpeedMax( );
  // The negated comparisons also reject a NaN, which a plain test for <= 0 would let through.
  if( !( dTau > 0 ) || !( dSpeed > 0 ) )
  {
    std::cerr << "(WorldModel::CyclesToIntercept) ball_decay " << dTau
              << " or player_speed_max " << dSpeed << " is no divisor"
              << std::endl;
    return -1;
  }

  const VecPosition posPlayer = getGlobalPosition( obj );
  const VecPosition posBall   = getBallPos( );
  // where the ball is after time t
  auto ballAt = [&]( double t )
  {
    return posBall + v0 * ( dTau * ( 1.0 - std::exp( -t / dTau ) ) );
  };
  // the ball's speed along the player's direction to the ball position pos
  auto towards = [&]( VecPosition pos )
  {
    const VecPosition u = ( pos - posPlayer ).normalize( );
    return v0.getX( ) * u.getX( ) + v0.getY( ) * u.getY( );
  };

  const Line lineBall = Line::makeLineFromPositionAndAngle(
                          posBall, v0.getDirection( ) );
  // The first guess is the time to run straight to the ball's line, which no interception point on
  // it can undercut. A player 6 m from the line with a speed of 1.2 starts at t = 5.
  double t = lineBall.getDistanceWithPoint( posPlayer ) / dSpeed;

  VecPosition posPrev;
  VecPosition pos = ballAt( t );
  for( int i = 0; i < 10; i++ )
  {
    pos = ballAt( t );
    // The first round has no previous position to compare with. Later rounds stop once the
    // predicted point moves by 0.1 m or less, and ten rounds bound the search.
    if( i > 0 && pos.getDistanceTo( posPrev ) <= 0.1 )
      break;
    posPrev = pos;

    // f is the distance still missing after running for time t: positive when the player comes too
    // late, negative when it has time to spare. Dividing it by the closing speed gives the
    // correction of t.
    const double f      = pos.getDistanceTo( posPlayer ) - dSpeed * t;
    const double dFall  = std::exp( -t / dTau );
    const double k      = towards( pos );
    // A negative k means the ball comes towards the player, so the divisor exceeds dSpeed. With
    // dSpeed 1, dFall * k = -0.5 and f = 3 the time grows by 2.
    if( k < 0 )
      t += f / ( dSpeed - dFall * k );
    else if( k > 0 && dFall * k < dSpeed )
    {
      // For a ball that moves away, the closing speed is taken again at the point of a trial step,
      // because the direction to the ball changes along its path.
      const double tNext = t + f / ( dSpeed - dFall * k );
      const double kNext = towards( ballAt( tNext ) );
      const double dDen  = dSpeed - dFall * kNext;
      // a ball that runs away faster than the player leaves the step by
      // the player's speed alone
      t += f / ( dDen > 0 ? dDen : dSpeed );
    }
    else
      t += f / dSpeed;
  }
  // The last round may have changed t after pos was computed, so the point is taken again to match
  // the returned time.
  pos = ballAt( t );
  if( ip != nullptr )
    *ip = pos;
  return t;
}

// ------------------------------------------------------------ cone count

int WorldModel::getNrInSetInCone( ObjectSetT set, double dWidth,
                                  VecPosition start, VecPosition end,
                                  ObjectT *Our ) const
{
  const double dConfThr = PS->getPlayerConfThr( );
  const AngDeg angEnd   = ( end - start ).getDirection( );
  // dWidth is read as an angle in radians and applies to each side of the axis, so the whole cone
  // is twice as wide: 0.5 becomes about 28.7 degrees to the left and to the right.
  const AngDeg angWidth = dWidth * 180.0 / 3.14;
  const double dDistEnd = start.getDistanceTo( end );
  int iNr = 0;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set, dConfThr ) )
  {
    const VecPosition pos = getGlobalPosition( o );
    // Normalizing keeps directions on both sides of 180 degrees close together: 179 minus -179 is
    // 358, which becomes -2.
    const AngDeg angDiff  = VecPosition::normalizeAngle(
                              ( pos - start ).getDirection( ) - angEnd );
    if( std::fabs( angDiff ) < angWidth &&
        start.getDistanceTo( pos ) < dDistEnd )
    {
      // The array is filled from index 0 without a bound or an end mark, so the caller provides
      // room for the whole set and uses the returned count.
      if( Our != nullptr )
        Our[iNr] = o;
      iNr++;
    }
  }
  iterateObjectDone( iIndex );
  return iNr;
}
