// Universal quality index of two images over the whole region as one window:
//   Q = 4 sxy mx my / ((sx^2 + sy^2) (mx^2 + my^2)),
// per channel, the means from the image means (32f with the fast hint), the rest in single precision on
// the signal services, row by row, in the caller's buffer from its first 64-byte boundary (aw = width
// rounded up to 16):
//   C1                  row A of image 1 at 0, row B of image 2 at 4 aw (floats);
//   C3, AC4 of 32f      planes A0 … A2 at 4 c aw, B0 … B2 at 12 aw + 4 c aw;
//   C3, AC4 of 8u, 16u  staging planes of source elements at c aw (times the element size), then A0 … A2
//                       and B0 … B2 after them (at 3 aw or 6 aw, and 12 aw further on); one conversion of
//                       3 aw elements widens the three staging planes into the A or B planes.
// Each row's mean-free values give Sxy += dot(A, B), Sxx += |A|^2, Syy += |B|^2 (squared row norms), in
// single precision. The common factor of covariance and variances cancels.
#include "image/stats/norms.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsConvert_8u32f)
WYQ_DECLARE_ENTRY(wyqsConvert_16u32f)
WYQ_DECLARE_ENTRY(wyqsSubC_32f)
WYQ_DECLARE_ENTRY(wyqsSubC_32f_I)
WYQ_DECLARE_ENTRY(wyqsDotProd_32f)
WYQ_DECLARE_ENTRY(wyqsNorm_L2_32f)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C3P3R)
WYQ_DECLARE_ENTRY(wyqiCopy_16u_C3P3R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C3P3R)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C4C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_16u_C4C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C4C1R)
WYQ_DECLARE_ENTRY(wyqiMean_8u_C1R)
WYQ_DECLARE_ENTRY(wyqiMean_8u_C3R)
WYQ_DECLARE_ENTRY(wyqiMean_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiMean_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiMean_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMean_32f_C3R)

WYQ_NS_BEGIN
namespace image {
namespace stats {
namespace {

// The denominator threshold, 2^-23.
constexpr double kMinDen = 1.1920928955078125e-07;

inline size_t paddedWidth(size_t w) { return (w + 15) / 16 * 16; }

// Layout: 1 (C1), 3 (C3) or 4 (AC4).
template <class T, int Layout>
struct Quality {
  static constexpr int N = Layout == 1 ? 1 : 3;

  static StatusCode means(const T* src, int32_t step, Size2D roi, double* m) {
    if constexpr (std::is_same_v<T, Wyq8u>) {
      return Layout == 1 ? WYQ_FN(wyqiMean_8u_C1R)(src, step, roi, m)
             : Layout == 3 ? WYQ_FN(wyqiMean_8u_C3R)(src, step, roi, m)
                           : mean8uAC4(src, step, roi, m);
    } else if constexpr (std::is_same_v<T, Wyq16u>) {
      return Layout == 1 ? WYQ_FN(wyqiMean_16u_C1R)(src, step, roi, m)
             : Layout == 3 ? WYQ_FN(wyqiMean_16u_C3R)(src, step, roi, m)
                           : mean16uAC4(src, step, roi, m);
    } else {
      return Layout == 1 ? WYQ_FN(wyqiMean_32f_C1R)(src, step, roi, m, HintFast)
             : Layout == 3 ? WYQ_FN(wyqiMean_32f_C3R)(src, step, roi, m, HintFast)
                           : mean32fAC4(src, step, roi, m, HintFast);
    }
  }

  static void widen(const T* s, Wyq32f* d, int32_t n) {
    if constexpr (std::is_same_v<T, Wyq8u>) WYQ_FN(wyqsConvert_8u32f)(s, d, n);
    else WYQ_FN(wyqsConvert_16u32f)(s, d, n);
  }

  // One source row into the planes A (N of them, aw floats apart), each mean-free in single precision.
  static void prepare(const T* src, int32_t w, size_t aw, Wyq32f* planes, T* staging, const double* mean) {
    const Size2D one{w, 1};
    const int32_t awi = static_cast<int32_t>(aw);
    if constexpr (Layout == 1) {
      if constexpr (std::is_same_v<T, Wyq32f>) {
        WYQ_FN(wyqsSubC_32f)(src, static_cast<Wyq32f>(mean[0]), planes, w);
        return;
      } else {
        widen(src, planes, w);
      }
    } else {
      // Channel planes of source elements: straight into the float planes for 32f, else into staging.
      T* dst[3];
      for (int c = 0; c < 3; ++c) {
        if constexpr (std::is_same_v<T, Wyq32f>) dst[c] = planes + c * aw;
        else dst[c] = staging + c * aw;
      }
      const int32_t dstStep = static_cast<int32_t>(aw * sizeof(T));
      if constexpr (Layout == 3) {
        if constexpr (std::is_same_v<T, Wyq8u>) WYQ_FN(wyqiCopy_8u_C3P3R)(src, dstStep, dst, dstStep, one);
        else if constexpr (std::is_same_v<T, Wyq16u>) WYQ_FN(wyqiCopy_16u_C3P3R)(src, dstStep, dst, dstStep, one);
        else WYQ_FN(wyqiCopy_32f_C3P3R)(src, dstStep, dst, dstStep, one);
      } else {
        for (int c = 0; c < 3; ++c) {
          if constexpr (std::is_same_v<T, Wyq8u>) WYQ_FN(wyqiCopy_8u_C4C1R)(src + c, dstStep, dst[c], dstStep, one);
          else if constexpr (std::is_same_v<T, Wyq16u>) WYQ_FN(wyqiCopy_16u_C4C1R)(src + c, dstStep, dst[c], dstStep, one);
          else WYQ_FN(wyqiCopy_32f_C4C1R)(src + c, dstStep, dst[c], dstStep, one);
        }
      }
      if constexpr (!std::is_same_v<T, Wyq32f>) widen(staging, planes, 3 * awi);
    }
    for (int c = 0; c < N; ++c) WYQ_FN(wyqsSubC_32f_I)(static_cast<Wyq32f>(mean[c]), planes + c * aw, w);
  }

  static StatusCode run(const T* src1, int32_t s1, const T* src2, int32_t s2, Size2D roi, Wyq32f* q,
                        Wyq8u* buffer) {
    if (!src1 || !src2 || !q || !buffer) return ErrNullPointer;
    if (roi.width < 1 || roi.height < 1) return ErrSize;
    if (s1 < 1 || s2 < 1) return ErrStep;
    double m1[3], m2[3];
    means(src1, s1, roi, m1);
    means(src2, s2, roi, m2);
    const size_t aw = paddedWidth(static_cast<size_t>(roi.width));
    uint8_t* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 63) & ~uintptr_t{63});
    // Float planes start after the staging planes (3 aw elements) of integer sources.
    const size_t stagingBytes = std::is_same_v<T, Wyq32f> || Layout == 1 ? 0 : 3 * aw * sizeof(T);
    T* staging = reinterpret_cast<T*>(base);
    Wyq32f* a = reinterpret_cast<Wyq32f*>(base + stagingBytes);
    Wyq32f* b = a + static_cast<size_t>(N) * aw;
    float sxy[3] = {}, sxx[3] = {}, syy[3] = {};
    for (int32_t y = 0; y < roi.height; ++y) {
      prepare(row(src1, s1, y), roi.width, aw, a, staging, m1);
      prepare(row(src2, s2, y), roi.width, aw, b, staging, m2);
      for (int c = 0; c < N; ++c) {
        float d = 0, na = 0, nb = 0;
        WYQ_FN(wyqsDotProd_32f)(a + c * aw, b + c * aw, roi.width, &d);
        WYQ_FN(wyqsNorm_L2_32f)(a + c * aw, roi.width, &na);
        WYQ_FN(wyqsNorm_L2_32f)(b + c * aw, roi.width, &nb);
        sxy[c] += d;
        sxx[c] += na * na;
        syy[c] += nb * nb;
      }
    }
    StatusCode st = StatusOk;
    for (int c = 0; c < N; ++c) {
      const float vs = sxx[c] + syy[c];
      const double den = static_cast<double>(vs) * (m1[c] * m1[c] + m2[c] * m2[c]);
      if (den >= kMinDen) {
        double v;
        if constexpr (N == 1) {
          const float four = 4.0f * sxy[c];
          v = (m1[c] * m2[c]) * static_cast<double>(four) / den;
        } else {
          v = static_cast<double>(sxy[c]) * 4.0 * m1[c] * m2[c] / den;
        }
        q[c] = static_cast<float>(v);
      } else {
        q[c] = __builtin_bit_cast(float, uint32_t{0xFFC00000});
        st = ErrQualityDenominator;
      }
    }
    return st;
  }
};

}  // namespace
}  // namespace stats
}  // namespace image
WYQ_NS_END

namespace wyq_stats = ::wyq::WYQ_CODE::image::stats;

#define WYQ_QUALITY(name, T, L, LAYOUT, N)                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiQualityIndex_##name##_##L##R)(const T* src1, int32_t src1Step,          \
                                                                 const T* src2, int32_t src2Step,          \
                                                                 Size2D roiSize, Wyq32f qualityIndex[N],   \
                                                                 Wyq8u* buffer) {                          \
    return wyq_stats::Quality<T, LAYOUT>::run(src1, src1Step, src2, src2Step, roiSize, qualityIndex, buffer); \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiQualityIndex_##name##_##L##R);
#define WYQ_QUALITY_TYPE(name, T) \
  WYQ_QUALITY(name, T, C1, 1, 1) WYQ_QUALITY(name, T, C3, 3, 3) WYQ_QUALITY(name, T, AC4, 4, 3)
WYQ_QUALITY_TYPE(8u32f, Wyq8u)
WYQ_QUALITY_TYPE(16u32f, Wyq16u)
WYQ_QUALITY_TYPE(32f, Wyq32f)

// Bytes from the 64-byte boundary: 8 aw (C1), 27 aw, 30 aw or 24 aw (C3, AC4 of 8u, 16u, 32f), plus 64
// for the alignment, formed in 64 bits: a count past the int32 range is ErrSizeOverflow, not a wrapped size.
extern "C" StatusCode WYQ_FN(wyqiQualityIndexGetBufferSize)(ElemType srcType, ChanLayout layout, Size2D roiSize,
                                                           int32_t* bufferSize) {
  if (!bufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (srcType != Elem8u && srcType != Elem16u && srcType != Elem32f) return ErrDataType;
  if (layout != LayoutC1 && layout != LayoutC3 && layout != LayoutAC4) return ErrChannelCode;
  const uint64_t aw = (static_cast<uint64_t>(roiSize.width) + 15) / 16 * 16;
  const uint64_t per = layout == LayoutC1 ? 8 : srcType == Elem8u ? 27 : srcType == Elem16u ? 30 : 24;
  const uint64_t bytes = per * aw + 64;
  if (bytes > 0x7FFFFFFF) return ErrSizeOverflow;
  *bufferSize = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiQualityIndexGetBufferSize);
