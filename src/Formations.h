#ifndef KVO_FORMATIONS_H
#define KVO_FORMATIONS_H

// The formation table: every formation gives each place (shirt number minus
// one) a home position and a role, and each role its attraction to the ball,
// its x bounds and whether it stays behind the ball. From these the strategic
// position of a player follows for any ball position.
//
// The coach's build (KVO_COACH) keeps the attraction, the bounds and the
// behind-ball flag per place instead of per role (PlayerInfo), reads them
// from a formations file with eleven values on those lines (see
// coach-formations.conf) and has room for more formations.

#include <iostream>
#include <string>

#include "Geometry.h"
#include "SoccerTypes.h"

// The behaviour of one role in one formation.
class PlayerTypeInfo
{
  PlayerT playerType;   // the role
  double  dAttrX;       // share of the ball's x added to the home x
  double  dAttrY;       // share of the ball's y added to the home y
  double  dMinX;        // smallest x of a strategic position
  double  dMaxX;        // largest x of a strategic position
  bool    bBehindBall;  // never ahead of the ball in x

public:
  PlayerTypeInfo( );
  PlayerTypeInfo( PlayerT type, double dAttractionX, double dAttractionY,
                  double dMinimalX, double dMaximalX, bool bBehind );

  bool setValues( PlayerT type, double dAttractionX, double dAttractionY,
                  double dMinimalX, double dMaximalX, bool bBehind );

  bool    setPlayerType( PlayerT type );
  PlayerT getPlayerType( ) const;
  bool    setAttrX( double dAttractionX );
  double  getAttrX( ) const;
  bool    setAttrY( double dAttractionY );
  double  getAttrY( ) const;
  bool    setMinX( double dMinimalX );
  double  getMinX( ) const;
  bool    setMaxX( double dMaximalX );
  double  getMaxX( ) const;
  bool    setBehindBall( bool bBehind );
  bool    getBehindBall( ) const;

  void show( std::ostream &os = std::cout ) const;
};

#ifdef KVO_COACH
// The behaviour of one formation place (coach build).
class PlayerInfo
{
  ObjectT playerObject;  // the player the record belongs to; not read
  double  dAttrX;        // share of the ball's x added to the home x
  double  dAttrY;        // share of the ball's y added to the home y
  double  dMinX;         // smallest x of a strategic position
  double  dMaxX;         // largest x of a strategic position
  bool    bBehindBall;   // stays behind the ball in x

public:
  PlayerInfo( );
  PlayerInfo( ObjectT obj, double dAttractionX, double dAttractionY,
              double dMinimalX, double dMaximalX, bool bBehind );

  bool setValues( ObjectT obj, double dAttractionX, double dAttractionY,
                  double dMinimalX, double dMaximalX, bool bBehind );

  bool    setPlayerObject( ObjectT obj );
  ObjectT getPlayerObject( ) const;
  bool    setAttrX( double dAttractionX );
  double  getAttrX( ) const;
  bool    setAttrY( double dAttractionY );
  double  getAttrY( ) const;
  bool    setMinX( double dMinimalX );
  double  getMinX( ) const;
  bool    setMaxX( double dMaximalX );
  double  getMaxX( ) const;
  bool    setBehindBall( bool bBehind );
  bool    getBehindBall( ) const;

  void show( std::ostream &os = std::cout ) const;
};
#endif

// One formation: home position and role per place, behaviour per role (and
// per place in the coach's build).
class FormationTypeInfo
{
public:
  static constexpr int MAX_PLACES = 11;  // formation places 0 .. 10

private:
  FormationT     formationType;
  VecPosition    posHome[MAX_PLACES];
  PlayerT        playerType[MAX_PLACES];
  PlayerTypeInfo playerTypeInfo[MAX_PLAYER_TYPES];  // indexed by PlayerT
#ifdef KVO_COACH
  PlayerInfo playerInfo[MAX_PLACES];  // indexed by place
#endif

public:
  FormationTypeInfo( );

  static bool isPlace( int iPlace );
  static bool isRole( int iRole );

  // The setters refuse (false, one line on stderr) a place outside 0 .. 10
  // or a role outside the roles; the getters then give PT_ILLEGAL, an
  // unknown position or a default behaviour.
  bool           setFormationType( FormationT ft );
  FormationT     getFormationType( ) const;
  bool           setPosHome( VecPosition pos, int atIndex );
  bool           setXPosHome( double x, int atIndex );
  bool           setYPosHome( double y, int atIndex );
  VecPosition    getPosHome( int atIndex ) const;
  bool           setPlayerType( PlayerT type, int atIndex );
  PlayerT        getPlayerType( int atIndex ) const;
  bool           setPlayerTypeInfo( PlayerTypeInfo info, int atIndex );
  PlayerTypeInfo getPlayerTypeInfo( int atIndex ) const;
  PlayerTypeInfo getPlayerTypeInfoOfPlayer( int iPlayerInFormation ) const;
#ifdef KVO_COACH
  bool       setPlayerInfo( PlayerInfo info, int atIndex );
  PlayerInfo getPlayerInfo( int atIndex ) const;
#endif

  void show( std::ostream &os = std::cout ) const;
};

// The whole formation table with the current formation and the own place.
class Formations
{
  FormationTypeInfo formations[MAX_FORMATION_TYPES];  // indexed by FormationT
  FormationT        curFormation;        // FT_ILLEGAL until one is set
  int               iPlayerInFormation;  // -1 until one is set
  bool              bFileRead;           // the constructor's file was read

public:
  // Reads strFile and sets the current formation and the own place. A bad
  // formation or place is reported and left unset; isValid() tells.
  Formations( const char *strFile, FormationT curFt, int iNr );

  // True when a current formation (FT_INITIAL and up) and an own place
  // (0 .. 10) are set, so that the table can answer for the own player.
  bool isValid( ) const;
  // True when the constructor read its file without a fault.
  bool isFileRead( ) const;

  static bool isFormation( int iFormation );  // a slot of the table, 0 and up

  // Reads a formations file (see formations.conf for its layout). False
  // when the file cannot be opened or holds a line that is not valid; the
  // first GENERIC_VALUES_MAX_ERRORS such lines are reported with the file
  // name and line number, the others counted in one line. The coach
  // reads a players' file (one value per role where it reads one per place)
  // with one line that says so.
  bool readFormations( const char *strFile );

  // clang-format off
  VecPosition getStrategicPosition( int iPlayer, VecPosition posBall,
                                    double dMaxXInPlayMode,
                                    bool bInBallPossession = false,
                                    double dMaxYPercentage = 0.8,
                                    FormationT ft = FT_ILLEGAL ) const;
  // clang-format on

  // FT_ILLEGAL keeps the current formation.
  bool       setFormation( FormationT ft );
  FormationT getFormation( ) const;
  bool       setPlayerInFormation( int iNumber );
  // OBJECT_ILLEGAL gives the own place, a numbered player its index, any
  // other object -1.
  int        getPlayerInFormation( ObjectT obj = OBJECT_ILLEGAL ) const;
  // iIndex -1 is the own place; FT_ILLEGAL the current formation.
  PlayerT    getPlayerType( int iIndex = -1, FormationT ft = FT_ILLEGAL ) const;
  // OBJECT_ILLEGAL is the own player; a player without a number has no role
  // (PT_ILLEGAL).
  PlayerT    getPlayerType( ObjectT obj, FormationT ft = FT_ILLEGAL ) const;

  void show( std::ostream &os = std::cout ) const;

private:
  FormationT resolveFormation( FormationT ft, const char *strMethod ) const;
  int        resolvePlace( int iIndex, const char *strMethod ) const;
  bool readDataLine( int iLineInBlock, int *iBlockFormation, char *strLine,
                     const std::string &strWhere, int *iRoleLines,
                     std::ostream &err );
};

#endif
