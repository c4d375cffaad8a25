// The coach's form of a heard player message:
//   (hear <cycle> (p "<team>" <number>) "<text>")
// Only the own team's messages are kept, in the world model's per-sender
// store, when their cycle letter is at most two cycles old.
//
// The coach's view synchronisation: on every body sense the view width is
// chosen from the game situation and from when the last see arrived, and
// the send alarm may wait longer for the see.

#include "SenseHandler.h"

#include "Logger.h"
#include "Parse.h"
#include "ShownText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
  // t1 - t2 in milliseconds
  double millisecondsBetween( const timeval &t1, const timeval &t2 )
  {
    // The microsecond part may be negative and still sums correctly: 12.010 s minus 11.990 s gives
    // 1000 - 980 = 20 ms.
    return ( t1.tv_sec - t2.tv_sec ) * 1000.0 +
           ( t1.tv_usec - t2.tv_usec ) / 1000.0;
  }

  // One line for a refused player message, the message shown as one
  // bounded line of printable characters.
  void reportBadCoachHear( const char *strWhat, const char *strMsg )
  {
    std::cerr << "(SenseHandler::analyzePlayerMessageOfCoach) " << strWhat
              << ": " << ShownText::printableLine( strMsg ) << std::endl;
  }
}

// Another team's message, or one without a quoted team name, is refused silently, while a bad
// sender number or a missing bracket is reported. The text goes to the store only after the sender
// and the age of its cycle letter have passed.
bool SenseHandler::analyzePlayerMessageOfCoach( int iTime, char *strMsg )
{
  char *str = strMsg;
  Parse::gotoFirstNonSpace( &str );
  if( std::strncmp( str, "(p", 2 ) != 0 )
    return false;
  str += 2;
  if( Parse::gotoFirstNonSpace( &str ) != '"' )
    return false;
  str++;

  // the whole team name, up to its closing quote
  const char       *strTeam = WM->getTeamName( );
  const std::size_t iLength = std::strlen( strTeam );
  // The closing quote is part of the comparison, so a team "Ab" does not take a message from
  // "Abc". It is read only once the whole name has matched, which keeps the index inside the
  // string.
  if( std::strncmp( str, strTeam, iLength ) != 0 || str[iLength] != '"' )
    return false;
  str += iLength + 1;

  // Demanding a digit first refuses a minus sign or a word before the number is parsed.
  if( !std::isdigit( static_cast<unsigned char>(
        Parse::gotoFirstNonSpace( &str ) ) ) )
  {
    reportBadCoachHear( "no sender number", strMsg );
    return false;
  }
  const int iSender = Parse::parseFirstInt( &str );
  if( iSender < 1 || iSender > WorldModel::MAX_TEAMMATES )
  {
    reportBadCoachHear( "sender number out of range", strMsg );
    return false;
  }
  if( Parse::gotoFirstOccurenceOf( ')', &str ) < 0 )
  {
    reportBadCoachHear( "cut message", strMsg );
    return false;
  }
  str++;
  if( Parse::gotoFirstNonSpace( &str ) == '"' )
    str++;  // the opening quote of the text

  // The first character of the text stands for the last digit of the sender's cycle, 'a' for 0 up
  // to 'j' for 9. An empty text gives a negative value and is dropped here.
  const int iCycle = str[0] - 'a';
  if( iCycle < 0 || iCycle > 9 )
  {
    Log.log( 600, "communication cycle nr out of bounds: %d", iCycle );
    return false;
  }
  // The age is counted modulo ten. At cycle 1201 the letter 'j' gives 1 - 9 = -8, hence 2, and the
  // message is kept for cycle 1199. The letter 'c' gives -1, hence 9, so a letter ahead of the
  // clock counts as too old.
  int iDiff = iTime % 10 - iCycle;
  if( iDiff < 0 )
    iDiff += 10;
  if( iDiff > 2 )
  {
    Log.log( 600, "communication string too old time %d mod %d diff %d",
             iTime, iTime % 10, iDiff );
    return false;
  }
  Log.log( 600, "process comm msg, diff %d time %d, %s", iDiff, iTime, str );
  return WM->storePlayerMessage( iSender, str, iTime - iDiff );
}

// ==================================================== view synchronisation

timeval SenseHandler::arrivalTime( )
{
  timeval t{ };
  gettimeofday( &t, nullptr );
  return t;
}

void SenseHandler::setSenseArrivalTime( timeval tSense )
{
  tLastSenseTime = tSense;
}

// The share is measured from the stored body sense time, so that time must be set first. With a
// step that is not positive the see time is still updated, but the former share stays.
void SenseHandler::setSeeArriveFraction( timeval tSee )
{
  tLastSeeTime = tSee;
  const double dDiff = millisecondsBetween( tLastSeeTime, tLastSenseTime );
  const int    iStep = SS->getSimulatorStep( );
  if( iStep <= 0 )
  {
    std::cerr << "(SenseHandler::setSeeArriveFraction) simulator step "
              << iStep << " is no divisor" << std::endl;
    return;
  }
  // A see 60 ms after the body sense in a step of 100 ms gives 0.6.
  dSeeArriveFraction = dDiff / iStep;
  Log.log( 691, "see arrive, diff(%.2f) frac.(%.2f)", dDiff,
           dSeeArriveFraction );
}

double SenseHandler::getSeeArriveFraction( ) const
{
  return dSeeArriveFraction;
}

double SenseHandler::getExtendWaitSeeFraction( ) const
{
  return dExtendWaitSeeFraction;
}

void SenseHandler::storeSynViewCommand( const SoccerCommand &soc )
{
  WM->setChangeViewCommand( soc );
}

// The share for the alarm is reset on each call, so a longer wait chosen at one body sense does
// not carry over to the next; of the three view choices only setSynNarrow sets it again.
void SenseHandler::setSynChangeViewCommand( )
{
  dExtendWaitSeeFraction = -1;
  // Without a positive see share there is no timing to work from, so any stored view command is
  // cleared and the agent's view is left as it is. The negated test also catches a value that is
  // not a number.
  if( !( dSeeArriveFraction > 0 ) )
  {
    Log.log( 691, "wait for first see" );
    storeSynViewCommand( SoccerCommand( CMD_ILLEGAL ) );
    return;
  }

  const double dConfBall = WM->getConfidence( OBJECT_BALL );
  if( WM->isBeforeKickOff( ) || dConfBall < PS->getBallConfThr( ) )
    setSynWide( );
  else if( WM->isDeadBallUs( ) || WM->isDeadBallThem( ) )
    setSynNormal( );
  else
  {
    const VecPosition posAgent = WM->getAgentGlobalPosition( );
    const VecPosition posBall  = WM->getBallPos( );
    const double      dDist    = posAgent.getDistanceTo( posBall );
    // Beyond 20 the view is normal. The angle matters only for distances above 3 and up to 6;
    // nearer balls, those between 6 and 20 and those just seen go to setSynNarrow.
    if( dDist > 20 )
      setSynNormal( );
    else if( dDist > 3 && dDist <= 6 && dConfBall < 0.99 )
    {
      // a ball close by that was not seen just now: look for it by where
      // it lies relative to the body
      const AngDeg ang = std::fabs( VecPosition::normalizeAngle(
                           ( posBall - posAgent ).getDirection( ) -
                           WM->getAgentGlobalBodyAngle( ) ) );
      // The angle is normalised before its sign is dropped: a ball at -60 degrees with the body at
      // 170 differs by -230, which becomes 130 and selects the normal view.
      if( ang > 135 )
        setSynWide( );
      else if( ang > 112.5 )
        setSynNormal( );
      else
        setSynNarrow( );
    }
    else
      setSynNarrow( );
  }

  // This must follow the choice above, which has just stored the command it works from.
  WM->setAgentViewFromChangeViewCommand( );
}

// When the view is already wide, the illegal command is stored all the same, so that a command
// left from an earlier body sense is replaced.
void SenseHandler::setSynWide( )
{
  SoccerCommand soc( CMD_ILLEGAL );
  if( WM->getAgentViewAngle( ) != VA_WIDE )
  {
    soc = SoccerCommand( CMD_CHANGEVIEW, VA_WIDE, VQ_HIGH );
    Log.log( 691, "change_view to wide" );
  }
  storeSynViewCommand( soc );
}

void SenseHandler::setSynNormal( )
{
  SoccerCommand soc( CMD_ILLEGAL );
  if( WM->getAgentViewAngle( ) != VA_NORMAL )
  {
    soc = SoccerCommand( CMD_CHANGEVIEW, VA_NORMAL, VQ_HIGH );
    Log.log( 691, "changeview to normal" );
  }
  storeSynViewCommand( soc );
}

// Despite its name this may also choose the normal view, when the last see came at a moment that
// leaves enough time. It sets the alarm share on every path, which then overrides the one chosen
// by view frequency.
void SenseHandler::setSynNarrow( )
{
  // the time from the last see to this body sense
  const double     dDelay = millisecondsBetween( tLastSenseTime, tLastSeeTime );
  const ViewAngleT va     = WM->getAgentViewAngle( );
  const SoccerCommand socNarrow( CMD_CHANGEVIEW, VA_NARROW, VQ_HIGH );
  const SoccerCommand socNormal( CMD_CHANGEVIEW, VA_NORMAL, VQ_HIGH );
  SoccerCommand soc( CMD_ILLEGAL );

  dExtendWaitSeeFraction = PS->getFractionWaitSeeEnd( );
  if( dDelay > 100 || dDelay < 48 )
  {
    if( va != VA_NARROW )
      soc = socNarrow;
    Log.log( 691, "changeview to narrow, q(%.2f)", dDelay );
  }
  else
  {
    // This is the part of a step left between the see delay and the send step. For a send step of
    // 150 and a simulator step of 100, a delay of 55 gives 0.95 and the narrow view, 65 gives 0.85
    // and the normal view with the longer wait, and 80 gives 0.7 and the normal view with the
    // usual wait. The lower bound of 1 prevents a division by zero.
    const double dQ = ( SS->getSendStep( ) - dDelay ) /
                      std::max( 1, SS->getSimulatorStep( ) );
    if( dQ > 0.9 )
    {
      Log.log( 691, "see arrive too late, use narrow instead of normal(%.2f)",
               dQ );
      if( va != VA_NARROW )
        soc = socNarrow;
      Log.log( 691, "changeview to narrow, delay(%.2f), q(%.2f)", dDelay, dQ );
    }
    else
    {
      if( dQ > 0.8 )
      {
        dExtendWaitSeeFraction = 0.93;
        Log.log( 691, "should extend wait see time(%.2f)", dQ );
      }
      if( va != VA_NORMAL )
        soc = socNormal;
      Log.log( 691, "changeview to normal, delay(%.2f), q(%.2f)", dDelay, dQ );
    }
  }
  storeSynViewCommand( soc );
}

// ============================================================ send alarm

double SenseHandler::chooseFractionOfCoach( double dFreq )
{
  // This share stands for any frequency other than 1 and 2, the narrow view in the log.
  double dFraction = PS->getFractionWaitSeeEnd( );
  if( dFreq == 1.0 )
  {
    switch( iTriCounter % 3 )
    {
      case 0:
        Log.log( 691, "VA_NORMAL see will arrive first half cycle" );
        dFraction   = PS->getFractionWaitSeeBegin( );
        // Restarting at zero keeps the counter small without moving its place in the three-cycle
        // pattern.
        iTriCounter = 0;
        break;
      case 1:
        Log.log( 691, "VA_NORMAL see will arrive 2nd half of cycle" );
        dFraction = PS->getFractionWaitSeeEnd( );
        break;
      default:
        Log.log( 691, "VA_NORMAL no see will arrive" );
        dFraction = PS->getFractionWaitNoSee( );
        break;
    }
  }
  else if( dFreq == 2.0 )
  {
    if( iTriCounter % 3 == 0 )
    {
      Log.log( 691, "VA_WIDE see will arrive" );
      dFraction   = PS->getFractionWaitSeeEnd( );
      iTriCounter = 0;
    }
    else
    {
      Log.log( 691, "VA_WIDE no see will arrive" );
      dFraction = PS->getFractionWaitNoSee( );
    }
  }
  else
    Log.log( 691, "VA_NARROW see will arrive 2nd half cycle" );
  // The counter advances in every view, and before the override below, so the three-cycle pattern
  // keeps its place while another share is in use.
  iTriCounter++;

  // A share set by setSynNarrow wins even in a cycle where the counter expects no see.
  if( dExtendWaitSeeFraction > 0 )
  {
    dFraction = dExtendWaitSeeFraction;
    Log.log( 691, "use extend wait see(%.2f)", dFraction );
  }
  return dFraction;
}
