// Scaling with constants: dst = src * mVal + aVal for every pair of the element types 8u, 8s, 16u, 16s,
// 32s, 32f and 64f, one template over the pair and the precision.
//
// Fast path (any hint but HintAccurate): the constants, and the source where it is wider than 24 bits, are
// rounded to single precision in the caller's mode; v = x * m rounded, then v + a rounded. Accurate path:
// the same in double, every source value exact. The FMA builds fuse the multiply and the add into one
// rounding in both paths (and only they: the other builds keep two roundings).
//
// Integer destinations: v = max(v, lowest) then min(v, highest) in the path's precision, so a NaN stores
// the lowest value; then one conversion in the caller's rounding mode (the family never sets the mode).
// 32s in single precision has no 2^31 - 1: every v >= 2^31 stores 2^31 - 1.
//
// The vector rows take blocks of 16 elements in registers of the build's integer width, and every lane
// runs the instructions the scalar element runs (the same conversions, the same minimum and maximum rule),
// so the block a value falls in never changes it.
#ifndef WYQ_IMAGE_SCALE_SCALEC_H
#define WYQ_IMAGE_SCALE_SCALEC_H

#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace scale {

template <class D>
constexpr bool kIntDst = std::is_integral_v<D>;

// Saturation limits of an integer destination, exact in double (and in float below 32 bits).
template <class D>
struct Limits {
  static constexpr double kLo = static_cast<double>(D(~0) < D(0) ? -(1LL << (8 * sizeof(D) - 1)) : 0);
  static constexpr double kHi = static_cast<double>(D(~0) < D(0) ? (1LL << (8 * sizeof(D) - 1)) - 1
                                                                 : (1LL << (8 * sizeof(D))) - 1);
};

// Whether the constants are the identity: |m - 1| < 2^-52 and |a| < 2^-52, NaN failing both.
inline bool identityConstants(double m, double a) {
  constexpr double e = 0x1p-52;
  const double dm = m - 1.0;
  return dm < e && dm > -e && a < e && a > -e;
}

// ---- one element ------------------------------------------------------------------------------------------

template <class T>
inline T mulAdd(T x, T m, T a) {
  if constexpr (simd::kHasFma) return simd::fusedMulAdd(x, m, a);
  else return x * m + a;
}

template <class D>
inline D storeFast(float v) {
  if constexpr (std::is_same_v<D, float>) {
    return v;
  } else if constexpr (std::is_same_v<D, double>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<D, int32_t>) {
    // 2^31 and above overflow the conversion (its integer indefinite is the lowest value).
    const float c = v > -2147483648.0f ? v : -2147483648.0f;
    return v >= 2147483648.0f ? INT32_MAX : simd::toInt32(c);
  } else {
    constexpr float lo = static_cast<float>(Limits<D>::kLo), hi = static_cast<float>(Limits<D>::kHi);
    float c = v > lo ? v : lo;
    c = c < hi ? c : hi;
    return static_cast<D>(simd::toInt32(c));
  }
}

template <class D>
inline D storeAccurate(double v) {
  if constexpr (std::is_same_v<D, float>) {
    return static_cast<float>(v);
  } else if constexpr (std::is_same_v<D, double>) {
    return v;
  } else {
    constexpr double lo = Limits<D>::kLo, hi = Limits<D>::kHi;
    double c = v > lo ? v : lo;
    c = c < hi ? c : hi;
    return static_cast<D>(simd::toInt32(c));
  }
}

// The constants as each path uses them.
struct Constants {
  float mf, af;
  double m, a;
};

template <class S, class D, bool Acc>
inline D element(S x, const Constants& k) {
  if constexpr (Acc) return storeAccurate<D>(mulAdd(static_cast<double>(x), k.m, k.a));
  else return storeFast<D>(mulAdd(static_cast<float>(x), k.mf, k.af));
}

// ---- blocks of 16 ------------------------------------------------------------------------------------------

constexpr int kB = simd::kIntBytes;
using VF = simd::Vec<float, kB>;
using VI = simd::Vec<int32_t, kB>;
using VD = simd::Vec<double, kB>;
constexpr int kNF = kB / 4, kND = kB / 8;
constexpr int kKF = 16 / kNF, kKD = 16 / kND;
using PF = simd::Pack<VF, kKF>;
using PI = simd::Pack<VI, kKF>;
using PD = simd::Pack<VD, kKD>;
constexpr int kBlock = 16;

template <class S>
inline PF loadFloats(const S* p) {
  PF f;
  if constexpr (std::is_same_v<S, float>) {
    simd::loadPack(p, f);
  } else if constexpr (std::is_same_v<S, double>) {
    for (int k = 0; k < kKF; ++k) f.v[k] = simd::narrow(simd::load<VD>(p + k * kNF), simd::load<VD>(p + k * kNF + kND));
  } else {
    PI i;
    if constexpr (sizeof(S) == 4) simd::loadPack(p, i);
    else simd::loadWiden<S>(p, i);
    for (int k = 0; k < kKF; ++k) f.v[k] = simd::toFloat(i.v[k]);
  }
  return f;
}

template <class S>
inline PD loadDoubles(const S* p) {
  PD d;
  if constexpr (std::is_same_v<S, double>) {
    simd::loadPack(p, d);
  } else if constexpr (std::is_same_v<S, int32_t>) {
    using I4 = simd::Vec<int32_t, 16>;
    for (int k = 0; k < kKD; ++k) {
      const I4 x = kND == 4 ? simd::load<I4>(p + k * kND) : simd::loadPartial<I4>(p + k * kND, kND);
      d.v[k] = simd::toDoubleLow<VD>(x);
    }
  } else {
    // 8- and 16-bit values and floats are exact in float, and widening is exact.
    const PF f = loadFloats(p);
    for (int k = 0; k < kKF; ++k) simd::widen(f.v[k], d.v[2 * k], d.v[2 * k + 1]);
  }
  return d;
}

// K registers of int32 lanes, saturated to D. Bytes from four registers at a time take one lane
// permutation (packSat4; the pack in two steps takes one per step in the 32-byte builds).
template <class D, int K>
inline void storeInts(D* p, const simd::Pack<VI, K>& q) {
  if constexpr (sizeof(D) == 4) {
    simd::storePack(p, q);
  } else if constexpr (sizeof(D) == 1 && K % 4 == 0) {
    for (int k = 0; k < K; k += 4)
      simd::store(p + k * kNF, simd::packSat4<D>(q.v[k], q.v[k + 1], q.v[k + 2], q.v[k + 3]));
  } else {
    simd::storeNarrowSat<D, std::is_unsigned_v<D>>(p, q);
  }
}

// One block (K = kKF) or two (K = 2 kKF) of the fast path's values, stored as D.
template <class D, int K>
inline void storeFastBlock(D* p, const simd::Pack<VF, K>& v) {
  if constexpr (std::is_same_v<D, float>) {
    simd::storePack(p, v);
  } else if constexpr (std::is_same_v<D, double>) {
    for (int k = 0; k < K; ++k) {
      VD lo, hi;
      simd::widen(v.v[k], lo, hi);
      simd::store(p + k * kNF, lo);
      simd::store(p + k * kNF + kND, hi);
    }
  } else {
    simd::Pack<VI, K> q;
    for (int k = 0; k < K; ++k) {
      if constexpr (std::is_same_v<D, int32_t>) {
        const VI big = reinterpret_cast<VI>(v.v[k] >= simd::splat<VF>(2147483648.0f));
        q.v[k] = simd::toInt32(simd::maxOf(v.v[k], simd::splat<VF>(-2147483648.0f))) ^ big;
      } else if constexpr (sizeof(D) == 1 || std::is_same_v<D, int16_t>) {
        // The upper limit alone: minOf(hi, v) keeps a NaN (its second operand), which converts to the
        // lowest int32 as every value below -2^31 does, and the signed-first saturating packs store every
        // lane below the lowest value as the lowest value: the bytes of max-then-min.
        q.v[k] = simd::toInt32(simd::minOf(simd::splat<VF>(static_cast<float>(Limits<D>::kHi)), v.v[k]));
      } else {
        const VF c = simd::maxOf(v.v[k], simd::splat<VF>(static_cast<float>(Limits<D>::kLo)));
        q.v[k] = simd::toInt32(simd::minOf(c, simd::splat<VF>(static_cast<float>(Limits<D>::kHi))));
      }
    }
    storeInts(p, q);
  }
}

template <class D>
inline void storeAccurateBlock(D* p, const PD& v) {
  if constexpr (std::is_same_v<D, double>) {
    simd::storePack(p, v);
  } else if constexpr (std::is_same_v<D, float>) {
    for (int k = 0; k < kKF; ++k) simd::store(p + k * kNF, simd::narrow(v.v[2 * k], v.v[2 * k + 1]));
  } else {
    PI q;
    const VD lo = simd::splat<VD>(Limits<D>::kLo), hi = simd::splat<VD>(Limits<D>::kHi);
    for (int k = 0; k < kKF; ++k) {
      const VD a = simd::minOf(simd::maxOf(v.v[2 * k], lo), hi);
      const VD b = simd::minOf(simd::maxOf(v.v[2 * k + 1], lo), hi);
      q.v[k] = simd::toInt32(a, b);
    }
    storeInts(p, q);
  }
}

template <class V>
inline V mulAddLanes(V x, V m, V a) {
  if constexpr (simd::kHasFma) return simd::fusedMulAdd(x, m, a);
  else return x * m + a;
}

// One row of n elements, source and destination apart.
template <class S, class D, bool Acc>
void scaleRow(const S* s, D* d, intptr_t n, const Constants& k) {
  intptr_t i = 0;
  if constexpr (Acc) {
    const VD m = simd::splat<VD>(k.m), a = simd::splat<VD>(k.a);
    for (; n - i >= kBlock; i += kBlock) {
      PD v = loadDoubles(s + i);
      for (int r = 0; r < kKD; ++r) v.v[r] = mulAddLanes(v.v[r], m, a);
      storeAccurateBlock(d + i, v);
    }
  } else {
    const VF m = simd::splat<VF>(k.mf), a = simd::splat<VF>(k.af);
    // Two blocks per step: their independent conversions and packs overlap (and bytes pack four
    // registers at a time).
    for (; n - i >= 2 * kBlock; i += 2 * kBlock) {
      const PF v = loadFloats(s + i), u = loadFloats(s + i + kBlock);
      simd::Pack<VF, 2 * kKF> w;
      for (int r = 0; r < kKF; ++r) w.v[r] = mulAddLanes(v.v[r], m, a), w.v[kKF + r] = mulAddLanes(u.v[r], m, a);
      storeFastBlock(d + i, w);
    }
    for (; n - i >= kBlock; i += kBlock) {
      PF v = loadFloats(s + i);
      for (int r = 0; r < kKF; ++r) v.v[r] = mulAddLanes(v.v[r], m, a);
      storeFastBlock(d + i, v);
    }
  }
  for (; i < n; ++i) d[i] = element<S, D, Acc>(s[i], k);
}

// One row whose source and destination may overlap: each element read, computed and stored before the
// next one is read, in increasing address order.
template <class S, class D, bool Acc>
void scaleRowSerial(const S* s, D* d, intptr_t n, const Constants& k) {
  for (intptr_t i = 0; i < n; ++i) {
    const S x = s[i];
    d[i] = element<S, D, Acc>(x, k);
    simd::memoryBarrier();
  }
}

// The pairs that test each row for overlap: equal types and the two pairs of each 8- and 16-bit size.
template <class S, class D>
constexpr bool kOverlapTest = std::is_same_v<S, D> || (sizeof(S) == sizeof(D) && sizeof(S) <= 2);

template <class S, class D>
StatusCode scaleC(const S* src, int32_t srcStep, double mVal, double aVal, D* dst, int32_t dstStep, Size2D roi,
                  AlgHint hint) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  // Steps in whole elements, rounded down.
  const intptr_t sp = srcStep / static_cast<int32_t>(sizeof(S)), dp = dstStep / static_cast<int32_t>(sizeof(D));
  intptr_t w = roi.width, h = roi.height;
  if (sp == w && dp == w && static_cast<int64_t>(w) * h < INT32_MAX) {
    w *= h;
    h = 1;
  }
  // The double-to-double pair has one path, in double.
  const bool acc = hint == HintAccurate || (std::is_same_v<S, double> && std::is_same_v<D, double>);
  const Constants k{static_cast<float>(mVal), static_cast<float>(aVal), mVal, aVal};
  for (intptr_t y = 0; y < h; ++y) {
    const S* s = src + y * sp;
    D* d = dst + y * dp;
    if constexpr (kOverlapTest<S, D>) {
      const uintptr_t a = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(d);
      const uintptr_t dist = a > b ? a - b : b - a;
      if (dist < static_cast<uintptr_t>(w) * sizeof(S)) {
        if (acc) scaleRowSerial<S, D, true>(s, d, w, k);
        else scaleRowSerial<S, D, false>(s, d, w, k);
        continue;
      }
    }
    if (acc) scaleRow<S, D, true>(s, d, w, k);
    else scaleRow<S, D, false>(s, d, w, k);
  }
  return StatusOk;
}

}  // namespace scale
}  // namespace image
WYQ_NS_END

// The entries of one pair: NAME the pair as the exported name spells it, S and D the element type suffixes,
// SHORTCUT the statement run with the identity constants (before any check), empty where the pair has none.
#define WYQ_SCALEC_ENTRY(NAME, S, D, SHORTCUT)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiScaleC_##NAME##_C1R)(const Wyq##S* pSrc, int32_t srcStep, Wyq64f mVal,         \
                                                        Wyq64f aVal, Wyq##D* pDst, int32_t dstStep, Size2D roiSize, \
                                                        AlgHint hint) {                                           \
    if (::wyq::WYQ_CODE::image::scale::identityConstants(mVal, aVal)) { SHORTCUT }                                \
    return ::wyq::WYQ_CODE::image::scale::scaleC(pSrc, srcStep, mVal, aVal, pDst, dstStep, roiSize, hint);        \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScaleC_##NAME##_C1R);

#define WYQ_SCALEC_INPLACE(T)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiScaleC_##T##_C1IR)(Wyq##T * pSrcDst, int32_t srcDstStep, Wyq64f mVal,          \
                                                      Wyq64f aVal, Size2D roiSize, AlgHint hint) {                \
    return WYQ_FN(wyqiScaleC_##T##_C1R)(pSrcDst, srcDstStep, mVal, aVal, pSrcDst, srcDstStep, roiSize, hint);     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScaleC_##T##_C1IR);

// The identity shortcuts: a copy (of the bits, through the copy of the same element size), a plain
// conversion, one with the rounding mode RoundNear, one with RoundNear and scale factor 0.
#define WYQ_SC_COPY(fn, E) \
  return WYQ_FN(fn)(reinterpret_cast<const E*>(pSrc), srcStep, reinterpret_cast<E*>(pDst), dstStep, roiSize);
#define WYQ_SC_CONV(fn) return WYQ_FN(fn)(pSrc, srcStep, pDst, dstStep, roiSize);
#define WYQ_SC_NEAR(fn) return WYQ_FN(fn)(pSrc, srcStep, pDst, dstStep, roiSize, RoundNear);
#define WYQ_SC_SFS(fn) return WYQ_FN(fn)(pSrc, srcStep, pDst, dstStep, roiSize, RoundNear, 0);
#define WYQ_SC_NONE

#endif
