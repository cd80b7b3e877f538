// The prepared 8-bit resize filter: a separable three-lobe windowed sinc (Hann or Lanczos window) with
// integer taps per phase, built once by Init inside the caller's block and applied with 32-bit sums.
#pragma once

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace rfilter {

constexpr int32_t kTag0 = 0x4B617378;  // Hann-sinc spec
constexpr int32_t kTag1 = 0x4B617379;  // Lanczos-3 spec

// One axis. Packed so that the block may sit at any address; the members fall on their natural offsets
// anyway (52 bytes with 4-byte pointers, 72 with 8-byte ones).
struct __attribute__((packed)) FilterAxis {
  int32_t srcLen, dstLen;
  int32_t srcPeriod;   // S = srcLen / gcd
  int32_t phaseCount;  // P = dstLen / gcd
  float position0;     // source coordinate of destination pixel 0's centre
  int32_t radius;      // t
  int32_t tapCount;    // n = 2t + 1
  int32_t reserved;
  float** floatRows;   // P + 1 slots, the last unused
  int32_t** intRows;   // P + 1 slots, the last unused
  float* weightSums;
  int32_t* starts;     // tap j of phase i weighs source pixel b·S + starts[i] − t + j
  int32_t* aligned;
};

struct __attribute__((packed)) Spec {
  FilterAxis vert, horz;
  int32_t tag, kind, lobes, reserved;
  uint8_t* workArea;
};

// Integer taps of one phase at `unit` from its float weights (rounded half away from zero, then
// corrected to sum to `unit`, keeping mirror symmetry where the rounded row had it).
void integerTaps(const float* w, int32_t n, float sum, bool aligned, int32_t unit, int32_t* q);
void ownComputeIntegerResizeFilter(FilterAxis* axis);

// The two passes, each output (sum + 256) >> 9 of the taps times the bytes they weigh, clamped to a byte;
// the horizontal one takes a fixed ratio's 256-unit taps, (sum + 128) >> 8, for the leading whole blocks of
// every row. The vertical pass reads rows g·S + starts[i] − t … + n − 1 of src for destination row
// g·P + i, the horizontal pass pixels −(t + 1) … srcLen + t of each row (replicated edges). With `lanes`
// the outputs whose taps allow go by vector registers, with the same bytes as the scalar loops.
void verticalPass(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                  int32_t dstHeight, const FilterAxis& ax, bool lanes);
void horizontalPass(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t dstWidth,
                    int32_t dstHeight, const FilterAxis* axis, bool lanes);

}  // namespace rfilter
}  // namespace image
WYQ_NS_END
