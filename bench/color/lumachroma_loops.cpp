// Plain loops of wyq's own arithmetic against the luma-chroma cases whose other rivals compute another
// result (libyuv's 6- and 8-bit coefficients and studio-range BT.709, cv::cvtColor's luma floor, libyuv's
// mean of two rows' chroma): BT.601 4:2:0 three planes to three-byte RGB and BGR and, Cr plane first, to
// four-byte RGBA; BT.709 full-range 4:2:0 planes to BGRA; two planes (either chroma order) and packed
// 4:2:2 (either byte order) to RGB; and packed 4:2:2 to 4:2:0 planes and two planes, luma copied and the
// even rows' chroma kept. Each loop is checked to the byte, at the region, the 640 x 480 and the 1080p
// image (a case's size is its luma bytes, or the packed 4:2:2 bytes where the OpenCV row names those).
#include "bench_support.h"
#include "image/image_bench.h"
#include "color/lumachroma_bench.h"
#include "wyq/wyqcolor.h"

namespace wyq::bench {
namespace {

using lumachroma::DecodeLoop;
using lumachroma::decodePackedLoop;
using lumachroma::decodePlanesLoop;
using lumachroma::kInvBt709Hdtv;
using lumachroma::OutPlanes;
using lumachroma::Planes;
using lumachroma::vsFormulaLoop;

using P3C3 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Size2D);
using P3C4 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Size2D, int32_t);
using P2C3 = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using C2C3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using C2P3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D);
using C2P2 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

// 4:2:0 planes Y, then the chroma planes after the luma rows, to dstBytes-byte pixels: wyq's call takes
// the planes in that order, and the loop reads Cb from the second plane, or (crFirst) from the third.
template <class F>
void planes420(const char* wyqName, int dstBytes, bool crFirst, F call, DecodeLoop loop) {
  vsFormulaLoop(
      wyqName + 4, wyqName, 1,
      [=](const ImageShape& s) {
        const Planes pl(s, 2, s.height / 2);
        return [=] { call(pl.p, pl.steps, dst(), s.step(dstBytes), Size2D{s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        const Planes pl(s, 2, s.height / 2);
        return [=] {
          loop(pl.p[0], pl.steps[0], pl.p[1 + crFirst], pl.p[2 - crFirst], pl.steps[1], dst(), s.step(dstBytes),
               s.width, s.height);
        };
      });
}

// Luma and one plane of chroma pairs (Cb, Cr or, crFirst, Cr, Cb) of half the rows, to three-byte RGB.
void twoPlanes(const char* wyqName, bool crFirst) {
  const auto f = wyqFunction<P2C3>(wyqName);
  if (!f) return;
  vsFormulaLoop(
      wyqName + 4, wyqName, 1,
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        return [=] {
          f(src(), step, src() + static_cast<size_t>(step) * s.height, step, dst(), s.step(3), Size2D{s.width, s.height});
        };
      },
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        const uint8_t* c = src() + static_cast<size_t>(step) * s.height;
        return [=] {
          decodePlanesLoop<3, 2, 2, 2, false>(src(), step, c + crFirst, c + !crFirst, step, dst(), s.step(3), s.width,
                                              s.height);
        };
      });
}

// Packed 4:2:2 (luma first, or chroma first) to three-byte RGB.
template <bool LumaFirst>
void packedToRgb(const char* wyqName) {
  const auto f = wyqFunction<C2C3>(wyqName);
  if (!f) return;
  vsFormulaLoop(
      wyqName + 4, wyqName, 2,
      [=](const ImageShape& s) { return [=] { f(src(), s.step(2), dst(), s.step(3), Size2D{s.width, s.height}); }; },
      [](const ImageShape& s) {
        return [=] { decodePackedLoop<LumaFirst, 3, false>(src(), s.step(2), dst(), s.step(3), s.width, s.height); };
      });
}

// Packed 4:2:2 (Y0 Cb Y1 Cr, or with LumaFirst false Cb Y0 Cr Y1) to 4:2:0: every row's luma copied, the
// even rows' chroma kept, to planes or (Pairs) Cb, Cr pairs in the plane of p[1]; h/2 row pairs.
template <bool LumaFirst, bool Pairs>
[[gnu::noinline]] void subsampleLoop(const uint8_t* s, int32_t ss, uint8_t* const* p, const int32_t* st, int w, int h) {
  constexpr int y0 = LumaFirst ? 0 : 1, c = LumaFirst ? 1 : 0;
  for (int j = 0; j < h / 2; ++j) {
    for (int r = 0; r < 2; ++r) {
      const uint8_t* __restrict a = s + static_cast<size_t>(2 * j + r) * ss;
      uint8_t* __restrict o = p[0] + static_cast<size_t>(2 * j + r) * st[0];
      for (int x = 0; x < w; ++x) o[x] = a[2 * x + y0];
    }
    const uint8_t* __restrict a = s + static_cast<size_t>(2 * j) * ss;
    uint8_t* __restrict u = p[1] + static_cast<size_t>(j) * st[1];
    uint8_t* __restrict v = Pairs ? u : p[2] + static_cast<size_t>(j) * st[2];
    for (int k = 0; k < w / 2; ++k) {
      if (Pairs) u[2 * k] = a[4 * k + c], u[2 * k + 1] = a[4 * k + c + 2];
      else u[k] = a[4 * k + c], v[k] = a[4 * k + c + 2];
    }
  }
}

// Packed 4:2:2 to three 4:2:0 planes (after the luma rows, half the luma step).
template <bool LumaFirst>
void subsampleToPlanes(const char* wyqName) {
  const auto f = wyqFunction<C2P3>(wyqName);
  if (!f) return;
  vsFormulaLoop(
      wyqName + 4, wyqName, 1,
      [=](const ImageShape& s) {
        const OutPlanes o(s, 2, s.height / 2);
        return [=] { f(src(), s.step(2), o.p, o.steps, Size2D{s.width, s.height}); };
      },
      [](const ImageShape& s) {
        const OutPlanes o(s, 2, s.height / 2);
        return [=] { subsampleLoop<LumaFirst, false>(src(), s.step(2), o.p, o.steps, s.width, s.height); };
      });
}

void registerLumaChromaLoops() {
  const auto alpha = [](P3C4 f) {
    return [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) { f(p, st, d, ds, r, 255); };
  };
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr420ToRGB_8u_P3C3R"))
    planes420("wyqiYCbCr420ToRGB_8u_P3C3R", 3, false, f, decodePlanesLoop<3, 2, 2, 1, false>);
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr420ToBGR_8u_P3C3R"))
    planes420("wyqiYCbCr420ToBGR_8u_P3C3R", 3, false, f, decodePlanesLoop<3, 2, 2, 1, true>);
  if (auto f = wyqFunction<P3C4>("wyqiYCrCb420ToRGB_8u_P3C4R"))
    planes420("wyqiYCrCb420ToRGB_8u_P3C4R", 4, true, alpha(f), decodePlanesLoop<4, 2, 2, 1, false>);
  if (auto f = wyqFunction<P3C4>("wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R"))
    planes420("wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R", 4, false, alpha(f), decodePlanesLoop<4, 2, 2, 1, true, kInvBt709Hdtv>);
  twoPlanes("wyqiYCbCr420ToRGB_8u_P2C3R", false);
  twoPlanes("wyqiYCrCb420ToRGB_8u_P2C3R", true);
  packedToRgb<true>("wyqiYCbCr422ToRGB_8u_C2C3R");
  packedToRgb<false>("wyqiCbYCr422ToRGB_8u_C2C3R");

  subsampleToPlanes<true>("wyqiYCbCr422ToYCbCr420_8u_C2P3R");
  subsampleToPlanes<false>("wyqiCbYCr422ToYCbCr420_8u_C2P3R");
  if (auto f = wyqFunction<C2P2>("wyqiYCbCr422ToYCbCr420_8u_C2P2R"))
    vsFormulaLoop(
        "YCbCr422ToYCbCr420_8u_C2P2R", "wyqiYCbCr422ToYCbCr420_8u_C2P2R", 1,
        [=](const ImageShape& s) {
          const int32_t step = s.step(1);
          Wyq8u* c = dst() + static_cast<size_t>(step) * s.height;
          return [=] { f(src(), s.step(2), dst(), step, c, step, Size2D{s.width, s.height}); };
        },
        [](const ImageShape& s) {
          const int32_t step = s.step(1);
          Wyq8u* const p[3] = {dst(), dst() + static_cast<size_t>(step) * s.height, nullptr};
          const int32_t steps[3] = {step, step, 0};
          return [=] { subsampleLoop<true, true>(src(), s.step(2), p, steps, s.width, s.height); };
        });
}

const CaseSource kLumaChromaLoops(registerLumaChromaLoops);

}  // namespace
}  // namespace wyq::bench
