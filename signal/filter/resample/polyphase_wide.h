// The arbitrary-ratio resampler's 32f run from factor 1 up, four outputs a register (the x86-64 AVX2
// build, WYQ_RESAMPLE_WIDE); the other builds run the scalar wings of polyphase.cpp only.
#ifndef WYQ_SIGNAL_FILTER_RESAMPLE_POLYPHASE_WIDE_H
#define WYQ_SIGNAL_FILTER_RESAMPLE_POLYPHASE_WIDE_H

#include <stdint.h>

#include "frame/export.h"

#if defined(__x86_64__) && defined(__AVX2__)
#define WYQ_RESAMPLE_WIDE 1
#else
#define WYQ_RESAMPLE_WIDE 0
#endif

#if WYQ_RESAMPLE_WIDE
WYQ_NS_BEGIN
namespace resample {
// The table regrouped by phase: row r (0 <= r <= nStep + 1) holds taps[r + k nStep] for k = 0 .. cols - 1,
// +0 past the last entry (index tapsLen, the repeat), so that the k-th tap of a wing of phase p and its
// right neighbour are entry k of rows p and p + 1. cols is a multiple of 4.
struct WideTable {
  static constexpr int64_t kEntries = 4096;  // 16 KiB on the caller's stack
  int64_t tl, ns, cols;
  alignas(32) float v[kEntries];
};
// False (nothing usable) where the regrouped table does not fit kEntries.
bool wideTable(const float* taps, int64_t tapsLen, int64_t nStep, WideTable* w);
// Outputs at *t, *t + d, ... four at a time while all four lie below limit, each the scalar run's left wing
// from +0 and then its right wing, the terms in the same order; dst[m] = (float)(acc * ng). Returns the
// outputs written and leaves *t at the first one not written; *nan tells that it stopped before a group
// holding a NaN (the scalar run then forms those, its compiled operand order deciding which payload
// survives where two NaNs meet).
int64_t wideRun(const WideTable& w, const float* src, float* dst, double* t, double limit, double d, double ng,
                bool* nan);
}  // namespace resample
WYQ_NS_END
#endif

#endif
