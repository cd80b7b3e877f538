// Bit access and error-free operations shared by the scalar math sources (not for other code).
#ifndef WYQ_SIGNAL_SCALAR_MATH_DETAIL_H
#define WYQ_SIGNAL_SCALAR_MATH_DETAIL_H

#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace scalar_detail {

inline uint64_t bitsOf(double x) {
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}
inline double fromBits(uint64_t b) {
  double x;
  memcpy(&x, &b, sizeof x);
  return x;
}
inline uint32_t bitsOfF(float x) {
  uint32_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}
inline float fromBitsF(uint32_t b) {
  float x;
  memcpy(&x, &b, sizeof x);
  return x;
}
inline uint32_t highWord(double x) { return static_cast<uint32_t>(bitsOf(x) >> 32); }

// simd::unfused(v): a value the compiler cannot see through, so that operations meant to raise a flag
// (DBL_MAX*DBL_MAX, 0*inf, -1/0) happen at run time. simd::rcpEstimate(float): the hardware reciprocal
// estimate (relative error at most 1.5*2^-12).
using simd::rcpEstimate;
using simd::unfused;

constexpr double kInf = __builtin_inf();
constexpr uint64_t kSignBit = 0x8000000000000000ull;
constexpr uint64_t kInfBits = 0x7ff0000000000000ull;

// 2^e for -1022 <= e <= 1023.
inline double pow2(int e) { return fromBits(static_cast<uint64_t>(e + 1023) << 52); }

// a + b = s + e exactly.
inline void twoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}
// a*b = p + e exactly (Veltkamp split; |a|, |b| below 2^995).
inline void twoProd(double a, double b, double& p, double& e) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ta = kSplit * a, ah = ta - (ta - a), al = a - ah;
  const double tb = kSplit * b, bh = tb - (tb - b), bl = b - bh;
  p = a * b;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// Sets the x87 precision field to the 64-bit mantissa for one scope and puts the caller's word back.
class X87Extended {
 public:
  X87Extended() : saved_(fpenv::readX87Control()) {
    fpenv::loadX87Control(static_cast<uint16_t>(saved_ | fpenv::kX87PrecisionExtended));
  }
  ~X87Extended() { fpenv::loadX87Control(saved_); }
  X87Extended(const X87Extended&) = delete;
  X87Extended& operator=(const X87Extended&) = delete;

 private:
  uint16_t saved_;
};

}  // namespace scalar_detail
WYQ_NS_END

#endif
