// The agent's construction, control loop, console and dead-ball position,
// and the command line of the player program.

// The coach's flavour of the shared library has no player.
#ifndef KVO_COACH

#include "Player.h"

#include "ActHandler.h"
#include "BoundedLine.h"
#include "CommandLine.h"
#include "Logger.h"
#include "Parse.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "StartUpChecks.h"
#include "WorldModel.h"
#include "adjuststamina.h"

#include <poll.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
// One line on the rules the player goes by where the server's messages
// do not tell them, and what chose them.
void showServerRules( const ServerSettings &ss, const PlayerSettings &ps,
                      bool bInitAnswered, std::ostream &os )
{
  os << ss.getServerRules( ).describe( ps.getCurrentServer( ), bInitAnswered )
     << std::endl;
}
}

PlayModeT Player::pmLastDeadBall         = PM_ILLEGAL;
PlayModeT Player::pmCurrentDeadBall      = PM_ILLEGAL;
int       Player::iTimeLastDeadBall      = 0;
int       Player::iTimeLastDeadBallBegin = 0;

// ==================================================== construction

Player::Player( ActHandler *act, WorldModel *wm, ServerSettings *ss,
                PlayerSettings *ps, Formations *fs, const char *strTeamName,
                double dVersion, int iReconnect ) :
  formations( fs ),
  bContLoop( true ),
  m_timeLastSay( -5, 0 ),
  m_objMarkOpp( OBJECT_ILLEGAL ),
  m_objPassOption( OBJECT_ILLEGAL ),
  m_iPenaltyNr( -1 ),
  m_actionPrev( ACT_ILLEGAL ),
  sta( nullptr ),
  m_strInit( )
{
  ACT = act;
  WM  = wm;
  SS  = ss;
  PS  = ps;
  WM->setTeamName( strTeamName != nullptr ? strTeamName : "" );
  sta = new Adjuststamina( WM, SS, PS, formations, this );

  // The players of a side start one after another, in the order of their
  // places, so that the server numbers them in that order.
  const int iIndex = formations->getPlayerInFormation( );
  if( iIndex > 0 )
    poll( nullptr, 0, iIndex * 100 );

  char strMsg[WorldModel::MAX_MSG];
  const bool bGoalie = formations->getPlayerType( ) == PT_GOALKEEPER;
  if( makeAdmissionMessage( strMsg, sizeof( strMsg ), WM->getTeamName( ),
                            dVersion, iReconnect, bGoalie ) )
  {
    if( iReconnect == -1 )
      m_strInit = strMsg;
    ACT->sendMessage( strMsg );
    m_iAdmissionsSent++;
  }
  else
    std::cerr << "(Player::Player) the admission message does not fit"
              << std::endl;
}

Player::~Player( )
{
  delete sta;
}

bool Player::makeAdmissionMessage( char *strMsg, int iSize,
                                   const char *strTeamName, double dVersion,
                                   int iReconnect, bool bGoalie )
{
  if( strMsg == nullptr || iSize <= 0 )
    return false;
  const char *strTeam = strTeamName != nullptr ? strTeamName : "";
  int iLength;
  if( iReconnect != -1 )
    iLength = snprintf( strMsg, iSize, "(reconnect %s %d)", strTeam,
                        iReconnect );
  else if( bGoalie )
    iLength = snprintf( strMsg, iSize, "(init %s (version %f) (goalie))",
                        strTeam, dVersion );
  else
    iLength = snprintf( strMsg, iSize, "(init %s (version %f))", strTeam,
                        dVersion );
  return iLength >= 0 && iLength < iSize;
}

// ==================================================== control loop

bool Player::isLoopRunning( ) const
{
  return bContLoop.load( );
}

void Player::stopLoop( )
{
  bContLoop.store( false );
}

bool Player::waitForInitReply( )
{
  const int iPollMs = 20;
  for( int iResends = 0;; iResends++ )
  {
    for( int iWaitedMs = 0; iWaitedMs < INIT_RESEND_MS && bContLoop;
         iWaitedMs += iPollMs )
    {
      if( WM->isInitAnswered( ) )
        return true;
      poll( nullptr, 0, iPollMs );
    }
    if( WM->isInitAnswered( ) )
      return true;
    if( !bContLoop || iResends >= INIT_RESENDS )
      return false;
    if( m_strInit.empty( ) )
      continue;  // a reconnect is not sent again
    if( iResends == 0 )
      InitResend::reportResending( "(Player::waitForInitReply)", std::cerr );
    ACT->sendMessageDirect( m_strInit.c_str( ) );
    m_iAdmissionsSent++;
  }
}

bool Player::isUnanswered( ) const
{
  return m_bUnanswered;
}

int Player::getAdmissionsSent( ) const
{
  return m_iAdmissionsSent;
}

bool Player::takePlaceOfOwnNumber( )
{
  const int iPlace = WM->getPlayerNumber( ) - 1;
  const int iOwn   = formations->getPlayerInFormation( );
  if( iPlace < 0 || iPlace == iOwn || !FormationTypeInfo::isPlace( iPlace ) )
    return false;
  const bool bGoalie = formations->getPlayerType( ) == PT_GOALKEEPER;
  if( bGoalie != ( formations->getPlayerType( iPlace ) == PT_GOALKEEPER ) )
  {
    std::cout << "Keeping the place of number " << iOwn + 1 << ": number "
              << iPlace + 1 << " is "
              << ( bGoalie ? "a field player's" : "the goalkeeper's" )
              << " place" << std::endl;
    return false;
  }
  if( !formations->setPlayerInFormation( iPlace ) )
    return false;
  std::cout << "Playing the place of number " << iPlace + 1
            << " (started for number " << iOwn + 1 << ")" << std::endl;
  return true;
}

void Player::mainLoop( )
{
  if( waitForInitReply( ) )
  {
    std::cout << "Admitted as player " << WM->getPlayerNumber( ) << " on the "
              << ( WM->getSide( ) == SIDE_LEFT ? "left" : "right" ) << " side"
              << std::endl;
    takePlaceOfOwnNumber( );
  }
  else
  {
    // Nobody to play with, which the start-up reports, or stopped by a
    // signal before the server answered: either way there is no game to
    // tell the rules of or to ask the other clients about.
    m_bUnanswered = bContLoop;
    bContLoop     = false;
    return;
  }
  if( !WM->waitForNewInformation( ) )
    bContLoop = false;
  showServerRules( *SS, *PS, WM->isInitAnswered( ), std::cout );

  ACT->sendMessage( "(clang (ver 8 8))" );
  m_visualSystem.init( WM, ACT, this, formations );
  Log.initLogSystem( WM );
  Log.addLogLevel( 852 );
  Log.addLogLevel( 853 );

  while( bContLoop )
  {
    Log.logWithTime( 3, "  start update_all" );
    Log.setHeader( WM->getCurrentCycle( ) );
    LogDraw.setHeader( WM->getCurrentCycle( ) );

    if( WM->updateAll( ) )
    {
      Timing timer;
      decideThisCycle( );
      Log.logWithTime( 3, "  determined action; waiting for new info" );
      sendIfSeeProcessed( );
      writeDrawRecords( );
      Log.logWithTime( 604, "time for action: %f",
                       timer.getElapsedTime( ) * 1000 );
    }
    else
    {
      Log.logWithTime( 3, "  HOLE no action determined; waiting for new info" );
      writeDrawRecords( );
    }

    // After the game the server may go on sending; nothing is left to do.
    if( WM->getPlayMode( ) == PM_TIME_OVER )
      bContLoop = false;
    else if( !WM->waitForNewInformation( ) )
      bContLoop = false;
  }

  std::cout << "Shutting down player " << WM->getPlayerNumber( ) << std::endl;
}

void Player::decideThisCycle( )
{
  const PlayModeT pm = WM->getPlayMode( );
  if( WM->isPenaltyUs( pm ) || WM->isPenaltyThem( pm ) )
    performPenalty( );
  else if( pm == PM_FROZEN )
    ACT->putCommandInQueue( turnBodyToObject( OBJECT_BALL ) );
  else
    sayStep( dispatchByRole( ) );
}

SoccerCommand Player::dispatchByRole( )
{
  switch( formations->getPlayerType( ) )
  {
    case PT_GOALKEEPER:
      return goalieMainLoop( );
    case PT_DEFENDER_CENTRAL:
    case PT_DEFENDER_SWEEPER:
    case PT_DEFENDER_WING:
      return defenderMainLoop( );
    case PT_MIDFIELDER_CENTER:
    case PT_MIDFIELDER_WING:
      return midfielderMainLoop( );
    case PT_ATTACKER_WING:
    case PT_ATTACKER:
      return attackerMainLoop( );
    default:
      return SoccerCommand( CMD_ILLEGAL );
  }
}

// Each routine puts its commands into the queue itself; the command it
// returns serves the say decision only.
SoccerCommand Player::goalieMainLoop( )
{
  return brevo5_goalie( );
}

SoccerCommand Player::defenderMainLoop( )
{
  return brevo5( );
}

SoccerCommand Player::midfielderMainLoop( )
{
  return brevo5( );
}

SoccerCommand Player::attackerMainLoop( )
{
  return brevo5( );
}

void Player::sayStep( SoccerCommand socPri )
{
  if( !shallISaySomething( socPri ) )
    return;
  m_timeLastSay = WM->getCurrentTime( );
  char strMsg[WorldModel::MAX_MSG];
  makeSayMessage( strMsg );
  if( strMsg[0] != '\0' )
    Log.log( 600, "send communication string: %s", strMsg );
  WM->setCommunicationString( strMsg );
}

void Player::sendIfSeeProcessed( )
{
  const bool bThink = SS->getSynchMode( ) && WM->getRecvThink( );
  if( WM->getCurrentTime( ) != WM->getTimeLastSeeMessage( ) && !bThink )
    return;   // the send alarm sends the queue later in the step
  Log.logWithTime( 3, "  send messages directly" );
  ACT->sendCommands( );
  Log.logWithTime( 3, "  sent messages directly" );
  if( SS->getSynchMode( ) )
  {
    WM->processRecvThink( false );
    ACT->sendMessageDirect( "(done)" );
  }
}

// The draw records are left out in the cycles that are multiples of the
// half time (in cycles); with a half time of 0 there are none to leave out.
bool Player::isDrawCycle( ) const
{
  const long lHalf = static_cast<long>( SS->getHalfTime( ) ) *
                     SS->getSimulatorStep( );
  if( lHalf == 0 )
    return true;
  return WM->getCurrentCycle( ) % lHalf != 0;
}

void Player::writeDrawRecords( )
{
  if( !isDrawCycle( ) )
    return;
  if( LogDraw.isInLogLevel( 600 ) )
    WM->logDrawInfo( 600 );
  if( LogDraw.isInLogLevel( 601 ) )
    WM->logDrawBallInfo( 601 );
  if( LogDraw.isInLogLevel( 700 ) )
    WM->logCoordInfo( 700 );
}

// =================================================== dead-ball position

VecPosition Player::getDeadBallPosition( )
{
  const VecPosition posBall  = WM->getBallPos( );
  const VecPosition posAgent = WM->getAgentGlobalPosition( );
  VecPosition pos;
  if( WM->isKickInUs( ) )
    pos = posBall + VecPosition( -1.5, 1.5 * sign( posBall.getY( ) ) );
  else if( WM->isCornerKickUs( ) )
    pos = posBall + VecPosition( 1.5, 1.5 * sign( posBall.getY( ) ) );
  else if( WM->isFreeKickUs( ) || WM->isGoalKickUs( ) ||
           WM->isOffsideThem( ) || WM->isFreeKickFaultThem( ) ||
           WM->isBackPassThem( ) )
    pos = posBall + VecPosition( -1.5, 0 );
  else
    return VecPosition( UnknownDoubleValue, UnknownDoubleValue );

  const AngDeg angBall = ( posBall - posAgent ).getDirection( );
  double dDist = 0.0;
  const ObjectT obj = WM->getClosestInSetTo( OBJECT_SET_PLAYERS,
                                             WM->getAgentObjectType( ),
                                             &dDist );
  if( obj != OBJECT_ILLEGAL && dDist < 6.0 )
  {
    const AngDeg angObj = ( WM->getGlobalPosition( obj ) - posAgent )
                            .getDirection( );
    if( std::fabs( angObj - angBall ) < 20.0 )
      pos -= VecPosition( 5.0, 0.0 );
  }
  if( std::fabs( ( pos - posAgent ).getDirection( ) - angBall ) < 20.0 )
    pos = posBall + VecPosition::getVecPositionFromPolar(
                      1.0, VecPosition::normalizeAngle( angBall - 90.0 ) );
  return pos;
}

// ============================================================= console

void *stdin_callback( void *threadarg )
{
  Log.log( 1, "Starting to listen for user input" );
  Player *player = static_cast<Player *>( threadarg );
  if( player != nullptr )
    player->handleStdin( );
  return nullptr;
}

void Player::handleStdin( )
{
  handleInput( std::cin, std::cout );
}

void Player::handleInput( std::istream &in, std::ostream &out )
{
  char        strBuf[MAX_CONSOLE_LINE + 1];
  std::string strLine;
  while( bContLoop )
  {
    // A longer line is cut: no more of it than the bound is ever held.
    const LineReadT read = readBoundedLine( in, strLine, MAX_CONSOLE_LINE );
    if( read == LINE_END )
      break;
    // The end of line is not part of the command.
    std::strncpy( strBuf, strLine.c_str( ), MAX_CONSOLE_LINE );
    strBuf[MAX_CONSOLE_LINE] = '\0';
    const std::size_t n = std::strlen( strBuf );
    if( n > 0 && strBuf[n - 1] == '\r' )
      strBuf[n - 1] = '\0';
    out << "after fgets: " << strBuf << "\n";
    out.flush( );
    executeStringCommand( strBuf, out );
    // The rest of a cut line is dropped, not taken for further commands;
    // on input whose line never ends (a device of zeros) a stop is still
    // seen between the pieces.
    if( read == LINE_TOO_LONG )
      while( bContLoop && !skipLineRest( in, MAX_CONSOLE_LINE ) )
      {
      }
  }
}

bool Player::executeStringCommand( char *str )
{
  return executeStringCommand( str, std::cout );
}

namespace
{
// The text after the first blank of str and any blanks that follow it;
// the end of str when it holds no blank.
char *afterFirstBlank( char *str )
{
  char *p = std::strchr( str, ' ' );
  if( p == nullptr )
    return str + std::strlen( str );
  while( *p == ' ' )
    ++p;
  return p;
}

// The word at the start of str, cut at the next blank, into strWord.
void copyWord( const char *str, char *strWord, std::size_t iSize )
{
  std::size_t i = 0;
  while( str[i] != '\0' && str[i] != ' ' && i + 1 < iSize )
  {
    strWord[i] = str[i];
    ++i;
  }
  strWord[i] = '\0';
}

// The point "x y" at the cursor *strRest, which is moved past it.
VecPosition readConsolePosition( char **strRest )
{
  const double dX = Parse::parseFirstDouble( strRest );
  const double dY = Parse::parseFirstDouble( strRest );
  return VecPosition( dX, dY );
}

// "d(ash) power [ times ]": the dash, sent times times (at least once).
SoccerCommand makeConsoleDash( char **strRest )
{
  const double dPower = Parse::parseFirstDouble( strRest );
  const int    iTimes = Parse::parseFirstInt( strRest );
  SoccerCommand soc;
  soc.makeCommand( CMD_DASH, dPower );
  soc.iTimes = iTimes > 0 ? iTimes : 1;
  return soc;
}

// "k(ick) power angle".
SoccerCommand makeConsoleKick( char **strRest )
{
  const double dPower = Parse::parseFirstDouble( strRest );
  const double dAngle = Parse::parseFirstDouble( strRest );
  SoccerCommand soc;
  soc.makeCommand( CMD_KICK, dPower, dAngle );
  return soc;
}

// "v(iewmode) narrow | normal | wide low | high": the two words behind the
// command's name in str.
SoccerCommand makeConsoleChangeView( char *str )
{
  char strWidth[16];
  char strQuality[16];
  char *strAfterWidth = afterFirstBlank( str );
  copyWord( strAfterWidth, strWidth, sizeof( strWidth ) );
  copyWord( afterFirstBlank( strAfterWidth ), strQuality,
            sizeof( strQuality ) );
  SoccerCommand soc;
  soc.makeCommand( CMD_CHANGEVIEW,
                   SoccerTypes::getViewAngleFromStr( strWidth ),
                   SoccerTypes::getViewQualityFromStr( strQuality ) );
  return soc;
}

// "o(pponents in cone) width dist": the number of opponents in the cone
// from the agent along its neck.
void showOpponentsInCone( const WorldModel &wm, char **strRest,
                          std::ostream &out )
{
  const double dWidth = Parse::parseFirstDouble( strRest );
  const double dDist  = Parse::parseFirstDouble( strRest );
  const VecPosition posAgent = wm.getAgentGlobalPosition( );
  const VecPosition posEnd = posAgent +
    VecPosition::getVecPositionFromPolar( dDist,
                                          wm.getAgentGlobalNeckAngle( ) );
  out << wm.getNrInSetInCone( OBJECT_SET_OPPONENTS, dWidth, posAgent, posEnd )
      << " opponents\n";
}

// "p(redict cycles to) x y": the cycles the agent needs to get there.
void showCyclesToPoint( const WorldModel &wm, char **strRest,
                        std::ostream &out )
{
  const VecPosition pos = readConsolePosition( strRest );
  out << wm.predictNrCyclesToPoint( wm.getAgentObjectType( ), pos )
      << " cycles\n";
}
}

bool Player::executeStringCommand( char *str, std::ostream &out )
{
  if( str == nullptr )
    return true;
  // the command's name is its first letter (two for "cs", "ka" and "ss");
  // its values follow
  SoccerCommand soc;
  char *strRest = str + ( str[0] != '\0' ? 1 : 0 );
  switch( str[0] )
  {
    case 'a':
      WM->showQueuedCommands( out );
      break;
    case 'c':
      if( str[1] == 's' )
        PS->show( out, ":" );
      else
        soc.makeCommand( CMD_CATCH, Parse::parseFirstInt( &strRest ) );
      break;
    case 'd':
      soc = makeConsoleDash( &strRest );
      break;
    case 'h':
      showStringCommands( out );
      break;
    case 'k':
      if( str[1] == 'a' )
      {
        const VecPosition posTarget = readConsolePosition( &strRest );
        const double dEndSpeed = Parse::parseFirstDouble( &strRest );
        soc = kickTo( posTarget, dEndSpeed );
      }
      else
        soc = makeConsoleKick( &strRest );
      break;
    case 'm':
    {
      const VecPosition pos = readConsolePosition( &strRest );
      soc.makeCommand( CMD_MOVE, pos.getX( ), pos.getY( ) );
      break;
    }
    case 'n':
      soc.makeCommand( CMD_TURNNECK, Parse::parseFirstDouble( &strRest ) );
      break;
    case 'o':
      showOpponentsInCone( *WM, &strRest, out );
      break;
    case 'p':
      showCyclesToPoint( *WM, &strRest, out );
      break;
    case 'q':
      bContLoop = false;
      break;
    case 's':
      if( str[1] == 's' )
        SS->show( out, ":" );
      else
        soc.makeCommand( CMD_SAY, afterFirstBlank( str ) );
      break;
    case 't':
      soc.makeCommand( CMD_TURN, Parse::parseFirstDouble( &strRest ) );
      break;
    case 'v':
      soc = makeConsoleChangeView( str );
      break;
    case 'w':
      WM->show( out );
      break;
    default:
      // anything else goes to the server as it stands
      ACT->sendMessage( str );
      return true;
  }
  if( soc.commandType != CMD_ILLEGAL )
    ACT->putCommandInQueue( soc );
  out.flush( );
  return true;
}

void Player::showStringCommands( std::ostream &out )
{
  out << "Basic commands:" << "\n"
      << " a(ctions)" << "\n"
      << " c(atch) direction" << "\n"
      << " cs(lientsettings" << "\n"
      << " d(ash) power [ times ]" << "\n"
      << " de(bug) nr_cycles" << "\n"
      << " g(oto) x y" << "\n"
      << " h(elp)" << "\n"
      << " i(ntercept) x y" << "\n"
      << " k(ick) power angle" << "\n"
      << " ka x y endspeed " << "\n"
      << " m(ove) x y" << "\n"
      << " n(eck) angle" << "\n"
      << " o(pponents in cone) width dist" << "\n"
      << " p(redict cycles to) x y" << "\n"
      << " q(uit)" << "\n"
      << " s(ay) message" << "\n"
      << " ss(erversettings)" << "\n"
      << " t(urn) angle" << "\n"
      << " v(iewmode) narrow | normal | wide low | high" << "\n"
      << " w(orldmodel)" << "\n";
}

// ==================================================== the command line

PlayerStartValues::PlayerStartValues( int iDefaultPort ) :
  iPort( iDefaultPort ),
  dVersion( 9.3 ),
  iMode( 0 ),
  iNr( 2 ),
  iReconnect( -1 ),
  bInfo( false ),
  bActionLogFile( false ),
  bDrawLogFile( false ),
  bFormationsFile( false )
{
  std::strcpy( strTeamName, "KVO" );
  std::strcpy( strHost, "localhost" );
  std::strcpy( strFormations, "formations.conf" );
}

void printOptions( std::ostream &out, const PlayerStartValues &defaults )
{
  using CommandLine::printOption;
  out << "Command options:" << "\n";
  printOption( out, "a file",
               "write drawing log info to file (screen is default)" );
  printOption( out, "c(lientconf) file", "use file as client conf file" );
  printOption( out, "d(rawloglevel) int[..int]",
               "level(s) of drawing debug info" );
  printOption( out, "f(ormations) file", "file with formation info",
               defaults.strFormations );
  printOption( out, "he(lp)", "print this information" );
  printOption( out, "h(ost) hostname", "host to connect with",
               defaults.strHost );
  printOption( out, "i(nfo) 0/1", "print variables used to start",
               defaults.bInfo ? "1" : "0" );
  printOption( out, "l(oglevel) int[..int]", "level of debug info" );
  printOption( out, "m(ode) int", "which mode to start up with",
               std::to_string( defaults.iMode ) );
  printOption( out, "n(umber) int", "player number in formation",
               std::to_string( defaults.iNr ) );
  printOption( out, "o(utput) file", "write log info to (screen is default)" );
  printOption( out, "p(ort) int", "port number to connect with",
               std::to_string( defaults.iPort ) );
  printOption( out, "r(econnect) int", "reconnect as player nr",
               std::to_string( defaults.iReconnect ) +
                 ( defaults.iReconnect == -1 ? ": none" : "" ) );
  printOption( out, "s(erverconf) file", "use file as server conf file" );
  printOption( out, "t(eamname) name", "name of your team",
               defaults.strTeamName );
  out.flush( );
}

namespace
{
// Reads the digits at *p into a number (capped far above any log level)
// and moves *p past them.
int readLevel( const char **p )
{
  long lValue = 0;
  while( std::isdigit( static_cast<unsigned char>( **p ) ) )
  {
    if( lValue < INT_MAX / 10 )
      lValue = lValue * 10 + ( **p - '0' );
    ++( *p );
  }
  return static_cast<int>( lValue );
}

bool isDigitChar( char c )
{
  return std::isdigit( static_cast<unsigned char>( c ) ) != 0;
}

// Copies strValue into strDest of iSize bytes; false (and one error line)
// when it does not fit.
bool copyValue( char *strDest, std::size_t iSize, const char *strValue,
                const char *strOption, std::ostream &err )
{
  if( CommandLine::copyValue( strDest, iSize, strValue ) )
    return true;
  err << "(main) value of option " << strOption << " is longer than "
      << iSize - 1 << " characters" << std::endl;
  return false;
}

// Options o and a: opens the log file; one error line that names it when
// it cannot be opened (the option counts as given).
void openLogFile( LogFile &file, const char *strFile, std::ostream &err )
{
  CommandLine::openLogFile( file, strFile, err );
}

// Where the options of the player's command line go.
struct CommandLineTargets
{
  PlayerStartValues &values;
  ServerSettings    &ss;
  PlayerSettings    &ps;
  Logger            &logAction;
  Logger            &logDraw;
  LogFile           &fileAction;
  LogFile           &fileDraw;
  std::ostream      &err;
};

// What reading one option leads to.
enum OptionResultT
{
  OPTION_READ,     // go on with the next option
  OPTION_HELP,     // the help is asked for
  OPTION_REFUSED   // a usage error, reported on err
};

// Reads one option (a dash and its letter, strOption) and its value into
// the targets.
OptionResultT readOption( const char *strOption, char *strValue,
                          CommandLineTargets &t )
{
  PlayerStartValues &values = t.values;
  switch( strOption[1] )
  {
    case '?':
      return OPTION_HELP;
    case 'a':
      openLogFile( t.fileDraw, strValue, t.err );
      values.bDrawLogFile = true;
      break;
    case 'c':
      CommandLine::readClientFile( t.ps, strValue, t.err );
      break;
    case 'd':
      addLogLevels( t.logDraw, strValue );
      break;
    case 'f':
      if( !copyValue( values.strFormations, sizeof( values.strFormations ),
                      strValue, strOption, t.err ) )
        return OPTION_REFUSED;
      values.bFormationsFile = true;
      break;
    case 'h':
      if( !copyValue( values.strHost, sizeof( values.strHost ), strValue,
                      strOption, t.err ) )
        return OPTION_REFUSED;
      break;
    case 'i':
      values.bInfo = CommandLine::readInfo( strValue );
      break;
    case 'l':
      addLogLevels( t.logAction, strValue );
      break;
    case 'm':
      if( !StartUpChecks::readMode( strValue, &values.iMode, t.err ) )
        return OPTION_REFUSED;
      break;
    case 'n':
      // a value that is not wholly a number is no number in the formation
      // (0), which the start-up check refuses, naming the value given
      if( !StartUpChecks::readWholeNumber( strValue, INT_MIN, INT_MAX,
                                           &values.iNr ) )
        values.iNr = 0;
      values.strNrGiven = strValue;
      break;
    case 'o':
      openLogFile( t.fileAction, strValue, t.err );
      values.bActionLogFile = true;
      break;
    case 'p':
      if( !StartUpChecks::readPort( strValue, &values.iPort, t.err ) )
        return OPTION_REFUSED;
      break;
    case 'r':
      if( !StartUpChecks::readReconnect( strValue, &values.iReconnect, t.err ) )
        return OPTION_REFUSED;
      break;
    case 's':
      CommandLine::readServerFile( t.ss, strValue, t.err );
      break;
    case 't':
      if( !copyValue( values.strTeamName, sizeof( values.strTeamName ),
                      strValue, strOption, t.err ) )
        return OPTION_REFUSED;
      break;
    case 'v':
      if( !CommandLine::readVersion( strValue, &values.dVersion, t.err ) )
        return OPTION_REFUSED;
      break;
    default:
      CommandLine::reportUnknownOption( strOption, t.err );
      break;
  }
  return OPTION_READ;
}
}

void addLogLevels( Logger &log, const char *strList )
{
  if( strList == nullptr )
    return;
  const char *p = strList;
  for( ;; )
  {
    while( *p != '\0' && !isDigitChar( *p ) )
      ++p;
    if( *p == '\0' )
      return;
    const int iMin = readLevel( &p );
    if( iMin == 0 )
      return;
    if( *p != '-' && *p != '.' )
    {
      log.addLogLevel( iMin );
      continue;
    }
    while( *p == '-' || *p == '.' )
      ++p;
    const int iMax = isDigitChar( *p ) ? readLevel( &p ) : 0;
    if( iMax == 0 )
    {
      log.addLogLevel( iMin );
      if( isDigitChar( p[-1] ) )
        return;   // the 0 ends the list
      continue;
    }
    log.addLogRange( iMin, iMax );
  }
}

CommandLineResultT readCommandLine( int argc, char **argv,
                                    PlayerStartValues &values,
                                    ServerSettings &ss, PlayerSettings &ps,
                                    Logger &logAction, Logger &logDraw,
                                    LogFile &fileAction, LogFile &fileDraw,
                                    std::ostream &out, std::ostream &err )
{
  const PlayerStartValues defaults = values;   // for the help
  CommandLineTargets       targets{ values,  ss,         ps,       logAction,
                              logDraw, fileAction, fileDraw, err };
  CommandLine::OptionPairs args( argc, argv );
  while( args.next( ) )
  {
    // The help is given even as the last argument, without a value.
    if( args.isHelp( ) )
    {
      printOptions( out, defaults );
      return CL_EXIT_OK;
    }
    if( !args.hasValue( ) )
    {
      CommandLine::reportMissingValue( args.option( ), err );
      return CL_EXIT_ERROR;
    }
    if( !args.isOption( ) )
      continue;   // it and the argument after it are skipped

    switch( readOption( args.option( ), args.value( ), targets ) )
    {
      case OPTION_READ:
        break;
      case OPTION_HELP:
        printOptions( out, defaults );
        return CL_EXIT_OK;
      case OPTION_REFUSED:
        return CL_EXIT_ERROR;
    }
  }
  return CL_START;
}

bool checkStartValues( const PlayerStartValues &values,
                       const PlayerSettings &ps, std::ostream &err )
{
  if( values.iNr < 1 || values.iNr > FormationTypeInfo::MAX_PLACES )
  {
    // a value that reads as no number in range is named as it was given
    const std::size_t MAX_SHOWN = 40;
    const std::string strGiven =
      values.strNrGiven.size( ) > MAX_SHOWN
        ? values.strNrGiven.substr( 0, MAX_SHOWN ) + "..."
        : values.strNrGiven;
    err << "(main) number in formation "
        << ( strGiven.empty( ) ? std::to_string( values.iNr ) : strGiven )
        << " is not a whole number from 1 to "
        << FormationTypeInfo::MAX_PLACES << std::endl;
    return false;
  }
  const int iFormation = ps.getInitialFormation( );
  if( iFormation < FT_INITIAL || iFormation >= MAX_FORMATION_TYPES )
  {
    err << "(main) initial_formation " << iFormation
        << " is not between " << FT_INITIAL << " and "
        << MAX_FORMATION_TYPES - 1 << std::endl;
    return false;
  }
  return true;
}

void printStartValues( const PlayerStartValues &values, std::ostream &out )
{
  out << "team         : " << values.strTeamName << "\n"
      << "port         : " << values.iPort << "\n"
      << "host         : " << values.strHost << "\n"
      << "version      : " << values.dVersion << "\n"
      << "mode         : " << values.iMode << "\n"
      << "playernr     : " << values.iNr << "\n"
      << "reconnect    : " << values.iReconnect << "\n";
}

#endif  // KVO_COACH
