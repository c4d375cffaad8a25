#ifndef KVO_COMMAND_LINE_H
#define KVO_COMMAND_LINE_H

// The command-line handling that the player and the coach share. Arguments
// come in pairs, an option and its value; an option is a dash and a letter,
// and only that letter counts ("-he..." asks for the help). Settings files
// are read when their option is reached, so a later option overrides an
// earlier one. The values that are refused (a port or a mode out of range)
// are checked by StartUpChecks.

#include <cstddef>
#include <iosfwd>
#include <string>

class LogFile;
class PlayerSettings;
class ServerSettings;

namespace CommandLine
{
  // Walks argv[1 ..] in pairs of an option and its value; the walk ends
  // at the end of the arguments or at a null argument.
  class OptionPairs
  {
  public:
    OptionPairs( int argc, char **argv );

    // Moves to the next pair (the first on the first call); false when
    // there is none.
    bool next( );

    const char *option( ) const;
    // The argument after the option; nullptr when the option is the last.
    char *value( ) const;
    bool  hasValue( ) const;
    // Whether the option asks for the help ("-he...").
    bool  isHelp( ) const;
    // Whether the argument is an option at all: a dash and a letter. An
    // argument that is not is skipped with the one after it.
    bool  isOption( ) const;
    // The letter that names the option.
    char  letter( ) const;

  private:
    int    m_iArgc;
    char **m_argv;
    int    m_iArg;   // the index of the current option in argv
  };

  // One line of the help: a blank, strUsage (the option and the type of
  // its value) padded to USAGE_WIDTH, " - ", strText and, unless strDefault
  // is empty, " (default " strDefault ")".
  const int USAGE_WIDTH = 21;
  void printOption( std::ostream &out, const char *strUsage,
                    const char *strText,
                    const std::string &strDefault = std::string( ) );

  // "Need argument for option: " and the option, on os.
  void reportMissingValue( const char *strOption, std::ostream &os );
  // "(main) Unknown command option: " and the option, on err.
  void reportUnknownOption( const char *strOption, std::ostream &err );

  // Copies strValue into strDest of iSize bytes (with the terminator);
  // false, and strDest unchanged, when it does not fit.
  bool copyValue( char *strDest, std::size_t iSize, const char *strValue );

  // Option s: reads the server settings file; one line on err when it
  // cannot be read.
  void readServerFile( ServerSettings &ss, const char *strFile,
                       std::ostream &err );
  // Option c: reads the client settings file; one line on err when it
  // cannot be read.
  void readClientFile( PlayerSettings &ps, const char *strFile,
                       std::ostream &err );

  // Options o and a: opens strFile afresh (emptied) into file, closing
  // what it had open; whether it could be opened, with one line on err that
  // names the file and what it is ("action", "draw") when it could not.
  bool openLogFile( LogFile &file, const char *strFile, std::ostream &err );

  // Option i: whether the start-up values are to be printed (a 1).
  bool   readInfo( char *strValue );
  // Option v: the protocol version, a whole number in range; false with
  // one line on err for anything else.
  bool   readVersion( const char *strValue, double *dVersion,
                      std::ostream &err );
}

#endif
