// The sample-copy repacking conversions against libyuv, one thread, at 640 x 480, 1920 x 1080 and
// 3840 x 2160 (a case's size is its luma bytes): 4:2:0 planes to and from two-plane, 4:2:2 planes to and
// from packed, 4:2:0 planes to packed 4:2:2, and packed 4:2:2 in both byte orders to 4:2:0 (libyuv averages
// the two rows' chroma where ours keeps the even row's: those rows say how far apart the sides are, the
// others are checked to the byte).
#include <algorithm>

#include "bench_support.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {
namespace {

struct Frame {
  int w, h;
};
// The start-up check runs at a small even frame (whole pairs and 2 x 2 blocks, a tail at every vector
// width) inside the check slots.
constexpr Frame kCheckFrame{46, 18};
inline Frame frameOf(size_t bytes) {
  if (bytes == detail::kCheckBytes) return kCheckFrame;
  return bytes == size_t(640) * 480 ? Frame{640, 480} : bytes == size_t(1920) * 1080 ? Frame{1920, 1080} : Frame{3840, 2160};
}

// The planes of a frame in the benchmark buffers: luma, then two chroma planes (or one pair plane), packed.
struct Planes {
  uint8_t *y, *u, *v, *p;
};
inline Planes inputs(Frame) { return Planes{buffer(0), buffer(1), buffer(2), buffer(3)}; }
inline Planes outputs(Frame) { return Planes{buffer(kFirstDestination), buffer(kFirstDestination + 1), buffer(kFirstDestination + 2), buffer(kFirstDestination + 3)}; }

// A copy that moves every sample gives libyuv's bytes (exactOn); a case that forms 4:2:0 chroma from
// packed 4:2:2 says how far libyuv's mean of the two rows lies from the even row wyq keeps.
template <class Wyq, class Yuv>
void vsLibyuv(const char* name, const char* wyqName, Wyq wyq, Yuv yuv, const Verify& verify = exactOn<Wyq8u>()) {
  if (!wyqSymbol(wyqName)) return;
#ifdef WYQ_HAVE_LIBYUV
  registerPair(
      name, "libyuv", [=](size_t bytes) { const Frame f = frameOf(bytes); return [=] { wyq(f, inputs(f), outputs(f)); }; },
      [=](size_t bytes) { const Frame f = frameOf(bytes); return [=] { yuv(f, inputs(f), outputs(f)); }; }, verify,
      Sizes{size_t(640) * 480, size_t(1920) * 1080, size_t(3840) * 2160});
#else
  (void)wyq;
  (void)yuv;
  (void)verify;
  skip(name, "libyuv was not found at configure time");
#endif
}

#ifdef WYQ_HAVE_LIBYUV
#define WYQ_YUV(...) __VA_ARGS__
#else
#define WYQ_YUV(...) [](Frame, Planes, Planes) {}
#endif

using P3P2 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using P2P3 = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D);
using P3C2 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Size2D);
using C2P3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D);
using C2P2 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

// Planes Y, Cb, Cr (or, swapped, Y, Cr, Cb) and their steps.
#define WYQ_PLANES(in, swapped)                                                            \
  const Wyq8u* pl[3] = {in.y, (swapped) ? in.v : in.u, (swapped) ? in.u : in.v};           \
  const int32_t st[3] = {f.w, f.w / 2, f.w / 2};                                           \
  (void)st
#define WYQ_OUT(out)                                              \
  Wyq8u* const ol[3] = {out.y, out.u, out.v};                     \
  const int32_t ost[3] = {f.w, f.w / 2, f.w / 2}

// The check data of the packed 4:2:2 to 4:2:0 cases: every odd row of the check frame (two bytes a pixel)
// within 8 of the row above it, byte for byte, as in an image; the even rows over every byte value.
// libyuv's chroma is the rounded mean of the two rows' samples, wyq's the even row's: up to 4 apart there
// (the check allows twice that).
void fillRowPairs(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  fillCheck<Wyq8u>(p, bytes, slot, nonZero);
  const size_t row = 2 * static_cast<size_t>(kCheckFrame.w);
  for (size_t i = row; i < bytes; ++i)
    if (i / row % 2) p[i] = static_cast<uint8_t>(std::clamp(p[i - row] + p[i] % 17 - 8, 0, 255));
}
Verify rowMeanWithin(double tolerance) {
  return withFill(differentOn<Wyq8u>(tolerance), &fillRowPairs);
}

void registerRepackCases() {
  const Verify kRowMean = rowMeanWithin(8);
  if (auto fn = wyqFunction<P3P2>("wyqiYCbCr420_8u_P3P2R"))
    vsLibyuv("YCbCr420_8u_P3P2R", "wyqiYCbCr420_8u_P3P2R",
             [=](Frame f, Planes in, Planes out) { WYQ_PLANES(in, false); fn(pl, st, out.y, f.w, out.p, f.w, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) {
               libyuv::I420ToNV12(in.y, f.w, in.u, f.w / 2, in.v, f.w / 2, out.y, f.w, out.p, f.w, f.w, f.h);
             }));
  if (auto fn = wyqFunction<P2P3>("wyqiYCbCr420_8u_P2P3R"))
    vsLibyuv("YCbCr420_8u_P2P3R", "wyqiYCbCr420_8u_P2P3R",
             [=](Frame f, Planes in, Planes out) { WYQ_OUT(out); fn(in.y, f.w, in.p, f.w, ol, ost, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) {
               libyuv::NV12ToI420(in.y, f.w, in.p, f.w, out.y, f.w, out.u, f.w / 2, out.v, f.w / 2, f.w, f.h);
             }));
  struct Packing {
    const char *name, *wyqName;
    bool swapped;
    int (*yuv)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int, uint8_t*, int, int, int);
  };
#ifdef WYQ_HAVE_LIBYUV
  const Packing packings[] = {
      {"YCbCr422_8u_P3C2R", "wyqiYCbCr422_8u_P3C2R", false, libyuv::I422ToYUY2},
      {"YCbCr422ToCbYCr422_8u_P3C2R", "wyqiYCbCr422ToCbYCr422_8u_P3C2R", false, libyuv::I422ToUYVY},
      {"YCrCb420ToYCbCr422_8u_P3C2R", "wyqiYCrCb420ToYCbCr422_8u_P3C2R", true, libyuv::I420ToYUY2},
      {"YCrCb420ToCbYCr422_8u_P3C2R", "wyqiYCrCb420ToCbYCr422_8u_P3C2R", true, libyuv::I420ToUYVY},
  };
#else
  const Packing packings[] = {
      {"YCbCr422_8u_P3C2R", "wyqiYCbCr422_8u_P3C2R", false, nullptr},
      {"YCbCr422ToCbYCr422_8u_P3C2R", "wyqiYCbCr422ToCbYCr422_8u_P3C2R", false, nullptr},
      {"YCrCb420ToYCbCr422_8u_P3C2R", "wyqiYCrCb420ToYCbCr422_8u_P3C2R", true, nullptr},
      {"YCrCb420ToCbYCr422_8u_P3C2R", "wyqiYCrCb420ToCbYCr422_8u_P3C2R", true, nullptr},
  };
#endif
  for (const Packing& k : packings)
    if (auto fn = wyqFunction<P3C2>(k.wyqName)) {
      const bool swapped = k.swapped;
      auto yuv = k.yuv;
      vsLibyuv(k.name, k.wyqName,
               [=](Frame f, Planes in, Planes out) { WYQ_PLANES(in, swapped); fn(pl, st, out.p, 2 * f.w, Size2D{f.w, f.h}); },
               [=](Frame f, Planes in, Planes out) {
                 if (yuv) yuv(in.y, f.w, in.u, f.w / 2, in.v, f.w / 2, out.p, 2 * f.w, f.w, f.h);
               });
    }
  if (auto fn = wyqFunction<C2P3>("wyqiYCbCr422_8u_C2P3R"))
    vsLibyuv("YCbCr422_8u_C2P3R", "wyqiYCbCr422_8u_C2P3R",
             [=](Frame f, Planes in, Planes out) { WYQ_OUT(out); fn(in.p, 2 * f.w, ol, ost, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) {
               libyuv::YUY2ToI422(in.p, 2 * f.w, out.y, f.w, out.u, f.w / 2, out.v, f.w / 2, f.w, f.h);
             }));
  if (auto fn = wyqFunction<C2P2>("wyqiYCbCr422ToYCbCr420_8u_C2P2R"))
    vsLibyuv("YCbCr422ToYCbCr420_8u_C2P2R", "wyqiYCbCr422ToYCbCr420_8u_C2P2R",
             [=](Frame f, Planes in, Planes out) { fn(in.p, 2 * f.w, out.y, f.w, out.p, f.w, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) { libyuv::YUY2ToNV12(in.p, 2 * f.w, out.y, f.w, out.p, f.w, f.w, f.h); }),
             kRowMean);
  if (auto fn = wyqFunction<C2P3>("wyqiYCbCr422ToYCbCr420_8u_C2P3R"))
    vsLibyuv("YCbCr422ToYCbCr420_8u_C2P3R", "wyqiYCbCr422ToYCbCr420_8u_C2P3R",
             [=](Frame f, Planes in, Planes out) { WYQ_OUT(out); fn(in.p, 2 * f.w, ol, ost, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) {
               libyuv::YUY2ToI420(in.p, 2 * f.w, out.y, f.w, out.u, f.w / 2, out.v, f.w / 2, f.w, f.h);
             }),
             kRowMean);
  if (auto fn = wyqFunction<C2P3>("wyqiCbYCr422ToYCbCr420_8u_C2P3R"))
    vsLibyuv("CbYCr422ToYCbCr420_8u_C2P3R", "wyqiCbYCr422ToYCbCr420_8u_C2P3R",
             [=](Frame f, Planes in, Planes out) { WYQ_OUT(out); fn(in.p, 2 * f.w, ol, ost, Size2D{f.w, f.h}); },
             WYQ_YUV([](Frame f, Planes in, Planes out) {
               libyuv::UYVYToI420(in.p, 2 * f.w, out.y, f.w, out.u, f.w / 2, out.v, f.w / 2, f.w, f.h);
             }),
             kRowMean);
}
#undef WYQ_PLANES
#undef WYQ_OUT
#undef WYQ_YUV

const CaseSource kRepackCases(registerRepackCases);

}  // namespace
}  // namespace wyq::bench
