// IIR filters with single-precision coefficients: the state record of the nine kinds, its layouts, and the
// recurrences every filtering path runs.
//
// The record starts at the caller's block rounded up to 32 bytes; a header zone of 448 bytes (real taps)
// or 832 bytes (complex taps) holds the header words, pointers at the machine's width, then the areas of
// the kind follow, each where the previous one ends. Taps are kept divided by a0: b0..bN a1..aN (a cascade
// b0 b1 b2 a1 a2 per section). The delay line is that of the transposed direct form II (d0..d(N-1) and a
// trailing 0, or z0 z1 per section); the direct-form-I kind keeps x(n-2) x(n-1) y(n-2) y(n-1) per section.
//
// Every block is filtered sample by sample with the recurrence below in single precision, one operation
// after another in the order written, so the results do not depend on the build, on where a signal is cut
// into calls, or on whether the call is in place.
#ifndef WYQ_SIGNAL_FILTER_IIR_IIR32_H
#define WYQ_SIGNAL_FILTER_IIR_IIR32_H

#include <stdint.h>

#include "signal/filter/iir/iir.h"

// Words 0..15 of the header. Words 10..13 of a TagIIR_32f state belong to the forward-backward filter,
// which keeps its ready flag and its three buffers there; the complex kinds keep their two reset words in
// words 12 and 13, the real kinds in 14 and 15. No filtering path here keeps a history, so the reset words
// are only ever cleared.
struct IirState32f {
  int32_t tag;
  float* taps;
  float* dlyLine;
  int32_t order;  // values the delay-line functions move: N, 2M, or 4M for direct form I
  float* ffTable;
  float* laTable;
  int32_t numBq;
  float* oneTaps;
  float* work;
  float* outBlock;
  int32_t iirIirReady;
  float* steadyState;
  float* passInput;
  float* passOutput;
  int32_t reset0, reset1;
};
struct IirState32fc : IirState32f {};

WYQ_NS_BEGIN
namespace iir {

// ---- single-precision complex numbers ---------------------------------------------------------------------

struct Cf {
  float re, im;
};
inline float mulf(float a, float b) { return simd::unfused(a * b); }
inline Cf operator+(Cf a, Cf b) { return Cf{a.re + b.re, a.im + b.im}; }
inline Cf operator-(Cf a, Cf b) { return Cf{a.re - b.re, a.im - b.im}; }
// Four products rounded to float (kept apart so that no build fuses them), then the difference and the sum.
inline Cf operator*(Cf c, Cf u) { return Cf{mulf(c.re, u.re) - mulf(c.im, u.im), mulf(c.im, u.re) + mulf(c.re, u.im)}; }

// ---- recurrences -------------------------------------------------------------------------------------------

// One sample of an order-N filter: y = b0 x + d0, d_k = (b_(k+1) x - a_(k+1) y) + d_(k+1) for k = 0..N-1,
// d_N being the delay line's trailing zero. taps = b0..bN a1..aN.
// The taps and the delay line never overlap, which lets the update of the line run as vectors (each
// element's operations stay those of the scalar form, so the bits do not change).
template <class V>
inline V stepAr(V x, const V* __restrict taps, V* __restrict d, int32_t n) {
  const V y = taps[0] * x + d[0];
  const V* __restrict b = taps + 1;      // b[k] = b_(k+1)
  const V* __restrict a = taps + n + 1;  // a[k] = a_(k+1)
  for (int32_t k = 0; k < n; ++k) d[k] = (b[k] * x - a[k] * y) + d[k + 1];
  return y;
}

// One sample through one transposed-direct-form-II section b0 b1 b2 a1 a2 with its z0 z1.
template <class V>
inline V stepBq(V x, const V* t, V* z) {
  const V y = t[0] * x + z[0];
  z[0] = (t[1] * x + z[1]) - t[3] * y;
  z[1] = t[2] * x - t[4] * y;
  return y;
}

// One sample through one direct-form-I section; h = x(n-2) x(n-1) y(n-2) y(n-1).
inline float stepDf1(float x, const float* t, float* h) {
  const float y = (h[3] * -t[3] + (h[2] * -t[4] + (t[1] * h[1] + t[2] * h[0]))) + t[0] * x;
  h[0] = h[1], h[1] = x, h[2] = h[3], h[3] = y;
  return y;
}

// ---- the output conversion of the 16-bit kinds ----------------------------------------------------------

// y 2^-sf rounded in the caller's mode and saturated; 2^-sf is applied exactly for every scale factor (in
// double, where y 2^-sf is the single-precision product for every value that can round into the 16-bit
// range), so scale factors outside -127..126 scale instead of wrapping the exponent.
inline Wyq16s out16(float y, const Scale& s) { return Out<Wyq16s>::put(static_cast<double>(y), s); }

// ---- filtering, checks done --------------------------------------------------------------------------------

// A real state of kind TagIIR_32f, TagIIRBiQuad_32f or TagIIRBiQuadDF1_32f over len >= 1 samples,
// continuing from its delay line; src may equal dst.
void filterReal32(const float* src, float* dst, int32_t len, IirState32f* st);
// A TagIIR_32f state over the same len samples taken from src[len-1] down to src[0]: dst[i] is the
// output of src[i], each the bits the forward filter gives on the reversed signal. src may equal dst.
void filterAr32Backward(const float* src, float* dst, int32_t len, IirState32f* st);

// ---- states ------------------------------------------------------------------------------------------------

enum class Kind32 { kReal, kRealBq, kDf1, kComplex, kComplexBq };

// The size a query reports for count >= 1, in 64 bits.
int64_t stateBytes32(Kind32 kind, int64_t count, int32_t tag);
// Builds the state in pBuf (count >= 1, its size fits); the status of the taps step.
StatusCode initState32(Kind32 kind, int32_t tag, IirState32f** ppState, const float* taps, int32_t count,
                       const float* dly, Wyq8u* pBuf);

}  // namespace iir
WYQ_NS_END

#endif
