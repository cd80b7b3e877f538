// The scaled inverse complex transform of which a caller keeps only the first values: the scaling, which
// the exported inverse applies to all N values before the caller copies some of them out, applied only to
// those, as they are copied (the same products).
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_INVERSE_KEPT_H
#define WYQ_SIGNAL_TRANSFORM_FFT_INVERSE_KEPT_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

// The builds that take it (those whose bits it was checked against); elsewhere the callers keep the
// exported inverse and nothing of this is compiled.
#if defined(__x86_64__) && (defined(__AVX2__) || !defined(__SSE4_1__))
#define WYQ_FFT_INVERSE_KEPT 1
#else
#define WYQ_FFT_INVERSE_KEPT 0
#endif

WYQ_NS_BEGIN
namespace fft {

#if WYQ_FFT_INVERSE_KEPT
// Whether the functions below serve spec: a complex spec that scales the inverse, of an order on the
// radix-4 kernel.
bool inverseKeptServes(const FFTSpec_C_32fc* spec);
bool inverseKeptServes(const FFTSpec_C_64fc* spec);

// out[0 .. count) <- the first count values that wyqsFFTInv_CToC_*_I(data, spec, work) leaves in data, on
// a spec that inverseKeptServes (work as the transform takes it; out lies outside data and work). data
// holds the unscaled inverse afterwards.
void inverseKept(const FFTSpec_C_32fc* spec, Wyq32fc* data, Wyq8u* work, Wyq32fc* out, int64_t count);
void inverseKept(const FFTSpec_C_64fc* spec, Wyq64fc* data, Wyq8u* work, Wyq64fc* out, int64_t count);
#endif

}  // namespace fft
WYQ_NS_END

#endif
