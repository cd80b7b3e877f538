// Row kernels of integer addition, subtraction and multiplication with a scale factor, for the image
// library's per-row arithmetic (and the signal entries that share them).
//
// Kernels check nothing: pointers are valid, len >= 1, and the scale argument is inside the kernel's class.
// A destination equal to a source gives the in-place result; other overlaps are not supported. Every
// element is sat(RNE(e * 2^-sf)) of its exact result e (see signal/arith/arith_rows.h for the classes).
//
// Names: owns<Op>_<type>[_I][class]. _I kernels work in place: (src, srcDst, len) for two vectors,
// (val, srcDst, len) for a constant. The class suffix is none (sf = 0), _1Sfs (sf = 1), _PosSfs (takes sf,
// 2 to H), _NegSfs (takes n = -sf, 1 to L) or _Bound (sf < -L). Constants arrive in a 32-bit argument of
// which the low 8 or 16 bits count (16s: read as signed).
//
//   8u  Add, AddC: H 9, L 7; Sub, SubC: H 8, L 7. ownsAddC_8u_Bound and ownsAddC_8u_I_Bound take no
//       constant: 255 for a non-zero element, 0 for zero (the bound of a zero constant, and of any
//       product with a non-zero constant).
//   16s Add, Sub, AddC, SubC: H 16, L 15.
//   16u ownps_<Op>_16u_Sfs / _ISfs take the scale factor itself and choose the class inside: any sf below
//       the entry's zero limit (18 for Add and AddC, 17 for Sub, SubC and SubCRev).
//   Mul 8u: H 16, L 7; 16s: H 30, L 15. ownsMulC_16s_PosSfs takes sf from 1 to 30.
//   ownps_Mul_16u_Sfs, ownps_MulC_16u_Sfs, ownps_MulC_16u_ISfs: any sf up to 16.
#ifndef WYQ_SIGNAL_ARITH_H
#define WYQ_SIGNAL_ARITH_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

// Kernel lists: X(shape, name, class, op, type). Shapes: VV (src1, src2, dst, len), VVI (src, srcDst, len),
// VC (src, val, dst, len), VCI (val, srcDst, len), VCB (src, dst, len), VCBI (srcDst, len); a P after the
// shape adds the int32 scale argument.
#define WYQ_ARITH_VV_FAMILY(X, op, t, Op)                                                  \
  X(VV, owns##op##_##t, Plain, Op, Wyq##t)                                                  \
  X(VVI, owns##op##_##t##_I, Plain, Op, Wyq##t)                                             \
  X(VV, owns##op##_##t##_1Sfs, One, Op, Wyq##t)                                             \
  X(VVI, owns##op##_##t##_I_1Sfs, One, Op, Wyq##t)                                          \
  X(VVP, owns##op##_##t##_PosSfs, Pos, Op, Wyq##t)                                          \
  X(VVIP, owns##op##_##t##_I_PosSfs, Pos, Op, Wyq##t)                                       \
  X(VVP, owns##op##_##t##_NegSfs, Neg, Op, Wyq##t)                                          \
  X(VVIP, owns##op##_##t##_I_NegSfs, Neg, Op, Wyq##t)                                       \
  X(VV, owns##op##_##t##_Bound, Bound, Op, Wyq##t)                                          \
  X(VVI, owns##op##_##t##_I_Bound, Bound, Op, Wyq##t)

// B is VC for a bound kernel that takes the constant, VCB for one that does not.
#define WYQ_ARITH_VC_FAMILY(X, op, t, Op, B)                                               \
  X(VC, owns##op##_##t, Plain, Op, Wyq##t)                                                  \
  X(VCI, owns##op##_##t##_I, Plain, Op, Wyq##t)                                             \
  X(VC, owns##op##_##t##_1Sfs, One, Op, Wyq##t)                                             \
  X(VCI, owns##op##_##t##_I_1Sfs, One, Op, Wyq##t)                                          \
  X(VCP, owns##op##_##t##_PosSfs, Pos, Op, Wyq##t)                                          \
  X(VCIP, owns##op##_##t##_I_PosSfs, Pos, Op, Wyq##t)                                       \
  X(VCP, owns##op##_##t##_NegSfs, Neg, Op, Wyq##t)                                          \
  X(VCIP, owns##op##_##t##_I_NegSfs, Neg, Op, Wyq##t)                                       \
  X(B, owns##op##_##t##_Bound, Bound, Op, Wyq##t)                                           \
  X(B##I, owns##op##_##t##_I_Bound, Bound, Op, Wyq##t)

#define WYQ_ARITH_ADDSUB_KERNELS(X)                 \
  WYQ_ARITH_VV_FAMILY(X, Add, 8u, OpAdd)            \
  WYQ_ARITH_VV_FAMILY(X, Sub, 8u, OpSub)            \
  WYQ_ARITH_VC_FAMILY(X, AddC, 8u, OpAdd, VCB)      \
  WYQ_ARITH_VC_FAMILY(X, SubC, 8u, OpSubC, VC)      \
  WYQ_ARITH_VV_FAMILY(X, Add, 16s, OpAdd)           \
  WYQ_ARITH_VV_FAMILY(X, Sub, 16s, OpSub)           \
  WYQ_ARITH_VC_FAMILY(X, AddC, 16s, OpAdd, VC)      \
  WYQ_ARITH_VC_FAMILY(X, SubC, 16s, OpSubC, VC)

#define WYQ_ARITH_MUL_KERNELS(X)                           \
  X(VV, ownsMul_8u, Plain, OpMul, Wyq8u)                   \
  X(VV, ownsMul_8u_1Sfs, One, OpMul, Wyq8u)                \
  X(VVP, ownsMul_8u_PosSfs, Pos, OpMul, Wyq8u)             \
  X(VVP, ownsMul_8u_NegSfs, Neg, OpMul, Wyq8u)             \
  X(VV, ownsMul_8u_Bound, Bound, OpMul, Wyq8u)             \
  X(VV, ownsMul_16s, Plain, OpMul, Wyq16s)                 \
  X(VV, ownsMul_16s_1Sfs, One, OpMul, Wyq16s)              \
  X(VVP, ownsMul_16s_PosSfs, Pos, OpMul, Wyq16s)           \
  X(VVP, ownsMul_16s_NegSfs, Neg, OpMul, Wyq16s)           \
  X(VV, ownsMul_16s_Bound, Bound, OpMul, Wyq16s)           \
  X(VC, ownsMulC_8u, Plain, OpMul, Wyq8u)                  \
  X(VCI, ownsMulC_8u_I, Plain, OpMul, Wyq8u)               \
  X(VC, ownsMulC_8u_1Sfs, One, OpMul, Wyq8u)               \
  X(VCI, ownsMulC_8u_I_1Sfs, One, OpMul, Wyq8u)            \
  X(VCP, ownsMulC_8u_PosSfs, Pos, OpMul, Wyq8u)            \
  X(VCIP, ownsMulC_8u_I_PosSfs, Pos, OpMul, Wyq8u)         \
  X(VCP, ownsMulC_8u_NegSfs, Neg, OpMul, Wyq8u)            \
  X(VCIP, ownsMulC_8u_I_NegSfs, Neg, OpMul, Wyq8u)         \
  X(VC, ownsMulC_16s, Plain, OpMul, Wyq16s)                \
  X(VC, ownsMulC_16s_1Sfs, One, OpMul, Wyq16s)             \
  X(VCP, ownsMulC_16s_PosSfs, Pos, OpMul, Wyq16s)          \
  X(VCP, ownsMulC_16s_NegSfs, Neg, OpMul, Wyq16s)          \
  X(VC, ownsMulC_16s_Bound, Bound, OpMul, Wyq16s)

#define WYQ_ARITH_DECL_VV(name, T) void name(const T* src1, const T* src2, T* dst, int32_t len);
#define WYQ_ARITH_DECL_VVP(name, T) void name(const T* src1, const T* src2, T* dst, int32_t len, int32_t p);
#define WYQ_ARITH_DECL_VVI(name, T) void name(const T* src, T* srcDst, int32_t len);
#define WYQ_ARITH_DECL_VVIP(name, T) void name(const T* src, T* srcDst, int32_t len, int32_t p);
#define WYQ_ARITH_DECL_VC(name, T) void name(const T* src, int32_t val, T* dst, int32_t len);
#define WYQ_ARITH_DECL_VCP(name, T) void name(const T* src, int32_t val, T* dst, int32_t len, int32_t p);
#define WYQ_ARITH_DECL_VCI(name, T) void name(int32_t val, T* srcDst, int32_t len);
#define WYQ_ARITH_DECL_VCIP(name, T) void name(int32_t val, T* srcDst, int32_t len, int32_t p);
#define WYQ_ARITH_DECL_VCB(name, T) void name(const T* src, T* dst, int32_t len);
#define WYQ_ARITH_DECL_VCBI(name, T) void name(T* srcDst, int32_t len);
#define WYQ_ARITH_DECL(shape, name, cls, op, T) WYQ_ARITH_DECL_##shape(name, T)

WYQ_NS_BEGIN

WYQ_ARITH_ADDSUB_KERNELS(WYQ_ARITH_DECL)
WYQ_ARITH_MUL_KERNELS(WYQ_ARITH_DECL)

// Unsigned 16-bit kernels that choose the class from the scale factor themselves.
void ownps_Add_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_Add_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
void ownps_Sub_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_Sub_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
void ownps_AddC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_AddC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
void ownps_SubC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_SubC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
void ownps_SubCRev_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_SubCRev_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
void ownps_Mul_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_MulC_16u_Sfs(const Wyq16u* src, int32_t val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
void ownps_MulC_16u_ISfs(int32_t val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);

// Single-precision rows: one IEEE operation per element in the caller's environment, with no special
// constant (a -0.0 element plus 0.0 is +0.0). Sub stores src2 - src1, SubC src - val; in place the
// destination is the second source (or the source).
void ownsAdd_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
void ownsSub_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
void ownsAddC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
void ownsSubC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);

WYQ_NS_END

#endif
