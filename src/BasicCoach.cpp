#include "BasicCoach.h"

#include "Logger.h"
#include "Parse.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

namespace
{
  void sleepMilliseconds( int iMs )
  {
    std::this_thread::sleep_for( std::chrono::milliseconds( iMs ) );
  }

  // The players that the four best-ranked types go to, in sending order.
  const std::vector<std::vector<int>> PLAYERS_BY_RANK = {
    { 9, 10, 11 }, { 7, 2, 8 }, { 4, 3, 6 }, { 5 }
  };
}

// ========================================================= construction

BasicCoach::BasicCoach( ActHandler *act, WorldModel *wm, ServerSettings *ss,
                        const char *strTeamName, double dVersion,
                        bool isTrainer ) :
  ACT( act ),
  WM( wm ),
  SS( ss ),
  m_player_types( ),
  bContLoop( true ),
  bChangePlayer( false ),
  iPlayerToChange( 0 ),
  iPlayerHaveChange( ),
  iPlayerToChangeType( 0 ),
  iChangePlayerCycle( ),
  bSubstituted( false ),
  iChangePlayerCount( 0 )
{
  WM->setTeamName( strTeamName );
  Log.initLogSystem( WM );

  char strInit[128];
  if( isTrainer )
    std::snprintf( strInit, sizeof( strInit ), "(init (version %f))",
                   dVersion );
  else
    std::snprintf( strInit, sizeof( strInit ), "(init %s (version %f))",
                   WM->getTeamName( ), dVersion );
  ACT->sendMessage( strInit );
}

BasicCoach::~BasicCoach( )
{
}

// ============================================================ main loop

void BasicCoach::mainLoopNormal( )
{
  sleepMilliseconds( 1000 );
  ACT->sendMessageDirect( "(eye on)" );
  sleepMilliseconds( 1000 );

  for( ;; )
  {
    if( WM->getPlayMode( ) == PM_TIME_OVER || !bContLoop )
      return;
    Log.log( 1, "in loop %d %d %f", WM->getTimeLastSeeGlobalMessage( ).getTime( ),
             bSubstituted ? 1 : 0,
             WM->isConfidenceGood( OBJECT_TEAMMATE_11 ) ? 1.0 : 0.0 );

    if( !WM->waitForNewInformation( ) )
    {
      std::cout << "Shutting down coach" << std::endl;
      bContLoop = false;
    }
    else
      handleNewInformation( );

    if( Log.isInLogLevel( 456 ) )
      WM->logObjectInformation( 456, OBJECT_ILLEGAL );
    if( SS->getSynchMode( ) )
      ACT->sendMessageDirect( "(done)" );
  }
}

void BasicCoach::handleNewInformation( )
{
  const int  iCycleGlobal = WM->getTimeLastSeeGlobalMessage( ).getTime( );
  const bool bTeamPresent = WM->isConfidenceGood( OBJECT_TEAMMATE_11 );

  if( iCycleGlobal == 0 && !bSubstituted && bTeamPresent )
    chooseTypes( );
  else if( iCycleGlobal > 0 && bTeamPresent )
  {
    if( isPlayerMessageOfLastCycle( ) )
    {
      analyzeCoachHearPlayerMessage( );
      Log.log( 855, WM->getHearPlayerMessage( -1 ) );
    }
    resubstituteAtDeadBall( );
  }
}

void BasicCoach::chooseTypes( )
{
  for( int i = 0; i < HeteroPlayerSelection::NR_TYPES; i++ )
  {
    const HeteroPlayerSettings type = WM->getInfoHeteroPlayer( i );
    m_player_types[i] = type;
    const double dAccel = type.dDashPowerRate * type.dEffortMax * 100;
    std::printf( "type %d dash accelerate: %f maxVel: %f\n", i, dAccel,
                 dAccel / ( 1 - type.dPlayerDecay ) );
    sel.addPlayerParam( i, type.dEffortMax, type.dDashPowerRate,
                        type.dPlayerDecay, type.dStaminaIncMax,
                        type.dKickableMargin, type.dKickRand );
  }
  std::fflush( stdout );
  sel.doSelection( );

  for( const std::pair<int, int> &change : getTypeAssignment( sel._weights ) )
    substitutePlayer( change.first, change.second );
  bSubstituted = true;
}

std::vector<std::pair<int, int>>
BasicCoach::getTypeAssignment( const std::vector<PlayerTypeWeights> &ranking )
{
  std::vector<std::pair<int, int>> changes;
  for( std::size_t iRank = 0; iRank < PLAYERS_BY_RANK.size( ); iRank++ )
  {
    if( iRank >= ranking.size( ) || ranking[iRank].first == 0 )
      break;
    for( const int iPlayer : PLAYERS_BY_RANK[iRank] )
      changes.emplace_back( iPlayer, ranking[iRank].first );
  }
  return changes;
}

bool BasicCoach::substitutePlayer( int iPlayer, int iPlayerType )
{
  const SoccerCommand soc( CMD_CHANGEPLAYER, iPlayer, iPlayerType );
  if( !ACT->sendCommandDirect( soc ) )
  {
    std::cerr << "(BasicCoach::substitutePlayer) not sent: player "
              << iPlayer << " to type " << iPlayerType << std::endl;
    return false;
  }
  std::cerr << "coachmsg: changed player " << iPlayer << " to type "
            << iPlayerType << std::endl;
  return true;
}

// ====================================================== stamina requests

// A message stored in the previous cycle, or in this cycle one step of the
// stopped clock ago.
bool BasicCoach::isPlayerMessageOfLastCycle( )
{
  const Time timeMsg = WM->getTimeLastHearPlayerMessage( );
  const Time timeNow = WM->getCurrentTime( );
  if( timeMsg == timeNow - 1 )
    return true;
  return timeMsg.getTime( ) == timeNow.getTime( ) &&
         timeMsg.getTimeStopped( ) == timeNow.getTimeStopped( ) - 1;
}

void BasicCoach::analyzeCoachHearPlayerMessage( )
{
  const int iCycle = WM->getCurrentCycle( );
  for( const int iSender : WM->getHearPlayerMessageSender( ) )
  {
    const std::string strMsg = WM->getHearPlayerMessage( iSender );
    if( strMsg.size( ) < 4 || strMsg.compare( 1, 3, "sta" ) != 0 )
      continue;
    Log.log( 855, "iSendMessage: %d", iSender );
    Log.log( 855, strMsg );
    if( !isStaminaRequestAccepted( iSender, iCycle ) )
      continue;

    const int iType = WM->getHeteroPlayerType(
      static_cast<ObjectT>( OBJECT_TEAMMATE_1 + iSender - 1 ) );
    if( iType < 0 || iType >= HeteroPlayerSelection::NR_TYPES )
    {
      std::cerr << "(BasicCoach::analyzeCoachHearPlayerMessage) player "
                << iSender << " has no known type (" << iType << ")"
                << std::endl;
      continue;
    }
    bChangePlayer       = true;
    iPlayerToChange     = iSender;
    iPlayerToChangeType = iType;
  }
}

bool BasicCoach::isStaminaRequestAccepted( int iSender, int iCycle ) const
{
  if( iCycle >= LAST_REQUEST_CYCLE )
    return false;
  for( int i = 0; i < MAX_RESUBSTITUTIONS; i++ )
    if( iPlayerHaveChange[i] != 0 && iPlayerHaveChange[i] == iSender &&
        iCycle - iChangePlayerCycle[i] <= RESUBSTITUTION_INTERVAL )
      return false;
  return true;
}

// The pending re-substitution goes out at a dead ball of either side; it
// counts only when the command was sent.
void BasicCoach::resubstituteAtDeadBall( )
{
  if( !( WM->isDeadBallUs( ) || WM->isDeadBallThem( ) ) || !bChangePlayer ||
      iChangePlayerCount >= MAX_RESUBSTITUTIONS )
    return;

  Log.log( 855, "Change Player: %d HeteroPlayerType: %d", iPlayerToChange,
           iPlayerToChangeType );
  if( substitutePlayer( iPlayerToChange, iPlayerToChangeType ) )
  {
    iPlayerHaveChange[iChangePlayerCount]  = iPlayerToChange;
    iChangePlayerCycle[iChangePlayerCount] = WM->getCurrentCycle( );
    iChangePlayerCount++;
  }
  bChangePlayer = false;
}

// ============================================================== console

void *stdin_callback( void *threadarg )
{
  BasicCoach *coach = static_cast<BasicCoach *>( threadarg );
  Log.log( 1, "Starting to listen for user input" );
  if( coach != nullptr )
    coach->handleStdin( );
  return nullptr;
}

void BasicCoach::handleStdin( )
{
  char strBuf[MAX_CONSOLE_LINE];
  while( bContLoop )
  {
    if( std::fgets( strBuf, sizeof( strBuf ), stdin ) == nullptr )
      return;
    // The line goes to the server without the end of line fgets keeps.
    strBuf[std::strcspn( strBuf, "\r\n" )] = '\0';
    std::cout << "after fgets: " << strBuf << std::endl;
    executeStringCommand( strBuf );
  }
}

bool BasicCoach::executeStringCommand( char *str )
{
  if( str == nullptr )
    return true;
  switch( str[0] )
  {
    case 'm':
    {
      char        *strRest = str + 1;
      const double d1      = Parse::parseFirstDouble( &strRest );
      const double d2      = Parse::parseFirstDouble( &strRest );
      const int    iPlayer = Parse::parseFirstInt( &strRest );
      // Room for "%f" of the largest doubles, so that a move never goes
      // out cut; infinite coordinates are no move.
      char strMove[768];
      const int iLength = std::isfinite( d1 ) && std::isfinite( d2 )
        ? std::snprintf( strMove, sizeof( strMove ), "(move %d %f %f)",
                         iPlayer, d2, d1 )
        : -1;
      if( iLength < 0 || iLength >= static_cast<int>( sizeof( strMove ) ) )
      {
        std::cerr << "(BasicCoach::executeStringCommand) move not sent: "
                  << "coordinates are not finite" << std::endl;
        break;
      }
      std::cout << "send: " << strMove << std::endl;
      ACT->sendMessage( strMove );
      break;
    }
    case 'q':
      bContLoop = false;
      break;
    default:
      std::cout << "send: " << str << std::endl;
      ACT->sendMessage( str );
      break;
  }
  return true;
}

void BasicCoach::showStringCommands( std::ostream &out ) const
{
  out << "Basic commands:" << "\n"
      << " m(ove) player_nr x y" << "\n"
      << " q(uit)" << std::endl;
}

// ============================================================ inspection

bool BasicCoach::isContLoop( ) const { return bContLoop; }
void BasicCoach::stopLoop( ) { bContLoop = false; }
bool BasicCoach::isChangePlayerPending( ) const { return bChangePlayer; }
int  BasicCoach::getPlayerToChange( ) const { return iPlayerToChange; }
int  BasicCoach::getPlayerToChangeType( ) const { return iPlayerToChangeType; }
int  BasicCoach::getChangePlayerCount( ) const { return iChangePlayerCount; }
bool BasicCoach::isSubstituted( ) const { return bSubstituted; }
