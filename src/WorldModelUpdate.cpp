// ============================================= listener hand-over, wake-up
//
// The listener thread stores what it received and wakes the main thread;
// the main thread waits for that wake-up and takes the stored texts. The
// only lock of the program, mutex_newInfo, guards the new-information flag
// and the listener's text buffers. Also here: the player types announced
// by the server, a goalkeeper's catch and the player type of a player.

#include "WorldModel.h"

#include "Logger.h"

#include <chrono>
#include <cstring>

namespace
{
  // A bounded, terminated copy of str into a buffer of MAX_MSG bytes; a
  // null str gives an empty text.
  void copyMessage( char *strDest, const char *str )
  {
    std::memset( strDest, 0, WorldModel::MAX_MSG );
    if( str != nullptr )
      std::memcpy( strDest, str, strnlen( str, WorldModel::MAX_MSG - 1 ) );
  }
}

// ------------------------------------------------------ listener's texts

bool WorldModel::storeSeeMessage( const char *strMsg )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  copyMessage( m_strRecvSeeMessage, strMsg );
  m_bRecvSeeMessage = true;
  return true;
}

bool WorldModel::storeSenseMessage( const char *strMsg )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  copyMessage( m_strRecvSenseMessage, strMsg );
  m_bRecvSenseMessage = true;
  return true;
}

bool WorldModel::storeReceivedPlayerMessage( int iPlayer, const char *strMsg,
                                             int iCycle )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  copyMessage( m_strRecvPlayerMsg, strMsg );
  m_iRecvCycleInMsg    = iCycle;
  m_iRecvMessageSender = iPlayer;
  m_bRecvPlayerMsg     = true;
  return true;
}

void WorldModel::takeReceivedMessages( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  copyReceivedMessages( );
}

void WorldModel::copyReceivedMessages( )
{
  if( m_bRecvSeeMessage )
  {
    std::memcpy( strLastSeeMessage, m_strRecvSeeMessage, MAX_MSG );
    m_bRecvSeeMessage = false;
  }
  if( m_bRecvSenseMessage )
  {
    std::memcpy( strLastSenseMessage, m_strRecvSenseMessage, MAX_MSG );
    m_bRecvSenseMessage = false;
  }
  if( m_bRecvPlayerMsg )
  {
    storePlayerMessage( m_iRecvMessageSender, m_strRecvPlayerMsg,
                        m_iRecvCycleInMsg );
    m_bRecvPlayerMsg = false;
  }
}

// --------------------------------------------------------------- wake-up

void WorldModel::wakeUpMainThread( )
{
  bNewInfo = true;
  cond_newInfo.notify_one( );
}

bool WorldModel::setTimeLastSeeMessage( Time time )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  timeLastRecvSeeMessage = time;
  if( !SS->getSynchMode( ) )
    wakeUpMainThread( );
  return true;
}

bool WorldModel::setTimeLastSenseMessage( Time time )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  timeLastRecvSenseMessage = time;
  if( !SS->getSynchMode( ) )
    wakeUpMainThread( );
  return true;
}

bool WorldModel::setTimeLastSeeGlobalMessage( Time time )
{
  updateRelativeFromGlobal( );
  return setTimeLastSeeMessage( time );
}

bool WorldModel::processRecvThink( bool bRecvThink )
{
  m_bRecvThink = bRecvThink;
  if( bRecvThink && SS->getSynchMode( ) )
  {
    std::lock_guard<std::mutex> lock( mutex_newInfo );
    wakeUpMainThread( );
  }
  return true;
}

bool WorldModel::waitForNewInformation( )
{
  std::unique_lock<std::mutex> lock( mutex_newInfo );
  bool bReturn = true;
  if( bNewInfo )
    Log.logWithTime( 2, "already new info waiting" );
  else
  {
    Log.log( 2, "go into conditional wait" );
    // A steady clock, so that a change of the wall-clock time neither
    // cuts the wait short nor stretches it; spurious wake-ups wait again
    // with the same deadline.
    const auto deadline = std::chrono::steady_clock::now( ) +
                          std::chrono::seconds( PS->getServerTimeOut( ) );
    bReturn = cond_newInfo.wait_until( lock, deadline,
                                       [this] { return bNewInfo.load( ); } );
    Log.log( 2, "go out of conditional wait" );
  }
  bNewInfo = false;
  copyReceivedMessages( );
  return bReturn;
}

// ---------------------------------------------------------- player types

bool WorldModel::processNewHeteroPlayer( int iIndex, double dPlayerSpeedMax,
                                         double dStaminaIncMax,
                                         double dPlayerDecay,
                                         double dInertiaMoment,
                                         double dDashPowerRate,
                                         double dPlayerSize,
                                         double dKickableMargin,
                                         double dKickRand,
                                         double dExtraStamina,
                                         double dEffortMax,
                                         double dEffortMin )
{
  if( iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS )
    return false;  // a type beyond the table the world model keeps

  HeteroPlayerSettings &type = pt[iIndex];
  type.dPlayerSpeedMax  = dPlayerSpeedMax;
  type.dStaminaIncMax   = dStaminaIncMax;
  type.dPlayerDecay     = dPlayerDecay;
  type.dInertiaMoment   = dInertiaMoment;
  type.dDashPowerRate   = dDashPowerRate;
  type.dPlayerSize      = dPlayerSize;
  type.dKickableMargin  = dKickableMargin;
  type.dKickRand        = dKickRand;
  type.dExtraStamina    = dExtraStamina;
  type.dEffortMax       = dEffortMax;
  type.dEffortMin       = dEffortMin;
  type.dMaximalKickDist = SS->getBallSize( ) + dPlayerSize + dKickableMargin;
  return true;
}

bool WorldModel::setHeteroPlayerType( ObjectT o, int iType )
{
  PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr || iType < 0 || iType >= MAX_HETERO_PLAYERS )
    return false;
  if( o == getAgentObjectType( ) )
    updateSSToHeteroPlayerType( iType );
  return player->setHeteroPlayerType( iType );
}

// ------------------------------------------------------------------ catch

bool WorldModel::processCatchedBall( RefereeMessageT rm, Time time )
{
  const bool bOwnGoalie =
    ( rm == REFC_GOALIE_CATCH_BALL_LEFT && sideSide == SIDE_LEFT ) ||
    ( rm == REFC_GOALIE_CATCH_BALL_RIGHT && sideSide == SIDE_RIGHT );
  if( bOwnGoalie )
    timeLastCatch = time;
  Ball.setGlobalVelocity( VecPosition( 0, 0 ), getCurrentTime( ) );
  return true;
}
