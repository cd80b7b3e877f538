// Absolute differences of two images or of an image and a constant. Results bypass the cache when
// F * width * height reaches the largest data cache (F: 6 for 8u C1, 18 for 8u C3, 6 for 16u, 24 for the
// 32f difference, 8 for the 32f constant form); the 8u constant form always writes through the cache. The
// 8u and 32f differences' F is twice the bytes they move a pixel: once the three images pass half the
// cache they no longer stay in a cache shared with other work, and there the stores that skip reading
// their lines first measured 5-35 % faster for 32f (1600 x 1200 and 1920 x 1080; 1280 x 1024, 15.7 MB,
// still ran from the cache) and 2-33 % for 8u (AVX2 and SSE4.2, three-channel 1920 x 1080 to 3840 x 2160
// and one-channel 3840 x 2160; below 12 MB moved, 2-4 % slower).
//
// Checks: null pointers, the size, every step's length (a C3 row is 3 * width bytes), then (16u, 32f)
// every step's alignment to the element size.
#include "vision/accum/accum.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

inline bool shortStep(int32_t step, int32_t width, int64_t perPixel) {
  return static_cast<int64_t>(step) < static_cast<int64_t>(width) * perPixel;
}

template <class T, int C>
StatusCode absDiffEntry(const T* a, int32_t as, const T* b, int32_t bs, bool two, T* d, int32_t ds, Size2D roi,
                        uint32_t c, int f) {
  if (!a || (two && !b) || !d) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t px = static_cast<int64_t>(C) * sizeof(T);
  if (shortStep(as, roi.width, px) || (two && shortStep(bs, roi.width, px)) || shortStep(ds, roi.width, px))
    return ErrStep;
  constexpr int32_t E = sizeof(T);
  if (E > 1 && (as % E != 0 || (two && bs % E != 0) || ds % E != 0)) return ErrStepAlign;
  const bool nt = f != 0 && bypass(image::Stream::Decide, f, roi);
  const Size2D run{roi.width * C, roi.height};
  absDiffRegion(E, a, as, two ? b : nullptr, bs, d, ds, run, c, nt);
  return StatusOk;
}

inline uint32_t clampTo(int32_t v, int32_t top) { return static_cast<uint32_t>(v < 0 ? 0 : v > top ? top : v); }

}  // namespace
}  // namespace accum
WYQ_NS_END

using namespace wyq::WYQ_CODE::accum;

extern "C" StatusCode WYQ_FN(wyqiAbsDiff_8u_C1R)(const Wyq8u* a, int32_t as, const Wyq8u* b, int32_t bs, Wyq8u* d,
                                                 int32_t ds, Size2D roi) {
  return absDiffEntry<Wyq8u, 1>(a, as, b, bs, true, d, ds, roi, 0, 6);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiff_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiAbsDiff_8u_C3R)(const Wyq8u* a, int32_t as, const Wyq8u* b, int32_t bs, Wyq8u* d,
                                                 int32_t ds, Size2D roi) {
  return absDiffEntry<Wyq8u, 3>(a, as, b, bs, true, d, ds, roi, 0, 18);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiff_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiAbsDiff_16u_C1R)(const Wyq16u* a, int32_t as, const Wyq16u* b, int32_t bs,
                                                  Wyq16u* d, int32_t ds, Size2D roi) {
  return absDiffEntry<Wyq16u, 1>(a, as, b, bs, true, d, ds, roi, 0, 6);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiff_16u_C1R);
extern "C" StatusCode WYQ_FN(wyqiAbsDiff_32f_C1R)(const Wyq32f* a, int32_t as, const Wyq32f* b, int32_t bs,
                                                  Wyq32f* d, int32_t ds, Size2D roi) {
  return absDiffEntry<Wyq32f, 1>(a, as, b, bs, true, d, ds, roi, 0, 24);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiff_32f_C1R);

// The integer constant is clamped to the type's range.
extern "C" StatusCode WYQ_FN(wyqiAbsDiffC_8u_C1R)(const Wyq8u* s, int32_t ss, Wyq8u* d, int32_t ds, Size2D roi,
                                                  int32_t value) {
  return absDiffEntry<Wyq8u, 1>(s, ss, nullptr, 0, false, d, ds, roi, clampTo(value, 255), 0);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiffC_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiAbsDiffC_16u_C1R)(const Wyq16u* s, int32_t ss, Wyq16u* d, int32_t ds, Size2D roi,
                                                   int32_t value) {
  return absDiffEntry<Wyq16u, 1>(s, ss, nullptr, 0, false, d, ds, roi, clampTo(value, 65535), 6);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiffC_16u_C1R);
extern "C" StatusCode WYQ_FN(wyqiAbsDiffC_32f_C1R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D roi,
                                                   Wyq32f value) {
  return absDiffEntry<Wyq32f, 1>(s, ss, nullptr, 0, false, d, ds, roi, __builtin_bit_cast(uint32_t, value), 8);
}
WYQ_CHECK_SIGNATURE(wyqiAbsDiffC_32f_C1R);
