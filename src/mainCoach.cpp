// The coach program: reads the command line, builds the settings, the
// formations, the world model, the connection and the handlers, creates the
// coach (which introduces itself to the server), starts the listener and
// then runs the coach's loop (mode 0) or the console (modes 1 to 8). At the
// end the threads are stopped and joined before anything they use is
// destroyed.

#include "ActHandler.h"
#include "BasicCoach.h"
#include "CoachOptions.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "ShutdownSignals.h"
#include "StartUpChecks.h"
#include "ThreadRunner.h"
#include "WorldModel.h"
#include "heterselection.h"

#include <cstdlib>
#include <iostream>

HeteroPlayerSelection sel;

namespace
{
  const int MAX_MESSAGE_SIZE = 4096;
}

int main( int argc, char *argv[] )
{
  ShutdownSignals::block( );   // before any thread starts
  // Until the coach introduces itself, a signal ends the start-up at
  // once, whatever it is busy with.
  ShutdownSignals signals;
  signals.start( );
  ServerSettings ss;
  PlayerSettings ps;
  CoachOptions   opt;
  LogFile        fileLog( "action" );

  switch(
    readCoachOptions( argc, argv, opt, ss, ps, fileLog, std::cout, std::cerr ) )
  {
    case COACH_OPTIONS_HELP:
      return EXIT_SUCCESS;
    case COACH_OPTIONS_USAGE_ERROR:
      return EXIT_FAILURE;
    case COACH_OPTIONS_RUN:
      break;
  }
  // A formations file given on the command line has to be read; without
  // the option the coach goes on with what the default file gives.
  if( !StartUpChecks::checkTeamName( opt.strTeamName, std::cerr ) ||
      ( opt.bFormationsFile &&
        !StartUpChecks::checkReadableFile( opt.strFormations,
                                           "formations file", std::cerr ) ) )
    return EXIT_FAILURE;
  if( opt.bInfo )
    printCoachInfo( opt, std::cout );

  if( opt.bSuppliedLogFile )
    Log.setOutputFile( fileLog );
  else
    Log.setOutputStream( std::cout );
  Log.restartTimer( );

  Formations fs( opt.strFormations,
                 static_cast<FormationT>( ps.getInitialFormation( ) ), 0 );
  if( opt.bFormationsFile && !fs.isFileRead( ) )
    return EXIT_FAILURE;   // its faults are reported
  WorldModel wm( &ss, &ps, &fs );
  Log.setLogContext( &wm );
  LogDraw.setLogContext( &wm );

  Connection connection( opt.strHost, opt.iPort, MAX_MESSAGE_SIZE );
  if( !connection.isConnected( ) )
  {
    // the connection has reported why (an unknown host, no socket)
    Log.setLogContext( nullptr );
    LogDraw.setLogContext( nullptr );
    return EXIT_FAILURE;
  }
  ActHandler   act( &connection, &wm, &ss );
  SenseHandler sense( &connection, &wm, &ss, &ps );
  // The init goes out now: a signal from here on is kept until the stop
  // action below, which ends the run as the server can be told; it cuts
  // short the waits around the init at once.
  signals.holdSignal( [&act] { act.interruptWaits( ); } );
  BasicCoach   coach( &act, &wm, &ss, opt.strTeamName, opt.dVersion,
                      opt.iPort == ss.getCoachPort( ) );

  // Declared after everything they use, so that they are stopped first;
  // the signal watcher is stopped by hand below, before the coach goes.
  ThreadRunner    listener( "listener" );
  ThreadRunner    console( "console" );
  // The console reader notices the stop only after its next line, so the
  // wait for it is cut short as well.
  signals.setStopAction( [&coach, &wm, &act, &console] {
    coach.stopLoop( );
    wm.interruptWait( );
    act.interruptWaits( );
    console.interruptWait( );
  } );

  // Stopping the listener also ends the socket's receiving side, which
  // wakes a receive that waits for a server that has gone silent.
  listener.start( sense_callback, &sense, [&sense] { sense.stopListening( ); } );

  if( StartUpChecks::isConsoleMode( opt.iMode ) )
  {
    // until "q", the end of the input or a stop signal
    if( console.start( stdin_callback, &coach ) &&
        console.waitForEndOrInterrupt( ) )
      console.join( );
  }
  else if( opt.iMode == 0 )
    coach.mainLoopNormal( );
  signals.stop( );
  if( signals.getSignal( ) != 0 )
  {
    act.sendMessageDirect( "(bye)" );
    std::cout << "Shutting down coach" << std::endl;
  }
  if( coach.isUnanswered( ) )
    StartUpChecks::reportNoServer( opt.strHost, opt.iPort,
                                   coach.getInitsSent( ), "init",
                                   wm.isAdmissionErrorHeard( ), std::cerr );
  int iStatus = coach.hasGivenUpInit( ) ? EXIT_FAILURE : EXIT_SUCCESS;
  // a run stopped before the server answered its init has not coached
  if( signals.getSignal( ) != 0 && !wm.isInitAnswered( ) )
    iStatus = ShutdownSignals::exitStatusFor( signals.getSignal( ) );

  const bool bListenerEnded = listener.stop( );
  // a console reader still waiting for its input ends only with the process
  const bool bConsoleEnded =
    console.waitForEnd( ThreadRunner::CONSOLE_END_WAIT );
  SenseHandler::cancelTimeSignal( );
  connection.disconnect( );
  // the log file is complete also when a thread is left running
  Log.setOutputStream( std::cout );
  fileLog.close( );
  if( !bListenerEnded || !bConsoleEnded )
    ThreadRunner::endProcess( iStatus );

  Log.setLogContext( nullptr );
  LogDraw.setLogContext( nullptr );
  return iStatus;
}
