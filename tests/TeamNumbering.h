#ifndef KVO_TESTS_TEAM_NUMBERING_H
#define KVO_TESTS_TEAM_NUMBERING_H

// What the player programs of one team say of the numbers the server gave
// them. The goalkeeper is started first and the field players once it is
// admitted, so the goalkeeper must hold number 1; the field players may be
// numbered in any order among themselves, each playing the place of the
// number it got:
//
//   EXPECT_TRUE( isTeamNumberedRight( outputs, "left" ) );
//
// where outputs[i] is the standard output of the player started for
// number i + 1.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kvo_e2e
{
// The number in the player's line "Admitted as player N on the SIDE side",
// or 0 without one.
inline int admittedNumber( const std::string &strOut,
                           const std::string &strSide )
{
  const std::string strHead = "Admitted as player ";
  const std::size_t i       = strOut.find( strHead );
  if( i == std::string::npos )
    return 0;
  std::size_t iEnd = 0;
  int         iNr  = 0;
  try
  {
    iNr = std::stoi( strOut.substr( i + strHead.size( ), 3 ), &iEnd );
  }
  catch( const std::exception & )
  {
    return 0;
  }
  const std::string strTail = " on the " + strSide + " side";
  return strOut.compare( i + strHead.size( ) + iEnd, strTail.size( ),
                         strTail ) == 0
           ? iNr
           : 0;
}

inline ::testing::AssertionResult isTeamNumberedRight(
  const std::vector<std::string> &outputs, const std::string &strSide )
{
  std::set<int> numbers;
  for( std::size_t i = 0; i < outputs.size( ); i++ )
  {
    const int iStarted = static_cast<int>( i ) + 1;
    const int iNr      = admittedNumber( outputs[i], strSide );
    if( iNr == 0 )
      return ::testing::AssertionFailure( )
             << "the player started for number " << iStarted
             << " was not admitted on the " << strSide << " side";
    if( iStarted == 1 && iNr != 1 )
      return ::testing::AssertionFailure( )
             << "the goalkeeper was admitted as number " << iNr;
    if( !numbers.insert( iNr ).second )
      return ::testing::AssertionFailure( )
             << "number " << iNr << " was given twice";
    const std::string strPlace = "Playing the place of number " +
                                 std::to_string( iNr ) +
                                 " (started for number " +
                                 std::to_string( iStarted ) + ")";
    if( iNr != iStarted && outputs[i].find( strPlace ) == std::string::npos )
      return ::testing::AssertionFailure( )
             << "the player started for number " << iStarted << " got number "
             << iNr << " but does not play its place";
  }
  if( !numbers.empty( ) &&
      ( *numbers.begin( ) != 1 ||
        *numbers.rbegin( ) != static_cast<int>( outputs.size( ) ) ) )
    return ::testing::AssertionFailure( )
           << "the numbers are not 1 to " << outputs.size( );
  return ::testing::AssertionSuccess( );
}
}  // namespace kvo_e2e

#endif
