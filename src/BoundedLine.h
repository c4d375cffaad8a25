#ifndef BOUNDED_LINE_H
#define BOUNDED_LINE_H

#include <cstddef>
#include <istream>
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
// the formations readers share it.
LineReadT readBoundedLine( std::istream &in, std::string &strLine,
                           std::size_t iMax );

#endif
