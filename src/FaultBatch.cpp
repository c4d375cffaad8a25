#include "FaultBatch.h"

#include <iostream>

FaultBatch::FaultBatch( int iMaxTold ) :
  m_iMaxTold( iMaxTold )
{
}

void FaultBatch::restart( )
{
  m_iFaults = 0;
  m_quiet.clear( );
}

std::ostream &FaultBatch::stream( )
{
  return m_iFaults < m_iMaxTold ? std::cerr : m_quiet;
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
    std::cerr << strWhere << ": " << m_iFaults - m_iMaxTold << " more "
              << strWhat << " not told" << std::endl;
}
