// The coach's form of a heard player message:
//   (hear <cycle> (p "<team>" <number>) "<text>")
// Only the own team's messages are kept, in the world model's per-sender
// store, when their cycle letter is at most two cycles old.

#include "SenseHandler.h"

#include "Logger.h"
#include "Parse.h"

#include <cctype>
#include <cstring>
#include <iostream>

namespace
{
  void reportBadCoachHear( const char *strWhat, const char *strMsg )
  {
    std::cerr << "(SenseHandler::analyzePlayerMessageOfCoach) " << strWhat
              << ": " << strMsg << std::endl;
  }
}

bool SenseHandler::analyzePlayerMessageOfCoach( int iTime, char *strMsg )
{
  char *str = strMsg;
  Parse::gotoFirstNonSpace( &str );
  if( std::strncmp( str, "(p", 2 ) != 0 )
    return false;
  str += 2;
  if( Parse::gotoFirstNonSpace( &str ) != '"' )
    return false;
  str++;

  // the whole team name, up to its closing quote
  const char       *strTeam = WM->getTeamName( );
  const std::size_t iLength = std::strlen( strTeam );
  if( std::strncmp( str, strTeam, iLength ) != 0 || str[iLength] != '"' )
    return false;
  str += iLength + 1;

  if( !std::isdigit( static_cast<unsigned char>(
        Parse::gotoFirstNonSpace( &str ) ) ) )
  {
    reportBadCoachHear( "no sender number", strMsg );
    return false;
  }
  const int iSender = Parse::parseFirstInt( &str );
  if( iSender < 1 || iSender > WorldModel::MAX_TEAMMATES )
  {
    reportBadCoachHear( "sender number out of range", strMsg );
    return false;
  }
  if( Parse::gotoFirstOccurenceOf( ')', &str ) < 0 )
  {
    reportBadCoachHear( "cut message", strMsg );
    return false;
  }
  str++;
  if( Parse::gotoFirstNonSpace( &str ) == '"' )
    str++;  // the opening quote of the text

  const int iCycle = str[0] - 'a';
  if( iCycle < 0 || iCycle > 9 )
  {
    Log.log( 600, "communication cycle nr out of bounds: %d", iCycle );
    return false;
  }
  int iDiff = iTime % 10 - iCycle;
  if( iDiff < 0 )
    iDiff += 10;
  if( iDiff > 2 )
  {
    Log.log( 600, "communication string too old time %d mod %d diff %d",
             iTime, iTime % 10, iDiff );
    return false;
  }
  Log.log( 600, "process comm msg, diff %d time %d, %s", iDiff, iTime, str );
  return WM->storeHearPlayerMessage( iSender, str, iTime - iDiff );
}
