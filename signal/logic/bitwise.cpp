// Bitwise AND, OR, XOR and NOT over 8u, 16u and 32u vectors: of two vectors, of a vector and a constant,
// out of place and in place. Every result is a pure function of the operands at the same index, so one
// row loop per operand form serves every operation and type; NOT is XOR with the all-ones constant.
//
// A destination equal to a source gives the in-place result. Shortcuts for a zero constant: AND zero-fills
// without reading the source, OR and XOR copy (out of place) or leave the vector alone (in place); they
// report the status of the copy and zero functions, which check the pointers and then the length.
#include <stdint.h>

#include "frame/export.h"
#include "signal/logic/bitwise.h"
#include "signal/elementwise.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {
struct OpAnd { template <class T> T operator()(T a, T b) const { return static_cast<T>(a & b); } };
struct OpOr  { template <class T> T operator()(T a, T b) const { return static_cast<T>(a | b); } };
struct OpXor { template <class T> T operator()(T a, T b) const { return static_cast<T>(a ^ b); } };
}  // namespace

template <class Op, class T>
inline void logicVec(const T* a, const T* b, T* dst, int32_t len) { zipRow(a, b, dst, len, Op()); }
template <class Op, class T>
inline void logicConst(const T* src, T val, T* dst, int32_t len) {
  mapRow(src, dst, len, [val](T x) { return Op()(x, val); });
}

// The kernels of every operation, type and form; called with valid pointers, len >= 1 and (constant
// forms) a non-zero constant.
#define WYQ_LOGIC_KERNELS(Name, Op, T)                                                                        \
  void ownps_##Name##_##T(const Wyq##T* a, const Wyq##T* b, Wyq##T* d, int32_t n) { logicVec<Op>(a, b, d, n); } \
  void ownps_##Name##_##T##_I(const Wyq##T* s, Wyq##T* sd, int32_t n) { logicVec<Op>(sd, s, sd, n); }         \
  void ownps_##Name##C_##T(const Wyq##T* s, Wyq##T v, Wyq##T* d, int32_t n) { logicConst<Op>(s, v, d, n); }   \
  void ownps_##Name##C_##T##_I(Wyq##T v, Wyq##T* sd, int32_t n) { logicConst<Op>(sd, v, sd, n); }
#define WYQ_LOGIC_KERNELS_ALL(Name, Op) \
  WYQ_LOGIC_KERNELS(Name, Op, 8u) WYQ_LOGIC_KERNELS(Name, Op, 16u) WYQ_LOGIC_KERNELS(Name, Op, 32u)
WYQ_LOGIC_KERNELS_ALL(And, OpAnd)
WYQ_LOGIC_KERNELS_ALL(Or, OpOr)
WYQ_LOGIC_KERNELS_ALL(Xor, OpXor)

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

// Two-vector entries of one operation and type.
#define WYQ_LOGIC_VEC_ENTRIES(Name, T)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqs##Name##_##T)(const Wyq##T* pSrc1, const Wyq##T* pSrc2, Wyq##T* pDst,  \
                                                int len) {                                                \
    if (!pSrc1 || !pSrc2 || !pDst) return ErrNullPointer;                                                 \
    if (len < 1) return ErrSize;                                                                          \
    k::ownps_##Name##_##T(pSrc1, pSrc2, pDst, len);                                                       \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqs##Name##_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqs##Name##_##T##_I)(const Wyq##T* pSrc, Wyq##T* pSrcDst, int len) {      \
    if (!pSrc || !pSrcDst) return ErrNullPointer;                                                         \
    if (len < 1) return ErrSize;                                                                          \
    k::ownps_##Name##_##T##_I(pSrc, pSrcDst, len);                                                        \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqs##Name##_##T##_I)

#define WYQ_LOGIC_ANDC_ENTRIES(T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsAndC_##T)(const Wyq##T* pSrc, Wyq##T val, Wyq##T* pDst, int len) {     \
    if (val == 0) return pSrc ? k::logicShortcutZero(pDst, len) : ErrNullPointer;                         \
    if (!pSrc || !pDst) return ErrNullPointer;                                                            \
    if (len < 1) return ErrSize;                                                                          \
    k::ownps_AndC_##T(pSrc, val, pDst, len);                                                              \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsAndC_##T);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsAndC_##T##_I)(Wyq##T val, Wyq##T* pSrcDst, int len) {                  \
    if (val == 0) return k::logicShortcutZero(pSrcDst, len);                                              \
    if (!pSrcDst) return ErrNullPointer;                                                                  \
    if (len < 1) return ErrSize;                                                                          \
    k::ownps_AndC_##T##_I(val, pSrcDst, len);                                                             \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsAndC_##T##_I)

// OR and XOR with a constant: zero copies (out of place) or changes nothing (in place, after the checks).
#define WYQ_LOGIC_ORC_ENTRIES(Name, T)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqs##Name##C_##T)(const Wyq##T* pSrc, Wyq##T val, Wyq##T* pDst, int len) {\
    if (val == 0) return k::logicShortcutCopy(pSrc, pDst, len);                                           \
    if (!pSrc || !pDst) return ErrNullPointer;                                                            \
    if (len < 1) return ErrSize;                                                                          \
    k::ownps_##Name##C_##T(pSrc, val, pDst, len);                                                         \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqs##Name##C_##T);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqs##Name##C_##T##_I)(Wyq##T val, Wyq##T* pSrcDst, int len) {             \
    if (!pSrcDst) return ErrNullPointer;                                                                  \
    if (len < 1) return ErrSize;                                                                          \
    if (val != 0) k::ownps_##Name##C_##T##_I(val, pSrcDst, len);                                          \
    return StatusOk;                                                                                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqs##Name##C_##T##_I)

#define WYQ_LOGIC_NOT_ENTRIES(T)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqsNot_##T)(const Wyq##T* pSrc, Wyq##T* pDst, int len) {                  \
    return WYQ_FN(wyqsXorC_##T)(pSrc, static_cast<Wyq##T>(~Wyq##T(0)), pDst, len);                       \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsNot_##T);                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsNot_##T##_I)(Wyq##T* pSrcDst, int len) {                               \
    return WYQ_FN(wyqsXorC_##T##_I)(static_cast<Wyq##T>(~Wyq##T(0)), pSrcDst, len);                      \
  }                                                                                                       \
  WYQ_CHECK_SIGNATURE(wyqsNot_##T##_I)

#define WYQ_LOGIC_ENTRIES(T)              \
  WYQ_LOGIC_VEC_ENTRIES(And, T);          \
  WYQ_LOGIC_VEC_ENTRIES(Or, T);           \
  WYQ_LOGIC_VEC_ENTRIES(Xor, T);          \
  WYQ_LOGIC_ANDC_ENTRIES(T);              \
  WYQ_LOGIC_ORC_ENTRIES(Or, T);           \
  WYQ_LOGIC_ORC_ENTRIES(Xor, T);          \
  WYQ_LOGIC_NOT_ENTRIES(T)

WYQ_LOGIC_ENTRIES(8u);
WYQ_LOGIC_ENTRIES(16u);
WYQ_LOGIC_ENTRIES(32u);
