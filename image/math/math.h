// The row walks of the elementwise image math families (absolute value, square, square root, exponent,
// logarithm): argument checks, whole rows handed to a row function, the merged run of contiguous C4 images
// and the staging of AC4 rows that keeps the destination's alpha.
//
// Checks, the first failing one deciding and nothing written: a null pointer ErrNullPointer, a width or
// height below 1 ErrSize, then a source step and a destination step below 1 ErrStep. Steps are used as
// passed in every layout, so an odd step of a 16-bit image lands each row where the caller put it.
//
// A row function is row(src, dst, n) -> StatusCode over n elements, dst equal to src in place; it must give
// each element the value it gives alone (the AC4 staging cuts rows into pieces). The walks return the first
// non-zero status of their calls, in row order, and run every row all the same.
#ifndef WYQ_IMAGE_MATH_MATH_H
#define WYQ_IMAGE_MATH_MATH_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "image/arith/arith.h"
#include "image/image.h"

extern "C" decltype(wyqiCopy_8u_AC4R) WYQ_FN(wyqiCopy_8u_AC4R);
extern "C" decltype(wyqiCopy_16s_AC4R) WYQ_FN(wyqiCopy_16s_AC4R);
extern "C" decltype(wyqiCopy_32f_AC4R) WYQ_FN(wyqiCopy_32f_AC4R);
extern "C" decltype(wyqiCopy_16s_AC4C3R) WYQ_FN(wyqiCopy_16s_AC4C3R);
extern "C" decltype(wyqiCopy_32f_AC4C3R) WYQ_FN(wyqiCopy_32f_AC4C3R);
extern "C" decltype(wyqiCopy_16s_C3AC4R) WYQ_FN(wyqiCopy_16s_C3AC4R);
extern "C" decltype(wyqiCopy_32f_C3AC4R) WYQ_FN(wyqiCopy_32f_C3AC4R);

WYQ_NS_BEGIN
namespace image {
namespace math {

using arith::kChannels;
using arith::Lay;

inline StatusCode checkSteps(const void* a, int32_t as, const void* d, int32_t ds, Size2D r) {
  if (StatusCode st = checkRegion(a && d, r.width, r.height)) return st;
  if (as < 1 || ds < 1) return ErrStep;
  return StatusOk;
}

inline StatusCode firstOf(StatusCode seen, StatusCode now) { return seen != StatusOk ? seen : now; }

// row over every row of `elems` elements (in pieces a 32-bit count holds), rows `rows` apart by the steps.
template <class T, class Row>
inline StatusCode eachRowOf(const T* a, intptr_t as, T* d, intptr_t ds, uint64_t elems, intptr_t rows,
                            const Row& row) {
  StatusCode st = StatusOk;
  arith::eachRow<true>(a, as, a, 0, d, ds, elems, rows,
                       [&](const T* ra, const T*, T* rd, int32_t n) { st = firstOf(st, row(ra, rd, n)); });
  return st;
}

// A row function with a member region(a, as, d, ds, elems, rows) walks the C1, C3 and C4 regions itself,
// giving the images, status and floating-point state that the walk row by row gives.
template <class Row, class = void>
struct WalksRegions : std::false_type {};
template <class Row>
struct WalksRegions<Row, std::void_t<decltype(&Row::region)>> : std::true_type {};

template <class T, class Row>
inline StatusCode rowsOf(const T* a, intptr_t as, T* d, intptr_t ds, uint64_t elems, intptr_t rows, const Row& row) {
  if constexpr (WalksRegions<Row>::value) return row.region(a, as, d, ds, elems, rows);
  else return eachRowOf(a, as, d, ds, elems, rows, row);
}

// The AC4 copies of elements 0 to 2 (16u moves as 16s: the same bits).
template <class T, size_t Bytes = sizeof(T)>
struct Ac4Copy;
template <class T>
struct Ac4Copy<T, 1> {
  static void keep(const T* b, T* d, Size2D r) { WYQ_FN(wyqiCopy_8u_AC4R)(b, 0, d, 0, r); }
};
template <class T>
struct Ac4Copy<T, 2> {
  static void keep(const T* b, T* d, Size2D r) {
    WYQ_FN(wyqiCopy_16s_AC4R)(reinterpret_cast<const Wyq16s*>(b), 0, reinterpret_cast<Wyq16s*>(d), 0, r);
  }
  static void gather(const T* a, T* b, Size2D r) {
    WYQ_FN(wyqiCopy_16s_AC4C3R)(reinterpret_cast<const Wyq16s*>(a), 0, reinterpret_cast<Wyq16s*>(b), 0, r);
  }
  static void scatter(const T* b, T* d, Size2D r) {
    WYQ_FN(wyqiCopy_16s_C3AC4R)(reinterpret_cast<const Wyq16s*>(b), 0, reinterpret_cast<Wyq16s*>(d), 0, r);
  }
};
template <class T>
struct Ac4Copy<T, 4> {
  static void keep(const Wyq32f* b, Wyq32f* d, Size2D r) { WYQ_FN(wyqiCopy_32f_AC4R)(b, 0, d, 0, r); }
  static void gather(const Wyq32f* a, Wyq32f* b, Size2D r) { WYQ_FN(wyqiCopy_32f_AC4C3R)(a, 0, b, 0, r); }
  static void scatter(const Wyq32f* b, Wyq32f* d, Size2D r) { WYQ_FN(wyqiCopy_32f_C3AC4R)(b, 0, d, 0, r); }
};

// How an AC4 row reaches the row function: All computes the four channels of up to 256 pixels into the
// buffer and copies channels 0 to 2 out; Colour gathers channels 0 to 2 of up to 341 pixels (256 in a
// longer row) into the buffer, transforms them in place and scatters them back, so alpha never reaches the
// row function (a negative alpha raises no warning).
enum class Stage { All, Colour };
constexpr int32_t kStageElems = 1024;

template <Stage S, class T, class Row>
inline StatusCode stagedRows(const T* a, intptr_t as, T* d, intptr_t ds, int32_t w, int32_t h, const Row& row) {
  alignas(32) T buf[kStageElems];
  const int32_t piece = S == Stage::All ? 256 : (w <= kStageElems / 3 ? w : 256);
  StatusCode st = StatusOk;
  for (int32_t y = 0; y < h; ++y) {
    const T* ra = rowAt(a, as, y);
    T* rd = rowAt(d, ds, y);
    for (int32_t x = 0; x < w; x += piece) {
      const int32_t n = w - x < piece ? w - x : piece;
      const size_t at = static_cast<size_t>(x) * 4;
      if constexpr (S == Stage::All) {
        st = firstOf(st, row(ra + at, buf, 4 * n));
        Ac4Copy<T>::keep(buf, rd + at, Size2D{n, 1});
      } else {
        Ac4Copy<T>::gather(ra + at, buf, Size2D{n, 1});
        st = firstOf(st, row(buf, buf, 3 * n));
        Ac4Copy<T>::scatter(buf, rd + at, Size2D{n, 1});
      }
    }
  }
  return st;
}

// The checked walk of one layout: C1 and C3 row by row; C4 as one run when the rows are contiguous (source
// and destination steps both the row length); AC4 staged by S.
template <Lay L, Stage S, class T, class Row>
inline StatusCode unary(const T* a, int32_t as, T* d, int32_t ds, Size2D r, const Row& row) {
  if (StatusCode st = checkSteps(a, as, d, ds, r)) return st;
  const uint64_t w = static_cast<uint64_t>(r.width);
  if constexpr (L == Lay::AC4) {
    return stagedRows<S>(a, as, d, ds, r.width, r.height, row);
  } else {
    const uint64_t elems = w * kChannels<L>;
    const uint64_t rowBytes = elems * sizeof(T);
    if (L == Lay::C4 && as == ds && contiguous(rowBytes, as) && runFits(rowBytes, static_cast<uint64_t>(r.height)))
      return rowsOf(a, as, d, ds, elems * static_cast<uint64_t>(r.height), 1, row);
    return rowsOf(a, as, d, ds, elems, r.height, row);
  }
}

}  // namespace math
}  // namespace image
WYQ_NS_END

namespace wyq_imath = ::wyq::WYQ_CODE::image::math;

// The two entries of one elementwise function: wyqi<NAME>_<t>_<L>R<SC> and ...IR<SC>, SC Sfs (with a scale
// factor, handed to ROW as sf) or empty. ROW is an expression of a row function in terms of sf.
#define WYQ_IMATH_SFP_Sfs , int32_t scaleFactor
#define WYQ_IMATH_SFP_
#define WYQ_IMATH_SFV_Sfs scaleFactor
#define WYQ_IMATH_SFV_ 0
#define WYQ_IMATH_UNARY(NAME, t, L, SC, STAGE, ROW)                                                         \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##t##_##L##R##SC)(const Wyq##t* src, int32_t srcStep,            \
                                                              Wyq##t* dst, int32_t dstStep,                   \
                                                              Size2D roiSize WYQ_IMATH_SFP_##SC) {            \
    [[maybe_unused]] const int32_t sf = WYQ_IMATH_SFV_##SC;                                                   \
    return wyq_imath::unary<wyq_imath::Lay::L, wyq_imath::Stage::STAGE>(src, srcStep, dst, dstStep, roiSize,  \
                                                                        ROW);                                 \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##t##_##L##R##SC);
#define WYQ_IMATH_UNARY_I(NAME, t, L, SC, STAGE, ROW)                                                      \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##t##_##L##IR##SC)(Wyq##t * srcDst, int32_t srcDstStep,          \
                                                               Size2D roiSize WYQ_IMATH_SFP_##SC) {           \
    [[maybe_unused]] const int32_t sf = WYQ_IMATH_SFV_##SC;                                                   \
    return wyq_imath::unary<wyq_imath::Lay::L, wyq_imath::Stage::STAGE>(srcDst, srcDstStep, srcDst,           \
                                                                        srcDstStep, roiSize, ROW);            \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##t##_##L##IR##SC);
#define WYQ_IMATH_BOTH(NAME, t, L, SC, STAGE, ROW) \
  WYQ_IMATH_UNARY(NAME, t, L, SC, STAGE, ROW)      \
  WYQ_IMATH_UNARY_I(NAME, t, L, SC, STAGE, ROW)

#endif
