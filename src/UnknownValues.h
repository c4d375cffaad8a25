#ifndef KVO_UNKNOWN_VALUES_H
#define KVO_UNKNOWN_VALUES_H

// Markers of values that are not available. They live apart from the soccer
// vocabulary so that the text scanners can use them on their own.

const double UnknownDoubleValue = -1000.0;  // an unavailable number
const double UnknownAngleValue  = -1000.0;  // an unavailable angle
const int    UnknownIntValue    = -1000;    // an unavailable integer
const int    UnknownTime        = -20;      // an unavailable cycle
const int    UnknownMessageNr   = -30;      // an unavailable message number

#endif
