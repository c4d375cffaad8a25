#ifndef KVO_DECISION_GROUND_FEATURE_H
#define KVO_DECISION_GROUND_FEATURE_H

// The field features: constant tables laid over the field as a grid of
// blocks and read by position. The lookups are members of BasicPlayer
// (declared in BasicPlayer.h, defined in GroundFeature.cpp); this header
// holds the grid geometry and the tables themselves.
//
// A position (x, y) in the agent's field coordinates falls into
//   row    = trunc( ( x + 52.5 ) / block length )
//   column = ( columns - 1 ) - trunc( ( y + 34 ) / block width ),
// so row 0 lies at the own goal line and column 0 at the bottom side line
// (y near +34). Positions beyond the covered area read the nearest block.

// Rows and columns of the two grids.
constexpr int GRID_ROWS      = 20;
constexpr int GRID_COLUMNS   = 11;
constexpr int GRID_ROWS_1    = 16;
constexpr int GRID_COLUMNS_1 = 7;

// Block sizes of the 20 x 11 grid and of the 16 x 7 grid, in metres.
extern const double LENGTH_BLOCKS_LEN;
extern const double WIDTH_BLOCKS_LEN;
extern const double LENGTH_BLOCKS_LEN_1;
extern const double WIDTH_BLOCKS_LEN_1;

// How dangerous a spot is for the opponents: 0 near the own goal line, up to
// 1.0 in front of their goal.
extern const double PosAttackSusceptibility[GRID_ROWS][GRID_COLUMNS];
// Where shooting is considered at all (1.0) and where not (0).
extern const double PosShootProbability[GRID_ROWS][GRID_COLUMNS];
extern const double PosPassProbability[GRID_ROWS][GRID_COLUMNS];
extern const double PosDribbleProbability[GRID_ROWS][GRID_COLUMNS];
// The value of dribbling by position, on the coarser grid.
extern const double PosDribbleFeature[GRID_ROWS_1][GRID_COLUMNS_1];

#endif
