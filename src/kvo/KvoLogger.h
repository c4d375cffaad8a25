#ifndef KVO_KVO_LOGGER_H
#define KVO_KVO_LOGGER_H

// Log levels of the team's topics. Levels from 690 on indent like the levels
// from 0 on (see Logger); -1 marks a topic that is never logged.

const int LOG_ILLEGAL                             = -1;

const int LOG_ACTHANDLER                          = 690;
const int LOG_HANDLEBALL                          = 690;
const int LOG_DEADBALL                            = 690;

const int LOG_WORLDMODEL                          = 691;
const int LOG_PLAYER                              = 691;
const int LOG_SENSEHANDLER                        = 691;
const int LOG_DRIBBLE                             = 691;
const int LOG_SETTIMESIGNAL                       = 691;
const int LOG_WORLDMODEL_updateBallForCollision   = 691;

const int LOG_VISUALSYSTEM                        = 700;
const int LOG_CHANGEVIEW                          = 702;
const int LOG_SHOULDIASSIST                       = 702;
const int LOG_SHOOT                               = 702;
const int LOG_PASS                                = 703;
const int LOG_POSITION                            = 720;

// Topics that are switched off.
const int LOG_ADJUSTINTERCEPTDASH                 = -1;
const int LOG_ADJUSTPOSITIONDASH                  = -1;
const int LOG_WORLDMODELUPDATE                    = -1;
const int LOG_WORLDMODELUPDATESENSE               = -1;
const int LOG_WORLDMODELUPDATEBALLAFTERKICK       = -1;
const int LOG_WORLDMODEL_UPDATEDYNOBJFORNEXTCYC   = -1;
const int LOG_WORLD_calculateVelocityDynamicObject = -1;

#endif
