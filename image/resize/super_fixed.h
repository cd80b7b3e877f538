// The fixed-ratio super-sampling kernels: the whole horizontal periods of a row for one ratio h:n known
// at compile time, and the dispatch that picks them.
//
// A fixed-ratio row gives every pixel the value the table-driven pixels give it: the same taps and weights
// (read from the tables once per tile), the same products, the same order of additions (starting from +0
// where the table-driven sum does), one product by the scale and the same conversion. Only the work is
// arranged otherwise: many pixels per register, the conversion a register at a time. So a pixel has one
// value whatever the tiling and whichever kernel runs.
#ifndef WYQ_IMAGE_RESIZE_SUPER_FIXED_H
#define WYQ_IMAGE_RESIZE_SUPER_FIXED_H

#include <utility>

#include "frame/fpenv.h"
#include "image/resize/super.h"
#include "image/resize/super_direct.h"
#include "image/resize/super_direct4.h"
#include "image/resize/super_fused4.h"
#include "image/resize/super_pixels4.h"
#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

// Taps of h:n (gcd-reduced, h > n): h div n, plus 1 when the remainder is 1 and 2 when it is larger.
constexpr int tapsOf(int h, int n) { return h / n + (h % n == 0 ? 0 : h % n == 1 ? 1 : 2); }

// The sum of products p(0) .. p(TT - 1) in the order of rule R, the tap count known at compile time.
template <Sum R, int TT, class V, class P>
WYQ_SIMD_INLINE V orderedSum(P p) {
  return tapSum<R, V>(TT, [&](uint32_t k) { return p(static_cast<int>(k)); });
}

// Registers of `lanes` accumulator elements that cover the taps of lane group gr of a block of `lanes`
// periods (period elements `out` out, `in` in): its elements lie in the periods of its first and last
// output element. And the most any group of the block needs.
constexpr int permuteWindow(int lanes, int out, int in, int gr) {
  const int periods = (gr * lanes + lanes - 1) / out - (gr * lanes) / out + 1;
  return (periods * in + lanes - 1) / lanes;
}
constexpr int permuteWindows(int lanes, int out, int in) {
  int w = 0;
  for (int gr = 0; gr < out; ++gr) w = permuteWindow(lanes, out, in, gr) > w ? permuteWindow(lanes, out, in, gr) : w;
  return w;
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
  // The other ratios fill registers of consecutive output elements: by lane permutations of the few
  // accumulator registers that hold a lane group's taps where at most kMaxWindow of them do, else by
  // gathers, in the builds with 32-byte integer registers. (The 16-byte permutation, a byte shuffle whose
  // indices are formed per use, loses to the scalar pixels there.)
  using VP = simd::Vec<float, simd::kIntBytes>;
  using IP = simd::Vec<int32_t, simd::kIntBytes>;
  static constexpr int PL = simd::Lanes<VP>::kN;
  static constexpr int kMaxWindow = 4;
  static constexpr int windowOf(int gr) { return permuteWindow(PL, kOut, H * C, gr); }
  static constexpr int kWindow = permuteWindows(PL, kOut, H * C);
  static constexpr bool kPermute = simd::kIntBytes == 32 && !kPairs && !kPixels && kWindow <= kMaxWindow;
  static constexpr bool kGather = !kPairs && !kPixels && !kPermute && simd::kHasGather;

  struct Taps {
    int32_t o[kTaps];
    float w[kTaps];
  };
  // The gathers' lane tables: register g of a block of L periods holds output elements g L .. g L + L - 1
  // of the block; lane m's element e = g L + m is channel e mod C of pixel (e mod kOut) / C of period
  // e / kOut.
  struct GatherTables {
    alignas(32) int32_t idx[kOut][TT][L];
    alignas(32) float wv[kOut][TT][L];
  };
  // The permutations' tables, lane groups as above: lane m of group gr, tap k reads accumulator element
  // base + rel[m] of the block (rel below kWindow PL), and `reach` is the most elements past the block's
  // first that any group's window loads.
  struct PermuteTables {
    int32_t base[kOut][TT];
    alignas(32) int32_t rel[kOut][TT][PL];
    alignas(32) float wv[kOut][TT][PL];
    int32_t reach;
  };
  struct None {};

  Taps tp;
  std::conditional_t<kGather, GatherTables, None> lanes;
  std::conditional_t<kPermute, PermuteTables, None> perm;

  explicit FixedRow(const Geometry& g) {
    for (int k = 0; k < kTaps; ++k) tp.o[k] = g.colOff[k], tp.w[k] = g.colW[k];
    if constexpr (kPermute) {
      perm.reach = 0;
      for (int gr = 0; gr < kOut; ++gr) {
        for (int k = 0; k < TT; ++k) {
          int32_t at[PL], lo = 0;
          for (int m = 0; m < PL; ++m) {
            const int e = gr * PL + m, p = e / kOut, r = e % kOut, j = r / C, ch = r % C;
            at[m] = p * H * C + tp.o[j * TT + k] * C + ch;
            lo = m == 0 || at[m] < lo ? at[m] : lo;
            perm.wv[gr][k][m] = tp.w[j * TT + k];
          }
          // The table's indices lie inside their period (0 .. H - 1), which windowOf counts on.
          perm.base[gr][k] = lo;
          for (int m = 0; m < PL; ++m) perm.rel[gr][k][m] = at[m] - lo;
          const int32_t end = lo + windowOf(gr) * PL;
          perm.reach = end > perm.reach ? end : perm.reach;
        }
      }
    }
    if constexpr (kGather) {
      for (int gr = 0; gr < kOut; ++gr) {
        for (int k = 0; k < TT; ++k) {
          for (int m = 0; m < L; ++m) {
            const int e = gr * L + m, p = e / kOut, r = e % kOut, j = r / C, ch = r % C;
            lanes.idx[gr][k][m] = p * H * C + tp.o[j * TT + k] * C + ch;
            lanes.wv[gr][k][m] = tp.w[j * TT + k];
          }
        }
      }
    }
  }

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

  // Lane group Gr of a block of PL periods by the permutation tables. The group is a template argument
  // so that its window count is a constant and the window loop unrolls.
  template <int Gr>
  WYQ_SIMD_INLINE void permuteGroup(const float* pa, VP sc, float* out) const {
    constexpr int kW = windowOf(Gr);
    const VP s = orderedSum<R, TT, VP>([&](int k) {
      const float* w = pa + perm.base[Gr][k];
      const IP rel = simd::load<IP>(perm.rel[Gr][k]), lane = rel & (PL - 1);
      VP x = simd::permuteLanes(simd::load<VP>(w), lane);
      for (int i = 1; i < kW; ++i)
        x = simd::select(rel >= i * PL, simd::permuteLanes(simd::load<VP>(w + i * PL), lane), x);
      return x * simd::load<VP>(perm.wv[Gr][k]);
    });
    simd::store(out + Gr * PL, s * sc);
  }
  template <int... Gr>
  WYQ_SIMD_INLINE void groups(const float* pa, VP sc, float* out, std::integer_sequence<int, Gr...>) const {
    (permuteGroup<Gr>(pa, sc, out), ...);
  }

  // Periods [0, q) of the chunk at pa as far as whole registers reach, `readable` accumulator elements
  // being loadable from pa; returns the periods done.
  uint32_t vectorPeriods(const float* pa, uint32_t q, size_t readable, float scale, float* out) const {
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
    } else if constexpr (kPermute) {
      // Each lane group's windows start at its lowest tap index, so a block reads `reach` elements: the
      // loop stops where they would pass what the row holds.
      const VP sc = simd::splat<VP>(scale);
      uint32_t p = 0;
      for (; p + PL <= q && static_cast<size_t>(p) * H * C + static_cast<size_t>(perm.reach) <= readable;
           p += PL, pa += PL * H * C) {
        groups(pa, sc, out, std::make_integer_sequence<int, kOut>{});
        out += PL * kOut;
      }
      return p;
    } else if constexpr (kGather) {
      const VF sc = simd::splat<VF>(scale);
      uint32_t p = 0;
      for (; p + L <= q; p += L, pa += L * H * C) {
        for (int g = 0; g < kOut; ++g) {
          const VF s = orderedSum<R, TT, VF>([&](int k) {
            return simd::gather(pa, simd::load<VI>(lanes.idx[g][k])) * simd::load<VF>(lanes.wv[g][k]);
          });
          simd::store(out + g * L, s * sc);
        }
        out += L * kOut;
      }
      return p;
    } else {
      (void)pa, (void)q, (void)scale, (void)out;
      return 0;
    }
  }

  T* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) const {
    constexpr bool kFloat = sizeof(T) == 4 && static_cast<T>(0.5f) != 0;
    float buf[kFloat ? 1 : kChunk * kOut];
    const float* pa = a + base * C;
    for (uint32_t done = 0; done < count;) {
      const uint32_t q = count - done < static_cast<uint32_t>(kChunk) ? count - done : kChunk;
      float* out = kFloat ? reinterpret_cast<float*>(d) : buf;
      // Loadable from pa: the remaining whole periods, or the rest of the padded row where it is known.
      const size_t periods = static_cast<size_t>(count - done) * H * C;
      const intptr_t rest = g.rowLen - (pa - a);
      const size_t readable = rest > 0 && static_cast<size_t>(rest) > periods ? static_cast<size_t>(rest) : periods;
      const uint32_t v = vectorPeriods(pa, q, readable, g.scale, out);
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
// This forms it straight from the two source rows, without the accumulator. Returns false, having done
// nothing, where the conditions do not hold.
template <int C>
bool quadMeans8u(const Geometry& g) {
  if (g.h != 2 || g.n != 1 || g.t != 2 || g.hv != 2 || g.nv != 1 || g.tv != 2) return false;
  if (g.rowW[0] != 1.0f || g.rowW[1] != 1.0f || g.colW[0] != 1.0f || g.colW[1] != 1.0f || g.colOff[0] != 0 ||
      g.colOff[1] != 1 || g.scale != 0.25f)
    return false;
  if ((fpenv::readMxcsr() & fpenv::kMxcsrRounding) != 0) return false;
  const uint8_t* period = g.src + (static_cast<intptr_t>(g.Y0) * 2 - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
  quadMeanRows8u<C>(period + static_cast<intptr_t>(g.rowOff[0]) * g.srcStep,
                    period + static_cast<intptr_t>(g.rowOff[1]) * g.srcStep, 2 * g.srcStep, g.dst, g.dstStep,
                    static_cast<size_t>(g.W) * C, g.H);
  return true;
}

// quadMeans8u's case and rows taken from the spec's axes and the tile alone, before the driver sets up its
// work buffer and geometry (a tenth of the call at 64 x 64): src at the tile's first source row and column.
// Returns false, having done nothing, where quadMeans8u would.
template <int C>
bool quadMeansTile8u(const ResizeAxis& ax, const ResizeAxis& ay, const uint8_t* src, intptr_t srcStep, uint8_t* dst,
                     intptr_t dstStep, uint32_t width, uint32_t height) {
  if (ax.srcPeriod != 2 || ax.dstPeriod != 1 || ay.srcPeriod != 2 || ay.dstPeriod != 1 || superTaps(ax) != 2 ||
      superTaps(ay) != 2)
    return false;
  const float* rowW = ay.weights32f;
  const float* colW = ax.weights32f;
  if (rowW[0] != 1.0f || rowW[1] != 1.0f || colW[0] != 1.0f || colW[1] != 1.0f || ax.firstIndex[0] != 0 ||
      ax.firstIndex[1] != 1)
    return false;
  if ((fpenv::readMxcsr() & fpenv::kMxcsrRounding) != 0) return false;
  quadMeanRows8u<C>(src, src + static_cast<intptr_t>(ay.firstIndex[1] - ay.firstIndex[0]) * srcStep, 2 * srcStep,
                    dst, dstStep, static_cast<size_t>(width) * C, height);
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

// pairs32f for column weights of 1 (those of every 2:1 table) on rows of whole registers, without the
// products by them. A product by 1 changes only a signalling NaN, which no addition returns, and a
// subnormal under DAZ (to a zero of its sign); but each product goes straight into an addition, which
// under DAZ reads the subnormal sum as that zero too. So every rounding mode and FTZ/DAZ setting gives
// pairs32f's values. Where two NaNs meet it keeps the one pairs32f keeps (the upper row's; of the two
// column sums the even one's for one channel and the odd one's for four), each addition written with
// that operand first. Returns false, having done nothing, for other tables and widths.
template <int C, Sum R>
bool unitPairs32f(const Geometry& g) {
  static_assert((C == 1 && R == Sum::OneChannel) || (C == 4 && R == Sum::LeftToRight), "the 32f tiles' rules");
  if (g.h != 2 || g.n != 1 || g.t != 2 || g.hv != 2 || g.nv != 1 || g.tv != 2) return false;
  if (g.rowW[0] != 1.0f || g.rowW[1] != 1.0f || g.colOff[0] != 0 || g.colOff[1] != 1) return false;
  if (g.colW[0] != 1.0f || g.colW[1] != 1.0f) return false;
  using VF = simd::VF;
  constexpr size_t L = simd::Lanes<VF>::kN;
  const size_t n = static_cast<size_t>(g.W) * C;
  if (n % L != 0) return false;
  const VF sc = simd::splat<VF>(g.scale), z{};
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* period = g.src + (static_cast<intptr_t>(y) * 2 - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
    const float* r0 = reinterpret_cast<const float*>(period + static_cast<intptr_t>(g.rowOff[0]) * g.srcStep);
    const float* r1 = reinterpret_cast<const float*>(period + static_cast<intptr_t>(g.rowOff[1]) * g.srcStep);
    float* d = reinterpret_cast<float*>(drow);
    for (size_t j = 0; j < n; j += L) {
      VF e0, o0, e1, o1;
      simd::deinterleaveGroups<C>(r0 + 2 * j, e0, o0);
      simd::deinterleaveGroups<C>(r1 + 2 * j, e1, o1);
      const VF s0 = simd::addKeepingFirstNaN(z + e0, e1), s1 = simd::addKeepingFirstNaN(z + o0, o1);
      // The two-tap sums of the rules: (0 + s0) + (0 + s1) for one channel, (0 + s0) + s1 for four.
      const VF sum = C == 1 ? simd::addKeepingFirstNaN(z + s0, z + s1) : simd::addKeepingFirstNaN(s1, z + s0);
      simd::store(d + j, sum * sc);
    }
  }
  return true;
}

template <class T, int C, Sum R>
void dispatch(const Geometry& g) {
  if constexpr (std::is_same_v<T, float> && (C == 1 || C == 4)) {
    if (unitPairs32f<C, R>(g) || pairs32f<C, R>(g)) return;
  }
  if constexpr (std::is_same_v<T, uint8_t>) {
    if (quadMeans8u<C>(g)) return;
    if constexpr (C == 4 && R == Sum::LeftToRight) {
      if (directTile8uC4(g) || fusedTile4x3_8uC4(g)) return;
    }
    // One channel, and the two interleaved ones of the 4:2:0 chroma planes.
    if constexpr ((C == 1 && R == Sum::OneChannel) || (C == 2 && R == Sum::EvenOdd)) {
      if (fusedTile4x3_8u<C>(g) || directTile8u<C, R>(g, hasFixed(C, static_cast<int>(g.h), static_cast<int>(g.n))))
        return;
    }
  }
  if (tryFixed<T, C, R, 2, 1>(g) || tryFixed<T, C, R, 3, 2>(g) || tryFixed<T, C, R, 4, 3>(g) ||
      tryFixed<T, C, R, 5, 4>(g) || tryFixed<T, C, R, 6, 5>(g) || tryFixed<T, C, R, 9, 8>(g) ||
      tryFixed<T, C, R, 3, 1>(g) || tryFixed<T, C, R, 5, 2>(g) || tryFixed<T, C, R, 5, 3>(g) ||
      tryFixed<T, C, R, 7, 3>(g) || tryFixed<T, C, R, 9, 4>(g) || tryFixed<T, C, R, 10, 7>(g) ||
      tryFixed<T, C, R, 4, 1>(g) || tryFixed<T, C, R, 7, 2>(g) || tryFixed<T, C, R, 8, 3>(g) ||
      tryFixed<T, C, R, 8, 1>(g))
    return;
  if constexpr (std::is_same_v<T, uint8_t> && C == 4) {
    reduce<T, C, R, PixelRow8uC4<R>>(g);
    return;
  }
  reduce<T, C, R>(g);
}

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
