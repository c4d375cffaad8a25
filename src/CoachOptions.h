#ifndef KVO_COACH_OPTIONS_H
#define KVO_COACH_OPTIONS_H

// The coach's command line. Arguments come in pairs, an option and its
// value; an option is a dash and a letter, and only that letter counts
// ("-he..." asks for the help). Settings files are read when their option
// is reached, so a later option overrides an earlier one.

#include "LogFile.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"

#include <iosfwd>

struct CoachOptions
{
  static constexpr int MAX_TEAM_NAME = 64;   // with the terminator
  static constexpr int MAX_HOST_NAME = 128;  // with the terminator
  static constexpr int MAX_FILE_NAME = 128;  // with the terminator

  char   strTeamName[MAX_TEAM_NAME]   = "Zorel_Marvesk";
  char   strHost[MAX_HOST_NAME]       = "localhost";
  int    iPort                        = 6002;
  int    iMinLogLevel                 = 0;
  int    iMaxLogLevel                 = 0;
  char   strFormations[MAX_FILE_NAME] = "coach-formations.conf";
  double dVersion                     = 9.3;
  int    iMode                        = 0;
  bool   bInfo                        = false;
  bool   bSuppliedLogFile             = false;
  bool   bFormationsFile              = false;  // option f: must be read
};

// What the start-up does after the command line was read.
enum CoachOptionsResultT
{
  COACH_OPTIONS_RUN,        // start the coach
  COACH_OPTIONS_HELP,       // the help was printed: end with status 0
  COACH_OPTIONS_USAGE_ERROR // a usage error was reported: end non-zero
};

// Reads argv[1 ..] into opt, the settings and the log levels of Log; the
// file of option o is opened into logFile. Messages go to out and err.
CoachOptionsResultT readCoachOptions( int argc, char *argv[], CoachOptions &opt,
                                      ServerSettings &ss, PlayerSettings &ps,
                                      LogFile &logFile, std::ostream &out,
                                      std::ostream &err );

// "Command options:" and one line per listed option, with the type of its
// value and its default where it has one.
void printOptions( std::ostream &out );
// The values the coach starts with, one line each.
void printCoachInfo( const CoachOptions &opt, std::ostream &out );

#endif
