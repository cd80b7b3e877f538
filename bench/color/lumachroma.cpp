// The luma-chroma decoders against cv::cvtColor, one thread, at the 64 x 64 region and the whole
// 1920 x 1080 image (a case's size is its luma bytes, or the packed 4:2:2 bytes): BT.601 4:2:0 three-plane
// (OpenCV's I420: the chroma planes after the luma rows, two chroma rows to a luma step) to BGRA and RGB,
// two-plane (NV12, NV21) to RGB and BGRA, packed 4:2:2 in both byte orders to RGB, and YUV 4:4:4 to RGB;
// and against libyuv's converters of the same layouts (its ARGB is BGRA in memory, RGB24 is BGR, RAW is
// RGB), 4:2:0 and 4:2:2 planes, two planes, packed 4:2:2 and 4:4:4 planes, BT.709 beside BT.601. The
// formulas differ between the libraries: OpenCV's rows and libyuv's say how far their bytes (OpenCV's
// luma floor, libyuv's 6-bit chroma coefficients and studio-range BT.709) are from wyq's, and plain loops
// of wyq's own formula race the four-byte 4:2:0 (planes and two planes), the 4:2:2 planes, the packed
// 4:2:2, the 4:4:4 planes and the packed four-byte 4:4:4 forms (the destination's fourth byte kept),
// checked to the byte. The libyuv rows and their loops also run at a whole 640 x 480 image.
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

using lumachroma::DecodeLoop;
using lumachroma::decodePackedLoop;
using lumachroma::decodePlanesLoop;
using lumachroma::Planes;
using lumachroma::vsFormulaLoop;
using lumachroma::vsLibyuv;

// The difference libyuv's BT.601 bytes may have from wyq's (its 6-bit chroma coefficients); 3 measured on
// the check image.
constexpr double kYuvDecodeDiff = 4;

using P3C4 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Size2D, int32_t);
using P3C3 = StatusCode (*)(const Wyq8u* const[3], const int32_t[3], Wyq8u*, int32_t, Size2D);
using P2C3 = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using P2C4 = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, int32_t);
using C2C3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

// The check of the rows against cvtColor: sources over every byte value, at an even check image (OpenCV
// takes whole 2 x 2 blocks and pairs only). cvtColor's BT.601 decoders take luma below 16 as 16, so there
// the sides lie up to 16 · 1.164 apart: 19 on the check, which allows twice that; its YUV decoder rounds
// otherwise (1 apart), and the check allows 2.
Verify cvDecodeCheck(double tolerance) { return differentOn<Wyq8u>(tolerance); }

#ifdef WYQ_HAVE_OPENCV4
// The source as OpenCV reads a 4:2:0 image: h·3/2 rows of the luma step.
cv::Mat yuv420(const ImageShape& s) {
  return cv::Mat(s.height * 3 / 2, s.width, CV_8UC1, src(), static_cast<size_t>(s.step(1)));
}
#endif

template <class F>
void planes420(const char* name, const char* wyqName, int dstBytes, int code, F call) {
  checkedVsOpenCv(name, wyqName, 1,
           [=](const ImageShape& s) {
             return [=] {
               const int32_t step = s.step(1);
               const Wyq8u* u = src() + static_cast<size_t>(step) * s.height;
               const Wyq8u* p[3] = {src(), u, u + static_cast<size_t>(step) * s.height / 4};
               const int32_t steps[3] = {step, step / 2, step / 2};
               call(p, steps, dst(), s.step(dstBytes), Size2D{s.width, s.height});
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = yuv420(s), b = mat(s, CV_8UC(dstBytes), dstBytes, dst());
             return [=]() mutable { cv::cvtColor(a, b, code); };
           }),
           cvDecodeCheck(38), lumachroma::kCheckEven);
  (void)code;
}

template <class F>
void twoPlanes(const char* name, const char* wyqName, int dstBytes, int code, F call) {
  checkedVsOpenCv(name, wyqName, 1,
           [=](const ImageShape& s) {
             return [=] {
               const int32_t step = s.step(1);
               call(src(), step, src() + static_cast<size_t>(step) * s.height, step, dst(), s.step(dstBytes),
                    Size2D{s.width, s.height});
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = yuv420(s), b = mat(s, CV_8UC(dstBytes), dstBytes, dst());
             return [=]() mutable { cv::cvtColor(a, b, code); };
           }),
           cvDecodeCheck(38), lumachroma::kCheckEven);
  (void)code;
}

void interleaved(const char* name, const char* wyqName, int srcBytes, int code, double tolerance) {
  auto f = wyqFunction<C2C3>(wyqName);
  if (!f) return;
  checkedVsOpenCv(name, wyqName, srcBytes,
           [=](const ImageShape& s) {
             return [=] { f(src(), s.step(srcBytes), dst(), s.step(3), Size2D{s.width, s.height}); };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = mat(s, CV_8UC(srcBytes), srcBytes, src()), b = mat(s, CV_8UC3, 3, dst());
             return [=]() mutable { cv::cvtColor(a, b, code); };
           }),
           cvDecodeCheck(tolerance), lumachroma::kCheckEven);
  (void)code;
}

#ifdef WYQ_HAVE_OPENCV4
#define WYQ_CODE_OF(c) cv::c
#else
#define WYQ_CODE_OF(c) 0
#endif

void registerLumaChromaCases() {
  if (auto f = wyqFunction<P3C4>("wyqiYCbCr420ToBGR_8u_P3C4R"))
    planes420("YCbCr420ToBGR_8u_P3C4R", "wyqiYCbCr420ToBGR_8u_P3C4R", 4, WYQ_CODE_OF(COLOR_YUV2BGRA_I420),
              [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) { f(p, st, d, ds, r, 255); });
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr420ToRGB_8u_P3C3R"))
    planes420("YCbCr420ToRGB_8u_P3C3R", "wyqiYCbCr420ToRGB_8u_P3C3R", 3, WYQ_CODE_OF(COLOR_YUV2RGB_I420),
              [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) { f(p, st, d, ds, r); });
  if (auto f = wyqFunction<P2C3>("wyqiYCbCr420ToRGB_8u_P2C3R"))
    twoPlanes("YCbCr420ToRGB_8u_P2C3R", "wyqiYCbCr420ToRGB_8u_P2C3R", 3, WYQ_CODE_OF(COLOR_YUV2RGB_NV12), f);
  if (auto f = wyqFunction<P2C3>("wyqiYCrCb420ToRGB_8u_P2C3R"))
    twoPlanes("YCrCb420ToRGB_8u_P2C3R", "wyqiYCrCb420ToRGB_8u_P2C3R", 3, WYQ_CODE_OF(COLOR_YUV2RGB_NV21), f);
  if (auto f = wyqFunction<P2C4>("wyqiYCbCr420ToBGR_8u_P2C4R"))
    twoPlanes("YCbCr420ToBGR_8u_P2C4R", "wyqiYCbCr420ToBGR_8u_P2C4R", 4, WYQ_CODE_OF(COLOR_YUV2BGRA_NV12),
              [=](const Wyq8u* y, int32_t ys, const Wyq8u* c, int32_t cs, Wyq8u* d, int32_t ds, Size2D r) {
                f(y, ys, c, cs, d, ds, r, 255);
              });
  interleaved("YCbCr422ToRGB_8u_C2C3R", "wyqiYCbCr422ToRGB_8u_C2C3R", 2, WYQ_CODE_OF(COLOR_YUV2RGB_YUY2), 38);
  interleaved("CbYCr422ToRGB_8u_C2C3R", "wyqiCbYCr422ToRGB_8u_C2C3R", 2, WYQ_CODE_OF(COLOR_YUV2RGB_UYVY), 38);
  interleaved("YUVToRGB_8u_C3R", "wyqiYUVToRGB_8u_C3R", 3, WYQ_CODE_OF(COLOR_YUV2RGB), 2);
}
#undef WYQ_CODE_OF

#ifdef WYQ_HAVE_LIBYUV
#define WYQ_YUV(...) __VA_ARGS__
#else
#define WYQ_YUV(...) [](const ImageShape&) { return [] {}; }
#endif

// Three planes (4:2:0 when rowsDiv is 2, 4:2:2 when 1, 4:4:4 with chromaDiv 1) to dstBytes-byte pixels;
// `verify` says how the bytes compare with libyuv's, and `loop`, where given, races the plain loop too.
template <class F, class G>
void planesVsYuv(const char* name, const char* wyqName, int chromaDiv, int rowsDiv, int dstBytes, F call, G rival,
                 DecodeLoop loop, const Verify& verify = differentOn<Wyq8u>(kYuvDecodeDiff)) {
  const auto wyq = [=](const ImageShape& s) {
    const Planes pl(s, chromaDiv, s.height / rowsDiv);
    return [=] { call(pl.p, pl.steps, dst(), s.step(dstBytes), Size2D{s.width, s.height}); };
  };
  if (loop)
    vsFormulaLoop(name, wyqName, 1, wyq, [=](const ImageShape& s) {
      const Planes pl(s, chromaDiv, s.height / rowsDiv);
      return [=] { loop(pl.p[0], pl.steps[0], pl.p[1], pl.p[2], pl.steps[1], dst(), s.step(dstBytes), s.width, s.height); };
    });
  vsLibyuv(name, wyqName, 1, wyq,
           WYQ_YUV([=](const ImageShape& s) {
             const Planes pl(s, chromaDiv, s.height / rowsDiv);
             return [=] {
               rival(pl.p[0], pl.steps[0], pl.p[1], pl.steps[1], pl.p[2], pl.steps[2], dst(), s.step(dstBytes),
                     s.width, s.height);
             };
           }),
           verify);
  (void)rival;
}

// Luma and one interleaved chroma plane of half the rows, against libyuv and the plain loop (`crFirst`:
// the pairs are Cr, Cb).
template <class F, class G>
void twoPlanesVsYuv(const char* name, const char* wyqName, int dstBytes, bool crFirst, F call, G rival, DecodeLoop loop) {
  const auto wyq = [=](const ImageShape& s) {
    const int32_t step = s.step(1);
    return [=] {
      call(src(), step, src() + static_cast<size_t>(step) * s.height, step, dst(), s.step(dstBytes),
           Size2D{s.width, s.height});
    };
  };
  vsFormulaLoop(name, wyqName, 1, wyq, [=](const ImageShape& s) {
    const int32_t step = s.step(1);
    const uint8_t* c = src() + static_cast<size_t>(step) * s.height;
    return [=] { loop(src(), step, c + crFirst, c + !crFirst, step, dst(), s.step(dstBytes), s.width, s.height); };
  });
  vsLibyuv(name, wyqName, 1, wyq,
           WYQ_YUV([=](const ImageShape& s) {
             const int32_t step = s.step(1);
             return [=] {
               rival(src(), step, src() + static_cast<size_t>(step) * s.height, step, dst(), s.step(dstBytes),
                     s.width, s.height);
             };
           }),
           differentOn<Wyq8u>(kYuvDecodeDiff));
  (void)rival;
}

// Packed 4:2:2 (two bytes a pixel, luma first or, with LumaFirst false, chroma first) to BGRA, against
// libyuv and against the plain loop.
template <bool LumaFirst, class F, class G>
void packedVsYuv(const char* name, const char* wyqName, F call, G rival) {
  const auto wyq = [=](const ImageShape& s) {
    return [=] { call(src(), s.step(2), dst(), s.step(4), Size2D{s.width, s.height}, 255); };
  };
  vsFormulaLoop(name, wyqName, 1, wyq, [](const ImageShape& s) {
    return [=] { decodePackedLoop<LumaFirst>(src(), s.step(2), dst(), s.step(4), s.width, s.height); };
  });
  vsLibyuv(name, wyqName, 1, wyq,
           WYQ_YUV([=](const ImageShape& s) { return [=] { rival(src(), s.step(2), dst(), s.step(4), s.width, s.height); }; }),
           differentOn<Wyq8u>(kYuvDecodeDiff));
  (void)rival;
}

// Packed 4:4:4 four-byte pixels (Y, Cb or U, Cr or V, a fourth byte) to R, G, B pixels whose fourth byte
// is kept, by the plain loop of the family's Q16 formula: each channel clamp((yMul·(Y − yOffset) + chroma
// terms + 2^15) >> 16).
template <int YMul, int YOffset, int RV, int GU, int GV, int BU>
[[gnu::noinline]] void decodeKeptLoop(const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict a = s + static_cast<size_t>(y) * ss;
    uint8_t* __restrict o = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int l = YMul * (a[4 * x] - YOffset), u = a[4 * x + 1] - 128, v = a[4 * x + 2] - 128;
      o[4 * x] = lumachroma::InverseFormula::clamp((l + RV * v + 32768) >> 16);
      o[4 * x + 1] = lumachroma::InverseFormula::clamp((l - GU * u - GV * v + 32768) >> 16);
      o[4 * x + 2] = lumachroma::InverseFormula::clamp((l + BU * u + 32768) >> 16);
    }
  }
}
template <class F>
void keptVsLoop(const char* name, F loop) {
  auto f = wyqFunction<C2C3>(name);
  if (!f) return;
  vsFormulaLoop(name + 4, name, 4,
                [=](const ImageShape& s) {
                  return [=] { f(src(), s.step(4), dst(), s.step(4), Size2D{s.width, s.height}); };
                },
                [=](const ImageShape& s) { return [=] { loop(src(), s.step(4), dst(), s.step(4), s.width, s.height); }; });
}

#ifdef WYQ_HAVE_LIBYUV
#define WYQ_YUV_FN(f) libyuv::f
#else
#define WYQ_YUV_FN(f) nullptr
#endif

using P3C4Steps = StatusCode (*)(const Wyq8u* const[3], int32_t, Wyq8u*, int32_t, Size2D, int32_t);
using C2C4 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, int32_t);

void registerLibyuvCases() {
  const auto alpha = [](auto f) {
    return [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) { f(p, st, d, ds, r, 255); };
  };
  if (auto f = wyqFunction<P3C4>("wyqiYCbCr420ToBGR_8u_P3C4R"))
    planesVsYuv("YCbCr420ToBGR_8u_P3C4R", "wyqiYCbCr420ToBGR_8u_P3C4R", 2, 2, 4, alpha(f), WYQ_YUV_FN(I420ToARGB),
                decodePlanesLoop<4, 2, 2, 1>);
  // The YCrCb name takes its Cr plane second: the planes exchanged, both sides decode the same image.
  if (auto f = wyqFunction<P3C4>("wyqiYCrCb420ToRGB_8u_P3C4R"))
    planesVsYuv("YCrCb420ToRGB_8u_P3C4R", "wyqiYCrCb420ToRGB_8u_P3C4R", 2, 2, 4,
                [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) {
                  const Wyq8u* const q[3] = {p[0], p[2], p[1]};
                  const int32_t qs[3] = {st[0], st[2], st[1]};
                  f(q, qs, d, ds, r, 255);
                },
                WYQ_YUV_FN(I420ToABGR), nullptr);
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr420ToBGR_8u_P3C3R"))
    planesVsYuv("YCbCr420ToBGR_8u_P3C3R", "wyqiYCbCr420ToBGR_8u_P3C3R", 2, 2, 3, f, WYQ_YUV_FN(I420ToRGB24), nullptr);
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr420ToRGB_8u_P3C3R"))
    planesVsYuv("YCbCr420ToRGB_8u_P3C3R", "wyqiYCbCr420ToRGB_8u_P3C3R", 2, 2, 3, f, WYQ_YUV_FN(I420ToRAW), nullptr);
  // libyuv's BT.709 is studio range, wyq's this full-range luma: the same work, 20 apart on the check
  // (which allows twice that).
  if (auto f = wyqFunction<P3C4>("wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R"))
    planesVsYuv("YCbCr420ToBGR_709HDTV_8u_P3C4R", "wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R", 2, 2, 4, alpha(f),
                WYQ_YUV_FN(H420ToARGB), nullptr, differentOn<Wyq8u>(40));
  // wyq's planar 4:2:2 BT.601 decoder writes three-byte pixels: the 4:2:2 row is libyuv's three-byte form.
  if (auto f = wyqFunction<P3C3>("wyqiYCbCr422ToBGR_8u_P3C3R"))
    planesVsYuv("YCbCr422ToBGR_8u_P3C3R", "wyqiYCbCr422ToBGR_8u_P3C3R", 2, 1, 3, f, WYQ_YUV_FN(I422ToRGB24),
                decodePlanesLoop<3, 2, 1, 1>);
  if (auto f = wyqFunction<P3C4Steps>("wyqiYCbCrToBGR_8u_P3C4R"))
    planesVsYuv("YCbCrToBGR_8u_P3C4R", "wyqiYCbCrToBGR_8u_P3C4R", 1, 1, 4,
                [=](const Wyq8u* const* p, const int32_t* st, Wyq8u* d, int32_t ds, Size2D r) { f(p, st[0], d, ds, r, 255); },
                WYQ_YUV_FN(I444ToARGB), decodePlanesLoop<4, 1, 1, 1>);
  const auto alpha2 = [](auto f) {
    return [=](const Wyq8u* y, int32_t ys, const Wyq8u* c, int32_t cs, Wyq8u* d, int32_t ds, Size2D r) {
      f(y, ys, c, cs, d, ds, r, 255);
    };
  };
  if (auto f = wyqFunction<P2C4>("wyqiYCbCr420ToBGR_8u_P2C4R"))
    twoPlanesVsYuv("YCbCr420ToBGR_8u_P2C4R", "wyqiYCbCr420ToBGR_8u_P2C4R", 4, false, alpha2(f), WYQ_YUV_FN(NV12ToARGB),
                   decodePlanesLoop<4, 2, 2, 2>);
  if (auto f = wyqFunction<P2C4>("wyqiYCrCb420ToBGR_8u_P2C4R"))
    twoPlanesVsYuv("YCrCb420ToBGR_8u_P2C4R", "wyqiYCrCb420ToBGR_8u_P2C4R", 4, true, alpha2(f), WYQ_YUV_FN(NV21ToARGB),
                   decodePlanesLoop<4, 2, 2, 2>);
  if (auto f = wyqFunction<P2C3>("wyqiYCbCr420ToBGR_8u_P2C3R"))
    twoPlanesVsYuv("YCbCr420ToBGR_8u_P2C3R", "wyqiYCbCr420ToBGR_8u_P2C3R", 3, false, f, WYQ_YUV_FN(NV12ToRGB24),
                   decodePlanesLoop<3, 2, 2, 2>);
  if (auto f = wyqFunction<C2C4>("wyqiYCbCr422ToBGR_8u_C2C4R"))
    packedVsYuv<true>("YCbCr422ToBGR_8u_C2C4R", "wyqiYCbCr422ToBGR_8u_C2C4R", f, WYQ_YUV_FN(YUY2ToARGB));
  if (auto f = wyqFunction<C2C4>("wyqiCbYCr422ToBGR_8u_C2C4R"))
    packedVsYuv<false>("CbYCr422ToBGR_8u_C2C4R", "wyqiCbYCr422ToBGR_8u_C2C4R", f, WYQ_YUV_FN(UYVYToARGB));
  keptVsLoop("wyqiYCbCrToRGB_8u_AC4R", decodeKeptLoop<76284, 16, 104595, 25690, 53281, 132186>);
  keptVsLoop("wyqiYUVToRGB_8u_AC4R", decodeKeptLoop<65536, 0, 74711, 25821, 38076, 133169>);
}
#undef WYQ_YUV_FN

const CaseSource kLumaChromaCases(registerLumaChromaCases);
const CaseSource kLibyuvCases(registerLibyuvCases);

}  // namespace
}  // namespace wyq::bench
