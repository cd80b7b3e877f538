// 8u super-sampling tiles of one channel, or of two interleaved ones, reduced on both axes straight from
// the source rows: each register of neighbouring destination elements picks its column taps' bytes from a
// 16-byte window of every source row of the destination row (one byte shuffle a tap, the bytes landing as
// int32 lanes; with two channels a lane's bytes are its channel's in the taps' byte pairs), converts them,
// sums the rows by their weights, then the columns by theirs, so no accumulator row is written or read.
//
// Same bits as the accumulator path: the row sum of a column is 0 plus its source rows in order, a weight
// of 1 adding the sample unchanged; here it is s0 w0, then s w + x, which for samples of 0 .. 255 and
// weights of at least 0 is that value (s 1 is s, 0 + y is y for y >= +0). The column products are added
// in the table-driven pixel's order; a tap whose weight is 0 in every pixel of the period adds +0 to sums
// of at least +0, so it is left out. One product by the scale and the conversion of store() close it.
#ifndef WYQ_IMAGE_RESIZE_SUPER_DIRECT_H
#define WYQ_IMAGE_RESIZE_SUPER_DIRECT_H

#include "image/resize/super.h"
#include "simd/byte_pick.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

// C channels (1 or 2) whose column products are added by rule R.
template <int C, Sum R>
struct DirectRows8u {
  static_assert(C == 1 || C == 2, "one or two channels");
  using VP = simd::Vec<float, simd::kIntBytes>;
  using IP = simd::Vec<int32_t, simd::kIntBytes>;
  static constexpr uint32_t PL = simd::Lanes<VP>::kN, kHalves = sizeof(IP) / 16;
  static constexpr uint32_t K = 16 / PL;  // registers of elements per 16-byte store
  static constexpr uint32_t kMaxTables = 64 * C, kMaxCycle = 32, kMaxTaps = 4, kMaxRowTaps = 4;

  // Element positions below are bytes: pixel p's channel c is byte p C + c of a row. Register g of a
  // table cycle holds destination elements g PL .. g PL + PL - 1 of the cycle's first; its half h reads
  // the 16 source bytes from byte base[g][h] of the cycle, tap k's byte of lane m at pick[g][k] byte 4 m
  // (the other three bytes of the lane zero). A cycle is `tables` registers (a multiple of K, and of
  // whole periods, at most kMaxCycle) and `cols` source bytes. A period whose elements restart a register
  // only after more registers is its own cycle (`perPeriod`): its whole stores' elements from register 0,
  // then, where n C is not a multiple of a store, one store's worth ending at its last element
  // (overlapping the store before, whose elements it forms again with the same bits).
  struct Tables {
    alignas(32) int8_t pick[kMaxTables][kMaxTaps][sizeof(IP)];
    alignas(32) float w[kMaxTables][kMaxTaps][PL];
    int32_t base[kMaxTables][kHalves];
    int32_t reach[kMaxTables / K];  // source columns past the cycle's first that store group q reads
    // Two-row sets of weights 1 and 1/2, with 16-byte registers: register g's lanes take their taps'
    // 16-bit words of the 8 bytes from byte base2[g] widened, tap k's word of lane m at pick2[g][k]
    // bytes 4 m and 4 m + 1 (where every register's taps lie within 8 bytes).
    alignas(16) int8_t pick2[kHalves == 1 ? kMaxTables : 1][kMaxTaps][16];
    int32_t base2[kHalves == 1 ? kMaxTables : 1];
  };
  static constexpr uint32_t kTailCols = 256 * C;  // bytes
  Tables tab;
  uint32_t tables = 0, cols = 0, kept = 0;
  bool ok = false, perPeriod = false, pairs = false;
  // The rows' last columns, for the stores whose windows would pass the tile's columns.
  alignas(16) mutable uint8_t tail[kMaxRowTaps][kTailCols];
  mutable bool tailCleared = false;  // tail is cleared on its first use (most tiles never copy a row's end)

  // What the tables of the tile's column axis would be: false where the direct path is not taken
  // (decided before any table is built, so that declining costs little).
  struct Plan {
    uint32_t kept = 0, tables = 0, cols = 0;
    bool perPeriod = false;
  };
  static bool plan(const Geometry& g, bool fixedKernel, Plan& pl) {
    uint32_t& kept = pl.kept;
    uint32_t& tables = pl.tables;
    bool& perPeriod = pl.perPeriod;
    if (g.t > kMaxTaps || g.t < 2) return false;
    // 2:1 columns keep the accumulator rows' pair de-interleave, which measured as fast (0.98-1.03).
    if (g.h == 2 && g.n == 1) return false;
    // Registers until the elements restart a period, n C / gcd(n C, PL), and their least multiple of K:
    // both lane counts are powers of two, so each gcd is the lowest set bit, capped.
    const auto gcdPow2 = [](uint32_t x, uint32_t p) { return (x & (0u - x)) < p ? (x & (0u - x)) : p; };
    const uint32_t nc = g.n * C;
    const uint32_t regs = nc / gcdPow2(nc, PL);
    tables = regs / gcdPow2(regs, K) * K;
    if (tables > kMaxCycle) {
      // A period as its own cycle where it holds at least two whole stores; the elements after its last
      // one take one more store (64 to 43 columns, 11 pixels past two stores, measured 1.9 times the
      // table-driven pixels). Not for one channel with 32-byte registers, where the table-driven rows'
      // lane permutations measured as fast (0.92-1.07 of them); two channels have no such lanes.
      perPeriod = true;
      tables = ((nc + PL - 1) / PL + K - 1) / K * K;
      if ((C == 1 && PL == 8) || tables > kMaxTables || nc < 2 * K * PL) return false;
    }
    // Taps past the last one with a weight in some pixel of the period are left out; all weights are
    // at least 0.
    kept = 0;
    for (uint32_t j = 0; j < g.n; ++j)
      for (uint32_t k = 0; k < g.t; ++k) {
        const float w = g.colW[j * g.t + k];
        if (!(w >= 0.0f)) return false;
        if (w != 0.0f && k + 1 > kept) kept = k + 1;
      }
    if (kept + 1 < g.t) return false;  // only the last tap may be left out (see sum())
    // With four lanes a register, three taps a pixel (a shuffle and a conversion each, per source row)
    // cost more than the fixed-ratio kernels' pixels (3:1 and 10:7 measured 0.90-0.95 of them); the
    // table-driven pixels of the other ratios are slower.
    if (PL < 8 && kept > 2 && fixedKernel) return false;
    // Two channels with four lanes a register: the fixed-ratio kernels' pixel pairs are as fast as the
    // tiles' (4:3 columns measured 0.94 of them in the SSE4.2 build).
    if (C == 2 && PL < 8 && fixedKernel) return false;
    pl.cols = perPeriod ? g.h * C : tables * PL / nc * g.h * C;
    return true;
  }

  DirectRows8u(const Geometry& g, const Plan& pl)
      : tables(pl.tables), cols(pl.cols), kept(pl.kept), perPeriod(pl.perPeriod) {
    // The geometry's fields and the counts in locals: the tables' byte stores may alias any memory, so
    // the loops would read them again after each store.
    const uint32_t t = g.t, nk = pl.kept, nt = pl.tables;
    const int32_t* const colOff = g.colOff;
    const float* const colW = g.colW;
    // Element o of the cycle: period o / (n C), element o % (n C) of it (pixel phase / C, channel
    // phase % C), stepped rather than divided.
    const uint32_t nc = g.n * C;
    int32_t at[kMaxTables * PL];
    int32_t phase[kMaxTables * PL];
    for (uint32_t o = 0, j = 0, p = 0; o < nt * PL; ++o) {
      at[o] = static_cast<int32_t>(p), phase[o] = static_cast<int32_t>(j);
      if (!perPeriod && ++j == nc) j = 0, p += g.h;
    }
    if ((C == 2 || PL < 8) && perPeriod) {
      // (A store's element count is even, so the shift keeps each element's channel.)
      const uint32_t whole = nc / (K * PL) * (K * PL);
      for (uint32_t o = 0; o < nt * PL; ++o)
        phase[o] = static_cast<int32_t>(o < whole ? o : o - (whole + K * PL - nc));
    }
    // Byte of element o's tap k, from the cycle's first.
    const auto byteOf = [&](uint32_t o, uint32_t k) {
      const uint32_t e = static_cast<uint32_t>(phase[o]);
      return (at[o] + colOff[e / C * t + k]) * C + static_cast<int32_t>(e % C);
    };
    // The 2 a + b tables only where some destination row has such a row pair. Most tiles have no weight
    // of 1/2 at all, which one pass over the weights without branches finds (the row by row scan with
    // its compares and early exit measured 6 % of a 64 x 64 to 51 x 51 tile's time).
    if constexpr (kHalves == 1) {
      bool half = false;
      for (uint32_t k = 0; k < g.nv * g.tv; ++k) half |= g.rowW[k] == 0.5f;
      for (uint32_t F = 0; F < g.nv && half && !pairs; ++F) {
        const float* w = g.rowW + F * g.tv;
        uint32_t m = 0, ones = 0, halves = 0;
        for (uint32_t k = 0; k < g.tv; ++k)
          m += w[k] != 0.0f ? 1 : 0, ones += w[k] == 1.0f ? 1 : 0, halves += w[k] == 0.5f ? 1 : 0;
        pairs = m == 2 && ones == 1 && halves == 1;
      }
    }
    // A lane's pick: its tap's byte, then three bytes that select zeros, written as one word.
    const auto lanePick = [](int8_t* b, int32_t first, int32_t second) {
      const uint32_t v = static_cast<uint8_t>(first) | static_cast<uint32_t>(static_cast<uint8_t>(second)) << 8 |
                         0x80800000u;
      __builtin_memcpy(b, &v, 4);
    };
    bool pr = pairs;
    for (uint32_t r = 0; r < nt; ++r) {
      for (uint32_t hh = 0; hh < kHalves; ++hh) {
        const uint32_t m0 = 4 * hh, o0 = r * PL + m0;
        // (Each lane's tap bytes, formed once for the window and the picks.)
        int32_t cb[4][kMaxTaps];
        int32_t lo = byteOf(o0, 0), hi = lo;
        for (uint32_t o = o0; o < o0 + 4; ++o)
          for (uint32_t k = 0; k < nk; ++k) {
            const int32_t c = cb[o - o0][k] = byteOf(o, k);
            lo = c < lo ? c : lo;
            hi = c > hi ? c : hi;
          }
        if (hi - lo > 15) return;
        if constexpr (kHalves == 1) {
          pr = pr && hi - lo <= 7;
          const int32_t base2 = hi - 7 > 0 ? hi - 7 : 0;
          tab.base2[r] = base2;
          for (uint32_t m = m0; pr && m < m0 + 4; ++m)
            for (uint32_t k = 0; k < nk; ++k) {
              const int32_t c = cb[m - m0][k] - base2;
              lanePick(&tab.pick2[r][k][4 * m], 2 * c, 2 * c + 1);
            }
        }
        // The window ends at the last column it needs where it can (so that the stores at a row's end
        // read no column past it) and starts at the cycle's first otherwise.
        const int32_t base = hi - 15 > 0 ? hi - 15 : 0;
        tab.base[r][hh] = base;
        for (uint32_t m = m0; m < m0 + 4; ++m) {
          const uint32_t o = r * PL + m, j = static_cast<uint32_t>(phase[o]) / C;
          for (uint32_t k = 0; k < nk; ++k) {
            lanePick(&tab.pick[r][k][4 * m], cb[m - m0][k] - base, -128);
            tab.w[r][k][m] = colW[j * t + k];
          }
        }
      }
    }
    pairs = pr;
    for (uint32_t q = 0; q < nt / K; ++q) {
      int32_t most = 0;
      for (uint32_t r = q * K; r < q * K + K; ++r)
        for (uint32_t hh = 0; hh < kHalves; ++hh) most = tab.base[r][hh] + 16 > most ? tab.base[r][hh] + 16 : most;
      tab.reach[q] = most;
    }
    ok = true;
  }

  // The column products p(0) .. p(Kept - 1) of a tap set of T taps added as tapSum<R> adds all T (the
  // left-out last tap is +0): one channel's four taps left to right, else even and odd taps apart.
  template <int T, int Kept, class V, class P>
  static WYQ_SIMD_INLINE V sum(P p) {
    static_assert(R == Sum::OneChannel || R == Sum::EvenOdd, "the rules of the direct tiles");
    if constexpr (T == 4 && R == Sum::OneChannel) {
      V s = p(0);
      for (int k = 1; k < Kept; ++k) s = s + p(k);
      return s;
    } else {
      V e = p(0), s;
      if constexpr (Kept > 1) {
        V o = p(1);
        for (int k = 1; 2 * k + 1 < T; ++k) {
          if (2 * k < Kept) e = e + p(2 * k);
          if (2 * k + 1 < Kept) o = o + p(2 * k + 1);
        }
        s = e + o;
      } else {
        s = e;
      }
      if constexpr ((T & 1) != 0 && T > 1 && T - 1 < Kept) s = s + p(T - 1);
      return s;
    }
  }

  // Destination elements [o, n) of a row's whole periods, o a multiple of K PL, from the M source rows s
  // with weights rw: the table cycle that holds element o starts at source byte `at` (relative to s), and
  // `readable` bytes of each row are loadable from s. Returns the end of the elements done, a multiple
  // of K PL.
  template <int T, int Kept, int M, uint32_t Unit>
  uint32_t vectorRun(const uint8_t* const* s, const float* rw, size_t at, uint32_t o, uint32_t n, size_t readable,
                     float scale, uint8_t* d) const {
    VP wr[M];
    for (int i = 0; i < M; ++i) wr[i] = simd::splat<VP>(rw[i]);
    const VP sc = simd::splat<VP>(scale);
    const uint32_t groups = tables / K;
    uint32_t q = (o / (K * PL)) % groups;
    for (; o + K * PL <= n && at + static_cast<size_t>(tab.reach[q]) <= readable; o += K * PL) {
      simd::Pack<IP, K> out;
      for (uint32_t kk = 0; kk < K; ++kk) {
        const uint32_t r = q * K + kk;
        VP v[Kept]{};
        for (int i = 0; i < M; ++i) {
          const uint8_t* row = s[i] + at;
          const IP win = simd::loadHalves<IP>(row + tab.base[r][0], row + tab.base[r][kHalves - 1]);
          for (int k = 0; k < Kept; ++k) {
            // A row of weight 1 (bit i of Unit) adds its samples unchanged, the same value as s 1.
            const VP f = simd::toFloat(simd::pickBytes(win, simd::load<IP>(tab.pick[r][k])));
            const VP x = ((Unit >> i) & 1) != 0 ? f : f * wr[i];
            v[k] = i == 0 ? x : x + v[k];
          }
        }
        const VP t = sum<T, Kept, VP>([&](int k) { return v[k] * simd::load<VP>(tab.w[r][k]); });
        out.v[kk] = simd::toInt32(t * sc);
      }
      simd::storeNarrowSat<uint8_t>(d + o, out);
      if (++q == groups) q = 0, at += cols;
    }
    return o;
  }

  // vectorRun for two source rows of weights 1 and 1/2 (the half first where HalfFirst), with 16-byte
  // registers. Their row sum a + b / 2 (or b / 2 + a) is exact, so it is (2 a + b) / 2, and 2 a + b is
  // formed in 16-bit lanes before the taps' shuffles and conversions (one each a tap instead of one a
  // row). The factor 1/2 moves to the scale: every column product and sum of 2 a + b is twice that of
  // the row sums exactly (none is near the float range's ends), and (2 S) (scale / 2) rounds as S scale.
  template <int T, int Kept, bool HalfFirst>
  uint32_t pairRun(const uint8_t* const* s, size_t at, uint32_t o, uint32_t n, size_t readable, float scale,
                   uint8_t* d) const {
    using W16 = simd::Vec<int16_t, 16>;
    const VP sc = simd::splat<VP>(scale * 0.5f);
    const uint8_t* one = s[HalfFirst ? 1 : 0];
    const uint8_t* half = s[HalfFirst ? 0 : 1];
    const uint32_t groups = tables / K;
    uint32_t q = (o / (K * PL)) % groups;
    for (; o + K * PL <= n && at + static_cast<size_t>(tab.reach[q]) <= readable; o += K * PL) {
      simd::Pack<IP, K> out;
      for (uint32_t kk = 0; kk < K; ++kk) {
        const uint32_t r = q * K + kk;
        const W16 a = simd::loadWiden<W16, uint8_t>(one + at + tab.base2[r]);
        const W16 b = simd::loadWiden<W16, uint8_t>(half + at + tab.base2[r]);
        const IP x = simd::as<IP>((a + a) + b);
        const VP t = sum<T, Kept, VP>([&](int k) {
          return simd::toFloat(simd::pickBytes(x, simd::load<IP>(tab.pick2[r][k]))) * simd::load<VP>(tab.w[r][k]);
        });
        out.v[kk] = simd::toInt32(t * sc);
      }
      simd::storeNarrowSat<uint8_t>(d + o, out);
      if (++q == groups) q = 0, at += cols;
    }
    return o;
  }

  // The row count, and for two rows (the most common sets) which have weight 1, fixed at compile time.
  template <int T, int Kept>
  uint32_t vectorRunM(uint32_t m, const uint8_t* const* s, const float* rw, size_t at, uint32_t o, uint32_t n,
                      size_t readable, float scale, uint8_t* d) const {
    const uint32_t unit = (rw[0] == 1.0f ? 1u : 0u) | (m > 1 && rw[1] == 1.0f ? 2u : 0u);
    if constexpr (kHalves == 1) {
      if (m == 2 && pairs) {
        if (unit == 1 && rw[1] == 0.5f) return pairRun<T, Kept, false>(s, at, o, n, readable, scale, d);
        if (unit == 2 && rw[0] == 0.5f) return pairRun<T, Kept, true>(s, at, o, n, readable, scale, d);
      }
    }
    switch (m) {
      case 1: return vectorRun<T, Kept, 1, 0>(s, rw, at, o, n, readable, scale, d);
      case 2:
        return unit == 1   ? vectorRun<T, Kept, 2, 1>(s, rw, at, o, n, readable, scale, d)
               : unit == 2 ? vectorRun<T, Kept, 2, 2>(s, rw, at, o, n, readable, scale, d)
                           : vectorRun<T, Kept, 2, 0>(s, rw, at, o, n, readable, scale, d);
      case 3: return vectorRun<T, Kept, 3, 0>(s, rw, at, o, n, readable, scale, d);
      default: return vectorRun<T, Kept, 4, 0>(s, rw, at, o, n, readable, scale, d);
    }
  }

  uint32_t runFrom(const Geometry& g, uint32_t m, const uint8_t* const* s, const float* rw, size_t at, uint32_t o,
                   uint32_t n, size_t readable, uint8_t* d) const {
    const bool all = kept == g.t;
    switch (g.t) {
      case 2:
        return all ? vectorRunM<2, 2>(m, s, rw, at, o, n, readable, g.scale, d)
                   : vectorRunM<2, 1>(m, s, rw, at, o, n, readable, g.scale, d);
      case 3:
        return all ? vectorRunM<3, 3>(m, s, rw, at, o, n, readable, g.scale, d)
                   : vectorRunM<3, 2>(m, s, rw, at, o, n, readable, g.scale, d);
      default:
        return all ? vectorRunM<4, 4>(m, s, rw, at, o, n, readable, g.scale, d)
                   : vectorRunM<4, 3>(m, s, rw, at, o, n, readable, g.scale, d);
    }
  }

  // The n destination elements of a row's whole periods from source byte `first` on: whole stores from
  // the rows themselves while their windows stay inside the tile's S C bytes, then the rest from copies
  // of the rows' remaining bytes (what the copies hold past them, zeros or an earlier row's bytes, forms
  // only elements past n, which are dropped). Returns false, having stored only the whole runs up to
  // element `done`, where the rest would pass the copies; the caller then finishes by pixels.
  bool run(const Geometry& g, uint32_t m, const uint8_t* const* s, const float* rw, uint32_t first, uint32_t n,
           uint8_t* d, uint32_t& done) const {
    const size_t bytes = static_cast<size_t>(g.S) * C;
    done = runFrom(g, m, s, rw, first, 0, n, bytes, d);
    if (done == n) return true;
    const uint32_t cycle = done / (tables * PL);
    const size_t at = first + static_cast<size_t>(cycle) * cols;
    const size_t left = bytes - at;
    const uint32_t maxReach = static_cast<uint32_t>(tab.reach[tables / K - 1]);
    const uint32_t o0 = cycle * tables * PL, end = (n - o0 + K * PL - 1) / (K * PL) * (K * PL);
    if (left > kTailCols || cols + maxReach > kTailCols || end > kTailCols) return false;
    const uint8_t* t[kMaxRowTaps];
    if (!tailCleared) __builtin_memset(tail, 0, sizeof(tail)), tailCleared = true;
    for (uint32_t i = 0; i < m; ++i) {
      __builtin_memcpy(tail[i], s[i] + at, left);
      t[i] = tail[i];
    }
    // Whole stores of the copies into a scratch row, from the store that holds pixel done.
    alignas(16) uint8_t out[kTailCols];
    if (runFrom(g, m, t, rw, 0, done - o0, end, kTailCols, out) != end) return false;
    __builtin_memcpy(d + done, out + (done - o0), n - done);
    done = n;
    return true;
  }
};

// Destination pixels j0 .. j1 - 1 of the period whose first column is `base` (relative to the tile's first
// source column) from the m source rows s with weights rw: the accumulator path's operations pixel by pixel.
template <int C, Sum R>
inline uint8_t* directPixels(const Geometry& g, uint32_t m, const uint8_t* const* s, const float* rw, uint32_t j0,
                             uint32_t j1, intptr_t base, uint8_t* d) {
  for (uint32_t j = j0; j < j1; ++j) {
    const int32_t* off = g.colOff + j * g.t;
    const float* wt = g.colW + j * g.t;
    for (int ch = 0; ch < C; ++ch) {
      const float v = tapSum<R, float>(g.t, [&](uint32_t k) {
        const intptr_t c = (base + off[k]) * C + ch;
        float x = 0.0f;
        for (uint32_t i = 0; i < m; ++i) x = rw[i] == 1.0f ? x + widen(s[i][c]) : widen(s[i][c]) * rw[i] + x;
        return x * wt[k];
      });
      *d++ = store<uint8_t>(v * g.scale);
    }
  }
  return d;
}

// The rows of a tile that directTile8u takes (kept out of line, so that the tiles it declines do not set
// up its tables' frame).
template <int C, Sum R>
[[gnu::noinline]] bool directRows8u(const Geometry& g, const typename DirectRows8u<C, R>::Plan& plan) {
  using Rows = DirectRows8u<C, R>;
  const Rows row(g, plan);
  if (!row.ok) return false;
  const ColumnSplit cs(g);
  const uint32_t w = cs.w, v = cs.v, B = cs.B, x0 = cs.x0, xe = cs.xe;
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* s[Rows::kMaxRowTaps];
    float rw[Rows::kMaxRowTaps];
    const uint32_t m = weightedRows(g, y, g.rowW, s, rw);
    uint8_t* d = drow;
    if (g.A < v) d = directPixels<C, R>(g, m, s, rw, x0, v < w ? g.n : xe, -static_cast<intptr_t>(g.A % g.h), d);
    if (v < B) {
      // Pixels and source columns as elements and bytes from here.
      const uint32_t first = (v - g.A) * C, count = (B - v) / g.h * g.n * C, nc = g.n * C;
      uint32_t done = 0;
      // (One channel's periods are their own cycles only with four lanes a register.)
      if ((C == 2 || Rows::PL < 8) && row.perPeriod) {
        // A period at a time: its whole stores, then the store that ends at its last element (its
        // windows lie inside the period's bytes), formed at its table position in a scratch row and
        // moved to its place; by pixels only where the stores stopped.
        constexpr uint32_t kStore = Rows::K * Rows::PL;
        const uint32_t whole = nc / kStore * kStore;
        const size_t bytes = static_cast<size_t>(g.S) * C;
        alignas(16) uint8_t last[Rows::kMaxTables * Rows::PL];
        for (uint32_t q = 0; q < count / nc; ++q) {
          const size_t at = first + static_cast<size_t>(q) * g.h * C;
          uint8_t* e = d + static_cast<size_t>(q) * nc;
          uint32_t j = row.runFrom(g, m, s, rw, at, 0, whole, bytes, e);
          if (j == whole && j < nc &&
              row.runFrom(g, m, s, rw, at, whole, whole + kStore, bytes, last) == whole + kStore) {
            __builtin_memcpy(e + (nc - kStore), last + whole, kStore);
            j = nc;
          }
          // (j is a multiple of a store, so of C.)
          directPixels<C, R>(g, m, s, rw, j / C, g.n, static_cast<intptr_t>(at / C), e + j);
        }
      } else if (!row.run(g, m, s, rw, first, count, d, done)) {
        // The rest of the whole periods by pixels, from the period the stores stopped in.
        const uint32_t p = done / nc;
        uint8_t* e = d + done;
        for (uint32_t q = p; q < count / nc; ++q)
          e = directPixels<C, R>(g, m, s, rw, q == p ? done % nc / C : 0, g.n,
                                 static_cast<intptr_t>(first / C + q * g.h), e);
      }
      d += count;
    }
    if (B < w) directPixels<C, R>(g, m, s, rw, 0, xe, static_cast<intptr_t>(B - g.A), d);
  }
  return true;
}

// The tile straight from the source rows where every destination row has at most kMaxRowTaps source rows
// of weight above 0 (all at least 0) and the column tables fit the byte windows; returns false, having
// done nothing, elsewhere. fixedKernel: whether a fixed-ratio kernel would reduce the columns otherwise.
template <int C, Sum R>
inline bool directTile8u(const Geometry& g, bool fixedKernel) {
  using Rows = DirectRows8u<C, R>;
  typename Rows::Plan plan;
  if (!Rows::plan(g, fixedKernel, plan)) return false;
  if (!plan.perPeriod) {
    // The elements after a row's last whole store cost a whole store more (on copies of the row's end),
    // which the accumulator path's rows in cache do not: taken where a row has none, or where they are
    // at most 1/32 of its stores (rows of 36 to 150 pixels with them measured 0.67-0.98).
    const ColumnSplit cs(g);
    constexpr uint32_t kStore = Rows::K * Rows::PL;
    const uint32_t count = cs.B > cs.v ? (cs.B - cs.v) / g.h * g.n * C : 0;
    if (count % kStore != 0 && count < 32 * kStore) return false;
    // Two channels in rows of fewer than 4 stores lose to the fixed-ratio kernels (3 stores, 4:3 columns
    // of 32-byte registers, measured 0.96 of them with the luma plane; 6 stores 1.03).
    if (C == 2 && count < 4 * kStore) return false;
  }
  for (uint32_t F = 0; F < g.nv; ++F) {
    uint32_t m = 0;
    for (uint32_t k = F * g.tv; k < (F + 1) * g.tv; ++k) {
      if (!(g.rowW[k] >= 0.0f)) return false;
      m += g.rowW[k] != 0.0f ? 1 : 0;
    }
    if (m > Rows::kMaxRowTaps || m == 0) return false;
  }
  return directRows8u<C, R>(g, plan);
}

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
