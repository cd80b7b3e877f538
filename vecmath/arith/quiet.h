// Short calls of the arithmetic, division and reciprocal kernels whose MXCSR needs no restore.
//
// The standard frame reads MXCSR twice: at entry for its control bits, at exit to clear the flags invalid,
// denormal, divide by zero, overflow and underflow. Each read waits for the floating-point work in flight,
// and on 16 elements the exit read is a fifth of the call. It has nothing to do when the caller's word
// already holds the standard control bits and none of those five flags and the call cannot raise them,
// which the inputs show: every element of the sources in [2^-60, 2^60) in magnitude (floats) or
// [2^-500, 2^500) (doubles). Then no operand is zero, subnormal, infinite or a NaN, and a sum, product,
// quotient, square or reciprocal of such elements stays far inside the normal range, as does every
// intermediate of the estimate-based formulas (the estimate of 1/d, d times it, near 1, and the series
// in the error, at least 2^-106 where not zero): precision is the only flag such a call raises, and the
// standard frame would leave it. Such a call runs in a frame that keeps the x87 part of the standard one
// and leaves MXCSR alone. Only calls of at most kQuietBytes a source test: the test costs a few
// instructions a register of each source, which on four registers (16 doubles of a 32-byte build, 16
// floats of a 16-byte one) is less than the read, on eight (16 doubles of a 16-byte build) more.
#ifndef WYQ_VECMATH_ARITH_QUIET_H
#define WYQ_VECMATH_ARITH_QUIET_H

#include <stdint.h>

#include "frame/fpenv.h"
#include "simd/simd.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {

constexpr int64_t kQuietBytes = 4 * simd::kFloatBytes;

// Whether every element of p[0, n) has a moderate magnitude. The 32-bit words tested are the floats, or
// the upper words of the doubles (the ends are powers of two, so the upper word decides): a word m is
// inside when (m AND 0x7FFFFFFF) - Lo is below Width unsigned, that is (m AND 0x7FFFFFFF) + (2^31 - Lo)
// below INT32_MIN + Width signed (one addition and one PCMPGTD). The lower words of doubles give noise in
// their lanes, dropped with the lane mask.
template <class T>
inline bool moderate(const T* p, int64_t n) {
  using V = simd::Vec<uint32_t, simd::kFloatBytes>;
  using VS = simd::Vec<int32_t, simd::kFloatBytes>;
  constexpr bool kSingle = sizeof(T) == 4;
  constexpr uint32_t kLo = kSingle ? 0x21800000u : 0x20B00000u;  // 2^-60, upper word of 2^-500
  constexpr uint32_t kWidth = (kSingle ? 0x5D800000u : 0x5F300000u) - kLo;  // to 2^60, 2^500
  constexpr int32_t kOutside = static_cast<int32_t>((kWidth - 1u) ^ 0x80000000u);
  constexpr int kPer = static_cast<int>(sizeof(V) / sizeof(T));
  constexpr uint32_t kUsed = kSingle ? simd::allLanes(kPer) : simd::allLanes(2 * kPer) & 0xAAAAAAAAu;
  VS out = {};
  int64_t i = 0;
  for (; n - i >= kPer; i += kPer) {
    const V m = simd::load<V>(p + i) & 0x7FFFFFFFu;
    out |= reinterpret_cast<VS>(m + (0x80000000u - kLo)) > kOutside;
  }
  if (simd::signBits(out) & kUsed) return false;
  for (; i < n; ++i) {
    const uint32_t w = static_cast<uint32_t>(simd::bitsOf(simd::ld<T>(p + i)) >> (kSingle ? 0 : 32));
    if ((w & 0x7FFFFFFFu) - kLo >= kWidth) return false;
  }
  return true;
}

// The standard environment's x87 part; MXCSR neither set nor read at exit (a quiet call's word is the
// standard one already).
using EnvStandardHeld = FpVariant<0x003F, 0x003F, 0xFFFF, 0, 0, 0>;

// Whether a call of n elements from a (and b, unless null) is quiet: short, moderate sources, and MXCSR
// holding the standard control bits and none of the five flags.
template <class T>
inline bool quietCall(const T* a, const T* b, int64_t n) {
  if (n > kQuietBytes / static_cast<int64_t>(sizeof(T)) || !moderate(a, n) || (b != nullptr && !moderate(b, n)))
    return false;
  return (fpenv::readMxcsr() & (kMxControl | kMxFlagsCleared)) == kMxMasks;
}

// body(frame) in the frame of the call: the held one for a quiet call, else the standard one. The
// reports see sources a and b (b null: a twice) and destination d.
template <class T, class D, class Body>
inline StatusCode inFrame(const ErrorSink& sink, const char* name, const T* a, const T* b, D* d, int64_t n,
                          Body&& body) {
  const T* second = b != nullptr ? b : a;
  if (quietCall(a, b, n)) {
    VmFrame<EnvStandardHeld> frame(sink, name, a, second, d, d);
    body(frame);
    return frame.status();
  }
  VmFrame<EnvStandard> frame(sink, name, a, second, d, d);
  body(frame);
  return frame.status();
}

}  // namespace vm
WYQ_NS_END

#endif
