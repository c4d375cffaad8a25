#include "ActHandler.h"

#include "KvoLogger.h"
#include "Logger.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

ActHandler *ACT = nullptr;

static_assert( std::atomic<bool>::is_always_lock_free,
               "the queue flags are used inside a signal handler" );

namespace
{
  const char SAY_BEGIN[] = "(say \"";
  const char SAY_END[]   = "\")";

  // Writes a fixed text to the error stream; safe inside a signal handler.
  void writeErrorLine( const char *str )
  {
    const ssize_t iWritten = write( STDERR_FILENO, str, std::strlen( str ) );
    static_cast<void>( iWritten );
  }

  const char *textOrEmpty( const char *str )
  {
    return str != nullptr ? str : "";
  }
}

// ---------------------------------------------------------- queue guard

// Held by the main thread's queue operations. The alarm handler does not
// take it: it leaves its send pending, and the destructor performs it.
class ActHandler::QueueGuard
{
  ActHandler &m_act;

public:
  explicit QueueGuard( ActHandler &act ) : m_act( act )
  {
    // Only a handler running on another thread can hold the queue; it
    // never waits, so this wait is short.
    while( m_act.m_bQueueBusy.exchange( true ) )
      std::this_thread::yield( );
  }
  ~QueueGuard( )
  {
    m_act.m_bQueueBusy.store( false );
    m_act.runPendingSends( );
  }
  QueueGuard( const QueueGuard & ) = delete;
  QueueGuard &operator=( const QueueGuard & ) = delete;
};

// The datagram of one send and the commands that went into it.
struct ActHandler::Datagram
{
  char          str[MAX_DATAGRAM_SIZE];
  std::size_t   iLength = 0;
  SoccerCommand socSent[CMD_MAX_COMMANDS];
  int           iSent   = 0;
  bool          bPrimary = false;  // the primary command is part of it
  bool          bSay     = false;  // the say text is part of it

  Datagram( ) { str[0] = '\0'; }

  // Appends n characters of text; false (nothing appended) when they do
  // not fit.
  bool append( const char *text, std::size_t n )
  {
    if( iLength + n >= MAX_DATAGRAM_SIZE )
      return false;
    std::memcpy( str + iLength, text, n );
    iLength += n;
    str[iLength] = '\0';
    return true;
  }
  bool append( const char *text ) { return append( text, std::strlen( text ) ); }
};

// ---------------------------------------------------------- construction

ActHandler::ActHandler( Connection *c, WorldModel *wm, ServerSettings *ss ) :
  connection( c ),
  SS( ss ),
  WM( wm ),
  m_iMultipleCommands( 0 ),
  timeLastSent( -1, 0 ),
  m_bQueueBusy( false ),
  m_bSendPending( false ),
  m_bWaitsInterrupted( false )
{
  emptyQueueLocked( );
  ACT = this;
}

ActHandler::~ActHandler( )
{
  if( ACT == this )
    ACT = nullptr;
}

// ------------------------------------------------------------- the queue

bool ActHandler::putCommandInQueue( SoccerCommand soc )
{
  QueueGuard guard( *this );
  return putCommandInQueueLocked( soc );
}

bool ActHandler::putCommandInQueueLocked( SoccerCommand soc )
{
  if( soc.commandType == CMD_ILLEGAL )
    return false;

  if( SoccerTypes::isPrimaryCommand( soc.commandType ) )
  {
    m_queueOneCycleCommand = soc;
    writeCommandText( m_queueOneCycleCommand, m_strOneCycleCommand, true );
    return true;
  }

  bool bReplaced = false;
  for( int i = 0; i < m_iMultipleCommands; i++ )
    if( m_queueMultipleCommands[i].commandType == soc.commandType )
    {
      m_queueMultipleCommands[i] = soc;
      writeCommandText( m_queueMultipleCommands[i], m_strMultipleCommands[i],
                        false );
      bReplaced = true;
    }
  if( bReplaced )
    return true;

  if( m_iMultipleCommands >= MAX_SECONDARY_COMMANDS )
  {
    std::cerr << "(ActHandler::putCommandInQueue) too many commands"
              << std::endl;
    return false;
  }
  const int i = m_iMultipleCommands++;
  m_queueMultipleCommands[i] = soc;
  writeCommandText( m_queueMultipleCommands[i], m_strMultipleCommands[i],
                    false );
  return true;
}

// The command's text is written when it is put, on the caller's thread,
// so that the send (possibly inside the alarm handler) only copies it.
bool ActHandler::writeCommandText( SoccerCommand &soc, char *strCommand,
                                   bool bPrimary )
{
  if( soc.getCommandString( strCommand, SS ) && strCommand[0] != '\0' )
    return true;

  strCommand[0] = '\0';
  std::cerr << WM->getCurrentCycle( ) << ", " << WM->getPlayerNumber( ) << " ";
  if( bPrimary )
    std::cerr << "Acthandler::failed to create primary command string";
  else
    std::cerr << "Acthandler::failed to create secondary command string "
              << soc.commandType;
  std::cerr << std::endl;
  return false;
}

SoccerCommand ActHandler::getPrimaryCommand( )
{
  QueueGuard guard( *this );
  return m_queueOneCycleCommand;
}

void ActHandler::emptyQueue( )
{
  QueueGuard guard( *this );
  emptyQueueLocked( );
}

void ActHandler::emptyQueueLocked( )
{
  m_queueOneCycleCommand = SoccerCommand( CMD_ILLEGAL );
  m_strOneCycleCommand[0] = '\0';
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    m_queueMultipleCommands[i] = SoccerCommand( CMD_ILLEGAL );
    m_strMultipleCommands[i][0] = '\0';
  }
  m_iMultipleCommands = 0;
}

bool ActHandler::isQueueEmpty( )
{
  QueueGuard guard( *this );
  return m_queueOneCycleCommand.commandType == CMD_ILLEGAL &&
         m_iMultipleCommands == 0;
}

// ------------------------------------------------------------- sending

bool ActHandler::sendCommands( )
{
  QueueGuard guard( *this );
  return sendQueuedCommands( );
}

void ActHandler::sendCommandsFromSignal( )
{
  // Before the server's answer to the init there is nothing to send, and
  // the listener may still be writing the number and the times that a send
  // reads: the answer's mark, read here, hands them over.
  if( !WM->isInitAnswered( ) )
    return;
  m_bSendPending.store( true );
  runPendingSends( );
}

// Performs a pending send unless someone holds the queue; that holder
// performs it when it releases the queue. The flag is raised before the
// queue is tried, so no pending send is left behind.
void ActHandler::runPendingSends( )
{
  while( m_bSendPending.load( ) && !m_bQueueBusy.exchange( true ) )
  {
    if( m_bSendPending.exchange( false ) )
      sendQueuedCommands( );
    m_bQueueBusy.store( false );
  }
}

// With the queue held. Everything here is safe inside a signal handler.
bool ActHandler::sendQueuedCommands( )
{
  const Time timeNow = WM->getCurrentTime( );
  if( timeNow == timeLastSent )
  {
    Log.logFromSignal( LOG_ACTHANDLER, " already sent message; don't send" );
    return false;
  }
  if( !WM->isQueuedActionPerformed( ) &&
      m_queueOneCycleCommand.commandType != CMD_CATCH &&
      !WM->isFullStateOn( ) )
  {
    Log.logFromSignal( LOG_ACTHANDLER,
                       " previous message not processed yet; don't send" );
    return false;
  }

  Datagram datagram;
  collectDatagram( datagram );
  if( datagram.iLength == 0 )
  {
    Log.logFromSignal( LOG_ACTHANDLER, " no action in queue??" );
    return false;
  }
  if( !connection->sendMessage( datagram.str ) )
  {
    // Not recorded as sent: the queue and the say text stay for the next
    // attempt.
    Log.logFromSignal( LOG_ACTHANDLER, " failed to send queued action: %s",
                       datagram.str );
    writeErrorLine( "(ActHandler::sendCommands) failed to send the queued "
                    "commands\n" );
    return false;
  }

  timeLastSent = timeNow;
  Log.logFromSignal( 2, " send queued action to server: %s", datagram.str );
  WM->processQueuedCommands( datagram.socSent, datagram.iSent );
  if( datagram.bSay )
    WM->setCommunicationString( "" );
  clearSentCommands( );
  return true;
}

// The primary command, the secondary commands in queue order and the say
// text. Only commands whose text is in the datagram count as sent.
void ActHandler::collectDatagram( Datagram &datagram ) const
{
  if( m_queueOneCycleCommand.commandType != CMD_ILLEGAL &&
      m_strOneCycleCommand[0] != '\0' )
    datagram.bPrimary = datagram.append( m_strOneCycleCommand );
  if( !datagram.bPrimary )
    Log.logFromSignal( LOG_ACTHANDLER, " no primary action in queue" );

  for( int i = 0; i < m_iMultipleCommands; i++ )
    if( m_strMultipleCommands[i][0] != '\0' &&
        datagram.append( m_strMultipleCommands[i] ) )
      datagram.socSent[datagram.iSent++] = m_queueMultipleCommands[i];
  if( datagram.bPrimary )
    datagram.socSent[datagram.iSent++] = m_queueOneCycleCommand;

  // The say text has no terminator of its own: at most 10 characters.
  const char *strSay = WM->getCommunicationString( );
  const std::size_t iSay = strSay != nullptr
                           ? strnlen( strSay, WorldModel::MAX_SAY_MSG ) : 0;
  if( iSay > 0 &&
      datagram.iLength + sizeof( SAY_BEGIN ) + iSay + sizeof( SAY_END ) <
        MAX_DATAGRAM_SIZE )
  {
    datagram.append( SAY_BEGIN );
    datagram.append( strSay, iSay );
    datagram.append( SAY_END );
    datagram.bSay = true;
  }
}

// After a send: secondary commands live for one send, the primary for as
// many sends as its repeat count says.
void ActHandler::clearSentCommands( )
{
  for( int i = 0; i < CMD_MAX_COMMANDS; i++ )
  {
    m_queueMultipleCommands[i] = SoccerCommand( CMD_ILLEGAL );
    m_strMultipleCommands[i][0] = '\0';
  }
  m_iMultipleCommands = 0;

  m_queueOneCycleCommand.iTimes--;
  if( m_queueOneCycleCommand.iTimes <= 0 )
  {
    m_queueOneCycleCommand = SoccerCommand( CMD_ILLEGAL );
    m_strOneCycleCommand[0] = '\0';
  }
}

// -------------------------------------------------------- one-off texts

bool ActHandler::sendMessage( const char *str )
{
  emptyQueue( );
  if( !waitMilliseconds( SS->getSimulatorStep( ) ) )
    return false;
  const bool bReturn = connection->sendMessage( str );
  Log.logFromSignal( 2, " send message to server and wait: %s",
                     textOrEmpty( str ) );
  if( !bReturn )
    std::cerr << "(ActHandler::sendMessage) failed to send: "
              << textOrEmpty( str ) << std::endl;
  waitMilliseconds( SS->getSimulatorStep( ) );
  return bReturn;
}

void ActHandler::interruptWaits( )
{
  {
    const std::lock_guard<std::mutex> lock( m_waitMutex );
    m_bWaitsInterrupted = true;
  }
  m_waitCondition.notify_all( );
}

bool ActHandler::waitMilliseconds( int iMs )
{
  std::unique_lock<std::mutex> lock( m_waitMutex );
  // a steady clock, so that a change of the wall-clock time does not
  // stretch the wait; a spurious wake-up waits on to the same deadline
  const auto deadline = std::chrono::steady_clock::now( ) +
                        std::chrono::milliseconds( std::max( iMs, 0 ) );
  m_waitCondition.wait_until( lock, deadline,
                              [this] { return m_bWaitsInterrupted; } );
  return !m_bWaitsInterrupted;
}

bool ActHandler::sendMessageDirect( const char *str )
{
  const bool bReturn = connection->sendMessage( str );
  Log.logFromSignal( 2, " send message to server directly: %s",
                     textOrEmpty( str ) );
  if( !bReturn )
    std::cerr << "(ActHandler::sendMessageDirect) failed to send: "
              << textOrEmpty( str ) << std::endl;
  return bReturn;
}

bool ActHandler::sendCommand( SoccerCommand soc )
{
  char strCommand[MAX_COMMAND_STR];
  if( !soc.getCommandString( strCommand, SS ) || strCommand[0] == '\0' )
    return false;
  return sendMessage( strCommand );
}

bool ActHandler::sendCommandDirect( SoccerCommand soc )
{
  if( soc.commandType == CMD_ILLEGAL )
    return false;
  char strCommand[MAX_COMMAND_STR];
  if( !soc.getCommandString( strCommand, SS ) || strCommand[0] == '\0' )
    return false;
  return sendMessageDirect( strCommand );
}

// -------------------------------------------------------------- signal

void sigalarmHandler( int iSignal )
{
  static_cast<void>( iSignal );
  const int iSavedErrno = errno;  // the interrupted code may read it
  Log.logFromSignal( 2, "alarm handler!!" );
  ActHandler *act = ACT;
  if( act != nullptr )
    act->sendCommandsFromSignal( );
  errno = iSavedErrno;
}
