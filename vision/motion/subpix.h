// What the sub-pixel copies share: the fractions, the Q14 weights with their adjustment, the 8u16u scaling.
#ifndef WYQ_VISION_MOTION_SUBPIX_H
#define WYQ_VISION_MOTION_SUBPIX_H

#include <immintrin.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace subpix {

inline float absOf(float v) { return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, v) & 0x7FFFFFFFu); }
// Toward zero; values of magnitude 2^23 and more (and NaN) are integral already.
inline float truncOf(float v) { return absOf(v) < 8388608.0f ? static_cast<float>(static_cast<int32_t>(v)) : v; }

inline float fractionFloat(float v) {
  const float f = v - truncOf(v);
  return f < 0.0f ? f + 1.0f : f;
}
inline float fractionFixed(float v) {
  const float t = truncOf(v);
  const float f = v - t;
  return f < 0.0f ? (1.0f + v) - t : f;
}

struct Q14 {
  uint32_t w00, w01, w10, w11;
};

// Separate and not inlined so that none of its single-precision steps moves across the rounding switch.
__attribute__((noinline)) inline void q14Weights(float dx, float dy, Q14* out) {
  auto q = [](float f) -> uint32_t {
    const float t = truncOf(f * 16384.0f + 0.5f);
    return t >= 0.0f && t <= 16384.0f ? static_cast<uint32_t>(t) : 0u;  // a NaN fraction weighs as 0
  };
  const uint32_t fx = q(fractionFixed(dx)), fy = q(fractionFixed(dy));
  const uint32_t ax = 16384 - fx, ay = 16384 - fy;
  uint32_t w00 = (ax * ay + 16384) >> 14, w01 = (fx * ay + 16384) >> 14;
  uint32_t w10 = (ax * fy + 16384) >> 14, w11 = (fx * fy + 16384) >> 14;
  const int32_t d = 16384 - static_cast<int32_t>(w00 + w10 + w01 + w11);
  if (d < 0) {
    const uint32_t take = static_cast<uint32_t>(-d);
    if (w00 >= w10 && w00 >= w01 && w00 >= w11) w00 -= take;
    else if (w10 >= w00 && w10 >= w01 && w10 >= w11) w10 -= take;
    else if (w01 >= w00 && w01 >= w10 && w01 >= w11) w01 -= take;
    else w11 -= take;
  }
  *out = {w00, w01, w10, w11};
}

// 8u16u: the exact sum times 2^(-14 - sf), rounded half up and saturated to 0..65535, for every factor.
inline uint16_t scaleQ14(uint32_t s, int64_t shift) {
  if (shift >= 32) return 0;
  if (shift > 0) {
    const uint64_t v = (uint64_t(s) + (uint64_t(1) << (shift - 1))) >> shift;
    return static_cast<uint16_t>(v > 65535 ? 65535 : v);
  }
  if (s == 0) return 0;
  if (-shift >= 16) return 65535;
  const uint64_t v = uint64_t(s) << -shift;
  return static_cast<uint16_t>(v > 65535 ? 65535 : v);
}

// Rows of the Q14 blend. Restrict rows (the destination never overlaps the source) let the loops vectorise.
template <class D>
void fixedRows(const uint8_t* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, const Q14& w, int64_t shift) {
  const uint32_t w00 = w.w00, w01 = w.w01, w10 = w.w10, w11 = w.w11;
  const int64_t n = roi.width;
  for (int64_t i = 0; i < roi.height; ++i) {
    const uint8_t* __restrict a = src + i * srcStep;
    const uint8_t* __restrict b = a + srcStep;
    D* __restrict o = reinterpret_cast<D*>(reinterpret_cast<uint8_t*>(dst) + i * dstStep);
    if constexpr (sizeof(D) == 1) {
      for (int64_t j = 0; j < n; ++j)
        o[j] = static_cast<uint8_t>((w00 * a[j] + w01 * a[j + 1] + w10 * b[j] + w11 * b[j + 1] + 8192) >> 14);
    } else if (shift > 0 && shift < 32) {
      // The usual factors: sums stay below 2^22, so s + half < 2^31 in signed 32-bit lanes. Rows of at least
      // one register end with a register overlapping the one before (it rewrites the same values).
      using VI = simd::Vec<int32_t, simd::kIntBytes>;
      using VH = simd::Vec<uint16_t, simd::kIntBytes / 2>;
      constexpr int kN = simd::Lanes<VI>::kN;
      const int32_t half = int32_t(1) << (shift - 1), sh = static_cast<int32_t>(shift);
      auto group = [&](int64_t j) {
        const VI s = simd::loadWiden<VI, uint8_t>(a + j) * static_cast<int32_t>(w00) +
                     simd::loadWiden<VI, uint8_t>(a + j + 1) * static_cast<int32_t>(w01) +
                     simd::loadWiden<VI, uint8_t>(b + j) * static_cast<int32_t>(w10) +
                     simd::loadWiden<VI, uint8_t>(b + j + 1) * static_cast<int32_t>(w11);
        VI v = (s + half) >> sh;
        v = v > 65535 ? simd::splat<VI>(65535) : v;
        simd::store(o + j, __builtin_convertvector(v, VH));
      };
      // Twice the pixels a register: the weights (at most 16384) fit 16-bit lanes, so the pixel pairs
      // (j, j + 1) of each row times (w00, w01) and (w10, w11) by PMADDWD give the same exact sums; the
      // unsigned pack saturates at 65535 as the clamp above does.
      using VS = simd::Vec<int16_t, simd::kIntBytes>;
      constexpr int kS = simd::Lanes<VS>::kN;
      const VS wa = __builtin_bit_cast(VS, simd::splat<VI>(static_cast<int32_t>(w00 | (w01 << 16))));
      const VS wb = __builtin_bit_cast(VS, simd::splat<VI>(static_cast<int32_t>(w10 | (w11 << 16))));
      auto wide = [&](int64_t j) {
        const VS a0 = simd::loadWiden<VS, uint8_t>(a + j), a1 = simd::loadWiden<VS, uint8_t>(a + j + 1);
        const VS b0 = simd::loadWiden<VS, uint8_t>(b + j), b1 = simd::loadWiden<VS, uint8_t>(b + j + 1);
        const VI lo = simd::mulAddPairs(simd::interleaveLo(a0, a1), wa) + simd::mulAddPairs(simd::interleaveLo(b0, b1), wb);
        const VI hi = simd::mulAddPairs(simd::interleaveHi(a0, a1), wa) + simd::mulAddPairs(simd::interleaveHi(b0, b1), wb);
        simd::store(o + j, simd::packSatBlocks<uint16_t>((lo + half) >> sh, (hi + half) >> sh));
      };
      if (n >= kS) {
        int64_t j = 0;
        for (; j + kS <= n; j += kS) wide(j);
        if (j < n) wide(n - kS);
      } else if (n >= kN) {
        int64_t j = 0;
        for (; j + kN <= n; j += kN) group(j);
        if (j < n) group(n - kN);
      } else {
        for (int64_t j = 0; j < n; ++j) {
          const uint32_t v = (w00 * a[j] + w01 * a[j + 1] + w10 * b[j] + w11 * b[j + 1] + uint32_t(half)) >> sh;
          o[j] = static_cast<D>(v > 65535u ? 65535u : v);
        }
      }
    } else {
      for (int64_t j = 0; j < n; ++j) o[j] = scaleQ14(w00 * a[j] + w01 * a[j + 1] + w10 * b[j] + w11 * b[j + 1], shift);
    }
  }
}

struct FloatWeights {
  float w00, w01, w10, w11, r;
};

inline FloatWeights floatWeights(float dx, float dy, float floorX, float floorY) {
  float fx = fractionFloat(dx), fy = fractionFloat(dy);
  fx = fx < floorX ? floorX : fx;  // a NaN fraction stays NaN
  fy = fy < floorY ? floorY : fy;
  return {(1.0f - fx) * (1.0f - fy), (1.0f - fy) * fx, (1.0f - fx) * fy, fx * fy, (1.0f - fy) / fy};
}

inline float toFloat(float v) { return v; }
inline float toFloat(uint8_t v) { return static_cast<float>(v); }
inline float toFloat(uint16_t v) { return static_cast<float>(v); }

inline void store(float* o, float v) { *o = v; }
// The 16u form runs in round-to-nearest (the caller's mode is switched off around it): ties to even.
inline void store(uint16_t* o, float v) { *o = static_cast<uint16_t>(_mm_cvtss_si32(_mm_set_ss(v))); }

template <class S, class D>
inline void floatRows(const S* src, int32_t srcStep, D* dst, int32_t dstStep, Size2D roi, FloatWeights w, bool paired) {
  auto srow = [&](int64_t y) { return reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(src) + y * srcStep); };
  auto drow = [&](int64_t y) { return reinterpret_cast<D*>(reinterpret_cast<uint8_t*>(dst) + y * dstStep); };
  for (int64_t i = 0; i < roi.height; ++i) {
    const S *a = srow(i), *b = srow(i + 1);
    D* o = drow(i);
    // The second row of a pair: the previous row's lower part (row i's pixels) times r plus row i + 1's.
    if (paired && (i & 1)) {
      for (int64_t j = 0; j < roi.width; ++j) {
        const float lower = toFloat(a[j]) * w.w10 + toFloat(a[j + 1]) * w.w11;
        store(o + j, lower * w.r + (toFloat(b[j]) * w.w10 + toFloat(b[j + 1]) * w.w11));
      }
      continue;
    }
    for (int64_t j = 0; j < roi.width; ++j)
      store(o + j, (toFloat(a[j]) * w.w00 + toFloat(a[j + 1]) * w.w01) +
                       (toFloat(b[j]) * w.w10 + toFloat(b[j + 1]) * w.w11));
  }
}


// Window readers of the tracker: placement and corners as the intersecting copies, then only the inside
// rectangle interpolated by the plain kernels (16u32f row pairs with fy >= 1e-9; 32f row pairs up to 64 x 64
// with fy >= 1e-6, direct beyond; 8u16u the Q14 kernel under the exported forms' scaling rule). Pixels
// outside the rectangle keep their values. Same checks and codes as the exported forms.
StatusCode ownGetRectSubpix_32f_C1R(const float* src, int32_t srcStep, Size2D srcRoi, float* dst, int32_t dstStep,
                                    Size2D dstRoi, Point2D32f point, Point2D* minCorner, Point2D* maxCorner);
StatusCode ownGetRectSubpix_16u32f_C1R(const uint16_t* src, int32_t srcStep, Size2D srcRoi, float* dst,
                                       int32_t dstStep, Size2D dstRoi, Point2D32f point, Point2D* minCorner,
                                       Point2D* maxCorner);
StatusCode ownGetRectSubpix_8u16u_C1R_Sfs(const uint8_t* src, int32_t srcStep, Size2D srcRoi, uint16_t* dst,
                                          int32_t dstStep, Size2D dstRoi, Point2D32f point, Point2D* minCorner,
                                          Point2D* maxCorner, int32_t scaleFactor);

}  // namespace subpix
WYQ_NS_END

#endif
