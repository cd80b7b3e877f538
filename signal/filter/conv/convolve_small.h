// Full linear convolution of short shapes (at most kSmallOut outputs), for the AVX2 and SSSE3 builds of
// x86-64 (WYQ_CONV_SMALL; doubles in the AVX2 build only: in the SSSE3 build two lanes a register measured
// 0.6-0.8 of the tap-outer loop on them); the other builds run that loop.
#ifndef WYQ_SIGNAL_FILTER_CONV_CONVOLVE_SMALL_H
#define WYQ_SIGNAL_FILTER_CONV_CONVOLVE_SMALL_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

#if defined(__x86_64__) && (defined(__AVX2__) || !defined(__SSE4_1__))
#define WYQ_CONV_SMALL 1
#else
#define WYQ_CONV_SMALL 0
#endif

#if WYQ_CONV_SMALL
WYQ_NS_BEGIN
namespace conv {
constexpr int64_t kSmallOut = 64;
// In the SSSE3 build floats only, and only with the kernel at least half the signal (40 x 9 measured 0.97-0.99
// of the loop there, 16 x 16 1.1-1.5).
#if defined(__AVX2__)
constexpr bool kSmall64f = true, kSmallLongSignal = true;
#else
constexpr bool kSmall64f = false, kSmallLongSignal = false;
#endif
// dst[m] = the tap-outer loop's sum over j of s[m - j] k[j] (signal s of len, kernel k of n <= len), bit for
// bit; false (nothing written) where len + n - 1 > kSmallOut or an output is a NaN.
bool convolveSmall(const Wyq32f* s, int64_t len, const Wyq32f* k, int64_t n, Wyq32f* dst);
bool convolveSmall(const Wyq64f* s, int64_t len, const Wyq64f* k, int64_t n, Wyq64f* dst);
}  // namespace conv
WYQ_NS_END
#endif

// Doubles in the SSSE3 build of x86-64 (WYQ_CONV_SMALL_NEAREST): the same sums without the lane mask, in
// round-to-nearest only (convolve_small_64f.cpp), taken by the exported function before its own dispatch.
#if defined(__x86_64__) && !defined(__SSE4_1__)
#define WYQ_CONV_SMALL_NEAREST 1
WYQ_NS_BEGIN
namespace conv {
// Only with the kernel at least half the signal and of at least kNearestMinTaps taps (the loop measured
// faster at 40 x 9, 60 x 4, 6 x 4 and 4 x 4).
constexpr int64_t kNearestMinTaps = 5;
// The exported 64f convolution's direct path for such shapes, ahead of the rest of it (whose code is then
// left as it was): nearestShape picks the lengths and algorithms (below 512 outputs only AlgFFT takes the
// transform path; errors are left to the full function), convolveSmallNearest is true where it wrote dst
// as the tap-outer loop would have, bit for bit (non-null pointers, round-to-nearest, no NaN output);
// false, with nothing written, where the full convolution is to run.
inline bool nearestShape(int32_t len1, int32_t len2, int32_t alg) {
  const int64_t len = len1 > len2 ? len1 : len2, n = len1 > len2 ? len2 : len1;
  return (alg & 0xFF) < 2 && n >= kNearestMinTaps && 2 * n >= len && len + n - 1 <= kSmallOut;
}
bool convolveSmallNearest(const Wyq64f* src1, int32_t len1, const Wyq64f* src2, int32_t len2, Wyq64f* dst,
                          const Wyq8u* buffer);
}  // namespace conv
WYQ_NS_END
#else
#define WYQ_CONV_SMALL_NEAREST 0
#endif

#endif
