// Row kernels of floating, complex, complex-integer and 32-bit multiplication, accumulated products,
// products of packed real spectra and the integer-result multiplications by a floating constant. The
// image library runs ownsMul_32f and the complex kernels once per row; the correlations call
// ownsMulPackConj_32f / _64f directly.
//
// Kernels check nothing: pointers are valid, len >= 1, and a scale argument lies inside the kernel's class.
// A destination equal to a source gives the in-place result; other overlaps are not supported (the
// accumulating kernels excepted: there any overlap of the accumulator with a source gives the
// element-by-element result). Complex counts are in complex elements.
//
// Floating results: every product is rounded to the element precision, then each complex part is one
// rounded sum or difference of two products. The AVX2 builds form the complex product of ownsMul_32fc,
// ownsMul_64fc and their in-place twins with a fused multiply-add: a.re*b.re and a.im*b.re enter the
// difference and the sum unrounded (a is the first source, or src; b the second, or srcDst). No other
// kernel fuses.
//
// Integer results: sat(RNE(e * 2^-sf)) of the exact result e in every class, for every element.
#ifndef WYQ_SIGNAL_MUL_H
#define WYQ_SIGNAL_MUL_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

// Complex 16-bit kernel lists: X(shape, name, class, ovf). Shapes as in signal/arith/arith.h: VV (src1, src2,
// dst, len), VVI (src, srcDst, len), VC (src, val, dst, len), VCI (val, srcDst, len); P adds the shift
// (sf for Pos, 2..31; -sf for Neg, 1..15). The Ovf constant kernels serve constants whose imaginary part
// is -32768; they give the values of the plain ones.
#define WYQ_MUL16SC_KERNELS(X)                                     \
  X(VV, ownsMul_16sc, Plain, false)                                \
  X(VVI, ownsMul_16sc_I, Plain, false)                             \
  X(VV, ownsMul_16sc_1Sfs, One, false)                             \
  X(VVI, ownsMul_16sc_I_1Sfs, One, false)                          \
  X(VVP, ownsMul_16sc_PosSfs, Pos, false)                          \
  X(VVIP, ownsMul_16sc_I_PosSfs, Pos, false)                       \
  X(VVP, ownsMul_16sc_NegSfs, Neg, false)                          \
  X(VVIP, ownsMul_16sc_I_NegSfs, Neg, false)                       \
  X(VV, ownsMul_16sc_Bound, Bound, false)                          \
  X(VVI, ownsMul_16sc_I_Bound, Bound, false)                       \
  X(VC, ownsMulC_16sc, Plain, false)                               \
  X(VCI, ownsMulC_16sc_I, Plain, false)                            \
  X(VC, ownsMulC_16sc_1Sfs, One, false)                            \
  X(VCI, ownsMulC_16sc_I_1Sfs, One, false)                         \
  X(VCP, ownsMulC_16sc_PosSfs, Pos, false)                         \
  X(VCIP, ownsMulC_16sc_I_PosSfs, Pos, false)                      \
  X(VCP, ownsMulC_16sc_NegSfs, Neg, false)                         \
  X(VCIP, ownsMulC_16sc_I_NegSfs, Neg, false)                      \
  X(VC, ownsMulC_16sc_Bound, Bound, false)                         \
  X(VCI, ownsMulC_16sc_I_Bound, Bound, false)                      \
  X(VC, ownsMulC_16sc_Ovf, Plain, true)                            \
  X(VCI, ownsMulC_16sc_I_Ovf, Plain, true)                         \
  X(VC, ownsMulC_16sc_1OvfSfs, One, true)                          \
  X(VCI, ownsMulC_16sc_I_1OvfSfs, One, true)                       \
  X(VCP, ownsMulC_16sc_PosOvfSfs, Pos, true)                       \
  X(VCIP, ownsMulC_16sc_I_PosOvfSfs, Pos, true)                    \
  X(VCP, ownsMulC_16sc_NegOvfSfs, Neg, true)                       \
  X(VCIP, ownsMulC_16sc_I_NegOvfSfs, Neg, true)                    \
  X(VC, ownsMulC_16sc_BoundOvf, Bound, true)                       \
  X(VCI, ownsMulC_16sc_I_BoundOvf, Bound, true)

#define WYQ_MUL16SC_DECL_VV(name) void name(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len);
#define WYQ_MUL16SC_DECL_VVP(name) \
  void name(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t shift);
#define WYQ_MUL16SC_DECL_VVI(name) void name(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len);
#define WYQ_MUL16SC_DECL_VVIP(name) void name(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t shift);
#define WYQ_MUL16SC_DECL_VC(name) void name(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len);
#define WYQ_MUL16SC_DECL_VCP(name) \
  void name(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t shift);
#define WYQ_MUL16SC_DECL_VCI(name) void name(Wyq16sc val, Wyq16sc* srcDst, int32_t len);
#define WYQ_MUL16SC_DECL_VCIP(name) void name(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t shift);
#define WYQ_MUL16SC_DECL(shape, name, cls, ovf) WYQ_MUL16SC_DECL_##shape(name)

WYQ_NS_BEGIN

// --- floating vectors ---
void ownsMul_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
void ownsMul_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
void ownsMul_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
void ownsMul_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
void ownsMul_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
void ownsMul_32fc_I(const Wyq32fc* src, Wyq32fc* srcDst, int32_t len);
void ownsMul_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
void ownsMul_64fc_I(const Wyq64fc* src, Wyq64fc* srcDst, int32_t len);
// dst[i] = {src1[i] * src2[i].re, src1[i] * src2[i].im}.
void ownps_Mul_32f32fc(const Wyq32f* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
void ownps_Mul_32f32fc_I(const Wyq32f* src, Wyq32fc* srcDst, int32_t len);

// --- floating constants (no special constants: 1 and 0 multiply like any other) ---
void ownsMulC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
void ownsMulC_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
void ownsMulC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
void ownsMulC_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
void ownsMulC_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
void ownsMulC_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
void ownsMulC_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
void ownsMulC_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);

// --- complex 16-bit (classes of signal/arith/arith_rows.h, H 31, L 15) ---
WYQ_MUL16SC_KERNELS(WYQ_MUL16SC_DECL)

// --- 32-bit integers: sf 0, and sf from -31 to -1 and 1 to 62 ---
void ownsMul_32s(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len);
void ownsMul_32s_I(const Wyq32s* src, Wyq32s* srcDst, int32_t len);
void ownsMul_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
void ownsMul_32s_I_Sfs(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);

// --- accumulated products: srcDst[i] = scaled (srcDst[i] + src1[i] * src2[i]) ---
// 16s: PosSfs 1..31, NegSfs shift 1..14. 16s32s: PosSfs 1..32, NegSfs shift 1..30. 32s: Sfs -30..-1 and
// 1..63 (the scale factor itself).
void ownsAddProduct_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* srcDst, int32_t len);
void ownsAddProduct_16s_PosSfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* srcDst, int32_t len, int32_t sf);
void ownsAddProduct_16s_NegSfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* srcDst, int32_t len, int32_t shift);
void ownsAddProduct_16s32s(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* srcDst, int32_t len);
void ownsAddProduct_16s32s_PosSfs(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* srcDst, int32_t len, int32_t sf);
void ownsAddProduct_16s32s_NegSfs(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* srcDst, int32_t len,
                                  int32_t shift);
void ownsAddProduct_32s(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* srcDst, int32_t len);
void ownsAddProduct_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* srcDst, int32_t len, int32_t sf);
// (srcDst.re + a.re*b.re) - a.im*b.im and (srcDst.im + a.im*b.re) + a.re*b.im, each step rounded.
void ownsAddProduct_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* srcDst, int32_t len);
void ownsAddProduct_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* srcDst, int32_t len);

// --- packed real spectra ---
// dst = src1 * conj(src2) in the Pack layout over len reals.
void ownsMulPackConj_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
void ownsMulPackConj_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
// n complex products: srcDst[k] = src[k] * srcDst[k], dst[k] = src1[k] * src2[k] (never fused).
void ownps_Mpy2_32fc(const Wyq32fc* src, Wyq32fc* srcDst, int32_t n);
void ownps_Mpy2_64fc(const Wyq64fc* src, Wyq64fc* srcDst, int32_t n);
void ownps_Mpy3_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t n);
void ownps_Mpy3_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t n);

// --- integer results of floating products ---
// RNE(src[i] * val * 2^-sf) from the exact product, saturated to 16 bits (NaN gives 32767), whatever the
// caller's rounding mode, which comes back unchanged.
void ownsMulC_32f16s_Sfs(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
// The exact product rounded under the caller's MXCSR rounding mode and saturated (NaN gives -32768).
void ownsMulC_Low_32f16s(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len);
// srcDst[i] * val * 2^-sf from the exact product, rounded once under the caller's x87 rounding mode and
// saturated to 64 bits. 64f constant: NaN, and zero times infinity, give INT64_MIN.
void ownsMulC_64s_ISfs_R4(const Wyq64s* val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);
void ownsMulC_64f64s_ISfs_R4(const Wyq64f* val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);

WYQ_NS_END

#endif
