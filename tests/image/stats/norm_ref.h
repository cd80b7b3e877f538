// What the tests of image sums and norms share: images as lists of logical rows, a 128-bit unsigned total
// for exact references, the relative-norm rules written from their definitions, and bit comparisons.
#ifndef WYQ_TESTS_IMAGE_STATS_NORM_REF_H
#define WYQ_TESTS_IMAGE_STATS_NORM_REF_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wyq::test::norms {

// Two 64-bit words; only additions of values below 2^64.
struct U128 {
  uint64_t lo = 0, hi = 0;
  void add(uint64_t v) {
    lo += v;
    if (lo < v) ++hi;
  }
  // The nearest double: exact through x87 extended precision while hi is 0 (64-bit significand), which
  // every total of these tests is.
  double nearest() const {
    const long double v = static_cast<long double>(hi) * 0x1p64L + static_cast<long double>(lo);
    return static_cast<double>(v);
  }
};

inline uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}
inline bool sameBits(const double* a, const double* b, int n) { return std::memcmp(a, b, 8 * n) == 0; }

inline double inf64() { return HUGE_VAL; }
inline double nanNeg64() {
  const uint64_t b = 0xFFF8000000000000ull;
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// A zero reference: +inf where the difference is not zero, else the NaN.
inline bool relIntRef(double num, double den, bool root, double* out) {
  if (den == 0) {
    *out = num != 0 ? inf64() : nanNeg64();
    return true;
  }
  *out = root ? std::sqrt(num / den) : num / den;
  return false;
}
inline bool relFloatRef(double num, double den, bool root, double* out) {
  const double tiny = 2.2250738585072014e-308;
  if (!(den >= tiny)) {
    *out = (num >= tiny || std::isnan(num)) ? inf64() : nanNeg64();
    return true;
  }
  *out = root ? std::sqrt(num / den) : num / den;
  return false;
}

template <class T>
inline T elem(const uint8_t* row, size_t i) {
  T v;
  std::memcpy(&v, row + i * sizeof(T), sizeof(T));
  return v;
}

inline std::string show(const double* v, int n) {
  std::string s;
  char buf[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%s%.17g (%016llx)", i ? ", " : "", v[i], static_cast<unsigned long long>(bits(v[i])));
    s += buf;
  }
  return s;
}

}  // namespace wyq::test::norms

#endif
