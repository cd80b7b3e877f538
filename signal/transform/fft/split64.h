// The 64-point kernels of the split-layout 2-D complex transforms (x86-64 builds of 16-byte registers; defined
// only in those), for images of 64-value rows or columns: each gives, bit for bit and NaN payloads included,
// what the kernel it stands for gives at that length.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_SPLIT64_H
#define WYQ_SIGNAL_TRANSFORM_FFT_SPLIT64_H

#include <stdint.h>

#include "signal/transform/fft/fft.h"

WYQ_NS_BEGIN
namespace fft {

// radix4NormSplitOut (Inv false) or radix4InvSplitOut (Inv true) at n = 64 (split64_rows.cpp): work holds
// 64 complex values; work and twd lie on 16-byte boundaries; n (64) is not read.
template <bool Inv>
void radix4Split64(const float* src, float* dst, int32_t n, const float* twd, const int32_t* bitRev, float* work);
// radix4Lanes<Inv, true> on a spec of order 6 (split64_lanes.cpp): work as there, on a 16-byte boundary;
// splat the spec's factors as radix4Lanes64Splat leaves them (480 floats on a 16-byte boundary, apart
// from work), which every call on that spec may share.
template <bool Inv>
void radix4Lanes64Split(const FftHeader<float>* h, const Wyq32fc* src, intptr_t srcStep, Wyq32fc* dst,
                        intptr_t dstStep, float* work, const float* splat);
void radix4Lanes64Splat(const FftHeader<float>* h, float* splat);
constexpr int kLanes64SplatFloats = 480;
// The inverse transform on spec h of order 6 (radix4Norm<float, true>, then the spec's inverse scaling) of
// four sequences side by side, each lane with the bits the one-sequence transform gives it
// (split64_seq_lanes.cpp): lane l's element t value l of the lane-split group at src + t srcStep bytes,
// lane l's output t the complex value l at dst + t dstStep bytes (dst may be src); work holds 256 complex
// values on a 16-byte boundary.
void radix4SeqLanes64Inv(const FftHeader<float>* h, const float* src, intptr_t srcStep, Wyq32fc* dst,
                         intptr_t dstStep, float* work);

}  // namespace fft
WYQ_NS_END

#endif
