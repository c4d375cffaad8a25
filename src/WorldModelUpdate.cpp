// ============================================= listener hand-over, wake-up
//
// The listener thread stores what it received and wakes the main thread;
// the main thread waits for that wake-up and takes the stored texts. The
// only lock of the program, mutex_newInfo, guards the new-information flag
// and the listener's text buffers. Also here: the player types announced
// by the server, a goalkeeper's catch and the player type of a player.
// Then the main thread's side: the parsing of the see and sense_body texts
// into the field objects, the exact records of a full state, the heard
// objects, the update cycle with its bookkeeping, the cache of query
// results and the agent's self-localisation.

#include "WorldModel.h"

#include "Logger.h"
#include "Parse.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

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

// ===================================================== percept processing
//
// The see and sense_body texts that the listener stored are parsed here on
// the main thread into the field objects; the full-state and global-view
// records, the agent's own record and the teammate messages are stored.

namespace
{
  // A bounded, terminated copy of a raw message buffer, so that a parse
  // never runs past the end of the text, even when the listener fills the
  // buffer anew while it is being parsed.
  class MessageCopy
  {
    char m_str[WorldModel::MAX_MSG + 1];

  public:
    explicit MessageCopy( const char *str )
    {
      std::memset( m_str, 0, sizeof( m_str ) );
      if( str != nullptr )
        std::memcpy( m_str, str, strnlen( str, WorldModel::MAX_MSG ) );
    }
    char *text( ) { return m_str; }
  };

  // The values of one see entry; -1000 means not given.
  struct SeeEntry
  {
    static const int MAX_VALUES = 7;

    double dDist            = UnknownDoubleValue;
    int    iDir             = 0;
    double dDistChange      = UnknownDoubleValue;
    double dDirChange       = UnknownDoubleValue;
    double angBodyFacingDir = UnknownDoubleValue;
    double angHeadFacingDir = UnknownDoubleValue;
    double dPointDir        = UnknownDoubleValue;
    bool   isGoalie         = false;
    bool   isTackling       = false;
    double dValues[MAX_VALUES] = { };
  };

  bool isNumberStart( char c )
  {
    return ( c >= '0' && c <= '9' ) || c == '-' || c == '.';
  }

  // The character at str[i] when the text does not end before it, else 0.
  char charAt( const char *str, int i )
  {
    for( int j = 0; j < i; j++ )
      if( str[j] == '\0' )
        return '\0';
    return str[i];
  }

  // The next identity in the order teammates 1 to 11, opponents 1 to 11,
  // teammate 1 again.
  ObjectT getNextPlayerIdentity( ObjectT o )
  {
    if( o == OBJECT_TEAMMATE_11 )
      return OBJECT_OPPONENT_1;
    if( o == OBJECT_OPPONENT_11 )
      return OBJECT_TEAMMATE_1;
    return static_cast<ObjectT>( o + 1 );
  }

  bool isPlayerWithoutNumber( ObjectT o )
  {
    return o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ||
           o == OBJECT_PLAYER_UNKNOWN;
  }

  // The log value of a quantised distance without the clamp that keeps a
  // distance positive (a logarithm may be negative).
  double invQuantizeMinSigned( double dOutput, double dQuantizeStep )
  {
    return dQuantizeStep * ( std::rint( dOutput / dQuantizeStep ) - 0.5 );
  }
}

// ------------------------------------------------------------ see body

void WorldModel::processLastSeeMessage( )
{
  MessageCopy msg( strLastSeeMessage );
  char *strMsg = msg.text( );

  ObjectT objMin = OBJECT_ILLEGAL;
  ObjectT objMax = OBJECT_ILLEGAL;

  Parse::parseFirstInt( &strMsg );   // the time; the entries take the see's
  while( *strMsg != ')' && *strMsg != '\0' )
    if( !parseSeeEntry( &strMsg, msg.text( ), &objMin, &objMax ) )
      break;                         // cut message: the rest is dropped
}

// Reads one entry " ((name) values)" at the cursor and hands it on; false
// when the text ends before the entry does.
bool WorldModel::parseSeeEntry( char **strMsg, const char *strMsgStart,
                                ObjectT *objMin, ObjectT *objMax )
{
  SeeEntry entry;
  char *str = *strMsg;

  if( charAt( str, 1 ) == '\0' )
    return false;
  str += 2;                          // the blank and the entry's '('
  ObjectT o = SoccerTypes::getObjectFromStr( &str, &entry.isGoalie,
                                             strTeamName );
  if( o == OBJECT_ILLEGAL )
  {
    Log.log( 4, "Illegal object in: %s", strMsgStart );
    Log.log( 4, "rest of message: %s", str );
  }

  if( isPlayerWithoutNumber( o ) )
  {
    *objMin = getNextUnknownPlayerRange( o, *objMin );
    *objMax = getMaxRangeUnknownPlayer( *objMin, str );
  }
  else if( SoccerTypes::isKnownPlayer( o ) )
    *objMin = o;

  // the values, behind the bracket that closes the name; an entry without
  // them is dropped (its end is searched from the name on)
  const bool bHasValues = str[0] == ')' && charAt( str, 1 ) == ' ' &&
                          isNumberStart( charAt( str, 2 ) );
  if( !bHasValues )
  {
    o = OBJECT_ILLEGAL;
    if( str[0] == ')' )
      str++;                         // past the name
  }
  double d = bHasValues ? Parse::parseFirstDouble( &str ) : 0.0;
  if( bHasValues && *str == ')' )
    entry.iDir = static_cast<int>( d );      // a direction only
  else if( bHasValues && *str != '\0' )
  {
    entry.dDist = d;
    entry.iDir  = Parse::parseFirstInt( &str );
    int n = 0;
    if( str[0] == ' ' && charAt( str, 1 ) != 't' )
    {
      while( n < SeeEntry::MAX_VALUES && str[0] == ' ' &&
             isNumberStart( charAt( str, 1 ) ) )
        entry.dValues[n++] = Parse::parseFirstDouble( &str );
    }
    switch( n )
    {
      case 0:
        break;
      case 1:
        entry.dPointDir = entry.dValues[0];
        break;
      case 2:
      case 4:
      case 5:
        entry.dDistChange = entry.dValues[0];
        entry.dDirChange  = entry.dValues[1];
        if( n >= 4 )
        {
          entry.angBodyFacingDir = entry.dValues[2];
          entry.angHeadFacingDir = entry.dValues[3];
        }
        if( n == 5 )
          entry.dPointDir = entry.dValues[4];
        break;
      default:
        std::cerr << "(WorldModelUpdate::analyzeSee) wrong param nr " << n
                  << std::endl;
        break;
    }
    if( str[0] != '\0' && charAt( str, 1 ) == 't' )
      entry.isTackling = true;
  }

  // the end of the entry
  if( Parse::gotoFirstOccurenceOf( ')', &str ) < 0 )
  {
    *strMsg = str;
    return false;
  }
  str++;
  *strMsg = str;

  if( isPlayerWithoutNumber( o ) && *objMin != OBJECT_ILLEGAL )
  {
    if( *objMin == *objMax )
    {
      Log.log( 459, "range, only %d left", *objMin );
      o = *objMin;
    }
    else if( SoccerTypes::isTeammate( *objMin ) &&
             SoccerTypes::isTeammate( *objMax ) )
      o = OBJECT_TEAMMATE_UNKNOWN;
    else if( SoccerTypes::isOpponent( *objMin ) &&
             SoccerTypes::isOpponent( *objMax ) )
      o = OBJECT_OPPONENT_UNKNOWN;
  }

  processNewObjectInfo( o, timeLastSeeMessage, entry.dDist, entry.iDir,
                        entry.dDistChange, entry.dDirChange,
                        entry.angBodyFacingDir, entry.angHeadFacingDir,
                        entry.isGoalie, *objMin, *objMax, entry.dPointDir,
                        entry.isTackling );
  return true;
}

// The lowest identity that the player without a number just read can have,
// given the lowest identity of the one before it.
ObjectT WorldModel::getNextUnknownPlayerRange( ObjectT o,
                                               ObjectT objMin ) const
{
  if( o == OBJECT_TEAMMATE_UNKNOWN &&
      ( objMin == OBJECT_ILLEGAL || SoccerTypes::isOpponent( objMin ) ) )
    objMin = OBJECT_TEAMMATE_1;
  else if( o == OBJECT_OPPONENT_UNKNOWN &&
           ( objMin == OBJECT_ILLEGAL || SoccerTypes::isTeammate( objMin ) ) )
    objMin = OBJECT_OPPONENT_1;
  else if( objMin == OBJECT_ILLEGAL )
    objMin = ( sideSide == SIDE_LEFT ) ? OBJECT_TEAMMATE_1
                                       : OBJECT_OPPONENT_1;
  else
    objMin = getNextPlayerIdentity( objMin );

  if( objMin == getAgentObjectType( ) )
    objMin = getNextPlayerIdentity( objMin );
  return objMin;
}

// ------------------------------------------------------- one see entry

void WorldModel::processNewObjectInfo( ObjectT o, Time time, double dDist,
                                       int iDir, double dDistChange,
                                       double dDirChange,
                                       AngDeg angRelBodyAng,
                                       AngDeg angRelNeckAng, bool isGoalie,
                                       ObjectT objMin, ObjectT objMax,
                                       double dPointDir, bool isTackling )
{
  if( dDist == UnknownDoubleValue || o == OBJECT_ILLEGAL )
    return;

  if( SoccerTypes::isFlag( o ) || SoccerTypes::isLine( o ) )
  {
    // "(F)" and "(G)" (a flag or goal too close to tell) have no record
    Object *fixed = getObjectPtrFromType( o );
    if( fixed == nullptr )
      return;
    AngDeg ang = iDir;
    if( SoccerTypes::isLine( o ) )
      ang = ( iDir >= 0 ) ? iDir - 90 : iDir + 90;
    fixed->setRelativePosition( dDist, ang, time );
    fixed->setTimeLastSeen( time );
    fixed->setType( o );
    return;
  }

  DynamicObject *object = nullptr;
  PlayerObject  *player = nullptr;
  if( SoccerTypes::isBall( o ) )
    object = &Ball;
  else if( SoccerTypes::isKnownPlayer( o ) )
  {
    player = getPlayerObjectPtrFromType( o );
    if( player == nullptr )
      return;
    player->setIsKnownPlayer( true );
    object = player;
  }
  else if( isPlayerWithoutNumber( o ) )
  {
    if( iNrUnknownPlayers >= MAX_UNKNOWN_PLAYERS )
      return;                 // the server never lists so many; dropped
    player = &UnknownPlayers[iNrUnknownPlayers];
    player->setIsKnownPlayer( false );
    player->setPossibleRange( objMin, objMax );
    iNrUnknownPlayers++;
    object = player;
  }
  else
    return;                   // no record for this object

  object->setRelativePosition( dDist, iDir, time );
  if( dDistChange != UnknownDoubleValue )
    object->setRelativeDistanceChange( dDistChange, time );
  if( dDirChange != UnknownDoubleValue )
    object->setRelativeAngleChange( dDirChange, time );
  if( player != nullptr )
  {
    if( angRelBodyAng != UnknownDoubleValue )
      player->setRelativeBodyAngle( angRelBodyAng, time );
    if( angRelNeckAng != UnknownDoubleValue )
      player->setRelativeNeckAngle( angRelNeckAng, time );
    storeSeenPlayerRecord( player, o, time, isGoalie, isTackling,
                           dPointDir );
  }
  else
  {
    object->setType( o );
    object->setTimeLastSeen( time );
  }

  if( SoccerTypes::isKnownPlayer( o ) )
    unmapPlayerSeenWithoutNumber( o );
}

// The goalkeeper mark, identity, sighting time, tackle and arm of a player
// seen in the see message at time.
void WorldModel::storeSeenPlayerRecord( PlayerObject *player, ObjectT o,
                                        Time time, bool isGoalie,
                                        bool isTackling, double dPointDir )
{
  player->setIsGoalie( isGoalie );
  player->setType( o );
  player->setTimeLastSeen( time );

  if( isTackling )
  {
    // a tackle already under way keeps its start
    if( player->getTimeTackle( ) + SS->getTackleCycles( ) < getCurrentTime( ) )
      player->setTimeTackle( getCurrentTime( ) - 1 );
  }
  else
    player->setTimeTackle( Time( -1, 0 ) );

  if( dPointDir != UnknownDoubleValue )
    player->setGlobalArm( dPointDir, getCurrentTime( ) );
}

// A player now seen with its number o may be one that an earlier sighting
// without a number put into another record of its team; that record is
// marked as not seen.
void WorldModel::unmapPlayerSeenWithoutNumber( ObjectT o )
{
  const VecPosition posRel = getRelativePosition( o );
  const ObjectSetT  set    = SoccerTypes::isTeammate( o )
                             ? OBJECT_SET_TEAMMATES : OBJECT_SET_OPPONENTS;
  ObjectT objClosest = OBJECT_ILLEGAL;
  double  dMinDist   = 1000.0;
  int     iIndex;
  for( ObjectT obj = iterateObjectStart( iIndex, set, PS->getPlayerConfThr( ) );
       obj != OBJECT_ILLEGAL;
       obj = iterateObjectNext( iIndex, set, PS->getPlayerConfThr( ) ) )
  {
    if( obj == getAgentObjectType( ) || isKnownPlayer( obj ) )
      continue;
    const double dDist = getRelativePosition( obj ).getDistanceTo( posRel );
    if( dDist < dMinDist )
    {
      dMinDist   = dDist;
      objClosest = obj;
    }
  }
  iterateObjectDone( iIndex );

  if( objClosest == OBJECT_ILLEGAL )
    return;
  const double dMaxTravelled = getMaxTraveledDistance( objClosest );
  if( dMinDist < PS->getPlayerDistTolerance( ) && dMinDist < dMaxTravelled )
  {
    setTimeLastSeen( objClosest, Time( -1, 0 ) );
    Log.log( 464, "set time objMin %d to -1 mapped to  player %d %f %f",
             objClosest, o, dMinDist, dMaxTravelled );
  }
  else
    Log.log( 464, "don't set time objMin %d to -1  player %d dist %f",
             objClosest, o, dMinDist );
}

// ------------------------------------------------------ after-see sequence

bool WorldModel::updateAfterSeeMessage( )
{
  processLastSeeMessage( );
  if( getCurrentCycle( ) != -1 )
    updateAgentObjectAfterSee( );
  mapUnknownPlayers( timeLastSeeMessage );

  // what was seen now is estimated, the rest follows the agent's new pose
  const double dConfThr = PS->getPlayerConfThr( );
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS, dConfThr );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS, dConfThr ) )
  {
    if( getTimeLastSeen( o ) == timeLastSeeMessage &&
        o != getAgentObjectType( ) )
      updateDynamicObjectAfterSee( o );
    else
      updateObjectRelativeFromGlobal( o );
  }
  iterateObjectDone( iIndex );
  if( getTimeLastSeen( OBJECT_BALL ) == timeLastSeeMessage )
    updateDynamicObjectAfterSee( OBJECT_BALL );
  else
    updateObjectRelativeFromGlobal( OBJECT_BALL );

  if( Log.isInLogLevel( 2 ) )
    Ball.show( Log.getOutputStream( ) );
  removeGhosts( );
  if( Log.isInLogLevel( 2 ) )
    Ball.show( Log.getOutputStream( ) );
  return true;
}

bool WorldModel::updateDynamicObjectAfterSee( ObjectT o )
{
  const Time  timeSee = timeLastSeeMessage;
  VecPosition posGlobal, velGlobal;
  if( SoccerTypes::isBall( o ) )
  {
    calculateStateBall( &posGlobal, &velGlobal );
    Ball.setGlobalVelocity( velGlobal, timeSee );
    Ball.setGlobalPosition( posGlobal, timeSee );
    Ball.setGlobalPositionLastSee( posGlobal, timeSee );
    return true;
  }

  PlayerObject *player = SoccerTypes::isKnownPlayer( o )
                         ? getPlayerObjectPtrFromType( o ) : nullptr;
  if( player == nullptr )
    return false;                 // a player without a number
  calculateStatePlayer( o, &posGlobal, &velGlobal );
  player->setGlobalVelocity( velGlobal, timeSee );
  player->setGlobalPosition( posGlobal, timeSee );
  player->setGlobalPositionLastSee( posGlobal, timeSee );
  if( player->getTimeRelativeAngles( ) == timeSee &&
      agentObject.getGlobalNeckAngle( ) != UnknownAngleValue )
  {
    const AngDeg angNeck = agentObject.getGlobalNeckAngle( );
    const AngDeg angBody = VecPosition::normalizeAngle(
      player->getRelativeBodyAngle( ) + angNeck );
    player->setGlobalBodyAngle( angBody, timeSee );
    player->setGlobalBodyAngleLastSee( angBody );
    player->setGlobalNeckAngle( VecPosition::normalizeAngle(
      player->getRelativeNeckAngle( ) + angNeck ), timeSee );
    player->setGlobalVelocityLastSee( velGlobal );
  }
  return true;
}

bool WorldModel::updateAgentObjectAfterSee( )
{
  VecPosition posGlobal, velGlobal;
  AngDeg      angGlobal = UnknownAngleValue;
  calculateStateAgent( &posGlobal, &velGlobal, &angGlobal );

  const Time timeSee = timeLastSeeMessage;
  agentObject.setTimeLastSeen( timeSee );
  agentObject.setPositionDifference( posGlobal -
                                     agentObject.getGlobalPosition( ) );
  agentObject.setGlobalPosition( posGlobal, timeSee );
  agentObject.setGlobalPositionLastSee( posGlobal, timeSee );
  if( angGlobal != UnknownAngleValue )
  {
    agentObject.setGlobalNeckAngle( angGlobal );
    agentObject.setTimeGlobalAngles( timeSee );
  }
  agentObject.setGlobalVelocity( velGlobal, timeSee );
  return true;
}

// ------------------------------------------------------- sense_body body

void WorldModel::processLastSenseMessage( )
{
  MessageCopy msg( strLastSenseMessage );
  char *strMsg = msg.text( );

  Parse::parseFirstInt( &strMsg );            // the cycle
  if( *strMsg != '\0' )
    strMsg++;
  Parse::gotoFirstOccurenceOf( ' ', &strMsg );
  if( *strMsg != '\0' )
    strMsg++;
  ViewQualityT vq = SoccerTypes::getViewQualityFromStr( strMsg );
  Parse::gotoFirstOccurenceOf( ' ', &strMsg );
  if( *strMsg != '\0' )
    strMsg++;
  ViewAngleT va = SoccerTypes::getViewAngleFromStr( strMsg );
  if( vq == VQ_ILLEGAL || va == VA_ILLEGAL )
  {
    std::cerr << "(WorldModel::processLastSenseMessage) unknown view mode: "
              << msg.text( ) << std::endl;
    return;
  }

  const double dStamina = Parse::parseFirstDouble( &strMsg );
  const double dEffort  = Parse::parseFirstDouble( &strMsg );
  const double dSpeed   = Parse::parseFirstDouble( &strMsg );
  const AngDeg angSpeed = Parse::parseFirstDouble( &strMsg );
  const AngDeg angHead  = -Parse::parseFirstInt( &strMsg );

  const CommandT commands[] = { CMD_KICK, CMD_DASH, CMD_TURN, CMD_SAY,
                                CMD_TURNNECK, CMD_CATCH, CMD_MOVE,
                                CMD_CHANGEVIEW };
  for( CommandT c : commands )
    setNrOfCommands( c, Parse::parseFirstInt( &strMsg ) );

  const int    iArmMovable = Parse::parseFirstInt( &strMsg );
  const int    iArmExpires = Parse::parseFirstInt( &strMsg );
  const double dArmDist    = Parse::parseFirstDouble( &strMsg );
  const AngDeg angArm      = Parse::parseFirstDouble( &strMsg );
  setNrOfCommands( CMD_POINTTO, Parse::parseFirstInt( &strMsg ) );

  // focus: "(target l 10) (count 0)" or "(target none) (count 0)"
  int iFocus = Parse::parseFirstInt( &strMsg );
  const int iBack = ( iFocus >= 10 ) ? 4 : 3;
  const char cSide = ( strMsg - msg.text( ) >= iBack ) ? *( strMsg - iBack )
                                                       : ' ';
  Log.log( 602, "focus %d |%c|", iFocus, cSide );
  if( cSide == 'l' || cSide == 'r' )
  {
    Log.log( 602, "set focus: %d", iFocus );
    if( iFocus >= 1 && iFocus <= MAX_TEAMMATES )
      setObjectFocus( SoccerTypes::getTeammateObjectFromIndex( iFocus - 1 ) );
    iFocus = Parse::parseFirstInt( &strMsg );
  }
  setNrOfCommands( CMD_ATTENTIONTO, iFocus );

  const int iTackleExpires = Parse::parseFirstInt( &strMsg );
  setNrOfCommands( CMD_TACKLE, Parse::parseFirstInt( &strMsg ) );

  processNewAgentInfo( vq, va, dStamina, dEffort, dSpeed, angSpeed, angHead,
                       iTackleExpires, iArmMovable, iArmExpires,
                       VecPosition( dArmDist,
                                    VecPosition::normalizeAngle( angArm ),
                                    POLAR ) );
}

bool WorldModel::processNewAgentInfo( ViewQualityT vq, ViewAngleT va,
                                      double dStamina, double dEffort,
                                      double dSpeed, AngDeg angSpeed,
                                      AngDeg angHeadAngle,
                                      int iTackleExpires, int iArmMovable,
                                      int iArmExpires, VecPosition posArm )
{
  Stamina stamina = agentObject.getStamina( );
  stamina.setStamina( dStamina );
  stamina.setEffort( dEffort );
  agentObject.setStamina( stamina );
  agentObject.setViewQuality( vq );
  agentObject.setViewAngle( va );
  agentObject.setSpeedRelToNeck( VecPosition( dSpeed, angSpeed, POLAR ) );
  agentObject.setBodyAngleRelToNeck( angHeadAngle );
  agentObject.setTackleExpires( iTackleExpires );
  agentObject.setArmMovable( iArmMovable == 0 );
  agentObject.setArmExpires( iArmExpires );
  agentObject.setGlobalArmPosition( agentObject.getGlobalPosition( ) +
                                    posArm );
  return true;
}

// ---------------------------------------------------- after-sense sequence

bool WorldModel::updateAfterSenseMessage( )
{
  processLastSenseMessage( );
  updateAgentAndBallAfterSense( );

  if( isBeforeKickOff( ) )
  {
    placeTeamBeforeKickOff( );
    return true;
  }
  // the other players advance to the new cycle
  const double dConfThr = PS->getPlayerConfThr( );
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS, dConfThr );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS, dConfThr ) )
    if( o != getAgentObjectType( ) &&
        getTimeGlobalPosition( o ).getTime( ) > 0 )
      updateDynamicObjectForNextCycle( o, getCurrentTime( ) -
                                          getTimeGlobalPosition( o ) );
  iterateObjectDone( iIndex );
  return true;
}

// Before a kick-off every teammate stands at its strategic position and the
// ball lies on the centre spot.
void WorldModel::placeTeamBeforeKickOff( )
{
  const Time timeSense = timeLastSenseMessage;
  for( int i = 0; i < MAX_TEAMMATES; i++ )
  {
    const ObjectT o = SoccerTypes::getTeammateObjectFromIndex( i );
    if( o == getAgentObjectType( ) )
      continue;
    const VecPosition pos = getStrategicPosition( o );
    PlayerObject &teammate = Teammates[i];
    teammate.setGlobalPosition( pos, timeSense );
    teammate.setGlobalPositionLastSee( pos, timeSense );
    teammate.setGlobalVelocity( VecPosition( 0, 0 ), timeSense );
    teammate.setTimeLastSeen( timeSense - 2 );
    updateObjectRelativeFromGlobal( o );
    Log.log( 459, "set info %d (%f,%f)", o, pos.getX( ), pos.getY( ) );
  }
  Ball.setGlobalPosition( VecPosition( 0, 0 ), timeSense );
  Ball.setGlobalVelocity( VecPosition( 0, 0 ), timeSense );
}

// ------------------------------------------------ exact records, messages

void WorldModel::processSeeGlobalInfo( ObjectT o, Time time, VecPosition pos,
                                       VecPosition vel, AngDeg angBody,
                                       AngDeg angNeck )
{
  if( o == OBJECT_ILLEGAL )
    return;
  if( SoccerTypes::isKnownPlayer( o ) )
  {
    PlayerObject *player = getPlayerObjectPtrFromType( o );
    if( player == nullptr )
      return;
    player->setTimeLastSeen( time );
    player->setGlobalPositionLastSee( pos, time );
    player->setTimeChangeInformation( time );
    player->setGlobalPosition( pos, time );
    player->setGlobalVelocity( vel, time );
    player->setGlobalBodyAngle( angBody, time );
    player->setGlobalNeckAngle( VecPosition::normalizeAngle( angBody +
                                                             angNeck ),
                                time );
    player->setIsKnownPlayer( true );
  }
  else if( SoccerTypes::isBall( o ) )
  {
    Ball.setTimeLastSeen( time );
    Ball.setGlobalPosition( pos, time );
    Ball.setGlobalVelocity( vel, time );
  }
}

bool WorldModel::storePlayerMessage( int iPlayer, const char *strMsg,
                                     int iCycle )
{
  std::memset( m_strPlayerMsg, 0, sizeof( m_strPlayerMsg ) );
  if( strMsg != nullptr )
    std::memcpy( m_strPlayerMsg, strMsg, strnlen( strMsg, MAX_MSG - 1 ) );
  m_iCycleInMsg    = iCycle;
  m_timePlayerMsg  = getCurrentTime( );
  m_iMessageSender = iPlayer;
  return true;
}

// ------------------------------------------------------ heard objects

bool WorldModel::processPerfectHearInfoBall( VecPosition posGlobal,
                                             VecPosition vel, double dConf )
{
  Log.log( 501, "ball conf: %f %d", getConfidence( OBJECT_BALL ),
           getTimeLastSeen( OBJECT_BALL ).getTime( ) );
  if( getConfidence( OBJECT_BALL ) >= dConf &&
      getGlobalVelocity( OBJECT_BALL ).getDistanceTo( vel ) <= 0.3 )
    return false;

  const Time time = getTimeFromConfidence( dConf );
  Ball.setGlobalPosition( posGlobal, time );
  Ball.setGlobalVelocity( vel, time );
  Ball.setTimeLastSeen( time );
  updateObjectRelativeFromGlobal( OBJECT_BALL );
  setTimeLastHearMessage( getCurrentTime( ) );
  return true;
}

bool WorldModel::processPerfectHearInfo( ObjectT o, VecPosition posGlobal,
                                         double dConf, bool bIsGoalie )
{
  o = resolveGoalieAlias( o );
  if( o == OBJECT_ILLEGAL || SoccerTypes::isBall( o ) ||
      o == getAgentObjectType( ) )
    return false;
  if( !SoccerTypes::isKnownPlayer( o ) )
    return processUnsureHearInfo( o, posGlobal, dConf );

  PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr )
    return false;
  const Time time = getTimeFromConfidence( dConf );
  if( getConfidence( o ) >= dConf && player->getIsKnownPlayer( ) )
    return false;

  player->setGlobalPosition( posGlobal, time );
  player->setTimeLastSeen( time );
  player->setGlobalVelocity( VecPosition( 0, 0 ), time );
  player->setIsKnownPlayer( true );
  player->setIsGoalie( bIsGoalie );
  updateObjectRelativeFromGlobal( o );
  setTimeLastHearMessage( getCurrentTime( ) );
  return true;
}

bool WorldModel::processUnsureHearInfo( ObjectT o, VecPosition pos,
                                        double dConf )
{
  if( o != OBJECT_TEAMMATE_UNKNOWN && o != OBJECT_OPPONENT_UNKNOWN )
    return false;
  const ObjectSetT set = ( o == OBJECT_TEAMMATE_UNKNOWN )
                         ? OBJECT_SET_TEAMMATES : OBJECT_SET_OPPONENTS;
  const double dTolerance = PS->getPlayerDistTolerance( );

  double        dDist      = 0.0;
  const ObjectT objClosest = getClosestInSetTo( set, pos, &dDist );
  if( objClosest != OBJECT_ILLEGAL && objClosest == getAgentObjectType( ) &&
      getAgentGlobalPosition( ).getDistanceTo( pos ) < dTolerance )
    return false;                          // the agent heard about itself
  if( SoccerTypes::isKnownPlayer( objClosest ) && dDist < dTolerance )
  {
    processPerfectHearInfo( objClosest, pos, dConf, false );
    return true;
  }

  const ObjectT objEmpty = getFirstEmptySpotInSet( set );
  if( objEmpty != OBJECT_ILLEGAL )
  {
    processPerfectHearInfo( objEmpty, pos, dConf, false );
    setIsKnownPlayer( objEmpty, false );
  }
  return true;
}

bool WorldModel::updateSSToHeteroPlayerType( int iIndex )
{
  if( iIndex < 0 || iIndex >= MAX_HETERO_PLAYERS )
  {
    std::cerr << "(WorldModel::updateSSToHeteroPlayerType) no player type "
              << iIndex << std::endl;
    return false;
  }
  const HeteroPlayerSettings &type = pt[iIndex];
  SS->setPlayerSpeedMax( type.dPlayerSpeedMax );
  SS->setStaminaIncMax( type.dStaminaIncMax );
  SS->setPlayerDecay( type.dPlayerDecay );
  SS->setInertiaMoment( type.dInertiaMoment );
  SS->setDashPowerRate( type.dDashPowerRate );
  SS->setPlayerSize( type.dPlayerSize );
  SS->setKickableMargin( type.dKickableMargin );
  SS->setKickRand( type.dKickRand );
  SS->setExtraStamina( type.dExtraStamina );
  SS->setEffortMax( type.dEffortMax );
  SS->setEffortMin( type.dEffortMin );
  return true;
}

bool WorldModel::resetTimeObjects( )
{
  const Time timeNever( -1, 0 );
  Ball.setTimeLastSeen( timeNever );
  for( PlayerObject &player : Teammates )
    player.setTimeLastSeen( timeNever );
  for( PlayerObject &player : Opponents )
    player.setTimeLastSeen( timeNever );
  for( FixedObject &flag : Flags )
    flag.setTimeLastSeen( timeNever );
  for( FixedObject &line : Lines )
    line.setTimeLastSeen( timeNever );
  agentObject.setTimeLastSeen( timeNever );
  return true;
}

// =================================================== world-model update
//
// Once per wake-up the main thread brings the world model up to date from
// the messages that the listener stored, in the order they belong.

bool WorldModel::updateAll( )
{
  static Time timeLastSenseUpdate( -1, 0 );
  static Time timeLastSeeUpdate( -1, 0 );
  static Time timeLastSayUpdate( -1, 0 );

  if( getTimeGlobalPosition( getAgentObjectType( ) ) < getCurrentTime( ) - 1 )
    Log.log( 3, "(WorldModel::updateAll) missed a sense??" );

  bool bResult    = false;
  bool bSeeDone   = false;
  bool bSenseDone = false;
  if( isFullStateOn( ) )
  {
    Log.log( 4, "full state is on" );
    updateRelativeFromGlobal( );
    timeLastSeeMessage   = timeLastRecvSeeMessage;
    timeLastSenseMessage = timeLastRecvSeeMessage;
    bResult = true;
  }
  else
  {
    Log.log( 4, "full state is off" );
    const bool bNewSee   = timeLastRecvSeeMessage > timeLastSeeUpdate;
    const bool bNewSense = timeLastRecvSenseMessage > timeLastSenseUpdate;
    if( bNewSee && !bNewSense )
    {
      bResult = updateSeeFromReceived( );
      timeLastSeeUpdate = timeLastSeeMessage;
      bSeeDone = true;
    }
    else if( bNewSee && bNewSense )
    {
      Log.log( 3, "!!! Two updates !!! " );
      Log.log( 3, "see: %d sense: %d", timeLastRecvSeeMessage.getTime( ),
               timeLastRecvSenseMessage.getTime( ) );
      bool bSense, bSee;
      if( timeLastRecvSeeMessage == timeLastRecvSenseMessage )
      {
        bSense = updateSenseFromReceived( );
        bSee   = updateSeeFromReceived( );
      }
      else
      {
        bSee   = updateSeeFromReceived( );
        bSense = updateSenseFromReceived( );
      }
      bResult = bSense && bSee;
      timeLastSenseUpdate = timeLastSenseMessage;
      timeLastSeeUpdate   = timeLastSeeMessage;
      bSeeDone = bSenseDone = true;
    }
    else if( bNewSense )
    {
      bResult = updateSenseFromReceived( );
      timeLastSenseUpdate = timeLastSenseMessage;
      bSenseDone = true;
    }
    if( bSenseDone )
      updateNarrowViewCountdown( );
  }

  if( m_timePlayerMsg != timeLastSayUpdate && !isFullStateOn( ) )
  {
    Log.log( 3, "update hear" );
    timeLastSayUpdate = m_timePlayerMsg;
    processPlayerMessage( );
  }

  recordHole( );
  adjustSendMoment( );
  if( bSenseDone )
    countSeenPlayers( );
  logAfterUpdate( bSeeDone, bSenseDone );
  return bResult;
}

bool WorldModel::updateSeeFromReceived( )
{
  Log.log( 3, "update see" );
  timeLastSeeMessage = timeLastRecvSeeMessage;
  return updateAfterSeeMessage( );
}

bool WorldModel::updateSenseFromReceived( )
{
  Log.log( 3, "update sense" );
  timeLastSenseMessage = timeLastRecvSenseMessage;
  const bool bResult = updateAfterSenseMessage( );
  updateRelativeFromGlobal( );
  return bResult;
}

// Lets the visual system leave the narrow view after one cycle in it.
void WorldModel::updateNarrowViewCountdown( )
{
  static int iNarrowCount    = 1;
  static int iLastCycleCount = UnknownTime;

  if( getCurrentCycle( ) == iLastCycleCount )
    return;
  iLastCycleCount = getCurrentCycle( );
  Log.log( 730, "iNarrowCount(%d)", iNarrowCount );
  if( iNarrowCount != 0 )
  {
    m_bShouldSwitchAngle = false;
    if( getAgentViewAngle( ) != VA_NARROW )
      iNarrowCount = 1;
    else
      iNarrowCount--;
  }
  else
  {
    m_bShouldSwitchAngle = true;
    iNarrowCount = 1;
    Log.log( 730, "change to normal angle" );
  }
}

// A cycle whose commands of the previous cycle were not all confirmed.
void WorldModel::recordHole( )
{
  static Time timeLastHoleRecorded( -1, 0 );

  if( !isQueuedActionPerformed( ) &&
      getCurrentTime( ) != timeLastHoleRecorded && !isFullStateOn( ) )
  {
    Log.log( 2, "HOLE recorded" );
    timeLastHoleRecorded = getCurrentTime( );
    iNrHoles++;
  }
}

// Sends earlier within the cycle when too many cycles of an interval were
// holes.
void WorldModel::adjustSendMoment( )
{
  static Time timeBeginInterval( -1, 0 );
  static int  iNrHolesLastTime = 0;

  const int n = getCurrentTime( ) - timeBeginInterval;
  if( n <= 0 || n % 400 != 0 || isLastMessageSee( ) )
    return;
  const double dPercentage = ( iNrHoles - iNrHolesLastTime ) * 100.0 / n;
  if( dPercentage > 1.0 && PS->getFractionWaitSeeEnd( ) > 0.7 )
  {
    PS->setFractionWaitSeeEnd( PS->getFractionWaitSeeEnd( ) - 0.05 );
    timeBeginInterval = getCurrentTime( );
    std::cerr << getCurrentCycle( ) << ": lowered send time to "
              << PS->getFractionWaitSeeEnd( ) << " for player number "
              << getPlayerNumber( ) << "; nr of holes is " << dPercentage
              << "%" << "( " << iNrHoles << ", " << iNrHolesLastTime << ")"
              << std::endl;
    iNrHolesLastTime = iNrHoles;
  }
}

// The running sums of the teammates and opponents known on the field.
void WorldModel::countSeenPlayers( )
{
  static Time timePlayersCounted( -1, 0 );

  if( isTimeStopped( ) || getCurrentTime( ) == timePlayersCounted )
    return;
  timePlayersCounted = getCurrentTime( );
  iNrTeammatesSeen += getNrInSetInRectangle( OBJECT_SET_TEAMMATES );
  iNrOpponentsSeen += getNrInSetInRectangle( OBJECT_SET_OPPONENTS );
}

void WorldModel::logAfterUpdate( bool bSee, bool bSense )
{
  if( Log.isInLogLevel( 456 ) )
    logObjectInformation( 456, getAgentObjectType( ) );
  if( bSee )
    Log.logWithTime( 3, "  finished update_all see; start determining action" );
  if( bSense )
    Log.logWithTime( 3, "  finished update_all sense;start determining action" );

  const bool bRaw459 = Log.isInLogLevel( 459 );
  const bool bRaw556 = Log.isInLogLevel( 556 ) &&
    getRelativeDistance( OBJECT_BALL ) < SS->getVisibleDistance( );
  if( bRaw459 || bRaw556 )
  {
    MessageCopy see( strLastSeeMessage );
    MessageCopy sense( strLastSenseMessage );
    if( bRaw459 )
    {
      Log.log( 459, "%s%s", see.text( ), sense.text( ) );
      logObjectInformation( 459, OBJECT_ILLEGAL );
    }
    if( bRaw556 )
    {
      Log.log( 556, "%s", see.text( ) );
      logObjectInformation( 556, OBJECT_ILLEGAL );
    }
  }
  if( Log.isInLogLevel( 101 ) && getRelativeDistance( OBJECT_BALL ) < 2.0 )
    logObjectInformation( 101, OBJECT_BALL );

  if( LogDraw.isInLogLevel( 460 ) )
    logDrawFastestToBall( );
  if( LogDraw.isInLogLevel( 701 ) )
    drawCoordinationGraph( );
  if( LogDraw.isInLogLevel( 602 ) )
  {
    const double dOffsideX = getOffsideX( );
    logLine( 602, VecPosition( dOffsideX, 34 ), VecPosition( dOffsideX, -34 ) );
  }
}

// Circles at the fastest opponent and teammate to the ball and at the
// points where they reach it.
void WorldModel::logDrawFastestToBall( )
{
  int iCycles = 0;
  const ObjectT objOpp = getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                            &iCycles );
  if( objOpp != OBJECT_ILLEGAL )
  {
    logCircle( 460, getGlobalPosition( objOpp ), 1.5 );
    logCircle( 460, predictPosAfterNrCycles( OBJECT_BALL, iCycles ), 0.5 );
  }
  const ObjectT objTeam = getFastestInSetTo( OBJECT_SET_TEAMMATES_NO_GOALIE,
                                             OBJECT_BALL, &iCycles );
  if( objTeam != OBJECT_ILLEGAL )
  {
    logCircle( 460, getGlobalPosition( objTeam ), 1.5 );
    logCircle( 460, predictPosAfterNrCycles( OBJECT_BALL, iCycles ), 0.75 );
  }
}

// ------------------------------------------------------ sent commands

bool WorldModel::processQueuedCommands( SoccerCommand commands[],
                                        int iCommands )
{
  if( iCommands > CMD_MAX_COMMANDS )
  {
    std::cerr << "(WorldModel::setQueuedCommands) queuedCommands array cannot "
              << "contain so many commands!\n";
    return false;
  }
  for( int i = 0; i < iCommands; i++ )
  {
    const CommandT c = commands[i].commandType;
    if( c < 0 || c >= CMD_MAX_COMMANDS )
      continue;
    queuedCommands[c]      = commands[i];
    queuedCommands[c].time = getCurrentTime( );
  }
  return true;
}

// ------------------------------------------------------- feature cache

bool WorldModel::isFeatureRelevant( FeatureT type )
{
  static Time timeKickedUsed( -1, 0 );

  if( type < 0 || type >= MAX_FEATURES )
    return false;
  const Feature &feature = m_features[type];
  bool bRelevant = feature.getTimeSee( ) >= timeLastSeeMessage &&
                   feature.getTimeHear( ) >= timeLastHearMessage;
  if( timeKickedUsed != timeLastSenseMessage )
  {
    timeKickedUsed = timeLastSenseMessage;
    if( m_bPerformedKick )
      bRelevant = false;
  }
  if( type == FEATURE_INTERCEPTION_POINT_BALL ||
      type == FEATURE_INTERCEPT_CLOSE )
    bRelevant = bRelevant && feature.getTimeSense( ) >= timeLastSenseMessage;
  return bRelevant;
}

Feature WorldModel::getFeature( FeatureT type ) const
{
  if( type < 0 || type >= MAX_FEATURES )
    return Feature( );
  return m_features[type];
}

bool WorldModel::setFeature( FeatureT type, Feature feature )
{
  if( type < 0 || type >= MAX_FEATURES )
    return false;
  m_features[type] = feature;
  return true;
}

// =================================================== self-localisation
//
// The neck direction comes from the furthest line seen, the position from
// a particle filter of candidate positions that every flag seen must fit,
// or, when none fits, from fusing the triangulations of all flag pairs.

bool WorldModel::getMinMaxDistQuantizeValue( double dOutput, double *dMin,
                                             double *dMax, double x1,
                                             double x2 ) const
{
  const double v = dOutput - 1.0e-10;
  // The logarithm of a distance below 1 m is negative: only the distance
  // itself is kept positive, so the range always holds the reported value.
  if( v < 0 )
    *dMin = 0.0;
  else
    *dMin = std::exp( invQuantizeMinSigned(
                        std::log( invQuantizeMin( v, x2 ) ), x1 ) );
  *dMax = std::exp( invQuantizeMax(
                      std::log( invQuantizeMax( v + 2.0e-10, x2 ) ), x1 ) );
  return true;
}

bool WorldModel::getMinMaxDirChange( double dOutput, double *dMin,
                                     double *dMax, double x1 ) const
{
  // a direction change may be negative: no clamp at zero
  *dMin = invQuantizeMinSigned( dOutput, x1 );
  *dMax = invQuantizeMax( dOutput, x1 );
  return true;
}

bool WorldModel::getMinMaxDistChange( double dOutput, double dDist,
                                      double *dMin, double *dMax, double x1,
                                      double xDist1, double xDist2 ) const
{
  double dMinDist, dMaxDist;
  getMinMaxDistQuantizeValue( dDist, &dMinDist, &dMaxDist, xDist1, xDist2 );
  const double r    = ( dDist != 0.0 ) ? dOutput / dDist : 0.0;
  const double rMin = invQuantizeMinSigned( r, x1 );
  const double rMax = invQuantizeMax( r, x1 );
  *dMin = std::min( rMin * dMinDist, rMin * dMaxDist );
  *dMax = std::max( rMax * dMinDist, rMax * dMaxDist );
  return true;
}

double WorldModel::invQuantizeMin( double dOutput, double dQuantizeStep ) const
{
  return std::max( 1.0e-10, invQuantizeMinSigned( dOutput, dQuantizeStep ) );
}

double WorldModel::invQuantizeMax( double dOutput, double dQuantizeStep ) const
{
  return dQuantizeStep * ( std::rint( dOutput / dQuantizeStep ) + 0.5 );
}

// The global neck angle from the furthest line of the last see; the
// previous neck angle when no line was seen.
AngDeg WorldModel::getAgentAngleFromLine( ) const
{
  const ObjectT objLine = getFurthestRelativeInSet( OBJECT_SET_LINES );
  if( objLine == OBJECT_ILLEGAL )
  {
    Log.log( 21, "(WorldModel::calculateStateAgent) no line in last see "
                 "message" );
    return agentObject.getGlobalNeckAngle( );
  }
  return VecPosition::normalizeAngle( getGlobalAngle( objLine ) -
                                      getRelativeAngle( objLine ) );
}

bool WorldModel::calculateStateAgent( VecPosition *posGlobal,
                                      VecPosition *velGlobal,
                                      AngDeg *angGlobal )
{
  AngDeg ang = getAgentAngleFromLine( );
  if( ang == UnknownAngleValue )
  {
    // Neither a line now nor a neck angle before: the flags alone give
    // position and angle, without them nothing is known.
    if( getClosestRelativeInSet( OBJECT_SET_FLAGS ) != OBJECT_ILLEGAL )
    {
      calculateStateAgent2( posGlobal, velGlobal, angGlobal );
      initParticlesAgent( *posGlobal );
    }
    else
    {
      *posGlobal = agentObject.getGlobalPosition( );
      *velGlobal = VecPosition( 0, 0 );
      *angGlobal = UnknownAngleValue;
    }
    return false;
  }

  VecPosition vel = agentObject.getSpeedRelToNeck( );
  vel.rotate( ang );
  vel.setMagnitude( vel.getMagnitude( ) / SS->getPlayerDecay( ) );
  updateParticlesAgent( vel, false );

  int n = checkParticlesAgent( ang );
  if( n == 0 )
  {
    initParticlesAgent( ang );
    n = checkParticlesAgent( ang );
  }
  if( n == 0 )
  {
    calculateStateAgent2( posGlobal, velGlobal, angGlobal );
    initParticlesAgent( *posGlobal );
    return false;
  }

  *posGlobal = averageParticles( particlesPosAgent, n );
  resampleParticlesAgent( n );
  const AngDeg a = calculateAngleAgentWithPos( *posGlobal );
  if( a != UnknownAngleValue )
    ang = a;
  *angGlobal = ang;
  *velGlobal = agentObject.getSpeedRelToNeck( ).rotate( ang );
  return true;
}

void WorldModel::initParticlesAgent( AngDeg angGlobal )
{
  const ObjectT objFlag = getClosestRelativeInSet( OBJECT_SET_FLAGS );
  if( objFlag == OBJECT_ILLEGAL )
  {
    Log.log( 21, "(WorldModel::%s) no flag in last see message",
             "initParticlesAgent" );
    return;
  }

  double dMinRadius, dMaxRadius;
  getMinMaxDistQuantizeValue( getRelativeDistance( objFlag ), &dMinRadius,
                              &dMaxRadius, SS->getQuantizeStepL( ), 0.1 );
  const AngDeg      angFlag = angGlobal + getRelativeAngle( objFlag ) + 180;
  const VecPosition posFlag = getGlobalPosition( objFlag );
  for( VecPosition &particle : particlesPosAgent )
  {
    const double dRandDist = drand48( );
    const double dDist     = dMinRadius + dRandDist * ( dMaxRadius - dMinRadius );
    const double dRandAng  = drand48( );
    const AngDeg ang       = VecPosition::normalizeAngle( angFlag - 1 +
                                                          2 * dRandAng );
    particle = posFlag + VecPosition( dDist, ang, POLAR );
  }
}

void WorldModel::initParticlesAgent( VecPosition posInitial )
{
  for( VecPosition &particle : particlesPosAgent )
    particle = posInitial;
}

int WorldModel::checkParticlesAgent( AngDeg angGlobalNeck )
{
  int iNrLeft = NR_PARTICLES;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_FLAGS, 1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_FLAGS, 1.0 ) )
  {
    double dMinRadius, dMaxRadius;
    getMinMaxDistQuantizeValue( getRelativeDistance( o ), &dMinRadius,
                                &dMaxRadius, SS->getQuantizeStepL( ), 0.1 );
    const VecPosition posFlag = getGlobalPosition( o );
    const AngDeg      angFlag = getRelativeAngle( o ) + angGlobalNeck;

    int iKept = 0;
    for( int i = 0; i < iNrLeft; i++ )
    {
      const double dDist = particlesPosAgent[i].getDistanceTo( posFlag );
      const AngDeg angDiff = VecPosition::normalizeAngle(
        ( posFlag - particlesPosAgent[i] ).getDirection( ) - angFlag );
      if( dDist > dMinRadius && dDist < dMaxRadius &&
          std::fabs( angDiff ) <= 1.0 )
        particlesPosAgent[iKept++] = particlesPosAgent[i];
    }
    iNrLeft = iKept;
  }
  iterateObjectDone( iIndex );
  return iNrLeft;
}

void WorldModel::updateParticlesAgent( VecPosition vel, bool bAfterSense )
{
  static VecPosition velLastApplied( 0, 0 );

  for( VecPosition &particle : particlesPosAgent )
  {
    if( !bAfterSense )
      particle -= velLastApplied;
    particle += vel;
  }
  velLastApplied = vel;
}

VecPosition WorldModel::averageParticles( const VecPosition posArray[],
                                          int iLength ) const
{
  if( iLength <= 0 )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  double dX = 0.0, dY = 0.0;
  for( int i = 0; i < iLength; i++ )
  {
    dX += posArray[i].getX( );
    dY += posArray[i].getY( );
  }
  return VecPosition( dX / iLength, dY / iLength );
}

void WorldModel::resampleParticlesAgent( int iLeft )
{
  if( iLeft < 0 )
    return;
  for( int i = iLeft; i < NR_PARTICLES; i++ )
  {
    const double dRand = drand48( );
    particlesPosAgent[i] = particlesPosAgent[static_cast<int>( iLeft * dRand )];
  }
}

bool WorldModel::calculateStateAgent2( VecPosition *posGlobal,
                                       VecPosition *velGlobal,
                                       AngDeg *angGlobal )
{
  double dX = 0.0, dY = 0.0, dTotalVar = UnknownDoubleValue;
  int    i1, i2;
  for( ObjectT o1 = iterateObjectStart( i1, OBJECT_SET_FLAGS, 1.0 );
       o1 != OBJECT_ILLEGAL;
       o1 = iterateObjectNext( i1, OBJECT_SET_FLAGS, 1.0 ) )
  {
    double dMin1, dMax1;
    getMinMaxDistQuantizeValue( getRelativeDistance( o1 ), &dMin1, &dMax1,
                                SS->getQuantizeStepL( ), 0.1 );
    i2 = i1;
    for( ObjectT o2 = iterateObjectNext( i2, OBJECT_SET_FLAGS, 1.0 );
         o2 != OBJECT_ILLEGAL;
         o2 = iterateObjectNext( i2, OBJECT_SET_FLAGS, 1.0 ) )
    {
      const VecPosition p = calculatePosAgentWith2Flags( o1, o2 );
      double dMin2, dMax2;
      getMinMaxDistQuantizeValue( getRelativeDistance( o2 ), &dMin2, &dMax2,
                                  SS->getQuantizeStepL( ), 0.1 );
      const double dVar = ( dMax1 - dMin1 ) * ( dMax1 - dMin1 ) / 12.0 +
                          ( dMax2 - dMin2 ) * ( dMax2 - dMin2 ) / 12.0;
      if( p.getX( ) == UnknownDoubleValue )
        continue;
      if( dTotalVar == UnknownDoubleValue )
      {
        dX        = p.getX( );
        dY        = p.getY( );
        dTotalVar = dVar;
      }
      else
      {
        const double K = ( dTotalVar + dVar > 0.0 )
                         ? dTotalVar / ( dTotalVar + dVar ) : 0.5;
        dX        += K * ( p.getX( ) - dX );
        dY        += K * ( p.getY( ) - dY );
        dTotalVar -= K * dTotalVar;
      }
    }
  }
  iterateObjectDone( i1 );

  *posGlobal = VecPosition( dX, dY );
  *angGlobal = calculateAngleAgentWithPos( *posGlobal );
  *velGlobal = ( *angGlobal == UnknownAngleValue )
               ? VecPosition( 0, 0 )
               : agentObject.getSpeedRelToNeck( ).rotate( *angGlobal );
  return true;
}

VecPosition WorldModel::calculatePosAgentWith2Flags( ObjectT objFlag1,
                                                     ObjectT objFlag2 ) const
{
  const VecPosition posA = getGlobalPosition( objFlag1 );
  const VecPosition posB = getGlobalPosition( objFlag2 );
  const double rA = getRelativeDistance( objFlag1 );
  const double rB = getRelativeDistance( objFlag2 );
  const AngDeg aA = getRelativeAngle( objFlag1 );
  const AngDeg aB = getRelativeAngle( objFlag2 );

  const double L = posA.getDistanceTo( posB );
  if( L < EPSILON )        // one flag twice: no triangulation
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  const double dPar   = ( L * L + rA * rA - rB * rB ) / ( 2.0 * L );
  const double dArg   = rA * rA - dPar * dPar;
  const double dOrth  = ( dArg > 0.0 ) ? std::sqrt( dArg ) : 0.0;
  const double dx     = ( posB.getX( ) - posA.getX( ) ) / L;
  const double dy     = ( posB.getY( ) - posA.getY( ) ) / L;
  const double dSign  = ( aB - aA > 0 ) ? 1.0 : -1.0;
  return VecPosition( posA.getX( ) + dPar * dx - dSign * dOrth * dy,
                      posA.getY( ) + dPar * dy + dSign * dOrth * dx );
}

AngDeg WorldModel::calculateAngleAgentWithPos( VecPosition pos ) const
{
  double dSumSin = 0.0, dSumCos = 0.0;
  int    iNr = 0;
  int    iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_FLAGS, 1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_FLAGS, 1.0 ) )
  {
    const AngDeg a = VecPosition::normalizeAngle(
      ( getGlobalPosition( o ) - pos ).getDirection( ) -
      getRelativeAngle( o ) );
    dSumSin += sinDeg( a );
    dSumCos += cosDeg( a );
    iNr++;
  }
  iterateObjectDone( iIndex );
  if( iNr == 0 )
    return UnknownAngleValue;
  return VecPosition::normalizeAngle( atan2Deg( dSumSin / iNr,
                                                dSumCos / iNr ) );
}

bool WorldModel::calculateStateAgent3( VecPosition *posGlobal,
                                       VecPosition *velGlobal,
                                       AngDeg *angGlobal )
{
  const ObjectT objLine  = getFurthestRelativeInSet( OBJECT_SET_LINES );
  const ObjectT objFlag1 = getClosestRelativeInSet( OBJECT_SET_FLAGS );
  const ObjectT objFlag2 = getSecondClosestRelativeInSet( OBJECT_SET_FLAGS );
  *angGlobal = getAgentAngleFromLine( );

  const bool bFarApart = objFlag2 != OBJECT_ILLEGAL &&
    std::fabs( VecPosition::normalizeAngle( getRelativeAngle( objFlag1 ) -
                                            getRelativeAngle( objFlag2 ) ) )
      > 8.0;
  if( objFlag1 != OBJECT_ILLEGAL && objFlag2 != OBJECT_ILLEGAL &&
      ( bFarApart || objLine == OBJECT_ILLEGAL ) )
    *posGlobal = calculatePosAgentWith2Flags( objFlag1, objFlag2 );
  else if( objFlag1 != OBJECT_ILLEGAL && objLine != OBJECT_ILLEGAL )
    *posGlobal = getGlobalPosition( objFlag1 ) -
                 VecPosition( getRelativeDistance( objFlag1 ),
                              getRelativeAngle( objFlag1 ) + *angGlobal,
                              POLAR );
  else
  {
    std::cout << "(WorldModel::calculateStateAgent3) cannot determine pos in "
                 "cycle " << getCurrentCycle( ) << std::endl;
    return false;
  }

  *velGlobal = ( *angGlobal == UnknownAngleValue )
               ? VecPosition( 0, 0 )
               : agentObject.getSpeedRelToNeck( ).rotate( *angGlobal );
  return true;
}
