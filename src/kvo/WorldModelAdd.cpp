// The world-model members that only the coach has: the store of the
// messages its players said, per sender. The listener thread stores them,
// the coach's loop reads them; both sides lock mutex_newInfo.

#include "WorldModel.h"

#include <cstring>
#include <iostream>

bool WorldModel::storeHearPlayerMessage( int iPlayer, const char *strMsg,
                                         int iCycle )
{
  if( iPlayer < 1 || iPlayer > MAX_TEAMMATES )
  {
    std::cerr << "(WorldModel::storeHearPlayerMessage) sender " << iPlayer
              << " out of range" << std::endl;
    return false;
  }

  std::lock_guard<std::mutex> lock( mutex_newInfo );
  const Time timeNow = getCurrentTime( );
  if( timeNow != m_timeHearPlayerMsg )
  {
    // the first message of a new cycle
    m_iCycleInHearMsg.clear( );
    m_iHearMessageSender.clear( );
  }
  if( static_cast<int>( m_iHearMessageSender.size( ) ) >=
      MAX_HEAR_PLAYER_MSGS )
  {
    std::cerr << "(WorldModel::storeHearPlayerMessage) too many messages in"
              << " cycle " << timeNow << "; dropped the one of " << iPlayer
              << std::endl;
    return false;
  }

  char *strStore = m_strHearPlayerMsg[iPlayer - 1];
  std::memset( strStore, 0, MAX_MSG );
  if( strMsg != nullptr )
    std::memcpy( strStore, strMsg, strnlen( strMsg, MAX_MSG - 1 ) );
  m_iCycleInHearMsg.push_back( iCycle );
  m_iHearMessageSender.push_back( iPlayer );
  m_timeHearPlayerMsg = timeNow;
  return true;
}

std::vector<int> WorldModel::getHearPlayerMessageSender( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_iHearMessageSender;
}

std::vector<int> WorldModel::getCycleInHearPlayerMessage( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_iCycleInHearMsg;
}

std::string WorldModel::getHearPlayerMessage( int iPlayer )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  if( iPlayer == -1 )
    iPlayer = m_iHearMessageSender.empty( ) ? 1 : m_iHearMessageSender.front( );
  if( iPlayer < 1 || iPlayer > MAX_TEAMMATES )
    return std::string( );
  return std::string( m_strHearPlayerMsg[iPlayer - 1] );
}

Time WorldModel::getTimeLastHearPlayerMessage( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  return m_timeHearPlayerMsg;
}
