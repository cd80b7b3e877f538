// Lookup-table apply entries: integer values through the spec's full maps (one table read per channel
// value, a register at a time but where the fourth sample is left alone), 16-bit nearest C1 and C3
// regions of at most 4096 pixels by a search on the spec's copied levels instead of through 128 KiB maps,
// and 32f values by evaluating the spec's piecewise function.
#include "image/lut/lut.h"
#include "image/lut/map_runs.h"

WYQ_NS_BEGIN
namespace image {
namespace lut {
namespace {

// Map rows of pixels of N samples (A: the fourth sample of each pixel is neither read nor written). The
// samples of a pixel are all read before any is written, so source and destination may be one image.
// Rows of one, three or four channels go as runs of samples where a row's source and destination are one
// or apart (a partial overlap keeps the pixel order).
template <class T, int N, bool A>
void mapRows(const T* src, int32_t ss, T* dst, int32_t ds, int32_t w, int32_t h, const T* maps) {
  constexpr size_t kEntries = sizeof(T) == 1 ? 256 : 65536;
  constexpr int C = A ? 3 : N;
  const T* m = maps - MapType<T>::kMin;
  const auto pixels = [&](const T* s, T* d) {  // one row, pixel by pixel
    if constexpr (N == 1) {
      for (int32_t x = 0; x < w; ++x) d[x] = m[s[x]];
    } else {
      for (int32_t x = 0; x < w; ++x) {
        T v[C];
        for (int c = 0; c < C; ++c) v[c] = m[kEntries * c + s[N * x + c]];
        for (int c = 0; c < C; ++c) d[N * x + c] = v[c];
      }
    }
  };
  if constexpr (!A) {
    if (mapRowsInRegisters<T, N>(src, ss, dst, ds, w, h, m, pixels)) return;
  }
  for (int32_t y = 0; y < h; ++y) pixels(rowAt(src, ss, y), rowAt(dst, ds, y));
}

// The direct search of the 16-bit nearest C1 and C3 specs: below the first level or from the last on a
// value passes, else the bisected interval's value, saturated.
template <class T, int N>
void searchRows(const T* src, int32_t ss, T* dst, int32_t ds, int32_t w, int32_t h, const LutSpec* spec) {
  for (int32_t y = 0; y < h; ++y) {
    const T* s = rowAt(src, ss, y);
    T* d = rowAt(dst, ds, y);
    for (int32_t x = 0; x < w; ++x) {
      for (int c = 0; c < N; ++c) {
        const int32_t* L = static_cast<const int32_t*>(spec->levels[c]);
        const int32_t* V = static_cast<const int32_t*>(spec->values[c]);
        const int32_t n = spec->levelCount[c];
        const int32_t v = s[N * x + c];
        if (v < L[0] || v >= L[n - 1]) {
          d[N * x + c] = static_cast<T>(v);
          continue;
        }
        int32_t idx = 0, count = n - 1;
        while (count > 1) {
          const int32_t half = count / 2;
          if (v >= L[idx + half]) {
            idx += half;
            count -= half;
          } else {
            count = half;
          }
        }
        const int32_t r = V[idx];
        d[N * x + c] = static_cast<T>(r < MapType<T>::kMin ? MapType<T>::kMin : r > MapType<T>::kMax ? MapType<T>::kMax : r);
      }
    }
  }
}

template <class T, int N, bool A>
StatusCode applyInt(const T* src, int32_t ss, T* dst, int32_t ds, Size2D roi, const LutSpec* spec) {
  if (!src || !dst || !spec) return ErrNullPointer;
  if (ss <= 0 || ds <= 0) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int li = A ? 3 : N == 1 ? 0 : N == 3 ? 1 : 2;
  const int32_t tag = spec->tag, base = tagOf(0, MapType<T>::kType, li);
  if (tag != base && tag != base + 16 && tag != base + 32) return ErrBadArgument;
  if constexpr (sizeof(T) == 2 && !A && N != 4) {
    if (tag == base && static_cast<int64_t>(roi.width) * roi.height <= 4096) {
      searchRows<T, N>(src, ss, dst, ds, roi.width, roi.height, spec);
      return StatusOk;
    }
  }
  mapRows<T, N, A>(src, ss, dst, ds, roi.width, roi.height, static_cast<const T*>(spec->tables));
  return StatusOk;
}

// 32f: the first interval (in index order) holding v decides; a value in none is copied bit for bit.
// value32f: one value of channel c; kind 0 nearest (the interval's value), 16 linear, 32 cubic.
inline float value32f(float v, int c, int kind, bool cubic, const LutSpec* spec) {
  const float* L = static_cast<const float*>(spec->levels[c]);
  const float* V = static_cast<const float*>(spec->values[c]);
  const int32_t n = spec->levelCount[c];
  int32_t k = 0;
  while (k < n - 1 && !(L[k] <= v && v < L[k + 1])) ++k;
  if (k == n - 1) return v;
  if (kind == 0) return V[k];
  if (!cubic) return static_cast<float>(static_cast<double>(v - L[k]) * spec->slopes[c][k] + static_cast<double>(V[k]));
  const int32_t o = k == 0 ? 1 : k == n - 2 ? n - 3 : k;
  const double t = static_cast<double>(v - L[o]), q = t * t;
  return static_cast<float>((spec->coef3[c][k] * q + spec->coef1[c][k]) * t +
                            (static_cast<double>(V[o]) + spec->coef2[c][k] * q));
}

// The nearest and linear kinds in vector lanes, for specs of at most kVectorIntervals intervals in every
// channel: each register of a row's run of samples (lane l of register r holding channel (r N' + l) mod N,
// N' its lanes) tests the intervals in index order, the first that holds a lane deciding it, with the
// channel's bounds, values and slopes of that interval in the lane (a channel with fewer intervals tests
// bounds no value passes: NaN), the same operations per lane as value32f. Registers repeat their channel
// pattern every P of them (P 3 for three channels, else 1).
constexpr int32_t kVectorIntervals = 16;
template <int N>
struct VectorLut {
  using VF = simd::VF;
  using VD = simd::VD;
  static constexpr int kN = simd::Lanes<VF>::kN;
  static constexpr int P = N == 3 ? 3 : 1;
  int32_t intervals = 0;
  bool linear = false;
  VF lo[P][kVectorIntervals], hi[P][kVectorIntervals], val[P][kVectorIntervals];
  VD slope[P][kVectorIntervals][2], base[P][kVectorIntervals][2];

  // False where a channel has more intervals than the form takes. kind: that of value32f, not cubic (a
  // cubic spec with a channel of fewer than four levels is linear in every channel).
  bool build(const LutSpec* spec, int kind) {
    linear = kind != 0;
    for (int c = 0; c < N; ++c) {
      if (spec->levelCount[c] - 1 > kVectorIntervals) return false;
      if (spec->levelCount[c] - 1 > intervals) intervals = spec->levelCount[c] - 1;
    }
    const float none = __builtin_nanf("");
    for (int p = 0; p < P; ++p)
      for (int32_t k = 0; k < intervals; ++k) {
        alignas(32) float l[kN], h[kN], v[kN];
        alignas(32) double sl[kN], b[kN];
        for (int i = 0; i < kN; ++i) {
          const int c = (p * kN + i) % N;
          const bool has = k < spec->levelCount[c] - 1;
          const float* L = static_cast<const float*>(spec->levels[c]);
          const float* V = static_cast<const float*>(spec->values[c]);
          l[i] = has ? L[k] : none;
          h[i] = has ? L[k + 1] : none;
          v[i] = has ? V[k] : 0.0f;
          // An interval of no width holds no value and has no slope in the spec.
          sl[i] = has && linear && L[k + 1] - L[k] != 0.0f ? spec->slopes[c][k] : 0.0;
          b[i] = static_cast<double>(v[i]);
        }
        lo[p][k] = simd::load<VF>(l), hi[p][k] = simd::load<VF>(h), val[p][k] = simd::load<VF>(v);
        for (int j = 0; j < 2; ++j) {
          slope[p][k][j] = simd::load<VD>(sl + j * kN / 2);
          base[p][k][j] = simd::load<VD>(b + j * kN / 2);
        }
      }
    return true;
  }
  WYQ_SIMD_INLINE VF apply(VF x, int p) const {
    VF r = x;
    decltype(x == x) done{};  // the lanes an interval has decided
    for (int32_t k = 0; k < intervals; ++k) {
      const auto in = (lo[p][k] <= x) & (x < hi[p][k]) & ~done;
      VF y = val[p][k];
      if (linear) {
        VD t0, t1;
        simd::widen(x - lo[p][k], t0, t1);
        y = simd::narrow(t0 * slope[p][k][0] + base[p][k][0], t1 * slope[p][k][1] + base[p][k][1]);
      }
      r = simd::select(in, y, r);
      done = done | in;
      if (intervals > 1 && simd::signBits(done) == simd::allLanes(kN)) break;
    }
    return r;
  }
};

template <int N, bool A>
StatusCode apply32f(const float* src, int32_t ss, float* dst, int32_t ds, Size2D roi, const LutSpec* spec) {
  if (!src || !dst || !spec) return ErrNullPointer;
  if (ss <= 0 || ds <= 0) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int li = A ? 3 : N == 1 ? 0 : N == 3 ? 1 : 2;
  constexpr int C = A ? 3 : N;
  const int32_t base = tagOf(0, 3, li);
  const int kind = spec->tag - base;
  if (kind != 0 && kind != 16 && kind != 32) return ErrBadArgument;
  bool cubic = kind == 32;
  for (int c = 0; c < C; ++c)
    if (spec->levelCount[c] < 4) cubic = false;
  // A row's run of samples in registers where source and destination rows are one or apart (each register
  // read before it is written; pixels that overlap otherwise keep the pixel order below).
  const int32_t run = N * roi.width;
  VectorLut<N> vec;
  const bool vector = !A && !cubic && run >= VectorLut<N>::kN && vec.build(spec, kind);
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = rowAt(src, ss, y);
    float* d = rowAt(dst, ds, y);
    int32_t x = 0;
    const uintptr_t a = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(d), bytes = 4 * uintptr_t(run);
    if (vector && (a == b || a + bytes <= b || b + bytes <= a)) {
      constexpr int kN = VectorLut<N>::kN, P = VectorLut<N>::P;
      for (; x + P * kN <= run; x += P * kN)
        for (int p = 0; p < P; ++p) simd::store(d + x + p * kN, vec.apply(simd::load<simd::VF>(s + x + p * kN), p));
      x /= N;  // whole pixels: P kN samples are
    }
    for (; x < roi.width; ++x) {
      float out[C];
      for (int c = 0; c < C; ++c) out[c] = value32f(s[N * x + c], c, kind, cubic, spec);
      for (int c = 0; c < C; ++c) d[N * x + c] = out[c];
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace lut
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::lut;

#define WYQ_LUT_APPLY(t, T, L, N, A, FN)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiLUT_##t##_##L##R)(const Wyq##t* pSrc, int32_t srcStep, Wyq##t* pDst,       \
                                                     int32_t dstStep, Size2D roiSize, const LutSpec* pSpec) { \
    return FN(reinterpret_cast<const T*>(pSrc), srcStep, reinterpret_cast<T*>(pDst), dstStep, roiSize, pSpec); \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiLUT_##t##_##L##R);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiLUT_##t##_##L##IR)(Wyq##t * pSrcDst, int32_t srcDstStep, Size2D roiSize,   \
                                                      const LutSpec* pSpec) {                                 \
    return FN(reinterpret_cast<const T*>(pSrcDst), srcDstStep, reinterpret_cast<T*>(pSrcDst), srcDstStep,     \
              roiSize, pSpec);                                                                                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiLUT_##t##_##L##IR);
#define WYQ_LUT_INT(t, T)                                     \
  WYQ_LUT_APPLY(t, T, C1, 1, false, (applyInt<T, 1, false>))  \
  WYQ_LUT_APPLY(t, T, C3, 3, false, (applyInt<T, 3, false>))  \
  WYQ_LUT_APPLY(t, T, C4, 4, false, (applyInt<T, 4, false>))  \
  WYQ_LUT_APPLY(t, T, AC4, 4, true, (applyInt<T, 4, true>))
WYQ_LUT_INT(8u, uint8_t)
WYQ_LUT_INT(16u, uint16_t)
WYQ_LUT_INT(16s, int16_t)
WYQ_LUT_APPLY(32f, float, C1, 1, false, (apply32f<1, false>))
WYQ_LUT_APPLY(32f, float, C3, 3, false, (apply32f<3, false>))
WYQ_LUT_APPLY(32f, float, C4, 4, false, (apply32f<4, false>))
WYQ_LUT_APPLY(32f, float, AC4, 4, true, (apply32f<4, true>))
