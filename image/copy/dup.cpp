// Channel duplication: every channel of each three- or four-channel destination pixel is the source byte
// (the fourth channel too: it is no alpha here).
#include "image/copy/copy.h"
#include "image/copy/entries.h"

// Expands one-channel byte images by running a duplicating pixel map over the region, with the
// channel count choosing the map. The entries validate first, then call the shared function, which
// relies on that.
WYQ_NS_BEGIN
namespace image {

// Any count other than 3 takes the four-channel path and writes 4 bytes per pixel. A source byte 7
// becomes 7 7 7 or 7 7 7 7.
void dup2D(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, uint64_t width, uint64_t height,
           int channels) {
  // permuteRegion takes an array of source pointers; this map needs one. The null mask selects
  // every pixel.
  const uint8_t* in[1] = {static_cast<const uint8_t*>(src)};
  if (channels == 3) {
    permuteRegion<maps::Dup3>(in, srcStep, static_cast<uint8_t*>(dst), dstStep, nullptr, 0, width, height, false);
  } else {
    permuteRegion<maps::Dup4>(in, srcStep, static_cast<uint8_t*>(dst), dstStep, nullptr, 0, width, height, false);
  }
}

}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

// N is both pasted into the name and passed as the count, so it must be a literal 3 or 4.
#define WYQ_DUP(N)                                                                                           \
  extern "C" StatusCode WYQ_FN(wyqiDup_8u_C1C##N##R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,          \
                                                     int32_t dstStep, Size2D roiSize) {                      \
    if (StatusCode st = checkRegion(src && dst, roiSize.width, roiSize.height)) return st;                  \
    dup2D(src, srcStep, dst, dstStep, static_cast<uint64_t>(roiSize.width),                                  \
          static_cast<uint64_t>(roiSize.height), N);                                                         \
    return StatusOk;                                                                                         \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqiDup_8u_C1C##N##R);
WYQ_DUP(3)
WYQ_DUP(4)
