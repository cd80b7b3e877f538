// Whole-pixel and alpha-keeping image copies, their platform-width forms, and the managed copy.
//
// Whole pixels are bytes: a row of width x pixel bytes (formed in 64 bits) goes to the 2-D byte copy,
// one run when both steps equal the row length, with cache-bypassing stores past the copy rule. The _L forms
// copy row by row, never merged, in pieces of at most 2^30 bytes (alpha-keeping: 2^28 pixels), each piece
// with the signal copy's own stream choice.
#include "image/copy/copy.h"
#include "image/copy/entries.h"
#include "signal/movement/movement.h"

// Checks the arguments of each exported copy, then moves the pixels as plain bytes or, for AC4, as
// pixels whose fourth channel stays untouched. The macros at global scope stamp out the entries
// and reduce the element type to a size, so a few internal functions serve them all. Control runs
// from an entry to its function, through checkRegion, and on to the shared kernels, which check
// nothing themselves. A nonzero status from the check goes straight back to the caller before any
// pixel is read or written. The entries in the last part reuse bodies of another type of equal
// size.
WYQ_NS_BEGIN
namespace image {
namespace {

// The check must come before the casts to uint64_t: a negative width or height would turn into a
// huge count. With 100 pixels of 12 bytes the row is 1200 bytes, and when both steps are 1200 too
// the whole region is copied as one run.
StatusCode copyWhole(const void* src, int32_t srcStep, void* dst, int32_t dstStep, Size2D roi, int pixelBytes) {
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  copy2D(src, srcStep, dst, dstStep, bytesOf(static_cast<uint64_t>(roi.width), pixelBytes),
         static_cast<uint64_t>(roi.height), Stream::Decide);
  return StatusOk;
}

// A row of 2^31 + 5 bytes goes as 2^30, 2^30 and 5 bytes. 2^30 is no multiple of 3 or 12, so a cut
// can fall inside a three-channel pixel; that is harmless here because bytes are copied unchanged.
constexpr uint64_t kLongPiece = uint64_t{1} << 30;

StatusCode copyWholeL(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D_L roi,
                      int pixelBytes) {
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  const uint64_t rowBytes = bytesOf(static_cast<uint64_t>(roi.width), pixelBytes);
  // Each row is addressed from its own step, so bytes between the end of a row and the next one
  // are never written.
  for (intptr_t y = 0; y < roi.height; ++y) {
    const auto* s = rowAt(static_cast<const uint8_t*>(src), srcStep, y);
    auto* d = rowAt(static_cast<uint8_t*>(dst), dstStep, y);
    for (uint64_t done = 0; done < rowBytes;) {
      // The loop condition keeps n at 1 or more, so the loop ends, and the upper bound lets n fit
      // a 32-bit size_t.
      const uint64_t n = rowBytes - done < kLongPiece ? rowBytes - done : kLongPiece;
      copyAll(s + done, d + done, static_cast<size_t>(n));
      done += n;
    }
  }
  return StatusOk;
}

// E, the bytes per channel, picks the map. There is no check here because mapCopy makes it.
template <int E>
StatusCode copyAlphaKept(const void* src, int32_t srcStep, void* dst, int32_t dstStep, Size2D roi) {
  return mapCopy<maps::AC4<E>>(src, srcStep, dst, dstStep, roi);
}

// Counted in pixels, not bytes, so that a cut never splits a pixel: each piece has to start at
// channel 0 for channel 3 to be the one left alone. A full piece spans 2^30 bytes for one-byte
// channels and 2^32 for four-byte ones.
constexpr uint64_t kLongPixels = uint64_t{1} << 28;

template <int E>
StatusCode copyAlphaKeptL(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D_L roi) {
  if (StatusCode st = checkRegion(src && dst, roi.width, roi.height)) return st;
  const uint64_t width = static_cast<uint64_t>(roi.width);
  for (intptr_t y = 0; y < roi.height; ++y) {
    const auto* s = rowAt(static_cast<const uint8_t*>(src), srcStep, y);
    auto* d = rowAt(static_cast<uint8_t*>(dst), dstStep, y);
    for (uint64_t done = 0; done < width;) {
      const uint64_t n = width - done < kLongPixels ? width - done : kLongPixels;
      // done is 64 bits wide, which the offset needs: with E = 4 the second piece starts 2^28 * 16
      // = 2^32 bytes into the row.
      copyRowAC4(s + done * 4 * E, d + done * 4 * E, n, E);
      done += n;
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

// PIXEL is the size of a whole pixel in bytes and has to agree with T and L, as nothing here
// compares them.
#define WYQ_COPY_WHOLE(T, L, PIXEL)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_##L)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,       \
                                                   int32_t dstStep, Size2D roiSize) {                     \
    return copyWhole(src, srcStep, dst, dstStep, roiSize, PIXEL);                                          \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_##L);

// The macro appends _L to the name itself, so L is passed without it.
#define WYQ_COPY_WHOLE_L(T, L, PIXEL)                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_##L##_L)(const Wyq##T* src, intptr_t srcStep, Wyq##T* dst,  \
                                                       intptr_t dstStep, Size2D_L roiSize) {              \
    return copyWholeL(src, srcStep, dst, dstStep, roiSize, PIXEL);                                         \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_##L##_L);

// Takes no pixel size: four channels are implied, and sizeof gives the channel width.
#define WYQ_COPY_AC4(T)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_AC4R)(const Wyq##T* src, int32_t srcStep, Wyq##T* dst,       \
                                                    int32_t dstStep, Size2D roiSize) {                     \
    return copyAlphaKept<sizeof(Wyq##T)>(src, srcStep, dst, dstStep, roiSize);                             \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_AC4R);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_AC4R_L)(const Wyq##T* src, intptr_t srcStep, Wyq##T* dst,    \
                                                      intptr_t dstStep, Size2D_L roiSize) {                \
    return copyAlphaKeptL<sizeof(Wyq##T)>(src, srcStep, dst, dstStep, roiSize);                            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_AC4R_L);

// E must equal the size of Wyq##T in bytes; for 32f, E = 4 gives pixels of 4, 12 and 16 bytes.
#define WYQ_COPY_TYPE(T, E)     \
  WYQ_COPY_WHOLE(T, C1R, E)       \
  WYQ_COPY_WHOLE(T, C3R, 3 * E)   \
  WYQ_COPY_WHOLE(T, C4R, 4 * E)   \
  WYQ_COPY_WHOLE_L(T, C1R, E)     \
  WYQ_COPY_WHOLE_L(T, C3R, 3 * E) \
  WYQ_COPY_WHOLE_L(T, C4R, 4 * E) \
  WYQ_COPY_AC4(T)

WYQ_COPY_TYPE(8u, 1)
WYQ_COPY_TYPE(16s, 2)
WYQ_COPY_TYPE(32f, 4)

// 32s runs the 32f bodies except in the _L forms, whose table sends 32s to 32f; 16u runs 16s throughout.
WYQ_COPY_WHOLE(32s, C1R, 4)
WYQ_COPY_WHOLE(32s, C3R, 12)
WYQ_COPY_WHOLE(32s, C4R, 16)
extern "C" StatusCode WYQ_FN(wyqiCopy_32s_AC4R)(const Wyq32s* src, int32_t srcStep, Wyq32s* dst, int32_t dstStep,
                                                Size2D roiSize) {
  return copyAlphaKept<4>(src, srcStep, dst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiCopy_32s_AC4R);
// Sharing works because a copy never interprets the values, and these entries take only pointers,
// steps and sizes, with no float passed by value.
WYQ_IMAGE_FORWARD(wyqiCopy_32s_AC4R_L, wyqiCopy_32f_AC4R_L);
WYQ_IMAGE_FORWARD(wyqiCopy_32s_C1R_L, wyqiCopy_32f_C1R_L);
WYQ_IMAGE_FORWARD(wyqiCopy_32s_C3R_L, wyqiCopy_32f_C3R_L);
WYQ_IMAGE_FORWARD(wyqiCopy_32s_C4R_L, wyqiCopy_32f_C4R_L);

// L carries the _L suffix where there is one, so one macro covers both widths.
#define WYQ_COPY_16U(L) WYQ_IMAGE_FORWARD(wyqiCopy_16u_##L, wyqiCopy_16s_##L);
WYQ_COPY_16U(C1R)
WYQ_COPY_16U(C3R)
WYQ_COPY_16U(C4R)
WYQ_COPY_16U(AC4R)
WYQ_COPY_16U(C1R_L)
WYQ_COPY_16U(C3R_L)
WYQ_COPY_16U(C4R_L)
WYQ_COPY_16U(AC4R_L)

extern "C" StatusCode WYQ_FN(wyqiCopyManaged_8u_C1R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                     Size2D roiSize, int32_t flags) {
  if (StatusCode st = checkRegion(src && dst, roiSize.width, roiSize.height)) return st;
  // Pixels are one byte, so the width is already the row length. Only bit 0 of flags counts: 1 and
  // 3 ask for cache-bypassing stores, 0 and 2 do not.
  copyManaged2D(src, srcStep, dst, dstStep, static_cast<uint64_t>(roiSize.width),
                static_cast<uint64_t>(roiSize.height), (flags & 1) != 0);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiCopyManaged_8u_C1R);
