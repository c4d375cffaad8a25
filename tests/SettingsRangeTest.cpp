// The ranges of the numeric settings: a value the program cannot use, from
// a settings file or from the server's parameter message, is refused with
// one line that names the key, the value and the range, and the value in
// force is kept. And the bounds of a settings file: one larger than any
// real one is refused before it is read, and one of many faulty lines tells
// a few of them and counts the rest.

#include "Connection.h"
#include "GenericValues.h"
#include "PlayerSettings.h"
#include "SenseHandler.h"
#include "ServerSettings.h"
#include "TempDir.h"
#include "WorldModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct RangeCase
{
  const char *strKey;
  const char *strValue;
  bool        bServer;   // a server setting (else a player setting)
  bool        bTaken;    // within the range: the value is set
  const char *strRange;  // the range the refusal names
};

// The timing values that drive a wait, an alarm or a time-out first, then
// a sending fraction that would overflow the alarm's delay, then values at
// the edges of their ranges.
const RangeCase RANGE_CASES[] = {
  { "simulator_step", "2147483647", true, false, "1 to 1000" },
  { "simulator_step", "0", true, false, "1 to 1000" },
  { "simulator_step", "-100", true, false, "1 to 1000" },
  { "simulator_step", "1001", true, false, "1 to 1000" },
  { "simulator_step", "1000", true, true, "" },
  { "simulator_step", "1", true, true, "" },
  { "send_step", "99999999999", true, false, "1 to 1000" },
  { "send_step", "-1", true, false, "1 to 1000" },
  { "recv_step", "0", true, false, "1 to 1000" },
  { "sense_body_step", "2147483647", true, false, "1 to 1000" },
  { "send_vi_step", "5000", true, false, "1 to 1000" },
  { "slow_down_factor", "0", true, false, "1 to 100" },
  { "port", "70000", true, false, "1 to 65535" },
  { "half_time", "-3", true, false, "0 to 1000000" },
  { "ball_decay", "1.5", true, false, "0 to 1" },
  { "minpower", "100", true, false, "-10000 to 0" },
  { "goal_width", "1e300", true, false, "0 to 1e+06" },
  { "server_time_out", "0", false, false, "1 to 3600" },
  { "server_time_out", "-5", false, false, "1 to 3600" },
  { "server_time_out", "2147483647", false, false, "1 to 3600" },
  { "server_time_out", "99999999999", false, false, "1 to 3600" },
  { "server_time_out", "3600", false, true, "" },
  { "server_time_out", "1", false, true, "" },
  { "wait_see_end", "1e308", false, false, "0 to 1" },
  { "wait_see_begin", "-1e308", false, false, "0 to 1" },
  { "wait_no_see", "1.01", false, false, "0 to 1" },
  { "wait_see_end", "1", false, true, "" },
  { "player_conf_thr", "1e308", false, false, "0 to 1" },
  { "player_when_to_intercept", "-5", false, false, "0 to 1000" },
  { "cycles_catch_wait", "-2147483649", false, false, "0 to 10000" },
  { "initial_formation", "7", false, false, "1 to 6" },
};

std::string caseName( const RangeCase &c )
{
  return std::string( c.strKey ) + " " + c.strValue;
}

// The line of a refusal.
std::string refusalLine( const RangeCase &c )
{
  return std::string( "(GenericValueT::setValue) value '" ) + c.strValue +
         "' for '" + c.strKey + "' is outside its range " + c.strRange +
         "; the value in force is kept\n";
}

std::string valueOf( const GenericValues &values, const char *strKey )
{
  std::string str;
  return values.getValue( strKey, str );
}

// The number of lines of a text.
int countLines( const std::string &str )
{
  return static_cast<int>( std::count( str.begin( ), str.end( ), '\n' ) );
}
}

TEST( SettingsRangeTest, SettingsFileValueOutsideItsRangeIsRefusedWithOneLine )
{
  TempDir dir( "kvo-range" );
  for( const RangeCase &c : RANGE_CASES )
  {
    ServerSettings ss;
    PlayerSettings ps;
    GenericValues &values = c.bServer ? static_cast<GenericValues &>( ss )
                                      : static_cast<GenericValues &>( ps );
    const std::string strBefore = valueOf( values, c.strKey );
    const std::string strFile =
      dir.write( "range.conf", std::string( c.strKey ) + " : " + c.strValue + "\n" );
    testing::internal::CaptureStderr( );
    const bool bRead = values.readValues( strFile.c_str( ), ":" );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.bTaken, bRead ) << caseName( c );
    if( c.bTaken )
    {
      EXPECT_EQ( "", strErr ) << caseName( c );
      EXPECT_EQ( std::stod( c.strValue ),
                 std::stod( valueOf( values, c.strKey ) ) ) << caseName( c );
      continue;
    }
    EXPECT_EQ( strBefore, valueOf( values, c.strKey ) ) << caseName( c );
    // the refusal alone: it names the key, the value and the range
    EXPECT_EQ( 0u, strErr.find( refusalLine( c ) ) ) << caseName( c ) << ": " << strErr;
    EXPECT_EQ( 1, countLines( strErr ) ) << caseName( c ) << ": " << strErr;
  }
}

class SettingsRangeServerTest : public WorldModelFixture
{
};

// The server's parameters go through the same ranges: a step that no
// server has is refused where the message is read, and the step in force
// stays.
TEST_F( SettingsRangeServerTest, ServerParameterOutsideItsRangeIsRefusedWithOneLine )
{
  Connection connection;  // never connected
  for( const RangeCase &c : RANGE_CASES )
  {
    if( !c.bServer )
      continue;
    ServerSettings ssParsed;
    SenseHandler   handler( &connection, &wm( ), &ssParsed, &ps );
    const std::string strBefore = valueOf( ssParsed, c.strKey );
    std::string strMsg = std::string( "(server_param (" ) + c.strKey + " " +
                         c.strValue + "))";
    testing::internal::CaptureStderr( );
    handler.analyzeMessage( &strMsg[0] );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    if( c.bTaken )
    {
      EXPECT_EQ( std::stod( c.strValue ),
                 std::stod( valueOf( ssParsed, c.strKey ) ) ) << caseName( c );
      EXPECT_EQ( std::string::npos, strErr.find( "GenericValueT" ) )
        << caseName( c ) << ": " << strErr;
      continue;
    }
    EXPECT_EQ( strBefore, valueOf( ssParsed, c.strKey ) ) << caseName( c );
    EXPECT_NE( std::string::npos, strErr.find( refusalLine( c ) ) )
      << caseName( c ) << ": " << strErr;
  }
}

// ---------------------------------------------------------- file bounds

namespace
{
struct FileCase
{
  const char *strName;
  std::string strText;
  bool        bRead;       // every line applied
  int         iErrLines;   // lines on the error stream
  const char *strLastErr;  // in the last of them
};
}

TEST( SettingsRangeTest, SettingsFileIsBoundedInSizeAndInItsFaultLines )
{
  const std::size_t MAX   = 1024 * 1024;
  const std::string strOk = "server_time_out : 5\n";
  std::string       strComments;
  while( strComments.size( ) + 10 <= MAX - strOk.size( ) )
    strComments += "# comment\n";
  const std::size_t iRest = MAX - strOk.size( ) - strComments.size( );
  if( iRest > 0 )
    strComments += std::string( iRest - 1, '#' ) + "\n";
  const FileCase cases[] = {
    { "one byte over the bound", std::string( MAX + 1, '#' ), false, 1,
      "is larger than 1048576 bytes" },
    { "ten megabytes of x lines", [] {
        std::string str;
        for( int i = 0; i < 5 * 1024 * 1024; i++ )
          str += "x\n";
        return str;
      }( ), false, 1, "is larger than 1048576 bytes" },
    { "the bound exactly, good lines", strComments + strOk, true, 0, "" },
    { "many faulty lines", [] {
        std::string str;
        for( int i = 0; i < 50000; i++ )
          str += "x\n";
        return str;
      }( ), false, 6, "49995 more faulty lines not told" },
    { "many lines too long", [] {
        std::string str;
        for( int i = 0; i < 1000; i++ )
          str += std::string( 300, 'y' ) + "\n";
        return str;
      }( ), false, 6, "995 more faulty lines not told" },
    { "as many faulty lines as are told", "x\nx\nx\nx\nserver_time_out : 5\nx\n",
      false, 5, "linenr 6,  error in 'x'" },
    // a refused value is told in one line, as any other faulty line
    { "out of range values counted with the rest",
      "server_time_out : 0\nwait_see_end : 1e308\nx\nx\nx\nx\nx\n", false, 6,
      "2 more faulty lines not told" },
  };
  TempDir dir( "kvo-bounds" );
  for( const FileCase &c : cases )
  {
    PlayerSettings    ps;
    const std::string strFile = dir.write( "bounds.conf", c.strText );
    testing::internal::CaptureStderr( );
    const bool        bRead  = ps.readValues( strFile.c_str( ), ":" );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.bRead, bRead ) << c.strName;
    EXPECT_EQ( c.iErrLines, countLines( strErr ) ) << c.strName << ": "
                                                   << strErr.substr( 0, 2000 );
    std::string strLast = strErr;
    if( !strLast.empty( ) )
      strLast.pop_back( );
    strLast = strLast.substr( strLast.rfind( '\n' ) + 1 );
    EXPECT_NE( std::string::npos, strLast.find( c.strLastErr ) )
      << c.strName << ": " << strLast;
    if( c.strText.size( ) > MAX )
    {
      EXPECT_EQ( "(GenericValues::readValues) Could not open file '" + strFile +
                   "': is larger than 1048576 bytes\n",
                 strErr ) << c.strName;
    }
    // a faulty line changes nothing; a good one is applied all the same
    EXPECT_EQ( c.strText.find( strOk ) != std::string::npos && c.strText.size( ) <= MAX
                 ? 5 : 9,
               ps.getServerTimeOut( ) ) << c.strName;
  }
}
