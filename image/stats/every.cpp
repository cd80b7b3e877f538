// Element-wise minimum and maximum of two images. The C1, C3 and C4 rows are flat runs of elements and go
// to the signal library's row operations (the in-place ones with the destination element as second
// operand, the three-image ones with the second source second); AC4 rows combine the colour elements the
// same way and write the fourth element of each destination pixel back as it was.
//
// Second operand: max(s, d) = s > d ? s : d, so a 32f NaN on either side, or an equal pair (+0 against -0),
// gives d, on every path of every row.
#include "image/image.h"
#include "image/stats/extrema.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

#define WYQ_EVERY_ROW_DECL(op, t)                                        \
  WYQ_DECLARE_ENTRY(wyqs##op##Every_##t##_I)
WYQ_EVERY_ROW_DECL(Max, 8u)
WYQ_EVERY_ROW_DECL(Max, 16s)
WYQ_EVERY_ROW_DECL(Max, 16u)
WYQ_EVERY_ROW_DECL(Max, 32f)
WYQ_EVERY_ROW_DECL(Min, 8u)
WYQ_EVERY_ROW_DECL(Min, 16s)
WYQ_EVERY_ROW_DECL(Min, 16u)
WYQ_EVERY_ROW_DECL(Min, 32f)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_8u)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_16u)
WYQ_DECLARE_ENTRY(wyqsMaxEvery_32f)
WYQ_DECLARE_ENTRY(wyqsMinEvery_8u)
WYQ_DECLARE_ENTRY(wyqsMinEvery_16u)
WYQ_DECLARE_ENTRY(wyqsMinEvery_32f)

WYQ_NS_BEGIN
namespace image {
namespace extrema {
namespace {

// A row of a C1, C3 or C4 image is width · channels elements, which can exceed the int32 length of the row
// operations (a C4 row of 2^29 pixels): longer rows go in pieces of at most 2^30 elements.
constexpr uint64_t kPiece = uint64_t(1) << 30;

template <class T, class F>
inline void inPlaceRows(F rowOp, const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, Size2D roi, int ch) {
  const uint64_t n = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(ch);
  for (int y = 0; y < roi.height; ++y) {
    const T* s = rowAt(src, srcStep, y);
    T* d = rowAt(dst, dstStep, y);
    for (uint64_t i = 0; i < n; i += kPiece) {
      const uint64_t m = n - i < kPiece ? n - i : kPiece;
      rowOp(s + i, d + i, static_cast<int32_t>(m));
    }
  }
}

// AC4 rows: the combined colour elements merged with the old destination under a fixed alpha mask (a
// register holds whole pixels, so lane j is alpha exactly when j mod 4 = 3).
template <class D, class T>
inline void ac4Row(const T* s, T* d, size_t pixels) {
  using V = Reg<T>;
  using M = typename simd::Lanes<V>::Mask;
  constexpr int kN = simd::Lanes<V>::kN;
  using E = typename simd::Lanes<V>::UT;
  E bits[kN];
  for (int j = 0; j < kN; ++j) bits[j] = j % 4 == 3 ? E(~E(0)) : E(0);
  const M alpha = simd::load<M>(bits);
  const size_t n = pixels * 4;
  size_t i = 0;
  for (; i + kN <= n; i += kN) {
    const V x = simd::load<V>(s + i), o = simd::load<V>(d + i);
    simd::store(d + i, simd::select(alpha, o, D::template pick<V>(x, o)));
  }
  for (; i < n; i += 4)
    for (int c = 0; c < 3; ++c) simd::st<T>(d + i + c, D::template pick<T>(simd::ld<T>(s + i + c), simd::ld<T>(d + i + c)));
}

struct Bigger {
  template <class X>
  static X pick(X s, X d) {
    if constexpr (std::is_arithmetic_v<X>) return s > d ? s : d;
    else if constexpr (std::is_floating_point_v<typename simd::Lanes<X>::T>) return simd::maxOf(s, d);
    else return s > d ? s : d;
  }
};
struct Smaller {
  template <class X>
  static X pick(X s, X d) {
    if constexpr (std::is_arithmetic_v<X>) return s < d ? s : d;
    else if constexpr (std::is_floating_point_v<typename simd::Lanes<X>::T>) return simd::minOf(s, d);
    else return s < d ? s : d;
  }
};

inline StatusCode everyChecks(bool pointersOk, Size2D roi, bool stepsOk) {
  if (!pointersOk) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!stepsOk) return ErrStep;
  return StatusOk;
}

template <class T, class F>
inline StatusCode inPlace(F rowOp, const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, int ch) {
  if (const StatusCode st = everyChecks(src && dst, roi, srcStep > 0 && dstStep > 0)) return st;
  inPlaceRows(rowOp, src, srcStep, dst, dstStep, roi, ch);
  return StatusOk;
}

template <class D, class T>
inline StatusCode inPlaceAC4(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi) {
  if (const StatusCode st = everyChecks(src && dst, roi, srcStep > 0 && dstStep > 0)) return st;
  for (int y = 0; y < roi.height; ++y)
    ac4Row<D>(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  return StatusOk;
}

template <class T, class F>
inline StatusCode threeImages(F rowOp, const T* a, int32_t aStep, const T* b, int32_t bStep, T* d, int32_t dStep,
                              Size2D roi) {
  if (const StatusCode st = everyChecks(a && b && d, roi, aStep > 0 && bStep > 0 && dStep > 0)) return st;
  for (int y = 0; y < roi.height; ++y)
    rowOp(rowAt(a, aStep, y), rowAt(b, bStep, y), rowAt(d, dStep, y), static_cast<uint32_t>(roi.width));
  return StatusOk;
}

}  // namespace
}  // namespace extrema
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::extrema;

#define WYQ_EVERY_IP(op, t, L, CH)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_##L##IR)(const Wyq##t* src, int32_t srcStep,             \
                                                               Wyq##t* srcDst, int32_t srcDstStep, Size2D roi) { \
    return inPlace(WYQ_FN(wyqs##op##Every_##t##_I), src, srcStep, srcDst, srcDstStep, roi, CH);                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_##L##IR);
#define WYQ_EVERY_AC4(op, D, t)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_AC4IR)(const Wyq##t* src, int32_t srcStep,               \
                                                             Wyq##t* srcDst, int32_t srcDstStep, Size2D roi) { \
    return inPlaceAC4<D>(src, srcStep, srcDst, srcDstStep, roi);                                              \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_AC4IR);
#define WYQ_EVERY_3(op, t)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_C1R)(const Wyq##t* src1, int32_t src1Step,               \
                                                           const Wyq##t* src2, int32_t src2Step, Wyq##t* dst,  \
                                                           int32_t dstStep, Size2D roi) {                     \
    return threeImages(WYQ_FN(wyqs##op##Every_##t), src1, src1Step, src2, src2Step, dst, dstStep, roi);        \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_C1R);
#define WYQ_EVERY_TYPE(t)                                                                                   \
  WYQ_EVERY_IP(Max, t, C1, 1) WYQ_EVERY_IP(Max, t, C3, 3) WYQ_EVERY_IP(Max, t, C4, 4)                       \
  WYQ_EVERY_IP(Min, t, C1, 1) WYQ_EVERY_IP(Min, t, C3, 3) WYQ_EVERY_IP(Min, t, C4, 4)                       \
  WYQ_EVERY_AC4(Max, Bigger, t) WYQ_EVERY_AC4(Min, Smaller, t)

WYQ_EVERY_TYPE(8u)
WYQ_EVERY_TYPE(16s)
WYQ_EVERY_TYPE(16u)
WYQ_EVERY_TYPE(32f)
WYQ_EVERY_3(Max, 8u)
WYQ_EVERY_3(Max, 16u)
WYQ_EVERY_3(Max, 32f)
WYQ_EVERY_3(Min, 8u)
WYQ_EVERY_3(Min, 16u)
WYQ_EVERY_3(Min, 32f)
