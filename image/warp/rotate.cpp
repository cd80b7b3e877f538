// Right-angle copies of a rectangle: half turn and quarter turns, whole pixels moved as bytes (their
// channels keep their order). The caller passes the source pixel that lands on the first destination
// pixel and steps whose signs pick the direction.
#include "image/warp/warp_proc.h"

// Turns rectangles by copying one whole pixel at a time, with the pixel size fixed at compile
// time. The macro at the end stamps out the named functions, which forward to half, quarterBlock
// or quarter; quarter only cuts the work into column blocks and leaves the copying to
// quarterBlock. Source and destination must not overlap, since pixels are written while others are
// still to be read.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

// Both offsets are in bytes and may be negative: the unsigned sum wraps round and lands below
// base. P plays no part in it.
template <int P>
inline const uint8_t* at(const void* base, intptr_t rowBytes, intptr_t colBytes) {
  return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(rowBytes) +
                                          static_cast<uintptr_t>(colBytes));
}

// P bytes per pixel.
template <int P>
void half(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t ss, intptr_t ds) {
  if (rows <= 0 || cols <= 0) return;
  for (int32_t i = 0; i < rows; ++i) {
    uint8_t* d = rowAt(static_cast<uint8_t*>(dst), ds, i);
    // The minus signs are built in here, so with a positive ss the source is read upward and
    // leftward from its last pixel. For P = 3 and ss = 300, row 1 column 2 comes from src - 306.
    const uint8_t* s = at<P>(src, -static_cast<intptr_t>(i) * ss, 0);
    for (int32_t j = 0; j < cols; ++j) __builtin_memcpy(d + static_cast<intptr_t>(j) * P, s - static_cast<intptr_t>(j) * P, P);
  }
}

// A step along a destination row moves one source row, and a step down moves dir source pixels.
// Starting at the bottom-left source pixel with a negative ss and dir = 1 turns clockwise;
// starting at the top-right with a positive ss and dir = -1 turns the other way.
template <int P>
void quarterBlock(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t ss, intptr_t ds, int32_t dir) {
  if (rows <= 0 || cols <= 0) return;
  for (int32_t i = 0; i < rows; ++i) {
    uint8_t* d = rowAt(static_cast<uint8_t*>(dst), ds, i);
    for (int32_t j = 0; j < cols; ++j)
      __builtin_memcpy(d + static_cast<intptr_t>(j) * P,
                       at<P>(src, static_cast<intptr_t>(j) * ss, static_cast<intptr_t>(i) * dir * P), P);
  }
}

// Blocks of B destination columns, each over all rows (B = 32 for one channel, 16 for three and four).
template <int P, int B>
void quarter(const void* src, void* dst, int32_t rows, int32_t cols, intptr_t ss, intptr_t ds, int32_t dir) {
  if (rows <= 0 || cols <= 0) return;
  for (int32_t c0 = 0; c0 < cols; c0 += B) {
    // The last block takes what is left: 70 columns with B = 32 run as 32, 32 and 6.
    const int32_t n = cols - c0 < B ? cols - c0 : B;
    // Destination columns correspond to source rows, so src advances by c0 rows while dst advances
    // by c0 pixels.
    quarterBlock<P>(at<P>(src, static_cast<intptr_t>(c0) * ss, 0),
                    static_cast<uint8_t*>(dst) + static_cast<intptr_t>(c0) * P, rows, n, ss, ds, dir);
  }
}

}  // namespace

// The _B_ form copies its whole area as a single block, without the split.
#define WYQ_WARP_ROT(w, c, P, B)                                                                              \
  void ownpi_Rotate180_##w##_##c##R(const void* s, void* d, int32_t rows, int32_t cols, intptr_t ss,          \
                                    intptr_t ds) {                                                          \
    half<P>(s, d, rows, cols, ss, ds);                                                                        \
  }                                                                                                           \
  void ownpi_Rotate90_B_##w##_##c##R(const void* s, void* d, int32_t rows, int32_t cols, intptr_t ss,         \
                                     intptr_t ds, int32_t dir) {                                            \
    quarterBlock<P>(s, d, rows, cols, ss, ds, dir);                                                           \
  }                                                                                                           \
  void ownpi_Rotate90_##w##_##c##R(const void* s, void* d, int32_t rows, int32_t cols, intptr_t ss,           \
                                   intptr_t ds, int32_t dir) {                                              \
    quarter<P, B>(s, d, rows, cols, ss, ds, dir);                                                             \
  }
// E is the size of one channel in bytes, so width 16 with three channels gives P = 6.
#define WYQ_WARP_ROT3(w, E) WYQ_WARP_ROT(w, C1, E, 32) WYQ_WARP_ROT(w, C3, 3 * E, 16) WYQ_WARP_ROT(w, C4, 4 * E, 16)
WYQ_WARP_ROT3(8, 1)
WYQ_WARP_ROT3(16, 2)
WYQ_WARP_ROT3(32, 4)
WYQ_WARP_ROT3(64, 8)
#undef WYQ_WARP_ROT3
#undef WYQ_WARP_ROT

}  // namespace warp
}  // namespace image
WYQ_NS_END
