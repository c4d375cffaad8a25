#ifndef KVO_OBJECTS_H
#define KVO_OBJECTS_H

// The records that the world model keeps for every thing on the field: the
// fixed markers (flags, goals, lines), the ball, the other players and the
// agent itself, plus the agent's stamina. They are plain data holders; the
// world model fills them in from the server's messages and its predictions.
// All records are owned by value by the world model; nothing here allocates.

#include "Geometry.h"
#include "SoccerTypes.h"

#include <ostream>

// -------------------------------------------------------------- Object

// What every field object has: its identity, where it was seen relative to
// the agent, where it is globally and when each of these was true.
class Object
{
protected:
  ObjectT     objectType;                  // which object this record is
  Time        timeLastSeen;                // see message it was last seen in
  VecPosition posGlobal;                   // global position
  Time        timeGlobalPosition;          // time posGlobal refers to
  VecPosition posRelative;                 // relative to the agent's neck
  Time        timeRelativePosition;        // time posRelative refers to
  VecPosition posGlobalLastSee;            // global position of the last see
  Time        timeGlobalPosDerivedFromSee; // time of posGlobalLastSee

  Object( );
  // Records are never deleted through a base pointer.
  ~Object( ) = default;
  Object( const Object & ) = default;
  Object &operator=( const Object & ) = default;

public:
  virtual void show( std::ostream &os ) const = 0;

  bool        setType( ObjectT o );
  ObjectT     getType( ) const;

  bool        setRelativePosition( double dDist, AngDeg ang, Time time );
  bool        setRelativePosition( VecPosition pos, Time time );
  VecPosition getRelativePosition( ) const;
  bool        setTimeRelativePosition( Time time );
  Time        getTimeRelativePosition( ) const;
  double      getRelativeDistance( ) const;
  AngDeg      getRelativeAngle( ) const;

  bool        setGlobalPosition( VecPosition pos, Time time );
  VecPosition getGlobalPosition( ) const;
  bool        setTimeGlobalPosition( Time time );
  Time        getTimeGlobalPosition( ) const;

  bool        setGlobalPositionLastSee( VecPosition pos, Time time );
  VecPosition getGlobalPositionLastSee( ) const;
  bool        setTimeGlobalPosDerivedFromSee( Time time );
  Time        getTimeGlobalPosDerivedFromSee( ) const;

  bool        setTimeLastSeen( Time time );
  Time        getTimeLastSeen( ) const;

  // 1 when seen at time, falling by 0.01 per cycle to 0; 0 when never seen
  // or when time lies before the time last seen.
  double      getConfidence( Time time ) const;
};

// --------------------------------------------------------- FixedObject

// A flag, goal or line; its global position follows from the field table.
class FixedObject : public Object
{
public:
  void show( std::ostream &os ) const override;

  using Object::getGlobalPosition;
  VecPosition getGlobalPosition( SideT s, double dGoalWidth ) const;
  AngDeg      getGlobalAngle( SideT s ) const;
};

// ------------------------------------------------------- DynamicObject

// An object that moves: the ball and the players.
class DynamicObject : public Object
{
protected:
  VecPosition vecGlobalVelocity;         // global velocity (m per cycle)
  Time        timeGlobalVelocity;        // time of the velocity
  double      dRelativeDistanceChange;   // distance change of the last see
  double      dRelativeAngleChange;      // direction change of the last see
  Time        timeChangeInformation;     // time of the two change values
  VecPosition vecGlobalVelocityLastSee;  // velocity derived at the last see

  DynamicObject( );

public:
  // A velocity shorter than EPSILON is stored as (0,0); the time always.
  bool        setGlobalVelocity( VecPosition vel, Time time );
  VecPosition getGlobalVelocity( ) const;
  double      getSpeed( ) const;
  bool        setTimeGlobalVelocity( Time time );
  Time        getTimeGlobalVelocity( ) const;

  bool        setRelativeDistanceChange( double d, Time time );
  double      getRelativeDistanceChange( ) const;
  bool        setRelativeAngleChange( double d, Time time );
  double      getRelativeAngleChange( ) const;
  bool        setTimeChangeInformation( Time time );
  Time        getTimeChangeInformation( ) const;

  bool        setGlobalVelocityLastSee( VecPosition vel );
  VecPosition getGlobalVelocityLastSee( ) const;
};

// -------------------------------------------------------- PlayerObject

// A teammate, an opponent or a player whose number is not yet known.
class PlayerObject : public DynamicObject
{
protected:
  bool    isKnownPlayer;               // uniform number known
  ObjectT objRangeMin;                 // lowest identity it can have
  ObjectT objRangeMax;                 // highest identity it can have
  bool    isGoalie;                    // seen as a goalkeeper
  AngDeg  angGlobalBodyAngle;          // global body direction
  AngDeg  angGlobalNeckAngle;          // global neck direction
  AngDeg  angGlobalBodyAngleLastSee;   // global body direction of last see
  Time    timeGlobalAngles;            // time of the global angles
  int     iHeteroPlayerType;           // heterogeneous player type
  Time    m_timeTackle;                // last seen tackling
  bool    m_bTackleMarkShown;          // its last sighting's form shows it
  AngDeg  m_angGlobalArm;              // global direction of the arm
  Time    m_timeGlobalArm;             // time of the arm direction
  AngDeg  angRelativeBodyAngle;        // body direction relative to agent
  AngDeg  angRelativeNeckAngle;        // neck direction relative to agent
  Time    timeRelativeAngles;          // time of the relative angles

public:
  PlayerObject( );

  bool    setRelativeBodyAngle( AngDeg ang, Time time );
  AngDeg  getRelativeBodyAngle( ) const;
  bool    setRelativeNeckAngle( AngDeg ang, Time time );
  AngDeg  getRelativeNeckAngle( ) const;
  bool    setTimeRelativeAngles( Time time );
  Time    getTimeRelativeAngles( ) const;

  bool    setGlobalBodyAngle( AngDeg ang, Time time );
  AngDeg  getGlobalBodyAngle( ) const;
  bool    setGlobalNeckAngle( AngDeg ang, Time time );
  AngDeg  getGlobalNeckAngle( ) const;
  bool    setTimeGlobalAngles( Time time );
  Time    getTimeGlobalAngles( ) const;

  bool    setGlobalBodyAngleLastSee( AngDeg ang );
  AngDeg  getGlobalBodyAngleLastSee( ) const;

  bool    setPossibleRange( ObjectT objMin, ObjectT objMax );
  ObjectT getMinRange( ) const;
  ObjectT getMaxRange( ) const;
  // Whether obj lies within [objRangeMin, objRangeMax] on the scale of
  // team indices, teammates before opponents when bTeammatesFirst is true.
  bool    isInRange( ObjectT obj, bool bTeammatesFirst ) const;

  bool    setIsKnownPlayer( bool b );
  bool    getIsKnownPlayer( ) const;
  bool    setIsGoalie( bool b );
  bool    getIsGoalie( ) const;

  bool    setHeteroPlayerType( int iType );
  int     getHeteroPlayerType( ) const;

  bool    setTimeTackle( Time time );
  Time    getTimeTackle( ) const;
  // Whether the form of its last sighting shows the tackle mark: every
  // form that names its team does, "(p) d dir" does not.
  bool    setTackleMarkShown( bool b );
  bool    isTackleMarkShown( ) const;

  bool    setGlobalArm( AngDeg ang, Time time );
  AngDeg  getGlobalArm( ) const;
  bool    setTimeGlobalArm( Time time );
  Time    getTimeGlobalArm( ) const;

  void    show( std::ostream &os ) const override;
  void    show( const char *strTeamName, std::ostream &os ) const;

private:
  static int getRangeScaleValue( ObjectT obj, bool bTeammatesFirst );
};

// ---------------------------------------------------------- BallObject

class BallObject : public DynamicObject
{
public:
  void show( std::ostream &os ) const override;
};

// ------------------------------------------------------------- Stamina

// Stamina, effort and recovery; the setters clip to the valid ranges.
class Stamina
{
  double m_dStamina;   // 0 and more
  double m_dEffort;    // 0 to 1
  double m_dRecovery;  // 0 to 1

public:
  Stamina( double dStamina = 4000.0, double dEffort = 1.0,
           double dRecovery = 1.0 );

  // Each returns false when the value had to be clipped.
  bool   setStamina( double d );
  double getStamina( ) const;
  bool   setEffort( double d );
  double getEffort( ) const;
  bool   setRecovery( double d );
  double getRecovery( ) const;

  // Class of the stamina left above the level at which recovery decays.
  TiredNessT getTiredNess( double dRecDecThr, double dStaminaMax ) const;

  void   show( std::ostream &os ) const;
};

// --------------------------------------------------------- AgentObject

// The agent itself: a player with its view, stamina and sense_body values.
class AgentObject : public PlayerObject
{
  ViewAngleT   viewAngle;              // current view width
  ViewQualityT viewQuality;            // current view quality
  Stamina      stamina;                // stamina, effort, recovery
  VecPosition  velSpeedRelToNeck;      // velocity relative to the neck
  AngDeg       angBodyAngleRelToNeck;  // body direction relative to neck
  VecPosition  posPositionDifference;  // correction of the last localisation
  bool         m_bArmMovable;          // the arm may be pointed now
  int          m_iArmExpires;          // cycles until the arm drops
  VecPosition  m_posGlobalArm;         // global point the arm points at
  int          m_iTackleExpires;       // cycles until tackling is allowed

public:
  explicit AgentObject( double dStaminaMax = 4000.0 );

  ViewAngleT   getViewAngle( ) const;
  bool         setViewAngle( ViewAngleT va );
  ViewQualityT getViewQuality( ) const;
  bool         setViewQuality( ViewQualityT vq );

  Stamina      getStamina( ) const;
  bool         setStamina( Stamina sta );

  VecPosition  getSpeedRelToNeck( ) const;
  bool         setSpeedRelToNeck( VecPosition v );

  // Stores the neck angle and derives the global body angle from the body
  // angle relative to the neck; the time of the angles is left alone.
  using PlayerObject::setGlobalNeckAngle;
  bool         setGlobalNeckAngle( AngDeg ang );

  AngDeg       getBodyAngleRelToNeck( ) const;
  bool         setBodyAngleRelToNeck( AngDeg ang );

  VecPosition  getPositionDifference( ) const;
  bool         setPositionDifference( VecPosition pos );

  bool         getArmMovable( ) const;
  bool         setArmMovable( bool b );
  int          getArmExpires( ) const;
  bool         setArmExpires( int i );
  VecPosition  getGlobalArmPosition( ) const;
  bool         setGlobalArmPosition( VecPosition pos );

  int          getTackleExpires( ) const;
  bool         setTackleExpires( int i );

  void         show( std::ostream &os ) const override;
  void         show( const char *strTeamName, std::ostream &os ) const;
};

#endif
