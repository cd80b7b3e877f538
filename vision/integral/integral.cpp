// Integral images: upright sums I (W + 1 by H + 1), upright squares Q, tilted sums T and tilted squares TQ
// (W + 2 by H + 2) of one-channel 8u or 32f sources.
//
// The results are defined by their recurrences, not by the closed sums: single-precision sums round at
// every step in the order given below, integer sums wrap modulo 2^32 (computed in uint32_t), 64f squares
// are exact while below 2^53. Exactly W + 1 (tilted W + 2) elements of each row are written; the bytes of
// a row beyond them are left alone. Checks: null pointers, sizes, steps (formed in 64 bits), step
// alignment; nothing is written before they pass.
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/running_sum.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace integral {
namespace {

template <class T>
inline T* rowAt(void* base, int64_t step, int64_t y) {
  return reinterpret_cast<T*>(static_cast<uint8_t*>(base) + step * y);
}
template <class T>
inline const T* rowAt(const void* base, int64_t step, int64_t y) {
  return reinterpret_cast<const T*>(static_cast<const uint8_t*>(base) + step * y);
}

// How one result type takes the element above and the exact integer row sum s. Integer results wrap;
// float results add float(s) (rounded to nearest) to the element above, rounded once; double results
// add s exactly converted.
inline float addRow(float above, uint64_t s) { return above + static_cast<float>(s); }
inline double addRow(double above, uint64_t s) { return above + static_cast<double>(s); }
inline int32_t addRow(int32_t above, uint64_t s) {
  return static_cast<int32_t>(static_cast<uint32_t>(above) + static_cast<uint32_t>(s));
}

inline float addRow(float above, int32_t s) { return above + static_cast<float>(s); }
inline double addRow(double above, int32_t s) { return above + static_cast<double>(s); }
inline int32_t addRow(int32_t above, int32_t s) {
  return static_cast<int32_t>(static_cast<uint32_t>(above) + static_cast<uint32_t>(s));
}

// Vector lanes of exact 32-bit row sums r added to the elements above at up, stored at out: the same
// single additions as addRow, lane by lane (float(r) and double(r) convert as the scalar casts do).
using VU = simd::Vec<uint32_t, simd::kIntBytes>;
using VS = simd::Vec<int32_t, simd::kIntBytes>;
constexpr int kLanes = simd::Lanes<VU>::kN;

template <class R>
inline void addRows(const int32_t* up, int32_t* out, R r) { simd::store(out, simd::load<VU>(up) + r); }
template <class R>
inline void addRows(const float* up, float* out, R r) {
  using VF = simd::Vec<float, simd::kIntBytes>;
  simd::store(out, simd::load<VF>(up) + simd::toFloat(simd::as<VS>(r)));
}
template <class R>
inline void addRows(const double* up, double* out, R r) {
  using WD = simd::Vec<double, simd::kFloatBytes>;
  using H = simd::Vec<int32_t, 16>;
  const auto v = simd::as<simd::Vec<int32_t, sizeof(R)>>(r);  // dependent, so the other widths' branches drop
  if constexpr (sizeof(R) == 32) {  // 8 lanes, 4-lane doubles
    simd::store(out, simd::load<WD>(up) + simd::toDoubleLow<WD>(H(__builtin_shufflevector(v, v, 0, 1, 2, 3))));
    simd::store(out + 4, simd::load<WD>(up + 4) + simd::toDoubleLow<WD>(H(__builtin_shufflevector(v, v, 4, 5, 6, 7))));
  } else if constexpr (simd::Lanes<WD>::kN == 4) {
    simd::store(out, simd::load<WD>(up) + simd::toDoubleLow<WD>(v));
  } else {
    simd::store(out, simd::load<WD>(up) + simd::toDoubleLow<WD>(v));
    simd::store(out + 2, simd::load<WD>(up + 2) + simd::toDoubleLow<WD>(H(__builtin_shufflevector(v, v, 2, 3, 2, 3))));
  }
}

// One row of the recurrence: out[0] = v and out[x + 1] = addRow(up[x + 1], s_0 + ... + s_x) (squares for
// kSquare). The row sum is held exactly in A: 64 bits in general, 32 where w * 255 (w * 65025) fits, which
// lets the vector body run its lanes' running sums in 32 bits; the scalar loop takes the last lanes' sum on.
template <class D, bool kSquare, class A>
void uprightRow(const Wyq8u* s, const D* up, D* out, int32_t w, D v) {
  out[0] = v;
  A acc = 0;
  int32_t x = 0;
  if constexpr (std::is_same_v<A, int32_t>) {
    VU carry = simd::zero<VU>();
#if !defined(__AVX2__)
    if constexpr (kLanes == 4 && !kSquare) {
      // 16-byte registers, sums: sixteen bytes a step, their running sums in 16-bit lanes (at most 8 · 255
      // a half), the first half's total carried into the second, and the row's carry once a step (one
      // addition on the chain per 16 pixels where four-lane steps take an addition and a shuffle per 4;
      // 8u32f 640 x 480 1.35x).
      const __m128i z = _mm_setzero_si128();
      for (; x + 16 <= w; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 2));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 2));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 4));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 4));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 8));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
        const VU d0 = simd::fromNat<VU>(_mm_unpacklo_epi16(lo, z)), d1 = simd::fromNat<VU>(_mm_unpackhi_epi16(lo, z));
        const VU half = simd::lastLane(d1);
        const VU d2 = simd::fromNat<VU>(_mm_unpacklo_epi16(hi, z)) + half, d3 = simd::fromNat<VU>(_mm_unpackhi_epi16(hi, z)) + half;
        addRows(up + x + 1, out + x + 1, d0 + carry);
        addRows(up + x + 5, out + x + 5, d1 + carry);
        addRows(up + x + 9, out + x + 9, d2 + carry);
        addRows(up + x + 13, out + x + 13, d3 + carry);
        carry += simd::lastLane(d3);
      }
    }
#else
    if constexpr (kLanes == 8 && !kSquare) {
      // 32-byte registers, sums: sixteen bytes a step as 16-bit lanes, running sums within the 128-bit
      // halves, the first half's total carried into the second, and the row's carry once a step (8u32s
      // 640 x 480 and 1080p 1.06-1.07x).
      for (; x + 16 <= w; x += 16) {
        __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
        v = _mm256_add_epi16(v, _mm256_slli_si256(v, 2));
        v = _mm256_add_epi16(v, _mm256_slli_si256(v, 4));
        v = _mm256_add_epi16(v, _mm256_slli_si256(v, 8));
        // Word 7 of each half in all its words, the low half's moved up, zero below.
        const __m256i t = _mm256_unpackhi_epi64(_mm256_shufflehi_epi16(v, 0xFF), _mm256_shufflehi_epi16(v, 0xFF));
        v = _mm256_add_epi16(v, _mm256_permute2x128_si256(t, t, 0x08));
        const VU d0 = simd::fromNat<VU>(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(v)));
        const VU d1 = simd::fromNat<VU>(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(v, 1)));
        addRows(up + x + 1, out + x + 1, d0 + carry);
        addRows(up + x + 9, out + x + 9, d1 + carry);
        carry += simd::lastLane(d1);
      }
    }
#endif
    for (; x + kLanes <= w; x += kLanes) {
      VU p = simd::loadWiden<VU, uint8_t>(s + x);
      if constexpr (kSquare) p = p * p;
      const VU local = simd::runningSum(p);
      addRows(up + x + 1, out + x + 1, local + carry);
      carry += simd::lastLane(local);
    }
    acc = static_cast<int32_t>(carry[0]);
  }
  for (; x < w; ++x) {
    const A p = s[x];
    acc += kSquare ? p * p : p;
    out[x + 1] = addRow(up[x + 1], acc);
  }
}

// Row 0 and column 0 hold the start value; row y + 1 adds the running row sum of source row y to row y.
// The sums and the squares of one call are taken row by row together, so a source row is read while cached.
template <class D, bool kSquare>
struct Upright {
  void* dst;
  int64_t step;
  D v;
  template <class A>
  void row(const Wyq8u* s, int32_t w, int32_t y) const {
    if (y < 0) {
      D* r0 = rowAt<D>(dst, step, 0);
      for (int32_t x = 0; x <= w; ++x) r0[x] = v;
    } else {
      uprightRow<D, kSquare, A>(s, rowAt<D>(dst, step, y), rowAt<D>(dst, step, y + 1), w, v);
    }
  }
  static bool narrow(int32_t w) { return static_cast<int64_t>(w) * (kSquare ? 65025 : 255) <= INT32_MAX; }
  void line(const Wyq8u* s, int32_t w, int32_t y) const {
    if (narrow(w)) row<int32_t>(s, w, y);
    else row<uint64_t>(s, w, y);
  }
};

template <class... Images>
void uprightAll(const Wyq8u* src, int64_t srcStep, int32_t w, int32_t h, const Images&... images) {
  (images.line(nullptr, w, -1), ...);
  for (int32_t y = 0; y < h; ++y) {
    const Wyq8u* s = rowAt<Wyq8u>(src, srcStep, y);
    (images.line(s, w, y), ...);
  }
}

template <class D, bool kSquare>
void upright(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v) {
  uprightAll(src, srcStep, w, h, Upright<D, kSquare>{dst, dstStep, v});
}

// The tilted recurrence, with the pixel terms given as integers (squared for TQ, their sum formed first).
// Float results are evaluated in double from the float neighbours and rounded once; double results use
// the same orders; 32s results wrap.
template <class D>
struct Tilt;
template <>
struct Tilt<float> {
  static float inner(float l, float c, float r, uint64_t a, uint64_t b, bool sq) {
    const double t = (static_cast<double>(l) - static_cast<double>(c)) + static_cast<double>(r);
    return sq ? static_cast<float>(t + static_cast<double>(a + b))
              : static_cast<float>((t + static_cast<double>(a)) + static_cast<double>(b));
  }
  static float last(float l, float c, float r, uint64_t a) {
    return static_cast<float>(((static_cast<double>(a) - static_cast<double>(c)) + static_cast<double>(l)) +
                              static_cast<double>(r));
  }
};
template <>
struct Tilt<double> {
  static double inner(double l, double c, double r, uint64_t a, uint64_t b, bool sq) {
    const double t = (l - c) + r;
    return sq ? t + static_cast<double>(a + b) : (t + static_cast<double>(a)) + static_cast<double>(b);
  }
  static double last(double l, double c, double r, uint64_t a) {
    return ((static_cast<double>(a) - c) + l) + r;
  }
};
template <>
struct Tilt<int32_t> {
  static int32_t inner(int32_t l, int32_t c, int32_t r, uint64_t a, uint64_t b, bool) {
    return static_cast<int32_t>(static_cast<uint32_t>(l) - static_cast<uint32_t>(c) + static_cast<uint32_t>(r) +
                                static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t last(int32_t l, int32_t c, int32_t r, uint64_t a) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(c) + static_cast<uint32_t>(l) +
                                static_cast<uint32_t>(r));
  }
};

template <class D, bool kSquare>
void tilted(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v) {
  for (int y = 0; y < 2; ++y) {
    D* r = rowAt<D>(dst, dstStep, y);
    for (int32_t x = 0; x <= w + 1; ++x) r[x] = v;
  }
  for (int32_t y = 0; y < h; ++y) {
    const Wyq8u* s = rowAt<Wyq8u>(src, srcStep, y);
    const D* a = rowAt<D>(dst, dstStep, y);      // two rows up
    const D* b = rowAt<D>(dst, dstStep, y + 1);  // the row above
    D* out = rowAt<D>(dst, dstStep, y + 2);
    out[0] = b[1];
    if constexpr (std::is_same_v<D, double> && kSquare) {
      // Tilt<double>::inner's squares with nothing carried from one pixel to the next, so that the loop runs in
      // vector lanes: the two squares' sum (below 2^17) converted from int32 is the uint64 one's double.
      for (int32_t x = 1; x < w; ++x) {
        const int32_t q = int32_t{s[x - 1]} * s[x - 1] + int32_t{s[x]} * s[x];
        out[x] = ((b[x - 1] - a[x]) + b[x + 1]) + static_cast<double>(q);
      }
      const uint64_t last = uint64_t{s[w - 1]} * s[w - 1];
      out[w] = Tilt<D>::last(b[w - 1], a[w], b[w + 1], last);
      out[w + 1] = b[w];
      continue;
    }
    uint64_t prev = kSquare ? uint64_t{s[0]} * s[0] : s[0];
    for (int32_t x = 1; x < w; ++x) {
      const uint64_t cur = kSquare ? uint64_t{s[x]} * s[x] : s[x];
      out[x] = Tilt<D>::inner(b[x - 1], a[x], b[x + 1], prev, cur, kSquare);
      prev = cur;
    }
    out[w] = Tilt<D>::last(b[w - 1], a[w], b[w + 1], prev);
    out[w + 1] = b[w];
  }
}

// The sums and the squares of one source (D and Q images).
template <class D, class Q>
void uprightBoth(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, void* sqr, int64_t sqrStep, int32_t w,
                 int32_t h, D v, Q vq) {
  uprightAll(src, srcStep, w, h, Upright<D, false>{dst, dstStep, v}, Upright<Q, true>{sqr, sqrStep, vq});
}
template <class D, class Q>
void tiltedBoth(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, void* sqr, int64_t sqrStep, int32_t w,
                int32_t h, D v, Q vq) {
  tilted<D, false>(src, srcStep, dst, dstStep, w, h, v);
  tilted<Q, true>(src, srcStep, sqr, sqrStep, w, h, vq);
}

// Null pointers, sizes, steps (64-bit), alignment, in that order.
inline StatusCode checks(const void* src, const void* dst, const void* sqr, bool hasSqr, Size2D roi, int32_t srcStep,
                         int64_t srcMin, int32_t srcAlign, int32_t dstStep, int64_t dstMin, int32_t sqrStep,
                         int64_t sqrMin, int32_t sqrAlign) {
  if (!src || !dst || (hasSqr && !sqr)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < srcMin || dstStep < dstMin || (hasSqr && sqrStep < sqrMin)) return ErrStep;
  if (dstStep % 4 != 0 || (hasSqr && sqrStep % sqrAlign != 0) || srcStep % srcAlign != 0) return ErrStepAlign;
  return StatusOk;
}

inline int64_t up4(Size2D r) { return 4 * (static_cast<int64_t>(r.width) + 1); }
inline int64_t up8(Size2D r) { return 8 * (static_cast<int64_t>(r.width) + 1); }
inline int64_t ti4(Size2D r) { return 4 * static_cast<int64_t>(r.width) + 8; }
inline int64_t ti8(Size2D r) { return 8 * static_cast<int64_t>(r.width) + 16; }

}  // namespace
}  // namespace integral
WYQ_NS_END

using namespace wyq::WYQ_CODE::integral;

extern "C" StatusCode WYQ_FN(wyqiIntegral_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                                    Size2D roiSize) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, 4 * static_cast<int64_t>(roiSize.width),
                               4, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  const int32_t w = roiSize.width, h = roiSize.height;
  for (int32_t x = 0; x <= w; ++x) pDst[x] = 0.0f;
  // The single-precision row sums run left to right, one rounded addition per pixel: a chain of additions
  // per row. Four rows at a time keep four independent chains in flight; each result row still adds its
  // sum to the row above it, in the same operations.
  int32_t y = 0;
  for (; y + 4 <= h; y += 4) {
    const Wyq32f* s[4];
    Wyq32f* out[4];
    for (int k = 0; k < 4; ++k) {
      s[k] = rowAt<Wyq32f>(pSrc, srcStep, y + k);
      out[k] = rowAt<Wyq32f>(pDst, dstStep, y + k + 1);
      out[k][0] = 0.0f;
    }
    const Wyq32f* above = rowAt<Wyq32f>(pDst, dstStep, y);
    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    for (int32_t x = 0; x < w; ++x) {
      a0 += s[0][x], a1 += s[1][x], a2 += s[2][x], a3 += s[3][x];
      const float r0 = above[x + 1] + a0, r1 = r0 + a1, r2 = r1 + a2, r3 = r2 + a3;
      out[0][x + 1] = r0, out[1][x + 1] = r1, out[2][x + 1] = r2, out[3][x + 1] = r3;
    }
  }
  for (; y < h; ++y) {
    const Wyq32f* s = rowAt<Wyq32f>(pSrc, srcStep, y);
    const Wyq32f* above = rowAt<Wyq32f>(pDst, dstStep, y);
    Wyq32f* out = rowAt<Wyq32f>(pDst, dstStep, y + 1);
    out[0] = 0.0f;
    float acc = 0.0f;
    for (int32_t x = 0; x < w; ++x) {
      acc += s[x];
      out[x + 1] = above[x + 1] + acc;
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiIntegral_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                                      Size2D roiSize, Wyq32f val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  upright<float, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiIntegral_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
                                                      Size2D roiSize, Wyq32s val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  upright<int32_t, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_8u32s_C1R);

#define WYQ_SQR_INTEGRAL(name, D, Q, kind, dMin, qMin, qAlign)                                                           \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* pSrc, int32_t srcStep, D* pDst, int32_t dstStep, Q* pSqr,       \
                                     int32_t sqrStep, Size2D roiSize, D val, Q valSqr) {                           \
    const StatusCode st = checks(pSrc, pDst, pSqr, true, roiSize, srcStep, roiSize.width, 1, dstStep,              \
                                 dMin(roiSize), sqrStep, qMin(roiSize), qAlign);                                \
    if (st != StatusOk) return st;                                                                                 \
    kind<D, Q>(pSrc, srcStep, pDst, dstStep, pSqr, sqrStep, roiSize.width, roiSize.height, val, valSqr);           \
    return StatusOk;                                                                                               \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(name);


WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32f64f_C1R, Wyq32f, Wyq64f, uprightBoth, up4, up8, 8)
WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32s64f_C1R, Wyq32s, Wyq64f, uprightBoth, up4, up8, 8)
WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32s_C1R, Wyq32s, Wyq32s, uprightBoth, up4, up4, 4)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32f64f_C1R, Wyq32f, Wyq64f, tiltedBoth, ti4, ti8, 8)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32s64f_C1R, Wyq32s, Wyq64f, tiltedBoth, ti4, ti8, 8)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32s_C1R, Wyq32s, Wyq32s, tiltedBoth, ti4, ti4, 4)

extern "C" StatusCode WYQ_FN(wyqiTiltedIntegral_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                            int32_t dstStep, Size2D roiSize, Wyq32f val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, ti4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  tilted<float, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTiltedIntegral_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiTiltedIntegral_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst,
                                                            int32_t dstStep, Size2D roiSize, Wyq32s val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, ti4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  tilted<int32_t, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTiltedIntegral_8u32s_C1R);
