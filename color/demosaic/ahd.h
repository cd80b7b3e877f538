// The homogeneity-directed demosaicing kernel: the rolling work rows of one rectangle, each stage a row
// at a time. Every stage has a scalar body per column and a vector body over blocks of one integer
// register's worth of samples (in 32-bit lanes); the vector bodies run in the columns where a stage's
// reads of the image need no reflection (green: 2 … last − 2; candidates: 1 … last − 1; rows are reflected
// as whole rows) and everywhere for the stages that read only work rows. Both give the same values bit for bit, so which columns take which
// body changes nothing.
#ifndef WYQ_COLOR_DEMOSAIC_AHD_H
#define WYQ_COLOR_DEMOSAIC_AHD_H

#include <stdint.h>

#include <type_traits>

#include "color/demosaic/cfa.h"
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace demosaic {

template <class T>
class Ahd {
 public:
  static constexpr int32_t kMax = sizeof(T) == 1 ? 255 : 65535;

  // vector: whether the vector bodies run (false: every column by the scalar body).
  Ahd(const T* src, intptr_t srcStep, intptr_t W, intptr_t H, int32_t grid, bool vector = true)
      : img_(src, srcStep, Size2D{static_cast<int32_t>(W), static_cast<int32_t>(H)}, grid), vector_(vector) {}

  // The rectangle (x, y, w, h), already inside the image.
  void run(intptr_t x, intptr_t y, intptr_t w, intptr_t h, T* dst, intptr_t dstStep, T* buf, intptr_t bufRow) {
    x_ = x, w_ = w, buf_ = buf, bufRow_ = bufRow;
    for (intptr_t k = y - 3; k <= y + h + 2; ++k) {
      greenRow(k);
      if (k - 1 >= y - 2) candidateRow(k - 1);
      if (k - 2 >= y - 1) differenceRow(k - 2);
      if (k - 3 >= y) outputRow(k - 3, image::advance(dst, (k - 3 - y) * dstStep));
    }
  }

 private:
  using V = simd::VS32;
  using SignedT = std::conditional_t<sizeof(T) == 1, int8_t, int16_t>;
  static constexpr int kRegs = static_cast<int>(4 / sizeof(T));
  using P = simd::Pack<V, kRegs>;
  // Columns per vector block: one integer register of T.
  static constexpr int kBlock = kRegs * simd::Lanes<V>::kN;

  // Work rows: green slot s (0..2) rows 2s (h), 2s + 1 (v); candidate slot s rows 6 + 6s + {Rh, Gh, Bh, Rv,
  // Gv, Bv}; difference slot s row 24 + s. Element e is column x − 3 + e.
  T* work(int r) const { return buf_ + r * bufRow_; }
  static int slot(intptr_t row) { return static_cast<int>(((row % 3) + 3) % 3); }
  intptr_t col(intptr_t c) const { return c - x_ + 3; }

  int32_t S(intptr_t r, intptr_t c) const {
    auto m = [](intptr_t i, intptr_t last) {
      i = i < 0 ? -i : i > last ? 2 * last - i : i;
      return i < 0 ? 0 : i > last ? last : i;
    };
    return static_cast<int32_t>(img_.at(m(c, img_.w - 1), m(r, img_.h - 1)));
  }
  int colour(intptr_t r, intptr_t c) const { return img_.colourAt(c, r); }
  static int32_t sat(int32_t v) { return v < 0 ? 0 : v > kMax ? kMax : v; }
  static int32_t clampBetween(int32_t v, int32_t a, int32_t b) {
    const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : v > hi ? hi : v;
  }

  // Columns lo … hi of a stage: the scalar body one(c) where the vector body may not run, the vector body
  // block(c) over whole blocks of columns inside a … b (inclusive). A remainder of fewer than kBlock
  // columns is covered by one more block ending at the last column, overlapping the one before: a stage
  // writes only what it does not read, so columns computed twice get the same values.
  template <class One, class Block>
  void span(intptr_t lo, intptr_t hi, intptr_t a, intptr_t b, One one, Block block) const {
    intptr_t c = lo;
    if (vector_) {
      const intptr_t e = b < hi ? b : hi;
      for (; c < a && c <= hi; ++c) one(c);
      const intptr_t first = c;
      for (; c + kBlock - 1 <= e; c += kBlock) block(c);
      if (c <= e && e - kBlock + 1 >= first) {
        block(e - kBlock + 1);
        c = e + 1;
      }
    }
    for (; c <= hi; ++c) one(c);
  }

  // ---- vector helpers ----
  // Lanes j = 0 … kBlock − 1 of a block at column c hold columns c + j; the pattern alternates, so the
  // lanes on non-green sites are those of one parity.
  WYQ_SIMD_INLINE P nonGreenLanes(intptr_t r, intptr_t c) const {
    P lane;
    for (int k = 0; k < kRegs; ++k)
      for (int j = 0; j < simd::Lanes<V>::kN; ++j) lane.v[k][j] = j & 1;  // kN is even: the parity of j
    const int32_t first = colour(r, c) == kGreen ? 1 : 0;
    return simd::as<V>(lane == first);
  }
  // Samples c … c + kBlock − 1 of row r, the row reflected as S() does (the columns need none).
  WYQ_SIMD_INLINE P sample(intptr_t r, intptr_t c) const {
    P v;
    const intptr_t last = img_.h - 1;
    r = r < 0 ? -r : r > last ? 2 * last - r : r;
    r = r < 0 ? 0 : r > last ? last : r;
    simd::loadWiden<T>(reinterpret_cast<const uint8_t*>(image::rowAt(img_.p, img_.step, r)) + c * intptr_t(sizeof(T)), v);
    return v;
  }
  template <class E>
  WYQ_SIMD_INLINE static P loadRow(const void* p) {
    P v;
    simd::loadWiden<E>(p, v);
    return v;
  }
  WYQ_SIMD_INLINE static P absOf(P a) { return simd::select(a < 0, -a, a); }
  WYQ_SIMD_INLINE static P clampBetween(P v, P a, P b) {
    const P lo = simd::minOf(a, b), hi = simd::maxOf(a, b);
    return simd::minOf(simd::maxOf(v, lo), hi);
  }
  WYQ_SIMD_INLINE static P sat(P v) { return simd::minOf(simd::maxOf(v, simd::splatPack<P>(0)), simd::splatPack<P>(kMax)); }

  // ---- green along the row and the column ----
  void greenAt(intptr_t r, intptr_t c, T* gh, T* gv) const {
    const int32_t v0 = S(r, c);
    int32_t h = v0, v = v0;
    if (colour(r, c) != kGreen) {
      h = clampBetween(((2 * v0 - S(r, c - 2) - S(r, c + 2)) >> 2) + ((S(r, c - 1) + S(r, c + 1)) >> 1),
                       S(r, c - 1), S(r, c + 1));
      v = clampBetween(((2 * v0 - S(r - 2, c) - S(r + 2, c)) >> 2) + ((S(r - 1, c) + S(r + 1, c)) >> 1),
                       S(r - 1, c), S(r + 1, c));
    }
    gh[col(c)] = static_cast<T>(h);
    gv[col(c)] = static_cast<T>(v);
  }
  WYQ_SIMD_INLINE void greenBlock(intptr_t r, intptr_t c, T* gh, T* gv) const {
    const P v0 = sample(r, c), l1 = sample(r, c - 1), r1 = sample(r, c + 1), u1 = sample(r - 1, c), d1 = sample(r + 1, c);
    const P h = clampBetween(((2 * v0 - sample(r, c - 2) - sample(r, c + 2)) >> 2) + ((l1 + r1) >> 1), l1, r1);
    const P v = clampBetween(((2 * v0 - sample(r - 2, c) - sample(r + 2, c)) >> 2) + ((u1 + d1) >> 1), u1, d1);
    const P ng = nonGreenLanes(r, c);
    simd::storeNarrowSat<T, true>(gh + col(c), simd::select(ng, h, v0));
    simd::storeNarrowSat<T, true>(gv + col(c), simd::select(ng, v, v0));
  }
  void greenRow(intptr_t r) {
    T* gh = work(2 * slot(r));
    T* gv = work(2 * slot(r) + 1);
    span(x_ - 3, x_ + w_ + 2, 2, img_.w - 3, [&](intptr_t c) { greenAt(r, c, gh, gv); },
         [&](intptr_t c) { greenBlock(r, c, gh, gv); });
  }

  // ---- the candidates' red and blue ----
  void candidateAt(intptr_t r, intptr_t c, int d, T* R) const {
    auto G = [&](intptr_t rr, intptr_t cc) { return static_cast<int32_t>(work(2 * slot(rr) + d)[col(cc)]); };
    auto K = [&](intptr_t rr, intptr_t cc) { return S(rr, cc) - G(rr, cc); };
    T* Gd = R + bufRow_;
    T* B = Gd + bufRow_;
    const int32_t g = G(r, c), s = S(r, c);
    int32_t red, blue;
    const int site = colour(r, c);
    if (site != kGreen) {
      const int32_t other = sat(g + ((K(r - 1, c - 1) + K(r - 1, c + 1) + K(r + 1, c - 1) + K(r + 1, c + 1)) >> 2));
      red = site == kRed ? s : other;
      blue = site == kRed ? other : s;
    } else {
      const int32_t side = sat(g + ((K(r, c - 1) + K(r, c + 1)) >> 1));
      const int32_t upDown = sat(g + ((K(r - 1, c) + K(r + 1, c)) >> 1));
      const bool redRow = colour(r, c + 1) == kRed;
      red = redRow ? side : upDown;
      blue = redRow ? upDown : side;
    }
    R[col(c)] = static_cast<T>(red);
    Gd[col(c)] = static_cast<T>(g);
    B[col(c)] = static_cast<T>(blue);
  }
  WYQ_SIMD_INLINE void candidateBlock(intptr_t r, intptr_t c, int d, T* R) const {
    auto G = [&](intptr_t rr, intptr_t cc) { return loadRow<T>(work(2 * slot(rr) + d) + col(cc)); };
    auto K = [&](intptr_t rr, intptr_t cc) { return sample(rr, cc) - G(rr, cc); };
    const P g = G(r, c), s = sample(r, c);
    const P other = sat(g + ((K(r - 1, c - 1) + K(r - 1, c + 1) + K(r + 1, c - 1) + K(r + 1, c + 1)) >> 2));
    const P side = sat(g + ((K(r, c - 1) + K(r, c + 1)) >> 1));
    const P upDown = sat(g + ((K(r - 1, c) + K(r + 1, c)) >> 1));
    const P ng = nonGreenLanes(r, c);
    // The row's own non-green colour (red or blue) is the sample at its sites and the side estimate at the
    // green sites; the other one the diagonal and the up-down estimates.
    const bool redRow = colour(r, c) == kRed || colour(r, c + 1) == kRed;
    const P own = simd::select(ng, s, side), cross = simd::select(ng, other, upDown);
    simd::storeNarrowSat<T, true>(R + col(c), redRow ? own : cross);
    simd::storeNarrowSat<T, true>(R + bufRow_ + col(c), g);
    simd::storeNarrowSat<T, true>(R + 2 * bufRow_ + col(c), redRow ? cross : own);
  }
  void candidateRow(intptr_t r) {
    for (int d = 0; d < 2; ++d) {
      T* R = work(6 + 6 * slot(r) + 3 * d);
      span(x_ - 2, x_ + w_ + 1, 1, img_.w - 2, [&](intptr_t c) { candidateAt(r, c, d, R); },
           [&](intptr_t c) { candidateBlock(r, c, d, R); });
    }
  }

  // ---- homogeneity counts ----
  struct Ycc {
    int32_t y, cb, cr;
  };
  Ycc ycc(intptr_t r, intptr_t c, int d) const {
    const T* R = work(6 + 6 * slot(r) + 3 * d);
    const int32_t red = R[col(c)], g = R[bufRow_ + col(c)], b = R[2 * bufRow_ + col(c)];
    return {(66 * red + 129 * g + 25 * b + 128) >> 8, (112 * b - 38 * red - 74 * g + 128) >> 8,
            (112 * red - 94 * g - 18 * b + 128) >> 8};
  }
  static constexpr int kN4[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, above, below

  void differenceAt(intptr_t r, intptr_t c, T* D) const {
    int32_t dy[2][4];
    int64_t dc[2][4];
    for (int d = 0; d < 2; ++d) {
      const Ycc p = ycc(r, c, d);
      for (int n = 0; n < 4; ++n) {
        const Ycc q = ycc(r + kN4[n][0], c + kN4[n][1], d);
        dy[d][n] = p.y > q.y ? p.y - q.y : q.y - p.y;
        const int64_t b = p.cb - q.cb, e = p.cr - q.cr;
        dc[d][n] = b * b + e * e;
      }
    }
    auto mx = [](auto a, auto b) { return a > b ? a : b; };
    auto mn = [](auto a, auto b) { return a < b ? a : b; };
    const int32_t eY = mn(mx(dy[0][0], dy[0][1]), mx(dy[1][2], dy[1][3]));
    const int64_t eC = mn(mx(dc[0][0], dc[0][1]), mx(dc[1][2], dc[1][3]));
    int count[2] = {0, 0};
    for (int d = 0; d < 2; ++d)
      for (int n = 0; n < 4; ++n) count[d] += dy[d][n] <= eY && dc[d][n] <= eC;
    D[col(c)] = static_cast<T>(count[0] - count[1]);
  }

  struct YccP {
    P y, cb, cr;
  };
  // Luma and chroma of kBlock candidates by pairs of 16-bit products (PMADDWD): each 32-bit lane holds red
  // and green (and blue and 1), multiplied by the weight pairs and added, exactly the integer sums. 16-bit
  // samples are biased by −32768 into the signed range; the bias adds 220 · 32768 to the luma sum and
  // nothing to the chroma sums (their weights add up to 0), and every sum stays inside 32 bits.
  using V16 = simd::Vec<int16_t, sizeof(V)>;
  static WYQ_SIMD_INLINE V16 pairOf(int16_t a, int16_t b) {
    V16 v;
    for (int j = 0; j < simd::Lanes<V16>::kN; ++j) v[j] = (j & 1) ? b : a;
    return v;
  }
  WYQ_SIMD_INLINE YccP yccBlock(intptr_t r, intptr_t c, int d) const {
    constexpr int kHalves = kRegs / 2;  // 16-bit registers of one block: 2 (8u), 1 (16u)
    constexpr int32_t kLumaBias = sizeof(T) == 1 ? 0 : 220 * 32768;
    const T* R = work(6 + 6 * slot(r) + 3 * d) + col(c);
    simd::Pack<V16, kHalves> ch[3];
    for (int k = 0; k < 3; ++k) {
      if constexpr (sizeof(T) == 1) {
        simd::loadWiden<uint8_t>(R + k * bufRow_, ch[k]);
      } else {
        simd::loadPack(R + k * bufRow_, ch[k]);
        for (auto& v : ch[k].v) v ^= static_cast<int16_t>(-32768);
      }
    }
    const V16 one = simd::splat<V16>(1);
    YccP o;
    for (int h = 0; h < kHalves; ++h)
      for (int hi = 0; hi < 2; ++hi) {
        const V16 rg = hi ? simd::zipHi(ch[0].v[h], ch[1].v[h]) : simd::zipLo(ch[0].v[h], ch[1].v[h]);
        const V16 b1 = hi ? simd::zipHi(ch[2].v[h], one) : simd::zipLo(ch[2].v[h], one);
        const int k = 2 * h + hi;
        o.y.v[k] = (simd::mulAddPairs(rg, pairOf(66, 129)) + simd::mulAddPairs(b1, pairOf(25, 128)) + kLumaBias) >> 8;
        o.cb.v[k] = (simd::mulAddPairs(rg, pairOf(-38, -74)) + simd::mulAddPairs(b1, pairOf(112, 128))) >> 8;
        o.cr.v[k] = (simd::mulAddPairs(rg, pairOf(112, -94)) + simd::mulAddPairs(b1, pairOf(-18, 128))) >> 8;
      }
    return o;
  }
  // The chroma distances b² + e² and their comparisons, exact: at 8 bits |b|, |e| <= 224 and the sum fits
  // 32-bit lanes; at 16 bits the sum reaches 2^33 and is formed in double lanes (b and e exact as floats,
  // the squares and the sum below 2^53, so every value is the integer one).
  struct Dist8 {
    P v;
    // b² + e² by one PMADDWD of the pairs (b, e).
    static WYQ_SIMD_INLINE Dist8 of(P b, P e) {
      Dist8 o;
      for (int k = 0; k < kRegs; ++k) {
        const V16 x = reinterpret_cast<V16>((reinterpret_cast<simd::VU32>(b.v[k]) & 0xFFFFu) |
                                            (reinterpret_cast<simd::VU32>(e.v[k]) << 16));
        o.v.v[k] = simd::mulAddPairs(x, x);
      }
      return o;
    }
    WYQ_SIMD_INLINE static Dist8 mx(Dist8 a, Dist8 b) { return {simd::maxOf(a.v, b.v)}; }
    WYQ_SIMD_INLINE static Dist8 mn(Dist8 a, Dist8 b) { return {simd::minOf(a.v, b.v)}; }
    WYQ_SIMD_INLINE static P le(Dist8 a, Dist8 b) { return simd::as<V>(a.v <= b.v); }
  };
  struct Dist16 {
    using W = simd::Vec<double, sizeof(V)>;
    simd::Pack<W, 2 * kRegs> v;
    WYQ_SIMD_INLINE static Dist16 of(P b, P e) {
      const auto bd = simd::widen(simd::toFloat(b)), ed = simd::widen(simd::toFloat(e));
      return {bd * bd + ed * ed};
    }
    WYQ_SIMD_INLINE static Dist16 mx(Dist16 a, Dist16 b) { return {simd::maxOf(a.v, b.v)}; }
    WYQ_SIMD_INLINE static Dist16 mn(Dist16 a, Dist16 b) { return {simd::minOf(a.v, b.v)}; }
    WYQ_SIMD_INLINE static P le(Dist16 a, Dist16 b) {
      const auto m = a.v <= b.v;
      P r;
      for (int k = 0; k < kRegs; ++k)
        r.v[k] = simd::evenLanes(reinterpret_cast<V>(m.v[2 * k]), reinterpret_cast<V>(m.v[2 * k + 1]));
      return r;
    }
  };
  using Dist = std::conditional_t<sizeof(T) == 1, Dist8, Dist16>;

  WYQ_SIMD_INLINE void differenceBlock(intptr_t r, intptr_t c, T* D) const {
    P dy[2][4];
    Dist dc[2][4];
    for (int d = 0; d < 2; ++d) {
      const YccP p = yccBlock(r, c, d);
      for (int n = 0; n < 4; ++n) {
        const YccP q = yccBlock(r + kN4[n][0], c + kN4[n][1], d);
        dy[d][n] = absOf(p.y - q.y);
        dc[d][n] = Dist::of(p.cb - q.cb, p.cr - q.cr);
      }
    }
    const P eY = simd::minOf(simd::maxOf(dy[0][0], dy[0][1]), simd::maxOf(dy[1][2], dy[1][3]));
    const Dist eC = Dist::mn(Dist::mx(dc[0][0], dc[0][1]), Dist::mx(dc[1][2], dc[1][3]));
    // Each homogeneous neighbour a lane of all ones (−1): the h count subtracts, the v count adds.
    P t = simd::splatPack<P>(0);
    for (int d = 0; d < 2; ++d)
      for (int n = 0; n < 4; ++n) {
        const P m = simd::as<V>(dy[d][n] <= eY) & Dist::le(dc[d][n], eC);
        t = d == 0 ? t - m : t + m;
      }
    simd::storeNarrowSat<SignedT>(reinterpret_cast<SignedT*>(D + col(c)), t);
  }
  void differenceRow(intptr_t r) {
    T* D = work(24 + slot(r));
    span(x_ - 1, x_ + w_, x_ - 1, x_ + w_, [&](intptr_t c) { differenceAt(r, c, D); },
         [&](intptr_t c) { differenceBlock(r, c, D); });
  }

  // ---- the choice ----
  void outputAt(intptr_t r, intptr_t c, T* dst) const {
    int32_t t = 0;
    for (intptr_t rr = r - 1; rr <= r + 1; ++rr) {
      const T* D = work(24 + slot(rr));
      for (intptr_t cc = c - 1; cc <= c + 1; ++cc) t += static_cast<SignedT>(D[col(cc)]);
    }
    const int d = t >= 0 ? 0 : 1;
    const T* R = work(6 + 6 * slot(r) + 3 * d);
    T* o = dst + 3 * (c - x_);
    simd::st(o, R[col(c)]);
    simd::st(o + 1, R[bufRow_ + col(c)]);
    simd::st(o + 2, R[2 * bufRow_ + col(c)]);
  }
  WYQ_SIMD_INLINE void outputBlock(intptr_t r, intptr_t c, T* dst) const {
    P t = simd::splatPack<P>(0);
    for (intptr_t rr = r - 1; rr <= r + 1; ++rr) {
      const SignedT* D = reinterpret_cast<const SignedT*>(work(24 + slot(rr))) + col(c);
      t = t + loadRow<SignedT>(D - 1) + loadRow<SignedT>(D) + loadRow<SignedT>(D + 1);
    }
    const P useV = simd::as<V>(t < 0);
    const T* Rh = work(6 + 6 * slot(r)) + col(c);
    const T* Rv = Rh + 3 * bufRow_;
    alignas(32) T ch[3][kBlock];
    for (int k = 0; k < 3; ++k)
      simd::storeNarrowSat<T, true>(ch[k], simd::select(useV, loadRow<T>(Rv + k * bufRow_), loadRow<T>(Rh + k * bufRow_)));
    T* o = dst + 3 * (c - x_);
    for (int j = 0; j < kBlock; ++j)
      for (int k = 0; k < 3; ++k) simd::st(o + 3 * j + k, ch[k][j]);
  }
  void outputRow(intptr_t r, T* dst) const {
    span(x_, x_ + w_ - 1, x_, x_ + w_ - 1, [&](intptr_t c) { outputAt(r, c, dst); },
         [&](intptr_t c) { outputBlock(r, c, dst); });
  }

  Cfa<T> img_;
  bool vector_;
  intptr_t x_ = 0, w_ = 0, bufRow_ = 0;
  T* buf_ = nullptr;
};

}  // namespace demosaic
}  // namespace color
WYQ_NS_END

#endif
