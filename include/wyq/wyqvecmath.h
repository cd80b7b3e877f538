/* Vector math: the functions of the wyqvecmath libraries. */
#ifndef WYQ_WYQVECMATH_H
#define WYQ_WYQVECMATH_H

#include "wyq/wyqtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version record: the same static record on every call, never null. */
const VersionRecord* wyqvmGetLibVersion(void);

/* --- arithmetic, division, complex addition, subtraction and conjugation, rounding --- */
/* Every function checks len first (below 1: ErrSize), then each pointer in argument order
 * (ErrNullPointer); nothing is written on these returns. Each runs in its own floating-point environment
 * (all exceptions masked; rounding as the function defines) and restores the caller's on return. */

/* dst[i] = src1[i] + src2[i], src1[i] - src2[i], src1[i] * src2[i], src[i] * src[i]: one correctly
 * rounded operation per element, rounding to nearest, subnormals kept; never a warning. dst may be a
 * source. */
StatusCode wyqsAdd_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsSub_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsMul_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsSqr_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAdd_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsSub_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsMul_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsSqr_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = src1[i] / src2[i]. A24/A53: IEEE division. A21, A11 (32f) and A50, A26 (64f): from the
 * processor's reciprocal estimate, refined (A21, A50, A26) or not (A11), with an exact division for zero,
 * subnormal, huge, infinite and NaN divisors. A zero divisor gives WarnSingularity (32f: unless the
 * numerator is NaN), with every quotient written. */
StatusCode wyqsDiv_32f_A11(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsDiv_32f_A21(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsDiv_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsDiv_64f_A26(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsDiv_64f_A50(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsDiv_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);

/* --- reciprocals, roots, exponentials and logarithms --- */
/* The same argument checks and environment as above. Suffixes: A24/A53 high accuracy (within one ulp),
 * A21/A50 low (within four ulps), A11/A26 enhanced performance (11 or 26 correct bits: a relative error
 * below 2^-10 or 2^-25), for every finite argument, unless a function states its own bound; an ulp is
 * taken at the exact value (a subnormal result's in units of the smallest subnormal), a relative error
 * against at least the smallest normal number, and an infinity for a result just inside the range counts
 * as the next power of two. This holds for every real function of this header. Special
 * elements are written and reported by the status, the last reporting element deciding it:
 * WarnSingularity (18) for a pole, WarnDomain (19) for an argument outside the domain (the default NaN
 * with the sign set), WarnOverflow (12), WarnUnderflow (17). dst may be src. */

/* dst[i] = 1/src[i]. A24/A53: IEEE division; the others from the processor's reciprocal estimate (A11:
 * the bare estimate, so its last bits are the processor's). +-0 gives +-inf and WarnSingularity; nothing
 * else is reported. */
StatusCode wyqsInv_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInv_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInv_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInv_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInv_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInv_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = sqrt(src[i]), from the reciprocal-square-root estimate (A11: x times the bare estimate). +-0
 * and +inf are copied, a NaN comes out quiet; a negative element or -inf gives WarnDomain. */
StatusCode wyqsSqrt_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSqrt_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSqrt_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSqrt_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSqrt_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSqrt_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = 1/sqrt(src[i]). +-0 gives +-inf and WarnSingularity, a negative element or -inf WarnDomain,
 * +inf gives +0, a NaN comes out quiet. */
StatusCode wyqsInvSqrt_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvSqrt_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvSqrt_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvSqrt_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInvSqrt_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInvSqrt_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = e^src[i]. A finite element whose result overflows gives +inf and WarnOverflow; one whose
 * result is below the normal range gives the subnormal (or +0) and WarnUnderflow. e^+inf = +inf,
 * e^-inf = +0; a NaN comes out quiet (A53: the NaN with every bit set). */
StatusCode wyqsExp_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExp_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExp_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExp_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsExp_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsExp_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = e^src[i] - 1, accurate next to 0 too (-0 gives -0); every negative element beyond the range
 * gives -1. A finite element whose result overflows gives +inf and WarnOverflow; nothing else is
 * reported. */
StatusCode wyqsExpm1_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExpm1_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExpm1_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsExpm1_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsExpm1_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsExpm1_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = ln(src[i]). +-0 gives -inf and WarnSingularity, a negative element or -inf WarnDomain, +inf
 * gives +inf, a NaN comes out quiet (A50/A53: unchanged). */
StatusCode wyqsLn_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLn_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLn_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLn_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLn_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLn_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = log10(src[i]), with the special values of Ln; log10(1) = +0. A53: within 1.01 ulp for
 * subnormal elements (the largest error measured), within one ulp for the others. */
StatusCode wyqsLog10_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog10_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog10_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog10_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLog10_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLog10_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = ln(1 + src[i]), accurate for tiny elements too (-0 gives -0). -1 gives -inf and
 * WarnSingularity, an element below -1 or -inf WarnDomain, +inf gives +inf, a NaN comes out quiet. */
StatusCode wyqsLog1p_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog1p_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog1p_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsLog1p_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLog1p_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsLog1p_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = sin(src[i]), cos(src[i]) over the whole range of finite elements. An infinite element gives
 * the default NaN and WarnDomain; a NaN comes out quiet without a code. */
StatusCode wyqsSin_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSin_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSin_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSin_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSin_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSin_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCos_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCos_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCos_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCos_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCos_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCos_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = tan(src[i]) over the whole range of finite elements (no float or double lies close enough to
 * a pole to overflow). An infinite element gives the default NaN and WarnDomain; a NaN comes out quiet
 * without a code. */
StatusCode wyqsTan_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTan_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTan_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTan_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsTan_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsTan_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst1[i] = sin(src[i]) and dst2[i] = cos(src[i]), with the special values of Sin and Cos (an infinite
 * element gives NaN in both and WarnDomain). dst1 or dst2 may be src. */
StatusCode wyqsSinCos_32f_A11(const Wyq32f* src, Wyq32f* dst1, Wyq32f* dst2, int32_t len);
StatusCode wyqsSinCos_32f_A21(const Wyq32f* src, Wyq32f* dst1, Wyq32f* dst2, int32_t len);
StatusCode wyqsSinCos_32f_A24(const Wyq32f* src, Wyq32f* dst1, Wyq32f* dst2, int32_t len);
StatusCode wyqsSinCos_64f_A26(const Wyq64f* src, Wyq64f* dst1, Wyq64f* dst2, int32_t len);
StatusCode wyqsSinCos_64f_A50(const Wyq64f* src, Wyq64f* dst1, Wyq64f* dst2, int32_t len);
StatusCode wyqsSinCos_64f_A53(const Wyq64f* src, Wyq64f* dst1, Wyq64f* dst2, int32_t len);

/* dst[i] = {cos(src[i]), sin(src[i])}. Nothing is reported: an infinite element gives the default NaN in
 * both parts, a NaN its quiet form in both. */
StatusCode wyqsCIS_32fc_A11(const Wyq32f* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCIS_32fc_A21(const Wyq32f* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCIS_32fc_A24(const Wyq32f* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCIS_64fc_A26(const Wyq64f* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCIS_64fc_A50(const Wyq64f* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCIS_64fc_A53(const Wyq64f* src, Wyq64fc* dst, int32_t len);

/* dst[i] = atan(src[i]), in [-pi/2, pi/2] with the sign of the element (atan(-0) = -0, atan(+-inf) =
 * +-pi/2). Nothing is reported. A50 and A53 give the same results. */
StatusCode wyqsAtan_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAtan_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAtan_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = atan2(src1[i], src2[i]): the angle in [-pi, pi] of the point (src2[i], src1[i]), with the sign
 * bit of src1[i] (zeros included: atan2(-0, +0) = -0, atan2(+-0, -0) = +-pi). Nothing is reported. */
StatusCode wyqsAtan2_32f_A11(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan2_32f_A21(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan2_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsAtan2_64f_A26(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsAtan2_64f_A50(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsAtan2_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);

/* --- inverses of the error functions and of the normal distribution function --- */
/* dst[i] = erfinv(src[i]), the inverse of erf on (-1, 1): +-1 gives +-inf and WarnSingularity, |x| > 1 and
 * +-inf the default NaN and WarnDomain, +-0 gives +-0, a NaN comes out quiet. */
StatusCode wyqsErfInv_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfInv_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfInv_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfInv_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfInv_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfInv_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = erfcinv(src[i]), the inverse of erfc on (0, 2), finite down to the smallest subnormal: +-0
 * gives +inf and 2 gives -inf with WarnSingularity, x < 0, x > 2 and +-inf the default NaN and WarnDomain,
 * a NaN comes out quiet; 1 gives -0 (64f) or +0 (32f). The 64f entries compute under the caller's
 * rounding and flush-to-zero modes (they only mask the exceptions). Accuracy (the largest errors
 * measured): A53 1 ulp, A50 2.18 ulp, A26 7.3e-9 relative; A24 0.501 ulp, A21 3.05 ulp, A11 6.66e-5
 * relative (32f: next to 1.5 and 0.5). */
StatusCode wyqsErfcInv_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfcInv_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfcInv_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfcInv_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfcInv_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfcInv_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = the inverse of the standard normal distribution function, -sqrt(2) erfcinv(2 src[i]), finite
 * down to the smallest subnormal: +-0 gives -inf and 1 gives +inf with WarnSingularity, p < 0, p > 1 and
 * +-inf the default NaN and WarnDomain, a NaN comes out quiet, 0.5 gives +0. Every entry computes under
 * the caller's rounding and flush-to-zero modes (it only masks the exceptions); subnormal arguments give
 * their default-mode results under denormals-are-zero too. Accuracy: A53 2 ulp, A50 3 ulp, A26 7.3e-9
 * relative; A24 0.501 ulp (the largest error measured), A21 2.5 ulp, A11 6.7e-5 relative. */
StatusCode wyqsCdfNormInv_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNormInv_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNormInv_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNormInv_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCdfNormInv_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCdfNormInv_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = asin(src[i]) in [-pi/2, pi/2] and acos(src[i]) in [0, pi]. |x| > 1 (infinities included) gives
 * the default NaN (sign set, zero payload) and WarnDomain; a NaN gives a NaN without a report. */
StatusCode wyqsAsin_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsin_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsin_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsin_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAsin_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAsin_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcos_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcos_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcos_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcos_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcos_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcos_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = tanh(src[i]); +-infinity gives +-1, a NaN a NaN. Nothing is reported. A26 and A50 give the
 * same results. */
StatusCode wyqsTanh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTanh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTanh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTanh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsTanh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsTanh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = atanh(src[i]). +-1 gives +-infinity and WarnSingularity, |x| > 1 (infinities included) the
 * default NaN and WarnDomain, a NaN its quiet form without a report. The status is the code of the last
 * reporting element in index order. */
StatusCode wyqsAtanh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtanh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtanh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAtanh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAtanh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAtanh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = sinh(src[i]) (odd: sinh(-0) = -0) and cosh(src[i]) (never negative). A result beyond the
 * range gives the infinity of its sign and WarnOverflow; infinities pass (cosh: +inf), NaNs give a NaN. */
StatusCode wyqsSinh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSinh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSinh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsSinh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSinh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsSinh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCosh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCosh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCosh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCosh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCosh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCosh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = asinh(src[i]) (odd, never a warning) and acosh(src[i]): an element below 1 (-0, +0 and -inf
 * included) gives a NaN and WarnDomain; acosh(1) = +0, +inf gives +inf, a NaN gives a NaN. */
StatusCode wyqsAsinh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsinh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsinh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAsinh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAsinh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAsinh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcosh_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcosh_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcosh_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAcosh_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcosh_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAcosh_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* Complex dst[i] = src1[i] + src2[i], src1[i] - src2[i] (parts rounded to nearest); WarnOverflow when a
 * result part is infinite though the inputs were finite (32fc: and non-zero). Conj: the sign bit of the
 * imaginary part inverted, no arithmetic. dst may be a source. */
StatusCode wyqsAdd_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsSub_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsAdd_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsSub_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsConj_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsConj_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);

/* Rounding to integers: Ceil, Floor, Trunc (toward zero), Round (half away from zero), Rint and NearbyInt
 * (the caller's rounding mode), Frac (x minus its truncation, with the sign of x), Modf (dstInt receives
 * the truncation, dstFrac the fraction). Signs of zero results follow x; infinities pass (Frac and the
 * fraction of Modf give a signed zero), NaNs come out quiet. Always StatusOk after the checks. */
StatusCode wyqsCeil_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsFloor_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsTrunc_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsRound_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsRint_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsNearbyInt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsFrac_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsModf_32f(const Wyq32f* src, Wyq32f* dstInt, Wyq32f* dstFrac, int32_t len);
StatusCode wyqsCeil_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsFloor_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsTrunc_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsRound_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsRint_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsNearbyInt_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsFrac_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsModf_64f(const Wyq64f* src, Wyq64f* dstInt, Wyq64f* dstFrac, int32_t len);

/* --- complex multiplication and division, absolute value, argument --- */
/* Checks as above: len first, then each pointer in argument order. */

/* dst[i] = src1[i] * src2[i] (Mul) or src1[i] * conj(src2[i]) (MulByConj). A24/A21 and A53/A50: each
 * part the exact value rounded to nearest (32fc through double; 64fc by compensated sums, rarely off by
 * the last bit next to a midpoint), WarnOverflow for a product of finite parts with an infinite part. A11,
 * A26: plain products, lanes with cancellation recomputed accurately, never a warning. An infinite
 * operand gives signed infinities by its boxed parts; a zero operand against an infinite or NaN one, and
 * NaN without an infinity, give NaN parts. dst may be a source. */
StatusCode wyqsMul_32fc_A11(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMul_32fc_A21(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMul_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMul_64fc_A26(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMul_64fc_A50(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMul_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMulByConj_32fc_A11(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMulByConj_32fc_A21(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMulByConj_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsMulByConj_64fc_A26(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMulByConj_64fc_A50(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsMulByConj_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);

/* dst[i] = src1[i] / src2[i]. A24/A21 and A53/A50: each part the exact quotient rounded to nearest,
 * WarnOverflow for a quotient of finite operands with an infinite part. A11 (reciprocal estimate, about
 * 11 bits) and A26 (plain double formula): no special handling, never a warning. A zero divisor gives
 * infinities (NaN for a zero part or dividend), an infinite divisor signed zeros; no warning. */
StatusCode wyqsDiv_32fc_A11(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsDiv_32fc_A21(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsDiv_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsDiv_64fc_A26(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsDiv_64fc_A50(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsDiv_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);

/* Abs: |x| of real data (exact; runs under the caller's rounding and flush modes), and the modulus
 * sqrt(re^2 + im^2) of complex data without overflow or underflow of the squares: A24/A53 within about
 * one ulp, A21/A50 a few ulps, A11/A26 about 11 and 33 bits. Arg: atan2(im, re) in [-pi, pi], A24/A53
 * within one ulp, A21 three and A50 two ulps, A11 and A26 relative error below 2^-12 and 2^-28. Never a
 * warning. */
StatusCode wyqsAbs_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAbs_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAbs_32fc_A11(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAbs_32fc_A21(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAbs_32fc_A24(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsAbs_64fc_A26(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAbs_64fc_A50(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsAbs_64fc_A53(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsArg_32fc_A11(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsArg_32fc_A21(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsArg_32fc_A24(const Wyq32fc* src, Wyq32f* dst, int32_t len);
StatusCode wyqsArg_64fc_A26(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsArg_64fc_A50(const Wyq64fc* src, Wyq64f* dst, int32_t len);
StatusCode wyqsArg_64fc_A53(const Wyq64fc* src, Wyq64f* dst, int32_t len);

/* --- cube roots --- */
/* dst[i] = cbrt(src[i]), real and of the sign of src[i]: +-0, +-inf and NaNs (made quiet) give themselves;
 * never a warning. */
StatusCode wyqsCbrt_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCbrt_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCbrt_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCbrt_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCbrt_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCbrt_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = 1/cbrt(src[i]), of the sign of src[i]. +-0 gives +-inf and WarnSingularity, +-inf gives +-0,
 * a NaN comes out quiet. */
StatusCode wyqsInvCbrt_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvCbrt_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvCbrt_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsInvCbrt_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInvCbrt_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsInvCbrt_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = |src[i]|^(2/3), the square of the real cube root: +-0 gives +0, +-inf +inf, a NaN comes out
 * quiet; nothing overflows or underflows and nothing is reported. */
StatusCode wyqsPow2o3_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow2o3_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow2o3_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow2o3_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsPow2o3_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsPow2o3_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = src[i]^(3/2), A24 within 1.19 ulp (the largest error measured): +-0 gives +0 (-0 stays -0 in Pow3o2_64f_A26), +inf +inf, a NaN is written back
 * unchanged (made quiet by Pow3o2_64f_A50 and _A26); a negative element or -inf gives the default NaN and
 * WarnDomain; overflow (+inf) and underflow are silent. */
StatusCode wyqsPow3o2_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow3o2_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow3o2_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsPow3o2_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsPow3o2_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsPow3o2_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = sqrt(src1[i]^2 + src2[i]^2) without overflow or underflow of the squares: an infinite operand
 * gives +inf (also beside a NaN), two zeros +0, a result beyond the range +inf; never a warning. dst may be a
 * source. */
StatusCode wyqsHypot_32f_A11(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsHypot_32f_A21(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsHypot_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsHypot_64f_A26(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsHypot_64f_A50(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsHypot_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);

/* dst[i] = src1[i]^src2[i]. x = +1 or y = +-0 gives 1 (also beside a NaN); a NaN operand otherwise a NaN;
 * a zero base with a negative exponent gives an infinity (negative for -0 with an odd integer exponent) and
 * WarnDomain, a negative finite base with a finite non-integer exponent the default NaN and WarnDomain;
 * (-1, +-inf) gives 1. Overflow and underflow are silent (+-inf, +-0, subnormals). dst may be a source. */
StatusCode wyqsPow_32f_A11(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsPow_32f_A21(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsPow_32f_A24(const Wyq32f* src1, const Wyq32f* src2, Wyq32f* dst, int32_t len);
StatusCode wyqsPow_64f_A26(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsPow_64f_A50(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);
StatusCode wyqsPow_64f_A53(const Wyq64f* src1, const Wyq64f* src2, Wyq64f* dst, int32_t len);

/* dst[i] = src[i]^value, by the rules of Pow. Some exponents are served by other entries of the same
 * accuracy (-1 by Inv, 0.5 by Sqrt, -0.5 by InvSqrt, 1.5 by Pow3o2; at the lowest accuracy also 1/3 by Cbrt,
 * -1/3 by InvCbrt and 2/3 by Pow2o3, which give the real root of a negative base), whose argument checks and
 * results they are; +-0 fills with 1, 1 copies, small positive integers multiply out (overflow silent). A zero
 * base with a negative exponent reports WarnDomain on every path. Powx_32f_A21 is within 4.8 ulp and
 * Powx_64f_A26 within 1.6e-7 relative (the largest errors measured; the latter where |value ln src[i]| nears
 * 700, and its last bits follow the processor's reciprocal estimate). */
StatusCode wyqsPowx_32f_A11(const Wyq32f* src, Wyq32f value, Wyq32f* dst, int32_t len);
StatusCode wyqsPowx_32f_A21(const Wyq32f* src, Wyq32f value, Wyq32f* dst, int32_t len);
StatusCode wyqsPowx_32f_A24(const Wyq32f* src, Wyq32f value, Wyq32f* dst, int32_t len);
StatusCode wyqsPowx_64f_A26(const Wyq64f* src, Wyq64f value, Wyq64f* dst, int32_t len);
StatusCode wyqsPowx_64f_A50(const Wyq64f* src, Wyq64f value, Wyq64f* dst, int32_t len);
StatusCode wyqsPowx_64f_A53(const Wyq64f* src, Wyq64f value, Wyq64f* dst, int32_t len);

/* --- complex elementary functions (one scalar evaluation per element) --- */
/* dst[i] = f(src[i]) for Cos, Sin, Tan, Cosh, Sinh, Tanh and Log10; Pow: src1[i]^src2[i]; Powx: src[i]^value;
 * each power exp(w ln z). Every part is computed in x87 extended precision and rounded once (32fc through
 * double, then narrowed with the caller's SSE rounding); the three accuracy suffixes of a type run the same
 * code. Cos, Sin, Cosh, Sinh, Pow and Powx give WarnOverflow for an element whose inputs' parts are all
 * finite and non-zero and whose stored result has an infinite part; every other outcome returns 0. dst may
 * be a source. */
StatusCode wyqsCos_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCos_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCos_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCos_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCos_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCos_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSin_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSin_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSin_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSin_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSin_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSin_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTan_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTan_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTan_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTan_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTan_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTan_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCosh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCosh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCosh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsCosh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCosh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsCosh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSinh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSinh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSinh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSinh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSinh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSinh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTanh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTanh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTanh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsTanh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTanh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsTanh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsLog10_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLog10_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLog10_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLog10_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsLog10_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsLog10_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsPow_32fc_A11(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsPow_32fc_A21(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsPow_32fc_A24(const Wyq32fc* src1, const Wyq32fc* src2, Wyq32fc* dst, int32_t len);
StatusCode wyqsPow_64fc_A26(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsPow_64fc_A50(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsPow_64fc_A53(const Wyq64fc* src1, const Wyq64fc* src2, Wyq64fc* dst, int32_t len);
StatusCode wyqsPowx_32fc_A11(const Wyq32fc* src, Wyq32fc value, Wyq32fc* dst, int32_t len);
StatusCode wyqsPowx_32fc_A21(const Wyq32fc* src, Wyq32fc value, Wyq32fc* dst, int32_t len);
StatusCode wyqsPowx_32fc_A24(const Wyq32fc* src, Wyq32fc value, Wyq32fc* dst, int32_t len);
StatusCode wyqsPowx_64fc_A26(const Wyq64fc* src, Wyq64fc value, Wyq64fc* dst, int32_t len);
StatusCode wyqsPowx_64fc_A50(const Wyq64fc* src, Wyq64fc value, Wyq64fc* dst, int32_t len);
StatusCode wyqsPowx_64fc_A53(const Wyq64fc* src, Wyq64fc value, Wyq64fc* dst, int32_t len);

/* dst[i] = e^src[i] = e^x (cos y + i sin y). 64fc: A50 and A26 run the same fast kernel (e^x in double, its
 * lanes with |x| >= 708.39599609375 or a non-finite part in x87 extended precision); A53 carries each part in
 * double-double to within about half an ulp for |x|, |y| < 512 (other elements in extended precision) and
 * follows the caller's SSE rounding, FZ and DAZ. 32fc: A21 and A11 compute e^x in single precision, A24 in
 * double; |x| > 87.33654022216797 or |y| > 10000 take a double element routine. WarnOverflow for an element
 * whose parts are finite and non-zero and whose result has an infinite part; underflow is silent. dst may be
 * src. */
StatusCode wyqsExp_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsExp_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsExp_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsExp_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsExp_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsExp_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);

/* dst[i] = the principal square root of src[i] (real part never negative, imaginary part with the sign of
 * the source's, a zero's included): (+-0, +-0) gives (+0, +-0), (x < 0, +-0) gives (+0, +-sqrt(-x)),
 * (anything, +-inf) gives (+inf, +-inf), (+inf, y) (+inf, +-0), (-inf, y) (+0, +-inf), NaNs propagate.
 * 32fc: A21 and A11 in single precision (about 3 ulp), A24 in double rounded once (about 0.53 ulp); zero,
 * subnormal, huge, infinite and NaN parts go through an x87 extended-precision routine. 64fc: the three
 * suffixes run one double-double kernel, within 1 ulp, subnormal parts and results included. Only the
 * exception masks of MXCSR are forced: the caller's rounding, FZ and DAZ apply. Nothing is reported; dst
 * may be src. */
StatusCode wyqsSqrt_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSqrt_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSqrt_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsSqrt_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSqrt_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsSqrt_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);

/* --- error functions and the normal distribution --- */

/* dst[i] = erf(src[i]): +-0 gives +-0, +-inf and every |x| from the last grid point on (3.9296875 in 32f,
 * 5.9921875 in 64f) +-1, subnormal elements are not flushed, a NaN comes out quiet with its sign and
 * payload; nothing is reported. */
StatusCode wyqsErf_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErf_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErf_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErf_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErf_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErf_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = erfc(src[i]) = 1 - erf(src[i]); the three 64f entries are one kernel. +-0 gives 1 (A11:
 * 0.99979347 and 1.00020647), +inf +0, -inf 2, a NaN comes out quiet (A11: unchanged). A finite element
 * whose result is below the normal range (from 9.194549560546875 in 32f, above 26.543258454250978 in 64f)
 * gives the subnormal or +0 and WarnUnderflow. */
StatusCode wyqsErfc_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfc_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfc_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsErfc_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfc_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsErfc_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = Phi(src[i]) = (1 + erf(src[i] / sqrt(2))) / 2, the standard normal distribution function. +-0
 * gives 0.5, +inf 1, -inf +0, a NaN comes out quiet with its sign and payload. A finite element whose
 * result underflows to zero (below -14.1701851 in 32f, -38.485408335567335 in 64f) gives +0 and
 * WarnUnderflow; subnormal results are not reported. */
StatusCode wyqsCdfNorm_32f_A11(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNorm_32f_A21(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNorm_32f_A24(const Wyq32f* src, Wyq32f* dst, int32_t len);
StatusCode wyqsCdfNorm_64f_A26(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCdfNorm_64f_A50(const Wyq64f* src, Wyq64f* dst, int32_t len);
StatusCode wyqsCdfNorm_64f_A53(const Wyq64f* src, Wyq64f* dst, int32_t len);

/* dst[i] = ln src[i] = ln|z| + i arg z, arg z = atan2(im, re) in [-pi, pi]; dst may be src. Zero, infinite
 * and NaN elements get the usual special values (ln 0 = -inf + i(+-0 or +-pi)) silently: the status is 0
 * for any data. 64fc: A53 within 0.7 ulp per part, A50 3.5 ulp (real part) and 3 ulp (argument), A26 about
 * 1e-12 relative (real part, away from |z| = 1) and 2.5e-9 (argument). Arguments follow the processor's
 * reciprocal estimate: rarely in the last bit (A53), within 2^-33 relative (A26), in the last bits (32fc
 * A11). */
StatusCode wyqsLn_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLn_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLn_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsLn_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsLn_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsLn_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);

/* --- complex inverse trigonometric and hyperbolic functions (one scalar evaluation per element) --- */
/* dst[i] = asin, acos, atan, asinh, acosh or atanh of src[i], on the principal branches (cuts on the real or
 * imaginary axis beyond the branch points +-1 or +-i; a zero part's sign picks the side of a cut). Computed
 * and rounded as the functions above; the three accuracy suffixes of a type run the same code; every call
 * past its argument checks returns 0, whatever the results (Atanh of (1, 0) gives +inf). dst may be src. */
StatusCode wyqsAsin_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsin_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsin_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsin_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAsin_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAsin_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcos_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcos_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcos_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcos_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcos_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcos_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtan_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtan_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtan_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtan_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtan_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtan_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAsinh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsinh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsinh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAsinh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAsinh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAsinh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcosh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcosh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcosh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAcosh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcosh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAcosh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtanh_32fc_A11(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtanh_32fc_A21(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtanh_32fc_A24(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
StatusCode wyqsAtanh_64fc_A26(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtanh_64fc_A50(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
StatusCode wyqsAtanh_64fc_A53(const Wyq64fc* src, Wyq64fc* dst, int32_t len);

#ifdef __cplusplus
}
#endif
#endif
