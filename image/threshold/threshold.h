// The fixed thresholds: one elementwise rule per form, one row kernel for every type and layout, and the
// entries' checks in their order.
//
// A row is a run of width x channels elements with the per-channel thresholds and values as patterns of
// registers (one register for one and four channels, three for three channels: three registers of
// elements hold a whole number of pixels). AC4 computes all four elements and puts the destination's own
// alpha back through a lane mask (read before the store, so in place it stays, and with a separate
// destination the source alpha is never copied). The last elements that fill no register go through the
// same rule on scalars.
//
// The rules, for every type (integers: the clamps are min and max, equal values copied by the Val forms):
//   clamp above t:  s < t ? s : t         clamp below t:  t < s ? s : t
//   value above t:  t < s ? v : s         value below t:  t <= s ? s : v
//   two-sided:      tGT < s ? vGT : (tLT <= s ? s : vLT)
// For 32f these orders fix the NaN results: a NaN source becomes the threshold in the clamps, is copied
// by the value-above rule and becomes the value (vLT) in the value-below and two-sided rules.
//
// Cache-bypassing stores (16u one-, three- and four-channel R forms of large images, decided before the
// kernel) start where the destination is register-aligned, the leading elements going through the scalar
// rule; a store fence ends such a call. The bytes written are the same either way.
#ifndef WYQ_IMAGE_THRESHOLD_THRESHOLD_H
#define WYQ_IMAGE_THRESHOLD_THRESHOLD_H

#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace threshold {

enum class Form { ClampGT, ClampLT, ValGT, ValLT, ValLTGT };

template <class M, class V>
WYQ_SIMD_INLINE V pick(M m, V a, V b) {
  if constexpr (std::is_same_v<M, bool>) return m ? a : b;
  else return simd::select(m, a, b);
}

// d from s, threshold t and value v (two-sided: t, v the lower pair, t2, v2 the upper one).
// The clamps of registers are the minimum and maximum instructions, whose rule (the second operand unless
// the first is smaller, or larger) is the clamps' own, NaNs and equal lanes included.
// Zero: the one-sided values are +0 (every bit clear) in every channel, and registers take the mask's AND.
template <Form F, bool Zero = false, class X>
WYQ_SIMD_INLINE X rule(X s, X t, X v, X t2, X v2) {
  constexpr bool kReg = !std::is_arithmetic_v<X>;
  if constexpr (F == Form::ClampGT && kReg) return simd::minOf(s, t);
  else if constexpr (F == Form::ClampLT && kReg) return simd::maxOf(s, t);
  else if constexpr (F == Form::ValGT && kReg && Zero) {
    const auto m = t < s;
    return simd::as<X>(simd::as<decltype(m)>(s) & ~m);
  } else if constexpr (F == Form::ValLT && kReg && Zero) {
    const auto m = t <= s;
    return simd::as<X>(simd::as<decltype(m)>(s) & m);
  } else if constexpr (F == Form::ClampGT) return pick(s < t, s, t);
  else if constexpr (F == Form::ClampLT) return pick(t < s, s, t);
  else if constexpr (F == Form::ValGT) return pick(t < s, v, s);
  else if constexpr (F == Form::ValLT) return pick(t <= s, s, v);
  else return pick(t2 < s, v2, pick(t <= s, s, v));
}

// Registers of the build's width for the type.
template <class T>
using VR = simd::Vec<T, std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes>;

// Four patterns (t, v, t2, v2) of R registers, register q lane l holding channel (ph + q x lanes + l) mod CH.
template <class T, int CH>
struct Patterns {
  static constexpr int kR = CH == 3 ? 3 : 1;
  static constexpr int kN = static_cast<int>(sizeof(VR<T>) / sizeof(T));
  VR<T> p[4][kR];
  VR<T> alpha;  // all ones in the alpha lanes (four channels)
  Patterns(const T (&c)[4][4], int ph) {
    using M = typename simd::Lanes<VR<T>>::Mask;
    M am{};
    for (int l = 0; l < kN; ++l) am[l] = CH == 4 && (ph + l) % 4 == 3 ? -1 : 0;
    alpha = simd::as<VR<T>>(am);
    for (int k = 0; k < 4; ++k)
      for (int q = 0; q < kR; ++q)
        for (int l = 0; l < kN; ++l) p[k][q][l] = c[k][(ph + q * kN + l) % CH];
  }
};

// One row of n elements (CH per pixel), d may be a (same step) for the in-place result. c holds the four
// per-channel value sets; bypass asks for cache-bypassing stores where the destination allows them.
template <Form F, class T, int CH, bool Alpha, bool Zero>
inline void thresholdRow(const T* a, T* d, size_t n, const T (&c)[4][4], const Patterns<T, CH>& p0, bool bypass) {
  using V = VR<T>;
  constexpr int R = Patterns<T, CH>::kR;
  constexpr size_t N = static_cast<size_t>(Patterns<T, CH>::kN);
  auto scalar = [&](size_t i) {
    const int k = static_cast<int>(i % CH);
    if (Alpha && k == 3) return;
    d[i] = rule<F>(a[i], c[0][k], c[1][k], c[2][k], c[3][k]);
  };
  size_t i = 0;
  if (bypass && reinterpret_cast<uintptr_t>(d) % sizeof(T) == 0) {
    while (i < n && reinterpret_cast<uintptr_t>(d + i) % sizeof(V) != 0) scalar(i++);
    const Patterns<T, CH> p(c, static_cast<int>(i % CH));
    for (; i + R * N <= n; i += R * N)
      for (int q = 0; q < R; ++q) {
        const size_t o = i + static_cast<size_t>(q) * N;
        V r = rule<F, Zero>(simd::load<V>(a + o), p.p[0][q], p.p[1][q], p.p[2][q], p.p[3][q]);
        if constexpr (Alpha) r = simd::select(simd::as<typename simd::Lanes<V>::Mask>(p.alpha), simd::load<V>(d + o), r);
        simd::streamStore(d + o, r);
      }
    for (; i < n; ++i) scalar(i);
    return;
  }
  const Patterns<T, CH>& p = p0;
  // One- and four-channel rows four registers a step. With one register a step, the clamps as blends and
  // no +0 form, the SSE4.2 build's one-channel rows ran 0.51-0.66 times OpenCV's speed at 640 x 480 and
  // 1080p (8u, 16s LTVal, 32f clamps); so, 0.98-1.55.
  constexpr int U = R == 1 ? 4 : R;
  for (; i + U * N <= n; i += U * N)
    for (int q = 0; q < U; ++q) {
      const size_t o = i + static_cast<size_t>(q) * N;
      const int k = q % R;
      V r = rule<F, Zero>(simd::load<V>(a + o), p.p[0][k], p.p[1][k], p.p[2][k], p.p[3][k]);
      if constexpr (Alpha) r = simd::select(simd::as<typename simd::Lanes<V>::Mask>(p.alpha), simd::load<V>(d + o), r);
      simd::store(d + o, r);
    }
  for (int q = 0; i + N <= n; i += N, ++q) {
    const int k = q % R;
    V r = rule<F, Zero>(simd::load<V>(a + i), p.p[0][k], p.p[1][k], p.p[2][k], p.p[3][k]);
    if constexpr (Alpha) r = simd::select(simd::as<typename simd::Lanes<V>::Mask>(p.alpha), simd::load<V>(d + i), r);
    simd::store(d + i, r);
  }
  for (; i < n; ++i) scalar(i);
}

// Every row (checks passed). c[k] are the four value sets, CH values each.
template <Form F, class T, int CH, bool Alpha, bool Zero = false>
inline void thresholdRegion(const T* a, int32_t as, T* d, int32_t ds, int32_t w, int32_t h, const T (&c)[4][4],
                            bool bypass) {
  const Patterns<T, CH> p(c, 0);
  const size_t n = static_cast<size_t>(w) * CH;
  for (int32_t y = 0; y < h; ++y)
    thresholdRow<F, T, CH, Alpha, Zero>(rowAt(a, as, y), rowAt(d, ds, y), n, c, p, bypass);
  if (bypass) simd::streamFence();
}

// ---- entries ---------------------------------------------------------------------------------------------

enum class Lay { C1, C3, AC4, C4 };
template <Lay L>
constexpr int kCh = L == Lay::C1 ? 1 : L == Lay::C3 ? 3 : 4;
template <Lay L>
constexpr int kValues = L == Lay::C1 ? 1 : L == Lay::C4 ? 4 : 3;

// Null pointers, the size, the steps.
template <class T>
inline StatusCode checkFrame(const T* a, int32_t as, const T* d, int32_t ds, Size2D r) {
  if (!a || !d) return ErrNullPointer;
  if (r.width < 1 || r.height < 1) return ErrSize;
  if (as < 1 || ds < 1) return ErrStep;
  return StatusOk;
}

// 16u one-, three- and four-channel images of more than 256 KiB bypass the cache when they exceed half
// the largest cache and the destination is not the source.
constexpr StreamRule kThresholdRule{0x40000, 0, 1, true};

template <Form F, class T, Lay L>
inline StatusCode run(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const T* t, const T* v, const T* t2,
                      const T* v2) {
  T c[4][4];
  const T* sets[4] = {t, v ? v : t, t2 ? t2 : t, v2 ? v2 : t};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) c[k][j] = sets[k][j < kValues<L> ? j : 0];
  bool bypass = false;
  if constexpr (std::is_same_v<T, Wyq16u> && L != Lay::AC4) {
    const uint64_t bytes = static_cast<uint64_t>(r.width) * static_cast<uint64_t>(r.height) * kCh<L> * sizeof(T);
    bypass = a != d && streams(Stream::Decide, kThresholdRule, bytes, 0);
  }
  if constexpr (F == Form::ValLT || (F == Form::ValGT && !(std::is_integral_v<T> && std::is_signed_v<T>))) {
    // Values of +0 in every channel (every bit clear: -0 is not one) zero the lanes by the mask. Not the
    // signed integers' value-above form: its compare overwrites a copy of the source, which the SSE4.2
    // build then read twice a register (16s at 640 x 480: 0.87 times OpenCV's speed, with the blend 1.03).
    bool zero = true;
    for (int j = 0; j < kCh<L>; ++j) {
      const T z{};
      zero = zero && std::memcmp(&c[1][j], &z, sizeof(T)) == 0;
    }
    if (zero) {
      thresholdRegion<F, T, kCh<L>, L == Lay::AC4, true>(a, as, d, ds, r.width, r.height, c, bypass);
      return StatusOk;
    }
  }
  thresholdRegion<F, T, kCh<L>, L == Lay::AC4>(a, as, d, ds, r.width, r.height, c, bypass);
  return StatusOk;
}

inline bool opOk(CmpOp op) { return op == CmpLT || op == CmpGT; }

// Plain: frame, the threshold array, then the operation code.
template <class T, Lay L>
inline StatusCode plain(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const T* t, CmpOp op) {
  if (StatusCode st = checkFrame(a, as, d, ds, r)) return st;
  if (!t) return ErrNullPointer;
  if (!opOk(op)) return ErrMode;
  return op == CmpGT ? run<Form::ClampGT, T, L>(a, as, d, ds, r, t, nullptr, nullptr, nullptr)
                     : run<Form::ClampLT, T, L>(a, as, d, ds, r, t, nullptr, nullptr, nullptr);
}
// _GT, _LT, and _GTVal, _LTVal of one and four channels: frame, then the arrays.
template <Form F, class T, Lay L>
inline StatusCode oneSided(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const T* t, const T* v) {
  if (StatusCode st = checkFrame(a, as, d, ds, r)) return st;
  if (!t || (F != Form::ClampGT && F != Form::ClampLT && !v)) return ErrNullPointer;
  return run<F, T, L>(a, as, d, ds, r, t, v, nullptr, nullptr);
}
// _Val (and _GTVal, _LTVal of three channels and AC4): the operation code first.
template <class T, Lay L>
inline StatusCode val(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const T* t, const T* v, CmpOp op) {
  if (!opOk(op)) return ErrMode;
  return op == CmpGT ? oneSided<Form::ValGT, T, L>(a, as, d, ds, r, t, v)
                     : oneSided<Form::ValLT, T, L>(a, as, d, ds, r, t, v);
}
// _LTValGTVal: frame, the four arrays, then tLT > tGT in a channel (in the element type; ordered for 32f).
template <class T, Lay L>
inline StatusCode twoSided(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const T* tLT, const T* vLT,
                           const T* tGT, const T* vGT) {
  if (StatusCode st = checkFrame(a, as, d, ds, r)) return st;
  if (!tLT || !vLT || !tGT || !vGT) return ErrNullPointer;
  for (int k = 0; k < kValues<L>; ++k)
    if (tLT[k] > tGT[k]) return ErrThreshold;
  return run<Form::ValLTGT, T, L>(a, as, d, ds, r, tLT, vLT, tGT, vGT);
}

}  // namespace threshold
}  // namespace image
WYQ_NS_END

// ---- the entry generator: R forms with their checks, IR forms running the R form in place -------------------
namespace wyq_ithr = ::wyq::WYQ_CODE::image::threshold;

#define WYQ_ITHR_ID(...) __VA_ARGS__
// PARAMS and ARGS are the form's tail (parenthesised); the rest the R form's statement.
#define WYQ_ITHR_PAIR(NAME, T, PARAMS, ARGS, ...)                                                          \
  extern "C" StatusCode WYQ_FN(NAME##R)(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roiSize, \
                                        WYQ_ITHR_ID PARAMS) {                                               \
    __VA_ARGS__;                                                                                            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##R);                                                                             \
  extern "C" StatusCode WYQ_FN(NAME##IR)(T* srcDst, int32_t srcDstStep, Size2D roiSize, WYQ_ITHR_ID PARAMS) {  \
    return WYQ_FN(NAME##R)(srcDst, srcDstStep, srcDst, srcDstStep, roiSize, WYQ_ITHR_ID ARGS);               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##IR);

#define WYQ_ITHR_L(L) wyq_ithr::Lay::L
#define WYQ_ITHR_PT(T, L, name) WYQ_ITHR_PT_##L(T, name)
#define WYQ_ITHR_PT_C1(T, name) T name
#define WYQ_ITHR_PT_C3(T, name) const T name[3]
#define WYQ_ITHR_PT_AC4(T, name) const T name[3]
#define WYQ_ITHR_PT_C4(T, name) const T name[4]
#define WYQ_ITHR_P(L, name) WYQ_ITHR_P_##L(name)
#define WYQ_ITHR_P_C1(name) &name
#define WYQ_ITHR_P_C3(name) name
#define WYQ_ITHR_P_AC4(name) name
#define WYQ_ITHR_P_C4(name) name

// Every form of one type and layout set (C4 only for _GTVal and _LTVal).
#define WYQ_ITHR_CLAMPS(t, L)                                                                                \
  WYQ_ITHR_PAIR(wyqiThreshold_##t##_##L, Wyq##t, (WYQ_ITHR_PT(Wyq##t, L, threshold), CmpOp cmpOp),           \
                (threshold, cmpOp),                                                                         \
                return wyq_ithr::plain<Wyq##t, WYQ_ITHR_L(L)>(src, srcStep, dst, dstStep, roiSize,            \
                                                              WYQ_ITHR_P(L, threshold), cmpOp))              \
  WYQ_ITHR_PAIR(wyqiThreshold_GT_##t##_##L, Wyq##t, (WYQ_ITHR_PT(Wyq##t, L, threshold)), (threshold),         \
                return wyq_ithr::oneSided<wyq_ithr::Form::ClampGT, Wyq##t, WYQ_ITHR_L(L)>(                  \
                    src, srcStep, dst, dstStep, roiSize, WYQ_ITHR_P(L, threshold), nullptr))                \
  WYQ_ITHR_PAIR(wyqiThreshold_LT_##t##_##L, Wyq##t, (WYQ_ITHR_PT(Wyq##t, L, threshold)), (threshold),         \
                return wyq_ithr::oneSided<wyq_ithr::Form::ClampLT, Wyq##t, WYQ_ITHR_L(L)>(                  \
                    src, srcStep, dst, dstStep, roiSize, WYQ_ITHR_P(L, threshold), nullptr))                \
  WYQ_ITHR_PAIR(wyqiThreshold_Val_##t##_##L, Wyq##t,                                                       \
                (WYQ_ITHR_PT(Wyq##t, L, threshold), WYQ_ITHR_PT(Wyq##t, L, value), CmpOp cmpOp),            \
                (threshold, value, cmpOp),                                                                  \
                return wyq_ithr::val<Wyq##t, WYQ_ITHR_L(L)>(src, srcStep, dst, dstStep, roiSize,              \
                                                            WYQ_ITHR_P(L, threshold), WYQ_ITHR_P(L, value), cmpOp)) \
  WYQ_ITHR_PAIR(wyqiThreshold_LTValGTVal_##t##_##L, Wyq##t,                                                \
                (WYQ_ITHR_PT(Wyq##t, L, thresholdLT), WYQ_ITHR_PT(Wyq##t, L, valueLT),                      \
                 WYQ_ITHR_PT(Wyq##t, L, thresholdGT), WYQ_ITHR_PT(Wyq##t, L, valueGT)),                     \
                (thresholdLT, valueLT, thresholdGT, valueGT),                                               \
                return wyq_ithr::twoSided<Wyq##t, WYQ_ITHR_L(L)>(                                           \
                    src, srcStep, dst, dstStep, roiSize, WYQ_ITHR_P(L, thresholdLT), WYQ_ITHR_P(L, valueLT),   \
                    WYQ_ITHR_P(L, thresholdGT), WYQ_ITHR_P(L, valueGT)))

// _GTVal and _LTVal: one and four channels check themselves, three channels and AC4 run _Val's checks.
#define WYQ_ITHR_VAL_BODY_C1(F, t, L, op) WYQ_ITHR_VAL_DIRECT(F, t, L)
#define WYQ_ITHR_VAL_BODY_C4(F, t, L, op) WYQ_ITHR_VAL_DIRECT(F, t, L)
#define WYQ_ITHR_VAL_BODY_C3(F, t, L, op) WYQ_ITHR_VAL_VIA(t, L, op)
#define WYQ_ITHR_VAL_BODY_AC4(F, t, L, op) WYQ_ITHR_VAL_VIA(t, L, op)
#define WYQ_ITHR_VAL_DIRECT(F, t, L)                                                                    \
  return wyq_ithr::oneSided<wyq_ithr::Form::F, Wyq##t, WYQ_ITHR_L(L)>(src, srcStep, dst, dstStep, roiSize, \
                                                                      WYQ_ITHR_P(L, threshold),          \
                                                                      WYQ_ITHR_P(L, value))
#define WYQ_ITHR_VAL_VIA(t, L, op) \
  return wyq_ithr::val<Wyq##t, WYQ_ITHR_L(L)>(src, srcStep, dst, dstStep, roiSize, threshold, value, op)
#define WYQ_ITHR_ONEVAL(NAME, F, op, t, L)                                                                   \
  WYQ_ITHR_PAIR(wyqiThreshold_##NAME##_##t##_##L, Wyq##t,                                                   \
                (WYQ_ITHR_PT(Wyq##t, L, threshold), WYQ_ITHR_PT(Wyq##t, L, value)), (threshold, value),       \
                WYQ_ITHR_VAL_BODY_##L(F, t, L, op))

#define WYQ_ITHR_TYPE(t)                                                         \
  WYQ_ITHR_CLAMPS(t, C1)                                                         \
  WYQ_ITHR_CLAMPS(t, C3)                                                         \
  WYQ_ITHR_CLAMPS(t, AC4)                                                        \
  WYQ_ITHR_ONEVAL(GTVal, ValGT, CmpGT, t, C1)                                    \
  WYQ_ITHR_ONEVAL(GTVal, ValGT, CmpGT, t, C3)                                    \
  WYQ_ITHR_ONEVAL(GTVal, ValGT, CmpGT, t, C4)                                    \
  WYQ_ITHR_ONEVAL(GTVal, ValGT, CmpGT, t, AC4)                                   \
  WYQ_ITHR_ONEVAL(LTVal, ValLT, CmpLT, t, C1)                                    \
  WYQ_ITHR_ONEVAL(LTVal, ValLT, CmpLT, t, C3)                                    \
  WYQ_ITHR_ONEVAL(LTVal, ValLT, CmpLT, t, C4)                                    \
  WYQ_ITHR_ONEVAL(LTVal, ValLT, CmpLT, t, AC4)

#endif
