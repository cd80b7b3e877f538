// The bilateral filter with border, 8u and 32f, one or three interleaved channels: each destination pixel
// the weighted mean of the pixels in the disc of radius r around it, weighted by the spatial Gaussian of
// the distance times the range Gaussian of the value difference (the L1 distance for three channels).
//
// Spec block (caller memory, any alignment): byte 0 holds k = 8 − (address mod 8); the base at block + k
// holds, little-endian, the tag 0x4B61738D, filter kind (100), distance method (2), element type (1 or 13),
// channels, radius, σv², σs², then the tables as floats at base + 32. The layout holds no pointers and is
// the same on both word sizes.
//   8u:  the range table RT[i] = E(i² cv) (256 per channel, L1 index for three), every entry from the
//        first below 1e-10 on set to 0; then the spatial weights at base + 32 + 1024·channels.
//   32f: cv, then the spatial weights at base + 36.
// Spatial weights: radius 1 E(cs); radius 2 E(4cs), E(2cs), E(cs); radius 3 and more one entry per disc
// point (rows dy = −r … r, columns dx = −r … r, dx² + dy² ≤ r²). cv = −1 / (σv² + σv²),
// cs = −1 / (σs² + σs²); E(x) = exp(x) for x above −25, else 0 (NaN included). At radius 1 the 8u table
// holds RT[i]·E(cs), with the same cut-off.
//
// Borders: the region is filtered as if it were surrounded by the pixels the border kind gives (1
// replicate, 3 mirror about the edge pixel, 6 the caller's constant, null meaning zeros), except on the
// sides marked in memory (0x10 above, 0x20 below, 0x40 left, 0x80 right; 0xF0 all four, the kind then
// unused), where the r pixels beyond the region are read. Along each axis the border is built from the
// region widened by the sides in memory. Pixels whose whole disc is readable are filtered straight from
// memory; the others read their neighbours through the border rule, so any step (zero and negative too)
// is served and no result depends on the work buffer's contents.
//
// Sizes are formed in 64 bits: a spec or buffer size above 2^31 − 1 is ErrSizeOverflow (the query writes
// 0 for it) and the initialisation refuses such a radius before writing. 8u results are trunc(m + 0.5)
// saturated to 0 … 255, a NaN mean giving 0.
#include <string.h>

#include "image/filter/bilateral/pairs.h"
#include "image/filter/bilateral/square_rows.h"
#include "image/image.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {
namespace {

constexpr uint32_t kTag = 0x4B61738Du;
constexpr int32_t kGauss = 100, kNormL1 = 2, kType8u = 1, kType32f = 13;

inline float E(float x) { return x > -25.0f ? wyqsExpOneF(x) : 0.0f; }

inline int64_t spatialCount(int64_t r) { return r == 1 ? 1 : r == 2 ? 3 : (2 * r + 1) * (2 * r + 1); }
inline int64_t specBytes(int64_t r, int32_t type, int32_t ch) {
  return 40 + 4 * (spatialCount(r) + (type == kType8u ? 256 * ch : 1));
}
inline int64_t align32(int64_t v) { return (v + 31) & ~int64_t(31); }
inline int64_t bufferBytes(int64_t W, int64_t H, int64_t r, int64_t o) {
  const int64_t n = 2 * r + 1;
  if (W < n || H < n) return align32(o * (W + 2 * r) * (H + 2 * r));
  return 2 * align32(r * o * W) + 2 * align32(r * o * H) + align32(3 * r * o * ((W > H ? W : H) + 2 * r));
}

StatusCode commonChecks(int32_t kind, int64_t w, int64_t h, int32_t r, int32_t type, int32_t ch, int32_t method) {
  if (w < 1 || h < 1) return ErrSize;
  if (r < 1) return ErrMaskSize;
  if (kind != kGauss || method != kNormL1) return ErrMode;
  if (type != kType8u && type != kType32f) return ErrDataType;
  if (ch != 1 && ch != 3) return ErrChannels;
  return StatusOk;
}

template <class Sz>
StatusCode query(int32_t kind, int64_t w, int64_t h, int32_t r, int32_t type, int32_t ch, int32_t method, Sz* spec,
                 Sz* buf) {
  if (!spec || !buf) return ErrNullPointer;
  if (const StatusCode st = commonChecks(kind, w, h, r, type, ch, method)) return st;
  const int64_t s = specBytes(r, type, ch);
  if (s > INT32_MAX) {
    *spec = 0;
    *buf = 0;
    return ErrSizeOverflow;
  }
  *spec = static_cast<Sz>(s);
  const int64_t b = bufferBytes(w, h, r, int64_t(ch) * (type == kType8u ? 1 : 4));
  if (b > INT32_MAX) {
    *buf = 0;
    return ErrSizeOverflow;
  }
  *buf = static_cast<Sz>(b);
  return StatusOk;
}

inline uint8_t* baseOf(uint8_t* block) { return block + block[0]; }
inline const uint8_t* baseOf(const uint8_t* block) { return block + block[0]; }

StatusCode init(int32_t kind, int64_t w, int64_t h, int32_t r, int32_t type, int32_t ch, int32_t method, float vv,
                float vs, uint8_t* block) {
  if (!block) return ErrNullPointer;
  if (const StatusCode st = commonChecks(kind, w, h, r, type, ch, method)) return st;
  if (specBytes(r, type, ch) > INT32_MAX) return ErrSizeOverflow;
  const uint8_t k = static_cast<uint8_t>(8 - (reinterpret_cast<uintptr_t>(block) & 7));
  block[0] = k;
  uint8_t* base = block + k;
  const int32_t head[6] = {static_cast<int32_t>(kTag), kind, method, type, ch, r};
  memcpy(base, head, sizeof head);
  memcpy(base + 24, &vv, 4);
  memcpy(base + 28, &vs, 4);
  const float cv = -1.0f / (vv + vv), cs = -1.0f / (vs + vs);
  float* t = reinterpret_cast<float*>(base + 32);
  float* P;
  if (type == kType32f) {
    t[0] = cv;
    P = t + 1;
  } else {
    const int n = 256 * ch;
    bool cut = false;
    for (int i = 0; i < n; ++i) {
      const float v = cut ? 0.0f : E(static_cast<float>(i * i) * cv);
      cut = cut || v < 1e-10f;
      t[i] = cut ? 0.0f : v;
    }
    P = t + n;
  }
  if (r == 1) {
    P[0] = E(cs);
    if (type == kType8u) {
      bool cut = false;
      for (int i = 0; i < 256 * ch; ++i) {
        const float v = cut ? 0.0f : t[i] * P[0];
        cut = cut || v < 1e-10f;
        t[i] = cut ? 0.0f : v;
      }
    }
  } else if (r == 2) {
    P[0] = E(4.0f * cs), P[1] = E(2.0f * cs), P[2] = E(cs);
  } else {
    int64_t j = 0;
    for (int64_t dy = -r; dy <= r; ++dy)
      for (int64_t dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= int64_t(r) * r) P[j++] = E(static_cast<float>(dx * dx + dy * dy) * cs);
  }
  return StatusOk;
}

// ---- the neighbourhood ---------------------------------------------------------------------------------

// Periodic reflection about the ends of n pixels without repeating them: m(x, 1) = 0; else with
// k = |x| mod (2n − 2), k when k < n, 2n − 2 − k otherwise.
inline int64_t mirror(int64_t x, int64_t n) {
  if (n < 2) return 0;
  const int64_t p = 2 * n - 2;
  int64_t k = (x < 0 ? -x : x) % p;
  return k < n ? k : p - k;
}

template <class T, int C>
struct Source {
  const uint8_t* origin;  // the region's first pixel
  intptr_t step;
  int64_t lo[2], hi[2];  // readable extent along x and y, in region coordinates
  int kind;
  T value[C];

  const T* direct(int64_t x, int64_t y) const {
    return reinterpret_cast<const T*>(origin + static_cast<intptr_t>(y) * step + static_cast<intptr_t>(x) * C * sizeof(T));
  }
  // Position along one axis, or −1 when the constant stands there.
  bool map(int64_t v, int a, int64_t& out) const {
    if (v >= lo[a] && v <= hi[a]) {
      out = v;
      return true;
    }
    if (kind == 6) return false;
    if (kind == 1) out = v < lo[a] ? lo[a] : hi[a];
    else out = lo[a] + mirror(v - lo[a], hi[a] - lo[a] + 1);
    return true;
  }
  void read(int64_t x, int64_t y, T* px) const {
    int64_t mx, my;
    if (map(x, 0, mx) && map(y, 1, my)) memcpy(px, direct(mx, my), sizeof(T) * C);
    else memcpy(px, value, sizeof(T) * C);
  }
};

// ---- the kernels ---------------------------------------------------------------------------------------

template <class T>
inline T store(float m) {
  if constexpr (sizeof(T) == 1) {
    const float v = m + 0.5f;
    if (!(v >= 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
  } else {
    return m;
  }
}

// The lane forms of the per-pixel operations: L is float (one pixel) or a float vector (N pixels, one per
// lane, each lane the one-pixel operation); 8u lanes are as wide as the build's integer vectors, 32f lanes
// as its float vectors.
template <class T>
using LaneF = simd::Vec<float, sizeof(T) == 1 ? simd::kIntBytes : simd::kFloatBytes>;
template <class L>
using LaneI = simd::Vec<int32_t, sizeof(L)>;
template <class L>
inline L absOf(L a) {  // the sign bit cleared, NaN included
  if constexpr (sizeof(L) == 4) return __builtin_fabsf(a);
  else return simd::as<L>(simd::as<LaneI<L>>(a) & 0x7FFFFFFF);
}
template <class L>
inline L expCut(L x) {  // E(x)
  if constexpr (sizeof(L) == 4) return E(x);
  else return simd::select(x > -25.0f, rangeWeight(-x), simd::zero<L>());
}
template <class L>
inline L lookup(const float* table, L key) {  // table[key], key a whole number in float
  if constexpr (sizeof(L) == 4) return table[static_cast<int32_t>(key)];
  else return loadLanes(table, simd::truncToInt32(key), std::make_integer_sequence<int, simd::Lanes<L>::kN>());
}

// One pixel, or N in lanes: get(dx, dy, px) fills the neighbour's channels (as float values), m receives the
// weighted mean of each channel in the kernel's fixed order (the value the store rounds for 8u).
template <class T, int C, class L, class Get>
void filterPixel(const Get& get, int32_t r, const float* tables, L* m) {
  constexpr bool k8u = sizeof(T) == 1;
  const float* P = k8u ? tables + 256 * C : tables + 1;
  const float cv = tables[0];
  L c[C];
  get(0, 0, c);
  // Range weight of a neighbour.
  auto w = [&](const L* x) -> L {
    if constexpr (k8u) {
      L d = absOf(x[0] - c[0]);
      for (int i = 1; i < C; ++i) d = d + absOf(x[i] - c[i]);  // whole numbers: exact in any order
      return lookup(tables, d);
    } else if constexpr (C == 1) {
      const L d = x[0] - c[0];
      return expCut((cv * d) * d);
    } else {
      const L d = (absOf(x[0] - c[0]) + absOf(x[1] - c[1])) + absOf(x[2] - c[2]);
      return expCut((cv * d) * d);
    }
  };
  if (r >= 3) {
    L sw = L{}, s[C] = {};
    int64_t k = 0;
    for (int64_t dy = -r; dy <= r; ++dy)
      for (int64_t dx = -r; dx <= r; ++dx) {
        if (dx * dx + dy * dy > int64_t(r) * r) continue;
        L x[C];
        get(dx, dy, x);
        const L wt = w(x) * P[k++];
        sw = sw + wt;
        for (int i = 0; i < C; ++i) s[i] = s[i] + x[i] * wt;
      }
    if constexpr (C == 1) {
      m[0] = s[0] / sw;
    } else {
      const L q = 1.0f / sw;
      for (int i = 0; i < C; ++i) m[i] = s[i] * q;
    }
    return;
  }
  L up[C], left[C], right[C], down[C];
  get(0, -1, up), get(-1, 0, left), get(1, 0, right), get(0, 1, down);
  const L wu = w(up), wl = w(left), wr = w(right), wd = w(down);
  if (r == 1) {
    if constexpr (k8u && C == 1) {
      m[0] = ((((c[0] + up[0] * wu) + left[0] * wl) + right[0] * wr) + down[0] * wd) / ((((wu + 1.0f) + wl) + wr) + wd);
    } else if constexpr (k8u) {
      const L q = 1.0f / ((((wu + 1.0f) + wl) + wr) + wd);
      for (int i = 0; i < C; ++i) m[i] = ((((up[i] * wu + left[i] * wl) + c[i]) + right[i] * wr) + down[i] * wd) * q;
    } else if constexpr (C == 1) {
      const float S1 = P[0];
      m[0] = (c[0] + (((up[0] * wu + left[0] * wl) + right[0] * wr) + down[0] * wd) * S1) /
             ((((wu + wl) + wr) + wd) * S1 + 1.0f);
    } else {
      const float S1 = P[0];
      const L vu = wu * S1, vl = wl * S1, vr = wr * S1, vd = wd * S1;
      const L q = 1.0f / ((((vu + 1.0f) + vl) + vr) + vd);
      for (int i = 0; i < C; ++i) m[i] = ((((c[i] + up[i] * vu) + left[i] * vl) + right[i] * vr) + down[i] * vd) * q;
    }
    return;
  }
  // Radius 2: the axis pixels at distance 2 (S4), the diagonal neighbours (S2), the nearest four (S1).
  const float S4 = P[0], S2 = P[1], S1 = P[2];
  L u2[C], l2[C], r2[C], d2[C], ul[C], ur[C], dl[C], dr[C];
  get(0, -2, u2), get(-2, 0, l2), get(2, 0, r2), get(0, 2, d2);
  get(-1, -1, ul), get(1, -1, ur), get(-1, 1, dl), get(1, 1, dr);
  const L wu2 = w(u2), wl2 = w(l2), wr2 = w(r2), wd2 = w(d2), wul = w(ul), wur = w(ur), wdl = w(dl), wdr = w(dr);
  if constexpr (!k8u && C == 1) {
    const L A4 = ((u2[0] * wu2 + l2[0] * wl2) + r2[0] * wr2) + d2[0] * wd2, W4 = ((wu2 + wl2) + wr2) + wd2;
    const L A2 = ((ul[0] * wul + ur[0] * wur) + dl[0] * wdl) + dr[0] * wdr, W2 = ((wul + wur) + wdl) + wdr;
    const L A1 = ((up[0] * wu + left[0] * wl) + right[0] * wr) + down[0] * wd, W1 = ((wu + wl) + wr) + wd;
    m[0] = ((c[0] + (A4 * S4 + A2 * S2)) + A1 * S1) / (((S4 * W4 + S2 * W2) + 1.0f) + S1 * W1);
    return;
  }
  const L vu2 = wu2 * S4, vl2 = wl2 * S4, vr2 = wr2 * S4, vd2 = wd2 * S4;
  const L vul = wul * S2, vur = wur * S2, vdl = wdl * S2, vdr = wdr * S2;
  const L vu = wu * S1, vl = wl * S1, vr = wr * S1, vd = wd * S1;
  auto T8 = [&](int i) {
    return ((((((u2[i] * vu2 + l2[i] * vl2) + r2[i] * vr2) + d2[i] * vd2) + ul[i] * vul) + ur[i] * vur) + dl[i] * vdl) +
           dr[i] * vdr;
  };
  const L all = ((((((((((((vu2 + vl2) + vr2) + vd2) + vul) + vur) + vdl) + vdr) + 1.0f) + vu) + vl) + vr) + vd);
  if constexpr (k8u && C == 3) {
    const L q = 1.0f / (((((1.0f + vu) + vl) + vr) + vd) + (((((((vu2 + vl2) + vr2) + vd2) + vul) + vur) + vdl) + vdr));
    for (int i = 0; i < C; ++i) {
      const L A = (((up[i] * vu + left[i] * vl) + c[i]) + right[i] * vr) + down[i] * vd;
      const L inner = ((u2[i] * vu2 + l2[i] * vl2) + r2[i] * vr2) + d2[i] * vd2;
      const L B = ((((ul[i] * vul + ur[i] * vur) + dl[i] * vdl) + dr[i] * vdr) + inner);
      m[i] = (A + B) * q;
    }
  } else if constexpr (k8u) {
    m[0] = (((((c[0] + T8(0)) + up[0] * vu) + left[0] * vl) + right[0] * vr) + down[0] * vd) / all;
  } else {
    const L q = 1.0f / all;
    for (int i = 0; i < C; ++i) m[i] = (((((c[i] + T8(i)) + up[i] * vu) + left[i] * vl) + right[i] * vr) + down[i] * vd) * q;
  }
}

// Pixels from x0 of row y whose neighbourhoods lie in memory, as many whole groups of N lanes as fit within
// n: each lane as filterPixel gives it, stored as store does. 8u three channels read each group's pixels
// as 16-byte blocks (split3), 4 bytes past the group, so the run's last two pixels are left to the caller.
// Returns the pixels written, a multiple of N.
template <class T, int C>
int64_t laneRun(const Source<T, C>& s, int64_t x0, int64_t n, int64_t y, int32_t r, const float* tables, T* out) {
  using VF = LaneF<T>;
  using VI = LaneI<VF>;
  constexpr int N = simd::Lanes<VF>::kN;
  constexpr bool kPacked3 = sizeof(T) == 1 && C == 3;
  VI lane3;
  for (int l = 0; l < N; ++l) lane3[l] = 12 * l;
  int64_t done = 0;
  for (; done + N + (kPacked3 ? 2 : 0) <= n; done += N) {
    const int64_t x = x0 + done;
    // Channel i of the N pixels from (x + dx, y + dy): exactly their bytes are read (8u three channels: and
    // the 4 bytes after them).
    auto get = [&](int64_t dx, int64_t dy, VF* px) {
      const T* p = s.direct(x + dx, y + dy);
      if constexpr (kPacked3) {
        VI v[3];
        split3(reinterpret_cast<const uint8_t*>(p), v);
        for (int i = 0; i < 3; ++i) px[i] = simd::toFloat(v[i]);
        return;
      }
      for (int i = 0; i < C; ++i) {
        if constexpr (sizeof(T) == 1) px[i] = simd::toFloat(simd::loadWiden<VI, uint8_t>(p));
        else if constexpr (C == 1) px[i] = simd::load<VF>(p);
        else px[i] = simd::as<VF>(simd::gatherBytes32(p + i, lane3));
      }
    };
    VF m[C];
    filterPixel<T, C>(get, r, tables, m);
    T* o = out + x * C;
    if constexpr (sizeof(T) == 1) {
      VI b[C];
      for (int i = 0; i < C; ++i) {
        const VF v = m[i] + 0.5f;  // store's rule: trunc(m + 0.5), 255 from 255 on, 0 below 0 and for NaN
        b[i] = simd::select(v >= 255.0f, simd::splat<VI>(255), simd::truncToInt32(v));
        b[i] = simd::select(v >= 0.0f, b[i], simd::zero<VI>());
      }
      if constexpr (C == 3) {
        simd::pack24(o, b[0] | (b[1] << 8) | (b[2] << 16));
      } else {
        simd::Pack<VI, 1> pk;
        pk.v[0] = b[0];
        simd::storeNarrowSat<uint8_t, true>(o, pk);
      }
    } else if constexpr (C == 1) {
      simd::store(o, m[0]);
    } else {
      for (int i = 0; i < C; ++i)
        for (int l = 0; l < N; ++l) memcpy(o + l * C + i, &m[i][l], 4);
    }
  }
  return done;
}

// The rows whose discs lie in memory (xa … xb of each) through the pair-sharing block form; false when the
// block form does not take them (nothing written).
template <int C>
__attribute__((noinline)) bool pairBlock(const Source<uint8_t, C>& s, int64_t xa, int64_t xb, int64_t H, int32_t r,
                                         bool allInMem, const float* tables, uint8_t* dst, intptr_t ds) {
  const int64_t ya = allInMem ? 0 : (s.lo[1] + r > 0 ? s.lo[1] + r : 0);
  const int64_t yb = allInMem ? H - 1 : (s.hi[1] - r < H - 1 ? s.hi[1] - r : H - 1);
  if (xb < xa || yb < ya) return false;
  auto* block = C == 3 ? discBlock8uC3 : discBlock8uC1;
  return block(reinterpret_cast<const uint8_t*>(s.direct(xa, ya)), s.step, static_cast<intptr_t>(xb - xa + 1),
               static_cast<intptr_t>(yb - ya + 1), r, tables, advance(dst, static_cast<intptr_t>(ya) * ds) + xa * C,
               ds);
}

template <class T, int C>
StatusCode filter(const T* src, intptr_t ss, T* dst, intptr_t ds, int64_t W, int64_t H, int32_t word, const T* value,
                  const uint8_t* block, uint8_t* buffer) {
  if (!src || !dst || !block || !buffer) return ErrNullPointer;
  if (W < 1 || H < 1) return ErrSize;
  if (static_cast<uint32_t>(word) > 255u) return ErrBorder;
  const int kind = word & 0x0F;
  const bool allInMem = (word & 0xF0) == 0xF0;
  if (word != 0xF0 && kind != 1 && kind != 3 && kind != 6) return ErrBorder;
  const uint8_t* base = baseOf(block);
  int32_t head[6];
  memcpy(head, base, sizeof head);
  const int32_t want = sizeof(T) == 1 ? kType8u : kType32f;
  if (static_cast<uint32_t>(head[0]) != kTag || head[1] != kGauss || head[2] != kNormL1 || head[3] != want ||
      head[4] != C)
    return ErrSpecMismatch;
  const int32_t r = head[5];
  const float* tables = reinterpret_cast<const float*>(base + 32);
  Source<T, C> s{reinterpret_cast<const uint8_t*>(src), ss, {0, 0}, {W - 1, H - 1}, kind, {}};
  if (word & 0x40) s.lo[0] = -r;
  if (word & 0x80) s.hi[0] = W - 1 + r;
  if (word & 0x10) s.lo[1] = -r;
  if (word & 0x20) s.hi[1] = H - 1 + r;
  if (kind == 6 && value) memcpy(s.value, value, sizeof s.value);
  // The pixels whose neighbourhoods lie in memory, xa … xb, by lanes.
  const int64_t xa = allInMem ? 0 : (s.lo[0] + r > 0 ? s.lo[0] + r : 0);
  const int64_t xb = allInMem ? W - 1 : (s.hi[0] - r < W - 1 ? s.hi[0] - r : W - 1);
  // 8u from radius 3 (one channel in the 64-bit builds): the rows whose discs lie in memory as one block
  // of shared pairs.
  bool pairsDone = false;
  if constexpr (sizeof(T) == 1 && (C == 3 || sizeof(void*) == 8))
    pairsDone = r >= 3 && pairBlock(s, xa, xb, H, r, allInMem, tables, dst, ds);
  for (int64_t y = 0; y < H; ++y) {
    T* row = advance(dst, static_cast<intptr_t>(y) * ds);
    const bool rowInside = allInMem || (y - r >= s.lo[1] && y + r <= s.hi[1]);
    const bool runs = rowInside && xb >= xa;
    for (int64_t x = 0; x < W; ++x) {
      if (runs && x == xa) {
        x += pairsDone ? xb - xa + 1 : laneRun<T, C>(s, x, xb - xa + 1, y, r, tables, row);
        if (x >= W) break;
      }
      const bool inMem = rowInside && (allInMem || (x - r >= s.lo[0] && x + r <= s.hi[0]));
      auto get = [&](int64_t dx, int64_t dy, float* px) {
        T v[C];
        if (inMem) memcpy(v, s.direct(x + dx, y + dy), sizeof v);
        else s.read(x + dx, y + dy, v);
        for (int i = 0; i < C; ++i) px[i] = static_cast<float>(v[i]);
      };
      float m[C];
      filterPixel<T, C>(get, r, tables, m);
      T out[C];
      for (int i = 0; i < C; ++i) out[i] = store<T>(m[i]);
      memcpy(reinterpret_cast<uint8_t*>(row) + x * C * sizeof(T), out, sizeof out);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace bilateral
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::bilateral;

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorderGetBufferSize)(int32_t kind, Size2D roi, int32_t radius,
                                                                      ElemType type, int32_t channels, int32_t method,
                                                                      int32_t* specSize, int32_t* bufferSize) {
  return query(kind, roi.width, roi.height, radius, type, channels, method, specSize, bufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorderGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorderGetBufferSize_L)(int32_t kind, Size2D_L roi, int32_t radius,
                                                                        ElemType type, int32_t channels,
                                                                        int32_t method, intptr_t* specSize,
                                                                        intptr_t* bufferSize) {
  return query(kind, roi.width, roi.height, radius, type, channels, method, specSize, bufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorderGetBufferSize_L);

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorderInit)(int32_t kind, Size2D roi, int32_t radius, ElemType type,
                                                             int32_t channels, int32_t method, Wyq32f valSquareSigma,
                                                             Wyq32f posSquareSigma, Wyq8u* spec) {
  return init(kind, roi.width, roi.height, radius, type, channels, method, valSquareSigma, posSquareSigma, spec);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorderInit);

extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorderInit_L)(int32_t kind, Size2D_L roi, int32_t radius,
                                                               ElemType type, int32_t channels, int32_t method,
                                                               Wyq32f valSquareSigma, Wyq32f posSquareSigma,
                                                               Wyq8u* spec) {
  return init(kind, roi.width, roi.height, radius, type, channels, method, valSquareSigma, posSquareSigma, spec);
}
WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorderInit_L);

#define WYQ_BILATERAL_BORDER(TY, T, CH)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorder_##TY##_C##CH##R)(                                    \
      const T* src, int32_t ss, T* dst, int32_t ds, Size2D roi, int32_t border, const T* value,              \
      const Wyq8u* spec, Wyq8u* buffer) {                                                                   \
    return filter<T, CH>(src, ss, dst, ds, roi.width, roi.height, border, value, spec, buffer);            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorder_##TY##_C##CH##R);
WYQ_BILATERAL_BORDER(8u, Wyq8u, 1)
WYQ_BILATERAL_BORDER(8u, Wyq8u, 3)
WYQ_BILATERAL_BORDER(32f, Wyq32f, 1)
WYQ_BILATERAL_BORDER(32f, Wyq32f, 3)

#define WYQ_BILATERAL_BORDER_L(CH)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiFilterBilateralBorder_8u_C##CH##R_L)(                                      \
      const Wyq8u* src, intptr_t ss, Wyq8u* dst, intptr_t ds, Size2D_L roi, int32_t border, const Wyq8u* value, \
      const Wyq8u* spec, Wyq8u* buffer) {                                                                   \
    return filter<Wyq8u, CH>(src, ss, dst, ds, roi.width, roi.height, border, value, spec, buffer);        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiFilterBilateralBorder_8u_C##CH##R_L);
WYQ_BILATERAL_BORDER_L(1)
WYQ_BILATERAL_BORDER_L(3)
