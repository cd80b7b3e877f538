// IIR filtering with single-precision coefficients: 32f, 32fc, 16s and 16sc signals, one channel or
// several real channels with cascade states.
#include <stddef.h>

#include <utility>

#include "signal/filter/iir/iir32.h"

WYQ_NS_BEGIN
namespace iir {

namespace {

// The sample types: the value the recurrence runs on, and the result written.
template <class T>
struct S32;
template <>
struct S32<float> {
  using V = float;
  static float in(float x) { return x; }
  static float out(float y, const Scale&) { return y; }
};
template <>
struct S32<Cf> {
  using V = Cf;
  static Cf in(Cf x) { return x; }
  static Cf out(Cf y, const Scale&) { return y; }
};
template <>
struct S32<Wyq16s> {
  using V = float;
  static float in(Wyq16s x) { return static_cast<float>(x); }
  static Wyq16s out(float y, const Scale& s) { return out16(y, s); }
};
template <>
struct S32<Wyq16sc> {
  using V = Cf;
  static Cf in(Wyq16sc x) { return Cf{static_cast<float>(x.re), static_cast<float>(x.im)}; }
  static Wyq16sc out(Cf y, const Scale& s) {
    Wyq16sc r;
    r.re = out16(y.re, s);
    r.im = out16(y.im, s);
    return r;
  }
};

// Orders 1 to kFixedOrders with the order fixed: the taps and the delay line (with its trailing zero, whose
// addition the recurrence keeps: -0 + 0 is +0) live in registers or in locals the compiler may keep apart
// from every pointer, instead of going through the state every sample. In the general loop each sample's
// vector load of d[k+1] spans two of the previous sample's vector stores, so it cannot be forwarded and
// waits for them; that wait is on the y -> d0 -> y chain (about twice as slow at order 8, 1.4x at 12).
// The same operations in the same order as stepAr: the results are its bits.
// kStep is 1, or -1 for the samples taken from the last one down (src and dst then point at the last
// sample); either way dst[i] is the output of src[i].
template <int N, int kStep, class T, class V>
void filterArFixed(const T* src, T* dst, int32_t len, const V* taps, V* d, const Scale& scale) {
  V t[2 * N + 1], z[N + 1];
  for (int k = 0; k < 2 * N + 1; ++k) t[k] = taps[k];
  for (int k = 0; k <= N; ++k) z[k] = d[k];
  for (int32_t i = 0; i < len; ++i) {
    const V x = S32<T>::in(src[kStep * static_cast<ptrdiff_t>(i)]);
    const V y = t[0] * x + z[0];
    for (int k = 0; k < N; ++k) z[k] = (t[1 + k] * x - t[N + 1 + k] * y) + z[k + 1];
    dst[kStep * static_cast<ptrdiff_t>(i)] = S32<T>::out(y, scale);
  }
  for (int k = 0; k < N; ++k) d[k] = z[k];
}

constexpr int kFixedOrders = 20;
template <class T, class V>
using FixedFn = void (*)(const T*, T*, int32_t, const V*, V*, const Scale&);
template <int kStep, class T, class V, int... I>
const FixedFn<T, V>* fixedTable(std::integer_sequence<int, I...>) {
  static constexpr FixedFn<T, V> table[] = {&filterArFixed<I + 1, kStep, T, V>...};
  return table;
}

// Each input is read before the output of its position is written, so src may equal dst. With kStep = -1
// the samples run from src[len-1] down to src[0].
template <int kStep = 1, class T>
void filterAr32(const T* src, T* dst, int32_t len, IirState32f* st, const Scale& scale) {
  using V = typename S32<T>::V;
  const V* taps = reinterpret_cast<const V*>(st->taps);
  V* d = reinterpret_cast<V*>(st->dlyLine);
  const int32_t n = st->order;
  if (kStep < 0) src += len - 1, dst += len - 1;
  if (n >= 1 && n <= kFixedOrders)
    return fixedTable<kStep, T, V>(std::make_integer_sequence<int, kFixedOrders>{})[n - 1](src, dst, len, taps, d,
                                                                                           scale);
  for (int32_t i = 0; i < len; ++i) {
    const ptrdiff_t at = kStep * static_cast<ptrdiff_t>(i);
    dst[at] = S32<T>::out(stepAr(S32<T>::in(src[at]), taps, d, n), scale);
  }
}

template <class T>
void filterBq32(const T* src, T* dst, int32_t len, IirState32f* st, const Scale& scale) {
  using V = typename S32<T>::V;
  const V* taps = reinterpret_cast<const V*>(st->taps);
  V* z = reinterpret_cast<V*>(st->dlyLine);
  const int32_t nb = st->numBq;
  for (int32_t i = 0; i < len; ++i) {
    V u = S32<T>::in(src[i]);
    for (int32_t s = 0; s < nb; ++s) u = stepBq(u, taps + 5 * static_cast<int64_t>(s), z + 2 * static_cast<int64_t>(s));
    dst[i] = S32<T>::out(u, scale);
  }
}

void filterDf1(const float* src, float* dst, int32_t len, IirState32f* st) {
  const float* taps = st->taps;
  float* h = st->dlyLine;
  const int32_t nb = st->numBq;
  for (int32_t i = 0; i < len; ++i) {
    float u = src[i];
    for (int32_t s = 0; s < nb; ++s) u = stepDf1(u, taps + 5 * static_cast<int64_t>(s), h + 4 * static_cast<int64_t>(s));
    dst[i] = u;
  }
}

}  // namespace

void filterReal32(const float* src, float* dst, int32_t len, IirState32f* st) {
  const Scale none(0);
  if (st->tag == TagIIR_32f) filterAr32(src, dst, len, st, none);
  else if (st->tag == TagIIRBiQuad_32f) filterBq32(src, dst, len, st, none);
  else filterDf1(src, dst, len, st);
}

void filterAr32Backward(const float* src, float* dst, int32_t len, IirState32f* st) {
  filterAr32<-1>(src, dst, len, st, Scale(0));
}

namespace {

template <class T>
StatusCode entry(const T* src, T* dst, int32_t len, IirState32f* st, int32_t sf, int32_t arTag, int32_t bqTag) {
  if (!st || !src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const Scale scale(sf);
  if (st->tag == arTag) filterAr32(src, dst, len, st, scale);
  else if (st->tag == bqTag) filterBq32(src, dst, len, st, scale);
  else return ErrSpecMismatch;
  return StatusOk;
}

// Channels in pairs and an odd last one; each pair is checked whole before it runs, and a failed check
// ends the call with the channels before it filtered.
StatusCode channels(const float* const* src, float* const* dst, int32_t len, int32_t nCh, IirState32f* const* st) {
  if (!st || !src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (nCh < 1) return ErrChannels;
  if (!st[0]) return ErrNullPointer;
  const int32_t kind = st[0]->tag;
  if (kind != TagIIRBiQuadDF1_32f && kind != TagIIRBiQuad_32f) return ErrSpecMismatch;
  for (int32_t c = 0; c < nCh; c += 2) {
    const int32_t last = c + 1 < nCh ? c + 1 : c;
    for (int32_t k = c; k <= last; ++k)
      if (!st[k] || !src[k] || !dst[k]) return ErrNullPointer;
    for (int32_t k = c; k <= last; ++k)
      if (st[k]->tag != kind) return ErrSpecMismatch;
    for (int32_t k = c; k <= last; ++k) filterReal32(src[k], dst[k], len, st[k]);
  }
  return StatusOk;
}

}  // namespace

}  // namespace iir
WYQ_NS_END

using namespace wyq::WYQ_CODE::iir;

namespace {
// The entry of the forward-backward filter into the one-channel filter.
StatusCode iir32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState32f* pState) {
  if (!pState || !pSrc || !pDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const int32_t t = pState->tag;
  if (t != TagIIR_32f && t != TagIIRBiQuad_32f && t != TagIIRBiQuadDF1_32f) return ErrSpecMismatch;
  filterReal32(pSrc, pDst, len, pState);
  return StatusOk;
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsIIR_32f)(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState32f* pState) {
  return iir32f(pSrc, pDst, len, pState);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32f);

extern "C" StatusCode WYQ_FN(wyqsIIR_32f_I)(Wyq32f* pSrcDst, int32_t len, IirState32f* pState) {
  return iir32f(pSrcDst, pSrcDst, len, pState);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32f_I);

extern "C" StatusCode WYQ_FN(wyqsIIR_32f_P)(const Wyq32f** ppSrc, Wyq32f** ppDst, int32_t len, int32_t nChannels,
                                           IirState32f** ppState) {
  return channels(ppSrc, ppDst, len, nChannels, ppState);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32f_P);

extern "C" StatusCode WYQ_FN(wyqsIIR_32f_IP)(Wyq32f** ppSrcDst, int32_t len, int32_t nChannels, IirState32f** ppState) {
  return channels(ppSrcDst, ppSrcDst, len, nChannels, ppState);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32f_IP);

extern "C" StatusCode WYQ_FN(wyqsIIR_32fc)(const Wyq32fc* pSrc, Wyq32fc* pDst, int32_t len, IirState32fc* pState) {
  return entry(reinterpret_cast<const Cf*>(pSrc), reinterpret_cast<Cf*>(pDst), len, pState, 0, TagIIR_32fc,
               TagIIRBiQuad_32fc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32fc);

extern "C" StatusCode WYQ_FN(wyqsIIR_32fc_I)(Wyq32fc* pSrcDst, int32_t len, IirState32fc* pState) {
  Cf* p = reinterpret_cast<Cf*>(pSrcDst);
  return entry<Cf>(p, p, len, pState, 0, TagIIR_32fc, TagIIRBiQuad_32fc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR_32fc_I);

extern "C" StatusCode WYQ_FN(wyqsIIR32f_16s_Sfs)(const Wyq16s* pSrc, Wyq16s* pDst, int32_t len, IirState32f* pState,
                                                int32_t scaleFactor) {
  return entry(pSrc, pDst, len, pState, scaleFactor, TagIIR32f_16s, TagIIR32fBiQuad_16s);
}
WYQ_CHECK_SIGNATURE(wyqsIIR32f_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsIIR32f_16s_ISfs)(Wyq16s* pSrcDst, int32_t len, IirState32f* pState,
                                                 int32_t scaleFactor) {
  return entry<Wyq16s>(pSrcDst, pSrcDst, len, pState, scaleFactor, TagIIR32f_16s, TagIIR32fBiQuad_16s);
}
WYQ_CHECK_SIGNATURE(wyqsIIR32f_16s_ISfs);

extern "C" StatusCode WYQ_FN(wyqsIIR32fc_16sc_Sfs)(const Wyq16sc* pSrc, Wyq16sc* pDst, int32_t len,
                                                  IirState32fc* pState, int32_t scaleFactor) {
  return entry(pSrc, pDst, len, pState, scaleFactor, TagIIR32fc_16sc, TagIIR32fcBiQuad_16sc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR32fc_16sc_Sfs);

extern "C" StatusCode WYQ_FN(wyqsIIR32fc_16sc_ISfs)(Wyq16sc* pSrcDst, int32_t len, IirState32fc* pState,
                                                   int32_t scaleFactor) {
  return entry<Wyq16sc>(pSrcDst, pSrcDst, len, pState, scaleFactor, TagIIR32fc_16sc, TagIIR32fcBiQuad_16sc);
}
WYQ_CHECK_SIGNATURE(wyqsIIR32fc_16sc_ISfs);
