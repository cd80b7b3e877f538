// The tracker's patch kernels (see optical_flow.h). Scharr weights divided by 32: 3/32 = 0.09375 and
// 10/32 = 0.3125, both exact in single precision; the evaluation order is fixed so that every build gives
// the same bits.
#include "simd/simd.h"
#include "vision/motion/optical_flow.h"

WYQ_NS_BEGIN
namespace flow {
namespace {

template <class P>
inline const P* rowAt(const P* p, int32_t step, int64_t r) {
  return reinterpret_cast<const P*>(reinterpret_cast<const uint8_t*>(p) + static_cast<intptr_t>(r) * step);
}
template <class P>
inline P* rowAt(P* p, int32_t step, int64_t r) {
  return reinterpret_cast<P*>(reinterpret_cast<uint8_t*>(p) + static_cast<intptr_t>(r) * step);
}

inline void put(float* o, float v) { *o = v; }
inline void put(int16_t* o, float v) { *o = static_cast<int16_t>(roundEvenOf(v)); }

template <class S, class G>
void optConvolution(const S* src, int32_t srcStep, int32_t n, int32_t m, G* gx, int32_t gxStep, G* gy,
                    int32_t gyStep, float* A, float* B) {
  if (m < 3 || n <= 2) return;
  const int64_t w = n - 2;
  // Row pass: the difference along x and the 3-10-3 smoothing across, packed rows of n - 2.
  for (int64_t r = 0; r < m; ++r) {
    const S* p = rowAt(src, srcStep, r);
    float* a = A + r * w;
    float* b = B + r * w;
    for (int64_t j = 0; j < w; ++j) {
      const float p0 = static_cast<float>(p[j]), p1 = static_cast<float>(p[j + 1]), p2 = static_cast<float>(p[j + 2]);
      a[j] = p2 - p0;
      b[j] = (0.3125f * p1 + 0.09375f * p0) + 0.09375f * p2;
    }
  }
  for (int64_t i = 0; i + 2 < m; ++i) {
    const float *a0 = A + i * w, *a1 = a0 + w, *a2 = a1 + w;
    const float *b0 = B + i * w, *b2 = b0 + 2 * w;
    G* ox = rowAt(gx, gxStep, i);
    G* oy = rowAt(gy, gyStep, i);
    for (int64_t j = 0; j < w; ++j) {
      put(ox + j, (0.09375f * a0[j] + 0.3125f * a1[j]) + 0.09375f * a2[j]);
      put(oy + j, b2[j] - b0[j]);
    }
  }
}

}  // namespace

void ownOptConvolution_32f_C1R_R2(const float* src, int32_t srcStep, int32_t n, int32_t m, float* gx, int32_t gxStep,
                                  float* gy, int32_t gyStep, float* tmpA, float* tmpB) {
  optConvolution(src, srcStep, n, m, gx, gxStep, gy, gyStep, tmpA, tmpB);
}

void ownOptConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int32_t n, int32_t m, int16_t* gx,
                                  int32_t gxStep, int16_t* gy, int32_t gyStep, float* tmpA, float* tmpB) {
  optConvolution(src, srcStep, n, m, gx, gxStep, gy, gyStep, tmpA, tmpB);
}

namespace {

using simd::VF;
using simd::VI;
constexpr int kN = simd::Lanes<VF>::kN;
using VH = simd::Vec<int16_t, kN * 2>;  // one int16 per float lane

// kN (or the first n) int16 lanes from p as floats; exactly those lanes' bytes are read.
inline VF loadH(const int16_t* p, int n) {
  const VH h = n == kN ? simd::load<VH>(p) : simd::loadPartial<VH>(p, n);
  return __builtin_convertvector(__builtin_convertvector(h, VI), VF);
}

// roundEvenOf lane by lane: the rounding instruction's immediate mode 0 (nearest, ties to even) ignores the
// caller's mode, as the scalar form does; the builds without it take the scalar form's steps.
inline VI roundEvenLanes(VF v) {
  constexpr simd::RoundDir kNearest = static_cast<simd::RoundDir>(0x00);
  if constexpr (simd::kHasRoundInstruction) return simd::truncToInt32(simd::roundInstruction<kNearest>(v));
  const VI t = simd::truncToInt32(v);
  const VF r = v - __builtin_convertvector(t, VF);
  const VI odd = -(t & 1);  // all ones at odd integers
  const VI up = (r > 0.5f) | ((r == 0.5f) & odd);
  const VI down = (r < -0.5f) | ((r == -0.5f) & odd);
  return t - up + down;  // the masks are -1 where they hold
}

// Where the float and integer registers are as wide (not the AVX build, whose integer lanes are half the
// float width), strips two registers wide: kN int16 from p as floats by one widening load.
constexpr bool kPairStrips = simd::kFloatBytes == simd::kIntBytes;
inline VF loadF(const int16_t* p) {
  if constexpr (kPairStrips) return __builtin_convertvector(simd::loadWiden<VI, int16_t>(p), VF);
  else return loadH(p, kN);
}

}  // namespace

void ownModifiedConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int16_t* dst, int32_t dstStep,
                                       int32_t width, int32_t rows, const float weights[4]) {
  const float w00 = weights[0], w01 = weights[1], w10 = weights[2], w11 = weights[3];
  const VF v00 = simd::splat<VF>(w00), v01 = simd::splat<VF>(w01), v10 = simd::splat<VF>(w10),
           v11 = simd::splat<VF>(w11);
  auto blend = [&](VF a0, VF a1, VF b0, VF b1) {
    return roundEvenLanes(((v00 * a0 + v01 * a1) + v10 * b0) + v11 * b1);
  };
  // Every lane is the scalar expression: the same products and sums in the same order. The columns c ..
  // c + n - 1 run down the rows as a strip, so that a source row is loaded and converted once for the
  // output row above it and the one below. A row of at least one strip ends with a strip that overlaps the
  // one before (it rewrites the same values).
  auto strip = [&](int64_t c, int n) {
    const int16_t* a = rowAt(src, srcStep, 0) + c;
    VF a0 = loadH(a, n), a1 = loadH(a + 1, n);
    for (int64_t r = 0; r < rows; ++r) {
      const int16_t* b = rowAt(src, srcStep, r + 1) + c;
      const VF b0 = loadH(b, n), b1 = loadH(b + 1, n);
      const VH h = __builtin_convertvector(blend(a0, a1, b0, b1), VH);
      int16_t* o = rowAt(dst, dstStep, r) + c;
      if (n == kN)
        simd::store(o, h);
      else
        simd::storePartial(o, h, n);
      a0 = b0, a1 = b1;
    }
  };
  if constexpr (kPairStrips) {
    // Two registers of columns a strip, each source row's 2 kN + 1 elements read by four widening loads and
    // the two registers' results stored as one by a pack (the values are within int16: see the header).
    auto pair = [&](int64_t c) {
      const int16_t* a = rowAt(src, srcStep, 0) + c;
      VF a0 = loadF(a), a1 = loadF(a + 1), a2 = loadF(a + kN), a3 = loadF(a + kN + 1);
      for (int64_t r = 0; r < rows; ++r) {
        const int16_t* b = rowAt(src, srcStep, r + 1) + c;
        const VF b0 = loadF(b), b1 = loadF(b + 1), b2 = loadF(b + kN), b3 = loadF(b + kN + 1);
        simd::store(rowAt(dst, dstStep, r) + c,
                    simd::packSat<int16_t>(blend(a0, a1, b0, b1), blend(a2, a3, b2, b3)));
        a0 = b0, a1 = b1, a2 = b2, a3 = b3;
      }
    };
    if (width >= 2 * kN) {
      int64_t c = 0;
      for (; c + 2 * kN <= width; c += 2 * kN) pair(c);
      if (c < width) pair(width - 2 * kN);
      return;
    }
  }
  if (width < kN) {
    strip(0, width);
    return;
  }
  int64_t c = 0;
  for (; c + kN <= width; c += kN) strip(c, kN);
  if (c < width) strip(width - kN, kN);
}

namespace {

using VS = simd::Vec<int16_t, simd::kIntBytes>;
using VW = simd::Vec<int32_t, simd::kIntBytes>;
using VQ = simd::Vec<int64_t, simd::kIntBytes>;
constexpr int kS = simd::Lanes<VS>::kN;

// A register of 32-bit sums into 64-bit lanes.
inline VQ widened(VW p) { return simd::widenLo<VQ>(p) + simd::widenHi<VQ>(p); }
inline VQ widened(simd::Vec<uint32_t, simd::kIntBytes> p) {
  using VU = simd::Vec<uint64_t, simd::kIntBytes>;
  return __builtin_bit_cast(VQ, simd::widenLo<VU>(p) + simd::widenHi<VU>(p));
}

inline int64_t total(VQ v) {
  int64_t t = 0;
  for (int k = 0; k < simd::Lanes<VQ>::kN; ++k) t += v[k];
  return t;
}

// Columns x0..x1 of rows y0..y1 in registers: chunk(load) per register, where load(p) gives that register's
// lanes of buffer p with every other lane zero, then rowEnd() after each row. Registers are loaded only
// inside the span from the rectangle's first element to its last: a row's last register either reads on
// into the span (the lanes past the row masked off) or, on the last row, ends at the span's end (the lanes
// before the wanted ones masked off). Lanes are thus not in column order, which integer sums do not see.
// A span shorter than a register is read element by element.
template <class Chunk, class RowEnd>
inline void walk(int64_t ws, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Chunk chunk, RowEnd rowEnd) {
  const int64_t n = int64_t(x1) - x0 + 1;
  const int64_t spanBegin = int64_t(y0) * ws + x0, spanEnd = int64_t(y1) * ws + x1 + 1;
  VS iota;
  for (int k = 0; k < kS; ++k) iota[k] = static_cast<int16_t>(k);
  for (int64_t y = y0; y <= y1; ++y) {
    const int64_t o = y * ws + x0;
    for (int64_t c = 0; c < n; c += kS) {
      const int k = n - c < kS ? static_cast<int>(n - c) : kS;
      int64_t at = o + c;
      VS keep = iota < static_cast<int16_t>(k);
      if (at + kS > spanEnd && at + k - kS >= spanBegin) {
        at += k - kS;
        keep = iota >= static_cast<int16_t>(kS - k);
      }
      const bool whole = at + kS <= spanEnd;
      chunk([&](const int16_t* p) { return whole ? simd::load<VS>(p + at) & keep : simd::loadPartial<VS>(p + at, k); });
    }
    rowEnd();
  }
}

// The PMADDWD sums of kT terms of two registers (kT = 5 for the Gauss-Newton sums, 1 for the residual),
// added into 64-bit lanes two registers at a time: with the tracker's ranges a register's pair sum is at
// most 2 x 16320 x 32640 (bx, by) or 2 x 32640^2 (the residual's squares), so two of them stay below
// 2^31 (signed) or 2^32 (the non-negative squares, as unsigned). The registers' order does not matter
// to integer sums; the widening of every second register is what is saved.
template <class W, int kT>
struct PairedSums {
  VQ sum[kT] = {};
  W held[kT] = {};
  bool holding = false;
  void add(const W (&p)[kT]) {
    if (!holding) {
      for (int t = 0; t < kT; ++t) held[t] = p[t];
      holding = true;
      return;
    }
    for (int t = 0; t < kT; ++t) sum[t] += widened(held[t] + p[t]);
    holding = false;
  }
  // The totals so far (the held register included), the state back to empty.
  void take(int64_t (&out)[kT]) {
    for (int t = 0; t < kT; ++t) {
      if (holding) sum[t] += widened(held[t]);
      out[t] = total(sum[t]);
      sum[t] = VQ{};
    }
    holding = false;
  }
};

template <bool kMatrix>
void flowSums(const int16_t* a, const int16_t* b, const int16_t* gx, const int16_t* gy, int64_t ws, int32_t x0,
              int32_t y0, int32_t x1, int32_t y1, double sums[5]) {
  constexpr int kT = kMatrix ? 5 : 2;
  PairedSums<VW, kT> acc;
  int64_t t[kT];
  // Each term is below 2^29 in magnitude, so up to 2^24 of them every partial sum, in whatever order, is an
  // exact integer below 2^53: adding the rows' totals in double, rows in order, gives the exact total, which
  // is then added once. Larger windows add the row totals one by one.
  const bool rowByRow = (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > (int64_t(1) << 24);
  walk(
      ws, x0, y0, x1, y1,
      [&](auto load) {
        const VS d = load(a) - load(b), g = load(gx), h = load(gy);
        if constexpr (kMatrix)
          acc.add({simd::mulAddPairs(g, d), simd::mulAddPairs(h, d), simd::mulAddPairs(g, g), simd::mulAddPairs(g, h),
                   simd::mulAddPairs(h, h)});
        else
          acc.add({simd::mulAddPairs(g, d), simd::mulAddPairs(h, d)});
      },
      [&] {
        if (!rowByRow) return;
        acc.take(t);
        for (int k = 0; k < kT; ++k) sums[k] += static_cast<double>(t[k]);
      });
  if (rowByRow) return;
  acc.take(t);
  for (int k = 0; k < kT; ++k) sums[k] += static_cast<double>(t[k]);
}

}  // namespace

void ownFlowSums_16s(const int16_t* a, const int16_t* b, const int16_t* gx, const int16_t* gy, int64_t ws, int32_t x0,
                     int32_t y0, int32_t x1, int32_t y1, bool matrix, double sums[5]) {
  if (matrix)
    flowSums<true>(a, b, gx, gy, ws, x0, y0, x1, y1, sums);
  else
    flowSums<false>(a, b, gx, gy, ws, x0, y0, x1, y1, sums);
}

int64_t ownFlowResidual_16s(const int16_t* a, const int16_t* b, int64_t ws, int32_t x0, int32_t y0, int32_t x1,
                            int32_t y1) {
  using VU = simd::Vec<uint32_t, simd::kIntBytes>;
  PairedSums<VU, 1> acc;
  walk(
      ws, x0, y0, x1, y1,
      [&](auto load) {
        const VS d = load(a) - load(b);
        acc.add({__builtin_bit_cast(VU, simd::mulAddPairs(d, d))});
      },
      [] {});
  int64_t t[1];
  acc.take(t);
  return t[0];
}

}  // namespace flow
WYQ_NS_END
