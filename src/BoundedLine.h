#ifndef BOUNDED_LINE_H
#define BOUNDED_LINE_H

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

// What reading one line of a text file with a bound gave.
enum LineReadT
{
  LINE_END,       // the end of the file: no line
  LINE_WHOLE,     // a whole line of at most the bound
  LINE_TOO_LONG   // the line goes on past the bound; its rest is unread
};

// Reads the next line, without its end of line, into strLine, but never
// more than iMax characters of it: a line that never ends (a file of
// zeros, say) costs no more memory than one that fits. The settings and
// the formations readers and the player's console share it.
LineReadT readBoundedLine( std::istream &in, std::string &strLine,
                           std::size_t iMax );

// Reads on in the rest of a line that readBoundedLine found too long, but
// never more than iMax characters of it at one call: true when the line
// (with its end of line) or the input came to an end, false when the line
// goes on. A reader that must stay able to stop, on input whose line never
// ends, checks between the calls whether it is to stop.
bool skipLineRest( std::istream &in, std::size_t iMax );

// A console's loop: reads line after line of in while keepOn() holds and
// hands each to handle, without its end of line (a "\r" before it is
// dropped too) and cut to iMax characters. Of a longer line the rest is
// dropped, read in pieces with keepOn() checked between them, and one
// line on err says so. The player's and the coach's consoles share it.
void readConsoleLines( std::istream &in, std::size_t iMax,
                       const std::function<bool( )>        &keepOn,
                       const std::function<void( char * )> &handle,
                       std::ostream                        &err );

#endif
