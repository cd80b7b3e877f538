// Block forms of the 8u bilateral kernels that weigh every pair of pixels once. The range weight of a
// neighbour depends only on |value − centre| (the sum over channels for three), which is the same for
// pixel p at offset o and for pixel p + o at offset −o; the spatial weights are symmetric too. So for each
// offset after the centre in window order the weights are formed once per row, kept for the rows below
// that read them as offsets before the centre, and every pixel then sums its taps in window order with
// exactly the values and operations of the per-pixel kernels.
#ifndef WYQ_IMAGE_FILTER_BILATERAL_PAIRS_H
#define WYQ_IMAGE_FILTER_BILATERAL_PAIRS_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace image {
namespace bilateral {

// The square-kernel 8u one-channel filter of the n × m pixels from src (rows at step bytes), every KW × KH
// window in memory: per pixel sum += w·t, acc += (v·w)·t over the window in row-major order, w = keyW[|d|]
// (keyW complete for 0 … 255), t the spatial table; the byte stored is the mean rounded as store8u.
// Returns false, having written nothing, for kernels beyond the block form's reach (the caller then runs
// its own path).
bool squareBlock8uC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH,
                     const float* keyW, const float* table, uint8_t* dst, intptr_t dstep);

// The same for three interleaved channels with the L1 norm: w = keyW[|d0| + |d1| + |d2|] (keyW complete for
// 0 … 765), sum += w·t, acc_i += (v_i·w)·t, each channel's mean stored as store8u; n ≥ 3. The 32-bit
// builds return false.
bool squareBlock8uC3(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH,
                     const float* keyW, const float* table, uint8_t* dst, intptr_t dstep);

// The square-kernel 32f one-channel filter of the n × m pixels from src (rows at step bytes), every
// window in memory, as squareRunF: w = rangeWeight((d·d) / D) of d = v − centre, sum += w·t,
// acc += (v·w)·t, out = acc / sum. The 32-bit builds return false, as do kernels beyond its reach and
// blocks whose reach holds a NaN or an infinity (or D or a spatial weight not finite, D ≤ 0).
bool squareBlock32fC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t KW, int32_t KH, float D,
                      const float* table, uint8_t* dst, intptr_t dstep);

// The square-kernel 32f three-channel filter, as squareBlock32fC1 with the L1 norm (q = (e·e) / D of
// e = (|d0| + |d1|) + |d2|) or the L2 norm (q = (d0·d0 + d1·d1 + d2·d2) / D, in that order): channel ch's
// element of pixel (x, y) at src[ch] + y·step[ch] + 4·EL·x (EL = 3 for interleaved pixels, 1 for planes),
// its result at dst[ch] + y·dstep[ch] + 4·EL·x. The same conditions return false.
bool squareBlock32fC3(const uint8_t* const src[3], const intptr_t step[3], intptr_t EL, intptr_t n, intptr_t m,
                      int32_t KW, int32_t KH, float D, bool l2, const float* table, uint8_t* const dst[3],
                      const intptr_t dstep[3]);

// The disc filter of radius r ≥ 3 of the filter with border, 8u one channel: wt = RT[|d|]·P[k] over the
// disc in row-major order, sw += wt, s += x·wt, the mean s / sw stored as trunc(m + 0.5) within 0 … 255.
// tables is the spec's RT (256 entries) followed by the disc list P. The 32-bit builds return false, as do
// radii beyond its reach; nothing is written then.
bool discBlock8uC1(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t r, const float* tables,
                   uint8_t* dst, intptr_t dstep);

// The disc filter of radius r ≥ 3 of the filter with border, 8u three interleaved channels, for n × m
// pixels whose discs lie in memory: wt = RT[L1]·P[k] over the disc in row-major order, sw += wt,
// s_i += x_i·wt, the mean s_i·(1 / sw) stored as trunc(m + 0.5) within 0 … 255. tables is the spec's RT
// (768 entries) followed by the disc list P. Returns false, having written nothing, beyond its reach.
bool discBlock8uC3(const uint8_t* src, intptr_t step, intptr_t n, intptr_t m, int32_t r, const float* tables,
                   uint8_t* dst, intptr_t dstep);

}  // namespace bilateral
}  // namespace image
WYQ_NS_END

#endif
