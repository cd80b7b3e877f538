// Repacking with chroma arithmetic: the plane resamplers between 4:2:0 and 4:1:1 or 1620 (point sampling,
// pairwise averages, edge replication), the interlaced 4:2:2 <-> 4:2:0 conversions (two-tap filters inside
// each field), the four-tap 4:2:0 -> 4:2:2 upsampling and the sliced two-plane conversions with vertical
// averages. Every output sample is one exact integer formula of its inputs, whatever its column, the
// width, the alignment or the path.
#include <string.h>

#include "color/lumachroma/repack_move.h"
#include "simd/mean.h"
#include "simd/mul_high_rounded.h"
#include "simd/slide.h"
#include "wyq/wyqimage.h"

extern "C" decltype(wyqiCopy_8u_C1R) WYQ_FN(wyqiCopy_8u_C1R);

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The rounding average. The resamplers once rounded up inside their vector groups and down elsewhere, so
// that a sample's value depended on its column; every average of this file rounds up.
inline int pavg(int x, int y) { return (x + y + 1) >> 1; }

// ---- plane resamplers ------------------------------------------------------------------------------------

struct Plane {
  const uint8_t* p;
  intptr_t step;
  const uint8_t* operator[](intptr_t r) const { return rowAt(p, step, r); }
};
struct OutPlane {
  uint8_t* p;
  intptr_t step;
  uint8_t* operator[](intptr_t r) const { return rowAt(p, step, r); }
};

enum class Resample { To1620, From1620, To411, From411 };

// Calls at(V(), k) for byte registers V whose columns k … k + sizeof(V) − 1 cover 0 … n − 1: the build's
// registers, the last moved back to end at n (columns written twice get the same bytes: every output is a
// function of its column alone, and no output plane overlaps a source); a row shorter than one of them by
// two 16-byte registers. Returns the columns done: n, or 0 for a row below 16 left to scalar code.
template <class F>
WYQ_SIMD_INLINE size_t inRegisters(size_t n, F&& at) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  if (n >= kN) {
    size_t k = 0;
    for (; k + kN <= n; k += kN) at(V(), k);
    if (k < n) at(V(), n - kN);
    return n;
  }
  if constexpr (kN > 16) {
    if (n >= 16) {
      using H = simd::Vec<uint8_t, 16>;
      at(H(), size_t(0));
      at(H(), n - 16);
      return n;
    }
  }
  return 0;
}

// The right neighbours a[k + 1 …] of the register x = a[k …] of a row of n samples, the last sample its own
// neighbour: loaded, or in the row's last register slid from x (nothing is read past the row).
template <class V>
WYQ_SIMD_INLINE V rightNeighbours(V x, const uint8_t* a, size_t k, size_t n) {
  return k + sizeof(V) < n ? simd::load<V>(a + k + 1) : simd::slideDown<1>(x, simd::splat<V>(a[n - 1]));
}

// One chroma plane of a W x H luma image (W, H multiples of 4, or for To411 H even). n = W / 4 samples a
// row on the 4:1:1 or 1620 side, 2n on the 4:2:0 side. pavg is the byte average instruction (rounding up),
// the even columns the even bytes of a register pair; a last row or column repeats, which is the average
// of a sample with itself.
void resample(Resample kind, Plane s, OutPlane d, intptr_t W, intptr_t H) {
  using simd::roundedUpMean;
  const size_t n = size_t(W / 4);
  switch (kind) {
    case Resample::To1620:  // d[i][j] = s[2i][2j]
      for (intptr_t i = 0; i < H / 4; ++i) {
        const uint8_t* a = s[2 * i];
        uint8_t* o = d[i];
        size_t j = inRegisters(n, [&](auto v, size_t k) { simd::store(o + k, simd::pickBytes2<decltype(v)>(a + 2 * k, 0)); });
        for (; j < n; ++j) o[j] = a[2 * j];
      }
      break;
    case Resample::To411: {  // even columns; odd destination rows average two source rows, the last repeats
      const intptr_t R = H / 2;
      for (intptr_t r = 0; r < R; ++r) {
        const uint8_t *a = s[r], *b = s[r + 1 < R ? r + 1 : r];
        uint8_t *o = d[2 * r], *q = d[2 * r + 1];
        size_t k = inRegisters(n, [&](auto v, size_t k) {
          using V = decltype(v);
          const V x = simd::pickBytes2<V>(a + 2 * k, 0);
          simd::store(o + k, x);
          simd::store(q + k, roundedUpMean(x, simd::pickBytes2<V>(b + 2 * k, 0)));
        });
        for (; k < n; ++k) o[k] = a[2 * k], q[k] = uint8_t(pavg(a[2 * k], b[2 * k]));
      }
      break;
    }
    case Resample::From411:  // even source rows; odd columns average two neighbours, the last repeats
      for (intptr_t j = 0; j < H / 2; ++j) {
        const uint8_t* a = s[2 * j];
        uint8_t* o = d[j];
        size_t k = inRegisters(n, [&](auto v, size_t k) {
          using V = decltype(v);
          const V x = simd::load<V>(a + k);
          simd::zipBytes(o + 2 * k, x, roundedUpMean(x, rightNeighbours(x, a, k, n)));
        });
        for (; k < n; ++k) {
          o[2 * k] = a[k];
          o[2 * k + 1] = uint8_t(pavg(a[k], a[k + 1 < n ? k + 1 : k]));
        }
      }
      break;
    case Resample::From1620: {  // both directions; the last row repeats its samples without interpolation
      const intptr_t R = H / 4;
      for (intptr_t r = 0; r < R; ++r) {
        const bool below = r + 1 < R;
        const uint8_t *a = s[r], *c = s[below ? r + 1 : r];
        uint8_t *o = d[2 * r], *q = d[2 * r + 1];
        // Every sample of a row and its right neighbour (itself at the last column): the top row takes the
        // sample and its horizontal average, the row under it the vertical averages of those, or the top
        // row's samples doubled under the last row.
        size_t k = inRegisters(n, [&](auto v, size_t k) {
          using V = decltype(v);
          const V x = simd::load<V>(a + k), t = roundedUpMean(x, rightNeighbours(x, a, k, n));
          simd::zipBytes(o + 2 * k, x, t);
          if (below) {
            const V y = simd::load<V>(c + k);
            const V u = roundedUpMean(y, rightNeighbours(y, c, k, n));
            simd::zipBytes(q + 2 * k, roundedUpMean(x, y), roundedUpMean(t, u));
          } else {
            simd::zipBytes(q + 2 * k, x, x);
          }
        });
        for (; k < n; ++k) {
          const size_t k1 = k + 1 < n ? k + 1 : k;
          const int x = a[k], t = pavg(x, a[k1]);
          o[2 * k] = uint8_t(x);
          o[2 * k + 1] = uint8_t(t);
          q[2 * k] = uint8_t(below ? pavg(x, c[k]) : x);
          q[2 * k + 1] = uint8_t(below ? pavg(t, pavg(c[k], c[k1])) : x);
        }
      }
      break;
    }
  }
}

StatusCode resampleEntry(Resample kind, const uint8_t* const src[3], const int32_t srcStep[3], uint8_t* const dst[3],
                         const int32_t dstStep[3], Size2D roi) {
  const int32_t minH = kind == Resample::To411 ? 2 : 4, multH = kind == Resample::To411 ? 2 : 4;
  const Contract c{Check::PointersFirst, 4, minH, Warn::Never};
  if (StatusCode st = check(c, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  if (roi.width % 4 || roi.height % multH) return ErrSize;
  WYQ_FN(wyqiCopy_8u_C1R)(src[0], srcStep[0], dst[0], dstStep[0], roi);
  for (int i = 1; i < 3; ++i)
    resample(kind, Plane{src[i], srcStep[i]}, OutPlane{dst[i], dstStep[i]}, roi.width, roi.height);
  return StatusOk;
}

// ---- interlaced ------------------------------------------------------------------------------------------

constexpr Contract kInterlace{Check::PointersFirst, 2, 4, Warn::Never};
inline StatusCode interlaceStatus(Size2D roi) { return (roi.width & 1) || (roi.height & 3) ? WarnOddSize : StatusOk; }

// Byte weights (wa, wb) for the multiply-add of interleaved rows a, b (a in the even bytes).
template <int WA, int WB>
inline simd::VS8 byteWeights() {
  static_assert(WA >= -128 && WA < 128 && WB >= -128 && WB < 128, "signed byte weights");
  return simd::as<simd::VS8>(simd::splat<simd::VS16>(static_cast<int16_t>((WB & 0xFF) << 8 | (WA & 0xFF))));
}
// The sums wa·a + wb·b of a register of rows a, b in 16-bit lanes, the low and the high half of each block
// (the byte multiply-add: the weights below keep every sum within ±2^15, so nothing saturates).
struct TapSums {
  simd::VS16 lo, hi;
  TapSums operator+(const TapSums& o) const { return {lo + o.lo, hi + o.hi}; }
};
inline TapSums tapSums(simd::VU8 a, simd::VU8 b, simd::VS8 w) {
  return {simd::mulAddBytes(simd::interleaveLo(a, b), w), simd::mulAddBytes(simd::interleaveHi(a, b), w)};
}
// (x + 2^(S−1)) >> S saturated to 0 … 255, in lane order: the rounded high product by 2^(15−S) is that shift
// exactly for every 16-bit x.
template <int S>
inline simd::VU8 roundShift(const TapSums& x) {
  static_assert(S >= 1 && S <= 14, "a rounded shift of a 16-bit sum");
  const simd::VS16 r = simd::splat<simd::VS16>(static_cast<int16_t>(1 << (15 - S)));
  return simd::packSatBlocks<uint8_t>(simd::mulHighRounded(x.lo, r), simd::mulHighRounded(x.hi, r));
}

// Rows of two-tap filters: o[k] = (A·a[k] + B·b[k] + 2^(S−1)) >> S. A + B = 2^S, so every sum lies in
// 0 … 255·2^S + 2^(S−1) < 2^16 (and, S <= 3, below 2^15 for the byte multiply-adds).
template <int A, int B, int S>
inline void twoTaps(const uint8_t* __restrict a, const uint8_t* __restrict b, uint8_t* __restrict o, size_t n) {
  static_assert(A + B == 1 << S && S <= 3, "weights of a rounding average");
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  const simd::VS8 w = byteWeights<A, B>();
  size_t k = 0;
  auto at = [&](size_t k) { simd::store(o + k, roundShift<S>(tapSums(simd::load<V>(a + k), simd::load<V>(b + k), w))); };
  for (; k + kN <= n; k += kN) at(k);
  // The tail as the last whole register again where the row has one (the same bytes twice).
  if (k < n && n >= kN) return at(n - kN);
  for (; k < n; ++k) o[k] = uint8_t(uint16_t(A * a[k] + B * b[k] + (1 << (S - 1))) >> S);
}

// 4:2:2 chroma rows to 4:2:0 chroma row i of a field-interleaved image: 3:1 within the field of row i.
// rows[j] is chroma row 4·(i >> 1) + j of the source.
inline void decimateRow(const uint8_t* const (&rows)[4], intptr_t i, uint8_t* o, size_t n) {
  if (i & 1) twoTaps<1, 3, 2>(rows[1], rows[3], o, n);
  else twoTaps<3, 1, 2>(rows[0], rows[2], o, n);
}
// 4:2:0 chroma rows (2m of them) to 4:2:2 chroma row r (of 4m), samples k0 … k0 + n − 1: the first and last
// two copied, the rest by 5:3 and 1:7 in the top field, 7:1 and 3:5 in the bottom field.
WYQ_SIMD_INLINE void interpolateRow(Plane s, intptr_t r, intptr_t m, size_t k0, uint8_t* o, size_t n) {
  if (r < 2 || r >= 4 * m - 2) {
    memcpy(o, s[r < 2 ? r : r - 2 * m] + k0, n);
    return;
  }
  const intptr_t u = 2 * ((r - 2) / 4);
  switch ((r - 2) % 4) {
    case 0: twoTaps<5, 3, 3>(s[u] + k0, s[u + 2] + k0, o, n); break;
    case 1: twoTaps<7, 1, 3>(s[u + 1] + k0, s[u + 3] + k0, o, n); break;
    case 2: twoTaps<1, 7, 3>(s[u] + k0, s[u + 2] + k0, o, n); break;
    default: twoTaps<3, 5, 3>(s[u + 1] + k0, s[u + 3] + k0, o, n); break;
  }
}

// ---- four-tap upsampling ---------------------------------------------------------------------------------

// (9·(a + b) − (p + q) + 8) >> 4 limited to 0 … 255. The sum lies in −510 … 4598, within 16 bits.
inline uint8_t fourTap(int p, int a, int b, int q) {
  const int v = (9 * (a + b) - (p + q) + 8) >> 4;
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
inline void fourTaps(const uint8_t* __restrict p, const uint8_t* __restrict a, const uint8_t* __restrict b,
                     const uint8_t* __restrict q, uint8_t* __restrict o, size_t n) {
  using V = simd::VU8;
  constexpr size_t kN = sizeof(V);
  const simd::VS8 w = byteWeights<9, -1>();  // 9·a − p and 9·b − q: each within −255 … 2295
  size_t k = 0;
  auto at = [&](size_t k) {
    const TapSums x = tapSums(simd::load<V>(a + k), simd::load<V>(p + k), w);
    simd::store(o + k, roundShift<4>(x + tapSums(simd::load<V>(b + k), simd::load<V>(q + k), w)));
  };
  for (; k + kN <= n; k += kN) at(k);
  if (k < n && n >= kN) return at(n - kN);  // as in twoTaps
  for (; k < n; ++k) o[k] = fourTap(p[k], a[k], b[k], q[k]);
}

// Chroma row 2m a copy of source row m, row 2m + 1 between source rows m and m + 1 (rows clamped to
// 0 … M − 1).
template <class S>
void upsample(const S& s, const PlanesSide<uint8_t>& d, size_t w, intptr_t h) {
  // Short rows (the copies of a small region) by the C library's copy, which is cheapest for them.
  for (intptr_t y = 0; y < h; ++y) memcpy(d.lumaRow(y), s.lumaRow(y), w);
  const intptr_t M = h / 2;
  auto row = [&](intptr_t m) { return m < 0 ? 0 : m >= M ? M - 1 : m; };
  const size_t cn = w / 2;
  if constexpr (std::is_same_v<S, TwoPlaneSide<const uint8_t>>) {
    uint8_t* const out[2] = {s.crFirst ? d.p[2] : d.p[1], s.crFirst ? d.p[1] : d.p[2]};
    const intptr_t step[2] = {s.crFirst ? d.step[2] : d.step[1], s.crFirst ? d.step[1] : d.step[2]};
    // A strip of each source row split once into a ring of four rows of planes (source row i in slot
    // i mod 4: rows m − 1 … m + 2 are distinct slots), then filtered as planes. Strips of 2048 samples
    // (16 KiB of ring): a 1080p row is one strip, so the image is walked row after row.
    constexpr size_t kStrip = 2048;
    uint8_t ring[4][2][kStrip];
    for (size_t k0 = 0; k0 < cn; k0 += kStrip) {
      const size_t n = cn - k0 < kStrip ? cn - k0 : kStrip;
      auto split = [&](intptr_t i) { splitPairs(rowAt(s.pc, s.cs, i) + 2 * k0, ring[i & 3][0], ring[i & 3][1], n); };
      split(0);
      if (M > 1) split(1);
      for (intptr_t m = 0; m < M; ++m) {
        if (m + 2 < M) split(m + 2);
        for (int comp = 0; comp < 2; ++comp) {
          auto at = [&](intptr_t i) { return ring[row(i) & 3][comp]; };
          memcpy(rowAt(out[comp], step[comp], 2 * m) + k0, at(m), n);
          fourTaps(at(m - 1), at(m), at(m + 1), at(m + 2), rowAt(out[comp], step[comp], 2 * m + 1) + k0, n);
        }
      }
    }
  } else {
    for (int comp = 0; comp < 2; ++comp) {
      const Plane c{s.p[1 + comp], s.step[1 + comp]};
      const OutPlane o{d.p[1 + comp], d.step[1 + comp]};
      for (intptr_t m = 0; m < M; ++m) {
        memcpy(o[2 * m], c[m], cn);
        fourTaps(c[row(m - 1)], c[m], c[row(m + 1)], c[row(m + 2)], o[2 * m + 1], cn);
      }
    }
  }
}

// ---- sliced two-plane conversions ------------------------------------------------------------------------
// One rounding form per row kind in every column, layout and alignment: the truncating forms that once
// served the scalar columns and the aligned three-plane slices, and the +4 forms of the whole image (which
// lifted a flat 100 to 101), are gone.

// The rows one call writes, relative to the region's first row (a middle or last slice starts two luma
// rows and one chroma row above it), and the form of each. Luma row r: TOP at `top` (rows r, r+1), BOT at
// `bot` (rows r−1, r), elsewhere the three-row average of r−1, r, r+1 (`centre`: pavg(pavg(a, c), b)).
// Chroma row i: the average of rows i, i+1, of i−1, i at `below`, or row i itself when `copy`.
constexpr intptr_t kNone = INTPTR_MIN;
struct Plan {
  intptr_t l0, l1, top, bot;
  bool centre;
  intptr_t c0, c1, below;
  bool copy;
};
enum Layout : int32_t { kFirst = 1, kMiddle = 4, kLast = 16, kWhole = 21 };
inline bool knownLayout(int32_t layout) {
  return layout == kFirst || layout == kMiddle || layout == kLast || (layout & kWhole) == kWhole;
}

// The rows an output row reads. Luma row r: rows a, b, c = r − 1, r, r + 1 and the plan's form of the
// three-row average; the top row of a slice takes the form with a = b, the bottom one with c = b (the
// average of a row with itself is that row, so either form gives pavg(b, pavg(b, c)) at the top and
// pavg(pavg(a, b), b) at the bottom). Chroma row i: rows j0, j1 of pairs averaged, j1 = j0 for a copy.
struct SliceRows {
  const uint8_t *a, *b, *c, *j0, *j1;
};
struct SliceSrc {
  TwoPlaneSide<const uint8_t> s;
  void luma(const Plan& p, intptr_t r, SliceRows& t) const {
    t.b = rowAt(s.py, s.ys, r);
    t.a = r == p.top ? t.b : rowAt(s.py, s.ys, r - 1);
    t.c = r != p.top && r == p.bot ? t.b : rowAt(s.py, s.ys, r + 1);
  }
  void chroma(const Plan& p, intptr_t i, SliceRows& t) const {
    const intptr_t j = !p.copy && i == p.below ? i - 1 : i;
    t.j0 = rowAt(s.pc, s.cs, j);
    t.j1 = p.copy ? t.j0 : rowAt(s.pc, s.cs, j + 1);
  }
};
template <bool Centre>
inline int luma(const SliceRows& t, size_t x) {
  const int a = t.a[x], b = t.b[x], c = t.c[x];
  return Centre ? pavg(pavg(a, c), b) : pavg(pavg(a, b), pavg(b, c));
}
template <bool Centre, class V>
WYQ_SIMD_INLINE V luma(const SliceRows& t, size_t x) {
  using simd::roundedUpMean;
  const V a = simd::load<V>(t.a + x), b = simd::load<V>(t.b + x), c = simd::load<V>(t.c + x);
  return Centre ? roundedUpMean(roundedUpMean(a, c), b) : roundedUpMean(roundedUpMean(a, b), roundedUpMean(b, c));
}
template <class V>
WYQ_SIMD_INLINE V chroma(const SliceRows& t, size_t x) {
  return simd::roundedUpMean(simd::load<V>(t.j0 + x), simd::load<V>(t.j1 + x));
}

// Packed row o of w luma samples: luma in the even bytes, the pairs' averages (Cb, Cr) in the odd ones.
template <bool Centre>
void packedRow(const SliceRows& t, uint8_t* __restrict o, size_t w) {
  size_t x = inRegisters(w, [&](auto v, size_t x) {
    using V = decltype(v);
    simd::zipBytes(o + 2 * x, luma<Centre, V>(t, x), chroma<V>(t, x));
  });
  for (; x < w; ++x) o[2 * x] = uint8_t(luma<Centre>(t, x)), o[2 * x + 1] = uint8_t(pavg(t.j0[x], t.j1[x]));
}
template <bool Centre>
void lumaRow(const SliceRows& t, uint8_t* __restrict o, size_t w) {
  size_t x = inRegisters(w, [&](auto v, size_t x) { simd::store(o + x, luma<Centre, decltype(v)>(t, x)); });
  for (; x < w; ++x) o[x] = uint8_t(luma<Centre>(t, x));
}
// The n averaged pairs of a chroma row parted into the planes of their first and second samples.
void chromaRows(const SliceRows& t, uint8_t* __restrict first, uint8_t* __restrict second, size_t n) {
  size_t k = inRegisters(n, [&](auto v, size_t k) {
    using V = decltype(v);
    V c[2];
    simd::splitBytes2(chroma<V>(t, 2 * k), chroma<V>(t, 2 * k + sizeof(V)), c);
    simd::store(first + k, c[0]);
    simd::store(second + k, c[1]);
  });
  for (; k < n; ++k) {
    first[k] = uint8_t(pavg(t.j0[2 * k], t.j1[2 * k]));
    second[k] = uint8_t(pavg(t.j0[2 * k + 1], t.j1[2 * k + 1]));
  }
}

// Packed YCbCr422 output: luma rows l0..l1, each with the chroma of row r >> 1 (floor).
Plan packedPlan(int32_t layout, intptr_t h) {
  if (layout == kWhole || (layout & kWhole) == kWhole || (layout == kFirst && h == 2)) {
    // A first slice of two rows has one chroma row and no third luma row: it converts as the whole image.
    if (h == 2) return Plan{0, 1, 0, 1, false, 0, 0, kNone, true};
    return Plan{0, h - 1, 0, h - 1, false, 0, 0, h / 2 - 1, false};
  }
  if (layout == kFirst) return Plan{0, h - 3, 0, kNone, false, 0, 0, kNone, false};
  if (layout == kMiddle) return Plan{-2, h - 3, kNone, kNone, false, 0, 0, kNone, false};
  return Plan{-2, h - 1, kNone, h - 1, false, 0, 0, h / 2 - 1, false};
}
// Three-plane output: luma rows l0..l1 and chroma rows c0..c1 on their own.
Plan planarPlan(int32_t layout, intptr_t h) {
  if (layout == kFirst) return Plan{0, h > 3 ? h - 3 : 0, 0, kNone, true, 0, h / 2 - 2, kNone, false};
  if (layout == kMiddle) return Plan{-2, h - 3, kNone, kNone, false, -1, h / 2 - 2, kNone, false};
  if (layout == kLast) return Plan{-2, h - 1, kNone, h - 1, false, -1, h / 2 - 1, h / 2 - 1, false};
  if (h == 2) return Plan{0, 1, 0, 1, false, 0, 0, kNone, true};
  return Plan{0, h - 1, 0, h - 1, false, 0, h / 2 - 1, h / 2 - 1, false};
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiYCbCr420To1620_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  return resampleEntry(Resample::To1620, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420To1620_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr1620To420_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  return resampleEntry(Resample::From1620, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr1620To420_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420To411_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  return resampleEntry(Resample::To411, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420To411_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411To420_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  return resampleEntry(Resample::From411, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411To420_8u_P3R);

extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kInterlace, {src}, {planes(dst, 3)}, roi)) return st;
  const size_t w = size_t(roi.width & ~1);
  const intptr_t h = roi.height & ~3;
  const PackedSide<const uint8_t> s{src, srcStep, kCbYCr422};
  const PlanesSide<uint8_t> d = planesSide(dst, dstStep);
  // Each group of four rows gives two chroma rows, one per field: its rows split (luma into place, chroma
  // into scratch) a chunk at a time, then filtered.
  uint8_t c[2][4][kChunk / 2];
  for (intptr_t g = 0; g < h; g += 4)
    for (size_t x0 = 0; x0 < w; x0 += kChunk) {
      const size_t n = w - x0 < kChunk ? w - x0 : kChunk, cn = n / 2;
      for (int j = 0; j < 4; ++j) take(s, g + j, 0, x0, n, cn, x0 / 2, true, d.lumaRow(g + j) + x0, c[0][j], c[1][j]);
      for (int comp = 0; comp < 2; ++comp) {
        const uint8_t* const rows[4] = {c[comp][0], c[comp][1], c[comp][2], c[comp][3]};
        for (intptr_t i = g / 2; i < g / 2 + 2; ++i) decimateRow(rows, i, &d.c(comp, i, x0 / 2), cn);
      }
    }
  return interlaceStatus(roi);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr420_Interlace_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422To420_Interlace_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kInterlace, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  const int32_t w = roi.width & ~1, h = roi.height & ~3;
  WYQ_FN(wyqiCopy_8u_C1R)(src[0], srcStep[0], dst[0], dstStep[0], Size2D{w, h});
  for (int i = 1; i < 3; ++i) {
    const Plane s{src[i], srcStep[i]};
    const OutPlane d{dst[i], dstStep[i]};
    for (intptr_t r = 0; r < h / 2; ++r) {
      const intptr_t g = 4 * (r >> 1);
      const uint8_t* const rows[4] = {s[g], s[g + 1], s[g + 2], s[g + 3]};
      decimateRow(rows, r, d[r], size_t(w / 2));
    }
  }
  return interlaceStatus(roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422To420_Interlace_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420To422_Interlace_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kInterlace, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  const int32_t w = roi.width & ~1, h = roi.height & ~3, m = h / 4;
  WYQ_FN(wyqiCopy_8u_C1R)(src[0], srcStep[0], dst[0], dstStep[0], Size2D{w, h});
  for (int i = 1; i < 3; ++i) {
    const Plane s{src[i], srcStep[i]};
    const OutPlane d{dst[i], dstStep[i]};
    // The first and the last line of each field are copies of the source's.
    WYQ_FN(wyqiCopy_8u_C1R)(s[0], srcStep[i], d[0], dstStep[i], Size2D{w / 2, 2});
    for (intptr_t r = 2; r < h - 2; ++r) interpolateRow(s, r, m, 0, d[r], size_t(w / 2));
    WYQ_FN(wyqiCopy_8u_C1R)(s[2 * m - 2], srcStep[i], d[h - 2], dstStep[i], Size2D{w / 2, 2});
  }
  return interlaceStatus(roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420To422_Interlace_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kInterlace, {dst}, {planes(src, 3)}, roi)) return st;
  const size_t w = size_t(roi.width & ~1);
  const intptr_t h = roi.height & ~3, m = h / 4;
  const PlanesSide<const uint8_t> s = planesSide(src, srcStep);
  const PackedSide<uint8_t> d{dst, dstStep, kCbYCr422};
  const Plane cb{s.p[1], s.step[1]}, cr{s.p[2], s.step[2]};
  uint8_t c0[kChunk / 2], c1[kChunk / 2];
  for (intptr_t r = 0; r < h; ++r)
    for (size_t x0 = 0; x0 < w; x0 += kChunk) {
      const size_t n = w - x0 < kChunk ? w - x0 : kChunk, cn = n / 2;
      interpolateRow(cb, r, m, x0 / 2, c0, cn);
      interpolateRow(cr, r, m, x0 / 2, c1, cn);
      put(d, r, 0, x0, n, cn, x0 / 2, true, Pieces{s.lumaRow(r) + x0, {c0, c1}});
    }
  return interlaceStatus(roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToCbYCr422_Interlace_8u_P3C2R);

namespace {
constexpr Contract kUpsample{Check::PointersFirst, 2, 8, Warn::Never};
}  // namespace
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_Filter_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kUpsample, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  upsample(planesSide(src, srcStep), planesSide(dst, dstStep), size_t(roi.width & ~1), roi.height & ~7);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_Filter_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToYCbCr422_Filter_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kUpsample, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  upsample(planesSide(src, srcStep, true), planesSide(dst, dstStep), size_t(roi.width & ~1), roi.height & ~7);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToYCbCr422_Filter_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kUpsample, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  upsample(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), size_t(roi.width & ~1), roi.height & ~7);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_Filter_8u_P2P3R);

// A layout outside 1, 4, 16 and the values with all three bits once converted nothing and reported
// success; it is rejected before anything is written.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roi, int32_t layout) {
  if (StatusCode st = check(kW2H2, {srcY, srcCbCr, dst}, {}, roi)) return st;
  if (!knownLayout(layout)) return ErrBadArgument;
  const size_t w = size_t(roi.width & ~1);
  const intptr_t h = roi.height & ~1;
  const Plan p = packedPlan(layout, h);
  const SliceSrc s{inP2(srcY, srcYStep, srcCbCr, srcCbCrStep)};
  for (intptr_t r = p.l0; r <= p.l1; ++r) {
    SliceRows t;
    s.luma(p, r, t);
    s.chroma(p, r >> 1, t);
    uint8_t* o = rowAt(dst, dstStep, r);
    p.centre ? packedRow<true>(t, o, w) : packedRow<false>(t, o, w);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_Filter_8u_P2C2R);
// Destination planes Y, Cb, Cr despite the name; checks as its unfiltered twin, then the layout.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi, int32_t layout) {
  constexpr Contract kFirstCheck{Check::PlanesAfterSizes, 1, 1, Warn::Never};
  if (StatusCode st = check(kFirstCheck, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  if (StatusCode st = check(kW2H2, {}, {}, roi)) return st;
  if (!knownLayout(layout)) return ErrBadArgument;
  const size_t w = size_t(roi.width & ~1);
  const intptr_t h = roi.height & ~1;
  const Plan p = planarPlan((layout & kWhole) == kWhole ? kWhole : layout, h);
  const SliceSrc s{inP2(srcY, srcYStep, srcCbCr, srcCbCrStep)};
  for (intptr_t r = p.l0; r <= p.l1; ++r) {
    SliceRows t;
    s.luma(p, r, t);
    uint8_t* o = rowAt(dst[0], dstStep[0], r);
    p.centre ? lumaRow<true>(t, o, w) : lumaRow<false>(t, o, w);
  }
  // The pairs' first samples are Cb (the source's order); Cb goes to plane 1.
  for (intptr_t i = p.c0; i <= p.c1; ++i) {
    SliceRows t;
    s.chroma(p, i, t);
    chromaRows(t, rowAt(dst[1], dstStep[1], i), rowAt(dst[2], dstStep[2], i), w / 2);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCrCb420_Filter_8u_P2P3R);
