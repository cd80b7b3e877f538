// Pyramid layers against OpenCV, one thread: layer down with the kernel 1 4 6 4 1 at rate 2 against
// cv::pyrDown (8UC1, 8UC3, 16UC1, 32FC1, 32FC3) and layer up with the same kernel at rate 2 against
// cv::pyrUp (8UC1; 32FC1, the doubling path), at the 64 x 64 region and the whole 1920 x 1080 image. The
// specs are initialised once per shape, outside the timed calls. pyrDown on 8UC1 gives the same bytes as
// the binomial path; the other outputs differ in their rounding, so no start-up check runs.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T, class K>
using DownSize = StatusCode (*)(Size2D, Wyq32f, int32_t, int32_t*, int32_t*);
template <class T, class K>
using DownInit = StatusCode (*)(LayerDownSpec**, Size2D, Wyq32f, const K*, int32_t, int32_t, Wyq8u*, Wyq8u*);
template <class T>
using DownRun = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, LayerDownSpec*);
template <class T, class K>
using UpSize = StatusCode (*)(Size2D, Wyq32f, int32_t, int32_t*);
template <class T, class K>
using UpInit = StatusCode (*)(LayerUpSpec**, Size2D, Wyq32f, const K*, int32_t, int32_t, Wyq8u*);
template <class T>
using UpRun = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, LayerUpSpec*);

template <class T, class K>
void down(const std::string& type, int ch, int cvType) {
  const std::string sfx = type + (ch == 1 ? "_C1R" : "_C3R");
  const auto size = wyqFunction<DownSize<T, K>>(("wyqiPyramidLayerDownGetSize_" + sfx).c_str());
  const auto init = wyqFunction<DownInit<T, K>>(("wyqiPyramidLayerDownInit_" + sfx).c_str());
  const auto run = wyqFunction<DownRun<T>>(("wyqiPyramidLayerDown_" + sfx).c_str());
  if (!size || !init || !run) return;
  const int px = static_cast<int>(sizeof(T)) * ch;
  (void)cvType;
  vsOpenCv(
      "PyramidLayerDown_" + sfx, ("wyqiPyramidLayerDown_" + sfx).c_str(), px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height}, d{(s.width + 1) / 2, (s.height + 1) / 2};
        int32_t specSize = 0, bufSize = 0;
        size(roi, 2.0f, 5, &specSize, &bufSize);
        auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
        std::vector<Wyq8u> buf(bufSize > 0 ? bufSize : 8);
        const K k[5] = {1, 4, 6, 4, 1};
        LayerDownSpec* spec = nullptr;
        init(&spec, roi, 2.0f, k, 5, 2, mem->data(), buf.data());
        return [=] {
          (void)mem;
          run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), d.width * px, d, spec);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src());
        cv::Mat b((s.height + 1) / 2, (s.width + 1) / 2, cvType, dst());
        return [=]() mutable { cv::pyrDown(a, b, b.size()); };
      }));
}

template <class T, class K>
void up(const std::string& type, int cvType) {
  const std::string sfx = type + "_C1R";
  const auto size = wyqFunction<UpSize<T, K>>(("wyqiPyramidLayerUpGetSize_" + sfx).c_str());
  const auto init = wyqFunction<UpInit<T, K>>(("wyqiPyramidLayerUpInit_" + sfx).c_str());
  const auto run = wyqFunction<UpRun<T>>(("wyqiPyramidLayerUp_" + sfx).c_str());
  if (!size || !init || !run) return;
  const int px = static_cast<int>(sizeof(T));
  (void)cvType;
  // The source is half the shape, the destination the shape itself.
  vsOpenCv(
      "PyramidLayerUp_" + sfx, ("wyqiPyramidLayerUp_" + sfx).c_str(), px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width / 2, s.height / 2}, d{s.width, s.height};
        int32_t specSize = 0;
        size(roi, 2.0f, 5, &specSize);
        auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
        const K k[5] = {1, 4, 6, 4, 1};
        LayerUpSpec* spec = nullptr;
        init(&spec, roi, 2.0f, k, 5, 2, mem->data());
        return [=] {
          (void)mem;
          run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), s.width * px, d, spec);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a(s.height / 2, s.width / 2, cvType, src(), static_cast<size_t>(s.step(px)));
        cv::Mat b(s.height, s.width, cvType, dst());
        return [=]() mutable { cv::pyrUp(a, b, b.size()); };
      }));
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int k8UC1 = CV_8UC1, k8UC3 = CV_8UC3, k16UC1 = CV_16UC1, k32FC1 = CV_32FC1, k32FC3 = CV_32FC3;
#else
constexpr int k8UC1 = 0, k8UC3 = 0, k16UC1 = 0, k32FC1 = 0, k32FC3 = 0;
#endif

void registerPyramidCases() {
  down<Wyq8u, Wyq16s>("8u", 1, k8UC1);
  down<Wyq8u, Wyq16s>("8u", 3, k8UC3);
  down<Wyq16u, Wyq16s>("16u", 1, k16UC1);
  down<Wyq32f, Wyq32f>("32f", 1, k32FC1);
  down<Wyq32f, Wyq32f>("32f", 3, k32FC3);
  up<Wyq8u, Wyq16s>("8u", k8UC1);
  up<Wyq32f, Wyq32f>("32f", k32FC1);
}

const CaseSource kPyramidCases(registerPyramidCases);

}  // namespace
}  // namespace wyq::bench
