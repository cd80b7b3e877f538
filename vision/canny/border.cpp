// Canny edges from an 8-bit image with its own Sobel or Scharr derivatives over the source extended by the
// border rule.
//
// The extended source P: the region, grown by h = c / 2 pixels on each side whose bit says it is in memory,
// and beyond that rectangle the nearest pixel of it (BorderRepl) or borderValue (BorderConst). Rows of P
// are built one at a time into a ring of c rows of W + c - 1 bytes, so any row step (negative included)
// and any region size take the same path; the derivatives are exact integer sums over that ring.
//
// General path (height 4 or more): magnitudes in a ring of four rows of W + 2 floats (ends 0), sector codes
// then the survivor marks (weak, or edge for the strong ones) in a byte map with a zero frame, the strong
// pixels' map offsets stacked and grown over the map, and the edge image written from the map in one
// pass. Sectors from t = 0.41421357f·fx and v = (fx + fx) + t. Small-image path (height 3 or less): the
// same magnitudes and neighbour tests, sectors from float(atan2(dy, dx)).
//
// Buffer, from the first 32-byte boundary (sizes in wyqiCannyBorderGetSize): general path map, ring, an
// edge stack of one pair per pixel (one offset per pixel used), the region a bordered copy of the source
// would take when min(W, H) < c, and the P rows; small path the P rows, the magnitude plane with its zero
// frame, the stack and the sector codes. The query reports the larger layout.
#include <stdint.h>
#include <string.h>
#include <emmintrin.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace cannyborder {
namespace {

inline int64_t align32(int64_t v) { return (v + 31) & ~int64_t(31); }
inline uint8_t* alignPtr(uint8_t* p) { return p + ((32 - reinterpret_cast<uintptr_t>(p) % 32) % 32); }

struct Layout {
  int64_t map, ring, stack, copy, rows;  // general path region sizes
  int64_t sRows, sMag, sStack, sCodes;   // small path
  int64_t general() const { return map + ring + stack + copy + rows; }
  int64_t small() const { return sRows + sMag + sStack + sCodes; }
  int64_t total() const { return 64 + (general() > small() ? general() : small()); }
};

Layout layoutOf(int64_t W, int64_t H, int64_t c) {
  Layout l;
  const int64_t s = (W + c - 1) * (H + c - 1);
  l.map = align32(s);
  l.ring = align32(16 * (W + c - 1));
  l.stack = align32(4 * s > 8 * W * H ? 4 * s : 8 * W * H);  // one (row, column) pair per pixel at least
  l.copy = (W < c || H < c) ? align32(s) : 0;
  l.rows = align32(c * (W + c - 1));
  l.sRows = l.rows;
  l.sMag = align32(4 * (W + 2) * (H + 2));
  l.sStack = align32(8 * W * H);
  l.sCodes = align32(W * H);
  return l;
}

struct Source {
  const uint8_t* base;  // pixel (0, 0)
  int64_t step;         // signed bytes
  int64_t W, H, h;
  int64_t r0, r1, c0, c1;  // the rectangle in memory, inclusive
  bool constant;
  uint8_t value;
};

// Row i (-h .. H - 1 + h) of P into out[0 .. W + 2h - 1] (column j at out[j + h]).
void buildRow(const Source& s, int64_t i, uint8_t* out) {
  const int64_t n = s.W + 2 * s.h;
  if (i < s.r0 || i > s.r1) {
    if (s.constant) {
      memset(out, s.value, static_cast<size_t>(n));
      return;
    }
    i = i < s.r0 ? s.r0 : s.r1;
  }
  const uint8_t* row = s.base + i * s.step;
  // Columns inside the rectangle are one copy; those beyond it take the edge pixel or the constant.
  const int64_t a = s.c0 > -s.h ? s.c0 : -s.h, b = s.c1 < s.W - 1 + s.h ? s.c1 : s.W - 1 + s.h;
  memcpy(out + a + s.h, row + a, static_cast<size_t>(b - a + 1));
  for (int64_t j = -s.h; j < a; ++j) out[j + s.h] = s.constant ? s.value : row[s.c0];
  for (int64_t j = b + 1; j < s.W + s.h; ++j) out[j + s.h] = s.constant ? s.value : row[s.c1];
}

inline float magnitude(int32_t dx, int32_t dy, bool l2) {
  const float fx = static_cast<float>(dx < 0 ? -dx : dx), fy = static_cast<float>(dy < 0 ? -dy : dy);
  if (!l2) return fx + fy;
  // The correctly rounded square root of the single-precision sum, widened: what wyqsSqrtOne gives, by
  // the instruction.
  const float q = fx * fx + fy * fy;
  return static_cast<float>(_mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(static_cast<double>(q)))));
}

// Sector codes: 1 horizontal, 2 diagonal with signs differing, 3 vertical, 4 diagonal with equal signs.
inline uint8_t sectorTV(int32_t dx, int32_t dy) {
  const float fx = static_cast<float>(dx < 0 ? -dx : dx), fy = static_cast<float>(dy < 0 ? -dy : dy);
  const float t = 0.41421357f * fx, v = (fx + fx) + t;
  if (fy > v) return 3;
  if (t > fy) return 1;
  return (dx < 0) != (dy < 0) ? 2 : 4;
}
inline uint8_t sectorAtan(int32_t dx, int32_t dy) {
  float a = static_cast<float>(wyqsAtan2One(static_cast<double>(dy), static_cast<double>(dx)));
  if (a < 0.0f) a = a + 3.1415927f;
  if (a < 0.39269909f) return 1;
  if (a <= 1.1780972f) return 4;
  if (a < 1.9634955f) return 3;
  if (a <= 2.7488937f) return 2;
  return 1;
}

// Column offsets of the minus neighbour (row r - 1) per code 2 .. 4; the plus neighbour (row r + 1) takes
// the opposite offset. Code 1 compares within the row.
constexpr int32_t kShift[5] = {0, 0, 1, 0, -1};

// Local-maximum test: strict against the minus neighbour, and against the plus neighbour except that a
// horizontal or vertical tie goes to the left or upper pixel.
inline bool isMax(float m, float minus, float plus, uint8_t code) {
  return m > minus && (m > plus || ((code == 1 || code == 3) && m == plus));
}

struct Stack {
  int32_t* base;
  int64_t count;  // values, two per pair
  void push(int64_t r, int64_t c) {
    base[count] = static_cast<int32_t>(r);
    base[count + 1] = static_cast<int32_t>(c);
    count += 2;
  }
};

// Marks the stacked pixels and grows them through the survivors of `survivor(r, c)`.
template <class Survivor>
void hysteresis(Stack& st, uint8_t* edges, int64_t edgesStep, int64_t W, int64_t H, const Survivor& survivor) {
  for (int64_t i = 0; i < st.count; i += 2) edges[st.base[i] * edgesStep + st.base[i + 1]] = 255;
  while (st.count > 0) {
    st.count -= 2;
    const int64_t r = st.base[st.count], c = st.base[st.count + 1];
    for (int64_t dr = -1; dr <= 1; ++dr)
      for (int64_t dc = -1; dc <= 1; ++dc) {
        if (dr == 0 && dc == 0) continue;
        const int64_t rr = r + dr, cc = c + dc;
        if (rr < 0 || cc < 0 || rr >= H || cc >= W || !survivor(rr, cc)) continue;
        uint8_t* e = edges + rr * edgesStep + cc;
        if (*e) continue;
        *e = 255;
        st.push(rr, cc);
      }
  }
}

// Map bytes of the general path: 0 the frame and pixels at or below the low threshold (or 4, see rowDerivs),
// 1 .. 4 sector codes of the suppressed, kWeak survivors not (yet) reached, kEdge edges.
constexpr uint8_t kWeak = 0x80, kEdge = 0xFF;

// Map offsets ((r + 1) · pitch + c + 1), one per pixel at most: a pixel is pushed only as it turns kEdge.
// Offsets lie within the map, which the size query keeps below 2^31 bytes.
struct Offsets {
  int32_t* base;
  int64_t count;
};

// Grows the seeds (already kEdge) through the 8-connected kWeak survivors. The zero frame stops the growth
// at the region's sides, so no neighbour needs a bounds test; the set reached does not depend on the order.
void growOnMap(uint8_t* map, int64_t pitch, Offsets& st) {
  const int64_t d[8] = {-pitch - 1, -pitch, -pitch + 1, -1, 1, pitch - 1, pitch, pitch + 1};
  while (st.count > 0) {
    const int64_t o = st.base[--st.count];
    for (int k = 0; k < 8; ++k) {
      uint8_t* q = map + o + d[k];
      if (*q != kWeak) continue;
      *q = kEdge;
      st.base[st.count++] = static_cast<int32_t>(o + d[k]);
    }
  }
}

struct Params {
  int32_t c;
  const int32_t* w3;  // 3x3 weights, or null for the 5x5 Sobel
  bool l2;
  float low, high;
};

// The rows of P around ROI row r, from a ring of c built rows (P row i in slot (i + h) mod c).
struct RowRing {
  const Source* s;
  uint8_t* mem;
  int64_t pitch, c;
  uint8_t* slot(int64_t i) { return mem + ((i + s->h) % c) * pitch; }
  void prime() {
    for (int64_t i = -s->h; i < s->h; ++i) buildRow(*s, i, slot(i));
  }
  // Rows r - h .. r + h; builds row r + h (row r - h - 1 leaves the ring).
  void rowsFor(int64_t r, const uint8_t** out) {
    buildRow(*s, r + s->h, slot(r + s->h));
    for (int64_t k = 0; k < c; ++k) out[k] = slot(r - s->h + k);
  }
};

// Magnitudes and sector codes of ROI row r into m[0 .. W-1] and codes[0 .. W-1] (disjoint from the rows of
// P, which restrict tells the vectoriser). A magnitude not above the low threshold is stored as 0 with code 4
// (the general path's tangent sectors leave the map's 0 where a whole register is below); such a pixel's
// code decides nothing, since a magnitude of 0 is never a maximum.
template <class Sector>
void rowDerivs(RowRing& ring, const Params& p, int64_t r, const Sector& sector, float* __restrict m,
               uint8_t* __restrict codes) {
  const uint8_t* rows[5];
  ring.rowsFor(r, rows);
  const int64_t W = ring.s->W;
  // The derivatives of a block of columns first, one loop per kernel size (the exact integer sums the
  // vectoriser can take), then the magnitudes and sectors. Derivatives are at most 1020 (3x3 Sobel), 4080
  // (Scharr) and 12240 (5x5) in magnitude: 16-bit lanes hold them exactly, at twice the lanes of 32-bit
  // sums (a wrapped intermediate sum ends in the same value).
  constexpr int64_t kBlock = 256;
  int16_t gx[kBlock], gy[kBlock];
  for (int64_t x0 = 0; x0 < W; x0 += kBlock) {
    const int64_t n = W - x0 < kBlock ? W - x0 : kBlock;
    if (p.w3) {
      // The two 3x3 operators' weights (1 2 1 and 3 10 3, symmetric) as constants: shifts and adds where
      // weights read at run time cost a 32-bit multiply per term.
      const uint8_t *a = rows[0] + x0, *b = rows[1] + x0, *e = rows[2] + x0;  // column x - 1 at [0]
      auto run = [&](auto outer, auto middle) {
        constexpr int32_t w0 = decltype(outer)::value, w1 = decltype(middle)::value;
        for (int64_t i = 0; i < n; ++i) {
          gx[i] = int16_t(w0 * (int32_t(a[i + 2]) - a[i]) + w1 * (int32_t(b[i + 2]) - b[i]) + w0 * (int32_t(e[i + 2]) - e[i]));
          gy[i] = int16_t(w0 * (int32_t(e[i]) - a[i]) + w1 * (int32_t(e[i + 1]) - a[i + 1]) + w0 * (int32_t(e[i + 2]) - a[i + 2]));
        }
      };
      if (p.w3[1] == 2)
        run(std::integral_constant<int32_t, 1>{}, std::integral_constant<int32_t, 2>{});
      else
        run(std::integral_constant<int32_t, 3>{}, std::integral_constant<int32_t, 10>{});
    } else {
      const uint8_t *r0 = rows[0] + x0, *r1 = rows[1] + x0, *r2 = rows[2] + x0, *r3 = rows[3] + x0,
                    *r4 = rows[4] + x0;
      // Smoothing 1 4 6 4 1 and difference -1 -2 0 2 1 along the row, then across the rows.
      auto sm = [](const uint8_t* q, int64_t i) {
        return int32_t(q[i]) + 4 * int32_t(q[i + 1]) + 6 * int32_t(q[i + 2]) + 4 * int32_t(q[i + 3]) + int32_t(q[i + 4]);
      };
      auto df = [](const uint8_t* q, int64_t i) {
        return (int32_t(q[i + 4]) - q[i]) + 2 * (int32_t(q[i + 3]) - q[i + 1]);
      };
      for (int64_t i = 0; i < n; ++i) {
        gx[i] = int16_t(df(r0, i) + 4 * df(r1, i) + 6 * df(r2, i) + 4 * df(r3, i) + df(r4, i));
        gy[i] = int16_t((sm(r4, i) - sm(r0, i)) + 2 * (sm(r3, i) - sm(r1, i)));
      }
    }
    // Magnitudes by registers (the same single-precision steps and correctly rounded square root per
    // lane), sectors of the passing pixels one by one.
    constexpr int kW = simd::kIntBytes;
    using VI = simd::Vec<int32_t, kW>;
    using VF = simd::Vec<float, kW>;
    constexpr int64_t L = kW / 4;
    int64_t i = 0;
    const VF low = simd::splat<VF>(p.low);
    // The tangent sectors by registers too (sectorTV lane by lane); other sector rules one by one.
    const bool tv = &sector == &sectorTV;
    for (; i + L <= n; i += L) {
      const VI sx = simd::loadWiden<VI, int16_t>(gx + i), sy = simd::loadWiden<VI, int16_t>(gy + i);
      VI ax = sx, ay = sy;
      ax = ax < 0 ? -ax : ax;
      ay = ay < 0 ? -ay : ay;
      const VF fx = simd::toFloat(ax), fy = simd::toFloat(ay);
      VF v;
      if (p.l2) {
        // The single-precision square root is correctly rounded, and so is the double one of the widened
        // sum rounded back (53 ≥ 2 · 24 + 2 bits leave no double rounding): the same bits, at twice the lanes.
        v = simd::sqrtOf(fx * fx + fy * fy);
      } else {
        v = fx + fy;
      }
      const auto pass = v > low;
      simd::store(m + x0 + i, simd::select(pass, v, simd::zero<VF>()));
      if (tv) {
        // Registers with no magnitude above the low threshold (most of an image) keep the map's zeros.
        if (!simd::signBits(pass)) continue;
        const VF t = simd::splat<VF>(0.41421357f) * fx, w = (fx + fx) + t;
        const VI c = fy > w ? VI{} + 3 : t > fy ? VI{} + 1 : (sx ^ sy) < 0 ? VI{} + 2 : VI{} + 4;
        // Codes 1 .. 4 narrowed by two saturating packs (the lane-by-lane conversion is lowered to byte
        // extracts and shifts); the first L bytes are the lanes in order.
        const VI cs = simd::select(pass, c, VI{} + 4);
        const auto w16 = simd::packSat<int16_t>(cs, cs);
        const auto b8 = simd::packSat<uint8_t>(w16, w16);
        __builtin_memcpy(codes + x0 + i, &b8, L);
      }
    }
    const int64_t vectorCodes = tv ? i : 0;
    for (; i < n; ++i) {
      const float v = magnitude(gx[i], gy[i], p.l2);
      m[x0 + i] = v > p.low ? v : 0.0f;
    }
    for (i = vectorCodes; i < n; ++i) codes[x0 + i] = m[x0 + i] != 0.0f ? sector(gx[i], gy[i]) : uint8_t(4);
  }
}

void generalPath(const Source& s, const Params& p, uint8_t* edges, int64_t edgesStep, uint8_t* buf, const Layout& l) {
  const int64_t W = s.W, H = s.H, mapPitch = W + 2;
  uint8_t* map = buf;
  float* ring = reinterpret_cast<float*>(buf + l.map);
  Offsets seeds{reinterpret_cast<int32_t*>(buf + l.map + l.ring), 0};
  RowRing rr{&s, buf + l.map + l.ring + l.stack + l.copy, W + 2 * s.h, p.c};
  memset(map, 0, static_cast<size_t>(mapPitch * (H + 2)));
  memset(ring, 0, static_cast<size_t>(16 * (W + 2)));
  auto magRow = [&](int64_t r) { return ring + ((r + 1) & 3) * (W + 2) + 1; };
  auto mapRow = [&](int64_t r) { return map + (r + 1) * mapPitch + 1; };
  auto compute = [&](int64_t r) {
    float* m = magRow(r);
    uint8_t* codes = mapRow(r);
    rowDerivs(rr, p, r, sectorTV, m, codes);
  };
  auto suppress = [&](int64_t r) {
    const float *m = magRow(r), *up = magRow(r - 1), *dn = magRow(r + 1);
    uint8_t* codes = mapRow(r);
    auto one = [&](int64_t x) {
      const float v = m[x];
      const uint8_t code = codes[x];
      const bool keep = code == 1 ? isMax(v, m[x - 1], m[x + 1], code)
                                  : isMax(v, up[x + kShift[code]], dn[x - kShift[code]], code);
      if (!keep) return;
      // Strong pixels are edges from the start (0xFF) and seed the growth; weak survivors wait as 0x80.
      if (v > p.high) {
        codes[x] = kEdge;
        seeds.base[seeds.count++] = static_cast<int32_t>((r + 1) * mapPitch + x + 1);
      } else {
        codes[x] = kWeak;
      }
    };
    // Registers of pixels: each lane's neighbours picked by its sector code from the eight loaded around
    // it, the same comparisons as isMax, and the marks written as one register of bytes; strong lanes are
    // stacked from their bit mask in increasing x. Registers whose magnitudes are all 0 (at or below the low
    // threshold) are passed over; the ends of every magnitude row are 0, so x - 1 and x + L are readable.
    constexpr int kW = simd::kIntBytes;
    using VF = simd::Vec<float, kW>;
    using VI = simd::Vec<int32_t, kW>;
    constexpr int64_t L = kW / 4;
    const VF high = simd::splat<VF>(p.high);
    int64_t x = 0;
    for (; x + L <= W; x += L) {
      const VF v = simd::load<VF>(m + x);
      if (!simd::signBits(v != simd::zero<VF>())) continue;
      const VI code = simd::loadWiden<VI, uint8_t>(codes + x);
      const VI c1 = code == 1, c2 = code == 2, c3 = code == 3;
      const VF minus = simd::select(c1, simd::load<VF>(m + x - 1),
                                    simd::select(c2, simd::load<VF>(up + x + 1),
                                                 simd::select(c3, simd::load<VF>(up + x), simd::load<VF>(up + x - 1))));
      const VF plus = simd::select(c1, simd::load<VF>(m + x + 1),
                                   simd::select(c2, simd::load<VF>(dn + x - 1),
                                                simd::select(c3, simd::load<VF>(dn + x), simd::load<VF>(dn + x + 1))));
      const VI keep = (v > minus) & ((v > plus) | ((c1 | c3) & (v == plus)));
      if (!simd::signBits(keep)) continue;
      const VI strong = keep & (v > high);
      const VI marks = simd::select(strong, VI{} + kEdge, simd::select(keep, VI{} + kWeak, code));
      const auto w16 = simd::packSat<int16_t>(marks, marks);
      const auto b8 = simd::packSat<uint8_t>(w16, w16);
      __builtin_memcpy(codes + x, &b8, L);
      for (uint32_t bits = simd::signBits(strong); bits; bits &= bits - 1)
        seeds.base[seeds.count++] = static_cast<int32_t>((r + 1) * mapPitch + x + __builtin_ctz(bits) + 1);
    }
    for (; x < W; ++x)
      if (m[x] != 0.0f) one(x);
  };
  rr.prime();
  compute(0);
  for (int64_t r = 1; r < H; ++r) {
    compute(r);
    suppress(r - 1);
  }
  memset(magRow(H) - 1, 0, static_cast<size_t>(4 * (W + 2)));
  suppress(H - 1);
  growOnMap(map, mapPitch, seeds);
  // Every edge byte from the map in one pass (the map's edges are 0xFF exactly).
  for (int64_t r = 0; r < H; ++r) {
    const uint8_t* mr = mapRow(r);
    uint8_t* e = edges + r * edgesStep;
    for (int64_t x = 0; x < W; ++x) e[x] = mr[x] == kEdge ? 255 : 0;
  }
}

inline float negated(float v) {
  return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, v) ^ 0x80000000u);
}

void smallPath(const Source& s, const Params& p, uint8_t* edges, int64_t edgesStep, uint8_t* buf, const Layout& l) {
  const int64_t W = s.W, H = s.H, pitch = W + 2;
  RowRing rr{&s, buf, W + 2 * s.h, p.c};
  float* mag = reinterpret_cast<float*>(buf + l.sRows);
  Stack st{reinterpret_cast<int32_t*>(buf + l.sRows + l.sMag), 0};
  uint8_t* codes = buf + l.sRows + l.sMag + l.sStack;
  memset(mag, 0, static_cast<size_t>(4 * pitch * (H + 2)));
  auto M = [&](int64_t r, int64_t c) -> float& { return mag[(r + 1) * pitch + c + 1]; };
  rr.prime();
  for (int64_t r = 0; r < H; ++r) rowDerivs(rr, p, r, sectorAtan, &M(r, 0), codes + r * W);
  // Neighbours per code: plus (r + shy, c + shx), minus (r - shy, c - shx).
  static const int32_t shx[4] = {1, -1, 0, 1}, shy[4] = {0, 1, 1, 1};
  for (int64_t r = 0; r < H; ++r)
    for (int64_t c = 0; c < W; ++c) {
      const uint8_t code = codes[r * W + c];
      const int64_t ox = shx[code - 1], oy = shy[code - 1];
      const float m = M(r, c), plus = M(r + oy, c + ox);
      // A neighbour met earlier may hold a negated magnitude: compare with its absolute value.
      const float minus = static_cast<float>(wyqsFabsOne(static_cast<double>(M(r - oy, c - ox))));
      if (isMax(m, minus, plus, code)) {
        if (m > p.high) st.push(r, c);
      } else {
        M(r, c) = negated(m);
      }
    }
  if (st.count == 0) return;
  // Survivors keep a magnitude above the low threshold; suppressed ones were negated.
  hysteresis(st, edges, edgesStep, W, H, [&](int64_t r, int64_t c) { return M(r, c) > p.low; });
}

StatusCode cannyBorder(const uint8_t* src, int32_t srcStep, uint8_t* edges, int32_t edgesStep, Size2D roi,
                       int32_t filterKind, int32_t mask, uint32_t border, uint8_t value, float low, float high,
                       int32_t norm, uint8_t* buffer) {
  if (mask != 33 && (filterKind == GradScharr || mask != 55)) return ErrMaskSize;
  if (!src || !edges || !buffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (filterKind != GradSobel && filterKind != GradScharr) return ErrBadArgument;
  if (norm != NormL1 && norm != NormL2) return ErrBadArgument;
  if (low < 0.0f || low > high) return ErrBadArgument;
  if (border > 255) return ErrBorder;
  if (border != BorderAllInMem && (border & 15u) != 1 && (border & 15u) != 6) return ErrBorder;
  const int64_t W = roi.width, H = roi.height, c = mask == 33 ? 3 : 5, h = c / 2;
  Source s;
  s.base = src, s.step = srcStep, s.W = W, s.H = H, s.h = h;
  s.r0 = (border & BorderTopInMem) ? -h : 0;
  s.r1 = (border & BorderBottomInMem) ? H - 1 + h : H - 1;
  s.c0 = (border & BorderLeftInMem) ? -h : 0;
  s.c1 = (border & BorderRightInMem) ? W - 1 + h : W - 1;
  s.constant = (border & 15u) == 6;
  s.value = value;
  static const int32_t sobel[3] = {1, 2, 1}, scharr[3] = {3, 10, 3};
  const Params p{static_cast<int32_t>(c), c == 5 ? nullptr : filterKind == GradScharr ? scharr : sobel, norm == NormL2,
                 low, high};
  const Layout l = layoutOf(W, H, c);
  uint8_t* buf = alignPtr(buffer);
  if (H <= 3) {
    for (int64_t y = 0; y < H; ++y) memset(edges + y * edgesStep, 0, static_cast<size_t>(W));
    smallPath(s, p, edges, edgesStep, buf, l);
  } else {
    generalPath(s, p, edges, edgesStep, buf, l);  // writes every edge byte
  }
  return StatusOk;
}

}  // namespace
}  // namespace cannyborder
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiCannyBorderGetSize)(Size2D roiSize, int32_t filterKind, int32_t mask, int32_t dataType,
                                                     int32_t* pBufferSize) {
  (void)filterKind, (void)dataType;
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (mask != 33 && mask != 55) return ErrMaskSize;
  const int64_t size = cannyborder::layoutOf(roiSize.width, roiSize.height, mask == 33 ? 3 : 5).total();
  if (size > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiCannyBorderGetSize);

extern "C" StatusCode WYQ_FN(wyqiCannyBorder_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDstEdges,
                                                     int32_t dstEdgeStep, Size2D roiSize, GradKernel filterKind,
                                                     int32_t mask, BorderWord borderType, Wyq8u borderValue,
                                                     Wyq32f lowThreshold, Wyq32f highThreshold, NormFlag norm,
                                                     Wyq8u* pBuffer) {
  return cannyborder::cannyBorder(pSrc, srcStep, pDstEdges, dstEdgeStep, roiSize, filterKind, mask,
                                  static_cast<uint32_t>(borderType), borderValue, lowThreshold, highThreshold, norm,
                                  pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiCannyBorder_8u_C1R);
