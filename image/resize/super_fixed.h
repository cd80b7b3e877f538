// The fixed-ratio super-sampling kernels: the whole horizontal periods of a row for one ratio h:n known
// at compile time, and the dispatch that picks them.
//
// A fixed-ratio row gives every pixel the value the table-driven pixels give it: the same taps and weights
// (read from the tables once per row), the same products, the same order of additions (starting from +0
// where the table-driven sum does), one product by the scale and the same conversion. Only the work is
// arranged otherwise: many pixels per register, the conversion a register at a time. So a pixel has one
// value whatever the tiling and whichever kernel runs.
#ifndef WYQ_IMAGE_RESIZE_SUPER_FIXED_H
#define WYQ_IMAGE_RESIZE_SUPER_FIXED_H

#include "image/resize/super.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

// Taps of h:n (gcd-reduced, h > n): h div n, plus 1 when the remainder is 1 and 2 when it is larger.
constexpr int tapsOf(int h, int n) { return h / n + (h % n == 0 ? 0 : h % n == 1 ? 1 : 2); }

// The sum of products p(0) .. p(TT - 1) in the order of rule R, for floats or float registers alike.
template <Sum R, int TT, class V, class P>
WYQ_SIMD_INLINE V orderedSum(P p) {
  if constexpr (R == Sum::LeftToRight) {
    V s{};
    for (int k = 0; k < TT; ++k) s = s + p(k);
    return s;
  } else if constexpr (R == Sum::OneChannel && TT == 4) {
    return ((p(0) + p(1)) + p(2)) + p(3);
  } else {
    V e{}, o{};
    for (int k = 0; k < TT / 2; ++k) {
      e = e + p(2 * k);
      o = o + p(2 * k + 1);
    }
    V s = e + o;
    if constexpr (TT % 2 != 0) s = s + p(TT - 1);
    return s;
  }
}

template <class T, int C, Sum R, int H, int N>
struct FixedRow {
  static constexpr int TT = tapsOf(H, N);
  static constexpr int kTaps = N * TT;
  static constexpr int kOut = N * C;  // elements one period writes
  using VF = simd::VF;
  using VI = simd::Vec<int32_t, sizeof(VF)>;
  static constexpr int L = simd::Lanes<VF>::kN;
  // Periods per chunk of scaled sums: a multiple of the lane count, at most 256 floats where a period
  // writes fewer than 256 / L elements.
  static constexpr int kChunk = L * (256 / (L * kOut) > 0 ? 256 / (L * kOut) : 1);
  // Neighbouring pixel pairs split into two registers: 2:1 in one, two and four channels.
  static constexpr bool kPairs = H == 2 && N == 1 && (C == 1 || C == 2 || C == 4);
  // Whole pixels per 16-byte register: four channels at any ratio.
  static constexpr bool kPixels = !kPairs && C == 4;
  // Lanes of consecutive output elements loaded by gathers: the other ratios where the build gathers.
  static constexpr bool kGather = !kPairs && !kPixels && simd::kHasGather;

  struct Taps {
    int32_t o[kTaps];
    float w[kTaps];
  };

  static void scalarPeriods(const Taps& tp, const float* pa, uint32_t q, float scale, float* out) {
    for (uint32_t p = 0; p < q; ++p, pa += H * C) {
      for (int j = 0; j < N; ++j) {
        for (int ch = 0; ch < C; ++ch) {
          const float s = orderedSum<R, TT, float>(
              [&](int k) { return pa[tp.o[j * TT + k] * C + ch] * tp.w[j * TT + k]; });
          *out++ = s * scale;
        }
      }
    }
  }

  // Periods [0, q) of the chunk at pa as far as whole registers reach; returns the periods done.
  static uint32_t vectorPeriods(const Taps& tp, const float* pa, uint32_t q, float scale, float* out) {
    if constexpr (kPairs) {
      // L output elements (L / C pixels) from 2 L accumulator elements.
      constexpr uint32_t step = L / C;
      const VF w0 = simd::splat<VF>(tp.w[0]), w1 = simd::splat<VF>(tp.w[1]), sc = simd::splat<VF>(scale);
      uint32_t p = 0;
      for (; p + step <= q; p += step) {
        VF e, o;
        simd::deinterleaveGroups<C>(pa + 2 * C * p, e, o);
        const VF p0 = e * w0, p1 = o * w1;
        const VF s = orderedSum<R, 2, VF>([&](int k) { return k == 0 ? p0 : p1; });
        simd::store(out + C * p, s * sc);
      }
      return p;
    } else if constexpr (kPixels) {
      using V4 = simd::Vec<float, 16>;
      V4 w[kTaps];
      for (int k = 0; k < kTaps; ++k) w[k] = simd::splat<V4>(tp.w[k]);
      const V4 sc = simd::splat<V4>(scale);
      for (uint32_t p = 0; p < q; ++p, pa += H * 4, out += kOut) {
        for (int j = 0; j < N; ++j) {
          const V4 s = orderedSum<R, TT, V4>(
              [&](int k) { return simd::load<V4>(pa + tp.o[j * TT + k] * 4) * w[j * TT + k]; });
          simd::store(out + 4 * j, s * sc);
        }
      }
      return q;
    } else if constexpr (kGather) {
      // Register g of a block of L periods holds output elements g L .. g L + L - 1 of the block; lane m's
      // element e = g L + m is channel e mod C of pixel (e mod kOut) / C of period e / kOut.
      alignas(32) int32_t idx[kOut][TT][L];
      alignas(32) float wv[kOut][TT][L];
      for (int g = 0; g < kOut; ++g) {
        for (int k = 0; k < TT; ++k) {
          for (int m = 0; m < L; ++m) {
            const int e = g * L + m, p = e / kOut, r = e % kOut, j = r / C, ch = r % C;
            idx[g][k][m] = p * H * C + tp.o[j * TT + k] * C + ch;
            wv[g][k][m] = tp.w[j * TT + k];
          }
        }
      }
      const VF sc = simd::splat<VF>(scale);
      uint32_t p = 0;
      for (; p + L <= q; p += L, pa += L * H * C) {
        for (int g = 0; g < kOut; ++g) {
          const VF s = orderedSum<R, TT, VF>([&](int k) { 
            return simd::gather(pa, simd::load<VI>(idx[g][k])) * simd::load<VF>(wv[g][k]);
          });
          simd::store(out + g * L, s * sc);
        }
        out += L * kOut;
      }
      return p;
    } else {
      (void)tp, (void)pa, (void)q, (void)scale, (void)out;
      return 0;
    }
  }

  static T* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) {
    Taps tp;
    for (int k = 0; k < kTaps; ++k) tp.o[k] = g.colOff[k], tp.w[k] = g.colW[k];
    constexpr bool kFloat = sizeof(T) == 4 && static_cast<T>(0.5f) != 0;
    float buf[kFloat ? 1 : kChunk * kOut];
    const float* pa = a + base * C;
    for (uint32_t done = 0; done < count;) {
      const uint32_t q = count - done < static_cast<uint32_t>(kChunk) ? count - done : kChunk;
      float* out = kFloat ? reinterpret_cast<float*>(d) : buf;
      const uint32_t v = vectorPeriods(tp, pa, q, g.scale, out);
      scalarPeriods(tp, pa + static_cast<size_t>(v) * H * C, q - v, g.scale, out + static_cast<size_t>(v) * kOut);
      if constexpr (!kFloat) storeRow<T>(buf, d, static_cast<size_t>(q) * kOut);
      d += static_cast<size_t>(q) * kOut;
      pa += static_cast<size_t>(q) * H * C;
      done += q;
    }
    return d;
  }
};

// Whether the channel count has a fixed-ratio kernel of h:n (two channels: the 8u planes of 4:2:0).
constexpr bool hasFixed(int C, int h, int n) {
  const bool one = (n == 1 && (h == 2 || h == 3 || h == 4 || h == 8)) || (n == 2 && (h == 3 || h == 5 || h == 7)) ||
                   (n == 3 && (h == 4 || h == 5 || h == 7 || h == 8)) || (n == 4 && (h == 5 || h == 9)) ||
                   (n == 5 && h == 6) || (n == 7 && h == 10) || (n == 8 && h == 9);
  if (!one) return false;
  if (C == 1) return true;
  if (h == 8 && n == 1) return false;
  if (C == 3) return !((h == 9 && n == 4) || (h == 10 && n == 7) || (h == 7 && n == 2) || (h == 8 && n == 3));
  return true;
}

template <class T, int C, Sum R, int H, int N>
inline bool tryFixed(const Geometry& g) {
  if constexpr (hasFixed(C, H, N)) {
    if (g.h == H && g.n == N && g.t == static_cast<uint32_t>(tapsOf(H, N))) {
      reduce<T, C, R, FixedRow<T, C, R, H, N>>(g);
      return true;
    }
  }
  return false;
}

template <class T, int C, Sum R>
void dispatch(const Geometry& g) {
  if (tryFixed<T, C, R, 2, 1>(g) || tryFixed<T, C, R, 3, 2>(g) || tryFixed<T, C, R, 4, 3>(g) ||
      tryFixed<T, C, R, 5, 4>(g) || tryFixed<T, C, R, 6, 5>(g) || tryFixed<T, C, R, 9, 8>(g) ||
      tryFixed<T, C, R, 3, 1>(g) || tryFixed<T, C, R, 5, 2>(g) || tryFixed<T, C, R, 5, 3>(g) ||
      tryFixed<T, C, R, 7, 3>(g) || tryFixed<T, C, R, 9, 4>(g) || tryFixed<T, C, R, 10, 7>(g) ||
      tryFixed<T, C, R, 4, 1>(g) || tryFixed<T, C, R, 7, 2>(g) || tryFixed<T, C, R, 8, 3>(g) ||
      tryFixed<T, C, R, 8, 1>(g))
    return;
  reduce<T, C, R>(g);
}

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
