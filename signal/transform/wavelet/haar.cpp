// One level of the Haar transform of a whole signal, without state.
//
// Floating point: high = 0.5 (x1 - x0), low = x0 + high (the first sample plus the half-difference, not
// the half-sum), each operation in the element precision; the inverse x0 = low - high, x1 = low + high.
// 16 bits: the sum and difference (and 2x for an odd last sample) are exact integers, then scaled by
// 2^-(sf + 1) forward and 2^-sf inverse with rounding half to even and saturation. Exponents from 18 on
// give 0 for every 17-bit value and exponents from -17 down saturate every non-zero value, so the scaling
// below is exact for any int32 scale factor.
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/transform/wavelet/haar16.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN
namespace haar {
namespace {

// The pair loops with the exponent's case hoisted: each body is straight int32 arithmetic over the samples.
// Kind: 0 shift down, 1 shift up, 2 saturation alone (exponent 0, the inverse at scale factor 0), 3 halving
// (exponent 1, the forward transform at scale factor 0) with its constants folded.
template <int Kind>
inline int16_t scaled(int32_t v, int32_t shift, int32_t bias, int32_t up, int32_t dn) {
  if constexpr (Kind == 0) return Scale16::shiftDown(v, shift, bias);
  else if constexpr (Kind == 1) return Scale16::shiftUp(v, shift, up, dn);
  else if constexpr (Kind == 2) return Scale16::saturate(v);
  else return Scale16::shiftDown(v, 1, 0);
}

template <int Kind>
void fwd16(const Wyq16s* __restrict x, int32_t pairs, Wyq16s* __restrict lo, Wyq16s* __restrict hi, Scale16 sc) {
  const int32_t shift = sc.shift, bias = sc.bias, up = sc.hi, dn = sc.lo;
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t a = x[2 * k], b = x[2 * k + 1];
    lo[k] = scaled<Kind>(a + b, shift, bias, up, dn);
    hi[k] = scaled<Kind>(b - a, shift, bias, up, dn);
  }
}

template <int Kind>
void inv16(const Wyq16s* __restrict lo, const Wyq16s* __restrict hi, int32_t pairs, Wyq16s* __restrict x, Scale16 sc) {
  const int32_t shift = sc.shift, bias = sc.bias, up = sc.hi, dn = sc.lo;
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t l = lo[k], h = hi[k];
    x[2 * k] = scaled<Kind>(l - h, shift, bias, up, dn);
    x[2 * k + 1] = scaled<Kind>(l + h, shift, bias, up, dn);
  }
}

template <class Loop>
void dispatch16(const Scale16& sc, Loop loop) {
  if (sc.down && sc.shift == 1) loop(std::integral_constant<int, 3>{});
  else if (sc.down) loop(std::integral_constant<int, 0>{});
  else if (sc.shift == 0) loop(std::integral_constant<int, 2>{});
  else loop(std::integral_constant<int, 1>{});
}

// A register of pairs at a time: the samples split into even and odd lanes, the bands stored whole (and
// back); the same operations per element as the scalar tail.
template <class T>
using Reg = simd::Vec<T, simd::kFloatBytes>;

template <class T>
void fwdFloat(const T* x, int32_t len, T* lo, T* hi) {
  constexpr int32_t kW = simd::Lanes<Reg<T>>::kN;
  const int32_t pairs = len / 2;
  int32_t k = 0;
  for (; k + kW <= pairs; k += kW) {
    Reg<T> a, b;
    simd::deinterleave(x + 2 * k, a, b);
    const Reg<T> h = T(0.5) * (b - a);
    simd::store(hi + k, h);
    simd::store(lo + k, a + h);
  }
  for (; k < pairs; ++k) {
    const T a = x[2 * k], b = x[2 * k + 1];
    const T h = T(0.5) * (b - a);
    hi[k] = h;
    lo[k] = a + h;
  }
  if (len & 1) lo[pairs] = x[len - 1];
}

template <class T>
void invFloat(const T* lo, const T* hi, T* x, int32_t len) {
  constexpr int32_t kW = simd::Lanes<Reg<T>>::kN;
  const int32_t pairs = len / 2;
  int32_t k = 0;
  for (; k + kW <= pairs; k += kW) {
    const Reg<T> l = simd::load<Reg<T>>(lo + k), h = simd::load<Reg<T>>(hi + k);
    simd::interleaveStore(x + 2 * k, l - h, l + h);
  }
  for (; k < pairs; ++k) {
    const T l = lo[k], h = hi[k];
    x[2 * k] = l - h;
    x[2 * k + 1] = l + h;
  }
  if (len & 1) x[len - 1] = lo[pairs];
}

}  // namespace
}  // namespace haar
WYQ_NS_END

using namespace wyq::WYQ_CODE::haar;

extern "C" StatusCode WYQ_FN(wyqsWTHaarFwd_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* dstLow,
                                                     Wyq16s* dstHigh, int scaleFactor) {
  if (!src || !dstLow || !dstHigh) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int64_t e = int64_t{scaleFactor} + 1;
  const int32_t pairs = len / 2;
  const Scale16 sc(e);
  dispatch16(sc, [&](auto kind) { fwd16<decltype(kind)::value>(src, pairs, dstLow, dstHigh, sc); });
  if (len & 1) dstLow[pairs] = scaleRound(2 * int32_t{src[len - 1]}, e);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsWTHaarFwd_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsWTHaarInv_16s_Sfs)(const Wyq16s* srcLow, const Wyq16s* srcHigh, Wyq16s* dst,
                                                     int32_t len, int scaleFactor) {
  if (!srcLow || !srcHigh || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int64_t e = scaleFactor;
  const int32_t pairs = len / 2;
  const Scale16 sc(e);
  dispatch16(sc, [&](auto kind) { inv16<decltype(kind)::value>(srcLow, srcHigh, pairs, dst, sc); });
  if (len & 1) dst[len - 1] = scaleRound(srcLow[pairs], e);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsWTHaarInv_16s_Sfs);

#define WYQ_HAAR_FLOAT(t, T)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsWTHaarFwd_##t)(const T* src, int32_t len, T* dstLow, T* dstHigh) {        \
    if (!src || !dstLow || !dstHigh) return ErrNullPointer;                                                  \
    if (len < 1) return ErrSize;                                                                             \
    fwdFloat(src, len, dstLow, dstHigh);                                                                     \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsWTHaarFwd_##t);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsWTHaarInv_##t)(const T* srcLow, const T* srcHigh, T* dst, int32_t len) {  \
    if (!srcLow || !srcHigh || !dst) return ErrNullPointer;                                                  \
    if (len < 1) return ErrSize;                                                                             \
    invFloat(srcLow, srcHigh, dst, len);                                                                     \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsWTHaarInv_##t);

WYQ_HAAR_FLOAT(32f, Wyq32f)
WYQ_HAAR_FLOAT(64f, Wyq64f)
