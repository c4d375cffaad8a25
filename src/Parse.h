#ifndef KVO_PARSE_H
#define KVO_PARSE_H

// Scanners that walk a cursor through a zero-terminated text (a server
// message or a command-line value). The cursor is passed by address and
// advanced in place; nothing is copied. No scanner reads past the
// terminating zero, and a null cursor counts as an empty text.

class Parse
{
public:
  Parse( ) = delete;

  // First character that is no white space (0 at the end); cursor on it.
  static char   gotoFirstNonSpace( char **strMsg );
  // First ' ' or ')' at or after the cursor (0 when the text ends first);
  // cursor on it or on the terminating zero.
  static char   gotoFirstSpaceOrClosingBracket( char **strMsg );
  // Number of characters skipped up to the first c at or after the
  // cursor, or -1 when the text ends before a c; cursor on the c or on
  // the terminating zero.
  static int    gotoFirstOccurenceOf( char c, char **strMsg );
  // First integer at or after the cursor; cursor just after its digits.
  static int    parseFirstInt( char **strMsg );
  // First decimal number at or after the cursor; cursor just after it.
  // The words "nan" and "NaN" give UnknownDoubleValue.
  static double parseFirstDouble( char **strMsg );
};

#endif
