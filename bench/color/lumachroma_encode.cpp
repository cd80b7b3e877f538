// The luma-chroma encoders against libyuv's converters of the same layouts (its ARGB is B, G, R, A in
// memory, ABGR is R, G, B, A, RGB24 is B, G, R and RAW is R, G, B), against plain loops of wyq's own
// formula and against cv::cvtColor (one thread): 4:2:0 three planes and two planes, packed 4:2:2 in both
// byte orders, 4:2:2, 4:1:1 and 4:4:4 planes, packed 4:4:4 YUV, four-byte 4:4:4 YCbCr and YUV (these and
// 4:1:1 against the loops alone). libyuv computes a cheaper formula (8-bit coefficients): its rows say how
// far its bytes are from wyq's; the loops give wyq's bytes exactly.
// OpenCV's rows say it too: its I420 chroma takes one pixel of each block (see fillBlocks), its packed YUV
// rounds otherwise (2 apart on the check, which allows 4). A case's size is the bytes of its source (the
// 64 x 64 region of a 1920-wide image, or the whole 1920 x 1080 image).
#include <cstring>

#include "bench_support.h"
#include "image/image_bench.h"
#include "color/lumachroma_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif
#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {
namespace {

using lumachroma::Bt601Formula;
using lumachroma::OutPlanes;
using lumachroma::vsFormulaLoop;
using lumachroma::vsLibyuv;

// The difference libyuv's bytes may have from wyq's (its 8-bit coefficients, and its 4:2:0 chroma from
// rounded means of the block rather than its sum); 1 measured on the check image.
constexpr double kYuvEncodeDiff = 2;

// Pixels of Bpp bytes, red at byte R and blue at byte 2 − R, to Y and to one Cb, Cr of each group of
// GW x GH pixels (GW 1, 2 or 4): planes, or (Pairs) Cb, Cr pairs in the plane of p[1]. !LumaTail: the
// pixels after the last whole group of a row get no luma either (the three-byte 4:1:1 entry).
template <int Bpp, int R, int GW, int GH, bool Pairs, bool LumaTail = true>
[[gnu::noinline]] void encodePlanesLoop(const uint8_t* s, int32_t ss, uint8_t* const* p, const int32_t* st, int w, int h) {
  constexpr int S = (GW >= 2) + (GW == 4) + (GH == 2);
  const int lumaWidth = LumaTail ? w : w / GW * GW;
  for (int j = 0; j < h / GH; ++j) {
    for (int dy = 0; dy < GH; ++dy) {
      const uint8_t* __restrict a = s + static_cast<size_t>(GH * j + dy) * ss;
      uint8_t* __restrict o = p[0] + static_cast<size_t>(GH * j + dy) * st[0];
      for (int x = 0; x < lumaWidth; ++x) o[x] = Bt601Formula::y(a[Bpp * x + R], a[Bpp * x + 1], a[Bpp * x + 2 - R]);
    }
    const uint8_t* __restrict a = s + static_cast<size_t>(GH * j) * ss;
    const uint8_t* __restrict b = a + (GH == 2 ? ss : 0);
    uint8_t* __restrict u = p[1] + static_cast<size_t>(j) * st[1];
    uint8_t* __restrict v = Pairs ? u : p[2] + static_cast<size_t>(j) * st[2];
    for (int k = 0; k < w / GW; ++k) {
      int sr = 0, sg = 0, sb = 0;
      for (int dx = 0; dx < GW; ++dx) {
        const int x = Bpp * (GW * k + dx);
        sr += a[x + R], sg += a[x + 1], sb += a[x + 2 - R];
        if (GH == 2) sr += b[x + R], sg += b[x + 1], sb += b[x + 2 - R];
      }
      const uint8_t cb = Bt601Formula::cb<S>(sr, sg, sb), cr = Bt601Formula::cr<S>(sr, sg, sb);
      if (Pairs) u[2 * k] = cb, u[2 * k + 1] = cr;
      else u[k] = cb, v[k] = cr;
    }
  }
}
// Four-byte B, G, R, A pixels to packed 4:2:2: Y0 Cb Y1 Cr, or (!LumaFirst) Cb Y0 Cr Y1.
template <bool LumaFirst>
[[gnu::noinline]] void encodePackedLoop(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = s + static_cast<size_t>(y) * ss;
    uint8_t* __restrict o = d + static_cast<size_t>(y) * ds;
    for (int k = 0; k < w / 2; ++k) {
      const uint8_t* q = a + 8 * k;
      const int sr = q[2] + q[6], sg = q[1] + q[5], sb = q[0] + q[4];
      const uint8_t y0 = Bt601Formula::y(q[2], q[1], q[0]), y1 = Bt601Formula::y(q[6], q[5], q[4]);
      const uint8_t cb = Bt601Formula::cb<1>(sr, sg, sb), cr = Bt601Formula::cr<1>(sr, sg, sb);
      uint8_t* g = o + 4 * k;
      g[LumaFirst ? 0 : 1] = y0, g[LumaFirst ? 2 : 3] = y1, g[LumaFirst ? 1 : 0] = cb, g[LumaFirst ? 3 : 2] = cr;
    }
  }
}

// Four-byte R, G, B, A pixels to four-byte Y, chroma, chroma pixels by F (y, and c(r, g, b, c1, c2)), each
// destination pixel's fourth byte kept.
template <class F>
[[gnu::noinline]] void encode444Loop(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = s + static_cast<size_t>(y) * ss;
    uint8_t* __restrict o = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const uint8_t* q = a + 4 * x;
      o[4 * x] = F::y(q[0], q[1], q[2]);
      F::c(q[0], q[1], q[2], o[4 * x + 1], o[4 * x + 2]);
    }
  }
}
struct Bt601Pixel : Bt601Formula {
  static void c(int r, int g, int b, uint8_t& c1, uint8_t& c2) { c1 = cb<0>(r, g, b), c2 = cr<0>(r, g, b); }
};
// The YUV formulas from their definition: full-range luma, U and V from the colour differences (rounded
// units of 2^-16) by 0.492 and 0.877 in 16-bit fixed point, offset 128, V clamped.
struct YuvPixel {
  static uint8_t clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
  static uint8_t y(int r, int g, int b) {
    return static_cast<uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
  }
  static void c(int r, int g, int b, uint8_t& u, uint8_t& v) {
    const int l = 19595 * r + 38470 * g + 7471 * b;
    const int du = (65536 * b - l + 32768) >> 16, dv = (65536 * r - l + 32768) >> 16;
    u = clamp(((du * 32244) >> 16) + 128), v = clamp(((dv * 57475) >> 16) + 128);
  }
};

using ToP3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D);
using ToP3OneStep = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], int32_t, Size2D);
using ToP2 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using ToC = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

#ifdef WYQ_HAVE_LIBYUV
#define WYQ_YUV_FN(f) libyuv::f
#else
#define WYQ_YUV_FN(f) nullptr
#endif

// Check data of four-byte pixels whose first and third bytes are equal: red equals blue, so that a rival
// that reads the channels in the other order encodes the same image.
void fillRedIsBlue(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  fillCheck<Wyq8u>(p, bytes, slot, nonZero);
  for (size_t i = 0; i + 4 <= bytes; i += 4) p[i + 2] = p[i];
}
Verify redIsBlue(Verify v) {
  return withFill(v, &fillRedIsBlue);
}

// Pixels of srcBytes bytes to three planes (4:2:0 with rowsDiv 2, 4:2:2 with rowsDiv 1, 4:4:4 with
// chromaDiv 1). `swap` gives the wyq call the chroma planes in the other order (YCrCb names).
// `loop` is the plain loop of the same planes (in libyuv's order: Y, Cb, Cr). `verify`: how the bytes
// compare with libyuv's.
using PlanesLoop = void (*)(const uint8_t*, int32_t, uint8_t* const*, const int32_t*, int, int);
template <class F, class G>
void toPlanes(const char* name, int srcBytes, int chromaDiv, int rowsDiv, bool swap, F call, G rival, PlanesLoop loop,
              const Verify& verify = differentOn<Wyq8u>(kYuvEncodeDiff)) {
  const auto wyq = [=](const ImageShape& s) {
    OutPlanes o(s, chromaDiv, s.height / rowsDiv);
    if (swap) {
      Wyq8u* t = o.p[1];
      o.p[1] = o.p[2];
      o.p[2] = t;
    }
    return [=] { call(src(), s.step(srcBytes), o.p, o.steps, Size2D{s.width, s.height}); };
  };
  vsFormulaLoop(std::string(name + 4), name, srcBytes, wyq, [=](const ImageShape& s) {
    const OutPlanes o(s, chromaDiv, s.height / rowsDiv);
    return [=] { loop(src(), s.step(srcBytes), o.p, o.steps, s.width, s.height); };
  });
  vsLibyuv(
      std::string(name + 4), name, srcBytes, wyq,
      [=](const ImageShape& s) {
        const OutPlanes o(s, chromaDiv, s.height / rowsDiv);
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(srcBytes), o.p[0], o.steps[0], o.p[1], o.steps[1], o.p[2], o.steps[2], s.width,
                s.height);
#endif
        };
      },
      verify);
  (void)rival;
}

template <class G>
void toTwoPlanes(const char* name, int srcBytes, ToP2 call, G rival, PlanesLoop loop) {
  const auto wyq = [=](const ImageShape& s) {
    const int32_t step = s.step(1);
    Wyq8u* c = dst() + static_cast<size_t>(step) * s.height;
    return [=] { call(src(), s.step(srcBytes), dst(), step, c, step, Size2D{s.width, s.height}); };
  };
  vsFormulaLoop(std::string(name + 4), name, srcBytes, wyq, [=](const ImageShape& s) {
    const int32_t step = s.step(1);
    Wyq8u* const p[3] = {dst(), dst() + static_cast<size_t>(step) * s.height, nullptr};
    const int32_t steps[3] = {step, step, 0};
    return [=] { loop(src(), s.step(srcBytes), p, steps, s.width, s.height); };
  });
  vsLibyuv(
      std::string(name + 4), name, srcBytes, wyq,
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        Wyq8u* c = dst() + static_cast<size_t>(step) * s.height;
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(srcBytes), dst(), step, c, step, s.width, s.height);
#endif
          (void)c;
        };
      },
      differentOn<Wyq8u>(kYuvEncodeDiff));
  (void)rival;
}

using PackedLoop = void (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int, int);
template <class G>
void toPacked422(const char* name, ToC call, G rival, PackedLoop loop) {
  const auto wyq = [=](const ImageShape& s) {
    return [=] { call(src(), s.step(4), dst(), s.step(2), Size2D{s.width, s.height}); };
  };
  vsFormulaLoop(std::string(name + 4), name, 4, wyq, [=](const ImageShape& s) {
    return [=] { loop(src(), s.step(4), dst(), s.step(2), s.width, s.height); };
  });
  vsLibyuv(
      std::string(name + 4), name, 4, wyq,
      [=](const ImageShape& s) {
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(4), dst(), s.step(2), s.width, s.height);
#endif
          (void)s;
        };
      },
      differentOn<Wyq8u>(kYuvEncodeDiff));
  (void)rival;
}

// A planes case against its plain loop alone (no libyuv converter of the layout).
void toPlanesVsLoop(const char* name, int srcBytes, int chromaDiv, ToP3 call, PlanesLoop loop) {
  vsFormulaLoop(
      std::string(name + 4), name, srcBytes,
      [=](const ImageShape& s) {
        const OutPlanes o(s, chromaDiv, s.height);
        return [=] { call(src(), s.step(srcBytes), o.p, o.steps, Size2D{s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        const OutPlanes o(s, chromaDiv, s.height);
        return [=] { loop(src(), s.step(srcBytes), o.p, o.steps, s.width, s.height); };
      });
}
// Four-byte pixels to four-byte 4:4:4 pixels against the plain loop.
void toPacked444VsLoop(const char* name, ToC call, PackedLoop loop) {
  vsFormulaLoop(
      std::string(name + 4), name, 4,
      [=](const ImageShape& s) { return [=] { call(src(), s.step(4), dst(), s.step(4), Size2D{s.width, s.height}); }; },
      [=](const ImageShape& s) { return [=] { loop(src(), s.step(4), dst(), s.step(4), s.width, s.height); }; });
}

#ifdef WYQ_HAVE_OPENCV4
// OpenCV's I420 destination: h·3/2 rows of the luma step, the chroma planes after the luma rows.
cv::Mat i420(const ImageShape& s) {
  return cv::Mat(s.height * 3 / 2, s.width, CV_8UC1, dst(), static_cast<size_t>(s.step(1)));
}
#endif

// The check data of the rows against OpenCV's 4:2:0 encoders: three-byte pixels over every value, each 2 x 2
// block of the (even) check image one colour, since OpenCV's chroma takes one pixel of each block where
// wyq's takes the block's sum (on an image they differ by the spread of a block's colours); there the sides
// differ by the formulas alone, up to 1, and the check allows 2.
void fillBlocks(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  fillCheck<Wyq8u>(p, bytes, slot, nonZero);
  const size_t w = static_cast<size_t>(lumachroma::kCheckEven.width);
  for (size_t i = 0; i < bytes / 3; ++i) {
    const size_t x = i % w, y = i / w, corner = (y & ~size_t{1}) * w + (x & ~size_t{1});
    std::memcpy(p + 3 * i, p + 3 * corner, 3);
  }
}
Verify blocksWithin(double tolerance) {
  return withFill(differentOn<Wyq8u>(tolerance), &fillBlocks);
}

void i420VsOpenCv(const char* name, int code) {
  const auto f = wyqFunction<ToP3>(name);
  if (!f) return;
  checkedVsOpenCv(
      std::string(name + 4) + "/I420", name, 3,
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        Wyq8u* const p[3] = {dst(), dst() + static_cast<size_t>(step) * s.height,
                             dst() + static_cast<size_t>(step) * s.height + static_cast<size_t>(step / 2) * (s.height / 2)};
        const int32_t steps[3] = {step, step / 2, step / 2};
        return [=] { f(src(), s.step(3), p, steps, Size2D{s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC3, 3, src()), b = i420(s);
        return [=]() mutable { cv::cvtColor(a, b, code); };
      }),
      blocksWithin(2), lumachroma::kCheckEven);
  (void)code;
}

#ifdef WYQ_HAVE_OPENCV4
#define WYQ_CODE_OF(c) cv::c
#else
#define WYQ_CODE_OF(c) 0
#endif

void registerEncoderCases() {
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr420_8u_AC4P3R"))
    toPlanes("wyqiBGRToYCbCr420_8u_AC4P3R", 4, 2, 2, false, f, WYQ_YUV_FN(ARGBToI420), encodePlanesLoop<4, 2, 2, 2, false>);
  if (auto f = wyqFunction<ToP3>("wyqiRGBToYCrCb420_8u_AC4P3R"))
    toPlanes("wyqiRGBToYCrCb420_8u_AC4P3R", 4, 2, 2, true, f, WYQ_YUV_FN(ABGRToI420), encodePlanesLoop<4, 0, 2, 2, false>);
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr420_8u_C3P3R"))
    toPlanes("wyqiBGRToYCbCr420_8u_C3P3R", 3, 2, 2, false, f, WYQ_YUV_FN(RGB24ToI420), encodePlanesLoop<3, 2, 2, 2, false>);
  if (auto f = wyqFunction<ToP3>("wyqiRGBToYCbCr420_8u_C3P3R"))
    toPlanes("wyqiRGBToYCbCr420_8u_C3P3R", 3, 2, 2, false, f, WYQ_YUV_FN(RAWToI420), encodePlanesLoop<3, 0, 2, 2, false>);
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr422_8u_AC4P3R"))
    toPlanes("wyqiBGRToYCbCr422_8u_AC4P3R", 4, 2, 1, false, f, WYQ_YUV_FN(ARGBToI422), encodePlanesLoop<4, 2, 2, 1, false>);
  if (auto f = wyqFunction<ToP3OneStep>("wyqiRGBToYCbCr_8u_AC4P3R"))
    toPlanes("wyqiRGBToYCbCr_8u_AC4P3R", 4, 1, 1, false,
             [=](const Wyq8u* s, int32_t ss, Wyq8u* const* p, const int32_t* st, Size2D r) { f(s, ss, p, st[0], r); },
             WYQ_YUV_FN(ARGBToI444), encodePlanesLoop<4, 0, 1, 1, false>,
             redIsBlue(differentOn<Wyq8u>(kYuvEncodeDiff)));
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr411_8u_C3P3R"))
    toPlanesVsLoop("wyqiBGRToYCbCr411_8u_C3P3R", 3, 4, f, encodePlanesLoop<3, 2, 4, 1, false, false>);
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr411_8u_AC4P3R"))
    toPlanesVsLoop("wyqiBGRToYCbCr411_8u_AC4P3R", 4, 4, f, encodePlanesLoop<4, 2, 4, 1, false>);
  if (auto f = wyqFunction<ToC>("wyqiRGBToYCbCr_8u_AC4R"))
    toPacked444VsLoop("wyqiRGBToYCbCr_8u_AC4R", f, encode444Loop<Bt601Pixel>);
  if (auto f = wyqFunction<ToC>("wyqiRGBToYUV_8u_AC4R"))
    toPacked444VsLoop("wyqiRGBToYUV_8u_AC4R", f, encode444Loop<YuvPixel>);
  if (auto f = wyqFunction<ToP2>("wyqiBGRToYCbCr420_8u_AC4P2R"))
    toTwoPlanes("wyqiBGRToYCbCr420_8u_AC4P2R", 4, f, WYQ_YUV_FN(ARGBToNV12), encodePlanesLoop<4, 2, 2, 2, true>);
  if (auto f = wyqFunction<ToC>("wyqiBGRToYCbCr422_8u_AC4C2R"))
    toPacked422("wyqiBGRToYCbCr422_8u_AC4C2R", f, WYQ_YUV_FN(ARGBToYUY2), encodePackedLoop<true>);
  if (auto f = wyqFunction<ToC>("wyqiBGRToCbYCr422_8u_AC4C2R"))
    toPacked422("wyqiBGRToCbYCr422_8u_AC4C2R", f, WYQ_YUV_FN(ARGBToUYVY), encodePackedLoop<false>);

  i420VsOpenCv("wyqiRGBToYCbCr420_8u_C3P3R", WYQ_CODE_OF(COLOR_RGB2YUV_I420));
  i420VsOpenCv("wyqiBGRToYCbCr420_8u_C3P3R", WYQ_CODE_OF(COLOR_BGR2YUV_I420));
  if (auto f = wyqFunction<ToC>("wyqiRGBToYUV_8u_C3R"))
    checkedVsOpenCv("RGBToYUV_8u_C3R", "wyqiRGBToYUV_8u_C3R", 3,
             [=](const ImageShape& s) { return [=] { f(src(), s.step(3), dst(), s.step(3), Size2D{s.width, s.height}); }; },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC3, 3, dst());
               return [=]() mutable { cv::cvtColor(a, b, cv::COLOR_RGB2YUV); };
             }),
             differentOn<Wyq8u>(4));
}
#undef WYQ_CODE_OF
#undef WYQ_YUV_FN

const CaseSource kEncoderCases(registerEncoderCases);

}  // namespace
}  // namespace wyq::bench
