// 8u four-channel super-sampling tiles whose row and column weights are all small multiples of one power
// of two (3:2, 5:4, 3:1 and the like on either axis), reduced straight from the source rows in integers.
//
// Same bits as the accumulator path: with row weights a_i / 2^u and column weights b_k / 2^v (integers
// a_i, b_k >= 0), every product and sum that path forms is exact in single precision (samples 0 .. 255,
// every value an integer over 2^(u+v) far below 2^24), so a channel's sum before the scale is X / 2^(u+v)
// with X = sum_i a_i sum_k b_k s_ik, whatever the order of the additions, in every rounding mode. X (at
// most 32767, checked from the tables) is formed here in 16-bit lanes, converted exactly, and multiplied
// once by scale / 2^(u+v), an exact change of the scale's exponent, so the one rounded product is the
// path's; the conversion is store()'s.
//
// A destination pixel's column taps are whole 4-byte pixels sharing one weight for the four channels: per
// 16-byte half of a register one byte shuffle of a 4-pixel window of a source row lays each channel's taps
// side by side, and one multiply-add of bytes by the taps' integer weights gives the channel's row value.
#ifndef WYQ_IMAGE_RESIZE_SUPER_DIRECT4_H
#define WYQ_IMAGE_RESIZE_SUPER_DIRECT4_H

#include "image/resize/super.h"
#include "simd/byte_pick.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

// P destination pixels per 16-byte half: 2 for up to two taps a pixel (bytes 2 (2 c + p) + k: pixel p,
// channel c, tap k, so that the 16-bit sums' even and odd lanes, widened apart and packed back, come out
// in pixel order), 1 for three or four (bytes 4 c + k, the two tap pairs added after the rows). The
// registers of a store of four pixels are laid out so that the packs within 128-bit blocks put the pixels
// in order: with two pixels a half, pixels 2 (kk H + h) + p of register kk, half h; with one, pixel h G + kk.
template <uint32_t P>
struct DirectRows8uC4 {
  using BP = simd::Vec<uint8_t, simd::kIntBytes>;
  using SP = simd::Vec<int8_t, simd::kIntBytes>;
  using HP = simd::Vec<int16_t, simd::kIntBytes>;
  using IP = simd::Vec<int32_t, simd::kIntBytes>;
  static constexpr uint32_t kHalves = sizeof(IP) / 16;
  static constexpr uint32_t RP = P * kHalves;  // pixels a register
  static constexpr uint32_t G = 4 / RP;        // registers a 16-byte store of four pixels
  static constexpr uint32_t kOutRegs = 16 / simd::Lanes<IP>::kN;
  static_assert(kOutRegs * kHalves == 4, "int32 registers of a four-pixel store");
  static constexpr uint32_t kMaxTables = 16, kMaxRowTaps = 4;

  // Register r of a cycle holds destination pixels r RP .. r RP + RP - 1 of the cycle's first; its half h
  // reads the 16 bytes of source pixels base[r][h] .. + 3 of the cycle, pick and coef the shuffle and the
  // tap weights of its bytes. reach[q]: source pixels past the cycle's first that store q reads.
  struct Tables {
    alignas(32) int8_t pick[kMaxTables][sizeof(IP)];
    alignas(32) int8_t coef[kMaxTables][sizeof(IP)];
    int32_t base[kMaxTables][kHalves];
    int32_t reach[kMaxTables];
  };
  Tables tab;
  uint32_t tables = 0, cols = 0;
  bool ok = false;

  DirectRows8uC4(const Geometry& g, const int16_t* colCoef) {
    // Registers until the pixels restart a period, n / gcd(n, RP), and their least multiple of G (both
    // powers of two, so each gcd is the lowest set bit, capped).
    const auto gcdPow2 = [](uint32_t x, uint32_t p) { return (x & (0u - x)) < p ? (x & (0u - x)) : p; };
    const uint32_t regs = g.n / gcdPow2(g.n, RP);
    tables = regs / gcdPow2(regs, G) * G;
    if (tables > kMaxTables) return;
    cols = tables * RP / g.n * g.h;
    for (uint32_t r = 0; r < tables; ++r) {
      for (uint32_t hh = 0; hh < kHalves; ++hh) {
        int32_t at[P], lo = 0, hi = -1;
        uint32_t phase[P];
        const uint32_t q = r / G, kk = r % G;
        for (uint32_t p = 0; p < P; ++p) {
          const uint32_t o = 4 * q + (P == 2 ? 2 * (kk * kHalves + hh) + p : hh * G + kk);
          at[p] = static_cast<int32_t>(o / g.n * g.h), phase[p] = o % g.n;
          for (uint32_t k = 0; k < g.t; ++k) {
            if (colCoef[phase[p] * g.t + k] == 0) continue;
            const int32_t c = at[p] + g.colOff[phase[p] * g.t + k];
            lo = hi < 0 || c < lo ? c : lo;
            hi = c > hi ? c : hi;
          }
        }
        if (hi < 0 || hi - lo > 3) return;
        // The window ends at the last pixel it needs where it can, so that no store reads past the
        // columns of its periods.
        const int32_t base = hi - 3 > 0 ? hi - 3 : 0;
        tab.base[r][hh] = base;
        int8_t* pk = tab.pick[r] + 16 * hh;
        int8_t* cf = tab.coef[r] + 16 * hh;
        for (uint32_t i = 0; i < 16; ++i) pk[i] = -128, cf[i] = 0;
        for (uint32_t p = 0; p < P; ++p)
          for (uint32_t k = 0; k < g.t; ++k) {
            const int16_t b = colCoef[phase[p] * g.t + k];
            if (b == 0) continue;
            const int32_t c = at[p] + g.colOff[phase[p] * g.t + k] - base;
            for (uint32_t ch = 0; ch < 4; ++ch) {
              const uint32_t i = P == 2 ? 2 * (2 * ch + p) + k : 4 * ch + k;
              pk[i] = static_cast<int8_t>(4 * c + static_cast<int32_t>(ch));
              cf[i] = static_cast<int8_t>(b);
            }
          }
      }
    }
    for (uint32_t q = 0; q < tables / G; ++q) {
      int32_t most = 0;
      for (uint32_t r = q * G; r < q * G + G; ++r)
        for (uint32_t hh = 0; hh < kHalves; ++hh) most = tab.base[r][hh] + 4 > most ? tab.base[r][hh] + 4 : most;
      tab.reach[q] = most;
    }
    ok = true;
  }

  // Destination pixels [0, n) of a row's whole periods (the cycle at source pixel `at` of the rows s, row
  // weights a), `readable` pixels of each row loadable from s: whole stores of four pixels while their
  // windows stay inside; returns the pixels done, a multiple of 4.
  template <uint32_t M>
  uint32_t vectorRun(const uint8_t* const* s, const int16_t* a, size_t at, uint32_t n, size_t readable, float scale,
                     uint8_t* d) const {
    // The row's tap weights times each source row's weight (at most 127, which directTile8uC4 checks), so
    // that one multiply-add of bytes gives a row's share of the sums.
    alignas(32) int8_t cf[M][kMaxTables][sizeof(IP)];
    for (uint32_t i = 0; i < M; ++i)
      for (uint32_t r = 0; r < tables; ++r)
        for (uint32_t b = 0; b < sizeof(IP); ++b) cf[i][r][b] = static_cast<int8_t>(tab.coef[r][b] * a[i]);
    const auto sc = simd::splat<simd::Vec<float, simd::kIntBytes>>(scale);
    HP evens{}, odds{};
    for (uint32_t i = 0; i < simd::Lanes<HP>::kN; ++i) (i % 2 == 0 ? evens : odds)[i] = 1;
    const HP ones = evens + odds;
    const uint32_t groups = tables / G;
    uint32_t q = 0, o = 0;
    for (; o + 4 <= n && at + static_cast<size_t>(tab.reach[q]) <= readable; o += 4) {
      IP out[kOutRegs];
      for (uint32_t kk = 0; kk < G; ++kk) {
        const uint32_t r = q * G + kk;
        const BP pick = simd::load<BP>(tab.pick[r]);
        HP y{};
        for (uint32_t i = 0; i < M; ++i) {
          const uint8_t* row = s[i] + 4 * at;
          const BP win = simd::loadHalves<BP>(row + 4 * tab.base[r][0], row + 4 * tab.base[r][kHalves - 1]);
          const HP h = simd::mulAddBytes(simd::pickBytes(win, pick), simd::load<SP>(cf[i][r]));
          y = i == 0 ? h : h + y;
        }
        // The channels' sums X in int32 lanes: with two pixels a half the even and the odd 16-bit lanes
        // apart, else each tap pair's sum added to the other's.
        if constexpr (P == 2) {
          out[2 * kk] = simd::toInt32(simd::toFloat(simd::mulAddPairs(y, evens)) * sc);
          out[2 * kk + 1] = simd::toInt32(simd::toFloat(simd::mulAddPairs(y, odds)) * sc);
        } else {
          out[kk] = simd::toInt32(simd::toFloat(simd::mulAddPairs(y, ones)) * sc);
        }
      }
      // Saturating packs within blocks, as store() clamps (the conversions give no NaN here).
      if constexpr (kHalves == 2) {
        const HP z = simd::packSatBlocks<int16_t>(out[0], out[1]);
        const __m256i x = simd::nat(simd::packSat<uint8_t>(z, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * o), _mm256_castsi256_si128(x));
      } else {
        simd::store(d + 4 * o, simd::packSat<uint8_t>(simd::packSatBlocks<int16_t>(out[0], out[1]),
                                                      simd::packSatBlocks<int16_t>(out[2], out[3])));
      }
      if (++q == groups) q = 0, at += cols;
    }
    return o;
  }

  // vectorRun for 3:1 with 32-byte registers, without the tables' per-register windows, and the last one to
  // three pixels of a row too: register A of a store holds pixels 4 j and 4 j + 1, B pixels 4 j + 2 and
  // 4 j + 3 (where the tables pair 4 j with 4 j + 2). Pixel q's 12 bytes start 12 q bytes into the run, so
  // one 32-byte load from 12 q - 4 has pixel q in bytes 4 .. 15 of its low half and pixel q + 1 in bytes
  // 0 .. 11 of its high half. Where that load would start before the tile's first source byte (A of a run
  // from the tile's first column) or end past its last (B of the last store), and for the pixels after the
  // last store, the halves are loaded apart, each window ending with its pixel (or, where that would start
  // before the tile, starting with it). Each half's bytes, coefficients and integer sums are the tables'
  // (tap k of channel c in byte 4 c + k, the fourth byte with coefficient 0), so every pixel gets
  // vectorRun's value. Returns the pixels done: n, or 0 for a run of one pixel at the tile's first column
  // with no byte after its 12, which no 16-byte window fits.
  // (Written on V, 32-byte float lanes, so that the 16-byte builds, which never call it, need not compile it.)
  template <uint32_t M, class V = simd::Vec<float, 32>>
  uint32_t thirdsRun(const uint8_t* const* s, const int16_t* a, size_t at, uint32_t n, size_t readable, float scale,
                     uint8_t* d) const {
    using B32 = simd::Vec<uint8_t, sizeof(V)>;
    using S32 = simd::Vec<int8_t, sizeof(V)>;
    using H32 = simd::Vec<int16_t, sizeof(V)>;
    using I32 = simd::Vec<int32_t, sizeof(V)>;
    // Picks with the pixel at byte 4 lo of the low half and 4 hi of the high half: row 2 lo + hi.
    struct Picks {
      uint8_t b[4][32];
    };
    alignas(32) static constexpr Picks kPicks = [] {
      Picks r{};
      for (uint32_t f = 0; f < 4; ++f)
        for (uint32_t i = 0; i < 32; ++i) {
          const uint32_t c = (i % 16) / 4, k = i % 4, at = 4 * (i < 16 ? f / 2 : f % 2);
          r.b[f][i] = k == 3 ? 0x80 : static_cast<uint8_t>(at + 4 * k + c);
        }
      return r;
    }();
    // Each channel's four bytes: the three taps' coefficients times the row's weight, then 0.
    S32 cf[M];
    for (uint32_t i = 0; i < M; ++i) {
      uint32_t w = 0;
      for (uint32_t k = 0; k < 3; ++k) w |= static_cast<uint32_t>(static_cast<uint8_t>(tab.coef[0][k] * a[i])) << (8 * k);
      cf[i] = simd::as<S32>(simd::splat<I32>(static_cast<int32_t>(w)));
    }
    const uint8_t* row[M];
    for (uint32_t i = 0; i < M; ++i) row[i] = s[i] + 4 * at;
    const V sc = simd::splat<V>(scale);
    const H32 ones = simd::splat<H32>(1);
    alignas(32) static constexpr int32_t kOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    const auto order = simd::nat(simd::load<I32>(kOrder));
    // The sums of the register whose halves load from bytes lo and hi of the rows (relative to the run's
    // first), with picks f.
    const auto sums = [&](intptr_t lo, intptr_t hi, uint32_t f) {
      const B32 pick = simd::load<B32>(kPicks.b[f]);
      H32 y{};
      for (uint32_t i = 0; i < M; ++i) {
        const B32 win = hi == lo + 16 ? simd::load<B32>(row[i] + lo) : simd::loadHalves<B32>(row[i] + lo, row[i] + hi);
        const H32 h = simd::mulAddBytes(simd::pickBytes(win, pick), cf[i]);
        y = i == 0 ? h : h + y;
      }
      return simd::toInt32(simd::toFloat(simd::mulAddPairs(y, ones)) * sc);
    };
    // Four pixels in order (the packs within blocks give A's low, B's low, A's high, B's high).
    const auto packed = [&](I32 x0, I32 x1) {
      const __m256i z = _mm256_packs_epi32(simd::nat(x0), simd::nat(x1));
      return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(z, z), order));
    };
    const auto store = [&](uint32_t o, I32 x0, I32 x1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * o), packed(x0, x1));
    };
    // Loadable bytes from the run's first, and before it (the tile's columns left of the run).
    const intptr_t bytes = static_cast<intptr_t>(4 * (readable - at)), before = static_cast<intptr_t>(4 * at);
    uint32_t o = 0;
    intptr_t e = 0;
    if (n >= 4 && at == 0) {
      store(0, sums(0, 12, 0), 52 <= bytes ? sums(20, 36, 2) : sums(20, 32, 3));
      o = 4, e = 48;
    }
    for (; o + 4 <= n && e + 52 <= bytes; o += 4, e += 48) store(o, sums(e - 4, e + 12, 2), sums(e + 20, e + 36, 2));
    if (o + 4 <= n) store(o, sums(e - 4, e + 12, 2), sums(e + 20, e + 32, 3)), o += 4, e += 48;
    if (o < n) {
      // Slot j (A's halves, then B's) takes pixel o + j, the last one where j is past it; its window
      // ends with the pixel where the tile has the 4 bytes before it, else starts with it.
      const uint32_t r = n - o;
      intptr_t w[4];
      uint32_t f[2] = {0, 0};
      for (uint32_t j = 0; j < 4; ++j) {
        const intptr_t p = e + 12 * static_cast<intptr_t>(j < r ? j : r - 1);
        const bool ends = p + before >= 4;
        if (!ends && p + 16 > bytes) return o;
        w[j] = ends ? p - 4 : p;
        f[j / 2] |= (ends ? 1u : 0u) << (j % 2 == 0 ? 1 : 0);
      }
      alignas(16) uint8_t last[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(last), packed(sums(w[0], w[1], f[0]), sums(w[2], w[3], f[1])));
      __builtin_memcpy(d + 4 * o, last, 4 * r);
      o = n;
    }
    return o;
  }

  uint32_t thirdsFrom(uint32_t m, const uint8_t* const* s, const int16_t* a, size_t at, uint32_t n, size_t readable,
                      float scale, uint8_t* d) const {
    switch (m) {
      case 1: return thirdsRun<1>(s, a, at, n, readable, scale, d);
      case 2: return thirdsRun<2>(s, a, at, n, readable, scale, d);
      case 3: return thirdsRun<3>(s, a, at, n, readable, scale, d);
      default: return thirdsRun<4>(s, a, at, n, readable, scale, d);
    }
  }

  uint32_t runFrom(uint32_t m, const uint8_t* const* s, const int16_t* a, size_t at, uint32_t n, size_t readable,
                   float scale, uint8_t* d) const {
    switch (m) {
      case 1: return vectorRun<1>(s, a, at, n, readable, scale, d);
      case 2: return vectorRun<2>(s, a, at, n, readable, scale, d);
      case 3: return vectorRun<3>(s, a, at, n, readable, scale, d);
      default: return vectorRun<4>(s, a, at, n, readable, scale, d);
    }
  }
};

// Destination pixels j0 .. j1 - 1 of the period whose first column is `base` (relative to the tile's first
// source column), the same integers and the same scaled conversion pixel by pixel.
inline uint8_t* directPixels8uC4(const Geometry& g, uint32_t m, const uint8_t* const* s, const int16_t* a,
                                 const int16_t* b, uint32_t j0, uint32_t j1, intptr_t base, float scale, uint8_t* d) {
  for (uint32_t j = j0; j < j1; ++j, d += 4) {
    for (uint32_t ch = 0; ch < 4; ++ch) {
      int32_t x = 0;
      for (uint32_t i = 0; i < m; ++i) {
        int32_t r = 0;
        for (uint32_t k = 0; k < g.t; ++k) r += b[j * g.t + k] * s[i][4 * (base + g.colOff[j * g.t + k]) + ch];
        x += a[i] * r;
      }
      d[ch] = store<uint8_t>(static_cast<float>(x) * scale);
    }
  }
  return d;
}

// Weights w[0 .. count) as integers over one power of two 2^e, e at most kMaxShift: false where some weight
// is below 0 or not such a multiple.
inline bool dyadicWeights(const float* w, uint32_t count, int16_t* c, uint32_t& e) {
  constexpr uint32_t kMaxShift = 4;
  constexpr float kUnit = static_cast<float>(1u << kMaxShift);
  // As multiples of 2^-kMaxShift first (one pass, which is all that a declined tile costs), then over
  // the smallest power of two that holds them all.
  uint32_t any = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const float x = w[i] * kUnit;
    if (!(w[i] >= 0.0f && x <= 127.0f * kUnit) || x != static_cast<float>(static_cast<int32_t>(x))) return false;
    c[i] = static_cast<int16_t>(x);
    any |= static_cast<uint32_t>(c[i]);
  }
  e = kMaxShift;
  for (; e > 0 && (any & 1u) == 0; --e, any >>= 1)
    for (uint32_t i = 0; i < count; ++i) c[i] = static_cast<int16_t>(c[i] / 2);
  for (uint32_t i = 0; i < count; ++i)
    if (c[i] > 127) return false;
  return true;
}

// Thirds: the whole periods by thirdsRun (3:1 columns, 32-byte registers), else by the tables' vectorRun.
template <uint32_t P, bool Thirds = false>
[[gnu::noinline]] inline bool directRows8uC4(const Geometry& g, const int16_t* rowCoef, const int16_t* colCoef,
                                             float scale) {
  const DirectRows8uC4<P> row(g, colCoef);
  if (!row.ok) return false;
  const ColumnSplit cs(g);
  const uint32_t w = cs.w, v = cs.v, B = cs.B, x0 = cs.x0, xe = cs.xe;
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* s[DirectRows8uC4<P>::kMaxRowTaps];
    int16_t a[DirectRows8uC4<P>::kMaxRowTaps];
    const uint32_t m = weightedRows(g, y, rowCoef, s, a);
    uint8_t* d = drow;
    if (g.A < v)
      d = directPixels8uC4(g, m, s, a, colCoef, x0, v < w ? g.n : xe, -static_cast<intptr_t>(g.A % g.h), scale, d);
    if (v < B) {
      const uint32_t first = v - g.A, count = (B - v) / g.h * g.n;
      uint32_t done;
      if constexpr (Thirds)
        done = row.thirdsFrom(m, s, a, first, count, g.S, scale, d);
      else
        done = row.runFrom(m, s, a, first, count, g.S, scale, d);
      // The rest of the whole periods by pixels, from the period the stores stopped in.
      const uint32_t p = done / g.n;
      uint8_t* e = d + 4 * static_cast<size_t>(done);
      for (uint32_t q = p; q < count / g.n; ++q)
        e = directPixels8uC4(g, m, s, a, colCoef, q == p ? done % g.n : 0, g.n,
                             static_cast<intptr_t>(first + q * g.h), scale, e);
      d += 4 * static_cast<size_t>(count);
    }
    if (B < w) directPixels8uC4(g, m, s, a, colCoef, 0, xe, static_cast<intptr_t>(B - g.A), scale, d);
  }
  return true;
}

// The tile straight from the source rows where both axes' weights are small multiples of one power of two,
// every destination row has one to kMaxRowTaps source rows of weight above 0, a pixel has two to four
// column taps (not 2:1, whose pairs keep their own path) and every channel's integer sum stays within
// 16-bit lanes; returns false, having done nothing, elsewhere.
[[gnu::noinline]] inline bool directTile8uC4(const Geometry& g) {
  constexpr uint32_t kMaxTaps = 4, kMaxPeriod = 16;
  if (g.t < 2 || g.t > kMaxTaps || (g.h == 2 && g.n == 1) || g.n > kMaxPeriod || g.nv > kMaxPeriod ||
      g.tv > kMaxTaps)
    return false;
  int16_t rowCoef[kMaxPeriod * kMaxTaps], colCoef[kMaxPeriod * kMaxTaps];
  uint32_t u = 0, e = 0;
  if (!dyadicWeights(g.rowW, g.nv * g.tv, rowCoef, u) || !dyadicWeights(g.colW, g.n * g.t, colCoef, e)) return false;
  int32_t rowSum = 0, colSum = 0;
  for (uint32_t F = 0; F < g.nv; ++F) {
    int32_t sum = 0;
    uint32_t m = 0;
    for (uint32_t k = F * g.tv; k < (F + 1) * g.tv; ++k) sum += rowCoef[k], m += rowCoef[k] != 0 ? 1 : 0;
    if (m == 0 || m > DirectRows8uC4<1>::kMaxRowTaps) return false;
    rowSum = sum > rowSum ? sum : rowSum;
  }
  for (uint32_t j = 0; j < g.n; ++j) {
    int32_t sum = 0;
    for (uint32_t k = 0; k < g.t; ++k) sum += colCoef[j * g.t + k];
    colSum = sum > colSum ? sum : colSum;
  }
  int32_t rowMost = 0, colMost = 0;
  for (uint32_t k = 0; k < g.nv * g.tv; ++k) rowMost = rowCoef[k] > rowMost ? rowCoef[k] : rowMost;
  for (uint32_t k = 0; k < g.n * g.t; ++k) colMost = colCoef[k] > colMost ? colCoef[k] : colMost;
  // The channels' sums within 16-bit lanes, the products of the two weights within signed bytes.
  if (255 * rowSum * colSum > 32767 || rowMost * colMost > 127) return false;
  const float scale = g.scale / static_cast<float>(1u << (u + e));
  if (g.t <= 2) return directRows8uC4<2>(g, rowCoef, colCoef, scale);
  // 3:1 columns reading source pixels 0, 1 and 2 of their period, with 32-byte registers: thirdsRun (its own
  // instance, so that the other ratios' rows compile as they did).
  if constexpr (DirectRows8uC4<1>::kHalves == 2) {
    if (g.n == 1 && g.h == 3 && g.t == 3 && g.colOff[0] == 0 && g.colOff[1] == 1 && g.colOff[2] == 2)
      return directRows8uC4<1, true>(g, rowCoef, colCoef, scale);
  }
  return directRows8uC4<1>(g, rowCoef, colCoef, scale);
}

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
