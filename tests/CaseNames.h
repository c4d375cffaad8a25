#ifndef KVO_TESTS_CASE_NAMES_H
#define KVO_TESTS_CASE_NAMES_H

// Readable names for the cases of a parameterised test. The case type gets
// a PrintTo that writes a short description of the case (the test shows it
// as its parameter), and PrintedCaseName makes the description the name of
// the case:
//
//   struct SizeCase { int iDatagram; int iMaxSize; };
//   void PrintTo( const SizeCase &c, std::ostream *os )
//   {
//     *os << c.iDatagram << " in " << c.iMaxSize;
//   }
//   INSTANTIATE_TEST_SUITE_P( Sizes, SizeTest, ::testing::Values( ... ),
//                             PrintedCaseName( ) );   // .../10_in_64

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

// strText as a test name: letters and digits stay, the minus sign of a
// number becomes the word "minus", and every other run of characters one
// underscore ("2.5 m, -3" becomes "2_5_m_minus_3", "3-5" becomes "3_5").
inline std::string testNameOf( const std::string &strText )
{
  auto isWordChar = []( char c ) {
    return static_cast<unsigned char>( c ) < 0x80 &&
           std::isalnum( static_cast<unsigned char>( c ) );
  };
  std::string str;
  bool        bGap = false;   // an underscore before the next word
  for( size_t i = 0; i < strText.size( ); i++ )
  {
    const char c     = strText[ i ];
    const char cNext = i + 1 < strText.size( ) ? strText[ i + 1 ] : '\0';
    const bool bSign = c == '-' && ( i == 0 || !isWordChar( strText[ i - 1 ] ) ) &&
                       ( std::isdigit( static_cast<unsigned char>( cNext ) ) ||
                         cNext == '.' );
    if( !isWordChar( c ) && !bSign )
    {
      bGap = true;
      continue;
    }
    if( bGap && !str.empty( ) )
      str += '_';
    bGap = bSign;
    str += bSign ? std::string( "minus" ) : std::string( 1, c );
  }
  return str.empty( ) ? std::string( "empty" ) : str;
}

// The name of a case: its printed description as a test name.
struct PrintedCaseName
{
  template <class CaseT>
  std::string operator( )( const ::testing::TestParamInfo<CaseT> &info ) const
  {
    return testNameOf( ::testing::PrintToString( info.param ) );
  }
};

// The same after the index of the case, for descriptions that may give the
// same name twice (texts that differ only in punctuation).
struct IndexedCaseName
{
  template <class CaseT>
  std::string operator( )( const ::testing::TestParamInfo<CaseT> &info ) const
  {
    return std::to_string( info.index ) + "_" +
           testNameOf( ::testing::PrintToString( info.param ) );
  }
};

#endif
