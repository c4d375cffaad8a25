/*
 * Switches the lines of a fault between a real stream and a mute one by the faults counted so far,
 * so a caller writes to stream( ) first and then calls count( ): with iMaxTold 2, the third fault
 * is silent.
 */
#include "FaultBatch.h"

#include <iostream>

FaultBatch::FaultBatch( int iMaxTold, std::ostream &err ) :
  m_iMaxTold( iMaxTold ),
  m_err( err )
{
}

FaultBatch::FaultBatch( int iMaxTold ) : FaultBatch( iMaxTold, std::cerr ) {}

void FaultBatch::restart( )
{
  m_iFaults = 0;
  m_quiet.clear( );
}

std::ostream &FaultBatch::stream( )
{
  return m_iFaults < m_iMaxTold ? m_err : m_quiet;
}

void FaultBatch::count( )
{
  ++m_iFaults;
}

int FaultBatch::getFaults( ) const
{
  return m_iFaults;
}

void FaultBatch::tellUntold( const std::string &strWhere,
                             const char *strWhat ) const
{
  if( m_iFaults > m_iMaxTold )
    m_err << strWhere << ": " << m_iFaults - m_iMaxTold << " more " << strWhat
          << " not told" << std::endl;
}
