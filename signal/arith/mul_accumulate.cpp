// Accumulated products: srcDst[i] <- srcDst[i] + src1[i] * src2[i] (or src[i] * val).
//
// Integer forms scale the whole exact sum s (old accumulator included) by the classes of
// signal/arith/arith_rows.h and saturate it once: sat(RNE(s * 2^-sf)). s is formed exactly in 64 bits: at most
// 2^30 + 2^15 for 16s, 2^31 + 2^30 for 16s32s, 2^62 + 2^31 for 32s. Limits (H, L): 16s (31, 14),
// 16s32s (32, 30), 32s (63, 30): above H every sum rounds to 0, below -L every non-zero sum saturates.
// (A 32s sum above 2^62 still rounds to 1 at 2^63.)
//
// Floating forms: one rounded product, then one rounded addition, never fused; complex parts add their
// two products to the accumulator one after the other (signal/arith/mul_float_rows.h).
//
// The accumulator may overlap a source: every element is read whole before its result is stored, in
// order, so any overlap gives the element-by-element result.
#include "signal/arith/arith_rows.h"
#include "signal/arith/mul.h"
#include "signal/arith/mul_float_rows.h"
#include "signal/arith/mul_wide.h"
#include "wyq/wyqsignal.h"

// Adds element products to an accumulator held in the caller's srcDst array. Integer calls reach
// accumulateRow in one of two ways: a kernel whose name fixes the scaling class calls it directly,
// while accumulateScaled checks its arguments and lets byScale turn the run-time scale factor into
// a compile-time class first. Real floating calls check their arguments and run a local loop, and
// complex ones pass through the ownsAddProduct kernels to cmul::accumulateRow. Nothing is kept
// between calls, but the loops must visit elements in ascending order for overlapping arrays to
// give the promised result.
WYQ_NS_BEGIN

namespace {

// H is the last scale factor at which the largest sum can still round to 1. For 16s that sum is
// 2^30 + 32767: at 31 it is just above one half and gives 1, at 32 it is about a quarter and gives
// 0. L is the largest left scaling to tell apart: a sum of 1 becomes 16384 at 14 and already
// saturates at 15.
constexpr Limits k16sLimits{31, 14}, k16s32sLimits{32, 30}, k32sLimits{63, 30};

// S and D are deduced from the pointers, so the same loop serves 16s, 16s32s and 32s. The class C
// is a template argument, which keeps the choice of scaling out of the loop; p is the shift passed
// on to scaleWide.
template <Cls C, class S, class D>
inline void accumulateRow(const S* a, const S* b, D* s, size_t n, int p) {
  for (size_t i = 0; i < n; ++i) {
    // All operands are widened before the multiplication, since a 32s product can reach 2^62. With
    // srcDst 5 and factors 3 and 4 the sum is 17; scale factor 1 makes it 8.5, which rounds to the
    // even 8, and scale factor -2 makes it 68.
    const int64_t sum = static_cast<int64_t>(s[i]) + static_cast<int64_t>(a[i]) * static_cast<int64_t>(b[i]);
    s[i] = scaleWide<C, D>(sum, p);
  }
}

// Checked entry to the integer loop. Null pointers are reported before a bad length, and nothing
// is written in either case.
template <class S, class D>
inline StatusCode accumulateScaled(const S* a, const S* b, D* s, int32_t len, int32_t sf, Limits lim) {
  if (!a || !b || !s) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const size_t n = static_cast<size_t>(len);
  // The tag c carries the class as a constant, so accumulateRow is instantiated per class and
  // chosen once per call. The second function handles scale factors at which every sum rounds to
  // 0; it overwrites the old accumulator too, because that value is part of the scaled sum.
  return byScale(
      sf, lim, [&](auto c, int p) { accumulateRow<decltype(c)::value>(a, b, s, n, p); },
      [&] { return zeroFill(s, n); });
}

template <class T>
inline void accumulateRealRow(const T* a, const T* b, T* s, size_t n) {
  for (size_t i = 0; i < n; ++i) s[i] = s[i] + a[i] * b[i];
}
template <class T>
inline void accumulateConstRow(const T* a, T v, T* s, size_t n) {
  for (size_t i = 0; i < n; ++i) s[i] = s[i] + a[i] * v;
}

}  // namespace

// The kernels with a fixed class do no checks. A negative len would turn into a huge size_t, so
// callers must pass at least 1.
void ownsAddProduct_16s(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* sd, int32_t len) {
  accumulateRow<Cls::Plain>(s1, s2, sd, static_cast<size_t>(len), 0);
}
void ownsAddProduct_16s_PosSfs(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* sd, int32_t len, int32_t sf) {
  accumulateRow<Cls::Pos>(s1, s2, sd, static_cast<size_t>(len), sf);
}
// shift is the positive amount of left scaling: 3 here stands for scale factor -3.
void ownsAddProduct_16s_NegSfs(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* sd, int32_t len, int32_t shift) {
  accumulateRow<Cls::Neg>(s1, s2, sd, static_cast<size_t>(len), shift);
}
void ownsAddProduct_16s32s(const Wyq16s* s1, const Wyq16s* s2, Wyq32s* sd, int32_t len) {
  accumulateRow<Cls::Plain>(s1, s2, sd, static_cast<size_t>(len), 0);
}
void ownsAddProduct_16s32s_PosSfs(const Wyq16s* s1, const Wyq16s* s2, Wyq32s* sd, int32_t len, int32_t sf) {
  accumulateRow<Cls::Pos>(s1, s2, sd, static_cast<size_t>(len), sf);
}
void ownsAddProduct_16s32s_NegSfs(const Wyq16s* s1, const Wyq16s* s2, Wyq32s* sd, int32_t len, int32_t shift) {
  accumulateRow<Cls::Neg>(s1, s2, sd, static_cast<size_t>(len), shift);
}
void ownsAddProduct_32s(const Wyq32s* s1, const Wyq32s* s2, Wyq32s* sd, int32_t len) {
  accumulateRow<Cls::Plain>(s1, s2, sd, static_cast<size_t>(len), 0);
}
// Takes the signed scale factor itself and picks the class at run time. The status is dropped, so
// a null pointer or a length below 1 leaves the accumulator untouched without any report.
void ownsAddProduct_32s_Sfs(const Wyq32s* s1, const Wyq32s* s2, Wyq32s* sd, int32_t len, int32_t sf) {
  accumulateScaled(s1, s2, sd, len, sf, k32sLimits);
}
// The arrays are passed as interleaved re, im reals, while the count stays in complex elements.
// The cmul qualifier selects the floating kernel rather than the integer template above.
void ownsAddProduct_32fc(const Wyq32fc* s1, const Wyq32fc* s2, Wyq32fc* sd, int32_t len) {
  cmul::accumulateRow(reinterpret_cast<const Wyq32f*>(s1), reinterpret_cast<const Wyq32f*>(s2),
                      reinterpret_cast<Wyq32f*>(sd), static_cast<size_t>(len));
}
void ownsAddProduct_64fc(const Wyq64fc* s1, const Wyq64fc* s2, Wyq64fc* sd, int32_t len) {
  cmul::accumulateRow(reinterpret_cast<const Wyq64f*>(s1), reinterpret_cast<const Wyq64f*>(s2),
                      reinterpret_cast<Wyq64f*>(sd), static_cast<size_t>(len));
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsAddProduct_16s_Sfs)(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* srcDst,
                                                     int32_t len, int32_t scaleFactor) {
  return accumulateScaled(src1, src2, srcDst, len, scaleFactor, k16sLimits);
}
WYQ_CHECK_SIGNATURE(wyqsAddProduct_16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsAddProduct_16s32s_Sfs)(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* srcDst,
                                                        int32_t len, int32_t scaleFactor) {
  return accumulateScaled(src1, src2, srcDst, len, scaleFactor, k16s32sLimits);
}
WYQ_CHECK_SIGNATURE(wyqsAddProduct_16s32s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsAddProduct_32s_Sfs)(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* srcDst,
                                                     int32_t len, int32_t scaleFactor) {
  return accumulateScaled(src1, src2, srcDst, len, scaleFactor, k32sLimits);
}
WYQ_CHECK_SIGNATURE(wyqsAddProduct_32s_Sfs);

// T is the real type suffix and C its complex partner; both are pasted into type and function
// names. The real forms run the loops above, the complex form calls the kernel of the same suffix.
// The constant arrives by value, so that form has only two pointers to check.
#define WYQ_ACCUMULATE_FLOAT(T, C)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqsAddProduct_##T)(const Wyq##T* src1, const Wyq##T* src2, Wyq##T* srcDst,  \
                                                   int32_t len) {                                           \
    if (!src1 || !src2 || !srcDst) return ErrNullPointer;                                                   \
    if (len < 1) return ErrSize;                                                                             \
    accumulateRealRow(src1, src2, srcDst, static_cast<size_t>(len));                                         \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsAddProduct_##T);                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsAddProductC_##T)(const Wyq##T* src, Wyq##T val, Wyq##T* srcDst, int32_t len) { \
    if (!src || !srcDst) return ErrNullPointer;                                                             \
    if (len < 1) return ErrSize;                                                                             \
    accumulateConstRow(src, val, srcDst, static_cast<size_t>(len));                                          \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsAddProductC_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsAddProduct_##C)(const Wyq##C* src1, const Wyq##C* src2, Wyq##C* srcDst,  \
                                                   int32_t len) {                                           \
    if (!src1 || !src2 || !srcDst) return ErrNullPointer;                                                   \
    if (len < 1) return ErrSize;                                                                             \
    ownsAddProduct_##C(src1, src2, srcDst, len);                                                             \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqsAddProduct_##C);

WYQ_ACCUMULATE_FLOAT(32f, 32fc)
WYQ_ACCUMULATE_FLOAT(64f, 64fc)
