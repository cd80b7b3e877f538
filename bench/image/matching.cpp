// Template matching against cv::matchTemplate (one thread), valid shape: the cross-correlation with no
// normalisation, scaled and level-normalised against TM_CCORR, TM_CCORR_NORMED and TM_CCOEFF_NORMED, the
// squared distance unnormalised and scaled against TM_SQDIFF and TM_SQDIFF_NORMED, on 32f and 8u sources
// (float results: wyq's 8u32f forms). Sources of 640 x 480 and 1920 x 1080 with 16 x 16 and 64 x 64
// templates, and 64 x 64 with 8 x 8 (the direct method's range). The sides sum in other orders (OpenCV
// through its DFT), so the results differ in their last places: each row says by how much, on the start-up
// check's image-like data (pixel values 0 ... 255 in both types) of a (t + 37) x (t + 19) source, output
// rows with a tail at every vector width. A case's size is the bytes of its source.
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
using Match = StatusCode (*)(const T*, int32_t, Size2D, const T*, int32_t, Size2D, Wyq32f*, int32_t, AlgType, Wyq8u*);
using Query = StatusCode (*)(Size2D, Size2D, AlgType, int32_t*);

struct Shape {
  int W, H, t;
};

template <class T>
void matchCase(const char* family, const char* norm, AlgType normWord, int cvMethod, const Shape& whole,
               double tolerance) {
  const bool is8u = sizeof(T) == 1;
  const std::string fn = std::string("wyqi") + family + (is8u ? "_8u32f_C1R" : "_32f_C1R");
  const std::string queryName = std::string("wyqi") + family + "GetBufferSize";
  const auto f = wyqFunction<Match<T>>(fn.c_str());
  const auto query = wyqFunction<Query>(queryName.c_str());
  if (!f || !query) return;
  const int px = static_cast<int>(sizeof(T));
  const std::string name =
      fn.substr(4) + "_" + norm + "_" + std::to_string(whole.W) + "_t" + std::to_string(whole.t);
  const AlgType alg = AlgAuto | normWord | ShapeValid;
  cv::setNumThreads(1);
  const size_t bytes = static_cast<size_t>(whole.W) * whole.H * px;
  const Shape check{whole.t + 37, whole.t + 19, whole.t};
  auto shapeFor = [=](size_t b) { return forCheck(b) ? check : whole; };
  // The template: the source's top-left corner read as its own image.
  registerPair(
      name, "opencv",
      [=](size_t b) {
        const Shape sh = shapeFor(b);
        int32_t size = 0;
        const StatusCode qs = query({sh.W, sh.H}, {sh.t, sh.t}, alg, &size);
        if (qs != StatusOk) skip(name, "buffer query status " + std::to_string(qs));
        auto buf = std::make_shared<std::vector<Wyq8u>>(size > 0 ? size : 64);
        const T* a = reinterpret_cast<const T*>(src(0));
        const T* t = reinterpret_cast<const T*>(src(1));
        Wyq32f* o = reinterpret_cast<Wyq32f*>(dst());
        const int ow = sh.W - sh.t + 1;
        const StatusCode st =
            f(a, sh.W * px, {sh.W, sh.H}, t, sh.t * px, {sh.t, sh.t}, o, 4 * ow, alg, buf->data());
        if (st != StatusOk) skip(name, "status " + std::to_string(st));
        return [=] { f(a, sh.W * px, {sh.W, sh.H}, t, sh.t * px, {sh.t, sh.t}, o, 4 * ow, alg, buf->data()); };
      },
      [=](size_t b) {
        const Shape sh = shapeFor(b);
        const int type = is8u ? CV_8U : CV_32F;
        cv::Mat a(sh.H, sh.W, type, src(0)), t(sh.t, sh.t, type, src(1));
        cv::Mat o(sh.H - sh.t + 1, sh.W - sh.t + 1, CV_32F, dst());
        return [=]() mutable { cv::matchTemplate(a, t, o, cvMethod); };
      },
      pixelsWithin<T>(tolerance), Sizes{bytes});
}

void registerMatchingCases() {
  const Shape shapes[] = {{64, 64, 8}, {640, 480, 16}, {640, 480, 64}, {1920, 1080, 16}, {1920, 1080, 64}};
  struct Norm {
    const char *family, *name;
    AlgType word;
    int cv;
    double tolerance;
  };
  // Measured on the check data: unnormalised sums (up to 4096 x 255^2 for 64 x 64) differ by up to 28
  // (cross-correlation) and 48 (squared distance), their last places; the normalised results by up to 1.03e-6
  // (8u, level-normalised, 64 x 64).
  const Norm norms[] = {{"CrossCorrNorm", "none", NormNone, cv::TM_CCORR, 128},
                        {"CrossCorrNorm", "scaled", NormScaled, cv::TM_CCORR_NORMED, 4e-6},
                        {"CrossCorrNorm", "level", NormLevel, cv::TM_CCOEFF_NORMED, 4e-6},
                        {"SqrDistanceNorm", "none", NormNone, cv::TM_SQDIFF, 128},
                        {"SqrDistanceNorm", "scaled", NormScaled, cv::TM_SQDIFF_NORMED, 4e-6}};
  for (const Norm& n : norms)
    for (const Shape& s : shapes) {
      matchCase<Wyq32f>(n.family, n.name, n.word, n.cv, s, n.tolerance);
      matchCase<Wyq8u>(n.family, n.name, n.word, n.cv, s, n.tolerance);
    }
}

#else

void registerMatchingCases() { skip("template matching", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kMatchingCases(registerMatchingCases);

}  // namespace wyq::bench
