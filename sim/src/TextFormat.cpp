/*
 * Writes numbers as compact text and rounds values to steps. appendNumber scales to a whole number
 * of decimal units, splits that into whole and fractional parts and lets appendInt write the whole
 * part.
 */
#include "TextFormat.h"

#include <cmath>
#include <cstdio>

namespace standin {

void appendInt(std::string& out, long long v) {
  char buf[24];
  int n = 0;
  const bool neg = v < 0;
  // Negating in unsigned arithmetic stays defined for the lowest long long, whose magnitude has no
  // signed counterpart.
  unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (neg) out.push_back('-');
  while (n > 0) out.push_back(buf[--n]);
}

void appendNumber(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) v = 0.0;
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double scaled = std::round(std::fabs(v) * static_cast<double>(scale));
  if (scaled > 9e17) {  // far outside any value of the field; keep it readable
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    out += buf;
    return;
  }
  unsigned long long s = static_cast<unsigned long long>(scaled);
  // Tested before the sign is written, so -0.00004 at 4 decimals gives "0".
  if (s == 0) {
    out.push_back('0');
    return;
  }
  if (v < 0) out.push_back('-');
  const unsigned long long whole = s / static_cast<unsigned long long>(scale);
  unsigned long long frac = s % static_cast<unsigned long long>(scale);
  appendInt(out, static_cast<long long>(whole));
  if (frac == 0) return;
  int digits = decimals;
  while (frac % 10 == 0) {
    frac /= 10;
    --digits;
  }
  char buf[12];
  // Filled from the right to keep inner zeros: 12.05 at 2 decimals has frac 5 and digits 2, giving
  // "05".
  for (int i = digits - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out.push_back('.');
  out.append(buf, static_cast<std::size_t>(digits));
}

std::string numberText(double v, int decimals) {
  std::string s;
  appendNumber(s, v, decimals);
  return s;
}

double quantize(double v, double q) {
  // Written as a negation so that a NaN step also returns v unchanged.
  if (!(q > 0.0)) return v;
  return std::rint(v / q) * q;
}

double quantizeDistance(double d, double step) {
  // The tiny offset keeps the logarithm finite at distance 0.
  return quantize(std::exp(quantize(std::log(d + 1e-10), step)), 0.1);
}

}  // namespace standin
