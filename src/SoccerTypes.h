#ifndef KVO_SOCCER_TYPES_H
#define KVO_SOCCER_TYPES_H

// The soccer vocabulary shared by the player and the coach: the enumerations
// of field objects, play modes, referee messages, commands and views, the
// conversions between them and the texts of the simulator protocol, the game
// time, the command record with its server texts and the cached feature
// record of the world model.

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>

#include "Geometry.h"
#include "UnknownValues.h"

class ServerSettings;
namespace ShownText
{
  class OneLineOfFaults;
}

/*****************************************************************************/
/******************************* Enumerations ********************************/
/*****************************************************************************/

// Every object of the field. Values are fixed: code computes with them
// (OBJECT_TEAMMATE_1 + index and the like).
enum ObjectT
{
  OBJECT_BALL,          //  0
  OBJECT_GOAL_L,        //  1
  OBJECT_GOAL_R,        //  2
  OBJECT_GOAL_UNKNOWN,  //  3
  OBJECT_LINE_L,        //  4
  OBJECT_LINE_R,        //  5
  OBJECT_LINE_B,        //  6
  OBJECT_LINE_T,        //  7
  OBJECT_FLAG_L_T,      //  8
  OBJECT_FLAG_T_L_50,   //  9
  OBJECT_FLAG_T_L_40,   // 10
  OBJECT_FLAG_T_L_30,   // 11
  OBJECT_FLAG_T_L_20,   // 12
  OBJECT_FLAG_T_L_10,   // 13
  OBJECT_FLAG_T_0,      // 14
  OBJECT_FLAG_C_T,      // 15
  OBJECT_FLAG_T_R_10,   // 16
  OBJECT_FLAG_T_R_20,   // 17
  OBJECT_FLAG_T_R_30,   // 18
  OBJECT_FLAG_T_R_40,   // 19
  OBJECT_FLAG_T_R_50,   // 20
  OBJECT_FLAG_R_T,      // 21
  OBJECT_FLAG_R_T_30,   // 22
  OBJECT_FLAG_R_T_20,   // 23
  OBJECT_FLAG_R_T_10,   // 24
  OBJECT_FLAG_G_R_T,    // 25
  OBJECT_FLAG_R_0,      // 26
  OBJECT_FLAG_G_R_B,    // 27
  OBJECT_FLAG_R_B_10,   // 28
  OBJECT_FLAG_R_B_20,   // 29
  OBJECT_FLAG_R_B_30,   // 30
  OBJECT_FLAG_R_B,      // 31
  OBJECT_FLAG_B_R_50,   // 32
  OBJECT_FLAG_B_R_40,   // 33
  OBJECT_FLAG_B_R_30,   // 34
  OBJECT_FLAG_B_R_20,   // 35
  OBJECT_FLAG_B_R_10,   // 36
  OBJECT_FLAG_C_B,      // 37
  OBJECT_FLAG_B_0,      // 38
  OBJECT_FLAG_B_L_10,   // 39
  OBJECT_FLAG_B_L_20,   // 40
  OBJECT_FLAG_B_L_30,   // 41
  OBJECT_FLAG_B_L_40,   // 42
  OBJECT_FLAG_B_L_50,   // 43
  OBJECT_FLAG_L_B,      // 44
  OBJECT_FLAG_L_B_30,   // 45
  OBJECT_FLAG_L_B_20,   // 46
  OBJECT_FLAG_L_B_10,   // 47
  OBJECT_FLAG_G_L_B,    // 48
  OBJECT_FLAG_L_0,      // 49
  OBJECT_FLAG_G_L_T,    // 50
  OBJECT_FLAG_L_T_10,   // 51
  OBJECT_FLAG_L_T_20,   // 52
  OBJECT_FLAG_L_T_30,   // 53
  OBJECT_FLAG_P_L_T,    // 54
  OBJECT_FLAG_P_L_C,    // 55
  OBJECT_FLAG_P_L_B,    // 56
  OBJECT_FLAG_P_R_T,    // 57
  OBJECT_FLAG_P_R_C,    // 58
  OBJECT_FLAG_P_R_B,    // 59
  OBJECT_FLAG_C,        // 60
  OBJECT_TEAMMATE_1,    // 61
  OBJECT_TEAMMATE_2,
  OBJECT_TEAMMATE_3,
  OBJECT_TEAMMATE_4,
  OBJECT_TEAMMATE_5,
  OBJECT_TEAMMATE_6,
  OBJECT_TEAMMATE_7,
  OBJECT_TEAMMATE_8,
  OBJECT_TEAMMATE_9,
  OBJECT_TEAMMATE_10,
  OBJECT_TEAMMATE_11,       // 71
  OBJECT_TEAMMATE_UNKNOWN,  // 72
  OBJECT_OPPONENT_1,        // 73
  OBJECT_OPPONENT_2,
  OBJECT_OPPONENT_3,
  OBJECT_OPPONENT_4,
  OBJECT_OPPONENT_5,
  OBJECT_OPPONENT_6,
  OBJECT_OPPONENT_7,
  OBJECT_OPPONENT_8,
  OBJECT_OPPONENT_9,
  OBJECT_OPPONENT_10,
  OBJECT_OPPONENT_11,       // 83
  OBJECT_OPPONENT_UNKNOWN,  // 84
  OBJECT_PLAYER_UNKNOWN,    // 85
  OBJECT_UNKNOWN,           // 86 an unidentified flag
  OBJECT_TEAMMATE_GOALIE,   // 87 resolved by the world model
  OBJECT_OPPONENT_GOALIE,   // 88 resolved by the world model
  OBJECT_ILLEGAL,           // 89
  OBJECT_MAX_OBJECTS        // 90
};

static_assert( OBJECT_LINE_T == 7, "lines end at 7" );
static_assert( OBJECT_FLAG_L_T == 8, "flags start at 8" );
static_assert( OBJECT_FLAG_C_T == 15, "flag anchor" );
static_assert( OBJECT_FLAG_G_R_T == 25, "flag anchor" );
static_assert( OBJECT_FLAG_R_B == 31, "flag anchor" );
static_assert( OBJECT_FLAG_L_B == 44, "flag anchor" );
static_assert( OBJECT_FLAG_G_L_T == 50, "flag anchor" );
static_assert( OBJECT_FLAG_P_L_T == 54, "flag anchor" );
static_assert( OBJECT_FLAG_C == 60, "flags end at 60" );
static_assert( OBJECT_TEAMMATE_1 == 61, "teammates start at 61" );
static_assert( OBJECT_TEAMMATE_11 == 71, "teammates end at 71" );
static_assert( OBJECT_TEAMMATE_UNKNOWN == 72, "unknown teammate" );
static_assert( OBJECT_OPPONENT_1 == 73, "opponents start at 73" );
static_assert( OBJECT_OPPONENT_11 == 83, "opponents end at 83" );
static_assert( OBJECT_OPPONENT_UNKNOWN == 84, "unknown opponent" );
static_assert( OBJECT_PLAYER_UNKNOWN == 85, "unknown player" );
static_assert( OBJECT_UNKNOWN == 86, "unknown flag" );
static_assert( OBJECT_TEAMMATE_GOALIE == 87, "teammate goalie alias" );
static_assert( OBJECT_OPPONENT_GOALIE == 88, "opponent goalie alias" );
static_assert( OBJECT_ILLEGAL == 89, "illegal object" );
static_assert( OBJECT_MAX_OBJECTS == 90, "number of objects" );

// The sets of objects that the world model iterates and counts.
enum ObjectSetT
{
  OBJECT_SET_TEAMMATES,            // 0
  OBJECT_SET_OPPONENTS,            // 1
  OBJECT_SET_PLAYERS,              // 2
  OBJECT_SET_TEAMMATES_NO_GOALIE,  // 3
  OBJECT_SET_FLAGS,                // 4
  OBJECT_SET_LINES,                // 5
  OBJECT_SET_ILLEGAL               // 6
};

static_assert( OBJECT_SET_ILLEGAL == 6, "object sets" );

// The play modes of the server.
enum PlayModeT
{
  PM_BEFORE_KICK_OFF,           //  0
  PM_KICK_OFF_LEFT,             //  1
  PM_KICK_OFF_RIGHT,            //  2
  PM_KICK_IN_LEFT,              //  3
  PM_KICK_IN_RIGHT,             //  4
  PM_CORNER_KICK_LEFT,          //  5
  PM_CORNER_KICK_RIGHT,         //  6
  PM_GOAL_KICK_LEFT,            //  7
  PM_GOAL_KICK_RIGHT,           //  8
  PM_GOAL_LEFT,                 //  9
  PM_GOAL_RIGHT,                // 10
  PM_FREE_KICK_FAULT_LEFT,      // 11
  PM_FREE_KICK_FAULT_RIGHT,     // 12
  PM_FREE_KICK_LEFT,            // 13
  PM_FREE_KICK_RIGHT,           // 14
  PM_INDIRECT_FREE_KICK_RIGHT,  // 15 (right before left)
  PM_INDIRECT_FREE_KICK_LEFT,   // 16
  PM_BACK_PASS_LEFT,            // 17
  PM_BACK_PASS_RIGHT,           // 18
  PM_OFFSIDE_LEFT,              // 19
  PM_OFFSIDE_RIGHT,             // 20
  PM_PLAY_ON,                   // 21
  PM_TIME_OVER,                 // 22
  PM_PENALTY_SETUP_LEFT,        // 23
  PM_PENALTY_SETUP_RIGHT,       // 24
  PM_PENALTY_READY_LEFT,        // 25
  PM_PENALTY_READY_RIGHT,       // 26
  PM_PENALTY_TAKEN_LEFT,        // 27
  PM_PENALTY_TAKEN_RIGHT,       // 28
  PM_FROZEN,                    // 29
  PM_QUIT,                      // 30
  PM_ILLEGAL                    // 31
};

static_assert( PM_INDIRECT_FREE_KICK_RIGHT == 15, "play mode anchor" );
static_assert( PM_PLAY_ON == 21, "play mode anchor" );
static_assert( PM_FROZEN == 29, "play mode anchor" );
static_assert( PM_ILLEGAL == 31, "number of play modes" );

// The referee's messages heard in aural messages.
enum RefereeMessageT
{
  REFC_ILLEGAL,                   //  0
  REFC_BEFORE_KICK_OFF,           //  1
  REFC_KICK_OFF_LEFT,             //  2
  REFC_KICK_OFF_RIGHT,            //  3
  REFC_KICK_IN_LEFT,              //  4
  REFC_KICK_IN_RIGHT,             //  5
  REFC_CORNER_KICK_LEFT,          //  6
  REFC_CORNER_KICK_RIGHT,         //  7
  REFC_GOAL_KICK_LEFT,            //  8
  REFC_GOAL_KICK_RIGHT,           //  9
  REFC_FREE_KICK_LEFT,            // 10
  REFC_FREE_KICK_RIGHT,           // 11
  REFC_INDIRECT_FREE_KICK_RIGHT,  // 12
  REFC_INDIRECT_FREE_KICK_LEFT,   // 13
  REFC_FREE_KICK_FAULT_LEFT,      // 14
  REFC_FREE_KICK_FAULT_RIGHT,     // 15
  REFC_BACK_PASS_LEFT,            // 16
  REFC_BACK_PASS_RIGHT,           // 17
  REFC_PLAY_ON,                   // 18
  REFC_TIME_OVER,                 // 19
  REFC_FROZEN,                    // 20
  REFC_QUIT,                      // 21
  REFC_OFFSIDE_LEFT,              // 22
  REFC_OFFSIDE_RIGHT,             // 23
  REFC_HALF_TIME,                 // 24
  REFC_TIME_UP,                   // 25
  REFC_TIME_UP_WITHOUT_A_TEAM,    // 26
  REFC_TIME_EXTENDED,             // 27
  REFC_FOUL_LEFT,                 // 28
  REFC_FOUL_RIGHT,                // 29
  REFC_GOAL_LEFT,                 // 30
  REFC_GOAL_RIGHT,                // 31
  REFC_DROP_BALL,                 // 32
  REFC_GOALIE_CATCH_BALL_LEFT,    // 33
  REFC_GOALIE_CATCH_BALL_RIGHT,   // 34
  REFC_PENALTY_SETUP_LEFT,        // 35
  REFC_PENALTY_SETUP_RIGHT,       // 36
  REFC_PENALTY_READY_LEFT,        // 37
  REFC_PENALTY_READY_RIGHT,       // 38
  REFC_PENALTY_TAKEN_LEFT,        // 39
  REFC_PENALTY_TAKEN_RIGHT,       // 40
  REFC_PENALTY_MISS_LEFT,         // 41
  REFC_PENALTY_MISS_RIGHT,        // 42
  REFC_PENALTY_SCORE_LEFT,        // 43
  REFC_PENALTY_SCORE_RIGHT,       // 44
  REFC_PENALTY_FOUL_LEFT,         // 45
  REFC_PENALTY_FOUL_RIGHT,        // 46
  REFC_PENALTY_ONFIELD_LEFT,      // 47
  REFC_PENALTY_ONFIELD_RIGHT,     // 48
  REFC_PENALTY_WINNER_LEFT,       // 49
  REFC_PENALTY_WINNER_RIGHT,      // 50
  REFC_PENALTY_DRAW,              // 51
  REFC_YELLOW_CARD_LEFT,          // 52 a caution of a left player
  REFC_YELLOW_CARD_RIGHT,         // 53
  REFC_RED_CARD_LEFT,             // 54 a sending-off of a left player
  REFC_RED_CARD_RIGHT             // 55
};

static_assert( REFC_INDIRECT_FREE_KICK_RIGHT == 12, "referee anchor" );
static_assert( REFC_PLAY_ON == 18, "referee anchor" );
static_assert( REFC_OFFSIDE_LEFT == 22, "referee anchor" );
static_assert( REFC_FOUL_LEFT == 28, "referee anchor" );
static_assert( REFC_GOALIE_CATCH_BALL_LEFT == 33, "referee anchor" );
static_assert( REFC_PENALTY_WINNER_LEFT == 49, "referee anchor" );
static_assert( REFC_PENALTY_DRAW == 51, "referee anchor" );
static_assert( REFC_RED_CARD_RIGHT == 55, "number of referee messages" );

// The commands to the server. CMD_MAX_COMMANDS sizes every table that is
// kept per command type.
enum CommandT
{
  CMD_ILLEGAL,       //  0 no command chosen
  CMD_DASH,          //  1
  CMD_TURN,          //  2
  CMD_TURNNECK,      //  3
  CMD_CHANGEVIEW,    //  4
  CMD_CATCH,         //  5
  CMD_KICK,          //  6
  CMD_MOVE,          //  7
  CMD_SENSEBODY,     //  8
  CMD_SAY,           //  9
  CMD_CHANGEPLAYER,  // 10
  CMD_ATTENTIONTO,   // 11
  CMD_TACKLE,        // 12
  CMD_POINTTO,       // 13
  CMD_MAX_COMMANDS   // 14
};

static_assert( CMD_SAY == 9, "command anchor" );
static_assert( CMD_POINTTO == 13, "command anchor" );
static_assert( CMD_MAX_COMMANDS == 14, "number of commands" );

enum ViewAngleT
{
  VA_NARROW,
  VA_NORMAL,
  VA_WIDE,
  VA_ILLEGAL
};
enum ViewQualityT
{
  VQ_HIGH,
  VQ_LOW,
  VQ_ILLEGAL
};
enum SideT
{
  SIDE_LEFT,
  SIDE_RIGHT,
  SIDE_ILLEGAL
};

static_assert( VA_ILLEGAL == 3 && VQ_ILLEGAL == 2 && SIDE_ILLEGAL == 2,
               "view and side enumerations" );

// The ball status of the server's check-ball reply.
enum BallStatusT
{
  BS_ILLEGAL,
  BS_IN_FIELD,
  BS_GOAL_LEFT,
  BS_GOAL_RIGHT,
  BS_OUT_OF_FIELD
};

static_assert( BS_OUT_OF_FIELD == 4, "ball status" );

// The role of a formation place.
enum PlayerT
{
  PT_ILLEGAL,
  PT_GOALKEEPER,
  PT_DEFENDER_CENTRAL,
  PT_DEFENDER_SWEEPER,
  PT_DEFENDER_WING,
  PT_MIDFIELDER_CENTER,
  PT_MIDFIELDER_WING,
  PT_ATTACKER_WING,
  PT_ATTACKER,
  MAX_PLAYER_TYPES
};

static_assert( PT_GOALKEEPER == 1 && MAX_PLAYER_TYPES == 9, "player types" );

enum PlayerSetT
{
  PS_DEFENDERS,
  PS_MIDFIELDERS,
  PS_ATTACKERS,
  PS_ALL
};

static_assert( PS_ALL == 3, "player sets" );

// The formations of the formation table.
enum FormationT
{
  FT_ILLEGAL,
  FT_INITIAL,
  FT_433_OFFENSIVE,
  FT_334_OFFENSIVE,
  FT_DEFENSIVE,
  FT_OPEN_DEFENSIVE,
  FT_343_ATTACKING,
#ifdef KVO_COACH
  // the coach's table has room for eight more variants of the 4-3-3
  FT_433_DEFENSIVE_LEFT,
  FT_433_DEFENSIVE_MID,
  FT_433_DEFENSIVE_RIGHT,
  FT_433_MIDFIELD_DEFENSE,
  FT_433_MIDFIELD_OFFENSE,
  FT_433_OFFENSIVE_LEFT,
  FT_433_OFFENSIVE_MID,
  FT_433_OFFENSIVE_RIGHT,
#endif
  MAX_FORMATION_TYPES
};

#ifdef KVO_COACH
static_assert( FT_433_OFFENSIVE_LEFT == 12 && MAX_FORMATION_TYPES == 15,
               "formations" );
#else
static_assert( MAX_FORMATION_TYPES == 7, "formations" );
#endif

#ifdef KVO_COACH
// The kinds of decision that the coach's world model can remember.
enum DecideType
{
  DT_NONE,
  DT_SEARCH_BALL,
  DT_INTERCEPT,
  DT_CATCH,
  DT_CLEAR,
  DT_SHOOT,
  DT_PASS_DIRECT,
  DT_PASS_LEADING,
  DT_PASS_THROUGH,
  DT_PASS_CENTRE,
  DT_DRIBBLE,
  DT_DRIBBLE_FAST,
  DT_DRIBBLE_SLOW,
  DT_OUTPLAY,
  DT_TURN_WITH_BALL,
  DT_KICK_TO_POINT,
  DT_MARK,
  DT_TACKLE,
  DT_GOTO_STRATEGIC,
  DT_GOTO_COOPERATIVE,
  DT_DEAD_BALL,
  DT_HOLD_BALL,
  MAX_DECIDE_TYPES
};
static_assert( MAX_DECIDE_TYPES == 22, "decision kinds" );
#endif

// The index of the world model's cached features.
enum FeatureT
{
  FEATURE_ILLEGAL,
  FEATURE_FASTEST_OPPONENT_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL,
  FEATURE_FASTEST_PLAYER_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
  FEATURE_INTERCEPTION_POINT_BALL,
  FEATURE_INTERCEPT_CLOSE,
  FEATURE_INTERCEPT_CYCLES_ME,
  FEATURE_BEST_SCORING_POINT,
  MAX_FEATURES
};

static_assert( MAX_FEATURES == 9, "features" );

enum TiredNessT
{
  TIREDNESS_ILLEGAL,
  TIREDNESS_GOOD,
  TIREDNESS_AVERAGE,
  TIREDNESS_BAD,
  TIREDNESS_VERY_BAD,
  TIREDNESS_TERRIBLE
};

static_assert( TIREDNESS_TERRIBLE == 5, "tiredness" );

enum DirectionT
{
  DIR_ILLEGAL,
  DIR_NORTH,
  DIR_NORTHWEST,
  DIR_NORTHEAST,
  DIR_CENTER,
  DIR_EAST,
  DIR_WEST,
  DIR_SOUTHWEST,
  DIR_SOUTHEAST,
  DIR_SOUTH,
  DIR_MAX
};

static_assert( DIR_CENTER == 4 && DIR_MAX == 10, "directions" );

enum MarkT
{
  MARK_ILLEGAL,
  MARK_GOAL,
  MARK_BISECTOR,
  MARK_BALL
};

enum DribbleT
{
  DRIBBLE_ILLEGAL,
  DRIBBLE_WITHBALL,
  DRIBBLE_SLOW,
  DRIBBLE_FAST
};

enum PassT
{
  PASS_ILLEGAL,
  PASS_FAST,
  PASS_NORMAL
};

enum ClearBallT
{
  CLEAR_BALL_ILLEGAL,
  CLEAR_BALL_OFFENSIVE,
  CLEAR_BALL_DEFENSIVE,
  CLEAR_BALL_OFFENSIVE_SIDE,
  CLEAR_BALL_GOAL
};

static_assert( MARK_BALL == 3 && DRIBBLE_FAST == 3 && PASS_NORMAL == 2 &&
                 CLEAR_BALL_GOAL == 4,
               "skill kinds" );

enum ActionT
{
  ACT_ILLEGAL,
  ACT_SEARCH_BALL,
  ACT_KICK_BALL,
  ACT_CATCH_BALL,
  ACT_INTERCEPT,
  ACT_MARK,
  ACT_TELEPORT_TO_STRATEGIC_POSITION,
  ACT_WATCH_BALL,
  ACT_ANTICIPATE_BALL,
  ACT_GOTO_STRATEGIC_POSITION,
  ACT_TURN_BODY_TO_CENTER,
  ACT_MOVE_TO_DEAD_BALL_POSITION,
  ACT_INTERCEPT_SCORING_ATTEMPT,
  ACT_DEFEND_GOALLINE,
  ACT_TELEPORT_AFTER_CATCH,
  ACT_TACKLE,
  ACT_HOLD_BALL
};

enum SucceedT
{
  SUCCEED_ILLEGAL,
  SUCCEED_ALWAYS,
  SUCCEED_DOUBTFUL,
  SUCCEED_NEVER
};

enum HeteroPlayerSortSetT
{
  HPSS_ATTACKER_WING,
  HPSS_ATTACKER,
  HPSS_ADVANCE_GUARD,
  HPSS_HALFBACK,
  HPSS_DEFINDER_WING,
  HPSS_MAX_NUM
};

// Room that a buffer handed to SoccerTypes::getObjectStr must have when no
// size is given; a longer name is cut.
const std::size_t MAX_OBJECT_STR = 64;

/*****************************************************************************/
/******************************* SoccerTypes *********************************/
/*****************************************************************************/

// Whether a position (or velocity) is known and finite in both
// coordinates: neither is the unknown marker, a NaN or infinite.
inline bool isKnownFinitePosition( VecPosition pos )
{
  return pos.getX( ) != UnknownDoubleValue &&
         pos.getY( ) != UnknownDoubleValue && std::isfinite( pos.getX( ) ) &&
         std::isfinite( pos.getY( ) );
}

// Static conversions between the enumerations and the protocol texts,
// membership tests over objects and the positions of the fixed markers.
class SoccerTypes
{
public:
  // objects
  static char       *getObjectStr( char *strBuf, ObjectT o,
                                   const char *strTeamName = nullptr,
                                   std::size_t iBufSize    = MAX_OBJECT_STR );
  // The object whose name begins at *str. An unknown or cut name gives
  // OBJECT_ILLEGAL and a line on the error stream, or, when badNames is
  // given, a fault counted there (so that a message of many bad names is
  // told in one line).
  static ObjectT     getObjectFromStr( char **str, bool *isGoalie,
                                       const char *strMyTeamName,
                                       ShownText::OneLineOfFaults
                                         *badNames = nullptr );
  static int         getIndex( ObjectT o );
  static ObjectT     getTeammateObjectFromIndex( int iIndex );
  static ObjectT     getOpponentObjectFromIndex( int iIndex );
  static bool        isInSet( ObjectT o, ObjectSetT os,
                              ObjectT objGoalie = OBJECT_ILLEGAL );
  static bool        isPlayerTypeInSet( PlayerT p, PlayerSetT ps );
  static bool        isFlag( ObjectT o );
  static bool        isLine( ObjectT o );
  static bool        isGoal( ObjectT o );
  static bool        isBall( ObjectT o );
  static bool        isTeammate( ObjectT o );
  static bool        isOpponent( ObjectT o );
  static bool        isKnownPlayer( ObjectT o );
  static bool        isPlayer( ObjectT o );
  static bool        isGoalie( ObjectT o );
  static ObjectT     getOwnGoal( SideT s );
  static ObjectT     getGoalOpponent( SideT s );
  static VecPosition getGlobalPositionFlag( ObjectT o, SideT s,
                                            double dGoalWidth = 14.02 );
  static AngDeg      getGlobalAngleLine( ObjectT o, SideT s );

  // play modes and referee messages
  static const char     *getPlayModeStr( PlayModeT pm );
  static PlayModeT       getPlayModeFromStr( const char *str );
  static PlayModeT       getPlayModeFromRefereeMessage( RefereeMessageT rm );
  static const char     *getRefereeMessageStr( RefereeMessageT rm );
  static RefereeMessageT getRefereeMessageFromStr( const char *str );

  // view, commands, sides, ball status, directions
  static const char  *getViewAngleStr( ViewAngleT va );
  static ViewAngleT   getViewAngleFromStr( const char *str );
  static AngDeg       getHalfViewAngleValue( ViewAngleT va );
  static const char  *getViewQualityStr( ViewQualityT vq );
  static ViewQualityT getViewQualityFromStr( const char *str );
  static const char  *getCommandStr( CommandT com );
  static bool         isPrimaryCommand( CommandT com );
  static const char  *getSideStr( SideT s );
  static SideT        getSideFromStr( const char *str );
  static const char  *getBallStatusStr( BallStatusT bs );
  static BallStatusT  getBallStatusFromStr( const char *str );
  static AngDeg       getAngleFromDirection( DirectionT dir );

private:
  static ObjectT getPlayerFromStr( char *str, bool *isGoalie,
                                   const char *strMyTeamName,
                                   ShownText::OneLineOfFaults *badNames );
  static ObjectT getFlagFromStr( const char *str,
                                 ShownText::OneLineOfFaults *badNames );
};

/*****************************************************************************/
/*********************************** Time ************************************/
/*****************************************************************************/

// The game clock: the server cycle and the number of steps the server clock
// has stood still at that cycle (0 while the clock runs).
class Time
{
  int m_iTime;     // the server cycle
  int m_iStopped;  // steps the clock stood still at m_iTime

public:
  Time( int iTime = -1, int iStopped = 0 );

  bool updateTime( int iTime );
  bool setTimeStopped( int iTime );
  int  getTime( ) const;
  int  getTimeStopped( ) const;
  int  getTimeDifference( Time t ) const;
  bool isStopped( ) const;
  Time getTimeAddedWith( int iCycles ) const;
  bool addToTime( int iCycles );
  void show( std::ostream &os = std::cout ) const;

  Time operator+( int i ) const;
  Time operator+( Time t ) const;
  Time operator-( int i ) const;
  int  operator-( Time t ) const;

  Time &operator=( int i );
  Time &operator+=( Time t );
  Time &operator+=( int i );
  Time &operator-=( Time t );
  Time &operator-=( int i );

  bool operator!=( Time t ) const;
  bool operator!=( int i ) const;
  bool operator==( Time t ) const;
  bool operator==( int i ) const;
  bool operator<( Time t ) const;
  bool operator<( int i ) const;
  bool operator<=( Time t ) const;
  bool operator<=( int i ) const;
  bool operator>( Time t ) const;
  bool operator>( int i ) const;
  bool operator>=( Time t ) const;
  bool operator>=( int i ) const;

  friend std::ostream &operator<<( std::ostream &os, Time t );
};

// A Time that one thread writes while another reads it: both numbers are
// kept in one lock-free word, so a reader never sees half of a new time
// (and a signal handler may read it).
class AtomicTime
{
  std::atomic<std::uint64_t> m_iPacked;

  static std::uint64_t pack( Time t );
  static Time          unpack( std::uint64_t i );

public:
  explicit AtomicTime( Time t = Time( ) );
  AtomicTime( const AtomicTime & ) = delete;
  AtomicTime &operator=( Time t );
              operator Time( ) const;
};

/*****************************************************************************/
/******************************* SoccerCommand *******************************/
/*****************************************************************************/

// Room that a buffer handed to SoccerCommand::getCommandString must have.
// A text that would not fit is refused.
const std::size_t MAX_COMMAND_STR = 128;

// One command to the server. The skills return one, the command queue keeps
// them and at sending time the record writes its own protocol text, checked
// against the server's bounds.
class SoccerCommand
{
public:
  ServerSettings *SS;           // bounds for the text; set by getCommandString
  Time            time;         // when the command was made or sent
  CommandT        commandType;  // CMD_ILLEGAL: no command
  double          dAngle;       // turn/neck moment, catch/kick/move direction
  double          dPower;       // dash, kick or tackle power
  ViewQualityT    vq;           // view change: quality
  ViewAngleT      va;           // view change: width
  double          dX;           // move x, player number, team sign, distance
  double          dY;           // move y, player type, player nr, direction
  char            str[10];      // say text: at most 9 characters
  int             iTimes;       // cycles a primary command is sent

  SoccerCommand( CommandT com = CMD_ILLEGAL, double d1 = UnknownDoubleValue,
                 double d2 = UnknownDoubleValue,
                 double d3 = UnknownDoubleValue );
  SoccerCommand( CommandT com, int i1 );
  SoccerCommand( CommandT com, const char *msg );

  void makeCommand( CommandT com, double d1, double d2 = UnknownDoubleValue,
                    double d3 = UnknownDoubleValue );
  void makeCommand( CommandT com, int i1 );
  void makeCommand( CommandT com, ViewAngleT v, ViewQualityT q );
  void makeCommand( CommandT com, const char *msg );

  void show( std::ostream &os ) const;
  bool isIllegal( ) const;
  bool getCommandString( char *strCommand, ServerSettings *ss );

private:
  void setDefaults( );

  bool makeCatchCommand( char *strCommand );
  bool makeChangeViewCommand( char *strCommand );
  bool makeDashCommand( char *strCommand );
  bool makeKickCommand( char *strCommand );
  bool makeMoveCommand( char *strCommand );
  bool makeSayCommand( char *strCommand );
  bool makeSenseBodyCommand( char *strCommand );
  bool makeTurnCommand( char *strCommand );
  bool makeTurnNeckCommand( char *strCommand );
  bool makeChangePlayerCommand( char *strCommand );
  bool makeAttentionToCommand( char *strCommand );
  bool makeTackleCommand( char *strCommand );
  bool makePointToCommand( char *strCommand );
};

/*****************************************************************************/
/********************************** Feature **********************************/
/*****************************************************************************/

// A cached result of an expensive world-model query with the times of the
// see, sense and hear messages it was computed from.
class Feature
{
  Time          m_timeSee;
  Time          m_timeSense;
  Time          m_timeHear;
  ObjectT       m_object;
  double        m_dInfo;
  VecPosition   m_vec;
  SoccerCommand m_soc;

public:
  Feature( );
  Feature( Time timeSee, Time timeSense, Time timeHear, ObjectT object,
           double        dInfo = UnknownDoubleValue,
           SoccerCommand soc   = SoccerCommand( CMD_ILLEGAL ),
           VecPosition   vec   = VecPosition( 0, 0 ) );

  bool setFeature( Time timeSee, Time timeSense, Time timeHear, ObjectT object,
                   double dInfo, SoccerCommand soc, VecPosition vec );

  bool          setTimeSee( Time time );
  Time          getTimeSee( ) const;
  bool          setTimeSense( Time time );
  Time          getTimeSense( ) const;
  bool          setTimeHear( Time time );
  Time          getTimeHear( ) const;
  bool          setObject( ObjectT obj );
  ObjectT       getObject( ) const;
  bool          setInfo( double d );
  double        getInfo( ) const;
  bool          setVec( VecPosition pos );
  VecPosition   getVec( ) const;
  bool          setCommand( SoccerCommand soc );
  SoccerCommand getCommand( ) const;
};

#endif
