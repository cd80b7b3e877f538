// Deterministic random data: the same seed gives the same values on every build, arch and run.
//
// Element types: Wyq8u … Wyq64s, Wyq32f, Wyq64f and the complex types (filled component by component).
//   fillRandom(p, n, seed)            integers over their whole range; floats with a random sign, a random
//                                     significand and a binary exponent in [-20, 20] (magnitudes about
//                                     1e-6 … 2e6), every one finite and normal.
//   fillRandom(p, n, seed, 0.1)       the same, with each element replaced by a random edge value with
//                                     probability 0.1.
//   fillUniform(p, n, seed, lo, hi)   uniform in [lo, hi] (integers) or [lo, hi) (floats); real types.
//   edgeValues<T>()                   the edge values of a real type T: for integers the extremes, 0, ±1 and the
//                                     extremes of every narrower integer type (saturation boundaries); for
//                                     floats ±0, ±Inf, quiet and signalling NaNs of both signs with payloads,
//                                     the smallest and largest subnormals and normals, ±max, rounding
//                                     halves (±0.5, ±1.5, ±2.5) and integer conversion boundaries.
#ifndef WYQ_TESTS_SUPPORT_RANDOM_H
#define WYQ_TESTS_SUPPORT_RANDOM_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wyq/wyqtypes.h"

namespace wyq::test {

// A small generator (splitmix64) for tests that draw their own parameters.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); n > 0.
  uint64_t below(uint64_t n) { return next() % n; }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  uint64_t s_;
};

template <class T>
void fillRandom(T* p, size_t n, uint64_t seed, double edgeRate = 0.0);

template <class T>
void fillUniform(T* p, size_t n, uint64_t seed, T lo, T hi);

template <class T>
const std::vector<T>& edgeValues();

template <class T>
std::vector<T> randomVector(size_t n, uint64_t seed, double edgeRate = 0.0) {
  std::vector<T> v(n);
  fillRandom(v.data(), n, seed, edgeRate);
  return v;
}

}  // namespace wyq::test

#endif
