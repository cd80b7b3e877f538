// Sub-pixel copies against cv::getRectSubPix (8U to 8U, 8U to 32F, 32F to 32F; one thread) and line
// sampling against a plain Bresenham loop compiled for the build. The copies take the window one pixel
// smaller than the shape, shifted by (0.3, 0.7), so that its bilinear support lies inside the source (the
// rival's window is centred on the same point). Lines run corner to corner, 64 and 1920 pixels long (a
// case's size is the bytes of its samples).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "checked_image.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

constexpr float kDx = 0.3f, kDy = 0.7f;

template <class S, class D>
void copySubpix(const char* fn, int cvSrc, int cvDst, const Verify& verify) {
  auto f = wyqFunction<StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, Wyq32f, Wyq32f)>(fn);
  if (!f) return;
  (void)cvSrc, (void)cvDst;
  constexpr int ps = sizeof(S), pd = sizeof(D);
  checkedVsOpenCv(
      std::string(fn).substr(4), fn, ps,
      [=](const ImageShape& s) {
        return [=] {
          f(reinterpret_cast<const S*>(src()), s.step(ps), reinterpret_cast<D*>(dst()), s.step(pd),
            {s.width - 1, s.height - 1}, kDx, kDy);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvSrc, ps, src());
        cv::Mat b(s.height - 1, s.width - 1, cvDst, dst(), static_cast<size_t>(s.step(pd)));
        // The window's centre: its first pixel at (dx, dy).
        const cv::Point2f c(kDx + (s.width - 2) * 0.5f, kDy + (s.height - 2) * 0.5f);
        return [=]() mutable { cv::getRectSubPix(a, b.size(), c, b, b.type()); };
      }),
      verify);
}

// The samples of the line from (0, 0) to (x2, y2): the major axis x only when |dx| > |dy|; the error starts
// at M, drops by 2m a step, and a minor step (adding 2M back) is taken when it goes below 0.
[[gnu::noinline]] void plainLine(const Wyq8u* p, int step, int x2, int y2, Wyq8u* out) {
  const bool xMajor = x2 > y2;
  const int M = xMajor ? x2 : y2, m = xMajor ? y2 : x2;
  int e = M, x = 0, y = 0;
  for (int i = 0; i <= M; ++i) {
    out[i] = p[static_cast<size_t>(y) * step + x];
    e -= 2 * m;
    (xMajor ? x : y) += 1;
    if (e < 0) (xMajor ? y : x) += 1, e += 2 * M;
  }
}

void sampleLine() {
  auto f = wyqFunction<decltype(&wyqiSampleLine_8u_C1R)>("wyqiSampleLine_8u_C1R");
  if (!f) return;
  // Lines of 64 and 1920 samples over the whole image; the check's over the check image.
  auto end = [](size_t bytes) {
    return bytes == detail::kCheckBytes ? Point2D{kCheckShape.width - 1, kCheckShape.height - 1}
           : bytes == 64              ? Point2D{63, 40}
                                      : Point2D{kWhole.width - 1, kWhole.height - 1};
  };
  auto shape = [](size_t bytes) { return bytes == detail::kCheckBytes ? kCheckShape : kWhole; };
  registerPair(
      "SampleLine_8u_C1R", "loop",
      [=](size_t bytes) {
        const ImageShape s = shape(bytes);
        const Point2D e = end(bytes);
        return [=] { f(src(), s.step(1), {s.width, s.height}, dst(), {0, 0}, e); };
      },
      [=](size_t bytes) {
        const ImageShape s = shape(bytes);
        const Point2D e = end(bytes);
        return [=] { plainLine(src(), s.step(1), e.x, e.y, dst()); };
      },
      exactOn<Wyq8u>(), Sizes{64, 1920});
}

void registerSubpixCases() {
#ifdef WYQ_HAVE_OPENCV4
  // OpenCV blends with weights of its own (8u: another fixed-point scale, a unit of rounding apart; 8u to
  // 32f: 1.9e-4 apart) and in another order (32f: the last bits of values up to 2^24, 18.5 apart).
  copySubpix<Wyq8u, Wyq8u>("wyqiCopySubpix_8u_C1R", CV_8UC1, CV_8UC1, differentOn<Wyq8u>(1));
  copySubpix<Wyq8u, Wyq32f>("wyqiCopySubpix_8u32f_C1R", CV_8UC1, CV_32FC1, differentOn<Wyq32f, Wyq8u>(1.9e-4));
  copySubpix<Wyq32f, Wyq32f>("wyqiCopySubpix_32f_C1R", CV_32FC1, CV_32FC1, differentOn<Wyq32f>(19));
#endif
  sampleLine();
}

const CaseSource kSubpixCases(registerSubpixCases);

}  // namespace
}  // namespace wyq::bench
