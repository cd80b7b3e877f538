// Floating-point addition, subtraction and reverse subtraction: one IEEE operation per element (per
// component for complex types) in the caller's floating-point environment, which nothing here reads or
// changes. Complex vectors are added part by part, so their vector forms run the real rows over 2 len
// parts; complex constants alternate re and im over the parts.
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

// Runs floating-point sums and differences through two row loops: rowF for two vectors and rowFC
// for a vector and a constant. The exported entries, stamped out by the macros below, go through a
// form function that checks the arguments, views complex data as twice as many real parts and
// calls a row. The owns kernels call the rows directly, with no checks. The op fixes the
// direction: OpSub gives second minus first, OpSubC first minus second.
WYQ_NS_BEGIN

namespace {

// A destination equal to a source is exact (every element is read before its own position is written);
// other overlaps are not supported, so iterations carry no dependence.
template <class Op, class T>
inline void rowF(const T* a, const T* b, T* d, size_t n) {
#pragma GCC ivdep
#pragma GCC unroll 2
  // ivdep lets the compiler vectorize without overlap checks. With d == a each iteration touches
  // only its own position, but with d == a + 1 a store would feed the next load, and the result
  // would depend on the vector width.
  for (size_t i = 0; i < n; ++i) d[i] = Op::template f<T>(a[i], b[i]);
}

// Complex constants (Pair) alternate c0 (re) and c1 (im) over an even count of parts.
template <class Op, bool Pair, class T>
inline void rowFC(const T* a, T c0, T c1, T* d, size_t n) {
  // The real form uses c0 alone; its callers pass the same value for c1.
  if constexpr (!Pair) {
#pragma GCC ivdep
    for (size_t i = 0; i < n; ++i) d[i] = Op::template f<T>(a[i], c0);
  } else {
#pragma GCC ivdep
    // n must be even, because each step also reads a[i + 1] and writes d[i + 1]; the callers
    // guarantee it by passing 2 * len.
    for (size_t i = 0; i < n; i += 2) {
      // Parts {1, 2, 3, 4} with the constant (10, 20) under OpSub give {9, 18, 7, 16}.
      const T r0 = Op::template f<T>(a[i], c0), r1 = Op::template f<T>(a[i + 1], c1);
      d[i] = r0;
      d[i + 1] = r1;
    }
  }
}

// Pointers are tested before the length, so a null pointer with len = 0 reports ErrNullPointer,
// while complexVectorForm reports ErrSize for the same call.
template <class Op, class T>
inline StatusCode vectorForm(const T* a, const T* b, T* d, int32_t len) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  rowF<Op>(a, b, d, static_cast<size_t>(len));
  return StatusOk;
}

// Complex vectors: the length is tested first, then the pointers; the part count is formed at the address
// width, so every valid len is accepted.
template <class Op, class T, class C>
inline StatusCode complexVectorForm(const C* a, const C* b, C* d, int32_t len) {
  // Keep this order: it decides which status a caller sees when both arguments are bad.
  if (len < 1) return ErrSize;
  if (!a || !b || !d) return ErrNullPointer;
  // The casts rely on C being two adjacent T values, re then im. The cast to size_t comes before
  // the doubling because len = 2^30 already gives 2^31 parts, which int32_t cannot hold.
  rowF<Op>(reinterpret_cast<const T*>(a), reinterpret_cast<const T*>(b), reinterpret_cast<T*>(d),
           2 * static_cast<size_t>(len));
  return StatusOk;
}

// Real constants: AddC and SubC with a constant comparing equal to 0 (either sign, not NaN) copy the bits
// (in place: write nothing), so -0.0 and signalling NaNs survive; SubCRev always computes.
template <class Op, class T>
inline StatusCode constantFormF(const T* a, T v, T* d, int32_t len) {
  if (!a || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // Under round to nearest, -0.0 + 0.0 is +0.0, so computing would lose the sign that the copy
  // keeps. OpSub is excluded because 0 - x negates: an element of 3 must become -3, not stay 3.
  if (!std::is_same_v<Op, OpSub> && v == 0) return copyOf(a, d, static_cast<uint64_t>(len));
  rowFC<Op, false>(a, v, v, d, static_cast<size_t>(len));
  return StatusOk;
}

// Has no shortcut for a zero constant, unlike constantFormF: each part is computed, so under round
// to nearest a -0.0 part plus 0.0 becomes +0.0. The pointers are tested first here, unlike in
// complexVectorForm.
template <class Op, class T, class C>
inline StatusCode complexConstantForm(const C* a, C v, C* d, int32_t len) {
  if (!a || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // v is held by value, so writing d in place cannot change the constant during the row.
  rowFC<Op, true>(reinterpret_cast<const T*>(a), v.re, v.im, reinterpret_cast<T*>(d), 2 * static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

// len converts to size_t without a check, so a negative value would become a huge count; callers
// must pass len >= 1.
void ownsAdd_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) { rowF<OpAdd>(s1, s2, d, len); }
void ownsSub_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) { rowF<OpSub>(s1, s2, d, len); }
// A zero constant is still added here, so results can differ from wyqsAddC_32f in the sign of
// zero: under round to nearest a -0.0 element becomes +0.0 here and stays -0.0 there.
void ownsAddC_32f(const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t len) { rowFC<OpAdd, false>(s, v, v, d, len); }
void ownsSubC_32f(const Wyq32f* s, Wyq32f v, Wyq32f* d, int32_t len) { rowFC<OpSubC, false>(s, v, v, d, len); }

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// T is deduced from the pointers, so only the op is named in the call.
#define WYQ_FLOAT_VV(name, Op, T)                                                             \
  extern "C" StatusCode WYQ_FN(name)(const T* src1, const T* src2, T* dst, int32_t len) {     \
    return vectorForm<Op>(src1, src2, dst, len);                                              \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
// srcDst is both second operand and destination, so a Sub entry stores srcDst - src.
#define WYQ_FLOAT_VVI(name, Op, T)                                                            \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T* srcDst, int32_t len) {                  \
    return vectorForm<Op>(src, static_cast<const T*>(srcDst), srcDst, len);                   \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
// T must be given explicitly: it appears in no parameter of complexVectorForm, so it cannot be
// deduced from C. It has to be the type of C's parts, or the casts there would misread the data.
#define WYQ_CPLXF_VV(name, Op, C, T)                                                          \
  extern "C" StatusCode WYQ_FN(name)(const C* src1, const C* src2, C* dst, int32_t len) {     \
    return complexVectorForm<Op, T>(src1, src2, dst, len);                                    \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_CPLXF_VVI(name, Op, C, T)                                                         \
  extern "C" StatusCode WYQ_FN(name)(const C* src, C* srcDst, int32_t len) {                  \
    return complexVectorForm<Op, T>(src, static_cast<const C*>(srcDst), srcDst, len);         \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
// The constant is always the second operand, so the op alone separates SubC from SubCRev.
#define WYQ_FLOAT_VC(name, Op, T)                                                             \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T val, T* dst, int32_t len) {              \
    return constantFormF<Op>(src, val, dst, len);                                             \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
// Source and destination are the same pointer here, which is the case where a zero constant in
// AddC or SubC writes nothing.
#define WYQ_FLOAT_VCI(name, Op, T)                                                            \
  extern "C" StatusCode WYQ_FN(name)(T val, T* srcDst, int32_t len) {                         \
    return constantFormF<Op>(static_cast<const T*>(srcDst), val, srcDst, len);                \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_CPLXF_VC(name, Op, C, T)                                                          \
  extern "C" StatusCode WYQ_FN(name)(const C* src, C val, C* dst, int32_t len) {              \
    return complexConstantForm<Op, T>(src, val, dst, len);                                    \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);
// Takes the constant first, as the real in-place form does, but passes it second to the shared
// function.
#define WYQ_CPLXF_VCI(name, Op, C, T)                                                         \
  extern "C" StatusCode WYQ_FN(name)(C val, C* srcDst, int32_t len) {                         \
    return complexConstantForm<Op, T>(static_cast<const C*>(srcDst), val, srcDst, len);       \
  }                                                                                           \
  WYQ_CHECK_SIGNATURE(name);

// In the lists below the op must match the name: with src = 5 and val = 3, SubC (OpSubC) gives 2
// and SubCRev (OpSub) gives -2. Complex rows also pair each type with its part type, Wyq32fc with
// Wyq32f and Wyq64fc with Wyq64f.
WYQ_FLOAT_VV(wyqsAdd_32f, OpAdd, Wyq32f)
WYQ_FLOAT_VV(wyqsSub_32f, OpSub, Wyq32f)
WYQ_FLOAT_VVI(wyqsAdd_32f_I, OpAdd, Wyq32f)
WYQ_FLOAT_VVI(wyqsSub_32f_I, OpSub, Wyq32f)
WYQ_FLOAT_VV(wyqsAdd_64f, OpAdd, Wyq64f)
WYQ_FLOAT_VV(wyqsSub_64f, OpSub, Wyq64f)
WYQ_FLOAT_VVI(wyqsAdd_64f_I, OpAdd, Wyq64f)
WYQ_FLOAT_VVI(wyqsSub_64f_I, OpSub, Wyq64f)
WYQ_CPLXF_VV(wyqsAdd_32fc, OpAdd, Wyq32fc, Wyq32f)
WYQ_CPLXF_VV(wyqsSub_32fc, OpSub, Wyq32fc, Wyq32f)
WYQ_CPLXF_VVI(wyqsAdd_32fc_I, OpAdd, Wyq32fc, Wyq32f)
WYQ_CPLXF_VVI(wyqsSub_32fc_I, OpSub, Wyq32fc, Wyq32f)
WYQ_CPLXF_VV(wyqsAdd_64fc, OpAdd, Wyq64fc, Wyq64f)
WYQ_CPLXF_VV(wyqsSub_64fc, OpSub, Wyq64fc, Wyq64f)
WYQ_CPLXF_VVI(wyqsAdd_64fc_I, OpAdd, Wyq64fc, Wyq64f)
WYQ_CPLXF_VVI(wyqsSub_64fc_I, OpSub, Wyq64fc, Wyq64f)

WYQ_FLOAT_VC(wyqsAddC_32f, OpAdd, Wyq32f)
WYQ_FLOAT_VC(wyqsSubC_32f, OpSubC, Wyq32f)
WYQ_FLOAT_VC(wyqsSubCRev_32f, OpSub, Wyq32f)
WYQ_FLOAT_VCI(wyqsAddC_32f_I, OpAdd, Wyq32f)
WYQ_FLOAT_VCI(wyqsSubC_32f_I, OpSubC, Wyq32f)
WYQ_FLOAT_VCI(wyqsSubCRev_32f_I, OpSub, Wyq32f)
WYQ_FLOAT_VC(wyqsAddC_64f, OpAdd, Wyq64f)
WYQ_FLOAT_VC(wyqsSubC_64f, OpSubC, Wyq64f)
WYQ_FLOAT_VC(wyqsSubCRev_64f, OpSub, Wyq64f)
WYQ_FLOAT_VCI(wyqsAddC_64f_I, OpAdd, Wyq64f)
WYQ_FLOAT_VCI(wyqsSubC_64f_I, OpSubC, Wyq64f)
WYQ_FLOAT_VCI(wyqsSubCRev_64f_I, OpSub, Wyq64f)
WYQ_CPLXF_VC(wyqsAddC_32fc, OpAdd, Wyq32fc, Wyq32f)
WYQ_CPLXF_VC(wyqsSubC_32fc, OpSubC, Wyq32fc, Wyq32f)
WYQ_CPLXF_VC(wyqsSubCRev_32fc, OpSub, Wyq32fc, Wyq32f)
WYQ_CPLXF_VCI(wyqsAddC_32fc_I, OpAdd, Wyq32fc, Wyq32f)
WYQ_CPLXF_VCI(wyqsSubC_32fc_I, OpSubC, Wyq32fc, Wyq32f)
WYQ_CPLXF_VCI(wyqsSubCRev_32fc_I, OpSub, Wyq32fc, Wyq32f)
WYQ_CPLXF_VC(wyqsAddC_64fc, OpAdd, Wyq64fc, Wyq64f)
WYQ_CPLXF_VC(wyqsSubC_64fc, OpSubC, Wyq64fc, Wyq64f)
WYQ_CPLXF_VC(wyqsSubCRev_64fc, OpSub, Wyq64fc, Wyq64f)
WYQ_CPLXF_VCI(wyqsAddC_64fc_I, OpAdd, Wyq64fc, Wyq64f)
WYQ_CPLXF_VCI(wyqsSubC_64fc_I, OpSubC, Wyq64fc, Wyq64f)
WYQ_CPLXF_VCI(wyqsSubCRev_64fc_I, OpSub, Wyq64fc, Wyq64f)
