#ifndef KVO_START_UP_CHECKS_H
#define KVO_START_UP_CHECKS_H

// Checks of start-up values that the player and the coach share: a value
// that cannot work is refused at once with one line on the error stream,
// instead of a run that can only time out.

#include <iosfwd>

namespace StartUpChecks
{
  const int MIN_PORT = 1;
  const int MAX_PORT = 65535;
  const int MIN_MODE = 0;   // the control loop
  const int MIN_CONSOLE_MODE = 1;   // modes 1 to MAX_MODE: the console
  const int MAX_MODE = 8;

  // A whole decimal number from iMin to iMax (blanks around it allowed)
  // into *iValue; false (and *iValue unchanged) for anything else.
  bool readWholeNumber( const char *strValue, int iMin, int iMax, int *iValue );

  // A whole decimal number (an optional sign, digits with an optional
  // point, an optional exponent; blanks around it allowed) from dMin to
  // dMax into *dValue; false (and *dValue unchanged) for anything else,
  // "nan", "inf" and hexadecimal numbers among them.
  bool readWholeDouble( const char *strValue, double dMin, double dMax,
                        double *dValue );

  // The protocol versions a client can ask a server for.
  const double MIN_VERSION = 1.0;
  const double MAX_VERSION = 100.0;
  // The value of the version option; false with one line on err.
  bool readVersion( const char *strValue, double *dVersion, std::ostream &err );

  // The value of the reconnect option: a player number from 1 to 11, or
  // -1 for none; false with one line on err.
  const int MAX_PLAYER_NUMBER = 11;
  bool readReconnect( const char *strValue, int *iReconnect, std::ostream &err );

  // The value of the port option; false with one line on err.
  bool readPort( const char *strValue, int *iPort, std::ostream &err );
  // The value of the mode option; false with one line on err.
  bool readMode( const char *strValue, int *iMode, std::ostream &err );
  // Whether a program started in iMode takes its commands from the console
  // (standard input) instead of running its control loop.
  bool isConsoleMode( int iMode );

  // Why strFile, which exists, cannot be read as a file of lines: "is a
  // directory" or "is not a regular file" (a device, a FIFO, a socket,
  // which can block the reader or never end); none (a null pointer) for a
  // regular file and for a name that names nothing, which the caller's
  // open reports.
  const char *whyNotRegularFile( const char *strFile );

  // True when strFile names a regular file that can be read; else false
  // with one line on err that names strWhat, the file and the reason.
  bool checkReadableFile( const char *strFile, const char *strWhat,
                          std::ostream &err );

  // The longest team name the server reads.
  const int MAX_TEAM_NAME = 15;

  // Whether the server reads strName as a team name: 1 to MAX_TEAM_NAME
  // characters, each a lower-case letter or an ASCII sign from '+' to '_'
  // (digits, upper-case letters, '-', '.' and '_' among them; no blank,
  // parenthesis or quote, which would change the init it is sent in).
  bool isServerTeamName( const char *strName );
  // The same; false with one line on err that names the value given.
  bool checkTeamName( const char *strName, std::ostream &err );

  // The one line of a run that was not admitted: where it looked, after
  // how many admission messages (strWhat: "init" or "reconnect") it gave
  // up, and whether a server answered them, with errors only (bRefused), or
  // none did.
  void reportNoServer( const char *strHost, int iPort, int iSent,
                       const char *strWhat, bool bRefused, std::ostream &err );
}

#endif
