// Sums and differences of doubles as x86 forms them where NaNs meet: a NaN operand's payload, quietened,
// the first operand's where both are NaNs (otherwise the IEEE result), for references of kernels whose
// operand order decides which NaN survives.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace wyq {
namespace test {
namespace x86 {

inline double quiet(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  b |= 0x0008000000000000ull;
  std::memcpy(&v, &b, sizeof b);
  return v;
}
inline double add(double p, double q) { return std::isnan(p) ? quiet(p) : std::isnan(q) ? quiet(q) : p + q; }
inline double sub(double p, double q) { return std::isnan(p) ? quiet(p) : std::isnan(q) ? quiet(q) : p - q; }

}  // namespace x86
}  // namespace test
}  // namespace wyq
