// What the masked and channel-of-interest statistics share: the pixel view (one channel of C1 or C3 rows,
// selected by a mask byte that is not 0), the argument checks in their per-family orders, exact integer
// totals as doubles, and the zero-reference rule of relative norms.
//
// Every step that passes the checks is at least a row long, so rows are addressed with positive steps; a
// row index times a step is formed at pointer width.
#ifndef WYQ_VISION_STATS_MASKED_H
#define WYQ_VISION_STATS_MASKED_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "image/image.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace maskstat {

// Rows through the image frame's addressing.
using image::rowAt;

// One channel of an image of C interleaved channels: element x of a row is r[x * C + ch].
template <class T, int C>
struct View {
  const T* p;
  int32_t step;
  int ch;
  const T* row(int32_t y) const { return rowAt(p, step, y) + ch; }
};

// An optional mask: without one every pixel is selected.
struct Mask {
  const uint8_t* p;
  int32_t step;
  bool any() const { return p != nullptr; }
  const uint8_t* row(int32_t y) const { return p ? rowAt(p, step, y) : nullptr; }
};

// Whether a step of `bytes` rows is long enough (products in 64 bits, so no width can wrap the test).
inline bool shortStep(int32_t step, int32_t width, int64_t perPixel) {
  return static_cast<int64_t>(step) < static_cast<int64_t>(width) * perPixel;
}
template <class T>
inline bool misaligned(int32_t step) {
  return sizeof(T) > 1 && step % static_cast<int32_t>(sizeof(T)) != 0;
}
inline bool badCoi(int32_t coi) { return coi < 1 || coi > 3; }

// The norms' step checks: the plain norm of 16u and 32f tests its source's length, its alignment, then the
// mask; of 8u the source and the mask; the two-source norms the three lengths, then both alignments.
template <class T>
inline StatusCode normSteps1(int32_t s, int32_t m, int32_t w, int C) {
  const int64_t px = static_cast<int64_t>(C) * sizeof(T);
  if (shortStep(s, w, px)) return ErrStep;
  if (misaligned<T>(s)) return ErrStepAlign;
  if (shortStep(m, w, 1)) return ErrStep;
  return StatusOk;
}
template <class T>
inline StatusCode normSteps2(int32_t s1, int32_t s2, int32_t m, int32_t w, int C) {
  const int64_t px = static_cast<int64_t>(C) * sizeof(T);
  if (shortStep(s1, w, px) || shortStep(s2, w, px) || shortStep(m, w, 1)) return ErrStep;
  if (misaligned<T>(s1) || misaligned<T>(s2)) return ErrStepAlign;
  return StatusOk;
}

// The quiet NaN 0xFFF8000000000000 and the infinities of the zero-reference rule.
inline double nanRef() { return __builtin_bit_cast(double, uint64_t{0xFFF8000000000000}); }
inline double plusInf() { return __builtin_bit_cast(double, uint64_t{0x7FF0000000000000}); }
inline double minusInf() { return __builtin_bit_cast(double, uint64_t{0xFFF0000000000000}); }

// d / r with the zero-reference rule: a reference of 0 gives +inf for d > 0, the NaN above for d == 0 and
// -inf for a NaN d, with WarnDivByZero; any other reference (a NaN one included) divides. `root` takes the
// square root of a quotient (the L2 kind), never of the zero-reference values.
inline StatusCode relative(double d, double r, bool root, double* out) {
  if (r == 0.0) {
    *out = d > 0.0 ? plusInf() : d == 0.0 ? nanRef() : minusInf();
    return WarnDivByZero;
  }
  const double q = d / r;
  *out = root ? wyqsSqrtOne(q) : q;
  return StatusOk;
}

// An exact unsigned total (below 2^63 here) as a double, rounded once.
inline double toDouble(uint64_t v) { return static_cast<double>(static_cast<int64_t>(v)); }

inline float absf(float x) { return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, x) & 0x7FFFFFFFu); }
inline bool isNan(float x) { return x != x; }


// ---- the masked norms ------------------------------------------------------------------------------------

// Of one image, of the difference of two, or that difference relative to the second image.
enum class Form { Plain, Diff, Rel };

// What a kind's kernel hands back: the difference (or plain) quantity d and, for Rel, the reference r, as
// doubles, before any square root.
struct Sums {
  double d = 0.0, r = 0.0;
};

// Checks in the masked norms' order, then the kernel of kind K over channel coi - 1, then the result:
// d itself (its square root for K::kRoot), or the relative rule.
template <class K, class T, int C, Form F>
StatusCode normEntry(const T* a, int32_t as, const T* b, int32_t bs, const uint8_t* mask, int32_t ms, Size2D roi,
                     int32_t coi, double* norm) {
  if (!a || (F != Form::Plain && !b) || !mask || !norm) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const StatusCode st = F == Form::Plain ? normSteps1<T>(as, ms, roi.width, C) : normSteps2<T>(as, bs, ms, roi.width, C);
  if (st != StatusOk) return st;
  if (C == 3 && badCoi(coi)) return ErrChannelOfInterest;
  const int ch = C == 3 ? coi - 1 : 0;
  const Sums s = K::template run<T, C, F>(View<T, C>{a, as, ch}, View<T, C>{F == Form::Plain ? a : b, bs, ch},
                                          Mask{mask, ms}, roi, ch);
  if (F == Form::Rel) return relative(s.d, s.r, K::kRoot, norm);
  *norm = K::kRoot ? wyqsSqrtOne(s.d) : s.d;
  return StatusOk;
}

// The 54 exports of one kind.
#define WYQ_NORM_KIND3(K, kind, t)                                                                               \
  extern "C" StatusCode WYQ_FN(wyqiNorm_##kind##_##t##_C1MR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,        \
                                                              int32_t ms, Size2D r, Wyq64f* n) {                 \
    return normEntry<K, Wyq##t, 1, Form::Plain>(s, ss, nullptr, 0, m, ms, r, 1, n);                              \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiNorm_##kind##_##t##_C1MR);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiNorm_##kind##_##t##_C3CMR)(const Wyq##t* s, int32_t ss, const Wyq8u* m,       \
                                                               int32_t ms, Size2D r, int32_t coi, Wyq64f* n) {   \
    return normEntry<K, Wyq##t, 3, Form::Plain>(s, ss, nullptr, 0, m, ms, r, coi, n);                            \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiNorm_##kind##_##t##_C3CMR);                                                            \
  WYQ_NORM_TWO(K, kind, t, NormDiff, Diff)                                                                       \
  WYQ_NORM_TWO(K, kind, t, NormRel, Rel)
#define WYQ_NORM_TWO(K, kind, t, fn, form)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqi##fn##_##kind##_##t##_C1MR)(const Wyq##t* a, int32_t as, const Wyq##t* b,     \
                                                                int32_t bs, const Wyq8u* m, int32_t ms, Size2D r, \
                                                                Wyq64f* n) {                                     \
    return normEntry<K, Wyq##t, 1, Form::form>(a, as, b, bs, m, ms, r, 1, n);                                    \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##fn##_##kind##_##t##_C1MR);                                                           \
  extern "C" StatusCode WYQ_FN(wyqi##fn##_##kind##_##t##_C3CMR)(const Wyq##t* a, int32_t as, const Wyq##t* b,    \
                                                                 int32_t bs, const Wyq8u* m, int32_t ms,         \
                                                                 Size2D r, int32_t coi, Wyq64f* n) {             \
    return normEntry<K, Wyq##t, 3, Form::form>(a, as, b, bs, m, ms, r, coi, n);                                  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##fn##_##kind##_##t##_C3CMR);
#define WYQ_NORM_KIND(K, kind) \
  WYQ_NORM_KIND3(K, kind, 8u)  \
  WYQ_NORM_KIND3(K, kind, 16u) \
  WYQ_NORM_KIND3(K, kind, 32f)

}  // namespace maskstat
WYQ_NS_END

#endif
