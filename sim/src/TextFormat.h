#ifndef STANDIN_TEXTFORMAT_H
#define STANDIN_TEXTFORMAT_H

#include <string>

namespace standin {

// Appends v rounded to `decimals` places, trailing zeros and a trailing
// point dropped, never "-0" ("12.2", "5", "-0.04").
void appendNumber(std::string& out, double v, int decimals);
// Appends the integer nearest to v.
void appendInt(std::string& out, long long v);
// v as text as appendNumber writes it.
std::string numberText(double v, int decimals);

// Rounds v to a multiple of q (the server's quantisation Q(v, q)).
double quantize(double v, double q);
// Distance as reported in a see: Q(exp(Q(ln d, step)), 0.1).
double quantizeDistance(double d, double step);

}  // namespace standin

#endif
