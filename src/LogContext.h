#ifndef KVO_LOG_CONTEXT_H
#define KVO_LOG_CONTEXT_H

// What the loggers need to know about the game to stamp their lines and to
// name the action log file. The world model provides it; the loggers hold a
// pointer to this interface only, so they do not depend on the world model.

#include "SoccerTypes.h"

class LogContext
{
public:
  virtual ~LogContext( ) = default;

  // The current game time; it begins every log line. It is also read on the
  // send path inside the SIGALRM handler, so it must only read fields (no
  // lock, no allocation).
  virtual Time getCurrentTime( ) const = 0;

  // Own team name, uniform number and side; they name the action log file.
  virtual const char *getTeamName( ) const = 0;
  virtual int getPlayerNumber( ) const = 0;
  virtual SideT getSide( ) const = 0;
};

#endif
