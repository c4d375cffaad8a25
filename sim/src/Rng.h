#ifndef STANDIN_RNG_H
#define STANDIN_RNG_H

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
  // Uniform integer in [0, n).
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : m_gen() % n; }

 private:
  std::mt19937_64 m_gen;
};

}  // namespace standin

#endif
