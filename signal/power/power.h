// Row kernels of squares, square roots, magnitudes and phases, for the image library's per-row forms and
// the signal entries that share them.
//
// Kernels check nothing: pointers are valid and len >= 1. A destination equal to the source gives the
// in-place result (every element is read before its own result is stored); other overlaps are not
// supported. Every kernel gives an element the same bits wherever it lies in the row.
//
//   ownsSqr_<t>           x * x (floats); the integer kernels take any scale factor: sat(RNE(x^2 * 2^-sf)).
//   ownsSqrt_32f          correctly rounded roots, the default NaN for elements below zero; returns
//                         whether one was met. The caller owns the floating-point environment.
//   ownsSqrt_<int>_Sfs    sat(RNE(sqrt(x) * 2^-sf)), negative elements 0; returns whether one was met.
//   ownsMagnitude_32f     the correctly rounded root of re * re + im * im summed in single precision.
//   ownsPhase_32f         the single-precision rational arctangent of the phase family, in [-pi, pi].
#ifndef WYQ_SIGNAL_POWER_POWER_H
#define WYQ_SIGNAL_POWER_POWER_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// The magnitude and the phase of each element from one pass over the parts; the four arrays do not overlap.
void ownsCartToPolar_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* magn, Wyq32f* phase, size_t n);
void ownsCartToPolar_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* magn, Wyq64f* phase, size_t n);
void ownsSqr_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
void ownsSqr_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
void ownsSqr_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len);
void ownsSqr_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len);
void ownsSqr_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t sf);
void ownsSqr_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t sf);
void ownsSqr_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf);
void ownsSqr_16sc_Sfs(const Wyq16sc* src, Wyq16sc* dst, int32_t len, int32_t sf);

bool ownsSqrt_32f(const Wyq32f* src, Wyq32f* dst, int32_t len);
bool ownsSqrt_64f(const Wyq64f* src, Wyq64f* dst, int32_t len);
bool ownsSqrt_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t sf);
bool ownsSqrt_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t sf);
bool ownsSqrt_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf);
bool ownsSqrt_32s16s_Sfs(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t sf);

void ownsMagnitude_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* dst, int32_t len);
void ownsMagnitude_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len);
void ownsMagnitude_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* dst, int32_t len);
void ownsMagnitude_16s_Sfs(const Wyq16s* re, const Wyq16s* im, Wyq16s* dst, int32_t len, int32_t sf);
void ownsMagnitude_16sc_Sfs(const Wyq16sc* src, Wyq16s* dst, int32_t len, int32_t sf);

void ownsPhase_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* dst, int32_t len);
void ownsPhase_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len);
void ownsPhase_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* dst, int32_t len);
void ownsPhase_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len);

WYQ_NS_END

#endif
