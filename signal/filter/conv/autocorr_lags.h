// Direct lags of the double autocorrelation, several lags to a pass over the source.
#ifndef WYQ_SIGNAL_FILTER_CONV_AUTOCORR_LAGS_H
#define WYQ_SIGNAL_FILTER_CONV_AUTOCORR_LAGS_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace conv {

// dst[k] = sum_i x[i + k] x[i] over i < n - k, for k < lags (lags <= n): lag k is the eight-sum dot
// product of x + k and x (dotProd64fBy8: product i to sum i mod 8, from +0 in increasing i, then
// ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7))), bit for bit. Returns false, with nothing written,
// when a sample is a NaN: the caller takes the lag-by-lag dot products then (see the source).
bool autoCorrLags64f(const double* x, int64_t n, double* dst, int64_t lags);

}  // namespace conv
WYQ_NS_END

#endif
