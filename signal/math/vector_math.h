// Row kernels of the elementwise math family that other families and libraries call.
//
// Kernels check nothing: pointers are valid and len >= 1; src may equal dst.
//   ownwyqsAbs_<t>      |x|; 16s and 32s saturate (the most negative value gives the largest), floats
//                       clear the sign bit (NaNs and -0 included).
//   ownsLn_64f          ln x of each element, for the Gaussian random generators. Special elements by the
//                       high word: negative sign (negatives, -0, -inf, negative NaNs) give the default NaN
//                       and flag 4, a zero high word (+0 and the smallest subnormals) -inf and flag 2, +inf
//                       and positive NaNs +inf; the first special element's flag is returned, else 0.
//                       Within about an ulp for positive normal x.
//   ownsExp_16s / 32s   e^x 2^-sf rounded half up and saturated to 0..max, any sf.
//   ownsLn_16s / 32s    ln x under the scale factor (see signal/math/ln_int.cpp); x <= 0 gives the type's
//                       minimum. They return 0, or WarnLogZero / WarnLogNegative for the first x <= 0.
#ifndef WYQ_SIGNAL_MATH_VECTOR_MATH_H
#define WYQ_SIGNAL_MATH_VECTOR_MATH_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

void ownwyqsAbs_16s(const Wyq16s* src, Wyq16s* dst, int32_t len);
void ownwyqsAbs_32s(const Wyq32s* src, Wyq32s* dst, int32_t len);
void ownwyqsAbs_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
void ownwyqsAbs_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);

int32_t ownsLn_64f(const double* src, double* dst, int32_t len);

void ownsExp_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf);
void ownsExp_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t sf);
StatusCode ownsLn_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf);
StatusCode ownsLn_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t sf);

WYQ_NS_END

#endif
