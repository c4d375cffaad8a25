#ifndef KVO_TESTS_MESSAGE_VARIANTS_H
#define KVO_TESTS_MESSAGE_VARIANTS_H

// Malformed variants of valid server messages, derived deterministically
// from a fixed seed: cuts, flipped bytes, lost and doubled brackets, huge
// and special numbers, non-ASCII bytes and over-long texts. A message
// template may hold "{T}", which stands for the cycle that the caller
// chooses (so that a see can match the body sense just before it).

#include "WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace message_variants
{
  // Numbers that a value may be replaced by.
  inline const std::vector<std::string> &specialNumbers( )
  {
    static const std::vector<std::string> numbers = {
      "1e308", "1e+308", "-1e+308", "1e+400", "1e-400", "1e+99999999999",
      "99999999999", "-2147483649", "2147483648", "-2147483648",
      "4294967296", "nan", "-nan", "NaN", "inf", "-inf", "0", "-0", "-",
      ".", "-.", "1e", "1e+", "e", "0.0000000000000000000001",
      std::string( 400, '9' ), "-" + std::string( 320, '9' ) + ".5",
      "1." + std::string( 400, '1' ), "1e-99999999999"
    };
    return numbers;
  }

  inline std::string withCycle( std::string str, int iCycle )
  {
    const std::string strCycle = std::to_string( iCycle );
    for( std::size_t k = str.find( "{T}" ); k != std::string::npos;
         k = str.find( "{T}", k ) )
      str.replace( k, 3, strCycle );
    return str;
  }

  // The positions of the numbers in str (begin, length).
  inline std::vector<std::pair<std::size_t, std::size_t>>
  numberSpans( const std::string &str )
  {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t k = 0;
    while( k < str.size( ) )
    {
      const bool bStart = ( str[k] >= '0' && str[k] <= '9' ) ||
                          ( str[k] == '-' && k + 1 < str.size( ) &&
                            str[k + 1] >= '0' && str[k + 1] <= '9' );
      if( !bStart )
      {
        k++;
        continue;
      }
      std::size_t e = k + 1;
      while( e < str.size( ) &&
             ( ( str[e] >= '0' && str[e] <= '9' ) || str[e] == '.' ) )
        e++;
      spans.emplace_back( k, e - k );
      k = e;
    }
    return spans;
  }

  class Mutator
  {
    std::mt19937 m_rng;

    std::size_t below( std::size_t n )
    {
      return n == 0 ? 0
                    : std::uniform_int_distribution<std::size_t>( 0, n - 1 )(
                        m_rng );
    }
    char anyByte( )  // never the terminating zero
    {
      return static_cast<char>(
        std::uniform_int_distribution<int>( 1, 255 )( m_rng ) );
    }
    std::vector<std::size_t> positionsOf( const std::string &str, char c1,
                                          char c2 )
    {
      std::vector<std::size_t> pos;
      for( std::size_t k = 0; k < str.size( ); k++ )
        if( str[k] == c1 || str[k] == c2 )
          pos.push_back( k );
      return pos;
    }

  public:
    explicit Mutator( unsigned uSeed ) : m_rng( uSeed ) { }

    void flipBytes( std::string &str )
    {
      const std::size_t n = 1 + below( 4 );
      for( std::size_t i = 0; i < n && !str.empty( ); i++ )
        str[below( str.size( ) )] = anyByte( );
    }
    void deleteBracket( std::string &str )
    {
      const auto pos = positionsOf( str, '(', ')' );
      if( !pos.empty( ) )
        str.erase( pos[below( pos.size( ) )], 1 );
    }
    void duplicateBracket( std::string &str )
    {
      const auto pos = positionsOf( str, '(', ')' );
      if( pos.empty( ) )
        return;
      const std::size_t k = pos[below( pos.size( ) )];
      str.insert( k, below( 3 ) == 0 ? 40 : 1, str[k] );
    }
    void replaceNumber( std::string &str )
    {
      const auto spans = numberSpans( str );
      if( spans.empty( ) )
        return;
      const auto &span = spans[below( spans.size( ) )];
      const auto &numbers = specialNumbers( );
      str.replace( span.first, span.second, numbers[below( numbers.size( ) )] );
    }
    void insertNonAscii( std::string &str )
    {
      const std::size_t n = 1 + below( 6 );
      std::string strBytes;
      for( std::size_t i = 0; i < n; i++ )
        strBytes += static_cast<char>( 0x80 + below( 0x80 ) );
      str.insert( below( str.size( ) + 1 ), strBytes );
    }
    void cut( std::string &str )
    {
      str.resize( below( str.size( ) + 1 ) );
    }
    void eraseSpan( std::string &str )
    {
      if( str.empty( ) )
        return;
      const std::size_t k = below( str.size( ) );
      str.erase( k, 1 + below( 12 ) );
    }
    void duplicateSpan( std::string &str )
    {
      if( str.empty( ) )
        return;
      const std::size_t k = below( str.size( ) );
      const std::size_t n = 1 + below( 40 );
      str.insert( k, str.substr( k, n ) );
    }

    // One to three mutations of a valid message.
    std::string mutate( std::string str )
    {
      const std::size_t n = 1 + below( 3 );
      for( std::size_t i = 0; i < n; i++ )
        switch( below( 8 ) )
        {
          case 0: flipBytes( str );        break;
          case 1: deleteBracket( str );    break;
          case 2: duplicateBracket( str ); break;
          case 3: replaceNumber( str );    break;
          case 4: insertNonAscii( str );   break;
          case 5: cut( str );              break;
          case 6: eraseSpan( str );        break;
          default: duplicateSpan( str );   break;
        }
      return str;
    }
  };

  // Texts of the longest size the listener receives (4095 bytes, with no
  // terminating zero before the end of the buffer) that fill the buffer
  // with the repeated part after the head.
  inline std::vector<std::string> fullBufferTemplates( )
  {
    const std::size_t n = WorldModel::MAX_MSG - 1;
    auto fill = []( std::string strHead, const std::string &strPart,
                    std::size_t iLength ) {
      while( strHead.size( ) < iLength )
        strHead += strPart;
      strHead.resize( iLength );
      return strHead;
    };
    return {
      std::string( n, 'x' ),
      std::string( n, '(' ),
      std::string( n, ')' ),
      std::string( n, ' ' ),
      fill( "(", "9", n ),
      fill( "(see {T}", " ((b) 1 2)", n ),
      fill( "(see {T}", " ((p \"kvo\" 3) 12.2 4 0.5 -1.2 30 45 -60)", n ),
      fill( "(see {T} ((p \"", "k", n ),
      fill( "(see {T}", " ((p) 1 2)", n ),
      fill( "(see {T} ((f c) ", "9", n ),
      fill( "(see {T} ((b) 3", " 1", n ),
      fill( "(sense_body {T} (view_mode high normal)", " (stamina 1 1)", n ),
      fill( "(sense_body {T} ", "(", n ),
      fill( "(sense_body {T} (view_mode high normal) (stamina ", "9", n ),
      fill( "(hear {T} referee ", "x", n ),
      fill( "(hear {T} -30 our 5 \"b", "0", n ),
      fill( "(hear {T} ", "9", n ),
      fill( "(hear {T} (p \"", "K", n ),
      fill( "(server_param", " (goal_width 14.02)", n ),
      fill( "(server_param (goal_width ", "1", n ),
      fill( "(player_param (player_types ", "7", n ),
      fill( "(player_type (id 1)", " (player_speed_max 1.2)", n ),
      fill( "(see_global {T}", " ((b) 1 2 3 4)", n ),
      fill( "(see_global {T}", " ((p \"kvo\" 3) 1 2 3 4 5 6)", n ),
      fill( "(fullstate {T} (pmode play_on) (vmode high wide) (count 1 2 3 4 5 6 "
            "7 8) (arm (movable 0) (expires 0) (target 0 0) (count 9)) ((b) 1 "
            "2 0.5 -0.5)", " ((p l 7) -10 5 0.1 0.2 30 -20 (stamina 3500 0.9 "
            "1))", n ),
      fill( "(change_player_type ", "9", n ),
      fill( "(init l ", "1", n ),
      fill( "(init ", " ", n ),
      fill( "(reconnect r ", "p", n ),
      fill( "(ok check_ball ", "7", n ),
      fill( "(error ", "e", n ),
      fill( "(think", " ", n ),
    };
  }

  // A text of iLength bytes: strHead, then entries strPart and strShorter
  // (one byte shorter), then strEnd, which ends it. For messages of the
  // longest size the receive keeps (4095 bytes) whose last bytes cut an
  // entry short.
  inline std::string endingIn( const std::string &strHead,
                               const std::string &strPart,
                               const std::string &strShorter,
                               const std::string &strEnd, std::size_t iLength )
  {
    const std::size_t iBody = iLength - strHead.size( ) - strEnd.size( );
    const std::size_t n     = ( iBody + strPart.size( ) - 1 ) / strPart.size( );
    std::size_t       iShort = n * strPart.size( ) - iBody;
    std::string       str    = strHead;
    for( std::size_t i = 0; i<n; i++, iShort -= iShort> 0 ? 1 : 0 )
      str += iShort > 0 ? strShorter : strPart;
    return str + strEnd;
  }

  // The lengths just below the longest size the receive keeps, and the
  // player names that the text's end cuts short for the team strTeam:
  // after "(p ", inside or right after the team name, quoted or not.
  const std::size_t FULL_BUFFER_LENGTHS[] = { WorldModel::MAX_MSG - 3,
                                              WorldModel::MAX_MSG - 2,
                                              WorldModel::MAX_MSG - 1 };
  inline std::vector<std::string> cutPlayerNames( const std::string &strTeam )
  {
    return { " ((p ",
             " ((p " + strTeam.substr( 0, 1 ),
             " ((p " + strTeam.substr( 0, strTeam.size( ) - 1 ),
             " ((p " + strTeam,
             " ((p \"" + strTeam.substr( 0, 1 ),
             " ((p \"" + strTeam,
             " ((p \"" + strTeam + "\"" };
  }

  // str iTimes over.
  inline std::string repeated( const std::string &str, int iTimes )
  {
    std::string strAll;
    for( int i = 0; i < iTimes; i++ )
      strAll += str;
    return strAll;
  }

  // The longest line that an error report of one message may write: its
  // head and a bounded excerpt of the message.
  const std::size_t MAX_REPORT_LINE = 400;

  // What strMsg wrote on the error stream (strErr) is a report: its first
  // line names the reporting function, it holds strReport, and it is at
  // most iMaxLines lines of at most MAX_REPORT_LINE characters.
  inline void expectBoundedReport( const std::string &strMsg,
                                   const std::string &strErr,
                                   const char *strReport, int iMaxLines )
  {
    const std::string strHead = strMsg.substr( 0, 40 );
    const long iLines = std::count( strErr.begin( ), strErr.end( ), '\n' );
    EXPECT_EQ( 0u, strErr.substr( 0, strErr.find( '\n' ) ).find( '(' ) )
      << strErr.substr( 0, 300 );
    EXPECT_NE( std::string::npos, strErr.find( strReport ) )
      << strHead << "\n" << strErr.substr( 0, 300 );
    EXPECT_GE( iMaxLines, iLines ) << strHead << "\n"
                                   << strErr.substr( 0, 300 );
    EXPECT_GE( MAX_REPORT_LINE * static_cast<std::size_t>( iMaxLines ),
               strErr.size( ) ) << strHead;
  }

  // The blank and empty texts.
  inline std::vector<std::string> blankTexts( )
  {
    return { "", " ", "\t", "\n", "\r\n", "    ", "(", ")", "()", "((", "))",
             "( )", "(s", "(se", "(see", "(see ", "(sense_body ", "(hear ",
             "(hear", "(h", "(o", "(ok", "(ok ", "(p", "(c", "(ch", "(i",
             "(r", "(f", "(t", "(e", "\x80", "\xff\xfe", "(\xff" };
  }
}

#endif
