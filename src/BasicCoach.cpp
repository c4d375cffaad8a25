#include "BasicCoach.h"

#include "BoundedLine.h"
#include "Logger.h"
#include "Parse.h"

#include <algorithm>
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

  // The field players in the order they get their types: the best-ranked
  // type goes to the first PLAYERS_PER_TYPE of them (9, 10, 11), the next
  // to the next ones (7, 2, 8), then 4, 3, 6 and 5.
  const std::vector<int> PLAYERS_BY_RANK = { 9, 10, 11, 7, 2, 8, 4, 3, 6, 5 };
  const int PLAYERS_PER_TYPE = 3;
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
  iChangePlayerCount( 0 ),
  m_strInit( ),
  m_bGaveUpInit( false ),
  m_bUnanswered( false ),
  m_iInitsSent( 0 )
{
  WM->setTeamName( strTeamName );

  char strInit[128];
  if( isTrainer )
    std::snprintf( strInit, sizeof( strInit ), "(init (version %f))",
                   dVersion );
  else
    std::snprintf( strInit, sizeof( strInit ), "(init %s (version %f))",
                   WM->getTeamName( ), dVersion );
  m_strInit = strInit;
  ACT->sendMessage( strInit );
  m_iInitsSent++;
}

BasicCoach::~BasicCoach( )
{
}

// ============================================================ main loop

void BasicCoach::mainLoopNormal( )
{
  if( !waitForInitReply( ) )
  {
    m_bGaveUpInit = bContLoop;  // a stop before the answer is no failure
    return;
  }
  sleepMilliseconds( 1000 );
  ACT->sendMessageDirect( "(eye on)" );
  // A trainer may hear the referee only with its ear on; the play mode
  // tells it when the game is over.
  if( isTrainer( ) )
    ACT->sendMessageDirect( "(ear on)" );
  sleepMilliseconds( 1000 );
  // The action log file is named by the side the server gave.
  Log.initLogSystem( WM );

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

bool BasicCoach::waitForInitReply( int iLimitMs )
{
  const int  iPollMs      = 20;
  int        iWaitedMs    = 0;   // since the first refusal
  int        iSinceSendMs = 0;   // since the init last went out
  bool       bRefused     = false;
  InitResend resend;             // while no answer came at all
  for( ;; )
  {
    if( WM->isInitAnswered( ) )
      return true;
    if( !bContLoop )
      return false;
    if( WM->isInitRefused( ) && !bRefused )
    {
      bRefused = true;
      std::cerr << "(BasicCoach) the server knows no team "
                << WM->getTeamName( ) << " yet; the init goes out again every "
                << INIT_RETRY_MS << " ms for at most " << iLimitMs << " ms"
                << std::endl;
    }
    const bool bWaitOn =
      bRefused ? retryRefusedInit( iWaitedMs, iLimitMs, &iSinceSendMs )
               : resendUnansweredInit( resend, &iSinceSendMs );
    if( !bWaitOn )
      return false;
    sleepMilliseconds( iPollMs );
    iSinceSendMs += iPollMs;
    if( bRefused )
      iWaitedMs += iPollMs;
  }
}

bool BasicCoach::resendUnansweredInit( InitResend &resend, int *iSinceSendMs )
{
  switch( resend.step( *iSinceSendMs ) )
  {
    case InitResend::INIT_WAIT:
      return true;
    case InitResend::INIT_RESEND:
      if( resend.getResends( ) == 1 )
        InitResend::reportResending( "(BasicCoach::waitForInitReply)",
                                     std::cerr );
      sendInitAgain( );
      *iSinceSendMs = 0;
      return true;
    case InitResend::INIT_GIVE_UP:
      break;
  }
  m_bUnanswered = true;
  return false;
}

bool BasicCoach::retryRefusedInit( int iWaitedMs, int iLimitMs,
                                   int *iSinceSendMs )
{
  if( *iSinceSendMs < INIT_RETRY_MS )
    return true;
  if( iWaitedMs >= iLimitMs )
  {
    std::cerr << "(BasicCoach) the server still knows no team "
              << WM->getTeamName( ) << "; giving up" << std::endl;
    return false;
  }
  WM->setInitRefused( false );
  sendInitAgain( );
  *iSinceSendMs = 0;
  return true;
}

void BasicCoach::sendInitAgain( )
{
  ACT->sendMessageDirect( m_strInit.c_str( ) );
  m_iInitsSent++;
}

bool BasicCoach::hasGivenUpInit( ) const
{
  return m_bGaveUpInit;
}

bool BasicCoach::isUnanswered( ) const
{
  return m_bUnanswered;
}

int BasicCoach::getInitsSent( ) const
{
  return m_iInitsSent;
}

bool BasicCoach::isTrainer( ) const
{
  return m_strInit.compare( 0, 7, "(init (" ) == 0;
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
  const int iNrTypes = WM->getNrHeteroPlayerTypes( );
  sel.setNrTypes( iNrTypes );
  sel.setServerSpeedMax( SS->getPlayerSpeedMax( ) );
  for( int i = 0; i < iNrTypes; i++ )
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

  int iSent = 0;
  for( const std::pair<int, int> &change :
       getTypeAssignment( sel.getAssignmentOrder( ), SS->getPtMax( ) ) )
    if( substitutePlayer( change.first, change.second ) )
      iSent++;
  bSubstituted = true;
  std::cout << "(BasicCoach::chooseTypes) " << getCoachName( )
            << " has sent its player types: " << iSent << " changes"
            << std::endl;
}

std::string BasicCoach::getCoachName( ) const
{
  const SideT side = WM->getSide( );
  if( side != SIDE_LEFT && side != SIDE_RIGHT )
    return "the trainer";
  return std::string( "the coach of " ) + WM->getTeamName( ) + " on the " +
         SoccerTypes::getSideStr( side ) + " side";
}

// Each ranked type takes the next players of PLAYERS_BY_RANK, as many as
// PLAYERS_PER_TYPE and pt_max allow. Type 0 is what a player keeps without
// a change: once it is ranked, the players left keep it as far as it has
// room beside the goalkeeper (who has it too); the players it has no room
// for, the first of those left, take the types ranked after it.
std::vector<std::pair<int, int>>
BasicCoach::getTypeAssignment( const std::vector<PlayerTypeWeights> &ranking,
                               int iPtMax )
{
  const int iPerType = std::max( 1, std::min( PLAYERS_PER_TYPE, iPtMax ) );
  const std::size_t iRoomTypeZero =
    static_cast<std::size_t>( std::max( 0, iPtMax - 1 ) );

  std::vector<std::pair<int, int>> changes;
  std::size_t iNext = 0;                        // the next player to assign
  std::size_t iEnd  = PLAYERS_BY_RANK.size( );  // the players that keep 0
                                                // begin here
  for( const PlayerTypeWeights &entry : ranking )
  {
    if( iNext >= iEnd )
      break;
    if( entry.first == 0 )
    {
      if( iEnd - iNext <= iRoomTypeZero )
        break;
      iEnd -= std::min( iRoomTypeZero, iEnd - iNext );
      continue;
    }
    for( int i = 0; i < iPerType && iNext < iEnd; i++ )
      changes.emplace_back( PLAYERS_BY_RANK[iNext++], entry.first );
  }
  return changes;
}

bool BasicCoach::substitutePlayer( int iPlayer, int iPlayerType )
{
  const SoccerCommand soc( CMD_CHANGEPLAYER, iPlayer, iPlayerType );
  // a type the server did not announce is refused like a bad command text
  if( iPlayerType >= WM->getNrHeteroPlayerTypes( ) ||
      !ACT->sendCommandDirect( soc ) )
  {
    std::cerr << "(BasicCoach::substitutePlayer) not sent: player "
              << iPlayer << " to type " << iPlayerType << std::endl;
    return false;
  }
  std::cerr << "coachmsg: changed player " << iPlayer << " to type "
            << iPlayerType << " (" << getCoachName( ) << ")" << std::endl;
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
    if( iType < 0 || iType >= WM->getNrHeteroPlayerTypes( ) )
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
      iChangePlayerCount >= getMaxResubstitutions( ) )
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

// The server's subs_max, but no more than the re-substitutions recorded.
int BasicCoach::getMaxResubstitutions( ) const
{
  return std::max( 0, std::min( MAX_RESUBSTITUTIONS, SS->getSubsMax( ) ) );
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
  // A longer line is cut: it goes out as one command, its rest dropped.
  readConsoleLines(
    std::cin, MAX_CONSOLE_LINE - 1, [this] { return bContLoop.load( ); },
    [this]( char *str )
    {
      std::cout << "after fgets: " << str << std::endl;
      executeStringCommand( str );
    },
    std::cerr );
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
