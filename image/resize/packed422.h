// What the packed 4:2:2 resizes share (rows of pixel pairs Y0, Cb, Y1, Cr; the luma of pixel i at byte
// 2i, the chroma of pair p at bytes 4p + 1 and 4p + 3): the blend of two filtered rows into bytes, and the
// cubic weight builders that the legacy cubic path and the volume resize use.
#ifndef WYQ_IMAGE_RESIZE_PACKED422_H
#define WYQ_IMAGE_RESIZE_PACKED422_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"
#include "image/volume/cubic_kernels.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// v rounded in the current rounding mode (to nearest, ties to even, by default) and saturated to 0..255.
// Adding and taking away 1.5 * 2^23 leaves an integer for |v| < 2^22, far beyond any blend of bytes.
inline uint8_t roundedByte(float v) {
  float r = (v + 12582912.0f) - 12582912.0f;
  r = r < 0.0f ? 0.0f : r;
  r = r > 255.0f ? 255.0f : r;
  return static_cast<uint8_t>(static_cast<int32_t>(r));
}

// dst[i] = the byte of a[i] + t * (b[i] - a[i]) for i < n: two filtered rows blended by a row fraction.
void blendRows(const float* a, const float* b, float t, uint8_t* dst, int32_t n);

// Pairs [0, pairs) of one source row filtered horizontally into 4 floats each in destination byte order:
// luma m of the pairs is row[o] + fx[m]·(row[o + 2] − row[o]) at o = lumaOff[m], pair k's Cb and Cr blend
// bytes c + 1, c + 3 with c + 5, c + 7 at c = pairOff[k] by fc[k]. The 4 bytes from each luma offset and
// the 8 from each pair offset must lie inside the row (they are read as words).
void lerpPairs(const uint8_t* row, const int32_t* lumaOff, const int32_t* pairOff, const float* fx, const float* fc,
               int32_t pairs, float* out);

// Pairs [0, pairs) of one destination row by the nearest rule: bytes row[luma[2k]], row[pair[k] + 1],
// row[luma[2k + 1]], row[pair[k] + 3] to d[4k … 4k + 3]. `halving` (from halvingTables) promises the
// tables of an exact 2:1 reduction, luma offsets 4 apart and pair offsets 8 apart from luma[0].
void nearestPairs(const uint8_t* row, const int32_t* luma, const int32_t* pair, int32_t pairs, bool halving,
                  uint8_t* d);
bool halvingTables(const int32_t* luma, const int32_t* pair, int32_t pairs);
// Destination rows [0, h) by the nearest rule: row i from source row rows[i] of origin through the tables
// (nearestPairs' bytes, `pairs` of them a row).
void nearestRows(const uint8_t* origin, intptr_t srcStep, const int32_t* rows, int32_t h, const int32_t* luma,
                 const int32_t* pair, int32_t pairs, uint8_t* dst, intptr_t dstStep);

// Exact halving on both axes: when every fraction is 0.5, luma offsets are 4 apart from lumaOff[0], pair
// offsets 8 apart from the same start and rows 2 apart, each output byte is the mean of its 2 × 2 source
// samples, which the single-precision blends hold exactly; with round-to-nearest in force it is written
// from integer sums (ties to even) and true is returned. Otherwise nothing is written. Every tap must lie
// in memory.
bool halveExact(const uint8_t* origin, intptr_t srcStep, const int32_t* rows, const int32_t* lumaOff,
                const int32_t* pairOff, const float* fx, const float* fc, const float* fy, int32_t w, int32_t h,
                uint8_t* dst, intptr_t dstStep);

// A linear tile of the packed 4:2:2 resize as the integer doubling path reads it (the tables from the
// tile's first position on; clamp: BorderRepl, taps held inside the image by lastRow, lastLuma and
// lastChroma; otherwise every tap lies in memory). bufA and bufB hold 2w values each.
struct DoublingTile {
  const uint8_t* origin;
  intptr_t srcStep;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t w, h;  // w even
  const int32_t *rows, *lumaOff, *pairOff;
  const float *fy, *fx, *fc;
  bool clamp;
  int32_t lastRow, lastLuma, lastChroma;
  uint16_t *bufA, *bufB;
};
// The tile written in integers, the same bytes as the float blends, where its tables are those of an
// enlargement by 2 on the x axis, every row fraction a multiple of 1/4 and round-to-nearest is in force;
// returns whether it did (otherwise nothing is written).
bool doubleExact(const DoublingTile& t);
// The same integer path a row at a time, for callers with rows of their own: whether it applies (the tables
// of t from its first pair on, its h row fractions, the rounding mode; *p0 the image pair of its first pair);
// one source row's w / 2 pairs as 4 × the float row pass's values, taps held inside the image; and a
// destination row of n bytes from two such rows and the row fraction (a quarter).
bool doublingInner(const DoublingTile& t, int32_t* p0);
void doubledRowClamped(const DoublingTile& t, int32_t p0, const uint8_t* row, uint16_t* out);
void blendRowQuarters(const uint16_t* a, const uint16_t* c, float fy, uint8_t* dst, int32_t n);

// The four weights of the taps at -1, 0, +1, +2 from the floor for each of `count` fractions (nothing for
// count < 1): four-point Lagrange (Cubic0) and Catmull-Rom (Cubic2), the volume resize's kernels.
using volume::ownpi_Cubic0Kernel;
using volume::ownpi_Cubic2Kernel;

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
