// The field features: the grid tables over the field and their lookups by
// position (the attack susceptibility, the shoot, pass and dribble
// probabilities and the dribble feature).

#include "GroundFeature.h"

#include "BasicPlayer.h"
#include "WorldModel.h"

namespace
{

// The field's extent in the agent's coordinates.
constexpr double FIELD_HALF_LENGTH = 52.5;
// Half extents shift centre-origin coordinates to start at 0. They must stay half of the 105.0 and
// 68.0 that the block sizes below divide, or positions and blocks drift apart.
constexpr double FIELD_HALF_WIDTH  = 34.0;

// trunc( dQuotient ) limited to 0 .. iCount - 1; a quotient that is not a
// number reads the first index.
int clampedIndex( double dQuotient, int iCount )
{
  // The comparison is made in double before the cast, because converting an infinite or huge
  // quotient to int is undefined. It also catches the far edge: x = 52.5 gives 105 / 5.25 = 20,
  // which becomes row 19.
  if( dQuotient >= iCount - 1 )
    return iCount - 1;
  // A NaN fails both comparisons and so falls through to 0, as do negative quotients.
  if( dQuotient > 0.0 )
    return static_cast<int>( dQuotient );
  return 0;
}

// The element of a table of iRows x iColumns blocks of the given size at
// pos; positions outside the field read the nearest block.
template <int iRows, int iColumns>
double getGridValue( const double ( &table )[iRows][iColumns],
                     double dLength, double dWidth, VecPosition pos )
{
  // For x = 0 on the 20-row grid, 52.5 / 5.25 = 10 selects row 10.
  const int iRow = clampedIndex( ( pos.getX( ) + FIELD_HALF_LENGTH ) / dLength,
                                 iRows );
  // The count is reversed because columns run against y: y = -34 gives quotient 0 and the last
  // column, y = 34 is clamped to the last index and gives column 0. Clamping comes before the
  // subtraction, so the result stays within the table.
  const int iColumn = ( iColumns - 1 ) -
    clampedIndex( ( pos.getY( ) + FIELD_HALF_WIDTH ) / dWidth, iColumns );
  return table[ iRow ][ iColumn ];
}

// Overload for the 20 x 11 tables that supplies their block sizes. The array dimensions are part
// of the parameter type, so passing the 16 x 7 table here does not compile.
double getGridValue( const double ( &table )[GRID_ROWS][GRID_COLUMNS],
                     VecPosition pos )
{
  return getGridValue( table, LENGTH_BLOCKS_LEN, WIDTH_BLOCKS_LEN, pos );
}

} // namespace

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be local to this file. The values are about 5.25 x 6.18 m for
// the fine grid and 6.56 x 9.71 m for the coarse one.
const double LENGTH_BLOCKS_LEN   = 105.0 / GRID_ROWS;
const double WIDTH_BLOCKS_LEN    = 68.0 / GRID_COLUMNS;
const double LENGTH_BLOCKS_LEN_1 = 105.0 / GRID_ROWS_1;
const double WIDTH_BLOCKS_LEN_1  = 68.0 / GRID_COLUMNS_1;

// Values reach 1 in row 18 (x from 42 to 47.25) at the middle column and in row 19 on either side
// of it. The outermost columns drop to 0.4 in the last three rows.
const double PosAttackSusceptibility[GRID_ROWS][GRID_COLUMNS] = {
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0.05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.05 },
  { 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1 },
  { 0.15, 0.1, 0.05, 0, 0, 0, 0, 0, 0.05, 0.1, 0.15 },
  { 0.15, 0.15, 0.15, 0.13, 0.1, 0.1, 0.1, 0.13, 0.15, 0.15, 0.15 },
  { 0.2, 0.2, 0.2, 0.18, 0.15, 0.15, 0.15, 0.18, 0.2, 0.2, 0.2 },
  { 0.35, 0.25, 0.25, 0.22, 0.2, 0.2, 0.2, 0.22, 0.25, 0.25, 0.25 },
  { 0.35, 0.3, 0.3, 0.28, 0.3, 0.3, 0.3, 0.28, 0.3, 0.3, 0.3 },
  { 0.35, 0.35, 0.35, 0.3, 0.35, 0.35, 0.35, 0.3, 0.35, 0.3, 0.34 },
  { 0.4, 0.35, 0.35, 0.32, 0.35, 0.37, 0.35, 0.35, 0.35, 0.35, 0.4 },
  { 0.55, 0.5, 0.42, 0.4, 0.35, 0.4, 0.35, 0.4, 0.42, 0.5, 0.55 },
  { 0.67, 0.63, 0.5, 0.45, 0.4, 0.45, 0.4, 0.55, 0.6, 0.63, 0.67 },
  { 0.7, 0.67, 0.63, 0.6, 0.55, 0.5, 0.55, 0.6, 0.63, 0.67, 0.7 },
  { 0.73, 0.71, 0.67, 0.63, 0.6, 0.55, 0.6, 0.63, 0.67, 0.71, 0.73 },
  { 0.76, 0.75, 0.7, 0.67, 0.63, 0.57, 0.63, 0.67, 0.7, 0.75, 0.76 },
  { 0.82, 0.81, 0.75, 0.7, 0.67, 0.63, 0.67, 0.7, 0.75, 0.81, 0.82 },
  { 0.67, 0.7, 0.75, 0.85, 0.85, 0.9, 0.85, 0.85, 0.75, 0.7, 0.67 },
  { 0.4, 0.75, 0.85, 0.93, 0.96, 0.98, 0.96, 0.93, 0.85, 0.75, 0.4 },
  { 0.4, 0.8, 0.9, 0.95, 0.99, 1, 0.99, 0.95, 0.9, 0.8, 0.4 },
  { 0.4, 0.7, 0.85, 0.9, 1, 0.99, 1, 0.9, 0.85, 0.7, 0.4 },
};

// The ones fill rows 16 to 19 and columns 3 to 7, that is x from 31.5 and y within about 15.45 m
// of the centre line.
const double PosShootProbability[GRID_ROWS][GRID_COLUMNS] = {
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
  { 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0 },
  { 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0 },
  { 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0 },
  { 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0 },
};

// Every entry is 1, so the lookup gives the same result wherever the agent stands.
const double PosPassProbability[GRID_ROWS][GRID_COLUMNS] = {
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
};

// In rows 0 to 3 (x below -31.5) the seven middle columns are 0 and only the two columns at each
// side line allow dribbling. Near the opponents' goal the central blocks drop slightly, to 0.9.
const double PosDribbleProbability[GRID_ROWS][GRID_COLUMNS] = {
  { 0.8, 0.7, 0, 0, 0, 0, 0, 0, 0, 0.7, 0.8 },
  { 0.8, 0.7, 0, 0, 0, 0, 0, 0, 0, 0.7, 0.8 },
  { 0.8, 0.7, 0, 0, 0, 0, 0, 0, 0, 0.7, 0.8 },
  { 0.8, 0.7, 0, 0, 0, 0, 0, 0, 0, 0.7, 0.8 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 },
  { 1, 1, 1, 0.9, 0.9, 0.9, 0.9, 0.9, 1, 1, 1 },
  { 1, 1, 1, 0.9, 0.9, 0.9, 0.9, 0.9, 1, 1, 1 },
  { 1, 1, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 1, 1 },
  { 1, 1, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 1, 1 },
};

// Coarse-grid example: the centre spot gives 52.5 / 6.5625 = 8 and 34 / 9.71 = 3.5, hence row 8,
// column 3 and the value 0.3.
const double PosDribbleFeature[GRID_ROWS_1][GRID_COLUMNS_1] = {
  { 0.1, 0, 0, 0, 0, 0, 0.1 },
  { 0.1, 0, 0, 0, 0, 0, 0.1 },
  { 0.1, 0, 0, 0, 0, 0, 0.1 },
  { 0.1, 0, 0, 0, 0, 0, 0.1 },
  { 0.3, 0.2, 0.1, 0.1, 0.1, 0.2, 0.3 },
  { 0.32, 0.25, 0.15, 0.15, 0.15, 0.25, 0.32 },
  { 0.35, 0.3, 0.2, 0.2, 0.2, 0.3, 0.35 },
  { 0.4, 0.35, 0.25, 0.25, 0.25, 0.35, 0.4 },
  { 0.45, 0.4, 0.3, 0.3, 0.3, 0.4, 0.45 },
  { 0.5, 0.45, 0.35, 0.35, 0.35, 0.45, 0.5 },
  { 0.6, 0.5, 0.4, 0.4, 0.4, 0.5, 0.6 },
  { 0.65, 0.62, 0.6, 0.45, 0.6, 0.62, 0.65 },
  { 0.75, 0.72, 0.7, 0.8, 0.7, 0.72, 0.75 },
  { 0.8, 0.82, 0.8, 0.9, 0.8, 0.82, 0.8 },
  { 0.8, 0.95, 1, 1, 1, 0.95, 0.8 },
  { 0.82, 0.96, 1, 1, 1, 0.96, 0.82 },
};

// ============================================================ lookups

double BasicPlayer::getPosAttackSusceptibility( VecPosition pos ) const
{
  return getGridValue( PosAttackSusceptibility, pos );
}

double BasicPlayer::getObjectPosSusc( ObjectT obj ) const
{
  // An illegal object has no position to look up, so it returns before the world model is asked.
  // The 0.0 equals the table's lowest value, so callers cannot tell it from a spot at the own goal
  // line.
  if( obj == OBJECT_ILLEGAL )
    return 0.0;
  return getPosAttackSusceptibility( WM->getGlobalPosition( obj ) );
}

double BasicPlayer::getAgentPosShootProbability( ) const
{
  // The table holds just 0 and 1, so this result works as a yes or no for the agent's current
  // block.
  return getGridValue( PosShootProbability, WM->getAgentGlobalPosition( ) );
}

double BasicPlayer::getAgentPosPassProbability( ) const
{
  return getGridValue( PosPassProbability, WM->getAgentGlobalPosition( ) );
}

double BasicPlayer::getAgentPosDribbleProbability( ) const
{
  return getGridValue( PosDribbleProbability, WM->getAgentGlobalPosition( ) );
}

double BasicPlayer::getPosDribbleFeature( VecPosition pos ) const
{
  // The block sizes must be those of the 16 x 7 grid, and the compiler does not check this. With
  // the fine grid's length, x = 30 would read row 15 instead of row 12.
  return getGridValue( PosDribbleFeature, LENGTH_BLOCKS_LEN_1,
                       WIDTH_BLOCKS_LEN_1, pos );
}
