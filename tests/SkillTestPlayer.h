/*
 * Turns skills that BasicPlayer keeps from outside callers into public members through
 * using-declarations, so a call on the test player runs the inherited code itself, with no wrapper
 * in between. The constructor fills the inherited pointers to the command queue, the world model
 * and the settings, and the skills then work on whatever these point to. The pointers stay plain
 * links: the class neither copies nor deletes what is behind them, so the owner, such as
 * SkillTestFixture, has to keep it alive. When a test replaces its world model, linkWorldModel has
 * to run before the next skill is called.
 */
#ifndef KVO_TESTS_SKILL_TEST_PLAYER_H
#define KVO_TESTS_SKILL_TEST_PLAYER_H

// The skills of BasicPlayer made public for the tests that call them one at
// a time (see SkillTestFixture.h for a world model to call them on).

#include "BasicPlayer.h"

// A BasicPlayer whose skills a test calls directly, linked to the given
// world model, settings and (for the skills that queue commands) queue.
class SkillTestPlayer : public BasicPlayer
{
public:
  // The inherited pointers are assigned in the body because a constructor's initializer list
  // cannot name members of a base class. The arguments are stored unchecked, and all but the queue
  // have to be given. SkillTestFixture passes the addresses of its own world model and settings.
  SkillTestPlayer( WorldModel *wm, ServerSettings *ss, PlayerSettings *ps,
                   ActHandler *act = nullptr )
  {
    // Null unless the test passes a queue, as in SkillTestFixture, which gives three arguments. A
    // test of a skill that puts its commands into the queue has to hand one over here.
    ACT = act;
    WM  = wm;
    SS  = ss;
    PS  = ps;
  }

  // Changes the world model alone; settings and queue stay as the constructor set them.
  // SkillTestFixture::makeWorldModel calls it right after the rebuild, so that the skills and the
  // test's wm( ) refer to the same model.
  void linkWorldModel( WorldModel *wm ) { WM = wm; }

  using BasicPlayer::accelerateBallToVelocity;
  using BasicPlayer::alignNeckWithBody;
  using BasicPlayer::avoidEnemyAngle;
  using BasicPlayer::ballInTrajectory;
  using BasicPlayer::calcClearBallValue;
  using BasicPlayer::calcDribbleValue;
  using BasicPlayer::calcHaveBallValue;
  using BasicPlayer::calcPassValue;
  using BasicPlayer::calcShootValue;
  using BasicPlayer::canDirectPassSuccess;
  using BasicPlayer::canDribbleTo;
  using BasicPlayer::canKeepWithBall;
  using BasicPlayer::catchBall;
  using BasicPlayer::clearBall;
  using BasicPlayer::collideWithBall;
  using BasicPlayer::communicate;
  using BasicPlayer::covered;
  using BasicPlayer::dashToPoint;
  using BasicPlayer::defendGoalLine;
  using BasicPlayer::directPass;
  using BasicPlayer::directTowards;
  using BasicPlayer::dribble;
  using BasicPlayer::dribbleAvoidEnemy;
  using BasicPlayer::freezeBall;
  using BasicPlayer::getActiveInterceptionPointBall;
  using BasicPlayer::getAgentPosDribbleProbability;
  using BasicPlayer::getAgentPosPassProbability;
  using BasicPlayer::getAgentPosShootProbability;
  using BasicPlayer::getClearBallCommand;
  using BasicPlayer::getClearBallEvaluateValue;
  using BasicPlayer::getDribbleEvaluateValue;
  using BasicPlayer::getDribblePoint;
  using BasicPlayer::getDribbleRadius;
  using BasicPlayer::getEndSpeedForPass;
  using BasicPlayer::getEvaluationOfCondition;
  using BasicPlayer::getFinalExecuteHaveBallCommand;
  using BasicPlayer::getFinalSuccessPassCommand;
  using BasicPlayer::getInterceptionCycles;
  using BasicPlayer::getInterceptionPointBall;
  using BasicPlayer::getMarkingPosition;
  using BasicPlayer::getMaxHaveballValue;
  using BasicPlayer::getMaximalValueInTable;
  using BasicPlayer::getObjectPosSusc;
  using BasicPlayer::getPassEvaluateValue;
  using BasicPlayer::getPassObject;
  using BasicPlayer::getPassOppMinimumInterceptionCycles;
  using BasicPlayer::getPassOurMinimumInterceptionCycles;
  using BasicPlayer::getPassSuccessRate;
  using BasicPlayer::getPlayerHaveBallCommand;
  using BasicPlayer::getPosAttackSusceptibility;
  using BasicPlayer::getPosDribbleFeature;
  using BasicPlayer::getShootEvaluateValue;
  using BasicPlayer::getShootPositionOnLine;
  using BasicPlayer::holdBall;
  using BasicPlayer::intercept;
  using BasicPlayer::interceptClose;
  using BasicPlayer::interceptCloseGoalie;
  using BasicPlayer::interceptMidfielder;
  using BasicPlayer::interceptScoringAttempt;
  using BasicPlayer::isAgentBreakOutOppDefense;
  using BasicPlayer::isAgentOnsideField;
  using BasicPlayer::isInvalidStopPoint;
  using BasicPlayer::isPenaltyPass;
  using BasicPlayer::kickBallCloseToBody;
  using BasicPlayer::kickTo;
  using BasicPlayer::kickToV;
  using BasicPlayer::KVODribble;
  using BasicPlayer::leadingPass;
  using BasicPlayer::listenTo;
  using BasicPlayer::mark;
  using BasicPlayer::moveToPos;
  using BasicPlayer::moveToPosAlongLine;
  using BasicPlayer::outplayOpponent;
  using BasicPlayer::playerInit;
  using BasicPlayer::scanFieldWithBody;
  using BasicPlayer::searchBall;
  using BasicPlayer::shakeBody;
  using BasicPlayer::smartFreezeBall;
  using BasicPlayer::tackle;
  using BasicPlayer::teleportToPos;
  using BasicPlayer::throughPass;
  using BasicPlayer::turnBackToPoint;
  using BasicPlayer::turnBodyToObject;
  using BasicPlayer::turnBodyToPoint;
  using BasicPlayer::turnNeckToObject;
  using BasicPlayer::turnNeckToPoint;
  using BasicPlayer::turnWithBallTo;
  using BasicPlayer::vaskelDribble;
  using BasicPlayer::vaskelSmartDribble;
  using BasicPlayer::vorerDribble;
};

#endif
