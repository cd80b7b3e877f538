// Layer down: the separable-filter record of a regular spec, the spec's placement, and the filter
// kernels that the processing runs.
//
// Kernel arithmetic (every element alike, whatever its position, the width or the row's entry into the
// window, so a value never depends on how a row is scheduled):
//   8u, 16u horizontal: h = (t0·p[e] + Σ td·(p[e - d·c] + p[e + d·c])) >> s, s = 8 (8u) or 10 (16u), the sum
//     exact in 64 bits, the shift arithmetic, the result saturated to int32.
//   8u, 16u vertical: F in single precision, pair sums U_d = H_{-d} + H_d exact, grouped by kernel size:
//     3: U1·T1 + M·T0;  5: M·T0 + (U1·T1 + U2·T2);  other: ((M·T0 + U1·T1) + U2·T2) + … outward.
//     Then F · 2^-shift, clamped to int16 (8u) or to [-2^31, 2^31] (16u, saturated to int32), rounded to
//     nearest even. The callers run these single-precision steps in round-to-nearest.
//   32f: each member's grouping (see the kernels) for every element, columns mirrored.
// Rows and columns beyond the region mirror without repeating the edge; rows only at the edges edgeFlags
// marks (bit 0 top, bit 1 bottom); otherwise the r rows beyond are read from memory.
#ifndef WYQ_VISION_PYRAMID_DOWN_H
#define WYQ_VISION_PYRAMID_DOWN_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace pyramid {

// The separable-filter record of a regular layer-down spec (40 bytes on ia32, 72 on x86-64), followed
// by its four tables of kernelSize addresses.
struct LayerDownConv {
  const void** srcRows;   // source-row address of each row slot, written by the kernels
  void** shortRows1;      // edge-strip lines (kept for the layout; the kernels mirror by index)
  void** shortRows2;
  void** filteredRows;    // the ring of horizontally filtered lines, 4 · align4(c · Wm) bytes each
  void* tapsX8;           // taps at distance 0 … h, each 8 times as int16 (32f: 4 times as float)
  float* tapsX4f;         // 8u, 16u: the same taps as floats, each 4 times; 32f: null
  void* unused24;         // 0 for 32f, not written otherwise; read by nobody
  LayerDownConv** slot;   // the one-entry table through which the kernels reach this record
  int32_t bandRows;       // 0
  int32_t path;           // 0 general, 1 rate 2, 11 rate 2 with the kernel 1 4 6 4 1 (8u, 16u)
};

constexpr int32_t kPathGeneral = 0, kPathRate2 = 1, kPathBinomial = 11;

// An intermediate value (8 × the filtered value for 8u and 16u; 32f as it is) to the destination element:
// floor((v + 4) / 8) as (v >> 3) + ((v & 7) + 4 >> 3), so no sum can wrap and the loops stay in 32-bit
// lanes for 32-bit intermediates too; clamped to the element's range.
template <class T, class I>
inline T layerOut(I v) {
  if constexpr (sizeof(T) == 4) {
    return v;
  } else {
    const int32_t x = v;
    const int32_t q = (x >> 3) + (((x & 7) + 4) >> 3);
    const int32_t hi = sizeof(T) == 1 ? 255 : 65535;
    return static_cast<T>(q < 0 ? 0 : q > hi ? hi : q);
  }
}

// One general filter member: Size 3, 5 or 0 (any other odd size; 32f needs r ≥ 3, the integer members
// r ≥ 2). S the source element, I the intermediate one (int16 for 8u, int32 for 16u, float for 32f).
// srcStep is in bytes for 8u and in elements for 16u and 32f; dstStep in intermediate elements. Only the
// destination rows 0, rowStep, 2·rowStep, … are written, and rowStep 2 (the rate-2 decimation, which
// reads no others) also keeps only the even columns: destination element j·C + ch is that of pixel 2j,
// (w + 1) / 2 pixels a row. rowStep is 1 or 2.
// With `fin` (rowStep 2 only) each finished row y goes through layerOut to fin + finStep · (y / 2) (steps
// in elements) while it is still in cache, and dst is one row of scratch, reused for every row (32f rows go
// to fin directly). The same values as converting the intermediate afterwards.
template <class S, class I, int C, int Size>
void ownPyramid_R2cn(const S* src, int32_t srcStep, I* dst, LayerDownConv* conv, int32_t dstStep, int32_t w,
                     int32_t h, int32_t k, int32_t shift, int32_t edgeFlags, int32_t workIndex, int32_t rowStep = 1,
                     S* fin = nullptr, int32_t finStep = 0);

// The dispatch by kernel size (3, 5, other) for a regular call.
template <class S, class I, int C>
void ownPyramidConvolution(const S* src, int32_t srcStep, I* dst, LayerDownConv* conv, int32_t dstStep, int32_t w,
                           int32_t h, int32_t k, int32_t shift, int32_t edgeFlags, int32_t workIndex,
                           int32_t rowStep = 1, S* fin = nullptr, int32_t finStep = 0);

// Rate-2 members of one-channel 8u, k = 5, writing the (w + 1) / 2 × (h + 1) / 2 destination directly:
// the spec's taps with rounding half up at shift 18 (exact sums for every column), and the fixed
// binomial 1 4 6 4 1 (exact in 16 bits).
void ownPyramidR2_8u16s_C1R_5x5_R2cn(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, LayerDownConv* conv, int32_t dstStep,
                                     int32_t w, int32_t h, int32_t k, int32_t shift, int32_t edgeFlags, int32_t workIndex);
void ownPyramidR2Kr146_8u16s_C1R_5x5_R2(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, LayerDownConv* conv,
                                        int32_t dstStep, int32_t w, int32_t h, int32_t k, int32_t shift,
                                        int32_t edgeFlags, int32_t workIndex);

// Small-image convolution (k ≥ the width or the height): a bordered copy (mirror bouncing between the
// edges) behind the result, per-product shifts of 8 (8u) or 10 (16u), rows summed in index order
// (columns -h … h, then rows -h … h), final (Σ + 2^(shift-1)) >> shift (8u saturated to int16). The result
// starts at `work`, `stride` elements per row.
template <class S, class I, int C>
void ownPyramidConvolution_sm(const S* src, int32_t srcStepBytes, int32_t w, int32_t h, const void* taps, int32_t k,
                              I* work, int32_t stride, int32_t shift, int32_t radius);

}  // namespace pyramid
WYQ_NS_END

#endif
