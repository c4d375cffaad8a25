/*
 * Keeps one record per field object, mostly as values stored together with the time they refer to.
 * A setter that takes a time writes value and stamp at once, while the setTime... forms move the
 * stamp and leave the value alone. Relative, global and last-see data are held side by side and
 * are not converted into each other here, so the caller must fill in each of them. Confidence is
 * worked out on request from the time last seen, and the agent's global body angle is derived when
 * its neck angle is set without a time. Stamina alone rejects out-of-range input, by clipping it
 * and returning false. The show methods write one line per record for debugging.
 */
#include "Objects.h"

namespace
{
  // Room for an object name with a long team name; a longer one is cut.
  const std::size_t MAX_OBJECT_NAME = 256;

  // Team name used by the one-argument dumps.
  const char *const DEFAULT_TEAM_NAME = "Team_L";

  // Cycles after which an object that is not seen again has confidence 0.
  const double CONFIDENCE_CYCLES = 100.0;

  // Gives the dumps a digit, 0 or 1, whatever boolalpha setting the stream has.
  int boolToInt( bool b )
  {
    return b ? 1 : 0;
  }
}

// ============================================================== Object

Object::Object( ) :
  objectType( OBJECT_ILLEGAL ),
  timeLastSeen( -1, 0 ),
  posGlobal( 0, 0 ),
  timeGlobalPosition( -1, 0 ),
  posRelative( 0, 0 ),
  timeRelativePosition( -1, 0 ),
  posGlobalLastSee( 0, 0 ),
  timeGlobalPosDerivedFromSee( -1, 0 )
{
}

bool Object::setType( ObjectT o )
{
  objectType = o;
  return true;
}

ObjectT Object::getType( ) const
{
  return objectType;
}

// The polar pair is turned into a vector at once and not kept. getRelativeDistance and
// getRelativeAngle compute their results back from that vector, so they also work after the
// overload that takes a position.
bool Object::setRelativePosition( double dDist, AngDeg ang, Time time )
{
  posRelative = VecPosition( dDist, ang, POLAR );
  timeRelativePosition = time;
  return true;
}

bool Object::setRelativePosition( VecPosition pos, Time time )
{
  posRelative = pos;
  timeRelativePosition = time;
  return true;
}

VecPosition Object::getRelativePosition( ) const
{
  return posRelative;
}

bool Object::setTimeRelativePosition( Time time )
{
  timeRelativePosition = time;
  return true;
}

Time Object::getTimeRelativePosition( ) const
{
  return timeRelativePosition;
}

double Object::getRelativeDistance( ) const
{
  return posRelative.getMagnitude( );
}

// Normalised on reading, so callers can compare the direction with other normalised angles without
// caring how the vector was built.
AngDeg Object::getRelativeAngle( ) const
{
  return VecPosition::normalizeAngle( posRelative.getDirection( ) );
}

bool Object::setGlobalPosition( VecPosition pos, Time time )
{
  posGlobal = pos;
  timeGlobalPosition = time;
  return true;
}

VecPosition Object::getGlobalPosition( ) const
{
  return posGlobal;
}

// Restamps the position without changing it, for a caller that knows the stored value still holds
// at another time.
bool Object::setTimeGlobalPosition( Time time )
{
  timeGlobalPosition = time;
  return true;
}

Time Object::getTimeGlobalPosition( ) const
{
  return timeGlobalPosition;
}

// Kept apart from posGlobal so that a later setGlobalPosition, for example with a predicted
// position, does not overwrite what the last see message gave.
bool Object::setGlobalPositionLastSee( VecPosition pos, Time time )
{
  posGlobalLastSee = pos;
  timeGlobalPosDerivedFromSee = time;
  return true;
}

VecPosition Object::getGlobalPositionLastSee( ) const
{
  return posGlobalLastSee;
}

bool Object::setTimeGlobalPosDerivedFromSee( Time time )
{
  timeGlobalPosDerivedFromSee = time;
  return true;
}

Time Object::getTimeGlobalPosDerivedFromSee( ) const
{
  return timeGlobalPosDerivedFromSee;
}

// This stamp alone drives getConfidence. No position setter touches it, so the caller must set it
// as well when an object is really seen; otherwise its confidence keeps falling although its
// position is fresh.
bool Object::setTimeLastSeen( Time time )
{
  timeLastSeen = time;
  return true;
}

Time Object::getTimeLastSeen( ) const
{
  return timeLastSeen;
}

double Object::getConfidence( Time time ) const
{
  // -1 is the constructor's mark for never seen. Without this test the mark would count as a real
  // cycle, and at cycle 10 an unseen object would get 1 - 11/100 = 0.89.
  if( timeLastSeen.getTime( ) == -1 )
    return 0.0;

  // An object last seen at cycle 200 has 1 - 30/100 = 0.7 at cycle 230, and exactly 0 from cycle
  // 300 on.
  double dConf = 1.0 - time.getTimeDifference( timeLastSeen ) /
                       CONFIDENCE_CYCLES;
  if( dConf < 0.0 )
    dConf = 0.0;
  // Unlike the lower bound this is not clipped to the limit: asking 5 cycles before the last
  // sighting yields 1.05, and the answer is 0, not 1.
  if( dConf > 1.0 )             // time lies before the time last seen
    return 0.0;
  return dConf;
}

// ========================================================= FixedObject

void FixedObject::show( std::ostream &os ) const
{
  char strName[MAX_OBJECT_NAME];
  SoccerTypes::getObjectStr( strName, objectType, DEFAULT_TEAM_NAME,
                            MAX_OBJECT_NAME );
  os << strName << " rel(" << posRelative
     << " r:" << posRelative.getMagnitude( )
     << " phi:" << posRelative.getDirection( )
     << " t:" << timeRelativePosition << ")"
     << " seen:" << timeLastSeen << "\n";
}

// Looks the position up from the object type, the side and the goal width, and does not read
// posGlobal. setType must have been called first. The overload without arguments still returns the
// stored posGlobal, so the two can differ.
VecPosition FixedObject::getGlobalPosition( SideT s, double dGoalWidth ) const
{
  return SoccerTypes::getGlobalPositionFlag( objectType, s, dGoalWidth );
}

AngDeg FixedObject::getGlobalAngle( SideT s ) const
{
  return SoccerTypes::getGlobalAngleLine( objectType, s );
}

// ======================================================= DynamicObject

DynamicObject::DynamicObject( ) :
  vecGlobalVelocity( 0, 0 ),
  timeGlobalVelocity( -1, 0 ),
  dRelativeDistanceChange( UnknownDoubleValue ),
  dRelativeAngleChange( UnknownDoubleValue ),
  timeChangeInformation( -1, 0 ),
  vecGlobalVelocityLastSee( 0, 0 )
{
}

bool DynamicObject::setGlobalVelocity( VecPosition vel, Time time )
{
  // Drops tiny remainders, so that getSpeed returns exactly 0 for an object that has practically
  // stopped. setGlobalVelocityLastSee stores its vector without this rounding.
  if( vel.getMagnitude( ) < EPSILON )
    vecGlobalVelocity.setVecPosition( 0.0, 0.0 );
  else
    vecGlobalVelocity = vel;
  timeGlobalVelocity = time;
  return true;
}

VecPosition DynamicObject::getGlobalVelocity( ) const
{
  return vecGlobalVelocity;
}

double DynamicObject::getSpeed( ) const
{
  return vecGlobalVelocity.getMagnitude( );
}

bool DynamicObject::setTimeGlobalVelocity( Time time )
{
  timeGlobalVelocity = time;
  return true;
}

Time DynamicObject::getTimeGlobalVelocity( ) const
{
  return timeGlobalVelocity;
}

// Shares timeChangeInformation with setRelativeAngleChange. Setting only one of the two values
// also makes the other look as recent, so both should be set from the same message.
bool DynamicObject::setRelativeDistanceChange( double d, Time time )
{
  dRelativeDistanceChange = d;
  timeChangeInformation = time;
  return true;
}

double DynamicObject::getRelativeDistanceChange( ) const
{
  return dRelativeDistanceChange;
}

bool DynamicObject::setRelativeAngleChange( double d, Time time )
{
  dRelativeAngleChange = d;
  timeChangeInformation = time;
  return true;
}

double DynamicObject::getRelativeAngleChange( ) const
{
  return dRelativeAngleChange;
}

bool DynamicObject::setTimeChangeInformation( Time time )
{
  timeChangeInformation = time;
  return true;
}

Time DynamicObject::getTimeChangeInformation( ) const
{
  return timeChangeInformation;
}

bool DynamicObject::setGlobalVelocityLastSee( VecPosition vel )
{
  vecGlobalVelocityLastSee = vel;
  return true;
}

VecPosition DynamicObject::getGlobalVelocityLastSee( ) const
{
  return vecGlobalVelocityLastSee;
}

// ======================================================== PlayerObject

PlayerObject::PlayerObject( ) :
  isKnownPlayer( false ),
  objRangeMin( OBJECT_ILLEGAL ),
  objRangeMax( OBJECT_ILLEGAL ),
  isGoalie( false ),
  angGlobalBodyAngle( UnknownAngleValue ),
  angGlobalNeckAngle( UnknownAngleValue ),
  angGlobalBodyAngleLastSee( UnknownAngleValue ),
  timeGlobalAngles( -1, 0 ),
  iHeteroPlayerType( 0 ),
  m_timeTackle( -1, 0 ),
  m_bTackleMarkShown( true ),
  m_angGlobalArm( UnknownAngleValue ),
  m_timeGlobalArm( -1, 0 ),
  angRelativeBodyAngle( UnknownAngleValue ),
  angRelativeNeckAngle( UnknownAngleValue ),
  timeRelativeAngles( -1, 0 )
{
}

// The body and neck angles relative to the agent have a single time stamp. A call for one of them
// restamps both, so a caller that updates only one leaves an older value under a new time.
bool PlayerObject::setRelativeBodyAngle( AngDeg ang, Time time )
{
  angRelativeBodyAngle = ang;
  timeRelativeAngles = time;
  return true;
}

AngDeg PlayerObject::getRelativeBodyAngle( ) const
{
  return angRelativeBodyAngle;
}

bool PlayerObject::setRelativeNeckAngle( AngDeg ang, Time time )
{
  angRelativeNeckAngle = ang;
  timeRelativeAngles = time;
  return true;
}

AngDeg PlayerObject::getRelativeNeckAngle( ) const
{
  return angRelativeNeckAngle;
}

bool PlayerObject::setTimeRelativeAngles( Time time )
{
  timeRelativeAngles = time;
  return true;
}

Time PlayerObject::getTimeRelativeAngles( ) const
{
  return timeRelativeAngles;
}

// Shares timeGlobalAngles with setGlobalNeckAngle, with the same effect as for the relative
// angles: the stamp tells when either angle was last set, not both.
bool PlayerObject::setGlobalBodyAngle( AngDeg ang, Time time )
{
  angGlobalBodyAngle = ang;
  timeGlobalAngles = time;
  return true;
}

AngDeg PlayerObject::getGlobalBodyAngle( ) const
{
  return angGlobalBodyAngle;
}

bool PlayerObject::setGlobalNeckAngle( AngDeg ang, Time time )
{
  angGlobalNeckAngle = ang;
  timeGlobalAngles = time;
  return true;
}

AngDeg PlayerObject::getGlobalNeckAngle( ) const
{
  return angGlobalNeckAngle;
}

bool PlayerObject::setTimeGlobalAngles( Time time )
{
  timeGlobalAngles = time;
  return true;
}

Time PlayerObject::getTimeGlobalAngles( ) const
{
  return timeGlobalAngles;
}

bool PlayerObject::setGlobalBodyAngleLastSee( AngDeg ang )
{
  angGlobalBodyAngleLastSee = ang;
  return true;
}

AngDeg PlayerObject::getGlobalBodyAngleLastSee( ) const
{
  return angGlobalBodyAngleLastSee;
}

// The bounds are stored as given, and the record's type and known flag stay as they are. Both
// bounds are inclusive, and their order must fit the bTeammatesFirst value later passed to
// isInRange.
bool PlayerObject::setPossibleRange( ObjectT objMin, ObjectT objMax )
{
  objRangeMin = objMin;
  objRangeMax = objMax;
  return true;
}

ObjectT PlayerObject::getMinRange( ) const
{
  return objRangeMin;
}

ObjectT PlayerObject::getMaxRange( ) const
{
  return objRangeMax;
}

// Puts both teams on one number line by shifting opponents by a team size of 11. An opponent with
// index 3 becomes 14 when teammates come first and -8 when opponents come first, while teammates
// keep their index.
int PlayerObject::getRangeScaleValue( ObjectT obj, bool bTeammatesFirst )
{
  int iValue = SoccerTypes::getIndex( obj );
  if( SoccerTypes::isOpponent( obj ) )
    iValue += bTeammatesFirst ? 11 : -11;
  return iValue;
}

// All three values must be scaled with the same flag to be comparable. With teammates first, a
// range from teammate index 8 to opponent index 2 becomes 8 to 13, so opponent index 1, scaled to
// 12, lies inside. With the flag false the same range becomes 8 to -9 and contains nothing.
bool PlayerObject::isInRange( ObjectT obj, bool bTeammatesFirst ) const
{
  int iMin   = getRangeScaleValue( objRangeMin, bTeammatesFirst );
  int iMax   = getRangeScaleValue( objRangeMax, bTeammatesFirst );
  int iValue = getRangeScaleValue( obj, bTeammatesFirst );
  return iMin <= iValue && iValue <= iMax;
}

bool PlayerObject::setIsKnownPlayer( bool b )
{
  isKnownPlayer = b;
  return true;
}

bool PlayerObject::getIsKnownPlayer( ) const
{
  return isKnownPlayer;
}

bool PlayerObject::setIsGoalie( bool b )
{
  isGoalie = b;
  return true;
}

bool PlayerObject::getIsGoalie( ) const
{
  return isGoalie;
}

bool PlayerObject::setHeteroPlayerType( int iType )
{
  iHeteroPlayerType = iType;
  return true;
}

int PlayerObject::getHeteroPlayerType( ) const
{
  return iHeteroPlayerType;
}

bool PlayerObject::setTimeTackle( Time time )
{
  m_timeTackle = time;
  return true;
}

Time PlayerObject::getTimeTackle( ) const
{
  return m_timeTackle;
}

bool PlayerObject::setTackleMarkShown( bool b )
{
  m_bTackleMarkShown = b;
  return true;
}

bool PlayerObject::isTackleMarkShown( ) const
{
  return m_bTackleMarkShown;
}

// Stores a direction only. The point that the agent's own arm aims at is a separate field of
// AgentObject, and neither setter updates the other.
bool PlayerObject::setGlobalArm( AngDeg ang, Time time )
{
  m_angGlobalArm = ang;
  m_timeGlobalArm = time;
  return true;
}

AngDeg PlayerObject::getGlobalArm( ) const
{
  return m_angGlobalArm;
}

bool PlayerObject::setTimeGlobalArm( Time time )
{
  m_timeGlobalArm = time;
  return true;
}

Time PlayerObject::getTimeGlobalArm( ) const
{
  return m_timeGlobalArm;
}

void PlayerObject::show( std::ostream &os ) const
{
  show( DEFAULT_TEAM_NAME, os );
}

// The confidence is taken at the time of the global position, not at the current cycle, which this
// record does not know. A player seen at cycle 100 whose position was carried on to cycle 110 is
// shown with 0.9.
void PlayerObject::show( const char *strTeamName, std::ostream &os ) const
{
  char strName[MAX_OBJECT_NAME];
  SoccerTypes::getObjectStr( strName, objectType, strTeamName,
                            MAX_OBJECT_NAME );
  os << strName
     << " conf: " << getConfidence( timeGlobalPosition )
     << " pos: " << posGlobal << "," << timeGlobalPosition
     << " vel: " << vecGlobalVelocity << "," << timeGlobalVelocity
     << " ang (b:" << angGlobalBodyAngle << ",n:" << angGlobalNeckAngle
     << ")," << timeGlobalAngles
     << "known: " << boolToInt( isKnownPlayer )
     << " lastseen:" << timeLastSeen << "\n";
}

// ========================================================== BallObject

void BallObject::show( std::ostream &os ) const
{
  char strName[MAX_OBJECT_NAME];
  SoccerTypes::getObjectStr( strName, objectType, DEFAULT_TEAM_NAME,
                            MAX_OBJECT_NAME );
  os << strName
     << "r: " << posRelative.getMagnitude( )
     << " phi: " << posRelative.getDirection( )
     << " vel: " << vecGlobalVelocity << " " << timeGlobalVelocity
     << " rel: " << posRelative << ", " << timeRelativePosition
     << " global: " << posGlobal << ", " << timeGlobalPosition
     << ", changes: " << dRelativeDistanceChange << ", "
     << dRelativeAngleChange
     << " last seen:" << timeLastSeen
     << " globalposderived: " << timeGlobalPosDerivedFromSee << "\n";
}

// ============================================================= Stamina

Stamina::Stamina( double dStamina, double dEffort, double dRecovery ) :
  m_dStamina( 0.0 ),
  m_dEffort( 0.0 ),
  m_dRecovery( 0.0 )
{
  // Going through the setters applies their clipping to constructor arguments too; their results
  // are dropped. Stamina( -5, 1.2, 0.5 ) silently becomes 0, 1 and 0.5.
  setStamina( dStamina );
  setEffort( dEffort );
  setRecovery( dRecovery );
}

// Only the lower bound is enforced, since this class does not hold the maximum; getTiredNess gets
// it as an argument.
bool Stamina::setStamina( double d )
{
  if( d < 0.0 )
  {
    m_dStamina = 0.0;
    return false;
  }
  m_dStamina = d;
  return true;
}

double Stamina::getStamina( ) const
{
  return m_dStamina;
}

namespace
{
  // Stores d clipped to [0, 1]; false when it had to be clipped.
  bool setClippedToUnit( double &dField, double d )
  {
    if( d < 0.0 )
    {
      dField = 0.0;
      return false;
    }
    if( d > 1.0 )
    {
      dField = 1.0;
      return false;
    }
    dField = d;
    return true;
  }
}

bool Stamina::setEffort( double d )
{
  return setClippedToUnit( m_dEffort, d );
}

double Stamina::getEffort( ) const
{
  return m_dEffort;
}

bool Stamina::setRecovery( double d )
{
  return setClippedToUnit( m_dRecovery, d );
}

double Stamina::getRecovery( ) const
{
  return m_dRecovery;
}

// The thresholds are absolute amounts of stamina above dStaminaMax * dRecDecThr, tested in rising
// order so that the first match decides. With a maximum of 4000 and a threshold of 0.3 the decay
// level is 1200, so a stamina of 2000 leaves 800 and counts as TIREDNESS_BAD. A value exactly on a
// limit falls in the better class, and stamina below the decay level gives a negative rest and
// TIREDNESS_TERRIBLE.
TiredNessT Stamina::getTiredNess( double dRecDecThr,
                                  double dStaminaMax ) const
{
  double dLeft = m_dStamina - dStaminaMax * dRecDecThr;
  if( dLeft < 100 )
    return TIREDNESS_TERRIBLE;
  if( dLeft < 750 )
    return TIREDNESS_VERY_BAD;
  if( dLeft < 1500 )
    return TIREDNESS_BAD;
  if( dLeft < 2250 )
    return TIREDNESS_AVERAGE;
  return TIREDNESS_GOOD;
}

void Stamina::show( std::ostream &os ) const
{
  os << "(sta:" << m_dStamina << ", eff:" << m_dEffort
     << ", rec: " << m_dRecovery << ")" << "\n";
}

// ========================================================= AgentObject

AgentObject::AgentObject( double dStaminaMax ) :
  viewAngle( VA_NORMAL ),
  viewQuality( VQ_HIGH ),
  stamina( dStaminaMax, 1.0, 1.0 ),
  velSpeedRelToNeck( 0, 0 ),
  angBodyAngleRelToNeck( UnknownAngleValue ),
  posPositionDifference( 0, 0 ),
  m_bArmMovable( false ),
  m_iArmExpires( 0 ),
  m_posGlobalArm( 0, 0 ),
  m_iTackleExpires( 0 )
{
}

ViewAngleT AgentObject::getViewAngle( ) const
{
  return viewAngle;
}

bool AgentObject::setViewAngle( ViewAngleT va )
{
  viewAngle = va;
  return true;
}

ViewQualityT AgentObject::getViewQuality( ) const
{
  return viewQuality;
}

bool AgentObject::setViewQuality( ViewQualityT vq )
{
  viewQuality = vq;
  return true;
}

// Returns a copy, so changing the result does not affect the agent. Write it back with setStamina
// to make a change count.
Stamina AgentObject::getStamina( ) const
{
  return stamina;
}

bool AgentObject::setStamina( Stamina sta )
{
  stamina = sta;
  return true;
}

VecPosition AgentObject::getSpeedRelToNeck( ) const
{
  return velSpeedRelToNeck;
}

// Leaves the inherited global velocity alone; whoever needs that one updated must convert the
// vector and call setGlobalVelocity.
bool AgentObject::setSpeedRelToNeck( VecPosition v )
{
  velSpeedRelToNeck = v;
  return true;
}

// Call setBodyAngleRelToNeck first, because the body angle is computed from the value stored at
// this moment; before the first such call that is UnknownAngleValue. The inherited two-argument
// form sets the neck angle and the time but does not move the body angle.
bool AgentObject::setGlobalNeckAngle( AngDeg ang )
{
  angGlobalNeckAngle = ang;
  // The sum can leave the normal range, as 170 + 30 = 200 does, hence the normalisation.
  angGlobalBodyAngle =
    VecPosition::normalizeAngle( ang + angBodyAngleRelToNeck );
  return true;
}

AngDeg AgentObject::getBodyAngleRelToNeck( ) const
{
  return angBodyAngleRelToNeck;
}

// Does not recompute the global body angle; that follows at the next one-argument
// setGlobalNeckAngle.
bool AgentObject::setBodyAngleRelToNeck( AngDeg ang )
{
  angBodyAngleRelToNeck = ang;
  return true;
}

VecPosition AgentObject::getPositionDifference( ) const
{
  return posPositionDifference;
}

bool AgentObject::setPositionDifference( VecPosition pos )
{
  posPositionDifference = pos;
  return true;
}

bool AgentObject::getArmMovable( ) const
{
  return m_bArmMovable;
}

bool AgentObject::setArmMovable( bool b )
{
  m_bArmMovable = b;
  return true;
}

int AgentObject::getArmExpires( ) const
{
  return m_iArmExpires;
}

// A plain stored count: nothing in this class lowers it as cycles pass, so the caller has to store
// the new value. The same goes for setTackleExpires.
bool AgentObject::setArmExpires( int i )
{
  m_iArmExpires = i;
  return true;
}

VecPosition AgentObject::getGlobalArmPosition( ) const
{
  return m_posGlobalArm;
}

bool AgentObject::setGlobalArmPosition( VecPosition pos )
{
  m_posGlobalArm = pos;
  return true;
}

int AgentObject::getTackleExpires( ) const
{
  return m_iTackleExpires;
}

bool AgentObject::setTackleExpires( int i )
{
  m_iTackleExpires = i;
  return true;
}

void AgentObject::show( std::ostream &os ) const
{
  show( DEFAULT_TEAM_NAME, os );
}

// The angle after "b:" is the body angle relative to the neck, whereas the dump of a PlayerObject
// prints the global one under the same letter.
void AgentObject::show( const char *strTeamName, std::ostream &os ) const
{
  char strName[MAX_OBJECT_NAME];
  SoccerTypes::getObjectStr( strName, objectType, strTeamName,
                            MAX_OBJECT_NAME );
  os << strName
     << " (global(" << posGlobal << ", " << timeGlobalPosition
     << ") (vel(" << vecGlobalVelocity << ", " << timeGlobalVelocity
     << ") (angles(n:" << angGlobalNeckAngle
     << ", b:" << angBodyAngleRelToNeck << ") ";
  // Comes last because it also writes the new line that ends the record.
  stamina.show( os );
}
