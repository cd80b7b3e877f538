// Histograms of 8u, 16u, 16s and 32f images in C1, C3 and C4: the spec with its levels, its size query,
// its two initialisations and the level read-back, and the counting entries.
//
// Integer types count every value into a per-value table in the caller's buffer (256 or 65536 counters a
// channel) and sum the counters of each bin; small 16-bit regions whose stored levels are exactly evenly
// spaced by a whole step divide instead. Every path counts by the stored levels, those GetLevels reports:
// a uniform spec from non-integer bounds whose truncated levels are not evenly spaced always takes the
// table. 32f finds each admitted value's bin among levels that never fall from a window the spacing gives
// (uniform specs) or by a bisection of fixed length; levels holding NaNs are searched linearly for few and
// by bisection for many.
#include <math.h>
#include <string.h>

#include "image/histogram/count8u.h"
#include "image/image.h"
#include "simd/compact_lanes.h"

struct HistogramSpec {
  int32_t dataType;
  int32_t channels;
  int32_t uniform;
  uint32_t tag;  // kTag once written; 0 while an initialisation writes the block
  int32_t levelCount[4];
  void* levels[4];
  float steps[4];  // the 32f uniform steps, read by nothing
};

WYQ_NS_BEGIN
namespace image {
namespace histogram {
namespace {

constexpr uint32_t kTag = 0x74736968;  // "hist" in memory order

inline bool typeOk(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f; }
inline bool chansOk(int32_t c) { return c == 1 || c == 3 || c == 4; }

// An integer level from a single-precision one: truncated toward zero (up: rounded up to the next
// integer), limited to the int32 range; a NaN gives 0.
inline int32_t toLevel(double x, bool up) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
  const double t = trunc(x);
  int64_t v = static_cast<int64_t>(t);
  if (up && x > t) ++v;
  return v > 2147483647 ? 2147483647 : static_cast<int32_t>(v);
}

// Level arrays packed right after the fields, channel after channel.
inline uint8_t* levelArea(HistogramSpec* s) { return reinterpret_cast<uint8_t*>(s + 1); }

inline void finish(HistogramSpec* s, int32_t chans) {
  for (int c = chans; c < 4; ++c) {
    s->levelCount[c] = 0;
    s->levels[c] = nullptr;
  }
  s->tag = kTag;
}

StatusCode init(int32_t type, const float* const* lv, const int32_t* n, int32_t chans, HistogramSpec* s) {
  if (!typeOk(type)) return ErrDataType;
  if (!lv || !n || !s) return ErrNullPointer;
  if (!chansOk(chans)) return ErrChannels;
  for (int c = 0; c < chans; ++c) {
    if (!lv[c]) return ErrNullPointer;
    if (n[c] < 2) return ErrHistLevels;
    for (int32_t j = 0; j + 1 < n[c]; ++j)
      if (lv[c][j] >= lv[c][j + 1]) return ErrRange;
  }
  s->dataType = type;
  s->channels = chans;
  s->uniform = 0;
  s->tag = 0;
  uint8_t* at = levelArea(s);
  for (int c = 0; c < chans; ++c) {
    s->levelCount[c] = n[c];
    s->levels[c] = at;
    if (type == Elem32f) {
      memcpy(at, lv[c], static_cast<size_t>(n[c]) * 4);
    } else {
      int32_t* d = reinterpret_cast<int32_t*>(at);
      for (int32_t j = 0; j < n[c]; ++j) d[j] = toLevel(lv[c][j], true);
    }
    at += static_cast<size_t>(n[c]) * 4;
  }
  finish(s, chans);
  return StatusOk;
}

StatusCode uniformInit(int32_t type, const float* lo, const float* hi, const int32_t* n, int32_t chans,
                       HistogramSpec* s) {
  if (!typeOk(type)) return ErrDataType;
  if (!lo || !hi || !n || !s) return ErrNullPointer;
  if (!chansOk(chans)) return ErrChannels;
  for (int c = 0; c < chans; ++c) {
    if (n[c] < 2) return ErrHistLevels;
    if (lo[c] >= hi[c]) return ErrRange;
  }
  StatusCode result = StatusOk;
  s->dataType = type;
  s->channels = chans;
  s->uniform = 1;
  s->tag = 0;
  uint8_t* at = levelArea(s);
  for (int c = 0; c < chans; ++c) {
    const int32_t k1 = n[c] - 1;
    const double L = lo[c], step = (static_cast<double>(hi[c]) - L) / k1;
    s->levelCount[c] = n[c];
    s->levels[c] = at;
    if (type == Elem32f) {
      float* d = reinterpret_cast<float*>(at);
      d[0] = lo[c];
      for (int32_t k = 1; k < k1; ++k) d[k] = static_cast<float>(k * step + L);
      d[k1] = hi[c];
      s->steps[c] = static_cast<float>(step);
    } else {
      int32_t* d = reinterpret_cast<int32_t*>(at);
      d[0] = toLevel(L, false);
      for (int32_t k = 1; k < k1; ++k) d[k] = toLevel(k * step + L, false);
      d[k1] = toLevel(hi[c], false);
      if (step < 1.0) result = WarnCropped;
    }
    at += static_cast<size_t>(n[c]) * 4;
  }
  finish(s, chans);
  return result;
}

// ---- counting ----------------------------------------------------------------------------------------

// Bin counts of one channel from its per-value counters (counter of value v at v - vmin), the levels
// limited to vmin .. vmax + 1.
inline void sumBins(const int32_t* counters, int64_t vmin, int64_t vmax, const int32_t* lv, int32_t n, int32_t* out) {
  auto clip = [&](int64_t v) { return v < vmin ? vmin : v > vmax + 1 ? vmax + 1 : v; };
  for (int32_t i = 0; i + 1 < n; ++i) {
    const int64_t a = clip(lv[i]), b = clip(lv[i + 1]);
    int64_t sum = 0;
    for (int64_t v = a; v < b; ++v) sum += counters[v - vmin];
    out[i] = static_cast<int32_t>(sum);
  }
}

template <class T, int N>
void countTable(const T* src, int32_t step, int32_t w, int32_t h, int32_t* table) {
  constexpr int64_t kCount = sizeof(T) == 1 ? 256 : 65536;
  constexpr int64_t kMin = static_cast<T>(-1) < 0 ? -32768 : 0;
  if constexpr (sizeof(T) == 1 && N == 1) {
    // The work buffer's table and three more on the stack (countRow8u); the counts wrap as the single
    // table's would.
    uint32_t t[3][256] = {};
    uint32_t* const t0 = reinterpret_cast<uint32_t*>(table);
    uint32_t* const parts[4] = {t0, t[0], t[1], t[2]};
    for (int32_t y = 0; y < h; ++y) countRow8u(rowAt(src, step, y), w, parts);
    for (int v = 0; v < 256; ++v) t0[v] += t[0][v] + t[1][v] + t[2][v];
    return;
  }
  for (int32_t y = 0; y < h; ++y) {
    const T* s = rowAt(src, step, y);
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < N; ++c) ++table[kCount * c + (static_cast<int64_t>(s[N * x + c]) - kMin)];
  }
}

// The even path: every stored level of every channel equals level 0 + k * w for a whole w.
template <int N>
bool evenLevels(const HistogramSpec* spec, int32_t* lower, int32_t* upper, int32_t* width) {
  if (!spec->uniform) return false;
  for (int c = 0; c < N; ++c) {
    const int32_t* lv = static_cast<const int32_t*>(spec->levels[c]);
    const int32_t n = spec->levelCount[c];
    const int64_t span = static_cast<int64_t>(lv[n - 1]) - lv[0];
    if (span % (n - 1) != 0) return false;
    const int64_t wd = span / (n - 1);
    for (int32_t k = 1; k < n - 1; ++k)
      if (lv[k] != lv[0] + k * wd) return false;
    lower[c] = lv[0];
    upper[c] = lv[n - 1];
    width[c] = static_cast<int32_t>(wd);
  }
  return true;
}

template <class T, int N>
void countEven(const T* src, int32_t step, int32_t w, int32_t h, int32_t* const* bins, const int32_t* lower,
               const int32_t* upper, const int32_t* width) {
  for (int32_t y = 0; y < h; ++y) {
    const T* s = rowAt(src, step, y);
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < N; ++c) {
        const int32_t d = static_cast<int32_t>(s[N * x + c]) - lower[c];
        if (d >= 0 && d < upper[c] - lower[c]) ++bins[c][d / width[c]];
      }
  }
}

// The 32f level searches of specs whose levels may fall or hold NaNs (a NaN level, or one from an infinite
// lower bound): linear (the first level above v) or bisecting; NaN fails the admission test.
template <int N, bool Bisect>
void countFloat(const float* src, int32_t step, int32_t w, int32_t h, int32_t* const* bins, const HistogramSpec* spec) {
  const float* lv[N];
  int32_t n[N];
  for (int c = 0; c < N; ++c) lv[c] = static_cast<const float*>(spec->levels[c]), n[c] = spec->levelCount[c];
  for (int32_t y = 0; y < h; ++y) {
    const float* s = rowAt(src, step, y);
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < N; ++c) {
        const float v = simd::ld<float>(s + N * x + c);  // rows of any alignment
        const float* L = lv[c];
        if (!(L[0] <= v) || !(v < L[n[c] - 1])) continue;
        int32_t bin;
        if (Bisect) {
          int32_t base = 0, count = n[c] - 1;
          while (count > 1) {
            const int32_t half = count >> 1;
            if (L[base + half] > v) {
              count = half;
            } else {
              base += half;
              count -= half;
            }
          }
          bin = base;
        } else {
          int32_t j = 1;
          while (L[j] <= v) ++j;
          bin = j - 1;
        }
        ++bins[c][bin];
      }
  }
}

// ---- 32f levels that never fall ----------------------------------------------------------------------
//
// With levels L[0] <= L[1] <= ... (no NaN) every search finds the same bin of an admitted value v
// (L[0] <= v < L[n-1]): the largest i with L[i] <= v. The rows go through two passes. The first, a
// register at a time, keeps the admitted values (and a key each) packed one after another, so that the
// second spends nothing on the others and no branch follows the data. The second finds each value's bin
// and counts it into one of four tables by its place, so that runs of one bin do not wait on one counter.
//
// Keys. Uniform specs of four or more levels a channel: the start k of a window of four levels that the
// spacing says holds the bin, in the level space (channel c's level j at position base[c] + j, the spec's
// arrays being packed channel after channel). With m the lanes of L[k..k+3] <= v, a prefix since the
// levels never fall, 0 < m < 15 proves L[k] <= v < L[k+3], so the bin is k - 1 + the count of m's bits;
// any other m (an estimate more than one bin off: levels rounded far from their spacing) takes the
// bisection. Other specs: the channel, and a bisection with a fixed number of steps for its count.

constexpr int32_t kChunk = 512;          // row values a packing pass reads; admitted values counted at once
constexpr int32_t kTableEntries = 2048;  // the count tables' room, in entries

inline bool levelsRise(const float* L, int32_t n) {
  for (int32_t j = 0; j + 1 < n; ++j)
    if (!(L[j] <= L[j + 1])) return false;
  return true;
}

// The largest i < n - 1 with L[i] <= v, for L[0] <= v < L[n - 1] and levels that never fall.
inline int32_t bisectRising(const float* L, int32_t n, float v) {
  const float* b = L;
  for (int32_t len = n - 1; len > 1;) {
    const int32_t half = len >> 1;
    b += b[half] <= v ? half : 0;
    len -= half;
  }
  return static_cast<int32_t>(b - L);
}

template <int N>
struct RisingLevels {
  const float* lv[N];
  int32_t n[N];
  int32_t base[N];  // channel c's first level in the level space
  int32_t size;     // the level space's size
  bool window;      // uniform keys
};

// The lanes of the values at row position p (a multiple of the lane count), channel c = (p + lane) mod N:
// lower and upper level, the spacing's bins per unit, n - 3 (the largest window start plus one) and the
// key's offset (windows: base[c] - 1; otherwise the key, the channel).
template <class V>
struct LaneLevels {
  V lo, hi, inv, top;
  simd::Vec<int32_t, sizeof(V)> base;
};

template <int N, class V>
void laneLevels(const RisingLevels<N>& r, LaneLevels<V> (&out)[N]) {
  constexpr int kN = simd::Lanes<V>::kN;
  float inv[N];
  for (int c = 0; c < N; ++c)
    inv[c] = static_cast<float>((r.n[c] - 1) / (static_cast<double>(r.lv[c][r.n[c] - 1]) - r.lv[c][0]));
  for (int q = 0; q < N; ++q)
    for (int j = 0; j < kN; ++j) {
      const int c = (q + j) % N;
      const float* L = r.lv[c];
      const int32_t n = r.n[c];
      out[q].lo[j] = L[0];
      out[q].hi[j] = L[n - 1];
      out[q].inv[j] = inv[c];
      out[q].top[j] = static_cast<float>(n - 3);  // exact: windows need n < 2^24
      out[q].base[j] = r.window ? r.base[c] - 1 : c;
    }
}

// Packs the admitted values of m row values at s and their keys into cv and ck (room for the count plus one
// register); returns the count.
template <int N, bool Window, class V>
int32_t admit(const float* s, int32_t m, const LaneLevels<V> (&ll)[N], int32_t& q, float* cv, int32_t* ck) {
  using namespace simd;
  using I = Vec<int32_t, sizeof(V)>;
  constexpr int kN = Lanes<V>::kN;
  int32_t count = 0;
  auto take = [&](V v, uint32_t lanes) {
    const LaneLevels<V>& l = ll[q];
    const uint32_t in = signBits((v >= l.lo) & (v < l.hi)) & lanes;
    I k = l.base;
    if constexpr (Window) {
      // The estimate limited to 1 .. n - 3 (a NaN estimate to 1): the window start plus one.
      k += truncToInt32(minOf(maxOf((v - l.lo) * l.inv, splat<V>(1.0f)), l.top));
    }
    const I order = compactControl<V>(in);
    store(cv + count, compactLanes(v, order));
    store(ck + count, compactLanes(k, order));
    count += lanesSet<V>(in);
    if constexpr (N > 1) q = (q + kN % N) % N;
  };
  int32_t x = 0;
  for (; x + kN <= m; x += kN) take(load<V>(s + x), allLanes(kN));
  if (x < m) take(loadPartial<V>(s + x, m - x), allLanes(m - x));
  return count;
}

template <int N, bool Window>
WYQ_SIMD_INLINE int32_t binOf(const RisingLevels<N>& r, float v, int32_t k) {
  if constexpr (Window) {
    using F4 = simd::Vec<float, 16>;
    const uint32_t m = simd::signBits(simd::load<F4>(r.lv[0] + k) <= simd::splat<F4>(v));
    if (__builtin_expect((0x8Au >> m) & 1, 1)) return k - 1 + __builtin_ctz(m + 1);  // m = 1, 3 or 7
    int c = 0;
    while (c + 1 < N && k >= r.base[c + 1]) ++c;
    return r.base[c] + bisectRising(r.lv[c], r.n[c], v);
  } else {
    return r.base[k] + bisectRising(r.lv[k], r.n[k], v);
  }
}

// Counts in the level space into `tables` tables of r.size entries at t.
template <int N, bool Window>
void countChunk(const RisingLevels<N>& r, const float* cv, const int32_t* ck, int32_t count, uint32_t* t,
                int tables) {
  int32_t j = 0;
  if (tables == 4) {
    uint32_t *t1 = t + r.size, *t2 = t1 + r.size, *t3 = t2 + r.size;
    for (; j + 3 < count; j += 4) {
      const int32_t i0 = binOf<N, Window>(r, cv[j], ck[j]), i1 = binOf<N, Window>(r, cv[j + 1], ck[j + 1]);
      const int32_t i2 = binOf<N, Window>(r, cv[j + 2], ck[j + 2]), i3 = binOf<N, Window>(r, cv[j + 3], ck[j + 3]);
      ++t[i0], ++t1[i1], ++t2[i2], ++t3[i3];
    }
  } else if (tables == 2) {
    uint32_t* t1 = t + r.size;
    for (; j + 1 < count; j += 2) {
      const int32_t i0 = binOf<N, Window>(r, cv[j], ck[j]), i1 = binOf<N, Window>(r, cv[j + 1], ck[j + 1]);
      ++t[i0], ++t1[i1];
    }
  }
  for (; j < count; ++j) ++t[binOf<N, Window>(r, cv[j], ck[j])];
}

// Counts straight into the caller's bins (level spaces too large for the tables).
template <int N, bool Window>
void countChunk(const RisingLevels<N>& r, const float* cv, const int32_t* ck, int32_t count, int32_t* const* bins) {
  for (int32_t j = 0; j < count; ++j) {
    const int32_t i = binOf<N, Window>(r, cv[j], ck[j]);
    if constexpr (Window) {
      ++bins[0][i];  // one channel only
    } else {
      ++bins[ck[j]][i - r.base[ck[j]]];
    }
  }
}

template <int N, bool Window>
void countRising(const float* src, int32_t step, int32_t w, int32_t h, int32_t* const* bins, const RisingLevels<N>& r) {
  using V = simd::Vec<float, simd::kIntBytes>;
  constexpr int kN = simd::Lanes<V>::kN;
  LaneLevels<V> ll[N];
  laneLevels<N, V>(r, ll);
  const int tables = 4 * r.size <= kTableEntries ? 4 : 2 * r.size <= kTableEntries ? 2 : r.size <= kTableEntries;
  uint32_t t[kTableEntries];
  if (tables) memset(t, 0, static_cast<size_t>(tables) * r.size * 4);
  // Values of short rows gather over several rows: a chunk is counted once it holds kChunk or more.
  alignas(32) float cv[2 * kChunk + kN];
  alignas(32) int32_t ck[2 * kChunk + kN];
  int32_t count = 0;
  auto flush = [&] {
    if (tables)
      countChunk<N, Window>(r, cv, ck, count, t, tables);
    else
      countChunk<N, Window>(r, cv, ck, count, bins);
    count = 0;
  };
  const int64_t m = static_cast<int64_t>(w) * N;
  for (int32_t y = 0; y < h; ++y) {
    const float* s = rowAt(src, step, y);
    int32_t q = 0;
    for (int64_t x = 0; x < m; x += kChunk) {
      if (count >= kChunk) flush();
      const int32_t part = static_cast<int32_t>(m - x < kChunk ? m - x : kChunk);
      count += admit<N, Window, V>(s + x, part, ll, q, cv + count, ck + count);
    }
  }
  flush();
  if (!tables) return;
  for (int c = 0; c < N; ++c)
    for (int32_t i = 0; i + 1 < r.n[c]; ++i) {
      uint32_t sum = 0;
      for (int k = 0; k < tables; ++k) sum += t[k * r.size + r.base[c] + i];
      bins[c][i] = static_cast<int32_t>(sum);
    }
}

// Counts by the rising-level paths; false when a channel's levels fall or hold a NaN.
template <int N>
bool countRisingLevels(const float* src, int32_t step, int32_t w, int32_t h, int32_t* const* bins,
                       const HistogramSpec* spec) {
  RisingLevels<N> r;
  r.window = spec->uniform != 0;
  int64_t size = 0;
  for (int c = 0; c < N; ++c) {
    r.lv[c] = static_cast<const float*>(spec->levels[c]);
    r.n[c] = spec->levelCount[c];
    if (!levelsRise(r.lv[c], r.n[c])) return false;
    r.window = r.window && r.n[c] >= 4 && r.n[c] < (1 << 24) && r.lv[c] == r.lv[0] + size;
    r.base[c] = static_cast<int32_t>(size);
    size += r.n[c];
  }
  r.size = static_cast<int32_t>(size);  // the spec's size fits an int32
  // Window keys count into the level space: one channel or tables that hold it.
  r.window = r.window && (N == 1 || r.size <= kTableEntries);
  if (r.window)
    countRising<N, true>(src, step, w, h, bins, r);
  else
    countRising<N, false>(src, step, w, h, bins, r);
  return true;
}

template <class T, int N>
StatusCode histogram(const T* src, int32_t step, Size2D roi, int32_t* const* bins, const HistogramSpec* spec,
                     uint8_t* buffer) {
  constexpr bool kFloat = sizeof(T) == 4;
  if (!src || !bins || !spec || (!kFloat && !buffer)) return ErrNullPointer;
  for (int c = 0; c < N; ++c)
    if (!bins[c]) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (step < 1 || static_cast<uint64_t>(step) < static_cast<uint64_t>(roi.width) * N * sizeof(T)) return ErrStep;
  if (spec->tag != kTag) return ErrBadArgument;
  // A spec of fewer channels than the layout has no levels for the others.
  if (spec->channels < N) return ErrBadArgument;
  for (int c = 0; c < N; ++c) memset(bins[c], 0, static_cast<size_t>(spec->levelCount[c] - 1) * 4);
  if constexpr (kFloat) {
    int64_t sum = 0;
    for (int c = 0; c < N; ++c) sum += spec->levelCount[c];
    const bool bisect = N == 1 ? sum > 102 : N == 3 ? ((sum * 21845) >> 16) > 106 : (sum >> 2) > 106;
    if (countRisingLevels<N>(src, step, roi.width, roi.height, bins, spec)) return StatusOk;
    if (bisect)
      countFloat<N, true>(src, step, roi.width, roi.height, bins, spec);
    else
      countFloat<N, false>(src, step, roi.width, roi.height, bins, spec);
    return StatusOk;
  } else {
    if constexpr (sizeof(T) == 2) {
      int32_t lower[N], upper[N], width[N];
      if (static_cast<int64_t>(roi.width) * roi.height < 65536 && evenLevels<N>(spec, lower, upper, width)) {
        countEven<T, N>(src, step, roi.width, roi.height, bins, lower, upper, width);
        return StatusOk;
      }
    }
    constexpr int64_t kCount = sizeof(T) == 1 ? 256 : 65536;
    constexpr int64_t kMin = static_cast<T>(-1) < 0 ? -32768 : 0;
    int32_t* table = reinterpret_cast<int32_t*>(buffer);
    memset(table, 0, static_cast<size_t>(kCount) * N * 4);
    countTable<T, N>(src, step, roi.width, roi.height, table);
    for (int c = 0; c < N; ++c)
      sumBins(table + kCount * c, kMin, kMin + kCount - 1, static_cast<const int32_t*>(spec->levels[c]),
              spec->levelCount[c], bins[c]);
    return StatusOk;
  }
}

StatusCode bufferSize(int32_t type, Size2D roi, const int32_t* n, int32_t chans, int32_t* specSize, int32_t* bufSize) {
  if (!n || !specSize || !bufSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!chansOk(chans)) return ErrChannels;
  uint64_t sum = 0;
  for (int c = 0; c < chans; ++c) {
    if (n[c] < 2) return ErrHistLevels;
    sum += static_cast<uint64_t>(n[c]);
  }
  // The data type is tested before anything is written.
  if (!typeOk(type)) return ErrDataType;
  const uint64_t size = sizeof(HistogramSpec) + 4 * sum;
  if (size > 0x7FFFFFFF) return ErrSizeOverflow;
  *specSize = static_cast<int32_t>(size);
  *bufSize = type == Elem8u ? 1024 * chans : type == Elem32f ? 0 : 262144 * chans;
  return StatusOk;
}

StatusCode getLevels(const HistogramSpec* s, float* const* out) {
  if (!s || !out) return ErrNullPointer;
  if (s->tag != kTag) return ErrBadArgument;
  for (int c = 0; c < s->channels; ++c) {
    if (s->dataType == Elem32f) {
      memcpy(out[c], s->levels[c], static_cast<size_t>(s->levelCount[c]) * 4);
    } else {
      const int32_t* lv = static_cast<const int32_t*>(s->levels[c]);
      for (int32_t j = 0; j < s->levelCount[c]; ++j) out[c][j] = static_cast<float>(lv[j]);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace histogram
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::histogram;

extern "C" StatusCode WYQ_FN(wyqiHistogramGetBufferSize)(ElemType dataType, Size2D roiSize, const int32_t nLevels[],
                                                         int32_t numChannels, int32_t uniform, int32_t* pSpecSize,
                                                         int32_t* pBufferSize) {
  (void)uniform;  // no size depends on it
  return bufferSize(dataType, roiSize, nLevels, numChannels, pSpecSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiHistogramGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiHistogramInit)(ElemType dataType, const Wyq32f* pLevels[], const int32_t nLevels[],
                                                int32_t numChannels, HistogramSpec* pSpec) {
  return init(dataType, pLevels, nLevels, numChannels, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiHistogramInit);

extern "C" StatusCode WYQ_FN(wyqiHistogramUniformInit)(ElemType dataType, const Wyq32f lowerLevel[],
                                                       const Wyq32f upperLevel[], const int32_t nLevels[],
                                                       int32_t numChannels, HistogramSpec* pSpec) {
  return uniformInit(dataType, lowerLevel, upperLevel, nLevels, numChannels, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiHistogramUniformInit);

extern "C" StatusCode WYQ_FN(wyqiHistogramGetLevels)(const HistogramSpec* pSpec, Wyq32f* pLevels[]) {
  return getLevels(pSpec, pLevels);
}
WYQ_CHECK_SIGNATURE(wyqiHistogramGetLevels);

#define WYQ_HIST(t, T)                                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiHistogram_##t##_C1R)(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize,  \
                                                        Wyq32s* pHist, const HistogramSpec* pSpec,            \
                                                        Wyq8u* pBuffer) {                                     \
    if (!pHist) return ErrNullPointer;                                                                        \
    int32_t* bins[1] = {pHist};                                                                               \
    return histogram<T, 1>(reinterpret_cast<const T*>(pSrc), srcStep, roiSize, bins, pSpec, pBuffer);         \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiHistogram_##t##_C1R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiHistogram_##t##_C3R)(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize,  \
                                                        Wyq32s* pHist[3], const HistogramSpec* pSpec,         \
                                                        Wyq8u* pBuffer) {                                     \
    if (!pSrc || !pHist) return ErrNullPointer;                                                               \
    return histogram<T, 3>(reinterpret_cast<const T*>(pSrc), srcStep, roiSize, pHist, pSpec, pBuffer);        \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiHistogram_##t##_C3R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiHistogram_##t##_C4R)(const Wyq##t* pSrc, int32_t srcStep, Size2D roiSize,  \
                                                        Wyq32s* pHist[4], const HistogramSpec* pSpec,         \
                                                        Wyq8u* pBuffer) {                                     \
    if (!pSrc || !pHist) return ErrNullPointer;                                                               \
    return histogram<T, 4>(reinterpret_cast<const T*>(pSrc), srcStep, roiSize, pHist, pSpec, pBuffer);        \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiHistogram_##t##_C4R);
WYQ_HIST(8u, uint8_t)
WYQ_HIST(16u, uint16_t)
WYQ_HIST(16s, int16_t)
WYQ_HIST(32f, float)
