// Thresholds to a level, real data: LT raises every element below the level to it, GT lowers every element
// above it, GTAbs clamps to [-level, level], LTAbs raises magnitudes below the level to it with the sign
// kept. One rule per form (signal/threshold/threshold.h), one row for every type.
#include "signal/arith/arith_rows.h"
#include "signal/threshold/threshold.h"
#include "wyq/wyqsignal.h"

// Stamps out the exported threshold entry points from macros; each forwards to a checked body that
// validates its arguments and then runs one rule over the row. An _I entry passes its buffer as
// both source and destination, so the in-place and two-buffer forms share that body. The one split
// is the 32s greater-than form, where equal pointers lead to a loop that avoids needless stores.
// The ownwyqs functions reach the same rows with no checks at all, so their callers must already
// hold valid pointers and a non-negative length.
WYQ_NS_BEGIN

namespace {

// GT is a template argument, so the direction is settled at compile time and each row applies a
// single rule. Callers with a run-time direction branch once, before the row starts.
template <class T, bool GT>
inline void levelRow(T level, const T* src, T* dst, int32_t len) {
  // The cast to size_t turns a negative len into a huge count, so len has to be validated before
  // this point.
  unaryRow(src, dst, static_cast<size_t>(len), thr::ToLevel<T, GT>{level});
}

// The greater-than row in place: a block of registers is stored only when one of its elements exceeds the
// level, so memory already within the level is never written (a caller may hand in read-only pages).
template <class T>
inline void lowerInPlace(T* p, size_t len, T level) {
  using V = RegOf<T>;
  constexpr size_t n = simd::Lanes<V>::kN;
  const V l = simd::splat<V>(level);
  size_t i = 0;
  // Two registers per step. With n = 4 and len = 11 one block covers elements 0 to 7 and the
  // scalar loop takes 8 to 10. Adding to i, rather than subtracting 2 * n from len, keeps the
  // unsigned test right when len is shorter than a block.
  for (; i + 2 * n <= len; i += 2 * n) {
    const V a = simd::load<V>(p + i), b = simd::load<V>(p + i + n);
    const auto over = (a > l) | (b > l);
    // One hit in either register stores both, so neighbours already within the level are rewritten
    // with their own values: at level 10, 7 12 10 becomes 7 10 10.
    if (simd::byteSignBits(over) != 0) {
      simd::store(p + i, pick(a < l, a, l));
      simd::store(p + i + n, pick(b < l, b, l));
    }
  }
  // The tail also stores per element only on a hit, which extends the no-write rule to the last
  // elements and to rows shorter than a block.
  for (; i < len; ++i)
    if (p[i] > level) p[i] = level;
}

template <class T>
inline StatusCode relation(const T* src, T* dst, int32_t len, T level, CmpOp relOp) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // Rejecting other operators here lets the plain else below stand for CmpLT. The test comes last,
  // so a null pointer or bad length is reported ahead of a bad operator.
  if (relOp != CmpLT && relOp != CmpGT) return ErrBadArgument;
  if (relOp == CmpGT) levelRow<T, true>(level, src, dst, len);
  else levelRow<T, false>(level, src, dst, len);
  return StatusOk;
}

template <class T, bool GT>
inline StatusCode oneSided(const T* src, T* dst, int32_t len, T level) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // Pointer equality decides, not the entry point: a two-buffer call given the same pointer twice
  // also takes the store-avoiding loop. Other types, and LT for 32s, use the ordinary row even in
  // place.
  if constexpr (GT && std::is_same_v<T, Wyq32s>) {
    if (src == dst) {
      ownwyqsThreshold_GT_32s_I(dst, len, level);
      return StatusOk;
    }
  }
  levelRow<T, GT>(level, src, dst, len);
  return StatusOk;
}

// GTAbs and LTAbs: a negative level is refused (the comparison 0 > level: -0 and NaN pass). LTAbs with
// an integer level 0 changes nothing and copies.
template <template <class> class Rule, class T>
inline StatusCode magnitude(const T* src, T* dst, int32_t len, T level) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (T(0) > level) return ErrThresholdNegative;
  // With level 0 the larger of |x| and 0 is |x|, and restoring the sign gives x back, so a copy is
  // the whole result. Floating types still go through the rule at level 0.
  if constexpr (std::is_same_v<Rule<T>, thr::LTAbs<T>> && std::is_integral_v<T>) {
    if (level == 0) return copyOf(src, dst, static_cast<uint64_t>(len));
  }
  unaryRow(src, dst, static_cast<size_t>(len), Rule<T>{level});
  return StatusOk;
}

}  // namespace

// Any nonzero isGT selects greater-than.
void ownwyqsThresh_16s(Wyq16s level, const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t isGT) {
  if (isGT != 0) levelRow<Wyq16s, true>(level, src, dst, len);
  else levelRow<Wyq16s, false>(level, src, dst, len);
}
// Only the value 1 selects greater-than here: isGT = 2 runs the less-than row, whereas the 16s and
// 64f forms take it as greater-than.
void ownwyqsThresh_32f(Wyq32f level, const Wyq32f* src, Wyq32f* dst, int32_t len, int32_t isGT) {
  if (isGT == 1) levelRow<Wyq32f, true>(level, src, dst, len);
  else levelRow<Wyq32f, false>(level, src, dst, len);
}
void ownwyqsThresh_64f(Wyq64f level, const Wyq64f* src, Wyq64f* dst, int32_t len, int32_t isGT) {
  if (isGT != 0) levelRow<Wyq64f, true>(level, src, dst, len);
  else levelRow<Wyq64f, false>(level, src, dst, len);
}
void ownwyqsThreshold_LT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level) {
  levelRow<Wyq32s, false>(level, src, dst, len);
}
void ownwyqsThreshold_GT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level) {
  levelRow<Wyq32s, true>(level, src, dst, len);
}
// Works without a source pointer because untouched elements simply stay where they are; len = 0
// writes nothing.
void ownwyqsThreshold_GT_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level) {
  lowerInPlace(srcDst, static_cast<size_t>(len), level);
}
void ownwyqsThreshold_LT_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level) {
  levelRow<Wyq32f, false>(level, src, dst, len);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_THR_REL(t, T)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##t)(const T* src, T* dst, int32_t len, T level, CmpOp relOp) { \
    return relation(src, dst, len, level, relOp);                                                     \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##t);                                                             \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##t##_I)(T* srcDst, int32_t len, T level, CmpOp relOp) { \
    return relation(static_cast<const T*>(srcDst), srcDst, len, level, relOp);                        \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##t##_I);

// op only forms the exported name while gt picks the row, so the two must agree in each use: LT
// with false, GT with true.
#define WYQ_THR_SIDED(op, gt, t, T)                                                                   \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t)(const T* src, T* dst, int32_t len, T level) { \
    return oneSided<T, gt>(src, dst, len, level);                                                     \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t);                                                      \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t##_I)(T* srcDst, int32_t len, T level) {       \
    return oneSided<T, gt>(static_cast<const T*>(srcDst), srcDst, len, level);                        \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t##_I);

// Here op is both part of the name and the rule looked up in thr, so a new form needs a rule
// template of exactly that name.
#define WYQ_THR_MAG(op, t, T)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t)(const T* src, T* dst, int32_t len, T level) { \
    return magnitude<thr::op>(src, dst, len, level);                                                  \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t);                                                      \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t##_I)(T* srcDst, int32_t len, T level) {       \
    return magnitude<thr::op>(static_cast<const T*>(srcDst), srcDst, len, level);                     \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t##_I);

// The run-time operator form is not instantiated for 32s.
WYQ_THR_REL(16s, Wyq16s)
WYQ_THR_REL(32f, Wyq32f)
WYQ_THR_REL(64f, Wyq64f)
WYQ_THR_SIDED(LT, false, 16s, Wyq16s)
WYQ_THR_SIDED(LT, false, 32s, Wyq32s)
WYQ_THR_SIDED(LT, false, 32f, Wyq32f)
WYQ_THR_SIDED(LT, false, 64f, Wyq64f)
WYQ_THR_SIDED(GT, true, 16s, Wyq16s)
WYQ_THR_SIDED(GT, true, 32s, Wyq32s)
WYQ_THR_SIDED(GT, true, 32f, Wyq32f)
WYQ_THR_SIDED(GT, true, 64f, Wyq64f)
WYQ_THR_MAG(GTAbs, 16s, Wyq16s)
WYQ_THR_MAG(GTAbs, 32s, Wyq32s)
WYQ_THR_MAG(GTAbs, 32f, Wyq32f)
WYQ_THR_MAG(GTAbs, 64f, Wyq64f)
WYQ_THR_MAG(LTAbs, 16s, Wyq16s)
WYQ_THR_MAG(LTAbs, 32s, Wyq32s)
WYQ_THR_MAG(LTAbs, 32f, Wyq32f)
WYQ_THR_MAG(LTAbs, 64f, Wyq64f)
