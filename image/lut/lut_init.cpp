// Lookup-table spec size and initialisation: the nearest, linear and cubic full maps of 8u, 16u and 16s,
// and the level copies, slopes and cubic coefficients of 32f.
//
// Every check of an initialisation, every channel included, runs before the first word of the spec is
// written, so a failing call leaves a spec initialised earlier in the same memory usable.
#include <math.h>

#include "image/lut/lut.h"

WYQ_NS_BEGIN
namespace image {
namespace lut {
namespace {

inline int32_t diff32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// floor(y) limited to the type's range; a NaN gives 0. Exact for every double (the comparisons come
// before any conversion to an integer).
template <class T>
inline T floorSat(double y) {
  using M = MapType<T>;
  if (!(y == y)) return 0;
  const double f = floor(y);
  if (f <= static_cast<double>(M::kMin)) return static_cast<T>(M::kMin);
  if (f >= static_cast<double>(M::kMax)) return static_cast<T>(M::kMax);
  return static_cast<T>(static_cast<int32_t>(f));
}
template <class T>
inline T sat(int32_t v) {
  using M = MapType<T>;
  return static_cast<T>(v < M::kMin ? M::kMin : v > M::kMax ? M::kMax : v);
}

enum class Rule { Nearest, Linear, Cubic };

// The channel frame: identity below the first level, the rising intervals in order (each clipped to the
// domain, a later one overwriting an earlier), identity from the last level on, written last. `entry`
// fills the covered inputs [lo, hi) of interval i (lo < hi, both inside the domain + 1).
template <class T, class Entry>
void frame(const int32_t* L, int32_t n, T* map, Entry&& entry) {
  using M = MapType<T>;
  const int64_t lo0 = M::kMin, hi0 = static_cast<int64_t>(M::kMax) + 1;
  auto clip = [&](int64_t v) { return v < lo0 ? lo0 : v > hi0 ? hi0 : v; };
  for (int64_t x = lo0, e = clip(L[0]); x < e; ++x) map[x - lo0] = static_cast<T>(x);
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (L[i + 1] <= L[i]) continue;
    const int64_t lo = clip(L[i]), hi = clip(L[i + 1]);
    if (lo < hi) entry(i, static_cast<int32_t>(lo), static_cast<int32_t>(hi));
  }
  for (int64_t x = clip(L[n - 1]); x < hi0; ++x) map[x - lo0] = static_cast<T>(x);
}

template <class T>
void nearestMap(const int32_t* V, const int32_t* L, int32_t n, T* map) {
  frame<T>(L, n, map, [&](int32_t i, int32_t lo, int32_t hi) {
    const T v = sat<T>(V[i]);
    for (int32_t x = lo; x < hi; ++x) map[x - MapType<T>::kMin] = v;
  });
}

template <class T>
void linearMap(const int32_t* V, const int32_t* L, int32_t n, T* map) {
  frame<T>(L, n, map, [&](int32_t i, int32_t lo, int32_t hi) {
    T* m = map - MapType<T>::kMin;
    if (hi - lo == 1 && lo == L[i]) {
      m[lo] = sat<T>(V[i]);
      return;
    }
    const double s = static_cast<double>(diff32(V[i + 1], V[i])) / static_cast<double>(diff32(L[i + 1], L[i]));
    const double b = (static_cast<double>(V[i]) + 0.5) - static_cast<double>(L[i]) * s;
    for (int32_t x = lo; x < hi; ++x) m[x] = floorSat<T>(static_cast<double>(x) * s + b);
  });
}

template <class T>
void cubicMap(const int32_t* V, const int32_t* L, int32_t n, T* map) {
  frame<T>(L, n, map, [&](int32_t i, int32_t lo, int32_t hi) {
    T* mp = map - MapType<T>::kMin;
    if (hi - lo == 1 && lo == L[i]) {
      mp[lo] = sat<T>(V[i]);
      return;
    }
    int32_t s = i - 1;
    if (s < 0) s = 0;
    if (s > n - 4) s = n - 4;
    const int32_t x1 = L[s + 1], y1 = V[s + 1];
    const double d0 = diff32(L[s], x1), d2 = diff32(L[s + 2], x1), d3 = diff32(L[s + 3], x1);
    const double e0 = diff32(V[s], y1), e2 = diff32(V[s + 2], y1), e3 = diff32(V[s + 3], y1);
    const double d0s = d0 * d0, d0c = d0s * d0, d2s = d2 * d2, d2c = d2s * d2, d3s = d3 * d3, d3c = d3s * d3;
    const double A = d2s * d0c - d0s * d2c, D = d0s * d3c - d3s * d0c, F = d3s * d2c - d2s * d3c;
    const double k = 1.0 / (A * d3 + (D * d2 + F * d0));
    const double a1 = (A * e3 + (D * e2 + F * e0)) * k;
    const double a2 = ((d0c * d3 - d0 * d3c) * e2 + ((d2c * d0 - d0c * d2) * e3 + (d2 * d3c - d3 * d2c) * e0)) * k;
    const double a3 = ((d0s * d2 - d2s * d0) * e3 + ((d3s * d0 - d0s * d3) * e2 + (d2s * d3 - d3s * d2) * e0)) * k;
    const double c0 = static_cast<double>(y1) + 0.5;
    // Pairs from the first covered entry on; an odd count of three or more gives its last entry the single
    // form, whose last bit can differ.
    const int32_t count = hi - lo;
    const int32_t pairEnd = (count >= 3 && (count & 1)) ? hi - 1 : hi;
    for (int32_t x = lo; x < pairEnd; ++x) {
      const double m = diff32(x, x1), mm = m * m;
      mp[x] = floorSat<T>(((a1 * m + c0) + (a3 * m) * mm) + mm * a2);
    }
    if (pairEnd != hi) {
      const double m = diff32(hi - 1, x1), mm = m * m;
      mp[hi - 1] = floorSat<T>((a3 * mm + a1) * m + (mm * a2 + c0));
    }
  });
}

struct Channels {
  int described;
  int layoutIdx;
};

// The checks every builder shares up to the layout. `tables` is written only once every check passed:
// a 16-bit nearest C3 spec keeps its maps after its copies, so the data start written by a failing call
// would leave an earlier spec of that kind reading its copies as maps.
inline StatusCode checkHead(int32_t layout, Size2D roi, const void* v, const void* l, const int32_t* n, LutSpec* spec,
                            Channels& ch) {
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!v || !l || !n || !spec) return ErrNullPointer;
  ch.layoutIdx = layoutIndex(layout);
  if (ch.layoutIdx < 0) return ErrChannelCode;
  ch.described = describedOf(ch.layoutIdx);
  return StatusOk;
}
// Channel arrays in the order of the 8u nearest and the builders: every value pointer, every level
// pointer, every count.
template <class E>
inline StatusCode checkGrouped(const E* const* v, const E* const* l, const int32_t* n, int chans) {
  for (int c = 0; c < chans; ++c)
    if (!v[c]) return ErrNullPointer;
  for (int c = 0; c < chans; ++c)
    if (!l[c]) return ErrNullPointer;
  for (int c = 0; c < chans; ++c)
    if (n[c] < 2) return ErrLutLevels;
  return StatusOk;
}
// Channel by channel, as the 16-bit and 32f nearest and 32f linear forms report.
template <class E>
inline StatusCode checkEach(const E* const* v, const E* const* l, const int32_t* n, int chans) {
  for (int c = 0; c < chans; ++c) {
    if (!v[c] || !l[c]) return ErrNullPointer;
    if (n[c] < 2) return ErrLutLevels;
  }
  return StatusOk;
}

template <class T>
StatusCode initInt(int32_t interp, int32_t layout, Size2D roi, const int32_t* const* V, const int32_t* const* L,
                   const int32_t* n, LutSpec* spec) {
  const int ii = interpIndex(interp);
  if (ii < 0) return ErrInterpolation;
  Channels ch;
  if (StatusCode st = checkHead(layout, roi, V, L, n, spec, ch)) return st;
  const bool each = ii == 0 && sizeof(T) == 2;
  if (StatusCode st = each ? checkEach(V, L, n, ch.described) : checkGrouped(V, L, n, ch.described)) return st;
  constexpr size_t kEntries = sizeof(T) == 1 ? 256 : 65536;
  spec->tables = dataStart(spec);
  if (each && (ch.layoutIdx == 0 || ch.layoutIdx == 1)) {
    // The copies the direct search reads: C1 after its map, C3 before its maps.
    int32_t* at = reinterpret_cast<int32_t*>(dataStart(spec) + (ch.layoutIdx == 0 ? kEntries * sizeof(T) : 0));
    for (int c = 0; c < ch.described; ++c) {
      spec->values[c] = at;
      for (int32_t j = 0; j < n[c]; ++j) at[j] = V[c][j];
      at += n[c];
      spec->levels[c] = at;
      for (int32_t j = 0; j < n[c]; ++j) at[j] = L[c][j];
      at += n[c];
      spec->levelCount[c] = n[c];
    }
    if (ch.layoutIdx == 1) spec->tables = reinterpret_cast<void*>(up64(reinterpret_cast<uintptr_t>(at)));
  }
  bool cubic = ii == 2;
  if (cubic) {
    for (int c = 0; c < ch.described; ++c) spec->levelCount[c] = n[c];
    for (int c = 0; c < ch.described; ++c)
      if (n[c] < 4) cubic = false;
  }
  T* maps = static_cast<T*>(spec->tables);
  for (int c = 0; c < ch.described; ++c) {
    T* map = maps + kEntries * c;
    if (ii == 0)
      nearestMap<T>(V[c], L[c], n[c], map);
    else if (cubic)
      cubicMap<T>(V[c], L[c], n[c], map);
    else
      linearMap<T>(V[c], L[c], n[c], map);
  }
  spec->tag = tagOf(ii, MapType<T>::kType, ch.layoutIdx);
  return StatusOk;
}

// 32f: copies of every channel (values then levels), then at the next 64-byte boundary the slopes, or the
// cube, square and linear coefficients of each channel.
StatusCode init32f(int32_t interp, int32_t layout, Size2D roi, const float* const* V, const float* const* L,
                   const int32_t* n, LutSpec* spec) {
  const int ii = interpIndex(interp);
  if (ii < 0) return ErrInterpolation;
  Channels ch;
  if (StatusCode st = checkHead(layout, roi, V, L, n, spec, ch)) return st;
  if (StatusCode st = ii == 2 ? checkGrouped(V, L, n, ch.described) : checkEach(V, L, n, ch.described)) return st;
  spec->tables = dataStart(spec);
  float* at = reinterpret_cast<float*>(dataStart(spec));
  for (int c = 0; c < ch.described; ++c) {
    spec->values[c] = at;
    for (int32_t j = 0; j < n[c]; ++j) at[j] = V[c][j];
    at += n[c];
    spec->levels[c] = at;
    for (int32_t j = 0; j < n[c]; ++j) at[j] = L[c][j];
    at += n[c];
    spec->levelCount[c] = n[c];
  }
  double* d = reinterpret_cast<double*>(up64(reinterpret_cast<uintptr_t>(at)));
  bool cubic = ii == 2;
  for (int c = 0; c < ch.described; ++c)
    if (n[c] < 4) cubic = false;
  for (int c = 0; c < ch.described && ii != 0; ++c) {
    const float* l = L[c];
    const float* v = V[c];
    const int32_t k1 = n[c] - 1;
    if (!cubic) {
      spec->slopes[c] = d;
      for (int32_t k = 0; k < k1; ++k) {
        const float dl = l[k + 1] - l[k];
        if (dl != 0.0f) d[k] = static_cast<double>((v[k + 1] - v[k]) / dl);
      }
      d += k1;
      continue;
    }
    spec->coef3[c] = d;
    spec->coef2[c] = d + k1;
    spec->coef1[c] = d + 2 * k1;
    for (int32_t k = 0; k < k1; ++k) {
      if (!(l[k + 1] > l[k])) continue;
      int32_t m = k - 1 < 0 ? 0 : k - 1;
      if (m > n[c] - 4) m = n[c] - 4;
      const double a = static_cast<double>(l[m] - l[m + 1]), b = static_cast<double>(l[m + 2] - l[m + 1]),
                   cc = static_cast<double>(l[m + 3] - l[m + 1]);
      const double ya = static_cast<double>(v[m] - v[m + 1]), yb = static_cast<double>(v[m + 2] - v[m + 1]),
                   yc = static_cast<double>(v[m + 3] - v[m + 1]);
      const double a2 = a * a, b2 = b * b, c2 = cc * cc, a3 = a2 * a, b3 = b2 * b, c3 = c2 * cc;
      const double S = b2 * a3 - a2 * b3, U = a2 * c3 - c2 * a3, T = c2 * b3 - b2 * c3;
      const double W = 1.0 / (S * cc + (U * b + T * a));
      spec->coef1[c][k] = (S * yc + (U * yb + T * ya)) * W;
      spec->coef3[c][k] = ((a2 * b - b2 * a) * yc + ((c2 * a - a2 * cc) * yb + (b2 * cc - c2 * b) * ya)) * W;
      spec->coef2[c][k] = ((a3 * cc - a * c3) * yb + ((b3 * a - a3 * b) * yc + (b * c3 - cc * b3) * ya)) * W;
    }
    d += 3 * k1;
  }
  spec->tag = tagOf(ii, 3, ch.layoutIdx);
  return StatusOk;
}

inline uint64_t align64(uint64_t x) { return (x + 63) & ~uint64_t{63}; }

StatusCode getSize(int32_t interp, int32_t type, int32_t layout, Size2D roi, const int32_t* nl, int32_t* out) {
  const int ii = interpIndex(interp);
  if (ii < 0) return ErrInterpolation;
  if (!nl || !out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int li = layoutIndex(layout);
  if (li == 2 && nl[3] < 2) return ErrLutLevels;
  if (li >= 1) {
    for (int c = 2; c >= 0; --c)
      if (nl[c] < 2) return ErrLutLevels;
  } else if (li == 0) {
    if (nl[0] < 2) return ErrLutLevels;
  } else {
    return ErrChannelCode;
  }
  if (type != Elem8u && type != Elem16u && type != Elem16s && type != Elem32f) return ErrDataType;
  const int chans = describedOf(li);
  uint64_t S = 0;
  bool four = true;
  for (int c = 0; c < chans; ++c) {
    S += static_cast<uint64_t>(nl[c]);
    if (nl[c] < 4) four = false;
  }
  const uint64_t intervals = S - static_cast<uint64_t>(chans);
  uint64_t data;
  if (type == Elem8u) {
    data = 256u * chans;
  } else if (type != Elem32f) {
    data = 131072u * chans;
    if (ii == 0 && li == 0) data += 8 * S;
    if (ii == 0 && li == 1) data += align64(8 * S);
  } else if (ii == 0) {
    data = li == 0 ? 8 * S : align64(8 * S);
  } else {
    data = align64(8 * S) + (ii == 2 && four ? 24 : 8) * intervals;
  }
  const uint64_t size = sizeof(LutSpec) + 64 + data;
  if (size > 0x7FFFFFFF) return ErrSizeOverflow;  // counts whose spec would not fit an int32 size
  *out = static_cast<int32_t>(size);
  return StatusOk;
}

}  // namespace
}  // namespace lut
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::lut;

extern "C" StatusCode WYQ_FN(wyqiLUT_GetSize)(LutInterp interpolation, ElemType dataType, ChanLayout layout,
                                              Size2D roiSize, const int32_t nLevels[], int32_t* pSpecSize) {
  return getSize(interpolation, dataType, layout, roiSize, nLevels, pSpecSize);
}
WYQ_CHECK_SIGNATURE(wyqiLUT_GetSize);

#define WYQ_LUT_INIT(t, T)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiLUT_Init_##t)(LutInterp interpolation, ChanLayout layout, Size2D roiSize, \
                                                 const Wyq32s* pValues[], const Wyq32s* pLevels[],          \
                                                 const int32_t nLevels[], LutSpec* pSpec) {                 \
    return initInt<T>(interpolation, layout, roiSize, pValues, pLevels, nLevels, pSpec);                     \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiLUT_Init_##t);
WYQ_LUT_INIT(8u, uint8_t)
WYQ_LUT_INIT(16u, uint16_t)
WYQ_LUT_INIT(16s, int16_t)

extern "C" StatusCode WYQ_FN(wyqiLUT_Init_32f)(LutInterp interpolation, ChanLayout layout, Size2D roiSize,
                                               const Wyq32f* pValues[], const Wyq32f* pLevels[],
                                               const int32_t nLevels[], LutSpec* pSpec) {
  return init32f(interpolation, layout, roiSize, pValues, pLevels, nLevels, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiLUT_Init_32f);
