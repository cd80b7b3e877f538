// The norm entries of the integer element types (8u, 16s, 16u), one template per kind; each type's source
// instantiates its 27 names.
//
// Every quantity is an exact integer (norms.h): Inf and L1 are the exact maximum or total as a double,
// L2 the correctly rounded root of the exactly rounded total. Three finishings are not of that form and
// fix their own rounding:
//   8u L2 (Norm, NormDiff) wider than 32768 columns: the region is cut from the left into strips of 32768
//     columns and a last narrower one; each strip's rooted norm is squared in double and added to a total
//     (strips from the left), whose root is the result;
//   relative L2 of 8u and 16s C3 and C4: the quotient of the two rooted norms (the reference first, with
//     the strip rule for 8u); every other relative L2 is the root of the quotient of the exact totals.
// A relative norm with a zero reference writes +inf (difference not zero) or the NaN and warns.
#ifndef WYQ_IMAGE_STATS_NORM_INT_H
#define WYQ_IMAGE_STATS_NORM_INT_H

#include "image/stats/norms.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {

enum class Nk { Inf, L1, L2 };
enum class Form { Norm, Diff, Rel };

constexpr Gather gatherOf(Nk n) { return n == Nk::Inf ? Gather::Max : n == Nk::L1 ? Gather::Sum : Gather::SumSq; }

// Argument checks: the sources given (b null for Norm), the result, the size and the steps, in the
// library-wide order, or with the steps before the size (16u).
inline StatusCode normChecks(const void* a, intptr_t as, const void* b, intptr_t bs, bool two, const void* out,
                             Size2D roi, bool stepsFirst) {
  if (!a || (two && !b) || !out) return ErrNullPointer;
  const bool stepBad = as < 1 || (two && bs < 1);
  if (stepsFirst && stepBad) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (stepBad) return ErrStep;
  return StatusOk;
}

// The rooted 8u L2 norm of one image (Two false) or of a difference, with the strip rule.
template <int P, bool Two>
void rooted8u(const Wyq8u* a, intptr_t as, const Wyq8u* b, intptr_t bs, size_t w, size_t h, double* out) {
  constexpr size_t kStrip = 32768;
  uint64_t t[P], unused[P];
  if (w <= kStrip) {
    exactRegion<Wyq8u, P, Gather::SumSq, Two ? 1 : 0>(a, as, b, bs, w, h, t, unused);
    for (int c = 0; c < P; ++c) out[c] = wyqsSqrtOne(nearest(t[c]));
    return;
  }
  double total[P] = {};
  for (size_t x = 0; x < w; x += kStrip) {
    const size_t sw = w - x < kStrip ? w - x : kStrip;
    exactRegion<Wyq8u, P, Gather::SumSq, Two ? 1 : 0>(a + x * P, as, Two ? b + x * P : nullptr, bs, sw, h, t,
                                                      unused);
    for (int c = 0; c < P; ++c) {
      const double r = wyqsSqrtOne(nearest(t[c]));
      total[c] += r * r;
    }
  }
  for (int c = 0; c < P; ++c) out[c] = wyqsSqrtOne(total[c]);
}

template <class T, int P, Nk N, Form F>
StatusCode normInt(const T* a, int32_t as, const T* b, int32_t bs, Size2D roi, double* out) {
  constexpr bool kTwo = F != Form::Norm;
  if (StatusCode st = normChecks(a, as, b, bs, kTwo, out, roi, std::is_same_v<T, Wyq16u>)) return st;
  const size_t w = static_cast<size_t>(roi.width), h = static_cast<size_t>(roi.height);
  constexpr Gather G = gatherOf(N);
  uint64_t d[P], r[P];
  if constexpr (F != Form::Rel) {
    if constexpr (std::is_same_v<T, Wyq8u> && N == Nk::L2) {
      rooted8u<P, kTwo>(a, as, b, bs, w, h, out);
    } else {
      exactRegion<T, P, G, kTwo ? 1 : 0>(a, as, b, bs, w, h, d, r);
      for (int c = 0; c < P; ++c) out[c] = N == Nk::L2 ? wyqsSqrtOne(nearest(d[c])) : nearest(d[c]);
    }
    return StatusOk;
  } else {
    bool zero = false;
    if constexpr (N == Nk::L2 && P > 1 && !std::is_same_v<T, Wyq16u>) {
      // The quotient of the rooted norms, the reference measured first.
      double den[P], num[P];
      if constexpr (std::is_same_v<T, Wyq8u>) {
        rooted8u<P, false>(b, bs, nullptr, 0, w, h, den);
        rooted8u<P, true>(a, as, b, bs, w, h, num);
      } else {
        exactRegion<T, P, G, 0>(b, bs, nullptr, 0, w, h, r, d);
        for (int c = 0; c < P; ++c) den[c] = wyqsSqrtOne(nearest(r[c]));
        exactRegion<T, P, G, 1>(a, as, b, bs, w, h, d, r);
        for (int c = 0; c < P; ++c) num[c] = wyqsSqrtOne(nearest(d[c]));
      }
      for (int c = 0; c < P; ++c) zero |= relInt(num[c], den[c], false, &out[c]);
    } else {
      exactRegion<T, P, G, 2>(a, as, b, bs, w, h, d, r);
      for (int c = 0; c < P; ++c) zero |= relInt(nearest(d[c]), nearest(r[c]), N == Nk::L2, &out[c]);
    }
    return zero ? WarnDivByZero : StatusOk;
  }
}

}  // namespace stats
}  // namespace image
WYQ_NS_END

namespace wyq_stats = ::wyq::WYQ_CODE::image::stats;

#define WYQ_NORM_INT_ONE(t, n, L, P)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiNorm_##n##_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roiSize, \
                                                            Wyq64f value[P]) {                                \
    return wyq_stats::normInt<Wyq##t, P, wyq_stats::Nk::n, wyq_stats::Form::Norm>(src, srcStep, nullptr, 0,   \
                                                                                  roiSize, value);            \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNorm_##n##_##t##_##L##R);

#define WYQ_NORM_INT_TWO(kind, form, t, n, L, P)                                                               \
  extern "C" StatusCode WYQ_FN(wyqi##kind##_##n##_##t##_##L##R)(const Wyq##t* src1, int32_t src1Step,          \
                                                                const Wyq##t* src2, int32_t src2Step,          \
                                                                Size2D roiSize, Wyq64f value[P]) {             \
    return wyq_stats::normInt<Wyq##t, P, wyq_stats::Nk::n, wyq_stats::Form::form>(src1, src1Step, src2,        \
                                                                                  src2Step, roiSize, value);   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqi##kind##_##n##_##t##_##L##R);

#define WYQ_NORM_INT_LAYOUT(t, n, L, P)   \
  WYQ_NORM_INT_TWO(NormDiff, Diff, t, n, L, P) \
  WYQ_NORM_INT_TWO(NormRel, Rel, t, n, L, P)
#define WYQ_NORM_INT_LAYOUTS(t, n) \
  WYQ_NORM_INT_LAYOUT(t, n, C1, 1) WYQ_NORM_INT_LAYOUT(t, n, C3, 3) WYQ_NORM_INT_LAYOUT(t, n, C4, 4)
#define WYQ_NORM_INT_ONES(t, n) WYQ_NORM_INT_ONE(t, n, C1, 1) WYQ_NORM_INT_ONE(t, n, C3, 3) WYQ_NORM_INT_ONE(t, n, C4, 4)

#endif
