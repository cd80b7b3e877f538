// Interleaved pixels to planes (C3P3R, C4P4R) and planes to interleaved pixels (P3C3R, P4C4R).
//
// A split loads each block of pixels once and extracts every plane's channel from it; a join interleaves
// all planes in one pass. Large 16-bit and 32-bit
// splits and every join past its family's rule write with cache-bypassing stores; 8-bit splits never do.
#include "image/copy/entries.h"

// Converts between one interleaved image and N separate planes by moving bytes, so element type
// matters only through its size E. The exported functions are macro-generated shells that turn
// typed pointers into void pointers and call split or join with E and N fixed at compile time.
// Both check pointers first and region second, then choose cache-bypassing or ordinary stores once
// for the whole region. split walks the rows itself, while join hands the region to permuteRegion
// with a map picked by N.
WYQ_NS_BEGIN
namespace image {
namespace {

template <int E, int N>
StatusCode split(const void* src, intptr_t srcStep, void* const* dst, intptr_t dstStep, Size2D roi) {
  // The table pointer has to be tested before the loop below reads dst[k]; a null plane is refused
  // before any pixel is written.
  if (!src || !dst) return ErrNullPointer;
  for (int k = 0; k < N; ++k)
    if (!dst[k]) return ErrNullPointer;
  if (StatusCode st = checkRegion(true, roi.width, roi.height)) return st;
  uint64_t width = static_cast<uint64_t>(roi.width), height = static_cast<uint64_t>(roi.height);
  // Counts bytes read plus bytes written, hence the factor 2: 1000 x 1000 pixels of three 16-bit
  // channels give 2 * 6,000,000 = 12,000,000.
  const uint64_t moved = 2 * bytesOf(width * height, N * E);
  const bool nt = E == 1 ? false : streams(Stream::Decide, E == 2 ? kSplit16Rule : kPlanes32Rule, moved, 0);
  // Rows merge into one long run only if source and planes both have no gap between rows and
  // runFits accepts the length. For 640 x 480 three-channel 16-bit pixels that means steps of 3840
  // and 1280, giving one row of 307,200 pixels.
  if (height > 1 && contiguous(width * N * E, srcStep) && contiguous(width * E, dstStep) &&
      runFits(width * N * E, height)) {
    width *= height;
    height = 1;
  }
  for (uint64_t y = 0; y < height; ++y) {
    const auto yy = static_cast<intptr_t>(y);
    uint8_t* d[N];
    for (int k = 0; k < N; ++k) d[k] = rowAt(static_cast<uint8_t*>(dst[k]), dstStep, yy);
    splitRow<E, N>(rowAt(static_cast<const uint8_t*>(src), srcStep, yy), d, static_cast<size_t>(width), nt);
  }
  // Cache-bypassing stores are weakly ordered, so one fence after the last row orders them before
  // whatever the caller stores next.
  if (nt) simd::streamFence();
  return StatusOk;
}

template <int E, int N>
StatusCode join(const void* const* src, intptr_t srcStep, void* dst, intptr_t dstStep, Size2D roi) {
  using M = std::conditional_t<N == 3, maps::P3C3<E>, maps::P4C4<E>>;
  if (!src || !dst) return ErrNullPointer;
  for (int k = 0; k < N; ++k)
    if (!src[k]) return ErrNullPointer;
  if (StatusCode st = checkRegion(true, roi.width, roi.height)) return st;
  const uint64_t width = static_cast<uint64_t>(roi.width), height = static_cast<uint64_t>(roi.height);
  const uint64_t written = bytesOf(width * height, N * E);
  // The two rules are fed different figures: 32-bit joins pass read plus written bytes, as split
  // does, while narrower ones pass written bytes and the row width.
  const bool nt = E == 4 ? streams(Stream::Decide, kPlanes32Rule, 2 * written, 0)
                         : streams(Stream::Decide, kJoinRule, written, width);
  const uint8_t* in[N];
  for (int k = 0; k < N; ++k) in[k] = static_cast<const uint8_t*>(src[k]);
  permuteRegion<M, true>(in, srcStep, static_cast<uint8_t*>(dst), dstStep, nullptr, 0, width, height, nt);
  return StatusOk;
}

}  // namespace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

#define WYQ_SPLIT(T, N)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_C##N##P##N##R)(const Wyq##T* src, int32_t srcStep,            \
                                                             Wyq##T* const dst[N], int32_t dstStep,         \
                                                             Size2D roiSize) {                              \
    return split<sizeof(Wyq##T), N>(src, srcStep, reinterpret_cast<void* const*>(dst), dstStep, roiSize);  \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_C##N##P##N##R);
#define WYQ_JOIN(T, N)                                                                                       \
  extern "C" StatusCode WYQ_FN(wyqiCopy_##T##_P##N##C##N##R)(const Wyq##T* const src[N], int32_t srcStep,    \
                                                             Wyq##T* dst, int32_t dstStep, Size2D roiSize) { \
    return join<sizeof(Wyq##T), N>(reinterpret_cast<const void* const*>(src), srcStep, dst, dstStep, roiSize); \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiCopy_##T##_P##N##C##N##R);

#define WYQ_PLANES(T) WYQ_SPLIT(T, 3) WYQ_SPLIT(T, 4) WYQ_JOIN(T, 3) WYQ_JOIN(T, 4)
WYQ_PLANES(8u)
WYQ_PLANES(16s)
WYQ_PLANES(32s)
WYQ_SPLIT(32f, 3)
WYQ_SPLIT(32f, 4)
WYQ_JOIN(32f, 4)
#if WYQ_IMAGE_IN(R8)
WYQ_IMAGE_FORWARD(wyqiCopy_32f_P3C3R, wyqiCopy_32s_P3C3R);
#else
// Has its own body only when the build does not forward this name to the 32s function; both copy
// four-byte elements unchanged.
WYQ_JOIN(32f, 3)
#endif
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C3P3R, wyqiCopy_16s_C3P3R);
// Signedness plays no part in a copy, so the 16u names reuse the 16s code of equal element size.
WYQ_IMAGE_FORWARD(wyqiCopy_16u_C4P4R, wyqiCopy_16s_C4P4R);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_P3C3R, wyqiCopy_16s_P3C3R);
WYQ_IMAGE_FORWARD(wyqiCopy_16u_P4C4R, wyqiCopy_16s_P4C4R);
