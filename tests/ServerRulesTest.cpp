// The server's rules that a 9.3 client is not told: what goes out for a
// dash, what the server makes of it under the classic and the current
// rules, the stamina it costs, the catch direction limit, the choice of
// the rules and the line that tells what chose them.

#include "ServerRules.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

namespace
{
// Checks the dash, catch and rule-choice arithmetic of ServerRules against fixed numbers. Rows of
// EffectCase reach ServerRulesEffect as test parameters; it builds a ServerRules for the row's
// rules and compares the returned DashEffect with the expected one. The plain tests after it
// follow a signed power into DashArguments and on to an effect, then cover the catch limit and how
// a setting and the server's answer select and describe the rules. The tests share no state, so a
// row can be added without touching the others.
struct EffectCase
{
  const char                *strName;
  ServerRulesT               rules;
  ServerRules::DashArguments args;
  // Stamina before the dash. Under the current rules a dStamina of -1 means unknown and sets no
  // bound, while 0 leaves only the extra stamina to spend.
  double                     dStamina, dExtraStamina;
  // Classic rules keep the sign, so a backward dash expects -50 at direction 0; the current rules
  // expect a positive power and put the way back into the direction.
  double                     dExpPower;  // accelerating power
  AngDeg                     angExpDirection;
  double                     dExpCost;
};

const EffectCase EFFECT_CASES[] = {
  { "classic ahead", SR_CLASSIC, { 60, 0, false }, 4000, 0, 60, 0, 60 },
  { "classic back costs twice",
    SR_CLASSIC,
    { -50, 0, false },
    4000,
    0,
    -50,
    0,
    100 },
  { "classic ignores the stamina bound",
    SR_CLASSIC,
    { 100, 0, false },
    0,
    50,
    100,
    0,
    100 },
  { "current ahead", SR_CURRENT, { 60, 0, false }, 4000, 0, 60, 0, 60 },
  { "current negative power does nothing",
    SR_CURRENT,
    { -100, 0, false },
    4000,
    0,
    0,
    0,
    0 },
  { "current straight back",
    SR_CURRENT,
    { 50, 180, true },
    4000,
    0,
    35,
    180,
    50 },
  { "current sideways", SR_CURRENT, { 100, -90, true }, 4000, 0, 40, -90, 100 },
  { "current half way to the side",
    SR_CURRENT,
    { 100, 45, true },
    4000,
    0,
    70,
    45,
    100 },
  { "current back and to the side",
    SR_CURRENT,
    { 100, 135, true },
    4000,
    0,
    55,
    135,
    100 },
  { "current direction rounded",
    SR_CURRENT,
    { 100, 44.6, true },
    4000,
    0,
    70,
    45,
    100 },
  { "current direction clamped",
    SR_CURRENT,
    { 100, -400, true },
    4000,
    0,
    70,
    -180,
    100 },
  { "current power clamped",
    SR_CURRENT,
    { 150, 0, true },
    4000,
    0,
    100,
    0,
    100 },
  { "current extra stamina at zero stamina",
    SR_CURRENT,
    { 100, 0, false },
    0,
    50,
    50,
    0,
    50 },
  { "current no stamina, no extra",
    SR_CURRENT,
    { 100, 0, false },
    0,
    0,
    0,
    0,
    0 },
  { "current unknown stamina bounds nothing",
    SR_CURRENT,
    { 100, 0, false },
    -1,
    0,
    100,
    0,
    100 },
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EffectCase; otherwise a row would be printed as raw bytes.
void PrintTo( const EffectCase &c, std::ostream *os )
{
  *os << c.strName;
}
}

class ServerRulesEffect : public ::testing::TestWithParam<EffectCase>
{
};

TEST_P( ServerRulesEffect, DashAsTheServerPerformsIt )
{
  const EffectCase             &c = GetParam( );
  const ServerRules::DashEffect e = ServerRules( c.rules ).getDashEffect(
    c.args, c.dStamina, c.dExtraStamina );
  // Power and cost come out of multiplications by rates such as 0.55, so they get a small
  // tolerance; the directions are whole degrees and are compared more strictly.
  EXPECT_NEAR( c.dExpPower, e.dPower, 1e-9 );
  EXPECT_DOUBLE_EQ( c.angExpDirection, e.angDirection );
  EXPECT_NEAR( c.dExpCost, e.dStaminaCost, 1e-9 );
}

INSTANTIATE_TEST_SUITE_P( Cases, ServerRulesEffect,
                          ::testing::ValuesIn( EFFECT_CASES ),
                          PrintedCaseName( ) );

TEST( ServerRules, BackwardDashGoesOutAsItsSizeAt180OnTheCurrentServer )
{
  const ServerRules current( SR_CURRENT ), classic( SR_CLASSIC );
  EXPECT_TRUE( current.isBackDashByDirection( ) );
  EXPECT_FALSE( classic.isBackDashByDirection( ) );

  const ServerRules::DashArguments back = current.getDashArguments( -70 );
  EXPECT_DOUBLE_EQ( 70, back.dPower );
  EXPECT_DOUBLE_EQ( 180, back.angDirection );
  EXPECT_TRUE( back.bWithDirection );

  // A forward dash carries no direction even under the current rules, so bWithDirection depends on
  // the sign of the power as well as on the rules.
  const ServerRules::DashArguments ahead = current.getDashArguments( 70 );
  EXPECT_DOUBLE_EQ( 70, ahead.dPower );
  EXPECT_FALSE( ahead.bWithDirection );

  const ServerRules::DashArguments classicBack = classic.getDashArguments(
    -70 );
  EXPECT_DOUBLE_EQ( -70, classicBack.dPower );
  EXPECT_FALSE( classicBack.bWithDirection );

  // the whole way of a backward dash: 0.7 of its power, its size in stamina
  const ServerRules::DashEffect e = current.getDashEffectOfPower( -70, 4000,
                                                                  0 );
  EXPECT_NEAR( 49, e.dPower, 1e-9 );
  EXPECT_DOUBLE_EQ( 180, e.angDirection );
  EXPECT_NEAR( 70, e.dStaminaCost, 1e-9 );
}

// The rate falls linearly from 1.0 ahead to 0.4 at the side, then rises to 0.7 straight back,
// alike for both signs. At 30 degrees that is 1 - 0.6 * 30 / 90 = 0.8, at 120 degrees 0.4 + 0.3 *
// 30 / 90 = 0.5.
TEST( ServerRules, DirectionRateFromAheadToStraightBack )
{
  const struct
  {
    AngDeg ang;
    double dRate;
  } cases[] = {
    { 0, 1.0 },   { 30, 0.8 },  { -90, 0.4 },  { 90, 0.4 },
    { 120, 0.5 }, { 180, 0.7 }, { -180, 0.7 },
  };
  for( const auto &c : cases )
    EXPECT_NEAR( c.dRate, ServerRules::getDirectionRate( c.ang ), 1e-12 )
      << c.ang;
}

// Classic rules charge a backward dash twice its size at full rate; the current ones charge its
// size once but let only 0.7 of it accelerate.
TEST( ServerRules, StaminaCostAndRateOfASignedPower )
{
  const ServerRules current( SR_CURRENT ), classic( SR_CLASSIC );
  EXPECT_DOUBLE_EQ( 100, classic.getDashStaminaCost( -50 ) );
  EXPECT_DOUBLE_EQ( 50, current.getDashStaminaCost( -50 ) );
  EXPECT_DOUBLE_EQ( 80, current.getDashStaminaCost( 80 ) );
  EXPECT_DOUBLE_EQ( 1, classic.getDashRate( -50 ) );
  EXPECT_DOUBLE_EQ( 1, current.getDashRate( 50 ) );
  EXPECT_DOUBLE_EQ( 0.7, current.getDashRate( -50 ) );
}

// The current rules cap the angle at 90 and leave a smaller one alone, so 180 becomes 90 and 60
// stays 60.
TEST( ServerRules, CatchDirectionLimit )
{
  EXPECT_DOUBLE_EQ( 180, ServerRules( SR_CLASSIC ).getMaxCatchAngle( 180 ) );
  EXPECT_DOUBLE_EQ( 90, ServerRules( SR_CURRENT ).getMaxCatchAngle( 180 ) );
  EXPECT_DOUBLE_EQ( 60, ServerRules( SR_CURRENT ).getMaxCatchAngle( 60 ) );
}

// Settings 0 and 1 force the classic and the current rules whatever the server shows. With -1, and
// equally with an unexpected value such as 7, the server decides.
TEST( ServerRules, TheSettingOverridesWhatTheServerShows )
{
  const struct
  {
    int          iSetting;
    bool         bServerIsCurrent;
    ServerRulesT rules;
  } cases[] = {
    { -1, false, SR_CLASSIC }, { -1, true, SR_CURRENT },
    { 0, true, SR_CLASSIC },   { 1, false, SR_CURRENT },
    { 7, true, SR_CURRENT },   { 7, false, SR_CLASSIC },
  };
  for( const auto &c : cases )
    EXPECT_EQ( c.rules, ServerRules::choose( c.iSetting, c.bServerIsCurrent ) )
      << c.iSetting << " " << c.bServerIsCurrent;
}

TEST( ServerRules, TheLineTellsWhatChoseTheRules )
{
  const std::string strClassic =
    "Server rules: classic (a backward dash goes out as (dash -POWER))";
  const std::string strCurrent =
    "Server rules: current (a backward dash goes out as (dash POWER 180))";
  // The first half of the line follows the rules held by the object, the second half the arguments
  // of describe. A setting of 0 or 1 is named as the reason whether or not the server answered;
  // bInitAnswered matters only in the rows with -1.
  const struct
  {
    ServerRulesT rules;
    int          iSetting;
    bool         bInitAnswered;
    std::string  strLine;
  } cases[] = {
    { SR_CLASSIC, -1, false,
      strClassic + ", taken because no server answered" },
    { SR_CLASSIC, -1, true,
      strClassic + ", as the server's player parameters show" },
    { SR_CURRENT, -1, true,
      strCurrent + ", as the server's player parameters show" },
    { SR_CLASSIC, 0, false,
      strClassic + ", chosen by the setting current_server" },
    { SR_CURRENT, 1, true,
      strCurrent + ", chosen by the setting current_server" },
  };
  for( const auto &c : cases )
    EXPECT_EQ( c.strLine,
               ServerRules( c.rules ).describe( c.iSetting, c.bInitAnswered ) )
      << c.iSetting << " " << c.bInitAnswered;
}
