// The prepared 8-bit resize filter: size query, Init (per axis and phase: float weights, integer taps at
// unit 512) and the processing call (a vertical pass over a row-bordered copy of the source, then a
// horizontal pass over a column-bordered copy of the intermediate), both with 32-bit sums.
//
// Each axis reduces its lengths by their gcd: S source pixels map onto P destination pixels and phase
// i = x mod P has its own taps. Destination pixel x lies at source coordinate (x + 0.5)·L / D − 0.5, in
// −0.5 … L − 0.5, so t + 1 replicated pixels on each side cover every tap of every phase.
#include "image/resize/resize_filter.h"

#include "signal/math/scalar_math.h"
#include "simd/add_adjacent.h"
#include "simd/simd.h"

WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopyReplicateBorder_8u_C1R)

WYQ_NS_BEGIN
namespace image {
namespace rfilter {
namespace {

constexpr double kPi = 3.141592653589793;

inline int64_t up16(int64_t x) { return (x + 15) & ~int64_t{15}; }
inline uint8_t* up16(uint8_t* p) {
  return p + ((16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15);
}

struct AxisParams {
  int32_t S, P, t;
};

AxisParams params(int32_t L, int32_t D) {
  int32_t a = L, b = D;
  while (b) {
    const int32_t r = a % b;
    a = b;
    b = r;
  }
  AxisParams p{L / a, D / a, 3};
  if (D < L) {
    const float Sf = static_cast<float>(p.S), Pf = static_cast<float>(p.P);
    const float three = 3.0f * Sf;
    p.t = static_cast<int32_t>(three / Pf);
  }
  return p;
}

// The block size in 64 bits; above 2^31 − 1 the sizes are rejected.
int64_t blockSize(Size2D src, Size2D dst) {
  const AxisParams v = params(src.height, dst.height), h = params(src.width, dst.width);
  const int64_t nV = 2 * v.t + 1, nH = 2 * h.t + 1;
  const int64_t aw = up16(src.width);
  return 312 + 448 * (static_cast<int64_t>(v.P) + h.P) + 2 * ((v.P * (4 * nV + 15)) & ~int64_t{15}) +
         2 * ((h.P * (4 * nH + 15)) & ~int64_t{15}) + up16(int64_t{src.height} + 2 * v.t + 2) * aw +
         (up16(int64_t{src.width} + 2 * h.t + 2) + aw) * dst.height;
}

StatusCode checkSizes(Size2D src, Size2D dst) {
  if (src.width < 1 || src.height < 1 || dst.width < 1 || dst.height < 1) return ErrSize;
  return StatusOk;
}

// Axis head and float weights, weight sums, starts and aligned flags of every phase.
void buildAxis(FilterAxis* ax, int32_t L, int32_t D, int32_t kind) {
  const AxisParams p = params(L, D);
  const int32_t S = p.S, P = p.P, t = p.t, n = 2 * t + 1;
  const float Sf = static_cast<float>(S), Pf = static_cast<float>(P);
  const float twoP = 2.0f * Pf;
  const float q0 = Sf / twoP;
  const float o0 = q0 - 0.5f;
  const float ratio = Sf / Pf;
  const bool shrink = D < L;
  const float stretch = shrink ? Pf / Sf : 1.0f;
  ax->srcLen = L;
  ax->dstLen = D;
  ax->srcPeriod = S;
  ax->phaseCount = P;
  ax->position0 = o0;
  ax->radius = t;
  ax->tapCount = n;
  float o = o0;
  for (int32_t i = 0; i < P; ++i) {
    // N = (2i + 1)·S − P reaches 2·S·P: kept in 64 bits.
    const int64_t N = (2 * static_cast<int64_t>(i) + 1) * S - P;
    const float c = static_cast<float>(N) / twoP;
    const int32_t r = static_cast<int32_t>(wyqsFloorOne(static_cast<double>(c)));
    const float rf = static_cast<float>(r);
    float* w = ax->floatRows[i];
    for (int32_t j = 0; j < n; ++j) {
      const float d0 = static_cast<float>(j - t) - o;
      const float d = d0 + rf;
      float x = static_cast<float>(static_cast<double>(d) * kPi);
      if (shrink) x = x * stretch;
      const float ax3 = x < 0 ? -x : x;
      if (static_cast<double>(ax3) < 1e-7) {
        w[j] = 1.0f;
        continue;
      }
      const double xd = x;
      const double y = static_cast<float>(xd / 3.0);
      double v;
      if (kind == 0)
        v = wyqsSinOne(xd) * 0.5 * (wyqsCosOne(y) + 1.0) / xd;
      else
        v = (wyqsSinOne(xd) / xd) * (wyqsSinOne(y) / y);
      w[j] = static_cast<float>(v);
    }
    // Aligned test, with −(o + r) for a negative δ as the stored tables expect.
    const float delta = o - rf;
    const float tv = delta >= 0.0f ? delta : -(o + rf);
    int32_t al = 1;
    if (static_cast<double>(tv) > 1e-7) {
      w[0] = 0.0f;
      al = 0;
    }
    float sum = 0.0f;
    for (int32_t j = 0; j < n; ++j) sum += w[j];
    ax->weightSums[i] = sum;
    ax->starts[i] = r;
    ax->aligned[i] = al;
    if (kind == 0) {
      o = o + ratio;
    } else {
      const float m = static_cast<float>(i + 1) * ratio;
      o = m + o0;
    }
  }
}

// Key of a correction candidate: how far its float weight lies from the stepped tap.
inline float key(float w, int32_t q) {
  const float v = static_cast<float>(q);
  const float d = w - v;
  return d >= 0.0f ? d : -(w + v);
}

int32_t choose(const float* w, const int32_t* q, int32_t s, int32_t lo, int32_t hi) {
  int32_t best = lo;
  float min = 100.0f;
  for (int32_t c = lo; c <= hi; ++c) {
    const float k = key(w[c], q[c] + s);
    if (k < min) {
      min = k;
      best = c;
    }
  }
  return best;
}

}  // namespace

void integerTaps(const float* w, int32_t n, float sum, bool aligned, int32_t unit, int32_t* q) {
  const float U = static_cast<float>(unit);
  int32_t total = 0;
  for (int32_t j = 0; j < n; ++j) {
    const float wu = w[j] * U;
    const float a = wu / sum;
    const double m = a < 0 ? -static_cast<double>(a) : static_cast<double>(a);
    const int32_t r = static_cast<int32_t>(m + 0.5);
    q[j] = a < 0 ? -r : r;
    total += q[j];
  }
  int32_t e = unit - total;
  if (e == 0) return;
  const int32_t s = e > 0 ? 1 : -1;
  const int32_t t = (n - 1) / 2;
  if (aligned) {
    if (e & 1) {
      q[t] += s;
      e -= s;
    }
    while (e != 0) {
      const int32_t c = choose(w, q, s, 0, t - 1);
      q[c] += s;
      q[n - 1 - c] += s;
      e -= 2 * s;
    }
    return;
  }
  bool mirrored = true;
  for (int32_t k = 0; k < t; ++k) mirrored = mirrored && q[1 + k] == q[n - 1 - k];
  if (mirrored) {
    while (e != 0) {
      const int32_t c = choose(w, q, s, 1, t);
      q[c] += s;
      q[n - c] += s;
      e -= 2 * s;
    }
    return;
  }
  while (e != 0) {
    const int32_t c = choose(w, q, s, 1, n - 1);
    q[c] += s;
    e -= s;
  }
}

void ownComputeIntegerResizeFilter(FilterAxis* axis) {
  for (int32_t i = 0; i < axis->phaseCount; ++i)
    integerTaps(axis->floatRows[i], axis->tapCount, axis->weightSums[i], axis->aligned[i] != 0, 512,
                axis->intRows[i]);
}

namespace {

// The five arrays of one axis, packed from p; returns the end.
uint8_t* placeArrays(FilterAxis* ax, int32_t P, uint8_t* p) {
  ax->floatRows = reinterpret_cast<float**>(p);
  p += sizeof(float*) * (P + 1);
  ax->intRows = reinterpret_cast<int32_t**>(p);
  p += sizeof(int32_t*) * (P + 1);
  ax->weightSums = reinterpret_cast<float*>(p);
  p += 4 * P;
  ax->starts = reinterpret_cast<int32_t*>(p);
  p += 4 * P;
  ax->aligned = reinterpret_cast<int32_t*>(p);
  return p + 4 * P;
}

// Rows of `P` phases of `n` values each, every row after the first on a 16-byte boundary.
template <class T>
uint8_t* placeRows(T** rows, int32_t P, int32_t n, uint8_t* p, bool first) {
  for (int32_t i = 0; i < P; ++i) {
    if (!(first && i == 0)) p = up16(p);
    rows[i] = reinterpret_cast<T*>(p);
    p += sizeof(T) * n;
  }
  rows[P] = nullptr;
  return p;
}

inline uint8_t settle(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Horizontal ratios with fixed 256-unit kernels over the leading whole blocks of every row, and their
// block lengths.
struct FixedRatio {
  int32_t S, P, b;
};
constexpr FixedRatio kFixed[] = {
    {1, 2, 16}, {1, 3, 12}, {1, 4, 16}, {1, 5, 10}, {2, 3, 12}, {2, 5, 10}, {3, 4, 16},  {3, 5, 10}, {3, 8, 16},
    {4, 5, 10}, {4, 9, 9},  {5, 6, 12}, {7, 10, 10}, {8, 9, 9}, {8, 15, 15}, {9, 16, 16}, {10, 11, 11},
    {2, 1, 8},  {3, 1, 4},  {4, 1, 4},  {5, 1, 4},  {3, 2, 8},  {5, 2, 8},  {4, 3, 12},  {5, 3, 12}, {8, 3, 6},
    {5, 4, 16}, {9, 4, 8},  {6, 5, 10}, {10, 7, 7}, {9, 8, 16}, {15, 8, 8}, {16, 9, 9},  {11, 10, 10}};

constexpr int32_t kMaxFixedTaps = 16 * 7;  // the largest P·n of the list (and 1·31 for 5 : 1)

// ---- the passes in lanes -------------------------------------------------------------------------------
// Each output is an integer sum of tap · byte products, formed exactly in 32 bits by both forms: the lanes
// take only taps of at most 2^15 − 1 in magnitude whose magnitudes sum to at most 2^23, so PMADDWD's pair
// of 16-bit products and every partial sum stay below 255 · 2^23 < 2^31 (and so does the scalar loop's),
// and integer addition is associative: the lanes' sums are the scalar sums whatever their order.
// (sum + 256) >> 9 is the arithmetic shift in both, and the signed pack to 16 bits then the unsigned pack
// to bytes clamp to 0 … 255 as settle does (a shifted sum within ±2^22 keeps its side of 0 and 255 when
// saturated to ±32767 first).

using simd::Vec;

constexpr int32_t kMaxLaneTap = 32767;
constexpr int64_t kMaxLaneTapSum = int64_t{1} << 23;

bool laneTaps(const int32_t* q, int32_t n) {
  int64_t total = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t a = q[j] < 0 ? -q[j] : q[j];
    if (a > kMaxLaneTap) return false;
    total += a;
  }
  return total <= kMaxLaneTapSum;
}

// (sum + 256) >> 9 of four registers of 32-bit sums, clamped to bytes, in order, at d.
template <class S>
WYQ_SIMD_INLINE void storeSums(uint8_t* d, S a, S b, S c, S e) {
  simd::store(d, simd::packSat4<uint8_t>((a + 256) >> 9, (b + 256) >> 9, (c + 256) >> 9, (e + 256) >> 9));
}

// Vertical: one register of bytes of the row at x. Rows j and j + 1 are interleaved byte by byte and
// widened with zero, so each 32-bit lane holds one column's pair of bytes and PMADDWD weighs it by the tap
// pair (q[j], q[j + 1]); an odd last row pairs with zero. The in-block interleaves and packs keep the
// columns in order (packSatBlocks of in-block unpacks).
template <class V>
WYQ_SIMD_INLINE void verticalLanes(const uint8_t* col, intptr_t step, const int32_t* q, int32_t n, uint8_t* d) {
  using W = Vec<int16_t, sizeof(V)>;
  using S = Vec<int32_t, sizeof(V)>;
  const V z{};
  S acc[4] = {};
  for (int32_t j = 0; j < n; j += 2) {
    const bool pair = j + 1 < n;
    const V a = simd::load<V>(col + j * step);
    const V b = pair ? simd::load<V>(col + (j + 1) * step) : z;
    const uint32_t hiTap = pair ? static_cast<uint32_t>(q[j + 1]) << 16 : 0;
    const W w = simd::as<W>(simd::splat<S>(static_cast<int32_t>((static_cast<uint32_t>(q[j]) & 0xFFFF) | hiTap)));
    const V lo = simd::interleaveLo(a, b), hi = simd::interleaveHi(a, b);
    acc[0] += simd::mulAddPairs(simd::as<W>(simd::interleaveLo(lo, z)), w);
    acc[1] += simd::mulAddPairs(simd::as<W>(simd::interleaveHi(lo, z)), w);
    acc[2] += simd::mulAddPairs(simd::as<W>(simd::interleaveLo(hi, z)), w);
    acc[3] += simd::mulAddPairs(simd::as<W>(simd::interleaveHi(hi, z)), w);
  }
  for (S& a : acc) a = (a + 256) >> 9;
  const W p01 = simd::packSatBlocks<int16_t>(acc[0], acc[1]), p23 = simd::packSatBlocks<int16_t>(acc[2], acc[3]);
  simd::store(d, simd::packSatBlocks<uint8_t>(p01, p23));
}

// Columns [x, width) of one row by registers of V, the last one moved back to end at width (it rewrites
// columns with the same bytes); returns width, or x where fewer than a register's columns are left.
template <class V>
int32_t verticalRun(const uint8_t* base, intptr_t step, const int32_t* q, int32_t n, uint8_t* d, int32_t x,
                    int32_t width) {
  constexpr int32_t U = sizeof(V);
  if (width < U) return x;
  for (; x + U <= width; x += U) verticalLanes<V>(base + x, step, q, n, d + x);
  if (x < width) verticalLanes<V>(base + width - U, step, q, n, d + width - U);
  return width;
}

// Horizontal: four outputs' windows of eight bytes (taps beyond n are zero) a group of registers, output
// c of block b in register c, so that the three rounds of adjacent sums leave block b's outputs 4b … 4b + 3
// in order; four groups give one register of bytes.
constexpr int32_t kStrip = 256;
struct HorizontalStrip {
  alignas(16) int16_t taps[kStrip][8];
  int32_t at[kStrip];  // window start, relative to the row's pixel 0
};

template <class V>
WYQ_SIMD_INLINE Vec<int16_t, sizeof(V)> window(const uint8_t* s, const HorizontalStrip& h, int32_t k) {
  using W = Vec<int16_t, sizeof(V)>;
  if constexpr (sizeof(V) == 32) {
    // 16 bytes a window in 32-byte registers, the low eight widened in each block.
    const V x = simd::loadHalves<V>(s + h.at[k], s + h.at[k + 4]);
    return simd::as<W>(simd::interleaveLo(x, V{}));
  } else {
    return simd::loadWiden<W, uint8_t>(s + h.at[k]);
  }
}

template <class V>
WYQ_SIMD_INLINE Vec<int32_t, sizeof(V)> horizontalGroup(const uint8_t* s, const HorizontalStrip& h, int32_t k) {
  using W = Vec<int16_t, sizeof(V)>;
  using S = Vec<int32_t, sizeof(V)>;
  S r[4];
  for (int32_t c = 0; c < 4; ++c) {
    W taps;
    if constexpr (sizeof(V) == 32) taps = simd::loadHalves<W>(h.taps[k + c], h.taps[k + c + 4]);
    else taps = simd::load<W>(h.taps[k + c]);
    r[c] = simd::mulAddPairs(window<V>(s, h, k + c), taps);
  }
  return simd::addAdjacentBlocks(simd::addAdjacentBlocks(r[0], r[1]), simd::addAdjacentBlocks(r[2], r[3]));
}

// Bytes a window reads in registers of V.
template <class V>
constexpr int32_t kReach = sizeof(V) == 32 ? 16 : 8;

template <class V>
int32_t horizontalRun(const uint8_t* s, const HorizontalStrip& h, uint8_t* d, int32_t k, int32_t end) {
  constexpr int32_t G = sizeof(V) / 4, U = 4 * G;
  if (end < U) return k;
  const auto unit = [&](int32_t at) {
    storeSums(d + at, horizontalGroup<V>(s, h, at), horizontalGroup<V>(s, h, at + G),
              horizontalGroup<V>(s, h, at + 2 * G), horizontalGroup<V>(s, h, at + 3 * G));
  };
  for (; k + U <= end; k += U) unit(k);
  if (k < end) unit(end - U);
  return end;
}

// The scalar pass's taps for output x of the horizontal axis: the 256-unit rows of a fixed ratio's
// leading whole blocks, else the spec's own.
struct HorizontalTaps {
  const FilterAxis* axis;
  int32_t head;
  int32_t t256[kMaxFixedTaps];
};

void horizontalTapsOf(HorizontalTaps& h, const FilterAxis* axis, int32_t dstWidth) {
  const int32_t S = axis->srcPeriod, P = axis->phaseCount, n = axis->tapCount;
  int32_t block = 0;
  for (const FixedRatio& f : kFixed)
    if (f.S == S && f.P == P) block = f.b;
  if (block)
    for (int32_t i = 0; i < P; ++i)
      integerTaps(axis->floatRows[i], n, axis->weightSums[i], axis->aligned[i] != 0, 256, h.t256 + i * n);
  h.axis = axis;
  h.head = block ? dstWidth / block * block : 0;
}

inline uint8_t horizontalOne(const uint8_t* s, int32_t x, const HorizontalTaps& h) {
  const FilterAxis* axis = h.axis;
  const int32_t P = axis->phaseCount, n = axis->tapCount;
  const int32_t g = x / P, i = x % P;
  const uint8_t* r = s + static_cast<intptr_t>(g) * axis->srcPeriod + axis->starts[i] - axis->radius;
  int32_t sum = 0;
  if (x < h.head) {
    const int32_t* q = h.t256 + i * n;
    for (int32_t j = 0; j < n; ++j) sum += q[j] * r[j];
    return settle((sum + 128) >> 8);
  }
  const int32_t* q = axis->intRows[i];
  for (int32_t j = 0; j < n; ++j) sum += q[j] * r[j];
  return settle((sum + 256) >> 9);
}

}  // namespace

void verticalPass(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                  int32_t dstHeight, const FilterAxis& ax, bool lanes) {
  const int32_t S = ax.srcPeriod, P = ax.phaseCount, t = ax.radius, n = ax.tapCount;
  for (int32_t y = 0; y < dstHeight; ++y) {
    const int32_t g = y / P, i = y % P;
    const int32_t* q = ax.intRows[i];
    const uint8_t* base = src + (static_cast<intptr_t>(g) * S + ax.starts[i] - t) * srcStep;
    uint8_t* d = dst + static_cast<intptr_t>(y) * dstStep;
    int32_t x = 0;
    if (lanes && laneTaps(q, n)) {
      if constexpr (simd::kIntBytes == 32) x = verticalRun<simd::VU8>(base, srcStep, q, n, d, x, width);
      x = verticalRun<Vec<uint8_t, 16>>(base, srcStep, q, n, d, x, width);
    }
    for (; x < width; ++x) {
      int32_t sum = 0;
      for (int32_t j = 0; j < n; ++j) sum += q[j] * base[static_cast<intptr_t>(j) * srcStep + x];
      d[x] = settle((sum + 256) >> 9);
    }
  }
}

void horizontalPass(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t dstWidth,
                    int32_t dstHeight, const FilterAxis* axis, bool lanes) {
  HorizontalTaps taps;
  horizontalTapsOf(taps, axis, dstWidth);
  const int32_t S = axis->srcPeriod, P = axis->phaseCount, t = axis->radius, n = axis->tapCount;
  // Outputs [0, lanesEnd) go by lanes, strip by strip, with the strip's windows and taps gathered once for
  // every row; the rest one by one.
  int32_t lanesEnd = 0;
  if (lanes && n <= 8) {
    // A row holds t + 1 replicated pixels on each side: windows may read up to pixel srcLen + t.
    const int32_t limit = axis->srcLen + t + 1;
    HorizontalStrip h;
    bool open = true;
    for (int32_t x0 = 0; open && x0 < dstWidth; x0 += kStrip) {
      const int32_t count = dstWidth - x0 < kStrip ? dstWidth - x0 : kStrip;
      int32_t m = 0, m16 = 0;
      bool wide = true;
      for (; m < count; ++m) {
        const int32_t x = x0 + m, g = x / P, i = x % P;
        const int32_t at = g * S + axis->starts[i] - t;
        const int32_t* q = x < taps.head ? taps.t256 + i * n : axis->intRows[i];
        // The 256-unit taps doubled: (2·sum + 256) >> 9 is (sum + 128) >> 8.
        const int32_t scale = x < taps.head ? 2 : 1;
        int32_t qs[8] = {};
        for (int32_t j = 0; j < n; ++j) qs[j] = scale * q[j];
        if (at + 8 > limit || !laneTaps(qs, n)) break;
        wide = wide && at + 16 <= limit;
        if (wide) m16 = m + 1;
        for (int32_t j = 0; j < 8; ++j) h.taps[m][j] = static_cast<int16_t>(qs[j]);
        h.at[m] = at;
      }
      open = m == count;
      lanesEnd = x0 + m;
      for (int32_t y = 0; y < dstHeight; ++y) {
        const uint8_t* s = src + static_cast<intptr_t>(y) * srcStep;
        uint8_t* d = dst + static_cast<intptr_t>(y) * dstStep + x0;
        int32_t k = 0;
        if constexpr (simd::kIntBytes == 32) k = horizontalRun<simd::VU8>(s, h, d, k, m16);
        k = horizontalRun<Vec<uint8_t, 16>>(s, h, d, k, m);
        for (; k < m; ++k) d[k] = horizontalOne(s, x0 + k, taps);
      }
    }
  }
  for (int32_t y = 0; y < dstHeight; ++y) {
    const uint8_t* s = src + static_cast<intptr_t>(y) * srcStep;
    uint8_t* d = dst + static_cast<intptr_t>(y) * dstStep;
    for (int32_t x = lanesEnd; x < dstWidth; ++x) d[x] = horizontalOne(s, x, taps);
  }
}

}  // namespace rfilter
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::rfilter;

extern "C" StatusCode WYQ_FN(wyqiResizeFilterGetSize_8u_C1R)(Size2D srcRoiSize, Size2D dstRoiSize,
                                                             ResizeFilterKind kind, int32_t* pSize) {
  if (StatusCode st = checkSizes(srcRoiSize, dstRoiSize)) return st;
  if (kind != 0 && kind != 1) return ErrMode;
  if (!pSize) return ErrNullPointer;
  const int64_t size = blockSize(srcRoiSize, dstRoiSize);
  if (size >= INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeFilterGetSize_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiResizeFilterInit_8u_C1R)(ResizeFilterSpec* pSpec, Size2D srcRoiSize,
                                                          Size2D dstRoiSize, ResizeFilterKind kind) {
  if (!pSpec) return ErrNullPointer;
  if (StatusCode st = checkSizes(srcRoiSize, dstRoiSize)) return st;
  if (kind != 0 && kind != 1) return ErrMode;
  if (blockSize(srcRoiSize, dstRoiSize) >= INT32_MAX) return ErrSizeOverflow;
  Spec* sp = reinterpret_cast<Spec*>(pSpec);
  uint8_t* base = reinterpret_cast<uint8_t*>(pSpec);
  const AxisParams v = params(srcRoiSize.height, dstRoiSize.height), h = params(srcRoiSize.width, dstRoiSize.width);
  const int32_t nV = 2 * v.t + 1, nH = 2 * h.t + 1;
  uint8_t* p = up16(base + sizeof(Spec));
  p = up16(placeArrays(&sp->vert, v.P, p));
  p = placeArrays(&sp->horz, h.P, p);
  p = placeRows(sp->vert.floatRows, v.P, nV, p, true);
  p = placeRows(sp->horz.floatRows, h.P, nH, p, false);
  p = placeRows(sp->vert.intRows, v.P, nV, p, false);
  p = placeRows(sp->horz.intRows, h.P, nH, p, false);
  sp->workArea = up16(p);
  buildAxis(&sp->vert, srcRoiSize.height, dstRoiSize.height, kind);
  buildAxis(&sp->horz, srcRoiSize.width, dstRoiSize.width, kind);
  ownComputeIntegerResizeFilter(&sp->vert);
  ownComputeIntegerResizeFilter(&sp->horz);
  sp->tag = kind == 0 ? kTag0 : kTag1;
  sp->kind = kind;
  sp->lobes = 3;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeFilterInit_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiResizeFilter_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize,
                                                      Wyq8u* pDst, int32_t dstStep, Size2D dstRoiSize,
                                                      ResizeFilterSpec* pSpec) {
  if (!pSrc || !pDst || !pSpec) return ErrNullPointer;
  if (srcStep < 1) return ErrStep;
  if (srcRoiSize.width < 1 || srcRoiSize.height < 1) return ErrSize;
  if (dstStep < 1) return ErrStep;
  if (dstRoiSize.width < 1 || dstRoiSize.height < 1) return ErrSize;
  Spec* sp = reinterpret_cast<Spec*>(pSpec);
  if (sp->tag != kTag0 && sp->tag != kTag1) return ErrSpecMismatch;
  // The tables and the work area hold Init's sizes only.
  if (srcRoiSize.width != sp->horz.srcLen || srcRoiSize.height != sp->vert.srcLen ||
      dstRoiSize.width != sp->horz.dstLen || dstRoiSize.height != sp->vert.dstLen)
    return ErrSize;
  const bool vOne = sp->vert.srcPeriod == 1 && sp->vert.phaseCount == 1;
  const bool hOne = sp->horz.srcPeriod == 1 && sp->horz.phaseCount == 1;
  if (vOne && hOne) return WYQ_FN(wyqiCopy_8u_C1R)(pSrc, srcStep, pDst, dstStep, srcRoiSize);
  const int32_t sw = srcRoiSize.width, sh = srcRoiSize.height, dh = dstRoiSize.height;
  const int32_t tV = sp->vert.radius, tH = sp->horz.radius;
  const int32_t aw = static_cast<int32_t>(up16(sw));
  const int32_t B = static_cast<int32_t>(up16(int64_t{sw} + 2 * tH + 2));
  uint8_t* work = sp->workArea;
  if (vOne) {
    if (StatusCode st = WYQ_FN(wyqiCopyReplicateBorder_8u_C1R)(pSrc, srcStep, srcRoiSize, work, B,
                                                                {sw + 2 * tH + 2, dh}, 0, tH + 1))
      return st;
    horizontalPass(work + tH + 1, pDst, B, dstStep, dstRoiSize.width, dh, &sp->horz, true);
    return StatusOk;
  }
  if (StatusCode st = WYQ_FN(wyqiCopyReplicateBorder_8u_C1R)(pSrc, srcStep, srcRoiSize, work, aw,
                                                              {aw, sh + 2 * tV + 2}, tV + 1, 0))
    return st;
  const uint8_t* vsrc = work + static_cast<intptr_t>(tV + 1) * aw;
  if (hOne) {
    verticalPass(vsrc, pDst, aw, dstStep, dstRoiSize.width, dh, sp->vert, true);
    return StatusOk;
  }
  uint8_t* mid = work + static_cast<intptr_t>(sh + 2 * tV + 2) * aw;
  uint8_t* hsrc = mid + static_cast<intptr_t>(dh) * aw;
  verticalPass(vsrc, mid, aw, aw, sw, dh, sp->vert, true);
  if (StatusCode st = WYQ_FN(wyqiCopyReplicateBorder_8u_C1R)(mid, aw, {sw, dh}, hsrc, B, {sw + 2 * tH + 2, dh}, 0,
                                                              tH + 1))
    return st;
  horizontalPass(hsrc + tH + 1, pDst, B, dstStep, dstRoiSize.width, dh, &sp->horz, true);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeFilter_8u_C1R);
