// Robustness of the coach's outside input: its formations file (eleven
// values on every line), its command line and its console. A fixed-seed
// generator derives broken variants of valid inputs; nothing may crash, bad
// input must be reported where the reader promises it, and the values
// afterwards must stay in their ranges.

#include "CoachHarness.h"
#include "CoachOptions.h"
#include "Logger.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Each test takes a known good input, damages it with a Mutator of its own seed and passes the
// result straight to one reader inside the test process, capturing what that reader prints. One
// generator serves all variants of a test, so variant i depends on every draw before it, and an
// added or removed draw changes all that follow. The checks look at return value, messages and the
// resulting state together, because a reader that fails must still leave usable values. The
// formations and console loops stop at the first failing variant, while the command line loop runs
// to its end.
HeteroPlayerSelection sel;

namespace
{
// Two words lie one step outside a 32-bit int, 2147483648 above and -2147483649 below. 1e+999
// overflows a double, while 1e308 still fits but overflows once it is multiplied by ten. The list
// is static, so the references nasty( ) hands out stay valid.
const std::vector<std::string> &nastyWords( )
{
  static const std::vector<std::string> words = {
    "1e308", "1e+308", "1e+999", "-1e+999", "99999999999", "-2147483649",
    "2147483648", "nan", "-nan", "inf", "-inf", "", "-", ".", "1e", "#", ":",
    "(", ")", std::string( 10000, '9' ), std::string( 10000, 'x' ), "\t" };
  return words;
}

class Mutator
{
  std::mt19937 m_rng;

public:
  explicit Mutator( unsigned int iSeed ) : m_rng( iSeed ) { }

  // Gives 0 to n - 1, and 0 without a draw for n == 0, so a caller that uses the result as an
  // index must rule out an empty container itself. Insert positions ask for size + 1 to include
  // the end.
  std::size_t below( std::size_t n ) { return n == 0 ? 0 : m_rng( ) % n; }
  bool chance( int iPercent ) { return static_cast<int>( below( 100 ) ) < iPercent; }
  const std::string &nasty( ) { return nastyWords( )[below( nastyWords( ).size( ) )]; }

  // Works on a copy and may return it unchanged, for instance when the cut keeps the full length.
  // The result can be empty or hold zero bytes, so callers must cope with both.
  std::string mutateOnce( const std::string &strIn )
  {
    std::string str = strIn;
    switch( below( 8 ) )
    {
      case 0:
        str.resize( below( str.size( ) + 1 ) );
        break;
      case 1:
        // The emptiness check guards the index, since below( 0 ) would still return 0. The three
        // hits may fall on the same byte.
        for( int i = 0; i < 3 && !str.empty( ); i++ )
          str[below( str.size( ) )] = static_cast<char>( below( 256 ) );
        break;
      case 2:
        str.insert( below( str.size( ) + 1 ), std::string( 10000, 'w' ) );
        break;
      case 3:
      {
        std::vector<std::size_t> starts;
        // Collects where each run of digits begins: "-5.5" gives 1 and 3. The casts matter because
        // earlier mutations leave bytes above 127, which may be negative as char and are not
        // allowed in isdigit.
        for( std::size_t i = 0; i < str.size( ); i++ )
          if( std::isdigit( static_cast<unsigned char>( str[i] ) ) &&
              ( i == 0 || !std::isdigit( static_cast<unsigned char>( str[i - 1] ) ) ) )
            starts.push_back( i );
        if( starts.empty( ) )
        {
          str += nasty( );
          break;
        }
        const std::size_t iStart = starts[below( starts.size( ) )];
        std::size_t iEnd = iStart;
        // The dot counts as part of the number here, so "10.5" is replaced whole from its first
        // start, but from its second only the final 5 goes. A minus sign stays in front, which
        // turns "-7" and "nan" into "-nan".
        while( iEnd < str.size( ) && ( std::isdigit( static_cast<unsigned char>( str[iEnd] ) ) ||
                                       str[iEnd] == '.' ) )
          iEnd++;
        str.replace( iStart, iEnd - iStart, nasty( ) );
        break;
      }
      case 4:
      {
        // a line dropped or repeated
        std::vector<std::string> lines;
        std::istringstream in( str );
        for( std::string strLine; std::getline( in, strLine ); )
          lines.push_back( strLine );
        if( lines.empty( ) )
          break;
        const std::size_t i = below( lines.size( ) );
        // The repeated line is an element of the vector it is inserted into, which this form of
        // insert has to support.
        if( chance( 50 ) )
          lines.erase( lines.begin( ) + static_cast<long>( i ) );
        else
          lines.insert( lines.begin( ) + static_cast<long>( i ), lines[i] );
        str.clear( );
        // getline removed the line ends, so each line gets one back, even a last line that had
        // none. Dropping the only line leaves an empty text.
        for( const std::string &strLine : lines )
          str += strLine + "\n";
        break;
      }
      case 5:
        for( int i = 0, n = 1 + static_cast<int>( below( 8 ) ); i < n; i++ )
          str.insert( below( str.size( ) + 1 ), 1, static_cast<char>( below( 256 ) ) );
        break;
      case 6:
        // The blanks make the word stand alone and can split a number: "10 20" with "nan" at
        // position 1 becomes "1 nan 0 20", two values more than before.
        str.insert( below( str.size( ) + 1 ), " " + nasty( ) + " " );
        break;
      default:
        if( chance( 30 ) )
          str.clear( );
        else
          str.insert( below( str.size( ) + 1 ), "\n" + std::string( 300, ' ' ) + "1\n" );
        break;
    }
    return str;
  }

  std::string mutate( const std::string &str )
  {
    // One mutation is certain and each further one follows with 30 percent, so damage of different
    // kinds can pile up in one variant.
    std::string strOut = mutateOnce( str );
    while( chance( 30 ) )
      strOut = mutateOnce( strOut );
    return strOut;
  }
};

// Roles in range and strategic positions finite and within the bounds.
void expectFormationsInRange( const Formations &fs, int iVariant )
{
  for( int f = 0; f < MAX_FORMATION_TYPES; f++ )
    for( int p = 0; p < FormationTypeInfo::MAX_PLACES; p++ )
    {
      EXPECT_TRUE( FormationTypeInfo::isRole( fs.getPlayerType( p, static_cast<FormationT>( f ) ) ) )
        << "variant " << iVariant;
      // The illegal formation must still hold valid roles, but it is not asked for positions.
      if( f == FT_ILLEGAL )
        continue;
      for( const VecPosition &posBall : { VecPosition( 0, 0 ), VecPosition( 40, -25 ) } )
      {
        const VecPosition pos = fs.getStrategicPosition( p, posBall, 52.5, false, 0.8,
                                                         static_cast<FormationT>( f ) );
        EXPECT_TRUE( std::isfinite( pos.getX( ) ) && std::isfinite( pos.getY( ) ) )
          << "variant " << iVariant << " formation " << f << " place " << p;
        EXPECT_LE( pos.getX( ), 52.5 );
        // The bound is the 0.8 passed to the call times the half width of 34, so 27.2, with a
        // little room for rounding.
        EXPECT_LE( std::fabs( pos.getY( ) ), 0.8 * 34.0 + 1e-9 );
      }
    }
}
} // namespace

TEST( CoachInputRobustnessTest, FormationsFileVariantsAreReadOrReported )
{
  TempDir dir( "kvo-coach-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  const std::string strBase = readFile( KVO_SOURCE_DIR "/coach-formations.conf" );
  ASSERT_FALSE( strBase.empty( ) );
  testing::internal::CaptureStderr( );
  // Every later read starts from a copy of this object, so values left by one variant cannot hide
  // or cause a failure in the next.
  const Formations blank( "", FT_INITIAL, 0 );
  testing::internal::GetCapturedStderr( );
  {
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    EXPECT_TRUE( fs.readFormations( dir.write( "base", strBase ).c_str( ) ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr( ) );
    expectFormationsInRange( fs, -1 );
  }

  Mutator mut( 31337u );
  const std::string strFile = dir.file( "variant" );
  for( int i = 0; i < 500; i++ )
  {
    dir.write( "variant", mut.mutate( strBase ) );
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    const bool bOk = fs.readFormations( strFile.c_str( ) );
    const std::string strErr = testing::internal::GetCapturedStderr( );
    // A place line cut to one value per role is read as a players' file
    // line: the file is read, with one line that says so.
    const bool bPerRoleNote =
      std::count( strErr.begin( ), strErr.end( ), '\n' ) == 1 &&
      strErr.find( "' holds one value per role (9) on " ) != std::string::npos;
    // The comparison works both ways: a failed read must print something, and a successful one
    // must be silent except for the single note. The line count above keeps the note from excusing
    // a second message.
    EXPECT_EQ( bOk, strErr.empty( ) || bPerRoleNote )
      << "variant " << i << ": " << strErr;
    testing::internal::CaptureStderr( );
    // Checked after failed reads too, since a rejected file must not leave values out of range
    // behind.
    expectFormationsInRange( fs, i );
    testing::internal::GetCapturedStderr( );
    if( ::testing::Test::HasFailure( ) )
      break;
  }

  // Non-finite numbers, a directory and a missing file are reported.
  const std::string strInf = "1\n1e+999 1 1 1 1 1 1 1 1 1 1\n";
  // The first text has its eleven values, so only the number too large for a double can be the
  // reason to refuse it.
  for( const std::string &strName :
       { dir.write( "inf", strInf ), dir.path( ), dir.file( "missing" ) } )
  {
    Formations fs = blank;
    testing::internal::CaptureStderr( );
    EXPECT_FALSE( fs.readFormations( strName.c_str( ) ) ) << strName;
    EXPECT_NE( "", testing::internal::GetCapturedStderr( ) ) << strName;
  }
}

TEST( CoachInputRobustnessTest, CommandLineVariantsAreReadOrReported )
{
  TempDir dir( "kvo-coach-robust" );
  ASSERT_FALSE( dir.path( ).empty( ) );
  char strOld[4096];
  ASSERT_NE( nullptr, getcwd( strOld, sizeof( strOld ) ) );
  // The working directory belongs to the whole process. From here on only EXPECT checks are used,
  // as a failing ASSERT would return before the directory is restored at the end.
  ASSERT_EQ( 0, chdir( dir.path( ).c_str( ) ) );  // files of broken options land here

  const std::string strPs = dir.write( "ps", "player_conf_thr:0.5\n" );
  const std::string strSs = dir.write( "ss", "simulator_step:100\n" );
  const std::vector<std::string> files = { strPs, strSs, dir.path( ), dir.file( "missing" ),
                                           "", dir.write( "bad", "x\n" + std::string( 999, 'y' ) ) };
  const std::vector<std::string> base = {
    "-t", "Kvo", "-h", "127.0.0.1", "-p", "6002", "-i", "1", "-m", "0",
    "-v", "9.3", "-l", "10.20 30", "-c", strPs, "-s", strSs,
    "-f", "formations.conf", "-o", dir.file( "log" ) };
  Mutator mut( 8u );
  for( int i = 0; i < 800; i++ )
  {
    std::vector<std::string> args = base;
    for( int k = 0, n = 1 + static_cast<int>( mut.below( 4 ) ); k < n && !args.empty( ); k++ )
    {
      const std::size_t j = mut.below( args.size( ) );
      // Judged by the word before it as it stands after earlier changes. Values of file options
      // are swapped for prepared names instead of being garbled, so some passes change nothing.
      const bool bFile = j > 0 && args[j - 1].size( ) == 2 &&
                         std::strchr( "csfo", args[j - 1][1] ) != nullptr;
      switch( mut.below( 6 ) )
      {
        case 0: args.erase( args.begin( ) + static_cast<long>( j ) ); break;
        case 1: args.insert( args.begin( ) + static_cast<long>( j ), args[j] ); break;
        case 2: args[j] = bFile ? files[mut.below( files.size( ) )] : mut.nasty( ); break;
        case 3: if( !bFile ) args[j] = mut.mutateOnce( args[j] ); break;
        // An option added at the end has no value after it, unless a later pass appends another
        // word.
        case 4: args.push_back( "-" + std::string( 1, "cfhilmopstvx"[mut.below( 12 )] ) ); break;
        default: if( !bFile ) args[j] = std::string( 10000, 'k' ); break;
      }
    }
    std::vector<std::vector<char>> storage;
    storage.emplace_back( std::vector<char>{ 'c', '\0' } );
    for( const std::string &str : args )
    {
      storage.emplace_back( str.begin( ), str.end( ) );
      storage.back( ).push_back( '\0' );
    }
    // Pointers are taken only once every word has its closing zero, because push_back may move a
    // word's buffer. The null entry added last is not counted in the argument count.
    std::vector<char *> argv;
    for( std::vector<char> &s : storage )
      argv.push_back( s.data( ) );
    argv.push_back( nullptr );

    CoachOptions       opt;
    ServerSettings     ss;
    PlayerSettings     ps;
    LogFile            log{ "action" };
    std::ostringstream out, err;
    testing::internal::CaptureStderr( );
    const CoachOptionsResultT res = readCoachOptions( static_cast<int>( storage.size( ) ),
                                                      argv.data( ), opt, ss, ps, log, out, err );
    testing::internal::GetCapturedStderr( );
    if( res == COACH_OPTIONS_USAGE_ERROR )
    {
      EXPECT_NE( "", out.str( ) + err.str( ) ) << "variant " << i;
    }
    if( res == COACH_OPTIONS_HELP )
    {
      EXPECT_NE( "", out.str( ) ) << "variant " << i;
    }
    // strnlen returns the full size when it finds no zero, so a smaller result proves that the
    // name is terminated within its array, even after a value of 10000 characters.
    EXPECT_LT( strnlen( opt.strTeamName, CoachOptions::MAX_TEAM_NAME ),
               static_cast<std::size_t>( CoachOptions::MAX_TEAM_NAME ) );
    EXPECT_LT( strnlen( opt.strHost, CoachOptions::MAX_HOST_NAME ),
               static_cast<std::size_t>( CoachOptions::MAX_HOST_NAME ) );
    EXPECT_LT( strnlen( opt.strFormations, CoachOptions::MAX_FILE_NAME ),
               static_cast<std::size_t>( CoachOptions::MAX_FILE_NAME ) );
    EXPECT_GE( ps.getPlayerWhenToIntercept( ), 0 );
    EXPECT_TRUE( std::isfinite( ps.getPlayerConfThr( ) ) );
  }
  EXPECT_EQ( 0, chdir( strOld ) );
}

// The console's move command and the lines it passes on go out whole.
class CoachConsoleRobustnessTest : public CoachHarness
{
};

TEST_F( CoachConsoleRobustnessTest, ConsoleLinesGoOutWhole )
{
  // Empties the queue first, so that what is received later belongs to the console lines.
  server.receiveWaiting( );
  const std::vector<std::string> base = { "m 10 20 3", "m -5.5 7 11", "(say hello)",
                                          "(change_mode play_on)", "m" };
  Mutator mut( 12u );
  for( int i = 0; i < 300; i++ )
  {
    std::string strLine = base[mut.below( base.size( ) )];
    // This branch keeps the command's shape and replaces only words that end in a digit, so "m 10
    // 20 3" may become "m nan 20 1e+999". The other branch damages the line anywhere.
    if( mut.chance( 60 ) )
    {
      std::string strOut;
      std::istringstream in( strLine );
      for( std::string strWord; in >> strWord; )
        strOut += ( strOut.empty( ) ? "" : " " ) +
                  ( std::isdigit( static_cast<unsigned char>( strWord.back( ) ) ) && mut.chance( 70 )
                      ? mut.nasty( ) : strWord );
      strLine = strOut;
    }
    else
      strLine = mut.mutateOnce( strLine );
    // A line starting with q would end the coach's loop and break the final check.
    if( strLine.empty( ) || strLine[0] == 'q' )
      strLine = "m 1 2 3";
    // Leaves room for the closing zero within the console's line limit.
    if( strLine.size( ) >= static_cast<std::size_t>( BasicCoach::MAX_CONSOLE_LINE ) )
      strLine.resize( BasicCoach::MAX_CONSOLE_LINE - 1 );
    std::vector<char> line( strLine.begin( ), strLine.end( ) );
    line.push_back( '\0' );
    testing::internal::CaptureStdout( );
    testing::internal::CaptureStderr( );
    EXPECT_TRUE( coach->executeStringCommand( line.data( ) ) );
    testing::internal::GetCapturedStderr( );
    testing::internal::GetCapturedStdout( );
    const std::vector<std::string> sent = server.receiveWaiting( );
    if( strLine[0] == 'm' )
    {
      // a move goes out whole with finite numbers, or not at all
      ASSERT_LE( sent.size( ), 1u ) << strLine.substr( 0, 80 );
      // Nothing sent is accepted as a refusal. If a text did go out, its closing bracket shows
      // that it was not cut short.
      if( sent.size( ) == 1 )
      {
        const std::string &str = sent[0];
        EXPECT_EQ( 0u, str.find( "(move " ) ) << str.substr( 0, 80 );
        EXPECT_EQ( ')', str.back( ) ) << strLine.substr( 0, 80 ) << " -> " << str.substr( 0, 80 );
        EXPECT_EQ( std::string::npos, str.find( "nan" ) ) << str;
        EXPECT_EQ( std::string::npos, str.find( "inf" ) ) << str;
      }
    }
    if( ::testing::Test::HasFailure( ) )
      break;
  }
  EXPECT_TRUE( coach->isContLoop( ) );
}
