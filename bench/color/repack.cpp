// The sample-copy repacking conversions against libyuv, one thread, at 640 x 480, 1920 x 1080 and
// 3840 x 2160 (a case's size is its luma bytes): 4:2:0 planes to and from two-plane, 4:2:2 planes to and
// from packed, 4:2:0 planes to packed 4:2:2, and packed 4:2:2 in both byte orders to 4:2:0 (libyuv averages
// the two rows' chroma where ours keeps the even row's: those rows say how far apart the sides are, the
// others are checked to the byte). The 4:1:1 changes, 4:2:2 planes to 4:2:0 pairs and the luma of packed
// rows run against plain loops of the same byte moves, checked to the byte.
#include <algorithm>
#include <cstring>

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
  if (forCheck(bytes)) return kCheckFrame;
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

// A repack against a plain loop of the same byte moves (loops below), checked to the byte.
template <class Wyq, class Loop>
void vsLoop(const char* name, Wyq wyq, Loop loop) {
  registerPair(
      name, "loop", [=](size_t bytes) { const Frame f = frameOf(bytes); return [=] { wyq(f, inputs(f), outputs(f)); }; },
      [=](size_t bytes) { const Frame f = frameOf(bytes); return [=] { loop(f, inputs(f), outputs(f)); }; },
      exactOn<Wyq8u>(), Sizes{size_t(640) * 480, size_t(1920) * 1080, size_t(3840) * 2160});
}

// The plain loops, written as a user would for speed: rows back to back, luma and chroma in separate
// loops of fixed strides for the compiler to vectorise (widths rounded as wyq rounds them). Out of line,
// so that each is compiled by itself.
// Luma: the even bytes of packed 4:2:2 rows (2w bytes a row) to w bytes a row.
[[gnu::noinline]] void plainLumaOfPacked(const uint8_t* __restrict s, uint8_t* __restrict y, int w, int h, int ss, int ys) {
  for (int r = 0; r < h; ++r) {
    const uint8_t* __restrict p = s + size_t(r) * ss;
    uint8_t* __restrict q = y + size_t(r) * ys;
    for (int x = 0; x < w; ++x) q[x] = p[2 * x];
  }
}
[[gnu::noinline]] void plainCopyRows(const uint8_t* __restrict s, uint8_t* __restrict d, int n, int h, int ss, int ds) {
  for (int r = 0; r < h; ++r) std::memcpy(d + size_t(r) * ds, s + size_t(r) * ss, size_t(n));
}
// Packed YCbCr 4:2:2 to 4:1:1 pairs: each row's even chroma pairs (Cb at byte 8k + 1, Cr at 8k + 3).
[[gnu::noinline]] void plain422To411Pairs(const uint8_t* __restrict s, uint8_t* __restrict c, int w, int h, int ss, int cs) {
  for (int r = 0; r < h; ++r) {
    const uint8_t* __restrict p = s + size_t(r) * ss;
    uint8_t* __restrict q = c + size_t(r) * cs;
    for (int k = 0; k < w / 4; ++k) q[2 * k] = p[8 * k + 1], q[2 * k + 1] = p[8 * k + 3];
  }
}
// 4:1:1 planes to packed YCbCr 4:2:2: each chroma sample for two groups.
[[gnu::noinline]] void plain411To422Packed(const uint8_t* __restrict y, const uint8_t* __restrict u, const uint8_t* __restrict v,
                                           uint8_t* __restrict d, int w, int h, int ys, int cs, int ds) {
  for (int r = 0; r < h; ++r) {
    const uint8_t* __restrict a = y + size_t(r) * ys;
    const uint8_t* __restrict b = u + size_t(r) * cs;
    const uint8_t* __restrict c = v + size_t(r) * cs;
    uint8_t* __restrict q = d + size_t(r) * ds;
    for (int g = 0; g < w / 2; ++g)
      q[4 * g] = a[2 * g], q[4 * g + 1] = b[g / 2], q[4 * g + 2] = a[2 * g + 1], q[4 * g + 3] = c[g / 2];
  }
}
// 4:2:0 pairs to 4:1:1 planes: destination chroma row r takes the even (r even) or odd samples of source
// row r / 2.
[[gnu::noinline]] void plain420PairsTo411(const uint8_t* __restrict c, uint8_t* __restrict u, uint8_t* __restrict v, int w, int h,
                                          int cs, int ds) {
  for (int r = 0; r < h; ++r) {
    const uint8_t* __restrict p = c + size_t(r / 2) * cs + 2 * (r & 1);
    uint8_t* __restrict a = u + size_t(r) * ds;
    uint8_t* __restrict b = v + size_t(r) * ds;
    for (int k = 0; k < w / 4; ++k) a[k] = p[4 * k], b[k] = p[4 * k + 1];
  }
}
// 4:1:1 planes to 4:2:0 pairs: destination chroma row r takes rows 2r and 2r + 1 alternately, each pair
// of samples of a component from one column.
[[gnu::noinline]] void plain411To420Pairs(const uint8_t* __restrict u, const uint8_t* __restrict v, uint8_t* __restrict c, int w, int h,
                                          int ss, int cs) {
  for (int r = 0; r < h / 2; ++r) {
    const uint8_t* __restrict u0 = u + size_t(2 * r) * ss;
    const uint8_t* __restrict v0 = v + size_t(2 * r) * ss;
    const uint8_t* __restrict u1 = u0 + ss;
    const uint8_t* __restrict v1 = v0 + ss;
    uint8_t* __restrict q = c + size_t(r) * cs;
    for (int k = 0; k < w / 4; ++k) q[4 * k] = u0[k], q[4 * k + 1] = v0[k], q[4 * k + 2] = u1[k], q[4 * k + 3] = v1[k];
  }
}
// 4:2:2 planes to 4:2:0 pairs: the even chroma rows interleaved.
[[gnu::noinline]] void plain422To420Pairs(const uint8_t* __restrict u, const uint8_t* __restrict v, uint8_t* __restrict c, int w, int h,
                                          int ss, int cs) {
  for (int r = 0; r < h / 2; ++r) {
    const uint8_t* __restrict a = u + size_t(2 * r) * ss;
    const uint8_t* __restrict b = v + size_t(2 * r) * ss;
    uint8_t* __restrict q = c + size_t(r) * cs;
    for (int k = 0; k < w / 2; ++k) q[2 * k] = a[k], q[2 * k + 1] = b[k];
  }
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

  // Against plain loops of the same byte moves: the 4:1:1 changes, one of each rule, and the 4:2:2
  // planes to 4:2:0 pairs. (Steps: a frame's luma width, 4:1:1 planes a quarter of it, pairs and 4:2:2
  // planes half.)
  if (auto fn = wyqFunction<C2P2>("wyqiYCbCr422ToYCbCr411_8u_C2P2R"))
    vsLoop("YCbCr422ToYCbCr411_8u_C2P2R", [=](Frame f, Planes in, Planes out) { fn(in.p, 2 * f.w, out.y, f.w, out.p, f.w / 2, Size2D{f.w, f.h}); },
           [](Frame f, Planes in, Planes out) {
             const int w = f.w & ~3;
             plainLumaOfPacked(in.p, out.y, w, f.h, 2 * f.w, f.w);
             plain422To411Pairs(in.p, out.p, w, f.h, 2 * f.w, f.w / 2);
           });
  if (auto fn = wyqFunction<P3C2>("wyqiYCbCr411ToYCbCr422_8u_P3C2R"))
    vsLoop("YCbCr411ToYCbCr422_8u_P3C2R",
           [=](Frame f, Planes in, Planes out) {
             const Wyq8u* pl[3] = {in.y, in.u, in.v};
             const int32_t st[3] = {f.w, f.w / 4, f.w / 4};
             fn(pl, st, out.p, 2 * f.w, Size2D{f.w, f.h});
           },
           [](Frame f, Planes in, Planes out) { plain411To422Packed(in.y, in.u, in.v, out.p, f.w & ~3, f.h, f.w, f.w / 4, 2 * f.w); });
  if (auto fn = wyqFunction<P2P3>("wyqiYCbCr420ToYCbCr411_8u_P2P3R"))
    vsLoop("YCbCr420ToYCbCr411_8u_P2P3R",
           [=](Frame f, Planes in, Planes out) {
             Wyq8u* const ol[3] = {out.y, out.u, out.v};
             const int32_t ost[3] = {f.w, f.w / 4, f.w / 4};
             fn(in.y, f.w, in.p, f.w, ol, ost, Size2D{f.w, f.h});
           },
           [](Frame f, Planes in, Planes out) {
             const int w = f.w & ~3, h = f.h & ~1;
             plainCopyRows(in.y, out.y, w, h, f.w, f.w);
             plain420PairsTo411(in.p, out.u, out.v, w, h, f.w, f.w / 4);
           });
  if (auto fn = wyqFunction<P3P2>("wyqiYCbCr411ToYCbCr420_8u_P3P2R"))
    vsLoop("YCbCr411ToYCbCr420_8u_P3P2R",
           [=](Frame f, Planes in, Planes out) {
             const Wyq8u* pl[3] = {in.y, in.u, in.v};
             const int32_t st[3] = {f.w, f.w / 4, f.w / 4};
             fn(pl, st, out.y, f.w, out.p, f.w, Size2D{f.w, f.h});
           },
           [](Frame f, Planes in, Planes out) {
             const int w = f.w & ~3, h = f.h & ~1;
             plainCopyRows(in.y, out.y, w, h, f.w, f.w);
             plain411To420Pairs(in.u, in.v, out.p, w, h, f.w / 4, f.w);
           });
  if (auto fn = wyqFunction<P3P2>("wyqiYCbCr422ToYCbCr420_8u_P3P2R"))
    vsLoop("YCbCr422ToYCbCr420_8u_P3P2R",
           [=](Frame f, Planes in, Planes out) {
             const Wyq8u* pl[3] = {in.y, in.u, in.v};
             const int32_t st[3] = {f.w, f.w / 2, f.w / 2};
             fn(pl, st, out.y, f.w, out.p, f.w, Size2D{f.w, f.h});
           },
           [](Frame f, Planes in, Planes out) {
             const int w = f.w & ~1, h = f.h & ~1;
             plainCopyRows(in.y, out.y, w, h, f.w, f.w);
             plain422To420Pairs(in.u, in.v, out.p, w, h, f.w / 2, f.w);
           });
  // The luma of packed rows: against the plain loop and libyuv's.
  using C2C1 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
  if (auto fn = wyqFunction<C2C1>("wyqiYCbCr422ToGray_8u_C2C1R")) {
    const auto wyq = [=](Frame f, Planes in, Planes out) { fn(in.p, 2 * f.w, out.y, f.w, Size2D{f.w, f.h}); };
    vsLoop("YCbCr422ToGray_8u_C2C1R", wyq, [](Frame f, Planes in, Planes out) { plainLumaOfPacked(in.p, out.y, f.w, f.h, 2 * f.w, f.w); });
    vsLibyuv("YCbCr422ToGray_8u_C2C1R", "wyqiYCbCr422ToGray_8u_C2C1R", wyq,
             WYQ_YUV([](Frame f, Planes in, Planes out) { libyuv::YUY2ToY(in.p, 2 * f.w, out.y, f.w, f.w, f.h); }));
  }
}
#undef WYQ_PLANES
#undef WYQ_OUT
#undef WYQ_YUV

const CaseSource kRepackCases(registerRepackCases);

}  // namespace
}  // namespace wyq::bench
