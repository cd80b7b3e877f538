// Square roots of real and complex floating-point vectors.
//
// Real: the correctly rounded root of every element (SQRTPS, SQRTPD): -0 gives -0, +inf +inf, a NaN the
// same NaN made quiet, and an element below zero the default NaN and WarnSqrtNegative. The 32f entry masks
// every exception for its duration and on return puts back the caller's control bits and its invalid and
// divide-by-zero flags (the denormal, overflow, underflow and precision flags stay as the call left them);
// the 64f entry changes nothing on entry and on return puts back only the invalid flag.
//
// Complex: for z = (re, im), a = re / 2, m = a^2 + (im / 2)^2, w = sqrt(m) + |a|, t = sqrt(w) and
// v = |im| / (2t) (v = t where t is 0); the root is (t, v) when the sign bit of re is clear and (v, t) when
// it is set, and the imaginary part takes the sign bit of im. 32fc runs this in double precision, where no
// square of a float part overflows or loses digits, then rounds each part to float. 64fc scales an element
// whose larger part lies above 2^500 or below 2^-500 (and is not 0) by 2^-600 or 2^600 before forming m and
// w, and its t back by 2^300 or 2^-300, so the squares neither overflow nor underflow; v is formed from the
// unscaled im. Every element takes one division of its own.
#include "frame/fpenv.h"
#include "signal/power/lanes.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T>
inline bool sqrtRow(const T* src, T* dst, size_t n) {
  using V = power::FReg<T>;
  using M = typename simd::Lanes<V>::Mask;
  M below{};
  power::laneMap(src, dst, n, [&](V x) {
    below |= x < V{};
    return simd::sqrtOf(x);
  });
  for (size_t j = 0; j < sizeof(M) / sizeof(below[0]); ++j)
    if (below[j]) return true;
  return false;
}

// The root of the elements (re, im) in double lanes; Scale: the 64fc guard of the squares' range.
template <bool Scale, class V>
inline void complexRoot(V re, V im, V& outRe, V& outIm) {
  const V ar = simd::absBits(re), ai = simd::absBits(im);
  V half = simd::splat<V>(0.5), back = simd::splat<V>(1.0);
  if constexpr (Scale) {
    const V big = simd::maxOf(ar, ai);
    const auto huge = (big > simd::splat<V>(0x1p500)) & (big < simd::splat<V>(__builtin_inf()));
    const auto tiny = (big < simd::splat<V>(0x1p-500)) & (big > V{});
    half = simd::select(huge, simd::splat<V>(0x1p-601), simd::select(tiny, simd::splat<V>(0x1p599), half));
    back = simd::select(huge, simd::splat<V>(0x1p300), simd::select(tiny, simd::splat<V>(0x1p-300), back));
  }
  const V a = ar * half, b = ai * half;
  const V m = a * a + b * b;
  const V w = simd::sqrtOf(m) + a;
  const V t = simd::sqrtOf(w) * back;
  const V v = simd::select(t == V{}, t, ai / (t + t));
  const auto neg = simd::negativeMask(re);
  outRe = simd::select(neg, v, t);
  outIm = simd::orSign(simd::select(neg, t, v), im);
}

template <bool Scale, class T, class C>
inline void complexRootRow(const C* src, C* dst, size_t n) {
  using V = power::FReg<double>;
  constexpr size_t N = simd::Lanes<V>::kN;
  power::stagedBlocks<double>(
      n, [&](double* re, double* im, size_t i, size_t count) { power::splitParts(src + i, re, im, count); },
      [&](double* re, double* im, size_t i, size_t count) {
        for (size_t j = 0; j < count; j += N) {
          V r, q;
          complexRoot<Scale>(simd::load<V>(re + j), simd::load<V>(im + j), r, q);
          simd::store(re + j, r);
          simd::store(im + j, q);
        }
        for (size_t j = 0; j < count; ++j) dst[i + j] = C{static_cast<T>(re[j]), static_cast<T>(im[j])};
      });
}

}  // namespace

bool ownsSqrt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len) { return sqrtRow(src, dst, static_cast<size_t>(len)); }
bool ownsSqrt_64f(const Wyq64f* src, Wyq64f* dst, int32_t len) { return sqrtRow(src, dst, static_cast<size_t>(len)); }

namespace {

StatusCode sqrt32f(const Wyq32f* src, Wyq32f* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint32_t saved = fpenv::readMxcsr();
  if ((saved & 0x1F80) != 0x1F80) fpenv::loadMxcsr((saved | 0x1F80) & 0xFFE0);
  simd::memoryBarrier();
  const bool below = ownsSqrt_32f(src, dst, len);
  simd::memoryBarrier();
  const uint32_t now = fpenv::readMxcsr();
  if ((now ^ saved) & ~0x20u) fpenv::loadMxcsr((saved & 0xFFC5) | (now & 0x3A));
  return below ? WarnSqrtNegative : StatusOk;
}

StatusCode sqrt64f(const Wyq64f* src, Wyq64f* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint32_t saved = fpenv::readMxcsr();
  simd::memoryBarrier();
  const bool below = ownsSqrt_64f(src, dst, len);
  simd::memoryBarrier();
  const uint32_t now = fpenv::readMxcsr();
  if ((now ^ saved) & 1u) fpenv::loadMxcsr(now ^ 1u);
  return below ? WarnSqrtNegative : StatusOk;
}

template <bool Scale, class T, class C>
StatusCode sqrtComplex(const C* src, C* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  complexRootRow<Scale, T>(src, dst, static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsSqrt_32f)(const Wyq32f* src, Wyq32f* dst, int32_t len) { return sqrt32f(src, dst, len); }
WYQ_CHECK_SIGNATURE(wyqsSqrt_32f);
extern "C" StatusCode WYQ_FN(wyqsSqrt_32f_I)(Wyq32f* srcDst, int32_t len) { return sqrt32f(srcDst, srcDst, len); }
WYQ_CHECK_SIGNATURE(wyqsSqrt_32f_I);
extern "C" StatusCode WYQ_FN(wyqsSqrt_64f)(const Wyq64f* src, Wyq64f* dst, int32_t len) { return sqrt64f(src, dst, len); }
WYQ_CHECK_SIGNATURE(wyqsSqrt_64f);
extern "C" StatusCode WYQ_FN(wyqsSqrt_64f_I)(Wyq64f* srcDst, int32_t len) { return sqrt64f(srcDst, srcDst, len); }
WYQ_CHECK_SIGNATURE(wyqsSqrt_64f_I);
extern "C" StatusCode WYQ_FN(wyqsSqrt_32fc)(const Wyq32fc* src, Wyq32fc* dst, int32_t len) {
  return sqrtComplex<false, Wyq32f>(src, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_32fc);
extern "C" StatusCode WYQ_FN(wyqsSqrt_32fc_I)(Wyq32fc* srcDst, int32_t len) {
  return sqrtComplex<false, Wyq32f>(srcDst, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_32fc_I);
extern "C" StatusCode WYQ_FN(wyqsSqrt_64fc)(const Wyq64fc* src, Wyq64fc* dst, int32_t len) {
  return sqrtComplex<true, Wyq64f>(src, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_64fc);
extern "C" StatusCode WYQ_FN(wyqsSqrt_64fc_I)(Wyq64fc* srcDst, int32_t len) {
  return sqrtComplex<true, Wyq64f>(srcDst, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_64fc_I);
