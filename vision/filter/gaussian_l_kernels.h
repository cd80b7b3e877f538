// Gaussian smoothing, L form: the column kernels over the ring of float rows and the conversion of the
// result rows to the integer types, scalar and vector bodies with the same bits (see gaussian_l.cpp for
// the ring and the order of the sums).
#ifndef WYQ_VISION_FILTER_GAUSSIAN_L_KERNELS_H
#define WYQ_VISION_FILTER_GAUSSIAN_L_KERNELS_H

#include <stdint.h>

#include <type_traits>

#include "simd/simd.h"
#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace gaussl {

using namespace pipeline;

// ---- column kernels ------------------------------------------------------------------------------------

// The result row of m elements from the ring rows top ... top + 2r (slots mod k) into out. The general
// form keeps its running sums in the topmost slot, which the driver overwrites next.
template <int R>
void colSum(float* ring, intptr_t ringStep, int32_t top, int32_t k, float* __restrict out, intptr_t m,
            const float* __restrict t) {
  auto slot = [&](int32_t i) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ring) + ((top + i) % k) * ringStep);
  };
  if constexpr (R > 0) {
    const float* s[2 * R + 1];
    for (int i = 0; i <= 2 * R; ++i) s[i] = slot(i);
    for (intptr_t j = 0; j < m; ++j) {
      float a = (s[0][j] + s[2 * R][j]) * t[0];
      for (int i = 1; i < R; ++i) a = a + (s[i][j] + s[2 * R - i][j]) * t[i];
      out[j] = a + s[R][j] * t[R];
    }
  } else {
    const int32_t r = k >> 1;
    float* acc = slot(0);
    {
      const float* b = slot(2 * r);
      const float t0 = t[0];
      for (intptr_t j = 0; j < m; ++j) acc[j] = (acc[j] + b[j]) * t0;
    }
    for (int32_t i = 1; i < r; ++i) {
      const float* __restrict a = slot(i);
      const float* __restrict b = slot(2 * r - i);
      const float ti = t[i];
      for (intptr_t j = 0; j < m; ++j) acc[j] = (a[j] + b[j]) * ti + acc[j];
    }
    const float* c = slot(r);
    const float tr = t[r];
    for (intptr_t j = 0; j < m; ++j) out[j] = c[j] * tr + acc[j];
  }
}

// Rounded to nearest (the caller's mode; nearest is the library's) after clamping to [0, hi] by bit
// pattern (negative values and -0 to 0, NaN to hi): the same as rounding and then saturating.
inline int32_t roundClampU(float q, uint32_t hiBits) {
  const uint32_t b = __builtin_bit_cast(uint32_t, q);
  const uint32_t m = (b & 0x80000000u) ? 0u : b > hiBits ? hiBits : b;
  return static_cast<int32_t>(roundEven(__builtin_bit_cast(float, m)));
}

// One element of the result row converted: 8u and 16u by roundClampU, 16s by roundClamp16s.
template <class T>
inline T convertOne(float q) {
  if constexpr (std::is_same_v<T, Wyq8u>) return static_cast<T>(roundClampU(q, 0x437F0000u));  // 255.0f
  else if constexpr (std::is_same_v<T, Wyq16u>) return static_cast<T>(roundClampU(q, 0x477FFF00u));  // 65535.0f
  else return static_cast<T>(roundClamp16s(q));
}

// The result row converted, a block of registers at a time: the clamps compare bit patterns in integer
// lanes as the scalar forms do, the rounding is the same addition and subtraction of 1.5 * 2^23 (so any
// caller's rounding mode gives the scalar bits), and the integral result is truncated exactly. The last
// block overlaps the one before it; rows shorter than a block take the scalar form.
constexpr int kUnroll = 4;
using VI = simd::VS32;
using VF = simd::Vec<float, sizeof(VI)>;
constexpr intptr_t kN = sizeof(VI) / 4, kBlock = kUnroll * kN;

template <class T>
WYQ_SIMD_INLINE void convertBlock(const simd::Pack<VF, kUnroll>& x, T* d) {
  const VF big = simd::splat<VF>(12582912.0f);
  simd::Pack<VI, kUnroll> q;
  for (int u = 0; u < kUnroll; ++u) {
    const VI b = simd::as<VI>(x.v[u]);
    VI c;
    if constexpr (std::is_same_v<T, Wyq16s>) {
      const VI mag = b & 0x7FFFFFFF;
      const VI lim = simd::select(b < 0, simd::splat<VI>(0x47000000), simd::splat<VI>(0x46FFFE00));
      c = (b & INT32_MIN) | simd::select(mag > lim, lim, mag);
    } else {
      const VI hi = simd::splat<VI>(std::is_same_v<T, Wyq8u> ? 0x437F0000 : 0x477FFF00);
      c = simd::select(b < 0, simd::zero<VI>(), simd::select(b > hi, hi, b));
    }
    q.v[u] = simd::truncToInt32((simd::as<VF>(c) + big) - big);
  }
  simd::storeNarrowSat<T, !std::is_same_v<T, Wyq16s>>(d, q);
}

// The result row converted, a block of registers at a time (convertBlock: the clamps compare bit patterns
// in integer lanes as the scalar forms do, the rounding is the same addition and subtraction of 1.5 * 2^23,
// so any caller's rounding mode gives the scalar bits, and the integral result is truncated exactly). The
// last block overlaps the one before it; rows shorter than a block take the scalar form.
template <class T>
void convertRow(const float* __restrict f, T* __restrict d, intptr_t m) {
  if (m < kBlock) {
    for (intptr_t j = 0; j < m; ++j) d[j] = convertOne<T>(f[j]);
    return;
  }
  auto block = [&](intptr_t j) {
    simd::Pack<VF, kUnroll> x;
    simd::loadPack(f + j, x);
    convertBlock<T>(x, d + j);
  };
  intptr_t j = 0;
  for (; j + kBlock <= m; j += kBlock) block(j);
  if (j < m) block(m - kBlock);
}

// colSum<R> (R > 0) and convertRow in one pass for integer results: each block's sums are converted in
// registers. Rows shorter than a block go through the work row.
template <class T, int R>
void colSumConvert(float* ring, intptr_t ringStep, int32_t top, int32_t k, T* dst, intptr_t m, const float* t,
                   float* work) {
  if (m < kBlock) {
    colSum<R>(ring, ringStep, top, k, work, m, t);
    convertRow(work, dst, m);
    return;
  }
  const float* s[2 * R + 1];
  for (int i = 0; i <= 2 * R; ++i)
    s[i] = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(ring) + ((top + i) % k) * ringStep);
  using P = simd::Pack<VF, kUnroll>;
  auto row = [&](int i, intptr_t j) {
    P x;
    simd::loadPack(s[i] + j, x);
    return x;
  };
  auto block = [&](intptr_t j) {
    P a = (row(0, j) + row(2 * R, j)) * t[0];
    for (int i = 1; i < R; ++i) a = a + (row(i, j) + row(2 * R - i, j)) * t[i];
    convertBlock<T>(a + row(R, j) * t[R], dst + j);
  };
  intptr_t j = 0;
  for (; j + kBlock <= m; j += kBlock) block(j);
  if (j < m) block(m - kBlock);
}

}  // namespace gaussl
WYQ_NS_END

#endif
