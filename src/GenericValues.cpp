/*
 * Reads, checks, writes back and prints named settings whose storage belongs to somebody else.
 * Each GenericValueT ties a name to the raw address of a field, a type tag and a range;
 * GenericValues owns a bounded list of them and finds them by name. Fields are registered with
 * addSetting first, since readValues and setValue reach only installed names. A settings file goes
 * from readValues line by line to readLine, which splits it into two words, and on to
 * GenericValueT::setValue, which converts, checks and stores. While a file is read, errorStream
 * sends the messages to the shared fault collector instead of stderr. saveValues and show go the
 * other way, from the fields to text.
 */
#include "GenericValues.h"

#include "BoundedFile.h"
#include "BoundedLine.h"
#include "ShownText.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <strings.h>

namespace
{
// Reads a base-10 integer like strtol and keeps it within the 32-bit range,
// so that an out-of-range number gives the nearest limit (which a setting's
// range may then refuse).
int textToInt( const char *str )
{
  // Text that does not start with a number gives 0, and whatever follows the digits is ignored:
  // "12abc" gives 12. Where long has 64 bits, "3000000000" is parsed exactly and cut to 2147483647
  // below; where it has 32, strtol stops at that limit itself.
  const long l = std::strtol( str, nullptr, 10 );
  if( l > INT_MAX )
    return INT_MAX;
  if( l < INT_MIN )
    return INT_MIN;
  return static_cast<int>( l );
}

// Writes a bound of a range: an integer's in decimal, a double's in the
// stream's default form.
void writeBound( std::ostream &err, double d, GenericValueKind type )
{
  // The stream's default six digits would show an integer bound such as 2147483647 as 2.14748e+09,
  // hence the detour over long long.
  if( type == GENERIC_VALUE_INTEGER )
    err << static_cast<long long>( d );
  else
    err << d;
}

// The line of a number outside its setting's range.
void reportOutOfRange( std::ostream &err, const std::string &strName,
                       const char *strValue, GenericValueRange range,
                       GenericValueKind type )
{
  err << "(GenericValueT::setValue) value '"
      << ShownText::printableLine( strValue ) << "' for '" << strName
      << "' is outside its range ";
  writeBound( err, range.dMin, type );
  err << " to ";
  writeBound( err, range.dMax, type );
  err << "; the value in force is kept" << std::endl;
}

// A truth value from text: a text that begins with a digit is a number that
// is true when it is not 0; otherwise "on", "true" and "yes" (in any case)
// are true and everything else is false.
bool textToBool( const char *str )
{
  // The cast is needed because isdigit is undefined for a negative char. "007" is true and "0"
  // false; "-1" does not begin with a digit, so it is compared with the words and gives false.
  if( std::isdigit( static_cast<unsigned char>( str[0] ) ) )
    return std::strtol( str, nullptr, 10 ) != 0;
  return strcasecmp( str, "on" ) == 0 || strcasecmp( str, "true" ) == 0 ||
         strcasecmp( str, "yes" ) == 0;
}

bool isBlank( char c )
{
  return std::isspace( static_cast<unsigned char>( c ) ) != 0;
}

// Splits the next blank-separated word off strLine from position iPos on.
// Returns false when no word is left.
bool nextWord( const std::string &strLine, std::size_t &iPos, std::string &strWord )
{
  // iPos is carried from call to call: it ends just behind the word, so the next call goes on from
  // there. A carriage return counts as a blank and therefore does not end up in a word.
  while( iPos < strLine.size( ) && isBlank( strLine[iPos] ) )
    ++iPos;
  if( iPos >= strLine.size( ) )
    return false;
  const std::size_t iStart = iPos;
  while( iPos < strLine.size( ) && !isBlank( strLine[iPos] ) )
    ++iPos;
  strWord = strLine.substr( iStart, iPos - iStart );
  return true;
}

// A comment or an empty line of a settings file.
bool isSkippedLine( const std::string &strLine )
{
  // Looks at the first two columns only; a '#' further along is left to readLine, which ignores
  // what follows the second word.
  return strLine.empty( ) || strLine[0] == '#' ||
         ( strLine.size( ) > 1 && strLine[0] == ' ' && strLine[1] == '#' );
}
} // namespace

/*****************************************************************************/
/**************************** GenericValueT **********************************/
/*****************************************************************************/

GenericValueT::GenericValueT( const char *strName, void *vAddress,
                              GenericValueKind type )
  : GenericValueT( strName, vAddress, type, fullRange( type ) )
{
}

// The address is kept, not the value, so the field must outlive this object. Its real type must
// match the type tag, because setValue, getValue and show cast without a check; a string field
// needs GENERIC_VALUE_STRING_SIZE bytes. The range is taken as given; addSetting narrows it
// beforehand.
GenericValueT::GenericValueT( const char *strName, void *vAddress,
                              GenericValueKind type, GenericValueRange range )
  : m_strName( strName != nullptr ? strName : "" ),
    m_vAddress( vAddress ),
    m_type( type ),
    m_range( range )
{
}

GenericValueRange GenericValueT::getRange( ) const
{
  return m_range;
}

// Strings and booleans get the double's range too, but setValue does not consult it for them. A
// double holds each 32-bit integer exactly, so one range type serves both number kinds.
GenericValueRange GenericValueT::fullRange( GenericValueKind type )
{
  if( type == GENERIC_VALUE_INTEGER )
    return { static_cast<double>( INT_MIN ), static_cast<double>( INT_MAX ) };
  return { -DBL_MAX, DBL_MAX };
}

const char *GenericValueT::getName( ) const
{
  return m_strName.c_str( );
}

GenericValueKind GenericValueT::getType( ) const
{
  return m_type;
}

// Each case converts and checks before it writes, so a refused value leaves the field as it was. A
// null text is treated as an empty one.
bool GenericValueT::setValue( const char *strValue, std::ostream &err )
{
  const char *str = ( strValue != nullptr ) ? strValue : "";
  switch( m_type )
  {
    case GENERIC_VALUE_DOUBLE:
    {
      // "nan", "inf" or an exponent beyond the range is no setting
      const double d = std::strtod( str, nullptr );
      // This test has to come before the range test: comparisons with NaN are false, so NaN would
      // pass both bounds and be stored.
      if( !std::isfinite( d ) )
      {
        err << "(GenericValueT::setValue) value '"
            << ShownText::printableLine( str ) << "' for '" << m_strName
            << "' is not a finite number" << std::endl;
        return false;
      }
      if( d < m_range.dMin || d > m_range.dMax )
      {
        reportOutOfRange( err, m_strName, str, m_range, m_type );
        return false;
      }
      *static_cast<double *>( m_vAddress ) = d;
      return true;
    }
    case GENERIC_VALUE_STRING:
    {
      const std::size_t iLen = std::strlen( str );
      // The terminator takes one byte of the field, so the longest text accepted is one less than
      // the size; the copy of iLen + 1 bytes below includes that terminator.
      if( iLen >= GENERIC_VALUE_STRING_SIZE )
      {
        err << "(GenericValueT::setValue) text for '" << m_strName
            << "' is longer than " << GENERIC_VALUE_STRING_SIZE - 1
            << " characters" << std::endl;
        return false;
      }
      std::memcpy( m_vAddress, str, iLen + 1 );
      return true;
    }
    case GENERIC_VALUE_BOOLEAN:
      *static_cast<bool *>( m_vAddress ) = textToBool( str );
      return true;
    case GENERIC_VALUE_INTEGER:
    {
      const int i = textToInt( str );
      // textToInt has already cut the number to the int limits. "99999999999" is thus refused by a
      // range of 0 to 100, but stored as 2147483647 when the range reaches that far.
      if( static_cast<double>( i ) < m_range.dMin ||
          static_cast<double>( i ) > m_range.dMax )
      {
        reportOutOfRange( err, m_strName, str, m_range, m_type );
        return false;
      }
      *static_cast<int *>( m_vAddress ) = i;
      return true;
    }
  }
  // Reached only when m_type holds none of the four kinds.
  return false;
}

std::string &GenericValueT::getValue( std::string &strValue ) const
{
  // The 317 are a sign, 309 digits before the point, the point and six decimals.
  char strBuf[400];  // room for "%f" of the largest double (317 characters)
  switch( m_type )
  {
    case GENERIC_VALUE_DOUBLE:
      // The width of 2 has no effect, as "%f" writes six decimals and so at least eight characters
      // for a finite number: 2.5 becomes "2.500000".
      std::snprintf( strBuf, sizeof( strBuf ), "%2f",
                     *static_cast<const double *>( m_vAddress ) );
      strValue = strBuf;
      break;
    case GENERIC_VALUE_STRING:
      strValue = static_cast<const char *>( m_vAddress );
      break;
    // Gives "1" or "0" where show writes "true" or "false"; textToBool reads both forms back to
    // the same value.
    case GENERIC_VALUE_BOOLEAN:
      strValue = *static_cast<const bool *>( m_vAddress ) ? "1" : "0";
      break;
    case GENERIC_VALUE_INTEGER:
      strValue = std::to_string( *static_cast<const int *>( m_vAddress ) );
      break;
    default:
      strValue.clear( );
      break;
  }
  return strValue;
}

void GenericValueT::show( std::ostream &out, const char *strSeparator ) const
{
  out << m_strName << ( strSeparator != nullptr ? strSeparator : "" );
  switch( m_type )
  {
    case GENERIC_VALUE_DOUBLE:
      out << *static_cast<const double *>( m_vAddress );
      break;
    case GENERIC_VALUE_STRING:
      out << static_cast<const char *>( m_vAddress );
      break;
    case GENERIC_VALUE_BOOLEAN:
      out << ( *static_cast<const bool *>( m_vAddress ) ? "true" : "false" );
      break;
    case GENERIC_VALUE_INTEGER:
      out << *static_cast<const int *>( m_vAddress );
      break;
  }
  // No flush per line; saveValues flushes once after the last setting.
  out << "\n";
}

/*****************************************************************************/
/***************************** GenericValues *********************************/
/*****************************************************************************/

GenericValues::GenericValues( const char *strName, int iMaxValues )
  : m_strClassName( strName != nullptr ? strName : "" ),
    m_iValuesTotal( 0 ),
    m_iMaxGenericValues( iMaxValues > 0 ? iMaxValues : 0 )
{
  // A negative maximum was turned into 0 above; cast to size_t it would ask for an enormous
  // reserve.
  m_values.reserve( static_cast<std::size_t>( m_iMaxGenericValues ) );
}

// The list frees its GenericValueT objects; the fields behind their addresses are not owned and
// stay untouched.
GenericValues::~GenericValues( ) = default;

const char *GenericValues::getClassName( ) const
{
  return m_strClassName.c_str( );
}

int GenericValues::getValuesTotal( ) const
{
  return m_iValuesTotal;
}

bool GenericValues::addSetting( const char *strName, void *vAddress,
                                GenericValueKind type )
{
  return addSetting( strName, vAddress, type, GenericValueT::fullRange( type ) );
}

bool GenericValues::addSetting( const char *strName, void *vAddress,
                                GenericValueKind type, GenericValueRange range )
{
  if( strName == nullptr || vAddress == nullptr )
  {
    std::cerr << "(GenericValues::addSetting) no name or no address given"
              << std::endl;
    return false;
  }
  // Names are unique and compared with case, so a lookup has at most one match. A second
  // installation is refused and the first keeps its address and range.
  if( getValuePtr( strName ) != nullptr )
  {
    std::cerr << "Setting '" << strName << "' already installed." << std::endl;
    return false;
  }
  if( m_iValuesTotal >= m_iMaxGenericValues )
  {
    std::cerr << "GenericValues::addSetting buffer for " << m_strClassName
              << " is full (cannot add '" << strName << "')" << std::endl;
    return false;
  }
  // no range wider than the field can hold
  const GenericValueRange full = GenericValueT::fullRange( type );
  // An integer setting given 0 to 1e12 ends up with 0 to 2147483647. This also keeps infinite
  // bounds away from the cast to long long in writeBound.
  range.dMin = std::max( range.dMin, full.dMin );
  range.dMax = std::min( range.dMax, full.dMax );
  m_values.push_back(
    std::make_unique<GenericValueT>( strName, vAddress, type, range ) );
  ++m_iValuesTotal;
  return true;
}

// Searches in order of installation. The pointer still belongs to the list, and null means that no
// such setting is installed.
GenericValueT *GenericValues::getValuePtr( const char *strName ) const
{
  if( strName == nullptr )
    return nullptr;
  for( const auto &value : m_values )
    if( std::strcmp( value->getName( ), strName ) == 0 )
      return value.get( );
  return nullptr;
}

std::string &GenericValues::getValue( const char *strName,
                                      std::string &strValue ) const
{
  const GenericValueT *value = getValuePtr( strName );
  // An unknown name empties the caller's string, so an old content cannot pass for the setting's
  // value.
  if( value == nullptr )
  {
    strValue.clear( );
    return strValue;
  }
  return value->getValue( strValue );
}

bool GenericValues::setValue( const char *strName, const char *strValue )
{
  GenericValueT *value = getValuePtr( strName );
  // False stands for an unknown name as well as for a refused value; readLine asks getValuePtr to
  // tell them apart.
  return value != nullptr && value->setValue( strValue, errorStream( ) );
}

std::ostream &GenericValues::errorStream( )
{
  return m_bInBatch ? m_faults.stream( ) : std::cerr;
}

// Each call needs its endFaults. Without it m_bInBatch stays set and the messages of later
// setValue calls go to the collector instead of stderr.
void GenericValues::beginFaults( )
{
  m_faults.restart( );
  m_bInBatch = true;
}

void GenericValues::countFault( )
{
  m_faults.count( );
}

int GenericValues::endFaults( const std::string &strWhere, const char *strWhat )
{
  m_bInBatch = false;
  m_faults.tellUntold( strWhere, strWhat );
  return m_faults.getFaults( );
}

bool GenericValues::readValues( const char *strFile, const char *strSeparator )
{
  const std::string strFileName = ( strFile != nullptr ) ? strFile : "";
  // Opened without blocking and checked by its descriptor: a device or a
  // FIFO could block the reads or never end, and a file larger than any
  // settings file is not read at all.
  std::string strText, strWhy;
  // Both failures return before beginFaults, so their messages go straight to stderr and no batch
  // is left open.
  switch( BoundedFile::read( strFileName.c_str( ), BoundedFile::MAX_FILE_BYTES,
                             strText, strWhy ) )
  {
    case BoundedFile::FILE_READ:
      break;
    case BoundedFile::FILE_NOT_OPENED:
      std::cerr << "(GenericValues::readValues) Could not open file '"
                << strFileName << "'" << std::endl;
      return false;
    case BoundedFile::FILE_REFUSED:
      std::cerr << "(GenericValues::readValues) Could not open file '"
                << strFileName << "': " << strWhy << std::endl;
      return false;
  }

  std::istringstream in( strText );
  int         iLineNr = 0;
  std::string strLine;
  beginFaults( );
  for( LineReadT read = readBoundedLine( in, strLine, GENERIC_VALUES_MAX_LINE );
       read != LINE_END;
       read = readBoundedLine( in, strLine, GENERIC_VALUES_MAX_LINE ) )
  {
    // Comments, empty lines and overlong lines count as well, so the reported number matches the
    // line in the file.
    ++iLineNr;
    if( read == LINE_TOO_LONG )
    {
      errorStream( ) << "(GenericValues::readValues) '" << strFileName
                     << "' linenr " << iLineNr << ",  line longer than "
                     << GENERIC_VALUES_MAX_LINE << " characters" << std::endl;
      countFault( );
      // Drops what is left up to the newline, so that the tail of a long line is not taken for a
      // setting of its own.
      in.ignore( std::numeric_limits<std::streamsize>::max( ), '\n' );
      continue;
    }
    if( !isSkippedLine( strLine ) &&
        !readLine( strFileName, iLineNr, strLine, strSeparator ) )
      countFault( );
  }
  // Faulty lines do not stop the reading: when this gives false, the valid lines before and after
  // them have still been applied.
  return endFaults( "(GenericValues::readValues) '" + strFileName + "'",
                    "faulty lines" ) == 0;
}

// Applies one setting line of a settings file; writes the line's message
// and returns false when it holds fewer than two words, a word that is too
// long, or a setting that cannot be set.
bool GenericValues::readLine( const std::string &strFile, int iLineNr,
                              std::string strLine, const char *strSeparator )
{
  if( strSeparator != nullptr && strSeparator[0] != '\0' )
  {
    // Only the first separator is blanked, with as many blanks as it has characters. With "=",
    // "path=a=b" becomes "path a=b" and the value keeps its own "=". A line without the separator
    // is split at its blanks alone.
    const std::size_t iSep = strLine.find( strSeparator );
    if( iSep != std::string::npos )
      strLine.replace( iSep, std::strlen( strSeparator ),
                       std::strlen( strSeparator ), ' ' );
  }

  // Words after the second are ignored, which allows a remark behind the value; it also means that
  // a text value read from a file cannot contain a blank.
  std::size_t iPos = 0;
  std::string strName, strValue;
  const bool  bTwoWords = nextWord( strLine, iPos, strName ) &&
                         nextWord( strLine, iPos, strValue );
  if( bTwoWords && ( strName.size( ) > GENERIC_VALUES_MAX_WORD ||
                     strValue.size( ) > GENERIC_VALUES_MAX_WORD ) )
  {
    errorStream( ) << "(GenericValues::readValues) '" << strFile
                   << "' linenr " << iLineNr << ",  word longer than "
                   << GENERIC_VALUES_MAX_WORD << " characters" << std::endl;
    return false;
  }
  if( bTwoWords && setValue( strName.c_str( ), strValue.c_str( ) ) )
    return true;
  // A known setting that refuses its value has said why in its own line.
  if( bTwoWords && getValuePtr( strName.c_str( ) ) != nullptr )
    return false;

  // Left for a line with fewer than two words or an unknown name. strLine is this method's own
  // copy, so it is shown with its separator already blanked.
  errorStream( ) << "(GenericValues::readValues) '" << strFile << "' linenr "
                 << iLineNr << ",  error in '"
                 << ShownText::printableLine( strLine.c_str( ) ) << "'"
                 << std::endl;
  return false;
}

bool GenericValues::saveValues( const char *strFile, const char *strSeparator,
                                bool bAppend ) const
{
  const std::string strFileName = ( strFile != nullptr ) ? strFile : "";
  // Without bAppend the old content is gone as soon as the file opens, even if the writing fails
  // later.
  std::ofstream     out( strFileName, bAppend ? std::ios::app : std::ios::trunc );
  if( !out )
  {
    std::cerr << "Could not open file '" << strFileName << "'" << std::endl;
    return false;
  }
  show( out, strSeparator );
  // Output may sit in the stream's buffer until here, so a full disk may show only after the
  // flush; the test has to follow it.
  out.flush( );
  if( !out )
  {
    std::cerr << "(GenericValues::saveValues) could not write file '"
              << strFileName << "'" << std::endl;
    return false;
  }
  return true;
}

void GenericValues::show( std::ostream &out, const char *strSeparator ) const
{
  // Writes in order of installation, one line per setting.
  for( const auto &value : m_values )
    value->show( out, strSeparator );
}
