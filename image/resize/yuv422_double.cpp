// Packed 4:2:2 linear enlargement by exactly 2 on the x axis, in integers. The tables of that ratio put
// every horizontal fraction at 0.75 or 0.25 (centre j / 2 - 1/4), and a blend of bytes by a quarter is
// exact in single precision: a row's filtered value is H / 4 with H = (4 - a) l + a r (a = 4 f, at most
// 1020), and a destination byte blends two such values by a quarter b = 4 fy, which leaves
// N / 16 with N = (4 - b) H0 + b H1 (at most 4080) exactly. The float path then rounds N / 16 in the
// current mode; with round-to-nearest in force that is (N + 7 + ((N >> 4) & 1)) >> 4, ties to even, which
// 16-bit lanes hold. Any other mode, a row fraction that is not a quarter, or tables of another ratio
// leave the call to the float path.
#include "frame/fpenv.h"
#include "image/resize/packed422.h"
#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

inline int32_t clampTo(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }
inline int32_t quarters(float f) { return static_cast<int32_t>(f * 4.0f); }
inline bool isQuarter(float f) { return f == 0.0f || f == 0.25f || f == 0.5f || f == 0.75f; }

// Destination pair k of the tile is pair p = p0 + k of the image; at ratio 2 its left luma tap is source
// pixel p - 1 (fraction 0.75) for its first pixel and p (0.25) for its second, and its chroma taps start
// at source pair p / 2 - 1 (0.75) for even p, (p - 1) / 2 (0.25) for odd p. Returns false for other tables.
bool doublingTables(const DoublingTile& t, int32_t* p0) {
  const int32_t pairs = t.w / 2;
  if (pairs < 1 || (t.lumaOff[0] & 1)) return false;
  *p0 = t.lumaOff[0] / 2 + 1;
  for (int32_t k = 0; k < pairs; ++k) {
    const int32_t p = *p0 + k;
    const bool even = (p & 1) == 0;
    if (t.lumaOff[2 * k] != 2 * p - 2 || t.lumaOff[2 * k + 1] != 2 * p || t.fx[2 * k] != 0.75f ||
        t.fx[2 * k + 1] != 0.25f || t.pairOff[k] != (even ? 2 * p - 4 : 2 * p - 2) || t.fc[k] != (even ? 0.75f : 0.25f))
      return false;
  }
  for (int32_t i = 0; i < t.h; ++i)
    if (!isQuarter(t.fy[i])) return false;
  return true;
}

// Pair k's four values 4 × (filtered sample), clamped taps as the float path takes them.
template <bool Clamp>
void pairScalar(const DoublingTile& t, const uint8_t* row, int32_t k, uint16_t* out) {
  int32_t l0 = t.lumaOff[2 * k], l1 = t.lumaOff[2 * k + 1], c = t.pairOff[k];
  int32_t l0b = l0 + 2, l1b = l1 + 2, cb = c + 4;
  if (Clamp) {
    l0 = clampTo(l0, t.lastLuma);
    l0b = clampTo(l0b, t.lastLuma);
    l1 = clampTo(l1, t.lastLuma);
    l1b = clampTo(l1b, t.lastLuma);
    c = clampTo(c, t.lastChroma);
    cb = clampTo(cb, t.lastChroma);
  }
  const int32_t a0 = quarters(t.fx[2 * k]), a1 = quarters(t.fx[2 * k + 1]), g = quarters(t.fc[k]);
  out[4 * k + 0] = static_cast<uint16_t>((4 - a0) * row[l0] + a0 * row[l0b]);
  out[4 * k + 1] = static_cast<uint16_t>((4 - g) * row[c + 1] + g * row[cb + 1]);
  out[4 * k + 2] = static_cast<uint16_t>((4 - a1) * row[l1] + a1 * row[l1b]);
  out[4 * k + 3] = static_cast<uint16_t>((4 - g) * row[c + 3] + g * row[cb + 3]);
}

// A source row filtered: four pairs a step from an even image pair p on, from the 16 bytes at byte
// 2p - 4 (source pair p / 2 - 1 on): each output 3 × its near tap plus its far one, the byte pairs put side
// by side by one shuffle and added by one multiply-add of bytes a group of 8 outputs. The blocks cover
// the pairs whose every tap lies inside the image (nothing to clamp, every byte read inside the row);
// the others go one by one.
template <bool Clamp>
void rowDoubled(const DoublingTile& t, int32_t p0, const uint8_t* row, uint16_t* out) {
  using B = simd::Vec<uint8_t, 16>;
  using W = simd::Vec<int8_t, 16>;
  using S = simd::Vec<int16_t, 16>;
  // (near, far) byte offsets from 2p - 4 of the outputs Y0, Cb, Y1, Cr of pairs p, p + 1 (first table)
  // and p + 2, p + 3 (second).
  static constexpr uint8_t kTaps[2][16] = {{4, 2, 5, 1, 4, 6, 7, 3, 6, 4, 5, 9, 6, 8, 7, 11},
                                           {8, 6, 9, 5, 8, 10, 11, 7, 10, 8, 9, 13, 10, 12, 11, 15}};
  static constexpr int8_t kNearFar[16] = {3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1};
  const B lo = simd::load<B>(kTaps[0]), hi = simd::load<B>(kTaps[1]);
  const W wt = simd::load<W>(kNearFar);
  const int32_t pairs = t.w / 2;
  // Pairs p .. p + 3 read bytes 2p - 4 … 2p + 11; their taps reach luma byte 2p + 8 and pair byte 2p + 8.
  auto inside = [&t](int32_t p) { return p >= 2 && 2 * p + 8 <= t.lastLuma && 2 * p + 8 <= t.lastChroma; };
  int32_t k = 0;
  while (k < pairs && !(((p0 + k) & 1) == 0 && k + 4 <= pairs && inside(p0 + k))) pairScalar<Clamp>(t, row, k++, out);
  for (; k + 4 <= pairs && inside(p0 + k); k += 4) {
    const B v = simd::load<B>(row + 2 * (p0 + k) - 4);
    const S a = simd::mulAddBytes(simd::lookupBytes(v, lo), wt), b = simd::mulAddBytes(simd::lookupBytes(v, hi), wt);
    __builtin_memcpy(out + 4 * k, &a, 16);
    __builtin_memcpy(out + 4 * k + 8, &b, 16);
  }
  for (; k < pairs; ++k) pairScalar<Clamp>(t, row, k, out);
}

// dst[i] = (N + 7 + ((N >> 4) & 1)) >> 4 with N = (4 - b) a[i] + b c[i], for i < n.
void blendQuarters(const uint16_t* a, const uint16_t* c, int32_t b, uint8_t* dst, int32_t n) {
  using S = simd::VS16;
  constexpr int32_t m = sizeof(S) / 2;
  const S wa = simd::splat<S>(static_cast<int16_t>(4 - b)), wc = simd::splat<S>(static_cast<int16_t>(b));
  int32_t i = 0;
  for (; i + 2 * m <= n; i += 2 * m) {
    simd::Pack<S, 2> r;
    for (int q = 0; q < 2; ++q) {
      S x, y;
      __builtin_memcpy(&x, a + i + q * m, sizeof x);
      __builtin_memcpy(&y, c + i + q * m, sizeof y);
      const S v = x * wa + y * wc;
      r.v[q] = (v + 7 + ((v >> 4) & 1)) >> 4;
    }
    simd::storeNarrowSat<uint8_t>(dst + i, r);
  }
  for (; i < n; ++i) {
    const int32_t v = (4 - b) * a[i] + b * c[i];
    dst[i] = static_cast<uint8_t>((v + 7 + ((v >> 4) & 1)) >> 4);
  }
}

// The float path's row order: two buffers hold the last two filtered source rows asked for.
template <bool Clamp>
void resizeDoubled(const DoublingTile& t, int32_t p0) {
  uint16_t* buf[2] = {t.bufA, t.bufB};
  int64_t held[2] = {INT64_MIN, INT64_MIN};
  int next = 0;
  auto filtered = [&](int32_t r) -> const uint16_t* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == r) {
        next = 1 - k;
        return buf[k];
      }
    uint16_t* b = buf[next];
    held[next] = r;
    next = 1 - next;
    rowDoubled<Clamp>(t, p0, rowAt(t.origin, t.srcStep, r), b);
    return b;
  };
  for (int32_t i = 0; i < t.h; ++i) {
    int32_t n0 = t.rows[i], n1 = n0 + 1;
    if (Clamp) {
      n0 = clampTo(n0, t.lastRow);
      n1 = clampTo(n1, t.lastRow);
    }
    const uint16_t* p = filtered(n0);
    const uint16_t* q = n1 == n0 ? p : filtered(n1);
    blendQuarters(p, q, quarters(t.fy[i]), rowAt(t.dst, t.dstStep, i), 2 * t.w);
  }
}

}  // namespace

bool doublingInner(const DoublingTile& t, int32_t* p0) {
  return t.w >= 2 && (ps_get_ssx() & 0x6000) == 0 && doublingTables(t, p0);
}
void doubledRowClamped(const DoublingTile& t, int32_t p0, const uint8_t* row, uint16_t* out) {
  rowDoubled<true>(t, p0, row, out);
}
void blendRowQuarters(const uint16_t* a, const uint16_t* c, float fy, uint8_t* dst, int32_t n) {
  blendQuarters(a, c, quarters(fy), dst, n);
}

bool doubleExact(const DoublingTile& t) {
  if (t.w < 2 || t.h < 1 || (ps_get_ssx() & 0x6000) != 0) return false;
  int32_t p0 = 0;
  if (!doublingTables(t, &p0)) return false;
  if (t.clamp) resizeDoubled<true>(t, p0);
  else resizeDoubled<false>(t, p0);
  return true;
}

}  // namespace resize
}  // namespace image
WYQ_NS_END
