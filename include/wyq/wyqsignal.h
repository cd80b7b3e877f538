/* Signal processing: the functions of the wyqsignal libraries. */
#ifndef WYQ_WYQSIGNAL_H
#define WYQ_WYQSIGNAL_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqsGetLibVersion(void);

/* --- vector allocation --- */

/* Vectors of len elements from the core allocator (64-byte aligned), or null for len below 1, a byte count
 * above the size type's maximum or a failed allocation. _L forms take a pointer-width length. Release with
 * wyqsFree. */
Wyq8u* wyqsMalloc_8u(int32_t len);
Wyq8s* wyqsMalloc_8s(int32_t len);
Wyq8sc* wyqsMalloc_8sc(int32_t len);
Wyq16u* wyqsMalloc_16u(int32_t len);
Wyq16s* wyqsMalloc_16s(int32_t len);
Wyq16sc* wyqsMalloc_16sc(int32_t len);
Wyq32u* wyqsMalloc_32u(int32_t len);
Wyq32s* wyqsMalloc_32s(int32_t len);
Wyq32f* wyqsMalloc_32f(int32_t len);
Wyq32sc* wyqsMalloc_32sc(int32_t len);
Wyq32fc* wyqsMalloc_32fc(int32_t len);
Wyq64s* wyqsMalloc_64s(int32_t len);
Wyq64f* wyqsMalloc_64f(int32_t len);
Wyq64sc* wyqsMalloc_64sc(int32_t len);
Wyq64fc* wyqsMalloc_64fc(int32_t len);
Wyq8u* wyqsMalloc_8u_L(intptr_t len);
Wyq8s* wyqsMalloc_8s_L(intptr_t len);
Wyq8sc* wyqsMalloc_8sc_L(intptr_t len);
Wyq16u* wyqsMalloc_16u_L(intptr_t len);
Wyq16s* wyqsMalloc_16s_L(intptr_t len);
Wyq16sc* wyqsMalloc_16sc_L(intptr_t len);
Wyq32u* wyqsMalloc_32u_L(intptr_t len);
Wyq32s* wyqsMalloc_32s_L(intptr_t len);
Wyq32f* wyqsMalloc_32f_L(intptr_t len);
Wyq32sc* wyqsMalloc_32sc_L(intptr_t len);
Wyq32fc* wyqsMalloc_32fc_L(intptr_t len);
Wyq64s* wyqsMalloc_64s_L(intptr_t len);
Wyq64f* wyqsMalloc_64f_L(intptr_t len);
Wyq64sc* wyqsMalloc_64sc_L(intptr_t len);
Wyq64fc* wyqsMalloc_64fc_L(intptr_t len);
/* Releases a block of any wyqsMalloc function; null is passed to the core allocator. */
void wyqsFree(void* ptr);

/* --- copy, move, set, zero, bit copy, complex parts, conjugation, reversal, byte swap, NaN replacement --- */
/* Copy (ranges must not overlap), move (any overlap), fill and zero-fill of len elements. Set values are
 * stored as the bit images they are passed with. */
StatusCode wyqsCopy_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsMove_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsSet_8u(Wyq8u val, Wyq8u* dst, int32_t len);
StatusCode wyqsZero_8u(Wyq8u* dst, int32_t len);
StatusCode wyqsCopy_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsMove_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsSet_16s(Wyq16s val, Wyq16s* dst, int32_t len);
StatusCode wyqsZero_16s(Wyq16s* dst, int32_t len);
StatusCode wyqsCopy_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsMove_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsSet_16sc(Wyq16sc val, Wyq16sc* dst, int32_t len);
StatusCode wyqsZero_16sc(Wyq16sc* dst, int32_t len);
StatusCode wyqsCopy_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsMove_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSet_32f(Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsZero_32f(Wyq32f* dst, int32_t len);
StatusCode wyqsCopy_32s(const Wyq32s* src, Wyq32s* dst, int32_t len);
StatusCode wyqsMove_32s(const Wyq32s* src, Wyq32s* dst, int32_t len);
StatusCode wyqsSet_32s(Wyq32s val, Wyq32s* dst, int32_t len);
StatusCode wyqsZero_32s(Wyq32s* dst, int32_t len);
StatusCode wyqsCopy_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsMove_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSet_32fc(Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsZero_32fc(Wyq32fc* dst, int32_t len);
StatusCode wyqsCopy_32sc(const Wyq32sc* src, Wyq32sc* dst, int32_t len);
StatusCode wyqsMove_32sc(const Wyq32sc* src, Wyq32sc* dst, int32_t len);
StatusCode wyqsSet_32sc(Wyq32sc val, Wyq32sc* dst, int32_t len);
StatusCode wyqsZero_32sc(Wyq32sc* dst, int32_t len);
StatusCode wyqsCopy_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsMove_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSet_64f(Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsZero_64f(Wyq64f* dst, int32_t len);
StatusCode wyqsCopy_64s(const Wyq64s* src, Wyq64s* dst, int32_t len);
StatusCode wyqsMove_64s(const Wyq64s* src, Wyq64s* dst, int32_t len);
StatusCode wyqsSet_64s(Wyq64s val, Wyq64s* dst, int32_t len);
StatusCode wyqsZero_64s(Wyq64s* dst, int32_t len);
StatusCode wyqsCopy_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsMove_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSet_64fc(Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsZero_64fc(Wyq64fc* dst, int32_t len);
StatusCode wyqsCopy_64sc(const Wyq64sc* src, Wyq64sc* dst, int32_t len);
StatusCode wyqsMove_64sc(const Wyq64sc* src, Wyq64sc* dst, int32_t len);
StatusCode wyqsSet_64sc(Wyq64sc val, Wyq64sc* dst, int32_t len);
StatusCode wyqsZero_64sc(Wyq64sc* dst, int32_t len);

/* Bit-string copy of len bits from bit srcBitOffset mod 8 of src[0] to bit dstBitOffset mod 8 of dst[0];
 * BE numbers bits least significant first, LE most significant first. Other destination bits keep. */
StatusCode wyqsCopyBE_1u(const Wyq8u* src, int32_t srcBitOffset, Wyq8u* dst, int32_t dstBitOffset, int32_t len);
StatusCode wyqsCopyLE_1u(const Wyq8u* src, int32_t srcBitOffset, Wyq8u* dst, int32_t dstBitOffset, int32_t len);

/* Real and imaginary parts; a null srcRe or srcIm (not both) is taken as all-zero bits. */
StatusCode wyqsReal_16sc(const Wyq16sc* src, Wyq16s* dstRe, int32_t len);
StatusCode wyqsReal_32fc(const Wyq32fc* src, Wyq32f* dstRe, int32_t len);
StatusCode wyqsReal_64fc(const Wyq64fc* src, Wyq64f* dstRe, int32_t len);
StatusCode wyqsImag_16sc(const Wyq16sc* src, Wyq16s* dstIm, int32_t len);
StatusCode wyqsImag_32fc(const Wyq32fc* src, Wyq32f* dstIm, int32_t len);
StatusCode wyqsImag_64fc(const Wyq64fc* src, Wyq64f* dstIm, int32_t len);
StatusCode wyqsCplxToReal_16sc(const Wyq16sc* src, Wyq16s* dstRe, Wyq16s* dstIm, int32_t len);
StatusCode wyqsCplxToReal_32fc(const Wyq32fc* src, Wyq32f* dstRe, Wyq32f* dstIm, int32_t len);
StatusCode wyqsCplxToReal_64fc(const Wyq64fc* src, Wyq64f* dstRe, Wyq64f* dstIm, int32_t len);
StatusCode wyqsRealToCplx_16s(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq16sc* dst, int32_t len);
StatusCode wyqsRealToCplx_32f(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32fc* dst, int32_t len);
StatusCode wyqsRealToCplx_64f(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64fc* dst, int32_t len);

/* Conjugation (floating: the sign bit of im flipped; 16sc: saturated negation), conjugation with
 * reversal, and expansion of a packed half spectrum (Ccs, Pack, Perm) of a length-N real transform into
 * the full conjugate-symmetric spectrum of N complex values. */
StatusCode wyqsConj_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsConj_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConj_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsConj_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsConj_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsConj_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsConjFlip_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsConjFlip_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConjFlip_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsConjCcs_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConjCcs_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsConjCcs_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsConjCcs_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsConjPack_32fc(const Wyq32f* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConjPack_64fc(const Wyq64f* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsConjPack_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsConjPack_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsConjPerm_32fc(const Wyq32f* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConjPerm_64fc(const Wyq64f* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsConjPerm_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsConjPerm_64fc_I(Wyq64fc* srcDst, int32_t len);

/* Reversal of element order; a source equal to the destination runs the in-place form. */
StatusCode wyqsFlip_8u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsFlip_16u(const Wyq16u* src, Wyq16u* dst, int32_t len);
StatusCode wyqsFlip_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsFlip_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsFlip_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsFlip_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsFlip_8u_I(Wyq8u* srcDst, int32_t len);
StatusCode wyqsFlip_16u_I(Wyq16u* srcDst, int32_t len);
StatusCode wyqsFlip_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsFlip_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsFlip_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsFlip_64fc_I(Wyq64fc* srcDst, int32_t len);

/* Byte-order reversal of every element; 24u elements are packed 3-byte samples. */
StatusCode wyqsSwapBytes_16u(const Wyq16u* src, Wyq16u* dst, int32_t len);
StatusCode wyqsSwapBytes_24u(const Wyq8u* src, Wyq8u* dst, int32_t len);
StatusCode wyqsSwapBytes_32u(const Wyq32u* src, Wyq32u* dst, int32_t len);
StatusCode wyqsSwapBytes_64u(const Wyq64u* src, Wyq64u* dst, int32_t len);
StatusCode wyqsSwapBytes_16u_I(Wyq16u* srcDst, int32_t len);
StatusCode wyqsSwapBytes_24u_I(Wyq8u* srcDst, int32_t len);
StatusCode wyqsSwapBytes_32u_I(Wyq32u* srcDst, int32_t len);
StatusCode wyqsSwapBytes_64u_I(Wyq64u* srcDst, int32_t len);

/* Every NaN element (quiet or signalling, either sign) replaced by the bits of value. */
StatusCode wyqsReplaceNAN_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f value);
StatusCode wyqsReplaceNAN_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f value);

/* --- half precision, widening and narrowing conversions, 24-bit and 8-bit conversions --- */

/* Half precision (Wyq16f, IEEE binary16). The rounding modes: RoundNear to nearest with ties to even,
 * RoundHalfAway rejected with ErrRoundMode, every other code toward zero. Checks: null pointers, then
 * len < 1, then the mode. */
StatusCode wyqsConvert_16f32f(const Wyq16f* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_32f16f(const Wyq32f* pSrc, Wyq16f* pDst, int len, RoundMode rndMode);
StatusCode wyqsConvert_16s16f(const Wyq16s* pSrc, Wyq16f* pDst, int len, RoundMode rndMode);
StatusCode wyqsConvert_16f16s_Sfs(const Wyq16f* pSrc, Wyq16s* pDst, int len, RoundMode rndMode, int scaleFactor);

/* Widening: exact except 32s -> 32f (rounded under the caller's rounding field). The scaled forms multiply
 * by 2^-scaleFactor, the scale factor clamped so that every result is a normal number. */
StatusCode wyqsConvert_8s32f(const Wyq8s* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_8u32f(const Wyq8u* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_16s32f(const Wyq16s* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_16u32f(const Wyq16u* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_32s32f(const Wyq32s* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_32s64f(const Wyq32s* pSrc, Wyq64f* pDst, int len);
StatusCode wyqsConvert_8s16s(const Wyq8s* pSrc, Wyq16s* pDst, int len);
StatusCode wyqsConvert_16s32s(const Wyq16s* pSrc, Wyq32s* pDst, int len);
StatusCode wyqsConvert_32f64f(const Wyq32f* pSrc, Wyq64f* pDst, int len);
StatusCode wyqsConvert_16s32f_Sfs(const Wyq16s* pSrc, Wyq32f* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_16s64f_Sfs(const Wyq16s* pSrc, Wyq64f* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_32s32f_Sfs(const Wyq32s* pSrc, Wyq32f* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_32s64f_Sfs(const Wyq32s* pSrc, Wyq64f* pDst, int len, int scaleFactor);

/* Narrowing with saturation; 32s -> 16s scaled: a positive scale factor (at most 31) divides with ties to
 * even, a negative one (at most 15 in magnitude) multiplies. 64f -> 32f saturates at the largest finite
 * single (a NaN gives the positive bound). */
StatusCode wyqsConvert_32s16s(const Wyq32s* pSrc, Wyq16s* pDst, int len);
StatusCode wyqsConvert_32s16s_Sfs(const Wyq32s* pSrc, Wyq16s* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_64f32f(const Wyq64f* pSrc, Wyq32f* pDst, int len);
/* 64s -> 32s times 2^-scaleFactor (at most 63 to the right, 31 to the left): RoundNear ties to even,
 * RoundZero toward zero, every other mode half away from zero; saturated. */
StatusCode wyqsConvert_64s32s_Sfs(const Wyq64s* pSrc, Wyq32s* pDst, int len, RoundMode rndMode, int scaleFactor);

/* Packed 24-bit samples (3 bytes each, least significant first; len counts samples). Narrowing saturates;
 * integer sources round ties to even, float sources to nearest even whatever the caller's rounding field. */
StatusCode wyqsConvert_24s32s(const Wyq8u* pSrc, Wyq32s* pDst, int len);
StatusCode wyqsConvert_24s32f(const Wyq8u* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_24u32u(const Wyq8u* pSrc, Wyq32u* pDst, int len);
StatusCode wyqsConvert_24u32f(const Wyq8u* pSrc, Wyq32f* pDst, int len);
StatusCode wyqsConvert_32s24s_Sfs(const Wyq32s* pSrc, Wyq8u* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_32u24u_Sfs(const Wyq32u* pSrc, Wyq8u* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_32f24s_Sfs(const Wyq32f* pSrc, Wyq8u* pDst, int len, int scaleFactor);
StatusCode wyqsConvert_32f24u_Sfs(const Wyq32f* pSrc, Wyq8u* pDst, int len, int scaleFactor);

/* 8-bit results: 8s -> 8u clips negatives to 0; the scaled forms round by rndMode (RoundNear ties to even,
 * RoundZero toward zero, other codes half away), zero-fill above 8 (8u) or 17 (16s) and saturate every
 * non-zero value below -6. */
StatusCode wyqsConvert_8s8u(const Wyq8s* pSrc, Wyq8u* pDst, int len);
StatusCode wyqsConvert_8u8s_Sfs(const Wyq8u* pSrc, Wyq8s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_16s8s_Sfs(const Wyq16s* pSrc, Wyq8s* pDst, int len, RoundMode rndMode, int scaleFactor);

/* --- bitwise logic and shifts --- */

/* Bitwise AND, OR, XOR and NOT; _I forms combine into pSrcDst. A zero constant: AND zero-fills, OR and XOR
 * copy (out of place) or change nothing (in place). */
StatusCode wyqsAnd_8u(const Wyq8u* pSrc1, const Wyq8u* pSrc2, Wyq8u* pDst, int len);
StatusCode wyqsOr_8u(const Wyq8u* pSrc1, const Wyq8u* pSrc2, Wyq8u* pDst, int len);
StatusCode wyqsXor_8u(const Wyq8u* pSrc1, const Wyq8u* pSrc2, Wyq8u* pDst, int len);
StatusCode wyqsAnd_8u_I(const Wyq8u* pSrc, Wyq8u* pSrcDst, int len);
StatusCode wyqsOr_8u_I(const Wyq8u* pSrc, Wyq8u* pSrcDst, int len);
StatusCode wyqsXor_8u_I(const Wyq8u* pSrc, Wyq8u* pSrcDst, int len);
StatusCode wyqsAndC_8u(const Wyq8u* pSrc, Wyq8u val, Wyq8u* pDst, int len);
StatusCode wyqsOrC_8u(const Wyq8u* pSrc, Wyq8u val, Wyq8u* pDst, int len);
StatusCode wyqsXorC_8u(const Wyq8u* pSrc, Wyq8u val, Wyq8u* pDst, int len);
StatusCode wyqsAndC_8u_I(Wyq8u val, Wyq8u* pSrcDst, int len);
StatusCode wyqsOrC_8u_I(Wyq8u val, Wyq8u* pSrcDst, int len);
StatusCode wyqsXorC_8u_I(Wyq8u val, Wyq8u* pSrcDst, int len);
StatusCode wyqsNot_8u(const Wyq8u* pSrc, Wyq8u* pDst, int len);
StatusCode wyqsNot_8u_I(Wyq8u* pSrcDst, int len);
StatusCode wyqsAnd_16u(const Wyq16u* pSrc1, const Wyq16u* pSrc2, Wyq16u* pDst, int len);
StatusCode wyqsOr_16u(const Wyq16u* pSrc1, const Wyq16u* pSrc2, Wyq16u* pDst, int len);
StatusCode wyqsXor_16u(const Wyq16u* pSrc1, const Wyq16u* pSrc2, Wyq16u* pDst, int len);
StatusCode wyqsAnd_16u_I(const Wyq16u* pSrc, Wyq16u* pSrcDst, int len);
StatusCode wyqsOr_16u_I(const Wyq16u* pSrc, Wyq16u* pSrcDst, int len);
StatusCode wyqsXor_16u_I(const Wyq16u* pSrc, Wyq16u* pSrcDst, int len);
StatusCode wyqsAndC_16u(const Wyq16u* pSrc, Wyq16u val, Wyq16u* pDst, int len);
StatusCode wyqsOrC_16u(const Wyq16u* pSrc, Wyq16u val, Wyq16u* pDst, int len);
StatusCode wyqsXorC_16u(const Wyq16u* pSrc, Wyq16u val, Wyq16u* pDst, int len);
StatusCode wyqsAndC_16u_I(Wyq16u val, Wyq16u* pSrcDst, int len);
StatusCode wyqsOrC_16u_I(Wyq16u val, Wyq16u* pSrcDst, int len);
StatusCode wyqsXorC_16u_I(Wyq16u val, Wyq16u* pSrcDst, int len);
StatusCode wyqsNot_16u(const Wyq16u* pSrc, Wyq16u* pDst, int len);
StatusCode wyqsNot_16u_I(Wyq16u* pSrcDst, int len);
StatusCode wyqsAnd_32u(const Wyq32u* pSrc1, const Wyq32u* pSrc2, Wyq32u* pDst, int len);
StatusCode wyqsOr_32u(const Wyq32u* pSrc1, const Wyq32u* pSrc2, Wyq32u* pDst, int len);
StatusCode wyqsXor_32u(const Wyq32u* pSrc1, const Wyq32u* pSrc2, Wyq32u* pDst, int len);
StatusCode wyqsAnd_32u_I(const Wyq32u* pSrc, Wyq32u* pSrcDst, int len);
StatusCode wyqsOr_32u_I(const Wyq32u* pSrc, Wyq32u* pSrcDst, int len);
StatusCode wyqsXor_32u_I(const Wyq32u* pSrc, Wyq32u* pSrcDst, int len);
StatusCode wyqsAndC_32u(const Wyq32u* pSrc, Wyq32u val, Wyq32u* pDst, int len);
StatusCode wyqsOrC_32u(const Wyq32u* pSrc, Wyq32u val, Wyq32u* pDst, int len);
StatusCode wyqsXorC_32u(const Wyq32u* pSrc, Wyq32u val, Wyq32u* pDst, int len);
StatusCode wyqsAndC_32u_I(Wyq32u val, Wyq32u* pSrcDst, int len);
StatusCode wyqsOrC_32u_I(Wyq32u val, Wyq32u* pSrcDst, int len);
StatusCode wyqsXorC_32u_I(Wyq32u val, Wyq32u* pSrcDst, int len);
StatusCode wyqsNot_32u(const Wyq32u* pSrc, Wyq32u* pDst, int len);
StatusCode wyqsNot_32u_I(Wyq32u* pSrcDst, int len);

/* Shifts by a constant count val: 0 copies, negative counts give ErrShift (after the pointer and length
 * checks), counts of the element width or more zero-fill (left and unsigned right shifts) or fill with
 * the sign (16s and 32s right shifts). Left shifts move the bit pattern without saturation. */
StatusCode wyqsLShiftC_8u(const Wyq8u* pSrc, int val, Wyq8u* pDst, int len);
StatusCode wyqsLShiftC_8u_I(int val, Wyq8u* pSrcDst, int len);
StatusCode wyqsLShiftC_16u(const Wyq16u* pSrc, int val, Wyq16u* pDst, int len);
StatusCode wyqsLShiftC_16u_I(int val, Wyq16u* pSrcDst, int len);
StatusCode wyqsLShiftC_16s(const Wyq16s* pSrc, int val, Wyq16s* pDst, int len);
StatusCode wyqsLShiftC_16s_I(int val, Wyq16s* pSrcDst, int len);
StatusCode wyqsLShiftC_32s(const Wyq32s* pSrc, int val, Wyq32s* pDst, int len);
StatusCode wyqsLShiftC_32s_I(int val, Wyq32s* pSrcDst, int len);
StatusCode wyqsRShiftC_8u(const Wyq8u* pSrc, int val, Wyq8u* pDst, int len);
StatusCode wyqsRShiftC_8u_I(int val, Wyq8u* pSrcDst, int len);
StatusCode wyqsRShiftC_16u(const Wyq16u* pSrc, int val, Wyq16u* pDst, int len);
StatusCode wyqsRShiftC_16u_I(int val, Wyq16u* pSrcDst, int len);
StatusCode wyqsRShiftC_16s(const Wyq16s* pSrc, int val, Wyq16s* pDst, int len);
StatusCode wyqsRShiftC_16s_I(int val, Wyq16s* pSrcDst, int len);
StatusCode wyqsRShiftC_32s(const Wyq32s* pSrc, int val, Wyq32s* pDst, int len);
StatusCode wyqsRShiftC_32s_I(int val, Wyq32s* pSrcDst, int len);

/* --- addition, subtraction, reverse subtraction and integer multiplication --- */
/* Integer forms: every element is the exact result scaled by 2^-scaleFactor, rounded to nearest with ties
 * to even and saturated to the destination type (8u and 16u: negative results give 0). Sub stores the
 * second vector minus the first (in place: srcDst - src), SubC the element minus val, SubCRev val minus
 * the element. Complex types work on re and im independently. Scale factors beyond a type's range zero
 * (too large) or saturate by sign (too negative); none is rejected. */
StatusCode wyqsAdd_8u_Sfs(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_8u_ISfs(const Wyq8u* src, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_8u_Sfs(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_8u_ISfs(const Wyq8u* src, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_8u_Sfs(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_8u_ISfs(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_8u_Sfs(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_8u_ISfs(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_8u_Sfs(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_8u_ISfs(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len);
StatusCode wyqsAdd_16s_I(const Wyq16s* src, Wyq16s* srcDst, int32_t len);
StatusCode wyqsSub_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len);
StatusCode wyqsSub_16s_I(const Wyq16s* src, Wyq16s* srcDst, int32_t len);
StatusCode wyqsAddC_16s_I(Wyq16s val, Wyq16s* srcDst, int32_t len);
StatusCode wyqsSubC_16s_I(Wyq16s val, Wyq16s* srcDst, int32_t len);
StatusCode wyqsAdd_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16s_ISfs(const Wyq16s* src, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16s_ISfs(const Wyq16s* src, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16s_Sfs(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16s_ISfs(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16s_Sfs(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16s_ISfs(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16s_Sfs(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16s_ISfs(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16sc_Sfs(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16sc_ISfs(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16sc_Sfs(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16sc_ISfs(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16sc_Sfs(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16sc_ISfs(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16sc_Sfs(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16sc_ISfs(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16sc_Sfs(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16sc_ISfs(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_32s_ISfs(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_32s_ISfs(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_32s_Sfs(const Wyq32s* src, Wyq32s val, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_32s_ISfs(Wyq32s val, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_32s_Sfs(const Wyq32s* src, Wyq32s val, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_32s_ISfs(Wyq32s val, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_32s_Sfs(const Wyq32s* src, Wyq32s val, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_32s_ISfs(Wyq32s val, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_32sc_Sfs(const Wyq32sc* src1, const Wyq32sc* src2, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_32sc_ISfs(const Wyq32sc* src, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_32sc_Sfs(const Wyq32sc* src1, const Wyq32sc* src2, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_32sc_ISfs(const Wyq32sc* src, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_32sc_Sfs(const Wyq32sc* src, Wyq32sc val, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_32sc_ISfs(Wyq32sc val, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_32sc_Sfs(const Wyq32sc* src, Wyq32sc val, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_32sc_ISfs(Wyq32sc val, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_32sc_Sfs(const Wyq32sc* src, Wyq32sc val, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_32sc_ISfs(Wyq32sc val, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAdd_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSub_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16u_Sfs(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_16u_ISfs(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16u_Sfs(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubC_16u_ISfs(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16u_Sfs(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSubCRev_16u_ISfs(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
/* 64-bit sums are exact (65 bits) before scaling; Add_64s rounds to nearest even, the constant forms by
 * rndMode (RoundZero, RoundNear, RoundHalfAway; any other value rounds to nearest even). */
StatusCode wyqsAdd_64s_Sfs(const Wyq64s* src1, const Wyq64s* src2, Wyq64s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddC_64s_Sfs(const Wyq64s* src, Wyq64s val, Wyq64s* dst, int32_t len, int32_t scaleFactor,
                            RoundMode rndMode);
StatusCode wyqsAddC_64u_Sfs(const Wyq64u* src, Wyq64u val, Wyq64u* dst, int32_t len, int32_t scaleFactor,
                            RoundMode rndMode);
/* Sums whose type differs from the sources' or that saturate as unsigned, without scale factor. */
StatusCode wyqsAdd_16s32f(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsSub_16s32f(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsAdd_8u16u(const Wyq8u* src1, const Wyq8u* src2, Wyq16u* dst, int32_t len);
StatusCode wyqsAdd_16s32s_I(const Wyq16s* src, Wyq32s* srcDst, int32_t len);
StatusCode wyqsAdd_16u(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len);
StatusCode wyqsAdd_32u(const Wyq32u* src1, const Wyq32u* src2, Wyq32u* dst, int32_t len);
StatusCode wyqsAdd_32u_I(const Wyq32u* src, Wyq32u* srcDst, int32_t len);
/* Floating forms: one IEEE operation per element (component) in the caller's floating-point environment. */
StatusCode wyqsAdd_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsSub_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsAdd_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsSub_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsAdd_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsSub_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsAdd_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsSub_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsAdd_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsSub_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsAdd_32fc_I(const Wyq32fc* src, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsSub_32fc_I(const Wyq32fc* src, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsAdd_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsSub_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsAdd_64fc_I(const Wyq64fc* src, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsSub_64fc_I(const Wyq64fc* src, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsAddC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsSubC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsSubCRev_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsAddC_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsSubC_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsSubCRev_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsAddC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsSubC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsSubCRev_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsAddC_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
StatusCode wyqsSubC_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
StatusCode wyqsSubCRev_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
StatusCode wyqsAddC_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsSubC_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsSubCRev_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsAddC_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsSubC_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsSubCRev_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsAddC_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsSubC_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsSubCRev_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsAddC_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsSubC_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsSubCRev_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);
/* Integer multiplication: exact product, scaled, rounded to nearest even and saturated as above. */
StatusCode wyqsMul_8u_Sfs(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_8u_ISfs(const Wyq8u* src, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16s_ISfs(const Wyq16s* src, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16s(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len);
StatusCode wyqsMul_16s_I(const Wyq16s* src, Wyq16s* srcDst, int32_t len);
StatusCode wyqsMul_16u16s_Sfs(const Wyq16u* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_8u16u(const Wyq8u* src1, const Wyq8u* src2, Wyq16u* dst, int32_t len);
StatusCode wyqsMul_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16s32f(const Wyq16s* src1, const Wyq16s* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsMul_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16u_Sfs(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16u_ISfs(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_8u_Sfs(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_8u_ISfs(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16s_Sfs(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16s_ISfs(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16s_I(Wyq16s val, Wyq16s* srcDst, int32_t len);

/* --- floating and complex multiplication, products --- */
/* Floating products: one IEEE multiplication per real result; a complex part is one rounded sum or
   difference of two rounded products. The AVX2 builds fuse the complex products of wyqsMul_32fc,
   wyqsMul_64fc and their in-place forms (re = a.re*b.re - round(a.im*b.im) and
   im = a.im*b.re + round(a.re*b.im) with one rounding each), so those may differ in the last place. */
StatusCode wyqsMul_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsMul_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMul_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsMul_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsMul_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMul_32fc_I(const Wyq32fc* src, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsMul_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMul_64fc_I(const Wyq64fc* src, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsMul_32f32fc(const Wyq32f* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMul_32f32fc_I(const Wyq32f* src, Wyq32fc* srcDst, int32_t len);
/* Real constants 1.0 (copy; in place: nothing written) and +-0.0 (+0.0 written) are answered without
   multiplying; complex constants always multiply. */
StatusCode wyqsMulC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsMulC_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMulC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsMulC_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
StatusCode wyqsMulC_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsMulC_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsMulC_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsMulC_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);
/* Integer and complex-integer products: each exact part scaled by 2^-scaleFactor, rounded to nearest even
   and saturated, for every scale factor. */
StatusCode wyqsMul_16sc_Sfs(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_16sc_ISfs(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16sc_Sfs(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_16sc_ISfs(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_32s_ISfs(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_32s_Sfs(const Wyq32s* src, Wyq32s val, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_32s_ISfs(Wyq32s val, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_32sc_Sfs(const Wyq32sc* src1, const Wyq32sc* src2, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMul_32sc_ISfs(const Wyq32sc* src, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_32sc_Sfs(const Wyq32sc* src, Wyq32sc val, Wyq32sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_32sc_ISfs(Wyq32sc val, Wyq32sc* srcDst, int32_t len, int32_t scaleFactor);
/* Accumulated products: srcDst = srcDst + src1 * src2 (or src * val). The integer forms scale the whole
   exact sum; the floating forms round the product, then the sum (the complex ones add the products to the
   accumulator one after the other). */
StatusCode wyqsAddProduct_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddProduct_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq32s* srcDst, int32_t len,
                                     int32_t scaleFactor);
StatusCode wyqsAddProduct_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsAddProduct_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* srcDst, int32_t len);
StatusCode wyqsAddProduct_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* srcDst, int32_t len);
StatusCode wyqsAddProduct_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsAddProduct_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* srcDst, int32_t len);
StatusCode wyqsAddProductC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsAddProductC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* srcDst, int32_t len);
/* Products of packed real spectra (Pack and Perm layouts of len reals); Conj multiplies src by the
   conjugate of the old srcDst. */
StatusCode wyqsMulPack_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsMulPack_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsMulPack_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMulPack_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsMulPerm_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsMulPerm_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsMulPerm_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMulPerm_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsMulPackConj_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMulPackConj_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
/* Integer results of floating or 64-bit products, from the exact product: _32f16s_Sfs rounds to nearest
   even whatever the rounding mode; _Low_32f16s rounds in the MXCSR mode; the 64s forms round once in
   the x87 rounding mode. All saturate. */
StatusCode wyqsMulC_32f16s_Sfs(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_Low_32f16s(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len);
StatusCode wyqsMulC_64s_ISfs(Wyq64s val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMulC_64f64s_ISfs(Wyq64f val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);

/* --- conversions with rounding mode --- */

/* Floating point to 8s, 8u, 16s, 16u and 32s: x * 2^-scaleFactor rounded by rndMode (RoundNear to nearest
 * with ties to even, RoundZero toward zero, every other code half away from zero) and saturated, for every
 * scale factor and whatever the caller's rounding field, flush-to-zero or denormals-are-zero. A NaN gives,
 * by the sign bit of the source:
 *   32f sources  nearest, toward zero: 0 (clear) or the type's minimum (set), so 0 for 8u and 16u;
 *                half away: the maximum for 8s, 8u, 16s, 0 for 16u, the maximum or minimum for 32s.
 *   64f to 32s   nearest, toward zero: 0 or the minimum; half away: the maximum.
 *   64f to 16s   32767 in every mode.
 *   64f to 8s, 8u, 16u  0, except half away with a nonzero scale factor: the maximum.
 * Exceptions never trap; the MXCSR comes back with its control bits and invalid flag as they were (other
 * flags raised meanwhile may stay raised). The source and destination must not overlap. */
StatusCode wyqsConvert_32f8s_Sfs(const Wyq32f* pSrc, Wyq8s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_32f8u_Sfs(const Wyq32f* pSrc, Wyq8u* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_32f16s_Sfs(const Wyq32f* pSrc, Wyq16s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_32f16u_Sfs(const Wyq32f* pSrc, Wyq16u* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_32f32s_Sfs(const Wyq32f* pSrc, Wyq32s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_64f32s_Sfs(const Wyq64f* pSrc, Wyq32s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_64f8s_Sfs(const Wyq64f* pSrc, Wyq8s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_64f8u_Sfs(const Wyq64f* pSrc, Wyq8u* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_64f16s_Sfs(const Wyq64f* pSrc, Wyq16s* pDst, int len, RoundMode rndMode, int scaleFactor);
StatusCode wyqsConvert_64f16u_Sfs(const Wyq64f* pSrc, Wyq16u* pDst, int len, RoundMode rndMode, int scaleFactor);

/* 64s -> 64f, rounded once under the rounding control of the x87 control word. 64f -> 64s times
 * 2^-scaleFactor: RoundHalfAway half away from zero, RoundNear ties to even, every other code toward zero;
 * saturated; a NaN gives the maximum (sign bit clear) or minimum (set), with RoundHalfAway always the
 * minimum. Neither traps; both write no x87 register and leave the MXCSR control bits and invalid flag
 * as they were. */
StatusCode wyqsConvert_64s64f(const Wyq64s* pSrc, Wyq64f* pDst, int len);
StatusCode wyqsConvert_64f64s_Sfs(const Wyq64f* pSrc, Wyq64s* pDst, int len, RoundMode rndMode, int scaleFactor);

/* --- division --- */

/* Integer quotients dst[i] = src2[i] / src1[i] (divisors first): the exact quotient times 2^-scaleFactor,
 * rounded to nearest with ties to even (the _Round forms: by rndMode, RoundZero, RoundNear or
 * RoundHalfAway only, else ErrRoundMode) and saturated, for every scale factor. A zero divisor gives the
 * type's maximum for a positive dividend, its minimum for a negative one and 0 for a zero dividend (16sc:
 * (0, 0)); the call then returns WarnDivByZero. The in-place forms divide srcDst by src. */
StatusCode wyqsDiv_8u_Sfs(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_8u_ISfs(const Wyq8u* src, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16s_ISfs(const Wyq16s* src, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16sc_Sfs(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_16sc_ISfs(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_32s_ISfs(const Wyq32s* src, Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_32s16s_Sfs(const Wyq16s* src1, const Wyq32s* src2, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDiv_Round_8u_Sfs(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, int32_t len, RoundMode rndMode,
                                int32_t scaleFactor);
StatusCode wyqsDiv_Round_8u_ISfs(const Wyq8u* src, Wyq8u* srcDst, int32_t len, RoundMode rndMode, int32_t scaleFactor);
StatusCode wyqsDiv_Round_16s_Sfs(const Wyq16s* src1, const Wyq16s* src2, Wyq16s* dst, int32_t len, RoundMode rndMode,
                                 int32_t scaleFactor);
StatusCode wyqsDiv_Round_16s_ISfs(const Wyq16s* src, Wyq16s* srcDst, int32_t len, RoundMode rndMode,
                                  int32_t scaleFactor);
StatusCode wyqsDiv_Round_16u_Sfs(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, int32_t len, RoundMode rndMode,
                                 int32_t scaleFactor);
StatusCode wyqsDiv_Round_16u_ISfs(const Wyq16u* src, Wyq16u* srcDst, int32_t len, RoundMode rndMode,
                                  int32_t scaleFactor);

/* By a constant, the same rounding: a zero constant is ErrDivByZeroConst (after the pointer and length
 * checks), except for 64s, where 0 stays 0, every other element saturates by its sign and the call
 * returns WarnDivByZero. */
StatusCode wyqsDivC_8u_Sfs(const Wyq8u* src, Wyq8u val, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_8u_ISfs(Wyq8u val, Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16s_Sfs(const Wyq16s* src, Wyq16s val, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16s_ISfs(Wyq16s val, Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16u_Sfs(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16u_ISfs(Wyq16u val, Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16sc_Sfs(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_16sc_ISfs(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsDivC_64s_ISfs(Wyq64s val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor);
/* val / src[i] rounded to nearest even; a zero element gives 65535 (0 when val is 0) and WarnDivByZero. */
StatusCode wyqsDivCRev_16u(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len);
StatusCode wyqsDivCRev_16u_I(Wyq16u val, Wyq16u* srcDst, int32_t len);

/* Floating quotients: the IEEE quotient (complex: formed in a wider precision, rounded once), in the
 * caller's rounding mode. Zero divisors make the status WarnDivByZero; where IEEE would give a NaN for
 * them the element takes a fixed pattern: 32f 0x7FBFFFFF (0 / 0, NaN / 0; the MXCSR invalid and
 * divide-by-zero flags come back as they were), 64f 0xFFF8000000000000 (also for a NaN divisor, which
 * counts as zero), 32fc and 64fc those patterns in both parts for a divisor (0, 0), and uncounted for a
 * divisor with a NaN part. */
StatusCode wyqsDiv_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsDiv_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsDiv_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsDiv_64f_I(const Wyq64f* src, Wyq64f* srcDst, int32_t len);
StatusCode wyqsDiv_32fc(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsDiv_32fc_I(const Wyq32fc* src, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsDiv_64fc(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsDiv_64fc_I(const Wyq64fc* src, Wyq64fc* srcDst, int32_t len);
/* By a constant: only an exact zero is ErrDivByZeroConst; a constant of 1 copies. */
StatusCode wyqsDivC_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsDivC_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);
StatusCode wyqsDivC_64f(const Wyq64f* src, Wyq64f val, Wyq64f* dst, int32_t len);
StatusCode wyqsDivC_64f_I(Wyq64f val, Wyq64f* srcDst, int32_t len);
StatusCode wyqsDivC_32fc(const Wyq32fc* src, Wyq32fc val, Wyq32fc* dst, int32_t len);
StatusCode wyqsDivC_32fc_I(Wyq32fc val, Wyq32fc* srcDst, int32_t len);
StatusCode wyqsDivC_64fc(const Wyq64fc* src, Wyq64fc val, Wyq64fc* dst, int32_t len);
StatusCode wyqsDivC_64fc_I(Wyq64fc val, Wyq64fc* srcDst, int32_t len);
/* val / src[i]; a zero element is counted (WarnDivByZero) and, with a zero or NaN val, gives 0x7FC00000. */
StatusCode wyqsDivCRev_32f(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len);
StatusCode wyqsDivCRev_32f_I(Wyq32f val, Wyq32f* srcDst, int32_t len);

/* --- modulus of double-precision complex data --- */
/* wyqsMagnitude_64fc: a second name of wyqsAbs_64fc_A50 (the vector-math modulus at its A50 accuracy):
 * len checked first (below 1: ErrSize), then src and dst (ErrNullPointer); never a warning. */
StatusCode wyqsMagnitude_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len);

/* --- squares, square roots, magnitudes, power spectra, phases, polar conversions --- */
/* Checks: pointers in argument order (ErrNullPointer), then len below 1 (ErrSize); nothing is written on an
 * error. Integer results are sat(RNE(exact * 2^-scaleFactor)) unless noted; no scale factor is rejected.
 * Results never depend on an element's position in the vector. */
/* Square: floats x * x; 32fc (re + im)(re - im) and 2 re im rounded once; 64fc (re - im)(im + re) and
 * re im + re im. */
StatusCode wyqsSqr_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSqr_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsSqr_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSqr_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsSqr_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSqr_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsSqr_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSqr_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsSqr_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_8u_ISfs(Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16u_ISfs(Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16s_ISfs(Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16sc_Sfs(const Wyq16sc* src, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqr_16sc_ISfs(Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
/* Square root: real forms correctly rounded, WarnSqrtNegative when an element compares below zero (its
 * result the default NaN); the 32f form masks exceptions for the call. Complex forms: the principal root,
 * the imaginary part with the sign bit of im; never a warning. Integer forms: negative inputs give 0 and
 * WarnSqrtNegative; 16sc rounds in the caller's rounding mode. */
StatusCode wyqsSqrt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSqrt_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsSqrt_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSqrt_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsSqrt_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSqrt_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsSqrt_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSqrt_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsSqrt_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_8u_ISfs(Wyq8u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16u_ISfs(Wyq16u* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16s_ISfs(Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_32s16s_Sfs(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16sc_Sfs(const Wyq16sc* src, Wyq16sc* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsSqrt_16sc_ISfs(Wyq16sc* srcDst, int32_t len, int32_t scaleFactor);
/* Magnitude sqrt(re^2 + im^2): floating forms the correctly rounded root of the sum formed in the element
 * precision (16s: exact, rounded to float); integer forms rounded half to even and limited to the maximum. */
StatusCode wyqsMagnitude_16s32f(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsMagnitude_16sc32f(const Wyq16sc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsMagnitude_16s_Sfs(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMagnitude_16sc_Sfs(const Wyq16sc* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMagnitude_32f(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsMagnitude_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsMagnitude_32sc_Sfs(const Wyq32sc* src, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsMagnitude_64f(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64f* dst, int32_t len);
/* Power spectrum re^2 + im^2; the 16-bit integer forms truncate for positive scale factors. */
StatusCode wyqsPowerSpectr_16s32f(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsPowerSpectr_16sc32f(const Wyq16sc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPowerSpectr_16s_Sfs(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsPowerSpectr_16sc_Sfs(const Wyq16sc* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsPowerSpectr_32f(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsPowerSpectr_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPowerSpectr_64f(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64f* dst, int32_t len);
StatusCode wyqsPowerSpectr_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len);
/* Phase atan2(im, re) in [-pi, pi] by rational arctangents (single precision within 6e-7 of the angle,
 * double within 5e-15 relative);
 * 16-bit results theta * 2^-scaleFactor rounded and saturated, all zeros from scale factor 3 on. */
StatusCode wyqsPhase_32f(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsPhase_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPhase_64f(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64f* dst, int32_t len);
StatusCode wyqsPhase_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsPhase_16s32f(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq32f* dst, int32_t len);
StatusCode wyqsPhase_16sc32f(const Wyq16sc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPhase_16s_Sfs(const Wyq16s* srcRe, const Wyq16s* srcIm, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsPhase_16sc_Sfs(const Wyq16sc* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
/* Cartesian to polar: the magnitude, then (whatever it returned) the phase; the magnitude's status when it
 * is not StatusOk, else the phase's. Polar to Cartesian: re = m cos(theta), im = m sin(theta). */
StatusCode wyqsCartToPolar_32f(const Wyq32f* srcRe, const Wyq32f* srcIm, Wyq32f* dstMagn, Wyq32f* dstPhase, int32_t len);
StatusCode wyqsCartToPolar_32fc(const Wyq32fc* src, Wyq32f* dstMagn, Wyq32f* dstPhase, int32_t len);
StatusCode wyqsCartToPolar_64f(const Wyq64f* srcRe, const Wyq64f* srcIm, Wyq64f* dstMagn, Wyq64f* dstPhase, int32_t len);
StatusCode wyqsCartToPolar_64fc(const Wyq64fc* src, Wyq64f* dstMagn, Wyq64f* dstPhase, int32_t len);
StatusCode wyqsCartToPolar_16sc_Sfs(const Wyq16sc* src, Wyq16s* dstMagn, Wyq16s* dstPhase, int32_t len,
                                    int32_t magnScaleFactor, int32_t phaseScaleFactor);
StatusCode wyqsPolarToCart_32f(const Wyq32f* srcMagn, const Wyq32f* srcPhase, Wyq32f* dstRe, Wyq32f* dstIm, int32_t len);
StatusCode wyqsPolarToCart_32fc(const Wyq32f* srcMagn, const Wyq32f* srcPhase, Wyq32fc* dst, int32_t len);
/* The double forms: the vector-math sine and cosine (A50) times the magnitude. 16sc: phases times
 * 2^-phaseScaleFactor and magnitudes times 2^-magnScaleFactor in float, the float sine and cosine (A21),
 * stored to nearest even and saturated. Checks: null pointers ErrNullPointer, then len < 1 ErrSize. */
StatusCode wyqsPolarToCart_64f(const Wyq64f* srcMagn, const Wyq64f* srcPhase, Wyq64f* dstRe, Wyq64f* dstIm, int32_t len);
StatusCode wyqsPolarToCart_64fc(const Wyq64f* srcMagn, const Wyq64f* srcPhase, Wyq64fc* dst, int32_t len);
StatusCode wyqsPolarToCart_16sc_Sfs(const Wyq16s* srcMagn, const Wyq16s* srcPhase, Wyq16sc* dst, int32_t len,
                                    int32_t magnScaleFactor, int32_t phaseScaleFactor);

/* --- extrema, element-wise extrema, order and range queries, sorts, median filter, zero crossings --- */
/* Largest and smallest element or magnitude. Magnitudes: 16s by saturating negation (-32768 gives 32767),
 * 32s written as 2147483647 for -2147483648, floats with the sign bit cleared. Null pointers ErrNullPointer,
 * then len below 1 ErrSize. A NaN element decides no result unless it is the first one. */
StatusCode wyqsMax_16s(const Wyq16s* src, int32_t len, Wyq16s* out);
StatusCode wyqsMax_32s(const Wyq32s* src, int32_t len, Wyq32s* out);
StatusCode wyqsMax_32f(const Wyq32f* src, int32_t len, Wyq32f* out);
StatusCode wyqsMax_64f(const Wyq64f* src, int32_t len, Wyq64f* out);
StatusCode wyqsMin_16s(const Wyq16s* src, int32_t len, Wyq16s* out);
StatusCode wyqsMin_32s(const Wyq32s* src, int32_t len, Wyq32s* out);
StatusCode wyqsMin_32f(const Wyq32f* src, int32_t len, Wyq32f* out);
StatusCode wyqsMin_64f(const Wyq64f* src, int32_t len, Wyq64f* out);
StatusCode wyqsMaxAbs_16s(const Wyq16s* src, int32_t len, Wyq16s* out);
StatusCode wyqsMaxAbs_32s(const Wyq32s* src, int32_t len, Wyq32s* out);
StatusCode wyqsMaxAbs_32f(const Wyq32f* src, int32_t len, Wyq32f* out);
StatusCode wyqsMaxAbs_64f(const Wyq64f* src, int32_t len, Wyq64f* out);
StatusCode wyqsMinAbs_16s(const Wyq16s* src, int32_t len, Wyq16s* out);
StatusCode wyqsMinAbs_32s(const Wyq32s* src, int32_t len, Wyq32s* out);
StatusCode wyqsMinAbs_32f(const Wyq32f* src, int32_t len, Wyq32f* out);
StatusCode wyqsMinAbs_64f(const Wyq64f* src, int32_t len, Wyq64f* out);
StatusCode wyqsMinMax_8u(const Wyq8u* src, int32_t len, Wyq8u* min, Wyq8u* max);
StatusCode wyqsMinMax_16s(const Wyq16s* src, int32_t len, Wyq16s* min, Wyq16s* max);
StatusCode wyqsMinMax_16u(const Wyq16u* src, int32_t len, Wyq16u* min, Wyq16u* max);
StatusCode wyqsMinMax_32s(const Wyq32s* src, int32_t len, Wyq32s* min, Wyq32s* max);
StatusCode wyqsMinMax_32u(const Wyq32u* src, int32_t len, Wyq32u* min, Wyq32u* max);
StatusCode wyqsMinMax_32f(const Wyq32f* src, int32_t len, Wyq32f* min, Wyq32f* max);
StatusCode wyqsMinMax_64f(const Wyq64f* src, int32_t len, Wyq64f* min, Wyq64f* max);
/* The same with the first (lowest) position holding the extreme; a null index gives the value alone. */
StatusCode wyqsMaxIndx_16s(const Wyq16s* src, int32_t len, Wyq16s* out, int32_t* index);
StatusCode wyqsMaxIndx_32s(const Wyq32s* src, int32_t len, Wyq32s* out, int32_t* index);
StatusCode wyqsMaxIndx_32f(const Wyq32f* src, int32_t len, Wyq32f* out, int32_t* index);
StatusCode wyqsMaxIndx_64f(const Wyq64f* src, int32_t len, Wyq64f* out, int32_t* index);
StatusCode wyqsMinIndx_16s(const Wyq16s* src, int32_t len, Wyq16s* out, int32_t* index);
StatusCode wyqsMinIndx_32s(const Wyq32s* src, int32_t len, Wyq32s* out, int32_t* index);
StatusCode wyqsMinIndx_32f(const Wyq32f* src, int32_t len, Wyq32f* out, int32_t* index);
StatusCode wyqsMinIndx_64f(const Wyq64f* src, int32_t len, Wyq64f* out, int32_t* index);
StatusCode wyqsMaxAbsIndx_16s(const Wyq16s* src, int32_t len, Wyq16s* out, int32_t* index);
StatusCode wyqsMaxAbsIndx_32s(const Wyq32s* src, int32_t len, Wyq32s* out, int32_t* index);
StatusCode wyqsMinAbsIndx_16s(const Wyq16s* src, int32_t len, Wyq16s* out, int32_t* index);
StatusCode wyqsMinAbsIndx_32s(const Wyq32s* src, int32_t len, Wyq32s* out, int32_t* index);
StatusCode wyqsMinMaxIndx_8u(const Wyq8u* src, int32_t len, Wyq8u* min, int32_t* minIndex, Wyq8u* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_16s(const Wyq16s* src, int32_t len, Wyq16s* min, int32_t* minIndex, Wyq16s* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_16u(const Wyq16u* src, int32_t len, Wyq16u* min, int32_t* minIndex, Wyq16u* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_32s(const Wyq32s* src, int32_t len, Wyq32s* min, int32_t* minIndex, Wyq32s* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_32u(const Wyq32u* src, int32_t len, Wyq32u* min, int32_t* minIndex, Wyq32u* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_32f(const Wyq32f* src, int32_t len, Wyq32f* min, int32_t* minIndex, Wyq32f* max,
                             int32_t* maxIndex);
StatusCode wyqsMinMaxIndx_64f(const Wyq64f* src, int32_t len, Wyq64f* min, int32_t* minIndex, Wyq64f* max,
                             int32_t* maxIndex);
/* Element-wise extrema; the destination may be either source. Floats: Max keeps src1 when src1 > src2,
 * else src2 (Min likewise with <); the in-place forms keep srcDst unless src is strictly better, except
 * wyqsMinEvery_64f_I, which keeps srcDst when srcDst < src, else takes src. */
StatusCode wyqsMaxEvery_8u(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, uint32_t len);
StatusCode wyqsMaxEvery_16u(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, uint32_t len);
StatusCode wyqsMaxEvery_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, uint32_t len);
StatusCode wyqsMaxEvery_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, uint32_t len);
StatusCode wyqsMaxEvery_8u_I(const Wyq8u* src, Wyq8u* srcDst, int32_t len);
StatusCode wyqsMaxEvery_16s_I(const Wyq16s* src, Wyq16s* srcDst, int32_t len);
StatusCode wyqsMaxEvery_16u_I(const Wyq16u* src, Wyq16u* srcDst, int32_t len);
StatusCode wyqsMaxEvery_32s_I(const Wyq32s* src, Wyq32s* srcDst, int32_t len);
StatusCode wyqsMaxEvery_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMaxEvery_64f_I(const Wyq64f* src, Wyq64f* srcDst, uint32_t len);
StatusCode wyqsMinEvery_8u(const Wyq8u* src1, const Wyq8u* src2, Wyq8u* dst, uint32_t len);
StatusCode wyqsMinEvery_16u(const Wyq16u* src1, const Wyq16u* src2, Wyq16u* dst, uint32_t len);
StatusCode wyqsMinEvery_32f(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, uint32_t len);
StatusCode wyqsMinEvery_64f(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, uint32_t len);
StatusCode wyqsMinEvery_8u_I(const Wyq8u* src, Wyq8u* srcDst, int32_t len);
StatusCode wyqsMinEvery_16s_I(const Wyq16s* src, Wyq16s* srcDst, int32_t len);
StatusCode wyqsMinEvery_16u_I(const Wyq16u* src, Wyq16u* srcDst, int32_t len);
StatusCode wyqsMinEvery_32s_I(const Wyq32s* src, Wyq32s* srcDst, int32_t len);
StatusCode wyqsMinEvery_32f_I(const Wyq32f* src, Wyq32f* srcDst, int32_t len);
StatusCode wyqsMinEvery_64f_I(const Wyq64f* src, Wyq64f* srcDst, uint32_t len);

/* Order of the largest magnitude: k with 2^(k-1) <= M < 2^k, 0 for M = 0 (16s and 32s magnitudes exact;
 * float subnormals give -126 and -1022). Infinite and NaN elements count as 0 and give WarnNonFinite; the
 * floating-point status flags are left as found. len below 1 ErrSize first, then null ErrNullPointer. */
StatusCode wyqsMaxOrder_16s(const Wyq16s* src, int32_t len, int32_t* order);
StatusCode wyqsMaxOrder_32s(const Wyq32s* src, int32_t len, int32_t* order);
StatusCode wyqsMaxOrder_32f(const Wyq32f* src, int32_t len, int32_t* order);
StatusCode wyqsMaxOrder_64f(const Wyq64f* src, int32_t len, int32_t* order);
/* Count of elements x with lower < x < upper. */
StatusCode wyqsCountInRange_32s(const Wyq32s* src, int32_t len, int32_t* count, int32_t lower, int32_t upper);
/* Nearest entries of an ascending table (the lower one on equal distance) and their positions. */
StatusCode wyqsFindNearest_16u(const Wyq16u* vals, Wyq16u* outVals, int32_t* outIndex, int32_t len,
                               const Wyq16u* table, int32_t tableLen);
StatusCode wyqsFindNearestOne_16u(Wyq16u val, Wyq16u* outVal, int32_t* outIndex, const Wyq16u* table,
                                  int32_t tableLen);

/* Comparison sorts in place (8u from 128 elements by counting), and index sorts that also write the input
 * position of each output value to dstIdx; the order of equal values in the index sorts is that of the
 * library's quicksort, not the stable order. NaNs of the float sorts end behind the other values. */
StatusCode wyqsSortAscend_8u_I(Wyq8u* srcDst, int32_t len);
StatusCode wyqsSortAscend_16u_I(Wyq16u* srcDst, int32_t len);
StatusCode wyqsSortAscend_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsSortAscend_32s_I(Wyq32s* srcDst, int32_t len);
StatusCode wyqsSortAscend_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsSortAscend_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsSortDescend_8u_I(Wyq8u* srcDst, int32_t len);
StatusCode wyqsSortDescend_16u_I(Wyq16u* srcDst, int32_t len);
StatusCode wyqsSortDescend_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsSortDescend_32s_I(Wyq32s* srcDst, int32_t len);
StatusCode wyqsSortDescend_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsSortDescend_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsSortIndexAscend_8u_I(Wyq8u* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexAscend_16u_I(Wyq16u* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexAscend_16s_I(Wyq16s* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexAscend_32s_I(Wyq32s* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexAscend_32f_I(Wyq32f* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexAscend_64f_I(Wyq64f* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_8u_I(Wyq8u* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_16u_I(Wyq16u* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_16s_I(Wyq16s* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_32s_I(Wyq32s* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_32f_I(Wyq32f* srcDst, int32_t* dstIdx, int32_t len);
StatusCode wyqsSortIndexDescend_64f_I(Wyq64f* srcDst, int32_t* dstIdx, int32_t len);

/* Radix sorts. Keys order every bit pattern: floats ascending as -NaN (larger payloads first), -Inf, negative
 * numbers, -0, +0, positive numbers, +Inf, +NaN; descending the reverse. The in-place forms take a work
 * buffer of the size wyqsSortRadixGetBufferSize(_L) reports; the index forms read element k at byte k * stride
 * (stride magnitude at least the element size; negative strides read below src) and write the stable order
 * as positions, with a buffer of wyqsSortRadixIndexGetBufferSize(_L). Sizes above the result's range give
 * ErrNoSpace; an ElemType not accepted writes 0 and gives ErrDataType. */
StatusCode wyqsSortRadixAscend_8u_I(Wyq8u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_16u_I(Wyq16u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_16s_I(Wyq16s* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_32u_I(Wyq32u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_32s_I(Wyq32s* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_32f_I(Wyq32f* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_64f_I(Wyq64f* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_32s_I_L(Wyq32s* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_32f_I_L(Wyq32f* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_64f_I_L(Wyq64f* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_64s_I_L(Wyq64s* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixAscend_64u_I_L(Wyq64u* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_8u_I(Wyq8u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_16u_I(Wyq16u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_16s_I(Wyq16s* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_32u_I(Wyq32u* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_32s_I(Wyq32s* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_32f_I(Wyq32f* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_64f_I(Wyq64f* srcDst, int32_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_32s_I_L(Wyq32s* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_32f_I_L(Wyq32f* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_64f_I_L(Wyq64f* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_64s_I_L(Wyq64s* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixDescend_64u_I_L(Wyq64u* srcDst, intptr_t len, Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_8u(const Wyq8u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_16u(const Wyq16u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_16s(const Wyq16s* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_32u(const Wyq32u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_32s(const Wyq32s* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_32f(const Wyq32f* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_64s_L(const Wyq64s* src, int32_t srcStrideBytes, int32_t* dstIndx, intptr_t len,
                                        Wyq8u* buffer);
StatusCode wyqsSortRadixIndexAscend_64u_L(const Wyq64u* src, int32_t srcStrideBytes, int32_t* dstIndx, intptr_t len,
                                        Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_8u(const Wyq8u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_16u(const Wyq16u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_16s(const Wyq16s* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_32u(const Wyq32u* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_32s(const Wyq32s* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_32f(const Wyq32f* src, int32_t srcStrideBytes, int32_t* dstIndx, int32_t len,
                                      Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_64s_L(const Wyq64s* src, int32_t srcStrideBytes, int32_t* dstIndx, intptr_t len,
                                        Wyq8u* buffer);
StatusCode wyqsSortRadixIndexDescend_64u_L(const Wyq64u* src, int32_t srcStrideBytes, int32_t* dstIndx, intptr_t len,
                                        Wyq8u* buffer);
StatusCode wyqsSortRadixGetBufferSize(int32_t len, ElemType type, int32_t* size);
StatusCode wyqsSortRadixIndexGetBufferSize(int32_t len, ElemType type, int32_t* size);
StatusCode wyqsSortRadixGetBufferSize_L(intptr_t len, ElemType type, intptr_t* size);
StatusCode wyqsSortRadixIndexGetBufferSize_L(intptr_t len, ElemType type, intptr_t* size);

/* Running median over the b most recent samples (b = maskSize, reduced by one when even: WarnEvenMask); the
 * samples before the first come from dlySrc (b - 1, oldest first) or are copies of the first sample, and
 * dlyDst (may be null) receives the last b - 1 samples, so blocks chain. The buffer holds
 * wyqsFilterMedianGetBufferSize bytes (b * 16; a window whose size exceeds the result gives ErrMaskSize). */
StatusCode wyqsFilterMedian_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t maskSize, const Wyq8u* dlySrc,
                               Wyq8u* dlyDst, Wyq8u* buffer);
StatusCode wyqsFilterMedian_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t maskSize, const Wyq16s* dlySrc,
                                Wyq16s* dlyDst, Wyq8u* buffer);
StatusCode wyqsFilterMedian_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t maskSize, const Wyq32s* dlySrc,
                                Wyq32s* dlyDst, Wyq8u* buffer);
StatusCode wyqsFilterMedian_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, int32_t maskSize, const Wyq32f* dlySrc,
                                Wyq32f* dlyDst, Wyq8u* buffer);
StatusCode wyqsFilterMedian_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, int32_t maskSize, const Wyq64f* dlySrc,
                                Wyq64f* dlyDst, Wyq8u* buffer);
StatusCode wyqsFilterMedian_8u_I(Wyq8u* srcDst, int32_t len, int32_t maskSize, const Wyq8u* dlySrc, Wyq8u* dlyDst,
                                 Wyq8u* buffer);
StatusCode wyqsFilterMedian_16s_I(Wyq16s* srcDst, int32_t len, int32_t maskSize, const Wyq16s* dlySrc, Wyq16s* dlyDst,
                                  Wyq8u* buffer);
StatusCode wyqsFilterMedian_32s_I(Wyq32s* srcDst, int32_t len, int32_t maskSize, const Wyq32s* dlySrc, Wyq32s* dlyDst,
                                  Wyq8u* buffer);
StatusCode wyqsFilterMedian_32f_I(Wyq32f* srcDst, int32_t len, int32_t maskSize, const Wyq32f* dlySrc, Wyq32f* dlyDst,
                                  Wyq8u* buffer);
StatusCode wyqsFilterMedian_64f_I(Wyq64f* srcDst, int32_t len, int32_t maskSize, const Wyq64f* dlySrc, Wyq64f* dlyDst,
                                  Wyq8u* buffer);
StatusCode wyqsFilterMedianGetBufferSize(int32_t maskSize, ElemType type, int32_t* size);

/* Zero-crossing counts over the len - 1 neighbouring pairs (not divided by the length). */
typedef int32_t ZeroCrossType;
enum {
    ZcNegProduct   = 0, /* pairs with a negative product (32f: the rounded product; NaN does not count) */
    ZcSignBitXor   = 1, /* pairs whose sign bits differ (+0 next to -0 counts) */
    ZcSignDiffHalf = 2  /* half the sum of |s(a) - s(b)|, s in {-1, 0, +1}, NaN positive; 16s halves by a shift */
};
StatusCode wyqsZeroCrossing_16s32f(const Wyq16s* src, int32_t len, Wyq32f* valZC, ZeroCrossType zcType);
StatusCode wyqsZeroCrossing_32f(const Wyq32f* src, int32_t len, Wyq32f* valZC, ZeroCrossType zcType);
/* --- sums, means, deviations, norms and dot products --- */
/* Checks: a null pointer gives ErrNullPointer, then a length below 1 (below 2 for the deviations) ErrSize.
 * Integer sums, means, deviations and dot products round half to even; integer norms truncate. AlgHint:
 * HintFast (1) selects the fast single-precision path, any other value the accurate one. Every build gives
 * the same bits, and so does the same data at any address. */
StatusCode wyqsSum_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16s* sum, int32_t scaleFactor);
StatusCode wyqsSum_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* sum, int32_t scaleFactor);
StatusCode wyqsSum_16sc_Sfs(const Wyq16sc* src, int32_t len, Wyq16sc* sum, int32_t scaleFactor);
StatusCode wyqsSum_16sc32sc_Sfs(const Wyq16sc* src, int32_t len, Wyq32sc* sum, int32_t scaleFactor);
StatusCode wyqsSum_32s_Sfs(const Wyq32s* src, int32_t len, Wyq32s* sum, int32_t scaleFactor);
StatusCode wyqsSum_32f(const Wyq32f* src, int32_t len, Wyq32f* sum, AlgHint hint);
StatusCode wyqsSum_32fc(const Wyq32fc* src, int32_t len, Wyq32fc* sum, AlgHint hint);
StatusCode wyqsSum_64f(const Wyq64f* src, int32_t len, Wyq64f* sum);
StatusCode wyqsSum_64fc(const Wyq64fc* src, int32_t len, Wyq64fc* sum);
StatusCode wyqsMean_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16s* mean, int32_t scaleFactor);
StatusCode wyqsMean_16sc_Sfs(const Wyq16sc* src, int32_t len, Wyq16sc* mean, int32_t scaleFactor);
StatusCode wyqsMean_32s_Sfs(const Wyq32s* src, int32_t len, Wyq32s* mean, int32_t scaleFactor);
StatusCode wyqsMean_32f(const Wyq32f* src, int32_t len, Wyq32f* mean, AlgHint hint);
StatusCode wyqsMean_32fc(const Wyq32fc* src, int32_t len, Wyq32fc* mean, AlgHint hint);
StatusCode wyqsMean_64f(const Wyq64f* src, int32_t len, Wyq64f* mean);
StatusCode wyqsMean_64fc(const Wyq64fc* src, int32_t len, Wyq64fc* mean);
/* Sample deviation (divisor len - 1); the mean-with-deviation forms check src, stdDev, then mean. */
StatusCode wyqsStdDev_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* stdDev, int32_t scaleFactor);
StatusCode wyqsStdDev_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16s* stdDev, int32_t scaleFactor);
StatusCode wyqsStdDev_32f(const Wyq32f* src, int32_t len, Wyq32f* stdDev, AlgHint hint);
StatusCode wyqsStdDev_64f(const Wyq64f* src, int32_t len, Wyq64f* stdDev);
StatusCode wyqsMeanStdDev_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* mean, Wyq32s* stdDev,
                                     int32_t scaleFactor);
StatusCode wyqsMeanStdDev_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16s* mean, Wyq16s* stdDev, int32_t scaleFactor);
StatusCode wyqsMeanStdDev_32f(const Wyq32f* src, int32_t len, Wyq32f* mean, Wyq32f* stdDev, AlgHint hint);
StatusCode wyqsMeanStdDev_64f(const Wyq64f* src, int32_t len, Wyq64f* mean, Wyq64f* stdDev);
/* Sum of logarithms: a zero element gives +inf (WarnLogZero), a negative one (-0 included) the NaN with
 * the sign bit set (WarnLogNegative), a quiet NaN a NaN (status 0), the first such element deciding. */
StatusCode wyqsSumLn_16s32f(const Wyq16s* src, int32_t len, Wyq32f* sum);
StatusCode wyqsSumLn_32f(const Wyq32f* src, int32_t len, Wyq32f* sum);
StatusCode wyqsSumLn_32f64f(const Wyq32f* src, int32_t len, Wyq64f* sum);
StatusCode wyqsSumLn_64f(const Wyq64f* src, int32_t len, Wyq64f* sum);
/* dst[i] = src[i] + ... + src[i + width - 1]: src holds len + width - 1 elements; width < 1: ErrMaskSize. */
StatusCode wyqsSumWindow_8u32f(const Wyq8u* src, Wyq32f* dst, int32_t len, int32_t width);
StatusCode wyqsSumWindow_16s32f(const Wyq16s* src, Wyq32f* dst, int32_t len, int32_t width);
StatusCode wyqsNorm_Inf_16s32f(const Wyq16s* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_Inf_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* norm, int32_t scaleFactor);
StatusCode wyqsNorm_Inf_32f(const Wyq32f* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_Inf_64f(const Wyq64f* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L1_16s32f(const Wyq16s* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_L1_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* norm, int32_t scaleFactor);
StatusCode wyqsNorm_L1_16s64s_Sfs(const Wyq16s* src, int32_t len, Wyq64s* norm, int32_t scaleFactor);
StatusCode wyqsNorm_L1_32f(const Wyq32f* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_L1_64f(const Wyq64f* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L2_16s32f(const Wyq16s* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_L2_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* norm, int32_t scaleFactor);
StatusCode wyqsNorm_L2Sqr_16s64s_Sfs(const Wyq16s* src, int32_t len, Wyq64s* norm, int32_t scaleFactor);
StatusCode wyqsNorm_L2_32f(const Wyq32f* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_L2_64f(const Wyq64f* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_Inf_32fc32f(const Wyq32fc* src, int32_t len, Wyq32f* norm);
StatusCode wyqsNorm_Inf_64fc64f(const Wyq64fc* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L1_32fc64f(const Wyq32fc* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L1_64fc64f(const Wyq64fc* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L2_32fc64f(const Wyq32fc* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNorm_L2_64fc64f(const Wyq64fc* src, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_Inf_16s32f(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_Inf_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32s* norm,
                                       int32_t scaleFactor);
StatusCode wyqsNormDiff_Inf_32f(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_Inf_64f(const Wyq64f* src1, const Wyq64f* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L1_16s32f(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_L1_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32s* norm,
                                      int32_t scaleFactor);
StatusCode wyqsNormDiff_L1_16s64s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq64s* norm,
                                      int32_t scaleFactor);
StatusCode wyqsNormDiff_L1_32f(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_L1_64f(const Wyq64f* src1, const Wyq64f* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L2_16s32f(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_L2_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32s* norm,
                                      int32_t scaleFactor);
StatusCode wyqsNormDiff_L2Sqr_16s64s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq64s* norm,
                                         int32_t scaleFactor);
StatusCode wyqsNormDiff_L2_32f(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_L2_64f(const Wyq64f* src1, const Wyq64f* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_Inf_32fc32f(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq32f* norm);
StatusCode wyqsNormDiff_Inf_64fc64f(const Wyq64fc* src1, const Wyq64fc* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L1_32fc64f(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L1_64fc64f(const Wyq64fc* src1, const Wyq64fc* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L2_32fc64f(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq64f* norm);
StatusCode wyqsNormDiff_L2_64fc64f(const Wyq64fc* src1, const Wyq64fc* src2, int32_t len, Wyq64f* norm);
/* Complex products are not conjugated. */
StatusCode wyqsDotProd_16s64s(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq64s* dp);
StatusCode wyqsDotProd_16s32f(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32f* dp);
StatusCode wyqsDotProd_16s32s_Sfs(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32s* dp, int32_t scaleFactor);
StatusCode wyqsDotProd_16s16sc64sc(const Wyq16s* src1, const Wyq16sc* src2, int32_t len, Wyq64sc* dp);
StatusCode wyqsDotProd_16sc64sc(const Wyq16sc* src1, const Wyq16sc* src2, int32_t len, Wyq64sc* dp);
StatusCode wyqsDotProd_16s32s32s_Sfs(const Wyq16s* src1, const Wyq32s* src2, int32_t len, Wyq32s* dp,
                                     int32_t scaleFactor);
StatusCode wyqsDotProd_32s_Sfs(const Wyq32s* src1, const Wyq32s* src2, int32_t len, Wyq32s* dp, int32_t scaleFactor);
StatusCode wyqsDotProd_32f(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq32f* dp);
StatusCode wyqsDotProd_32f64f(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq64f* dp);
StatusCode wyqsDotProd_32f32fc(const Wyq32f* src1, const Wyq32fc* src2, int32_t len, Wyq32fc* dp);
StatusCode wyqsDotProd_32f32fc64fc(const Wyq32f* src1, const Wyq32fc* src2, int32_t len, Wyq64fc* dp);
StatusCode wyqsDotProd_32fc(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq32fc* dp);
StatusCode wyqsDotProd_32fc64fc(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq64fc* dp);
StatusCode wyqsDotProd_64f(const Wyq64f* src1, const Wyq64f* src2, int32_t len, Wyq64f* dp);
StatusCode wyqsDotProd_64f64fc(const Wyq64f* src1, const Wyq64fc* src2, int32_t len, Wyq64fc* dp);
StatusCode wyqsDotProd_64fc(const Wyq64fc* src1, const Wyq64fc* src2, int32_t len, Wyq64fc* dp);
/* --- generators: ramps --- */
/* wyqsVectorSlope_<t>: dst[i] = offset + i * slope, the values summed on a schedule that depends only on
 * the index (every destination address gives the same values); integer forms round to nearest even and
 * saturate, a zero slope rounds the offset half away from zero. Checks: dst null ErrNullPointer, then
 * len < 1 ErrSize. The 32u form leaves MXCSR as it found it when its conversions raised the invalid flag. */
StatusCode wyqsVectorSlope_8u(Wyq8u* dst, int32_t len, Wyq32f offset, Wyq32f slope);
StatusCode wyqsVectorSlope_16s(Wyq16s* dst, int32_t len, Wyq32f offset, Wyq32f slope);
StatusCode wyqsVectorSlope_16u(Wyq16u* dst, int32_t len, Wyq32f offset, Wyq32f slope);
StatusCode wyqsVectorSlope_32s(Wyq32s* dst, int32_t len, Wyq64f offset, Wyq64f slope);
StatusCode wyqsVectorSlope_32u(Wyq32u* dst, int32_t len, Wyq64f offset, Wyq64f slope);
StatusCode wyqsVectorSlope_32f(Wyq32f* dst, int32_t len, Wyq32f offset, Wyq32f slope);
StatusCode wyqsVectorSlope_64f(Wyq64f* dst, int32_t len, Wyq64f offset, Wyq64f slope);

/* wyqsVectorJaehne_<t>: dst[k] = M * sin((b * k) * k), b = (pi/2) / len, in float (8u, 16s, 16u, 32f) or
 * double (32s, 64f); the unsigned forms add M (values 0 .. 2M, saturated). Integer forms round to nearest
 * even and saturate. len 1 gives 0 (M for 8u and 16u). Checks: dst null ErrNullPointer, len < 1 ErrSize,
 * then (signed and floating forms) magnitude < 0 ErrJaehneMagnitude. */
StatusCode wyqsVectorJaehne_8u(Wyq8u* dst, int32_t len, Wyq8u magnitude);
StatusCode wyqsVectorJaehne_16s(Wyq16s* dst, int32_t len, Wyq16s magnitude);
StatusCode wyqsVectorJaehne_16u(Wyq16u* dst, int32_t len, Wyq16u magnitude);
StatusCode wyqsVectorJaehne_32s(Wyq32s* dst, int32_t len, Wyq32s magnitude);
StatusCode wyqsVectorJaehne_32f(Wyq32f* dst, int32_t len, Wyq32f magnitude);
StatusCode wyqsVectorJaehne_64f(Wyq64f* dst, int32_t len, Wyq64f magnitude);

/* --- generators: pseudo-random values --- */
/* Caller-allocated generator states, any address: wyqsRand<Kind>GetSize_<t> reports the bytes (ia32:
 * uniform 48, 48, 52, 80 and Gaussian 60, 60, 68, 76 for 8u, 16s, 32f, 64f; x86-64: 56, 56, 56, 80 and
 * 64, 64, 72, 80), Init fills the block from the bounds (or mean and deviation) and a seed. Generation
 * checks dst and state (ErrNullPointer), len < 1 (ErrSize), then the block's kind and type
 * (ErrSpecMismatch), writing nothing on failure; it advances the block in place. Uniform 8u and 16s round
 * to nearest even, 32f and 64f values are limited to the bounds; Gaussian values (polar method, a pending
 * spare kept in the block) saturate in 8u and 16s. */
typedef struct RandUniformState RandUniformState;
typedef struct RandGaussState RandGaussState;
StatusCode wyqsRandUniformGetSize_8u(int32_t* size);
StatusCode wyqsRandUniformInit_8u(RandUniformState* state, Wyq8u low, Wyq8u high, Wyq32u seed);
StatusCode wyqsRandUniform_8u(Wyq8u* dst, int32_t len, RandUniformState* state);
StatusCode wyqsRandGaussGetSize_8u(int32_t* size);
StatusCode wyqsRandGaussInit_8u(RandGaussState* state, Wyq8u mean, Wyq8u stdDev, Wyq32u seed);
StatusCode wyqsRandGauss_8u(Wyq8u* dst, int32_t len, RandGaussState* state);
StatusCode wyqsRandUniformGetSize_16s(int32_t* size);
StatusCode wyqsRandUniformInit_16s(RandUniformState* state, Wyq16s low, Wyq16s high, Wyq32u seed);
StatusCode wyqsRandUniform_16s(Wyq16s* dst, int32_t len, RandUniformState* state);
StatusCode wyqsRandGaussGetSize_16s(int32_t* size);
StatusCode wyqsRandGaussInit_16s(RandGaussState* state, Wyq16s mean, Wyq16s stdDev, Wyq32u seed);
StatusCode wyqsRandGauss_16s(Wyq16s* dst, int32_t len, RandGaussState* state);
StatusCode wyqsRandUniformGetSize_32f(int32_t* size);
StatusCode wyqsRandUniformInit_32f(RandUniformState* state, Wyq32f low, Wyq32f high, Wyq32u seed);
StatusCode wyqsRandUniform_32f(Wyq32f* dst, int32_t len, RandUniformState* state);
StatusCode wyqsRandGaussGetSize_32f(int32_t* size);
StatusCode wyqsRandGaussInit_32f(RandGaussState* state, Wyq32f mean, Wyq32f stdDev, Wyq32u seed);
StatusCode wyqsRandGauss_32f(Wyq32f* dst, int32_t len, RandGaussState* state);
StatusCode wyqsRandUniformGetSize_64f(int32_t* size);
StatusCode wyqsRandUniformInit_64f(RandUniformState* state, Wyq64f low, Wyq64f high, Wyq32u seed);
StatusCode wyqsRandUniform_64f(Wyq64f* dst, int32_t len, RandUniformState* state);
StatusCode wyqsRandGaussGetSize_64f(int32_t* size);
StatusCode wyqsRandGaussInit_64f(RandGaussState* state, Wyq64f mean, Wyq64f stdDev, Wyq32u seed);
StatusCode wyqsRandGauss_64f(Wyq64f* dst, int32_t len, RandGaussState* state);

/* --- generators: triangle wave --- */
/* wyqsTriangle_<t>: a triangle of peak +magnitude at phase 0, falling over pi + asym and rising over
 * pi - asym (asym = -pi: a sawtooth), sample n at phase phase + n * 2 pi rFreq; complex forms pair it with
 * the wave (3 pi + asym) / 2 ahead. The phase of the next sample is written back (0 when it would round to
 * 2 pi) before any sample. 16s samples are truncated toward zero. Checks: pPhase null ErrNullPointer,
 * magnitude <= 0 ErrTriangleMagnitude, rFreq outside [0, 0.5) ErrTriangleFreq, asym outside [-pi, pi)
 * ErrTriangleAsym, phase outside [0, 2 pi) ErrTrianglePhase, dst null ErrNullPointer, len < 1 ErrSize. */
StatusCode wyqsTriangle_16s(Wyq16s* dst, int32_t len, Wyq16s magnitude, Wyq32f rFreq, Wyq32f asym, Wyq32f* pPhase);
StatusCode wyqsTriangle_16sc(Wyq16sc* dst, int32_t len, Wyq16s magnitude, Wyq32f rFreq, Wyq32f asym, Wyq32f* pPhase);
StatusCode wyqsTriangle_32f(Wyq32f* dst, int32_t len, Wyq32f magnitude, Wyq32f rFreq, Wyq32f asym, Wyq32f* pPhase);
StatusCode wyqsTriangle_32fc(Wyq32fc* dst, int32_t len, Wyq32f magnitude, Wyq32f rFreq, Wyq32f asym, Wyq32f* pPhase);
StatusCode wyqsTriangle_64f(Wyq64f* dst, int32_t len, Wyq64f magnitude, Wyq64f rFreq, Wyq64f asym, Wyq64f* pPhase);
StatusCode wyqsTriangle_64fc(Wyq64fc* dst, int32_t len, Wyq64f magnitude, Wyq64f rFreq, Wyq64f asym, Wyq64f* pPhase);
/* wyqsTone_<t>: magnitude cos(phase + n 2 pi rFreq), complex forms (cos, sin); *pPhase receives the phase
 * at which the next call continues (0 when it rounds to 2 pi). The first samples come from the double
 * vector-math cosine, the rest from three-term recurrences; HintFast restarts them from exact cosines every
 * 1024 samples (64f, 64fc: 2048) and continues each block in the output precision. 16-bit samples are
 * truncated and saturated, on the fast path rounded and saturated after the first 16 scalars of a block.
 * Checks in order: pPhase null ErrNullPointer, magnitude <= 0 ErrToneMagnitude, rFreq outside [0, 0.5)
 * ErrToneFreq, *pPhase outside [0, 2 pi) ErrTonePhase, dst null ErrNullPointer, len < 1 ErrSize. */
StatusCode wyqsTone_16s(Wyq16s* dst, int32_t len, Wyq16s magnitude, Wyq32f rFreq, Wyq32f* pPhase, AlgHint hint);
StatusCode wyqsTone_16sc(Wyq16sc* dst, int32_t len, Wyq16s magnitude, Wyq32f rFreq, Wyq32f* pPhase, AlgHint hint);
StatusCode wyqsTone_32f(Wyq32f* dst, int32_t len, Wyq32f magnitude, Wyq32f rFreq, Wyq32f* pPhase, AlgHint hint);
StatusCode wyqsTone_32fc(Wyq32fc* dst, int32_t len, Wyq32f magnitude, Wyq32f rFreq, Wyq32f* pPhase, AlgHint hint);
StatusCode wyqsTone_64f(Wyq64f* dst, int32_t len, Wyq64f magnitude, Wyq64f rFreq, Wyq64f* pPhase, AlgHint hint);
StatusCode wyqsTone_64fc(Wyq64fc* dst, int32_t len, Wyq64f magnitude, Wyq64f rFreq, Wyq64f* pPhase, AlgHint hint);

/* --- windows --- */
/* wyqsWinBartlett_<t>: w(k) = 2k / (N - 1) on the first half, mirrored; the weights are float sums (64f
 * and 64fc: double) on a lane schedule fixed by the index, leftover pairs in extended precision. 16s
 * products round to nearest even and saturate. Length 3 gives (0, x1, 0). An odd N's middle element is
 * copied. Checks: null pointers ErrNullPointer, then len < 3 ErrSize. */
StatusCode wyqsWinBartlett_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsWinBartlett_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsWinBartlett_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsWinBartlett_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsWinBartlett_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsWinBartlett_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsWinBartlett_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsWinBartlett_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsWinBartlett_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsWinBartlett_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsWinBartlett_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsWinBartlett_64fc_I(Wyq64fc* srcDst, int32_t len);
/* wyqsWinKaiser_<t>: w(k) = I0(alpha sqrt(k (N - 1 - k))) / I0(beta), beta = |alpha| (N - 1) / 2, I0 by
 * fixed polynomial approximations (relative error of the weights up to about 3e-6 for the single-precision
 * forms, 1.2e-5 for 64f and 64fc). Checks: null pointers ErrNullPointer, len < 1 ErrSize, beta above 308
 * ErrKaiserAlpha. Length 1 copies the element (in place: writes nothing). */
StatusCode wyqsWinKaiser_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_16s_I(Wyq16s* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinKaiser_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinKaiser_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinKaiser_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinKaiser_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f alpha);
/* Cosine-sum windows, t = 2 pi k / (N - 1): Hann 0.5 - 0.5 cos t, Hamming 0.54 - 0.46 cos t, Blackman
 * (alpha + 1) / 2 - 0.5 cos t - (alpha / 2) cos 2t; BlackmanStd alpha = -0.16, BlackmanOpt alpha =
 * -0.5 / (1 + cos(2 pi / (N - 1))). The cosines follow a three-term recurrence on a lane schedule fixed by
 * the index (16-bit forms restarted from extended-precision cosines every 56 to 176 pairs). The 32f and 32fc
 * Blackman forms store exact zeros at both ends. Length 3 gives (0, x1, 0) except for Hamming and the 64f
 * and 64fc Hann forms. Checks: null pointers ErrNullPointer, then len < 3 ErrSize; BlackmanOpt: len < 4
 * ErrSize first. */
StatusCode wyqsWinHann_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsWinHann_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsWinHann_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsWinHann_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsWinHann_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsWinHann_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsWinHann_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsWinHann_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsWinHann_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsWinHann_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsWinHann_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsWinHann_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsWinHamming_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsWinHamming_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsWinHamming_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsWinHamming_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsWinHamming_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsWinHamming_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsWinHamming_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsWinHamming_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsWinHamming_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsWinHamming_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsWinHamming_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsWinHamming_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsWinBlackman_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_16s_I(Wyq16s* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f alpha);
StatusCode wyqsWinBlackman_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinBlackman_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinBlackman_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinBlackman_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f alpha);
StatusCode wyqsWinBlackmanStd_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsWinBlackmanStd_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsWinBlackmanStd_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsWinBlackmanStd_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsWinBlackmanStd_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsWinBlackmanStd_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsWinBlackmanStd_64fc_I(Wyq64fc* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_16sc_I(Wyq16sc* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_32fc_I(Wyq32fc* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsWinBlackmanOpt_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsWinBlackmanOpt_64fc_I(Wyq64fc* srcDst, int32_t len);

/* --- power-of-two FFT --- */
/* A transform of N = 2^order points is prepared once into caller memory: wyqsFFTGetSize_<kind> reports the
 * bytes of spec, initialisation buffer and work buffer (each with 64 bytes of alignment slack), and
 * wyqsFFTInit_<kind> builds the spec at specMem rounded up to 64 and returns that address. A spec holds
 * absolute addresses of its own tables: it cannot be moved or copied. Forward transforms compute
 * sum x[n] e^(-2 pi i kn/N), inverse ones the sum with e^(+2 pi i kn/N); the flag adds 1/N to the forward
 * (FftScaleFwd) or inverse (FftScaleInv) direction, 1/sqrt(N) to both (FftScaleSqrt) or nothing
 * (FftNoScale). Orders: complex double 0..27, complex float 0..28, real double 0..28, real float 0..29
 * (higher orders return ErrFftOrder). Checks of the size query: order above 30 or
 * negative ErrFftOrder, a null out-pointer ErrNullPointer, a bad flag ErrFftFlag, an order above the
 * kind's range ErrFftOrder. Init: null ppSpec ErrNullPointer, bad order ErrFftOrder, null specMem
 * ErrNullPointer, bad flag ErrFftFlag (the header is cleared, tag 0), null initBuf at order 11 and above
 * ErrNullPointer. Transforms: null spec ErrNullPointer, a spec of another kind ErrSpecMismatch, null data
 * ErrNullPointer, null work while the spec needs one ErrNullPointer; nothing is written on failure. dst may
 * equal src (per plane in the split forms); data need only their element alignment. Every build gives the
 * same bits.
 * Real spectra (Rk, Ik = Re, Im X[k]): Pack R0 R1 I1 .. R(N/2-1) I(N/2-1) R(N/2); Perm R0 R(N/2) R1 I1 ..;
 * CCS R0 0 R1 I1 .. R(N/2) 0 (N + 2 values, 2 for N = 1). The inverse CCS forms ignore src[1], src[N+1]. */
typedef int32_t FftFlag;
enum {
    FftScaleFwd  = 1,
    FftScaleInv  = 2,
    FftScaleSqrt = 4,
    FftNoScale   = 8
};
typedef int32_t SpecTag;
enum {
    TagFFT_C_32fc = 4,
    TagFFT_C_32f  = 5,
    TagFFT_R_32f  = 6,
    TagFFT_C_64fc = 7,
    TagFFT_C_64f  = 8,
    TagFFT_R_64f  = 9
};
typedef struct FFTSpec_C_32fc FFTSpec_C_32fc;
typedef struct FFTSpec_C_32f FFTSpec_C_32f;
typedef struct FFTSpec_R_32f FFTSpec_R_32f;
typedef struct FFTSpec_C_64fc FFTSpec_C_64fc;
typedef struct FFTSpec_C_64f FFTSpec_C_64f;
typedef struct FFTSpec_R_64f FFTSpec_R_64f;
#define WYQ_FFT_KIND_DECL(K)                                                                                    \
    StatusCode wyqsFFTGetSize_##K(int32_t order, FftFlag flag, AlgHint hint, int32_t* specSize,           \
                                  int32_t* initSize, int32_t* workSize);                                   \
    StatusCode wyqsFFTInit_##K(FFTSpec_##K** ppSpec, int32_t order, FftFlag flag, AlgHint hint, Wyq8u* specMem, \
                               Wyq8u* initBuf);
WYQ_FFT_KIND_DECL(C_32fc)
WYQ_FFT_KIND_DECL(C_32f)
WYQ_FFT_KIND_DECL(R_32f)
WYQ_FFT_KIND_DECL(C_64fc)
WYQ_FFT_KIND_DECL(C_64f)
WYQ_FFT_KIND_DECL(R_64f)
#undef WYQ_FFT_KIND_DECL
#define WYQ_FFT_C_DECL(D, t, T)                                                                                  \
    StatusCode wyqsFFT##D##_CToC_##t##c(const T##c* src, T##c* dst, const FFTSpec_C_##t##c* spec, Wyq8u* work); \
    StatusCode wyqsFFT##D##_CToC_##t##c_I(T##c* srcDst, const FFTSpec_C_##t##c* spec, Wyq8u* work);             \
    StatusCode wyqsFFT##D##_CToC_##t(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm,                        \
                                     const FFTSpec_C_##t* spec, Wyq8u* work);                                   \
    StatusCode wyqsFFT##D##_CToC_##t##_I(T* srcDstRe, T* srcDstIm, const FFTSpec_C_##t* spec, Wyq8u* work);
WYQ_FFT_C_DECL(Fwd, 32f, Wyq32f)
WYQ_FFT_C_DECL(Inv, 32f, Wyq32f)
WYQ_FFT_C_DECL(Fwd, 64f, Wyq64f)
WYQ_FFT_C_DECL(Inv, 64f, Wyq64f)
#undef WYQ_FFT_C_DECL
#define WYQ_FFT_R_DECL(name, t, T)                                                                       \
    StatusCode wyqsFFT##name##_##t(const T* src, T* dst, const FFTSpec_R_##t* spec, Wyq8u* work); \
    StatusCode wyqsFFT##name##_##t##_I(T* srcDst, const FFTSpec_R_##t* spec, Wyq8u* work);
#define WYQ_FFT_R_DECLS(t, T)                  \
    WYQ_FFT_R_DECL(Fwd_RToPack, t, T)          \
    WYQ_FFT_R_DECL(Fwd_RToPerm, t, T)          \
    WYQ_FFT_R_DECL(Fwd_RToCCS, t, T)           \
    WYQ_FFT_R_DECL(Inv_PackToR, t, T)          \
    WYQ_FFT_R_DECL(Inv_PermToR, t, T)          \
    WYQ_FFT_R_DECL(Inv_CCSToR, t, T)
WYQ_FFT_R_DECLS(32f, Wyq32f)
WYQ_FFT_R_DECLS(64f, Wyq64f)
#undef WYQ_FFT_R_DECLS
#undef WYQ_FFT_R_DECL

/* --- DFT of any length --- */
/* A DFT of N >= 1 points is prepared once into caller memory like the FFT: wyqsDFTGetSize_<kind> reports
 * the bytes of spec, initialisation buffer and work buffer (each with 64 bytes of alignment slack),
 * wyqsDFTInit_<kind> builds the spec at specMem rounded up to 64; the transforms take specMem itself (cast
 * to the kind's spec type) and round it the same way. Tables are addressed relative to the spec, and a
 * nested FFT spec by address: a spec cannot be moved. Signs, flags and the real layouts Perm, Pack and CCS
 * are those of the FFT (CCS of odd N holds N + 1 values). Checks of the size query: a null out-pointer
 * ErrNullPointer, len < 1 ErrSize, a bad flag ErrFftFlag (outputs 640, 0, 0), lengths whose plan does not
 * exist or whose sizes do not fit in 31 bits ErrSize. Init: null specMem ErrNullPointer, len < 1 ErrSize,
 * bad flag ErrFftFlag, the same length errors ErrSize, a null initBuf for N > 16 that is not a power of
 * two ErrNullPointer. Transforms: null spec ErrNullPointer, a spec of another kind ErrSpecMismatch, null
 * data ErrNullPointer, null work while the spec needs one ErrNullPointer. dst may equal src.
 * Goertzel: one spectral value at the relative frequency f in [0, 1) (f = k/len gives X[k]); the double
 * forms return e^(2 pi i f len) sum x[n] e^(-2 pi i f n), the others sum x[n] e^(-2 pi i f n), the 16-bit
 * ones times 2^-scaleFactor (scaleFactor clamped to [-127, 126]), rounded to nearest even and saturated.
 * Checks: null pointers ErrNullPointer, len < 1 ErrSize, f outside [0, 1) ErrRelFreq. */
enum {
    TagDFT_C_32fc = 13,
    TagDFT_C_32f  = 14,
    TagDFT_R_32f  = 15,
    TagDFT_C_64fc = 16,
    TagDFT_C_64f  = 17,
    TagDFT_R_64f  = 18
};
typedef struct DFTSpec_C_32fc DFTSpec_C_32fc;
typedef struct DFTSpec_C_32f DFTSpec_C_32f;
typedef struct DFTSpec_R_32f DFTSpec_R_32f;
typedef struct DFTSpec_C_64fc DFTSpec_C_64fc;
typedef struct DFTSpec_C_64f DFTSpec_C_64f;
typedef struct DFTSpec_R_64f DFTSpec_R_64f;
#define WYQ_DFT_KIND_DECL(K)                                                                              \
    StatusCode wyqsDFTGetSize_##K(int32_t len, int32_t flag, AlgHint hint, int32_t* specSize,          \
                                  int32_t* initSize, int32_t* workSize);                               \
    StatusCode wyqsDFTInit_##K(int32_t len, int32_t flag, AlgHint hint, Wyq8u* specMem, Wyq8u* initBuf);
WYQ_DFT_KIND_DECL(C_32fc)
WYQ_DFT_KIND_DECL(C_32f)
WYQ_DFT_KIND_DECL(R_32f)
WYQ_DFT_KIND_DECL(C_64fc)
WYQ_DFT_KIND_DECL(C_64f)
WYQ_DFT_KIND_DECL(R_64f)
#undef WYQ_DFT_KIND_DECL
#define WYQ_DFT_C_DECL(D, t, T)                                                                             \
    StatusCode wyqsDFT##D##_CToC_##t##c(const T##c* src, T##c* dst, const DFTSpec_C_##t##c* spec, Wyq8u* work); \
    StatusCode wyqsDFT##D##_CToC_##t(const T* srcRe, const T* srcIm, T* dstRe, T* dstIm,                   \
                                     const DFTSpec_C_##t* spec, Wyq8u* work);
WYQ_DFT_C_DECL(Fwd, 32f, Wyq32f)
WYQ_DFT_C_DECL(Inv, 32f, Wyq32f)
WYQ_DFT_C_DECL(Fwd, 64f, Wyq64f)
WYQ_DFT_C_DECL(Inv, 64f, Wyq64f)
#undef WYQ_DFT_C_DECL
#define WYQ_DFT_R_DECL(name, t, T) \
    StatusCode wyqsDFT##name##_##t(const T* src, T* dst, const DFTSpec_R_##t* spec, Wyq8u* work);
#define WYQ_DFT_R_DECLS(t, T)         \
    WYQ_DFT_R_DECL(Fwd_RToPerm, t, T) \
    WYQ_DFT_R_DECL(Fwd_RToPack, t, T) \
    WYQ_DFT_R_DECL(Fwd_RToCCS, t, T)  \
    WYQ_DFT_R_DECL(Inv_PermToR, t, T) \
    WYQ_DFT_R_DECL(Inv_PackToR, t, T) \
    WYQ_DFT_R_DECL(Inv_CCSToR, t, T)
WYQ_DFT_R_DECLS(32f, Wyq32f)
WYQ_DFT_R_DECLS(64f, Wyq64f)
#undef WYQ_DFT_R_DECLS
#undef WYQ_DFT_R_DECL
StatusCode wyqsGoertz_64f(const Wyq64f* src, int32_t len, Wyq64fc* dst, Wyq64f freq);
StatusCode wyqsGoertz_64fc(const Wyq64fc* src, int32_t len, Wyq64fc* dst, Wyq64f freq);
StatusCode wyqsGoertz_32f(const Wyq32f* src, int32_t len, Wyq32fc* dst, Wyq32f freq);
StatusCode wyqsGoertz_32fc(const Wyq32fc* src, int32_t len, Wyq32fc* dst, Wyq32f freq);
StatusCode wyqsGoertz_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16sc* dst, Wyq32f freq, int scaleFactor);
StatusCode wyqsGoertz_16sc_Sfs(const Wyq16sc* src, int32_t len, Wyq16sc* dst, Wyq32f freq, int scaleFactor);

/* --- DCT and Hilbert transform --- */
/* Orthonormal DCT of any length N >= 1: the forward transform is the DCT-II
 * X[k] = c(k) sum x[n] cos(pi (2n+1) k / 2N), the inverse the DCT-III, c(0) = 1/sqrt(N), c(k) = sqrt(2/N).
 * Sized and built like the FFT: wyqsDCT<dir>GetSize_<t> reports spec, init and work bytes (the inverse
 * forwards to the forward query), wyqsDCT<dir>Init_<t> builds the spec at specMem rounded up to 64 and
 * returns that address in *ppSpec; a spec cannot be moved. Plans by N: 1, 2, 4, 8 fixed kernels (no work
 * buffer), other powers of two one real FFT (up to 2^26 double, 2^27 float), other N up to 45 (double) or
 * 35 (float) cosine sums, longer N a chirp convolution (the query accepts N < 2^24 double, < 2^25 float;
 * Init N < 2^25 and < 2^26). Checks: N < 1 ErrSize before the pointers, a null pointer ErrNullPointer,
 * N beyond its plan ErrSize, inner FFT errors passed through; transforms: a null spec, src or dst
 * ErrNullPointer, a spec of another direction or precision ErrSpecMismatch, a null work buffer where the
 * plan needs one ErrNullPointer. dst may equal src.
 * Hilbert: dst = the analytic signal of the N real values of src (real part x, imaginary part its
 * Hilbert transform), through a real DFT, a one-sided weighting and an inverse complex DFT; dst needs room
 * for N complex values. The spec is built at the given address (no alignment needed) and the buffer of
 * bufSize bytes serves Init and the transform. Checks: null pointers ErrNullPointer before N < 1 ErrSize;
 * DFT errors passed through; sizes beyond 31 bits ErrSize; a spec of another family ErrSpecMismatch. */
enum {
    TagDCTFwd_32f = 21,
    TagDCTInv_32f = 22,
    TagDCTFwd_64f = 23,
    TagDCTInv_64f = 24
};
typedef struct DCTFwdSpec_32f DCTFwdSpec_32f;
typedef struct DCTInvSpec_32f DCTInvSpec_32f;
typedef struct DCTFwdSpec_64f DCTFwdSpec_64f;
typedef struct DCTInvSpec_64f DCTInvSpec_64f;
#define WYQ_DCT_DECL(D, t, T)                                                                                \
    StatusCode wyqsDCT##D##GetSize_##t(int32_t len, AlgHint hint, int32_t* specSize, int32_t* initSize,     \
                                       int32_t* workSize);                                                 \
    StatusCode wyqsDCT##D##Init_##t(DCT##D##Spec_##t** ppSpec, int32_t len, AlgHint hint, Wyq8u* specMem,   \
                                    Wyq8u* initBuf);                                                       \
    StatusCode wyqsDCT##D##_##t(const T* src, T* dst, const DCT##D##Spec_##t* spec, Wyq8u* workBuf);       \
    StatusCode wyqsDCT##D##_##t##_I(T* srcDst, const DCT##D##Spec_##t* spec, Wyq8u* workBuf);
WYQ_DCT_DECL(Fwd, 32f, Wyq32f)
WYQ_DCT_DECL(Inv, 32f, Wyq32f)
WYQ_DCT_DECL(Fwd, 64f, Wyq64f)
WYQ_DCT_DECL(Inv, 64f, Wyq64f)
#undef WYQ_DCT_DECL
enum { TagHilbert = 0x434D4145 };
typedef struct HilbertSpec HilbertSpec;
StatusCode wyqsHilbertGetSize_32f32fc(int32_t len, AlgHint hint, int32_t* specSize, int32_t* bufSize);
StatusCode wyqsHilbertInit_32f32fc(int32_t len, AlgHint hint, HilbertSpec* spec, Wyq8u* buf);
StatusCode wyqsHilbert_32f32fc(const Wyq32f* src, Wyq32fc* dst, const HilbertSpec* spec, Wyq8u* buf);

/* --- wavelet transforms by two-channel filter banks, Haar transform --- */
/* Forward: each channel (low, high) turns the signal x (all samples of all calls) into
 * y[k] = sum_m h[m] x[2k - O - m] with its taps h (len >= 1) and offset O >= -1; samples before the first
 * call are the channel's delay line (zeros after Init): its last len + O - 1 samples, oldest first. One
 * call takes 2 dstLen source samples and writes dstLen outputs per channel. Inverse: each band b (srcLen
 * samples a call) is up-sampled, u[2q + (O & 1)] = b[q - O/2], zeros between, and filtered with its taps;
 * dst[n] = the sum of both filtered bands, 2 srcLen outputs a call; its delay line holds the last
 * (len + (O & 1) - 1)/2 + O/2 band samples. The state is one caller block of the queried size (ElemType
 * of the integer side: Elem32f, Elem8u, Elem16u, Elem16s), built by Init and holding addresses into
 * itself (it cannot be moved); integer destinations are rounded to nearest even and saturated.
 * Checks: size query null ErrNullPointer, bad type ErrDataType, len < 1 ErrSize, offset < -1 ErrWtOffset,
 * sizes beyond 31 bits ErrSize (tap counts) or ErrWtOffset (offsets); Init null pointers ErrNullPointer,
 * then the same; transforms and delay lines null state or arrays ErrNullPointer, a state of another kind
 * ErrSpecMismatch, a length below 1 ErrSize.
 * Haar: low[k] = x[2k] + (x[2k+1] - x[2k])/2, high[k] = (x[2k+1] - x[2k])/2, an odd last sample goes to
 * the low band alone; the inverse rebuilds x[2k] = low - high, x[2k+1] = low + high. The 16-bit forms
 * work on exact integers, then scale by 2^-(scaleFactor + 1) (forward, of the sum and the difference) or
 * 2^-scaleFactor (inverse), rounded half to even and saturated. Null pointers ErrNullPointer, len < 1
 * ErrSize. */
enum {
    TagWTFwd_32f = 43,
    TagWTFwd_8u32f = 44,
    TagWTFwd_16u32f = 46,
    TagWTFwd_16s32f = 47,
    TagWTInv_32f = 52,
    TagWTInv_32f8u = 53,
    TagWTInv_32f16u = 55,
    TagWTInv_32f16s = 56
};
typedef struct WTFwdState WTFwdState;
typedef struct WTInvState WTInvState;
StatusCode wyqsWTFwdGetSize(ElemType srcType, int32_t lenLow, int32_t offsLow, int32_t lenHigh, int32_t offsHigh,
                            int32_t* size);
StatusCode wyqsWTInvGetSize(ElemType dstType, int32_t lenLow, int32_t offsLow, int32_t lenHigh, int32_t offsHigh,
                            int32_t* size);
#define WYQ_WT_FWD_DECL(s, S)                                                                                 \
    StatusCode wyqsWTFwdInit_##s(WTFwdState* state, const Wyq32f* tapsLow, int32_t lenLow, int32_t offsLow,  \
                                 const Wyq32f* tapsHigh, int32_t lenHigh, int32_t offsHigh);                 \
    StatusCode wyqsWTFwd_##s(const S* src, Wyq32f* dstLow, Wyq32f* dstHigh, int32_t dstLen, WTFwdState* state); \
    StatusCode wyqsWTFwdGetDlyLine_##s(const WTFwdState* state, Wyq32f* dlyLow, Wyq32f* dlyHigh);            \
    StatusCode wyqsWTFwdSetDlyLine_##s(WTFwdState* state, const Wyq32f* dlyLow, const Wyq32f* dlyHigh);
WYQ_WT_FWD_DECL(32f, Wyq32f)
WYQ_WT_FWD_DECL(8u32f, Wyq8u)
WYQ_WT_FWD_DECL(16s32f, Wyq16s)
WYQ_WT_FWD_DECL(16u32f, Wyq16u)
#undef WYQ_WT_FWD_DECL
#define WYQ_WT_INV_DECL(s, D)                                                                                 \
    StatusCode wyqsWTInvInit_##s(WTInvState* state, const Wyq32f* tapsLow, int32_t lenLow, int32_t offsLow,  \
                                 const Wyq32f* tapsHigh, int32_t lenHigh, int32_t offsHigh);                 \
    StatusCode wyqsWTInv_##s(const Wyq32f* srcLow, const Wyq32f* srcHigh, int32_t srcLen, D* dst,           \
                             WTInvState* state);                                                             \
    StatusCode wyqsWTInvGetDlyLine_##s(const WTInvState* state, Wyq32f* dlyLow, Wyq32f* dlyHigh);            \
    StatusCode wyqsWTInvSetDlyLine_##s(WTInvState* state, const Wyq32f* dlyLow, const Wyq32f* dlyHigh);
WYQ_WT_INV_DECL(32f, Wyq32f)
WYQ_WT_INV_DECL(32f8u, Wyq8u)
WYQ_WT_INV_DECL(32f16s, Wyq16s)
WYQ_WT_INV_DECL(32f16u, Wyq16u)
#undef WYQ_WT_INV_DECL
StatusCode wyqsWTHaarFwd_16s_Sfs(const Wyq16s* src, int32_t len, Wyq16s* dstLow, Wyq16s* dstHigh, int scaleFactor);
StatusCode wyqsWTHaarFwd_32f(const Wyq32f* src, int32_t len, Wyq32f* dstLow, Wyq32f* dstHigh);
StatusCode wyqsWTHaarFwd_64f(const Wyq64f* src, int32_t len, Wyq64f* dstLow, Wyq64f* dstHigh);
StatusCode wyqsWTHaarInv_16s_Sfs(const Wyq16s* srcLow, const Wyq16s* srcHigh, Wyq16s* dst, int32_t len, int scaleFactor);
StatusCode wyqsWTHaarInv_32f(const Wyq32f* srcLow, const Wyq32f* srcHigh, Wyq32f* dst, int32_t len);
StatusCode wyqsWTHaarInv_64f(const Wyq64f* srcLow, const Wyq64f* srcHigh, Wyq64f* dst, int32_t len);

/* --- IIR filters with double-precision coefficients, IIR design --- */
/* A state is built in caller memory: the size query reports the bytes (count = the order N, or the number
 * of biquad sections), the initialisation builds the state at the block rounded up to 32 bytes. Taps: order
 * N gives b0..bN, a0..aN (2N + 2 values); a cascade gives b0 b1 b2 a0 a1 a2 per section; 64fc kinds take
 * complex values. a0 = 0 (and a cascade's b0 = 0) gives ErrDivByZeroConst. The delay line is that of the
 * transposed direct form II (N values, or d0 d1 per section); the direct-form-I kind keeps per section
 * x(n-2) x(n-1) y(n-2) y(n-1) as its history. A state holds absolute addresses of its tables: it cannot be
 * moved or copied. Size queries: null pointer ErrNullPointer, count < 1 or a size beyond 2^31 - 1 bytes
 * ErrFilterOrder. Inits: null taps, state pointer or buffer ErrNullPointer, then the count as above.
 * Delay lines: null ErrNullPointer, a state of another kind ErrSpecMismatch; a null line given to a Set
 * clears it. Filtering: null pointers ErrNullPointer, len < 1 ErrSize, a state of another kind
 * ErrSpecMismatch. Integer results are y * 2^-sf rounded in the caller's rounding mode and saturated; a
 * NaN gives the upper limit (the 32s cascades: the limit of its sign). Consecutive calls continue one
 * signal. */
typedef struct IirState IirState;
enum {
    TagIIR_64f             = 0x49493133,
    TagIIRBiQuad_64f       = 0x49493134,
    TagIIR_64fc            = 0x49493135,
    TagIIRBiQuad_64fc      = 0x49493136,
    TagIIR64f_32f          = 0x49493137,
    TagIIR64fBiQuad_32f    = 0x49493138,
    TagIIR64fc_32fc        = 0x49493139,
    TagIIR64fcBiQuad_32fc  = 0x49493230,
    TagIIR64f_32s          = 0x49493231,
    TagIIR64fBiQuad_32s    = 0x49493232,
    TagIIR64fc_32sc        = 0x49493233,
    TagIIR64fcBiQuad_32sc  = 0x49493234,
    TagIIR64f_16s          = 0x49493235,
    TagIIR64fBiQuad_16s    = 0x49493236,
    TagIIR64fc_16sc        = 0x49493237,
    TagIIR64fcBiQuad_16sc  = 0x49493238,
    TagIIR64fBiQuadDF1_32s = 0x49493330
};
StatusCode wyqsIIRGetStateSize_64f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_BiQuad_64f(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_64fc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_BiQuad_64fc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_32f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_BiQuad_32f(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_32fc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_BiQuad_32fc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_32s(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_BiQuad_32s(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_32sc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_BiQuad_32sc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_16s(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_BiQuad_16s(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_16sc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64fc_BiQuad_16sc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize64f_BiQuad_DF1_32s(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRInit_64f(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit_BiQuad_64f(IirState** ppState, const Wyq64f* pTaps, int32_t numBq, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit_64fc(IirState** ppState, const Wyq64fc* pTaps, int32_t order, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit_BiQuad_64fc(IirState** ppState, const Wyq64fc* pTaps, int32_t numBq, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_32f(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_BiQuad_32f(IirState** ppState, const Wyq64f* pTaps, int32_t numBq, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_32fc(IirState** ppState, const Wyq64fc* pTaps, int32_t order, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_BiQuad_32fc(IirState** ppState, const Wyq64fc* pTaps, int32_t numBq, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_32s(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_BiQuad_32s(IirState** ppState, const Wyq64f* pTaps, int32_t numBq, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_32sc(IirState** ppState, const Wyq64fc* pTaps, int32_t order, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_BiQuad_32sc(IirState** ppState, const Wyq64fc* pTaps, int32_t numBq, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_16s(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_BiQuad_16s(IirState** ppState, const Wyq64f* pTaps, int32_t numBq, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_16sc(IirState** ppState, const Wyq64fc* pTaps, int32_t order, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64fc_BiQuad_16sc(IirState** ppState, const Wyq64fc* pTaps, int32_t numBq, const Wyq64fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit64f_BiQuad_DF1_32s(IirState** ppState, const Wyq64f* pTaps, int32_t numBq, const Wyq32s* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRGetDlyLine_64f(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRSetDlyLine_64f(IirState* pState, const Wyq64f* pDlyLine);
StatusCode wyqsIIRGetDlyLine_64fc(const IirState* pState, Wyq64fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine_64fc(IirState* pState, const Wyq64fc* pDlyLine);
StatusCode wyqsIIRGetDlyLine64f_32f(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRSetDlyLine64f_32f(IirState* pState, const Wyq64f* pDlyLine);
StatusCode wyqsIIRGetDlyLine64fc_32fc(const IirState* pState, Wyq64fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine64fc_32fc(IirState* pState, const Wyq64fc* pDlyLine);
StatusCode wyqsIIRGetDlyLine64f_32s(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRSetDlyLine64f_32s(IirState* pState, const Wyq64f* pDlyLine);
StatusCode wyqsIIRGetDlyLine64fc_32sc(const IirState* pState, Wyq64fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine64fc_32sc(IirState* pState, const Wyq64fc* pDlyLine);
StatusCode wyqsIIRGetDlyLine64f_16s(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRSetDlyLine64f_16s(IirState* pState, const Wyq64f* pDlyLine);
StatusCode wyqsIIRGetDlyLine64fc_16sc(const IirState* pState, Wyq64fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine64fc_16sc(IirState* pState, const Wyq64fc* pDlyLine);
/* The history of the direct-form-I kind as integers: 4 values per section, read rounded to nearest even. */
StatusCode wyqsIIRGetDlyLine64f_DF1_32s(const IirState* pState, Wyq32s* pDlyLine);
StatusCode wyqsIIRSetDlyLine64f_DF1_32s(IirState* pState, const Wyq32s* pDlyLine);
StatusCode wyqsIIR_64f(const Wyq64f* pSrc, Wyq64f* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIR_64f_I(Wyq64f* pSrcDst, int32_t len, IirState* pState);
StatusCode wyqsIIR_64fc(const Wyq64fc* pSrc, Wyq64fc* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIR_64fc_I(Wyq64fc* pSrcDst, int32_t len, IirState* pState);
/* Lower-precision data through a double-precision filter; source and destination must not overlap in the
 * out-of-place forms. The 32s entries also take the two 32s cascade kinds. */
StatusCode wyqsIIR64f_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIR64f_32f_I(Wyq32f* pSrcDst, int32_t len, IirState* pState);
StatusCode wyqsIIR64fc_32fc(const Wyq32fc* pSrc, Wyq32fc* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIR64fc_32fc_I(Wyq32fc* pSrcDst, int32_t len, IirState* pState);
StatusCode wyqsIIR64f_32s_Sfs(const Wyq32s* pSrc, Wyq32s* pDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64f_32s_ISfs(Wyq32s* pSrcDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64fc_32sc_Sfs(const Wyq32sc* pSrc, Wyq32sc* pDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64fc_32sc_ISfs(Wyq32sc* pSrcDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64f_16s_Sfs(const Wyq16s* pSrc, Wyq16s* pDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64f_16s_ISfs(Wyq16s* pSrcDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64fc_16sc_Sfs(const Wyq16sc* pSrc, Wyq16sc* pDst, int32_t len, IirState* pState, int32_t scaleFactor);
StatusCode wyqsIIR64fc_16sc_ISfs(Wyq16sc* pSrcDst, int32_t len, IirState* pState, int32_t scaleFactor);
/* Several 32s channels of one length, each with its own state (all of one kind) and scale factor. Checks:
 * null tables ErrNullPointer, len < 1 ErrSize, nChannels < 1 ErrChannelCode, a null first state
 * ErrNullPointer, its kind not a 32s kind ErrSpecMismatch; then per channel (per pair of channels for the
 * cascades), just before it is filtered, a null state or signal ErrNullPointer and a state of another kind
 * ErrSpecMismatch: the channels before it stay filtered. */
StatusCode wyqsIIR64f_32s_PSfs(const Wyq32s** ppSrc, Wyq32s** ppDst, int32_t len, int32_t nChannels, IirState** ppState,
                               const int32_t* pScaleFactor);
StatusCode wyqsIIR64f_32s_IPSfs(Wyq32s** ppSrcDst, int32_t len, int32_t nChannels, IirState** ppState,
                                const int32_t* pScaleFactor);
/* Butterworth and Chebyshev type I low-pass and high-pass design, orders 1..12: taps b0..bN, 1, a1..aN for
 * the 64f initialisation. cutoff in (0, 0.5) of the sampling rate (the 3 dB point, or the ripple band's
 * edge); ripple in (0, 29] dB for IirChebyshev1 only. The buffer (wyqsIIRGenGetBufferSize bytes, any
 * alignment) is scratch. Checks: null taps or buffer ErrNullPointer, cutoff ErrIirGenCutoff, order
 * ErrIirGenOrder, ripple ErrIirGenPassband, a kind other than the two ErrBadArgument. */
typedef int32_t IirFilterType;
enum {
    IirButterworth = 0,
    IirChebyshev1  = 1
};
StatusCode wyqsIIRGenGetBufferSize(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGenLowpass_64f(Wyq64f cutoff, Wyq64f ripple, int32_t order, Wyq64f* pTaps, IirFilterType kind,
                                 Wyq8u* pBuffer);
StatusCode wyqsIIRGenHighpass_64f(Wyq64f cutoff, Wyq64f ripple, int32_t order, Wyq64f* pTaps, IirFilterType kind,
                                  Wyq8u* pBuffer);

/* --- IIR filters with single-precision coefficients, forward-backward and sparse IIR --- */
/* The single-precision states follow the double-precision ones above: a size query (count = the order N,
 * or the number of biquad sections; the AVX2 build reports larger sizes for the arbitrary-order 32f and 32fc
 * kinds of orders 1..8), an initialisation at the block rounded up to 32 bytes, the same tap orders, the
 * transposed direct form II delay line (the direct-form-I kind: x(n-2) x(n-1) y(n-2) y(n-1) per section,
 * 4 values). Taps are divided by a0 in single precision; a0 = 0, or a real or complex cascade's b0 = 0,
 * gives ErrDivByZeroConst. Sizes beyond 2^31 - 1 bytes give ErrFilterOrder. Filtering runs in single
 * precision; 16-bit results are y * 2^-sf rounded in the caller's rounding mode and saturated. */
typedef struct IirState32f IirState32f;
typedef struct IirState32fc IirState32fc;
enum {
    TagIIR_32f             = 0x49493031,
    TagIIRBiQuad_32f       = 0x49493032,
    TagIIR_32fc            = 0x49493033,
    TagIIRBiQuad_32fc      = 0x49493034,
    TagIIR32f_16s          = 0x49493035,
    TagIIR32fBiQuad_16s    = 0x49493036,
    TagIIR32fc_16sc        = 0x49493037,
    TagIIR32fcBiQuad_16sc  = 0x49493038,
    TagIIRBiQuadDF1_32f    = 0x49493239
};
StatusCode wyqsIIRGetStateSize_32f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_BiQuad_32f(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_BiQuad_DF1_32f(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRInit_32f(IirState32f** ppState, const Wyq32f* pTaps, int32_t order, const Wyq32f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRInit_BiQuad_32f(IirState32f** ppState, const Wyq32f* pTaps, int32_t numBq, const Wyq32f* pDlyLine,
                                  Wyq8u* pBuf);
StatusCode wyqsIIRInit_BiQuad_DF1_32f(IirState32f** ppState, const Wyq32f* pTaps, int32_t numBq, const Wyq32f* pDlyLine,
                                      Wyq8u* pBuf);
StatusCode wyqsIIRGetDlyLine_32f(const IirState32f* pState, Wyq32f* pDlyLine);
StatusCode wyqsIIRSetDlyLine_32f(IirState32f* pState, const Wyq32f* pDlyLine);
StatusCode wyqsIIRGetStateSize_32fc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize_BiQuad_32fc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRInit_32fc(IirState32fc** ppState, const Wyq32fc* pTaps, int32_t order, const Wyq32fc* pDlyLine,
                            Wyq8u* pBuf);
StatusCode wyqsIIRInit_BiQuad_32fc(IirState32fc** ppState, const Wyq32fc* pTaps, int32_t numBq, const Wyq32fc* pDlyLine,
                                   Wyq8u* pBuf);
StatusCode wyqsIIRGetDlyLine_32fc(const IirState32fc* pState, Wyq32fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine_32fc(IirState32fc* pState, const Wyq32fc* pDlyLine);
StatusCode wyqsIIR_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState32f* pState);
StatusCode wyqsIIR_32f_I(Wyq32f* pSrcDst, int32_t len, IirState32f* pState);
/* Several channels of one length, each with its own biquad state, all of the kind of channel 0 (TDF-II or
 * direct-form-I cascades). Checks: null tables ErrNullPointer, len < 1 ErrSize, nChannels < 1 ErrChannels,
 * a null first state ErrNullPointer, its kind not a real cascade ErrSpecMismatch; then per pair of channels
 * (and the odd last one), just before it is filtered, null pointers ErrNullPointer and another kind
 * ErrSpecMismatch: the channels before it stay filtered. */
StatusCode wyqsIIR_32f_P(const Wyq32f** ppSrc, Wyq32f** ppDst, int32_t len, int32_t nChannels, IirState32f** ppState);
StatusCode wyqsIIR_32f_IP(Wyq32f** ppSrcDst, int32_t len, int32_t nChannels, IirState32f** ppState);
StatusCode wyqsIIR_32fc(const Wyq32fc* pSrc, Wyq32fc* pDst, int32_t len, IirState32fc* pState);
StatusCode wyqsIIR_32fc_I(Wyq32fc* pSrcDst, int32_t len, IirState32fc* pState);
StatusCode wyqsIIRGetStateSize32f_16s(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize32f_BiQuad_16s(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize32fc_16sc(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRGetStateSize32fc_BiQuad_16sc(int32_t numBq, int32_t* pBufferSize);
StatusCode wyqsIIRInit32f_16s(IirState32f** ppState, const Wyq32f* pTaps, int32_t order, const Wyq32f* pDlyLine,
                              Wyq8u* pBuf);
StatusCode wyqsIIRInit32f_BiQuad_16s(IirState32f** ppState, const Wyq32f* pTaps, int32_t numBq, const Wyq32f* pDlyLine,
                                     Wyq8u* pBuf);
StatusCode wyqsIIRInit32fc_16sc(IirState32fc** ppState, const Wyq32fc* pTaps, int32_t order, const Wyq32fc* pDlyLine,
                                Wyq8u* pBuf);
StatusCode wyqsIIRInit32fc_BiQuad_16sc(IirState32fc** ppState, const Wyq32fc* pTaps, int32_t numBq,
                                       const Wyq32fc* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRGetDlyLine32f_16s(const IirState32f* pState, Wyq32f* pDlyLine);
StatusCode wyqsIIRSetDlyLine32f_16s(IirState32f* pState, const Wyq32f* pDlyLine);
StatusCode wyqsIIRGetDlyLine32fc_16sc(const IirState32fc* pState, Wyq32fc* pDlyLine);
StatusCode wyqsIIRSetDlyLine32fc_16sc(IirState32fc* pState, const Wyq32fc* pDlyLine);
StatusCode wyqsIIR32f_16s_Sfs(const Wyq16s* pSrc, Wyq16s* pDst, int32_t len, IirState32f* pState, int32_t scaleFactor);
StatusCode wyqsIIR32f_16s_ISfs(Wyq16s* pSrcDst, int32_t len, IirState32f* pState, int32_t scaleFactor);
StatusCode wyqsIIR32fc_16sc_Sfs(const Wyq16sc* pSrc, Wyq16sc* pDst, int32_t len, IirState32fc* pState,
                                int32_t scaleFactor);
StatusCode wyqsIIR32fc_16sc_ISfs(Wyq16sc* pSrcDst, int32_t len, IirState32fc* pState, int32_t scaleFactor);
/* Forward-backward (zero-phase) filtering of a whole signal of at least 3N + 1 samples: extended by odd
 * reflection by 3N samples at both ends, filtered forward from the steady state scaled by the first
 * extended sample, reversed, filtered again from the steady state, reversed back. The state is the plain
 * arbitrary-order state of the variant followed by the steady-state vector and two work buffers; only a
 * state made by the forward-backward Init is filtered (others: ErrSpecMismatch). The steady state assumes
 * a0 = 1. Source and destination must not overlap. Checks: null pointers ErrNullPointer, a state of another
 * kind ErrSpecMismatch, len < 3N + 1 ErrIirIirLength. A delay line given to Init or Set is the forward
 * pass's start (times the first extended sample) for the next call only; a null one set restores the
 * steady state. */
StatusCode wyqsIIRIIRGetStateSize_32f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRIIRGetStateSize64f_32f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRIIRGetStateSize_64f(int32_t order, int32_t* pBufferSize);
StatusCode wyqsIIRIIRInit_32f(IirState32f** ppState, const Wyq32f* pTaps, int32_t order, const Wyq32f* pDlyLine,
                              Wyq8u* pBuf);
StatusCode wyqsIIRIIRInit64f_32f(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine,
                                 Wyq8u* pBuf);
StatusCode wyqsIIRIIRInit_64f(IirState** ppState, const Wyq64f* pTaps, int32_t order, const Wyq64f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRIIR_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState32f* pState);
StatusCode wyqsIIRIIR_32f_I(Wyq32f* pSrcDst, int32_t len, IirState32f* pState);
StatusCode wyqsIIRIIR64f_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIRIIR64f_32f_I(Wyq32f* pSrcDst, int32_t len, IirState* pState);
StatusCode wyqsIIRIIR_64f(const Wyq64f* pSrc, Wyq64f* pDst, int32_t len, IirState* pState);
StatusCode wyqsIIRIIR_64f_I(Wyq64f* pSrcDst, int32_t len, IirState* pState);
StatusCode wyqsIIRIIRGetDlyLine_32f(const IirState32f* pState, Wyq32f* pDlyLine);
StatusCode wyqsIIRIIRSetDlyLine_32f(IirState32f* pState, const Wyq32f* pDlyLine);
StatusCode wyqsIIRIIRGetDlyLine64f_32f(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRIIRSetDlyLine64f_32f(IirState* pState, const Wyq64f* pDlyLine);
StatusCode wyqsIIRIIRGetDlyLine_64f(const IirState* pState, Wyq64f* pDlyLine);
StatusCode wyqsIIRIIRSetDlyLine_64f(IirState* pState, const Wyq64f* pDlyLine);
/* Sparse IIR: y[n] = sum of ft_k x[n - fp_k] (k < F) + sum of bt_k y[n - bp_k] (k < B), the feedback
 * products added as given. Taps: F feed-forward then B feedback; positions likewise: feed-forward delays
 * from 0 up, feedback delays from 1 up, each list strictly rising. The size query takes the counts and the
 * largest delays O_F, O_B (at least those given to Init; the block needs no alignment). Delay line: x(-1)
 * .. x(-O_F), then y(-1) .. y(-O_B), or null for silence. Checks: size: null ErrNullPointer, F < 1 or B < 0
 * ErrFilterOrder, O_F < 0 or O_B < 0 ErrSparseTaps, a size beyond 2^31 - 1 bytes ErrFilterOrder (from the
 * counts) or ErrSparseTaps (from the delays); Init: nulls ErrNullPointer, F < 1 or B < 1 ErrFilterOrder,
 * delays out of rule or too large ErrSparseTaps; filtering: nulls ErrNullPointer, len < 1 ErrSize. The
 * state is not checked further; source and destination must not overlap. */
typedef struct IirSparseState32f IirSparseState32f;
StatusCode wyqsIIRSparseGetStateSize_32f(int32_t nzTapsLen1, int32_t nzTapsLen2, int32_t order1, int32_t order2,
                                         int32_t* pStateSize);
StatusCode wyqsIIRSparseInit_32f(IirSparseState32f** ppState, const Wyq32f* pNZTaps, const int32_t* pNZTapPos,
                                 int32_t nzTapsLen1, int32_t nzTapsLen2, const Wyq32f* pDlyLine, Wyq8u* pBuf);
StatusCode wyqsIIRSparse_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, IirSparseState32f* pState);

/* --- single-rate FIR filters --- */
/* y[n] = sum h[k] x[n-k], h[0] weighing the newest sample. A spec is prepared once into caller memory of the
 * size wyqsFIRSRGetSize reports (any address: it is rounded up to 64 bytes); every call takes a work buffer
 * of the reported size. Delay lines hold L-1 samples, oldest first; a null source stands for zeros, the
 * destination may be the source. AlgAuto chooses the direct or the transform path per call from the tap
 * count and the length; AlgDirect never transforms. The 16s and 16sc forms filter directly in single
 * precision through 32f and 32fc specs and round to nearest, ties to even, saturating. Tap counts whose
 * sizes leave 31 bits or whose transform order is beyond the FFT's range give ErrTapsLength. */
typedef int32_t FirTapLayout;
enum {
    TapsReplicated  = 0,
    TapsShiftedRows = 1
};
StatusCode wyqsFIRSRGetSize(int32_t tapsLen, ElemType tapsType, int32_t* pSpecSize, int32_t* pBufSize);
StatusCode wyqsFIRSRGetSize32f_32fc(int32_t tapsLen, int32_t* pSpecSize, int32_t* pBufSize);
StatusCode wyqsFIRSRInit_32f(const Wyq32f* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec);
StatusCode wyqsFIRSRInit_32fc(const Wyq32fc* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec);
StatusCode wyqsFIRSRInit_64f(const Wyq64f* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec);
StatusCode wyqsFIRSRInit_64fc(const Wyq64fc* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec);
StatusCode wyqsFIRSRInit32f_32fc(const Wyq32f* pTaps, int32_t tapsLen, AlgType algType, Wyq8u* pSpec);
#define WYQ_FIR_SR_DECL(name, T)                                                                  \
    StatusCode name(const T* pSrc, T* pDst, int32_t numIters, const Wyq8u* pSpec, const T* pDlySrc, \
                    T* pDlyDst, Wyq8u* pBuf);
WYQ_FIR_SR_DECL(wyqsFIRSR_32f, Wyq32f)
WYQ_FIR_SR_DECL(wyqsFIRSR_32fc, Wyq32fc)
WYQ_FIR_SR_DECL(wyqsFIRSR_64f, Wyq64f)
WYQ_FIR_SR_DECL(wyqsFIRSR_64fc, Wyq64fc)
WYQ_FIR_SR_DECL(wyqsFIRSR32f_32fc, Wyq32fc)
WYQ_FIR_SR_DECL(wyqsFIRSR_16s, Wyq16s)
WYQ_FIR_SR_DECL(wyqsFIRSR_16sc, Wyq16sc)
#undef WYQ_FIR_SR_DECL

/* --- multi-rate FIR filters --- */
/* Up-sampling by upFactor U (the input sample at upPhase of every U positions, zeros between), L taps,
 * down-sampling by downFactor D (the output at downPhase of every D): each call takes numIters D inputs
 * and gives numIters U outputs. Delay lines hold M = ceil(L/U) inputs, oldest first; a null source stands
 * for zeros, a null destination keeps nothing. U = D = 1 makes the spec a single-rate spec (its delay
 * line then in elements 1 .. L-1). The 16s and 16sc forms filter in single precision through 32f and 32fc
 * specs and round to nearest even, saturating. Checks: tapsLen < 1 ErrTapsLength, a factor below 0
 * ErrFirMrFactor, a phase outside [0, factor) ErrFirMrPhase (Init), null pointers ErrNullPointer, a bad
 * tapsType ErrDataType, a zero factor ErrFirMrFactor (size query), sizes or a cycle of 4 U D positions
 * beyond 31 bits ErrWorkBuffer; filtering: null pointers ErrNullPointer, numIters < 1 ErrSize. */
StatusCode wyqsFIRMRGetSize(int32_t tapsLen, int32_t upFactor, int32_t downFactor, ElemType tapsType,
                            int32_t* pSpecSize, int32_t* pBufSize);
StatusCode wyqsFIRMRGetSize32f_32fc(int32_t tapsLen, int32_t upFactor, int32_t downFactor, int32_t* pSpecSize,
                                    int32_t* pBufSize);
#define WYQ_FIR_MR_INIT_DECL(name, T)                                                                     \
    StatusCode name(const T* pTaps, int32_t tapsLen, int32_t upFactor, int32_t upPhase, int32_t downFactor, \
                    int32_t downPhase, Wyq8u* pSpec);
WYQ_FIR_MR_INIT_DECL(wyqsFIRMRInit_32f, Wyq32f)
WYQ_FIR_MR_INIT_DECL(wyqsFIRMRInit_32fc, Wyq32fc)
WYQ_FIR_MR_INIT_DECL(wyqsFIRMRInit_64f, Wyq64f)
WYQ_FIR_MR_INIT_DECL(wyqsFIRMRInit_64fc, Wyq64fc)
WYQ_FIR_MR_INIT_DECL(wyqsFIRMRInit32f_32fc, Wyq32f)
#undef WYQ_FIR_MR_INIT_DECL
#define WYQ_FIR_MR_DECL(name, T)                                                                  \
    StatusCode name(const T* pSrc, T* pDst, int32_t numIters, const Wyq8u* pSpec, const T* pDlySrc, \
                    T* pDlyDst, Wyq8u* pBuf);
WYQ_FIR_MR_DECL(wyqsFIRMR_32f, Wyq32f)
WYQ_FIR_MR_DECL(wyqsFIRMR_32fc, Wyq32fc)
WYQ_FIR_MR_DECL(wyqsFIRMR_64f, Wyq64f)
WYQ_FIR_MR_DECL(wyqsFIRMR_64fc, Wyq64fc)
WYQ_FIR_MR_DECL(wyqsFIRMR32f_32fc, Wyq32fc)
WYQ_FIR_MR_DECL(wyqsFIRMR_16s, Wyq16s)
WYQ_FIR_MR_DECL(wyqsFIRMR_16sc, Wyq16sc)
#undef WYQ_FIR_MR_DECL

/* --- convolution, autocorrelation, up- and down-sampling --- */
/* Convolve: dst[m] = sum_i src1[i] src2[m - i], src1Len + src2Len - 1 outputs, directly or through the
 * real FFT (byte 0 of algType: AlgAuto takes the FFT from 512 outputs and a shorter input of 64 on);
 * the buffer (any address, of the queried size) is required on every call. ConvBiased: dst[n] =
 * sum_k src1[k] src2[n - k] over the signal samples src2[-bias] .. src2[len2 - bias - 1] only.
 * AutoCorrNorm: dst[k] = sum_i x[i + k] conj(x[i]) for k < min(srcLen, dstLen), zeros beyond; byte 1 of
 * algType: 0 none, NormBiased 1/srcLen, NormUnbiased 1/(srcLen - k); a bad byte 1 is reported after the
 * unnormalised lags are written. Checks: null pointers ErrNullPointer, lengths below 1 ErrSize, byte 0
 * above 2 ErrAlgorithm; size queries: a bad type ErrDataType (size 0), transform errors passed through.
 * SampleUp: dst[k factor + phase] = src[k], zeros between; SampleDown: dst[k] = src[phase + k factor]
 * and *pPhase the next block's phase. Checks: null pointers ErrNullPointer, srcLen < 1 ErrSize, factor < 1
 * ErrSampleFactor, a phase outside [0, factor) ErrSamplePhase. */
enum {
    NormBiased   = 0x100,
    NormUnbiased = 0x200
};
StatusCode wyqsConvolve_32f(const Wyq32f* pSrc1, int32_t src1Len, const Wyq32f* pSrc2, int32_t src2Len, Wyq32f* pDst,
                            AlgType algType, Wyq8u* pBuffer);
StatusCode wyqsConvolve_64f(const Wyq64f* pSrc1, int32_t src1Len, const Wyq64f* pSrc2, int32_t src2Len, Wyq64f* pDst,
                            AlgType algType, Wyq8u* pBuffer);
StatusCode wyqsConvolveGetBufferSize(int32_t src1Len, int32_t src2Len, ElemType dataType, AlgType algType,
                                     int32_t* pBufferSize);
StatusCode wyqsConvBiased_32f(const Wyq32f* pSrc1, int32_t len1, const Wyq32f* pSrc2, int32_t len2, Wyq32f* pDst,
                              int32_t dstLen, int32_t bias);
StatusCode wyqsAutoCorrNorm_32f(const Wyq32f* pSrc, int32_t srcLen, Wyq32f* pDst, int32_t dstLen, AlgType algType,
                                Wyq8u* pBuffer);
StatusCode wyqsAutoCorrNorm_32fc(const Wyq32fc* pSrc, int32_t srcLen, Wyq32fc* pDst, int32_t dstLen, AlgType algType,
                                 Wyq8u* pBuffer);
StatusCode wyqsAutoCorrNorm_64f(const Wyq64f* pSrc, int32_t srcLen, Wyq64f* pDst, int32_t dstLen, AlgType algType,
                                Wyq8u* pBuffer);
StatusCode wyqsAutoCorrNorm_64fc(const Wyq64fc* pSrc, int32_t srcLen, Wyq64fc* pDst, int32_t dstLen, AlgType algType,
                                 Wyq8u* pBuffer);
StatusCode wyqsAutoCorrNormGetBufferSize(int32_t srcLen, int32_t dstLen, ElemType dataType, AlgType algType,
                                         int32_t* pBufferSize);
/* CrossCorrNorm: dst[i] = r(lowLag + i), r(k) = sum_n conj(src1[n]) src2[n + k]; lags without overlap are
 * zeros; byte 1 of algType: NormBiased 1/min(len1, len2), NormUnbiased 1/(the products in the lag). The
 * size query reports 0 for the direct path. */
#define WYQ_CROSSCORR_DECL(t, T)                                                                          \
    StatusCode wyqsCrossCorrNorm_##t(const T* pSrc1, int32_t src1Len, const T* pSrc2, int32_t src2Len,    \
                                     T* pDst, int32_t dstLen, int32_t lowLag, AlgType algType, Wyq8u* pBuffer);
WYQ_CROSSCORR_DECL(32f, Wyq32f)
WYQ_CROSSCORR_DECL(32fc, Wyq32fc)
WYQ_CROSSCORR_DECL(64f, Wyq64f)
WYQ_CROSSCORR_DECL(64fc, Wyq64fc)
#undef WYQ_CROSSCORR_DECL
StatusCode wyqsCrossCorrNormGetBufferSize(int32_t src1Len, int32_t src2Len, int32_t dstLen, int32_t lowLag,
                                          ElemType dataType, AlgType algType, int32_t* pBufferSize);
/* ResamplePolyphase: outputs at t = *pTime, + 1/factor, ... while t < len + trunc(*pTime), each the
 * Kaiser-windowed sinc interpolation of the input around t (window input samples wide at factor 1,
 * stretched by 1/factor below 1, tabulated at nStep points per sample); the caller supplies the history
 * before pSrc and the look-ahead after it; *pTime receives the next time. 16s outputs round half away
 * from zero and saturate; its table is 16-bit with a gain unless the hint is HintAccurate. Checks: null
 * pointers ErrNullPointer, nStep < 1 ErrSize, window below 2/nStep, rollf outside (0, 1], alpha < 1 or a
 * table above 268435455 entries ErrBadArgument; the run: factor <= 0 or len < 1 ErrSize. */
typedef struct ResamplePolyphaseState ResamplePolyphaseState;
enum {
    ResampleAccurate = 1,
    ResampleFast     = 2
};
StatusCode wyqsResamplePolyphaseGetSize_32f(Wyq32f window, int32_t nStep, int32_t* pSize);
StatusCode wyqsResamplePolyphaseGetSize_16s(Wyq32f window, int32_t nStep, int32_t* pSize, AlgHint hint);
StatusCode wyqsResamplePolyphaseInit_32f(Wyq32f window, int32_t nStep, Wyq32f rollf, Wyq32f alpha,
                                         ResamplePolyphaseState* pState, AlgHint hint);
StatusCode wyqsResamplePolyphaseInit_16s(Wyq32f window, int32_t nStep, Wyq32f rollf, Wyq32f alpha,
                                         ResamplePolyphaseState* pState, AlgHint hint);
StatusCode wyqsResamplePolyphase_32f(const Wyq32f* pSrc, int32_t len, Wyq32f* pDst, Wyq64f factor, Wyq32f norm,
                                     Wyq64f* pTime, int32_t* pOutlen, const ResamplePolyphaseState* pState);
StatusCode wyqsResamplePolyphase_16s(const Wyq16s* pSrc, int32_t len, Wyq16s* pDst, Wyq64f factor, Wyq32f norm,
                                     Wyq64f* pTime, int32_t* pOutlen, const ResamplePolyphaseState* pState);
/* ResamplePolyphaseFixed: between integer rates (reduced by their gcd; outRate phases), each output the
 * dot product of len (rounded up to a multiple of 4) input samples around its time with the row of its
 * phase; the time advances by inRate/outRate exactly on the grid. *pTime must not be negative (else
 * ErrBadArgument); Get/SetFixedFilter copy height rows (at most the phase count, else ErrSize) of
 * min(len + 4, step) taps. Checks: null pointers ErrNullPointer, rates or lengths below 1 ErrSize, rollf
 * outside (0, 1], alpha < 1, or a state beyond 31 bits ErrBadArgument. */
typedef struct ResamplePolyphaseFixedState ResamplePolyphaseFixedState;
StatusCode wyqsResamplePolyphaseFixedGetSize_32f(int32_t inRate, int32_t outRate, int32_t len, int32_t* pSize,
                                                 int32_t* pLen, int32_t* pHeight);
StatusCode wyqsResamplePolyphaseFixedGetSize_16s(int32_t inRate, int32_t outRate, int32_t len, int32_t* pSize,
                                                 int32_t* pLen, int32_t* pHeight, AlgHint hint);
StatusCode wyqsResamplePolyphaseFixedInit_32f(int32_t inRate, int32_t outRate, int32_t len, Wyq32f rollf, Wyq32f alpha,
                                              ResamplePolyphaseFixedState* pSpec, AlgHint hint);
StatusCode wyqsResamplePolyphaseFixedInit_16s(int32_t inRate, int32_t outRate, int32_t len, Wyq32f rollf, Wyq32f alpha,
                                              ResamplePolyphaseFixedState* pSpec, AlgHint hint);
StatusCode wyqsResamplePolyphaseFixed_32f(const Wyq32f* pSrc, int32_t len, Wyq32f* pDst, Wyq32f norm, Wyq64f* pTime,
                                          int32_t* pOutlen, const ResamplePolyphaseFixedState* pSpec);
StatusCode wyqsResamplePolyphaseFixed_16s(const Wyq16s* pSrc, int32_t len, Wyq16s* pDst, Wyq32f norm, Wyq64f* pTime,
                                          int32_t* pOutlen, const ResamplePolyphaseFixedState* pSpec);
StatusCode wyqsResamplePolyphaseGetFixedFilter_32f(Wyq32f* pDst, int32_t step, int32_t height,
                                                   const ResamplePolyphaseFixedState* pSpec);
StatusCode wyqsResamplePolyphaseGetFixedFilter_16s(Wyq16s* pDst, int32_t step, int32_t height,
                                                   const ResamplePolyphaseFixedState* pSpec);
StatusCode wyqsResamplePolyphaseSetFixedFilter_32f(const Wyq32f* pSrc, int32_t step, int32_t height,
                                                   ResamplePolyphaseFixedState* pSpec);
StatusCode wyqsResamplePolyphaseSetFixedFilter_16s(const Wyq16s* pSrc, int32_t step, int32_t height,
                                                   ResamplePolyphaseFixedState* pSpec);
#define WYQ_SAMPLE_DECL(t, T)                                                                                \
    StatusCode wyqsSampleUp_##t(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen, int32_t factor,   \
                                int32_t* pPhase);                                                           \
    StatusCode wyqsSampleDown_##t(const T* pSrc, int32_t srcLen, T* pDst, int32_t* pDstLen, int32_t factor, \
                                  int32_t* pPhase);
WYQ_SAMPLE_DECL(16s, Wyq16s)
WYQ_SAMPLE_DECL(16sc, Wyq16sc)
WYQ_SAMPLE_DECL(32f, Wyq32f)
WYQ_SAMPLE_DECL(32fc, Wyq32fc)
WYQ_SAMPLE_DECL(64f, Wyq64f)
WYQ_SAMPLE_DECL(64fc, Wyq64fc)
#undef WYQ_SAMPLE_DECL

/* --- FIR design by windowed ideal responses --- */
/* Linear-phase taps of L >= 5 (frequencies relative to the sampling rate, strictly inside (0, 0.5), low <
 * high): the ideal response about the centre, weighted by the window (any other value: none), scaled to a
 * gain of magnitude 1 at 0 (low-pass, band-stop), 0.5 (high-pass) or the middle of the band (band-pass) when
 * doNormal is not zero. The even-length high-pass is antisymmetric, every other design symmetric. Checks:
 * taps or buffer null ErrNullPointer, then L < 5, a frequency outside (0, 0.5) or low >= high ErrSize. */
typedef int32_t FirWindow;
enum {
    FirWinBartlett    = 0,
    FirWinBlackmanOpt = 1,
    FirWinHamming     = 2,
    FirWinHann        = 3
};
StatusCode wyqsFIRGenGetBufferSize(int32_t tapsLen, int32_t* pBufferSize);
StatusCode wyqsFIRGenLowpass_64f(Wyq64f rFreq, Wyq64f* pTaps, int32_t tapsLen, FirWindow winType, int32_t doNormal,
                                 Wyq8u* pBuffer);
StatusCode wyqsFIRGenHighpass_64f(Wyq64f rFreq, Wyq64f* pTaps, int32_t tapsLen, FirWindow winType, int32_t doNormal,
                                  Wyq8u* pBuffer);
StatusCode wyqsFIRGenBandpass_64f(Wyq64f rLowFreq, Wyq64f rHighFreq, Wyq64f* pTaps, int32_t tapsLen,
                                  FirWindow winType, int32_t doNormal, Wyq8u* pBuffer);
StatusCode wyqsFIRGenBandstop_64f(Wyq64f rLowFreq, Wyq64f rHighFreq, Wyq64f* pTaps, int32_t tapsLen,
                                  FirWindow winType, int32_t doNormal, Wyq8u* pBuffer);

/* --- sparse FIR filter --- */
/* y[n] = sum pNZTaps[j] x[n - pNZTapPos[j]], positions non-negative and strictly rising; the state (caller
 * block of the size the query gives for the largest position, any address) keeps the last `order` inputs.
 * Delay lines are most recent first. Checks: null pointers ErrNullPointer; counts below 1 (or a size
 * beyond 31 bits) ErrTapsLength; a negative first position or positions not rising ErrSparseTaps; len < 1
 * ErrSize. */
typedef struct FirSparseState_32f FirSparseState_32f;
StatusCode wyqsFIRSparseGetStateSize_32f(int32_t nzTapsLen, int32_t order, int32_t* pStateSize);
StatusCode wyqsFIRSparseInit_32f(FirSparseState_32f** ppState, const Wyq32f* pNZTaps, const int32_t* pNZTapPos,
                                 int32_t nzTapsLen, const Wyq32f* pDlyLine, Wyq8u* pBuffer);
StatusCode wyqsFIRSparse_32f(const Wyq32f* pSrc, Wyq32f* pDst, int32_t len, FirSparseState_32f* pState);
StatusCode wyqsFIRSparseGetDlyLine_32f(const FirSparseState_32f* pState, Wyq32f* pDlyLine);
StatusCode wyqsFIRSparseSetDlyLine_32f(FirSparseState_32f* pState, const Wyq32f* pDlyLine);

/* --- LMS adaptive FIR filters --- */
/* Per sample: y = sum taps[k] x[n-k]; taps[k] += (ref[n] - y) (mu + mu) x[n-k]. The state (caller block of
 * the reported size, any address; the 16s form converts input and reference to float and rounds its output
 * to nearest even, saturating) keeps the taps and the last tapsLen inputs; a delay line is tapsLen values
 * read circularly from dlyLineIndex (the oldest). The AVX2 build forms the 32f sums and updates with fused
 * multiply-adds. Checks: null pointers ErrNullPointer; tapsLen < 1 (or a size beyond 31 bits)
 * ErrTapsLength; dlyLineIndex outside [0, tapsLen) ErrBadArgument; len < 1 ErrSize; a state of the other
 * form ErrSpecMismatch. */
typedef struct FirLmsState FirLmsState;
enum {
    TagLMS_32f    = 0x4C4D5331,
    TagLMS32f_16s = 0x4C4D5300
};
StatusCode wyqsFIRLMSGetStateSize_32f(int32_t tapsLen, int32_t dlyLineIndex, int32_t* pBufferSize);
StatusCode wyqsFIRLMSGetStateSize32f_16s(int32_t tapsLen, int32_t dlyLineIndex, int32_t* pBufferSize);
StatusCode wyqsFIRLMSInit_32f(FirLmsState** ppState, const Wyq32f* pTaps, int32_t tapsLen, const Wyq32f* pDlyLine,
                              int32_t dlyLineIndex, Wyq8u* pBuffer);
StatusCode wyqsFIRLMSInit32f_16s(FirLmsState** ppState, const Wyq32f* pTaps, int32_t tapsLen, const Wyq16s* pDlyLine,
                                 int32_t dlyLineIndex, Wyq8u* pBuffer);
StatusCode wyqsFIRLMS_32f(const Wyq32f* pSrc, const Wyq32f* pRef, Wyq32f* pDst, int32_t len, Wyq32f mu,
                          FirLmsState* pState);
StatusCode wyqsFIRLMS32f_16s(const Wyq16s* pSrc, const Wyq16s* pRef, Wyq16s* pDst, int32_t len, Wyq32f mu,
                             FirLmsState* pState);
StatusCode wyqsFIRLMSGetTaps_32f(const FirLmsState* pState, Wyq32f* pOutTaps);
StatusCode wyqsFIRLMSGetTaps32f_16s(const FirLmsState* pState, Wyq32f* pOutTaps);
StatusCode wyqsFIRLMSGetDlyLine_32f(const FirLmsState* pState, Wyq32f* pDlyLine, int32_t* pDlyLineIndex);
StatusCode wyqsFIRLMSGetDlyLine32f_16s(const FirLmsState* pState, Wyq16s* pDlyLine, int32_t* pDlyLineIndex);
StatusCode wyqsFIRLMSSetDlyLine_32f(FirLmsState* pState, const Wyq32f* pDlyLine, int32_t dlyLineIndex);
StatusCode wyqsFIRLMSSetDlyLine32f_16s(FirLmsState* pState, const Wyq16s* pDlyLine, int32_t dlyLineIndex);

/* --- thresholds ---
 * Checks, in order: null pointers ErrNullPointer, len < 1 ErrSize, then (relation forms) relOp other than
 * CmpLT or CmpGT ErrBadArgument, (magnitude, complex and inverse forms) a level below 0 ErrThresholdNegative
 * (-0 and NaN pass), (two-sided forms) levelLT > levelGT ErrThreshold. Floating comparisons are ordered:
 * whatever a NaN element yields follows from the rule as written. */
/* To a level: LT raises x to the level, (x > level) ? x : level; GT lowers it, (x < level) ? x : level.
 * GTAbs clamps to [-level, level]; LTAbs raises the magnitude to the level, keeping the sign (integer
 * zeros become +level). Complex forms bound the magnitude and keep the phase. */
StatusCode wyqsThreshold_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level, CmpOp relOp);
StatusCode wyqsThreshold_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level, CmpOp relOp);
StatusCode wyqsThreshold_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level, CmpOp relOp);
StatusCode wyqsThreshold_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level, CmpOp relOp);
StatusCode wyqsThreshold_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level, CmpOp relOp);
StatusCode wyqsThreshold_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level, CmpOp relOp);
StatusCode wyqsThreshold_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level, CmpOp relOp);
StatusCode wyqsThreshold_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq16s level, CmpOp relOp);
StatusCode wyqsThreshold_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level, CmpOp relOp);
StatusCode wyqsThreshold_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level, CmpOp relOp);
StatusCode wyqsThreshold_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level, CmpOp relOp);
StatusCode wyqsThreshold_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level, CmpOp relOp);
StatusCode wyqsThreshold_LT_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LT_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LT_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LT_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LT_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LT_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_LT_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_LT_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LT_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LT_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LT_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LT_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LT_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GT_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GT_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GT_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GT_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GT_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GT_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_GT_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_GT_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GT_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GT_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GT_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GT_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GT_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GTAbs_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GTAbs_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_GTAbs_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_GTAbs_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_GTAbs_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GTAbs_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_GTAbs_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_GTAbs_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LTAbs_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LTAbs_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level);
StatusCode wyqsThreshold_LTAbs_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_LTAbs_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level);
StatusCode wyqsThreshold_LTAbs_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTAbs_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTAbs_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LTAbs_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level);
/* To a value: elements beyond the level (LTVal: below, unless x >= level for floats; GTVal: above; complex
 * forms by squared magnitude) take the value, others are copied bit for bit. */
StatusCode wyqsThreshold_LTVal_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_LTVal_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_LTVal_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_LTVal_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_LTVal_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level, Wyq64f value);
StatusCode wyqsThreshold_LTVal_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level, Wyq64f value);
StatusCode wyqsThreshold_LTVal_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level, Wyq16sc value);
StatusCode wyqsThreshold_LTVal_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq16s level, Wyq16sc value);
StatusCode wyqsThreshold_LTVal_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level, Wyq32fc value);
StatusCode wyqsThreshold_LTVal_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level, Wyq32fc value);
StatusCode wyqsThreshold_LTVal_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level, Wyq64fc value);
StatusCode wyqsThreshold_LTVal_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level, Wyq64fc value);
StatusCode wyqsThreshold_GTVal_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_GTVal_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_GTVal_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_GTVal_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_GTVal_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level, Wyq64f value);
StatusCode wyqsThreshold_GTVal_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level, Wyq64f value);
StatusCode wyqsThreshold_GTVal_16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level, Wyq16sc value);
StatusCode wyqsThreshold_GTVal_16sc_I(Wyq16sc* srcDst, int32_t len, Wyq16s level, Wyq16sc value);
StatusCode wyqsThreshold_GTVal_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level, Wyq32fc value);
StatusCode wyqsThreshold_GTVal_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level, Wyq32fc value);
StatusCode wyqsThreshold_GTVal_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level, Wyq64fc value);
StatusCode wyqsThreshold_GTVal_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level, Wyq64fc value);
StatusCode wyqsThreshold_LTValGTVal_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s levelLT, Wyq16s valueLT,
                                     Wyq16s levelGT, Wyq16s valueGT);
StatusCode wyqsThreshold_LTValGTVal_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s levelLT, Wyq16s valueLT, Wyq16s levelGT,
                                       Wyq16s valueGT);
StatusCode wyqsThreshold_LTValGTVal_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s levelLT, Wyq32s valueLT,
                                     Wyq32s levelGT, Wyq32s valueGT);
StatusCode wyqsThreshold_LTValGTVal_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s levelLT, Wyq32s valueLT, Wyq32s levelGT,
                                       Wyq32s valueGT);
StatusCode wyqsThreshold_LTValGTVal_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f levelLT, Wyq32f valueLT,
                                     Wyq32f levelGT, Wyq32f valueGT);
StatusCode wyqsThreshold_LTValGTVal_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f levelLT, Wyq32f valueLT, Wyq32f levelGT,
                                       Wyq32f valueGT);
StatusCode wyqsThreshold_LTValGTVal_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f levelLT, Wyq64f valueLT,
                                     Wyq64f levelGT, Wyq64f valueGT);
StatusCode wyqsThreshold_LTValGTVal_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f levelLT, Wyq64f valueLT, Wyq64f levelGT,
                                       Wyq64f valueGT);
StatusCode wyqsThreshold_LTAbsVal_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_LTAbsVal_16s_I(Wyq16s* srcDst, int32_t len, Wyq16s level, Wyq16s value);
StatusCode wyqsThreshold_LTAbsVal_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level, Wyq32s value);
StatusCode wyqsThreshold_LTAbsVal_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level, Wyq32s value);
StatusCode wyqsThreshold_LTAbsVal_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_LTAbsVal_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level, Wyq32f value);
StatusCode wyqsThreshold_LTAbsVal_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level, Wyq64f value);
StatusCode wyqsThreshold_LTAbsVal_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level, Wyq64f value);
/* Inverse: the reciprocal after raising magnitudes below the level to it (sign or phase kept); one
 * correctly rounded division per element. Level 0 gives the plain reciprocal and WarnInvZero when an
 * element is zero. The floating-point control register is as found on return. */
StatusCode wyqsThreshold_LTInv_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTInv_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTInv_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LTInv_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LTInv_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTInv_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32f level);
StatusCode wyqsThreshold_LTInv_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level);
StatusCode wyqsThreshold_LTInv_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64f level);

/* --- absolute value, normalisation, integer exponent and logarithm ---
 * Checks: null pointers ErrNullPointer, then len < 1 ErrSize. */
/* |x|: 16s and 32s saturate (the most negative value gives the largest), floats clear the sign bit. */
StatusCode wyqsAbs_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
StatusCode wyqsAbs_16s_I(Wyq16s* srcDst, int32_t len);
StatusCode wyqsAbs_32s(const Wyq32s* src, Wyq32s* dst, int32_t len);
StatusCode wyqsAbs_32s_I(Wyq32s* srcDst, int32_t len);
StatusCode wyqsAbs_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAbs_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsAbs_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAbs_64f_I(Wyq64f* srcDst, int32_t len);
/* (x - vSub) / vDiv as (x - vSub) rounded, times the rounded reciprocal of vDiv. Integer forms compute in
 * single precision, scale by 2^-scaleFactor (zeros from 127 up, saturation of every non-zero difference
 * from -127 down), convert in the current rounding mode and saturate. A zero integer divisor, or a
 * floating one below the smallest normal number in magnitude: ErrDivByZeroConst. */
StatusCode wyqsNormalize_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s vSub, int32_t vDiv,
                                 int32_t scaleFactor);
StatusCode wyqsNormalize_16s_ISfs(Wyq16s* srcDst, int32_t len, Wyq16s vSub, int32_t vDiv, int32_t scaleFactor);
StatusCode wyqsNormalize_16sc_Sfs(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16sc vSub, int32_t vDiv,
                                   int32_t scaleFactor);
StatusCode wyqsNormalize_16sc_ISfs(Wyq16sc* srcDst, int32_t len, Wyq16sc vSub, int32_t vDiv, int32_t scaleFactor);
StatusCode wyqsNormalize_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f vSub, Wyq32f vDiv);
StatusCode wyqsNormalize_32f_I(Wyq32f* srcDst, int32_t len, Wyq32f vSub, Wyq32f vDiv);
StatusCode wyqsNormalize_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32fc vSub, Wyq32f vDiv);
StatusCode wyqsNormalize_32fc_I(Wyq32fc* srcDst, int32_t len, Wyq32fc vSub, Wyq32f vDiv);
StatusCode wyqsNormalize_64f(const Wyq64f* src, Wyq64f* dst, int32_t len, Wyq64f vSub, Wyq64f vDiv);
StatusCode wyqsNormalize_64f_I(Wyq64f* srcDst, int32_t len, Wyq64f vSub, Wyq64f vDiv);
StatusCode wyqsNormalize_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64fc vSub, Wyq64f vDiv);
StatusCode wyqsNormalize_64fc_I(Wyq64fc* srcDst, int32_t len, Wyq64fc vSub, Wyq64f vDiv);
/* e^x and ln x of floating-point vectors: the vector-math functions at accuracy A21 (float) and A50 (double),
 * after the checks (null pointers ErrNullPointer, then len < 1 ErrSize). Exp returns the vector-math
 * status (WarnOverflow, WarnUnderflow). Ln gives WarnLogZero when the last element that is zero or below
 * zero is a zero, else WarnLogNegative when an element is below zero (-0 and NaN are not), else StatusOk. */
StatusCode wyqsExp_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExp_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsExp_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsExp_64f_I(Wyq64f* srcDst, int32_t len);
StatusCode wyqsLn_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLn_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsLn_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLn_64f_I(Wyq64f* srcDst, int32_t len);
/* The real cube root: the checks (null pointers ErrNullPointer, then len < 1 ErrSize), then the vector-math
 * cube root at accuracy A21 and its status. The 32s16s form converts to float (rounded to 24 bits above
 * 2^24), takes the root and stores it scaled by 2^-scaleFactor, rounded to nearest even and saturated to
 * -32768..32767; it returns StatusOk. */
StatusCode wyqsCubrt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCubrt_32s16s_Sfs(const Wyq32s* src, Wyq16s* dst, int32_t len, int scaleFactor);
/* atan x of floating-point vectors: the vector-math arctangent at accuracy A21 (float) and A50 (double),
 * after the checks (null pointers ErrNullPointer, then len < 1 ErrSize); its status is returned. */
StatusCode wyqsArctan_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsArctan_32f_I(Wyq32f* srcDst, int32_t len);
StatusCode wyqsArctan_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsArctan_64f_I(Wyq64f* srcDst, int32_t len);
/* e^x * 2^-scaleFactor rounded half up and saturated to 0..max. */
StatusCode wyqsExp_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsExp_16s_ISfs(Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsExp_32s_Sfs(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsExp_32s_ISfs(Wyq32s* srcDst, int32_t len, int32_t scaleFactor);
/* ln x * 2^-scaleFactor rounded to nearest (32s with scaleFactor >= 0: the rounded logarithm shifted right);
 * x <= 0 gives the type's minimum, the first such element deciding WarnLogZero or WarnLogNegative. */
StatusCode wyqsLn_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsLn_16s_ISfs(Wyq16s* srcDst, int32_t len, int32_t scaleFactor);
StatusCode wyqsLn_32s_Sfs(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t scaleFactor);
StatusCode wyqsLn_32s_ISfs(Wyq32s* srcDst, int32_t len, int32_t scaleFactor);

#ifdef __cplusplus
}
#endif
#endif
