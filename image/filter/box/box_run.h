// The definition of box::filter, instantiated per type in the family's sources.
#ifndef WYQ_IMAGE_FILTER_BOX_BOX_RUN_H
#define WYQ_IMAGE_FILTER_BOX_BOX_RUN_H

#include "image/filter/box/box.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace box {

template <class T, bool Biased>
struct IntMean {
  float r;
  int64_t bias;
  // The biased form's S + bias can pass the 32-bit range: it keeps the scalar rows.
  static constexpr bool kVector = !Biased;
  static constexpr int64_t kLo = static_cast<T>(-1) < 0 ? -32768 : 0;
  static constexpr int64_t kHi = static_cast<int64_t>(maxMagnitude<T>()) - (static_cast<T>(-1) < 0 ? 1 : 0);
  // The unbiased mean of 32-bit sums, lane by lane as below: the sum converted in the current (nearest)
  // mode, scaled, moved half away from zero, truncated (|q| < 2^16 fits the 32-bit conversion) and clamped.
  template <class I>
  I vec(I S) const {
    using F = simd::Vec<float, sizeof(I)>;
    const F p = simd::toFloat(S) * simd::splat<F>(r);
    F q = p + simd::splat<F>(0.5f);
    if constexpr (static_cast<T>(-1) < 0) q = simd::select(S < simd::splat<I>(0), p - simd::splat<F>(0.5f), q);
    const I v = simd::truncToInt32(q);
    const I lo = simd::splat<I>(static_cast<int32_t>(kLo)), hi = simd::splat<I>(static_cast<int32_t>(kHi));
    return v < lo ? lo : (v > hi ? hi : v);
  }
  template <class A>
  T operator()(A S) const {
    float q;
    if constexpr (Biased) {
      q = static_cast<float>(static_cast<int64_t>(S) + bias) * r + 0.5f;
    } else {
      const float p = static_cast<float>(S) * r;
      q = (static_cast<T>(-1) < 0 && S < 0) ? p - 0.5f : p + 0.5f;
    }
    int64_t v = static_cast<int64_t>(q);
    if constexpr (Biased) v -= 32768;
    const int64_t lo = static_cast<T>(-1) < 0 ? -32768 : 0, hi = static_cast<int64_t>(maxMagnitude<T>()) - (static_cast<T>(-1) < 0 ? 1 : 0);
    return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
  }
};

struct FloatMean {
  static constexpr bool kVector = false;  // double running sums: their order is part of the result
  float r;
  float operator()(double S) const { return static_cast<float>(S) * r; }
  strips::F4 quad(strips::D4 S) const { return __builtin_convertvector(S, strips::F4) * r; }
};

template <class T, int CH, int NF, bool Biased>
StatusCode filter(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, Size2D roi, Size2D mask,
                  uint32_t border, const T* value, uint8_t* buffer, int32_t type) {
  const bool inPlace = pSrc == pDst;
  if (inPlace) srcStep = dstStep;
  if (mask.width == 1 && mask.height == 1) {
    // Each mean is its one pixel: a copy, bit for bit.
    if (!inPlace)
      for (int32_t y = 0; y < roi.height; ++y) {
        const T* s = rowAt(pSrc, srcStep, y);
        T* d = rowAt(pDst, dstStep, y);
        for (int32_t x = 0; x < roi.width; ++x)
          for (int k = 0; k < NF; ++k) d[x * CH + k] = s[x * CH + k];
      }
    return StatusOk;
  }
  const strips::Geometry g = strips::geometry(roi.width, roi.height, mask.width, mask.height, border);
  const Record rec = record(roi.width, roi.height, mask.width, mask.height, type, CH);
  uint8_t* hold = buffer + rec.staging + rec.colSums;
  uint8_t* const end = buffer + rec.total();
  const uint8_t* s = reinterpret_cast<const uint8_t*>(pSrc);
  uint8_t* d = reinterpret_cast<uint8_t*>(pDst);
  const int64_t area = static_cast<int64_t>(mask.width) * mask.height;
  if constexpr (sizeof(T) == 4) {
    const FloatMean fin{1.0f / static_cast<float>(area)};
    strips::run<T, CH, NF, double, T>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, fin);
  } else {
    const NearestScope nearest;
    const IntMean<T, Biased> fin{1.0f / static_cast<float>(area), 32768 * area};
    if (area <= INT32_MAX / maxMagnitude<T>())
      strips::run<T, CH, NF, int32_t, T>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, fin);
    else
      strips::run<T, CH, NF, int64_t, T>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, fin);
  }
  return StatusOk;
}

}  // namespace box
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
