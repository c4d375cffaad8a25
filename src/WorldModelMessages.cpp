// ==================================================== teammate messages

#include "WorldModel.h"

#include "Logger.h"

#include <cstring>
#include <iostream>
#include <string>

namespace
{
  // A full message of ten characters as stored: its text, the closing
  // quote and the closing bracket of the hear message.
  const std::size_t FULL_MESSAGE_LENGTH = 12;

  // Character positions in the stored text.
  const int POS_OFFSIDE      = 1;
  const int POS_BALL_FIRST   = 2;   // the ball form's eight digits
  const int POS_BALL_LAST    = 9;
  const int POS_OPPONENT     = 2;   // the attacker form's opponent letter
  const int POS_ATTACKER_X   = 3;   // its x field, up to the blank
  const int POS_BLANK        = 6;
  const int POS_ATTACKER_Y   = 7;   // its y field, up to the closing quote
  const int POS_ATTACKER_END = 10;

  // Offsets of the ball form's numbers.
  const double BALL_X_OFFSET   = 48.0;
  const double BALL_Y_OFFSET   = 34.0;
  const double BALL_VEL_OFFSET = 2.7;

  // Largest difference of the heard and the stored ball velocity that
  // counts as the same.
  const double BALL_VEL_TOLERANCE = 0.3;
  // Cycles after which the ball's change information counts as old.
  const int    BALL_CHANGE_MAX_AGE = 3;
  // Confidence of a heard opponent.
  const double ATTACKER_CONFIDENCE = 0.99;

  // Room for a message quoted in a report line.
  const std::size_t MAX_REPORTED_CHARS = 32;

  bool isDigit( char c )
  {
    return c >= '0' && c <= '9';
  }

  int digitAt( const char *str, int i )
  {
    return str[ i ] - '0';
  }

  // The offside value of a letter: 'a' to 'z' 0 to 25, 'A' to 'Z' 26 to
  // 51; -1 for any other character.
  int getOffsideValue( char c )
  {
    if( c >= 'a' && c <= 'z' )
      return c - 'a';
    if( c >= 'A' && c <= 'Z' )
      return c - 'A' + 26;
    return -1;
  }

  bool areDigits( const char *str, int iFirst, int iLast )
  {
    for( int i = iFirst; i <= iLast; i++ )
      if( !isDigit( str[ i ] ) )
        return false;
    return true;
  }

  // Reads the integer (an optional minus and at least one digit) that
  // fills str[ iBegin ] up to str[ iEnd - 1 ]; false when the field holds
  // anything else.
  bool readIntegerField( const char *str, int iBegin, int iEnd, int *iValue )
  {
    int  i         = iBegin;
    bool bNegative = str[ i ] == '-';
    if( bNegative )
      i++;
    if( i >= iEnd )
      return false;
    int iResult = 0;
    for( ; i < iEnd; i++ )
    {
      if( !isDigit( str[ i ] ) )
        return false;
      iResult = iResult * 10 + digitAt( str, i );
    }
    *iValue = bNegative ? -iResult : iResult;
    return true;
  }

  // One line on the error stream for a message that cannot be decoded,
  // with its printable characters.
  void reportMalformed( const char *strMsg, const char *strReason )
  {
    std::string strShown;
    for( std::size_t i = 0; strMsg[ i ] != '\0' && i < MAX_REPORTED_CHARS;
         i++ )
      strShown += ( strMsg[ i ] >= ' ' && strMsg[ i ] <= '~' ) ? strMsg[ i ]
                                                               : '?';
    std::cerr << "(WorldModel::processPlayerMessage) " << strReason
              << ", message ignored: " << strShown << std::endl;
  }
}

bool WorldModel::processPlayerMessage( )
{
  return decodePlayerMessage( m_strPlayerMsg, m_iCycleInMsg );
}

bool WorldModel::decodePlayerMessage( const char *strText, int iCycleInMsg )
{
  // A bounded copy: the text is the teammate's, not ours.
  char strMsg[ MAX_MSG ];
  const std::size_t iLength =
    strText != nullptr ? strnlen( strText, MAX_MSG - 1 ) : 0;
  if( iLength > 0 )
    std::memcpy( strMsg, strText, iLength );
  strMsg[ iLength ] = '\0';

  const int iOffside =
    iLength > static_cast<std::size_t>( POS_OFFSIDE )
      ? getOffsideValue( strMsg[ POS_OFFSIDE ] ) : -1;
  if( iOffside < 0 )
  {
    reportMalformed( strMsg, "offside character is not a letter" );
    return false;
  }

  const bool bFull     = iLength == FULL_MESSAGE_LENGTH;
  const bool bBallForm = bFull && isDigit( strMsg[ POS_BALL_FIRST ] );
  const bool bAttackerForm =
    bFull && !bBallForm && strMsg[ POS_OPPONENT ] >= 'a' &&
    strMsg[ POS_OPPONENT ] <= 'k' && strMsg[ POS_BLANK ] == ' ';

  // Every number is read before anything is changed.
  int iAttackerX = 0;
  int iAttackerY = 0;
  if( bBallForm && !areDigits( strMsg, POS_BALL_FIRST, POS_BALL_LAST ) )
  {
    reportMalformed( strMsg, "ball message with a non-digit" );
    return false;
  }
  if( bAttackerForm &&
      ( !readIntegerField( strMsg, POS_ATTACKER_X, POS_BLANK, &iAttackerX ) ||
        !readIntegerField( strMsg, POS_ATTACKER_Y, POS_ATTACKER_END,
                           &iAttackerY ) ) )
  {
    reportMalformed( strMsg, "attacker message without two integers" );
    return false;
  }

  m_dCommOffsideX    = iOffside;
  m_timeCommOffsideX = getCurrentTime( ) - 1;

  if( bBallForm )
  {
    const char *str = strMsg;
    VecPosition pos( digitAt( str, 2 ) * 10 + digitAt( str, 3 ) -
                       BALL_X_OFFSET,
                     digitAt( str, 4 ) * 10 + digitAt( str, 5 ) -
                       BALL_Y_OFFSET );
    VecPosition vel( digitAt( str, 6 ) + digitAt( str, 7 ) / 10.0 -
                       BALL_VEL_OFFSET,
                     digitAt( str, 8 ) + digitAt( str, 9 ) / 10.0 -
                       BALL_VEL_OFFSET );
    processBallMessage( pos, vel, getCurrentCycle( ) - iCycleInMsg );
  }
  else if( bAttackerForm )
  {
    const ObjectT objOpponent =
      SoccerTypes::getOpponentObjectFromIndex( strMsg[ POS_OPPONENT ] - 'a' );
    processAttackerMessage( objOpponent,
                            VecPosition( -iAttackerX / 10.0,
                                         iAttackerY / 10.0 ) );
  }
  return true;
}

void WorldModel::processBallMessage( VecPosition pos, VecPosition vel,
                                     int iAge )
{
  for( int i = 0; i < iAge; i++ )
  {
    pos += vel;
    vel *= SS->getBallDecay( );
  }

  const Time   timeNow    = getCurrentTime( );
  const Time   timeChange = getTimeChangeInformation( OBJECT_BALL );
  const bool   bFar       =
    getAgentGlobalPosition( ).getDistanceTo( getBallPos( ) ) >
    SS->getVisibleDistance( );
  const double dVelDiff   =
    getGlobalVelocity( OBJECT_BALL ).getDistanceTo( vel );
  const int    iLastSeen  = getTimeLastSeen( OBJECT_BALL ).getTime( );

  const bool bTake =
    iLastSeen == -1 ||
    ( timeChange < timeNow - BALL_CHANGE_MAX_AGE && bFar ) ||
    ( timeChange < timeNow - iAge && dVelDiff > BALL_VEL_TOLERANCE && bFar );
  if( !bTake )
  {
    Log.log( 600, "do not update ball time_change %d, now %d, diff %d, d %f",
             timeChange.getTime( ), timeNow.getTime( ), iAge, dVelDiff );
    return;
  }

  Log.log( 600, "update ball comm. (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d, "
           "last %d", pos.getX( ), pos.getY( ), vel.getX( ), vel.getY( ),
           iAge, iLastSeen );
  Log.log( 601, "update ball from comm (%1.2f,%1.2f)(%1.2f,%1.2f) diff %d",
           pos.getX( ), pos.getY( ), vel.getX( ), vel.getY( ), iAge );
  processPerfectHearInfoBall( pos, vel, 1.0 - iAge / 100.0 - 0.01 );
}

void WorldModel::processAttackerMessage( ObjectT objOpponent,
                                         VecPosition pos )
{
  processPerfectHearInfo( objOpponent, pos, ATTACKER_CONFIDENCE, false );
}
