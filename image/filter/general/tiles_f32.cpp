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
// In the x86-64 AVX2 build, four-channel kernels three taps wide run every window row of a destination row
// in registers (fusedFour3 below) where the destination shares no byte with the windows.
//
// A translation unit of its own, placed after the other kernels of this directory, so that their code and
// its placement stay what they are without it.
#include "image/filter/general/general.h"
#if defined(__AVX2__) && defined(__x86_64__)
#include "simd/first_nan_add.h"
#endif

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

constexpr int32_t kBand = 8;
// Destination bytes from which a piece runs in bands: below, the piece and its windows stay in the level-2
// cache for the second sweep anyway, and the bands' calls only add their own cost (1-2 % at 64 x 64).
constexpr uint64_t kBandFrom = 256 * 1024;

#if defined(__AVX2__) && defined(__x86_64__)
// f32Driver<4> with a kernel three taps wide, in one sweep a destination row: each output float receives
// its kh row contributions in registers and is stored once, where kernel<4, 3> stores the first and adds
// every later one to the stored value (kh sweeps over the row, which at 1080p lives in the level-2 cache).
// The values are those of kernel<4, 3>: the same products and sums in the same association, kept or
// rounded alike in every rounding mode. Where two NaNs meet in a product or a sum, the result is the
// first operand's, so every operation also takes the operand order that build's kernel<4, 3> gives it,
// which differs between its loop's 8-float body (floats 0 … len & ~7, len = 4 * width) and the 4-float
// step that ends rows of an odd width; the orders below are that code's (p_j = u_j * s_j):
//   body,  store:      (u1 s1 + s0 u0) + u2 s2       accumulate:  (u1 s1 + (s0 u0 + d)) + s2 u2
//   step,  store:      (u1 s1 + u0 s0) + u2 s2       accumulate:  ((u0 s0 + d) + u1 s1) + u2 s2
// where a product or sum's first operand is written first. Those orders are the compiler's choice for
// f32.h's loops, not the source's: GeneralFilter32f.RowDriverGivesOneCallsBitsEveryWidth holds this path to
// f32Driver<4> at every width residue with NaNs of random payloads.
template <int KH>
void fusedFour3(const uint8_t* origin, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                int32_t height, const float* kLast, int32_t khRun) {
  using simd::addKeepingFirstNaN;
  using simd::load;
  using simd::mulKeepingFirstNaN;
  using simd::splat;
  using V8 = simd::VF;
  using V4 = simd::Vec<float, 16>;
  static_assert(sizeof(V8) == 32, "the 8-float body of the AVX2 build");
  const int32_t kh = KH ? KH : khRun;
  const int64_t len = static_cast<int64_t>(width) * 4, body = len & ~int64_t{7};
  // KH rows: their taps in registers for the whole piece.
  V8 u8[KH ? 3 * KH : 1];
  if constexpr (KH != 0)
    for (int j = 0; j < 3 * KH; ++j) u8[j] = splat<V8>(kLast[-j]);
  auto tap8 = [&](int32_t t, int j) {
    return KH ? u8[3 * t + j] : splat<V8>(kLast[-(static_cast<intptr_t>(t) * 3) - j]);
  };
  auto tap4 = [&](int32_t t, int j) { return splat<V4>(kLast[-(static_cast<intptr_t>(t) * 3) - j]); };
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = rowAt(origin, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    for (int64_t v = 0; v < body; v += 8) {
      const uint8_t* s = top + v * 4;
      V8 a = addKeepingFirstNaN(mulKeepingFirstNaN(tap8(0, 1), load<V8>(s + 16)),
                                mulKeepingFirstNaN(load<V8>(s), tap8(0, 0)));
      a = addKeepingFirstNaN(a, mulKeepingFirstNaN(tap8(0, 2), load<V8>(s + 32)));
      for (int32_t t = 1; t < kh; ++t) {
        const uint8_t* r = rowAt(s, srcStep, t);
        const V8 q = addKeepingFirstNaN(mulKeepingFirstNaN(load<V8>(r), tap8(t, 0)), a);
        a = addKeepingFirstNaN(addKeepingFirstNaN(mulKeepingFirstNaN(tap8(t, 1), load<V8>(r + 16)), q),
                               mulKeepingFirstNaN(load<V8>(r + 32), tap8(t, 2)));
      }
      simd::store(d + v * 4, a);
    }
    if (body < len) {
      const uint8_t* s = top + body * 4;
      V4 a = addKeepingFirstNaN(mulKeepingFirstNaN(tap4(0, 1), load<V4>(s + 16)),
                                mulKeepingFirstNaN(tap4(0, 0), load<V4>(s)));
      a = addKeepingFirstNaN(a, mulKeepingFirstNaN(tap4(0, 2), load<V4>(s + 32)));
      for (int32_t t = 1; t < kh; ++t) {
        const uint8_t* r = rowAt(s, srcStep, t);
        const V4 q = addKeepingFirstNaN(mulKeepingFirstNaN(tap4(t, 0), load<V4>(r)), a);
        a = addKeepingFirstNaN(addKeepingFirstNaN(q, mulKeepingFirstNaN(tap4(t, 1), load<V4>(r + 16))),
                               mulKeepingFirstNaN(tap4(t, 2), load<V4>(r + 32)));
      }
      simd::store(d + body * 4, a);
    }
  }
}
#endif

}  // namespace

template <int CH>
void f32BandDriver(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t w, int32_t h,
                   const void* spec, uint8_t* work) {
  const SpecHeader* s = static_cast<const SpecHeader*>(spec);
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint64_t pixel = static_cast<uint64_t>(CH) * 4;
#if defined(__AVX2__) && defined(__x86_64__)
  if (CH == 4 && g.kw == 3) {
    const uint8_t* origin = advance(rowAt(src, srcStep, -g.ay), -static_cast<intptr_t>(g.ax) * CH * 4);
    if (windowsApart(origin, srcStep, (static_cast<uint64_t>(w) + 2) * pixel, static_cast<uint64_t>(h) + g.kh - 1,
                     dst, dstStep, static_cast<uint64_t>(w) * pixel, static_cast<uint64_t>(h))) {
      const float* kLast = static_cast<const float*>(s->kernel) + (static_cast<intptr_t>(g.kw) * g.kh - 1);
      if (g.kh == 3) fusedFour3<3>(origin, srcStep, dst, dstStep, w, h, kLast, 3);
      else fusedFour3<0>(origin, srcStep, dst, dstStep, w, h, kLast, g.kh);
      return;
    }
  }
#endif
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
