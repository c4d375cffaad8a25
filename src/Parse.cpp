#include "Parse.h"

#include <climits>
#include <cmath>

#include "UnknownValues.h"

namespace
{
bool isDigit( char c )
{
  return c >= '0' && c <= '9';
}

bool isWhiteSpace( char c )
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

// Whether the text at str starts with the word "nan" ('n' or 'N', 'a',
// 'n' or 'N'). The test stops at the terminating zero.
bool startsWithNan( const char *str )
{
  return ( str[0] == 'n' || str[0] == 'N' ) && str[1] == 'a' &&
         ( str[2] == 'n' || str[2] == 'N' );
}

// Reads the decimal digits at the cursor into a non-negative int that
// stops growing at INT_MAX; the cursor ends after the last digit.
int readDigits( char **strMsg )
{
  int iVal = 0;
  while( isDigit( **strMsg ) )
  {
    const int iDigit = **strMsg - '0';
    iVal = ( iVal > ( INT_MAX - iDigit ) / 10 ) ? INT_MAX : iVal * 10 + iDigit;
    ( *strMsg )++;
  }
  return iVal;
}

bool isEmpty( char **strMsg )
{
  return strMsg == nullptr || *strMsg == nullptr;
}
}  // namespace

char Parse::gotoFirstNonSpace( char **strMsg )
{
  if( isEmpty( strMsg ) )
    return '\0';
  while( isWhiteSpace( **strMsg ) )
    ( *strMsg )++;
  return **strMsg;
}

char Parse::gotoFirstSpaceOrClosingBracket( char **strMsg )
{
  if( isEmpty( strMsg ) )
    return '\0';
  while( **strMsg != '\0' && **strMsg != ' ' && **strMsg != ')' )
    ( *strMsg )++;
  return **strMsg;
}

int Parse::gotoFirstOccurenceOf( char c, char **strMsg )
{
  if( isEmpty( strMsg ) )
    return -1;
  int iSkipped = 0;
  while( **strMsg != '\0' && **strMsg != c )
  {
    ( *strMsg )++;
    iSkipped++;
  }
  return ( **strMsg == '\0' ) ? -1 : iSkipped;
}

// A '-' makes the number negative whatever follows it; a number with
// more digits than an int holds stays at the largest int.
int Parse::parseFirstInt( char **strMsg )
{
  if( isEmpty( strMsg ) )
    return 0;
  while( **strMsg != '\0' && !isDigit( **strMsg ) && **strMsg != '-' )
    ( *strMsg )++;

  bool bNegative = false;
  if( **strMsg == '-' )
  {
    bNegative = true;
    ( *strMsg )++;
  }
  const int iVal = readDigits( strMsg );
  return bNegative ? -iVal : iVal;
}

// Reads [-]digits[.digits][e+digits|e-digits]. The word "nan" (also
// "-nan") gives UnknownDoubleValue with the cursor after it. Exponent
// digits must follow the sign directly; without them the exponent is 0.
double Parse::parseFirstDouble( char **strMsg )
{
  if( isEmpty( strMsg ) )
    return 0.0;

  while( **strMsg != '\0' && !isDigit( **strMsg ) && **strMsg != '-' &&
         **strMsg != '.' )
  {
    if( startsWithNan( *strMsg ) )
    {
      *strMsg += 3;
      return UnknownDoubleValue;
    }
    ( *strMsg )++;
  }

  bool bNegative = false;
  if( **strMsg == '-' )
  {
    bNegative = true;
    ( *strMsg )++;
    if( startsWithNan( *strMsg ) )
    {
      *strMsg += 3;
      return UnknownDoubleValue;
    }
  }

  double dVal = 0.0;
  while( isDigit( **strMsg ) )
  {
    dVal = dVal * 10.0 + ( **strMsg - '0' );
    ( *strMsg )++;
  }

  if( **strMsg == '.' )
  {
    ( *strMsg )++;
    double dDivisor = 10.0;
    while( isDigit( **strMsg ) )
    {
      dVal += ( **strMsg - '0' ) / dDivisor;
      dDivisor *= 10.0;
      ( *strMsg )++;
    }
  }

  if( **strMsg == 'e' && ( ( *strMsg )[1] == '+' || ( *strMsg )[1] == '-' ) )
  {
    const bool bDivide = ( ( *strMsg )[1] == '-' );
    *strMsg += 2;
    const int iExp = readDigits( strMsg );
    if( dVal != 0.0 && iExp != 0 )
    {
      const double dPow = std::pow( 10.0, iExp );
      dVal              = bDivide ? dVal / dPow : dVal * dPow;
    }
  }

  return ( bNegative && dVal != 0.0 ) ? -dVal : dVal;
}
