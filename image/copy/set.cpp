// Image fills: whole pixels, channels 0 to 2 of four-channel pixels, and one channel of interest.
//
// Whole pixels are a periodic byte pattern: the pixel repeated (1 to 16 bytes). Rows go to the 2-D fill,
// one run when the step equals the row length, with cache-bypassing stores past the fill rule. The
// alpha-keeping and channel fills are pattern maps that blend into the destination.
#include "image/copy/copy.h"
#include "image/copy/entries.h"

// Fills a region with a constant along two paths. Functions that overwrite every channel go
// through setWhole, which treats the pixel as a short byte pattern and passes it to fill2D. Those
// that must leave some channels as they were go through mapFill, with a map chosen by element
// size. The exported functions are generated by two macros, one for a single value passed by value
// and one for a value array passed by pointer, and 16u array fills forward to 16s.
WYQ_NS_BEGIN
namespace image {
namespace {

// pixelBytes is the pattern's period, channels times element size: 1 for 8u C1R, 6 for 16s C3R, 16
// for 32f C4R. It must match what value points to, since a void pointer carries no length.
StatusCode setWhole(const void* value, void* dst, int32_t dstStep, Size2D roi, int pixelBytes) {
  // Both pointers fold into one flag, so a null value and a null destination are reported alike,
  // and nothing is filled unless the check passes.
  if (StatusCode st = checkRegion(value && dst, roi.width, roi.height)) return st;
  // The width stays in pixels and the pattern length is passed beside it: a row of 10 pixels with
  // pixelBytes 3 covers 30 bytes.
  fill2D(value, pixelBytes, dst, dstStep, static_cast<uint64_t>(roi.width), static_cast<uint64_t>(roi.height),
         Stream::Decide);
  return StatusOk;
}

}  // namespace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

// The value arrives by value and its address is taken, so that pointer is never null here and
// stays valid until the call returns. The C3CR and C4CR forms hand over one element, not a whole
// pixel.
#define WYQ_SET_TYPE(T)                                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C1R)(Wyq##T value, Wyq##T* dst, int32_t dstStep, Size2D roiSize) { \
    return setWhole(&value, dst, dstStep, roiSize, sizeof(Wyq##T));                                            \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C1R);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C3CR)(Wyq##T value, Wyq##T* dst, int32_t dstStep,                 \
                                                   Size2D roiSize) {                                           \
    return mapFill<maps::SetC3C<sizeof(Wyq##T)>>(&value, 1, dst, dstStep, roiSize, nullptr, 0);                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C3CR);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C4CR)(Wyq##T value, Wyq##T* dst, int32_t dstStep,                 \
                                                   Size2D roiSize) {                                           \
    return mapFill<maps::SetC4C<sizeof(Wyq##T)>>(&value, 1, dst, dstStep, roiSize, nullptr, 0);                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C4CR);

// C3R and AC4R read three elements and C4R reads four. The bounds in the parameter list are not
// enforced by the language, so a shorter array would be read past its end. AC4R takes no alpha
// value because the destination keeps its own.
#define WYQ_SET_ARRAYS(T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C3R)(const Wyq##T value[3], Wyq##T* dst, int32_t dstStep,         \
                                                  Size2D roiSize) {                                            \
    return setWhole(value, dst, dstStep, roiSize, 3 * sizeof(Wyq##T));                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C3R);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_C4R)(const Wyq##T value[4], Wyq##T* dst, int32_t dstStep,         \
                                                  Size2D roiSize) {                                            \
    return setWhole(value, dst, dstStep, roiSize, 4 * sizeof(Wyq##T));                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_C4R);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiSet_##T##_AC4R)(const Wyq##T value[3], Wyq##T* dst, int32_t dstStep,        \
                                                   Size2D roiSize) {                                           \
    return mapFill<maps::SetAC4<sizeof(Wyq##T)>>(value, 3, dst, dstStep, roiSize, nullptr, 0);                 \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiSet_##T##_AC4R);

WYQ_SET_TYPE(8u)
WYQ_SET_TYPE(16s)
WYQ_SET_TYPE(16u)
WYQ_SET_TYPE(32s)
WYQ_SET_TYPE(32f)
WYQ_SET_ARRAYS(8u)
WYQ_SET_ARRAYS(16s)
WYQ_SET_ARRAYS(32s)
WYQ_SET_ARRAYS(32f)
WYQ_IMAGE_FORWARD(wyqiSet_16u_C3R, wyqiSet_16s_C3R);
WYQ_IMAGE_FORWARD(wyqiSet_16u_C4R, wyqiSet_16s_C4R);
// The same bits are stored either way: a 16u channel of 65535 and a 16s channel of -1 are both
// 0xFFFF.
WYQ_IMAGE_FORWARD(wyqiSet_16u_AC4R, wyqiSet_16s_AC4R);
