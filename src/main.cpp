// The player program: one process plays one player of the side. It reads
// the command line, builds the agent's long-lived objects in a fixed order,
// starts the listener thread and then runs the control loop (mode 0) or
// takes commands from the console (modes 1 to 8).

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "Player.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "ShutdownSignals.h"
#include "StartUpChecks.h"
#include "ThreadRunner.h"
#include "WorldModel.h"


#include <chrono>
#include <cstdlib>
#include <iostream>

namespace
{
const int MAX_MESSAGE_SIZE = 4096;
}

int main( int argc, char *argv[] )
{
  ShutdownSignals::block( );   // before any thread starts
  // Until the player introduces itself, a signal ends the start-up at
  // once, whatever it is busy with.
  ShutdownSignals   signals;
  signals.start( );
  ServerSettings    ss;
  PlayerSettings    ps;
  LogFile           fileAction( "action" );
  LogFile           fileDraw( "draw" );
  PlayerStartValues values( ss.getPort( ) );

  switch( readCommandLine( argc, argv, values, ss, ps, Log, LogDraw, fileAction,
                           fileDraw, std::cout, std::cerr ) )
  {
    case CL_EXIT_OK:
      return EXIT_SUCCESS;
    case CL_EXIT_ERROR:
      return EXIT_FAILURE;
    case CL_START:
      break;
  }
  // A formations file given on the command line has to be read; without
  // the option the start-up goes on with what the default file gives.
  if( !checkStartValues( values, ps, std::cerr ) ||
      !StartUpChecks::checkTeamName( values.strTeamName, std::cerr ) ||
      ( values.bFormationsFile &&
        !StartUpChecks::checkReadableFile( values.strFormations,
                                           "formations file", std::cerr ) ) )
    return EXIT_FAILURE;

  if( values.bInfo )
  {
    printStartValues( values, std::cout );
    Log.showLogLevels( std::cout );
    LogDraw.showLogLevels( std::cout );
  }

  if( values.bActionLogFile )
    Log.setOutputFile( fileAction );
  else
    Log.setOutputStream( std::cout );
  if( values.bDrawLogFile )
    LogDraw.setOutputFile( fileDraw );
  else
    LogDraw.setOutputStream( std::cout );
  Log.restartTimer( );

  Formations fs( values.strFormations,
                 static_cast<FormationT>( ps.getInitialFormation( ) ),
                 values.iNr - 1 );
  if( values.bFormationsFile && !fs.isFileRead( ) )
    return EXIT_FAILURE;   // its faults are reported
  WorldModel wm( &ss, &ps, &fs );
  Log.setLogContext( &wm );
  LogDraw.setLogContext( &wm );

  Connection   connection( values.strHost, values.iPort, MAX_MESSAGE_SIZE );
  if( !connection.isConnected( ) )
  {
    // the connection has reported why (an unknown host, no socket)
    Log.setLogContext( nullptr );
    LogDraw.setLogContext( nullptr );
    return EXIT_FAILURE;
  }
  ActHandler   act( &connection, &wm, &ss );
  SenseHandler sense( &connection, &wm, &ss, &ps );
  if( values.iReconnect != -1 )
    sense.setReconnectNumber( values.iReconnect );
  // The init goes out now: a signal from here on is kept until the stop
  // action below, which ends the run as the server can be told; it cuts
  // short the waits around the init at once.
  signals.holdSignal( [&act] { act.interruptWaits( ); } );
  Player       player( &act, &wm, &ss, &ps, &fs, values.strTeamName,
                       values.dVersion, values.iReconnect );

  // Declared after everything they use, so that they are stopped first;
  // the signal watcher is stopped by hand below, before the player goes.
  ThreadRunner    listener( "listener" );
  ThreadRunner    console( "console" );
  // The console reader notices the stop only after its next line, so the
  // wait for it is cut short as well.
  signals.setStopAction( [&player, &wm, &act, &console] {
    player.stopLoop( );
    wm.interruptWait( );
    act.interruptWaits( );
    console.interruptWait( );
  } );

  // Stopping the listener also ends the socket's receiving side, which
  // wakes a receive that waits for a server that has gone silent.
  listener.start( sense_callback, &sense, [&sense] { sense.stopListening( ); } );

  if( StartUpChecks::isConsoleMode( values.iMode ) )
  {
    // until "q", the end of the input or a stop signal
    if( console.start( stdin_callback, &player ) &&
        console.waitForEndOrInterrupt( ) )
      console.join( );
  }
  else if( values.iMode == 0 )
    player.mainLoop( );
  int iStatus = EXIT_SUCCESS;
  if( player.isUnanswered( ) )
  {
    StartUpChecks::reportNoServer(
      values.strHost, values.iPort, player.getAdmissionsSent( ),
      values.iReconnect != -1 ? "reconnect" : "init",
      wm.isAdmissionErrorHeard( ), std::cerr );
    iStatus = EXIT_FAILURE;
  }
  signals.stop( );
  if( signals.getSignal( ) != 0 )
  {
    act.sendMessageDirect( "(bye)" );   // the server may free the place
    // a run stopped before its admission has not played
    if( !wm.isInitAnswered( ) )
      iStatus = ShutdownSignals::exitStatusFor( signals.getSignal( ) );
  }

  const bool bListenerEnded = listener.stop( std::chrono::milliseconds( 1000 ) );
  // a console reader still waiting for its input ends only with the process
  const bool bConsoleEnded =
    console.waitForEnd( ThreadRunner::CONSOLE_END_WAIT );
  SenseHandler::cancelTimeSignal( );
  connection.disconnect( );

  // the log files are complete also when a thread is left running
  Log.setOutputStream( std::cout );
  LogDraw.setOutputStream( std::cout );
  fileAction.close( );
  fileDraw.close( );
  if( !bListenerEnded || !bConsoleEnded )
    ThreadRunner::endProcess( iStatus );

  Log.setLogContext( nullptr );
  LogDraw.setLogContext( nullptr );
  return iStatus;
}
