#include "SenseHandler.h"

#include "ActHandler.h"
#include "Logger.h"
#include "Parse.h"
#include "ShownText.h"

#include <signal.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace
{
  // ------------------------------------------------------ message texts

  const int MAX_VALUE_LENGTH = 127;  // longest parameter value read
  const int MAX_KEY_LENGTH   = 64;   // longest parameter key
  const int MAX_RECORDS      = 64;   // objects of one global message
  const int NR_FULLSTATE_COUNTS = 8;
  // The last cycle a message may carry: far beyond any game, and far enough
  // from the largest int that the cycles reckoned from it do not overflow.
  const int MAX_CYCLE = 100000000;
  // The most cycles a body sense, global view or full state may lie ahead
  // of the last known cycle. The server's clock does not jump: it sends a
  // body sense every cycle, so the next one is one ahead or, with a few
  // datagrams lost, a few. A cycle further ahead is not believed: it would
  // stamp the model with a time that the real cycles reach much later.
  // 50 cycles are five seconds at the server's usual step of 100 ms, but
  // only one second at the runner's default step of 20 ms. The limit is
  // safe at any step because a clock that really jumped (the process stood
  // still) goes on from the dropped cycle, and such a clock is followed.
  const int    MAX_CYCLES_AHEAD = 50;
  // How many far-ahead messages after the first dropped one must go on
  // from the one before (later, by at most MAX_CYCLES_AHEAD) before their
  // clock is followed. A repeat of a cycle does not go on. With two, the
  // messages of a pair of cycles T, T+1 are both dropped, and the third of
  // a run is taken.
  const int    FAR_CYCLES_GONE_ON = 2;
  // The largest magnitude of a number of a global view, a full state or a
  // player type.
  const double MAX_VALUE = 1.0e6;

  // The keys of the server_param message, in the order they are read.
  const char *const SERVER_PARAM_KEYS[] =
  {
    "goal_width", "player_size", "player_decay", "player_rand",
    "player_weight", "player_speed_max", "player_accel_max", "stamina_max",
    "stamina_inc_max", "recover_dec_thr", "recover_min", "recover_dec",
    "effort_dec_thr", "effort_min", "effort_dec", "effort_inc_thr",
    "effort_inc", "kick_rand", "ball_size", "ball_decay", "ball_rand",
    "ball_weight", "ball_speed_max", "ball_accel_max", "dash_power_rate",
    "kick_power_rate", "kickable_margin", "catch_probability",
    "catchable_area_l", "catchable_area_w", "goalie_max_moves", "maxpower",
    "minpower", "maxmoment", "minmoment", "maxneckmoment", "minneckmoment",
    "maxneckang", "minneckang", "visible_angle", "visible_distance",
    "audio_cut_dist", "quantize_step", "quantize_step_l", "ckick_margin",
    "wind_dir", "wind_force", "wind_rand", "wind_random", "inertia_moment",
    "half_time", "drop_ball_time", "port", "coach_port", "olcoach_port",
    "say_coach_cnt_max", "say_coach_msg_size", "simulator_step",
    "send_step", "recv_step", "sense_body_step", "say_msg_size",
    "clang_win_size", "clang_define_win", "clang_meta_win",
    "clang_advice_win", "clang_info_win", "clang_mess_delay",
    "clang_mess_per_cycle", "hear_max", "hear_inc", "hear_decay",
    "catch_ban_cycle", "send_vi_step", "use_offside",
    "offside_active_area_size", "forbid_kick_off_offside", "verbose",
    "offside_kick_margin", "slow_down_factor", "synch_mode", "fullstate_l",
    "fullstate_r", "pen_dist_x", "pen_max_goalie_dist_x",
    "pen_allow_mult_kicks", "tackle_dist", "tackle_back_dist",
    "tackle_width", "tackle_cycles", "tackle_power_rate", "tackle_exponent"
  };

  // The keys of the player_param message.
  const char *const PLAYER_PARAM_KEYS[] =
  {
    "player_types", "subs_max", "player_speed_max_delta_min",
    "player_speed_max_delta_max", "stamina_inc_max_delta_factor",
    "player_decay_delta_min", "player_decay_delta_max",
    "inertia_moment_delta_factor", "dash_power_rate_delta_min",
    "dash_power_rate_delta_max", "player_size_delta_factor",
    "kickable_margin_delta_min", "kickable_margin_delta_max",
    "kick_rand_delta_factor", "extra_stamina_delta_min",
    "extra_stamina_delta_max", "effort_max_delta_factor",
    "effort_min_delta_factor", "new_dash_power_rate_delta_min",
    "new_dash_power_rate_delta_max", "new_stamina_inc_max_delta_factor"
  };

  const int NR_SERVER_PARAM_KEYS =
    sizeof( SERVER_PARAM_KEYS ) / sizeof( SERVER_PARAM_KEYS[0] );
  const int NR_PLAYER_PARAM_KEYS =
    sizeof( PLAYER_PARAM_KEYS ) / sizeof( PLAYER_PARAM_KEYS[0] );

  // The values of a player_type message, in the order they are handed on.
  const char *const PLAYER_TYPE_KEYS[] =
  {
    "player_speed_max", "stamina_inc_max", "player_decay", "inertia_moment",
    "dash_power_rate", "player_size", "kickable_margin", "kick_rand",
    "extra_stamina", "effort_max", "effort_min"
  };
  const int NR_PLAYER_TYPE_VALUES =
    sizeof( PLAYER_TYPE_KEYS ) / sizeof( PLAYER_TYPE_KEYS[0] );

  // The setting that a server_param key sets, where the names differ.
  const char *settingName( const char *strKey )
  {
    if( std::strcmp( strKey, "olcoach_port" ) == 0 )
      return "ol_coach_port";
    if( std::strcmp( strKey, "pen_max_goalie_dist_x" ) == 0 )
      return "pen_goalie_max_dist_x";
    return strKey;
  }

  // A message as one bounded line of printable characters for the error
  // stream.
  std::string printableLine( const char *str )
  {
    return ShownText::printableLine( str );
  }

  // ---------------------------------------------------------- scanning

  // The letter at position k of a text of iLength characters; 0 past its
  // end, so a short message never shows letters of an earlier one.
  char letterAt( const char *str, std::size_t iLength, std::size_t k )
  {
    return k < iLength ? str[k] : '\0';
  }

  // The text after a head of iHead characters, or its end when the text is
  // shorter.
  char *afterHead( char *strMsg, std::size_t iHead )
  {
    return strMsg + strnlen( strMsg, iHead );
  }

  bool isNumberStart( char c )
  {
    return std::isdigit( static_cast<unsigned char>( c ) ) || c == '-' ||
           c == '.';
  }

  bool hasDigit( const char *strBegin, const char *strEnd )
  {
    for( const char *str = strBegin; str < strEnd; str++ )
      if( std::isdigit( static_cast<unsigned char>( *str ) ) )
        return true;
    return false;
  }

  // The number that begins at the cursor after blanks; false (cursor left
  // on the first other character) when none begins there.
  bool readIntHere( char **str, int *i )
  {
    if( !isNumberStart( Parse::gotoFirstNonSpace( str ) ) )
      return false;
    char *strBegin = *str;
    *i = Parse::parseFirstInt( str );
    return hasDigit( strBegin, *str );
  }

  bool readDoubleHere( char **str, double *d )
  {
    if( !isNumberStart( Parse::gotoFirstNonSpace( str ) ) )
      return false;
    char *strBegin = *str;
    *d = Parse::parseFirstDouble( str );
    // a number far beyond any the server sends (positions, speeds,
    // angles, stamina, type values) is as malformed as no number: the
    // values reckoned from it would overflow
    return hasDigit( strBegin, *str ) && std::isfinite( *d ) &&
           std::fabs( *d ) <= MAX_VALUE;
  }

  // The cursor just after the first "(key " in str, or null.
  char *findKey( char *str, const char *strKey )
  {
    char strPattern[MAX_KEY_LENGTH + 4];
    const int iLength = std::snprintf( strPattern, sizeof( strPattern ),
                                       "(%s ", strKey );
    if( iLength <= 0 || iLength >= static_cast<int>( sizeof( strPattern ) ) )
      return nullptr;
    char *strFound = std::strstr( str, strPattern );
    return strFound != nullptr ? strFound + iLength : nullptr;
  }

  // The first letter of the word after the current one.
  char *nextWord( char *str )
  {
    Parse::gotoFirstSpaceOrClosingBracket( &str );
    Parse::gotoFirstNonSpace( &str );
    return str;
  }

  // With the cursor inside an entry (its own opening bracket passed): the
  // cursor after the bracket that closes the entry; false at the end of
  // the text.
  bool skipToEntryEnd( char **str )
  {
    int iDepth = 1;
    for( ; **str != '\0'; ( *str )++ )
    {
      if( **str == '(' )
        iDepth++;
      else if( **str == ')' && --iDepth == 0 )
      {
        ( *str )++;
        return true;
      }
    }
    return false;
  }

  // The name of an entry "((name) ..." at the cursor; the cursor ends after
  // the name's closing bracket. False for a cut or malformed entry. An
  // unknown name is counted in badNames.
  bool readEntryName( char **str, const char *strTeamName, ObjectT *o,
                      ShownText::OneLineOfFaults *badNames )
  {
    if( **str != '(' || ( *str )[1] != '(' )
      return false;
    ( *str )++;
    bool bGoalie = false;
    *o = SoccerTypes::getObjectFromStr( str, &bGoalie, strTeamName,
                                        badNames );
    if( **str != ')' )
      return false;
    ( *str )++;
    return true;
  }

  // ------------------------------------------------- global information

  // One exact record of a global view or a full state.
  struct GlobalRecord
  {
    ObjectT     o        = OBJECT_ILLEGAL;
    VecPosition pos      = VecPosition( 0, 0 );
    VecPosition vel      = VecPosition( UnknownDoubleValue, UnknownDoubleValue );
    double      dBody    = UnknownDoubleValue;
    double      dNeck    = UnknownDoubleValue;
    double      dStamina = UnknownDoubleValue;
    double      dEffort  = UnknownDoubleValue;
  };

  // Up to n numbers of an entry, as long as it goes on; the others stay as
  // they are. False when a value is not a number.
  bool readEntryValues( char **str, double *dValues, int n, int *iRead )
  {
    *iRead = 0;
    while( *iRead < n && Parse::gotoFirstNonSpace( str ) != ')' &&
           **str != '(' && **str != '\0' )
    {
      if( !readDoubleHere( str, &dValues[*iRead] ) )
        return false;
      ( *iRead )++;
    }
    return true;
  }

  // One entry "((name) x y [vx vy [body neck]] ...)" of a see_global.
  bool readSeeGlobalEntry( char **str, const char *strTeamName,
                           GlobalRecord *record,
                           ShownText::OneLineOfFaults *badNames )
  {
    if( !readEntryName( str, strTeamName, &record->o, badNames ) )
      return false;
    double d[6] = { UnknownDoubleValue, UnknownDoubleValue,
                    UnknownDoubleValue, UnknownDoubleValue,
                    UnknownDoubleValue, UnknownDoubleValue };
    int iRead = 0;
    if( !readEntryValues( str, d, 6, &iRead ) || iRead < 2 )
      return false;
    record->pos   = VecPosition( d[0], d[1] );
    record->vel   = VecPosition( d[2], d[3] );
    record->dBody = d[4];
    record->dNeck = d[5];
    return skipToEntryEnd( str );
  }

  // One player entry "((p l 3 [goalie]) x y vx vy body neck (stamina s e
  // r) ...)" of a full state.
  bool readFullStatePlayer( char **str, const char *strSide,
                            GlobalRecord *record,
                            ShownText::OneLineOfFaults *badNames )
  {
    if( !readEntryName( str, strSide, &record->o, badNames ) )
      return false;
    double d[6];
    int    iRead = 0;
    if( !readEntryValues( str, d, 6, &iRead ) || iRead < 6 )
      return false;
    record->pos   = VecPosition( d[0], d[1] );
    record->vel   = VecPosition( d[2], d[3] );
    record->dBody = d[4];
    record->dNeck = d[5];

    if( Parse::gotoFirstNonSpace( str ) != '(' ||
        std::strncmp( *str, "(stamina ", 9 ) != 0 )
      return false;
    *str += 9;
    double dRecovery = 0;
    if( !readDoubleHere( str, &record->dStamina ) ||
        !readDoubleHere( str, &record->dEffort ) ||
        !readDoubleHere( str, &dRecovery ) ||
        Parse::gotoFirstNonSpace( str ) != ')' )
      return false;
    ( *str )++;
    return skipToEntryEnd( str );
  }

  // The values of a full state, read before any is used.
  struct FullState
  {
    PlayModeT    pm    = PM_ILLEGAL;
    ViewQualityT vq    = VQ_ILLEGAL;
    ViewAngleT   va    = VA_ILLEGAL;
    int          iCounts[NR_FULLSTATE_COUNTS] = { };
    int          iArmMovable = 0;
    int          iArmExpires = 0;
    int          iPointToCount = 0;
    GlobalRecord ball;
    GlobalRecord players[MAX_RECORDS];
    int          iPlayers = 0;
  };

  // The counts of the full state's count entry, by command.
  const CommandT FULLSTATE_COUNT_COMMANDS[NR_FULLSTATE_COUNTS] =
  {
    CMD_KICK, CMD_DASH, CMD_TURN, CMD_CATCH, CMD_MOVE, CMD_TURNNECK,
    CMD_CHANGEVIEW, CMD_SAY
  };

  bool readFullStateModes( char *strMsg, FullState *fs )
  {
    char *str = findKey( strMsg, "pmode" );
    if( str == nullptr )
      return false;
    Log.log( 4, "fullstate parse ref: %s", str );
    fs->pm = SoccerTypes::getPlayModeFromRefereeMessage(
               SoccerTypes::getRefereeMessageFromStr( str ) );

    str = findKey( strMsg, "vmode" );
    if( str == nullptr )
      return false;
    Log.log( 4, "fullstate parse qua: %s", str );
    fs->vq = SoccerTypes::getViewQualityFromStr( str );
    str = nextWord( str );
    Log.log( 4, "fullstate parse ang: %s", str );
    fs->va = SoccerTypes::getViewAngleFromStr( str );
    return true;
  }

  bool readFullStateCounts( char *strMsg, FullState *fs )
  {
    char *str = findKey( strMsg, "count" );
    if( str == nullptr )
      return false;
    Log.log( 4, "fullstate parse count: %s", str );
    for( int i = 0; i < NR_FULLSTATE_COUNTS; i++ )
      if( !readIntHere( &str, &fs->iCounts[i] ) )
        return false;

    char *strArm = findKey( strMsg, "arm" );
    if( strArm == nullptr )
      return false;
    char  *strMovable = findKey( strArm, "movable" );
    char  *strExpires = findKey( strArm, "expires" );
    char  *strTarget  = findKey( strArm, "target" );
    char  *strCount   = findKey( strArm, "count" );
    double dTarget    = 0;
    return strMovable != nullptr && strExpires != nullptr &&
           strTarget != nullptr && strCount != nullptr &&
           readIntHere( &strMovable, &fs->iArmMovable ) &&
           readIntHere( &strExpires, &fs->iArmExpires ) &&
           readDoubleHere( &strTarget, &dTarget ) &&
           readDoubleHere( &strTarget, &dTarget ) &&
           readIntHere( &strCount, &fs->iPointToCount );
  }

  // The ball entry and the player entries that follow it; their unknown
  // names are counted in badNames.
  bool readFullStateObjects( char *strMsg, const char *strSide,
                             FullState *fs,
                             ShownText::OneLineOfFaults *badNames )
  {
    char *str = std::strstr( strMsg, "((b)" );
    if( str == nullptr )
      return false;
    Log.log( 4, "fullstate parse ball: %s", str );
    str += 4;
    double d[4];
    for( double &dValue : d )
      if( !readDoubleHere( &str, &dValue ) )
        return false;
    fs->ball.o   = OBJECT_BALL;
    fs->ball.pos = VecPosition( d[0], d[1] );
    fs->ball.vel = VecPosition( d[2], d[3] );
    if( !skipToEntryEnd( &str ) )
      return false;

    for( ;; )
    {
      const char c = Parse::gotoFirstNonSpace( &str );
      if( c == ')' )
        return true;
      if( c != '(' || fs->iPlayers >= MAX_RECORDS )
        return false;
      Log.log( 4, "fullstate parse object: %s", str );
      if( !readFullStatePlayer( &str, strSide, &fs->players[fs->iPlayers],
                                badNames ) )
        return false;
      fs->iPlayers++;
    }
  }

  // The full state as the agent's own side sees it.
  void mirrorForRightSide( FullState *fs )
  {
    fs->ball.pos = -fs->ball.pos;
    fs->ball.vel = -fs->ball.vel;
    for( int i = 0; i < fs->iPlayers; i++ )
    {
      GlobalRecord &player = fs->players[i];
      player.pos   = -player.pos;
      player.vel   = -player.vel;
      player.dBody = VecPosition::normalizeAngle( player.dBody + 180.0 );
    }
  }

  int microsecondsOfStep( const ServerSettings *ss )
  {
    const long long llStep = static_cast<long long>( ss->getSimulatorStep( ) )
                             * 1000;
    if( llStep > INT_MAX )
      return INT_MAX;
    return llStep > 0 ? static_cast<int>( llStep ) : 0;
  }

  // One line for a message that is refused: what is wrong, and the
  // message as one bounded line of printable characters.
  void reportBadMessage( const char *strMethod, const char *strWhat,
                         const char *strMsg )
  {
    std::cerr << "(SenseHandler::" << strMethod << ") " << strWhat << ": "
              << printableLine( strMsg ) << std::endl;
  }
}

// ========================================================== construction

SenseHandler::SenseHandler( Connection *c, WorldModel *wm, ServerSettings *ss,
                            PlayerSettings *ps ) :
  WM( wm ),
  SS( ss ),
  PS( ps ),
  connection( c ),
  iTimeSignal( 0 ),
  iTriCounter( 0 ),
  m_iSeeCounter( 0 ),
  iSimStep( 0 ),
  itv( ),
  m_iReconnectNumber( -1 ),
  m_iCycleFarAhead( -1 ),
  m_iCyclesGoneOn( 0 ),
  m_bStopListening( false )
#ifdef KVO_COACH
  ,
  tLastSenseTime( ),
  tLastSeeTime( ),
  dSeeArriveFraction( -2.0 ),
  dExtendWaitSeeFraction( -1.0 )
#endif
{
  iSimStep    = microsecondsOfStep( SS );
  iTimeSignal = static_cast<int>( iSimStep * 0.85 );

  // A receive interrupted by the alarm is restarted.
  struct sigaction sigact;
  std::memset( &sigact, 0, sizeof( sigact ) );
  sigact.sa_handler = sigalarmHandler;
  sigemptyset( &sigact.sa_mask );
  sigact.sa_flags = SA_RESTART;
  sigaction( SIGALRM, &sigact, nullptr );

  std::memset( &itv, 0, sizeof( itv ) );
  chooseServerRules( false );
}

SenseHandler::~SenseHandler( )
{
  cancelTimeSignal( );
}

void *sense_callback( void *threadarg )
{
  SenseHandler *sense = static_cast<SenseHandler *>( threadarg );
  Log.log( 1, "Starting to listen for server messages" );
  if( sense != nullptr )
    sense->handleMessagesFromServer( );
  return nullptr;
}

void SenseHandler::handleMessagesFromServer( )
{
  char strBuf[WorldModel::MAX_MSG];
  while( !m_bStopListening.load( ) )
  {
    strBuf[0] = '\0';
    if( connection->receiveMessage( strBuf, WorldModel::MAX_MSG ) == -1 )
    {
      std::cerr << "(SenseHandler::handleMessagesFromServer) receive error;"
                << " stopped listening" << std::endl;
      return;
    }
    if( m_bStopListening.load( ) )
      return;
    if( strBuf[0] != '\0' )
      analyzeMessage( strBuf );
  }
}

void SenseHandler::stopListening( )
{
  m_bStopListening.store( true );
  if( connection != nullptr )
    connection->stopReceiving( );
}

void SenseHandler::setReconnectNumber( int iNr )
{
  m_iReconnectNumber = iNr;
}

int SenseHandler::getTimeSignal( ) const
{
  return iTimeSignal;
}

int SenseHandler::getTriCounter( ) const
{
  return iTriCounter;
}

// ============================================================= dispatch

bool SenseHandler::analyzeMessage( char *strMsg )
{
  if( strMsg == nullptr )
    return false;
  Log.log( 1, "%s", strMsg );

  const std::size_t iLength = strnlen( strMsg, WorldModel::MAX_MSG );
  auto letter = [&]( std::size_t k ) { return letterAt( strMsg, iLength, k ); };

  switch( letter( 1 ) )
  {
    case 'c':
      if( letter( 2 ) == 'h' )
        return analyzeChangePlayerTypeMessage( strMsg );
      return false;
    case 'e':
      std::cerr << "(" << WM->getCurrentCycle( ) << ","
                << WM->getPlayerNumber( ) << ") " << printableLine( strMsg )
                << std::endl;
      if( std::strncmp( strMsg, "(error no_such_team)", 20 ) == 0 )
        WM->setInitRefused( true );
      if( !WM->isInitAnswered( ) )
        WM->noteAdmissionError( );
      return false;
    case 'f':
      return analyzeFullStateMessage( strMsg );
    case 'h':
      return analyzeHearMessage( strMsg );
    case 'i':
      return analyzeInitMessage( strMsg );
    case 'o':
#ifdef KVO_COACH
      // the coach's replies are told apart by their whole word
      if( std::strncmp( strMsg, "(ok change_player_type ", 23 ) == 0 )
        return analyzeChangePlayerTypeMessage( strMsg );
      if( std::strncmp( strMsg, "(ok check_ball ", 15 ) == 0 )
        return analyzeCheckBall( strMsg );
      return false;
#else
      if( iLength > 14 && letter( 4 ) == 'c' && letter( 10 ) == 'b' )
        analyzeCheckBall( strMsg );
      return true;
#endif
    case 'p':
      if( letter( 8 ) == 't' )
        return analyzePlayerTypeMessage( strMsg );
      return analyzePlayerParamMessage( strMsg );
    case 'r':
      return analyzeReconnectMessage( strMsg );
    case 's':
      if( letter( 3 ) == 'e' && letter( 5 ) == 'g' )
        return analyzeSeeGlobalMessage( strMsg );
      if( letter( 3 ) == 'e' )
        return WM->isFullStateOn( ) ? false : analyzeSeeMessage( strMsg );
      if( letter( 3 ) == 'n' )
      {
        const bool bReturn = analyzeSenseMessage( strMsg );
        if( bReturn && WM->isFullStateOn( ) )
        {
          // With full state on the main thread parses nothing; the body
          // sense is parsed here.
          WM->takeReceivedMessages( );
          WM->updateAfterSenseMessage( );
        }
        return bReturn;
      }
      if( letter( 3 ) == 'r' )
        return analyzeServerParamMessage( strMsg );
      return false;
    case 't':
      Log.logWithTime( 2, " incoming think message" );
      WM->processRecvThink( true );
      return false;
    default:
      std::cerr << "(" << WM->getCurrentTime( ) << ", "
                << WM->getPlayerNumber( ) << ") (SenseHandler::analyzeMessage) "
                << "ignored message: " << printableLine( strMsg ) << std::endl;
      return false;
  }
}

// ========================================================== see, sense

bool SenseHandler::dropFarAheadCycle( int iTime, const char *strMethod,
                                      const char *strMsg )
{
  const int iLast = WM->getCurrentTime( ).getTime( );
  // (no cycle known yet: a player that starts late or reconnects may
  // begin at any cycle)
  if( iLast < 0 || iTime - iLast <= MAX_CYCLES_AHEAD )
  {
    forgetFarAheadCycles( );
    return false;
  }
  // A clock that really jumped (the process stood still while datagrams
  // were lost) goes on from the dropped cycle; a repeat of the dropped
  // cycle does not, nor does it end the run.
  const bool bRun = m_iCycleFarAhead >= 0 && iTime >= m_iCycleFarAhead &&
                    iTime - m_iCycleFarAhead <= MAX_CYCLES_AHEAD;
  if( !bRun )
    m_iCyclesGoneOn = 0;
  else if( iTime > m_iCycleFarAhead )
    m_iCyclesGoneOn++;
  m_iCycleFarAhead = iTime;
  if( m_iCyclesGoneOn >= FAR_CYCLES_GONE_ON )
  {
    forgetFarAheadCycles( );
    return false;
  }
  reportBadMessage( strMethod, "cycle far ahead of the last one", strMsg );
  return true;
}

void SenseHandler::forgetFarAheadCycles( )
{
  m_iCycleFarAhead = -1;
  m_iCyclesGoneOn  = 0;
}

bool SenseHandler::isBallNearForLog( ) const
{
  const double dBall = WM->getRelativeDistance( OBJECT_BALL );
  return dBall >= 0 && dBall < SS->getVisibleDistance( );
}

double SenseHandler::viewFrequencyForAlarm( ) const
{
  return WM->getAgentViewFrequency( );
}

bool SenseHandler::analyzeSeeMessage( char *strMsg )
{
#ifdef KVO_COACH
  setSeeArriveFraction( arrivalTime( ) );
#endif
  WM->storeSeeMessage( strMsg );
  Log.logWithTime( 2, " %s", strMsg );
  if( isBallNearForLog( ) )
    Log.logWithTime( 560, "%s", strMsg );

  char *str   = afterHead( strMsg, 4 );  // "(see"
  int   iTime = 0;
  if( !readIntHere( &str, &iTime ) )
  {
    reportBadMessage( "analyzeSeeMessage", "see without a cycle", strMsg );
    return false;
  }

  const Time timeSense = WM->getTimeLastRecvSenseMessage( );
  if( iTime != timeSense.getTime( ) )
  {
    std::cerr << "(SenseHandler:analyzeSeeMessage) see and different time as "
              << "sense:" << timeSense.getTime( ) << " vs. " << iTime
              << std::endl;
    return false;
  }

  const Time timeLastSee = WM->getTimeLastRecvSeeMessage( );
  m_iSeeCounter = ( timeLastSee == timeSense ) ? m_iSeeCounter + 1 : 1;
  if( m_iSeeCounter > 1 )
  {
#ifdef KVO_COACH
    Log.log( 691, "second see message in cycle; do nothing " );
#else
    Log.logWithTime( 4, "second see message in cycle; do nothing " );
#endif
    return true;
  }

  // Keeps the send timing in step with the visual messages.
  const double dFreq  = viewFrequencyForAlarm( );
  const int    iSteps = timeSense - timeLastSee;
  if( ( dFreq == 1.0 && iSteps == 2 ) || ( dFreq == 2.0 && iSteps == 3 ) )
    iTriCounter = 1;

  WM->setTimeLastSeeMessage( timeSense );
  return true;
}

bool SenseHandler::analyzeSenseMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
  char *str   = afterHead( strMsg, 11 );  // "(sense_body"
  int   iTime = 0;
  if( !readIntHere( &str, &iTime ) || iTime < 0 || iTime > MAX_CYCLE )
  {
    reportBadMessage( "analyzeSenseMessage", "sense_body without a cycle",
                      strMsg );
    return false;
  }
  if( dropFarAheadCycle( iTime, "analyzeSenseMessage", strMsg ) )
    return false;

#ifdef KVO_COACH
  // the coach chooses its view from the arrival of the last see
  setSenseArrivalTime( arrivalTime( ) );
  setSynChangeViewCommand( );
#endif
  if( !SS->getSynchMode( ) )
    setTimeSignal( );

  WM->storeSenseMessage( strMsg );
  if( isBallNearForLog( ) )
    Log.logWithTime( 560, "%s", strMsg );

  const Time timeCurrent = WM->getCurrentTime( );
  Time       timeNew     = timeCurrent;
  timeNew.updateTime( iTime );
#ifdef KVO_COACH
  constexpr int iLevelMissed = 691;
#else
  constexpr int iLevelMissed = 1;
#endif
  if( timeNew - timeCurrent > 1 )
    Log.log( iLevelMissed, "Missed a sense!!" );

  Log.logWithTime( 2, "\n\nSENSE (%d, %d)", timeNew.getTime( ),
                   timeNew.getTimeStopped( ) );
  Log.restartTimer( );

  iSimStep    = microsecondsOfStep( SS );
  iTimeSignal = static_cast<int>( iSimStep * 0.85 );
  Log.log( 2, " alarm after %d", iTimeSignal );

  WM->setTimeLastSenseMessage( timeNew );
  return true;
}

// ===================================================== init, reconnect

bool SenseHandler::setOwnPlayer( int iNr )
{
  WM->setAgentObjectType( static_cast<ObjectT>( OBJECT_TEAMMATE_1 + iNr - 1 ) );
  return WM->setPlayerNumber( iNr );
}

// The agent sends no init or reconnect once one of them is answered, so a
// later reply that would give it another side or number answers none of
// its messages: it is ignored with one line. A second reply to an init
// that went out again names the same side and number and is taken.
bool SenseHandler::isReplyToNoAdmission( SideT side, int iNr,
                                         const char *strMethod,
                                         const char *strMsg ) const
{
  if( !WM->isInitAnswered( ) ||
      ( side == WM->getSide( ) && iNr == WM->getPlayerNumber( ) ) )
    return false;
  reportBadMessage( strMethod,
                    "reply to no init or reconnect of the admitted agent; "
                    "its side and number stay",
                    strMsg );
  return true;
}

bool SenseHandler::analyzeInitMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
#ifdef KVO_COACH
  // The trainer's answer "(init ok)" names no side.
  if( std::strncmp( strMsg, "(init ok)", 9 ) == 0 )
  {
    WM->setInitAnswered( );
    return true;
  }
#endif
  const SideT side = SoccerTypes::getSideFromStr( afterHead( strMsg, 6 ) );
  if( side == SIDE_ILLEGAL )
  {
    reportBadMessage( "analyzeInitMessage", "no side", strMsg );
    return false;
  }

  char      *strRest = afterHead( strMsg, 7 );  // "(init l"
  char      *str     = strRest;
  int        iNr     = 0;
  const bool bNumber = readIntHere( &str, &iNr );
  if( bNumber )
    strRest = str;
  else
    iNr = 0;  // the coach's reply carries no number
  if( iNr < 0 || iNr > WorldModel::MAX_TEAMMATES )
  {
    reportBadMessage( "analyzeInitMessage", "player number out of range",
                      strMsg );
    return false;
  }
#ifndef KVO_COACH
  // Numbers 1 .. 11 admit a player; number 0 and the coach's
  // "(init <side> ok)" do not, and the init goes on waiting for its reply.
  if( iNr == 0 )
  {
    reportBadMessage( "analyzeInitMessage",
                      bNumber ? "player number out of range"
                              : "init reply without a number",
                      strMsg );
    return false;
  }
#endif
  if( isReplyToNoAdmission( side, iNr, "analyzeInitMessage", strMsg ) )
    return false;

  WM->setSide( side );
  if( iNr != 0 )
  {
    setOwnPlayer( iNr );
    Parse::gotoFirstNonSpace( &strRest );
    WM->setPlayMode( SoccerTypes::getPlayModeFromStr( strRest ) );
  }
  else
  {
    // "(init <side> ok)" admits the coach; any other text is reported.
    WM->setPlayerNumber( 0 );
    Parse::gotoFirstNonSpace( &strRest );
    if( std::strncmp( strRest, "ok)", 3 ) != 0 )
      reportBadMessage( "analyzeInitMessage", "init reply without a number",
                        strMsg );
  }
  WM->setInitAnswered( );
  return true;
}

// The reply "(reconnect <side> <play mode>)"; the number is the one the
// reconnect asked for.
bool SenseHandler::analyzeReconnectMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
  const SideT side = SoccerTypes::getSideFromStr( afterHead( strMsg, 11 ) );
  if( side == SIDE_ILLEGAL )
  {
    reportBadMessage( "analyzeReconnectMessage", "no side", strMsg );
    return false;
  }

  int iNr = m_iReconnectNumber;
  if( iNr < 1 || iNr > WorldModel::MAX_TEAMMATES )
    iNr = WM->getPlayerNumber( );
  if( isReplyToNoAdmission( side, iNr, "analyzeReconnectMessage", strMsg ) )
    return false;
  WM->setSide( side );
  if( iNr >= 1 && iNr <= WorldModel::MAX_TEAMMATES )
    setOwnPlayer( iNr );
  else
    reportBadMessage( "analyzeReconnectMessage",
                      "reconnected without a known player number", strMsg );

  char *strMode = nextWord( afterHead( strMsg, 11 ) );
  WM->setPlayMode( SoccerTypes::getPlayModeFromStr( strMode ) );
  WM->setInitAnswered( );
  return true;
}

// ================================================================= hear

bool SenseHandler::analyzeHearMessage( char *strMsg )
{
  std::memset( WM->strLastHearMessage, 0, WorldModel::MAX_MSG );
  std::memcpy( WM->strLastHearMessage, strMsg,
               strnlen( strMsg, WorldModel::MAX_MSG - 1 ) );

  char *str   = afterHead( strMsg, 5 );  // "(hear"
  int   iTime = 0;
  // The trainer of the current server hears "(hear referee T MODE)".
  if( std::strncmp( str, " referee ", 9 ) == 0 )
  {
    char *strTime = str + 9;
    char *strAtTime = strTime;
    if( readIntHere( &strTime, &iTime ) && iTime >= 0 && iTime <= MAX_CYCLE )
      return analyzeRefereeMessage( iTime, strAtTime );
  }
  if( !readIntHere( &str, &iTime ) || iTime < 0 || iTime > MAX_CYCLE )
  {
    reportBadMessage( "analyzeHearMessage", "hear without a cycle", strMsg );
    return false;
  }

  switch( Parse::gotoFirstNonSpace( &str ) )
  {
    case 'r':
      return analyzeRefereeMessage( iTime, str );
    case 'o':
      return analyzeCoachMessage( strMsg );
    case 's':
      return false;  // the agent's own say
    default:
      Log.logWithTime( 600, "incoming hear: %s", strMsg );
      return analyzePlayerMessage( iTime, str );
  }
}

bool SenseHandler::analyzeRefereeMessage( int iTime, char *strReferee )
{
  Log.log( 999, "%s", WM->strLastHearMessage );
  const Time time( iTime, 0 );
  WM->setTimeLastRefereeMessage( time );

  char *strText = nextWord( strReferee );
  const RefereeMessageT rm = SoccerTypes::getRefereeMessageFromStr( strText );
  const char *strRm = SoccerTypes::getRefereeMessageStr( rm );
  Log.logWithTime( 2, " referee message: %s %s", WM->strLastHearMessage,
                   strRm != nullptr ? strRm : "" );
  const PlayModeT pm = SoccerTypes::getPlayModeFromRefereeMessage( rm );
  if( pm != PM_ILLEGAL )
    WM->setPlayMode( pm );

  switch( rm )
  {
    case REFC_GOAL_LEFT:
    case REFC_GOAL_RIGHT:
      if( ( rm == REFC_GOAL_LEFT ) == ( WM->getSide( ) == SIDE_LEFT ) )
        WM->addOneToGoalDiff( );
      else
        WM->subtractOneFromGoalDiff( );
      WM->processSeeGlobalInfo( OBJECT_BALL, time, VecPosition( 0, 0 ),
                                VecPosition( 0, 0 ), UnknownDoubleValue,
                                UnknownDoubleValue );
      break;
    case REFC_GOALIE_CATCH_BALL_LEFT:
    case REFC_GOALIE_CATCH_BALL_RIGHT:
      WM->processCatchedBall( rm, time );
      break;
    case REFC_DROP_BALL:
      WM->noteDropBall( );
      break;
    case REFC_PENALTY_MISS_LEFT:
    case REFC_PENALTY_MISS_RIGHT:
    case REFC_PENALTY_SCORE_LEFT:
    case REFC_PENALTY_SCORE_RIGHT:
      WM->setPlayMode( PM_FROZEN );
      break;
    case REFC_PENALTY_ONFIELD_LEFT:
      WM->setSidePenalty( SIDE_LEFT );
      break;
    case REFC_PENALTY_ONFIELD_RIGHT:
      WM->setSidePenalty( SIDE_RIGHT );
      break;
    default:
      break;
  }
  return true;
}

bool SenseHandler::analyzeCoachMessage( char *strMsg )
{
  Log.log( 605, "received coach messages: %s", strMsg );
  return true;
}

// strMsg: "<direction> our|opp <number> "<text>")"
bool SenseHandler::analyzePlayerMessage( int iTime, char *strMsg )
{
#ifdef KVO_COACH
  if( WM->getPlayerNumber( ) == 0 )
    return analyzePlayerMessageOfCoach( iTime, strMsg );
#endif
  if( WM->getPlayerNumber( ) == 0 )
    return false;
  Parse::gotoFirstNonSpace( &strMsg );
  if( strnlen( strMsg, 2 ) < 2 || strMsg[0] == 'o' )
    return false;

  char       *str     = nextWord( strMsg );  // "our" or "opp"
  char       *strTeam = str;
  const char  cEnd    = Parse::gotoFirstSpaceOrClosingBracket( &str );
  if( str - strTeam < 2 || strTeam[1] == 'p' || cEnd != ' ' )
    return false;

  int iSender = 0;
  if( !readIntHere( &str, &iSender ) || iSender < 1 ||
      iSender > WorldModel::MAX_TEAMMATES )
  {
    reportBadMessage( "analyzePlayerMessage", "no sender number", strMsg );
    return false;
  }
  if( Parse::gotoFirstOccurenceOf( '"', &str ) >= 0 )
    str++;  // the opening quote of the text

  if( strnlen( str, 4 ) < 4 )
  {
    Log.log( 600, "communication string too small" );
    return false;
  }
  const int iCycle = str[0] - 'a';
  if( iCycle < 0 || iCycle > 9 )
  {
    Log.log( 600, "communication cycle nr out of bounds: %d", iCycle );
    return false;
  }
  int iDiff = iTime % 10 - iCycle;
  if( iDiff < 0 )
    iDiff += 10;
  if( iDiff >= 3 )
  {
    Log.log( 600, "communication string too old time %d mod %d diff %d",
             iTime, iTime % 10, iDiff );
    return false;
  }
  Log.log( 600, "process comm msg, diff %d time %d, %s", iDiff,
           iTime - iDiff, str );
  return WM->storeReceivedPlayerMessage( iSender, str, iTime - iDiff );
}

// ===================================================== other messages

// "(ok check_ball <cycle> <ball status>)"
bool SenseHandler::analyzeCheckBall( char *strMsg )
{
  char *str   = afterHead( strMsg, 14 );  // "(ok check_ball"
  int   iTime = 0;
  if( !readIntHere( &str, &iTime ) || iTime < 0 || iTime > MAX_CYCLE )
  {
    reportBadMessage( "analyzeCheckBall", "no cycle", strMsg );
    return false;
  }
  WM->setTimeCheckBall( Time( iTime, 0 ) );
  Parse::gotoFirstNonSpace( &str );
  WM->setCheckBallStatus( SoccerTypes::getBallStatusFromStr( str ) );
  return true;
}

// "(change_player_type <number>)" for an opponent,
// "(change_player_type <number> <type>)" for a teammate.
bool SenseHandler::analyzeChangePlayerTypeMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
  char *strHead = strMsg;
#ifdef KVO_COACH
  // the acknowledgement of the coach's own change: "(ok change_player_type"
  if( std::strncmp( strMsg, "(ok ", 4 ) == 0 )
    strHead = strMsg + 3;
#endif
  char *str = afterHead( strHead, 19 );  // "(change_player_type"
  int   iNr = 0;
  if( !readIntHere( &str, &iNr ) || iNr < 1 ||
      iNr > WorldModel::MAX_TEAMMATES )
  {
    reportBadMessage( "analyzeChangePlayerTypeMessage",
                      "player number out of range", strMsg );
    return false;
  }

  if( Parse::gotoFirstNonSpace( &str ) == ')' )
    return WM->setSubstitutedOpp(
             static_cast<ObjectT>( OBJECT_OPPONENT_1 + iNr - 1 ) );

  int iType = 0;
  if( !readIntHere( &str, &iType ) || iType < 0 ||
      iType >= WM->getNrHeteroPlayerTypes( ) )
  {
    reportBadMessage( "analyzeChangePlayerTypeMessage",
                      "player type out of range", strMsg );
    return false;
  }
  const ObjectT obj = static_cast<ObjectT>( OBJECT_TEAMMATE_1 + iNr - 1 );
  Log.log( 605, "change player from message %d -> %d", obj, iType );
  WM->setHeteroPlayerType( obj, iType );
  Log.log( 605, "changed player from message %d -> %d", obj,
           WM->getHeteroPlayerType( obj ) );
  return true;
}

bool SenseHandler::analyzeServerParamMessage( char *strMsg )
{
  Log.log( 4, "%s", strMsg );
  readServerParams( SERVER_PARAM_KEYS, NR_SERVER_PARAM_KEYS, "server_param",
                    strMsg );
  SS->setMaximalKickDist( SS->getKickableMargin( ) + SS->getPlayerSize( ) +
                          SS->getBallSize( ) );
  return true;
}

bool SenseHandler::analyzePlayerParamMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
  readServerParams( PLAYER_PARAM_KEYS, NR_PLAYER_PARAM_KEYS, "player_param",
                    strMsg );
  readPtMax( strMsg );
  chooseServerRules( findKey( strMsg, "pt_max" ) != nullptr ||
                     SS->getPlayerTypes( ) >=
                       ServerRules::CURRENT_PLAYER_TYPES );
  return true;
}

void SenseHandler::chooseServerRules( bool bServerIsCurrent )
{
  const int iSetting = PS != nullptr ? PS->getCurrentServer( ) : -1;
  SS->setServerRules( ServerRules::choose( iSetting, bServerIsCurrent ) );
}

// "pt_max" is announced only by servers that limit the players of one type;
// without it the limit stays as it is.
bool SenseHandler::readPtMax( char *strMsg )
{
  char *str = findKey( strMsg, "pt_max" );
  if( str == nullptr )
    return false;
  int iPtMax = 0;
  if( !readIntHere( &str, &iPtMax ) || iPtMax < 1 )
  {
    reportBadMessage( "analyzePlayerParamMessage", "pt_max", strMsg );
    return false;
  }
  return SS->setPtMax( iPtMax );
}

void SenseHandler::readServerParams( const char *const strKeys[], int iKeys,
                                     const char *strHead, char *strMsg )
{
  SS->beginFaults( );
  // The values the message holds come first: many keys missing (as from an
  // older server) must not hide a faulty value.
  for( const bool bHeld : { true, false } )
    for( int i = 0; i < iKeys; i++ )
      if( ( findKey( strMsg, strKeys[i] ) != nullptr ) == bHeld &&
          !readServerParam( strKeys[i], strMsg ) )
        SS->countFault( );
  SS->endFaults( std::string( "(SenseHandler::readServerParam) " ) + strHead,
                 "faults" );
}

bool SenseHandler::readServerParam( const char *strParam, char *strMsg )
{
  // The key with its opening bracket: "port" must not match "coach_port".
  const char *str = findKey( strMsg, strParam );
  if( str == nullptr )
  {
    SS->errorStream( ) << "(SenseHandler::readServerParam) "
                       << WM->getPlayerNumber( ) << "  error finding "
                       << strParam << std::endl;
    return false;
  }

  int iLength = 0;
  while( iLength < MAX_VALUE_LENGTH && str[iLength] != '\0' &&
         str[iLength] != ')' )
    iLength++;
  if( iLength == 0 || str[iLength] != ')' )
  {
    SS->errorStream( ) << "(SenseHandler::readServerParam) error reading "
                       << strParam << std::endl;
    return false;
  }
  char strValue[MAX_VALUE_LENGTH + 1];
  std::memcpy( strValue, str, static_cast<std::size_t>( iLength ) );
  strValue[iLength] = '\0';
  return SS->setValue( settingName( strParam ), strValue );
}

// "(player_type (id <n>) (player_speed_max <v>) ...)"
bool SenseHandler::analyzePlayerTypeMessage( char *strMsg )
{
  Log.log( 999, "%s", strMsg );
  char *str = afterHead( strMsg, 12 );  // "(player_type"
  Parse::gotoFirstNonSpace( &str );
  if( std::strncmp( str, "(id ", 4 ) == 0 )
    str += 4;
  int iId = 0;
  if( !readIntHere( &str, &iId ) || iId < 0 )
  {
    reportBadMessage( "analyzePlayerTypeMessage", "no type id", strMsg );
    return false;
  }

  double dValues[NR_PLAYER_TYPE_VALUES];
  for( int i = 0; i < NR_PLAYER_TYPE_VALUES; i++ )
  {
    char *strValue = findKey( strMsg, PLAYER_TYPE_KEYS[i] );
    if( strValue == nullptr || !readDoubleHere( &strValue, &dValues[i] ) )
    {
      reportBadMessage( "analyzePlayerTypeMessage", PLAYER_TYPE_KEYS[i],
                        strMsg );
      return false;
    }
  }

  if( iId >= WM->getNrHeteroPlayerTypes( ) )
  {
    // A type beyond those announced, or beyond the most the world model
    // keeps.
    Log.log( 4, "player type %d beyond the table; ignored", iId );
    return false;
  }
  return WM->processNewHeteroPlayer( iId, dValues[0], dValues[1], dValues[2],
                                     dValues[3], dValues[4], dValues[5],
                                     dValues[6], dValues[7], dValues[8],
                                     dValues[9], dValues[10] );
}

// ========================================================== global view

bool SenseHandler::analyzeSeeGlobalMessage( char *strMsg )
{
  Log.logWithTime( 2, " incoming see global message" );
  WM->storeSeeMessage( strMsg );

  char *str   = afterHead( strMsg, 11 );  // "(see_global"
  int   iTime = 0;
  if( !readIntHere( &str, &iTime ) || iTime < 0 || iTime > MAX_CYCLE )
  {
    reportBadMessage( "analyzeSeeGlobalMessage", "no cycle", strMsg );
    return false;
  }
  if( dropFarAheadCycle( iTime, "analyzeSeeGlobalMessage", strMsg ) )
    return false;
  Time time = WM->getCurrentTime( );
  time.updateTime( iTime );

  // All entries are read before any is used: a cut or malformed message
  // changes nothing.
  GlobalRecord records[MAX_RECORDS];
  int iRecords = 0;
  ShownText::OneLineOfFaults badNames;
  for( ;; )
  {
    const char c = Parse::gotoFirstNonSpace( &str );
    if( c == ')' )
      break;
    GlobalRecord record;
    if( c != '(' ||
        !readSeeGlobalEntry( &str, WM->getTeamName( ), &record, &badNames ) )
    {
      reportBadMessage( "analyzeSeeGlobalMessage", "cut or malformed", strMsg );
      return false;
    }
    if( record.o == OBJECT_ILLEGAL )
    {
      Log.log( 4, "Illegal object" );
      Log.log( 4, "total messages: %s", strMsg );
      Log.log( 4, "rest of message: %s", str );
      continue;
    }
    if( iRecords >= MAX_RECORDS )
    {
      reportBadMessage( "analyzeSeeGlobalMessage", "too many objects", strMsg );
      return false;
    }
    records[iRecords++] = record;
  }

  for( int i = 0; i < iRecords; i++ )
    WM->processSeeGlobalInfo( records[i].o, time, records[i].pos,
                              records[i].vel, records[i].dBody,
                              records[i].dNeck );
  WM->setTimeLastSeeGlobalMessage( time );
  return true;
}

bool SenseHandler::analyzeFullStateMessage( char *strMsg )
{
  Log.restartTimer( );
  Log.logWithTime( 2, " incoming fullstate message" );
  Log.log( 4, " fullstate message: %s", strMsg );
  WM->storeSeeMessage( strMsg );

  char *str   = afterHead( strMsg, 10 );  // "(fullstate"
  int   iTime = 0;
  if( !readIntHere( &str, &iTime ) || iTime < 0 || iTime > MAX_CYCLE )
  {
    reportBadMessage( "analyzeFullStateMessage", "no cycle", strMsg );
    return false;
  }
  if( dropFarAheadCycle( iTime, "analyzeFullStateMessage", strMsg ) )
    return false;
  Time time = WM->getCurrentTime( );
  time.updateTime( iTime );
  Log.log( 4, "fullstate time: %d", iTime );

  // All values are read before any is used: a cut or malformed message
  // changes nothing.
  FullState fs;
  const SideT side    = WM->getSide( );
  const char *strSide = side == SIDE_LEFT ? "l" : ( side == SIDE_RIGHT ? "r" : "?" );
  ShownText::OneLineOfFaults badNames;
  if( !readFullStateModes( str, &fs ) || !readFullStateCounts( str, &fs ) ||
      !readFullStateObjects( str, strSide, &fs, &badNames ) )
  {
    reportBadMessage( "analyzeFullStateMessage", "cut or malformed", strMsg );
    return false;
  }
  if( side == SIDE_RIGHT )
    mirrorForRightSide( &fs );

  if( fs.pm != PM_ILLEGAL )
    WM->setPlayMode( fs.pm );
  for( int i = 0; i < NR_FULLSTATE_COUNTS; i++ )
    WM->setNrOfCommands( FULLSTATE_COUNT_COMMANDS[i], fs.iCounts[i] );
  WM->setNrOfCommands( CMD_POINTTO, fs.iPointToCount );

  if( WM->isBeforeKickOff( ) )
  {
    fs.ball.pos = VecPosition( 0, 0 );
    fs.ball.vel = VecPosition( 0, 0 );
  }
  Log.log( 4, "fullstate ball: %f %f %f %f", fs.ball.pos.getX( ),
           fs.ball.pos.getY( ), fs.ball.vel.getX( ), fs.ball.vel.getY( ) );
  WM->processSeeGlobalInfo( OBJECT_BALL, time, fs.ball.pos, fs.ball.vel,
                            -1, -1 );

  for( int i = 0; i < fs.iPlayers; i++ )
  {
    const GlobalRecord &player = fs.players[i];
    Log.log( 1, "fullstate obj %d: %f %f %f %f %f %f", player.o,
             player.pos.getX( ), player.pos.getY( ), player.vel.getX( ),
             player.vel.getY( ), player.dBody, player.dNeck );
    if( player.o == OBJECT_ILLEGAL )
      continue;
    if( player.o == WM->getAgentObjectType( ) )
      WM->processNewAgentInfo( fs.vq, fs.va, player.dStamina, player.dEffort,
                               -1, -1, -player.dNeck, -1, fs.iArmMovable,
                               fs.iArmExpires, VecPosition( 0, 0 ) );
    WM->processSeeGlobalInfo( player.o, time, player.pos, player.vel,
                              player.dBody, player.dNeck );
  }

  WM->setTimeLastSeeGlobalMessage( time );
  WM->setTimeLastSenseMessage( time );
  return true;
}

// ============================================================ send alarm

void SenseHandler::cancelTimeSignal( )
{
  itimerval itvOff;
  std::memset( &itvOff, 0, sizeof( itvOff ) );
  setitimer( ITIMER_REAL, &itvOff, nullptr );
}

void SenseHandler::setTimeSignal( )
{
  const double dFreq = viewFrequencyForAlarm( );
#ifdef KVO_COACH
  const double dFraction = chooseFractionOfCoach( dFreq );
#else
  double dFraction   = PS->getFractionWaitSeeEnd( );
  if( dFreq == 1.0 )
  {
    switch( iTriCounter % 3 )
    {
      case 0:
        dFraction   = PS->getFractionWaitSeeBegin( );
        iTriCounter = 0;
        break;
      case 1:
        dFraction = PS->getFractionWaitSeeEnd( );
        break;
      default:
        dFraction = PS->getFractionWaitNoSee( );
        break;
    }
  }
  else if( dFreq == 2.0 )
  {
    if( iTriCounter % 3 == 0 )
    {
      dFraction   = PS->getFractionWaitSeeEnd( );
      iTriCounter = 0;
    }
    else
      dFraction = PS->getFractionWaitNoSee( );
  }
  iTriCounter++;
#endif

  iTimeSignal = static_cast<int>( dFraction * iSimStep );
  // A zero delay would disarm the timer instead of firing it.
  const int iDelay = iTimeSignal > 0 ? iTimeSignal : 1;
  itv.it_interval.tv_sec  = 0;
  itv.it_interval.tv_usec = 0;
  itv.it_value.tv_sec     = iDelay / 1000000;
  itv.it_value.tv_usec    = iDelay % 1000000;
  setitimer( ITIMER_REAL, &itv, nullptr );
}
