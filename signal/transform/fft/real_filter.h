// One block of a real double filter through the spectrum: the forward real transform in the Perm layout,
// the product with a spectrum, the inverse transform, with the two recombinations and the product in one
// pass over the pairs instead of three.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_REAL_FILTER_H
#define WYQ_SIGNAL_TRANSFORM_FFT_REAL_FILTER_H

#include "frame/export.h"
#include "wyq/wyqsignal.h"

// The builds that take the joined pass (those whose bits it was checked against); elsewhere the callers
// keep the three exported steps and nothing of this is compiled.
#if defined(__x86_64__) && (defined(__AVX2__) || !defined(__SSE4_1__))
#define WYQ_FFT_REAL_FILTER 1
#else
#define WYQ_FFT_REAL_FILTER 0
#endif

WYQ_NS_BEGIN
namespace fft {

#if WYQ_FFT_REAL_FILTER
// Whether realFilter64f serves spec: a real double spec that scales the inverse only, of order 7 .. 17
// (the half-length transform on the radix-4 kernel, the one-level recombination tables).
bool realFilterServes(const FFTSpec_R_64f* spec);

// Bytes of work realFilter64f uses on spec beyond the block of N values (alignment slack included).
int64_t realFilterWorkBytes(const FFTSpec_R_64f* spec);

// Pairs 1 .. N/2 - 1 of a Perm spectrum of N = n values (a length that realFilterServes), pair N/4 twice,
// copied into split (any address, room for N values) in the order that realFilter64f's pass reads them;
// bits move only.
void splitSpectrum64f(const double* spectrum, int32_t n, double* split);

// Whether any of the n values at p is a NaN.
bool anyNaN64f(const double* p, int64_t n);

// out[0 .. count) <- values from .. from + count - 1 of what wyqsFFTFwd_RToPerm_64f(src, data),
// wyqsMulPerm_64f_I(spectrum, data, N) and wyqsFFTInv_PermToR_64f_I(data) leave in data, on a spec that
// realFilterServes, work as the transforms take it (src may be data; out lies outside data and work).
// data holds the unscaled inverse afterwards: only the values asked for are scaled, into out, with the
// same products. spectrumHasNaN: whether one of the N values of spectrum is a NaN. split: null, or
// splitSpectrum64f's copy of spectrum (where spectrumHasNaN is false), which the pass then reads instead.
//
// The joined pass computes each value with the operations of the three steps, in their association;
// where a value meets a NaN, which of two NaN operands an instruction passes on depends on the compiled
// operand order. When neither the half-length spectrum nor the product's spectrum holds a NaN, every NaN
// the steps make is the default one of an invalid operation (the steps negate nothing), the same
// whichever operand comes first; otherwise the three steps run as they are. The pass itself finds whether
// the half-length spectrum holds a NaN (it writes work, and the steps then run on data as the forward
// transform left it). Where data is not aligned to the build's register the steps run.
void realFilter64f(const FFTSpec_R_64f* spec, const double* src, double* data, const double* spectrum,
                   bool spectrumHasNaN, const double* split, Wyq8u* work, double* out, int64_t from,
                   int64_t count);
#endif

}  // namespace fft
WYQ_NS_END

#endif
