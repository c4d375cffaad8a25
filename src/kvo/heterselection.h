#ifndef KVO_HETERSELECTION_H
#define KVO_HETERSELECTION_H

// The ranking of the server's heterogeneous player types that the coach uses
// to give its field players their types before the kick-off. For each type
// four statistics are derived from its parameters (cycles from standing to
// the speed 1.2, stamina lost per cycle at top speed, kickable margin, kick
// noise); the types that run faster than 1.15 are scored from the
// normalised statistics, dominated by the acceleration, and ranked from the
// best to the worst.

#include <vector>

// One ranked entry: a type number and its score. Sorting with operator<
// orders the entries by descending score.
struct PlayerTypeWeights
{
  int    first;   // the type number
  double second;  // the type's score

  PlayerTypeWeights( int iType, double dScore );

  // True when this entry's score is greater than the other's.
  bool operator<( const PlayerTypeWeights &other ) const;
};

class HeteroPlayerSelection
{
public:
  // The server's player types 0 .. 6 that are ranked unless the server
  // announces another number (setNrTypes).
  static constexpr int    NR_TYPES  = 7;
  static constexpr int    MAX_TYPES = 100;
  // The target speed and the speed limit on a server as fast as 1.2.
  static constexpr double SPEED_TARGET_MAX = 1.2;
  static constexpr double SPEED_LIMIT_MAX  = 1.15;

  // One entry per type, in the order the types were added (the entry index
  // is the type number).
  // clang-format off
  std::vector<double> _absSpeedMax;            // top speed, at most 1.2
  std::vector<double> _kickableMargin;
  std::vector<double> _kickRand;               // kick noise
  std::vector<double> _staminaLost;            // per cycle at top speed
  std::vector<double> _playerStartCyc;         // cycles to the speed 1.2
  std::vector<double> _kickableMarginInverse;  // kept, not ranked on
  // clang-format on
  // The ranking, best first, after doSelection().
  std::vector<PlayerTypeWeights> _weights;

  HeteroPlayerSelection( );

  // The number of types to rank, 1 .. MAX_TYPES; refused (false, one line
  // on stderr) out of that range or once a type was added.
  bool   setNrTypes( int iNrTypes );
  int    getNrTypes( ) const;
  // The target speed and limit for a server whose player_speed_max is
  // dServerSpeedMax (see above); a value that is not positive and finite
  // leaves them as they are (false). Before the first type is added.
  bool   setServerSpeedMax( double dServerSpeedMax );
  double getSpeedTarget( ) const;
  double getSpeedLimit( ) const;

  // Derives the statistics of type typeId and appends them. The types are
  // added once each in the order 0 .. getNrTypes() - 1; a type out of that
  // order or range
  // is refused (false, one line on stderr) so that the entry index stays
  // the type number.
  bool addPlayerParam( int typeId, double effortMax, double dashPowerRate,
                       double playerDecay, double staminaIncMax,
                       double kickableMargin, double kickRand );

  // Scores the types, appends them to _weights, sorts _weights by
  // descending score (equal scores by type number) and writes the ranking
  // on stdout. False (one line on stderr, nothing ranked) while fewer than
  // getNrTypes() types were added.
  bool doSelection( );

  // The ranking in the order the coach hands the types out: _weights, but
  // with the types ranked after type 0 ordered by their start cycles,
  // fewest first (those without finite statistics last; equal ones keep
  // their ranked order). A server that lets no more than pt_max players have one
  // type, type 0 included, makes the players who cannot keep type 0 take
  // those types: the slow types all score the same, and their order of
  // type number would hand out the slowest as readily as the fastest.
  std::vector<PlayerTypeWeights> getAssignmentOrder( ) const;

private:
  int    m_iNrTypes;
  double m_dSpeedTarget;
  double m_dSpeedLimit;

  // The smallest and largest value of a statistic among the types whose
  // statistics are all finite; both NaN when there is none.
  struct Range
  {
    double dMin;
    double dMax;
  };

  // False for a type whose parameters give a statistic that is not finite
  // (say a decay of 1 or a dash power rate of 0): it is left out of the
  // ranges, and scored as a slow type when it is fast.
  bool          hasFiniteStatistics( int iType ) const;
  Range         rangeOf( const std::vector<double> &values ) const;
  // dDistance as a share of the range; 0 when the range is empty (all
  // types equal in the statistic) or not finite.
  static double share( double dDistance, const Range &range );
  // clang-format off
  double        scoreOfType( int iType, const Range &rangeStartCyc,
                             const Range &rangeStaminaLost,
                             const Range &rangeKickRand,
                             const Range &rangeKickableMargin ) const;
  // clang-format on
};

#endif
