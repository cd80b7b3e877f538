// The median filters without border: 32f with three or four channels and 64f with one, each output the
// median of the mW x mH window whose anchor (ax, ay) lies on it, read from the caller's memory (columns
// x - ax .. x - ax + mW - 1, rows y - ay .. y - ay + mH - 1, all channels alike).
//
// 1x3, 1x5, 3x1, 5x1, 3x3 and 5x5 run fixed min/max networks (net.h), one operand order on every path (the
// AVX2 build selects 32f 3x3 bands of samples that order as their bit patterns on those patterns, with the
// network's results: square3Patterns); other masks gather the window: 32f sorts it up to its middle entry (each position in turn takes every
// later value smaller than the one it holds), 64f selects on bit patterns, where every value with the sign
// bit set lies below every other (-0 below +0) and NaN lies beyond the infinity of its sign. Rows lie at
// the byte steps as passed.
#include <string.h>

#include <type_traits>

#include "image/filter/rank/median_net.h"
#include "image/filter/rank/net.h"
#include "image/filter/rank/select.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

// The three- and five-value medians differ by type: 32f keeps the larger of the first two, lowers it to
// the third when that is smaller and writes the larger of the two it then holds; its five values are
// bubble-sorted with swaps on a strict '>'. 64f uses min(max(min(a, c), b), max(a, c)) and the pair
// network of five.
inline float median3(float a, float b, float c) {
  const bool sw = a > b;
  const float lo = sw ? b : a;
  float hi = sw ? a : b;
  if (c < hi) hi = c;
  return mx(lo, hi);
}
inline double median3(double a, double b, double c) { return mn(mx(mn(a, c), b), mx(a, c)); }

// A 5x5 window's columns enter sorted: 32f by the same bubble sort, 64f by the compare-exchange network.
inline void sortColumn(float* v) {
  for (int n = 4; n > 0; --n)
    for (int i = 0; i < n; ++i)
      if (v[i] > v[i + 1]) {
        const float t = v[i];
        v[i] = v[i + 1];
        v[i + 1] = t;
      }
}
inline void sortColumn(double* v) { sort5(v); }
// The same sorts on registers of elements, lane by lane: each exchange of the bubble sort is the lane's
// own decision v[i] > v[i + 1], so NaN and signed zeros move as they do one element at a time.
template <class V>
inline void sortColumns(V* v) {
  if constexpr (std::is_same_v<typename simd::Lanes<V>::T, double>) {
    sort5(v);
  } else {
    for (int n = 4; n > 0; --n)
      for (int i = 0; i < n; ++i) {
        const auto m = v[i] > v[i + 1];
        const V lo = simd::select(m, v[i + 1], v[i]), hi = simd::select(m, v[i], v[i + 1]);
        v[i] = lo;
        v[i + 1] = hi;
      }
  }
}

inline float median5(float a, float b, float c, float d, float e) {
  float v[5] = {a, b, c, d, e};
  sortColumn(v);
  return v[2];
}
inline double median5(double a, double b, double c, double d, double e) {
  const double lo1 = mn(a, b), hi1 = mx(a, b), lo2 = mn(c, d), hi2 = mx(c, d);
  const double u = mx(lo1, lo2), w = mn(hi1, hi2);
  return mn(mx(u, w), mx(mn(u, w), e));
}

// One image as a flat run of elements per row: D elements from a pixel to the next, N per output row.
template <class T>
struct Frame {
  const uint8_t* src;  // top-left element of the first window
  intptr_t ss;
  uint8_t* dst;
  intptr_t ds;
  intptr_t N, H, D;
  const T* srow(intptr_t y) const { return reinterpret_cast<const T*>(rowAt(src, ss, y)); }
  T* drow(intptr_t y) const { return reinterpret_cast<T*>(rowAt(dst, ds, y)); }
};

template <class T>
void horizontal(const Frame<T>& f, int32_t mW) {
  for (intptr_t y = 0; y < f.H; ++y) {
    const T* s = f.srow(y);
    T* d = f.drow(y);
    const intptr_t D = f.D;
    if (mW == 3)
      for (intptr_t e = 0; e < f.N; ++e) d[e] = median3(s[e], s[e + D], s[e + 2 * D]);
    else
      for (intptr_t e = 0; e < f.N; ++e) d[e] = median5(s[e], s[e + D], s[e + 2 * D], s[e + 3 * D], s[e + 4 * D]);
  }
}

template <class T>
void vertical(const Frame<T>& f, int32_t mH) {
  for (intptr_t y = 0; y < f.H; ++y) {
    const T *r0 = f.srow(y), *r1 = f.srow(y + 1), *r2 = f.srow(y + 2);
    T* d = f.drow(y);
    if (mH == 3) {
      for (intptr_t e = 0; e < f.N; ++e) d[e] = median3(r0[e], r1[e], r2[e]);
    } else {
      const T *r3 = f.srow(y + 3), *r4 = f.srow(y + 4);
      for (intptr_t e = 0; e < f.N; ++e) d[e] = median5(r0[e], r1[e], r2[e], r3[e], r4[e]);
    }
  }
}

// Square masks: every element column of a row's window is sorted once per output row, in chunks of
// kChunk outputs whose columns sit on the stack.
constexpr intptr_t kChunk = 256;

// square3 fetches the next source row and destination row ahead (image.h) where the image's source and
// destination bytes reach half the largest cache in the 32-byte builds and all of it in the others (a
// 32 MB cache; time with the fetches against without, 32f: AVX2 four channels 0.55-0.56 at 1080p,
// 0.73-0.85 at 1280 x 720, 0.89-0.98 at 1024 x 768; SSE4.2 three and four channels 0.79-0.82 at 1080p,
// where from half the cache three channels had run 1.03-1.05 at 1280 x 720 and 1024 x 768; 64f
// 0.94-0.99 at 1080p).
constexpr StreamRule kSquare3Ahead{0, 0, simd::kFloatBytes == 32 ? 1 : 0, false};

template <class T, bool Ahead>
void square3Rows(const Frame<T>& f) {
  // Columns as three rank rows (least, middle, greatest), so the column sort and the selection run
  // across the row a register at a time. Rows of at least a register of elements end with one register
  // ending at the row's end (it rewrites a few elements with the same values); shorter rows go element by
  // element. Both forms run the one network in its operand order.
  using V = simd::Vec<T, simd::kFloatBytes>;
  constexpr intptr_t L = simd::Lanes<V>::kN;
  T lo[kChunk + 8], mid[kChunk + 8], hi[kChunk + 8];
  const intptr_t D = f.D;
  for (intptr_t y = 0; y < f.H; ++y) {
    const T *r0 = f.srow(y), *r1 = f.srow(y + 1), *r2 = f.srow(y + 2);
    T* d = f.drow(y);
    for (intptr_t e0 = 0; e0 < f.N; e0 += kChunk) {
      const intptr_t n = f.N - e0 < kChunk ? f.N - e0 : kChunk, cols = n + 2 * D;
      if constexpr (Ahead)
        if (y + 1 < f.H) fetchAhead(f.srow(y + 3) + e0, f.drow(y + 1) + e0, static_cast<intptr_t>(sizeof(T)) * cols);
      auto column = [&](intptr_t i) {
        const Sorted3<V> c = sort3(simd::load<V>(r0 + e0 + i), simd::load<V>(r1 + e0 + i), simd::load<V>(r2 + e0 + i));
        simd::store(lo + i, c.lo), simd::store(mid + i, c.mid), simd::store(hi + i, c.hi);
      };
      auto rank = [&](intptr_t i) { return Sorted3<V>{simd::load<V>(lo + i), simd::load<V>(mid + i), simd::load<V>(hi + i)}; };
      if (n >= L) {
        intptr_t i = 0;
        for (; i + L <= cols; i += L) column(i);
        if (i < cols) column(cols - L);
        for (i = 0; i + L <= n; i += L) simd::store(d + e0 + i, median3x3(rank(i), rank(i + D), rank(i + 2 * D)));
        if (i < n) simd::store(d + e0 + n - L, median3x3(rank(n - L), rank(n - L + D), rank(n - L + 2 * D)));
        continue;
      }
      for (intptr_t i = 0; i < cols; ++i) {
        const Sorted3<T> c = sort3(r0[e0 + i], r1[e0 + i], r2[e0 + i]);
        lo[i] = c.lo, mid[i] = c.mid, hi[i] = c.hi;
      }
      for (intptr_t i = 0; i < n; ++i)
        d[e0 + i] = median3x3(Sorted3<T>{lo[i], mid[i], hi[i]}, Sorted3<T>{lo[i + D], mid[i + D], hi[i + D]},
                              Sorted3<T>{lo[i + 2 * D], mid[i + 2 * D], hi[i + 2 * D]});
    }
  }
}
template <class T>
void square3(const Frame<T>& f) {
  const uint64_t bytes = 2 * sizeof(T) * static_cast<uint64_t>(f.N) * static_cast<uint64_t>(f.H);
  if (streams(Stream::Decide, kSquare3Ahead, bytes, 0))
    square3Rows<T, true>(f);
  else
    square3Rows<T, false>(f);
}

template <class T>
void square5(const Frame<T>& f) {
  // Columns as five rank rows R[0 .. 4], sorted element by element.
  using V = simd::Vec<T, simd::kFloatBytes>;
  constexpr intptr_t L = simd::Lanes<V>::kN;
  T R[5][kChunk + 16];
  const intptr_t D = f.D;
  for (intptr_t y = 0; y < f.H; ++y) {
    const T* r[5];
    for (int j = 0; j < 5; ++j) r[j] = f.srow(y + j);
    T* d = f.drow(y);
    for (intptr_t e0 = 0; e0 < f.N; e0 += kChunk) {
      const intptr_t n = f.N - e0 < kChunk ? f.N - e0 : kChunk;
      // Whole registers of columns and of outputs, then the rest one element at a time.
      intptr_t i = 0;
      for (; i + L <= n + 4 * D; i += L) {
        V v[5];
        for (int j = 0; j < 5; ++j) v[j] = simd::load<V>(r[j] + e0 + i);
        sortColumns(v);
        for (int j = 0; j < 5; ++j) simd::store(R[j] + i, v[j]);
      }
      for (; i < n + 4 * D; ++i) {
        T v[5] = {r[0][e0 + i], r[1][e0 + i], r[2][e0 + i], r[3][e0 + i], r[4][e0 + i]};
        sortColumn(v);
        for (int j = 0; j < 5; ++j) R[j][i] = v[j];
      }
      i = 0;
      for (; i + L <= n; i += L) {
        V c[5][5];
        for (int k = 0; k < 5; ++k)
          for (int j = 0; j < 5; ++j) c[k][j] = simd::load<V>(R[j] + i + k * D);
        simd::store(d + e0 + i, median5x5<V>(c));
      }
      for (; i < n; ++i) {
        T c[5][5];
        for (int k = 0; k < 5; ++k)
          for (int j = 0; j < 5; ++j) c[k][j] = R[j][i + k * D];
        d[e0 + i] = median5x5<T>(c);
      }
    }
  }
}

// 32f 3x3 where integer registers are as wide as floating ones (the AVX2 build; measured, the 128-bit integer
// networks of the other builds gain nothing on the SSE builds' floating one and lose to the AVX build's
// 256-bit one): samples that are +0, normal and positive or +Inf compare as their bit patterns do, raise no
// exception in the network's minimum and maximum, and no two of them compare equal with different bits, so
// any exact selection of the fifth of nine gives the network's sample. Bands whose samples all are such run
// medianTripleBands on the patterns (sorted row triples shared by three output rows); other bands (a NaN, a
// negative sample, -0 or a subnormal read, or DAZ making one compare as zero) run square3, the network
// itself with its exceptions. Rows shorter than a register go to square3 whole.
template <int CH>
bool square3Patterns(const Frame<float>& f) {
  using V = simd::Vec<int32_t, simd::kIntBytes>;
  using F = simd::Vec<float, simd::kIntBytes>;
  if (f.N < simd::Lanes<V>::kN) return false;
  // The source rows 0 .. H + 1 (rows 0 .. H - 1 and 2 .. H + 1) apart from the destination's.
  const uint64_t sRow = static_cast<uint64_t>(f.N + 2 * CH) * 4, dRow = static_cast<uint64_t>(f.N) * 4,
                 H = static_cast<uint64_t>(f.H);
  const bool apart = image::apart(f.src, f.ss, sRow, f.dst, f.ds, dRow, H) &&
                     image::apart(rowAt(f.src, f.ss, 2), f.ss, sRow, f.dst, f.ds, dRow, H);
  // The bands walk their 14 source and 12 destination rows a register column at a time. Where the steps put
  // more than the level-1 cache's 8 ways of those rows in one of its 64 sets of lines (4 KiB apart), the
  // rows evict each other: 0.51-0.59 of square3's speed at 1024 x 768 C3 and C4, 256 x 256 C4 and
  // 342 x 342 C3, 0.80-0.92 at 128 x 128, 640 x 480 and 1080p C4. Those take square3 whole where the
  // images lie apart (overlapping ones keep the bands' order of stores).
  auto crowded = [](intptr_t step, int rows) {
    int count[64] = {}, most = 0;
    for (int j = 0; j < rows; ++j) {
      const int c = ++count[(static_cast<uintptr_t>(j) * static_cast<uintptr_t>(step) >> 6) & 63];
      most = c > most ? c : most;
    }
    return most;
  };
  if (apart && crowded(f.ss, kTripleBand + 2) + crowded(f.ds, kTripleBand) > 8) return false;
  const F smallest = F{} + 1.17549435e-38f;  // the smallest normal, 2^-126
  auto fold = [&](V acc, V v) {
    const V normal = reinterpret_cast<F>(v) >= smallest;  // false for NaN, negatives, zeros and subnormals
    return acc & (normal | (v == 0));
  };
  auto ok = [](V acc) { return simd::signBits(acc) == simd::allLanes(simd::Lanes<V>::kN); };
  auto raw = [](const uint8_t* p) { return simd::load<V>(p); };
  auto put = [](uint8_t* d, V m) { simd::store(d, m); };
  auto other = [&](intptr_t y0, intptr_t rows) {
    Frame<float> b = f;
    b.src = rowAt(f.src, f.ss, y0);
    b.dst = rowAt(f.dst, f.ds, y0);
    b.H = rows;
    square3(b);
  };
  // Three-channel bands of 256 KiB and more (14 source and 12 destination rows) check as they run where the
  // images lie apart: 1.06-1.09 times as fast at 1280 x 720, 1.12-1.15 at 1080p, 0.87-0.89 at 640 x 480
  // (where the band stays in the level-2 cache between the reading and the selection); four-channel rows
  // measured 0.87-1.11 and keep the check.
  constexpr bool kSpeculate = CH == 3;
  constexpr uint64_t kSpeculateBand = uint64_t{256} << 10;
  const bool speculate = kSpeculate && apart && (kTripleBand + 2) * sRow + kTripleBand * dRow >= kSpeculateBand;
  medianTripleBands<V, CH, kSpeculate>(f.src, f.ss, f.dst, f.ds, f.N, f.H, V{} - 1, fold, ok, raw, put, other,
                                       speculate);
  return true;
}

template <class T>
bool fixedShape(const Frame<T>& f, int32_t mW, int32_t mH) {
  if (mH == 1 && (mW == 3 || mW == 5)) horizontal(f, mW);
  else if (mW == 1 && (mH == 3 || mH == 5)) vertical(f, mH);
  else if (mW == 3 && mH == 3) square3(f);
  else if (mW == 5 && mH == 5) square5(f);
  else return false;
  return true;
}

// The general 32f window: gathered row by row into v[0 .. g - 1], then each position up to the middle
// takes, in turn, every later value smaller than the one it holds. Without NaN and zeros equal values
// have equal bits, so any selection of the middle value gives that result; windows holding either run
// the exchanges themselves.
void general32f(const Frame<float>& f, int32_t mW, int32_t mH, float* v) {
  const int32_t g = mW * mH, k = g / 2;
  for (intptr_t y = 0; y < f.H; ++y) {
    float* d = f.drow(y);
    for (intptr_t e = 0; e < f.N; ++e) {
      int32_t m = 0;
      bool special = false;
      for (intptr_t j = 0; j < mH; ++j) {
        const float* s = f.srow(y + j) + e;
        for (intptr_t i = 0; i < mW; ++i) {
          const float x = s[i * f.D];
          special |= !(x < 0 || x > 0);
          v[m++] = x;
        }
      }
      if (!special) {
        d[e] = selectKth(v, g, k);
        continue;
      }
      for (int32_t i = 0; i <= k; ++i)
        for (int32_t j = i + 1; j < g; ++j)
          if (v[j] < v[i]) {
            const float t = v[i];
            v[i] = v[j];
            v[j] = t;
          }
      d[e] = v[k];
    }
  }
}

// 64f keys: the bit pattern with the magnitude bits flipped when the sign is set, compared as signed,
// orders values as their patterns do (sign set below sign clear, NaN beyond the infinities).
inline int64_t key64(double v) {
  int64_t b;
  memcpy(&b, &v, 8);
  return b ^ ((b >> 63) & 0x7FFFFFFFFFFFFFFFll);
}
inline double unkey64(int64_t k) {
  const int64_t b = k ^ ((k >> 63) & 0x7FFFFFFFFFFFFFFFll);
  double v;
  memcpy(&v, &b, 8);
  return v;
}

void general64f(const Frame<double>& f, int32_t mW, int32_t mH, int64_t* v) {
  const int32_t g = mW * mH;
  for (intptr_t y = 0; y < f.H; ++y) {
    double* d = f.drow(y);
    for (intptr_t e = 0; e < f.N; ++e) {
      int32_t m = 0;
      for (intptr_t j = 0; j < mH; ++j) {
        const double* s = f.srow(y + j) + e;
        for (intptr_t i = 0; i < mW; ++i) v[m++] = key64(s[i]);
      }
      d[e] = unkey64(selectKth(v, g, g / 2));
    }
  }
}

inline bool maskOk(Size2D m) { return m.width >= 1 && m.height >= 1 && (m.width & 1) && (m.height & 1); }
inline bool anchorOk(Size2D m, Point2D a) { return a.x >= 0 && a.x < m.width && a.y >= 0 && a.y < m.height; }

template <class T>
Frame<T> frameOf(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, Point2D anchor, int ch) {
  const uint8_t* origin = advance(rowAt(reinterpret_cast<const uint8_t*>(pSrc), srcStep, -static_cast<intptr_t>(anchor.y)),
                                  -static_cast<intptr_t>(anchor.x) * ch * static_cast<intptr_t>(sizeof(T)));
  return Frame<T>{origin, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, static_cast<intptr_t>(roi.width) * ch,
                  roi.height, ch};
}

template <int CH>
StatusCode median32f(const float* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                     Point2D anchor, uint8_t* pBuffer) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!maskOk(mask)) return ErrMaskSize;
  if (!anchorOk(mask, anchor)) return ErrAnchor;
  if (static_cast<int64_t>(srcStep) <
      (static_cast<int64_t>(roi.width) + mask.width - 1) * static_cast<int64_t>(4 * CH))
    return ErrStep;
  const Frame<float> f = frameOf(pSrc, srcStep, pDst, dstStep, roi, anchor, CH);
  if (mask.width == 1 && mask.height == 1) {
    for (intptr_t y = 0; y < roi.height; ++y) memmove(f.drow(y), f.srow(y), 4 * static_cast<size_t>(f.N));
    return StatusOk;
  }
  if constexpr (simd::kIntBytes == 32 && simd::kFloatBytes == 32)
    if (mask.width == 3 && mask.height == 3 && square3Patterns<CH>(f)) return StatusOk;
  if (fixedShape(f, mask.width, mask.height)) return StatusOk;
  if (!pBuffer) return ErrNullPointer;
  general32f(f, mask.width, mask.height, reinterpret_cast<float*>(pBuffer));
  return StatusOk;
}

StatusCode median64f(const double* pSrc, int32_t srcStep, double* pDst, int32_t dstStep, Size2D roi, Size2D mask,
                     Point2D anchor, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!maskOk(mask)) return ErrMaskSize;
  if (!anchorOk(mask, anchor)) return ErrAnchor;
  const Frame<double> f = frameOf(pSrc, srcStep, pDst, dstStep, roi, anchor, 1);
  if (!fixedShape(f, mask.width, mask.height))
    general64f(f, mask.width, mask.height, reinterpret_cast<int64_t*>(pBuffer));
  return StatusOk;
}

// 32f: the gathered window, 4 x mW x mH bytes; 64f: 136 x mW x mH + 144 rounded down to 16 (the window,
// a bucket table and 16 buckets of a radix selection), the same on both word sizes. Both formed in 64
// bits; above 2^31 - 1 the query writes 0 and reports ErrSizeOverflow.
StatusCode medianQuery(Size2D roi, Size2D mask, int32_t ch, int32_t* pSize, bool wide) {
  if (!pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!maskOk(mask)) return ErrMaskSize;
  if (ch != 1 && ch != 3 && ch != 4) return ErrChannels;
  const uint64_t g = static_cast<uint64_t>(mask.width) * static_cast<uint64_t>(mask.height);
  const uint64_t size = wide ? (136 * g + 144) & ~uint64_t{15} : 4 * g;
  if (size > 0x7FFFFFFFull) {
    *pSize = 0;
    return ErrSizeOverflow;
  }
  *pSize = static_cast<int32_t>(size);
  return StatusOk;
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_MEDIAN_32F(L, CH)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiFilterMedian_32f_##L##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, \
                                                            int32_t dstStep, Size2D dstRoiSize, Size2D maskSize, \
                                                            Point2D anchor, Wyq8u* pBuffer) {                  \
    return ::wyq::WYQ_CODE::image::filter::rank::median32f<CH>(pSrc, srcStep, pDst, dstStep, dstRoiSize,       \
                                                               maskSize, anchor, pBuffer);                      \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiFilterMedian_32f_##L##R);
WYQ_MEDIAN_32F(C3, 3)
WYQ_MEDIAN_32F(C4, 4)

extern "C" StatusCode WYQ_FN(wyqiFilterMedian_64f_C1R)(const Wyq64f* pSrc, int32_t srcStep, Wyq64f* pDst,
                                                       int32_t dstStep, Size2D dstRoiSize, Size2D maskSize,
                                                       Point2D anchor, Wyq8u* pBuffer) {
  return ::wyq::WYQ_CODE::image::filter::rank::median64f(pSrc, srcStep, pDst, dstStep, dstRoiSize, maskSize, anchor,
                                                         pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMedian_64f_C1R);

extern "C" StatusCode WYQ_FN(wyqiFilterMedianGetBufferSize_32f)(Size2D dstRoiSize, Size2D maskSize,
                                                                int32_t numChannels, int32_t* pBufferSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::medianQuery(dstRoiSize, maskSize, numChannels, pBufferSize, false);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMedianGetBufferSize_32f);
extern "C" StatusCode WYQ_FN(wyqiFilterMedianGetBufferSize_64f)(Size2D dstRoiSize, Size2D maskSize,
                                                                int32_t numChannels, int32_t* pBufferSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::medianQuery(dstRoiSize, maskSize, numChannels, pBufferSize, true);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMedianGetBufferSize_64f);
