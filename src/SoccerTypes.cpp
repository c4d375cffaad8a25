/*
 * Translates between the soccer server's texts and the program's enums, times and commands.
 * Incoming names and referee words are recognised by letters at fixed positions, and a word that
 * is cut or unknown gives an ILLEGAL value. Commands go the other way: makeCommand fills a
 * SoccerCommand, and getCommandString later checks its numbers against the server's ranges and
 * writes the text. Time orders cycles together with the steps of a stopped clock, AtomicTime packs
 * one into 64 bits, and Feature keeps a value with the times stored beside it.
 */
#include "SoccerTypes.h"

#include <cctype>
#include <cstdarg>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Parse.h"
#include "ServerSettings.h"
#include "ShownText.h"

namespace
{

// The player types a change_player_type command may name.
const int MAX_CHANGE_PLAYER_TYPES = 100;

// Protocol names of the objects 0-60, indexed by ObjectT.
const char *const ObjectNames[] = {
  "(b)",        "(g l)",      "(g r)",      "(g ?)",      "(l l)",
  "(l r)",      "(l b)",      "(l t)",      "(f l t)",    "(f t l 50)",
  "(f t l 40)", "(f t l 30)", "(f t l 20)", "(f t l 10)", "(f t 0)",
  "(f c t)",    "(f t r 10)", "(f t r 20)", "(f t r 30)", "(f t r 40)",
  "(f t r 50)", "(f r t)",    "(f r t 30)", "(f r t 20)", "(f r t 10)",
  "(f g r t)",  "(f r 0)",    "(f g r b)",  "(f r b 10)", "(f r b 20)",
  "(f r b 30)", "(f r b)",    "(f b r 50)", "(f b r 40)", "(f b r 30)",
  "(f b r 20)", "(f b r 10)", "(f c b)",    "(f b 0)",    "(f b l 10)",
  "(f b l 20)", "(f b l 30)", "(f b l 40)", "(f b l 50)", "(f l b)",
  "(f l b 30)", "(f l b 20)", "(f l b 10)", "(f g l b)",  "(f l 0)",
  "(f g l t)",  "(f l t 10)", "(f l t 20)", "(f l t 30)", "(f p l t)",
  "(f p l c)",  "(f p l b)",  "(f p r t)",  "(f p r c)",  "(f p r b)",
  "(f c)"
};

static_assert( sizeof( ObjectNames ) / sizeof( ObjectNames[0] ) ==
                 OBJECT_FLAG_C + 1,
               "one name per fixed object" );

// Positions of the goals and flags (objects 1-60) for a side playing from
// the left. The goal posts' y is given in half goal widths (dPostY).
struct FlagPosition
{
  // The y axis grows toward the bottom line: the top flags lie at -39 and the bottom flags at 39.
  double dX;
  double dY;
  double dPostY;  // multiple of half the goal width added to dY
};

// clang-format off
const FlagPosition FlagPositions[] = {
  {    0.0,    0.0,  0 },  // 0 ball: no position
  {  -52.5,    0.0,  0 },  // goal l
  {   52.5,    0.0,  0 },  // goal r
  {    0.0,    0.0,  0 },  // 3-7: no position
  {    0.0,    0.0,  0 },
  {    0.0,    0.0,  0 },
  {    0.0,    0.0,  0 },
  {    0.0,    0.0,  0 },
  {  -52.5,  -34.0,  0 },  //  8 f l t
  {  -50.0,  -39.0,  0 },  //  9 f t l 50
  {  -40.0,  -39.0,  0 },
  {  -30.0,  -39.0,  0 },
  {  -20.0,  -39.0,  0 },
  {  -10.0,  -39.0,  0 },  // 13 f t l 10
  {    0.0,  -39.0,  0 },  // 14 f t 0
  {    0.0,  -34.0,  0 },  // 15 f c t
  {   10.0,  -39.0,  0 },  // 16 f t r 10
  {   20.0,  -39.0,  0 },
  {   30.0,  -39.0,  0 },
  {   40.0,  -39.0,  0 },
  {   50.0,  -39.0,  0 },  // 20 f t r 50
  {   52.5,  -34.0,  0 },  // 21 f r t
  {   57.5,  -30.0,  0 },  // 22 f r t 30
  {   57.5,  -20.0,  0 },
  {   57.5,  -10.0,  0 },  // 24 f r t 10
  {   52.5,    0.0, -1 },  // 25 f g r t
  {   57.5,    0.0,  0 },  // 26 f r 0
  {   52.5,    0.0,  1 },  // 27 f g r b
  {   57.5,   10.0,  0 },  // 28 f r b 10
  {   57.5,   20.0,  0 },
  {   57.5,   30.0,  0 },  // 30 f r b 30
  {   52.5,   34.0,  0 },  // 31 f r b
  {   50.0,   39.0,  0 },  // 32 f b r 50
  {   40.0,   39.0,  0 },
  {   30.0,   39.0,  0 },
  {   20.0,   39.0,  0 },
  {   10.0,   39.0,  0 },  // 36 f b r 10
  {    0.0,   34.0,  0 },  // 37 f c b
  {    0.0,   39.0,  0 },  // 38 f b 0
  {  -10.0,   39.0,  0 },  // 39 f b l 10
  {  -20.0,   39.0,  0 },
  {  -30.0,   39.0,  0 },
  {  -40.0,   39.0,  0 },
  {  -50.0,   39.0,  0 },  // 43 f b l 50
  {  -52.5,   34.0,  0 },  // 44 f l b
  {  -57.5,   30.0,  0 },  // 45 f l b 30
  {  -57.5,   20.0,  0 },
  {  -57.5,   10.0,  0 },  // 47 f l b 10
  {  -52.5,    0.0,  1 },  // 48 f g l b
  {  -57.5,    0.0,  0 },  // 49 f l 0
  {  -52.5,    0.0, -1 },  // 50 f g l t
  {  -57.5,  -10.0,  0 },  // 51 f l t 10
  {  -57.5,  -20.0,  0 },
  {  -57.5,  -30.0,  0 },  // 53 f l t 30
  {  -36.0, -20.16,  0 },  // 54 f p l t
  {  -36.0,    0.0,  0 },  // 55 f p l c
  {  -36.0,  20.16,  0 },  // 56 f p l b
  {   36.0, -20.16,  0 },  // 57 f p r t
  {   36.0,    0.0,  0 },  // 58 f p r c
  {   36.0,  20.16,  0 },  // 59 f p r b
  {    0.0,    0.0,  0 }   // 60 f c
};
// clang-format on

static_assert( sizeof( FlagPositions ) / sizeof( FlagPositions[0] ) ==
                 OBJECT_FLAG_C + 1,
               "one position per fixed object" );

// Flags along the lines, by distance 10, 20, ... from the centre line or
// from the middle of a goal line.
const ObjectT FlagsTopLeft[]     = { OBJECT_FLAG_T_L_10, OBJECT_FLAG_T_L_20,
                                     OBJECT_FLAG_T_L_30, OBJECT_FLAG_T_L_40,
                                     OBJECT_FLAG_T_L_50 };
const ObjectT FlagsTopRight[]    = { OBJECT_FLAG_T_R_10, OBJECT_FLAG_T_R_20,
                                     OBJECT_FLAG_T_R_30, OBJECT_FLAG_T_R_40,
                                     OBJECT_FLAG_T_R_50 };
const ObjectT FlagsBottomLeft[]  = { OBJECT_FLAG_B_L_10, OBJECT_FLAG_B_L_20,
                                     OBJECT_FLAG_B_L_30, OBJECT_FLAG_B_L_40,
                                     OBJECT_FLAG_B_L_50 };
const ObjectT FlagsBottomRight[] = { OBJECT_FLAG_B_R_10, OBJECT_FLAG_B_R_20,
                                     OBJECT_FLAG_B_R_30, OBJECT_FLAG_B_R_40,
                                     OBJECT_FLAG_B_R_50 };
// The goal lines have flags up to 30 m only, so these tables hold three entries, and
// flagAtDistance takes its limit from the size of the array.
const ObjectT FlagsLeftTop[]     = { OBJECT_FLAG_L_T_10, OBJECT_FLAG_L_T_20,
                                     OBJECT_FLAG_L_T_30 };
const ObjectT FlagsLeftBottom[]  = { OBJECT_FLAG_L_B_10, OBJECT_FLAG_L_B_20,
                                     OBJECT_FLAG_L_B_30 };
const ObjectT FlagsRightTop[]    = { OBJECT_FLAG_R_T_10, OBJECT_FLAG_R_T_20,
                                     OBJECT_FLAG_R_T_30 };
const ObjectT FlagsRightBottom[] = { OBJECT_FLAG_R_B_10, OBJECT_FLAG_R_B_20,
                                     OBJECT_FLAG_R_B_30 };

// The letter at iPos of a zero-terminated text, or 0 when the text ends
// before it; never reads past the terminating zero.
char letterAt( const char *str, int iPos )
{
  if( str == nullptr )
    return '\0';
  for( int i = 0; i < iPos; i++ )
    if( str[i] == '\0' )
      return '\0';
  return str[iPos];
}

// The flag of a line's distance digit ('1' is 10 m), OBJECT_ILLEGAL for a
// digit outside the table.
template <std::size_t N>
ObjectT flagAtDistance( char cDigit, const ObjectT ( &flags )[N] )
{
  // The first digit alone decides: the '5' of "50" gives index 4, the 50 m flag, while a '4' on a
  // goal line gives index 3, outside its three entries. A letter falls outside as well.
  const int iIndex = cDigit - '1';
  if( iIndex < 0 || iIndex >= static_cast<int>( N ) )
    return OBJECT_ILLEGAL;
  return flags[iIndex];
}

// Whether a team name in a see message (possibly in double quotes) is the
// own team name. The whole name must match: a team whose name merely begins
// with the own name ("KVO2" against "KVO") is the opponent, so after the own
// name's letters the seen name has to end (the closing quote, or a blank or
// ')' without quotes). The letter after the name is read only once the
// name's letters matched: a text cut inside the name ends before it.
bool isOwnTeamName( const char *strTeam, const char *strMyTeamName )
{
  if( strMyTeamName == nullptr )
    return false;
  const std::size_t iLen    = std::strlen( strMyTeamName );
  const bool        bQuoted = strTeam[0] == '"';
  // With the own name KVO and a quoted name, cEnd is the character at index 3 after the opening
  // quote: the closing quote for "KVO", but a '2' for "KVO2".
  const char       *strName = bQuoted ? strTeam + 1 : strTeam;
  if( std::strncmp( strName, strMyTeamName, iLen ) != 0 )
    return false;
  const char cEnd = strName[iLen];
  if( bQuoted )
    return cEnd == '"';
  return cEnd == ' ' || cEnd == ')' || cEnd == '\0';
}

// The line of a bad name (strWhat tells how it is bad) with the text from
// the name on, or a fault counted in badNames when it is given.
void reportBadObjectName( const char *strWhat, const char *str,
                          ShownText::OneLineOfFaults *badNames )
{
  const std::string strLine =
    std::string( "(SoccerTypes::getObjectFromStr) " ) + strWhat + ": " +
    ShownText::printableLine( str );
  // With a collector the line waits for the end of the message; without one it goes out at once.
  // It is an argument to "%s", so a '%' in the text is not taken as a format.
  if( badNames != nullptr )
    badNames->add( strLine );
  else
    std::fprintf( stderr, "%s\n", strLine.c_str( ) );
}

// A referee word: the letters up to the first blank, ')' or the end.
struct RefereeWord
{
  // The text is not copied: it must outlive the word, and characters from index iLen on do not
  // belong to it.
  const char *str;
  std::size_t iLen;

  explicit RefereeWord( const char *s ) : str( s ), iLen( 0 )
  {
    while( str != nullptr && str[iLen] != '\0' && str[iLen] != ')' &&
           !std::isspace( static_cast<unsigned char>( str[iLen] ) ) )
      iLen++;
  }
  bool hasLetter( std::size_t iPos ) const { return iPos < iLen; }
  bool isLetter( std::size_t iPos, char c ) const
  {
    return hasLetter( iPos ) && str[iPos] == c;
  }
  // left when the letter at iPos is 'l', else right; REFC_ILLEGAL when the
  // word ends before iPos
  RefereeMessageT side( std::size_t iPos, RefereeMessageT rmLeft,
                        RefereeMessageT rmRight ) const
  {
    if( !hasLetter( iPos ) )
      return REFC_ILLEGAL;
    // Any letter other than 'l' counts as right, so iPos has to be exactly the place of the side
    // letter. lastSide is stricter and demands 'l' or 'r' after an underscore.
    return str[iPos] == 'l' ? rmLeft : rmRight;
  }
  // The side of a word whose last letter, after an underscore, names it
  // ("foul_charge_l"): 'l' left, 'r' right; REFC_ILLEGAL for another end.
  RefereeMessageT lastSide( RefereeMessageT rmLeft,
                            RefereeMessageT rmRight ) const
  {
    // The length is tested first because iLen - 2 would wrap around for a shorter word. In
    // "foul_push_r", 11 characters long, index 9 is the underscore and index 10 the side.
    if( iLen < 2 || str[iLen - 2] != '_' )
      return REFC_ILLEGAL;
    if( str[iLen - 1] == 'l' )
      return rmLeft;
    return str[iLen - 1] == 'r' ? rmRight : REFC_ILLEGAL;
  }
  bool beginsWith( const char *strStart ) const
  {
    const std::size_t n = std::strlen( strStart );
    return n <= iLen && std::strncmp( str, strStart, n ) == 0;
  }
};

// Texts beginning with 'k' (and free-kick texts with an unexpected letter 5).
RefereeMessageT decodeRefereeK( const RefereeWord &w )
{
  // The letter after "kick_" tells the two apart: "kick_in_l" has its side at index 8, and
  // "kick_off_l", one letter longer, at index 9.
  if( w.isLetter( 5, 'i' ) )
    return w.side( 8, REFC_KICK_IN_LEFT, REFC_KICK_IN_RIGHT );
  if( w.isLetter( 5, 'o' ) )
    return w.side( 9, REFC_KICK_OFF_LEFT, REFC_KICK_OFF_RIGHT );
  return w.side( 8, REFC_OFFSIDE_LEFT, REFC_OFFSIDE_RIGHT );
}

RefereeMessageT decodeRefereeF( const RefereeWord &w )
{
  // In "free_kick_l" index 5 is the 'k' of kick and index 10 the side. In "free_kick_fault_l"
  // index 10 is an 'f' and the side follows at index 16, so the fault has to be tested first.
  if( w.isLetter( 5, 'k' ) )
  {
    if( w.isLetter( 10, 'f' ) )
      return w.side( 16, REFC_FREE_KICK_FAULT_LEFT,
                     REFC_FREE_KICK_FAULT_RIGHT );
    return w.side( 10, REFC_FREE_KICK_LEFT, REFC_FREE_KICK_RIGHT );
  }
  if( w.isLetter( 5, 'l' ) )
    return REFC_FOUL_LEFT;
  if( w.isLetter( 5, 'r' ) )
    return REFC_FOUL_RIGHT;
  // the current server names the foul ("foul_charge_l", "foul_push_r"):
  // a foul of the side at the end all the same
  if( w.beginsWith( "foul_" ) )
    return w.lastSide( REFC_FOUL_LEFT, REFC_FOUL_RIGHT );
  return w.hasLetter( 5 ) ? decodeRefereeK( w ) : REFC_ILLEGAL;
}

RefereeMessageT decodeRefereeG( const RefereeWord &w )
{
  if( !w.hasLetter( 5 ) )
    return REFC_ILLEGAL;
  // After "goal_" comes the side of a goal or the 'k' of "goal_kick_l". In "goalie_catch_ball_l"
  // index 5 is the last letter of goalie, and the side stands at index 18.
  switch( w.str[5] )
  {
    case 'k':
      return w.side( 10, REFC_GOAL_KICK_LEFT, REFC_GOAL_KICK_RIGHT );
    case 'e':
      return w.side( 18, REFC_GOALIE_CATCH_BALL_LEFT,
                     REFC_GOALIE_CATCH_BALL_RIGHT );
    case 'l':
      return REFC_GOAL_LEFT;
    case 'r':
      return REFC_GOAL_RIGHT;
    default:
      return REFC_HALF_TIME;
  }
}

RefereeMessageT decodeRefereeP( const RefereeWord &w )
{
  if( w.isLetter( 1, 'l' ) )  // "play_on", or "play_off" for a frozen game
    return w.isLetter( 6, 'f' ) ? REFC_FROZEN : REFC_PLAY_ON;
  if( !w.hasLetter( 8 ) )
    return REFC_ILLEGAL;
  // Index 8 is the first letter after "penalty_". The index of the side follows from the length of
  // the next word: 14 after "setup", "score", "ready" and "taken", 13 after "miss" and "foul", 15
  // after "winner" and 16 after "onfield". Both "_l" and "_left" fit, since only the first letter
  // of the side is read.
  switch( w.str[8] )
  {
    case 's':
      if( w.isLetter( 9, 'e' ) )
        return w.side( 14, REFC_PENALTY_SETUP_LEFT, REFC_PENALTY_SETUP_RIGHT );
      if( w.isLetter( 9, 'c' ) )
        return w.side( 14, REFC_PENALTY_SCORE_LEFT, REFC_PENALTY_SCORE_RIGHT );
      return REFC_ILLEGAL;
    case 'r':
      return w.side( 14, REFC_PENALTY_READY_LEFT, REFC_PENALTY_READY_RIGHT );
    case 't':
      return w.side( 14, REFC_PENALTY_TAKEN_LEFT, REFC_PENALTY_TAKEN_RIGHT );
    case 'm':
      return w.side( 13, REFC_PENALTY_MISS_LEFT, REFC_PENALTY_MISS_RIGHT );
    case 'o':
      return w.side( 16, REFC_PENALTY_ONFIELD_LEFT,
                     REFC_PENALTY_ONFIELD_RIGHT );
    case 'f':
      return w.side( 13, REFC_PENALTY_FOUL_LEFT, REFC_PENALTY_FOUL_RIGHT );
    case 'w':
      return w.side( 15, REFC_PENALTY_WINNER_LEFT, REFC_PENALTY_WINNER_RIGHT );
    case 'd':
      return REFC_PENALTY_DRAW;
    default:
      return REFC_ILLEGAL;
  }
}

RefereeMessageT decodeRefereeT( const RefereeWord &w )
{
  if( w.isLetter( 5, 'o' ) )
    return REFC_TIME_OVER;
  if( w.isLetter( 5, 'e' ) )
    return REFC_TIME_EXTENDED;
  if( w.isLetter( 5, 'u' ) )
    return ( w.isLetter( 7, '_' ) && w.isLetter( 8, 'w' ) )
             ? REFC_TIME_UP_WITHOUT_A_TEAM
             : REFC_TIME_UP;
  return REFC_ILLEGAL;
}

// Chooses by the first letter and leaves groups with several forms to decoders of their own. Only
// letters that tell the known words apart are looked at, so an unexpected word that shares them is
// taken for the known one. A new server word therefore has to be traced through the existing
// branches before it is added.
RefereeMessageT decodeRefereeWord( const RefereeWord &w )
{
  if( !w.hasLetter( 0 ) )
    return REFC_ILLEGAL;
  switch( w.str[0] )
  {
    case 'b':
      if( w.isLetter( 1, 'e' ) )
        return REFC_BEFORE_KICK_OFF;
      return w.side( 10, REFC_BACK_PASS_LEFT, REFC_BACK_PASS_RIGHT );
    case 'c':
      // a goalie's catch fault ("catch_fault_l"): the ball goes to the
      // other side after a wait, as after a free kick fault
      if( w.isLetter( 6, 'f' ) )
#ifdef KVO_COACH
        // the coach reads it as a back pass
        return w.side( 12, REFC_BACK_PASS_LEFT, REFC_BACK_PASS_RIGHT );
#else
        // This build reads it as a free kick fault of the same side. "catch_fault_l" and
        // "corner_kick_l" both have their side at index 12; index 6, an 'f' against an underscore,
        // tells them apart.
        return w.side( 12, REFC_FREE_KICK_FAULT_LEFT,
                       REFC_FREE_KICK_FAULT_RIGHT );
#endif
      return w.side( 12, REFC_CORNER_KICK_LEFT, REFC_CORNER_KICK_RIGHT );
    case 'd':
      return REFC_DROP_BALL;
    case 'f':
      return decodeRefereeF( w );
    case 'g':
      return decodeRefereeG( w );
    case 'h':
      return REFC_HALF_TIME;
    case 'i':
      // "illegal_defense_l": a fault of that side, the other side's free
      // kick follows, as after a foul
      if( w.isLetter( 1, 'l' ) )
        return w.side( 16, REFC_FOUL_LEFT, REFC_FOUL_RIGHT );
      if( w.iLen > 19 )
        return w.side( 19, REFC_INDIRECT_FREE_KICK_LEFT,
                       REFC_INDIRECT_FREE_KICK_RIGHT );
      return REFC_ILLEGAL;
    case 'k':
      return decodeRefereeK( w );
    case 'o':
      return w.side( 8, REFC_OFFSIDE_LEFT, REFC_OFFSIDE_RIGHT );
    case 'p':
      return decodeRefereeP( w );
    case 'q':
      return REFC_QUIT;
    case 'r':  // "red_card_l", or with the player's number "red_card_l_3"
      // Index 9 is the side whether or not a player's number follows; the number is dropped.
      return w.side( 9, REFC_RED_CARD_LEFT, REFC_RED_CARD_RIGHT );
    case 't':
      return decodeRefereeT( w );
    case 'y':  // "yellow_card_r", or "yellow_card_r_5"
      return w.side( 12, REFC_YELLOW_CARD_LEFT, REFC_YELLOW_CARD_RIGHT );
    default:
      return REFC_ILLEGAL;
  }
}

}  // namespace

/*****************************************************************************/
/******************************* SoccerTypes *********************************/
/*****************************************************************************/

char *SoccerTypes::getObjectStr( char *strBuf, ObjectT o,
                                 const char *strTeamName, std::size_t iBufSize )
{
  // iBufSize has to be the real size of strBuf. snprintf cuts a text that does not fit and still
  // ends it with a zero, so each branch below leaves a valid string.
  if( strBuf == nullptr || iBufSize == 0 )
    return strBuf;
  // ObjectNames has entries for the fixed objects only, so the range is tested before the lookup.
  // For players the index counts from 0 and the shirt number from 1: index 6 of team KVO is
  // written "(p KVO 7)". Without a team name teammates get 'l' and opponents 'r', whatever side
  // they play on.
  if( o >= OBJECT_BALL && o <= OBJECT_FLAG_C )
    std::snprintf( strBuf, iBufSize, "%s", ObjectNames[o] );
  else if( isKnownPlayer( o ) && strTeamName != nullptr )
    std::snprintf( strBuf, iBufSize, "(p %s %d)", strTeamName,
                   getIndex( o ) + 1 );
  else if( isKnownPlayer( o ) )
    std::snprintf( strBuf, iBufSize, "(p %c %d)", isTeammate( o ) ? 'l' : 'r',
                   getIndex( o ) + 1 );
  else if( ( o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ) &&
           strTeamName != nullptr )
    std::snprintf( strBuf, iBufSize, "(p %s)", strTeamName );
  else if( o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN ||
           o == OBJECT_PLAYER_UNKNOWN )
    std::snprintf( strBuf, iBufSize, "(p)" );
  else if( o == OBJECT_UNKNOWN )
    std::snprintf( strBuf, iBufSize, "(unknown)" );
  else
    std::snprintf( strBuf, iBufSize, "illegal: %d", static_cast<int>( o ) );
  return strBuf;
}

// Reads the object name at *str and moves *str on to its closing bracket, so the caller can
// continue with what follows the name. The letter after the opening bracket chooses the kind;
// flags and players have readers of their own. A name that is not recognised gives OBJECT_ILLEGAL,
// but the cursor moves all the same, so one bad name need not end the reading of the message.
ObjectT SoccerTypes::getObjectFromStr( char **str, bool *isGoalie,
                                       const char *strMyTeamName,
                                       ShownText::OneLineOfFaults *badNames )
{
  // Cleared before anything can fail, so the caller does not see a value left by an earlier name.
  if( isGoalie != nullptr )
    *isGoalie = false;
  if( str == nullptr || *str == nullptr )
    return OBJECT_ILLEGAL;

  char   *strObj = *str;
  ObjectT o      = OBJECT_ILLEGAL;
  switch( letterAt( strObj, 1 ) )
  {
    case 'b':
    case 'B':
      o = OBJECT_BALL;
      break;
    case 'F':
      o = OBJECT_UNKNOWN;
      break;
    case 'G':
      o = OBJECT_GOAL_UNKNOWN;
      break;
    case 'g':
      switch( letterAt( strObj, 3 ) )
      {
        case '\0':
          reportBadObjectName( "cut object name", strObj, badNames );
          break;
        case 'l':
          o = OBJECT_GOAL_L;
          break;
        default:
          o = OBJECT_GOAL_R;
          break;
      }
      break;
    case 'l':
      switch( letterAt( strObj, 3 ) )
      {
        case '\0':
          reportBadObjectName( "cut object name", strObj, badNames );
          break;
        case 'l':
          o = OBJECT_LINE_L;
          break;
        case 'r':
          o = OBJECT_LINE_R;
          break;
        case 'b':
          o = OBJECT_LINE_B;
          break;
        case 't':
          o = OBJECT_LINE_T;
          break;
        default:
          break;
      }
      break;
    case 'p':
    case 'P':
      o = getPlayerFromStr( strObj, isGoalie, strMyTeamName, badNames );
      break;
    case 'f':
      o = getFlagFromStr( strObj, badNames );
      break;
    default:
      // the rest of the message is cut to a bounded line
      reportBadObjectName( "Unknown msg", strObj, badNames );
      break;
  }

  // the cursor ends on the bracket that closes the name
  Parse::gotoFirstOccurenceOf( ')', &strObj );
  *str = strObj;
  return o;
}

// A player name "(p)", "(p team)" or "(p team nr [goalie])" beginning at
// str (its opening bracket).
ObjectT SoccerTypes::getPlayerFromStr( char *str, bool *isGoalie,
                                       const char *strMyTeamName,
                                       ShownText::OneLineOfFaults *badNames )
{
  // The delimiter after each field decides how much is known: a bracket right after the 'p' gives
  // an unknown player, a bracket after the team name gives a player of that team without a number,
  // and the end of the text means a cut name.
  char *strPos = str + 2;  // the letter 'p' is known to be there
  char  c      = Parse::gotoFirstSpaceOrClosingBracket( &strPos );
  if( c == ')' )
    return OBJECT_PLAYER_UNKNOWN;
  if( c == '\0' )
  {
    reportBadObjectName( "cut object name", str, badNames );
    return OBJECT_ILLEGAL;
  }

  strPos++;  // the team name
  // This has to come before the cursor moves on, since isOwnTeamName needs strPos at the first
  // character of the team name.
  const bool bOwnTeam = isOwnTeamName( strPos, strMyTeamName );
  c                   = Parse::gotoFirstSpaceOrClosingBracket( &strPos );
  if( c == ')' )
    return bOwnTeam ? OBJECT_TEAMMATE_UNKNOWN : OBJECT_OPPONENT_UNKNOWN;
  if( c == '\0' )
  {
    reportBadObjectName( "cut object name", str, badNames );
    return OBJECT_ILLEGAL;
  }

  strPos++;  // the shirt number; it must follow the blank
  // No return is needed here: the terminating zero is not a digit, so the next test ends the
  // method.
  if( *strPos == '\0' )
    reportBadObjectName( "cut object name", str, badNames );
  // The number has to begin right here, so that a number further along the message is not taken
  // for the shirt number.
  if( !std::isdigit( static_cast<unsigned char>( *strPos ) ) )
    return OBJECT_ILLEGAL;
  const int iNr = Parse::parseFirstInt( &strPos );
  // In a name that ends in "1 goalie)" the cursor stands on the blank after the 1, and the next
  // letter is the 'g'. The tests for the bracket and the zero come first, so strPos[1] is read
  // only inside the text.
  if( isGoalie != nullptr && *strPos != ')' && *strPos != '\0' &&
      strPos[1] == 'g' )
    *isGoalie = true;
  if( iNr < 1 || iNr > 11 )
    return OBJECT_ILLEGAL;
  return bOwnTeam ? getTeammateObjectFromIndex( iNr - 1 )
                  : getOpponentObjectFromIndex( iNr - 1 );
}

// A flag name "(f ...)" with the cursor on its opening bracket.
ObjectT SoccerTypes::getFlagFromStr( const char *str,
                                     ShownText::OneLineOfFaults *badNames )
{
  // With the bracket at index 0 and the 'f' at index 1, the fields fall on odd positions: index 3
  // is the line or kind, index 5 the side or part, and index 7 a last letter or the first digit of
  // the distance. In "(f t l 50)" they are 't', 'l' and '5'. letterAt gives 0 past the end, so all
  // five reads are allowed on a short name.
  const char c3 = letterAt( str, 3 );
  const char c4 = letterAt( str, 4 );
  const char c5 = letterAt( str, 5 );
  const char c6 = letterAt( str, 6 );
  const char c7 = letterAt( str, 7 );

  // the letters each kind of name needs; a name that ends before them is cut
  bool bCut = false;
  switch( c3 )
  {
    case '\0':
      bCut = true;
      break;
    case 'c':
      bCut = c4 != ')' && c5 == '\0';
      break;
    case 't':
    case 'b':
      // "(f t 0)" needs nothing after its 0, while "(f t l 10)" needs the digit at index 7.
      bCut = c5 == '\0' || ( c5 != '0' && c7 == '\0' );
      break;
    case 'l':
    case 'r':
      // A bracket at index 6 ends the short forms such as "(f l t)" and "(f l 0)"; otherwise a
      // distance digit has to follow at index 7.
      bCut = c6 == '\0' || ( c6 != ')' && c7 == '\0' );
      break;
    case 'g':
    case 'p':
      bCut = c7 == '\0';
      break;
    default:
      break;
  }
  if( bCut )
  {
    reportBadObjectName( "cut object name", str, badNames );
    return OBJECT_ILLEGAL;
  }

  // The letters that the branches below compare are now known to exist, so the second value of a
  // choice such as c7 == 't' is not given to a name that merely ended early.
  switch( c3 )
  {
    case 'c':
      if( c4 == ')' )
        return OBJECT_FLAG_C;
      return c5 == 't' ? OBJECT_FLAG_C_T : OBJECT_FLAG_C_B;
    case 'g':
      if( c5 == 'l' )
        return c7 == 't' ? OBJECT_FLAG_G_L_T : OBJECT_FLAG_G_L_B;
      return c7 == 't' ? OBJECT_FLAG_G_R_T : OBJECT_FLAG_G_R_B;
    case 'p':
      switch( c7 )
      {
        case 't':
          return c5 == 'l' ? OBJECT_FLAG_P_L_T : OBJECT_FLAG_P_R_T;
        case 'c':
          return c5 == 'l' ? OBJECT_FLAG_P_L_C : OBJECT_FLAG_P_R_C;
        case 'b':
          return c5 == 'l' ? OBJECT_FLAG_P_L_B : OBJECT_FLAG_P_R_B;
        default:
          return OBJECT_ILLEGAL;
      }
    case 't':
      if( c5 == '0' )
        return OBJECT_FLAG_T_0;
      return c5 == 'l' ? flagAtDistance( c7, FlagsTopLeft )
                       : flagAtDistance( c7, FlagsTopRight );
    case 'b':
      if( c5 == '0' )
        return OBJECT_FLAG_B_0;
      return c5 == 'l' ? flagAtDistance( c7, FlagsBottomLeft )
                       : flagAtDistance( c7, FlagsBottomRight );
    case 'l':
      // In "(f l t)" the bracket at index 6 means the corner flag. In "(f l t 20)" a blank stands
      // there, and the '2' at index 7 picks the flag 20 m from the middle of the goal line.
      if( c6 == ')' )
        switch( c5 )
        {
          case 't':
            return OBJECT_FLAG_L_T;
          case 'b':
            return OBJECT_FLAG_L_B;
          case '0':
            return OBJECT_FLAG_L_0;
          default:
            return OBJECT_ILLEGAL;
        }
      return c5 == 't' ? flagAtDistance( c7, FlagsLeftTop )
                       : flagAtDistance( c7, FlagsLeftBottom );
    case 'r':
      if( c6 == ')' )
        switch( c5 )
        {
          case 't':
            return OBJECT_FLAG_R_T;
          case 'b':
            return OBJECT_FLAG_R_B;
          case '0':
            return OBJECT_FLAG_R_0;
          default:
            return OBJECT_ILLEGAL;
        }
      return c5 == 't' ? flagAtDistance( c7, FlagsRightTop )
                       : flagAtDistance( c7, FlagsRightBottom );
    default:
      return OBJECT_ILLEGAL;
  }
}

// Gives a position within the object's own group, not a unique number: the first teammate, the
// first opponent, the left goal and the left line all give 0. Flags start at 2 because the goals
// take 0 and 1, so goals and flags together can index one array. Objects outside these groups,
// unnumbered players among them, give -1, which has to be tested before it is used as an index.
int SoccerTypes::getIndex( ObjectT o )
{
  if( o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11 )
    return o - OBJECT_TEAMMATE_1;
  if( o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11 )
    return o - OBJECT_OPPONENT_1;
  if( o == OBJECT_GOAL_L || o == OBJECT_GOAL_R )
    return o - OBJECT_GOAL_L;
  if( o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C )
    return o - OBJECT_FLAG_L_T + 2;
  if( isLine( o ) )
    return o - OBJECT_LINE_L;
  return -1;
}

// The inverse of getIndex for teammates: index 4 is shirt number 5. The index is not tested and
// has to be 0 to 10.
ObjectT SoccerTypes::getTeammateObjectFromIndex( int iIndex )
{
  return static_cast<ObjectT>( OBJECT_TEAMMATE_1 + iIndex );
}

ObjectT SoccerTypes::getOpponentObjectFromIndex( int iIndex )
{
  return static_cast<ObjectT>( OBJECT_OPPONENT_1 + iIndex );
}

// Only numbered players belong to the player sets; an unnumbered teammate is in none of them,
// although isTeammate accepts it. objGoalie matters for OBJECT_SET_TEAMMATES_NO_GOALIE alone. The
// set of flags includes the two goals, as isFlag does, and a set without a case here gives false.
bool SoccerTypes::isInSet( ObjectT o, ObjectSetT os, ObjectT objGoalie )
{
  const bool bTeammate = o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11;
  const bool bOpponent = o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11;
  switch( os )
  {
    case OBJECT_SET_TEAMMATES:
      return bTeammate;
    case OBJECT_SET_OPPONENTS:
      return bOpponent;
    case OBJECT_SET_PLAYERS:
      return bTeammate || bOpponent;
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      return bTeammate && o != objGoalie;
    case OBJECT_SET_FLAGS:
      return isFlag( o );
    case OBJECT_SET_LINES:
      return isLine( o );
    default:
      return false;
  }
}

bool SoccerTypes::isPlayerTypeInSet( PlayerT p, PlayerSetT ps )
{
  switch( ps )
  {
    case PS_DEFENDERS:
      return p == PT_DEFENDER_CENTRAL || p == PT_DEFENDER_WING;
    case PS_MIDFIELDERS:
      return p == PT_MIDFIELDER_CENTER || p == PT_MIDFIELDER_WING;
    case PS_ATTACKERS:
      return p == PT_ATTACKER_WING || p == PT_ATTACKER;
    case PS_ALL:
      return true;
    default:
      return false;
  }
}

bool SoccerTypes::isFlag( ObjectT o )
{
  return ( o >= OBJECT_FLAG_L_T && o <= OBJECT_FLAG_C ) || isGoal( o );
}

bool SoccerTypes::isLine( ObjectT o )
{
  return o >= OBJECT_LINE_L && o <= OBJECT_LINE_T;
}

bool SoccerTypes::isGoal( ObjectT o )
{
  return o == OBJECT_GOAL_L || o == OBJECT_GOAL_R;
}

bool SoccerTypes::isBall( ObjectT o )
{
  return o == OBJECT_BALL;
}

// The range runs on to OBJECT_TEAMMATE_UNKNOWN, so a teammate seen without a number is accepted. A
// caller that goes on to getIndex needs isKnownPlayer instead, because the unnumbered one has no
// index.
bool SoccerTypes::isTeammate( ObjectT o )
{
  return o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_UNKNOWN;
}

bool SoccerTypes::isOpponent( ObjectT o )
{
  return o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_UNKNOWN;
}

bool SoccerTypes::isKnownPlayer( ObjectT o )
{
  return ( o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11 ) ||
         ( o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11 );
}

bool SoccerTypes::isPlayer( ObjectT o )
{
  return isKnownPlayer( o ) || o == OBJECT_TEAMMATE_UNKNOWN ||
         o == OBJECT_OPPONENT_UNKNOWN || o == OBJECT_PLAYER_UNKNOWN;
}

// Judges by shirt number alone, number 1 of either team. The goalie flag that getObjectFromStr
// reads from a player's name plays no part.
bool SoccerTypes::isGoalie( ObjectT o )
{
  return o == OBJECT_TEAMMATE_1 || o == OBJECT_OPPONENT_1;
}

ObjectT SoccerTypes::getOwnGoal( SideT s )
{
  if( s == SIDE_LEFT )
    return OBJECT_GOAL_L;
  if( s == SIDE_RIGHT )
    return OBJECT_GOAL_R;
  std::cerr << "(SoccerTypes::isOwnGoal) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getGoalOpponent( SideT s )
{
  if( s == SIDE_LEFT )
    return OBJECT_GOAL_R;
  if( s == SIDE_RIGHT )
    return OBJECT_GOAL_L;
  std::cerr << "(SoccerTypes::isGoalOpponent) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

// The table describes the field for a team playing from the left; for the right side the point is
// mirrored through the centre by negating both coordinates. With a goal width of 14,
// OBJECT_FLAG_G_L_T has dPostY -1 and so lies at (-52.5, -7) for the left side and at (52.5, 7)
// for the right.
VecPosition SoccerTypes::getGlobalPositionFlag( ObjectT o, SideT s,
                                                double dGoalWidth )
{
  // This test also guards the array access below: it lets through only objects that have a row
  // with a position of their own.
  if( !isFlag( o ) )
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );
  const FlagPosition &f = FlagPositions[o];
  VecPosition         pos( f.dX, f.dY + f.dPostY * dGoalWidth / 2.0 );
  if( s == SIDE_RIGHT )
    pos = VecPosition( -pos.getX( ), -pos.getY( ) );
  return pos;
}

// The angles in the switch are those for a team playing from the left. The right side sees the
// field turned by half a circle, so 180 is added and the sum normalized: the bottom line goes from
// 90 to 270, the same direction as the -90 of the top line.
AngDeg SoccerTypes::getGlobalAngleLine( ObjectT o, SideT s )
{
  AngDeg angle;
  switch( o )
  {
    case OBJECT_LINE_L:
      angle = 180.0;
      break;
    case OBJECT_LINE_R:
      angle = 0.0;
      break;
    case OBJECT_LINE_B:
      angle = 90.0;
      break;
    case OBJECT_LINE_T:
      angle = -90.0;
      break;
    default:
      std::cerr << "(SoccerTypes::getGlobalAngleLine) wrong objecttype! "
                << static_cast<int>( o ) << std::endl;
      return UnknownAngleValue;
  }
  if( s == SIDE_RIGHT )
    angle += 180.0;
  return VecPosition::normalizeAngle( angle );
}

// A mode without a text gives a null pointer, which a caller has to test before printing it. Each
// text listed here is read back to the same mode by getPlayModeFromStr; PM_FROZEN is written
// "play_off" for that reason.
const char *SoccerTypes::getPlayModeStr( PlayModeT pm )
{
  switch( pm )
  {
    case PM_BEFORE_KICK_OFF:
      return "before_kick_off";
    case PM_KICK_OFF_LEFT:
      return "kick_off_l";
    case PM_KICK_OFF_RIGHT:
      return "kick_off_r";
    case PM_KICK_IN_LEFT:
      return "kick_in_l";
    case PM_KICK_IN_RIGHT:
      return "kick_in_r";
    case PM_CORNER_KICK_LEFT:
      return "corner_kick_l";
    case PM_CORNER_KICK_RIGHT:
      return "corner_kick_r";
    case PM_GOAL_KICK_LEFT:
      return "goal_kick_l";
    case PM_GOAL_KICK_RIGHT:
      return "goal_kick_r";
    case PM_GOAL_LEFT:
      return "goal_l";
    case PM_GOAL_RIGHT:
      return "goal_r";
    case PM_FREE_KICK_FAULT_LEFT:
      return "free_kick_fault_l";
    case PM_FREE_KICK_FAULT_RIGHT:
      return "free_kick_fault_r";
    case PM_FREE_KICK_LEFT:
      return "free_kick_l";
    case PM_FREE_KICK_RIGHT:
      return "free_kick_r";
    case PM_INDIRECT_FREE_KICK_RIGHT:
      return "indirect_free_kick_r";
    case PM_INDIRECT_FREE_KICK_LEFT:
      return "indirect_free_kick_l";
    case PM_BACK_PASS_LEFT:
      return "back_pass_l";
    case PM_BACK_PASS_RIGHT:
      return "back_pass_r";
    case PM_OFFSIDE_LEFT:
      return "offside_l";
    case PM_OFFSIDE_RIGHT:
      return "offside_r";
    case PM_PLAY_ON:
      return "play_on";
    case PM_TIME_OVER:
      return "time_over";
    case PM_PENALTY_SETUP_LEFT:
      return "penalty_setup_left";
    case PM_PENALTY_SETUP_RIGHT:
      return "penalty_setup_right";
    case PM_PENALTY_READY_LEFT:
      return "penalty_ready_left";
    case PM_PENALTY_READY_RIGHT:
      return "penalty_ready_right";
    case PM_PENALTY_TAKEN_LEFT:
      return "penalty_taken_left";
    case PM_PENALTY_TAKEN_RIGHT:
      return "penalty_taken_right";
    case PM_FROZEN:
      return "play_off";
    case PM_QUIT:
      return "quit";
    default:
      return nullptr;
  }
}

// Goes by way of the referee message, so a foul text gives the free kick that follows it:
// "foul_charge_l" becomes REFC_FOUL_LEFT and then PM_FREE_KICK_RIGHT.
PlayModeT SoccerTypes::getPlayModeFromStr( const char *str )
{
  return getPlayModeFromRefereeMessage( getRefereeMessageFromStr( str ) );
}

// Messages without a play mode of their own, such as half time, a card, a drop ball or a goalie's
// catch, give PM_ILLEGAL. That result is therefore no sign that the message itself was unreadable.
PlayModeT SoccerTypes::getPlayModeFromRefereeMessage( RefereeMessageT rm )
{
  switch( rm )
  {
    case REFC_BEFORE_KICK_OFF:
      return PM_BEFORE_KICK_OFF;
    case REFC_KICK_OFF_LEFT:
      return PM_KICK_OFF_LEFT;
    case REFC_KICK_OFF_RIGHT:
      return PM_KICK_OFF_RIGHT;
    case REFC_KICK_IN_LEFT:
      return PM_KICK_IN_LEFT;
    case REFC_KICK_IN_RIGHT:
      return PM_KICK_IN_RIGHT;
    case REFC_CORNER_KICK_LEFT:
      return PM_CORNER_KICK_LEFT;
    case REFC_CORNER_KICK_RIGHT:
      return PM_CORNER_KICK_RIGHT;
    case REFC_GOAL_KICK_LEFT:
      return PM_GOAL_KICK_LEFT;
    case REFC_GOAL_KICK_RIGHT:
      return PM_GOAL_KICK_RIGHT;
    case REFC_FREE_KICK_LEFT:
      return PM_FREE_KICK_LEFT;
    case REFC_FREE_KICK_RIGHT:
      return PM_FREE_KICK_RIGHT;
    case REFC_INDIRECT_FREE_KICK_RIGHT:
      return PM_INDIRECT_FREE_KICK_RIGHT;
    case REFC_INDIRECT_FREE_KICK_LEFT:
      return PM_INDIRECT_FREE_KICK_LEFT;
    case REFC_FREE_KICK_FAULT_LEFT:
      return PM_FREE_KICK_FAULT_LEFT;
    case REFC_FREE_KICK_FAULT_RIGHT:
      return PM_FREE_KICK_FAULT_RIGHT;
    case REFC_BACK_PASS_LEFT:
      return PM_BACK_PASS_LEFT;
    case REFC_BACK_PASS_RIGHT:
      return PM_BACK_PASS_RIGHT;
    case REFC_PLAY_ON:
      return PM_PLAY_ON;
    case REFC_TIME_OVER:
      return PM_TIME_OVER;
    case REFC_FROZEN:
      return PM_FROZEN;
    case REFC_QUIT:
      return PM_QUIT;
    case REFC_OFFSIDE_LEFT:
      return PM_OFFSIDE_LEFT;
    case REFC_OFFSIDE_RIGHT:
      return PM_OFFSIDE_RIGHT;
    // A foul is named after the side that committed it, so the free kick goes to the other side.
    case REFC_FOUL_LEFT:
      return PM_FREE_KICK_RIGHT;
    case REFC_FOUL_RIGHT:
      return PM_FREE_KICK_LEFT;
    case REFC_GOAL_LEFT:
      return PM_GOAL_LEFT;
    case REFC_GOAL_RIGHT:
      return PM_GOAL_RIGHT;
    case REFC_PENALTY_SETUP_LEFT:
      return PM_PENALTY_SETUP_LEFT;
    case REFC_PENALTY_SETUP_RIGHT:
      return PM_PENALTY_SETUP_RIGHT;
    case REFC_PENALTY_READY_LEFT:
      return PM_PENALTY_READY_LEFT;
    case REFC_PENALTY_READY_RIGHT:
      return PM_PENALTY_READY_RIGHT;
    case REFC_PENALTY_TAKEN_LEFT:
      return PM_PENALTY_TAKEN_LEFT;
    case REFC_PENALTY_TAKEN_RIGHT:
      return PM_PENALTY_TAKEN_RIGHT;
    default:
      return PM_ILLEGAL;
  }
}

// Reverses getRefereeMessageFromStr only as far as the enum goes: "foul_push_r" comes back as
// "foul_r", and "red_card_l_3" as "red_card_l". A message without a text gives a null pointer.
const char *SoccerTypes::getRefereeMessageStr( RefereeMessageT rm )
{
  switch( rm )
  {
    case REFC_BEFORE_KICK_OFF:
      return "before_kick_off";
    case REFC_KICK_OFF_LEFT:
      return "kick_off_l";
    case REFC_KICK_OFF_RIGHT:
      return "kick_off_r";
    case REFC_KICK_IN_LEFT:
      return "kick_in_l";
    case REFC_KICK_IN_RIGHT:
      return "kick_in_r";
    case REFC_CORNER_KICK_LEFT:
      return "corner_kick_l";
    case REFC_CORNER_KICK_RIGHT:
      return "corner_kick_r";
    case REFC_GOAL_KICK_LEFT:
      return "goal_kick_l";
    case REFC_GOAL_KICK_RIGHT:
      return "goal_kick_r";
    case REFC_FREE_KICK_LEFT:
      return "free_kick_l";
    case REFC_FREE_KICK_RIGHT:
      return "free_kick_r";
    case REFC_INDIRECT_FREE_KICK_RIGHT:
      return "indirect_free_kick_r";
    case REFC_INDIRECT_FREE_KICK_LEFT:
      return "indirect_free_kick_l";
    case REFC_FREE_KICK_FAULT_LEFT:
      return "free_kick_fault_l";
    case REFC_FREE_KICK_FAULT_RIGHT:
      return "free_kick_fault_r";
    case REFC_BACK_PASS_LEFT:
      return "back_pass_l";
    case REFC_BACK_PASS_RIGHT:
      return "back_pass_r";
    case REFC_PLAY_ON:
      return "play_on";
    case REFC_TIME_OVER:
      return "time_over";
    case REFC_FROZEN:
      return "play_off";
    case REFC_QUIT:
      return "quit";
    case REFC_OFFSIDE_LEFT:
      return "offside_l";
    case REFC_OFFSIDE_RIGHT:
      return "offside_r";
    case REFC_HALF_TIME:
      return "half_time";
    case REFC_TIME_UP:
      return "time_up";
    case REFC_TIME_UP_WITHOUT_A_TEAM:
      return "time_up_without_a_team";
    case REFC_TIME_EXTENDED:
      return "time_extended";
    case REFC_FOUL_LEFT:
      return "foul_l";
    case REFC_FOUL_RIGHT:
      return "foul_r";
    case REFC_GOAL_LEFT:
      return "goal_l";
    case REFC_GOAL_RIGHT:
      return "goal_r";
    case REFC_DROP_BALL:
      return "drop_ball";
    case REFC_GOALIE_CATCH_BALL_LEFT:
      return "goalie_catch_ball_l";
    case REFC_GOALIE_CATCH_BALL_RIGHT:
      return "goalie_catch_ball_r";
    case REFC_PENALTY_SETUP_LEFT:
      return "penalty_setup_left";
    case REFC_PENALTY_SETUP_RIGHT:
      return "penalty_setup_right";
    case REFC_PENALTY_READY_LEFT:
      return "penalty_ready_left";
    case REFC_PENALTY_READY_RIGHT:
      return "penalty_ready_right";
    case REFC_PENALTY_TAKEN_LEFT:
      return "penalty_taken_left";
    case REFC_PENALTY_TAKEN_RIGHT:
      return "penalty_taken_right";
    case REFC_PENALTY_MISS_LEFT:
      return "penalty_miss_left";
    case REFC_PENALTY_MISS_RIGHT:
      return "penalty_miss_right";
    case REFC_PENALTY_SCORE_LEFT:
      return "penalty_score_left";
    case REFC_PENALTY_SCORE_RIGHT:
      return "penalty_score_right";
    case REFC_PENALTY_FOUL_LEFT:
      return "penalty_foul_left";
    case REFC_PENALTY_FOUL_RIGHT:
      return "penalty_foul_right";
    case REFC_PENALTY_ONFIELD_LEFT:
      return "penalty_onfield_left";
    case REFC_PENALTY_ONFIELD_RIGHT:
      return "penalty_onfield_right";
    case REFC_PENALTY_WINNER_LEFT:
      return "penalty_winner_l";
    case REFC_PENALTY_WINNER_RIGHT:
      return "penalty_winner_r";
    case REFC_PENALTY_DRAW:
      return "penalty_draw";
    case REFC_YELLOW_CARD_LEFT:
      return "yellow_card_l";
    case REFC_YELLOW_CARD_RIGHT:
      return "yellow_card_r";
    case REFC_RED_CARD_LEFT:
      return "red_card_l";
    case REFC_RED_CARD_RIGHT:
      return "red_card_r";
    default:
      return nullptr;
  }
}

RefereeMessageT SoccerTypes::getRefereeMessageFromStr( const char *str )
{
  const RefereeMessageT rm = decodeRefereeWord( RefereeWord( str ) );
  if( rm == REFC_ILLEGAL )
    std::printf( "(SoccerTypes::getRefereeMessageFromStr) ?? ref msg %s\n",
                 str != nullptr ? str : "" );
  return rm;
}

const char *SoccerTypes::getViewAngleStr( ViewAngleT va )
{
  switch( va )
  {
    case VA_NARROW:
      return "narrow";
    case VA_NORMAL:
      return "normal";
    case VA_WIDE:
      return "wide";
    default:
      return nullptr;
  }
}

// The second letter decides because "narrow" and "normal" share the first. A null or one-letter
// text gives VA_ILLEGAL through letterAt.
ViewAngleT SoccerTypes::getViewAngleFromStr( const char *str )
{
  switch( letterAt( str, 1 ) )
  {
    case 'a':
      return VA_NARROW;
    case 'o':
      return VA_NORMAL;
    case 'i':
      return VA_WIDE;
    default:
      return VA_ILLEGAL;
  }
}

// Half the view cone, measured to one side of the view direction: a normal view of 90 degrees
// reaches 45 to each side.
AngDeg SoccerTypes::getHalfViewAngleValue( ViewAngleT va )
{
  switch( va )
  {
    case VA_NARROW:
      return 22.5;
    case VA_NORMAL:
      return 45.0;
    case VA_WIDE:
      return 90.0;
    default:
      return 0.0;
  }
}

const char *SoccerTypes::getViewQualityStr( ViewQualityT vq )
{
  switch( vq )
  {
    case VQ_HIGH:
      return "high";
    case VQ_LOW:
      return "low";
    default:
      return nullptr;
  }
}

ViewQualityT SoccerTypes::getViewQualityFromStr( const char *str )
{
  switch( letterAt( str, 0 ) )
  {
    case 'h':
      return VQ_HIGH;
    case 'l':
      return VQ_LOW;
    default:
      return VQ_ILLEGAL;
  }
}

const char *SoccerTypes::getCommandStr( CommandT com )
{
  switch( com )
  {
    case CMD_DASH:
      return "dash";
    case CMD_TURN:
      return "turn";
    case CMD_TURNNECK:
      return "turn_neck";
    case CMD_CHANGEVIEW:
      return "change_view";
    case CMD_CATCH:
      return "catch";
    case CMD_KICK:
      return "kick";
    case CMD_MOVE:
      return "move";
    case CMD_SENSEBODY:
      return "sense_body";
    case CMD_SAY:
      return "say";
    case CMD_ATTENTIONTO:
      return "attentionto";
    case CMD_TACKLE:
      return "tackle";
    case CMD_POINTTO:
      return "pointto";
    default:
      return nullptr;
  }
}

bool SoccerTypes::isPrimaryCommand( CommandT com )
{
  return com == CMD_DASH || com == CMD_TURN || com == CMD_CATCH ||
         com == CMD_KICK || com == CMD_MOVE || com == CMD_TACKLE;
}

const char *SoccerTypes::getSideStr( SideT s )
{
  switch( s )
  {
    case SIDE_LEFT:
      return "l";
    case SIDE_RIGHT:
      return "r";
    default:
      return nullptr;
  }
}

SideT SoccerTypes::getSideFromStr( const char *str )
{
  switch( letterAt( str, 0 ) )
  {
    case 'l':
      return SIDE_LEFT;
    case 'r':
      return SIDE_RIGHT;
    default:
      return SIDE_ILLEGAL;
  }
}

const char *SoccerTypes::getBallStatusStr( BallStatusT bs )
{
  switch( bs )
  {
    case BS_IN_FIELD:
      return "in_field";
    case BS_GOAL_LEFT:
      return "goal_left";
    case BS_GOAL_RIGHT:
      return "goal_right";
    case BS_OUT_OF_FIELD:
      return "out_of_field";
    default:
      return nullptr;
  }
}

BallStatusT SoccerTypes::getBallStatusFromStr( const char *str )
{
  switch( letterAt( str, 0 ) )
  {
    case 'g':
      // "goal_left" and "goal_right" differ at index 5. A text that ends before it leaves both
      // switches and reaches the line for an illegal status below.
      switch( letterAt( str, 5 ) )
      {
        case '\0':
          break;  // a cut text
        case 'l':
          return BS_GOAL_LEFT;
        default:
          return BS_GOAL_RIGHT;
      }
      break;
    case 'i':
      return BS_IN_FIELD;
    case 'o':
      return BS_OUT_OF_FIELD;
    default:
      break;
  }
  std::cout << "(SoccerTypes::getBallStatusFromStr) illegal status "
            << ( str != nullptr ? str : "" ) << std::endl;
  return BS_ILLEGAL;
}

// North is 0, the direction of the right line for a team playing from the left, and east is 90,
// toward the bottom line, in agreement with getGlobalAngleLine. An illegal direction also gives 0,
// so only the line on std::cerr tells it from north.
AngDeg SoccerTypes::getAngleFromDirection( DirectionT dir )
{
  switch( dir )
  {
    case DIR_NORTH:
      return 0.0;
    case DIR_NORTHEAST:
      return 45.0;
    case DIR_EAST:
      return 90.0;
    case DIR_SOUTHEAST:
      return 135.0;
    case DIR_SOUTH:
      return 180.0;
    case DIR_SOUTHWEST:
      return -135.0;
    case DIR_WEST:
      return -90.0;
    case DIR_NORTHWEST:
      return -45.0;
    default:
      std::cerr << "(SoccerTypes::getAngleFromDirection) illegal dir "
                << static_cast<int>( dir ) << std::endl;
      return 0.0;
  }
}

/*****************************************************************************/
/*********************************** Time ************************************/
/*****************************************************************************/

Time::Time( int iTime, int iStopped ) : m_iTime( iTime ), m_iStopped( iStopped )
{
}

namespace
{
// A sum or difference of two cycle counts, held at the ends of the int
// range: a server message may carry any cycle up to the largest int.
int clampedCycles( long long llCycles )
{
  // The sum arrives as a long long and is still exact here. Clamping an int sum would come too
  // late, since its overflow is undefined.
  if( llCycles > INT_MAX )
    return INT_MAX;
  if( llCycles < INT_MIN )
    return INT_MIN;
  return static_cast<int>( llCycles );
}
}  // namespace

// Expects one call for each step of the clock: the same cycle once more means that the clock
// stands still, and a stopped step is counted. From (100,0) a second 100 gives (100,1), a third
// gives (100,2), and 101 gives (101,0). A second call for one and the same step would count a stop
// that did not happen.
bool Time::updateTime( int iTime )
{
  if( m_iTime == iTime )
    m_iStopped++;
  else
  {
    m_iTime    = iTime;
    m_iStopped = 0;
  }
  return true;
}

bool Time::setTimeStopped( int iTime )
{
  m_iStopped = iTime;
  return true;
}

int Time::getTime( ) const
{
  return m_iTime;
}

int Time::getTimeStopped( ) const
{
  return m_iStopped;
}

// The base of all comparisons below, which use only its sign or whether it is zero. When this time
// is the earlier one, the stopped steps of t count as well: (10,0) against (12,3) gives 10 - 12 -
// 3 = -5. Within one cycle the stopped steps alone count, and a later cycle gives the plain
// difference: (12,3) against (10,0) gives 2. Swapping the operands can therefore change more than
// the sign.
int Time::getTimeDifference( Time t ) const
{
  // Widened before subtracting: the largest int minus a cycle of -1 does not fit in an int.
  const long long llTime = m_iTime;
  if( m_iTime < t.m_iTime )
    return clampedCycles( llTime - t.m_iTime - t.m_iStopped );
  if( m_iTime == t.m_iTime )
    return clampedCycles( static_cast<long long>( m_iStopped ) - t.m_iStopped );
  return clampedCycles( llTime - t.m_iTime );
}

bool Time::isStopped( ) const
{
  return m_iStopped != 0;
}

// While the clock is stopped the cycles go to the stopped steps, otherwise to the cycle count:
// (10,2) plus 3 gives (10,5), while (10,0) plus 3 gives (13,0).
Time Time::getTimeAddedWith( int iCycles ) const
{
  int iTime    = m_iTime;
  int iStopped = m_iStopped;
  if( iCycles > 0 )
  {
    if( iStopped > 0 )
      iStopped = clampedCycles( static_cast<long long>( iStopped ) + iCycles );
    else
      iTime = clampedCycles( static_cast<long long>( iTime ) + iCycles );
  }
  else
  {
    if( iStopped > 0 )
      iStopped = clampedCycles( static_cast<long long>( iStopped ) + iCycles );
    else
      iTime = clampedCycles( static_cast<long long>( iTime ) + iCycles );
    // Going back ends at cycle 0: (2,0) minus 5 gives (0,0). Adding 0 takes this branch too.
    if( iTime < 0 )
      iTime = 0;
  }
  return Time( iTime, iStopped );
}

bool Time::addToTime( int iCycles )
{
  *this = getTimeAddedWith( iCycles );
  return true;
}

void Time::show( std::ostream &os ) const
{
  os << "(" << m_iTime << "," << m_iStopped << ")";
}

Time Time::operator+( int i ) const
{
  return getTimeAddedWith( i );
}

// Adds the cycles but takes the stopped steps from t alone: (10,2) + (5,3) is (15,3).
Time Time::operator+( Time t ) const
{
  return Time( m_iTime + t.m_iTime, t.m_iStopped );
}

Time Time::operator-( int i ) const
{
  return getTimeAddedWith( -i );
}

int Time::operator-( Time t ) const
{
  return getTimeDifference( t );
}

Time &Time::operator=( int i )
{
  m_iTime    = i;
  m_iStopped = 0;
  return *this;
}

Time &Time::operator+=( Time t )
{
  m_iTime    = m_iTime + t.m_iTime;
  m_iStopped = t.m_iStopped;
  return *this;
}

Time &Time::operator+=( int i )
{
  addToTime( i );
  return *this;
}

Time &Time::operator-=( Time t )
{
  m_iTime    = m_iTime - t.m_iTime;
  m_iStopped = 0;
  return *this;
}

Time &Time::operator-=( int i )
{
  addToTime( -i );
  return *this;
}

// Equality goes through the same difference as the order, so (10,1) and (10,2) are unequal and the
// first is the smaller.
bool Time::operator!=( Time t ) const
{
  return getTimeDifference( t ) != 0;
}
bool Time::operator!=( int i ) const
{
  return *this != Time( i, 0 );
}
bool Time::operator==( Time t ) const
{
  return !( *this != t );
}
bool Time::operator==( int i ) const
{
  return *this == Time( i, 0 );
}
bool Time::operator<( Time t ) const
{
  return getTimeDifference( t ) < 0;
}
bool Time::operator<( int i ) const
{
  return *this < Time( i, 0 );
}
bool Time::operator<=( Time t ) const
{
  return *this < t || *this == t;
}
bool Time::operator<=( int i ) const
{
  return *this <= Time( i, 0 );
}
bool Time::operator>( Time t ) const
{
  return !( *this <= t );
}
bool Time::operator>( int i ) const
{
  return *this > Time( i, 0 );
}
bool Time::operator>=( Time t ) const
{
  return !( *this < t );
}
bool Time::operator>=( int i ) const
{
  return *this >= Time( i, 0 );
}

std::ostream &operator<<( std::ostream &os, Time t )
{
  t.show( os );
  return os;
}

// ----------------------------------------------------------- AtomicTime

static_assert( ATOMIC_LLONG_LOCK_FREE == 2,
               "a 64-bit atomic must be lock-free" );

// The cycle goes to the upper 32 bits and the stopped steps to the lower. Both pass through an
// unsigned 32-bit type first: a negative number of steps widened directly would fill the upper
// half with ones and destroy the cycle. The time (-1,0) is packed as 0xffffffff00000000.
std::uint64_t AtomicTime::pack( Time t )
{
  return ( static_cast<std::uint64_t>(
             static_cast<std::uint32_t>( t.getTime( ) ) )
           << 32 ) |
         static_cast<std::uint32_t>( t.getTimeStopped( ) );
}

// The casts through std::int32_t bring back the sign that pack stored as plain bits, so an upper
// half of 0xffffffff becomes cycle -1 again.
Time AtomicTime::unpack( std::uint64_t i )
{
  return Time(
    static_cast<std::int32_t>( static_cast<std::uint32_t>( i >> 32 ) ),
    static_cast<std::int32_t>( static_cast<std::uint32_t>( i ) ) );
}

AtomicTime::AtomicTime( Time t ) : m_iPacked( pack( t ) ) {}

// Both numbers go out in one store, so a reader on another thread gets a cycle together with its
// own stopped steps and not a mixture of two times.
AtomicTime &AtomicTime::operator=( Time t )
{
  m_iPacked.store( pack( t ) );
  return *this;
}

AtomicTime::operator Time( ) const
{
  return unpack( m_iPacked.load( ) );
}

/*****************************************************************************/
/******************************* SoccerCommand *******************************/
/*****************************************************************************/

namespace
{

// The server's command ranges; the server's defaults when no settings are
// known.
struct CommandBounds
{
  int iMinPower      = -100;
  int iMaxPower      = 100;
  int iMinMoment     = -180;
  int iMaxMoment     = 180;
  int iMinNeckMoment = -180;
  int iMaxNeckMoment = 180;
};

CommandBounds getCommandBounds( const ServerSettings *ss )
{
  CommandBounds b;
  if( ss != nullptr )
  {
    b.iMinPower      = ss->getMinPower( );
    b.iMaxPower      = ss->getMaxPower( );
    b.iMinMoment     = ss->getMinMoment( );
    b.iMaxMoment     = ss->getMaxMoment( );
    b.iMinNeckMoment = ss->getMinNeckMoment( );
    b.iMaxNeckMoment = ss->getMaxNeckMoment( );
  }
  return b;
}

// Whether d can be truncated to an int (not NaN, not infinite, in range).
bool fitsInt( double d )
{
  // The limits lie one beyond the int range and are excluded, because truncation drops the
  // fraction: the largest int plus 0.5 still truncates to the largest int. NaN fails both
  // comparisons. The test has to come before a cast, since casting a value that does not fit is
  // undefined.
  return d > static_cast<double>( INT_MIN ) - 1.0 &&
         d < static_cast<double>( INT_MAX ) + 1.0;
}

// d truncated toward zero for a text; values that no int holds give the
// nearest end of the int range, NaN gives UnknownIntValue.
int truncToInt( double d )
{
  if( fitsInt( d ) )
    return static_cast<int>( d );
  if( d > 0 )
    return INT_MAX;
  if( d < 0 )
    return INT_MIN;
  return UnknownIntValue;
}

// lo <= d <= hi; false for NaN
bool isInRange( double d, double lo, double hi )
{
  return d >= lo && d <= hi;
}

// d clamped to [lo, hi]; NaN stays NaN so that the text writer refuses it.
// The coach stores the numbers of a command unchanged; its command texts
// refuse what is out of bounds.
double clampValue( double d, double lo, double hi )
{
#ifdef KVO_COACH
  static_cast<void>( lo );
  static_cast<void>( hi );
  return d;
#endif
  if( d > hi )
    return hi;
  if( d < lo )
    return lo;
  return d;
}

// Tests the double before casting it, and the int before turning it into the enum. VA_ILLEGAL
// closes the range of valid values, so a new angle has to be placed before it in the enum.
ViewAngleT viewAngleFromNumber( double d )
{
  if( !fitsInt( d ) )
    return VA_ILLEGAL;
  const int i = static_cast<int>( d );
  return ( i >= VA_NARROW && i < VA_ILLEGAL ) ? static_cast<ViewAngleT>( i )
                                              : VA_ILLEGAL;
}

ViewQualityT viewQualityFromNumber( double d )
{
  if( !fitsInt( d ) )
    return VQ_ILLEGAL;
  const int i = static_cast<int>( d );
  return ( i >= VQ_HIGH && i < VQ_ILLEGAL ) ? static_cast<ViewQualityT>( i )
                                            : VQ_ILLEGAL;
}

// Writes a command text into a buffer of MAX_COMMAND_STR characters; false
// (and an empty text) when it does not fit.
__attribute__( ( format( printf, 2, 3 ) ) ) bool writeCommand(
  char *strCommand, const char *strFormat, ... )
{
  va_list ap;
  va_start( ap, strFormat );
  // vsnprintf returns the length that the whole text would have had. A result of MAX_COMMAND_STR
  // or more means that the text was cut; the written part is then dropped, so that half a command
  // is not passed on.
  const int iLen = std::vsnprintf( strCommand, MAX_COMMAND_STR, strFormat, ap );
  va_end( ap );
  if( iLen < 0 || static_cast<std::size_t>( iLen ) >= MAX_COMMAND_STR )
  {
    strCommand[0] = '\0';
    return false;
  }
  return true;
}

// Keeps a null pointer away from the "%s" of an error line, where its use is undefined.
const char *textOrIllegal( const char *str )
{
  return str != nullptr ? str : "illegal";
}

}  // namespace

// For a change of view d1 and d2 carry the enum values as numbers. A say command gets only its
// type here; as setDefaults cleared the text, makeSayCommand refuses it until one is filled in.
SoccerCommand::SoccerCommand( CommandT com, double d1, double d2, double d3 )
{
  setDefaults( );
  if( com == CMD_CHANGEVIEW )
    makeCommand( com, viewAngleFromNumber( d1 ), viewQualityFromNumber( d2 ) );
  else if( com == CMD_SAY )
    commandType = com;  // the text is filled in later
  else
    makeCommand( com, d1, d2, d3 );
}

SoccerCommand::SoccerCommand( CommandT com, int i1 ) :
  SoccerCommand( com, static_cast<double>( i1 ) )
{
}

SoccerCommand::SoccerCommand( CommandT com, const char *msg )
{
  setDefaults( );
  makeCommand( com, msg );
}

// The constructors here run this before they fill in a command, directly or by delegation, so a
// field that the command does not use holds an unknown or illegal value instead of an undefined
// one.
void SoccerCommand::setDefaults( )
{
  SS          = nullptr;
  time        = Time( -1, 0 );
  commandType = CMD_ILLEGAL;
  dAngle      = UnknownDoubleValue;
  dPower      = UnknownDoubleValue;
  vq          = VQ_ILLEGAL;
  va          = VA_ILLEGAL;
  dX          = UnknownDoubleValue;
  dY          = UnknownDoubleValue;
  std::memset( str, 0, sizeof( str ) );
  iTimes = 1;
}

// Writes only the fields that com uses; the others keep what an earlier command left in them, so
// commandType decides what a field means. dX and dY hold a position for a move, player and type
// for a change of player, team and shirt number for attentionto, and distance and direction for
// pointto.
void SoccerCommand::makeCommand( CommandT com, double d1, double d2, double d3 )
{
  commandType = com;
  switch( com )
  {
    case CMD_DASH:
    case CMD_TACKLE:
      dPower = clampValue( d1, -100.0, 100.0 );
      break;
    case CMD_TURN:
    case CMD_CATCH:
      dAngle = d1;
      break;
    case CMD_TURNNECK:
      dAngle = clampValue( d1, -90.0, 90.0 );
      break;
    // Without KVO_COACH the power is clamped here, but the angle is kept as given and judged when
    // the text is made. A kick of power 130 at angle 200 is stored as 100 and 200, and
    // makeKickCommand then refuses it for its angle under the default limits.
    case CMD_KICK:
      dPower = clampValue( d1, -100.0, 100.0 );
      dAngle = d2;
      break;
    case CMD_MOVE:
      dX     = d1;
      dY     = d2;
      // A move without a body angle is stored with 0; makeMoveCommand does not write the angle
      // into the text.
      dAngle = ( d3 == UnknownDoubleValue ) ? 0.0 : d3;
      break;
    case CMD_CHANGEPLAYER:
    case CMD_ATTENTIONTO:
    case CMD_POINTTO:
      dX = d1;
      dY = d2;
      break;
    case CMD_CHANGEVIEW:
      va = viewAngleFromNumber( d1 );
      vq = viewQualityFromNumber( d2 );
      break;
    default:
      break;
  }
}

void SoccerCommand::makeCommand( CommandT com, int i1 )
{
  // The cast selects the overload that takes doubles. Passing i1 as it is would call this same
  // method again without end.
  makeCommand( com, static_cast<double>( i1 ) );
}

void SoccerCommand::makeCommand( CommandT com, ViewAngleT v, ViewQualityT q )
{
  commandType = com;
  if( com == CMD_CHANGEVIEW )
  {
    va = v;
    vq = q;
  }
}

void SoccerCommand::makeCommand( CommandT com, const char *msg )
{
  commandType = com;
  if( com == CMD_SAY )
  {
    // a text longer than the record holds is cut
    std::memset( str, 0, sizeof( str ) );
    // Copying one character less than the array holds leaves the last zero from memset in place,
    // since strncpy adds none to a text that fills its limit.
    if( msg != nullptr )
      std::strncpy( str, msg, sizeof( str ) - 1 );
  }
}

void SoccerCommand::show( std::ostream &os ) const
{
  switch( commandType )
  {
    case CMD_ILLEGAL:
      os << "illegal";
      break;
    case CMD_DASH:
      os << commandType << " " << dPower;
      break;
    case CMD_TURN:
    case CMD_TURNNECK:
      os << commandType << " " << dAngle;
      break;
    case CMD_KICK:
      os << commandType << " " << dPower << " " << dAngle;
      break;
    case CMD_MOVE:
      os << commandType << " " << VecPosition( dX, dY ) << " " << dAngle;
      break;
    case CMD_CATCH:
      os << "catch " << dAngle;
      break;
    case CMD_SENSEBODY:
      os << "sense_body";
      break;
    case CMD_SAY:
      os << "say " << std::string( str, strnlen( str, sizeof( str ) ) );
      break;
    case CMD_CHANGEPLAYER:
      os << "change_player " << truncToInt( dX ) << " " << truncToInt( dY );
      break;
    case CMD_ATTENTIONTO:
      os << "attentionto " << truncToInt( dX ) << " " << truncToInt( dY );
      break;
    case CMD_TACKLE:
      os << "tackle " << truncToInt( dPower );
      break;
    case CMD_POINTTO:
      os << "pointto " << dX << " " << dY;
      break;
    default:
      os << "unknown";
      break;
  }
  os << "\n";
}

bool SoccerCommand::isIllegal( ) const
{
  return commandType == CMD_ILLEGAL;
}

// Stores ss, through which the writers below read the command ranges, and then hands over by type.
// strCommand has to hold MAX_COMMAND_STR characters; it starts empty and is emptied again on
// failure, so no part of a refused command stays in it. Some writers also reset dAngle, dPower or
// dY, so the call can change the record.
bool SoccerCommand::getCommandString( char *strCommand, ServerSettings *ss )
{
  SS = ss;
  if( strCommand == nullptr )
    return false;
  strCommand[0] = '\0';

  bool bReturn = true;
  switch( commandType )
  {
    // Having no command is not a failure: the result is true and the text stays empty, so a caller
    // has to look at the text as well before sending it.
    case CMD_ILLEGAL:
      return true;
    case CMD_DASH:
      bReturn = makeDashCommand( strCommand );
      break;
    case CMD_TURN:
      bReturn = makeTurnCommand( strCommand );
      break;
    case CMD_TURNNECK:
      bReturn = makeTurnNeckCommand( strCommand );
      break;
    case CMD_CHANGEVIEW:
      bReturn = makeChangeViewCommand( strCommand );
      break;
    case CMD_CATCH:
      bReturn = makeCatchCommand( strCommand );
      break;
    case CMD_KICK:
      bReturn = makeKickCommand( strCommand );
      break;
    case CMD_MOVE:
      bReturn = makeMoveCommand( strCommand );
      break;
    case CMD_SENSEBODY:
      bReturn = makeSenseBodyCommand( strCommand );
      break;
    case CMD_SAY:
      bReturn = makeSayCommand( strCommand );
      break;
    case CMD_CHANGEPLAYER:
      bReturn = makeChangePlayerCommand( strCommand );
      break;
    case CMD_ATTENTIONTO:
      bReturn = makeAttentionToCommand( strCommand );
      break;
    case CMD_TACKLE:
      bReturn = makeTackleCommand( strCommand );
      break;
    case CMD_POINTTO:
      bReturn = makePointToCommand( strCommand );
      break;
    default:
#ifdef KVO_COACH
      std::cerr << "(ActHandler::makeCommandString) Unkown command!"
                << std::endl;
      bReturn = false;
#else
      std::cerr << "Alert!!! there is a undefined command in the queue, but "
                   "send a turn_neck instead!!!"
                << std::endl;
      // The record keeps its unlisted commandType; only dAngle is set, and the text becomes
      // "(turn_neck 0)" as long as the neck range includes 0.
      dAngle  = 0.0;
      bReturn = makeTurnNeckCommand( strCommand );
#endif
      break;
  }
  if( !bReturn )
    strCommand[0] = '\0';
  return bReturn;
}

bool SoccerCommand::makeCatchCommand( char *strCommand )
{
  const CommandBounds b = getCommandBounds( SS );
  // The test runs on the double, so 180.5 is refused under a limit of 180 although it would
  // truncate to 180. It also keeps NaN and huge values away from the cast. An accepted 57.9 is
  // written as 57.
  if( isInRange( dAngle, b.iMinMoment, b.iMaxMoment ) )
    return writeCommand( strCommand, "(catch %d)", static_cast<int>( dAngle ) );
  std::fprintf( stderr,
                "(SoccerCommand::makeCatchCommand) angle %f out of bounds\n",
                dAngle );
  return false;
}

bool SoccerCommand::makeChangeViewCommand( char *strCommand )
{
  const char *strAngle   = SoccerTypes::getViewAngleStr( va );
  const char *strQuality = SoccerTypes::getViewQualityStr( vq );
  if( strAngle != nullptr && strQuality != nullptr )
    return writeCommand( strCommand, "(change_view %s %s)", strAngle,
                         strQuality );
  std::fprintf(
    stderr, "(SoccerCommand::makeChangeViewCommand) wrong arguments %s %s\n",
    textOrIllegal( strAngle ), textOrIllegal( strQuality ) );
  return false;
}

bool SoccerCommand::makeDashCommand( char *strCommand )
{
  const CommandBounds b = getCommandBounds( SS );
  if( isInRange( dPower, b.iMinPower, b.iMaxPower ) )
  {
    // The server's rules tell how a backward dash goes out: as a negative
    // power, or as its size with a direction.
    const ServerRules rules = SS != nullptr ? SS->getServerRules( )
                                            : ServerRules( );
    const ServerRules::DashArguments args   = rules.getDashArguments( dPower );
    const int                        iPower = static_cast<int>( args.dPower );
    // A size below 1 truncates to 0, and for that the form without a direction is used.
    if( args.bWithDirection && iPower != 0 )
      return writeCommand( strCommand, "(dash %d %d)", iPower,
                           static_cast<int>( args.angDirection ) );
    return writeCommand( strCommand, "(dash %d)", static_cast<int>( dPower ) );
  }
  std::fprintf(
    stderr, "(SoccerCommand::makeDashCommand) power %d out of bounds (%d,%d)\n",
    truncToInt( dPower ), b.iMinPower, b.iMaxPower );
  dPower = 0.0;
  return false;
}

bool SoccerCommand::makeKickCommand( char *strCommand )
{
  const CommandBounds b = getCommandBounds( SS );
  if( isInRange( dPower, b.iMinPower, b.iMaxPower ) &&
      isInRange( dAngle, b.iMinMoment, b.iMaxMoment ) )
    return writeCommand( strCommand, "(kick %d %d)", static_cast<int>( dPower ),
                         static_cast<int>( dAngle ) );
  std::fprintf(
    stderr, "(SoccerCommand::makeKickCommand) one argument %d or %d is wrong\n",
    truncToInt( dPower ), truncToInt( dAngle ) );
  return false;
}

bool SoccerCommand::makeMoveCommand( char *strCommand )
{
  // The limits are the coordinates of the outermost flags in FlagPositions, 57.5 along the field
  // and 39 across it. Truncation goes toward zero, so -10.9 is written as -10, and NaN fails
  // isInRange and is refused.
  if( isInRange( dX, -57.5, 57.5 ) && isInRange( dY, -39.0, 39.0 ) )
    return writeCommand( strCommand, "(move %d %d)", static_cast<int>( dX ),
                         static_cast<int>( dY ) );
  std::fprintf(
    stderr, "(SoccerCommand::makeMoveCommand) one argument %d or %d is wrong\n",
    truncToInt( dX ), truncToInt( dY ) );
  return false;
}

bool SoccerCommand::makeSayCommand( char *strCommand )
{
  // One less than the size of the array is enough, because makeCommand keeps the last character
  // zero. The precision in "%.*s" ends the output at iLen characters, and writeCommand refuses a
  // text that does not fit the command buffer together with its brackets and quotes.
  const int iLen = static_cast<int>( strnlen( str, sizeof( str ) - 1 ) );
  if( iLen > 0 )
    return writeCommand( strCommand, "(say \"%.*s\")", iLen, str );
  std::fprintf( stderr,
                "(SoccerCommand::makeSayCommand) no string filled in\n" );
  return false;
}

bool SoccerCommand::makeSenseBodyCommand( char *strCommand )
{
  return writeCommand( strCommand, "%s", "(sense_body)" );
}

bool SoccerCommand::makeTurnCommand( char *strCommand )
{
  const CommandBounds b = getCommandBounds( SS );
  if( isInRange( dAngle, b.iMinMoment, b.iMaxMoment ) )
    return writeCommand( strCommand, "(turn %d)", static_cast<int>( dAngle ) );
  std::fprintf(
    stderr, "(SoccerCommand::makeTurnCommand) argument %d incorrect (%d, %d)\n",
    truncToInt( dAngle ), b.iMinMoment, b.iMaxMoment );
  // The message needs the old angle, so the reset comes after it. Dash and turn_neck reset their
  // number in the same way, while catch and kick leave theirs alone.
  dAngle = 0.0;
  return false;
}

bool SoccerCommand::makeTurnNeckCommand( char *strCommand )
{
  // the truncated moment is tested
  const CommandBounds b = getCommandBounds( SS );
  if( fitsInt( dAngle ) )
  {
    // Here the int is tested: under a limit of 90 an angle of 90.7 truncates to 90 and is written,
    // while makeTurnCommand, which tests the double, would refuse it under the same limit.
    const int iAngle = static_cast<int>( dAngle );
    if( iAngle >= b.iMinNeckMoment && iAngle <= b.iMaxNeckMoment )
      return writeCommand( strCommand, "(turn_neck %d)", iAngle );
  }
  std::fprintf( stderr,
                "(SoccerCommand::makeTurnNeckCommand) argument %d is wrong\n",
                truncToInt( dAngle ) );
  dAngle = 0.0;
  return false;
}

// Types 0 .. 99: the most that a world model keeps; which of them the
// server announced is the caller's concern.
bool SoccerCommand::makeChangePlayerCommand( char *strCommand )
{
  if( fitsInt( dX ) && fitsInt( dY ) )
  {
    const int iPlayer = static_cast<int>( dX );
    const int iType   = static_cast<int>( dY );
    if( iPlayer >= 1 && iPlayer <= 11 && iType >= 0 &&
        iType < MAX_CHANGE_PLAYER_TYPES )
      return writeCommand( strCommand, "(change_player_type %d %d)", iPlayer,
                           iType );
  }
  std::fprintf(
    stderr,
    "(SoccerCommand::makeChangePlayerCommand) argument %d or %d is wrong\n",
    truncToInt( dX ), truncToInt( dY ) );
  return false;
}

bool SoccerCommand::makeAttentionToCommand( char *strCommand )
{
  // A negative dY turns the attention off, whatever dX holds. Otherwise the sign of dX chooses the
  // team and dY is the shirt number: (1, 7) gives "(attentionto our 7)" and (-1, 7) gives
  // "(attentionto opp 7)". A dY of 0 fits neither case and is refused.
  if( dY < 0 )
    return writeCommand( strCommand, "%s", "(attentionto off)" );
  const char *strTeam = ( dX < 0 ) ? "opp" : "our";
  if( fitsInt( dY ) )
  {
    const int iPlayer = static_cast<int>( dY );
    if( iPlayer >= 1 && iPlayer <= 11 )
      return writeCommand( strCommand, "(attentionto %s %d)", strTeam,
                           iPlayer );
  }
  std::fprintf(
    stderr,
    "(SoccerCommand::makeAttentionToCommand) argument %s or %d is wrong\n",
    strTeam, truncToInt( dY ) );
  return false;
}

bool SoccerCommand::makeTackleCommand( char *strCommand )
{
  const CommandBounds b = getCommandBounds( SS );
  if( isInRange( dPower, b.iMinPower, b.iMaxPower ) )
    return writeCommand( strCommand, "(tackle %d)",
                         static_cast<int>( dPower ) );
  std::fprintf(
    stderr,
    "(SoccerCommand::makeTackleCommand) power %d out of bounds (%d,%d)\n",
    truncToInt( dPower ), b.iMinPower, b.iMaxPower );
  return false;
}

bool SoccerCommand::makePointToCommand( char *strCommand )
{
  // Has to come before the test for finite values: any negative distance, even minus infinity,
  // means that the pointing ends.
  if( dX < 0 )
    return writeCommand( strCommand, "%s", "(pointto off)" );
  if( !std::isfinite( dX ) )
  {
    std::fprintf( stderr,
                  "(SoccerCommand::makePointToCommand) distance %f is wrong\n",
                  dX );
    return false;
  }
  const CommandBounds b = getCommandBounds( SS );
#ifdef KVO_COACH
  if( !isInRange( dY, b.iMinMoment, b.iMaxMoment ) )
  {
    std::fprintf( stderr,
                  "(SoccerCommand::makePointToCommand) arg %f or %f is wrong\n",
                  dX, dY );
    return false;
  }
#else
  // In this build a direction out of range, NaN included, does not refuse the command; it becomes
  // 0, also in the record itself.
  if( !isInRange( dY, b.iMinMoment, b.iMaxMoment ) )
    dY = 0.0;
#endif
  // Distance and direction keep two decimals, where the other command texts carry whole numbers:
  // 12.346 and 30 give "(pointto 12.35 30.00)".
  return writeCommand( strCommand, "(pointto %1.2f %1.2f)", dX, dY );
}

/*****************************************************************************/
/********************************** Feature **********************************/
/*****************************************************************************/

Feature::Feature( ) :
  m_timeSee( UnknownTime, 0 ),
  m_timeSense( UnknownTime, 0 ),
  m_timeHear( UnknownTime, 0 ),
  m_object( OBJECT_ILLEGAL ),
  m_dInfo( UnknownDoubleValue ),
  m_vec( 0, 0 ),
  m_soc( CMD_ILLEGAL )
{
}

// The three times are stored as given and are not compared by the methods here, so the user of the
// record has to decide whether its value is still current.
Feature::Feature( Time timeSee, Time timeSense, Time timeHear, ObjectT object,
                  double dInfo, SoccerCommand soc, VecPosition vec ) :
  m_timeSee( timeSee ),
  m_timeSense( timeSense ),
  m_timeHear( timeHear ),
  m_object( object ),
  m_dInfo( dInfo ),
  m_vec( vec ),
  m_soc( soc )
{
}

// Replaces all seven fields at once. The setters below change one field each and leave the times
// alone, so a caller that sets only a new value has to set the time that belongs to it as well.
bool Feature::setFeature( Time timeSee, Time timeSense, Time timeHear,
                          ObjectT object, double dInfo, SoccerCommand soc,
                          VecPosition vec )
{
  m_timeSee   = timeSee;
  m_timeSense = timeSense;
  m_timeHear  = timeHear;
  m_object    = object;
  m_dInfo     = dInfo;
  m_soc       = soc;
  m_vec       = vec;
  return true;
}

bool Feature::setTimeSee( Time time )
{
  m_timeSee = time;
  return true;
}
Time Feature::getTimeSee( ) const
{
  return m_timeSee;
}
bool Feature::setTimeSense( Time time )
{
  m_timeSense = time;
  return true;
}
Time Feature::getTimeSense( ) const
{
  return m_timeSense;
}
bool Feature::setTimeHear( Time time )
{
  m_timeHear = time;
  return true;
}
Time Feature::getTimeHear( ) const
{
  return m_timeHear;
}
bool Feature::setObject( ObjectT obj )
{
  m_object = obj;
  return true;
}
ObjectT Feature::getObject( ) const
{
  return m_object;
}
bool Feature::setInfo( double d )
{
  m_dInfo = d;
  return true;
}
double Feature::getInfo( ) const
{
  return m_dInfo;
}
bool Feature::setVec( VecPosition pos )
{
  m_vec = pos;
  return true;
}
VecPosition Feature::getVec( ) const
{
  return m_vec;
}
bool Feature::setCommand( SoccerCommand soc )
{
  m_soc = soc;
  return true;
}
SoccerCommand Feature::getCommand( ) const
{
  return m_soc;
}
