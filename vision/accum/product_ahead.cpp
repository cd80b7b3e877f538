// Unmasked in-place 32f products of large regions in the x86-64 SSE4.2 build: acc + s1 * s2 per pixel, as
// the row engine computes it, with the three streams fetched 2 KiB ahead. In a source of its own so that
// the other accumulator kernels compile as they did (their inlining, and with it which of two NaNs a sum
// keeps, follows the size of the code around them).
#include "vision/accum/accum.h"

#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)

#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

// One row: register by register, each stored before the next is read (the row engine's order, so the
// same bytes wherever the operands meet), the product and sum in the operand order of the engine's
// instructions (the product first in the sum, s1 first in the product: which of two NaNs is kept); then
// the engine's single pixels. With each step of sixteen pixels the three streams are fetched 2 KiB ahead
// (a prefetch never faults, so past the row's end too).
void row(const float* s, const float* t, const float* a, float* d, int32_t w) {
  using V = simd::Vec<float, 16>;
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) {
    __builtin_prefetch(s + x + 512);
    __builtin_prefetch(t + x + 512);
    __builtin_prefetch(a + x + 512);
    for (int k = 0; k < 16; k += 4) {
      const V p = simd::mulKeepingFirstNaN(simd::load<V>(s + x + k), simd::load<V>(t + x + k));
      simd::store(d + x + k, simd::addKeepingFirstNaN(p, simd::load<V>(a + x + k)));
    }
  }
  for (; x + 4 <= w; x += 4) {
    const V p = simd::mulKeepingFirstNaN(simd::load<V>(s + x), simd::load<V>(t + x));
    simd::store(d + x, simd::addKeepingFirstNaN(p, simd::load<V>(a + x)));
  }
  for (; x < w; ++x) d[x] = simd::addKeepingFirstNaN(simd::mulKeepingFirstNaN(s[x], t[x]), a[x]);
}

}  // namespace

bool productAhead32f(const float* s1, int32_t s1Step, const float* s2, int32_t s2Step, float* acc, int32_t accStep,
                     Size2D roi, bool force) {
  // Regions whose three images pass half the largest data cache (24 bytes a pixel reach it, the rule of
  // the 32f absolute difference's stores), read from memory: there the hardware's stream detection alone
  // measured 6-27 % slower on 1080p; in cache the prefetches cost 5 % (640 x 480) and on 64-pixel rows
  // 19 %. Below 1 MiB of those bytes the cache is not asked.
  const uint64_t bytes = 24 * static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  if (!force && !image::streams(image::Stream::Decide, image::StreamRule{uint64_t{1} << 20, 0, 0, false}, bytes, 0))
    return false;
  for (int32_t y = 0; y < roi.height; ++y)
    row(rowAt(s1, s1Step, y), rowAt(s2, s2Step, y), rowAt(acc, accStep, y), rowAt(acc, accStep, y), roi.width);
  return true;
}

}  // namespace accum
WYQ_NS_END

#endif
