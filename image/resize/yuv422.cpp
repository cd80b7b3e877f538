// Packed 4:2:2 resize by tiles, linear or nearest, any ratio either way. Luma is resampled per pixel, chroma
// per pixel pair, both on the same ratio (pair j of the destination has the coordinate of luma position j
// counted in source pairs), rows at full resolution.
//
// The spec: the 26-word head below, to the byte on ia32 (104 bytes); x86-64 keeps the order with 8-byte
// table addresses (128 bytes), which the same reported size covers. Tables follow the head without padding.
// Index tables hold byte offsets within a row (2 × the source pixel, 4 × the source pair), so that a tile
// addresses the source from the origin O = pSrc − sy·srcStep − 2·sx.
//
// Linear tiles with border BorderRepl take every tap outside the image from the nearest row, pixel or
// complete pair: a row above the first or below the last, a pixel left of the first or right of the last,
// a pair before the first or past the last complete pair (an odd width's lone last pixel has no Cr). Those
// are the edge strips' rules, and inside the image the strips and the inner block compute the same blends,
// so one kernel with clamped taps serves both. BorderAllInMem reads every tap where it falls.
#include "frame/fpenv.h"
#include "image/resize/packed422.h"
#include "image/resize/resize.h"
#include "signal/math/scalar_math.h"
#include "simd/gather_run.h"
#include "simd/simd.h"

struct ResizeYUV422Spec {
  int32_t tag;
  int32_t interpolation;  // 2 linear, 1 nearest
  int32_t reserved8;      // 1 for linear, 0 for nearest; not read
  int32_t reserved12;
  int32_t borderSize[4];  // horizontal, vertical, horizontal, vertical
  struct {
    int32_t srcLen, dstLen, srcPeriod, phaseCount;
    int32_t* indexTable;  // source row per destination row
    float* fracTable;     // linear only
    int32_t leadCount;    // rows whose coordinate is below 0
    int32_t trailCount;   // rows whose coordinate is at least srcLen - 1
  } v;
  struct {
    int32_t srcLen, dstLen, srcPeriod, phaseCount;
    int32_t* indexTable;        // 2 × source pixel, per destination pixel
    int32_t* chromaIndexTable;  // 4 × source pair, per destination pair
    float* fracTable;
    float* chromaFracTable;
    int32_t leadCount;   // positions below dstLen / 2 whose coordinate is below 0
    int32_t trailCount;  // positions from dstLen / 2 on whose coordinate is at least srcLen - 1
  } h;
};

#if defined(__x86_64__)
static_assert(sizeof(ResizeYUV422Spec) == 128, "x86-64 head");
#else
static_assert(sizeof(ResizeYUV422Spec) == 104 && offsetof(ResizeYUV422Spec, h) == 64, "ia32 head: 26 words");
#endif

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

constexpr int32_t kTag = TagResizeYUV422;
constexpr int64_t kLimit = 0x7FFFFFBF;  // from here on the size plus its 64-byte slack passes 2^31 - 1

inline int64_t a32(int64_t n) { return (n + 31) & ~int64_t{31}; }
inline int32_t even(int32_t n) { return n & ~1; }

ResizeYUV422Spec* at(void* p) { return reinterpret_cast<ResizeYUV422Spec*>(alignedAt(static_cast<uint8_t*>(p), 64)); }
const ResizeYUV422Spec* at(const void* p) {
  return reinterpret_cast<const ResizeYUV422Spec*>(alignedAt(static_cast<const uint8_t*>(p), 64));
}

inline double ratio(int32_t srcPeriod, int32_t phaseCount) {
  return static_cast<double>(static_cast<uint32_t>(srcPeriod)) / static_cast<double>(static_cast<uint32_t>(phaseCount));
}
inline double ratioV(const ResizeYUV422Spec* s) { return ratio(s->v.srcPeriod, s->v.phaseCount); }
inline double ratioH(const ResizeYUV422Spec* s) { return ratio(s->h.srcPeriod, s->h.phaseCount); }
inline int32_t floorTo(double v) { return static_cast<int32_t>(wyqsFloorOne(v)); }

StatusCode initFront(Size2D s, Size2D d, bool linear) {
  if (s.width == 0 || s.height == 0 || d.width == 0 || d.height == 0) return WarnNothingDone;
  if (s.width < 2 || s.height < 1 || d.width < 2 || d.height < 1) return ErrSize;
  if (linear && (s.width < 4 || s.height < 2)) return ErrSize;
  return StatusOk;
}
bool oddWidth(Size2D s, Size2D d) { return ((s.width | d.width) & 1) != 0; }

// Head words, lengths and periods as passed; the three index tables from the end of the head on.
void writeHead(ResizeYUV422Spec* s, Size2D src, Size2D dst, bool linear) {
  s->tag = kTag;
  s->interpolation = linear ? ResizeLinear : ResizeNearest;
  s->reserved8 = linear ? 1 : 0;
  s->reserved12 = 0;
  const int32_t b = linear ? 1 : 0;
  s->borderSize[0] = 2 * b;
  s->borderSize[1] = b;
  s->borderSize[2] = 2 * b;
  s->borderSize[3] = b;
  uint32_t g = gcdOf(static_cast<uint32_t>(src.height), static_cast<uint32_t>(dst.height));
  s->v.srcLen = src.height;
  s->v.dstLen = dst.height;
  s->v.srcPeriod = static_cast<int32_t>(static_cast<uint32_t>(src.height) / g);
  s->v.phaseCount = static_cast<int32_t>(static_cast<uint32_t>(dst.height) / g);
  g = gcdOf(static_cast<uint32_t>(src.width), static_cast<uint32_t>(dst.width));
  s->h.srcLen = src.width;
  s->h.dstLen = dst.width;
  s->h.srcPeriod = static_cast<int32_t>(static_cast<uint32_t>(src.width) / g);
  s->h.phaseCount = static_cast<int32_t>(static_cast<uint32_t>(dst.width) / g);
  s->v.indexTable = reinterpret_cast<int32_t*>(s + 1);
  s->h.indexTable = s->v.indexTable + dst.height;
  s->h.chromaIndexTable = s->h.indexTable + dst.width;
}

// Byte offset of the last complete pair of a row of `width` pixels.
inline int32_t lastPair(int32_t width) { return 4 * (width / 2) - 4; }

// ---- linear tiles ---------------------------------------------------------------------------------------

// A tile's view of the spec: the tables from the tile's first position on, and the source limits.
struct LinearTile {
  const uint8_t* origin;  // source pixel (0, 0)
  intptr_t srcStep;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t w, h;            // w even
  const int32_t* rows;     // h source rows
  const int32_t* lumaOff;  // w byte offsets of the left luma tap
  const int32_t* pairOff;  // w / 2 byte offsets of the left pair tap
  const float *fy, *fx, *fc;
  bool clamp;
  int32_t lastRow, lastLuma, lastChroma;  // the clamps (rows, luma bytes, pair bytes)
};

inline int32_t clampTo(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Pairs [k0, k1) of one source row filtered horizontally into 4 floats each, in destination byte order
// (Y0, Cb, Y1, Cr).
template <bool Clamp>
void rowPass(const LinearTile& t, const uint8_t* row, int32_t k0, int32_t k1, float* out) {
  for (int32_t k = k0; k < k1; ++k) {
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
    const float f0 = t.fx[2 * k], f1 = t.fx[2 * k + 1], g = t.fc[k];
    const float y0 = row[l0], y1 = row[l1], u = row[c + 1], v = row[c + 3];
    out[4 * k + 0] = y0 + f0 * (static_cast<float>(row[l0b]) - y0);
    out[4 * k + 1] = u + g * (static_cast<float>(row[cb + 1]) - u);
    out[4 * k + 2] = y1 + f1 * (static_cast<float>(row[l1b]) - y1);
    out[4 * k + 3] = v + g * (static_cast<float>(row[cb + 3]) - v);
  }
}
// The whole row: only the pairs at the ends whose taps (or the words they are read in) leave the image go
// the scalar way, clamped or not; the offsets grow with k, so those pairs are a prefix and a suffix.
template <bool Clamp>
void rowPass(const LinearTile& t, const uint8_t* row, float* out) {
  const int32_t pairs = t.w / 2;
  auto inside = [&t](int32_t k) {
    return t.lumaOff[2 * k] >= 0 && t.pairOff[k] >= 0 && t.lumaOff[2 * k + 1] + 2 <= t.lastLuma &&
           t.pairOff[k] + 4 <= t.lastChroma;
  };
  int32_t k0 = 0, k1 = pairs;
  while (k0 < pairs && !inside(k0)) ++k0;
  while (k1 > k0 && !inside(k1 - 1)) --k1;
  rowPass<Clamp>(t, row, 0, k0, out);
  lerpPairs(row, t.lumaOff + 2 * k0, t.pairOff + k0, t.fx + 2 * k0, t.fc + k0, k1 - k0, out + 4 * k0);
  rowPass<Clamp>(t, row, k1, pairs, out);
}

// Two buffers hold the filtered versions of the last two source rows asked for; a destination row whose
// rows are already held filters nothing, and consecutive rows usually share one.
template <bool Clamp>
void ownResizeYUY2Linear(const LinearTile& t, float* bufA, float* bufB) {
  float* buf[2] = {bufA, bufB};
  int64_t held[2] = {INT64_MIN, INT64_MIN};
  int next = 0;
  auto filtered = [&](int32_t r) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == r) {
        next = 1 - k;  // keep the row just used
        return buf[k];
      }
    float* b = buf[next];
    held[next] = r;
    next = 1 - next;
    rowPass<Clamp>(t, rowAt(t.origin, t.srcStep, r), b);
    return b;
  };
  for (int32_t i = 0; i < t.h; ++i) {
    int32_t n0 = t.rows[i], n1 = n0 + 1;
    if (Clamp) {
      n0 = clampTo(n0, t.lastRow);
      n1 = clampTo(n1, t.lastRow);
    }
    const float* p = filtered(n0);
    const float* q = n1 == n0 ? p : filtered(n1);  // into the other buffer: p stays held
    blendRows(p, q, t.fy[i], rowAt(t.dst, t.dstStep, i), 2 * t.w);
  }
}

}  // namespace

namespace {

// A register's lanes of pairs a step (eight with 256-bit integer lanes, four with 128-bit ones), the
// words read lane by lane (the gather instruction measured slower than the loads and inserts); returns
// the pairs done. Luma taps o and o + 2 are bytes 0 and 2 of the word at o, a pair's Cb and Cr bytes 1
// and 3 of the words at c and c + 4; the products and sums are those of the scalar loop. Without inserts
// (SSSE3) the scalar loop is as fast.
template <class I>
int32_t lerpPairsInLanes(const uint8_t* row, const int32_t* lumaOff, const int32_t* pairOff, const float* fx,
                         const float* fc, int32_t pairs, float* out) {
  int32_t k = 0;
  constexpr int n = sizeof(I) / 4;
  if constexpr (simd::kHasLaneInserts) {
    using U = simd::Vec<uint32_t, sizeof(I)>;
    using F = simd::Vec<float, sizeof(I)>;
    auto ldf = [](const float* p) {
      F v;
      __builtin_memcpy(&v, p, sizeof v);
      return v;
    };
    auto st = [](float* p, F v) { __builtin_memcpy(p, &v, sizeof v); };
    auto byteAt = [](I w, int shift) {
      return __builtin_convertvector(reinterpret_cast<I>((reinterpret_cast<U>(w) >> shift) & 0xFF), F);
    };
    auto words = [row](const int32_t* off, int32_t plus) {
      I v;
      for (int q = 0; q < n; ++q) v[q] = simd::ld<int32_t>(row + off[q] + plus);
      return v;
    };
    for (; k + n <= pairs; k += n) {
      F L[2];
      for (int h = 0; h < 2; ++h) {
        const I w = words(lumaOff + 2 * k + n * h, 0);
        const F a = byteAt(w, 0), b = byteAt(w, 16);
        L[h] = a + ldf(fx + 2 * k + n * h) * (b - a);
      }
      const I w0 = words(pairOff + k, 0), w1 = words(pairOff + k, 4);
      const F g = ldf(fc + k);
      const F u0 = byteAt(w0, 8), v0 = byteAt(w0, 24), u1 = byteAt(w1, 8), v1 = byteAt(w1, 24);
      const F u = u0 + g * (u1 - u0), v = v0 + g * (v1 - v0);
      float* o = out + 4 * k;
      if constexpr (n == 8) {
        const F uvLo = __builtin_shufflevector(u, v, 0, 8, 1, 9, 2, 10, 3, 11);
        const F uvHi = __builtin_shufflevector(u, v, 4, 12, 5, 13, 6, 14, 7, 15);
        st(o + 0, __builtin_shufflevector(L[0], uvLo, 0, 8, 1, 9, 2, 10, 3, 11));
        st(o + 8, __builtin_shufflevector(L[0], uvLo, 4, 12, 5, 13, 6, 14, 7, 15));
        st(o + 16, __builtin_shufflevector(L[1], uvHi, 0, 8, 1, 9, 2, 10, 3, 11));
        st(o + 24, __builtin_shufflevector(L[1], uvHi, 4, 12, 5, 13, 6, 14, 7, 15));
      } else {
        const F uvLo = __builtin_shufflevector(u, v, 0, 4, 1, 5), uvHi = __builtin_shufflevector(u, v, 2, 6, 3, 7);
        st(o + 0, __builtin_shufflevector(L[0], uvLo, 0, 4, 1, 5));
        st(o + 4, __builtin_shufflevector(L[0], uvLo, 2, 6, 3, 7));
        st(o + 8, __builtin_shufflevector(L[1], uvHi, 0, 4, 1, 5));
        st(o + 12, __builtin_shufflevector(L[1], uvHi, 2, 6, 3, 7));
      }
    }
  }
  return k;
}

}  // namespace

void lerpPairs(const uint8_t* row, const int32_t* lumaOff, const int32_t* pairOff, const float* fx, const float* fc,
               int32_t pairs, float* out) {
  int32_t k = lerpPairsInLanes<simd::VS32>(row, lumaOff, pairOff, fx, fc, pairs, out);
  for (; k < pairs; ++k) {
    const int32_t l0 = lumaOff[2 * k], l1 = lumaOff[2 * k + 1], c = pairOff[k];
    const float f0 = fx[2 * k], f1 = fx[2 * k + 1], g = fc[k];
    const float y0 = row[l0], y1 = row[l1], u = row[c + 1], v = row[c + 3];
    out[4 * k + 0] = y0 + f0 * (static_cast<float>(row[l0 + 2]) - y0);
    out[4 * k + 1] = u + g * (static_cast<float>(row[c + 5]) - u);
    out[4 * k + 2] = y1 + f1 * (static_cast<float>(row[l1 + 2]) - y1);
    out[4 * k + 3] = v + g * (static_cast<float>(row[c + 7]) - v);
  }
}

// A register of output bytes whose two 16-byte blocks hold bytes 0-7, 16-23 and 8-15, 24-31: the middle
// quarters swap back on the way out. One block is in order.
template <class B>
WYQ_SIMD_INLINE void storeQuartersInOrder(uint8_t* d, B v) {
  if constexpr (sizeof(B) == 32) {
    using Q = simd::Vec<uint64_t, 32>;
    const Q q = reinterpret_cast<Q>(v);
    const Q r = __builtin_shufflevector(q, q, 0, 2, 1, 3);
    __builtin_memcpy(d, &r, 32);
  } else {
    __builtin_memcpy(d, &v, sizeof(B));
  }
}

bool halvingTables(const int32_t* luma, const int32_t* pair, int32_t pairs) {
  if (pairs < 1) return false;
  const int32_t base = luma[0];
  for (int32_t k = 0; k < pairs; ++k)
    if (luma[2 * k] != base + 8 * k || luma[2 * k + 1] != base + 8 * k + 4 || pair[k] != base + 8 * k) return false;
  return true;
}

void nearestPairs(const uint8_t* row, const int32_t* luma, const int32_t* pair, int32_t pairs, bool halving,
                  uint8_t* d) {
  int32_t k = 0;
  if (halving) {
    // Bytes 0, 1, 4, 3 of each 8 source bytes: one byte shuffle a 16-byte block, a register of output
    // bytes from two registers of the row, while those end at or before the last tap (the last pair's
    // second luma, 8 (pairs - 1) + 4; an odd source width has nothing after it).
    using B = simd::VU8;
    constexpr int32_t n = sizeof(B);
    constexpr uint8_t z = 0x80;
    static constexpr uint8_t kPick[2][32] = {
        {0, 1, 4, 3, 8, 9, 12, 11, z, z, z, z, z, z, z, z, 0, 1, 4, 3, 8, 9, 12, 11, z, z, z, z, z, z, z, z},
        {z, z, z, z, z, z, z, z, 0, 1, 4, 3, 8, 9, 12, 11, z, z, z, z, z, z, z, z, 0, 1, 4, 3, 8, 9, 12, 11}};
    const B lo = simd::load<B>(kPick[0]), hi = simd::load<B>(kPick[1]);
    const uint8_t* s = row + luma[0];
    for (; 8 * k + 2 * n + 3 <= 8 * pairs; k += n / 4) {
      // Blocks of each register hold 8 output bytes from each 16 source bytes: the first register's
      // picks in each block's low half, the second's in its high half.
      const B v = simd::lookupBytes(simd::load<B>(s + 8 * k), lo) | simd::lookupBytes(simd::load<B>(s + 8 * k + n), hi);
      storeQuartersInOrder(d + 4 * k, v);
    }
  }
  auto word = [&](int32_t m) {
    return uint32_t{row[luma[2 * m]]} | uint32_t{row[pair[m] + 1]} << 8 | uint32_t{row[luma[2 * m + 1]]} << 16 |
           uint32_t{row[pair[m] + 3]} << 24;
  };
  // Four pairs' words a 16-byte store (a byte store each bounded the loop).
  for (; k + 4 <= pairs; k += 4) {
    const simd::Vec<uint32_t, 16> v{word(k), word(k + 1), word(k + 2), word(k + 3)};
    __builtin_memcpy(d + 4 * k, &v, 16);
  }
  for (; k < pairs; ++k) {
    const uint32_t v = word(k);
    __builtin_memcpy(d + 4 * k, &v, 4);
  }
}

void nearestRows(const uint8_t* origin, intptr_t srcStep, const int32_t* rows, int32_t h, const int32_t* luma,
                 const int32_t* pair, int32_t pairs, uint8_t* dst, intptr_t dstStep) {
  if (pairs < 1) return;
  const bool halving = halvingTables(luma, pair, pairs);
  const intptr_t n = 4 * static_cast<intptr_t>(pairs);
  // A row that reads the source row of the row before it (an enlargement's repeated rows) is a copy of
  // that row: the same bytes through the same tables, unless either row lies over the bytes they read
  // (offsets lo … hi of the source row: the row before, written, changed them; this one would change
  // them as it is made) or the two rows overlap each other.
  auto apart = [&](const uint8_t* d, const uint8_t* s) {
    const intptr_t lo = luma[0] < pair[0] ? luma[0] : pair[0];
    const intptr_t hi = luma[2 * pairs - 1] + 1 > pair[pairs - 1] + 4 ? luma[2 * pairs - 1] + 1 : pair[pairs - 1] + 4;
    const uintptr_t a = reinterpret_cast<uintptr_t>(d), r = reinterpret_cast<uintptr_t>(s);
    return a + static_cast<uintptr_t>(n) <= r + static_cast<uintptr_t>(lo) || r + static_cast<uintptr_t>(hi) <= a;
  };
  for (int32_t i = 0; i < h; ++i) {
    const uint8_t* s = rowAt(origin, srcStep, rows[i]);
    uint8_t* d = rowAt(dst, dstStep, i);
    if (i > 0 && rows[i] == rows[i - 1] && (dstStep >= n || dstStep <= -n)) {
      const uint8_t* before = rowAt(dst, dstStep, i - 1);
      if (apart(before, s) && apart(d, s)) {
        __builtin_memcpy(d, before, static_cast<size_t>(n));
        continue;
      }
    }
    nearestPairs(s, luma, pair, pairs, halving, d);
  }
}

bool halveExact(const uint8_t* origin, intptr_t srcStep, const int32_t* rows, const int32_t* lumaOff,
                const int32_t* pairOff, const float* fx, const float* fc, const float* fy, int32_t w, int32_t h,
                uint8_t* dst, intptr_t dstStep) {
  if (w < 2 || h < 1 || (ps_get_ssx() & 0x6000) != 0) return false;
  const int32_t base = lumaOff[0];
  for (int32_t m = 0; m < w; ++m)
    if (fx[m] != 0.5f || lumaOff[m] != base + 4 * m) return false;
  for (int32_t k = 0; k < w / 2; ++k)
    if (fc[k] != 0.5f || pairOff[k] != base + 8 * k) return false;
  for (int32_t i = 0; i < h; ++i)
    if (fy[i] != 0.5f || rows[i] != rows[0] + 2 * i) return false;
  // Output byte j of a pair takes source bytes first[j] and second[j] of its 8 (two source pairs) in both
  // rows: Y0 from the first pair's two lumas, Cb and Cr from both pairs, Y1 from the second pair's lumas.
  constexpr int first[4] = {0, 1, 4, 3}, second[4] = {2, 5, 6, 7};
  // In registers: each 8-byte group's bytes put in the order 0 2 1 5 4 6 3 7 by a byte shuffle (within
  // 16-byte blocks), so that one multiply-add of byte pairs by ones gives the four pair sums of a row in
  // output order (at most 510); both rows' sums added (at most 1020) and rounded the same way in 16-bit
  // lanes. A register of output bytes a step, from two of each row.
  using B = simd::VU8;
  using S = simd::VS16;
  constexpr int32_t n = sizeof(B);
  static constexpr uint8_t kOrder[32] = {0, 2, 1, 5, 4, 6, 3, 7, 8, 10, 9, 13, 12, 14, 11, 15,
                                         0, 2, 1, 5, 4, 6, 3, 7, 8, 10, 9, 13, 12, 14, 11, 15};
  const B order = simd::load<B>(kOrder);
  const simd::Vec<int8_t, n> ones = simd::Vec<int8_t, n>{} + 1;
  for (int32_t i = 0; i < h; ++i) {
    const uint8_t* r0 = rowAt(origin, srcStep, rows[i]) + base;
    const uint8_t* r1 = rowAt(r0, srcStep, 1);
    uint8_t* d = rowAt(dst, dstStep, i);
    int32_t k = 0;
    for (; 4 * k + n <= 2 * w; k += n / 4) {
      simd::Pack<S, 2> r;
      for (int q = 0; q < 2; ++q) {
        const B a = simd::lookupBytes(simd::load<B>(r0 + 8 * k + q * n), order);
        const B b = simd::lookupBytes(simd::load<B>(r1 + 8 * k + q * n), order);
        const S sum = simd::mulAddBytes(a, ones) + simd::mulAddBytes(b, ones);
        r.v[q] = (sum + 1 + ((sum >> 2) & 1)) >> 2;
      }
      simd::storeNarrowSat<uint8_t>(d + 4 * k, r);
    }
    for (; k < w / 2; ++k)
      for (int j = 0; j < 4; ++j) {
        const int32_t a = 8 * k + first[j], b = 8 * k + second[j];
        const uint32_t sum = uint32_t{r0[a]} + r0[b] + r1[a] + r1[b];
        const uint32_t q = sum >> 2;
        d[4 * k + j] = static_cast<uint8_t>((sum + 1 + (q & 1)) >> 2);
      }
  }
  return true;
}

void blendRows(const float* a, const float* b, float t, uint8_t* dst, int32_t n) {
  // 16 bytes a step: roundedByte in lanes, its clamps as maximum and minimum with 0 and 255 (the same
  // bytes for every value, NaN included: 0), the integral result truncated and narrowed.
  using I = simd::VS32;
  using F = simd::Vec<float, sizeof(I)>;
  constexpr int32_t m = sizeof(I) / 4, K = 16 / m;
  const F tv = simd::splat<F>(t), big = simd::splat<F>(12582912.0f), lo = F{}, hi = simd::splat<F>(255.0f);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    simd::Pack<I, K> r;
    for (int q = 0; q < K; ++q) {
      const F x = simd::load<F>(a + i + q * m), v = x + tv * (simd::load<F>(b + i + q * m) - x);
      r.v[q] = simd::truncToInt32(simd::minOf(simd::maxOf((v + big) - big, lo), hi));
    }
    simd::storeNarrowSat<uint8_t>(dst + i, r);
  }
  for (; i < n; ++i) dst[i] = roundedByte(a[i] + t * (b[i] - a[i]));
}

namespace {

// ---- entry frame ----------------------------------------------------------------------------------------

// Checks 1 to 7 of both processing functions, in order; StatusOk fills the clipped tile.
StatusCode processFront(const void* pSrc, const void* pDst, const void* pSpec, const void* pBuffer, Point2D off,
                        Size2D size, int32_t method, const ResizeYUV422Spec** spec, int32_t* w, int32_t* h) {
  if (size.width == 0 || size.height == 0) return WarnNothingDone;
  if (size.width < 2 || size.height < 1) return ErrSize;
  if (!pSrc || !pDst || !pSpec || !pBuffer) return ErrNullPointer;
  const ResizeYUV422Spec* s = at(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  // A nearest spec has no fraction tables or counts; a linear one would be read as nearest tables.
  if (s->interpolation != method) return ErrSpecMismatch;
  if (off.x < 0 || off.y < 0 || off.x >= s->h.dstLen || off.y >= s->v.dstLen) return ErrOutOfRange;
  if (off.x & 1) return ErrChromaAlign;
  const int32_t restX = s->h.dstLen - off.x, restY = s->v.dstLen - off.y;
  *w = even(size.width < restX ? size.width : restX);
  *h = size.height < restY ? size.height : restY;
  *spec = s;
  return StatusOk;
}

StatusCode processResult(const ResizeYUV422Spec* s, Size2D size) {
  if ((size.width & 1) || size.width > s->h.dstLen || size.height > s->v.dstLen) return WarnCropped;
  return StatusOk;
}

// Source offset of a tile at (x, y): floor(x·r_h) rounded down to even, floor(y·r_v).
void srcOffsetOf(const ResizeYUV422Spec* s, int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
  *sx = even(floorTo(static_cast<double>(x) * ratioH(s)));
  *sy = floorTo(static_cast<double>(y) * ratioV(s));
}

// The work buffer's copies of the index tables for the tile (absolute byte offsets); returns their end.
uint8_t* copyTables(const ResizeYUV422Spec* s, int32_t x, int32_t y, int32_t w, int32_t h, void* buffer,
                    int32_t** rows, int32_t** lumaOff, int32_t** pairOff) {
  int32_t* b = reinterpret_cast<int32_t*>(alignedAt(static_cast<uint8_t*>(buffer), 64));
  *rows = b;
  *lumaOff = b + h;
  *pairOff = *lumaOff + w;
  for (int32_t i = 0; i < h; ++i) (*rows)[i] = s->v.indexTable[y + i];
  for (int32_t m = 0; m < w; ++m) (*lumaOff)[m] = s->h.indexTable[x + m];
  for (int32_t k = 0; k < w / 2; ++k) (*pairOff)[k] = s->h.chromaIndexTable[x / 2 + k];
  return reinterpret_cast<uint8_t*>(*pairOff + w / 2);
}

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;
using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422GetSize)(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation,
                                                      uint32_t antialiasing, int32_t* pSpecSize,
                                                      int32_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  if (srcSize.width == 0 || srcSize.height == 0 || dstSize.width == 0 || dstSize.height == 0) return WarnNothingDone;
  if (srcSize.width < 2 || srcSize.height < 1 || dstSize.width < 2 || dstSize.height < 1) return ErrSize;
  if (interpolation != 0 && interpolation != 1 && interpolation != 2 && interpolation != 6 && interpolation != 8 &&
      interpolation != 16)
    return ErrInterpolation;
  if (interpolation != ResizeNearest && interpolation != ResizeLinear) return ErrMode;
  if (interpolation == ResizeLinear) {
    if (antialiasing != 0) return ErrMode;
    if (srcSize.width < 4 || srcSize.height < 2) return ErrSize;
  }
  const int64_t T = a32(dstSize.width) + a32(dstSize.height) + a32(dstSize.width) / 2;
  const int64_t spec = (interpolation == ResizeLinear ? 8 : 4) * T + 168;
  if (spec >= kLimit) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(spec + 64);
  *pInitBufSize = 64;
  if (oddWidth(srcSize, dstSize)) return WarnCropped;
  if (interpolation == ResizeNearest && antialiasing != 0) return WarnAntialiasIgnored;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422GetSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422LinearInit)(Size2D srcSize, Size2D dstSize, ResizeYUV422Spec* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (StatusCode st = initFront(srcSize, dstSize, true)) return st;
  ResizeYUV422Spec* s = at(pSpec);
  writeHead(s, srcSize, dstSize, true);
  const int32_t dw = dstSize.width, dh = dstSize.height, half = dw / 2;
  s->v.fracTable = reinterpret_cast<float*>(s->h.chromaIndexTable + half);
  s->h.fracTable = s->v.fracTable + dh;
  s->h.chromaFracTable = s->h.fracTable + dw;
  s->v.leadCount = s->v.trailCount = s->h.leadCount = s->h.trailCount = 0;
  const double rv = ratioV(s), rh = ratioH(s);
  for (int32_t i = 0; i < dh; ++i) {
    const double c = (i + 0.5) * rv - 0.5;
    const int32_t n = floorTo(c);
    s->v.indexTable[i] = n;
    s->v.fracTable[i] = static_cast<float>(c - n);
    if (c < 0) ++s->v.leadCount;
    if (c >= srcSize.height - 1) ++s->v.trailCount;
  }
  for (int32_t j = 0; j < dw; ++j) {
    const double c = (j + 0.5) * rh - 0.5;
    const int32_t n = floorTo(c);
    s->h.indexTable[j] = 2 * n;
    s->h.fracTable[j] = static_cast<float>(c - n);
    if (j < half) {
      s->h.chromaIndexTable[j] = 4 * n;
      s->h.chromaFracTable[j] = static_cast<float>(c - n);
      if (c < 0) ++s->h.leadCount;
    } else if (c >= srcSize.width - 1) {
      ++s->h.trailCount;
    }
  }
  return oddWidth(srcSize, dstSize) ? WarnCropped : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422LinearInit);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422NearestInit)(Size2D srcSize, Size2D dstSize, ResizeYUV422Spec* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (StatusCode st = initFront(srcSize, dstSize, false)) return st;
  ResizeYUV422Spec* s = at(pSpec);
  writeHead(s, srcSize, dstSize, false);
  const int32_t dw = dstSize.width, dh = dstSize.height, half = dw / 2;
  const double rv = ratioV(s), rh = ratioH(s);
  // A centre exactly on a pixel boundary takes the left or upper pixel.
  for (int32_t i = 0; i < dh; ++i) s->v.indexTable[i] = static_cast<int32_t>((i + 0.5) * rv - 1e-10);
  // An odd source width ends in a pixel without Cr: pairs stop at the last complete one (an enlargement
  // would otherwise name the incomplete pair).
  const int32_t pairLimit = lastPair(srcSize.width);
  for (int32_t j = 0; j < dw; ++j) {
    const int32_t n = static_cast<int32_t>((j + 0.5) * rh - 1e-10);
    s->h.indexTable[j] = 2 * n;
    if (j < half) s->h.chromaIndexTable[j] = 4 * n < pairLimit ? 4 * n : pairLimit;
  }
  return oddWidth(srcSize, dstSize) ? WarnCropped : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422NearestInit);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422GetBufSize)(const ResizeYUV422Spec* pSpec, Size2D dstSize,
                                                         int32_t* pBufSize) {
  if (!pSpec || !pBufSize) return ErrNullPointer;
  if (dstSize.width == 0 || dstSize.height == 0) return WarnNothingDone;
  const ResizeYUV422Spec* s = at(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  if (dstSize.width < 2 || dstSize.height < 1) return ErrSize;
  const int64_t w = dstSize.width, h = dstSize.height;
  int64_t size = 4 * (a32(w) + a32(h) + a32(w / 2));
  const int32_t interp = s->interpolation;
  if (interp == 0 || interp == 6 || interp == 8 || interp == 16) return ErrMode;
  if (interp == ResizeLinear) size += 4 * ((2 * w + 63) & ~int64_t{31}) + 8 * ((2 * (w / 2) + 63) & ~int64_t{31});
  if (size >= kLimit) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(size + 64);
  if ((dstSize.width & 1) || dstSize.width > s->h.dstLen || dstSize.height > s->v.dstLen) return WarnCropped;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422GetBufSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422GetBorderSize)(const ResizeYUV422Spec* pSpec, int32_t* pBorderSize) {
  if (!pSpec || !pBorderSize) return ErrNullPointer;
  const ResizeYUV422Spec* s = at(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  for (int k = 0; k < 4; ++k) pBorderSize[k] = s->borderSize[k];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422GetBorderSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422GetSrcOffset)(const ResizeYUV422Spec* pSpec, Point2D dstOffset,
                                                           Point2D* pSrcOffset) {
  if (!pSpec || !pSrcOffset) return ErrNullPointer;
  const ResizeYUV422Spec* s = at(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  const int32_t x = dstOffset.x, y = dstOffset.y;
  if (x < 0 || y < 0 || x >= s->h.dstLen || y >= s->v.dstLen) return ErrOutOfRange;
  if (x & 1) return ErrChromaAlign;
  srcOffsetOf(s, x, y, &pSrcOffset->x, &pSrcOffset->y);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422GetSrcOffset);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422GetSrcRoi)(const ResizeYUV422Spec* pSpec, Point2D dstRoiOffset,
                                                        Size2D dstRoiSize, Point2D* pSrcRoiOffset,
                                                        Size2D* pSrcRoiSize) {
  if (!pSpec || !pSrcRoiOffset || !pSrcRoiSize) return ErrNullPointer;
  const ResizeYUV422Spec* s = at(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  const int32_t x = dstRoiOffset.x, y = dstRoiOffset.y;
  if (x < 0 || y < 0 || x >= s->h.dstLen || y >= s->v.dstLen) return ErrOutOfRange;
  if (dstRoiSize.width < 2 || dstRoiSize.height < 1) return ErrSize;
  if (x & 1) return ErrChromaAlign;
  const int32_t w = dstRoiSize.width > s->h.dstLen - x ? s->h.dstLen - x : dstRoiSize.width;
  const int32_t h = dstRoiSize.height > s->v.dstLen - y ? s->v.dstLen - y : dstRoiSize.height;
  const int32_t sx = floorTo(static_cast<double>(x) * ratioH(s));
  const int32_t sy = floorTo(static_cast<double>(y) * ratioV(s));
  const int32_t last = s->h.indexTable[x + w - 1] / 2;
  pSrcRoiOffset->x = even(sx);
  pSrcRoiOffset->y = sy;
  pSrcRoiSize->width = even(last + 2) - even(sx);
  pSrcRoiSize->height = s->v.indexTable[y + h - 1] - sy + 1;
  if (dstRoiSize.width > s->h.dstLen || dstRoiSize.height > s->v.dstLen) return WarnCropped;
  if (dstRoiSize.width & 1) return WarnCropped;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422GetSrcRoi);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422Linear_8u_C2R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                            int32_t dstStep, Point2D dstOffset, Size2D dstSize,
                                                            BorderWord border, const Wyq8u* pBorderValue,
                                                            const ResizeYUV422Spec* pSpec, Wyq8u* pBuffer) {
  (void)pBorderValue;
  const ResizeYUV422Spec* s = nullptr;
  int32_t w = 0, h = 0;
  if (StatusCode st = processFront(pSrc, pDst, pSpec, pBuffer, dstOffset, dstSize, ResizeLinear, &s, &w, &h))
    return st;
  if (border < 0 || border >= 256 || (border != BorderAllInMem && border != BorderRepl)) return ErrBorder;
  const int32_t x = dstOffset.x, y = dstOffset.y;
  int32_t sx, sy;
  srcOffsetOf(s, x, y, &sx, &sy);
  int32_t *rows, *lumaOff, *pairOff;
  uint8_t* end = copyTables(s, x, y, w, h, pBuffer, &rows, &lumaOff, &pairOff);
  if (w < 2) return processResult(s, dstSize);
  float* bufA = reinterpret_cast<float*>(alignedAt(end, 32));
  float* bufB = bufA + r32(2 * static_cast<int64_t>(w));
  LinearTile t;
  t.srcStep = srcStep;
  t.origin = advance(pSrc, -static_cast<intptr_t>(sy) * srcStep - 2 * static_cast<intptr_t>(sx));
  t.dst = pDst;
  t.dstStep = dstStep;
  t.w = w;
  t.h = h;
  t.rows = rows;
  t.lumaOff = lumaOff;
  t.pairOff = pairOff;
  t.fy = s->v.fracTable + y;
  t.fx = s->h.fracTable + x;
  t.fc = s->h.chromaFracTable + x / 2;
  t.lastRow = s->v.srcLen - 1;
  t.lastLuma = 2 * (s->h.srcLen - 1);
  t.lastChroma = lastPair(s->h.srcLen);
  // Halving: every tap lies inside the image (or in memory, for BorderAllInMem).
  const bool inside = border != BorderRepl ||
                      (rows[0] >= 0 && rows[h - 1] + 1 <= t.lastRow && lumaOff[0] >= 0 &&
                       lumaOff[w - 1] + 2 <= t.lastLuma && pairOff[w / 2 - 1] + 4 <= t.lastChroma);
  if (inside && halveExact(t.origin, srcStep, rows, lumaOff, pairOff, t.fx, t.fc, t.fy, w, h, pDst, dstStep))
    return processResult(s, dstSize);
  if (doubleExact({t.origin, t.srcStep, pDst, dstStep, w, h, rows, lumaOff, pairOff, t.fy, t.fx, t.fc,
                   border == BorderRepl, t.lastRow, t.lastLuma, t.lastChroma, reinterpret_cast<uint16_t*>(bufA),
                   reinterpret_cast<uint16_t*>(bufB)}))
    return processResult(s, dstSize);
  if (border == BorderRepl) ownResizeYUY2Linear<true>(t, bufA, bufB);
  else ownResizeYUY2Linear<false>(t, bufA, bufB);
  return processResult(s, dstSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422Linear_8u_C2R);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV422Nearest_8u_C2R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                             int32_t dstStep, Point2D dstOffset, Size2D dstSize,
                                                             const ResizeYUV422Spec* pSpec, Wyq8u* pBuffer) {
  const ResizeYUV422Spec* s = nullptr;
  int32_t w = 0, h = 0;
  if (StatusCode st = processFront(pSrc, pDst, pSpec, pBuffer, dstOffset, dstSize, ResizeNearest, &s, &w, &h))
    return st;
  const int32_t x = dstOffset.x, y = dstOffset.y;
  int32_t sx, sy;
  srcOffsetOf(s, x, y, &sx, &sy);
  int32_t *rows, *lumaOff, *pairOff;
  copyTables(s, x, y, w, h, pBuffer, &rows, &lumaOff, &pairOff);
  const uint8_t* origin = advance(pSrc, -static_cast<intptr_t>(sy) * srcStep - 2 * static_cast<intptr_t>(sx));
  nearestRows(origin, srcStep, rows, h, lumaOff, pairOff, w / 2, pDst, dstStep);
  return processResult(s, dstSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV422Nearest_8u_C2R);
