// The vote stage of the histograms of oriented gradients: from a pixel's centred differences, its
// orientation in bin units by the 0.28 arctangent approximation, its magnitude and the two weighted votes,
// stored in 32-bit slots of three planes (bin pair as two 16-bit halves, w0, w1). A pixel whose orientation
// or magnitude is not finite votes 0 into bins 0 and 1. The register-at-a-time row body runs the scalar
// body's operations in the same order per lane, so the two agree bit for bit.
#ifndef WYQ_IMAGE_FEATURE_HOG_VOTE_H
#define WYQ_IMAGE_FEATURE_HOG_VOTE_H

#include <stdint.h>
#include <string.h>

#include "signal/math/scalar_math.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace feature {

inline bool finite(float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  return (u & 0x7F800000u) != 0x7F800000u;
}

// Unaligned 32-bit slots of the work buffer.
template <class V> inline void put(uint8_t* p, intptr_t i, V v) { memcpy(p + 4 * i, &v, 4); }
template <class V> inline V get(const uint8_t* p, intptr_t i) {
  V v;
  memcpy(&v, p + 4 * i, 4);
  return v;
}

// Orientation, magnitude and votes of one pixel into slot i of the planes.
inline void vote(float dx, float dy, float scale, int bins, uint8_t* binP, uint8_t* w0P, uint8_t* w1P, intptr_t i) {
  const float kEps = 2.220446049250313e-16f, kC = 0.28f;
  const float kPi = static_cast<float>(3.14159265358979323846), kHalfPi = static_cast<float>(3.14159265358979323846 / 2),
              kThreeHalfPi = static_cast<float>(3 * 3.14159265358979323846 / 2),
              kTwoPi = static_cast<float>(2 * 3.14159265358979323846);
  const float xx = dx * dx, yy = dy * dy;
  // Both octant forms are formed and one is picked, so that the choice is a select rather than a branch
  // on the data; each form keeps its own operation order.
  const bool wide = xx >= yy;
  const float denWide = (xx + kEps) + kC * yy, denTall = (kC * xx + kEps) + yy;
  const float q = dx * dy / (wide ? denWide : denTall);
  const float baseWide = dx < 0 ? kPi : dy >= 0 ? 0.0f : kTwoPi, baseTall = dy >= 0 ? kHalfPi : kThreeHalfPi;
  const float a = wide ? q + baseWide : baseTall - q;
  const float v = a * scale;
  const float m = wyqsSqrtOneF(yy + xx);
  int16_t b0 = 0, b1 = 1;
  float w0 = 0.0f, w1 = 0.0f;
  // A non-finite orientation (NaN or infinite sources, squares that overflow) has no bin: it votes 0.
  if (finite(v) && finite(m)) {
    const float t = v - 0.5f;
    // floor(t) by truncation where that is exact (|t| < 2^22; a finite orientation stays within -1 ..
    // 2 * bins + 1), the helper elsewhere.
    float c;
    if (t > -4194304.0f && t < 4194304.0f) {
      const int32_t i0 = static_cast<int32_t>(t);
      c = static_cast<float>(i0 - (static_cast<float>(i0) > t));
    } else {
      c = wyqsFloorOneF(t);
    }
    const int ci = static_cast<int>(c);
    const float frac = t - c;
    // ci mod bins without a division for the orientations that occur, the remainder elsewhere.
    int r;
    if (ci >= -bins && ci < 3 * bins) {
      r = ci < 0 ? ci + bins : ci;
      if (r >= bins) r -= bins;
      if (r >= bins) r -= bins;
    } else {
      r = (ci + bins) % bins;
      if (r < 0) r += bins;
    }
    b0 = static_cast<int16_t>(r);
    b1 = static_cast<int16_t>(r + 1 == bins ? 0 : r + 1);
    w0 = (1.0f - frac) * m;
    w1 = m * frac;
  }
  const int16_t pair[2] = {b0, b1};
  memcpy(binP + 4 * i, pair, 4);
  put(w0P, i, w0);
  put(w1P, i, w1);
}

// vote() for the n pixels with differences gx[k], gy[k] into slots i0 + k, a register of pixels at a time:
// the same operations per lane, both octant forms formed and one selected. A register holding a finite
// orientation outside -bins .. 3 * bins (not reached by the 0.28 approximation) goes through vote().
inline void voteRow(const float* gx, const float* gy, int n, float scale, int bins, uint8_t* binP, uint8_t* w0P,
             uint8_t* w1P, intptr_t i0) {
  using V = simd::VF;
  using I = simd::Lanes<V>::Mask;
  constexpr int kN = simd::Lanes<V>::kN;
  const double kPiD = 3.14159265358979323846;
  const V eps = simd::splat<V>(2.220446049250313e-16f), c28 = simd::splat<V>(0.28f), zero = simd::zero<V>();
  const V pi = simd::splat<V>(static_cast<float>(kPiD)), halfPi = simd::splat<V>(static_cast<float>(kPiD / 2)),
          threeHalfPi = simd::splat<V>(static_cast<float>(3 * kPiD / 2)),
          twoPi = simd::splat<V>(static_cast<float>(2 * kPiD));
  const V vs = simd::splat<V>(scale), half = simd::splat<V>(0.5f), one = simd::splat<V>(1.0f);
  const V lo = simd::splat<V>(static_cast<float>(-bins)), hi = simd::splat<V>(static_cast<float>(3 * bins));
  const I expo = simd::splat<I>(0x7F800000), nbins = simd::splat<I>(bins), noVote = simd::splat<I>(1 << 16);
  int x = 0;
  for (; x + kN <= n; x += kN) {
    const V dx = simd::load<V>(gx + x), dy = simd::load<V>(gy + x);
    const V xx = dx * dx, yy = dy * dy;
    const I wide = xx >= yy, dyPos = dy >= zero;
    const V q = dx * dy / simd::select(wide, (xx + eps) + c28 * yy, (c28 * xx + eps) + yy);
    const V baseWide = simd::select(dx < zero, pi, simd::select(dyPos, zero, twoPi));
    const V baseTall = simd::select(dyPos, halfPi, threeHalfPi);
    const V v = simd::select(wide, q + baseWide, baseTall - q) * vs;
    const V m = simd::sqrtOf(yy + xx);
    const I fin = ((simd::as<I>(v) & expo) != expo) & ((simd::as<I>(m) & expo) != expo);
    const V t = v - half;
    if (simd::signBits(fin & ~((t >= lo) & (t < hi)))) {
      for (int k = 0; k < kN; ++k) vote(gx[x + k], gy[x + k], scale, bins, binP, w0P, w1P, i0 + x + k);
      continue;
    }
    const I tr = simd::truncToInt32(t);
    const I ci = tr + (simd::toFloat(tr) > t);  // floor: one less where truncation rounded up
    const V frac = t - simd::toFloat(ci);
    I r = ci + ((ci < 0) & nbins);
    r = r - ((r >= nbins) & nbins);
    r = r - ((r >= nbins) & nbins);
    const I r1 = (r + 1) & ~((r + 1) == nbins);
    const I pair = simd::select(fin, r | (r1 << 16), noVote);
    const V w0 = simd::select(fin, (one - frac) * m, zero), w1 = simd::select(fin, m * frac, zero);
    simd::store(binP + 4 * (i0 + x), pair);
    simd::store(w0P + 4 * (i0 + x), w0);
    simd::store(w1P + 4 * (i0 + x), w1);
  }
  for (; x < n; ++x) vote(gx[x], gy[x], scale, bins, binP, w0P, w1P, i0 + x);
}

}  // namespace feature
}  // namespace image
WYQ_NS_END

#endif
