#ifndef KVO_SERVER_RULES_H
#define KVO_SERVER_RULES_H

// The rules of the server the agent plays on that a client of protocol 9.3
// is never told in the parameter messages.
//
// The classic rules are those of the protocol the agents were written for:
// a dash with a negative power walks backwards along the body and costs
// twice its power in stamina. The current server clamps the dash power to
// [0, 100] instead, so a negative power does nothing at all; it takes a
// dash direction relative to the body, accelerates less to the side and
// backwards, charges the power whatever the direction, bounded by the
// stamina plus the type's extra stamina, and clamps the catch direction to
// [-90, 90] of the body.

#include "Geometry.h"

#include <string>

// Which server's rules apply.
enum ServerRulesT
{
  SR_CLASSIC,  // negative dash power walks backwards
  SR_CURRENT   // dash power in [0, 100] with a direction
};

class ServerRules
{
public:
  // The arguments that go out for a dash of a power: a backward dash
  // (negative power) goes out as its size with the direction 180 where the
  // rules take a direction.
  struct DashArguments
  {
    double dPower;
    AngDeg angDirection;    // relative to the body
    bool   bWithDirection;  // whether the direction is sent
  };

  // What the server does with a dash: the power that accelerates along the
  // body direction turned by angDirection (a negative power accelerates the
  // other way), and the stamina it charges.
  struct DashEffect
  {
    double dPower;
    AngDeg angDirection;
    double dStaminaCost;
  };

  // The current server's rates of a dash to the side and straight back,
  // its dash power and direction ranges and its catch direction limit.
  static constexpr double SIDE_DASH_RATE  = 0.4;
  static constexpr double BACK_DASH_RATE  = 0.7;
  static constexpr double MIN_DASH_POWER  = 0.0;
  static constexpr double MAX_DASH_POWER  = 100.0;
  static constexpr double MAX_DASH_ANGLE  = 180.0;
  static constexpr double MAX_CATCH_ANGLE = 90.0;

  // The number of player types and more that only the current server
  // announces (older servers announce 7).
  static constexpr int CURRENT_PLAYER_TYPES = 18;

  explicit ServerRules( ServerRulesT rules = SR_CLASSIC ) : m_rules( rules ) {}

  ServerRulesT getRules( ) const { return m_rules; }
  const char  *getName( ) const;

  // Whether a backward dash goes out as "(dash POWER 180)".
  bool isBackDashByDirection( ) const { return m_rules == SR_CURRENT; }

  DashArguments getDashArguments( double dPower ) const;

  // The effect of a dash sent with the given arguments; dStamina and
  // dExtraStamina bound the power on the current server (pass a negative
  // dStamina where the stamina is not known: then nothing bounds it).
  DashEffect getDashEffect( const DashArguments &args, double dStamina,
                            double dExtraStamina ) const;

  // The effect of a dash of a power (negative: backwards) as it goes out.
  DashEffect getDashEffectOfPower( double dPower, double dStamina,
                                   double dExtraStamina ) const;

  // The stamina a dash of this power (negative: backwards) costs when the
  // stamina does not bound it: twice the power of a backward dash under
  // the classic rules, the power's size under the current ones.
  double getDashStaminaCost( double dPower ) const;

  // The share of its size that a dash of this power (negative: backwards)
  // turns into acceleration: 1 ahead, 0.7 straight back on the current
  // server, always 1 on the classic one.
  double getDashRate( double dPower ) const;

  // The current server's rate for a dash direction relative to the body:
  // 1 ahead, 0.4 to the side, 0.7 straight back.
  static double getDirectionRate( AngDeg angDirection );

  // The largest catch direction relative to the body that the server
  // performs as sent (dMaxMoment under the classic rules).
  double getMaxCatchAngle( double dMaxMoment ) const;

  // The rules to play by: iSetting 0 (classic) or 1 (current) as the
  // player's setting "current_server" chooses them, otherwise (-1) the
  // current server's when bServerIsCurrent.
  static ServerRulesT choose( int iSetting, bool bServerIsCurrent );

  // The line that tells these rules and what chose them: the setting
  // "current_server" when iSetting is 0 or 1, else the server's player
  // parameters, which follow its answer to the init; without an answer
  // (!bInitAnswered) they are the classic ones, taken for that reason.
  std::string describe( int iSetting, bool bInitAnswered ) const;

private:
  ServerRulesT m_rules;
};

#endif
