#include "GenericValues.h"

#include "BoundedLine.h"

#include "StartUpChecks.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <strings.h>

namespace
{
// Reads a base-10 integer like strtol and keeps it within the 32-bit range,
// so that an out-of-range number gives the nearest limit.
int textToInt( const char *str )
{
  const long l = std::strtol( str, nullptr, 10 );
  if( l > INT_MAX )
    return INT_MAX;
  if( l < INT_MIN )
    return INT_MIN;
  return static_cast<int>( l );
}

// A truth value from text: a text that begins with a digit is a number that
// is true when it is not 0; otherwise "on", "true" and "yes" (in any case)
// are true and everything else is false.
bool textToBool( const char *str )
{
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
  return strLine.empty( ) || strLine[0] == '#' ||
         ( strLine.size( ) > 1 && strLine[0] == ' ' && strLine[1] == '#' );
}
} // namespace

/*****************************************************************************/
/**************************** GenericValueT **********************************/
/*****************************************************************************/

GenericValueT::GenericValueT( const char *strName, void *vAddress,
                              GenericValueKind type )
  : m_strName( strName != nullptr ? strName : "" ),
    m_vAddress( vAddress ),
    m_type( type )
{
}

const char *GenericValueT::getName( ) const
{
  return m_strName.c_str( );
}

GenericValueKind GenericValueT::getType( ) const
{
  return m_type;
}

bool GenericValueT::setValue( const char *strValue )
{
  const char *str = ( strValue != nullptr ) ? strValue : "";
  switch( m_type )
  {
    case GENERIC_VALUE_DOUBLE:
    {
      // "nan", "inf" or an exponent beyond the range is no setting
      const double d = std::strtod( str, nullptr );
      if( !std::isfinite( d ) )
      {
        std::cerr << "(GenericValueT::setValue) value '" << str << "' for '"
                  << m_strName << "' is not a finite number" << std::endl;
        return false;
      }
      *static_cast<double *>( m_vAddress ) = d;
      return true;
    }
    case GENERIC_VALUE_STRING:
    {
      const std::size_t iLen = std::strlen( str );
      if( iLen >= GENERIC_VALUE_STRING_SIZE )
      {
        std::cerr << "(GenericValueT::setValue) text for '" << m_strName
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
      *static_cast<int *>( m_vAddress ) = textToInt( str );
      return true;
  }
  return false;
}

std::string &GenericValueT::getValue( std::string &strValue ) const
{
  char strBuf[400];  // room for "%f" of the largest double (317 characters)
  switch( m_type )
  {
    case GENERIC_VALUE_DOUBLE:
      std::snprintf( strBuf, sizeof( strBuf ), "%2f",
                     *static_cast<const double *>( m_vAddress ) );
      strValue = strBuf;
      break;
    case GENERIC_VALUE_STRING:
      strValue = static_cast<const char *>( m_vAddress );
      break;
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
  m_values.reserve( static_cast<std::size_t>( m_iMaxGenericValues ) );
}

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
  if( strName == nullptr || vAddress == nullptr )
  {
    std::cerr << "(GenericValues::addSetting) no name or no address given"
              << std::endl;
    return false;
  }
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
  m_values.push_back( std::make_unique<GenericValueT>( strName, vAddress, type ) );
  ++m_iValuesTotal;
  return true;
}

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
  return value != nullptr && value->setValue( strValue );
}

bool GenericValues::readValues( const char *strFile, const char *strSeparator )
{
  const std::string strFileName = ( strFile != nullptr ) ? strFile : "";
  // A device or a FIFO can block the open or the reads, or never end.
  const char *strWhy = StartUpChecks::whyNotRegularFile( strFileName.c_str( ) );
  if( strWhy != nullptr )
  {
    std::cerr << "(GenericValues::readValues) Could not open file '"
              << strFileName << "': " << strWhy << std::endl;
    return false;
  }
  std::ifstream in( strFileName );
  if( !in )
  {
    std::cerr << "(GenericValues::readValues) Could not open file '"
              << strFileName << "'" << std::endl;
    return false;
  }

  bool        bReturn = true;
  int         iLineNr = 0;
  std::string strLine;
  for( LineReadT read = readBoundedLine( in, strLine, GENERIC_VALUES_MAX_LINE );
       read != LINE_END;
       read = readBoundedLine( in, strLine, GENERIC_VALUES_MAX_LINE ) )
  {
    ++iLineNr;
    if( read == LINE_TOO_LONG )
    {
      std::cerr << "(GenericValues::readValues) '" << strFileName << "' linenr "
                << iLineNr << ",  line longer than " << GENERIC_VALUES_MAX_LINE
                << " characters" << std::endl;
      bReturn = false;
      in.ignore( std::numeric_limits<std::streamsize>::max( ), '\n' );
      continue;
    }
    if( !isSkippedLine( strLine ) &&
        !readLine( strFileName, iLineNr, strLine, strSeparator ) )
      bReturn = false;
  }
  if( in.bad( ) )
  {
    std::cerr << "(GenericValues::readValues) Could not read file '"
              << strFileName << "'" << std::endl;
    return false;
  }
  return bReturn;
}

// Applies one setting line of a settings file; writes the line's message
// and returns false when it holds fewer than two words, a word that is too
// long, or a setting that cannot be set.
bool GenericValues::readLine( const std::string &strFile, int iLineNr,
                              std::string strLine, const char *strSeparator )
{
  if( strSeparator != nullptr && strSeparator[0] != '\0' )
  {
    const std::size_t iSep = strLine.find( strSeparator );
    if( iSep != std::string::npos )
      strLine.replace( iSep, std::strlen( strSeparator ),
                       std::strlen( strSeparator ), ' ' );
  }

  std::size_t iPos = 0;
  std::string strName, strValue;
  const bool  bTwoWords = nextWord( strLine, iPos, strName ) &&
                         nextWord( strLine, iPos, strValue );
  if( bTwoWords && ( strName.size( ) > GENERIC_VALUES_MAX_WORD ||
                     strValue.size( ) > GENERIC_VALUES_MAX_WORD ) )
  {
    std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr "
              << iLineNr << ",  word longer than " << GENERIC_VALUES_MAX_WORD
              << " characters" << std::endl;
    return false;
  }
  if( bTwoWords && setValue( strName.c_str( ), strValue.c_str( ) ) )
    return true;

  std::cerr << "(GenericValues::readValues) '" << strFile << "' linenr "
            << iLineNr << ",  error in '" << strLine << "'" << std::endl;
  return false;
}

bool GenericValues::saveValues( const char *strFile, const char *strSeparator,
                                bool bAppend ) const
{
  const std::string strFileName = ( strFile != nullptr ) ? strFile : "";
  std::ofstream     out( strFileName, bAppend ? std::ios::app : std::ios::trunc );
  if( !out )
  {
    std::cerr << "Could not open file '" << strFileName << "'" << std::endl;
    return false;
  }
  show( out, strSeparator );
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
  for( const auto &value : m_values )
    value->show( out, strSeparator );
}
