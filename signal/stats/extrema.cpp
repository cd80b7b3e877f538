// Extreme values of an array, alone or with the first position holding them: largest and smallest
// element, largest and smallest magnitude (with the saturations of extrema_kernels.h), and both extremes
// at once. Every entry checks its pointers, then the length, and writes nothing on an error.
#include "signal/stats/extrema_kernels.h"
#include "wyq/wyqsignal.h"

// Each exported entry is stamped out by one of four macros and forwards to one of four templates,
// which test the arguments and hand the scan to the kernels in stats. The direction (Largest or
// Smallest) and the key (Plain or Magnitude) are compile-time policies, so one template body
// serves every element type. The value-only templates seed the scan with element 0 and pass on the
// rest, while the position-reporting ones pass the whole array. No state is kept between calls.
WYQ_NS_BEGIN

namespace {

using stats::Largest;
using stats::Magnitude;
using stats::Plain;
using stats::Smallest;

// Dir and Key are named by the caller, while T is deduced from both src and out, so a result
// pointer of another element type does not compile.
template <class Dir, class Key, class T>
inline StatusCode extremeOf(const T* src, int32_t len, T* out) {
  if (!src || !out) return ErrNullPointer;
  // This must come before the seed: with len 0 there is no src[0] to read, and the count converted
  // to size_t less 1 would wrap to a huge value.
  if (len < 1) return ErrSize;
  // The seed goes through Key as well, so that it compares like with like. For the largest
  // magnitude of {-7, 3, 5} the scan starts from 7, not -7. With len 1 the kernel gets a count of
  // 0 and the seed is the answer.
  const T first = Key::of(src[0]);
  *out = stats::bestKey<Dir, Key>(src + 1, static_cast<size_t>(len) - 1, first);
  return StatusOk;
}

// Without an index pointer the plain reduction.
template <class Dir, class Key, class T>
inline StatusCode extremeAt(const T* src, int32_t len, T* out, int32_t* index) {
  // index is left out of this test because null is a valid request for the value alone.
  if (!src || !out) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!index) return extremeOf<Dir, Key>(src, len, out);
  // The scan starts at src itself, not src + 1, so the position needs no correction for a skipped
  // element. The kernel writes through both references directly.
  stats::bestKeyAt<Dir, Key>(src, static_cast<size_t>(len), *out, *index);
  return StatusOk;
}

// Finds both extremes in one kernel call.
template <class T>
inline StatusCode bothOf(const T* src, int32_t len, T* lo, T* hi) {
  if (!src || !lo || !hi) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // Both extremes start at element 0 and the kernel updates them by reference: {4, -2, 9} starts
  // with l = h = 4 and ends with l = -2, h = 9. The caller's memory is written only after the
  // scan.
  T l = src[0], h = src[0];
  stats::bothKeys<Plain>(src + 1, static_cast<size_t>(len) - 1, l, h);
  *lo = l;
  *hi = h;
  return StatusOk;
}

// Unlike in extremeAt, both position pointers are required here.
template <class T>
inline StatusCode bothAt(const T* src, int32_t len, T* lo, int32_t* loAt, T* hi, int32_t* hiAt) {
  if (!src || !lo || !loAt || !hi || !hiAt) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // These are left unset because the kernel receives the whole array, at least one element, and
  // has to fill all four.
  T l, h;
  int32_t li, hj;
  // The stats:: qualifier selects the kernel rather than this template of the same name. Each
  // value is followed by its position, the smallest first.
  stats::bothAt(src, static_cast<size_t>(len), l, li, h, hj);
  *lo = l;
  *loAt = li;
  *hi = h;
  *hiAt = hj;
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// The macros end with their own semicolon, so the lines that use them carry none.
#define WYQ_EXTREME(name, Dir, Key, T)                                      \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t len, T* out) {   \
    return extremeOf<Dir, Key>(src, len, out);                              \
  }                                                                         \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_EXTREME_AT(name, Dir, Key, T)                                                   \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t len, T* out, int32_t* index) {   \
    return extremeAt<Dir, Key>(src, len, out, index);                                       \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_BOTH(name, T)                                                           \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t len, T* lo, T* hi) {    \
    return bothOf(src, len, lo, hi);                                                \
  }                                                                                 \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_BOTH_AT(name, T)                                                                              \
  extern "C" StatusCode WYQ_FN(name)(const T* src, int32_t len, T* lo, int32_t* loAt, T* hi, int32_t* hiAt) { \
    return bothAt(src, len, lo, loAt, hi, hiAt);                                                          \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(name);

// Adding an entry takes one line here, with T matching the element type of its public declaration.
WYQ_EXTREME(wyqsMax_16s, Largest, Plain, Wyq16s)
WYQ_EXTREME(wyqsMax_32s, Largest, Plain, Wyq32s)
WYQ_EXTREME(wyqsMax_32f, Largest, Plain, Wyq32f)
WYQ_EXTREME(wyqsMax_64f, Largest, Plain, Wyq64f)
WYQ_EXTREME(wyqsMin_16s, Smallest, Plain, Wyq16s)
WYQ_EXTREME(wyqsMin_32s, Smallest, Plain, Wyq32s)
WYQ_EXTREME(wyqsMin_32f, Smallest, Plain, Wyq32f)
WYQ_EXTREME(wyqsMin_64f, Smallest, Plain, Wyq64f)
WYQ_EXTREME(wyqsMaxAbs_16s, Largest, Magnitude, Wyq16s)
WYQ_EXTREME(wyqsMaxAbs_32s, Largest, Magnitude, Wyq32s)
WYQ_EXTREME(wyqsMaxAbs_32f, Largest, Magnitude, Wyq32f)
WYQ_EXTREME(wyqsMaxAbs_64f, Largest, Magnitude, Wyq64f)
WYQ_EXTREME(wyqsMinAbs_16s, Smallest, Magnitude, Wyq16s)
WYQ_EXTREME(wyqsMinAbs_32s, Smallest, Magnitude, Wyq32s)
WYQ_EXTREME(wyqsMinAbs_32f, Smallest, Magnitude, Wyq32f)
WYQ_EXTREME(wyqsMinAbs_64f, Smallest, Magnitude, Wyq64f)

WYQ_BOTH(wyqsMinMax_8u, Wyq8u)
WYQ_BOTH(wyqsMinMax_16s, Wyq16s)
WYQ_BOTH(wyqsMinMax_16u, Wyq16u)
WYQ_BOTH(wyqsMinMax_32s, Wyq32s)
WYQ_BOTH(wyqsMinMax_32u, Wyq32u)
WYQ_BOTH(wyqsMinMax_32f, Wyq32f)
WYQ_BOTH(wyqsMinMax_64f, Wyq64f)

WYQ_EXTREME_AT(wyqsMaxIndx_16s, Largest, Plain, Wyq16s)
WYQ_EXTREME_AT(wyqsMaxIndx_32s, Largest, Plain, Wyq32s)
WYQ_EXTREME_AT(wyqsMaxIndx_32f, Largest, Plain, Wyq32f)
WYQ_EXTREME_AT(wyqsMaxIndx_64f, Largest, Plain, Wyq64f)
WYQ_EXTREME_AT(wyqsMinIndx_16s, Smallest, Plain, Wyq16s)
WYQ_EXTREME_AT(wyqsMinIndx_32s, Smallest, Plain, Wyq32s)
WYQ_EXTREME_AT(wyqsMinIndx_32f, Smallest, Plain, Wyq32f)
WYQ_EXTREME_AT(wyqsMinIndx_64f, Smallest, Plain, Wyq64f)
WYQ_EXTREME_AT(wyqsMaxAbsIndx_16s, Largest, Magnitude, Wyq16s)
WYQ_EXTREME_AT(wyqsMaxAbsIndx_32s, Largest, Magnitude, Wyq32s)
WYQ_EXTREME_AT(wyqsMinAbsIndx_16s, Smallest, Magnitude, Wyq16s)
WYQ_EXTREME_AT(wyqsMinAbsIndx_32s, Smallest, Magnitude, Wyq32s)

WYQ_BOTH_AT(wyqsMinMaxIndx_8u, Wyq8u)
WYQ_BOTH_AT(wyqsMinMaxIndx_16s, Wyq16s)
WYQ_BOTH_AT(wyqsMinMaxIndx_16u, Wyq16u)
WYQ_BOTH_AT(wyqsMinMaxIndx_32s, Wyq32s)
WYQ_BOTH_AT(wyqsMinMaxIndx_32u, Wyq32u)
WYQ_BOTH_AT(wyqsMinMaxIndx_32f, Wyq32f)
WYQ_BOTH_AT(wyqsMinMaxIndx_64f, Wyq64f)
