// Processing side of the affine warp: the rectangle fills, the edge smoothing, the right-angle copy
// kernels and the per-type linear and nearest workers. The row kernels and drivers themselves are
// templates in affine_rows.h, instantiated per type in their own sources.
#ifndef WYQ_IMAGE_WARP_WARP_PROC_H
#define WYQ_IMAGE_WARP_WARP_PROC_H

#include <stdint.h>

#include "image/warp/warp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

// ---- rectangle fills ----
// Every pixel of the width x height rectangle at dst takes the pixel at value (which may lie in the same
// image, outside the rectangle). 8u to 32f go through the image set in pieces of at most kMaxSide pixels
// per side and return its negative status (ErrNullPointer, ErrSize), else StatusOk; 64f writes the
// pixels itself, checks nothing and always returns StatusOk.
#define WYQ_WARP_SET_DECL(t, T)                                                                   \
  StatusCode ownpi_Set_##t##_C1R_L(const T* value, T* dst, intptr_t dstStep, int32_t w, int32_t h); \
  StatusCode ownpi_Set_##t##_C3R_L(const T* value, T* dst, intptr_t dstStep, int32_t w, int32_t h); \
  StatusCode ownpi_Set_##t##_C4R_L(const T* value, T* dst, intptr_t dstStep, int32_t w, int32_t h);
WYQ_WARP_SET_DECL(8u, Wyq8u)
WYQ_WARP_SET_DECL(16u, Wyq16u)
WYQ_WARP_SET_DECL(16s, Wyq16s)
WYQ_WARP_SET_DECL(32f, Wyq32f)
WYQ_WARP_SET_DECL(64f, Wyq64f)
#undef WYQ_WARP_SET_DECL

// The fill of one element type and channel count, for the templates.
template <class T, int C>
StatusCode setRect(const T* value, T* dst, intptr_t dstStep, int32_t w, int32_t h);

// ---- edge smoothing ----
// Layout codes: type part 0 (8u), 8 (32f), 16 (16u), 24 (64f), 32 (16s; any other part as 16u) plus the
// channel part 0 (C1), 1 (C3), 3 (P3), 4 (C4), 5 (P4); 2, 6 and 7 are four interleaved channels. For P3
// and P4, image is an array of plane pointers sharing one step. Pixel (x1, y1) becomes
// p1 * wSelf + p2 * wOther per channel (8u, 16u: + 0.5 truncated; 16s: halves away from zero; 32f rounded
// to float; 64f as computed). Both pixels lie in the image; the weights are non-negative and sum to 1.
void ownpi_SmoothPel(void* image, intptr_t step, int32_t code, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     double wSelf, double wOther);
// Blends the pixels just outside the slanted edges of `outline` (the spec's srcQuad) with their covered
// neighbours inside the tile xMin..xMax x yMin..yMax; origin is destination pixel (0, 0) of the spec's
// image (formed in modular pointer arithmetic: only pixels of the tile are addressed through it).
// Returns the clipped outline's vertex count.
int32_t ownpi_SmoothBorderNew(void* origin, intptr_t step, int32_t code, const double outline[4][2], int32_t xMin,
                              int32_t yMin, int32_t xMax, int32_t yMax, int32_t orientation, const WarpSpec* spec);

// ---- right-angle copies ----
// 180 degrees: D(i, j) = S(-i, -j). Quarter turn: D(i, j) = the pixel at src + i * dir * P + j * srcStep,
// in blocks of 32 (C1) or 16 (C3, C4) destination columns; the block kernel serves one block.
#define WYQ_WARP_ROT_DECL(w, c)                                                                              \
  void ownpi_Rotate180_##w##_##c##R(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t srcStep, \
                                    intptr_t dstStep);                                                      \
  void ownpi_Rotate90_##w##_##c##R(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t srcStep,  \
                                   intptr_t dstStep, int32_t dir);                                          \
  void ownpi_Rotate90_B_##w##_##c##R(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t srcStep, \
                                     intptr_t dstStep, int32_t dir);
#define WYQ_WARP_ROT_DECL3(w) WYQ_WARP_ROT_DECL(w, C1) WYQ_WARP_ROT_DECL(w, C3) WYQ_WARP_ROT_DECL(w, C4)
WYQ_WARP_ROT_DECL3(8)
WYQ_WARP_ROT_DECL3(16)
WYQ_WARP_ROT_DECL3(32)
WYQ_WARP_ROT_DECL3(64)
#undef WYQ_WARP_ROT_DECL3
#undef WYQ_WARP_ROT_DECL

// ---- cubic shift/scale path ----
// The tile x, y, w x h against the sub-spec's tables' rectangle: the inner block (ix0, iy0, ix1, iy1) and
// the strips top, left, right and bottom that are not empty, as origins and sizes. The left and right
// strips include the block's first and last column. 0 when tile and rectangle do not meet, else 1 + the
// number of strips.
int32_t computeTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dataType, const WarpSimpleSpec* sub,
                     int32_t inner[4], int32_t origins[4][2], int32_t sizes[4][2]);
// The inner block ix0..ix1 x iy0..iy1 (inside the tables' rectangle) through the separable cubic resize
// kernels; dst points at the block's first pixel. buffer holds the size the spec reports for the tile.
template <class T, int C>
void ownpi_WarpSimpleCubic(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t ix0, int32_t iy0,
                           int32_t ix1, int32_t iy1, const WarpSimpleSpec* sub, uint8_t* buffer);
// Inner blocks narrower or lower than this go to the general cubic warp whole.
constexpr int32_t kSimpleCubicMinBlock = 33;

// ---- workers of the exported nearest, linear and cubic members ----
// One shape for every member: pointer-width steps, 64-bit tile offset and size (the plain forms widen
// theirs), the checks in the library's order, the crop, the border conversion, the constant prefill and
// the driver.
#define WYQ_WARP_WORKER_DECL(interp, t, T, c)                                                                \
  StatusCode owniWarpAffine##interp##_##t##_##c##R_L(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, \
                                                    int64_t x, int64_t y, int64_t w, int64_t h,              \
                                                    const WarpSpec* spec, uint8_t* buffer);
#define WYQ_WARP_WORKER_DECL3(interp, t, T) \
  WYQ_WARP_WORKER_DECL(interp, t, T, C1) WYQ_WARP_WORKER_DECL(interp, t, T, C3) WYQ_WARP_WORKER_DECL(interp, t, T, C4)
#define WYQ_WARP_WORKER_DECL5(interp)                                                                      \
  WYQ_WARP_WORKER_DECL3(interp, 8u, Wyq8u) WYQ_WARP_WORKER_DECL3(interp, 16u, Wyq16u)                       \
  WYQ_WARP_WORKER_DECL3(interp, 16s, Wyq16s) WYQ_WARP_WORKER_DECL3(interp, 32f, Wyq32f)                     \
  WYQ_WARP_WORKER_DECL3(interp, 64f, Wyq64f)
WYQ_WARP_WORKER_DECL5(Nearest)
WYQ_WARP_WORKER_DECL5(Linear)
WYQ_WARP_WORKER_DECL5(Cubic)
#undef WYQ_WARP_WORKER_DECL5
#undef WYQ_WARP_WORKER_DECL3
#undef WYQ_WARP_WORKER_DECL

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
