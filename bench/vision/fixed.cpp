// Fixed vision filters and Canny against OpenCV, one thread: the 3x3 and 5x5 low-pass (cv::blur) and
// Laplacian (cv::Laplacian, whose 3x3 and 5x5 kernels are these) on 8u and 32f with replicated borders, and
// Canny from an 8u image (cv::Canny, 3x3 Sobel, L1 and L2), and the 3x3 and 5x5 cross Sobel (8u16s, 32f)
// against cv::Sobel, at the 64 x 64 region and 1920 x 1080. The integer results give OpenCV's bytes; the
// 32f low-pass and Laplacian sum in another order and say on each row's data how far apart the sides are.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

using Size = StatusCode (*)(Size2D, int32_t, int32_t*);
template <class S, class D, class V>
using Filter = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, int32_t, BorderWord, V, Wyq8u*);

// The 32f filters on the full-range check reals (up to 2^24), each row also on its own data. The sums'
// rounding there reaches 0.5 and 0.25 (low-pass 3x3, 5x5) and 16 and 32 (Laplacian) in every build, a
// unit in the last place of the largest sums; the check allows twice that.
Verify realsApartEachRow(double tolerance) {
  return onEachRow(differentOn<Wyq32f>(tolerance), imageSpanOf(4));
}

std::shared_ptr<std::vector<uint8_t>> work(Size q, Size2D roi, int mask) {
  int n = 0;
  q(roi, mask, &n);
  return std::make_shared<std::vector<uint8_t>>(n + 64);
}

template <class S, class D, class V>
void filterCase(const std::string& name, const char* fn, const char* query, int mask, int srcBytes, int dstBytes,
                int cvSrc, int cvDst, bool lowpass, const Verify& verify) {
  auto f = wyqFunction<Filter<S, D, V>>(fn);
  auto q = wyqFunction<Size>(query);
  if (!f || !q) return;
  (void)cvSrc, (void)cvDst, (void)lowpass;
  vsOpenCv(name, fn, srcBytes,
           [=](const ImageShape& s) {
             auto buf = work(q, {s.width, s.height}, mask);
             return [=] {
               f(reinterpret_cast<const S*>(src()), s.step(srcBytes), reinterpret_cast<D*>(dst()), s.step(dstBytes),
                 {s.width, s.height}, mask, BorderRepl, V(0), buf->data());
             };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = mat(s, cvSrc, srcBytes, src());
             cv::Mat b = mat(s, cvDst, dstBytes, dst());
             const int k = mask == 33 ? 3 : 5;
             return [=]() mutable {
               if (lowpass)
                 cv::blur(a, b, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
               else
                 cv::Laplacian(a, b, b.depth(), k, 1, 0, cv::BORDER_REPLICATE);
             };
           }),
           verify);
}

// The cross Sobel filter is OpenCV's mixed first derivative (dx = dy = 1) with scale -1: the same kernel,
// the same replicated border, the same values (the 32f sums too, on the check's data).
template <class S, class D, class V>
void sobelCrossCase(const std::string& name, const char* fn, const char* query, int mask, int srcBytes, int dstBytes,
                    int cvSrc, int cvDst, const Verify& verify) {
  auto f = wyqFunction<Filter<S, D, V>>(fn);
  auto q = wyqFunction<Size>(query);
  if (!f || !q) return;
  (void)cvSrc, (void)cvDst;
  checkedVsOpenCv(name, fn, srcBytes,
                  [=](const ImageShape& s) {
                    auto buf = work(q, {s.width, s.height}, mask);
                    return [=] {
                      f(reinterpret_cast<const S*>(src()), s.step(srcBytes), reinterpret_cast<D*>(dst()),
                        s.step(dstBytes), {s.width, s.height}, mask, BorderRepl, V(0), buf->data());
                    };
                  },
                  WYQ_CV([=](const ImageShape& s) {
                    cv::Mat a = mat(s, cvSrc, srcBytes, src());
                    cv::Mat b = mat(s, cvDst, dstBytes, dst());
                    const int k = mask == 33 ? 3 : 5;
                    return [=]() mutable { cv::Sobel(a, b, b.depth(), 1, 1, k, -1, 0, cv::BORDER_REPLICATE); };
                  }),
                  verify);
}

void registerFixedCases() {
  for (int mask : {33, 55}) {
    const std::string k = mask == 33 ? "3x3" : "5x5";
    filterCase<Wyq8u, Wyq8u, Wyq8u>("FilterLowpassBorder_8u_C1R_" + k, "wyqiFilterLowpassBorder_8u_C1R",
                                    "wyqiFilterLowpassGetBufferSize_8u_C1R", mask, 1, 1, kCv8u, kCv8u, true,
                                    exactOn<Wyq8u>());
    filterCase<Wyq32f, Wyq32f, Wyq32f>("FilterLowpassBorder_32f_C1R_" + k, "wyqiFilterLowpassBorder_32f_C1R",
                                       "wyqiFilterLowpassGetBufferSize_32f_C1R", mask, 4, 4, kCv32f, kCv32f, true,
                                       realsApartEachRow(mask == 33 ? 1 : 0.5));
#ifdef WYQ_HAVE_OPENCV4
    filterCase<Wyq8u, Wyq16s, Wyq8u>("FilterLaplacianBorder_8u16s_C1R_" + k, "wyqiFilterLaplacianBorder_8u16s_C1R",
                                     "wyqiFilterLaplacianGetBufferSize_8u16s_C1R", mask, 1, 2, CV_8U, CV_16S, false,
                                     exactOn<Wyq8u>());
#endif
    filterCase<Wyq32f, Wyq32f, Wyq32f>("FilterLaplacianBorder_32f_C1R_" + k, "wyqiFilterLaplacianBorder_32f_C1R",
                                       "wyqiFilterLaplacianGetBufferSize_32f_C1R", mask, 4, 4, kCv32f, kCv32f, false,
                                       realsApartEachRow(mask == 33 ? 32 : 64));
  }
  for (int mask : {33, 55}) {
    const std::string k = mask == 33 ? "3x3" : "5x5";
#ifdef WYQ_HAVE_OPENCV4
    sobelCrossCase<Wyq8u, Wyq16s, Wyq8u>("FilterSobelCrossBorder_8u16s_C1R_" + k, "wyqiFilterSobelCrossBorder_8u16s_C1R",
                                         "wyqiFilterSobelCrossGetBufferSize_8u16s_C1R", mask, 1, 2, CV_8U, CV_16S,
                                         exactOn<Wyq8u>());
#endif
    sobelCrossCase<Wyq32f, Wyq32f, Wyq32f>("FilterSobelCrossBorder_32f_C1R_" + k, "wyqiFilterSobelCrossBorder_32f_C1R",
                                           "wyqiFilterSobelCrossGetBufferSize_32f_C1R", mask, 4, 4, kCv32f, kCv32f,
                                           exactOn<Wyq32f>());
  }
  // Canny gives OpenCV's edges to the byte, checked on pixels 0 ... 63: their Sobel magnitudes spread
  // around the thresholds 60 and 150, so that both and the tracking between them decide (on full-range
  // noise most magnitudes lie above 150).
  const Verify cannyCheck = withFill(exactOn<Wyq8u>(), [](uint8_t* p, size_t bytes, int slot, bool) {
    fillXorshift<uint8_t>(p, bytes, slot, [](uint64_t x) { return static_cast<uint8_t>(x % 64); });
  });
  using Canny = decltype(&wyqiCannyBorder_8u_C1R);
  using CannySize = decltype(&wyqiCannyBorderGetSize);
  auto c = wyqFunction<Canny>("wyqiCannyBorder_8u_C1R");
  auto cq = wyqFunction<CannySize>("wyqiCannyBorderGetSize");
  if (c && cq)
    for (int norm : {NormL1, NormL2})
      vsOpenCv(std::string("CannyBorder_8u_C1R_") + (norm == NormL1 ? "L1" : "L2"), "wyqiCannyBorder_8u_C1R", 1,
               [=](const ImageShape& s) {
                 int n = 0;
                 cq({s.width, s.height}, GradSobel, 33, 1, &n);
                 auto buf = std::make_shared<std::vector<uint8_t>>(n);
                 return [=] {
                   c(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, GradSobel, 33, BorderRepl, 0, 60.0f, 150.0f,
                     norm, buf->data());
                 };
               },
               WYQ_CV([=](const ImageShape& s) {
                 cv::Mat a = mat(s, CV_8UC1, 1, src());
                 cv::Mat b = mat(s, CV_8UC1, 1, dst());
                 return [=]() mutable { cv::Canny(a, b, 60.0, 150.0, 3, norm == NormL2); };
               }),
               cannyCheck);
}

const CaseSource kFixedCases(registerFixedCases);

}  // namespace
}  // namespace wyq::bench
