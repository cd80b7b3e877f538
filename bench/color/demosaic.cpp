// Demosaicing against cv::demosaicing, one thread: the bilinear entries (8u, 16u) against its bilinear
// Bayer conversion, the 8u gradient-voting entry against its VNG (three channels written there, four here),
// and the adaptive-homogeneity entries against its edge-aware form, the nearest method it has. The 16u
// gradient-voting entry has no peer: it is set against this library's own 16u bilinear entry. A case's size
// is the bytes of the Bayer source; the outputs differ from OpenCV's, so no check runs.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
using Bilinear = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, T*, int32_t, int32_t);
template <class T>
using Vng = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, const Wyq32f*, T*, int32_t, int32_t);
template <class T>
using Ahd = StatusCode (*)(const T*, Rect2D, Size2D, int32_t, T*, int32_t, int32_t, T*, int32_t);

#ifdef WYQ_HAVE_OPENCV4
// OpenCV's conversion of the same Bayer source with `code`, into a three-channel destination.
template <class T>
auto cvCase(int code) {
  return [code](const ImageShape& s) {
    const int e = static_cast<int>(sizeof(T));
    cv::Mat a = mat(s, CV_MAKETYPE(cvDepth<T>(), 1), e, src()), d = mat(s, CV_MAKETYPE(cvDepth<T>(), 3), 3 * e, dst());
    return [=]() mutable { cv::demosaicing(a, d, code); };
  };
}
#endif

template <class T>
auto bilinearCase(Bilinear<T> fn) {
  return [fn](const ImageShape& s) {
    const int e = static_cast<int>(sizeof(T));
    const T* a = reinterpret_cast<const T*>(src());
    T* d = reinterpret_cast<T*>(dst());
    return [=] { fn(a, {0, 0, s.width, s.height}, {s.width, s.height}, s.step(e), d, s.step(3 * e), 0); };
  };
}

template <class T>
auto vngCase(Vng<T> fn) {
  return [fn](const ImageShape& s) {
    const int e = static_cast<int>(sizeof(T));
    const T* a = reinterpret_cast<const T*>(src());
    T* d = reinterpret_cast<T*>(dst());
    return [=] { fn(a, {0, 0, s.width, s.height}, {s.width, s.height}, s.step(e), nullptr, d, s.step(4 * e), 0); };
  };
}

template <class T>
auto ahdCase(Ahd<T> fn) {
  return [fn](const ImageShape& s) {
    const int e = static_cast<int>(sizeof(T));
    // 30 work rows of the clipped width + 8 elements.
    const int32_t bufStep = (s.width + 8) * e;
    auto buf = std::make_shared<std::vector<T>>(static_cast<size_t>(30) * (s.width + 8));
    const T* a = reinterpret_cast<const T*>(src());
    T* d = reinterpret_cast<T*>(dst());
    return [=] {
      fn(a, {0, 0, s.width, s.height}, {s.width, s.height}, s.step(e), d, s.step(3 * e), 0, buf->data(), bufStep);
    };
  };
}

template <class T>
void cases(const std::string& t) {
  const int e = static_cast<int>(sizeof(T));
  const std::string bil = "wyqiCFAToRGB_" + t + "_C1C3R", vng = "wyqiCFAToBGRA_VNG_" + t + "_C1C4R_L",
                    ahd = "wyqiDemosaicAHD_" + t + "_C1C3R";
  const auto fb = wyqFunction<Bilinear<T>>(bil.c_str());
  const auto fv = wyqFunction<Vng<T>>(vng.c_str());
  const auto fa = wyqFunction<Ahd<T>>(ahd.c_str());
  if (fb) vsOpenCv(bil.substr(4), bil.c_str(), e, bilinearCase<T>(fb), WYQ_CV(cvCase<T>(cv::COLOR_BayerBG2RGB)));
  if (fa) vsOpenCv(ahd.substr(4), ahd.c_str(), e, ahdCase<T>(fa), WYQ_CV(cvCase<T>(cv::COLOR_BayerBG2RGB_EA)));
  if (!fv) return;
  if (sizeof(T) == 1) {
    vsOpenCv(vng.substr(4), vng.c_str(), e, vngCase<T>(fv), WYQ_CV(cvCase<T>(cv::COLOR_BayerBG2BGR_VNG)));
  } else if (fb) {
    pair(
        vng.substr(4), "own bilinear", [=](size_t bytes) { return vngCase<T>(fv)(shapeOf(bytes, e)); },
        [=](size_t bytes) { return bilinearCase<T>(fb)(shapeOf(bytes, e)); }, imageSizes(e));
  }
}

void registerDemosaicCases() {
  cases<Wyq8u>("8u");
  cases<Wyq16u>("16u");
}

const CaseSource kDemosaicCases(registerDemosaicCases);

}  // namespace
}  // namespace wyq::bench
