// Sub-pixel copies against cv::getRectSubPix (8U to 8U, 8U to 32F, 32F to 32F; one thread) and line
// sampling against a plain Bresenham loop compiled for the build. The copies take the window one pixel
// smaller than the shape, shifted by (0.3, 0.7), so that its bilinear support lies inside the source (the
// rival's window is centred on the same point). Lines run corner to corner, 64 and 1920 pixels long (a
// case's size is the bytes of its samples). Radial undistortion against cv::undistort and the undistortion
// maps against cv::initUndistortRectifyMap, for a barrel camera of the shape.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checked_image.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/calib3d.hpp>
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
    return forCheck(bytes) ? Point2D{kCheckShape.width - 1, kCheckShape.height - 1}
           : bytes == 64              ? Point2D{63, 40}
                                      : Point2D{kWhole.width - 1, kWhole.height - 1};
  };
  auto shape = [](size_t bytes) { return forCheck(bytes) ? kCheckShape : kWhole; };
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

// The camera of a shape: focal length 0.8 w, centre at the middle, k1 -0.2 and k2 0.05 (barrel), and for
// the maps p1 0.001, p2 -0.0005.
struct Camera {
  float fx, fy, cx, cy;
  explicit Camera(const ImageShape& s)
      : fx(0.8f * s.width), fy(0.8f * s.width), cx(0.5f * (s.width - 1)), cy(0.5f * (s.height - 1)) {}
#ifdef WYQ_HAVE_OPENCV4
  cv::Matx33d matrix() const { return {fx, 0, cx, 0, fy, cy, 0, 0, 1}; }
#endif
};
constexpr float kK1 = -0.2f, kK2 = 0.05f, kP1 = 0.001f, kP2 = -0.0005f;

// The source of an undistortion case: a smooth texture (plane waves, 8 to 248 in 8u units; 16u scaled by
// 256, 32f the same values), so that the time does not depend on what the cases before left in the slot
// (leftover bytes read as floats can be subnormal, which slows the arithmetic of both sides).
template <class T>
void texture(const ImageShape& s, int ch) {
  const double scale = sizeof(T) == 2 ? 256.0 : 1.0;
  for (int y = 0; y < s.height; ++y) {
    T* r = reinterpret_cast<T*>(src() + static_cast<size_t>(y) * s.step(ch * static_cast<int>(sizeof(T))));
    for (int x = 0; x < s.width * ch; ++x) {
      const double v = 128.0 + 60.0 * std::sin(0.11 * (x / ch) + 0.05 * y + x % ch) + 60.0 * std::cos(0.07 * (x / ch) - 0.13 * y);
      r[x] = static_cast<T>(v * scale);
    }
  }
}

// Radial undistortion against cv::undistort with k1 and k2 only (8UC1, 8UC3, 16UC1, 32FC1; with the column
// cache and, for 8u, without it). OpenCV writes every pixel (0 where the source position is outside, a blend
// with 0 where its square reaches outside) at positions in 1/32 pixel with fixed-point weights; wyq writes
// only the pixels whose source position lies inside, with float weights rounded toward zero. The check
// starts both from a zero destination and compares the pixels both write from the texture (never 0 there),
// counting the rim one side alone writes among the elements that differ (none on the check's camera). A
// position within 1/64 pixel on each axis moves a sample of the texture (gradient below 19 per pixel in 8u
// units) by 19 sqrt(2) / 64 = 0.42; with the two roundings, 2 apart in 8u, 110 in 16u (256 times the
// units), 0.5 in 32f.
template <class T>
Apart insideApart(const uint8_t* wyq, const uint8_t* cv, size_t bytes) {
  Apart d;
  size_t alone = 0;
  for (size_t i = 0; i + sizeof(T) <= bytes; i += sizeof(T)) {
    T a, b;
    std::memcpy(&a, wyq + i, sizeof a);
    std::memcpy(&b, cv + i, sizeof b);
    if (a == b) continue;
    ++d.count;
    if (a == T(0) || b == T(0)) {
      ++alone;
      continue;
    }
    const double x = static_cast<double>(a), y = static_cast<double>(b), e = std::fabs(x - y);
    d.abs = std::max(d.abs, e);
    d.rel = std::max(d.rel, e / std::max(std::fabs(x), std::fabs(y)));
    d.scale = std::max(d.scale, std::fabs(x));
  }
  // More pixels written by one side alone than a rim of the check image (three channels) is a fault.
  if (alone > static_cast<size_t>(6 * (kCheckShape.width + kCheckShape.height))) d.abs = d.rel = INFINITY;
  return d;
}
void zeroFill(uint8_t* p, size_t bytes, int, bool) { std::memset(p, 0, bytes); }
template <class T>
Verify insideCheck() {
  Verify v = exactOn<Wyq8u>();
  v.diff = &insideApart<T>;
  v.tolerance = sizeof(T) == 1 ? 2 : sizeof(T) == 2 ? 110 : 0.5;
  v.destination = &zeroFill;
  return v;
}

template <class T>
void undistort(const char* fn, int ch, int cvType, bool cached) {
  auto f = wyqFunction<StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Wyq32f, Wyq32f, Wyq32f, Wyq32f, Wyq32f,
                                      Wyq32f, Wyq8u*)>(fn);
  auto q = wyqFunction<decltype(&wyqiUndistortGetSize)>("wyqiUndistortGetSize");
  if (!f || !q) return;
  (void)cvType;
  const int px = ch * static_cast<int>(sizeof(T));
  checkedVsOpenCv(std::string(fn).substr(4) + (cached ? "" : "/nobuffer"), fn, px,
           [=](const ImageShape& s) {
             texture<T>(s, ch);
             int32_t n = 0;
             q({s.width, s.height}, &n);
             auto buf = std::make_shared<std::vector<Wyq8u>>(n + 64);
             const Camera c(s);
             return [=] {
               f(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<T*>(dst()), s.step(px),
                 {s.width, s.height}, c.fx, c.fy, c.cx, c.cy, kK1, kK2, cached ? buf->data() : nullptr);
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             texture<T>(s, ch);
             cv::Mat a = mat(s, cvType, px, src()), b = mat(s, cvType, px, dst());
             const cv::Matx33d k = Camera(s).matrix();
             const cv::Vec4d d(kK1, kK2, 0, 0);
             return [=]() mutable { cv::undistort(a, b, k, d); };
           }),
           insideCheck<T>());
}

// The undistortion maps against cv::initUndistortRectifyMap (CV_32FC1 maps, the camera its own new
// camera): the same positions computed in another order and precision (OpenCV's in double), 3.9e-6 pixel
// apart at most on the check image's shape.
void undistortMaps() {
  auto f = wyqFunction<decltype(&wyqiCreateMapCameraUndistort_32f_C1R)>("wyqiCreateMapCameraUndistort_32f_C1R");
  if (!f) return;
  checkedVsOpenCv(
      "CreateMapCameraUndistort_32f_C1R", "wyqiCreateMapCameraUndistort_32f_C1R", 4,
      [=](const ImageShape& s) {
        const Camera c(s);
        return [=] {
          f(reinterpret_cast<Wyq32f*>(dst()), s.step(4), reinterpret_cast<Wyq32f*>(dst(1)), s.step(4),
            {s.width, s.height}, c.fx, c.fy, c.cx, c.cy, kK1, kK2, kP1, kP2, nullptr);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat x = mat(s, CV_32FC1, 4, dst()), y = mat(s, CV_32FC1, 4, dst(1));
        const cv::Matx33d k = Camera(s).matrix();
        const cv::Vec4d d(kK1, kK2, kP1, kP2);
        return [=]() mutable { cv::initUndistortRectifyMap(k, d, cv::noArray(), k, x.size(), CV_32FC1, x, y); };
      }),
      differentOn<Wyq32f>(3.9e-6));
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
#ifdef WYQ_HAVE_OPENCV4
  undistort<Wyq8u>("wyqiUndistortRadial_8u_C1R", 1, CV_8UC1, true);
  undistort<Wyq8u>("wyqiUndistortRadial_8u_C1R", 1, CV_8UC1, false);
  undistort<Wyq8u>("wyqiUndistortRadial_8u_C3R", 3, CV_8UC3, true);
  undistort<Wyq16u>("wyqiUndistortRadial_16u_C1R", 1, CV_16UC1, true);
  undistort<Wyq32f>("wyqiUndistortRadial_32f_C1R", 1, CV_32FC1, true);
#endif
  undistortMaps();
}

const CaseSource kSubpixCases(registerSubpixCases);

}  // namespace
}  // namespace wyq::bench
