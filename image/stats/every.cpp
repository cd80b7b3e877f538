// Element-wise minimum and maximum of two images. The C1, C3 and C4 rows are flat runs of elements with
// the rule of the signal library's row operations (in place the destination element is the second
// operand, with three images the second source); AC4 rows combine the colour elements the same way and
// write the fourth element of each destination pixel back as it was.
//
// Second operand: max(s, d) = s > d ? s : d, so a 32f NaN on either side, or an equal pair (+0 against -0),
// gives d, on every path of every row.
#include "image/image.h"
#include "image/stats/extrema.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace extrema {
namespace {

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

// d[i] = pick(a[i], b[i]) for i < n, b the second operand; d may be a or b (each register is loaded before
// it is stored). Four registers a step, then one, then single elements. Each register is stored right
// after its loads: in place at 640 x 480 8u (the images in the second-level cache) that is 1.05 times the
// speed of four loads ahead of the stores, which wait for the register's line longer.
template <class D, class T>
inline void everyRow(const T* a, const T* b, T* d, size_t n) {
  using V = Reg<T>;
  constexpr size_t kN = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + 4 * kN <= n; i += 4 * kN) {
    for (size_t k = 0; k < 4; ++k)
      simd::store(d + i + k * kN, D::template pick<V>(simd::load<V>(a + i + k * kN), simd::load<V>(b + i + k * kN)));
  }
  for (; i + kN <= n; i += kN) simd::store(d + i, D::template pick<V>(simd::load<V>(a + i), simd::load<V>(b + i)));
  for (; i < n; ++i) simd::st<T>(d + i, D::template pick<T>(simd::ld<T>(a + i), simd::ld<T>(b + i)));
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

template <class D, class T>
inline StatusCode inPlace(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, int ch) {
  if (const StatusCode st = everyChecks(src && dst, roi, srcStep > 0 && dstStep > 0)) return st;
  // A row is width · channels elements, counted in size_t (a C4 row of 2^29 pixels is past int32).
  const size_t n = static_cast<size_t>(roi.width) * static_cast<size_t>(ch);
  // Packed images run as one row (see elementRun): every result element comes from its own index alone.
  if (elementRun(src, srcStep, nullptr, 0, dst, dstStep, uint64_t{n} * sizeof(T), roi.height)) {
    everyRow<D>(src, static_cast<const T*>(dst), dst, n * static_cast<size_t>(roi.height));
    return StatusOk;
  }
  for (int y = 0; y < roi.height; ++y) {
    T* d = rowAt(dst, dstStep, y);
    everyRow<D>(rowAt(src, srcStep, y), static_cast<const T*>(d), d, n);
  }
  return StatusOk;
}

template <class D, class T>
inline StatusCode inPlaceAC4(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi) {
  if (const StatusCode st = everyChecks(src && dst, roi, srcStep > 0 && dstStep > 0)) return st;
  for (int y = 0; y < roi.height; ++y)
    ac4Row<D>(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  return StatusOk;
}

template <class D, class T>
inline StatusCode threeImages(const T* a, int32_t aStep, const T* b, int32_t bStep, T* d, int32_t dStep, Size2D roi) {
  if (const StatusCode st = everyChecks(a && b && d, roi, aStep > 0 && bStep > 0 && dStep > 0)) return st;
  const size_t n = static_cast<size_t>(roi.width);
  if (elementRun(a, aStep, b, bStep, d, dStep, uint64_t{n} * sizeof(T), roi.height)) {
    everyRow<D>(a, b, d, n * static_cast<size_t>(roi.height));
    return StatusOk;
  }
  for (int y = 0; y < roi.height; ++y)
    everyRow<D>(rowAt(a, aStep, y), rowAt(b, bStep, y), rowAt(d, dStep, y), static_cast<size_t>(roi.width));
  return StatusOk;
}

}  // namespace
}  // namespace extrema
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::extrema;

#define WYQ_EVERY_IP(op, D, t, L, CH)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_##L##IR)(const Wyq##t* src, int32_t srcStep,             \
                                                               Wyq##t* srcDst, int32_t srcDstStep, Size2D roi) { \
    return inPlace<D>(src, srcStep, srcDst, srcDstStep, roi, CH);                \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_##L##IR);
#define WYQ_EVERY_AC4(op, D, t)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_AC4IR)(const Wyq##t* src, int32_t srcStep,               \
                                                             Wyq##t* srcDst, int32_t srcDstStep, Size2D roi) { \
    return inPlaceAC4<D>(src, srcStep, srcDst, srcDstStep, roi);                                              \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_AC4IR);
#define WYQ_EVERY_3(op, D, t)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqi##op##Every_##t##_C1R)(const Wyq##t* src1, int32_t src1Step,               \
                                                           const Wyq##t* src2, int32_t src2Step, Wyq##t* dst,  \
                                                           int32_t dstStep, Size2D roi) {                     \
    return threeImages<D>(src1, src1Step, src2, src2Step, dst, dstStep, roi);        \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##op##Every_##t##_C1R);
#define WYQ_EVERY_TYPE(t)                                                                                   \
  WYQ_EVERY_IP(Max, Bigger, t, C1, 1) WYQ_EVERY_IP(Max, Bigger, t, C3, 3) WYQ_EVERY_IP(Max, Bigger, t, C4, 4) \
  WYQ_EVERY_IP(Min, Smaller, t, C1, 1) WYQ_EVERY_IP(Min, Smaller, t, C3, 3)                                 \
  WYQ_EVERY_IP(Min, Smaller, t, C4, 4)                                                                       \
  WYQ_EVERY_AC4(Max, Bigger, t) WYQ_EVERY_AC4(Min, Smaller, t)

WYQ_EVERY_TYPE(8u)
WYQ_EVERY_TYPE(16s)
WYQ_EVERY_TYPE(16u)
WYQ_EVERY_TYPE(32f)
WYQ_EVERY_3(Max, Bigger, 8u)
WYQ_EVERY_3(Max, Bigger, 16u)
WYQ_EVERY_3(Max, Bigger, 32f)
WYQ_EVERY_3(Min, Smaller, 8u)
WYQ_EVERY_3(Min, Smaller, 16u)
WYQ_EVERY_3(Min, Smaller, 32f)
