// 8u super-sampling tiles of 4:3 columns (weights in thirds, so not the integer tiles' case) formed straight
// from the source rows in floats: four channels, and one channel or the two interleaved ones of the 4:2:0
// chroma planes.
//
// Same bits as the accumulator path, in every rounding mode: a source element's row sum takes the vertical
// pass's operations in its order (a weight of 1 multiplies exactly, and the additions commute), and a
// pixel's column products are added as the row kernels add them. Both sums start from 0 there; every
// sample, weight and product is +0 or more (never -0 or NaN), so adding +0 first changes nothing and the
// sums here start from their first term. Then the one product by the scale and store()'s conversion.
//
// Four channels, with 32-byte integer registers two periods at a time: eight source pixels, two a
// register, give six destination pixels, two a register, whose taps' pixels one lane permutation of
// 128-bit halves lines up. With 16-byte ones one pixel a register, two periods a step, so no lane moves at
// all.
//
// One or two channels as phase planes: a register of phase q holds source pixel q of neighbouring periods
// (both channels of a period side by side), picked from a row's bytes by one byte shuffle, so that each
// source element's row sum is formed once; destination phase j is then planes j and j + 1 weighted, and
// one byte shuffle puts the three phases' bytes back in pixel order.
#ifndef WYQ_IMAGE_RESIZE_SUPER_FUSED4_H
#define WYQ_IMAGE_RESIZE_SUPER_FUSED4_H

#include "image/resize/super.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {

// What every form shares: the column weights, the scale and the pixels at either end of a row (C channels).
template <int C>
struct Fused4x3Pixels8u {
  static constexpr uint32_t kMaxRowTaps = 4;
  // The column taps of 4:3 that the forms assume: pixel j reads source pixels j and j + 1 of its period.
  static constexpr int32_t kOff[6] = {0, 1, 1, 2, 2, 3};

  float colW[6];
  float scale;

  explicit Fused4x3Pixels8u(const Geometry& g) : scale(g.scale) {
    for (int k = 0; k < 6; ++k) colW[k] = g.colW[k];
  }

  // Destination pixel X of the tile (phase j of its period) by the same operations one element at a time.
  template <uint32_t M>
  WYQ_SIMD_INLINE void pixel(const uint8_t* const* s, const float* rw, intptr_t col, uint32_t j, uint8_t* d) const {
    for (int ch = 0; ch < C; ++ch) {
      float p[2];
      for (int k = 0; k < 2; ++k) {
        const intptr_t b = (col + kOff[j * 2 + k]) * C + ch;
        float x = widen(s[0][b]) * rw[0];
        for (uint32_t i = 1; i < M; ++i) x = widen(s[i][b]) * rw[i] + x;
        p[k] = x * colW[j * 2 + k];
      }
      d[ch] = store<uint8_t>((p[0] + p[1]) * scale);
    }
  }

  // The source pixels of one register (one or two) from byte b of the tile's rows: their row sums. A row
  // whose weight is 1 (bit i of Unit) adds its samples unmultiplied, as the vertical pass does (a product
  // by 1 is exact, so the sums are the same either way).
  template <uint32_t M, uint32_t Unit, class V>
  static WYQ_SIMD_INLINE V rowSums(const uint8_t* const* s, const V* rw, intptr_t b) {
    using I = simd::Vec<int32_t, sizeof(V)>;
    const auto row = [&](uint32_t i) {
      const V v = simd::toFloat(simd::loadWiden<I, uint8_t>(s[i] + b));
      return ((Unit >> i) & 1) != 0 ? v : v * rw[i];
    };
    V x = row(0);
    for (uint32_t i = 1; i < M; ++i) x = row(i) + x;
    return x;
  }
};

// The 32-byte form.
struct Fused4x3Rows8uC4 {
  using V8 = simd::Vec<float, 32>;
  using I8 = simd::Vec<int32_t, 32>;

  // Destination pixel pair r of two periods (pixels 2 r and 2 r + 1), tap k: its weights, the first
  // pixel's in the low half.
  V8 w[3][2];
  Fused4x3Pixels8u<4> ends;

  explicit Fused4x3Rows8uC4(const Geometry& g) : ends(g) {
    alignas(32) float lanes[8];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 2; ++k) {
        for (int half = 0; half < 2; ++half)
          for (int c = 0; c < 4; ++c) lanes[4 * half + c] = ends.colW[((2 * r + half) % 3) * 2 + k];
        w[r][k] = simd::load<V8>(lanes);
      }
  }

  // Destination pixels X0 .. X0 + W - 1 of one row from its M weighted source rows (each at the tile's
  // first source column A).
  template <uint32_t M, uint32_t Unit>
  void row(const uint8_t* const* s, const float* rw, uint32_t X0, uint32_t W, uint32_t A, uint8_t* d) const {
    V8 rv[M];
    for (uint32_t i = 0; i < M; ++i) rv[i] = simd::splat<V8>(rw[i]);
    const V8 sc = simd::splat<V8>(ends.scale);
    uint32_t X = X0;
    const uint32_t end = X0 + W;
    const auto colOf = [&](uint32_t x) { return static_cast<intptr_t>(x / 3) * 4 - static_cast<intptr_t>(A); };
    for (; X < end && X % 3 != 0; ++X, d += 4) ends.pixel<M>(s, rw, colOf(X), X % 3, d);
    for (; X + 6 <= end; X += 6, d += 24) {
      const intptr_t b = colOf(X) * 4;
      const V8 p01 = Fused4x3Pixels8u<4>::rowSums<M, Unit>(s, rv, b);
      const V8 p23 = Fused4x3Pixels8u<4>::rowSums<M, Unit>(s, rv, b + 8);
      const V8 p45 = Fused4x3Pixels8u<4>::rowSums<M, Unit>(s, rv, b + 16);
      const V8 p67 = Fused4x3Pixels8u<4>::rowSums<M, Unit>(s, rv, b + 24);
      const V8 p12 = simd::fromNat<V8>(_mm256_permute2f128_ps(simd::nat(p01), simd::nat(p23), 0x21));
      const V8 p24 = simd::fromNat<V8>(_mm256_permute2f128_ps(simd::nat(p23), simd::nat(p45), 0x20));
      const V8 p35 = simd::fromNat<V8>(_mm256_permute2f128_ps(simd::nat(p23), simd::nat(p45), 0x31));
      const V8 p56 = simd::fromNat<V8>(_mm256_permute2f128_ps(simd::nat(p45), simd::nat(p67), 0x21));
      simd::Pack<I8, 2> x;
      x.v[0] = simd::toInt32((p01 * w[0][0] + p12 * w[0][1]) * sc);
      x.v[1] = simd::toInt32((p24 * w[1][0] + p35 * w[1][1]) * sc);
      simd::storeNarrowSat<uint8_t>(d, x);
      simd::Pack<I8, 1> y;
      y.v[0] = simd::toInt32((p56 * w[2][0] + p67 * w[2][1]) * sc);
      simd::storeNarrowSat<uint8_t>(d + 16, y);
    }
    for (; X < end; ++X, d += 4) ends.pixel<M>(s, rw, colOf(X), X % 3, d);
  }
};

// The 16-byte form: one pixel (its four channels) a register.
struct Fused4x3Rows8uC4x16 : Fused4x3Pixels8u<4> {
  using V4 = simd::Vec<float, 16>;
  using I4 = simd::Vec<int32_t, 16>;

  // Period pixel j, tap k: its weight in every lane.
  V4 w[3][2];

  explicit Fused4x3Rows8uC4x16(const Geometry& g) : Fused4x3Pixels8u<4>(g) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 2; ++k) w[j][k] = simd::splat<V4>(colW[j * 2 + k]);
  }

  template <uint32_t M, uint32_t Unit>
  void row(const uint8_t* const* s, const float* rw, uint32_t X0, uint32_t W, uint32_t A, uint8_t* d) const {
    V4 rv[M];
    for (uint32_t i = 0; i < M; ++i) rv[i] = simd::splat<V4>(rw[i]);
    const V4 sc = simd::splat<V4>(scale);
    uint32_t X = X0;
    const uint32_t end = X0 + W;
    const auto colOf = [&](uint32_t x) { return static_cast<intptr_t>(x / 3) * 4 - static_cast<intptr_t>(A); };
    for (; X < end && X % 3 != 0; ++X, d += 4) pixel<M>(s, rw, colOf(X), X % 3, d);
    for (; X + 6 <= end; X += 6, d += 24) {
      const intptr_t b = colOf(X) * 4;
      V4 p[8];
      for (int q = 0; q < 8; ++q) p[q] = rowSums<M, Unit>(s, rv, b + 4 * q);
      I4 x[6];
      for (int r = 0; r < 6; ++r) {
        const int q = r / 3 * 4 + r % 3;
        x[r] = simd::toInt32((p[q] * w[r % 3][0] + p[q + 1] * w[r % 3][1]) * sc);
      }
      const auto lo = simd::packSat<int16_t>(x[0], x[1]), hi = simd::packSat<int16_t>(x[2], x[3]);
      simd::store(d, simd::packSat<uint8_t>(lo, hi));
      const auto last = simd::packSat<int16_t>(x[4], x[5]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), simd::nat(simd::packSat<uint8_t>(last, last)));
    }
    for (; X < end; ++X, d += 4) pixel<M>(s, rw, colOf(X), X % 3, d);
  }
};

// The one- and two-channel form. A step is one register of source bytes (32 with 32-byte integer
// registers, then 16 for what is left): 16 / (4 C) periods a 16-byte half, which give the first 12 bytes
// of that half of the destination register.
template <int C>
struct Fused4x3Planes8u : Fused4x3Pixels8u<C> {
  static_assert(C == 1 || C == 2, "one or two channels");
  using Base = Fused4x3Pixels8u<C>;
  using Base::colW;
  using Base::scale;

  // Byte shuffles: plane q takes into 32-bit lane m of a half source byte (m / C) 4 C + q C + m % C (pixel
  // q, channel m % C of the half's period m / C); the destination's byte e of a half, of period
  // e / (3 C), phase (e mod 3 C) / C and channel e mod C, is byte 4 phase + lane of the three planes packed
  // one after the other.
  struct Shuffles {
    uint8_t pick[4][16];
    uint8_t order[16];
  };
  static constexpr Shuffles shuffles() {
    Shuffles t{};
    for (int q = 0; q < 4; ++q)
      for (int b = 0; b < 16; ++b) {
        const int m = b / 4;
        t.pick[q][b] = b % 4 == 0 ? static_cast<uint8_t>(m / C * 4 * C + q * C + m % C) : 0x80;
      }
    for (int e = 0; e < 16; ++e) {
      const int r = e % (3 * C);
      t.order[e] = e < 12 ? static_cast<uint8_t>(4 * (r / C) + e / (3 * C) * C + r % C) : 0x80;
    }
    return t;
  }
  static constexpr Shuffles kShuffles = shuffles();

  using V4 = simd::Vec<float, 16>;
  using V8 = simd::Vec<float, simd::kIntBytes>;
  // The column weights and the scale in every lane, at both widths.
  V4 cw4[6], sc4;
  V8 cw8[6], sc8;

  explicit Fused4x3Planes8u(const Geometry& g) : Base(g) {
    for (int k = 0; k < 6; ++k) cw4[k] = simd::splat<V4>(colW[k]), cw8[k] = simd::splat<V8>(colW[k]);
    sc4 = simd::splat<V4>(scale), sc8 = simd::splat<V8>(scale);
  }

  // The row sums of one step's source elements as four phase planes, from byte b of the M rows s (weights
  // rv, unmultiplied for the rows of Unit).
  template <uint32_t M, uint32_t Unit, class VF>
  static WYQ_SIMD_INLINE void planes(const uint8_t* const* s, const VF* rv, intptr_t b, VF (&r)[4]) {
    using IV = simd::Vec<int32_t, sizeof(VF)>;
    for (uint32_t i = 0; i < M; ++i) {
      const IV win = simd::load<IV>(s[i] + b);
      for (int q = 0; q < 4; ++q) {
        const VF f = simd::toFloat(simd::shuffleBytes(win, kShuffles.pick[q]));
        const VF x = ((Unit >> i) & 1) != 0 ? f : f * rv[i];
        r[q] = i == 0 ? x : x + r[q];
      }
    }
  }

  // The destination bytes of one step from its planes (the column products of weight 1, at either end of
  // the period, unmultiplied): the first 12 of each 16-byte half.
  template <class VF>
  static WYQ_SIMD_INLINE simd::Vec<int32_t, sizeof(VF)> bytes(const VF (&r)[4], const VF* cw, VF sc) {
    using IV = simd::Vec<int32_t, sizeof(VF)>;
    IV o[3];
    for (int j = 0; j < 3; ++j) {
      const VF p0 = j == 0 ? r[0] : r[j] * cw[2 * j];
      const VF p1 = j == 2 ? r[3] : r[j + 1] * cw[2 * j + 1];
      o[j] = simd::toInt32((p0 + p1) * sc);
    }
    const auto lo = simd::packSatBlocks<int16_t>(o[0], o[1]), hi = simd::packSatBlocks<int16_t>(o[2], o[2]);
    return simd::as<IV>(simd::shuffleBytes(simd::packSatBlocks<uint8_t>(lo, hi), kShuffles.order));
  }

  // Stores a step's destination bytes at d (whole 16-byte halves where `room`, the destination bytes from
  // d, lets their 4 spare bytes fall on pixels that a later step or pixel writes).
  static WYQ_SIMD_INLINE void put(simd::Vec<int32_t, 16> v, uint8_t* d, uint32_t room) {
    const __m128i x = simd::nat(v);
    if (room >= 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
      const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
      __builtin_memcpy(d + 8, &last, 4);
    }
  }
#if defined(__AVX2__)
  static WYQ_SIMD_INLINE void put(simd::Vec<int32_t, 32> v, uint8_t* d, uint32_t room) {
    const __m256i x = simd::nat(v);
    if (room >= 28) {
      // The second half's 12 bytes over the first's 4 spare ones.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm256_extracti128_si256(x, 1));
    } else {
      const __m256i c = _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(c));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(c, 1));
    }
  }
#endif

  // The whole steps of V-sized registers from pixel X (a period's first) while they fit before `end`, from
  // the rows p at X's first source byte: each step's planes formed while the one before is finished, so
  // that the two chains overlap. Advances X, d and p.
  template <uint32_t M, uint32_t Unit, class VF>
  static WYQ_SIMD_INLINE void steps(const uint8_t** p, const VF* rv, const VF* cw, VF sc, uint32_t& X, uint32_t end,
                                    uint8_t*& d) {
    constexpr uint32_t kBytes = sizeof(VF), kPixels = 3 * kBytes / (4 * C);
    if (X + kPixels > end) return;
    VF r[4];
    planes<M, Unit>(p, rv, 0, r);
    for (;;) {
      const bool more = X + 2 * kPixels <= end;
      VF rn[4];
      if (more) planes<M, Unit>(p, rv, kBytes, rn);
      put(bytes(r, cw, sc), d, (end - X) * C);
      X += kPixels, d += 3 * kBytes / 4;
      for (uint32_t i = 0; i < M; ++i) p[i] += kBytes;
      if (!more) return;
      for (int q = 0; q < 4; ++q) r[q] = rn[q];
    }
  }

  template <uint32_t M, uint32_t Unit>
  void row(const uint8_t* const* s, const float* rw, uint32_t X0, uint32_t W, uint32_t A, uint8_t* d) const {
    uint32_t X = X0;
    const uint32_t end = X0 + W;
    const auto colOf = [&](uint32_t x) { return static_cast<intptr_t>(x / 3) * 4 - static_cast<intptr_t>(A); };
    for (; X < end && X % 3 != 0; ++X, d += C) this->template pixel<M>(s, rw, colOf(X), X % 3, d);
    // The rows from the first whole period on, in locals (the stores through d may alias the caller's
    // array, which would reload them every step).
    const uint8_t* p[M];
    for (uint32_t i = 0; i < M; ++i) p[i] = s[i] + colOf(X) * C;
    if constexpr (simd::kIntBytes == 32) {
      V8 rv[M];
      for (uint32_t i = 0; i < M; ++i) rv[i] = simd::splat<V8>(rw[i]);
      steps<M, Unit>(p, rv, cw8, sc8, X, end, d);
    }
    V4 rv[M];
    for (uint32_t i = 0; i < M; ++i) rv[i] = simd::splat<V4>(rw[i]);
    steps<M, Unit>(p, rv, cw4, sc4, X, end, d);
    for (; X < end; ++X, d += C) this->template pixel<M>(s, rw, colOf(X), X % 3, d);
  }
};

// One row by Rows with M weighted source rows: unmultiplied where the first or the last has weight 1.
template <uint32_t M, class Rows>
WYQ_SIMD_INLINE void fusedRow4x3_8u(const Rows& rows, const Geometry& g, const uint8_t* const* s, const float* rw,
                                    uint8_t* drow) {
  if (rw[0] == 1.0f) rows.template row<M, 1>(s, rw, g.X0, g.W, g.A, drow);
  else if (M > 1 && rw[M - 1] == 1.0f) rows.template row<M, 1u << (M - 1)>(s, rw, g.X0, g.W, g.A, drow);
  else rows.template row<M, 0>(s, rw, g.X0, g.W, g.A, drow);
}

// Every row of the tile by Rows.
template <class Rows>
WYQ_SIMD_INLINE void fusedRows4x3_8u(const Geometry& g) {
  const Rows rows(g);
  uint8_t* drow = g.dst;
  for (uint32_t y = g.Y0; y < g.Y0 + g.H; ++y, drow += g.dstStep) {
    const uint8_t* s[8];
    float rw[8];
    const uint32_t m = weightedRows(g, y, g.rowW, s, rw);
    switch (m) {
      case 1: fusedRow4x3_8u<1>(rows, g, s, rw, drow); break;
      case 2: fusedRow4x3_8u<2>(rows, g, s, rw, drow); break;
      case 3: fusedRow4x3_8u<3>(rows, g, s, rw, drow); break;
      default: fusedRow4x3_8u<4>(rows, g, s, rw, drow); break;
    }
  }
}

// One channel, the three destination rows of a whole vertical 4:3 period at once, from its four source
// rows. The area tables give both axes the weights (1, a), (b, b'), (a', 1) with b = 2 a and b' = 2 a'
// (thirds: a = a' = float(1/3), b = float(2/3), which is twice it); where they have that form (tested per
// tile), a product by b is twice the product by a, exactly (a power of two scales a float without
// rounding in every rounding mode, and these sums never come near overflow or the subnormals). So each
// inner source row is converted and multiplied by its third once for the two destination rows that read
// it, and each inner plane by its column third once for the two destination phases that read it:
//   the middle row's sum s1 b + s2 b' = 2 (s1 a + s2 a'), its factor 2 carried into that row's scale;
//   the middle phase's r1 b + r2 b' = 2 (r1 a + r2 a'), its factor 2 likewise;
// and the additions, which commute, take the same operands as the row form's. The bytes are the row
// form's (and so the accumulator path's) in every rounding mode. A source register's 32-bit lane is one
// period's four bytes: phase 0 is its low byte, masked; phases 1 .. 3 are byte shuffles, which run beside
// the float work (taken by shifts, they shared its ports and measured 0.74-0.94 of this).
struct Fused4x3Period8u : Fused4x3Planes8u<1> {
  using Base = Fused4x3Planes8u<1>;

  // Row thirds a (row 0's second weight) and a' (row 2's first), column thirds, and the scales of the
  // outer and middle phases of the outer and middle rows (the scale times 1, 2 and 4).
  template <class VF>
  struct Lanes {
    VF ra, rb, ca, cb, s1, s2, s4;
  };
  Lanes<V4> l4;
  Lanes<V8> l8;

  template <class VF>
  static Lanes<VF> lanes(const Geometry& g) {
    return {simd::splat<VF>(g.rowW[1]), simd::splat<VF>(g.rowW[4]), simd::splat<VF>(g.colW[1]),
            simd::splat<VF>(g.colW[4]), simd::splat<VF>(g.scale), simd::splat<VF>(g.scale * 2.0f),
            simd::splat<VF>(g.scale * 4.0f)};
  }
  // The rows' weights for the pixels at either end: (1, a), (b, b'), (a', 1).
  float rowWt[3][2];

  explicit Fused4x3Period8u(const Geometry& g)
      : Base(g), l4(lanes<V4>(g)), l8(lanes<V8>(g)),
        rowWt{{1.0f, g.rowW[1]}, {g.rowW[2], g.rowW[3]}, {g.rowW[4], 1.0f}} {}

  // Whether the tile's tables have that form (the plane form's test passed): 4:3 rows of taps (0, 1),
  // (1, 2), (2, 3), and both axes' thirds.
  static bool fits(const Geometry& g) {
    const auto thirds = [](const float* w) {
      return w[0] == 1.0f && w[5] == 1.0f && w[1] > 0.0f && w[4] > 0.0f && w[2] == 2.0f * w[1] &&
             w[3] == 2.0f * w[4];
    };
    if (g.hv != 4 || g.nv != 3 || g.tv != 2 || !thirds(g.rowW) || !thirds(g.colW)) return false;
    for (int k = 0; k < 6; ++k)
      if (g.rowOff[k] != kOff[k]) return false;
    return true;
  }

  // One step of VF-sized registers: source byte b of the four rows p to the three rows d at byte e. The
  // phase planes are formed in phase order and each destination phase is converted as soon as its two
  // planes exist (phase j reads planes j and j + 1), so that at most two phases' planes of the three rows
  // are alive at once. (With all twelve planes formed first, the 32-byte form spilled and reloaded about
  // a dozen registers a step, and measured 0.89-0.91 of this.) Every operation keeps its operands.
  template <class VF>
  static WYQ_SIMD_INLINE void step(const uint8_t* const* p, intptr_t b, uint8_t* const* d, intptr_t e, uint32_t room,
                                   const Lanes<VF>& l) {
    using UV = simd::Vec<uint32_t, sizeof(VF)>;
    using IV = simd::Vec<int32_t, sizeof(VF)>;
    UV w[4];
    for (int i = 0; i < 4; ++i) w[i] = simd::load<UV>(p[i] + b);
    // Phase q's row sums of the three destination rows: s0 + s1 a, s1 a + s2 a', s2 a' + s3 (the middle
    // row's factor 2 in its scales).
    const auto planes = [&](int q, VF (&r)[3]) {
      const auto f = [&](int i) {
        const IV x = q == 0 ? simd::as<IV>(w[i] & 0xFFu)
                            : simd::as<IV>(simd::shuffleBytes(simd::as<IV>(w[i]), kShuffles.pick[q]));
        return simd::toFloat(x);
      };
      const VF a1 = f(1) * l.ra, a2 = f(2) * l.rb;
      r[0] = a1 + f(0);
      r[1] = a1 + a2;
      r[2] = f(3) + a2;
    };
    // Scales of the outer and the middle destination phase of row k.
    const VF outer[3] = {l.s1, l.s2, l.s1}, middle[3] = {l.s2, l.s4, l.s2};
    VF r0[3], r1[3], t1[3], t2[3];
    IV o0[3], o1[3];
    planes(0, r0);
    planes(1, r1);
    for (int k = 0; k < 3; ++k) {
      t1[k] = r1[k] * l.ca;
      o0[k] = simd::toInt32((r0[k] + t1[k]) * outer[k]);
    }
    VF r2[3];
    planes(2, r2);
    for (int k = 0; k < 3; ++k) {
      t2[k] = r2[k] * l.cb;
      o1[k] = simd::toInt32((t1[k] + t2[k]) * middle[k]);
    }
    VF r3[3];
    planes(3, r3);
    for (int k = 0; k < 3; ++k) {
      const IV o2 = simd::toInt32((t2[k] + r3[k]) * outer[k]);
      const auto lo = simd::packSatBlocks<int16_t>(o0[k], o1[k]), hi = simd::packSatBlocks<int16_t>(o2, o2);
      put(simd::as<IV>(simd::shuffleBytes(simd::packSatBlocks<uint8_t>(lo, hi), kShuffles.order)), d[k] + e, room);
    }
  }

  // The three rows: the period's four source rows from `src` (a row every srcStep bytes, each at the
  // tile's first source column), the destination rows from `dst` (every dstStep bytes, at pixel X0).
  // (Passed as bases and steps: an array of the rows just stored by the caller and read back as one
  // vector stalled on the store forwarding, a tenth of a 64 x 64 call.)
  void rows(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, uint32_t X0, uint32_t W,
            uint32_t A) const {
    const uint8_t* const s[4] = {src, src + srcStep, src + 2 * srcStep, src + 3 * srcStep};
    uint8_t* const d[3] = {dst, dst + dstStep, dst + 2 * dstStep};
    uint32_t X = X0;
    const uint32_t end = X0 + W;
    const auto colOf = [&](uint32_t x) { return static_cast<intptr_t>(x / 3) * 4 - static_cast<intptr_t>(A); };
    const auto ends = [&](uint32_t x) {
      for (int r = 0; r < 3; ++r) this->template pixel<2>(s + r, rowWt[r], colOf(x), x % 3, d[r] + (x - X0));
    };
    for (; X < end && X % 3 != 0; ++X) ends(X);
    const intptr_t c = colOf(X);
    const uint8_t* const p[4] = {s[0] + c, s[1] + c, s[2] + c, s[3] + c};
    intptr_t b = 0, e = X - X0;
    if constexpr (simd::kIntBytes == 32)
      for (; X + 24 <= end; X += 24, b += 32, e += 24) step(p, b, d, e, end - X, l8);
    for (; X + 12 <= end; X += 12, b += 16, e += 12) step(p, b, d, e, end - X, l4);
    for (; X < end; ++X) ends(X);
  }
};

// Every row of a one-channel tile that Fused4x3Period8u fits: whole vertical periods three rows at once, the
// rows of a partial one at either end by the plane form.
[[gnu::noinline]] inline void fusedPeriods4x3_8u(const Geometry& g) {
  const Fused4x3Planes8u<1> one(g);
  const Fused4x3Period8u three(g);
  uint8_t* drow = g.dst;
  const uint32_t yEnd = g.Y0 + g.H;
  for (uint32_t y = g.Y0; y < yEnd;) {
    const uint8_t* s[8];
    float rw[8];
    if (y % 3 == 0 && y + 3 <= yEnd) {
      // The period's source rows 0 .. 3 (what weightedRows gives for its rows, by the tables' taps).
      const uint8_t* p = g.src + (static_cast<intptr_t>(y / 3) * 4 - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
      three.rows(p, g.srcStep, drow, g.dstStep, g.X0, g.W, g.A);
      y += 3, drow += 3 * g.dstStep;
    } else {
      weightedRows(g, y, g.rowW, s, rw);
      fusedRow4x3_8u<2>(one, g, s, rw, drow);
      ++y, drow += g.dstStep;
    }
  }
}

// Whether the plane form takes the tile: 4:3 columns with the usual taps and one to four weighted source
// rows a destination row (the four-channel form's test, which fusedTile4x3_8uC4 writes out).
inline bool fused4x3Fits(const Geometry& g) {
  if (g.h != 4 || g.n != 3 || g.t != 2 || g.tv > 8) return false;
  for (int k = 0; k < 6; ++k)
    if (g.colOff[k] != Fused4x3Pixels8u<4>::kOff[k]) return false;
  for (uint32_t F = 0; F < g.nv; ++F) {
    uint32_t m = 0;
    for (uint32_t k = F * g.tv; k < (F + 1) * g.tv; ++k) m += g.rowW[k] != 0.0f ? 1 : 0;
    if (m == 0 || m > Fused4x3Pixels8u<4>::kMaxRowTaps) return false;
  }
  return true;
}

// The four-channel tile by the fused form where it fits; returns false, having done nothing, elsewhere.
// (The test is fused4x3Fits written out: called, it moved the compiler's inlining and register choices
// in this function, which measured 0.984-0.991 of this form on 64 x 64 sources.)
[[gnu::noinline]] inline bool fusedTile4x3_8uC4(const Geometry& g) {
  if (g.h != 4 || g.n != 3 || g.t != 2 || g.tv > 8) return false;
  for (int k = 0; k < 6; ++k)
    if (g.colOff[k] != Fused4x3Pixels8u<4>::kOff[k]) return false;
  for (uint32_t F = 0; F < g.nv; ++F) {
    uint32_t m = 0;
    for (uint32_t k = F * g.tv; k < (F + 1) * g.tv; ++k) m += g.rowW[k] != 0.0f ? 1 : 0;
    if (m == 0 || m > Fused4x3Pixels8u<4>::kMaxRowTaps) return false;
  }
  if constexpr (simd::kIntBytes == 32) fusedRows4x3_8u<Fused4x3Rows8uC4>(g);
  else fusedRows4x3_8u<Fused4x3Rows8uC4x16>(g);
  return true;
}

// The one- or two-channel tile by the plane form where it fits; returns false, having done nothing,
// elsewhere.
template <int C>
[[gnu::noinline]] bool fusedTile4x3_8u(const Geometry& g) {
  // (The area tables' 4:3 periods start and end with a column weight of 1, which the form assumes.)
  if (!fused4x3Fits(g) || g.colW[0] != 1.0f || g.colW[5] != 1.0f) return false;
  if constexpr (C == 1) {
    if (Fused4x3Period8u::fits(g)) {
      fusedPeriods4x3_8u(g);
      return true;
    }
  }
  fusedRows4x3_8u<Fused4x3Planes8u<C>>(g);
  return true;
}

}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
