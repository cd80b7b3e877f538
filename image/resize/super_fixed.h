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

#include "frame/fpenv.h"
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

// 2:1 both ways on 8u pixels of one to four channels, with the tables' unit weights and the scale
// 1/4, in the round-to-nearest mode: every sum of the float path is exact there (at most 1020 before the
// scale, which is a power of two), so the stored value is the four-pixel sum over 4 rounded half to even.
// This forms it in 16-bit lanes straight from the two source rows, without the accumulator. Returns
// false, having done nothing, where the conditions do not hold.
template <int C>
bool quadMeans8u(const Geometry& g) {
  if (g.h != 2 || g.n != 1 || g.t != 2 || g.hv != 2 || g.nv != 1 || g.tv != 2) return false;
  if (g.rowW[0] != 1.0f || g.rowW[1] != 1.0f || g.colW[0] != 1.0f || g.colW[1] != 1.0f || g.colOff[0] != 0 ||
      g.colOff[1] != 1 || g.scale != 0.25f)
    return false;
  if ((fpenv::readMxcsr() & fpenv::kMxcsrRounding) != 0) return false;
  using V16 = simd::Vec<int16_t, simd::kIntBytes>;
  using G = simd::Vec<std::conditional_t<C == 1, int16_t, std::conditional_t<C == 4, int64_t, int32_t>>, simd::kIntBytes>;
  constexpr size_t L = simd::Lanes<V16>::kN;
  const size_t n = static_cast<size_t>(g.W) * C;
  auto half = [](V16 s) { return (s + 1 + ((s >> 2) & 1)) >> 2; };
  auto half16 = [](simd::Vec<int16_t, 16> s) { return (s + 1 + ((s >> 2) & 1)) >> 2; };
  // Three channels: for output e of a block of eight (k mod 3 fixes the pattern), its pair of source
  // bytes 2e - e mod 3 and that + 3, relative to the block's first a(k) = 16 k - 8 k mod 3, from the
  // register loaded at a(k) (below 16) or at a(k) + 8.
  uint8_t masks[3][2][16];
  for (int k = 0; k < 3; ++k) {
    const int a = 16 * k - (8 * k) % 3;
    for (int i = 0; i < 16; ++i) {
      const int e = 8 * k + i / 2, rel = 2 * e - e % 3 + (i & 1) * 3 - a;
      masks[k][0][i] = rel < 16 ? static_cast<uint8_t>(rel) : 0x80;
      masks[k][1][i] = rel >= 16 ? static_cast<uint8_t>(rel - 8) : 0x80;
    }
  }
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* period = g.src + (static_cast<intptr_t>(y) * 2 - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
    const uint8_t* r0 = period + static_cast<intptr_t>(g.rowOff[0]) * g.srcStep;
    const uint8_t* r1 = period + static_cast<intptr_t>(g.rowOff[1]) * g.srcStep;
    size_t j = 0;
    if constexpr (C == 3) {
      // Blocks of eight outputs: block k's pairs lie within 24 source bytes from a(k), gathered into one
      // register by two byte shuffles, summed by the byte multiply-add. Pairs of blocks per store; the
      // last block's loads end at a(k + 1) + 24 <= 16 k + 40, inside the 2 n bytes of the rows.
      using B16 = simd::Vec<uint8_t, 16>;
      using S16 = simd::Vec<int16_t, 16>;
      const simd::Vec<int8_t, 16> ones = simd::splat<simd::Vec<int8_t, 16>>(1);
      auto block = [&](const uint8_t* r, size_t k) {
        const size_t a = 16 * k - (8 * k) % 3;
        const B16 x = simd::load<B16>(r + a), y = simd::load<B16>(r + a + 8);
        const B16 p = simd::shuffleBytes(x, masks[k % 3][0]) | simd::shuffleBytes(y, masks[k % 3][1]);
        return simd::mulAddBytes(p, ones);
      };
      for (size_t k = 0; 16 * k + 40 <= 2 * n; k += 2) {
        const S16 q0 = half16(block(r0, k) + block(r1, k)), q1 = half16(block(r0, k + 1) + block(r1, k + 1));
        simd::store(drow + 8 * k, simd::packSat<uint8_t>(q0, q1));
        j = 8 * k + 16;
      }
    }
    for (; C != 3 && j + 2 * L <= n; j += 2 * L) {
      V16 s[4], q[2];
      for (size_t i = 0; i < 4; ++i)
        s[i] = simd::loadWiden<V16, uint8_t>(r0 + 2 * j + i * L) + simd::loadWiden<V16, uint8_t>(r1 + 2 * j + i * L);
      for (size_t i = 0; i < 2; ++i) {
        const G a = simd::as<G>(s[2 * i]), b = simd::as<G>(s[2 * i + 1]);
        q[i] = half(simd::as<V16>(simd::evenLanes(a, b)) + simd::as<V16>(simd::oddLanes(a, b)));
      }
      simd::store(drow + j, simd::packSat<uint8_t>(q[0], q[1]));
    }
    for (; j < n; ++j) {
      const size_t x = 2 * (j / C) * C + j % C;
      const int s = r0[x] + r0[x + C] + r1[x] + r1[x + C];
      drow[j] = static_cast<uint8_t>((s + 1 + ((s >> 2) & 1)) >> 2);
    }
  }
  return true;
}

// 2:1 both ways on 32f pixels of one or four channels with unit row weights: the float path's operations
// element by element ((0 + upper) + lower, the column products, their sum, the scale) taken straight from
// the two source rows, without the accumulator. Returns false, having done nothing, for other tables.
template <int C, Sum R>
bool pairs32f(const Geometry& g) {
  if (g.h != 2 || g.n != 1 || g.t != 2 || g.hv != 2 || g.nv != 1 || g.tv != 2) return false;
  if (g.rowW[0] != 1.0f || g.rowW[1] != 1.0f || g.colOff[0] != 0 || g.colOff[1] != 1) return false;
  using VF = simd::VF;
  constexpr size_t L = simd::Lanes<VF>::kN;
  const size_t n = static_cast<size_t>(g.W) * C;
  const float w0 = g.colW[0], w1 = g.colW[1];
  const VF w0v = simd::splat<VF>(w0), w1v = simd::splat<VF>(w1), sc = simd::splat<VF>(g.scale), z{};
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* period = g.src + (static_cast<intptr_t>(y) * 2 - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
    const float* r0 = reinterpret_cast<const float*>(period + static_cast<intptr_t>(g.rowOff[0]) * g.srcStep);
    const float* r1 = reinterpret_cast<const float*>(period + static_cast<intptr_t>(g.rowOff[1]) * g.srcStep);
    float* d = reinterpret_cast<float*>(drow);
    size_t j = 0;
    for (; j + L <= n; j += L) {
      VF e0, o0, e1, o1;
      simd::deinterleaveGroups<C>(r0 + 2 * j, e0, o0);
      simd::deinterleaveGroups<C>(r1 + 2 * j, e1, o1);
      const VF p0 = ((z + e0) + e1) * w0v, p1 = ((z + o0) + o1) * w1v;
      simd::store(d + j, orderedSum<R, 2, VF>([&](int k) { return k == 0 ? p0 : p1; }) * sc);
    }
    for (; j < n; ++j) {
      const size_t x = 2 * (j / C) * C + j % C;
      const float p0 = ((0.0f + r0[x]) + r1[x]) * w0, p1 = ((0.0f + r0[x + C]) + r1[x + C]) * w1;
      d[j] = orderedSum<R, 2, float>([&](int k) { return k == 0 ? p0 : p1; }) * g.scale;
    }
  }
  return true;
}

template <class T, int C, Sum R>
void dispatch(const Geometry& g) {
  if constexpr (std::is_same_v<T, float> && (C == 1 || C == 4)) {
    if (pairs32f<C, R>(g)) return;
  }
  if constexpr (std::is_same_v<T, uint8_t>) {
    if (quadMeans8u<C>(g)) return;
  }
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
