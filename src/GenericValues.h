#ifndef KVO_GENERIC_VALUES_H
#define KVO_GENERIC_VALUES_H

// A small registry of named, typed settings. A settings class keeps its
// values in ordinary typed fields and registers the address and kind of each
// field under a text name; through the registry a value can then be set from
// text, read back as text, and whole settings files read and written.

#include "FaultBatch.h"

#include <cstddef>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The kind of a registered value, i.e. the type of the field it addresses.
enum GenericValueKind
{
  GENERIC_VALUE_DOUBLE  = 0,  // a 64-bit floating-point field
  GENERIC_VALUE_STRING  = 1,  // a zero-terminated character buffer
  GENERIC_VALUE_BOOLEAN = 2,  // a one-byte truth value
  GENERIC_VALUE_INTEGER = 3   // a 32-bit signed integer field
};

// Every string setting is a character buffer of this many characters
// (terminator included); longer texts are refused.
const std::size_t GENERIC_VALUE_STRING_SIZE = 256;

// The longest line of a settings file (the end of line not counted) and the
// longest word of such a line.
const std::size_t GENERIC_VALUES_MAX_LINE = 255;
const std::size_t GENERIC_VALUES_MAX_WORD = 111;

// At most this many faults of one settings file (or of one batch of values
// set from another text, see GenericValues::beginFaults) are told line by
// line; one line at the end counts the others. (A file larger than
// BoundedFile::MAX_FILE_BYTES is refused before it is read.)
const int GENERIC_VALUES_MAX_ERRORS = 5;

// The range of a numeric setting: the values the program can use. The
// default range of a kind is every value the field can hold.
struct GenericValueRange
{
  double dMin;
  double dMax;
};

// One registered setting: its name, the address of its field, its kind and,
// for a number, the range of values it takes.
class GenericValueT
{
  std::string       m_strName;   // own copy of the name given at registration
  void             *m_vAddress;  // the field inside the settings object (not owned)
  GenericValueKind  m_type;      // the kind of the field
  GenericValueRange m_range;     // for a double or an integer

public:
  GenericValueT( const char *strName, void *vAddress, GenericValueKind type );
  GenericValueT( const char *strName, void *vAddress, GenericValueKind type,
                 GenericValueRange range );

  const char *getName( ) const;
  GenericValueKind getType( ) const;
  GenericValueRange getRange( ) const;

  // The range of a kind when none is given: the whole of a 32-bit integer,
  // the finite doubles.
  static GenericValueRange fullRange( GenericValueKind type );

  // Converts the text to the field's kind and stores it. Refuses (false, one
  // line on err, old value kept) a string longer than its buffer and a
  // number that is not finite or lies outside the setting's range; false
  // also for a kind outside the four.
  bool setValue( const char *strValue, std::ostream &err = std::cerr );

  // The field's value as text: a double as "%f", a string unchanged, a
  // boolean as 1 or 0, an integer in decimal; empty for an unknown kind.
  std::string &getValue( std::string &strValue ) const;

  // Writes name, separator, value and an end of line; doubles in the
  // stream's formatting, booleans as "true" or "false".
  void show( std::ostream &out, const char *strSeparator ) const;
};

// The registry. Settings classes derive from it and register their fields in
// their constructors.
class GenericValues
{
  std::string                                 m_strClassName;
  std::vector<std::unique_ptr<GenericValueT>> m_values;
  int                                         m_iValuesTotal;
  int                                         m_iMaxGenericValues;

public:
  GenericValues( const char *strName, int iMaxValues );
  virtual ~GenericValues( );

  GenericValues( const GenericValues & ) = delete;
  GenericValues &operator=( const GenericValues & ) = delete;

  const char *getClassName( ) const;
  int getValuesTotal( ) const;

  bool addSetting( const char *strName, void *vAddress, GenericValueKind type );
  // The same with the range of values the program can use.
  bool addSetting( const char *strName, void *vAddress, GenericValueKind type,
                   GenericValueRange range );
  GenericValueT *getValuePtr( const char *strName ) const;

  virtual std::string &getValue( const char *strName, std::string &strValue ) const;
  virtual bool setValue( const char *strName, const char *strValue );
  virtual bool readValues( const char *strFile, const char *strSeparator );
  virtual bool saveValues( const char *strFile, const char *strSeparator,
                           bool bAppend = false ) const;
  virtual void show( std::ostream &out, const char *strSeparator ) const;

  // The faults of one batch of values (those of a settings file, or of a
  // message that sets many values) are told on a bounded number of lines:
  // after beginFaults the error stream takes the lines of the first
  // GENERIC_VALUES_MAX_ERRORS faults counted with countFault, and nothing
  // after them. endFaults ends the batch, counts the faults not told in one
  // line "strWhere: N more strWhat not told" and gives the number of
  // faults counted.
  void beginFaults( );
  void countFault( );
  int  endFaults( const std::string &strWhere, const char *strWhat );

  // Where the faults of setValue, and those of a batch, are told: the
  // error stream, or nothing while a batch has told all the faults it may.
  std::ostream &errorStream( );

private:
  FaultBatch m_faults{ GENERIC_VALUES_MAX_ERRORS };  // of the batch begun last
  bool       m_bInBatch = false;

  bool readLine( const std::string &strFile, int iLineNr, std::string strLine,
                 const char *strSeparator );
};

#endif
