// Resizing against libyuv: the linear resize (8u C1 and C4) against ScalePlane and ARGBScale with
// kFilterBilinear at half, two thirds and twice the size; the super-sampling resize (8u C1 and C4) against
// the same with kFilterBox at 1/2, 2/3, 1/3, 4/5 and 3/4 of the size; the two-plane 4:2:0 super-sampling
// against NV12Scale with kFilterBox (which filters the chroma plane bilinearly) at 1/2, 2/3 and 3/4. Sources
// of 64 x 64 and 1920 x 1080 with packed rows, one tile for the whole destination; a case's size is the
// source's bytes (4:2:0: both planes).
//
// libyuv samples at other positions and rounds its own way (its bilinear filter in 8-bit fractions, its box
// filter over whole source pixels at fractional ratios), so the results differ: each case is checked at
// start-up on a 48 x 24 source and allowed the largest difference found there (kLinearScales ...).
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_LIBYUV

// A scale and the difference each layout's rival is allowed: the largest found by the check (48 x 24
// sources of every byte value), rounded up. Where the ratio is whole the sides agree or differ by a
// rounding; elsewhere libyuv's sample positions (bilinear) or whole-pixel boxes move results further.
struct Scale {
  const char* name;
  int num, den;
  double tolC1, tolC4;  // 4:2:0: tolC1 for both planes
};
constexpr Scale kLinearScales[] = {{"half", 1, 2, 1, 1}, {"twothirds", 2, 3, 1, 4}, {"twice", 2, 1, 1, 96}};
constexpr Scale kBoxScales[] = {{"half", 1, 2, 1, 1},
                                {"twothirds", 2, 3, 32, 32},
                                {"third", 1, 3, 1, 192},
                                {"fourfifths", 4, 5, 64, 64},
                                {"threequarters", 3, 4, 1, 40}};
constexpr Scale kNv12Scales[] = {{"half", 1, 2, 1, 0}, {"twothirds", 2, 3, 40, 0}, {"threequarters", 3, 4, 32, 0}};

// The source of a case of `bytes` (px bytes a pixel; 4:2:0: 3/2), and its destination at the scale.
constexpr Size2D kCheckSource{48, 24};
Size2D sourceOf(size_t bytes, size_t pixelBytesTimes2) {
  if (bytes == detail::kCheckBytes) return kCheckSource;
  return bytes == size_t{64} * 64 * pixelBytesTimes2 / 2 ? Size2D{64, 64} : Size2D{1920, 1080};
}
Size2D scaled(Size2D s, const Scale& sc) { return {s.width * sc.num / sc.den, s.height * sc.num / sc.den}; }
Sizes sourceBytes(size_t pixelBytesTimes2) {
  return {size_t{64} * 64 * pixelBytesTimes2 / 2, size_t{1920} * 1080 * pixelBytesTimes2 / 2};
}

struct Prepared {
  std::vector<uint8_t> spec, init, buf;
};

// wyq's linear or super-sampling resize of 8u with ch channels, source s to destination d.
auto wyqResize(bool super, int ch, const Scale& sc) {
  const std::string name = std::string("wyqiResize") + (super ? "Super" : "Linear") + "_8u_C" + std::to_string(ch) + "R";
  using SuperFn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);
  using LinearFn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Point2D, Size2D, BorderWord, const Wyq8u*,
                                  const ResizeSpec*, Wyq8u*);
  const auto sfn = super ? wyqFunction<SuperFn>(name.c_str()) : nullptr;
  const auto lfn = super ? nullptr : wyqFunction<LinearFn>(name.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiResizeGetSize_8u)>("wyqiResizeGetSize_8u");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeGetBufferSize_8u)>("wyqiResizeGetBufferSize_8u");
  const auto init = wyqFunction<decltype(&wyqiResizeLinearInit_8u)>(super ? "wyqiResizeSuperInit_8u"
                                                                           : "wyqiResizeLinearInit_8u");
  const bool ok = (sfn || lfn) && getSize && bufSize && init;
  return std::make_pair(ok, [=](size_t bytes) {
    const Size2D s = sourceOf(bytes, 2 * ch), d = scaled(s, sc);
    auto p = std::make_shared<Prepared>();
    int32_t specSize = 0, initSize = 0, b = 0;
    getSize(s, d, super ? ResizeSuper : ResizeLinear, 0, &specSize, &initSize);
    p->spec.resize(specSize);
    auto* sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
    init(s, d, sp);
    bufSize(sp, d, ch, &b);
    p->buf.resize(b > 0 ? b : 64);
    const Wyq8u* a = src();
    Wyq8u* o = dst();
    return [=] {
      if (super)
        sfn(a, s.width * ch, o, d.width * ch, {0, 0}, d, sp, p->buf.data());
      else
        lfn(a, s.width * ch, o, d.width * ch, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
    };
  });
}

void planeCases(bool super, int ch) {
  const libyuv::FilterMode mode = super ? libyuv::kFilterBox : libyuv::kFilterBilinear;
  const Scale* scales = super ? kBoxScales : kLinearScales;
  const int n = super ? 5 : 3;
  for (int i = 0; i < n; ++i) {
    const Scale sc = scales[i];
    const auto side = wyqResize(super, ch, sc);
    if (!side.first) return;
    registerPair(
        std::string("Resize") + (super ? "Super" : "Linear") + "_8u_C" + std::to_string(ch) + "R_" + sc.name,
        ch == 1 ? "libyuv_ScalePlane" : "libyuv_ARGBScale", side.second,
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 2 * ch), d = scaled(s, sc);
          const uint8_t* a = src();
          uint8_t* o = dst();
          return [=] {
            if (ch == 1)
              libyuv::ScalePlane(a, s.width, s.width, s.height, o, d.width, d.width, d.height, mode);
            else
              libyuv::ARGBScale(a, 4 * s.width, s.width, s.height, o, 4 * d.width, d.width, d.height, mode);
          };
        },
        differentOn<Wyq8u>(ch == 1 ? sc.tolC1 : sc.tolC4), sourceBytes(2 * ch));
  }
}

// The two-plane 4:2:0 super-sampling: the Y plane in the first source slot, the interleaved UV plane (half
// the width and height in pixel pairs) in the second.
void nv12Cases() {
  const auto getSize = wyqFunction<decltype(&wyqiResizeYUV420GetSize)>("wyqiResizeYUV420GetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeYUV420GetBufferSize)>("wyqiResizeYUV420GetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiResizeYUV420SuperInit)>("wyqiResizeYUV420SuperInit");
  const auto fn = wyqFunction<decltype(&wyqiResizeYUV420Super_8u_P2R)>("wyqiResizeYUV420Super_8u_P2R");
  if (!getSize || !bufSize || !init || !fn) return;
  for (const Scale& sc : kNv12Scales) {
    registerPair(
        std::string("ResizeYUV420Super_8u_P2R_") + sc.name, "libyuv_NV12Scale",
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          auto p = std::make_shared<Prepared>();
          int32_t specSize = 0, initSize = 0, b = 0;
          getSize(s, d, ResizeSuper, 0, &specSize, &initSize);
          p->spec.resize(specSize);
          auto* sp = reinterpret_cast<ResizeYUV420Spec*>(p->spec.data());
          init(s, d, sp);
          bufSize(sp, d, &b);
          p->buf.resize(b > 0 ? b : 64);
          const uint8_t *y = src(0), *uv = src(1);
          uint8_t *oy = dst(0), *ouv = dst(1);
          return [=] { fn(y, s.width, uv, s.width, oy, d.width, ouv, d.width, {0, 0}, d, sp, p->buf.data()); };
        },
        [=](size_t bytes) {
          const Size2D s = sourceOf(bytes, 3), d = scaled(s, sc);
          const uint8_t *y = src(0), *uv = src(1);
          uint8_t *oy = dst(0), *ouv = dst(1);
          return [=] {
            libyuv::NV12Scale(y, s.width, uv, s.width, s.width, s.height, oy, d.width, ouv, d.width, d.width, d.height,
                              libyuv::kFilterBox);
          };
        },
        differentOn<Wyq8u>(sc.tolC1), sourceBytes(3));
  }
}

void registerLibyuvResizeCases() {
  for (bool super : {false, true}) {
    planeCases(super, 1);
    planeCases(super, 4);
  }
  nv12Cases();
}

#else

void registerLibyuvResizeCases() { skip("Resize against libyuv", "libyuv was not found at configure time"); }

#endif

}  // namespace

const CaseSource kLibyuvResizeCases(registerLibyuvResizeCases);

}  // namespace wyq::bench
