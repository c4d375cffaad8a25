#ifndef STANDIN_RNG_H
#define STANDIN_RNG_H

#include <cmath>
#include <cstdint>
#include <random>

namespace standin {

// The one random generator of the stand-in: every noise term and every
// random choice draws from it, so a seed repeats a run exactly.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_gen(seed) {}

  // Uniform in [lo, hi); lo when the range is empty.
  double uniform(double lo, double hi) {
    if (!(hi > lo)) return lo;
    const double u = static_cast<double>(m_gen() >> 11) * (1.0 / 9007199254740992.0);
    return lo + u * (hi - lo);
  }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }
  // Normal with this mean and standard deviation (Box-Muller from two
  // uniform draws).
  double normal(double mean, double sd) {
    const double u = 1.0 - uniform(0.0, 1.0);  // in (0, 1]
    const double v = uniform(0.0, 1.0);
    return mean + sd * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }
  // Uniform integer in [0, n).
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : m_gen() % n; }

 private:
  std::mt19937_64 m_gen;
};

}  // namespace standin

#endif
