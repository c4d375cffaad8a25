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
  const Time        UNKNOWN_TIME( UnknownTime, 0 );
  const Time        NEVER_TIME( -1, 0 );

  // Copies at most iMax characters of str into strDest, fills the rest of
  // the iMax + 1 bytes with zeros; a null str gives an empty text.
  void copyBounded( char *strDest, const char *str, std::size_t iMax )
  {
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
  timeLastRecvSeeMessage( -1, 0 ),
  timeLastSenseMessage( -1, 0 ),
  timeLastRecvSenseMessage( -1, 0 ),
  timeLastHearMessage( -1, 0 ),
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
  m_strPlayerMsg( ),
  m_iCycleInMsg( UnknownTime ),
  m_timePlayerMsg( -1, 0 ),
  m_iMessageSender( 0 ),
  m_strCommunicate( ),
  m_objFocus( OBJECT_ILLEGAL ),
  m_dCommOffsideX( UnknownDoubleValue ),
  m_timeCommOffsideX( -1, 0 ),
  m_bPerformedKick( false ),
  m_changeViewCommand( CMD_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue,
                       UnknownDoubleValue ),
  m_sidePenalty( SIDE_ILLEGAL ),
  m_bShouldSwitchAngle( false ),
  m_bWasCollision( false ),
  m_timeLastCollision( -1, 0 ),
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
  setSide( SIDE_ILLEGAL );
  setPlayMode( PM_BEFORE_KICK_OFF );
  agentObject.setStamina( Stamina( SS->getStaminaMax( ), 1.0, 1.0 ) );
  initCommandEntries( );
  timeLastSenseMessage = Time( 0, 1 );
  initColors( );
  for( Feature &feature : m_features )
  {
    feature.setTimeSee( UNKNOWN_TIME );
    feature.setTimeSense( UNKNOWN_TIME );
  }
}

WorldModel::~WorldModel( ) = default;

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
  if( o == agentObject.getType( ) )
    return &agentObject;

  int iIndex = SoccerTypes::getIndex( o );
  if( iIndex < 0 || iIndex >= MAX_TEAMMATES )
    return nullptr;
  return SoccerTypes::isTeammate( o ) ? &Teammates[iIndex]
                                      : &Opponents[iIndex];
}

PlayerObject *WorldModel::getPlayerObjectPtrFromType( ObjectT o )
{
  const WorldModel *self = this;
  return const_cast<PlayerObject *>( self->getPlayerObjectPtrFromType( o ) );
}

const DynamicObject *WorldModel::getDynamicObjectPtrFromType( ObjectT o ) const
{
  if( SoccerTypes::isBall( o ) )
    return &Ball;
  return getPlayerObjectPtrFromType( o );
}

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
  if( timeLastCatch.getTime( ) == -1 )
    return NO_CATCH_CYCLES;
  return timeLastSenseMessage - timeLastCatch;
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
  copyBounded( strTeamName, str, MAX_TEAM_NAME - 1 );
  return true;
}

SideT WorldModel::getSide( ) const
{
  return sideSide;
}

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
  playMode = pm;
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
  performedCommands[c] = ( i != iCommandCounters[c] );
  iCommandCounters[c]  = i;
  return true;
}

bool WorldModel::isQueuedActionPerformed( ) const
{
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
  copyBounded( m_strCommunicate, str, MAX_SAY_MSG );
  return true;
}

bool WorldModel::setSubstitutedOpp( ObjectT obj )
{
  m_setSubstitutedOpp.insert( obj );
  return true;
}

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
  if( va == VA_ILLEGAL )
    va = getAgentViewAngle( );
  if( vq == VQ_ILLEGAL )
    vq = getAgentViewQuality( );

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
  if( object == nullptr )
    return UnknownAngleValue;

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
  if( SoccerTypes::isLine( o ) )
    return SoccerTypes::getGlobalAngleLine( o, sideSide );
  return UnknownAngleValue;
}

double WorldModel::getConfidence( ObjectT o ) const
{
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
  if( o == OBJECT_ILLEGAL )
    return agentObject.getTackleExpires( );
  o = resolveGoalieAlias( o );
  if( o != OBJECT_ILLEGAL && o == getAgentObjectType( ) )
    return agentObject.getTackleExpires( );

  const PlayerObject *player = getPlayerObjectPtrFromType( o );
  if( player == nullptr || player->getTimeTackle( ).getTime( ) == -1 )
    return 0;                   // never seen tackling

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
  return getConfidence( o ) > PS->getPlayerConfThr( ) &&
         o != getAgentObjectType( );
}

ObjectT WorldModel::getOppGoalieType( ) const
{
  // The last opponent seen flagged as goalkeeper, for the whole run.
  static ObjectT objCachedGoalie = OBJECT_ILLEGAL;

  if( objCachedGoalie != OBJECT_ILLEGAL &&
      isConfidenceGood( objCachedGoalie ) && isKnownPlayer( objCachedGoalie ) )
    return objCachedGoalie;

  ObjectT objDeepest = OBJECT_ILLEGAL;
  double  dX = -100.0;
  double  dY = UnknownDoubleValue;
  for( const PlayerObject &opponent : Opponents )
  {
    ObjectT o = opponent.getType( );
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

  if( objDeepest == OBJECT_OPPONENT_1 && dX > 40.0 )
    return objDeepest;
  if( objDeepest != OBJECT_ILLEGAL && dX > 46.5 &&
      std::fabs( dY ) < SS->getGoalWidth( ) / 2.0 )
    return objDeepest;
  return OBJECT_ILLEGAL;
}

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

bool WorldModel::isObjectInIteration( ObjectT o, double dConf ) const
{
  if( getConfidence( o ) >= dConf )
    return true;
  // Seen in the last see processed; before the first see nothing is.
  return dConf == 1.0 && timeLastSeeMessage.getTime( ) != -1 &&
         getTimeLastSeen( o ) == timeLastSeeMessage;
}

ObjectT WorldModel::iterateObjectStart( int &iIndex, ObjectSetT g,
                                        double dConf, bool bForward ) const
{
  iIndex = -1;
  return iterateObjectNext( iIndex, g, dConf, bForward );
}

ObjectT WorldModel::iterateObjectNext( int &iIndex, ObjectSetT g,
                                       double dConf, bool bForward ) const
{
  ObjectT objGoalie = OBJECT_TEAMMATE_1;
  if( g == OBJECT_SET_TEAMMATES_NO_GOALIE )
    objGoalie = getOwnGoalieType( );

  if( iIndex < 0 )
    iIndex = bForward ? -1 : OBJECT_MAX_OBJECTS;

  bool bPlayerSet = g == OBJECT_SET_TEAMMATES || g == OBJECT_SET_OPPONENTS ||
                    g == OBJECT_SET_PLAYERS;
  if( dConf == -1.0 && bPlayerSet )
    dConf = PS->getPlayerConfThr( );

  const int iStep  = bForward ? 1 : -1;
  int       iStart = bForward ? iIndex + 1
                              : std::min( iIndex, (int) OBJECT_MAX_OBJECTS ) - 1;
  for( int i = iStart; i >= 0 && i < OBJECT_MAX_OBJECTS; i += iStep )
  {
    ObjectT o = static_cast<ObjectT>( i );
    if( SoccerTypes::isInSet( o, g, objGoalie ) &&
        isObjectInIteration( o, dConf ) )
    {
      iIndex = i;
      return o;
    }
  }
  return OBJECT_ILLEGAL;
}

void WorldModel::iterateObjectDone( int &iIndex ) const
{
  iIndex = -1;
}
