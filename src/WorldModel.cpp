/*
 * Holds the agent's picture of the match: records for players, ball, flags and lines, message
 * times, play mode and command counters. An object identifier goes through the goalkeeper aliases
 * and the pointer lookups to a record, or to a null pointer that the accessors turn into an
 * unknown marker. Confidence at the current time then decides which records the set iteration, the
 * goalkeeper search and the dumps use. The later part writes the same data as console dumps, log
 * lines and draw records, mirrored by multipliers that setSide chooses. The settings object has to
 * be valid already during construction, which reads the maximum stamina from it.
 */
#include "WorldModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
  // Draw colour of each uniform number 1 to 11.
  const char *const PLAYER_COLORS[WorldModel::MAX_TEAMMATES] =
  {
    "ffb0b0", "ffb000", "00b000", "00ffff", "ff00ff", "ffff00",
    "ffffff", "0000ff", "00ff00", "ff0000", "aaaaaa"
  };

  // Answer of getTimeSinceLastCatch when no catch was recorded.
  const int NO_CATCH_CYCLES = 1000;

  // The markers of the accessors by identifier.
  const VecPosition UNKNOWN_POSITION( UnknownDoubleValue, UnknownDoubleValue );
  // Two markers are in use for an object without a record. The times of positions and velocities
  // answer cycle -20; the times of last seeing, angles, arm and change of information answer cycle
  // -1. A caller's test has to match the accessor it used.
  const Time        UNKNOWN_TIME( UnknownTime, 0 );
  const Time        NEVER_TIME( -1, 0 );

  // Copies at most iMax characters of str into strDest, fills the rest of
  // the iMax + 1 bytes with zeros; a null str gives an empty text.
  void copyBounded( char *strDest, const char *str, std::size_t iMax )
  {
    // Clearing iMax + 1 bytes leaves a terminator even when str fills all iMax characters:
    // "abcdef" with iMax 3 becomes "abc". The clearing comes before the copy, so str must not
    // point into strDest.
    std::memset( strDest, 0, iMax + 1 );
    if( str != nullptr )
      std::memcpy( strDest, str, strnlen( str, iMax ) );
  }
}

// ====================================================== construction

WorldModel::WorldModel( ServerSettings *ss, PlayerSettings *ps,
                        Formations *fs ) :
  SS( ss ),
  PS( ps ),
  formations( fs ),
  timeLastSeeMessage( -1, 0 ),
  timeLastRecvSeeMessage( Time( -1, 0 ) ),
  timeLastSenseMessage( -1, 0 ),
  timeLastRecvSenseMessage( Time( -1, 0 ) ),
  timeTakenSeeMessage( -1, 0 ),
  timeTakenSenseMessage( -1, 0 ),
  timeLastHearMessage( -1, 0 ),
  timeLastSeeUpdate( -1, 0 ),
  timeLastSenseUpdate( -1, 0 ),
  timeLastSayUpdate( -1, 0 ),
  bNewInfo( false ),
  timeLastCatch( -1, 0 ),
  timeLastRefMessage( -1, 0 ),
  strTeamName( ),
  iPlayerNumber( 0 ),
  sideSide( SIDE_ILLEGAL ),
  playMode( PM_BEFORE_KICK_OFF ),
  iGoalDiff( 0 ),
  agentObject( 4000.0 ),
  iNrUnknownPlayers( 0 ),
  performedCommands( ),
  iCommandCounters( ),
  timeCheckBall( -1, 0 ),
  bsCheckBall( BS_ILLEGAL ),
  m_bRecvThink( false ),
  m_bInitRefused( false ),
  m_bAdmissionError( false ),
  m_bInitAnswered( false ),
  m_strPlayerMsg( ),
#ifndef KVO_COACH
  m_iCycleInMsg( UnknownTime ),
  m_timePlayerMsg( -1, 0 ),
  m_iMessageSender( 0 ),
#else
  m_iCycleInMsg( ),
  m_timePlayerMsg( -1, 0 ),
  m_iMessageSender( ),
#endif
  m_strCommunicate( ),
#ifdef KVO_COACH
  iConfidenceBallCycle( 0 ),
  iConfidenceBall( 0 ),
  iConfidenceFastestToMe( 0 ),
  dStaminaAverage( 0 ),
  dStaminaCurrent( 0 ),
  dVelAverage( 0 ),
  iStaminaCycles( 0 ),
#endif
  m_objFocus( OBJECT_ILLEGAL ),
  m_dCommOffsideX( UnknownDoubleValue ),
  m_timeCommOffsideX( -1, 0 ),
  m_bPerformedKick( false ),
  m_changeViewCommand( CMD_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue,
                       UnknownDoubleValue ),
  m_sidePenalty( SIDE_ILLEGAL ),
#ifndef KVO_COACH
  m_bShouldSwitchAngle( false ),
#endif
  m_bWasCollision( false ),
  m_timeLastCollision( -1, 0 ),
#ifdef KVO_COACH
  lastDecideZOREL( DT_NONE ),
  iLastJRXDribbleCycle( -1 ),
  iLastDecideZORELCycle( -1 ),
#endif
  iNrHoles( 0 ),
  iNrOpponentsSeen( 0 ),
  iNrTeammatesSeen( 0 ),
  strLastSeeMessage( ),
  strLastSenseMessage( ),
  strLastHearMessage( ),
  m_colorPlayers( ),
  m_iMultX( 1 ),
  m_iMultY( -1 )
{
  initObjectTypes( );
  // No side is known yet, so setSide takes its else branch and the multipliers become -1 and 1,
  // replacing the 1 and -1 of the initializer list.
  setSide( SIDE_ILLEGAL );
  setPlayMode( PM_BEFORE_KICK_OFF );
  agentObject.setStamina( Stamina( SS->getStaminaMax( ), 1.0, 1.0 ) );
  initCommandEntries( );
  // Replaces the -1 of the initializer list. timeLastSeeMessage stays at (-1, 0), so the two times
  // differ and isLastMessageSee answers false before any message has been handled.
  timeLastSenseMessage = Time( 0, 1 );
  initColors( );
  for( Feature &feature : m_features )
  {
    feature.setTimeSee( UNKNOWN_TIME );
    feature.setTimeSense( UNKNOWN_TIME );
  }
}

WorldModel::~WorldModel( ) = default;

// A player's place in its array fixes its identity: entry i gets the type that belongs to index i,
// and getPlayerObjectPtrFromType relies on this when it turns a type back into an index. The agent
// has a record of its own outside Teammates, without an identity until setAgentObjectType is
// called.
void WorldModel::initObjectTypes( )
{
  for( int i = 0; i < MAX_TEAMMATES; i++ )
    Teammates[i].setType( SoccerTypes::getTeammateObjectFromIndex( i ) );
  for( int i = 0; i < MAX_OPPONENTS; i++ )
    Opponents[i].setType( SoccerTypes::getOpponentObjectFromIndex( i ) );
  for( PlayerObject &player : UnknownPlayers )
    player.setType( OBJECT_ILLEGAL );
  for( FixedObject &flag : Flags )
    flag.setType( OBJECT_ILLEGAL );
  for( FixedObject &line : Lines )
    line.setType( OBJECT_ILLEGAL );
  agentObject.setType( OBJECT_ILLEGAL );
  Ball.setType( OBJECT_BALL );
}

void WorldModel::initCommandEntries( )
{
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    // The arguments start as unknown, then the type is overwritten with the entry's own index, so
    // the entry for a command is found by using its CommandT as the index.
    queuedCommands[i] = SoccerCommand( CMD_ILLEGAL, UnknownDoubleValue,
                                       UnknownDoubleValue,
                                       UnknownDoubleValue );
    queuedCommands[i].commandType = static_cast<CommandT>( i );
    performedCommands[i] = false;
    iCommandCounters[i]  = 0;
  }
}

void WorldModel::initColors( )
{
  for( int i = 0; i < MAX_TEAMMATES; i++ )
    copyBounded( m_colorPlayers[i], PLAYER_COLORS[i], MAX_COLOR - 1 );
}

// ======================================================= object table

ObjectT WorldModel::resolveGoalieAlias( ObjectT o ) const
{
  // An alias is resolved anew at each call, from the confidence and positions of that moment. The
  // same alias can therefore name another player later, or become OBJECT_ILLEGAL when no
  // goalkeeper is recognised; the lookups then give a null pointer.
  if( o == OBJECT_OPPONENT_GOALIE )
    return getOppGoalieType( );
  if( o == OBJECT_TEAMMATE_GOALIE )
    return getOwnGoalieType( );
  return o;
}

const PlayerObject *WorldModel::getPlayerObjectPtrFromType( ObjectT o ) const
{
  o = resolveGoalieAlias( o );
  if( !SoccerTypes::isKnownPlayer( o ) )
    return nullptr;
  // The agent's data live in agentObject, not in the Teammates entry with the same identifier.
  // This test has to come before the lookup by index, or callers would read and change that other
  // entry.
  if( o == agentObject.getType( ) )
    return &agentObject;

  int iIndex = SoccerTypes::getIndex( o );
  if( iIndex < 0 || iIndex >= MAX_TEAMMATES )
    return nullptr;
  return SoccerTypes::isTeammate( o ) ? &Teammates[iIndex]
                                      : &Opponents[iIndex];
}

// Delegates to the const version so that both pick the same record by the same rules. Casting
// const away is sound because this overload is called on a model that is not const.
PlayerObject *WorldModel::getPlayerObjectPtrFromType( ObjectT o )
{
  const WorldModel *self = this;
  return const_cast<PlayerObject *>( self->getPlayerObjectPtrFromType( o ) );
}

// Flags and lines do not move: they fall through to the player lookup, which answers with a null
// pointer. The velocity accessors therefore give the unknown marker for them.
const DynamicObject *WorldModel::getDynamicObjectPtrFromType( ObjectT o ) const
{
  if( SoccerTypes::isBall( o ) )
    return &Ball;
  return getPlayerObjectPtrFromType( o );
}

// Tries flags, then lines, then ball and players. Flags and lines have index ranges of their own,
// each checked before the array is touched, so an index out of range ends as a null pointer and
// not as a read outside the array.
const Object *WorldModel::getObjectPtrFromType( ObjectT o ) const
{
  if( SoccerTypes::isFlag( o ) )
  {
    int iIndex = SoccerTypes::getIndex( o );
    return ( iIndex >= 0 && iIndex < MAX_FLAGS ) ? &Flags[iIndex] : nullptr;
  }
  if( SoccerTypes::isLine( o ) )
  {
    int iIndex = SoccerTypes::getIndex( o );
    return ( iIndex >= 0 && iIndex < MAX_LINES ) ? &Lines[iIndex] : nullptr;
  }
  return getDynamicObjectPtrFromType( o );
}

Object *WorldModel::getObjectPtrFromType( ObjectT o )
{
  const WorldModel *self = this;
  return const_cast<Object *>( self->getObjectPtrFromType( o ) );
}

// ================================================ times and game state

Time WorldModel::getCurrentTime( ) const
{
  // Sense messages drive the clock of an agent with a uniform number. With number 0, the value set
  // at construction, the last see message received is the clock instead, so setPlayerNumber also
  // switches the time by which confidence is measured.
  if( iPlayerNumber != 0 )
    return timeLastRecvSenseMessage;
  return getTimeLastSeeGlobalMessage( );
}

int WorldModel::getCurrentCycle( ) const
{
  return getCurrentTime( ).getTime( );
}

bool WorldModel::isTimeStopped( ) const
{
  return getCurrentTime( ).isStopped( );
}

// Compares the times the two messages carry, not their order of arrival: true means that the last
// see belongs to the same moment as the last sense.
bool WorldModel::isLastMessageSee( ) const
{
  return timeLastSeeMessage == timeLastSenseMessage;
}

Time WorldModel::getTimeLastSeeMessage( ) const
{
  return timeLastSeeMessage;
}

Time WorldModel::getTimeLastRecvSeeMessage( ) const
{
  return timeLastRecvSeeMessage;
}

// Reads the same field as getTimeLastRecvSeeMessage; global see messages have no separate time
// here.
Time WorldModel::getTimeLastSeeGlobalMessage( ) const
{
  return timeLastRecvSeeMessage;
}

Time WorldModel::getTimeLastSenseMessage( ) const
{
  return timeLastSenseMessage;
}

Time WorldModel::getTimeLastRecvSenseMessage( ) const
{
  return timeLastRecvSenseMessage;
}

Time WorldModel::getTimeLastHearMessage( ) const
{
  return timeLastHearMessage;
}

bool WorldModel::setTimeLastHearMessage( Time time )
{
  timeLastHearMessage = time;
  return true;
}

bool WorldModel::setTimeLastCatch( Time time )
{
  timeLastCatch = time;
  return true;
}

int WorldModel::getTimeSinceLastCatch( ) const
{
  // Cycle -1 means that no catch was recorded. Subtracting it would give a small number early in
  // the match, which would look like a recent catch; 1000 reads as long ago.
  if( timeLastCatch.getTime( ) == -1 )
    return NO_CATCH_CYCLES;
  return timeLastSenseMessage - timeLastCatch;
}

// Counts from the agent's catch command, while getTimeSinceLastCatch counts from the recorded
// catch, which an own goal kick also sets. The fallback for no command is the same 1000 cycles.
int WorldModel::getTimeSinceCatchCommand( ) const
{
  if( m_timeCatchCommand.getTime( ) < 0 )
    return NO_CATCH_CYCLES;
  return timeLastSenseMessage - m_timeCatchCommand;
}

bool WorldModel::setTimeLastRefereeMessage( Time time )
{
  timeLastRefMessage = time;
  return true;
}

Time WorldModel::getTimeLastRefereeMessage( ) const
{
  return timeLastRefMessage;
}

int WorldModel::getPlayerNumber( ) const
{
  return iPlayerNumber;
}

bool WorldModel::setPlayerNumber( int i )
{
  iPlayerNumber = i;
  return true;
}

const char *WorldModel::getTeamName( ) const
{
  return strTeamName;
}

bool WorldModel::setTeamName( const char *str )
{
  // One less than MAX_TEAM_NAME leaves room for the terminator that copyBounded adds; a longer
  // name is cut.
  copyBounded( strTeamName, str, MAX_TEAM_NAME - 1 );
  return true;
}

SideT WorldModel::getSide( ) const
{
  return sideSide;
}

// Also chooses the multipliers that getDrawPosition applies. The left side draws (10, 5) at (10,
// -5), the right side at (-10, 5); an unknown side draws like the right one. Set the side before
// the play mode, because setPlayMode compares a goal kick with the side stored at that moment.
bool WorldModel::setSide( SideT s )
{
  sideSide = s;
  if( s == SIDE_LEFT )
  {
    m_iMultX = 1;
    m_iMultY = -1;
  }
  else
  {
    m_iMultX = -1;
    m_iMultY = 1;
  }
  return true;
}

PlayModeT WorldModel::getPlayMode( ) const
{
  return playMode;
}

bool WorldModel::setPlayMode( PlayModeT pm )
{
  // a new referee decision (a dead ball of either side, a kick-off) ends
  // what an own set-play kick sent before forbids, in the same step that
  // stores the play mode by which the send path judges a kick
  m_setPlayKickSent.notePlayModeHeard( pm );
  playMode = pm;
  // A goal kick for the own side counts as a catch, so getTimeSinceLastCatch starts again from the
  // last sense message. While the side is still SIDE_ILLEGAL neither comparison holds and the
  // catch time stays as it was.
  bool bOwnGoalKick = ( pm == PM_GOAL_KICK_LEFT  && sideSide == SIDE_LEFT ) ||
                      ( pm == PM_GOAL_KICK_RIGHT && sideSide == SIDE_RIGHT );
  if( bOwnGoalKick )
    timeLastCatch = timeLastSenseMessage;
  return true;
}

int WorldModel::getGoalDiff( ) const
{
  return iGoalDiff;
}

int WorldModel::addOneToGoalDiff( )
{
  return ++iGoalDiff;
}

int WorldModel::subtractOneFromGoalDiff( )
{
  return --iGoalDiff;
}

// ================================================= command bookkeeping

namespace
{
  // Guards the arrays of counters and flags: a value outside 0 to CMD_MAX_COMMANDS - 1 is turned
  // away before it becomes an index.
  bool isCommandIndex( CommandT c )
  {
    return c >= 0 && c < CMD_MAX_COMMANDS;
  }
}

int WorldModel::getNrOfCommands( CommandT c ) const
{
  if( !isCommandIndex( c ) )
    return UnknownIntValue;
  return iCommandCounters[c];
}

bool WorldModel::setNrOfCommands( CommandT c, int i )
{
  if( !isCommandIndex( c ) )
    return false;
  // A changed count is taken as proof that the command was performed: from 12 to 13 sets the flag,
  // 13 again clears it. The comparison has to come before the new count is stored, and a second
  // call with the same count would clear a flag just set.
  performedCommands[c] = ( i != iCommandCounters[c] );
  iCommandCounters[c]  = i;
  return true;
}

bool WorldModel::isQueuedActionPerformed( ) const
{
  // Looks at commands stamped with exactly the time before the last sense message, whose counters
  // should show them by now. One such command without its flag gives false; when none was queued
  // for that time the answer is true.
  Time timePrevious = timeLastSenseMessage - 1;
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
    if( queuedCommands[i].time == timePrevious && !performedCommands[i] )
      return false;
  return true;
}

Time WorldModel::getTimeCheckBall( ) const
{
  return timeCheckBall;
}

bool WorldModel::setTimeCheckBall( Time time )
{
  timeCheckBall = time;
  return true;
}

BallStatusT WorldModel::getCheckBallStatus( ) const
{
  return bsCheckBall;
}

bool WorldModel::setCheckBallStatus( BallStatusT bs )
{
  bsCheckBall = bs;
  return true;
}

bool WorldModel::getRecvThink( ) const
{
  return m_bRecvThink;
}

ObjectT WorldModel::getObjectFocus( ) const
{
  return m_objFocus;
}

bool WorldModel::setObjectFocus( ObjectT obj )
{
  m_objFocus = obj;
  return true;
}

SoccerCommand WorldModel::getChangeViewCommand( ) const
{
  return m_changeViewCommand;
}

bool WorldModel::setChangeViewCommand( SoccerCommand soc )
{
  m_changeViewCommand = soc;
  return true;
}

bool WorldModel::isInitRefused( ) const
{
  return m_bInitRefused;
}

void WorldModel::setInitRefused( bool b )
{
  m_bInitRefused = b;
}

bool WorldModel::isAdmissionErrorHeard( ) const
{
  return m_bAdmissionError;
}

void WorldModel::noteAdmissionError( )
{
  m_bAdmissionError = true;
}

bool WorldModel::isInitAnswered( ) const
{
  // Pairs with the release store in setInitAnswered: a thread that reads true here also sees
  // everything the other thread wrote before it set the flag.
  return m_bInitAnswered.load( std::memory_order_acquire );
}

void WorldModel::setInitAnswered( )
{
  // Call this after the data that belongs to the answer has been stored. Writes made later are not
  // covered by the release order, and a reader that sees the flag might miss them.
  m_bInitAnswered.store( true, std::memory_order_release );
}

SideT WorldModel::getSidePenalty( ) const
{
  return m_sidePenalty;
}

bool WorldModel::setSidePenalty( SideT side )
{
  m_sidePenalty = side;
  return true;
}

const char *WorldModel::getCommunicationString( ) const
{
  return m_strCommunicate;
}

bool WorldModel::setCommunicationString( const char *str )
{
  // Up to MAX_SAY_MSG characters are kept, so the array needs one byte more than that for the
  // terminator; setTeamName instead passes its limit less one.
  copyBounded( m_strCommunicate, str, MAX_SAY_MSG );
  return true;
}

bool WorldModel::setSubstitutedOpp( ObjectT obj )
{
  m_setSubstitutedOpp.insert( obj );
  return true;
}

// Taking an opponent also removes it from the set, so each call gives the next one and a caller
// can repeat it until OBJECT_ILLEGAL says that the set is empty. Calling it just to look would
// lose an entry.
ObjectT WorldModel::getSubstitutedOpp( )
{
  if( m_setSubstitutedOpp.empty( ) )
    return OBJECT_ILLEGAL;
  ObjectT obj = *m_setSubstitutedOpp.begin( );
  m_setSubstitutedOpp.erase( m_setSubstitutedOpp.begin( ) );
  return obj;
}

bool WorldModel::isFullStateOn( SideT side ) const
{
  // SIDE_ILLEGAL as the argument stands for the own side. When that is not known either, both
  // tests below fail and the answer is false.
  if( side == SIDE_ILLEGAL )
    side = sideSide;
  if( side == SIDE_LEFT )
    return SS->getFullStateLeft( );
  if( side == SIDE_RIGHT )
    return SS->getFullStateRight( );
  return false;
}

// =============================================================== agent

ObjectT WorldModel::getAgentObjectType( ) const
{
  return agentObject.getType( );
}

// This also redirects the lookups: from now on the given identifier leads to agentObject, and
// isConfidenceGood leaves it out of the loops over Teammates.
bool WorldModel::setAgentObjectType( ObjectT o )
{
  return agentObject.setType( o );
}

int WorldModel::getAgentIndex( ) const
{
  return SoccerTypes::getIndex( getAgentObjectType( ) );
}

AngDeg WorldModel::getAgentBodyAngleRelToNeck( ) const
{
  return agentObject.getBodyAngleRelToNeck( );
}

AngDeg WorldModel::getAgentGlobalNeckAngle( ) const
{
  return agentObject.getGlobalNeckAngle( );
}

AngDeg WorldModel::getAgentGlobalBodyAngle( ) const
{
  return agentObject.getGlobalBodyAngle( );
}

Stamina WorldModel::getAgentStamina( ) const
{
  return agentObject.getStamina( );
}

double WorldModel::getAgentEffort( ) const
{
  return agentObject.getStamina( ).getEffort( );
}

TiredNessT WorldModel::getAgentTiredNess( ) const
{
  return agentObject.getStamina( ).getTiredNess( SS->getRecoverDecThr( ),
                                                 SS->getStaminaMax( ) );
}

VecPosition WorldModel::getAgentGlobalVelocity( ) const
{
  return agentObject.getGlobalVelocity( );
}

double WorldModel::getAgentSpeed( ) const
{
  return agentObject.getSpeed( );
}

VecPosition WorldModel::getAgentGlobalPosition( ) const
{
  return agentObject.getGlobalPosition( );
}

ViewAngleT WorldModel::getAgentViewAngle( ) const
{
  return agentObject.getViewAngle( );
}

bool WorldModel::setAgentViewAngle( ViewAngleT va )
{
  return agentObject.setViewAngle( va );
}

ViewQualityT WorldModel::getAgentViewQuality( ) const
{
  return agentObject.getViewQuality( );
}

bool WorldModel::setAgentViewQuality( ViewQualityT vq )
{
  return agentObject.setViewQuality( vq );
}

bool WorldModel::getAgentArmMovable( ) const
{
  return agentObject.getArmMovable( );
}

VecPosition WorldModel::getAgentArmPosition( ) const
{
  return agentObject.getGlobalArmPosition( );
}

int WorldModel::getAgentArmExpires( ) const
{
  return agentObject.getArmExpires( );
}

double WorldModel::getAgentViewFrequency( ViewAngleT va,
                                          ViewQualityT vq ) const
{
  // The illegal values ask for the agent's present view angle and quality, each replaced on its
  // own, so a caller can try another angle with the present quality.
  if( va == VA_ILLEGAL )
    va = getAgentViewAngle( );
  if( vq == VQ_ILLEGAL )
    vq = getAgentViewQuality( );

  // The result is the product of two factors: a narrow view of low quality gives 0.5 * 0.5 = 0.25,
  // a wide one of high quality 2.0 * 1.0 = 2.0. A value outside the listed cases leaves its
  // factor, and so the result, at 0.
  double dAngleFactor = 0.0;
  if( va == VA_NARROW )
    dAngleFactor = 0.5;
  else if( va == VA_NORMAL )
    dAngleFactor = 1.0;
  else if( va == VA_WIDE )
    dAngleFactor = 2.0;

  double dQualityFactor = 0.0;
  if( vq == VQ_HIGH )
    dQualityFactor = 1.0;
  else if( vq == VQ_LOW )
    dQualityFactor = 0.5;

  return dAngleFactor * dQualityFactor;
}

// ================================================================ ball

VecPosition WorldModel::getBallPos( ) const
{
  return getGlobalPosition( OBJECT_BALL );
}

double WorldModel::getBallSpeed( ) const
{
  return Ball.getGlobalVelocity( ).getMagnitude( );
}

AngDeg WorldModel::getBallDirection( ) const
{
  return Ball.getGlobalVelocity( ).getDirection( );
}

// ============================================== objects by identifier

VecPosition WorldModel::getGlobalPosition( ObjectT o ) const
{
  // A flag's position follows from the field layout, the own side and the goal width, so it is
  // known even when the flag was not seen. The stored record is not consulted for it, unlike in
  // getRelativePosition.
  if( SoccerTypes::isFlag( o ) )
    return SoccerTypes::getGlobalPositionFlag( o, sideSide,
                                               SS->getGoalWidth( ) );
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getGlobalPosition( ) : UNKNOWN_POSITION;
}

Time WorldModel::getTimeGlobalPosition( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getTimeGlobalPosition( ) : UNKNOWN_TIME;
}

VecPosition WorldModel::getGlobalVelocity( ObjectT o ) const
{
  const DynamicObject *object = getDynamicObjectPtrFromType( o );
  return object ? object->getGlobalVelocity( ) : UNKNOWN_POSITION;
}

Time WorldModel::getTimeGlobalVelocity( ObjectT o ) const
{
  const DynamicObject *object = getDynamicObjectPtrFromType( o );
  return object ? object->getTimeGlobalVelocity( ) : UNKNOWN_TIME;
}

double WorldModel::getRelativeDistance( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getRelativeDistance( ) : UnknownDoubleValue;
}

VecPosition WorldModel::getRelativePosition( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getRelativePosition( ) : UNKNOWN_POSITION;
}

AngDeg WorldModel::getRelativeAngle( ObjectT o, bool bWithBody ) const
{
  const Object *object = getObjectPtrFromType( o );
  // Return the marker before the arithmetic: normalizing -1000 would turn it into an ordinary
  // angle that a caller could not recognise as unknown.
  if( object == nullptr )
    return UnknownAngleValue;

  // The stored angle is relative to the neck. Subtracting the body's angle relative to the neck
  // makes it relative to the body: an object at 30 degrees with the body at -20 lies at 50. The
  // difference can leave the range of a normal angle, hence the normalization.
  AngDeg ang = object->getRelativeAngle( );
  if( bWithBody )
    ang -= getAgentBodyAngleRelToNeck( );
  return VecPosition::normalizeAngle( ang );
}

AngDeg WorldModel::getGlobalBodyAngle( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getGlobalBodyAngle( ) : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalNeckAngle( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getGlobalNeckAngle( ) : UnknownAngleValue;
}

Time WorldModel::getTimeGlobalAngles( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getTimeGlobalAngles( ) : NEVER_TIME;
}

AngDeg WorldModel::getGlobalBodyAngleLastSee( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getGlobalBodyAngleLastSee( ) : UnknownAngleValue;
}

AngDeg WorldModel::getGlobalAngle( ObjectT o ) const
{
  // Lines have a fixed direction that follows from the layout and the own side; for other objects
  // there is no such angle, and the marker is returned.
  if( SoccerTypes::isLine( o ) )
    return SoccerTypes::getGlobalAngleLine( o, sideSide );
  return UnknownAngleValue;
}

double WorldModel::getConfidence( ObjectT o ) const
{
  // Confidence is judged at the current time and not at that of the last update, so the answer can
  // change when a new message moves the clock although the record did not change. Without a record
  // it is 0.
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getConfidence( getCurrentTime( ) ) : 0.0;
}

bool WorldModel::isKnownPlayer( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getIsKnownPlayer( ) : false;
}

Time WorldModel::getTimeLastSeen( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getTimeLastSeen( ) : NEVER_TIME;
}

Time WorldModel::getTimeChangeInformation( ObjectT o ) const
{
  const DynamicObject *object = getDynamicObjectPtrFromType( o );
  return object ? object->getTimeChangeInformation( ) : NEVER_TIME;
}

VecPosition WorldModel::getGlobalPositionLastSee( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getGlobalPositionLastSee( ) : UNKNOWN_POSITION;
}

Time WorldModel::getTimeGlobalPositionLastSee( ObjectT o ) const
{
  const Object *object = getObjectPtrFromType( o );
  return object ? object->getTimeGlobalPosDerivedFromSee( ) : UNKNOWN_TIME;
}

VecPosition WorldModel::getGlobalVelocityLastSee( ObjectT o ) const
{
  const DynamicObject *object = getDynamicObjectPtrFromType( o );
  return object ? object->getGlobalVelocityLastSee( ) : UNKNOWN_POSITION;
}

AngDeg WorldModel::getGlobalArmDirection( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getGlobalArm( ) : UnknownAngleValue;
}

Time WorldModel::getTimeGlobalArmDirection( ObjectT o ) const
{
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getTimeGlobalArm( ) : NEVER_TIME;
}

int WorldModel::getHeteroPlayerType( ObjectT o ) const
{
  // Without a record the player counts as the server's default type.
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->getHeteroPlayerType( ) : 0;
}

int WorldModel::getTackleExpires( ObjectT o ) const
{
  // Tested before the alias is resolved. A goalkeeper alias that finds nobody also becomes
  // OBJECT_ILLEGAL; it must not be taken for the agent, and ends at the null record below with 0.
  if( o == OBJECT_ILLEGAL )
    return agentObject.getTackleExpires( );
  o = resolveGoalieAlias( o );
  // The first half matters while the agent has no identity yet: its type is then OBJECT_ILLEGAL
  // too, and an unresolved alias would match it.
  if( o != OBJECT_ILLEGAL && o == getAgentObjectType( ) )
    return agentObject.getTackleExpires( );

  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr || player->getTimeTackle( ).getTime( ) == -1 )
    return 0;                   // never seen tackling

  // Counts down from the cycle in which the tackle was seen. If a tackle lasts 10 cycles and was
  // seen 4 cycles ago, 6 are left; after 12 cycles the difference is -2 and the answer is 0.
  int iCycles = getCurrentTime( ) - player->getTimeTackle( );
  int iLeft   = SS->getTackleCycles( ) - iCycles;
  return iLeft > 0 ? iLeft : 0;
}

bool WorldModel::setIsKnownPlayer( ObjectT o, bool isKnownPlayer )
{
  PlayerObject *player = getPlayerObjectPtrFromType( o );
  return player ? player->setIsKnownPlayer( isKnownPlayer ) : false;
}

bool WorldModel::setTimeLastSeen( ObjectT o, Time time )
{
  Object *object = getObjectPtrFromType( o );
  return object ? object->setTimeLastSeen( time ) : false;
}

// ========================================================= goalkeepers

bool WorldModel::isConfidenceGood( ObjectT o ) const
{
  // The comparison is strict, while the set iteration accepts a confidence equal to its limit. The
  // agent's own type is excluded here, so the loops over Teammates skip the entry that agentObject
  // stands in for.
  return getConfidence( o ) > PS->getPlayerConfThr( ) &&
         o != getAgentObjectType( );
}

ObjectT WorldModel::getOppGoalieType( ) const
{
  // The last opponent seen flagged as goalkeeper, for the whole run.
  static ObjectT objCachedGoalie = OBJECT_ILLEGAL;

  // The remembered goalkeeper is the answer as long as its record is still trusted and its
  // identity known. Otherwise the search below runs, but the memory stays, so the same player is
  // found at once when seen again.
  if( objCachedGoalie != OBJECT_ILLEGAL &&
      isConfidenceGood( objCachedGoalie ) && isKnownPlayer( objCachedGoalie ) )
    return objCachedGoalie;

  // Besides looking for a flagged goalkeeper, the loop remembers the opponent with the largest x,
  // the one nearest to its own goal line. The start value of -100 lies beyond the field, so the
  // first trusted opponent on it replaces it.
  ObjectT objDeepest = OBJECT_ILLEGAL;
  double  dX = -100.0;
  double  dY = UnknownDoubleValue;
  for( const PlayerObject &opponent : Opponents )
  {
    ObjectT o = opponent.getType( );
    // The record's own type is passed, not the goalkeeper alias: an alias would lead through
    // getConfidence and resolveGoalieAlias back into this method.
    if( !isConfidenceGood( o ) )
      continue;
    if( opponent.getIsGoalie( ) )
    {
      objCachedGoalie = o;
      return o;
    }
    VecPosition pos = opponent.getGlobalPosition( );
    if( pos.getX( ) > dX )
    {
      dX = pos.getX( );
      dY = pos.getY( );
      objDeepest = o;
    }
  }

  // Without a flagged goalkeeper the deepest opponent is judged by its place. Number 1 needs x
  // above 40; another player needs x above 46.5 and a place between the posts. With a goal width
  // of 14, opponent 7 at (48, 2) is accepted and at (48, 9) is not. Such a guess is not
  // remembered, so it is made afresh at the next call.
  if( objDeepest == OBJECT_OPPONENT_1 && dX > 40.0 )
    return objDeepest;
  if( objDeepest != OBJECT_ILLEGAL && dX > 46.5 &&
      std::fabs( dY ) < SS->getGoalWidth( ) / 2.0 )
    return objDeepest;
  return OBJECT_ILLEGAL;
}

// The mirror image of getOppGoalieType: the deepest teammate has the smallest x, and the limits
// are -40 and -46.5. Nothing is remembered between calls, and the agent itself is no candidate,
// because isConfidenceGood rejects its type.
ObjectT WorldModel::getOwnGoalieType( ) const
{
  ObjectT objDeepest = OBJECT_ILLEGAL;
  double  dX = 100.0;
  double  dY = UnknownDoubleValue;
  for( const PlayerObject &teammate : Teammates )
  {
    ObjectT o = teammate.getType( );
    if( !isConfidenceGood( o ) )
      continue;
    if( teammate.getIsGoalie( ) )
      return o;
    VecPosition pos = teammate.getGlobalPosition( );
    if( pos.getX( ) < dX )
    {
      dX = pos.getX( );
      dY = pos.getY( );
      objDeepest = o;
    }
  }

  if( objDeepest == OBJECT_TEAMMATE_1 && dX < -40.0 )
    return objDeepest;
  if( objDeepest != OBJECT_ILLEGAL && dX < -46.5 &&
      std::fabs( dY ) < SS->getGoalWidth( ) / 2.0 )
    return objDeepest;
  return OBJECT_ILLEGAL;
}

// ================================================= iteration over sets

namespace
{
  // The members of each object set in the order of their identifiers,
  // built once, and for each identifier i the place in that order of the
  // first member that is i or after it. The goalkeeper that
  // OBJECT_SET_TEAMMATES_NO_GOALIE leaves out is only known at run time:
  // its members are all teammates.
  class ObjectSetMembers
  {
    ObjectT m_members[OBJECT_SET_ILLEGAL][OBJECT_MAX_OBJECTS];
    int     m_iCount[OBJECT_SET_ILLEGAL];
    int     m_iFirstFrom[OBJECT_SET_ILLEGAL][OBJECT_MAX_OBJECTS + 1];

  public:
    ObjectSetMembers( )
    {
      // For a set with the members 3, 5 and 8, the first-from entries for 4 and 5 are both 1, the
      // place of member 5; the entry for 6 is 2. The entry is written before the membership test,
      // so a member's own identifier leads to its own place.
      for( int g = 0; g < OBJECT_SET_ILLEGAL; g++ )
      {
        m_iCount[g] = 0;
        for( int i = 0; i < OBJECT_MAX_OBJECTS; i++ )
        {
          m_iFirstFrom[g][i] = m_iCount[g];
          const ObjectT o = static_cast<ObjectT>( i );
          // The ball is given where a goalkeeper could be named, so no teammate is left out of the
          // table; iterateObjectNext skips the goalkeeper during the walk.
          if( SoccerTypes::isInSet( o, static_cast<ObjectSetT>( g ),
                                    OBJECT_BALL ) )
            m_members[g][m_iCount[g]++] = o;
        }
        // One entry past the last identifier holds the number of members. A forward walk that
        // starts there ends at once, and a backward walk starts at the last member.
        m_iFirstFrom[g][OBJECT_MAX_OBJECTS] = m_iCount[g];
      }
    }

    static bool isSet( ObjectSetT g )
    {
      return static_cast<int>( g ) >= 0 &&
             static_cast<int>( g ) < OBJECT_SET_ILLEGAL;
    }
    ObjectT getMember( ObjectSetT g, int iPlace ) const
    {
      return m_members[g][iPlace];
    }
    int     getCount( ObjectSetT g ) const { return m_iCount[g]; }
    // The place of the first member whose identifier is at least i
    // (0 <= i <= OBJECT_MAX_OBJECTS).
    int     getFirstFrom( ObjectSetT g, int i ) const
    {
      return m_iFirstFrom[g][i];
    }
  };

  const ObjectSetMembers &getObjectSetMembers( )
  {
    // Built at the first call and not at program start, so it does not depend on the order in
    // which other static objects are initialized. The language makes this first construction
    // happen once, even with several threads.
    static const ObjectSetMembers members;
    return members;
  }
}

bool WorldModel::isObjectInIteration( ObjectT o, double dConf ) const
{
  // Confidence is measured at the current time, so an object from the last see can already be
  // below 1.0. The second test still admits it when the caller asks for exactly 1.0.
  if( getConfidence( o ) >= dConf )
    return true;
  // Seen in the last see processed; before the first see nothing is.
  return dConf == 1.0 && timeLastSeeMessage.getTime( ) != -1 &&
         getTimeLastSeen( o ) == timeLastSeeMessage;
}

// The usual loop calls this once, then iterateObjectNext with the same set, confidence and
// direction until OBJECT_ILLEGAL, then iterateObjectDone. The position is held in the caller's
// iIndex alone, so loops with separate indexes can be nested.
ObjectT WorldModel::iterateObjectStart( int &iIndex, ObjectSetT g,
                                        double dConf, bool bForward ) const
{
  iIndex = -1;
  return iterateObjectNext( iIndex, g, dConf, bForward );
}

ObjectT WorldModel::iterateObjectNext( int &iIndex, ObjectSetT g,
                                       double dConf, bool bForward ) const
{
  // The goalkeeper is worked out at each step, and just for the set that leaves him out. The start
  // value serves merely to give the variable a value, as bNoGoalie keeps it from being compared
  // for other sets.
  ObjectT objGoalie = OBJECT_TEAMMATE_1;
  if( g == OBJECT_SET_TEAMMATES_NO_GOALIE )
    objGoalie = getOwnGoalieType( );

  // A negative index means the start in either direction: before the first identifier going
  // forward, one past the last going backward. That is why iterateObjectDone, which sets -1, makes
  // an index ready for reuse.
  if( iIndex < 0 )
    iIndex = bForward ? -1 : OBJECT_MAX_OBJECTS;

  bool bPlayerSet = g == OBJECT_SET_TEAMMATES || g == OBJECT_SET_OPPONENTS ||
                    g == OBJECT_SET_PLAYERS;
  // -1.0 asks for the configured player threshold, but just for the three sets named here; for
  // other sets -1.0 itself remains the limit.
  if( dConf == -1.0 && bPlayerSet )
    dConf = PS->getPlayerConfThr( );

  if( !ObjectSetMembers::isSet( g ) )
    return OBJECT_ILLEGAL;
  const ObjectSetMembers &members = getObjectSetMembers( );
  const bool bNoGoalie = g == OBJECT_SET_TEAMMATES_NO_GOALIE;
  // From the member after iIndex on (forward) or before it (backward);
  // iIndex is the identifier of the object returned last.
  if( bForward )
  {
    // With the members 3, 5 and 8 and iIndex at 5, iFrom is 6 and the walk goes on at place 2,
    // member 8. The limit keeps iFrom at most OBJECT_MAX_OBJECTS, the last entry of the table.
    const int iFrom = std::min( iIndex, OBJECT_MAX_OBJECTS - 1 ) + 1;
    for( int i = members.getFirstFrom( g, iFrom ); i < members.getCount( g );
         i++ )
    {
      const ObjectT o = members.getMember( g, i );
      if( ( !bNoGoalie || o != objGoalie ) && isObjectInIteration( o, dConf ) )
      {
        iIndex = o;
        return o;
      }
    }
  }
  else
  {
    // The first member at or after iIndex is looked up and the walk starts one place before it.
    // With the members 3, 5 and 8 and iIndex at 8, that is place 2 - 1 = 1, member 5; at the first
    // member the start is -1 and the loop does not run.
    const int iBefore = std::min( iIndex, (int) OBJECT_MAX_OBJECTS );
    for( int i = members.getFirstFrom( g, iBefore ) - 1; i >= 0; i-- )
    {
      const ObjectT o = members.getMember( g, i );
      if( ( !bNoGoalie || o != objGoalie ) && isObjectInIteration( o, dConf ) )
      {
        iIndex = o;
        return o;
      }
    }
  }
  // iIndex still holds the last object returned, so another call goes on from there and does not
  // start again.
  return OBJECT_ILLEGAL;
}

void WorldModel::iterateObjectDone( int &iIndex ) const
{
  iIndex = -1;
}

// ============================= dumps, object log lines and draw records

#include "Logger.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace
{
  // Colours of the draw records: the two teams as drawn by the left side
  // (the right side exchanges them), the ball, and an agent without a
  // uniform number (the coach).
  const char *const COLOR_TEAM_LEFT  = "ffff00";
  const char *const COLOR_TEAM_RIGHT = "0000ff";
  const char *const COLOR_BALL       = "ff0000";
  const char *const COLOR_NO_NUMBER  = "000000";

  // The object log line: a value that is not shown, the cycle without a
  // line, and the distance up to which objects are shown.
  const double NOT_SHOWN_VALUE     = -10.0;
  const int    CYCLE_WITHOUT_LOG   = 3000;
  const double MAX_LOGGED_DISTANCE = 20.0;

  // The predicted roll of the ball: cycles drawn.
  const int BALL_ROLL_CYCLES = 20;

  // The coordination line: the agent's rank among the teammates closest to
  // the ball, and its largest distance to it.
  const int    COORD_RANK_MIN = 2;
  const int    COORD_RANK_MAX = 4;
  const double COORD_MAX_DIST = 20.0;

  // A text of the vocabulary, or "" where it has none.
  const char *textOrEmpty( const char *str )
  {
    return str != nullptr ? str : "";
  }

  // Appends the printf-formatted text to str, whatever its length.
  void appendFormat( std::string &str, const char *strFormat, ... )
    KVO_PRINTF_FORMAT( 2, 3 );

  void appendFormat( std::string &str, const char *strFormat, ... )
  {
    char    buf[ 256 ];
    va_list ap;
    va_start( ap, strFormat );
    va_list apCopy;
    // vsnprintf uses up its argument list, so the copy for a possible second pass has to be taken
    // before the first one.
    va_copy( apCopy, ap );
    const int iLength = std::vsnprintf( buf, sizeof( buf ), strFormat, ap );
    va_end( ap );
    // vsnprintf returns the length the whole text needs, without the terminator. 255 characters
    // still fit the buffer; from 256 on the text was cut and is formatted again. A negative result
    // means an error, and then nothing is appended.
    if( iLength >= static_cast<int>( sizeof( buf ) ) )
    {
      // One character more than the text makes room for the terminator that vsnprintf writes; the
      // resize afterwards takes it off, so no zero byte ends up inside str.
      std::string strLong( static_cast<std::size_t>( iLength ) + 1, '\0' );
      std::vsnprintf( &strLong[ 0 ], strLong.size( ), strFormat, apCopy );
      strLong.resize( static_cast<std::size_t>( iLength ) );
      str += strLong;
    }
    else if( iLength > 0 )
      str.append( buf, static_cast<std::size_t>( iLength ) );
    va_end( apCopy );
  }

  // " %12.6f %12.6f" with pos when bShow, else the not-shown marker twice.
  void appendPair( std::string &str, bool bShow, VecPosition pos )
  {
    if( !bShow )
      pos = VecPosition( NOT_SHOWN_VALUE, NOT_SHOWN_VALUE );
    appendFormat( str, " %12.6f %12.6f", pos.getX( ), pos.getY( ) );
  }
}

// ------------------------------------------------------ console dumps

void WorldModel::show( std::ostream &os ) const
{
  os << "Worldmodel (" << getCurrentTime( ) << ")\n"
     << "========================\n";
  os << "Teamname: " << getTeamName( ) << "\n";
  if( Ball.getTimeLastSeen( ).getTime( ) != -1 )
    Ball.show( os );

  os << "Teammates: " << "\n";
  // The agent's own type fails this test, so it does not appear among the teammates; its record is
  // printed further down.
  for( const PlayerObject &teammate : Teammates )
    if( isConfidenceGood( teammate.getType( ) ) )
      teammate.show( getTeamName( ), os );
  os << "Opponents: " << "\n";
  for( const PlayerObject &opponent : Opponents )
    if( isConfidenceGood( opponent.getType( ) ) )
      opponent.show( "Team_R", os );

  os << "Agent: " << "\n";
  agentObject.show( getTeamName( ), os );

  os << "General Info: " << "\n";
  os << "side: " << textOrEmpty( SoccerTypes::getSideStr( sideSide ) )
     << "\n";
  os << "kicks: "     << getNrOfCommands( CMD_KICK )     << "\n";
  os << "turns: "     << getNrOfCommands( CMD_TURN )     << "\n";
  os << "dashes: "    << getNrOfCommands( CMD_DASH )     << "\n";
  os << "turnnecks: " << getNrOfCommands( CMD_TURNNECK ) << "\n";
  os << "says: "      << getNrOfCommands( CMD_SAY )      << "\n";
  os << "playmode: "
     << textOrEmpty( SoccerTypes::getPlayModeStr( playMode ) ) << "\n";
  os << "====================================" << "\n";
}

void WorldModel::show( ObjectSetT set, std::ostream &os ) const
{
  int iIndex;
  // The threshold is passed explicitly, so it applies to every set, also to those for which
  // iterateObjectNext would not replace its -1.0.
  const double dConfThr = PS->getPlayerConfThr( );
  for( ObjectT o = iterateObjectStart( iIndex, set, dConfThr );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, set, dConfThr ) )
    show( o, os );
  iterateObjectDone( iIndex );
  os << "\n";
}

void WorldModel::show( ObjectT o, std::ostream &os ) const
{
  const Object *object = getObjectPtrFromType( o );
  if( object == nullptr )
    return;
  // The record found is asked for its type, not o: for a goalkeeper alias the test below then sees
  // the player it resolved to. An object that is no player goes to the general show.
  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr )
    object->show( os );
  else if( SoccerTypes::isTeammate( player->getType( ) ) )
    player->show( getTeamName( ), os );
  else
    player->show( "Opponent", os );
}

void WorldModel::showQueuedCommands( std::ostream &os ) const
{
  os << "Commands in queue:\n";
  for( const SoccerCommand &soc : queuedCommands )
    if( soc.commandType != CMD_ILLEGAL )
      soc.show( os );
}

// ----------------------------------------------------- object log line

void WorldModel::logObjectInformation( int iLogLevel, ObjectT obj ) const
{
  if( getCurrentCycle( ) == CYCLE_WITHOUT_LOG )
    return;

  const Time   timeNow  = getCurrentTime( );
  const double dConfThr = PS->getPlayerConfThr( );
  // Velocities are judged by their time and not by a confidence of their own, so the threshold is
  // turned into a time that a velocity must be newer than.
  const Time   timeConf = getTimeFromConfidence( dConfThr );
  std::string  str;

  appendFormat( str, "(%4d,%3d) ", timeNow.getTime( ),
                timeNow.getTimeStopped( ) );
  // These six columns are missing when no object is given, so a reader of the line has to know
  // which form was asked for. The columns of the ball and the players follow in both forms.
  if( obj != OBJECT_ILLEGAL )
  {
    const VecPosition pos = getGlobalPosition( obj );
    const VecPosition vel = getGlobalVelocity( obj );
    appendFormat( str, "%12.6f %12.6f %12.6f %12.6f %12.6f %12.6f",
                  pos.getX( ), pos.getY( ), vel.getX( ), vel.getY( ),
                  getGlobalBodyAngle( obj ), getGlobalNeckAngle( obj ) );
  }

  const bool bBallNear =
    getRelativeDistance( OBJECT_BALL ) < MAX_LOGGED_DISTANCE;
  appendPair( str, getConfidence( OBJECT_BALL ) > dConfThr && bBallNear,
              getGlobalPosition( OBJECT_BALL ) );
  appendPair( str, getTimeGlobalVelocity( OBJECT_BALL ) > timeConf &&
                   bBallNear,
              getGlobalVelocity( OBJECT_BALL ) );
  appendFormat( str, " %12.6f", getConfidence( OBJECT_BALL ) );

  int iIndex;
  // The limit is 0.0 and not the player threshold, so a player whose data are too old to show
  // still gets its group of columns, filled with -10. Whether its values appear is decided for
  // position and velocity separately.
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_PLAYERS, 0.0 );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_PLAYERS, 0.0 ) )
  {
    // Teammates are numbered 1 to 11 and opponents from 12 on: an opponent with index 4 becomes 4
    // + 1 + 11 = 16.
    const int  iNr    = SoccerTypes::getIndex( o ) + 1 +
                        ( SoccerTypes::isTeammate( o ) ? 0 : MAX_TEAMMATES );
    const bool bNear  = getRelativeDistance( o ) < MAX_LOGGED_DISTANCE &&
                        isKnownPlayer( o );
    const bool bPos   = getConfidence( o ) > dConfThr && bNear;
    const bool bVel   = getTimeGlobalVelocity( o ) > timeConf && bNear;
    appendFormat( str, " %d", iNr );
    appendPair( str, bPos, getGlobalPosition( o ) );
    appendPair( str, bVel, getGlobalVelocity( o ) );
    appendFormat( str, " %12.6f",
                  bPos || bVel ? getConfidence( o ) : NOT_SHOWN_VALUE );
  }
  iterateObjectDone( iIndex );

  // The text goes in as an argument and not as the format, so a percent sign in it would do no
  // harm.
  Log.log( iLogLevel, "%s", str.c_str( ) );
}

// -------------------------------------------------------- draw records

bool WorldModel::isQuietDrawCycle( ) const
{
  // The first factor is widened before the multiplication, so the product is formed in 64 bits and
  // large settings do not overflow an int.
  const long long iPeriod =
    static_cast<long long>( SS->getHalfTime( ) ) * SS->getSimulatorStep( );
  const int iCycle = getCurrentCycle( );
  // A product of zero would make the remainder below a division by zero; cycle 0 is then the one
  // quiet cycle.
  if( iPeriod == 0 )
    return iCycle == 0;
  return iCycle % iPeriod == 0;
}

VecPosition WorldModel::getDrawPosition( VecPosition pos ) const
{
  return VecPosition( pos.getX( ) * m_iMultX, pos.getY( ) * m_iMultY );
}

const char *WorldModel::getDrawColor( ) const
{
  // Number 1 uses entry 0. Without this test the coach's number 0 would read the entry before the
  // array.
  if( iPlayerNumber < 1 || iPlayerNumber > MAX_TEAMMATES )
    return COLOR_NO_NUMBER;
  return m_colorPlayers[ iPlayerNumber - 1 ];
}

void WorldModel::logCircle( int iLogLevel, VecPosition pos, double dRadius,
                            bool bAll ) const
{
  if( isQuietDrawCycle( ) )
    return;
  // Just the position is mirrored; the radius is a length and stays positive for either side.
  const VecPosition posDraw = getDrawPosition( pos );
  LogDraw.log( iLogLevel, "%s_2D_ CIRCLE col=%s (%1.2f,%1.2f,%f) ;",
               bAll ? "all" : "", getDrawColor( ), posDraw.getX( ),
               posDraw.getY( ), dRadius );
}

void WorldModel::logLine( int iLogLevel, VecPosition pos1, VecPosition pos2,
                          bool bAll ) const
{
  if( isQuietDrawCycle( ) )
    return;
  const VecPosition posDraw1 = getDrawPosition( pos1 );
  const VecPosition posDraw2 = getDrawPosition( pos2 );
  LogDraw.log( iLogLevel, "%s_2D_ LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f) ;",
               bAll ? "all" : "", getDrawColor( ), posDraw1.getX( ),
               posDraw1.getY( ), posDraw2.getX( ), posDraw2.getY( ) );
}

void WorldModel::logDrawInfo( int iLogLevel ) const
{
  if( isQuietDrawCycle( ) )
    return;

  // The own team gets the left colours when it plays left and the right ones otherwise, so both
  // teams' agents draw a given player in the same colour. An unknown side counts as right, as it
  // does for the multipliers.
  const bool  bLeft     = sideSide == SIDE_LEFT;
  const char *strColOwn = bLeft ? COLOR_TEAM_LEFT : COLOR_TEAM_RIGHT;
  const char *strColOpp = bLeft ? COLOR_TEAM_RIGHT : COLOR_TEAM_LEFT;

  // Appends a circle for each member of set; the number of circles.
  auto appendCircles = [this]( std::string &str, ObjectSetT set )
  {
    int iCount = 0;
    int iIndex;
    for( ObjectT o = iterateObjectStart( iIndex, set );
         o != OBJECT_ILLEGAL; o = iterateObjectNext( iIndex, set ) )
    {
      const VecPosition pos = getDrawPosition( getGlobalPosition( o ) );
      appendFormat( str, "(%1.2f,%1.2f,1.3) ", pos.getX( ), pos.getY( ) );
      iCount++;
    }
    iterateObjectDone( iIndex );
    return iCount;
  };

  std::string strLine;
  appendFormat( strLine, "_2D_ CIRCLE col=%s ", strColOwn );
  const int iTeammates = appendCircles( strLine, OBJECT_SET_TEAMMATES );
  // The circle header is written before it is known whether a teammate follows. With none it is
  // thrown away and just the record prefix stays, to which the opponents' circle can be added.
  // With neither team there is nothing to log.
  if( iTeammates > 0 )
    strLine += "; ";
  else
    strLine = "_2D_ ";

  std::string strOpponents;
  appendFormat( strOpponents, "CIRCLE col=%s ", strColOpp );
  const int iOpponents = appendCircles( strOpponents, OBJECT_SET_OPPONENTS );
  strOpponents += ";";
  if( iOpponents > 0 )
    strLine += strOpponents;

  if( iTeammates + iOpponents > 0 )
    LogDraw.log( iLogLevel, "%s", strLine.c_str( ) );
}

void WorldModel::logCoordInfo( int iLogLevel ) const
{
  if( isQuietDrawCycle( ) )
    return;

  // The teammates by distance to the ball; of two at the same distance
  // the first met stays.
  const VecPosition posBall = getBallPos( );
  std::map<double, ObjectT> mapByDistance;
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES ) )
    mapByDistance.emplace( getGlobalPosition( o ).getDistanceTo( posBall ),
                           o );
  iterateObjectDone( iIndex );
  if( mapByDistance.empty( ) )
    return;

  const VecPosition posClosest =
    getGlobalPosition( mapByDistance.begin( )->second );
  // Walks outward from the ball until it meets the agent. At rank 2 to 4 and less than 20 from the
  // ball, a line joins the closest teammate to the agent; at rank 1 the line would have no length.
  // An agent that is not among the teammates found draws nothing.
  int iRank = 0;
  for( const auto &entry : mapByDistance )
  {
    iRank++;
    if( entry.second != getAgentObjectType( ) )
      continue;
    if( iRank >= COORD_RANK_MIN && iRank <= COORD_RANK_MAX &&
        entry.first < COORD_MAX_DIST )
    {
      const VecPosition posFrom = getDrawPosition( posClosest );
      const VecPosition posTo   =
        getDrawPosition( getAgentGlobalPosition( ) );
      LogDraw.log( iLogLevel,
                   "all_2D_ LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f);",
                   getDrawColor( ), posFrom.getX( ), posFrom.getY( ),
                   posTo.getX( ), posTo.getY( ) );
    }
    break;
  }
}

void WorldModel::logDrawBallInfo( int iLogLevel ) const
{
  const VecPosition posBall = getBallPos( );
  VecPosition       pos     = posBall;
  VecPosition       vel     = getGlobalVelocity( OBJECT_BALL );
  // A right angle to the direction of the roll, so the marks lie across the path; the roll keeps
  // its direction, so one angle serves for all of them.
  const AngDeg      angMark =
    VecPosition::normalizeAngle( vel.getDirection( ) + 90 );

  std::string str;
  const VecPosition posDrawBall = getDrawPosition( posBall );
  appendFormat( str, "_2D_ CIRCLE col=%s (%1.2f,%1.2f,0.3) ; ", COLOR_BALL,
                posDrawBall.getX( ), posDrawBall.getY( ) );

  // A cross mark at each predicted position, as wide as the speed there.
  for( int i = 0; i < BALL_ROLL_CYCLES; i++ )
  {
    // The ball moves first, the mark then shows the speed of that step, and the decay comes last.
    // With speed 2 and a decay of 0.5 the ball is 2, 3 and 3.5 away after three steps, and the
    // marks are 2, 1 and 0.5 wide.
    pos += vel;
    const double dHalfWidth = 0.5 * vel.getMagnitude( );
    const VecPosition pos1 = getDrawPosition(
      pos + VecPosition::getVecPositionFromPolar( -dHalfWidth, angMark ) );
    const VecPosition pos2 = getDrawPosition(
      pos + VecPosition::getVecPositionFromPolar( dHalfWidth, angMark ) );
    appendFormat( str, "LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f);", COLOR_BALL,
                  pos1.getX( ), pos1.getY( ), pos2.getX( ), pos2.getY( ) );
    vel *= SS->getBallDecay( );
  }

  const VecPosition posDrawEnd = getDrawPosition( pos );
  appendFormat( str, "LINE col=%s (%1.2f,%1.2f,%1.2f,%1.2f) ;", COLOR_BALL,
                posDrawBall.getX( ), posDrawBall.getY( ),
                posDrawEnd.getX( ), posDrawEnd.getY( ) );
  LogDraw.log( iLogLevel, "%s", str.c_str( ) );
}

// --------------------------------------------------- coordination graph

bool WorldModel::openCoordinationFile( )
{
  if( !m_bCoordinationFileTried )
  {
    // Set before the attempt, so a file that cannot be opened is reported once and not at each
    // later call.
    m_bCoordinationFileTried = true;
    char strFile[ 64 ];
    // The name is fixed at the first call, so the player number has to be set before it; a number
    // set later does not change the file.
    std::snprintf( strFile, sizeof( strFile ), "logs/coord%d.txt",
                   iPlayerNumber );
    if( !m_fileCoordination.open( strFile ) )
      std::cerr << "(WorldModel::drawCoordinationGraph) cannot open "
                << strFile << "; its lines are not written" << std::endl;
  }
  return m_fileCoordination.isOpen( );
}

void WorldModel::drawCoordinationGraph( )
{
  const bool bFileOpen = openCoordinationFile( );

  const ObjectT     objFastest =
    getFastestInSetTo( OBJECT_SET_TEAMMATES, OBJECT_BALL );
  const VecPosition posFastest = getGlobalPosition( objFastest );
  ObjectT           objPartner = OBJECT_ILLEGAL;
  VecPosition       posPartner( UnknownDoubleValue, UnknownDoubleValue );

  // The partner: the teammate closest to the fastest one that is not far
  // behind it.
  int iIndex;
  for( ObjectT o = iterateObjectStart( iIndex, OBJECT_SET_TEAMMATES );
       o != OBJECT_ILLEGAL;
       o = iterateObjectNext( iIndex, OBJECT_SET_TEAMMATES ) )
  {
    const VecPosition pos      = getGlobalPosition( o );
    const double      dDistOld = posFastest.getDistanceTo( posPartner );
    const double      dDistNew = posFastest.getDistanceTo( pos );
    Log.log( 701, "fastest %d, check %d, last_x %f, his_x %f dist_old %f "
             "dist_new %f last_rel %f, his_rel  %f", (int) objFastest,
             (int) o, posPartner.getX( ), pos.getX( ), dDistOld, dDistNew,
             getRelativeDistance( objPartner ), getRelativeDistance( o ) );
    // Up to 5 behind the fastest is allowed: with the fastest at x = 10, a candidate needs x above
    // 5. The first candidate is taken whatever its distance, because dDistOld is then measured to
    // the unknown marker; later ones have to be closer.
    if( o != objFastest && pos.getX( ) > posFastest.getX( ) - 5 &&
        ( objPartner == OBJECT_ILLEGAL || dDistNew < dDistOld ) )
    {
      objPartner = o;
      posPartner = pos;
    }
  }
  iterateObjectDone( iIndex );

  const ObjectT objAgent = getAgentObjectType( );
  Log.log( 701, "team %d fastest %d me %d", (int) objPartner,
           (int) objFastest, (int) objAgent );

  // Without a partner there is no pair to draw or to write.
  if( objPartner == OBJECT_ILLEGAL || isTimeStopped( ) ||
      ( objAgent != objPartner && objAgent != objFastest ) )
    return;

  Log.log( 701, "create line with me (%d) (%f,%f) and closest team %d "
           "(%f,%f)", iPlayerNumber, posFastest.getX( ), posFastest.getY( ),
           SoccerTypes::getIndex( objPartner ) + 1, posPartner.getX( ),
           posPartner.getY( ) );
  // Just the two members of the pair get this far, and not while the clock stands still. Each of
  // them draws the line from its own model, so the two lines can differ a little.
  logLine( 701, posFastest, posPartner, true );
  if( bFileOpen )
  {
    char strName[ MAX_OBJECT_STR ];
    m_fileCoordination.stream( )
      << getCurrentCycle( ) << ": "
      << SoccerTypes::getObjectStr( strName, objPartner, getTeamName( ) ) << " "
      << SoccerTypes::getIndex( objPartner ) << std::endl;
    // std::endl has flushed the line, so a failed write already shows in the state of the stream
    // when this check is made.
    m_fileCoordination.checkWritten( );
  }
}
