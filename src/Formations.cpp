/*
 * Keeps a table of formations, fills it from a text file and computes from it where a place should
 * stand for a given ball position. The file is taken as blocks of nine data lines; readFormations
 * walks the lines and readDataLine applies each by its position in the block. Attraction, x bounds
 * and the behind-ball flag belong to a place in the coach build and to a role in the player build;
 * the alias Behaviour and its small access functions hide that difference from reading, showing
 * and positioning. Lookups fall back on the current formation and the own place, which Formations
 * holds as state. Bad indices are reported and answered with false or an unknown value, without
 * exceptions.
 */
#include "Formations.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "BoundedFile.h"
#include "BoundedLine.h"
#include "FaultBatch.h"
#include "GenericValues.h"
#include "Parse.h"
#include "UnknownValues.h"

namespace
{

// The longest line of a formations file.
const std::size_t MAX_FORMATIONS_LINE = 255;

// Data lines of one block: formation number, home x, home y, roles, then
// attraction x, attraction y, behind-ball, minimal x and maximal x per role
// (per place in the coach).
const int LINES_IN_BLOCK = 9;

// Whether a number can still be read from the text.
bool hasNumberLeft( const char *strText )
{
  // A digit anywhere in the rest of the text is enough, so words before a number do not end the
  // reading.
  return std::strpbrk( strText, "0123456789" ) != nullptr;
}

// Reads iCount doubles; missing ones read as 0. Returns how many were there.
// A number that is not finite (an overflowing exponent) or the word "nan"
// is no position: it reads as 0, is reported and not counted.
int readDoubles( char *strLine, double dValues[], int iCount,
                 const std::string &strWhere, std::ostream &err )
{
  // The cursor is handed over by its address, so that each parse can go on where the last one
  // stopped.
  char *strCursor = strLine;
  int   iFound    = 0;
  for( int i = 0; i < iCount; i++ )
  {
    // Set before any test, so that all iCount entries are defined even for a short line.
    dValues[i] = 0.0;
    if( hasNumberLeft( strCursor ) )
    {
      const double dValue = Parse::parseFirstDouble( &strCursor );
      // UnknownDoubleValue is refused along with infinities, because elsewhere it marks a value
      // that is not known and must not be taken for a coordinate.
      if( !std::isfinite( dValue ) || dValue == UnknownDoubleValue )
      {
        err << "(Formations::readFormations) " << strWhere << ": value "
            << i + 1 << " is not a finite number; it reads as 0" << std::endl;
        // Leaves the 0 in place and the count as it was: one refused value among three makes the
        // result 2, and checkCount then also reports the line as short.
        continue;
      }
      dValues[i] = dValue;
      iFound++;
    }
  }
  return iFound;
}

// Reads iCount integers; missing ones read as 0. Returns how many were there.
int readInts( char *strLine, int iValues[], int iCount )
{
  // Works as readDoubles does, but without a test on the values; the callers check the range of
  // formation numbers and roles themselves.
  char *strCursor = strLine;
  int   iFound    = 0;
  for( int i = 0; i < iCount; i++ )
  {
    iValues[i] = 0;
    if( hasNumberLeft( strCursor ) )
    {
      iValues[i] = Parse::parseFirstInt( &strCursor );
      iFound++;
    }
  }
  return iFound;
}

// A line that is empty, of white space only or begins with '#'.
bool isCommentLine( const std::string &strLine )
{
  // Only a '#' in the first column marks a comment; one after a blank makes the line a data line.
  if( !strLine.empty( ) && strLine[0] == '#' )
    return true;
  // The cast is needed because isspace is undefined for negative values, which a plain char may
  // hold for bytes above 127.
  for( char c : strLine )
    if( !std::isspace( static_cast<unsigned char>( c ) ) )
      return false;
  return true;
}

// Reports a short line; the missing numbers have been read as 0.
bool checkCount( int iFound, int iNeeded, const std::string &strWhere,
                 std::ostream &err )
{
  // The readers stop after the numbers they were asked for, so surplus numbers on a line are
  // neither seen nor reported.
  if( iFound >= iNeeded )
    return true;
  err << "(Formations::readFormations) " << strWhere << ": holds " << iFound
      << " of " << iNeeded << " numbers; the missing ones read as 0"
      << std::endl;
  return false;
}

// The format must hold exactly one conversion for a double; the int overload below needs one for
// an int. Text beyond 63 characters is cut, as for a value like 1e100 written with "%3.2f".
std::string formatNumber( const char *strFormat, double dValue )
{
  char strBuf[64];
  std::snprintf( strBuf, sizeof( strBuf ), strFormat, dValue );
  return strBuf;
}

std::string formatNumber( const char *strFormat, int iValue )
{
  char strBuf[64];
  std::snprintf( strBuf, sizeof( strBuf ), strFormat, iValue );
  return strBuf;
}

// The result is false in all cases, so that a setter can report and refuse in one return
// statement; the getters ignore it and return an unknown value of their own.
bool reportBadPlace( const char *strMethod, int iPlace )
{
  std::cerr << "(FormationTypeInfo::" << strMethod << ") place " << iPlace
            << " is not between 0 and " << FormationTypeInfo::MAX_PLACES - 1
            << std::endl;
  return false;
}

bool reportBadRole( const char *strMethod, int iRole )
{
  std::cerr << "(FormationTypeInfo::" << strMethod << ") role " << iRole
            << " is not between 0 and " << MAX_PLAYER_TYPES - 1 << std::endl;
  return false;
}

// A role's behaviour (PlayerTypeInfo) and a place's behaviour in the coach's
// build (PlayerInfo) share the attraction to the ball, the x bounds and the
// behind-ball flag; both set and show them here, so that they stay alike.
template <class Info>
void setBehaviourValues( Info &info, double dAttractionX, double dAttractionY,
                         double dMinimalX, double dMaximalX, bool bBehind )
{
  // Works for both record types because they have setters of the same names; a field added to one
  // of them and set here must be added to the other too.
  info.setAttrX( dAttractionX );
  info.setAttrY( dAttractionY );
  info.setMinX( dMinimalX );
  info.setMaxX( dMaximalX );
  info.setBehindBall( bBehind );
}

// Writes "(first, attraction x, attraction y, minimal x, maximal x,
// behind-ball)" and ends the line.
template <class Info>
void showBehaviourValues( std::ostream &os, int iFirst, const Info &info )
{
  os << "(" << iFirst << ", " << info.getAttrX( ) << ", " << info.getAttrY( )
     << ", " << info.getMinX( ) << ", " << info.getMaxX( ) << ", "
     << ( info.getBehindBall( ) ? 1 : 0 ) << ")" << std::endl;
}

}  // namespace

// ---------------------------------------------------------------------------
// PlayerTypeInfo
// ---------------------------------------------------------------------------

PlayerTypeInfo::PlayerTypeInfo( )
{
  // A record that was not filled is recognisable by its unknown numbers. The getters of
  // FormationTypeInfo also return such a record for a bad index.
  setValues( PT_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue,
             UnknownDoubleValue, UnknownDoubleValue, false );
}

PlayerTypeInfo::PlayerTypeInfo( PlayerT type, double dAttractionX,
                                double dAttractionY, double dMinimalX,
                                double dMaximalX, bool bBehind )
{
  setValues( type, dAttractionX, dAttractionY, dMinimalX, dMaximalX, bBehind );
}

// Stores the values as given and returns true; whether the minimal x lies below the maximal x is
// left to the caller.
bool PlayerTypeInfo::setValues( PlayerT type, double dAttractionX,
                                double dAttractionY, double dMinimalX,
                                double dMaximalX, bool bBehind )
{
  playerType = type;
  setBehaviourValues( *this, dAttractionX, dAttractionY, dMinimalX, dMaximalX,
                      bBehind );
  return true;
}

bool PlayerTypeInfo::setPlayerType( PlayerT type )
{
  playerType = type;
  return true;
}

PlayerT PlayerTypeInfo::getPlayerType( ) const
{
  return playerType;
}

bool PlayerTypeInfo::setAttrX( double dAttractionX )
{
  dAttrX = dAttractionX;
  return true;
}

double PlayerTypeInfo::getAttrX( ) const
{
  return dAttrX;
}

bool PlayerTypeInfo::setAttrY( double dAttractionY )
{
  dAttrY = dAttractionY;
  return true;
}

double PlayerTypeInfo::getAttrY( ) const
{
  return dAttrY;
}

bool PlayerTypeInfo::setMinX( double dMinimalX )
{
  dMinX = dMinimalX;
  return true;
}

double PlayerTypeInfo::getMinX( ) const
{
  return dMinX;
}

bool PlayerTypeInfo::setMaxX( double dMaximalX )
{
  dMaxX = dMaximalX;
  return true;
}

double PlayerTypeInfo::getMaxX( ) const
{
  return dMaxX;
}

bool PlayerTypeInfo::setBehindBall( bool bBehind )
{
  bBehindBall = bBehind;
  return true;
}

bool PlayerTypeInfo::getBehindBall( ) const
{
  return bBehindBall;
}

void PlayerTypeInfo::show( std::ostream &os ) const
{
  // The role is written as its number, in the first field of the shared output form.
  showBehaviourValues( os, playerType, *this );
}

#ifdef KVO_COACH
// ---------------------------------------------------------------------------
// PlayerInfo (coach build)
// ---------------------------------------------------------------------------

PlayerInfo::PlayerInfo( )
{
  // The same unknown start as for a role's record, with OBJECT_ILLEGAL in place of the role.
  setValues( OBJECT_ILLEGAL, UnknownDoubleValue, UnknownDoubleValue,
             UnknownDoubleValue, UnknownDoubleValue, false );
}

PlayerInfo::PlayerInfo( ObjectT obj, double dAttractionX, double dAttractionY,
                        double dMinimalX, double dMaximalX, bool bBehind )
{
  setValues( obj, dAttractionX, dAttractionY, dMinimalX, dMaximalX, bBehind );
}

bool PlayerInfo::setValues( ObjectT obj, double dAttractionX,
                            double dAttractionY, double dMinimalX,
                            double dMaximalX, bool bBehind )
{
  playerObject = obj;
  setBehaviourValues( *this, dAttractionX, dAttractionY, dMinimalX, dMaximalX,
                      bBehind );
  return true;
}

bool PlayerInfo::setPlayerObject( ObjectT obj )
{
  playerObject = obj;
  return true;
}

ObjectT PlayerInfo::getPlayerObject( ) const
{
  return playerObject;
}

bool PlayerInfo::setAttrX( double dAttractionX )
{
  dAttrX = dAttractionX;
  return true;
}

double PlayerInfo::getAttrX( ) const
{
  return dAttrX;
}

bool PlayerInfo::setAttrY( double dAttractionY )
{
  dAttrY = dAttractionY;
  return true;
}

double PlayerInfo::getAttrY( ) const
{
  return dAttrY;
}

bool PlayerInfo::setMinX( double dMinimalX )
{
  dMinX = dMinimalX;
  return true;
}

double PlayerInfo::getMinX( ) const
{
  return dMinX;
}

bool PlayerInfo::setMaxX( double dMaximalX )
{
  dMaxX = dMaximalX;
  return true;
}

double PlayerInfo::getMaxX( ) const
{
  return dMaxX;
}

bool PlayerInfo::setBehindBall( bool bBehind )
{
  bBehindBall = bBehind;
  return true;
}

bool PlayerInfo::getBehindBall( ) const
{
  return bBehindBall;
}

void PlayerInfo::show( std::ostream &os ) const
{
  // Here the first field is the number of the object, not that of a role.
  showBehaviourValues( os, playerObject, *this );
}

// Replaces the whole record of the place. A refused index is reported and leaves the table as it
// was.
bool FormationTypeInfo::setPlayerInfo( PlayerInfo info, int atIndex )
{
  if( !isPlace( atIndex ) )
    return reportBadPlace( "setPlayerInfo", atIndex );
  playerInfo[atIndex] = info;
  return true;
}

// Returns a copy, so a change to it reaches the table only through setPlayerInfo.
PlayerInfo FormationTypeInfo::getPlayerInfo( int atIndex ) const
{
  if( !isPlace( atIndex ) )
  {
    reportBadPlace( "getPlayerInfo", atIndex );
    return PlayerInfo( );
  }
  return playerInfo[atIndex];
}

namespace
{

// The coach keeps attraction, bounds and behind-ball per place: lines 5 to 9
// of a block hold one value per place, and the strategic position takes the
// place's own record.
using Behaviour      = PlayerInfo;
const int BEHAVIOURS = FormationTypeInfo::MAX_PLACES;

// A behind-ball place that would be ahead of the ball stays this far behind.
const double BEHIND_BALL_MARGIN = 3.0;

Behaviour getBehaviour( const FormationTypeInfo &fti, int iIndex )
{
  return fti.getPlayerInfo( iIndex );
}

void setBehaviour( FormationTypeInfo &fti, const Behaviour &info, int iIndex )
{
  fti.setPlayerInfo( info, iIndex );
}

// In this build a behaviour's index is the place itself, so this equals getBehaviour; the player
// build needs the detour over the role.
Behaviour getBehaviourOfPlace( const FormationTypeInfo &fti, int iPlace )
{
  return fti.getPlayerInfo( iPlace );
}

}  // namespace
#else
namespace
{

// The player keeps attraction, bounds and behind-ball per role: lines 5 to 9
// of a block hold one value per role, and the strategic position takes the
// record of the place's role.
using Behaviour      = PlayerTypeInfo;
// In this build a behaviour's index is a role, so places with the same role share one record and a
// change to it moves them all.
const int BEHAVIOURS = MAX_PLAYER_TYPES;

// A behind-ball role that would be ahead of the ball stays level with it.
const double BEHIND_BALL_MARGIN = 0.0;

Behaviour getBehaviour( const FormationTypeInfo &fti, int iIndex )
{
  return fti.getPlayerTypeInfo( iIndex );
}

void setBehaviour( FormationTypeInfo &fti, const Behaviour &info, int iIndex )
{
  fti.setPlayerTypeInfo( info, iIndex );
}

// Goes from the place to its role and from there to the record: a place 3 with role 5 gets the
// record at index 5.
Behaviour getBehaviourOfPlace( const FormationTypeInfo &fti, int iPlace )
{
  return fti.getPlayerTypeInfoOfPlayer( iPlace );
}

}  // namespace
#endif

// readDataLine reads up to BEHAVIOURS values into buffers of MAX_PLACES entries; with more
// behaviours than places it would write past their ends.
static_assert( BEHAVIOURS <= FormationTypeInfo::MAX_PLACES,
               "a data line holds at most one value per place" );

// ---------------------------------------------------------------------------
// FormationTypeInfo
// ---------------------------------------------------------------------------

FormationTypeInfo::FormationTypeInfo( ) : formationType( FT_ILLEGAL )
{
  // Until a role is set for a place, getPlayerType answers PT_ILLEGAL for it.
  for( int i = 0; i < MAX_PLACES; i++ )
    playerType[i] = PT_ILLEGAL;
}

// Places count from 0. Formations uses this test too, so that the own place and the table's index
// have one common range.
bool FormationTypeInfo::isPlace( int iPlace )
{
  return iPlace >= 0 && iPlace < MAX_PLACES;
}

// Takes an int, so that a number from the file can be tested before it is cast to PlayerT.
bool FormationTypeInfo::isRole( int iRole )
{
  return iRole >= 0 && iRole < MAX_PLAYER_TYPES;
}

bool FormationTypeInfo::setFormationType( FormationT ft )
{
  formationType = ft;
  return true;
}

FormationT FormationTypeInfo::getFormationType( ) const
{
  return formationType;
}

// As in the other setters with an index, the test comes before the write: a refused index changes
// nothing and returns false.
bool FormationTypeInfo::setPosHome( VecPosition pos, int atIndex )
{
  if( !isPlace( atIndex ) )
    return reportBadPlace( "setPosHome", atIndex );
  posHome[atIndex] = pos;
  return true;
}

// Changes one coordinate and keeps the other, because the file gives the x values and the y values
// on separate lines.
bool FormationTypeInfo::setXPosHome( double x, int atIndex )
{
  if( !isPlace( atIndex ) )
    return reportBadPlace( "setXPosHome", atIndex );
  posHome[atIndex].setX( x );
  return true;
}

bool FormationTypeInfo::setYPosHome( double y, int atIndex )
{
  if( !isPlace( atIndex ) )
    return reportBadPlace( "setYPosHome", atIndex );
  posHome[atIndex].setY( y );
  return true;
}

VecPosition FormationTypeInfo::getPosHome( int atIndex ) const
{
  if( !isPlace( atIndex ) )
  {
    // The caller gets a position of two unknown values, which it has to tell apart from a real
    // home position.
    reportBadPlace( "getPosHome", atIndex );
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  }
  return posHome[atIndex];
}

bool FormationTypeInfo::setPlayerType( PlayerT type, int atIndex )
{
  if( !isPlace( atIndex ) )
    return reportBadPlace( "setPlayerType", atIndex );
  // A stored role later serves as an index into playerTypeInfo, so a number outside that table
  // must be stopped here.
  if( !isRole( type ) )
    return reportBadRole( "setPlayerType", type );
  playerType[atIndex] = type;
  return true;
}

PlayerT FormationTypeInfo::getPlayerType( int atIndex ) const
{
  if( !isPlace( atIndex ) )
  {
    reportBadPlace( "getPlayerType", atIndex );
    return PT_ILLEGAL;
  }
  return playerType[atIndex];
}

// The index is a role, not a place, hence the test with isRole.
bool FormationTypeInfo::setPlayerTypeInfo( PlayerTypeInfo info, int atIndex )
{
  if( !isRole( atIndex ) )
    return reportBadRole( "setPlayerTypeInfo", atIndex );
  playerTypeInfo[atIndex] = info;
  return true;
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfo( int atIndex ) const
{
  if( !isRole( atIndex ) )
  {
    reportBadRole( "getPlayerTypeInfo", atIndex );
    // After the report the caller gets a default record, with PT_ILLEGAL and unknown numbers.
    return PlayerTypeInfo( );
  }
  return playerTypeInfo[atIndex];
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfoOfPlayer(
  int iPlayerInFormation ) const
{
  if( !isPlace( iPlayerInFormation ) )
  {
    reportBadPlace( "getPlayerTypeInfoOfPlayer", iPlayerInFormation );
    return PlayerTypeInfo( );
  }
  // roles are checked when stored, so this index is always in the table
  return playerTypeInfo[playerType[iPlayerInFormation]];
}

void FormationTypeInfo::show( std::ostream &os ) const
{
  // The rows follow the order of the file's data lines, from home x to maximal x, but the
  // formation number that opens a block in the file is not written. Numbers are rounded to two
  // decimals, so 0.456 appears as 0.46.
  for( int i = 0; i < MAX_PLACES; i++ )
    os << formatNumber( "%3.2f ", posHome[i].getX( ) );
  os << std::endl;
  for( int i = 0; i < MAX_PLACES; i++ )
    os << formatNumber( "%3.2f ", posHome[i].getY( ) );
  os << std::endl;
  for( int i = 0; i < MAX_PLACES; i++ )
    os << formatNumber( "%5d ", static_cast<int>( playerType[i] ) );
  os << std::endl;
  // From here on the rows have BEHAVIOURS columns, one per place in the coach and one per role in
  // the player.
  for( int i = 0; i < BEHAVIOURS; i++ )
    os << formatNumber( "%3.2f ", getBehaviour( *this, i ).getAttrX( ) );
  os << std::endl;
  for( int i = 0; i < BEHAVIOURS; i++ )
    os << formatNumber( "%3.2f ", getBehaviour( *this, i ).getAttrY( ) );
  os << std::endl;
  // Written as 1 or 0, the form in which readDataLine takes the flag.
  for( int i = 0; i < BEHAVIOURS; i++ )
    os << formatNumber( "%5d ",
                        getBehaviour( *this, i ).getBehindBall( ) ? 1 : 0 );
  os << std::endl;
  for( int i = 0; i < BEHAVIOURS; i++ )
    os << formatNumber( "%3.2f ", getBehaviour( *this, i ).getMinX( ) );
  os << std::endl;
  for( int i = 0; i < BEHAVIOURS; i++ )
    os << formatNumber( "%3.2f ", getBehaviour( *this, i ).getMaxX( ) );
  os << std::endl;
}

// ---------------------------------------------------------------------------
// Formations
// ---------------------------------------------------------------------------

Formations::Formations( const char *strFile, FormationT curFt, int iNr ) :
  curFormation( FT_ILLEGAL ),
  iPlayerInFormation( -1 ),
  bFileRead( false )
{
  // Neither a bad file nor a bad argument stops the construction. The caller learns of the first
  // from isFileRead and of the second from isValid.
  if( strFile == nullptr || strFile[0] == '\0' )
    std::cerr << "(Formations::Formations) No Filename given" << std::endl;
  else if( !readFormations( strFile ) )
    std::cerr << "(Formations::Formations) Error reading file " << strFile
              << std::endl;
  else
    bFileRead = true;

  // FT_ILLEGAL is refused here, although other methods take it for the current formation: at this
  // point there is no current one to fall back on.
  if( curFt > FT_ILLEGAL && isFormation( curFt ) )
    curFormation = curFt;
  else
    std::cerr << "(Formations::Formations) initial formation " << curFt
              << " is not between " << FT_INITIAL << " and "
              << MAX_FORMATION_TYPES - 1 << std::endl;

  // A refused place leaves -1, which makes isValid false.
  if( FormationTypeInfo::isPlace( iNr ) )
    iPlayerInFormation = iNr;
  else
    std::cerr << "(Formations::Formations) player place " << iNr
              << " is not between 0 and " << FormationTypeInfo::MAX_PLACES - 1
              << std::endl;
}

bool Formations::isValid( ) const
{
  // Looks at the current formation and the own place only; the object can be valid although its
  // file was not read without faults.
  return curFormation != FT_ILLEGAL && isFormation( curFormation ) &&
         FormationTypeInfo::isPlace( iPlayerInFormation );
}

bool Formations::isFileRead( ) const
{
  return bFileRead;
}

// Takes an int, so that a number from the file can be tested before it is used as an index into
// formations.
bool Formations::isFormation( int iFormation )
{
  return iFormation >= 0 && iFormation < MAX_FORMATION_TYPES;
}

bool Formations::readFormations( const char *strFile )
{
  // Opened without blocking and checked by its descriptor: a device or a
  // FIFO could block the reads or never end.
  std::string strText, strWhy;
  // The whole text is fetched before any line is applied, so a file that cannot be opened or is
  // refused leaves the table unchanged.
  switch( BoundedFile::read( strFile, BoundedFile::MAX_FILE_BYTES, strText,
                             strWhy ) )
  {
    case BoundedFile::FILE_READ:
      break;
    case BoundedFile::FILE_NOT_OPENED:
      std::cerr << "(readValues::readValues) Could not open file '"
                << ( strFile != nullptr ? strFile : "" ) << "'" << std::endl;
      return false;
    case BoundedFile::FILE_REFUSED:
      std::cerr << "(Formations::readFormations) file '" << strFile << "': "
                << strWhy << std::endl;
      return false;
  }
  std::istringstream in( strText );

  // Counts faulty lines, not messages: one line may write several messages but is counted once.
  FaultBatch        faults( GENERIC_VALUES_MAX_ERRORS );
  const std::string strUntoldWhere =
    "(Formations::readFormations) file '" + std::string( strFile ) + "'";
  // Counts all lines, comments included, so that messages name the line an editor shows;
  // iLineInBlock counts data lines only.
  int               iLineNr         = 0;
  int               iLineInBlock    = 0;
  int               iBlockFormation = FT_ILLEGAL;
  int               iRoleLines      = 0;
  std::string       strLine;
  for( LineReadT read = readBoundedLine( in, strLine, MAX_FORMATIONS_LINE );
       read != LINE_END;
       read = readBoundedLine( in, strLine, MAX_FORMATIONS_LINE ) )
  {
    iLineNr++;
    const std::string strWhere = "file '" + std::string( strFile ) +
                                 "', line " + std::to_string( iLineNr );
    if( read == LINE_TOO_LONG )
    {
      // The return below leaves the loop, so the untold faults must be reported here as well. What
      // earlier lines have set stays in the table.
      faults.stream( ) << "(Formations::readFormations) " << strWhere
                       << ": longer than " << MAX_FORMATIONS_LINE
                       << " characters; the rest of the file is not read"
                       << std::endl;
      faults.count( );
      faults.tellUntold( strUntoldWhere, "faulty lines" );
      return false;
    }
    // Skipped before iLineInBlock moves on, so comments and blank lines may stand inside a block.
    if( isCommentLine( strLine ) )
      continue;
    // The stream is chosen once for the whole line and the fault is counted only afterwards, so
    // the messages of one line are either all told or all silent.
    if( !readDataLine( iLineInBlock, &iBlockFormation, &strLine[0], strWhere,
                       &iRoleLines, faults.stream( ) ) )
      faults.count( );
    iLineInBlock = ( iLineInBlock + 1 ) % LINES_IN_BLOCK;
  }

  // Anything but 0 means that the last block is incomplete: 12 data lines leave 12 % 9 = 3, told
  // as "after 3 of 9". The three lines have already been applied.
  if( iLineInBlock != 0 )
  {
    faults.stream( ) << "(Formations::readFormations) file '" << strFile
                     << "' ends inside the block of formation "
                     << iBlockFormation << " after " << iLineInBlock << " of "
                     << LINES_IN_BLOCK << " data lines" << std::endl;
    faults.count( );
  }
  faults.tellUntold( strUntoldWhere, "faulty lines" );
  // Told once for the file instead of once per line, and not counted as a fault, so a file in this
  // layout can still be read with success.
  if( iRoleLines > 0 )
    std::cerr << "(Formations::readFormations) file '" << strFile
              << "' holds one value per role (" << MAX_PLAYER_TYPES << ") on "
              << iRoleLines << " lines where one per place (" << BEHAVIOURS
              << ") is read, as in the players' formations "
              << "file; places " << MAX_PLAYER_TYPES << " to " << BEHAVIOURS - 1
              << " read 0 there (the coach's own file is given with -f)"
              << std::endl;
  // False does not mean that nothing was read: the lines that could be applied, and short ones
  // filled up with 0, are in the table.
  return faults.getFaults( ) == 0;
}

// Applies data line iLineInBlock (0 .. 8) of a block to the formation
// *iBlockFormation; line 0 sets that formation, -1 when the block is skipped.
// A line of one value per place that holds one value per role instead (the
// players' layout, read by the coach) is counted in *iRoleLines, not
// reported. The line's messages go to err.
bool Formations::readDataLine( int iLineInBlock, int *iBlockFormation,
                               char *strLine, const std::string &strWhere,
                               int *iRoleLines, std::ostream &err )
{
  const int MAX_PLACES = FormationTypeInfo::MAX_PLACES;
  if( iLineInBlock == 0 )
  {
    int        iFt    = 0;
    // A line without a number leaves iFt at 0, which passes as a formation; only the count shows
    // that no number was there, so both are tested.
    const bool bCount =
      checkCount( readInts( strLine, &iFt, 1 ), 1, strWhere, err );
    if( !bCount || !isFormation( iFt ) )
    {
      if( bCount )
        err << "(Formations::readFormations) " << strWhere
            << ": formation number " << iFt << " is not between 0 and "
            << MAX_FORMATION_TYPES - 1 << "; block skipped" << std::endl;
      else
        err << "(Formations::readFormations) " << strWhere
            << ": no formation number; block skipped" << std::endl;
      *iBlockFormation = -1;
      // The -1 now stored makes the other eight lines of this block pass without effect, so a bad
      // formation number counts as one fault, not nine.
      return false;
    }
    *iBlockFormation = iFt;
    return true;
  }
  if( *iBlockFormation < 0 )
    return true;  // the skipped block's own lines are not reported again

  // A reference, so that the setters below change the table itself and not a copy.
  FormationTypeInfo &fti = formations[*iBlockFormation];
  double             dValues[MAX_PLACES];
  int                iValues[MAX_PLACES];
  bool               bOk = true;
  switch( iLineInBlock )
  {
    case 1:  // home x per place
    case 2:  // home y per place
      // A short line is reported but still applied: places without a number get 0 for this
      // coordinate.
      bOk = checkCount(
        readDoubles( strLine, dValues, MAX_PLACES, strWhere, err ), MAX_PLACES,
        strWhere, err );
      for( int i = 0; i < MAX_PLACES; i++ )
        if( iLineInBlock == 1 )
          fti.setXPosHome( dValues[i], i );
        else
          fti.setYPosHome( dValues[i], i );
      return bOk;
    case 3:  // role per place; a line with a bad role is not applied
      // Places without a number read as role 0, so a short line with valid roles is applied as
      // well, while the result is false.
      bOk = checkCount( readInts( strLine, iValues, MAX_PLACES ), MAX_PLACES,
                        strWhere, err );
      // All roles are checked before the first is stored, so a bad one at the end cannot leave the
      // line half applied.
      for( int i = 0; i < MAX_PLACES; i++ )
        if( !FormationTypeInfo::isRole( iValues[i] ) )
        {
          err << "(Formations::readFormations) " << strWhere << ": role "
              << iValues[i] << " of place " << i << " is not between 0 and "
              << MAX_PLAYER_TYPES - 1 << "; line ignored" << std::endl;
          return false;
        }
      for( int i = 0; i < MAX_PLACES; i++ )
        fti.setPlayerType( static_cast<PlayerT>( iValues[i] ), i );
      return bOk;
    default:  // lines 4 .. 8: one value per role (per place in the coach)
      break;
  }

  // Each of these lines carries one field, but setBehaviour replaces a whole record. The present
  // records are therefore fetched first, so that fields set by earlier lines of the block survive.
  Behaviour info[BEHAVIOURS];
  for( int i = 0; i < BEHAVIOURS; i++ )
    info[i] = getBehaviour( fti, i );
  const int iFound = iLineInBlock == 6
                       ? readInts( strLine, iValues, BEHAVIOURS )
                       : readDoubles( strLine, dValues, BEHAVIOURS, strWhere,
                                      err );
  // The first condition keeps this branch out of builds that have no more behaviours than roles;
  // there a full line holds exactly that many values and goes through checkCount. In this branch
  // bOk stays true.
  if( BEHAVIOURS > MAX_PLAYER_TYPES && iFound == MAX_PLAYER_TYPES )
    ( *iRoleLines )++;
  else
    bOk = checkCount( iFound, BEHAVIOURS, strWhere, err );
  // Runs over all behaviours, also those for which the line had no number; they get the 0 or the
  // false flag that the readers left for them.
  for( int i = 0; i < BEHAVIOURS; i++ )
  {
    // clang-format off
    switch( iLineInBlock )
    {
      case 4:  info[i].setAttrX( dValues[i] );            break;
      case 5:  info[i].setAttrY( dValues[i] );            break;
      // Only 1 sets the flag; 0 and other numbers clear it.
      case 6:  info[i].setBehindBall( iValues[i] == 1 );  break;
      case 7:  info[i].setMinX( dValues[i] );             break;
      default: info[i].setMaxX( dValues[i] );             break;
    }
    // clang-format on
    setBehaviour( fti, info[i], i );
  }
  return bOk;
}

FormationT Formations::resolveFormation( FormationT  ft,
                                         const char *strMethod ) const
{
  // FT_ILLEGAL asks for the current formation, which may itself be FT_ILLEGAL when the constructor
  // refused its argument; the test below catches that.
  const FormationT ftUsed = ( ft == FT_ILLEGAL ) ? curFormation : ft;
  if( ftUsed == FT_ILLEGAL )
  {
    std::cerr << "(Formations::" << strMethod << ") no current formation"
              << std::endl;
    return FT_ILLEGAL;
  }
  // A formation out of range is refused and not replaced by the current one, so that a wrong
  // argument shows up in the messages.
  if( !isFormation( ftUsed ) )
  {
    std::cerr << "(Formations::" << strMethod << ") formation " << ftUsed
              << " is not between " << FT_INITIAL << " and "
              << MAX_FORMATION_TYPES - 1 << std::endl;
    return FT_ILLEGAL;
  }
  return ftUsed;
}

int Formations::resolvePlace( int iIndex, const char *strMethod ) const
{
  // The index -1 asks for the own place. If that was not set it is -1 too, and the test below
  // reports it.
  const int iPlace = ( iIndex == -1 ) ? iPlayerInFormation : iIndex;
  if( !FormationTypeInfo::isPlace( iPlace ) )
  {
    std::cerr << "(Formations::" << strMethod << ") place " << iPlace
              << " is not between 0 and " << FormationTypeInfo::MAX_PLACES - 1
              << std::endl;
    return -1;
  }
  return iPlace;
}

// clang-format off
VecPosition Formations::getStrategicPosition( int iPlayer, VecPosition posBall,
                                              double dMaxXInPlayMode,
                                              bool /*bInBallPossession*/,
                                              double dMaxYPercentage,
                                              FormationT ft ) const
// clang-format on
{
  // The position is the home position shifted by a share of the ball's position and then limited.
  // The order of the limits matters: a later one overrides an earlier one.
  const FormationT ftUsed = resolveFormation( ft, "getStrategicPosition" );
  if( ftUsed == FT_ILLEGAL )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  // Here -1 does not mean the own place, as it does in getPlayerType; the caller has to name the
  // place.
  if( !FormationTypeInfo::isPlace( iPlayer ) )
  {
    std::cerr << "(Formations::getStrategicPosition) place " << iPlayer
              << " is not between 0 and " << FormationTypeInfo::MAX_PLACES - 1
              << std::endl;
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  }

  const FormationTypeInfo &fti     = formations[ftUsed];
  const VecPosition        posHome = fti.getPosHome( iPlayer );
  // The place's own record in the coach and that of its role in the player, so the same file
  // position can lead to different behaviour in the two builds.
  const Behaviour          info    = getBehaviourOfPlace( fti, iPlayer );

  // With attraction 0.5, ball y 40 and home y 20 this gives 40. A dMaxYPercentage of 0.8 limits it
  // to 0.8 * 0.5 * 68 = 27.2.
  double       y     = info.getAttrY( ) * posBall.getY( ) + posHome.getY( );
  // Despite its name dMaxYPercentage is used as a fraction: 1.0 allows 34 to either side.
  const double dMaxY = dMaxYPercentage * 0.5 * 68.0;
  if( std::fabs( y ) > dMaxY )
    y = ( y > 0 ) ? dMaxY : -dMaxY;

  // With attraction 0.5, ball x 20 and home x 15 this gives 25, ahead of the ball. With the
  // behind-ball flag it becomes 17 in the coach and 20 in the player.
  double x = info.getAttrX( ) * posBall.getX( ) + posHome.getX( );
  if( info.getBehindBall( ) && x > posBall.getX( ) )
    x = posBall.getX( ) - BEHIND_BALL_MARGIN;
  // Applied after the behind-ball rule, so the minimal x can bring a place ahead of the ball
  // again: a minimal x of 25 yields 25 with the ball at 20.
  if( x > info.getMaxX( ) )
    x = info.getMaxX( );
  else if( x < info.getMinX( ) )
    x = info.getMinX( );
  // The play mode's limit comes last and so beats even the minimal x: with a minimal x of 25 and a
  // limit of 10 the result is 10.
  if( x > dMaxXInPlayMode )
    x = dMaxXInPlayMode;

  return VecPosition( x, y );
}

bool Formations::setFormation( FormationT ft )
{
  // Nothing changes in this case, and it counts as success even when no current formation is set.
  if( ft == FT_ILLEGAL )
    return true;  // FT_ILLEGAL stands for the current formation
  // A refused formation leaves the current one in use.
  if( !isFormation( ft ) )
  {
    std::cerr << "(Formations::setFormation) formation " << ft
              << " is not between " << FT_INITIAL << " and "
              << MAX_FORMATION_TYPES - 1 << std::endl;
    return false;
  }
  curFormation = ft;
  return true;
}

FormationT Formations::getFormation( ) const
{
  return curFormation;
}

// The place set here is the one that lookups with index -1 or OBJECT_ILLEGAL use from now on; a
// refused number keeps the former place.
bool Formations::setPlayerInFormation( int iNumber )
{
  if( !FormationTypeInfo::isPlace( iNumber ) )
  {
    std::cerr << "(Formations::setPlayerInFormation) place " << iNumber
              << " is not between 0 and " << FormationTypeInfo::MAX_PLACES - 1
              << std::endl;
    return false;
  }
  iPlayerInFormation = iNumber;
  return true;
}

int Formations::getPlayerInFormation( ObjectT obj ) const
{
  // No object means the own place, which is -1 when none was set.
  if( obj == OBJECT_ILLEGAL )
    return iPlayerInFormation;
  if( SoccerTypes::isKnownPlayer( obj ) )
    return SoccerTypes::getIndex( obj );
  // Other objects have no place. The caller must test for this -1 before passing it on, because
  // resolvePlace reads -1 as the own place.
  return -1;
}

PlayerT Formations::getPlayerType( int iIndex, FormationT ft ) const
{
  // Both arguments are resolved before either result is tested, so that a call with two bad
  // arguments reports both.
  const FormationT ftUsed = resolveFormation( ft, "getPlayerType" );
  const int        iPlace = resolvePlace( iIndex, "getPlayerType" );
  if( ftUsed == FT_ILLEGAL || iPlace < 0 )
    return PT_ILLEGAL;
  return formations[ftUsed].getPlayerType( iPlace );
}

PlayerT Formations::getPlayerType( ObjectT obj, FormationT ft ) const
{
  // Without this test the -1 for an object that is no known player would reach the overload for
  // indices and yield the role of the own place.
  if( obj != OBJECT_ILLEGAL && !SoccerTypes::isKnownPlayer( obj ) )
    return PT_ILLEGAL;
  // The index of a known player is not checked here; resolvePlace in the overload does that.
  return getPlayerType( getPlayerInFormation( obj ), ft );
}

void Formations::show( std::ostream &os ) const
{
  // The formations follow each other without a number or a blank line between them, so a reader
  // has to tell them apart by their order.
  for( int i = 0; i < MAX_FORMATION_TYPES; i++ )
    formations[i].show( os );
  os << "Current formation: " << curFormation << std::endl;
  // The last line is left open; the caller ends it.
  os << "Player nr in formation: " << iPlayerInFormation;
}
