// Demosaicing against cv::demosaicing, one thread: the bilinear entries (8u, 16u) against its bilinear
// Bayer conversion, the 8u gradient-voting entry against its VNG (three channels written there, four here),
// and the adaptive-homogeneity entries against its edge-aware form, the nearest method it has. The 16u
// gradient-voting entry has no peer: it is set against this library's own 16u bilinear entry. A case's size
// is the bytes of the Bayer source. OpenCV names a grid by the second row's second and third pixels: its
// BayerRG is the BGGR grid (grid 0) these cases decode. The methods differ, so the rows say how far apart
// the sides are on the check's smooth scene: in 8-bit units up to 8 (bilinear), 10 (adaptive homogeneity),
// 16 (gradient voting, and gradient voting against bilinear), the same at 16 bits; the check allows twice.
#include <algorithm>
#include <cstring>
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

// The check's Bayer source: a smooth scene of the check image's pixels (37 wide, packed), each colour a
// plane of its own slope (red 20 ... 218, green 60 ... 222, blue 230 ... 50 at 8 bits; 16u 257 times
// that) with a little noise, sampled on the BGGR grid (blue at the top-left pixel), as a sensor gives it.
// The methods differ most on noise; on the scene, a grid or channel order the two sides read differently
// shows as the distance between the colours (up to 200), far above what the methods themselves leave.
template <class T>
void fillBayerScene(uint8_t* p, size_t bytes, int slot, bool) {
  const int w = kCheck.width;
  int i = 0;
  fillXorshift<T>(p, bytes, slot, [&](uint64_t x) {
    const int px = i % w, py = i / w, noise = static_cast<int>(x % 7) - 3;
    ++i;
    const int c = px % 2 == 0 && py % 2 == 0 ? 230 - 3 * px - 4 * py : px % 2 && py % 2 ? 20 + 4 * px + 3 * py
                                                                                          : 60 + 2 * px + 5 * py;
    return static_cast<T>(std::clamp(c + noise, 0, 255) * (sizeof(T) == 1 ? 1 : 257));
  });
}
template <class T>
Verify sceneWithin(Verify v) {
  return withFill(v, &fillBayerScene<T>);
}

// The check of a four-channel result (B, G, R and a kept fourth channel) against a rival's three
// channels, B, G, R or (Reversed) R, G, B: the check image's colour channels compared, the fourth left out.
template <class T, bool Reversed>
Apart colourApart(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  const size_t pixels = std::min(bytes / (4 * sizeof(T)), bytesOf(kCheck, 1));
  std::vector<T> ours(3 * pixels), theirs(3 * pixels);
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) {
      std::memcpy(&ours[3 * i + c], wyq + (4 * i + c) * sizeof(T), sizeof(T));
      std::memcpy(&theirs[3 * i + c], rival + (3 * i + (Reversed ? 2 - c : c)) * sizeof(T), sizeof(T));
    }
  return maxDifference<T>(reinterpret_cast<const uint8_t*>(ours.data()),
                          reinterpret_cast<const uint8_t*>(theirs.data()), 3 * pixels * sizeof(T));
}
template <class T, bool Reversed>
Verify colourWithin(double tolerance) {
  Verify v = differentOn<T>(tolerance);
  v.diff = &colourApart<T, Reversed>;
  return v;
}

template <class T>
void cases(const std::string& t) {
  const int e = static_cast<int>(sizeof(T));
  // Twice the largest difference the check finds on the scene, given in 8-bit units (16u: 257 times).
  const auto apart = [](double eightBit) { return 2 * eightBit * (sizeof(T) == 1 ? 1 : 257); };
  const std::string bil = "wyqiCFAToRGB_" + t + "_C1C3R", vng = "wyqiCFAToBGRA_VNG_" + t + "_C1C4R_L",
                    ahd = "wyqiDemosaicAHD_" + t + "_C1C3R";
  const auto fb = wyqFunction<Bilinear<T>>(bil.c_str());
  const auto fv = wyqFunction<Vng<T>>(vng.c_str());
  const auto fa = wyqFunction<Ahd<T>>(ahd.c_str());
  if (fb)
    vsOpenCv(bil.substr(4), bil.c_str(), e, bilinearCase<T>(fb), WYQ_CV(cvCase<T>(cv::COLOR_BayerRG2RGB)),
             sceneWithin<T>(differentOn<T>(apart(8))));
  if (fa)
    vsOpenCv(ahd.substr(4), ahd.c_str(), e, ahdCase<T>(fa), WYQ_CV(cvCase<T>(cv::COLOR_BayerRG2RGB_EA)),
             // Through 30-row tiles a whole image takes paths the check's 19 rows do not: the rows also say
             // how far apart the sides are on their own data.
             onEachRow(sceneWithin<T>(differentOn<T>(apart(10))), &outputSpan<3 * sizeof(T)>));
  if (!fv) return;
  if (sizeof(T) == 1) {
    vsOpenCv(vng.substr(4), vng.c_str(), e, vngCase<T>(fv), WYQ_CV(cvCase<T>(cv::COLOR_BayerRG2BGR_VNG)),
             sceneWithin<T>(colourWithin<T, false>(apart(16))));
  } else if (fb) {
    registerPair(
        vng.substr(4), "own bilinear", [=](size_t bytes) { return vngCase<T>(fv)(shapeOf(bytes, e)); },
        [=](size_t bytes) { return bilinearCase<T>(fb)(shapeOf(bytes, e)); },
        sceneWithin<T>(colourWithin<T, true>(apart(16))), imageSizes(e));
  }
}

void registerDemosaicCases() {
  cases<Wyq8u>("8u");
  cases<Wyq16u>("16u");
}

const CaseSource kDemosaicCases(registerDemosaicCases);

}  // namespace
}  // namespace wyq::bench
