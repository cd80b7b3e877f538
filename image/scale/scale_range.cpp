// Full-range scaling between 8u and a wider type: 0 .. 255 spread over the whole range of 16u, 16s or 32s
// (exact integer formulas), the whole range of 16u, 16s or 32s compressed into 0 .. 255 (a fast shift form
// and an accurate rounded form), and 32f mapped from or to 0 .. 255 through a caller's range [vMin, vMax].
//
// C1, C3 and C4 rows are runs of width * channels elements (contiguous images one run); AC4 converts
// channels 0 to 2 of each pixel and never writes the fourth. The rounded forms (hint HintAccurate, and 32f
// to 8u always) run under round-to-nearest, set after the checks and restored before returning, so the
// caller's mode is the same after every return.
#include <stdint.h>

#include <type_traits>

#include "frame/fpenv.h"
#include "image/image.h"
#include "image/scale/scalec.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace scale {
namespace {

// 255 / 65535 rounded to single, and 255 / (2^32 - 1) with 2^31 times it in double: every 16-bit value
// rounds as v * 255 / 65535 would.
constexpr float kK16 = static_cast<float>(255.0 / 65535.0);
constexpr double kK32 = 255.0 / 4294967295.0;
constexpr double kB32 = 2147483648.0 * kK32;

inline uint8_t limit8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Each operation: one element, and a block of kBlock elements (the same formula in every lane).
struct To16u {
  using S = Wyq8u;
  using D = Wyq16u;
  D one(S v) const { return static_cast<D>(v * 257); }
  void block(const S* s, D* d) const {
    PI i;
    simd::loadWiden<S>(s, i);
    for (int k = 0; k < kKF; ++k) i.v[k] = i.v[k] * 257;
    simd::storeNarrowSat<D, true>(d, i);
  }
};
struct To16s {
  using S = Wyq8u;
  using D = Wyq16s;
  D one(S v) const { return static_cast<D>(v * 257 - 32768); }
  void block(const S* s, D* d) const {
    PI i;
    simd::loadWiden<S>(s, i);
    for (int k = 0; k < kKF; ++k) i.v[k] = i.v[k] * 257 - 32768;
    simd::storeNarrowSat<D>(d, i);
  }
};
struct To32s {
  using S = Wyq8u;
  using D = Wyq32s;
  // The byte repeated in all four bytes, the sign bit flipped: 0 gives -2^31, 255 gives 2^31 - 1.
  D one(S v) const { return static_cast<D>((v * 16843009u) ^ 0x80000000u); }
  void block(const S* s, D* d) const {
    PI i;
    simd::loadWiden<S>(s, i);
    using VU = simd::Vec<uint32_t, kB>;
    for (int k = 0; k < kKF; ++k) {
      const VU u = (reinterpret_cast<VU>(i.v[k]) * 16843009u) ^ 0x80000000u;
      i.v[k] = reinterpret_cast<VI>(u);
    }
    simd::storePack(d, i);
  }
};
struct To32f {
  using S = Wyq8u;
  using D = Wyq32f;
  float k, lo;
  D one(S v) const { return static_cast<float>(v) * k + lo; }
  void block(const S* s, D* d) const {
    PF f = loadFloats(s);
    const VF kk = simd::splat<VF>(k), ll = simd::splat<VF>(lo);
    for (int r = 0; r < kKF; ++r) f.v[r] = f.v[r] * kk + ll;
    simd::storePack(d, f);
  }
};

// 16u and 16s to 8u, fast: with a the value less 32768 (16u) or the value (16s),
// ((a - (a >> 8)) >> 8) + 128, shifts arithmetic.
template <class T>
struct From16Fast {
  using S = T;
  using D = Wyq8u;
  static int32_t centred(S v) { return std::is_unsigned_v<S> ? static_cast<int32_t>(v) - 32768 : v; }
  D one(S v) const {
    const int32_t a = centred(v);
    return limit8(((a - (a >> 8)) >> 8) + 128);
  }
  // In 16-bit lanes: a (16u: the value's top bit flipped) is a 16-bit integer, a - (a >> 8) stays within
  // -32640 .. 32640, and the result within 0 .. 255.
  void block(const S* s, D* d) const {
    using V16 = simd::Vec<int16_t, kB>;
    constexpr int kL = simd::Lanes<V16>::kN;
    simd::Pack<V16, kBlock / kL> r;
    for (int k = 0; k < kBlock / kL; ++k) {
      V16 a = simd::load<V16>(reinterpret_cast<const int16_t*>(s) + k * kL);
      if constexpr (std::is_unsigned_v<S>) a ^= simd::splat<V16>(-32768);
      r.v[k] = ((a - (a >> 8)) >> 8) + 128;
    }
    simd::storeNarrowSat<D>(d, r);
  }
};
// Accurate: rint(float(u) * K16), u the value (16u) or the value plus 32768 (16s).
template <class T>
struct From16Accurate {
  using S = T;
  using D = Wyq8u;
  static int32_t biased(S v) { return std::is_unsigned_v<S> ? static_cast<int32_t>(v) : v + 32768; }
  D one(S v) const { return limit8(simd::toInt32(static_cast<float>(biased(v)) * kK16)); }
  void block(const S* s, D* d) const {
    PI i;
    simd::loadWiden<S>(s, i);
    const VF k16 = simd::splat<VF>(kK16);
    for (int k = 0; k < kKF; ++k) {
      const VI u = std::is_unsigned_v<S> ? i.v[k] : i.v[k] + 32768;
      i.v[k] = simd::toInt32(simd::toFloat(u) * k16);
    }
    simd::storeNarrowSat<D>(d, i);
  }
};
struct From32Fast {
  using S = Wyq32s;
  using D = Wyq8u;
  D one(S v) const { return limit8(((v - (v >> 8)) >> 24) + 128); }
  void block(const S* s, D* d) const {
    PI i;
    simd::loadPack(s, i);
    for (int k = 0; k < kKF; ++k) i.v[k] = ((i.v[k] - (i.v[k] >> 8)) >> 24) + 128;
    simd::storeNarrowSat<D>(d, i);
  }
};
struct From32Accurate {
  using S = Wyq32s;
  using D = Wyq8u;
  D one(S v) const { return limit8(simd::toInt32(static_cast<double>(v) * kK32 + kB32)); }
  void block(const S* s, D* d) const {
    const PD v = loadDoubles(s);
    const VD k = simd::splat<VD>(kK32), b = simd::splat<VD>(kB32);
    PI i;
    for (int r = 0; r < kKF; ++r) i.v[r] = simd::toInt32(v.v[2 * r] * k + b, v.v[2 * r + 1] * k + b);
    simd::storeNarrowSat<D>(d, i);
  }
};
// 32f to 8u: t = min(v, vMax) (a NaN gives vMax), t = max(t, vMin), rint(t * scale + offset), 0 .. 255.
struct From32f {
  using S = Wyq32f;
  using D = Wyq8u;
  float lo, hi, offset, scale;
  D one(S v) const {
    float t = v < hi ? v : hi;
    t = t > lo ? t : lo;
    return limit8(simd::toInt32(t * scale + offset));
  }
  void block(const S* s, D* d) const {
    PF f;
    simd::loadPack(s, f);
    const VF l = simd::splat<VF>(lo), h = simd::splat<VF>(hi), o = simd::splat<VF>(offset), c = simd::splat<VF>(scale);
    PI i;
    for (int k = 0; k < kKF; ++k) {
      const VF t = simd::maxOf(simd::minOf(f.v[k], h), l);
      i.v[k] = simd::toInt32(t * c + o);
    }
    simd::storeNarrowSat<D>(d, i);
  }
};

template <class Op>
void runRow(const Op& op, const typename Op::S* s, typename Op::D* d, intptr_t n, bool nonTemporal) {
  using D = typename Op::D;
  intptr_t i = 0;
  if (nonTemporal && reinterpret_cast<uintptr_t>(d) % sizeof(D) == 0) {
    // Cache-bypassing stores need 16-byte aligned addresses: single elements up to the first boundary, then
    // blocks converted aside and streamed in 16-byte pieces (a block is 16, 32 or 64 bytes).
    for (; i < n && reinterpret_cast<uintptr_t>(d + i) % 16 != 0; ++i) d[i] = op.one(s[i]);
    alignas(16) D part[kBlock];
    using V16 = simd::Vec<int32_t, 16>;
    for (; n - i >= kBlock; i += kBlock) {
      op.block(s + i, part);
      for (size_t b = 0; b < sizeof part; b += 16)
        simd::streamStore(reinterpret_cast<uint8_t*>(d + i) + b, simd::load<V16>(reinterpret_cast<uint8_t*>(part) + b));
    }
    for (; i < n; ++i) d[i] = op.one(s[i]);
    simd::streamFence();
    return;
  }
  for (; n - i >= kBlock; i += kBlock) op.block(s + i, d + i);
  for (; i < n; ++i) d[i] = op.one(s[i]);
}

template <class Op>
void runRowAlpha(const Op& op, const typename Op::S* s, typename Op::D* d, intptr_t pixels) {
  for (intptr_t p = 0; p < pixels; ++p)
    for (int c = 0; c < 3; ++c) d[4 * p + c] = op.one(s[4 * p + c]);
}

// The rows of one call; Channels 1, 3, 4, or 0 for AC4. Arguments already checked. Images of at least
// streamAt elements (0: never) are written with cache-bypassing stores, so that converting an image larger
// than the cache does not evict the caller's working data.
template <int Channels, class Op>
void runImage(const Op& op, const typename Op::S* src, int32_t srcStep, typename Op::D* dst, int32_t dstStep,
              Size2D roi, int64_t streamAt = 0) {
  using S = typename Op::S;
  using D = typename Op::D;
  const intptr_t elems = static_cast<intptr_t>(roi.width) * (Channels == 0 ? 4 : Channels);
  const bool nonTemporal = Channels != 0 && streamAt != 0 && static_cast<int64_t>(elems) * roi.height >= streamAt;
  intptr_t rows = roi.height, n = elems;
  if (contiguous(bytesOf(elems, sizeof(S)), srcStep) && contiguous(bytesOf(elems, sizeof(D)), dstStep) &&
      static_cast<int64_t>(elems) * rows < INT32_MAX) {
    n = elems * rows;
    rows = 1;
  }
  for (intptr_t y = 0; y < rows; ++y) {
    const S* s = rowAt(src, srcStep, y);
    D* d = rowAt(dst, dstStep, y);
    if constexpr (Channels == 0) runRowAlpha(op, s, d, n / 4);
    else runRow(op, s, d, n, nonTemporal);
  }
}

inline StatusCode checkArgs(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width <= 0 || roi.height <= 0) return ErrSize;
  if (srcStep <= 0 || dstStep <= 0) return ErrStep;
  return StatusOk;
}

// Runs f under round-to-nearest, putting the caller's control word back when its mode was another.
template <class F>
void nearest(F&& f) {
  const uint32_t saved = wyq_set_rc_ssx(0);
  simd::memoryBarrier();
  f();
  simd::memoryBarrier();
  if ((saved & 0x6000u) != 0) wyq_set_cw_ssx(saved);
}

// Elements from which the conversions stream their stores: about 2.7 MiB of 16-bit or 3.2 MiB of 32-bit
// results from 8u, and the fast 16-bit to 8u forms from 1398101 (C1) or 838860 (C3, C4) elements read.
constexpr int64_t kStream16 = 1398101, kStream32 = 838860;

template <int Channels, class Op>
StatusCode widen8u(const Wyq8u* src, int32_t srcStep, typename Op::D* dst, int32_t dstStep, Size2D roi, const Op& op) {
  const StatusCode st = checkArgs(src, srcStep, dst, dstStep, roi);
  if (st != StatusOk) return st;
  runImage<Channels>(op, src, srcStep, dst, dstStep, roi, sizeof(typename Op::D) == 2 ? kStream16 : kStream32);
  return StatusOk;
}

template <int Channels, class S>
StatusCode narrow8u(const S* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi, AlgHint hint) {
  const StatusCode st = checkArgs(src, srcStep, dst, dstStep, roi);
  if (st != StatusOk) return st;
  if (hint == HintAccurate) {
    nearest([&] {
      if constexpr (sizeof(S) == 2) runImage<Channels>(From16Accurate<S>{}, src, srcStep, dst, dstStep, roi);
      else runImage<Channels>(From32Accurate{}, src, srcStep, dst, dstStep, roi);
    });
  } else {
    if constexpr (sizeof(S) == 2)
      runImage<Channels>(From16Fast<S>{}, src, srcStep, dst, dstStep, roi, Channels == 1 ? kStream16 : kStream32);
    else runImage<Channels>(From32Fast{}, src, srcStep, dst, dstStep, roi);
  }
  return StatusOk;
}

template <int Channels>
StatusCode scale8u32f(const Wyq8u* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roi, float vMin,
                      float vMax) {
  const float range = vMax - vMin;
  if (0 >= range) return ErrValueRange;
  const To32f op{range / 255.0f, vMin};
  return widen8u<Channels>(src, srcStep, dst, dstStep, roi, op);
}

template <int Channels>
StatusCode scale32f8u(const Wyq32f* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi, float vMin,
                      float vMax) {
  const float range = vMax - vMin;
  if (0 >= range) return ErrValueRange;
  const StatusCode st = checkArgs(src, srcStep, dst, dstStep, roi);
  if (st != StatusOk) return st;
  const float scale = 255.0f / range;
  const From32f op{vMin, vMax, -(scale * vMin), scale};
  nearest([&] { runImage<Channels>(op, src, srcStep, dst, dstStep, roi); });
  return StatusOk;
}

}  // namespace
}  // namespace scale
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::scale;

#define WYQ_SCALE_WIDEN(D, OP, L, CH)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiScale_8u##D##_##L)(const Wyq8u* pSrc, int32_t srcStep, Wyq##D* pDst,          \
                                                      int32_t dstStep, Size2D roiSize) {                         \
    return widen8u<CH>(pSrc, srcStep, pDst, dstStep, roiSize, OP{});                                              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScale_8u##D##_##L);
#define WYQ_SCALE_NARROW(S, L, CH)                                                                                \
  extern "C" StatusCode WYQ_FN(wyqiScale_##S##8u_##L)(const Wyq##S* pSrc, int32_t srcStep, Wyq8u* pDst,          \
                                                      int32_t dstStep, Size2D roiSize, AlgHint hint) {           \
    return narrow8u<CH>(pSrc, srcStep, pDst, dstStep, roiSize, hint);                                             \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScale_##S##8u_##L);
#define WYQ_SCALE_FLOAT(L, CH)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiScale_8u32f_##L)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,            \
                                                    int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax) {  \
    return scale8u32f<CH>(pSrc, srcStep, pDst, dstStep, roiSize, vMin, vMax);                                     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScale_8u32f_##L);                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiScale_32f8u_##L)(const Wyq32f* pSrc, int32_t srcStep, Wyq8u* pDst,            \
                                                    int32_t dstStep, Size2D roiSize, Wyq32f vMin, Wyq32f vMax) {  \
    return scale32f8u<CH>(pSrc, srcStep, pDst, dstStep, roiSize, vMin, vMax);                                     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiScale_32f8u_##L);
#define WYQ_SCALE_LAYOUT(L, CH)      \
  WYQ_SCALE_WIDEN(16u, To16u, L, CH) \
  WYQ_SCALE_WIDEN(16s, To16s, L, CH) \
  WYQ_SCALE_WIDEN(32s, To32s, L, CH) \
  WYQ_SCALE_NARROW(16u, L, CH)       \
  WYQ_SCALE_NARROW(16s, L, CH)       \
  WYQ_SCALE_NARROW(32s, L, CH)       \
  WYQ_SCALE_FLOAT(L, CH)

WYQ_SCALE_LAYOUT(C1R, 1)
WYQ_SCALE_LAYOUT(C3R, 3)
WYQ_SCALE_LAYOUT(C4R, 4)
WYQ_SCALE_LAYOUT(AC4R, 0)
