#ifndef KVO_FAULT_BATCH_H
#define KVO_FAULT_BATCH_H

// The faults of one batch of lines from outside (a settings or formations
// file, a message that sets many values), told on a bounded number of
// lines: the first faults in full, the others only counted and told in one
// line at the end.

#include <ostream>
#include <string>

class FaultBatch
{
public:
  // iMaxTold: the number of faults whose lines are told on err (without
  // err: on the error stream).
  explicit FaultBatch( int iMaxTold, std::ostream &err );
  explicit FaultBatch( int iMaxTold );
  FaultBatch( const FaultBatch & ) = delete;
  FaultBatch &operator=( const FaultBatch & ) = delete;

  // Begins a new batch: no fault counted yet.
  void          restart( );
  // Where the lines of the next fault go: err while fewer
  // than iMaxTold faults are counted, nothing after that.
  std::ostream &stream( );
  // One more fault, after its lines.
  void          count( );
  int           getFaults( ) const;
  // One line "strWhere: N more strWhat not told" for the faults past those
  // told, when there are any.
  void          tellUntold( const std::string &strWhere,
                            const char *strWhat ) const;

private:
  const int     m_iMaxTold;
  std::ostream &m_err;
  std::ostream  m_quiet{ nullptr };  // a stream without buffer writes nothing
  int           m_iFaults = 0;
};

#endif
