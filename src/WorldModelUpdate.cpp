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

#include "DirectionTolerance.h"
#include "Logger.h"
#include "Parse.h"
#include "ShownText.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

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
  timeTakenSeeMessage   = timeLastRecvSeeMessage;
  timeTakenSenseMessage = timeLastRecvSenseMessage;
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
#ifndef KVO_COACH
  // (the coach's listener stores heard messages in its own store at once)
  if( m_bRecvPlayerMsg )
  {
    storePlayerMessage( m_iRecvMessageSender, m_strRecvPlayerMsg,
                        m_iRecvCycleInMsg );
    m_bRecvPlayerMsg = false;
  }
#endif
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

void WorldModel::interruptWait( )
{
  std::lock_guard<std::mutex> lock( mutex_newInfo );
  wakeUpMainThread( );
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
  if( iIndex < 0 || iIndex >= getNrHeteroPlayerTypes( ) )
    return false;  // a type the server did not announce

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
  if( player == nullptr || iType < 0 || iType >= getNrHeteroPlayerTypes( ) )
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

  // The largest magnitude of a stamina, effort, speed or arm value of a
  // body sense.
  const double MAX_SENSE_VALUE = 1.0e6;

  // The values of one see entry; -1000 means not given.
  struct SeeEntry
  {
    static const int MAX_VALUES = 7;
    // No object on or near the field is seen farther away; a distance
    // beyond it (or below zero), or a change or angle of a larger
    // magnitude, is a corrupt value.
    static constexpr double MAX_DISTANCE = 10000.0;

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

// The bad entries of one see, told in one line of each kind when the see
// has been read.
struct SeeEntryFaults
{
  ShownText::OneLineOfFaults badNames;     // unknown or cut names
  ShownText::OneLineOfFaults wrongCounts;  // values of no known meaning
};

void WorldModel::processLastSeeMessage( )
{
  MessageCopy msg( strLastSeeMessage );
  char *strMsg = msg.text( );

  ObjectT objMin = OBJECT_ILLEGAL;
  ObjectT objMax = OBJECT_ILLEGAL;
  SeeEntryFaults faults;

  Parse::parseFirstInt( &strMsg );   // the time; the entries take the see's
  while( *strMsg != ')' && *strMsg != '\0' )
    if( !parseSeeEntry( &strMsg, msg.text( ), &objMin, &objMax, &faults ) )
      break;                         // cut message: the rest is dropped
}

namespace
{
  // Gives the n numbers read behind the distance and direction of a see
  // entry their meaning by their count: 1 the pointing direction; 2, 4 or 5
  // the distance and direction changes, then the body and head facing
  // directions, then the pointing direction. Another count is a fault
  // counted in wrongCounts.
  void assignSeeValues( int n, SeeEntry *entry,
                        ShownText::OneLineOfFaults *wrongCounts )
  {
    switch( n )
    {
      case 0:
        break;
      case 1:
        entry->dPointDir = entry->dValues[0];
        break;
      case 2:
      case 4:
      case 5:
        entry->dDistChange = entry->dValues[0];
        entry->dDirChange  = entry->dValues[1];
        if( n >= 4 )
        {
          entry->angBodyFacingDir = entry->dValues[2];
          entry->angHeadFacingDir = entry->dValues[3];
        }
        if( n == 5 )
          entry->dPointDir = entry->dValues[4];
        break;
      default:
        wrongCounts->add( "(WorldModelUpdate::analyzeSee) wrong param nr " +
                          std::to_string( n ) );
        break;
    }
  }

  // A direction read as a number, truncated toward zero as an integer
  // direction is; a number beyond the integers (such as 1e+400, which
  // reads as infinity) saturates as the integer reader does.
  int directionFromNumber( double d )
  {
    if( std::isnan( d ) )
      return 0;
    if( d >= static_cast<double>( INT_MAX ) )
      return INT_MAX;
    if( d <= -static_cast<double>( INT_MAX ) )
      return -INT_MAX;
    return static_cast<int>( d );
  }

  // Reads the values of a see entry from its first number on, at the
  // cursor *strCursor, which is moved past them: a direction alone, or a
  // distance and a direction with the numbers that follow them and the
  // tackle mark "t". A count of numbers of no known meaning is counted in
  // wrongCounts.
  void parseSeeValues( char **strCursor, SeeEntry *entry,
                       ShownText::OneLineOfFaults *wrongCounts )
  {
    char *str = *strCursor;
    const double d = Parse::parseFirstDouble( &str );
    if( *str == ')' )
      entry->iDir = directionFromNumber( d );   // a direction only
    else if( *str != '\0' )
    {
      entry->dDist = d;
      entry->iDir  = Parse::parseFirstInt( &str );
      int n = 0;
      if( str[0] == ' ' && charAt( str, 1 ) != 't' )
      {
        while( n < SeeEntry::MAX_VALUES && str[0] == ' ' &&
               isNumberStart( charAt( str, 1 ) ) )
          entry->dValues[n++] = Parse::parseFirstDouble( &str );
      }
      assignSeeValues( n, entry, wrongCounts );
      if( str[0] != '\0' && charAt( str, 1 ) == 't' )
        entry->isTackling = true;
    }
    *strCursor = str;
  }

  // The identity of a player without a number o from the range objMin to
  // objMax of the identities it can have: the one identity left, or the
  // unknown teammate or opponent when the range holds one side only; o
  // otherwise.
  ObjectT getIdentityInRange( ObjectT o, ObjectT objMin, ObjectT objMax )
  {
    if( objMin == objMax )
    {
      Log.log( 459, "range, only %d left", objMin );
      return objMin;
    }
    if( SoccerTypes::isTeammate( objMin ) && SoccerTypes::isTeammate( objMax ) )
      return OBJECT_TEAMMATE_UNKNOWN;
    if( SoccerTypes::isOpponent( objMin ) && SoccerTypes::isOpponent( objMax ) )
      return OBJECT_OPPONENT_UNKNOWN;
    return o;
  }

  // Whether no value of the entry is corrupt: the distance (when given)
  // within 0 and SeeEntry::MAX_DISTANCE, the other values within that
  // magnitude.
  bool isSeeEntryInRange( const SeeEntry &entry )
  {
    bool bInRange = entry.dDist == UnknownDoubleValue ||
                    ( entry.dDist >= 0 &&
                      entry.dDist <= SeeEntry::MAX_DISTANCE );
    for( double d : { entry.dDistChange, entry.dDirChange,
                      entry.angBodyFacingDir, entry.angHeadFacingDir,
                      entry.dPointDir } )
      bInRange = bInRange && std::fabs( d ) <= SeeEntry::MAX_DISTANCE;
    return bInRange;
  }
}

// Reads one entry " ((name) values)" at the cursor and hands it on; false
// when the text ends before the entry does. A bad name and values of no
// known meaning are counted in faults.
bool WorldModel::parseSeeEntry( char **strMsg, const char *strMsgStart,
                                ObjectT *objMin, ObjectT *objMax,
                                SeeEntryFaults *faults )
{
  SeeEntry entry;
  char *str = *strMsg;

  // the name, and the range of identities a player without a number can
  // have after the players before it
  if( charAt( str, 1 ) == '\0' )
    return false;
  str += 2;                          // the blank and the entry's '('
  ObjectT o = SoccerTypes::getObjectFromStr( &str, &entry.isGoalie,
                                             strTeamName,
                                             &faults->badNames );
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
  if( bHasValues )
    parseSeeValues( &str, &entry, &faults->wrongCounts );
  else
  {
    o = OBJECT_ILLEGAL;
    if( str[0] == ')' )
      str++;                         // past the name
  }

  // the end of the entry
  if( Parse::gotoFirstOccurenceOf( ')', &str ) < 0 )
  {
    *strMsg = str;
    return false;
  }
  str++;
  *strMsg = str;

  // "(p) d dir" (and the close "(P)") name no team and show no tackle
  // mark; every other form of a player shows it when it tackles
  const bool bTackleMarkShown = o != OBJECT_PLAYER_UNKNOWN;
  if( isPlayerWithoutNumber( o ) && *objMin != OBJECT_ILLEGAL )
    o = getIdentityInRange( o, *objMin, *objMax );

  if( !isSeeEntryInRange( entry ) )
  {
    Log.log( 4, "value out of range in: %s", strMsgStart );
    return true;                     // the entry is dropped
  }
  processNewObjectInfo( o, timeLastSeeMessage, entry.dDist, entry.iDir,
                        entry.dDistChange, entry.dDirChange,
                        entry.angBodyFacingDir, entry.angHeadFacingDir,
                        entry.isGoalie, *objMin, *objMax, entry.dPointDir,
                        entry.isTackling, bTackleMarkShown );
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
                                       double dDirChange, AngDeg angRelBodyAng,
                                       AngDeg angRelNeckAng, bool isGoalie,
                                       ObjectT objMin, ObjectT objMax,
                                       double dPointDir, bool isTackling,
                                       bool bTackleMarkShown )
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
    storeSeenPlayerRecord( player, o, time, isGoalie, isTackling, dPointDir,
                           bTackleMarkShown );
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
                                        bool isTackling, double dPointDir,
                                        bool bTackleMarkShown )
{
  player->setIsGoalie( isGoalie );
  player->setTackleMarkShown( bTackleMarkShown );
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
    VecPosition velSeen;
    calculateStateBall( &posGlobal, &velGlobal, &velSeen );
    Ball.setGlobalVelocity( velGlobal, timeSee );
    Ball.setGlobalPosition( posGlobal, timeSee );
    Ball.setGlobalPositionLastSee( posGlobal, timeSee );
    updateBallTouchAfterSee( posGlobal, velSeen );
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
              << ShownText::printableLine( msg.text( ) ) << std::endl;
    return;
  }

  const double dStamina = Parse::parseFirstDouble( &strMsg );
  const double dEffort  = Parse::parseFirstDouble( &strMsg );
  const double dSpeed   = Parse::parseFirstDouble( &strMsg );
  const AngDeg angSpeed = Parse::parseFirstDouble( &strMsg );
  const AngDeg angHead  = -Parse::parseFirstInt( &strMsg );
  // (values far beyond any the server sends would overflow the
  // positions reckoned from them)
  for( double d : { dStamina, dEffort, dSpeed, angSpeed } )
    if( !std::isfinite( d ) || std::fabs( d ) > MAX_SENSE_VALUE )
    {
      std::cerr << "(WorldModel::processLastSenseMessage) value out of range: "
                << ShownText::printableLine( msg.text( ) ) << std::endl;
      return;
    }

  const CommandT commands[] = { CMD_KICK, CMD_DASH, CMD_TURN, CMD_SAY,
                                CMD_TURNNECK, CMD_CATCH, CMD_MOVE,
                                CMD_CHANGEVIEW };
  for( CommandT c : commands )
    setNrOfCommands( c, Parse::parseFirstInt( &strMsg ) );

  const int    iArmMovable = Parse::parseFirstInt( &strMsg );
  const int    iArmExpires = Parse::parseFirstInt( &strMsg );
  const double dArmDist    = Parse::parseFirstDouble( &strMsg );
  const AngDeg angArm      = Parse::parseFirstDouble( &strMsg );
  const bool   bArmValid   = std::isfinite( dArmDist ) &&
                             std::fabs( dArmDist ) <= MAX_SENSE_VALUE &&
                             std::isfinite( angArm ) &&
                             std::fabs( angArm ) <= MAX_SENSE_VALUE;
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
                       bArmValid ? VecPosition( dArmDist,
                                     VecPosition::normalizeAngle( angArm ),
                                     POLAR )
                                 : VecPosition( 0, 0 ) );
#ifdef KVO_COACH
  updateSenseStatistics( );
#endif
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
#ifdef KVO_COACH
  // The coach sets its view mode itself when it chooses the view on a body
  // sense; the reported mode is taken only when it is unknown.
  if( vq == VQ_ILLEGAL && va == VA_ILLEGAL )
  {
    agentObject.setViewQuality( vq );
    agentObject.setViewAngle( va );
  }
#else
  agentObject.setViewQuality( vq );
  agentObject.setViewAngle( va );
#endif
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

#ifndef KVO_COACH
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
#endif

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
  if( iIndex < 0 || iIndex >= getNrHeteroPlayerTypes( ) )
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
#ifdef KVO_COACH
  // the coach logs its update at the level of its view synchronisation
  constexpr int iLevelUpdate = 691;
  constexpr int iLevelState  = 691;
#else
  constexpr int iLevelUpdate = 3;
  constexpr int iLevelState  = 4;
#endif

  if( getTimeGlobalPosition( getAgentObjectType( ) ) < getCurrentTime( ) - 1 )
    Log.log( iLevelUpdate, "(WorldModel::updateAll) missed a sense??" );

  bool bResult    = false;
  bool bSeeDone   = false;
  bool bSenseDone = false;
  if( isFullStateOn( ) )
  {
    Log.log( iLevelState, "full state is on" );
    updateRelativeFromGlobal( );
    timeLastSeeMessage   = timeTakenSeeMessage;
    timeLastSenseMessage = timeTakenSeeMessage;
    bResult = true;
  }
  else
  {
    Log.log( iLevelState, "full state is off" );
    // A message is new when its time is not the one taken last: the
    // listener's clock may go back to the real cycles after it followed a
    // clock that did not go on, and the update follows it there.
    const bool bNewSee   = timeTakenSeeMessage != timeLastSeeUpdate;
    const bool bNewSense = timeTakenSenseMessage != timeLastSenseUpdate;
    if( bNewSee && !bNewSense )
    {
      bResult = updateSeeFromReceived( );
      timeLastSeeUpdate = timeLastSeeMessage;
      bSeeDone = true;
    }
    else if( bNewSee && bNewSense )
    {
      Log.log( iLevelUpdate, "!!! Two updates !!! " );
      Log.log( iLevelUpdate, "see: %d sense: %d", timeTakenSeeMessage.getTime( ),
               timeTakenSenseMessage.getTime( ) );
      bool bSense, bSee;
      if( timeTakenSeeMessage == timeTakenSenseMessage )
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
#ifndef KVO_COACH
    if( bSenseDone )
      updateNarrowViewCountdown( );
#endif
  }

  if( m_timePlayerMsg != timeLastSayUpdate && !isFullStateOn( ) )
  {
    Log.log( iLevelUpdate, "update hear" );
    timeLastSayUpdate = m_timePlayerMsg;
    processPlayerMessage( );
  }
#ifdef KVO_COACH
  setAgentViewFromChangeViewCommand( );
#endif

  updateBallTouchForPlayMode( );
#ifndef KVO_COACH
  updateOffsideCandidacy( );
#endif
  recordHole( );
  adjustSendMoment( );
  if( bSenseDone )
    countSeenPlayers( );
  logAfterUpdate( bSeeDone, bSenseDone );
#ifdef KVO_COACH
  Log.logWithTime( 691, "update all done: see %d sense %d", bSeeDone,
                   bSenseDone );
#endif
  return bResult;
}

bool WorldModel::updateSeeFromReceived( )
{
  Log.log( 3, "update see" );
  timeLastSeeMessage = timeTakenSeeMessage;
  return updateAfterSeeMessage( );
}

bool WorldModel::updateSenseFromReceived( )
{
  Log.log( 3, "update sense" );
  timeLastSenseMessage = timeTakenSenseMessage;
  const bool bResult = updateAfterSenseMessage( );
  updateRelativeFromGlobal( );
  return bResult;
}

#ifndef KVO_COACH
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

#endif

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
  noteSentCommandsForSetPlay( commands, iCommands );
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
  // (a server_param may give a decay of 0, which would make the
  // particles NaN)
  if( SS->getPlayerDecay( ) > 0 )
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
  // degrees around the direction in which a flag was seen
  const AngDeg FLAG_DIR_RANGE = 1.0;
  int iNrLeft = NR_PARTICLES;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_FLAGS, 1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_FLAGS, 1.0 ) )
  {
    double dMinRadius, dMaxRadius;
    getMinMaxDistQuantizeValue( getRelativeDistance( o ), &dMinRadius,
                                &dMaxRadius, SS->getQuantizeStepL( ), 0.1 );
    const VecPosition        posFlag = getGlobalPosition( o );
    const DirectionTolerance dirFlag( getRelativeAngle( o ) + angGlobalNeck,
                                      FLAG_DIR_RANGE );

    // The distance first: it rules out most particles at less cost.
    int iKept = 0;
    for( int i = 0; i < iNrLeft; i++ )
    {
      const double dDist = particlesPosAgent[i].getDistanceTo( posFlag );
      if( dDist > dMinRadius && dDist < dMaxRadius &&
          dirFlag.contains( posFlag - particlesPosAgent[i] ) )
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

// ========================= ball and player state estimation, identification
//
// Between and at see messages the world model keeps global positions and
// velocities of the agent, the ball and the other players: dead reckoning
// after each sense_body (with the detection of collisions), the advance of
// objects not seen, the states computed from a see with the plausibility
// checks of the play mode, and the ball particle filter. Also here: the
// identification of players seen without a number and the removal of
// objects that should have been seen but were not (ghosts).

namespace
{
  const double      SPEED_ZERO         = 0.0001; // a sensed speed of nothing
  const double      SPEED_MOVED        = 0.01;   // the model moved the agent
  const double      COLLISION_BALL_OFFSET = 0.2; // ball put off the agent
  const double      COLLISION_VEL_FACTOR  = -0.1;
  const double      OPP_FASTEST_STEP   = 0.3;    // fastest opponent's step
  const double      OPP_DRIFT_MAX_X    = 41.0;   // no drift beyond this x
  const double      CONE_FACTOR        = 0.65;   // of the half view angle
  const double      PARTICLE_DIR_RANGE = 0.5;    // degrees around the seen
  const VecPosition VEC_ZERO( 0, 0 );

  // The identity before o in the order teammate 1 .. 11, opponent 1 .. 11,
  // teammate 1 again.
  ObjectT getPreviousPlayerIdentity( ObjectT o )
  {
    if( o == OBJECT_TEAMMATE_1 )
      return OBJECT_OPPONENT_11;
    if( o == OBJECT_OPPONENT_1 )
      return OBJECT_TEAMMATE_11;
    return static_cast<ObjectT>( o - 1 );
  }

  bool haveDifferentSigns( double d1, double d2 )
  {
    return ( d1 >= 0 ) != ( d2 >= 0 );
  }

  // The velocity relative to the neck of an object at distance dDist and
  // direction angDir (degrees) with the given distance and direction
  // changes.
  VecPosition velocityFromChange( double dDist, AngDeg angDir,
                                  double dDistChange, double dDirChange )
  {
    const double dCos = std::cos( Deg2Rad( angDir ) );
    const double dSin = std::sin( Deg2Rad( angDir ) );
    const double dArc = Deg2Rad( dDirChange ) * dDist;
    return VecPosition( dDistChange * dCos - dArc * dSin,
                        dDistChange * dSin + dArc * dCos );
  }
}

// ================================================== dead reckoning

DynamicObject *WorldModel::getDynamicObjectForUpdate( ObjectT o )
{
  return dynamic_cast<DynamicObject *>( getObjectPtrFromType( o ) );
}

// A command of type c that the last sense_body confirmed and that was sent
// in the cycle time or in the one before.
bool WorldModel::isCommandToReckon( CommandT c, Time time ) const
{
  const Time timeCommand = queuedCommands[c].time;
  return performedCommands[c] &&
         ( timeCommand == time || timeCommand == time - 1 );
}

void WorldModel::noteCatchCommand( Time timePrev )
{
  // (a catch the count shows may have been sent a cycle late)
  const bool bCounted = isCommandToReckon( CMD_CATCH, timePrev );
  const bool bMissed  = !bCounted &&
                       queuedCommands[CMD_CATCH].time == timePrev &&
                       playMode == PM_PLAY_ON && isCatchCommandBanOver( );
  if( !( bCounted || bMissed ) || !( timePrev > m_timeCatchCommand ) )
    return;
  m_timeCatchCommand = timePrev;
  Log.log( 102, "catch carried out in cycle %d%s: catch ban",
           timePrev.getTime( ), bCounted ? "" : ", ball out of reach" );
}

bool WorldModel::isCollisionDetected( VecPosition vel, VecPosition velSensed,
                                      double dDistBall ) const
{
  const double dSensed = velSensed.getMagnitude( );
  const double dModel  = vel.getMagnitude( );
  // the model moved the agent, but the server reports no motion
  if( dSensed < SPEED_ZERO && dModel > SPEED_MOVED && dDistBall < 0.8 )
    return true;
  if( dDistBall < SS->getPlayerSize( ) + SS->getBallSize( ) &&
      dSensed < SPEED_ZERO )
    return true;
  // the reported motion is against or far below the predicted one
  return dDistBall < SS->getMaximalKickDist( ) + 0.5 &&
         dSensed > SPEED_ZERO &&
         ( haveDifferentSigns( vel.getX( ), velSensed.getX( ) ) ||
           std::fabs( vel.getX( ) ) < 0.08 ) &&
         ( haveDifferentSigns( vel.getY( ), velSensed.getY( ) ) ||
           std::fabs( vel.getY( ) ) < 0.08 ) &&
         dSensed < 0.25 * dModel;
}

bool WorldModel::updateAgentAndBallAfterSense( )
{
  VecPosition pos     = agentObject.getGlobalPosition( );
  AngDeg      angNeck = agentObject.getGlobalNeckAngle( );
  AngDeg      angBody = agentObject.getGlobalBodyAngle( );
  Stamina     sta     = agentObject.getStamina( );
  VecPosition vel     = agentObject.getGlobalVelocity( );
  const VecPosition velNeck = agentObject.getSpeedRelToNeck( );
  const Time  timePrev = getCurrentTime( ) - 1;
  const ObjectT objAgent = getAgentObjectType( );
  bool        bKick    = false;
  bool        bTackle  = false;

  noteCatchCommand( timePrev );
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    const CommandT c = static_cast<CommandT>( i );
    if( !isCommandToReckon( c, timePrev ) )
      continue;
    // (ball and agent still stand where the command found them)
    if( noteAgentCommandForBallTouch( queuedCommands[c] ) )
      bTackle = true;
    switch( c )
    {
      case CMD_DASH:
      case CMD_TURN:
      case CMD_TURNNECK:
      case CMD_TACKLE:
        predictStateAfterCommand( queuedCommands[c], &pos, &vel, &angBody,
                                  &angNeck, objAgent, &sta );
        break;
      case CMD_KICK:
        updateBallAfterKick( queuedCommands[c] );
        queuedCommands[c].time = Time( -1, 0 );
        bKick = true;
        break;
      case CMD_MOVE:
        pos = VecPosition( queuedCommands[c].dX, queuedCommands[c].dY );
        initParticlesAgent( pos );
        break;
      default:
        break;
    }
  }

  m_bPerformedKick = bKick;
  if( !bKick )
    updateDynamicObjectForNextCycle( OBJECT_BALL, 1 );

  VecPosition velSensed = velNeck;
  velSensed.rotate( angNeck );
  const double dDistBall = getGlobalPosition( OBJECT_BALL ).getDistanceTo( pos );

  if( velSensed.getMagnitude( ) < SPEED_ZERO &&
      vel.getMagnitude( ) > SPEED_MOVED && dDistBall < 0.6 )
    Log.log( 102, "I assume collision after kick" );

  if( isCollisionDetected( vel, velSensed, dDistBall ) )
  {
    m_bWasCollision     = true;
    m_timeLastCollision = getCurrentTime( );
    double dDistPlayer  = 0.0;
    getClosestInSetTo( OBJECT_SET_PLAYERS, objAgent, &dDistPlayer );
    if( dDistPlayer <= dDistBall )
      Log.log( 102, "COLLISION WITH PLAYER vel(%f,%f) velNeck(%f,%f)",
               vel.getX( ), vel.getY( ), velSensed.getX( ),
               velSensed.getY( ) );
    else
    {
      updateBallForCollision( pos );
      setAgentBallTouch( timePrev, false );
      Log.log( 102, "COLLISION WITH BALL %f, vel(%f,%f) velNeck(%f,%f)",
               dDistBall, vel.getX( ), vel.getY( ), velSensed.getX( ),
               velSensed.getY( ) );
    }
    vel = velSensed;
  }
  else
  {
    m_bWasCollision = false;
    if( dDistBall < SS->getVisibleDistance( ) )
      Log.log( 102, "No collision: dist: %f, velNeck (%f,%f), vel (%f,%f)",
               dDistBall, velSensed.getX( ), velSensed.getY( ), vel.getX( ),
               vel.getY( ) );
    reckonAgentWithoutCollision( velNeck, &pos, &vel, &angNeck );
  }

  updateParticlesAgent( vel, true );
  agentObject.setGlobalPosition( pos, getCurrentTime( ) );
  agentObject.setGlobalVelocity( vel, getCurrentTime( ) );
  agentObject.setGlobalNeckAngle( angNeck );
  if( m_timeAgentBallTouch == timePrev )
    setBallTouchCheckAfterAgentTouch( !bTackle );
  return true;
}

// Without a collision the sensed speed is trusted: the position follows
// from the stored one and the velocity the server reports (after decay),
// the angles from the confirmed turns. The queued commands are used up.
void WorldModel::reckonAgentWithoutCollision( VecPosition velNeck,
                                              VecPosition *pos,
                                              VecPosition *vel,
                                              AngDeg *angNeck )
{
  *pos           = agentObject.getGlobalPosition( );
  *angNeck       = agentObject.getGlobalNeckAngle( );
  AngDeg  angBody = agentObject.getGlobalBodyAngle( );
  Stamina sta     = agentObject.getStamina( );
  const Time    timePrev = getCurrentTime( ) - 1;
  const ObjectT objAgent = getAgentObjectType( );

  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    const CommandT c = static_cast<CommandT>( i );
    if( !isCommandToReckon( c, timePrev ) )
      continue;
    if( c == CMD_TURN || c == CMD_TURNNECK )
    {
      // Only the effect on the angles counts here. The server turns with
      // the speed the agent had before this cycle's step, which is the
      // stored velocity: *vel has been advanced past this cycle already.
      VecPosition posScratch = *pos;
      VecPosition velScratch = agentObject.getGlobalVelocity( );
      predictStateAfterCommand( queuedCommands[c], &posScratch, &velScratch,
                                &angBody, angNeck, objAgent, &sta );
    }
    else if( c == CMD_MOVE )
      initParticlesAgent( VecPosition( queuedCommands[c].dX,
                                       queuedCommands[c].dY ) );
  }
  for( SoccerCommand &soc : queuedCommands )
    soc.time = Time( -1, 0 );

  // the sensed speed is the velocity after the decay of this cycle
  *pos = agentObject.getGlobalPosition( );
  *vel = velNeck;
  if( SS->getPlayerDecay( ) > 0 )   // a decay of 0 leaves no speed to undo
    vel->setMagnitude( velNeck.getMagnitude( ) / SS->getPlayerDecay( ) );
  vel->rotate( *angNeck );
  predictStateAfterDash( 0.0, pos, vel, &sta, angBody, objAgent );
}

bool WorldModel::updateBallAfterKick( SoccerCommand soc )
{
  const double dDist = getRelativeDistance( OBJECT_BALL );
  if( dDist >= getMaximalKickDist( ) )
  {
    updateDynamicObjectForNextCycle( OBJECT_BALL, 1 );
    Log.log( 21, "(WorldModel::%s) KICK command, but ball not kickable (%f)",
             "updateBallAfterKick", dDist );
    return true;
  }
  VecPosition posBall, velBall;
  predictBallInfoAfterCommand( soc, &posBall, &velBall );
  Ball.setGlobalPosition( posBall, getCurrentTime( ) );
  Ball.setGlobalVelocity( velBall, getCurrentTime( ) );
  return true;
}

bool WorldModel::updateBallForCollision( VecPosition posAgent )
{
  const VecPosition posOld = Ball.getGlobalPosition( );
  const VecPosition velOld = Ball.getGlobalVelocity( );
  const VecPosition posNew = posAgent + VecPosition::getVecPositionFromPolar(
    COLLISION_BALL_OFFSET, ( posOld - posAgent ).getDirection( ) );
  const VecPosition velNew = velOld * COLLISION_VEL_FACTOR;
  Ball.setGlobalPosition( posNew, getCurrentTime( ) );
  Ball.setGlobalVelocity( velNew, getCurrentTime( ) );
  Log.log( 102, "updateBallForCollision; vel from (%f,%f) to (%f,%f)",
           velOld.getX( ), velOld.getY( ), velNew.getX( ), velNew.getY( ) );
  return true;
}

// ============================================= advancing unseen objects

bool WorldModel::updateDynamicObjectForNextCycle( ObjectT obj, int iCycles )
{
  DynamicObject *object = getDynamicObjectForUpdate( obj );
  if( object == nullptr )
    return false;
  obj = object->getType( );              // a goalie alias resolved

  VecPosition pos = object->getGlobalPosition( );
  VecPosition vel = object->getGlobalVelocity( );

  if( SoccerTypes::isBall( obj ) )
  {
    for( int i = 0; i < iCycles; i++ )
    {
      pos += vel;
      vel *= SS->getBallDecay( );
    }
    double dDistOpp = 0.0;
    const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS, pos,
                                              &dDistOpp );
    if( objOpp != OBJECT_ILLEGAL && dDistOpp < getMaximalKickDist( objOpp ) )
    {
      vel = VEC_ZERO;
      Log.log( 556, "update dyn. obj; set ball velocity to 0, opp has it" );
    }
  }
  else if( SoccerTypes::isTeammate( obj ) )
  {
    // teammate number 1 (the goalkeeper) and every teammate outside play
    // on stay where they were
    if( SoccerTypes::getIndex( obj ) != 0 && playMode == PM_PLAY_ON )
      for( int i = 0; i < iCycles; i++ )
      {
        pos += vel;
        vel *= SS->getPlayerDecay( );
      }
  }
  else if( SoccerTypes::isOpponent( obj ) && obj != getOppGoalieType( ) )
  {
    const bool bFastest =
      getFastestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL ) == obj;
    const VecPosition velBall = Ball.getGlobalVelocity( );
    for( int i = 0; i < iCycles; i++ )
    {
      pos = advanceOpponent( obj, pos, bFastest, velBall );
      vel *= SS->getPlayerDecay( );
    }
    if( bFastest )
      Log.log( 556, "update fastest opp to (%f,%f) cyc %d", pos.getX( ),
               pos.getY( ), iCycles );
  }

  object->setGlobalPosition( pos, getCurrentTime( ) );
  object->setGlobalVelocity( vel, getCurrentTime( ) );
  return true;
}

// One cycle of an opponent not seen: the fastest to the ball runs to it,
// the others drift with the ball along x outside the dead balls.
VecPosition WorldModel::advanceOpponent( ObjectT /*obj*/, VecPosition pos,
                                         bool bFastest,
                                         VecPosition velBall ) const
{
  if( bFastest )
    return pos + VecPosition::getVecPositionFromPolar(
      OPP_FASTEST_STEP, ( Ball.getGlobalPosition( ) - pos ).getDirection( ) );

  if( isDeadBallUs( ) || isDeadBallThem( ) ||
      std::fabs( pos.getX( ) ) > OPP_DRIFT_MAX_X )
    return pos;
  const double dVx = velBall.getX( );
  double dDrift;
  if( dVx > 1 )
    dDrift = 0.5;
  else if( dVx > 0 )
    dDrift = 0.25;
  else if( dVx >= -1 )
    dDrift = -0.25;
  else
    dDrift = -0.5;
  return pos + VecPosition( dDrift, 0 );
}

// ============================================ relative from global

bool WorldModel::updateObjectRelativeFromGlobal( ObjectT o )
{
  Object *object = getObjectPtrFromType( o );
  if( object == nullptr )
    return false;
  VecPosition posRel = object->getGlobalPosition( ) -
                       agentObject.getGlobalPosition( );
  posRel.rotate( -agentObject.getGlobalNeckAngle( ) );
  object->setRelativePosition( posRel, object->getTimeGlobalPosition( ) );
  return true;
}

bool WorldModel::updateRelativeFromGlobal( )
{
  const ObjectT objAgent = getAgentObjectType( );
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS, -1.0 ) )
    if( o != objAgent )
      updateObjectRelativeFromGlobal( o );
  iterateObjectDone( iIndex );
  if( isConfidenceGood( OBJECT_BALL ) )
    updateObjectRelativeFromGlobal( OBJECT_BALL );
  return true;
}

// ==================================================== states after a see

VecPosition WorldModel::calculateVelocityDynamicObject( ObjectT o ) const
{
  const DynamicObject *object =
    dynamic_cast<const DynamicObject *>( getObjectPtrFromType( o ) );
  if( object == nullptr )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  VecPosition vel = velocityFromChange( object->getRelativeDistance( ),
                                        object->getRelativeAngle( ),
                                        object->getRelativeDistanceChange( ),
                                        object->getRelativeAngleChange( ) );
  vel.rotate( agentObject.getGlobalNeckAngle( ) );
  return vel + agentObject.getGlobalVelocity( );
}

bool WorldModel::calculateStatePlayer( ObjectT o, VecPosition *posGlobal,
                                       VecPosition *velGlobal )
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr )
    return false;

  *posGlobal = agentObject.getGlobalPosition( ) +
               VecPosition::getVecPositionFromPolar(
                 player->getRelativeDistance( ),
                 player->getRelativeAngle( ) +
                   agentObject.getGlobalNeckAngle( ) );
  *velGlobal = player->getGlobalVelocity( );
  if( player->getTimeChangeInformation( ) == player->getTimeLastSeen( ) )
    *velGlobal = calculateVelocityDynamicObject( o );

  const double dSpeedMax = SS->getPlayerSpeedMax( );
  if( velGlobal->getMagnitude( ) >= dSpeedMax * ( 1.0 + SS->getPlayerRand( ) ) )
    velGlobal->setMagnitude( dSpeedMax );
  return true;
}

bool WorldModel::calculateStateBall( VecPosition *posGlobal,
                                     VecPosition *velGlobal,
                                     VecPosition *velSeen )
{
  VecPosition velUnseen( UnknownDoubleValue, UnknownDoubleValue );
  if( velSeen == nullptr )
    velSeen = &velUnseen;
  *velSeen = velUnseen;
  const double dDist = Ball.getRelativeDistance( );
  *posGlobal = agentObject.getGlobalPosition( ) +
               VecPosition::getVecPositionFromPolar(
                 dDist, Ball.getRelativeAngle( ) +
                          agentObject.getGlobalNeckAngle( ) );
  if( isBeforeKickOff( ) )
  {
    *posGlobal = VEC_ZERO;
    *velGlobal = VEC_ZERO;
    return true;
  }

  const VecPosition velOld = Ball.getGlobalVelocity( );
  *velGlobal = velOld;
  if( Ball.getTimeChangeInformation( ) == timeLastSeeMessage )
  {
    *velGlobal = calculateVelocityDynamicObject( OBJECT_BALL );
    *velSeen   = *velGlobal;
    Log.log( 458, "vel based on change info: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    const double dMaxDiff = 2 * SS->getBallRand( ) * velOld.getMagnitude( );
    if( std::fabs( velGlobal->getX( ) - velOld.getX( ) ) <= dMaxDiff &&
        std::fabs( velGlobal->getY( ) - velOld.getY( ) ) <= dMaxDiff )
    {
      *velGlobal = ( *velGlobal + velOld ) / 2.0;
      Log.log( 458, "average ball vel to (%f,%f)", velGlobal->getX( ),
               velGlobal->getY( ) );
    }
  }
  else if( dDist >= SS->getVisibleDistance( ) ||
           timeLastSeeMessage - Ball.getTimeGlobalPosDerivedFromSee( ) > 2 )
    Log.log( 458, "vel ball not updated" );
  else if( estimateBallVelocityFromPositions( *posGlobal, velGlobal ) )
    *velSeen = *velGlobal;

  applyBallPlausibility( posGlobal, velGlobal );

  Log.log( 458, "final ball vel: (%f,%f)", velGlobal->getX( ),
           velGlobal->getY( ) );
  if( dDist < SS->getVisibleDistance( ) )
    Log.log( 101, "direction old: %f, new: %f", velOld.getDirection( ),
             velGlobal->getDirection( ) );
  return true;
}

// The ball's velocity from its position in this see and in the last one or
// two before; false when it stays.
bool WorldModel::estimateBallVelocityFromPositions( VecPosition posGlobal,
                                                    VecPosition *velGlobal )
{
  const int iAge = timeLastSeeMessage - Ball.getTimeGlobalPosDerivedFromSee( );
  const VecPosition posPrev  = Ball.getGlobalPositionLastSee( );
  const VecPosition posDiff  = agentObject.getPositionDifference( );
  const VecPosition posMoved = ( posGlobal - posPrev ) - posDiff;
  const double      dDecay   = SS->getBallDecay( );
  Log.log( 101, "2 pos: ball(%f,%f), ball_prev(%f,%f), agentdiff(%f,%f)",
           posGlobal.getX( ), posGlobal.getY( ), posPrev.getX( ),
           posPrev.getY( ), posDiff.getX( ), posDiff.getY( ) );

  if( iAge == 1 && !m_bWasCollision )
  {
    *velGlobal = posMoved * dDecay;
    Log.log( 458, "vel based on 2 pos: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    Log.log( 101, "vel based on 2 pos: (%f,%f)", velGlobal->getX( ),
             velGlobal->getY( ) );
    return true;
  }
  if( iAge == 2 && !m_bWasCollision )
  {
    const VecPosition velLast = posMoved / ( dDecay + 1 ) * dDecay;
    double dDistPlayer = 0.0;
    getClosestInSetTo( OBJECT_SET_PLAYERS, posGlobal - velLast,
                       &dDistPlayer );
    if( dDistPlayer > getMaximalKickDist( ) && !m_bPerformedKick &&
        getCurrentTime( ) - m_timeLastCollision > 3 )
    {
      *velGlobal = velLast * dDecay;
      Log.log( 458, "vel based on 3 pos: (%f,%f)", velGlobal->getX( ),
               velGlobal->getY( ) );
      return true;
    }
    return false;
  }
  if( iAge > 2 )
    Log.log( 20, "(WorldModel:%s) time difference too large",
             "calculateStateBall" );
  return false;
}

// What the play mode allows for the ball's velocity and position.
void WorldModel::applyBallPlausibility( VecPosition *posGlobal,
                                        VecPosition *velGlobal ) const
{
  const double dKickDist = getMaximalKickDist( );
  const bool   bMoving   = playMode == PM_PLAY_ON || isGoalKickUs( ) ||
                           isGoalKickThem( ) || isPenaltyUs( ) ||
                           isPenaltyThem( );
  if( getTimeSinceLastCatch( ) < 2 || !bMoving )
    *velGlobal = VEC_ZERO;
  else if( getNrInSetInCircle( OBJECT_SET_OPPONENTS,
                               Circle( *posGlobal, dKickDist ) ) > 0 &&
           Ball.getRelativeDistance( ) > dKickDist )
    *velGlobal = VEC_ZERO;
  else if( velGlobal->getMagnitude( ) >
           SS->getBallSpeedMax( ) * ( SS->getBallRand( ) + 1 ) )
    velGlobal->setMagnitude( SS->getBallSpeedMax( ) );

  const double dSignY = sign( posGlobal->getY( ) );
  if( isKickInUs( ) || isKickInThem( ) )
    posGlobal->setY( dSignY * 34.0 );
  else if( isBackPassUs( ) )
    posGlobal->setVecPosition( -36.0, dSignY * 20.16 );
  else if( isBackPassThem( ) )
    posGlobal->setVecPosition( 36.0, dSignY * 20.16 );
}

// =================================================== ball particle filter

namespace
{
  // What the last see tells of the ball: its distance and direction, the
  // range of true distances behind the distance and, when the see has
  // them, the ranges behind its distance and direction changes.
  struct BallSeeBounds
  {
    double dDist;
    AngDeg angDir;
    double dMinDist = 0, dMaxDist = 0;
    bool   bChange;
    double dMinDC = 0, dMaxDC = 0;   // distance change
    double dMinAC = 0, dMaxAC = 0;   // direction change
  };

  BallSeeBounds getBallSeeBounds( const WorldModel &wm, const BallObject &ball,
                                  Time timeSee )
  {
    BallSeeBounds see;
    see.dDist  = ball.getRelativeDistance( );
    see.angDir = ball.getRelativeAngle( );
    wm.getMinMaxDistQuantizeValue( see.dDist, &see.dMinDist, &see.dMaxDist,
                                   0.1, 0.1 );
    see.bChange = ball.getTimeChangeInformation( ) == timeSee;
    if( see.bChange )
    {
      wm.getMinMaxDistChange( ball.getRelativeDistanceChange( ), see.dDist,
                              &see.dMinDC, &see.dMaxDC, 0.02, 0.1, 0.1 );
      wm.getMinMaxDirChange( ball.getRelativeAngleChange( ), &see.dMinAC,
                             &see.dMaxAC, 0.1 );
    }
    return see;
  }
}

bool WorldModel::initParticlesBall( VecPosition posArray[],
                                    VecPosition velArray[], int iLength )
{
  if( Ball.getTimeRelativePosition( ) != timeLastSeeMessage )
    return false;

  const BallSeeBounds see = getBallSeeBounds( *this, Ball, timeLastSeeMessage );
  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  for( int i = 0; i < iLength; i++ )
  {
    const double dRand1 = drand48( );
    const double dDistPart = see.dMinDist +
                             dRand1 * ( see.dMaxDist - see.dMinDist );
    const double dRand2 = drand48( );
    const AngDeg angPart = see.angDir + ( 2 * dRand2 - 1 ) * PARTICLE_DIR_RANGE;
    posArray[i] = posAgent +
                  VecPosition::getVecPositionFromPolar( dDistPart,
                                                        angPart + angNeck );
    if( !see.bChange )
    {
      velArray[i] = VEC_ZERO;
      continue;
    }
    const double dRand3 = drand48( );
    const double dDirChange = see.dMinAC + dRand3 * ( see.dMaxAC - see.dMinAC );
    const double dRand4 = drand48( );
    const double dDistChange = see.dMinDC +
                               dRand4 * ( see.dMaxDC - see.dMinDC );
    VecPosition vel = velocityFromChange( dDistPart, angPart, dDistChange,
                                          dDirChange );
    vel.rotate( angNeck );
    velArray[i] = vel + agentObject.getGlobalVelocity( );
  }
  return true;
}

bool WorldModel::checkParticlesBall( VecPosition posArray[],
                                     VecPosition velArray[], int iLength,
                                     int *iNrParticlesLeft )
{
  *iNrParticlesLeft = 0;
  if( Ball.getTimeLastSeen( ) != timeLastSeeMessage )
    return false;

  const BallSeeBounds see = getBallSeeBounds( *this, Ball, timeLastSeeMessage );
  const DirectionTolerance dirBall( see.angDir, PARTICLE_DIR_RANGE );

  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const VecPosition velAgent = agentObject.getGlobalVelocity( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  int iLeft = 0;
  for( int i = 0; i < iLength; i++ )
  {
    VecPosition posRel = posArray[i] - posAgent;
    posRel.rotate( -angNeck );
    const double r = posRel.getMagnitude( );
    bool bKeep = r >= see.dMinDist && r <= see.dMaxDist &&
                 dirBall.contains( posRel );
    if( bKeep && see.bChange && r > 0 )
    {
      VecPosition velRel = velArray[i] - velAgent;
      velRel.rotate( -angNeck );
      const double x = posRel.getX( ), y = posRel.getY( );
      const double vx = velRel.getX( ), vy = velRel.getY( );
      const double dDistChange = ( vx * x + vy * y ) / r;
      const double dDirChange  = Rad2Deg( ( x * vy - vx * y ) / r ) / r;
      bKeep = dDistChange >= see.dMinDC && dDistChange <= see.dMaxDC &&
              dDirChange >= see.dMinAC && dDirChange <= see.dMaxAC;
    }
    if( bKeep )
    {
      posArray[iLeft] = posArray[i];
      velArray[iLeft] = velArray[i];
      iLeft++;
    }
  }
  *iNrParticlesLeft = iLeft;
  return true;
}

bool WorldModel::updateParticlesBall( VecPosition posArray[],
                                      VecPosition velArray[], int iLength,
                                      double dPower, AngDeg ang )
{
  const double dRand = SS->getBallRand( );
  for( int i = 0; i < iLength; i++ )
  {
    if( dPower > 0.0001 )
    {
      velArray[i] += VecPosition::getVecPositionFromPolar(
        getActualKickPowerRate( ) * dPower,
        VecPosition::normalizeAngle( getAgentGlobalBodyAngle( ) + ang ) );
      if( velArray[i].getMagnitude( ) > SS->getBallSpeedMax( ) )
        velArray[i].setMagnitude( SS->getBallSpeedMax( ) );
    }
    const double dSpeed  = velArray[i].getMagnitude( );
    const double dNoiseY = ( 2 * drand48( ) - 1 ) * dRand * dSpeed;
    const double dNoiseX = ( 2 * drand48( ) - 1 ) * dRand * dSpeed;
    velArray[i] += VecPosition( dNoiseX, dNoiseY );
    posArray[i] += velArray[i];
    velArray[i] *= SS->getBallDecay( );
  }
  return true;
}

bool WorldModel::resampleParticlesBall( VecPosition posArray[],
                                        VecPosition velArray[], int iLength,
                                        int iLeft )
{
  // nothing to copy from without a particle left
  if( iLeft <= 0 || iLeft >= iLength )
    return false;
  for( int i = iLeft; i < iLength; i++ )
  {
    const int j = static_cast<int>( std::trunc( drand48( ) * iLeft ) );
    posArray[i] = posArray[j];
    velArray[i] = velArray[j];
  }
  return true;
}

// ================================================= player identification

ObjectT WorldModel::getMaxRangeUnknownPlayer( ObjectT /*objMin*/,
                                              const char *strMsg )
{
  // the players listed in the rest of the message, in message order
  std::vector<ObjectT> players;
  if( strMsg != nullptr )
  {
    std::vector<char> buf( strMsg, strMsg + strnlen( strMsg, MAX_MSG ) );
    buf.push_back( '\0' );
    char *str = buf.data( );
    // (the see's own reading of these names tells their faults)
    ShownText::OneLineOfFaults namesReadAgain( false );
    while( *str != '\0' )
    {
      if( str[0] == '(' && ( str[1] == 'p' || str[1] == 'P' ) )
      {
        const ObjectT o = SoccerTypes::getObjectFromStr( &str, nullptr,
                                                         strTeamName,
                                                         &namesReadAgain );
        if( SoccerTypes::isPlayer( o ) )
          players.push_back( o );
        if( *str == '\0' )
          break;
      }
      str++;
    }
  }
  Log.log( 459, "list size %d", static_cast<int>( players.size( ) ) );

  ObjectT objMax = ( sideSide == SIDE_LEFT ) ? OBJECT_OPPONENT_11
                                             : OBJECT_TEAMMATE_11;
  for( auto it = players.rbegin( ); it != players.rend( ); ++it )
  {
    const ObjectT o = *it;
    if( SoccerTypes::isKnownPlayer( o ) )
      objMax = o;
    else if( o == OBJECT_OPPONENT_UNKNOWN && SoccerTypes::isTeammate( objMax ) )
      objMax = OBJECT_OPPONENT_11;
    else if( o == OBJECT_TEAMMATE_UNKNOWN && SoccerTypes::isOpponent( objMax ) )
      objMax = OBJECT_TEAMMATE_11;
    // the agent never appears in its own see, so it is skipped
    objMax = getPreviousPlayerIdentity( objMax );
    if( objMax == getAgentObjectType( ) )
      objMax = getPreviousPlayerIdentity( objMax );
    Log.log( 459, "processs %d new obj_max: %d", o, objMax );
  }
  return objMax;
}

// The nearest record that an unnumbered sighting at pos can be: a confident
// player of the possible team(s), not seen in this see and not the agent.
ObjectT WorldModel::findMappingCandidate( const PlayerObject &unknown,
                                          VecPosition pos, Time time,
                                          double *dDist ) const
{
  const ObjectT objType  = unknown.getType( );
  ObjectT       objFound = OBJECT_ILLEGAL;
  *dDist = 1000.0;
  for( int iTeam = 0; iTeam < 2; iTeam++ )
  {
    const bool bTeammates = iTeam == 0;
    if( ( bTeammates && objType == OBJECT_OPPONENT_UNKNOWN ) ||
        ( !bTeammates && objType == OBJECT_TEAMMATE_UNKNOWN ) )
      continue;
    for( int i = 0; i < MAX_TEAMMATES; i++ )
    {
      const ObjectT o = bTeammates ? SoccerTypes::getTeammateObjectFromIndex( i )
                                   : SoccerTypes::getOpponentObjectFromIndex( i );
      const PlayerObject &player = bTeammates ? Teammates[i] : Opponents[i];
      const VecPosition posPlayer = player.getGlobalPosition( );
      if( isConfidenceGood( o ) && player.getTimeLastSeen( ) != time &&
          o != getAgentObjectType( ) )
      {
        const double d = posPlayer.getDistanceTo( pos );
        Log.log( 464, "distance with %d %f (%f,%f)", o, d, posPlayer.getX( ),
                 posPlayer.getY( ) );
        if( d < *dDist )
        {
          *dDist   = d;
          objFound = o;
        }
      }
      else
        Log.log( 464, "not possible: distance with %d (%f,%f) conf %d"
                 "                           last_seen (%d,%d), now (%d,%d)",
                 o, posPlayer.getX( ), posPlayer.getY( ),
                 isConfidenceGood( o ) ? 1 : 0,
                 player.getTimeLastSeen( ).getTime( ),
                 player.getTimeLastSeen( ).getTimeStopped( ), time.getTime( ),
                 time.getTimeStopped( ) );
    }
  }
  return objFound;
}

// The sighting takes the identity and player type of place objPlace and
// becomes its record; false when objPlace is no teammate or opponent.
bool WorldModel::copyIntoPlayerRecord( const PlayerObject &unknown,
                                       ObjectT objPlace )
{
  PlayerObject *place = nullptr;
  const int iIndex = SoccerTypes::getIndex( objPlace );
  if( iIndex < 0 || iIndex >= MAX_TEAMMATES )
    return false;
  if( SoccerTypes::isTeammate( objPlace ) )
    place = &Teammates[iIndex];
  else if( SoccerTypes::isOpponent( objPlace ) )
    place = &Opponents[iIndex];
  if( place == nullptr || objPlace == getAgentObjectType( ) )
    return false;
  PlayerObject record = unknown;
  record.setType( objPlace );
  record.setHeteroPlayerType( place->getHeteroPlayerType( ) );
  *place = record;
  return true;
}

void WorldModel::mapUnknownPlayers( Time time )
{
  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  const int iNr = std::min( iNrUnknownPlayers, (int) MAX_UNKNOWN_PLAYERS );
  for( int i = 0; i < iNr; i++ )
  {
    const PlayerObject &unknown = UnknownPlayers[i];
    const ObjectT objType = unknown.getType( );
    const double  dRelDist = unknown.getRelativeDistance( );
    const VecPosition pos = posAgent + VecPosition::getVecPositionFromPolar(
      dRelDist, VecPosition::normalizeAngle( unknown.getRelativeAngle( ) +
                                             angNeck ) );
    Log.log( 464, "map unknown player: %d %f %f (%f,%f) neck %f", objType,
             dRelDist, unknown.getRelativeAngle( ), pos.getX( ), pos.getY( ),
             angNeck );

    double d = 1000.0;
    const ObjectT objClosest = findMappingCandidate( unknown, pos, time, &d );
    const double dMaxMove = ( objClosest == OBJECT_ILLEGAL )
                            ? 0.0 : getMaxTraveledDistance( objClosest );
    Log.log( 464, "closest obj %d, found %f, max_move %f rel_dist %f type %d",
             objClosest, d, dMaxMove, dRelDist, objType );

    if( objClosest != OBJECT_ILLEGAL && d < PS->getPlayerDistTolerance( ) &&
        d < dMaxMove + 2 )
    {
      copyIntoPlayerRecord( unknown, objClosest );
      if( SoccerTypes::isTeammate( objClosest ) )
        Log.log( 464, "map to known teammate %d (%f,%f) conf %f",
                 SoccerTypes::getIndex( objClosest ) + 1,
                 getGlobalPosition( objClosest ).getX( ),
                 getGlobalPosition( objClosest ).getY( ),
                 getConfidence( objClosest ) );
      else
        Log.log( 464, "map to known opponent %d (time %d)",
                 SoccerTypes::getIndex( objClosest ) + 1, time.getTime( ) );
    }
    else if( objType == OBJECT_TEAMMATE_UNKNOWN )
    {
      const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_TEAMMATES );
      if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
        Log.log( 464, "map to unknown teammate %d", o );
    }
    else if( objType == OBJECT_OPPONENT_UNKNOWN )
    {
      const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS );
      Log.log( 464, "map unkown opponent to %d", o );
      if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
        Log.log( 464, "map to unknown opponent %d", o );
      else
      {
        Log.log( 464, "couldn't find empty spot for unk. opponent" );
        if( Log.isInLogLevel( 464 ) )
          show( OBJECT_SET_PLAYERS, std::cout );
      }
    }
    else if( objType == OBJECT_PLAYER_UNKNOWN )
    {
      // a far player of unknown team only takes a place when it lies well
      // beyond the travel range of the nearest candidate; with no
      // candidate at all it is dropped
      const bool bClose = dRelDist < SS->getVisibleDistance( );
      const bool bFarFromAll = objClosest != OBJECT_ILLEGAL &&
                               d > dMaxMove + 10;
      if( bClose || bFarFromAll )
      {
        const ObjectT o = getFirstEmptySpotInSet( OBJECT_SET_OPPONENTS );
        Log.log( 464, "map unkown player to %d", o );
        if( o != OBJECT_ILLEGAL && copyIntoPlayerRecord( unknown, o ) )
          Log.log( 464, "map to unknown close opponent %d", o );
      }
    }
  }
  Log.log( 464, "end map unknown player" );
  iNrUnknownPlayers = 0;
}

// ========================================================= ghost removal

// The ball that was not seen goes onto the opponent next to it, or is
// forgotten when none stands close enough (in the cone the opponent must
// also be near the agent and unseen itself).
void WorldModel::moveBallOntoCloseOpponent( bool bInCone )
{
  double dDistBall = 0.0;
  const ObjectT objOpp = getClosestInSetTo( OBJECT_SET_OPPONENTS, OBJECT_BALL,
                                            &dDistBall );
  bool bMove = objOpp != OBJECT_ILLEGAL && dDistBall < 2.0;
  if( bMove && bInCone )
    bMove = getGlobalPosition( objOpp ).getDistanceTo(
              agentObject.getGlobalPosition( ) ) < 4.5 &&
            getTimeLastSeen( objOpp ) != timeLastSeeMessage;
  if( bMove )
  {
    Log.log( 556, "ball not seen, but opp close, set ball to that pos" );
    Ball.setGlobalPosition( getGlobalPosition( objOpp ),
                            Ball.getTimeGlobalPosition( ) );
    return;
  }
  const VecPosition posBall = Ball.getGlobalPosition( );
  if( bInCone )
    Log.log( 556, "ball not in cone: set time ball at -1 %f %f",
             posBall.getX( ), posBall.getY( ) );
  else
    Log.log( 556, "ball not in vis. dist: set time ball at -1 %f %f",
             posBall.getX( ), posBall.getY( ) );
  Ball.setTimeLastSeen( Time( -1, 0 ) );
}

void WorldModel::removeOpponentGhost( ObjectT o, AngDeg angCone )
{
  PlayerObject *opp = getPlayerObjectPtrFromType( o );
  if( opp == nullptr )
    return;
  const VecPosition posAgent = agentObject.getGlobalPosition( );
  const AngDeg      angNeck  = agentObject.getGlobalNeckAngle( );
  const AngDeg      angHalf  =
    SoccerTypes::getHalfViewAngleValue( agentObject.getViewAngle( ) );
  const bool   bSeen   = opp->getTimeLastSeen( ) == timeLastSeeMessage;
  const AngDeg angRel  = opp->getRelativeAngle( );
  const Time   timeNow = getCurrentTime( );

  if( std::fabs( angRel ) < angCone && !bSeen && o != getOppGoalieType( ) )
  {
    Log.log( 556, "opponent %d not in cone: (angle %f>%f) see (%d,%d)", o,
             angRel, angCone, timeLastSeeMessage.getTime( ),
             timeLastSeeMessage.getTimeStopped( ) );
    const VecPosition posOpp = opp->getGlobalPosition( );
    AngDeg ang = ( posOpp - posAgent ).getDirection( ) - angNeck;
    if( std::fabs( VecPosition::normalizeAngle( ang ) ) < 10 &&
        timeNow - opp->getTimeGlobalAngles( ) < 4 )
    {
      // towards where it was heading
      const VecPosition posAhead = posOpp +
        VecPosition::getVecPositionFromPolar( 2.0, opp->getGlobalBodyAngle( ) );
      ang = ( posAhead - posAgent ).getDirection( ) - angNeck;
    }
    const AngDeg angNew = VecPosition::normalizeAngle(
      VecPosition::normalizeAngle( ang ) > 0 ? angNeck + angHalf
                                             : angNeck - angHalf );
    if( std::fabs( angRel ) + 20 > angCone )
    {
      const VecPosition posNew = posAgent +
        VecPosition::getVecPositionFromPolar( opp->getRelativeDistance( ),
                                              angNew );
      const double dMove = posNew.getDistanceTo( posOpp );
      if( dMove <= getMaxTraveledDistance( o ) )
      {
        Log.log( 556, "set opp at angle %f", angNew );
        opp->setGlobalPosition( posNew, timeNow );
        updateObjectRelativeFromGlobal( o );
      }
      else
        Log.log( 556, "do not reposition opp too far dist %f", dMove );
    }
    else
    {
      opp->setTimeLastSeen( Time( -1, 0 ) );
      Log.log( 556, "remove opponent not in cone at angle %f %f %f", angRel,
               angCone, angNew );
    }
  }

  if( opp->getRelativeDistance( ) < SS->getVisibleDistance( ) && !bSeen )
  {
    Log.log( 556, "opp %d not felt, place him outside vis. dist", o );
    const VecPosition posNew = posAgent + VecPosition::getVecPositionFromPolar(
      SS->getVisibleDistance( ),
      ( opp->getGlobalPosition( ) - posAgent ).getDirection( ) );
    opp->setGlobalPosition( posNew, timeNow );
    updateObjectRelativeFromGlobal( o );
  }
}

void WorldModel::removeGhosts( )
{
  const AngDeg angCone = CONE_FACTOR *
    SoccerTypes::getHalfViewAngleValue( agentObject.getViewAngle( ) );
  const bool bBallSeen = Ball.getTimeLastSeen( ) == timeLastSeeMessage;

  if( std::fabs( Ball.getRelativeAngle( ) ) < angCone && !bBallSeen )
    moveBallOntoCloseOpponent( true );
  if( Ball.getRelativeDistance( ) < 0.9 * SS->getVisibleDistance( ) &&
      !bBallSeen )
    moveBallOntoCloseOpponent( false );

  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS, -1.0 ) )
    removeOpponentGhost( o, angCone );
  iterateObjectDone( iIndex );

  const ObjectT objAgent = getAgentObjectType( );
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES, -1.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES, -1.0 ) )
  {
    if( o == objAgent ||
        getTimeLastSeen( o ) == timeLastSeeMessage ||
        std::fabs( getRelativeAngle( o ) ) >= angCone )
      continue;
    Log.log( 556, "teammate %d not in cone: (angle %f>%f) see (%d,%d)", o,
             getRelativeAngle( o ), angCone, timeLastSeeMessage.getTime( ),
             timeLastSeeMessage.getTimeStopped( ) );
    setTimeLastSeen( o, Time( -1, 0 ) );
  }
  iterateObjectDone( iIndex );
}

// ================================================ last touch of the ball
//
// Who touched the ball last, from what the model knows: the agent's own
// kicks, tackles and collisions, which it sent or sensed, and a clear
// change of the ball's course between two sightings with a player within
// kicking distance of where the ball was. Also the agent's own kick of an
// own set play and whether it has dashed since: until another player has
// touched the ball it may touch it again only without a dash in between.

namespace
{
  const int    LOG_BALL_TOUCH        = 462;
  // The ball counts as followed when it was last seen with a velocity at
  // most this many cycles before.
  const int    TOUCH_FOLLOW_CYCLES   = 3;
  // What a seen velocity may be off the course without a touch: this much,
  // plus this much per metre of the ball from the agent, plus twice the
  // ball's noise over the way it rolled.
  const double TOUCH_VEL_NOISE       = 0.15;
  const double TOUCH_VEL_NOISE_PER_M = 0.02;
  // What the position of a ball may be off its course, plus
  // TOUCH_POS_NOISE_PER_M per metre of the ball from the agent in each of
  // the two sees.
  const double TOUCH_POS_NOISE       = 1.0;
  const double TOUCH_POS_NOISE_PER_M = 0.05;
  // A player reaches the ball within its kicking distance plus this much,
  // plus this much per metre of the player from the agent (players far
  // away are seen less exactly).
  const double TOUCH_REACH_MARGIN    = 0.3;
  const double TOUCH_REACH_PER_M     = 0.05;
  // A player's body touches the ball within its size and the ball's
  // together; this much more allows for how exactly both are seen.
  const double TOUCH_BODY_MARGIN = 0.1;
  // An opponent counts only when it is nearer than the nearest teammate by
  // this much, plus this much per metre of the ball from the agent: where
  // the positions cannot tell, the teammate is taken.
  const double TOUCH_NEARER_MARGIN   = 0.2;
  const double TOUCH_NEARER_PER_M    = 0.02;
  // What the velocity of the ball after the agent's own kick may be off the
  // model's (the kick's noise).
  const double TOUCH_OWN_KICK_NOISE  = 0.3;
  // The course is followed over at most this many cycles of a ball not
  // seen; it has come to rest long before.
  const int    TOUCH_MAX_COURSE      = 100;
  // A teammate seen tackling faces the way it sent the ball: the change of
  // the ball's velocity points this much off its body at most.
  const double TOUCH_TACKLE_ANGLE    = 45.0;
  // Where a followed ball may have been touched: the start of each step
  // and the seen ball taken back one step.
  const int    MAX_TOUCH_POINTS      = TOUCH_FOLLOW_CYCLES + 1;
  // Within this distance a see shows a player's number and velocity for
  // sure; farther it may leave them out, and the model's velocity is then
  // its own estimate.
  const double TOUCH_SEEN_VELOCITY_DIST = 20.0;

  double getDistanceToPoints( VecPosition pos, const VecPosition posPoints[],
                              int iPoints )
  {
    double dMin = std::numeric_limits<double>::max( );
    for( int i = 0; i < iPoints; i++ )
      dMin = std::min( dMin, pos.getDistanceTo( posPoints[i] ) );
    return dMin;
  }
}

ObjectT WorldModel::getLastBallToucher( ) const
{
  return m_objLastBallToucher;
}

ObjectT WorldModel::getBallToucherBeforeLast( ) const
{
  return m_objBallToucherBefore;
}

int WorldModel::getTimeLastBallTouch( ) const
{
  return m_timeLastBallTouch.getTime( );
}

bool WorldModel::hasAgentKickedLast( ) const
{
  return m_timeAgentKick.getTime( ) >= 0 &&
         m_objLastBallToucher == getAgentObjectType( ) &&
         !( m_timeLastOtherTouch > m_timeAgentKick );
}

bool WorldModel::isAgentSetPlayKicker( ) const
{
  return m_timeSetPlayKick.getTime( ) >= 0;
}

bool WorldModel::hasAgentDashedSinceSetPlayKick( ) const
{
  return isAgentSetPlayKicker( ) && m_bDashedSinceSetPlayKick;
}

bool WorldModel::hasAgentSentSetPlayKick( ) const
{
  return m_setPlayKickSent.isMarked( );
}

void WorldModel::noteDropBall( )
{
  m_setPlayKickSent.noteDropBall( );
}

// The touch the body sense confirms needs the model's ball within kicking
// distance, and a see after the kick was sent may show it just beyond: the
// sent kick itself is what counts here. It counts in the own dead ball that
// holds when it is sent, or in the one the last update decided in when the
// listener has heard no referee decision since.
void WorldModel::noteSentCommandsForSetPlay( const SoccerCommand commands[],
                                             int                 iCommands )
{
  for( int i = 0; i < iCommands; i++ )
    if( commands[i].commandType == CMD_KICK ||
        commands[i].commandType == CMD_TACKLE )
    {
      m_setPlayKickSent.mark( getCurrentTime( ), [this]( PlayModeT pm ) {
        return isOwnDeadBallHeard( pm );
      } );
      return;
    }
}

bool WorldModel::isOwnDeadBallHeard( PlayModeT pm ) const
{
  return pm != PM_ILLEGAL && isDeadBallUs( pm );
}

// A see of the kick's cycle still shows the ball before the kick, so only
// a course seen from a later see on tells of another player.
void WorldModel::noteOtherTouchSinceSentKick( Time timeRef )
{
  const Time timeEnded =
    m_setPlayKickSent.clearIfSentBefore( timeRef, getCurrentTime( ) );
  if( timeEnded.getTime( ) >= 0 )
    Log.log( LOG_BALL_TOUCH,
             "another player touched the ball of the "
             "set-play kick sent in cycle %d",
             timeEnded.getTime( ) );
}

void WorldModel::noteOtherTouchOfSetPlayBall( Time timeRef )
{
  if( isAgentSetPlayKicker( ) )
  {
    Log.log( LOG_BALL_TOUCH, "another player touched the set-play ball" );
    m_timeSetPlayKick = Time( -1, 0 );
  }
  noteOtherTouchSinceSentKick( timeRef );
}

void WorldModel::setBallToucher( ObjectT obj, Time time )
{
  if( obj != m_objLastBallToucher )
  {
    m_objBallToucherBefore = m_objLastBallToucher;
    m_objLastBallToucher   = obj;
  }
  m_timeLastBallTouch      = time;
  m_timeFirstPossibleTouch = time;
  if( obj != getAgentObjectType( ) )
    m_timeLastOtherTouch = time;
  Log.log( LOG_BALL_TOUCH, "ball touched by %d in cycle %d (before: %d)", obj,
           time.getTime( ), m_objBallToucherBefore );
  if( obj != OBJECT_ILLEGAL && obj != getAgentObjectType( ) &&
      isAgentSetPlayKicker( ) )
  {
    Log.log( LOG_BALL_TOUCH, "another player touched the set-play ball" );
    m_timeSetPlayKick = Time( -1, 0 );
  }
}

// The listener sets the play mode at once when the referee is heard, and
// the server calls play on for a set-play kick in the kick's own cycle,
// before the body sense that confirms the kick; an update in between (a
// see of that cycle) already works in play on. So the kick of cycle time
// took an own set play also when an update of that cycle or a later one
// still found the own dead ball.
bool WorldModel::isOwnDeadBallAtKick( Time time ) const
{
  if( m_pmBallTouch != PM_ILLEGAL && isDeadBallUs( m_pmBallTouch ) )
    return true;
  return m_timeDeadBallUs.getTime( ) >= 0 && m_timeDeadBallUs >= time;
}

void WorldModel::setAgentBallTouch( Time time, bool bKick )
{
  m_timeAgentBallTouch = time;
  setBallToucher( getAgentObjectType( ), time );
  // the first kick of the agent in an own set play (the mode it decided in)
  if( bKick && !isAgentSetPlayKicker( ) && isOwnDeadBallAtKick( time ) )
  {
    m_timeSetPlayKick         = time;
    m_bDashedSinceSetPlayKick = false;
    Log.log( LOG_BALL_TOUCH, "own set-play kick in cycle %d",
             time.getTime( ) );
  }
}

// The referee takes a kick and a won tackle for a pass, a collision only
// for a touch.
void WorldModel::setAgentKick( Time time, bool bKick )
{
  setAgentBallTouch( time, bKick );
  m_timeAgentKick = time;
}

bool WorldModel::noteAgentCommandForBallTouch( const SoccerCommand &soc )
{
  switch( soc.commandType )
  {
    case CMD_DASH:
      if( isAgentSetPlayKicker( ) && soc.time > m_timeSetPlayKick )
        m_bDashedSinceSetPlayKick = true;
      return false;
    case CMD_KICK:
      if( getRelativeDistance( OBJECT_BALL ) < getMaximalKickDist( ) )
        setAgentKick( soc.time, true );
      return false;
    case CMD_TACKLE:
      if( !( getProbTackleSucceeds( ) > 0.0 ) )
        return false;
      setAgentKick( soc.time, false );
      return true;
    default:
      return false;
  }
}

void WorldModel::forgetBallTouches( )
{
  m_objLastBallToucher      = OBJECT_ILLEGAL;
  m_objBallToucherBefore    = OBJECT_ILLEGAL;
  m_timeLastBallTouch       = Time( -1, 0 );
  m_timeFirstPossibleTouch  = Time( -1, 0 );
  m_timeAgentKick           = Time( -1, 0 );
  m_timeSetPlayKick         = Time( -1, 0 );
  m_bDashedSinceSetPlayKick = false;
  m_timeDeadBallUs          = Time( -1, 0 );
  m_timeBallTouchCheck      = Time( -1, 0 );
  m_timeTeammateNearBall    = Time( -1, 0 );
  m_timeTeammateAtChange    = Time( -1, 0 );
  m_timeTeammateTouch       = Time( -1, 0 );
  m_timeOpponentNearBall    = Time( -1, 0 );
  m_timeLastOtherTouch      = Time( -1, 0 );
  m_offsideCandidacy.noteDeadBall( );
}

void WorldModel::updateBallTouchForPlayMode( )
{
  // the play mode and the count of referee decisions heard with it, in one
  // step: a decision heard after it is not taken as the update's
  const SetPlayKickSent::PlayModeHeard heard = m_setPlayKickSent.getHeard( );
  const unsigned  iDecisions = heard.iDecisions;
  const PlayModeT pm         = heard.pm;
  // A referee decision (a dead ball, a kick-off, a drop ball) forgets the
  // touches before it. The listener counts every one it hears, so one that
  // has given way to play on before this update took the play mode (a
  // free kick taken at once, a mode the trainer changes twice in one cycle)
  // counts as well.
  if( iDecisions != m_iBallTouchDecisions )
  {
    Log.log( LOG_BALL_TOUCH, "dead ball: ball touches forgotten" );
    forgetBallTouches( );
  }
  m_pmBallTouch        = pm;
  m_iBallTouchDecisions = iDecisions;
  const bool bOwnDeadBall = isOwnDeadBallHeard( pm );
  if( bOwnDeadBall )
  {
    m_timeDeadBallUs = getCurrentTime( );
    noteMissedSetPlayKick( heard );
  }
  m_setPlayKickSent.noteUpdate( iDecisions, bOwnDeadBall );
}

// The referee calls play on in the very step of the set-play kick that
// moves the ball, and the listener hears it before the body sense of the
// next cycle, or at worst one cycle later. So the same own dead ball heard
// two cycles after the kick, with no decision in between, tells of a kick
// that did not reach the ball (the model's ball, seen with noise, lay just
// within kicking distance), and of a tackle that did not win it. The goal
// kick is the exception: its mode holds until the ball has left the penalty
// area, so a kick there changes nothing at once.
void WorldModel::noteMissedSetPlayKick( SetPlayKickSent::PlayModeHeard heard )
{
  const int  iCyclesToPlayOn = 2;
  const Time timeNow         = getCurrentTime( );
  if( isGoalKickUs( heard.pm ) )
    return;
  Time timeKick( -1, 0 );
  if( isAgentSetPlayKicker( ) &&
      timeNow - m_timeSetPlayKick >= iCyclesToPlayOn )
  {
    timeKick                  = m_timeSetPlayKick;
    m_timeSetPlayKick         = Time( -1, 0 );
    m_bDashedSinceSetPlayKick = false;
  }
  const Time timeSent = m_setPlayKickSent.clearIfStillHeard( heard, timeNow,
                                                             iCyclesToPlayOn );
  if( timeKick.getTime( ) < 0 )
    timeKick = timeSent;
  if( timeKick.getTime( ) >= 0 )
    Log.log( LOG_BALL_TOUCH,
             "set-play kick of cycle %d missed the ball: play mode %d holds, "
             "the agent may take the set play again",
             timeKick.getTime( ), heard.pm );
}

void WorldModel::setBallTouchCheckAfterAgentTouch( bool bModelled )
{
  m_posBallTouchCheck  = Ball.getGlobalPosition( );
  m_velBallTouchCheck  = Ball.getGlobalVelocity( );
  m_timeBallTouchCheck = bModelled ? getCurrentTime( ) : Time( -1, 0 );
  m_bBallTouchCheckOwn = true;
}

void WorldModel::updateBallTouchAfterSee( VecPosition posBall,
                                          VecPosition velSeen )
{
  if( !isKnownFinitePosition( posBall ) || !isKnownFinitePosition( velSeen ) )
    return;
  updateBallTouchFromCourse( posBall, velSeen );
  noteTeammatesAtSee( );
}

void WorldModel::noteTeammatesAtSee( )
{
  const Time timeSee = timeLastSeeMessage;
  int        iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES ) )
  {
    const int i = SoccerTypes::getIndex( o );
    if( i < 0 || i >= MAX_TEAMMATES )
      continue;
    TouchSighting &sight = m_sightTeammates[i];
    const VecPosition pos = getGlobalPosition( o );
    // a record no older than this see was made by it
    const bool bInSee = isKnownFinitePosition( pos ) &&
                        getTimeLastSeen( o ) >= timeSee;
    sight.pos         = pos;
    sight.posObserver = getAgentGlobalPosition( );
    sight.time        = bInSee ? timeSee : Time( -1, 0 );
  }
  iterateObjectDone( iIndex );
}

void WorldModel::updateBallTouchFromCourse( VecPosition posBall,
                                            VecPosition velSeen )
{
  const Time        timeSee = timeLastSeeMessage;
  const Time        timeRef = m_timeBallTouchCheck;
  const VecPosition posRef  = m_posBallTouchCheck;
  const VecPosition velRef  = m_velBallTouchCheck;
  const bool        bOwnRef = m_bBallTouchCheckOwn;
  m_posBallTouchCheck  = posBall;
  m_velBallTouchCheck  = velSeen;
  m_timeBallTouchCheck = timeSee;
  m_bBallTouchCheckOwn = false;

  // Only a rolling ball keeps its course; a change that the agent's own
  // touch explains is not looked at.
  const bool bRolling =
    playMode == PM_PLAY_ON || isGoalKickUs( ) || isGoalKickThem( );
  if( !bRolling )
    return;
  if( timeRef.getTime( ) >= 0 && timeSee > timeRef &&
      !( m_timeAgentBallTouch >= timeRef ) )
  {
    const BallCourse course =
      predictBallCourse( posRef, velRef, bOwnRef,
                         std::min( timeSee - timeRef, TOUCH_MAX_COURSE ) );
    if( course.iCycles > TOUCH_FOLLOW_CYCLES )
      noteBallCourseNotFollowed( course, posBall, velSeen, timeRef );
    else
      noteBallCourseChanged( course, posBall, velSeen, timeRef );
  }
  // (after the change this see shows, if any)
  if( SS->getBallDecay( ) > 0.0 )
    updateTeammateNearRollingBall( posBall, velSeen, posRef, timeRef );
}

void WorldModel::updateTeammateNearRollingBall( VecPosition posBall,
                                                VecPosition velSeen,
                                                VecPosition posRef,
                                                Time        timeRef )
{
  // Where the ball lay in the steps since the last see: the ball seen now,
  // taken back one step, and the ball seen last when that is recent. A
  // teammate within reach of the last change of course, or of the ball in
  // the step after it, was judged with that change (both teams in one
  // step, the teammate that may have made it): the ball passing it there
  // is no further sign of its touch, so those places are left out.
  const Time        timeSee = timeLastSeeMessage;
  const bool        bRecent = timeRef.getTime( ) >= 0 && timeSee - timeRef <= 2;
  const VecPosition posSince[] = {
    posBall, posBall - velSeen / SS->getBallDecay( ), posRef };
  const Time        timeSince[] = { timeSee, timeSee - 1, timeRef };
  const bool        bTouched    = m_timeLastBallTouch.getTime( ) >= 0;
  VecPosition       posPassed[3];
  int               iPassed = 0;
  Time              timeFirstPassed = timeSee;
  for( int i = 0; i < ( bRecent ? 3 : 2 ); i++ )
    if( !bTouched || timeSince[i] > m_timeLastBallTouch + 1 )
    {
      posPassed[iPassed++] = posSince[i];
      timeFirstPassed      = std::min( timeFirstPassed, timeSince[i] );
    }
  if( iPassed == 0 || !isTeammateNearBall( posPassed, iPassed ) )
    return;
  Log.log( LOG_BALL_TOUCH, "a teammate stood at the rolling ball" );
  m_timeTeammateNearBall = timeSee - 1;
  if( isTeammateAtBallBody( posPassed, iPassed ) )
  {
    Log.log( LOG_BALL_TOUCH, "a teammate may have touched the rolling ball" );
    m_timeTeammateTouch = timeSee - 1;
  }
  // its touch, had it made one that the course does not show, may have
  // left the agent offside
  if( playMode == PM_PLAY_ON )
    noteUnseenBallTouch( timeFirstPassed.getTime( ), timeSee.getTime( ) );
}

WorldModel::BallCourse WorldModel::predictBallCourse( VecPosition posRef,
                                                      VecPosition velRef,
                                                      bool        bOwnRef,
                                                      int iCycles ) const
{
  static_assert( BallCourse::MAX_POINTS == MAX_TOUCH_POINTS,
                 "a followed course's points and the touch points" );
  const double dDecay = SS->getBallDecay( );
  BallCourse   course;
  course.iCycles  = iCycles;
  course.posStart = posRef;
  course.posEnd   = posRef;
  course.velEnd  = velRef;
  // the model's ball after the agent's own kick: the kick's noise on top
  course.dKickVel = bOwnRef ? TOUCH_OWN_KICK_NOISE : 0.0;
  for( int i = 0; i < iCycles; i++ )
  {
    if( course.iPoints < MAX_TOUCH_POINTS - 1 )
      course.posPoints[course.iPoints++] = course.posEnd;
    course.posEnd   += course.velEnd;
    course.dRolled  += course.velEnd.getMagnitude( );
    course.velEnd   *= dDecay;
    course.dKickPos += course.dKickVel;
    course.dKickVel *= dDecay;
  }
  return course;
}

double WorldModel::getBallCourseVelNoise( const BallCourse &course,
                                          VecPosition posBall ) const
{
  const double dBallDist = getAgentGlobalPosition( ).getDistanceTo( posBall );
  return TOUCH_VEL_NOISE + TOUCH_VEL_NOISE_PER_M * dBallDist +
         2.0 * SS->getBallRand( ) * course.dRolled + course.dKickVel;
}

double WorldModel::getBallCoursePosNoise( const BallCourse &course,
                                          VecPosition posBall ) const
{
  // both sees round the ball's place: the one the course starts from and
  // this one
  const VecPosition posAgent = getAgentGlobalPosition( );
  const double      dSeen    = posAgent.getDistanceTo( posBall ) +
                               posAgent.getDistanceTo( course.posStart );
  return TOUCH_POS_NOISE + TOUCH_POS_NOISE_PER_M * dSeen +
         2.0 * SS->getBallRand( ) * course.dRolled + course.dKickPos;
}

void WorldModel::noteBallCourseNotFollowed( const BallCourse &course,
                                            VecPosition posBall,
                                            VecPosition velSeen,
                                            Time        timeRef )
{
  const double dVelOff = ( velSeen - course.velEnd ).getMagnitude( );
  const double dPosOff = posBall.getDistanceTo( course.posEnd );
  if( dVelOff <= getBallCourseVelNoise( course, posBall ) &&
      dPosOff <= getBallCoursePosNoise( course, posBall ) )
    return;
  Log.log( LOG_BALL_TOUCH,
           "ball course changed while not followed for %d cycles: "
           "velocity off by %.2f, position by %.2f", course.iCycles, dVelOff,
           dPosOff );
  noteUnknownBallToucher( course, posBall, timeRef );
}

void WorldModel::noteBallOffCourse( const BallCourse &course,
                                    VecPosition posBall, Time timeRef )
{
  const double dPosOff = posBall.getDistanceTo( course.posEnd );
  if( dPosOff <= getBallCoursePosNoise( course, posBall ) )
    return;
  Log.log( LOG_BALL_TOUCH,
           "ball seen %.2f m off its course after %d cycles, its velocity "
           "kept", dPosOff, course.iCycles );
  noteUnknownBallToucher( course, posBall, timeRef );
}

void WorldModel::noteUnknownBallToucher( const BallCourse &course,
                                         VecPosition posBall, Time timeRef )
{
  setBallToucher( OBJECT_ILLEGAL, timeLastSeeMessage - 1 );
  m_timeFirstPossibleTouch = timeRef;
  // only the agent's own set-play kick asks who touched it then
  if( !isAgentSetPlayKicker( ) && !hasAgentSentSetPlayKick( ) )
    return;
  // the agent knows its own kicks: away from the ball it was another
  const VecPosition posPath[] = { course.posStart, course.posEnd, posBall };
  if( !isAgentNearBallPath( posPath, 3 ) )
    noteOtherTouchOfSetPlayBall( timeRef );
}

void WorldModel::noteBallCourseChanged( const BallCourse &course,
                                        VecPosition posBall,
                                        VecPosition velSeen, Time timeRef )
{
  const Time        timeSee   = timeLastSeeMessage;
  const VecPosition velChange = velSeen - course.velEnd;
  if( velChange.getMagnitude( ) <= getBallCourseVelNoise( course, posBall ) )
  {
    noteBallSpeedRise( course, posBall, velSeen );
    noteBallOffCourse( course, posBall, timeRef );
    return;
  }
  VecPosition posKick[MAX_TOUCH_POINTS];
  int         iPoints = course.iPoints;
  std::copy( course.posPoints, course.posPoints + iPoints, posKick );
  if( SS->getBallDecay( ) > 0.0 )
    posKick[iPoints++] = posBall - velSeen / SS->getBallDecay( );
  const ObjectT obj = getBallToucherNear( posKick, iPoints );
  Log.log( LOG_BALL_TOUCH,
           "ball course changed: velocity off by %.2f after %d cycles at "
           "%.1f m, player near: %d", velChange.getMagnitude( ),
           course.iCycles, getAgentGlobalPosition( ).getDistanceTo( posBall ),
           obj );
  const TouchPoints points = getTouchPoints( course, posBall, velSeen, timeRef );
  if( obj != OBJECT_ILLEGAL )
  {
    setBallToucher( obj, timeSee - 1 );
    // (made in the first step the points allow, or in one after it)
    m_timeFirstPossibleTouch = points.iPoints > 0 ? points.time[0] : timeRef;
  }
  // A teammate taken for the change with an opponent within reach of the
  // ball too: both teams may have touched it in that step. (Where the
  // opponent stood clearly nearer, a teammate that may have touched it
  // most likely played the opponent's ball a step later.)
  if( SoccerTypes::isTeammate( obj ) &&
      mayOpponentHaveTouched( points, timeSee - 1 ) )
  {
    Log.log( LOG_BALL_TOUCH, "an opponent may have touched it in that step" );
    m_timeOpponentNearBall = timeSee - 1;
  }
  // Unless a teammate was taken for it, a teammate that may have made the
  // change in the same step as the opponent taken for it, or unseen, may
  // have touched it last.
  if( !SoccerTypes::isTeammate( obj ) &&
      mayTeammateHaveTouched( points ) )
  {
    Log.log( LOG_BALL_TOUCH, "a teammate may have touched it in that step" );
    m_timeTeammateNearBall = timeSee - 1;
    m_timeTeammateAtChange = timeSee - 1;
    m_timeTeammateTouch    = timeSee - 1;
    // With the sees one step apart no step came later: a touch by the
    // teammate came in the step of the opponent taken for the change, both
    // teams touching the ball (no back pass), unless the opponent, nearer,
    // let the ball go by, which is far less likely. Two steps apart, a
    // teammate seen within its kick's or tackle's reach of the ball beside
    // the opponent before the change was in a duel with it for the ball,
    // and in a duel both most likely play it in one step; one seen farther
    // off may have reached the opponent's ball a step later.
    if( SoccerTypes::isOpponent( obj ) &&
        ( course.iCycles == 1 ||
          ( course.iCycles == 2 && isTeammateAtBallBeforeChange( points ) ) ) )
    {
      Log.log( LOG_BALL_TOUCH, course.iCycles == 1
                                 ? "in the opponent's step: both teams may "
                                   "have touched it"
                                 : "in a duel at the ball: both teams may "
                                   "have touched it" );
      m_timeOpponentNearBall = timeSee - 1;
    }
  }
  // A change that no known player explains was another player's touch
  // (one seen without team or number, or not seen) unless the agent stood
  // within reach of it.
  const bool bOther = obj != OBJECT_ILLEGAL
                        ? obj != getAgentObjectType( )
                        : !isAgentNearBallPath( posKick, iPoints );
  if( bOther )
    noteOtherTouchOfSetPlayBall( timeRef );
}

ObjectT WorldModel::getBallToucherNear( const VecPosition posKick[],
                                        int iPoints ) const
{
  const VecPosition posAgent = getAgentGlobalPosition( );
  const ObjectT     objAgent = getAgentObjectType( );
  ObjectT objTeammate = OBJECT_ILLEGAL;
  ObjectT objOpponent = OBJECT_ILLEGAL;
  double  dTeammate   = std::numeric_limits<double>::max( );
  double  dOpponent   = std::numeric_limits<double>::max( );
  bool    bAgentNear  = false;
  int     iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS );
       o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS ) )
  {
    const VecPosition pos = getGlobalPosition( o );
    if( !isKnownFinitePosition( pos ) )
      continue;
    const double dDist  = getDistanceToPoints( pos, posKick, iPoints );
    const double dReach = getMaximalKickDist( o ) + TOUCH_REACH_MARGIN +
                          TOUCH_REACH_PER_M * posAgent.getDistanceTo( pos );
    if( dDist > dReach )
      continue;
    // The agent sent no kick or tackle since the see before (else the
    // change is not looked at): another player within reach made it
    // rather than the agent's body.
    if( o == objAgent )
      bAgentNear = true;
    else if( SoccerTypes::isTeammate( o ) && dDist < dTeammate )
    {
      objTeammate = o;
      dTeammate   = dDist;
    }
    else if( SoccerTypes::isOpponent( o ) && dDist < dOpponent )
    {
      objOpponent = o;
      dOpponent   = dDist;
    }
  }
  iterateObjectDone( iIndex );
  const double dMargin =
    TOUCH_NEARER_MARGIN +
    TOUCH_NEARER_PER_M * posAgent.getDistanceTo( posKick[iPoints - 1] );
  if( objTeammate != OBJECT_ILLEGAL && dTeammate <= dOpponent + dMargin )
    return objTeammate;
  if( objOpponent != OBJECT_ILLEGAL )
    return objOpponent;
  return bAgentNear ? objAgent : OBJECT_ILLEGAL;
}

void WorldModel::noteBallSpeedRise( const BallCourse &course,
                                    VecPosition posBall, VecPosition velSeen )
{
  const double dSpeed     = velSeen.getMagnitude( );
  const double dRise      = dSpeed - course.velEnd.getMagnitude( );
  const double dExplained = SeenPosition::getVelocityError(
                              getAgentGlobalPosition( ).getDistanceTo(
                                posBall ),
                              dSpeed, SS->getQuantizeStep( ) ) +
                            2.0 * SS->getBallRand( ) * course.dRolled +
                            course.dKickVel;
  if( !( dRise > dExplained ) || !( m_timeTeammateTouch.getTime( ) >= 0 ) ||
      !( SS->getBallDecay( ) > 0.0 ) )
    return;
  VecPosition posKick[MAX_TOUCH_POINTS];
  int         iPoints = course.iPoints;
  std::copy( course.posPoints, course.posPoints + iPoints, posKick );
  posKick[iPoints++] = posBall - velSeen / SS->getBallDecay( );
  if( !SoccerTypes::isOpponent( getBallToucherNear( posKick, iPoints ) ) ||
      isTeammateNearBall( posKick, iPoints ) )
    return;
  Log.log( LOG_BALL_TOUCH,
           "ball speed rose by %.2f (%.2f explained) next to an opponent: "
           "a kick after the teammate's touch",
           dRise, dExplained );
  m_timeTeammateTouch = Time( -1, 0 );
}

bool WorldModel::isTeammateAtBallBody( const VecPosition posBall[],
                                       int               iPoints ) const
{
  return isTeammateWithinReach( posBall, iPoints, true );
}

bool WorldModel::isTeammateNearBall( const VecPosition posBall[],
                                     int iPoints ) const
{
  return isTeammateWithinReach( posBall, iPoints, false );
}

bool WorldModel::isTeammateWithinReach( const VecPosition posBall[],
                                        int iPoints, bool bBody ) const
{
  const ObjectT     objAgent = getAgentObjectType( );
  const VecPosition posAgent = getAgentGlobalPosition( );
  int               iIndex;
  bool              bNear = false;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES );
       o != OBJECT_ILLEGAL && !bNear;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES ) )
  {
    const VecPosition pos = getGlobalPosition( o );
    if( o == objAgent || !isKnownFinitePosition( pos ) )
      continue;
    const double dReach = bBody ? getPlayerSize( o ) + SS->getBallSize( ) +
                                    TOUCH_BODY_MARGIN
                                : getMaximalKickDist( o ) + TOUCH_REACH_MARGIN +
                                    TOUCH_REACH_PER_M *
                                      posAgent.getDistanceTo( pos );
    bNear = getDistanceToPoints( pos, posBall, iPoints ) <= dReach;
  }
  iterateObjectDone( iIndex );
  return bNear;
}

WorldModel::TouchPoints WorldModel::getTouchPoints( const BallCourse &course,
                                                    VecPosition posBall,
                                                    VecPosition velSeen,
                                                    Time timeRef ) const
{
  const double      dDecay   = SS->getBallDecay( );
  const double      dQuant   = SS->getQuantizeStep( );
  const VecPosition posAgent = getAgentGlobalPosition( );
  const double      dNoise   =
    2.0 * SS->getBallRand( ) * course.dRolled + course.dKickPos;
  const double      dVelError = SeenPosition::getVelocityError(
    posAgent.getDistanceTo( posBall ), velSeen.getMagnitude( ), dQuant );
  TouchPoints points;
  points.velChange = velSeen - course.velEnd;
  points.timeRef   = timeRef;
  if( !( dDecay > 0.0 ) )
    return points;
  // A touch at the start of step i left the ball where the seen ball,
  // taken back along its velocity over the steps since, lay then: a step
  // whose point of the course before is clearly elsewhere saw no touch.
  VecPosition posAfter[BallCourse::MAX_POINTS];
  double      dAfterError[BallCourse::MAX_POINTS] = { };
  VecPosition posBack   = posBall;
  VecPosition velBack   = velSeen;
  double      dBackError = 0.0;
  for( int i = course.iCycles - 1; i >= 0; i-- )
  {
    velBack    /= dDecay;
    posBack    -= velBack;
    dBackError  = dBackError / dDecay + dVelError / dDecay;
    if( i < course.iPoints )
    {
      posAfter[i]    = posBack;
      dAfterError[i] = dBackError;
    }
  }
  // the seen ball taken back one step: where a touch in the last step
  // left it, as the course after tells (the rounding of the seen ball
  // barely differs there)
  const VecPosition posLast   = posBall - velSeen / dDecay;
  const double      dLastError = dNoise + dVelError / dDecay;
  const Time        timeLast   = timeLastSeeMessage - 1;
  const SeenPosition seenBall( posBall, posAgent, dQuant );
  for( int iPass = 0; iPass < 2 && points.iPoints == 0; iPass++ )
    for( int i = 0; i < course.iPoints; i++ )
    {
      const SeenPosition before( course.posPoints[i], posAgent, dQuant,
                                 dNoise );
      const SeenPosition after =
        seenBall.movedBy( posAfter[i] - posBall, dAfterError[i] );
      // (the second pass: seen too roughly to tell, every step)
      if( iPass == 0 && before.getLeastDistanceTo( after ) > 0.0 )
        continue;
      const int n      = points.iPoints++;
      points.pos[n]    = course.posPoints[i];
      points.time[n]   = timeRef + i;
      points.dError[n] = dNoise;
      points.bAlt[n]   = points.time[n] == timeLast;
      points.posAlt[n] = posLast;
      points.dErrorAlt[n] = dLastError;
    }
  return points;
}

bool WorldModel::mayTeammateHaveTouched( const TouchPoints &points ) const
{
  const ObjectT     objAgent = getAgentObjectType( );
  const VecPosition posAgent = getAgentGlobalPosition( );
  const double      dQuant   = SS->getQuantizeStep( );
  const Time        timeSee  = timeLastSeeMessage;
  int               iIndex;
  bool              bMay = false;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES );
       o != OBJECT_ILLEGAL && !bMay;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES ) )
  {
    const VecPosition pos = getGlobalPosition( o );
    const int         iNr = SoccerTypes::getIndex( o );
    if( o == objAgent || !isKnownFinitePosition( pos ) || iNr < 0 ||
        iNr >= MAX_TEAMMATES )
      continue;
    // where the see before the change showed it and where the see after
    // it allows it to have stood then
    const TouchSighting &before  = m_sightTeammates[iNr];
    const bool           bBefore = before.time == points.timeRef;
    const Time timeSeen = std::min( getTimeLastSeen( o ), timeSee );
    const bool bAfter   = timeSeen > points.timeRef;
    for( int i = 0; i < points.iPoints && !bMay; i++ )
    {
      // seen in both: it stood where both allow; seen before only: it
      // stood where it was seen; not in either see: where it was seen
      // last
      const double dRun =
        bAfter ? getPlayerTopSpeed( o ) * ( points.time[i] - points.timeRef )
               : 0.0;
      const bool bMayBefore =
        !bBefore ||
        mayPlayerHaveTouched(
          o, SeenPosition( before.pos, before.posObserver, dQuant, dRun ),
          points, i );
      const bool bMayAfter =
        !bAfter ||
        mayPlayerHaveTouched(
          o, getTeammateBeforeSee( o, points.time[i], timeSeen ), points, i );
      bMay = bBefore || bAfter
               ? bMayBefore && bMayAfter
               : mayPlayerHaveTouched(
                   o, SeenPosition( pos, posAgent, dQuant ), points, i );
    }
  }
  iterateObjectDone( iIndex );
  return bMay;
}

bool WorldModel::isTeammateAtBallBeforeChange(
  const TouchPoints &points ) const
{
  if( points.iPoints == 0 )
    return false;
  const ObjectT objAgent = getAgentObjectType( );
  for( int iNr = 0; iNr < MAX_TEAMMATES; iNr++ )
  {
    const ObjectT o = SoccerTypes::getTeammateObjectFromIndex( iNr );
    const TouchSighting &before = m_sightTeammates[iNr];
    if( o == objAgent || before.time != points.timeRef )
      continue;
    const double dReach =
      std::max( getMaximalKickDist( o ), SS->getTackleDist( ) );
    if( before.pos.getDistanceTo( points.pos[0] ) <= dReach )
      return true;
  }
  return false;
}

double WorldModel::getPlayerTopSpeed( ObjectT o ) const
{
  // where the velocity of the strongest dash levels off with the decay
  const double dDecay = getPlayerDecay( o );
  const double dAccel =
    std::min( SS->getPlayerAccelMax( ), SS->getMaxPower( ) *
                                          getDashPowerRate( o ) *
                                          getEffortMax( o ) );
  const double dSpeedMax = getPlayerSpeedMax( o );
  return dDecay < 1.0 ? std::min( dSpeedMax, dAccel / ( 1.0 - dDecay ) )
                      : dSpeedMax;
}

SeenPosition WorldModel::getTeammateBeforeSee( ObjectT o, Time timeChange,
                                               Time timeSeen ) const
{
  const VecPosition posAgent = getAgentGlobalPosition( );
  const VecPosition pos      = getGlobalPosition( o );
  const double      dQuant   = SS->getQuantizeStep( );
  const int         iSteps   = timeSeen - timeChange;
  if( iSteps <= 0 )
    return SeenPosition( pos, posAgent, dQuant );
  const double dSpeedMax = getPlayerTopSpeed( o );
  const double dDecay    = getPlayerDecay( o );
  const double dDist     = posAgent.getDistanceTo( pos );
  if( !( dDecay > 0.0 ) || dDist > TOUCH_SEEN_VELOCITY_DIST )
    return SeenPosition( pos, posAgent, dQuant, dSpeedMax * iSteps );
  // the seen velocity is the last step's run after the player's decay
  const VecPosition vel = getGlobalVelocity( o );
  const double dVelError =
    SeenPosition::getVelocityError( dDist, vel.getMagnitude( ), dQuant );
  return SeenPosition( pos, posAgent, dQuant )
    .movedBy( -vel / dDecay, dVelError / dDecay + dSpeedMax * ( iSteps - 1 ) );
}

bool WorldModel::mayOpponentHaveTouched( const TouchPoints &points,
                                         Time timeChange ) const
{
  const VecPosition posAgent = getAgentGlobalPosition( );
  int  iIndex;
  bool bMay = false;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_OPPONENTS );
       o != OBJECT_ILLEGAL && !bMay;
       o = iterateObjectNext( iIndex, OBJECT_SET_OPPONENTS ) )
  {
    const VecPosition pos = getGlobalPosition( o );
    if( !isKnownFinitePosition( pos ) )
      continue;
    const int iSteps =
      std::abs( getTimeLastSeen( o ).getTime( ) - timeChange.getTime( ) );
    const SeenPosition posPlayer( pos, posAgent, SS->getQuantizeStep( ),
                                  getPlayerTopSpeed( o ) * iSteps );
    for( int i = 0; i < points.iPoints && !bMay; i++ )
      bMay = mayPlayerHaveTouched( o, posPlayer, points, i );
  }
  iterateObjectDone( iIndex );
  return bMay;
}

bool WorldModel::mayPlayerHaveTouched( ObjectT o,
                                       const SeenPosition &posPlayer,
                                       const TouchPoints &points,
                                       int i ) const
{
  // both estimates of where the ball was hold the true place
  const SeenPosition posBall( points.pos[i], getAgentGlobalPosition( ),
                              SS->getQuantizeStep( ), points.dError[i] );
  if( !mayPlayerHaveTouchedAt( o, posPlayer, points, posBall ) )
    return false;
  return !points.bAlt[i] ||
         mayPlayerHaveTouchedAt(
           o, posPlayer, points,
           SeenPosition( points.posAlt[i], getAgentGlobalPosition( ),
                         SS->getQuantizeStep( ), points.dErrorAlt[i] ) );
}

bool WorldModel::mayPlayerHaveTouchedAt( ObjectT o,
                                         const SeenPosition &posPlayer,
                                         const TouchPoints  &points,
                                         const SeenPosition &posBall ) const
{
  if( posPlayer.getLeastDistanceTo( posBall ) <= getMaximalKickDist( o ) )
    return true;
  return mayHaveTackledSince( o, points.timeRef, points.velChange ) &&
         isInTackleAreaAlong( posPlayer, points.velChange, posBall );
}

bool WorldModel::mayHaveTackledSince( ObjectT o, Time timeRef,
                                      VecPosition velChange ) const
{
  // A see shows a player that tackled within tackle_cycles with the tackle
  // mark, and the player cannot turn until that time is over. Every form
  // that names the player's team shows the mark, with or without its
  // number; one seen without its team ("(p) d dir") tells nothing.
  const Time timeSee = timeLastSeeMessage;
  if( getTimeLastSeen( o ) != timeSee || !isTackleMarkShown( o ) ||
      timeSee - timeRef > SS->getTackleCycles( ) )
    return true;
  if( getTackleExpires( o ) == 0 )
    return false;
  if( getTimeGlobalAngles( o ) != timeSee )
    return true;
  const AngDeg angOff = VecPosition::normalizeAngle(
    velChange.getDirection( ) - getGlobalBodyAngle( o ) );
  return std::fabs( angOff ) <= TOUCH_TACKLE_ANGLE;
}

bool WorldModel::isInTackleAreaAlong( const SeenPosition &posPlayer,
                                      VecPosition         velChange,
                                      const SeenPosition &posBall ) const
{
  const double dChange = velChange.getMagnitude( );
  if( !( dChange > 0.0 ) )
    return false;
  const VecPosition dirKick = velChange / dChange;
  const VecPosition dirAcross( -dirKick.getY( ), dirKick.getX( ) );
  const double dAlongMin  = posPlayer.getLeastAlong( posBall, dirKick );
  const double dAlongMax  = posPlayer.getMostAlong( posBall, dirKick );
  const double dAcrossMin = posPlayer.getLeastAlong( posBall, dirAcross );
  const double dAcrossMax = posPlayer.getMostAlong( posBall, dirAcross );
  const double dAcross =
    dAcrossMin <= 0.0 && dAcrossMax >= 0.0
      ? 0.0 : std::min( std::fabs( dAcrossMin ), std::fabs( dAcrossMax ) );
  return dAlongMax >= -SS->getTackleBackDist( ) &&
         dAlongMin <= SS->getTackleDist( ) &&
         dAcross <= SS->getTackleWidth( );
}

bool WorldModel::isTeammateNearBallSinceLastTouch( ) const
{
  return m_timeTeammateNearBall.getTime( ) >= 0 &&
         m_timeTeammateNearBall >= m_timeLastOtherTouch;
}

bool WorldModel::mayTeammateHaveTouchedSinceLastTouch( ) const
{
  return m_timeTeammateTouch.getTime( ) >= 0 &&
         m_timeTeammateTouch >= m_timeLastOtherTouch;
}

bool WorldModel::wasOpponentNearBallAtLastChange( ) const
{
  return m_timeOpponentNearBall.getTime( ) >= 0 &&
         m_timeOpponentNearBall >= m_timeLastOtherTouch &&
         m_timeOpponentNearBall >= m_timeTeammateAtChange;
}

bool WorldModel::isAgentNearBallPath( const VecPosition posKick[],
                                      int iPoints ) const
{
  return getDistanceToPoints( getAgentGlobalPosition( ), posKick, iPoints ) <=
         getMaximalKickDist( ) + TOUCH_REACH_MARGIN;
}

// ==================================================== teammate messages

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
  // The oldest ball message still taken: one cycle older, the confidence
  // it is given (1 - age / 100 - 0.01) is none.
  const int    BALL_MESSAGE_MAX_AGE = 98;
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
#ifdef KVO_COACH
  // the coach decodes the first message of its store
  std::string strMsg;
  int         iCycle = UnknownTime;
  {
    std::lock_guard<std::mutex> lock( mutex_newInfo );
    if( m_iMessageSender.empty( ) || m_iCycleInMsg.empty( ) )
      return false;
    const int iSender = m_iMessageSender.front( );
    if( iSender < 1 || iSender > MAX_TEAMMATES )
      return false;
    strMsg = m_strPlayerMsg[iSender - 1];
    iCycle = m_iCycleInMsg.front( );
  }
  return decodePlayerMessage( strMsg.c_str( ), iCycle );
#else
  return decodePlayerMessage( m_strPlayerMsg, m_iCycleInMsg );
#endif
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
  // The listener lets through messages at most two cycles old by the
  // hear's own cycle; against the model's cycle one can still be from the
  // future or from long ago when the two disagree.
  if( iAge < 0 || iAge > BALL_MESSAGE_MAX_AGE )
  {
    Log.log( 600, "ball message dropped, now %d, diff %d",
             getCurrentCycle( ), iAge );
    return;
  }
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

  // a ball in play rolling otherwise than the model's was touched unseen
  if( playMode == PM_PLAY_ON && iLastSeen != -1 &&
      dVelDiff > BALL_VEL_TOLERANCE )
    noteUnseenBallTouch( iLastSeen, getCurrentCycle( ) - iAge - 1 );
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
