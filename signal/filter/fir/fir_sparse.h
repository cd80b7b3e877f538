// The sparse FIR core the sparse FIR and the sparse IIR filters share.
#ifndef WYQ_SIGNAL_FILTER_FIR_FIR_SPARSE_H
#define WYQ_SIGNAL_FILTER_FIR_FIR_SPARSE_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace fir {

// For every tap k in order, dst[i] += taps[k] src[i + offsets[k]] over i = 0 .. len-1, each product rounded
// and then added, so that a caller's partial sums and tap order fix the result in every build.
void ownFIRSparse_32f(const float* taps, const int32_t* offsets, const float* src, float* dst, int32_t tapCount,
                      int32_t len);

}  // namespace fir
WYQ_NS_END

#endif
