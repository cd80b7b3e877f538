// The 32f entries' row driver: pieces of 256 KiB of destination or more whose kernel is 8 taps wide or more
// and leaves a rest of 1 … 7 taps run f32Driver in bands of destination rows; every other piece runs it once.
//
// f32Driver gives each destination row its group contributions over the whole piece before the rest's
// kernel adds the last kw & 7 taps in a second sweep, which at 1080p reads the destination back from
// memory. A band of kBand rows (at 1080p in one channel 8 rows of 7.5 KiB and their 18 source rows at 11
// taps stay in the level-2 cache) takes both sweeps before the next band starts: every output still
// receives the same operations in the same order, so the bytes are those of one call over the piece. Only
// where the destination shares no byte with the windows, whose rows a band's stores could otherwise
// change before a later band reads them.
//
// A translation unit of its own, placed after the other kernels of this directory, so that their code and
// its placement stay what they are without it.
#include "image/filter/general/general.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

constexpr int32_t kBand = 8;
// Destination bytes from which a piece runs in bands: below, the piece and its windows stay in the level-2
// cache for the second sweep anyway, and the bands' calls only add their own cost (1-2 % at 64 x 64).
constexpr uint64_t kBandFrom = 256 * 1024;

}  // namespace

template <int CH>
void f32BandDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t* work) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint64_t pixel = static_cast<uint64_t>(CH) * 4;
  if (g.kw < 8 || (g.kw & 7) == 0 || h <= kBand || static_cast<uint64_t>(w) * pixel * h < kBandFrom ||
      !windowsApart(advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * 4), srcStep,
                    (static_cast<uint64_t>(w) + g.kw - 1) * pixel, static_cast<uint64_t>(h) + g.kh - 1, dst,
                    dstStep, static_cast<uint64_t>(w) * pixel, static_cast<uint64_t>(h))) {
    f32Driver<CH>(src, srcStep, dst, dstStep, w, h, spec, work);
    return;
  }
  for (int32_t y0 = 0; y0 < h; y0 += kBand) {
    const int32_t hb = h - y0 < kBand ? h - y0 : kBand;
    f32Driver<CH>(rowAt(src, srcStep, y0), srcStep, rowAt(dst, dstStep, y0), dstStep, w, hb, spec, work);
  }
}

template void f32BandDriver<1>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);
template void f32BandDriver<3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);
template void f32BandDriver<4>(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t, const void*, uint8_t*);

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END
