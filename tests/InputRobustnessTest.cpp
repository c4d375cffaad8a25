// Robustness of the player's outside input: settings files, the formations
// file, the command line and the console. From valid inputs a fixed-seed
// generator derives a few thousand broken variants (cut, flipped bytes,
// over-long lines and words, missing values, huge or non-finite numbers,
// binary bytes, empty files, a directory given as a file, options without
// values, repeated options). Each is fed to its reader; nothing may crash,
// bad input must be reported where the reader promises it, and the values
// afterwards must stay in their ranges.

#include "Player.h"

#include "ActHandler.h"
#include "Connection.h"
#include "Formations.h"
#include "Logger.h"
#include "PlayerSettings.h"
#include "ServerSettings.h"
#include "WorldModelFixture.h"

#include "LoopbackServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The numbers and words that readers tend to get wrong.
const std::vector<std::string> &nastyWords( )
{
  // The list holds numbers too large or too small for a double, values on and one past the limits
  // of an int, the spellings of non-finite numbers, lone separators and words far longer than a
  // usual buffer. It is built once, so references to its words stay valid for the whole run.
  static const std::vector<std::string> words = {
    "1e308", "1e309", "1e+308", "1e+999", "-1e+999", "1e-999", "99999999999",
    "-2147483649", "2147483648", "-2147483648", "nan", "-nan", "NaN", "inf",
    "-inf", "infinity", "", "-", ".", "..", "1e", "0x10", "-0", "+5", "1.5.5",
    "#", ":", "::", "(", ")", "\"", std::string( 10000, '9' ),
    std::string( 10000, 'x' ), std::string( 300, '-' ), "\t", "\r" };
  return words;
}

// Derives broken variants of a text.
class Mutator
{
  // A fixed seed gives the same sequence in every run, so the variant number in a failure message
  // leads back to the same broken input.
  std::mt19937 m_rng;

public:
  explicit Mutator( unsigned int iSeed ) : m_rng( iSeed ) { }

  // The result lies in 0 to n - 1. For n = 0 it is 0, which avoids a division by zero but is no
  // valid index, so callers that index an empty container have to check first.
  std::size_t below( std::size_t n ) { return n == 0 ? 0 : m_rng( ) % n; }
  bool chance( int iPercent ) { return static_cast<int>( below( 100 ) ) < iPercent; }
  const std::string &nasty( ) { return nastyWords( )[below( nastyWords( ).size( ) )]; }

  std::string binary( )
  {
    std::string str;
    // The length is 1 to 16, never 0, so a caller may look at the first byte without a check. Any
    // byte value can occur, also NUL and line ends.
    const std::size_t n = 1 + below( 16 );
    for( std::size_t i = 0; i < n; i++ )
      str += static_cast<char>( below( 256 ) );
    return str;
  }

  // One change of the text, chosen at random.
  std::string mutateOnce( const std::string &strIn )
  {
    std::string str = strIn;
    // The draws 0 to 9 have their own labels and 10 falls to the default. A change may leave the
    // text as it was, for example when a byte is replaced by itself.
    switch( below( 11 ) )
    {
      case 0:  // cut
        // The + 1 makes the full length possible as well, so the cut reaches from an empty text to
        // no cut at all.
        str.resize( below( str.size( ) + 1 ) );
        break;
      case 1:  // flipped bytes
        // The number of bytes, 1 to 4, is drawn once before the loop. The check for an empty text
        // is needed because there is no byte to overwrite in it.
        for( int i = 0, n = 1 + static_cast<int>( below( 4 ) ); i < n && !str.empty( ); i++ )
          str[below( str.size( ) )] = static_cast<char>( below( 256 ) );
        break;
      case 2:  // an over-long word
        str.insert( below( str.size( ) + 1 ), std::string( 10000, 'a' + static_cast<char>( below( 26 ) ) ) );
        break;
      case 3:  // a nasty word in place of a number
      {
        // Collects the index at which each run of digits begins, so that every number has the same
        // chance of being hit, whatever its length. The casts are needed because isdigit is
        // undefined for negative values, and earlier changes may have left bytes above 127.
        std::vector<std::size_t> starts;
        for( std::size_t i = 0; i < str.size( ); i++ )
          if( std::isdigit( static_cast<unsigned char>( str[i] ) ) &&
              ( i == 0 || !std::isdigit( static_cast<unsigned char>( str[i - 1] ) ) ) )
            starts.push_back( i );
        // Without a digit there is nothing to replace, and the word goes to the end of the text.
        if( starts.empty( ) )
        {
          str += nasty( );
          break;
        }
        const std::size_t iStart = starts[below( starts.size( ) )];
        std::size_t iEnd = iStart;
        // The end runs over digits and dots, so 9.3 is replaced as a whole when its first digit
        // was chosen, and 10..20 goes in one piece. A sign in front stays: -40 can become -nan or
        // --inf.
        while( iEnd < str.size( ) && ( std::isdigit( static_cast<unsigned char>( str[iEnd] ) ) ||
                                       str[iEnd] == '.' ) )
          iEnd++;
        str.replace( iStart, iEnd - iStart, nasty( ) );
        break;
      }
      case 4:  // a line dropped
      case 5:  // a line repeated
      case 6:  // a line without its last word
      {
        // The three line changes share this body. Which of them is made is drawn again below, so
        // the labels only give the group three draws out of eleven.
        std::vector<std::string> lines;
        std::istringstream in( str );
        for( std::string strLine; std::getline( in, strLine ); )
          lines.push_back( strLine );
        // An empty text has no lines, and the text is left as it is.
        if( lines.empty( ) )
          break;
        const std::size_t i = below( lines.size( ) );
        const std::size_t iOp = below( 3 );
        if( iOp == 0 )
          lines.erase( lines.begin( ) + static_cast<long>( i ) );
        else if( iOp == 1 )
          lines.insert( lines.begin( ) + static_cast<long>( i ), lines[i] );
        else
        {
          // The separator itself is kept, so player_conf_thr:0.5 becomes player_conf_thr: with
          // nothing behind it. A line without a separator becomes empty.
          const std::size_t iCut = lines[i].find_last_of( " \t:" );
          lines[i].resize( iCut == std::string::npos ? 0 : iCut + 1 );
        }
        // Joining the lines ends each with a newline, also the last one if it had none before.
        str.clear( );
        for( const std::string &strLine : lines )
          str += strLine + "\n";
        break;
      }
      case 7:  // binary bytes
        str.insert( below( str.size( ) + 1 ), binary( ) );
        break;
      case 8:  // an over-long line
        // The inserted line has 300 to 10299 blanks before its only word, which puts the value
        // past any fixed line buffer of moderate size. The newline in front also splits the line
        // it lands in.
        str.insert( below( str.size( ) + 1 ), "\n" + std::string( 300 + below( 10000 ), ' ' ) + "1\n" );
        break;
      case 9:  // a nasty word somewhere
        str.insert( below( str.size( ) + 1 ), " " + nasty( ) + " " );
        break;
      default:  // empty
        if( chance( 30 ) )
          str.clear( );
        else
          str += "\n" + nasty( ) + "\n";
        break;
    }
    return str;
  }

  std::string mutate( const std::string &str )
  {
    // One change is certain, and each further one follows with a chance of 30 in 100. Every change
    // works on the result of the one before, so faults can combine.
    std::string strOut = mutateOnce( str );
    while( chance( 30 ) )
      strOut = mutateOnce( strOut );
    return strOut;
  }
};

std::string showSettings( const GenericValues &values )
{
  // The separator is the one the tests pass to readValues, so the text shown can be read back.
  std::ostringstream os;
  values.show( os, ":" );
  return os.str( );
}

// The lines of a settings text that read back alone (a string setting that
// is empty has no value word and is left out).
std::string readableLines( const std::string &strText )
{
  std::istringstream in( strText );
  std::string strOut;
  for( std::string strLine; std::getline( in, strLine ); )
  {
    // The first colon ends the name. A line is kept only if something other than blanks and tabs
    // follows it, since a missing value is refused by the reader.
    const std::size_t iSep = strLine.find( ':' );
    if( iSep != std::string::npos &&
        strLine.find_first_not_of( " \t", iSep + 1 ) != std::string::npos )
      strOut += strLine + "\n";
  }
  return strOut;
}

// Settings afterwards: strings fit their buffers, the number of cycles is
// not negative.
void expectSettingsInRange( const ServerSettings &ss, const PlayerSettings &ps )
{
  EXPECT_GE( ps.getPlayerWhenToIntercept( ), 0 );
  // The casts bring both objects to their common base, which the list needs to have a single
  // element type.
  for( const GenericValues *values : { static_cast<const GenericValues *>( &ss ),
                                       static_cast<const GenericValues *>( &ps ) } )
  {
    // The values are checked through their own printed form: each line is split at the colon, its
    // name is looked up again, and a double is read back from the text. A setting that prints but
    // cannot be found by name fails here too.
    std::istringstream in( showSettings( *values ) );
    for( std::string strLine; std::getline( in, strLine ); )
    {
      // The extra 200 characters leave room for the name and the separator next to the longest
      // string value.
      EXPECT_LT( strLine.size( ), GENERIC_VALUE_STRING_SIZE + 200 );
      const std::size_t iSep = strLine.find( ':' );
      const GenericValueT *value =
        values->getValuePtr( strLine.substr( 0, iSep ).c_str( ) );
      ASSERT_NE( nullptr, value ) << strLine;
      if( value->getType( ) == GENERIC_VALUE_DOUBLE )
      {
        // strtod also understands nan and inf, so a non-finite value that was stored and printed
        // comes back as such and is caught.
        EXPECT_TRUE( std::isfinite( std::strtod( strLine.c_str( ) + iSep + 1, nullptr ) ) )
          << strLine;
      }
    }
  }
}
} // namespace

// ========================================================= settings files

TEST( InputRobustnessTest, SettingsFileVariantsAreReadOrReported )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string strServer = readableLines( showSettings( ServerSettings( ) ) );
  const std::string strPlayer = readableLines( showSettings( PlayerSettings( ) ) );
  {
    // The unchanged texts must be read without any report. Otherwise a report in the loop below
    // could not be put down to the change made to the text.
    ServerSettings ss;
    PlayerSettings ps;
    testing::internal::CaptureStderr( );
    EXPECT_TRUE( ss.readValues( dir.write( "base-ss", strServer ).c_str( ), ":" ) );
    EXPECT_TRUE( ps.readValues( dir.write( "base-ps", strPlayer ).c_str( ), ":" ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );
  }

  Mutator mut( 20240611u );
  const std::string strFile = dir.file( "variant" );
  for( int i = 0; i < 700; i++ )
  {
    // Even variants go to the server settings and odd ones to the player settings, 350 each.
    const bool bServer = ( i % 2 ) == 0;
    const std::string strText = mut.mutate( bServer ? strServer : strPlayer );
    dir.write( "variant", strText );
    // Both objects are new for each variant, so values from an earlier one cannot hide or cause a
    // failure.
    ServerSettings ss;
    PlayerSettings ps;
    testing::internal::CaptureStderr( );
    const bool bOk = bServer ? ss.readValues( strFile.c_str( ), ":" )
                             : ps.readValues( strFile.c_str( ), ":" );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    // Every refused line is reported, and a clean read reports nothing.
    EXPECT_EQ( bOk, strErr.empty( ) ) << "variant " << i << ": " << strErr;
    expectSettingsInRange( ss, ps );
    // The maximal kick distance is derived from three other settings. It has to follow when a file
    // changes any of them, also when a later line of that file is refused.
    EXPECT_DOUBLE_EQ( ss.getPlayerSize( ) + ss.getKickableMargin( ) + ss.getBallSize( ),
                      ss.getMaximalKickDist( ) );
    // A clean read of the same text once more gives the same values.
    if( bOk )
    {
      // The second read goes into new objects as well. Equal output then shows that the result
      // depends only on the file.
      ServerSettings ss2;
      PlayerSettings ps2;
      testing::internal::CaptureStderr( );
      EXPECT_TRUE( bServer ? ss2.readValues( strFile.c_str( ), ":" )
                           : ps2.readValues( strFile.c_str( ), ":" ) );
      testing::internal::GetCapturedStderr( );
      EXPECT_EQ( showSettings( bServer ? static_cast<GenericValues &>( ss )
                                       : static_cast<GenericValues &>( ps ) ),
                 showSettings( bServer ? static_cast<GenericValues &>( ss2 )
                                       : static_cast<GenericValues &>( ps2 ) ) );
    }
  }
}

TEST( InputRobustnessTest, SettingsFileSpecialCases )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  struct Case
  {
    std::string strText;
    bool        bOk;
  };
  // Files without settings are fine, and a blank may stand in for the colon. A missing value, an
  // unknown name and a number out of range are refused. The length 28 keeps the NUL and the text
  // behind it in the string, which a plain literal would end at the NUL; the reader must still
  // take the 0.5 before it.
  const std::vector<Case> cases = {
    { "", true },
    { "# only a comment\n", true },
    { "player_when_to_intercept:\n", false },
    { "player_when_to_intercept\n", false },
    { ":5\n", false },
    { "no_such_setting:5\n", false },
    { "player_when_to_intercept:-2147483649\n", false },
    { "player_when_to_intercept:-1\n", false },
    { "player_when_to_intercept:" + std::string( 10000, '9' ) + "\n", false },
    { std::string( 10000, 'x' ) + "\n", false },
    { "player_conf_thr:" + std::string( 200, '1' ) + "\n", false },
    { std::string( "player_conf_thr:0.5\0garbage\n", 28 ), true },
    { "player_conf_thr 0.5\n", true },
    { "player_conf_thr:0.5 extra words\n", true },
    { "player_conf_thr:nan\n", false },
    { "player_conf_thr:-inf\n", false },
    { "player_conf_thr:1e309\n", false },
  };
  for( const Case &c : cases )
  {
    PlayerSettings ps;
    // The value is kept from before the read, so that a refused line can be shown to have changed
    // nothing.
    const int iIntercept = ps.getPlayerWhenToIntercept( );
    testing::internal::CaptureStderr( );
    const bool bOk = ps.readValues( dir.write( "case", c.strText ).c_str( ), ":" );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.bOk, bOk ) << c.strText.substr( 0, 60 );
    EXPECT_EQ( c.bOk, strErr.empty( ) ) << c.strText.substr( 0, 60 );
    if( !bOk && c.strText.find( "intercept" ) != std::string::npos )
    {
      EXPECT_EQ( iIntercept, ps.getPlayerWhenToIntercept( ) );
    }
    // The same check for the confidence threshold compares with a new object, whose value is the
    // default.
    if( !bOk && c.strText.find( "conf_thr" ) != std::string::npos )
    {
      EXPECT_DOUBLE_EQ( PlayerSettings( ).getPlayerConfThr( ), ps.getPlayerConfThr( ) );
    }
    expectSettingsInRange( ServerSettings( ), ps );
  }

  // Huge numbers lie outside every setting's range: refused, each with one
  // line, and the defaults kept.
  PlayerSettings ps;
  ServerSettings ss;
  testing::internal::CaptureStderr( );
  // Each of the three lines is refused. Three line ends in the report show that reading goes on
  // after a bad line and that each one is reported exactly once.
  EXPECT_FALSE( ps.readValues( dir.write( "huge", "server_time_out:99999999999\n"
                                                  "cycles_catch_wait:-2147483649\n"
                                                  "player_conf_thr:1e308\n" ).c_str( ), ":" ) );
  const std::string strHugeErr = testing::internal::GetCapturedStderr( );
  EXPECT_EQ( 3, std::count( strHugeErr.begin( ), strHugeErr.end( ), '\n' ) ) << strHugeErr;
  EXPECT_EQ( PlayerSettings( ).getServerTimeOut( ), ps.getServerTimeOut( ) );
  EXPECT_EQ( PlayerSettings( ).getCyclesCatchWait( ), ps.getCyclesCatchWait( ) );
  EXPECT_DOUBLE_EQ( PlayerSettings( ).getPlayerConfThr( ), ps.getPlayerConfThr( ) );

  // A directory, a missing file, no name: refused and reported.
  for( const std::string &strFile : { dir.path( ), dir.file( "missing" ), std::string( ) } )
  {
    testing::internal::CaptureStderr( );
    EXPECT_FALSE( ps.readValues( strFile.c_str( ), ":" ) ) << strFile;
    EXPECT_FALSE( ss.readValues( strFile.c_str( ), ":" ) ) << strFile;
    EXPECT_NE( "", testing::internal::GetCapturedStderr( ) ) << strFile;
  }
  testing::internal::CaptureStderr( );
  // A null file name and a null setting name are refused. A null value for a known name is
  // accepted, and the range check at the end makes sure that it leaves no bad value behind.
  EXPECT_FALSE( ps.readValues( nullptr, ":" ) );
  EXPECT_FALSE( ps.setValue( nullptr, "1" ) );
  EXPECT_TRUE( ps.setValue( "player_conf_thr", nullptr ) );
  testing::internal::GetCapturedStderr( );
  expectSettingsInRange( ss, ps );
}

// ======================================================== formations file

namespace
{
void expectFormationsInRange( const Formations &fs, int iVariant )
{
  // Every formation is checked, also those the file never mentioned, since a caller may ask for
  // any of them. The variant number -1 stands for a text that no generator changed.
  for( int f = 0; f < MAX_FORMATION_TYPES; f++ )
    for( int p = 0; p < FormationTypeInfo::MAX_PLACES; p++ )
    {
      const PlayerT pt = fs.getPlayerType( p, static_cast<FormationT>( f ) );
      EXPECT_TRUE( FormationTypeInfo::isRole( pt ) ) << "variant " << iVariant;
      // The illegal formation must still answer with a valid role, but it is not asked for a
      // position.
      if( f == FT_ILLEGAL )
        continue;
      for( const VecPosition &posBall : { VecPosition( 0, 0 ), VecPosition( -40, 20 ),
                                          VecPosition( 45, -30 ) } )
      {
        // The call passes the limits that are checked below: x may not exceed 52.5, and y may use
        // 0.8 of the half width, 0.8 * 34 = 27.2. The three ball positions cover the middle and
        // both halves of the field.
        const VecPosition pos =
          fs.getStrategicPosition( p, posBall, 52.5, false, 0.8,
                                   static_cast<FormationT>( f ) );
        EXPECT_TRUE( std::isfinite( pos.getX( ) ) && std::isfinite( pos.getY( ) ) )
          << "variant " << iVariant << " formation " << f << " place " << p;
        EXPECT_LE( pos.getX( ), 52.5 ) << "variant " << iVariant;
        // The small allowance covers rounding when the y value is scaled to exactly the limit.
        EXPECT_LE( std::fabs( pos.getY( ) ), 0.8 * 34.0 + 1e-9 ) << "variant " << iVariant;
      }
    }
}
} // namespace

TEST( InputRobustnessTest, FormationsFileVariantsAreReadOrReported )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  // The macro has to be a string literal, because it is joined with the file name at compile time.
  const std::string strBase = readFile( KVO_SOURCE_DIR "/formations.conf" );
  ASSERT_FALSE( strBase.empty( ) );

  testing::internal::CaptureStderr( );
  // Building the object with an empty file name prints a report, which is captured and dropped.
  // The tests copy this object, so each read starts from the same state without building it again.
  const Formations blank( "", FT_INITIAL, 0 );
  testing::internal::GetCapturedStderr( );
  {
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    EXPECT_TRUE( fs.readFormations( dir.write( "base", strBase ).c_str( ) ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );
    expectFormationsInRange( fs, -1 );
  }

  Mutator mut( 777u );
  const std::string strFile = dir.file( "variant" );
  for( int i = 0; i < 700; i++ )
  {
    dir.write( "variant", mut.mutate( strBase ) );
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    const bool bOk = fs.readFormations( strFile.c_str( ) );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( bOk, strErr.empty( ) ) << "variant " << i << ": " << strErr;
    // Google Test allows only one capture of stderr at a time, so the one around the read has to
    // be closed before this one opens. What the queries print is not part of the check.
    testing::internal::CaptureStderr( );
    expectFormationsInRange( fs, i );
    testing::internal::GetCapturedStderr( );
    // The file is overwritten by the next variant, so the loop stops at the first failure and
    // prints the start of the text while it is still there.
    if( ::testing::Test::HasFailure( ) )
    {
      std::cerr << "first failing formations variant " << i << ":\n"
                << readFile( strFile ).substr( 0, 3000 ) << std::endl;
      break;
    }
  }
}

TEST( InputRobustnessTest, FormationsFileSpecialCases )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  // A complete block for one formation, which the cases below break at known places. Its first
  // line takes 2 characters and the second 24, so substr( 2 ) drops the first and substr( 26 )
  // both.
  const std::string strBlock =
    "1\n" + std::string( "1 2 3 4 5 6 7 8 9 10 11\n" ) + "1 2 3 4 5 6 7 8 9 10 11\n" +
    "1 4 2 5 2 4 6 6 8 7 7\n" + "0 0 0 0 0 0 0 0 0\n" + "0 0 0 0 0 0 0 0 0\n" +
    "0 0 0 0 0 0 0 0 0\n" + "-50 -50 -50 -50 -50 -50 -50 -50 -50\n" +
    "50 50 50 50 50 50 50 50 50\n";
  struct Case
  {
    std::string strText;
    bool        bOk;
  };
  // An empty file is accepted, but a block cut in the middle is not. The broken numbers stand once
  // in the first line and once in the second, so that both the formation number and the entries
  // after it are covered.
  const std::vector<Case> cases = {
    { "", true },
    { strBlock, true },
    { "99999999999\n" + strBlock.substr( 2 ), false },
    { "-2147483649\n" + strBlock.substr( 2 ), false },
    { strBlock.substr( 0, strBlock.size( ) / 2 ), false },
    { "1\n1e+999 2 3 4 5 6 7 8 9 10 11\n" + strBlock.substr( 26 ), false },
    { "1\nnan 2 3 4 5 6 7 8 9 10 11\n" + strBlock.substr( 26 ), false },
    { std::string( 10000, '1' ) + "\n", false },
    { std::string( "\0\1\2\3", 4 ) + "\n", false },
  };
  testing::internal::CaptureStderr( );
  const Formations blank( "", FT_INITIAL, 0 );
  testing::internal::GetCapturedStderr( );
  for( const Case &c : cases )
  {
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    const bool bOk = fs.readFormations( dir.write( "case", c.strText ).c_str( ) );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    EXPECT_EQ( c.bOk, bOk ) << c.strText.substr( 0, 60 );
    EXPECT_EQ( c.bOk, strErr.empty( ) ) << c.strText.substr( 0, 60 );
    testing::internal::CaptureStderr( );
    expectFormationsInRange( fs, -1 );
    testing::internal::GetCapturedStderr( );
  }
  for( const std::string &strFile : { dir.path( ), dir.file( "missing" ), std::string( ) } )
  {
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    EXPECT_FALSE( fs.readFormations( strFile.c_str( ) ) ) << strFile;
    EXPECT_NE( "", testing::internal::GetCapturedStderr( ) ) << strFile;
  }
  Formations fs = blank;
  testing::internal::CaptureStderr( );
  EXPECT_FALSE( fs.readFormations( nullptr ) );
  // The constructor gets a null name, a formation far out of range and the smallest int as player.
  // It must survive this, report it and leave an object that says it is not valid.
  const Formations fsNull( nullptr, static_cast<FormationT>( INT_MAX ), INT_MIN );
  EXPECT_NE( "", testing::internal::GetCapturedStderr( ) );
  EXPECT_FALSE( fsNull.isValid( ) );
}

// A device or a FIFO without a writer as the formations file (the default
// file is read without the start-up's check) is refused before a read that
// could block or never end, and a regular file whose first line never ends
// (a sparse file of zeros) is refused at the line's bound instead of being
// read into memory whole. Each read runs in a child process, which is
// killed when it does not end within a generous bound.
TEST( InputRobustnessTest, FormationsFileThatIsNoRegularFileIsRefused )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string strFifo = dir.file( "fifo" );
  // Opening a FIFO for reading normally blocks until a writer opens it, and here none ever does.
  ASSERT_EQ( 0, mkfifo( strFifo.c_str( ), 0600 ) );
  const std::string strEndless = dir.file( "endless.conf" );
  {
    // Opening and closing the stream only creates the empty file that truncate needs.
    std::ofstream out( strEndless );
  }
  // The file grows to 2^40 bytes without data being written. It reads as zeros, so no newline ever
  // ends its first line.
  ASSERT_EQ( 0, truncate( strEndless.c_str( ), 1LL << 40 ) );
  for( const std::string &strFile :
       { strFifo, std::string( "/dev/zero" ), strEndless } )
  {
    // A read that hangs would hang the whole test program, so it runs in a child whose exit status
    // carries the result: 0 for accepted and 1 for refused.
    const pid_t pid = fork( );
    ASSERT_NE( -1, pid );
    if( pid == 0 )
    {
      // The child's reports go to /dev/null and do not mix with the test output.
      const int fdNull = open( "/dev/null", O_WRONLY );
      if( fdNull >= 0 )
        dup2( fdNull, STDERR_FILENO );
      Formations fs( nullptr, FT_INITIAL, 0 );
      // _exit leaves the child at once, without destructors and exit handlers. With a normal
      // return or exit the child could remove the temporary directory or flush output that belongs
      // to the parent.
      _exit( fs.readFormations( strFile.c_str( ) ) ? 0 : 1 );
    }
    int        iStatus  = -1;
    // The steady clock is used because it does not jump when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now( ) + std::chrono::seconds( 30 );
    // With WNOHANG the call returns 0 while the child runs and its pid once it has ended, so the
    // loop can watch the deadline in between.
    while( waitpid( pid, &iStatus, WNOHANG ) != pid )
    {
      if( std::chrono::steady_clock::now( ) > deadline )
      {
        // After the kill a blocking wait collects the child, so no zombie is left. The status then
        // tells of a signal and not of an exit, which makes the checks below fail.
        kill( pid, SIGKILL );
        waitpid( pid, &iStatus, 0 );
        break;
      }
      std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    EXPECT_TRUE( WIFEXITED( iStatus ) ) << strFile << ": the read did not end";
    EXPECT_EQ( 1, WIFEXITED( iStatus ) ? WEXITSTATUS( iStatus ) : -1 ) << strFile;
  }
}

// ============================================================ command line

namespace
{
// The working directory is changed to the temporary directory for the
// test, so that files named by broken options land there.
class WorkingDir
{
  // Stays empty when the old directory could not be found out; the destructor then does not try to
  // go back.
  std::string m_strOld;

public:
  explicit WorkingDir( const std::string &strDir )
  {
    char strBuf[4096];
    if( getcwd( strBuf, sizeof( strBuf ) ) != nullptr )
      m_strOld = strBuf;
    // An expectation is used and not an assertion, since the fatal kind returns from the function
    // and cannot be used in a constructor.
    EXPECT_EQ( 0, chdir( strDir.c_str( ) ) );
  }
  ~WorkingDir( )
  {
    if( !m_strOld.empty( ) && chdir( m_strOld.c_str( ) ) != 0 )
      ADD_FAILURE( ) << "cannot return to " << m_strOld;
  }
};

// Holds everything a command line is read into, so that each run starts from default values.
// Reports and normal output go to separate string streams, which lets the tests check each on its
// own.
struct CommandLineRun
{
  ServerSettings     ss;
  PlayerSettings     ps;
  Logger             logAction{ std::cout };
  Logger             logDraw{ std::cout };
  LogFile            osAction{ "action" };
  LogFile            osDraw{ "draw" };
  std::ostringstream out;
  std::ostringstream err;
  PlayerStartValues  values{ 6000 };

  CommandLineResultT run( const std::vector<std::string> &args )
  {
    // The reader takes writable C strings as main does, so each word gets its own buffer with a
    // NUL at the end. The first entry stands for the program name. The pointers are collected only
    // after all buffers exist, and they stay valid until the call returns.
    std::vector<std::vector<char>> storage;
    storage.emplace_back( std::vector<char>{ 'p', '\0' } );
    for( const std::string &str : args )
    {
      storage.emplace_back( str.begin( ), str.end( ) );
      storage.back( ).push_back( '\0' );
    }
    std::vector<char *> argv;
    for( std::vector<char> &s : storage )
      argv.push_back( s.data( ) );
    // As in main, a null pointer follows the last word and is not included in the count.
    argv.push_back( nullptr );
    return readCommandLine( static_cast<int>( storage.size( ) ), argv.data( ),
                            values, ss, ps, logAction, logDraw, osAction,
                            osDraw, out, err );
  }
};
} // namespace

TEST( InputRobustnessTest, CommandLineVariantsAreReadOrReported )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  // Declared after the temporary directory and so destroyed before it: the process has left the
  // directory by the time that object goes away.
  WorkingDir cwd( dir.path( ) );
  const std::string strGoodPs = dir.write( "good-ps", "player_conf_thr:0.5\n" );
  const std::string strGoodSs = dir.write( "good-ss", "simulator_step:100\n" );
  // The file holds a value that is refused, followed by a long line that has no newline at its
  // end.
  const std::string strBadPs = dir.write( "bad-ps", "player_when_to_intercept:-5\n" + std::string( 9999, 'z' ) );
  const std::string strBin = dir.write( "binary", std::string( "\0\377\1(\n:", 6 ) );
  // Besides good and bad files the list has a directory, a missing file, an empty name and a name
  // of 300 characters, which is longer than common file systems allow.
  const std::vector<std::string> files = { strGoodPs, strGoodSs, strBadPs, strBin,
                                           dir.path( ), dir.file( "missing" ), "",
                                           dir.file( std::string( 300, 'f' ) ),
                                           dir.file( "log-out" ) };

  // A full set of valid pairs of option and value. No formations.conf exists in the temporary
  // directory, and the run below still has to end without a report, so reading the command line
  // alone does not complain about it.
  const std::vector<std::string> base = {
    "-t", "KVO", "-h", "127.0.0.1", "-p", "6000", "-n", "3", "-m", "1",
    "-r", "-1", "-v", "9.3", "-i", "0", "-l", "10..20 100", "-d", "3-5 0",
    "-c", strGoodPs, "-s", strGoodSs, "-f", "formations.conf",
    "-o", dir.file( "log-out" ), "-a", dir.file( "draw-out" ) };
  {
    CommandLineRun r;
    EXPECT_EQ( CL_START, r.run( base ) );
    EXPECT_EQ( "", r.err.str( ) );
    EXPECT_TRUE( checkStartValues( r.values, r.ps, r.err ) );
  }

  Mutator mut( 4242u );
  for( int i = 0; i < 1000; i++ )
  {
    std::vector<std::string> args = base;
    for( int k = 0, n = 1 + static_cast<int>( mut.below( 4 ) ); k < n; k++ )
    {
      const std::size_t j = mut.below( args.size( ) );
      // True when the word before is a two-character option that takes a file name. Such values
      // are only replaced by names from the list, because a random word after -o or -a could
      // create a file in some other place.
      const bool bFile = j > 0 && args[j - 1].size( ) == 2 &&
                         std::strchr( "csfoa", args[j - 1][1] ) != nullptr;
      switch( mut.below( 7 ) )
      {
        case 0:  // a word dropped: the pairs shift, a last option has no value
          args.erase( args.begin( ) + static_cast<long>( j ) );
          break;
        case 1:  // an option repeated
          args.insert( args.begin( ) + static_cast<long>( j ), args[j] );
          break;
        case 2:  // a file value replaced
          // The word replaced here can be an option as well, in which case a file name stands
          // where an option is expected.
          args[j] = files[mut.below( files.size( ) )];
          break;
        case 3:  // a nasty word
          args[j] = bFile ? files[mut.below( files.size( ) )] : mut.nasty( );
          break;
        case 4:  // a byte or two changed (file values stay in the directory)
          if( !bFile )
            args[j] = mut.mutateOnce( args[j] );
          break;
        case 5:  // an option without its value at the end
          // The letters include the x, which is no known option, so an unknown option at the end
          // is tried too.
          args.push_back( "-" + std::string( 1, "acdfhilmnoprstv?x"[mut.below( 17 )] ) );
          break;
        default:  // an over-long value
          if( !bFile )
            args[j] = std::string( 10000, 'k' );
          break;
      }
      // In an empty list there is no word left to change, so the loop ends here.
      if( args.empty( ) )
        break;
    }
    CommandLineRun r;
    testing::internal::CaptureStderr( );
    const CommandLineResultT res = r.run( args );
    testing::internal::GetCapturedStderr( );
    // The results are tied to the streams: an exit with an error must explain itself on the error
    // stream, and a normal exit must have printed something.
    if( res == CL_EXIT_ERROR )
    {
      EXPECT_NE( "", r.err.str( ) ) << "variant " << i;
    }
    if( res == CL_EXIT_OK )
    {
      EXPECT_NE( "", r.out.str( ) ) << "variant " << i;
    }
    // A missing value for the last option is a usage error.
    if( args.size( ) % 2 == 1 && args.back( ).rfind( "-he", 0 ) != 0 &&
        res == CL_START )
    {
      // Options stand at the even places, so the scan moves in steps of two and stops before the
      // last word, which has no value. The prefix -he tells the help option from -h, which takes
      // the host.
      bool bHelpBefore = false;
      for( std::size_t k = 0; k + 1 < args.size( ); k += 2 )
        if( args[k].rfind( "-he", 0 ) == 0 || args[k] == "-?" )
          bHelpBefore = true;
      EXPECT_TRUE( bHelpBefore ) << "variant " << i;
    }
    // strnlen returns the limit when it finds no NUL within it, so a smaller result proves that
    // the name is terminated inside its buffer. The words of 10000 characters put this to the
    // test.
    EXPECT_LT( strnlen( r.values.strTeamName, PlayerStartValues::MAX_TEAM_NAME ),
               static_cast<std::size_t>( PlayerStartValues::MAX_TEAM_NAME ) );
    EXPECT_LT( strnlen( r.values.strHost, PlayerStartValues::MAX_HOST ),
               static_cast<std::size_t>( PlayerStartValues::MAX_HOST ) );
    EXPECT_LT( strnlen( r.values.strFormations, PlayerStartValues::MAX_FILE ),
               static_cast<std::size_t>( PlayerStartValues::MAX_FILE ) );
    expectSettingsInRange( r.ss, r.ps );
    std::ostringstream err;
    // Reading may accept a value that is of no use for a start. The check afterwards must either
    // let through only numbers in range or say what is wrong.
    if( checkStartValues( r.values, r.ps, err ) )
    {
      EXPECT_GE( r.values.iNr, 1 );
      EXPECT_LE( r.values.iNr, FormationTypeInfo::MAX_PLACES );
      EXPECT_GE( r.ps.getInitialFormation( ), FT_INITIAL );
      EXPECT_LT( r.ps.getInitialFormation( ), MAX_FORMATION_TYPES );
    }
    else
      EXPECT_NE( "", err.str( ) );
  }
}

TEST( InputRobustnessTest, CommandLineSpecialCases )
{
  TempDir dir( "kvo-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  WorkingDir cwd( dir.path( ) );
  const std::string strBadPs = dir.write( "bad-ps", "player_when_to_intercept:-5\n" );
  // Files that cannot be read or hold bad lines are reported.
  for( const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{
         { "-c", dir.path( ) }, { "-s", dir.path( ) }, { "-c", dir.file( "missing" ) },
         { "-c", strBadPs }, { "-o", dir.path( ) }, { "-a", dir.path( ) },
         { "-t", std::string( 10000, 't' ) }, { "-h", std::string( 10000, 'h' ) },
         { "-f", std::string( 10000, 'f' ) }, { "-x", "1" }, { "-n" }, { "-t", "A", "-p" } } )
  {
    // Only the report is checked and not the result, as the cases range from a file with a bad
    // line to an option without a value.
    CommandLineRun r;
    testing::internal::CaptureStderr( );
    r.run( args );
    testing::internal::GetCapturedStderr( );
    EXPECT_NE( "", r.err.str( ) ) << args[0];
  }
  // Huge numbers stay at the limits; the range check refuses them. A port
  // or mode that is no number in its range is refused at once.
  {
    CommandLineRun r;
    // The range ends at the largest int, where a loop that counts one step past its end would
    // overflow. The player number does not fit an int, becomes 0 and is then refused by the start
    // check, which wants at least 1.
    EXPECT_EQ( CL_START, r.run( { "-n", "99999999999",
                                  "-l", "1..2147483647", "-d", "99999999999" } ) );
    EXPECT_EQ( 0, r.values.iNr );   // no whole number of an int: none
    std::ostringstream err;
    EXPECT_FALSE( checkStartValues( r.values, r.ps, err ) );
    EXPECT_NE( "", err.str( ) );
  }
  for( const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{ { "-p", "-2147483649" },
                                              { "-m", "-" } } )
  {
    CommandLineRun r;
    EXPECT_EQ( CL_EXIT_ERROR, r.run( args ) ) << args[1];
    EXPECT_NE( "", r.err.str( ) ) << args[1];
  }
  // A version that is no number in its range is refused; an info value
  // that is no 1 prints nothing.
  {
    CommandLineRun r;
    EXPECT_EQ( CL_EXIT_ERROR, r.run( { "-v", "nan" } ) );
    EXPECT_NE( "", r.err.str( ) );
  }
  {
    CommandLineRun r;
    EXPECT_EQ( CL_START, r.run( { "-i", "inf" } ) );
    EXPECT_FALSE( r.values.bInfo );
  }
}

// ================================================================ console

namespace
{
} // namespace

class InputRobustnessConsoleTest : public WorldModelFixture
{
protected:
  // The order of the members matters: the connection needs the port of the running server, and the
  // handler and the player hold plain pointers to what is declared above them. Destruction in
  // reverse order takes the users away first.
  LoopbackServer              server;
  Connection                  connection;
  std::unique_ptr<ActHandler> act;
  std::unique_ptr<Player>     player;

  InputRobustnessConsoleTest( ) :
    connection( "127.0.0.1", server.port( ), WorldModel::MAX_MSG )
  {
    ss.setSimulatorStep( 0 );
    act = std::make_unique<ActHandler>( &connection, &wm( ), &ss );
    formations.setPlayerInFormation( 1 );
    player = std::make_unique<Player>( act.get( ), &wm( ), &ss, &ps,
                                       &formations, "KVO", 9.3 );
    setCurrentTime( 100 );
    placeAgent( OBJECT_TEAMMATE_7, SIDE_LEFT, VecPosition( 0, 0 ) );
    placeBall( VecPosition( 0.5, 0 ) );
    placePlayer( OBJECT_OPPONENT_4, VecPosition( 10, 0 ) );
    // Takes what the set-up may have sent off the socket, so the test begins with nothing waiting.
    server.drain( );
  }
};

TEST_F( InputRobustnessConsoleTest, ConsoleLineVariantsDoNoHarm )
{
  // The lines cover commands with and without numbers, one in the server's own bracket form and
  // some that only show information. None of them is the q that ends the input loop.
  const std::vector<std::string> base = {
    "d 50", "d 50 3", "de 10", "t 30", "k 80 -20", "ka 10 5 1", "m -10 5",
    "c 45", "n -40", "v wide low", "v narrow high", "s hello", "o 0.5 20",
    "p 10 0", "a", "h", "cs", "ss", "(move 1 2)", "g 10 10", "i 3 4" };
  Mutator mut( 99u );
  for( int i = 0; i < 1500; i++ )
  {
    std::string strLine = base[mut.below( base.size( ) )];
    if( mut.chance( 50 ) )
    {
      // a nasty word for each number
      std::string strOut;
      // Here the line is changed word by word, so the command itself survives and the broken
      // number reaches its reader: k 80 -20 can become k nan -20. A word counts as a number if it
      // ends in a digit, which leaves the 2) of the bracket form alone. The word read is never
      // empty, so back( ) is valid.
      std::istringstream in( strLine );
      for( std::string strWord; in >> strWord; )
        strOut += ( strOut.empty( ) ? "" : " " ) +
                  ( std::isdigit( static_cast<unsigned char>( strWord.back( ) ) ) && mut.chance( 70 )
                      ? mut.nasty( ) : strWord );
      strLine = strOut;
    }
    else
      strLine = mut.mutateOnce( strLine );
    // The input loop hands over no more than this many characters, and the direct call has to keep
    // to the same limit.
    if( strLine.size( ) > static_cast<std::size_t>( Player::MAX_CONSOLE_LINE ) )
      strLine.resize( Player::MAX_CONSOLE_LINE );
    // The command function takes a writable C string, so the line is copied into a buffer of its
    // own with a NUL at the end.
    std::vector<char> line( strLine.begin( ), strLine.end( ) );
    line.push_back( '\0' );
    std::ostringstream out;
    testing::internal::CaptureStderr( );
    // The result must be true for every variant, however little of the line makes sense.
    EXPECT_TRUE( player->executeStringCommand( line.data( ), out ) );
    testing::internal::GetCapturedStderr( );

    // What the queue would send is well formed: no non-finite numbers and
    // balanced brackets.
    const SoccerCommand soc = act->getPrimaryCommand( );
    if( soc.commandType != CMD_ILLEGAL )
    {
      // Building the text needs an object that is not constant, so it works on a copy.
      SoccerCommand copy = soc;
      char strCommand[MAX_COMMAND_STR];
      testing::internal::CaptureStderr( );
      const bool bText = copy.getCommandString( strCommand, &ss );
      testing::internal::GetCapturedStderr( );
      // The buffer is only looked at when the call reports success, since it may hold no text
      // otherwise.
      if( bText )
      {
        const std::string str = strCommand;
        EXPECT_EQ( std::string::npos, str.find( "nan" ) ) << strLine.substr( 0, 80 ) << " -> " << str;
        EXPECT_EQ( std::string::npos, str.find( "inf" ) ) << strLine.substr( 0, 80 ) << " -> " << str;
        EXPECT_EQ( std::count( str.begin( ), str.end( ), '(' ),
                   std::count( str.begin( ), str.end( ), ')' ) ) << str;
      }
      // The count says how often the command is to be sent, so a command in the queue must ask for
      // at least one.
      EXPECT_GE( soc.iTimes, 1 );
    }
    // The queue is emptied after each line. Otherwise a command left from an earlier variant would
    // be checked again for a line that queued nothing.
    act->emptyQueue( );
    server.drain( );
    if( ::testing::Test::HasFailure( ) )
      break;
  }
}

TEST_F( InputRobustnessConsoleTest, InputLoopTakesBinaryAndOverLongLines )
{
  std::string strIn;
  Mutator mut( 5u );
  for( int i = 0; i < 200; i++ )
  {
    // The binary part may contain line ends, so one entry can reach the loop as several lines.
    // Every tenth entry is longer than a console line may be.
    std::string strLine = mut.binary( ) + ( i % 10 == 0 ? std::string( 10000, 'd' ) : "" );
    // A line that begins with q would end the loop before the rest is read.
    if( strLine[0] == 'q' )
      strLine[0] = 'x';
    strIn += strLine + "\n";
  }
  // The length 10 keeps the NUL and the text behind it in the string. The line after the q must
  // not be read any more, which is why it asks for a different angle.
  strIn += std::string( "t 1\0 junk\n", 10 ) + "q\nt 2\n";
  std::istringstream in( strIn );
  std::ostringstream out;
  testing::internal::CaptureStderr( );
  player->handleInput( in, out );
  testing::internal::GetCapturedStderr( );
  EXPECT_FALSE( player->isLoopRunning( ) );
  // An angle of 1 shows two things: the line with the NUL was taken as t 1 after all the broken
  // ones, and the t 2 behind the q was never carried out.
  EXPECT_DOUBLE_EQ( 1, act->getPrimaryCommand( ).dAngle );
}
