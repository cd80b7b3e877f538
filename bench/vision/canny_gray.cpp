// Canny from 16-bit derivatives against cv::Canny(dx, dy) (one thread, L1 and L2), and the colour-to-gray
// gradient against the plain loop a user writes for it, compiled with the build's flags (8u L1 and 32f L2):
// all checked to the byte.
#include <cstdint>
#include <memory>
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

// The L1 rival averages the three channels with integer arithmetic. Both strides count elements,
// which for 8-bit data are also bytes.
void grayL1Loop(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = s + y * ss + 3 * x;
      // Adding 1 before the division rounds to the nearest integer: a sum of 4 gives 5 / 3 = 1 and
      // a sum of 5 gives 6 / 3 = 2. The largest sum, 765, gives 766 / 3 = 255, so the cast never
      // wraps.
      d[y * ds + x] = static_cast<uint8_t>((p[0] + p[1] + p[2] + 1) / 3);
    }
}
// The L2 rival takes the root of the mean of the squared channels. Its strides count floats, not
// bytes, because they are added to float pointers.
void grayL2Loop(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float* p = s + y * ss + 3 * x;
      // The parentheses fix the order of the additions. Float addition is not associative, so
      // another grouping could change the last bit, and the output is checked exactly. Channels 1,
      // 1, 5 give sqrt(27 / 3) = 3.
      d[y * ds + x] = __builtin_sqrtf(((p[0] * p[0] + p[1] * p[1]) + p[2] * p[2]) / 3.0f);
    }
}

// Each wyq function is looked up by name, and a null result leaves out just the cases that need
// it.
void registerCannyGrayCases() {
  using Canny = decltype(&wyqiCanny_16s8u_C1R_L);
  using CannySize = decltype(&wyqiCannyGetSize);
  auto c = wyqFunction<Canny>("wyqiCanny_16s8u_C1R_L");
  auto cq = wyqFunction<CannySize>("wyqiCannyGetSize");
  // Canny needs both the function and its size query, since the work buffer is sized from the
  // query.
  if (c && cq)
    for (int norm : {NormL1, NormL2})
      vsOpenCv(std::string("Canny_16s8u_C1R_L_") + (norm == NormL1 ? "L1" : "L2"), "wyqiCanny_16s8u_C1R_L", 2,
               [=](const ImageShape& s) {
                 int n = 0;
                 cq({s.width, s.height}, &n);
                 // The returned closure copies this shared pointer and those of the derivatives,
                 // so the memory outlives the setup and no timed call allocates it.
                 auto buf = std::make_shared<std::vector<uint8_t>>(n);
                 // dx and dy: the low bits of the random source buffers, so magnitudes spread over 0 .. 1020.
                 auto dx = std::make_shared<std::vector<int16_t>>(size_t(s.step(1)) * s.height);
                 auto dy = std::make_shared<std::vector<int16_t>>(size_t(s.step(1)) * s.height);
                 // Masking keeps 0 to 63, so each derivative is a multiple of 8 from -256 to 248;
                 // a masked value of 40 gives 64. The pattern repeats every 4096 elements.
                 for (size_t i = 0; i < dx->size(); ++i)
                   (*dx)[i] = static_cast<int16_t>((src()[i % 4096] & 0x3F) * 8 - 256),
                   (*dy)[i] = static_cast<int16_t>((src(1)[i % 4096] & 0x3F) * 8 - 256);
                 return [=] {
                   c(dx->data(), s.step(2), dy->data(), s.step(2), dst(), s.step(1), {s.width, s.height}, 150, 400, norm,
                     buf->data());
                 };
               },
               WYQ_CV([=](const ImageShape& s) {
                 auto dx = std::make_shared<cv::Mat>(s.height, s.width, CV_16SC1);
                 auto dy = std::make_shared<cv::Mat>(s.height, s.width, CV_16SC1);
                 for (int y = 0; y < s.height; ++y)
                   for (int x = 0; x < s.width; ++x) {
                     // The index advances by the row step, not the width, so padding elements are
                     // counted too.
                     const size_t i = size_t(y) * s.step(1) + x;
                     dx->at<int16_t>(y, x) = static_cast<int16_t>((src()[i % 4096] & 0x3F) * 8 - 256);
                     dy->at<int16_t>(y, x) = static_cast<int16_t>((src(1)[i % 4096] & 0x3F) * 8 - 256);
                   }
                 // The edge map is a header over the destination buffer, so cv::Canny's result
                 // lands there.
                 cv::Mat e = mat(s, CV_8UC1, 1, dst());
                 // The last argument selects the Euclidean magnitude when true and the sum of
                 // absolute values when false. The closure is mutable because cv::Canny writes
                 // through its captured matrix header.
                 return [=]() mutable { cv::Canny(*dx, *dy, e, 150.0, 400.0, norm == NormL2); };
               }),
               exactOn<Wyq8u>());

  using Gray8u = decltype(&wyqiGradientColorToGray_8u_C3C1R);
  using Gray32f = decltype(&wyqiGradientColorToGray_32f_C3C1R);
  if (auto g = wyqFunction<Gray8u>("wyqiGradientColorToGray_8u_C3C1R"))
    checkedPair(
        "GradientColorToGray_8u_C3C1R_L1", "loop", 3,
        [=](const ImageShape& s) {
          return [=] { g(src(), s.step(3), dst(), s.step(1), {s.width, s.height}, NormIdxL1); };
        },
        [=](const ImageShape& s) { return [=] { grayL1Loop(src(), s.step(3), dst(), s.step(1), s.width, s.height); }; },
        exactOn<Wyq8u>());
  if (auto g = wyqFunction<Gray32f>("wyqiGradientColorToGray_32f_C3C1R"))
    checkedPair(
        "GradientColorToGray_32f_C3C1R_L2", "loop", 12,
        [=](const ImageShape& s) {
          return [=] {
            g(reinterpret_cast<const float*>(src()), s.step(12), reinterpret_cast<float*>(dst()), s.step(4),
              {s.width, s.height}, NormIdxL2);
          };
        },
        [=](const ImageShape& s) {
          return [=] {
            // The steps are in bytes, so they are divided by 4, the size of a float, to suit the
            // loop's strides.
            grayL2Loop(reinterpret_cast<const float*>(src()), s.step(12) / 4, reinterpret_cast<float*>(dst()),
                       s.step(4) / 4, s.width, s.height);
          };
        },
        exactOn<Wyq32f>());
}

// Constructing this object during static initialisation hands over the registration function.
const CaseSource kCannyGrayCases(registerCannyGrayCases);

}  // namespace
}  // namespace wyq::bench
