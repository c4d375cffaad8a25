#ifndef KVO_ADJUSTSTAMINA_H
#define KVO_ADJUSTSTAMINA_H

// Scales the power of a dash that the decision code has already chosen by
// the agent's stamina and the ball's distance, so that a tired player saves
// stamina: strongly when the ball is far or the stamina is low, not at all
// when stamina is plentiful or the dash costs less than one cycle's
// recovery. Only dash commands are changed; every other command passes
// unchanged (or gives the ratio 1.0), except in
// adjustDashPowerForPositionDefender, which scales any command.
//
// The player uses adjustDashPowerForIntercept and adjustDashPowerForPosition;
// the other operations are alternative rules of the same family.

#include "SoccerTypes.h"

class WorldModel;
class ServerSettings;
class PlayerSettings;
class Formations;
class Player;

class Adjuststamina
{
  WorldModel     *WM;          // the agent's world model, not owned
  [[maybe_unused]] PlayerSettings *PS;  // the agent's settings, not owned
  ServerSettings *SS;          // the simulator parameters, not owned
  [[maybe_unused]] Formations *formations;  // the formation table, kept only
  [[maybe_unused]] Player     *skill;       // the owning player, kept only

public:
  Adjuststamina( WorldModel *wm, ServerSettings *ss, PlayerSettings *ps,
                 Formations *fs, Player *player );

  // The dash with its power scaled by the factor of the stamina band and
  // the ball's distance.
  SoccerCommand adjustDashPowerForIntercept( SoccerCommand soc );
  // The dash with its power multiplied by
  // adjustDashPowerForPositionCalculate.
  SoccerCommand adjustDashPowerForPosition( SoccerCommand soc );
  double        adjustDashPowerForPositionCalculate( SoccerCommand soc );

  SoccerCommand adjustDashPowerForPositionDefender( SoccerCommand soc );
  double        adjustDashPowerForInterceptCalculate( SoccerCommand soc );
  double        adjustDashPowerForPositionDefenderCalculate(
                  SoccerCommand soc );
  double        calculateAdjustDashPowerRatio( SoccerCommand soc,
                                               double dSaveStamina );

private:
  // The stamina a dash of power dPower costs by the server's rules (a
  // backward dash twice under the classic ones).
  double        getStaminaLost( double dPower ) const;
  // dNumerator / dStaminaLost; 1.0 for a dash that costs nothing, whose
  // power no ratio can change.
  static double getRatio( double dNumerator, double dStaminaLost );

  double getStamina( ) const;
  double getStaminaMax( ) const;
  double getRecoverThreshold( ) const;    // recover_dec_thr x stamina_max
  double getRecovery( ) const;
  double getTypeStaminaInc( ) const;      // of the agent's player type
  double getDistanceToBall( ) const;
};

#endif
